/*
 * Turns range limits typed as text into lists of test points and maps a point onto an output
 * range. Limits are parsed first, and one that is not a number yields an empty optional instead of
 * a partial list. Each computed point then passes through a display mask and back to a number. The
 * two side functions judge one limit each, giving the shown or hidden state that the two-sided
 * spread takes as flags. Nothing is kept between calls.
 */
#include "point_math.h"

#include "numtext.h"
#include "publicfun.h"

#include <cmath>

namespace {
std::optional<double> number(const QString &text)
{
    double value = 0;
    if (!ParseDecimal(text.trimmed(), &value))
        return std::nullopt;
    return value;
}

// The number as the mask shows it, read back.
double throughMask(const QString &mask, double value)
{
    double shown = 0;
    // Text that does not parse back leaves the unrounded value in use, so a point is not lost to
    // its mask.
    return ParseDecimal(FormatFloat(mask, value), &shown) ? shown : value;
}

const QString kOneDecimal = QStringLiteral("0.0");
} // namespace

QString PointInputMessage()
{
    return QStringLiteral("量程和检定点请输入有效的数字！");
}

std::optional<QList<double>> SpreadPoints(const QString &lower, const QString &upper, int count,
                                          const QStringList &fractions)
{
    const auto low = number(lower);
    const auto high = number(upper);
    if (!low || !high)
        return std::nullopt;
    const double span = *high - *low;
    QList<double> points;
    if (!fractions.isEmpty()) {
        for (const QString &f : fractions) {
            const auto fraction = number(f);
            // One unreadable fraction discards the whole list, including points already computed.
            if (!fraction)
                return std::nullopt;
            points << throughMask(kOneDecimal, *low + span * *fraction);
        }
        return points;
    }
    if (count < 2)
        return std::nullopt;
    // Both ends are included: 0 to 100 with count 5 gives 0, 25, 50, 75, 100.
    for (int i = 0; i < count; ++i)
        points << throughMask(kOneDecimal, *low + i * span / (count - 1));
    return points;
}

std::optional<QList<double>> TenthPoints(const QString &lower, const QString &upper)
{
    const auto low = number(lower);
    const auto high = number(upper);
    if (!low || !high)
        return std::nullopt;
    // A range of -100 to 100 has a tenth of 20, giving -80, 0 and 80.
    const double tenth = (*high - *low) / 10;
    return QList<double>{throughMask(kOneDecimal, *low + tenth), throughMask(kOneDecimal, *low + 5 * tenth),
                         throughMask(kOneDecimal, *low + 9 * tenth)};
}

std::optional<QString> MappedOutput(double point, double lower, double upper, double outLow, double outHigh)
{
    if (SameDecimal(upper, lower))
        return std::nullopt;
    // Point 25 of 0 to 100 mapped onto 4 to 20 gives 4 + 25 * 16 / 100 = 8.
    return FormatFloat(QStringLiteral("0.000000"), outLow + (point - lower) * (outHigh - outLow) / (upper - lower));
}

bool MappingApplies(double outLow, double outHigh)
{
    // Absolute values keep ends such as -5 and 5 from cancelling to zero.
    return std::fabs(outLow) + std::fabs(outHigh) > 0;
}

SideChange NegativeSideFor(const QString &lower)
{
    // Tested before parsing, so a cleared limit is not reported as Invalid.
    if (IsBlank(lower))
        return SideChange::Unchanged;
    const auto value = number(lower);
    if (!value)
        return SideChange::Invalid;
    return *value < 0 ? SideChange::Show : SideChange::Hide;
}

SideChange PositiveSideFor(const QString &upper)
{
    if (IsBlank(upper))
        return SideChange::Unchanged;
    const auto value = number(upper);
    if (!value)
        return SideChange::Invalid;
    return *value > 0 ? SideChange::Show : SideChange::Hide;
}

std::optional<QList<double>> SidePoints(const QString &lower, const QString &upper, int negativeCount,
                                        int positiveCount, bool negativeShown, bool positiveShown,
                                        const QString &format, int roundMode)
{
    const auto low = number(lower);
    const auto high = number(upper);
    if (!low || !high)
        return std::nullopt;
    // A hidden side's count is not checked; for a shown side, 2 keeps the count - 1 divisors above
    // zero.
    if ((negativeShown && negativeCount < 2) || (positiveShown && positiveCount < 2))
        return std::nullopt;
    const QString mask = IsBlank(format) ? QStringLiteral("0.00") : format;
    QList<double> points;
    if (negativeShown && positiveShown) {
        // Dividing by the full count stops one step short of zero, which the positive loop
        // supplies: -100 with count 5 ends at -20.
        for (int i = 0; i < negativeCount; ++i)
            points << throughMask(mask, *low - i * *low / negativeCount);
        for (int i = 0; i < positiveCount; ++i)
            points << throughMask(mask, i * *high / (positiveCount - 1));
    } else if (negativeShown) {
        for (int i = 0; i < negativeCount; ++i)
            points << throughMask(mask, *low + i * (*high - *low) / (negativeCount - 1));
    } else if (positiveShown) {
        // With 0 to 100, count 4 and mode 10, 33.3 becomes 40 and 66.7 becomes 70; the limit is
        // appended unrounded.
        for (int i = 0; i < positiveCount - 1; ++i) {
            double p = *low + i * (*high - *low) / (positiveCount - 1);
            if (roundMode == 10)
                p = std::ceil(RoundDecimal(p / 10, 10)) * 10; // noise first, so 30 stays 30
            points << throughMask(mask, p);
        }
        points << throughMask(mask, *high);
    }
    return points;
}
