// Customers, orders, receipts and invoices: numbering, line ids kept across saves, guarded
// deletes, the order-line picker in both modes, save checks, the execution table, and saves
// and deletes that fail half-way leaving the database as it was.
#include "business_dialogs.h"
#include "business_editors.h"
#include "business_windows.h"
#include "orders.h"
#include "pickers.h"
#include "records_fixture.h"
#include "settlements.h"
#include "test_env.h"
#include "test_registry.h"
#include "typed_text.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QSqlField>
#include <QTableView>
#include <QTest>

using namespace fixture;

namespace {

// Writes the row straight into jddd without going through SaveOrder, so the number is stored
// exactly as given and no save check runs. The status starts as 待检. The return value is the new
// order's id, which addLine takes as its first argument.
int addOrder(const QString &bh, const QString &customer, const QString &rq = "2022-07-15 09:00:00")
{
    return insert("jddd", {{"bh", bh}, {"khmc", customer}, {"rq", rq}, {"zt", "待检"}});
}

// The caller chooses the line id, so that a test can state exact ids in its expectations. Ids must
// not repeat across orders, because all order lines share one table.
int addLine(int order, int id, const QString &sbbh, double fee = 100)
{
    insert("jdddsub", {{"id", id}, {"fid", order}, {"sbbh", sbbh}, {"sbmc", "压力表"}, {"jdfy", fee}});
    return id;
}

// A receipt (or invoice) settling the given order lines.
int settle(Settlement kind, const QList<int> &lines, const QString &rq = "2022-07-20 10:00:00")
{
    // The kind decides the tables and the number prefix. The number is the prefix plus "1", which
    // gives SK1 for a receipt and FP1 for an invoice. Only the number and the date are set in the
    // header, so a test that needs a payer or an amount has to add them itself.
    const SettlementInfo &info = SettlementOf(kind);
    const int id = insert(info.table, {{"bh", info.prefix + "1"}, {"rq", rq}});
    // Each settled line stores both the order id, looked up from the line itself, and the line id.
    // The lines must therefore exist before they are settled. The price is 100 whatever fee the
    // line carries.
    for (int line : lines)
        insert(info.lineTable, {{"fid", id}, {"ddid", scalar("select fid from jdddsub where id=?", {line})}, {"ddsubid", line}, {"dj", 100}});
    return id;
}

QList<int> openLines(Settlement kind)
{
    // Runs the same statement the picker gets its rows from, with no search text, so the tests see
    // which lines are still on offer without opening a window. Column 0 of the result is the order
    // line id.
    const ListQuery q = OpenLinesQuery(kind, QString());
    QSqlQuery query(dm->ADOC);
    query.prepare(q.statement);
    for (const QVariant &p : q.params)
        query.addBindValue(p);
    QList<int> ids;
    if (query.exec())
        while (query.next())
            ids << query.value(0).toInt();
    return ids;
}

// Makes every write to a table fail, as a full disk or a broken file would.
void breakTable(const QString &table)
{
    // raise(abort) undoes only the failing statement and leaves an open transaction open. Rows
    // written earlier in the same save therefore survive unless the code rolls back, which is what
    // the dump comparisons detect. Each of the three triggers needs a name of its own. Rows the
    // test needs in the table must be inserted before this call.
    QSqlQuery q(dm->ADOC);
    QVERIFY(q.exec(QStringLiteral("create trigger fail_%1 before insert on %1 begin select raise(abort, 'injected'); end").arg(table)));
    QVERIFY(q.exec(QStringLiteral("create trigger faild_%1 before delete on %1 begin select raise(abort, 'injected'); end").arg(table)));
    QVERIFY(q.exec(QStringLiteral("create trigger failu_%1 before update on %1 begin select raise(abort, 'injected'); end").arg(table)));
}

// Gives the date part of a document number: 15 July 2022 becomes 220715, as in DD220715001.
QString today() { return QDate::currentDate().toString("yyMMdd"); }

// An order editor ready to save: a submitter and one line.
void fillOrder(Tfmjdddbj &editor, const QString &remark = QString())
{
    // The leading 0 in the line is its id and marks it as not stored yet; the save gives it a real
    // one. The customer and one line are what the order save checks ask for.
    editor.form->setText("khmc", "甲");
    editor.form->setText("bz", remark);
    editor.setOrderLines({{0, "A", "压力表", "", "", "", "", 100, ""}});
}

// Types into a line edit of a form as a user does (replacing its text).
void typeInto(QWidget *control, const QString &text)
{
    // QVERIFY in a helper returns from the helper only. A failed check here is recorded, but the
    // calling test still runs on to its next line.
    auto *edit = qobject_cast<QLineEdit *>(control);
    QVERIFY(edit);
    edit->selectAll();
    typeText(edit, text);
}

// Types into a cell of an editor's line grid through the cell's own editor, then posts it.
void typeIntoCell(LinesPanel *panel, int row, const QString &field, const QString &text)
{
    // The column is found by its visible caption, so callers pass the header text, such as 费用, and
    // not a database field name.
    int column = -1;
    for (int c = 0; c < panel->lines->columnCount(); ++c)
        if (panel->lines->headerData(c, Qt::Horizontal).toString() == field)
            column = c;
    QVERIFY(column >= 0);
    const QModelIndex index = panel->lines->index(row, column);
    panel->grid->setCurrentIndex(index);
    // The cell editor is opened through the view, so the text takes the path of real typing: the
    // delegate's line edit first, then commitEditor to hand it to the model. Setting model data
    // directly would skip that path.
    panel->grid->edit(index);
    auto *delegate = dynamic_cast<CellDelegate *>(panel->grid->itemDelegateForIndex(index));
    QVERIFY(delegate);
    auto *edit = qobject_cast<QLineEdit *>(delegate->openEditor());
    QVERIFY(edit);
    edit->selectAll();
    typeText(edit, text);
    panel->commitEditor();
}

// Turns whole tables into text so that one comparison covers every column of every row. Sorting by
// id keeps the row order fixed between two dumps. NULL and empty text look the same in the result.
QString dump(const QStringList &tables)
{
    QString text;
    for (const QString &table : tables) {
        QSqlQuery q(dm->ADOC);
        q.exec(QStringLiteral("select * from %1 order by id").arg(table));
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            text += table + ':' + values.join('|') + '\n';
        }
    }
    return text;
}

} // namespace

