// The automatic standard pressure generator module on the pressure-family editor: the three
// grids drawn with their headers, the operator's path (points from the pressure point dialog,
// indication readings typed, allowances, means, stability, error and hysteresis computed, a
// change of "分辨力" keeping what was typed, the typed control-stability and rise-and-fall
// pages), save, reopen, copy (the rise-and-fall rows stay behind), delete, and the export into
// the shipped record read back. Expected values are computed by hand from the generator's
// rules.
#include "generator_editor.h"
#include "dblink.h"
#include "editor_steps.h"
#include "record_store.h"
#include "report_export.h"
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
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace vftest;

namespace {

using BzylfsqRig = ModuleEditorRig<Tfmbzylfsqbj>;

// Types rows from `firstRow` on, each row's cells from column 0 (empty texts are skipped).
void typeGeneratorRows(QTableWidget *grid, int firstRow, const QList<QStringList> &rows)
{
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            if (!rows.at(r).at(c).isEmpty())
                typeCell(grid, firstRow + r, c, rows.at(r).at(c));
}

QStringList generatorColumn(const QTableWidget *grid, int firstRow, int c)
{
    QStringList texts;
    for (int r = firstRow; r < grid->rowCount(); ++r)
        texts << cellText(grid, r, c);
    return texts;
}

// The basic fields of a generator of 0 to 10 MPa.
void describeGenerator(BzylfsqRig &rig, const QString &generatorClass)
{
    rig.set("sbmc", "自动标准压力发生器");
    rig.set("xhgg", "ZY-10");
    rig.set("wtdw", "某计量站");
    rig.set("sfsj", generatorClass);
    rig.set("lc0", "0");
    rig.set("lc1", "10");
    rig.set("lcdw", "MPa");
}

} // namespace

class TestBzylfsqEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    VerificationConfig config = BzylfsqConfig();

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        Hooks() = VerificationHooks();
    }
    void cleanup() { env.reset(); }

    // A new record: its pages, defaults, disabled buttons, and the three grids with their
    // headers (the unit as chosen when drawn) and their empty rows.
    void newRecord()
    {
        BzylfsqRig rig(config, 0, 0);
        QCOMPARE(visibleTabs(rig.editor.pages()),
                 (QStringList{"基本信息", "示值检定", "控制稳定性", "升/降压过程", "结论及其它信息"}));
        QCOMPARE(rig.get("jdff"), QString("自动标准压力发生器"));
        QCOMPARE(rig.get("yjwj"), QString("《JJG 1107-2015 自动标准压力发生器》"));
        QCOMPARE(rig.get("scz9"), QString("合格"));
        QCOMPARE(rig.get("jydz"), QString(">20MΩ"));
        QVERIFY(rig.part->button(Tfmbzylfsqbj::Indication, TestPages::Points)->isEnabled());
        QVERIFY(!rig.part->button(Tfmbzylfsqbj::Indication, TestPages::Run)->isEnabled());
        for (auto page : {Tfmbzylfsqbj::Stability, Tfmbzylfsqbj::RiseFall})
            for (auto step : {TestPages::Points, TestPages::Run, TestPages::Compute})
                QVERIFY(!rig.part->button(page, step)->isEnabled());
        QCOMPARE(rig.part->button(Tfmbzylfsqbj::RiseFall, TestPages::Compute)->text(), QString("数据计算"));
        QVERIFY(!rig.editor.findChild<QPushButton *>(QStringLiteral("RzBitBtn8")));

        QTableWidget *indication = rig.part->grid(Tfmbzylfsqbj::Indication);
        QCOMPARE(indication->columnCount(), 8);
        QCOMPARE(indication->rowCount(), 5);
        QCOMPARE(cellText(indication, 0, 3), QString("                             示值误差检定"));
        QCOMPARE(cellText(indication, 2, 5), QString("          第二次循环 "));
        QCOMPARE(cellText(indication, 3, 6), QString("  反行程"));
        QCOMPARE(indication->rowSpan(2, 7), 2);
        QTableWidget *stability = rig.part->grid(Tfmbzylfsqbj::Stability);
        QCOMPARE(stability->columnCount(), 10);
        QCOMPARE(stability->rowCount(), 9);
        QCOMPARE(cellText(stability, 3, 8), QString("最小值"));
        QCOMPARE(stability->columnSpan(0, 1), 8);
        QTableWidget *riseFall = rig.part->grid(Tfmbzylfsqbj::RiseFall);
        QCOMPARE(riseFall->columnCount(), 6);
        QCOMPARE(riseFall->rowCount(), 8);
        QCOMPARE(cellText(riseFall, 2, 2), QString("示值平均值"));
        QCOMPARE(cellText(riseFall, 0, 5), QString("\r 控制超测量\r   /回测量 \r   ()"));

        // The range text is the bracketed one on every change; the class relabels the verdicts.
        describeGenerator(rig, "0.1级");
        QCOMPARE(rig.get("lc"), QString("(0～10)MPa"));
        QCOMPARE(rig.editor.verdictBox()->itemText(1), QString("不符合0.1级 "));
    }

    // A refused point setting or computation says why and changes nothing.
    void refusals_data()
    {
        QTest::addColumn<QString>("generatorClass");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("compute");
        QTest::addColumn<QString>("message");
        QTest::newRow("points, no unit") << "0.5级" << "10" << "" << false << "请输入正确的量程下限和上限，以及量程单位";
        QTest::newRow("points, limit no number") << "0.5级" << "1O" << "MPa" << false << "“量程上限”中的“1O”不是有效的数字！";
        QTest::newRow("compute, no class") << "" << "10" << "MPa" << true << "请选择准确度等级！";
        QTest::newRow("compute, limit no number") << "0.5级" << "1O" << "MPa" << true << "“量程上限”中的“1O”不是有效的数字！";
    }
    void refusals()
    {
        QFETCH(QString, generatorClass);
        QFETCH(QString, upper);
        QFETCH(QString, unit);
        QFETCH(bool, compute);
        QFETCH(QString, message);
        BzylfsqRig rig(config, 0, 0);
        describeGenerator(rig, generatorClass);
        rig.set("lc1", upper);
        rig.set("lcdw", unit);
        QTest::mouseClick(rig.part->button(Tfmbzylfsqbj::Indication, compute ? TestPages::Compute : TestPages::Points),
                          Qt::LeftButton);
        QCOMPARE(env->seam.infos, QStringList{message});
        QVERIFY(rig.get("scz3").isEmpty());
        QCOMPARE(rig.part->grid(Tfmbzylfsqbj::Indication)->rowCount(), 5);
    }

    // A record whose cycles box reads "0" has no cycle count: points and computation refuse.
    void noCycleCount()
    {
        int id = 0;
        {
            BzylfsqRig rig(config, 0, 0);
            describeGenerator(rig, "0.5级");
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            id = rig.editor.record().id();
        }
        QVERIFY(id > 0);
        QVERIFY(dm->ExecSql(QStringLiteral("update szwd set xszbdl='0' where id=?"), {id}));
        BzylfsqRig rig(config, id, 1);
        QCOMPARE(rig.part->CycleCount(), 0);
        for (auto step : {TestPages::Points, TestPages::Compute})
            QTest::mouseClick(rig.part->button(Tfmbzylfsqbj::Indication, step), Qt::LeftButton);
        QCOMPARE(env->seam.infos, (QStringList{"请选择循环次数！", "请选择循环次数！"}));
    }

    // A blank cycle reading is not a reading of 0: the computation stops naming the cell and
    // writes nothing, neither the allowances nor the results.
    void blankReadingStopsTheComputation()
    {
        BzylfsqRig rig(config, 0, 0);
        describeGenerator(rig, "0.5级");
        QTableWidget *grid = rig.part->grid(Tfmbzylfsqbj::Indication);
        typeGeneratorRows(grid, 4, {{"5", "", "", "5.02", "4.98"}});
        QTest::mouseClick(rig.part->button(Tfmbzylfsqbj::Indication, TestPages::Compute), Qt::LeftButton);
        QCOMPARE(env->seam.infos.size(), 1);
        QVERIFY2(env->seam.infos.first().contains(QStringLiteral("尚未填写")), qPrintable(env->seam.infos.first()));
        QCOMPARE(grid->currentRow(), 4);
        QCOMPARE(grid->currentColumn(), 5);
        QVERIFY(rig.get("scz3").isEmpty());
        QVERIFY(rig.get("sz6").isEmpty());
        QVERIFY(cellText(grid, 4, 7).isEmpty());
    }

    // A mean that is no number is refused before the save, naming the cell; nothing is written.
    void nonNumberMeanIsRefused()
    {
        BzylfsqRig rig(config, 0, 0);
        QTableWidget *grid = rig.part->grid(Tfmbzylfsqbj::Indication);
        typeGeneratorRows(grid, 4, {{"5", "", "", "5.01", "5.00", "5.01", "5.00", "5.0l"}});
        const int before = Scalar("select count(*) from szwd").toInt();
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QVERIFY(rig.editor.isVisible());
        QCOMPARE(env->seam.infos, QStringList{QStringLiteral("第1个检定点的“平均值”中的“5.0l”不是有效的数字！")});
        QCOMPARE(grid->currentRow(), 4);
        QCOMPARE(grid->currentColumn(), 7);
        QCOMPARE(Scalar("select count(*) from szwd").toInt(), before);
        QCOMPARE(cellText(grid, 4, 7), QString("5.0l"));
    }

    // A coarser "分辨力" draws the grid again padded, never rounded: the readings typed finer
    // than it stay as typed, and "误差计算" works from them. Readings 5.064, 4.968, 5.032,
    // 4.976 at 5: mean 20.04 / 4 = 5.01 → 5.0; error 5 − 5.064 = −0.064 → −0.1; hysteresis
    // 5.064 − 4.968 = 0.096 → 0.1; no stability check.
    void resolutionChangeKeepsTypedReadings()
    {
        BzylfsqRig rig(config, 0, 0);
        describeGenerator(rig, "0.5级");
        QTableWidget *grid = rig.part->grid(Tfmbzylfsqbj::Indication);
        typeGeneratorRows(grid, 4, {{"5", "", "", "5.064", "4.968", "5.032", "4.976"}});
        pickItem(qobject_cast<QComboBox *>(rig.editor.control("scz2")), "0.0");
        QCOMPARE(QStringList({cellText(grid, 4, 0), cellText(grid, 4, 3), cellText(grid, 4, 4)}),
                 (QStringList{"5.0", "5.064", "4.968"}));
        QTest::mouseClick(rig.part->button(Tfmbzylfsqbj::Indication, TestPages::Compute), Qt::LeftButton);
        QVERIFY2(env->seam.infos.isEmpty(), qPrintable(env->seam.infos.join('|')));
        QCOMPARE(cellText(grid, 4, 7), QString("5.0"));
        QCOMPARE(rig.get("sz6") + u' ' + rig.get("fbl") + u' ' + rig.get("scz4") + u' ' + rig.get("scz3"),
                 QString("-0.1 0.1 0.0 ±0.05"));
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QVERIFY2(!rig.editor.isVisible(), qPrintable(env->seam.infos.join('|')));
        QCOMPARE(Scalar("select xz121||'/'||xz122||'/'||xz131||'/'||xz132||'/'||wc from szwd_subyljd4 where fid=?",
                        {rig.editor.record().id()})
                     .toString(),
                 QString("5.064/4.968/5.032/4.976/5"));
    }

    // A 0-10 MPa generator of class 0.5级 (MPE 0.05) from the list's "新增" to the export,
    // then copy and delete through the list.
    void userPath()
    {
        env->seam.documentsOpen = false;
        QVERIFY(installShippedTemplate(QStringLiteral("自动标准压力发生器检定记录.xlsx")));
        VerificationList list(config);
        list.setAttribute(Qt::WA_DeleteOnClose, false);
        list.show();

        int id = 0;
        {
            BzylfsqRig rig(config, 0, 0);
            describeGenerator(rig, "0.5级");
            QTableWidget *grid = rig.part->grid(Tfmbzylfsqbj::Indication);
            acceptPointDialogWhenOpen([](PointDialog *dialog) { QCOMPARE(dialog->PointCount(), 5); });
            QTest::mouseClick(rig.part->button(Tfmbzylfsqbj::Indication, TestPages::Points), Qt::LeftButton);
            QCOMPARE(cellText(grid, 0, 0), QString("\r 标准器示值\r    (MPa)"));
            QCOMPARE(generatorColumn(grid, 4, 0), (QStringList{"0.00", "2.50", "5.00", "7.50", "10.00"}));
            // Stability m − c1, m − c2: −0.01 and 0.01 at 2.5, −0.03 at 5 (0.03 at 10 ties);
            // error m − c3..c6: −0.02 at 2.5 (tied at 5), −0.03 at 10, kept against the +0.03
            // after it; hysteresis c3 − c4, c5 − c6: 0.03 at 2.5 (tied at 5 and at 10), then
            // −0.04 at 10. Means: 10.02/4 = 2.505, 20.03/4 = 5.0075, 30.02/4 = 7.505,
            // 40.01/4 = 10.0025, half away from zero.
            typeGeneratorRows(grid, 4, {{"", "", "", "0.00", "0.00", "0.00", "0.00"},
                                        {"", "2.51", "2.49", "2.51", "2.50", "2.52", "2.49"},
                                        {"", "5.03", "4.98", "5.02", "4.99", "5.01", "5.01"},
                                        {"", "", "", "7.50", "7.51", "7.50", "7.51"},
                                        {"", "10.02", "9.97", "10.03", "10.00", "9.97", "10.01"}});
            QTest::mouseClick(rig.part->button(Tfmbzylfsqbj::Indication, TestPages::Compute), Qt::LeftButton);
            QVERIFY2(env->seam.infos.isEmpty(), qPrintable(env->seam.infos.join('|')));
            QCOMPARE(rig.get("scz3"), QString("±0.050"));
            QCOMPARE(rig.get("scz5"), QString("0.050"));
            QCOMPARE(rig.get("scz0"), QString("0.050"));
            QCOMPARE(generatorColumn(grid, 4, 7), (QStringList{"0.00", "2.51", "5.01", "7.51", "10.00"}));
            QCOMPARE(rig.get("sz6"), QString("-0.03"));
            QCOMPARE(rig.get("fbl"), QString("0.04"));
            QCOMPARE(rig.get("scz4"), QString("0.03"));

            // A change of "分辨力", picked from its list, draws the grid again in the new format
            // from what it shows.
            pickItem(qobject_cast<QComboBox *>(rig.editor.control("scz2")), "0.000");
            QCOMPARE(generatorColumn(grid, 4, 3), (QStringList{"0.000", "2.510", "5.020", "7.500", "10.030"}));
            QCOMPARE(cellText(grid, 6, 7), QString("5.010"));
            QCOMPARE(cellText(grid, 6, 0), QString("5.000"));
            // The format sets the results' digits: they are computed again in it before a save.
            QTest::mouseClick(rig.part->button(Tfmbzylfsqbj::Indication, TestPages::Compute), Qt::LeftButton);
            QVERIFY2(env->seam.infos.isEmpty(), qPrintable(env->seam.infos.join('|')));
            QCOMPARE(generatorColumn(grid, 4, 7), (QStringList{"0.000", "2.505", "5.008", "7.505", "10.003"}));

            // Typed pages: a control-stability row without a point is not kept; the rise and
            // fall grid keeps all five rows.
            QTableWidget *stability = rig.part->grid(Tfmbzylfsqbj::Stability);
            typeGeneratorRows(stability, 4, {{"5", "5.002", "4.998", "5.001", "4.999", "5.002", "4.999", "5.001", "4.998", "0.004"},
                                             {"", "1"}});
            typeGeneratorRows(rig.part->grid(Tfmbzylfsqbj::RiseFall), 3, {{"5", "5.02", "5.001", "4.99", "4.999", "0.02"}});
            rig.set("sz5", "0.004");
            rig.set("tszd1", "0.000");
            rig.set("ljrlwd1", "0.001");

            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QCOMPARE(rig.editor.result(), int(QDialog::Accepted));
            id = rig.editor.record().id();
        }
        QVERIFY(id > 0);
        QCOMPARE(Scalar("select group_concat(bzz||'/'||xz121||'/'||wc, ' ') from szwd_subyljd4 where fid=?", {id}).toString(),
                 QString("0.000/0.000/0 2.500/2.510/2.505 5.000/5.020/5.008 7.500/7.500/7.505 10.000/10.030/10.003"));
        QCOMPARE(Scalar("select count(*) from szwd_subyljd1 where fid=?", {id}).toInt(), 1);
        QCOMPARE(Scalar("select bzz||'/'||xz42||'/'||hcwc from szwd_subyljd1 where fid=?", {id}).toString(),
                 QString("5/4.998/0.004"));
        QCOMPARE(Scalar("select count(*) from szwd_submn3 where fid=?", {id}).toInt(), 5);
        QCOMPARE(Scalar("select bzz||'/'||xz12||'/'||hcwc from szwd_submn3 where fid=? order by id limit 1", {id}).toString(),
                 QString("5/5.001/0.02"));
        QCOMPARE(Scalar("select lc||'/'||sz6||'/'||fbl||'/'||scz4||'/'||scz3||'/'||sz5 from szwd where id=?", {id}).toString(),
                 QString("(0～10)MPa/-0.030/0.040/0.030/±0.0500/0.004"));

        // Reopened: the grids as saved, in the record's format.
        {
            BzylfsqRig rig(config, id, 1);
            QCOMPARE(cellText(rig.part->grid(Tfmbzylfsqbj::Indication), 5, 7), QString("2.505"));
            QCOMPARE(cellText(rig.part->grid(Tfmbzylfsqbj::Stability), 4, 9), QString("0.004"));
            QCOMPARE(cellText(rig.part->grid(Tfmbzylfsqbj::RiseFall), 3, 1), QString("5.020"));
            QCOMPARE(rig.editor.verdictBox()->itemText(0), QString("符合0.5级 "));

            // The shipped record: advs4 from row 16, advs2 from row 35, advs3 from row 45.
            QVERIFY(printWithTemplate(rig.editor, QStringLiteral("自动标准压力发生器检定记录.xlsx")));
            XlsxTemplate record;
            QVERIFY(record.open(ReportOutputFolder() + QLatin1Char('/') + rig.get("zsbh")
                                + QStringLiteral("自动标准压力发生器检定记录.xlsx")));
            QCOMPARE(record.cellText(0, 18), QString("5.000"));
            QCOMPARE(record.cellText(7, 18), QString("5.008"));
            QCOMPARE(record.cellText(1, 20), QString("10.020"));
            QCOMPARE(record.cellText(9, 35), QString("0.004"));
            QCOMPARE(record.cellText(5, 45), QString("0.020"));
            QCOMPARE(record.cellText(4, 26), QString("-0.030"));
            QCOMPARE(record.cellText(1, 26), QString("±0.0500"));
            QCOMPARE(record.cellText(8, 27), QString("0.001"));
            QCOMPARE(record.cellText(0, 11), QString("示值检定"));
        }

        // Copy through the list: indication and control-stability rows come along, the rise
        // and fall rows (the record's own) do not: the copy saves five blank ones.
        QVERIFY(dm->ExecSql(QStringLiteral("update szwd set yjwj='自编规程' where id=?"), {id}));
        QVERIFY(list.FindRecords());
        QCOMPARE(list.q_show()->rowCount(), 1);
        const int copy = copyThroughList(list, id, [](VerificationEditor &editor) {
            Tfmbzylfsqbj *part = Tfmbzylfsqbj::of(editor);
            QCOMPARE(editor.fieldText("yjwj"), QString("《JJG 1107-2015 自动标准压力发生器》"));
            QCOMPARE(cellText(part->grid(Tfmbzylfsqbj::Indication), 8, 0), QString("10.000"));
            QCOMPARE(cellText(part->grid(Tfmbzylfsqbj::Stability), 4, 0), QString("5.000"));
            QVERIFY(cellText(part->grid(Tfmbzylfsqbj::RiseFall), 3, 0).isEmpty());
        });
        QVERIFY(copy > 0 && copy != id);
        QCOMPARE(Scalar("select count(*) from szwd_subyljd4 where fid=?", {copy}).toInt(), 5);
        QCOMPARE(Scalar("select count(*) from szwd_subyljd1 where fid=?", {copy}).toInt(), 1);
        QCOMPARE(Scalar("select count(*) from szwd_submn3 where fid=? and coalesce(bzz,'')='' and coalesce(hcwc,'')=''",
                        {copy}).toInt(), 5);

        // Delete the original through the list: no row with its id is left in any table.
        QVERIFY(chooseListRow(list, id));
        list.DeleteRecord();
        QCOMPARE(env->seam.infos.last(), QString("删除成功！"));
        QCOMPARE(RowsOfRecord(id, {"szwd_subyljd1", "szwd_subyljd4", "szwd_sub2", "szwd_submn3", "szwd_bzj"}), 0);
        QCOMPARE(Scalar("select count(*) from szwd_submn3 where fid=?", {copy}).toInt(), 5);
    }
};

QK_TEST(TestBzylfsqEditor)
#include "test_generator_editor.moc"
