// The calibrator uploads against the simulator: data-logger runs, calibration tasks and
// text-model notebooks as XMPC streams, QK388 notebook records and the QK386 memory dump
// with its chunk answers, each checked by the rows it leaves in the database.
#include "parser_rig.h"
#include "test_registry.h"
#include "test_time.h"
#include "uploads.h"
#include "device_clock.h"

#include <QSignalSpy>

using qksim::CalibrationTask;
using qksim::DumpRecordData;
using qksim::LoggerRun;
using qksim::LoggerSample;
using qksim::MdataRecordData;
using qksim::Notebook;
using qksim::NotebookEntry;

namespace {
constexpr int kUploadWaitMs = 5000;

void useCalibrator(ParserRig &rig)
{
    rig.link.DeviceId = "416A2024001";
    rig.link.ModelCode = "416";
}

UploadWriter::UploadKind kindOf(const QString &command)
{
    return command == QLatin1String("UCPC")  ? UploadWriter::UploadKind::Logger
           : command == QLatin1String("UTASK") ? UploadWriter::UploadKind::Task
                                               : UploadWriter::UploadKind::Notebook;
}

// The calibrator holds one data-logger run of the given samples (1.5, 2.5, ...), the one-point
// task "T1" and the one-entry notebook "NB1".
void holdOneOfEach(qksim::SimUploads &records, int samples = 1)
{
    LoggerRun run;
    run.date = "240501";
    run.time = "93005";
    for (int i = 0; i < samples; ++i)
        run.samples << LoggerSample{QString::number(93005 + 5 * i), QStringLiteral("%1.5").arg(i + 1)};
    records.loggerRuns = {run};
    CalibrationTask task;
    task.name = "T1";
    task.settings[6] = "1";
    task.points = {{"22", "0", "4"}};
    records.tasks = {task};
    records.notebooks = {Notebook{"NB1", {NotebookEntry{}}}};
}

// Asks for the upload as the windows do and waits for its end.
bool upload(ParserRig &rig, const QString &command, const char *endSignal)
{
    QSignalSpy ended(&rig.parser.uploads(), endSignal);
    if (!rig.parser.uploads().RequestUpload(kindOf(command)))
        return false;
    return qktest::waitForSignal(ended, kUploadWaitMs);
}

} // namespace

class TestLoggerUpload : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runStoredOnce_data()
    {
        QTest::addColumn<QString>("date");
        QTest::newRow("six digits") << "240501";
        QTest::newRow("eight digits") << "20240501";
    }
    void runStoredOnce()
    {
        QFETCH(QString, date);
        ParserRig rig;
        useCalibrator(rig);
        LoggerRun run;
        run.date = date;
        run.time = "93005";
        run.type = "3";
        run.graduation = "2";
        run.unit = "1";
        run.interval = "5";
        run.samples = {{"93005", "12.345"}, {"93010", "???", "1"}};
        rig.records.loggerRuns = {run};
        QVERIFY(upload(rig, "UCPC", SIGNAL(loggerUploadEnded())));
        QCOMPARE(dbRows("select jqbh from jlysb"), (QList<QStringList>{{"416A2024001"}}));
        QCOMPARE(dbRows("select rq from jlyrq"), (QList<QStringList>{{"2024-05-01"}}));
        // No code table names these codes: the codes themselves are kept.
        QCOMPARE(dbRows("select dt, xh, xh1, dwh, jgsj from jlysj"),
                 (QList<QStringList>{{"09:30:05", "3", "2", "1", "5"}}));
        QCOMPARE(dbRows("select sj, f, clc from jlysjjl order by id"),
                 (QList<QStringList>{{"09:30:05", "12.345", "0"}, {"09:30:10", "???", "1"}}));

        // The same run again: nothing new.
        QVERIFY(upload(rig, "UCPC", SIGNAL(loggerUploadEnded())));
        QCOMPARE(dbValue("select count(*) from jlysb").toInt(), 1);
        QCOMPARE(dbValue("select count(*) from jlyrq").toInt(), 1);
        QCOMPARE(dbValue("select count(*) from jlysj").toInt(), 1);
        QCOMPARE(dbValue("select count(*) from jlysjjl").toInt(), 2);
    }

    void namedCodesAndBadRuns()
    {
        ParserRig rig;
        useCalibrator(rig);
        QVERIFY(dm->ExecSql("insert into jlyxh (id, fid, mc) values (3, 30, '热电偶')"));
        QVERIFY(dm->ExecSql("insert into jlyxhdw (xh, fid, dw) values (1, 3, '℃')"));
        QVERIFY(dm->ExecSql("insert into jlyrdoz (xh, fid, mc) values (2, 3, 'K')"));
        LoggerRun good;
        good.date = "240502";
        good.time = "101500";
        good.type = "3";
        good.graduation = "2";
        good.samples = {{"101500", "20.5"}};
        LoggerRun badDate = good;
        badDate.date = "241301";
        badDate.samples = {{"101505", "99"}};
        LoggerRun noGraduation = good;
        noGraduation.time = "101600";
        noGraduation.graduation = "0";
        noGraduation.samples = {};
        rig.records.loggerRuns = {good, badDate, noGraduation};
        QVERIFY(upload(rig, "UCPC", SIGNAL(loggerUploadEnded())));
        QCOMPARE(dbRows("select dt, xh, xh1, dwh from jlysj order by id"),
                 (QList<QStringList>{{"10:15:00", "热电偶", "K", "℃"}, {"10:16:00", "热电偶", "", "℃"}}));
        // The samples of the refused run are not filed under the run before it.
        QCOMPARE(dbRows("select f from jlysjjl"), (QList<QStringList>{{"20.5"}}));
    }

    void ignoredWithoutIdentity()
    {
        ParserRig rig;
        LoggerRun run;
        run.date = "240501";
        run.time = "93005";
        rig.records.loggerRuns = {run};
        QVERIFY(rig.device.SendDeviceCommand("UCPC", "2:", "1:"));
        QVERIFY(qktest::waitFor([&] { return dm->CommLog.filter("XMPC").size() >= 4; }, kUploadWaitMs));
        qktest::wait(100);
        QCOMPARE(dbValue("select count(*) from jlysb").toInt(), 0);
        QCOMPARE(dbValue("select count(*) from jlysj").toInt(), 0);
    }
};

