// The digital pressure gauge and the locomotive pressure gauge modules on the pressure-family
// editor: the operator's path through list and editor (points, readings, computations,
// "获取", save, reopen, copy, delete) and the export into the shipped templates, read back.
// Expected values are worked out by hand from the module rules in the comments.
#include "dblink.h"
#include "editor_steps.h"
#include "locomotive_gauge_editor.h"
#include "pressure_grids.h"
#include "record_store.h"
#include "report_export.h"
#include "report_fields.h"
#include "digital_gauge_editor.h"
#include "test_env.h"
#include "test_registry.h"
#include "verification_hooks.h"
#include "verification_list.h"
#include "vf_fixture.h"
#include "xlsx_template.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace vftest;

namespace {

QStringList columnTexts(const QTableWidget *grid, int firstRow, int column)
{
    QStringList texts;
    for (int r = firstRow; r < grid->rowCount(); ++r)
        texts << cellText(grid, r, column);
    return texts;
}

// The record exported with a template, opened again.
bool exported(VerificationEditor &editor, const QString &name, XlsxTemplate *book)
{
    if (!installShippedTemplate(name) || !printWithTemplate(editor, name))
        return false;
    return book->open(ReportOutputFolder() + QLatin1Char('/') + editor.fieldText(QStringLiteral("zsbh")) + name);
}

// Selects the list row of a record id.
void selectRecord(VerificationList &list, int id)
{
    for (int row = 0; row < list.q_show()->rowCount(); ++row)
        if (list.q_show()->idAt(row) == id)
            list.grid()->setCurrentIndex(list.q_show()->index(row, 0));
}

// Copies the chosen list row and saves the copy as it opens; returns the copy's id.
int copyThroughList(VerificationList &list, const std::function<void(VerificationEditor &)> &look = {})
{
    int copy = 0;
    QTimer::singleShot(0, &list, [&copy, look] {
        auto *editor = qobject_cast<VerificationEditor *>(QApplication::activeModalWidget());
        if (!editor)
            return;
        if (look)
            look(*editor);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        copy = editor->record().id();
    });
    list.CopyRecord();
    return copy;
}

// The templates shipped for an editor; every binding must name a control the editor has and a
// cell inside the sheet (a failure names the binding).
QStringList shippedTemplates(VerificationEditor &editor, QString *misfit)
{
    QSqlQuery q(dm->ADOC);
    QStringList templates;
    q.prepare(QStringLiteral("select bbname, lt1, lt2 from bb where fname=?"));
    q.addBindValue(editor.config().editorName);
    q.exec();
    while (q.next()) {
        if (!templates.contains(q.value(0).toString()))
            templates << q.value(0).toString();
        int column = 0, row = 0;
        if (!reportfields::FindComponent(&editor, q.value(1).toString())
            || !reportfields::ParseBindingCell(q.value(2).toString(), &column, &row))
            *misfit += q.value(1).toString() + u'@' + q.value(2).toString() + u' ';
    }
    templates.sort();
    return templates;
}

int detailRows(const char *table, int id)
{
    return Scalar(QStringLiteral("select count(*) from %1 where fid=?").arg(QLatin1String(table)), {id}).toInt();
}

} // namespace

// --- digital pressure gauge ------------------------------------------------------------------------

using SzyljRig = ModuleEditorRig<Tfmszyljbj>;

class TestSzyljEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    VerificationConfig config = SzyljConfig();

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        Hooks() = VerificationHooks();
    }
    void cleanup() { env.reset(); }

    void controlsCarryTheirNames_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("column");
        QTest::newRow("resolution") << "RzDBComboBox2" << "sz0";
        QTest::newRow("class") << "RzDBComboBox6" << "sfsj";
        QTest::newRow("error allowance") << "RzDBEdit10" << "fbl";
        QTest::newRow("hysteresis allowance") << "RzDBEdit54" << "sz5";
        QTest::newRow("stability allowance") << "RzDBEdit28" << "xszbdl";
        QTest::newRow("static zero result") << "RzDBEdit9" << "zdyxwc";
        QTest::newRow("static zero allowance") << "RzDBEdit11" << "lmd";
        QTest::newRow("drift result") << "RzDBEdit59" << "ljrlwd1";
        QTest::newRow("drift allowance") << "RzDBEdit60" << "ljrlwd2";
        QTest::newRow("drift") << "RzDBEdit35" << "scz9";
        QTest::newRow("zero at 60") << "RzDBEdit58" << "scz8";
        QTest::newRow("cycles") << "RzDBSpinEdit1" << "sz4";
    }
    void controlsCarryTheirNames()
    {
        QFETCH(QString, objectName);
        QFETCH(QString, column);
        SzyljRig rig(config, 0, 0);
        QWidget *control = rig.editor.findChild<QWidget *>(objectName);
        QVERIFY(control);
        QCOMPARE(rig.editor.control(column), control);
        QVERIFY(control->property("Tag").toInt() > 0);
    }

    // 0 to 10 MPa, class 1.6级: MPE = 10 × 1.6 / 100 = 0.16, MPE / 2 = 0.08. Five points from
    // the dialog, readings typed, errors and items computed, saved, reopened, exported, copied
    // and deleted through the list.
    void userPath()
    {
        env->seam.documentsOpen = false;
        VerificationList list(config);
        list.setAttribute(Qt::WA_DeleteOnClose, false);
        list.show();

        int id = 0;
        {
            SzyljRig rig(config, 0, 0);
            Tfmszyljbj *part = rig.part;
            QVERIFY(part);
            QCOMPARE(visibleTabs(rig.editor.pages()), (QStringList{"基本信息", "常规检定", "结论及其它信息"}));
            QCOMPARE(rig.get("jdff"), QString("数字压力计"));
            QCOMPARE(rig.get("yjwj"), QString("《JJG 875-2019 数字压力计》"));
            QCOMPARE(comboItems(qobject_cast<QComboBox *>(rig.editor.control("sfsj"))),
                     (QStringList{"0.1级", "0.2级", "0.5级", "1.0级", "1.6级"}));
            QVERIFY(!rig.editor.control("xh1") && !rig.editor.control("szsg"));

            // No calibrator: the run button says so.
            QTest::mouseClick(part->button(TestPages::Run), Qt::LeftButton);
            QCOMPARE(env->seam.infos, QStringList{"设备尚未联机，无法继续！"});
            env->seam.infos.clear();
            // Points need the range and its unit.
            QTest::mouseClick(part->button(TestPages::Points), Qt::LeftButton);
            QCOMPARE(env->seam.infos, QStringList{"请输入正确的量程下限和上限，以及量程单位"});
            env->seam.infos.clear();

            rig.set("sbmc", "数字压力计");
            rig.set("xhgg", "DPG-10");
            rig.set("sfsj", "1.6级");
            QCOMPARE(comboItems(rig.editor.verdictBox()), (QStringList{"符合1.6级 ", "不符合1.6级 ", "合格", "不合格"}));
            rig.set("lc0", "0");
            rig.set("lc1", "10");
            rig.set("lcdw", "MPa");
            QTest::mouseClick(part->allowedErrorButton(), Qt::LeftButton);
            QCOMPARE(rig.get("jddj"), QString("±0.16MPa"));
            rig.set("yjwj", "自定依据");

            // Five points a side over 0 to 10: 0, 2.5, 5, 7.5, 10 in their shortest form.
            acceptPointDialogWhenOpen();
            QTest::mouseClick(part->button(TestPages::Points), Qt::LeftButton);
            QTableWidget *grid = part->readingGrid();
            QCOMPARE(grid->columnCount(), 13);
            QCOMPARE(cellText(grid, 0, 0), QString("\r标准器\r示值"));
            QCOMPARE(cellText(grid, 2, 7), QString("第二次检定"));
            QCOMPARE(cellText(grid, 3, 8), QString("反行程"));
            QCOMPARE(columnTexts(grid, 4, 0), (QStringList{"0", "2.5", "5", "7.5", "10"}));

            // The resolution is needed first.
            QTest::mouseClick(part->button(TestPages::Compute), Qt::LeftButton);
            QCOMPARE(env->seam.infos, QStringList{"请选择分辨力！"});
            env->seam.infos.clear();
            rig.set("sz0", "0.000");

            // Period stability errors typed in columns 3, 4; first cycle in 5, 6, second in 7, 8.
            typeRow(grid, 4, 5, {"0.01", "0.00"});
            QCoreApplication::sendPostedEvents();
            QCOMPARE(grid->currentColumn(), 7); // Enter moved on to the right
            typeRow(grid, 5, 5, {"2.51", "2.50"});
            typeRow(grid, 6, 5, {"5.00", "4.98"});
            typeRow(grid, 7, 5, {"7.50", "7.50"});
            typeRow(grid, 8, 3, {"0.01", "-0.02", "10.02", "9.99", "10.04", "10.01"});
            QTest::mouseClick(part->button(TestPages::Compute), Qt::LeftButton);
            QVERIFY2(env->seam.infos.isEmpty(), qPrintable(env->seam.infos.join('|')));
            // 0: errors 0.01 (up), 0 (down): 0.010; hysteresis 0.010; no second cycle, the
            // means copy the typed texts. 5: 0 and −0.02: −0.020. 7.5: a tie at 0 keeps the
            // down stroke, 0.000. 10: 0.02, −0.01, 0.04, 0.01: 0.040; hysteresis 0.03 both
            // cycles; means (10.02 + 10.04) / 2 = 10.030 and (9.99 + 10.01) / 2 = 10.000.
            QCOMPARE(columnTexts(grid, 4, 9), (QStringList{"0.010", "0.010", "-0.020", "0.000", "0.040"}));
            QCOMPARE(columnTexts(grid, 4, 10), (QStringList{"0.010", "0.010", "0.020", "0.000", "0.030"}));
            QCOMPARE(columnTexts(grid, 4, 11), (QStringList{"0.01", "2.51", "5.00", "7.50", "10.030"}));
            QCOMPARE(columnTexts(grid, 4, 12), (QStringList{"0.00", "2.50", "4.98", "7.50", "10.000"}));
            // "获取" ran with it: 0.04, 0.03 and the stability −0.02 are within 0.16; the zero
            // drift, blank, becomes 0.
            QCOMPARE(rig.get("scz0") + ' ' + rig.get("sz6") + ' ' + rig.get("fbl"), QString("0.04 合格 ±0.16"));
            QCOMPARE(rig.get("scz1") + ' ' + rig.get("sz7") + ' ' + rig.get("sz5"), QString("0.03 合格 0.16"));
            QCOMPARE(rig.get("scz2") + ' ' + rig.get("sz3") + ' ' + rig.get("xszbdl"), QString("-0.02 合格 0.16"));
            QCOMPARE(rig.get("lmd"), QString("0.16"));
            QCOMPARE(rig.get("scz9") + ' ' + rig.get("ljrlwd1") + ' ' + rig.get("ljrlwd2"), QString("0 合格 0.08"));
            QVERIFY(rig.get("bhgxm").isEmpty());

            // Typed static zero "不合格" and a drift over MPE / 2 give two lines in that order.
            rig.set("scz3", "0.2");
            rig.set("zdyxwc", "不合格");
            rig.set("scz9", "0.09");
            QTest::mouseClick(part->verdictButton(), Qt::LeftButton);
            const QString failed = QStringLiteral("静压零位误差允许:0.16MPa，实测:0.2MPa;\r\n零位漂移允许:0.08MPa，实测:0.09MPa;\r\n");
            QCOMPARE(rig.get("bhgxm"), failed);
            QCOMPARE(rig.get("zdyxwc"), QString("不合格"));
            QCOMPARE(rig.get("ljrlwd1"), QString("不合格"));

            // A non-number in the largest-error column is refused before the save, naming it.
            typeCell(grid, 6, 9, "x");
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QCOMPARE(env->seam.infos, QStringList{"第3个检定点的“示值误差最大值”中的“x”不是有效的数字！"});
            QVERIFY(rig.editor.isVisible());
            QCOMPARE(grid->currentRow(), 6);
            QCOMPARE(Scalar("select count(*) from szwd where djlx='数字压力计'").toInt(), 0);
            typeCell(grid, 6, 9, "-0.020");

            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QCOMPARE(rig.editor.result(), int(QDialog::Accepted));
            id = rig.editor.record().id();
        }
        QVERIFY(id > 0);
        QCOMPARE(detailRows("szwd_subyljd4", id), 5);
        // The largest error is kept as 误差计算 wrote it (0.040, as a fresh computation writes it),
        // the other cells as typed.
        QCOMPARE(Scalar("select wc||'/'||hcwc||'/'||xz131||'/'||xz231||'/'||xz232||'/'||xz121 from szwd_subyljd4 "
                        "where fid=? and bzz='10'", {id}).toString(),
                 QString("0.040/0.030/10.02/10.030/10.000/0.01"));
        QCOMPARE(Scalar("select djlx||'/'||jdff||'/'||yjwj||'/'||ljrlwd1||'/'||ljrlwd2||'/'||sz0 from szwd where id=?", {id})
                     .toString(),
                 QString("数字压力计/数字压力计/自定依据/不合格/0.08/0.000"));

        // Reopened: an edited record keeps its basis; the cells as saved.
        {
            SzyljRig rig(config, id, 1);
            QCOMPARE(rig.get("yjwj"), QString("自定依据"));
            QTableWidget *grid = rig.part->readingGrid();
            QCOMPARE(cellText(grid, 8, 9), QString("0.040"));
            QCOMPARE(cellText(grid, 8, 11), QString("10.030"));
            QCOMPARE(rig.get("bhgxm"), QStringLiteral("静压零位误差允许:0.16MPa，实测:0.2MPa;\r\n零位漂移允许:0.08MPa，实测:0.09MPa;\r\n"));

            // The record: the fifth point (10) in row 23, the items below the ten grid rows.
            XlsxTemplate record;
            QVERIFY(exported(rig.editor, QStringLiteral("数字压力计检定记录.xlsx"), &record));
            QCOMPARE(record.cellText(0, 19), QString("0"));
            QCOMPARE(record.cellText(0, 23), QString("10"));
            QCOMPARE(record.cellText(7, 23), QString("10.04"));
            QCOMPARE(record.cellText(9, 23), QString("0.040"));
            QCOMPARE(record.cellText(12, 23), QString("10.000"));
            QCOMPARE(record.cellText(2, 30), QString("0.04"));  // 示值误差
            QCOMPARE(record.cellText(8, 30), QString("±0.16")); // its allowance
            QCOMPARE(record.cellText(5, 34), QString("不合格")); // zero drift
            QCOMPARE(record.cellText(2, 5), QString("(0～10)MPa")); // the unit chosen last
            // The certificate: results and the failed items (no blank mark beside them).
            XlsxTemplate certificate;
            QVERIFY(exported(rig.editor, QStringLiteral("数字压力计检定证书.xlsx"), &certificate));
            QCOMPARE(certificate.cellText(2, 26), QString("合格"));
            QCOMPARE(certificate.cellText(2, 30).left(6), QString("静压零位误差"));
            QCOMPARE(certificate.cellText(1, 29), QString());
            rig.editor.reject();
        }

        // Copy through the list: new numbers, the readings taken over, the basis of the type.
        QVERIFY(list.FindRecords());
        QCOMPARE(list.q_show()->rowCount(), 1);
        selectRecord(list, id);
        const int copy = copyThroughList(list, [](VerificationEditor &editor) {
            QCOMPARE(editor.fieldText("yjwj"), QString("《JJG 875-2019 数字压力计》"));
            QCOMPARE(cellText(Tfmszyljbj::of(editor)->readingGrid(), 8, 5), QString("10.02"));
        });
        QVERIFY(copy > 0 && copy != id);
        QCOMPARE(detailRows("szwd_subyljd4", copy), 5);
        QCOMPARE(list.q_show()->rowCount(), 2);

        // Delete the original: every table loses its rows, the copy keeps its own.
        Exec("insert into szwd_subyljd1 (fid, bzz) values (?, '1')", {id});
        Exec("insert into szwd_sub2 (fid, sdd) values (?, '1')", {id});
        selectRecord(list, id);
        list.DeleteRecord();
        QCOMPARE(env->seam.infos.last(), QString("删除成功！"));
        for (const char *table : {"szwd_subyljd1", "szwd_subyljd4", "szwd_sub2", "szwd_bzj"})
            QCOMPARE(detailRows(table, id), 0);
        QCOMPARE(Scalar("select count(*) from szwd where id=?", {id}).toInt(), 0);
        QCOMPARE(detailRows("szwd_subyljd4", copy), 5);
    }

    // The class box offers a fixed list and cannot be typed into; a stored class outside it
    // ("1级", written by another program) is shown and kept as it is, and no allowance is
    // judged against it: the computations refuse it on its field.
    void classOutsideTheFixedList()
    {
        QVERIFY(Exec("insert into szwd (djlx, jdff, zsbh, jlbh, sfsj, lc0, lc1, lcdw, sz0) values "
                     "('数字压力计', '数字压力计', 'JDZ240101001', 'J24010001', '1级', '0', '10', 'MPa', '0.000')"));
        const int id = Scalar("select max(id) from szwd").toInt();
        {
            SzyljRig rig(config, id, 1);
            auto *box = qobject_cast<QComboBox *>(rig.editor.control("sfsj"));
            QVERIFY(box);
            QCOMPARE(box->currentText(), QString("1级"));
            // Keys typed into the box change nothing.
            QVERIFY(box->lineEdit() && box->lineEdit()->isReadOnly());
            QTest::keyClicks(box->lineEdit(), "0.5");
            QCOMPARE(box->currentText(), QString("1级"));
            // "计算" beside the allowance and "获取" refuse it, writing nothing.
            QTest::mouseClick(rig.part->allowedErrorButton(), Qt::LeftButton);
            QTest::mouseClick(rig.part->verdictButton(), Qt::LeftButton);
            QCOMPARE(env->seam.infos, (QStringList{"请选择准确度等级！", "请选择准确度等级！"}));
            QCOMPARE(rig.editor.focusWidget(), box);
            QVERIFY(rig.get("jddj").isEmpty());
            QVERIFY(rig.get("fbl").isEmpty());
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QCOMPARE(rig.editor.result(), int(QDialog::Accepted));
        }
        QCOMPARE(Scalar("select sfsj from szwd where id=?", {id}).toString(), QString("1级"));
    }

    void shippedBindingsFitTheEditor()
    {
        SzyljRig rig(config, 0, 0);
        QString misfit;
        QCOMPARE(shippedTemplates(rig.editor, &misfit), (QStringList{"数字压力计检定记录.xlsx", "数字压力计检定证书.xlsx"}));
        QVERIFY2(misfit.isEmpty(), qPrintable(misfit));
    }

    // Rows the module shows nowhere (szwd_subyljd1, szwd_sub2) travel with the record through a
    // save, unchanged.
    void hiddenRowsTravel()
    {
        Exec("insert into szwd (djlx, zsbh, jdrq) values ('数字压力计', 'JDZ-X', '2026-01-05')");
        const int id = Scalar("select max(id) from szwd").toInt();
        Exec("insert into szwd_subyljd1 (fid, bzz, xz11, wc) values (?, '0.8', '0.82', '0.020')", {id});
        Exec("insert into szwd_sub2 (fid, sdd, qhz1, yxwc) values (?, '0.8', '0.82', '合格')", {id});
        {
            SzyljRig rig(config, id, 1);
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QCOMPARE(rig.editor.result(), int(QDialog::Accepted));
        }
        QCOMPARE(Scalar("select bzz||'/'||xz11||'/'||wc from szwd_subyljd1 where fid=?", {id}).toString(),
                 QString("0.8/0.82/0.020"));
        QCOMPARE(Scalar("select sdd||'/'||qhz1||'/'||yxwc from szwd_sub2 where fid=?", {id}).toString(),
                 QString("0.8/0.82/合格"));
    }
};

