// The reference-table dialogs: pick contract, required columns, deletion, search, counter,
// validity colouring, re-sorting, the organisation directory's kinds and the menu actions.
#include "action_registry.h"
#include "dblink.h"
#include "pickers.h"
#include "test_env.h"
#include "test_registry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// Builds a dialog by its class name, so a data table can hold the name as text. A name matching
// none of the first four falls through to Tfmjczl, the one dialog here that takes a unit kind; for
// the others unitKind is ignored. The caller owns the result, and the dialog is already shown when
// it comes back.
std::unique_ptr<RefTableDialog> makeDialog(const QString &name, int pickMode, int unitKind = 0)
{
    std::unique_ptr<RefTableDialog> dialog;
    if (name == "Tfmbzj")
        dialog = std::make_unique<Tfmbzj>();
    else if (name == "Tfmsjb")
        dialog = std::make_unique<Tfmsjb>();
    else if (name == "Tfmjddwxx")
        dialog = std::make_unique<Tfmjddwxx>();
    else if (name == "Tfmry")
        dialog = std::make_unique<Tfmry>();
    else {
        // UnitKind is set through a pointer of the derived type, because the RefTableDialog
        // pointer returned below is not used for it. Ownership then moves into the base pointer.
        auto directory = std::make_unique<Tfmjczl>();
        directory->UnitKind = unitKind;
        dialog = std::move(directory);
    }
    // The mode, like the kind above, goes in before show(), so the dialog opens with both known.
    // The tests read the caption, the pick action and the list straight after this call.
    dialog->PickMode = pickMode;
    dialog->show();
    return dialog;
}

// Reads one value past the dialog, directly from the database, to prove what was really stored. A
// failed statement and an empty result both give an invalid QVariant, which reads as null, 0 or an
// empty string, so callers compare with the value they expect to find.
QVariant scalar(const QString &statement, const QVariantList &params = {})
{
    QSqlQuery q(dm->ADOC);
    q.prepare(statement);
    // Values are bound in list order, one per question mark. Table and column names can't be
    // bound, so callers put those into the statement text themselves.
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec() || !q.next())
        return {};
    return q.value(0);
}

// Types into a cell the way a grid editor would, through the model with EditRole, and so puts a
// browsed row into edit state. The field is named, not numbered, so column order doesn't matter.
// QVERIFY needs a void function, and its early return leaves this helper only.
void setCell(RefTableDialog &dialog, int row, const QString &field, const QVariant &value)
{
    QVERIFY(dialog.q_temp->setData(dialog.q_temp->index(row, dialog.q_temp->columnOf(field)), value, Qt::EditRole));
}

// Adds a standard straight to the table, before the dialog opens and reads it. The number bh is
// built from the name, so "A表" gets "BA表". The date is written as yyyy-MM-dd text, the form
// CertificateValidity is given below, and zt 1 marks the row as retired.
void addStandard(const QString &mc, const QString &xh, const QDate &validUntil, int zt)
{
    QVERIFY(dm->ExecSql("insert into bzj (bh, mc, xh, zhyxq, zt) values (?, ?, ?, ?, ?)",
                        {"B" + mc, mc, xh, validUntil.toString("yyyy-MM-dd"), zt}));
}

// Collects one field from top to bottom as the model holds it now, so a single comparison checks
// both the filter and the sort order.
QStringList listed(const RefTableDialog &dialog, const QString &field)
{
    QStringList values;
    for (int r = 0; r < dialog.q_temp->rowCount(); ++r)
        values << dialog.q_temp->record(r).value(field).toString();
    return values;
}

// The cell editor the grid shows now (a closed one may still wait for its deletion).
template <typename W>
W *openEditor(QTableView *grid)
{
    // Item views make their cell editors children of the viewport, so the search starts there. The
    // type W picks the kind of editor wanted, and null means that none of that kind is open.
    for (W *w : grid->viewport()->findChildren<W *>())
        if (w->isVisible())
            return w;
    return nullptr;
}

} // namespace

