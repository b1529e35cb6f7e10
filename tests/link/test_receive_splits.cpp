// Replies cut by the read boundary and joined in one read, through the program's real
// receive paths (pty and TCP against the simulator) and its reply parser: what is stored in
// the link and the database, and what the communication log shows. Text frames and
// old-protocol replies alike.
#include "comm_log.h"
#include "device_clock.h"
#include "parser_rig.h"
#include "test_registry.h"
#include "test_time.h"
#include "uploads.h"

#include <QSignalSpy>
#include <QTime>

using qksim::LoggerRun;
using qksim::LoggerSample;
using qksim::SimCalibrator;

namespace {
enum class Wire { Pty, Tcp };

// The parser rig, its replies coming over the chosen wire.
struct SplitRig {
    explicit SplitRig(Wire wire) : wire(wire)
    {
        rig.device.ReplyDelay = 0; // every read is handled as it comes
        if (wire == Wire::Tcp) {
            rig.device.connectNetwork("127.0.0.1", server.port());
            connected = qktest::waitFor([&] { return server.hasClient(); }, 3000);
        }
    }
    // Bytes from the instrument as one write.
    void send(const QByteArray &bytes)
    {
        if (wire == Wire::Tcp)
            tcpSim.sendRaw(bytes);
        else
            rig.sim.sendRaw(bytes);
    }
    SimCalibrator &sim() { return wire == Wire::Tcp ? tcpSim : rig.sim; }

    ParserRig rig;
    Wire wire;
    SimCalibrator tcpSim;
    qksim::NetEndpoint server{&tcpSim};
    bool connected = true;
};

// An old pressure module on the main port, or an auxiliary pressure device on its own port,
// each on a line of its own to the simulator.
struct OldPort {
    explicit OldPort(bool auxiliary)
        : link(auxiliary ? *dm->AuxLink : split.rig.link), sim(auxiliary ? auxSim : split.rig.sim),
          // The auxiliary port gathers a reply for 35 ms before it reads.
          apart(auxiliary ? kAuxReplyDelayMs + 40 : 8)
    {
        ready = auxiliary ? split.rig.device.openAuxSerial(auxPty.portPath()) : split.rig.identifyOld("388A0001");
    }
    SplitRig split{Wire::Pty};
    SimCalibrator auxSim;
    qksim::SerialEndpoint auxPty{&auxSim};
    TBjb &link;
    SimCalibrator &sim;
    int apart;
    bool ready = false;
};

// The link values the stream of the reading test stores.
QStringList readingValues(const TBjb &link)
{
    return {link.MeasureValue, link.OutputPressure, link.OutputPressureUnit, link.ReferenceText, link.OutputCjcText};
}

void forgetReadings(TBjb &link)
{
    link.MeasureValue.clear();
    link.OutputPressure.clear();
    link.OutputPressureUnit.clear();
    link.ReferenceText.clear();
    link.OutputCjcText.clear();
}
} // namespace

