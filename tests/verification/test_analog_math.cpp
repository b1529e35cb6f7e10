// The computations of the analog temperature indicator modules, without their editors.
#include "analog_math.h"

#include "numtext.h"
#include "reftables.h"
#include "test_env.h"
#include "test_registry.h"

#include <QTest>

#include <map>

using namespace analog;

namespace {

// A made-up reference table of whole degrees 0..100 with v = 0.04 × t + t² / 10000; other
// temperatures have no row.
TableRow SmallTable(int *reads = nullptr)
{
    // The row is named X1 because the out-of-range message quotes that name, and Outside() assumes
    // it by default. The counter pointer is captured by value, so a counter passed in has to
    // outlive the returned row.
    return {QStringLiteral("X1"), [reads](qint64 t, bool *failed) -> std::optional<double> {
                *failed = false;
                if (reads)
                    ++*reads;
                // A missing row is an empty optional with *failed left false. That keeps "this
                // temperature has no row" apart from "the table could not be read".
                if (t < 0 || t > 100)
                    return std::nullopt;
                return 0.04 * double(t) + double(t * t) / 10000;
            }};
}

double V(int t)
{
    // Repeats SmallTable's formula so that expected values don't come from the lookup under test.
    // V(50) = 2 + 0.25 = 2.25. The curve bends slightly, so interpolation between rows and the
    // formula itself give different values between whole degrees.
    return 0.04 * t + double(t * t) / 10000;
}

// The temperature is passed as text and not as a number, so the tests also pin how it is printed
// in the message: "110" or "100.5", without padding zeros.
QString Outside(const char *t, const char *graduation = "X1")
{
    return QStringLiteral("温度 %1℃ 超出了 %2 分度表的范围，无法计算标称电量值！").arg(QLatin1String(t), QLatin1String(graduation));
}

// Builds one scale line of the deviation grid. The nine cells per stroke run mark by mark with
// three cycles each, so index 4 is the second mark in cycle 2. QStringList::value() gives an empty
// string past the end, which lets a shorter list stand for blank trailing cells.
DeviationCells Line(const QString &s, const QStringList &marks, const QStringList &rising, const QStringList &falling)
{
    DeviationCells c;
    c.bzz = s;
    for (int b = 0; b < 3; ++b)
        c.pc[b] = marks.value(b);
    for (int k = 0; k < 9; ++k) {
        c.rising[k] = rising.value(k);
        c.falling[k] = falling.value(k);
    }
    return c;
}

} // namespace

// QTest carries column values as metatypes, and deviationErrors_data has a column of this list
// type. The macro specialises a Qt template, so it stands at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(QList<analog::DeviationCells>)

