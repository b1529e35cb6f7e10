// "检定流程" against simulated calibrators: the channels and signals each family offers, the
// bytes that source each step and that close the run, the live reading (over range included)
// recorded into its step, the loop prompt, and a lost link said once.
#include "distributor_math.h"
#include "stepping_dialog.h"
#include "test_registry.h"
#include "device_clock.h"
#include "test_time.h"
#include "binary_family.h"
#include "device_ops.h"
#include "numtext.h"
#include "editor_steps.h"
#include "reading_table.h"
#include "sim_streams.h"
#include "leave_window.h"
#include "vf_rig.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace distributor;
using vftest::execWith;
using vftest::Leave;
using vftest::leaveAnswering;
using vftest::named;
using vftest::waitFor;

namespace {

const QString kPrompt = QStringLiteral("请注意切换“线路” 到： ");

// Two loops of a 1 to 5 V distributor with the 8, 12 and 16 mA points marked not tested:
// per loop 4 mA and 20 mA up, then 20 mA and 4 mA down, eight steps in all.
QList<RunStep> TwoLoopSteps()
{
    ReadingRows rows;
    if (!RowsFromPoints({1, 2, 3, 4, 5}, QStringLiteral("V"), 2, &rows).ok)
        return {};
    for (ReadingRow &row : rows)
        if (row.xz112 != QLatin1String("4") && row.xz112 != QLatin1String("20"))
            row.xz111 = kNotTested;
    return BuildRunSteps(rows);
}

void click(Tfmsc2xh &w, const QString &caption)
{
    QTest::mouseClick(w.button(caption), Qt::LeftButton);
}

QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

QStringList readings(const Tfmsc2xh &w)
{
    QStringList out;
    for (const RunStep &step : w.steps())
        out << step.reading;
    return out;
}

} // namespace

class TestSteppingDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A single-module text calibrator, its replies cut at every byte or whole: channels 1 and
    // 2 fixed, "DC V" preselected for a voltage output, each step sourced on module 1 with the
    // output type, both loops walked with the prompt, "超量程" kept as text, the outputs set to
    // zero on closing and nothing asked afterwards.
    void textSingleModule_data()
    {
        QTest::addColumn<int>("chunk");
        QTest::newRow("replies cut at every byte") << 1;
        QTest::newRow("whole replies") << 0;
    }
    void textSingleModule()
    {
        QFETCH(int, chunk);
        vftest::SerialRig rig(qksim::SimCalibrator::Protocol::Text, "416A2024001", "416", chunk);
        QVERIFY(rig.ok);
        rig.link.OwnOutputTypes() = {tdw{4, 0, 30, "0.000", "mA无源", "mA"}, tdw{1, -10, 10, "0.0000", "DC V", "V"}};
        rig.link.OwnMeasureTypes() = {tdw{17, -200, 1300, "0.0", "热电偶 K", "℃"}, tdw{1, -30, 30, "0.0000", "DC V", "V"},
                                      tdw{4, 0, 22, "0.000", "mA无源", "mA"}};
        rig.state.measureReadings = {"1.002"};
        const QList<RunStep> steps = TwoLoopSteps();
        QCOMPARE(steps.size(), 8);

        Tfmsc2xh w;
        w.OutputUnit = "V";
        w.setSteps(steps);
        QStringList setUp, measured, sourced, labels;
        QString unit;
        bool fixed = false;
        const int result = execWith(w, [&] {
            QVERIFY(waitFor([&] { return w.pollTimer()->isActive(); }));
            QVERIFY(waitFor([&] { return named(rig.sim, "OS").size() == 3; }));
            setUp = vftest::bodies(rig.sim);
            fixed = !w.inputChannelBox()->isEnabled() && !w.outputChannelBox()->isEnabled()
                    && w.inputChannelBox()->currentText() == "1" && w.outputChannelBox()->currentText() == "2";
            measured = items(w.measuredSignalBox());
            unit = w.measureUnitLabel()->text();
            QVERIFY(waitFor([&] { return w.liveValue()->text() == "1.002"; }));
            click(w, "记录");
            for (int i = 1; i < 8; ++i) {
                if (i == 5) { // second loop, downward: an over-range reading
                    rig.state.measureReadings = {"-99999"};
                    rig.state.measureRequests = 0;
                    QVERIFY(waitFor([&] { return w.liveValue()->text() == "超量程"; }));
                    click(w, "记录");
                }
                click(w, "下一步");
                labels << w.progress()->text();
            }
            click(w, "下一步"); // past the last step: said, and the last value sourced again
            rig.state.measureReadings = {"0.998"};
            QVERIFY(waitFor([&] { return w.liveValue()->text() == "0.998"; }));
            for (int i = 0; i < 4; ++i)
                click(w, "上一步"); // back into the first loop
            QVERIFY(waitFor([&] { return named(rig.sim, "OS").size() == 15; }));
            sourced = named(rig.sim, "OS");
            // The reading shown was taken at step 8: step 4 waits for its own.
            QVERIFY(w.liveValue()->text().isEmpty());
            QVERIFY(waitFor([&] { return w.liveValue()->text() == "0.998"; }));
            click(w, "提交数据");
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(fixed);
        QCOMPARE(measured, (QStringList{"DC V", "mA无源"}));
        QCOMPARE(unit, QString("V"));
        // Set-up: the source type on module 1, remote operation, the source at the shown value
        // (none yet), the measured type on module 2, then the first step's 4 mA.
        QCOMPARE(setUp.mid(0, 4), (QStringList{":OS:1:4:0:", ":RTCI:", ":OS:1:4:0.0000:", ":MS:2:1:"}));
        QCOMPARE(named(rig.sim, "OS").at(2), QString(":OS:1:4:4.0000:"));
        // Every step's input on module 1 with the source type, whatever the poll asked between.
        QStringList walk;
        for (const char *value : {"4", "20", "20", "4", "4", "20", "20", "4", "4", "20", "20", "4", "4"})
            walk << QStringLiteral(":OS:1:4:%1.0000:").arg(QLatin1String(value));
        QCOMPARE(sourced.mid(2), walk);
        QCOMPARE(labels, (QStringList{"第一回路 上行程", "第一回路 下行程", "第一回路 下行程", "第二回路 上行程",
                                      "第二回路 上行程", "第二回路 下行程", "第二回路 下行程"}));
        QCOMPARE(rig.env.seam.infos,
                 (QStringList{kPrompt + "第二 ", "已经完成所有步骤！", kPrompt + "第一 "}));
        // Recorded: step 1, the over-range of step 6, and on submitting the current step 4;
        // the others were never recorded and stay blank.
        QCOMPARE(readings(w), (QStringList{"1.002", "", "", "0.998", "超量程", "", "", ""}));
        // Closing set the single-module calibrator's source (module 1, which no module list
        // names) to zero; nothing is asked of the calibrator afterwards.
        QVERIFY(waitFor([&] { return named(rig.sim, "OS").size() == 16; }));
        QCOMPARE(named(rig.sim, "OS").last(), QString(":OS:1:1:0.000000:"));
        const int count = int(rig.sim.received.size());
        qktest::wait(1300);
        QCOMPARE(int(rig.sim.received.size()), count);
    }

    // The binary family: channels 1 and 4 fixed, the source type and remote operation on
    // (command 14: the calibrator then reports its readings), each step's value through command
    // 1, each step's own reading shown once it came after the step's value was acknowledged
    // (over range as "超量程"), and on closing the source set to zero and remote operation off.
    void binaryFamily()
    {
        vftest::BinaryRig rig;
        QVERIFY(rig.ok);
        qksim::BinaryReadingStream stream(&rig.sim);
        stream.measureCode = 4;
        stream.value = "4.012";
        rig.link.OwnOutputTypes() = {tdw{1, -10, 10, "0.0000", "V", "V"}, tdw{4, 0, 30, "0.000", "mA无源", "mA"}};
        rig.link.OwnMeasureTypes() = {tdw{4, 0, 30, "0.000", "mA无源", "mA"}, tdw{1, -10, 10, "0.0000", "V", "V"},
                                      tdw{9, 0, 30, "0.000", "mA(24V)", "mA"}};
        const QList<RunStep> steps = TwoLoopSteps();
        Tfmsc2xh w;
        w.OutputUnit = "mA";
        w.setSteps(steps);
        QList<int> setUpCodes;
        QStringList measured, values;
        QString chosen, stale;
        const int result = execWith(w, [&] {
            QVERIFY(waitFor([&] { return w.pollTimer()->isActive(); }, 10000));
            QCOMPARE(w.inputChannelBox()->currentText(), QString("1"));
            QCOMPARE(w.outputChannelBox()->currentText(), QString("4"));
            QVERIFY(!w.inputChannelBox()->isEnabled());
            measured = items(w.measuredSignalBox());
            chosen = w.measuredSignalBox()->currentText();
            QVERIFY(waitFor([&] { return rig.sim.received.size() >= 5; }));
            for (const auto &p : rig.sim.received.mid(0, 5))
                setUpCodes << p.code;
            QVERIFY(waitFor([&] { return w.liveValue()->text() == "4.012"; }));
            click(w, "记录");
            stream.overRange = true;
            click(w, "下一步");
            stale = w.liveValue()->text(); // the step changed: step 1's reading is not shown
            QVERIFY(waitFor([&] { return w.liveValue()->text() == "超量程"; }));
            click(w, "记录");
            for (const auto &p : rig.sim.received)
                if (p.code == 1)
                    values << QString::fromLatin1(p.args.toHex(' '));
            click(w, "关闭");
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(measured, (QStringList{"mA无源", "V"}));
        QCOMPARE(chosen, QString("mA无源"));
        // Source type "mA无源" (code 4) on module 1, remote operation on, the value not yet shown
        // (0), the measured type on module 4, then the steps' 4 and 20 mA: command 1 each time.
        QCOMPARE(setUpCodes, (QList<int>{1, 14, 1, 1, 1}));
        QCOMPARE(values.mid(0, 5), (QStringList{"01 04 00 00 00 00 00", "01 04 00 00 00 00 00", "04 04 00 00 00 00 00",
                                                "01 04 00 00 00 04 00", "01 04 00 00 00 14 00"}));
        QCOMPARE(stale, QString());
        QCOMPARE(readings(w).mid(0, 2), (QStringList{"4.012", "超量程"}));
        // Closing: the source back to 0 (volts, module 1), then remote operation off.
        QVERIFY(waitFor([&] { return rig.remote.switches == (QList<int>{14, 25}); }));
        QCOMPARE(values.size(), 5);
        QList<QByteArray> last;
        for (const auto &p : rig.sim.received)
            if (p.code == 1)
                last << p.args.toHex(' ');
        QCOMPARE(last.last(), QByteArray("01 01 00 00 00 00 01"));
        QVERIFY(rig.env.seam.infos.isEmpty());
    }

    // Leaving without "提交数据" after a step's reading was recorded: the close box and Esc ask
    // first, and "取消" keeps the dialog polling and the step's input sourced; "确定" closes as
    // "关闭" does, the source back to zero. "关闭" itself and a run with nothing recorded ask
    // nothing.
    void leavingAsksBeforeDroppingReadings_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("record");
        QTest::addColumn<bool>("asks");
        QTest::newRow("close box") << int(Leave::CloseBox) << true << true;
        QTest::newRow("Esc") << int(Leave::Escape) << true << true;
        QTest::newRow("关闭") << int(Leave::CloseButton) << true << false;
        QTest::newRow("nothing recorded") << int(Leave::Escape) << false << false;
    }
    void leavingAsksBeforeDroppingReadings()
    {
        QFETCH(int, way);
        QFETCH(bool, record);
        QFETCH(bool, asks);
        vftest::SerialRig rig(qksim::SimCalibrator::Protocol::Text, "416A2024001", "416");
        QVERIFY(rig.ok);
        rig.link.OwnOutputTypes() = {tdw{4, 0, 30, "0.000", "mA无源", "mA"}};
        rig.link.OwnMeasureTypes() = {tdw{4, 0, 22, "0.000", "mA无源", "mA"}};
        rig.state.measureReadings = {"4.002"};
        Tfmsc2xh w;
        w.OutputUnit = "mA";
        w.setSteps(TwoLoopSteps());
        const QString zero = QStringLiteral(":OS:1:1:0.000000:");
        const int result = execWith(w, [&] {
            QVERIFY(waitFor([&] { return w.pollTimer()->isActive(); }));
            QVERIFY(waitFor([&] { return w.liveValue()->text() == "4.002"; }));
            if (record)
                click(w, "记录");
            leaveAnswering(rig.env.seam, w, w.button("记录"), Leave(way), asks, [&] {
                QVERIFY(w.isVisible());
                QVERIFY(w.pollTimer()->isActive());
                qktest::wait(300);
                QCOMPARE(named(rig.sim, "OS").count(zero), 0);
            });
        });
        QCOMPARE(result, int(QDialog::Rejected));
        const QString asked = vftest::HandBackQuestion("提交数据");
        QCOMPARE(rig.env.seam.questions, asks ? (QStringList{asked, asked}) : QStringList());
        QVERIFY(waitFor([&] { return named(rig.sim, "OS").count(zero) == 1; }));
    }

    // A multi-module calibrator whose module 1 measures: nothing is chosen or sourced until the
    // operator picks the channels, and then each step's input goes to the chosen input module.
    void multiModuleSourcesOnTheChosenChannel()
    {
        vftest::SerialRig rig(qksim::SimCalibrator::Protocol::Text, "086A2024001", "086");
        QVERIFY(rig.ok);
        const SignalTypeList source{tdw{4, 0, 30, "0.000", "mA无源", "mA"}, tdw{1, -10, 10, "0.0000", "V", "V"}};
        const SignalTypeList measure{tdw{1, -30, 30, "0.0000", "V", "V"}, tdw{4, 0, 22, "0.000", "mA无源", "mA"},
                                     tdw{5, 0, 100, "0.00", "Hz", "Hz"}};
        const int kinds[] = {KindMeasureModule, KindOutputModule, KindOutputModule, KindMeasureModule};
        for (int n = 1; n <= 4; ++n) {
            rig.link.Module(n).Kind = kinds[n - 1];
            rig.link.Module(n).SignalTypes = kinds[n - 1] == KindOutputModule ? source : measure;
        }
        Tfmsc2xh w;
        w.OutputUnit = "V";
        w.setSteps(TwoLoopSteps());
        QStringList inputs, outputs, measured;
        QString chosenMeasured;
        int beforeChoice = -1;
        execWith(w, [&] {
            QVERIFY(waitFor([&] { return w.pollTimer()->isActive(); }));
            inputs = items(w.inputChannelBox());
            outputs = items(w.outputChannelBox());
            QVERIFY(w.inputChannelBox()->currentText().isEmpty() && w.outputChannelBox()->currentText().isEmpty());
            click(w, "下一步");
            click(w, "记录");
            beforeChoice = int(rig.sim.received.size());
            w.inputChannelBox()->setCurrentText("3");
            click(w, "下一步");
            w.outputChannelBox()->setCurrentText("4");
            measured = items(w.measuredSignalBox());
            chosenMeasured = w.measuredSignalBox()->currentText();
            click(w, "下一步");
            QVERIFY(waitFor([&] { return named(rig.sim, "OS").size() >= 3; }));
            click(w, "关闭");
        });
        QCOMPARE(inputs, (QStringList{"2", "3"}));
        QCOMPARE(outputs, (QStringList{"1", "4"}));
        QCOMPARE(beforeChoice, 0); // nothing sent before a channel is chosen
        QCOMPARE(rig.env.seam.infos,
                 (QStringList{"请选择输入的通道！", "请选择变送输出的信号类型！", "请选择输出的通道！"}));
        QCOMPARE(measured, (QStringList{"V", "mA无源"}));
        QCOMPARE(chosenMeasured, QString("V"));
        // The source type and the values, all on module 3; the step after both channels: 20 mA.
        const QStringList os = named(rig.sim, "OS");
        QCOMPARE(os.mid(0, 3), (QStringList{":OS:3:4:0:", ":OS:3:4:4.00000:", ":OS:3:4:20.00000:"}));
        const QStringList ms = named(rig.sim, "MS");
        QVERIFY(!ms.isEmpty());
        QVERIFY2(ms.first().startsWith(":MS:4:1:"), qPrintable(ms.first()));
    }

    // A single-module calibrator without a valid measurement answers "???": no step records a
    // value (never 0), and each "记录" says that the calibrator gave no valid reading.
    void noValidMeasurementRecordsNothing()
    {
        vftest::SerialRig rig(qksim::SimCalibrator::Protocol::Text, "416A2024001", "416");
        QVERIFY(rig.ok);
        rig.link.OwnOutputTypes() = {tdw{4, 0, 30, "0.000", "mA无源", "mA"}};
        rig.link.OwnMeasureTypes() = {tdw{4, 0, 22, "0.000", "mA无源", "mA"}};
        rig.state.noValidMeasurement = true;
        Tfmsc2xh w;
        w.OutputUnit = "mA";
        w.setSteps(TwoLoopSteps());
        QStringList live;
        execWith(w, [&] {
            QVERIFY(waitFor([&] { return w.pollTimer()->isActive(); }));
            for (int i = 0; i < 3; ++i) {
                QVERIFY(waitFor([&] { return rig.state.measureRequests > i; }, 3000));
                qktest::wait(300);
                live << w.liveValue()->text();
                click(w, "记录");
                click(w, "下一步");
            }
            click(w, "提交数据");
        });
        QCOMPARE(live, (QStringList{"", "", ""}));
        QCOMPARE(readings(w).mid(0, 4), (QStringList{"", "", "", ""}));
        QCOMPARE(rig.env.seam.infos.count(NoValidReadingMessage()), 3);
        QCOMPARE(rig.env.seam.infos.count(NoReadingMessage()), 0);
    }

    // The binary family reports once a second, and only reports after a step's input was
    // acknowledged are of that step: "记录" pressed before the step's first report waits for it
    // (up to one report interval) and records it, on a healthy link at every step.
    void binaryRecordWaitsForTheStepsFirstReport()
    {
        vftest::BinaryRig rig;
        QVERIFY(rig.ok);
        qksim::BinaryReadingStream stream(&rig.sim);
        stream.measureCode = 4;
        stream.intervalMs = 1000;
        stream.valueOf = [](double input) { return QString::number(1 + (input - 4) / 4, 'f', 3); };
        rig.link.OwnOutputTypes() = {tdw{4, 0, 30, "0.000", "mA无源", "mA"}};
        rig.link.OwnMeasureTypes() = {tdw{4, 0, 30, "0.000", "mA无源", "mA"}, tdw{1, -10, 10, "0.0000", "V", "V"}};
        const QList<RunStep> steps = TwoLoopSteps();
        Tfmsc2xh w;
        w.OutputUnit = "V";
        w.setSteps(steps);
        execWith(w, [&] {
            QVERIFY(waitFor([&] { return w.pollTimer()->isActive(); }, 10000));
            qktest::wait(1300);
            for (int i = 0; i < 6; ++i) {
                click(w, "记录");
                click(w, "下一步");
                qktest::wait(1300 + 170 * i); // the operator's pace varies against the reports'
            }
            click(w, "关闭");
        });
        for (int i = 0; i < 6; ++i) {
            const QString got = readings(w).at(i);
            QVERIFY2(!got.isEmpty() && SameDecimal(got.toDouble(), 1 + (steps.at(i).input.toDouble() - 4) / 4),
                     qPrintable(QStringLiteral("step %1: %2").arg(i + 1).arg(got)));
        }
        QCOMPARE(rig.env.seam.infos.count(NoReadingMessage()), 0);
    }

    // Over range on a single-module text calibrator ("OVER" in its answer) is "超量程" in the
    // live box and in the step, never 0.
    void overRangeIsNoNumber()
    {
        vftest::SerialRig rig(qksim::SimCalibrator::Protocol::Text, "416A2024001", "416");
        QVERIFY(rig.ok);
        rig.link.OwnOutputTypes() = {tdw{4, 0, 30, "0.000", "mA无源", "mA"}};
        rig.link.OwnMeasureTypes() = {tdw{4, 0, 22, "0.000", "mA无源", "mA"}};
        rig.state.measureReadings = {"OVER"};
        Tfmsc2xh w;
        w.OutputUnit = "mA";
        w.setSteps(TwoLoopSteps());
        execWith(w, [&] {
            QVERIFY(waitFor([&] { return w.liveValue()->text() == "超量程"; }));
            click(w, "记录");
            click(w, "关闭");
        });
        QCOMPARE(w.steps().first().reading, QString("超量程"));
    }

    // The binary family whose answers (wake answers and acknowledgements) come 300 ms late: its
    // commands go unacknowledged, which is said once, and no step whose value the calibrator
    // did not confirm records a reading, though readings keep coming; each "记录" says so.
    void binaryUnacknowledgedRecordsNothing()
    {
        vftest::BinaryRig rig;
        QVERIFY(rig.ok);
        qksim::BinaryReadingStream stream(&rig.sim);
        stream.measureCode = 4;
        stream.value = "12.5";
        rig.link.OwnOutputTypes() = {tdw{4, 0, 30, "0.000", "mA无源", "mA"}};
        rig.link.OwnMeasureTypes() = {tdw{4, 0, 30, "0.000", "mA无源", "mA"}};
        // Remote operation on before the answers turn late, so that readings come.
        QVERIFY(SendBinaryCommand(rig.device, 14));
        rig.sim.answerDelayMs = 300;
        Tfmsc2xh w;
        w.OutputUnit = "mA";
        w.setSteps(TwoLoopSteps());
        execWith(w, [&] {
            QVERIFY(waitFor([&] { return w.pollTimer()->isActive(); }, 10000));
            for (int i = 0; i < 4; ++i) {
                qktest::wait(1200);
                click(w, "记录");
                click(w, "下一步");
            }
            click(w, "提交数据");
        });
        QVERIFY(rig.link.MeasureStamp.serial > 0); // readings did come
        QCOMPARE(readings(w), (QStringList{"", "", "", "", "", "", "", ""}));
        QCOMPARE(rig.env.seam.infos.count(binproto::kNotAcknowledgedMessage), 1);
        QCOMPARE(rig.env.seam.infos.count(NoReadingMessage()), 4);
    }

    // A multi-module 086 offers input channel 1 (its output module) only: a channel typed that
    // it does not offer is refused by name, and nothing is sourced on that absent module.
    void typedChannelNotOfferedIsRefused()
    {
        vftest::SerialRig rig(qksim::SimCalibrator::Protocol::Text, "086A2024001", "086");
        QVERIFY(rig.ok);
        const SignalTypeList source{tdw{4, 0, 30, "0.000", "mA无源", "mA"}};
        const SignalTypeList measure{tdw{1, -30, 30, "0.0000", "V", "V"}, tdw{4, 0, 22, "0.000", "mA无源", "mA"}};
        rig.link.Module(1).Kind = KindOutputModule;
        rig.link.Module(1).SignalTypes = source;
        rig.link.Module(2).Kind = KindMeasureModule;
        rig.link.Module(2).SignalTypes = measure;
        Tfmsc2xh w;
        w.OutputUnit = "V";
        w.setSteps(TwoLoopSteps());
        QStringList offered;
        execWith(w, [&] {
            QVERIFY(waitFor([&] { return w.pollTimer()->isActive(); }));
            offered = items(w.inputChannelBox());
            w.outputChannelBox()->setCurrentText("2");
            vftest::typeKeys(w.inputChannelBox(), "3");
            click(w, "下一步");
            qktest::wait(300);
            click(w, "关闭");
        });
        QCOMPARE(offered, QStringList{"1"});
        QVERIFY(rig.env.seam.infos.contains(QStringLiteral("输入的通道“3”不是可选的通道，请从列表中选择！")));
        for (const QString &os : named(rig.sim, "OS"))
            QVERIFY2(!os.startsWith(":OS:3:"), qPrintable(os));
    }

    // A lost link stops the polling with one message; nothing further is sent.
    void linkLost()
    {
        vftest::SerialRig rig(qksim::SimCalibrator::Protocol::Text, "416A2024001", "416");
        QVERIFY(rig.ok);
        rig.link.OwnOutputTypes() = {tdw{4, 0, 30, "0.000", "mA无源", "mA"}};
        rig.link.OwnMeasureTypes() = {tdw{4, 0, 22, "0.000", "mA无源", "mA"}};
        rig.state.measureReadings = {"4"};
        Tfmsc2xh w;
        w.setSteps(TwoLoopSteps());
        execWith(w, [&] {
            QVERIFY(waitFor([&] { return rig.state.measureRequests > 0; }));
            rig.link.Connected = false;
            const int count = int(rig.sim.received.size());
            click(w, "下一步");
            qktest::wait(2200);
            QCOMPARE(int(rig.sim.received.size()), count);
            QVERIFY(!w.pollTimer()->isActive());
            click(w, "关闭");
        });
        QCOMPARE(rig.env.seam.infos, QStringList{"标准表连接失败，无法发送指令！"});
    }
};

namespace {

// The distributor under test gives 1 + (I − 4) / 4 V for the I mA the calibrator sources.
double distributorOutput(double input)
{
    return 1 + (input - 4) / 4;
}

// The first steps of the two-loop run over 1..5 V: 4, 8, 12, 16, 20 mA, each its own reading.
QList<RunStep> firstSteps(int count)
{
    ReadingRows rows;
    if (!RowsFromPoints({1, 2, 3, 4, 5}, QStringLiteral("V"), 2, &rows).ok)
        return {};
    return BuildRunSteps(rows).mid(0, count);
}

// A text calibrator for "检定流程": the 416 (channels 1 and 2 fixed) or the 086 (module 1
// sources, module 2 measures; the operator picks them).
struct TextDistributorRig {
    TextDistributorRig(const QString &model, readingtable::Calibrator calibrator, int latencyMs)
        : rig(qksim::SimCalibrator::Protocol::Text, model + QStringLiteral("A2024001"), model, 0)
    {
        const bool modular = model == QLatin1String("086");
        const SignalTypeList source{tdw{4, 0, 30, "0.000", "mA无源", "mA"}};
        // The modular models name their volt type "V", the single-module ones "DC V".
        const SignalTypeList measure{tdw{1, -30, 30, "0.0000", modular ? "V" : "DC V", "V"},
                                     tdw{4, 0, 22, "0.000", "mA无源", "mA"}};
        if (modular) {
            rig.link.Module(1).Kind = KindOutputModule;
            rig.link.Module(1).SignalTypes = source;
            rig.link.Module(2).Kind = KindMeasureModule;
            rig.link.Module(2).SignalTypes = measure;
        } else {
            rig.link.OwnOutputTypes() = source;
            rig.link.OwnMeasureTypes() = measure;
        }
        readingtable::setUpText(rig.sim, rig.pty, rig.state, calibrator, latencyMs, "1",
                                [](double input) { return QString::number(distributorOutput(input), 'f', 4); });
    }
    vftest::SerialRig rig;
};

// Runs "检定流程" over the steps: each step shown, "记录" pressed once pressAfter(step) ms later;
// the live box is looked at every 100 ms meanwhile. Gives what each step recorded and what the
// live box showed that was not the step's own reading.
struct DistributorRun {
    QStringList recorded;
    QStringList foreign; // "step n: shown value"
    QString failure;
    QList<qint64> pressMs; // how long each "记录" held the window
};

DistributorRun runDistributor(Tfmsc2xh &w, const QList<RunStep> &steps, bool chooseChannels,
                              const std::function<int(int)> &pressAfter)
{
    DistributorRun out;
    execWith(w, [&] {
        if (!waitFor([&] { return w.pollTimer()->isActive(); }, 10000)) {
            out.failure = QStringLiteral("the run did not start");
            return;
        }
        if (chooseChannels) {
            w.inputChannelBox()->setCurrentText("1");
            w.outputChannelBox()->setCurrentText("2");
        }
        for (int i = 0; i < steps.size(); ++i) {
            qktest::DeviceStopwatch shown;
            if (i > 0)
                QTest::mouseClick(w.button(QStringLiteral("下一步")), Qt::LeftButton);
            const double own = distributorOutput(steps.at(i).input.toDouble());
            while (shown.elapsed() < pressAfter(i)) {
                qktest::wait(int(std::min<qint64>(100, pressAfter(i) - shown.elapsed())));
                const QString live = w.liveValue()->text();
                if (!live.isEmpty() && !SameDecimal(live.toDouble(), own))
                    out.foreign << QStringLiteral("step %1: %2").arg(i + 1).arg(live);
            }
            const qktest::DeviceStopwatch press;
            QTest::mouseClick(w.button(QStringLiteral("记录")), Qt::LeftButton);
            out.pressMs << press.elapsed();
        }
        QTest::mouseClick(w.button(QStringLiteral("提交数据")), Qt::LeftButton);
    });
    for (const RunStep &step : w.steps())
        out.recorded << step.reading;
    return out;
}

// The rows "model calibrator, latency" of the text family: the 416 (one module) and the 086
// (several), each text calibrator of the reading table at each latency (of those, the ctest
// entry's share when the class is split, qktest::inPart).
void addTextRows()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("calibrator");
    QTest::addColumn<int>("latencyMs");
    int row = 0;
    for (const QString model : {QStringLiteral("416"), QStringLiteral("086")})
        for (readingtable::Calibrator c : readingtable::textCalibrators())
            for (int ms : readingtable::latencies())
                if (qktest::inPart(row++))
                    QTest::addRow("%s %s, %d ms", qPrintable(model), qPrintable(readingtable::name(c)), ms)
                        << model << int(c) << ms;
}

// Every step holds its own reading, and the live box never showed another step's.
void checkEveryStepOwn(const DistributorRun &run, const QList<RunStep> &steps)
{
    QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
    QVERIFY2(run.foreign.isEmpty(), qPrintable(run.foreign.join(QStringLiteral(", "))));
    QCOMPARE(run.recorded.size(), steps.size());
    for (int i = 0; i < steps.size(); ++i) {
        const double own = distributorOutput(steps.at(i).input.toDouble());
        const QString got = run.recorded.at(i);
        QVERIFY2(!got.isEmpty() && SameDecimal(got.toDouble(), own),
                 qPrintable(QStringLiteral("step %1: \"%2\", not %3").arg(i + 1).arg(got).arg(own)));
    }
}

// A full run of two loops (20 steps) on a single-module text calibrator whose answers are
// late, by every delay from 0 to 3 s in steps of 100 ms, or lost. The distributor under test
// gives 1 + (I − 4) / 4 V for the input I mA the calibrator sources; the calibrator answers
// each request with what it measures when the request comes. Each step waits up to 3 s
// (three polls) for a reading, then "记录", which waits for the step's reading when it has
// none yet. A step records the reading of its own input or nothing, and each "记录" that
// records nothing says so; a late answer is never recorded into the step after the one it
// was asked for.
void checkFullRunWithLateOrLostAnswers(int lateMs, int loseEvery, int tickMs)
{
    vftest::SerialRig rig(qksim::SimCalibrator::Protocol::Text, "416A2024001", "416", 1);
    QVERIFY(rig.ok);
    rig.link.OwnOutputTypes() = {tdw{4, 0, 30, "0.000", "mA无源", "mA"}};
    rig.link.OwnMeasureTypes() = {tdw{1, -30, 30, "0.0000", "DC V", "V"}, tdw{4, 0, 22, "0.000", "mA无源", "mA"}};
    rig.state.measureCode = "1";
    rig.state.measureOf = [](double input) { return QString::number(1 + (input - 4) / 4, 'f', 4); };
    rig.sim.replyDelayMs = lateMs;
    rig.sim.loseEvery = loseEvery;
    rig.sim.measureTickMs = tickMs;
    ReadingRows rows;
    QVERIFY(RowsFromPoints({1, 2, 3, 4, 5}, QStringLiteral("V"), 2, &rows).ok);
    const QList<RunStep> steps = BuildRunSteps(rows);
    QCOMPARE(steps.size(), 20);

    Tfmsc2xh w;
    w.OutputUnit = "V";
    w.setSteps(steps);
    const int result = execWith(w, [&] {
        QVERIFY(waitFor([&] { return w.pollTimer()->isActive(); }));
        for (int i = 0; i < steps.size(); ++i) {
            const QString sourced = QStringLiteral(":OS:1:4:%1.0000:").arg(steps.at(i).input);
            QVERIFY(waitFor([&] { return named(rig.sim, "OS").last() == sourced; }));
            waitFor([&] { return !w.liveValue()->text().isEmpty(); }, 3000);
            click(w, "记录");
            if (i + 1 < steps.size())
                click(w, "下一步");
        }
        click(w, "提交数据");
    });
    QCOMPARE(result, int(QDialog::Accepted));
    int blank = 0;
    for (int i = 0; i < steps.size(); ++i) {
        const QString own = QString::number(1 + (steps.at(i).input.toDouble() - 4) / 4, 'f', 4);
        const QString got = w.steps().at(i).reading;
        blank += got.isEmpty() ? 1 : 0;
        QVERIFY2(got.isEmpty() || got == own, qPrintable(QStringLiteral("step %1: %2, not %3").arg(i + 1).arg(got, own)));
    }
    // Nothing lost: every step has its reading ("记录" waits for it) and nothing is said;
    // each "记录" that records nothing says so.
    const int said = int(rig.env.seam.infos.count(NoReadingMessage()));
    if (loseEvery == 0)
        QCOMPARE(blank, 0);
    QCOMPARE(said, blank);
    QCOMPARE(int(rig.env.seam.infos.count(NoValidReadingMessage())), 0);
    qInfo("%d of %d steps without a reading", blank, int(steps.size()));
}
} // namespace

// The latencies shared out between two classes, so that each test program stays short.
class TestSteppingLateAnswers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fullRunWithLateOrLostAnswers_data()
    {
        QTest::addColumn<int>("lateMs");
        QTest::addColumn<int>("loseEvery");
        QTest::addColumn<int>("tickMs");
        for (int late = 0; late <= 1500; late += 100)
            QTest::addRow("every answer %d ms late", late) << late << 0 << 0;
        QTest::newRow("every third answer lost") << 0 << 3 << 0;
        QTest::newRow("every tenth answer lost") << 0 << 10 << 0;
    }
    void fullRunWithLateOrLostAnswers()
    {
        QFETCH(int, lateMs);
        QFETCH(int, loseEvery);
        QFETCH(int, tickMs);
        checkFullRunWithLateOrLostAnswers(lateMs, loseEvery, tickMs);
    }
};

