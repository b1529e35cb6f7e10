/*
 * Holds the rules of programmed outputs apart from any window: checking and generating steps,
 * playing them, and translating signal parameters. ProgramRunner is a state machine without a
 * timer or a link: its owner calls start(), then tick() at the family's interval, and carries out
 * the returned action. The remaining functions decide which parameters a signal type asks for, how
 * the answers are stored as fz1 and fz2, and how those become the call that sets the signal type.
 */
#include "program_rules.h"

#include "numtext.h"
#include "publicfun.h"

namespace {
constexpr double kDescendingTolerance = 1e-10; // the generator's end match going down
constexpr double kAscendingTolerance = 1e-9;   // and going up (0 → 1 by 0.1 reaches 1.0)
constexpr int kTicksPerSecond = 10;            // 100 ms ticks
constexpr int kBinaryTicksPerSecond = 5;       // 200 ms ticks of the binary serial family

// Both limits belong to the range, so a value equal to one of them passes. An empty text means no
// objection.
QString RangeMessage(double value, double rangeMin, double rangeMax)
{
    if (CompareDecimal(value, rangeMin) < 0)
        return QStringLiteral("输出值小于输出量程！");
    if (CompareDecimal(value, rangeMax) > 0)
        return QStringLiteral("输出值大于输出量程！");
    return {};
}
} // namespace

QString CheckStepSettings(const QString &start, const QString &end, const QString &increment, double *s,
                          double *e, double *d)
{
    double sv = 0, ev = 0, dv = 0;
    if (!ParseDecimal(start.trimmed(), &sv) || !ParseDecimal(end.trimmed(), &ev)
        || !ParseDecimal(increment.trimmed(), &dv))
        return QStringLiteral("请输入有效的数字");
    // The numbers are handed out as soon as all three texts parse, even if the direction is
    // refused below. A caller that wants only the message may pass null pointers.
    if (s)
        *s = sv;
    if (e)
        *e = ev;
    if (d)
        *d = dv;
    // An increment of 0 fails this test and the next one, which keeps the loop in GenerateSteps()
    // from running forever. From 10 to 0, an increment of 2 is refused and -2 is accepted.
    if (sv > ev && !(dv < 0))
        return QStringLiteral("起始数据大于终止数据，步级增长必须为负数！");
    if (sv < ev && !(dv > 0))
        return QStringLiteral("起始数据小于终止数据，步级增长必须为正数！");
    if (sv == ev)
        return QStringLiteral("起始数据不能等于终止数据");
    return {};
}

GeneratedSteps GenerateSteps(const QString &start, const QString &end, const QString &increment,
                             double rangeMin, double rangeMax)
{
    GeneratedSteps out;
    double s = 0, e = 0, d = 0;
    // Refused settings give an empty result without a stop message; the caller is expected to have
    // shown the reason already.
    if (!CheckStepSettings(start, end, increment, &s, &e, &d).isEmpty())
        return out;
    // The longest mask of the three texts is used for all values, so with 0, 1 and 0.25 the
    // increment decides the decimals.
    QString mask = QStringLiteral("0");
    for (const QString &text : {start.trimmed(), end.trimmed(), increment.trimmed()}) {
        const QString m = DecimalsMask(text);
        if (m.size() > mask.size())
            mask = m;
    }
    const bool descending = d < 0;
    // Repeated addition drifts, hence the tolerance: from 0 to 0.3 by 0.1 the sum ends at
    // 0.30000000000000004, which a plain comparison would leave out.
    for (double v = s; descending ? v >= e - kDescendingTolerance : v <= e + kAscendingTolerance; v += d) {
        const QString text = FormatFloat(mask, v);
        // The rounded text is checked, not the running sum, so the number judged is the one stored
        // and drift cannot push the last step over the limit.
        const QString message = RangeMessage(text.toDouble(), rangeMin, rangeMax);
        if (!message.isEmpty()) {
            out.stopMessage = message;
            out.rejected = text;
            break;
        }
        out.values << text;
    }
    return out;
}

QString CheckStepValue(const QString &valueText, double rangeMin, double rangeMax)
{
    double value = 0;
    if (!ParseDecimal(valueText.trimmed(), &value))
        return QStringLiteral("请输入有效的数字");
    return RangeMessage(value, rangeMin, rangeMax);
}

