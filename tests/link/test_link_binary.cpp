// The binary serial family and the 12-channel records: the value and name encodings, the
// packets on the wire against the simulated instrument (wake-up, acknowledgement, silent and
// late instruments), the packets it sends (identity, readings, the notebook download into
// jlb/jlbsub), the channel records out and in over the fake HID backend, and hostile input.
#include "binary_device.h"
#include "binary_family.h"
#include "channel_device.h"
#include "channel_records.h"
#include "comm_log.h"
#include "device_clock.h"
#include "reply_parser.h"
#include "dblink.h"
#include "device_link.h"
#include "hid_backend.h"
#include "numtext.h"
#include "publicfun.h"
#include "reading_log.h"
#include "recording_seam.h"
#include "sim_endpoints.h"
#include "calibrator_state.h"
#include "test_env.h"
#include "test_registry.h"
#include "test_time.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTest>

#include <cmath>
#include <iterator>
#include <memory>

using qksim::BinaryDevice;
using qksim::ChannelDevice;

namespace {
class RecordingBinaryView : public BinaryRealtimeView {
public:
    void ShowMeasurement(const QString &value, const QString &unit) override { shown << value + "|" + unit; }
    void ShowReference(const QString &caption) override { reference = caption; }
    void ShowSecondReference(const QString &caption) override { second = caption; }
    QStringList shown;
    QString reference, second;
};

class RecordingNotebookView : public NotebookView {
public:
    void LoadNotebookTree() override { ++reloads; }
    int reloads = 0;
};

class RecordingChannelView : public ChannelRealtimeView {
public:
    void ShowChannelReading(int channel, const QString &text) override { readings[channel] = text; }
    QString ChannelUnit(int channel) const override { return QStringLiteral("U%1").arg(channel); }
    void ShowLogCount(int channel, int rows) override { counts[channel] = rows; }
    void ShowSwitches(int channel, const std::array<std::uint8_t, 16> &s) override { switches[channel] = s; }
    QHash<int, QString> readings;
    QHash<int, int> counts;
    QHash<int, std::array<std::uint8_t, 16>> switches;
};

// A link of its own, or the data module's when a database is needed.
struct Links {
    // The database comes first, so the seam below is the one that records.
    explicit Links(bool withDatabase) : env(withDatabase ? std::make_unique<TestEnv>() : nullptr)
    {
        if (env) {
            link = env->data()->Link;
            aux = env->data()->AuxLink;
            log = &env->data()->CommLog;
        }
    }
    std::unique_ptr<TestEnv> env;
    TBjb ownLink, ownAux;
    QStringList ownLog;
    TBjb *link = &ownLink;
    TBjb *aux = &ownAux;
    QStringList *log = &ownLog;
    RecordingSeam seam;
};

// A binary-family instrument on a pty, the link on the other side.
struct BinaryRig : Links {
    explicit BinaryRig(bool withDatabase = false) : Links(withDatabase)
    {
        sim.output = [this](const QByteArray &bytes) { pty.write(bytes); };
        device.setReplyHandler(&handler);
        ok = pty.isOpen() && device.openSerial(pty.portPath());
        link->AwaitFirstByte = false;
        link->BinarySerial = true;
    }
    BinaryDevice sim;
    qksim::SerialEndpoint pty{[this](const QByteArray &bytes) { sim.feed(bytes); }};
    DeviceLink device{link, aux, log};
    ReplyParser handler{&device}; // the program's own parser hands packets and reports on
    bool ok = false;
};

// The 12-channel instrument behind the fake HID backend.
struct ChannelRig : Links {
    explicit ChannelRig(bool withDatabase = false) : Links(withDatabase)
    {
        device.setReplyHandler(&handler);
        device.setHidBackend(&backend);
        device.startHidWatch();
    }
    FakeHidBackend backend;
    ChannelDevice sim{&backend, QStringLiteral("/dev/hidraw3")};
    DeviceLink device{link, aux, log};
    ReplyParser handler{&device}; // the program's own parser hands packets and reports on
};

bool waitFor(const std::function<bool()> &condition, int ms = 2000)
{
    return qktest::waitFor(condition, ms);
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

QByteArray packetOf(int code, const QString &module, const QString &signal, const QString &value,
                    const QString &a, const QString &b)
{
    return binproto::WithChecksum(
        binproto::PacketFromText(binproto::CommandPacketText(code, module, signal, value, a, b)));
}

// Every channel present: outputs, two inputs, a switch output and a switch input.
void fillChannels(ChannelDevice &sim)
{
    const int kinds[12] = {16, 16, 32, 16, 48, 16, 64, 32, 16, 16, 16, 16};
    for (int n = 1; n <= 12; ++n) {
        sim.channels[size_t(n - 1)].kind = kinds[n - 1];
        sim.channels[size_t(n - 1)].id = QStringLiteral("CH%1-ID").arg(n, 2, 10, QLatin1Char('0'));
    }
}

QByteArray recordOf(const TBjb &link, int index)
{
    return QByteArray(reinterpret_cast<const char *>(link.ChannelBuf.data()) + index * 10, 10);
}
} // namespace

class TestBinaryCodec : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void encodesValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("12.5") << "12.5" << hex("0200007D");
        QTest::newRow("-999") << "-999" << hex("200003E7");
        QTest::newRow("0.05") << "0.05" << hex("03000005");
        QTest::newRow("zero") << "0" << hex("00000000");
        QTest::newRow("negative zero") << "-0.000" << hex("00000000");
        QTest::newRow("trailing zeros keep decimals") << "12.50" << hex("030004E2");
        QTest::newRow("small") << "0.00005" << hex("06000005");
        QTest::newRow("exponent text") << "5E-05" << hex("06000005");
        QTest::newRow("largest") << "16777215" << hex("00FFFFFF");
        QTest::newRow("decimals rounded to fit") << "12.3456789" << hex("07BC614F"); // 12.345679
        QTest::newRow("integer too large") << "16777216" << QByteArray();
        QTest::newRow("not a number") << "12,5" << QByteArray();
        QTest::newRow("empty") << "" << QByteArray();
    }
    void encodesValues()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        const std::optional<binproto::ValueBytes> v = binproto::EncodeValue(text);
        QCOMPARE(v.has_value(), !bytes.isEmpty());
        if (v)
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(v->data()), 4), bytes);
    }

    void computedValuesNeverUseExponents()
    {
        const std::optional<binproto::ValueBytes> v = binproto::EncodeValue(0.00005);
        QVERIFY(v);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(v->data()), 4), hex("06000005"));
        QVERIFY(binproto::EncodeValue(1.1 * 3)); // 3.3000000000000003 goes out as 3.3
        QCOMPARE(int((*binproto::EncodeValue(1.1 * 3))[3]), 33);
    }

    void entriesAsTheLinkKeepsThem()
    {
        TBjb link;
        QVERIFY(EncodeBinaryValue(link, "12.5"));
        QCOMPARE(link.EncodedValue, (std::array<QString, 4>{"2", "$00", "$00", "$7D"}));
        QVERIFY(EncodeBinaryValue(link, "0"));
        QCOMPARE(link.EncodedValue, (std::array<QString, 4>{"$0", "$0", "$0", "$0"}));
        QVERIFY(!EncodeBinaryValue(link, "abc"));
        QCOMPARE(link.EncodedValue[0], QStringLiteral("$0"));
    }

    void decodesValues_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("negative") << hex("230004D2") << "-12.34";
        QTest::newRow("two decimals") << hex("030004D2") << "12.34";
        QTest::newRow("leading zeros") << hex("04000005") << "0.005";
        QTest::newRow("as many digits as decimals") << hex("0300000C") << "0.12";
        QTest::newRow("integer") << hex("010004D2") << "1234";
        QTest::newRow("no point") << hex("000004D2") << "1234";
        QTest::newRow("zero") << hex("00000000") << "0";
        QTest::newRow("four digit bytes") << hex("0100BC614E") << "12345678";
    }
    void decodesValues()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(binproto::DecodeValue(reinterpret_cast<const std::uint8_t *>(bytes.constData()), int(bytes.size())),
                 text);
    }

    void valuesRoundTrip()
    {
        for (const char *t : {"12.5", "-999", "0.05", "-0.005", "1234.5678", "-16777.215", "100"}) {
            const binproto::ValueBytes v = *binproto::EncodeValue(QString::fromLatin1(t));
            QCOMPARE(binproto::DecodeValue(v.data(), 4), QString::fromLatin1(t));
        }
    }

    void nameCodes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("codes");
        QTest::newRow("12AB") << "12AB" << "10,10,10,10,10,10,1,2,17,18";
        QTest::newRow("ten characters") << "0123456789" << "0,1,2,3,4,5,6,7,8,9";
        QTest::newRow("empty") << "" << "10,10,10,10,10,10,10,10,10,10";
        QTest::newRow("too long") << "01234567890" << "";
        QTest::newRow("below zero") << "12-4" << "";
        QTest::newRow("padding character") << "1:2" << "";
        QTest::newRow("not one byte") << "12号" << "";
    }
    void nameCodes()
    {
        QFETCH(QString, name);
        QFETCH(QString, codes);
        QCOMPARE(EncodeNameCodes(name), codes);
        if (codes.isEmpty())
            return;
        const QByteArray bytes = binproto::PacketFromText(codes);
        QCOMPARE(binproto::DecodeNameCodes(reinterpret_cast<const std::uint8_t *>(bytes.constData())), name);
    }

    void commandPackets_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QByteArray>("packet");
        QTest::newRow("39 identity") << 39 << "1" << "4" << "" << "" << "" << hex("012728");
        QTest::newRow("14 remote on") << 14 << "" << "" << "" << "" << "" << hex("010E0F");
        QTest::newRow("25 remote off") << 25 << "" << "" << "" << "" << "" << hex("01191A");
        QTest::newRow("5 device numbers") << 5 << "" << "" << "" << "" << "" << hex("010506");
        QTest::newRow("1 with B = 1") << 1 << "1" << "4" << "0" << "0" << "1" << hex("08010104000000000" "10F");
        QTest::newRow("1 current loop supply") << 1 << "4" << "4" << "0" << "2" << "0" << hex("04010404020F");
        QTest::newRow("1 current other") << 1 << "4" << "4" << "12.5" << "24" << "0"
                                         << hex("0801040402" "00007D" "00" "90");
        QTest::newRow("1 value and A") << 1 << "1" << "1" << "-5.5" << "3" << "0" << hex("0801010122000037" "03" "67");
        QTest::newRow("26 frequency") << 26 << "1" << "7" << "1000" << "7" << "0" << hex("071A07000003E8" "01" "14");
        QTest::newRow("26 cold junction") << 26 << "2" << "14" << "25" << "2" << "0"
                                          << hex("081A0E00000019" "02" "02" "4D");
        QTest::newRow("8 notebook") << 8 << "" << "" << "12AB" << "" << "" << hex("0B080A0A0A0A0A0A01021112" "75");
        QTest::newRow("37 zero") << 37 << "" << "" << "" << "0" << "" << hex("01252" "6");
        QTest::newRow("unknown code") << 99 << "" << "" << "" << "" << "" << QByteArray();
        QTest::newRow("value that does not encode") << 1 << "1" << "1" << "abc" << "0" << "0" << QByteArray();
    }
    void commandPackets()
    {
        QFETCH(int, code);
        QFETCH(QString, module);
        QFETCH(QString, signal);
        QFETCH(QString, value);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QByteArray, packet);
        const QString text = binproto::CommandPacketText(code, module, signal, value, a, b);
        QCOMPARE(text.isEmpty(), packet.isEmpty());
        if (!packet.isEmpty())
            QCOMPARE(packetOf(code, module, signal, value, a, b).toHex(' '), packet.toHex(' '));
    }

    void packetTextIntoTheBuffer()
    {
        TBjb link;
        QVERIFY(ParsePacketText(link, "8,1,1,4,$0,$0,$0,$0,1"));
        QCOMPARE(link.PacketLast, 8);
        QCOMPARE(link.PacketSum, 15);
        QCOMPARE(int(link.PacketBuf[3]), 4);
        QVERIFY(!ParsePacketText(link, "8,1,256"));
        QVERIFY(!ParsePacketText(link, "8,,1"));
        QVERIFY(!ParsePacketText(link, QStringLiteral("1,").repeated(600) + "1"));
    }
};