class TestTaskUpload : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void taskKeepsItsNumberAndPointCount()
    {
        ParserRig rig;
        useCalibrator(rig);
        CalibrationTask task;
        task.name = " PB01 ";
        task.deviceNo = "PT-7";
        task.date = "20240131";
        task.settings[6] = "5"; // five points
        for (int p = 0; p <= 5; ++p)
            task.points << QStringList{"22", QString::number(p), QString::number(p * 25)};
        task.points << QStringList{"23", "1", "4.01"} << QStringList{"29", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6"};
        rig.records.tasks = {task};
        QVERIFY(upload(rig, "UTASK", SIGNAL(taskUploadEnded())));
        const QList<QStringList> header = dbRows("select id, bh, name, sbbh, rq, jsrq, wd, sd, b_ds from taskjl");
        QCOMPARE(header.size(), 1);
        const QString bh = header.first().at(1);
        QVERIFY(bh.startsWith("JZ" + QDate::currentDate().toString("yyMMdd")));
        QCOMPARE(bh.size(), 11);
        QCOMPARE(header.first().mid(2), (QStringList{" PB01 ", "PT-7", "2024-01-31", "2024-07-30", "20℃", "50%RH", "5"}));
        // The sixth point lies beyond the five: dropped.
        QCOMPARE(dbRows("select xh, f22, f23, wc1 from taskjl_sub order by xh"),
                 (QList<QStringList>{{"1", "0", "", "0.1"}, {"2", "25", "4.01", "0.2"}, {"3", "50", "", "0.3"},
                                     {"4", "75", "", "0.4"}, {"5", "100", "", "0.5"}}));

        // Sent again with one point: the same row and number, the points replaced.
        rig.records.tasks.first().settings[6] = "1";
        rig.records.tasks.first().points = {QStringList{"22", "0", "1"}};
        QVERIFY(upload(rig, "UTASK", SIGNAL(taskUploadEnded())));
        QCOMPARE(dbRows("select id, bh from taskjl"), (QList<QStringList>{{header.first().at(0), bh}}));
        QCOMPARE(dbRows("select xh, f22 from taskjl_sub"), (QList<QStringList>{{"1", "1"}}));
    }

    void switchTaskRows()
    {
        ParserRig rig;
        useCalibrator(rig);
        // The switch type of the measurement side, as a shipped code table would name it.
        QVERIFY(dm->ExecSql("insert into jlyxh (id, fid, mc) values (11, 11, '开关')"));
        QVERIFY(dm->ExecSql("insert into jlyxhdw (xh, fid, dw) values (1, 11, 'kPa')"));
        CalibrationTask task;
        task.name = "SW1";
        task.measure = {"11", "1", "0", "0", "0"};
        task.output = {"11", "1", "0", "0", "0"};
        task.points = {{"22", "10", "0.25"}, {"22", "3", "0.5"}, {"22", "0", "100"}, {"22", "2", "1"},
                       {"22", "6", "0"}, {"22", "8", "1.5"}};
        rig.records.tasks = {task};
        QVERIFY(upload(rig, "UTASK", SIGNAL(taskUploadEnded())));
        QCOMPARE(dbRows("select xh, f22, f23, f24, wc1 from taskjl_sub order by xh"),
                 (QList<QStringList>{{"1", "标准点 kPa", "100", "", ""},
                                     {"2", "切换值 kPa", "", "", "0.5"},
                                     {"3", "开关状态 ", "常开", "常闭", ""},
                                     {"5", "切换差 kPa", "1.5", "", ""},
                                     {"6", "切换误差(%FS) ", "", "", "0.25"}}));
    }

    // The case: the lines of the date, the signals and the points are lost on the
    // way. The upload says the task is incomplete and stores nothing of it.
    void incompleteTaskStoresNothing()
    {
        ParserRig rig;
        useCalibrator(rig);
        CalibrationTask task;
        task.name = "T1";
        task.settings[6] = "2";
        task.points = {{"22", "0", "4"}, {"22", "1", "20"}};
        rig.records.tasks = {task};
        // Frames: 0 header, 1 device, 2 date and ambient, 3 and 4 the signals, 5..13 the
        // settings, 14 and 15 the points, 16 the end.
        rig.records.lostFrames = {2, 3, 4, 14, 15};
        QVERIFY(upload(rig, "UTASK", SIGNAL(taskUploadEnded())));
        QCOMPARE(dbValue("select count(*) from taskjl").toInt(), 0);
        QCOMPARE(dbValue("select count(*) from taskjl_sub").toInt(), 0);
        QCOMPARE(rig.env.seam.infos, QStringList{uploads::TaskShortMessage("T1")});
    }

    // Two tasks uploaded whole, then again with new point values and lines lost: a task that
    // came whole is replaced, one that did not keeps what it held; the other task is not
    // touched by its neighbour's loss.
    void eachTaskWholeOrUnchanged_data()
    {
        QTest::addColumn<QList<int>>("lost");
        QTest::addColumn<QStringList>("replaced");
        // Frames of each task: header, device, date and ambient, the two signals, nine
        // settings, two points; the first task at 0..15, the second at 16..31, the end at 32.
        QTest::newRow("first task's date and ambient") << QList<int>{2} << QStringList{"PB02"};
        QTest::newRow("first task's setting 3") << QList<int>{8} << QStringList{"PB02"};
        QTest::newRow("second task's output signal") << QList<int>{20} << QStringList{"PB01"};
        QTest::newRow("second task's device number") << QList<int>{17} << QStringList{"PB01"};
        QTest::newRow("nothing lost") << QList<int>{} << QStringList{"PB01", "PB02"};
    }
    void eachTaskWholeOrUnchanged()
    {
        QFETCH(QList<int>, lost);
        QFETCH(QStringList, replaced);
        ParserRig rig;
        useCalibrator(rig);
        CalibrationTask first;
        first.name = "PB01";
        first.settings[6] = "2";
        first.points = {{"22", "0", "old"}, {"22", "1", "old"}};
        CalibrationTask second = first;
        second.name = "PB02";
        rig.records.tasks = {first, second};
        QVERIFY(upload(rig, "UTASK", SIGNAL(taskUploadEnded())));
        const QList<QStringList> before = dbRows("select id, name, rq, sbbh from taskjl order by name");
        QCOMPARE(before.size(), 2);

        for (CalibrationTask &task : rig.records.tasks) {
            task.date = "20240601";
            task.points = {{"22", "0", "new"}, {"22", "1", "new"}};
        }
        rig.records.lostFrames = lost;
        QVERIFY(upload(rig, "UTASK", SIGNAL(taskUploadEnded())));
        QList<QStringList> expected;
        for (const QString name : {"PB01", "PB02"}) {
            const QString value = replaced.contains(name) ? "new" : "old";
            expected << QStringList{name, "1", value} << QStringList{name, "2", value};
        }
        QCOMPARE(dbRows("select t.name, s.xh, s.f22 from taskjl t join taskjl_sub s on s.fid=t.id order by t.name, s.xh"),
                 expected);
        QCOMPARE(dbRows("select name, rq from taskjl order by name"),
                 (QList<QStringList>{{"PB01", replaced.contains("PB01") ? "2024-06-01" : "2024-05-01"},
                                     {"PB02", replaced.contains("PB02") ? "2024-06-01" : "2024-05-01"}}));
        QCOMPARE(dbRows("select id, name from taskjl order by name"),
                 (QList<QStringList>{before.at(0).mid(0, 2), before.at(1).mid(0, 2)}));
        QStringList messages;
        for (const QString name : {"PB01", "PB02"})
            if (!replaced.contains(name))
                messages << uploads::TaskShortMessage(name);
        QCOMPARE(rig.env.seam.infos, messages.isEmpty() ? QStringList() : QStringList{messages.join('\n')});
    }

    // Points missing from a task that ends with its end record: fewer than its point count
    // says. Nothing of it is stored and the copy stored before keeps what it held.
    void taskShortOfItsPointsStoresNothing()
    {
        ParserRig rig;
        useCalibrator(rig);
        CalibrationTask task;
        task.name = "T3";
        task.settings[6] = "3";
        task.points = {{"22", "0", "0"}, {"22", "1", "50"}, {"22", "2", "100"}};
        rig.records.tasks = {task};
        QVERIFY(upload(rig, "UTASK", SIGNAL(taskUploadEnded())));
        const QList<QStringList> before = dbRows("select t.id, t.bh, s.xh, s.f22 from taskjl t join taskjl_sub s "
                                                 "on s.fid=t.id order by s.xh");
        QCOMPARE(before.size(), 3);
        rig.records.tasks.first().points = {{"22", "0", "1"}, {"22", "1", "51"}};
        QVERIFY(upload(rig, "UTASK", SIGNAL(taskUploadEnded())));
        QCOMPARE(dbRows("select t.id, t.bh, s.xh, s.f22 from taskjl t join taskjl_sub s on s.fid=t.id order by s.xh"),
                 before);
        QCOMPARE(rig.env.seam.infos, QStringList{uploads::TaskShortMessage("T3")});
    }

    // The line goes dead while a task uploads, at a byte inside its header, its first point,
    // a middle point, its error lines or its end record: with a copy stored before, the copy
    // keeps every row and value it held; without one nothing is stored and no number is
    // given. Either way the user hears that the task was not stored. Sent again whole, it is
    // stored once, whole.
    void cutTaskUpload_data()
    {
        QTest::addColumn<int>("frame"); // the frame the cut falls in
        QTest::addColumn<bool>("earlier");
        // Frames of the task: 0 header, 1 device, 2 date and ambient, 3 and 4 the signals,
        // 5..13 the settings, 14..16 the standard values of the three points, 17..19 their raw
        // up readings, 20..22 raw down, 23..25 converted up, 26..28 converted down, 29 and 30
        // the up and down errors, 31 the end.
        const QList<QPair<const char *, int>> cuts{{"header's date and ambient", 2},
                                                   {"header's point count", 11},
                                                   {"last setting", 13},
                                                   {"first point", 14},
                                                   {"middle point's raw down reading", 21},
                                                   {"last point's converted down reading", 28},
                                                   {"up errors", 29},
                                                   {"down errors", 30},
                                                   {"end record", 31}};
        for (const auto &[name, frame] : cuts) {
            QTest::addRow("%s, over an earlier copy", name) << frame << true;
            QTest::addRow("%s, first upload", name) << frame << false;
        }
    }
    void cutTaskUpload()
    {
        QFETCH(int, frame);
        QFETCH(bool, earlier);
        ParserRig rig;
        useCalibrator(rig);
        rig.parser.uploads().UploadIdleLimitMs = 400;
        const auto version = [&rig](const QString &v) {
            CalibrationTask task;
            task.name = "T3";
            task.deviceNo = "PT-" + v;
            task.settings[6] = "3";
            for (const char *kind : {"22", "23", "24", "27", "28"})
                for (int p = 0; p < 3; ++p)
                    task.points << QStringList{kind, QString::number(p), v + kind + QString::number(p)};
            task.points << QStringList{"29", "1", "0", "0"} << QStringList{"30", "1", "0", "1"};
            rig.records.tasks = {task};
        };
        const QString rows = "select t.id, t.bh, t.name, t.sbbh, t.b_ds, s.xh, s.f22, s.f23, s.f24, s.f33, s.f34, "
                             "s.wc1, s.wc2 from taskjl t join taskjl_sub s on s.fid=t.id order by s.xh";
        QList<QStringList> before;
        if (earlier) {
            version("old");
            QVERIFY(upload(rig, "UTASK", SIGNAL(taskUploadEnded())));
            before = dbRows(rows);
            QCOMPARE(before.size(), 3);
            QVERIFY(rig.env.seam.infos.isEmpty());
        }

        version("new");
        const QList<QByteArray> frames = rig.records.taskFrames();
        QCOMPARE(frames.size(), 32);
        int cut = 0;
        for (int i = 0; i < frame; ++i)
            cut += int(frames.at(i).size());
        cut += int(frames.at(frame).size()) / 2; // inside the frame
        rig.records.cutAfterBytes = cut;
        QVERIFY(upload(rig, "UTASK", SIGNAL(taskUploadEnded())));
        QCOMPARE(dbRows(rows), before);
        QCOMPARE(dbValue("select count(*) from taskjl").toInt(), earlier ? 1 : 0);
        QCOMPARE(dbValue("select count(*) from taskjl_sub").toInt(), earlier ? 3 : 0);
        // Nothing of this upload was kept, and the message says so.
        const QString said = QStringLiteral("上传未正常结束（设备已停止发送），没有完整收到的记录，请检查后重新上传！") + '\n'
            + uploads::TaskShortMessage("T3");
        QCOMPARE(rig.env.seam.infos, QStringList{said});

        // Sent again whole: one whole copy, under the number of the earlier one if any.
        rig.records.cutAfterBytes = -1;
        QVERIFY(upload(rig, "UTASK", SIGNAL(taskUploadEnded())));
        const QList<QStringList> after = dbRows(rows);
        QCOMPARE(after.size(), 3);
        QCOMPARE(dbValue("select count(*) from taskjl").toInt(), 1);
        for (int p = 0; p < 3; ++p) {
            const QString n = QString::number(p);
            QCOMPARE(after.at(p).mid(2), (QStringList{"T3", "PT-new", "3", QString::number(p + 1), "new22" + n,
                                                       "new23" + n, "new24" + n, "new27" + n, "new28" + n,
                                                       p == 0 ? "1" : "0", p == 1 ? "0" : "1"}));
        }
        if (earlier)
            QCOMPARE(after.first().mid(0, 2), before.first().mid(0, 2));
        else
            QVERIFY(after.first().at(1).startsWith("JZ"));
        QCOMPARE(rig.env.seam.infos, QStringList{said});
    }

    void pointsBeforeTheSettingsAreDropped()
    {
        ParserRig rig;
        useCalibrator(rig);
        rig.records.gapMs = 8;
        QList<QByteArray> frames{qksim::SimUploads::xmpc(16, {"T"}), qksim::SimUploads::xmpc(22, {"0", "1"}),
                                 qksim::SimUploads::xmpc(26, {})};
        QSignalSpy ended(&rig.parser.uploads(), SIGNAL(taskUploadEnded()));
        rig.records.sendPaced(frames);
        QVERIFY(qktest::waitForSignal(ended, kUploadWaitMs));
        // The header never got its settings: no task and no point.
        QCOMPARE(dbValue("select count(*) from taskjl").toInt(), 0);
        QCOMPARE(dbValue("select count(*) from taskjl_sub").toInt(), 0);
    }
};

