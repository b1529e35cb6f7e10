// Customers, orders, receipts and invoices: numbering, line ids kept across saves, guarded
// deletes, the order-line picker in both modes, save checks, the execution table, and saves
// and deletes that fail half-way leaving the database as it was.
#include "business_dialogs.h"
#include "business_editors.h"
#include "business_windows.h"
#include "orders.h"
#include "records_fixture.h"
#include "settlements.h"
#include "test_env.h"
#include "test_registry.h"

#include <QDateEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QSqlField>
#include <QTableView>
#include <QTest>

using namespace fixture;

namespace {

int addOrder(const QString &bh, const QString &customer, const QString &rq = "2022-07-15 09:00:00")
{
    return insert("jddd", {{"bh", bh}, {"khmc", customer}, {"rq", rq}, {"zt", "待检"}});
}

int addLine(int order, int id, const QString &sbbh, double fee = 100)
{
    insert("jdddsub", {{"id", id}, {"fid", order}, {"sbbh", sbbh}, {"sbmc", "压力表"}, {"jdfy", fee}});
    return id;
}

// A receipt (or invoice) settling the given order lines.
int settle(Settlement kind, const QList<int> &lines, const QString &rq = "2022-07-20 10:00:00")
{
    const SettlementInfo &info = SettlementOf(kind);
    const int id = insert(info.table, {{"bh", info.prefix + "1"}, {"rq", rq}});
    for (int line : lines)
        insert(info.lineTable, {{"fid", id}, {"ddid", scalar("select fid from jdddsub where id=?", {line})}, {"ddsubid", line}, {"dj", 100}});
    return id;
}

QList<int> openLines(Settlement kind)
{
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
    QSqlQuery q(dm->ADOC);
    QVERIFY(q.exec(QStringLiteral("create trigger fail_%1 before insert on %1 begin select raise(abort, 'injected'); end").arg(table)));
    QVERIFY(q.exec(QStringLiteral("create trigger faild_%1 before delete on %1 begin select raise(abort, 'injected'); end").arg(table)));
    QVERIFY(q.exec(QStringLiteral("create trigger failu_%1 before update on %1 begin select raise(abort, 'injected'); end").arg(table)));
}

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

class TestOrders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numbering()
    {
        TestEnv env;
        const QDate day(2022, 7, 15);
        QCOMPARE(NextCustomerNumber(), QString("CT0001"));
        QCOMPARE(NextOrderNumber(day), QString("DD220715001"));
        addOrder("DD220715001", "甲");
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
        customers.saveRow();
        QCOMPARE(env.seam.infos, QStringList{"名称不能为空！"});
        QVERIFY(customers.q_temp->setData(customers.q_temp->index(0, 1), "甲公司", Qt::EditRole));
        QVERIFY(customers.saveRow());
        customers.addRow();
        QCOMPARE(customers.q_temp->record(1).value("bh").toString(), QString("CT0002"));
    }

    void saveKeepsLineIdsAndNumbersNewOnes()
    {
        TestEnv env;
        const int order = addOrder("DD1", "甲");
        addLine(order, 17, "A");
        addLine(order, 18, "B");
        addLine(addOrder("DD2", "乙"), 30, "C"); // the table's largest id belongs to another order
        const int receipt = settle(Settlement::Receipt, {17});

        Tfmjdddbj editor;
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
        editor.show();
        editor.panel->grid->setCurrentIndex(editor.panel->lines->index(0, 1));
        editor.deleteLine();
        QCOMPARE(env.seam.infos, QStringList{"该设备已有收款或开票记录，无法删除！"});
        QCOMPARE(editor.panel->lineCount(), 2);
        // The save refuses it too, and writes nothing.
        QList<OrderLine> lines = editor.orderLines();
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
        QSqlQuery(dm->ADOC).exec(QStringLiteral("update jddd set zt='完成' where id=%1").arg(source));
        for (int id : {1, 2, 3})
            addLine(source, id, QString("S%1").arg(id));
        Tfmjdddbj editor;
        editor.EditMode = 0;
        editor.RecordId = source;
        QVERIFY(editor.Load());
        QCOMPARE(editor.form->text("zt"), QString("待检"));
        QCOMPARE(editor.form->text("khmc"), QString("甲"));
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
        editor.btnSave->click();
        editor.form->setText("khmc", "甲");
        editor.btnSave->click();
        QCOMPARE(env.seam.infos, (QStringList{"请输入或选择送检单位信息！", "请至少输入一条送检设备的信息！"}));
        QCOMPARE(count("jddd"), 0);
    }

