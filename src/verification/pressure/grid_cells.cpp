#include "grid_cells.h"

#include "numtext.h"
#include "publicfun.h"

#include <algorithm>
#include <cmath>

namespace pressure {

namespace {
// A reading cell holding this stands for the standard value of its point (advs1 only).
const QString kDash = QStringLiteral("—");
} // namespace

QString FailedItemLine(const QString &item, const QString &allowed, const QString &measured, const QString &unit)
{
    return item + QStringLiteral("允许:") + allowed + unit + QStringLiteral("，实测:") + measured + unit
           + QStringLiteral(";\r\n");
}

QString CycleNumeral(int cycle)
{
    static const QString numerals[] = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")};
    return cycle >= 1 && cycle <= 3 ? numerals[cycle - 1] : QString::number(cycle);
}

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

int ColumnCount(const Grid &grid)
{
    qsizetype count = 0;
    for (const QStringList &row : grid)
        count = std::max(count, row.size());
    return int(count);
}

double Clean(double value)
{
    return RoundDecimal(value, 10);
}

bool LargerMagnitude(double a, double b)
{
    return CompareDecimal(std::fabs(a), std::fabs(b)) > 0;
}

bool CellReader::blank(int row, int column) const
{
    return IsBlank(text(row, column));
}

bool CellReader::number(int row, int column, double *value)
{
    if (blank(row, column))
        return fail(row, column);
    return parse(row, column, value);
}

bool CellReader::reading(int row, int column, double standard, double *value)
{
    if (text(row, column).trimmed() == kDash) {
        *value = standard;
        return true;
    }
    return number(row, column, value);
}

bool CellReader::optional(int row, int column, bool dashAllowed, double *value, bool *present)
{
    *present = false;
    if (blank(row, column) || (dashAllowed && text(row, column).trimmed() == kDash))
        return true;
    *present = true;
    return parse(row, column, value);
}

bool CellReader::fail(int row, int column)
{
    failure_ = Outcome::cellFailure(names_(row, column) + QStringLiteral("尚未输入，请输入后再计算！"), row, column);
    return false;
}

bool CellReader::parse(int row, int column, double *value)
{
    if (ParseDecimal(text(row, column), value))
        return true;
    failure_ = Outcome::cellFailure(names_(row, column) + QStringLiteral("中的“") + text(row, column).trimmed()
                                        + QStringLiteral("”不是有效的数字！"),
                                    row, column);
    return false;
}

bool AllBlank(const CellReader &cells, std::initializer_list<std::pair<int, int>> positions)
{
    for (const auto &[row, column] : positions)
        if (!cells.blank(row, column))
            return false;
    return true;
}

} // namespace pressure
