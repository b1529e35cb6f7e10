// The device link against the calibrator simulator: bytes on the wire over a pty, TCP and
// the fake HID backend, the replies handed to the parser, the communication log, the
// refusal without a link, the network reconnection and hostile input.
#include "comm_log.h"
#include "dblink.h"
#include "device_clock.h"
#include "device_link.h"
#include "hid_backend.h"
#include "publicfun.h"
#include "recording_seam.h"
#include "sim_calibrator.h"
#include "sim_endpoints.h"
#include "calibrator_state.h"
#include "test_env.h"
#include "test_registry.h"
#include "test_time.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using qksim::SimCalibrator;

namespace {
const QString kRefused = QStringLiteral("标准表连接失败，无法发送指令！");

// Records what the link hands over, logs it like the parser, and takes the identity of an
// XIDN reply as the parser does.
class RecordingHandler : public ReplyHandler {
public:
    explicit RecordingHandler(TBjb *link, QStringList *log) : link_(link), log_(log) {}
    void ParseDeviceReply(const QByteArray &reply, int index) override
    {
        commlog::AppendReply(log_, reply);
        device << reply;
        indexes << index;
        const QList<QByteArray> f = reply.split(':');
        if (f.size() > 2 && f.at(1) == "XIDN")
            link_->DeviceId = QString::fromLatin1(f.at(2));
    }
    void ParseAuxReply(const QByteArray &reply, int index) override
    {
        aux << reply;
        auxIndexes << index;
    }
    void ParseChannelRecords() override { ++channelReports; }
    void ParseBinaryPacket() override { ++packets; }
    QList<QByteArray> device, aux;
    QList<int> indexes, auxIndexes;
    int channelReports = 0;
    int packets = 0;

private:
    TBjb *link_;
    QStringList *log_;
};

// One link with its own links, log and simulator.
struct Rig {
    RecordingSeam seam;
    TBjb link;
    TBjb aux;
    QStringList log;
    DeviceLink device{&link, &aux, &log};
    RecordingHandler handler{&link, &log};
    SimCalibrator sim;
    Rig() { device.setReplyHandler(&handler); }
};

bool waitFor(const std::function<bool()> &condition, int ms = 2000)
{
    return qktest::waitFor(condition, ms);
}
} // namespace