class TestSteppingLaterAnswers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fullRunWithLateAnswers_data()
    {
        QTest::addColumn<int>("lateMs");
        QTest::addColumn<int>("tickMs");
        for (int late = 1600; late <= 3000; late += 100)
            QTest::addRow("every answer %d ms late", late) << late << 0;
        // An instrument that answers when its next once-a-second measurement completes.
        QTest::newRow("answers with the next measurement") << 0 << 1000;
    }
    void fullRunWithLateAnswers()
    {
        QFETCH(int, lateMs);
        QFETCH(int, tickMs);
        checkFullRunWithLateOrLostAnswers(lateMs, 0, tickMs);
    }
};

// "检定流程" when the calibrator is slow, confirms its outputs late, or reports by itself.
class TestSteppingLateReadings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An 086 whose every frame comes 1050 ms late, confirming an output as it has set it; "记录"
    // 1.3 s after each step. A reading counts only when it was asked for after the calibrator
    // confirmed the step's input (a request sent before that is measured on the input before):
    // every step records its own reading ("记录" waits for it), none another's.
    void outputCountsWhenConfirmed()
    {
        TextDistributorRig text(QStringLiteral("086"), readingtable::Calibrator::Answering, 1050);
        QVERIFY(text.rig.ok);
        const QList<RunStep> steps = firstSteps(10);
        Tfmsc2xh w;
        w.OutputUnit = "V";
        w.setSteps(steps);
        const DistributorRun run = runDistributor(w, steps, true, [](int) { return 1300; });
        checkEveryStepOwn(run, steps);
        QCOMPARE(text.rig.env.seam.infos.count(NoReadingMessage()), 0);
    }

    // Answers later than the guard time (4.5 and 5.5 s) from a calibrator that sets each output
    // as it comes; "记录" 1.3 or 6 s after each step. A request given up hands its late answer to
    // no later request, so no step shows or records another step's reading; a step with none
    // says so at each "记录".
    void answersLaterThanTheGuard_data()
    {
        QTest::addColumn<int>("lateMs");
        QTest::addColumn<int>("pressMs");
        for (int late : {4500, 5500})
            for (int press : {1300, 6000})
                QTest::addRow("answers %d ms late, 记录 after %d ms", late, press) << late << press;
    }
    void answersLaterThanTheGuard()
    {
        QFETCH(int, lateMs);
        QFETCH(int, pressMs);
        TextDistributorRig text(QStringLiteral("416"), readingtable::Calibrator::Answering, lateMs);
        QVERIFY(text.rig.ok);
        text.rig.sim.setOutputsAtOnce = true;
        const QList<RunStep> steps = firstSteps(6);
        Tfmsc2xh w;
        w.OutputUnit = "V";
        w.setSteps(steps);
        const DistributorRun run = runDistributor(w, steps, false, [pressMs](int) { return pressMs; });
        QVERIFY2(run.foreign.isEmpty(), qPrintable(run.foreign.join(QStringLiteral(", "))));
        int blank = 0;
        for (int i = 0; i < steps.size(); ++i) {
            const QString got = run.recorded.at(i);
            blank += got.isEmpty() ? 1 : 0;
            QVERIFY2(got.isEmpty() || SameDecimal(got.toDouble(), distributorOutput(steps.at(i).input.toDouble())),
                     qPrintable(QStringLiteral("step %1: %2").arg(i + 1).arg(got)));
        }
        QCOMPARE(int(text.rig.env.seam.infos.count(NoReadingMessage())), blank);
    }

    // Every frame 1.5 s late, "记录" pressed a fixed 1.3, 2.5 or 4 s after each step: each step
    // records its own reading, "记录" waiting for it when it has none yet.
    void slowInstrumentRecordsEveryStep_data()
    {
        QTest::addColumn<int>("pressMs");
        QTest::newRow("记录 1.3 s after each step") << 1300;
        QTest::newRow("记录 2.5 s after each step") << 2500;
        QTest::newRow("记录 4 s after each step") << 4000;
    }
    void slowInstrumentRecordsEveryStep()
    {
        QFETCH(int, pressMs);
        TextDistributorRig text(QStringLiteral("416"), readingtable::Calibrator::Answering, 1500);
        QVERIFY(text.rig.ok);
        const QList<RunStep> steps = firstSteps(8);
        Tfmsc2xh w;
        w.OutputUnit = "V";
        w.setSteps(steps);
        const DistributorRun run = runDistributor(w, steps, false, [pressMs](int) { return pressMs; });
        checkEveryStepOwn(run, steps);
        QVERIFY2(text.rig.env.seam.infos.isEmpty(), qPrintable(text.rig.env.seam.infos.join('|')));
    }

    // The live box keeps the step's reading while the next request is outstanding (every frame
    // 1.5 s late, a poll every second): once shown, it stays until the step changes.
    void liveReadingStaysUntilTheStepChanges()
    {
        TextDistributorRig text(QStringLiteral("416"), readingtable::Calibrator::Answering, 1500);
        QVERIFY(text.rig.ok);
        Tfmsc2xh w;
        w.OutputUnit = "V";
        w.setSteps(firstSteps(2));
        QStringList seen;
        execWith(w, [&] {
            QVERIFY(waitFor([&] { return !w.liveValue()->text().isEmpty(); }, 10000));
            for (int i = 0; i < 60; ++i) {
                qktest::wait(100);
                seen << w.liveValue()->text();
            }
            QTest::mouseClick(w.button(QStringLiteral("下一步")), Qt::LeftButton);
            seen << w.liveValue()->text(); // the step changed: no reading of it yet
            click(w, "关闭");
        });
        QCOMPARE(seen.size(), 61);
        QCOMPARE(seen.mid(0, 60), QStringList(60, QStringLiteral("1.0000")));
        QCOMPARE(seen.last(), QString());
    }
};