    void deleteGuards_data()
    {
        QTest::addColumn<bool>("receipt");
        QTest::addColumn<bool>("invoice");
        QTest::addColumn<QString>("message");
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
        QTest::addColumn<QString>("broken");
        QTest::newRow("order lines") << "jdddsub";
        QTest::newRow("order header") << "jddd";
    }
    void injectedFailuresChangeNothing()
    {
        QFETCH(QString, broken);
        TestEnv env;
        const int order = addOrder("DD1", "甲");
        addLine(order, 1, "A");
        const QString before = dump({"jddd", "jdddsub"});
        breakTable(broken);
        QSqlRecord header;
        QVERIFY(LoadRow("jddd", order, header));
        header.setValue("khmc", "乙");
        QList<OrderLine> lines;
        QVERIFY(LoadOrderLines(order, lines));
        lines.append({0, "B", "", "", "", "", "", 1, ""});
        QVERIFY(!SaveOrder(header, lines));
        QCOMPARE(lines.last().id, 0);
        QVERIFY(!DeleteOrder(order));
        QCOMPARE(dump({"jddd", "jdddsub"}), before);
        QVERIFY(env.seam.infos.contains("数据保存出错，请和开发人员联系！"));
    }
};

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
        for (int pass = 0; pass < 2; ++pass) {
            whenModal<Tfmddsel>([](Tfmddsel *picker) {
                QCOMPARE(picker->model->rowCount(), 2);
                picker->tick(0);
                picker->tick(1);
                picker->findChild<QPushButton *>("chooseButton")->click();
            });
            editor.pickLines();
        }
        QCOMPARE(editor.panel->lineCount(), 2);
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
        const QStringList invoice{"khmc", "fplx", "kpje", "fpbh", "nsh"};
        QTest::newRow("invoice without tax number") << int(Settlement::Invoice) << QStringList{"khmc", "fplx", "kpje", "fpbh"} << "请输入税号！";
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
        QSqlRecord header;
        for (const char *name : {"fkdw", "skzh", "je", "khmc", "fplx", "kpje", "fpbh", "nsh"})
            header.append(QSqlField(QString::fromLatin1(name), QMetaType(QMetaType::QString)));
        for (const QString &name : filled)
            header.setValue(name, "x");
        const auto problem = CheckSettlement(Settlement(kind), header, 0);
        QCOMPARE(problem ? problem->message : QString(), message);
    }

    void copiedReceiptNeedsLines()
    {
        TestEnv env;
        const int order = addOrder("DD1", "甲");
        addLine(order, 1, "A");
        const int receipt = settle(Settlement::Receipt, {1});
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
        window.startDate->setDate(window.endDate->date().addDays(1));
        window.findChild<QPushButton *>("queryButton")->click();
        QCOMPARE(env.seam.infos, QStringList{"开始日期必须小于结束日期！"});
        QCOMPARE(window.model->rowCount(), 1);

        bool saveEnabled = true;
        QString number;
        whenModal<RecordDialog>([&](RecordDialog *editor) {
            saveEnabled = editor->btnSave->isEnabled();
            number = editor->form->text("bh");
            editor->btnCancel->click();
        });
        window.grid->setCurrentIndex(window.model->index(0, 1));
        window.openCurrent();
        QVERIFY(!saveEnabled);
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

QK_TEST(TestOrders)
QK_TEST(TestSettlements)
#include "test_business.moc"
