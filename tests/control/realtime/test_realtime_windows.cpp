// The real-time windows against the simulated calibrator: what they send when they open and
// close, the interlock, the range check, zeroing, the timed requests, and the readings the
// calibrator reports (cut at every byte) arriving in their controls and logs.
#include "action_registry.h"
#include "control_actions.h"
#include "control_rig.h"
#include "modal_step.h"
#include "module_window.h"
#include "numtext.h"
#include "realtime_opening.h"
#include "realtime_window.h"
#include "sim_uploads.h"
#include "test_registry.h"
#include "device_clock.h"
#include "test_time.h"
#include "widget_steps.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTimer>

#include <optional>

namespace {
constexpr qint64 kRemotePauseMs = 200;

void typeAndEnter(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

QStringList withPrefix(const QStringList &bodies, const QString &prefix)
{
    QStringList out;
    for (const QString &b : bodies)
        if (b.startsWith(prefix))
            out << b;
    return out;
}

// The calibrator's frames whole, and cut at every byte with the pieces a millisecond apart.
void chunkRows()
{
    QTest::addColumn<int>("chunk");
    QTest::newRow("whole frames") << 0;
    QTest::newRow("cut at every byte") << 1;
}

// A generic window opened on a linked single-module model, real-time control entered.
struct GenericOpen {
    explicit GenericOpen(ControlRig &rig) : window(rig.link)
    {
        window.show();
        ok = qktest::waitFor([&rig] { return rig.count(QStringLiteral("RTCI")) == 1; }, 2000);
    }
    Tfmsskz window;
    bool ok = false;
};

// A generic window polling the output pressure ("压力" chosen), its first reading shown.
struct PressurePolling {
    explicit PressurePolling(ControlRig &rig) : open(reporting(rig))
    {
        if (!open.ok || !choose(open.window.CSC, QStringLiteral("压力")))
            return;
        rig.forget();
        ok = qktest::waitFor([this] { return open.window.esc->text() == QLatin1String("12.50"); }, 2000);
    }
    static ControlRig &reporting(ControlRig &rig)
    {
        rig.realtime.outputPressure = QStringLiteral("12.5");
        rig.realtime.pressureRange = QStringLiteral("700");
        return rig;
    }
    GenericOpen open;
    bool ok = false;
};

// An 086 whose measurement module (slot 2) reports -0.5 V, the frames cut as chunkRows says,
// its window open with "V" chosen in panel 2; ok once the reading shows.
struct ModuleReadingShown {
    explicit ModuleReadingShown(int chunk = 0)
    {
        rig.realtime.setModules({QStringLiteral("A1001"), QStringLiteral("B2002")});
        if (!rig.ok || !rig.identify())
            return;
        rig.sim.chunkSize = chunk;
        rig.sim.chunkGapMs = chunk ? 1 : 0;
        rig.realtime.setReading(2, {QStringLiteral("1"), QStringLiteral("-0.5")});
        window.emplace(rig.link);
        dm->RealtimeOpen = true; // as the opening action does around the modal show
        window->show();
        ok = choose(window->panel(2).CSC, QStringLiteral("V"))
            && qktest::waitFor([this] { return window->panel(2).esc->text() == QLatin1String("-0.5"); }, 3000);
    }
    ~ModuleReadingShown() { dm->RealtimeOpen = false; }
    ControlRig rig{QStringLiteral("086A2023001")};
    std::optional<Tfmsskz0> window;
    bool ok = false;
};
} // namespace

class TestGenericWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensAndClosesRealtimeControl()
    {
        ControlRig rig(QStringLiteral("416A2024001"));
        QVERIFY(rig.ok);
        rig.single(QStringLiteral("416"));
        {
            // The device sees the frames a little late while the new window paints, so the
            // pause is measured from the user's action to the second frame.
            const qint64 openedAt = devclock::now();
            GenericOpen open(rig);
            QVERIFY(open.ok);
            QCOMPARE(rig.names(), (QStringList{"COMO", "RTCI"}));
            QVERIFY(rig.arrival("RTCI") - openedAt >= kRemotePauseMs);
            QVERIFY(dm->RealtimeOpen);
            QVERIFY(rig.parser.RtWindow);
            rig.forget();
            const qint64 closedAt = devclock::now();
            QTest::mouseClick(open.window.RzBitBtn3, Qt::LeftButton);
            QVERIFY(!open.window.isVisible());
            QK_TRY_COMPARE(rig.names(), (QStringList{"RTCO", "COMI"}));
            QVERIFY(rig.arrival("COMI") - closedAt >= kRemotePauseMs);
            QVERIFY(!dm->RealtimeOpen);
            QVERIFY(!rig.parser.RtWindow);
        }
        // Freed: the parser holds nothing of it.
        QVERIFY(!rig.parser.RtWindow);
    }

