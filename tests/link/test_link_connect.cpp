// Making a link: the dialog's choices and checks, identification of each protocol family over
// its transport against the simulated instruments, the outcome texts and menu rows, and the
// connect action of the main window from the dialog to the status bar.
#include "action_registry.h"
#include "binary_device.h"
#include "channel_device.h"
#include "dblink.h"
#include "device_clock.h"
#include "device_link.h"
#include "navigation_page.h"
#include "main_window.h"
#include "menu_map.h"
#include "modules.h"
#include "hid_backend.h"
#include "identify.h"
#include "realtime_opening.h"
#include "reply_parser.h"
#include "sim_calibrator.h"
#include "sim_endpoints.h"
#include "calibrator_state.h"
#include "test_env.h"
#include "test_registry.h"
#include "test_time.h"
#include "connection_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <vector>

using qksim::BinaryDevice;
using qksim::ChannelDevice;
using qksim::SimCalibrator;

namespace {

// A connection runs its fixed identification waits; under a fully loaded machine they take
// longer, so the tests allow well beyond them.
bool waitUntil(const std::function<bool()> &condition, int ms = 15000)
{
    return qktest::waitFor(condition, ms);
}

QStringList requestNames(const SimCalibrator &sim)
{
    QStringList out;
    for (const qksim::Request &r : sim.received)
        out << r.name;
    return out;
}

ConnectChoice serialChoice(const QString &port)
{
    ConnectChoice c;
    c.transport = ConnectChoice::Transport::Serial;
    c.mainPort = port;
    return c;
}

// A started data module and the program's device link and parser, without windows.
struct LinkRig {
    LinkRig()
    {
        device.setReplyHandler(&parser);
        InstallIdentification(device);
    }
    // The dialog's accept, the connect action's transports and the identification.
    ConnectOutcome connect(const ConnectChoice &choice)
    {
        if (!PrepareConnection(device, choice) || !OpenChosenTransport(device, choice))
            return {};
        return IdentifyConnection(device);
    }
    TestEnv env;
    DeviceLink device{dm->Link, dm->AuxLink, &dm->CommLog};
    ReplyParser parser{&device};
    TBjb &link = *dm->Link;
    TBjb &aux = *dm->AuxLink;
};

// A binary-family instrument on a pty.
struct BinaryInstrument {
    explicit BinaryInstrument(const QString &identity)
    {
        sim.identity = identity;
        sim.output = [this](const QByteArray &b) { pty.write(b); };
        // The identity must arrive within the connect action's 300 ms, also on a busy machine.
        sim.sendGapMs = 5;
    }
    BinaryDevice sim;
    qksim::SerialEndpoint pty{[this](const QByteArray &b) { sim.feed(b); }};
};

// The dialog's answer: the serial transport with a port typed in.
std::function<void(Tfmcon &)> chooseSerial(const QString &port)
{
    return [port](Tfmcon &d) {
        d.RzRadioButton1->click();
        d.RCOM->setEditText(port);
    };
}

void fillChannels(ChannelDevice &sim)
{
    // Channels 1, 2, 3, 6 and 9 exist.
    const int kinds[12] = {16, 16, 32, 0, 0, 64, 0, 0, 16, 0, 0, 0};
    for (int n = 1; n <= 12; ++n) {
        sim.channels[size_t(n - 1)].kind = kinds[n - 1];
        sim.channels[size_t(n - 1)].id = QStringLiteral("CH%1-ID").arg(n, 2, 10, QLatin1Char('0'));
    }
}

} // namespace