// A QK486 identified, its notebook window recording the tree rebuilds.
static void identifiedWithNotebookView(BinaryRig &rig, RecordingNotebookView &tree)
{
    rig.device.NotebookWindow = &tree;
    rig.link->DeviceId = "486A2024001";
    rig.link->ModelCode = "486";
    rig.link->BuildModelSignalTypes();
}

class TestBinaryLink : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commandOnTheWire()
    {
        BinaryRig rig;
        QVERIFY(rig.ok);
        rig.link->ModuleNo = "1";
        rig.link->SignalCode = "4";
        QVERIFY(SendBinaryCommand(rig.device, 1, "0", "0", "1"));
        QCOMPARE(rig.pty.receivedBytes.toHex(' '), QByteArray("55 08 01 01 04 00 00 00 00 01 0f"));
        QCOMPARE(rig.sim.received.size(), 1);
        QVERIFY(rig.sim.received.first().checksumOk);
        QCOMPARE(rig.sim.received.first().code, 1);
        QCOMPARE(*rig.log, (QStringList{"S:55", "   R:F0", "S:  08 01 01 04 00 00 00 00 01 0F", "   R:0F"}));
        QCOMPARE(rig.link->PacketHex, QStringLiteral(" 08 01 01 04 00 00 00 00 01 0F"));
    }

    void acknowledgedWithA0()
    {
        BinaryRig rig;
        rig.sim.ackByte = 0xA0;
        QVERIFY(SendBinaryCommand(rig.device, 14));
        QVERIFY(rig.link->CommandAcked);
        QVERIFY(!rig.link->WakeAcked); // A0: the instrument went back to sleep
        QCOMPARE(rig.pty.receivedBytes, hex("55010E0F"));
    }

    void silentInstrumentGetsSixWakesAndNoPacket()
    {
        BinaryRig rig;
        rig.sim.silent = true;
        qktest::DeviceStopwatch clock;
        clock.start();
        QVERIFY(!SendBinaryCommand(rig.device, 14));
        const qint64 elapsed = clock.elapsed();
        qktest::wait(30);
        QCOMPARE(rig.pty.receivedBytes, QByteArray(6, '\x55'));
        QCOMPARE(rig.sim.wakesReceived, 6);
        QVERIFY(rig.sim.received.isEmpty());
        QCOMPARE(*rig.log, QStringList(6, "S:55"));
        QVERIFY2(elapsed >= 6 * binproto::kWakeWaitMs && elapsed < 1000, qPrintable(QString::number(elapsed)));
        QVERIFY(rig.seam.infos.isEmpty()); // gives up without a message
    }

    void lateWakeAnswerStillDelivers()
    {
        BinaryRig rig;
        rig.sim.wakeAnswerDelayMs = 40; // later than the 25 ms the link waits
        QVERIFY(SendBinaryCommand(rig.device, 42));
        QVERIFY(rig.sim.wakesReceived >= 2);
        QCOMPARE(rig.sim.received.size(), 1);
        QCOMPARE(rig.sim.received.first().code, 42);
    }

    // Both sides wake at once: the instrument, with a reading to send, answers the program's
    // wake and wakes the program itself at the same moment, both bytes in one read, in either
    // order. The program takes both as wake bytes: the command is delivered at its first
    // attempt and the reading too.
    void simultaneousWakesDeliverBoth_data()
    {
        QTest::addColumn<bool>("ownWakeFirst");
        QTest::newRow("55 F0") << true;
        QTest::newRow("F0 55") << false;
    }
    void simultaneousWakesDeliverBoth()
    {
        QFETCH(bool, ownWakeFirst);
        BinaryRig rig;
        QVERIFY(rig.ok);
        rig.pty.joinReads = true;
        rig.sim.sendGapMs = 1000; // the reading waits to go when the program wakes the instrument
        rig.sim.wakeCollisions = 1;
        rig.sim.ownWakeFirst = ownWakeFirst;
        rig.sim.sendReading(1, "2.5");
        rig.link->ModuleNo = "1";
        rig.link->SignalCode = "4";
        QVERIFY(SendBinaryCommand(rig.device, 1, "0", "0", "1"));
        QCOMPARE(rig.sim.wakesReceived, 1);
        QCOMPARE(rig.device.UnacknowledgedCommands(), 0);
        QVERIFY(waitFor([&] { return rig.sim.delivered.size() == 1; }));
        QCOMPARE(rig.sim.received.size(), 1);
        QCOMPARE(rig.sim.received.first().code, 1);
        QCOMPARE(rig.link->MeasureValue, QString("2.5"));
    }

    void sendOnceWithoutAnAnswer()
    {
        BinaryRig rig;
        rig.sim.silent = true;
        QVERIFY(SendBinaryCommandOnce(rig.device, 39));
        qktest::wait(30);
        QCOMPARE(rig.pty.receivedBytes, hex("555555012728"));
    }

    void closedPortSendsNothing()
    {
        BinaryRig rig;
        rig.device.closeSerial();
        qktest::DeviceStopwatch clock;
        clock.start();
        QVERIFY(!SendBinaryCommand(rig.device, 14));
        QVERIFY(clock.elapsed() < binproto::kWakeWaitMs);
        QVERIFY(rig.log->isEmpty());
    }

    void identifiesAfterTheWakeAnswer()
    {
        BinaryRig rig;
        rig.link->AwaitFirstByte = true;
        rig.link->BinarySerial = false;
        rig.link->DeviceNumbers = QStringList{"old"};
        rig.device.SendWake();
        QVERIFY(waitFor([&] { return rig.link->BinarySerial; }, 500));
        QVERIFY(SendBinaryCommandOnce(rig.device, 39));
        QVERIFY(waitFor([&] { return !rig.link->DeviceId.isEmpty(); }));
        QCOMPARE(rig.link->DeviceId, QStringLiteral("486A2024001"));
        QCOMPARE(rig.link->ModelCode, QStringLiteral("486"));
        QVERIFY(!rig.link->OutputTypes->isEmpty());
        QCOMPARE(rig.link->FindSignalType(11, true).Name, QStringLiteral("热电偶 K"));
        QVERIFY(rig.link->DeviceNumbers.isEmpty());
        // The instrument's packet was answered with F0 to its wake byte and acknowledged.
        QVERIFY(waitFor([&] { return rig.sim.delivered.size() == 1; }));
        QVERIFY(rig.log->contains("   R:55"));
        QVERIFY(rig.log->contains("S:F0"));
        QCOMPARE(rig.log->last(), QStringLiteral("S:A0"));
    }

    // The identity packet cut by a read at every byte: gathered by its count byte, parsed
    // and acknowledged once, whole. Before a cut packet is complete nothing is acknowledged.
    void packetCutAtEveryByte()
    {
        BinaryRig rig;
        QVERIFY(rig.ok);
        const QByteArray packet = binproto::WithChecksum(hex("0C27") + "486A2024001");
        for (int cut = 1; cut < packet.size(); ++cut) {
            rig.link->DeviceId.clear();
            rig.pty.receivedBytes.clear();
            rig.pty.write(packet.left(cut));
            qktest::wait(10);
            QVERIFY(rig.pty.receivedBytes.isEmpty());
            rig.pty.write(packet.mid(cut));
            QVERIFY(waitFor([&] { return !rig.pty.receivedBytes.isEmpty(); }, 1000));
            qktest::wait(10);
            QCOMPARE(rig.link->DeviceId, QStringLiteral("486A2024001"));
            QCOMPARE(rig.pty.receivedBytes, hex("A0"));
        }
        QCOMPARE(rig.log->filter("   R:0C 27").size(), packet.size() - 1);
    }

    // A reading packet and a wake byte behind it in one read, cut at every byte: the reading
    // is stored and acknowledged, then the wake byte acted on: the instrument's own wake (55)
    // is answered F0, the answer to the program's wake (F0) marks the instrument awake.
    void wakeByteBehindAPacket_data()
    {
        QTest::addColumn<QByteArray>("behind");
        QTest::addColumn<QByteArray>("answered");
        QTest::addColumn<bool>("awake");
        QTest::newRow("55") << hex("55") << hex("A0F0") << false;
        QTest::newRow("F0") << hex("F0") << hex("A0") << true;
        QTest::newRow("55 F0") << hex("55F0") << hex("A0F0") << true;
    }
    void wakeByteBehindAPacket()
    {
        QFETCH(QByteArray, behind);
        QFETCH(QByteArray, answered);
        QFETCH(bool, awake);
        BinaryRig rig;
        QVERIFY(rig.ok);
        // A reading of type 1 (V): command 2, the type, the value 12.345, no over-range flag.
        const QByteArray body = QByteArray(1, char(2)) + char(1) + BinaryDevice::valueBytes("12.345") + char(0) + char(0);
        const QByteArray packet = binproto::WithChecksum(QByteArray(1, char(body.size())) + body);
        const QByteArray stream = packet + behind;
        for (int cut = 0; cut < stream.size(); ++cut) {
            const QString where = QStringLiteral("cut at %1").arg(cut);
            rig.link->MeasureValue.clear();
            rig.link->WakeAcked = false;
            rig.pty.receivedBytes.clear();
            if (cut > 0) {
                rig.pty.write(stream.left(cut));
                qktest::wait(10);
            }
            rig.pty.write(stream.mid(cut));
            QVERIFY2(waitFor([&] { return rig.pty.receivedBytes.size() >= answered.size(); }, 1000), qPrintable(where));
            qktest::wait(10);
            QVERIFY2(rig.link->MeasureValue == QLatin1String("12.345"), qPrintable(where + ": " + rig.link->MeasureValue));
            QVERIFY2(rig.pty.receivedBytes == answered, qPrintable(where + ": " + rig.pty.receivedBytes.toHex(' ')));
            QVERIFY2(rig.link->WakeAcked == awake, qPrintable(where));
        }
        QCOMPARE(rig.device.DroppedReceives(), 0);
    }

    // What the instrument sends read together, in any order, cut at every byte: the
    // acknowledgement with the answer to a wake the program sent meanwhile or with the
    // instrument's next packet, the acknowledgement behind the instrument's report, two
    // packets, a wake answer between two packets. The acknowledgement counts (a 0F that ends
    // the read once nothing follows it in time), the wake answer marks the instrument awake,
    // every packet is stored and acknowledged once, a wake of the instrument answered.
    void acknowledgementWithWhatFollows_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<bool>("acked");
        QTest::addColumn<bool>("awake");
        QTest::addColumn<QString>("reading");     // stored last; empty: none
        QTest::addColumn<QByteArray>("answered"); // what the program writes back
        // A reading of type 1: command 2, 12.345 (flag 4, digits 0x003039), no over-range
        // flag, and the byte sum worked out by hand; another of 2.5 (flag 2, digits 0x19).
        const QByteArray reading = hex("08" "02" "01" "04003039" "00" "00" "78");
        const QByteArray second = hex("08" "02" "01" "02000019" "00" "00" "26");
        QTest::newRow("A0 F0") << hex("A0F0") << true << true << QString() << QByteArray();
        QTest::newRow("0F F0") << hex("0FF0") << true << true << QString() << QByteArray();
        QTest::newRow("A0 and a reading") << hex("A0") + reading << true << false << "12.345" << hex("A0");
        QTest::newRow("A0, a reading, F0") << hex("A0") + reading + hex("F0") << true << true << "12.345" << hex("A0");
        QTest::newRow("a reading, A0") << reading + hex("A0") << true << false << "12.345" << hex("A0");
        QTest::newRow("a reading, 0F") << reading + hex("0F") << true << false << "12.345" << hex("A0");
        QTest::newRow("a reading, A0 55") << reading + hex("A055") << true << false << "12.345" << hex("A0F0");
        QTest::newRow("two readings") << reading + second << false << false << "2.5" << hex("A0A0");
        QTest::newRow("a reading, F0, a reading") << reading + hex("F0") + second << false << true << "2.5" << hex("A0A0");
    }
    void acknowledgementWithWhatFollows()
    {
        QFETCH(QByteArray, stream);
        QFETCH(bool, acked);
        QFETCH(bool, awake);
        QFETCH(QString, reading);
        QFETCH(QByteArray, answered);
        BinaryRig rig;
        QVERIFY(rig.ok);
        const int packets = int(answered.count('\xA0'));
        for (int cut = 0; cut < stream.size(); ++cut) {
            const QString where = QStringLiteral("cut at %1").arg(cut);
            rig.link->CommandAcked = false;
            rig.link->WakeAcked = false;
            rig.link->MeasureValue.clear();
            rig.pty.receivedBytes.clear();
            rig.device.awaitAcknowledgement(true); // a command waits: its acknowledgement counts
            const qsizetype logged = rig.log->filter("   R:08 02").size();
            if (cut > 0) {
                rig.pty.write(stream.left(cut));
                qktest::wait(10);
            }
            rig.pty.write(stream.mid(cut));
            qktest::wait(binproto::kPacketGapMs + 20);
            QVERIFY2(rig.link->CommandAcked == acked, qPrintable(where));
            QVERIFY2(rig.link->WakeAcked == awake, qPrintable(where));
            QVERIFY2(rig.link->MeasureValue == reading, qPrintable(where + ": " + rig.link->MeasureValue));
            QVERIFY2(rig.pty.receivedBytes == answered, qPrintable(where + ": " + rig.pty.receivedBytes.toHex(' ')));
            QVERIFY2(rig.log->filter("   R:08 02").size() == logged + packets, qPrintable(where));
        }
        QCOMPARE(rig.device.DroppedReceives(), 0);
    }

    // Every read shape around one packet of the instrument, good or failing (one value byte
    // flipped, `08 02 04 00 00 00 09 00 00 16`, whose checksum 16 belongs to the value 8), alone
    // or with A0, 0F, 55, F0, another packet or a byte of junk before or behind it, with and
    // without a command waiting for its acknowledgement, written whole, cut at every byte and
    // one byte per read: every good packet is taken, stored and acknowledged once, every control
    // byte taken once and acted on, and the failing packet is never a value nor acknowledged.
    // While a command waits, a 0F or A0 at the head of the first read is its acknowledgement
    // at once, whatever follows it; while none waits, neither acknowledges anything.
    // And a damaged report: 4.000 mA with three decimals, `08 02 04 04 00 0F A0 00 00 C1`, each
    // byte after its command code (and the code itself for 0F, the reference packets' code) in
    // turn each of A0, 0F, 55 and F0, its checksum failing (where the byte was that already, the
    // status byte flipped too), alone and with another packet behind it: no byte of it is ever
    // obeyed, as an acknowledgement, a wake or a wake's answer, and what follows it is taken.
    // And the same report misframed on the line: each bit of its count byte or of its code byte
    // flipped, or one of its bytes lost. Its bytes then cannot make up the packet they began
    // (short at their time, a code the instrument never sends, a count of 0; a code flipped to
    // another the instrument sends fails its checksum): they are read on from the second byte,
    // so its 0F and A0 come where items begin. Neither acknowledges a waiting command, and no
    // value is taken; what is logged of them is logged once.
    void everyReadShapeAroundAPacket_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<QByteArray>("behind");
        QTest::addColumn<bool>("waiting");
        // The byte sums worked out by hand: 08+02+04+08 = 16, 08+02+04+14 = 22.
        const QByteArray good = hex("08" "02" "04" "00000008" "00" "00" "16");
        const QByteArray failing = hex("08" "02" "04" "00000009" "00" "00" "16");
        const QByteArray other = hex("08" "02" "04" "00000014" "00" "00" "22");
        const QList<QPair<const char *, QByteArray>> neighbours = {
            {"A0", hex("A0")}, {"0F", hex("0F")},   {"55", hex("55")},
            {"F0", hex("F0")}, {"a packet", other}, {"junk", hex("3C")},
        };
        // The byte sum by hand: 08+02+04+04+0F+A0 = C1.
        const QByteArray report = hex("08" "02" "04" "04000FA0" "00" "00" "C1");
        const QList<QPair<const char *, char>> controls = {{"A0", '\xA0'}, {"0F", '\x0F'}, {"55", '\x55'}, {"F0", '\xF0'}};
        for (const bool waiting : {false, true}) {
            const char *mode = waiting ? "command waiting" : "no command waiting";
            for (int at = 1; at < report.size(); ++at) {
                for (const auto &[name, value] : controls) {
                    QByteArray damaged = report;
                    damaged[at] = value;
                    if (at == 1 && value != '\x0F')
                        continue; // a code the instrument never sends: no packet of its own
                    if (damaged == report)
                        damaged[8] = char(1);
                    QTest::addRow("damaged, byte %d %s, %s", at, name, mode) << QByteArray() << damaged << QByteArray() << waiting;
                    QTest::addRow("damaged, byte %d %s, a packet behind, %s", at, name, mode)
                        << QByteArray() << damaged << other << waiting;
                }
            }
            for (int bit = 0; bit < 8; ++bit) {
                QByteArray count = report;
                count[0] = char(quint8(count.at(0)) ^ (1 << bit));
                QTest::addRow("count byte bit %d flipped, %s", bit, mode) << QByteArray() << count << QByteArray() << waiting;
                QByteArray code = report;
                code[1] = char(quint8(code.at(1)) ^ (1 << bit));
                QTest::addRow("code byte bit %d flipped, %s", bit, mode) << QByteArray() << code << QByteArray() << waiting;
            }
            for (int lost = 0; lost < report.size(); ++lost)
                QTest::addRow("byte %d lost, %s", lost, mode)
                    << QByteArray() << QByteArray(report).remove(lost, 1) << QByteArray() << waiting;
            for (const auto &[name, packet] : {std::pair{"good", good}, std::pair{"failing", failing}}) {
                QTest::addRow("%s alone, %s", name, mode) << QByteArray() << packet << QByteArray() << waiting;
                for (const auto &[neighbour, bytes] : neighbours) {
                    QTest::addRow("%s before %s, %s", neighbour, name, mode) << bytes << packet << QByteArray() << waiting;
                    QTest::addRow("%s behind %s, %s", neighbour, name, mode) << QByteArray() << packet << bytes << waiting;
                }
            }
        }
    }
    void everyReadShapeAroundAPacket()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, packet);
        QFETCH(QByteArray, behind);
        QFETCH(bool, waiting);
        const QByteArray stream = before + packet + behind;
        // Bytes whose count, length or code cannot make up a packet of the instrument: read on.
        const auto misframedBytes = [](const QByteArray &p) {
            return p.size() < 2 || quint8(p.at(0)) + 2 != p.size()
                || !QList<int>{2, 5, 8, 10, 14, 15, 39}.contains(quint8(p.at(1)));
        };
        const auto isGood = [&](const QByteArray &p) {
            return p.size() > 2 && !misframedBytes(p) && binproto::Checksum(p.chopped(1)) == quint8(p.back());
        };
        const bool misframed = misframedBytes(packet);
        // What the instrument sent: its good packets and its control bytes, in order.
        QList<QByteArray> goodPackets;
        QByteArray controls;
        for (const QByteArray &piece : {before, packet, behind}) {
            if (piece.size() == 1 && QByteArray::fromHex("A00F55F0").contains(piece.at(0)))
                controls += piece;
            else if (isGood(piece))
                goodPackets << piece;
        }
        const QString lastValue = goodPackets.isEmpty() ? QStringLiteral("none")
                                                        : (goodPackets.last() == packet ? QStringLiteral("8") : QStringLiteral("20"));
        // The shapes: whole, cut after every byte, one byte per read.
        QList<QList<QByteArray>> shapes{{stream}};
        for (int cut = 1; cut < stream.size(); ++cut)
            shapes << QList<QByteArray>{stream.left(cut), stream.mid(cut)};
        QList<QByteArray> bytewise;
        for (char c : stream)
            bytewise << QByteArray(1, c);
        shapes << bytewise;

        BinaryRig rig;
        QVERIFY(rig.ok);
        for (int s = 0; s < shapes.size(); ++s) {
            const QList<QByteArray> &reads = shapes.at(s);
            const QString where = s == 0 ? QStringLiteral("whole")
                                         : s == shapes.size() - 1 ? QStringLiteral("a byte per read")
                                                                  : QStringLiteral("cut at %1").arg(s);
            rig.log->clear();
            rig.pty.receivedBytes.clear();
            rig.link->MeasureValue = QStringLiteral("none");
            rig.link->CommandAcked = false;
            rig.link->WakeAcked = false;
            rig.device.awaitAcknowledgement(waiting);
            for (int r = 0; r < reads.size(); ++r) {
                rig.pty.write(reads.at(r));
                qktest::wait(5);
                // An acknowledgement that heads the first read counts at once.
                if (r == 0 && waiting && (before == hex("A0") || before == hex("0F")))
                    QVERIFY2(rig.link->CommandAcked, qPrintable(where));
            }
            qktest::wait(2 * binproto::kPacketGapMs + 20);
            rig.device.awaitAcknowledgement(false);
            const QString shown = where + ": " + rig.log->join('|');
            // Each good packet taken and acknowledged once, nothing else taken as a packet.
            QStringList taken = rig.log->filter(QRegularExpression("^   R:.. .."));
            for (const QByteArray &p : std::as_const(goodPackets))
                QVERIFY2(taken.removeAll(commlog::BinaryReplyLine(p)) == 1, qPrintable(shown));
            QVERIFY2(taken.isEmpty(), qPrintable(shown));
            QVERIFY2(rig.pty.receivedBytes.count('\xA0') == goodPackets.size(), qPrintable(shown));
            QVERIFY2(rig.link->MeasureValue == lastValue, qPrintable(shown + " value " + rig.link->MeasureValue));
            // Each control byte taken once, and acted on; what is logged of a misframed packet's
            // bytes read on, at most once each.
            for (char c : {'\xA0', '\x0F', '\x55', '\xF0'}) {
                const qsizetype logged = rig.log->count(commlog::BinaryReplyLine(QByteArray(1, c)));
                QVERIFY2(misframed ? logged >= controls.count(c) && logged <= controls.count(c) + packet.count(c)
                                   : logged == controls.count(c),
                         qPrintable(shown));
            }
            QVERIFY2(rig.link->CommandAcked == (waiting && (controls.contains('\xA0') || controls.contains('\x0F'))),
                     qPrintable(shown));
            QVERIFY2(rig.link->WakeAcked == controls.contains('\xF0'), qPrintable(shown));
            QVERIFY2(rig.pty.receivedBytes.count('\xF0') == controls.count('\x55'), qPrintable(shown));
        }
    }

    // A slow line hands a report on a byte per read, the reads 2, 10, 20 or 45 ms apart (a USB
    // serial adapter at its latency timer), alone or after a byte of junk (3C, taken for the
    // count of a packet of 62 with command 8): the report is taken, stored and acknowledged
    // once; the junk is dropped and holds nothing back.
    void packetDeliveredAByteAtATime_data()
    {
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<QByteArray>("before");
        for (const int gap : {2, 10, 20, 45}) {
            QTest::addRow("%d ms a byte", gap) << gap << QByteArray();
            QTest::addRow("%d ms a byte, junk before", gap) << gap << hex("3C");
        }
    }
    void packetDeliveredAByteAtATime()
    {
        QFETCH(int, gapMs);
        QFETCH(QByteArray, before);
        BinaryRig rig;
        QVERIFY(rig.ok);
        // 12.345 V: flag 4, digits 0x003039; the byte sum by hand 0x78.
        const QByteArray reading = hex("08" "02" "01" "04003039" "00" "00" "78");
        for (const char c : before + reading) {
            rig.pty.write(QByteArray(1, c));
            qktest::wait(gapMs);
        }
        QVERIFY(waitFor([&] { return !rig.pty.receivedBytes.isEmpty(); }, 1000));
        qktest::wait(200);
        QCOMPARE(rig.link->MeasureValue, QStringLiteral("12.345"));
        QCOMPARE(rig.pty.receivedBytes, hex("A0"));
        QCOMPARE(rig.log->filter("   R:08 02").size(), 1);
        QCOMPARE(rig.device.DroppedReceives(), before.isEmpty() ? 0 : 1);
    }

    // An output command whose acknowledgement the instrument sends in one write behind its
    // report (measured as the program woke it), A0 or 0F, the line cutting that write at every
    // byte: the command is acknowledged at its first packet, the report stored and
    // acknowledged, nothing dropped nor said.
    void reportBeforeTheAcknowledgement_data()
    {
        QTest::addColumn<int>("ackByte");
        QTest::newRow("A0") << 0xA0;
        QTest::newRow("0F") << 0x0F;
    }
    void reportBeforeTheAcknowledgement()
    {
        QFETCH(int, ackByte);
        const int written = 10 + 1; // the report packet and the acknowledgement
        for (int cut = 0; cut < written; ++cut) {
            const QString where = QStringLiteral("cut at %1").arg(cut);
            BinaryRig rig;
            QVERIFY(rig.ok);
            rig.sim.ackByte = quint8(ackByte);
            rig.sim.ackBehindOwnPacket = true;
            rig.sim.sendGapMs = 1000; // the report waits to go when the command comes
            rig.sim.sendReading(1, "12.345");
            rig.pty.cutNextWriteAt = cut;
            rig.link->ModuleNo = "1";
            rig.link->SignalCode = "4";
            QVERIFY2(SendBinaryCommand(rig.device, 1, "5", "0", "1"), qPrintable(where));
            QVERIFY2(rig.sim.received.size() == 1, qPrintable(where));
            QVERIFY2(waitFor([&] { return rig.sim.delivered.size() == 1; }), qPrintable(where));
            QCOMPARE(rig.link->MeasureValue, QStringLiteral("12.345"));
            QCOMPARE(rig.device.UnacknowledgedCommands(), 0);
            QCOMPARE(rig.device.DroppedReceives(), 0);
            QVERIFY(rig.seam.infos.isEmpty());
        }
    }

    // An identity of 14 characters travels in a packet counting 15 (0F, the acknowledgement's
    // value), the line cutting it after every byte: identified, the packet acknowledged once.
    void identityCountingFifteenCutAtEveryByte()
    {
        const QString identity = QStringLiteral("486A2024001234");
        const int size = 2 + 1 + int(identity.size());
        for (int cut = 1; cut < size; ++cut) {
            const QString where = QStringLiteral("cut at %1").arg(cut);
            BinaryRig rig;
            QVERIFY(rig.ok);
            rig.sim.identity = identity;
            rig.sim.sendGapMs = 5;
            rig.pty.cutNextWriteAt = cut;
            QVERIFY(SendBinaryCommandOnce(rig.device, 39));
            QVERIFY2(waitFor([&] { return rig.sim.delivered.size() == 1; }), qPrintable(where));
            QCOMPARE(rig.link->DeviceId, identity);
            QCOMPARE(rig.link->ModelCode, QStringLiteral("486"));
            QCOMPARE(rig.device.DroppedReceives(), 0);
            QVERIFY2(rig.pty.receivedBytes.endsWith(hex("F0A0")), qPrintable(where + ": " + rig.pty.receivedBytes.toHex(' ')));
        }
    }

    // The same on a real pseudo-terminal in real time, where the line cuts and joins the bytes
    // as it will: the acknowledgement counts, the wake answer too, the reading is stored and
    // acknowledged, with the acknowledgement before it or behind it; an identity counting 15
    // written in two pieces is identified.
    void acknowledgementWithWhatFollowsOnARealLine()
    {
        constexpr int kLoadedMachineMs = 20000;
        RealTimeScope realTime;
        Links links(false);
        DeviceLink device{links.link, links.aux, links.log};
        ReplyParser handler{&device};
        device.setReplyHandler(&handler);
        QByteArray fromProgram;
        qksim::PtyEndpoint pty([&fromProgram](const QByteArray &bytes) { fromProgram += bytes; });
        QVERIFY(pty.isOpen() && device.openSerial(pty.portPath()));
        TBjb &link = *links.link;
        link.AwaitFirstByte = false;
        link.BinarySerial = true;
        // A command waits for each acknowledgement.
        device.awaitAcknowledgement(true);
        pty.write(hex("A0F0"));
        QVERIFY(QTest::qWaitFor([&] { return link.CommandAcked && link.WakeAcked; }, kLoadedMachineMs));
        link.CommandAcked = false;
        device.awaitAcknowledgement(true);
        pty.write(hex("A0" "08" "02" "01" "04003039" "00" "00" "78"));
        QVERIFY(QTest::qWaitFor([&] { return !fromProgram.isEmpty(); }, kLoadedMachineMs));
        QVERIFY(link.CommandAcked);
        QCOMPARE(link.MeasureValue, QStringLiteral("12.345"));
        QCOMPARE(fromProgram, hex("A0"));
        link.CommandAcked = false;
        fromProgram.clear();
        device.awaitAcknowledgement(true);
        pty.write(hex("08" "02" "01" "02000019" "00" "00" "26" "A0"));
        QVERIFY(QTest::qWaitFor([&] { return link.CommandAcked && !fromProgram.isEmpty(); }, kLoadedMachineMs));
        QCOMPARE(link.MeasureValue, QStringLiteral("2.5"));
        QCOMPARE(fromProgram, hex("A0"));
        fromProgram.clear();
        const QByteArray identity = hex("0F" "27") + "486A2024001234" + hex("0B");
        pty.write(identity.left(1));
        pty.write(identity.mid(1));
        QVERIFY(QTest::qWaitFor([&] { return !fromProgram.isEmpty(); }, kLoadedMachineMs));
        QCOMPARE(link.DeviceId, QStringLiteral("486A2024001234"));
        QCOMPARE(fromProgram, hex("A0"));
        QCOMPARE(device.DroppedReceives(), 0);
    }

    // Every answer of the instrument comes late (a slow line, a USB adapter's latency): the
    // acknowledgement misses its wait and arrives after the next wake byte, alone or in one
    // read with the answer to that wake (A0 F0, gathered by the reply delay). It still
    // acknowledges the command, which the instrument has carried out: it is not sent again
    // and nothing is reported unacknowledged.
    void lateAcknowledgementStillCounts_data()
    {
        QTest::addColumn<int>("latencyMs");
        QTest::addColumn<int>("replyDelayMs");
        QTest::newRow("60 ms late, alone") << 60 << 0;
        QTest::newRow("60 ms late, with the wake answer") << 60 << 20;
        QTest::newRow("100 ms late, with the wake answer") << 100 << 20;
        QTest::newRow("100 ms late, long reply delay") << 100 << 100;
    }
    void lateAcknowledgementStillCounts()
    {
        QFETCH(int, latencyMs);
        QFETCH(int, replyDelayMs);
        BinaryRig rig;
        QVERIFY(rig.ok);
        rig.sim.ackByte = 0xA0;
        rig.sim.answerDelayMs = latencyMs;
        rig.device.ReplyDelay = replyDelayMs;
        rig.link->ModuleNo = "1";
        rig.link->SignalCode = "4";
        for (int step = 0; step < 5; ++step) {
            QVERIFY2(SendBinaryCommand(rig.device, 1, QString::number(step + 4), "0", "1"), qPrintable(QString::number(step)));
            qktest::wait(300);
            QCOMPARE(rig.sim.received.size(), step + 1);
        }
        QCOMPARE(rig.device.UnacknowledgedCommands(), 0);
        QCOMPARE(rig.device.DroppedReceives(), 0);
        QVERIFY(rig.seam.infos.isEmpty());
    }

    // The program wakes the instrument again while it waits for the acknowledgement (as a
    // window's poll does): the instrument's A0 and its F0 to that wake come in one read, which
    // the reply delay gathers. The command is acknowledged at its first attempt, nothing is
    // dropped, and the instrument counts as awake.
    void acknowledgementJoinedByAWakeAnswer()
    {
        BinaryRig rig;
        QVERIFY(rig.ok);
        rig.sim.ackByte = 0xA0;
        rig.device.ReplyDelay = 20;
        connect(&rig.sim, &BinaryDevice::packetReceived, &rig.device, [&rig] { rig.device.SendWake(); });
        rig.link->ModuleNo = "1";
        rig.link->SignalCode = "4";
        QVERIFY(SendBinaryCommand(rig.device, 1, "5", "0", "1"));
        QCOMPARE(rig.sim.received.size(), 1);
        QCOMPARE(rig.device.UnacknowledgedCommands(), 0);
        QCOMPARE(rig.device.DroppedReceives(), 0);
        QVERIFY(rig.link->WakeAcked);
        QVERIFY2(rig.log->join('|').contains("S:55|   R:A0|   R:F0"), qPrintable(rig.log->join('|')));
    }

    // The instrument's identity cut short ("0C 27 34 38 36 32 33" once gave "48623"): never
    // taken nor acknowledged; the packet it sends again is.
    void shortPacketNotAcknowledged()
    {
        BinaryRig rig;
        QVERIFY(rig.ok);
        rig.link->DeviceId = "486A2024001";
        rig.pty.write(hex("0C27343836323" "3"));
        qktest::wait(binproto::kPacketGapMs + 50);
        QCOMPARE(rig.link->DeviceId, QStringLiteral("486A2024001"));
        QVERIFY(rig.pty.receivedBytes.isEmpty());
        rig.pty.write(binproto::WithChecksum(hex("0C27") + "486B2024002"));
        QVERIFY(waitFor([&] { return !rig.pty.receivedBytes.isEmpty(); }));
        QCOMPARE(rig.link->DeviceId, QStringLiteral("486B2024002"));
        QCOMPARE(rig.pty.receivedBytes, hex("A0"));
    }

    void foreignIdentityClearsTheLink()
    {
        BinaryRig rig;
        rig.link->DeviceId = "486A2024001";
        rig.sim.sendPacket(QByteArray(1, char(39)) + "Z99");
        QVERIFY(waitFor([&] { return rig.link->DeviceId.isEmpty(); }));
    }

    void readingsAndOverRange()
    {
        BinaryRig rig(true);
        RecordingBinaryView view;
        rig.device.RtBinaryWindow = &view;
        dm->RealtimeOpen = true;
        const ReadingLogUse shown(2);
        rig.sim.sendReading(1, "12.345");
        rig.sim.sendReading(2, "5", true);
        QVERIFY(waitFor([&] { return rig.sim.delivered.size() == 2; }));
        QCOMPARE(rig.link->MeasureValue, QStringLiteral("-99999"));
        QCOMPARE(rig.link->MeasureCode, QStringLiteral("2"));
        QCOMPARE(rig.link->MeasureUnit, QStringLiteral("mV"));
        QCOMPARE(view.shown, (QStringList{"12.345|V", "-99999|mV"}));
        QStandardItemModel *log = dm->rmcl(2);
        QCOMPARE(log->rowCount(), 2);
        const QStringList fields = Tdm::ReadingLogFields();
        QCOMPARE(log->item(0, int(fields.indexOf("f")))->text(), QStringLiteral("12.345"));
        QCOMPARE(log->item(1, int(fields.indexOf("f")))->text(), QStringLiteral("超量程"));
        QCOMPARE(log->item(1, int(fields.indexOf("dw")))->text(), QStringLiteral("mV"));
        QVERIFY(log->item(1, int(fields.indexOf("sj")))->text().contains(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3}$")));
    }

    void referenceValuesAndMessages()
    {
        BinaryRig rig(true);
        RecordingBinaryView view;
        rig.device.RtBinaryWindow = &view;
        dm->RealtimeOpen = true;
        rig.sim.sendPacket(hex("0F01000300" "04D2"));  // reference 12.34
        rig.sim.sendPacket(hex("0F00002300" "0005")); // second value -0.05
        rig.sim.sendPacket(hex("0AF0"));              // no probe
        QVERIFY(waitFor([&] { return rig.sim.delivered.size() == 3; }));
        QCOMPARE(rig.link->ReferenceText, QStringLiteral("12.34"));
        QCOMPARE(view.reference, QStringLiteral("参照值：12.34"));
        QCOMPARE(rig.link->SecondValue, QStringLiteral("-0.05"));
        QCOMPARE(view.second, QStringLiteral("参照值：-0.05"));
        QCOMPARE(rig.seam.infos, QStringList{"没有安装测温探头或转接盒，无法切档！"});
    }

    void notebookDownloadFillsTheTables()
    {
        BinaryRig rig(true);
        RecordingNotebookView tree;
        identifiedWithNotebookView(rig, tree);
        rig.sim.deviceNumbers = {"12AB", "7"};
        BinaryDevice::NotebookEntry first{1, 1, "12.5", 2, "-0.05", false, "3", 2024, 3, 5, 10, 30};
        BinaryDevice::NotebookEntry impossible{2, 1, "1", 2, "1", false, "0", 2024, 2, 30, 9, 0};
        BinaryDevice::NotebookEntry third{3, 5, "100.25", 11, "0", true, "0", 2024, 3, 6, 8, 0};
        rig.sim.notebooks.insert("12AB", {first, impossible, third});

        QCOMPARE(ListNotebookDevices(rig.device, 400), (QStringList{"12AB", "7"}));
        const int notebook = FindOrAppendNotebook(rig.link->DeviceId, "12AB");
        QVERIFY(notebook > 0);
        QCOMPARE(FindOrAppendNotebook(rig.link->DeviceId, "12AB"), notebook);
        QVERIFY(dm->ExecSql("insert into jlbsub (fid, xh, keyz) values (?, 9, 'old')", {notebook}));

        QVERIFY(StartBinaryNotebookDownload(rig.device, notebook, "12AB"));
        QCOMPARE(dm->ImportNotebookId, notebook);
        QVERIFY(waitFor([&] { return !rig.link->NotebookDownload; }, 8000));
        QCOMPARE(tree.reloads, 1);
        QCOMPARE(rig.sim.received.last().args, hex("0A0A0A0A0A0A01021112"));

        QSqlQuery q(dm->ADOC);
        QVERIFY(q.exec(QStringLiteral("select xh, rq, keyz, sc_xh, sc_f, sc_dw, cl_xh, cl_f, cl_dw, cl_zt "
                                      "from jlbsub where fid=%1 order by id").arg(notebook)));
        QStringList rows;
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < 10; ++c)
                row << q.value(c).toString();
            rows << row.join('|');
        }
        QCOMPARE(rows, (QStringList{"1|2024-03-05 10:30:00|3|V|12.5|V|mV|-0.05|mV|",
                                    "3|2024-03-06 08:00:00|0|Ω|100.25|Ω|热电偶 K|0|℃|超量程"}));
        QVERIFY(q.exec(QStringLiteral("select zs, sbbh from jlb where id=%1").arg(notebook)) && q.next());
        QCOMPARE(q.value(0).toInt(), 3);
        QCOMPARE(q.value(1).toString(), QStringLiteral("12AB"));
        QVERIFY(rig.seam.sqlErrors.isEmpty());
    }

    // The end packet never comes: the download ends after its bounded wait with a message,
    // stores none of what came (the notebook keeps its old entries), and a notebook made for
    // it goes again.
    void notebookWithoutEndIsGivenUp()
    {
        BinaryRig rig(true);
        RecordingNotebookView tree;
        identifiedWithNotebookView(rig, tree);
        rig.sim.sendNotebookEnd = false;
        BinaryDevice::NotebookEntry entry{1, 1, "12.5", 2, "-0.05", false, "3", 2024, 3, 5, 10, 30};
        rig.sim.notebooks.insert("12AB", {entry});
        rig.sim.notebooks.insert("7", {entry});
        const int kept = FindOrAppendNotebook(rig.link->DeviceId, "12AB");
        QVERIFY(dm->ExecSql("update jlb set zs=1 where id=?", {kept}));
        QVERIFY(dm->ExecSql("insert into jlbsub (fid, xh, keyz) values (?, 9, 'old')", {kept}));
        const int fresh = FindOrAppendNotebook(rig.link->DeviceId, "7");
        for (const int notebook : {kept, fresh}) {
            qktest::DeviceStopwatch clock;
            clock.start();
            QVERIFY(StartBinaryNotebookDownload(rig.device, notebook, notebook == kept ? "12AB" : "7", 600));
            QVERIFY(waitFor([&] { return !rig.link->NotebookDownload; }, 8000));
            QVERIFY(clock.elapsed() >= 600);
        }
        QCOMPARE(rig.seam.infos, QStringList(2, QStringLiteral("记录本数据下载中断，请重新下载！")));
        QCOMPARE(tree.reloads, 2);
        QSqlQuery q(dm->ADOC);
        QVERIFY(q.exec(QStringLiteral("select fid, keyz from jlbsub")) && q.next());
        QCOMPARE(q.value(0).toInt(), kept);
        QCOMPARE(q.value(1).toString(), QStringLiteral("old"));
        QVERIFY(!q.next());
        QVERIFY(q.exec(QStringLiteral("select id from jlb order by id")) && q.next());
        QCOMPARE(q.value(0).toInt(), kept);
        QVERIFY(!q.next());
    }

    void notebookNotTakenKeepsTheOldRows()
    {
        BinaryRig rig(true);
        rig.sim.silent = true;
        const int notebook = FindOrAppendNotebook("486A2024001", "7");
        QVERIFY(dm->ExecSql("insert into jlbsub (fid, xh) values (?, 1)", {notebook}));
        QVERIFY(!StartBinaryNotebookDownload(rig.device, notebook, "7"));
        QVERIFY(!rig.link->NotebookDownload);
        QSqlQuery q(dm->ADOC);
        QVERIFY(q.exec(QStringLiteral("select count(*) from jlbsub where fid=%1").arg(notebook)) && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QVERIFY(!StartBinaryNotebookDownload(rig.device, notebook, "toolongnumber"));
    }
};

class TestChannelRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scaledWithoutBinaryNoise_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("scale");
        QTest::addColumn<bool>("up");
        QTest::addColumn<qint64>("result");
        QTest::newRow("1.1 ℃ up") << 1.1 << 100 << true << qint64(110);
        QTest::newRow("-1.1 ℃ up") << -1.1 << 100 << true << qint64(110);
        QTest::newRow("25.001 ℃ up") << 25.001 << 100 << true << qint64(2501);
        QTest::newRow("4.1 V down") << 4.1 << 100000 << false << qint64(410000);
        QTest::newRow("0.29 down") << 0.29 << 100 << false << qint64(29);
        QTest::newRow("4.999999 down") << 4.999999 << 100000 << false << qint64(499999);
    }
    void scaledWithoutBinaryNoise()
    {
        QFETCH(double, value);
        QFETCH(int, scale);
        QFETCH(bool, up);
        QFETCH(qint64, result);
        std::int64_t r = 0;
        QVERIFY(up ? chanproto::ScaledUp(value, scale, r) : chanproto::ScaledDown(value, scale, r));
        QCOMPARE(qint64(r), result);
    }

    void recordsByKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<int>("selector");
        QTest::addColumn<QString>("switches");
        QTest::addColumn<bool>("internalCjc");
        QTest::addColumn<QByteArray>("record");
        QTest::newRow("10V 4.1") << 16 << 4 << 4.1 << 0 << false << 0 << "" << false << hex("05000204000641900000");
        QTest::newRow("1V") << 16 << 2 << 0.123457 << 0 << false << 0 << "" << false << hex("0500020200" "01E241" "0000");
        QTest::newRow("50000Hz") << 16 << 12 << 1000.5 << 0 << false << 0 << "" << false << hex("050002" "0C" "000F4434" "0000");
        QTest::newRow("pulse count") << 16 << 13 << 12.0 << 0 << false << 0 << "" << false << hex("050002" "0D" "00124F80" "0000");
        // A negative setting: two's complement, the top four bits then 0001 (-5 V is -500000).
        QTest::newRow("10V -5") << 16 << 4 << -5.0 << 0 << false << 0 << "" << false << hex("050002041FF85EE00000");
        QTest::newRow("beyond 28 bits") << 16 << 12 << 300000.0 << 0 << false << 0 << "" << false << QByteArray();
        QTest::newRow("thermocouple K internal cjc") << 16 << 3 << 25.5 << 3 << false << 0 << "" << true
                                                     << hex("05030023000009F60000");
        QTest::newRow("thermocouple without cjc") << 16 << 3 << 25.5 << 3 << false << 0 << "" << false
                                                  << hex("05030003000009F60000");
        QTest::newRow("Pt100 negative") << 16 << 0 << -1.1 << 3 << true << 0 << "" << true << hex("050301008000006E0000");
        QTest::newRow("input flag selector 2") << 32 << 2 << 0.0 << 0 << true << 2 << "" << false << hex("05002102000000000000");
        QTest::newRow("switch output 24 V") << 48 << 1 << 0.0 << 0 << true << 0 << "1000000000000001" << false
                                            << hex("05000021018000000000");
        QTest::newRow("switch input selector 1") << 64 << 1 << 0.0 << 0 << false << 1 << "0100000000000000" << false
                                                 << hex("05001001020000000000");
        QTest::newRow("output of mode 1") << 16 << 4 << 1.0 << 1 << false << 0 << "" << false << QByteArray();
        QTest::newRow("empty slot") << 0 << 4 << 1.0 << 0 << false << 0 << "" << false << QByteArray();
    }
    void recordsByKind()
    {
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(double, value);
        QFETCH(int, mode);
        QFETCH(bool, flag);
        QFETCH(int, selector);
        QFETCH(QString, switches);
        QFETCH(bool, internalCjc);
        QFETCH(QByteArray, record);
        TBjb link;
        link.InternalCjc = internalCjc;
        link.Module(5).Kind = kind;
        ClearChannelRecords(link);
        QCOMPARE(AddChannelRecord(link, 5, type, value, mode, flag, selector, switches), !record.isEmpty());
        QCOMPARE(link.Module(5).TypeCode, type);
        QCOMPARE(link.ChannelLen, record.isEmpty() ? 0 : 10);
        if (!record.isEmpty())
            QCOMPARE(recordOf(link, 0).toHex(' '), record.toHex(' '));
    }

    void channelsOutsideTheRangeGetNoRecord()
    {
        TBjb link;
        for (Ttd &m : link.Modules)
            m.Kind = 16;
        QVERIFY(!AddChannelRecord(link, 0, 4, 1.0));
        QVERIFY(!AddChannelRecord(link, 13, 4, 1.0));
        for (int i = 0; i < 16; ++i)
            QVERIFY(AddChannelRecord(link, 1 + i % 12, 4, 1.0));
        QVERIFY(!AddChannelRecord(link, 1, 4, 1.0)); // the buffer holds sixteen
        QCOMPARE(link.ChannelLen, 160);
    }

    void identifiesTheInstrumentAndItsChannels()
    {
        ChannelRig rig;
        fillChannels(rig.sim);
        rig.sim.channels[2].compensation = 23.45;
        QVERIFY(rig.link->IsMultiChannel && rig.link->HidPresent);

        ClearChannelRecords(*rig.link);
        QVERIFY(AddChannelQuery(*rig.link, 0, chanproto::kIdentity));
        QVERIFY(SendChannelRecords(rig.device));
        QCOMPARE(rig.log->first(), "S: 00 00 30 " + QStringLiteral("00 ").repeated(60));
        QVERIFY(waitFor([&] { return !rig.link->DeviceId.isEmpty(); }));
        QCOMPARE(rig.link->DeviceId, QStringLiteral("QK096A2024001"));
        QCOMPARE(rig.link->ModelCode, QStringLiteral("096"));
        QVERIFY(rig.log->last().startsWith("R: 00 30 51 4B 30 39 36 "));

        ClearChannelRecords(*rig.link);
        QVERIFY(AddChannelQuery(*rig.link, 0, chanproto::kChannelList));
        QVERIFY(SendChannelRecords(rig.device));
        QVERIFY(waitFor([&] { return rig.link->Module(12).Present; }));
        QCOMPARE(rig.link->Module(3).Kind, 32);
        QCOMPARE(rig.link->Module(7).Kind, 64);
        QCOMPARE(rig.link->Module(3).SignalTypes.first().Name, QStringLiteral("±10V"));

        for (int half = 0; half < 2; ++half) {
            ClearChannelRecords(*rig.link);
            for (int n = 1 + half * 6; n <= 6 + half * 6; ++n)
                QVERIFY(AddChannelQuery(*rig.link, n, chanproto::kIdentity));
            QVERIFY(SendChannelRecords(rig.device));
        }
        QVERIFY(waitFor([&] { return !rig.link->Module(12).Id.isEmpty(); }));
        QCOMPARE(rig.link->Module(1).Id, QStringLiteral("CH01-ID"));
        QCOMPARE(rig.link->Module(12).Id, QStringLiteral("CH12-ID"));

        ClearChannelRecords(*rig.link);
        QVERIFY(AddChannelQuery(*rig.link, 3, chanproto::kCompensation, 1));
        QVERIFY(SendChannelRecords(rig.device));
        QVERIFY(waitFor([&] { return rig.link->Module(3).CjcValue > 0; }));
        QCOMPARE(rig.link->Module(3).CjcValue, 23.45);
    }

    void sevenRecordsTravelInTwoReports()
    {
        ChannelRig rig;
        for (int n : {1, 2, 4, 6, 9, 10, 11})
            rig.link->Module(n).Kind = 16;
        ClearChannelRecords(*rig.link);
        for (int n : {1, 2, 4, 6, 9, 10, 11})
            QVERIFY(AddChannelRecord(*rig.link, n, 4, 4.1));
        QVERIFY(SendChannelRecords(rig.device));
        QCOMPARE(rig.sim.reports.size(), 2);
        QCOMPARE(rig.sim.reports.at(0).size(), 65);
        QCOMPARE(rig.sim.records.at(0).size(), 6);
        QCOMPARE(rig.sim.records.at(1).size(), 1);
        QCOMPARE(rig.sim.records.at(1).first().channel, 11);
        QCOMPARE(rig.sim.records.at(0).first().value, hex("00064190"));
        // The first report carries the first three bytes of record 7 after record 6.
        QCOMPARE(rig.sim.reports.at(0).mid(61, 3), hex("0B0002"));
        QCOMPARE(rig.log->size(), 2);
        QVERIFY(rig.log->at(1).startsWith(rig.log->at(0)));
        QCOMPARE(rig.log->at(1).size(), rig.log->at(0).size() + 63 * 3);

        // Six records fit one report.
        ClearChannelRecords(*rig.link);
        for (int n : {1, 2, 4, 6, 9, 10})
            QVERIFY(AddChannelRecord(*rig.link, n, 4, 1.0));
        QVERIFY(SendChannelRecords(rig.device));
        QCOMPARE(rig.sim.reports.size(), 3);

        // Nothing goes out without the device.
        rig.link->HidPresent = false;
        QVERIFY(!SendChannelRecords(rig.device));
        QCOMPARE(rig.sim.reports.size(), 3);
    }

    void readingsOfInputAndSwitchChannels_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<int>("channel");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("type 1 negative 5 decimals") << ChannelDevice::inputReading(3, 1, 100000) << 3 << -1.0 << "-1.00000";
        QTest::newRow("type 2 positive 4 decimals") << ChannelDevice::inputReading(3, 2, 100000) << 3 << 10.0 << "10.00000";
        QTest::newRow("type 0 negative raw") << ChannelDevice::inputReading(8, 0, -123456) << 8 << -1.23456 << "-1.23456";
        QTest::newRow("switches 1 and 16") << ChannelDevice::switchStates(7, 0x80, 0x01) << 7 << 0.0 << "1000000000000001";
    }
    void readingsOfInputAndSwitchChannels()
    {
        QFETCH(QByteArray, record);
        QFETCH(int, channel);
        QFETCH(double, value);
        QFETCH(QString, text);
        ChannelRig rig(true);
        RecordingChannelView view;
        rig.device.RtChannelWindow = &view;
        dm->RealtimeOpen = true;
        const ReadingLogUse shown(channel);
        for (int n : {3, 8}) {
            rig.link->Module(n).Kind = 32;
            rig.link->Module(n).Present = true;
            rig.link->Module(n).ValueFormat = "0.00000";
        }
        rig.link->Module(7).Kind = 64;
        rig.link->Module(7).Present = true;

        rig.sim.sendRecords({record});
        QVERIFY(waitFor([&] { return view.readings.contains(channel); }));
        const Ttd &m = rig.link->Module(channel);
        QCOMPARE(m.ReadingText, text);
        QCOMPARE(view.readings.value(channel), text);
        QCOMPARE(view.counts.value(channel), 1);
        QStandardItemModel *log = dm->rmcl(channel);
        const QStringList fields = Tdm::ReadingLogFields();
        QCOMPARE(log->item(0, int(fields.indexOf("f")))->text(), text);
        QCOMPARE(log->item(0, int(fields.indexOf("dw")))->text(), QStringLiteral("U%1").arg(channel));
        if (m.Kind == 32) {
            QCOMPARE(m.Value, value);
        } else {
            std::array<std::uint8_t, 16> expected{};
            expected[0] = expected[15] = 1;
            QCOMPARE(m.Switches, expected);
            QCOMPARE(view.switches.value(channel), expected);
            QCOMPARE(log->item(0, int(fields.indexOf("f1")))->text(), QStringLiteral("1"));
            QCOMPARE(log->item(0, int(fields.indexOf("f2")))->text(), QStringLiteral("0"));
            QCOMPARE(log->item(0, int(fields.indexOf("f16")))->text(), QStringLiteral("1"));
        }
    }

    // A report shorter than its records: the cut record is no reading (the zero padding after
    // it is not its value); the whole records before it are read.
    void recordCutByAShortReportIsNoReading()
    {
        ChannelRig rig;
        for (int n : {1, 3}) {
            rig.link->Module(n).Kind = 32;
            rig.link->Module(n).Present = true;
            rig.link->Module(n).ValueFormat = "0.00000";
        }
        const QByteArray whole = ChannelDevice::inputReading(3, 2, 100000);
        rig.device.handleHidReport(whole + ChannelDevice::inputReading(1, 2, 250000).left(6));
        QCOMPARE(rig.link->Module(3).ReadingText, QString("10.00000"));
        QCOMPARE(rig.link->Module(1).Stamp.serial, quint64(0));
        QCOMPARE(rig.link->Module(1).ReadingText, QString());
    }

    void recordsOfAbsentOrUnknownChannelsAreIgnored()
    {
        ChannelRig rig;
        rig.link->Module(3).Kind = 32; // not present
        rig.sim.sendRecords({ChannelDevice::inputReading(3, 1, 5), ChannelDevice::inputReading(13, 1, 5)});
        rig.sim.sendRecords({ChannelDevice::inputReading(13, 1, 5)});
        QVERIFY(waitFor([&] { return rig.log->size() == 2; }));
        QCOMPARE(rig.link->Module(3).ReadingText, QString());
        QVERIFY(rig.log->at(0).startsWith("R: 03 00 00 01 00 00 00 05 00 00 0D "));
    }
};

