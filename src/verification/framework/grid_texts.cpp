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

QString CompleteClassText(const QString &sfsj)
{
    if (IsBlank(sfsj) || sfsj.contains(u'级'))
        return sfsj;
    return sfsj + u'级';
}

Outcome CheckRange(const QString &lc0, const QString &lc1, const QString &lcdw, double *low, double *high)
{
    const QString missing = QStringLiteral("请输入正确的量程下限和上限，以及量程单位");
    if (IsBlank(lc0))
        return Outcome::fieldFailure(missing, QStringLiteral("lc0"), true);
    if (IsBlank(lc1))
        return Outcome::fieldFailure(missing, QStringLiteral("lc1"), true);
    if (IsBlank(lcdw))
        return Outcome::fieldFailure(missing, QStringLiteral("lcdw"), true);
    double a = 0, b = 0;
    const QString notNumber = QStringLiteral("量程数据请输入正确的数字！");
    if (!ParseDecimal(lc0, &a))
        return Outcome::fieldFailure(notNumber, QStringLiteral("lc0"), true);
    if (!ParseDecimal(lc1, &b))
        return Outcome::fieldFailure(notNumber, QStringLiteral("lc1"), true);
    if (low)
        *low = a;
    if (high)
        *high = b;
    return {};
}

} // namespace gridtexts
