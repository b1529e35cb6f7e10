// Maintenance, sending and repair records: numbering, save checks, the plans' and statistics'
// date ranges, and the asset list's record tabs and the statistics windows as a user uses them.
#include "asset_editor.h"
#include "asset_list.h"
#include "asset_records.h"
#include "date_reports.h"
#include "records_fixture.h"
#include "test_env.h"
#include "test_registry.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QSqlField>
#include <QTableView>
#include <QTest>

using namespace fixture;

// Record numbers, save checks and date ranges are tested first on plain functions, then through
// the windows that use them. CheckRecord and the refusal in ReportRange need only values; the
// other cases build a TestEnv, write rows with fixture::insert and read back through scalar, the
// list statements or a window's model. Messages and questions raised by the code are collected in
// env.seam and compared there. An editor that blocks as a modal dialog is driven by whenModal,
// which has to be called before the call that opens it.
class TestAssetRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The counts 0, 9 and 99 sit just before the suffix gains its first, second and third
    // significant digit, so padding and numeric counting are both checked.
    void numbering_data()
    {
        QTest::addColumn<int>("stored"); // numbers already taken on 15 July 2022
        QTest::addColumn<QString>("next");
        QTest::newRow("first") << 0 << "WH220715001";
        QTest::newRow("tenth") << 9 << "WH220715010";
        QTest::newRow("hundredth") << 99 << "WH220715100";
    }
    void numbering()
    {
        QFETCH(int, stored);
        QFETCH(QString, next);
        TestEnv env;
        // Stores WH220715001 up to the given count, zero-padded to three digits: for 9 the last is
        // WH220715009 and WH220715010 must follow. With 0 the loop does nothing and the table
        // stays empty.
        for (int i = 1; i <= stored; ++i)
            insert("sbwh", {{"bh", QString("WH220715%1").arg(i, 3, 10, QChar('0'))}});
        QCOMPARE(NextRecordNumber(RecordKind::Maintenance, QDate(2022, 7, 15)), next);
        // The stored rows must not influence another day or another kind: both start again at 001,
        // even when 99 maintenance numbers exist for 15 July.
        QCOMPARE(NextRecordNumber(RecordKind::Maintenance, QDate(2022, 7, 16)), QString("WH220716001"));
        QCOMPARE(NextRecordNumber(RecordKind::Repair, QDate(2022, 7, 15)), QString("WX220715001"));
    }

    // An empty message means that the record may be saved. Maintenance and sending need an asset,
    // while a repair passes without one as long as its kind and fault description are filled.
    void saveChecks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("asset");
        QTest::addColumn<QStringList>("set"); // columns given a value
        QTest::addColumn<QString>("message");
        QTest::newRow("maintenance without tick") << int(RecordKind::Maintenance) << "A1" << QStringList{} << "请在内容上至少打钩一条！";
        QTest::newRow("maintenance one tick") << int(RecordKind::Maintenance) << "A1" << QStringList{"whfl4"} << "";
        QTest::newRow("maintenance without asset") << int(RecordKind::Maintenance) << "" << QStringList{"whfl1"} << "请选择设备编号！";
        QTest::newRow("sending without asset") << int(RecordKind::Sending) << "" << QStringList{"jdlx"} << "请选择设备编号！";
        QTest::newRow("sending without kind") << int(RecordKind::Sending) << "A1" << QStringList{} << "请选择证书类型！";
        QTest::newRow("repair without asset") << int(RecordKind::Repair) << "" << QStringList{"wxlx", "gzms"} << "";
        QTest::newRow("repair without kind") << int(RecordKind::Repair) << "" << QStringList{"gzms"} << "请选择维修类型！";
        QTest::newRow("repair without fault") << int(RecordKind::Repair) << "" << QStringList{"wxlx"} << "请输入故障描述！";
    }
    void saveChecks()
    {
        QFETCH(int, kind);
        QFETCH(QString, asset);
        QFETCH(QStringList, set);
        QFETCH(QString, message);
        QSqlRecord row;
        // One row shape carries the columns of all three kinds. Those not named in the set stay
        // null, which is how a missing entry reaches CheckRecord.
        for (const char *name : {"whfl1", "whfl2", "whfl3", "whfl4", "whfl5", "jdlx", "wxlx", "gzms"})
            row.append(QSqlField(QString::fromLatin1(name), QMetaType(QMetaType::QString)));
        for (const QString &name : set)
            row.setValue(name, name.startsWith("whfl") ? QVariant(1) : QVariant("x"));
        // The asset number is passed beside the row because none of the row's columns holds it. No
        // problem comes back as an empty result, compared here as an empty string.
        const auto problem = CheckRecord(RecordKind(kind), row, asset);
        QCOMPARE(problem ? problem->message : QString(), message);
    }

    // The range is 1 to 15 July. Its upper edge takes in the 16th as a bare date or at exactly
    // midnight, but one second later is already outside.
    void planRange_data()
    {
        QTest::addColumn<QString>("due");
        QTest::addColumn<bool>("listed");
        QTest::newRow("start day") << "2022-07-01" << true;
        QTest::newRow("day after the end, date only") << "2022-07-16" << true;
        QTest::newRow("day after the end at midnight") << "2022-07-16 00:00:00" << true;
        QTest::newRow("day after the end, later") << "2022-07-16 00:00:01" << false;
        QTest::newRow("two days after") << "2022-07-17" << false;
        QTest::newRow("day before the start") << "2022-06-30" << false;
    }
    void planRange()
    {
        QFETCH(QString, due);
        QFETCH(bool, listed);
        TestEnv env;
        insert("sbxx", {{"bh", "A1"}, {"jlrq", due}});
        // ReportRange gives an empty result for a refused range, so it is verified before being
        // dereferenced; QVERIFY leaves the slot on failure.
        const auto range = ReportRange(QDate(2022, 7, 1), QDate(2022, 7, 15));
        QVERIFY(range);
        QCOMPARE(listedNumbers(PlanQuery(PlanKind::Sending, *range)).size(), listed ? 1 : 0);
    }

    void reportRangeRefusesStartAfterEnd()
    {
        // Equal dates form a valid one-day range; only a start later than the end is refused.
        QVERIFY(!ReportRange(QDate(2022, 7, 16), QDate(2022, 7, 15)));
        QVERIFY(ReportRange(QDate(2022, 7, 15), QDate(2022, 7, 15)));
    }

    void tabNewEditDeleteThroughTheList()
    {
        TestEnv env;
        const int asset = insert("sbxx", {{"bh", "A1"}, {"mc", "压力表"}});
        Tfmsbxx list;
        list.show();
        // Showing the list is enough to make its single asset current, and the new record below is
        // attached to that asset.
        QCOMPARE(list.currentAssetId(), asset);

        // The action is queued before newRecord because that call does not return until the editor
        // closes. The refused first save leaves the editor open, so the same action can tick a box
        // and save again.
        whenModal<Tfmsbwhbj>([](Tfmsbwhbj *editor) {
            QCOMPARE(editor->form->text("asset_bh"), QString("A1"));
            QVERIFY(editor->form->text("bh").startsWith("WH"));
            editor->btnSave->click(); // no tick yet
            editor->findChild<QCheckBox *>("whfl2")->setChecked(true);
            editor->btnSave->click();
        });
        list.newRecord(RecordKind::Maintenance);
        // Exactly one message proves that the second save raised none.
        QCOMPARE(env.seam.infos, QStringList{"请在内容上至少打钩一条！"});
        QCOMPARE(list.recordModels[0]->rowCount(), 1);
        QCOMPARE(scalar("select sbid from sbwh").toInt(), asset);

        list.deleteRecord(RecordKind::Maintenance);
        QCOMPARE(env.seam.questions, QStringList{"确定要删除该维护单吗？"});
        QCOMPARE(list.recordModels[0]->rowCount(), 0);
        // Clearing the seam keeps the earlier tick message and question out of the next
        // comparison, where deleting and editing both find no record to work on.
        env.seam.clear();
        list.deleteRecord(RecordKind::Maintenance);
        list.editRecord(RecordKind::Sending);
        QCOMPARE(env.seam.infos, (QStringList{"没有单据可提供删除！", "没有找到送检单可供修改或查看！"}));
    }

    // Two maintenance records opened at once store two numbers, and a deleted record's number
    // is not handed out again.
    void numbersAreDrawnAtSave()
    {
        TestEnv env;
        const int asset = insert("sbxx", {{"bh", "A1"}, {"mc", "压力表"}});
        // The editors number by the current day, so the expected prefix is built from it too.
        const QString day = "WH" + QDate::currentDate().toString("yyMMdd");
        // Both editors are loaded before either is saved, so both display 001. Saving the first
        // takes that number and the second has to be stored as 002.
        Tfmsbwhbj a, b;
        for (Tfmsbwhbj *editor : {&a, &b}) {
            editor->AssetId = asset;
            QVERIFY(editor->Load());
            QCOMPARE(editor->form->text("bh"), day + "001");
            editor->findChild<QCheckBox *>("whfl1")->setChecked(true);
        }
        QVERIFY(a.Save());
        QVERIFY(b.Save());
        QCOMPARE(scalar("select group_concat(bh) from (select bh from sbwh order by id)").toString(), day + "001," + day + "002");
        // With the second record gone, 001 is the highest number left in the table, yet the next
        // editor shows 003. Reading the stored rows alone would give 002 again.
        QVERIFY(DeleteRecord(RecordKind::Maintenance, b.RecordId));
        Tfmsbwhbj c;
        c.AssetId = asset;
        QVERIFY(c.Load());
        QCOMPARE(c.form->text("bh"), day + "003");
        QVERIFY(env.seam.infos.isEmpty());
    }

    void statisticsRefuseABadRangeAndOpenReadOnly()
    {
        TestEnv env;
        const int asset = insert("sbxx", {{"bh", "A1"}, {"mc", "压力表"}});
        insert("sbwx", {{"sbid", asset}, {"bh", "WX220715001"}, {"rq", "2022-07-15 10:00:00"}, {"wxlx", "内部"}, {"gzms", "漏气"}});
        // Midnight of the 16th still belongs to a range ending on the 15th, so the query below
        // finds both repairs.
        insert("sbwx", {{"sbid", asset}, {"bh", "WX220716001"}, {"rq", "2022-07-16 00:00:00"}, {"wxlx", "内部"}, {"gzms", "漏气"}});
        DateReportWindow window(StatisticsReport(RecordKind::Repair));
        window.show();
        QCOMPARE(window.model->rowCount(), 0); // no query before "查询"
        window.startDate->setDate(QDate(2022, 7, 16));
        window.endDate->setDate(QDate(2022, 7, 15));
        window.findChild<QPushButton *>("queryButton")->click();
        QCOMPARE(env.seam.infos, QStringList{"开始日期必须小于结束日期！"});
        window.startDate->setDate(QDate(2022, 7, 15));
        window.findChild<QPushButton *>("queryButton")->click();
        QCOMPARE(window.model->rowCount(), 2);
        QCOMPARE(window.model->index(0, 1).data().toString(), QString("WX220715001"));

        // Starts as true so that the final check also fails if the editor never opens.
        bool saveEnabled = true;
        whenModal<Tfmsbwxbj>([&](Tfmsbwxbj *editor) {
            saveEnabled = editor->btnSave->isEnabled();
            editor->btnCancel->click();
        });
        // openCurrent works on the grid's current row, so a row has to be chosen first.
        window.grid->setCurrentIndex(window.model->index(0, 1));
        window.openCurrent();
        QVERIFY(!saveEnabled);
    }
};

QK_TEST(TestAssetRecords)
#include "test_asset_records.moc"
