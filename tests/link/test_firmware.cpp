// Firmware update over USB-HID against the simulated boot loader on the fake HID backend:
// the reports on the wire, the image the calibrator ends up with, the cutting of files,
// the version digit, the refusals and a calibrator that stops answering.
#include "action_registry.h"
#include "device_link.h"
#include "firmware.h"
#include "hid_backend.h"
#include "menu_map.h"
#include "recording_seam.h"
#include "sim_firmware.h"
#include "calibrator_state.h"
#include "test_registry.h"
#include "test_time.h"
#include "firmware_window.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using qksim::SimFirmwareDevice;

namespace {
// Text of the notice that ends a file's update. The tests compare the whole list of notices with
// it, so an extra or changed notice fails them.
const QString kDone = QStringLiteral("更新完成");

// DeviceLink is given a reply handler, and both callbacks here do nothing, so an input such as the
// text reply in notReadySendsNothing changes nothing through the handler. The tests then see only
// what the link, the window and the simulator do with it.
class SilentHandler : public ReplyHandler {
public:
    void ParseDeviceReply(const QByteArray &, int) override {}
    void ParseAuxReply(const QByteArray &, int) override {}
};

// A distinct, never-zero byte pattern, so a shifted or padded packet shows.
QByteArray FileBytes(int size, int seed = 0)
{
    QByteArray bytes(size, '\0');
    // Values run from 1 to 251 and repeat after 251 bytes. That period shares no factor with the
    // 59 bytes of a packet or the 1024 of a block, so neighbouring packets and blocks differ. The
    // seed shifts the pattern, which lets filesOneAfterAnother tell its two files apart.
    for (int i = 0; i < size; ++i)
        bytes[i] = char(1 + (i * 7 + seed * 13) % 251);
    return bytes;
}

// A report the program writes: report id 0, then the given bytes, zeros up to 65.
QByteArray Report(const QByteArray &head)
{
    // A four-byte head such as A5 5A 80 03 gives 1 + 4 bytes and 60 zeros. The head may hold at
    // most 64 bytes; a longer one is not cut, and the result would exceed 65.
    QByteArray r(1, '\0');
    r += head;
    r.append(QByteArray(65 - r.size(), '\0'));
    return r;
}

// One complete setup per test: link, simulated calibrator, temporary folder and update window.
// Member order matters, because members are destroyed in reverse: the window goes before the
// device it points to, and the device before the link, log, handler and backend whose addresses it
// was given. Keep new members in that order.
struct Rig {
    RecordingSeam seam;
    TBjb link;
    TBjb aux;
    QStringList log;
    SilentHandler handler;
    FakeHidBackend backend;
    DeviceLink device{&link, &aux, &log};
    SimFirmwareDevice sim{&backend, QStringLiteral("/dev/hidraw7"), QStringLiteral("QK416 Calibrator")};
    QTemporaryDir dir;
    Tfmautosj window{&device};

    Rig()
    {
        // The handler and the backend are in place before the watch starts, so the watch already
        // runs on the fake backend when it looks for the calibrator.
        device.setReplyHandler(&handler);
        device.setHidBackend(&backend);
        device.startHidWatch();
        window.show();
    }

    // Writes a file under the temporary folder, creating the folders in its relative path, and
    // returns the full path. An empty string means that it could not be opened or was written
    // short; zero bytes count as success, which the empty-file case uses.
    QString writeFile(const QString &relative, const QByteArray &bytes)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return QString();
        return path;
    }

    // The announcement arrives through the link, so readiness is polled with the same DeviceReady
    // check rather than assumed. Without this step a click sends nothing, as notReadySendsNothing
    // shows.
    bool becomeReady()
    {
        sim.announceReady();
        return qktest::waitFor([this] { return firmware::DeviceReady(link); }, 2000);
    }

    // Several files travel as one string joined with '|', so a path must not contain that
    // character. The answer is queued before the click because the handler asks for the files
    // while it runs. The slot is called directly, so a disabled button would not stop it.
    void choose(const QStringList &paths)
    {
        seam.fileNames.enqueue(paths.join(QLatin1Char('|')));
        window.RzBitBtn1Click();
    }

