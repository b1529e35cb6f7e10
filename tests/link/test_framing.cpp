// Text frames, old-protocol lines, the split routines, the frame, reply and packet gathering
// across reads, the HID report layout, the QK388 records and the log's views: the bytes on the wire
// and in the log.
#include "binary_family.h"
#include "comm_log.h"
#include "text_codec.h"
#include "test_registry.h"

#include <QRandomGenerator>
#include <cstring>
#include <QTest>

using namespace textproto;

namespace {
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}
} // namespace

class TestFraming : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void checksum_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("sum");
        QTest::newRow("OS") << QByteArray(":OS:1:5:0:") << 0x1A;
        QTest::newRow("UCPC") << QByteArray(":UCPC:2:1:") << 0x16;
        QTest::newRow("IDN") << QByteArray(":IDN:") << 0x0F;
        QTest::newRow("high bytes") << QByteArray("\xff\xff") << (0x1FE % 32);
        QTest::newRow("empty") << QByteArray() << 0;
    }
    void checksum()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, sum);
        QCOMPARE(int(FrameChecksum(body)), sum);
    }

    void commandBodies_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("OS") << "OS" << "0" << "" << QByteArray(":OS:1:5:0:");
        QTest::newRow("OS suffix") << "OS" << "12.5" << "5:50:" << QByteArray(":OS:1:5:12.5:5:50:");
        QTest::newRow("MS none") << "MS" << "" << "" << QByteArray(":MS:1:5:");
        QTest::newRow("UCPC") << "UCPC" << "2:" << "1:" << QByteArray(":UCPC:2:1:");
        QTest::newRow("UYL") << "UYL" << "0:" << "" << QByteArray(":UYL:5:0:");
        QTest::newRow("ZERO") << "ZERO" << "3" << "" << QByteArray(":ZERO:1:3:");
        QTest::newRow("IDN ignores fields") << "IDN" << "9" << "9" << QByteArray(":IDN:");
        QTest::newRow("blank fields stay") << "PULS" << "  " << "" << QByteArray(":PULS:1:  ");
        QTest::newRow("unknown") << "XYZ" << "1" << "" << QByteArray();
    }
    void commandBodies()
    {
        QFETCH(QString, name);
        QFETCH(QString, fields);
        QFETCH(QString, suffix);
        QFETCH(QByteArray, body);
        QCOMPARE(CommandBody(name, "1", "5", fields, suffix), body);
    }

    void identityFrameBytes()
    {
        const QByteArray frame = TextFrame(CommandBody("IDN", "1", "5", "", ""));
        QCOMPARE(frame, hex("7B3A49444E3A0F3A7D"));
        const QByteArray os = TextFrame(":OS:1:5:0:");
        QCOMPARE(os, QByteArray("{:OS:1:5:0:\x1a:}"));
    }

    void legacyLines()
    {
        QVERIFY(IsLegacyLine("1:R:ORAN:0:0\n\r"));
        QVERIFY(!IsLegacyLine("IDN"));
    }

    void splitFields_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::newRow("frame") << QByteArray("{:XOS:1:20:") << QList<QByteArray>{"{", "XOS", "1", "20"};
        QTest::newRow("empty between") << QByteArray("a::b") << QList<QByteArray>{"a", "", "b"};
        QTest::newRow("leading") << QByteArray(":a") << QList<QByteArray>{"", "a"};
        QTest::newRow("empty") << QByteArray() << QList<QByteArray>{};
        QTest::newRow("only delimiter") << QByteArray(":") << QList<QByteArray>{""};
    }
    void splitFields()
    {
        QFETCH(QByteArray, text);
        QFETCH(QList<QByteArray>, pieces);
        QCOMPARE(SplitFields(text, ":"), pieces);
        QStringList asText;
        for (const QByteArray &p : pieces)
            asText << QString::fromLatin1(p);
        QCOMPARE(SplitFields(QString::fromLatin1(text), QStringLiteral(":")), asText);
    }

    void framesKeepTheirEnd_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<QList<QByteArray>>("replies");
        const QByteArray xos = "{:XOS:1:20:0:25.0:0:1.203:\x05:}";
        const QByteArray xms = "{:XMS:2:20:1.1:25.0:0:30.5:\x11:}";
        QTest::newRow("XOS and XMS") << xos + xms << QList<QByteArray>{xos, xms};
        QTest::newRow("partial tail") << xos + "{:XMS:2" << QList<QByteArray>{xos, "{:XMS:2"};
        QTest::newRow("no end") << QByteArray("{:XID") << QList<QByteArray>{"{:XID"};
        QTest::newRow("HID zeros after") << xos + QByteArray(5, '\0') << QList<QByteArray>{xos, QByteArray(5, '\0')};
    }
    void framesKeepTheirEnd()
    {
        QFETCH(QByteArray, chunk);
        QFETCH(QList<QByteArray>, replies);
        const QList<QByteArray> got = SplitFramesKeepEnd(chunk, kFrameEnd);
        QCOMPARE(got, replies);
        for (const QByteArray &r : got.mid(0, 1))
            QVERIFY(r.endsWith(":}") || !chunk.contains(":}"));
    }

    void oldRepliesGetTheirPrefixBack()
    {
        const QByteArray chunk = "1:F:MRMD:101.25:KPA:1:F:PW24V:1:";
        const QList<QByteArray> replies = SplitOldReplies(chunk, kOldReplySplit);
        QCOMPARE(replies, (QList<QByteArray>{"1:F:MRMD:101.25:KPA", "1:F:PW24V:1:"}));
        QCOMPARE(SplitOldReplies("1:F:OTYPE:QK388:", kOldReplySplit), QList<QByteArray>{"1:F:OTYPE:QK388:"});
    }

    void hidReportCarries45Bytes()
    {
        QByteArray report(65, '\x77');
        const QByteArray frame(50, 'a');
        PutFrameInHidReport(report, frame);
        QCOMPARE(report.size(), 65);
        QCOMPARE(report.at(0), '\0');
        QCOMPARE(report.mid(1, 45), QByteArray(45, 'a'));
        QCOMPARE(report.mid(46), QByteArray(19, '\x77')); // the rest keeps what it held

        const QByteArray idn = TextFrame(":IDN:");
        PutFrameInHidReport(report, idn);
        QCOMPARE(report.mid(1, idn.size()), idn);
        QCOMPARE(report.mid(1 + idn.size(), 45 - idn.size()), QByteArray(45 - idn.size(), '\0'));

        QByteArray shortReport;
        PutFrameInHidReport(shortReport, idn);
        QCOMPARE(shortReport.size(), 65);
    }

    void channelRecordLength_data()
    {
        QTest::addColumn<int>("emptyRecord"); // index of the first record with 0 0, -1 none
        QTest::addColumn<int>("length");
        QTest::newRow("full") << -1 << 60;
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("third") << 2 << 20;
        QTest::newRow("sixth") << 5 << 50;
    }
    void channelRecordLength()
    {
        QFETCH(int, emptyRecord);
        std::uint8_t buffer[64];
        std::fill(std::begin(buffer), std::end(buffer), 0x11);
        if (emptyRecord >= 0)
            buffer[10 * emptyRecord] = buffer[10 * emptyRecord + 1] = 0;
        buffer[10 * 3] = 0; // one zero byte alone ends nothing
        QFETCH(int, length);
        QCOMPARE(ChannelRecordsLength(buffer), length);
    }

    void binaryFamilyFirstByte_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<bool>("binary");
        QTest::newRow("F0") << hex("F0") << true;
        QTest::newRow("F0 F0") << hex("F0F0") << false;
        QTest::newRow("0F") << hex("0F") << false;
        QTest::newRow("text") << QByteArray("{:XIDN") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void binaryFamilyFirstByte()
    {
        QFETCH(QByteArray, chunk);
        QFETCH(bool, binary);
        QCOMPARE(MarksBinaryFamily(chunk), binary);
    }

    // Old-protocol replies cut once at every byte position: each handed on once and whole
    // (the closing colon of a reply followed by the next one goes with the cut, as in one
    // read), never a piece of one; a notebook record may hold any byte, the cut ":1:F" and a
    // reply header too.
    void oldRepliesCarriedAcrossReads_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QList<QByteArray>>("replies");
        const QByteArray pressure = "1:F:MRMD:101.25:KPA:";
        const QByteArray loop = "1:F:PW24V:1:";
        const QByteArray range = "1:F:ORAN:-0.1:2.5:";
        const QByteArray end = QByteArray(kMdataHeader) + QByteArray("\x01\x00\x00\x80", 4) + QByteArray(13, '\0') + ':';
        const auto notebook = [](const QByteArray &record) { return QByteArray(kMdataHeader) + record + ':'; };
        const QByteArray plain = notebook(QByteArray("\x3c\x00\x00\x00\x40\x9c\x00\x00\x05\x00\x00\x00\x01\x00\x03\x04\x00", 17));
        const QByteArray holding = notebook(QByteArray("\x01:1:F:MDATA:\x00\x00\x00\x80:1:F", 17));
        QTest::newRow("pressure reading") << pressure << QList<QByteArray>{pressure};
        QTest::newRow("range, reading, loop supply") << range + pressure + loop << QList<QByteArray>{range, pressure, loop};
        QTest::newRow("notebook record and end marker") << plain + end << QList<QByteArray>{plain, end};
        QTest::newRow("record holding the cut and a header") << holding + plain + end << QList<QByteArray>{holding, plain, end};
    }
    void oldRepliesCarriedAcrossReads()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QList<QByteArray>, replies);
        // A reply without the colon that the cut took.
        const auto open = [](QList<QByteArray> list) {
            for (QByteArray &reply : list)
                reply = reply.startsWith(kMdataHeader) ? reply.left(int(sizeof(kMdataHeader)) - 1 + kMdataRecordSize)
                                                       : reply.endsWith(':') ? reply.chopped(1) : reply;
            return list;
        };
        for (int cut = 0; cut <= stream.size(); ++cut) {
            OldReplyCarry carry(2000);
            QList<QByteArray> got = carry.take(stream.left(cut));
            got += carry.take(stream.mid(cut));
            QCOMPARE(open(got), open(replies));
            QVERIFY(carry.pending().isEmpty());
            QCOMPARE(carry.droppedPieces(), 0);
        }
    }

    // What never reaches the parser: a reply over the bound, one the instrument gave up on
    // before a new reply or a text frame began, a notebook reply cut short by the next.
    void unfinishedOldRepliesDropped_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QList<QByteArray>>("replies");
        QTest::addColumn<int>("bound");
        const QByteArray pressure = "1:F:MRMD:200:KPA:";
        const QByteArray frame = TextFrame(":XIDN:416A2024001:");
        const QByteArray record = QByteArray(kMdataHeader) + QByteArray(17, '\x02') + ':';
        QTest::newRow("over the bound") << QByteArray("1:F:OTYPE:QK3886A20240") << pressure << QList<QByteArray>{pressure} << 16;
        QTest::newRow("replaced by a reply") << QByteArray("1:F:MRMD:100:K") << pressure << QList<QByteArray>{pressure} << 2000;
        QTest::newRow("replaced by a frame") << QByteArray("1:F:MRMD:100") << frame << QList<QByteArray>{frame} << 2000;
        QTest::newRow("notebook reply cut short") << QByteArray(kMdataHeader) + QByteArray(16, '\x7f') << record
                                                  << QList<QByteArray>{record} << 2000;
    }
    void unfinishedOldRepliesDropped()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(QList<QByteArray>, replies);
        QFETCH(int, bound);
        OldReplyCarry carry(bound);
        QVERIFY(carry.take(first).isEmpty());
        QCOMPARE(carry.take(second), replies);
        QCOMPARE(carry.droppedPieces(), 1);
        QVERIFY(carry.pending().isEmpty());
    }

    // A stream cut at every byte position: each frame is handed on once, whole, and nothing
    // received is lost.
    void framesCarriedAcrossReads_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QList<QByteArray>>("frames");
        const QByteArray xms = TextFrame(":XMS:2:1:12.345:0:");
        const QByteArray xidn = TextFrame(":XIDN:416A2024001:");
        QTest::newRow("one frame") << xms << QList<QByteArray>{xms};
        QTest::newRow("three frames") << xidn + xms + xidn << QList<QByteArray>{xidn, xms, xidn};
        // An old-protocol reply holds no frame start: it is handed on as it comes.
        QTest::newRow("old reply then frame") << QByteArray("1:F:OTYPE:QK3886:") + xms << QList<QByteArray>{xms};
    }
    void framesCarriedAcrossReads()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QList<QByteArray>, frames);
        for (int cut = 0; cut <= stream.size(); ++cut) {
            FrameCarry carry(2000);
            QList<QByteArray> got = carry.take(stream.left(cut));
            got += carry.take(stream.mid(cut));
            QCOMPARE(got.join(), stream);
            QList<QByteArray> whole;
            for (const QByteArray &p : std::as_const(got))
                if (p.contains('{'))
                    whole << p;
            QCOMPARE(whole, frames);
            QVERIFY(carry.pending().isEmpty());
            QCOMPARE(carry.droppedPieces(), 0);
        }
    }

    void unfinishedFramesDropped()
    {
        const QByteArray xms = TextFrame(":XMS:2:1:12.345:0:");
        // Over the bound: dropped, never parsed; the next frame is whole.
        FrameCarry carry(16);
        QVERIFY(carry.take(xms.left(17)).isEmpty());
        QCOMPARE(carry.droppedPieces(), 1);
        QVERIFY(carry.pending().isEmpty());
        QCOMPARE(carry.take(xms.mid(17)), QList<QByteArray>{xms.mid(17)}); // the tail alone is no frame start
        // A frame start the instrument gave up on is not glued to the next frame.
        FrameCarry again(2000);
        QVERIFY(again.take(xms.left(12)).isEmpty());
        QCOMPARE(again.take(xms), QList<QByteArray>{xms});
        QCOMPARE(again.droppedPieces(), 1);
    }

    // A binary-family packet gathered by its count byte across any cut; control bytes alone.
    void packetsGatheredByTheirCount()
    {
        const QByteArray packet = hex("0C" "27" "3438364132303234303031" "00");
        QByteArray full = packet;
        full[full.size() - 1] = char(binproto::Checksum(packet.left(packet.size() - 1)));
        QCOMPARE(full.size(), 14);
        for (int cut = 1; cut < full.size(); ++cut) {
            binproto::PacketGatherer g;
            QVERIFY(g.take(full.left(cut), 0, binproto::kPacketGapMs, false).isEmpty());
            const auto items = g.take(full.mid(cut), 10, binproto::kPacketGapMs, false);
            // A first read of the single byte 0x0C is no control byte: it starts the packet.
            QVERIFY2(items.size() == 1 && items.first().kind == binproto::PacketGatherer::Item::Kind::Packet,
                     QByteArray::number(cut));
            QCOMPARE(items.first().bytes, full);
        }
        binproto::PacketGatherer g;
        QCOMPARE(g.take(hex("A0"), 0, 50, false).value(0).kind, binproto::PacketGatherer::Item::Kind::Control);
        QCOMPARE(g.take(hex("55A0"), 0, 50, false).value(0).kind, binproto::PacketGatherer::Item::Kind::ControlPair);
        QCOMPARE(g.take(hex("0F55"), 0, 50, false).value(0).kind, binproto::PacketGatherer::Item::Kind::ControlPair);
        QCOMPARE(g.take(hex("0F"), 0, 50, true).value(0).kind, binproto::PacketGatherer::Item::Kind::Control);
    }

    // Wake bytes behind a whole packet in the same read (the instrument waking the program for
    // its next packet, or answering the program's wake that crossed its packet on the line):
    // the packet is handed on, then each wake byte, wherever a read cuts them.
    void wakeBytesBehindAPacket_data()
    {
        QTest::addColumn<QByteArray>("behind");
        QTest::newRow("F0") << hex("F0");
        QTest::newRow("55") << hex("55");
        QTest::newRow("55 F0") << hex("55F0");
        QTest::newRow("F0 55") << hex("F055");
    }
    void wakeBytesBehindAPacket()
    {
        QFETCH(QByteArray, behind);
        const QByteArray packet = binproto::WithChecksum(hex("0C27") + "486A2024001");
        const QByteArray stream = packet + behind;
        using Kind = binproto::PacketGatherer::Item::Kind;
        for (int cut = 0; cut < stream.size(); ++cut) {
            binproto::PacketGatherer g;
            QList<binproto::PacketGatherer::Item> items = g.take(stream.left(cut), 0, binproto::kPacketGapMs, false);
            items += g.take(stream.mid(cut), 10, binproto::kPacketGapMs, false);
            QVERIFY2(items.size() == 1 + behind.size(), QByteArray::number(cut));
            QCOMPARE(items.first().kind, Kind::Packet);
            QCOMPARE(items.first().bytes, packet);
            for (int i = 0; i < behind.size(); ++i) {
                QCOMPARE(items.at(1 + i).kind, Kind::Control);
                QCOMPARE(items.at(1 + i).bytes, behind.mid(i, 1));
            }
            QCOMPARE(g.droppedPackets(), 0);
            QVERIFY(g.pending().isEmpty());
        }
    }

    // What a read brings is read on item after item, in any order and however the reads cut
    // it: control bytes at the head of a read (the acknowledgement with the answer to a wake the
    // program sent while waiting for it, or with the instrument's next packet), and whatever
    // follows a whole packet (the acknowledgement of the program's command sent behind the
    // instrument's report, its next packet, a wake answer between two packets). The control
    // bytes come out as controls, each packet whole and once. A 0F is the acknowledgement when a
    // command awaits one, or when a wake byte or nothing follows it in time; before anything
    // else it is the count of a packet of 15 (an identity of 14 characters).
    void itemsReadOnInAnyOrder_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<bool>("ackAwaited");
        QTest::addColumn<QStringList>("expected"); // "control XX" or "packet XX XX ..."
        // A reading: command 2, type 1, 12.345 (flag 4, digits 0x003039), two flag bytes, and
        // the byte sum (worked out by hand).
        const QByteArray reading = hex("08" "02" "01" "04003039" "00" "00" "78");
        // Another: 2.5 (flag 2, digits 0x000019), byte sum 0x26.
        const QByteArray second = hex("08" "02" "01" "02000019" "00" "00" "26");
        // The identity of 14 characters: count 15, command 39, the characters, the byte sum.
        const QByteArray identity = hex("0F" "27") + "486A2024001234" + hex("0B");
        const auto packet = [](const QByteArray &p) { return QStringLiteral("packet ") + QString::fromLatin1(p.toHex(' ')); };
        QTest::newRow("A0 F0") << hex("A0F0") << true << QStringList{"control a0", "control f0"};
        QTest::newRow("0F F0") << hex("0FF0") << true << QStringList{"control 0f", "control f0"};
        QTest::newRow("0F F0, nothing awaited") << hex("0FF0") << false << QStringList{"control 0f", "control f0"};
        QTest::newRow("A0 and a packet") << hex("A0") + reading << false << QStringList{"control a0", packet(reading)};
        QTest::newRow("A0, a packet, 55") << hex("A0") + reading + hex("55") << false
                                          << QStringList{"control a0", packet(reading), "control 55"};
        QTest::newRow("A0, a packet, F0") << hex("A0") + reading + hex("F0") << true
                                          << QStringList{"control a0", packet(reading), "control f0"};
        QTest::newRow("0F 55 and a packet") << hex("0F55") + reading << false
                                            << QStringList{"control 0f", "control 55", packet(reading)};
        QTest::newRow("a packet, A0") << reading + hex("A0") << true << QStringList{packet(reading), "control a0"};
        QTest::newRow("a packet, 0F") << reading + hex("0F") << true << QStringList{packet(reading), "control 0f"};
        QTest::newRow("a packet, 0F, nothing awaited") << reading + hex("0F") << false
                                                       << QStringList{packet(reading), "control 0f"};
        QTest::newRow("a packet, A0 55") << reading + hex("A055") << true
                                         << QStringList{packet(reading), "control a0", "control 55"};
        QTest::newRow("a packet, 0F 55") << reading + hex("0F55") << false
                                         << QStringList{packet(reading), "control 0f", "control 55"};
        QTest::newRow("two packets") << reading + second << false << QStringList{packet(reading), packet(second)};
        QTest::newRow("a packet, F0, a packet") << reading + hex("F0") + second << true
                                                << QStringList{packet(reading), "control f0", packet(second)};
        QTest::newRow("packet counting 15") << identity << false << QStringList{packet(identity)};
        QTest::newRow("packet counting 15, 55") << identity + hex("55") << false
                                                << QStringList{packet(identity), "control 55"};
        QTest::newRow("0F 55 and a packet counting 15") << hex("0F55") + identity << false
                                                        << QStringList{"control 0f", "control 55", packet(identity)};
    }
    void itemsReadOnInAnyOrder()
    {
        QFETCH(QByteArray, stream);
        QFETCH(bool, ackAwaited);
        QFETCH(QStringList, expected);
        const int gap = binproto::kPacketGapMs;
        // A pair read alone (0F 55) is its two control bytes acted on together.
        const auto describe = [](const QList<binproto::PacketGatherer::Item> &items) {
            QStringList out;
            for (const auto &item : items) {
                if (item.kind == binproto::PacketGatherer::Item::Kind::Packet)
                    out << QStringLiteral("packet ") + QString::fromLatin1(item.bytes.toHex(' '));
                else
                    for (char c : item.bytes)
                        out << QStringLiteral("control ") + QString::fromLatin1(QByteArray(1, c).toHex());
            }
            return out;
        };
        // In two reads, cut at every byte (cut 0: one read); what waits is settled when its
        // time is up.
        for (int cut = 0; cut < stream.size(); ++cut) {
            binproto::PacketGatherer g;
            QList<binproto::PacketGatherer::Item> items = g.take(stream.left(cut), 0, gap, ackAwaited);
            items += g.take(stream.mid(cut), 10, gap, ackAwaited);
            items += g.expire(10 + gap + 1, gap);
            QVERIFY2(describe(items) == expected, qPrintable(QStringLiteral("cut at %1: ").arg(cut)
                                                             + describe(items).join(QLatin1String(" | "))));
            QCOMPARE(g.droppedPackets(), 0);
            QVERIFY(g.pending().isEmpty());
        }
        // One byte a read.
        binproto::PacketGatherer g;
        QList<binproto::PacketGatherer::Item> items;
        for (int i = 0; i < stream.size(); ++i)
            items += g.take(stream.mid(i, 1), i, gap, ackAwaited);
        items += g.expire(stream.size() + gap + 1, gap);
        QCOMPARE(describe(items), expected);
        QCOMPARE(g.droppedPackets(), 0);
    }

    // A lone 0F that nothing follows waits no longer than the rest of a packet may take: then
    // it is the acknowledgement, and nothing of it is dropped.
    void loneAcknowledgementSettledInTime()
    {
        const int gap = binproto::kPacketGapMs;
        binproto::PacketGatherer g;
        QVERIFY(g.take(hex("0F"), 0, gap, false).isEmpty());
        QVERIFY(g.expire(gap, gap).isEmpty());
        const auto items = g.expire(gap + 1, gap);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().kind, binproto::PacketGatherer::Item::Kind::Control);
        QCOMPARE(items.first().bytes, hex("0F"));
        // A read after that time finds it settled too, before what the read brings.
        QVERIFY(g.take(hex("0F"), 100, gap, false).isEmpty());
        const auto late = g.take(hex("A0"), 100 + gap + 1, gap, false);
        QCOMPARE(late.size(), 2);
        QCOMPARE(late.at(0).bytes + late.at(1).bytes, hex("0FA0"));
        QCOMPARE(g.droppedPackets(), 0);
    }

    // A packet that fails is never handed on. One whose checksum fails is dropped whole; of one
    // that cannot be a packet of the instrument (short when its time is up, count 0, a command
    // the instrument never sends) all bytes but the first are read on, so a control byte behind
    // it is taken and a good packet behind it too, once what they joined has failed in turn; an
    // acknowledgement behind what failed is one only when nothing follows it in time.
    // The failures counted by hand, one for each byte read as a count that failed.
    void badPacketsDropped_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("firstItems"); // what the first read hands on
        QTest::addColumn<int>("laterMs");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QByteArray>("secondItems"); // what the later read hands on before its packet
        QTest::addColumn<int>("dropped");
        const QByteArray good = hex("02" "0500" "07");
        // The identity packet of the instrument, short by seven bytes: 0C, then 27 34 38 36 32,
        // each followed by no command of the instrument, and 33 alone fail.
        QTest::newRow("short, rest never came") << hex("0C27343836323" "3") << QByteArray() << 200 << good << QByteArray() << 7;
        // 02 05 00 08 (sum 07) fails whole, then 00.
        QTest::newRow("checksum fails, count 0 behind") << hex("0205000800") << QByteArray() << 0 << good << QByteArray() << 2;
        // 02 05 00 08 fails whole; the A0 behind waits for what follows it: nothing in time, so it
        // ended what came and is the acknowledgement.
        QTest::newRow("checksum fails, A0 behind") << hex("02050008A0") << QByteArray() << 200 << good << hex("A0") << 1;
        // The same A0 with the good packet right behind it: it may be a byte of what failed, and
        // acknowledges nothing.
        QTest::newRow("checksum fails, A0 and a packet behind")
            << hex("02050008A0") << QByteArray() << 0 << good << QByteArray("after failure:\xA0") << 1;
        // 00 fails; 07 gathers the good packet into a packet of 7 that fails when its time is up.
        QTest::newRow("count 0") << hex("0007") << QByteArray() << 0 << good << QByteArray() << 2;
    }
    void badPacketsDropped()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, firstItems);
        QFETCH(int, laterMs);
        QFETCH(QByteArray, second);
        QFETCH(QByteArray, secondItems);
        QFETCH(int, dropped);
        const auto joined = [](const QList<binproto::PacketGatherer::Item> &items) {
            QByteArray bytes;
            for (const auto &item : items) {
                if (item.kind == binproto::PacketGatherer::Item::Kind::Packet)
                    bytes += "packet:";
                if (item.afterFailure)
                    bytes += "after failure:";
                bytes += item.bytes;
            }
            return bytes;
        };
        binproto::PacketGatherer g;
        QCOMPARE(joined(g.take(first, 0, binproto::kPacketGapMs, false)), firstItems);
        auto items = g.take(second, laterMs, binproto::kPacketGapMs, false);
        items += g.expire(laterMs + 1000, binproto::kPacketGapMs);
        QCOMPARE(joined(items), secondItems + "packet:" + second);
        QCOMPARE(g.droppedPackets(), dropped);
    }

    void logLines()
    {
        QCOMPARE(commlog::SentLine(TextFrame(":IDN:")), QStringLiteral("S: {:IDN:\x0f:}"));
        QCOMPARE(commlog::ReplyLine("{:XIDN:416A:"), QStringLiteral("   R: {:XIDN:416A:"));
        QCOMPARE(commlog::BinaryReplyLine(hex("F00102")), QStringLiteral("   R:F0 01 02"));
        QCOMPARE(commlog::ControlByteLine(0x55), QStringLiteral("S:55"));
        QStringList log;
        commlog::AppendReply(&log, " \r\n");
        QVERIFY(log.isEmpty());
    }

    void logViews_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("shown");
        QTest::newRow("hex IDN") << "S: {:IDN:" << int(commlog::View::Hex) << "S: 7B 3A 49 44 4E 3A ";
        QTest::newRow("decimal") << "S: {:" << int(commlog::View::Decimal) << "S: 123 58 ";
        QTest::newRow("reply hex") << "   R: 1:F" << int(commlog::View::Hex) << "   52 3A 20 31 3A 46 ";
        QTest::newRow("text") << "S: {:IDN:" << int(commlog::View::Text) << "S: {:IDN:";
        QTest::newRow("checksum byte") << QString("S: ") + QChar(0x1a) << int(commlog::View::Hex) << "S: 1A ";
        QTest::newRow("short") << "S:" << int(commlog::View::Hex) << "S:";
    }
    void logViews()
    {
        QFETCH(QString, line);
        QFETCH(int, view);
        QFETCH(QString, shown);
        QCOMPARE(commlog::ViewLine(line, commlog::View(view)), shown);
    }

    // Random bytes of any length, cut at random: no splitter or slot filler may read or
    // write outside its buffers (run under AddressSanitizer with -DQK_SANITIZE=ON).
    void randomBytesNeverCrash()
    {
        QRandomGenerator rng(20240611);
        for (int round = 0; round < 3000; ++round) {
            const int length = int(rng.bounded(0, round < 100 ? 8 : 300));
            QByteArray bytes(length, '\0');
            for (char &c : bytes)
                c = char(rng.bounded(256));
            if (round % 3 == 0 && length > 4) // sprinkle the delimiters
                bytes.replace(int(rng.bounded(length - 4)), 4, round % 2 ? ":1:F" : ":}:}");
            (void)SplitFields(bytes, ":");
            (void)SplitFramesKeepEnd(bytes, kFrameEnd);
            (void)SplitOldReplies(bytes, kOldReplySplit);
            (void)SplitFields(bytes, QByteArray());
            FrameCarry carry(64);
            (void)carry.take(bytes);
            QVERIFY(carry.pending().size() <= 64);
            OldReplyCarry replies(64);
            const qsizetype cut = length ? qsizetype(rng.bounded(length)) : 0;
            for (const QByteArray &read : {bytes.left(cut), bytes.mid(cut)})
                for (const QByteArray &reply : replies.take(read))
                    QVERIFY(MdataRecordBytes(reply).size() == 0 || MdataRecordBytes(reply).size() == kMdataRecordSize);
            QVERIFY(replies.pending().size() <= 64);
            binproto::PacketGatherer packets;
            for (const auto &item : packets.take(bytes, 0, 50, round % 2 == 0))
                if (item.kind == binproto::PacketGatherer::Item::Kind::Packet)
                    QCOMPARE(item.bytes.size(), static_cast<std::uint8_t>(item.bytes.at(0)) + 2);
            QByteArray report;
            PutFrameInHidReport(report, bytes);
            QCOMPARE(report.size(), 65);
            std::uint8_t buffer[64] = {};
            std::memcpy(buffer, bytes.constData(), size_t(std::min<qsizetype>(64, bytes.size())));
            QVERIFY(ChannelRecordsLength(buffer) <= 60);
            (void)commlog::ViewLine(QString::fromLatin1(bytes), commlog::View::Hex);
            // Whatever the cut, the pieces put together give the chunk back.
            QCOMPARE(SplitFramesKeepEnd(bytes, kFrameEnd).join(), bytes);
        }
    }
};

QK_TEST(TestFraming)
#include "test_framing.moc"
