// The totalizer step panels against the simulated four-module "026": what each step sends,
// what the operator's readings become, and the outputs zeroed on close. The simulator answers
// one byte at a time.
#include "step_panels.h"

#include "device_ops.h"

#include "../control/control_rig.h"
#include "leave_window.h"
#include "test_registry.h"
#include "test_time.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace flow;
using vftest::Leave;
using vftest::leaveAnswering;

namespace {

StepRecord Record(const TBjb &link, int module, const QString &signal, const QString &role, const QString &value)
{
    StepRecord r;
    r.tdid = QString::number(module);
    r.tdlb = link.Module(module).Kind == KindOutputModule ? QStringLiteral("输出") : QStringLiteral("测量");
    r.xhid = FindSignalCode(link.Module(module), signal);
    r.xhmc = signal;
    r.lx = role;
    r.dqz = value;
    return r;
}

QStringList Starting(const QStringList &bodies, const QString &prefix)
{
    QStringList out;
    for (const QString &b : bodies)
        if (b.startsWith(prefix))
            out << b;
    return out;
}

} // namespace

// The simulated 026 with three output modules and one measurement module, identified, its
// answers cut into single bytes.
struct Rig026 : ControlRig {
    Rig026()
        : ControlRig(QStringLiteral("026A2023001"))
    {
        sim.chunkSize = 1;
        realtime.setModules({"A1001", "A2002", "A3003", "B4004"});
        identified = ok && identify();
    }
    // The frames received so far, forgotten afterwards.
    QStringList take(int waitMs = 300)
    {
        qktest::wait(waitMs);
        const QStringList out = bodies();
        forget();
        return out;
    }
    bool identified = false;
};

// A two-step panel of a kind over the rig's modules, and the edit the operator types a reading
// into: the instantaneous panel's flow reading (step 2 excludes it, and the heat row has no
// standard), the output-signal panel's channel 4, the compensation panel's displayed value of
// channel 1, the accumulation's initial value.
struct PanelUnderTest {
    std::unique_ptr<StepPanel> panel;
    QLineEdit *reading = nullptr;
};

PanelUnderTest MakePanel(const QString &kind, TBjb &link)
{
    PanelUnderTest made;
    const StepRecord flowInput = Record(link, 1, "mA无源", kFlowRole, "4.0000");
    const StepRecord measure = Record(link, 4, "mA无源", QStringLiteral("流量变送输出"), QString());
    if (kind == "瞬时") {
        auto *panel = new Tfmsc026(link);
        StepRecord flow1, flow2, heat;
        flow1.bzz = QStringLiteral("868.7700");
        flow2.bzz = kUnused;
        panel->set(5) << flow1 << flow2;
        panel->set(6) << heat << heat;
        panel->set(4) << measure << measure;
        made.reading = panel->flowRow.reading;
        made.panel.reset(panel);
    } else if (kind == "输出信号") {
        auto *panel = new Tfmsc026scxh(link);
        panel->set(4) << measure << measure;
        made.reading = panel->row(4).value;
        made.panel.reset(panel);
    } else if (kind == "补偿参量") {
        auto *panel = new Tfmsc026bc(link);
        made.reading = panel->row(1).displayed;
        made.panel.reset(panel);
    } else {
        auto *panel = new Tfmsc026lj(link);
        panel->IntegrationTime = 60;
        made.reading = panel->initialEdit;
        made.panel.reset(panel);
    }
    made.panel->set(1) << flowInput << flowInput;
    return made;
}