class TestIdentification : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void networkHost_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("host");
        QTest::newRow("leading zeros dropped") << "192.168.001.020" << "192.168.1.20";
        QTest::newRow("loopback") << "127.000.000.001" << "127.0.0.1";
        QTest::newRow("mask blanks") << "192.168.1  .20 " << "192.168.1.20";
        QTest::newRow("part beyond 255") << "192.168.1.300" << "";
        QTest::newRow("three parts") << "192.168.1" << "";
        QTest::newRow("empty part") << "192..1.2" << "";
        QTest::newRow("not a number") << "19a.168.1.2" << "";
    }
    void networkHost()
    {
        QFETCH(QString, typed);
        QFETCH(QString, host);
        QCOMPARE(NetworkHost(typed), host);
    }

    void dialogPortConflict_data()
    {
        QTest::addColumn<bool>("auxSerial");
        QTest::addColumn<QString>("auxPort");
        QTest::addColumn<bool>("refused");
        QTest::newRow("same port for both") << true << "ttyS3" << true;
        QTest::newRow("auxiliary not on a serial port") << false << "ttyS3" << false;
        QTest::newRow("different ports") << true << "ttyS4" << false;
    }
    void dialogPortConflict()
    {
        QFETCH(bool, auxSerial);
        QFETCH(QString, auxPort);
        QFETCH(bool, refused);
        TestEnv env;
        Tfmcon dialog(nullptr);
        dialog.RzRadioButton1->setChecked(true);
        dialog.RCOM->setEditText("ttyS3");
        dialog.RzCheckBox2->setChecked(true);
        dialog.RzCheckBox1->setChecked(auxSerial);
        dialog.comylb->setEditText(auxPort);
        dialog.ActokExecute();
        QCOMPARE(dialog.result() == QDialog::Accepted, !refused);
        QCOMPARE(env.seam.infos,
                 refused ? QStringList{"“主控制设备”和“辅助压力设备”的COM 端口冲突（不能相同），无法连机！"} : QStringList{});
        QCOMPARE(dm->RzReg.ReadString("system", "comsb", "1"), refused ? QString("1") : QString("ttyS3"));
    }

    void dialogPanelsAndDefaults()
    {
        TestEnv env;
        (void)dm->RzReg.WriteString("system", "eip", "010.000.000.007");
        TBjb main, aux;
        QStringList log;
        DeviceLink device(&main, &aux, &log);
        {
            Tfmcon dialog(&device);
            QVERIFY(dialog.RzRadioButton1->isChecked());
            QCOMPARE(dialog.eip->text(), QStringLiteral("010.000.000.007"));
            QVERIFY(dialog.Panel2->isHidden());
            dialog.Rwifi->click();
            QVERIFY(!dialog.Panel2->isHidden());
            dialog.USB->click();
            QVERIFY(dialog.Panel2->isHidden());
            dialog.RzCheckBox2->click();
            QVERIFY(!dialog.Panel4->isHidden());
            QVERIFY(dialog.RzCheckBox1->isChecked());
            dialog.RzCheckBox2->click();
            QVERIFY(!dialog.RzCheckBox1->isChecked());
        }
        // An attached HID calibrator is the likely choice.
        main.HidPresent = true;
        Tfmcon dialog(&device);
        QVERIFY(dialog.USB->isChecked());
    }

    // Every text of the dialog shows whole, also with the auxiliary panel open.
    void dialogTextsFit()
    {
        TestEnv env;
        Tfmcon dialog(nullptr);
        dialog.show();
        dialog.RzCheckBox2->click();
        dialog.Rwifi->click();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QK_TRY_VERIFY(dialog.width() >= dialog.minimumSizeHint().width());
        for (QLabel *label : dialog.findChildren<QLabel *>()) {
            if (!label->isVisible())
                continue;
            const QRect onDialog(label->mapTo(&dialog, QPoint(0, 0)), label->size());
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
            QVERIFY2(dialog.rect().contains(onDialog), qPrintable(label->text()));
        }
    }

    void textOverNetwork()
    {
        LinkRig rig;
        SimCalibrator sim;
        qksim::NetEndpoint tcp(&sim);
        rig.device.setNetworkPort(tcp.port());
        ConnectChoice choice;
        choice.transport = ConnectChoice::Transport::Network;
        choice.address = "127.000.000.001";
        const ConnectOutcome out = rig.connect(choice);
        QCOMPARE(rig.device.networkHost(), QStringLiteral("127.0.0.1"));
        QVERIFY(out.identified);
        QCOMPARE(out.statusText, QStringLiteral("设备：416A2024001"));
        QCOMPARE(out.navigationText, std::optional<QString>("编号:416A2024001\n"));
        QCOMPARE(out.navigationVisible, std::optional<bool>(true));
        QCOMPARE(out.menu, ModelMenu::SingleText);
        QVERIFY(rig.link.NetLink && !rig.link.SerialLink);
        QVERIFY(!rig.link.OwnOutputTypes().isEmpty());
        QCOMPARE(requestNames(sim).mid(0, 1), QStringList{"IDN"});
        QVERIFY(rig.env.seam.infos.isEmpty());
    }

    void textOverHid()
    {
        LinkRig rig;
        FakeHidBackend backend;
        SimCalibrator sim;
        sim.setIdentity("412C2022005");
        qksim::HidEndpoint hid(&sim, &backend, "/dev/hidraw2", "QK416 Calibrator");
        rig.device.setHidBackend(&backend);
        rig.device.startHidWatch();
        ConnectChoice choice;
        choice.transport = ConnectChoice::Transport::Hid;
        const ConnectOutcome out = rig.connect(choice);
        QVERIFY(out.identified);
        QCOMPARE(out.statusText, QStringLiteral("设备：412C2022005"));
        QCOMPARE(rig.link.ModelCode, QStringLiteral("416")); // the 412 is a 416
        QCOMPARE(out.menu, ModelMenu::SingleText);
        QCOMPARE(requestNames(sim).first(), QStringLiteral("IDN"));
        QCOMPARE(requestNames(sim).count("IDN"), 1);
    }

    // A text-protocol calibrator on a serial port: the identity sets the status, the lists,
    // the navigation label and the model's menu row; a short identity changes neither.
    void textOverSerial_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<int>("menu");
        QTest::addColumn<bool>("labelShown");
        QTest::addColumn<QString>("label"); // null: left as it is
        QTest::newRow("single-module model") << "419B2023007" << int(ModelMenu::SingleText) << true
                                             << "编号:419B2023007\n";
        QTest::newRow("QK487 takes other type codes") << "487A2023001" << int(ModelMenu::BinaryNoNotebook) << true
                                                      << "编号:487A2023001\n";
        QTest::newRow("modular model: its reply sets the menu") << "026A2023001" << int(ModelMenu::Unchanged) << true
                                                                << QString();
        QTest::newRow("identity of 6 characters") << "416A01" << int(ModelMenu::Unchanged) << false << QString();
    }
    void textOverSerial()
    {
        QFETCH(QString, identity);
        QFETCH(int, menu);
        QFETCH(bool, labelShown);
        QFETCH(QString, label);
        SimCalibrator sim;
        sim.setIdentity(identity);
        qksim::SerialEndpoint pty(&sim);
        LinkRig rig;
        const ConnectOutcome out = rig.connect(serialChoice(pty.portPath()));
        QVERIFY(out.identified);
        QCOMPARE(out.statusText, QStringLiteral("设备：") + identity);
        QCOMPARE(int(out.menu), menu);
        QCOMPARE(out.navigationVisible.has_value(), labelShown);
        QCOMPARE(out.navigationText, label.isNull() ? std::nullopt : std::optional<QString>(label));
        // The single-module models' lists are built (the modular ones' come with their modules).
        if (identity.startsWith("4"))
            QVERIFY(!rig.link.OwnOutputTypes().isEmpty());
        // The wake byte first, then two identity requests; no old-protocol line.
        QCOMPARE(pty.receivedBytes.at(0), char(0x55));
        QCOMPARE(requestNames(sim).first(), QStringLiteral("IDN"));
        QCOMPARE(requestNames(sim).count("IDN"), 2);
        QVERIFY(!requestNames(sim).contains("OTYPE"));
        QVERIFY(!rig.link.BinarySerial);
        QVERIFY(rig.env.seam.infos.isEmpty());
    }

    // Two "IDN" go unanswered; the old module answers the second request of its own.
    void oldPressureModuleWithAuxiliary()
    {
        SimCalibrator sim;
        sim.setProtocol(SimCalibrator::Protocol::OldAscii);
        sim.setIdentity("QK4A-0012");
        qksim::SerialEndpoint pty(&sim);
        SimCalibrator auxSim;
        auxSim.setProtocol(SimCalibrator::Protocol::OldAscii);
        auxSim.setIdentity("3555B-07");
        qksim::SerialEndpoint auxPty(&auxSim);
        LinkRig rig;
        ConnectChoice choice = serialChoice(pty.portPath());
        choice.auxDevice = true;
        choice.auxPort = auxPty.portPath();
        const ConnectOutcome out = rig.connect(choice);
        QVERIFY(waitUntil([&] { return requestNames(sim).contains("ORAN"); }));
        QCOMPARE(requestNames(sim), (QStringList{"IDN", "IDN", "OTYPE", "OTYPE", "ORAN"}));
        QCOMPARE(requestNames(auxSim), QStringList{"OTYPE"});
        QCOMPARE(rig.device.ReplyDelay, 95);
        QVERIFY(out.identified);
        QCOMPARE(rig.link.ModelCode, QStringLiteral("QK3886"));
        QVERIFY(rig.link.OldProtocol);
        QCOMPARE(rig.aux.DeviceId, QStringLiteral("3555B-07"));
        QCOMPARE(out.statusText, QStringLiteral("设备：QK4A-0012;  压力设备：3555B-07"));
        QCOMPARE(out.navigationText, std::optional<QString>("编号:QK4A-0012\n3555B-07"));
        QCOMPARE(out.menu, ModelMenu::OldPressure);
        // The range answer sets how pressures are shown.
        QVERIFY(waitUntil([&] { return rig.link.PressureFormat == QLatin1String("0.00000"); }));
    }

    void binaryFamily()
    {
        BinaryInstrument instrument("486A2024001");
        BinaryDevice &sim = instrument.sim;
        qksim::SerialEndpoint &pty = instrument.pty;
        LinkRig rig;
        const ConnectOutcome out = rig.connect(serialChoice(pty.portPath()));
        QVERIFY(rig.link.BinarySerial);
        QVERIFY(out.identified);
        QCOMPARE(rig.link.DeviceId, QStringLiteral("486A2024001"));
        QCOMPARE(rig.link.ModelCode, QStringLiteral("486"));
        QCOMPARE(out.menu, ModelMenu::Binary);
        QCOMPARE(sim.received.size(), 1);
        QCOMPARE(sim.received.first().code, 39);
        // No text frame went out: no "IDN".
        QVERIFY(!pty.receivedBytes.contains('{'));
    }

    // A line that hands every byte of the instrument on alone, 5 to 50 ms after the one before
    // (a USB serial adapter at its latency timer): the identity of 14 characters (17 bytes, the
    // last arriving well after the connection's 300 ms) is waited for while its bytes keep
    // coming, and identified; over a pty, on the test clock.
    void binaryFamilyOnASlowLine_data()
    {
        QTest::addColumn<int>("byteMs");
        for (const int ms : {5, 10, 20, 25, 30, 40, 45, 50})
            QTest::addRow("a byte every %d ms", ms) << ms;
    }
    void binaryFamilyOnASlowLine()
    {
        QFETCH(int, byteMs);
        BinaryInstrument instrument("486A2024001234");
        instrument.sim.lineByteMs = byteMs;
        LinkRig rig;
        const ConnectOutcome out = rig.connect(serialChoice(instrument.pty.portPath()));
        QVERIFY(rig.link.BinarySerial);
        QVERIFY2(out.identified, qPrintable(QStringLiteral("%1 said").arg(rig.env.seam.infos.join(" | "))));
        QCOMPARE(rig.link.DeviceId, QStringLiteral("486A2024001234"));
        QCOMPARE(out.menu, ModelMenu::Binary);
        QVERIFY(rig.env.seam.infos.isEmpty());
    }

    // Another instrument on the next connection is identified by its own protocol.
    void binaryThenTextInstrument()
    {
        BinaryInstrument instrument("486A2024001");
        SimCalibrator textSim;
        textSim.setIdentity("419B2023007");
        qksim::SerialEndpoint textPty(&textSim);
        LinkRig rig;
        QVERIFY(rig.connect(serialChoice(instrument.pty.portPath())).identified);
        QVERIFY(rig.link.BinarySerial);
        const ConnectOutcome out = rig.connect(serialChoice(textPty.portPath()));
        QVERIFY(out.identified);
        QCOMPARE(out.statusText, QStringLiteral("设备：419B2023007"));
        QVERIFY(!rig.link.BinarySerial);
        QCOMPARE(requestNames(textSim).count("IDN"), 2);
    }

    // One link, one instrument after another on the same program run, an old pressure module
    // among them: each connection starts with no protocol assumed, so each instrument is
    // identified and then driven (a signal type, a reading) in its own protocol only.
    void eachInstrumentInItsOwnProtocol_data()
    {
        QTest::addColumn<QStringList>("sequence");
        QTest::newRow("old module, text, binary") << QStringList{"old", "text", "binary"};
        QTest::newRow("old module, binary") << QStringList{"old", "binary"};
        QTest::newRow("old module, text, old module") << QStringList{"old", "text", "old"};
    }
    void eachInstrumentInItsOwnProtocol()
    {
        QFETCH(QStringList, sequence);
        // Every instrument stays on its line to the end (made before the link, gone after it).
        struct LineInstrument {
            SimCalibrator sim;
            qksim::SerialEndpoint pty{&sim};
        };
        std::vector<std::unique_ptr<BinaryInstrument>> binaries;
        std::vector<std::unique_ptr<LineInstrument>> others;
        LinkRig rig;
        const auto drive = [&rig] {
            rig.link.ModuleNo = "1";
            rig.link.SignalCode = "4";
            rig.link.SetSignalType(0, QString(), 0);
            (void)rig.link.ReadMeasurement("0.000", "1");
        };
        for (const QString &kind : sequence) {
            const QByteArray where = kind.toLatin1();
            if (kind == QLatin1String("binary")) {
                binaries.push_back(std::make_unique<BinaryInstrument>("486A2024001"));
                BinaryInstrument *instrument = binaries.back().get();
                const ConnectOutcome out = rig.connect(serialChoice(instrument->pty.portPath()));
                QVERIFY2(out.identified, where.constData());
                QCOMPARE(out.menu, ModelMenu::Binary);
                QVERIFY(rig.link.BinarySerial && !rig.link.OldProtocol);
                drive();
                QList<int> codes;
                for (const BinaryDevice::Packet &p : std::as_const(instrument->sim.received))
                    codes << p.code;
                QCOMPARE(codes, (QList<int>{39, 1}));
                const QByteArray &bytes = instrument->pty.receivedBytes;
                QVERIFY2(!bytes.contains('{') && !bytes.contains("1:W:") && !bytes.contains("1:R:"),
                         bytes.toHex(' ').constData());
            } else {
                const bool old = kind == QLatin1String("old");
                others.push_back(std::make_unique<LineInstrument>());
                SimCalibrator *sim = &others.back()->sim;
                qksim::SerialEndpoint *pty = &others.back()->pty;
                if (old)
                    sim->setProtocol(SimCalibrator::Protocol::OldAscii);
                sim->setIdentity(old ? "QK4A-0012" : "419B2023007");
                const ConnectOutcome out = rig.connect(serialChoice(pty->portPath()));
                QVERIFY2(out.identified, where.constData());
                QCOMPARE(out.menu, old ? ModelMenu::OldPressure : ModelMenu::SingleText);
                QCOMPARE(rig.link.OldProtocol, old);
                QVERIFY(!rig.link.BinarySerial);
                QVERIFY(waitUntil([&] { return !old || requestNames(*sim).contains("ORAN"); }));
                const qsizetype identifiedAt = pty->receivedBytes.size();
                drive();
                const QByteArray after = pty->receivedBytes.mid(identifiedAt);
                if (old) {
                    QCOMPARE(requestNames(*sim), (QStringList{"IDN", "IDN", "OTYPE", "OTYPE", "ORAN", "WORK", "MRMDD"}));
                    QVERIFY2(!after.contains('{'), after.constData());
                } else {
                    const QStringList names = requestNames(*sim);
                    QCOMPARE(names.first(), QStringLiteral("IDN"));
                    QCOMPARE(names.count("IDN"), 2);
                    QVERIFY2(!names.contains("OTYPE") && names.contains("OS") && names.contains("ULM"),
                             qPrintable(names.join(' ')));
                    QVERIFY2(!pty->receivedBytes.contains("1:R:") && !pty->receivedBytes.contains("1:W:"),
                             pty->receivedBytes.constData());
                }
            }
        }
        QVERIFY(rig.env.seam.infos.isEmpty());
    }

    void twelveChannelOverHid()
    {
        LinkRig rig;
        FakeHidBackend backend;
        ChannelDevice sim(&backend, "/dev/hidraw7");
        fillChannels(sim);
        rig.device.setHidBackend(&backend);
        rig.device.startHidWatch();
        QVERIFY(rig.link.HidPresent && rig.link.IsMultiChannel);
        ConnectChoice choice;
        choice.transport = ConnectChoice::Transport::Hid;
        const ConnectOutcome out = rig.connect(choice);
        QVERIFY(out.identified);
        QCOMPARE(rig.link.DeviceId, QStringLiteral("QK096A2024001"));
        QCOMPARE(rig.link.ModelCode, QStringLiteral("096"));
        QCOMPARE(rig.link.Module(3).Kind, 32);
        QCOMPARE(out.menu, ModelMenu::MultiChannel);
        QCOMPARE(out.navigationText,
                 std::optional<QString>("编号:QK096A2024001\n01-ID,02-ID,03-ID,\n06-ID,\n09-ID,"));
        // Identity, channel list, channels 1..6 and 7..12.
        QCOMPARE(sim.records.size(), 4);
        QCOMPARE(sim.records.at(2).size(), 4);
        QCOMPARE(sim.records.at(3).size(), 1);
    }

    // A 12-channel model stays plugged in while the user links another calibrator over serial
    // or the network: the commands go to that one; choosing USB again takes the 12-channel.
    void twelveChannelPluggedInMeanwhile_data()
    {
        QTest::addColumn<bool>("network");
        QTest::newRow("serial") << false;
        QTest::newRow("network") << true;
    }
    void twelveChannelPluggedInMeanwhile()
    {
        QFETCH(bool, network);
        LinkRig rig;
        FakeHidBackend backend;
        ChannelDevice channels(&backend, "/dev/hidraw7");
        fillChannels(channels);
        rig.device.setHidBackend(&backend);
        rig.device.startHidWatch();
        QVERIFY(rig.link.IsMultiChannel);
        SimCalibrator sim;
        // The simulator answers through the endpoint made last.
        qksim::SerialEndpoint pty(&sim);
        std::unique_ptr<qksim::NetEndpoint> tcp;
        ConnectChoice choice = serialChoice(pty.portPath());
        if (network) {
            tcp = std::make_unique<qksim::NetEndpoint>(&sim);
            rig.device.setNetworkPort(tcp->port());
            choice.transport = ConnectChoice::Transport::Network;
            choice.address = "127.0.0.1";
        }
        const ConnectOutcome out = rig.connect(choice);
        QCOMPARE(out.statusText, QStringLiteral("设备：416A2024001"));
        QVERIFY(!rig.link.IsMultiChannel);
        QCOMPARE(out.menu, ModelMenu::SingleText);
        const qsizetype reports = channels.records.size();
        rig.link.ModuleNo = "1";
        rig.link.SignalCode = "4";
        QVERIFY(rig.link.SetOutputValue("4", "", ""));
        QVERIFY(waitUntil([&] { return !sim.received.isEmpty() && sim.received.last().name == QLatin1String("OS"); }));
        QCOMPARE(channels.records.size(), reports);

        ConnectChoice usb;
        usb.transport = ConnectChoice::Transport::Hid;
        QVERIFY(rig.connect(usb).identified);
        QVERIFY(rig.link.IsMultiChannel);
        QCOMPARE(rig.link.ModelCode, QStringLiteral("096"));
    }

    // After a serial link the user chooses the network: later commands go over the socket,
    // not over the serial port that is still open.
    void serialThenNetwork()
    {
        SimCalibrator serialSim;
        qksim::SerialEndpoint pty(&serialSim);
        SimCalibrator netSim;
        netSim.setIdentity("416N2024009");
        qksim::NetEndpoint tcp(&netSim);
        LinkRig rig;
        rig.device.setNetworkPort(tcp.port());
        QVERIFY(rig.connect(serialChoice(pty.portPath())).identified);
        ConnectChoice choice;
        choice.transport = ConnectChoice::Transport::Network;
        choice.address = "127.0.0.1";
        const ConnectOutcome out = rig.connect(choice);
        QCOMPARE(out.statusText, QStringLiteral("设备：416N2024009"));
        QVERIFY(rig.device.serialOpen());
        const qsizetype serialBefore = serialSim.received.size();
        const qsizetype netBefore = netSim.received.size();
        rig.link.ModuleNo = "1";
        rig.link.SignalCode = "4";
        QVERIFY(rig.link.SetOutputValue("4", "", ""));
        QVERIFY(waitUntil([&] { return netSim.received.size() > netBefore; }));
        QCOMPARE(netSim.received.last().name, QStringLiteral("OS"));
        qktest::wait(50);
        QCOMPARE(serialSim.received.size(), serialBefore);
    }

    void silentDeviceFails()
    {
        SimCalibrator sim;
        sim.silent = true;
        qksim::SerialEndpoint pty(&sim);
        LinkRig rig;
        const ConnectOutcome out = rig.connect(serialChoice(pty.portPath()));
        QVERIFY(!out.identified);
        QCOMPARE(out.statusText, QStringLiteral("设备：失败       "));
        QCOMPARE(out.navigationText, std::optional<QString>("联机：失败  "));
        QCOMPARE(rig.env.seam.infos, QStringList{"连机失败，请确认设备是否开机或通信线是否连接！"});
        QCOMPARE(rig.device.RetryCount, 0);
    }

    void portThatCannotOpen()
    {
        LinkRig rig;
        const QString port = rig.env.path("ttyQK9");
        QVERIFY(!OpenChosenTransport(rig.device, serialChoice(port)));
        QVERIFY(!rig.link.Connected);
        QVERIFY(!rig.device.serialOpen());
        QCOMPARE(rig.env.seam.infos, QStringList{"无法打开串口“" + port + "”：端口不存在"});
    }

    // A port another program holds (its lock) is named with the reason.
    void busyPortNamed()
    {
        SimCalibrator sim;
        qksim::PtyEndpoint pty(&sim); // a real port, which a real lock can hold
        LinkRig rig;
        QSerialPort holder(pty.portPath());
        QVERIFY(holder.open(QIODevice::ReadWrite));
        QVERIFY(!OpenChosenTransport(rig.device, serialChoice(pty.portPath())));
        QVERIFY(!rig.link.Connected);
        QCOMPARE(rig.env.seam.infos.size(), 1);
        QVERIFY(rig.env.seam.infos.first().startsWith("无法打开串口“" + pty.portPath() + "”："));
    }

    void badAddressRefused()
    {
        LinkRig rig;
        rig.link.DeviceId = "416A2024001";
        ConnectChoice choice;
        choice.transport = ConnectChoice::Transport::Network;
        choice.address = "192.168.1.300";
        QVERIFY(!PrepareConnection(rig.device, choice));
        QCOMPARE(rig.env.seam.infos.size(), 1);
        QVERIFY(rig.env.seam.infos.first().contains("192.168.1.300"));
        QCOMPARE(rig.link.DeviceId, QStringLiteral("416A2024001"));
        QVERIFY(!rig.device.networkActive());
    }
};

