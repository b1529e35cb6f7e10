/*
 * Names grid cells by test point and handles columns stored as numbers: CheckStoredNumbers stops
 * at the first cell that is no number, and StoredNumberText shortens the accepted ones.
 */
#include "point_cells.h"

#include "numtext.h"
#include "publicfun.h"

#include <cmath>

namespace pressure {

QString PointCellName(int point, const QString &caption)
{
    return QStringLiteral("第%1个检定点的“%2”").arg(point).arg(caption);
}

CellNamer PointCellNamer(int headerRows, const QStringList &captions)
{
    // Both values are captured by copy, so the namer may outlive this call; the first row below
    // the headers is point 1.
    return [headerRows, captions](int row, int column) {
        return PointCellName(row - headerRows + 1, captions.value(column));
    };
}

Outcome CheckStoredNumbers(const Grid &grid, int headerRows, int column, const CellNamer &names)
{
    CellReader cells(grid, names);
    for (int r = headerRows; r < grid.size(); ++r) {
        if (cells.blank(r, 0))
            continue;
        double value = 0;
        bool present = false;
        if (!cells.optional(r, column, false, &value, &present))
            return cells.failure();
    }
    return {};
}

QString StoredNumberText(const QString &text)
{
    if (IsBlank(text))
        return QString();
    double value = 0;
    return ParseDecimal(text, &value) ? GeneralNumberText(value) : text;
}


} // namespace pressure