class TestDeviceLinkSerial : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void identityRequestOnTheWire()
    {
        Rig rig;
        qksim::SerialEndpoint pty(&rig.sim);
        QVERIFY(pty.isOpen());
        QVERIFY(rig.device.openSerial(pty.portPath()));
        QVERIFY(rig.link.SerialLink && rig.link.Connected);
        QVERIFY(rig.device.SendDeviceCommand("IDN"));
        QVERIFY(waitFor([&] { return !rig.handler.device.isEmpty(); }));
        QCOMPARE(pty.receivedBytes, QByteArray::fromHex("7B3A49444E3A0F3A7D"));
        QCOMPARE(rig.sim.badChecksums, 0);
        const QByteArray reply = SimCalibrator::textFrame("XIDN", {"416A2024001"});
        QCOMPARE(rig.handler.device, QList<QByteArray>{reply});
        QCOMPARE(rig.link.DeviceId, QStringLiteral("416A2024001"));
        QCOMPARE(rig.log, (QStringList{QStringLiteral("S: {:IDN:\x0f:}"), "   R: " + QString::fromLatin1(reply)}));
        QVERIFY(rig.seam.infos.isEmpty());
    }

    void commandsTheDeviceAccepts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QStringList>("seen"); // fields as the instrument reads them
        QTest::addColumn<int>("checksum");
        QTest::newRow("OS") << "OS" << "0" << "" << QStringList{"1", "5", "0"} << 0x1A;
        QTest::newRow("UCPC") << "UCPC" << "2:" << "1:" << QStringList{"2", "1"} << 0x16;
        QTest::newRow("OS value") << "OS" << "12.345" << "5:50:" << QStringList{"1", "5", "12.345", "5", "50"} << -1;
    }
    void commandsTheDeviceAccepts()
    {
        QFETCH(QString, name);
        QFETCH(QString, fields);
        QFETCH(QString, suffix);
        QFETCH(QStringList, seen);
        QFETCH(int, checksum);
        Rig rig;
        qksim::SerialEndpoint pty(&rig.sim);
        QVERIFY(rig.device.openSerial(pty.portPath()));
        rig.link.ModuleNo = "1";
        rig.link.SignalCode = "5";
        QVERIFY(rig.device.SendDeviceCommand(name, fields, suffix));
        QVERIFY(waitFor([&] { return !rig.sim.received.isEmpty(); }));
        const qksim::Request &r = rig.sim.received.first();
        QCOMPARE(r.name, name);
        QCOMPARE(r.fields, seen);
        QVERIFY(r.checksumOk);
        if (checksum >= 0)
            QCOMPARE(int(quint8(r.raw.at(r.raw.size() - 3))), checksum);
        QCOMPARE(rig.log.first(), "S: " + QString::fromLatin1(r.raw));
    }

    void oldProtocolLines()
    {
        Rig rig;
        qksim::SerialEndpoint mainPty(&rig.sim);
        SimCalibrator auxSim;
        auxSim.setProtocol(SimCalibrator::Protocol::OldAscii);
        qksim::SerialEndpoint auxPty(&auxSim);
        QVERIFY(rig.device.openSerial(mainPty.portPath()));
        QVERIFY(rig.device.openAuxSerial(auxPty.portPath()));
        QVERIFY(rig.aux.IsAuxiliary && rig.aux.OldProtocol);

        const QString oran = QStringLiteral("1:R:ORAN:0:0\n\r");
        QVERIFY(rig.device.SendDeviceCommand(oran, QString(), QString(), true));
        QVERIFY(waitFor([&] { return !auxSim.received.isEmpty(); }));
        QCOMPARE(auxPty.receivedBytes, QByteArray("1:R:ORAN:0:0\x0a\x0d"));
        QVERIFY(!auxPty.receivedBytes.contains("0:\n")); // no ":" before the line end
        QCOMPARE(auxSim.received.first().name, QStringLiteral("ORAN"));
        QCOMPARE(rig.log.last(), "S: " + oran);

        // Without the auxiliary flag the line goes to the main port.
        QVERIFY(rig.device.SendDeviceCommand(QStringLiteral("1:R:MRMD:0:\n\r")));
        QVERIFY(waitFor([&] { return mainPty.receivedBytes.endsWith("MRMD:0:\n\r"); }));
        QCOMPARE(auxSim.received.size(), 1);
    }

    void refusedWithoutLink_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("aux");
        QTest::newRow("text frame") << "IDN" << false;
        QTest::newRow("main line") << "1:R:OTYPE:0:\n\r" << false;
        QTest::newRow("auxiliary line") << "1:R:ORAN:0:0\n\r" << true;
    }
    void refusedWithoutLink()
    {
        QFETCH(QString, name);
        QFETCH(bool, aux);
        Rig rig;
        SimCalibrator auxSim;
        qksim::SerialEndpoint mainPty(&rig.sim);
        qksim::SerialEndpoint auxPty(&auxSim);
        QVERIFY(rig.device.openSerial(mainPty.portPath()));
        QVERIFY(rig.device.openAuxSerial(auxPty.portPath()));
        rig.link.Connected = false; // the main link is down; the auxiliary port is open
        QVERIFY(!rig.device.SendDeviceCommand(name, QString(), QString(), aux));
        qktest::wait(50);
        QCOMPARE(rig.seam.infos, QStringList{kRefused});
        QVERIFY(mainPty.receivedBytes.isEmpty());
        QVERIFY(auxPty.receivedBytes.isEmpty());
        QVERIFY(rig.log.isEmpty());
    }

    void oldModuleGetsNoTextFrames()
    {
        Rig rig;
        qksim::SerialEndpoint pty(&rig.sim);
        QVERIFY(rig.device.openSerial(pty.portPath()));
        rig.link.OldProtocol = true;
        QVERIFY(!rig.device.SendDeviceCommand("IDN"));
        qktest::wait(50);
        QVERIFY(pty.receivedBytes.isEmpty());
        QVERIFY(rig.log.isEmpty());
        QVERIFY(rig.seam.infos.isEmpty());
    }

    void twoFramesInOneChunk()
    {
        Rig rig;
        qksim::SerialEndpoint pty(&rig.sim);
        QVERIFY(rig.device.openSerial(pty.portPath()));
        rig.device.ReplyDelay = 60; // lets the whole chunk gather
        const QByteArray xos = SimCalibrator::textFrame("XOS", {"1", "20", "0", "25.0", "0", "1.203"});
        const QByteArray xms = SimCalibrator::textFrame("XMS", {"2", "20", "1.1", "25.0", "0", "30.5"});
        rig.sim.sendRaw(xos + xms);
        QVERIFY(waitFor([&] { return rig.handler.device.size() == 2; }));
        qktest::wait(100);
        QCOMPARE(rig.handler.device, (QList<QByteArray>{xos, xms}));
        for (const QByteArray &r : rig.handler.device)
            QVERIFY(r.endsWith(":}"));
        QCOMPARE(rig.log.size(), 2);
        QVERIFY(rig.log.at(1).startsWith("   R: {:XMS:"));
    }

    // A reply arriving in pieces is parsed once, whole, whether the reply delay gathered it
    // or the pieces came one by one.
    void replyDelayGathersSplitChunks_data()
    {
        QTest::addColumn<int>("replyDelay");
        QTest::newRow("gathered") << 250;
        QTest::newRow("no delay: pieces as they come") << 0;
    }
    void replyDelayGathersSplitChunks()
    {
        QFETCH(int, replyDelay);
        Rig rig;
        qksim::SerialEndpoint pty(&rig.sim);
        QVERIFY(rig.device.openSerial(pty.portPath()));
        rig.device.ReplyDelay = replyDelay;
        rig.sim.chunkSize = 6;
        rig.sim.chunkGapMs = 30;
        QVERIFY(rig.device.SendDeviceCommand("IDN"));
        const QByteArray reply = SimCalibrator::textFrame("XIDN", {"416A2024001"});
        QVERIFY(waitFor([&] { return !rig.handler.device.isEmpty(); }));
        qktest::wait(100);
        QCOMPARE(rig.handler.device, QList<QByteArray>{reply});
        QCOMPARE(rig.link.DeviceId, QStringLiteral("416A2024001"));
    }

    void lateAndMissingReplies()
    {
        Rig rig;
        qksim::SerialEndpoint pty(&rig.sim);
        QVERIFY(rig.device.openSerial(pty.portPath()));
        rig.sim.dropNextReplies = 1;
        QVERIFY(rig.device.SendDeviceCommand("IDN"));
        PumpDelay(kIdentifyWaitMs);
        QVERIFY(rig.link.DeviceId.isEmpty());
        rig.sim.replyDelayMs = 700; // answers after the caller stopped waiting
        QVERIFY(rig.device.SendDeviceCommand("IDN"));
        PumpDelay(kIdentifyWaitMs);
        QVERIFY(rig.link.DeviceId.isEmpty());
        QVERIFY(waitFor([&] { return !rig.link.DeviceId.isEmpty(); }));
        QCOMPARE(rig.sim.received.size(), 2);
    }

    void oldRepliesCutAtTheirPrefix()
    {
        Rig rig;
        qksim::SerialEndpoint pty(&rig.sim);
        QVERIFY(rig.device.openSerial(pty.portPath()));
        rig.link.OldProtocol = true;
        rig.link.AwaitFirstByte = false;
        rig.device.ReplyDelay = 60;
        rig.sim.sendRaw(SimCalibrator::oldReply("MRMD", {"101.25", "KPA"}) + SimCalibrator::oldReply("PW24V", {"1"}));
        QVERIFY(waitFor([&] { return rig.handler.device.size() == 2; }));
        QCOMPARE(rig.handler.device,
                 (QList<QByteArray>{"1:F:MRMD:101.25:KPA", "1:F:PW24V:1:"}));
        QCOMPARE(rig.handler.indexes, (QList<int>{0, 1}));
    }

    void auxiliaryRepliesAppliedOnce()
    {
        Rig rig;
        SimCalibrator auxSim;
        auxSim.setProtocol(SimCalibrator::Protocol::OldAscii);
        qksim::SerialEndpoint auxPty(&auxSim);
        QVERIFY(rig.device.openAuxSerial(auxPty.portPath()));
        auxSim.sendRaw(SimCalibrator::oldReply("MRMD", {"1.0", "KPA"}) + SimCalibrator::oldReply("MRMD", {"2.0", "KPA"}));
        QVERIFY(waitFor([&] { return rig.handler.aux.size() >= 2; }));
        qktest::wait(100);
        // The newer reading is the last one applied.
        QCOMPARE(rig.handler.aux, (QList<QByteArray>{"1:F:MRMD:1.0:KPA", "1:F:MRMD:2.0:KPA:"}));
        QCOMPARE(rig.handler.auxIndexes, (QList<int>{0, 1}));
    }

    // The auxiliary port's second pass hands a text frame over once it is whole, whatever
    // the read that cut it; the first pass takes each read as old-protocol replies.
    void auxiliaryFrameCutAcrossReads()
    {
        Rig rig;
        SimCalibrator auxSim;
        qksim::SerialEndpoint auxPty(&auxSim);
        QVERIFY(rig.device.openAuxSerial(auxPty.portPath()));
        const QByteArray frame = SimCalibrator::textFrame("XMS", {"2", "5", "12.345"});
        auxSim.sendRaw(frame.left(12));
        QVERIFY(waitFor([&] { return rig.handler.aux.size() == 1; }));
        auxSim.sendRaw(frame.mid(12));
        QVERIFY(waitFor([&] { return rig.handler.aux.size() == 3; }));
        qktest::wait(60);
        QCOMPARE(rig.handler.aux, (QList<QByteArray>{frame.left(12), frame.mid(12), frame}));
    }

    void binaryFamilyOnlyByFirstChunk_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<bool>("binary");
        QTest::newRow("F0 first") << QByteArray::fromHex("F0") << true;
        QTest::newRow("F0 with more") << QByteArray::fromHex("F00F") << false;
        QTest::newRow("text first") << SimCalibrator::textFrame("XIDN", {"416"}) << false;
    }
    void binaryFamilyOnlyByFirstChunk()
    {
        QFETCH(QByteArray, first);
        QFETCH(bool, binary);
        Rig rig;
        qksim::SerialEndpoint pty(&rig.sim);
        QVERIFY(rig.device.openSerial(pty.portPath()));
        rig.device.ReplyDelay = 40;
        rig.sim.sendRaw(first);
        QVERIFY(waitFor([&] { return !rig.link.AwaitFirstByte; }));
        QCOMPARE(rig.link.BinarySerial, binary);
        if (binary) {
            QVERIFY(rig.link.WakeAcked);
            QCOMPARE(rig.log, QStringList{"   R:F0"});
        }
        // A later F0 does not change the family.
        qktest::wait(80);
        rig.sim.sendRaw(QByteArray::fromHex("F0"));
        qktest::wait(150);
        QCOMPARE(rig.link.BinarySerial, binary);
    }

    void binaryControlBytesAndPackets()
    {
        Rig rig;
        qksim::SerialEndpoint pty(&rig.sim);
        QVERIFY(rig.device.openSerial(pty.portPath()));
        rig.link.AwaitFirstByte = false;
        rig.link.BinarySerial = true;
        rig.device.handleMainChunk(QByteArray::fromHex("55"));
        QVERIFY(waitFor([&] { return pty.receivedBytes == QByteArray::fromHex("F0"); }));
        // The pair acknowledges the command that waits for it, and nothing while none waits.
        rig.device.handleMainChunk(QByteArray::fromHex("A055"));
        QVERIFY(!rig.link.CommandAcked);
        rig.device.awaitAcknowledgement(true);
        rig.device.handleMainChunk(QByteArray::fromHex("A055"));
        QVERIFY(rig.link.CommandAcked);
        // A wake byte at the head of a read is a wake byte; what follows it starts a packet,
        // whose rest never comes.
        rig.device.handleMainChunk(QByteArray::fromHex("55AA"));
        qktest::wait(binproto::kPacketGapMs + 20);
        rig.device.handleMainChunk(QByteArray::fromHex("042701020331"));
        QCOMPARE(rig.device.PacketHead, quint8(0x04));
        QCOMPARE(int(rig.link.PacketBuf[kPacketInStart]), 0x27);
        QCOMPARE(int(rig.link.PacketBuf[kPacketInStart + 3]), 0x03);
        QCOMPARE(rig.handler.packets, 1);
        QCOMPARE(rig.log, (QStringList{"   R:55", "S:F0", "   R:A0", "   R:55", "S:F0", "   R:A0", "   R:55", "S:F0", "   R:55", "S:F0",
                                       "   R:04 27 01 02 03 31", "S:A0"}));
        // A read far longer than its count says is dropped, not acknowledged.
        rig.device.handleMainChunk(QByteArray(3000, '\x11'));
        QCOMPARE(rig.handler.packets, 1);
        QCOMPARE(rig.log.last(), QStringLiteral("S:A0"));
        QCOMPARE(rig.log.size(), 12);
    }

    void portGoneIsReported()
    {
        Rig rig;
        auto pty = std::make_unique<qksim::SerialEndpoint>(&rig.sim);
        QVERIFY(rig.device.openSerial(pty->portPath()));
        QSignalSpy failed(&rig.device, &DeviceLink::transportFailed);
        // The far end goes, as a pulled adapter.
        pty.reset();
        QVERIFY(waitFor([&] { return !failed.isEmpty(); }, 1500));
        QVERIFY(!rig.link.Connected);
        QVERIFY(!rig.device.SendDeviceCommand("IDN"));
        QCOMPARE(rig.seam.infos, QStringList{kRefused});
    }

    // The reply delay a serial receive waits is the setting "延时": with it, the wake answer
    // F0 and a byte 20 ms later are read as one chunk, which marks no binary family;
    // without it F0 comes alone and does.
    void delayComesFromTheSettings_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<bool>("binary");
        QTest::newRow("no delay") << 0 << true;
        QTest::newRow("80 ms") << 80 << false;
    }
    void delayComesFromTheSettings()
    {
        QFETCH(int, setting);
        QFETCH(bool, binary);
        TestEnv env;
        QVERIFY(dm->RzReg.WriteInteger("system", "延时", setting));
        DeviceLink device(dm->Link, dm->AuxLink, &dm->CommLog);
        device.LoadConfiguredDelay();
        qksim::SerialEndpoint *endpoint = nullptr;
        qksim::SerialEndpoint pty([&](const QByteArray &bytes) {
            if (!bytes.contains('\x55'))
                return;
            endpoint->write(QByteArray::fromHex("F0"));
            DeviceTimer::singleShot(20, endpoint, [&] { endpoint->write(QByteArray::fromHex("0F")); });
        });
        endpoint = &pty;
        QVERIFY(device.openSerial(pty.portPath()));
        dm->Link->AwaitFirstByte = true;
        // The identification takes the delay from the setting and wakes the instrument.
        dm->Link->IdentifyDevice(false);
        QCOMPARE(dm->Link->BinarySerial, binary);
    }
};

