// The list window and the editor of the verification skeleton, driven as an operator does:
// the list's buttons and search bar, the editor's fields, boxes and buttons.
#include "dblink.h"
#include "single_window.h"
#include "calibrator_state.h"
#include "test_env.h"
#include "test_registry.h"
#include "verification_editor.h"
#include "verification_hooks.h"
#include "verification_list.h"
#include "vf_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlField>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>

namespace {

// Builds record timestamps in the table's text form, so on 1 March 2024 today("08:00:00") gives
// "2024-03-01 08:00:00". Dated today, the records fall inside the list's default range, and the
// time of day alone decides their order.
QString today(const char *time)
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd ")) + QLatin1String(time);
}

// Runs `step` on the editor once it is shown modally.
void whenEditorOpens(std::function<void(VerificationEditor &)> step)
{
    // Queue this before triggering the action that opens the editor: the modal dialog holds up the
    // caller, and the zero timer fires inside the dialog's own event loop. The step is captured by
    // copy because this function has returned by the time it runs.
    QTimer::singleShot(0, qApp, [step] {
        auto *editor = qobject_cast<VerificationEditor *>(QApplication::activeModalWidget());
        // A missing editor only warns here. The test notices through its later comparisons, such
        // as an editor count or a record that was not written.
        if (!editor) {
            QWARN("no editor opened");
            return;
        }
        step(*editor);
        // A step that saved or cancelled has already closed the dialog. One that merely looked at
        // it has not, and without this reject the modal loop would keep running and the triggering
        // call would not return.
        if (editor->isVisible())
            editor->reject();
    });
}

// Replaces the text of a bound line edit the way an operator would, then reports the field as
// left. It serves QLineEdit controls only. A failed QVERIFY leaves this helper, not the calling
// test, which goes on with the failure recorded.
void typeInto(VerificationEditor &editor, const QString &column, const QString &text)
{
    auto *edit = qobject_cast<QLineEdit *>(editor.control(column));
    QVERIFY(edit);
    edit->setFocus();
    // With everything selected the typed text replaces the old value: "2.5" over "1.6" leaves
    // "2.5" instead of joining the two.
    edit->selectAll();
    // Chinese text arrives as typed text from the input method, which QTest::keyClicks
    // cannot send.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    // sendEvent delivers synchronously, so the new text is in the field before editingFinished is
    // raised, and the event may live on the stack.
    QApplication::sendEvent(edit, &typed);
    // Leaving the field, as the operator tabs on.
    QMetaObject::invokeMethod(edit, "editingFinished");
}

// Every hook back to a known state: no pickers unless a test sets one.
void resetHooks()
{
    // The assignment also drops lambdas of an earlier test, which may refer to locals of a
    // function that has ended. Hooks not named below, such as pickModule and pickHistory, go back
    // to their defaults instead of null.
    Hooks() = VerificationHooks();
    Hooks().pickStandard = nullptr;
    Hooks().pickDeviceType = nullptr;
    Hooks().pickVerifyingUnit = nullptr;
    Hooks().pickPerson = nullptr;
    Hooks().pickOrganisation = nullptr;
    Hooks().sendBinaryCommand = nullptr;
}

} // namespace

// Drives the list window against a fresh environment for each test. A test usually inserts its
// records first and opens the list afterwards, so that the first query finds them, then works the
// real buttons and reads back the grid, the counter, the messages gathered in env->seam and the
// tables. Actions that open the editor block until it closes, so their steps are queued with
// whenEditorOpens beforehand.
class TestVerificationList : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    // Declared after env, so the window is destroyed before the environment even where cleanup()
    // has not run.
    std::unique_ptr<VerificationList> list;

    // Opens the list with the standard test configuration. Records a test expects at opening must
    // be inserted before this call; a test needing other columns builds its own list.
    void openList()
    {
        list = std::make_unique<VerificationList>(TestModuleConfig());
        // The unique_ptr owns the window. If closing also deleted it, the reset in cleanup() would
        // delete it a second time.
        list->setAttribute(Qt::WA_DeleteOnClose, false);
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
    }

