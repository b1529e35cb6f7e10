/*
 * Turns type names, typed texts and dialog answers into decisions, without touching a widget or
 * changing the link. For a chosen type a window first asks ParamRequestFor which dialog to show,
 * then gives the answer to ParamOutcomeFor, which repeats that choice and returns the mode, texts
 * and values to apply. The type's kind is recognised by words in its name, so renaming a type can
 * change its dialog. ZeroSequence is the one piece that keeps state between calls.
 */
#include "realtime_rules.h"

#include "numtext.h"
#include "publicfun.h"
#include "calibrator_state.h"

namespace {

const QString kRulesLoop = QStringLiteral("24V");

// The fallback stands in for text that does not parse, including an empty field, so a bad entry in
// the dialog never stops the outcome.
double numberOr(const QString &text, double fallback)
{
    double value = 0;
    return ParseDecimal(text.trimmed(), &value) ? value : fallback;
}

// The dialog's choice and the mode sent are numbered differently: choice 1 gives mode 1, choice 2
// gives mode 3 and choice 3 gives mode 2.
ParamOutcome compensationOutcome(const std::optional<SignalParamAnswer> &answer)
{
    ParamOutcome out;
    const int choice = answer ? answer->Compensation : 0;
    if (choice == 2) {
        out.mode = 3;
        out.modeText = QStringLiteral("温度补偿，内部温度");
        out.text = *out.modeText;
    } else if (choice == 3) {
        out.mode = 2;
        out.modeText = QStringLiteral("温度补偿，环境温度");
        out.text = *out.modeText;
    } else {
        // Constant temperature, also when nothing was chosen or the dialog was cancelled.
        const QString temperature = choice == 1 ? answer->Temperature : QStringLiteral("20");
        // The answer is read for its temperature only when choice is 1, which implies that there
        // is an answer; any other way here uses 20.
        out.mode = 1;
        out.value = numberOr(temperature, 20);
        out.modeText = QStringLiteral("温度补偿，恒定温度");
        out.text = QStringLiteral("温度补偿，恒定温度：") + temperature + QStringLiteral("℃");
    }
    return out;
}

ParamOutcome wiringOutcome(const std::optional<SignalParamAnswer> &answer)
{
    ParamOutcome out;
    // The answer is an index from 0 to 2, clamped because mode and label are both computed from
    // it. Index 1 gives mode 2 and "线制：3"; a cancelled dialog counts as index 2, so mode 3 and
    // "线制：4".
    const int wires = answer ? qBound(0, answer->Wiring, 2) : 2;
    out.mode = wires + 1;
    out.text = QStringLiteral("线制：") + QString::number(wires + 2);
    return out;
}

bool isWiringType(const QString &name)
{
    return name.contains(QStringLiteral("Ω")) || name.contains(QStringLiteral("热电阻"));
}

} // namespace

QString RangeText(const tdw &type)
{
    return QStringLiteral("量程: ") + GeneralNumberText(type.MinValue) + QStringLiteral(" ～  ")
        + GeneralNumberText(type.MaxValue);
}

std::optional<QString> LoopSupplyConflict(bool outputSide, const QString &otherSideText, const QString &chosenName)
{
    // Both names must contain "24V"; an empty text on the other side, as when nothing is chosen
    // there, gives no conflict.
    if (!otherSideText.contains(kRulesLoop) || !chosenName.contains(kRulesLoop))
        return std::nullopt;
    // Both texts end with a blank, as the instrument's manual words them.
    return outputSide ? QStringLiteral("测量有源（＋24V）开启，无法同时开启输出有源（ ＋24V） ")
                      : QStringLiteral("输出有源（＋24V）已经开启，无法同时开启测量有源（ ＋24V） ");
}

QString RealtimeOutOfRangeMessage() { return QStringLiteral("超出量程！"); }
QString NotNumberMessage() { return QStringLiteral("请输入有效数字"); }
QString NoSignalTypeMessage() { return QStringLiteral("请选择有效的信号档位！"); }

// Tests run in the order type, number, range, since each needs the one before. With limits 0 and
// 20, " 20 " is trimmed and sent, 20.5 is OutOfRange with an empty text, and "abc" is NotNumber
// carrying lastAccepted.
OutputDecision CheckOutputValue(const QString &typed, const tdw *type, const QString &lastAccepted, const TBjb &link)
{
    if (!type)
        return {OutputDecision::NoType, QString()};
    double value = 0;
    if (!ParseDecimal(typed.trimmed(), &value))
        return {OutputDecision::NotNumber, lastAccepted};
    // The limits themselves are allowed; compared as decimals, so 10.99999 typed equals the
    // stored 10.99999.
    if (CompareDecimal(value, type->MinValue) < 0 || CompareDecimal(value, type->MaxValue) > 0)
        return {OutputDecision::OutOfRange, QString()};
    return {OutputDecision::Send, link.FormatOutputValue(value)};
}

// Both styles return 1, 2, 1, 2 from a fresh start but store different tags. RestartOnTypeChange
// goes 0, 1, 2, 1 and returns the tag itself; Continuous goes 0, 1, 0, 1 and the stored 0 is
// returned as 2.
int ZeroSequence::press()
{
    if (style_ == RestartOnTypeChange)
        tag_ = tag_ == 1 ? 2 : 1;
    else
        tag_ = 1 - tag_;
    return tag_ == 0 ? 2 : tag_;
}