    void readingsArrive_data() { chunkRows(); }
    void readingsArrive()
    {
        QFETCH(int, chunk);
        ControlRig rig(QStringLiteral("416A2024001"));
        QVERIFY(rig.ok);
        rig.single(QStringLiteral("416"));
        rig.sim.chunkSize = chunk;
        rig.sim.chunkGapMs = chunk ? 1 : 0;
        rig.realtime.setReading(2, {QStringLiteral("1"), QStringLiteral("1.2345")});
        QStandardItemModel *log = dm->rmcl(2);
        log->appendRow(new QStandardItem(QStringLiteral("left from before")));
        {
            GenericOpen open(rig);
            QVERIFY(open.ok);
            QVERIFY(choose(open.window.CCL, QStringLiteral("DC V")));
            QK_TRY_COMPARE_WITH_TIMEOUT(open.window.ecl->text(), QStringLiteral("1.2345"), 3000);
            QK_TRY_VERIFY_WITH_TIMEOUT(log->rowCount() >= 2, 3000);
            // Only readings taken since the window opened, each with its unit.
            const int f = int(Tdm::ReadingLogFields().indexOf("f"));
            const int dw = int(Tdm::ReadingLogFields().indexOf("dw"));
            for (int r = 0; r < log->rowCount(); ++r) {
                QCOMPARE(log->index(r, f).data().toString(), QStringLiteral("1.2345"));
                QCOMPARE(log->index(r, dw).data().toString(), QStringLiteral("V"));
            }
            open.window.reject();
        }
        QCOMPARE(log->rowCount(), 0);
    }