class TestNotebookUpload : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textModelNotebook()
    {
        ParserRig rig;
        useCalibrator(rig);
        QVERIFY(dm->ExecSql("insert into jlyxh (id, fid, mc) values (20, 20, '热电偶')"));
        QVERIFY(dm->ExecSql("insert into jlyrdoz (xh, fid, mc) values (3, 20, 'K')"));
        QVERIFY(dm->ExecSql("insert into jlyxh (id, fid, mc) values (4, 4, '电流')"));
        NotebookEntry first;
        first.date = "20240501";
        first.time = "93005";
        first.measure = {"20", "1", "100.5", "3", "2", "0", "0"};
        first.output = {"4", "2", "12.0", "1", "9", "0", "1"};
        first.keyed = "7";
        NotebookEntry second;
        second.time = "101112";
        second.measure = {"4", "2", "4.002", "1", "0", "0", "1"};
        NotebookEntry third;
        third.time = "235959";
        Notebook book{" NB1 ", {first, second, third}};
        rig.records.notebooks = {book};
        QVERIFY(upload(rig, "URECO", SIGNAL(notebookUploadEnded())));
        QCOMPARE(dbRows("select sbbh, zs from jlb"), (QList<QStringList>{{" NB1 ", "3"}}));
        const QList<QStringList> rows =
            dbRows("select xh, rq, cl_xh, cl_dw, cl_f, cl_fz1, cl_fz2, cl_fz3, cl_zt, sc_xh, sc_f, sc_zt, keyz "
                   "from jlbsub order by xh");
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0), (QStringList{"1", "2024-05-01 09:30:05", "热电偶", "1", "100.5", "K", "内部补偿", "0", "",
                                          "-", "-", "输出关", "7"}));
        QCOMPARE(rows.at(1).mid(0, 9), (QStringList{"2", "2024-05-01 10:11:12", "电流", "2", "4.002", "", "内部供电 带24V",
                                                    "0", "超量程"}));
        QCOMPARE(rows.at(2).at(0), QStringLiteral("3"));

        // The same notebook again: one notebook, its entries replaced.
        rig.records.notebooks.first().entries = {second};
        QVERIFY(upload(rig, "URECO", SIGNAL(notebookUploadEnded())));
        QCOMPARE(dbRows("select sbbh, zs from jlb"), (QList<QStringList>{{" NB1 ", "1"}}));
        QCOMPARE(dbRows("select xh, cl_f from jlbsub"), (QList<QStringList>{{"1", "4.002"}}));
    }

    // Frames of a two-entry notebook lost on the way: a notebook missing any of its records
    // stores nothing, and the user is told. Frame positions: 0 header, 1 count, 2..6 the
    // first entry (start, measurement, output, keyed value, 38), 7..11 the second, 12 end.
    void lostEntriesAreReported_data()
    {
        QTest::addColumn<QList<int>>("lost");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("second entry's keyed value") << QList<int>{10} << 0
                                                   << "记录本 NB1 的数据不完整，未能保存，请重新上传！";
        QTest::newRow("both entries' starts") << QList<int>{2, 7} << 0
                                              << "记录本 NB1 的数据不完整，未能保存，请重新上传！";
        QTest::newRow("the count") << QList<int>{1} << 0 << "记录本 NB1 的数据不完整，未能保存，请重新上传！";
        QTest::newRow("the header") << QList<int>{0} << 0 << uploads::kRecordsLostMessage;
        QTest::newRow("nothing lost") << QList<int>{} << 2 << QString();
    }
    void lostEntriesAreReported()
    {
        QFETCH(QList<int>, lost);
        QFETCH(int, stored);
        QFETCH(QString, message);
        ParserRig rig;
        useCalibrator(rig);
        rig.records.notebooks = {Notebook{"NB1", {NotebookEntry{}, NotebookEntry{}}}};
        rig.records.lostFrames = lost;
        QVERIFY(upload(rig, "URECO", SIGNAL(notebookUploadEnded())));
        QCOMPARE(dbValue("select count(*) from jlbsub").toInt(), stored);
        QCOMPARE(rig.env.seam.infos, message.isEmpty() ? QStringList() : QStringList{message});
    }

    // Two notebooks uploaded whole, then again with new keyed values and lines lost on the way
    // or the upload stopping: a notebook that came whole replaces its copy; one that did not
    // stores nothing and its copy keeps what it held; the user hears which. Frames of each
    // notebook: header, count, then per entry its start, measurement, output, keyed value and
    // 38; the first notebook at 0..11, the second at 12..23, the end at 24.
    void eachNotebookWholeOrUnchanged_data()
    {
        QTest::addColumn<QList<int>>("lost");
        QTest::addColumn<bool>("stops"); // the end frame never comes
        QTest::addColumn<QStringList>("replaced");
        QTest::addColumn<QStringList>("messages");
        const QString short1 = "记录本 NB1 的数据不完整，未能保存，请重新上传！";
        const QString short2 = "记录本 NB2 的数据不完整，未能保存，请重新上传！";
        QTest::newRow("first notebook's second keyed value")
            << QList<int>{10} << false << QStringList{"NB2"} << QStringList{short1};
        QTest::newRow("first notebook's first entry start")
            << QList<int>{2} << false << QStringList{"NB2"} << QStringList{short1};
        QTest::newRow("first notebook's first measurement")
            << QList<int>{3} << false << QStringList{"NB2"} << QStringList{short1};
        QTest::newRow("second notebook's count") << QList<int>{13} << false << QStringList{"NB1"} << QStringList{short2};
        QTest::newRow("second notebook's last output")
            << QList<int>{21} << false << QStringList{"NB1"} << QStringList{short2};
        // Its records follow a notebook that is complete: they belong to none.
        QTest::newRow("second notebook's header")
            << QList<int>{12} << false << QStringList{"NB1"} << QStringList{uploads::kRecordsLostMessage};
        QTest::newRow("a 38 record") << QList<int>{11} << false << QStringList{"NB1", "NB2"} << QStringList{};
        QTest::newRow("stops before the second notebook's last keyed value")
            << QList<int>{22, 23} << true << QStringList{"NB1"}
            << QStringList{uploads::kUploadStoppedMessage, short2};
        QTest::newRow("stops after the second notebook's last keyed value")
            << QList<int>{23} << true << QStringList{"NB1", "NB2"} << QStringList{uploads::kUploadStoppedMessage};
        QTest::newRow("nothing lost") << QList<int>{} << false << QStringList{"NB1", "NB2"} << QStringList{};
    }
    void eachNotebookWholeOrUnchanged()
    {
        QFETCH(QList<int>, lost);
        QFETCH(bool, stops);
        QFETCH(QStringList, replaced);
        QFETCH(QStringList, messages);
        ParserRig rig;
        useCalibrator(rig);
        rig.parser.uploads().UploadIdleLimitMs = 400;
        const auto keyed = [&rig](const QString &version) {
            rig.records.notebooks.clear();
            for (const QString name : {"NB1", "NB2"}) {
                NotebookEntry first;
                first.keyed = name + "-1-" + version;
                NotebookEntry second;
                second.time = "101112";
                second.keyed = name + "-2-" + version;
                rig.records.notebooks << Notebook{name, {first, second}};
            }
        };
        keyed("old");
        QVERIFY(upload(rig, "URECO", SIGNAL(notebookUploadEnded())));
        const QList<QStringList> before = dbRows("select id, sbbh, zs from jlb order by sbbh");
        QCOMPARE(before.size(), 2);
        QVERIFY(rig.env.seam.infos.isEmpty());

        keyed("new");
        rig.records.lostFrames = lost;
        rig.records.sendEndFrame = !stops;
        QVERIFY(upload(rig, "URECO", SIGNAL(notebookUploadEnded())));
        QList<QStringList> expected;
        for (const QString name : {"NB1", "NB2"}) {
            const QString version = replaced.contains(name) ? "new" : "old";
            expected << QStringList{name, "1", "2024-05-01 09:30:05", name + "-1-" + version}
                     << QStringList{name, "2", "2024-05-01 10:11:12", name + "-2-" + version};
        }
        QCOMPARE(dbRows("select j.sbbh, s.xh, s.rq, s.keyz from jlb j join jlbsub s on s.fid=j.id "
                        "order by j.sbbh, s.xh"),
                 expected);
        // The same rows, counts unchanged.
        QCOMPARE(dbRows("select id, sbbh, zs from jlb order by sbbh"), before);
        QCOMPARE(rig.env.seam.infos, messages.isEmpty() ? QStringList() : QStringList{messages.join('\n')});
    }

    // An upload whose end record never comes ends after a bounded wait with a message; what
    // arrived whole stays and the window is refreshed as after an end.
    // A calibration task is complete only with its end record: one whose header and points all
    // came but not its end is not stored, and the message names it.
    void uploadWithoutEnd_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("endSignal");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("data logger") << "UCPC" << SIGNAL(loggerUploadEnded()) << 1 << uploads::kUploadStoppedMessage;
        QTest::newRow("calibration tasks")
            << "UTASK" << SIGNAL(taskUploadEnded()) << 0
            << QStringLiteral("上传未正常结束（设备已停止发送），没有完整收到的记录，请检查后重新上传！") + '\n'
                   + uploads::TaskShortMessage("T1");
        QTest::newRow("notebooks") << "URECO" << SIGNAL(notebookUploadEnded()) << 1 << uploads::kUploadStoppedMessage;
    }
    void uploadWithoutEnd()
    {
        QFETCH(QString, command);
        QFETCH(QString, endSignal);
        QFETCH(int, stored);
        QFETCH(QString, message);
        ParserRig rig;
        useCalibrator(rig);
        holdOneOfEach(rig.records);
        rig.records.sendEndFrame = false;
        rig.parser.uploads().UploadIdleLimitMs = 400;
        qktest::DeviceStopwatch clock;
        clock.start();
        QVERIFY(upload(rig, command, endSignal.toLatin1().constData()));
        QVERIFY(clock.elapsed() >= 400);
        QCOMPARE(rig.env.seam.infos, QStringList{message});
        const QString table = command == "UCPC" ? "jlysjjl" : command == "UTASK" ? "taskjl" : "jlbsub";
        QCOMPARE(dbValue("select count(*) from " + table).toInt(), stored);
        // Nothing more comes later.
        qktest::wait(600);
        QCOMPARE(rig.env.seam.infos.size(), 1);
    }

    // Each record comes from its own "1:F:MDATA:" reply, however many replies a read holds:
    // with the 95 ms reply delay two chunks sent back to back arrive as one read.
    void qk388Records_data()
    {
        QTest::addColumn<int>("perRead");
        QTest::newRow("one reply a read") << 1;
        QTest::newRow("two replies a read") << 2;
        QTest::newRow("two chunks joined: four replies") << 4;
    }
    void qk388Records()
    {
        QFETCH(int, perRead);
        ParserRig rig;
        QVERIFY(rig.identifyOld("388A0001"));
        rig.device.ReplyDelay = 20; // a read gathers whole
        rig.records.gapMs = 80;
        rig.records.mdataPerChunk = perRead;
        const MdataRecordData a = currentOutputRecord();
        MdataRecordData b;
        b.seconds = 86400;
        b.pressure = -500;
        b.decimals = 1;
        b.unit = 2;
        b.outputKind = 2;
        b.output = -1;
        b.outputDecimals = 5;
        MdataRecordData c = b;
        c.outputKind = 7;
        c.output = 1;
        rig.records.mdataRecords = {a, b, c};
        const int notebook = rig.startMemoryDownload();
        QVERIFY(notebook > 0);
        QSignalSpy enabled(&rig.parser.uploads(), &UploadWriter::notebookDownloadEnabled);
        QSignalSpy ended(&rig.parser.uploads(), &UploadWriter::notebookUploadEnded);
        QVERIFY(rig.device.SendDeviceCommand("1:R:MDATA:0:0:\n\r"));
        QVERIFY(qktest::waitForSignal(ended, kUploadWaitMs));
        QCOMPARE(enabled.size(), 1);
        QCOMPARE(dbRows("select xh, rq, cl_xh, cl_f, cl_dw, sc_xh, sc_f, sc_dw from jlbsub order by xh"),
                 (QList<QStringList>{{"1", "2020-05-01 09:30:05", "压力", "123.456", "kPa", "电流", "4.0000", "mA"},
                                     {"2", "2020-01-02", "压力", "-50", "MPa", "电压", "0.0000", "V"},
                                     {"3", "2020-01-02", "压力", "-50", "MPa", "开关", "1", "0通1断"}}));
        QCOMPARE(dbValue("select zs from jlb where id=?", {notebook}).toInt(), 3);
        QCOMPARE(dm->ImportRecordNo, 1);
    }

    void qk386MemoryDump()
    {
        ParserRig rig;
        QVERIFY(rig.identifyOld("386B0002"));
        rig.records.corruptChunk = 1;
        // A slow module: the first chunk comes long after the 250 ms the notebook window waits.
        rig.sim.replyDelayMs = 300;
        QList<DumpRecordData> records;
        for (int i = 0; i < 30; ++i) {
            DumpRecordData r;
            r.value = 1000 + i;
            r.tenths = quint16(i);
            records << r;
        }
        records[0].value = 1234;
        records[0].decimals = 0;
        records[1].value = 1234;
        records[1].decimals = 2;
        records[1].unit = 1;
        records[2].year = 0;  // empty slot
        records[3].month = 13; // impossible date
        records[4].hour = 0;
        records[4].minute = 0;
        records[4].second = 0;
        records[4].tenths = 253;
        rig.records.dumpRecords = records;
        const int notebook = rig.startMemoryDownload();
        rig.parser.uploads().DumpValidLen = 0; // what the window computes when no chunk came yet
        QSignalSpy ended(&rig.parser.uploads(), &UploadWriter::notebookUploadEnded);
        QVERIFY(rig.device.SendDeviceCommand("1:R:MDATA:0:0:\n\r"));
        QVERIFY(qktest::waitForSignal(ended, kUploadWaitMs));

        // Three chunks, the second refused once and sent again.
        QCOMPARE(rig.records.chunksRefused, 1);
        QCOMPARE(rig.records.chunksAccepted, 3);
        QVERIFY(rig.pty.receivedBytes.contains("1:E:0:0:\n\r"));
        QCOMPARE(rig.pty.receivedBytes.count("1:F:MDATA:OK:\n\r"), 3);
        // The answers to chunks are not logged.
        QVERIFY(dm->CommLog.filter("MDATA:OK").isEmpty());
        QVERIFY(dm->CommLog.filter("1:E:").isEmpty());
        QVERIFY(!dm->DumpImporting);

        const QList<QStringList> rows = dbRows("select xh, rq, cl_xh, cl_f, cl_dw, cl_zt from jlbsub order by xh");
        QCOMPARE(rows.size(), 28);
        QCOMPARE(rows.at(0), (QStringList{"0", "2024-05-01 09:30:05", "压力", "1234", "kPa", "0"}));
        QCOMPARE(rows.at(1), (QStringList{"1", "2024-05-01 09:30:05", "压力", "12.34", "MPa", "0.1"}));
        QCOMPARE(rows.at(2), (QStringList{"2", "2024-05-01", "压力", "1004", "kPa", "25.3"}));
        QCOMPARE(rows.last().at(0), QStringLiteral("27"));
        QCOMPARE(dbValue("select zs from jlb where id=?", {notebook}).toInt(), 28);
        QCOMPARE(rig.parser.uploads().DumpStart, 0u);
        QCOMPARE(rig.parser.uploads().DumpEnd, 30000u);
    }
};

