// Measurement monitoring: the run window's requests on the wire of each protocol family,
// against the simulated calibrators, and the list and run windows driven as a user does.
#include "action_registry.h"
#include "binary_family.h"
#include "channel_device.h"
#include "control_actions.h"
#include "control_rig.h"
#include "device_ops.h"
#include "hid_backend.h"
#include "modal_step.h"
#include "monitor_list.h"
#include "monitor_run_window.h"
#include "monitor_store.h"
#include "program_list.h"
#include "realtime_params.h"
#include "test_registry.h"
#include "test_time.h"
#include "vf_rig.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QValueAxis>

namespace {

// The calibrator reports a reading: what the parser stores, and when.
void Report(TBjb &link, const QString &value)
{
    link.MeasureValue = value;
    link.MeasureStamp = link.StampReading();
}

// Device operations that record what a run asks of the calibrator and never wait.
struct FakeDevice {
    QStringList sent;
    QDateTime clock = QDateTime(QDate(2026, 1, 5), QTime(8, 0));
    MonitorDevice operations()
    {
        MonitorDevice d;
        d.command = [this](const QString &name, const QString &fields) { sent << name + fields; };
        d.binaryCommand = [this](int code) { sent << QStringLiteral("binary %1").arg(code); };
        d.channelRead = [this](int channel, int code) { sent << QStringLiteral("read %1 %2").arg(channel).arg(code); };
        d.setSignalType = [this](int mode, double value) { sent << QStringLiteral("type %1 %2").arg(mode).arg(value); };
        d.zero = [this](int kind) { sent << QStringLiteral("zero %1").arg(kind); };
        d.wait = [this](int ms) { sent << QStringLiteral("wait %1").arg(ms); };
        d.now = [this] { return clock; };
        return d;
    }
};

// A single-module text calibrator as the link knows it after identification.
void LinkSingle(TBjb &link)
{
    link.DeviceId = QStringLiteral("416A2024001");
    link.ModelCode = QStringLiteral("416");
    link.UseOwnSignalTypes();
    link.BuildModelSignalTypes();
}

QString Cell(const QTableView *grid, int row, int column)
{
    return grid->model()->index(row, column).data().toString();
}

QAction *ToolAction(QWidget *window, const QString &text)
{
    for (QAction *a : window->findChild<QToolBar *>()->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Chooses the signal and switches the calibrator to it, as the operator does first.
void ChooseSignal(Tfmcljcbj &run, const QString &name)
{
    run.CSC->setCurrentIndex(run.CSC->findText(name));
    QTest::mouseClick(run.RzBitBtn5, Qt::LeftButton);
}

// Runs the user's part in the next run window; a part that stopped early (a failed check)
// leaves it open, and it is closed so the test never hangs.
void OnRunWindow(const std::function<void(Tfmcljcbj *)> &user, QWidget *list)
{
    onNextModal([user](QWidget *w) {
        auto *run = qobject_cast<Tfmcljcbj *>(w);
        if (run)
            user(run);
        if (w->isVisible())
            static_cast<QDialog *>(w)->reject();
    }, list);
}

int TypeCode(const QString &name)
{
    for (const tdw &t : *dm->Link->MeasureTypes)
        if (t.Name == name)
            return t.Code;
    return 0;
}

int StoreRun(const QString &name, int samples)
{
    QList<MonitorSample> list;
    for (int i = 1; i <= samples; ++i)
        list << MonitorSample{i, QTime(9, 0, i), double(i), QStringLiteral("mA"), std::nullopt, QString()};
    const RecordRow row{{"mc", name}, {"dwmc", "mA无源"}, {"dwh", QString::number(TypeCode("mA无源"))}, {"cs1", 0}, {"cs2", 0}, {"autorun", 0},
                        {"ys", 500}, {"autoend", 0}, {"endsj", 3}, {"enddw", "次"}, {"jd1", ""}, {"jd", ""}};
    return MonitorStore::Save(0, row, list);
}

} // namespace

class TestMonitorWire : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An old pressure module is asked for both readings in each tick, 250 ms apart, and
    // answers one byte at a time.
    void oldProtocolTick()
    {
        vftest::SerialRig rig(qksim::SimCalibrator::Protocol::OldAscii, "QK3886A001", "QK3886");
        QVERIFY(rig.ok);
        rig.state.measureReadings = QStringList{"1.2345"};
        rig.state.pressureReadings = QStringList{"250.5"};
        QStringList steps;
        int requests = 0;
        const auto replies = [] {
            int n = 0;
            for (const QString &line : dm->CommLog)
                n += line.trimmed().startsWith(QLatin1String("R:"));
            return n;
        };
        FakeDevice fake;
        MonitorDevice device = fake.operations();
        device.command = [&](const QString &name, const QString &fields) {
            steps << name;
            ++requests;
            rig.device.SendDeviceCommand(name, fields);
        };
        // Stands for the wait: it ends once the answer to the request is parsed. A timer tick
        // that comes meanwhile is dropped.
        Tfmcljcbj *window = nullptr;
        device.wait = [&](int ms) {
            steps << QString::number(ms);
            QVERIFY(!window->Timer1Timer());
            QVERIFY(qktest::waitFor([&] { return replies() >= requests; }, 3000));
        };
        Tfmcljcbj run(0, 0, &rig.link, nullptr, device);
        window = &run;
        QVERIFY(steps.isEmpty()); // no remote mode on the old modules
        dm->CommLog.clear();
        QVERIFY(run.Timer1Timer());
        QCOMPARE(steps, QStringList({"1:R:MRMD:0:\n\r", "250", "1:R:MRMDD:0:\n\r", "250"}));
        QCOMPARE(rig.sim.received.size(), 2);
        QCOMPARE(rig.sim.received.at(0).raw, QByteArray("1:R:MRMD:0:\n\r"));
        QCOMPARE(rig.sim.received.at(1).raw, QByteArray("1:R:MRMDD:0:\n\r"));
        QCOMPARE(run.run().samples().size(), 1);
        const MonitorSample &s = run.run().samples().constLast();
        QCOMPARE(s.xssj, 1.2345);
        QCOMPARE(s.xssj1.value_or(0), 250.5);
        QCOMPARE(s.dw1, QString("kPa"));
        run.reject();
        QCOMPARE(rig.sim.received.size(), 2); // closing sends nothing either
    }

    // The line to an old pressure module breaks during a timed run: the run stops and the loss
    // is said once, not at every tick; closing says nothing more.
    void lostLineStopsTheRun()
    {
        vftest::SerialRig rig(qksim::SimCalibrator::Protocol::OldAscii, "QK3886A001", "QK3886");
        QVERIFY(rig.ok);
        rig.state.measureReadings = QStringList{"1.2345"};
        rig.state.pressureReadings = QStringList{"250.5"};
        Tfmcljcbj run(0, 0, &rig.link);
        ChooseSignal(run, run.CSC->itemText(0));
        run.RzDBCheckBox1->setChecked(true);
        QTest::mouseClick(run.Bstart, Qt::LeftButton);
        QVERIFY(run.Timer1->isActive());
        QK_TRY_VERIFY_WITH_TIMEOUT(!run.run().samples().isEmpty(), 5000);
        rig.pty.close();
        qktest::wait(4000);
        QCOMPARE(rig.env.seam.infos, QStringList{"标准表连接失败，无法发送指令！"});
        QVERIFY(!run.Timer1->isActive());
        QVERIFY(run.Bstart->isEnabled());
        QVERIFY(!run.Bwrite->isEnabled());
        run.reject();
        QCOMPARE(rig.env.seam.infos.size(), 1);
    }

    // A text-protocol calibrator reports by itself in real-time mode: a tick sends nothing and
    // takes the last "XMS" reading.
    void textFamilyReportsItself()
    {
        ControlRig rig(QStringLiteral("416A2024001"));
        QVERIFY(rig.ok);
        rig.single(QStringLiteral("416"));
        rig.realtime.setReading(2, qksim::SimReading{QStringLiteral("4"), QStringLiteral("12.345")});
        FakeDevice fake;
        MonitorDevice device = fake.operations();
        device.command = [&](const QString &name, const QString &fields) { rig.device.SendDeviceCommand(name, fields); };
        device.wait = [](int) {};
        auto *run = new Tfmcljcbj(0, 0, &rig.link, nullptr, device);
        QVERIFY(qktest::waitFor([&] { return rig.realtime.remote(); }, 3000));
        QVERIFY(qktest::waitFor([&] { return rig.link.MeasureValue == QLatin1String("12.345"); }, 3000));
        QCOMPARE(rig.names(), QStringList({"COMO", "RTCI"}));
        rig.forget();
        QVERIFY(run->Timer1Timer());
        QCOMPARE(run->run().samples().constLast().xssj, 12.345);
        run->reject();
        QVERIFY(qktest::waitFor([&] { return rig.count("COMI") == 1; }, 3000));
        QCOMPARE(rig.names(), QStringList({"RTCO", "COMI"}));
        QVERIFY(!rig.realtime.remote());
        delete run;
    }

    // "记录" by hand takes only a fresh reading: with the calibrator silent, its last report is
    // no sample 1.5 to 3.5 s later; "???" (no valid measurement) is no sample by hand or by
    // timer, said once, never 0.
    void manualSampleTakesOnlyAFreshValidReading()
    {
        ControlRig rig(QStringLiteral("416A2024001"));
        QVERIFY(rig.ok);
        rig.single(QStringLiteral("416"));
        rig.realtime.setReading(2, qksim::SimReading{QStringLiteral("4"), QStringLiteral("12.345")});
        FakeDevice fake;
        MonitorDevice device = fake.operations();
        device.command = [&](const QString &name, const QString &fields) { rig.device.SendDeviceCommand(name, fields); };
        Tfmcljcbj run(0, 0, &rig.link, nullptr, device);
        QVERIFY(qktest::waitFor([&] { return rig.link.MeasureValue == QLatin1String("12.345"); }, 3000));
        ChooseSignal(run, "mA无源");
        QTest::mouseClick(run.Bstart, Qt::LeftButton); // manual recording
        QTest::mouseClick(run.Bwrite, Qt::LeftButton);
        QCOMPARE(run.sampleModel()->rowCount(), 1);
        QCOMPARE(run.run().samples().constLast().xssj, 12.345);
        rig.sim.silent = true;
        for (int late : {1500, 1000, 1000}) {
            qktest::wait(late);
            QTest::mouseClick(run.Bwrite, Qt::LeftButton);
        }
        QCOMPARE(run.sampleModel()->rowCount(), 1);
        QCOMPARE(rig.env.seam.infos, QStringList{NoReadingMessage()});
        rig.sim.silent = false;
        rig.realtime.setReading(2, qksim::SimReading{QStringLiteral("4"), QStringLiteral("???")});
        QVERIFY(qktest::waitFor([&] { return rig.link.MeasureValue == QLatin1String("???"); }, 3000));
        QTest::mouseClick(run.Bwrite, Qt::LeftButton);
        QTest::mouseClick(run.Bend, Qt::LeftButton);
        QTest::mouseClick(run.RzDBCheckBox1, Qt::LeftButton); // timed now
        QTest::mouseClick(run.Bstart, Qt::LeftButton);
        qktest::wait(200);
        QVERIFY(run.Timer1Timer());
        QCOMPARE(run.sampleModel()->rowCount(), 1);
        QCOMPARE(rig.env.seam.infos, (QStringList{NoReadingMessage(), NoValidReadingMessage()}));
        run.reject();
    }

    // The binary family: 25 when the window opens, 14 on "开始", 25 on "终止" and on closing.
    void binaryFamilyRemoteSwitches()
    {
        vftest::BinaryRig rig;
        QVERIFY(rig.ok);
        rig.link.UseOwnSignalTypes();
        rig.link.BuildModelSignalTypes();
        FakeDevice fake;
        MonitorDevice device = fake.operations();
        device.binaryCommand = [&](int code) { SendBinaryCommand(rig.device, code, QStringLiteral("0")); };
        Tfmcljcbj run(0, 0, &rig.link, nullptr, device);
        QVERIFY(qktest::waitFor([&] { return rig.remote.switches.size() == 1; }, 3000));
        ChooseSignal(run, run.CSC->itemText(0));
        QTest::mouseClick(run.Bstart, Qt::LeftButton); // manual recording
        QVERIFY(qktest::waitFor([&] { return rig.remote.remote; }, 3000));
        rig.sim.sendReading(4, QStringLiteral("3.5"));
        QVERIFY(qktest::waitFor([&] { return rig.link.MeasureValue == QLatin1String("3.5"); }, 3000));
        QTest::mouseClick(run.Bwrite, Qt::LeftButton);
        QCOMPARE(run.run().samples().constLast().xssj, 3.5);
        QTest::mouseClick(run.Bend, Qt::LeftButton);
        QVERIFY(qktest::waitFor([&] { return rig.remote.switches.size() == 3; }, 3000));
        run.reject();
        QVERIFY(qktest::waitFor([&] { return rig.remote.switches.size() == 4; }, 3000));
        QCOMPARE(rig.remote.switches, QList<int>({25, 14, 25, 25}));
    }

    // The binary calibrator stops acknowledging once the window is open: the window says so
    // once, however many of its commands go unacknowledged.
    void binaryUnacknowledgedSaidOnce()
    {
        vftest::BinaryRig rig;
        QVERIFY(rig.ok);
        rig.link.UseOwnSignalTypes();
        rig.link.BuildModelSignalTypes();
        Tfmcljcbj run(0, 0, &rig.link);
        QVERIFY(qktest::waitFor([&] { return rig.remote.switches.size() == 1; }, 3000));
        QVERIFY(rig.env.seam.infos.isEmpty());
        rig.sim.ackPackets = false;
        ChooseSignal(run, run.CSC->itemText(0));
        QTest::mouseClick(run.Bstart, Qt::LeftButton);
        QTest::mouseClick(run.Bend, Qt::LeftButton);
        QK_TRY_VERIFY(rig.device.UnacknowledgedCommands() >= 3); // the type, 14 and 25
        QCOMPARE(rig.env.seam.infos, QStringList{binproto::kNotAcknowledgedMessage});
        rig.sim.ackPackets = true;
        run.reject();
    }

    // The 12-channel model: each tick sends one read-once record for the chosen channel, and
    // the sample is that channel's reading as it answers.
    void channelModelReadsOnce()
    {
        TestEnv env;
        FakeHidBackend backend;
        qksim::ChannelDevice sim{&backend, QStringLiteral("/dev/hidraw5")};
        sim.channels[2].kind = KindAnalogInputChannel;
        DeviceLink device{dm->Link, dm->AuxLink, &dm->CommLog};
        ReplyParser parser{&device};
        device.setReplyHandler(&parser);
        device.setHidBackend(&backend);
        device.startHidWatch();
        TBjb &link = *dm->Link;
        QVERIFY(qktest::waitFor([&] { return link.IsMultiChannel; }, 3000));
        link.Module(3).Kind = KindAnalogInputChannel;
        link.Module(3).Present = true;
        link.DeviceId = sim.identity;
        link.ModelCode = QStringLiteral("096");
        link.OutputModule = QStringLiteral("3");
        link.SignalCode = QStringLiteral("1");
        FakeDevice fake;
        MonitorDevice operations = fake.operations();
        operations.channelRead = MonitorDevice().channelRead; // the window's own
        QList<int> waits;
        // The instrument answers the read request while the tick waits.
        operations.wait = [&](int ms) {
            waits << ms;
            if (waits.size() == 1)
                return; // between "COMO" and "RTCI" as the window opens
            QVERIFY(qktest::waitFor([&] { return sim.records.size() == 1; }, 3000));
            sim.sendRecords({qksim::ChannelDevice::inputReading(3, 1, 123456)});
            QVERIFY(qktest::waitFor([&] { return !link.Module(3).ReadingText.isEmpty(); }, 3000));
        };
        Tfmcljcbj run(0, 0, &link, nullptr, operations);
        QVERIFY(run.Timer1Timer());
        QCOMPARE(waits, QList<int>({200, 100}));
        QCOMPARE(sim.records.size(), 1);
        QCOMPARE(sim.records.first().size(), 1);
        const qksim::ChannelDevice::Record &r = sim.records.first().first();
        QCOMPARE(r.channel, 3);
        QCOMPARE(r.type, 1);
        QCOMPARE(r.flags, 0x10); // read once
        QCOMPARE(run.run().samples().constLast().xssj, link.Module(3).ReadingText.toDouble());
        QVERIFY(run.run().samples().constLast().xssj != 0);
    }
};

class TestMonitorWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The menu opens the list; "新增" opens the run window, where the operator records a
    // timed run ending by itself after three samples and saves it.
    void newRunFromTheMenu()
    {
        TestEnv env;
        LinkSingle(*dm->Link);
        RegisterControlActions();
        ActionRegistry::instance().find(QStringLiteral("act_xt_cksc"))();
        QVERIFY(fmcksc);
        QCOMPARE(fmcksc->windowTitle(), QString("程控输出"));
        fmcksc->close();
        ActionRegistry::instance().find(QStringLiteral("act_xt_cljc"))();
        QVERIFY(fmcljc);
        Tfmcljc &list = *fmcljc;
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(list.windowTitle(), QString("测量监测"));
        FakeDevice fake;
        list.device = fake.operations();

        OnRunWindow([&](Tfmcljcbj *run) {
            QCOMPARE(fake.sent.mid(0, 3), QStringList({"COMO", "wait 200", "RTCI"}));
            QCOMPARE(run->RzDBSpinEdit1->value(), 500);
            QVERIFY(!run->Bstart->isEnabled());
            ChooseSignal(*run, "mA无源");
            QCOMPARE(fake.sent.last(), QString("type 0 0"));
            QVERIFY(run->Bstart->isEnabled());
            QTest::mouseClick(run->RzDBCheckBox1, Qt::LeftButton);
            QVERIFY(run->RzPanel1->isVisible());
            QTest::mouseClick(run->RzDBCheckBox4, Qt::LeftButton);
            run->RzDBComboBox1->setCurrentText("次");
            run->RzDBEdit1->setText("炉温"); // typed through an input method
            QTest::mouseClick(run->Bstart, Qt::LeftButton);
            QVERIFY(run->Timer1->isActive());
            QCOMPARE(run->Timer1->interval(), 500);

            Report(*dm->Link, "4.5");
            dm->Link->MeasureUnit = "mA";
            QVERIFY(run->Timer1Timer());
            QCOMPARE(Cell(run->DBGridEh1, 0, 0), QString("1"));
            QCOMPARE(Cell(run->DBGridEh1, 0, 3), QString("mA"));
            QCOMPARE(run->Label5->text(), QString("Max:4.5 Min:4.5(mA)"));
            QTest::mouseClick(run->act_ok, Qt::LeftButton);
            QCOMPARE(env.seam.infos.last(), QString("请先终止监测，再来保存本数据！"));
            QTest::mouseClick(run->bpause, Qt::LeftButton); // paused still counts as recording
            QVERIFY(!run->Timer1->isActive());
            QTest::mouseClick(run->act_ok, Qt::LeftButton);
            QCOMPARE(env.seam.infos.size(), 2);
            QTest::mouseClick(run->bpause, Qt::LeftButton);

            Report(*dm->Link, "OVER");
            QVERIFY(run->Timer1Timer());
            QVERIFY(run->Bend->isEnabled());
            Report(*dm->Link, "6");
            QVERIFY(run->Timer1Timer());
            // Ended by itself after the third sample.
            QVERIFY(!run->Timer1->isActive());
            QVERIFY(!run->Bend->isEnabled());
            QVERIFY(run->Bstart->isEnabled());
            QCOMPARE(run->sampleModel()->rowCount(), 3);
            QCOMPARE(run->run().samples().at(1).xssj, -88888.0);
            QCOMPARE(run->chartOne().points().size(), 3);
            QTest::mouseClick(run->act_ok, Qt::LeftButton);
        }, &list);
        list.act_addExecute();

        QCOMPARE(fake.sent.mid(fake.sent.size() - 3), QStringList({"RTCO", "wait 200", "COMI"}));
        QCOMPARE(list.d_show->rowCount(), 1);
        QCOMPARE(Cell(list.DBGridEh1, 0, 1), QString("炉温"));
        QCOMPARE(Cell(list.DBGridEh1, 0, 2), QString("mA无源"));
        QCOMPARE(list.lbl->text(), QString("当前:1/总计：1"));
        QCOMPARE(list.DBGridEh2->model()->rowCount(), 3);
        QCOMPARE(list.chart().points().size(), 3);
        list.close();
        QK_TRY_VERIFY(!fmcljc);
    }