    // The reference value beside the output (a thermocouple's millivolts, a resistance
    // thermometer's ohms) as the calibrator's output state reports it: a clean number shows, a
    // field damaged on the line (its checksum holding all the same) shows no value, and what was
    // shown before goes.
    void referenceCaptionShowsOnlyNumbers_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("field"); // the millivolts (type 20) or the ohms (type 40)
        QTest::addColumn<QString>("caption");
        for (const auto &[type, unit] : {std::pair{"20", " mV"}, std::pair{"40", " Ω"}}) {
            QTest::addRow("type %s, 1.203", type) << type << "1.203" << QStringLiteral("参照值：1.203") + QString::fromUtf8(unit);
            for (const char *damaged : {"20ORAN1.2", "1.2.3", "1,203", "???", ""})
                QTest::addRow("type %s, \"%s\"", type, damaged) << type << damaged << QString();
        }
    }
    void referenceCaptionShowsOnlyNumbers()
    {
        QFETCH(QString, type);
        QFETCH(QString, field);
        QFETCH(QString, caption);
        ControlRig rig(QStringLiteral("416A2024001"));
        QVERIFY(rig.ok);
        rig.single(QStringLiteral("416"));
        GenericOpen open(rig);
        QVERIFY(open.ok);
        const bool ohms = type == QLatin1String("40");
        const auto outputState = [&](const QString &value) {
            rig.sim.sendRaw(qksim::replies::outputState("1", type, "25.0", ohms ? value : "0", ohms ? "0" : value));
        };
        outputState(QStringLiteral("9.876"));
        QK_TRY_VERIFY(open.window.lscfz->text().contains(QStringLiteral("9.876")));
        outputState(field);
        QK_TRY_COMPARE(open.window.lscfz->text(), caption);
        qktest::wait(100);
        QCOMPARE(open.window.lscfz->text(), caption);
        open.window.reject();
    }

    void loopSupplyInterlock_data()
    {
        QTest::addColumn<bool>("outputFirst");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("steppedBackTo");
        QTest::newRow("output after measurement") << false
                                                  << "测量有源（＋24V）开启，无法同时开启输出有源（ ＋24V） " << "mA无源";
        QTest::newRow("measurement after output") << true
                                                  << "输出有源（＋24V）已经开启，无法同时开启测量有源（ ＋24V） " << "mA无源";
    }
    void loopSupplyInterlock()
    {
        QFETCH(bool, outputFirst);
        QFETCH(QString, message);
        QFETCH(QString, steppedBackTo);
        ControlRig rig(QStringLiteral("416A2024001"));
        QVERIFY(rig.ok);
        rig.single(QStringLiteral("416"));
        GenericOpen open(rig);
        QVERIFY(open.ok);
        QComboBox *first = outputFirst ? open.window.CSC : open.window.CCL;
        QComboBox *second = outputFirst ? open.window.CCL : open.window.CSC;
        QVERIFY(choose(first, QStringLiteral("mA+24V")));
        QVERIFY(rig.env.seam.infos.isEmpty());
        QVERIFY(choose(second, QStringLiteral("mA+24V")));
        QCOMPARE(rig.env.seam.infos, QStringList{message});
        QCOMPARE(second->currentText(), steppedBackTo);
        QCOMPARE(first->currentText(), QStringLiteral("mA+24V"));
        open.window.reject();
    }

    void outputValueRange()
    {
        ControlRig rig(QStringLiteral("416A2024001"));
        QVERIFY(rig.ok);
        rig.single(QStringLiteral("416"));
        GenericOpen open(rig);
        QVERIFY(open.ok);
        QVERIFY(choose(open.window.CSC, QStringLiteral("V")));
        QCOMPARE(open.window.llc->text(), QStringLiteral("量程: -10.99999 ～  24"));
        rig.settle();
        typeAndEnter(open.window.esc, QStringLiteral("24"));
        qktest::wait(200);
        QVERIFY2(withPrefix(rig.bodies(), ":OS:").size() == 1, qPrintable(rig.bodies().join(' ')));
        const QString sent = withPrefix(rig.bodies(), ":OS:").first();
        QVERIFY2(sent.startsWith(":OS:1:1:24"), qPrintable(sent));
        QVERIFY(rig.env.seam.infos.isEmpty());

        rig.forget();
        typeAndEnter(open.window.esc, QStringLiteral("24.001"));
        QCOMPARE(rig.env.seam.infos, QStringList{"超出量程！"});
        qktest::wait(100);
        QVERIFY(withPrefix(rig.bodies(), ":OS:").isEmpty());
        QVERIFY(open.window.isVisible()); // Enter did not close the window

        // Letters: the last accepted value is put back and sent again.
        rig.env.seam.clear();
        typeAndEnter(open.window.esc, QStringLiteral("abc"));
        QCOMPARE(rig.env.seam.infos, QStringList{"请输入有效数字"});
        QCOMPARE(open.window.esc->text(), open.window.LastOutput);
        QK_TRY_COMPARE(withPrefix(rig.bodies(), ":OS:"), QStringList{sent});
        open.window.reject();
    }

    void outputWithoutTypeIsRefused()
    {
        ControlRig rig(QStringLiteral("416A2024001"));
        QVERIFY(rig.ok);
        rig.single(QStringLiteral("416"));
        GenericOpen open(rig);
        QVERIFY(open.ok);
        QVERIFY(choose(open.window.CCL, QStringLiteral("DC V")));
        rig.settle();
        QTest::mouseClick(open.window.RzBitBtn1, Qt::LeftButton);
        QCOMPARE(rig.env.seam.infos, QStringList{"请选择有效的信号档位！"});
        qktest::wait(100);
        QVERIFY(withPrefix(rig.bodies(), ":OS:").isEmpty());
        open.window.reject();
    }

    void zeroAlternates()
    {
        ControlRig rig(QStringLiteral("416A2024001"));
        QVERIFY(rig.ok);
        rig.single(QStringLiteral("416"));
        GenericOpen open(rig);
        QVERIFY(open.ok);
        QTest::mouseClick(open.window.bjl4, Qt::LeftButton);
        QCOMPARE(rig.env.seam.infos, QStringList{"请选择有效的信号档位！"});
        QVERIFY(choose(open.window.CCL, QStringLiteral("DC V")));
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(open.window.bjl4, Qt::LeftButton);
        QVERIFY(choose(open.window.CCL, QStringLiteral("DC mV")));
        QTest::mouseClick(open.window.bjl4, Qt::LeftButton);
        QK_TRY_COMPARE(withPrefix(rig.bodies(), ":ZERO:"),
                     (QStringList{":ZERO:2:1:", ":ZERO:2:2:", ":ZERO:2:1:", ":ZERO:2:1:"}));
        open.window.reject();
    }

    void acVoltageRequest_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("requested");
        QTest::newRow("416 asks every second") << "416" << true;
        QTest::newRow("487 reports by itself") << "487" << false;
    }
    void acVoltageRequest()
    {
        QFETCH(QString, model);
        QFETCH(bool, requested);
        ControlRig rig(QStringLiteral("416A2024001"));
        QVERIFY(rig.ok);
        rig.single(QStringLiteral("416"));
        // The same list on both, so only the model decides.
        rig.link.ModelCode = model;
        rig.link.AltTypeCodes = model == QLatin1String("487");
        GenericOpen open(rig);
        QVERIFY(open.ok);
        QVERIFY(choose(open.window.CCL, QStringLiteral("AC V 交流")));
        rig.settle();
        qktest::wait(2350);
        QList<QByteArray> frames;
        for (const qksim::Request &r : rig.sim.received)
            if (r.name == QLatin1String("ULM"))
                frames << r.raw;
        if (!requested) {
            QVERIFY(frames.isEmpty());
        } else {
            QCOMPARE(frames.size(), 2);
            QCOMPARE(frames.first(), QByteArray("{:ULM:2:\x0E:}"));
            QVERIFY(rig.arrival("ULM") >= 0);
        }
        open.window.reject();
        rig.settle();
        qktest::wait(1200);
        QCOMPARE(rig.count(QStringLiteral("ULM")), 0); // the timer stopped with the window
    }

    void parameterDialogDecidesTheType_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<int>("compensation");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sent");
        QTest::newRow("cancelled: constant 20 ℃") << false << 0 << "温度补偿，恒定温度：20℃" << ":OS:1:20:0:1:20:";
        QTest::newRow("internal compensation") << true << 2 << "温度补偿，内部温度" << ":OS:1:20:0:3:0:";
        QTest::newRow("constant 35.5 ℃") << true << 1 << "温度补偿，恒定温度：35.5℃" << ":OS:1:20:0:1:35.5:";
    }
    void parameterDialogDecidesTheType()
    {
        QFETCH(bool, answered);
        QFETCH(int, compensation);
        QFETCH(QString, shown);
        QFETCH(QString, sent);
        ControlRig rig(QStringLiteral("416A2024001"));
        QVERIFY(rig.ok);
        rig.single(QStringLiteral("416"));
        QList<int> asked;
        SignalParamHook() = [&](const SignalParamRequest &request) -> std::optional<SignalParamAnswer> {
            asked << request.Mode;
            if (!answered)
                return std::nullopt;
            SignalParamAnswer a;
            a.Compensation = compensation;
            a.Temperature = QStringLiteral("35.5");
            return a;
        };
        GenericOpen open(rig);
        QVERIFY(open.ok);
        rig.settle();
        QVERIFY(choose(open.window.CSC, QStringLiteral("热电偶 K")));
        SignalParamHook() = nullptr;
        QCOMPARE(asked, QList<int>{SignalParamRequest::Compensation});
        QCOMPARE(open.window.lsc->text(), shown);
        QVERIFY(!open.window.lscfz->isHidden());
        QK_TRY_COMPARE(withPrefix(rig.bodies(), ":OS:"), QStringList{sent});
        open.window.reject();
    }

    void pressurePollShowsOutputPressure()
    {
        ControlRig rig(QStringLiteral("416A2024001"));
        QVERIFY(rig.ok);
        rig.single(QStringLiteral("416"));
        PressurePolling polling(rig);
        GenericOpen &open = polling.open;
        QVERIFY(polling.ok);
        QVERIFY(open.window.esc->isReadOnly());
        QVERIFY(rig.count(QStringLiteral("UYL")) >= 1);
        QVERIFY(choose(open.window.CSC, QStringLiteral("V")));
        QVERIFY(!open.window.esc->isReadOnly());
        rig.settle();
        qktest::wait(1000);
        QCOMPARE(rig.count(QStringLiteral("UYL")), 0);
        // A tick that comes while a read waits is skipped, not run inside it.
        DeviceTimer::singleShot(20, &open.window, [&open] { open.window.Timer1Timer(); });
        open.window.Timer1Timer();
        qktest::wait(150);
        QCOMPARE(rig.count(QStringLiteral("UYL")), 1);
        open.window.reject();
    }

    // The serial port lost while the window polls the output pressure: the polling stops
    // and the loss is said once, not once a poll.
    void pollStopsWhenTheSerialLinkIsLost()
    {
        ControlRig rig(QStringLiteral("416A2024001"));
        QVERIFY(rig.ok);
        rig.single(QStringLiteral("416"));
        PressurePolling polling(rig);
        GenericOpen &open = polling.open;
        QVERIFY(polling.ok);
        QVERIFY(open.window.Timer1->isActive());
        rig.pty.close(); // the adapter pulled
        if (!qktest::waitFor([&rig] { return !rig.link.Connected; }, 1500))
            QSKIP("this kernel reports no error on a closed pty");
        qktest::wait(3000); // several poll intervals
        QCOMPARE(rig.env.seam.infos, QStringList{"标准表连接失败，无法发送指令！"});
        QVERIFY(!open.window.Timer1->isActive());
        // Choosing the pressure type again starts no lasting poll either.
        QVERIFY(choose(open.window.CSC, QStringLiteral("V")));
        QVERIFY(choose(open.window.CSC, QStringLiteral("压力")));
        QK_TRY_VERIFY_WITH_TIMEOUT(!open.window.Timer1->isActive(), 2000);
        open.window.reject();
    }

    // The network peer goes while the window polls, comes back, the user polls again, and the
    // peer goes again: each loss stops the poll and is said once, the second as the first.
    void everyNetworkLossSaidOnce()
    {
        ControlRig rig(QStringLiteral("416A2024001"));
        QVERIFY(rig.ok);
        QVERIFY(rig.useNetwork());
        QVERIFY(rig.identify());
        rig.single(QStringLiteral("416"));
        PressurePolling polling(rig);
        GenericOpen &open = polling.open;
        QVERIFY(polling.ok);
        const QString lost = QStringLiteral("标准表连接失败，无法发送指令！");
        for (int loss = 1; loss <= 2; ++loss) {
            QSignalSpy identified(&rig.device, &DeviceLink::networkIdentified);
            rig.net->dropConnection();
            QVERIFY(qktest::waitForSignal(identified, 10000));
            QCOMPARE(rig.env.seam.infos, QStringList(loss, lost));
            QVERIFY(!open.window.Timer1->isActive());
            QVERIFY(open.window.esc->text().isEmpty());
            // The user starts the poll again on the live link.
            QVERIFY(choose(open.window.CSC, QStringLiteral("V")));
            QVERIFY(choose(open.window.CSC, QStringLiteral("压力")));
            QVERIFY(open.window.Timer1->isActive());
            QK_TRY_COMPARE(open.window.esc->text(), QStringLiteral("12.50"));
        }
        qktest::wait(1500);
        QCOMPARE(rig.env.seam.infos, QStringList(2, lost));
        open.window.reject();
    }
};

class TestModuleWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void panelsFollowTheSlots_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QStringList>("modules");
        QTest::addColumn<QStringList>("captions"); // per panel, empty = hidden
        QTest::newRow("086") << "086A2023001" << QStringList{"A1001", "B2002"} << QStringList{"输出", "测量", "", ""};
        QTest::newRow("026 with an empty slot") << "026A2023001" << QStringList{"A1001", "B2002", "", "B4004"}
                                                << QStringList{"输出", "测量", "", "测量"};
    }
    void panelsFollowTheSlots()
    {
        QFETCH(QString, identity);
        QFETCH(QStringList, modules);
        QFETCH(QStringList, captions);
        ControlRig rig(identity);
        QVERIFY(rig.ok);
        rig.realtime.setModules(modules);
        QVERIFY(rig.identify());
        QK_TRY_COMPARE(rig.link.Module(2).Kind, int(KindMeasureModule));
        Tfmsskz0 window(rig.link);
        // Creating it enters real-time control, with nothing before.
        qktest::wait(100);
        QVERIFY2(rig.names() == QStringList{"RTCI"}, qPrintable(rig.bodies().join(' ')));
        const bool twoModules = identity.startsWith(QLatin1String("086"));
        if (twoModules)
            window.resize(window.width(), Tfmsskz0::kTwoModuleHeight);
        window.show();
        for (int n = 1; n <= 4; ++n) {
            Tfmsskz0::Panel &p = window.panel(n);
            QCOMPARE(!p.panel->isHidden(), !captions.at(n - 1).isEmpty());
            if (captions.at(n - 1).isEmpty())
                continue;
            QCOMPARE(p.rzsc->text(), captions.at(n - 1));
            const bool output = captions.at(n - 1) == QStringLiteral("输出");
            QCOMPARE(p.RzBitBtn->isHidden(), !output);
            QCOMPARE(p.bjl->isHidden(), output);
            QCOMPARE(p.CSC->count(), int(rig.link.Module(n).SignalTypes.size()));
        }
        if (twoModules) {
            QCOMPARE(window.height(), Tfmsskz0::kTwoModuleHeight);
            QVERIFY(window.panel(2).panel->geometry().bottom() < Tfmsskz0::kTwoModuleHeight);
        } else {
            // The fourth panel keeps its place below the second.
            QCOMPARE(window.panel(4).panel->x(), window.panel(2).panel->x());
            QVERIFY(window.panel(4).panel->y() > window.panel(2).panel->geometry().bottom());
        }
        QCOMPARE(rig.parser.RtModuleWindow != nullptr, true);
        rig.forget();
        window.reject();
        QVERIFY(!rig.parser.RtModuleWindow);
        qktest::wait(100);
        // Closing takes the calibrator out of real-time control, its outputs with it.
        QCOMPARE(rig.names(), (QStringList{"RTCO", "COMI"}));
    }

    void readingsArrive_data() { chunkRows(); }
    void readingsArrive()
    {
        QFETCH(int, chunk);
        ModuleReadingShown shown(chunk);
        QVERIFY(shown.ok);
        QK_TRY_VERIFY(dm->rmcl(2)->rowCount() >= 1);
        shown.window->reject();
        dm->RealtimeOpen = false;
        // The rows stay after the window.
        QVERIFY(dm->rmcl(2)->rowCount() >= 1);
    }

    // The serial port lost while a measurement panel shows its module's reading and the output
    // panel its reference value: the loss is said once and both go; the value typed into the
    // output panel stays.
    void readingClearedWhenTheSerialLinkIsLost()
    {
        ModuleReadingShown shown;
        QVERIFY(shown.ok);
        ControlRig &rig = shown.rig;
        Tfmsskz0 &window = *shown.window;
        // The output module reports its thermocouple output's millivolts.
        rig.sim.sendRaw(qksim::replies::outputState("1", "20", "25.0", "0", "1.203"));
        QK_TRY_COMPARE(window.panel(1).lscfz->text(), QStringLiteral("参照值：1.203 mV"));
        window.panel(1).esc->setText(QStringLiteral("2.5"));
        rig.env.seam.clear();
        rig.pty.close(); // the adapter pulled
        if (!qktest::waitFor([&rig] { return !rig.link.Connected; }, 1500))
            QSKIP("this kernel reports no error on a closed pty");
        qktest::wait(3000);
        QCOMPARE(rig.env.seam.infos, QStringList{"标准表连接失败，无法发送指令！"});
        QCOMPARE(window.panel(2).esc->text(), QString());
        QCOMPARE(window.panel(1).lscfz->text(), QString());
        QCOMPARE(window.panel(1).esc->text(), QStringLiteral("2.5"));
        window.reject();
    }

    void zeroAlternatesForTheWindowsLife()
    {
        ControlRig rig(QStringLiteral("086A2023001"));
        QVERIFY(rig.ok);
        rig.realtime.setModules({QStringLiteral("A1001"), QStringLiteral("B2002")});
        QVERIFY(rig.identify());
        Tfmsskz0 window(rig.link);
        window.show();
        Tfmsskz0::Panel &p = window.panel(2);
        QTest::mouseClick(p.bjl, Qt::LeftButton);
        QCOMPARE(rig.env.seam.infos, QStringList{"请选择有效的信号档位！"});
        p.CSC->setCurrentIndex(0);
        QTest::mouseClick(p.bjl, Qt::LeftButton);
        p.CSC->setCurrentIndex(1);
        QTest::mouseClick(p.bjl, Qt::LeftButton);
        QTest::mouseClick(p.bjl, Qt::LeftButton);
        QK_TRY_COMPARE(withPrefix(rig.bodies(), ":ZERO:"), (QStringList{":ZERO:2:1:", ":ZERO:2:2:", ":ZERO:2:1:"}));
        window.reject();
    }

    void eachPanelChecksItsOwnValue()
    {
        ControlRig rig(QStringLiteral("026A2023001"));
        QVERIFY(rig.ok);
        rig.realtime.setModules({QStringLiteral("A1001"), QStringLiteral("B2002"), QStringLiteral("A3003")});
        QVERIFY(rig.identify());
        Tfmsskz0 window(rig.link);
        window.show();
        Tfmsskz0::Panel &one = window.panel(1);
        Tfmsskz0::Panel &three = window.panel(3);
        // No type chosen in this panel: refused, whatever another panel chose.
        one.CSC->setCurrentIndex(0);
        rig.settle();
        typeAndEnter(three.esc, QStringLiteral("1"));
        QCOMPARE(rig.env.seam.infos, QStringList{"请选择有效的信号档位！"});

        const tdw &first = rig.link.Module(1).SignalTypes.at(0);
        typeAndEnter(one.esc, GeneralNumberText(first.MaxValue));
        qktest::wait(200);
        QVERIFY2(withPrefix(rig.bodies(), ":OS:1:").size() == 1, qPrintable(rig.bodies().join(' ')));
        three.CSC->setCurrentIndex(0);
        rig.env.seam.clear();
        rig.settle();
        // Letters in panel 3 before it accepted anything: its own (empty) value, sent as 0.
        typeAndEnter(three.esc, QStringLiteral("abc"));
        QCOMPARE(rig.env.seam.infos, QStringList{"请输入有效数字"});
        QCOMPARE(three.esc->text(), QString());
        QK_TRY_COMPARE(withPrefix(rig.bodies(), ":OS:").size(), 1);
        QVERIFY2(withPrefix(rig.bodies(), ":OS:").first().startsWith(":OS:3:"), qPrintable(rig.bodies().join(' ')));
        // A measurement panel's field takes typing, but Enter sends nothing.
        window.panel(2).CSC->setCurrentIndex(0);
        rig.settle();
        typeAndEnter(window.panel(2).esc, QStringLiteral("5"));
        qktest::wait(100);
        QVERIFY(withPrefix(rig.bodies(), ":OS:").isEmpty());
        window.reject();
    }
};

