#pragma once
// Pieces the lists of named runs (measurement monitoring, programmed output) share: the
// keyword row above the list, read-only row grids, the name filter and the row counter.
#include <QString>
#include <QVariantList>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// "关键字" [ekey] "查找" [lbl]: the keyword edit, its search button and the counter label.
QHBoxLayout *KeywordSearchRow(QLineEdit *&ekey, QPushButton *&find, QLabel *&lbl);
// A grid named `name` that selects whole rows, one at a time, and edits nothing.
QTableView *ReadOnlyRowGrid(const QString &name);
// Appends " WHERE mc LIKE ?" for a keyword that is not blank, the keyword matched literally.
void AppendNameFilter(QString &statement, QVariantList &params, const QString &keyword);
// "当前:" + row + "/总计：" + count, the row one-based (0 with none current).
QString RowCounterText(int currentRow, int rowCount);
