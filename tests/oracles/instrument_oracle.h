#pragma once
// What the oracles of the transmitter, recorder and custom-edition modules share: numbers as
// the figures are worked on paper (a difference of typed decimals is that decimal), a value in
// its general form, and the record's value format.
#include "oracle.h"

#include <QString>

#include <cmath>

namespace oracle::instruments {

// A value as a decimal of at most 10 places: 12.02 − 12 is 0.02, not 0.019999999999999574.
using oracle::Decimal;

// The shortest decimal text of a value with at most 15 significant digits ("0.25", "2.0435",
// "-3"), the value first taken as a decimal of 10 places.
inline QString General(double value)
{
    const double v = Decimal(value);
    QString text = QString::number(v == 0 ? 0.0 : v, 'g', 15);
    return text;
}

// The record's value format: its precision text (scz8), "0.00" when blank.
inline QString FormatOf(const Stored &record)
{
    const QString mask = record.field(QStringLiteral("scz8")).trimmed();
    return mask.isEmpty() ? QStringLiteral("0.00") : mask;
}

// |a| > |b| as decimals.
inline bool LargerSize(double a, double b)
{
    return std::llround(std::fabs(a) * 1e10) > std::llround(std::fabs(b) * 1e10);
}

} // namespace oracle::instruments
