// A press that takes a step's reading, in every run window as its editor's button opens it: the
// pressure transmitter's "QK3886信号" (old pressure module) and "QK4信号" (text family, and the
// binary family that reports by itself), the temperature transmitter's "检定过程", the
// distributor's "检定流程", and the totalizer's output-signal step panel. Step 1 is recorded;
// then "下一步", and the press at 0, 0.2, 0.5, 1.0 or 1.5 s after it, on a new record and on a
// re-run whose steps hold other readings, against a simulated calibrator on a pty that answers
// 1.5 s late or stops answering. Each step then holds the reading of its own output, or no value
// with the press said; never another value, and never "no answer" before the calibrator was
// asked (the binary family, never asked: before the press waited the guard time for a report).
// What the pressure windows show as live (the reading, "记录值") is never a value the step's
// rule does not count either.
// TestHeldPresses: a press held while the window waits on the calibrator (a poll's wait, or the
// output of the step "下一步" shows), then "下一步", "上一步", the hand-back or closing 0, 30 or
// 300 ms after the press returned, on a line answering at once, late or not at all, with a signal
// that follows the step: no step holds a reading without a press of its own, no press goes
// unsaid; and on a line silent since the step was shown a press says so within 4.5 s.
// TestPressWalks: one seeded random walk per window, checked after every hand-back.
#include "dblink.h"
#include "device_clock.h"
#include "device_ops.h"
#include "distributor_editor.h"
#include "flow_lookups.h"
#include "editor_steps.h"
#include "numtext.h"
#include "pressure_windows.h"
#include "process_window.h"
#include "sim_streams.h"
#include "step_panels.h"
#include "stepping_dialog.h"
#include "temperature_transmitter_editor.h"
#include "test_pages.h"
#include "test_registry.h"
#include "test_time.h"
#include "totalizer_editor.h"
#include "totalizer_grids.h"
#include "transmitter_editor.h"
#include "vf_rig.h"

#include "../control/control_rig.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QRandomGenerator>
#include <QSet>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

using namespace vftest;