namespace {
// Forty QK386 records of 12.47 MPa, 13.47 MPa ... (decimals 2, unit 1): three chunks.
QList<DumpRecordData> fortyRecords()
{
    QList<DumpRecordData> records;
    for (int i = 0; i < 40; ++i) {
        DumpRecordData r;
        r.value = 1247 + 100 * i;
        r.decimals = 2;
        r.unit = 1;
        r.minute = i;
        records << r;
    }
    return records;
}

QList<QStringList> fortyRows()
{
    QList<QStringList> rows;
    for (int i = 0; i < 40; ++i)
        rows << QStringList{QString::number(i), QStringLiteral("2024-05-01 09:%1:05").arg(i, 2, 10, QLatin1Char('0')),
                            QString::number(12 + i) + QStringLiteral(".47"), QStringLiteral("MPa")};
    return rows;
}
} // namespace

// The QK386 memory download when the line is not kind: a chunk the module sends again, a
// chunk that arrives in pieces far apart, a chunk that never comes.
class TestDumpFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyRecordOnceInItsPlace_data()
    {
        QTest::addColumn<int>("repeat");
        QTest::addColumn<int>("pieces");
        QTest::newRow("second chunk sent again") << 1 << 1;
        QTest::newRow("first chunk sent again") << 0 << 1;
        QTest::newRow("last chunk sent again") << 2 << 1;
        QTest::newRow("chunks in two pieces 150 ms apart") << -1 << 2;
        QTest::newRow("chunks in seven pieces 150 ms apart") << -1 << 7;
    }
    void everyRecordOnceInItsPlace()
    {
        QFETCH(int, repeat);
        QFETCH(int, pieces);
        ParserRig rig;
        QVERIFY(rig.identifyOld("386B0002"));
        rig.device.ReplyDelay = 95; // as the identification of old modules leaves it
        rig.records.dumpRecords = fortyRecords();
        rig.records.repeatChunk = repeat;
        rig.records.dumpPieces = pieces;
        rig.records.dumpPieceGapMs = 150;
        const int notebook = rig.startMemoryDownload();
        QSignalSpy ended(&rig.parser.uploads(), &UploadWriter::notebookUploadEnded);
        QVERIFY(rig.device.SendDeviceCommand("1:R:MDATA:0:0:\n\r"));
        QVERIFY(qktest::waitForSignal(ended, 10000));
        // A repeat of the last chunk comes after the download has ended and needs no answer.
        QCOMPARE(rig.records.chunksAccepted, repeat == 0 || repeat == 1 ? 4 : 3);
        QCOMPARE(dbRows("select xh, rq, cl_f, cl_dw from jlbsub where fid=? order by xh", {notebook}), fortyRows());
        QCOMPARE(dbValue("select zs from jlb where id=?", {notebook}).toInt(), 40);
        QVERIFY(rig.env.seam.infos.isEmpty());
    }

    // The module skips a chunk: the download says it is incomplete, stores no entry and
    // leaves no empty notebook behind.
    void chunkMissing()
    {
        ParserRig rig;
        QVERIFY(rig.identifyOld("386B0002"));
        rig.records.dumpRecords = fortyRecords();
        rig.records.skipChunk = 1;
        rig.startMemoryDownload();
        QSignalSpy ended(&rig.parser.uploads(), &UploadWriter::notebookUploadEnded);
        QSignalSpy enabled(&rig.parser.uploads(), &UploadWriter::notebookDownloadEnabled);
        QVERIFY(rig.device.SendDeviceCommand("1:R:MDATA:0:0:\n\r"));
        QVERIFY(qktest::waitForSignal(ended, 10000));
        QCOMPARE(rig.records.chunksAccepted, 2);
        QCOMPARE(rig.env.seam.infos, QStringList{uploads::kDumpIncompleteMessage});
        QCOMPARE(dbValue("select count(*) from jlbsub").toInt(), 0);
        QCOMPARE(dbValue("select count(*) from jlb").toInt(), 0);
        QCOMPARE(enabled.size(), 1);
        QVERIFY(!dm->DumpImporting);
    }

    // The window gives a download up: the notebook made for it goes with it.
    void abandonedDownloadLeavesNoNotebook()
    {
        ParserRig rig;
        QVERIFY(rig.identifyOld("386B0002"));
        rig.startMemoryDownload();
        rig.parser.uploads().AbandonNotebookDownload();
        QVERIFY(!dm->DumpImporting);
        QCOMPARE(dbValue("select count(*) from jlb").toInt(), 0);
    }
};

