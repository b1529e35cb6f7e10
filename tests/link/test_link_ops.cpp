// The device operations against the simulated calibrators of each protocol family: the
// command bodies and lines on the wire, the binary packets and their spacing, the channel
// records, the loop supply's repetition, the readings through masks and the refusal of
// texts that are no numbers.
#include "binary_device.h"
#include "binary_family.h"
#include "channel_device.h"
#include "dblink.h"
#include "device_clock.h"
#include "device_link.h"
#include "device_ops.h"
#include "hid_backend.h"
#include "recording_seam.h"
#include "reply_parser.h"
#include "sim_calibrator.h"
#include "sim_endpoints.h"
#include "sim_readings.h"
#include "sim_streams.h"
#include "step_reading.h"
#include "calibrator_state.h"
#include "test_env.h"
#include "test_registry.h"
#include "test_time.h"

#include <QTest>

#include <algorithm>

using qksim::BinaryDevice;
using qksim::ChannelDevice;
using qksim::SimCalibrator;

namespace {

bool waitFor(const std::function<bool()> &condition, int ms = 2000)
{
    return qktest::waitFor(condition, ms);
}

// The bodies of the text frames the instrument received: ":OS:1:20:0:1:20:".
QStringList bodies(const SimCalibrator &sim)
{
    QStringList out;
    for (const qksim::Request &r : sim.received)
        if (!r.oldProtocol)
            out << QString::fromLatin1(r.raw.mid(1, r.raw.size() - 4));
    return out;
}

// The old-protocol lines the instrument received, line ends included.
QStringList lines(const SimCalibrator &sim)
{
    QStringList out;
    for (const qksim::Request &r : sim.received)
        if (r.oldProtocol)
            out << QString::fromLatin1(r.raw);
    return out;
}

// A started data module whose main link is on a pty to a simulated text or old-protocol
// calibrator, with the program's reply parser.
struct SerialRig {
    explicit SerialRig(SimCalibrator::Protocol protocol = SimCalibrator::Protocol::Text)
    {
        sim.setProtocol(protocol);
        device.setReplyHandler(&parser);
        link.AwaitFirstByte = false;
        ok = pty.isOpen() && device.openSerial(pty.portPath());
    }
    // The instrument's side outlives the port that is open on it, so no other test can
    // get the same pty while the port still holds its lock.
    SimCalibrator sim;
    qksim::SerialEndpoint pty{&sim};
    TestEnv env;
    DeviceLink device{dm->Link, dm->AuxLink, &dm->CommLog};
    ReplyParser parser{&device};
    TBjb &link = *dm->Link;
    bool ok = false;
};

// A binary-family instrument on a pty; every packet it takes is timed.
struct BinaryRig {
    BinaryRig()
    {
        sim.output = [this](const QByteArray &bytes) { pty.write(bytes); };
        QObject::connect(&sim, &BinaryDevice::packetReceived, &sim, [this](int) { times << clock.elapsed(); });
        device.setReplyHandler(&parser);
        ok = pty.isOpen() && device.openSerial(pty.portPath());
        link.AwaitFirstByte = false;
        link.BinarySerial = true;
        link.ModelCode = QStringLiteral("486");
        clock.start();
    }
    BinaryDevice sim;
    qksim::SerialEndpoint pty{[this](const QByteArray &bytes) { sim.feed(bytes); }};
    TestEnv env;
    DeviceLink device{dm->Link, dm->AuxLink, &dm->CommLog};
    ReplyParser parser{&device};
    TBjb &link = *dm->Link;
    qktest::DeviceStopwatch clock;
    QList<qint64> times;
    bool ok = false;
};

// The 12-channel instrument behind the fake HID backend, its channel list known to the link.
struct ChannelRig {
    ChannelRig()
    {
        const int kinds[12] = {16, 16, 32, 16, 48, 16, 64, 32, 16, 16, 16, 16};
        for (int n = 1; n <= 12; ++n) {
            sim.channels[size_t(n - 1)].kind = kinds[n - 1];
            link.Module(n).Kind = kinds[n - 1];
            link.Module(n).Present = true;
        }
        device.setReplyHandler(&parser);
        device.setHidBackend(&backend);
        device.pollHidDevices();
        link.ModelCode = QStringLiteral("096");
    }
    TestEnv env;
    FakeHidBackend backend;
    ChannelDevice sim{&backend, QStringLiteral("/dev/hidraw5")};
    DeviceLink device{dm->Link, dm->AuxLink, &dm->CommLog};
    ReplyParser parser{&device};
    TBjb &link = *dm->Link;
};

// A binary-family instrument reporting by itself (twice its output, module 1) on a real
// pseudo-terminal in real time, the data module's link on the other side.
struct RealLineRig {
    RealLineRig()
    {
        sim.output = [this](const QByteArray &bytes) { pty.write(bytes); };
        device.setReplyHandler(&parser);
        ok = pty.isOpen() && device.openSerial(pty.portPath());
        link.AwaitFirstByte = false;
        link.BinarySerial = true;
        link.ModelCode = QStringLiteral("486");
        stream.measureCode = 1;
        stream.valueOf = [](double output) { return QString::number(2 * output, 'f', 3); };
    }
    RealTimeScope realTime;
    TestEnv env;
    BinaryDevice sim;
    qksim::PtyEndpoint pty{[this](const QByteArray &bytes) { sim.feed(bytes); }};
    DeviceLink device{dm->Link, dm->AuxLink, &dm->CommLog};
    ReplyParser parser{&device};
    qksim::BinaryReadingStream stream{&sim};
    TBjb &link = *dm->Link;
    bool ok = false;
};

QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (int b : list)
        out.append(char(b));
    return out;
}

// What a run of steps stored: the steps that own a reading, the blanks said, and every reading
// stored that is not the step's own (corrupted, or measured for an earlier output).
struct StepRun {
    int owned = 0;
    int said = 0;
    QStringList wrong;
    QStringList blanks;
    QList<qint64> stepMs;  // each step, from its output going out to its reading taken or said
    QList<qint64> pressMs; // ... of which the press, from the output's acknowledgement on
};

// Steps 1..steps, after real-time control began, set the output 1.5 × the step number (command 1 on module 1) and press for
// the reading as a run window does: the step's reading counts once its output is acknowledged,
// a press that gets none says so. The instrument reports twice its output.
StepRun runSteps(DeviceLink &device, TBjb &link, RecordingSeam &seam, int steps)
{
    StepRun run;
    // Real-time control: the instrument reports by itself from now on.
    if (!SendBinaryCommand(device, 14))
        return run;
    link.SignalCode = QStringLiteral("1");
    StepReading step(&link);
    const qsizetype said = seam.infos.size();
    for (int n = 1; n <= steps && !QTest::currentTestFailed(); ++n) {
        const double output = 1.5 * n;
        const qint64 stepStart = devclock::now();
        const bool set = link.SetOutputValue(QString::number(output), QStringLiteral("1"), QString());
        step.outputSent(set);
        const qint64 pressStart = devclock::now();
        const bool counted = step.await(QString(), QStringLiteral("4"), [] { return true; });
        run.stepMs << devclock::now() - stepStart;
        run.pressMs << devclock::now() - pressStart;
        if (counted) {
            ++run.owned;
            if (step.reading().toDouble() != 2 * output)
                run.wrong << QStringLiteral("step %1: %2").arg(n).arg(step.reading());
        } else {
            run.blanks << QStringLiteral("step %1%2").arg(n).arg(set ? "" : " (output not acknowledged)");
            SayNoReading(step.fault());
        }
    }
    run.said = int(seam.infos.mid(said).count(NoReadingMessage()));
    return run;
}

} // namespace

