#pragma once
// The reading of a run window's step: the distributor's "检定流程" and the run window
// "检定过程" ("读取"). A reading counts for a step only when it cannot predate the step's
// confirmed output:
// - the step's output counts as set when the calibrator confirmed it (the text family's "XOS"
//   to the step's "OS", the binary family's acknowledgement), not when it was sent; nothing is
//   asked for the step before;
// - an asked reading counts when its request was sent after the confirmation, and a request
//   given up after the guard time hands its late answer to no later request (ReadingRequests);
// - on a line that reports by itself the first report made after the output was set does not
//   count, as it may hold a measurement begun before: a text calibrator's readings in remote
//   operation within a report interval of the confirmation (TBjb::ReadMeasurement). A binary
//   report counts only once no copy of a report made before the output was set can still come.
//   The instrument sends a report again while the program's A0 does not reach it, three times
//   in all, each attempt within binproto::kInstrumentAttemptMs (450 ms: its 300 ms wait, its
//   timer's tolerance, its wake and the program's answer) of the one before, and keeps up to two
//   reports waiting, the second sent right behind the first; so those copies (queued before the
//   command however late they go, repeated after a lost A0 or a damaged write, the second of two
//   queued) are six at the most, come before any later report, and follow one another closely.
//   The first report stored after the acknowledgement never counts; a later one counts when
//     . six reports were stored before it from that first one on: every copy has come;
//     . or it was stored more than kReportSettleMs (five attempts, 2250 ms) after that first
//       one: every copy has come, whatever was lost on the line;
//     . or the line was silent for more than kReportQuietMs (two attempts, 900 ms) since that
//       first one: an instrument with a copy still to send is never silent that long, unless the
//       line lost two of its attempts whole in a row.
//   Neither the order of the reports nor their bytes tell a repeat (a steady instrument sends the
//   same bytes every 300 ms, each a new measurement): only their number, their time and the
//   line's silences do. A steady instrument is so read within the guard time: reporting every
//   300 ms from the seventh report on, every second or slower from the second. The press waits
//   the guard time for such a report and says so when none came.
// - an output unconfirmed for the guard time is sent again (the same value) when the window
//   gave a way to (setResend): its confirmation may have been lost, and every "XOS" confirms the
//   oldest output awaiting one, so a lost one would leave each later output confirmed only by
//   the answer to the output after it. Any of the step's outputs confirmed sets the step.
// The step's last reading that counted is kept until a newer one counts or the step changes.
#include "calibrator_state.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class StepReading {
public:
    explicit StepReading(TBjb *link) : link_(link) {}

    // A step is shown: nothing is set or read for it. A press still held or waiting for the
    // step shown before ends here, said (see holdPress).
    void newStep();
    // The step's output went out; set = it reached the calibrator (the binary family: was
    // acknowledged). The link's LastOutput tells whether it awaits a confirmation. What was
    // read for an earlier output of the step is no reading of this one.
    void outputSent(bool set);
    // A step that sets no output of its own (the operator applies it, as the pressure windows'
    // pressure): it counts as set when shown, and only what was read after counts.
    void shownWithoutOutput();
    // How the window sends the step's output again, as it was; true when it was sent.
    void setResend(std::function<bool()> resend) { resend_ = std::move(resend); }
    // Where the step's output stands; *at is when it was confirmed.
    OutputState output(ReadingStamp *at = nullptr) const;

    // One read for the step (one request at most, its 200 ms wait) once its output is
    // confirmed; nothing is asked before. True when a reading counted.
    bool poll(const QString &mask, const QString &module);
    // A press that finds no reading of the step yet: with the wait popup, waits up to the guard
    // time from the press (a held press: from when it was held) for the output's confirmation,
    // then for a reading as TBjb::AwaitMeasurement does. keepGoing is asked while it waits (the
    // window closing). True when a reading counted.
    // When the calibrator answered nothing since the press was made (no reply taken whole:
    // DeviceLink::RepliesTaken; bytes that make up no reply, junk, are no answer), the press gives
    // up one guard time after it was made, whatever else it waits for: a calibrator that answers
    // nothing is said so then, not after the output was sent again or a poll's request waited
    // out. Only where it confirmed the step's output and answered since the step was shown is
    // the press waited for as above: a request whose answer was lost holds the line quiet a while.
    bool await(const QString &mask, const QString &module, const std::function<bool()> &keepGoing);

    // A press that comes while the window waits on the calibrator for the step (shows it and
    // sends its output, or polls: each send waits for its answer, so the press would run inside
    // that wait and could not wait for the output or the answer itself) is held, and taken once
    // the window's wait is over: enterWait() as it begins; a press asks holdPress() first and
    // returns when it gives true; leaveWait() gives true when a press was held on the step still
    // shown, and the window then takes it.
    // A press belongs to the step it was made on. An action that changes the step while a press
    // is held or waits in await() (下一步, 上一步: newStep(); the hand-back and closing:
    // endPress()) ends it first, saying that it recorded nothing (PressEndedMessage()), so it is
    // never taken for another step and never goes unsaid.
    void enterWait() { ++waiting_; }
    bool holdPress();
    [[nodiscard]] bool leaveWait();
    // taken: the step's reading was recorded for the press all the same (a hand-back that
    // takes what the step has), so nothing is said.
    void endPress(bool taken = false);
    // A press that comes while the press before, ended by a step change, still winds up its
    // wait: it cannot wait for its own reading there, and says at once that it took none. True
    // when it was refused so; a window asks it first.
    bool refusePress();
    // Counts the steps shown (newStep), so that a window tells whether the step a press was
    // made on is still shown.
    int shownStep() const { return shown_; }

    bool hasReading() const { return has_; }
    // The step's last reading that counted, as the link gave it.
    QString reading() const { return reading_; }
    // Why the last read gave none.
    ReadingFault fault() const { return fault_; }

private:
    // What newStep resets, also for another output of the same step.
    void restart();
    // The replies the link took so far; none taken since `heard` was counted.
    qint64 repliesTaken() const;
    bool silentSince(qint64 heard) const;
    bool take(const QString &reading);
    // Sends the step's output again when it has waited the guard time for its confirmation;
    // true when it did.
    bool resendIfUnconfirmed();

    TBjb *link_;
    std::function<bool()> resend_;
    int serial_ = 0; // counts the steps and outputs
    bool set_ = false;
    QList<OutputTicket> tickets_; // the step's output and its repetitions
    qint64 lastSentMs_ = 0;
    bool has_ = false;
    QString reading_;
    ReadingFault fault_ = ReadingFault::NoAnswer;
    int waiting_ = 0; // the window waits on the calibrator (nested waits count)
    bool held_ = false;
    int heldStep_ = 0;       // the step the held press was made on
    qint64 heldAtMs_ = 0;    // ... and when
    qint64 heldHeard_ = 0;   // ... and the replies taken by then
    std::optional<qint64> takenHeldAtMs_; // when the held press leaveWait hands on was made
    std::optional<qint64> takenHeldHeard_;
    int shown_ = 0;          // counts the steps shown
    qint64 shownHeard_ = 0;  // the replies the link had taken when the step was shown
    bool pressing_ = false;  // a press waits in await()
    bool pressEnded_ = false; // ... and was ended by a step change or closing
};
