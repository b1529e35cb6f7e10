#include "barometer_cells.h"

#include "numtext.h"
#include "publicfun.h"

namespace barometers {

QString Cell(const Grid &grid, int row, int column)
{
    return grid.value(row).value(column);
}

void SetCell(Grid *grid, int row, int column, const QString &text)
{
    while (grid->size() <= row)
        grid->append(QStringList());
    QStringList &cells = (*grid)[row];
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
}

double Clean(double value)
{
    return RoundDecimal(value, 10);
}

QString FormatValue(const QString &format, double value)
{
    return IsBlank(format) ? GeneralNumberText(value) : FormatFloat(format.trimmed(), value);
}

QString ShownValue(const QString &format, const QString &text)
{
    double value = 0;
    if (IsBlank(text) || !ParseDecimal(text.trimmed(), &value))
        return IsBlank(text) ? QString() : text;
    return FormatValue(format, value);
}

Grid DataRows(const Grid &grid, int headerRows)
{
    Grid rows;
    for (int r = headerRows; r < grid.size(); ++r)
        if (!IsBlank(Cell(grid, r, 0)))
            rows << grid[r];
    return rows;
}

bool CellNumber(const Grid &grid, int row, int column, const CellNamer &names, double *value, Outcome *failure)
{
    const QString text = Cell(grid, row, column).trimmed();
    if (text.isEmpty()) {
        *failure = Outcome::cellFailure(names(row, column) + QStringLiteral("尚未输入，请输入后再计算！"), row, column);
        return false;
    }
    if (!ParseDecimal(text, value)) {
        *failure = Outcome::cellFailure(names(row, column) + QStringLiteral("中的“") + text
                                            + QStringLiteral("”不是有效的数字！"),
                                        row, column);
        return false;
    }
    return true;
}

} // namespace barometers
