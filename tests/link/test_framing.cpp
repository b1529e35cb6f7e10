// Text frames, old-protocol lines, the split routines, the HID report layout, the QK388
// record slots and the log's views: the bytes on the wire and in the log.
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

    void mdataSlots_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("stored");
        QTest::newRow("two replies") << 66 << 34;
        QTest::newRow("55") << 55 << 34;
        QTest::newRow("54 never overruns") << 54 << 34;
        QTest::newRow("27") << 27 << 17;
        QTest::newRow("30") << 30 << 20;
        QTest::newRow("26 too short") << 26 << 0;
    }
    void mdataSlots()
    {
        QFETCH(int, length);
        QByteArray chunk;
        for (int i = 0; i < length; ++i)
            chunk += char(i);
        MdataRecordSlots records{};
        QFETCH(int, stored);
        QCOMPARE(FillMdataSlots(chunk, records), stored);
        if (length > 54) {
            QCOMPARE(int(records[0][0]), 10);
            QCOMPARE(int(records[0][16]), 26);
            QCOMPARE(int(records[1][0]), 38);
            QCOMPARE(int(records[1][16]), 54);
        } else if (length >= 27) {
            QCOMPARE(int(records[0][0]), 10);
            QCOMPARE(int(records[1][0]), length > 27 ? 27 : 0);
        }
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
            MdataRecordSlots records{};
            QVERIFY(FillMdataSlots(bytes, records) <= 34);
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
