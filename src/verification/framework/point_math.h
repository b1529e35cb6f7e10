#pragma once
// Test points of a range, as the point dialogs propose them. Plain functions so the rules
// can be checked without a window. Every proposal is rounded to the display format the
// dialog shows it in, so the stored number is what the operator sees.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The message of a range or count that is not a number.
QString PointInputMessage();

// Points of the range lower..upper: count points spread evenly, or, with fractions, one point
// per fraction of the span in list order (the count is then ignored). Each point is rounded to
// one decimal. Empty when a limit or fraction is not a number or the count is below 2 without
// fractions (an even spread needs both ends).
std::optional<QList<double>> SpreadPoints(const QString &lower, const QString &upper, int count,
                                          const QStringList &fractions);

// The three set points at 10 %, 50 % and 90 % of the range, rounded to one decimal.
std::optional<QList<double>> TenthPoints(const QString &lower, const QString &upper);

// Linear mapping of a point of lower..upper onto outLow..outHigh, as "0.000000" text.
// Empty when the range has no span (the mapping would divide by zero).
std::optional<QString> MappedOutput(double point, double lower, double upper, double outLow, double outHigh);
// The mapping applies when either output end is not zero.
bool MappingApplies(double outLow, double outHigh);

// What a changed range limit does to the count of its side.
enum class SideChange { Unchanged, Show, Hide, Invalid };
// Lower limit: blank leaves the negative count as it is, below 0 shows it, 0 or above hides it.
SideChange NegativeSideFor(const QString &lower);
// Upper limit: blank leaves the positive count as it is, above 0 shows it, otherwise hides it.
SideChange PositiveSideFor(const QString &upper);

// Points of a range that may straddle zero, each through the format mask and back to a number:
// both sides shown: negative points from the lower limit towards zero (zero excluded), then
// positive points from zero to the upper limit; one side shown: an even spread over the range
// (positive side: the last point is the upper limit itself, the others rounded up to a
// multiple of ten when roundMode is 10); neither: no points. Empty when a limit is not a number
// or a shown count is below 2.
std::optional<QList<double>> SidePoints(const QString &lower, const QString &upper, int negativeCount,
                                        int positiveCount, bool negativeShown, bool positiveShown,
                                        const QString &format, int roundMode);