// Named: the test sources are built together, and their own helpers must not meet these.
namespace steppress {

constexpr int kLateMs = 1500;       // every answer this late once step 1 is recorded
constexpr int kSampleMs = 20;       // what a window shows is looked at this often
const QString kOther = QStringLiteral("15.555"); // what a re-run's steps held before

enum class Answer { Late, None, Junk };

// The calibrator a row runs against, as the test switches it.
struct Line {
    // From now on it answers late or not at all; what it measures changes after this.
    std::function<void(Answer)> switchTo;
    // It stops answering for a while (true) and answers again.
    std::function<void(bool)> silence;
    // Calls the function at each request it receives; empty for a calibrator that reports by
    // itself and is never asked.
    std::function<QMetaObject::Connection(std::function<void()>)> onAsked;
    // The binary family: from now on it acknowledges the PC's packets this much late (-1: never).
    std::function<void(int)> holdAcks;
    // The binary family: the packets of the PC it took so far.
    std::function<QList<qksim::BinaryDevice::Packet>()> packets;
};

Line askedLine(qksim::SimCalibrator &sim)
{
    return Line{[&sim](Answer answer) {
                    if (answer == Answer::Late)
                        sim.replyDelayMs = kLateMs;
                    else if (answer == Answer::Junk)
                        sim.answersJunk = true;
                    else
                        sim.silent = true;
                },
                [&sim](bool silent) { sim.silent = silent; },
                [&sim](std::function<void()> heard) {
                    return QObject::connect(&sim, &qksim::SimCalibrator::requestReceived, &sim,
                                            [heard](const QString &) { heard(); });
                }};
}

// What a calibrator was asked after "下一步", and how many messages had been said by then.
struct Asked {
    qint64 atMs = 0;
    int saidBefore = 0;
};

// The scripted operator inside a run window.
struct RunScript {
    std::function<bool()> stepOneReady;     // step 1's reading can be taken
    std::function<QAbstractButton *()> press;
    std::function<QAbstractButton *()> next;
    std::function<void()> beforeNext;      // what the calibrator measures at step 2
    std::function<void()> submit;
    // The window's polls say once per window that a reading went unanswered: a calibrator that
    // skips its answers for a while at step 1 has them say it there, so that what is said
    // after "下一步" is the presses' own.
    bool pollsSayOnce = false;
    // What the window shows as the step's live reading and recorded value, in that order (none:
    // not looked at).
    std::function<QStringList()> live;
    // Other live readings of the step (the pressure): each, once shown, stays until a newer one.
    std::function<QStringList()> alsoLive;
};

struct Result {
    QString failure;
    bool asks = true;   // the calibrator is asked for its readings
    QList<Asked> asked; // requests that reached the calibrator after "下一步"
    int saidAtNext = 0;   // messages said before "下一步"
    int saidAtSubmit = 0; // ... before the hand-back
    qint64 pressedAtMs = 0;
    QList<qint64> saidAtMs; // when each message after "下一步" was said (within kSampleMs)
    QStringList live;       // every text the live reading and recorded value showed after it
    QString liveLost;       // a live reading that went blank after it had shown one
};

// Runs the script once the window is open: step 1 recorded, the calibrator switched to late or
// silent, "下一步" with the press pressMs after it, time to settle, then the hand-back.
template <typename Window>
void driveWhenOpen(const Line &line, RecordingSeam &seam, Answer answer, int pressMs,
                   const std::function<RunScript(Window *)> &scriptOf, Result *result)
{
    QTimer::singleShot(0, [&line, &seam, answer, pressMs, scriptOf, result] {
        Window *window = nullptr;
        if (!waitFor([&] { return (window = qobject_cast<Window *>(QApplication::activeModalWidget())); }, 10000)) {
            result->failure = QStringLiteral("no run window");
            return;
        }
        QPointer<Window> alive(window);
        const RunScript script = scriptOf(window);
        if (script.pollsSayOnce) {
            line.silence(true);
            if (!waitFor([&] { return !seam.infos.isEmpty(); }, 5000))
                result->failure = QStringLiteral("the polls never said a reading went unanswered");
            line.silence(false);
        }
        if (!waitFor(script.stepOneReady, 10000)) {
            result->failure = QStringLiteral("step 1 never ready");
            window->reject();
            return;
        }
        QTest::mouseClick(script.press(), Qt::LeftButton);
        qktest::wait(300);
        line.switchTo(answer);
        if (script.beforeNext)
            script.beforeNext();
        result->saidAtNext = seam.infos.size();
        result->asks = bool(line.onAsked);
        bool listening = true;
        QMetaObject::Connection heard;
        if (line.onAsked)
            heard = line.onAsked([&seam, result, &listening] {
                if (listening)
                    result->asked << Asked{devclock::now(), int(seam.infos.size())};
            });
        bool pressed = false;
        DeviceTimer::singleShot(pressMs, window, [&] {
            pressed = true;
            result->pressedAtMs = devclock::now();
            QTest::mouseClick(script.press(), Qt::LeftButton);
        });
        QTest::mouseClick(script.next(), Qt::LeftButton);
        // What the window shows from now on, and when each message comes.
        DeviceTimer looking;
        looking.setInterval(kSampleMs);
        qsizetype noted = result->saidAtNext;
        QList<bool> seenAlso;
        QObject::connect(&looking, &DeviceTimer::timeout, &looking, [&] {
            for (; noted < seam.infos.size(); ++noted)
                result->saidAtMs << devclock::now();
            if (!alive || !script.live || !listening)
                return;
            const QStringList shown = script.live();
            if (!result->live.isEmpty() && shown.value(0).isEmpty())
                result->liveLost = QStringLiteral("the step's reading");
            const QStringList also = script.alsoLive ? script.alsoLive() : QStringList();
            for (qsizetype i = 0; i < also.size(); ++i) {
                if (seenAlso.size() <= i)
                    seenAlso.resize(i + 1);
                if (!also.at(i).isEmpty())
                    seenAlso[i] = true;
                else if (seenAlso.at(i))
                    result->liveLost = QStringLiteral("a live reading beside it");
            }
            for (const QString &text : shown)
                if (!text.isEmpty() && !result->live.contains(text))
                    result->live << text;
        });
        looking.start();
        // The press waits at most the guard time for the output's confirmation, again after
        // sending it once more, and the guard time for the reading.
        if (!waitFor([&] { return pressed; }, 5000))
            result->failure = QStringLiteral("the press never came");
        qktest::wait(3 * kLateReplyGuardMs + 2000);
        listening = false;
        looking.stop();
        QObject::disconnect(heard);
        result->saidAtSubmit = seam.infos.size();
        if (alive)
            script.submit();
        if (alive && alive->isVisible())
            alive->reject();
    });
}

// The reading cells of a run's steps in an editor's grid.
struct Cells {
    int firstRow, lastRow, firstColumn, lastColumn;
};

QStringList texts(const QTableWidget *grid, const Cells &at)
{
    QStringList out;
    for (int r = at.firstRow; r <= at.lastRow; ++r)
        for (int c = at.firstColumn; c <= at.lastColumn; ++c)
            out << cellText(grid, r, c);
    return out;
}

// Fields typed as the operator does, in order.
template <typename Rig>
void typeFields(Rig &rig, const QList<std::pair<const char *, QString>> &fields)
{
    for (const auto &[column, text] : fields)
        rig.set(column, text);
}

bool sameNumber(const QString &text, double value)
{
    double v = 0;
    return ParseDecimal(text.trimmed(), &v) && SameDecimal(v, value);
}

// The check every row makes: of the run's reading cells, exactly one holds step 1's reading,
// one step 2's when the calibrator answers late (within the guard time: the press waits for it)
// and none when it stopped answering, every other is blank; a press that recorded nothing was
// said, one that did record said nothing; "no answer" only after a request reached the
// calibrator, or, from one that reports by itself, after the press waited the guard time for a
// report; the live reading shows none but step 2's own, and keeps it once shown.
void checkRun(const QStringList &after, double stepOne, double stepTwo, const RecordingSeam &seam, const Result &result,
              Answer answer)
{
    QVERIFY2(result.failure.isEmpty(), qPrintable(result.failure));
    int ones = 0, twos = 0;
    for (const QString &cell : after) {
        if (cell.trimmed().isEmpty() || cell == QStringLiteral("—"))
            continue;
        if (sameNumber(cell, stepOne))
            ++ones;
        else if (sameNumber(cell, stepTwo))
            ++twos;
        else
            QFAIL(qPrintable(QStringLiteral("a cell holds %1, no reading of this run: %2").arg(cell, after.join('|'))));
    }
    QCOMPARE(ones, 1);
    QCOMPARE(twos, answer == Answer::Late ? 1 : 0);
    const QStringList said = seam.infos.mid(result.saidAtNext, result.saidAtSubmit - result.saidAtNext);
    if (twos == 0)
        QVERIFY2(!said.isEmpty(), "a press that recorded nothing said nothing");
    else
        QVERIFY2(said.isEmpty(), qPrintable(said.join('|')));
    for (int i = 0; i < said.size(); ++i) {
        if (said.at(i) != NoReadingMessage())
            continue;
        if (!result.asks) {
            QVERIFY(i < result.saidAtMs.size());
            QVERIFY2(result.saidAtMs.at(i) - result.pressedAtMs >= kLateReplyGuardMs - kSampleMs,
                     qPrintable(QStringLiteral("\"no answer\" said %1 ms after the press")
                                    .arg(result.saidAtMs.at(i) - result.pressedAtMs)));
            continue;
        }
        const int index = result.saidAtNext + i;
        bool askedBefore = false;
        for (const Asked &a : result.asked)
            askedBefore = askedBefore || a.saidBefore <= index;
        QVERIFY2(askedBefore, "\"no answer\" said before the calibrator was asked");
    }
    QVERIFY2(result.liveLost.isEmpty(), qPrintable(result.liveLost + QStringLiteral(" went blank before another counted")));
    for (const QString &shown : result.live)
        QVERIFY2(sameNumber(shown, stepTwo),
                 qPrintable(QStringLiteral("step 2 showed %1, no reading of its own: %2").arg(shown, result.live.join('|'))));
}

// What every row does once its editor shows its points: a re-run's steps given other readings,
// the run window opened with the editor's button and driven, and the step cells checked. At the
// hand-back a re-run is asked about the earlier readings of the steps it took none for, and
// answers "清除": what comes back is this run's alone.
template <typename Window>
void runFromEditor(const Line &line, RecordingSeam &seam, QAbstractButton *runButton, QTableWidget *grid,
                   const Cells &at, bool rerun, Answer answer, int pressMs,
                   const std::function<RunScript(Window *)> &scriptOf, double stepOne, double stepTwo)
{
    if (rerun) {
        for (int r = at.firstRow; r <= at.lastRow; ++r)
            for (int c = at.firstColumn; c <= at.lastColumn; ++c)
                typeCell(grid, r, c, kOther);
        seam.choices << 1;
    }
    const qsizetype asked = seam.questions.size();
    Result result;
    driveWhenOpen<Window>(line, seam, answer, pressMs, scriptOf, &result);
    QTest::mouseClick(runButton, Qt::LeftButton);
    checkRun(texts(grid, at), stepOne, stepTwo, seam, result, answer);
    const QStringList questions = seam.questions.mid(asked);
    QCOMPARE(questions.size(), rerun ? 1 : 0);
    if (rerun)
        QVERIFY2(questions.first().contains(QStringLiteral("本次没有记录读数")), qPrintable(questions.first()));
}


// --- held presses: the table and the walks -------------------------------------------------------
// The same windows, driven by actions that come at any moment, also while the window waits on
// the calibrator (a press there is held): presses, "下一步", "上一步", the hand-back and closing.
// What is checked after each hand-back comes from the simulator, not from the window: every step
// holds the simulator's reading for its own output, or nothing; a step holds one only when a
// press was made on it; every press made on a step that holds nothing was said.

// A run window as the walks see it.
struct Probe {
    std::function<bool()> ready;           // step 1 can be read
    std::function<int()> step;             // the step shown, from 0
    std::function<int()> count;
    std::function<double(int)> expected;   // the simulator's reading for the step's own output
    std::function<QStringList()> values;   // each step's value as the window holds it
    std::function<QAbstractButton *()> press, next, previous;
    std::function<void()> submit;          // "提交数据", or "完成" (walked to the last step)
    std::function<bool()> atLastStep;      // "完成" can be pressed
    DeviceTimer *poll = nullptr;           // it polls: presses are held in the polls' waits
    bool pollsSayOnce = false;             // see RunScript
    bool keepsEarlier = false;             // a step keeps what an earlier run recorded
    // "提交数据" also takes the shown step's reading, as a press that does not wait.
    bool handBackTakesShown = false;
};

struct WalkEnv {
    Line line;
    RecordingSeam *seam = nullptr;
    QAbstractButton *runButton = nullptr;
    // The probe of the window just opened; none when it is not this one.
    std::function<std::optional<Probe>(QWidget *)> probeOf;
    // The step the window shows now, for a simulator whose signal follows the step.
    std::shared_ptr<std::function<int()>> stepNow;
};
using Walk = std::function<void(WalkEnv &)>;

// What a press made on a step, and when in the messages it came.
struct Press {
    int step = 0;
    int showing = 0;   // the step changes the test made before it
    int saidBefore = 0;
};

bool isPressWord(const QString &text)
{
    return text == NoReadingMessage() || text == NoValidReadingMessage() || text == PressEndedMessage()
        || text == StepNotOutputMessage();
}

bool blankValue(const QString &text)
{
    return text.trimmed().isEmpty() || text == QStringLiteral("—");
}

// One opening of the run window, from the editor's button to its closing.
struct Opening {
    QList<Press> presses;
    int showing = 0;
    int saidAtOpen = 0;
    bool closed = false;   // closed by the window's own end, not by the test's clean-up
    bool accepted = false;
    QStringList values;    // as it closed
    QList<double> expected; // the simulator's reading for each step's own output
    int handBackStep = -1;  // the step whose reading the hand-back took as a press does
    QString failure;
};

// The oracle after one opening: a failure, or empty.
QString judge(const Opening &run, const QStringList &said, const QSet<int> &pressedBefore = {})
{
    if (!run.failure.isEmpty())
        return run.failure;
    QSet<int> pressed = pressedBefore;
    for (const Press &p : run.presses)
        pressed << p.step;
    if (run.handBackStep >= 0)
        pressed << run.handBackStep;
    for (int i = 0; i < run.values.size(); ++i) {
        const QString &v = run.values.at(i);
        if (blankValue(v))
            continue;
        double got = 0;
        const double due = run.expected.value(i, qQNaN());
        if (!ParseDecimal(v.trimmed(), &got) || !(std::fabs(got - due) <= 1e-3))
            return QStringLiteral("step %1 holds %2, its own output gives %3").arg(i + 1).arg(v).arg(due);
        if (run.accepted && !pressed.contains(i))
            return QStringLiteral("step %1 holds %2 without a press of its own").arg(i + 1).arg(v);
    }
    // Presses on a step one after another are one press (a press while one is held or waits is
    // the same press; a move that came while the window sent a step's output is made after it,
    // so the step may still be the same); each needs its step's value or a word of its own said
    // after it.
    QList<int> words;
    for (int i = run.saidAtOpen; i < said.size(); ++i)
        if (isPressWord(said.at(i)))
            words << i;
    int word = 0;
    for (int k = 0; k < run.presses.size(); ++k) {
        const Press &p = run.presses.at(k);
        if (k > 0 && run.presses.at(k - 1).step == p.step)
            continue;
        if (!blankValue(run.values.value(p.step)))
            continue;
        while (word < words.size() && words.at(word) < p.saidBefore)
            ++word;
        if (word >= words.size())
            return QStringLiteral("a press on step %1 recorded nothing and went unsaid (said: %2)")
                .arg(p.step + 1)
                .arg(said.mid(run.saidAtOpen).join('|'));
        ++word;
    }
    return QString();
}

// Opens the run window with the editor's button and runs `inside` in it; what it held as it
// closed is read then.
Opening openAndRun(WalkEnv &env, const std::function<void(QDialog *, const Probe &, Opening &)> &inside)
{
    Opening run;
    run.saidAtOpen = int(env.seam->infos.size());
    QTimer::singleShot(0, [&env, &run, inside] {
        std::optional<Probe> probe;
        QDialog *window = nullptr;
        if (!waitFor([&] {
                window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                return window && (probe = env.probeOf(window)).has_value();
            }, 10000)) {
            run.failure = QStringLiteral("no run window");
            return;
        }
        QPointer<QDialog> alive(window);
        bool cleaningUp = false;
        QObject::connect(window, &QDialog::finished, window, [&run, &cleaningUp, p = *probe](int result) {
            run.closed = !cleaningUp;
            run.accepted = result == QDialog::Accepted;
            run.values = p.values();
            for (int i = 0; i < p.count(); ++i)
                run.expected << p.expected(i);
        });
        if (probe->pollsSayOnce) {
            env.line.silence(true);
            if (!waitFor([&] { return !env.seam->infos.isEmpty(); }, 5000))
                run.failure = QStringLiteral("the polls never said a reading went unanswered");
            env.line.silence(false);
        }
        if (!waitFor(probe->ready, 10000)) {
            run.failure = QStringLiteral("step 1 never ready");
        } else {
            run.saidAtOpen = int(env.seam->infos.size());
            inside(window, *probe, run);
        }
        cleaningUp = true;
        if (alive && alive->isVisible())
            alive->reject();
    });
    QTest::mouseClick(env.runButton, Qt::LeftButton);
    return run;
}

// The hand-back as the operator gives it, noted for the oracle.
void handBack(const Probe &probe, Opening &run)
{
    if (probe.handBackTakesShown)
        run.handBackStep = probe.step();
    probe.submit();
}

// A press as the operator makes it, noted for the oracle.
void pressNoted(const Probe &probe, RecordingSeam &seam, Opening &run)
{
    run.presses << Press{probe.step(), run.showing, int(seam.infos.size())};
    QTest::mouseClick(probe.press(), Qt::LeftButton);
}

enum class Action { Next, Previous, HandBack, Close };
// None: silent from before "下一步" on; Falling: silent from "下一步" on, what was on its way
// still coming; Junk: answering only bytes that are no reply.
enum class LineMode { AtOnce, Late, None, Junk, Falling };

// "完成" comes only at the last step: a row whose action is the hand-back walks the run to the
// step before it first, where its press is made.
void walkToHandBack(Action action, const Probe &probe, Opening &run, const QPointer<QDialog> &alive)
{
    if (action != Action::HandBack || !probe.atLastStep)
        return;
    while (probe.step() + 2 < probe.count() && alive) {
        const int before = probe.step();
        ++run.showing;
        QTest::mouseClick(probe.next(), Qt::LeftButton);
        if (alive && probe.step() == before)
            break; // its output never taken: the run stays there (said)
    }
}

// An action as the operator takes it, noted for the oracle.
void takeAction(Action action, const Probe &probe, Opening &run, const QPointer<QDialog> &alive)
{
    if (!alive)
        return;
    switch (action) {
    case Action::Next:
        ++run.showing;
        QTest::mouseClick(probe.next(), Qt::LeftButton);
        break;
    case Action::Previous:
        ++run.showing;
        QTest::mouseClick(probe.previous(), Qt::LeftButton);
        break;
    case Action::HandBack:
        handBack(probe, run);
        break;
    case Action::Close:
        alive->reject();
        break;
    }
}

// One row of the table: step 1 ready; the line switched; a press held in a wait of the window
// (a poll's, or the output of the step "下一步" shows); `action` delayMs after the press returned;
// time for any wait to end; the hand-back, when the window is still open.
Walk heldPress(Action action, LineMode mode, int delayMs)
{
    return [action, mode, delayMs](WalkEnv &env) {
        QStringList beforeHandBack;
        const Opening run = openAndRun(env, [&](QDialog *window, const Probe &probe, Opening &run) {
            QPointer<QDialog> alive(window);
            QObject scope; // what is still due when the row ends never comes
            if (mode != LineMode::AtOnce)
                env.line.switchTo(mode == LineMode::Late ? Answer::Late : Answer::None);
            walkToHandBack(action, probe, run, alive);
            bool pressed = false;
            bool acted = false;
            const auto act = [&] {
                acted = true;
                takeAction(action, probe, run, alive);
            };
            // The action is due delayMs after the press returned, whatever the window is doing
            // then (still waiting, most often).
            const auto pressNow = [&] {
                if (!alive)
                    return;
                pressNoted(probe, *env.seam, run);
                pressed = true;
                DeviceTimer::singleShot(delayMs, &scope, act);
            };
            ++run.showing;
            if (probe.poll) {
                QTest::mouseClick(probe.next(), Qt::LeftButton);
                // Into the next poll's wait for its answers: due with the poll, after it.
                DeviceTimer::singleShot(probe.poll->remainingTime(), &scope, pressNow);
            } else {
                // Into the wait for the output of the step "下一步" shows.
                DeviceTimer::singleShot(1, &scope, pressNow);
                QTest::mouseClick(probe.next(), Qt::LeftButton);
            }
            if (!waitFor([&] { return pressed && acted; }, 5000))
                run.failure = QStringLiteral("the press or the action never came");
            // Every wait over (the guard time and then some), then the hand-back.
            if (alive && alive->isVisible())
                qktest::wait(kLateReplyGuardMs + 1500);
            if (alive && alive->isVisible()) {
                beforeHandBack = probe.values();
                handBack(probe, run);
            }
        });
        // What the steps held before the hand-back took the shown step's reading.
        if (!beforeHandBack.isEmpty()) {
            Opening before = run;
            before.values = beforeHandBack;
            before.handBackStep = -1;
            const QString failure = judge(before, env.seam->infos);
            QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("before the hand-back: ") + failure));
        }
        const QString failure = judge(run, env.seam->infos);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(run.closed, "the run window did not close");
        QVERIFY2(run.accepted || action == Action::Close || mode == LineMode::None, "the run was not handed back");
    };
}