namespace {
// The main window on a started data module, its start run; the dialog is answered by the
// test's choice.
struct MainFixture {
    MainFixture()
    {
        qputenv("HOME", env.dir().toUtf8());
        ActionRegistry::instance().clear();
        ActionRegistry::instance().add("act_ec_szwd", [] {});
        ActionRegistry::instance().add("act_xt_jzrw", [] {});
        window = std::make_unique<Tfmmain>();
        window->ShowSplash = false;
        window->show();
        window->FormShow();
    }
    ~MainFixture()
    {
        window.reset();
        ActionRegistry::instance().clear();
        Tfmcon::RunModal = [](Tfmcon &) { return int(QDialog::Rejected); };
    }
    // The next dialog is answered: choose fills the controls, then "联机" is pressed.
    void answerDialog(const std::function<void(Tfmcon &)> &choose)
    {
        Tfmcon::RunModal = [this, choose](Tfmcon &dialog) {
            ++dialogs;
            choose(dialog);
            dialog.RzBitBtn1->click();
            return dialog.result();
        };
    }
    TestEnv env;
    std::unique_ptr<Tfmmain> window;
    int dialogs = 0;
};
} // namespace

class TestConnectAction : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        Tfmmain::LoginStep = [] { return true; };
        Tfmcon::RunModal = [](Tfmcon &) { return int(QDialog::Rejected); };
    }

    // The start timer offers the dialog; the network address reaches the calibrator.
    void startTimerConnectsOverNetwork()
    {
        SimCalibrator sim;
        qksim::NetEndpoint tcp(&sim);
        MainFixture f;
        f.window->Link()->setNetworkPort(tcp.port());
        f.answerDialog([](Tfmcon &d) {
            d.Rwifi->click();
            d.eip->setText("127.000.000.001");
        });
        QVERIFY(f.window->Timer1->isActive());
        QVERIFY(waitUntil([&] { return f.window->RzToolButton2->text() == QStringLiteral("设备：416A2024001"); }));
        QCOMPARE(f.dialogs, 1);
        QCOMPARE(tcp.acceptedCount(), 1);
        QCOMPARE(f.window->Link()->networkHost(), QStringLiteral("127.0.0.1"));
        QCOMPARE(dm->RzReg.ReadString("system", "eip"), QStringLiteral("127.000.000.001"));
        QVERIFY(fmdh->Label1->isVisibleTo(fmdh));
        QCOMPARE(fmdh->Label1->text(), QStringLiteral("编号:416A2024001\n"));
        QVERIFY(f.window->action("act_ec_szwd")->isEnabled());
        QVERIFY(f.window->action("act_xx_bsq")->isVisible());
        QVERIFY(f.env.seam.infos.isEmpty());

        // The calibrator goes away and comes back: the status follows the reconnection.
        f.window->Link()->setReconnectStepMs(100);
        QString statusWhenLost;
        connect(f.window->Link(), &DeviceLink::networkLost, this,
                [&] { statusWhenLost = f.window->RzToolButton2->text(); });
        tcp.dropConnection();
        QVERIFY(waitUntil([&] { return !statusWhenLost.isEmpty(); }));
        QCOMPARE(statusWhenLost, QStringLiteral("设备：失败       "));
        QVERIFY(waitUntil([&] { return f.window->RzToolButton2->text() == QStringLiteral("设备：416A2024001"); }));
        QCOMPARE(fmdh->Label1->text(), QStringLiteral("编号:416A2024001"));
        QCOMPARE(tcp.acceptedCount(), 2);
    }

    // An old pressure module from the status-bar button: its menu row applies, and only
    // to actions whose window exists.
    void statusButtonConnectsOldModule()
    {
        SimCalibrator sim;
        sim.setProtocol(SimCalibrator::Protocol::OldAscii);
        sim.setIdentity("QK4A-0012");
        qksim::SerialEndpoint pty(&sim);
        MainFixture f;
        f.window->Timer1->stop();
        f.answerDialog(chooseSerial(pty.portPath()));
        f.window->RzToolButton2->click();
        QVERIFY(waitUntil([&] { return f.window->RzToolButton2->text() == QStringLiteral("设备：QK4A-0012"); }));
        QCOMPARE(dm->RzReg.ReadString("system", "comsb"), pty.portPath());
        QVERIFY(!f.window->action("act_ec_szwd")->isEnabled());
        QVERIFY(!f.window->action("act_xt_jzrw")->isEnabled());
        QVERIFY(!f.window->action("act_xx_bsq")->isVisible());
        // Switched on by the model, but no window is built: still disabled.
        QVERIFY(!f.window->action("act_xx_jlb")->isEnabled());
        QVERIFY(f.window->action("act_xt_about")->isEnabled());
    }

    void navigationButtonConnectsBinaryFamily()
    {
        BinaryInstrument instrument("487C2024002");
        BinaryDevice &sim = instrument.sim;
        qksim::SerialEndpoint &pty = instrument.pty;
        MainFixture f;
        f.window->Timer1->stop();
        f.answerDialog(chooseSerial(pty.portPath()));
        auto *button = fmdh->findChild<QToolButton *>("act_xt_ldsb_band");
        QVERIFY(button && button->isEnabled());
        button->click();
        QVERIFY(waitUntil([&] { return f.window->RzToolButton2->text() == QStringLiteral("设备：487C2024002"); }));
        QVERIFY(dm->Link->BinarySerial);
        QVERIFY(f.window->action("act_ec_szwd")->isEnabled());
        QVERIFY(!f.window->action("act_xt_jzrw")->isEnabled());
    }

    void menuConnectsTwelveChannelModel()
    {
        MainFixture f;
        f.window->Timer1->stop();
        FakeHidBackend backend;
        ChannelDevice sim(&backend, "/dev/hidraw8");
        fillChannels(sim);
        f.window->Link()->setHidBackend(&backend);
        f.window->Link()->pollHidDevices();
        bool usbPreselected = false;
        f.answerDialog([&](Tfmcon &d) { usbPreselected = d.USB->isChecked(); });
        f.window->action("act_xt_ldsb")->trigger();
        QVERIFY(waitUntil([&] { return f.window->RzToolButton2->text() == QStringLiteral("设备：QK096A2024001"); }));
        QVERIFY(usbPreselected);
        QCOMPARE(fmdh->Label1->text(), QStringLiteral("编号:QK096A2024001\n01-ID,02-ID,03-ID,\n06-ID,\n09-ID,"));
        QVERIFY(!f.window->action("act_xx_bsq")->isVisible());
        QVERIFY(f.window->action("act_ec_szwd")->isEnabled());
        // Unplugging the calibrator shows the lost link.
        sim.unplug();
        f.window->Link()->pollHidDevices();
        QCOMPARE(f.window->RzToolButton2->text(), QStringLiteral("联机：失败  "));
        QCOMPARE(fmdh->Label1->text(), QStringLiteral("联机：失败  "));
    }

    void failedLinkShowsMessage()
    {
        SimCalibrator sim;
        sim.silent = true;
        qksim::SerialEndpoint pty(&sim);
        MainFixture f;
        f.window->Timer1->stop();
        f.answerDialog(chooseSerial(pty.portPath()));
        f.window->action("act_xt_ldsb")->trigger();
        QCOMPARE(f.window->RzToolButton2->text(), QStringLiteral("设备：失败       "));
        QCOMPARE(fmdh->Label1->text(), QStringLiteral("联机：失败  "));
        QCOMPARE(f.env.seam.infos, QStringList{"连机失败，请确认设备是否开机或通信线是否连接！"});
    }

    void closedDialogDoesNothing()
    {
        MainFixture f;
        f.window->Timer1->stop();
        const QString before = f.window->RzToolButton2->text();
        Tfmcon::RunModal = [](Tfmcon &d) {
            d.RzBitBtn2->click();
            return d.result();
        };
        f.window->action("act_xt_ldsb")->trigger();
        QCOMPARE(f.window->RzToolButton2->text(), before);
        QVERIFY(f.env.seam.infos.isEmpty());
    }
};

