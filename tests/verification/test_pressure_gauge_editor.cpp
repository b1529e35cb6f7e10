// The JJG 49 / JJG 52 pressure gauge module on the pressure-family editor: its reading grids
// drawn and read back, and the operator's path through list and editor for an ordinary and a
// precision gauge (device type, points, readings, computations, "获取", save, reopen, copy,
// delete, the list's device-type filter), and the export into the shipped templates.
#include "dblink.h"
#include "editor_steps.h"
#include "oracle.h"
#include "pressure_grids.h"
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
#include "pressure_gauge_editor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace vftest;

namespace {

std::unique_ptr<MemoryTable> table(const QStringList &columns, const QList<QStringList> &rows)
{
    auto t = std::make_unique<MemoryTable>(columns);
    for (const QStringList &row : rows)
        t->appendRow(row);
    return t;
}

QStringList rowOf(const MemoryTable &t, int row)
{
    return t.row(row);
}

} // namespace

// --- the grids ------------------------------------------------------------------------------------

class TestYljdGrids : public QObject {
    Q_OBJECT
private slots:
    void singlePointer()
    {
        QTableWidget grid;
        const auto rows = table(pressure::OrdinaryColumns(),
                                       {{"0", "", "0", "0.01", "", "", "", "", "", "", "0.01", "0.01", ""},
                                        {"0.8", "", "0.82", "—", "0.005", "", "", "", "", "", "合格", "", ""}});
        pressure::RenderOrdinaryGrid(&grid, *rows, false, "0.00");
        QCOMPARE(grid.columnCount(), 9);
        QCOMPARE(grid.rowCount(), 4);
        QCOMPARE(cellText(&grid, 0, 0), QString("标准器的\r压力值"));
        QCOMPARE(cellText(&grid, 0, 2), QString("轻敲表壳后被检表示值"));
        QCOMPARE(grid.columnSpan(0, 2), 2);
        QCOMPARE(cellText(&grid, 1, 5), QString("降压"));
        QCOMPARE(cellText(&grid, 0, 7), QString("\r最大回程误差"));
        QVERIFY(grid.isColumnHidden(1) && grid.isColumnHidden(8));
        QCOMPARE(grid.columnWidth(6), 90);
        // Numbers through the format, other text as stored, blanks blank.
        QCOMPARE(cellText(&grid, 2, 0), QString("0.00"));
        QCOMPARE(cellText(&grid, 2, 3), QString("0.01"));
        QCOMPARE(cellText(&grid, 2, 4), QString());
        QCOMPARE(cellText(&grid, 3, 3), QString("—"));
        QCOMPARE(cellText(&grid, 3, 4), QString("0.01")); // 0.005 rounds half away from zero
        QCOMPARE(cellText(&grid, 3, 6), QString("合格"));

        // Read back as the cells stand; a row without a standard value is no point.
        grid.setRowCount(5);
        SetGridText(&grid, 4, 2, "1.0");
        MemoryTable back(pressure::OrdinaryColumns());
        pressure::ReadOrdinaryGrid(&grid, false, &back);
        QCOMPARE(back.rowCount(), 2);
        QCOMPARE(rowOf(back, 1), (QStringList{"0.80", "", "0.82", "—", "0.01", "", "", "", "", "", "合格", "", ""}));
    }

    // Three points: two title rows and two rows a point; three rows saved.
    void duplex()
    {
        QTableWidget grid;
        MemoryTable rows(pressure::OrdinaryColumns());
        for (int k = 0; k < 3; ++k)
            rows.appendRow({QString::number(k), "", "1", "2", "3", "4", "5", "6", "7", "8", "0.1", "0.2", "0.3"});
        pressure::RenderOrdinaryGrid(&grid, rows, true, "0.0");
        QCOMPARE(grid.rowCount(), 8);
        QVERIFY(!grid.isColumnHidden(1) && !grid.isColumnHidden(8));
        QCOMPARE(grid.columnWidth(1), 60);
        QCOMPARE(cellText(&grid, 4, 1), QString("红指针"));
        QCOMPARE(cellText(&grid, 5, 1), QString("黑指针"));
        QCOMPARE(grid.rowSpan(4, 0), 2);
        QCOMPARE(grid.rowSpan(4, 8), 2);
        QCOMPARE(cellText(&grid, 4, 0), QString("1.0"));
        QCOMPARE(cellText(&grid, 4, 5), QString("4.0"));
        QCOMPARE(cellText(&grid, 5, 2), QString("5.0"));
        QCOMPARE(cellText(&grid, 5, 5), QString("8.0"));
        QCOMPARE(cellText(&grid, 4, 8), QString("0.3"));
        MemoryTable back(pressure::OrdinaryColumns());
        pressure::ReadOrdinaryGrid(&grid, true, &back);
        QCOMPARE(back.rowCount(), 3);
        QCOMPARE(rowOf(back, 2), (QStringList{"2.0", "", "1.0", "2.0", "3.0", "4.0", "5.0", "6.0", "7.0", "8.0", "0.1",
                                              "0.2", "0.3"}));
    }

    void precision_data()
    {
        QTest::addColumn<int>("cycles");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("width");
        QTest::newRow("one cycle") << 1 << 8 << 90;
        QTest::newRow("two cycles") << 2 << 12 << 69;
        QTest::newRow("three cycles") << 3 << 16 << 48;
    }
    void precision()
    {
        QFETCH(int, cycles);
        QFETCH(int, columns);
        QFETCH(int, width);
        QTableWidget grid;
        const auto rows = table(pressure::PrecisionColumns(),
                                       {{"5", "", "5.01", "4.99", "5.02", "4.98", "5.03", "4.97", "0.1", "0.2", "0.3",
                                         "0.4", "0.5", "0.6", "0.02", "5.005", "0.03"}});
        pressure::RenderPrecisionGrid(&grid, *rows, cycles, "0.000");
        QCOMPARE(grid.columnCount(), columns);
        QCOMPARE(grid.rowCount(), 4);
        QCOMPARE(grid.columnWidth(1), width);
        QCOMPARE(grid.columnWidth(columns - 1), 65);
        QCOMPARE(grid.columnWidth(columns - 2), 95);
        QCOMPARE(grid.columnWidth(columns - 3), 65);
        QCOMPARE(cellText(&grid, 0, 1), QString("      轻敲后被检仪表示值"));
        QCOMPARE(grid.columnSpan(0, 1), 2 * cycles);
        QCOMPARE(cellText(&grid, 0, 2 * cycles + 1), QString("       轻敲位移"));
        QCOMPARE(cellText(&grid, 1, 2 * cycles - 1), QString("  第%1次检定").arg(QStringList{"一", "二", "三"}.at(cycles - 1)));
        QCOMPARE(cellText(&grid, 2, 2), QString("降压"));
        QCOMPARE(cellText(&grid, 0, columns - 2), QString("\r检定点各次示值\r读数的平均值"));
        QCOMPARE(cellText(&grid, 3, 2 * cycles), QString(cycles == 1 ? "4.990" : cycles == 2 ? "4.980" : "4.970"));
        QCOMPARE(cellText(&grid, 3, 2 * cycles + 1), QString("0.100"));
        QCOMPARE(cellText(&grid, 3, columns - 2), QString("5.005"));
        QCOMPARE(cellText(&grid, 3, columns - 1), QString("0.030"));

        MemoryTable back(pressure::PrecisionColumns());
        pressure::ReadPrecisionGrid(&grid, &back);
        QCOMPARE(back.rowCount(), 1);
        QCOMPARE(back.value(0, "xz112"), QString("4.990"));
        QCOMPARE(back.value(0, QStringLiteral("xz2%1%2").arg(cycles).arg(2)), QString("%1").arg(cycles == 1 ? "0.200" : cycles == 2 ? "0.400" : "0.600"));
        QCOMPARE(back.value(0, "xz132"), QString(cycles == 3 ? "4.970" : ""));
        QCOMPARE(back.value(0, "hcwc"), QString("0.020"));
        QCOMPARE(back.value(0, "wc"), QString("0.030"));
    }