class TestBinaryFuzz : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A packet is taken by its count byte: one whose bytes disagree with it or whose checksum
    // fails, alone in its read, is never parsed nor acknowledged; one whose count holds fewer
    // bytes than its command reads, its checksum holding, is parsed into nothing and
    // acknowledged (the instrument would send it again otherwise).
    void malformedPacketsAreDropped_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<bool>("acknowledged");
        QByteArray oversized = hex("FF2734383641");
        oversized += QByteArray(3000, '4');
        QTest::newRow("longer than the buffer") << oversized << false;
        QTest::newRow("fewer bytes than the count") << hex("0C27343836323" "3") << false;
        QTest::newRow("more bytes than the count") << hex("022734383641") << false;
        QTest::newRow("reading without its flag byte") << hex("0502010300" "04" "0F") << true;
        QTest::newRow("device number cut short") << hex("04050A0A01" "1E") << true;
        QTest::newRow("reading whose checksum fails") << hex("0502010300" "04" "D2") << false;
        QTest::newRow("identity whose checksum fails") << hex("0427" "3438" "36" "C4") << false;
        QTest::newRow("reference cut short") << hex("020F01" "12") << true;
    }
    void malformedPacketsAreDropped()
    {
        QFETCH(QByteArray, chunk);
        QFETCH(bool, acknowledged);
        Links links(false);
        DeviceLink device(links.link, links.aux, links.log);
        ReplyParser handler(&device);
        device.setReplyHandler(&handler);
        TBjb &link = *links.link;
        link.AwaitFirstByte = false;
        link.BinarySerial = true;
        link.DeviceId = "486A2024001";
        link.MeasureValue = "1";
        link.ReferenceText = "2";
        link.SecondValue = "3";
        device.handleMainChunk(chunk);
        QCOMPARE(link.DeviceId, QStringLiteral("486A2024001"));
        QCOMPARE(link.MeasureValue, QStringLiteral("1"));
        QCOMPARE(link.ReferenceText, QStringLiteral("2"));
        QCOMPARE(link.SecondValue, QStringLiteral("3"));
        QVERIFY(link.DeviceNumbers.isEmpty());
        QCOMPARE(links.log->contains("S:A0"), acknowledged);
        // Whatever was left unfinished, the next packet after a pause is taken whole.
        qktest::wait(binproto::kPacketGapMs + 20);
        device.handleMainChunk(hex("0427" "3438" "36" "CD")); // 04+27+34+38+36 = CD
        QCOMPARE(link.DeviceId, QStringLiteral("486"));
        QCOMPARE(links.log->last(), QStringLiteral("S:A0"));
    }

    void randomPacketsAndReportsNeverCrash()
    {
        TestEnv env;
        RecordingSeam seam;
        TBjb &link = *dm->Link;
        DeviceLink device(&link, dm->AuxLink, &dm->CommLog);
        ReplyParser handler(&device);
        device.setReplyHandler(&handler);
        RecordingBinaryView binaryView;
        RecordingChannelView channelView;
        RecordingNotebookView notebookView;
        device.RtBinaryWindow = &binaryView;
        device.RtChannelWindow = &channelView;
        device.NotebookWindow = &notebookView;
        dm->RealtimeOpen = true;
        link.ModelCode = "486";
        link.BuildModelSignalTypes();
        const int notebook = FindOrAppendNotebook("486", "1");
        QVERIFY(!StartBinaryNotebookDownload(device, notebook, "1")); // no port: nothing sent

        QRandomGenerator rng(8);
        const int codes[] = {2, 5, 8, 10, 14, 15, 39, 0, 255};
        for (int round = 0; round < 20000; ++round) {
            const int length = int(rng.bounded(3, round % 100 == 0 ? 1500 : 40));
            QByteArray bytes(length, '\0');
            for (char &c : bytes)
                c = char(rng.bounded(256));
            bytes[1] = char(codes[rng.bounded(int(std::size(codes)))]);
            if (round % 3 == 0)
                bytes[0] = char(rng.bounded(2) ? 2 : length - 2);
            link.AwaitFirstByte = false;
            link.BinarySerial = true;
            link.IsMultiChannel = false;
            link.NotebookDownload = round % 2 == 0;
            link.NotebookStep = int(rng.bounded(0, 8));
            device.handleMainChunk(bytes);
            QVERIFY(link.NotebookStep >= 0 && link.NotebookStep <= 7);

            link.IsMultiChannel = true;
            for (int n = 1; n <= 12; ++n) {
                link.Module(n).Present = rng.bounded(2);
                link.Module(n).Kind = QList<int>{0, 16, 32, 48, 64, 7}.at(rng.bounded(6));
            }
            QByteArray report(int(rng.bounded(0, 70)), '\0');
            for (char &c : report)
                c = char(rng.bounded(256));
            if (report.size() > 1 && round % 4 == 0)
                report[0] = char(rng.bounded(0, 14));
            device.handleHidReport(report);
            QVERIFY(link.ChannelInLen <= 60);

            ClearChannelRecords(link);
            for (int r = 0; r < 20; ++r)
                (void)AddChannelRecord(link, int(rng.bounded(-2, 15)), int(rng.bounded(0, 300)),
                                       (rng.generateDouble() - 0.5) * std::pow(10.0, rng.bounded(0, 12)),
                                       int(rng.bounded(0, 4)), rng.bounded(2), int(rng.bounded(0, 3)),
                                       QString::number(rng.generate(), 2));
            QVERIFY(link.ChannelLen <= kChannelBufSize);
        }
        QVERIFY(!binaryView.shown.isEmpty());
        QVERIFY(!channelView.readings.isEmpty());
    }

    void randomTextsThroughTheEncoders()
    {
        QRandomGenerator rng(9);
        const QString alphabet = QStringLiteral("0123456789.-+eE ,$AZ号");
        for (int round = 0; round < 20000; ++round) {
            QString text;
            for (int i = int(rng.bounded(0, 25)); i > 0; --i)
                text += alphabet.at(rng.bounded(int(alphabet.size())));
            const std::optional<binproto::ValueBytes> v = binproto::EncodeValue(text);
            if (v) {
                QVERIFY((*v)[0] <= binproto::kNegativeFlag + 15);
                const QString back = binproto::DecodeValue(v->data(), 4);
                double original = 0, decoded = 0;
                QVERIFY(ParseDecimal(back, &decoded));
                if (ParseDecimal(text.trimmed(), &original) && qAbs(original) < 1e6)
                    QVERIFY2(qAbs(original - decoded) <= 1e-6 * qMax(1.0, qAbs(original)), qPrintable(text + " " + back));
            }
            const QString codes = EncodeNameCodes(text);
            if (!codes.isEmpty())
                QCOMPARE(binproto::PacketFromText(codes).size(), 10);
            (void)binproto::PacketFromText(text);
        }
    }
};