    // A stored run of samples 1..10 opened again continues with sample 11; its name may stay,
    // another run's may not.
    void storedRunContinues()
    {
        TestEnv env;
        LinkSingle(*dm->Link);
        QVERIFY(StoreRun("其它", 2) > 0);
        QVERIFY(StoreRun("压力", 10) > 0);
        Tfmcljc list(dm->Link);
        FakeDevice fake;
        list.device = fake.operations();
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(Cell(list.DBGridEh1, 0, 1), QString("压力")); // newest first
        dm->Link->DeviceId.clear();
        ToolAction(&list, "新增")->trigger();
        QCOMPARE(env.seam.infos.last(), QString("请联机后再进行本次操作！"));
        LinkSingle(*dm->Link);
        QCOMPARE(list.DBGridEh2->model()->rowCount(), 10);

        OnRunWindow([&](Tfmcljcbj *run) {
            QCOMPARE(run->RzDBEdit1->text(), QString("压力"));
            QCOMPARE(run->CSC->currentText(), QString("mA无源"));
            QCOMPARE(run->sampleModel()->rowCount(), 10);
            QCOMPARE(run->chartOne().points().size(), 10);
            QCOMPARE(run->Label5->text(), QString("Max:10 Min:1(mA)"));
            QTest::mouseClick(run->RzBitBtn5, Qt::LeftButton);
            QTest::mouseClick(run->Bstart, Qt::LeftButton); // manual
            QVERIFY(run->Bwrite->isEnabled());
            Report(*dm->Link, "11.5");
            dm->Link->MeasureUnit = "mA";
            QTest::mouseClick(run->Bwrite, Qt::LeftButton);
            QCOMPARE(Cell(run->DBGridEh1, 10, 0), QString("11"));
            QTest::mouseClick(run->Bend, Qt::LeftButton);
            run->RzDBEdit1->setText("其它");
            QTest::mouseClick(run->act_ok, Qt::LeftButton);
            QCOMPARE(env.seam.infos.last(), QString("测量名称重复，无法保存！"));
            QVERIFY(run->isVisible());
            run->RzDBEdit1->setText("压力");
            QTest::mouseClick(run->act_ok, Qt::LeftButton);
        }, &list);
        const QPoint row = list.DBGridEh1->visualRect(list.d_show->index(0, 1)).center();
        QTest::mouseClick(list.DBGridEh1->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(list.DBGridEh1->viewport(), Qt::LeftButton, {}, row);
        QCOMPARE(list.d_show->rowCount(), 2);
        QCOMPARE(list.DBGridEh2->model()->rowCount(), 11);
        QCOMPARE(Cell(list.DBGridEh2, 10, 0), QString("11"));

        env.seam.answers.enqueue(true);
        ToolAction(&list, "删除")->trigger();
        QCOMPARE(env.seam.questions.last(), QString("确定要删除该 '压力' 测量监测吗？"));
        QCOMPARE(env.seam.infos.last(), QString("删除成功！"));
        QCOMPARE(list.d_show->rowCount(), 1);
        QCOMPARE(MonitorStore::LoadSamples(2).size(), 0);
    }

    // The signal parameter dialog fills the run's two parameters: wiring for a resistance
    // signal, compensation (stored 1 constant, 2 ambient, 3 internal) for a thermocouple.
    void signalParameters_data()
    {
        QTest::addColumn<QString>("signal");
        QTest::addColumn<int>("choice"); // wiring index or compensation item; -1 cancels
        QTest::addColumn<QString>("cs1");
        QTest::addColumn<QString>("cs2");
        QTest::newRow("three-wire") << "Ω" << 1 << "2" << "0";
        QTest::newRow("constant 30") << "热电偶 K" << 1 << "1" << "30";
        QTest::newRow("internal") << "热电偶 K" << 2 << "3" << "0";
        QTest::newRow("ambient") << "热电偶 K" << 3 << "2" << "0";
        QTest::newRow("cancelled") << "热电偶 K" << -1 << "" << "";
        QTest::newRow("plain signal") << "DC V" << 1 << "" << "";
    }
    void signalParameters()
    {
        QFETCH(QString, signal);
        QFETCH(int, choice);
        TestEnv env;
        LinkSingle(*dm->Link);
        QList<int> asked;
        SignalParamHook() = [&](const SignalParamRequest &request) -> std::optional<SignalParamAnswer> {
            asked << request.Mode;
            if (choice < 0)
                return std::nullopt;
            SignalParamAnswer answer;
            answer.Wiring = choice;
            answer.Compensation = choice;
            answer.Temperature = "30";
            return answer;
        };
        FakeDevice fake;
        Tfmcljcbj run(0, 0, dm->Link, nullptr, fake.operations());
        run.CSC->setCurrentIndex(run.CSC->findText(signal));
        SignalParamHook() = nullptr;
        const QList<int> modes = signal == "DC V" ? QList<int>()
            : QList<int>{signal == "Ω" ? SignalParamRequest::Wiring : SignalParamRequest::Compensation};
        QCOMPARE(asked, modes);
        QTEST(run.RzDBEdit2->text(), "cs1");
        QTEST(run.RzDBEdit3->text(), "cs2");
    }

    // A long run is charted in pieces that join without a gap, whether its points come one
    // by one or from the database at once.
    void longRunChartsInPieces()
    {
        QLineSeries *series = nullptr;
        QValueAxis *axisX = nullptr, *axisY = nullptr;
        QScopedPointer<QChartView> view(MonitorChartView(series, axisX, axisY));
        ChartFeed feed(series, axisX, axisY);
        QSignalSpy xChanges(axisX, &QValueAxis::rangeChanged);
        QSignalSpy yChanges(axisY, &QValueAxis::rangeChanged);
        QList<QPointF> points;
        for (int i = 1; i <= 600; ++i) {
            feed.add(i, i % 7, 6, 0);
            points << QPointF(i, i % 7);
        }
        const auto joined = [](QChart *c) {
            QList<QPointF> all;
            for (QAbstractSeries *a : c->series()) {
                const QList<QPointF> piece = static_cast<QLineSeries *>(a)->points();
                if (!all.isEmpty() && piece.value(0) != all.last())
                    return QList<QPointF>(); // a gap
                all << (all.isEmpty() ? piece : piece.mid(1));
            }
            return all;
        };
        QCOMPARE(series->chart()->series().size(), 3);
        QCOMPARE(joined(series->chart()), points);
        // Every range change re-maps all points: the X axis grows by half its length at a time,
        // the Y axis only with the extremes.
        QVERIFY(axisX->max() >= 600);
        QCOMPARE(xChanges.size(), 16);
        QCOMPARE(yChanges.size(), 1);
        feed.load(points.mid(0, 520), 6, 0);
        QCOMPARE(series->chart()->series().size(), 3);
        QCOMPARE(joined(series->chart()), points.mid(0, 520));
        QCOMPARE(axisY->min(), -0.6);
        QCOMPARE(axisY->max(), 6.6);
        feed.clear();
        QCOMPARE(series->chart()->series().size(), 1);
        QCOMPARE(series->count(), 0);
    }

    // Chart points and extremes in the unit of the first sample; a switch reading of 1 is
    // "断开".
    void unitsAndSwitches()
    {
        TestEnv env;
        LinkSingle(*dm->Link);
        FakeDevice fake;
        Tfmcljcbj run(0, 0, dm->Link, nullptr, fake.operations());
        ChooseSignal(run, "DC mV");
        QTest::mouseClick(run.RzDBCheckBox1, Qt::LeftButton);
        QTest::mouseClick(run.Bstart, Qt::LeftButton);
        dm->Link->MeasureCode = "4";
        dm->Link->MeasureUnit = "mV";
        Report(*dm->Link, "100");
        QVERIFY(run.Timer1Timer());
        dm->Link->MeasureUnit = "V";
        Report(*dm->Link, "0.5");
        QVERIFY(run.Timer1Timer());
        QCOMPARE(run.chartOne().points().at(1).y(), 500.0);
        QCOMPARE(run.Label5->text(), QString("Max:500 Min:100(mV)"));
        QTest::mouseClick(run.Bend, Qt::LeftButton);

        env.seam.answers.enqueue(true);
        QTest::mouseClick(run.RzBitBtn3, Qt::LeftButton);
        QCOMPARE(run.sampleModel()->rowCount(), 0);
        QVERIFY(run.Label5->text().isEmpty());
        ChooseSignal(run, "开关");
        QTest::mouseClick(run.RzDBCheckBox1, Qt::LeftButton); // manual again
        QTest::mouseClick(run.Bstart, Qt::LeftButton);
        Report(*dm->Link, "1");
        QTest::mouseClick(run.Bwrite, Qt::LeftButton);
        Report(*dm->Link, "0");
        QTest::mouseClick(run.Bwrite, Qt::LeftButton);
        QCOMPARE(Cell(run.DBGridEh1, 0, 0), QString("1"));
        QCOMPARE(Cell(run.DBGridEh1, 0, 3), QString("断开"));
        QCOMPARE(Cell(run.DBGridEh1, 1, 3), QString("闭合"));
    }

    // A calibrator that stops reporting: its last reading is not sampled again at each tick as
    // if new; the run takes no sample, says once that the calibrator did not answer, and goes
    // on when reports come again. An over-range report is stored as over range, not -99999.
    void noReportNoSample()
    {
        TestEnv env;
        LinkSingle(*dm->Link);
        FakeDevice fake;
        Tfmcljcbj run(0, 0, dm->Link, nullptr, fake.operations());
        ChooseSignal(run, "mA无源");
        QTest::mouseClick(run.RzDBCheckBox1, Qt::LeftButton);
        QTest::mouseClick(run.Bstart, Qt::LeftButton);
        dm->Link->MeasureUnit = "mA";
        Report(*dm->Link, "4.5");
        QVERIFY(run.Timer1Timer());
        QVERIFY(run.Timer1Timer());
        QVERIFY(run.Timer1Timer());
        QCOMPARE(run.sampleModel()->rowCount(), 1);
        QCOMPARE(env.seam.infos, QStringList{"标准表没有应答，未取得读数！"});
        Report(*dm->Link, "-99999");
        QVERIFY(run.Timer1Timer());
        QCOMPARE(run.sampleModel()->rowCount(), 2);
        QCOMPARE(run.run().samples().constLast().xssj, kOverRangeValue);
        QCOMPARE(env.seam.infos.size(), 1);
    }
};

QK_TEST(TestMonitorWire)
QK_TEST(TestMonitorWindows)
#include "test_monitor_windows.moc"