class TestDeviceLinkHid : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void takesCalibratorAndCutsLongFrames()
    {
        Rig rig;
        FakeHidBackend backend;
        backend.attach("/dev/hidraw0", "USB Keyboard");
        qksim::HidEndpoint hid(&rig.sim, &backend, "/dev/hidraw1", "QK416 Calibrator");
        rig.device.setHidBackend(&backend);
        QSignalSpy taken(&rig.device, &DeviceLink::hidDeviceTaken);
        rig.link.SerialLink = true;
        rig.device.startHidWatch();
        QCOMPARE(taken.size(), 1);
        QVERIFY(rig.link.HidPresent && rig.link.Connected && !rig.link.SerialLink && !rig.link.IsMultiChannel);
        QCOMPARE(rig.device.hidDevicePath(), QStringLiteral("/dev/hidraw1"));

        QVERIFY(rig.device.SendDeviceCommand("IDN"));
        QCOMPARE(hid.peer()->written.size(), 1);
        const QByteArray report = hid.peer()->written.first();
        QCOMPARE(report.size(), 65);
        QCOMPARE(report.left(10), QByteArray::fromHex("007B3A49444E3A0F3A7D"));
        QVERIFY(waitFor([&] { return !rig.handler.device.isEmpty(); }));
        // One report is one reply, trailing zeros included.
        const QByteArray reply = rig.handler.device.first();
        QCOMPARE(reply.size(), 64);
        QVERIFY(reply.startsWith(SimCalibrator::textFrame("XIDN", {"416A2024001"})));
        QCOMPARE(rig.link.HidInByte(1), quint8('{'));
        QCOMPARE(rig.link.DeviceId, QStringLiteral("416A2024001"));

        // A frame of more than 45 bytes loses its tail.
        rig.link.ModuleNo = "1";
        rig.link.SignalCode = "20";
        const QString value = QString(40, '1');
        QVERIFY(rig.device.SendDeviceCommand("OS", value));
        const QByteArray longReport = hid.peer()->written.last();
        const QByteArray frame = "{:OS:1:20:" + value.toLatin1() + ":";
        QCOMPARE(longReport.mid(1, 45), frame.left(45));
        QCOMPARE(rig.log.last().size(), 3 + frame.size() + 3); // the log keeps the whole frame
    }

    void shortReportsAreStoredNotParsed()
    {
        Rig rig;
        rig.device.handleHidReport(QByteArray("A5\x01", 3));
        QVERIFY(rig.handler.device.isEmpty());
        QCOMPARE(rig.link.HidInByte(1), quint8('A'));
        QCOMPARE(rig.link.HidInByte(4), quint8(0)); // past the end reads nothing
        const QByteArray same = SimCalibrator::textFrame("XMS", {"2", "1", "1.5"});
        rig.device.handleHidReport(same);
        rig.device.handleHidReport(same);
        QCOMPARE(rig.handler.device.size(), 2); // no duplicate suppression
    }

    void multiChannelReports()
    {
        Rig rig;
        FakeHidBackend backend;
        SimCalibrator sim;
        qksim::HidEndpoint hid(&sim, &backend, "/dev/hidraw3", "QK096 12CH");
        rig.device.setHidBackend(&backend);
        rig.device.startHidWatch();
        QVERIFY(rig.link.IsMultiChannel);
        QByteArray records(64, '\x01');
        records[20] = 0;
        records[21] = 0;
        hid.peer()->pushInput(records);
        QVERIFY(waitFor([&] { return rig.handler.channelReports == 1; }));
        QCOMPARE(rig.link.ChannelInLen, 20);
        QCOMPARE(int(rig.link.ChannelInBuf[63]), 1);
        QVERIFY(rig.handler.device.isEmpty());
    }

    void unplugEndsTheLink()
    {
        Rig rig;
        FakeHidBackend backend;
        auto hid = std::make_unique<qksim::HidEndpoint>(&rig.sim, &backend, "/dev/hidraw1", "QK416");
        rig.device.setHidBackend(&backend);
        rig.device.startHidWatch();
        QSignalSpy removed(&rig.device, &DeviceLink::hidDeviceRemoved);
        rig.link.DeviceId = "416A";
        hid->unplug();
        QVERIFY(waitFor([&] { return removed.size() == 1; }, 3000));
        QVERIFY(!rig.link.Connected && !rig.link.HidPresent);
        QCOMPARE(rig.link.DeviceId, QStringLiteral("416A")); // the identity is kept
        QVERIFY(!rig.device.SendDeviceCommand("IDN"));
        QCOMPARE(rig.seam.infos, QStringList{kRefused});

        // A device of another family leaves the link alone when it goes.
        rig.link.Connected = true;
        qksim::HidEndpoint other(&rig.sim, &backend, "/dev/hidraw5", "QK3886");
        rig.device.pollHidDevices();
        other.unplug();
        rig.device.pollHidDevices();
        QCOMPARE(removed.size(), 1);
        QVERIFY(rig.link.Connected);
    }
};

