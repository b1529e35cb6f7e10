#include "instrument_cells.h"

#include "needed_readings.h"
#include "numtext.h"
#include "publicfun.h"

namespace transmitters {

QString BlankCellMessage(const QString &where, const QString &what)
{
    return BlankReadingMessage({where, what});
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

bool FieldNumber(const QString &text, double *value)
{
    return !IsBlank(text) && ParseDecimal(text, value);
}

} // namespace transmitters