// "检定流程" on a line that loses every 10th answer to a reading request: the 416 and the 086,
// answering only and reporting by themselves, each answer late by each latency of the table;
// "记录" pressed once per step from latency + 1.5 s on. A press whose step has no reading yet
// waits out the line's hold of a given-up request and asks again, so every step records its own
// reading at its first press, nothing is said, and no press lasts longer than the hold plus one
// answer.
class TestSteppingLostAnswers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyStepAtItsFirstPress_data()
    {
        addTextRows();
    }
    void everyStepAtItsFirstPress()
    {
        QFETCH(QString, model);
        QFETCH(int, calibrator);
        QFETCH(int, latencyMs);
        // "记录" at latency + 1.5 s after each step, then at the table's turns of moments.
        for (const bool turns : {false, true}) {
            TextDistributorRig text(model, readingtable::Calibrator(calibrator), latencyMs);
            QVERIFY(text.rig.ok);
            text.rig.sim.loseEveryReading = 10;
            const QList<RunStep> steps = firstSteps(10);
            Tfmsc2xh w;
            w.OutputUnit = "V";
            w.setSteps(steps);
            const DistributorRun run = runDistributor(w, steps, model == QLatin1String("086"), [latencyMs, turns](int step) {
                return turns ? readingtable::pressAfterMs(latencyMs, step) : latencyMs + 1500;
            });
            QVERIFY(text.rig.sim.answersLost > 0);
            checkEveryStepOwn(run, steps);
            QVERIFY2(text.rig.env.seam.infos.isEmpty(), qPrintable(text.rig.env.seam.infos.join('|')));
            // The hold, then one request and its answer (the reading's wait, the poll of the wait).
            const qint64 longest = kLostAnswerHoldMs + latencyMs + kReadMeasurementWaitMs + 100;
            qInfo("longest 记录: %lld ms", run.pressMs.isEmpty() ? 0LL : *std::max_element(run.pressMs.cbegin(), run.pressMs.cend()));
            for (int i = 0; i < run.pressMs.size(); ++i)
                QVERIFY2(run.pressMs.at(i) <= longest,
                         qPrintable(QStringLiteral("step %1: 记录 took %2 ms").arg(i + 1).arg(run.pressMs.at(i))));
        }
    }
};

