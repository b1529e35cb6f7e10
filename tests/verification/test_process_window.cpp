// The run window "检定过程": its step rules without a window, its set-up and outputs on the
// wire of a simulated calibrator, and the refusals that keep commands off the wire.
#include "numtext.h"
#include "process_run.h"
#include "process_window.h"
#include "hand_back_guard.h"
#include "publicfun.h"
#include "binary_family.h"
#include "test_registry.h"
#include "device_clock.h"
#include "test_time.h"
#include "reading_table.h"
#include "sim_loopback.h"
#include "sim_realtime.h"
#include "sim_streams.h"
#include "leave_window.h"
#include "vf_rig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using vftest::bodies;
using vftest::execWith;
using vftest::Leave;
using vftest::leaveWindow;
using vftest::named;
using vftest::SerialRig;
using vftest::waitFor;

namespace {
tdw currentType()
{
    return tdw{4, 0, 22, QStringLiteral("0.000"), QStringLiteral("mA"), QStringLiteral("mA")};
}

void typeInto(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
}

QPushButton *buttonOf(QWidget *w, const char *name)
{
    return w->findChild<QPushButton *>(QLatin1String(name));
}

int outputs(const qksim::SimCalibrator &sim)
{
    return int(named(sim, "OS").size());
}
} // namespace

class TestProcessRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // What a run hands back as a step's reading: nothing, the over-range word or mark, or a
    // clean number; text typed with a letter O, full-width digits or a comma is refused.
    void readingsThatHandBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("handsBack");
        QTest::newRow("blank") << "" << true;
        QTest::newRow("spaces") << "  " << true;
        QTest::newRow("over range word") << "超量程" << true;
        QTest::newRow("over range mark") << "-99999" << true;
        QTest::newRow("number") << " 12.5 " << true;
        QTest::newRow("negative") << "-3" << true;
        QTest::newRow("letter O") << "1O.5" << false;
        QTest::newRow("full-width digits") << "１２" << false;
        QTest::newRow("comma") << "1,5" << false;
    }
    void readingsThatHandBack()
    {
        QFETCH(QString, text);
        QFETCH(bool, handsBack);
        QCOMPARE(ReadingHandsBack(text), handsBack);
        StepTable steps{{"1", "10.00", "1", "w11", "上行程"}, {"2", "25.00", text, "w11", "上行程"}};
        QCOMPARE(FirstUnreadableStep(steps), handsBack ? -1 : 1);
        // The record's own reading, kept, is not this run's to check.
        steps[1].kept = true;
        QCOMPARE(FirstUnreadableStep(steps), -1);
    }

    // The steps a resumed run did not take again, as the question names them.
    void untakenSteps_data()
    {
        QTest::addColumn<QList<bool>>("taken");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("named"); // empty: nothing to ask
        QTest::newRow("first five of ten") << QList<bool>{false, false, false, false, false, true, true, true, true, true}
                                           << QStringList{"4", "8", "12", "16", "20", "", "", "", "", ""}
                                           << "第1～5步";
        QTest::newRow("blank ones are not named") << QList<bool>{false, false, false, false, true, false, false, false}
                                                  << QStringList{"1", "", "3", "4", "5", "6", "", "8"}
                                                  << "第1、3～4、6、8步";
        QTest::newRow("one") << QList<bool>{true, false} << QStringList{"1", " 2 "} << "第2步";
        QTest::newRow("all taken") << QList<bool>{true, true} << QStringList{"1", "2"} << "";
        QTest::newRow("nothing stored") << QList<bool>{false, false} << QStringList{"", " "} << "";
    }
    void untakenSteps()
    {
        QFETCH(QList<bool>, taken);
        QFETCH(QStringList, stored);
        QFETCH(QString, named);
        const QList<int> steps = UntakenStoredSteps(taken, stored);
        QCOMPARE(steps.isEmpty() ? QString() : StepListText(steps), named);
        if (!steps.isEmpty())
            QVERIFY(StoredReadingsQuestion(steps).startsWith(named + QStringLiteral("本次没有记录读数")));
    }

    void limits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("lower limit") << "-5" << true;
        QTest::newRow("upper limit") << "22" << true;
        QTest::newRow("a hair above") << "22.0001" << false;
        QTest::newRow("a hair below") << "-5.0001" << false;
        QTest::newRow("blank counts as 0") << " " << true;
        QTest::newRow("not a number") << "1,5" << false;
    }
    void limits()
    {
        QFETCH(QString, text);
        QFETCH(bool, allowed);
        QCOMPARE(OutputWithinLimits(text, tdw{4, -5, 22, "", "mA", "mA"}), allowed);
    }

    void searchStart_data()
    {
        QTest::addColumn<QString>("xh");
        QTest::addColumn<QString>("xc");
        QTest::addColumn<bool>("resume");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("expected");
        QTest::newRow("upper side") << "bzd21" << "下切换" << false << "99.35" << "102";
        QTest::newRow("upper side resumes") << "bzd21" << "下切换" << true << "99.35" << "99.35";
        QTest::newRow("nothing recorded yet") << "bzd21" << "下切换" << true << "" << "102";
        QTest::newRow("recorded no number") << "bzd21" << "下切换" << true << "99.3O" << "102";
        QTest::newRow("lower side by column 4") << "bzd41" << "下切换" << true << "99.35" << "98";
        QTest::newRow("lower side by column 1") << "bzd11" << "" << false << "" << "98";
        QTest::newRow("lower side by stroke") << "w11" << "上切换" << true << "99.35" << "98";
    }
    void searchStart()
    {
        QFETCH(QString, xh);
        QFETCH(QString, xc);
        QFETCH(bool, resume);
        QFETCH(QString, last);
        QFETCH(QString, expected);
        QCOMPARE(SearchStartValue(ProcessStep{"", "100", "0", xh, xc}, 2, resume, last), expected);
    }

    void nudges()
    {
        QString nudged;
        QVERIFY(NudgedValue("99.35", 0.05, true, &nudged));
        QCOMPARE(nudged, QString("99.4"));
        QVERIFY(NudgedValue("", 0.05, false, &nudged));
        QCOMPARE(nudged, QString("-0.05"));
        // A typo is not nudged from the number its digits make.
        nudged = QStringLiteral("kept");
        QVERIFY(!NudgedValue("99.3O", 0.05, true, &nudged));
        QVERIFY(!NudgedValue("99,35", 0.05, true, &nudged));
        QCOMPARE(nudged, QString("kept"));
    }

    void compensation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("binary");
        QTest::addColumn<bool>("loop");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("temperature");
        QTest::newRow("0° fixed") << "0° 恒温" << false << false << 1 << 0.0;
        QTest::newRow("0° fixed, binary") << "0° 恒温" << true << false << 0 << 0.0;
        QTest::newRow("ambient") << "环境温度" << false << false << 2 << 0.0;
        QTest::newRow("ambient, binary") << "环境温度" << true << false << 1 << -999.0;
        QTest::newRow("internal") << "内置或补偿导线" << false << false << 3 << 0.0;
        QTest::newRow("internal, binary") << "内置或补偿导线" << true << false << 2 << -999.0;
        QTest::newRow("other signal") << "" << false << true << 3 << 0.0;
        QTest::newRow("other signal, binary") << "" << true << false << 2 << 0.0;
        QTest::newRow("24 V loop, binary") << "" << true << true << 24 << 0.0;
    }
    void compensation()
    {
        QFETCH(QString, text);
        QFETCH(bool, binary);
        QFETCH(bool, loop);
        QFETCH(int, mode);
        QFETCH(double, temperature);
        const CompensationMode m = OutputCompensation(text, binary, loop);
        QCOMPARE(m.mode, mode);
        QCOMPARE(m.temperature, temperature);
    }

    void moving()
    {
        StepTable one{{"1", "1", "0", "w11", "上行程"}};
        ProcessRun single(&one);
        single.first();
        QVERIFY(!single.previousEnabled());
        QVERIFY(!single.nextEnabled());
        QVERIFY(single.finishEnabled()); // a run of one step can finish at once
        QVERIFY(!single.next());
        QCOMPARE(single.progressText(), QString("检测点：1， 当前 1/总计 1"));

        StepTable three{{"0", "0", "0", "", ""}, {"5", "5", "0", "", ""}, {"9", "9", "0", "", ""}};
        ProcessRun run(&three);
        run.first();
        QVERIFY(!run.finishEnabled());
        QVERIFY(run.next());
        QVERIFY(run.next());
        QVERIFY(run.finishEnabled());
        QVERIFY(!run.next());
        QCOMPARE(run.current(), 2);
        QVERIFY(run.previous());
        QVERIFY(run.finishEnabled()); // stays usable
    }
};

class TestProcessWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The set-up commands of SwitchRange as the instrument receives them.
    void setUp_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("compensation");
        QTest::addColumn<QString>("measure");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("thermocouple at 0°") << "416" << 20 << "0° 恒温" << "" << QStringList{":RTCI:", ":OS:1:20:0:1:0:"};
        QTest::newRow("thermocouple, ambient") << "416" << 20 << "环境温度" << "" << QStringList{":RTCI:", ":OS:1:20:0:2:0:"};
        QTest::newRow("thermocouple, internal") << "416" << 20 << "内置或补偿导线" << "" << QStringList{":RTCI:", ":OS:1:20:0:3:0:"};
        QTest::newRow("current with a measured voltage") << "416" << 4 << "" << "1"
                                                         << QStringList{":RTCI:", ":MS:2:1:", ":OS:1:4:0:"};
        QTest::newRow("modular RTD with a measuring module") << "026" << 40 << "" << "1"
                                                             << QStringList{":RTCI:", ":MS:2:1:", ":OS:1:40:0:3:"};
    }
    void setUp()
    {
        QFETCH(QString, model);
        QFETCH(int, code);
        QFETCH(QString, compensation);
        QFETCH(QString, measure);
        QFETCH(QStringList, expected);
        SerialRig rig;
        QVERIFY(rig.ok);
        rig.link.ModelCode = model;
        rig.link.Module(1).Kind = KindOutputModule;
        rig.link.Module(2).Kind = KindMeasureModule;
        rig.link.OutputModule = "1";
        rig.link.MeasureModule = "2";
        ProcessSettings settings{tdw{code, -200, 1300, "", "", ""}, compensation, measure, false};
        QVERIFY(SwitchRange(rig.link, settings, [] { return true; }));
        QVERIFY(waitFor([&] { return rig.sim.received.size() >= expected.size(); }));
        qktest::wait(50);
        QCOMPARE(bodies(rig.sim), expected);
        QVERIFY(rig.state.remote);
    }

    // A modular model's resistance output carries the wiring: "4" wires go as option "3".
    void wiringOption()
    {
        SerialRig rig(qksim::SimCalibrator::Protocol::Text, "026A2024001", "026");
        QVERIFY(rig.ok);
        rig.link.OutputModule = "1";
        rig.link.SignalCode = "40";
        ProcessSettings settings{tdw{40, -200, 850, "0.00", "热电阻 Pt100", "℃"}, "", "", false};
        QCOMPARE(OutputValue(rig.link, "100", settings, 4), OutputOutcome::Sent);
        QVERIFY(waitFor([&] { return !rig.sim.received.isEmpty(); }));
        QCOMPARE(rig.sim.received.first().fields.mid(0, 2), (QStringList{"1", "40"}));
        QCOMPARE(rig.sim.received.first().fields.value(3), QString("3"));
    }

    // The whole run a user makes: set-up, one automatic output, readings typed, "完成".
    void automaticRun()
    {
        SerialRig rig;
        QVERIFY(rig.ok);
        qktest::DeviceStopwatch clock;
        QList<qint64> times;
        connect(&rig.sim, &qksim::SimCalibrator::requestReceived, this, [&] { times << clock.elapsed(); });
        clock.start();
        Tfmsc window;
        window.SignalType = currentType();
        window.ldw->setText("mA");
        window.r_sub = {{"4", "0", "0", "w11", "上行程"}, {"8", "25", "0", "w12", "上行程"}};
        QString linkLine;
        QString progress;
        bool finishAtFirst = true;
        const int result = execWith(window, [&] {
            QVERIFY(waitFor([&] { return window.setUpFinished(); }));
            QVERIFY(waitFor([&] { return outputs(rig.sim) == 2; }));
            qktest::wait(600);
            linkLine = window.linkLine()->text();
            progress = window.progressLine()->text();
            finishAtFirst = window.finishButton()->isEnabled();
            QCOMPARE(named(rig.sim, "RTCI").size(), 1);
            QCOMPARE(outputs(rig.sim), 2); // the type, then exactly one output
            QCOMPARE(rig.sim.received.last().fields.value(2), rig.link.FormatOutputValue(4));
            typeInto(window.readingEdit(), "4.02");
            QTest::mouseClick(buttonOf(&window, "previous"), Qt::LeftButton); // disabled at the first step
            QTest::mouseClick(buttonOf(&window, "next"), Qt::LeftButton);
            QVERIFY(waitFor([&] { return outputs(rig.sim) == 3; }));
            QCOMPARE(rig.sim.received.last().fields.value(2), rig.link.FormatOutputValue(8));
            typeInto(window.readingEdit(), "7.98");
            QTest::mouseClick(buttonOf(&window, "previous"), Qt::LeftButton); // never outputs
            qktest::wait(700);
            QCOMPARE(outputs(rig.sim), 3);
            QCOMPARE(window.readingEdit()->text(), QString("4.02"));
            QTest::mouseClick(buttonOf(&window, "finish"), Qt::LeftButton);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(linkLine, QString("标准表:416A2024001  信号:mA"));
        QCOMPARE(progress, QString("检测点：0， 当前 1/总计 2"));
        QVERIFY(!finishAtFirst);
        QCOMPARE(window.r_sub.at(0).ds, QString("4.02"));
        QCOMPARE(window.r_sub.at(1).ds, QString("7.98"));
        // The first output follows the type after the set-up's settling and the 500 ms wait.
        QVERIFY(times.size() >= 3);
        QVERIFY2(times.at(2) - times.at(1) >= 1650, qPrintable(QString::number(times.at(2) - times.at(1))));
        QVERIFY(rig.env.seam.infos.isEmpty());
    }

    // A transmitter run of six steps, "读取" pressed about 1.3 s apart, on a calibrator whose
    // answers are late by every delay from 0 to 3 s in steps of 100 ms. The transmitter under
    // test gives 1 + (I − 4) / 4 V for the I mA sourced; the calibrator answers each request
    // with what it measures when the request comes. "读取" waits for the step's reading: each
    // step holds the reading of its own output, and nothing is said.
    void sixStepsReadWithLateAnswers_data()
    {
        QTest::addColumn<int>("lateMs");
        for (int late = 0; late <= 3000; late += 100)
            QTest::addRow("every answer %d ms late", late) << late;
    }
    void sixStepsReadWithLateAnswers()
    {
        QFETCH(int, lateMs);
        SerialRig rig;
        QVERIFY(rig.ok);
        rig.state.measureCode = "1";
        rig.state.measureOf = [](double input) { return QString::number(1 + (input - 4) / 4, 'f', 4); };
        rig.sim.replyDelayMs = lateMs;
        Tfmsc window;
        window.SignalType = currentType();
        window.MeasureSignalCode = "1";
        window.RzBitBtn7->show();
        const QStringList inputs{"4", "7", "10", "13", "16", "19"};
        for (const QString &input : inputs)
            window.r_sub.append({input, input, "", "xz11", "上行程"});
        execWith(window, [&] {
            QVERIFY(waitFor([&] { return window.setUpFinished(); }));
            qktest::DeviceStopwatch pace;
            for (int i = 0; i < inputs.size(); ++i) {
                const QString value = rig.link.FormatOutputValue(inputs.at(i).toDouble());
                QVERIFY(waitFor([&] { return rig.sim.received.last().name == "OS" && rig.sim.received.last().fields.value(2) == value; }));
                if (i > 0)
                    qktest::wait(int(std::max<qint64>(0, 1300 - pace.elapsed())));
                pace.start();
                QTest::mouseClick(window.RzBitBtn7, Qt::LeftButton);
                if (i + 1 < inputs.size())
                    QTest::mouseClick(buttonOf(&window, "next"), Qt::LeftButton);
            }
            window.reject();
        });
        int blank = 0;
        for (int i = 0; i < inputs.size(); ++i) {
            const QString got = window.r_sub.at(i).ds;
            const double own = 1 + (inputs.at(i).toDouble() - 4) / 4;
            blank += got.isEmpty() ? 1 : 0;
            QVERIFY2(got.isEmpty() || SameDecimal(got.toDouble(), own),
                     qPrintable(QStringLiteral("step %1: %2, not %3").arg(i + 1).arg(got).arg(own)));
        }
        QCOMPARE(blank, 0);
        QVERIFY2(rig.env.seam.infos.isEmpty(), qPrintable(rig.env.seam.infos.join('|')));
    }

    // "???" from a single-module calibrator is no reading, and so is a value damaged on its
    // way: "读取" leaves the step blank and says, each time, that the calibrator gave no valid
    // reading, never that it did not answer.
    void noValidMeasurementIsNoReading_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("???") << "???";
        QTest::newRow("stray character") << "12.3?5";
        QTest::newRow("two replies run together") << "1XMS01.325";
    }
    void noValidMeasurementIsNoReading()
    {
        QFETCH(QString, value);
        SerialRig rig;
        QVERIFY(rig.ok);
        // "???" is the simulated instrument's own word for no valid measurement.
        if (value == QLatin1String("???"))
            rig.state.noValidMeasurement = true;
        else
            rig.state.measureReadings = {value};
        Tfmsc window;
        window.SignalType = currentType();
        window.MeasureSignalCode = "1";
        window.RzBitBtn7->show();
        window.r_sub = {{"4", "4", "", "xz11", "上行程"}, {"8", "8", "", "xz11", "上行程"}};
        execWith(window, [&] {
            QVERIFY(waitFor([&] { return window.setUpFinished(); }));
            QVERIFY(waitFor([&] { return outputs(rig.sim) == 2; }));
            QTest::mouseClick(window.RzBitBtn7, Qt::LeftButton);
            QTest::mouseClick(buttonOf(&window, "next"), Qt::LeftButton);
            QVERIFY(waitFor([&] { return outputs(rig.sim) == 3; }));
            QTest::mouseClick(window.RzBitBtn7, Qt::LeftButton);
            window.reject();
        });
        QCOMPARE(window.r_sub.at(0).ds, QString());
        QCOMPARE(window.r_sub.at(1).ds, QString());
        QCOMPARE(rig.env.seam.infos, (QStringList{NoValidReadingMessage(), NoValidReadingMessage()}));
        // Each answer answered its request: the second step asked anew.
        QCOMPARE(rig.state.measureRequests, 2);
    }

    // The simulator a newcomer tries a run with (qksim) wired to itself: "读取" at each step
    // reads the value the window put out for that step.
    void loopBackSimulator()
    {
        SerialRig rig;
        QVERIFY(rig.ok);
        qksim::RealtimeDevice realtime(&rig.sim);
        realtime.setReading(2, {});
        qksim::LoopBack loop(&rig.sim, &realtime);
        Tfmsc window;
        window.SignalType = currentType();
        window.RzBitBtn7->show();
        window.r_sub = {{"4", "4", "", "xz11", "上行程"}, {"12.5", "12.5", "", "xz12", "上行程"}};
        execWith(window, [&] {
            QVERIFY(waitFor([&] { return window.setUpFinished(); }));
            QVERIFY(waitFor([&] { return outputs(rig.sim) == 2; }));
            qktest::wait(600);
            QTest::mouseClick(window.RzBitBtn7, Qt::LeftButton);
            QTest::mouseClick(buttonOf(&window, "next"), Qt::LeftButton);
            QVERIFY(waitFor([&] { return outputs(rig.sim) == 3; }));
            qktest::wait(600);
            QTest::mouseClick(window.RzBitBtn7, Qt::LeftButton);
            window.reject();
        });
        QCOMPARE(window.r_sub.at(0).ds, QString("4"));
        QCOMPARE(window.r_sub.at(1).ds, QString("12.5"));
        QVERIFY2(rig.env.seam.infos.isEmpty(), qPrintable(rig.env.seam.infos.join('|')));
    }

    // Values outside the type's limits, or no number, never reach the wire; the limits do.
    void outputRefusals()
    {
        SerialRig rig;
        QVERIFY(rig.ok);
        Tfmsc window;
        window.SignalType = currentType();
        window.r_sub = {{"4", "0", "0", "w11", "上行程"}};
        execWith(window, [&] {
            QVERIFY(waitFor([&] { return window.setUpFinished(); }));
            QVERIFY(waitFor([&] { return outputs(rig.sim) == 2; }));
            const int before = outputs(rig.sim);
            for (const QString &text : {QString("22.0001"), QString("-0.0001"), QString("abc")}) {
                typeInto(window.outputEdit(), text);
                QTest::mouseClick(window.outputButton(), Qt::LeftButton);
            }
            qktest::wait(200);
            QCOMPARE(outputs(rig.sim), before);
            typeInto(window.outputEdit(), "22");
            QTest::mouseClick(window.outputButton(), Qt::LeftButton);
            QVERIFY(waitFor([&] { return outputs(rig.sim) == before + 1; }));
            typeInto(window.outputEdit(), "");
            QTest::mouseClick(window.outputButton(), Qt::LeftButton); // blank: "0"
            QVERIFY(waitFor([&] { return outputs(rig.sim) == before + 2; }));
            QCOMPARE(window.outputEdit()->text(), QString("0"));
            QCOMPARE(window.r_sub.at(0).jdd, QString("0"));
            // "读取", where a caller shows it, takes the measured value without its sign.
            rig.state.measureReadings = {"-4.5"};
            window.RzBitBtn7->show();
            QTest::mouseClick(window.RzBitBtn7, Qt::LeftButton);
            QCOMPARE(window.readingEdit()->text(), QString("4.5"));
            QCOMPARE(window.r_sub.at(0).ds, QString("4.5"));
            // A single step: "下一步" is over at once.
            QTest::mouseClick(buttonOf(&window, "finish"), Qt::LeftButton);
        });
        QCOMPARE(rig.env.seam.infos, QStringList(3, OutOfRangeMessage()));
    }

    void noCalibrator()
    {
        TestEnv env;
        Tfmsc window;
        window.SignalType = currentType();
        window.r_sub = {{"4", "0", "0", "w11", "上行程"}};
        qktest::DeviceStopwatch clock;
        QCOMPARE(qktest::execLettingTimePass(window), int(QDialog::Rejected));
        QVERIFY(clock.elapsed() >= 500);
        QCOMPARE(env.seam.infos, QStringList{"标准设备无法连接！"});
        QVERIFY(!window.setUpFinished());
    }

    // Closing during the automatic output's wait, or a lost link, sends nothing more.
    void nothingAfterCloseOrLoss()
    {
        SerialRig rig;
        QVERIFY(rig.ok);
        {
            Tfmsc window;
            window.SignalType = currentType();
            window.r_sub = {{"4", "0", "0", "w11", "上行程"}, {"8", "25", "0", "w12", "上行程"}};
            int before = 0;
            const int result = execWith(window, [&] {
                QVERIFY(waitFor([&] { return window.setUpFinished(); }));
                QVERIFY(waitFor([&] { return outputs(rig.sim) == 2; }));
                before = outputs(rig.sim);
                DeviceTimer::singleShot(100, &window, [&window] { window.reject(); });
                QTest::mouseClick(buttonOf(&window, "next"), Qt::LeftButton);
            });
            QCOMPARE(result, int(QDialog::Rejected));
            qktest::wait(300);
            // Only the closing's zero (volts, module 1) followed: no step's value.
            QCOMPARE(named(rig.sim, "OS").mid(before), QStringList{":OS:1:1:0.000000:"});
        }
        {
            Tfmsc window;
            window.SignalType = currentType();
            window.r_sub = {{"4", "0", "0", "w11", "上行程"}};
            execWith(window, [&] {
                QVERIFY(waitFor([&] { return window.setUpFinished(); }));
                // The first window's two and its closing zero, then two.
                QVERIFY(waitFor([&] { return outputs(rig.sim) == 5; }));
                const int count = int(rig.sim.received.size());
                rig.link.Connected = false;
                QTest::mouseClick(window.outputButton(), Qt::LeftButton);
                QTest::mouseClick(window.outputButton(), Qt::LeftButton);
                qktest::wait(200);
                QCOMPARE(int(rig.sim.received.size()), count);
                window.reject();
            });
            QCOMPARE(rig.env.seam.infos, QStringList{LinkLostMessage()});
        }
    }

    // The close box or Esc of a run whose readings were typed asks before it drops them:
    // "取消" keeps the run and its readings; "确定" closes as any cancel does, the outputs back
    // to zero. A run with no reading taken closes without a question.
    void closeBoxAndEscAskBeforeDroppingReadings_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("close box") << int(Leave::CloseBox);
        QTest::newRow("Esc") << int(Leave::Escape);
    }
    void closeBoxAndEscAskBeforeDroppingReadings()
    {
        QFETCH(int, way);
        const auto leave = [way](Tfmsc &window) { leaveWindow(window, window.readingEdit(), Leave(way)); };
        SerialRig rig;
        QVERIFY(rig.ok);
        const QString asked = QStringLiteral("本次读数尚未带回记录（按“完成”带回），确定放弃吗？");
        {
            Tfmsc window;
            window.SignalType = currentType();
            window.r_sub = {{"4", "0", "0", "w11", "上行程"}, {"8", "25", "0", "w12", "上行程"}};
            bool stayed = false;
            QString kept;
            int before = 0;
            const int result = execWith(window, [&] {
                QVERIFY(waitFor([&] { return window.setUpFinished(); }));
                QVERIFY(waitFor([&] { return outputs(rig.sim) == 2; }));
                typeInto(window.readingEdit(), "4.02");
                rig.env.seam.answers.enqueue(false);
                leave(window);
                stayed = window.isVisible();
                kept = window.readingEdit()->text();
                before = outputs(rig.sim);
                rig.env.seam.answers.enqueue(true);
                leave(window);
            });
            QVERIFY(stayed);
            QCOMPARE(kept, QString("4.02"));
            QCOMPARE(result, int(QDialog::Rejected));
            QCOMPARE(rig.env.seam.questions, (QStringList{asked, asked}));
            qktest::wait(300);
            QCOMPARE(named(rig.sim, "OS").mid(before), QStringList{":OS:1:1:0.000000:"});
        }
        rig.env.seam.clear();
        {
            Tfmsc window;
            window.SignalType = currentType();
            window.r_sub = {{"4", "0", "0", "w11", "上行程"}};
            const int result = execWith(window, [&] {
                QVERIFY(waitFor([&] { return window.setUpFinished(); }));
                leave(window);
            });
            QCOMPARE(result, int(QDialog::Rejected));
            QVERIFY(rig.env.seam.questions.isEmpty());
        }
    }

    // The network peer closes and every reconnection goes unanswered: the link gives up and
    // is not connected; the next step's output is refused (said once), and the run cannot
    // be finished with a reading taken while nothing was output.
    void networkGivenUpHoldsTheRun()
    {
        TestEnv env;
        qksim::SimCalibrator sim;
        qksim::NetEndpoint server(&sim);
        DeviceLink device{dm->Link, dm->AuxLink, &dm->CommLog};
        ReplyParser parser{&device};
        device.setReplyHandler(&parser);
        TBjb &link = *dm->Link;
        device.setReconnectStepMs(10);
        device.identify = [&] {
            ++device.RetryCount;
            device.SendDeviceCommand("IDN");
            PumpDelay(20);
        };
        device.connectNetwork("127.0.0.1", server.port());
        QVERIFY(waitFor([&] { return server.hasClient(); }));
        link.DeviceId = "416A2024001";
        link.ModelCode = "416";
        link.BuildModelSignalTypes();
        Tfmsc window;
        window.SignalType = currentType();
        window.r_sub = {{"4", "0", "0", "w11", "上行程"}, {"8", "25", "0", "w12", "上行程"}};
        int outputsBeforeLoss = 0;
        const int result = execWith(window, [&] {
            QVERIFY(waitFor([&] { return window.setUpFinished(); }));
            QVERIFY(waitFor([&] { return outputs(sim) == 2; }));
            typeInto(window.readingEdit(), "4.02");
            server.stopListening();
            server.dropConnection();
            QVERIFY(waitFor([&] { return env.seam.infos.contains("连接失败！"); }, 10000));
            QVERIFY(!link.Connected);
            outputsBeforeLoss = outputs(sim);
            QTest::mouseClick(buttonOf(&window, "next"), Qt::LeftButton);
            qktest::wait(700); // the automatic output's wait
            QTest::mouseClick(window.outputButton(), Qt::LeftButton);
            typeInto(window.readingEdit(), "7.98");
            QTest::mouseClick(buttonOf(&window, "finish"), Qt::LeftButton);
            QVERIFY(window.isVisible());
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(outputs(sim), outputsBeforeLoss);
        QCOMPARE(env.seam.infos, (QStringList{"连接失败！", LinkLostMessage(), StepNotOutputMessage()}));
    }

    // The network peer goes, comes back and goes again during a run: each loss is said once,
    // at the output the user asks for on the dead link; on the live link in between the
    // outputs go out and the run moves on.
    void everyNetworkLossSaidOnce()
    {
        TestEnv env;
        qksim::SimCalibrator sim;
        sim.setIdentity("416A2024001");
        qksim::NetEndpoint server(&sim);
        DeviceLink device{dm->Link, dm->AuxLink, &dm->CommLog};
        ReplyParser parser{&device};
        device.setReplyHandler(&parser);
        TBjb &link = *dm->Link;
        device.connectNetwork("127.0.0.1", server.port());
        QVERIFY(waitFor([&] { return server.hasClient(); }));
        link.DeviceId = "416A2024001";
        link.ModelCode = "416";
        link.BuildModelSignalTypes();
        Tfmsc window;
        window.SignalType = currentType();
        window.r_sub = {{"4", "0", "0", "w11", "上行程"}, {"8", "25", "0", "w12", "上行程"},
                        {"12", "50", "0", "w13", "上行程"}};
        const QString lost = LinkLostMessage();
        QStringList infosAtLosses;
        QList<int> outputsOnTheLiveLink, rangesOnTheLiveLink;
        const int result = execWith(window, [&] {
            QVERIFY(waitFor([&] { return window.setUpFinished(); }));
            QVERIFY(waitFor([&] { return outputs(sim) >= 1; }));
            for (int loss = 1; loss <= 2; ++loss) {
                QSignalSpy identified(&device, &DeviceLink::networkIdentified);
                server.dropConnection();
                const int before = outputs(sim);
                QTest::mouseClick(window.outputButton(), Qt::LeftButton);
                QTest::mouseClick(window.outputButton(), Qt::LeftButton);
                infosAtLosses << env.seam.infos.join('|');
                QCOMPARE(outputs(sim), before);
                QVERIFY(qktest::waitForSignal(identified, 10000));
                // Live again: the identification handed the calibrator back to its keys, so the
                // output first takes remote operation and the range again, then goes out, and
                // the run moves on with its next one.
                const qsizetype remoteBefore = named(sim, "RTCI").size();
                QTest::mouseClick(window.outputButton(), Qt::LeftButton);
                QVERIFY(waitFor([&] { return outputs(sim) == before + 1; }));
                rangesOnTheLiveLink << int(named(sim, "RTCI").size() - remoteBefore);
                QTest::mouseClick(buttonOf(&window, "next"), Qt::LeftButton);
                QVERIFY(waitFor([&] { return outputs(sim) == before + 2; }));
                outputsOnTheLiveLink << outputs(sim) - before;
            }
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(infosAtLosses, (QStringList{lost, lost + '|' + lost}));
        QCOMPARE(outputsOnTheLiveLink, (QList<int>{2, 2}));
        QCOMPARE(rangesOnTheLiveLink, (QList<int>{1, 1}));
        QCOMPARE(env.seam.infos, (QStringList{lost, lost}));
    }

    // Search mode with offsets: each step starts off its point, recorded values move on.
    void searchRun()
    {
        SerialRig rig;
        QVERIFY(rig.ok);
        Tfmsc window;
        window.SignalType = tdw{4, 0, 200, "0.00", "mA", "mA"};
        window.SearchMode = true;
        window.AutoOffset = true;
        window.ResumeFromLast = true;
        window.r_sub = {{"", "100", "0", "bzd11", "上切换"}, {"", "100", "0", "bzd21", "下切换"},
                        {"", "100", "0", "bzd41", "上切换"}};
        QStringList starts;
        bool autoTicked = false;
        bool offsetShown = false;
        int outputsAfterSetUp = 0;
        const int result = execWith(window, [&] {
            QVERIFY(waitFor([&] { return window.setUpFinished(); }));
            QVERIFY(waitFor([&] { return outputs(rig.sim) >= 2; }));
            qktest::wait(300);
            outputsAfterSetUp = outputs(rig.sim);
            autoTicked = window.autoOutputBox()->isChecked();
            offsetShown = window.offsetList()->isVisible() && window.upButton()->isVisible();
            starts << window.outputEdit()->text();
            typeInto(window.outputEdit(), "99.35");
            QTest::mouseClick(window.recordButton(), Qt::LeftButton);
            starts << window.outputEdit()->text();
            QTest::mouseClick(window.recordButton(), Qt::LeftButton);
            starts << window.outputEdit()->text();
            QTest::mouseClick(window.upButton(), Qt::LeftButton);
            starts << window.outputEdit()->text();
            QTest::mouseClick(window.recordButton(), Qt::LeftButton); // past the last step
            QVERIFY(!window.autoOutputBox()->isChecked());
            QTest::mouseClick(buttonOf(&window, "finish"), Qt::LeftButton);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(autoTicked);
        QVERIFY(offsetShown);
        QCOMPARE(outputsAfterSetUp, 2); // the type and one output, though search mode ticked early
        QCOMPARE(starts, (QStringList{"98", "99.35", "98", "98.05"}));
        QCOMPARE(window.r_sub.at(0).ds, QString("99.35"));
        QCOMPARE(window.r_sub.at(1).ds, QString("99.35"));
        QCOMPARE(window.r_sub.at(2).ds, QString("98.05"));
        QCOMPARE(rig.env.seam.infos, QStringList{"任务完成！"});
        // Every start value and the nudge were output: 98, 99.35, 98, 98.05; closing set the
        // output to zero.
        QVERIFY(waitFor([&] { return outputs(rig.sim) >= 6; }));
        QCOMPARE(outputs(rig.sim), 6);
        QCOMPARE(named(rig.sim, "OS").mid(4), (QStringList{":OS:1:4:98.050:", ":OS:1:1:0.000000:"}));
    }
};

class TestProcessWindowBinary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The binary family is put into remote operation (14) on opening and handed back (25)
    // on closing.
    void remoteOnAndOff()
    {
        vftest::BinaryRig rig;
        QVERIFY(rig.ok);
        Tfmsc window;
        window.SignalType = currentType();
        window.r_sub = {{"4", "0", "0", "w11", "上行程"}};
        QList<int> codesAtSetUp;
        execWith(window, [&] {
            QVERIFY(waitFor([&] { return window.setUpFinished(); }));
            qktest::wait(300);
            for (const auto &p : rig.sim.received)
                codesAtSetUp << p.code;
            QTest::mouseClick(buttonOf(&window, "finish"), Qt::LeftButton);
        });
        QCOMPARE(codesAtSetUp, (QList<int>{14, 1, 1}));
        QVERIFY(waitFor([&] { return rig.remote.switches.size() == 2; }));
        QCOMPARE(rig.remote.switches, (QList<int>{14, 25}));
        QVERIFY(!rig.remote.remote);
        // Before remote operation ends, the source goes to 0 (volts, module 1).
        const auto &last = rig.sim.received;
        QCOMPARE(last.at(last.size() - 2).code, 1);
        QCOMPARE(last.at(last.size() - 2).args.toHex(' '), QByteArray("01 01 00 00 00 00 01"));
    }

    // "读取" on the binary family, which reports by itself: a reading counts for the step only
    // when it came after the step's output was acknowledged. At step 2 the calibrator leaves
    // the output unacknowledged and goes on reporting what it measured before: no reading.
    void readingFollowsAcknowledgedOutput()
    {
        vftest::BinaryRig rig;
        QVERIFY(rig.ok);
        qksim::BinaryReadingStream stream(&rig.sim);
        stream.measureCode = 4;
        stream.value = "4.021";
        Tfmsc window;
        window.SignalType = currentType();
        window.MeasureSignalCode = "4";
        window.RzBitBtn7->show();
        window.r_sub = {{"4", "4", "", "xz11", "上行程"}, {"8", "8", "", "xz11", "上行程"}};
        QString first, second;
        execWith(window, [&] {
            QVERIFY(waitFor([&] { return window.setUpFinished(); }));
            qktest::wait(1000);
            QTest::mouseClick(window.RzBitBtn7, Qt::LeftButton);
            first = window.readingEdit()->text();
            rig.sim.ackPackets = false;
            QTest::mouseClick(buttonOf(&window, "next"), Qt::LeftButton);
            QVERIFY(waitFor([&] { return rig.env.seam.infos.contains(binproto::kNotAcknowledgedMessage); }));
            qktest::wait(1000);
            QTest::mouseClick(window.RzBitBtn7, Qt::LeftButton);
            second = window.readingEdit()->text();
            window.reject();
        });
        QCOMPARE(first, QString("4.021"));
        QCOMPARE(second, QString());
        QCOMPARE(window.r_sub.at(1).ds, QString());
        QVERIFY(rig.env.seam.infos.contains(NoReadingMessage()));
    }

    // The simulator's binary-family instrument wired to itself: in real-time control it
    // reports the value it puts out, so each step reads its own output.
    void loopBackSimulator()
    {
        vftest::BinaryRig rig;
        QVERIFY(rig.ok);
        qksim::LoopBack loop(&rig.sim);
        Tfmsc window;
        window.SignalType = currentType();
        window.MeasureSignalCode = "4";
        window.RzBitBtn7->show();
        window.r_sub = {{"4", "4", "", "xz11", "上行程"}, {"8", "8", "", "xz11", "上行程"}};
        execWith(window, [&] {
            QVERIFY(waitFor([&] { return window.setUpFinished(); }));
            qktest::wait(2000);
            QTest::mouseClick(window.RzBitBtn7, Qt::LeftButton);
            QTest::mouseClick(buttonOf(&window, "next"), Qt::LeftButton);
            qktest::wait(2000);
            QTest::mouseClick(window.RzBitBtn7, Qt::LeftButton);
            window.reject();
        });
        QCOMPARE(window.r_sub.at(0).ds, QString("4"));
        QCOMPARE(window.r_sub.at(1).ds, QString("8"));
        QVERIFY2(rig.env.seam.infos.isEmpty(), qPrintable(rig.env.seam.infos.join('|')));
    }

    // The calibrator stops acknowledging: after its retries the second step's output is
    // known not to be set; the window says so and holds the run at that step (no reading
    // taken, no "下一步", no "完成") until an output of the step is acknowledged.
    void unacknowledgedOutputHoldsTheRun()
    {
        vftest::BinaryRig rig;
        QVERIFY(rig.ok);
        const auto outputPackets = [&] {
            int n = 0;
            for (const auto &p : rig.sim.received)
                n += p.code == 1 ? 1 : 0;
            return n;
        };
        Tfmsc window;
        window.SignalType = currentType();
        window.r_sub = {{"4", "0", "0", "w11", "上行程"}, {"8", "25", "0", "w12", "上行程"}};
        QString progressWhenHeld;
        const int result = execWith(window, [&] {
            QVERIFY(waitFor([&] { return window.setUpFinished(); }));
            QVERIFY(waitFor([&] { return outputPackets() == 2; })); // the type, the first output
            qktest::wait(100);
            typeInto(window.readingEdit(), "4.02");
            rig.sim.ackPackets = false;
            QTest::mouseClick(buttonOf(&window, "next"), Qt::LeftButton);
            QVERIFY(waitFor([&] { return !rig.env.seam.infos.isEmpty(); }));
            QTest::mouseClick(buttonOf(&window, "finish"), Qt::LeftButton);
            QTest::mouseClick(buttonOf(&window, "previous"), Qt::LeftButton);
            QTest::mouseClick(buttonOf(&window, "next"), Qt::LeftButton); // the first step was set
            qktest::wait(100);
            progressWhenHeld = window.progressLine()->text();
            QVERIFY(window.isVisible());
            // The calibrator answers again: the step is output and the run may end.
            rig.sim.ackPackets = true;
            rig.sim.received.clear();
            QTest::mouseClick(window.outputButton(), Qt::LeftButton);
            QVERIFY(waitFor([&] { return outputPackets() == 1; }));
            typeInto(window.readingEdit(), "7.98");
            QTest::mouseClick(buttonOf(&window, "finish"), Qt::LeftButton);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(progressWhenHeld, QString("检测点：25， 当前 2/总计 2"));
        QCOMPARE(rig.env.seam.infos,
                 (QStringList{binproto::kNotAcknowledgedMessage, StepNotOutputMessage(), binproto::kNotAcknowledgedMessage}));
        QCOMPARE(window.r_sub.at(0).ds, QString("4.02"));
        QCOMPARE(window.r_sub.at(1).ds, QString("7.98"));
    }
};

namespace {
// The transmitter under test gives 1 + (I − 4) / 4 V for the I mA the calibrator sources.
double transmitterOutput(double input)
{
    return 1 + (input - 4) / 4;
}

// Runs "检定过程" over the inputs with "读取" shown: each step shown ("下一步", its output 0.5 s
// later), "读取" pressed once pressAfter(step) ms after it was shown. Gives each step's reading.
QStringList readEachStep(Tfmsc &window, const QStringList &inputs, const std::function<int(int)> &pressAfter,
                         QString *failure)
{
    window.SignalType = currentType();
    window.MeasureSignalCode = "1";
    window.RzBitBtn7->show();
    for (const QString &input : inputs)
        window.r_sub.append({input, input, "", "xz11", "上行程"});
    execWith(window, [&] {
        if (!waitFor([&] { return window.setUpFinished(); }, 10000)) {
            *failure = QStringLiteral("the set-up did not finish");
            return;
        }
        for (int i = 0; i < inputs.size(); ++i) {
            qktest::DeviceStopwatch shown;
            if (i > 0)
                QTest::mouseClick(buttonOf(&window, "next"), Qt::LeftButton);
            qktest::wait(int(std::max<qint64>(0, pressAfter(i) - shown.elapsed())));
            QTest::mouseClick(window.RzBitBtn7, Qt::LeftButton);
        }
        window.reject();
    });
    QStringList out;
    for (const ProcessStep &step : std::as_const(window.r_sub))
        out << step.ds;
    return out;
}

void checkEachStepOwn(const QStringList &got, const QStringList &inputs)
{
    QCOMPARE(got.size(), inputs.size());
    for (int i = 0; i < inputs.size(); ++i) {
        const double own = transmitterOutput(inputs.at(i).toDouble());
        QVERIFY2(!got.at(i).isEmpty() && SameDecimal(got.at(i).toDouble(), own),
                 qPrintable(QStringLiteral("step %1: \"%2\", not %3").arg(i + 1).arg(got.at(i)).arg(own)));
    }
}
} // namespace

// The table of cases through the run window's "读取": a calibrator answering only, reporting by
// itself every 0.5 s and every 1 s, and the binary family with a report queued before each
// command, every frame (the binary family: its own packets) late by each latency; "读取"
// pressed once at a moment from latency + 1.5 s after each step was shown. Every step holds its
// own reading ("读取" waits for it), none another's, and nothing is said.
class TestProcessReadingTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyStepItsOwnReading_data()
    {
        readingtable::addCalibratorRows();
    }
    void everyStepItsOwnReading()
    {
        QFETCH(int, calibrator);
        QFETCH(int, latencyMs);
        const QStringList inputs{"4", "8", "12", "16", "20"};
        const auto pressAfter = [latencyMs](int step) { return readingtable::pressAfterMs(latencyMs, step); };
        QString failure;
        QStringList got;
        if (readingtable::Calibrator(calibrator) == readingtable::Calibrator::Binary) {
            vftest::BinaryRig rig;
            QVERIFY(rig.ok);
            qksim::BinaryReadingStream stream(&rig.sim);
            readingtable::setUpBinary(rig.sim, stream, latencyMs, 1,
                                      [](double input) { return QString::number(transmitterOutput(input), 'f', 3); });
            Tfmsc window;
            got = readEachStep(window, inputs, pressAfter, &failure);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            checkEachStepOwn(got, inputs);
            QVERIFY2(rig.env.seam.infos.isEmpty(), qPrintable(rig.env.seam.infos.join('|')));
            return;
        }
        SerialRig rig(qksim::SimCalibrator::Protocol::Text, "416A2024001", "416", 0);
        QVERIFY(rig.ok);
        readingtable::setUpText(rig.sim, rig.pty, rig.state, readingtable::Calibrator(calibrator), latencyMs, "1",
                                [](double input) { return QString::number(transmitterOutput(input), 'f', 4); });
        Tfmsc window;
        got = readEachStep(window, inputs, pressAfter, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        checkEachStepOwn(got, inputs);
        QVERIFY2(rig.env.seam.infos.isEmpty(), qPrintable(rig.env.seam.infos.join('|')));
    }
};

QK_TEST(TestProcessRun)
QK_TEST(TestProcessWindow)
QK_TEST(TestProcessWindowBinary)
QK_TEST(TestProcessReadingTable)
// A seeded random walk of what an operator does in "检定过程" until it hands back: readings typed
// at steps (a number, one that is no number, or the field emptied), "下一步", "上一步", and
// "完成" answered at random ("保留", "清除", "返回"). Checked at every "完成" against a model
// written apart from the window: a typed reading that is no number keeps the window open on
// the first such step, naming it, with every typed reading kept; otherwise the steps without a
// reading of this run whose record held one are asked about, "返回" keeps everything as it was,
// and the hand-back gives each step its typed reading, else the record's where it was kept,
// else none. The seed is printed on failure.
class TestProcessHandBackWalk : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void walk_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {11u, 4242u, 90210u, 777u, 31337u, 2026u, 5u, 61u, 1234567u, 88u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void walk()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        SerialRig rig;
        QVERIFY(rig.ok);
        constexpr int kSteps = 6;
        Tfmsc window;
        window.SignalType = currentType();
        window.ldw->setText("mA");
        QStringList stored;
        for (int i = 0; i < kSteps; ++i) {
            stored << (random.bounded(2) ? QStringLiteral("9.%1").arg(i) : QString());
            window.r_sub << ProcessStep{QString::number(4 + 2 * i), QString::number(10 * i), stored.last(), "w11",
                                        i % 2 ? QStringLiteral("下行程") : QStringLiteral("上行程")};
        }
        // The model: what is typed at each step, where the run stands, how far it got.
        QStringList typed(kSteps);
        int at = 0, reached = 0;
        QString failure;
        QStringList actions; // for the failure's story
        const auto fail = [&](const QString &why) {
            if (failure.isEmpty())
                failure = QStringLiteral("seed %1, after %2: %3").arg(seed).arg(actions.join(QStringLiteral(", ")), why);
        };
        const auto isNumber = [](const QString &text) {
            double v = 0;
            return ParseDecimal(text.trimmed(), &v);
        };
        int answered = -2; // the last answer given at "完成", -2 for none yet
        execWith(window, [&] {
            if (!waitFor([&] { return window.setUpFinished() && outputs(rig.sim) >= 2; }, 10000)) {
                fail(QStringLiteral("no set-up"));
                return;
            }
            for (int n = 0; n < 200 && failure.isEmpty() && window.isVisible(); ++n) {
                const int action = int(random.bounded(10));
                if (action < 4) {
                    const int kind = int(random.bounded(4));
                    const QString text = kind == 0 ? QString()
                                         : kind == 1 ? QStringLiteral("1O.%1").arg(at)
                                                     : QStringLiteral("%1.%2").arg(4 + 2 * at).arg(random.bounded(100));
                    typeInto(window.readingEdit(), text);
                    typed[at] = text;
                    actions << QStringLiteral("type \"%1\" at %2").arg(text).arg(at + 1);
                } else if (action < 6 && at + 1 < kSteps) {
                    const int before = outputs(rig.sim);
                    QTest::mouseClick(window.nextButton(), Qt::LeftButton);
                    ++at;
                    reached = std::max(reached, at);
                    actions << QStringLiteral("下一步");
                    if (!waitFor([&] { return outputs(rig.sim) > before; }))
                        fail(QStringLiteral("step %1 never output").arg(at + 1));
                } else if (action < 8 && at > 0) {
                    QTest::mouseClick(window.previousButton(), Qt::LeftButton);
                    --at;
                    actions << QStringLiteral("上一步");
                } else if (reached == kSteps - 1) {
                    const int choice = int(random.bounded(3)) - 1; // -1 closes the box: "返回"
                    rig.env.seam.choices.clear();
                    rig.env.seam.choices << choice;
                    const qsizetype said = rig.env.seam.infos.size(), asked = rig.env.seam.questions.size();
                    QTest::mouseClick(window.finishButton(), Qt::LeftButton);
                    actions << QStringLiteral("完成 (%1)").arg(choice);
                    int bad = -1;
                    for (int i = 0; i < kSteps && bad < 0; ++i)
                        if (!typed[i].trimmed().isEmpty() && !isNumber(typed[i]))
                            bad = i;
                    const QStringList newInfos = rig.env.seam.infos.mid(said);
                    const QStringList newQuestions = rig.env.seam.questions.mid(asked);
                    if (bad >= 0) {
                        const QString message = QStringLiteral("第%1步（检测点 %2，%3） 的“读数”中的“%4”不是有效的数字！")
                                                    .arg(bad + 1)
                                                    .arg(10 * bad)
                                                    .arg(bad % 2 ? QStringLiteral("下行程") : QStringLiteral("上行程"),
                                                         typed[bad].trimmed());
                        at = bad;
                        if (!window.isVisible())
                            fail(QStringLiteral("closed with step %1 no number").arg(bad + 1));
                        else if (newInfos != QStringList{message} || !newQuestions.isEmpty())
                            fail(QStringLiteral("said %1 / asked %2").arg(newInfos.join('|'), newQuestions.join('|')));
                        else if (window.progressLine()->text() != QStringLiteral("检测点：%1， 当前 %2/总计 %3")
                                                                     .arg(10 * bad).arg(bad + 1).arg(kSteps)
                                 || window.readingEdit()->text() != typed[bad])
                            fail(QStringLiteral("not on step %1: %2 showing %3")
                                     .arg(bad + 1).arg(window.progressLine()->text(), window.readingEdit()->text()));
                        continue;
                    }
                    QList<int> untaken;
                    for (int i = 0; i < kSteps; ++i)
                        if (typed[i].trimmed().isEmpty() && !stored[i].isEmpty())
                            untaken << i;
                    if (newQuestions.size() != (untaken.isEmpty() ? 0 : 1) || !newInfos.isEmpty()) {
                        fail(QStringLiteral("said %1 / asked %2").arg(newInfos.join('|'), newQuestions.join('|')));
                        continue;
                    }
                    if (!untaken.isEmpty()) {
                        // The steps as the operator counts them, runs joined: "第1～3、5步".
                        QStringList runs;
                        for (int k = 0; k < untaken.size();) {
                            int j = k;
                            while (j + 1 < untaken.size() && untaken[j + 1] == untaken[j] + 1)
                                ++j;
                            runs << (j == k ? QString::number(untaken[k] + 1)
                                            : QStringLiteral("%1～%2").arg(untaken[k] + 1).arg(untaken[j] + 1));
                            k = j + 1;
                        }
                        const QString named = QStringLiteral("第%1步本次没有记录读数").arg(runs.join(QStringLiteral("、")));
                        if (!newQuestions.first().startsWith(named))
                            fail(QStringLiteral("asked \"%1\", not of %2").arg(newQuestions.first(), named));
                    }
                    answered = untaken.isEmpty() ? 0 : choice;
                    if ((answered == -1) != window.isVisible())
                        fail(QStringLiteral("answered %1, window %2").arg(answered).arg(window.isVisible() ? "open" : "closed"));
                }
            }
        });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        if (window.result() != QDialog::Accepted)
            return; // the walk ended before a hand-back: nothing to check there
        for (int i = 0; i < kSteps; ++i) {
            const bool keptHere = typed[i].trimmed().isEmpty() && !stored[i].isEmpty() && answered == 0;
            const QString expected = !typed[i].trimmed().isEmpty() ? typed[i] : keptHere ? stored[i] : QString();
            QVERIFY2(window.r_sub.at(i).ds == expected && window.r_sub.at(i).kept == keptHere,
                     qPrintable(QStringLiteral("seed %1, step %2: \"%3\"%4, expected \"%5\"%6 after %7")
                                    .arg(seed).arg(i + 1)
                                    .arg(window.r_sub.at(i).ds, window.r_sub.at(i).kept ? " kept" : "", expected,
                                         keptHere ? " kept" : "", actions.join(QStringLiteral(", ")))));
        }
    }
};

QK_TEST(TestProcessHandBackWalk)

#include "test_process_window.moc"
