// Calibration tasks: the list through what a user does (open it from its action, download
// from the simulator, search, switch the value columns, delete) and the task editor (numbers
// on the first edit, class verdicts, dates, saving, the shipped template and its export).
#include "action_registry.h"
#include "control_actions.h"
#include "modal_step.h"
#include "parser_rig.h"
#include "record_store.h"
#include "report_export.h"
#include "report_fields.h"
#include "task_editor.h"
#include "task_records.h"
#include "task_window.h"
#include "test_registry.h"
#include "test_time.h"
#include "xlsx_template.h"

#include <QBrush>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQueryModel>
#include <QTableView>
#include <QToolButton>

using qksim::CalibrationTask;

namespace {
// Tasks stored with this date appear in a list that has just been opened, before dd1 and dd2 are
// touched. The text has the same yyyy-MM-dd form as the rq column.
const QString kToday = QDate::currentDate().toString("yyyy-MM-dd");

// The task list is a single window that outlives a test; each test opens its own.
void closeTasks()
{
    // The window is deleted at once rather than closed, so the next openTasks() starts from a new
    // window with its default search and column choice.
    if (fmjzrw)
        delete fmjzrw.data();
}

Tfmjzrw *openTasks()
{
    // Registration has to come first, because find() looks the action up by name and the trailing
    // parentheses run what it returns. The window is then reached through fmjzrw. If the action
    // opened nothing, the result is null, which is why some callers verify it before use.
    RegisterControlActions();
    ActionRegistry::instance().find(QStringLiteral("act_xt_jzrw"))();
    // Waits until the window is on screen so that later clicks reach shown widgets. The result is
    // dropped on purpose: a timeout here does not fail the test by itself.
    if (fmjzrw)
        (void)QTest::qWaitForWindowExposed(fmjzrw);
    return fmjzrw;
}

// A task with two points; the first point's up stroke is out of tolerance.
int storeTask(const QString &bh, const QString &rq, const QString &name = "T1", const QString &measured = "直流电压")
{
    // The query object stays in use after the insert, because lastInsertId() is read from it to
    // link the standards and points. Any failed statement makes the function return 0 instead of
    // an id.
    QSqlQuery q(dm->ADOC);
    if (!dm->OpenQuery(q, "insert into taskjl (fid, name, bh, sbbh, rq, cl_xh, cl_dwh, sc_dwh, jddj) "
                          "values (1, ?, ?, 'PT-7', ?, ?, 'mV', '℃', '')",
                       {name, bh, rq, measured}))
        return 0;
    const int id = q.lastInsertId().toInt();
    // The points go in with xh 2 before xh 1, so a reader that does not sort by xh shows 50 before
    // 0. wc1 marks the up stroke (f23, f33) and wc2 the down stroke (f24, f34). Point 1 therefore
    // has its up stroke flagged, and point 2 its down stroke.
    if (!dm->ExecSql("insert into taskjl_sub (fid, xh, f22, f23, f24, f33, f34, wc1, wc2) values "
                     "(?, 2, '50', '2.05', '2.04', '50.1', '50.0', '0', '1'), (?, 1, '0', '0.01', '0.00', '0.2', '0.0', '1', '0')",
                     {id, id}))
        return 0;
    if (!dm->ExecSql("insert into taskjl_bzj (fid, mc) values (?, 'STD')", {id}))
        return 0;
    return id;
}

// Walks the model's columns and leaves out those the view hides, so switching columns changes the
// result although the model still has them all. Titles come in model order, not in the order a
// user may have dragged them to.
QStringList shownTitles(QTableView *grid)
{
    QStringList titles;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            titles << grid->model()->headerData(c, Qt::Horizontal).toString();
    return titles;
}

// Reads the model directly, so a column hidden in the view still gives its texts. The grid must
// have a model; the list's point grid has none when no task is shown.
QStringList columnTexts(QTableView *grid, int column)
{
    QStringList texts;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        texts << grid->model()->index(r, column).data().toString();
    return texts;
}

// The task list's field of a row.
QString taskField(Tfmjzrw *w, int row, const QString &column)
{
    // The cast relies on the list's model being a QSqlQueryModel. Looking the field up by name
    // makes the helper independent of column order and of hidden columns, while a misspelt name
    // just gives an empty text.
    return static_cast<QSqlQueryModel *>(w->DBGridEh1->model())->record(row).value(column).toString();
}

// Selecting everything first makes the typed keys replace the old text instead of adding to it.
// Return then commits the entry, which is what sets off the editor's reactions; setText() alone
// would not emit editingFinished.
void type(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}
} // namespace