// Each test starts with its own TestEnv. Messages that would be shown to the user are collected in
// env.seam.infos and confirmation questions in env.seam.questions, so the tests compare the exact
// texts and their number. A slot ending in _data supplies the rows for the test of the same name.
class TestOrders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numbering()
    {
        TestEnv env;
        // A fixed day makes the expected numbers constant: prefix, yyMMdd, then three digits
        // starting at 001. Customer numbers have no date part.
        const QDate day(2022, 7, 15);
        QCOMPARE(NextCustomerNumber(), QString("CT0001"));
        QCOMPARE(NextOrderNumber(day), QString("DD220715001"));
        addOrder("DD220715001", "甲");
        // The stored DD220715001 moves the next order number to 002, although the row was inserted
        // directly and not saved through an editor.
        QCOMPARE(NextOrderNumber(day), QString("DD220715002"));
        QCOMPARE(NextSettlementNumber(Settlement::Receipt, day), QString("SK220715001"));
        QCOMPARE(NextSettlementNumber(Settlement::Invoice, day), QString("FP220715001"));
    }

    void customerListNumbersNewRows()
    {
        TestEnv env;
        Tfmkh customers;
        customers.show();
        customers.addRow();
        QCOMPARE(customers.q_temp->record(0).value("bh").toString(), QString("CT0001"));
        // The name is still empty, so this post is refused with a message. The row stays in the
        // list, and the next step fills in its name in column 1 and posts it again.
        customers.saveRow();
        QCOMPARE(env.seam.infos, QStringList{"名称不能为空！"});
        QVERIFY(customers.q_temp->setData(customers.q_temp->index(0, 1), "甲公司", Qt::EditRole));
        QVERIFY(customers.saveRow());
        customers.addRow();
        QCOMPARE(customers.q_temp->record(1).value("bh").toString(), QString("CT0002"));
    }

    // Two customer lists adding a row at once: both show CT0001, the second posted gets CT0002.
    void customerNumbersAreDrawnAtPost()
    {
        TestEnv env;
        Tfmkh first, second;
        for (Tfmkh *list : {&first, &second}) {
            list->show();
            list->addRow();
            QCOMPARE(list->q_temp->record(0).value("bh").toString(), QString("CT0001"));
            QVERIFY(list->q_temp->setData(list->q_temp->index(0, 1), "甲公司", Qt::EditRole));
        }
        QVERIFY(first.saveRow());
        // CT0001 was taken by the first list in the meantime, so this post draws CT0002 and puts
        // it into the row on screen too. The user gets no message about the change.
        QVERIFY(second.saveRow());
        QCOMPARE(second.q_temp->record(0).value("bh").toString(), QString("CT0002"));
        QCOMPARE(scalar("select group_concat(bh) from (select bh from kh order by id)").toString(), QString("CT0001,CT0002"));
        QVERIFY(env.seam.infos.isEmpty());
    }

    void saveKeepsLineIdsAndNumbersNewOnes()
    {
        TestEnv env;
        // Settlement lines point at order lines by id, so a save that deleted and reinserted the
        // lines under new ids would cut the receipt off from the equipment it settles.
        const int order = addOrder("DD1", "甲");
        addLine(order, 17, "A");
        addLine(order, 18, "B");
        addLine(addOrder("DD2", "乙"), 30, "C"); // the table's largest id belongs to another order
        const int receipt = settle(Settlement::Receipt, {17});

        Tfmjdddbj editor;
        // EditMode 1 with a RecordId opens the stored order for changing. EditMode 0 with a
        // RecordId, used further down, starts a new order copied from that one.
        editor.EditMode = 1;
        editor.RecordId = order;
        QVERIFY(editor.Load());
        QList<OrderLine> lines = editor.orderLines();
        QCOMPARE(lines.size(), 2);
        lines.append({0, "D", "温度计", "", "", "", "", 50, ""});
        editor.setOrderLines(lines);
        QVERIFY(editor.Save());
        QCOMPARE(scalar("select group_concat(id) from (select id from jdddsub where fid=? order by id)", {order}).toString(),
                 QString("17,18,31"));
        // Follows the receipt's stored line id back to the order line: it must still reach
        // equipment A.
        QCOMPARE(scalar("select sbbh from jdddsub where id=(select ddsubid from jdskdsub where fid=?)", {receipt}).toString(), QString("A"));
    }

    void settledLineCannotLeaveItsOrder()
    {
        TestEnv env;
        const int order = addOrder("DD1", "甲");
        addLine(order, 1, "A");
        addLine(order, 2, "B");
        settle(Settlement::Invoice, {1});
        Tfmjdddbj editor;
        editor.EditMode = 1;
        editor.RecordId = order;
        // Showing the window also loads the record. Tests that never show an editor call Load
        // themselves.
        editor.show();
        editor.panel->grid->setCurrentIndex(editor.panel->lines->index(0, 1));
        editor.deleteLine();
        QCOMPARE(env.seam.infos, QStringList{"该设备已有收款或开票记录，无法删除！"});
        QCOMPARE(editor.panel->lineCount(), 2);
        // The save refuses it too, and writes nothing.
        QList<OrderLine> lines = editor.orderLines();
        // Leaves out the invoiced line and calls SaveOrder directly, so the rule is tested without
        // the editor's own guard in front of it.
        lines.removeFirst();
        QSqlRecord header = editor.row;
        const QString before = dump({"jddd", "jdddsub"});
        QVERIFY(!SaveOrder(header, lines));
        QCOMPARE(dump({"jddd", "jdddsub"}), before);
    }

    void copyMakesANewOrderWithNewLines()
    {
        TestEnv env;
        const int source = addOrder("DD220101001", "甲", "2022-01-01 08:00:00");
        // addOrder stores 待检, so the source is moved to another status first. Otherwise the check
        // that a copy starts again at 待检 would prove nothing.
        QSqlQuery(dm->ADOC).exec(QStringLiteral("update jddd set zt='完成' where id=%1").arg(source));
        for (int id : {1, 2, 3})
            addLine(source, id, QString("S%1").arg(id));
        Tfmjdddbj editor;
        editor.EditMode = 0;
        editor.RecordId = source;
        QVERIFY(editor.Load());
        QCOMPARE(editor.form->text("zt"), QString("待检"));
        QCOMPARE(editor.form->text("khmc"), QString("甲"));
        // The source is numbered for 1 January 2022, so a number starting with today's date shows
        // that the copy did not inherit it.
        QVERIFY(editor.form->text("bh").startsWith("DD" + QDate::currentDate().toString("yyMMdd")));
        QVERIFY(editor.Save());
        QCOMPARE(count("jddd"), 2);
        QCOMPARE(scalar("select count(*) from jdddsub where fid=?", {source}).toInt(), 3);
        QCOMPARE(scalar("select group_concat(id) from (select id from jdddsub where fid<>? order by id)", {source}).toString(),
                 QString("4,5,6"));
    }

    void saveChecksInOrder()
    {
        TestEnv env;
        Tfmjdddbj editor;
        editor.show();
        // Nothing is filled in, yet only the customer is asked for. The check stops at the first
        // problem, so the missing line is reported on the second click, once the customer is
        // there.
        editor.btnSave->click();
        editor.form->setText("khmc", "甲");
        editor.btnSave->click();
        QCOMPARE(env.seam.infos, (QStringList{"请输入或选择送检单位信息！", "请至少输入一条送检设备的信息！"}));
        QCOMPARE(count("jddd"), 0);
    }

    // Numbers are drawn when the order is saved: two editors open at once store two numbers,
    // and a deleted order's number is not handed out again.
    void numbersAreDrawnAtSave()
    {
        TestEnv env;
        const QString first = "DD" + today() + "001", second = "DD" + today() + "002", third = "DD" + today() + "003";
        Tfmjdddbj a, b;
        QVERIFY(a.Load());
        QVERIFY(b.Load());
        QCOMPARE(a.form->text("bh"), first);
        QCOMPARE(b.form->text("bh"), first);
        fillOrder(a);
        fillOrder(b);
        QVERIFY(a.Save());
        // Both editors show 001, which the first save has just used. This save draws 002 and
        // writes it back to the editor's row, without a message.
        QVERIFY(b.Save());
        QCOMPARE(scalar("select group_concat(bh) from (select bh from jddd order by id)").toString(), first + "," + second);
        QCOMPARE(b.row.value("bh").toString(), second);
        QVERIFY(DeleteOrder(b.RecordId));
        Tfmjdddbj c;
        QVERIFY(c.Load());
        // With 002 deleted, the highest stored number is 001 again. Getting 003 here shows that
        // the next number does not depend on the remaining rows alone.
        QCOMPARE(c.form->text("bh"), third);
        // A number typed by the user is kept as typed.
        Tfmjdddbj d;
        QVERIFY(d.Load());
        fillOrder(d);
        d.form->setText("bh", "DD-手工-1");
        QVERIFY(d.Save());
        QCOMPARE(scalar("select count(*) from jddd where bh='DD-手工-1'").toInt(), 1);
        QVERIFY(env.seam.infos.isEmpty());

        // Receipts and invoices draw theirs the same way.
        const int order = addOrder("DD1", "乙");
        // One line for each of the two editors below, picked as 901 + i, so that the two documents
        // do not compete for the same line. The pair serves both kinds, because a receipt does not
        // close a line to invoices.
        addLine(order, 901, "X");
        addLine(order, 902, "Y");
        for (int kind : {int(Settlement::Receipt), int(Settlement::Invoice)}) {
            std::unique_ptr<SettlementEditor> editors[2];
            for (int i = 0; i < 2; ++i) {
                editors[i] = kind == int(Settlement::Receipt) ? std::unique_ptr<SettlementEditor>(new Tfmskdbj)
                                                              : std::unique_ptr<SettlementEditor>(new Tfmkpdbj);
                // Both editors load before either one saves, so both show the same first number.
                QVERIFY(editors[i]->Load());
                // These are the text fields that the two kinds require between them. The invoice
                // type and the amount, which is je for receipts and kpje for invoices, are set
                // separately below.
                for (const char *f : {"fkdw", "skzh", "khmc", "nsh", "fpbh"})
                    editors[i]->form->setText(f, "甲");
                editors[i]->form->setText("fplx", "增值税");
                editors[i]->form->setText(kind == int(Settlement::Receipt) ? "je" : "kpje", "100");
                editors[i]->addPicked({{order, 901 + i, "DD1", "", "", "", 100, 100, ""}});
            }
            QCOMPARE(editors[0]->form->text("bh"), editors[1]->form->text("bh"));
            QVERIFY(editors[0]->Save());
            QVERIFY(editors[1]->Save());
            const QString prefix = SettlementOf(Settlement(kind)).prefix + today();
            QCOMPARE(editors[0]->row.value("bh").toString(), prefix + "001");
            QCOMPARE(editors[1]->row.value("bh").toString(), prefix + "002");
        }
        QVERIFY(env.seam.infos.isEmpty());
    }

    void fullDayOfNumbersIsSaid()
    {
        TestEnv env;
        // The day's counter has drawn every number from 001 to its last (a number typed by hand
        // would not stop it; the orders of the others were deleted).
        addOrder("DD" + today() + "999", "甲", QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss"));
        QVERIFY(dm->ExecSql("insert into code_counter (tbl, col, head, last, began) values ('jddd', 'bh', ?, 999, 1)",
                            {"DD" + today()}));
        const QString full = "编号 DD" + today() + " 的流水号已用完（最多 999 个），无法生成新的编号！";
        Tfmjdddbj editor;
        // Loading still succeeds when no number is left: the user gets the message and the editor
        // opens.
        QVERIFY(editor.Load());
        QCOMPARE(env.seam.infos, QStringList{full});
        fillOrder(editor);
        // The save tries to draw a number again and fails the same way, hence the second,
        // identical message. The only order in the table is the one inserted above.
        QVERIFY(!editor.Save());
        QCOMPARE(env.seam.infos, (QStringList{full, full}));
        QCOMPARE(count("jddd"), 1);
    }

    // Another program holding the database, or a full disk: said as such, nothing written, the
    // editor keeps its data and saves once the trouble is gone.
    void busyDatabaseOrFullDiskIsSaid()
    {
        TestEnv env;
        dm->SetBusyWait(200);
        Tfmjdddbj editor;
        QVERIFY(editor.Load());
        fillOrder(editor);
        {
            // A second connection to the same file plays the other program. It lives in its own
            // block so that the database and query objects are gone before removeDatabase, which
            // Qt requires to drop a connection cleanly.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other instance");
            other.setDatabaseName(dm->DatabasePath());
            QVERIFY(other.open());
            QSqlQuery hold(other);
            // BEGIN IMMEDIATE takes SQLite's write lock at once, so the save below finds the
            // database busy until the ROLLBACK.
            QVERIFY(hold.exec("BEGIN IMMEDIATE"));
            QVERIFY(hold.exec("insert into kh (mc) values ('另一个程序')"));
            QVERIFY(!editor.Save());
            // The user sees the one message about a busy database, and the failure is not reported
            // as an SQL error as well.
            QCOMPARE(env.seam.infos, QStringList{QString::fromUtf8(kDatabaseBusy)});
            QVERIFY(env.seam.sqlErrors.isEmpty());
            QVERIFY(hold.exec("ROLLBACK"));
        }
        QSqlDatabase::removeDatabase("other instance");
        QCOMPARE(count("jddd"), 0);
        QCOMPARE(editor.form->text("khmc"), QString("甲"));

        // The database may not grow: a long remark needs pages it cannot get.
        Tfmjdddbj second;
        QVERIFY(second.Load());
        // 4000 characters of three bytes each make about 12,000 bytes in UTF-8, so the row needs
        // additional pages.
        fillOrder(second, QString(4000, QChar(0x5907)));
        const int pages = scalar("pragma page_count").toInt();
        QCOMPARE(scalar(QString("pragma max_page_count=%1").arg(pages)).toInt(), pages);
        QVERIFY(!second.Save());
        QCOMPARE(env.seam.infos.last(), QString::fromUtf8(kDiskFull));
        QCOMPARE(env.seam.infos.size(), 2);
        QVERIFY(env.seam.sqlErrors.isEmpty());
        QCOMPARE(count("jddd"), 0);
        // Lifts the cap again. The two saves that follow use the editors that failed before, with
        // nothing typed again.
        scalar("pragma max_page_count=1073741823");
        QVERIFY(editor.Save());
        QVERIFY(second.Save());
        QCOMPARE(count("jddd"), 2);
        // Both editors were opened while no order was stored, and they must still end up with
        // different numbers.
        QCOMPARE(scalar("select count(distinct bh) from jddd").toInt(), 2);
    }

    void deleteGuards_data()
    {
        QTest::addColumn<bool>("receipt");
        QTest::addColumn<bool>("invoice");
        QTest::addColumn<QString>("message");
        // Both documents exist in this case, and the receipt message is expected, which fixes the
        // order of the two checks. An empty message means that the delete goes through.
        QTest::newRow("receipt before invoice") << true << true << "该订单存在收款记录，无法删除！";
        QTest::newRow("invoice") << false << true << "该订单存在开票记录，无法删除！";
        QTest::newRow("free") << false << false << "";
    }
    void deleteGuards()
    {
        QFETCH(bool, receipt);
        QFETCH(bool, invoice);
        QFETCH(QString, message);
        TestEnv env;
        // Dated now instead of addOrder's 2022 default. The row counts below confirm that the list
        // shows the order and its line before the delete is tried.
        const int order = addOrder("DD1", "甲", QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss"));
        addLine(order, 1, "A");
        if (receipt)
            settle(Settlement::Receipt, {1});
        if (invoice)
            settle(Settlement::Invoice, {1});
        MasterDetailWindow list(OrderListConfig());
        list.show();
        QCOMPARE(list.model->rowCount(), 1);
        QCOMPARE(list.lineModel->rowCount(), 1);
        list.deleteRecord();
        // A free order is deleted after one confirmation, and its lines go with it. For a guarded
        // order the refusal is the only message, and the order stays.
        if (message.isEmpty()) {
            QCOMPARE(env.seam.questions, QStringList{"确定要删除该 'DD1' 检定订单吗？"});
            QCOMPARE(env.seam.infos, QStringList{"删除成功！"});
            QCOMPARE(count("jdddsub"), 0);
            QCOMPARE(list.model->rowCount(), 0);
        } else {
            QCOMPARE(env.seam.infos, QStringList{message});
            QCOMPARE(count("jddd"), 1);
        }
    }

    void injectedFailuresChangeNothing_data()
    {
        // The two rows break different tables, so the failure strikes the lines in one run and the
        // header in the other. Neither may leave a partial save or delete behind.
        QTest::addColumn<QString>("broken");
        QTest::newRow("order lines") << "jdddsub";
        QTest::newRow("order header") << "jddd";
    }
    // A typed filter of the statistics windows is a search keyword: one longer than the limit
    // is refused with the keyword message before any statement runs, and the list keeps its rows.
    void statisticsFiltersHoldTheKeywordLimit_data()
    {
        QTest::addColumn<int>("report"); // 0 invoices, 1 receipts, 2 execution table
        // The key under which the window keeps the filter's input control.
        QTest::addColumn<QString>("filter");
        QTest::newRow("开票统计 开户单位") << 0 << "khmc";
        QTest::newRow("收款统计 收款账户") << 1 << "skzh";
        QTest::newRow("收款统计 开户单位") << 1 << "fkdw";
        QTest::newRow("订单执行表 送检单位") << 2 << "khmc";
    }
    void statisticsFiltersHoldTheKeywordLimit()
    {
        QFETCH(int, report);
        QFETCH(QString, filter);
        TestEnv env;
        const QString now = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss");
        // All three documents are dated now, and the row count after opening confirms that each
        // report starts with one row. Without that row, the later check that the list keeps its
        // rows would say nothing.
        const int order = addOrder("DD1", "甲", now);
        addLine(order, 1, "A");
        settle(Settlement::Invoice, {1}, now);
        settle(Settlement::Receipt, {1}, now);
        DateReportWindow window(report == 0 ? InvoiceStatisticsReport() : report == 1 ? ReceiptStatisticsReport() : ExecutionReport());
        window.show();
        QCOMPARE(window.model->rowCount(), 1);
        auto *edit = qobject_cast<QLineEdit *>(window.filters.value(filter));
        QVERIFY(edit);
        auto *query = window.findChild<QPushButton *>("queryButton");
        // 101 is the first length over the limit and 20000 is far beyond it. The limit counts
        // characters, not bytes: 100 of these take 300 bytes in UTF-8 and are still accepted
        // below.
        for (const int length : {101, 20000}) {
            env.seam.clear();
            edit->setText(QString(length, QChar(0x6C5F))); // 江…
            query->click();
            QCOMPARE(env.seam.infos, QStringList{"关键字太长（最多100个字符），请缩短后再查找！"});
            QCOMPARE(env.seam.sqlErrors, QStringList());
            QCOMPARE(window.model->rowCount(), 1);
        }
        env.seam.clear();
        // Exactly 100 characters pass. The list drops from one row to none because no customer
        // matches, which shows that the query really ran this time.
        edit->setText(QString(100, QChar(0x6C5F)));
        query->click();
        QCOMPARE(env.seam.infos, QStringList());
        QCOMPARE(env.seam.sqlErrors, QStringList());
        QCOMPARE(window.model->rowCount(), 0);
    }

    void injectedFailuresChangeNothing()
    {
        QFETCH(QString, broken);
        TestEnv env;
        const int order = addOrder("DD1", "甲");
        addLine(order, 1, "A");
        const QString before = dump({"jddd", "jdddsub"});
        // The triggers come after the rows are set up and dumped; added earlier, they would have
        // blocked addOrder or addLine.
        breakTable(broken);
        QSqlRecord header;
        QVERIFY(LoadRow("jddd", order, header));
        header.setValue("khmc", "乙");
        QList<OrderLine> lines;
        QVERIFY(LoadOrderLines(order, lines));
        // One changed header field and one new line make the save touch both tables, so it meets
        // the broken one in either run.
        lines.append({0, "B", "", "", "", "", "", 1, ""});
        QVERIFY(!SaveOrder(header, lines));
        // After the failed save the new line still has id 0. A line that kept an id from the
        // undone save would look stored, and a later attempt would not insert it.
        QCOMPARE(lines.last().id, 0);
        QVERIFY(!DeleteOrder(order));
        QCOMPARE(dump({"jddd", "jdddsub"}), before);
        QVERIFY(env.seam.infos.contains("数据保存出错，请和开发人员联系！"));
    }
};

// Receipts and invoices share the settlement code and differ by the Settlement value. A line can
// be settled once by each kind, independently of the other.
class TestSettlements : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pickerModesAndReopening()
    {
        TestEnv env;
        const int order = addOrder("DD1", "甲");
        addLine(order, 1, "A");
        addLine(order, 2, "B");
        addLine(order, 3, "C");
        const int receipt = settle(Settlement::Receipt, {1, 2});
        QCOMPARE(openLines(Settlement::Receipt), QList<int>{3});
        QCOMPARE(openLines(Settlement::Invoice), (QList<int>{1, 2, 3}));
        QVERIFY(DeleteSettlement(Settlement::Receipt, receipt));
        // Deleting the receipt opens its lines again, so whether a line is open follows from the
        // settlements that exist.
        QCOMPARE(openLines(Settlement::Receipt), (QList<int>{1, 2, 3}));
    }

    void receiptEditorPicksEachOpenLineOnce()
    {
        TestEnv env;
        const int order = addOrder("DD1", "甲");
        addLine(order, 1, "A", 120);
        addLine(order, 2, "B", 80);
        Tfmskdbj editor;
        editor.show();
        // Nothing is saved between the passes, so the picker offers both lines the second time
        // too. The editor must skip those it already holds and end with two lines, not four.
        for (int pass = 0; pass < 2; ++pass) {
            // The handler has to be set up before pickLines, which does not return until the modal
            // picker is closed.
            whenModal<Tfmddsel>([](Tfmddsel *picker) {
                QCOMPARE(picker->model->rowCount(), 2);
                picker->tick(0);
                picker->tick(1);
                picker->findChild<QPushButton *>("chooseButton")->click();
            });
            editor.pickLines();
        }
        QCOMPARE(editor.panel->lineCount(), 2);
        // The amount offered for a picked line is the line's own fee, here 120.
        QCOMPARE(editor.panel->value(0, "amount").toDouble(), 120.0);
        QCOMPARE(editor.panel->value(0, "ddbh").toString(), QString("DD1"));
        editor.form->setText("fkdw", "甲");
        editor.form->setText("skzh", "基本户");
        editor.form->setText("je", "200");
        editor.btnSave->click();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(scalar("select count(*) from jdskdsub").toInt(), 2);
        QVERIFY(openLines(Settlement::Receipt).isEmpty());
    }

    void saveChecks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("filled");
        QTest::addColumn<QString>("message");
        // All the header fields an invoice needs. With these filled, the missing lines are the
        // only problem left.
        const QStringList invoice{"khmc", "fplx", "kpje", "fpbh", "nsh"};
        QTest::newRow("invoice without tax number") << int(Settlement::Invoice) << QStringList{"khmc", "fplx", "kpje", "fpbh"} << "请输入税号！";
        // Only the customer is filled, so the amount, invoice number and tax number are missing
        // too. The type must be reported first.
        QTest::newRow("invoice without type") << int(Settlement::Invoice) << QStringList{"khmc"} << "请选择发票类型户！";
        QTest::newRow("invoice without lines") << int(Settlement::Invoice) << invoice << "请至少输入一条送检设备的订单信息！";
        QTest::newRow("receipt without payer") << int(Settlement::Receipt) << QStringList{"skzh", "je"} << "请输入或选择付款单位信息！";
        QTest::newRow("receipt without amount") << int(Settlement::Receipt) << QStringList{"fkdw", "skzh"} << "请输入收款金额！";
    }
    void saveChecks()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, filled);
        QFETCH(QString, message);
        // The check works on a header record and a line count, so no database or window is needed.
        // The record holds the fields of both kinds, and the ones not listed in the test row stay
        // null.
        QSqlRecord header;
        for (const char *name : {"fkdw", "skzh", "je", "khmc", "fplx", "kpje", "fpbh", "nsh"})
            header.append(QSqlField(QString::fromLatin1(name), QMetaType(QMetaType::QString)));
        for (const QString &name : filled)
            header.setValue(name, "x");
        // The 0 is the number of lines. A missing header field is reported before the missing
        // lines, otherwise most rows here would get the lines message.
        const auto problem = CheckSettlement(Settlement(kind), header, 0);
        QCOMPARE(problem ? problem->message : QString(), message);
    }

    void copiedReceiptNeedsLines()
    {
        TestEnv env;
        const int order = addOrder("DD1", "甲");
        addLine(order, 1, "A");
        const int receipt = settle(Settlement::Receipt, {1});
        // settle fills in only the number and the date, so the payer, account and amount are added
        // here. The copy then has a complete header and fails for its lines alone.
        QSqlQuery(dm->ADOC).exec(QStringLiteral("update jdskd set fkdw='甲', skzh='基本户', je=100 where id=%1").arg(receipt));
        Tfmskdbj editor;
        editor.EditMode = 0;
        editor.RecordId = receipt;
        editor.show();
        QCOMPARE(editor.form->text("fkdw"), QString("甲"));
        QCOMPARE(editor.panel->lineCount(), 0);
        editor.btnSave->click();
        QCOMPARE(env.seam.infos, QStringList{"请至少输入一条送检设备的订单信息！"});
        QCOMPARE(count("jdskd"), 1);
    }

    void executionTableShowsSettlementDates()
    {
        TestEnv env;
        const int order = addOrder("DD1", "甲公司", QDate::currentDate().toString("yyyy-MM-dd") + " 09:00:00");
        addLine(order, 1, "A");
        addLine(order, 2, "B");
        settle(Settlement::Receipt, {1}, "2022-08-01 10:00:00");
        DateReportWindow table(ExecutionReport());
        table.show();
        QCOMPARE(table.model->rowCount(), 2);
        // Column positions in the table. The header check at the end ties skrq to the caption
        // 收款日期, so a shift of the columns shows up there.
        const int skrq = 1 + 8, kprq = 1 + 9;
        QCOMPARE(table.model->index(0, skrq).data().toString(), QString("2022-08-01 10:00:00"));
        QCOMPARE(table.model->index(1, skrq).data().toString(), QString());
        QCOMPARE(table.model->index(1, kprq).data().toString(), QString());
        QCOMPARE(table.model->headerData(skrq, Qt::Horizontal).toString(), QString("收款日期"));
    }

    void reportsKeepTheirResultAndOpenReadOnly_data()
    {
        QTest::addColumn<int>("report"); // 0 invoices, 1 receipts, 2 execution table
        QTest::newRow("invoice statistics") << 0;
        QTest::newRow("receipt statistics") << 1;
        QTest::newRow("execution table") << 2;
    }
    void reportsKeepTheirResultAndOpenReadOnly()
    {
        QFETCH(int, report);
        TestEnv env;
        const QString now = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss");
        const int order = addOrder("DD1", "甲", now);
        addLine(order, 1, "A");
        settle(Settlement::Invoice, {1}, now);
        settle(Settlement::Receipt, {1}, now);
        const DateReportConfig config = report == 0 ? InvoiceStatisticsReport() : report == 1 ? ReceiptStatisticsReport() : ExecutionReport();
        DateReportWindow window(config);
        window.show();
        QCOMPARE(window.model->rowCount(), 1);
        // Starts the period one day after its end. The query is refused, and the row from the
        // first run stays on screen.
        window.startDate->setDate(window.endDate->date().addDays(1));
        window.findChild<QPushButton *>("queryButton")->click();
        QCOMPARE(env.seam.infos, QStringList{"开始日期必须小于结束日期！"});
        QCOMPARE(window.model->rowCount(), 1);

        bool saveEnabled = true;
        QString number;
        // The values are only collected here and checked after the dialog has closed. A failing
        // QVERIFY would return from the lambda before the cancel click and leave the modal dialog
        // open.
        whenModal<RecordDialog>([&](RecordDialog *editor) {
            saveEnabled = editor->btnSave->isEnabled();
            number = editor->form->text("bh");
            editor->btnCancel->click();
        });
        window.grid->setCurrentIndex(window.model->index(0, 1));
        window.openCurrent();
        QVERIFY(!saveEnabled);
        // Each report opens its own kind of document: the invoice, the receipt, or for the
        // execution table the order.
        QCOMPARE(number, report == 0 ? QString("FP1") : report == 1 ? QString("SK1") : QString("DD1"));
    }

    void injectedFailuresChangeNothing()
    {
        TestEnv env;
        const int order = addOrder("DD1", "甲");
        addLine(order, 1, "A");
        addLine(order, 2, "B");
        const int invoice = settle(Settlement::Invoice, {1});
        const QStringList tables{"jdkpd", "jdkpdsub"};
        const QString before = dump(tables);
        // Only the line table is broken, so a header change can be written before the failure. The
        // equal dumps show that it is undone together with the lines.
        breakTable("jdkpdsub");
        QSqlRecord header;
        QVERIFY(LoadRow("jdkpd", invoice, header));
        header.setValue("khmc", "乙");
        QList<SettlementLine> lines;
        QVERIFY(LoadSettlementLines(Settlement::Invoice, invoice, lines));
        lines.append({order, 2, "DD1", "B", "", "", 100, 100, ""});
        QVERIFY(!SaveSettlement(Settlement::Invoice, header, lines));
        QVERIFY(!DeleteSettlement(Settlement::Invoice, invoice));
        QCOMPARE(dump(tables), before);
    }
};