    // Returns as soon as at least count notices exist, so a surplus passes here; callers compare
    // the full list or its size afterwards.
    bool waitForInfos(int count, int ms = 5000)
    {
        return qktest::waitFor([this, count] { return seam.infos.size() >= count; }, ms);
    }

    // Nothing further goes out for a while.
    bool staysQuiet(int ms)
    {
        // Only growth during the wait counts. What was written before the call goes unnoticed,
        // which is why tests expecting no traffic at all also check that written is empty.
        const qsizetype before = sim.peer()->written.size();
        qktest::wait(ms);
        return sim.peer()->written.size() == before;
    }
};
} // namespace

// Checks the pure calculations with no device or window: how a size is cut into blocks and
// packets, which digit a file name yields, and the progress figures. The update tests rely on the
// same CutFile for their expected last memo line.
class TestFirmwareCutting : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void packets_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("blocks");
        QTest::addColumn<int>("lastBlockPackets");
        QTest::addColumn<int>("lastLength");
        // A block is 1024 bytes and a packet carries up to 59, so a full block takes 17 * 59 =
        // 1003 bytes and an 18th packet of 21.
        QTest::newRow("two whole blocks") << 2048 << 2 << 18 << 21;
        // 1100 - 1024 leaves 76 bytes in block 2: one packet of 59 and one of 17.
        QTest::newRow("76 bytes over") << 1100 << 2 << 2 << 17;
        QTest::newRow("one byte") << 1 << 1 << 1 << 1;
        // The rest is exactly 17 * 59, so the last packet is a full 59 bytes; an 18th packet of
        // length 0 must not appear.
        QTest::newRow("rest a multiple of 59") << 1024 + 1003 << 2 << 17 << 59;
        QTest::newRow("one byte short of a block") << 1023 << 1 << 18 << 20;
        QTest::newRow("50 KB") << 51200 << 50 << 18 << 21;
    }
    void packets()
    {
        QFETCH(int, size);
        QFETCH(int, blocks);
        QFETCH(int, lastBlockPackets);
        QFETCH(int, lastLength);
        const firmware::FileLayout cut = firmware::CutFile(size);
        QCOMPARE(cut.blocks, blocks);
        QCOMPARE(cut.lastBlockPackets, lastBlockPackets);
        QCOMPARE(cut.lastPacketLength, lastLength);
        // The packets cover the file exactly, each where the previous ended.
        qint64 covered = 0;
        for (int b = 1; b <= cut.blocks; ++b) {
            // Blocks and packets both count from 1. For 1100 bytes, block 2 packet 2 starts at
            // 1024 + 59 = 1083 and adds 17, which brings covered to 1100. Exactly one pair may be
            // final.
            for (int p = 1; p <= cut.packetsIn(b); ++p) {
                QCOMPARE(cut.offset(b, p), covered);
                covered += cut.packetLength(b, p);
                QCOMPARE(cut.isFinal(b, p), b == blocks && p == lastBlockPackets);
            }
        }
        QCOMPARE(covered, qint64(size));
    }

    void versionDigit_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("digit"); // -1: none
        QTest::newRow("plain") << "/home/u/update3.bin" << 3;
        QTest::newRow("dots in folders") << "/media/u/v1.2 固件/fw.old/update7.bin" << 7;
        // The digit is the character just before the first dot of the name, so the later v2 does
        // not count.
        QTest::newRow("first dot of the name counts") << "/tmp/update4.v2.bin" << 4;
        QTest::newRow("no digit before the dot") << "/tmp/update.bin" << -1;
        QTest::newRow("no dot") << "/tmp/update5" << -1;
        // Nothing stands before the dot in the name itself, and the 3 of the folder must not be
        // taken instead.
        QTest::newRow("name starts with the dot") << "/tmp/3/.bin" << -1;
        // Only one character is read: 10 yields 0, which is a valid digit and differs from having
        // none.
        QTest::newRow("last digit of a number") << "C:/fw/update10.bin" << 0;
    }
    void versionDigit()
    {
        QFETCH(QString, path);
        QFETCH(int, digit);
        const std::optional<int> got = firmware::VersionDigit(path);
        QCOMPARE(got.value_or(-1), digit);
    }

    void progress()
    {
        // Below 100 blocks the clearing step is 1, never 0.
        QCOMPARE(firmware::ClearingStep(50), 1);
        QCOMPARE(firmware::ClearingStep(250), 2);
        // Three files: the overall bar reaches 100 only with the last file's last block.
        QCOMPARE(firmware::OverallPercent(1, 3, 0), 34);
        // The expected values fit rounding up: (2 * 100 + 99) / 3 = 99.67 shows as 100, just as
        // 100 / 3 = 33.3 shows as 34.
        QCOMPARE(firmware::OverallPercent(2, 3, 99), 100);
        QCOMPARE(firmware::OverallPercent(2, 3, 100), 100);
        QCOMPARE(firmware::OverallPercent(0, 3, 100), 34);
    }
};

