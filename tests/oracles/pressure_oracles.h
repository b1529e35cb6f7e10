#pragma once
// Rules the pressure-gauge oracles share, written from the regulations' wording as the records
// keep them: decimal arithmetic of typed decimals, a number's shortest text, a typed value padded
// to a format, a class's percentage and the strict reading of an allowance text.
#include "oracle.h"

#include <QList>
#include <QRegularExpression>
#include <QString>

#include <cmath>
#include <optional>
#include <utility>

namespace pressure_oracles {

// Sums and differences of typed decimals as the decimals they are, judged at 10 decimals.
using oracle::Decimal;
using oracle::Larger;

// a > b as decimals.
inline bool Above(double a, double b)
{
    return std::llround(a * 1e10) > std::llround(b * 1e10);
}

// A number's shortest decimal text (15 significant digits, no trailing zeros, no exponent).
inline QString Shortest(double value)
{
    QString text = QString::number(value, 'g', 15);
    if (text.contains(u'e')) {
        // A small magnitude written out: as many decimals as 15 significant digits need.
        const int exponent = int(std::floor(std::log10(std::fabs(value))));
        text = QString::number(value, 'f', qBound(0, 14 - exponent, 30));
        while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
            text.chop(1);
    }
    if (text == QStringLiteral("-0"))
        text = QStringLiteral("0");
    return text;
}

// A value written with a pattern that may be blank: blank is the shortest text.
inline QString InPattern(double value, const QString &pattern)
{
    return pattern.trimmed().isEmpty() ? Shortest(Decimal(value)) : oracle::AtFormat(value, pattern.trimmed());
}

// A typed value as the grid keeps it: padded to the format's decimals when that changes nothing
// of its value and drops no digit typed (not even a zero: "1.00" at "0" stays "1.00"), else as
// typed; never rounded.
inline QString Padded(const QString &typed, const QString &mask)
{
    const auto value = oracle::Number(typed);
    if (!value)
        return typed.trimmed();
    const QString padded = oracle::AtFormat(*value, mask);
    const auto decimals = [](const QString &text) {
        const qsizetype point = text.indexOf(u'.');
        return point < 0 ? 0 : int(text.size() - point - 1);
    };
    return padded.toDouble() == *value && decimals(padded) >= decimals(typed.trimmed()) ? padded : typed.trimmed();
}

// A check box ticked as stored.
inline bool Ticked(const QString &stored)
{
    const QString t = stored.trimmed();
    return t == QStringLiteral("1") || t == QStringLiteral("-1") || t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

// An allowance text in the range's unit: an optional "±", one number, then nothing or the unit
// ("±0.04MPa"); its magnitude. Anything else (a typo, another unit) is no allowance.
inline std::optional<double> Allowance(const QString &text, const QString &unit)
{
    QString t = text.trimmed();
    if (t.startsWith(u'±'))
        t = t.mid(1).trimmed();
    const QString u = unit.trimmed();
    if (!u.isEmpty() && t.endsWith(u))
        t = t.left(t.size() - u.size()).trimmed();
    const auto value = oracle::Number(t);
    if (!value)
        return std::nullopt;
    return std::fabs(*value);
}

// The failed-items line of an item: label "允许:" allowance unit "，实测:" measured unit ";" CR LF.
inline QString FailedLine(const QString &label, const QString &allowance, const QString &measured, const QString &unit)
{
    return label + QStringLiteral("允许:") + allowance + unit + QStringLiteral("，实测:") + measured + unit
           + QStringLiteral(";\r\n");
}

inline bool Blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace pressure_oracles