    void setPoints()
    {
        QTableWidget grid;
        pressure::RenderSetPointGrid(&grid, MemoryTable(pressure::SetPointColumns()), "0.00");
        QCOMPARE(grid.rowCount(), 3);
        const auto rows = table(pressure::SetPointColumns(), {{"0.8", "0.82", "0.79", "0.03", "0.02", "-0.01", "合格"}});
        pressure::RenderSetPointGrid(&grid, *rows, "0.00");
        QCOMPARE(cellText(&grid, 1, 4), QString("降压"));
        QCOMPARE(cellText(&grid, 0, 6), QString("\r检定结果"));
        // sdd, qhz1, qhz2, sjmaxz1, sjmaxz2, wc, yxwc in columns 0 to 6.
        QCOMPARE(cellText(&grid, 2, 3), QString("0.02"));
        QCOMPARE(cellText(&grid, 2, 5), QString("0.03"));
        QCOMPARE(cellText(&grid, 2, 6), QString("合格"));
        MemoryTable back(pressure::SetPointColumns());
        pressure::ReadSetPointGrid(&grid, &back);
        QCOMPARE(rowOf(back, 0), (QStringList{"0.80", "0.82", "0.79", "0.03", "0.02", "-0.01", "合格"}));
    }
};

// --- the operator's path ---------------------------------------------------------------------------

using YljdRig = ModuleEditorRig<Tfmyljdbj>;

class TestYljdEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    VerificationConfig config = YljdConfig();

    // The basic fields of a gauge of 0 to `upper` MPa.
    static void describe(YljdRig &rig, const QString &type, const QString &gaugeClass, const QString &upper)
    {
        rig.set("sbmc", "压力表");
        rig.set("xhgg", "Y-100");
        rig.set("wtdw", "某化工厂");
        rig.set("jdff", type);
        rig.set("sfsj", gaugeClass);
        if (type == QStringLiteral("普通压力表"))
            rig.set("sz0", "带止销");
        rig.set("lc0", "0");
        rig.set("lc1", upper);
        rig.set("lcdw", "MPa");
    }

    // The ordinary gauge of userPath with MPE ±0.04 MPa, one point at 0.8 MPa read up and down
    // and computed with 误差计算; the grid.
    static QTableWidget *computedPoint(YljdRig &rig, const QString &up, const QString &down)
    {
        describe(rig, "普通压力表", "1.6(1.5)级", "1.6");
        rig.set("jddj", "±0.04MPa");
        rig.editor.memoryTable("r_temp")->appendRow({"0.8"});
        rig.part->RenderGrid(Tfmyljdbj::Indication);
        QTableWidget *grid = rig.part->ordinaryGrid();
        typeCell(grid, 2, 2, up);
        typeCell(grid, 2, 3, down);
        QTest::mouseClick(rig.part->button(Tfmyljdbj::Indication, TestPages::Compute), Qt::LeftButton);
        return grid;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        Hooks() = VerificationHooks();
    }
    void cleanup() { env.reset(); }

    void controlsCarryTheirNamesAndTags_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("column");
        QTest::newRow("record number") << "RzDBEdit14" << "jlbh";
        QTest::newRow("internal number") << "RzDBEdit2" << "nbbh";
        QTest::newRow("device type") << "RzDBComboBox4" << "jdff";
        QTest::newRow("class") << "RzDBComboBox6" << "sfsj";
        QTest::newRow("stop pin") << "RzDBComboBox2" << "sz0";
        QTest::newRow("unit") << "RzDBComboBox7" << "lcdw";
        QTest::newRow("format") << "RzDBComboBox9" << "xh1";
        QTest::newRow("duplex") << "RzDBCheckBox7" << "szsg";
        QTest::newRow("cycles") << "RzDBSpinEdit1" << "sz4";
        QTest::newRow("error result") << "RzDBEdit20" << "sz6";
        QTest::newRow("tap result") << "RzDBEdit29" << "sz3";
        QTest::newRow("control mode") << "RzDBComboBox3" << "bcfs";
        QTest::newRow("zero value") << "RzDBEdit34" << "scz3";
        QTest::newRow("medium") << "RzDBComboBox8" << "bd0";
        QTest::newRow("oil-free") << "RzDBEdit54" << "sz5";
        QTest::newRow("failed items") << "RzDBMemo2" << "bhgxm";
    }
    void controlsCarryTheirNamesAndTags()
    {
        QFETCH(QString, objectName);
        QFETCH(QString, column);
        YljdRig rig(config, 0, 0);
        QWidget *control = rig.editor.findChild<QWidget *>(objectName);
        QVERIFY(control);
        QCOMPARE(rig.editor.control(column), control);
        const int tag = control->property("Tag").toInt();
        QVERIFY(tag > 0);
        if (qobject_cast<QCheckBox *>(control))
            return;
        bool labelled = false;
        for (QLabel *label : rig.editor.findChildren<QLabel *>())
            labelled |= label->property("Tag").toInt() == tag;
        QVERIFY(labelled);
        for (const char *button : {"RzBitBtn3", "RzBitBtn12", "RzBitBtn13", "RzBitBtn14", "RzBitBtn15", "RzBitBtn16",
                                   "RzBitBtn22", "RzBitBtn8"})
            QVERIFY2(rig.editor.findChild<QPushButton *>(QLatin1String(button)), button);
    }

    // A new record: no device type, the form's class items, advs1 shown; a device type sets the
    // basis text, the class list and the grid; the range text takes the bracketed form on a
    // change of the unit.
    void deviceTypeAndRange()
    {
        YljdRig rig(config, 0, 0);
        Tfmyljdbj *part = rig.part;
        QVERIFY(part);
        QVERIFY(rig.get("jdff").isEmpty());
        QCOMPARE(comboItems(part->classBox()), (QStringList{"1.0", "1.6(1.5)", "2.5", "4.0"}));
        QVERIFY(!part->precisionShown());
        QVERIFY(rig.get("yjwj").isEmpty());
        QCOMPARE(visibleTabs(rig.editor.pages()),
                 (QStringList{"基本信息", "示值检定", "电接点压力表设定点偏差、切换差", "结论及其它信息"}));
        QVERIFY(!part->button(Tfmyljdbj::Indication, TestPages::Run)->isEnabled());
        QVERIFY(!part->button(Tfmyljdbj::SetPoint, TestPages::Points)->isEnabled());

        typeCell(part->ordinaryGrid(), 2, 0, "0.5"); // kept while the grid is hidden
        rig.set("jdff", "精密压力表");
        QCOMPARE(rig.get("yjwj"), QString("《JJG 49-2013 弹性元件式精密压力表和真空表检定规程》"));
        QCOMPARE(comboItems(part->classBox()), (QStringList{"0.1级", "0.16级", "0.25级", "0.4级", "0.6级"}));
        QVERIFY(part->precisionShown());
        QCOMPARE(part->precisionGrid()->columnCount(), 8);
        QCOMPARE(rig.get("sz4"), QString("1"));
        part->cyclesBox()->setValue(3);
        QCOMPARE(part->precisionGrid()->columnCount(), 16);
        QCOMPARE(cellText(part->precisionGrid(), 1, 5), QString("  第三次检定"));
        QVERIFY(!rig.editor.control("szsg")->isEnabled());
        QVERIFY(!rig.editor.control("sz0")->isEnabled());
        // Another device type shows the ordinary grid, as the record opened again shows it: what
        // is computed and saved is what the record's own device type reads.
        rig.set("jdff", "压力变送器");
        QCOMPARE(rig.get("yjwj"), QString("《JJG 882-2015 压力变送器检定规程》"));
        QVERIFY(!part->precisionShown());
        rig.set("jdff", "精密压力表");
        QVERIFY(part->precisionShown());
        rig.set("jdff", "普通压力表");
        QCOMPARE(rig.get("yjwj"), QString("《JJG 52-2013 弹性元件一般压力表、压力真空表和真空表检定规程》"));
        QVERIFY(!part->precisionShown());
        QVERIFY(rig.editor.control("szsg")->isEnabled());
        QCOMPARE(cellText(part->ordinaryGrid(), 2, 0), QString("0.5"));

        rig.set("lcdw", "MPa");
        rig.set("lc0", "0");
        rig.set("lc1", "1.6");
        QCOMPARE(rig.get("lc"), QString("0～1.6MPa"));
        rig.set("lcdw", "kPa");
        rig.set("lcdw", "MPa");
        QCOMPARE(rig.get("lc"), QString("(0～1.6)MPa"));

        // The class box relabels the verdicts with the class and one blank.
        rig.set("sfsj", "1.6(1.5)级");
        QCOMPARE(comboItems(rig.editor.verdictBox()), (QStringList{"符合1.6(1.5)级 ", "不符合1.6(1.5)级 ", "合格", "不合格"}));

        // Set points follow the control mode; changing it discards the previous ones.
        rig.set("bcfs", "三位调节＋上下限设定");
        QTableWidget *setPoints = part->setPointGrid();
        QCOMPARE(setPoints->rowCount(), 6);
        QCOMPARE(cellText(setPoints, 2, 0), QString("0.40"));
        QCOMPARE(cellText(setPoints, 4, 0), QString("0.80"));
        QCOMPARE(cellText(setPoints, 5, 0), QString("1.20"));
        rig.set("bcfs", "二位调节");
        QCOMPARE(setPoints->rowCount(), 5);
    }

    // Changing the cycles draws the precision grid anew with the readings of the cycles that
    // remain; those of a cycle taken away go with it.
    void cycleChangeKeepsTheCyclesThatRemain()
    {
        YljdRig rig(config, 0, 0);
        describe(rig, "精密压力表", "0.25级", "10");
        rig.editor.memoryTable("r_temp4")->appendRow({"5"});
        rig.part->RenderGrid(Tfmyljdbj::Indication);
        rig.part->cyclesBox()->setValue(3);
        QTableWidget *grid = rig.part->precisionGrid();
        QCOMPARE(grid->columnCount(), 16);
        // Readings of cycles 1 to 3 (columns 1 to 6), tap displacements of cycle 1 (7, 8).
        typeRow(grid, 3, 1, {"5.01", "5.02", "5.03", "5.04", "5.05", "5.06", "0.01", "0.02"});
        rig.part->cyclesBox()->setValue(2);
        QCOMPARE(grid->columnCount(), 12);
        // 4n + 4 = 12 columns: readings 1 to 4, tap displacements 5 to 8.
        QCOMPARE(cellText(grid, 3, 0), QString("5.00"));
        for (int c = 1; c <= 4; ++c)
            QCOMPARE(cellText(grid, 3, c), QString("5.0%1").arg(c));
        QCOMPARE(cellText(grid, 3, 5), QString("0.01"));
        QCOMPARE(cellText(grid, 3, 6), QString("0.02"));
        // Back to three: cycle 3 was dropped with the change, the others stay.
        rig.part->cyclesBox()->setValue(3);
        QCOMPARE(cellText(grid, 3, 4), QString("5.04"));
        QVERIFY(cellText(grid, 3, 5).isEmpty());
        QVERIFY(cellText(grid, 3, 6).isEmpty());
        QCOMPARE(cellText(grid, 3, 7), QString("0.01"));
        QVERIFY(env->seam.questions.isEmpty());
    }

    // "双针双管" takes the readings into the other layout: a single pointer's become the red
    // pointer's and back; leaving the duplex layout asks first when black-pointer readings would
    // be lost, and "取消" keeps everything as it was.
    void duplexBoxKeepsOrAsksBeforeDroppingReadings()
    {
        YljdRig rig(config, 0, 0);
        describe(rig, "普通压力表", "1.6(1.5)级", "1.6");
        rig.editor.memoryTable("r_temp")->appendRow({"0.8"});
        rig.part->RenderGrid(Tfmyljdbj::Indication);
        QTableWidget *grid = rig.part->ordinaryGrid();
        typeRow(grid, 2, 2, {"0.82", "0.79"});
        auto *duplex = qobject_cast<QCheckBox *>(rig.editor.control("szsg"));
        QVERIFY(duplex);
        duplex->click();
        QCOMPARE(grid->rowCount(), 4); // one point, two rows
        QCOMPARE(cellText(grid, 2, 2) + ' ' + cellText(grid, 2, 3), QString("0.82 0.79"));
        typeRow(grid, 3, 2, {"0.81", "0.80"}); // black pointer

        const QString question = QStringLiteral("取消“双针双管”将丢弃黑指针的读数，确定要取消吗？");
        env->seam.answers.enqueue(false);
        duplex->click();
        QCOMPARE(env->seam.questions, QStringList{question});
        QVERIFY(duplex->isChecked());
        QCOMPARE(grid->rowCount(), 4);
        QCOMPARE(cellText(grid, 3, 2) + ' ' + cellText(grid, 3, 3), QString("0.81 0.80"));

        env->seam.answers.enqueue(true);
        duplex->click();
        QCOMPARE(env->seam.questions.size(), 2);
        QVERIFY(!duplex->isChecked());
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(cellText(grid, 2, 2) + ' ' + cellText(grid, 2, 3), QString("0.82 0.79"));
        // Without black readings nothing is asked.
        duplex->click();
        duplex->click();
        QCOMPARE(env->seam.questions.size(), 2);
        QCOMPARE(cellText(grid, 2, 2), QString("0.82"));
    }

    // A redraw for another layout or count of cycles shows what was typed padded to the format,
    // never rounded, and 保存 right after stores it as typed: 0.273 at "0.00" stays 0.273
    // through 双针双管 ticked and unticked; 0.2713 at "0.000" stays through 检定次数 2 and back.
    void redrawsPadTypedReadings_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("change"); // "duplex" clicks, "cycles" values
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");  // the typed cell after the change
        QTest::newRow("duplex ticked") << "普通压力表" << "" << "duplex" << "0.273" << "0.273";
        QTest::newRow("duplex ticked and unticked") << "普通压力表" << "" << "duplex duplex" << "0.273" << "0.273";
        QTest::newRow("cycles 2 and back") << "精密压力表" << "0.000" << "2 1" << "0.2713" << "0.2713";
        QTest::newRow("padded, not rounded") << "精密压力表" << "0.000" << "2" << "0.27" << "0.270";
    }
    void redrawsPadTypedReadings()
    {
        QFETCH(QString, type);
        QFETCH(QString, format);
        QFETCH(QString, change);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        YljdRig rig(config, 0, 0);
        const bool precision = type == QStringLiteral("精密压力表");
        describe(rig, type, precision ? "0.25级" : "1.6(1.5)级", "1.6");
        if (!format.isEmpty())
            rig.set("xh1", format);
        rig.editor.memoryTable(precision ? "r_temp4" : "r_temp")->appendRow({"0.27"});
        rig.part->RenderGrid(Tfmyljdbj::Indication);
        QTableWidget *grid = precision ? rig.part->precisionGrid() : rig.part->ordinaryGrid();
        const int row = precision ? 3 : 2;
        typeCell(grid, row, precision ? 1 : 2, typed);
        auto *duplex = qobject_cast<QCheckBox *>(rig.editor.control("szsg"));
        for (const QString &step : change.split(u' ')) {
            if (step == QStringLiteral("duplex"))
                duplex->click();
            else
                rig.part->cyclesBox()->setValue(step.toInt());
        }
        QCOMPARE(cellText(grid, row, precision ? 1 : 2), shown);
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QVERIFY2(!rig.editor.isVisible(), qPrintable(env->seam.infos.join('|')));
        const QString stored = precision ? "select xz111 from szwd_subyljd4 where fid=(select max(id) from szwd)"
                                         : "select xz11 from szwd_subyljd1 where fid=(select max(id) from szwd)";
        QCOMPARE(Scalar(stored).toString(), shown);
    }

    // The results judge the readings: "获取" without "误差计算" never reads a blank error cell as
    // 0, and a format coarser than the allowance judges nothing.
    // - 1.6(1.5) on 0 to 1.6 MPa, A = 0.0256: 0.37 and 0.38 at 0.27 are 0.10 and 0.11 off.
    // - 1.0 on 0 to 0.6 MPa, A = 0.006, format "0.0": 0.34 at 0.3 is 0.04 off, shown 0.0.
    void resultsJudgeTheReadings_data()
    {
        QTest::addColumn<QString>("gaugeClass");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("point"); // S, U, D
        QTest::addColumn<bool>("computeFirst");
        QTest::addColumn<QString>("expected"); // scz0/sz6/bhgxm
        QTest::newRow("获取 alone") << "1.6(1.5)级" << "1.6" << "" << QStringList{"0.27", "0.37", "0.38"} << false
                                    << "0.11/不合格/示值误差允许:0.0256MPa，实测:0.11MPa;\r\n";
        QTest::newRow("coarse format") << "1.0级" << "0.6" << "0.0" << QStringList{"0.3", "0.34", "0.34"} << true
                                       << "0.0/不合格/示值误差允许:0.006MPa，实测:0.0MPa;\r\n";
    }
    void resultsJudgeTheReadings()
    {
        QFETCH(QString, gaugeClass);
        QFETCH(QString, upper);
        QFETCH(QString, format);
        QFETCH(QStringList, point);
        QFETCH(bool, computeFirst);
        QFETCH(QString, expected);
        YljdRig rig(config, 0, 0);
        describe(rig, "普通压力表", gaugeClass, upper);
        if (!format.isEmpty())
            rig.set("xh1", format);
        rig.editor.memoryTable("r_temp")->appendRow({point.at(0)});
        rig.part->RenderGrid(Tfmyljdbj::Indication);
        QTableWidget *grid = rig.part->ordinaryGrid();
        typeRow(grid, 2, 2, {point.at(1), point.at(2)});
        QTest::mouseClick(computeFirst ? rig.part->button(Tfmyljdbj::Indication, TestPages::Compute)
                                       : rig.part->verdictButton(),
                          Qt::LeftButton);
        QVERIFY2(env->seam.infos.isEmpty(), qPrintable(env->seam.infos.join('|')));
        QCOMPARE(rig.get("scz0") + u'/' + rig.get("sz6") + u'/' + rig.get("bhgxm"), expected);
    }

    // The unit changed after "计算": the allowance still says MPa, and 保存 names the one press
    // that mends it; pressed, the allowance is in kPa and the record saves.
    void unitChangedAfterAllowance()
    {
        YljdRig rig(config, 0, 0);
        describe(rig, "普通压力表", "1.6(1.5)级", "1.6");
        QTest::mouseClick(rig.part->allowedErrorButton(), Qt::LeftButton);
        QCOMPARE(rig.get("jddj"), QString("±0.04MPa"));
        rig.set("lcdw", "kPa");
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QVERIFY(rig.editor.isVisible());
        QCOMPARE(env->seam.infos,
                 QStringList{QStringLiteral("“基本信息”中的结果与现有的读数或字段不符，请先按“计算”重新计算，再保存！")});
        QCOMPARE(rig.editor.focusWidget(), rig.part->allowedErrorButton());
        env->seam.infos.clear();
        QTest::mouseClick(rig.part->allowedErrorButton(), Qt::LeftButton);
        QCOMPARE(rig.get("jddj"), QString("±0.04kPa"));
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QVERIFY2(!rig.editor.isVisible(), qPrintable(env->seam.infos.join('|')));
        QCOMPARE(Scalar("select jddj||'/'||lcdw from szwd where id=(select max(id) from szwd)").toString(),
                 QString("±0.04kPa/kPa"));
        QCOMPARE(oracle::Disagreements(rig.editor.record().id()), QStringList());
    }

    // A blank reading is not a reading of 0: the computation stops naming the cell and points
    // at it; nothing is written for that point.
    void blankReadingStopsTheComputation()
    {
        YljdRig rig(config, 0, 0);
        describe(rig, "普通压力表", "1.6(1.5)级", "1.6");
        rig.editor.memoryTable("r_temp")->appendRow({"0.8"});
        rig.part->RenderGrid(Tfmyljdbj::Indication);
        QTableWidget *grid = rig.part->ordinaryGrid();
        typeCell(grid, 2, 2, "0.82");
        QTest::mouseClick(rig.part->button(Tfmyljdbj::Indication, TestPages::Compute), Qt::LeftButton);
        QCOMPARE(env->seam.infos.size(), 1);
        QVERIFY2(env->seam.infos.first().contains(QStringLiteral("尚未填写")), qPrintable(env->seam.infos.first()));
        QCOMPARE(grid->currentRow(), 2);
        QCOMPARE(grid->currentColumn(), 3);
        QVERIFY(cellText(grid, 2, 6).isEmpty());
        QVERIFY(rig.get("sz6").isEmpty());

        // The verification date leaves the valid-until date as it is in this module.
        const QString until = rig.get("jsrq");
        auto *date = qobject_cast<QDateTimeEdit *>(rig.editor.control("jdrq"));
        date->setDate(date->date().addDays(-40));
        QCOMPARE(rig.get("jsrq"), until);
    }

    // "获取" stopped by a set-point cell that is no number points at that cell.
    void verdictPointsAtASetPointCell()
    {
        YljdRig rig(config, 0, 0);
        describe(rig, "普通压力表", "1.6(1.5)级", "1.6");
        rig.set("bcfs", "二位调节");
        QTableWidget *setPoints = rig.part->setPointGrid();
        typeCell(setPoints, 3, 3, "x");
        setPoints->item(3, 6)->setText(QStringLiteral("不合格"));
        QTest::mouseClick(rig.part->verdictButton(), Qt::LeftButton);
        QCOMPARE(env->seam.infos.size(), 1);
        QCOMPARE(rig.editor.pages()->currentWidget(), setPoints->parentWidget());
        QCOMPARE(setPoints->currentRow(), 3);
        QCOMPARE(setPoints->currentColumn(), 3);
        QVERIFY(rig.get("sz6").isEmpty());
    }

    // A non-number where the save stores a number is refused before the transaction, naming the
    // cell; nothing is written and the grid keeps what was typed.
    void nonNumberIsRefusedBeforeTheSave()
    {
        YljdRig rig(config, 0, 0);
        rig.set("lc0", "0");
        rig.set("lc1", "1.6");
        rig.set("lcdw", "MPa");
        rig.set("bcfs", "二位调节");
        typeCell(rig.part->setPointGrid(), 3, 1, "0.8x");
        const int before = Scalar("select count(*) from szwd").toInt();
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QVERIFY(rig.editor.isVisible());
        QCOMPARE(env->seam.infos, QStringList{QStringLiteral("第2个设定点的“上切换值”中的“0.8x”不是有效的数字！")});
        QCOMPARE(rig.part->setPointGrid()->currentRow(), 3);
        QCOMPARE(rig.part->setPointGrid()->currentColumn(), 1);
        QCOMPARE(Scalar("select count(*) from szwd").toInt(), before);
        QCOMPARE(cellText(rig.part->setPointGrid(), 3, 1), QString("0.8x"));
        QVERIFY(env->seam.sqlErrors.isEmpty());
    }

    // A reading typed with a full-width digit or a letter O is refused by 保存 in the words of
    // 误差计算, at its cell, nothing saved; corrected, S 0.8, U 0.82, D 0.79 give by hand the error
    // 0.82 − 0.8 = 0.02 and the hysteresis |0.82 − 0.79| = 0.03, and the record saves them.
    void mistypedReadingIsRefusedThenCorrectedSaves()
    {
        YljdRig rig(config, 0, 0);
        describe(rig, "普通压力表", "1.6(1.5)级", "1.6");
        rig.editor.memoryTable("r_temp")->appendRow({"0.8"});
        rig.part->RenderGrid(Tfmyljdbj::Indication);
        QTableWidget *grid = rig.part->ordinaryGrid();
        typeCell(grid, 2, 3, "0.79");
        const int before = Scalar("select count(*) from szwd").toInt();
        for (const QString typed : {QStringLiteral("0.8２"), QStringLiteral("O.82")}) {
            env->seam.infos.clear();
            typeCell(grid, 2, 2, typed);
            rig.editor.pages()->setCurrentIndex(0);
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QVERIFY(rig.editor.isVisible());
            QCOMPARE(env->seam.infos, QStringList{QStringLiteral("第1个检定点的“轻敲表壳后被检表示值（升压）”中的“") + typed
                                                  + QStringLiteral("”不是有效的数字！")});
            QCOMPARE(rig.editor.pages()->currentWidget(), grid->parentWidget());
            QCOMPARE(grid->currentRow(), 2);
            QCOMPARE(grid->currentColumn(), 2);
            QCOMPARE(Scalar("select count(*) from szwd").toInt(), before);
        }
        typeCell(grid, 2, 2, "0.82");
        QTest::mouseClick(rig.part->button(Tfmyljdbj::Indication, TestPages::Compute), Qt::LeftButton);
        QCOMPARE(cellText(grid, 2, 6), QString("0.02"));
        QCOMPARE(cellText(grid, 2, 7), QString("0.03"));
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QVERIFY(!rig.editor.isVisible());
        QCOMPARE(Scalar("select count(*) from szwd").toInt(), before + 1);
        QCOMPARE(Scalar("select xz11||'/'||xz12||'/'||wc||'/'||hcwc from szwd_subyljd1 where fid=(select max(id) from szwd)")
                     .toString(),
                 QString("0.82/0.79/0.02/0.03"));
    }

    // Results are not saved beside a reading or a range other than the ones they were computed
    // from. The gauge of userPath at 0.8 MPa, class 1.6(1.5)级, allows A = 1.6 % of the span up
    // to 90 % of it (0.0256 MPa over 0 to 1.6 MPa):
    // - U 0.82, D 0.81 give by hand the error 0.02 and the hysteresis 0.01, 合格; U typed over
    //   with 0.83: the error 0.83 − 0.8 = 0.03 exceeds A: 不合格;
    // - U 0.83, D 0.81: the error 0.03 and the hysteresis 0.02, 不合格; 量程上限 typed 4:
    //   A = 1.6 % × 4 = 0.064 and the error passes: 合格; the allowance typed for the old range
    //   is 2.5 % × 4 = ±0.1 MPa now.
    // After the change 保存 stores nothing and names the button whose figures differ, its page
    // forward; each named button pressed in turn, the record saves what the oracle gives.
    void changedAfterComputationIsComputedBeforeSave_data()
    {
        QTest::addColumn<QString>("up");
        QTest::addColumn<QString>("column"); // the field typed, or empty for the U cell
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("results");      // error/hysteresis/verdict before
        QTest::addColumn<QStringList>("refusals"); // 保存's, each obeyed
        QTest::addColumn<QString>("storedQuery");
        QTest::addColumn<QString>("stored");
        const QString record = QStringLiteral(" from szwd where id=(select max(id) from szwd)");
        const auto refusal = [](const char *page, const char *button) {
            return QStringLiteral("“%1”中的结果与现有的读数或字段不符，请先按“%2”重新计算，再保存！")
                .arg(QString::fromUtf8(page), QString::fromUtf8(button));
        };
        QTest::newRow("reading") << "0.82" << "" << "0.83" << "0.02/0.01/合格" << QStringList{refusal("示值检定", "误差计算")}
                                 << "select xz11||'/'||xz12||'/'||wc||'/'||hcwc||'/'||(select scz0||'/'||sz6" + record
                                        + ") from szwd_subyljd1 where fid=(select max(id) from szwd)"
                                 << "0.83/0.81/0.03/0.02/0.03/不合格";
        QTest::newRow("range") << "0.83" << "lc1" << "4" << "0.03/0.02/不合格"
                               << QStringList{refusal("基本信息", "计算"), refusal("示值检定", "误差计算")}
                               << "select lc1||'/'||jddj||'/'||scz0||'/'||sz6" + record << "4/±0.1MPa/0.03/合格";
    }
    void changedAfterComputationIsComputedBeforeSave()
    {
        QFETCH(QString, up);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, results);
        QFETCH(QStringList, refusals);
        QFETCH(QString, storedQuery);
        QFETCH(QString, stored);
        YljdRig rig(config, 0, 0);
        QTableWidget *grid = computedPoint(rig, up, "0.81");
        QVERIFY2(env->seam.infos.isEmpty(), qPrintable(env->seam.infos.join('|')));
        QCOMPARE(cellText(grid, 2, 6) + '/' + cellText(grid, 2, 7) + '/' + rig.get("sz6"), results);

        if (column.isEmpty()) {
            typeCell(grid, 2, 2, typed);
        } else {
            auto *edit = qobject_cast<QLineEdit *>(rig.editor.control(column));
            rig.editor.pages()->setCurrentIndex(rig.editor.pageOf(edit));
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, typed);
        }
        const int before = Scalar("select count(*) from szwd").toInt();
        const QHash<QString, QPushButton *> buttons{
            {QStringLiteral("误差计算"), rig.part->button(Tfmyljdbj::Indication, TestPages::Compute)},
            {QStringLiteral("计算"), rig.part->allowedErrorButton()},
            {QStringLiteral("获取"), rig.part->verdictButton()}};
        for (const QString &refusal : refusals) {
            env->seam.infos.clear();
            rig.editor.pages()->setCurrentIndex(1);
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QVERIFY(rig.editor.isVisible());
            QCOMPARE(env->seam.infos, QStringList{refusal});
            QCOMPARE(Scalar("select count(*) from szwd").toInt(), before);
            QPushButton *named = buttons.value(refusal.section(QStringLiteral("请先按“"), 1).section(u'”', 0, 0));
            QVERIFY(named);
            QCOMPARE(rig.editor.pages()->currentIndex(), rig.editor.pageOf(named));
            env->seam.infos.clear();
            QTest::mouseClick(named, Qt::LeftButton);
            QVERIFY2(env->seam.infos.isEmpty(), qPrintable(env->seam.infos.join('|')));
        }
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QVERIFY2(!rig.editor.isVisible(), qPrintable(env->seam.infos.join('|')));
        QCOMPARE(Scalar(storedQuery).toString(), stored);
        QCOMPARE(oracle::Disagreements(rig.editor.record().id()), QStringList());
    }

    // An ordinary gauge of 0 to 1.6 MPa, class 1.6(1.5)级: MPE ±0.04 MPa, allowances A = 0.0256
    // up to 1.44 MPa and B = 0.04 above. Seven points from the dialog, readings typed, errors
    // and results computed, then saved, reopened, copied and deleted through the list; a
    // precision gauge beside it, and the list's filter narrows by device type.
    void userPath()
    {
        env->seam.documentsOpen = false;
        QVERIFY(installShippedTemplate(QStringLiteral("压力表检定证书.xlsx")));
        VerificationList list(config);
        list.setAttribute(Qt::WA_DeleteOnClose, false);
        list.show();

        // --- ordinary gauge
        int ordinary = 0;
        {
            YljdRig rig(config, 0, 0);
            describe(rig, "普通压力表", "1.6(1.5)级", "1.6");
            QTest::mouseClick(rig.part->allowedErrorButton(), Qt::LeftButton);
            QVERIFY2(env->seam.infos.isEmpty(), qPrintable(env->seam.infos.join('|')));
            QCOMPARE(rig.get("jddj"), QString("±0.04MPa"));

            acceptPointDialogWhenOpen();
            QTest::mouseClick(rig.part->button(Tfmyljdbj::Indication, TestPages::Points), Qt::LeftButton);
            QTableWidget *grid = rig.part->ordinaryGrid();
            QCOMPARE(grid->rowCount(), 9);
            QCOMPARE(cellText(grid, 3, 0), QString("0.27"));
            QCOMPARE(cellText(grid, 8, 0), QString("1.60"));
            typeColumn(grid, 2, 2, {"0", "0.28", "0.53", "0.82", "1.07", "1.33", "1.62"});
            typeColumn(grid, 2, 3, {"0", "0.27", "0.54", "0.79", "1.08", "1.34", "1.60"});
            QTest::mouseClick(rig.part->button(Tfmyljdbj::Indication, TestPages::Compute), Qt::LeftButton);
            QVERIFY2(env->seam.infos.isEmpty(), qPrintable(env->seam.infos.join('|')));
            QCOMPARE(cellText(grid, 5, 6), QString("0.02"));
            QCOMPARE(cellText(grid, 5, 7), QString("0.03"));
            QCOMPARE(cellText(grid, 3, 6), QString("0.01"));
            // "获取" ran with the computation: hysteresis 0.03 at 0.8 MPa exceeds A = 0.0256.
            QCOMPARE(rig.get("scz0"), QString("0.02"));
            QCOMPARE(rig.get("sz6"), QString("合格"));
            QCOMPARE(rig.get("scz1"), QString("0.03"));
            QCOMPARE(rig.get("sz7"), QString("不合格"));
            QCOMPARE(rig.get("sz3"), QString("合格"));
            QCOMPARE(rig.get("zdyxwc"), QString("合格"));
            QCOMPARE(rig.get("bhgxm"), QString("回程误差允许:0.0256MPa，实测:0.03MPa;\r\n"));

            rig.set("bcfs", "二位调节");
            QTableWidget *setPoints = rig.part->setPointGrid();
            typeColumn(setPoints, 2, 1, {"0.41", "0.82", "1.21"});
            typeColumn(setPoints, 2, 2, {"0.39", "0.79", "1.18"});
            QTest::mouseClick(rig.part->button(Tfmyljdbj::SetPoint, TestPages::Compute), Qt::LeftButton);
            QCOMPARE(cellText(setPoints, 3, 3), QString("0.02"));
            QCOMPARE(cellText(setPoints, 3, 4), QString("-0.01"));
            QCOMPARE(cellText(setPoints, 3, 5), QString("0.03"));
            QCOMPARE(cellText(setPoints, 3, 6), QString("合格"));

            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QCOMPARE(rig.editor.result(), int(QDialog::Accepted));
            ordinary = rig.editor.record().id();
            QCOMPARE(oracle::Disagreements(ordinary), QStringList());
        }
        QVERIFY(ordinary > 0);
        QCOMPARE(Scalar("select count(*) from szwd_subyljd1 where fid=?", {ordinary}).toInt(), 7);
        QCOMPARE(Scalar("select count(*) from szwd_subyljd4 where fid=?", {ordinary}).toInt(), 0);
        QCOMPARE(Scalar("select count(*) from szwd_sub2 where fid=?", {ordinary}).toInt(), 3);
        QCOMPARE(Scalar("select wc||'/'||hcwc from szwd_subyljd1 where fid=? and bzz='0.80'", {ordinary}).toString(),
                 QString("0.02/0.03"));
        QCOMPARE(Scalar("select lc||'/'||jdff||'/'||sz4||'/'||sz7 from szwd where id=?", {ordinary}).toString(),
                 QString("(0～1.6)MPa/普通压力表/1/不合格"));
        QCOMPARE(Scalar("select bhgxm from szwd where id=?", {ordinary}).toString(),
                 QString("回程误差允许:0.0256MPa，实测:0.03MPa;\r\n"));
        QCOMPARE(Scalar("select lc0||'~'||lc1||lcdw||'/'||coalesce(fbl, '-') from sjb where mc='压力表' and xhgg='Y-100'")
                     .toString(),
                 QString("0~1.6MPa/-"));

        // Reopened: the same values in the same cells.
        {
            YljdRig rig(config, ordinary, 1);
            QCOMPARE(rig.get("jddj"), QString("±0.04MPa"));
            QCOMPARE(rig.get("sfsj"), QString("1.6(1.5)级"));
            QCOMPARE(cellText(rig.part->ordinaryGrid(), 5, 2), QString("0.82"));
            QCOMPARE(cellText(rig.part->ordinaryGrid(), 5, 7), QString("0.03"));
            QCOMPARE(cellText(rig.part->setPointGrid(), 3, 6), QString("合格"));
            QCOMPARE(comboItems(rig.editor.verdictBox()).first(), QString("符合1.6(1.5)级 "));
        }

        // --- precision gauge, 0 to 10 MPa, class 0.25级, one cycle: every point 0.02 high rising.
        int precision = 0;
        {
            YljdRig rig(config, 0, 0);
            describe(rig, "精密压力表", "0.25级", "10");
            QTest::mouseClick(rig.part->allowedErrorButton(), Qt::LeftButton);
            QCOMPARE(rig.get("jddj"), QString("±0.025MPa"));
            acceptPointDialogWhenOpen([](PointDialog *dialog) {
                // The counts read 8, the proposal is still that of 7 a side.
                QCOMPARE(static_cast<Tfmyljlcbj *>(dialog)->ejddz->value(), 8);
                QCOMPARE(dialog->PointCount(), 7);
            });
            QTest::mouseClick(rig.part->button(Tfmyljdbj::Indication, TestPages::Points), Qt::LeftButton);
            QTableWidget *grid = rig.part->precisionGrid();
            QCOMPARE(grid->rowCount(), 10);
            QStringList rising, falling;
            for (int row = 3; row < 10; ++row) {
                const double point = cellText(grid, row, 0).toDouble();
                rising << QString::number(point + 0.02, 'f', 2);
                falling << QString::number(point, 'f', 2);
            }
            typeColumn(grid, 3, 1, rising);
            typeColumn(grid, 3, 2, falling);
            QTest::mouseClick(rig.part->button(Tfmyljdbj::Indication, TestPages::Compute), Qt::LeftButton);
            QVERIFY2(env->seam.infos.isEmpty(), qPrintable(env->seam.infos.join('|')));
            QCOMPARE(cellText(grid, 6, 7), QString("0.02"));
            QCOMPARE(cellText(grid, 6, 6), QString("5.01"));
            QCOMPARE(cellText(grid, 6, 5), QString("0.02"));
            QCOMPARE(rig.get("sz6"), QString("合格"));
            QCOMPARE(rig.get("sz7"), QString("合格"));
            QVERIFY(rig.get("bhgxm").isEmpty());
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QCOMPARE(rig.editor.result(), int(QDialog::Accepted));
            precision = rig.editor.record().id();
            QCOMPARE(oracle::Disagreements(precision), QStringList());
        }
        QCOMPARE(Scalar("select count(*) from szwd_subyljd4 where fid=?", {precision}).toInt(), 7);
        QCOMPARE(Scalar("select hcwc||'/'||szcz||'/'||wc from szwd_subyljd4 where fid=? and bzz='5.00'", {precision})
                     .toString(),
                 QString("0.02/5.01/0.02"));

        // The certificate of the precision gauge: values in their cells, the blank mark one row
        // above and one column left of the empty failed items, the template's text kept.
        {
            YljdRig rig(config, precision, 1);
            QCOMPARE(cellText(rig.part->precisionGrid(), 6, 6), QString("5.01"));
            QVERIFY(printWithTemplate(rig.editor, QStringLiteral("压力表检定证书.xlsx")));
            XlsxTemplate filled, shipped;
            const QStringList files = QDir(ReportOutputFolder()).entryList(QDir::Files);
            QCOMPARE(files.size(), 1);
            QVERIFY(filled.open(ReportOutputFolder() + QLatin1Char('/') + files.first()));
            QVERIFY(shipped.open(QStringLiteral(QK_REPORT_TEMPLATE_DIR "/压力表检定证书.xlsx")));
            QCOMPARE(filled.cellText(2, 9), QString("《JJG 49-2013 弹性元件式精密压力表和真空表检定规程》"));
            // The mark beside the caption 不合格项 (A29), the memo below it empty, the mark
            // printed ten rows below the mark cleared.
            QCOMPARE(filled.cellText(0, 28), QString("不合格项"));
            QCOMPARE(filled.cellText(1, 28), QString("以下空白"));
            QCOMPARE(filled.cellText(2, 29), QString());
            QCOMPARE(shipped.cellText(1, 38), QString("以下空白"));
            QCOMPARE(filled.cellText(1, 38), QString());
            for (int row = 0; row < 40; ++row)
                for (int column = 0; column < 8; ++column)
                    if (!shipped.cellText(column, row).isEmpty() && row != 38)
                        QCOMPARE(filled.cellText(column, row), shipped.cellText(column, row));

            // The precision record: advs4 from row 18, the fourth point (5 MPa) in row 21.
            QVERIFY(installShippedTemplate(QStringLiteral("精密压力表检定记录.xlsx")));
            QVERIFY(printWithTemplate(rig.editor, QStringLiteral("精密压力表检定记录.xlsx")));
            XlsxTemplate record;
            QVERIFY(record.open(ReportOutputFolder() + QLatin1Char('/') + rig.get("zsbh")
                                + QStringLiteral("精密压力表检定记录.xlsx")));
            QCOMPARE(record.cellText(0, 21), QString("5.00"));
            QCOMPARE(record.cellText(1, 21), QString("5.02"));
            QCOMPARE(record.cellText(6, 21), QString("5.01"));
            QCOMPARE(record.cellText(7, 21), QString("0.02"));
            QCOMPARE(record.cellText(1, 28), QString("0.02")); // 示值误差 below the ten template points
        }

        // The list: both records; the filter narrows by device type.
        QVERIFY(list.FindRecords());
        QCOMPARE(list.q_show()->rowCount(), 2);
        list.choiceBox()->setCurrentText(QStringLiteral("精密压力表"));
        QTest::mouseClick(list.findButton(), Qt::LeftButton);
        QCOMPARE(list.q_show()->rowCount(), 1);
        QCOMPARE(list.q_show()->idAt(0), precision);
        list.choiceBox()->setCurrentText(QStringLiteral("全部"));
        QVERIFY(list.FindRecords());

        // Copy the ordinary gauge through the list: new numbers, the readings and set points
        // taken over, the conclusion not.
        list.grid()->setCurrentIndex(list.q_show()->index(1, 0));
        QCOMPARE(list.q_show()->idAt(1), ordinary);
        int copy = 0;
        QTimer::singleShot(0, &list, [&copy] {
            auto *editor = qobject_cast<VerificationEditor *>(QApplication::activeModalWidget());
            if (!editor)
                return;
            QCOMPARE(cellText(Tfmyljdbj::of(*editor)->ordinaryGrid(), 5, 2), QString("0.82"));
            QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
            copy = editor->record().id();
            QCOMPARE(oracle::Disagreements(copy), QStringList());
        });
        list.CopyRecord();
        QVERIFY(copy > 0 && copy != ordinary && copy != precision);
        QCOMPARE(Scalar("select count(*) from szwd_subyljd1 where fid=?", {copy}).toInt(), 7);
        QCOMPARE(Scalar("select count(*) from szwd_sub2 where fid=?", {copy}).toInt(), 3);
        QCOMPARE(list.q_show()->rowCount(), 3);

        // Delete the original through the list: every table loses its rows.
        for (int row = 0; row < list.q_show()->rowCount(); ++row)
            if (list.q_show()->idAt(row) == ordinary)
                list.grid()->setCurrentIndex(list.q_show()->index(row, 0));
        list.DeleteRecord();
        QCOMPARE(env->seam.infos.last(), QString("删除成功！"));
        for (const char *table : {"szwd_subyljd1", "szwd_subyljd4", "szwd_sub2", "szwd_bzj"})
            QCOMPARE(Scalar(QStringLiteral("select count(*) from %1 where fid=?").arg(QLatin1String(table)), {ordinary}).toInt(), 0);
        QCOMPARE(Scalar("select count(*) from szwd where id=?", {ordinary}).toInt(), 0);
        QCOMPARE(Scalar("select count(*) from szwd_subyljd1 where fid=?", {copy}).toInt(), 7);
    }

    // Every shipped binding names a control the editor has and a cell inside the sheet.
    void shippedBindingsFitTheEditor()
    {
        YljdRig rig(config, 0, 0);
        int rows = 0;
        QString misfit;
        QStringList templates = vftest::shippedBindingTemplates(&rig.editor, QStringLiteral("Tfmyljdbj"), &rows, &misfit);
        QVERIFY2(misfit.isEmpty(), qPrintable(misfit));
        QVERIFY(rows > 40);
        templates.sort();
        QCOMPARE(templates, (QStringList{"压力表检定记录.xlsx", "压力表检定证书.xlsx", "精密压力表检定记录.xlsx"}));
    }
};

QK_TEST(TestYljdGrids)
QK_TEST(TestYljdEditor)
#include "test_pressure_gauge_editor.moc"
