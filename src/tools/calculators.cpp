/*
 * Computes three calculators as plain functions that take texts or numbers and hand back results,
 * with no widget involved. The table part parses its fields and interpolates twice, and both
 * transmitter functions run through one conversion that swaps the two ranges. The calibrator part
 * picks error figures by model, class and value, and a separate step turns such figures into an
 * electrical error and an error in ℃. In the table and transmitter results a filled message means
 * that the value was not computed. Nothing is kept between calls except the constant model and
 * class lists.
 */
#include "calculators.h"

#include "numtext.h"

#include <QStringList>

#include <cmath>

// Counts the characters after the first point, so "1.25" has two decimals and gives "0.000".
QString ResultMask(const QString &text)
{
    const QString t = text.trimmed();
    const int dot = t.indexOf(QLatin1Char('.'));
    const int decimals = dot < 0 ? 0 : int(t.size() - dot - 1);
    return QStringLiteral("0.") + QString(decimals + 1, QLatin1Char('0'));
}

// Interpolates along y inside each row, then along x between the two row results. With y1=0,
// y2=10, x1=0, x2=100, e1..e4 = 1, 2, 3, 4 and the point x=50, y=5, the rows give 1.5 and 3.5 and
// the value is 2.5. The point is not limited to the table, so one outside it is extrapolated along
// the same lines.
LinearTableResult InterpolateTable(const LinearTableInput &in)
{
    LinearTableResult res;
    double y1 = 0, y2 = 0, x1 = 0, x2 = 0, e1 = 0, e2 = 0, e3 = 0, e4 = 0, x = 0, y = 0;
    if (!ParseDecimal(in.y1, &y1) || !ParseDecimal(in.y2, &y2) || !ParseDecimal(in.x1, &x1) || !ParseDecimal(in.x2, &x2)) {
        res.message = QStringLiteral("X和Y轴请输入正确的数字！");
        return res;
    }
    if (!ParseDecimal(in.e1, &e1) || !ParseDecimal(in.e2, &e2) || !ParseDecimal(in.e3, &e3) || !ParseDecimal(in.e4, &e4)) {
        res.message = QStringLiteral("线性表中请输入正确的数字！");
        return res;
    }
    if (!ParseDecimal(in.x, &x) || !ParseDecimal(in.y, &y)) {
        res.message = QStringLiteral("x,y请输入正确的数字！");
        return res;
    }
    // These starting values stand when y1 equals y2, where the slope would divide by zero.
    double r1 = e2, r2 = e4;
    if (y2 != y1) {
        r1 = e1 + (e2 - e1) / (y2 - y1) * (y - y1);
        r2 = e3 + (e4 - e3) / (y2 - y1) * (y - y1);
    }
    res.value = x2 != x1 ? r1 + (r2 - r1) / (x2 - x1) * (x - x1) : r1;
    res.text = FormatFloat(ResultMask(in.e1), res.value);
    return res;
}

namespace {

double sign(double v) { return v < 0 ? -1.0 : 1.0; }

// Both spans are checked whatever the direction, because each one is the divisor in convert() for
// one of the two directions. The input side is reported first.
QString rangeFault(const TransmitterRange &r)
{
    if (r.i0 == r.i1)
        return QStringLiteral("输入上下限不能相等");
    if (r.o0 == r.o1)
        return QStringLiteral("输出上下限不能相等");
    return QString();
}

} // namespace

namespace {

// The law on a signed fraction of the span: forward from input to output, or its inverse.
double shaped(double fraction, TransmitterLaw law, bool inverse)
{
    // Undoing a square takes a root and undoing a root takes a square, so law and direction
    // together pick one of two formulas. The sign is put back afterwards: a fraction of -0.25
    // becomes -0.5 under the root and returns to -0.25 when squared.
    const bool squares = law == TransmitterLaw::Square ? !inverse : inverse;
    if (law == TransmitterLaw::Linear)
        return fraction;
    return squares ? sign(fraction) * fraction * fraction : sign(fraction) * std::sqrt(std::fabs(fraction));
}

// Turns the value into a fraction of its own span, bends it by the law and lays it on the other
// span. With input 0..100, output 4..20 and the square-root law, an input of 25 is the fraction
// 0.25, shaped to 0.5, which gives 12; going back, 12 gives 0.5, then 0.25, then 25. Fractions
// outside 0..1 are not clipped.
TransmitterResult convert(const TransmitterRange &r, TransmitterLaw law, double value, bool fromInput)
{
    TransmitterResult res;
    res.message = rangeFault(r);
    if (!res.message.isEmpty())
        return res;
    const double from0 = fromInput ? r.i0 : r.o0, from1 = fromInput ? r.i1 : r.o1;
    const double to0 = fromInput ? r.o0 : r.i0, to1 = fromInput ? r.o1 : r.i1;
    res.value = to0 + (to1 - to0) * shaped((value - from0) / (from1 - from0), law, !fromInput);
    return res;
}

} // namespace

