#pragma once
// Numbers as text, correct to the last digit. A double is first reduced to 15 significant
// digits (what it means to a person), then rounded in decimal, half away from zero, so
// 2.675 with two decimals gives "2.68" and 1.6*1.6/100 prints as "0.0256".
#include <QString>
#include <QStringList>

// General form: up to 15 significant digits, no trailing zeros, no exponent for ordinary
// magnitudes (1e-10 <= |v| < 1e15); others as "1.5E20".
QString GeneralNumberText(double value);

// Format masks of the kind "0", "0.00", "#0.0##", "#,##0.00", with literal text around the
// digit placeholders. Rounds half away from zero; a result of zero carries no sign.
QString FormatFloat(const QString &mask, double value);

// value rounded to the given number of decimals, half away from zero, after the
// 15-significant-digit reduction.
double RoundDecimal(double value, int decimals);

// Comparisons of computed decimals (ties, limits, "exactly 90 %"): both sides rounded to
// 10 decimal places first, since 12.08 - 12 > 0.08 in binary.
int CompareDecimal(double a, double b);
inline bool SameDecimal(double a, double b) { return CompareDecimal(a, b) == 0; }

// Parses a number written the way people type it here: optional sign, digits, one ".", and
// the exponent part that GeneralNumberText writes for large and tiny values ("1.5E20",
// "-2E-11"). No grouping, no surrounding text, nothing beyond the range of a double. Returns
// false on anything else.
bool ParseDecimal(const QString &text, double *value);

// A quantity as it is written in a field that holds it with its sign and unit: blanks, an
// optional "±" (or the sign ParseDecimal takes), one number as ParseDecimal reads it, and
// then nothing or exactly one of `units` (blanks allowed before it). "±0.0256MPa", "25℃",
// "-0.5", ".5", "5." and "+3" read as they say; "±0.O256MPa", "2O℃", "20,5", "1.2.3", a
// second sign and a unit not offered are no quantity, so the digits of a typo are never
// read as another number. *plusMinus tells whether "±" led; *unit gets the unit written.
bool ParseQuantity(const QString &text, const QStringList &units, double *value, bool *plusMinus = nullptr,
                   QString *unit = nullptr);

// Reads an amount of money as people type it: full-width digits and punctuation (what a
// Chinese input method gives), group separators in the whole part ("1,200.50", groups of
// three), spaces, a leading "¥" or "￥" and a trailing "元". False for anything else, so text
// that is not a number is never taken as 0.
bool ParseAmount(const QString &text, double *value);