// A line that answers nothing from before "下一步" on (or from "下一步" on, what was on its way
// still coming), or only bytes that are no reply: a press
// on the step it shows, held in a wait of the window or made once the window waits no more, says
// so within 4.5 s of the press; so it does with an action queued right behind the held press
// ("下一步", "上一步", the hand-back or closing, each taken once the window's wait is over or
// ending the press), then with whichever word of a press comes first.
Walk silentPress(bool held, LineMode mode = LineMode::None, std::optional<Action> queued = std::nullopt)
{
    return [held, mode, queued](WalkEnv &env) {
        qint64 pressedAt = -1;
        qint64 saidAt = -1;
        QString said;
        const Opening run = openAndRun(env, [&](QDialog *window, const Probe &probe, Opening &run) {
            QPointer<QDialog> alive(window);
            QObject scope;
            env.line.switchTo(mode == LineMode::Junk ? Answer::Junk : Answer::None);
            // What was on its way before arrives: the line is silent (or babbles) from here on;
            // or it still comes after "下一步".
            if (mode != LineMode::Falling)
                qktest::wait(500);
            if (queued)
                walkToHandBack(*queued, probe, run, alive);
            int saidBefore = 0;
            const auto pressNow = [&] {
                if (!alive)
                    return;
                saidBefore = int(env.seam->infos.size());
                pressedAt = devclock::now();
                pressNoted(probe, *env.seam, run);
                if (queued)
                    takeAction(*queued, probe, run, alive);
            };
            // When a word comes, on the test clock.
            DeviceTimer looking;
            looking.setInterval(10);
            QObject::connect(&looking, &DeviceTimer::timeout, &looking, [&] {
                if (pressedAt >= 0 && saidAt < 0)
                    for (int i = saidBefore; i < env.seam->infos.size(); ++i)
                        if (isPressWord(env.seam->infos.at(i))) {
                            saidAt = devclock::now();
                            said = env.seam->infos.at(i);
                            break;
                        }
            });
            looking.start();
            ++run.showing;
            if (!held) {
                QTest::mouseClick(probe.next(), Qt::LeftButton);
                DeviceTimer::singleShot(2500, &scope, pressNow);
            } else if (probe.poll) {
                QTest::mouseClick(probe.next(), Qt::LeftButton);
                DeviceTimer::singleShot(probe.poll->remainingTime() + 20, &scope, pressNow);
            } else {
                DeviceTimer::singleShot(1, &scope, pressNow);
                QTest::mouseClick(probe.next(), Qt::LeftButton);
            }
            waitFor([&] { return saidAt >= 0 || !alive; }, 12000);
        });
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
        QVERIFY2(pressedAt >= 0, "the press never came");
        QVERIFY2(saidAt >= 0, qPrintable(QStringLiteral("a press on a line that answers nothing said nothing (said: %1)")
                                             .arg(env.seam->infos.join('|'))));
        if (!queued)
            QCOMPARE(said, NoReadingMessage());
        QVERIFY2(saidAt - pressedAt <= 4500,
                 qPrintable(QStringLiteral("\"%1\" said %2 ms after the press").arg(said).arg(saidAt - pressedAt)));
    };
}

