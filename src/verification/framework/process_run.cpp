/*
 * Carries a run on the calibrator from planned steps to readings: it builds the step table, sets
 * up the calibrator, range-checks and sends output values, and tracks the current step.
 * SwitchRange comes before OutputValue, because it leaves the link on the output module and signal
 * type. The caller passes what became of an output to ProcessRun::markOutput, which remembers the
 * steps that failed. DriveCheck stands beside this and decides whether the link may still be
 * driven, using the device's live count to tell an old loss from a new one.
 */
#include "process_run.h"

#include "binary_family.h"
#include "device_link.h"
#include "device_ops.h"
#include "grid_texts.h"
#include "needed_readings.h"
#include "numtext.h"
#include "publicfun.h"

#include <cmath>
#include <utility>

namespace {
// Pauses of the set-up; the calibrator needs them between switching commands.
constexpr int kAfterRemoteBinaryMs = 150;
constexpr int kAfterRemoteMs = 200;
constexpr int kAfterMeasureTypeMs = 200;      // modular models
constexpr int kAfterMeasureTypeSingleMs = 300;
constexpr int kBeforeOutputTypeMs = 200;
constexpr int kAfterOutputTypeMs = 200;
constexpr int kRemoteOnCode = 14; // binary family: remote operation on

// These two models take their module numbers from the link's MeasureModule and OutputModule; the
// others get fixed numbers in SwitchRange.
bool modular(const TBjb &link)
{
    return link.ModelCode == QLatin1String("026") || link.ModelCode == QLatin1String("086");
}

// Events run during the delay, so the window may close or the link drop meanwhile; keepGoing is
// therefore asked after the delay, not before it.
bool wait(int ms, const std::function<bool()> &keepGoing)
{
    PumpDelay(ms);
    return keepGoing();
}
} // namespace

QString OutOfRangeMessage()
{
    return QStringLiteral("输出信号超出量程范围！");
}

QString LinkLostMessage()
{
    return QStringLiteral("标准表连接失败，无法发送指令！");
}

// A blank mark falls back to the output, so output 12 without a mark gives a step with both jdd
// and bzd 12. kept stays false until the operator chooses to keep the stored reading.
StepTable RunStepTable(const QList<PlannedStep> &steps)
{
    StepTable table;
    for (const PlannedStep &step : steps)
        table << ProcessStep{step.output, IsBlank(step.mark) ? step.output : step.mark, step.stored, step.field,
                             step.stroke};
    return table;
}

bool ReadingHandsBack(const QString &text)
{
    double value = 0;
    return IsBlank(text) || IsOverRange(text) || ParseDecimal(text.trimmed(), &value);
}

int FirstUnreadableStep(const StepTable &steps)
{
    // The result is a 0-based index; UnreadableStepMessage adds one for the operator, so index 1
    // reads as 第2步.
    for (int i = 0; i < steps.size(); ++i)
        if (!steps[i].kept && !ReadingHandsBack(steps[i].ds))
            return i;
    return -1;
}

QString UnreadableStepMessage(const StepTable &steps, int index)
{
    const ProcessStep &step = steps.at(index);
    // Point and stroke go into one arg call, so a percent sign followed by a digit in the point
    // text is not taken for the stroke's placeholder.
    return gridtexts::NotANumberMessage(
        PlaceName({QStringLiteral("第%1步（检测点 %2，%3）").arg(index + 1).arg(step.bzd, step.xc), QStringLiteral("读数")}),
        step.ds);
}

QString StepNotOutputMessage()
{
    return QStringLiteral("本检测点的输出未能设置，请重新输出后再继续！");
}

int LiveCountOf(const TBjb *link)
{
    return link && link->Device ? link->Device->LiveCount() : 0;
}

// Compares counts instead of asking Connected: a link that dropped and came back between two
// checks still shows up as a changed count.
bool DriveCheck::liveSinceLoss() const
{
    return lostLink_ && LiveCountOf(lostLink_) != lostAtLiveCount_;
}

// Does nothing while the loss still stands, so callers can run it ahead of any decision without
// losing the "already said" mark.
void DriveCheck::rearm()
{
    if (!liveSinceLoss())
        return;
    reported_ = false;
    lostRun_ = false;
    lostLink_ = nullptr;
}

void DriveCheck::noteLoss(const TBjb *link)
{
    lostLink_ = link;
    lostAtLiveCount_ = LiveCountOf(link);
}

void DriveCheck::reportLost()
{
    sayLost(watched_ ? watched_ : checked_);
}

void DriveCheck::sayLost(const TBjb *link)
{
    rearm();
    // Marked before the box: whatever runs while the user reads it says nothing more.
    if (std::exchange(reported_, true))
        return;
    // lose() has already noted the loss before running onLost; noting it again here could take a
    // newer live count and hide a reconnection that happened in between.
    if (!lostRun_)
        noteLoss(link);
    if (link && link->Device)
        link->Device->noteLossSaid();
    ShowInfo(LinkLostMessage());
}