// A delay of 2 seconds gives 20 ticks, or 10 in the binary family. A result of 0 makes tick()
// treat the step as switched by hand.
int StepTicks(double delaySeconds, bool binaryFamily)
{
    return RoundToStep(true, 1, delaySeconds * (binaryFamily ? kBinaryTicksPerSecond : kTicksPerSecond));
}

ProgramRunner::ProgramRunner(QList<ProgramStep> steps, double typeMin, double typeMax, bool binaryFamily)
    : steps_(std::move(steps))
    , min_(typeMin)
    , max_(typeMax)
    , binary_(binaryFamily)
{
}

// Steps are numbered from 1. Nothing is sent here; the counter at 0 makes the first tick() send
// the value. An empty program stays idle.
void ProgramRunner::start()
{
    step_ = 1;
    counter_ = 0;
    direction_ = 1;
    state_ = steps_.isEmpty() ? State::Idle : State::Running;
}

// Does the work of one timer interval. counter_ is 0 until the step's value has been sent and then
// counts its ticks; once they are used up, one tick moves to the next step without sending, and
// the tick after it sends the new value.
RunnerAction ProgramRunner::tick()
{
    RunnerAction action;
    action.step = step_;
    if (state_ != State::Running || step_ < 1 || step_ > steps_.size())
        return action;
    const ProgramStep &current = steps_.at(step_ - 1);
    const double value = current.value.toDouble();
    // Checked before the send, so a value outside the range never leaves in an action. The halted
    // state makes later ticks do nothing.
    if (CompareDecimal(value, min_) < 0 || CompareDecimal(value, max_) > 0) {
        state_ = State::Halted;
        action.outOfRange = true;
        return action;
    }
    if (counter_ == 0) {
        action.send = true;
        action.value = current.value;
    }
    const int n = StepTicks(current.delay, binary_);
    if (n == 0) {
        counter_ = 1; // the value is not sent again
        action.handStepping = true;
        return action;
    }
    if (counter_ < n) {
        ++counter_;
        action.counting = true;
        // Converts the ticks left to seconds. A 1 second delay shows 0.9 after the first tick of
        // 100 ms, and 0.8 after the first of 200 ms.
        action.remaining = (n - counter_) * (binary_ ? 2.0 : 1.0) / 10.0;
        return action;
    }
    advance();
    if (state_ == State::Idle)
        return finish();
    action.step = step_;
    return action;
}

// The step is over: the next one by direction and loop mode; a run of "单次" that passes its
// last step goes idle. A one-step program repeats its step in both loop modes.
void ProgramRunner::advance()
{
    const int count = int(steps_.size());
    counter_ = 0;
    step_ += direction_;
    // Turning at the start goes on with step 2, as step 1 has just been played. Three steps run 1,
    // 2, 3, 2, 1, 2, 3.
    if (step_ < 1 && mode == LoopMode::ForwardBack) {
        step_ = count >= 2 ? 2 : 1;
        direction_ = 1;
    }
    if (step_ >= 1 && step_ <= count)
        return;
    switch (mode) {
    case LoopMode::Forward:
        step_ = 1;
        direction_ = 1;
        break;
    case LoopMode::ForwardBack:
        // Turning at the end likewise skips the step just played: with three steps, passing step 3
        // leads back to 2.
        direction_ = count >= 2 ? -1 : 1;
        step_ = count >= 2 ? count - 1 : 1;
        break;
    case LoopMode::Once:
        state_ = State::Idle;
        break;
    }
}

// The closing action carries the value 0, so a run that ends by itself also brings the output
// down.
RunnerAction ProgramRunner::finish()
{
    state_ = State::Idle;
    RunnerAction action;
    action.finished = true;
    action.send = true;
    action.value = QStringLiteral("0");
    action.step = step_;
    return action;
}

// The counter is left alone, so a resumed step goes on with its remaining time and its value is
// not sent twice. Idle and halted runs are not affected.
void ProgramRunner::togglePause()
{
    if (state_ == State::Running)
        state_ = State::Paused;
    else if (state_ == State::Paused)
        state_ = State::Running;
}

RunnerAction ProgramRunner::previous()
{
    counter_ = 0;
    // On the first step this stays at 1, and the reset counter makes the next running tick send
    // that step again.
    step_ = step_ <= 1 ? 1 : step_ - 1;
    RunnerAction action;
    action.step = step_;
    return action;
}