// A seeded random walk over one window: presses, "下一步", "上一步", waits of 0-2 s and the
// hand-back, `actions` of them in all, each action coming at its moment whatever the window is
// doing; the oracle after every hand-back. The window is opened again after each.
Walk randomWalk(quint32 seed, int actions)
{
    return [seed, actions](WalkEnv &env) {
        QRandomGenerator rng(seed);
        int done = 0;
        QSet<int> pressedBefore;
        for (int opening = 1; done < actions; ++opening) {
            bool keepsEarlier = false;
            // A re-run hands back after the question about the earlier readings of the steps it
            // took none for, answered at random: 保留 (0) or 清除 (1).
            int answer = -1;
            const auto handBackAnswering = [&](const Probe &probe, Opening &run) {
                answer = int(rng.bounded(2));
                env.seam->choices.clear();
                env.seam->choices << answer;
                handBack(probe, run);
            };
            const Opening run = openAndRun(env, [&](QDialog *window, const Probe &probe, Opening &run) {
                keepsEarlier = probe.keepsEarlier;
                QPointer<QDialog> alive(window);
                QObject scope; // what is still due when the opening ends never comes
                bool over = false;
                std::function<void()> act;
                act = [&] {
                    if (!alive || !alive->isVisible() || done >= actions) {
                        over = true;
                        return;
                    }
                    ++done;
                    const int roll = int(rng.bounded(100));
                    // The next action is due whatever this one does meanwhile: it may come while
                    // the window waits on what this one sent.
                    if (roll < 95)
                        DeviceTimer::singleShot(int(rng.bounded(2001)), &scope, [&act] { act(); });
                    if (roll < 40) {
                        pressNoted(probe, *env.seam, run);
                    } else if (roll < 68) {
                        ++run.showing;
                        QTest::mouseClick(probe.next(), Qt::LeftButton);
                    } else if (roll < 85) {
                        ++run.showing;
                        QTest::mouseClick(probe.previous(), Qt::LeftButton);
                    } else if (roll >= 95) {
                        // "完成" not offered yet: the run is walked to it once nothing waits.
                        if (!probe.atLastStep || probe.atLastStep())
                            handBackAnswering(probe, run);
                        over = true;
                    } // else only the wait
                };
                DeviceTimer::singleShot(int(rng.bounded(2001)), &scope, [&act] { act(); });
                waitFor([&] { return over || !alive || !alive->isVisible(); }, 10000000);
                if (alive && alive->isVisible()) {
                    qktest::wait(kLateReplyGuardMs + 1500);
                    if (alive && alive->isVisible())
                        handBackAnswering(probe, run);
                }
            });
            const bool asked = answer >= 0 && env.seam->choices.isEmpty();
            env.seam->choices.clear();
            // Earlier readings stand only where the operator kept them (or, unasked, where the
            // window keeps them by itself).
            const bool kept = asked ? answer == 0 : keepsEarlier;
            const QString failure = judge(run, env.seam->infos, kept ? pressedBefore : QSet<int>());
            QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("seed %1, opening %2, after %3 actions: %4")
                                                       .arg(seed).arg(opening).arg(done).arg(failure)));
            QVERIFY2(run.closed && run.accepted,
                     qPrintable(QStringLiteral("seed %1, opening %2: the run was not handed back (said: %3)")
                                    .arg(seed)
                                    .arg(opening)
                                    .arg(env.seam->infos.mid(run.saidAtOpen).join('|'))));
            if (!kept)
                pressedBefore.clear();
            for (const Press &p : run.presses)
                pressedBefore << p.step;
            if (run.handBackStep >= 0)
                pressedBefore << run.handBackStep;
        }
    };
}

enum class CloseWay { CloseBox, Escape, HandBack };
constexpr int kBinaryOutputCode = 1;    // a binary-family output (or type) packet
constexpr int kBinaryRemoteOffCode = 25; // the run window's last word: remote operation off