// The connections end with owner, but the lambda holds this object's address, so the DriveCheck
// must last as long as owner can receive the queued calls.
void DriveCheck::watch(const TBjb &link, QObject *owner, std::function<void()> onLost)
{
    watched_ = &link;
    onLost_ = std::move(onLost);
    DeviceLink *device = link.Device;
    if (!device || !owner)
        return;
    // Queued: the loss is said after the transport has finished its own handling. A failing
    // auxiliary port leaves the main link connected and is no loss here.
    const auto failed = [this] {
        if (watched_ && !watched_->Connected)
            lose();
    };
    QObject::connect(device, &DeviceLink::transportFailed, owner, failed, Qt::QueuedConnection);
    QObject::connect(device, &DeviceLink::hidDeviceRemoved, owner, failed, Qt::QueuedConnection);
}

bool DriveCheck::stillLinked()
{
    rearm();
    // Without a device link there is nothing that could be lost (the window drives stand-ins).
    if (!lostRun_ && watched_ && watched_->Device && !watched_->Connected)
        lose();
    return !lostRun_;
}

void DriveCheck::lose()
{
    rearm();
    if (lostRun_)
        return;
    lostRun_ = true;
    // If the loss was already said, sayLost stored the link and its live count then, and that
    // earlier count must stay the reference.
    if (!reported_)
        noteLoss(watched_);
    // The window stops before the loss is said: while the box is open no tick runs, nothing
    // is sent and no reading is shown as live.
    if (onLost_)
        onLost_();
    reportLost();
}

// Covers a link that is connected although its live count has not moved since the loss, which
// rearm() alone would not clear.
void DriveCheck::startAgain()
{
    // Only a live link is watched afresh; one still lost stays so, and the start's own
    // commands are refused with the message.
    if (!lostRun_ || !watched_ || !watched_->Device || !watched_->Connected)
        return;
    lostRun_ = false;
    reported_ = false;
    lostLink_ = nullptr;
}

bool DriveCheck::operator()(const TBjb &link, bool closing)
{
    if (closing)
        return false;
    checked_ = &link;
    rearm();
    if (link.Connected && link.Device)
        return true;
    sayLost(&link);
    return false;
}

bool OutputWithinLimits(const QString &text, const tdw &type)
{
    double value = 0;
    if (!IsBlank(text) && !ParseDecimal(text.trimmed(), &value))
        return false;
    return CompareDecimal(value, type.MinValue) >= 0 && CompareDecimal(value, type.MaxValue) <= 0;
}

bool IsLowerSideStep(const ProcessStep &step)
{
    return step.xh.contains(QLatin1String("bzd1")) || step.xh.contains(QLatin1String("bzd4"))
        || step.xc == QStringLiteral("上切换");
}

// With nominal 25 and offset 0.5, a lower-side step starts at 24.5 and ignores resuming. From
// above it starts at 25.5, or at 25.2 when resuming from a recorded 25.2.
QString SearchStartValue(const ProcessStep &step, double offset, bool resumeFromLast, const QString &lastRecorded)
{
    const double nominal = StrToFloatOrZero(step.bzd);
    if (IsLowerSideStep(step))
        return GeneralNumberText(nominal - offset);
    // A recorded value that is no number is no place to resume from.
    if (double last = 0; resumeFromLast && ParseDecimal(lastRecorded, &last))
        return GeneralNumberText(last);
    return GeneralNumberText(nominal + offset);
}

// On false, nudged is left untouched, so the caller's text survives. A blank value nudged down by
// 0.5 gives -0.5.
bool NudgedValue(const QString &value, double step, bool up, QString *nudged)
{
    double v = 0;
    if (!IsBlank(value) && !ParseDecimal(value, &v))
        return false;
    *nudged = GeneralNumberText(up ? v + step : v - step);
    return true;
}

CompensationMode OutputCompensation(const QString &compensation, bool binaryFamily, bool loopPower)
{
    // The binary family counts its modes from 0 and marks "no fixed temperature" with -999.
    if (compensation == QStringLiteral("0° 恒温"))
        return binaryFamily ? CompensationMode{0, 0} : CompensationMode{1, 0};
    if (compensation == QStringLiteral("环境温度"))
        return binaryFamily ? CompensationMode{1, -999} : CompensationMode{2, 0};
    if (compensation == QStringLiteral("内置或补偿导线"))
        return binaryFamily ? CompensationMode{2, -999} : CompensationMode{3, 0};
    // Without a named compensation only the binary family distinguishes loop power here; the text
    // protocol gets mode 3 either way, and OutputValue applies the loop variant when sending.
    if (binaryFamily)
        return {loopPower ? 24 : 2, 0};
    return {3, 0};
}