class TestDeviceLinkNetwork : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void framesOverTcp()
    {
        Rig rig;
        qksim::NetEndpoint server(&rig.sim);
        rig.device.connectNetwork("127.0.0.1", server.port());
        QVERIFY(rig.link.NetLink && rig.link.Connected);
        QVERIFY(rig.device.SendDeviceCommand("IDN")); // written while connecting
        QVERIFY(waitFor([&] { return !rig.link.DeviceId.isEmpty(); }));
        QCOMPARE(server.receivedBytes, QByteArray::fromHex("7B3A49444E3A0F3A7D"));

        const QByteArray a = SimCalibrator::textFrame("XOS", {"1", "5"});
        const QByteArray b = SimCalibrator::textFrame("XMS", {"2", "5", "99.5"});
        rig.handler.device.clear();
        rig.sim.sendRaw(a + b);
        QVERIFY(waitFor([&] { return rig.handler.device.size() == 2; }));
        QCOMPARE(rig.handler.device, (QList<QByteArray>{a, b}));
    }

    // The peer closes: the link is lost at once (not connected, its loss reported once) and
    // reconnects; meanwhile a command is refused with the message instead of going into the
    // dead connection, and only the reconnection's identity request goes out. Identified
    // again, the link is connected.
    void droppedConnectionIsRetried()
    {
        Rig rig;
        qksim::NetEndpoint server(&rig.sim);
        rig.device.connectNetwork("127.0.0.1", server.port());
        QVERIFY(waitFor([&] { return server.hasClient(); }));
        rig.link.DeviceId = "416A2024001";
        rig.link.ModuleNo = "1";
        rig.link.SignalCode = "4";
        QSignalSpy lost(&rig.device, &DeviceLink::networkLost);
        QSignalSpy failed(&rig.device, &DeviceLink::transportFailed);
        QString identityWhenLost = "unset";
        bool connectedWhenLost = true;
        bool refusedWhileReconnecting = false;
        connect(&rig.device, &DeviceLink::networkLost, this, [&] {
            identityWhenLost = rig.link.DeviceId;
            connectedWhenLost = rig.link.Connected;
            server.receivedBytes.clear();
            // A window's timer that fires while the link reconnects.
            DeviceTimer::singleShot(700, this, [&] { refusedWhileReconnecting = !rig.device.SendDeviceCommand("OS", "5:"); });
        });
        QSignalSpy identified(&rig.device, &DeviceLink::networkIdentified);
        qktest::DeviceStopwatch clock;
        clock.start();
        server.dropConnection();
        QVERIFY(waitFor([&] { return lost.size() == 1; }));
        QVERIFY(identityWhenLost.isEmpty());
        QVERIFY(!connectedWhenLost);
        QVERIFY(waitFor([&] { return identified.size() == 1; }, 5000));
        QVERIFY(rig.link.Connected);
        QCOMPARE(failed.size(), 1);
        QVERIFY(refusedWhileReconnecting);
        QCOMPARE(rig.seam.infos, QStringList{kRefused});
        rig.seam.infos.clear();
        QCOMPARE(server.receivedBytes, QByteArray::fromHex("7B3A49444E3A0F3A7D")); // "IDN" alone
        // The first retry waits 1.5 s before it connects and asks for the identity again.
        QVERIFY(clock.elapsed() >= kReconnectStepMs);
        QCOMPARE(server.acceptedCount(), 2);
        QCOMPARE(identified.first().first().toString(), QStringLiteral("416A2024001"));
        QCOMPARE(rig.device.RetryCount, 0);
        QCOMPARE(rig.device.Memo2.size(), 1);
        QVERIFY(rig.device.Memo2.first().startsWith("1. "));
        QVERIFY(rig.seam.infos.isEmpty());
    }

    void unansweredReconnectionsEndInAMessage()
    {
        Rig rig;
        qksim::NetEndpoint server(&rig.sim);
        rig.sim.silent = true;
        rig.device.setReconnectStepMs(10);
        rig.device.identify = [&] {
            ++rig.device.RetryCount;
            rig.device.SendDeviceCommand("IDN");
            PumpDelay(20);
        };
        rig.device.connectNetwork("127.0.0.1", server.port());
        QVERIFY(waitFor([&] { return server.hasClient(); }));
        QSignalSpy failed(&rig.device, &DeviceLink::transportFailed);
        server.stopListening();
        server.dropConnection();
        QVERIFY(waitFor([&] { return !rig.seam.infos.isEmpty(); }, 10000));
        QCOMPARE(rig.seam.infos, QStringList{QStringLiteral("连接失败！")});
        QCOMPARE(rig.device.RetryCount, kMaxIdentifications);
        QCOMPARE(rig.device.Memo2.size(), kMaxIdentifications);
        QVERIFY(rig.link.DeviceId.isEmpty());
        // Given up: the link is not connected, the status bar says so, and a later command
        // is refused with the message instead of vanishing.
        QVERIFY(!rig.link.Connected);
        QCOMPARE(failed.size(), 1);
        qktest::wait(100);
        QCOMPARE(rig.seam.infos.size(), 1);
        server.listenAgain();
        const QByteArray before = server.receivedBytes;
        rig.link.ModuleNo = "1";
        rig.link.SignalCode = "4";
        QVERIFY(!rig.device.SendDeviceCommand("OS", "5"));
        QCOMPARE(rig.seam.infos.last(), kRefused);
        qktest::wait(50);
        QCOMPARE(server.receivedBytes, before);
        QCOMPARE(server.acceptedCount(), 1);
    }
};