class TestStepPanels : public QObject {
    Q_OBJECT
private slots:
    // Leaving a panel without "提交数据" after the operator typed a reading: the close box and
    // Esc ask first, and "取消" keeps the panel and the calibrator's outputs as they were;
    // "确定" closes as "关闭" does, the output modules back to zero. "关闭" itself, and a panel
    // only walked through (its excluded cells showing "ˉ"), ask nothing.
    void leavingAsksBeforeDroppingReadings_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("walk"); // "下一步" and "上一步" before leaving
        QTest::addColumn<bool>("asks");
        QTest::newRow("instantaneous, close box") << "瞬时" << int(Leave::CloseBox) << "868.90" << false << true;
        QTest::newRow("instantaneous, stepped on, Esc") << "瞬时" << int(Leave::Escape) << "868.90" << true << true;
        QTest::newRow("output signal, close box") << "输出信号" << int(Leave::CloseBox) << "12.5" << false << true;
        QTest::newRow("compensation, Esc") << "补偿参量" << int(Leave::Escape) << "0.001" << false << true;
        QTest::newRow("accumulation, close box") << "累积" << int(Leave::CloseBox) << "1234.5" << false << true;
        QTest::newRow("instantaneous, 关闭") << "瞬时" << int(Leave::CloseButton) << "868.90" << false << false;
        QTest::newRow("instantaneous, only walked") << "瞬时" << int(Leave::CloseBox) << "" << true << false;
    }
    void leavingAsksBeforeDroppingReadings()
    {
        QFETCH(QString, kind);
        QFETCH(int, way);
        QFETCH(QString, typed);
        QFETCH(bool, walk);
        QFETCH(bool, asks);
        Rig026 rig;
        QVERIFY(rig.identified);
        PanelUnderTest made = MakePanel(kind, rig.link);
        StepPanel &panel = *made.panel;
        panel.show();
        rig.take();
        QTest::keyClicks(made.reading, typed);
        if (walk) {
            QTest::mouseClick(panel.nextButton, Qt::LeftButton);
            QTest::mouseClick(panel.previousButton, Qt::LeftButton);
        }
        rig.take();
        const QStringList zeroed{":OS:1:1:0.000000:", ":OS:2:1:0.000000:", ":OS:3:1:0.000000:"};
        leaveAnswering(rig.env.seam, panel, made.reading, Leave(way), asks, [&] {
            QVERIFY(panel.isVisible());
            QCOMPARE(made.reading->text(), typed);
            QCOMPARE(rig.take(), QStringList());
        });
        QVERIFY(!panel.isVisible());
        QCOMPARE(panel.result(), int(QDialog::Rejected));
        const QString asked = vftest::HandBackQuestion("提交数据");
        QCOMPARE(rig.env.seam.questions, asks ? (QStringList{asked, asked}) : QStringList());
        QCOMPARE(rig.take(500), zeroed);
    }

    // A reading typed at step 1 that is no number ("1O.5"; the accumulation's initial value),
    // step 2's typed right, "提交数据": the panel names the value and its step, stays open on
    // step 1 showing it, and keeps step 2's; corrected there, it hands back both.
    void mistypedReadingStaysOnItsStep_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("secondStep"); // typed at step 2; empty: the panel has no step 2 there
        QTest::addColumn<QString>("message");
        QTest::newRow("output signal") << "输出信号" << "12.5"
                                       << "第1步 的“流量变送输出”中的“1O.5”不是有效的数字！";
        QTest::newRow("compensation") << "补偿参量" << "0.402"
                                      << "第1步 的“通道1 积算仪显示值”中的“1O.5”不是有效的数字！";
        // Step 2 excludes the flow reading ("ˉ").
        QTest::newRow("instantaneous") << "瞬时" << ""
                                       << "第1步 的“积算仪显示值(流量)”中的“1O.5”不是有效的数字！";
        QTest::newRow("accumulation") << "累积" << "2000.5" << "“初始值”中的“1O.5”不是有效的数字！";
    }
    void mistypedReadingStaysOnItsStep()
    {
        QFETCH(QString, kind);
        QFETCH(QString, secondStep);
        QFETCH(QString, message);
        Rig026 rig;
        QVERIFY(rig.identified);
        PanelUnderTest made = MakePanel(kind, rig.link);
        StepPanel &panel = *made.panel;
        if (kind == "瞬时")
            panel.set(5)[0].lx = QStringLiteral("积算仪显示值(流量)");
        panel.show();
        rig.take();
        const bool accumulation = kind == "累积";
        QTest::keyClicks(made.reading, QStringLiteral("1O.5"));
        QLineEdit *second = accumulation ? static_cast<Tfmsc026lj &>(panel).finalEdit : made.reading;
        if (!accumulation)
            QTest::mouseClick(panel.nextButton, Qt::LeftButton);
        if (!secondStep.isEmpty())
            QTest::keyClicks(second, secondStep);
        // The accumulation offers 提交数据 once its time is over; its button is pressed then.
        panel.submitButton->click();
        QCOMPARE(rig.env.seam.infos, QStringList{message});
        QVERIFY(panel.isVisible());
        QCOMPARE(panel.StepNo, 1);
        QCOMPARE(made.reading->text(), QStringLiteral("1O.5"));
        made.reading->selectAll();
        QTest::keyClicks(made.reading, QStringLiteral("10.5"));
        panel.submitButton->click();
        QVERIFY(!panel.isVisible());
        QCOMPARE(panel.result(), int(QDialog::Accepted));
        const QStringList back = panel.readings();
        QVERIFY2(back.contains(QStringLiteral("10.5")), qPrintable(back.join('|')));
        if (!secondStep.isEmpty())
            QVERIFY2(back.contains(secondStep), qPrintable(back.join('|')));
        QCOMPARE(rig.env.seam.infos.size(), 1);
    }

    // The compensation panel of a record whose two displayed values are stored, resumed: step 1
    // walked over, step 2 typed, "提交数据". The question names 第1步; "保留" hands back the
    // stored 0.001 beside the new 0.402, "清除" leaves step 1 blank, "返回" (the box closed)
    // keeps the panel open until one is chosen.
    void resumedPanelAsksAboutStoredReadings_data()
    {
        QTest::addColumn<QList<int>>("choices");
        QTest::addColumn<QString>("first");
        QTest::newRow("保留") << QList<int>{0} << "0.001";
        QTest::newRow("清除") << QList<int>{1} << "";
        QTest::newRow("返回, then 保留") << QList<int>{-1, 0} << "0.001";
    }
    void resumedPanelAsksAboutStoredReadings()
    {
        QFETCH(QList<int>, choices);
        QFETCH(QString, first);
        Rig026 rig;
        QVERIFY(rig.identified);
        Tfmsc026bc panel(rig.link);
        for (const char *v : {"0.0000", "0.4000"})
            panel.set(1) << Record(rig.link, 1, "mA无源", kPressureOnly, QString::fromLatin1(v));
        panel.set(1)[0].stored = QStringLiteral("0.001");
        panel.set(1)[1].stored = QStringLiteral("0.399");
        for (int choice : choices)
            rig.env.seam.choices << choice;
        panel.show();
        QCOMPARE(panel.row(1).displayed->text(), QString()); // the record's reading is not this run's
        QTest::mouseClick(panel.nextButton, Qt::LeftButton);
        QTest::keyClicks(panel.row(1).displayed, QStringLiteral("0.402"));
        for (int i = 0; i < choices.size(); ++i) {
            QVERIFY(panel.isVisible());
            QTest::mouseClick(panel.submitButton, Qt::LeftButton);
        }
        QVERIFY(!panel.isVisible());
        QCOMPARE(panel.result(), int(QDialog::Accepted));
        QCOMPARE(rig.env.seam.questions.size(), choices.size());
        for (const QString &question : rig.env.seam.questions)
            QVERIFY2(question.startsWith(QStringLiteral("第1步本次没有记录读数")), qPrintable(question));
        QCOMPARE(panel.set(1).at(0).z1, first);
        QCOMPARE(panel.set(1).at(1).z1, QStringLiteral("0.402"));
    }

    void instantaneousSteps()
    {
        Rig026 rig;
        QVERIFY(rig.identified);
        Tfmsc026 panel(rig.link);
        panel.headerLabel->setText(QStringLiteral("补偿方式:温压补偿"));
        panel.ColdJunction = 25;
        // Two companions: a pulse flow input and a type K thermocouple; channel 3 carries nothing.
        panel.set(1) << Record(rig.link, 1, "Hz 方波", kFlowRole, "250.00")
                     << Record(rig.link, 1, "Hz 方波", kFlowRole, "500.00");
        panel.set(2) << Record(rig.link, 2, "热电偶 K", kTemperatureOnly, "90.000")
                     << Record(rig.link, 2, "热电偶 K", kTemperatureOnly, kUnused);
        const StepRecord measure = Record(rig.link, 4, QString(), QStringLiteral("流量变送输出"), QString());
        panel.set(4) << measure << measure;
        StepRecord flow1, flow2;
        flow1.lx = flow2.lx = QStringLiteral("积算仪显示值(流量)");
        flow1.bzz = QStringLiteral("868.7700");
        flow2.bzz = kUnused;
        panel.set(5) << flow1 << flow2;
        panel.show();
        // On show: the types (pulse output of 5 V; thermocouple with the cold junction at 25 ℃;
        // the measurement module by its list, nothing chosen), then step 1's outputs.
        QCOMPARE(rig.take(), (QStringList{":OS:1:6:0:5:50:", ":OS:2:20:0:1:25:", ":MS:4:0:", ":OS:1:6:250.000:",
                                          ":OS:2:20:90.00:"}));
        QVERIFY(!panel.row(3).signal->isEnabled());
        QCOMPARE(panel.row(1).signal->currentText(), QStringLiteral("Hz 方波"));
        QCOMPARE(panel.flowRow.standard->text(), QStringLiteral("868.7700"));
        QVERIFY(panel.flowRow.reading->isEnabled());
        QVERIFY(!panel.heatRow.reading->isVisible());
        QTest::keyClicks(panel.flowRow.reading, QStringLiteral("868.90"));
        QTest::keyClicks(panel.row(4).value, QStringLiteral("12.5"));
        // Step 2: the excluded temperature is not sent, the excluded reading is disabled.
        QTest::mouseClick(panel.nextButton, Qt::LeftButton);
        QCOMPARE(rig.take(), QStringList{":OS:1:6:500.000:"});
        QVERIFY(!panel.flowRow.reading->isEnabled());
        QCOMPARE(panel.flowRow.reading->text(), kUnused);
        // Past the last step: told, kept, sent again.
        QTest::mouseClick(panel.nextButton, Qt::LeftButton);
        QCOMPARE(rig.env.seam.infos.last(), QStringLiteral("已经完成所有步骤！"));
        QCOMPARE(panel.StepNo, 2);
        QCOMPARE(rig.take(), QStringList{":OS:1:6:500.000:"});
        QTest::mouseClick(panel.previousButton, Qt::LeftButton);
        QTest::mouseClick(panel.previousButton, Qt::LeftButton);
        QCOMPARE(rig.env.seam.infos.last(), QStringLiteral("已经到头了"));
        QCOMPARE(panel.flowRow.reading->text(), QStringLiteral("868.90")); // kept with its step
        rig.take();
        QTest::mouseClick(panel.submitButton, Qt::LeftButton);
        QCOMPARE(panel.result(), int(QDialog::Accepted));
        // Closing zeroes the three output modules, 100 ms apart.
        QCOMPARE(rig.take(500), (QStringList{":OS:1:1:0.000000:", ":OS:2:1:0.000000:", ":OS:3:1:0.000000:"}));
        QCOMPARE(panel.set(5).at(0).dqz, QStringLiteral("868.90"));
        QCOMPARE(panel.set(5).at(1).dqz, kUnused);
        QCOMPARE(panel.set(4).at(0).dqz, QStringLiteral("12.5"));
    }

    // The zeroing frames leave 100 ms apart on the program's clock, whatever the machine does.
    void resetSpacing()
    {
        Rig026 rig;
        QVERIFY(rig.identified);
        Tfmsc026auto panel(rig.link);
        panel.show();
        rig.forget();
        panel.reject();
        qktest::wait(500);
        QCOMPARE(rig.names(), (QStringList{"OS", "OS", "OS"}));
        const qint64 one = rig.arrivals.value(0).second, two = rig.arrivals.value(1).second,
                     three = rig.arrivals.value(2).second;
        QCOMPARE(two - one, qint64(100));
        QCOMPARE(three - two, qint64(100));
    }

    void accumulation()
    {
        Rig026 rig;
        QVERIFY(rig.identified);
        Tfmsc026lj panel(rig.link);
        panel.HeatMode = true;
        panel.IntegrationTime = 1.0;
        // Rest values, working values, second-half values.
        panel.set(1) << Record(rig.link, 1, "Hz 方波", kFlowRole, "0") << Record(rig.link, 1, "Hz 方波", kFlowRole, "500")
                     << Record(rig.link, 1, "Hz 方波", kFlowRole, "500");
        panel.set(2) << Record(rig.link, 2, "mA无源", kSupplyRole, "0") << Record(rig.link, 2, "mA无源", kSupplyRole, "12")
                     << Record(rig.link, 2, "mA无源", kSupplyRole, "12");
        panel.show();
        QCOMPARE(panel.windowTitle(), QStringLiteral("累积热量检测"));
        QVERIFY(!panel.submitButton->isVisible());
        QCOMPARE(Starting(rig.take(), ":OS:1:6:"), (QStringList{":OS:1:6:0:5:50:", ":OS:1:6:0.000:"}));
        QTest::mouseClick(panel.startButton, Qt::LeftButton);
        QCOMPARE(rig.env.seam.infos.last(), QStringLiteral("请先记录积算仪的累积流量初始值！"));
        QVERIFY(rig.take().isEmpty());
        QTest::keyClicks(panel.initialEdit, QStringLiteral("1234.5"));
        QTest::mouseClick(panel.startButton, Qt::LeftButton);
        QVERIFY(!panel.startButton->isEnabled());
        QVERIFY(qktest::waitFor([&] { return panel.submitButton->isVisible(); }, 5000));
        QCOMPARE(rig.env.seam.infos.last(), QStringLiteral("累积时间结束，请输入终止值，并提交数据！"));
        // Working values, the second half once at half time, then the rest values again.
        QCOMPARE(Starting(rig.take(), ":OS:1:"), (QStringList{":OS:1:6:500.000:", ":OS:1:6:500.000:", ":OS:1:6:0.000:"}));
        QCOMPARE(panel.StepNo, 1);
        QVERIFY(!panel.HalfPending);
        QTest::mouseClick(panel.submitButton, Qt::LeftButton);
        QCOMPARE(rig.env.seam.infos.last(), QStringLiteral("请输入终止值"));
        QVERIFY(panel.isVisible());
        QTest::keyClicks(panel.finalEdit, QStringLiteral("1552.9"));
        QTest::mouseClick(panel.submitButton, Qt::LeftButton);
        QCOMPARE(panel.result(), int(QDialog::Accepted));
        QCOMPARE(panel.finalEdit->text(), QStringLiteral("1552.9"));
    }

    void compensationReadings()
    {
        Rig026 rig;
        QVERIFY(rig.identified);
        Tfmsc026bc panel(rig.link);
        for (const char *v : {"0.0000", "0.4000"})
            panel.set(1) << Record(rig.link, 1, "mA无源", kPressureOnly, QString::fromLatin1(v));
        panel.show();
        rig.take();
        QTest::keyClicks(panel.row(1).displayed, QStringLiteral("0.001"));
        QTest::mouseClick(panel.nextButton, Qt::LeftButton);
        QCOMPARE(rig.take(), QStringList{":OS:1:4:0.400000:"});
        QTest::keyClicks(panel.row(1).displayed, QStringLiteral("0.402"));
        QTest::mouseClick(panel.submitButton, Qt::LeftButton);
        QCOMPARE(panel.set(1).at(0).z1, QStringLiteral("0.001"));
        QCOMPARE(panel.set(1).at(1).z1, QStringLiteral("0.402"));
    }

    // A panel minimised and restored by the window system stays at its step with what the
    // operator typed there, and sends nothing again.
    void restoredPanelKeepsItsStep()
    {
        Rig026 rig;
        QVERIFY(rig.identified);
        Tfmsc026bc panel(rig.link);
        for (const char *v : {"0.0000", "0.4000"})
            panel.set(1) << Record(rig.link, 1, "mA无源", kPressureOnly, QString::fromLatin1(v));
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        rig.take();
        QTest::keyClicks(panel.row(1).displayed, QStringLiteral("0.001"));
        QTest::mouseClick(panel.nextButton, Qt::LeftButton);
        rig.take();
        QTest::keyClicks(panel.row(1).displayed, QStringLiteral("0.402"));
        panel.showMinimized();
        QTRY_VERIFY(panel.isMinimized());
        panel.showNormal();
        QTRY_VERIFY(!panel.isMinimized());
        QCOMPARE(panel.StepNo, 2);
        QCOMPARE(panel.row(1).displayed->text(), QStringLiteral("0.402"));
        QCOMPARE(rig.take(), QStringList());
        QTest::mouseClick(panel.submitButton, Qt::LeftButton);
        QCOMPARE(panel.set(1).at(0).z1, QStringLiteral("0.001"));
        QCOMPARE(panel.set(1).at(1).z1, QStringLiteral("0.402"));
    }

    void outputSignalChannels()
    {
        Rig026 rig;
        QVERIFY(rig.identified);
        rig.realtime.setReading(4, {QStringLiteral("4"), QStringLiteral("7.2031")});
        Tfmsc026scxh panel(rig.link);
        panel.set(1) << Record(rig.link, 1, "mA无源", kFlowRole, "4.6400");
        panel.set(4) << Record(rig.link, 4, "mA无源", QStringLiteral("流量变送输出"), QString());
        panel.OfferChannelOutputs();
        panel.show();
        rig.take();
        QVERIFY(panel.row(1).output->isVisible());
        // The operator adjusts channel 1 by hand; the record keeps its value.
        panel.row(1).value->setText(QStringLiteral("4.7"));
        QTest::mouseClick(panel.row(1).output, Qt::LeftButton);
        QCOMPARE(rig.take(), QStringList{":OS:1:4:4.70000:"});
        QCOMPARE(panel.set(1).at(0).dqz, QStringLiteral("4.6400"));
        QTest::mouseClick(panel.readButton, Qt::LeftButton);
        QCOMPARE(panel.row(4).value->text(), QStringLiteral("7.203100"));
        QTest::mouseClick(panel.submitButton, Qt::LeftButton);
        QCOMPARE(panel.set(4).at(0).dqz, QStringLiteral("7.203100"));
    }

    // The output-signal run over five steps, channel 4 read with "读取" at each: on show the
    // measuring module is set up with its record's signal ("mA无源", code 4), the list being
    // still blank; each step gets the reading the totalizer's output gives at that step, also
    // when the calibrator answers 300 ms late ("读取" waits for the step's reading): never the
    // step before's.
    void outputSignalReadsEachStep_data()
    {
        QTest::addColumn<int>("lateMs");
        QTest::newRow("answers on time") << 0;
        QTest::newRow("answers 300 ms late") << 300;
    }
    void outputSignalReadsEachStep()
    {
        QFETCH(int, lateMs);
        Rig026 rig;
        QVERIFY(rig.identified);
        Tfmsc026scxh panel(rig.link);
        const QStringList inputs{"4", "8", "12", "16", "20"};
        for (const QString &input : inputs) {
            panel.set(1) << Record(rig.link, 1, "mA无源", kFlowRole, input);
            panel.set(4) << Record(rig.link, 4, "mA无源", QStringLiteral("流量变送输出"), QString());
        }
        panel.show();
        const QStringList setUp = rig.take();
        QVERIFY2(setUp.contains(":MS:4:4:"), qPrintable(setUp.join(' ')));
        rig.sim.replyDelayMs = lateMs;
        QStringList read;
        for (int i = 0; i < inputs.size(); ++i) {
            // The totalizer's transmitted output follows the step's input.
            rig.realtime.setReading(4, {QStringLiteral("4"), QString::number(inputs.at(i).toDouble() + 0.01, 'f', 2)});
            QTest::mouseClick(panel.readButton, Qt::LeftButton);
            read << panel.row(4).value->text();
            QTest::mouseClick(panel.nextButton, Qt::LeftButton);
            qktest::wait(500); // a late answer arrives meanwhile
        }
        QCOMPARE(read, (QStringList{"4.010000", "8.010000", "12.010000", "16.010000", "20.010000"}));
        QCOMPARE(rig.env.seam.infos.count(NoReadingMessage()), 0);
        panel.reject();
    }

    void manualControl()
    {
        Rig026 rig;
        QVERIFY(rig.identified);
        rig.realtime.setReading(4, {QStringLiteral("1"), QStringLiteral("2.5")});
        Tfmsc026auto panel(rig.link);
        panel.show();
        QCOMPARE(panel.channels[0].kind->text(), QStringLiteral("输出"));
        QCOMPARE(panel.channels[3].kind->text(), QStringLiteral("测量"));
        QVERIFY(!panel.channels[3].minus->isVisible());
        QVERIFY(panel.channels[3].value->isReadOnly());
        panel.channels[0].signal->setCurrentIndex(panel.channels[0].signal->findText(QStringLiteral("V")));
        QCOMPARE(rig.take(), QStringList{":OS:1:1:0:"});
        panel.channels[0].value->setText(QStringLiteral("abc"));
        QTest::mouseClick(panel.channels[0].button, Qt::LeftButton);
        QCOMPARE(rig.env.seam.infos.last(), QStringLiteral("请输入正确的数字！通道1的“当前值”中的“abc”不是有效的数字！"));
        panel.channels[0].value->setText(QStringLiteral("1.5"));
        panel.channels[0].step->setText(QStringLiteral("0.1"));
        QTest::mouseClick(panel.channels[0].plus, Qt::LeftButton);
        QCOMPARE(panel.channels[0].value->text(), QStringLiteral("1.6"));
        QCOMPARE(rig.take(), QStringList{":OS:1:1:1.60000:"});
        panel.channels[0].step->setText(QStringLiteral("x"));
        QTest::mouseClick(panel.channels[0].minus, Qt::LeftButton);
        QCOMPARE(rig.env.seam.infos.last(),
                 QStringLiteral("输出值或微调值请输入正确的数字！通道1的“微调”中的“x”不是有效的数字！"));
        QTest::mouseClick(panel.channels[3].button, Qt::LeftButton);
        QCOMPARE(panel.channels[3].value->text(), QStringLiteral("2.500000"));
    }
};

QK_TEST(TestStepPanels)

#include "test_step_panels.moc"