class TestFramesAcrossReads : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A reading, an output pressure and an output state back to back, the stream cut once at
    // every byte position: every read holds the end of one frame, whole frames, or the
    // start of the next. Each value is stored whole, each frame logged once.
    void readingsCutAtEveryByte_data()
    {
        QTest::addColumn<int>("wire");
        QTest::newRow("pty") << int(Wire::Pty);
        QTest::newRow("tcp") << int(Wire::Tcp);
    }
    void readingsCutAtEveryByte()
    {
        QFETCH(int, wire);
        SplitRig split{Wire(wire)};
        QVERIFY(split.connected);
        TBjb &link = split.rig.link;
        link.ModelCode = "416";
        const QList<QByteArray> frames{qksim::replies::reading("2", "5", "12.345"),
                                       qksim::replies::outputPressure("1234", "1600"),
                                       qksim::replies::outputState("1", "20", "25.0", "0", "1.203")};
        const QByteArray stream = frames.join();
        const QStringList expected{"12.345", "1.2340", "MPa", "1.203 mV", "25.0℃"};
        QStringList logged;
        for (const QByteArray &f : frames)
            logged << commlog::ReplyLine(f);
        for (int cut = 0; cut <= stream.size(); ++cut) {
            forgetReadings(link);
            const qsizetype before = dm->CommLog.size();
            if (cut > 0) {
                split.send(stream.left(cut));
                qktest::wait(8); // read on its own
            }
            if (cut < stream.size())
                split.send(stream.mid(cut));
            QVERIFY2(qktest::waitFor([&] { return readingValues(link) == expected; }, 2000),
                     qPrintable(QStringLiteral("cut at %1: %2").arg(cut).arg(readingValues(link).join('|'))));
            qktest::wait(2);
            QCOMPARE(dm->CommLog.mid(before), logged);
        }
    }

    // A reading frame that lost its "{" is no reply, however the reads cut it, on the serial
    // line and on the network: never a piece of it a reading. Its bytes are logged as they
    // came: none is held back on a text calibrator's line as the start of an old-protocol reply
    // (a first read ending in "1" once stored "12.341" as 12.34; a value before ":F:", "06.1",
    // as "06."). The frame after it is read.
    void frameWithoutItsBraceCutAtEveryByte_data()
    {
        QTest::addColumn<int>("wire");
        QTest::addColumn<QByteArray>("damaged");
        const QByteArray endsInOne = qksim::replies::reading("2", "5", "12.341").mid(1);
        const QByteArray beforeF = qksim::SimCalibrator::textFrame("XMS", {"2", "5", "06.1", "F"}).mid(1);
        QTest::newRow("pty, value ending in 1") << int(Wire::Pty) << endsInOne;
        QTest::newRow("pty, value before F") << int(Wire::Pty) << beforeF;
        QTest::newRow("tcp, value ending in 1") << int(Wire::Tcp) << endsInOne;
        QTest::newRow("tcp, value before F") << int(Wire::Tcp) << beforeF;
    }
    void frameWithoutItsBraceCutAtEveryByte()
    {
        QFETCH(int, wire);
        QFETCH(QByteArray, damaged);
        SplitRig split{Wire(wire)};
        QVERIFY(split.connected);
        TBjb &link = split.rig.link;
        link.ModelCode = "416";
        link.DeviceId = "416A2024001";
        const QByteArray good = qksim::replies::outputPressure("1234", "1600");
        const QByteArray stream = damaged + good;
        for (int cut = 1; cut < stream.size(); ++cut) {
            const QString where = QStringLiteral("cut at %1").arg(cut);
            link.MeasureValue = "keep";
            link.OutputPressure.clear();
            const qsizetype before = dm->CommLog.size();
            split.send(stream.left(cut));
            qktest::wait(8); // read on its own
            split.send(stream.mid(cut));
            QVERIFY2(qktest::waitFor([&] { return link.OutputPressure == QLatin1String("1.2340"); }, 2000), qPrintable(where));
            QVERIFY2(link.MeasureValue == QLatin1String("keep"), qPrintable(where + ": " + link.MeasureValue));
            QStringList logged;
            for (const QByteArray &read : cut < damaged.size() ? QList<QByteArray>{damaged.left(cut), damaged.mid(cut)}
                                                                : QList<QByteArray>{damaged})
                logged << commlog::ReplyLine(read);
            logged << commlog::ReplyLine(good);
            QCOMPARE(dm->CommLog.mid(before), logged);
        }
    }

    // The identity reply cut at every byte: never a piece of it as the identity.
    void identityCutAtEveryByte()
    {
        SplitRig split{Wire::Pty};
        TBjb &link = split.rig.link;
        const QByteArray frame = qksim::replies::identity("416A2024001");
        for (int cut = 1; cut < frame.size(); ++cut) {
            link.DeviceId.clear();
            link.ModelCode.clear();
            const qsizetype sent = split.rig.sim.received.size();
            split.send(frame.left(cut));
            qktest::wait(8);
            QVERIFY(link.DeviceId.isEmpty());
            split.send(frame.mid(cut));
            // The parser answers a whole identity with RTCO, then COMI.
            QVERIFY(qktest::waitFor([&] {
                return split.rig.sim.received.size() >= sent + 2
                    && split.rig.sim.received.last().name == QLatin1String("COMI");
            }, 2000));
            QCOMPARE(link.DeviceId, QStringLiteral("416A2024001"));
            QCOMPARE(link.ModelCode, QStringLiteral("416"));
        }
    }

    // Every byte its own read, and everything in one read.
    void extremeReads_data()
    {
        QTest::addColumn<int>("wire");
        QTest::addColumn<int>("chunk");
        QTest::newRow("pty, byte by byte") << int(Wire::Pty) << 1;
        QTest::newRow("tcp, byte by byte") << int(Wire::Tcp) << 1;
        QTest::newRow("tcp, one read") << int(Wire::Tcp) << 0;
    }
    void extremeReads()
    {
        QFETCH(int, wire);
        QFETCH(int, chunk);
        SplitRig split{Wire(wire)};
        QVERIFY(split.connected);
        split.rig.link.ModelCode = "416";
        split.sim().chunkSize = chunk;
        split.sim().chunkGapMs = 2;
        QByteArray stream;
        for (int i = 1; i <= 5; ++i)
            stream += qksim::replies::reading("2", "5", QStringLiteral("%1.5").arg(i));
        split.send(stream);
        QVERIFY(qktest::waitFor([&] { return split.rig.link.MeasureValue == QLatin1String("5.5"); }, 3000));
        QCOMPARE(dm->CommLog.filter("XMS").size(), 5);
    }
};

