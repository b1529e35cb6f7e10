// The computations of the temperature transmitter module, without its editor. Every expected
// value is worked out by hand from the transmitter rules; the working is in the comments where
// it is not plain.
#include "temperature_transmitter_math.h"

#include "number_list.h"
#include "test_registry.h"

#include <QTest>

using namespace transmitter;

using verification_test::Numbers;

namespace {

PointFields Fields(const QString &jddj = QStringLiteral("0.5"))
{
    PointFields f;
    f.jddj = jddj;
    f.lc0 = QStringLiteral("0");
    f.lc1 = QStringLiteral("100");
    f.lcdw = QStringLiteral("℃");
    f.fbl = QStringLiteral("4");
    f.yxwc = QStringLiteral("20");
    f.xszbdl = QStringLiteral("mA");
    f.fdh = QStringLiteral("热电偶 K");
    f.compensationShown = true;
    f.bcfs = QStringLiteral("0° 恒温");
    return f;
}

// An empty readings grid with the given point columns: "point|L|x1|x2|x3|x4|x5|x6" per column,
// columns separated by ";", filling the point columns from the left.
Grid MakeGrid(const QString &columns)
{
    Grid grid(kGridRows, QStringList(kGridColumns, QString()));
    int c = kFirstPointColumn;
    for (const QString &column : columns.split(u';', Qt::SkipEmptyParts)) {
        const QStringList cells = column.split(u'|');
        grid[kPointRow][c] = cells.value(0);
        grid[kTheoreticalRow][c] = cells.value(1);
        for (int i = 0; i < 6; ++i)
            grid[kFirstReadingRow + i][c] = cells.value(2 + i);
        ++c;
    }
    return grid;
}

// Mean, s/√n and error of each point column that has a point, "mean s error" per column.
QString Results(const Grid &grid)
{
    QStringList columns;
    for (int c = kFirstPointColumn; c < kGridColumns; ++c)
        if (!grid[kPointRow][c].isEmpty())
            columns << QStringList{grid[kMeanRow][c], grid[kDeviationRow][c], grid[kErrorRow][c]}.join(u' ');
    return columns.join(u';');
}

RangeFields Range(const QString &lc1 = QStringLiteral("200"))
{
    return {QStringLiteral("0"), lc1, QStringLiteral("4"), QStringLiteral("20")};
}

} // namespace