// The table of cases through "检定流程": the 416 and the 086 answering only, reporting by
// themselves every 0.5 s and every 1 s, and the binary family with a report queued before each
// command, every frame (the binary family: its own packets) late by each latency; "记录" pressed
// once at a moment from latency + 1.5 s after each step was shown. Every step records its own
// reading and the live box never shows another step's.
class TestSteppingReadingTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyStepItsOwnReading_data()
    {
        addTextRows();
        for (int ms : readingtable::latencies())
            QTest::addRow("%s, %d ms", qPrintable(readingtable::name(readingtable::Calibrator::Binary)), ms)
                << QStringLiteral("binary") << int(readingtable::Calibrator::Binary) << ms;
    }
    void everyStepItsOwnReading()
    {
        QFETCH(QString, model);
        QFETCH(int, calibrator);
        QFETCH(int, latencyMs);
        const QList<RunStep> steps = firstSteps(5);
        const auto pressAfter = [latencyMs](int step) { return readingtable::pressAfterMs(latencyMs, step); };
        if (model == QLatin1String("binary")) {
            vftest::BinaryRig rig;
            QVERIFY(rig.ok);
            qksim::BinaryReadingStream stream(&rig.sim);
            readingtable::setUpBinary(rig.sim, stream, latencyMs, 1,
                                      [](double input) { return QString::number(distributorOutput(input), 'f', 3); });
            rig.link.OwnOutputTypes() = {tdw{4, 0, 30, "0.000", "mA无源", "mA"}};
            rig.link.OwnMeasureTypes() = {tdw{4, 0, 30, "0.000", "mA无源", "mA"}, tdw{1, -10, 10, "0.0000", "V", "V"}};
            Tfmsc2xh w;
            w.OutputUnit = "V";
            w.setSteps(steps);
            checkEveryStepOwn(runDistributor(w, steps, false, pressAfter), steps);
            QCOMPARE(rig.env.seam.infos.count(NoReadingMessage()), 0);
            return;
        }
        TextDistributorRig text(model, readingtable::Calibrator(calibrator), latencyMs);
        QVERIFY(text.rig.ok);
        Tfmsc2xh w;
        w.OutputUnit = "V";
        w.setSteps(steps);
        checkEveryStepOwn(runDistributor(w, steps, model == QLatin1String("086"), pressAfter), steps);
        QVERIFY2(text.rig.env.seam.infos.isEmpty(), qPrintable(text.rig.env.seam.infos.join('|')));
    }
};

QK_TEST(TestSteppingDialog)
QK_TEST(TestSteppingLateAnswers)
QK_TEST(TestSteppingLaterAnswers)
QK_TEST(TestSteppingLateReadings)
QK_TEST(TestSteppingReadingTable)
QK_TEST(TestSteppingLostAnswers)
#include "test_stepping_dialog.moc"
