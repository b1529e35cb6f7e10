#pragma once
// Cell helpers shared by the digital gauge, locomotive gauge, gas reducer and pressure
// generator computations: the words that name a cell by its test point and column heading,
// and the columns that a save stores as numbers, which must hold a number or nothing before the
// save starts.
#include "grid_cells.h"

#include <QString>
#include <QStringList>

namespace pressure {

// "第2个检定点的“正行程”": the point counted from 1 and the column heading.
QString PointCellName(int point, const QString &caption);

// Names the cells of a grid with one row a point: data rows from headerRows, captions by
// column.
CellNamer PointCellNamer(int headerRows, const QStringList &captions);

// Before a save: every data row whose column 0 is not blank holds in `column` a number or
// nothing, else the cell is named ("…中的“x”不是有效的数字！") and the save must not start.
Outcome CheckStoredNumbers(const Grid &grid, int headerRows, int column, const CellNamer &names);

// How a column stored as a number reads back after the save: blank stays blank, a number in
// its shortest decimal form (0.010 becomes 0.01), other text as it is (CheckStoredNumbers
// refuses it first).
QString StoredNumberText(const QString &text);


} // namespace pressure
