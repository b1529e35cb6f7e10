#pragma once
// The logic of the run window "检定过程" without the window: the step table, moving through
// it, the start values of the search mode, the range test of an output value, and the set-up
// and output commands the calibrator gets.
#include "calibrator_state.h"

#include <QList>
#include <QString>

#include <functional>

class QObject;

// One step of a run, in the caller's order of appending: value to output, nominal point,
// reading, the caller's reading column ("w11", "bzd21") and the stroke text. The caller may
// hand in the reading its record holds for the step in ds: the run window takes it as an
// earlier run's, shows none of it, and hands it back only where the operator chose to keep it
// (kept then, and ds as it came in: the caller leaves the record's reading as it was).
struct ProcessStep {
    QString jdd;
    QString bzd;
    QString ds;
    QString xh;
    QString xc;
    bool kept = false;
};
using StepTable = QList<ProcessStep>;

// What a run hands back as a step's reading: blank (none), the over-range word, or a clean
// number. Anything else typed is refused before the window closes.
bool ReadingHandsBack(const QString &text);
// The first step this run gave a reading that does not hand back (ReadingHandsBack), -1 for
// none; kept steps are the record's own and not checked.
int FirstUnreadableStep(const StepTable &steps);
// "第2步（检测点 25.00，上行程） 的“读数”中的“1O.5”不是有效的数字！" for step index.
QString UnreadableStepMessage(const StepTable &steps, int index);

// One step a module plans for the run window: the row of its grid the step reads for, the
// column that receives the reading ("w11", "bzd21"), the stroke label, the value the
// calibrator outputs, and the mark the run is to reach (blank: the output itself).
struct PlannedStep {
    int row = 0;
    QString field;
    QString stroke;
    QString output;
    QString mark;
    QString stored; // the reading the record holds for the step (blank: none)
};
// The run window's steps, one per planned step in order, each with the reading its record
// holds (the window takes none of it as this run's): a step the operator never reads hands
// back blank, unless the operator keeps the record's reading, and is never taken for 0.
StepTable RunStepTable(const QList<PlannedStep> &steps);

// Messages the run shows.
QString OutOfRangeMessage();  // "输出信号超出量程范围！"
QString LinkLostMessage();    // "标准表连接失败，无法发送指令！"
// A step whose output could not be set cannot be read, moved on from or finished with.
QString StepNotOutputMessage();

// True when the text is a number within the type's limits (both included, compared as
// decimals). A blank text counts as 0; a text that is no number is refused.
bool OutputWithinLimits(const QString &text, const tdw &type);

// A step that approaches its switching point from below: its column names the lower side
// ("bzd1..", "bzd4..") or its stroke is "上切换".
bool IsLowerSideStep(const ProcessStep &step);
// Start value of a search step with an offset: the nominal point minus the offset from below,
// plus it from above, or the last recorded value instead from above when resuming and one
// was recorded. General number form.
QString SearchStartValue(const ProcessStep &step, double offset, bool resumeFromLast, const QString &lastRecorded);
// A search nudge: the value (blank counts as 0) moved by the step, in general form; false for a
// value that is no number ("2O5"), which is not nudged from the number its digits make.
bool NudgedValue(const QString &value, double step, bool up, QString *nudged);

// How often the link's device has become live so far (DeviceLink::LiveCount), 0 without one:
// what was set on the calibrator before the count moved on may be gone.
int LiveCountOf(const TBjb *link);

// Whether a window may still drive the calibrator: never while it closes; with the link lost
// it refuses and says so once (LinkLostMessage). Once the link has been live again (a network
// link that reconnected, a line opened anew) the check is armed afresh by itself, so every
// loss is said once, also the next one after the work went on.
class DriveCheck {
public:
    bool operator()(const TBjb &link, bool closing);
    // A command the link did not write: said once, as a lost link.
    void reportLost();