TransmitterResult OutputFromInput(const TransmitterRange &r, TransmitterLaw law, double input)
{
    return convert(r, law, input, true);
}

TransmitterResult InputFromOutput(const TransmitterRange &r, TransmitterLaw law, double output)
{
    return convert(r, law, output, false);
}

const QStringList &CalibratorModels()
{
    static const QStringList models = {
        QStringLiteral("误差指定"), QStringLiteral("QK866"), QStringLiteral("QK886"), QStringLiteral("QK786"),
        QStringLiteral("QK776"),   QStringLiteral("QK126"), QStringLiteral("QK465"), QStringLiteral("QK485"),
        QStringLiteral("QK486"),   QStringLiteral("QK488"), QStringLiteral("QK487"), QStringLiteral("QK482"),
        QStringLiteral("QK478"),   QStringLiteral("QK428"), QStringLiteral("QK416"), QStringLiteral("QK418"),
        QStringLiteral("QK417"),   QStringLiteral("QK412"), QStringLiteral("QK419"), QStringLiteral("QK411"),
        QStringLiteral("QK413"),   QStringLiteral("QK086"), QStringLiteral("QK026"), QStringLiteral("QK028"),
        QStringLiteral("QK096"),   QStringLiteral("误差指定")};
    return models;
}

// The positions of the first three items are the indices into the arrays of Rule, so their order
// must stay in step with those arrays.
const QStringList &AccuracyClasses()
{
    static const QStringList classes = {QStringLiteral("0.01"), QStringLiteral("0.02"), QStringLiteral("0.05"), QString()};
    return classes;
}

namespace {

// V above a band edge, compared as decimals so that 400.0000000001 of binary noise is 400.
bool above(double v, double edge) { return CompareDecimal(v, edge) > 0; }

// Reading errors of one rule per class ("0.01", "0.02", "0.05"); a negative entry: class not
// listed by the rule.
struct Rule {
    // An entry of 0 differs from a negative one: the class is listed, and the range error still
    // applies.
    double tcReading[3];
    double tcRange;
    double rtdReading[3];
    std::function<double(double)> rtdRange;
};

// An unlisted class gives zero for both errors, the range error included.
AccuracyErrors apply(const Rule &rule, int cls, bool thermocouple, double v)
{
    if (cls < 0)
        return {};
    const double r = thermocouple ? rule.tcReading[cls] : rule.rtdReading[cls];
    if (r < 0)
        return {};
    return {r, thermocouple ? rule.tcRange : rule.rtdRange(v)};
}

} // namespace