class TestTemperatureTransmitterMath : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void outputRanges()
    {
        QCOMPARE(OutputRanges().size(), 3);
        const struct {
            const char *choice, *unit, *low, *high, *format;
        } expected[] = {{"4-20 mA", "mA", "4", "20", "0.0000"},
                        {"0-10 mA", "mA", "0", "10", "0.0000"},
                        {"1-5 V", "V", "1", "5", "0.000000"}};
        for (const auto &e : expected) {
            const OutputRange *range = FindOutputRange(QString::fromUtf8(e.choice));
            QVERIFY(range);
            QCOMPARE(range->unit, QString::fromUtf8(e.unit));
            QCOMPARE(range->low, QString::fromUtf8(e.low));
            QCOMPARE(range->high, QString::fromUtf8(e.high));
            QCOMPARE(ReadingFormat(range->unit), QString::fromUtf8(e.format));
        }
        QVERIFY(!FindOutputRange(QStringLiteral("4-20mA")));
    }

    void pointSettingChecks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("firstPage");
        QTest::addColumn<int>("count");
        // Below class 0.2 seven points; 0.2 and above five.
        QTest::newRow("class 0.1") << "jddj" << "0.1" << "" << false << 7;
        QTest::newRow("class 0.19") << "jddj" << "0.19" << "" << false << 7;
        QTest::newRow("class 0.2") << "jddj" << "0.2" << "" << false << 5;
        QTest::newRow("class 0.5") << "jddj" << "0.5" << "" << false << 5;
        QTest::newRow("class blank") << "jddj" << " " << "请输入精度等级" << false << 0;
        QTest::newRow("class abc") << "jddj" << "abc" << "精度等级请按标准的数据输入，请不要包含非法数字!“精度等级”中的“abc”不是有效的数字！" << false << 0;
        QTest::newRow("fbl blank") << "fbl" << "" << "请输入正确的量程下限和上限，以及量程单位，输出量程上下限及单位"
                                   << true << 0;
        QTest::newRow("lcdw blank") << "lcdw" << "" << "请输入正确的量程下限和上限，以及量程单位，输出量程上下限及单位"
                                    << true << 0;
        QTest::newRow("yxwc text") << "yxwc" << "20mA" << "“输出量程上限”中的“20mA”不是有效的数字！" << true << 0;
        QTest::newRow("fdh blank") << "fdh" << "" << "请选择分度号!" << true << 0;
        // The temperature range runs from lc0 = 0 up; the output may run down (20 to 4 mA).
        QTest::newRow("range 0 to -100") << "lc1" << "-100" << "请输入正确的量程信息！" << true << 0;
        QTest::newRow("range 0 to 0") << "lc1" << "0.0" << "请输入正确的量程信息！" << true << 0;
        QTest::newRow("output 4 to 2, reverse acting") << "yxwc" << "2" << "" << false << 5;
        QTest::newRow("bcfs blank") << "bcfs" << "" << "请选择补偿方式!" << true << 0;
    }
    void pointSettingChecks()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(bool, firstPage);
        QFETCH(int, count);
        PointFields f = Fields();
        QString *target = field == "jddj" ? &f.jddj
                          : field == "lc1" ? &f.lc1
                          : field == "fbl" ? &f.fbl
                          : field == "lcdw" ? &f.lcdw
                          : field == "yxwc" ? &f.yxwc
                          : field == "fdh" ? &f.fdh
                                           : &f.bcfs;
        *target = value;
        int points = 0;
        const Outcome o = CheckPointSetting(f, &points);
        QCOMPARE(o.message, message);
        QCOMPARE(o.ok, message.isEmpty());
        if (o.ok) {
            QCOMPARE(points, count);
        } else {
            QCOMPARE(o.field, field);
            QCOMPARE(o.firstPage, firstPage);
        }
        // A resistance thermometer hides the compensation combo, which is then not asked for.
        f = Fields();
        f.fdh = QStringLiteral("热电阻 Pt100");
        f.compensationShown = false;
        f.bcfs.clear();
        QVERIFY(CheckPointSetting(f, &points).ok);
    }

    void theoreticalOutputs_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("outputs");
        // 4-20 mA over 0..100 ℃: 0.16 mA per degree, 16.7 → 4 + 2.672, 33.3 → 4 + 5.328.
        QTest::newRow("4-20 mA, seven points")
            << "mA" << "4" << "20" << "0 16.7 33.3 50 66.7 83.3 100"
            << "4.0000 6.6720 9.3280 12.0000 14.6720 17.3280 20.0000";
        // 0-10 mA: 0.1 mA per degree.
        QTest::newRow("0-10 mA") << "mA" << "0" << "10" << "0 25 50 75 100" << "0.0000 2.5000 5.0000 7.5000 10.0000";
        // 1-5 V: 0.04 V per degree, kept as the point dialog writes it (six decimals).
        QTest::newRow("1-5 V") << "V" << "1" << "5" << "0 25 100" << "1.000000 2.000000 5.000000";
        // Both output limits 0: the points get no theoretical output.
        QTest::newRow("no output range") << "mA" << "0" << "0" << "0 50" << " ";
    }
    void theoreticalOutputs()
    {
        QFETCH(QString, unit);
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(QString, points);
        QFETCH(QString, outputs);
        PointFields f = Fields();
        f.xszbdl = unit;
        f.fbl = low;
        f.yxwc = high;
        QList<PointRow> rows;
        QVERIFY(SetPoints(f, Numbers(points), {}, &rows).ok);
        QStringList got, bzz;
        for (const PointRow &r : rows) {
            got << r.llz;
            bzz << r.bzz;
            QVERIFY(r.dlz.isEmpty()); // no reference lookup given
            QVERIFY(r.xz11.isEmpty() && r.xavg.isEmpty());
        }
        QCOMPARE(got.join(u' '), outputs);
        QCOMPARE(bzz.join(u' '), points);
    }

    void referenceValuesAndLimits()
    {
        // The reference value is the lookup's at the point itself (its own interpolation).
        QList<double> asked;
        const ReferenceValue lookup = [&asked](double t, bool *ok) {
            asked << t;
            *ok = true;
            return t * 0.04 + 0.0001;
        };
        QList<PointRow> rows;
        QVERIFY(SetPoints(Fields(), {0, 50.5}, lookup, &rows).ok);
        QCOMPARE(asked, (QList<double>{0, 50.5}));
        QCOMPARE(rows[0].dlz, QStringLiteral("0.0001"));
        QCOMPARE(rows[1].dlz, QStringLiteral("2.0201"));

        // Eight points do not fit the seven point columns: refused, nothing changed.
        rows = {PointRow()};
        rows[0].bzz = QStringLiteral("1");
        Outcome o = SetPoints(Fields(), Numbers("0 10 20 30 40 50 60 70"), {}, &rows);
        QVERIFY(!o.ok);
        QVERIFY(o.message.contains(QStringLiteral("7")));
        QCOMPARE(rows.size(), 1);
        QVERIFY(SetPoints(Fields(), Numbers("0 10 20 30 40 50 60"), {}, &rows).ok);
        QCOMPARE(rows.size(), 7);

        // A range of no span cannot be mapped onto the output range.
        PointFields f = Fields();
        f.lc1 = QStringLiteral("0");
        o = SetPoints(f, {0}, {}, &rows);
        QCOMPARE(o.message, QStringLiteral("量程下限和上限相等，无法计算理论输出值！"));
        QCOMPARE(rows.size(), 7);

        // A lookup that fails (it tells the operator) stops the point setting.
        const ReferenceValue failing = [](double, bool *ok) {
            *ok = false;
            return 0.0;
        };
        QVERIFY(!SetPoints(Fields(), {0}, failing, &rows).ok);
        QCOMPARE(rows.size(), 7);
    }

    void measureSignalCode_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("binary");
        QTest::addColumn<QString>("code");
        QTest::newRow("mA binary family") << "mA" << true << "4";
        QTest::newRow("mA other") << "mA" << false << "9";
        QTest::newRow("V binary family") << "V" << true << "1";
        QTest::newRow("V other") << "V" << false << "1";
    }
    void measureSignalCode()
    {
        QFETCH(QString, unit);
        QFETCH(bool, binary);
        QFETCH(QString, code);
        QCOMPARE(MeasureSignalCode(unit, binary), code);
    }

    void runSteps_data()
    {
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("order");
        // Rising 1..N, falling N..1, three times; the field changes with each series.
        QTest::newRow("three points")
            << "0 50 100"
            << "xz11 0.00 上行程,xz11 50.00 上行程,xz11 100.00 上行程,"
               "xz12 100.00 下行程,xz12 50.00 下行程,xz12 0.00 下行程,"
               "xz21 0.00 上行程,xz21 50.00 上行程,xz21 100.00 上行程,"
               "xz22 100.00 下行程,xz22 50.00 下行程,xz22 0.00 下行程,"
               "xz31 0.00 上行程,xz31 50.00 上行程,xz31 100.00 上行程,"
               "xz32 100.00 下行程,xz32 50.00 下行程,xz32 0.00 下行程";
        QTest::newRow("four points")
            << "0 33.3 66.7 100"
            << "xz11 0.00 上行程,xz11 33.30 上行程,xz11 66.70 上行程,xz11 100.00 上行程,"
               "xz12 100.00 下行程,xz12 66.70 下行程,xz12 33.30 下行程,xz12 0.00 下行程,"
               "xz21 0.00 上行程,xz21 33.30 上行程,xz21 66.70 上行程,xz21 100.00 上行程,"
               "xz22 100.00 下行程,xz22 66.70 下行程,xz22 33.30 下行程,xz22 0.00 下行程,"
               "xz31 0.00 上行程,xz31 33.30 上行程,xz31 66.70 上行程,xz31 100.00 上行程,"
               "xz32 100.00 下行程,xz32 66.70 下行程,xz32 33.30 下行程,xz32 0.00 下行程";
    }
    void runSteps()
    {
        QFETCH(QString, points);
        QFETCH(QString, order);
        QList<PointRow> rows;
        QVERIFY(SetPoints(Fields(), Numbers(points), {}, &rows).ok);
        const StepTable steps = RunSteps(rows);
        QCOMPARE(steps.size(), 6 * rows.size());
        QStringList got;
        for (const ProcessStep &s : steps) {
            QCOMPARE(s.jdd, s.bzd);
            QVERIFY(s.ds.isEmpty()); // no reading until one is read or typed: a skipped step is not 0
            got << s.xh + u' ' + s.bzd + u' ' + s.xc;
        }
        QCOMPARE(got.join(u','), order);
    }

    void runReadingsBack()
    {
        QList<PointRow> rows;
        QVERIFY(SetPoints(Fields(), {0, 100}, {}, &rows).ok);
        StepTable steps = RunSteps(rows);
        // The reading of each step tells its series and point: series s, point p read "s.p".
        // Series 1 runs 0, 100; series 2 runs 100, 0; and so on.
        for (int i = 0; i < steps.size(); ++i) {
            const int series = i / 2 + 1, point = series % 2 == 1 ? i % 2 + 1 : 2 - i % 2;
            steps[i].ds = QStringLiteral("%1.%2").arg(series).arg(point);
        }
        steps[3].ds = QStringLiteral(" "); // series 2, point 1: not read
        QVERIFY(ApplyRunReadings(steps, ReadingFormat(QStringLiteral("mA")), &rows).ok);
        QCOMPARE(QStringList({rows[0].xz11, rows[0].xz12, rows[0].xz21, rows[0].xz22, rows[0].xz31, rows[0].xz32}),
                 QStringList({"1.1000", "", "3.1000", "4.1000", "5.1000", "6.1000"}));
        QCOMPARE(QStringList({rows[1].xz11, rows[1].xz12, rows[1].xz21, rows[1].xz22, rows[1].xz31, rows[1].xz32}),
                 QStringList({"1.2000", "2.2000", "3.2000", "4.2000", "5.2000", "6.2000"}));

        // A voltage output keeps six decimals.
        steps[0].ds = QStringLiteral("2.5");
        QVERIFY(ApplyRunReadings(steps, ReadingFormat(QStringLiteral("V")), &rows).ok);
        QCOMPARE(rows[0].xz11, QStringLiteral("2.500000"));
        // Padded, never rounded: a reading finer than the format keeps every digit.
        steps[0].ds = QStringLiteral("12.00004");
        QVERIFY(ApplyRunReadings(steps, ReadingFormat(QStringLiteral("mA")), &rows).ok);
        QCOMPARE(rows[0].xz11, QStringLiteral("12.00004"));

        // A typed reading that is no number refuses the run's readings, naming the step.
        const QList<PointRow> before = rows;
        steps[5].ds = QStringLiteral("12,01");
        const Outcome o = ApplyRunReadings(steps, QStringLiteral("0.0000"), &rows);
        QVERIFY(!o.ok);
        QVERIFY2(o.message.contains(QStringLiteral("第6步")) && o.message.contains(QStringLiteral("12,01")),
                 qPrintable(o.message));
        QCOMPARE(rows[0].xz11, before[0].xz11);
        QCOMPARE(rows[1].xz21, before[1].xz21);
    }

    void errors_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("results");
        // 0..200 ℃ onto 4..20 mA: k = 200 / 16 = 12.5 ℃/mA.
        // 12.01/12.03 alternating: mean 12.02, e = 0.02 mA = 0.25 ℃; deviations ±0.01, so
        // s = √(6 × 0.0001 / 5) = 0.010954, s/√6 = 0.004472.
        QTest::newRow("alternating readings")
            << "0.0000" << "100.0|12.0000|12.0100|12.0300|12.0100|12.0300|12.0100|12.0300"
            << "12.0200 0.0045 0.0200\r(0.25℃)";
        // 4.00 4.02 4.01 4.03 3.99 4.01: sum 24.06, mean 4.01; deviations −0.01 0.01 0 0.02
        // −0.02 0, squares 0.001 in all, s = √0.0002 = 0.014142, s/√6 = 0.005774;
        // e = 0.01 mA × 12.5 = 0.125 ℃, written 0.13 (half away from zero).
        QTest::newRow("spread readings")
            << "0.0000" << "0|4.0000|4.00|4.02|4.01|4.03|3.99|4.01" << "4.0100 0.0058 0.0100\r(0.13℃)";
        QTest::newRow("blank precision") << "0.00" << "0|4.0000|4.00|4.02|4.01|4.03|3.99|4.01" << "4.01 0.01 0.01\r(0.13℃)";
        // Readings all 11.99 against 12: e = −0.01 mA = −0.125 ℃, no spread.
        QTest::newRow("negative error")
            << "0.0000" << "100|12|11.99|11.99|11.99|11.99|11.99|11.99" << "11.9900 0.0000 -0.0100\r(-0.13℃)";
        // Two columns, the second with its own results.
        QTest::newRow("two points")
            << "0.000" << "0|4|4|4|4|4|4|4;200|20|20.016|20.016|20.016|20.016|20.016|20.016"
            << "4.000 0.000 0.000\r(0.00℃);20.016 0.000 0.016\r(0.20℃)";
    }
    void errors()
    {
        QFETCH(QString, format);
        QFETCH(QString, columns);
        QFETCH(QString, results);
        Grid grid = MakeGrid(columns);
        const Outcome o = ComputeErrors(Range(), format, {}, &grid);
        QVERIFY2(o.ok, qPrintable(o.message));
        QCOMPARE(Results(grid), results);
    }

    // The figures a point's setting gave are worked afresh from the point, the ranges and the
    // graduation as they stand, in the value format, from the exact values: rounded text of an
    // earlier format ("2.0200" for 2.02 at 0.00) or of another range is never shown again.
    // Electrical values of type K from the published table: 50 ℃ 2.023 mV, 100 ℃ 4.096 mV.
    void pointFiguresWorkedAfresh()
    {
        const ReferenceValue typeK = [](double t, bool *ok) {
            *ok = true;
            return t == 50 ? 2.023 : t == 100 ? 4.096 : 0.0;
        };
        // Set at 0..200 ℃ and 0.00, the range then made 0..100 and the format 0.000.
        Grid grid = MakeGrid(QStringLiteral("50|8.0000|12|12|12|12|12|12;100|12.0000|20|20|20|20|20|20"));
        grid[kReferenceRow][3] = QStringLiteral("2.0200");
        grid[kReferenceRow][4] = QStringLiteral("4.1000");
        QVERIFY(ComputeErrors(Range(QStringLiteral("100")), QStringLiteral("0.000"), typeK, &grid).ok);
        QCOMPARE(grid[kReferenceRow][3], QStringLiteral("2.023"));
        QCOMPARE(grid[kReferenceRow][4], QStringLiteral("4.096"));
        QCOMPARE(grid[kTheoreticalRow][3], QStringLiteral("12.000"));
        QCOMPARE(grid[kTheoreticalRow][4], QStringLiteral("20.000"));
        QCOMPARE(grid[kErrorRow][3], QStringLiteral("0.000\r(0.00℃)"));
        // A lookup that fails stops the computation, writing nothing.
        const ReferenceValue outside = [](double, bool *ok) {
            *ok = false;
            return 0.0;
        };
        const Grid before = grid;
        const Outcome o = ComputeErrors(Range(), QStringLiteral("0.00"), outside, &grid);
        QVERIFY(!o.ok);
        QCOMPARE(o.field, QStringLiteral("fdh"));
        QCOMPARE(grid, before);
    }

    void errorsStop()
    {
        const QString good = QStringLiteral("0|4|4|4|4|4|4|4");
        // A blank reading is no reading: the computation stops at its column, naming it, and
        // writes nothing, not even the columns to its left.
        Grid grid = MakeGrid(good + QStringLiteral(";50|12|12|12||12|12|12;") + good);
        const Grid unstopped = grid;
        Outcome o = ComputeErrors(Range(), QStringLiteral("0.00"), {}, &grid);
        QCOMPARE(o.message, QStringLiteral("被校点 50 的“第二次 上行程”尚未填写，请填写后再计算（空白不按 0 计）！"));
        QCOMPARE(o.row, kFirstReadingRow + 2);
        QCOMPARE(o.column, kFirstPointColumn + 1);
        QCOMPARE(grid, unstopped);

        // A blank theoretical output is worked from the point: 50 ℃ of 0..200 onto 4..20 mA is 8.
        grid = MakeGrid(QStringLiteral("50||8|8|8|8|8|8"));
        QVERIFY(ComputeErrors(Range(), QStringLiteral("0.00"), {}, &grid).ok);
        QCOMPARE(grid[kTheoreticalRow][3], QStringLiteral("8.00"));
        QCOMPARE(grid[kMeanRow][3], QStringLiteral("8.00"));

        // A cell that is no number is quoted.
        grid = MakeGrid(QStringLiteral("50|12|12|12|12|12|12|1２"));
        o = ComputeErrors(Range(), QStringLiteral("0.00"), {}, &grid);
        QCOMPARE(o.message, QStringLiteral("被校点 50 的“第三次 下行程”中的“1２”不是有效的数字！"));
        QCOMPARE(o.row, kFirstReadingRow + 5);

        // Equal output limits give a message before any cell changes.
        grid = MakeGrid(good);
        const Grid before = grid;
        RangeFields range = Range();
        range.yxwc = QStringLiteral("4.0");
        o = ComputeErrors(range, QStringLiteral("0.00"), {}, &grid);
        QCOMPARE(o.message, QStringLiteral("输出量程的上限与下限相等，无法换算误差！"));
        QVERIFY(o.firstPage);
        QCOMPARE(grid, before);

        // Equal temperature limits would write every error as 0.00 ℃: refused the same way.
        range = Range(QStringLiteral("0"));
        o = ComputeErrors(range, QStringLiteral("0.00"), {}, &grid);
        QCOMPARE(o.message + u' ' + o.field, QStringLiteral("请输入正确的量程信息！ lc1"));
        QCOMPARE(grid, before);

        // Range fields must be numbers.
        range = Range();
        range.fbl = QStringLiteral("");
        o = ComputeErrors(range, QStringLiteral("0.00"), {}, &grid);
        QCOMPARE(o.message, QStringLiteral("请输入输出量程下限！"));
        QCOMPARE(o.field, QStringLiteral("fbl"));
        QCOMPARE(grid, before);

        // A column without a point is left as it is, whatever it holds.
        grid = MakeGrid(QStringLiteral("|12|12|12|12|12|12|12;") + good);
        QVERIFY(ComputeErrors(Range(), QStringLiteral("0.00"), {}, &grid).ok);
        QVERIFY(grid[kMeanRow][3].isEmpty());
        QCOMPARE(grid[kMeanRow][4], QStringLiteral("4.00"));
    }
};

QK_TEST(TestTemperatureTransmitterMath)
#include "test_temperature_transmitter_math.moc"