// Runs whole updates through the window and compares what the simulator received with what the
// window shows. Each test builds its own Rig, so readiness, counters and timeouts do not carry
// over from one to the next.
class TestFirmwareUpdate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fileOnTheWire_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("digit");
        QTest::addColumn<int>("packets");
        QTest::addColumn<int>("lastLength");
        QTest::addColumn<int>("clearMs");
        // The packets column is the total over all blocks: 2 * 18 = 36 here, 18 + 2 = 20 for 1100
        // bytes and 50 * 18 = 900 for 50 KB.
        QTest::newRow("2048 bytes, dotted folder") << "v1.2 固件/update3.bin" << 2048 << 3 << 36 << 21 << 0;
        QTest::newRow("1100 bytes") << "fw5.bin" << 1100 << 5 << 20 << 17 << 0;
        QTest::newRow("one byte") << "tiny0.bin" << 1 << 0 << 1 << 1 << 0;
        // Under 100 KB: the clearing bar must tick without a division by zero.
        QTest::newRow("50 KB with a slow clearing") << "big9.bin" << 51200 << 9 << 900 << 21 << 1100;
    }
    void fileOnTheWire()
    {
        QFETCH(QString, file);
        QFETCH(int, size);
        QFETCH(int, digit);
        QFETCH(int, packets);
        QFETCH(int, lastLength);
        QFETCH(int, clearMs);
        Rig rig;
        rig.sim.clearDelayMs = clearMs;
        const QByteArray bytes = FileBytes(size);
        const QString path = rig.writeFile(file, bytes);
        QVERIFY(!path.isEmpty());
        int clearingBar = 0;
        // The same bar later shows the file's progress and ends at 100, so its values count only
        // while the updater waits for the answer to the start. The maximum is kept because the bar
        // may be reset before the test looks at it.
        connect(rig.window.RzProgressBar2, &QProgressBar::valueChanged, this, [&](int v) {
            if (rig.window.updater()->state() == FirmwareUpdate::State::WaitingStart)
                clearingBar = std::max(clearingBar, v);
        });
        QVERIFY(rig.becomeReady());

        rig.choose({path});
        QVERIFY(rig.waitForInfos(1, 5000 + clearMs));
        QCOMPARE(rig.seam.infos, QStringList{kDone});
        // The notice alone does not prove that the traffic is over; a report sent after the end
        // would show here.
        QVERIFY(rig.staysQuiet(50));

        const SimFirmwareDevice &sim = rig.sim;
        QCOMPARE(sim.preparations, 1);
        QCOMPARE(sim.reports.first(), Report(QByteArray::fromHex("A55A0001")));
        QCOMPARE(sim.reports.at(1), Report(QByteArray::fromHex("A55A80") + char(digit)));
        QCOMPARE(sim.reports.last(), Report(QByteArray::fromHex("A55A8301")));
        // Three reports frame the data: the preparation, the start with the version digit, and the
        // end. For 2048 bytes that makes 36 + 3 = 39.
        QCOMPARE(sim.reports.size(), packets + 3);
        QCOMPARE(sim.versionDigits, QList<int>{digit});
        QCOMPARE(sim.ends, 1);

        const QList<SimFirmwareDevice::Packet> sent = sim.filePackets.first();
        QCOMPARE(sent.size(), packets);
        for (int i = 0; i < sent.size(); ++i) {
            // The length byte stays 59 even when fewer file bytes remain, so the end of the file
            // is marked only by the argument: the digit plus 16 on the final packet, for example 3
            // in the others and 19 in the last.
            QCOMPARE(int(sent.at(i).lengthByte), 59);
            QCOMPARE(int(sent.at(i).argument), i + 1 == sent.size() ? digit + 16 : digit);
        }
        // The final packet carries the file's last bytes, zeros after them.
        const QByteArray last = sent.last().data;
        QCOMPARE(last.left(lastLength), bytes.right(lastLength));
        QCOMPARE(last.mid(lastLength), QByteArray(59 - lastLength, '\0'));
        // The calibrator's image is the file, padded in its last packet.
        const QByteArray image = sim.images.first();
        // The image may be longer than the file, but only by zeros. Comparing the first size bytes
        // also shows that no padding got in between two blocks.
        QCOMPARE(image.left(size), bytes);
        QCOMPARE(image.mid(size), QByteArray(image.size() - size, '\0'));

        // Update reports are not logged; the window shows the end.
        QVERIFY(rig.log.isEmpty());
        QCOMPARE(rig.window.RzProgressBar1->value(), 100);
        QCOMPARE(rig.window.RzProgressBar2->value(), 100);
        const firmware::FileLayout cut = firmware::CutFile(size);
        // The memo's last line names the last block and its last packet, for example 2:2 for 1100
        // bytes.
        QCOMPARE(rig.window.Memo1->toPlainText().split('\n').last(),
                 QString::number(cut.blocks) + ':' + QString::number(cut.lastBlockPackets));
        QVERIFY(rig.window.RzBitBtn1->isEnabled());
        // With no clearing delay the bar must not have moved before the start was answered; with
        // 1100 ms it must have filled.
        QCOMPARE(clearingBar, clearMs > 1000 ? 100 : 0);
    }

    void filesOneAfterAnother()
    {
        Rig rig;
        const QByteArray first = FileBytes(1100, 1);
        const QByteArray second = FileBytes(2048, 2);
        const QStringList paths{rig.writeFile("a1.bin", first), rig.writeFile("b2.bin", second)};
        QVERIFY(rig.becomeReady());
        rig.choose(paths);
        QVERIFY(rig.waitForInfos(2));
        QCOMPARE(rig.seam.infos, (QStringList{kDone, kDone}));
        QCOMPARE(rig.sim.preparations, 1); // once per click
        QCOMPARE(rig.sim.versionDigits, (QList<int>{1, 2}));
        QCOMPARE(rig.sim.images.size(), 2);
        // left() drops the zeros that pad the file's last packet, where only 17 of the 59 bytes
        // belong to the file.
        QCOMPARE(rig.sim.images.at(0).left(1100), first);
        QCOMPARE(rig.sim.images.at(1).left(2048), second);
        QCOMPARE(rig.window.RzMemo1->toPlainText(), paths.join('\n'));
        QCOMPARE(rig.window.RzProgressBar1->value(), 100);
    }

    void notReadySendsNothing_data()
    {
        QTest::addColumn<QByteArray>("lastReport"); // empty: none arrived
        QTest::newRow("no report") << QByteArray();
        QTest::newRow("block status") << QByteArray::fromHex("A55A81");
        QTest::newRow("start answer") << QByteArray::fromHex("A55A8001");
        QTest::newRow("text reply") << QByteArray("{:XIDN:416A2024001:");
    }
    void notReadySendsNothing()
    {
        QFETCH(QByteArray, lastReport);
        Rig rig;
        const QString path = rig.writeFile("update3.bin", FileBytes(2048));
        if (!lastReport.isEmpty()) {
            rig.sim.peer()->pushInput(lastReport);
            // The click must find the report already stored in the link, otherwise this row would
            // only repeat the case without a report.
            QVERIFY(qktest::waitFor([&] { return !rig.link.HidInBytes.isEmpty(); }, 2000));
        }
        rig.choose({path});
        QVERIFY(rig.staysQuiet(100));
        QVERIFY(rig.sim.peer()->written.isEmpty());
        // The refusal is silent: no notice appears, though the chosen path is still listed in the
        // window.
        QVERIFY(rig.seam.infos.isEmpty());
        QCOMPARE(rig.window.RzMemo1->toPlainText(), path);
    }

    void noFileChosen()
    {
        Rig rig;
        QVERIFY(rig.becomeReady());
        rig.window.RzBitBtn1Click(); // the dialog is cancelled
        QCOMPARE(rig.seam.infos, QStringList{QStringLiteral("请选择有效的文件")});
        QVERIFY(rig.sim.peer()->written.isEmpty());
    }

    void badFileSendsNothing_data()
    {
        QTest::addColumn<QString>("bad");
        QTest::addColumn<int>("size"); // -1: the file does not exist
        QTest::addColumn<QString>("message");
        QTest::newRow("no version digit") << "update.bin" << 100 << "文件名的第一个“.”之前不是版本号数字：update.bin";
        QTest::newRow("empty") << "empty1.bin" << 0 << "文件为空：";
        QTest::newRow("missing") << "gone1.bin" << -1 << "无法读取文件：";
    }
    void badFileSendsNothing()
    {
        QFETCH(QString, bad);
        QFETCH(int, size);
        QFETCH(QString, message);
        Rig rig;
        const QString good = rig.writeFile("update3.bin", FileBytes(2048));
        // For -1 only the path is built and nothing is written, so the file is missing when the
        // window tries to read it.
        const QString badPath = size >= 0 ? rig.writeFile(bad, FileBytes(size)) : rig.dir.filePath(bad);
        QVERIFY(rig.becomeReady());
        // The bad file is the second: the first must not go out either.
        rig.choose({good, badPath});
        // No wait is needed, as the files are checked within the click. The message is compared by
        // its beginning because the rest can depend on the temporary folder.
        QCOMPARE(rig.seam.infos.size(), 1);
        QVERIFY2(rig.seam.infos.first().startsWith(message), qPrintable(rig.seam.infos.first()));
        QVERIFY(rig.staysQuiet(100));
        QVERIFY(rig.sim.peer()->written.isEmpty());
        QVERIFY(rig.window.RzBitBtn1->isEnabled());
    }

    void calibratorStopsAnswering_data()
    {
        QTest::addColumn<int>("answered"); // data packets answered; -1: the start is not
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("reports"); // what went out in all
        // Block 1 takes 18 of the 20 answered packets and block 2 the other two. The 21st, block 2
        // packet 3, still goes out and gets no answer. With the preparation and the start that
        // makes 2 + 21 reports.
        QTest::newRow("mid-file") << 20 << "仪器停止应答，升级已中止：update3.bin 第2块第3包之后没有应答。" << 2 + 21;
        QTest::newRow("start never accepted") << -1 << "仪器没有应答升级请求，升级已中止：update3.bin" << 2;
    }
    void calibratorStopsAnswering()
    {
        QFETCH(int, answered);
        QFETCH(QString, message);
        QFETCH(int, reports);
        Rig rig;
        // The -1 marker must not reach the simulator as a count, so it becomes 0 and ignoreStart
        // carries its meaning.
        rig.sim.answerPackets = std::max(answered, 0);
        rig.sim.ignoreStart = answered < 0;
        rig.window.updater()->setPromptTimeout(200);
        rig.window.updater()->setStartAnswerTimeout(200, 0);
        // 4096 bytes make 4 blocks or 72 packets, so stopping after 21 is well inside the file.
        const QString path = rig.writeFile("update3.bin", FileBytes(2048 * 2));
        QVERIFY(rig.becomeReady());
        rig.choose({path});
        QVERIFY(rig.waitForInfos(1));
        QCOMPARE(rig.seam.infos, QStringList{message});
        // The wait is longer than either 200 ms timeout, so a repeat sent after another timeout
        // would be caught.
        QVERIFY(rig.staysQuiet(300));
        QCOMPARE(rig.sim.reports.size(), reports);
        QCOMPARE(rig.sim.ends, 0);
        // The window stays usable and says why it stopped.
        QVERIFY(rig.window.isVisible());
        QVERIFY(rig.window.RzBitBtn1->isEnabled());
        QCOMPARE(rig.window.Label5->text(), message);
    }

    // The per-file bar after a stop shows how much of the file went over: nothing when the
    // calibrator never accepted the start (however long its clearing seemed to run), the
    // blocks sent when it stopped mid-file.
    void progressAfterAStop_data()
    {
        QTest::addColumn<int>("answered"); // data packets answered; -1: the start is not
        QTest::addColumn<int>("filePercent");
        QTest::newRow("start never accepted") << -1 << 0;
        // The file has 4 blocks and the stop comes at block 2 packet 3. The block under way counts
        // in full, giving 2 / 4 = 50 percent.
        QTest::newRow("mid-file, in block 2 of 4") << 20 << 50;
    }
    void progressAfterAStop()
    {
        QFETCH(int, answered);
        QFETCH(int, filePercent);
        Rig rig;
        rig.sim.answerPackets = std::max(answered, 0);
        rig.sim.ignoreStart = answered < 0;
        rig.window.updater()->setPromptTimeout(200);
        // Long enough for the clearing bar to fill while the start goes unanswered.
        rig.window.updater()->setStartAnswerTimeout(2500, 0);
        const QString path = rig.writeFile("update3.bin", FileBytes(1024 * 4));
        QVERIFY(rig.becomeReady());
        rig.choose({path});
        // The limit has to exceed the 2500 ms start timeout, or the test would give up before the
        // updater does.
        QVERIFY(rig.waitForInfos(1, 8000));
        QCOMPARE(rig.window.RzProgressBar2->value(), filePercent);
    }

    void promptPastTheBlockStops()
    {
        // A calibrator that asks for a 19th packet of a block gets nothing more.
        Rig rig;
        rig.sim.neverBlockDone = true;
        const QString path = rig.writeFile("update3.bin", FileBytes(2048));
        QVERIFY(rig.becomeReady());
        rig.choose({path});
        QVERIFY(rig.waitForInfos(1));
        QCOMPARE(rig.seam.infos, QStringList{QStringLiteral("仪器的应答与升级文件不符，升级已中止。")});
        QVERIFY(rig.staysQuiet(100));
        // Data for block 2 is still left, so the updater stops because the prompt does not fit the
        // block, not because the file has run out.
        QCOMPARE(rig.sim.allPackets, 18);
        QCOMPARE(rig.sim.ends, 0);
    }

    void closingStopsTheUpdate()
    {
        Rig rig;
        // At 5 ms an answer, 900 packets need about 4.5 s, so the window closes long before the
        // update could finish by itself.
        rig.sim.answerDelayMs = 5;
        const QString path = rig.writeFile("update3.bin", FileBytes(51200));
        QVERIFY(rig.becomeReady());
        rig.choose({path});
        QVERIFY(qktest::waitFor([&] { return rig.sim.allPackets >= 10; }, 5000));
        rig.window.close();
        QVERIFY(rig.staysQuiet(150));
        QVERIFY(rig.sim.allPackets < 900);
        QCOMPARE(rig.sim.ends, 0);
        // Closing ends the update without a notice, neither the one for completion nor one for an
        // abort.
        QVERIFY(rig.seam.infos.isEmpty());
    }

    void actionWithoutMenuItem()
    {
        // The registry is shared by the whole process. Clearing it first proves that
        // RegisterFirmwareActions itself adds the action, but also removes what was registered
        // before, so a test that needs other actions must register them itself.
        ActionRegistry::instance().clear();
        RegisterFirmwareActions();
        QVERIFY(ActionRegistry::instance().contains("act_xt_update"));
        // No menu item carries it.
        for (const MenuGroupDef &group : MainMenuGroups())
            for (const MenuItemDef &item : group.items)
                QVERIFY(!item.action || QLatin1String(item.action) != QLatin1String("act_xt_update"));
    }
};

// Both classes use Q_OBJECT inside a .cpp file, so the .moc include has to stay below their
// definitions; without it their meta-object code is missing at link time.
QK_TEST(TestFirmwareCutting)
QK_TEST(TestFirmwareUpdate)
#include "test_firmware.moc"