namespace {
// Late answers of a connection (the old module's range, the 026's module list) are in by then.
constexpr int kConnectionSettleMs = 1000;

// A calibrator waiting on its own line for as long as a test runs, by family: the modular 026
// (its module list after its identity) and 086 (its modules in its identity), a single-module
// text calibrator, an old pressure module, binary-family ones with and without the notebook,
// the 12-channel model over USB, and a line where nothing answers.
struct LineCalibrator {
    LineCalibrator(const QString &kind, FakeHidBackend &hid)
    {
        if (kind == QLatin1String("binary") || kind == QLatin1String("487")) {
            binary = std::make_unique<BinaryInstrument>(kind == QLatin1String("487") ? "487C2024002" : "486A2024001");
            choose = chooseSerial(binary->pty.portPath());
            return;
        }
        if (kind == QLatin1String("096")) {
            channels = std::make_unique<ChannelDevice>(&hid, "/dev/hidraw9");
            fillChannels(*channels);
            choose = [](Tfmcon &d) { d.USB->click(); };
            return;
        }
        text = std::make_unique<SimCalibrator>();
        if (kind == QLatin1String("026")) {
            text->setIdentity("026A2023001");
            text->modules = QStringList{"O1A", "I2B"};
        } else if (kind == QLatin1String("086")) {
            text->setIdentity("086A2023002");
            text->modules = QStringList{"M1B", "M2A"};
        } else if (kind == QLatin1String("old")) {
            text->setProtocol(SimCalibrator::Protocol::OldAscii);
            text->setIdentity("QK4A-0012");
        } else if (kind == QLatin1String("silent")) {
            text->silent = true;
        } else {
            QVERIFY2(kind == QLatin1String("416"), qPrintable(kind));
        }
        pty = std::make_unique<qksim::SerialEndpoint>(text.get());
        choose = chooseSerial(pty->portPath());
    }
    std::function<void(Tfmcon &)> choose;
    std::unique_ptr<BinaryInstrument> binary;
    std::unique_ptr<ChannelDevice> channels;
    std::unique_ptr<SimCalibrator> text;
    std::unique_ptr<qksim::SerialEndpoint> pty;
};

// What the user meets after a connection: the status bar, the navigation page's identity label,
// every action of the menu and every button of the navigation page (enabled, shown), and the
// choices a menu entry makes by the linked calibrator (which real-time window, the module picker,
// the flow totalizer's notice, the simulated transmitter's modules), with the link state they
// read.
QStringList whatTheUserMeets(const Tfmmain &window)
{
    QStringList out;
    out << QStringLiteral("status ") + window.LinkStatus();
    out << QStringLiteral("navigation label shown=%1 \"%2\"").arg(!fmdh->Label1->isHidden()).arg(fmdh->Label1->text());
    for (const ModuleAction &def : ModuleActions()) {
        const QString name = QString::fromLatin1(def.name);
        if (const QAction *act = window.action(name))
            out << QStringLiteral("menu %1 enabled=%2 shown=%3").arg(name).arg(act->isEnabled()).arg(act->isVisible());
        if (const QToolButton *button = fmdh->button(name))
            out << QStringLiteral("page %1 enabled=%2 shown=%3").arg(name).arg(button->isEnabled()).arg(!button->isHidden());
    }
    const TBjb &link = *dm->Link;
    out << QStringLiteral("real-time window %1").arg(int(ChooseRealtimeWindow(link)));
    out << QStringLiteral("module picker %1, flow notice %2").arg(IsMultiModuleModel(link.ModelCode)).arg(!IsModularModel(link.ModelCode));
    out << QStringLiteral("identity \"%1\" model \"%2\" old %3 binary %4 other type codes %5 channels %6")
               .arg(link.DeviceId, link.ModelCode)
               .arg(link.OldProtocol)
               .arg(link.BinarySerial)
               .arg(link.AltTypeCodes)
               .arg(link.IsMultiChannel);
    out << QStringLiteral("pressure scale %1 format \"%2\"").arg(link.PressureScale).arg(link.PressureFormat);
    const auto names = [](const SignalTypeList &list) {
        QStringList n;
        for (const tdw &t : list)
            n << t.Name;
        return n.join(QLatin1Char(','));
    };
    out << QStringLiteral("output types ") + names(*link.OutputTypes);
    out << QStringLiteral("measurement types ") + names(*link.MeasureTypes);
    for (int n = 1; n <= kModuleCount; ++n) {
        const Ttd &m = link.Module(n);
        out << QStringLiteral("module %1 \"%2\" kind %3 present %4 types %5").arg(n).arg(m.Id).arg(m.Kind).arg(m.Present).arg(names(m.SignalTypes));
    }
    return out;
}

// The program started with every module's opener registered, as it runs.
struct ProgramFixture : MainFixture {
    ProgramFixture()
    {
        window->Timer1->stop();
        RegisterModules();
        window->UpdateActionStates();
        window->Link()->setHidBackend(&hid);
    }
    // The connect action, from the dialog to the late answers.
    void link(LineCalibrator &calibrator)
    {
        window->Link()->pollHidDevices();
        answerDialog(calibrator.choose);
        window->action("act_xt_ldsb")->trigger();
        qktest::wait(kConnectionSettleMs);
    }
    FakeHidBackend hid;
};
} // namespace