// Amounts typed the way people type them: read as what they say, or refused naming the field.
class TestBusinessEntry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void headerAmounts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        // The number the database must hold after the typed text has been read.
        QTest::addColumn<double>("stored");
        const int receipt = int(Settlement::Receipt), invoice = int(Settlement::Invoice);
        QTest::newRow("receipt, group separators") << receipt << "je" << "1,200.50" << 1200.5;
        QTest::newRow("receipt, yuan") << receipt << "je" << "1200元" << 1200.0;
        QTest::newRow("receipt, full-width digits") << receipt << "je" << "１２００．５" << 1200.5;
        QTest::newRow("discount, full-width with yuan") << receipt << "yh" << "１００元" << 100.0;
        QTest::newRow("invoice, yen sign and separators") << invoice << "kpje" << "￥12,345.60" << 12345.6;
    }
    void headerAmounts()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        TestEnv env;
        const int order = addOrder("DD1", "甲");
        addLine(order, 1, "A");
        // The two new expressions have different pointer types, so one is cast to the base class
        // to give the conditional a common type.
        std::unique_ptr<SettlementEditor> editor(kind == int(Settlement::Receipt) ? static_cast<SettlementEditor *>(new Tfmskdbj)
                                                                                   : new Tfmkpdbj);
        editor->show();
        // Keyboard focus in Qt belongs to the active window, so the window is made active before
        // text is typed into it.
        QApplication::setActiveWindow(editor.get());
        for (const char *f : {"fkdw", "skzh", "khmc", "nsh", "fpbh"})
            editor->form->setText(f, "甲");
        editor->form->setText("fplx", "增值税");
        // The required amount is filled in first because the discount row types into yh only. In
        // the other rows the typed text replaces this 1.
        editor->form->setText(kind == int(Settlement::Receipt) ? "je" : "kpje", "1");
        editor->addPicked({{order, 1, "DD1", "A", "", "", 100, 100, ""}});
        typeInto(editor->form->control(field), typed);
        editor->btnSave->click();
        QVERIFY(env.seam.infos.isEmpty());
        QCOMPARE(editor->result(), int(QDialog::Accepted));
        // The test saves a single document, so the table has one row and the query needs no
        // condition.
        QCOMPARE(scalar(QString("select %1 from %2").arg(field, SettlementOf(Settlement(kind)).table)).toDouble(), stored);
    }

    void lineAmounts()
    {
        TestEnv env;
        Tfmjdddbj editor;
        editor.show();
        QApplication::setActiveWindow(&editor);
        editor.form->setText("khmc", "甲");
        editor.addLine();
        typeIntoCell(editor.panel, 0, "费用", "1,200.50");
        editor.addLine();
        typeIntoCell(editor.panel, 1, "费用", "２５０元");
        // The total uses the amounts as read, before any save: 1200.50 + 250 = 1450.50.
        QVERIFY(editor.panel->sums->text().contains("1450.50"));
        editor.btnSave->click();
        QVERIFY(env.seam.infos.isEmpty());
        QCOMPARE(scalar("select group_concat(jdfy) from (select jdfy from jdddsub order by id)").toString(), QString("1200.5,250.0"));

        // A receipt line's amount too.
        const int order = scalar("select id from jddd").toInt();
        // The smallest id is the first line typed above, the one with the fee of 1200.50.
        const int line = scalar("select min(id) from jdddsub").toInt();
        Tfmskdbj receipt;
        receipt.show();
        QApplication::setActiveWindow(&receipt);
        receipt.form->setText("fkdw", "甲");
        receipt.form->setText("skzh", "基本户");
        receipt.form->setText("je", "1000");
        receipt.addPicked({{order, line, "DD1", "A", "", "", 1200.5, 1200.5, ""}});
        // Replaces the proposed 1200.5 with a smaller amount. The receipt must store the typed
        // 1000 and not the line's fee.
        typeIntoCell(receipt.panel, 0, "收款金额", "1,000");
        receipt.btnSave->click();
        QVERIFY(env.seam.infos.isEmpty());
        QCOMPARE(scalar("select je from jdskdsub").toDouble(), 1000.0);
    }

    void unreadableAmountsAreRefusedByName()
    {
        TestEnv env;
        const int order = addOrder("DD1", "甲");
        addLine(order, 1, "A");
        Tfmskdbj receipt;
        receipt.show();
        QApplication::setActiveWindow(&receipt);
        receipt.form->setText("fkdw", "甲");
        receipt.form->setText("skzh", "基本户");
        receipt.addPicked({{order, 1, "DD1", "A", "", "", 100, 100, ""}});
        // The field lets letters be typed, so the refusal comes at the save. The message quotes
        // the text and names the field, and the focus moves there.
        typeInto(receipt.form->control("je"), "12a");
        receipt.btnSave->click();
        QCOMPARE(env.seam.infos, QStringList{"收款金额“12a”不是有效的金额，请输入数字（如 1200.50）！"});
        QVERIFY(receipt.form->control("je")->hasFocus());
        QCOMPARE(count("jdskd"), 0);

        Tfmjdddbj editor;
        editor.show();
        QApplication::setActiveWindow(&editor);
        editor.form->setText("khmc", "甲");
        editor.addLine();
        // An amount written in Chinese numerals is not read as 100. The message counts lines from
        // 1, so grid row 0 is reported as 第1行.
        typeIntoCell(editor.panel, 0, "费用", "一百");
        editor.btnSave->click();
        QCOMPARE(env.seam.infos.last(), QString("第1行的费用“一百”不是有效的金额，请输入数字（如 1200.50）！"));
        QCOMPARE(editor.result(), 0);
        // The one order is the DD1 inserted at the start; the refused one was not stored.
        QCOMPARE(count("jddd"), 1);
    }
};

// The moc file is included at the end because these Q_OBJECT classes are defined in a .cpp file
// and their generated code needs the full definitions above it.
QK_TEST(TestOrders)
QK_TEST(TestSettlements)
QK_TEST(TestBusinessEntry)
#include "test_business.moc"