class TestTextOperations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signalTypeBodies_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("module");
        QTest::addColumn<int>("kind"); // of that module, on the modular models
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("range");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("pulse");
        QTest::addColumn<double>("value");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("thermocouple output, fixed CJC") << "416" << "1" << 0 << "20" << "" << 1 << "" << 20.0
                                                        << QStringList{":OS:1:20:0:1:20:"};
        QTest::newRow("thermocouple measurement, internal CJC") << "416" << "2" << 0 << "20" << "" << 3 << "" << 0.0
                                                                << QStringList{":MS:2:20:3:0:"};
        QTest::newRow("fractional CJC temperature") << "416" << "2" << 0 << "20" << "" << 1 << "" << 0.5
                                                    << QStringList{":MS:2:20:1:0.5:"};
        QTest::newRow("modular measurement reads mV as volts") << "026" << "2" << 2 << "2" << "30" << 0 << "" << 0.0
                                                               << QStringList{":MS:2:1:"};
        QTest::newRow("pulse output at 0 V: instrument default") << "416" << "1" << 0 << "6" << "" << 0 << "" << 0.0
                                                                 << QStringList{":OS:1:6:0:5:50:"};
        QTest::newRow("pulse output with its frequency") << "416" << "1" << 0 << "7" << "" << 0 << "100" << 12.0
                                                         << QStringList{":OS:1:7:0:12:100:"};
        QTest::newRow("pulse count measured") << "416" << "2" << 0 << "8" << "" << 0 << "" << 0.0
                                              << QStringList{":MS:2:8:", ":PULS:2:2:0:"};
        QTest::newRow("resistance measured, 3 wires by default") << "416" << "2" << 0 << "5" << "" << 0 << "" << 0.0
                                                                 << QStringList{":MS:2:5:3:"};
        QTest::newRow("range 20 measures with wiring") << "416" << "2" << 0 << "4" << "20" << 4 << "" << 0.0
                                                       << QStringList{":MS:2:4:4:"};
        QTest::newRow("RTD output on a single model") << "416" << "1" << 0 << "40" << "" << 3 << "" << 0.0
                                                      << QStringList{":OS:1:40:0:"};
        QTest::newRow("RTD output module of a modular model") << "026" << "1" << 1 << "40" << "" << 3 << "" << 0.0
                                                              << QStringList{":OS:1:40:0:3:"};
        QTest::newRow("modular resistance output") << "086" << "1" << 1 << "5" << "" << 4 << "" << 0.0
                                                   << QStringList{":OS:1:5:0:4:"};
        QTest::newRow("pressure type refreshes the output pressure") << "416" << "1" << 0 << "12" << "" << 0 << "" << 0.0
                                                                     << QStringList{":OS:1:12:0:", ":UYL:12:0:"};
    }
    void signalTypeBodies()
    {
        QFETCH(QString, model);
        QFETCH(QString, module);
        QFETCH(int, kind);
        QFETCH(QString, signal);
        QFETCH(QString, range);
        QFETCH(int, mode);
        QFETCH(QString, pulse);
        QFETCH(double, value);
        QFETCH(QStringList, expected);
        SerialRig rig;
        QVERIFY(rig.ok);
        rig.link.ModelCode = model;
        rig.link.ModuleNo = module;
        rig.link.Module(module.toInt()).Kind = kind;
        rig.link.SignalCode = signal;
        rig.link.RangeCode = range;
        rig.link.SetSignalType(mode, pulse, value);
        QVERIFY(waitFor([&] { return rig.sim.received.size() >= expected.size(); }));
        qktest::wait(30);
        QCOMPARE(bodies(rig.sim), expected);
        QCOMPARE(rig.sim.badChecksums, 0);
        QCOMPARE(rig.link.SignalCode, signal);
        QVERIFY(rig.env.seam.infos.isEmpty());
    }

    void pulseDefaultsAreRemembered()
    {
        SerialRig rig;
        QVERIFY(rig.ok);
        rig.link.ModelCode = "416";
        rig.link.ModuleNo = "1";
        rig.link.SignalCode = "6";
        rig.link.SetSignalType(0, QString(), 0);
        QCOMPARE(rig.link.PulseVoltage, 5.0);
        QCOMPARE(rig.link.PulseFrequency, 50.0);
        rig.link.SetSignalType(0, " 200 ", 7.5);
        QCOMPARE(rig.link.PulseVoltage, 7.5);
        QCOMPARE(rig.link.PulseFrequency, 200.0);
    }

    void outputValueBodies_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("pulse");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("current, four decimals") << "416" << "4" << "12" << "" << "" << QStringList{":OS:1:4:12.0000:"};
        QTest::newRow("empty text outputs zero") << "416" << "4" << "" << "" << "" << QStringList{":OS:1:4:0.0000:"};
        QTest::newRow("single model always module 1") << "416" << "4" << "12" << "2" << ""
                                                      << QStringList{":OS:1:4:12.0000:"};
        QTest::newRow("modular model takes the module") << "026" << "4" << "12" << "2" << ""
                                                        << QStringList{":OS:2:4:12.00000:"};
        QTest::newRow("pulse count with its frequency") << "416" << "8" << "100" << "" << "5"
                                                        << QStringList{":OS:1:8:100:5:", ":PULS:1:2:100:"};
    }
    void outputValueBodies()
    {
        QFETCH(QString, model);
        QFETCH(QString, signal);
        QFETCH(QString, value);
        QFETCH(QString, module);
        QFETCH(QString, pulse);
        QFETCH(QStringList, expected);
        SerialRig rig;
        QVERIFY(rig.ok);
        rig.link.ModelCode = model;
        rig.link.SignalCode = signal;
        QVERIFY(rig.link.SetOutputValue(value, module, pulse));
        QVERIFY(waitFor([&] { return rig.sim.received.size() >= expected.size(); }));
        QCOMPARE(bodies(rig.sim), expected);
    }

    // A text that is no number is refused with a message naming it; nothing goes out.
    void nonNumericOutputRefused_data()
    {
        QTest::addColumn<bool>("binary");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("pulse");
        QTest::newRow("text family") << false << "12,5" << "";
        QTest::newRow("text family, pulse text") << false << "12" << "fast";
        QTest::newRow("binary family") << true << "abc" << "";
    }
    void nonNumericOutputRefused()
    {
        QFETCH(bool, binary);
        QFETCH(QString, value);
        QFETCH(QString, pulse);
        SerialRig rig;
        QVERIFY(rig.ok);
        rig.link.BinarySerial = binary;
        rig.link.SignalCode = pulse.isEmpty() ? "4" : "8";
        QVERIFY(!rig.link.SetOutputValue(value, "1", pulse));
        qktest::wait(60);
        QVERIFY(rig.pty.receivedBytes.isEmpty());
        QCOMPARE(rig.env.seam.infos.size(), 1);
        QVERIFY(rig.env.seam.infos.first().contains(pulse.isEmpty() ? value : pulse));
    }

    // The reading the calibrator answers, through the mask; over range is the mark, never a
    // number of the mask; no answer is no reading.
    void readingThroughMask_data()
    {
        QTest::addColumn<QString>("answered"); // null: no answer
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("expected");
        QTest::newRow("number through mask") << "12.34567" << "0.00" << "12.35";
        QTest::newRow("blank mask: as stored") << "12.34567" << "" << "12.34567";
        QTest::newRow("over-range mark, not through the mask") << "-99999" << "0.0" << "-99999";
        QTest::newRow("over-range word is the mark") << "OVER" << "0.00" << "-99999";
        QTest::newRow("no answer") << QString() << "0.00" << "";
        QTest::newRow("no valid measurement") << "???" << "0.00" << "";
    }
    void readingThroughMask()
    {
        QFETCH(QString, answered);
        QFETCH(QString, mask);
        QFETCH(QString, expected);
        SerialRig rig;
        QVERIFY(rig.ok);
        rig.link.ModelCode = "416";
        rig.link.SignalCode = "1";
        if (answered.isNull())
            rig.sim.setNoReply("ULM");
        else
            rig.sim.setTextReply("ULM", "XMS", {"2", "1", answered});
        QCOMPARE(rig.link.ReadMeasurement(mask, "2"), expected);
        QCOMPARE(bodies(rig.sim), QStringList{":ULM:2:"});
        QVERIFY(rig.env.seam.infos.isEmpty());
    }

    // Replies carry no request number: an answer later than its request's wait belongs to no
    // request, so the next request that goes unanswered gets no reading either, on every read
    // (a 300 ms late answer arrives after the 200 ms wait and before the next request).
    void lateAnswerIsNoReading_data()
    {
        QTest::addColumn<QString>("read");
        QTest::newRow("text reading") << "text";
        QTest::newRow("old module, electrical reading") << "old electrical";
        QTest::newRow("old module, pressure") << "old pressure";
        QTest::newRow("output pressure") << "output pressure";
    }
    void lateAnswerIsNoReading()
    {
        QFETCH(QString, read);
        const bool old = read.startsWith("old");
        SerialRig rig(old ? SimCalibrator::Protocol::OldAscii : SimCalibrator::Protocol::Text);
        QVERIFY(rig.ok);
        rig.link.OldProtocol = old;
        rig.link.ModelCode = old ? "QK3866" : "416";
        rig.sim.setTextReply("ULM", "XMS", {"2", "1", "12.5"});
        rig.sim.setTextReply("UYL", "XYL", {"12", "50.0", "kPa", "100"});
        rig.sim.setOldReply("MRMDD", {"12.5"});
        rig.sim.setOldReply("MRMD", {"12.5", "KPA"});
        rig.sim.replyDelayMs = 300;
        const auto readOnce = [&] {
            if (read == "output pressure")
                return rig.link.ReadOutputPressure();
            return rig.link.ReadMeasurement(QString(), read == "old pressure" ? "2" : "1");
        };
        QCOMPARE(readOnce(), QString());
        qktest::wait(200); // the late answer arrives and is stored ...
        const QString stored = read == "output pressure" ? rig.link.OutputPressure
                             : read == "old pressure"    ? rig.link.SecondValue
                                                         : rig.link.MeasureValue;
        QVERIFY2(stored.startsWith("12.5") || stored.startsWith("50"), qPrintable(stored));
        rig.sim.silent = true;
        QCOMPARE(readOnce(), QString()); // ... but is no answer to the next request
        QVERIFY(rig.env.seam.infos.isEmpty());
    }

    // Replies carry no request number, so one reading request is outstanding at a time. An
    // answer 300 ms late (after the 200 ms wait) is the late answer of its request: the next
    // read sends no request while it is awaited, and takes it only when its request was sent
    // after the caller's step was set. The calibrator answers each request with the reading of
    // the output set when the request came (a new value each time).
    void lateAnswerCountsOnlyForItsStep_data()
    {
        QTest::addColumn<bool>("stepChanged");
        QTest::addColumn<QString>("second");
        QTest::newRow("same step: its late answer") << false << "1";
        QTest::newRow("step changed: no reading") << true << "";
    }
    void lateAnswerCountsOnlyForItsStep()
    {
        QFETCH(bool, stepChanged);
        QFETCH(QString, second);
        SerialRig rig;
        QVERIFY(rig.ok);
        rig.link.ModelCode = "416";
        qksim::InstrumentState state(&rig.sim);
        state.measureCode = "1";
        state.measureReadings = {"1", "2", "3"};
        rig.sim.replyDelayMs = 300;
        const ReadingStamp stepSet = rig.link.ReadingMark();
        QCOMPARE(rig.link.ReadMeasurement(QString(), "2", false, stepSet), QString());
        QCOMPARE(rig.link.LastReadingFault, ReadingFault::NoAnswer);
        // The next step's output is set before the late answer arrives.
        const ReadingStamp next = stepChanged ? rig.link.ReadingMark() : stepSet;
        QCOMPARE(rig.link.ReadMeasurement(QString(), "2", false, next), second);
        QCOMPARE(bodies(rig.sim), QStringList{":ULM:2:"}); // none sent while the first was awaited
        // The line is free again: the next request goes out, and its answer is taken by the read
        // after it (which asks again).
        qktest::wait(300);
        QCOMPARE(rig.link.ReadMeasurement(QString(), "2", false, next), QString());
        qktest::wait(300);
        QCOMPARE(rig.link.ReadMeasurement(QString(), "2", false, next), QString("2"));
        QCOMPARE(bodies(rig.sim).size(), 3);
    }

    // A request nothing answers is given up after the guard time: the reads meanwhile have no
    // reading, and no other request goes out until its late answer came (which answers nothing)
    // or twice the guard time passed (the answer was lost); then the line asks again.
    void unansweredRequestIsGivenUpAfterTheGuard()
    {
        SerialRig rig;
        QVERIFY(rig.ok);
        rig.link.ModelCode = "416";
        rig.sim.setNoReply("ULM");
        QCOMPARE(rig.link.ReadMeasurement(QString(), "2"), QString());
        qktest::wait(kLateReplyGuardMs - 500);
        QCOMPARE(rig.link.ReadMeasurement(QString(), "2"), QString());
        qktest::wait(2000);
        QCOMPARE(rig.link.ReadMeasurement(QString(), "2"), QString()); // given up, still awaited
        QCOMPARE(bodies(rig.sim).size(), 1);
        rig.sim.setTextReply("ULM", "XMS", {"2", "1", "4.5"});
        qktest::wait(2 * kLateReplyGuardMs);
        QCOMPARE(rig.link.ReadMeasurement(QString(), "2"), QString("4.5"));
        QCOMPARE(bodies(rig.sim).size(), 2);
    }

    // Answers later than the guard time (4.5 and 5.5 s): a request given up hands its late
    // answer to no later request. The first request is asked for step A; step B is set two
    // seconds later and read every 0.8 s: the answer measured for step A is never step B's
    // reading, and no request goes out before that late answer came.
    void lateAnswerAfterTheGuardAnswersNothing_data()
    {
        QTest::addColumn<int>("lateMs");
        QTest::newRow("answers 4.5 s late") << 4500;
        QTest::newRow("answers 5.5 s late") << 5500;
    }
    void lateAnswerAfterTheGuardAnswersNothing()
    {
        QFETCH(int, lateMs);
        SerialRig rig;
        QVERIFY(rig.ok);
        rig.link.ModelCode = "416";
        qksim::InstrumentState state(&rig.sim);
        state.measureCode = "1";
        state.measureReadings = {"1", "2", "3", "4", "5"};
        QList<qint64> asked;
        QObject::connect(&rig.sim, &SimCalibrator::requestReceived, &rig.sim, [&](const QString &name) {
            if (name == "ULM")
                asked << devclock::now();
        });
        rig.sim.replyDelayMs = lateMs;
        const qint64 start = devclock::now();
        const ReadingStamp stepA = rig.link.ReadingMark();
        QCOMPARE(rig.link.ReadMeasurement(QString(), "2", false, stepA), QString());
        qktest::wait(1800);
        const ReadingStamp stepB = rig.link.ReadingMark();
        QStringList got;
        while (devclock::now() - start < 16000) {
            got << rig.link.ReadMeasurement(QString(), "2", false, stepB);
            qktest::wait(800);
        }
        QVERIFY2(!got.contains("1"), qPrintable(got.join('|')));
        QVERIFY(asked.size() >= 2);
        QVERIFY2(asked.at(1) - start >= lateMs, qPrintable(QString::number(asked.at(1) - start)));
    }

    // A text calibrator answers an output with "XOS" once it has set it: the output is pending
    // until then, and each "XOS" confirms the oldest output awaiting one (the type set first,
    // then the value). An output whose answer never comes is given up after twice the guard.
    void outputConfirmedByItsAnswer()
    {
        SerialRig rig;
        QVERIFY(rig.ok);
        rig.link.ModelCode = "416";
        rig.sim.answerOutputs = true;
        rig.sim.replyDelayMs = 1000;
        rig.link.ModuleNo = "1";
        rig.link.SignalCode = "4";
        rig.link.SetSignalType(0, QString(), 0);
        const OutputTicket type = rig.link.LastOutput;
        QVERIFY(rig.link.SetOutputValue("8", "1", QString()));
        const OutputTicket value = rig.link.LastOutput;
        QVERIFY(type.id > 0 && value.id == type.id + 1);
        QCOMPARE(rig.link.OutputConfirmation(value), OutputState::Pending);
        qktest::waitFor([&] { return rig.link.OutputConfirmation(type) == OutputState::Confirmed; }, 1500);
        QCOMPARE(rig.link.OutputConfirmation(value), OutputState::Pending);
        ReadingStamp at;
        QVERIFY(qktest::waitFor([&] { return rig.link.OutputConfirmation(value, &at) == OutputState::Confirmed; }, 500));
        QVERIFY(StoredAfter(at, value.sent));
        rig.sim.silent = true;
        QVERIFY(rig.link.SetOutputValue("12", "1", QString()));
        const OutputTicket lost = rig.link.LastOutput;
        qktest::wait(2 * kLateReplyGuardMs - 100);
        QCOMPARE(rig.link.OutputConfirmation(lost), OutputState::Pending);
        qktest::wait(200);
        QCOMPARE(rig.link.OutputConfirmation(lost), OutputState::Unconfirmed);
        QCOMPARE(rig.link.OutputConfirmation(value), OutputState::Confirmed);
    }

    // In remote operation a text calibrator may report by itself, and its first report after the
    // step's output was set may hold a measurement begun before: a reading stored within a
    // report interval of the output's confirmation is no reading of the step, one stored later
    // is. Out of remote operation the first answer counts.
    void firstReadingAfterTheOutputInRemoteOperation_data()
    {
        QTest::addColumn<bool>("remote");
        QTest::newRow("remote operation") << true;
        QTest::newRow("local operation") << false;
    }
    void firstReadingAfterTheOutputInRemoteOperation()
    {
        QFETCH(bool, remote);
        SerialRig rig;
        QVERIFY(rig.ok);
        rig.link.ModelCode = "416";
        qksim::InstrumentState state(&rig.sim);
        state.measureCode = "1";
        state.measureReadings = {"1", "2"};
        if (remote)
            QVERIFY(rig.device.SendDeviceCommand("RTCI"));
        QCOMPARE(rig.link.RemoteMode, remote);
        const ReadingStamp confirmed = rig.link.ReadingMark();
        QCOMPARE(rig.link.ReadMeasurement(QString(), "2", false, confirmed), remote ? QString() : QString("1"));
        if (remote) {
            qktest::wait(kSelfReportIntervalMs);
            QCOMPARE(rig.link.ReadMeasurement(QString(), "2", false, confirmed), QString("2"));
        }
        QVERIFY(rig.device.SendDeviceCommand("RTCO"));
        QVERIFY(!rig.link.RemoteMode);
    }

    // The single-module calibrator's "???" (no valid measurement) is no reading, said as such.
    void noValidMeasurementIsNoReading()
    {
        SerialRig rig;
        QVERIFY(rig.ok);
        rig.link.ModelCode = "416";
        qksim::InstrumentState state(&rig.sim);
        state.noValidMeasurement = true;
        QCOMPARE(rig.link.ReadMeasurement("0.000", "2"), QString());
        QCOMPARE(rig.link.LastReadingFault, ReadingFault::NoValidReading);
        QCOMPARE(rig.link.MeasureValue, QString("???"));
    }

    // A reading whose value was damaged on its way ("12.3?5", a resistance's ohms "1.2M0") is
    // the calibrator's answer without a valid reading: no reading, and the fault is that, not
    // a calibrator that did not answer. Its request is answered: the next read asks again at
    // once and takes the clean reading that comes.
    void damagedValueIsNoValidReading_data()
    {
        QTest::addColumn<QString>("read");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("text reading") << "text" << QStringList{"2", "1", "12.3?5"};
        QTest::newRow("text resistance, its ohms") << "text" << QStringList{"2", "35", "1.2M0", "0", "99.98", "0"};
        QTest::newRow("old module, electrical") << "old electrical" << QStringList{"4.0O12"};
        QTest::newRow("old module, pressure") << "old pressure" << QStringList{"12.3?5", "KPA"};
    }
    void damagedValueIsNoValidReading()
    {
        QFETCH(QString, read);
        QFETCH(QStringList, fields);
        const bool old = read.startsWith("old");
        SerialRig rig(old ? SimCalibrator::Protocol::OldAscii : SimCalibrator::Protocol::Text);
        QVERIFY(rig.ok);
        rig.link.OldProtocol = old;
        rig.link.ModelCode = old ? "QK3866" : "416";
        const QString request = read == "text" ? "ULM" : read == "old pressure" ? "MRMD" : "MRMDD";
        if (old)
            rig.sim.setOldReply(request, fields);
        else
            rig.sim.setTextReply(request, "XMS", fields);
        const QString module = read == "old pressure" ? "2" : "1";
        QCOMPARE(rig.link.ReadMeasurement(QString(), module), QString());
        QCOMPARE(rig.link.LastReadingFault, ReadingFault::NoValidReading);
        if (old)
            rig.sim.setOldReply(request, read == "old pressure" ? QStringList{"4.5", "KPA"} : QStringList{"4.5"});
        else
            rig.sim.setTextReply(request, "XMS", {"2", "1", "4.5"});
        QCOMPARE(rig.link.ReadMeasurement(QString(), module), QString("4.5"));
        QCOMPARE(rig.link.LastReadingFault, ReadingFault::None);
        QCOMPARE(rig.sim.received.size(), 2);
        QVERIFY(rig.env.seam.infos.isEmpty());
    }

    // A modular calibrator reports each module's readings: a request for module 4 answered
    // by module 2's report only has no reading of module 4.
    void modularReadsTheModuleAsked()
    {
        SerialRig rig;
        QVERIFY(rig.ok);
        rig.link.ModelCode = "026";
        rig.sim.setTextReply("ULM", "XMS", {"2", "1", "7.5", "0", "0", "0"});
        QCOMPARE(rig.link.ReadMeasurement("0.000", "4"), QString());
        QCOMPARE(rig.link.Module(2).ReadingText, QStringLiteral("7.5"));
        rig.sim.setTextReply("ULM", "XMS", {"4", "1", "3.25", "0", "0", "0"});
        QCOMPARE(rig.link.ReadMeasurement("0.000", "4"), QStringLiteral("3.250"));
    }

    void zeroAndRemote_data()
    {
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("zero kind 2") << "1" << "zero" << QStringList{":ZERO:1:2:"};
        QTest::newRow("pulse channel zeroes its count") << "8" << "zero" << QStringList{":PULS:1:6:0:"};
        QTest::newRow("remote on") << "1" << "RTCI" << QStringList{":COMO:", ":RTCI:"};
        QTest::newRow("remote off, keys back") << "1" << "COMI" << QStringList{":RTCO:", ":COMI:"};
        QTest::newRow("output pressure") << "1" << "pressure" << QStringList{":UYL:1:0:"};
    }
    void zeroAndRemote()
    {
        QFETCH(QString, signal);
        QFETCH(QString, operation);
        QFETCH(QStringList, expected);
        SerialRig rig;
        QVERIFY(rig.ok);
        rig.link.ModuleNo = "1";
        rig.link.SignalCode = signal;
        if (operation == "zero")
            rig.link.ZeroChannel(2);
        else if (operation == "pressure")
            (void)rig.link.ReadOutputPressure();
        else
            rig.link.SwitchRemoteMode(operation);
        QVERIFY(waitFor([&] { return rig.sim.received.size() >= expected.size(); }));
        QCOMPARE(bodies(rig.sim), expected);
    }

    void resetOutputModules()
    {
        SerialRig rig;
        QVERIFY(rig.ok);
        rig.link.ModelCode = "026";
        rig.link.Module(1).Kind = KindOutputModule;
        rig.link.Module(2).Kind = KindMeasureModule;
        rig.link.Module(3).Kind = KindOutputModule;
        rig.link.SignalCode = "4";
        rig.link.ResetOutputModules();
        QVERIFY(waitFor([&] { return rig.sim.received.size() >= 2; }));
        QCOMPARE(bodies(rig.sim), (QStringList{":OS:1:1:0.000000:", ":OS:3:1:0.000000:"}));
    }

    void refusedWithoutLink()
    {
        TestEnv env;
        TBjb &link = *dm->Link;
        link.SignalCode = "4";
        link.SetSignalType(0, QString(), 0);
        QCOMPARE(env.seam.infos, QStringList{"标准表连接失败，无法发送指令！"});
    }
};

