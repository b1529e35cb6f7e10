#pragma once
// Read-only list grids of this area over a SqlListModel: the statement selects id first
// (hidden), then the shown columns in order with their captions.
#include "asset_register.h"

class QTableView;
class SqlListModel;
class QWidget;

QTableView *MakeListGrid(const QString &name, QWidget *parent);
// Runs the list and captions its columns; false after an SQL error.
bool OpenListGrid(QTableView *grid, SqlListModel *model, const ListQuery &query, const QList<GridColumn> &columns);
// The id of the grid's current row, 0 without one.
int CurrentId(const QTableView *grid);
// "当前:n/总计：m"
QString CounterText(int row, int total);
// A click on a column title: the list re-sorted by that column (ascending first, then
// turning at each click), captions kept.
void ResortListGrid(QTableView *grid, SqlListModel *model, int section, const QList<GridColumn> &columns);