// The window closed (close box, Esc, or "完成"/"提交数据" at the last step) while the output of
// the step "下一步" showed waits for its acknowledgement, the calibrator acknowledging late or
// never: once every attempt and every late answer is over, the last output the calibrator took
// is the window's zero, and the last packet of all its remote operation off.
Walk closedWhileOutputWaits(CloseWay way, int ackDelayMs)
{
    return [way, ackDelayMs](WalkEnv &env) {
        QList<qksim::BinaryDevice::Packet> after;
        // A packet of the source side (module 1, value bytes 2..5): the step's type or value,
        // or the stop's zero.
        const auto isOutput = [](const qksim::BinaryDevice::Packet &p) {
            return p.code == kBinaryOutputCode && p.args.size() >= 7 && p.args.at(0) == 1;
        };
        const Opening run = openAndRun(env, [&](QDialog *window, const Probe &probe, Opening &run) {
            QPointer<QDialog> alive(window);
            if (way == CloseWay::HandBack && probe.atLastStep)
                while (probe.step() + 2 < probe.count() && alive) {
                    const int before = probe.step();
                    ++run.showing;
                    QTest::mouseClick(probe.next(), Qt::LeftButton);
                    if (alive && probe.step() == before)
                        break;
                }
            qktest::wait(500);
            const qsizetype before = env.line.packets().size();
            env.line.holdAcks(ackDelayMs);
            bool closing = false;
            // The close comes as soon as the step's output packet reached the calibrator.
            DeviceTimer looking;
            looking.setInterval(1);
            QObject::connect(&looking, &DeviceTimer::timeout, &looking, [&] {
                const QList<qksim::BinaryDevice::Packet> packets = env.line.packets();
                if (closing || !alive || packets.size() <= before || !isOutput(packets.last()))
                    return;
                closing = true;
                looking.stop();
                switch (way) {
                case CloseWay::CloseBox:
                    alive->windowHandle()->close();
                    break;
                case CloseWay::Escape: {
                    QWidget *focus = QApplication::focusWidget();
                    QTest::keyClick(focus && alive->isAncestorOf(focus) ? focus : alive.data(), Qt::Key_Escape);
                    break;
                }
                case CloseWay::HandBack:
                    probe.submit();
                    break;
                }
            });
            looking.start();
            ++run.showing;
            QTest::mouseClick(probe.next(), Qt::LeftButton);
            if (!waitFor([&] { return closing; }, 5000))
                run.failure = QStringLiteral("no step output went out");
            else if (!waitFor([&] { return !alive || !alive->isVisible(); }, 5000))
                run.failure = QStringLiteral("the window did not close");
            // Every attempt of every command, and every late acknowledgement, over.
            qktest::wait(3000);
            after = env.line.packets().mid(before);
        });
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
        QVERIFY2(run.closed, "the run window did not close");
        QStringList seen;
        for (const qksim::BinaryDevice::Packet &p : std::as_const(after))
            seen << QString::fromLatin1(p.raw.toHex(' '));
        const QString trace = seen.join(QLatin1String(" | "));
        QVERIFY2(!after.isEmpty() && after.last().code == kBinaryRemoteOffCode, qPrintable(trace));
        qsizetype lastOutput = -1;
        for (qsizetype i = 0; i < after.size(); ++i)
            if (isOutput(after.at(i)))
                lastOutput = i;
        QVERIFY2(lastOutput >= 0 && after.at(lastOutput).args.mid(2, 4) == QByteArray(4, '\0'), qPrintable(trace));
    };
}

// --- the windows, each from its editor's button ------------------------------------------------

using YlbsqRig = ModuleEditorRig<Tfmylbsqbj>;
using WdbsqRig = ModuleEditorRig<Tfmwdbsqbj>;
using PdqRig = ModuleEditorRig<Tfmpdqbj>;

// The pressure transmitter, 0–1 MPa, 4–20 mA, five points, two cycles.
enum class Family { OldModule, Text, Binary };

// The binary family reports its measurement by itself about once a second. Switched to late,
// each report reaches the PC 1.5 s after it was measured; switched to silent, it measures
// nothing more. Either way, one report measured before the switch is still on its way when
// "下一步" comes: it holds the reading of the step before, arriving after the step was shown.
constexpr int kStaleArrivesMs = 300; // that report comes this long after "下一步"

Line binaryLine(qksim::BinaryDevice &sim, qksim::BinaryReadingStream &stream)
{
    return Line{[&sim, &stream](Answer answer) {
                    const int way = answer == Answer::Late ? kLateMs : kStaleArrivesMs;
                    sim.sendGapMs = way;
                    // A report of step 1's measurement queued from now on, kStaleArrivesMs from
                    // arriving when "下一步" comes.
                    waitFor([&] { return !sim.busy(); }, 5000);
                    waitFor([&] { return sim.busy(); }, 5000);
                    qktest::wait(way - kStaleArrivesMs);
                    if (answer == Answer::None) {
                        stream.measuring = false;
                        sim.silent = true;
                    } else if (answer == Answer::Junk) {
                        sim.junkOnly = true;
                    }
                },
                {},
                {},
                [&sim](int ackDelayMs) {
                    sim.ackPackets = ackDelayMs >= 0;
                    sim.ackDelayMs = std::max(ackDelayMs, 0);
                },
                [&sim] { return sim.received; }};
}

// The reading of the pressure transmitter at each step of a walk: the operator applies the
// step's pressure as it is shown.
double transmitterAt(int step)
{
    return 4 + 0.5 * step;
}

QString walkValue(double v)
{
    return QString::number(v, 'f', 4);
}

void pressureTransmitter(Family family, bool rerun, Answer answer, int pressMs, const Walk *walk = nullptr)
{
    auto stepNow = std::make_shared<std::function<int()>>([] { return 0; });
    const bool oldModule = family == Family::OldModule;
    std::unique_ptr<SerialRig> text;
    std::unique_ptr<BinaryRig> binary;
    std::unique_ptr<qksim::BinaryReadingStream> stream;
    Line line;
    RecordingSeam *seam = nullptr;
    std::function<void(const QString &)> measures; // what the transmitter gives from now on
    if (family == Family::Binary) {
        binary = std::make_unique<BinaryRig>();
        QVERIFY(binary->ok);
        stream = std::make_unique<qksim::BinaryReadingStream>(&binary->sim);
        stream->value = QStringLiteral("12.0000");
        binary->link.OwnMeasureTypes() = {tdw{1, -30, 30, "0.0000", "DC V", "V"}, tdw{4, 0, 22, "0.000", "mA", "mA"}};
        line = binaryLine(binary->sim, *stream);
        seam = &binary->env.seam;
        measures = [s = stream.get()](const QString &value) { s->value = value; };
    } else {
        text = std::make_unique<SerialRig>(oldModule ? qksim::SimCalibrator::Protocol::OldAscii
                                                     : qksim::SimCalibrator::Protocol::Text,
                                           oldModule ? "QK3886A001" : "416A2024001", oldModule ? "QK3886" : "416", 0);
        QVERIFY(text->ok);
        text->state.pressureReadings = {"0"};
        text->state.measureReadings = {"12.0000"};
        if (!oldModule)
            text->link.OwnMeasureTypes() = {tdw{1, -30, 30, "0.0000", "DC V", "V"}, tdw{4, 0, 22, "0.000", "mA", "mA"}};
        line = askedLine(text->sim);
        seam = &text->env.seam;
        measures = [s = &text->state](const QString &value) { s->measureReadings = {value}; };
    }
    YlbsqRig e(YlbsqConfig(), 0, 0);
    typeFields(e, {{"sbmc", "压力变送器"}, {"lcdw", "MPa"}, {"lc0", "0"}, {"lc1", "1"}, {"scz4", "4"}, {"scz5", "20"},
                   {"scz6", "mA"}, {"sfsj", "0.5级"}, {"xszbdl", "2"}});
    acceptPointDialogWhenOpen();
    QTest::mouseClick(e.part->button(TestPages::Points), Qt::LeftButton);
    const auto script = [measures, family](PressureSignalWindow *w) {
        // The QK4 window's signal list comes from the link once it is up; the operator picks "mA".
        const auto chosen = [w] {
            if (w->signalCombo()->currentText().isEmpty())
                w->signalCombo()->setCurrentIndex(w->signalCombo()->findText(QStringLiteral("mA")));
            return !w->signalCombo()->currentText().isEmpty();
        };
        RunScript run{[w, chosen] { return chosen() && !w->signalReading()->text().isEmpty(); },
                      [w] { return w->button(QStringLiteral("记录")); },
                      [w] { return w->button(QStringLiteral("下一步")); },
                      // The operator applies the next pressure: the transmitter gives 8 mA.
                      [measures] { measures(QStringLiteral("8.0000")); },
                      [w] { QTest::mouseClick(w->button(QStringLiteral("提交数据")), Qt::LeftButton); },
                      // The binary family is never asked: its polls say nothing.
                      family != Family::Binary};
        run.live = [w] { return QStringList{w->signalReading()->text(), w->recordedValue()->text()}; };
        run.alsoLive = [w] { return QStringList{w->pressureReading()->text()}; };
        return run;
    };
    if (walk) {
        // The transmitter's signal follows the step shown.
        const auto follows = [stepNow](double) { return walkValue(transmitterAt((*stepNow)())); };
        if (stream)
            stream->valueOf = follows;
        else
            text->state.measureOf = follows;
        WalkEnv env{line, seam, e.part->button(TestPages::Run), {}, stepNow};
        env.probeOf = [stepNow, family, script](QWidget *widget) -> std::optional<Probe> {
            auto *w = qobject_cast<PressureSignalWindow *>(widget);
            if (!w)
                return std::nullopt;
            *stepNow = [p = QPointer<PressureSignalWindow>(w)] { return p ? p->currentStep() - 1 : 0; };
            const RunScript run = script(w);
            Probe probe;
            probe.ready = run.stepOneReady;
            probe.step = [w] { return w->currentStep() - 1; };
            probe.count = [w] { return int(w->r_temp3.size()); };
            probe.expected = transmitterAt;
            probe.values = [w] { return w->r_temp4; };
            probe.press = run.press;
            probe.next = run.next;
            probe.previous = [w] { return w->button(QStringLiteral("上一步")); };
            probe.submit = run.submit;
            probe.poll = w->pollTimer();
            probe.pollsSayOnce = family != Family::Binary;
            probe.handBackTakesShown = true;
            return probe;
        };
        (*walk)(env);
        return;
    }
    runFromEditor<PressureSignalWindow>(line, *seam, e.part->button(TestPages::Run), e.part->readingGrid(), {3, 7, 2, 5},
                                        rerun, answer, pressMs, script, 12, 8);
}

