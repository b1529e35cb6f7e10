#include "numtext.h"

#include <QStringList>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// value = (negative ? -1 : 1) * digits * 10^exponent, digits without leading zeros.
struct Decimal {
    // Can stay true when rounding leaves no digits, so FormatFloat also tests digits before it
    // writes a minus.
    bool negative = false;
    QByteArray digits; // empty means zero
    int exponent = 0;
};

Decimal toDecimal15(double value)
{
    Decimal d;
    if (value == 0 || !std::isfinite(value))
        return d;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    const char *p = buffer;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    QByteArray digits;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.')
            digits += *p;
    const int exp10 = std::atoi(p + 1);
    // The 15 digits are read as one whole number, which lowers the power of ten by 14. For 2.675
    // that is 267500000000000 with exponent -14; stripping eleven zeros leaves 2675 with exponent
    // -3.
    d.exponent = exp10 - 14;
    while (digits.size() > 1 && digits.endsWith('0')) {
        digits.chop(1);
        ++d.exponent;
    }
    d.digits = digits;
    return d;
}

// Rounds to `decimals` places, half away from zero.
void roundTo(Decimal &d, int decimals)
{
    if (d.digits.isEmpty() || d.exponent >= -decimals)
        return;
    // Number of digits below the last place kept. 2675 with exponent -3 and two decimals drops one
    // digit; it is a 5, so 267 becomes 268 with exponent -2.
    const int drop = -decimals - d.exponent;
    // Even the first digit lies two or more places below the last one kept, so the value rounds to
    // zero: 0.004 to one decimal has the digit 4, exponent -3 and drop 2.
    if (drop > d.digits.size()) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    // When every digit is dropped the first one still decides: 0.5 to no decimals drops its only
    // digit, carries into an empty string and becomes 1.
    const bool up = drop <= d.digits.size() && d.digits.at(d.digits.size() - drop) >= '5';
    d.digits.chop(drop);
    d.exponent += drop;
    if (up) {
        int i = d.digits.size() - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        // The carry ran through all digits. 9.99 to one decimal turns 99 into 00 and then 100 with
        // exponent -1, which the loop below shortens to 1 with exponent 1.
        if (i < 0)
            d.digits.prepend('1');
        else
            d.digits[i] = char(d.digits[i] + 1);
    }
    while (d.digits.size() > 0 && d.digits.endsWith('0')) {
        d.digits.chop(1);
        ++d.exponent;
    }
    if (d.digits.isEmpty())
        d.exponent = 0;
}

// Integer and fraction digit strings of a decimal.
void split(const Decimal &d, QByteArray *intPart, QByteArray *fracPart)
{
    intPart->clear();
    fracPart->clear();
    if (d.digits.isEmpty())
        return;
    if (d.exponent >= 0) {
        *intPart = d.digits + QByteArray(d.exponent, '0');
        return;
    }
    // Count of digits behind the point. 256 with exponent -4 is one digit short, so a zero goes in
    // front and the fraction is 0256; 12345 with exponent -2 splits into 123 and 45.
    const int fracLen = -d.exponent;
    if (fracLen >= d.digits.size()) {
        *fracPart = QByteArray(fracLen - d.digits.size(), '0') + d.digits;
    } else {
        *intPart = d.digits.left(d.digits.size() - fracLen);
        *fracPart = d.digits.right(fracLen);
    }
}

double toDouble(const Decimal &d)
{
    if (d.digits.isEmpty())
        return 0;
    const QByteArray text = (d.negative ? "-" : "") + d.digits + 'e' + QByteArray::number(d.exponent);
    return std::strtod(text.constData(), nullptr);
}

} // namespace

QString GeneralNumberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const Decimal d = toDecimal15(value);
    if (d.digits.isEmpty())
        return QStringLiteral("0");
    const int leading = d.exponent + int(d.digits.size()) - 1; // power of ten of the first digit
    QByteArray out = d.negative ? "-" : "";
    // 1.5e20 has the digits 15 and exponent 19, so leading is 20 and the text "1.5E20". 1e-10 has
    // leading -10 and is still written out in full.
    if (leading < -10 || leading >= 15) {
        out += d.digits.left(1);
        if (d.digits.size() > 1)
            out += '.' + d.digits.mid(1);
        out += 'E' + QByteArray::number(leading);
        return QString::fromLatin1(out);
    }
    QByteArray intPart, fracPart;
    split(d, &intPart, &fracPart);
    out += intPart.isEmpty() ? QByteArray("0") : intPart;
    if (!fracPart.isEmpty())
        out += '.' + fracPart;
    return QString::fromLatin1(out);
}

double RoundDecimal(double value, int decimals)
{
    Decimal d = toDecimal15(value);
    roundTo(d, decimals);
    return toDouble(d);
}

int CompareDecimal(double a, double b)
{
    // 12.08 - 12 reduces to 0.0800000000000001, and ten places make that equal to 0.08.
    const double ra = RoundDecimal(a, 10), rb = RoundDecimal(b, 10);
    return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

bool ParseDecimal(const QString &text, double *value)
{
    const QString t = text.trimmed();
    const auto isDigit = [&t](qsizetype i) { return t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); };
    const auto isSign = [&t](qsizetype i) { return t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'); };
    qsizetype i = 0;
    int digits = 0, dots = 0;
    if (i < t.size() && isSign(i))
        ++i;
    for (; i < t.size(); ++i) {
        if (isDigit(i))
            ++digits;
        else if (t[i] == QLatin1Char('.') && dots == 0)
            ++dots;
        else
            break;
    }
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == QLatin1Char('E') || t[i] == QLatin1Char('e'))) {
        ++i;
        if (i < t.size() && isSign(i))
            ++i;
        int exponentDigits = 0;
        for (; i < t.size() && isDigit(i); ++i)
            ++exponentDigits;
        if (exponentDigits == 0)
            return false;
    }
    if (i != t.size())
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    if (value)
        *value = v;
    return true;
}