class TestHostileUploads : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A reply cut short carries no record and stores nothing; whole replies around it do.
    void mdataReplyCutShort()
    {
        ParserRig rig;
        QVERIFY(rig.identifyOld("388A0001"));
        rig.device.ReplyDelay = 20;
        rig.startMemoryDownload();
        MdataRecordData a;
        a.seconds = 60;
        a.pressure = 5;
        const QByteArray first = QByteArrayLiteral("1:F:MDATA:") + qksim::SimUploads::mdataRecordBytes(a) + ':';
        QByteArray chunk = first + QByteArrayLiteral("1:F:MDATA:") + QByteArray(16, '\x7f');
        // The short reply waits for its rest; the next header shows it was given up.
        QVERIFY(rig.deliver(chunk, 1));
        QVERIFY(rig.deliver(first + first + first, 3));
        qktest::wait(50);
        // The records are stored once the end record says the notebook is whole.
        QCOMPARE(dbValue("select count(*) from jlbsub").toInt(), 0);
        QVERIFY(rig.deliver(QByteArrayLiteral("1:F:MDATA:") + qksim::SimUploads::mdataEndRecord() + ':', 1));
        qktest::wait(50);
        QCOMPARE(dbRows("select xh, rq, cl_f from jlbsub order by id"),
                 (QList<QStringList>{{"1", "2020-01-01 00:01:00", "5"},
                                     {"2", "2020-01-01 00:01:00", "5"},
                                     {"3", "2020-01-01 00:01:00", "5"},
                                     {"4", "2020-01-01 00:01:00", "5"}}));
    }

    void dumpEndBelowItsAddress()
    {
        ParserRig rig;
        QVERIFY(rig.identifyOld("386B0002"));
        rig.records.dumpRecords = {DumpRecordData{}, DumpRecordData{}};
        rig.records.dumpEndOverride = 5; // far below the chunk's own address
        rig.startMemoryDownload();
        QSignalSpy ended(&rig.parser.uploads(), &UploadWriter::notebookUploadEnded);
        QVERIFY(rig.device.SendDeviceCommand("1:R:MDATA:0:0:\n\r"));
        QVERIFY(qktest::waitForSignal(ended, kUploadWaitMs));
        QCOMPARE(rig.records.chunksAccepted, 1);
        QCOMPARE(dbValue("select count(*) from jlbsub").toInt(), 0);
    }

    void dumpBeyondTheBuffer()
    {
        ParserRig rig;
        rig.link.ModelCode = "QK3866";
        rig.link.OldProtocol = true;
        rig.startMemoryDownload();
        UploadWriter &up = rig.parser.uploads();
        up.DumpAnswerWaitMs = 0;
        rig.device.closeSerial(); // the answers go nowhere
        qksim::SimCalibrator spare;
        qksim::SimUploads maker(&spare);
        DumpRecordData r;
        r.value = 42;
        for (int i = 0; i < 14; ++i)
            maker.dumpRecords << r; // 196 bytes: every chunk's data starts with a record
        maker.dumpEndOverride = 0xFFFFFFF0u; // a module that never says it is done
        const int chunks = uploads::kDumpBufSize / uploads::kDumpDataBytes + 5;
        for (int i = 0; i < chunks; ++i) {
            maker.dumpStart = 0x1000 + quint32(i) * 188;
            rig.parser.NotebookDumpFrame(maker.dumpChunk(0));
            QVERIFY(up.DumpLen <= uploads::kDumpBufSize);
        }
        QCOMPARE(up.DumpLen, (uploads::kDumpBufSize / 188) * 188);
        QVERIFY(dm->DumpImporting);
        // Short, long and empty chunks are refused.
        rig.parser.NotebookDumpFrame(maker.dumpChunk(0).left(120));
        rig.parser.NotebookDumpFrame(maker.dumpChunk(0) + "x");
        rig.parser.NotebookDumpFrame(QByteArray());
        QCOMPARE(up.DumpLen, (uploads::kDumpBufSize / 188) * 188);
        // The last chunk ends it; the records kept are imported.
        maker.dumpEndOverride = maker.dumpStart + 10;
        rig.parser.NotebookDumpFrame(maker.dumpChunk(0));
        QVERIFY(!dm->DumpImporting);
        // Records do not line up with 188-byte chunks here; what matters is that the whole
        // buffer was read and nothing beyond it.
        const int rows = dbValue("select count(*) from jlbsub").toInt();
        QVERIFY(rows >= 13);
        QVERIFY(rows <= up.DumpLen / 14);
    }
};

