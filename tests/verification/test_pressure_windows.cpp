// The pressure signal windows: which one a module opens, how readings are shown, the steps a
// user walks and records, and the calibrator traffic of each protocol family.
#include "device_clock.h"
#include "modal_step.h"
#include "pressure_windows.h"
#include "signal_params.h"
#include "test_registry.h"
#include "test_time.h"
#include "binary_family.h"
#include "device_ops.h"
#include "sim_loopback.h"
#include "sim_streams.h"
#include "leave_window.h"
#include "vf_rig.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <memory>

using vftest::execWith;
using vftest::Leave;
using vftest::leaveAnswering;
using vftest::named;
using vftest::SerialRig;
using vftest::waitFor;

namespace {
void click(PressureSignalWindow &w, const QString &caption)
{
    QTest::mouseClick(w.button(caption), Qt::LeftButton);
}

constexpr int kOtherWindowClosingCode = 42; // the programmed-output editor's last command

void fillSteps(PressureSignalWindow &w)
{
    w.r_temp3 = {"0", "50", "100"};
    w.r_temp5 = {"4", "12", "20"};
    w.r_temp4 = {"", "", "old"};
}

const QString kChooseSignal = QStringLiteral("请选择变送输出的信号类型！");
} // namespace

class TestPressureLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void choice_data()
    {
        QTest::addColumn<QString>("deviceId");
        QTest::addColumn<bool>("old");
        QTest::addColumn<int>("kind");
        QTest::newRow("QK4 text") << "416A2024001" << false << int(PressureWindowKind::Qk41x);
        QTest::newRow("QK4 over the old protocol") << "4860001" << true << int(PressureWindowKind::Qk41x);
        QTest::newRow("old module") << "3886A001" << true << int(PressureWindowKind::Qk386);
        QTest::newRow("other calibrator") << "026A2024001" << false << int(PressureWindowKind::None);
        QTest::newRow("nothing linked") << "" << false << int(PressureWindowKind::None);
    }
    void choice()
    {
        QFETCH(QString, deviceId);
        QFETCH(bool, old);
        QFETCH(int, kind);
        TBjb link;
        link.DeviceId = deviceId;
        link.OldProtocol = old;
        QCOMPARE(int(ChoosePressureWindow(link)), kind);
    }

    void readings_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("pressure");
        QTest::addColumn<QString>("signal");
        QTest::newRow("number") << "0.5" << "0.500" << "0.5";
        QTest::newRow("over range") << "-99999" << "超量程" << "超量程";
        QTest::newRow("over range, formatted") << "-99999.00" << "超量程" << "超量程";
        QTest::newRow("nothing yet") << "" << "" << "";
        QTest::newRow("not a number") << "???" << "" << "???";
    }
    void readings()
    {
        QFETCH(QString, reading);
        QFETCH(QString, pressure);
        QFETCH(QString, signal);
        QCOMPARE(PressureReadingText(reading, "0.000"), pressure);
        QCOMPARE(SignalReadingText(reading), signal);
    }

    void binarySetup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("wiring");
        QTest::addColumn<int>("compensation");
        QTest::addColumn<int>("option");
        QTest::addColumn<double>("value");
        QTest::newRow("RTD, three wires") << "热电阻 Pt100" << true << 1 << -1 << 2 << 0.0;
        QTest::newRow("ohms, not confirmed") << "电阻 Ω" << false << 0 << -1 << 3 << 0.0;
        QTest::newRow("thermocouple, fixed") << "热电偶 K" << true << -1 << 0 << 0 << 25.5;
        QTest::newRow("thermocouple, internal") << "热电偶 K" << true << -1 << 1 << 2 << 0.0;
        QTest::newRow("thermocouple, ambient") << "热电偶 K" << true << -1 << 2 << 1 << 0.0;
        QTest::newRow("thermocouple, not confirmed") << "热电偶 K" << false << -1 << 2 << 0 << 20.0;
        QTest::newRow("loop supply") << "mA(24V)" << false << -1 << -1 << 24 << 0.0;
        QTest::newRow("plain") << "DC V" << false << -1 << -1 << 0 << 0.0;
    }
    void binarySetup()
    {
        QFETCH(QString, name);
        QFETCH(bool, confirmed);
        QFETCH(int, wiring);
        QFETCH(int, compensation);
        QFETCH(int, option);
        QFETCH(double, value);
        const TransmitterSetup s = BinaryTransmitterSetup(name, confirmed, wiring, compensation, 25.5);
        QCOMPARE(s.option, option);
        QCOMPARE(s.value, value);
    }

    void steps()
    {
        const QStringList rows{"a", "b"};
        PressureSteps s(&rows);
        s.first();
        QVERIFY(!s.previous());
        QVERIFY(s.next());
        QVERIFY(!s.next());
        QCOMPARE(s.current(), 2);
    }
};

class TestPressureWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An old pressure module: the signal's working type, readings changing between polls, the
    // steps with their refusals, and "提交数据" recording the current reading.
    void oldModuleRun_data()
    {
        QTest::addColumn<int>("chunk");
        QTest::newRow("replies cut at every byte") << 1;
        QTest::newRow("whole replies") << 0;
    }
    void oldModuleRun()
    {
        QFETCH(int, chunk);
        SerialRig rig(qksim::SimCalibrator::Protocol::OldAscii, "QK3886A001", "QK3886", chunk);
        QVERIFY(rig.ok);
        rig.link.PressureFormat = "0.000";
        rig.state.pressureReadings = {"0.5"};
        rig.state.measureReadings = {"4.002"};
        Tfmsc386 window;
        fillSteps(window);
        QString recorded;
        QString stepLine;
        const int result = execWith(window, [&] {
            QVERIFY(waitFor([&] { return rig.state.workCode == "0"; })); // no signal chosen yet
            click(window, "下一步");
            click(window, "记录");
            QCOMPARE(window.currentStep(), 1);
            window.signalCombo()->setCurrentIndex(2); // "mA"
            QVERIFY(waitFor([&] { return rig.state.workCode == "3"; }));
            // Replies are not matched to requests: each reading is awaited on its own, and the
            // instrument's readings change only once the window has shown the first ones.
            QVERIFY(waitFor([&] { return window.pressureReading()->text() == "0.500"; }));
            QVERIFY(waitFor([&] { return window.signalReading()->text() == "4.002"; }));
            rig.state.pressureReadings = {"OVER"};
            rig.state.measureReadings = {"12.5"};
            QVERIFY(waitFor([&] { return window.pressureReading()->text() == "超量程"; }));
            QVERIFY(waitFor([&] { return window.signalReading()->text() == "12.5"; }));
            click(window, "记录");
            recorded = window.recordedValue()->text();
            click(window, "上一步");
            click(window, "下一步");
            click(window, "下一步");
            stepLine = window.stepLine()->text();
            click(window, "下一步");
            QCOMPARE(window.currentStep(), 3);
            // Step 1's reading is no reading of step 3: it waits for its own.
            QCOMPARE(window.signalReading()->text(), QString());
            QVERIFY(waitFor([&] { return window.signalReading()->text() == "12.5"; }));
            click(window, "提交数据");
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(recorded, QString("12.5"));
        QCOMPARE(stepLine, QString("当前 3 步/共 3 步"));
        QCOMPARE(window.r_temp4, (QStringList{"12.5", "", "12.5"}));
        QCOMPARE(rig.env.seam.infos, (QStringList{kChooseSignal, kChooseSignal, "已经到头了", "已经完成所有步骤！"}));
        // Nothing is asked of the module once the window is gone.
        const int count = int(rig.sim.received.size());
        qktest::wait(1300);
        QCOMPARE(int(rig.sim.received.size()), count);
    }

    // The old module reports its pressure unit; a range past 1000 kPa is read in MPa.
    void oldModulePressureUnit_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("unit");
        QTest::newRow("kPa range") << 1.0 << "250.000" << "kPa";
        QTest::newRow("range scaled to MPa") << 1000.0 << "0.250" << "MPa";
    }
    void oldModulePressureUnit()
    {
        QFETCH(double, scale);
        QFETCH(QString, reading);
        QFETCH(QString, unit);
        SerialRig rig(qksim::SimCalibrator::Protocol::OldAscii, "QK3886A001", "QK3886");
        QVERIFY(rig.ok);
        rig.link.PressureFormat = "0.000";
        rig.link.PressureScale = scale; // as the module's range reply sets it
        rig.state.pressureReadings = {"250"};
        Tfmsc386 window;
        fillSteps(window);
        execWith(window, [&] {
            QVERIFY(waitFor([&] { return window.pressureReading()->text() == reading; }));
            QVERIFY(window.pressureUnit()->isVisible());
            QCOMPARE(window.pressureUnit()->text(), unit);
            window.reject();
        });
    }

    // A text-protocol link before leaves the output's type code ("1") where the old module's
    // pressure unit goes: until the module reports a pressure the window shows no unit.
    void oldModuleUnitOnlyWithReading()
    {
        SerialRig rig(qksim::SimCalibrator::Protocol::OldAscii, "QK3886A001", "QK3886");
        QVERIFY(rig.ok);
        rig.link.OldProtocol = false;
        rig.parser.ParseDeviceReply(qksim::SimCalibrator::textFrame("XOS", {"1", "1"}), 0);
        rig.link.OldProtocol = true;
        rig.link.PressureFormat = "0.000";
        Tfmsc386 window;
        fillSteps(window);
        execWith(window, [&] {
            // An unanswered pressure request is given up only after the link's guard time, so
            // the second request and the answered one each come a guard time later.
            QVERIFY(waitFor([&] { return named(rig.sim, "MRMD").size() > 1; }, 10000));
            qktest::wait(300);
            QCOMPARE(window.pressureReading()->text(), QString());
            QCOMPARE(window.pressureUnit()->text(), QString());
            rig.state.pressureReadings = {"250"};
            QVERIFY(waitFor([&] { return window.pressureReading()->text() == "250.000"; }, 10000));
            QCOMPARE(window.pressureUnit()->text(), QString("kPa"));
            window.reject();
        });
    }

    // The simulator a newcomer tries a JJG 882 run with (qksim --old): the pressure applied by
    // hand is what the module reads, and its mA input a 0-1 MPa transmitter on that pressure
    // (4 + 16 × p / 1 MPa: 4, 12, 20 mA at 0, 0.5, 1 MPa). The module's range (-0.1 to 2.5
    // MPa) has the readings shown in MPa.
    void oldModuleLoopBack()
    {
        SerialRig rig(qksim::SimCalibrator::Protocol::OldAscii, "QK3886A001", "QK3886");
        QVERIFY(rig.ok);
        rig.sim.pressureRange = {"-100", "2500"};
        rig.link.PressureScale = 1000; // as the module's range reply sets it
        rig.link.PressureFormat = "0.000";
        qksim::LoopBack loop(&rig.sim, nullptr);
        loop.setTransmitterRange(0, 1000);
        Tfmsc386 window;
        window.r_temp3 = {"0.000", "0.500", "1.000"};
        window.r_temp5 = {"4.000", "12.000", "20.000"};
        window.r_temp4 = {"", "", ""};
        const QStringList pressures{"0", "500", "1000"};
        QStringList shown;
        const int result = execWith(window, [&] {
            window.signalCombo()->setCurrentIndex(2); // "mA"
            QVERIFY(waitFor([&] { return rig.state.workCode == "3"; }));
            for (int step = 0; step < 3; ++step) {
                loop.setPressure(pressures.at(step).toDouble());
                const QString expected = window.r_temp5.at(step) + "0";
                QVERIFY2(waitFor([&] { return window.signalReading()->text() == expected; }),
                         qPrintable(window.signalReading()->text()));
                shown << window.pressureReading()->text() + " " + window.pressureUnit()->text();
                click(window, "记录");
                if (step < 2)
                    click(window, "下一步");
            }
            click(window, "提交数据");
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(shown, (QStringList{"0.000 MPa", "0.500 MPa", "1.000 MPa"}));
        QCOMPARE(window.r_temp4, (QStringList{"4.0000", "12.0000", "20.0000"}));
        QVERIFY2(rig.env.seam.infos.isEmpty(), qPrintable(rig.env.seam.infos.join('|')));
    }

    void closeKeepsCallerValues()
    {
        SerialRig rig(qksim::SimCalibrator::Protocol::OldAscii, "QK3886A001", "QK3886");
        QVERIFY(rig.ok);
        Tfmsc386 window;
        fillSteps(window);
        window.signalCombo()->setCurrentIndex(1); // preselected by the caller: "V"
        const int result = execWith(window, [&] {
            QVERIFY(waitFor([&] { return rig.state.workCode == "2"; }));
            click(window, "记录");
            click(window, "关闭");
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(named(rig.sim, "WORK").size(), 1); // the preselection sent nothing before the show
        QCOMPARE(window.r_temp4.at(2), QString("old"));
    }

    // Leaving without "提交数据" after a step's reading was recorded: the close box and Esc ask
    // first, and "取消" keeps the window polling and the calibrator as it was; "确定" closes
    // as "关闭" does, the source of a QK4 back to zero. "关闭" itself, a window where nothing
    // was recorded, and a reading recorded over the same value the step held ask nothing.
    void leavingAsksBeforeDroppingReadings_data()
    {
        QTest::addColumn<bool>("old");
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("record");
        QTest::addColumn<QString>("held"); // the caller's reading of step 1
        QTest::addColumn<bool>("asks");
        QTest::newRow("QK3886, close box") << true << int(Leave::CloseBox) << true << "" << true;
        QTest::newRow("QK3886, Esc") << true << int(Leave::Escape) << true << "3.9" << true;
        QTest::newRow("QK4, close box") << false << int(Leave::CloseBox) << true << "" << true;
        QTest::newRow("QK4, Esc") << false << int(Leave::Escape) << true << "" << true;
        QTest::newRow("QK4, 关闭") << false << int(Leave::CloseButton) << true << "" << false;
        QTest::newRow("QK4, nothing recorded") << false << int(Leave::CloseBox) << false << "" << false;
        QTest::newRow("QK3886, the same value recorded") << true << int(Leave::Escape) << true << "4.002" << false;
    }
    void leavingAsksBeforeDroppingReadings()
    {
        QFETCH(bool, old);
        QFETCH(int, way);
        QFETCH(bool, record);
        QFETCH(QString, held);
        QFETCH(bool, asks);
        SerialRig rig(old ? qksim::SimCalibrator::Protocol::OldAscii : qksim::SimCalibrator::Protocol::Text,
                      old ? "QK3886A001" : "416A2024001", old ? "QK3886" : "416");
        QVERIFY(rig.ok);
        rig.link.OwnMeasureTypes() = {tdw{4, 0, 22, "0.000", "mA", "mA"}};
        rig.state.pressureReadings = {"100"};
        rig.state.measureReadings = {"4.002"};
        std::unique_ptr<PressureSignalWindow> window(old ? static_cast<PressureSignalWindow *>(new Tfmsc386)
                                                         : new Tfmsc41x);
        fillSteps(*window);
        window->r_temp4[0] = held;
        const QString zero = QStringLiteral(":OS:1:1:0.000000:");
        const int result = execWith(*window, [&] {
            QVERIFY(waitFor([&] { return window->pollTimer()->isActive(); }));
            window->signalCombo()->setCurrentIndex(old ? 2 : 0); // "mA"
            QVERIFY2(waitFor([&] { return window->signalReading()->text() == "4.002"; }),
                     qPrintable(window->signalReading()->text()));
            if (record)
                click(*window, "记录");
            leaveAnswering(rig.env.seam, *window, window->button("记录"), Leave(way), asks, [&] {
                QVERIFY(window->isVisible());
                QVERIFY(window->pollTimer()->isActive());
                qktest::wait(300);
                QCOMPARE(named(rig.sim, "OS").count(zero), 0);
            });
        });
        QCOMPARE(result, int(QDialog::Rejected));
        const QString asked = vftest::HandBackQuestion("提交数据");
        QCOMPARE(rig.env.seam.questions, asks ? (QStringList{asked, asked}) : QStringList());
        if (!old)
            QVERIFY(waitFor([&] { return named(rig.sim, "OS").count(zero) == 1; }));
    }

    // A dropped link stops the polling with one message and no further requests; the readings
    // shown go, the pressure's unit with its reading, also when the user then moves a step.
    void linkLost()
    {
        SerialRig rig(qksim::SimCalibrator::Protocol::OldAscii, "QK3886A001", "QK3886");
        QVERIFY(rig.ok);
        rig.link.PressureFormat = "0.000";
        rig.link.PressureScale = 1000.0; // a range read in MPa
        rig.state.pressureReadings = {"250"};
        rig.state.measureReadings = {"4"};
        Tfmsc386 window;
        fillSteps(window);
        execWith(window, [&] {
            window.signalCombo()->setCurrentIndex(2); // "mA"
            QVERIFY(waitFor([&] { return rig.state.workCode == "3"; }));
            QVERIFY(waitFor([&] { return window.pressureReading()->text() == "0.250"; }));
            QCOMPARE(window.pressureUnit()->text(), QString("MPa"));
            QVERIFY(waitFor([&] { return window.signalReading()->text() == "4"; }));
            rig.link.Connected = false;
            const int count = int(rig.sim.received.size());
            qktest::wait(2200);
            QCOMPARE(int(rig.sim.received.size()), count);
            QVERIFY(!window.pollTimer()->isActive());
            QCOMPARE(window.pressureReading()->text(), QString());
            QCOMPARE(window.pressureUnit()->text(), QString());
            QCOMPARE(window.signalReading()->text(), QString());
            click(window, "下一步");
            QCOMPARE(window.pressureUnit()->text(), QString());
            window.reject();
        });
        QCOMPARE(rig.env.seam.infos, QStringList{"标准表连接失败，无法发送指令！"});
    }

    // A QK4 text calibrator: the pressure channel set up on opening, the output pressure polled,
    // the signal read only once the operator chose it.
    void qk4TextRun_data()
    {
        QTest::addColumn<int>("chunk");
        QTest::newRow("replies cut at every byte") << 1;
        QTest::newRow("whole replies") << 0;
    }
    void qk4TextRun()
    {
        QFETCH(int, chunk);
        SerialRig rig(qksim::SimCalibrator::Protocol::Text, "416A2024001", "416", chunk);
        QVERIFY(rig.ok);
        rig.link.OwnMeasureTypes() = {tdw{1, -30, 30, "0.0000", "DC V", "V"}, tdw{4, 0, 22, "0.000", "mA", "mA"}};
        rig.state.pressureReadings = {"100.5"};
        rig.state.measureReadings = {"4.012"};
        rig.env.seam.choices << 1; // step 3's earlier reading, not taken again: "清除"
        Tfmsc41x window;
        fillSteps(window);
        window.signalCombo()->addItem("preselected");
        window.signalCombo()->setCurrentIndex(0); // has no effect: filled when shown
        QString signalBeforeChoice;
        QStringList items;
        const int result = execWith(window, [&] {
            QVERIFY(waitFor([&] { return rig.state.pressureRequests > 1; }));
            qktest::wait(300);
            QCOMPARE(window.pressureReading()->text(), QString("100.50"));
            QCOMPARE(window.pressureUnit()->text(), QString("kPa"));
            signalBeforeChoice = window.signalReading()->text();
            for (int i = 0; i < window.signalCombo()->count(); ++i)
                items << window.signalCombo()->itemText(i);
            QCOMPARE(window.signalCombo()->currentIndex(), -1);
            window.signalCombo()->setCurrentIndex(1);
            QCOMPARE(window.signalUnit()->text(), QString("mA"));
            QVERIFY(waitFor([&] { return window.signalReading()->text() == "4.012"; }));
            rig.state.pressureReadings = {"-99999"};
            rig.state.measureReadings = {"-99999"};
            rig.state.pressureRequests = rig.state.measureRequests = 0;
            QVERIFY(waitFor([&] {
                return window.pressureReading()->text() == "超量程" && window.signalReading()->text() == "超量程";
            }));
            click(window, "提交数据");
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(signalBeforeChoice, QString());
        QCOMPARE(items, (QStringList{"DC V", "mA"}));
        QCOMPARE(window.r_temp4.at(0), QString("超量程"));
        QCOMPARE(window.r_temp4.at(2), QString());
        QCOMPARE(rig.env.seam.questions.size(), 1);
        QVERIFY2(rig.env.seam.questions.first().startsWith(QStringLiteral("第3步本次没有记录读数")),
                 qPrintable(rig.env.seam.questions.first()));
        const QStringList os = named(rig.sim, "OS");
        QVERIFY(!os.isEmpty());
        QCOMPARE(os.first(), QString(":OS:1:12:0:"));
        QVERIFY(named(rig.sim, "MS").contains(":MS:2:4:"));
    }

    // The binary family: remote operation on when shown (the calibrator then reports its
    // readings), no auxiliary device, so the pressure stays empty while the signal reading
    // follows the calibrator's reports; a thermocouple asks for its compensation; closing sets
    // the source to zero and sends 25.
    void binaryFamily()
    {
        vftest::BinaryRig rig;
        QVERIFY(rig.ok);
        qksim::BinaryReadingStream stream(&rig.sim);
        stream.value = "812.5";
        rig.link.OwnMeasureTypes() = {tdw{4, 0, 22, "0.000", "mA", "mA"}, tdw{14, -200, 1200, "0.0", "热电偶 J", "℃"}};
        Tfmsc41x window;
        fillSteps(window);
        QList<int> codesAfterChoice;
        bool dialogSeen = false;
        const int result = execWith(window, [&] {
            qktest::wait(300);
            QCOMPARE(rig.sim.received.size(), 1); // remote on; no pressure channel on the binary family
            QCOMPARE(rig.sim.received.first().code, 14);
            onNextModal([&](QWidget *modal) {
                auto *dialog = qobject_cast<Tfmcssd *>(modal);
                dialogSeen = dialog && dialog->Mode == 2;
                if (!dialog)
                    return;
                vftest::clickRadio(dialog->c2);
                QTest::mouseClick(dialog->setButton(2), Qt::LeftButton);
            }, &window);
            window.signalCombo()->setCurrentIndex(1);
            QVERIFY(waitFor([&] { return rig.sim.received.size() >= 3; }));
            for (const auto &p : rig.sim.received.mid(1))
                codesAfterChoice << p.code;
            QVERIFY(waitFor([&] { return window.signalReading()->text() == "812.5"; }));
            QCOMPARE(window.pressureReading()->text(), QString());
            click(window, "记录");
            click(window, "关闭");
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(dialogSeen);
        QCOMPARE(codesAfterChoice, (QList<int>{1, 26})); // parked at -999, then the compensation
        QCOMPARE(window.r_temp4.at(0), QString("812.5"));
        QVERIFY(waitFor([&] { return rig.remote.switches == (QList<int>{14, 25}); }));
        QCOMPARE(rig.sim.received.at(rig.sim.received.size() - 2).code, 1); // the source to zero
    }

    // The binary family leaves the measured signal's set-up unacknowledged: that is said once,
    // and its reports (of whatever it measured before) are no reading of any step.
    void binaryUnacknowledgedSignalRecordsNothing()
    {
        vftest::BinaryRig rig;
        QVERIFY(rig.ok);
        qksim::BinaryReadingStream stream(&rig.sim);
        stream.value = "12.5";
        rig.link.OwnMeasureTypes() = {tdw{4, 0, 22, "0.000", "mA", "mA"}};
        rig.sim.ackPackets = false;
        rig.env.seam.choices << 1; // step 3's earlier reading, not taken again: "清除"
        Tfmsc41x window;
        fillSteps(window);
        QString shown;
        const int result = execWith(window, [&] {
            qktest::wait(500);
            window.signalCombo()->setCurrentIndex(0);
            QVERIFY(waitFor([&] { return rig.env.seam.infos.contains(binproto::kNotAcknowledgedMessage); }));
            qktest::wait(2000);
            QVERIFY(rig.link.MeasureStamp.serial > 0); // the calibrator did report
            shown = window.signalReading()->text();
            click(window, "记录");
            click(window, "提交数据");
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(shown, QString());
        QCOMPARE(window.r_temp4.at(0), QString());
        QCOMPARE(window.r_temp4.at(2), QString());
        QCOMPARE(rig.env.seam.infos.count(binproto::kNotAcknowledgedMessage), 1);
        QCOMPARE(rig.env.seam.infos.count(NoReadingMessage()), 1);
    }

    // Handed back on a line whose answers come 1.5 s late, then at once again, and the window
    // opened again at once, the measured signal picked as soon as it is offered: its set-up is
    // acknowledged, and the signal is read.
    void binaryRunRightAfterAHandBackOnALateLine()
    {
        vftest::BinaryRig rig;
        QVERIFY(rig.ok);
        qksim::BinaryReadingStream stream(&rig.sim);
        stream.value = "12.5";
        rig.link.OwnMeasureTypes() = {tdw{4, 0, 22, "0.000", "mA", "mA"}};
        {
            Tfmsc41x first;
            fillSteps(first);
            execWith(first, [&] {
                QVERIFY(waitFor([&] { return first.signalCombo()->count() > 0; }));
                first.signalCombo()->setCurrentIndex(0);
                QVERIFY(waitFor([&] { return first.signalReading()->text() == "12.5"; }));
                rig.sim.answerDelayMs = 1500;
                click(first, "提交数据");
            });
        }
        rig.sim.answerDelayMs = 0;
        const qsizetype said = rig.env.seam.infos.size();
        Tfmsc41x second;
        fillSteps(second);
        QString shown;
        execWith(second, [&] {
            QVERIFY(waitFor([&] { return second.signalCombo()->count() > 0; }));
            second.signalCombo()->setCurrentIndex(0);
            waitFor([&] { return second.signalReading()->text() == "12.5"; }, 15000);
            shown = second.signalReading()->text();
            click(second, "关闭");
        });
        QCOMPARE(shown, QStringLiteral("12.5"));
        QVERIFY2(!rig.env.seam.infos.mid(said).contains(binproto::kNotAcknowledgedMessage),
                 qPrintable(rig.env.seam.infos.mid(said).join('|')));
    }

    // The window before left its closing command (the programmed-output editor's 42) on its way
    // to a calibrator that never acknowledges it; it gives up while this window sets up its
    // measured signal, which the calibrator acknowledges (the commands share the line, so the
    // set-up goes out again). The set-up is judged by its own command: the signal's reports are
    // read.
    void binarySetupJudgedByItsOwnCommand()
    {
        vftest::BinaryRig rig;
        QVERIFY(rig.ok);
        qksim::BinaryReadingStream stream(&rig.sim);
        stream.value = "12.5";
        rig.link.OwnMeasureTypes() = {tdw{4, 0, 22, "0.000", "mA", "mA"}};
        rig.sim.neverAcknowledged = {kOtherWindowClosingCode};
        Tfmsc41x window;
        fillSteps(window);
        QString shown;
        int closingTries = 0;
        execWith(window, [&] {
            QVERIFY(waitFor([&] { return window.signalCombo()->count() > 0; }));
            const int unacknowledged = rig.device.UnacknowledgedCommands();
            // The closing command's next attempt comes as the set-up waits for its wake's answer.
            DeviceTimer::singleShot(1, &window, [&] {
                (void)SendBinaryCommand(rig.device, kOtherWindowClosingCode);
                for (const auto &p : std::as_const(rig.sim.received))
                    closingTries += p.code == kOtherWindowClosingCode ? 1 : 0;
            });
            window.signalCombo()->setCurrentIndex(0);
            QCOMPARE(rig.device.UnacknowledgedCommands(), unacknowledged + 1); // the closing command gave up
            waitFor([&] { return window.signalReading()->text() == "12.5"; }, 5000);
            shown = window.signalReading()->text();
            rig.sim.neverAcknowledged.clear();
            click(window, "关闭");
        });
        QVERIFY(closingTries > 1);
        QCOMPARE(shown, QStringLiteral("12.5"));
    }

    // With an auxiliary pressure device the binary family's pressure comes from it, asked on
    // its own port; its answers arrive one byte at a time.
    void binaryWithAuxiliaryDevice()
    {
        vftest::BinaryRig rig;
        QVERIFY(rig.ok);
        qksim::SimCalibrator auxSim;
        auxSim.setProtocol(qksim::SimCalibrator::Protocol::OldAscii);
        auxSim.chunkSize = 1;
        qksim::InstrumentState auxState(&auxSim);
        auxState.pressureReadings = {"1250"};
        qksim::SerialEndpoint auxPty(&auxSim);
        QVERIFY(auxPty.isOpen() && rig.device.openAuxSerial(auxPty.portPath()));
        TBjb &aux = *dm->AuxLink;
        aux.DeviceId = "QK3886A001";
        aux.PressureFormat = "0.000";
        aux.PressureScale = 1000; // a range past 1000 kPa: read in MPa
        Tfmsc41x window;
        fillSteps(window);
        QStringList pressures;
        execWith(window, [&] {
            QVERIFY(waitFor([&] { return !window.pressureReading()->text().isEmpty(); }));
            pressures << window.pressureReading()->text();
            QCOMPARE(window.pressureUnit()->text(), QString("MPa"));
            auxState.pressureReadings = {"OVER"};
            QVERIFY(waitFor([&] { return window.pressureReading()->text() != pressures.first(); }));
            pressures << window.pressureReading()->text();
            window.reject();
        });
        QCOMPARE(pressures, (QStringList{"1.250", "超量程"}));
        QVERIFY(named(auxSim, "MRMD").size() >= 2);
        // The main instrument only got remote on, its source to zero and remote off.
        QVERIFY(rig.sim.received.size() <= 3);
        rig.device.closeAuxSerial(); // before its pty goes
    }
};

QK_TEST(TestPressureLogic)
QK_TEST(TestPressureWindows)
#include "test_pressure_windows.moc"