class TestOldOperations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The supply reports its state with "PW24V"; without the report the line is sent again,
    // a bounded number of times.
    void loopPowerRepeats_data()
    {
        QTest::addColumn<int>("dropped");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<int>("sent");
        QTest::newRow("answered at once") << 0 << false << 1;
        QTest::newRow("answered on the second try") << 1 << false << 2;
        QTest::newRow("never answered") << 0 << true << kLoopPowerAttempts;
    }
    void loopPowerRepeats()
    {
        QFETCH(int, dropped);
        QFETCH(bool, silent);
        QFETCH(int, sent);
        SerialRig rig(SimCalibrator::Protocol::OldAscii);
        QVERIFY(rig.ok);
        rig.link.OldProtocol = true;
        rig.link.ModelCode = "QK3886";
        rig.link.LoopPowerState = 0;
        rig.sim.dropNextReplies = dropped;
        rig.sim.silent = silent;
        rig.link.SetLoopPower(true);
        qktest::wait(50);
        QCOMPARE(lines(rig.sim), QStringList(sent, QStringLiteral("1:W:PW24V:1:\n\r")));
        QCOMPARE(rig.link.LoopPowerState, std::uint8_t(silent ? 0 : 1));
    }

    void oldLines_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("expected");
        QTest::newRow("working type") << "type" << "1:W:WORK:5:\n\r";
        QTest::newRow("zero") << "zero" << "1:W:WZERO:0:0:\n\r";
        QTest::newRow("electrical reading") << "read1" << "1:R:MRMDD:0:\n\r";
        QTest::newRow("pressure reading") << "read2" << "1:R:MRMD:0:\n\r";
    }
    void oldLines()
    {
        QFETCH(QString, operation);
        QFETCH(QString, expected);
        SerialRig rig(SimCalibrator::Protocol::OldAscii);
        QVERIFY(rig.ok);
        rig.link.OldProtocol = true;
        rig.link.ModelCode = "QK3866";
        rig.link.SignalCode = "5";
        if (operation == "type")
            rig.link.SetSignalType(0, QString(), 0);
        else if (operation == "zero")
            rig.link.ZeroChannel(0);
        else
            (void)rig.link.ReadMeasurement("0.00", operation == "read2" ? "2" : "1");
        QVERIFY(waitFor([&] { return !rig.sim.received.isEmpty(); }));
        QCOMPARE(lines(rig.sim), QStringList{expected});
        QVERIFY(bodies(rig.sim).isEmpty());
    }

    void pressureReadingUnformatted()
    {
        SerialRig rig(SimCalibrator::Protocol::OldAscii);
        QVERIFY(rig.ok);
        rig.link.OldProtocol = true;
        rig.sim.setOldReply("MRMD", {"1.234567", "KPA"});
        QCOMPARE(rig.link.ReadMeasurement("0.00", "2"), QStringLiteral("1.234567"));
    }

    // The auxiliary pressure device's reading request goes to its own port.
    void auxiliaryReading()
    {
        SimCalibrator auxSim;
        auxSim.setProtocol(SimCalibrator::Protocol::OldAscii);
        qksim::SerialEndpoint auxPty(&auxSim);
        SerialRig rig(SimCalibrator::Protocol::OldAscii);
        QVERIFY(rig.ok);
        QVERIFY(rig.device.openAuxSerial(auxPty.portPath()));
        TBjb &aux = *dm->AuxLink;
        (void)aux.ReadMeasurement(QString(), "2", true);
        QVERIFY(waitFor([&] { return !auxSim.received.isEmpty(); }));
        QCOMPARE(lines(auxSim), QStringList{"1:R:MRMD:0:\n\r"});
        QVERIFY(rig.sim.received.isEmpty());
    }
};