// The first matching rule wins; some tests look for a part of the model name, so "QK48" covers
// QK482 and QK485 to QK488. A known model with an empty or unlisted class still returns a filled
// result holding zeros, which a caller must tell apart from the empty result.
std::optional<AccuracyErrors> AccuracyFor(const QString &model, const QString &accuracyClass, bool thermocouple,
                                          double v)
{
    // The empty class is itself an item of the list, at position 3, which would lie past the three
    // entries of a rule; it is therefore turned into -1 before the search.
    const int cls = accuracyClass.isEmpty() ? -1 : int(AccuracyClasses().indexOf(accuracyClass));
    const auto is = [&](std::initializer_list<const char *> names) {
        for (const char *n : names)
            if (model == QLatin1String(n))
                return true;
        return false;
    };
    // An edge belongs to the lower band: exactly 400 gives 0.005, and only values above it give
    // 0.04.
    const auto band400 = [](double x) { return above(x, 400) ? 0.04 : 0.005; };
    const auto band500 = [](double x) { return above(x, 500) ? 0.04 : 0.005; };
    constexpr double no = -1;

    if (model.contains(QLatin1String("QK48")) || is({"QK886", "QK478", "QK428", "QK465"}))
        return apply({{0.008, 0.015, 0.035}, 0.003, {0.008, 0.015, 0.035}, band400}, cls, thermocouple, v);
    if (model == QStringLiteral("误差指定"))
        return std::nullopt;
    if (model.contains(QLatin1String("QK41")))
        return apply({{0.006, 0.01, no}, 0.004, {0.008, 0.01, no}, band400}, cls, thermocouple, v);
    if (model.contains(QLatin1String("QK786")))
        return apply({{no, 0.015, 0.035}, 0.005, {no, 0, 0}, [](double) { return 0.0; }}, cls, thermocouple, v);
    if (model.contains(QLatin1String("QK776")))
        return apply({{no, 0, 0}, 0, {no, 0.015, 0.035}, [](double x) { return above(x, 400) ? 0.2 : 0.02; }}, cls,
                     thermocouple, v);
    // This model has no Rule because its reading error also changes with the value. Each band sets
    // just one of the two errors, and the three named classes share the same figures.
    if (model == QLatin1String("QK126")) {
        if (cls < 0)
            return AccuracyErrors{};
        if (thermocouple)
            return above(v, 25) ? AccuracyErrors{0.008, 0} : AccuracyErrors{0, 0.002};
        if (!above(v, 40))
            return AccuracyErrors{0, 0.0009};
        return above(v, 400) ? AccuracyErrors{0.003, 0} : AccuracyErrors{0.0025, 0};
    }
    // Two rules are needed because the resistance-thermometer range error changes at 40 for class
    // 0.01 but at 500 for class 0.02.
    if (model == QLatin1String("QK866")) {
        if (cls == 0)
            return apply({{0.008, no, no}, 0.005, {0.008, no, no}, [](double x) { return above(x, 40) ? 0.01 : 0.005; }},
                         cls, thermocouple, v);
        return apply({{no, 0.015, no}, 0.005, {no, 0.015, no}, [](double x) { return above(x, 500) ? 0.01 : 0.005; }},
                     cls, thermocouple, v);
    }
    if (model == QLatin1String("QK096"))
        return apply({{0.008, 0.015, no}, 0.003, {0.008, 0.015, no}, band500}, cls, thermocouple, v);
    if (is({"QK026", "QK086", "QK028"}))
        return apply({{0.006, 0.012, no},
                      0.002,
                      {0.006, 0.012, no},
                      [](double x) { return above(x, 500) ? 0.05 : above(x, 50) ? 0.005 : 0.003; }},
                     cls, thermocouple, v);
    return std::nullopt;
}

// The band ends are a plus and minus the total error: a=100, r=0.02 and c=0.005 give 99.975 and
// 100.025, an electrical error of 0.025. That figure is set before the lookups, so it is filled in
// even when ok stays false.
CalibratorError ComputeCalibratorError(double a, double r, double c, double t,
                                       const std::function<std::optional<BandEndTemperature>(double)> &temperatureAt)
{
    CalibratorError res;
    const double high = a + a / 100 * r + c;
    const double low = a - a / 100 * r - c;
    res.electrical = std::max(std::fabs(low - a), std::fabs(high - a));
    const auto tLow = temperatureAt(low);
    const auto tHigh = temperatureAt(high);
    if (!tLow || !tHigh)
        return res;
    if (tLow->beyond && tHigh->beyond) {
        res.bandBeyond = true;
        return res;
    }
    // The larger deviation of the ends inside the table counts; at least one is inside once the
    // check above has passed.
    for (const auto &end : {*tLow, *tHigh})
        if (!end.beyond)
            res.celsius = std::max(res.celsius, std::fabs(end.celsius - t));
    res.ok = true;
    return res;
}

// A current value of 200 with reading error 0.02 and range error 0.005 gives 0.04 + 0.005 = 0.045.
double ComputeGeneralError(double current, double reading, double range)
{
    return current * reading / 100 + range;
}
