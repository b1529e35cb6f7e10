#include "grid_items.h"

#include <QStandardItemModel>
#include <QTableWidget>

QString GridText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

QVariant GridData(const QTableWidget *grid, int row, int column, int role)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->data(role) : QVariant();
}

QTableWidgetItem *GridItem(QTableWidget *grid, int row, int column)
{
    QTableWidgetItem *item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    return item;
}

void SetGridText(QTableWidget *grid, int row, int column, const QString &text, bool readOnly)
{
    auto *item = new QTableWidgetItem(text);
    if (readOnly)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    grid->setItem(row, column, item);
}

QString GridText(const QStandardItemModel *model, int row, int column)
{
    const QStandardItem *item = model->item(row, column);
    return item ? item->text() : QString();
}

QVariant GridData(const QStandardItemModel *model, int row, int column, int role)
{
    const QStandardItem *item = model->item(row, column);
    return item ? item->data(role) : QVariant();
}

QStandardItem *GridItem(QStandardItemModel *model, int row, int column)
{
    QStandardItem *item = model->item(row, column);
    if (!item) {
        item = new QStandardItem;
        model->setItem(row, column, item);
    }
    return item;
}
