#include "instrument_cells.h"

#include "numtext.h"
#include "publicfun.h"

#include <cmath>

namespace transmitters {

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

QString BlankCellMessage(const QString &where, const QString &what)
{
    return QStringLiteral("%1 的“%2”没有读数，请填写后再计算（空白不按 0 计）！").arg(where.trimmed(), what);
}

QString BadNumberMessage(const QString &where, const QString &what, const QString &text)
{
    return QStringLiteral("%1 的“%2”中的“%3”不是有效的数字！").arg(where.trimmed(), what, text.trimmed());
}

bool CellReader::blank(int row, int column) const
{
    return IsBlank(text(row, column));
}

bool CellReader::number(int row, int column, const QString &where, const QString &what, double *value)
{
    if (blank(row, column)) {
        failure_ = Outcome::cellFailure(BlankCellMessage(where, what), row, column);
        return false;
    }
    if (ParseDecimal(text(row, column), value))
        return true;
    failure_ = Outcome::cellFailure(BadNumberMessage(where, what, text(row, column)), row, column);
    return false;
}

double Clean(double value)
{
    return RoundDecimal(value, 10);
}

bool LargerMagnitude(double a, double b)
{
    return CompareDecimal(std::fabs(a), std::fabs(b)) > 0;
}

QString ValueFormat(const QString &scz8)
{
    return IsBlank(scz8) ? QStringLiteral("0.00") : scz8.trimmed();
}

bool FieldNumber(const QString &text, double *value)
{
    return !IsBlank(text) && ParseDecimal(text, value);
}

} // namespace transmitters