class TestUploadsAcrossReads : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A long logger upload arrives over TCP in reads far beyond the network bound (8192
    // bytes; 300 samples are about 10 KB): every sample is stored and the upload ends.
    void longUploadOverTcp()
    {
        SplitRig split{Wire::Tcp};
        QVERIFY(split.connected);
        split.rig.link.DeviceId = "416A2024001";
        split.rig.link.ModelCode = "416";
        qksim::SimUploads records(&split.tcpSim);
        records.gapMs = 0; // back to back, as fast as the socket takes them
        LoggerRun run;
        run.date = "240501";
        run.time = "80000";
        constexpr int kSamples = 300;
        for (int i = 0; i < kSamples; ++i) {
            const QString time = QTime::fromMSecsSinceStartOfDay((8 * 3600 + i) * 1000).toString("hmmss");
            run.samples << LoggerSample{time, QStringLiteral("%1.125").arg(i)};
        }
        records.loggerRuns = {run};
        QSignalSpy ended(&split.rig.parser.uploads(), &UploadWriter::loggerUploadEnded);
        QVERIFY(split.rig.device.SendDeviceCommand("UCPC", "2:", "1:"));
        QVERIFY(qktest::waitForSignal(ended, 10000));
        QCOMPARE(dbValue("select count(*) from jlysjjl").toInt(), kSamples);
        QCOMPARE(dbValue("select f from jlysjjl where sj='08:04:59'").toString(), QStringLiteral("299.125"));
        QVERIFY(split.rig.env.seam.infos.isEmpty());
    }

    // A sample frame whose end was lost on the line: the frame after it is still stored, and
    // at the end the user is told that the upload is not complete.
    void lostFrameEndIsReported()
    {
        ParserRig rig;
        rig.link.DeviceId = "416A2024001";
        rig.link.ModelCode = "416";
        rig.device.ReplyDelay = 0;
        LoggerRun run;
        run.date = "240501";
        run.time = "80000";
        for (int i = 0; i < 6; ++i)
            run.samples << LoggerSample{QStringLiteral("%1").arg(80000 + i), QStringLiteral("%1.5").arg(i)};
        rig.records.loggerRuns = {run};
        QList<QByteArray> frames = rig.records.loggerFrames();
        const int broken = 4; // start, run, samples 0, 1, then sample 2 cut short
        QVERIFY(frames.at(broken).endsWith(":}"));
        frames[broken].chop(2);
        QSignalSpy ended(&rig.parser.uploads(), &UploadWriter::loggerUploadEnded);
        rig.records.sendPaced(frames);
        QVERIFY(qktest::waitForSignal(ended, 5000));
        QCOMPARE(dbRows("select f from jlysjjl order by id"),
                 (QList<QStringList>{{"0.5"}, {"1.5"}, {"3.5"}, {"4.5"}, {"5.5"}}));
        QCOMPARE(rig.env.seam.infos, QStringList{uploads::kRecordsLostMessage});
    }

    // A two-entry notebook upload cut at every byte position. Sent on in a second read, it is
    // stored whole, once. Stopping there, it is stored only when its last keyed value came
    // whole; otherwise nothing of it is: the copy stored before stays as it was, and once its
    // header came the user is told.
    void notebookCutAtEveryByte()
    {
        SplitRig split{Wire::Pty};
        ParserRig &rig = split.rig;
        rig.link.DeviceId = "416A2024001";
        rig.link.ModelCode = "416";
        rig.parser.uploads().UploadIdleLimitMs = 300;
        // Keyed values of one width, so every stream has the same frames and length.
        const auto framesOf = [&rig](const QString &tag) {
            qksim::NotebookEntry first;
            first.keyed = tag + "a";
            qksim::NotebookEntry second;
            second.keyed = tag + "b";
            rig.records.notebooks = {qksim::Notebook{"NB1", {first, second}}};
            return rig.records.notebookFrames();
        };
        const auto tagOf = [](char phase, int cut) { return QStringLiteral("%1%2").arg(phase).arg(cut, 4, 10, QLatin1Char('0')); };
        const auto stored = [] { return dbRows("select xh, keyz from jlbsub order by xh"); };
        const auto rowsOf = [](const QString &tag) { return QList<QStringList>{{"1", tag + "a"}, {"2", tag + "b"}}; };
        // Frames: 0 header, 1 count, 2..6 the first entry, 7..11 the second (10 its keyed
        // value), 12 the end.
        const QList<QByteArray> shape = framesOf(tagOf('J', 0));
        QCOMPARE(shape.size(), 13);
        const qsizetype headerEnd = shape.at(0).size();
        qsizetype keyedEnd = 0;
        for (int i = 0; i <= 10; ++i)
            keyedEnd += shape.at(i).size();
        // Cut before its last keyed value nothing of this upload is kept, and the message says so.
        const QString shortMessage = uploads::UploadStoppedMessage(false, false) + '\n' + "记录本 NB1 的数据不完整，未能保存，请重新上传！";
        QSignalSpy ended(&rig.parser.uploads(), &UploadWriter::notebookUploadEnded);
        for (int cut = 1; cut < shape.join().size(); ++cut) {
            const QString where = QStringLiteral("cut at %1").arg(cut);
            const QString joined = tagOf('J', cut);
            QByteArray stream = framesOf(joined).join();
            rig.env.seam.infos.clear();
            ended.clear();
            split.send(stream.left(cut));
            qktest::wait(8); // read on its own
            split.send(stream.mid(cut));
            QVERIFY2(qktest::waitFor([&] { return ended.size() == 1; }, 2000), qPrintable(where));
            QVERIFY2(stored() == rowsOf(joined), qPrintable(where));
            QVERIFY2(rig.env.seam.infos.isEmpty(), qPrintable(where + ": " + rig.env.seam.infos.join('|')));

            const QString cutOff = tagOf('S', cut);
            stream = framesOf(cutOff).join();
            rig.env.seam.infos.clear();
            split.send(stream.left(cut));
            qktest::wait(400); // the upload stops
            QVERIFY2(stored() == rowsOf(cut >= keyedEnd ? cutOff : joined), qPrintable(where));
            const QStringList said = cut < headerEnd  ? QStringList()
                                     : cut < keyedEnd ? QStringList{shortMessage}
                                                      : QStringList{uploads::kUploadStoppedMessage};
            QVERIFY2(rig.env.seam.infos == said, qPrintable(where + ": " + rig.env.seam.infos.join('|')));
        }
        QCOMPARE(dbValue("select count(*) from jlb").toInt(), 1);
    }
};