class TestRealtimeOpening : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { RegisterControlActions(); }
    void cleanup() { ActionRegistry::instance().clear(); }

    void chooseWindow_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("binary");
        QTest::addColumn<int>("kind");
        QTest::newRow("026") << "026" << false << int(RealtimeKind::Modules);
        QTest::newRow("086") << "086" << false << int(RealtimeKind::Modules);
        QTest::newRow("pressure module") << "QK3886" << false << int(RealtimeKind::Pressure);
        QTest::newRow("12 channels") << "096" << false << int(RealtimeKind::Channels);
        QTest::newRow("binary family") << "455" << true << int(RealtimeKind::Binary);
        QTest::newRow("text model") << "416" << false << int(RealtimeKind::Generic);
    }
    void chooseWindow()
    {
        QFETCH(QString, model);
        QFETCH(bool, binary);
        QFETCH(int, kind);
        TBjb link;
        link.ModelCode = model;
        link.BinarySerial = binary;
        QCOMPARE(int(ChooseRealtimeWindow(link)), kind);
    }

    void refusedWithoutLink()
    {
        TestEnv env;
        dm->Link->ModelCode = QStringLiteral("416");
        ActionRegistry::instance().find(QStringLiteral("act_xt_sskz"))();
        QCOMPARE(env.seam.infos, QStringList{"请联机后再进行本次操作！"});
        QVERIFY(!RealtimeWindows().RtWindow);
    }

    void modularWindowOfTheTwoModuleModel()
    {
        ControlRig rig(QStringLiteral("086A2023001"));
        QVERIFY(rig.ok);
        rig.realtime.setModules({QStringLiteral("A1001"), QStringLiteral("B2002")});
        QVERIFY(rig.identify());
        bool seen = false;
        onNextModal([&](QWidget *modal) {
            seen = qobject_cast<Tfmsskz0 *>(modal) && modal->height() == Tfmsskz0::kTwoModuleHeight
                && RealtimeWindows().RtModuleWindow == modal && dm->RealtimeOpen && rig.parser.RtModuleWindow;
            modal->close();
        });
        ActionRegistry::instance().find(QStringLiteral("act_xt_sskz"))();
        QVERIFY(seen);
        QVERIFY(!RealtimeWindows().RtModuleWindow);
        QVERIFY(!dm->RealtimeOpen);
        QVERIFY(!rig.parser.RtModuleWindow);
    }

    void genericWindowKeepsTheFlagItself()
    {
        ControlRig rig(QStringLiteral("416A2024001"));
        QVERIFY(rig.ok);
        rig.single(QStringLiteral("416"));
        bool seen = false;
        onNextModal([&](QWidget *modal) {
            auto *window = qobject_cast<Tfmsskz *>(modal);
            seen = window && RealtimeWindows().RtWindow == modal;
            // Gives the window time to ask for the readings before it is closed; whether it asks
            // is not what this test is about.
            if (window)
                (void)qktest::waitFor([&rig] { return rig.count(QStringLiteral("RTCI")) == 1; }, 2000);
            seen = seen && dm->RealtimeOpen;
            modal->close();
        });
        ActionRegistry::instance().find(QStringLiteral("act_xt_sskz"))();
        QVERIFY(seen);
        QVERIFY(!RealtimeWindows().RtWindow);
        QVERIFY(!dm->RealtimeOpen);
        QK_TRY_COMPARE(rig.names().mid(rig.names().size() - 2), (QStringList{"RTCO", "COMI"}));
    }
};