class TestAnalogMath : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void allowedErrors_data()
    {
        QTest::addColumn<QString>("lc0");
        QTest::addColumn<QString>("lc1");
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<QString>("accuracyClass");
        QTest::addColumn<QString>("expected"); // "basic hysteresis", or the message
        // The basic error is the span times the class in percent, 400 × 1.5 / 100 = 6, and the
        // hysteresis is half of it, 3. The next row has a span of 100 across zero, which gives 1
        // and 0.5.
        QTest::newRow("0..400 class 1.5") << "0" << "400" << "1" << "1.5" << "±6 ±3";
        QTest::newRow("-50..50 class 1") << "-50" << "50" << "0.5" << "1" << "±1 ±0.5";
        // A field holding just a space counts as missing and gets the general message. Text that
        // is present but not a number gets a message naming its field and quoting it, as the next
        // two rows show.
        QTest::newRow("resolution blank") << "0" << "400" << " " << "1.5" << "请输入正确的量程下限和上限、分辨力和精度等级！";
        QTest::newRow("class with text") << "0" << "400" << "1" << "1.5级" << "“精度等级”中的“1.5级”不是有效的数字！";
        QTest::newRow("range not a number") << "0" << "4OO" << "1" << "1.5" << "“量程上限”中的“4OO”不是有效的数字！";
        // 400 to 0 would give ±-6 ±-3, 400 to 400 ±0 ±0.
        QTest::newRow("reversed range") << "400" << "0" << "1" << "1.5" << "请输入正确的量程信息！";
        QTest::newRow("equal limits") << "400" << "400" << "1" << "1.5" << "请输入正确的量程信息！";
    }
    void allowedErrors()
    {
        QFETCH(QString, lc0);
        QFETCH(QString, lc1);
        QFETCH(QString, resolution);
        QFETCH(QString, accuracyClass);
        QFETCH(QString, expected);
        AllowedErrors errors;
        const Outcome r = ComputeAllowedErrors(lc0, lc1, resolution, accuracyClass, &errors);
        // One column serves both outcomes. A case that should be refused but succeeds compares its
        // figures with the message and fails.
        QCOMPARE(r.ok ? errors.basic + ' ' + errors.hysteresis : r.message, expected);
    }

    // ref(T) between whole degrees, at the table's ends and beyond them.
    void nominalValue_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("message");
        // The expected value is the midpoint of the neighbouring rows, (1.76 + 1.8081) / 2 =
        // 1.78405. The formula itself would give 1.784025 at 40.5, so this row tells linear
        // interpolation from the curve.
        QTest::newRow("between rows") << 40.5 << (V(40) + V(41)) / 2 << "";
        // Row 101 does not exist, so a whole degree has to be answered without needing the row
        // above it.
        QTest::newRow("last row, whole degree") << 100.0 << V(100) << "";
        QTest::newRow("a sum just below a whole degree") << 40.1 + 19.9 << V(60) << "";
        // Row 100 exists but row 101 does not, and the value is refused, not extrapolated. The 0.0
        // in the expected column is not compared when the lookup fails.
        QTest::newRow("beyond the last row") << 100.5 << 0.0 << Outside("100.5");
        QTest::newRow("below the first row") << -0.5 << 0.0 << Outside("-0.5");
    }
    void nominalValue()
    {
        QFETCH(double, t);
        QFETCH(double, expected);
        QFETCH(QString, message);
        // SmallTable yields values from 0 to 5, so -1 can only be the starting value. It shows
        // that a refused lookup leaves the output alone.
        double value = -1;
        const Outcome r = NominalValue(SmallTable(), t, &value);
        QCOMPARE(r.message, message);
        if (r.ok)
            QCOMPARE(value, expected);
        else
            QCOMPARE(value, -1.0); // never taken as 0
    }

    // The shipped tables through the program's own lookup: type K, and a graduation unknown to it.
    void shippedTable()
    {
        // Has to exist before the lookups, because its seam collects the operator notices counted
        // at the end of this test.
        TestEnv env;
        double value = 0;
        QVERIFY(NominalValue(ShippedTable(indicator::SensorOf(QStringLiteral("热电偶 K"))), 60, &value).ok);
        QCOMPARE(FormatFloat(QStringLiteral("0.000"), value), QStringLiteral("2.436"));
        // 1400 ℃ lies past the end of the type K table. The message names the graduation "K", not
        // the whole sensor text "热电偶 K".
        const Outcome outside = NominalValue(ShippedTable(indicator::SensorOf(QStringLiteral("热电偶 K"))), 1400, &value);
        QCOMPARE(outside.message, Outside("1400", "K"));
        const Outcome unknown = NominalValue(ShippedTable(indicator::SensorOf(QStringLiteral("热电偶 Z9"))), 60, &value);
        QVERIFY(!unknown.ok);
        QVERIFY(unknown.message.isEmpty()); // the lookup has told the operator, once
        // A count of one also shows that the out-of-range lookup above raised no notice of its
        // own: it reports through the outcome's message, while the unknown graduation reports
        // through the notice.
        QCOMPARE(env.seam.infos.size(), 1);
    }

    void deviationRows()
    {
        QList<DeviationRow> rows;
        // This table has a row for every degree, so 200 + 20 is in range. The tiny excess on the
        // second scale value must neither show in its text nor make the lookup fail.
        QVERIFY(DeviationRows({40, 200.0000000001}, 20, QStringLiteral("20"), MarkOrder::PlusFirst,
                              TableRow{QStringLiteral("X2"),
                                       [](qint64 t, bool *failed) -> std::optional<double> {
                                           *failed = false;
                                           return double(t) / 10;
                                       }},
                              &rows)
                    .ok);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1].bzz, QStringLiteral("200.0"));
        QCOMPARE(rows[0].bzz, QStringLiteral("40.0"));
        QCOMPARE((QStringList{rows[0].pc[0], rows[0].pc[1], rows[0].pc[2]}), (QStringList{"+20", "0", "-20"}));
        // Each value belongs to the scale value plus its mark: 60, 40 and 20 degrees, divided by
        // 10.
        QCOMPARE((QStringList{rows[0].dlz[0], rows[0].dlz[1], rows[0].dlz[2]}), (QStringList{"6.000", "4.000", "2.000"}));

        // 40.5 with deviation 0.5: the whole degrees 41 and 40 exactly.
        QVERIFY(DeviationRows({40.5}, 0.5, QStringLiteral("0.5"), MarkOrder::PlusFirst, SmallTable(), &rows).ok);
        QCOMPARE(rows[0].dlz[0], FormatFloat(QStringLiteral("0.000"), V(41)));
        QCOMPARE(rows[0].dlz[2], FormatFloat(QStringLiteral("0.000"), V(40)));
        QCOMPARE(rows[0].pc[2], QStringLiteral("-0.5"));
        QCOMPARE(DeviationRows({10}, 5, QStringLiteral("5"), MarkOrder::MinusFirst, SmallTable(), &rows).ok, true);
        QCOMPARE(rows[0].pc[0], QStringLiteral("-5"));
        // With MinusFirst the values change places together with the marks: the first one is
        // looked up at 10 - 5 = 5 degrees, not at 15.
        QCOMPARE(rows[0].dlz[0], FormatFloat(QStringLiteral("0.000"), V(5)));

        // A mark beyond the table stops with no rows made.
        const Outcome r = DeviationRows({50, 90}, 20, QStringLiteral("20"), MarkOrder::PlusFirst, SmallTable(), &rows);
        QCOMPARE(r.message, Outside("110"));
        // The single row is the one made for 10 degrees just above. 50 ± 20 fits the table, and 90
        // + 20 = 110 is what stops the call, so a list filled as it went would show here.
        QCOMPARE(rows.size(), 1); // the previous result stays as it was
    }

    // Three cycles, per cycle per scale line: bzz up, bzz + d up, bzz down, bzz - d down.
    void deviationSteps()
    {
        QList<DeviationRow> rows(2);
        rows[0].bzz = "40";
        rows[0].pc[0] = "+20";
        rows[1].bzz = "200";
        rows[1].pc[0] = "20.00"; // as a saved record holds it
        QList<AnalogStep> steps;
        QVERIFY(DeviationSteps(rows, QStringLiteral("0.0"), &steps).ok);
        // Three cycles × two scale lines × four steps each.
        QCOMPARE(steps.size(), 24);
        QStringList outputs, fields;
        for (int i = 0; i < 8; ++i) {
            outputs << steps[i].output;
            fields << steps[i].field;
        }
        QCOMPARE(outputs.join(' '), QStringLiteral("40.0 60.0 40.0 20.0 200.0 220.0 200.0 180.0"));
        // The digit after "xz" is the stroke, 1 rising and 2 falling. The last digit tells the two
        // positions of a stroke apart and grows by one per cycle: xz14 becomes xz15 in cycle 2,
        // and the final step is xz24 two cycles on, xz26.
        QCOMPARE(fields.join(' '), QStringLiteral("xz14 xz11 xz21 xz24 xz14 xz11 xz21 xz24"));
        QCOMPARE(steps[2].stroke, QStringLiteral("下行程"));
        // The mark stays the scale line's own value although this step puts out 60.0.
        QCOMPARE(steps[1].mark, QStringLiteral("40.0"));
        QCOMPARE(steps[5].row, 1);
        QCOMPARE(steps[8].field, QStringLiteral("xz15"));
        // Eight steps make one cycle, so index 8 starts cycle 2 at the first line again. The walk
        // finishes all lines in a cycle before it repeats any of them.
        QCOMPARE(steps[8].row, 0);
        QCOMPARE(steps[23].field, QStringLiteral("xz26"));

        rows[1].pc[0] = "2O";
        const Outcome r = DeviationSteps(rows, QStringLiteral("0.0"), &steps);
        // The set value is quoted as its cell holds it, "200", not in the output format as
        // "200.0".
        QCOMPARE(r.message, QStringLiteral("设定值 200 的第1个“偏差值”中的“2O”不是有效的数字！"));
    }

    void fullRangeRowsAndSteps()
    {
        QList<FullRangeRow> rows;
        QVERIFY(FullRangeRows({0, 50.25, 100}, SmallTable(), &rows).ok);
        QCOMPARE(rows[1].bzz, QStringLiteral("50.3"));
        // The nominal value belongs to the rounded text 50.3, not to 50.25. It is 2.25 + 0.0501 ×
        // 0.3 = 2.26503, shown as 2.265; the unrounded point would give 2.262525, shown as 2.263.
        QCOMPARE(rows[1].dlz, FormatFloat(QStringLiteral("0.000"), V(50) + (V(51) - V(50)) * 0.3));
        const QList<AnalogStep> steps = FullRangeSteps(rows, QStringLiteral("0.00"));
        QCOMPARE(steps.size(), 18);
        QStringList outputs;
        for (int i = 0; i < 6; ++i)
            outputs << steps[i].output;
        // The walk goes up and then back down, so the top point comes twice in a row, as the last
        // rising and the first falling step.
        QCOMPARE(outputs.join(' '), QStringLiteral("0.00 50.30 100.00 100.00 50.30 0.00"));
        QCOMPARE(steps[3].field, QStringLiteral("xz21"));
        QCOMPARE(steps[3].row, 2);
        QCOMPARE(steps[3].stroke, QStringLiteral("下行程"));
        // Here the last digit is simply the cycle, 1 to 3, unlike the deviation fields, where it
        // runs up to 6.
        QCOMPARE(steps[6].field, QStringLiteral("xz12"));
        QCOMPARE(steps[17].field, QStringLiteral("xz23"));
        QCOMPARE(steps[17].row, 0);
    }

    void deviationErrors_data()
    {
        QTest::addColumn<QList<DeviationCells>>("cells");
        QTest::addColumn<double>("e");
        QTest::addColumn<QStringList>("errors"); // nine per line
        QTest::addColumn<QStringList>("hysteresis");
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("message");
        const QStringList marks{"20", "0", "-20"};
        // Readings on the mark: rising rows 0-5 at 220 / 200, falling rows 3-8 at 200 / 180.
        const QStringList up{"220", "220", "220", "200", "200", "200"};
        // The plus mark is read on the rising stroke alone and the minus mark on the falling one
        // alone. The three leading blanks here, and the three missing at the end of the rising
        // list, are therefore not reported as readings still to be taken.
        const QStringList down{"", "", "", "200", "200", "200", "180", "180", "180"};
        // An error is target minus reading minus e, and the stroke with the larger magnitude wins.
        // At mark 0, cycle 1, rising gives 200 - 199.5 - 0.3 = 0.20 and falling gives 200 - 200.6
        // - 0.3 = -0.90, so -0.90 is kept. The hysteresis is the distance between the two
        // readings, 1.10, without a sign.
        QTest::newRow("falling error beats rising")
            << QList<DeviationCells>{Line("200", marks, {"220", "220", "220", "199.5", "200", "200"},
                                          {"", "", "", "200.6", "200", "200", "180", "180", "180"})}
            << 0.3 << QStringList{"-0.30", "-0.30", "-0.30", "-0.90", "-0.30", "-0.30", "-0.30", "-0.30", "-0.30"}
            << QStringList{"1.10"} << "-0.90" << "";
        // Both strokes are off by 0.2, rising as 200 - 199.8 = +0.20 and falling as 200 - 200.2 =
        // -0.20. The sign in the result shows which one was kept.
        QStringList tieUp = up, tieDown = down;
        tieUp[3] = "199.8";
        tieDown[3] = "200.2";
        QTest::newRow("a tie keeps the rising error")
            << QList<DeviationCells>{Line("200", marks, tieUp, tieDown)} << 0.0
            << QStringList{"0.00", "0.00", "0.00", "0.20", "0.00", "0.00", "0.00", "0.00", "0.00"}
            << QStringList{"0.40"} << "0.20" << "";
        // A reading not taken is no reading of 0: the first blank one, in grid order, is named.
        QTest::newRow("blank reading stops")
            << QList<DeviationCells>{Line("40.0", {"+5", "0", "-5"}, {"45", "45", "45", "40", "40", "40"},
                                          {"", "", "", "40", "40", "40", "35", "35", "35"}),
                                     Line("200.0", {"+5", "0", "-5"}, {"205", "", "205", "200", "200", "200"},
                                          {"", "", "", "200", "200", "200", "195", "195", ""})}
            << 0.0 << QStringList{} << QStringList{} << ""
            << "设定值 200.0 偏差值 +5 的“上行程 第2次”尚未填写，请填写后再计算（空白不按 0 计）！";
        // An empty grid is a success: the lists stay empty and the maxima are zero in the given
        // format, not blank text.
        QTest::newRow("no lines") << QList<DeviationCells>{} << 0.0 << QStringList{} << QStringList{} << "0.00" << "";
        // The first line is complete and valid, yet no errors come back for it: a bad cell
        // anywhere withholds the whole result.
        QTest::newRow("a reading that is no number")
            << QList<DeviationCells>{Line("200", marks, up, down),
                                     Line("300", marks, up, {"", "", "", "2OO", "300", "300", "280", "280", "280"})}
            << 0.0
            << QStringList{} << QStringList{} << "" << "设定值 300 偏差值 0 的“下行程 第1次”中的“2OO”不是有效的数字！";
    }
    void deviationErrors()
    {
        QFETCH(QList<DeviationCells>, cells);
        QFETCH(double, e);
        QFETCH(QStringList, errors);
        QFETCH(QStringList, hysteresis);
        QFETCH(QString, max);
        QFETCH(QString, message);
        DeviationResult result;
        const Outcome r = ComputeDeviationErrors(cells, e, QStringLiteral("0.00"), &result);
        QCOMPARE(r.message, message);
        // Compared for refused cases too, where the expected lists are empty, so a partly filled
        // result fails here.
        QCOMPARE(result.errors, errors);
        QCOMPARE(result.hysteresis, hysteresis);
        QCOMPARE(result.maxError, max);
        // Taking the first entry as the maximum works because the successful cases have at most
        // one scale line. A successful case with more lines needs a column of its own for it.
        if (r.ok)
            QCOMPARE(result.maxHysteresis, hysteresis.isEmpty() ? QStringLiteral("0.00") : hysteresis.first());
    }

    void fullRangeErrors()
    {
        // Reused by the later successful calls on purpose: each call has to replace the lists, not
        // append to them.
        FullRangeResult result;
        QVERIFY(ComputeFullRangeErrors({{"100", {"100.4", "100", "100"}, {"99.8", "100", "100"}}}, 0,
                                       QStringLiteral("0.00"), &result).ok);
        // Rising gives 100 - 100.4 = -0.40 and falling gives 100 - 99.8 = 0.20; the larger
        // magnitude is kept with its sign. The hysteresis is rising minus falling, 100.4 - 99.8 =
        // 0.60.
        QCOMPARE(result.errors.first(), QStringLiteral("-0.40"));
        QCOMPARE(result.hysteresis.first(), QStringLiteral("0.60"));
        // Scale value 100: cycle 1 100.4 up / 99.8 down; cycle 2 the rising reading 0.7 below
        // the falling one; cycle 3 exact.
        const QList<FullRangeCells> cells{{"100", {"100.4", "99.5", "100"}, {"99.8", "100.2", "100"}},
                                          {"200", {"200.1", "199.6", "200"}, {"200", "200", "200"}}};
        QVERIFY(ComputeFullRangeErrors(cells, 0, QStringLiteral("0.00"), &result).ok);
        QCOMPARE(result.errors, (QStringList{"-0.40", "0.50", "0.00", "-0.10", "0.40", "0.00"}));
        QCOMPARE(result.hysteresis, (QStringList{"-0.70", "-0.40"}));
        QCOMPARE(result.maxError, QStringLiteral("0.50"));
        QCOMPARE(result.maxHysteresis, QStringLiteral("-0.70"));
        // A reading not taken stops the computation, named, instead of an error of 200.
        FullRangeResult untouched;
        const Outcome blank = ComputeFullRangeErrors({cells.first(), {"200", {"200.1", "", "200"}, {"200", "200", "200"}}},
                                                     0, QStringLiteral("0.00"), &untouched);
        QCOMPARE(blank.message, QStringLiteral("刻度值 200 的“上行程 第2次”尚未填写，请填写后再计算（空白不按 0 计）！"));
        QVERIFY(untouched.errors.isEmpty());

        QVERIFY(ComputeFullRangeErrors({cells.first()}, 0.1, QStringLiteral("0.0"), &result).ok);
        // The correction e is subtracted from each error: -0.40 - 0.1 = -0.5.
        QCOMPARE(result.errors.first(), QStringLiteral("-0.5"));
        QCOMPARE(result.hysteresis.first(), QStringLiteral("-0.7")); // e cancels
        QCOMPARE(result.maxHysteresis, QStringLiteral("-0.7"));      // the sign is kept

        // The result still holds the previous maxima, so these checks also show that an empty grid
        // resets them, with the zero written in the format of this call.
        QVERIFY(ComputeFullRangeErrors({}, 0, QStringLiteral("0.000"), &result).ok);
        QCOMPARE(result.maxError, QStringLiteral("0.000"));
        QCOMPARE(result.maxHysteresis, QStringLiteral("0.000"));
    }

    void onOffErrors_data()
    {
        QTest::addColumn<QString>("lc0");
        QTest::addColumn<QString>("accuracyClass");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("expected"); // "allowed error | switching | row errors", or the message
        // The allowed switching difference is half the basic error, 400 × 1.5 / 100 / 2 = 3. The
        // set point error is 200 - 199.8 = 0.20, taken from the lower switching value; the upper
        // one would give -0.60. The switching difference is 200.6 - 199.8 = 0.80.
        QTest::newRow("0..400 class 1.5") << "0" << "1.5" << "199.8" << "±6 | 3 | 0.20 0.80";
        // The class field holds a number, as the other computation of the module reads it.
        QTest::newRow("class with its unit") << "0" << "1.5级" << "199.8" << "“精度等级”中的“1.5级”不是有效的数字！";
        QTest::newRow("class with a letter O") << "0" << "1.O" << "199.8" << "“精度等级”中的“1.O”不是有效的数字！";
        QTest::newRow("blank reading stops") << "0" << "1.5" << ""
                                             << "设定点 200 的“下切换值”尚未填写，请填写后再计算（空白不按 0 计）！";
        QTest::newRow("class without digits") << "0" << "A级" << "199.8" << "“精度等级”中的“A级”不是有效的数字！";
        QTest::newRow("blank range limit") << "" << "1.5" << "199.8" << "请输入正确的量程下限和上限、精度等级！";
        // An unreadable reading is located by the row's position, while a blank one above is
        // located by its set point value.
        QTest::newRow("reading with a comma") << "0" << "1.5" << "199,4" << "第1个设定点的“下切换值”中的“199,4”不是有效的数字！";
        // 800 to 400 would allow a switching difference of −3.
        QTest::newRow("reversed range") << "800" << "1.5" << "199.8" << "请输入正确的量程信息！";
    }
    void onOffErrors()
    {
        QFETCH(QString, lc0);
        QFETCH(QString, accuracyClass);
        QFETCH(QString, lower);
        QFETCH(QString, expected);
        // The second row has readings but no set point. It must be passed over without a message,
        // although a blank reading beside a set point stops the computation.
        const QList<indicator::SetPointCells> cells{{"200", "200.6", lower}, {"", "5", "6"}};
        indicator::SetPointResult result;
        const Outcome r = ComputeOnOffErrors(cells, QStringLiteral("±6"), lc0, QStringLiteral("400"), accuracyClass,
                                             QStringLiteral("0.00"), &result);
        if (!r.ok) {
            QCOMPARE(r.message, expected);
            return;
        }
        // value() gives an empty string both for a blank entry and for a list that ends before it,
        // so either form is accepted for the skipped row.
        QCOMPARE(result.setPointErrors.value(1), QString()); // no set point, nothing computed
        QCOMPARE(result.allowedError + " | " + result.allowedSwitching + " | " + result.setPointErrors.first() + ' '
                     + result.switchingDifferences.first(),
                 expected);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output is included at the end,
// after the class is complete.
QK_TEST(TestAnalogMath)
#include "test_analog_math.moc"