// What the instrument's side of the line may bring, as the protocol describes it, apart from
// the program's codec: a report (count 8, command 2, type 1, the value's flag and three digit
// bytes, two status bytes, the byte sum), and what the program must make of it.
namespace linewalk {

enum class Kind { Report, Damaged, Misframed, Control, Junk };

struct Write {
    Kind kind = Kind::Junk;
    QByteArray bytes;
    QString value; // a report's value as the program must store it
};

quint8 byteSum(const QByteArray &bytes)
{
    unsigned total = 0;
    for (const char c : bytes)
        total += quint8(c);
    return quint8(total & 0xFF);
}

// The value's text: the digits in decimal, a point before the last (flag AND 0F) - 1 of them
// (zeros in front up to one more digit than that), "-" for a flag above 31.
QString valueText(int flag, quint32 digits)
{
    QString text = QString::number(digits);
    const int decimals = (flag & 0x0F) - 1;
    if (decimals > 0) {
        while (text.size() < decimals + 1)
            text.prepend(QLatin1Char('0'));
        text.insert(text.size() - decimals, QLatin1Char('.'));
    }
    return flag > 31 ? QLatin1Char('-') + text : text;
}

Write report(QRandomGenerator &rng)
{
    const int decimals = int(rng.bounded(0, 5));
    const int flag = (decimals > 0 ? decimals + 1 : 0) | (rng.bounded(2) ? 0x20 : 0);
    const quint32 digits = rng.bounded(1u, 0x1000000u);
    QByteArray bytes;
    bytes += char(8);
    bytes += char(2);
    bytes += char(1);
    bytes += char(flag);
    bytes += char(digits >> 16);
    bytes += char(digits >> 8);
    bytes += char(digits);
    bytes += QByteArray(2, '\0');
    bytes += char(byteSum(bytes));
    return {Kind::Report, bytes, valueText(flag, digits)};
}

// A report with one to three bytes after its command code replaced on the line, half of them by
// a control byte's value, so that its byte sum fails.
Write damaged(QRandomGenerator &rng)
{
    const char controls[] = {'\xA0', '\x0F', '\x55', '\xF0'};
    for (;;) {
        QByteArray bytes = report(rng).bytes;
        const int changes = int(rng.bounded(1, 4));
        for (int i = 0; i < changes; ++i) {
            const int at = int(rng.bounded(2, int(bytes.size())));
            bytes[at] = rng.bounded(2) ? controls[rng.bounded(4)] : char(rng.bounded(256));
        }
        if (byteSum(bytes.chopped(1)) != quint8(bytes.back()))
            return {Kind::Damaged, bytes, QString()};
    }
}

// The command codes of the packets the instrument sends.
bool instrumentCode(quint8 code)
{
    return QList<quint8>{2, 5, 8, 10, 14, 15, 39}.contains(code);
}

// Whether the bytes hold a stretch that a packet's count and command code frame (count c from
// 1, an instrument's code, c + 2 bytes in all) whose byte sum holds: bytes read on after a
// failure would make up a packet there.
bool framesAPacket(const QByteArray &bytes)
{
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i) {
        const int count = quint8(bytes.at(i));
        const qsizetype end = i + count + 1; // the checksum's place
        if (count > 0 && instrumentCode(quint8(bytes.at(i + 1))) && end < bytes.size()
            && byteSum(bytes.mid(i, count + 1)) == quint8(bytes.at(end)))
            return true;
    }
    return false;
}

