/*
 * Gives blank-safe access to grid cells, with one set of templates serving both QTableWidget and
 * QStandardItemModel. The overloads name the item type and the templates deduce the grid type.
 * Reading leaves the grid as it is, while asking for an item may add one.
 */
#include "grid_items.h"

#include <QStandardItemModel>
#include <QTableWidget>

namespace {

// A table widget and an item model keep their cells' items alike: item(row, column), nullptr
// where the cell has none, and setItem. The rules are written once for both.
template <typename Item, typename Grid>
QString TextOf(const Grid *grid, int row, int column)
{
    const Item *item = grid->item(row, column);
    return item ? item->text() : QString();
}

template <typename Item, typename Grid>
QVariant DataOf(const Grid *grid, int row, int column, int role)
{
    const Item *item = grid->item(row, column);
    return item ? item->data(role) : QVariant();
}

// The grid takes ownership of the new item through setItem, so callers must not delete the pointer
// they get. Row and column should lie inside the grid.
template <typename Item, typename Grid>
Item *ItemOf(Grid *grid, int row, int column)
{
    Item *item = grid->item(row, column);
    if (!item) {
        item = new Item;
        grid->setItem(row, column, item);
    }
    return item;
}

} // namespace

QString GridText(const QTableWidget *grid, int row, int column)
{
    return TextOf<QTableWidgetItem>(grid, row, column);
}

QVariant GridData(const QTableWidget *grid, int row, int column, int role)
{
    return DataOf<QTableWidgetItem>(grid, row, column, role);
}

QTableWidgetItem *GridItem(QTableWidget *grid, int row, int column)
{
    return ItemOf<QTableWidgetItem>(grid, row, column);
}

// Replacing the item deletes the old one, so a pointer kept from GridItem for this cell dangles
// afterwards. Clearing only the editable flag leaves a read-only cell selectable.
void SetGridText(QTableWidget *grid, int row, int column, const QString &text, bool readOnly)
{
    auto *item = new QTableWidgetItem(text);
    if (readOnly)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    grid->setItem(row, column, item);
}

QString GridText(const QStandardItemModel *model, int row, int column)
{
    return TextOf<QStandardItem>(model, row, column);
}

QVariant GridData(const QStandardItemModel *model, int row, int column, int role)
{
    return DataOf<QStandardItem>(model, row, column, role);
}

QStandardItem *GridItem(QStandardItemModel *model, int row, int column)
{
    return ItemOf<QStandardItem>(model, row, column);
}
