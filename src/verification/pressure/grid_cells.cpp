/*
 * Stateless helpers between stored records, reading grids and derivation figures. StoredGrid lays
 * a stored table out under blank title rows, so row numbers agree with the drawn grid;
 * StoppedAtBlank then looks up the cell that a computation's outcome names in such a grid.
 * CellFigure and FieldFigure address the results.
 */
#include "grid_cells.h"

#include "numtext.h"
#include "publicfun.h"

#include <algorithm>

namespace pressure {

QString FailedItemLine(const QString &item, const QString &allowed, const QString &measured, const QString &unit)
{
    return item + QStringLiteral("允许:") + allowed + unit + QStringLiteral("，实测:") + measured + unit
           + QStringLiteral(";\r\n");
}

QString CycleNumeral(int cycle)
{
    static const QString numerals[] = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")};
    // The bounds test also guards the array index: 3 reads numerals[2], while 0 or 4 comes back as
    // digits.
    return cycle >= 1 && cycle <= 3 ? numerals[cycle - 1] : QString::number(cycle);
}

bool Ticked(const QString &stored)
{
    const QString t = stored.trimmed();
    return t == QLatin1String("1") || t == QLatin1String("-1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

derivation::Figure CellFigure(const QString &memory, int row, const QString &column, const QString &value,
                              const QString &button, const QString &page)
{
    return {{memory, row, column}, value, button, page};
}

derivation::Figure FieldFigure(const QString &column, const QString &value, const QString &button, const QString &page)
{
    // An empty memory name with row -1 marks a field rather than a table cell.
    return {{QString(), -1, column}, value, button, page};
}

Grid StoredGrid(const derivation::StoredRecord &record, const QString &memory, int headerRows,
                const QStringList &columns)
{
    // Title rows get full width too; with four of them, stored row 0 becomes grid row 4.
    Grid grid(headerRows, QStringList(columns.size()));
    for (int k = 0; k < record.rowCount(memory); ++k) {
        QStringList row;
        for (const QString &column : columns)
            row << (column.isEmpty() ? QString() : record.cell(memory, k, column));
        grid << row;
    }
    return grid;
}

bool StoppedAtBlank(const Grid &grid, const Outcome &outcome)
{
    return !outcome.ok && outcome.row >= 0 && IsBlank(gridtexts::Cell(grid, outcome.row, outcome.column));
}

int ColumnCount(const Grid &grid)
{
    // Rows may differ in length, so the widest counts; an empty grid gives 0.
    qsizetype count = 0;
    for (const QStringList &row : grid)
        count = std::max(count, row.size());
    return int(count);
}

} // namespace pressure