// Random bytes of any length through every receive path in every protocol state.
class TestDeviceLinkFuzz : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void randomChunksNeverCrash()
    {
        Rig rig;
        rig.link.Connected = true;
        QRandomGenerator rng(7);
        const QStringList models{"416", "QK3886", "QK3866", "096", "486"};
        for (int round = 0; round < 4000; ++round) {
            const int length = int(rng.bounded(0, round % 50 == 0 ? 5000 : 200));
            QByteArray bytes(length, '\0');
            for (char &c : bytes)
                c = char(rng.bounded(256));
            if (length > 4 && round % 4 == 0)
                bytes.replace(int(rng.bounded(length - 4)), 4, round % 8 ? ":1:F" : ":}{:");
            rig.link.ModelCode = models.at(round % models.size());
            rig.link.OldProtocol = round % 3 == 0;
            rig.link.BinarySerial = round % 5 == 0;
            rig.link.IsMultiChannel = round % 7 == 0;
            rig.link.AwaitFirstByte = round % 11 == 0;
            rig.device.handleMainChunk(bytes);
            rig.device.handleAuxChunk(bytes);
            rig.device.handleNetworkText(bytes);
            rig.device.handleHidReport(bytes);
            QVERIFY(rig.link.ChannelInLen <= 60);
        }
        QVERIFY(!rig.handler.device.isEmpty());
    }
};