// The temperature transmitter, type K 0–300 ℃ at 0, 75, 150, 225 ℃, 4–20 mA: the transmitter
// gives 4 + 16 t / 300 mA for the t ℃ sourced.
double transmitterOf(double t)
{
    return 4 + 16 * t / 300;
}

void temperatureFrom(const Line &line, RecordingSeam &seam, const std::function<int()> &outputsSent, bool rerun,
                     Answer answer, int pressMs, const Walk *walk);

void temperatureTransmitter(bool rerun, Answer answer, int pressMs, const Walk *walk = nullptr, bool binaryFamily = false)
{
    if (binaryFamily) {
        // The binary family reports the transmitter's current by itself once a second.
        BinaryRig rig;
        QVERIFY(rig.ok);
        rig.link.BuildModelSignalTypes();
        qksim::BinaryReadingStream stream(&rig.sim);
        stream.intervalMs = 1000;
        stream.measureCode = 4;
        stream.valueOf = [](double t) { return QString::number(transmitterOf(t), 'f', 3); };
        int outputs = 0;
        QObject::connect(&rig.sim, &qksim::BinaryDevice::packetReceived, &rig.sim, [&outputs](int code) {
            outputs += code == 1;
        });
        temperatureFrom(binaryLine(rig.sim, stream), rig.env.seam, [&outputs] { return outputs; }, rerun, answer, pressMs,
                        walk);
        return;
    }
    SerialRig rig;
    QVERIFY(rig.ok);
    rig.state.measureCode = "9";
    rig.state.measureOf = [](double t) { return QString::number(transmitterOf(t), 'f', 4); };
    temperatureFrom(askedLine(rig.sim), rig.env.seam, [&rig] { return int(named(rig.sim, "OS").size()); }, rerun, answer,
                    pressMs, walk);
}

void temperatureFrom(const Line &line, RecordingSeam &seam, const std::function<int()> &outputsSent, bool rerun,
                     Answer answer, int pressMs, const Walk *walk)
{
    WdbsqRig e(WdbsqConfig(), 0, 0);
    typeFields(e, {{"lc0", "0"}, {"lc1", "300"}, {"fdh", "热电偶 K"}, {"bcfs", "0° 恒温"}, {"jddj", "0.5"}});
    QTest::keyClick(e.part->outputRangeList(), Qt::Key_Down);
    e.set("scz8", "0.0000");
    acceptPointDialogWhenOpen([](PointDialog *dialog) { dialog->r_sub->removeRow(4); });
    QTest::mouseClick(e.part->button(TestPages::Points), Qt::LeftButton);
    const auto script = [outputsSent](Tfmsc *w) {
        w->RzBitBtn7->show();
        return RunScript{[w, outputsSent] { return w->setUpFinished() && outputsSent() >= 2; },
                         [w] { return w->RzBitBtn7; },
                         [w] { return w->nextButton(); },
                         {},
                         // "完成" comes with the last step: the rest are walked without a reading.
                         // A step whose output the calibrator never took keeps the run there
                         // (said): it is closed then.
                         [w] {
                             for (int i = 0; i < 30 && !w->finishButton()->isEnabled(); ++i) {
                                 const QString before = w->progressLine()->text();
                                 QTest::mouseClick(w->nextButton(), Qt::LeftButton);
                                 if (w->progressLine()->text() == before)
                                     break;
                             }
                             if (w->finishButton()->isEnabled())
                                 QTest::mouseClick(w->finishButton(), Qt::LeftButton);
                             else
                                 w->reject();
                         }};
    };
    if (walk) {
        WalkEnv env{line, &seam, e.part->button(TestPages::Run), {}, {}};
        env.probeOf = [script](QWidget *widget) -> std::optional<Probe> {
            auto *w = qobject_cast<Tfmsc *>(widget);
            if (!w)
                return std::nullopt;
            const RunScript run = script(w);
            Probe probe;
            probe.ready = run.stepOneReady;
            // "当前 n/总计 m"
            probe.step = [w] {
                const QString text = w->progressLine()->text();
                const qsizetype at = text.indexOf(QStringLiteral("当前 "));
                return text.mid(at + 3, text.indexOf(QLatin1Char('/'), at) - at - 3).toInt() - 1;
            };
            probe.count = [w] { return int(w->r_sub.size()); };
            probe.expected = [w](int i) { return transmitterOf(w->r_sub.value(i).jdd.toDouble()); };
            probe.values = [w] {
                QStringList out;
                for (const ProcessStep &step : std::as_const(w->r_sub))
                    out << step.ds;
                return out;
            };
            probe.press = run.press;
            probe.next = run.next;
            probe.previous = [w] { return w->previousButton(); };
            probe.submit = run.submit;
            probe.atLastStep = [w] { return w->finishButton()->isEnabled(); };
            return probe;
        };
        (*walk)(env);
        return;
    }
    runFromEditor<Tfmsc>(line, seam, e.part->button(TestPages::Run), e.part->grid(), {3, 8, 3, 6}, rerun, answer, pressMs,
                         script, 4, 4 + 16 * 75.0 / 300);
}

// The distributor, 4–20 mA in and out: it gives its input + 0.002 mA.
void distributorFrom(const Line &line, RecordingSeam &seam, bool rerun, Answer answer, int pressMs, const Walk *walk);

void distributorRun(bool rerun, Answer answer, int pressMs, const Walk *walk = nullptr, bool binaryFamily = false)
{
    const auto distributorOf = [](double input) { return QString::number(input + 0.002, 'f', 3); };
    if (binaryFamily) {
        // The binary family reports the distributor's output by itself once a second.
        BinaryRig rig;
        QVERIFY(rig.ok);
        qksim::BinaryReadingStream stream(&rig.sim);
        stream.intervalMs = 1000;
        stream.valueOf = distributorOf;
        rig.link.OwnOutputTypes() = {tdw{4, 0, 30, "0.000", "mA无源", "mA"}};
        rig.link.OwnMeasureTypes() = {tdw{4, 0, 30, "0.000", "mA无源", "mA"}, tdw{1, -10, 10, "0.0000", "V", "V"}};
        distributorFrom(binaryLine(rig.sim, stream), rig.env.seam, rerun, answer, pressMs, walk);
        return;
    }
    SerialRig rig;
    QVERIFY(rig.ok);
    rig.state.measureOf = distributorOf;
    distributorFrom(askedLine(rig.sim), rig.env.seam, rerun, answer, pressMs, walk);
}