private slots:
    // Runs before each test function and each data row, so neither records nor collected messages
    // carry over from one to the next.
    void init()
    {
        env = std::make_unique<TestEnv>();
        resetHooks();
    }
    void cleanup()
    {
        // The window goes first because it was working on the environment's database; the reverse
        // order would leave it open over one already torn down.
        list.reset();
        env.reset();
    }

    void opensWithThisYearsRecordsNewestFirst()
    {
        // Two years old and so outside the default range of one year back to today. It must not
        // count, which is why the total below is 2 and not 3.
        InsertRecord("JDZ-OLD", QDate::currentDate().addYears(-2).toString("yyyy-MM-dd 10:00:00"));
        InsertRecord("JDZ-1", today("08:00:00"), {"sbmc", "数显表", "cjz", 1});
        InsertRecord("JDZ-2", today("09:00:00"), {"sbmc", "记录仪"});
        openList();
        QCOMPARE(list->startDate()->date(), QDate::currentDate().addYears(-1));
        QCOMPARE(list->endDate()->date(), QDate::currentDate());
        QCOMPARE(list->counterLabel()->text(), QStringLiteral("当前:1/总计：2"));
        QAbstractItemModel *model = list->grid()->model();
        // Newest first puts the 09:00 record in row 0 and the 08:00 record in row 1. Column 2
        // holds the certificate number in the default layout.
        QCOMPARE(model->data(model->index(0, 2)).toString(), QStringLiteral("JDZ-2"));
        QCOMPARE(model->data(model->index(1, 3)).toString(), QStringLiteral("数显表"));
        QCOMPARE(model->data(model->index(1, 9), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("被检设备\n名称"));

        // The counter shows the current row plus one, so row 1 reads as 2.
        list->grid()->setCurrentIndex(model->index(1, 0));
        QCOMPARE(list->counterLabel()->text(), QStringLiteral("当前:2/总计：2"));

        // The keyword matches inside a column's text: "记录" is found in "记录仪" and not in "数显表",
        // leaving one row, which becomes the current one again.
        list->keywordEdit()->setText(QStringLiteral("记录"));
        QTest::mouseClick(list->findButton(), Qt::LeftButton);
        QCOMPARE(list->counterLabel()->text(), QStringLiteral("当前:1/总计：1"));
    }

    // A keyword typed over thousands of records: the first page shows at once with the total
    // to come, then the total and every row of the LIKE test, in its order.
    void keywordTotalFollowsTheFirstPage()
    {
        // Yesterday noon keeps the newest generated record clear of the range's upper end, which
        // is today.
        const QDateTime newest(QDate::currentDate().addDays(-1), QTime(12, 0));
        QVERIFY(InsertManyRecords(2600, newest));
        openList();
        list->keywordEdit()->setFocus();
        QTest::keyClicks(list->keywordEdit(), QStringLiteral("pt-3"));
        QTest::keyClick(list->keywordEdit(), Qt::Key_Return);
        // The expected rows come from a separate LIKE query over the dates the window itself
        // shows, so both sides search the same range.
        const QStringList like = LikeRows(list->startDate()->date(), list->endDate()->date(), QStringLiteral("pt-3"));
        // Guards the test's premise: with more than two pages of matches, the first page cannot
        // already be the whole result.
        QVERIFY(like.size() > 2 * RecordListModel::kPageRows);
        QAbstractItemModel *model = list->grid()->model();
        // Reads the model afresh at each call, so the same lambda serves for the first page and
        // for the full result.
        const auto shown = [&] {
            QStringList rows;
            for (int row = 0; row < model->rowCount(); ++row)
                rows << model->data(model->index(row, 2)).toString();
            return rows;
        };
        // No wait stands between the Return key and these two checks, so the total is still
        // pending and the grid holds exactly kPageRows rows.
        QCOMPARE(list->counterLabel()->text(), QStringLiteral("当前:1/总计：…"));
        QCOMPARE(shown(), like.mid(0, RecordListModel::kPageRows));
        // The waiting comparison runs the event loop, which lets the rest of the search proceed.
        // Once the total appears every row has to be in the model, without scrolling, as the next
        // line compares them all at once.
        QTRY_COMPARE_WITH_TIMEOUT(list->counterLabel()->text(), QStringLiteral("当前:1/总计：%1").arg(like.size()), 20000);
        QCOMPARE(shown(), like);
    }

    void moduleColumnsAndTheChoiceBox()
    {
        // The oldest of the three, so it lands in row 2. Its szsg value of 1 is what the check
        // state of that row is tested against.
        InsertRecord("JDZ-1", today("08:00:00"), {"jdff", "普通压力表", "szsg", 1});
        InsertRecord("JDZ-2", today("09:00:00"), {"jdff", "精密压力表"});
        InsertRecord("JDZ-3", today("10:00:00"), {"jdff", "普通压力表"});
        VerificationConfig config = TestModuleConfig();
        // A module's own columns replace the default ones, so the column numbers below follow this
        // list: 0 is zsbh, 1 is szsg and 2 is jdff. The bar in a heading becomes a line break in
        // the grid's header.
        config.listColumns = {{"zsbh", "证书编号"}, {"szsg", "被检设备|双针双管"}, {"jdff", "设备类型"}};
        // The box filters on jdff. "全部" is the entry it opens with and leaves all three records in
        // the list.
        config.listChoice = {QStringLiteral("设备类型"), QStringLiteral("RzComboBox1"), QStringLiteral("jdff"),
                             QStringLiteral("全部"), {"全部", "普通压力表", "精密压力表"}};
        list = std::make_unique<VerificationList>(config);
        list->setAttribute(Qt::WA_DeleteOnClose, false);
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        QAbstractItemModel *model = list->grid()->model();
        QCOMPARE(model->columnCount(), 3);
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("被检设备\n双针双管"));
        QCOMPARE(model->data(model->index(2, 1), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(list->counterLabel()->text(), QStringLiteral("当前:1/总计：3"));

        QComboBox *box = list->choiceBox();
        QVERIFY(box);
        QCOMPARE(box->objectName(), QStringLiteral("RzComboBox1"));
        QCOMPARE(box->currentText(), QStringLiteral("全部"));
        // The chosen entry is applied by the find button. This one matches JDZ-2 alone; the next
        // choice matches JDZ-3 and JDZ-1.
        box->setCurrentIndex(box->findText(QStringLiteral("精密压力表")));
        QTest::mouseClick(list->findButton(), Qt::LeftButton);
        QCOMPARE(list->counterLabel()->text(), QStringLiteral("当前:1/总计：1"));
        QCOMPARE(model->data(model->index(0, 0)).toString(), QStringLiteral("JDZ-2"));
        box->setCurrentIndex(box->findText(QStringLiteral("普通压力表")));
        QTest::mouseClick(list->findButton(), Qt::LeftButton);
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->data(model->index(0, 2)).toString(), QStringLiteral("普通压力表"));
    }

    void startAfterEndIsRefusedAndTheGridKeepsItsRows()
    {
        InsertRecord("JDZ-1", today("08:00:00"));
        openList();
        // Start is tomorrow and end is today. Had the search run, this empty range would have
        // cleared the grid, so the one remaining row shows that the dates are checked before
        // anything is queried.
        list->startDate()->setDate(QDate::currentDate().addDays(1));
        QTest::mouseClick(list->findButton(), Qt::LeftButton);
        QCOMPARE(env->seam.infos, QStringList{QStringLiteral("开始日期必须小于结束日期！")});
        QCOMPARE(list->grid()->model()->rowCount(), 1);
    }

    // A keyword pasted by mistake (100 kB) gets a plain message bounding its length, not the
    // database's error; the grid keeps its rows. 100 characters still search.
    void overlongKeywordIsBounded()
    {
        InsertRecord("JDZ-1", today("08:00:00"), {"sbmc", "数显表"});
        openList();
        // 102400 characters against a limit of 100. The length has to be checked before the text
        // reaches the database, hence one message and no SQL error.
        list->keywordEdit()->setText(QString(100 * 1024, QLatin1Char('x')));
        QTest::mouseClick(list->findButton(), Qt::LeftButton);
        QCOMPARE(env->seam.infos, QStringList{QStringLiteral("关键字太长（最多100个字符），请缩短后再查找！")});
        QVERIFY(env->seam.sqlErrors.isEmpty());
        QCOMPARE(list->grid()->model()->rowCount(), 1);
        // Three characters and 97 blanks make exactly 100, the longest keyword still accepted. The
        // message count stays at 1 because the seam's list accumulates over the test and the
        // second search adds nothing.
        list->keywordEdit()->setText(QStringLiteral("数显表") + QString(97, QLatin1Char(' ')));
        QTest::mouseClick(list->findButton(), Qt::LeftButton);
        QCOMPARE(env->seam.infos.size(), 1);
        QVERIFY(env->seam.sqlErrors.isEmpty());
        QCOMPARE(list->grid()->model()->rowCount(), 0); // the keyword as typed, blanks included
    }

    void emptyListMessages_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("edit") << "修改" << "没有数据可提供操作！";
        QTest::newRow("delete") << "删除" << "没有数据可提供操作！";
        QTest::newRow("copy") << "复制" << "请选择有效的数据源！";
    }
    // No record is inserted, so there is no current row to act on. Each action must report that
    // before asking or opening anything; copy has its own wording.
    void emptyListMessages()
    {
        QFETCH(QString, button);
        QFETCH(QString, message);
        openList();
        list->action(button)->trigger();
        QCOMPARE(env->seam.infos, QStringList{message});
        QVERIFY(env->seam.questions.isEmpty());
    }

    // Three outcomes: the record goes, the operator says no, or the delete fails after it has
    // begun. The last two must leave the tables exactly alike.
    void deleteAsksThenRemovesTheRecordWithItsRows_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("injectFault");
        QTest::newRow("confirmed") << true << false;
        QTest::newRow("declined") << false << false;
        QTest::newRow("fault half-way") << true << true;
    }
    void deleteAsksThenRemovesTheRecordWithItsRows()
    {
        QFETCH(bool, answer);
        QFETCH(bool, injectFault);
        const int id = InsertRecord("JDZ240301001", today("08:00:00"));
        // The child rows are tied to the record through fid. They give the delete more than one
        // table to clear and the fault something to interrupt.
        QVERIFY(Exec("insert into szwd_sub1 (fid, jdd) values (?, '100')", {id}));
        QVERIFY(Exec("insert into szwd_bzj (fid, bzbmc) values (?, '标准表')", {id}));
        openList();
        // Taken after the list is open and before the action, so a difference can only come from
        // the delete.
        const QStringList before = DumpRecordTables();
        if (injectFault)
            QVERIFY(AddFailingTrigger("delete", "szwd_bzj"));
        // Queued before the trigger, since the seam hands out the answer at the moment the
        // question is asked and the action does not return in between.
        env->seam.answers.enqueue(answer);
        list->action("删除")->trigger();
        QCOMPARE(env->seam.questions, QStringList{QStringLiteral("确定要删除编号为 'JDZ240301001' 数据吗？")});
        if (!answer || injectFault) {
            // In the fault case the trigger on szwd_bzj stops the delete part-way. Equal dumps
            // mean that whatever had been removed from the other tables was rolled back, so the
            // delete must stay within one transaction.
            QCOMPARE(DumpRecordTables(), before);
            QVERIFY(!env->seam.infos.contains(QStringLiteral("删除成功！")));
            // Declined expects no SQL error, while the fault expects at least one to be reported.
            QCOMPARE(env->seam.sqlErrors.isEmpty(), !injectFault);
            QCOMPARE(list->grid()->model()->rowCount(), 1);
            return;
        }
        QCOMPARE(env->seam.infos, QStringList{QStringLiteral("删除成功！")});
        // Counts cannot be negative, so a sum of 0 means all three tables are empty.
        QCOMPARE(RowCount("szwd") + RowCount("szwd_sub1") + RowCount("szwd_bzj"), 0);
        QCOMPARE(list->counterLabel()->text(), QStringLiteral("当前:0/总计：0"));
    }

    // Deleted elsewhere after the list was filled: no "删除成功！", the list forgets it.
    void deleteOfARecordGoneMeanwhile()
    {
        InsertRecord("JDZ240301002", today("07:00:00"));
        const int id = InsertRecord("JDZ240301001", today("08:00:00")); // newest: the current row
        openList();
        // Goes straight to the database, past the list, whose model still shows the record as its
        // current row.
        QVERIFY(Exec("delete from szwd where id=?", {id}));
        // Dumped after the outside deletion, so equality later means that the refused delete
        // touched nothing, the 07:00 record included.
        const QStringList before = DumpRecordTables();
        env->seam.answers.enqueue(true);
        list->action("删除")->trigger();
        QCOMPARE(env->seam.infos, QStringList{QStringLiteral("该记录已不存在（可能已在别处删除）！")});
        QCOMPARE(DumpRecordTables(), before);
        QCOMPARE(list->counterLabel()->text(), QStringLiteral("当前:1/总计：1"));
    }

    // "退出" inside the main window's child area closes the list and its frame: no empty
    // child window stays behind, and opening the module again gives one window, not two.
    void closingTheListClosesItsFrame()
    {
        QMdiArea area;
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        SetChildWindowArea(&area);
        // Declared after the area, so it runs before the area is destroyed, also when a failed
        // check leaves the test early. Otherwise the shared setting would keep pointing at a dead
        // QMdiArea.
        auto restoreArea = qScopeGuard([] { SetChildWindowArea(nullptr); });
        // A QPointer turns null when the window is deleted, which is how the test sees that
        // closing really destroyed it.
        QPointer<VerificationList> global;
        const VerificationConfig config = TestModuleConfig();
        ShowVerificationList(global, config);
        QVERIFY(global);
        QCOMPARE(area.subWindowList().size(), 1);
        global->action("退出")->trigger();
        // Closing and deleting may finish only in a later turn of the event loop, so both the list
        // and its frame are waited for.
        QTRY_VERIFY(!global);
        QTRY_COMPARE(area.subWindowList().size(), 0);

        // The second call finds the pointer still set and has to reuse that window.
        ShowVerificationList(global, config);
        ShowVerificationList(global, config);
        QCOMPARE(area.subWindowList().size(), 1);
        area.subWindowList().first()->close(); // the frame's close box closes the list too
        QTRY_VERIFY(!global);
        QTRY_COMPARE(area.subWindowList().size(), 0);
    }

    void addThroughTheEditorRefreshesTheList()
    {
        openList();
        // Set up before the trigger below, which returns only when the editor has closed. The list
        // is then read directly, with no search in between, so a save must refresh it.
        whenEditorOpens([](VerificationEditor &editor) {
            typeInto(editor, "sbmc", QStringLiteral("数字温度表"));
            typeInto(editor, "wtdw", QStringLiteral("某电厂"));
            QTest::mouseClick(editor.saveButton(), Qt::LeftButton);
        });
        list->action("新增")->trigger();
        QCOMPARE(list->counterLabel()->text(), QStringLiteral("当前:1/总计：1"));
        QAbstractItemModel *model = list->grid()->model();
        QCOMPARE(model->data(model->index(0, 3)).toString(), QStringLiteral("数字温度表"));
        QCOMPARE(model->data(model->index(0, 1)).toString(), QStringLiteral("某电厂"));
    }

    void copyThroughTheEditorAndCancelWritesNothing()
    {
        // The source has both a name and a conclusion. A copy takes over the name but starts with
        // an empty conclusion, since that belongs to the earlier verification.
        const int id = InsertRecord("JDZ-SRC", today("08:00:00"), {"sbmc", "源表", "jdjl", "合格"});
        QVERIFY(Exec("insert into szwd_sub2 (fid, sdd) values (?, '50')", {id}));
        openList();
        const QStringList before = DumpRecordTables();
        QString shownNumber;
        whenEditorOpens([&](VerificationEditor &editor) {
            shownNumber = editor.fieldText("zsbh");
            QCOMPARE(editor.fieldText("sbmc"), QStringLiteral("源表"));
            QVERIFY(editor.fieldText("jdjl").isEmpty());
            // The source's szwd_sub2 row is already in the editor's memory table at this point,
            // while the database stays unchanged until the save.
            QCOMPARE(editor.memoryTable("r_temp1")->value(0, "sdd"), QStringLiteral("50"));
            QTest::mouseClick(editor.cancelButton(), Qt::LeftButton);
        });
        list->action("复制")->trigger();
        QVERIFY(shownNumber.startsWith(QStringLiteral("JDZ")));
        QCOMPARE(DumpRecordTables(), before);

        // The second copy is offered the same number because the first was cancelled. A number is
        // therefore only used up by a save, not by opening the editor.
        whenEditorOpens([&](VerificationEditor &editor) {
            QCOMPARE(editor.fieldText("zsbh"), shownNumber); // the cancelled copy used no number
            QTest::mouseClick(editor.saveButton(), Qt::LeftButton);
        });
        list->action("复制")->trigger();
        // The source and the saved copy make two records, each with its own row holding "50"; the
        // copied row belongs to the new record and is not moved from the old.
        QCOMPARE(RowCount("szwd"), 2);
        QCOMPARE(Scalar("select count(*) from szwd_sub2 where sdd='50'").toInt(), 2);
    }

    void modularCalibratorAsksForTheModuleOnce()
    {
        TBjb &link = *dm->Link;
        // Prepares a calibrator whose own list of types is empty while module 2 has one. The
        // current list points at the empty one, so a module has to be chosen before there is
        // anything to use.
        link.ModelCode = QStringLiteral("026");
        link.OwnMeasureTypes().clear();
        link.MeasureTypes = &link.OwnMeasureTypes();
        link.Module(2).SignalTypes = {tdw{5, 0, 100, QString(), QStringLiteral("热电偶 K"), QStringLiteral("℃")}};
        int asked = 0;
        int askedRole = -1;
        // Stands in for the picker: it stores the choice in the link, as the caller expects, and
        // returns true for accepted. The counters are captured by reference and stay alive for the
        // whole test.
        Hooks().pickModule = [&](int role, QWidget *) {
            ++asked;
            askedRole = role;
            dm->Link->OutputModule = QStringLiteral("2");
            return true;
        };
        openList();
        int editorsOpened = 0;
        for (int i = 0; i < 2; ++i) {
            whenEditorOpens([&](VerificationEditor &) { ++editorsOpened; });
            list->action("新增")->trigger();
        }
        // Two openings but one question: the module chosen the first time is kept in the link and
        // serves the second.
        QCOMPARE(asked, 1);
        QCOMPARE(askedRole, 1);
        QCOMPARE(editorsOpened, 2);
        // Compares addresses, not contents: MeasureTypes has to point at module 2's own list
        // instead of holding a copy.
        QCOMPARE(link.MeasureTypes, &link.Module(2).SignalTypes);
    }

    void cancelledModulePickerStillOpensTheEditor()
    {
        dm->Link->ModelCode = QStringLiteral("086");
        dm->Link->OwnMeasureTypes().clear();
        int asked = 0;
        // The comma expression counts the call and then returns false for cancelled. No module is
        // stored, so the second opening asks again, which gives 2 here against 1 in the accepted
        // case.
        Hooks().pickModule = [&](int, QWidget *) { return ++asked, false; };
        openList();
        int editorsOpened = 0;
        for (int i = 0; i < 2; ++i) {
            whenEditorOpens([&](VerificationEditor &) { ++editorsOpened; });
            list->action("新增")->trigger();
        }
        QCOMPARE(asked, 2);
        QCOMPARE(editorsOpened, 2);
    }
};

