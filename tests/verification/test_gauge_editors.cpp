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
#include "derivation.h"
#include "digital_gauge_editor.h"
#include "oracle.h"
#include "pressure_gauge_editor.h"
#include "reducer_editor.h"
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

    // The maximum permissible error is read as the allowance it is: a typo is refused at the
    // field quoting it, nothing saved; "±0.04MPa", "0.04" and ".5" are allowances.
    void allowanceTyposAreRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("letter O") << "2O5" << true;
        QTest::newRow("letter O with unit") << "±0.O4MPa" << true;
        QTest::newRow("comma") << "0,04" << true;
        QTest::newRow("full-width digit") << "０.04" << true;
        QTest::newRow("another unit") << "±0.04kPa" << true;
        QTest::newRow("as 计算 writes it") << "±0.04MPa" << false;
        QTest::newRow("a number") << "0.04" << false;
        QTest::newRow("leading point") << ".5" << false;
    }
    void allowanceTyposAreRefused()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        SzyljRig rig(config, 0, 0);
        rig.set("lcdw", "MPa");
        rig.set("jddj", typed);
        const int before = Scalar("select count(*) from szwd").toInt();
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        if (!refused) {
            QVERIFY2(!rig.editor.isVisible(), qPrintable(env->seam.infos.join('|')));
            return;
        }
        QVERIFY(rig.editor.isVisible());
        QCOMPARE(env->seam.infos, QStringList{QStringLiteral("“最大允许误差”中的“") + typed
                                              + QStringLiteral("”不是有效的数值，请输入一个数字（可带“±”及单位“MPa”），"
                                                               "或按“计算”重新计算！")});
        QCOMPARE(rig.editor.focusWidget(), rig.editor.control("jddj"));
        QCOMPARE(Scalar("select count(*) from szwd").toInt(), before);
    }

    // "获取" without "误差计算" judges the readings, never a blank error cell as 0: class 0.2 on 0
    // to 1.6 MPa, MPE 0.0032; 0.85 at 0.8 is 0.05 off.
    void verdictJudgesTheReadings()
    {
        SzyljRig rig(config, 0, 0);
        rig.set("sfsj", "0.2级");
        rig.set("sz0", "0.0000");
        rig.set("lc0", "0");
        rig.set("lc1", "1.6");
        rig.set("lcdw", "MPa");
        rig.editor.memoryTable("r_temp4")->appendRow({"0.8"});
        rig.part->RenderGrid();
        typeRow(rig.part->readingGrid(), 4, 5, {"0.85", "0.85"});
        QTest::mouseClick(rig.part->verdictButton(), Qt::LeftButton);
        QVERIFY2(env->seam.infos.isEmpty(), qPrintable(env->seam.infos.join('|')));
        QCOMPARE(rig.get("scz0") + u'/' + rig.get("sz6") + u'/' + rig.get("bhgxm"),
                 QStringLiteral("0.05/不合格/示值误差允许:0.0032MPa，实测:0.05MPa;\r\n"));
    }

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
            QCOMPARE(oracle::Disagreements(id), QStringList());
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
        QCOMPARE(oracle::Disagreements(id), QStringList());
        QCOMPARE(Scalar("select group_concat(xz111||':'||coalesce(wc, '-'), ' ') from "
                        "(select xz111, wc from szwd_subyljd4 where fid=? order by id)", {id}).toString(),
                 QString("红:-0.1 黑:- 红:0.3 黑:-"));
        QCOMPARE(Scalar("select szsg||'/'||jyqd||'/'||jydz from szwd where id=?", {id}).toString(), QString("1/-0.1/0.3"));
    }

    // 双针双管 clicked draws the rows in the other layout with what was typed since the points
    // were set, padded to the pattern, never rounded or dropped; 保存 stores it as typed.
    void duplexClickKeepsTypedReadings()
    {
        JdcylbRig rig(config, 0, 0);
        rig.set("lc0", "0");
        rig.set("lc1", "1000");
        rig.set("xh1", "0.0");
        MemoryTable *rows = rig.editor.memoryTable("r_temp4");
        rows->appendRow({"500"});
        rows->appendRow({"500"});
        rig.part->RenderGrid();
        QTableWidget *grid = rig.part->readingGrid();
        typeCell(grid, 2, 2, "500.25");
        typeCell(grid, 3, 4, "499.9");
        QWidget *duplexBox = rig.editor.control("szsg");
        for (const QString ticked : {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1")}) {
            QTest::mouseClick(duplexBox, Qt::LeftButton, {}, QPoint(6, duplexBox->height() / 2));
            QCOMPARE(rig.get("szsg"), ticked);
            QCOMPARE(cellText(grid, 2, 2) + u' ' + cellText(grid, 3, 4), QString("500.25 499.9"));
        }
        QCOMPARE(cellText(grid, 3, 1), QString("黑"));
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QVERIFY2(!rig.editor.isVisible(), qPrintable(env->seam.infos.join('|')));
        QCOMPARE(Scalar("select group_concat(coalesce(xz112, '-')||'/'||coalesce(xz122, '-'), ' ') from "
                        "(select xz112, xz122 from szwd_subyljd4 where fid=(select max(id) from szwd) order by id)")
                     .toString(),
                 QString("500.25/- -/499.9"));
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
            QCOMPARE(oracle::Disagreements(id), QStringList());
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

// --- the derivations and their oracles --------------------------------------------------------------

namespace {

// A record written as compact text: fields "column=value" separated by "|", and rows of one
// reading table (by its database name) "table#column=value,column=value" separated by ";".
struct HandRecord {
    QHash<QString, QString> fields;
    QList<std::pair<QString, QHash<QString, QString>>> rows; // table, cells
};

HandRecord ParseRecord(const QString &fields, const QString &rows)
{
    HandRecord out;
    for (const QString &f : fields.split(u'|', Qt::SkipEmptyParts))
        out.fields.insert(f.section(u'=', 0, 0), f.section(u'=', 1));
    for (const QString &row : rows.split(u';', Qt::SkipEmptyParts)) {
        QHash<QString, QString> cells;
        for (const QString &cell : row.section(u'#', 1).split(u',', Qt::SkipEmptyParts))
            cells.insert(cell.section(u'=', 0, 0), cell.section(u'=', 1));
        out.rows.append({row.section(u'#', 0, 0), cells});
    }
    return out;
}

// A figure as "table[row].column=value" (a field: "column=value"), tables by database name.
QString Said(const QString &table, int row, const QString &column, const QString &value)
{
    return (table.isEmpty() ? column : QStringLiteral("%1[%2].%3").arg(table).arg(row).arg(column)) + u'=' + value;
}

VerificationConfig GaugeConfig(const QString &djlx)
{
    if (djlx == QStringLiteral("压力检定"))
        return YljdConfig();
    if (djlx == QStringLiteral("数字压力计"))
        return SzyljConfig();
    if (djlx == QStringLiteral("机车车辆专用压力表"))
        return JdcylbConfig();
    return QtjyqConfig();
}

} // namespace

// Each module's derivation and its oracle against records worked out by hand from the module
// rules: every figure a button writes, blank where a reading is missing, none where nothing can
// be said. The derivation reads the record as the editor holds it, the oracle as the database
// holds it.
class TestGaugeDerivations : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;

private slots:
    void init() { env = std::make_unique<TestEnv>(); }
    void cleanup() { env.reset(); }

    void figures_data()
    {
        QTest::addColumn<QString>("djlx");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QStringList>("expected");
        const QString t1 = QStringLiteral("szwd_subyljd1"), t4 = QStringLiteral("szwd_subyljd4"),
                      t2 = QStringLiteral("szwd_sub2");
        // 1.6(1.5) on 0 to 1.6 MPa: jddj 2.5 % × 1.6 = ±0.04; A = 1.6 % × 1.6 = 0.0256. 0.37
        // and 0.38 at 0.27: errors 0.10, 0.11, hysteresis 0.01; 0.11 fails.
        QTest::newRow("ordinary, not computed")
            << "压力检定" << "jdff=普通压力表|sz0=带止销|sfsj=1.6(1.5)级|lc0=0|lc1=1.6|lcdw=MPa|szsg=0"
            << "szwd_subyljd1#bzz=0.27,xz11=0.37,xz12=0.38"
            << QStringList{"jddj=±0.04MPa", Said(t1, 0, "wc", "0.11"), Said(t1, 0, "hcwc", "0.01"), "scz0=0.11",
                           "sz6=不合格", "scz1=0.01", "sz7=合格", "scz2=0", "sz3=合格",
                           "bhgxm=示值误差允许:0.0256MPa，实测:0.11MPa;\r\n"};
        // Precision 0.25 on 0 to 6 MPa, two cycles, format 0.000: A = B = 0.015.
        // 0: errors 0.004, −0.002, 0.001, 0.003 -> 0.004; hysteresis 0.006, 0.002; mean 0.0015
        // -> 0.002 (half away). 3: 0.01 and −0.01 tie, the falling one kept, then 0.02 larger;
        // hysteresis 0.02; mean 12.02 / 4 = 3.005. Taps cycle by cycle, falling first: 0.001,
        // −0.02, 0.005, 0.002, 0.016 -> −0.02, padded. The zero point passes. Set point 3 with
        // 3.01 and 2.995: 0.010, −0.005, 0.015, all within ±0.015.
        QTest::newRow("precision, two cycles")
            << "压力检定" << "jdff=精密压力表|sfsj=0.25级|lc0=0|lc1=6|lcdw=MPa|xh1=0.000|sz4=2|jddj=±0.015MPa"
            << "szwd_subyljd4#bzz=0,xz111=0.004,xz112=-0.002,xz121=0.001,xz122=0.003,xz211=0.001,xz221=0.002;"
               "szwd_subyljd4#bzz=3,xz111=3.01,xz112=2.99,xz121=3.02,xz122=3.00,xz211=0.005,xz212=-0.02,xz222=0.016;"
               "szwd_sub2#sdd=3,qhz1=3.01,qhz2=2.995"
            << QStringList{"jddj=±0.015MPa",
                           Said(t4, 0, "wc", "0.004"), Said(t4, 0, "hcwc", "0.006"), Said(t4, 0, "szcz", "0.002"),
                           Said(t4, 1, "wc", "0.020"), Said(t4, 1, "hcwc", "0.020"), Said(t4, 1, "szcz", "3.005"),
                           Said(t2, 0, "sjmaxz1", "0.010"), Said(t2, 0, "sjmaxz2", "-0.005"), Said(t2, 0, "wc", "0.015"),
                           Said(t2, 0, "yxwc", "合格"), "zdyxwc=合格", "scz3=0.004", "scz0=0.020", "sz6=不合格",
                           "scz1=0.020", "sz7=不合格", "scz2=-0.020", "sz3=不合格",
                           "bhgxm=示值误差允许:0.015MPa，实测:0.020MPa;\r\n回程误差允许:0.015MPa，实测:0.020MPa;\r\n"
                           "轻敲位移允许:0.015MPa，实测:-0.020MPa;\r\n"};
        // Duplex, 1.0 on 0 to 0.6 MPa at the format "0.0": jddj 1.6 % × 0.6 = ±0.0096;
        // A = 0.006 up to 0.54, B = 0.0096 above. 0.3: errors 0.04, 0.03, 0.02, 0 -> 0.04,
        // hysteresis red 0.01 black 0.02, pointer difference 0.02 and 0.03; all show 0.0 and the
        // error and hysteresis fail, judged as read. 0.6: 0.001 each. Taps 0.005 and 0.01,
        // typed finer than the format and reported as typed; 0.01 fails B.
        QTest::newRow("duplex, format coarser than the allowance")
            << "压力检定" << "jdff=普通压力表|sz0=不带止销|sfsj=1.0级|lc0=0|lc1=0.6|lcdw=MPa|xh1=0.0|szsg=1"
            << "szwd_subyljd1#bzz=0.3,xz11=0.34,xz12=0.33,xz21=—,xz22=0.005,xz31=0.32,xz32=0.3,xz42=0.01;"
               "szwd_subyljd1#bzz=0.6,xz11=0.6,xz12=0.601,xz31=0.599,xz32=0.6"
            << QStringList{"jddj=±0.0096MPa", Said(t1, 0, "wc", "0.0"), Said(t1, 0, "hcwc", "0.0"),
                           Said(t1, 0, "szcz", "0.0"), Said(t1, 1, "wc", "0.0"), Said(t1, 1, "hcwc", "0.0"),
                           Said(t1, 1, "szcz", "0.0"), "scz0=0.0", "sz6=不合格", "scz1=0.0", "sz7=不合格", "scz2=0.01",
                           "sz3=不合格",
                           "bhgxm=示值误差允许:0.006MPa，实测:0.0MPa;\r\n回程误差允许:0.006MPa，实测:0.0MPa;\r\n"
                           "轻敲位移允许:0.0096MPa，实测:0.01MPa;\r\n"};
        // A reading missing: that point's figures are blank and nothing is judged; a set point
        // without its lower switching value likewise. 2.5 on 0 to 1.6: jddj ±0.064.
        QTest::newRow("readings missing")
            << "压力检定" << "jdff=普通压力表|sz0=带止销|sfsj=2.5级|lc0=0|lc1=1.6|lcdw=MPa|jddj=±0.064MPa"
            << "szwd_subyljd1#bzz=0.8,xz11=0.81,xz12=0.8;szwd_subyljd1#bzz=1.6,xz11=1.62;szwd_sub2#sdd=0.8,qhz1=0.82"
            << QStringList{"jddj=±0.064MPa", Said(t1, 0, "wc", "0.01"), Said(t1, 0, "hcwc", "0.01"),
                           Said(t1, 1, "wc", ""), Said(t1, 1, "hcwc", ""), Said(t2, 0, "sjmaxz1", ""),
                           Said(t2, 0, "sjmaxz2", ""), Said(t2, 0, "wc", ""), Said(t2, 0, "yxwc", "")};

        // JJG 875, 1.6 on 0 to 10 MPa: MPE 0.16, MPE / 2 0.08; resolution 0.000. 10: 10.02,
        // 9.99, 10.04, 10.01 -> 0.040, 0.030, means 10.030, 10.000. 5: 5.01 and 5 in one cycle:
        // 0.010, 0.010, the means copied. Stability 0.01, 0.02. The static zero typed 不合格
        // and the drift 0.09 add their lines.
        QTest::newRow("digital gauge")
            << "数字压力计" << "sz0=0.000|sfsj=1.6级|lc0=0|lc1=10|lcdw=MPa|zdyxwc=不合格|scz3=0.2|scz9=0.09"
            << "szwd_subyljd4#bzz=10,xz121=0.01,xz122=0.02,xz131=10.02,xz132=9.99,xz211=10.04,xz212=10.01;"
               "szwd_subyljd4#bzz=5,xz131=5.01,xz132=5"
            << QStringList{"jddj=±0.16MPa", Said(t4, 0, "wc", "0.040"), Said(t4, 0, "hcwc", "0.030"),
                           Said(t4, 0, "xz231", "10.030"), Said(t4, 0, "xz232", "10.000"), Said(t4, 1, "wc", "0.010"),
                           Said(t4, 1, "hcwc", "0.010"), Said(t4, 1, "xz231", "5.01"), Said(t4, 1, "xz232", "5"),
                           "scz0=0.04", "sz6=合格", "fbl=±0.16", "scz1=0.03", "sz7=合格", "sz5=0.16", "scz2=0.02",
                           "sz3=合格", "xszbdl=0.16", "lmd=0.16", "scz9=0.09", "ljrlwd1=不合格", "ljrlwd2=0.08",
                           "bhgxm=静压零位误差允许:0.16MPa，实测:0.2MPa;\r\n零位漂移允许:0.08MPa，实测:0.09MPa;\r\n"};
        // 0.2 on 0 to 1.6: MPE 0.0032. 0.85 at 0.8 is 0.05 off and fails; the blank drift is 0.
        QTest::newRow("digital gauge, not computed")
            << "数字压力计" << "sz0=0.0000|sfsj=0.2级|lc0=0|lc1=1.6|lcdw=MPa"
            << "szwd_subyljd4#bzz=0.8,xz131=0.85,xz132=0.85"
            << QStringList{"jddj=±0.0032MPa", Said(t4, 0, "wc", "0.0500"), Said(t4, 0, "hcwc", "0.0000"),
                           Said(t4, 0, "xz231", "0.85"), Said(t4, 0, "xz232", "0.85"), "scz0=0.05", "sz6=不合格",
                           "fbl=±0.0032", "scz1=0", "sz7=合格", "sz5=0.0032", "scz2=0", "sz3=合格", "xszbdl=0.0032",
                           "lmd=0.0032", "scz9=0", "ljrlwd1=合格", "ljrlwd2=0.0016",
                           "bhgxm=示值误差允许:0.0032MPa，实测:0.05MPa;\r\n"};

        // Locomotive gauge at "0.0": 500 (a common point): 500.2, 500.1, 499.8, 499.9 -> E +0.2
        // (the earlier of ±0.2), |H| 0.4, T +0.1. 800: 800.5, 800.3, 799.9, 800.0 -> errors 0.5,
        // 0.3, −0.1, 0 -> 0.5; H 0.6 against 0.3; T 0.2 against −0.1.
        QTest::newRow("locomotive gauge")
            << "机车车辆专用压力表" << "xh1=0.0|szsg=0"
            << "szwd_subyljd4#bzz=500,xz112=500.2,xz121=500.1,xz122=499.8,xz211=499.9;"
               "szwd_subyljd4#bzz=800,xz112=800.5,xz121=800.3,xz122=799.9,xz211=800.0"
            << QStringList{Said(t4, 0, "xz212", "0.2"), Said(t4, 0, "hcwc", "0.4"), Said(t4, 0, "szcz", "0.1"),
                           Said(t4, 1, "xz212", "0.5"), Said(t4, 1, "hcwc", "0.6"), Said(t4, 1, "szcz", "0.2"),
                           "scz0=0.2", "scz1=0.4", "scz2=0.1", "sz6=0.5", "sz7=0.6", "sz3=0.2"};
        // Duplex in the general form: the pair at 400 (red 400.2, 400.1, 399.9, 400.0; black
        // 400.1, 400.0, 399.8, 399.9): red E 0.2, H 0.3, T 0.1 (a − b wins the tie); black E −0.2,
        // H 0.3, T 0.1; pointer difference 0.1 each way, the first kept. The third row has no
        // pair and is no point; no other point: their maxima are 0.
        QTest::newRow("locomotive gauge, duplex")
            << "机车车辆专用压力表" << "szsg=1"
            << "szwd_subyljd4#bzz=400,xz111=红,xz112=400.2,xz121=400.1,xz122=399.9,xz211=400.0;"
               "szwd_subyljd4#bzz=400,xz111=黑,xz112=400.1,xz121=400.0,xz122=399.8,xz211=399.9;"
               "szwd_subyljd4#bzz=600,xz112=600.5,xz121=600.3,xz122=599.9,xz211=600.0"
            << QStringList{Said(t4, 0, "xz212", "0.2"), Said(t4, 0, "hcwc", "0.3"), Said(t4, 0, "szcz", "0.1"),
                           Said(t4, 1, "xz212", "-0.2"), Said(t4, 1, "hcwc", "0.3"), Said(t4, 1, "szcz", "0.1"),
                           Said(t4, 0, "wc", "0.1"), "scz0=0.2", "scz1=0.3", "scz2=0.1", "jyqd=0.1", "sz6=0",
                           "sz7=0", "sz3=0", "jydz=0"};

        // Gas reducer, 2.5, "0.00". High 0 to 16: ±0.40. 10 with 10.00, 10.10 and taps 0.05,
        // −0.02: B = 10.05 − 10.08 = −0.03; error candidates −0.05, −0.08, 0, −0.10. Low 0 to
        // 1.6: 0.8 with 0.81, 0.80, 0.01, −0.01: B 0.03; the point 1.4 lacks readings, so the low
        // gauge's results say nothing yet.
        QTest::newRow("gas reducer")
            << "气体减压器" << "sfsj=2.5级|sz6=0|scz0=16|lc0=0|lc1=1.6|lcdw=MPa"
            << "szwd_subyljd4#bzz=10,xz111=10.00,xz112=10.10,xz121=0.05,xz122=-0.02;"
               "szwd_subyljd1#bzz=0.8,xz11=0.81,xz12=0.80,xz21=0.01,xz22=-0.01;szwd_subyljd1#bzz=1.4,xz11=1.40"
            << QStringList{Said(t4, 0, "wc", "0.03"), "sz7=±0.40", "tszd1=0.03", "tszd2=0.05", "scz4=-0.10",
                           Said(t1, 0, "hcwc", "0.03"), Said(t1, 1, "hcwc", "")};
    }
    void figures()
    {
        QFETCH(QString, djlx);
        QFETCH(QString, fields);
        QFETCH(QString, rows);
        QFETCH(QStringList, expected);
        const HandRecord hand = ParseRecord(fields, rows);
        const VerificationConfig config = GaugeConfig(djlx);
        QVERIFY(config.derive);
        QHash<QString, QString> memoryOf, tableOf;
        for (const DetailTable &t : config.detailTables) {
            memoryOf.insert(t.table, t.memoryName);
            tableOf.insert(t.memoryName, t.table);
        }

        // The derivation, on the record as the editor holds it.
        derivation::StoredRecord record;
        for (auto it = hand.fields.constBegin(); it != hand.fields.constEnd(); ++it)
            record.setField(it.key(), it.value());
        QHash<QString, int> count;
        for (const auto &[table, cells] : hand.rows) {
            const QString memory = memoryOf.value(table);
            const int row = count[table]++;
            for (const DetailTable &t : config.detailTables)
                if (t.table == table)
                    for (const QString &column : t.columns)
                        record.setCell(memory, row, column, cells.value(column));
        }
        QStringList derived;
        for (const derivation::Figure &f : config.derive(record))
            derived << Said(tableOf.value(f.place.table), f.place.row, f.place.column, f.value);
        derived.sort();
        expected.sort();
        QCOMPARE(derived, expected);

        // The oracle, on the record as the database holds it.
        QStringList names, marks;
        QVariantList values;
        for (auto it = hand.fields.constBegin(); it != hand.fields.constEnd(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        names << QStringLiteral("djlx");
        marks << QStringLiteral("?");
        values << djlx;
        QVERIFY(Exec(QStringLiteral("insert into szwd (%1) values (%2)").arg(names.join(u','), marks.join(u',')), values));
        const int id = Scalar(QStringLiteral("select max(id) from szwd")).toInt();
        for (const auto &[table, cells] : hand.rows) {
            QStringList columns{QStringLiteral("fid")}, holes{QStringLiteral("?")};
            QVariantList cellValues{id};
            for (auto it = cells.constBegin(); it != cells.constEnd(); ++it) {
                columns << it.key();
                holes << QStringLiteral("?");
                cellValues << it.value();
            }
            QVERIFY(Exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns.join(u','), holes.join(u',')),
                         cellValues));
        }
        const std::optional<oracle::Entry> entry = oracle::Find(djlx);
        QVERIFY(entry);
        QStringList said;
        for (const oracle::Expected &e : entry->figures(oracle::ReadStored(id, entry->tables)))
            said << Said(e.table, e.row, e.column, e.value);
        said.sort();
        QCOMPARE(said, expected);
    }
};

QK_TEST(TestSzyljEditor)
QK_TEST(TestJdcylbEditor)
QK_TEST(TestGaugeDerivations)
#include "test_gauge_editors.moc"