void distributorFrom(const Line &line, RecordingSeam &seam, bool rerun, Answer answer, int pressMs, const Walk *walk)
{
    PdqRig e(PdqConfig(), 0, 0);
    typeFields(e, {{"sbmc", "配电器"}, {"lcdw", "mA"}, {"sfsj", "0.2级"}});
    acceptPointDialogWhenOpen();
    QTest::mouseClick(e.part->button(TestPages::Points), Qt::LeftButton);
    const auto script = [](Tfmsc2xh *w) {
        return RunScript{[w] { return w->pollTimer()->isActive() && !w->liveValue()->text().isEmpty(); },
                         [w] { return w->button(QStringLiteral("记录")); },
                         [w] { return w->button(QStringLiteral("下一步")); },
                         {},
                         [w] { QTest::mouseClick(w->button(QStringLiteral("提交数据")), Qt::LeftButton); }};
    };
    if (walk) {
        WalkEnv env{line, &seam, e.part->button(TestPages::Run), {}, {}};
        env.probeOf = [script](QWidget *widget) -> std::optional<Probe> {
            auto *w = qobject_cast<Tfmsc2xh *>(widget);
            if (!w)
                return std::nullopt;
            const RunScript run = script(w);
            Probe probe;
            probe.ready = run.stepOneReady;
            probe.step = [w] { return w->StepNo() - 1; };
            probe.count = [w] { return int(w->steps().size()); };
            probe.expected = [w](int i) { return w->steps().value(i).input.toDouble() + 0.002; };
            probe.values = [w] {
                QStringList out;
                for (const distributor::RunStep &step : w->steps())
                    out << step.reading;
                return out;
            };
            probe.press = run.press;
            probe.next = run.next;
            probe.previous = [w] { return w->button(QStringLiteral("上一步")); };
            probe.submit = run.submit;
            probe.handBackTakesShown = true;
            return probe;
        };
        (*walk)(env);
        return;
    }
    runFromEditor<Tfmsc2xh>(line, seam, e.part->button(TestPages::Run), e.part->readingGrid(), {1, 2, 3, 7}, rerun, answer,
                            pressMs, script, 4.002, 8.002);
}

// Water tables by temperature and a straight type K table (0.041 mV/℃), what the output-signal
// points of a water totalizer read.
class WaterTables : public flow::FlowLookups {
public:
    double WaterSteamDensity(double, double t) const override { return t == 90 ? 965.3 : 983.2; }
    double SteamDensity(double, double) const override { return 0; }
    double SteamEnthalpy(double, double) const override { return 0; }
    double WaterDensity(double, double) const override { return 0; }
    double WaterEnthalpy(double, double t) const override { return t == 90 ? 377.0 : 126.6; }
    double HeatCoefficient(double, double) const override { return 0; }
    double NaturalGasDensity(const aga8::Composition &, double, double) const override { return 0; }
    ReferenceTableResult ReferenceValueAt(const QString &graduation, bool, double t) const override
    {
        ReferenceTableResult r;
        if (graduation == QLatin1String("K")) {
            r.status = ReferenceTableResult::Found;
            r.value = 0.041 * t;
        }
        return r;
    }
};

QStringList companion(const QString &role, const QString &lc1, const QString &s0, const QString &s1,
                      const QString &channel, const QString &signal, const QString &unit, const QString &signalUnit)
{
    return {QStringLiteral("仪表"), QStringLiteral("0"), lc1, unit, QString(), QString(), s0, s1, signalUnit,
            QString(), QString(), channel, signal, role};
}

// The flow totalizer's output-signal test (4–20 mA from the instantaneous flow of a water
// totalizer with a vortex flowmeter): its step panel's "读取" reads the totalizer's output on
// the calibrator's measuring module 4, 7.21 mA at step 1 and 10.40 mA at step 2.
// The totalizer's output in a walk follows the flow it is given on module 1: 4 mA + 1 mA per 100 Hz.
double totalizerOutputOf(double hz)
{
    return 4 + hz / 100;
}

void totalizerOutputSignal(bool rerun, Answer answer, int pressMs, const Walk *walk = nullptr)
{
    ControlRig rig(QStringLiteral("026A2023001"));
    rig.realtime.setModules({"A1001", "A2002", "A3003", "B4004"});
    QVERIFY(rig.ok && rig.identify());
    rig.realtime.setReading(4, {QStringLiteral("4"), QStringLiteral("7.21")});
    WaterTables tables;
    ModuleEditorRig<Tfmlljsbj> e(LljsConfig(), 0, 0);
    e.part->setLookups(&tables);
    typeFields(e, {{"fbl", flow::kVortex}, {"xxhqcc", "常规"}, {"jiezhi", flow::kWater}, {"fdh", flow::kBothCompensation},
                   {"lc0", "0"}, {"lc1", "100"}, {"ybxs", "1000"}, {"jddj", "0.2"}});
    MemoryTable *companions = e.editor.memoryTable(QStringLiteral("szwd_sublljspt"));
    companions->appendRow(companion(flow::kFlowRole, "100", "0", "1000", "1", "Hz 方波", "t/h", "Hz"));
    companions->appendRow(companion(flow::kPressureOnly, "1.6", "4", "20", "3", "mA无源", "MPa", "mA"));
    companions->appendRow(companion(flow::kTemperatureOnly, "200", "0", "8.138", "2", "热电偶 K", "℃", "mV"));
    e.part->reload();
    for (int i = 0; i < e.editor.pages()->count(); ++i)
        if (e.editor.pages()->tabText(i) == QStringLiteral("基本检测"))
            e.editor.pages()->setCurrentIndex(i);
    QTest::mouseClick(e.part->groupButton(Tfmlljsbj::Instant, TestPages::Points), Qt::LeftButton);
    e.set("bssrxh", QStringLiteral("瞬时流量"));
    e.set("scxh1", QStringLiteral("4"));
    e.set("scxh2", QStringLiteral("20"));
    QTest::mouseClick(e.part->auxButton(Tfmlljsbj::OutputSignal, 1), Qt::LeftButton);
    QCOMPARE(cellText(e.part->outputGrid(), 1, 1), QStringLiteral("7.2000"));
    const auto script = [&rig](flow::Tfmsc026scxh *w) {
        return RunScript{[] { return true; },
                         [w] { return w->readButton; },
                         [w] { return w->nextButton; },
                         // The totalizer's output follows the step's flow input.
                         [&rig] { rig.realtime.setReading(4, {QStringLiteral("4"), QStringLiteral("10.40")}); },
                         [w] { QTest::mouseClick(w->submitButton, Qt::LeftButton); }};
    };
    if (walk) {
        // The totalizer's output follows the flow the calibrator outputs on module 1, from when
        // the calibrator took it.
        QObject::connect(&rig.sim, &qksim::SimCalibrator::requestReceived, &rig.sim, [&rig](const QString &name) {
            const qksim::Request &r = rig.sim.received.constLast();
            if (name != QLatin1String("OS") || r.fields.value(0) != QLatin1String("1"))
                return;
            rig.realtime.setReading(4, {QStringLiteral("4"), walkValue(totalizerOutputOf(r.fields.value(2).toDouble()))});
        });
        WalkEnv env{askedLine(rig.sim), &rig.env.seam, e.part->auxButton(Tfmlljsbj::OutputSignal, 2), {}, {}};
        env.probeOf = [script](QWidget *widget) -> std::optional<Probe> {
            auto *w = qobject_cast<flow::Tfmsc026scxh *>(widget);
            if (!w)
                return std::nullopt;
            const RunScript run = script(w);
            Probe probe;
            probe.ready = [w] { return w->isVisible(); };
            probe.step = [w] { return w->StepNo - 1; };
            probe.count = [w] { return w->stepCount(); };
            probe.expected = [w](int i) {
                for (int n = 1; n <= 3; ++n)
                    if (i < w->set(n).size() && w->set(n).at(i).tdid.trimmed() == QLatin1String("1"))
                        return totalizerOutputOf(w->set(n).at(i).dqz.toDouble());
                return qQNaN();
            };
            probe.values = [w] { return w->readings(); };
            probe.press = run.press;
            probe.next = run.next;
            probe.previous = [w] { return w->previousButton; };
            probe.submit = run.submit;
            probe.keepsEarlier = true;
            return probe;
        };
        (*walk)(env);
        return;
    }
    runFromEditor<flow::Tfmsc026scxh>(askedLine(rig.sim), rig.env.seam, e.part->auxButton(Tfmlljsbj::OutputSignal, 2),
                                      e.part->outputGrid(), {2, 2, 1, 5}, rerun, answer, pressMs, script, 7.21, 10.40);
}

} // namespace steppress

using namespace steppress;

