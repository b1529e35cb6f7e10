// The pressure-module window and the simulated transmitter: the unit conversion and the
// transmitter's mapping as plain functions, then both windows against the simulated
// calibrator (old pressure protocol, text protocol) as a technician uses them.
#include "control_actions.h"
#include "action_registry.h"
#include "control_rig.h"
#include "device_clock.h"
#include "modal_step.h"
#include "numtext.h"
#include "pressure_units.h"
#include "device_ops.h"
#include "pressure_window.h"
#include "realtime_opening.h"
#include "test_time.h"
#include "transmitter_mapping.h"
#include "transmitter_window.h"
#include "test_registry.h"
#include "widget_steps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>

namespace {
// Gives the old-protocol requests in the order they arrived, with their "\n\r" endings, so a test
// can compare exact lines. Latin-1 turns each byte into one character and loses none.
QStringList oldLines(const ControlRig &rig)
{
    QStringList out;
    for (const qksim::Request &r : rig.sim.received)
        if (r.oldProtocol)
            out << QString::fromLatin1(r.raw);
    return out;
}

// An old-protocol pressure module of the model on the rig's pty.
void pressureModule(ControlRig &rig, const QString &model)
{
    // The simulator and the link must be switched to the old protocol together, or one side would
    // not understand the other.
    rig.sim.setProtocol(qksim::SimCalibrator::Protocol::OldAscii);
    rig.link.OldProtocol = true;
    rig.link.DeviceId = model;
    rig.link.ModelCode = model;
    // This format explains the texts the tests expect: a reply of "12.5" is shown and logged as
    // "12.500", and "100000" as "100000.000".
    rig.link.PressureFormat = QStringLiteral("0.000");
    rig.link.UseOwnSignalTypes();
    rig.link.BuildModelSignalTypes();
}

// The transmitter's ranges as a user types them: input 0..500 onto output 4..20, on "mA无源".
void typeRanges(Tfmbsq *window)
{
    window->csc->setCurrentIndex(window->csc->findText(QStringLiteral("mA无源")));
    typeInto(window->e1, "0");
    typeInto(window->e2, "500");
    typeInto(window->e3, "4");
    typeInto(window->e4, "20");
}

// "读取" as a user presses it again while the shown value is not yet the device's answer: a
// loaded machine can deliver a byte-cut reply after the read's fixed wait.
bool readUntilShown(Tfmsskz386 &window, const QString &expected)
{
    // The text is compared straight after the click, which works because the click handler itself
    // waits for the reply. Ten presses bound the loop, so a value that does not come ends in false
    // and not in a hang. Several presses may log several rows, so callers should not count on one.
    for (int attempt = 0; attempt < 10; ++attempt) {
        QTest::mouseClick(window.RzBitBtn1, Qt::LeftButton);
        if (window.esc->text() == expected)
            return true;
    }
    return false;
}
} // namespace

class TestPressureUnits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows are one and the same pressure, 100 kPa = 0.1 MPa = 100000 Pa = 1 bar, so the test
    // can share one set of expected results. A wrong factor for one unit shows at once: 100000 Pa
    // taken as kPa would come out as 1000 bar.
    void convertsByItsOwnUnit_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("unit");
        QTest::newRow("kPa") << "100" << "kPa";
        QTest::newRow("MPa") << "0.1" << "MPa";
        QTest::newRow("Pa, not taken as kPa") << "100000" << "Pa";
        QTest::newRow("bar") << "1" << "bar";
        QTest::newRow("an unknown unit is the module's kPa") << "100" << "KPA?";
    }
    void convertsByItsOwnUnit()
    {
        QFETCH(QString, value);
        QFETCH(QString, unit);
        const auto pa = PressureInPa(value, unit);
        QVERIFY(pa);
        QCOMPARE(FormatFloat("0.000000", PressureInUnit(*pa, PressureUnitIndex("bar"))), QStringLiteral("1.000000"));
        // The expected values fix the factors in use at six decimals: 14.504 psi and 750.06 Torr
        // to the bar, which are rounded figures. A more exact factor such as 14.50377 would fail
        // here.
        QCOMPARE(FormatFloat("0.000000", PressureInUnit(*pa, PressureUnitIndex("psi"))), QStringLiteral("14.504000"));
        QCOMPARE(FormatFloat("0.000000", PressureInUnit(*pa, PressureUnitIndex("Torr"))), QStringLiteral("750.060000"));
    }

    void waterColumnIsPhysical()
    {
        // 1 inH2O is about 249.09 Pa.
        QVERIFY(qAbs(PressureInUnit(249.089, PressureUnitIndex("inH2O")) - 1.0) < 1e-4);
        // A state text and an empty text give no value at all; a 0 would look like a real
        // pressure.
        QVERIFY(!PressureInPa(QStringLiteral("超量程"), QStringLiteral("kPa")));
        QVERIFY(!PressureInPa(QString(), QStringLiteral("kPa")));
    }
};