// The one path over real lines, in real time: every other device test runs on in-memory lines in
// virtual time, which stand in for these. A real pseudo-terminal and a real loopback socket
// carry a request and its reply, the reply written a byte at a time. The waits are sized for a
// machine whose every core is busy.
class TestRealLines : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pseudoTerminalAndSocket_data()
    {
        QTest::addColumn<bool>("socket");
        QTest::newRow("pseudo-terminal") << false;
        QTest::newRow("loopback socket") << true;
    }
    void pseudoTerminalAndSocket()
    {
        QFETCH(bool, socket);
        constexpr int kLoadedMachineMs = 20000;
        RealTimeScope realTime;
        Rig rig;
        rig.sim.setIdentity("416A2024001");
        rig.sim.chunkSize = 1;
        rig.sim.chunkGapMs = 2;
        std::unique_ptr<qksim::PtyEndpoint> pty;
        std::unique_ptr<qksim::TcpEndpoint> tcp;
        if (socket) {
            tcp = std::make_unique<qksim::TcpEndpoint>(&rig.sim);
            rig.device.connectNetwork("127.0.0.1", tcp->port());
            QVERIFY(QTest::qWaitFor([&] { return tcp->hasClient(); }, kLoadedMachineMs));
        } else {
            pty = std::make_unique<qksim::PtyEndpoint>(&rig.sim);
            QVERIFY(pty->isOpen());
            QVERIFY(rig.device.openSerial(pty->portPath()));
            rig.link.SerialLink = true;
        }
        QVERIFY(rig.device.SendDeviceCommand("IDN"));
        QVERIFY(QTest::qWaitFor([&] { return rig.link.DeviceId == QLatin1String("416A2024001"); }, kLoadedMachineMs));
        QCOMPARE(rig.handler.device.size(), 1);
        QCOMPARE(rig.handler.device.first(), SimCalibrator::textFrame("XIDN", {"416A2024001"}));
        QCOMPARE((socket ? tcp->receivedBytes : pty->receivedBytes), SimCalibrator::textFrame("IDN", {}));
    }
};