// These tests call the taskrecords functions directly on a test database, without any window. A
// failure here points at the SQL or the transaction, not at the user interface.
class TestTaskRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs this with search() by name and runs that function once per row, each time with
    // a fresh TestEnv.
    void search_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("names");
        // D is dated 2024-04-30, one day before the range, and must stay out, while A on the first
        // day and C on the last must both be in.
        QTest::newRow("both boundary days") << "2024-05-01" << "2024-05-03" << "" << QStringList{"A", "B", "C"};
        QTest::newRow("inside") << "2024-05-02" << "2024-05-02" << "" << QStringList{"B"};
        QTest::newRow("empty range") << "2024-06-01" << "2024-06-30" << "" << QStringList{};
        QTest::newRow("keyword in sbmc") << "2024-01-01" << "2024-12-31" << "压力" << QStringList{"B"};
        // All four tasks are dated in 2024, so an unescaped % would act as a LIKE wildcard and
        // return every one. Taken literally it matches only C, whose zzcj is '100%厂'.
        QTest::newRow("keyword as text, not pattern") << "2024-01-01" << "2024-12-31" << "%" << QStringList{"C"};
        // Spliced into the statement, this text would end the string literal and make the
        // condition true for all rows. Handled as a plain keyword it matches nothing.
        QTest::newRow("quote") << "2024-01-01" << "2024-12-31" << "' or 1=1 --" << QStringList{};
    }
    void search()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, keyword);
        QFETCH(QStringList, names);
        TestEnv env;
        // The rows are inserted as C, A, B, D, so the expected A, B, C also shows that the result
        // is sorted by date and not returned in insertion order.
        QVERIFY(dm->ExecSql("insert into taskjl (name, rq, sbmc, zzcj) values ('C', '2024-05-03', '', '100%厂'), "
                            "('A', '2024-05-01', '', ''), ('B', '2024-05-02', '压力表', ''), ('D', '2024-04-30', '', '')"));
        // The statement and its params belong together: the values are bound to the placeholders
        // in order, so neither may be changed without the other.
        const taskrecords::Search search =
            taskrecords::SearchStatement(QDate::fromString(from, "yyyy-MM-dd"), QDate::fromString(to, "yyyy-MM-dd"), keyword);
        QSqlQuery q(dm->ADOC);
        QVERIFY(dm->OpenQuery(q, search.statement, search.params));
        QStringList found;
        while (q.next())
            found << q.value("name").toString();
        QCOMPARE(found, names);
    }

    // Saving writes the row, the standards and the points together; a failing statement
    // leaves all three as they were.
    void saveIsOneTransaction()
    {
        TestEnv env;
        const int id = storeTask("JZ240501001", "2024-05-01");
        // Both tables need their column sets before LoadTask fills them, since later calls address
        // cells by column name and append rows by position.
        MemoryTable standards(taskrecords::StandardColumns());
        MemoryTable points(taskrecords::PointColumns());
        taskrecords::TaskRecord task;
        QVERIFY(taskrecords::LoadTask(id, &task, &standards, &points));
        QCOMPARE(points.value(0, "xh"), QStringLiteral("1")); // ordered by xh
        // One change is made in each of the three parts: a field of the task, an added standard
        // and a removed point. A partial save would thus show up in at least one of the checks
        // below.
        task.fields.insert("sbmc", "数字压力计");
        standards.appendRow({"S2", "X", "0~1", "0.02", "Z1", "2025-01-01"});
        // After sorting by xh, index 1 is the point with xh 2, so only the point with xh 1 and f22
        // '0' remains to be saved.
        points.removeRowAt(1);
        // The trigger makes any insert into taskjl_sub fail, so the save breaks at the points
        // while the task row and standards have changes of their own to write.
        QVERIFY(dm->ExecSql("create trigger refuse before insert on taskjl_sub begin select raise(abort, 'no'); end"));
        QVERIFY(!taskrecords::SaveTask(task, standards, points));
        // storeTask never sets sbmc, so the column is null and reads as an empty text. The new
        // name here would mean the task row had been kept without its points.
        QCOMPARE(dbValue("select sbmc from taskjl where id=?", {id}).toString(), QString());
        QCOMPARE(dbValue("select count(*) from taskjl_bzj where fid=?", {id}).toInt(), 1);
        QCOMPARE(dbValue("select count(*) from taskjl_sub where fid=?", {id}).toInt(), 2);

        QVERIFY(dm->ExecSql("drop trigger refuse"));
        // The same objects are saved again without reloading, so a failed save must leave the
        // edited data in memory intact.
        QVERIFY(taskrecords::SaveTask(task, standards, points));
        QCOMPARE(dbValue("select sbmc from taskjl where id=?", {id}).toString(), QStringLiteral("数字压力计"));
        QCOMPARE(dbRows("select mc from taskjl_bzj where fid=? order by id", {id}), (QList<QStringList>{{"STD"}, {"S2"}}));
        QCOMPARE(dbRows("select xh, f22 from taskjl_sub where fid=?", {id}), (QList<QStringList>{{"1", "0"}}));
    }
};