// Works the editor directly, shown without blocking, so the steps of a test simply follow one
// another and whenEditorOpens is not needed. The tests type into bound fields, press the buttons
// and compare the editor's own view of the record with what reaches the database. Messages,
// questions and queued answers go through env->seam, and the pickers through Hooks().
class TestVerificationEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<VerificationEditor> editor;

    // Mode 0 starts a new record, 1 edits the stored record with the given id and 99 only shows
    // it. Mode and id are set before show() because the constructor receives nothing but the
    // configuration.
    void openEditor(int editMode = 0, int recordId = 0, const VerificationConfig &config = TestModuleConfig())
    {
        editor = std::make_unique<VerificationEditor>(config);
        editor->EditMode = editMode;
        editor->RecordId = recordId;
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        resetHooks();
    }
    void cleanup()
    {
        // Same order as for the list: the editor is destroyed while its database still exists.
        editor.reset();
        env.reset();
    }

    // Each row ties a control's object name to its tag and caption. An empty caption means the
    // control has no label to look for, and the test stops after the tag.
    void boundControlsCarryTheirNamesAndTags_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("label");
        QTest::newRow("zsbh") << "RzDBEdit3" << 101 << "证书编号";
        QTest::newRow("sbmc") << "RzDBButtonEdit2" << 105 << "被测设备\n名称";
        QTest::newRow("jdjl") << "RzDBComboBox1" << 151 << "校准结论";
        QTest::newRow("jdrq") << "RzDBDateTimePicker1" << 152 << "检定日期";
        QTest::newRow("jlbh") << "RzDBEdit51" << 666 << "记录编号";
        QTest::newRow("bhgxm") << "RzDBMemo2" << 292 << "不合格项";
        QTest::newRow("unit phone") << "RzDBEdit45" << 303 << "电话";
        QTest::newRow("cjz, own tag") << "RzDBCheckBox2" << 512 << "";
        QTest::newRow("standards grid") << "DBGridEh2" << 901 << "";
    }
    void boundControlsCarryTheirNamesAndTags()
    {
        QFETCH(QString, objectName);
        QFETCH(int, tag);
        QFETCH(QString, label);
        openEditor();
        auto *control = editor->findChild<QWidget *>(objectName);
        QVERIFY(control);
        QCOMPARE(control->property("Tag").toInt(), tag);
        if (label.isEmpty())
            return;
        // A label belongs to a control by carrying the same tag, so tag and text must match on one
        // and the same label. A match on only one of them does not count.
        bool paired = false;
        for (QLabel *candidate : editor->findChildren<QLabel *>())
            paired |= candidate->property("Tag").toInt() == tag && candidate->text() == label;
        QVERIFY(paired);
    }

    void newRecordShowsNumbersAndDefaults()
    {
        openEditor();
        QCOMPARE(editor->windowTitle(), QStringLiteral("测试仪表 "));
        QCOMPARE(editor->size(), QSize(946, 653));
        const QString day = QDate::currentDate().toString("yyMMdd");
        // Prefix, date as yyMMdd and a three-digit counter: on 1 March 2024 an empty database
        // gives JDZ240301001. The record number uses year and month with four digits, J24030001.
        QCOMPARE(editor->fieldText("zsbh"), QStringLiteral("JDZ") + day + QStringLiteral("001"));
        QCOMPARE(editor->findChild<QLineEdit *>("RzDBEdit51")->text(),
                 QStringLiteral("J") + day.left(4) + QStringLiteral("0001"));
        QCOMPARE(editor->fieldText("hjwd"), QStringLiteral("25℃"));
        // Only the ten characters of the date are compared, as the clock has moved on since the
        // editor worked out its own value.
        QCOMPARE(editor->fieldText("jsrq").left(10), ValidUntil(QDateTime::currentDateTime()).toString("yyyy-MM-dd"));
        QCOMPARE(editor->pages()->tabText(0), QStringLiteral("基本信息"));
        // Counted from the end, so pages a configuration puts in between do not shift the check.
        QCOMPARE(editor->pages()->tabText(editor->pages()->count() - 1), QStringLiteral("结论及其它信息"));
        QCOMPARE(editor->navigatorButton(0)->text(), QStringLiteral("新增 "));
        QCOMPARE(editor->navigatorButton(4)->text(), QStringLiteral("撤销 "));
    }

    void classReachesTheVerdictsOnlyWithACustomer()
    {
        openEditor();
        const QStringList offered{"符合精度要求", "不符合精度要求", "合格", "不合格"};
        auto items = [this] {
            QStringList texts;
            for (int i = 0; i < editor->verdictBox()->count(); ++i)
                texts << editor->verdictBox()->itemText(i);
            return texts;
        };
        // No customer is entered yet, so leaving the class field must keep the general verdicts.
        typeInto(*editor, "jddj", QStringLiteral("0.5"));
        QCOMPARE(items(), offered);
        typeInto(*editor, "wtdw", QStringLiteral("某电厂"));
        // The class is entered again because the verdicts are worked out on leaving this field.
        // "0.5" then goes between "符合" and " 级", giving "符合0.5 级", while the last two entries stay
        // as they are.
        typeInto(*editor, "jddj", QStringLiteral("0.5"));
        QCOMPARE(items(), (QStringList{"符合0.5 级", "不符合0.5 级", "合格", "不合格"}));
        QVERIFY(editor->fieldText("jdjl").isEmpty()); // the conclusion itself is not set
    }

    // The forms differ in when brackets appear: not at all, only when the unit was the field just
    // changed, or after either change. The enum travels through the test data as an int and is
    // cast back before use.
    void rangeTextForms_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("afterUnit");
        QTest::addColumn<QString>("afterLimit");
        QTest::newRow("plain") << int(RangeTextForm::Plain) << "0～1.6MPa" << "0～2.5MPa";
        QTest::newRow("bracketed on a unit change") << int(RangeTextForm::BracketedOnUnit) << "(0～1.6)MPa"
                                                    << "0～2.5MPa";
        QTest::newRow("bracketed") << int(RangeTextForm::Bracketed) << "(0～1.6)MPa" << "(0～2.5)MPa";
    }
    void rangeTextForms()
    {
        QFETCH(int, form);
        QFETCH(QString, afterUnit);
        QFETCH(QString, afterLimit);
        VerificationConfig config = TestModuleConfig();
        config.composeRangeText = true;
        config.rangeTextForm = RangeTextForm(form);
        openEditor(0, 0, config);
        // The unit goes in last, so the first comparison sees the effect of a unit change. The
        // second sees that of a limit change, where BracketedOnUnit drops its brackets again:
        // "(0～1.6)MPa" becomes "0～2.5MPa".
        typeInto(*editor, "lc0", "0");
        typeInto(*editor, "lc1", "1.6");
        typeInto(*editor, "lcdw", "MPa");
        QCOMPARE(editor->fieldText("lc"), afterUnit);
        typeInto(*editor, "lc1", "2.5");
        QCOMPARE(editor->fieldText("lc"), afterLimit);
    }

    // The pressure family's form: the class box relabels the verdicts whenever a class is given,
    // at load too; leaving jddj keeps the skeleton's condition on the customer.
    void classBoxRelabelsTheVerdicts()
    {
        VerificationConfig config = TestModuleConfig();
        config.fields << EditorField{"sfsj", "RzDBComboBox6", "准确度\n等级", 700, FieldKind::Combo, FieldPage::Basic,
                                     {"1.0级", "1.6(1.5)级"}};
        config.verdictClassColumn = QStringLiteral("sfsj");
        config.verdictClassSuffix = QStringLiteral(" ");
        config.verdictsFollowClass = true;
        // The stored class is not among the box's two entries, yet it must still reach the
        // verdicts on loading, as "2.5级" plus the configured blank.
        const int stored = InsertRecord("JDZ-9", today("08:00:00"), {"sfsj", "2.5级"});
        openEditor(1, stored, config);
        auto items = [this] {
            QStringList texts;
            for (int i = 0; i < editor->verdictBox()->count(); ++i)
                texts << editor->verdictBox()->itemText(i);
            return texts;
        };
        QCOMPARE(items(), (QStringList{"符合2.5级 ", "不符合2.5级 ", "合格", "不合格"}));
        auto *box = qobject_cast<QComboBox *>(editor->control("sfsj"));
        box->setCurrentIndex(1);
        QCOMPARE(items(), (QStringList{"符合1.6(1.5)级 ", "不符合1.6(1.5)级 ", "合格", "不合格"}));
        // Clearing the class does not clear the verdicts: they keep the last class given, and
        // leaving jddj without a customer does not change that.
        box->setCurrentText(QString());
        typeInto(*editor, "jddj", QStringLiteral("±0.04MPa"));
        QCOMPARE(items(), (QStringList{"符合1.6(1.5)级 ", "不符合1.6(1.5)级 ", "合格", "不合格"}));
        // With a customer, leaving jddj rebuilds the verdicts from sfsj, not from the jddj text.
        // As sfsj is empty by now, only "符合", nothing and the suffix blank remain.
        typeInto(*editor, "wtdw", QStringLiteral("某电厂"));
        typeInto(*editor, "jddj", QStringLiteral("±0.04MPa"));
        QCOMPARE(items(), (QStringList{"符合 ", "不符合 ", "合格", "不合格"}));
    }

    void taskBoxes()
    {
        openEditor();
        auto *verification = editor->findChild<QCheckBox *>("RzDBCheckBox1");
        auto *calibration = editor->findChild<QCheckBox *>("RzDBCheckBox2");
        // A click on the box itself (the left end of the control).
        auto click = [](QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); };
        click(verification);
        QCOMPARE(editor->fieldText("xmlx"), QStringLiteral("检定证书"));
        // The two boxes exclude each other: ticking calibration clears verification and rewrites
        // xmlx.
        click(calibration);
        QVERIFY(!verification->isChecked());
        QCOMPARE(editor->fieldText("xmlx"), QStringLiteral("校准证书"));
        // Clearing a box leaves xmlx at its last value, so both boxes may be empty while the
        // certificate kind stays set.
        click(calibration);
        QVERIFY(!calibration->isChecked());
        QCOMPARE(editor->fieldText("xmlx"), QStringLiteral("校准证书"));
    }

    void validUntilFollowsTheVerificationDate()
    {
        openEditor();
        auto *from = editor->findChild<QDateTimeEdit *>("RzDBDateTimePicker1");
        // A leap day shows the order of the steps: one year on from 29 February 2024 is clamped to
        // 28 February 2025, and one day less gives the 27th. Taking the day off first would give
        // the 28th. The time of day is kept.
        from->setDateTime(QDateTime(QDate(2024, 2, 29), QTime(9, 0)));
        QCOMPARE(editor->fieldText("jsrq"), QStringLiteral("2025-02-27 09:00:00"));
        // Six months before 31 August would be 31 February, so the button has to land on the
        // month's last day, the 28th.
        editor->findChild<QDateTimeEdit *>("RzDBDateTimePicker2")->setDateTime(QDateTime(QDate(2025, 8, 31), QTime(9, 0)));
        QTest::mouseClick(editor->findChild<QToolButton *>("jsrqEarlier"), Qt::LeftButton);
        QCOMPARE(editor->fieldText("jsrq"), QStringLiteral("2025-02-28 09:00:00"));
    }

    void failedSaveKeepsTheEditorOpenAndASecondSaveWritesAll()
    {
        Hooks().pickStandard = [](QWidget *) {
            QSqlRecord row;
            // QSqlRecord::setValue by name has no effect on a field that does not exist, so all
            // the columns are appended before two of them are filled.
            for (const QString &column : StandardColumns())
                row.append(QSqlField(column, QMetaType(QMetaType::QString)));
            row.setValue("mc", QStringLiteral("标准电阻"));
            row.setValue("zhbh", QStringLiteral("Z-7"));
            return std::optional<QSqlRecord>(row);
        };
        openEditor();
        typeInto(*editor, "sbmc", QStringLiteral("数字温度表"));
        editor->AddStandard();
        QCOMPARE(editor->R_bzj()->value(0, "mc"), QStringLiteral("标准电阻"));
        const QStringList before = DumpRecordTables();
        // The fault hits the standards table, not the main one. The unchanged dump therefore shows
        // that the main record does not stay behind without its standards.
        QVERIFY(AddFailingTrigger("insert", "szwd_bzj"));
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QVERIFY(editor->isVisible());
        QCOMPARE(env->seam.infos.last(), QStringLiteral("数据保存出错，请和开发人员联系！"));
        QCOMPARE(DumpRecordTables(), before);
        QCOMPARE(editor->fieldText("sbmc"), QStringLiteral("数字温度表"));

        // The same editor saves again without retyping, so the failed attempt must have left both
        // its fields and its standards list intact.
        QVERIFY(DropFailingTrigger("szwd_bzj"));
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QCOMPARE(editor->result(), int(QDialog::Accepted));
        QCOMPARE(Scalar("select sbmc from szwd").toString(), QStringLiteral("数字温度表"));
        // The picker's zhbh value is stored under a different column name in szwd_bzj, so this
        // also checks the mapping between the two.
        QCOMPARE(Scalar("select bzbclbzzsbh from szwd_bzj").toString(), QStringLiteral("Z-7"));
    }

    // Two editors open on one database: a certificate number typed in both is kept by the one
    // saved first; the other says whose field it is and stays open with the operator's data.
    void numberTypedInTwoEditors()
    {
        openEditor();
        // Opened while the first editor is already showing, so neither sees the other's number
        // until one of them is saved.
        VerificationEditor other(TestModuleConfig());
        other.EditMode = 0;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        typeInto(other, "zsbh", QStringLiteral("JDZ240301777"));
        QTest::mouseClick(other.saveButton(), Qt::LeftButton);
        QCOMPARE(other.result(), int(QDialog::Accepted));

        typeInto(*editor, "zsbh", QStringLiteral("JDZ240301777"));
        typeInto(*editor, "sbmc", QStringLiteral("第二块表"));
        // Taken after the other editor's save, so the dump contains its record and equality means
        // the refused save added nothing.
        const QStringList before = DumpRecordTables();
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QVERIFY(editor->isVisible());
        QCOMPARE(env->seam.infos,
                 QStringList{QStringLiteral("证书编号“JDZ240301777”已被其他记录使用，请修改后再保存！")});
        QCOMPARE(DumpRecordTables(), before);
        // The cursor is put into the field that has to be changed, so the operator can type a new
        // number at once.
        QCOMPARE(editor->focusWidget(), editor->control("zsbh"));
        QCOMPARE(editor->fieldText("sbmc"), QStringLiteral("第二块表"));

        typeInto(*editor, "zsbh", QStringLiteral("JDZ240301778"));
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QCOMPARE(editor->result(), int(QDialog::Accepted));
        QCOMPARE(Scalar("select count(*) from szwd").toInt(), 2);
    }

    // Deleted elsewhere while the editor was open: the save writes nothing under the missing
    // record, says so, and the editor stays open with the operator's data.
    void saveOfARecordGoneMeanwhile()
    {
        const int id = InsertRecord("JDZ240301001", today("08:00:00"), {"sbmc", "数显表"});
        openEditor(1, id);
        typeInto(*editor, "sbmc", QStringLiteral("改过的表"));
        // Removed only after the editor has loaded it. The save has to notice that its record is
        // gone instead of taking an update that changes no row for success.
        QVERIFY(Exec("delete from szwd where id=?", {id}));
        const QStringList before = DumpRecordTables();
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QVERIFY(editor->isVisible());
        QCOMPARE(env->seam.infos, QStringList{QStringLiteral("该记录已不存在（可能已在别处删除），没有保存！")});
        QCOMPARE(DumpRecordTables(), before);
        QCOMPARE(editor->fieldText("sbmc"), QStringLiteral("改过的表"));
    }

    void pickersFillTheRecord()
    {
        QVERIFY(Exec("insert into jddwxx (dwmc, lxdh) values ('计量所', '010-1')"));
        // The unit was just inserted, so the highest id is its own.
        const int unitId = Scalar("select max(id) from jddwxx").toInt();
        // The record carries the full set of columns, but only three have values. Picking copies
        // them under the editor's names: mc to sbmc and zzdw to zzcj, while lc1 keeps its name.
        Hooks().pickDeviceType = [](QWidget *) {
            QSqlRecord row;
            for (const char *column : {"mc", "bh", "xhgg", "zzdw", "lc0", "lc1", "lcdw", "fbl", "lmd", "zdyxwc"})
                row.append(QSqlField(QLatin1String(column), QMetaType(QMetaType::QString)));
            row.setValue("mc", QStringLiteral("温度表"));
            row.setValue("zzdw", QStringLiteral("某仪表厂"));
            row.setValue("lc1", QStringLiteral("400"));
            return std::optional<QSqlRecord>(row);
        };
        // Only the id is returned. The phone number checked below has to be fetched by the editor
        // from jddwxx with that id.
        Hooks().pickVerifyingUnit = [unitId](QWidget *) {
            QSqlRecord row;
            row.append(QSqlField(QStringLiteral("id"), QMetaType(QMetaType::Int)));
            row.setValue(0, unitId);
            return std::optional<QSqlRecord>(row);
        };
        // Answers just one combination of kind and record kind. The request for jddd differs from
        // it and gets an empty optional, which stands for a picker closed without a choice.
        Hooks().pickHistory = [](int kind, const QString &recordKind, QWidget *) {
            return kind == 1 && recordKind == QStringLiteral("测试仪表") ? std::optional<QString>(QStringLiteral("JJG 617-1996"))
                                                                          : std::optional<QString>();
        };
        openEditor();
        editor->pickAction("sbmc")->trigger();
        editor->pickAction("dwmc")->trigger();
        editor->pickAction("yjwj")->trigger();
        editor->pickAction("jddd")->trigger(); // nothing chosen: nothing changes
        QCOMPARE(editor->fieldText("sbmc"), QStringLiteral("温度表"));
        QCOMPARE(editor->fieldText("zzcj"), QStringLiteral("某仪表厂"));
        QCOMPARE(editor->fieldText("lc1"), QStringLiteral("400"));
        QCOMPARE(editor->findChild<QLineEdit *>("RzDBEdit45")->text(), QStringLiteral("010-1"));
        QCOMPARE(editor->fieldText("yjwj"), QStringLiteral("JJG 617-1996"));
        QVERIFY(editor->fieldText("jddd").isEmpty());
        QVERIFY(editor->SaveRecord());
        // The record refers to the unit by its id in jddwxxid.
        QCOMPARE(Scalar("select jddwxxid from szwd").toInt(), unitId);
    }

    // What the close box does with a changed field, a changed standards list and a record
    // that is only looked at: the answer decides (保存 0, 不保存 1, 取消 2, a box closed -1).
    void closeBoxOnChangedRecord_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("editMode");
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<int>("records");
        QTest::newRow("field, 保存") << "field" << 0 << 0 << true << false << 1;
        QTest::newRow("field, 不保存") << "field" << 0 << 1 << true << false << 0;
        QTest::newRow("field, 取消") << "field" << 0 << 2 << true << true << 0;
        QTest::newRow("field, box closed") << "field" << 0 << -1 << true << true << 0;
        QTest::newRow("standard added, 不保存") << "standard" << 0 << 1 << true << false << 0;
        QTest::newRow("verifying unit picked, 取消") << "unit" << 0 << 2 << true << true << 0;
        // The question depends on whether the record differs from what was loaded, not on whether
        // a key was pressed: text typed and then restored closes without asking and writes
        // nothing.
        QTest::newRow("field changed back") << "back" << 0 << 0 << false << false << 0;
        // In view mode even changed text raises no question. The one record counted is the one
        // inserted beforehand, not a saved one.
        QTest::newRow("view only") << "field" << 99 << 0 << false << false << 1;
    }
    void closeBoxOnChangedRecord()
    {
        QFETCH(QString, change);
        QFETCH(int, editMode);
        QFETCH(int, choice);
        QFETCH(bool, asked);
        QFETCH(bool, stays);
        QFETCH(int, records);
        // Only view mode needs a stored record. The others start a new one, so the final count is
        // 0 unless the answer was to save.
        const int id = editMode == 99 ? InsertRecord(QStringLiteral("JDZ001"), QStringLiteral("2026-01-05 00:00:00")) : 0;
        openEditor(editMode, id);
        if (change == QLatin1String("standard")) {
            QTest::mouseClick(editor->navigatorButton(0), Qt::LeftButton);
        } else if (change == QLatin1String("unit")) {
            QSqlRecord unit;
            unit.append(QSqlField(QStringLiteral("id"), QMetaType(QMetaType::Int)));
            unit.setValue(0, 7);
            // Picking a unit changes the record without any typing by the operator, and it still
            // has to count as a change.
            Hooks().pickVerifyingUnit = [unit](QWidget *) { return std::optional<QSqlRecord>(unit); };
            editor->pickAction(QStringLiteral("dwmc"))->trigger();
        } else {
            const QString before = editor->fieldText("sbmc");
            typeInto(*editor, "sbmc", QStringLiteral("数字温度指示调节仪"));
            if (change == QLatin1String("back"))
                qobject_cast<QLineEdit *>(editor->control("sbmc"))->setText(before); // erased again
        }
        // Queued before closing because the question is answered while close() is running. In the
        // rows that expect no question the answer stays unused.
        env->seam.choices.enqueue(choice);
        // Closing through the window handle sends a close event to the widget, as the title bar's
        // button does, instead of going through the cancel button.
        editor->windowHandle()->close(); // the close box
        QCOMPARE(env->seam.questions, asked ? QStringList{QStringLiteral("记录尚未保存，是否保存？")} : QStringList{});
        QCOMPARE(editor->isVisible(), stays);
        QCOMPARE(RowCount(QStringLiteral("szwd")), records);
    }

    void closingLeavesRemoteOperationOnTheBinaryFamily_data()
    {
        QTest::addColumn<bool>("binary");
        QTest::newRow("binary family") << true;
        QTest::newRow("text protocol") << false;
    }
    void closingLeavesRemoteOperationOnTheBinaryFamily()
    {
        QFETCH(bool, binary);
        dm->Link->BinarySerial = binary;
        QStringList sent;
        // Installed for both protocols, so a command sent by mistake on the text protocol would be
        // recorded too.
        Hooks().sendBinaryCommand = [&](int code, const QString &argument) { sent << QString::number(code) + ':' + argument; };
        openEditor();
        // QDialog treats Esc as reject by default; here the key must leave the editor open.
        // Nothing has been typed, so the close that follows asks no question.
        QTest::keyClick(editor.get(), Qt::Key_Escape); // Esc does not close the editor
        QVERIFY(editor->isVisible());
        editor->close();
        // Exactly one command is expected on the binary family, and none from the Esc key. An
        // extra or repeated command would lengthen the list and fail the comparison.
        QCOMPARE(sent, binary ? QStringList{QStringLiteral("25:0")} : QStringList{});
    }
};

QK_TEST(TestVerificationList)
QK_TEST(TestVerificationEditor)
#include "test_verification_windows.moc"