class TestBinaryOperations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The binary family reports by itself. A report queued as the output command began, measured
    // before the output was set, reaches the PC after the command's acknowledgement (the wake,
    // the packet and the acknowledgement hold the line first): the first report after the
    // acknowledgement is no reading of the new output, the next one is.
    void reportQueuedBeforeTheCommandIsNoReading()
    {
        BinaryRig rig;
        QVERIFY(rig.ok);
        qksim::BinaryReadingStream stream(&rig.sim);
        stream.measureCode = 1;
        stream.intervalMs = 1000;
        stream.reportBeforeCommand = true;
        stream.valueOf = [](double output) { return QString::number(output, 'f', 3); };
        rig.sim.sendGapMs = 100;
        QVERIFY(SendBinaryCommand(rig.device, 14));
        rig.link.SignalCode = "1";
        QVERIFY(rig.link.SetOutputValue("2", "1", QString()));
        qktest::wait(2500);
        QVERIFY(rig.link.SetOutputValue("5", "1", QString()));
        const ReadingStamp acknowledged = rig.link.ReadingMark();
        QCOMPARE(rig.link.ReadMeasurement(QString(), "4", false, acknowledged), QString());
        QVERIFY(StoredAfter(rig.link.MeasureStamp, acknowledged));
        QCOMPARE(rig.link.MeasureValue.toDouble(), 2.0); // measured before the output was set
        QString reading;
        QVERIFY(qktest::waitFor([&] {
            reading = rig.link.ReadMeasurement(QString(), "4", false, acknowledged);
            return !reading.isEmpty();
        }, binproto::kReportSettleMs + 2 * stream.intervalMs));
        QCOMPARE(reading.toDouble(), 5.0);
    }

    // The rule by the clock: after the output's acknowledgement the instrument may still send
    // the copies of reports made before it, two queued reports sent three times each, each again
    // when the program's A0 did not reach it; a resend comes 300 ms after the one before plus its
    // wake and the program's answer, so 300 to 400 ms apart. One to six copies of one report (the
    // same bytes each time), from the first report stored after the acknowledgement on, at every
    // such spacing: none of them counts; the steady instrument's next reports at that pace, the
    // same bytes, count from the seventh report on.
    void copiesOfAnEarlierReportNeverCount_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("spacingMs");
        for (int copies = 1; copies <= binproto::kInstrumentCopies; ++copies)
            for (int spacing = 300; spacing <= 400; spacing += 10)
                QTest::addRow("%d copies %d ms apart", copies, spacing) << copies << spacing;
    }
    void copiesOfAnEarlierReportNeverCount()
    {
        QFETCH(int, copies);
        QFETCH(int, spacingMs);
        BinaryRig rig;
        QVERIFY(rig.ok);
        // 12.345 V: flag 4, digits 0x003039, the byte sum by hand.
        const QByteArray report = bytes({8, 2, 1, 4, 0x00, 0x30, 0x39, 0, 0, 0x78});
        const ReadingStamp acknowledged = rig.link.ReadingMark();
        const qint64 start = devclock::now();
        const auto at = [&](qint64 ms) {
            if (start + ms > devclock::now())
                qktest::wait(int(start + ms - devclock::now()));
            rig.pty.write(report);
            qktest::wait(5);
        };
        const int firstMs = 100;
        for (int copy = 0; copy < copies; ++copy) {
            at(firstMs + copy * spacingMs);
            QVERIFY2(rig.link.MeasureValue == QLatin1String("12.345"), qPrintable(QString::number(copy)));
            QVERIFY2(rig.link.ReadMeasurement(QString(), "4", false, acknowledged).isEmpty(),
                     qPrintable(QStringLiteral("copy %1 counted").arg(copy + 1)));
        }
        // The instrument goes on at the same pace: nothing counts before the seventh report.
        for (int next = copies; next < binproto::kInstrumentCopies; ++next) {
            at(firstMs + next * spacingMs);
            QVERIFY2(rig.link.ReadMeasurement(QString(), "4", false, acknowledged).isEmpty(),
                     qPrintable(QStringLiteral("report %1 counted").arg(next + 1)));
        }
        at(firstMs + binproto::kInstrumentCopies * spacingMs);
        QCOMPARE(rig.link.ReadMeasurement(QString(), "4", false, acknowledged), QStringLiteral("12.345"));
        QCOMPARE(rig.pty.receivedBytes, QByteArray(binproto::kInstrumentCopies + 1, '\xA0'));
    }

    // A steady instrument reporting every 300 ms, every second or every 2 s, its first report
    // after the acknowledgement coming early or late in its interval: a report counts within the
    // guard time of the acknowledgement, the first one that can (the seventh at 300 ms, the
    // second at a second or more: the line fell silent between the reports, which no instrument
    // with a copy to send does).
    void aSteadyInstrumentIsReadWithinTheGuard_data()
    {
        QTest::addColumn<int>("intervalMs");
        QTest::addColumn<int>("firstMs");
        QTest::addColumn<int>("counting"); // the report that counts first
        for (const int interval : {300, 1000, 2000})
            for (const int first : {10, interval / 2, interval})
                QTest::addRow("every %d ms, the first %d ms after", interval, first)
                    << interval << first << (interval < binproto::kReportQuietMs ? binproto::kInstrumentCopies + 1 : 2);
    }
    void aSteadyInstrumentIsReadWithinTheGuard()
    {
        QFETCH(int, intervalMs);
        QFETCH(int, firstMs);
        QFETCH(int, counting);
        BinaryRig rig;
        QVERIFY(rig.ok);
        const QByteArray report = bytes({8, 2, 1, 4, 0x00, 0x30, 0x39, 0, 0, 0x78});
        const ReadingStamp acknowledged = rig.link.ReadingMark();
        const qint64 start = devclock::now();
        qint64 countedAt = 0;
        for (int n = 1; n <= counting; ++n) {
            const qint64 due = start + firstMs + qint64(n - 1) * intervalMs;
            qktest::wait(int(due - devclock::now()));
            rig.pty.write(report);
            qktest::wait(5);
            countedAt = devclock::now();
            const QString reading = rig.link.ReadMeasurement(QString(), "4", false, acknowledged);
            QVERIFY2(reading.isEmpty() == (n < counting), qPrintable(QStringLiteral("report %1: %2").arg(n).arg(reading)));
        }
        QVERIFY2(countedAt - start <= kLateReplyGuardMs + 5, qPrintable(QString::number(countedAt - start)));
    }

    // A run of steps against a binary-family instrument that reports by itself every 300 ms
    // what it measures for its output (twice the output), with a fault of the line or of the
    // instrument: each step sets its output, then a press waits for its reading as a run
    // window's does, at once, saying when none came. No step stores a corrupted value or one
    // measured for an earlier output; every blank is said. A conforming instrument, one that
    // corrupts one report write in three (it sends the report again), junk before every write, an
    // acknowledgement with the report behind it, every third A0 of the program lost (the report
    // comes again after the output was set, the same bytes as a new one), every third output
    // missed while a damaged report holding 0F and A0 comes in its wait (the output is sent
    // again), two reports queued (the second's wake behind the first) with a corrupted write or
    // lost A0s, and a slow line handing on a byte every 20 ms lose nothing; an instrument whose
    // checksums always fail has nothing stored, and every step says so.
    void stepRunWithALineFault_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("owned"); // steps that own their reading; the others say so
        QTest::newRow("conforming") << "none" << 20 << 20;
        QTest::newRow("one report write in three corrupted") << "corrupt" << 10 << 10; // each sent again whole
        QTest::newRow("checksums always fail") << "checksums" << 10 << 0;
        QTest::newRow("junk before every write") << "junk" << 10 << 10;
        QTest::newRow("0F with the report behind it") << "report behind" << 10 << 10;
        QTest::newRow("every third A0 of the program lost") << "lost A0" << 20 << 20;
        QTest::newRow("every third output missed, a damaged report in its wait") << "missed output" << 20 << 20;
        // The report's count or code byte damaged: its bytes are read on, its 0F and A0 among them.
        QTest::newRow("every third output missed, a report with count 09 in its wait") << "missed output, count 0" << 20 << 20;
        QTest::newRow("every third output missed, a report with count 00 in its wait") << "missed output, count 3" << 20 << 20;
        QTest::newRow("every third output missed, a report with code 03 in its wait") << "missed output, code 0" << 20 << 20;
        QTest::newRow("every third output missed, a report with code 82 in its wait") << "missed output, code 7" << 20 << 20;
        QTest::newRow("two reports queued, one write in three corrupted") << "queued, corrupt" << 20 << 20;
        QTest::newRow("two reports queued, every third A0 lost") << "queued, lost A0" << 20 << 20;
        QTest::newRow("two reports queued, every third A0 lost with the next") << "queued, lost A0s" << 20 << 20;
        QTest::newRow("slow line, a byte every 20 ms") << "slow line" << 20 << 20;
        // Two queued reports and five A0s lost in a row around an output, the instrument resending
        // 310, 350 or 400 ms apart: six copies of reports made before the output after its
        // acknowledgement, none of them taken for the step.
        for (const int resend : {310, 350, 400})
            QTest::addRow("two reports queued, resends %d ms apart, five A0s lost in a row", resend)
                << QStringLiteral("queued, resend %1, five lost A0s").arg(resend) << 20 << 20;
    }
    void stepRunWithALineFault()
    {
        QFETCH(QString, fault);
        QFETCH(int, steps);
        QFETCH(int, owned);
        BinaryRig rig;
        QVERIFY(rig.ok);
        qksim::BinaryReadingStream stream(&rig.sim);
        stream.measureCode = 1;
        stream.valueOf = [](double output) { return QString::number(2 * output, 'f', 3); };
        if (fault == "corrupt")
            rig.sim.corruptEvery = 3;
        else if (fault == "checksums")
            rig.sim.badChecksums = true;
        else if (fault == "junk")
            rig.sim.junkBeforeWrites = 4;
        else if (fault == "report behind") {
            rig.sim.ownPacketBehindAck = true;
            rig.sim.sendGapMs = 200; // the report queued at the command's wake waits to go
            stream.reportBeforeCommand = true;
        } else if (fault == "lost A0") {
            rig.sim.loseProgramAcksEvery = 3;
            // A report measured before each output comes after its acknowledgement.
            stream.reportBeforeCommand = true;
            rig.sim.sendGapMs = 150;
        } else if (fault.startsWith("missed output")) {
            rig.sim.missOutputEvery = 3;
            rig.sim.damagedReportInMissedWait = true;
            const QStringList where = fault.split(", ");
            if (where.size() == 2) {
                rig.sim.missedWaitDamage = where.at(1).startsWith("count") ? BinaryDevice::ReportDamage::CountByte
                                                                           : BinaryDevice::ReportDamage::CodeByte;
                rig.sim.missedWaitBit = where.at(1).section(' ', 1).toInt();
            }
        } else if (fault.startsWith("queued")) {
            stream.queueDepth = 2;
            stream.reportBeforeCommand = true;
            rig.sim.wakeBehindPacket = true;
            rig.sim.sendGapMs = 150;
            if (fault.endsWith("corrupt")) {
                rig.sim.corruptEvery = 3;
            } else if (fault.endsWith("five lost A0s")) {
                rig.sim.answerTimeoutMs = fault.section(' ', 2, 2).remove(',').toInt();
                rig.sim.loseProgramAcksEvery = 7;
                rig.sim.programAcksLostInARow = 5;
            } else if (fault.endsWith("A0s")) {
                rig.sim.loseProgramAcksEvery = 3;
                rig.sim.programAcksLostInARow = 2;
            } else {
                rig.sim.loseProgramAcksEvery = 3;
            }
        } else if (fault == "slow line") {
            rig.sim.lineByteMs = 20;
        }
        const StepRun run = runSteps(rig.device, rig.link, rig.env.seam, steps);
        QVERIFY2(run.wrong.isEmpty(), qPrintable(run.wrong.join(", ")));
        QVERIFY2(run.owned == owned, qPrintable(run.blanks.join(", ")));
        QCOMPARE(run.said, steps - run.owned);
        QCOMPARE(rig.device.UnacknowledgedCommands(), 0);
        // Each output went out once (a missed one twice, taken once): its acknowledgement was
        // taken when it came. Junk before it, and within a packet's gap junk and the instrument's
        // wake for its report behind it, leave no acknowledgement: the output goes out once more.
        int outputs = 0;
        for (const BinaryDevice::Packet &p : std::as_const(rig.sim.received))
            outputs += p.code == 1 ? 1 : 0;
        if (fault == "junk")
            QVERIFY2(outputs >= steps && outputs <= 2 * steps, qPrintable(QString::number(outputs)));
        else
            QCOMPARE(outputs, steps);
        if (fault == "checksums") {
            QVERIFY(rig.sim.delivered.isEmpty());
            QVERIFY(!rig.sim.dropped.isEmpty());
        }
        // The faults happened.
        if (fault.contains("lost A0"))
            QVERIFY(rig.sim.programAcksLost >= steps / 2);
        if (fault.startsWith("missed output"))
            QVERIFY(rig.sim.outputsMissed >= steps / 3);
    }

    // The quickest press: a step's reading asked for as soon as its output is acknowledged, a
    // steady instrument reporting every 300 ms, every second or every 2 s what it measures for
    // the output: every step owns its reading, each press within the guard time. The step times
    // (the output, its acknowledgement and the press) are printed.
    void quickestPressIsReadWithinTheGuard_data()
    {
        QTest::addColumn<int>("intervalMs");
        for (const int interval : {300, 1000, 2000})
            QTest::addRow("a report every %d ms", interval) << interval;
    }
    void quickestPressIsReadWithinTheGuard()
    {
        QFETCH(int, intervalMs);
        BinaryRig rig;
        QVERIFY(rig.ok);
        qksim::BinaryReadingStream stream(&rig.sim);
        stream.measureCode = 1;
        stream.intervalMs = intervalMs;
        stream.valueOf = [](double output) { return QString::number(2 * output, 'f', 3); };
        const int steps = 20;
        const StepRun run = runSteps(rig.device, rig.link, rig.env.seam, steps);
        QVERIFY2(run.wrong.isEmpty(), qPrintable(run.wrong.join(", ")));
        QVERIFY2(run.owned == steps, qPrintable(run.blanks.join(", ")));
        QCOMPARE(run.pressMs.size(), steps);
        for (int n = 0; n < steps; ++n)
            QVERIFY2(run.pressMs.at(n) <= kLateReplyGuardMs, qPrintable(QStringLiteral("step %1: %2 ms").arg(n + 1).arg(run.pressMs.at(n))));
        const auto [fewest, most] = std::minmax_element(run.stepMs.begin(), run.stepMs.end());
        qint64 total = 0;
        for (const qint64 ms : run.stepMs)
            total += ms;
        qInfo().noquote() << QStringLiteral("a report every %1 ms: a step at the quickest press takes %2 ms on average (%3-%4 ms)")
                                 .arg(intervalMs).arg(total / steps).arg(*fewest).arg(*most);
    }

    // Once over a real pseudo-terminal in real time: the conforming instrument, and one that
    // loses every second A0 of the program and misses every second output while a damaged report
    // comes in its wait. Every step owns its reading.
    void stepRunOnARealLine_data()
    {
        QTest::addColumn<bool>("faults");
        QTest::newRow("conforming") << false;
        QTest::newRow("lost A0s, missed outputs, damaged reports") << true;
    }
    void stepRunOnARealLine()
    {
        QFETCH(bool, faults);
        RealLineRig rig;
        QVERIFY(rig.ok);
        rig.stream.intervalMs = 200;
        if (faults) {
            rig.sim.loseProgramAcksEvery = 2;
            rig.sim.missOutputEvery = 2;
            rig.sim.damagedReportInMissedWait = true;
        }
        const StepRun run = runSteps(rig.device, rig.link, rig.env.seam, 4);
        QVERIFY2(run.wrong.isEmpty(), qPrintable(run.wrong.join(", ")));
        QCOMPARE(run.owned, 4);
        QCOMPARE(run.said, 0);
        if (faults) {
            QVERIFY(rig.sim.programAcksLost > 0);
            QVERIFY(rig.sim.outputsMissed >= 2);
        } else {
            QCOMPARE(rig.device.DroppedReceives(), 0);
        }
    }

    void currentLoopSupply_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("last");
        QTest::newRow("24 V loop supply") << 24 << 1;
        QTest::newRow("no supply") << 0 << 0;
    }
    void currentLoopSupply()
    {
        QFETCH(int, mode);
        QFETCH(int, last);
        BinaryRig rig;
        QVERIFY(rig.ok);
        rig.link.ModuleNo = "1";
        rig.link.SignalCode = "4";
        rig.link.SetSignalType(mode, QString(), 0);
        QCOMPARE(rig.sim.received.size(), 1);
        const BinaryDevice::Packet &p = rig.sim.received.first();
        QCOMPARE(p.code, 1);
        QVERIFY(p.checksumOk);
        // Module, type, the value 0 as four zero entries, the loop-supply field.
        QCOMPARE(p.args, bytes({1, 4, 0, 0, 0, 0, last}));
    }

    // The line holds the program's bytes up to 30 ms, as a USB serial adapter's latency timer
    // does: the wake byte and its repetition 25 ms later reach the instrument together, and it
    // answers both at once ("F0 F0" in one read). That run of answers is the wake answer: the
    // command goes through, acknowledged, and nothing is said.
    void wakeBytesLeavingTogether()
    {
        BinaryRig rig;
        QVERIFY(rig.ok);
        rig.pty.holdProgramBytesMs = 30;
        rig.pty.joinReads = true;
        rig.link.ModuleNo = "1";
        rig.link.SignalCode = "4";
        QVERIFY(rig.link.SetOutputValue("20", "1", QString()));
        QCOMPARE(rig.sim.wakesReceived, 2);
        QCOMPARE(rig.sim.received.size(), 1);
        QCOMPARE(rig.sim.received.first().args, bytes({1, 4}) + BinaryDevice::valueBytes("20") + bytes({0}));
        QCOMPARE(rig.device.UnacknowledgedCommands(), 0);
        QVERIFY(dm->CommLog.contains("   R:F0"));
    }

    void thermocoupleParksOutputFirst()
    {
        BinaryRig rig;
        QVERIFY(rig.ok);
        rig.link.ModuleNo = "1";
        rig.link.SignalCode = "14";
        rig.link.SetSignalType(2, QString(), 25);
        QCOMPARE(rig.sim.received.size(), 2);
        const BinaryDevice::Packet &park = rig.sim.received.at(0);
        const BinaryDevice::Packet &cjc = rig.sim.received.at(1);
        QCOMPARE(park.code, 1);
        QCOMPARE(park.args, bytes({1, 14}) + BinaryDevice::valueBytes("-999") + bytes({1}));
        QCOMPARE(cjc.code, 26);
        QCOMPARE(cjc.args, bytes({14}) + BinaryDevice::valueBytes("25") + bytes({1, 2}));
        QVERIFY2(rig.times.at(1) - rig.times.at(0) >= 300, qPrintable(QString::number(rig.times.at(1) - rig.times.at(0))));
    }

    void rtdMeasurementWiringFirst()
    {
        BinaryRig rig;
        QVERIFY(rig.ok);
        rig.link.ModuleNo = "2";
        rig.link.SignalCode = "20";
        rig.link.SetSignalType(4, QString(), 0);
        QCOMPARE(rig.sim.received.size(), 2);
        QCOMPARE(rig.sim.received.at(0).args, bytes({2, 5, 0, 0, 0, 0, 4}));
        QCOMPARE(rig.sim.received.at(1).args, bytes({2, 20, 0, 0, 0, 0, 0}));
        QCOMPARE(rig.link.SignalCode, QStringLiteral("20"));
    }

    void outputValueAndZero()
    {
        BinaryRig rig;
        QVERIFY(rig.ok);
        rig.link.ModuleNo = "2";
        rig.link.SignalCode = "1";
        QVERIFY(rig.link.SetOutputValue("12.5", "", ""));
        QCOMPARE(rig.link.ModuleNo, QStringLiteral("1"));
        rig.link.ZeroChannel(0);
        rig.link.SwitchRemoteMode("RTCI");
        QCOMPARE(rig.sim.received.size(), 3);
        QCOMPARE(rig.sim.received.at(0).args, bytes({1, 1}) + BinaryDevice::valueBytes("12.5") + bytes({1}));
        QCOMPARE(rig.sim.received.at(1).code, 37);
        QCOMPARE(rig.sim.received.at(2).code, 14);
    }
};