// Old-protocol replies over the serial ports of a pressure module (the old protocol is
// spoken over serial lines only), cut once at every byte position.
class TestOldRepliesAcrossReads : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A pressure reading followed by the loop supply's state, on the main and on the
    // auxiliary port: each value stored whole (never the unit "K" of a cut "KPA"), each
    // reply logged once.
    void pressureReadingCutAtEveryByte_data()
    {
        QTest::addColumn<bool>("auxiliary");
        QTest::newRow("main port") << false;
        QTest::newRow("auxiliary port") << true;
    }
    void pressureReadingCutAtEveryByte()
    {
        QFETCH(bool, auxiliary);
        OldPort port{auxiliary};
        QVERIFY(port.ready);
        TBjb &link = port.link;
        SimCalibrator &sim = port.sim;
        const int apart = port.apart;
        const QByteArray reading = qksim::replies::pressure("101.25", "KPA");
        const QByteArray loop = qksim::replies::loopPower("1");
        const QByteArray stream = reading + loop;
        for (int cut = 1; cut < stream.size(); ++cut) {
            link.SecondValue.clear();
            link.SecondUnit.clear();
            link.LoopPowerState = 0;
            const qsizetype before = dm->CommLog.size();
            sim.sendRaw(stream.left(cut));
            qktest::wait(apart); // read on its own
            sim.sendRaw(stream.mid(cut));
            QVERIFY2(qktest::waitFor([&] { return link.LoopPowerState == 1; }, 2000), qPrintable(QString::number(cut)));
            QCOMPARE(link.SecondValue, QStringLiteral("101.25"));
            QCOMPARE(link.SecondUnit, QStringLiteral("kPa"));
            QStringList logged = dm->CommLog.mid(before);
            // The reading's closing colon goes with the cut when the next reply is in its read.
            if (!logged.isEmpty() && !logged.first().endsWith(':'))
                logged.first() += ':';
            QCOMPARE(logged, (QStringList{commlog::ReplyLine(reading), commlog::ReplyLine(loop)}));
        }
    }

    // An electrical reading and a pressure reading with a good start and with starts damaged on
    // the line ("3:F:", noise after the "1"), on the main and on the auxiliary port, cut at
    // every byte (cut 0: one read), each followed by the loop supply's state: a reply with a
    // good start gives its whole value, one without gives none, in one read or cut anywhere;
    // never a cut number ("4" of "4.0012").
    void damagedStartsCutAtEveryByte_data()
    {
        QTest::addColumn<bool>("auxiliary");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("electrical"); // stored; "keep": nothing stored
        QTest::addColumn<QString>("pressure");
        const QByteArray noise("1\0\0\0\0", 5);
        for (const bool auxiliary : {false, true}) {
            const char *port = auxiliary ? "auxiliary port, " : "main port, ";
            QTest::addRow("%sgood electrical", port) << auxiliary << QByteArray("1:F:MRMDD:4.0012:\n\r") << "4.0012" << "keep";
            QTest::addRow("%sgood pressure", port) << auxiliary << QByteArray("1:F:MRMD:101.25:KPA:\n\r") << "keep" << "101.25";
            QTest::addRow("%s3:F: electrical", port) << auxiliary << QByteArray("3:F:MRMDD:4.0012:\n\r") << "keep" << "keep";
            QTest::addRow("%snoise electrical", port) << auxiliary << noise + ":F:MRMDD:4.0012:\n\r" << "keep" << "keep";
            QTest::addRow("%s3:F: pressure", port) << auxiliary << QByteArray("3:F:MRMD:101.25:KPA:\n\r") << "keep" << "keep";
            QTest::addRow("%snoise pressure", port) << auxiliary << noise + ":F:MRMD:101.25:KPA:\n\r" << "keep" << "keep";
        }
    }
    void damagedStartsCutAtEveryByte()
    {
        QFETCH(bool, auxiliary);
        QFETCH(QByteArray, reply);
        QFETCH(QString, electrical);
        QFETCH(QString, pressure);
        OldPort port{auxiliary};
        QVERIFY(port.ready);
        TBjb &link = port.link;
        const QByteArray stream = reply + qksim::replies::loopPower("1") + "\n\r";
        for (int cut = 0; cut < stream.size(); ++cut) {
            const QString where = QStringLiteral("cut at %1").arg(cut);
            link.MeasureValue = "keep";
            link.SecondValue = "keep";
            link.LoopPowerState = 0;
            if (cut > 0) {
                port.sim.sendRaw(stream.left(cut));
                qktest::wait(port.apart); // read on its own
            }
            port.sim.sendRaw(stream.mid(cut));
            QVERIFY2(qktest::waitFor([&] { return link.LoopPowerState == 1; }, 2000), qPrintable(where));
            QVERIFY2(link.MeasureValue == electrical, qPrintable(where + ": " + link.MeasureValue));
            QVERIFY2(link.SecondValue == pressure, qPrintable(where + ": " + link.SecondValue));
        }
    }

    // The same over real pseudo-terminals in real time, the lines cutting the bytes as they
    // will: a damaged start gives no value, a good one its whole value, on both ports.
    void damagedStartOnRealLines()
    {
        constexpr int kLoadedMachineMs = 20000;
        RealTimeScope realTime;
        ParserRig rig;
        rig.device.closeSerial();
        SimCalibrator mainSim;
        mainSim.setProtocol(SimCalibrator::Protocol::OldAscii);
        mainSim.setIdentity("388A0001");
        qksim::PtyEndpoint mainPty(&mainSim);
        SimCalibrator auxSim;
        qksim::PtyEndpoint auxPty(&auxSim);
        QVERIFY(mainPty.isOpen() && rig.device.openSerial(mainPty.portPath()));
        QVERIFY(auxPty.isOpen() && rig.device.openAuxSerial(auxPty.portPath()));
        QVERIFY(rig.device.SendDeviceCommand(QStringLiteral("1:R:OTYPE:0:\n\r")));
        QVERIFY(QTest::qWaitFor([&] { return rig.link.OldProtocol; }, kLoadedMachineMs));
        const QByteArray damaged = QByteArray("3:F:MRMDD:4.0012:\n\r") + QByteArray("1\0\0\0\0", 5) + ":F:MRMD:101.25:KPA:\n\r";
        for (TBjb *link : {&rig.link, dm->AuxLink}) {
            SimCalibrator &sim = link == &rig.link ? mainSim : auxSim;
            link->MeasureValue = "keep";
            link->SecondValue = "keep";
            link->LoopPowerState = 0;
            sim.sendRaw(damaged.left(12));
            sim.sendRaw(damaged.mid(12));
            sim.sendRaw("1:F:PW24V:1:\n\r");
            QVERIFY(QTest::qWaitFor([&] { return link->LoopPowerState == 1; }, kLoadedMachineMs));
            QCOMPARE(link->MeasureValue, QStringLiteral("keep"));
            QCOMPARE(link->SecondValue, QStringLiteral("keep"));
            sim.sendRaw("1:F:MRMDD:5.0025:\n\r");
            QVERIFY(QTest::qWaitFor([&] { return link->MeasureValue != QLatin1String("keep"); }, kLoadedMachineMs));
            QCOMPARE(link->MeasureValue, QStringLiteral("5.0025"));
        }
    }

    // An old pressure module's identity, cut at every byte while the link still speaks the
    // text protocol (identification): never a piece of it as the identity.
    void oldIdentityCutAtEveryByte()
    {
        SplitRig split{Wire::Pty};
        TBjb &link = split.rig.link;
        const QByteArray reply = SimCalibrator::oldReply("OTYPE", {"388A0001"});
        for (int cut = 1; cut < reply.size(); ++cut) {
            link.DeviceId.clear();
            link.OldProtocol = false;
            split.send(reply.left(cut));
            qktest::wait(8); // read on its own
            QVERIFY(link.DeviceId.isEmpty());
            split.send(reply.mid(cut));
            QVERIFY2(qktest::waitFor([&] { return link.OldProtocol; }, 2000), qPrintable(QString::number(cut)));
            QCOMPARE(link.DeviceId, QStringLiteral("388A0001"));
            QCOMPARE(link.ModelCode, QStringLiteral("QK3886"));
        }
    }

    // A QK388 notebook record and the end marker, cut at every byte: the record is stored
    // whole once and the download ends.
    // A QK386 dump chunk cut at every byte, and chunks joined in one read: each chunk is
    // gathered whole, answered once, and its records stored once.
    void dumpChunkCutAtEveryByte()
    {
        SplitRig split{Wire::Pty};
        ParserRig &rig = split.rig;
        QVERIFY(rig.identifyOld("386B0002"));
        rig.device.ReplyDelay = 0;
        rig.parser.uploads().DumpAnswerWaitMs = 0;
        qksim::SimCalibrator spare;
        qksim::SimUploads maker(&spare);
        qksim::DumpRecordData record;
        record.value = -1247;
        record.decimals = 3;
        maker.dumpRecords = {record, record};
        const QByteArray chunk = maker.dumpChunk(0); // the only chunk: it ends the dump
        QSignalSpy ended(&rig.parser.uploads(), &UploadWriter::notebookUploadEnded);
        const auto expectTwo = [](int notebook) {
            return dbRows("select xh, cl_f, cl_dw from jlbsub where fid=? order by xh", {notebook})
                == QList<QStringList>{{"0", "-1.247", "kPa"}, {"1", "-1.247", "kPa"}};
        };
        for (int cut = 1; cut < chunk.size(); ++cut) {
            const int notebook = rig.startMemoryDownload();
            QVERIFY(notebook > 0);
            ended.clear();
            split.send(chunk.left(cut));
            qktest::wait(8); // read on its own
            split.send(chunk.mid(cut));
            QVERIFY2(qktest::waitFor([&] { return ended.size() == 1; }, 2000), qPrintable(QString::number(cut)));
            QVERIFY2(expectTwo(notebook), qPrintable(QString::number(cut)));
        }
        QK_TRY_COMPARE(rig.pty.receivedBytes.count("1:F:MDATA:OK:\n\r"), int(chunk.size()) - 1);
        QVERIFY(!rig.pty.receivedBytes.contains("1:E:0:0:"));

        // Two chunks in one read: a first chunk and the same again, then the last one.
        maker.dumpRecords = QList<qksim::DumpRecordData>(20, record);
        const int notebook = rig.startMemoryDownload();
        ended.clear();
        split.send(maker.dumpChunk(0) + maker.dumpChunk(0));
        qktest::wait(50);
        split.send(maker.dumpChunk(1));
        QVERIFY(qktest::waitFor([&] { return ended.size() == 1; }, 2000));
        QCOMPARE(dbValue("select count(*) from jlbsub where fid=?", {notebook}).toInt(), 20);
        QVERIFY(rig.env.seam.infos.isEmpty());
    }

    void notebookRecordCutAtEveryByte()
    {
        SplitRig split{Wire::Pty};
        ParserRig &rig = split.rig;
        QVERIFY(rig.identifyOld("388A0001"));
        rig.records.mdataRecords = {currentOutputRecord()};
        const QList<QByteArray> chunks = rig.records.mdataChunks();
        QCOMPARE(chunks.size(), 1); // the record and the end marker
        const QByteArray stream = chunks.first();
        QSignalSpy ended(&rig.parser.uploads(), &UploadWriter::notebookUploadEnded);
        for (int cut = 1; cut < stream.size(); ++cut) {
            const int notebook = rig.startMemoryDownload();
            QVERIFY(notebook > 0);
            ended.clear();
            split.send(stream.left(cut));
            qktest::wait(8); // read on its own
            split.send(stream.mid(cut));
            QVERIFY2(qktest::waitFor([&] { return ended.size() == 1; }, 2000), qPrintable(QString::number(cut)));
            QCOMPARE(dbRows("select xh, rq, cl_f, cl_dw, sc_xh, sc_f, sc_dw from jlbsub where fid=?", {notebook}),
                     (QList<QStringList>{{"1", "2020-05-01 09:30:05", "123.456", "kPa", "电流", "4.0000", "mA"}}));
            QCOMPARE(dbValue("select zs from jlb where id=?", {notebook}).toInt(), 1);
        }
        QCOMPARE(rig.device.DroppedReceives(), 0);
    }
};

QK_TEST(TestFramesAcrossReads)
QK_TEST(TestOldRepliesAcrossReads)
QK_TEST(TestUploadsAcrossReads)
#include "test_receive_splits.moc"
