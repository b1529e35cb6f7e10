#pragma once
// The cells of the program's grids. A cell nobody typed into and nothing wrote has no item
// (a row a grid was reset to, a column the operator skipped, a row added by a computation):
// it reads blank, and a write makes its item. Every read and write of a grid cell goes
// through these, so no computation, save, export or print meets a missing item.
#include <QString>
#include <QVariant>

class QStandardItem;
class QStandardItemModel;
class QTableWidget;
class QTableWidgetItem;

// The cell's text; blank where the cell has no item.
QString GridText(const QTableWidget *grid, int row, int column);
// What the cell holds under a role; no value where the cell has no item.
QVariant GridData(const QTableWidget *grid, int row, int column, int role);
// The cell's item, made (editable, blank) where the cell has none.
QTableWidgetItem *GridItem(QTableWidget *grid, int row, int column);
// A fresh item with the text, editable or not (what the item held before goes).
void SetGridText(QTableWidget *grid, int row, int column, const QString &text, bool readOnly = false);

// The same for the item models of the tool windows.
QString GridText(const QStandardItemModel *model, int row, int column);
QVariant GridData(const QStandardItemModel *model, int row, int column, int role);
QStandardItem *GridItem(QStandardItemModel *model, int row, int column);