// The network link over a real loopback socket whose peer closes the connection and, after a
// refused attempt, listens again: the link reconnects on a socket of its own and the first
// command afterwards is written and answered. In real time; every wait ends on what it waits
// for and is sized for a machine whose every core is busy.
class TestRealReconnection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commandAfterReconnection()
    {
        constexpr int kLoadedMachineMs = 20000;
        RealTimeScope realTime;
        Rig rig;
        rig.sim.setIdentity("416A2024001");
        rig.sim.answerOutputs = true;
        rig.link.ModuleNo = "1";
        rig.link.SignalCode = "4";
        qksim::TcpEndpoint server(&rig.sim);
        rig.device.setReconnectStepMs(20);
        // The identification waits for its answer, or for the refusal of the connection.
        rig.device.identify = [&] {
            ++rig.device.RetryCount;
            rig.device.SendDeviceCommand("IDN");
            (void)QTest::qWaitFor([&] { return !rig.link.DeviceId.isEmpty() || !rig.device.networkActive(); },
                            kLoadedMachineMs);
            // The first reconnection was refused: the instrument is back.
            if (rig.link.DeviceId.isEmpty() && rig.device.Memo2.size() == 1)
                QVERIFY(server.listenAgain());
        };
        rig.device.connectNetwork("127.0.0.1", server.port());
        QVERIFY(QTest::qWaitFor([&] { return server.hasClient(); }, kLoadedMachineMs));
        rig.device.identify();
        QCOMPARE(rig.link.DeviceId, QStringLiteral("416A2024001"));
        rig.device.RetryCount = 0;

        QSignalSpy identified(&rig.device, &DeviceLink::networkIdentified);
        QSignalSpy failed(&rig.device, &DeviceLink::transportFailed);
        server.stopListening();
        server.dropConnection();
        QVERIFY(QTest::qWaitFor([&] { return identified.size() == 1; }, 3 * kLoadedMachineMs));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(rig.device.Memo2.size(), 2); // refused once, then taken
        QCOMPARE(server.acceptedCount(), 2);
        QVERIFY(rig.link.Connected);

        rig.handler.device.clear();
        server.receivedBytes.clear();
        QVERIFY(rig.device.SendDeviceCommand("OS", "5:"));
        QVERIFY(QTest::qWaitFor([&] { return !rig.handler.device.isEmpty(); }, kLoadedMachineMs));
        QCOMPARE(server.receivedBytes, SimCalibrator::textFrame("OS", {"1", "4", "5"}));
        QVERIFY(rig.handler.device.first().startsWith("{:XOS:1:4:"));
    }
};

QK_TEST(TestDeviceLinkSerial)
QK_TEST(TestRealLines)
QK_TEST(TestDeviceLinkHid)
QK_TEST(TestDeviceLinkNetwork)
QK_TEST(TestDeviceLinkFuzz)
QK_TEST(TestRealReconnection)
#include "test_device_link.moc"
