// The computations of the pressure-gauge module, without its editor. Every expected value is
// worked out by hand from the gauge rules; the working is in the comments where it is not
// plain.
#include "pressure_grid_text.h"
#include "pressure_math.h"

#include "test_registry.h"

#include <QTest>

using namespace pressure;
using pressure_test::MakeGrid;
using pressure_test::Written;

namespace {

QString Joined(const VerdictResult &r)
{
    return QStringList{r.zdyxwc + u' ' + r.scz3, r.scz0 + u' ' + r.sz6, r.scz1 + u' ' + r.sz7, r.scz2 + u' ' + r.sz3,
                       r.bhgxm}
        .join(QStringLiteral(" | "));
}

GaugeFields Fields(const QString &sfsj, const QString &lc0, const QString &lc1,
                   const QString &lcdw = QStringLiteral("MPa"))
{
    GaugeFields f;
    f.jdff = kOrdinaryGauge;
    f.sz0 = QStringLiteral("带止销");
    f.sfsj = sfsj;
    f.lc0 = lc0;
    f.lc1 = lc1;
    f.lcdw = lcdw;
    return f;
}

const QString kBlank = QStringLiteral("尚未填写，请填写后再计算（空白不按 0 计）！");

} // namespace

class TestPressureMath : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // --- device types and classes ----------------------------------------------------------

    void deviceTypeRules()
    {
        const MethodRule ordinary = ApplyMethodRule(QStringLiteral("普通压力表"));
        QCOMPARE(ordinary.basis, QStringLiteral("《JJG 52-2013 弹性元件一般压力表、压力真空表和真空表检定规程》"));
        QVERIFY(ordinary.setsLayout && !ordinary.precision);
        QCOMPARE(ordinary.classes, (QStringList{"1.0级", "1.6(1.5)级", "2.5级", "4.0级"}));

        const MethodRule precision = ApplyMethodRule(QStringLiteral("精密压力表"));
        QCOMPARE(precision.basis, QStringLiteral("《JJG 49-2013 弹性元件式精密压力表和真空表检定规程》"));
        QVERIFY(precision.setsLayout && precision.precision);
        QCOMPARE(precision.classes, (QStringList{"0.1级", "0.16级", "0.25级", "0.4级", "0.6级"}));

        // Other device types change the basis text only; unknown texts change nothing.
        const MethodRule transmitter = ApplyMethodRule(QStringLiteral("压力变送器"));
        QCOMPARE(transmitter.basis, QStringLiteral("《JJG 882-2015 压力变送器检定规程》"));
        QVERIFY(!transmitter.setsLayout && transmitter.classes.isEmpty());
        QCOMPARE(ApplyMethodRule(QStringLiteral("压力控制器")).basis, QStringLiteral("《JJG 544-2011 压力控制器检定规程》"));
        QCOMPARE(ApplyMethodRule(QStringLiteral("数字压力计")).basis, QStringLiteral("《JJG 875-2005 数字压力计》"));
        for (const QString &other : {QString(), QStringLiteral("普通压力表 "), QStringLiteral("真空表")}) {
            const MethodRule none = ApplyMethodRule(other);
            QVERIFY2(none.basis.isEmpty() && !none.setsLayout, qPrintable(other));
        }

        QCOMPARE(InitialClassList(), (QStringList{"1.0", "1.6(1.5)", "2.5", "4.0"}));
        QCOMPARE(VerdictItems(), (QStringList{"符合精度要求", "不符合精度要求", "合格", "不合格"}));
        QCOMPARE(ListDeviceTypes(), (QStringList{"全部", "普通压力表", "精密压力表"}));
        QCOMPARE(ValueFormat(QString()), QStringLiteral("0.00"));
        QCOMPARE(ValueFormat(QStringLiteral("0.000")), QStringLiteral("0.000"));
    }

    void classAllowances_data()
    {
        QTest::addColumn<QString>("sfsj");
        QTest::addColumn<QString>("expected"); // "mpe A B" in % of the span
        QTest::newRow("1.0") << "1.0级" << "1.6 1 1.6";
        QTest::newRow("1.6(1.5)") << "1.6(1.5)级" << "2.5 1.6 2.5";
        QTest::newRow("2.5") << "2.5级" << "4 2.5 4";
        QTest::newRow("4.0") << "4.0级" << "4 4 4";
        QTest::newRow("0.1") << "0.1级" << "0.1 0.1 0.1";
        QTest::newRow("0.16") << "0.16级" << "0.16 0.16 0.16";
        QTest::newRow("0.25") << "0.25级" << "0.25 0.25 0.25";
        QTest::newRow("0.4") << "0.4级" << "0.4 0.4 0.4";
        QTest::newRow("0.6") << "0.6级" << "0.6 0.6 0.6";
        QTest::newRow("completed") << "1.6(1.5)" << "2.5 1.6 2.5";
        // A class the table does not hold has no allowance at all: the rules refuse it.
        QTest::newRow("unknown") << "1.5级" << "refused";
        QTest::newRow("blank") << "" << "refused";
        QTest::newRow("1级") << "1级" << "refused";
        QTest::newRow("blank before") << " 1.0级" << "refused";
        QTest::newRow("blank inside") << "1.0 级" << "refused";
        QTest::newRow("word") << "abc" << "refused";
    }
    void classAllowances()
    {
        QFETCH(QString, sfsj);
        QFETCH(QString, expected);
        const ClassPercent *p = GaugeClassTable().find(CompleteClassText(sfsj));
        QCOMPARE(p ? QStringLiteral("%1 %2 %3").arg(p->mpe).arg(p->lower).arg(p->upper) : QStringLiteral("refused"),
                 expected);
    }

    // --- ComputeAllowedError ------------------------------------------------------------------

    void allowedError_data()
    {
        QTest::addColumn<QString>("jdff");
        QTest::addColumn<QString>("sz0");
        QTest::addColumn<QString>("sfsj");
        QTest::addColumn<QString>("lc0");
        QTest::addColumn<QString>("lc1");
        QTest::addColumn<QString>("lcdw");
        QTest::addColumn<QString>("expected"); // jddj, or message + " @" + field
        const QString o = kOrdinaryGauge, p = kPrecisionGauge, pin = QStringLiteral("带止销");
        // 2.5 % × 1.6 = 0.04
        QTest::newRow("1.6(1.5) 0-1.6") << o << pin << "1.6(1.5)级" << "0" << "1.6" << "MPa" << "±0.04MPa";
        // 4 % × 1.6 = 0.064
        QTest::newRow("2.5 0-1.6") << o << pin << "2.5级" << "0" << "1.6" << "MPa" << "±0.064MPa";
        // 1.6 % × 1.6 = 0.0256
        QTest::newRow("1.0 0-1.6") << o << pin << "1.0级" << "0" << "1.6" << "MPa" << "±0.0256MPa";
        // 4 % × 60 = 2.4
        QTest::newRow("4.0 0-60kPa") << o << pin << "4.0级" << "0" << "60" << "kPa" << "±2.4kPa";
        // vacuum gauge: 4 % × |0 − (−0.1)| = 0.004
        QTest::newRow("2.5 vacuum") << o << pin << "2.5级" << "-0.1" << "0" << "MPa" << "±0.004MPa";
        // 0.1 % × 2.5 = 0.0025; 0.16 % × 0.25 = 0.0004; 0.25 % × 6 = 0.015
        QTest::newRow("0.1 0-2.5") << p << "" << "0.1级" << "0" << "2.5" << "MPa" << "±0.0025MPa";
        QTest::newRow("0.16 -0.1-0.15") << p << "" << "0.16级" << "-0.1" << "0.15" << "MPa" << "±0.0004MPa";
        QTest::newRow("0.25 0-6") << p << "" << "0.25级" << "0" << "6" << "MPa" << "±0.015MPa";
        // 0.4 % × 100 = 0.4; 0.6 % × 40 = 0.24
        QTest::newRow("0.4 0-100kPa") << p << "" << "0.4级" << "0" << "100" << "kPa" << "±0.4kPa";
        QTest::newRow("0.6 0-40") << p << "" << "0.6级" << "0" << "40" << "MPa" << "±0.24MPa";
        QTest::newRow("class without 级") << o << pin << "1.6(1.5)" << "0" << "1.6" << "MPa" << "±0.04MPa";
        QTest::newRow("class not in the table") << o << pin << "1.5级" << "0" << "1.6" << "MPa" << "请选择准确度等级！ @sfsj";
        QTest::newRow("no device type") << "" << pin << "2.5级" << "0" << "1.6" << "MPa" << "请选择设备类型！ @jdff";
        QTest::newRow("no stop pin") << o << "" << "2.5级" << "0" << "1.6" << "MPa" << "请选择止销! @sz0";
        QTest::newRow("no class") << o << pin << "" << "0" << "1.6" << "MPa" << "请选择准确度等级！ @sfsj";
        QTest::newRow("no lc0") << o << pin << "2.5级" << " " << "1.6" << "MPa" << "请输入量程下限！ @lc0";
        QTest::newRow("no lc1") << o << pin << "2.5级" << "0" << "" << "MPa" << "请输入量程上限！ @lc1";
        QTest::newRow("no unit") << o << pin << "2.5级" << "0" << "1.6" << "" << "请选择单位！ @lcdw";
        QTest::newRow("lc0 no number") << o << pin << "2.5级" << "O" << "1.6" << "MPa" << "“量程下限”中的“O”不是有效的数字！ @lc0";
        QTest::newRow("lc1 no number") << o << pin << "2.5级" << "0" << "1,6" << "MPa" << "“量程上限”中的“1,6”不是有效的数字！ @lc1";
        QTest::newRow("no span") << o << pin << "2.5级" << "1.6" << "1.60" << "MPa" << "请输入正确的量程信息！ @lc1";
    }
    void allowedError()
    {
        QFETCH(QString, jdff);
        QFETCH(QString, sz0);
        QFETCH(QString, sfsj);
        QFETCH(QString, lc0);
        QFETCH(QString, lc1);
        QFETCH(QString, lcdw);
        QFETCH(QString, expected);
        GaugeFields f = Fields(sfsj, lc0, lc1, lcdw);
        f.jdff = jdff;
        f.sz0 = sz0;
        QString jddj = QStringLiteral("unchanged");
        const Outcome o = ComputeAllowedError(f, &jddj);
        QCOMPARE(o.ok ? jddj : o.message + QStringLiteral(" @") + o.field, expected);
        if (!o.ok)
            QCOMPARE(jddj, QStringLiteral("unchanged"));
    }

    // --- errors of the reading grids ------------------------------------------------------------

    void singlePointerErrors_data()
    {
        QTest::addColumn<QString>("rows");     // S | pointer | U | D | tap up | tap down | ...
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected"); // columns 6 and 7 of each row
        // Errors +0.02 and −0.03: the falling one is larger; hysteresis |1.02 − 0.97| = 0.05.
        QTest::newRow("falling larger") << "1.00||1.02|0.97" << "" << "-0.03 0.05";
        // +0.02 and −0.02 tie (1.02 − 1 and 0.98 − 1 differ in binary): the rising one stays.
        QTest::newRow("tie keeps rising") << "1.00||1.02|0.98" << "" << "0.02 0.04";
        // "—" stands for S: errors 0 and +0.01, hysteresis |0.40 − 0.41|.
        QTest::newRow("dash is the standard") << "0.40||—|0.41|—|" << "" << "0.01 0.01";
        // 10.0125 − 10 = 0.0125 and 9.99 − 10 = −0.01: 0.0125 rounds half away to 0.013;
        // |10.0125 − 9.99| = 0.0225 gives 0.023 (in binary both differences lie below the half).
        QTest::newRow("format 0.000, halves") << "10||10.0125|9.99" << "0.000" << "0.013 0.023";
        // 1.005 − 1 = 0.005 gives 0.01 (0.00499999999999989 in binary).
        QTest::newRow("format 0.00, half") << "1||1.005|1" << "" << "0.01 0.01";
        QTest::newRow("zero without sign") << "0||0|0.000" << "0.0" << "0.0 0.0";
        QTest::newRow("several points") << "0||0|0.01;0.8||0.81|0.79;1.6||1.6|1.58" << "0.00"
                                        << "0.01 0.01;0.01 0.02;-0.02 0.02";
        // An empty row is no point: it stays empty rather than getting errors of 0.
        QTest::newRow("empty row") << "|||" << "" << " ";
        QTest::newRow("empty row after points") << "1||1.01|1;||||" << "" << "0.01 0.01; ";
        QTest::newRow("blank rising") << "1.00|||0.97" << ""
                                      << QStringLiteral("  ! 第1个检定点的“轻敲表壳后被检表示值（升压）”") + kBlank
                                             + QStringLiteral(" @2,2");
        // The first point keeps its results, the rows from the stopping one on stay as they were.
        QTest::newRow("blank falling of the second point")
            << "1||1.01|1;2||2.02||||old|old" << ""
            << QStringLiteral("0.01 0.01;old old ! 第2个检定点的“轻敲表壳后被检表示值（降压）”") + kBlank
                   + QStringLiteral(" @3,3");
        QTest::newRow("readings without a standard")
            << "||1.01|1" << "" << QStringLiteral("  ! 第1个检定点的“标准器的压力值”") + kBlank + QStringLiteral(" @2,0");
        QTest::newRow("comma") << "1.00||1,02|0.97" << ""
                               << "  ! 第1个检定点的“轻敲表壳后被检表示值（升压）”中的“1,02”不是有效的数字！ @2,2";
        QTest::newRow("hyphen is no dash") << "1.00||-|0.97" << ""
                                           << "  ! 第1个检定点的“轻敲表壳后被检表示值（升压）”中的“-”不是有效的数字！ @2,2";
        QTest::newRow("tap text") << "1.00||1|1|0.01|小" << ""
                                  << "  ! 第1个检定点的“轻敲位移（降压）”中的“小”不是有效的数字！ @2,5";
    }
    void singlePointerErrors()
    {
        QFETCH(QString, rows);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        Grid grid = MakeGrid(kOrdinaryHeaderRows, kOrdinaryColumns, rows);
        const Outcome o = ComputeErrors(GaugeLayout::SinglePointer, &grid, ValueFormat(format));
        QCOMPARE(Written(grid, kOrdinaryHeaderRows, {6, 7}, o), expected);
        QCOMPARE(grid[0], QStringList(kOrdinaryColumns, QStringLiteral("h")));
    }

    void duplexErrors_data()
    {
        QTest::addColumn<QString>("rows");     // pairs: red row, black row
        QTest::addColumn<QString>("expected"); // columns 6, 7, 8 of each row
        // Errors +0.02, −0.01 (red), +0.01, −0.03 (black): −0.03. Hysteresis red 0.03, black
        // 0.04. Pointer difference rising |1.02 − 1.01| = 0.01, falling |0.99 − 0.97| = 0.02.
        QTest::newRow("one point") << "1.00|红指针|1.02|0.99;|黑指针|1.01|0.97" << "-0.03 0.04 0.02;  ";
        // +0.02, 0, −0.02, 0: the earlier (red rising) wins; both hystereses 0.02; pointer
        // difference |1.02 − 0.98| = 0.04 against 0.
        QTest::newRow("ties keep the earlier") << "1|红指针|1.02|1;|黑指针|0.98|1" << "0.02 0.02 0.04;  ";
        // "—" stands for S: red 0, +0.01; black −0.01, 0 -> +0.01 (earlier than −0.01).
        QTest::newRow("dash") << "0.5||—|0.51;||0.49|—" << "0.01 0.01 0.01;  ";
        QTest::newRow("three points") << "0||0|0;||0|0.01;0.8||0.81|0.8;||0.8|0.78;1.6||1.6|1.6;||1.57|1.6"
                                      << "0.01 0.01 0.01;  ;-0.02 0.02 0.02;  ;-0.03 0.03 0.03;  ";
        QTest::newRow("blank black reading")
            << "0||0|0;||0|0;0.8||0.81|0.8;||0.8|"
            << QStringLiteral("0.00 0.00 0.00;  ;  ;   ! 第2个检定点的“黑指针轻敲表壳后被检表示值（降压）”") + kBlank
                   + QStringLiteral(" @5,3");
    }
    void duplexErrors()
    {
        QFETCH(QString, rows);
        QFETCH(QString, expected);
        Grid grid = MakeGrid(kOrdinaryHeaderRows, kOrdinaryColumns, rows);
        const Outcome o = ComputeErrors(GaugeLayout::Duplex, &grid, ValueFormat(QString()));
        QCOMPARE(Written(grid, kOrdinaryHeaderRows, {6, 7, 8}, o), expected);
    }

    void precisionErrors_data()
    {
        QTest::addColumn<int>("cycles");
        QTest::addColumn<QString>("rows");     // S, readings cycle by cycle (rising, falling), taps, ...
        QTest::addColumn<QString>("expected"); // hysteresis, mean, error (the last three columns)
        // +0.02 and −0.02 tie in cycle 1: the falling one is written.
        QTest::newRow("tie in cycle 1 writes falling") << 1 << "1.0|1.02|0.98" << "0.040 1.000 -0.020";
        QTest::newRow("rising strictly larger") << 1 << "1.0|1.03|0.98" << "0.050 1.005 0.030";
        // Errors +0.02, −0.01, +0.01, −0.03: cycle 1 gives +0.02, cycle 2 falling −0.03 is
        // strictly larger. Hysteresis 0.03 and 0.04. Mean 39.99 / 4 = 9.9975 -> 9.998.
        QTest::newRow("two cycles") << 2 << "10|10.02|9.99|10.01|9.97" << "0.040 9.998 -0.030";
        // Errors .001, −.002, .002, 0, −.002, .001: −.002 from cycle 1, the later equal ones
        // do not replace it. Hysteresis .003, .002, .003. Mean 0.
        QTest::newRow("three cycles, later ties stay")
            << 3 << "0|0.001|-0.002|0.002|0|-0.002|0.001" << "0.003 0.000 -0.002";
        // Rows without a standard value are not points, typed readings or not.
        QTest::newRow("rows without standard") << 1 << "|1|1;2|2.001|2.002" << "  ;0.001 2.002 0.002";
        QTest::newRow("blank reading of cycle 2")
            << 2 << "1|1|1|1|1;2|2|2||2"
            << QStringLiteral("0.000 1.000 0.000;   ! 第2个检定点的“第二次检定轻敲后被检仪表示值（升压）”") + kBlank
                   + QStringLiteral(" @4,3");
        QTest::newRow("dash is no reading here")
            << 1 << "1|—|1" << "   ! 第1个检定点的“第一次检定轻敲后被检仪表示值（升压）”中的“—”不是有效的数字！ @3,1";
    }
    void precisionErrors()
    {
        QFETCH(int, cycles);
        QFETCH(QString, rows);
        QFETCH(QString, expected);
        const int columns = PrecisionColumns(cycles);
        QCOMPARE(PrecisionCycles(columns), cycles);
        Grid grid = MakeGrid(kPrecisionHeaderRows, columns, rows);
        const Outcome o = ComputeErrors(GaugeLayout::Precision, &grid, QStringLiteral("0.000"));
        QCOMPARE(Written(grid, kPrecisionHeaderRows, {columns - 3, columns - 2, columns - 1}, o), expected);
    }

    // --- set points ---------------------------------------------------------------------------

    void setPointErrors_data()
    {
        QTest::addColumn<QString>("jddj");
        QTest::addColumn<QString>("rows");     // S | U | D
        QTest::addColumn<QString>("expected"); // columns 3 to 6
        // 0.82 − 0.8 = 0.02, 0.79 − 0.8 = −0.01, |0.82 − 0.79| = 0.03, all within 0.04.
        QTest::newRow("within") << "±0.04MPa" << "0.8|0.82|0.79" << "0.02 -0.01 0.03 合格";
        QTest::newRow("deviation over") << "±0.04MPa" << "0.8|0.85|0.79" << "0.05 -0.01 0.06 不合格";
        // 0.84 − 0.8 is 0.0399999... in binary: equal to the allowance, not over it.
        QTest::newRow("deviation at the allowance") << "±0.04MPa" << "0.8|0.84|0.80" << "0.04 0.00 0.04 合格";
        // 1.005 − 1 = 0.005 and |1.005 − 0.99| = 0.015 round half away to 0.01 and 0.02.
        QTest::newRow("halves") << "±0.04MPa" << "1|1.005|0.99" << "0.01 -0.01 0.02 合格";
        QTest::newRow("differential over") << "±0.04MPa" << "0.8|0.83|0.78" << "0.03 -0.02 0.05 不合格";
        QTest::newRow("kPa and rows without set point")
            << "±2.5kPa" << "40|42|38;|1|2;60|61.5|59" << "2.00 -2.00 4.00 不合格;   ;1.50 -1.00 2.50 合格";
        QTest::newRow("blank switching value")
            << "±0.04MPa" << "0.8|0.82|0.79;1.2||1.19"
            << QStringLiteral("0.02 -0.01 0.03 合格;    ! 第2个设定点的“上切换值”") + kBlank + QStringLiteral(" @3,1");
        QTest::newRow("set point text") << "±0.04MPa" << "0.8a|0.82|0.79"
                                        << "    ! 第1个设定点的“设定点”中的“0.8a”不是有效的数字！ @2,0";
        QTest::newRow("no allowance") << "" << "0.8|0.82|0.79" << "    ! 请输入最大允许误差！ @-1,-1";
        QTest::newRow("allowance without number")
            << "±约MPa" << "0.8|0.82|0.79"
            << "    ! “最大允许误差”中的“±约MPa”不是有效的数值，请输入一个数字（可带“±”及单位“MPa”）！ @-1,-1";
        // A typo of the allowance is no allowance, never the number its digits make: with
        // ±0.256 MPa this set point 0.08 off would pass; with ±0.0256 MPa it fails.
        QTest::newRow("letter O in the allowance")
            << "±0.O256MPa" << "0.8|0.88|0.8"
            << "    ! “最大允许误差”中的“±0.O256MPa”不是有效的数值，请输入一个数字（可带“±”及单位“MPa”）！ @-1,-1";
        QTest::newRow("allowance as written") << "±0.0256MPa" << "0.8|0.88|0.8" << "0.08 0.00 0.08 不合格";
        QTest::newRow("another unit than the range's")
            << "±0.0256kPa" << "0.8|0.82|0.79"
            << "    ! “最大允许误差”中的“±0.0256kPa”不是有效的数值，请输入一个数字（可带“±”及单位“MPa”）！ @-1,-1";
    }
    void setPointErrors()
    {
        QFETCH(QString, jddj);
        QFETCH(QString, rows);
        QFETCH(QString, expected);
        Grid grid = MakeGrid(kSetPointHeaderRows, kSetPointColumns, rows);
        // The range's unit is MPa but in the rows written in kPa.
        const QString unit = jddj.contains(QStringLiteral("0.0256kPa")) || !jddj.endsWith(QStringLiteral("kPa"))
                                 ? QStringLiteral("MPa")
                                 : QStringLiteral("kPa");
        const Outcome o = ComputeSetPointErrors(&grid, jddj, {{unit}}, ValueFormat(QString()));
        QCOMPARE(Written(grid, kSetPointHeaderRows, {3, 4, 5, 6}, o), expected);
    }

    void generateSetPoints_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("lc0");
        QTest::addColumn<QString>("lc1");
        QTest::addColumn<QString>("lcdw");
        QTest::addColumn<QString>("expected"); // the points, or message @field
        // 0 to 1.6: a quarter 0.4, half 0.8, three quarters 1.2.
        QTest::newRow("two-position") << "二位调节" << "0" << "1.6" << "MPa" << "0.4 0.8 1.2";
        QTest::newRow("upper limit") << "三位调节＋上限设定" << "0" << "1.6" << "MPa" << "0.8 1.2";
        QTest::newRow("lower limit") << "三位调节＋下限设定" << "0" << "1.6" << "MPa" << "0.4 0.8";
        QTest::newRow("both limits") << "三位调节＋上下限设定" << "0" << "1.6" << "MPa" << "0.4 0.8 0.8 1.2";
        // −0.1 + 0.6/4 = 0.05 (0.04999... in binary), −0.1 + 0.3 = 0.2, −0.1 + 0.45 = 0.35.
        QTest::newRow("pressure-vacuum") << "二位调节" << "-0.1" << "0.5" << "MPa" << "0.05 0.2 0.35";
        QTest::newRow("unknown mode") << "二位" << "0" << "1.6" << "MPa" << "";
        QTest::newRow("no unit") << "二位调节" << "0" << "1.6" << ""
                                 << "请输入正确的量程下限和上限，以及量程单位 @lcdw";
        QTest::newRow("no lc0") << "二位调节" << "" << "1.6" << "MPa" << "请输入正确的量程下限和上限，以及量程单位 @lc0";
        QTest::newRow("lc1 text") << "二位调节" << "0" << "1.6M" << "MPa" << "“量程上限”中的“1.6M”不是有效的数字！ @lc1";
        // Set points run up from lc0 by quarters of lc1 − lc0: 1.6 to 0 would give 1.2, 0.8, 0.4
        // as if the range were the other one, 1.6 to 1.6 three equal points.
        QTest::newRow("range downwards") << "二位调节" << "1.6" << "0" << "MPa" << "请输入正确的量程信息！ @lc1";
        QTest::newRow("equal limits") << "二位调节" << "1.6" << "1.60" << "MPa" << "请输入正确的量程信息！ @lc1";
    }
    void generateSetPoints()
    {
        QFETCH(QString, mode);
        QFETCH(QString, lc0);
        QFETCH(QString, lc1);
        QFETCH(QString, lcdw);
        QFETCH(QString, expected);
        QStringList points{QStringLiteral("kept")};
        const Outcome o = GenerateSetPoints(mode, lc0, lc1, lcdw, &points);
        if (!o.ok) {
            QVERIFY(o.firstPage);
            QCOMPARE(points, QStringList{QStringLiteral("kept")});
        }
        QCOMPARE(o.ok ? points.join(u' ') : o.message + QStringLiteral(" @") + o.field, expected);
    }

    void pointSettingChecks()
    {
        Outcome o = CheckPointSetting(QString(), QStringLiteral("0"), QStringLiteral("1.6"), QStringLiteral("MPa"));
        QCOMPARE(o.message, QStringLiteral("请选择或输入检定次数！"));
        QCOMPARE(o.field, QStringLiteral("sz4"));
        QVERIFY(!o.firstPage);
        o = CheckPointSetting(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("x"), QStringLiteral("MPa"));
        QCOMPARE(o.message, QStringLiteral("“量程上限”中的“x”不是有效的数字！"));
        QVERIFY(o.firstPage);
        QVERIFY(
            CheckPointSetting(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1.6"), QStringLiteral("MPa")).ok);
    }

    // --- results of a record ------------------------------------------------------------------

    void deriveVerdict_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("sfsj");
        QTest::addColumn<QString>("lc1");  // lc0 is 0, the unit MPa
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("rows"); // the reading grid's data rows: readings and taps only
        QTest::addColumn<QString>("setPointRows");
        // "zdyxwc scz3 | scz0 sz6 | scz1 sz7 | scz2 sz3 | bhgxm", or message @field/cell
        QTest::addColumn<QString>("expected");
        const int single = int(GaugeLayout::SinglePointer), duplex = int(GaugeLayout::Duplex),
                  precision = int(GaugeLayout::Precision);
        // Class 2.5 on 0 to 1.6 MPa: A = 2.5 % × 1.6 = 0.04 up to 1.44 MPa (90 %), B = 4 % × 1.6
        // = 0.064 above; taps against B. Columns: S | pointer | U | D | tap up | tap down. The
        // errors and hysteresis are worked from the readings (the computed cells are left
        // blank): 0: +0.02 (0.02 and 0.01), 0.01; 0.4: −0.03 (−0.01 and −0.03), 0.02; 0.8: 0.04,
        // 0.03; 1.44: 0.04, 0.04; 1.6: 0.06, 0.05.
        const QString passing = "0||0.02|0.01|0.01|0.00;0.4||0.39|0.37|0.01|0.02;0.8||0.84|0.81;"
                                "1.44||1.48|1.44;1.6||1.66|1.61|0.03|-0.02";
        QTest::newRow("all within, both limits met")
            << single << "2.5级" << "1.6" << "" << passing << "" << "合格 0.02 | 0.06 合格 | 0.05 合格 | 0.03 合格 | ";
        // 1.44 / 1.6 = 0.9 exactly as decimals: the point keeps A = 0.04, so 0.05 fails there
        // although 0.06 passes at 1.6 under B; the failing value becomes the record's value.
        QTest::newRow("90 % takes A") << single << "2.5级" << "1.6" << "" << "1.44||1.49|1.48;1.6||1.66|1.65" << ""
                                      << "earlier e0 | 0.05 不合格 | 0.01 合格 | 0 合格 | 示值误差允许:0.04MPa，实测:0.05MPa;\r\n";
        // 1.45 / 1.6 = 0.906: B = 0.064 applies.
        QTest::newRow("above 90 % takes B") << single << "2.5级" << "1.6" << "" << "1.45||1.50|1.45" << ""
                                            << "earlier e0 | 0.05 合格 | 0.05 合格 | 0 合格 | ";
        // Failing 0.05 and −0.05: the earlier is reported; 0.064 is the limit above 90 % and
        // is judged as read, not as the "0.06" the format shows.
        QTest::newRow("failing tie keeps the earlier")
            << single << "2.5级" << "1.6" << "" << "0.4||0.45|0.45;0.8||0.75|0.75;1.6||1.664|1.664" << ""
            << "earlier e0 | 0.05 不合格 | 0.00 合格 | 0 合格 | 示值误差允许:0.04MPa，实测:0.05MPa;\r\n";
        // The zero point takes part; all five items fail, in their order. Zero: +0.05 > A.
        // 0.8: errors +0.02 and −0.03, hysteresis 0.05 > A; tap −0.07 > B. Set point 0.8 with
        // 0.85 and 0.79: +0.05, −0.01, 0.06 against ±0.04.
        QTest::newRow("every item fails, in order")
            << single << "2.5级" << "1.6" << "" << "0||0.05|0.05|0.01|;0.8||0.82|0.77|0.02|-0.07" << "0.8|0.85|0.79"
            << "不合格 0.05 | 0.05 不合格 | 0.05 不合格 | -0.07 不合格 | 零位误差允许:0.04MPa，实测:0.05MPa;\r\n"
               "示值误差允许:0.04MPa，实测:0.05MPa;\r\n回程误差允许:0.04MPa，实测:0.05MPa;\r\n"
               "轻敲位移允许:0.064MPa，实测:-0.07MPa;\r\n设定点偏差或切换差允许：±0.04MPa，实际：0.06MPa;\r\n";
        // Error and tap fail: two lines, the error first. Blank and "—" taps take no part.
        QTest::newRow("error and tap lines")
            << single << "2.5级" << "1.6" << "" << "0.8||0.85|0.84|—|0.08" << ""
            << "earlier e0 | 0.05 不合格 | 0.01 合格 | 0.08 不合格 | 示值误差允许:0.04MPa，实测:0.05MPa;\r\n"
               "轻敲位移允许:0.064MPa，实测:0.08MPa;\r\n";
        // Not computed: the readings give the verdict, never a blank error cell read as 0.
        // 1.6(1.5) on 0 to 1.6: A = 1.6 % × 1.6 = 0.0256; 0.37 and 0.38 at 0.27 are 0.10 and
        // 0.11 off.
        QTest::newRow("judged from the readings")
            << single << "1.6(1.5)级" << "1.6" << "" << "0.27||0.37|0.38" << ""
            << "earlier e0 | 0.11 不合格 | 0.01 合格 | 0 合格 | 示值误差允许:0.0256MPa，实测:0.11MPa;\r\n";
        // A display coarser than the allowance judges nothing: 1.0 on 0 to 0.6, A = 0.006; an
        // error of 0.04 shows "0.0" at the format "0.0" and fails.
        QTest::newRow("judged finer than the format")
            << single << "1.0级" << "0.6" << "0.0" << "0.3||0.34|0.34" << ""
            << "earlier e0 | 0.0 不合格 | 0.0 合格 | 0 合格 | 示值误差允许:0.006MPa，实测:0.0MPa;\r\n";
        // A reading finer than the format is read as typed: 0.273 at 0.27 is 0.003 off, shown
        // 0.00; the tap typed finer than the format is reported as typed, never rounded.
        QTest::newRow("readings finer than the format")
            << single << "2.5级" << "1.6" << "" << "0.27||0.273|0.27|0.013" << ""
            << "earlier e0 | 0.00 合格 | 0.00 合格 | 0.013 合格 | ";
        // A point whose reading is missing stops the verdict at its cell: the readings give no
        // verdict yet. So does a grid without points.
        QTest::newRow("a reading missing")
            << single << "2.5级" << "1.6" << "" << "0.8||0.85|0.84;1.2||" << ""
            << QStringLiteral("第2个检定点的“轻敲表壳后被检表示值（升压）”") + kBlank + QStringLiteral(" @3,2");
        QTest::newRow("no points") << single << "2.5级" << "1.6" << "" << "|||" << ""
                                   << NoPointsMessage() + QStringLiteral(" @-1,-1");
        // "2.5" means class 2.5: A = 0.04, so 0.03 passes (with no allowance it would fail).
        QTest::newRow("class without 级") << single << "2.5" << "1.6" << "" << "0.8||0.83|0.80" << ""
                                          << "earlier e0 | 0.03 合格 | 0.03 合格 | 0 合格 | ";
        // Only the last failing set point is reported, with the largest of its three values by
        // sign: 0.04 of −0.05, −0.09 and 0.04. The set points are worked from their switching
        // values against jddj; one without them takes no part.
        QTest::newRow("set points")
            << single << "2.5级" << "1.6" << "" << "0.8||0.8|0.8" << "0.4|0.46|0.40;0.8|0.82|0.79;1.2|1.15|1.11;1.4||"
            << "earlier e0 | 0.00 合格 | 0.00 合格 | 0 合格 | 设定点偏差或切换差允许：±0.04MPa，实际：0.04MPa;\r\n";
        // Duplex: the black pointer's taps (second row of the point) are judged too. Red 0.83,
        // 0.81, black 0.82, 0.81: error 0.03, hysteresis 0.02.
        QTest::newRow("duplex black tap")
            << duplex << "2.5级" << "1.6" << "" << "0.8||0.83|0.81|0.01|0.01;||0.82|0.81|0.02|0.07" << ""
            << "earlier e0 | 0.03 合格 | 0.02 合格 | 0.07 不合格 | 轻敲位移允许:0.064MPa，实测:0.07MPa;\r\n";
        // Precision class 0.25 on 0 to 6 MPa: A = B = 0.015. One cycle: S | U | D | tap up |
        // tap down. 0: +0.016 and +0.015, hysteresis 0.001; 3: +0.01 and −0.006, hysteresis
        // 0.016. The taps are judged falling before rising, so of 0.02 (rising) and −0.02
        // (falling) the falling one is reported, padded to the format.
        QTest::newRow("precision")
            << precision << "0.25级" << "6" << "0.000" << "0|0.016|0.015|0.002|0.001;3|3.01|2.994|0.02|-0.02" << ""
            << "不合格 0.016 | 0.016 不合格 | 0.016 不合格 | -0.020 不合格 | 零位误差允许:0.015MPa，实测:0.016MPa;\r\n"
               "示值误差允许:0.015MPa，实测:0.016MPa;\r\n回程误差允许:0.015MPa，实测:0.016MPa;\r\n"
               "轻敲位移允许:0.015MPa，实测:-0.020MPa;\r\n";
        QTest::newRow("precision within") << precision << "0.25级" << "6" << "0.000" << "6|5.995|5.985|0.01" << ""
                                          << "earlier e0 | -0.015 合格 | 0.010 合格 | 0.010 合格 | ";
        QTest::newRow("no span") << single << "2.5级" << "0" << "" << passing << "" << "请输入正确的量程信息！ @lc1";
        QTest::newRow("lc1 text") << single << "2.5级" << "1.6MPa" << "" << passing << ""
                                  << "“量程上限”中的“1.6MPa”不是有效的数字！ @lc1";
        QTest::newRow("no class") << single << "" << "1.6" << "" << passing << "" << "请选择准确度等级！ @sfsj";
        QTest::newRow("reading text")
            << single << "2.5级" << "1.6" << "" << "0||0|0;0.4||0.4x|0.4" << ""
            << "第2个检定点的“轻敲表壳后被检表示值（升压）”中的“0.4x”不是有效的数字！ @3,2";
        QTest::newRow("set-point switching value text")
            << single << "2.5级" << "1.6" << "" << "0.8||0.8|0.8" << "0.8|0.8x|0.79"
            << "第1个设定点的“上切换值”中的“0.8x”不是有效的数字！ @2,1";
    }
    void deriveVerdict()
    {
        QFETCH(int, layout);
        QFETCH(QString, sfsj);
        QFETCH(QString, lc1);
        QFETCH(QString, format);
        QFETCH(QString, rows);
        QFETCH(QString, setPointRows);
        QFETCH(QString, expected);
        VerdictInput in;
        in.fields = Fields(sfsj, QStringLiteral("0"), lc1);
        in.fields.jddj = QStringLiteral("±0.04MPa");
        in.fields.stopPinEnabled = layout != int(GaugeLayout::Precision);
        in.jddjForm = {{QStringLiteral("MPa")}};
        in.layout = GaugeLayout(layout);
        in.format = format;
        in.readings = in.layout == GaugeLayout::Precision ? MakeGrid(kPrecisionHeaderRows, PrecisionColumns(1), rows)
                                                          : MakeGrid(kOrdinaryHeaderRows, kOrdinaryColumns, rows);
        in.setPoints = MakeGrid(kSetPointHeaderRows, kSetPointColumns, setPointRows);
        in.zdyxwc = QStringLiteral("earlier");
        in.scz3 = QStringLiteral("e0");
        VerdictResult result;
        result.bhgxm = QStringLiteral("untouched");
        const Outcome o = DeriveVerdict(in, &result);
        if (!o.ok) {
            QCOMPARE(result.bhgxm, QStringLiteral("untouched"));
            const QString where = o.field.isEmpty() ? QStringLiteral("%1,%2").arg(o.row).arg(o.column) : o.field;
            QCOMPARE(o.message + QStringLiteral(" @") + where, expected);
            return;
        }
        QCOMPARE(Joined(result), expected);
    }

    // Precision taps are judged cycle by cycle over all points: with two cycles, the falling
    // −0.02 of point 2 in cycle 1 comes before the rising 0.02 of point 1 in cycle 2 and, of
    // equal magnitude, is the one reported. Columns: S | 4 readings | taps c1 up, c1 down,
    // c2 up, c2 down | hysteresis | mean | error. Class 0.25 on 0 to 6 MPa: B = 0.015.
    void precisionTapOrder()
    {
        VerdictInput in;
        in.fields = Fields(QStringLiteral("0.25级"), QStringLiteral("0"), QStringLiteral("6"));
        in.fields.stopPinEnabled = false;
        in.layout = GaugeLayout::Precision;
        in.readings = MakeGrid(kPrecisionHeaderRows, PrecisionColumns(2),
                               QStringLiteral("1|1|1|1|1|0|0|0.02|0|0|1|0;2|2|2|2|2|0|-0.02|0|0|0|2|0"));
        in.format = QStringLiteral("0.00");
        VerdictResult result;
        QVERIFY(DeriveVerdict(in, &result).ok);
        QCOMPARE(result.scz2 + u' ' + result.sz3, QStringLiteral("-0.02 不合格"));
        QCOMPARE(result.bhgxm, QStringLiteral("轻敲位移允许:0.015MPa，实测:-0.02MPa;\r\n"));
    }

    // With the grid's value format given, a typed tap is copied as a reopened grid shows it.
    void copiedValuesAtFormat()
    {
        VerdictInput in;
        in.fields = Fields(QStringLiteral("0.25级"), QStringLiteral("0"), QStringLiteral("6"));
        in.fields.stopPinEnabled = false;
        in.layout = GaugeLayout::Precision;
        in.readings = MakeGrid(kPrecisionHeaderRows, PrecisionColumns(2),
                               QStringLiteral("1|1|1|1|1|0|0|0.02|0|0|1|0;2|2|2|2|2|0|-0.02|0|0|0|2|0"));
        in.format = QStringLiteral("0.0000");
        VerdictResult result;
        QVERIFY(DeriveVerdict(in, &result).ok);
        QCOMPARE(result.scz2 + u' ' + result.sz3, QStringLiteral("-0.0200 不合格"));
        QCOMPARE(result.bhgxm, QStringLiteral("轻敲位移允许:0.015MPa，实测:-0.0200MPa;\r\n"));
    }

    void deriveVerdictChecks()
    {
        VerdictInput in;
        in.fields = Fields(QStringLiteral("2.5级"), QStringLiteral("0"), QStringLiteral("1.6"));
        in.readings = MakeGrid(kOrdinaryHeaderRows, kOrdinaryColumns, QStringLiteral("0.8||0.8|0.8"));
        VerdictResult result;

        // The stop pin is asked for only while its box is enabled (not for precision gauges).
        in.fields.sz0.clear();
        Outcome o = DeriveVerdict(in, &result);
        QCOMPARE(o.message, QStringLiteral("请选择止销!"));
        QCOMPARE(o.field, QStringLiteral("sz0"));
        QVERIFY(o.firstPage);
        in.fields.stopPinEnabled = false;
        QVERIFY(DeriveVerdict(in, &result).ok);

        // A blank upper limit names its field (the page holding it comes forward with it).
        in.fields.lc1.clear();
        o = DeriveVerdict(in, &result);
        QCOMPARE(o.message, QStringLiteral("请输入量程上限！"));
        QCOMPARE(o.field, QStringLiteral("lc1"));
        in.fields.lc0.clear();
        o = DeriveVerdict(in, &result);
        QCOMPARE(o.message, QStringLiteral("请输入量程下限！"));
        QVERIFY(o.firstPage);
    }
};

QK_TEST(TestPressureMath)
#include "test_pressure_math.moc"
