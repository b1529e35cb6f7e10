// The 12-channel window's records as bytes in the link's buffer, the batch limit of a group
// command, and the pulse dialog as the technician fills it.
#include "channel_commands.h"
#include "channel_records.h"
#include "pulse_dialog.h"
#include "test_registry.h"

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {
QByteArray record(const TBjb &link, int k)
{
    // Records lie back to back, 10 bytes each, so record 2 starts at byte 20. The bytes are copied
    // out, and k is not checked: it must be below ChannelLen / 10.
    return QByteArray(reinterpret_cast<const char *>(link.ChannelBuf.data()) + 10 * k, 10);
}

std::uint32_t valueOf(const QByteArray &r)
{
    // Bytes 4 to 7 hold the value with the highest byte first. char may be signed, so each byte
    // goes through uint8_t first; otherwise 0xf8 would be widened with ones and spoil the bytes
    // above it.
    return (std::uint32_t(std::uint8_t(r[4])) << 24) | (std::uint32_t(std::uint8_t(r[5])) << 16)
        | (std::uint32_t(std::uint8_t(r[6])) << 8) | std::uint32_t(std::uint8_t(r[7]));
}

std::uint32_t scaled(double value, int code)
{
    // The expectation is computed with chanproto rather than written out, so the frequency checks
    // are about which value lands in which record.
    std::int64_t out = 0;
    chanproto::ScaledDown(value, chanproto::OutputScale(code), out);
    return std::uint32_t(out);
}
} // namespace