// "实时控制" on a network link over a real loopback socket whose peer closes the connection and,
// after a refused attempt, listens again. In real time; every wait ends on what it waits for and
// is sized for a machine whose every core is busy.
class TestRealSocketWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // After the reconnection the window's commands are written and answered: in a window that
    // polled while the link was lost (the poll stopped, the loss said once, the user polls
    // again), and in a window the user opens only after the reconnection.
    void commandsAfterReconnection_data()
    {
        QTest::addColumn<bool>("openDuringLoss");
        QTest::newRow("window polling during the loss") << true;
        QTest::newRow("window opened after the reconnection") << false;
    }
    void commandsAfterReconnection()
    {
        QFETCH(bool, openDuringLoss);
        constexpr int kLoadedMachineMs = 20000;
        RealTimeScope realTime;
        TestEnv env;
        qksim::SimCalibrator sim;
        qksim::RealtimeDevice realtime{&sim};
        sim.setIdentity(QStringLiteral("416A2024001"));
        realtime.outputPressure = QStringLiteral("12.5");
        realtime.pressureRange = QStringLiteral("700");
        qksim::TcpEndpoint server(&sim);
        DeviceLink device{dm->Link, dm->AuxLink, &dm->CommLog};
        ReplyParser parser{&device};
        device.setReplyHandler(&parser);
        TBjb &link = *dm->Link;
        device.setReconnectStepMs(20);
        // The identification waits for its answer, or for the refusal of the connection; the
        // first refused reconnection brings the instrument back.
        device.identify = [&] {
            ++device.RetryCount;
            device.SendDeviceCommand(QStringLiteral("IDN"));
            (void)QTest::qWaitFor([&] { return !link.DeviceId.isEmpty() || !device.networkActive(); },
                                  kLoadedMachineMs);
            if (link.DeviceId.isEmpty() && device.Memo2.size() == 1)
                QVERIFY(server.listenAgain());
        };
        device.connectNetwork(QStringLiteral("127.0.0.1"), server.port());
        QVERIFY(QTest::qWaitFor([&] { return server.hasClient(); }, kLoadedMachineMs));
        device.identify();
        QCOMPARE(link.DeviceId, QStringLiteral("416A2024001"));
        device.RetryCount = 0;
        link.UseOwnSignalTypes();
        link.BuildModelSignalTypes();
        const auto requests = [&sim](const QString &name) {
            return std::count_if(sim.received.cbegin(), sim.received.cend(),
                                 [&name](const qksim::Request &r) { return r.name == name; });
        };

        std::optional<Tfmsskz> window;
        const auto openAndPoll = [&] {
            window.emplace(link);
            window->show();
            QVERIFY(QTest::qWaitFor([&] { return requests(QStringLiteral("RTCI")) == 1; }, kLoadedMachineMs));
            QVERIFY(choose(window->CSC, QStringLiteral("压力")));
            QVERIFY(QTest::qWaitFor([&] { return window->esc->text() == QLatin1String("12.50"); }, kLoadedMachineMs));
        };
        if (openDuringLoss)
            openAndPoll();
        if (QTest::currentTestFailed())
            return;

        QSignalSpy identified(&device, &DeviceLink::networkIdentified);
        server.stopListening();
        server.dropConnection();
        QVERIFY(QTest::qWaitFor([&] { return identified.size() == 1; }, 3 * kLoadedMachineMs));
        QCOMPARE(server.acceptedCount(), 2);
        QVERIFY(link.Connected);
        const QString lost = QStringLiteral("标准表连接失败，无法发送指令！");
        sim.received.clear();
        if (openDuringLoss) {
            QCOMPARE(env.seam.infos.count(lost), 1);
            QVERIFY(!window->Timer1->isActive());
            // The user polls again.
            QVERIFY(choose(window->CSC, QStringLiteral("V")));
            QVERIFY(choose(window->CSC, QStringLiteral("压力")));
            QVERIFY(QTest::qWaitFor([&] { return window->esc->text() == QLatin1String("12.50"); }, kLoadedMachineMs));
        } else {
            openAndPoll();
            QVERIFY(!env.seam.infos.contains(lost));
        }
        QVERIFY(requests(QStringLiteral("UYL")) >= 1);
        window->reject();
        QVERIFY(QTest::qWaitFor([&] { return requests(QStringLiteral("COMI")) == 1; }, kLoadedMachineMs));
        QVERIFY(!window->isVisible());
    }
};

QK_TEST(TestRealtimeOpening)
QK_TEST(TestRealSocketWindow)
QK_TEST(TestGenericWindow)
QK_TEST(TestModuleWindow)
#include "test_realtime_windows.moc"