class TestPickers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyPickStays_data()
    {
        QTest::addColumn<QString>("dialog");
        for (const char *name : {"Tfmbzj", "Tfmsjb", "Tfmjddwxx", "Tfmry", "Tfmjczl"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    // With no rows in the table there is nothing to choose, so a pick must give the message and
    // leave the dialog open and not accepted. The same double-click is then tried in both modes.
    void emptyPickStays()
    {
        QFETCH(QString, dialog);
        TestEnv env;
        auto d = makeDialog(dialog, 1);
        QVERIFY(d->pickAction()->isVisible());
        // The click lands on the empty viewport, not on a cell, so this also covers a double-click
        // that hits no row.
        QTest::mouseDClick(d->grid()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(env.seam.infos, QStringList{"请选择有效的数据！"});
        QVERIFY(d->isVisible());
        QVERIFY(d->result() != QDialog::Accepted);
        // In maintain mode there is no "选择" and a double-click does nothing.
        auto m = makeDialog(dialog, 0);
        QVERIFY(!m->pickAction()->isVisible());
        QTest::mouseDClick(m->grid()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        // The count is still 1 from the pick-mode dialog above, so the maintain-mode double-click
        // added no message.
        QCOMPARE(env.seam.infos.size(), 1);
        QVERIFY(m->isVisible());
    }

    void requiredColumn_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("table");
        QTest::newRow("standard") << "Tfmbzj" << "mc" << "仪器名称不能为空！" << "bzj";
        QTest::newRow("device type") << "Tfmsjb" << "mc" << "仪器名称不能为空！" << "sjb";
        QTest::newRow("verifying unit") << "Tfmjddwxx" << "dwmc" << "单位名称不能为空！" << "jddwxx";
        QTest::newRow("person") << "Tfmry" << "ry" << "人员姓名不能为空！" << "ry";
        QTest::newRow("organisation") << "Tfmjczl" << "mc" << "名称不能为空！" << "dwxx";
    }
    // Walks one new row through three saves: untouched, with an empty string and with a single
    // space. The first two must be refused and only the third may reach the table.
    void requiredColumn()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, field);
        QFETCH(QString, message);
        QFETCH(QString, table);
        TestEnv env;
        auto d = makeDialog(dialog, 0);
        d->addRow();
        QCOMPARE(d->q_temp->state(), RefTableModel::State::Insert);
        QVERIFY(!d->saveRow());
        QCOMPARE(env.seam.infos, QStringList{message});
        QCOMPARE(d->q_temp->state(), RefTableModel::State::Insert); // the row stays in edit
        // An untouched cell and one set to an empty string are different inputs, and both must
        // count as missing. The second message proves that the check ran again on the same row.
        setCell(*d, 0, field, "");
        QVERIFY(!d->saveRow());
        QCOMPARE(env.seam.infos.size(), 2);
        // A space is text.
        setCell(*d, 0, field, " ");
        QVERIFY(d->saveRow());
        QCOMPARE(d->q_temp->state(), RefTableModel::State::Browse);
        // Reading the space back shows that it was stored as typed and not trimmed on the way. The
        // table holds only this row, so the statement needs no condition.
        QCOMPARE(scalar(QStringLiteral("select %1 from %2").arg(field, table)).toString(), QStringLiteral(" "));
        QVERIFY(env.seam.sqlErrors.isEmpty());
    }

    // Picking a person while a new name is typed posts it first; an empty one blocks the pick.
    void personPickPostsFirst()
    {
        TestEnv env;
        auto d = makeDialog("Tfmry", 1);
        // The person dialog has no counter, so counterLabel() gives null here. Check for null
        // before using the label in a test that runs over several dialogs.
        QVERIFY(!d->counterLabel());
        d->addRow();
        d->pick();
        QCOMPARE(env.seam.infos, QStringList{"人员姓名不能为空！"});
        QVERIFY(d->isVisible());
        // The refused pick left the new row in edit at index 0, so the name can be typed into it
        // and the pick tried again without another addRow().
        setCell(*d, 0, "ry", "张三");
        d->pick();
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(d->chosenRecord().value("ry").toString(), QStringLiteral("张三"));
        QCOMPARE(scalar("select count(*) from ry where ry=?", {"张三"}).toInt(), 1);
    }

    // After OK the chosen row is the dialog's current row.
    void pickContract()
    {
        TestEnv env;
        for (const char *name : {"甲单位", "乙单位", "丙单位"})
            QVERIFY(dm->ExecSql("insert into jddwxx (dwmc, lxdh) values (?, ?)", {QString::fromUtf8(name), "010"}));
        // The id is read from the database by name, so the check on the chosen record doesn't
        // depend on how ids are given out.
        const int second = scalar("select id from jddwxx where dwmc=?", {"乙单位"}).toInt();
        auto d = makeDialog("Tfmjddwxx", 1);
        // The counter shows the row from 1 while setCurrentRow() counts from 0, so
        // setCurrentRow(1) must read "当前:2". With no rows it shows 0 of 0, as the search test
        // checks.
        QCOMPARE(d->counterLabel()->text(), QStringLiteral("当前:1/总计：3"));
        d->setCurrentRow(1);
        QCOMPARE(d->counterLabel()->text(), QStringLiteral("当前:2/总计：3"));
        // The click point is taken from the cell's own rectangle, so it hits the second row
        // whatever the row height or column widths are.
        QTest::mouseDClick(d->grid()->viewport(), Qt::LeftButton, {},
                           d->grid()->visualRect(d->q_temp->index(1, 0)).center());
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(d->chosenRecord().value("id").toInt(), second);
        QCOMPARE(d->chosenRecord().value("dwmc").toString(), QStringLiteral("乙单位"));
        QVERIFY(env.seam.infos.isEmpty());
    }

    // Covers the three ways a delete can go: refused by the user, confirmed, and a row that was
    // never saved. The table and the model are both checked, since the list must follow the
    // database.
    void deleteAsksFirst()
    {
        TestEnv env;
        QVERIFY(dm->ExecSql("insert into ry (ry) values (?)", {"李四"}));
        auto d = makeDialog("Tfmry", 0);
        // The answer must be queued before deleteRow(), because the question is asked and answered
        // inside that call.
        env.seam.answers.enqueue(false);
        d->deleteRow();
        QCOMPARE(env.seam.questions, QStringList{"确定要删除该内容吗？"});
        QCOMPARE(scalar("select count(*) from ry").toInt(), 1);
        QCOMPARE(d->q_temp->rowCount(), 1);
        env.seam.answers.enqueue(true);
        d->deleteRow();
        QCOMPARE(scalar("select count(*) from ry").toInt(), 0);
        QCOMPARE(d->q_temp->rowCount(), 0);
        // A new row not yet saved is dropped without a question.
        d->addRow();
        d->deleteRow();
        // Still the two questions from before, so dropping the unsaved row asked nothing.
        QCOMPARE(env.seam.questions.size(), 2);
        QCOMPARE(d->q_temp->rowCount(), 0);
    }

    // Moving to another row posts the edit; a failed post keeps the row.
    void leavingRowPosts()
    {
        TestEnv env;
        QVERIFY(dm->ExecSql("insert into sjb (mc, xhgg) values (?, ?)", {"数显表", "XMT"}));
        QVERIFY(dm->ExecSql("insert into sjb (mc, xhgg) values (?, ?)", {"记录仪", "R100"}));
        auto d = makeDialog("Tfmsjb", 0);
        // Setting a cell is enough to leave Browse state. No save is called in this test, so the
        // new value can only reach the table through the row change.
        setCell(*d, 0, "xhgg", "XMT-808");
        QCOMPARE(d->q_temp->state(), RefTableModel::State::Edit);
        d->setCurrentRow(1);
        QCOMPARE(d->q_temp->state(), RefTableModel::State::Browse);
        QCOMPARE(scalar("select xhgg from sjb where mc=?", {"数显表"}).toString(), QStringLiteral("XMT-808"));
        // The required name is emptied, so the post on leaving must fail and the current row must
        // stay 1 although row 0 was asked for.
        setCell(*d, 1, "mc", "");
        d->setCurrentRow(0);
        QCOMPARE(env.seam.infos, QStringList{"仪器名称不能为空！"});
        QCOMPARE(d->currentRow(), 1);
        // Cancelling drops the emptied name and brings back the stored one, so the row can be left
        // again.
        d->cancelRow();
        QCOMPARE(d->q_temp->record(1).value("mc").toString(), QStringLiteral("记录仪"));
    }

    void searchAndHideRetired()
    {
        TestEnv env;
        const QDate far = QDate::currentDate().addYears(1);
        // The rows are chosen so that each filter changes the result: "QK" occurs only in the
        // model column xh and "%" only in one name, so the search has to cover both columns. Just
        // one row is retired.
        addStandard("多功能校验仪", "QK-100", far, 0);
        addStandard("压力校验仪", "QK-200", far, 1);
        addStandard("数字多用表", "8846A", far, 0);
        addStandard("100%表", "X", far, 0);
        auto d = makeDialog("Tfmbzj", 0);
        QCOMPARE(d->q_temp->rowCount(), 4);
        // Ticking the box refilters at once, without search(). The keyword takes effect when
        // search() is called.
        d->hideRetiredBox()->setChecked(true);
        QCOMPARE(listed(*d, "mc"), QStringList({"多功能校验仪", "数字多用表", "100%表"}));
        // The spaces around the keyword must be dropped, as no model contains them. Two standards
        // match "QK", but the retired one stays hidden until the box is cleared below, and
        // clearing it keeps the keyword.
        d->keywordEdit()->setText("  QK ");
        d->search();
        QCOMPARE(listed(*d, "mc"), QStringList({"多功能校验仪"}));
        d->hideRetiredBox()->setChecked(false);
        QCOMPARE(listed(*d, "mc"), QStringList({"多功能校验仪", "压力校验仪"}));
        // The keyword is text, not a pattern.
        d->keywordEdit()->setText("%");
        d->search();
        QCOMPARE(listed(*d, "mc"), QStringList({"100%表"}));
        // The quote must reach the database as plain text. Were it read as SQL, the condition
        // would be true for every row and the list would show all four instead of none.
        d->keywordEdit()->setText("' or 1=1 --");
        d->search();
        QCOMPARE(d->q_temp->rowCount(), 0);
        QCOMPARE(d->counterLabel()->text(), QStringLiteral("当前:0/总计：0"));
        QVERIFY(env.seam.sqlErrors.isEmpty());
        // A keyword pasted by mistake (100 kB) is bounded with a plain message, not the
        // database's error; the list stays as it was. 100 characters still search, more do not.
        d->keywordEdit()->setText(QString(100 * 1024, QLatin1Char('Q')));
        d->search();
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("关键字太长（最多100个字符），请缩短后再查找！")});
        QVERIFY(env.seam.sqlErrors.isEmpty());
        QCOMPARE(d->q_temp->rowCount(), 0);
        // The limit is checked on both sides. With 100 characters the message count stays 1, so
        // the search ran, and with 101 it goes to 2.
        d->keywordEdit()->setText(QString(100, QLatin1Char('Q')));
        d->search();
        QCOMPARE(env.seam.infos.size(), 1);
        d->keywordEdit()->setText(QString(101, QLatin1Char('Q')));
        d->search();
        QCOMPARE(env.seam.infos.size(), 2);
        QVERIFY(env.seam.sqlErrors.isEmpty());
    }

    void validity_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("validity");
        QTest::newRow("yesterday") << -1 << int(Validity::Expired);
        QTest::newRow("today") << 0 << int(Validity::Soon);
        QTest::newRow("10 days") << 10 << int(Validity::Soon);
        QTest::newRow("15 days") << 15 << int(Validity::Soon);
        QTest::newRow("16 days") << 16 << int(Validity::Normal);
        QTest::newRow("20 days") << 20 << int(Validity::Normal);
    }
    void validity()
    {
        QFETCH(int, days);
        QFETCH(int, validity);
        // A fixed day keeps the test independent of the clock. The window of 15 days is inclusive
        // and crosses a leap day: 2024-03-06 is day 15 and still Soon, 2024-03-07 is day 16 and
        // Normal, and 2024-02-19 is already Expired.
        const QDate today(2024, 2, 20);
        QCOMPARE(int(CertificateValidity(today.addDays(days).toString("yyyy-MM-dd"), today)), validity);
        // A standard without a date is Normal, so an empty cell gets no warning colour.
        QCOMPARE(int(CertificateValidity("", today)), int(Validity::Normal));
    }

    // Every cell of a row: yellow on red when expired, red when ending soon, else plain.
    void validityColouring()
    {
        TestEnv env;
        // The dialog is given no date of its own here, so the rows are dated from the current day:
        // one day past, 10 days ahead and 20 days ahead, one for each colouring.
        const QDate today = QDate::currentDate();
        addStandard("过期", "A", today.addDays(-1), 0);
        addStandard("十天", "B", today.addDays(10), 0);
        addStandard("二十天", "C", today.addDays(20), 0);
        auto d = makeDialog("Tfmbzj", 0);
        RefTableModel *m = d->q_temp;
        for (int c = 0; c < m->columnCount(); ++c) {
            // The expired row expects a yellow background with red text in each column, not just
            // in the date cell.
            QCOMPARE(m->index(0, c).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
            QCOMPARE(m->index(0, c).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
            // An invalid variant means the model gives no colour and the view uses its default.
            // Returning white or black instead would fail here.
            QVERIFY(!m->index(1, c).data(Qt::BackgroundRole).isValid());
            QCOMPARE(m->index(1, c).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
            QVERIFY(!m->index(2, c).data(Qt::BackgroundRole).isValid());
            QVERIFY(!m->index(2, c).data(Qt::ForegroundRole).isValid());
        }
        QCOMPARE(d->grid()->verticalHeader()->defaultSectionSize(), 40);
        QCOMPARE(d->windowTitle(), QStringLiteral("标准件设定"));
    }

    void titleClickResorts()
    {
        TestEnv env;
        const QDate far = QDate::currentDate().addYears(1);
        addStandard("B表", "2", far, 0);
        addStandard("C表", "1", far, 0);
        addStandard("A表", "3", far, 0);
        auto d = makeDialog("Tfmbzj", 0);
        const int mc = d->q_temp->columnOf("mc");
        // The first click on a title sorts ascending and a second click on the same one turns it
        // round. The header's arrow is checked with it, as it must show the order the rows really
        // have.
        d->sortByTitle(mc);
        QCOMPARE(listed(*d, "mc"), QStringList({"A表", "B表", "C表"}));
        QCOMPARE(d->grid()->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
        d->sortByTitle(mc);
        QCOMPARE(listed(*d, "mc"), QStringList({"C表", "B表", "A表"}));
        QCOMPARE(d->grid()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        // A different column starts ascending again, even though the last sort was descending.
        d->sortByTitle(d->q_temp->columnOf("xh"));
        QCOMPARE(listed(*d, "xh"), QStringList({"1", "2", "3"}));
        // The keyword and the retired filter survive the re-sort.
        d->hideRetiredBox()->setChecked(true);
        d->keywordEdit()->setText("A");
        d->search();
        d->sortByTitle(mc);
        QCOMPARE(listed(*d, "mc"), QStringList({"A表"}));
        QVERIFY(env.seam.sqlErrors.isEmpty());
    }

    // The kind selects the rows and the first half of the caption, and the pick mode selects its
    // ending, "设定" or "选择". Kind 7 stands for a kind with no caption of its own, which gets the
    // general one but still filters its rows.
    void organisationKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("pickMode");
        QTest::addColumn<QString>("caption");
        QTest::newRow("0 maintain") << 0 << 0 << "送检单位设定";
        QTest::newRow("1 pick") << 1 << 1 << "制造单位选择";
        QTest::newRow("2 maintain") << 2 << 0 << "检定单位设定";
        QTest::newRow("3 maintain") << 3 << 0 << "维修单位设定";
        QTest::newRow("3 pick") << 3 << 1 << "维修单位选择";
        QTest::newRow("other") << 7 << 0 << "基本设定";
    }
    void organisationKinds()
    {
        QFETCH(int, kind);
        QFETCH(int, pickMode);
        QFETCH(QString, caption);
        TestEnv env;
        // A row of the neighbouring kind is added first, so a list that ignored the kind would
        // show two rows. For kind 3 this one gets 4.
        QVERIFY(dm->ExecSql("insert into dwxx (mc, zs) values (?, ?)", {"别的单位", kind + 1}));
        QVERIFY(dm->ExecSql("insert into dwxx (mc, zs) values (?, ?)", {"本类单位", kind}));
        auto d = makeDialog("Tfmjczl", pickMode, kind);
        QCOMPARE(d->windowTitle(), caption);
        QCOMPARE(listed(*d, "mc"), QStringList{"本类单位"});
        d->addRow();
        // The new row is at index 1, after the one row listed. Nobody types the kind, so the saved
        // zs must come from the dialog's own UnitKind.
        setCell(*d, 1, "mc", "新单位");
        setCell(*d, 1, "dz", "某路1号");
        QVERIFY(d->saveRow());
        QCOMPARE(scalar("select zs from dwxx where mc=?", {"新单位"}).toInt(), kind);
        // An edited row keeps its kind too.
        setCell(*d, 0, "lxr", "王五");
        QVERIFY(d->saveRow());
        QCOMPARE(scalar("select zs from dwxx where mc=?", {"本类单位"}).toInt(), kind);
    }

    // The "…" button of the manufacturer cell opens the organisation directory of kind 1
    // (manufacturers) in pick mode; its choice lands in the device type's row.
    void manufacturerButton()
    {
        TestEnv env;
        QVERIFY(dm->ExecSql("insert into sjb (mc) values (?)", {"温控表"}));
        QVERIFY(dm->ExecSql("insert into dwxx (mc, zs) values (?, ?)", {"送检的单位", 0}));
        QVERIFY(dm->ExecSql("insert into dwxx (mc, zs) values (?, ?)", {"某仪表厂", 1}));
        auto d = makeDialog("Tfmsjb", 0);
        // Opens the cell editor as a user would and presses its button. The editor is looked up
        // anew each time, because the one from the first pick may already be closed.
        const auto clickButton = [&d] {
            const QModelIndex cell = d->q_temp->index(0, d->q_temp->columnOf("zzdw"));
            d->grid()->setCurrentIndex(cell);
            d->grid()->edit(cell);
            auto *button = openEditor<QToolButton>(d->grid());
            QVERIFY(button);
            button->click();
        };
        QString caption;
        int kind = -1, pickMode = -1;
        QStringList offered;
        // The timer has to be set before the click. The click doesn't return while the modal
        // picker is open, so only a callback run by the picker's own event loop can look at it and
        // close it.
        QTimer::singleShot(0, [&] {
            auto *picker = qobject_cast<Tfmjczl *>(QApplication::activeModalWidget());
            QVERIFY(picker);
            caption = picker->windowTitle();
            kind = picker->UnitKind;
            pickMode = picker->PickMode;
            offered = listed(*picker, "mc");
            // Only one manufacturer is offered, so the current row is the one wanted. The values
            // are stored in locals and compared after the click has returned.
            picker->pick();
        });
        clickButton();
        QCOMPARE(kind, 1);
        QCOMPARE(pickMode, 1);
        QCOMPARE(caption, QStringLiteral("制造单位选择"));
        QCOMPARE(offered, QStringList{"某仪表厂"});
        // The chosen name is only typed into the row, which is now in edit. It reaches the table
        // with saveRow(), like any other change.
        QCOMPARE(d->q_temp->state(), RefTableModel::State::Edit);
        QVERIFY(d->saveRow());
        QCOMPARE(scalar("select zzdw from sjb").toString(), QStringLiteral("某仪表厂"));
        // A cancelled pick changes nothing.
        QTimer::singleShot(0, [] {
            // Closing the picker counts as a cancel. The row must then stay in Browse state, so
            // that nothing is left to save.
            if (auto *picker = QApplication::activeModalWidget())
                picker->close();
        });
        clickButton();
        QCOMPARE(d->q_temp->state(), RefTableModel::State::Browse);
        QCOMPARE(scalar("select zzdw from sjb").toString(), QStringLiteral("某仪表厂"));
    }

    // "选择" with a new row still being typed saves it first and returns it with its id; a row
    // that cannot be saved keeps the dialog open.
    void pickPostsTypedRow_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("table");
        QTest::newRow("device type") << "Tfmsjb" << "mc" << "仪器名称不能为空！" << "sjb";
        QTest::newRow("verifying unit") << "Tfmjddwxx" << "dwmc" << "单位名称不能为空！" << "jddwxx";
        QTest::newRow("standard") << "Tfmbzj" << "mc" << "仪器名称不能为空！" << "bzj";
    }
    void pickPostsTypedRow()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, field);
        QFETCH(QString, message);
        QFETCH(QString, table);
        TestEnv env;
        auto d = makeDialog(dialog, 1);
        d->addRow();
        d->pick();
        QCOMPARE(env.seam.infos, QStringList{message});
        QVERIFY(d->isVisible());
        QVERIFY(d->result() != QDialog::Accepted);
        setCell(*d, 0, field, "新录入");
        d->pick();
        QCOMPARE(d->result(), int(QDialog::Accepted));
        // The id is given by the database on insert, so a non-null one shows that the record was
        // read back after the save. It is then used to find the very row that was typed.
        const QVariant id = d->chosenRecord().value("id");
        QVERIFY(!id.isNull());
        QCOMPARE(scalar(QStringLiteral("select %1 from %2 where id=?").arg(field, table), {id}).toString(),
                 QStringLiteral("新录入"));
    }

    // Opening the certificate-date cell of a new standard and leaving it keeps the date empty.
    void untouchedDateStaysEmpty()
    {
        TestEnv env;
        auto d = makeDialog("Tfmbzj", 0);
        d->addRow();
        setCell(*d, 0, "mc", "新标准器");
        const QModelIndex date = d->q_temp->index(0, d->q_temp->columnOf("zhyxq"));
        d->grid()->setCurrentIndex(date);
        d->grid()->edit(date);
        auto *edit = openEditor<QDateEdit>(d->grid());
        QVERIFY(edit);
        // The editor has to show some date and starts at today, though the cell is empty. This
        // makes the next check matter: the shown date must not be taken for a typed one.
        QCOMPARE(edit->date(), QDate::currentDate());
        // Saving while the editor is still open must also close it without writing its date into
        // the row.
        QVERIFY(d->saveRow());
        QVERIFY(scalar("select zhyxq from bzj where mc=?", {"新标准器"}).isNull());
        // A date the user sets is stored.
        d->grid()->edit(date);
        edit = openEditor<QDateEdit>(d->grid());
        QVERIFY(edit);
        // Setting a date marks the cell as changed by the user, so the same save now stores it, as
        // yyyy-MM-dd text.
        edit->setDate(QDate(2030, 1, 31));
        QVERIFY(d->saveRow());
        QCOMPARE(scalar("select zhyxq from bzj where mc=?", {"新标准器"}).toString(), QStringLiteral("2030-01-31"));
    }

    void menuActions()
    {
        // The registry is one shared instance. Emptying it first proves that the names come from
        // the call below, and emptying it again at the end leaves no actions behind for other
        // tests.
        ActionRegistry::instance().clear();
        RegisterPickerActions();
        for (const char *name : {"act_xt_bzj", "act_xt_sjb", "act_xt_dwxx", "act_xt_ry", "act_xt_sjdw", "act_xt_zzdw"})
            QVERIFY2(ActionRegistry::instance().contains(QString::fromLatin1(name)), name);
        ActionRegistry::instance().clear();
    }
};

QK_TEST(TestPickers)

#include "test_pickers.moc"