// Uploads asked for that bring nothing whole: the wait runs from the request, so the user hears
// of an upload whose first record never came whole as of one that stopped halfway, and a line
// known lost ends the upload at once.
class TestUploadRequests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The upload's first frame cut after every byte (0: nothing answers the request at all):
    // nothing is stored, and once, after the wait from the request (the data logger's: the
    // operator confirms on the calibrator first), the user hears that nothing answered or that
    // the upload stopped with nothing whole. A task's or notebook's whole header is named.
    void firstFrameCut_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("endSignal");
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<QString>("named"); // said too once the header came whole
        QTest::newRow("data logger") << "UCPC" << SIGNAL(loggerUploadEnded())
                                     << QStringList{"jlyrq", "jlysj", "jlysjjl"} << QString();
        QTest::newRow("calibration tasks") << "UTASK" << SIGNAL(taskUploadEnded()) << QStringList{"taskjl", "taskjl_sub"}
                                           << uploads::TaskShortMessage("T1");
        QTest::newRow("notebooks") << "URECO" << SIGNAL(notebookUploadEnded()) << QStringList{"jlb", "jlbsub"}
                                   << uploads::NotebookShortMessage("NB1");
    }
    void firstFrameCut()
    {
        QFETCH(QString, command);
        QFETCH(QString, endSignal);
        QFETCH(QStringList, tables);
        QFETCH(QString, named);
        ParserRig rig;
        useCalibrator(rig);
        holdOneOfEach(rig.records);
        UploadWriter &writer = rig.parser.uploads();
        writer.UploadIdleLimitMs = 400;
        writer.LoggerConfirmLimitMs = 1000;
        const bool logger = command == "UCPC";
        const int requestWait = logger ? 1000 : 400;
        const QByteArray first = (logger ? rig.records.loggerFrames()
                                  : command == "UTASK" ? rig.records.taskFrames()
                                                       : rig.records.notebookFrames()).first();
        const QString nothingWhole = "上传未正常结束（设备已停止发送），没有完整收到的记录，请检查后重新上传！";
        QSignalSpy ended(&writer, endSignal.toLatin1().constData());
        for (int cut = 0; cut <= first.size(); ++cut) {
            const QString where = QStringLiteral("cut after %1 bytes").arg(cut);
            rig.env.seam.infos.clear();
            ended.clear();
            rig.records.cutAfterBytes = cut;
            qktest::DeviceStopwatch clock;
            QVERIFY(writer.RequestUpload(kindOf(command)));
            QVERIFY2(qktest::waitForSignal(ended, 3000), qPrintable(where));
            const qint64 took = clock.elapsed();
            // A whole first record restarts the idle limit; anything less waits from the request.
            const int from = cut == first.size() ? 400 : requestWait;
            QVERIFY2(took >= from && took <= requestWait + 200, qPrintable(where + ": " + QString::number(took)));
            QString said = cut == 0 ? uploads::kUploadUnansweredMessage : nothingWhole;
            if (cut == first.size() && !named.isEmpty())
                said += '\n' + named;
            QVERIFY2(rig.env.seam.infos == QStringList{said}, qPrintable(where + ": " + rig.env.seam.infos.join('|')));
            for (const QString &table : tables)
                QVERIFY2(dbValue("select count(*) from " + table).toInt() == 0, qPrintable(where + ": " + table));
        }
        // Nothing more is said later, and the upload asked again whole is stored.
        qktest::wait(1500);
        QCOMPARE(rig.env.seam.infos.size(), 1);
        rig.env.seam.infos.clear();
        rig.records.cutAfterBytes = -1;
        QVERIFY(upload(rig, command, endSignal.toLatin1().constData()));
        QVERIFY(rig.env.seam.infos.isEmpty());
        QCOMPARE(dbValue("select count(*) from " + tables.first()).toInt(), 1);
    }

    // The serial line breaks during an upload (or before anything answered it): the upload ends
    // at once, not after its idle limit, and the user hears that the line was lost and whether
    // anything of it was kept; nothing more is said at the idle limit.
    void lineLostEndsTheUpload_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("endSignal");
        QTest::addColumn<int>("frames"); // frames that came before the line broke
        QTest::addColumn<QString>("message");
        const QString kept = "上传未正常结束（与设备的连接已断开），完整收到的记录已保存，请检查后重新上传！";
        const QString none = "上传未正常结束（与设备的连接已断开），没有完整收到的记录，请检查后重新上传！";
        QTest::newRow("data logger, a run and its sample came")
            << "UCPC" << SIGNAL(loggerUploadEnded()) << 3 << kept;
        QTest::newRow("calibration task, its header came")
            << "UTASK" << SIGNAL(taskUploadEnded()) << 5 << none + '\n' + uploads::TaskShortMessage("T1");
        QTest::newRow("nothing came yet") << "UTASK" << SIGNAL(taskUploadEnded()) << 0 << none;
    }
    void lineLostEndsTheUpload()
    {
        QFETCH(QString, command);
        QFETCH(QString, endSignal);
        QFETCH(int, frames);
        QFETCH(QString, message);
        ParserRig rig;
        useCalibrator(rig);
        holdOneOfEach(rig.records, 2);
        const QList<QByteArray> all = command == "UCPC" ? rig.records.loggerFrames() : rig.records.taskFrames();
        rig.records.lostFrames.clear();
        for (int i = frames; i < all.size(); ++i)
            rig.records.lostFrames << i;
        UploadWriter &writer = rig.parser.uploads();
        QSignalSpy ended(&writer, endSignal.toLatin1().constData());
        QVERIFY(writer.RequestUpload(kindOf(command)));
        qktest::wait(300);
        QCOMPARE(ended.size(), 0);
        qktest::DeviceStopwatch clock;
        rig.pty.close();
        QVERIFY(qktest::waitForSignal(ended, 1000));
        QVERIFY(clock.elapsed() < 200);
        QCOMPARE(rig.env.seam.infos, QStringList{message});
        QCOMPARE(dbValue("select count(*) from taskjl").toInt(), 0);
        qktest::wait(uploads::kLoggerConfirmLimitMs + 1000);
        QCOMPARE(rig.env.seam.infos.size(), 1);
    }

    // The same over a real loopback socket, in real time: the calibrator's connection closes
    // after the task's header; the upload ends as the socket reports it, not after its idle
    // limit. The waits are sized for a machine whose every core is busy.
    void realSocketClosedDuringUpload()
    {
        constexpr int kLoadedMachineMs = 20000;
        RealTimeScope realTime;
        TestEnv env;
        DeviceLink device{dm->Link, dm->AuxLink, &dm->CommLog};
        ReplyParser parser{&device};
        device.setReplyHandler(&parser);
        device.setReconnectStepMs(50);
        qksim::SimCalibrator sim;
        qksim::TcpEndpoint tcp(&sim);
        qksim::SimUploads records(&sim);
        holdOneOfEach(records);
        for (int i = 5; i < records.taskFrames().size(); ++i)
            records.lostFrames << i;
        dm->Link->DeviceId = "416A2024001";
        dm->Link->ModelCode = "416";
        device.connectNetwork("127.0.0.1", tcp.port());
        QVERIFY(QTest::qWaitFor([&] { return tcp.hasClient(); }, kLoadedMachineMs));
        QVERIFY(dm->Link->Connected);
        // An idle limit far beyond the test's waits: only the socket's close can end the upload.
        parser.uploads().UploadIdleLimitMs = 600000;
        QSignalSpy ended(&parser.uploads(), &UploadWriter::taskUploadEnded);
        QVERIFY(parser.uploads().RequestUpload(UploadWriter::UploadKind::Task));
        QVERIFY(QTest::qWaitFor([&] { return dm->CommLog.filter("XMPC").size() >= 5; }, kLoadedMachineMs));
        QCOMPARE(ended.size(), 0);
        tcp.dropConnection();
        QVERIFY(QTest::qWaitFor([&] { return ended.size() == 1; }, kLoadedMachineMs));
        QCOMPARE(env.seam.infos, QStringList{"上传未正常结束（与设备的连接已断开），没有完整收到的记录，请检查后重新上传！\n"
                                             + uploads::TaskShortMessage("T1")});
        QCOMPARE(dbValue("select count(*) from taskjl").toInt(), 0);
    }
};

QK_TEST(TestLoggerUpload)
QK_TEST(TestTaskUpload)
QK_TEST(TestNotebookUpload)
QK_TEST(TestHostileUploads)
QK_TEST(TestDumpFaults)
QK_TEST(TestUploadRequests)
#include "test_uploads.moc"
