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
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

using namespace vftest;

// Named: the test sources are built together, and their own helpers must not meet these.
namespace steppress {

constexpr int kLateMs = 1500;       // every answer this late once step 1 is recorded
constexpr int kSampleMs = 20;       // what a window shows is looked at this often
const QString kOther = QStringLiteral("15.555"); // what a re-run's steps held before

enum class Answer { Late, None };

// The calibrator a row runs against, as the test switches it.
struct Line {
    // From now on it answers late or not at all; what it measures changes after this.
    std::function<void(Answer)> switchTo;
    // It stops answering for a while (true) and answers again.
    std::function<void(bool)> silence;
    // Calls the function at each request it receives; empty for a calibrator that reports by
    // itself and is never asked.
    std::function<QMetaObject::Connection(std::function<void()>)> onAsked;
};

Line askedLine(qksim::SimCalibrator &sim)
{
    return Line{[&sim](Answer answer) {
                    if (answer == Answer::Late)
                        sim.replyDelayMs = kLateMs;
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
                    }
                },
                {},
                {}};
}

void pressureTransmitter(Family family, bool rerun, Answer answer, int pressMs)
{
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
    runFromEditor<PressureSignalWindow>(line, *seam, e.part->button(TestPages::Run), e.part->readingGrid(), {3, 7, 2, 5},
                                        rerun, answer, pressMs, script, 12, 8);
}

// The temperature transmitter, type K 0–300 ℃ at 0, 75, 150, 225 ℃, 4–20 mA: the transmitter
// gives 4 + 16 t / 300 mA for the t ℃ sourced.
void temperatureTransmitter(bool rerun, Answer answer, int pressMs)
{
    SerialRig rig;
    QVERIFY(rig.ok);
    rig.state.measureCode = "9";
    rig.state.measureOf = [](double t) { return QString::number(4 + 16 * t / 300, 'f', 4); };
    WdbsqRig e(WdbsqConfig(), 0, 0);
    typeFields(e, {{"lc0", "0"}, {"lc1", "300"}, {"fdh", "热电偶 K"}, {"bcfs", "0° 恒温"}, {"jddj", "0.5"}});
    QTest::keyClick(e.part->outputRangeList(), Qt::Key_Down);
    e.set("scz8", "0.0000");
    acceptPointDialogWhenOpen([](PointDialog *dialog) { dialog->r_sub->removeRow(4); });
    QTest::mouseClick(e.part->button(TestPages::Points), Qt::LeftButton);
    const auto script = [&rig](Tfmsc *w) {
        w->RzBitBtn7->show();
        return RunScript{[w, &rig] { return w->setUpFinished() && named(rig.sim, "OS").size() >= 2; },
                         [w] { return w->RzBitBtn7; },
                         [w] { return w->nextButton(); },
                         {},
                         // "完成" comes with the last step: the rest are walked without a reading.
                         [w] {
                             for (int i = 0; i < 30 && !w->finishButton()->isEnabled(); ++i)
                                 QTest::mouseClick(w->nextButton(), Qt::LeftButton);
                             QTest::mouseClick(w->finishButton(), Qt::LeftButton);
                         }};
    };
    runFromEditor<Tfmsc>(askedLine(rig.sim), rig.env.seam, e.part->button(TestPages::Run), e.part->grid(), {3, 8, 3, 6}, rerun,
                         answer, pressMs, script, 4, 4 + 16 * 75.0 / 300);
}

// The distributor, 4–20 mA in and out: it gives its input + 0.002 mA.
void distributorRun(bool rerun, Answer answer, int pressMs)
{
    SerialRig rig;
    QVERIFY(rig.ok);
    rig.state.measureOf = [](double input) { return QString::number(input + 0.002, 'f', 3); };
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
    runFromEditor<Tfmsc2xh>(askedLine(rig.sim), rig.env.seam, e.part->button(TestPages::Run), e.part->readingGrid(),
                            {1, 2, 3, 7}, rerun, answer, pressMs, script, 4.002, 8.002);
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
void totalizerOutputSignal(bool rerun, Answer answer, int pressMs)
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
    runFromEditor<flow::Tfmsc026scxh>(askedLine(rig.sim), rig.env.seam, e.part->auxButton(Tfmlljsbj::OutputSignal, 2),
                                      e.part->outputGrid(), {2, 2, 1, 5}, rerun, answer, pressMs, script, 7.21, 10.40);
}

} // namespace steppress

using namespace steppress;

class TestStepPresses : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyPressRecordsItsOwnStepOrSaysSo_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("rerun");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("pressMs");
        for (const char *window : {"QK3886信号", "QK4信号", "QK4信号 binary", "检定过程", "检定流程", "输出信号测量"})
            for (bool rerun : {false, true})
                for (Answer answer : {Answer::Late, Answer::None})
                    for (int ms : {0, 200, 500, 1000, 1500})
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
#include "test_step_presses.moc"