namespace steppress {
// The run windows the held-press tests walk, each from its editor's button.
const QStringList &runWindows()
{
    static const QStringList all{QStringLiteral("QK3886信号"), QStringLiteral("QK4信号 416"),
                                 QStringLiteral("QK4信号 486 binary"), QStringLiteral("检定过程"),
                                 QStringLiteral("检定过程 binary"), QStringLiteral("检定流程"),
                                 QStringLiteral("检定流程 binary"), QStringLiteral("输出信号测量")};
    return all;
}

void inWindow(const QString &window, const Walk &walk)
{
    if (window == QStringLiteral("QK3886信号"))
        pressureTransmitter(Family::OldModule, false, Answer::Late, 0, &walk);
    else if (window == QStringLiteral("QK4信号 416"))
        pressureTransmitter(Family::Text, false, Answer::Late, 0, &walk);
    else if (window == QStringLiteral("QK4信号 486 binary"))
        pressureTransmitter(Family::Binary, false, Answer::Late, 0, &walk);
    else if (window == QStringLiteral("检定过程"))
        temperatureTransmitter(false, Answer::Late, 0, &walk);
    else if (window == QStringLiteral("检定过程 binary"))
        temperatureTransmitter(false, Answer::Late, 0, &walk, true);
    else if (window == QStringLiteral("检定流程"))
        distributorRun(false, Answer::Late, 0, &walk);
    else if (window == QStringLiteral("检定流程 binary"))
        distributorRun(false, Answer::Late, 0, &walk, true);
    else
        totalizerOutputSignal(false, Answer::Late, 0, &walk);
}
} // namespace steppress

// A press held while the window waits on the calibrator, and every action that changes the step
// or ends the run coming 0, 30 or 300 ms after the press returned, against a calibrator that
// answers at once, 1.5 s late or not at all, whose signal follows the step.
class TestHeldPresses : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aHeldPressIsTakenForItsStepOrSaid_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("delayMs");
        int row = 0;
        for (const QString &window : runWindows())
            for (Action action : {Action::Next, Action::Previous, Action::HandBack, Action::Close})
                for (LineMode line : {LineMode::AtOnce, LineMode::Late, LineMode::None})
                    for (int ms : {0, 30, 300})
                        if (qktest::inPart(row++))
                            QTest::addRow("%s, %s %d ms after the press, line %s", qPrintable(window),
                                          action == Action::Next       ? "下一步"
                                          : action == Action::Previous ? "上一步"
                                          : action == Action::HandBack ? "提交数据/完成"
                                                                       : "close",
                                          ms,
                                          line == LineMode::AtOnce ? "answering at once"
                                          : line == LineMode::Late ? "answering 1.5 s late"
                                                                   : "answering nothing")
                                << window << int(action) << int(line) << ms;
    }
    void aHeldPressIsTakenForItsStepOrSaid()
    {
        QFETCH(QString, window);
        QFETCH(int, action);
        QFETCH(int, line);
        QFETCH(int, delayMs);
        inWindow(window, heldPress(Action(action), LineMode(line), delayMs));
    }

    // With no answer from the calibrator since the step was shown, nothing at all or only bytes
    // that are no reply, a press says so within one guard time of being made: pressed after the
    // window's waits, or held in one with nothing behind it or with each action queued behind it.
    void aSilentLineIsSaidWithinTheGuard_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("held");
        QTest::addColumn<int>("queued"); // an Action, or -1 for none
        int row = 0;
        for (const QString &window : runWindows())
            for (LineMode line : {LineMode::None, LineMode::Falling, LineMode::Junk})
                for (int queued : {-2, -1, int(Action::Next), int(Action::Previous), int(Action::HandBack), int(Action::Close)})
                    if (qktest::inPart(row++))
                        QTest::addRow("%s, %s, %s", qPrintable(window),
                                      line == LineMode::None      ? "silent"
                                      : line == LineMode::Falling ? "falling silent at 下一步"
                                                                  : "answering junk",
                                      queued == -2                        ? "pressed after the waits"
                                      : queued == -1                      ? "held"
                                      : queued == int(Action::Next)       ? "held, 下一步 queued behind"
                                      : queued == int(Action::Previous)   ? "held, 上一步 queued behind"
                                      : queued == int(Action::HandBack)   ? "held, 提交数据/完成 queued behind"
                                                                          : "held, close queued behind")
                            << window << int(line) << (queued != -2) << std::max(queued, -1);
    }
    void aSilentLineIsSaidWithinTheGuard()
    {
        QFETCH(QString, window);
        QFETCH(int, line);
        QFETCH(bool, held);
        QFETCH(int, queued);
        inWindow(window, silentPress(held, LineMode(line), queued < 0 ? std::nullopt : std::optional<Action>(Action(queued))));
    }
};

// One seeded random walk per run window, a few hundred actions. QK_WALK_SEED gives another seed.
class TestPressWalks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyHandBackHoldsOnlyPressedStepsOwnReadings_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<quint32>("seed");
        const quint32 chosen = qEnvironmentVariableIntValue("QK_WALK_SEED");
        int row = 0;
        // A fixed seed per window in the suite.
        const quint32 fixed[] = {3572, 37192, 86049, 6934, 70319, 24248, 51517, 20407};
        for (const QString &window : runWindows()) {
            const quint32 seed = chosen ? chosen : fixed[row % std::size(fixed)];
            if (qktest::inPart(row++))
                QTest::addRow("%s, seed %u", qPrintable(window), seed) << window << seed;
        }
    }
    void everyHandBackHoldsOnlyPressedStepsOwnReadings()
    {
        QFETCH(QString, window);
        QFETCH(quint32, seed);
        inWindow(window, randomWalk(seed, 300));
    }
};

// The binary family's run windows closed while a step's output waits for its acknowledgement.
class TestRunWindowClose : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theStopIsTheLastOutput_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("way");
        QTest::addColumn<int>("ackDelayMs");
        int row = 0;
        for (const char *window : {"检定过程 binary", "检定流程 binary"})
            for (CloseWay way : {CloseWay::CloseBox, CloseWay::Escape, CloseWay::HandBack})
                for (int ackDelayMs : {120, -1})
                    if (qktest::inPart(row++))
                    QTest::addRow("%s, %s, output %s", window,
                                  way == CloseWay::CloseBox ? "close box"
                                  : way == CloseWay::Escape ? "Esc"
                                                            : "完成/提交数据",
                                  ackDelayMs < 0 ? "never acknowledged" : "acknowledged late")
                        << QString::fromUtf8(window) << int(way) << ackDelayMs;
    }
    void theStopIsTheLastOutput()
    {
        QFETCH(QString, window);
        QFETCH(int, way);
        QFETCH(int, ackDelayMs);
        inWindow(window, closedWhileOutputWaits(CloseWay(way), ackDelayMs));
    }
};

class TestStepPresses : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyPressRecordsItsOwnStepOrSaysSo_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("rerun");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("pressMs");
        int row = 0;
        for (const char *window : {"QK3886信号", "QK4信号", "QK4信号 binary", "检定过程", "检定流程", "输出信号测量"})
            for (bool rerun : {false, true})
                for (Answer answer : {Answer::Late, Answer::None})
                    for (int ms : {0, 200, 500, 1000, 1500})
                        if (qktest::inPart(row++))
                        QTest::addRow("%s, %s, %s, pressed %d ms after 下一步", window, rerun ? "re-run" : "new record",
                                      answer == Answer::Late ? "answers 1.5 s late" : "stops answering", ms)
                            << QString::fromUtf8(window) << rerun << int(answer) << ms;
    }
    void everyPressRecordsItsOwnStepOrSaysSo()
    {
        QFETCH(QString, window);
        QFETCH(bool, rerun);
        QFETCH(int, answer);
        QFETCH(int, pressMs);
        if (window == QStringLiteral("QK3886信号"))
            pressureTransmitter(Family::OldModule, rerun, Answer(answer), pressMs);
        else if (window == QStringLiteral("QK4信号"))
            pressureTransmitter(Family::Text, rerun, Answer(answer), pressMs);
        else if (window == QStringLiteral("QK4信号 binary"))
            pressureTransmitter(Family::Binary, rerun, Answer(answer), pressMs);
        else if (window == QStringLiteral("检定过程"))
            temperatureTransmitter(rerun, Answer(answer), pressMs);
        else if (window == QStringLiteral("检定流程"))
            distributorRun(rerun, Answer(answer), pressMs);
        else
            totalizerOutputSignal(rerun, Answer(answer), pressMs);
    }
};

QK_TEST(TestStepPresses)
QK_TEST(TestHeldPresses)
QK_TEST(TestPressWalks)
QK_TEST(TestRunWindowClose)
#include "test_step_presses.moc"