// The measuring type is set first and the output type last, since both go through the same
// ModuleNo and SignalCode fields and later commands should find the output's values there. A stop
// midway leaves the settings already sent in place.
bool SwitchRange(TBjb &link, const ProcessSettings &settings, const std::function<bool()> &keepGoing)
{
    if (!keepGoing() || !link.Device)
        return false;
    // Remote operation on, so the calibrator takes the settings that follow.
    if (link.BinarySerial) {
        SendBinaryCommand(*link.Device, kRemoteOnCode);
        if (!wait(kAfterRemoteBinaryMs, keepGoing))
            return false;
    } else {
        link.Device->SendDeviceCommand(QStringLiteral("RTCI"));
    }
    if (!wait(kAfterRemoteMs, keepGoing))
        return false;

    const QString outputCode = QString::number(settings.SignalType.Code);
    if (modular(link)) {
        if (!IsBlank(settings.MeasureSignalCode)) {
            link.ModuleNo = link.MeasureModule;
            link.SignalCode = settings.MeasureSignalCode;
            link.SetSignalType(0, QString(), 0);
            if (!wait(kAfterMeasureTypeMs, keepGoing))
                return false;
        }
        link.ModuleNo = link.OutputModule;
        link.SignalCode = outputCode;
    } else {
        if (!IsBlank(settings.MeasureSignalCode)) {
            link.SignalCode = settings.MeasureSignalCode;
            if (link.BinarySerial) {
                link.ModuleNo = QStringLiteral("4");
                link.SetSignalType(settings.MeasureSignalCode == QLatin1String("4") ? 24 : 0, QString(), 0);
            } else {
                link.ModuleNo = QStringLiteral("2");
                link.SetSignalType(0, QString(), 0);
            }
        }
        // This pause is taken even when no measuring type was sent, unlike in the modular branch.
        if (!wait(kAfterMeasureTypeSingleMs, keepGoing))
            return false;
        link.ModuleNo = QStringLiteral("1");
        link.SignalCode = outputCode;
    }
    if (!wait(kBeforeOutputTypeMs, keepGoing))
        return false;
    const CompensationMode cjc = OutputCompensation(settings.Compensation, link.BinarySerial, settings.LoopPower);
    link.SetSignalType(cjc.mode, QString(), cjc.temperature);
    return wait(kAfterOutputTypeMs, keepGoing);
}

// A wiring choice takes precedence over loop power. Wiring counts from one and the command's
// option from zero, so wiring 3 is sent as "2".
OutputOutcome OutputValue(TBjb &link, const QString &text, const ProcessSettings &settings, int wiring)
{
    const QString value = IsBlank(text) ? QStringLiteral("0") : text;
    if (!OutputWithinLimits(value, settings.SignalType)) {
        ShowInfo(OutOfRangeMessage());
        return OutputOutcome::OutOfRange;
    }
    // Created before sending so that it covers the acknowledgements of the commands below; a
    // missing one outranks what SetOutputValue returned.
    const DeviceLink::AcknowledgementWatch watch(link.Device);
    bool sent = false;
    if (wiring > 0)
        sent = link.SetOutputValue(value, link.OutputModule, QString::number(wiring - 1));
    else if (settings.LoopPower)
        sent = link.SetOutputValue(value, QStringLiteral("24"), QString());
    else
        sent = link.SetOutputValue(value, link.OutputModule, QString());
    if (!watch.allAcknowledged())
        return OutputOutcome::NotAcknowledged;
    return sent ? OutputOutcome::Sent : OutputOutcome::NotSent;
}

void ProcessRun::first()
{
    current_ = 0;
    reached();
}

bool ProcessRun::next()
{
    if (current_ + 1 >= count())
        return false;
    ++current_;
    reached();
    return true;
}

bool ProcessRun::previous()
{
    if (current_ <= 0)
        return false;
    --current_;
    reached();
    return true;
}

bool ProcessRun::go(int index)
{
    if (index < 0 || index >= count())
        return false;
    current_ = index;
    reached();
    return true;
}

// finishEnabled_ is only ever set, so going back keeps 完成 usable. A single-step or empty table
// enables it at once.
void ProcessRun::reached()
{
    if (current_ >= count() - 1)
        finishEnabled_ = true;
}

void ProcessRun::markOutput(bool set)
{
    if (count() == 0)
        return;
    // Removing before appending keeps a step at most once in the list, however often its output
    // fails, and a later success clears it.
    failed_.removeAll(current_);
    if (!set)
        failed_.append(current_);
}

// The list is in order of failure, not of steps: failures at index 4 and then 1 must give 1, hence
// the search for the smallest.
int ProcessRun::firstFailed() const
{
    int first = -1;
    for (int step : failed_)
        if (first < 0 || step < first)
            first = step;
    return first;
}

QString ProcessRun::progressText() const
{
    const QString point = count() > 0 ? (*steps_)[current_].bzd : QString();
    return QStringLiteral("检测点：") + point + QStringLiteral("， 当前 ") + QString::number(current_ + 1)
        + QStringLiteral("/") + QStringLiteral("总计 ") + QString::number(count());
}