// --- locomotive pressure gauge ----------------------------------------------------------------------

using JdcylbRig = ModuleEditorRig<Tfmjdcylbbj>;

class TestJdcylbEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    VerificationConfig config = JdcylbConfig();

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        Hooks() = VerificationHooks();
    }
    void cleanup() { env.reset(); }

    void shippedBindingsFitTheEditor()
    {
        JdcylbRig rig(config, 0, 0);
        QString misfit;
        QCOMPARE(shippedTemplates(rig.editor, &misfit),
                 (QStringList{"机车车辆专用压力表检定记录.xlsx", "机车车辆专用压力表检定证书.xlsx"}));
        QVERIFY2(misfit.isEmpty(), qPrintable(misfit));
    }

    // Stored rows drawn: numbers with the pattern, other text as stored, a duplex gauge's pairs
    // merged with their pointer colours; read back from the cells.
    void grid()
    {
        MemoryTable rows(pressure::PrecisionColumns());
        rows.appendRow({"500", "", "", "500.2", "500.1", "499.8", "", "", "499.9", "0.2"});
        rows.setValue(0, "hcwc", "0.4");
        rows.setValue(0, "wc", "-0.1");
        rows.appendRow({"500", "", "", "—", "500.2", "499.9", "", "", "500", ""});
        QTableWidget grid;
        pressure::RenderLocomotiveGrid(&grid, rows, true, "0.00");
        QCOMPARE(grid.rowCount(), 4);
        QCOMPARE(cellText(&grid, 0, 2), QString("升压"));
        QCOMPARE(grid.columnSpan(0, 4), 2);
        QCOMPARE(cellText(&grid, 1, 5), QString("轻敲后"));
        QVERIFY(!grid.isColumnHidden(1) && !grid.isColumnHidden(9));
        QCOMPARE(grid.columnWidth(1), 40);
        QCOMPARE(grid.rowSpan(2, 0), 2);
        QCOMPARE(grid.rowSpan(2, 9), 2);
        QCOMPARE(columnTexts(&grid, 2, 1), (QStringList{"红", "黑"}));
        QCOMPARE(cellText(&grid, 2, 2), QString("500.20"));
        QCOMPARE(cellText(&grid, 3, 2), QString("—")); // stored text that is no number
        QCOMPARE(cellText(&grid, 2, 7), QString("0.40"));
        QCOMPARE(cellText(&grid, 2, 9), QString("-0.10"));

        MemoryTable back(pressure::PrecisionColumns());
        pressure::ReadLocomotiveGrid(&grid, &back);
        QCOMPARE(back.rowCount(), 2);
        QCOMPARE(back.value(1, "xz111"), QString("黑"));
        QCOMPARE(back.value(1, "xz112"), QString("—"));
        // The pointer difference keeps the decimals it was written with.
        QCOMPARE(back.value(0, "wc"), QString("-0.10"));
        QCOMPARE(back.value(0, "xz212"), QString("0.20"));
        QCOMPARE(back.value(1, "xz211"), QString("500.00"));

        pressure::RenderLocomotiveGrid(&grid, rows, false, "");
        QVERIFY(grid.isColumnHidden(1) && grid.isColumnHidden(9));
        QCOMPARE(grid.rowSpan(2, 0), 1);
        QCOMPARE(cellText(&grid, 2, 2), QString("500.2"));
    }

    // A duplex gauge: each pointer gets its own results, the pointer difference goes to the red
    // row and into jyqd (common points) and jydz (other points). Two points' readings stand in
    // the memory table as a saved record would hold them; the pattern is blank (general form).
    //   500  red E 0.2 (−0.2 ties later) H 0.4 T 0.1, black E 0.3 H 0.4 T 0.1, D −0.1
    //   1000 red E 0.1 H 0.2 T 0.1, black E −0.2 H |−0.2| T −0.1, D 0.3 (a: 1000.1 − 999.8)
    void duplexPairs()
    {
        JdcylbRig rig(config, 0, 0);
        rig.set("lc0", "0");
        rig.set("lc1", "1000");
        QWidget *duplexBox = rig.editor.control("szsg");
        QTest::mouseClick(duplexBox, Qt::LeftButton, {}, QPoint(6, duplexBox->height() / 2));
        MemoryTable *rows = rig.editor.memoryTable("r_temp4");
        for (const QStringList &row : {QStringList{"500", "", "红", "500.2", "500.1", "499.8", "", "", "499.9"},
                                       QStringList{"500", "", "黑", "500.3", "500.2", "499.9", "", "", "500.0"},
                                       QStringList{"1000", "", "红", "1000.1", "1000", "999.9", "", "", "1000"},
                                       QStringList{"1000", "", "黑", "999.8", "999.9", "1000", "", "", "1000"}})
            rows->appendRow(row);
        rig.part->RenderGrid();
        QTest::mouseClick(rig.part->button(TestPages::Compute), Qt::LeftButton);
        QVERIFY2(env->seam.infos.isEmpty(), qPrintable(env->seam.infos.join('|')));
        QTableWidget *grid = rig.part->readingGrid();
        QCOMPARE(columnTexts(grid, 2, 6), (QStringList{"0.2", "0.3", "0.1", "-0.2"}));
        QCOMPARE(columnTexts(grid, 2, 7), (QStringList{"0.4", "0.4", "0.2", "0.2"}));
        QCOMPARE(columnTexts(grid, 2, 8), (QStringList{"0.1", "0.1", "0.1", "-0.1"}));
        QCOMPARE(cellText(grid, 2, 9), QString("-0.1"));
        QCOMPARE(cellText(grid, 4, 9), QString("0.3"));
        QCOMPARE(QStringList({rig.get("scz0"), rig.get("scz1"), rig.get("scz2"), rig.get("jyqd")}),
                 (QStringList{"0.3", "0.4", "0.1", "-0.1"}));
        QCOMPARE(QStringList({rig.get("sz6"), rig.get("sz7"), rig.get("sz3"), rig.get("jydz")}),
                 (QStringList{"-0.2", "0.2", "0.1", "0.3"}));
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QCOMPARE(rig.editor.result(), int(QDialog::Accepted));
        const int id = rig.editor.record().id();
        QCOMPARE(Scalar("select group_concat(xz111||':'||coalesce(wc, '-'), ' ') from "
                        "(select xz111, wc from szwd_subyljd4 where fid=? order by id)", {id}).toString(),
                 QString("红:-0.1 黑:- 红:0.3 黑:-"));
        QCOMPARE(Scalar("select szsg||'/'||jyqd||'/'||jydz from szwd where id=?", {id}).toString(), QString("1/-0.1/0.3"));
    }

    // 0 to 1000 kPa, single pointer, pattern "0.0": the points 0, 400, 500, 600, 800, 1000
    // (P = 100 × ⌈(1000 − 600) / 2 + 600) / 100⌉ = 800), readings typed, results of the
    // common and the other points, saved, reopened, exported, copied and deleted.
    void userPath()
    {
        env->seam.documentsOpen = false;
        VerificationList list(config);
        list.setAttribute(Qt::WA_DeleteOnClose, false);
        list.show();

        int id = 0;
        {
            JdcylbRig rig(config, 0, 0);
            Tfmjdcylbbj *part = rig.part;
            QVERIFY(part);
            QCOMPARE(visibleTabs(rig.editor.pages()), (QStringList{"基本信息", "示值检定", "结论及其它信息"}));
            QCOMPARE(rig.get("yjwj"), QString("《JJG(铁道) 193-2007 机车车辆专用压力表》"));
            QCOMPARE(rig.get("zdyxwc"), QString("合格"));
            QCOMPARE(rig.get("lcdw"), QString("kPa"));
            QVERIFY(rig.get("jydz").isEmpty() && rig.get("jyqd").isEmpty());
            for (const char *absent : {"lcdw", "jddj", "jdff", "sfsj", "sz0", "fbl"})
                QVERIFY2(!rig.editor.control(absent), absent);
            QCOMPARE(comboItems(rig.editor.verdictBox()), (QStringList{"符合要求", "不符合要求", "合格", "不合格"}));
            QVERIFY(!rig.editor.control("jyqd")->isEnabled());
            QVERIFY(!part->button(TestPages::Run)->isEnabled());

            rig.set("sbmc", "机车压力表");
            rig.set("xhgg", "YJ-1");
            rig.set("lc0", "0");
            rig.set("lc1", "1000k");
            QTest::mouseClick(part->button(TestPages::Points), Qt::LeftButton);
            QCOMPARE(env->seam.infos, QStringList{"“量程上限”中的“1000k”不是有效的数字！"});
            QCOMPARE(rig.editor.pages()->currentIndex(), 0);
            env->seam.infos.clear();
            rig.set("lc1", "1000");
            QCOMPARE(rig.get("lc"), QString("0～1000kPa"));
            rig.set("xh1", "0.0");
            QTest::mouseClick(part->button(TestPages::Points), Qt::LeftButton);
            QTableWidget *grid = part->readingGrid();
            QCOMPARE(columnTexts(grid, 2, 0), (QStringList{"0.0", "400.0", "500.0", "600.0", "800.0", "1000.0"}));

            // A blank reading is not a reading of 0: the computation stops naming it.
            typeRow(grid, 2, 2, {"0.1", "0.1", "0"});
            QTest::mouseClick(part->button(TestPages::Compute), Qt::LeftButton);
            QCOMPARE(env->seam.infos, QStringList{"第1个检定点的“降压轻敲后”尚未填写，请填写后再计算（空白不按 0 计）！"});
            QCOMPARE(grid->currentRow(), 2);
            QCOMPARE(grid->currentColumn(), 5);
            QVERIFY(rig.get("scz0").isEmpty());
            env->seam.infos.clear();

            typeRow(grid, 2, 5, {"0"});
            typeRow(grid, 3, 2, {"400.3", "400.2", "400.1", "399.9"});
            typeRow(grid, 4, 2, {"500.2", "500.1", "499.8", "499.9"});
            typeRow(grid, 5, 2, {"599.6", "599.7", "599.9", "600"});
            typeRow(grid, 6, 2, {"800.5", "800.5", "800", "800"});
            typeRow(grid, 7, 2, {"999.5", "999.6", "1000.1", "1000"});
            QTest::mouseClick(part->button(TestPages::Compute), Qt::LeftButton);
            QVERIFY2(env->seam.infos.isEmpty(), qPrintable(env->seam.infos.join('|')));
            // E (a−s … d−s, earlier on a tie), |H| (a−c or b−d), T (a−b or c−d):
            //   0: 0.1 0.1 0.0   400: 0.3 0.3 0.2   500: 0.2 (−0.2 later) 0.4 0.1 (−0.1 later)
            //   600: −0.4 0.3 −0.1   800: 0.5 0.5 0.0   1000: −0.5 0.6 −0.1 (0.1 later)
            QCOMPARE(columnTexts(grid, 2, 6), (QStringList{"0.1", "0.3", "0.2", "-0.4", "0.5", "-0.5"}));
            QCOMPARE(columnTexts(grid, 2, 7), (QStringList{"0.1", "0.3", "0.4", "0.3", "0.5", "0.6"}));
            QCOMPARE(columnTexts(grid, 2, 8), (QStringList{"0.0", "0.2", "0.1", "-0.1", "0.0", "-0.1"}));
            // Common points 400, 500, 600: E −0.4, H 0.4, T 0.2; others: E 0.5 (the later −0.5
            // ties), H 0.6, T −0.1. Without the duplex tick the differences stay as they were.
            QCOMPARE(QStringList({rig.get("scz0"), rig.get("scz1"), rig.get("scz2"), rig.get("jyqd")}),
                     (QStringList{"-0.4", "0.4", "0.2", ""}));
            QCOMPARE(QStringList({rig.get("sz6"), rig.get("sz7"), rig.get("sz3"), rig.get("jydz")}),
                     (QStringList{"0.5", "0.6", "-0.1", ""}));

            // "获取" has no rule here: it says why and leaves the failed items as typed.
            rig.editor.setFieldText("bhgxm", "表盘破损");
            QTest::mouseClick(part->verdictButton(), Qt::LeftButton);
            QCOMPARE(env->seam.infos, QStringList{"机车车辆专用压力表不自动判定结论，请在“检定结论”中选择！"});
            QCOMPARE(rig.get("bhgxm"), QString("表盘破损"));
            env->seam.infos.clear();

            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QCOMPARE(rig.editor.result(), int(QDialog::Accepted));
            id = rig.editor.record().id();
        }
        QVERIFY(id > 0);
        QCOMPARE(detailRows("szwd_subyljd4", id), 6);
        QCOMPARE(Scalar("select xz112||'/'||xz212||'/'||hcwc||'/'||szcz||'/'||coalesce(wc, '') from szwd_subyljd4 "
                        "where fid=? and bzz='500.0'", {id}).toString(),
                 QString("500.2/0.2/0.4/0.1/"));
        QCOMPARE(Scalar("select djlx||'/'||jdff||'/'||lcdw||'/'||scz0||'/'||sz7||'/'||coalesce(jydz, '-') from szwd where id=?",
                        {id}).toString(),
                 QString("机车车辆专用压力表/普通压力表/kPa/-0.4/0.6/-"));

        // A stored reading that is no number opens as stored.
        Exec("update szwd_subyljd4 set xz121='—' where fid=? and bzz='0.0'", {id});
        Exec("update szwd set yjwj='旧依据' where id=?", {id});
        {
            JdcylbRig rig(config, id, 1);
            QTableWidget *grid = rig.part->readingGrid();
            QCOMPARE(cellText(grid, 2, 3), QString("—"));
            QCOMPARE(cellText(grid, 4, 6), QString("0.2"));
            // The basis is reset at every opening.
            QCOMPARE(rig.get("yjwj"), QString("《JJG(铁道) 193-2007 机车车辆专用压力表》"));

            XlsxTemplate record;
            QVERIFY(exported(rig.editor, QStringLiteral("机车车辆专用压力表检定记录.xlsx"), &record));
            QCOMPARE(record.cellText(0, 16), QString("0.0"));
            QCOMPARE(record.cellText(0, 18), QString("500.0"));
            QCOMPARE(record.cellText(6, 18), QString("0.2"));
            QCOMPARE(record.cellText(7, 21), QString("0.6"));
            QCOMPARE(record.cellText(2, 29), QString("-0.4")); // common points' largest error
            QCOMPARE(record.cellText(4, 30), QString("0.6"));  // other points' hysteresis
            QCOMPARE(record.cellText(1, 5), QString("0～1000kPa"));
            // The certificate with no failed items: "以下空白" one row up and one column left of
            // the memo's cell (C33), the results of both kinds of point.
            rig.editor.setFieldText("bhgxm", QString());
            XlsxTemplate certificate;
            QVERIFY(exported(rig.editor, QStringLiteral("机车车辆专用压力表检定证书.xlsx"), &certificate));
            QCOMPARE(certificate.cellText(2, 27), QString("-0.4"));
            QCOMPARE(certificate.cellText(5, 27), QString("0.5"));
            QCOMPARE(certificate.cellText(5, 28), QString("0.6"));
            QCOMPARE(certificate.cellText(1, 31), QString("以下空白"));
            QCOMPARE(certificate.cellText(2, 32), QString());

            // Ticking the box pairs the rows as they stand; new points come in pairs.
            QWidget *duplexBox = rig.editor.control("szsg");
            QTest::mouseClick(duplexBox, Qt::LeftButton, {}, QPoint(6, duplexBox->height() / 2)); // on its mark
            QCOMPARE(rig.get("szsg"), QString("1"));
            QVERIFY(rig.editor.control("jyqd")->isEnabled());
            QCOMPARE(columnTexts(grid, 2, 1), (QStringList{"红", "黑", "红", "黑", "红", "黑"}));
            QTest::mouseClick(rig.part->button(TestPages::Points), Qt::LeftButton);
            QCOMPARE(grid->rowCount(), 14);
            QCOMPARE(grid->rowSpan(6, 0), 2);
            QCOMPARE(cellText(grid, 6, 0), QString("500.0")); // 0, 0, 400, 400, 500, ...
            // A pointer difference that is no number is refused before the save, naming it.
            typeCell(grid, 6, 9, "n/a");
            env->seam.infos.clear();
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QCOMPARE(env->seam.infos, QStringList{"第3个检定点的“两指针示值之差”中的“n/a”不是有效的数字！"});
            QVERIFY(rig.editor.isVisible());
            rig.editor.reject();
        }
        QCOMPARE(detailRows("szwd_subyljd4", id), 6);

        // Copy and delete through the list.
        QVERIFY(list.FindRecords());
        QCOMPARE(list.q_show()->rowCount(), 1);
        selectRecord(list, id);
        // The copy opens with the stored text, which its save would refuse as no number: the
        // reading is typed again first, and computed, so that its results are its own.
        const int copy = copyThroughList(list, [](VerificationEditor &editor) {
            QTableWidget *grid = Tfmjdcylbbj::of(editor)->readingGrid();
            QCOMPARE(cellText(grid, 2, 3), QString("—"));
            typeCell(grid, 2, 3, "0.1");
            QTest::mouseClick(Tfmjdcylbbj::of(editor)->button(TestPages::Compute), Qt::LeftButton);
        });
        QVERIFY(copy > 0 && copy != id);
        QCOMPARE(detailRows("szwd_subyljd4", copy), 6);
        QCOMPARE(Scalar("select yjwj from szwd where id=?", {copy}).toString(),
                 QString("《JJG(铁道) 193-2007 机车车辆专用压力表》"));
        selectRecord(list, id);
        list.DeleteRecord();
        QCOMPARE(env->seam.infos.last(), QString("删除成功！"));
        for (const char *table : {"szwd_subyljd1", "szwd_subyljd4", "szwd_sub2", "szwd_bzj"})
            QCOMPARE(detailRows(table, id), 0);
        QCOMPARE(Scalar("select count(*) from szwd where id=?", {id}).toInt(), 0);
        QCOMPARE(detailRows("szwd_subyljd4", copy), 6);
    }
};

QK_TEST(TestSzyljEditor)
QK_TEST(TestJdcylbEditor)
#include "test_gauge_editors.moc"