class TestChannelOperations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void inputChannelType()
    {
        ChannelRig rig;
        QVERIFY(rig.link.HidPresent && rig.link.IsMultiChannel);
        rig.link.OutputModule = "3"; // an input channel
        rig.link.SignalCode = "2";
        rig.link.SetSignalType(3, QString(), 0);
        QVERIFY(rig.link.InternalCjc);
        QVERIFY(waitFor([&] { return !rig.sim.records.isEmpty(); }));
        QCOMPARE(rig.sim.records.size(), 1);
        QCOMPARE(rig.sim.records.first().size(), 1);
        const ChannelDevice::Record &r = rig.sim.records.first().first();
        QCOMPARE(r.channel, 3);
        QCOMPARE(r.command, 0);
        QCOMPARE(r.type, 2);
        // An output channel gets no type record.
        rig.link.OutputModule = "2";
        rig.link.SetSignalType(0, QString(), 0);
        qktest::wait(60);
        QCOMPARE(rig.sim.records.size(), 1);
    }

    // A run window closing leaves every analogue output channel at 0 ("10V" at 0 V), the input
    // and switch channels untouched: eight output channels, two reports.
    void outputsBackToZero()
    {
        ChannelRig rig;
        rig.link.ResetOutputModules();
        QVERIFY(waitFor([&] { return rig.sim.records.size() == 2; }));
        QStringList records;
        for (const QList<ChannelDevice::Record> &report : rig.sim.records)
            for (const ChannelDevice::Record &r : report)
                records << QStringLiteral("%1:%2:%3:%4").arg(r.channel).arg(r.command).arg(r.type).arg(
                    QString::fromLatin1(r.value.toHex()));
        QCOMPARE(records, (QStringList{"1:0:4:00000000", "2:0:4:00000000", "4:0:4:00000000", "6:0:4:00000000",
                                       "9:0:4:00000000", "10:0:4:00000000", "11:0:4:00000000", "12:0:4:00000000"}));
    }

    void frequencyOutputCarriesPulse()
    {
        ChannelRig rig;
        rig.link.OutputModule = "2";
        rig.link.SignalCode = "12";
        QVERIFY(rig.link.SetOutputValue("100", "", "5"));
        QVERIFY(waitFor([&] { return !rig.sim.records.isEmpty(); }));
        QList<int> types;
        for (const ChannelDevice::Record &r : rig.sim.records.first()) {
            QCOMPARE(r.channel, 2);
            types << r.type;
        }
        QCOMPARE(types, (QList<int>{12, 13, 14}));
    }

    void temperatureOutput()
    {
        ChannelRig rig;
        rig.link.OutputModule = "4";
        rig.link.SignalCode = "203"; // an RTD type
        QVERIFY(rig.link.SetOutputValue("-12.5", "", ""));
        QVERIFY(waitFor([&] { return !rig.sim.records.isEmpty(); }));
        const ChannelDevice::Record &r = rig.sim.records.first().first();
        QCOMPARE(r.channel, 4);
        QCOMPARE(r.command, 3);
        QCOMPARE(r.flags, 1); // resistance thermometer
        QCOMPARE(r.type, 3);
        QCOMPARE(r.value, bytes({0x80, 0, 0x04, 0xE2})); // 1250 hundredths, negative
    }
};