// Whether such a stretch ends with the last byte: read on, it could swallow what ends them.
bool framesTheLastByte(const QByteArray &bytes)
{
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i) {
        const int count = quint8(bytes.at(i));
        if (count > 0 && instrumentCode(quint8(bytes.at(i + 1))) && i + count + 1 == bytes.size() - 1)
            return true;
    }
    return false;
}

// A report holding 0F and A0 among its value's digits, misframed on the line: a bit of its count
// byte or of its command code flipped, or one of its bytes lost. Its bytes then cannot make up
// the packet they begin (or, a code flipped to another the instrument sends, fail its byte sum);
// they are drawn holding no 55 or F0, not ending in 0F or A0, and framing no packet by the
// oracle's own byte sums: the program must make nothing of them, and acknowledge nothing by
// their 0F and A0.
Write misframed(QRandomGenerator &rng)
{
    for (;;) {
        QByteArray bytes;
        bytes += char(8);
        bytes += char(2);
        bytes += char(rng.bounded(1, 3));
        bytes += char(int(rng.bounded(0, 5)) + 1);
        const char other = char(rng.bounded(256));
        switch (rng.bounded(3)) {
        case 0:
            bytes += QByteArray("\x00\x0F\xA0", 3);
            break;
        case 1:
            bytes += other + QByteArray("\x0F\xA0", 2);
            break;
        default:
            bytes += QByteArray("\x0F\xA0", 2) + other;
            break;
        }
        bytes += QByteArray(2, '\0');
        bytes += char(byteSum(bytes));
        switch (rng.bounded(3)) {
        case 0:
            bytes[0] = char(quint8(bytes.at(0)) ^ (1 << rng.bounded(8)));
            break;
        case 1:
            bytes[1] = char(quint8(bytes.at(1)) ^ (1 << rng.bounded(8)));
            break;
        default:
            bytes.remove(rng.bounded(int(bytes.size())), 1);
            break;
        }
        const bool holdsAcknowledgements = bytes.chopped(1).contains('\x0F') || bytes.chopped(1).contains('\xA0');
        if (!holdsAcknowledgements || bytes.contains('\x55') || bytes.contains('\xF0') || bytes.endsWith('\x0F')
            || bytes.endsWith('\xA0') || framesAPacket(bytes))
            continue;
        return {Kind::Misframed, bytes, QString()};
    }
}

} // namespace linewalk