RunnerAction ProgramRunner::next()
{
    counter_ = 0;
    ++step_;
    // Going past the last step by hand ends the run in the loop modes too; only advance() wraps
    // around.
    if (step_ > steps_.size())
        return finish();
    RunnerAction action;
    action.step = step_;
    return action;
}

RunnerAction ProgramRunner::stop()
{
    return finish();
}

// The tests run in order, so a name with both "Hz" and "脉冲" counts as the first kind. Resistance
// types ask for wiring on the two named models only.
int ProgramSignalDialogMode(const QString &typeName, const QString &modelCode)
{
    if (typeName.contains(QLatin1String("Hz")))
        return 1;
    if (typeName.contains(QStringLiteral("脉冲")))
        return 8;
    if ((typeName.contains(QStringLiteral("Ω")) || typeName.contains(QStringLiteral("热电阻")))
        && (modelCode == QLatin1String("026") || modelCode == QLatin1String("086")))
        return 3;
    if (typeName.contains(QStringLiteral("热电偶")) || typeName.contains(QLatin1String("TC")))
        return 2;
    return 0;
}

// No value means that the type has nothing to ask, and the caller then opens no dialog.
std::optional<SignalParamRequest> ProgramSignalRequest(const QString &typeName, const QString &modelCode,
                                                       bool multiChannel, bool binaryFamily)
{
    SignalParamRequest request;
    request.Mode = ProgramSignalDialogMode(typeName, modelCode);
    switch (request.Mode) {
    case SignalParamRequest::Wave:
        request.SineWave = typeName.contains(QStringLiteral("正弦波"));
        // A hidden duty is not taken over from the answer later, so fz1 keeps its earlier text.
        request.DutyHidden = request.SineWave || multiChannel || binaryFamily;
        return request;
    case SignalParamRequest::Compensation:
        request.NoAmbient = multiChannel;
        return request;
    case SignalParamRequest::Wiring:
    case SignalParamRequest::Pulse:
        return request;
    default:
        return std::nullopt;
    }
}

ProgramParams ProgramParamsFromAnswer(const SignalParamRequest &request, const SignalParamAnswer &answer,
                                      const ProgramParams &current)
{
    ProgramParams out = current;
    switch (request.Mode) {
    case SignalParamRequest::Wave:
        if (!request.DutyHidden)
            out.fz1 = answer.Duty;
        out.fz2 = answer.PeakVoltage;
        break;
    case SignalParamRequest::Pulse:
        out.fz1 = answer.Frequency;
        out.fz2 = answer.PulseVoltage;
        break;
    case SignalParamRequest::Wiring:
        // The dialog counts wirings from 0 and a program stores them from 1, so the third choice
        // is stored as 3.
        out.fz1 = QString::number(answer.Wiring + 1);
        break;
    case SignalParamRequest::Compensation:
        // The dialog's order is constant, internal, ambient; a program stores 1, 3, 2.
        switch (answer.Compensation) {
        case 1:
            out.fz1 = QStringLiteral("1");
            out.fz2 = answer.Temperature;
            break;
        case 2:
            out.fz1 = QStringLiteral("3");
            out.fz2 = QStringLiteral("0");
            break;
        case 3:
            out.fz1 = QStringLiteral("2");
            out.fz2 = QStringLiteral("0");
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return out;
}

// Translates the stored parameters into the arguments of the signal type command. Wave and pulse
// types are tested first, since their parameters travel as text and value with mode 0 on every
// calibrator; for the other types the calibrator's kind decides.
SignalTypeCall ProgramSignalTypeCall(const QString &typeName, double fz1, double fz2, bool multiChannel,
                                     bool binaryFamily)
{
    const bool wave = typeName.contains(QStringLiteral("方波")) || typeName.contains(QStringLiteral("正弦波"))
        || typeName.contains(QStringLiteral("脉冲"));
    const QString fz1Text = GeneralNumberText(fz1);
    if (wave)
        return binaryFamily ? SignalTypeCall{0, QString(), fz2} : SignalTypeCall{0, fz1Text, fz2};
    if (multiChannel)
        return {0, fz1Text, fz2};
    // The binary family counts modes from 0, so a stored 3 is sent as 2, while the last case below
    // sends the stored number unchanged.
    if (binaryFamily)
        return typeName.contains(QLatin1String("24V")) ? SignalTypeCall{24, QString(), 0}
                                                        : SignalTypeCall{int(fz1) - 1, QString(), fz2};
    return {int(fz1), QString(), fz2};
}