    // For a window that drives the calibrator by itself (timers, a run, a live reading): the
    // moment the link's transport fails (or its USB device goes) the loss is said, once, and
    // onLost runs while owner lives: the window stops its timers and clears its readings.
    void watch(const TBjb &link, QObject *owner, std::function<void()> onLost);
    // Before a timed command of a watching window: false once the link is lost, also when it
    // was lost before the watch began (onLost run and the loss reported then, once).
    bool stillLinked();
    // The user starts the window's work again: with the link live again (a network link that
    // reconnected, a line opened anew) the watch starts afresh, and a later loss is said again.
    void startAgain();
    // The link was found lost and has not been live since: the window sends nothing more,
    // not even its closing commands.
    bool lost() const { return (reported_ || lostRun_) && !liveSinceLoss(); }

private:
    void lose();
    void sayLost(const TBjb *link);
    // The link became live again after the loss was found; rearm() then forgets that loss.
    bool liveSinceLoss() const;
    void rearm();
    void noteLoss(const TBjb *link);

    bool reported_ = false;
    const TBjb *watched_ = nullptr;
    const TBjb *checked_ = nullptr; // the link last asked about
    std::function<void()> onLost_;
    bool lostRun_ = false;
    // The link whose loss was found, and how often it had been live by then.
    const TBjb *lostLink_ = nullptr;
    int lostAtLiveCount_ = 0;
};

// What the run window's caller chose, as far as the calibrator is concerned.
struct ProcessSettings {
    tdw SignalType;
    QString Compensation;       // "0° 恒温", "环境温度", "内置或补偿导线" or empty
    QString MeasureSignalCode;  // "1", "4", "9" or empty
    bool LoopPower = false;
};

// The mode and cold-junction temperature SetSignalType gets for the output type.
struct CompensationMode {
    int mode = 0;
    double temperature = 0;
};
CompensationMode OutputCompensation(const QString &compensation, bool binaryFamily, bool loopPower);

// Puts the calibrator into remote operation and selects the measuring and output types.
// Between commands it waits pumping events; keepGoing is asked before every command and
// stops the set-up when it says no (window closed, link lost). False when stopped.
bool SwitchRange(TBjb &link, const ProcessSettings &settings, const std::function<bool()> &keepGoing);

// What became of an output.
enum class OutputOutcome {
    Sent,            // written (and, in the binary family, acknowledged)
    OutOfRange,      // refused before sending, with "输出信号超出量程范围！"
    NotSent,         // the link wrote nothing (not connected, closed transport)
    NotAcknowledged, // the binary-family calibrator never acknowledged it: nothing was set
};

// Outputs a value: the range test first ("输出信号超出量程范围！" and nothing sent), then
// SetOutputValue with the wiring option (wiring 2..4 while the wiring list is shown, else 0),
// the 24 V loop variant, or plainly on the output module.
OutputOutcome OutputValue(TBjb &link, const QString &text, const ProcessSettings &settings, int wiring);

// Where a run stands: the current step and which buttons are usable.
class ProcessRun {
public:
    explicit ProcessRun(StepTable *steps) : steps_(steps) {}

    int current() const { return current_; }
    int count() const { return int(steps_->size()); }
    ProcessStep &step() { return (*steps_)[current_]; }
    void first();
    // One step on; false past the last step (the run stays there).
    bool next();
    // One step back; false at the first.
    bool previous();
    // To the step at index (a step already reached); false when there is none such.
    bool go(int index);
    bool previousEnabled() const { return current_ > 0; }
    bool nextEnabled() const { return current_ < count() - 1; }
    // "完成" becomes usable once the last step was shown and stays so.
    bool finishEnabled() const { return finishEnabled_; }
    // Whether the current step's last output reached the calibrator. A step whose output
    // failed holds the run until an output of it succeeds: its reading is not taken.
    void markOutput(bool set);
    bool currentFailed() const { return failed_.contains(current_); }
    // The first step whose output failed, -1 for none.
    int firstFailed() const;
    // "检测点：" + bzd + "， 当前 " + n + "/" + "总计 " + N.
    QString progressText() const;

private:
    void reached();
    StepTable *steps_;
    int current_ = 0;
    bool finishEnabled_ = false;
    QList<int> failed_;
};
