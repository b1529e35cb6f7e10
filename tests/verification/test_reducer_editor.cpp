// The gas reducer module on the pressure-family editor: the operator's path through list and
// editor for both gauges (points from the 10/50/90 % dialog, readings typed, errors computed,
// a change of "分辨力" keeping what was typed), save, reopen, the five szwd_submn3 rows of the
// record's own id, copy, delete, and the export into the shipped record read back. Expected
// values are computed by hand from the reducer's rules.
#include "action_registry.h"
#include "dblink.h"
#include "editor_steps.h"
#include "oracle.h"
#include "pressure_actions.h"
#include "generator_editor.h"
#include "reducer_editor.h"
#include "record_store.h"
#include "report_export.h"
#include "report_fields.h"
#include "test_env.h"
#include "test_pages.h"
#include "test_registry.h"
#include "verification_hooks.h"
#include "verification_list.h"
#include "vf_fixture.h"
#include "xlsx_template.h"

#include <QApplication>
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

using QtjyqRig = ModuleEditorRig<Tfmqtjyqbj>;

// Types grid rows from the first data row (row 2) on, each row's cells from column 0.
void typeReducerRows(QTableWidget *grid, const QList<QStringList> &rows)
{
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            if (!rows.at(r).at(c).isEmpty())
                typeCell(grid, 2 + r, c, rows.at(r).at(c));
}

QStringList column(const QTableWidget *grid, int c)
{
    QStringList texts;
    for (int r = 2; r < grid->rowCount(); ++r)
        texts << cellText(grid, r, c);
    return texts;
}

} // namespace

class TestQtjyqEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    VerificationConfig config = QtjyqConfig();

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        Hooks() = VerificationHooks();
    }
    void cleanup() { env.reset(); }

    // A coarser "分辨力" pads what was typed and never rounds it: 10.0125 typed at "0.000" stays
    // 10.0125 at "0.00", 1.6 becomes 1.60, and 保存 stores what was typed.
    void resolutionChangePadsNeverRounds()
    {
        QtjyqRig rig(config, 0, 0);
        pickItem(qobject_cast<QComboBox *>(rig.editor.control("scz2")), "0.000");
        rig.editor.memoryTable("r_temp4")->appendRow({"10"});
        rig.part->RenderGrid(Tfmqtjyqbj::High);
        QTableWidget *high = rig.part->grid(Tfmqtjyqbj::High);
        typeCell(high, 2, 1, "10.0125");
        typeCell(high, 2, 2, "1.6");
        pickItem(qobject_cast<QComboBox *>(rig.editor.control("scz2")), "0.00");
        QCOMPARE(cellText(high, 2, 1) + u' ' + cellText(high, 2, 2), QString("10.0125 1.60"));
        pickItem(qobject_cast<QComboBox *>(rig.editor.control("scz2")), "0.0");
        QCOMPARE(cellText(high, 2, 1) + u' ' + cellText(high, 2, 2), QString("10.0125 1.6"));
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QVERIFY2(!rig.editor.isVisible(), qPrintable(env->seam.infos.join('|')));
        QCOMPARE(Scalar("select xz111 from szwd_subyljd4 where fid=(select max(id) from szwd)").toString(),
                 QString("10.0125"));
    }

    // A refused point setting or computation says why, changes nothing and leaves the grid as
    // it was.
    void refusals_data()
    {
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("gaugeClass");
        QTest::addColumn<bool>("compute");
        QTest::addColumn<QString>("message");
        QTest::newRow("points, blank upper limit") << "0" << "" << "2.5级" << false
                                                   << "请输入正确的量程下限和上限，以及量程单位";
        QTest::newRow("points, limit no number") << "0" << "1.6a" << "2.5级" << false << "“量程上限”中的“1.6a”不是有效的数字！";
        QTest::newRow("compute, no class") << "0" << "1.6" << "" << true << "请选择准确度等级！";
        QTest::newRow("compute, blank limit") << "" << "1.6" << "2.5级" << true << "请输入量程下限！";
    }
    void refusals()
    {
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        QFETCH(QString, gaugeClass);
        QFETCH(bool, compute);
        QFETCH(QString, message);
        QtjyqRig rig(config, 0, 0);
        rig.set("sfsj", gaugeClass);
        rig.set("lc0", lower);
        rig.set("lc1", upper);
        QTest::mouseClick(rig.part->button(Tfmqtjyqbj::Low, compute ? TestPages::Compute : TestPages::Points),
                          Qt::LeftButton);
        QCOMPARE(env->seam.infos, QStringList{message});
        QVERIFY(rig.get("scz6").isEmpty());
        QCOMPARE(rig.part->grid(Tfmqtjyqbj::Low)->rowCount(), 3);
    }

    // A blank reading is not a reading of 0: the computation stops at the first blank cell it
    // needs and points at it, and writes nothing: neither the allowance nor the results.
    void blankReadingStopsTheComputation()
    {
        QtjyqRig rig(config, 0, 0);
        rig.set("sfsj", "2.5级");
        rig.set("lc0", "0");
        rig.set("lc1", "1.6");
        QTableWidget *grid = rig.part->grid(Tfmqtjyqbj::Low);
        typeReducerRows(grid, {{"0.8", "0.82", "0.81", "", "0"}});
        QTest::mouseClick(rig.part->button(Tfmqtjyqbj::Low, TestPages::Compute), Qt::LeftButton);
        QCOMPARE(env->seam.infos.size(), 1);
        QVERIFY2(env->seam.infos.first().contains(QStringLiteral("尚未填写")), qPrintable(env->seam.infos.first()));
        QCOMPARE(grid->currentRow(), 2);
        QCOMPARE(grid->currentColumn(), 3);
        QVERIFY(rig.get("scz6").isEmpty());
        QVERIFY(rig.get("ljrlwd1").isEmpty());
        QVERIFY(cellText(grid, 2, 5).isEmpty());
    }

    // A reducer with a 0-16 MPa inlet gauge and a 0-1.6 MPa outlet gauge, class 2.5级, from the
    // list's "新增" to the export, then copy and delete through the list.
    void userPath()
    {
        env->seam.documentsOpen = false;
        QVERIFY(installShippedTemplate(QStringLiteral("气体减压器校准记录.xlsx")));
        VerificationList list(config);
        list.setAttribute(Qt::WA_DeleteOnClose, false);
        list.show();

        int id = 0;
        {
            QtjyqRig rig(config, 0, 0);
            QCOMPARE(visibleTabs(rig.editor.pages()), (QStringList{"基本信息", "高压", "低压", "结论及其它信息"}));
            QCOMPARE(rig.get("jdff"), QString("气体减压器"));
            QCOMPARE(rig.get("lcdw"), QString("MPa"));
            QCOMPARE(rig.get("yjwj"), QString("《JJF 1328-2011 带弹簧管压力表的气体减压器校准规范》"));
            QVERIFY(rig.get("jydz").isEmpty());
            QCOMPARE(comboItems(qobject_cast<QComboBox *>(rig.editor.control("sfsj"))), (QStringList{"2.5级", "4.0级"}));
            QVERIFY(rig.part->button(Tfmqtjyqbj::High, TestPages::Run)->isHidden());
            rig.set("sbmc", "气体减压器");
            rig.set("xhgg", "YQD-6");
            rig.set("wtdw", "某气体厂");
            rig.set("sfsj", "2.5级");
            QCOMPARE(comboItems(rig.editor.verdictBox()), (QStringList{"符合2.5级 ", "不符合2.5级 ", "合格", "不合格"}));
            rig.set("scz3", "H-01");
            rig.set("sz6", "0");
            rig.set("scz0", "16");
            QCOMPARE(rig.get("fbl"), QString("(0～16)"));
            rig.set("sz5", "L-01");
            rig.set("lc0", "0");
            rig.set("lc1", "1.6");
            QCOMPARE(rig.get("lc"), QString("(0～1.6)"));

            // High gauge: 10 %, 50 %, 90 % of 16 MPa.
            QTableWidget *high = rig.part->grid(Tfmqtjyqbj::High);
            QCOMPARE(cellText(high, 0, 0), QString("\r  标准压力"));
            QCOMPARE(high->columnSpan(0, 1), 2);
            QCOMPARE(cellText(high, 1, 4), QString("  降压"));
            acceptPointDialogWhenOpen();
            QTest::mouseClick(rig.part->button(Tfmqtjyqbj::High, TestPages::Points), Qt::LeftButton);
            QCOMPARE(column(high, 0), (QStringList{"1.6", "8", "14.4"}));
            // Row by row: B = (A↑ + T↑) − (A↓ + T↓) is −0.01, −0.07, −0.10; the tap shift 0.01,
            // then 0.02 and 0.03 in row 2, kept against −0.03 in row 3 (a tie); the error
            // S − reading is −0.05 in row 1 (tied by 8 − 8.05 in row 2), then 14.4 − 14.27 = 0.13.
            typeReducerRows(high, {{"", "1.62", "1.65", "0.01", "-0.01"},
                                   {"", "7.96", "8.02", "0.02", "0.03"},
                                   {"", "14.3", "14.35", "-0.03", "0.02"}});
            QTest::mouseClick(rig.part->button(Tfmqtjyqbj::High, TestPages::Compute), Qt::LeftButton);
            QVERIFY2(env->seam.infos.isEmpty(), qPrintable(env->seam.infos.join('|')));
            QCOMPARE(rig.get("sz7"), QString("±0.40"));
            QCOMPARE(column(high, 5), (QStringList{"0.01", "0.07", "0.10"}));
            QCOMPARE(rig.get("tszd1"), QString("0.10"));
            QCOMPARE(rig.get("tszd2"), QString("0.03"));
            QCOMPARE(rig.get("scz4"), QString("0.13"));

            // A change of "分辨力", picked from its list, keeps what was typed and computed, in
            // the new format.
            pickItem(qobject_cast<QComboBox *>(rig.editor.control("scz2")), "0.000");
            QCOMPARE(column(high, 1), (QStringList{"1.620", "7.960", "14.300"}));
            QCOMPARE(column(high, 5), (QStringList{"0.010", "0.070", "0.100"}));
            QCOMPARE(column(high, 0), (QStringList{"1.6", "8", "14.4"}));
            QTest::mouseClick(rig.part->button(Tfmqtjyqbj::High, TestPages::Compute), Qt::LeftButton);
            QCOMPARE(rig.get("sz7"), QString("±0.400"));
            QCOMPARE(rig.get("scz4"), QString("0.130"));

            // Low gauge: 0.2, 0.8, 1.4 MPa; its grid shows what is typed. |B| 0, 0.01, 0.01
            // (the tie keeps row 2); errors 0, −0.02 (row 2 first), −0.01.
            QTableWidget *low = rig.part->grid(Tfmqtjyqbj::Low);
            acceptPointDialogWhenOpen();
            QTest::mouseClick(rig.part->button(Tfmqtjyqbj::Low, TestPages::Points), Qt::LeftButton);
            QCOMPARE(column(low, 0), (QStringList{"0.2", "0.8", "1.4"}));
            typeReducerRows(low, {{"", "0.2", "0.2", "0", "0"}, {"", "0.82", "0.81", "0", "0"}, {"", "1.41", "1.40", "0", "0"}});
            QTest::mouseClick(rig.part->button(Tfmqtjyqbj::Low, TestPages::Compute), Qt::LeftButton);
            QVERIFY2(env->seam.infos.isEmpty(), qPrintable(env->seam.infos.join('|')));
            QCOMPARE(rig.get("scz6"), QString("±0.040"));
            QCOMPARE(column(low, 5), (QStringList{"0.000", "0.010", "0.010"}));
            QCOMPARE(rig.get("ljrlwd1"), QString("0.010"));
            QCOMPARE(rig.get("tszd9"), QString("0.000"));
            QCOMPARE(rig.get("tszd5"), QString("-0.020"));
            rig.set("scz9", "合格");
            rig.set("jydz", "动作正常");

            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QCOMPARE(rig.editor.result(), int(QDialog::Accepted));
            id = rig.editor.record().id();
            QCOMPARE(oracle::Disagreements(id), QStringList());
        }
        QVERIFY(id > 0);
        // Both gauges' hysteresis is kept as 误差计算 wrote it (0.010, not 0.01): a fresh
        // computation writes the same text.
        QCOMPARE(Scalar("select group_concat(bzz||'/'||xz111||'/'||wc, ' ') from szwd_subyljd4 where fid=?", {id}).toString(),
                 QString("1.6/1.620/0.010 8/7.960/0.070 14.4/14.300/0.100"));
        QCOMPARE(Scalar("select group_concat(bzz||'/'||xz12||'/'||hcwc, ' ') from szwd_subyljd1 where fid=?", {id}).toString(),
                 QString("0.2/0.2/0.000 0.8/0.81/0.010 1.4/1.40/0.010"));
        QCOMPARE(Scalar("select count(*) from szwd_submn3 where fid=?", {id}).toInt(), 5);
        QCOMPARE(Scalar("select fbl||'/'||lc||'/'||sz7||'/'||scz6||'/'||scz4||'/'||tszd5||'/'||jydz||'/'||coalesce(jyqd,'-') "
                        "||'/'||scz9 from szwd where id=?", {id}).toString(),
                 QString("(0～16)/(0～1.6)/±0.400/±0.040/0.130/-0.020/动作正常/-/合格"));

        // The rows of szwd_submn3 are the record's own: edited ones come back and stay five.
        QVERIFY(dm->ExecSql(QStringLiteral("update szwd_submn3 set bzz='k1', hcwc='0.5' where id=(select min(id) from szwd_submn3 where fid=?)"), {id}));
        {
            QtjyqRig rig(config, id, 1);
            QCOMPARE(cellText(rig.part->grid(Tfmqtjyqbj::High), 3, 1), QString("7.960"));
            QCOMPARE(cellText(rig.part->grid(Tfmqtjyqbj::Low), 3, 2), QString("0.81"));
            QCOMPARE(comboItems(rig.editor.verdictBox()).first(), QString("符合2.5级 "));
            // An edited record keeps its basis text.
            rig.set("yjwj", "自编规程");
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QCOMPARE(rig.editor.result(), int(QDialog::Accepted));
        }
        QCOMPARE(Scalar("select count(*) from szwd_submn3 where fid=?", {id}).toInt(), 5);
        QCOMPARE(Scalar("select bzz||hcwc from szwd_submn3 where fid=? order by id limit 1", {id}).toString(), QString("k10.5"));
        QCOMPARE(Scalar("select yjwj from szwd where id=?", {id}).toString(), QString("自编规程"));

        // The record in its shipped template: the high gauge's rows from row 16, the low
        // gauge's from row 25, the results beside their captions.
        {
            QtjyqRig rig(config, id, 1);
            QVERIFY(printWithTemplate(rig.editor, QStringLiteral("气体减压器校准记录.xlsx")));
            XlsxTemplate record;
            QVERIFY(record.open(ReportOutputFolder() + QLatin1Char('/') + rig.get("zsbh")
                                + QStringLiteral("气体减压器校准记录.xlsx")));
            QCOMPARE(record.cellText(0, 17), QString("8"));
            QCOMPARE(record.cellText(1, 17), QString("7.960"));
            QCOMPARE(record.cellText(5, 18), QString("0.100"));
            QCOMPARE(record.cellText(0, 25), QString("0.2"));
            QCOMPARE(record.cellText(5, 26), QString("0.010"));
            QCOMPARE(record.cellText(3, 13), QString("(0～16)"));
            QCOMPARE(record.cellText(6, 13), QString("±0.400"));
            QCOMPARE(record.cellText(6, 28), QString("-0.020"));
            QCOMPARE(record.cellText(5, 30), QString("动作正常"));
            QCOMPARE(record.cellText(0, 12), QString("高压表"));
        }

        // Copy through the list: both gauges' rows come along, the basis text is the
        // reducer's again, and szwd_submn3 starts empty: five blank rows.
        QVERIFY(list.FindRecords());
        QCOMPARE(list.q_show()->rowCount(), 1);
        const int copy = copyThroughList(list, id, [](VerificationEditor &editor) {
            QCOMPARE(editor.fieldText("yjwj"), QString("《JJF 1328-2011 带弹簧管压力表的气体减压器校准规范》"));
            QCOMPARE(cellText(Tfmqtjyqbj::of(editor)->grid(Tfmqtjyqbj::High), 4, 0), QString("14.4"));
        });
        QVERIFY(copy > 0 && copy != id);
        QCOMPARE(Scalar("select count(*) from szwd_subyljd4 where fid=?", {copy}).toInt(), 3);
        QCOMPARE(Scalar("select count(*) from szwd_subyljd1 where fid=?", {copy}).toInt(), 3);
        QCOMPARE(Scalar("select count(*) from szwd_submn3 where fid=? and coalesce(bzz,'')='' and coalesce(hcwc,'')=''",
                        {copy}).toInt(), 5);

        // Delete the original through the list: no row with its id is left in any table.
        QVERIFY(chooseListRow(list, id));
        list.DeleteRecord();
        QCOMPARE(env->seam.infos.last(), QString("删除成功！"));
        QCOMPARE(RowsOfRecord(id, {"szwd_subyljd1", "szwd_subyljd4", "szwd_sub2", "szwd_submn3", "szwd_bzj"}), 0);
        QCOMPARE(Scalar("select count(*) from szwd_submn3 where fid=?", {copy}).toInt(), 5);
    }

    // A high-pressure hysteresis that is no number is refused before the save, naming the
    // cell; nothing is written and the grid keeps it.
    void nonNumberHysteresisIsRefused()
    {
        QtjyqRig rig(config, 0, 0);
        QTableWidget *high = rig.part->grid(Tfmqtjyqbj::High);
        typeReducerRows(high, {{"8", "8.01", "8.02", "0", "0", "x"}});
        const int before = Scalar("select count(*) from szwd").toInt();
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QVERIFY(rig.editor.isVisible());
        QCOMPARE(env->seam.infos, QStringList{QStringLiteral("第1个检定点的“回程误差”中的“x”不是有效的数字！")});
        QCOMPARE(high->currentRow(), 2);
        QCOMPARE(high->currentColumn(), 5);
        QCOMPARE(Scalar("select count(*) from szwd").toInt(), before);
        QCOMPARE(cellText(high, 2, 5), QString("x"));
    }

    // Every shipped binding of the reducer's and the generator's templates names a control the
    // editor has and a cell of the sheet.
    void shippedBindingsFitTheEditors_data()
    {
        QTest::addColumn<bool>("reducer");
        QTest::addColumn<QString>("templateName");
        QTest::newRow("gas reducer") << true << "气体减压器校准记录.xlsx";
        QTest::newRow("pressure generator") << false << "自动标准压力发生器检定记录.xlsx";
    }
    void shippedBindingsFitTheEditors()
    {
        QFETCH(bool, reducer);
        QFETCH(QString, templateName);
        VerificationEditor editor(reducer ? config : BzylfsqConfig());
        editor.show();
        QSqlQuery q(dm->ADOC);
        QVERIFY(q.prepare(QStringLiteral("select lt1, lt2 from bb where fname=? and bbname=?")));
        q.addBindValue(editor.config().editorName);
        q.addBindValue(templateName);
        QVERIFY(q.exec());
        QStringList controls;
        while (q.next()) {
            controls << q.value(0).toString();
            QVERIFY2(reportfields::FindComponent(&editor, q.value(0).toString()), qPrintable(q.value(0).toString()));
            int column = 0, row = 0;
            QVERIFY(reportfields::ParseBindingCell(q.value(1).toString(), &column, &row));
        }
        // Both grids of a gauge, or all three of the generator, are bound.
        for (const char *grid : {"advs4", "advs2"})
            QVERIFY2(controls.contains(QLatin1String(grid)), grid);
        QVERIFY(reducer || controls.contains(QStringLiteral("advs3")));
        QVERIFY(controls.size() > 40);
    }

    // The menu entries of the gas reducer and the pressure generator open their lists.
    void menuActionsOpenTheirLists_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("listName");
        QTest::addColumn<QString>("caption");
        QTest::newRow("gas reducer") << "act_ec_qtjyq" << "Tfmqtjyq" << "带弹簧管压力表的气体减压器";
        QTest::newRow("pressure generator") << "act_ec_bzylfsq" << "Tfmbzylfsq" << "自动标准压力发生器";
    }
    void menuActionsOpenTheirLists()
    {
        QFETCH(QString, action);
        QFETCH(QString, listName);
        QFETCH(QString, caption);
        RegisterPressureActions();
        const ActionRegistry::Handler open = ActionRegistry::instance().find(action);
        QVERIFY(open);
        open();
        VerificationList *list = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == listName && w->isVisible())
                list = qobject_cast<VerificationList *>(w);
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), caption);
        list->close();
    }
};

QK_TEST(TestQtjyqEditor)
#include "test_reducer_editor.moc"