void ZeroSequence::typeChanged()
{
    // From tag 0 the next press gives 1, whichever kind was sent last.
    if (style_ == RestartOnTypeChange)
        tag_ = 0;
}

bool NeedsPressurePoll(const QString &outputName)
{
    return outputName.contains(QStringLiteral("压力"));
}

bool NeedsAcVoltageRequest(int measureCode, bool altTypeCodes)
{
    return measureCode == kAcVoltageCode && !altTypeCodes;
}

// The order of the name tests decides when a name holds several of the words. The output side of
// the Single style is settled completely in its own block, so a "Ω" or "热电阻" output there never
// reaches the wiring test below.
std::optional<SignalParamRequest> ParamRequestFor(const QString &name, PanelSide side, WindowStyle style)
{
    SignalParamRequest request;
    const bool output = side == PanelSide::Output;
    if (style == WindowStyle::Single && output) {
        if (name.contains(QStringLiteral("Hz"))) {
            request.Mode = SignalParamRequest::Wave;
            request.SineWave = name.contains(QStringLiteral("正弦波"));
            return request;
        }
        if (name.contains(QStringLiteral("脉冲"))) {
            request.Mode = SignalParamRequest::Pulse;
            request.ShowCount = true;
            return request;
        }
        if (name.contains(QStringLiteral("热电偶"))) {
            request.Mode = SignalParamRequest::Compensation;
            return request;
        }
        return std::nullopt; // resistance thermometers and the rest: no dialog on this side
    }
    // A modular "Hz" type ends here on both sides. In the Single style a measured "Hz" type passes
    // on and gets no dialog unless a later word matches.
    if (style == WindowStyle::Modular && name.contains(QStringLiteral("Hz"))) {
        if (!output)
            return std::nullopt;
        request.Mode = SignalParamRequest::Wave;
        request.DutyDisabled = true;
        return request;
    }
    if (isWiringType(name)) {
        request.Mode = SignalParamRequest::Wiring;
        return request;
    }
    if (name.contains(QStringLiteral("热电偶"))) {
        request.Mode = SignalParamRequest::Compensation;
        return request;
    }
    return std::nullopt;
}

ParamOutcome ParamOutcomeFor(const QString &name, PanelSide side, WindowStyle style,
                             const std::optional<SignalParamAnswer> &answer)
{
    // Asking again, rather than taking the request as a parameter, keeps the outcome in step with
    // the dialog shown for the same name, side and style.
    const std::optional<SignalParamRequest> request = ParamRequestFor(name, side, style);
    // A type without a dialog yields mode 0, value 0 and empty texts, and leaves the optional link
    // fields unset.
    if (!request)
        return {};
    ParamOutcome out;
    switch (request->Mode) {
    case SignalParamRequest::Wave:
        if (style == WindowStyle::Modular) {
            // The modules take only the peak voltage; the duty ratio and the link's pulse
            // fields are left alone.
            if (answer) {
                out.value = numberOr(answer->PeakVoltage, 5);
                out.text = QStringLiteral("峰值电压：") + answer->PeakVoltage + QStringLiteral("V");
            } else {
                out.text = QStringLiteral("峰值电压：5V");
            }
            return out;
        }
        if (answer) {
            // The duty text is used twice, as the pulse text and as the number in pulseFrequency.
            // Peak "3" with duty "40" gives value 3, pulseVoltage 3 and pulseFrequency 40.
            out.pulseText = answer->Duty;
            out.value = numberOr(answer->PeakVoltage, 5);
            out.text = QStringLiteral("峰值电压：") + answer->PeakVoltage + QStringLiteral("V");
            out.pulseVoltage = out.value;
            out.pulseFrequency = numberOr(answer->Duty, 50);
        } else {
            out.text = QStringLiteral("峰值电压：5V");
            out.pulseVoltage = 5;
            out.pulseFrequency = 50;
        }
        return out;
    case SignalParamRequest::Pulse:
        if (answer) {
            // The count travels as text to the value field, while the frequency becomes the pulse
            // text. Count "100", frequency "60" and voltage "3" give valueText "100", pulseText
            // "60", value 3 and pulseFrequency 60.
            out.valueText = answer->Count;
            out.mode = 1000;
            out.pulseText = answer->Frequency;
            out.value = numberOr(answer->PulseVoltage, 5);
            out.text = QStringLiteral("峰值电压：") + answer->PulseVoltage + QStringLiteral("V; 频率：") + answer->Frequency;
            out.pulseVoltage = out.value;
            out.pulseFrequency = numberOr(answer->Frequency, 50);
        } else {
            out.text = QStringLiteral("峰值电压：5V; 频率：50");
            out.pulseVoltage = 5;
            out.pulseFrequency = 50;
        }
        return out;
    case SignalParamRequest::Compensation:
        return compensationOutcome(answer);
    case SignalParamRequest::Wiring:
        return wiringOutcome(answer);
    }
    return out;
}
