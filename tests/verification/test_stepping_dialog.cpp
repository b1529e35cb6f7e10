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
#include "sim_streams.h"
#include "vf_rig.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace distributor;
using vftest::execWith;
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

    // A full run of two loops (20 steps) on a single-module text calibrator whose answers are
    // late, by every delay from 0 to 3 s in steps of 100 ms, or lost. The distributor under test
    // gives 1 + (I − 4) / 4 V for the input I mA the calibrator sources; the calibrator answers
    // each request with what it measures when the request comes. Each step waits up to 3 s
    // (three polls) for a reading, then "记录". A step records the reading of its own input or
    // nothing, and nothing is said once; a late answer is never recorded into the step after
    // the one it was asked for.
    void fullRunWithLateOrLostAnswers_data()
    {
        QTest::addColumn<int>("lateMs");
        QTest::addColumn<int>("loseEvery");
        QTest::addColumn<int>("tickMs");
        for (int late = 0; late <= 3000; late += 100)
            QTest::addRow("every answer %d ms late", late) << late << 0 << 0;
        QTest::newRow("every third answer lost") << 0 << 3 << 0;
        // An instrument that answers when its next once-a-second measurement completes.
        QTest::newRow("answers with the next measurement") << 0 << 0 << 1000;
    }
    void fullRunWithLateOrLostAnswers()
    {
        QFETCH(int, lateMs);
        QFETCH(int, loseEvery);
        QFETCH(int, tickMs);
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
        // On time, every step has its reading and nothing is said; a missing one (or a poll
        // that got none) is said, once.
        const int said = int(rig.env.seam.infos.count(NoReadingMessage()));
        if (lateMs == 0 && loseEvery == 0 && tickMs == 0) {
            QCOMPARE(blank, 0);
            QCOMPARE(said, 0);
        }
        QCOMPARE(said, blank > 0 || loseEvery > 0 ? 1 : said);
        QVERIFY(said <= 1);
    }

    // A single-module calibrator without a valid measurement answers "???": no step records a
    // value (never 0), and the window says once that the calibrator gave no valid reading.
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
        QCOMPARE(rig.env.seam.infos.count(NoValidReadingMessage()), 1);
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
    // did not confirm records a reading, though readings keep coming.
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
        QCOMPARE(rig.env.seam.infos.count(NoReadingMessage()), 1);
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

QK_TEST(TestSteppingDialog)
#include "test_stepping_dialog.moc"