QString FormatFloat(const QString &mask, double value)
{
    // Split the mask into literal prefix, the digit pattern and literal suffix.
    auto isPattern = [](QChar c) {
        return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
    };
    // Everything from the first placeholder to the last counts as the pattern. A mask without
    // placeholders is all prefix, and the value rounded to a whole number follows it.
    int first = 0;
    while (first < mask.size() && !isPattern(mask[first]))
        ++first;
    int last = mask.size() - 1;
    while (last >= first && !isPattern(mask[last]))
        --last;
    const QString prefix = mask.left(first);
    const QString suffix = mask.mid(last + 1);
    const QString pattern = mask.mid(first, last - first + 1);

    const int dot = pattern.indexOf(QLatin1Char('.'));
    const QString intPattern = dot < 0 ? pattern : pattern.left(dot);
    const QString fracPattern = dot < 0 ? QString() : pattern.mid(dot + 1);
    const bool grouping = intPattern.contains(QLatin1Char(','));
    const int minInt = int(intPattern.count(QLatin1Char('0')));
    const int minFrac = int(fracPattern.count(QLatin1Char('0')));
    // "#0.0##" shows at least one and at most three decimals: 2.5 gives "2.5" and 2.12345 gives
    // "2.123".
    const int maxFrac = minFrac + int(fracPattern.count(QLatin1Char('#')));

    Decimal d = toDecimal15(value);
    roundTo(d, maxFrac);
    QByteArray intPart, fracPart;
    split(d, &intPart, &fracPart);
    while (fracPart.size() > minFrac && fracPart.endsWith('0'))
        fracPart.chop(1);
    while (fracPart.size() < minFrac)
        fracPart += '0';
    while (intPart.size() < minInt)
        intPart.prepend('0');
    if (grouping) {
        QByteArray grouped;
        for (int i = 0; i < intPart.size(); ++i) {
            // A comma goes where the number of digits still to come is a multiple of three:
            // 1234567 gets one before the 2 and one before the 5.
            if (i > 0 && (intPart.size() - i) % 3 == 0)
                grouped += ',';
            grouped += intPart[i];
        }
        intPart = grouped;
    }
    QString out = prefix;
    if (d.negative && !d.digits.isEmpty())
        out += QLatin1Char('-');
    out += QString::fromLatin1(intPart);
    if (!fracPart.isEmpty())
        out += QLatin1Char('.') + QString::fromLatin1(fracPart);
    // A mask like "#.##" demands no digit at all, so zero would otherwise leave only the literal
    // text.
    if (intPart.isEmpty() && fracPart.isEmpty())
        out += QLatin1Char('0');
    return out + suffix;
}

bool ParseQuantity(const QString &text, const QStringList &units, double *value, bool *plusMinus, QString *unit)
{
    QString t = text.trimmed();
    const bool pm = t.startsWith(u'±');
    if (pm) {
        t.remove(0, 1);
        // "±" is the sign: another one after it is a typo, not a number.
        if (t.startsWith(u'+') || t.startsWith(u'-') || t.startsWith(u' '))
            return false;
    }
    QString written;
    for (const QString &candidate : units) {
        // The longest unit that ends the text ("%RH" before "%").
        if (!candidate.isEmpty() && t.endsWith(candidate) && candidate.size() > written.size())
            written = candidate;
    }
    QString number = t.left(t.size() - written.size());
    if (!written.isEmpty() && number.trimmed().isEmpty())
        return false;
    number = number.trimmed();
    double v = 0;
    if (number.isEmpty() || number.contains(QLatin1Char('E'), Qt::CaseInsensitive) || !ParseDecimal(number, &v))
        return false;
    if (value)
        *value = v;
    if (plusMinus)
        *plusMinus = pm;
    if (unit)
        *unit = written;
    return true;
}

bool ParseAmount(const QString &text, double *value)
{
    QString t;
    for (QChar c : text) {
        char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E) // full-width forms of ASCII
            u = char16_t(u - 0xFEE0);
        else if (u == 0xFFE5) // full-width yen sign
            u = 0xA5;
        if (!QChar(u).isSpace())
            t += QChar(u);
    }
    if (t.startsWith(QChar(0xA5)))
        t.remove(0, 1);
    if (t.endsWith(QChar(0x5143))) // 元
        t.chop(1);
    QString sign;
    // The sign is taken off so that it does not count toward the size of the first group. The
    // currency mark went before it, so "¥-5" is read and "-¥5" is refused.
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')))
        sign = t.at(0), t.remove(0, 1);
    for (QChar c : std::as_const(t))
        if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char(','))
            return false;
    if (t.contains(QLatin1Char(','))) {
        // Group separators only in the whole part, every group after the first of three digits.
        const qsizetype dot = t.indexOf(QLatin1Char('.'));
        // "1,200.50" gives the groups 1 and 200 and passes; "1,20" fails on its second group.
        const QStringList groups = t.left(dot < 0 ? t.size() : dot).split(QLatin1Char(','));
        if (groups.first().isEmpty() || groups.first().size() > 3)
            return false;
        for (qsizetype i = 1; i < groups.size(); ++i)
            if (groups.at(i).size() != 3)
                return false;
        if (dot >= 0 && t.indexOf(QLatin1Char(','), dot) >= 0)
            return false;
        t.remove(QLatin1Char(','));
    }
    for (QChar c : std::as_const(t))
        if (c.unicode() > 0x7F) // digits of other scripts
            return false;
    return ParseDecimal(sign + t, value);
}
