// Stored runs and programs: a record and its rows are written, replaced and deleted together.
#include "dblink.h"
#include "monitor_store.h"
#include "program_store.h"
#include "test_env.h"
#include "test_registry.h"

#include <QSqlQuery>
#include <QTest>

namespace {
// Gives the first column of the first row as an int. A failing statement or an empty result gives
// -1, so a comparison with 0 cannot pass because the query broke.
int Count(const QString &statement, const QVariantList &params = {})
{
    QSqlQuery q(dm->ADOC);
    if (!dm->OpenQuery(q, statement, params) || !q.next())
        return -1;
    return q.value(0).toInt();
}
} // namespace

// Each test builds its own TestEnv and stores the records it needs, so none depends on what
// another left behind.
class TestRunStores : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void monitorRoundTrip()
    {
        TestEnv env;
        RecordRow row{{"mc", "炉温"}, {"dwmc", "电压"}, {"dwh", "2"}, {"autorun", 1}, {"ys", 1000}, {"enddw", "次"}};
        // The second sample is the one kept below: it has a negative value and fills the last two
        // fields, which the first leaves empty.
        QList<MonitorSample> samples = {{1, QTime(8, 0, 1), 1.5, "mV", {}, {}},
                                        {2, QTime(8, 0, 2), -88888, "mV", 0.25, "MPa"}};
        const int id = MonitorStore::Save(0, row, samples);
        QVERIFY(id > 0);
        // Id 0 excludes no record from the search; passing the run's own id lets it keep its name
        // when saved again.
        QVERIFY(MonitorStore::NameTaken("炉温", 0));
        QVERIFY(!MonitorStore::NameTaken("炉温", id));
        QCOMPARE(MonitorStore::Load(id).value("ys").toInt(), 1000);
        samples.removeFirst();
        // One sample is left in the list. Had this save added to the stored two, the size below
        // would be 3.
        QCOMPARE(MonitorStore::Save(id, row, samples), id); // replaces, never adds to, the samples
        const QList<MonitorSample> back = MonitorStore::LoadSamples(id);
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.first().xssj, -88888.0);
        QCOMPARE(back.first().sj, QTime(8, 0, 2));
        QCOMPARE(*back.first().xssj1, 0.25);
        QVERIFY(MonitorStore::Remove(id));
        // The samples are counted as well as the run, since rows left without their run would not
        // show through Load.
        QCOMPARE(Count("SELECT COUNT(*) FROM cljlsub"), 0);
        QCOMPARE(Count("SELECT COUNT(*) FROM cljl"), 0);
        QVERIFY(env.seam.sqlErrors.isEmpty());
    }

    // A failing statement inside the save leaves the stored run and its samples as they were.
    void failedSaveWritesNothing()
    {
        TestEnv env;
        const RecordRow row{{"mc", "A"}};
        const int id = MonitorStore::Save(0, row, {{1, QTime(8, 0), 1, "V", {}, {}}});
        QVERIFY(id > 0);
        // Created only after the first save, which has to insert a sample itself. From here on any
        // insert into cljlsub aborts.
        QVERIFY(dm->ExecSql("CREATE TRIGGER no_samples BEFORE INSERT ON cljlsub BEGIN SELECT RAISE(ABORT, 'x'); END"));
        QCOMPARE(MonitorStore::Save(id, RecordRow{{"mc", "B"}}, {{1, QTime(9, 0), 2, "V", {}, {}}}), 0);
        QCOMPARE(env.seam.sqlErrors.size(), 1);
        // Still "A": the new name "B" must not survive when the samples fail.
        QCOMPARE(MonitorStore::Load(id).value("mc").toString(), QString("A"));
        QCOMPARE(MonitorStore::LoadSamples(id).size(), 1);

        // Blocks only deletes from cksc, so the program can still be saved below but not removed.
        QVERIFY(dm->ExecSql("CREATE TRIGGER keep_program BEFORE DELETE ON cksc BEGIN SELECT RAISE(ABORT, 'x'); END"));
        const int program = ProgramStore::Save(0, RecordRow{{"mc", "P"}}, {{"1", 0.5}, {"2", 0}});
        QVERIFY(program > 0);
        QVERIFY(!ProgramStore::Remove(program));
        QCOMPARE(ProgramStore::LoadSteps(program).size(), 2); // the steps' delete was rolled back
    }

    void programRoundTrip()
    {
        TestEnv env;
        const RecordRow row{{"mc", "阶梯"}, {"xh", "直流电压"}, {"dwh", 3}, {"ys", 1.5}, {"lcmin", 0}, {"lcmax", 10}};
        const int id = ProgramStore::Save(0, row, {{"0.0", 1}, {"2.5", 0}, {"5.0", 1.5}});
        QVERIFY(id > 0);
        QVERIFY(ProgramStore::NameTaken("阶梯", 0));
        // Id 0 stores the loaded row as a second record instead of overwriting the first.
        const int copy = ProgramStore::Save(0, ProgramStore::Load(id), ProgramStore::LoadSteps(id));
        QVERIFY(copy > id);
        const QList<ProgramStep> steps = ProgramStore::LoadSteps(copy);
        QCOMPARE(steps.size(), 3);
        QCOMPARE(steps.at(1).value.toDouble(), 2.5);
        QCOMPARE(steps.at(2).delay, 1.5);
        // Steps are numbered from 1: with three steps, numbering from 0 would end at 2 and this
        // count would be 0.
        QCOMPARE(Count("SELECT COUNT(*) FROM ckscsub WHERE fid = ? AND xh = 3", {copy}), 1);
    }

    void saveRefusals_data()
    {
        QTest::addColumn<bool>("program");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("flag"); // recording (run) / signal chosen (program)
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("ownId"); // 0: a new record, 1: the stored one itself
        QTest::addColumn<QString>("message");
        // The name is not stored yet, so only the recording flag can cause the refusal.
        QTest::newRow("run while recording") << false << "新" << true << 0 << 0 << "请先终止监测，再来保存本数据！";
        QTest::newRow("run duplicate") << false << "已存" << false << 0 << 0 << "测量名称重复，无法保存！";
        QTest::newRow("run itself") << false << "已存" << false << 0 << 1 << QString();
        // A single space counts as no name; signal and step count are valid here, so they cannot
        // be the reason.
        QTest::newRow("program blank name") << true << " " << true << 1 << 0 << "请输入一个程控名称！";
        QTest::newRow("program no signal") << true << "新" << false << 1 << 0 << "请选择一个输出信号！";
        QTest::newRow("program no step") << true << "新" << true << 0 << 0 << "请至少输入一个输出值！";
        QTest::newRow("program duplicate") << true << "已存" << true << 1 << 0 << "程控名称重复，无法保存！";
        QTest::newRow("program itself") << true << "已存" << true << 1 << 1 << QString();
    }
    void saveRefusals()
    {
        QFETCH(bool, program);
        QFETCH(QString, name);
        QFETCH(bool, flag);
        QFETCH(int, steps);
        QFETCH(int, ownId);
        QFETCH(QString, message);
        TestEnv env;
        const int stored = program ? ProgramStore::Save(0, RecordRow{{"mc", "已存"}}, {{"1", 1}})
                                   : MonitorStore::Save(0, RecordRow{{"mc", "已存"}}, {});
        QVERIFY(stored > 0);
        // The data rows are built before any record exists, so they carry a 0/1 mark that becomes
        // the real id here.
        const int id = ownId ? stored : 0;
        // The two stores take name and flag in opposite order. An empty message means the save is
        // allowed.
        QCOMPARE(program ? ProgramStore::SaveRefusal(name, flag, steps, id) : MonitorStore::SaveRefusal(flag, name, id),
                 message);
    }
};

QK_TEST(TestRunStores)
#include "test_run_stores.moc"
