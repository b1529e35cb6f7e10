#pragma once
// Grids of the pressure computations written and read as compact text, so a test table shows
// a whole grid in one row.
#include "pressure_math.h"

namespace pressure_test {

// A grid from a compact text: header rows filled with "h", then one row per ";"-separated
// part, cells separated by "|" and padded to the grid's width.
inline pressure::Grid MakeGrid(int headerRows, int columns, const QString &rows)
{
    pressure::Grid grid;
    for (int i = 0; i < headerRows; ++i)
        grid << QStringList(columns, QStringLiteral("h"));
    if (rows.isEmpty())
        return grid;
    for (const QString &row : rows.split(u';')) {
        QStringList cells = row.split(u'|');
        while (cells.size() < columns)
            cells << QString();
        grid << cells;
    }
    return grid;
}

// The given columns of every data row, "a b" per row, rows joined by ";"; then, when the rule
// stopped, " ! " + its message + " @row,column".
inline QString Written(const pressure::Grid &grid, int headerRows, const QList<int> &columns,
                       const pressure::Outcome &outcome)
{
    QStringList rows;
    for (int r = headerRows; r < grid.size(); ++r) {
        QStringList cells;
        for (int c : columns)
            cells << grid[r].value(c);
        rows << cells.join(u' ');
    }
    QString text = rows.join(u';');
    if (!outcome.ok)
        text += QStringLiteral(" ! %1 @%2,%3").arg(outcome.message).arg(outcome.row).arg(outcome.column);
    return text;
}

} // namespace pressure_test