// The record tests start each row from a fresh TBjb, put the built records into the link and
// compare the raw bytes, so a changed layout shows up even when the builders agree with each
// other. Byte 0 is the channel.
class TestChannelCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sampleRateRecord_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("row 9, code 2, 2000") << 9 << 2 << "2000" << QByteArray::fromHex("09500212000000000000");
        // Byte 2 is 02 for code 2, 01 for code 0 and 00 for code 5, so code 0 is not sent as zero.
        QTest::newRow("code 0 marks 1") << 1 << 0 << "2.5" << QByteArray::fromHex("01500100000000000000");
        QTest::newRow("other code, 100") << 12 << 5 << "100" << QByteArray::fromHex("0c50000b000000000000");
        // A rate of 7 leaves byte 3 at 00, the same byte that 2.5 gives above.
        QTest::newRow("a rate not offered") << 3 << 2 << "7" << QByteArray::fromHex("03500200000000000000");
    }
    void sampleRateRecord()
    {
        QFETCH(int, channel);
        QFETCH(int, code);
        QFETCH(QString, rate);
        QFETCH(QByteArray, bytes);
        TBjb link;
        PutSingleRecord(link, SampleRateRecord(channel, code, rate));
        QCOMPARE(link.ChannelLen, 10);
        QCOMPARE(record(link, 0), bytes);
    }

    void analogOutput_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("value");
        QTest::addColumn<QList<int>>("types");   // byte 3 of each record
        QTest::addColumn<QList<int>>("commands"); // byte 1
        QTest::addColumn<QList<int>>("flags");    // byte 2
        // One frequency output takes three records: type 12 carries the 1000, type 13 the 5 and
        // type 14 the 0 that analogOutput() passes as the last arguments.
        QTest::newRow("frequency with the dialog's defaults") << 12 << 1000.0 << QList<int>{12, 13, 14}
                                                              << QList<int>{0, 0, 0} << QList<int>{2, 2, 2};
        QTest::newRow("thermocouple 103") << 103 << 100.0 << QList<int>{3} << QList<int>{3} << QList<int>{0};
        QTest::newRow("resistance thermometer 201") << 201 << 100.0 << QList<int>{1} << QList<int>{3} << QList<int>{1};
        // 500000 is 0x0007a120, so -500000 is 0xfff85ee0; replacing the top four bits with 0001
        // gives the 1ff85ee0 checked at the end of analogOutput().
        QTest::newRow("negative mV keeps its sign") << 4 << -5.0 << QList<int>{4} << QList<int>{0} << QList<int>{2};
    }
    void analogOutput()
    {
        QFETCH(int, code);
        QFETCH(double, value);
        QFETCH(QList<int>, types);
        QFETCH(QList<int>, commands);
        QFETCH(QList<int>, flags);
        TBjb link;
        link.Module(2).Present = true;
        link.Module(2).Kind = KindAnalogOutputChannel;
        QVERIFY(AddChannelRecords(link, 2, AnalogOutputRecords(code, value, 5, 0)));
        QCOMPARE(link.ChannelLen, 10 * int(types.size()));
        for (int k = 0; k < types.size(); ++k) {
            const QByteArray r = record(link, k);
            // AnalogOutputRecords() is not told the channel; byte 0 comes from the channel given
            // to AddChannelRecords().
            QCOMPARE(int(r[0]), 2);
            QCOMPARE(int(std::uint8_t(r[1])), commands[k]);
            QCOMPARE(int(std::uint8_t(r[2])), flags[k]);
            QCOMPARE(int(std::uint8_t(r[3])), types[k]);
        }
        if (code == 12) {
            QCOMPARE(valueOf(record(link, 0)), scaled(1000, 12));
            QCOMPARE(valueOf(record(link, 1)), scaled(5, 13));
            QCOMPARE(valueOf(record(link, 2)), 0u);
        }
        // -5 on code 4 is -500000: two's complement with the top four bits set to 0001.
        if (code == 4)
            QCOMPARE(record(link, 0).mid(4, 4), QByteArray::fromHex("1ff85ee0"));
    }

    void readRecords_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("action");
        QTest::addColumn<QByteArray>("bytes");
        // Switch inputs: type 1 with the 24 V option, all sixteen switches, the read selector.
        QTest::newRow("switch input read once") << int(KindSwitchInputChannel) << int(ChannelAction::ReadOnce)
                                                << QByteArray::fromHex("05001021ffff00000000");
        QTest::newRow("switch input stop") << int(KindSwitchInputChannel) << int(ChannelAction::Stop)
                                           << QByteArray::fromHex("05000021ffff00000000");
        // Every row passes type code 7. It shows as 07 in byte 3 here and for the switch output,
        // while a switch input sends 21 instead.
        QTest::newRow("analog input continuous") << int(KindAnalogInputChannel) << int(ChannelAction::Continuous)
                                                 << QByteArray::fromHex("05002007000000000000");
        // A switch output takes its type code with every switch off, 24 V or not.
        QTest::newRow("switch output type") << int(KindSwitchOutputChannel) << int(ChannelAction::Type)
                                            << QByteArray::fromHex("05000007000000000000");
        QTest::newRow("switch input type") << int(KindSwitchInputChannel) << int(ChannelAction::Type)
                                           << QByteArray::fromHex("05000021ffff00000000");
    }
    void readRecords()
    {
        QFETCH(int, kind);
        QFETCH(int, action);
        QFETCH(QByteArray, bytes);
        TBjb link;
        link.Module(5).Present = true;
        link.Module(5).Kind = kind;
        QVERIFY(AddChannelRecords(link, 5, {ChannelActionRecord(ChannelAction(action), kind, 7, true)}));
        QCOMPARE(record(link, 0), bytes);
    }

    void batchesStayWithinOneSend_data()
    {
        QTest::addColumn<QList<int>>("rowRecords");
        QTest::addColumn<QList<int>>("batches");
        QTest::newRow("twelve single rows") << QList<int>(12, 1) << QList<int>{12};
        // The first six rows make 3+1+3+1+3+1 = 12. The seventh needs 3 more, so 12 is flushed and
        // the rest add up to 8. A row's records stay together in one batch.
        QTest::newRow("four frequency rows among twelve")
            << QList<int>{3, 1, 3, 1, 3, 1, 3, 1, 1, 1, 1, 1} << QList<int>{12, 8};
        QTest::newRow("all frequency") << QList<int>(12, 3) << QList<int>{12, 12, 12};
    }
    void batchesStayWithinOneSend()
    {
        QFETCH(QList<int>, rowRecords);
        QFETCH(QList<int>, batches);
        QList<int> sent;
        int pending = 0;
        for (int n : rowRecords) {
            // The question is asked before n is added, since afterwards the batch would already be
            // over the limit. Recording the batch and resetting pending is left to this loop.
            if (FlushBeforeRow(pending, n)) {
                sent << pending;
                pending = 0;
            }
            pending += n;
        }
        if (pending > 0)
            sent << pending;
        QCOMPARE(sent, batches);
    }

    void twoDigitNames()
    {
        // The first number has a fixed width of two, so it cannot run into the digits after it:
        // unpadded, 3 with 16 would read like 31 with 6.
        QCOMPARE(QStringLiteral("rck") + TwoDigitText(3) + QStringLiteral("16"), QStringLiteral("rck0316"));
        QCOMPARE(QStringLiteral("rck") + TwoDigitText(10) + QStringLiteral("1"), QStringLiteral("rck101"));
    }

    void pulseDialog()
    {
        Tfmsz dialog;
        dialog.show();
        QVERIFY(!dialog.esl->isEnabled());
        QCOMPARE(dialog.edy->value(), 5.0);
        QTest::mouseClick(dialog.cmc, Qt::LeftButton);
        QVERIFY(dialog.esl->isEnabled());
        // A non-zero value is needed here, so that the 0 after clicking cpl shows that the button
        // clears the field as well as disabling it.
        dialog.esl->setValue(250);
        QTest::mouseClick(dialog.cpl, Qt::LeftButton);
        QVERIFY(!dialog.esl->isEnabled());
        QCOMPARE(dialog.esl->value(), 0);
        QTest::mouseClick(dialog.RzBitBtn1, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
};

QK_TEST(TestChannelCommands)
#include "test_channel_commands.moc"