// Each test works the real window by clicks and reads what the user would be told from env.seam,
// which records questions, messages and SQL errors. Answers queued there are used up by the next
// questions; with none queued, a question counts as confirmed.
class TestTaskWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A list left open by an earlier test class would show that test's tasks.
    void init() { closeTasks(); }
    // A failed QVERIFY or QCOMPARE leaves the test function at once, so a close at the end of the
    // test body would be skipped. Qt Test still runs cleanup().
    void cleanup() { closeTasks(); }

    // "下载数据": the question, ":UTASK:1:1:" on the wire, and at the upload's end the list
    // shows the task numbered "JZ" + today, valid half a year less a day.
    void download()
    {
        ParserRig rig;
        rig.link.DeviceId = "416A2024001";
        rig.link.ModelCode = "416";
        CalibrationTask task;
        task.name = "PB01";
        task.date = QDate::currentDate().toString("yyyyMMdd");
        task.settings[6] = "1";
        // The two entries arrive as one grid row, not two: the check at the end expects a single
        // text in ColF23, the 4.01 of the "23" entry.
        task.points = {{"22", "0", "0"}, {"23", "0", "4.01"}};
        rig.records.tasks = {task};
        Tfmjzrw *w = openTasks();
        QVERIFY(w);
        QCOMPARE(w->lbl->text(), QStringLiteral("当前:0/总计：0"));
        // The spy must exist before the click, as it only records signals emitted after it was
        // created.
        QSignalSpy ended(&rig.parser.uploads(), &UploadWriter::taskUploadEnded);
        const qsizetype before = rig.sim.received.size();
        rig.env.seam.answers.enqueue(false);
        QTest::mouseClick(w->RzToolButton5, Qt::LeftButton);
        QCOMPARE(rig.env.seam.questions, QStringList{"确定要下载校准任务中的数据吗？"});
        // A request sent in spite of the refusal needs a moment to reach the simulator. Without
        // this wait the count would be compared too early and the check would pass regardless.
        qktest::wait(50);
        QCOMPARE(rig.sim.received.size(), before);

        // No answer is queued this time, so the question is confirmed and the request goes out.
        QTest::mouseClick(w->RzToolButton5, Qt::LeftButton);
        QK_TRY_VERIFY(rig.sim.received.size() > before);
        QVERIFY(rig.sim.received.last().raw.startsWith("{:UTASK:1:1:"));
        QVERIFY(qktest::waitForSignal(ended, 5000));
        QCOMPARE(w->lbl->text(), QStringLiteral("当前:1/总计：1"));
        const QString number = "JZ" + QDate::currentDate().toString("yyMMdd") + "001";
        QCOMPARE(taskField(w, 0, "bh"), number);
        // Worked example: from 2024-05-01, six months on is 2024-11-01, and one day less gives
        // 2024-10-31.
        const QDate valid = QDate::currentDate().addMonths(6).addDays(-1);
        QCOMPARE(dbValue("select jsrq from taskjl").toString(), valid.toString("yyyy-MM-dd"));
        QCOMPARE(columnTexts(w->DBGridEh2, taskrecords::ColF23), QStringList{"4.01"});
    }

    // "下载数据" that the calibrator never answers: after the idle limit from the request the user
    // hears so, and the list stays as it was.
    void downloadUnanswered()
    {
        ParserRig rig;
        rig.link.DeviceId = "416A2024001";
        rig.link.ModelCode = "416";
        rig.sim.silent = true;
        Tfmjzrw *w = openTasks();
        QVERIFY(w);
        QSignalSpy ended(&rig.parser.uploads(), &UploadWriter::taskUploadEnded);
        // Started before the click, so the measured time covers the whole wait and cannot come out
        // shorter than the idle limit when the window keeps to it.
        qktest::DeviceStopwatch clock;
        QTest::mouseClick(w->RzToolButton5, Qt::LeftButton);
        QCOMPARE(rig.env.seam.questions, QStringList{"确定要下载校准任务中的数据吗？"});
        // The extra second allows for timer and event delays above the limit; the elapsed check
        // that follows guards the other side, against giving up too soon.
        QVERIFY(qktest::waitForSignal(ended, uploads::kUploadIdleLimitMs + 1000));
        QVERIFY(clock.elapsed() >= uploads::kUploadIdleLimitMs);
        QCOMPARE(rig.env.seam.infos, QStringList{"设备没有应答上传请求，请检查后重新上传！"});
        QCOMPARE(w->lbl->text(), QStringLiteral("当前:0/总计：0"));
    }

    void downloadNeedsLink()
    {
        // TestEnv alone sets up no simulator link. The empty question list shows that the link is
        // checked before the user is asked to confirm.
        TestEnv env;
        Tfmjzrw *w = openTasks();
        QTest::mouseClick(w->RzToolButton5, Qt::LeftButton);
        QCOMPARE(env.seam.infos, QStringList{"请联机后再进行本次操作！"});
        QVERIFY(env.seam.questions.isEmpty());
    }

    // Titles carry the units; "数据切换" goes converted, raw, all; values out of tolerance are
    // red; a switch task hides the switch and the converted pair.
    void pointGrid()
    {
        TestEnv env;
        storeTask("JZ1", kToday, "T1");
        storeTask("JZ2", kToday, "SW", "开关");
        Tfmjzrw *w = openTasks();
        // Opening the list already makes its first row current, so the point grid is filled
        // without a click.
        QCOMPARE(w->lbl->text(), QStringLiteral("当前:1/总计：2"));
        // The standard point and the converted pair take their unit from sc_dwh (℃), the raw pair
        // from cl_dwh (mV).
        const QStringList all{"序号", "标准点 ℃", "原始\n上行程 mV", "原始\n下行程 mV", "转换\n上行程 ℃", "转换\n下行程 ℃"};
        QCOMPARE(shownTitles(w->DBGridEh2), all);
        QCOMPARE(columnTexts(w->DBGridEh2, taskrecords::ColF22), (QStringList{"0", "50"}));
        QAbstractItemModel *points = w->DBGridEh2->model();
        // One flag colours both forms of a stroke: wc1 of the first point turns its raw and its
        // converted up stroke red.
        QCOMPARE(points->index(0, taskrecords::ColF23).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
        QCOMPARE(points->index(0, taskrecords::ColF33).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
        // A value within tolerance returns no foreground at all, rather than a normal colour, so
        // the view's own text colour applies.
        QVERIFY(!points->index(0, taskrecords::ColF24).data(Qt::ForegroundRole).isValid());
        QVERIFY(points->index(1, taskrecords::ColF34).data(Qt::ForegroundRole).isValid());
        QVERIFY(!points->index(1, taskrecords::ColF33).data(Qt::ForegroundRole).isValid());

        // Three clicks make a full cycle, starting from all columns: converted only, raw only,
        // then all again.
        QTest::mouseClick(w->RzBitBtn3, Qt::LeftButton);
        QCOMPARE(shownTitles(w->DBGridEh2), (QStringList{"序号", "标准点 ℃", "转换\n上行程 ℃", "转换\n下行程 ℃"}));
        QTest::mouseClick(w->RzBitBtn3, Qt::LeftButton);
        QCOMPARE(shownTitles(w->DBGridEh2), (QStringList{"序号", "标准点 ℃", "原始\n上行程 mV", "原始\n下行程 mV"}));
        QTest::mouseClick(w->RzBitBtn3, Qt::LeftButton);
        QCOMPARE(shownTitles(w->DBGridEh2), all);

        // Row 1 is the switch task. Changing the current index must update both the counter and
        // the point grid.
        w->DBGridEh1->setCurrentIndex(w->DBGridEh1->model()->index(1, 1));
        QCOMPARE(w->lbl->text(), QStringLiteral("当前:2/总计：2"));
        QVERIFY(w->RzBitBtn3->isHidden());
        // With just one pair left to show, the titles lose their "原始" line and keep only stroke
        // and unit.
        QCOMPARE(shownTitles(w->DBGridEh2), (QStringList{"序号", "标准点 ℃", "上行程 mV", "下行程 mV"}));

        w->dd1->setDate(QDate(2000, 1, 1));
        w->dd2->setDate(QDate(2000, 1, 2));
        // New dates take effect only when the search runs, hence the click before the counter is
        // read.
        QTest::mouseClick(w->act_find, Qt::LeftButton);
        QCOMPARE(w->lbl->text(), QStringLiteral("当前:0/总计：0"));
        // An empty result leaves the point grid with no model at all, not with an empty one, so
        // code that uses this model has to allow for null.
        QVERIFY(!w->DBGridEh2->model());
    }

    // Delete: nothing to delete, a refused question, a failing statement (nothing deleted,
    // no success message), then a confirmed delete that keeps the standards rows.
    void deleteTask()
    {
        TestEnv env;
        Tfmjzrw *w = openTasks();
        QTest::mouseClick(w->act_del, Qt::LeftButton);
        QTest::mouseClick(w->act_edit, Qt::LeftButton);
        QCOMPARE(env.seam.infos, (QStringList{"没有数据可提供操作！", "没有数据可提供操作！"}));
        // Clears the two messages so that the later checks see only what the delete itself
        // reports.
        env.seam.clear();

        // The row is written behind the open window's back, so the list must be searched again
        // before the task can be selected and deleted.
        const int id = storeTask("JZ240501001", kToday);
        QTest::mouseClick(w->act_find, Qt::LeftButton);
        env.seam.answers.enqueue(false);
        QTest::mouseClick(w->act_del, Qt::LeftButton);
        QCOMPARE(env.seam.questions, QStringList{"确定要删除编号为 'JZ240501001' 校准任务吗？"});
        QCOMPARE(dbValue("select count(*) from taskjl").toInt(), 1);

        // The trigger blocks deletion of the task row itself. The two points must then still be
        // there, whichever table the delete handles first.
        QVERIFY(dm->ExecSql("create trigger refuse before delete on taskjl begin select raise(abort, 'no'); end"));
        QTest::mouseClick(w->act_del, Qt::LeftButton);
        QCOMPARE(env.seam.sqlErrors.size(), 1);
        QVERIFY(!env.seam.infos.contains("删除成功！"));
        QCOMPARE(dbValue("select count(*) from taskjl_sub").toInt(), 2);

        QVERIFY(dm->ExecSql("drop trigger refuse"));
        QTest::mouseClick(w->act_del, Qt::LeftButton);
        QCOMPARE(env.seam.infos.last(), QStringLiteral("删除成功！"));
        QCOMPARE(dbValue("select count(*) from taskjl").toInt(), 0);
        QCOMPARE(dbValue("select count(*) from taskjl_sub").toInt(), 0);
        QCOMPARE(dbValue("select count(*) from taskjl_bzj where fid=?", {id}).toInt(), 1);
        QCOMPARE(w->lbl->text(), QStringLiteral("当前:0/总计：0"));
    }
};

class TestTaskEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Only numbers() opens the list. The other tests keep their editor on the stack, where it goes
    // away with the test.
    void cleanup() { closeTasks(); }
    void numbers_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected"); // "" : the first free JDZ number of today
        QTest::newRow("uploaded number kept") << "JZ240501007" << "JZ240501007";
        QTest::newRow("blank numbered") << "" << "";
    }
    // The first edit numbers the task; "修改" in the list opens it, "保存" stores the numbers.
    void numbers()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        TestEnv env;
        const QString day = QDate::currentDate().toString("yyMMdd");
        // This other task already holds number 004 of today and record J9999, which must not
        // influence the numbers drawn. Its date in 2000 keeps it out of the list, so row 0 below
        // is the task under test.
        QVERIFY(dm->ExecSql("insert into taskjl (bh, jlbh, rq) values (?, 'J9999', '2000-01-01')",
                            {"JDZ" + day + "004"}));
        const int id = storeTask(stored, kToday);
        Tfmjzrw *w = openTasks();
        QString shownNumber, shownRecord;
        // The handler must be in place before the click, because the editor runs modally and the
        // click returns only once it is closed. Capturing by reference works since the locals
        // outlive that nested loop.
        onNextModal([&](QWidget *modal) {
            auto *editor = qobject_cast<Tfmjzrwbj *>(modal);
            // Both numbers are read before saving, which shows that they are assigned when the
            // editor opens and not when "保存" is pressed.
            shownNumber = editor->fieldText("bh");
            shownRecord = editor->fieldText("jlbh");
            QTest::mouseClick(editor->act_ok, Qt::LeftButton);
        });
        QTest::mouseClick(w->act_edit, Qt::LeftButton);
        // Nothing drawn today yet: the day starts at 001, whatever number a task already holds.
        const QString number = expected.isEmpty() ? "JDZ" + day + "001" : expected;
        // Record numbers carry year and month plus four digits, unlike the daily three-digit task
        // numbers. In May 2024 the first one is J24050001.
        const QString record = "J" + QDate::currentDate().toString("yyMM") + "0001";
        QCOMPARE(shownNumber, number);
        QCOMPARE(shownRecord, record);
        QCOMPARE(dbRows("select bh, jlbh, hjwd, hjsd from taskjl where id=?", {id}),
                 (QList<QStringList>{{number, record, dm->AmbientTemp + "℃", dm->Humidity + "%RH"}}));
        // The list searched again: the new number shows.
        QCOMPARE(taskField(w, 0, "bh"), number);
    }

    // Class verdicts, the calibration date and the half-year buttons, the points page of a
    // switch task, and "不保存" writing nothing.
    void fields()
    {
        TestEnv env;
        const int id = storeTask("JZ1", "2024-05-01", "SW", "开关");
        Tfmjzrwbj editor;
        // RecordId is set before show(), so the editor knows which task to load when it appears.
        editor.RecordId = id;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QCOMPARE(editor.jsrq->text(), QStringLiteral(" ")); // loading fills rq without dating jsrq

        editor.tabs->setCurrentIndex(0);
        type(static_cast<QLineEdit *>(editor.field("jddj")), "0.5");
        QStringList items;
        for (int i = 0; i < editor.jdjl->count(); ++i)
            items << editor.jdjl->itemText(i);
        // The first two verdicts are built from the class typed in, and the last two are fixed.
        QCOMPARE(items, (QStringList{"符合0.5 级", "不符合0.5 级", "合格", "不合格"}));
        type(static_cast<QLineEdit *>(editor.field("jddj")), "1");
        // The new class replaces the old verdict at index 1; appending would have left "不符合0.5 级"
        // there.
        QCOMPARE(editor.jdjl->itemText(1), QStringLiteral("不符合1 级"));

        editor.tabs->setCurrentIndex(2);
        type(static_cast<QLineEdit *>(editor.field("rq")), "2024-02-29");
        // The order of the steps matters: a year after 2024-02-29 is clamped to 2025-02-28, and
        // one day less is 2025-02-27. Taking the day off first would give 2025-02-28.
        QCOMPARE(editor.jsrq->date(), QDate(2025, 2, 27));
        // Month 13 is no valid date, so the end date keeps its last good value instead of becoming
        // blank.
        type(static_cast<QLineEdit *>(editor.field("rq")), "2024-13-01");
        QCOMPARE(editor.jsrq->date(), QDate(2025, 2, 27));
        QTest::mouseClick(editor.jsrqForward, Qt::LeftButton);
        QCOMPARE(editor.jsrq->date(), QDate(2025, 8, 27));
        // Two steps of six months back from 2025-08-27 pass 2025-02-27 and end at 2024-08-27.
        QTest::mouseClick(editor.jsrqBack, Qt::LeftButton);
        QTest::mouseClick(editor.jsrqBack, Qt::LeftButton);
        QCOMPARE(editor.jsrq->date(), QDate(2024, 8, 27));

        editor.tabs->setCurrentIndex(1);
        QVERIFY(editor.switchButton->isHidden());
        // Unlike the list, the editor keeps the converted pair for a switch task. Only the switch
        // button goes and the raw titles are shortened.
        QCOMPARE(shownTitles(editor.DBGridEh1),
                 (QStringList{"序号", "标准点 ℃", "上行程 mV", "下行程 mV", "转换\n上行程 ℃", "转换\n下行程 ℃"}));

        QTest::mouseClick(editor.act_cancel, Qt::LeftButton);
        QCOMPARE(editor.result(), int(QDialog::Rejected));
        // jlbh is still empty although opening the editor draws a record number, so drawn numbers
        // reach the database only through a save.
        QCOMPARE(dbRows("select bh, jddj, jsrq, jlbh from taskjl where id=?", {id}), (QList<QStringList>{{"JZ1", "", "", ""}}));
    }

    // The shipped template binds only controls of the editor; exporting the task twice gives
    // the number + template name, then the number + "-1" + template name, both filled.
    void shippedTemplateExport()
    {
        TestEnv env;
        env.seam.documentsOpen = false;
        const QString templateName = QStringLiteral("校准任务记录.xlsx");
        QVERIFY(QDir().mkpath(ReportTemplateFolder()));
        // QFile::copy does not overwrite, so this also requires that the template folder does not
        // hold the file yet.
        QVERIFY(QFile::copy(QStringLiteral(QK_REPORT_TEMPLATE_DIR "/") + templateName,
                            ReportTemplateFolder() + QLatin1Char('/') + templateName));
        const int id = storeTask("JZ240501001", "2024-05-01");
        Tfmjzrwbj editor;
        editor.RecordId = id;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));

        const QList<QStringList> bindings =
            dbRows("select lt1, lt2 from bb where fname='fmjzrwbj' and bbname=?", {templateName});
        // Without a minimum count, a missing set of bindings would let the loop below pass without
        // checking anything.
        QVERIFY(bindings.size() > 20);
        for (const QStringList &binding : bindings)
            QVERIFY2(reportfields::FindComponent(&editor, binding.at(0)), qPrintable(binding.at(0)));

        QMenu *menu = editor.printButton->menu();
        QVERIFY(menu);
        for (int round = 0; round < 2; ++round) {
            // The menu is never popped up here, so the signal is emitted by hand to fill it. Still
            // finding one action in the second round shows that the entries are rebuilt, not added
            // to.
            Q_EMIT menu->aboutToShow();
            QCOMPARE(menu->actions().size(), 1);
            QCOMPARE(menu->actions().first()->text(), templateName);
            menu->actions().first()->trigger();
        }
        QCOMPARE(env.seam.infos.size(), 2);
        QVERIFY(env.seam.infos.at(1).startsWith("导出成功！"));
        const QString folder = ReportOutputFolder() + QLatin1Char('/');
        QVERIFY(QFileInfo::exists(folder + "JZ240501001" + templateName));
        QVERIFY(QFileInfo::exists(folder + "JZ240501001-1" + templateName));
        XlsxTemplate book;
        // The second file is the one opened, to show that the renamed export is filled as well and
        // is not just a bare copy of the template.
        QVERIFY(book.open(folder + "JZ240501001-1" + templateName));
        QCOMPARE(book.cellText(5, 1), QStringLiteral("JZ240501001")); // "证书编号"
        QCOMPARE(book.cellText(2, 14), QStringLiteral("0"));          // first point, in xh order
        // This is f23 of the point with xh 2. From the cell above, the second index goes from 14
        // to 15 with the point, and the first from 2 to 4 with the value.
        QCOMPARE(book.cellText(4, 15), QStringLiteral("2.05"));
        QCOMPARE(book.cellText(0, 9), QStringLiteral("STD"));

        // A number that would leave the folder stays inside it.
        static_cast<QLineEdit *>(editor.field("bh"))->setText("../../x");
        // The new number was only put into the control and never saved, so the export has to take
        // its file name from the editor and not from the database.
        Q_EMIT menu->aboutToShow();
        menu->actions().first()->trigger();
        // The four underscores match the two ".." and the two "/" of the typed number, so no path
        // separator is left in the name.
        QVERIFY(QFileInfo::exists(folder + "____x" + templateName));
        QVERIFY(!QFileInfo::exists(QDir(env.dir()).filePath("x" + templateName)));
    }
};

// Each test class needs its own line here to be registered. The moc file is included at the end
// because classes with Q_OBJECT are declared in this source file and not in a header.
QK_TEST(TestTaskRecords)
QK_TEST(TestTaskWindow)
QK_TEST(TestTaskEditor)
#include "test_task_window.moc"