// A long run in real time, on a test program of its own: twenty steps over a real pseudo-terminal
// against an instrument that keeps two reports waiting, reports every 300 ms, resends 350 ms
// apart (its 340 ms wait, its wake and the program's answer) and loses five of the program's
// A0s in a row every seventh: six copies of reports made before an output after its
// acknowledgement. Every step owns its reading.
class TestBinaryRealLineRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void resendsSlowerThanTheTimerStoreOnlyOwnReadings()
    {
        RealLineRig rig;
        QVERIFY(rig.ok);
        rig.stream.intervalMs = 300;
        rig.stream.queueDepth = 2;
        rig.stream.reportBeforeCommand = true;
        rig.sim.wakeBehindPacket = true;
        rig.sim.sendGapMs = 150;
        rig.sim.answerTimeoutMs = 340;
        rig.sim.loseProgramAcksEvery = 7;
        rig.sim.programAcksLostInARow = 5;
        const int steps = 20;
        const StepRun run = runSteps(rig.device, rig.link, rig.env.seam, steps);
        QVERIFY2(run.wrong.isEmpty(), qPrintable(run.wrong.join(", ")));
        QVERIFY2(run.owned == steps, qPrintable(run.blanks.join(", ")));
        QCOMPARE(run.said, 0);
        QVERIFY(rig.sim.programAcksLost >= 5);
    }
};

QK_TEST(TestTextOperations)
QK_TEST(TestOldOperations)
QK_TEST(TestBinaryOperations)
QK_TEST(TestChannelOperations)
QK_TEST(TestBinaryRealLineRun)


#include "test_link_ops.moc"