// One program run, one link, calibrators of every family one after another: after each, what
// the user meets is what a fresh start linked to that calibrator meets. Nothing the calibrator
// before set (its protocol, model, modules, menu entries, navigation page) carries over, and a
// failed connection leaves the program as unlinked as a fresh start whose connection failed.
class TestLinkAfterLink : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        Tfmmain::LoginStep = [] { return true; };
        Tfmcon::RunModal = [](Tfmcon &) { return int(QDialog::Rejected); };
    }

    void sameAsFreshStart_data()
    {
        QTest::addColumn<QStringList>("sequence");
        QTest::newRow("026, 416, old module, binary, 026") << QStringList{"026", "416", "old", "binary", "026"};
        QTest::newRow("old module, 026") << QStringList{"old", "026"};
        QTest::newRow("026, binary, 416") << QStringList{"026", "binary", "416"};
        QTest::newRow("086, 487, 086") << QStringList{"086", "487", "086"};
        QTest::newRow("12-channel, 026, 12-channel") << QStringList{"096", "026", "096"};
        QTest::newRow("026, 086, 026") << QStringList{"026", "086", "026"};
        QTest::newRow("026, nothing answers, 416") << QStringList{"026", "silent", "416"};
        QTest::newRow("old module, nothing answers") << QStringList{"old", "silent"};
        QTest::newRow("binary, nothing answers") << QStringList{"binary", "silent"};
    }
    void sameAsFreshStart()
    {
        QFETCH(QStringList, sequence);
        for (const QString &kind : std::as_const(sequence))
            if (!fresh_.contains(kind)) {
                ProgramFixture f;
                LineCalibrator calibrator(kind, f.hid);
                f.link(calibrator);
                fresh_.insert(kind, whatTheUserMeets(*f.window));
            }
        // What the sequence is compared with: the 026 with its modules and the flow totalizer,
        // the old module with its row.
        if (sequence.contains("026")) {
            const QStringList &modular = fresh_["026"];
            QVERIFY(modular.contains("menu act_ec_lljs enabled=1 shown=1"));
            QVERIFY(modular.contains("module picker 1, flow notice 0"));
            QVERIFY(modular.join('\n').contains("module 2 \"I2B\" kind 2"));
        }
        if (sequence.contains("old"))
            QVERIFY(fresh_["old"].contains("menu act_ec_lljs enabled=0 shown=1"));

        ProgramFixture f;
        std::vector<std::unique_ptr<LineCalibrator>> calibrators;
        for (const QString &kind : std::as_const(sequence)) {
            calibrators.push_back(std::make_unique<LineCalibrator>(kind, f.hid));
            f.link(*calibrators.back());
            const QStringList met = whatTheUserMeets(*f.window);
            const QStringList &expected = fresh_.value(kind);
            for (qsizetype i = 0; i < std::max(met.size(), expected.size()); ++i)
                QVERIFY2(met.value(i) == expected.value(i),
                         qPrintable(QStringLiteral("after %1: \"%2\", on a fresh start \"%3\"")
                                        .arg(kind, met.value(i), expected.value(i))));
        }
    }

private:
    QHash<QString, QStringList> fresh_;
};

QK_TEST(TestIdentification)
QK_TEST(TestConnectAction)
QK_TEST(TestLinkAfterLink)

#include "test_link_connect.moc"
