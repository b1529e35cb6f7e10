#include "grid_texts.h"

#include "numtext.h"
#include "publicfun.h"

#include <cmath>

namespace gridtexts {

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

Outcome Outcome::fieldFailure(const QString &text, const QString &field, bool firstPage)
{
    Outcome o;
    o.ok = false;
    o.message = text;
    o.field = field;
    o.firstPage = firstPage;
    return o;
}

Outcome Outcome::cellFailure(const QString &text, int row, int column)
{
    Outcome o;
    o.ok = false;
    o.message = text;
    o.row = row;
    o.column = column;
    return o;
}

double Clean(double value)
{
    return RoundDecimal(value, 10);
}

bool LargerMagnitude(double a, double b)
{
    return CompareDecimal(std::fabs(a), std::fabs(b)) > 0;
}

QString ValueFormat(const QString &precision)
{
    return IsBlank(precision) ? QStringLiteral("0.00") : precision.trimmed();
}

QString NotEnteredMessage(const QString &cellName)
{
    return cellName + QStringLiteral("尚未输入，请输入后再计算！");
}

QString NotANumberMessage(const QString &cellName, const QString &text)
{
    return cellName + QStringLiteral("中的“") + text.trimmed() + QStringLiteral("”不是有效的数字！");
}

} // namespace gridtexts
