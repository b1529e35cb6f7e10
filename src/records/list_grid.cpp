/*
 * Sets up, fills and re-sorts the read-only grids that the list windows share. All of it rests on
 * one layout: model column 0 holds the id and is hidden, and caption i belongs to column i + 1.
 */
#include "list_grid.h"

#include "dblink.h"

#include <QHeaderView>
#include <QTableView>

QTableView *MakeListGrid(const QString &name, QWidget *parent)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setDefaultSectionSize(22);
    return grid;
}

bool OpenListGrid(QTableView *grid, SqlListModel *model, const ListQuery &query, const QList<GridColumn> &columns)
{
    if (grid->model() != model)
        grid->setModel(model);
    const bool ok = model->open(query.statement, query.params);
    for (int i = 0; i < columns.size(); ++i)
        model->setHeaderData(i + 1, Qt::Horizontal, columns.at(i).caption);
    grid->setColumnHidden(0, true);
    // Column 1 is the first visible one. Making a row current also signals the grid's selection
    // model, which a window can use to follow the list.
    if (ok && model->rowCount() > 0)
        grid->setCurrentIndex(model->index(0, 1));
    return ok;
}

int CurrentId(const QTableView *grid)
{
    const QModelIndex index = grid->currentIndex();
    if (!index.isValid() || !grid->model())
        return 0;
    return grid->model()->index(index.row(), 0).data().toInt();
}

QString CounterText(int row, int total)
{
    return QStringLiteral("当前:%1/总计：%2").arg(row).arg(total);
}

void ResortListGrid(QTableView *grid, SqlListModel *model, int section, const QList<GridColumn> &columns)
{
    // Section 0 is the hidden id, and an empty list has nothing to sort.
    if (section <= 0 || model->rowCount() == 0)
        return;
    QHeaderView *header = grid->horizontalHeader();
    // A newly chosen column starts ascending. On a repeated click the header has already turned
    // its indicator, so that order is used as it stands.
    if (!header->isSortIndicatorShown() || header->sortIndicatorSection() != section) {
        header->setSortIndicatorShown(true);
        header->setSortIndicator(section, Qt::AscendingOrder);
    }
    dm->ReorderByGrid(grid, model);
    for (int i = 0; i < columns.size(); ++i)
        model->setHeaderData(i + 1, Qt::Horizontal, columns.at(i).caption);
    grid->setColumnHidden(0, true);
}
