/*
 * Turns range texts and readings into numbers for a linear conversion, and works out what choosing
 * a signal type sends. The four range fields are checked once at start; each tick then passes its
 * reading through the blank and number tests before it is mapped. A type choice takes two steps:
 * the request function says which question to ask, and the outcome function builds the same
 * request again and bends the shared rules' result to this use. Nothing is kept between calls.
 */
#include "transmitter_mapping.h"

#include "publicfun.h"

#include <cmath>

namespace {
// Limits are equal when they agree to 10 decimal places.
bool sameLimit(double a, double b)
{
    // Rounding to whole steps of 1e-10 makes 1.00000000001 and 1 equal. A plain == would let such
    // a pair through and give an enormous slope.
    return std::llround(a * 1e10) == std::llround(b * 1e10);
}
} // namespace

std::optional<double> RangeFieldValue(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<QString> ReadTransmitterRanges(const QString &r1, const QString &r2, const QString &o1,
                                             const QString &o2, TransmitterRanges &ranges)
{
    const auto a = RangeFieldValue(r1), b = RangeFieldValue(r2), c = RangeFieldValue(o1), d = RangeFieldValue(o2);
    if (!a || !b || !c || !d)
        return QStringLiteral("请输入范围、转化数据！");
    // Equal input limits would make the slope divide by zero.
    if (sameLimit(*a, *b))
        return QStringLiteral("范围数据不能相等！");
    if (sameLimit(*c, *d))
        return QStringLiteral("转化数据不能相等！");
    // Written only after all tests pass, so a refused start leaves the caller's ranges as they
    // were.
    ranges = {*a, *b, *c, *d};
    return std::nullopt;
}

std::optional<double> TransmitterInput(const QString &reading)
{
    const QString text = reading.trimmed();
    if (IsBlank(text) || text == QLatin1String("???"))
        return 0.0;
    return RangeFieldValue(text);
}

double MapTransmitterReading(double x, double r1, double slope, double o1)
{
    // With 0..500 onto 4..20 the slope is 0.032, so 250 gives 12. Nothing is clamped: 600 gives
    // 23.2.
    return (x - r1) * slope + o1;
}

namespace {
const QString kLoop = QStringLiteral("24V");
constexpr int kBinaryLoopMode = 24;
constexpr double kBinaryNoTemperature = -999;
} // namespace

std::optional<SignalParamRequest> TransmitterParamRequest(const QString &name, PanelSide side, bool binary)
{
    if (side == PanelSide::Measure)
        return ParamRequestFor(name, PanelSide::Measure, WindowStyle::Single);
    if (binary && name.contains(QStringLiteral("脉冲")) && !name.contains(QStringLiteral("Hz")))
        return std::nullopt; // the binary family has no pulse rule on this side
    std::optional<SignalParamRequest> request = ParamRequestFor(name, PanelSide::Output, WindowStyle::Single);
    // The pulse output runs as a plain frequency here, so the dialog does not ask for a count.
    if (request && request->Mode == SignalParamRequest::Pulse)
        request->ShowCount = false;
    return request;
}

ParamOutcome TransmitterParamOutcome(const QString &name, PanelSide side, bool binary,
                                     const std::optional<SignalParamAnswer> &answer)
{
    const std::optional<SignalParamRequest> request = TransmitterParamRequest(name, side, binary);
    // Types without parameters get the default outcome; only the binary family's 24 V type needs a
    // mode.
    if (!request) {
        ParamOutcome out;
        if (binary && name.contains(kLoop))
            out.mode = kBinaryLoopMode;
        return out;
    }
    ParamOutcome out = ParamOutcomeFor(name, side == PanelSide::Measure ? PanelSide::Measure : PanelSide::Output,
                                       WindowStyle::Single, answer);
    out.modeText.reset(); // the transmitter leaves the link's mode texts alone
    switch (request->Mode) {
    case SignalParamRequest::Compensation:
        if (binary) {
            // The shared rules count from 1: their 1 becomes 0 and keeps its temperature, their 2
            // becomes 1 and gets -999.
            out.mode -= 1;
            // Internal and ambient compensation carry no temperature: the instrument takes
            // -999 as "none".
            if (out.mode != 0)
                out.value = kBinaryNoTemperature;
        }
        break;
    case SignalParamRequest::Pulse:
        // The pulse output runs as frequency with the typed frequency; no count.
        out.mode = 0;
        out.valueText.reset();
        break;
    case SignalParamRequest::Wave:
        if (binary) {
            out.pulseText.clear();
            if (answer && request->SineWave)
                out.pulseFrequency.reset(); // no duty ratio is shown for a sine wave
        }
        break;
    default:
        break;
    }
    return out;
}