// A seeded random walk of what the line does to the instrument's writes: reports whole or with
// bytes damaged, reports holding 0F and A0 misframed (a bit of the count or code byte flipped, a
// byte lost), alone or with the instrument's acknowledgement behind them, control bytes (A0, 0F,
// 55, F0), a byte of junk that counts nothing (00), writes lost, a write joined behind a report,
// every read cut at random bytes and coming 0 to 45 ms apart; a command of the program waiting
// for its acknowledgement or not. After each write the state is checked against an oracle of the
// protocol's rules: the last good report's value is stored, each good report acknowledged once
// (A0) and logged once, each wake (55) answered F0 once, 0F or A0 acknowledge only a waiting
// command, a 0F or A0 inside a misframed report never, the acknowledgement ending what came
// behind it does; F0 marks the instrument awake and A0 asleep, and nothing of a damaged report is
// ever obeyed; each damaged report and junk byte counted as dropped, a misframed report's bytes
// once or byte by byte. The seed is printed on failure.
class TestBinaryLineWalk : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void walk_data()
    {
        QTest::addColumn<quint32>("seed");
        for (const quint32 seed : {1u, 2u, 3u, 4u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void walk()
    {
        using linewalk::Kind;
        using linewalk::Write;
        QFETCH(quint32, seed);
        QRandomGenerator rng(seed);
        BinaryRig rig;
        QVERIFY(rig.ok);
        QString value = QStringLiteral("none");
        int reports = 0;
        int wakes = 0;
        int dropped = 0;     // at least
        int droppedMost = 0; // at most: a misframed report's bytes may fail one by one
        rig.link->MeasureValue = value;
        const char controls[] = {'\xA0', '\x0F', '\x55', '\xF0'};
        const auto next = [&]() -> Write {
            switch (rng.bounded(7)) {
            case 0:
            case 1:
                return linewalk::report(rng);
            case 2:
                return linewalk::damaged(rng);
            case 3:
                return linewalk::misframed(rng);
            case 4:
            case 5: {
                const char c = controls[rng.bounded(4)];
                return {Kind::Control, QByteArray(1, c), QString()};
            }
            default:
                return {Kind::Junk, QByteArray(1, '\0'), QString()};
            }
        };
        for (int step = 0; step < 400 && !QTest::currentTestFailed(); ++step) {
            // What goes on the line: a write, a write lost, or a second write behind a report.
            QList<Write> writes{next()};
            if (writes.first().kind == Kind::Report && rng.bounded(3) == 0)
                writes << next();
            // The instrument's acknowledgement behind a misframed report, ending what came (where
            // no stretch of the bytes before it would take it in).
            if (writes.last().kind == Kind::Misframed && rng.bounded(2) == 0) {
                const QByteArray ack(1, rng.bounded(2) ? '\x0F' : '\xA0');
                const QByteArray joined = writes.last().bytes + ack;
                if (!linewalk::framesAPacket(joined) && !linewalk::framesTheLastByte(joined))
                    writes << Write{Kind::Control, ack, QString()};
            }
            if (rng.bounded(8) == 0)
                writes.removeLast(); // lost on the line
            QByteArray line;
            for (const Write &w : std::as_const(writes))
                line += w.bytes;
            const bool waiting = rng.bounded(2);
            rig.link->CommandAcked = false;
            rig.link->WakeAcked = false;
            rig.device.awaitAcknowledgement(waiting);
            // The reads: a byte each at a steady pace, or cut at random bytes.
            QList<QByteArray> reads;
            int paceMs = 0;
            if (rng.bounded(4) == 0) {
                paceMs = int(rng.bounded(2, 46));
                for (const char c : std::as_const(line))
                    reads << QByteArray(1, c);
            } else {
                qsizetype from = 0;
                while (from < line.size()) {
                    const qsizetype size = rng.bounded(3) == 0 ? line.size() - from : rng.bounded(1, int(line.size() - from) + 1);
                    reads << line.mid(from, size);
                    from += size;
                }
            }
            for (const QByteArray &read : std::as_const(reads)) {
                rig.pty.write(read);
                qktest::wait(paceMs > 0 ? paceMs : int(rng.bounded(0, 46)));
            }
            qktest::wait(4 * binproto::kPacketGapMs);
            rig.device.awaitAcknowledgement(false);

            // The oracle.
            bool acked = false;
            bool awake = false;
            for (const Write &w : std::as_const(writes)) {
                switch (w.kind) {
                case Kind::Report:
                    value = w.value;
                    ++reports;
                    break;
                case Kind::Damaged:
                case Kind::Junk:
                    ++dropped;
                    ++droppedMost;
                    break;
                case Kind::Misframed:
                    ++dropped;
                    droppedMost += int(w.bytes.size());
                    break;
                case Kind::Control:
                    switch (w.bytes.at(0)) {
                    case '\xA0':
                        acked = acked || waiting;
                        awake = false;
                        break;
                    case '\x0F':
                        acked = acked || waiting;
                        break;
                    case '\x55':
                        ++wakes;
                        break;
                    default:
                        awake = true;
                        break;
                    }
                    break;
                }
            }
            const QString where = QStringLiteral("seed %1, step %2, %3%4 (%5): ")
                                      .arg(seed)
                                      .arg(step)
                                      .arg(waiting ? "command waiting, " : "")
                                      .arg(paceMs > 0 ? QStringLiteral("a byte every %1 ms").arg(paceMs)
                                                      : QStringLiteral("%1 reads").arg(reads.size()))
                                      .arg(QString::fromLatin1(line.toHex(' ')));
            QVERIFY2(rig.link->MeasureValue == value, qPrintable(where + rig.link->MeasureValue + " for " + value));
            QVERIFY2(rig.pty.receivedBytes.count('\xA0') == reports, qPrintable(where + "acknowledgements"));
            QVERIFY2(rig.pty.receivedBytes.count('\xF0') == wakes, qPrintable(where + "wake answers"));
            QVERIFY2(rig.pty.receivedBytes.size() == reports + wakes, qPrintable(where + "bytes sent"));
            QVERIFY2(rig.log->filter(QRegularExpression("^   R:.. ..")).size() == reports, qPrintable(where + "packets"));
            QVERIFY2(rig.link->CommandAcked == acked, qPrintable(where + "acknowledged"));
            QVERIFY2(rig.link->WakeAcked == awake, qPrintable(where + "awake"));
            QVERIFY2(rig.device.DroppedReceives() >= dropped && rig.device.DroppedReceives() <= droppedMost,
                     qPrintable(where + "dropped"));
        }
    }
};

QK_TEST(TestBinaryCodec)
QK_TEST(TestBinaryLink)
QK_TEST(TestChannelRecords)
QK_TEST(TestBinaryFuzz)
QK_TEST(TestBinaryLineWalk)
#include "test_link_binary.moc"