class TestTransmitterMapping : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The input range is 0..500 in all rows. For "250" onto 4..20 the slope is 16 / 500 = 0.032,
    // so the result is 4 + 250 * 0.032 = 12. "-10" gives 4 - 0.32 = 3.68, below the output range.
    // Reversed limits make the slope -0.032 and 20 - 8 is again 12.
    void maps_data()
    {
        QTest::addColumn<double>("o1");
        QTest::addColumn<double>("o2");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<double>("expected");
        QTest::newRow("mid range") << 4.0 << 20.0 << "250" << 12.0;
        QTest::newRow("low end") << 4.0 << 20.0 << "0" << 4.0;
        QTest::newRow("high end") << 4.0 << 20.0 << "500" << 20.0;
        QTest::newRow("below range, no clamping") << 4.0 << 20.0 << "-10" << 3.68;
        QTest::newRow("reversed output") << 20.0 << 4.0 << "0" << 20.0;
        QTest::newRow("reversed output mid") << 20.0 << 4.0 << "250" << 12.0;
        // This text and a blank count as an input of 0, which maps to the low end, 4.
        QTest::newRow("nothing reported yet") << 4.0 << 20.0 << "???" << 4.0;
        QTest::newRow("blank") << 4.0 << 20.0 << " " << 4.0;
    }
    void maps()
    {
        QFETCH(double, o1);
        QFETCH(double, o2);
        QFETCH(QString, reading);
        QFETCH(double, expected);
        TransmitterRanges ranges;
        // ReadTransmitterRanges returns the message of a refusal, so an empty result means the
        // ranges were accepted and ranges is filled.
        QVERIFY(!ReadTransmitterRanges("0", "500", QString::number(o1), QString::number(o2), ranges));
        const auto x = TransmitterInput(reading);
        QVERIFY(x);
        QVERIFY(qAbs(MapTransmitterReading(*x, ranges.r1, ranges.slope(), ranges.o1) - expected) < 1e-9);
    }

    void refusesRanges_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a number") << QStringList{"0", "", "4", "20"} << "请输入范围、转化数据！";
        // Both pairs are equal here, and the message about the input pair must win.
        QTest::newRow("equal input first") << QStringList{"5", "5", "4", "4"} << "范围数据不能相等！";
        // The two limits differ by 1e-11 and still count as equal, so the check works with a
        // tolerance. An exact comparison would let nearly equal limits through.
        QTest::newRow("equal output") << QStringList{"0", "500", "4", "4.00000000001"} << "转化数据不能相等！";
    }
    void refusesRanges()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        TransmitterRanges ranges;
        // An accepted range becomes the empty string here and so fails the comparison with the
        // expected message.
        QCOMPARE(ReadTransmitterRanges(fields[0], fields[1], fields[2], fields[3], ranges).value_or(QString()), message);
    }

    void switchStateIsNoReading()
    {
        QVERIFY(!TransmitterInput(QStringLiteral("断开")));
    }

    // The text protocol takes the dialog's choice as the mode unchanged, while the binary one has
    // its own numbering: choice 1 becomes 0, 3 becomes 1 and 2 stays 2. Constant compensation
    // carries the typed temperature, ambient and internal carry -999. A cancelled dialog falls
    // back to constant compensation at 20, which is mode 0 in binary and 1 in text.
    void binaryCompensationNumbering_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("binary");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("value");
        QTest::newRow("binary constant") << 1 << true << 0 << 30.0;
        QTest::newRow("binary ambient") << 3 << true << 1 << -999.0;
        QTest::newRow("binary internal") << 2 << true << 2 << -999.0;
        QTest::newRow("binary cancelled") << -1 << true << 0 << 20.0;
        QTest::newRow("text constant") << 1 << false << 1 << 30.0;
        QTest::newRow("text cancelled") << -1 << false << 1 << 20.0;
    }
    void binaryCompensationNumbering()
    {
        QFETCH(int, choice);
        QFETCH(bool, binary);
        QFETCH(int, mode);
        QFETCH(double, value);
        std::optional<SignalParamAnswer> answer;
        // A choice of -1 leaves the answer empty, which is how a cancelled dialog reaches the
        // function.
        if (choice >= 0) {
            answer = SignalParamAnswer{};
            answer->Compensation = choice;
            // The temperature is filled in for every choice, so the -999 rows prove that it is
            // ignored where the compensation is not constant.
            answer->Temperature = QStringLiteral("30");
        }
        // The numbering must not depend on the side, so both sides are held to the same result.
        for (PanelSide side : {PanelSide::Output, PanelSide::Measure}) {
            const ParamOutcome out = TransmitterParamOutcome(QStringLiteral("热电偶 K"), side, binary, answer);
            QCOMPARE(out.mode, mode);
            QCOMPARE(out.value, value);
        }
    }
};

class TestPressureWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensByModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("electrical");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("QK3866 has no electrical side") << "QK3866" << false << QStringList{};
        QTest::newRow("QK3886 sends its first type") << "QK3886" << true << QStringList{"1:W:WORK:2:\n\r"};
    }
    void opensByModel()
    {
        QFETCH(QString, model);
        QFETCH(bool, electrical);
        QFETCH(QStringList, sent);
        ControlRig rig(model);
        QVERIFY(rig.ok);
        pressureModule(rig, model);
        // A QVERIFY that fails inside the step leaves just the lambda, and the step may not run at
        // all. The flag is set after the last check in it, so testing it outside shows that the
        // step got that far.
        bool checked = false;
        onNextModal([&](QWidget *w) {
            auto *window = qobject_cast<Tfmsskz386 *>(w);
            QVERIFY(window);
            QVERIFY(dm->RealtimeOpen);
            // The wait gives the opening's requests time to reach the simulator. It also makes the
            // empty list for QK3866 mean something, since a line sent late would still be caught.
            qktest::wait(300);
            QCOMPARE(window->CCL->isEnabled(), electrical);
            QCOMPARE(window->RzCheckBox3->isEnabled(), electrical);
            QCOMPARE(window->RzBitBtn2->isEnabled(), electrical);
            QCOMPARE(oldLines(rig), sent);
            // Before the first reply the pressure shows nothing.
            QVERIFY(window->esc->text().isEmpty());
            checked = true;
            QTest::mouseClick(window->RzBitBtn3, Qt::LeftButton);
        });
        RegisterControlActions();
        // The action runs the window modally and returns once the step above has closed it.
        // RealtimeOpen is therefore true inside the step and must be false again afterwards.
        ActionRegistry::instance().find(QStringLiteral("act_xt_sskz"))();
        QVERIFY(checked);
        QVERIFY(!dm->RealtimeOpen);
    }

    void readsAndConverts_data()
    {
        QTest::addColumn<QStringList>("reply");
        QTest::addColumn<int>("chunk");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("unit");
        QTest::newRow("kPa") << QStringList{"100.000", "KPA"} << 0 << "100.000" << "kPa";
        // A chunk size of 1 delivers the reply byte by byte, so the value must be put together
        // from many arrivals before it is shown.
        QTest::newRow("kPa cut at every byte") << QStringList{"100.000", "KPA"} << 1 << "100.000" << "kPa";
        QTest::newRow("Pa") << QStringList{"100000", "PA"} << 0 << "100000.000" << "Pa";
    }
    void readsAndConverts()
    {
        QFETCH(QStringList, reply);
        QFETCH(int, chunk);
        QFETCH(QString, shown);
        QFETCH(QString, unit);
        ControlRig rig(QStringLiteral("QK3886"));
        QVERIFY(rig.ok);
        pressureModule(rig, QStringLiteral("QK3886"));
        rig.sim.setOldReply(QStringLiteral("MRMD"), reply);
        rig.sim.chunkSize = chunk;
        Tfmsskz386 window(rig.link);
        window.show();
        qktest::wait(100);
        QVERIFY(readUntilShown(window, shown));
        QCOMPARE(window.lscdw->text(), unit);
        // All three replies amount to 1 bar, so the converted boxes hold the same numbers as in
        // TestPressureUnits, whichever unit the module reported.
        QCOMPARE(window.findChild<QLineEdit *>("RzNumericEdit3")->text(), QStringLiteral("1.000000"));
        QCOMPARE(window.findChild<QLineEdit *>("RzNumericEdit4")->text(), QStringLiteral("14.504000"));
        QCOMPARE(window.findChild<QLineEdit *>("RzNumericEdit2")->text(), QStringLiteral("750.060000"));
        // The last row is checked because readUntilShown may have pressed the button several
        // times, and an earlier press can have logged another row.
        const int last = dm->rmcl(1)->rowCount() - 1;
        QCOMPARE(logField(1, last, "f"), shown);
        QCOMPARE(logField(1, last, "dw"), unit);
        // Over range: shown as such, the panel keeps its values.
        rig.sim.setOldReply(QStringLiteral("MRMD"), {QStringLiteral("OVER"), QStringLiteral("KPA")});
        QVERIFY(readUntilShown(window, QStringLiteral("超量程")));
        QCOMPARE(window.findChild<QLineEdit *>("RzNumericEdit3")->text(), QStringLiteral("1.000000"));
        window.reject();
    }

    void continuousBothSides()
    {
        ControlRig rig(QStringLiteral("QK3886"));
        QVERIFY(rig.ok);
        pressureModule(rig, QStringLiteral("QK3886"));
        rig.sim.setOldReply(QStringLiteral("MRMD"), {QStringLiteral("12.5"), QStringLiteral("KPA")});
        // The electrical side reports over range as the number -99999. It must be logged as the
        // state text and not as a value.
        rig.sim.setOldReply(QStringLiteral("MRMDD"), {QStringLiteral("-99999")});
        Tfmsskz386 window(rig.link);
        window.show();
        qktest::wait(100);
        tick(window.RzCheckBox1);
        tick(window.RzCheckBox2);
        QVERIFY(window.RzBitBtn1->isHidden());
        QVERIFY(window.RzBitBtn2->isHidden());
        // Waiting for the second electrical row and then comparing the pressure log at once shows
        // that the two sides are read in step: neither may run ahead of or starve the other.
        QK_TRY_COMPARE_WITH_TIMEOUT(dm->rmcl(2)->rowCount(), 2, 3500);
        QCOMPARE(dm->rmcl(1)->rowCount(), 2);
        QCOMPARE(logField(2, 0, "f"), QStringLiteral("超量程"));
        QCOMPARE(logField(1, 1, "f"), QStringLiteral("12.500"));
        // A second tick clears the box again. The timer has to stop once both boxes are clear, and
        // the manual button comes back.
        tick(window.RzCheckBox1);
        tick(window.RzCheckBox2);
        QVERIFY(!window.Timer2->isActive());
        QVERIFY(!window.RzBitBtn1->isHidden());
        window.reject();
    }

    // The line breaks during the continuous read: the reading stops, the values shown are
    // cleared, and the loss is said once, not at every read, also to a user who reads each
    // box while replies still arrive. An answer that came just before the line died, inside
    // the read's wait, is not shown after the loss cleared the boxes.
    void lostLineStopsTheContinuousRead_data()
    {
        // readingMs is how long the simulated user leaves a message box open. While it is open
        // events still run, so a timer left active could start another read and raise a second
        // box.
        QTest::addColumn<int>("readingMs");
        QTest::addColumn<bool>("afterAnswer");
        QTest::newRow("boxes closed at once") << 0 << false;
        QTest::newRow("user reads each box") << 1500 << false;
        QTest::newRow("line dies after an answer") << 0 << true;
        QTest::newRow("line dies after an answer, user reads each box") << 1500 << true;
    }
    void lostLineStopsTheContinuousRead()
    {
        QFETCH(int, readingMs);
        QFETCH(bool, afterAnswer);
        ControlRig rig(QStringLiteral("QK3886"));
        QVERIFY(rig.ok);
        rig.env.seam.readingMs = readingMs;
        pressureModule(rig, QStringLiteral("QK3886"));
        rig.sim.setOldReply(QStringLiteral("MRMD"), {QStringLiteral("12.5"), QStringLiteral("KPA")});
        Tfmsskz386 window(rig.link);
        window.show();
        qktest::wait(100);
        tick(window.RzCheckBox1);
        // A value has to be on show before the line breaks; otherwise the empty text checked at
        // the end would prove nothing.
        QK_TRY_COMPARE_WITH_TIMEOUT(window.esc->text(), QStringLiteral("12.500"), 3500);
        if (afterAnswer) {
            // The next answer reads otherwise; the line dies 50 ms after it was asked for.
            rig.sim.setOldReply(QStringLiteral("MRMD"), {QStringLiteral("13.5"), QStringLiteral("KPA")});
            // The flag lets the first matching request alone schedule the break; requests after it
            // are ignored.
            bool armed = true;
            connect(&rig.sim, &qksim::SimCalibrator::requestReceived, &rig.sim, [&](const QString &name) {
                if (!armed || name != QLatin1String("MRMD"))
                    return;
                armed = false;
                // 50 ms falls after the answer has been sent but inside the read's fixed wait, so
                // the read finds both a complete answer and a dead line. The loss must win, and
                // "13.500" must not appear.
                DeviceTimer::singleShot(50, &rig.sim, [&rig] { rig.pty.close(); });
            });
            // Waiting here makes sure the line is really dead before the 4000 ms below begin to
            // count.
            QK_TRY_VERIFY(!rig.pty.isOpen());
        } else {
            rig.pty.close();
        }
        // Long enough for two boxes of 1500 ms in a row, so a repeated message would be in the
        // list by now.
        qktest::wait(4000);
        QCOMPARE(rig.env.seam.infos, QStringList{"标准表连接失败，无法发送指令！"});
        QVERIFY(!window.Timer2->isActive());
        QVERIFY(window.esc->text().isEmpty());
        window.reject();
        // Closing the window must not report the loss a second time.
        QCOMPARE(rig.env.seam.infos.size(), 1);
    }

    // The module answers 300 ms late: its late answer is no reading of the next request.
    // Continuous reading shows no value, logs no row and says so once.
    void lateAnswersAreNoReadings()
    {
        ControlRig rig(QStringLiteral("QK3886"));
        QVERIFY(rig.ok);
        pressureModule(rig, QStringLiteral("QK3886"));
        rig.sim.setOldReply(QStringLiteral("MRMD"), {QStringLiteral("12.5"), QStringLiteral("KPA")});
        // The delay is longer than a read waits, so each answer arrives when its own read has
        // already given up.
        rig.sim.replyDelayMs = 300;
        Tfmsskz386 window(rig.link);
        window.show();
        qktest::wait(100);
        tick(window.RzCheckBox1);
        qktest::wait(3500);
        QVERIFY(rig.link.SecondValue.startsWith(QStringLiteral("12.5"))); // the answers did come, late
        QVERIFY(window.esc->text().isEmpty());
        QCOMPARE(dm->rmcl(1)->rowCount(), 0);
        // The time allows for several failed reads, yet the message must appear once. The count
        // looks for this message alone.
        QCOMPARE(rig.env.seam.infos.count(NoReadingMessage()), 1);
        tick(window.RzCheckBox1);
        window.reject();
    }

    // Closed while a read waits for its answer: the read that ends afterwards adds nothing
    // to the logs, which the next opening starts empty anyway.
    // (freed: as when its owner goes while the read waits.)
    void closedWhileAReadWaits_data()
    {
        QTest::addColumn<bool>("pressure");
        QTest::addColumn<bool>("freed");
        QTest::newRow("pressure") << true << false;
        QTest::newRow("electrical") << false << false;
        QTest::newRow("pressure, window freed") << true << true;
        QTest::newRow("electrical, window freed") << false << true;
    }
    void closedWhileAReadWaits()
    {
        QFETCH(bool, pressure);
        QFETCH(bool, freed);
        ControlRig rig(QStringLiteral("QK3886"));
        QVERIFY(rig.ok);
        pressureModule(rig, QStringLiteral("QK3886"));
        rig.sim.setOldReply(QStringLiteral("MRMD"), {QStringLiteral("12.5"), QStringLiteral("KPA")});
        rig.sim.setOldReply(QStringLiteral("MRMDD"), {QStringLiteral("3.5")});
        // Pressure readings go to log 1 and electrical ones to log 2; the test watches the log of
        // the side whose button it presses.
        const int log = pressure ? 1 : 2;
        // The window is on the heap because some rows delete it in the middle of its own click
        // handler. The QPointer turns null when that happens, so the test can look at it
        // afterwards without touching freed memory.
        QPointer<Tfmsskz386> window = new Tfmsskz386(rig.link);
        window->show();
        qktest::wait(300);
        // Opening the window logs nothing by itself, so a row found at the end could come only
        // from the read under test.
        QCOMPARE(dm->rmcl(log)->rowCount(), 0);
        // Started before the click, since the click does not return until the read is over. The
        // read's wait lets events run, so the timer fires in the middle of it. The lambda holds
        // its own QPointer and has no window as context.
        DeviceTimer::singleShot(50, nullptr, [window, freed] {
            if (freed)
                delete window.data();
            else
                window->reject();
        });
        QTest::mouseClick(pressure ? window->RzBitBtn1 : window->RzBitBtn2, Qt::LeftButton);
        // In the freed rows this proves that the window went away while the click was still
        // running; in the others that closing alone does not delete it.
        QCOMPARE(window.isNull(), freed);
        QCOMPARE(dm->rmcl(log)->rowCount(), 0);
        // Frees the window in the rows that merely closed it; deleting a null pointer does
        // nothing.
        delete window.data();
    }

    void zeroAndLoopSupply()
    {
        ControlRig rig(QStringLiteral("QK3886"));
        QVERIFY(rig.ok);
        pressureModule(rig, QStringLiteral("QK3886"));
        Tfmsskz386 window(rig.link);
        window.show();
        qktest::wait(300);
        // Drops the type command sent on opening, so that the list below holds the user's actions
        // and nothing else.
        rig.forget();
        QTest::mouseClick(window.bjl4, Qt::LeftButton);
        QTest::mouseClick(window.bjl4, Qt::LeftButton);
        tick(window.RzCheckBox3);
        // Two presses must give two zero commands, so repeated presses are not merged. The
        // comparison retries because the lines reach the simulator some time after the clicks.
        QK_TRY_COMPARE(oldLines(rig), (QStringList{"1:W:WZERO:0:0:\n\r", "1:W:WZERO:0:0:\n\r", "1:W:PW24V:1:\n\r"}));
        QK_TRY_COMPARE(rig.link.LoopPowerState, std::uint8_t(1));
        window.reject();
    }
};

class TestTransmitterWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // With the ranges 0..500 and 4..20 a reading of "250" maps to 4 + 250 * 16 / 500 = 12. An
    // empty expected output stands for a run that goes on without logging or sending.
    void mapsAndOutputs_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("output");
        QTest::newRow("a reading") << "250" << "12";
        QTest::newRow("a switch state sends nothing") << "断开" << "";
    }
    void mapsAndOutputs()
    {
        QFETCH(QString, reading);
        QFETCH(QString, output);
        ControlRig rig(QStringLiteral("416A2024001"));
        QVERIFY(rig.ok);
        rig.single(QStringLiteral("416"));
        // The run takes its input from the link, so presetting the value stands in for a live
        // measurement.
        rig.link.MeasureValue = reading;
        bool checked = false;
        onNextModal([&](QWidget *w) {
            auto *window = qobject_cast<Tfmbsq *>(w);
            QVERIFY(window);
            // findText gives -1 for an entry that is missing, so pressure must not be offered on
            // either side.
            QCOMPARE(window->ccl->findText(QStringLiteral("压力")), -1);
            QCOMPARE(window->csc->findText(QStringLiteral("压力")), -1);
            window->csc->setCurrentIndex(window->csc->findText(QStringLiteral("mA无源")));
            QVERIFY(window->csc->currentIndex() >= 0);
            typeInto(window->e1, "0");
            typeInto(window->e2, "500");
            typeInto(window->e3, "4");
            typeInto(window->e4, "20");
            // Choosing a type sends commands of its own. They have to be out of the way before the
            // start, because the next comparison expects exactly the two requests of the start.
            rig.settle();
            QTest::mouseClick(window->Bstart, Qt::LeftButton);
            QK_TRY_COMPARE(rig.names(), (QStringList{"COMO", "RTCI"}));
            QVERIFY(!window->Bstart->isEnabled());
            // From here on the received requests belong to the running ticks.
            rig.forget();
            // Time enough for at least two ticks, which the row count below relies on.
            qktest::wait(1200);
            // Collects the third field, the value, of every output command in the order sent.
            const QStringList outputs = [&] {
                QStringList values;
                for (const qksim::Request &r : rig.sim.received)
                    if (r.name == QLatin1String("OS"))
                        values << r.fields.value(2);
                return values;
            }();
            if (output.isEmpty()) {
                // A switch state must leave neither a row nor a command, although the run itself
                // has started.
                QCOMPARE(window->r_temp2->rowCount(), 0);
                QVERIFY(outputs.isEmpty());
            } else {
                QVERIFY(window->r_temp2->rowCount() >= 2);
                QCOMPARE(window->r_temp2->item(0, 2)->text(), output);
                QVERIFY(!outputs.isEmpty());
                // Compared as numbers, because the command may write 12 with other decimals than
                // the table does.
                QCOMPARE(outputs.first().toDouble(), output.toDouble());
                QVERIFY(window->footer->text().contains(QStringLiteral("12")));
            }
            // A range field emptied during the run skips the ticks.
            const int rows = window->r_temp2->rowCount();
            window->e1->clear();
            rig.forget();
            qktest::wait(700);
            // The run is still on, so the unchanged row count shows that the ticks are passed over
            // while a limit is missing.
            QCOMPARE(window->r_temp2->rowCount(), rows);
            QVERIFY(!rig.names().contains(QStringLiteral("OS")));
            QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
            checked = true;
        });
        RegisterControlActions();
        ActionRegistry::instance().find(QStringLiteral("act_xx_bsq"))();
        QVERIFY(checked);
        // Closing ends the run and undoes the two start requests in reverse order. The list was
        // emptied after the range field was cleared, so these two are all that may follow.
        QK_TRY_COMPARE(rig.names(), (QStringList{"RTCO", "COMI"}));
    }

    // The line breaks during a run: the run stops and the loss is said once, not at every
    // tick, also to a user who reads each box while the window's timers could still run;
    // closing says nothing more and sends nothing.
    void lostLineStopsTheRun_data()
    {
        QTest::addColumn<int>("readingMs");
        QTest::newRow("boxes closed at once") << 0;
        QTest::newRow("user reads each box") << 1500;
    }
    void lostLineStopsTheRun()
    {
        QFETCH(int, readingMs);
        ControlRig rig(QStringLiteral("416A2024001"));
        QVERIFY(rig.ok);
        rig.env.seam.readingMs = readingMs;
        rig.single(QStringLiteral("416"));
        rig.link.MeasureValue = QStringLiteral("250");
        // The messages are copied before the window closes. Comparing the copy with the final list
        // then shows that closing adds none.
        QStringList infosAtClose;
        bool checked = false;
        onNextModal([&](QWidget *w) {
            auto *window = qobject_cast<Tfmbsq *>(w);
            QVERIFY(window);
            typeRanges(window);
            QTest::mouseClick(window->Bstart, Qt::LeftButton);
            QVERIFY(window->Timer1->isActive());
            qktest::wait(700);
            rig.pty.close();
            // 4000 ms leaves room for a second 1500 ms box after the first, which a timer still
            // running would raise.
            qktest::wait(4000);
            infosAtClose = rig.env.seam.infos;
            QVERIFY(!window->Timer1->isActive());
            QVERIFY(window->Bstart->isEnabled());
            QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
            checked = true;
        });
        RegisterControlActions();
        ActionRegistry::instance().find(QStringLiteral("act_xx_bsq"))();
        QVERIFY(checked);
        QCOMPARE(infosAtClose, QStringList{"标准表连接失败，无法发送指令！"});
        QCOMPARE(rig.env.seam.infos, infosAtClose);
    }

    // The network peer goes away during a run: a link that reconnects is not live, so the run
    // stops at once; no row is logged after the loss (nor counted in the averages), the loss
    // is said once and only the reconnection's identity requests go out. A peer that answers
    // again leaves the window stopped until the user starts it again; one that stays silent
    // ends the reconnection without a second box.
    void networkLossStopsTheRun_data()
    {
        QTest::addColumn<bool>("peerBack");
        QTest::newRow("peer gone") << false;
        QTest::newRow("peer back") << true;
    }
    void networkLossStopsTheRun()
    {
        QFETCH(bool, peerBack);
        ControlRig rig(QStringLiteral("416A2024001"));
        QVERIFY(rig.ok);
        // The rig must be on the network before it identifies, so that the identity is read over
        // the connection that is dropped later.
        QVERIFY(rig.useNetwork());
        QVERIFY(rig.identify());
        rig.single(QStringLiteral("416"));
        rig.link.MeasureValue = QStringLiteral("250");
        int rowsAtLoss = -1;
        QString footerAtLoss;
        bool checked = false;
        onNextModal([&](QWidget *w) {
            auto *window = qobject_cast<Tfmbsq *>(w);
            // The checks sit in a lambda of their own because a failing QVERIFY returns from the
            // function around it. Control then still reaches the click that closes the window;
            // without that the modal action would not return and the test would hang.
            [&] {
                QVERIFY(window);
                typeRanges(window);
                QTest::mouseClick(window->Bstart, Qt::LeftButton);
                QK_TRY_VERIFY(window->r_temp2->rowCount() >= 2);
                QVERIFY(rig.env.seam.infos.isEmpty());
                // The rows and the footer are noted at the moment of the loss, because later is
                // too late to tell whether a tick slipped in between. The requests are dropped at
                // the same moment, so that names() lists just what the reconnection sends. Using
                // the window as context ends the connection with it.
                connect(&rig.device, &DeviceLink::networkLost, window, [&] {
                    rowsAtLoss = window->r_temp2->rowCount();
                    footerAtLoss = window->footer->text();
                    rig.forget();
                });
                // This must be set before the drop, because the reconnection already asks for the
                // identity inside that call.
                rig.sim.silent = !peerBack;
                // The reconnection runs inside (its waits pump events) until it ends.
                rig.net->dropConnection();
                qktest::wait(2000);
                QCOMPARE(rig.link.Connected, peerBack);
                QVERIFY(!window->Timer1->isActive());
                QVERIFY(window->Bstart->isEnabled());
                // Unchanged rows and footer mean that no tick was logged or averaged after the
                // loss, even though the reconnection let events run.
                QCOMPARE(window->r_temp2->rowCount(), rowsAtLoss);
                QCOMPARE(window->footer->text(), footerAtLoss);
                const QStringList sent = rig.names();
                QVERIFY(sent.contains(QStringLiteral("IDN")));
                if (peerBack) {
                    // The identity's own hand-back to the keys, on the live link again.
                    QCOMPARE(sent, (QStringList{"IDN", "RTCO", "COMI"}));
                    rig.forget();
                    QTest::mouseClick(window->Bstart, Qt::LeftButton);
                    QK_TRY_VERIFY(window->r_temp2->rowCount() >= 2);
                    QVERIFY(rig.names().contains(QStringLiteral("OS")));
                    QTest::mouseClick(window->Bend, Qt::LeftButton);
                } else {
                    // The expected list is made as long as the received one, so the number of
                    // attempts is free but any request other than IDN fails.
                    QCOMPARE(sent, QStringList(sent.size(), QStringLiteral("IDN")));
                }
                QCOMPARE(rig.env.seam.infos, QStringList{"标准表连接失败，无法发送指令！"});
                checked = true;
            }();
            if (window)
                QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
        });
        RegisterControlActions();
        ActionRegistry::instance().find(QStringLiteral("act_xx_bsq"))();
        QVERIFY(checked);
        // Checked again after closing, which must not repeat the message.
        QCOMPARE(rig.env.seam.infos, QStringList{"标准表连接失败，无法发送指令！"});
    }

    // On the two-module models the menu's own step runs the one module picker with both
    // roles; the window then opens with those modules, asking no picker of its own.
    void modularOpensWithTheMenusModules()
    {
        ControlRig rig(QStringLiteral("026A2023001"));
        QVERIFY(rig.ok);
        // The modules are set in the simulator before the identification, which is what brings
        // them and their signal types to the link.
        rig.realtime.setModules({QStringLiteral("A1001"), QStringLiteral("B2002")});
        QVERIFY(rig.identify());
        // As the menu's picker leaves them: output module 1, measurement module 2.
        rig.link.OutputModule = QStringLiteral("1");
        rig.link.OutputTypes = &rig.link.Module(1).SignalTypes;
        rig.link.MeasureModule = QStringLiteral("2");
        rig.link.MeasureTypes = &rig.link.Module(2).SignalTypes;
        // With an empty type list the count compared in the step could match by accident, so both
        // lists must hold something first.
        QVERIFY(!rig.link.Module(1).SignalTypes.isEmpty() && !rig.link.Module(2).SignalTypes.isEmpty());
        QStringList modals;
        // A std::function, because the step arms itself again by name. It notes the class of each
        // modal window it meets, and the list at the end must hold the transmitter window alone.
        std::function<void(QWidget *)> step = [&](QWidget *w) {
            modals << QString::fromLatin1(w->metaObject()->className());
            if (auto *window = qobject_cast<Tfmbsq *>(w)) {
                // The output box must offer the types of module 1, the output module, and not
                // those of the measurement side.
                QCOMPARE(window->csc->count(), rig.link.Module(1).SignalTypes.size());
                window->close();
            } else {
                w->close(); // a picker: cancelled, which ends the action on today's code
                // The limit of four keeps a picker that reopens after each cancel from looping for
                // good.
                if (modals.size() < 4)
                    onNextModal(step);
            }
        };
        onNextModal(step);
        RegisterControlActions();
        ActionRegistry::instance().find(QStringLiteral("act_xx_bsq"))();
        ActionRegistry::instance().clear();
        QCOMPARE(modals, QStringList{"Tfmbsq"});
        QCOMPARE(rig.link.OutputModule, QStringLiteral("1"));
        QCOMPARE(rig.link.MeasureModule, QStringLiteral("2"));
    }

    // The loop-supply interlock steps the side just changed back one entry, and that entry
    // is then the type in force: it is sent to the calibrator, not only shown.
    void interlockAppliesTheEntrySteppedBackTo_data()
    {
        // The side that is set second is the one refused. With the measurement set first the
        // output steps back and sends ":OS:1:4:", where 1 is its module; the other way round the
        // measurement sends ":MS:2:4:" for module 2.
        QTest::addColumn<bool>("outputFirst");
        QTest::addColumn<QString>("sent"); // the stepped-back side's type command
        QTest::newRow("output refused") << false << ":OS:1:4:";
        QTest::newRow("measurement refused") << true << ":MS:2:4:";
    }
    void interlockAppliesTheEntrySteppedBackTo()
    {
        QFETCH(bool, outputFirst);
        QFETCH(QString, sent);
        ControlRig rig(QStringLiteral("416A2024001"));
        QVERIFY(rig.ok);
        rig.single(QStringLiteral("416"));
        // These numbers appear in the commands searched for below, so they have to differ for the
        // two sides to be told apart.
        rig.link.OutputModule = QStringLiteral("1");
        rig.link.MeasureModule = QStringLiteral("2");
        Tfmbsq window(rig.link);
        window.show();
        QComboBox *first = outputFirst ? window.csc : window.ccl;
        QComboBox *second = outputFirst ? window.ccl : window.csc;
        QVERIFY(choose(first, QStringLiteral("mA+24V")));
        // Lets the commands of the first, accepted choice pass before the second choice is made.
        rig.settle();
        QVERIFY(choose(second, QStringLiteral("mA+24V")));
        QCOMPARE(rig.env.seam.infos.size(), 1);
        QCOMPARE(second->currentText(), QStringLiteral("mA无源"));
        // The link must hold the code of the entry stepped back to, the same 4 that stands in the
        // expected command.
        QCOMPARE(rig.link.SignalCode, QStringLiteral("4"));
        qktest::wait(200);
        bool found = false;
        // The prefix may stand anywhere among the requests, and what follows it is left open,
        // because the step back can send more than this one command.
        for (const QString &body : rig.bodies())
            found = found || body.startsWith(sent);
        QVERIFY2(found, qPrintable(rig.bodies().join(' ')));
        window.reject();
    }

    // Both pairs are equal, so this also shows in the window that the input pair is reported first
    // and that one press gives one message. A refused start must leave the button usable, the
    // timer stopped and the line quiet.
    void refusesEqualLimits()
    {
        ControlRig rig(QStringLiteral("416A2024001"));
        QVERIFY(rig.ok);
        rig.single(QStringLiteral("416"));
        Tfmbsq window(rig.link);
        window.show();
        typeInto(window.e1, "5");
        typeInto(window.e2, "5");
        typeInto(window.e3, "4");
        typeInto(window.e4, "4");
        rig.settle();
        QTest::mouseClick(window.Bstart, Qt::LeftButton);
        QCOMPARE(rig.env.seam.infos, QStringList{"范围数据不能相等！"});
        QVERIFY(window.Bstart->isEnabled());
        QVERIFY(!window.Timer1->isActive());
        QVERIFY(rig.names().isEmpty());
    }
};

// Each class is registered by itself. They are defined in a .cpp file and use Q_OBJECT, so the
// .moc include has to follow them, or their meta-object code would be missing when linking.
QK_TEST(TestPressureUnits)
QK_TEST(TestTransmitterMapping)
QK_TEST(TestPressureWindow)
QK_TEST(TestTransmitterWindow)
#include "test_pressure_transmitter.moc"
