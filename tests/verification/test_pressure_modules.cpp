// The computations of the pressure transmitter, pressure controller and static pressure sensor
// modules, without their editors. Every expected value is worked out by hand from the module
// rules; the working is in the comments where it is not plain.
#include "controller_math.h"
#include "numtext.h"
#include "pressure_grid_text.h"
#include "sensor_math.h"
#include "transmitter_math.h"

#include "test_registry.h"

#include <QTest>

using namespace pressure;
using pressure_test::MakeGrid;
using pressure_test::Written;
using pressure_test::Said;

namespace {

// --- transmitter ---------------------------------------------------------------------------

// Output 4 to 20 mA, resolution chosen, class 0.5, first verification, one cycle.
TransmitterFields BaseTransmitter()
{
    // With these values the span is 20 − 4 = 16 mA, so the MPE is 0.08 and the first-verification
    // hysteresis limit 0.064. The rows of errors, checks and expectedOutputFromRanges all start
    // from this record, so a changed default here shifts many expected texts at once.
    TransmitterFields f;
    f.cycleCount = 1;
    f.sz0 = QStringLiteral("首次检定");
    f.scz2 = QStringLiteral("0.000");
    f.sfsj = QStringLiteral("0.5级");
    f.lc0 = QStringLiteral("0");
    f.lc1 = QStringLiteral("1");
    f.lcdw = QStringLiteral("MPa");
    f.scz4 = QStringLiteral("4");
    f.scz5 = QStringLiteral("20");
    f.scz6 = QStringLiteral("mA");
    // This is the value format of the results: two decimals, which is why the limit 0.064 appears
    // as 0.06 in the expected texts.
    f.xh1 = QStringLiteral("0.00");
    f.zdyxwc = QStringLiteral("合格");
    // This value and scz3 surface only in the static pressure line, which is written when zdyxwc
    // is 不合格: allowed 0.1 mA, measured 0.2 mA.
    f.lmd = QStringLiteral("0.1");
    f.scz3 = QStringLiteral("0.2");
    return f;
}

// "field=value" pairs separated by ";" applied to the fields ("cycles" for the cycle count).
void Change(TransmitterFields *f, const QString &changes)
{
    // An empty change text yields no parts, so a row with "" runs on the base record as it stands.
    for (const QString &change : changes.split(u';', Qt::SkipEmptyParts)) {
        // The value is all that follows the first "=", so "scz2=" gives an empty text; that is how
        // the refusal rows blank a field.
        const QString name = change.section(u'=', 0, 0), value = change.section(u'=', 1);
        if (name == QLatin1String("cycles"))
            f->cycleCount = value.toInt();
        // This array and the list of names below run in parallel: the position of a name picks the
        // pointer at the same position. A new field has to go into both at the same place, or a
        // change lands in the wrong field.
        QString *fields[] = {&f->sz0,  &f->scz2, &f->sfsj, &f->scz4, &f->scz5,
                             &f->scz6, &f->xh1,  &f->zdyxwc, &f->lc0, &f->lc1};
        // Names not listed here, "cycles" among them, touch no text field. A row that needs to
        // vary lcdw, lmd or scz3 needs them added to both lists first.
        const QStringList names{"sz0", "scz2", "sfsj", "scz4", "scz5", "scz6", "xh1", "zdyxwc", "lc0", "lc1"};
        if (names.contains(name))
            *fields[names.indexOf(name)] = value;
    }
}

// Puts the result into one line of four parts: both limits, the largest error with its verdict,
// the largest hysteresis with its verdict, and the failure lines. One comparison then covers the
// whole result, for example "±0.08 0.06 | 0.04 合格 | 0.08 合格 | ".
QString Joined(const TransmitterResult &r)
{
    // An empty bhgxm still gets its separator, so the expected text of a record that passes ends
    // in " | ".
    return QStringList{r.fbl + u' ' + r.sz5, r.scz0 + u' ' + r.sz6, r.scz1 + u' ' + r.sz7, r.bhgxm}.join(
        QStringLiteral(" | "));
}

// --- controller ----------------------------------------------------------------------------

// The fixed grid with the given switching values: three rows of four cells ("a,b,c,d" per
// repetition, ";" between repetitions). Means and repeatability cells start as "x", the
// deviation and differential cells as "k", so clearing and keeping both show.
Grid SwitchingGrid(const QString &upper, const QString &lower)
{
    // The finished grid has 15 rows: 0 and 1 headings, 2 to 4 upper readings, 5 and 6 their means
    // and repeatability, 7 to 9 lower readings, 10 and 11 likewise, 12 a heading, 13 deviations,
    // 14 differentials. Column 0 holds a label, so a value computed into the wrong row shows
    // beside the wrong letter.
    Grid grid;
    grid << QStringList{"h", "h", "h", "h", "h"} << QStringList{"h", "", "", "", ""};
    // Appends to the grid it captured by reference, so the rows land in the order of the calls:
    // the upper group has to be added before the lower one.
    const auto readings = [&](const QString &text, const QString &label) {
        const QStringList rows = text.split(u';');
        for (int k = 0; k < 3; ++k) {
            // value(k) gives an empty text for a repetition that is not there, and splitting that
            // gives one blank cell. An empty argument therefore still produces three rows, all
            // blank.
            QStringList cells = rows.value(k).split(u',');
            // Short rows are filled with blanks on the right: "5.03" becomes a reading in column 1
            // and three blank cells, keeping each row at label plus four.
            while (cells.size() < 4)
                cells << QString();
            grid << (QStringList{label} + cells);
        }
        grid << QStringList{"m", "x", "x", "x", "x"} << QStringList{"r", "x", "x", "x", "x"};
    };
    readings(upper, QStringLiteral("u"));
    readings(lower, QStringLiteral("l"));
    // These rows start as "k" because the computation leaves the cells of columns without readings
    // alone, whereas it empties the means and repeatability of such columns.
    grid << QStringList{"h", "h", "h", "h", "h"} << QStringList{"d", "k", "k", "k", "k"}
         << QStringList{"w", "k", "k", "k", "k"};
    return grid;
}

// Rows 5, 6, 10, 11, 13 and 14 joined.
QString ComputedRows(const Grid &grid)
{
    // The label in column 0 is joined in too, so an expected text reads
    // "m|0.200|1.450|0.170|;r|1.3|…", and a blank last cell shows as a trailing bar.
    QStringList rows;
    for (int r : {5, 6, 10, 11, 13, 14})
        rows << grid[r].join(u'|');
    return rows.join(u';');
}

// The first part carries three limits, in the order deviation, repeatability, differential; the
// next three parts give the largest value and verdict of each in that same order, and the failure
// lines close the text.
QString Joined(const ControllerResult &r)
{
    return QStringList{r.fbl + u' ' + r.sz5 + u' ' + r.lmd, r.scz0 + u' ' + r.sz6, r.scz1 + u' ' + r.sz7,
                       r.scz3 + u' ' + r.zdyxwc, r.bhgxm}
        .join(QStringLiteral(" | "));
}

ControllerFields ControllerRecord(const QString &range, const QString &scz2, const QString &sfsj, const QString &scz4)
{
    // Takes both limits in one text split at the blank, so "10 0" is a range given downwards. The
    // unit is fixed to MPa here; refusals fills its own record because it has to blank the unit as
    // well.
    ControllerFields f;
    f.lc0 = range.section(u' ', 0, 0);
    f.lc1 = range.section(u' ', 1, 1);
    f.lcdw = QStringLiteral("MPa");
    f.scz2 = scz2;
    f.sfsj = sfsj;
    f.scz4 = scz4;
    return f;
}

} // namespace

// Data-driven tests: Qt Test calls a slot once for each row that the slot of the same name ending
// in _data adds, pairing them by name and not by position. The column names and types there have
// to match the QFETCH lines, and a failed comparison leaves the slot at once.
class TestTransmitterMath : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Covers the class lookup and the two allowances apart from any grid. The MPE is the class
    // percentage of the output span; at first verification the hysteresis limit is 0.8 of it,
    // otherwise it equals the MPE.
    void allowances_data()
    {
        QTest::addColumn<QString>("sfsj");
        QTest::addColumn<QString>("sz0");
        QTest::addColumn<double>("span");
        QTest::addColumn<QString>("expected"); // "MPE limit"
        const QString first = QStringLiteral("首次检定"), later = QStringLiteral("后续检定");
        // 0.5 % of 16 mA = 0.08; at first verification 0.4 % of 16 = 0.064.
        QTest::newRow("0.5 first") << "0.5级" << first << 16.0 << "0.08 0.064";
        QTest::newRow("0.5 later") << "0.5级" << later << 16.0 << "0.08 0.08";
        QTest::newRow("0.5 in use") << "0.5级" << "使用中检查" << 16.0 << "0.08 0.08";
        // A blank category gets the wider limit here, but ComputeTransmitterErrors refuses such a
        // record before any allowance matters, as checks shows.
        QTest::newRow("0.5 no category") << "0.5级" << "" << 16.0 << "0.08 0.08";
        QTest::newRow("0.05 first") << "0.05级" << first << 16.0 << "0.008 0.0064";
        QTest::newRow("0.075 first") << "0.075级" << first << 16.0 << "0.012 0.0096";
        QTest::newRow("0.1 first") << "0.1级" << first << 16.0 << "0.016 0.0128";
        // The span is 5 − 1 = 4 V: 0.2 % of 4 is 0.008, and 0.8 of that is 0.0064.
        QTest::newRow("0.2 first, 1-5 V") << "0.2级" << first << 4.0 << "0.008 0.0064";
        QTest::newRow("0.25 first") << "0.25级" << first << 16.0 << "0.04 0.032";
        QTest::newRow("1.0 first") << "1.0级" << first << 16.0 << "0.16 0.128";
        QTest::newRow("1.5 later") << "1.5级" << later << 16.0 << "0.24 0.24";
        QTest::newRow("2.0 first") << "2.0级" << first << 16.0 << "0.32 0.256";
        QTest::newRow("2.5 first") << "2.5级" << first << 16.0 << "0.4 0.32";
        // The class is found by its exact text. A missing suffix, "1级" in place of "1.0级" or a
        // leading blank finds nothing, even where the number would fit.
        QTest::newRow("without 级 not in the table") << "0.5" << first << 16.0 << "refused";
        QTest::newRow("typed class") << "3.0级" << later << 16.0 << "refused";
        QTest::newRow("1级 for 1.0级") << "1级" << later << 16.0 << "refused";
        QTest::newRow("blank before") << " 0.5级" << later << 16.0 << "refused";
    }
    void allowances()
    {
        QFETCH(QString, sfsj);
        QFETCH(QString, sz0);
        QFETCH(double, span);
        QFETCH(QString, expected);
        const TransmitterClass *percent = TransmitterClassTable().find(sfsj);
        // An unknown class comes back as a null pointer. The row then passes only if it expects
        // "refused", and the return keeps the pointer from being dereferenced below.
        if (!percent) {
            QCOMPARE(QStringLiteral("refused"), expected);
            return;
        }
        const TransmitterAllowance a = TransmitterAllowanceOf(*percent, sz0, span);
        // The allowances are compared in general number form, without the value format of a
        // record, so 0.0064 stays visible instead of becoming 0.01.
        QCOMPARE(GeneralNumberText(a.mpe) + u' ' + GeneralNumberText(a.hysteresis), expected);
    }

    void lists()
    {
        // The comparison covers the order as well as the entries, and the texts are the very keys
        // the class lookup needs.
        QCOMPARE(TransmitterClasses(), (QStringList{"0.05级", "0.075级", "0.1级", "0.2级", "0.25级", "0.5级", "1.0级",
                                                    "1.5级", "2.0级", "2.5级"}));
        QCOMPARE(TransmitterCategories(), (QStringList{"首次检定", "后续检定", "使用中检查"}));
        QCOMPARE(TransmitterOutputUnits(), (QStringList{"mA", "V", "kPa"}));
        QCOMPARE(OutputRangeText(QStringLiteral("4"), QStringLiteral("20"), QStringLiteral("mA")),
                 QStringLiteral("(4～20)mA"));
    }

    // Each row gives a range, the chosen pressures and the expected outputs. The output lies on
    // the straight line through both limits: for 0 to 1 MPa and 4 to 20 mA, 0.25 gives 0.25 × 16 /
    // 1 + 4 = 8.
    void points_data()
    {
        QTest::addColumn<QString>("range");   // "lc0 lc1 lcdw scz4 scz5 scz6"
        QTest::addColumn<QString>("points");  // as the dialog hands them back
        QTest::addColumn<QString>("expected"); // "bzz:dlz ..." or the refusal
        QTest::newRow("0-1 MPa to 4-20 mA") << "0 1 MPa 4 20 mA" << "0 0.25 0.5 0.75 1" << "0:4 0.25:8 0.5:12 0.75:16 1:20";
        // With a lower limit below zero the distance from lc0 counts, not the pressure itself: −50
        // is 50 above −100, so 50 × 16 / 200 + 4 = 8.
        QTest::newRow("both sides") << "-100 100 kPa 4 20 mA" << "-100 -50 0 100" << "-100:4 -50:8 0:12 100:20";
        // 1 × 16 / 3 + 4 = 9.333…, 2 × 16 / 3 + 4 = 14.666…: 15 significant digits.
        QTest::newRow("full precision") << "0 3 MPa 4 20 mA" << "1 2" << "1:9.33333333333333 2:14.6666666666667";
        QTest::newRow("1-5 V") << "0 1.6 MPa 1 5 V" << "0.4 1.2" << "0.4:2 1.2:4";
        // A falling output is accepted, unlike a falling pressure range: 0.25 × (4 − 20) / 1 + 20
        // = 16.
        QTest::newRow("falling output") << "0 1 MPa 20 4 mA" << "0.25" << "0.25:16";
        // Points arrive as numbers, so the trailing zero of "2.50" is gone when the pressure is
        // written back as "2.5".
        QTest::newRow("a point read back as number") << "0 10 MPa 4 20 mA" << "2.50" << "2.5:8";
        QTest::newRow("no pressure span") << "1 1 MPa 4 20 mA" << "1" << "请输入正确的量程信息！ lc1";
        // The points are proposed from lc0 up: a pressure range written downwards is refused.
        QTest::newRow("pressure range downwards") << "1 0 MPa 4 20 mA" << "0.5" << "请输入正确的量程信息！ lc1";
        // Both limits filled, but the same: the message says so.
        QTest::newRow("no output span")
            << "0 1 MPa 4 4 mA" << "1" << "“输出上限”与“输出下限”相同，请输入正确的输出量程！ scz5";
        QTest::newRow("output unit blank") << "0 1 MPa 4 20 -" << "1" << "请输入正确的输出量程下限和上限，以及量程单位 scz6";
        QTest::newRow("output limit with unit") << "0 1 MPa 4mA 20 mA" << "1" << "“输出下限”中的“4mA”不是有效的数字！ scz4";
        // Both lower limits are blank here, and the message names lc0: the pressure range is
        // examined before the output range.
        QTest::newRow("range first") << "- 1 MPa - 20 mA" << "1" << "请输入正确的量程下限和上限，以及量程单位 lc0";
    }
    void points()
    {
        QFETCH(QString, range);
        QFETCH(QString, points);
        QFETCH(QString, expected);
        // "-" stands for a blank field.
        QStringList parts = range.split(u' ');
        // The loop variable has to be a reference, so that clearing it empties the entry in the
        // list.
        for (QString &p : parts)
            if (p == QLatin1String("-"))
                p.clear();
        // The six parts fill the struct by position, so the order of the words in the range column
        // has to stay lc0, lc1, lcdw, scz4, scz5, scz6.
        const TransmitterRange r{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
        QList<double> values;
        for (const QString &p : points.split(u' '))
            values << p.toDouble();
        QList<TransmitterPoint> rows;
        const Outcome o = TransmitterPoints(r, values, &rows);
        QStringList written;
        for (const TransmitterPoint &p : rows)
            written << p.bzz + u':' + p.dlz;
        // An accepted range is compared by its points, a refused one by its message followed by
        // the field to go to.
        QCOMPARE(o.ok ? written.join(u' ') : Said(o), expected);
        // The range fields sit on the first page, so each refusal in this table has to carry that
        // flag.
        QVERIFY(o.ok || o.firstPage);
        // The point setting refuses the same ranges before its dialog, after the cycle count.
        QCOMPARE(CheckTransmitterPointSetting(1, r).ok, o.ok);
        QCOMPARE(Said(CheckTransmitterPointSetting(0, r)), QStringLiteral("请选择循环次数！ xszbdl"));
    }

    // In the grid text, column 0 is the pressure, 1 the expected output, 2 and 3 the up and down
    // readings of cycle 1, 4 and 5 those of cycle 2; 8 takes the error and 9 the hysteresis. The
    // error kept for a point is the reading furthest from the expected output, with its sign; the
    // hysteresis is the largest up–down difference within one cycle.
    void errors_data()
    {
        QTest::addColumn<QString>("changes"); // to the base fields
        QTest::addColumn<QString>("grid");    // data rows, columns 0 to 9
        QTest::addColumn<QString>("written"); // columns 8 and 9 of each row, then a refusal
        // Left empty for a refusal, because the slot then compares an empty text instead of the
        // joined result.
        QTest::addColumn<QString>("result");

        // Row 3: cycle 1 up +0.02, down +0.05 (larger); cycle 2 +0.01, +0.03 → +0.05;
        //        hysteresis 0.03 and 0.02 → 0.03.
        // Row 4: +0.05 up, −0.05 down: the tie keeps +0.05; hysteresis 0.10.
        // Row 5: −0.02, 0, then −0.06 in cycle 2 → −0.06; hysteresis 0.02, 0.05 → 0.05.
        // Largest error: +0.05 (row 3), the tie of row 4 stays, −0.06 replaces it. Largest
        // hysteresis 0.10. MPE 0.08 → passes; limit 0.064 (first) or 0.08 (later) → fails.
        const QString twoCycles =
            QStringLiteral("0|4|4.02|4.05|4.01|4.03;0.5|12|12.05|11.95|12.00|12.00;1|20|19.98|20.00|19.94|19.99");
        QTest::newRow("first verification, two cycles")
            << "cycles=2" << twoCycles << "0.05 0.03;0.05 0.10;-0.06 0.05"
            << "±0.08 0.06 | -0.06 合格 | 0.10 不合格 | 回程误差允许:0.06mA，实测:0.10mA;\r\n";
        // The same readings as the row before, so only the limit moves: 0.064 becomes 0.08. The
        // hysteresis of 0.10 exceeds both.
        QTest::newRow("later verification, two cycles")
            << "cycles=2;sz0=后续检定" << twoCycles << "0.05 0.03;0.05 0.10;-0.06 0.05"
            << "±0.08 0.08 | -0.06 合格 | 0.10 不合格 | 回程误差允许:0.08mA，实测:0.10mA;\r\n";
        // Hysteresis 0.08: at the later limit it passes, at first verification (0.064) not.
        QTest::newRow("hysteresis at the limit") << "sz0=后续检定" << "0|4|4.04|3.96" << "0.04 0.08"
                                                 << "±0.08 0.08 | 0.04 合格 | 0.08 合格 | ";
        // |4.04 − 3.96| = 0.08 is above 0.064, so the verdict turns although the readings are the
        // same. The failure line shows the limit as 0.06, in the value format.
        QTest::newRow("same at first verification") << "" << "0|4|4.04|3.96" << "0.04 0.08"
                                                     << "±0.08 0.06 | 0.04 合格 | 0.08 不合格 | "
                                                        "回程误差允许:0.06mA，实测:0.08mA;\r\n";
        // +0.08 equals the MPE and passes; −0.08 at a later point does not replace it.
        QTest::newRow("error equal to the MPE") << "" << "0|4|4.08|4.08;1|20|19.92|19.92" << "0.08 0.00;-0.08 0.00"
                                                << "±0.08 0.06 | 0.08 合格 | 0.00 合格 | ";
        // A reverse-acting transmitter, 20 to 4 mA: the span is |4 − 20| = 16, so the allowances
        // are those of 4 to 20 (0.08, first 0.064); at 0 expected 20, +0.01 up wins the tie.
        QTest::newRow("output running down") << "scz4=20;scz5=4" << "0|20|20.01|19.99" << "0.01 0.02"
                                             << "±0.08 0.06 | 0.01 合格 | 0.02 合格 | ";
        // Cycle 1: +0.05 / −0.05 keeps +0.05; cycle 2's −0.06 is larger and replaces it.
        QTest::newRow("larger in cycle 2") << "cycles=2;sfsj=1.0级" << "0|4|4.05|3.95|4.00|3.94" << "-0.06 0.10"
                                           << "±0.16 0.13 | -0.06 合格 | 0.10 合格 | ";
        // The count is 1, so columns 4 to 7 are ignored, and the text in them, which would be
        // refused in a chosen cycle, does no harm. Errors +0.01 and +0.02 give 0.02, their
        // difference 0.01.
        QTest::newRow("later cycles not read") << "" << "0|4|4.01|4.02|超量程||x" << "0.02 0.01"
                                               << "±0.08 0.06 | 0.02 合格 | 0.01 合格 | ";
        // The static pressure verdict is taken from the record as it stands. It adds its own
        // failure line but leaves the error and hysteresis verdicts alone.
        QTest::newRow("static pressure failed only")
            << "zdyxwc=不合格" << "0|4|4.00|4.00" << "0.00 0.00"
            << "±0.08 0.06 | 0.00 合格 | 0.00 合格 | 静压允许:0.1mA，实测:0.2mA;\r\n";
        // The text "|" makes one row with a blank pressure, which is skipped. The largest values
        // stay at 0, and 0 passes.
        QTest::newRow("no points") << "" << "|" << " " << "±0.08 0.06 | 0.00 合格 | 0.00 合格 | ";
        // 4.0125 − 4 = 0.0125 exactly as decimals, written 0.013 (half away from zero).
        QTest::newRow("decimal rounding") << "xh1=0.000" << "0|4|4.0125|4.000" << "0.013 0.013"
                                          << "±0.080 0.064 | 0.013 合格 | 0.013 合格 | ";
        // A blank value format falls back to two decimals: 4.011 − 4 = 0.011 is written 0.01.
        QTest::newRow("blank value format") << "xh1=" << "0|4|4.011|4.0" << "0.01 0.01"
                                            << "±0.08 0.06 | 0.01 合格 | 0.01 合格 | ";

        // Refusals: nothing written, the earlier texts of columns 8 and 9 stay.
        QTest::newRow("blank reading of a chosen cycle")
            << "cycles=2" << "0|4|4.01|4.02|||||old|old"
            << "old old ! 第1个检定点的“第二次正行程”尚未填写，请填写后再计算（空白不按 0 计）！ @3,4" << "";
        // Point 1 is complete and could be computed, yet it keeps its old texts, so no row may be
        // written before all rows have been read. The data starts at grid row 3, which puts point
        // 2 in row 4.
        QTest::newRow("over range text")
            << "" << "0|4|4.01|4.02|||||old|old;1|20|超量程|20.01"
            << "old old;  ! 第2个检定点的“第一次正行程”中的“超量程”不是有效的数字！ @4,2" << "";
        QTest::newRow("blank pressure of a row with readings skips the row")
            << "" << "|4|4.01|4.02" << " " << "±0.08 0.06 | 0.00 合格 | 0.00 合格 | ";
        // The pressure holds a letter O, not a zero. Only a blank pressure skips the row; any
        // other text that is no number is refused.
        QTest::newRow("pressure no number")
            << "" << "0.O5|4|4.01|4.02|||||old|old" << "old old ! 第1个检定点的“实际压力值”中的“0.O5”不是有效的数字！ @3,0" << "";
    }
    void errors()
    {
        QFETCH(QString, changes);
        QFETCH(QString, grid);
        QFETCH(QString, written);
        QFETCH(QString, result);
        TransmitterFields f = BaseTransmitter();
        Change(&f, changes);
        Grid cells = MakeGrid(kPrecisionHeaderRows, kTransmitterColumns, grid);
        TransmitterResult r;
        // A marker set beforehand, so that a refusal which touched the result after all would show
        // in the last comparison.
        r.bhgxm = QStringLiteral("unchanged");
        const Outcome o = ComputeTransmitterErrors(f, &cells, &r);
        // Written takes only the two computed columns of the data rows and appends the refusal, so
        // stale or half-written cells and the message are checked together.
        QCOMPARE(Written(cells, kPrecisionHeaderRows, {8, 9}, o), written);
        QCOMPARE(o.ok ? Joined(r) : QString(), result);
        if (!o.ok)
            QCOMPARE(r.bhgxm, QStringLiteral("unchanged"));
    }

    // Several rows break two fields at once to pin the order of the checks: cycle count, category,
    // resolution, class, then the output range. Moving a check changes which message appears
    // first.
    void checks_data()
    {
        QTest::addColumn<QString>("changes");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("firstPage");
        QTest::newRow("cycles") << "cycles=0;sz0=" << "请选择循环次数！ xszbdl" << true;
        // The count has to lie between 1 and 3. Zero has its own message, since it means that
        // nothing was chosen.
        QTest::newRow("four cycles") << "cycles=4" << "循环次数只能为1、2或3次，请重新选择！ xszbdl" << true;
        QTest::newRow("category before resolution") << "sz0=;scz2=" << "请选择基本信息中的类别（电动/气动）！ sz0" << false;
        QTest::newRow("resolution") << "scz2=;sfsj=" << "请选择分辨力! scz2" << false;
        QTest::newRow("class") << "sfsj=;scz6=" << "请选择准确度等级！ sfsj" << false;
        // A class the table does not hold is refused as a blank one, never judged against ±0.
        QTest::newRow("class outside the table") << "sfsj=3.0级" << "请选择准确度等级！ sfsj" << false;
        QTest::newRow("class as 1级") << "sfsj=1级" << "请选择准确度等级！ sfsj" << false;
        QTest::newRow("output unit") << "scz6=" << "请输入正确的输出量程下限和上限，以及量程单位 scz6" << true;
        QTest::newRow("output limit") << "scz5=20mA" << "“输出上限”中的“20mA”不是有效的数字！ scz5" << true;
        // "4.0" and "4" differ as text but not as numbers, so the limits have to be compared by
        // value for this refusal to appear.
        QTest::newRow("no output span") << "scz5=4.0" << "“输出上限”与“输出下限”相同，请输入正确的输出量程！ scz5" << true;
        QTest::newRow("pressure range no number") << "lc1=1.O" << "“量程上限”中的“1.O”不是有效的数字！ lc1" << true;
        QTest::newRow("pressure range blank") << "lc0=" << "请输入正确的量程下限和上限，以及量程单位 lc0" << true;
    }

    // The expected output of each point is worked afresh from its pressure and the ranges as
    // they stand, whatever the grid held (a range changed after the points were set): by hand,
    // (p − lc0) × (scz5 − scz4) / (lc1 − lc0) + scz4 in the value format.
    void expectedOutputFromRanges_data()
    {
        QTest::addColumn<QString>("changes");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("expected"); // column 1, then column 8, row by row
        // Set for 0–1 MPa (1 → 20 mA), the range then made 0–1.6: 1 MPa gives 14 mA, error −2.
        QTest::newRow("range widened") << "lc1=1.6" << "0|4|4|4;1|20|14|14;1.6|20|20|20"
                                       << "4.00 0.00;14.00 0.00;20.00 0.00";
        // 1 × 16 / 1.6 + 4 = 14, and the reading 12 is then off by 12 − 14 = −2. Judged against
        // the stored 20 the error would be −8.
        QTest::newRow("stale expected replaced") << "lc1=1.6" << "1|20|12|12" << "14.00 -2.00";
        // (0 + 1) × 16 / 2 + 4 = 12; the stored 4 belonged to a range starting at 0.
        QTest::newRow("lower limit moved") << "lc0=-1;lc1=1" << "0|4|12.01|12.01" << "12.00 0.01";
        // 1 × 16 / 3 + 4 = 9.3333…, written 9.333 in this format.
        QTest::newRow("format of the expected output") << "lc1=3;xh1=0.000" << "1|0|9.334|9.334" << "9.333 0.001";
        // 0.4 × (4 − 20) / 1.6 + 20 = 16, so the line also holds for a falling output.
        QTest::newRow("reverse output") << "scz4=20;scz5=4;lc1=1.6" << "0.4|0|16|16" << "16.00 0.00";
    }
    void expectedOutputFromRanges()
    {
        QFETCH(QString, changes);
        QFETCH(QString, grid);
        QFETCH(QString, expected);
        TransmitterFields f = BaseTransmitter();
        f.sfsj = QStringLiteral("2.5级"); // the verdicts take no part here
        Change(&f, changes);
        Grid cells = MakeGrid(kPrecisionHeaderRows, kTransmitterColumns, grid);
        TransmitterResult r;
        // ok means that the computation could be carried out, not that the instrument passed: the
        // row with an error of −2 is far outside its MPE and still has to return ok.
        QVERIFY(ComputeTransmitterErrors(f, &cells, &r).ok);
        QStringList rows;
        for (int row = kPrecisionHeaderRows; row < cells.size(); ++row)
            rows << cells[row][1] + u' ' + cells[row][kTransmitterErrorColumn];
        QCOMPARE(rows.join(u';'), expected);
    }
    void checks()
    {
        QFETCH(QString, changes);
        QFETCH(QString, expected);
        QFETCH(bool, firstPage);
        TransmitterFields f = BaseTransmitter();
        Change(&f, changes);
        // The only reading is no number on purpose. If the cells were read before the fields were
        // checked, the message would name the cell and not the field the row expects.
        Grid cells = MakeGrid(kPrecisionHeaderRows, kTransmitterColumns, QStringLiteral("0|4|超量程"));
        const Grid before = cells;
        TransmitterResult r;
        const Outcome o = ComputeTransmitterErrors(f, &cells, &r);
        QCOMPARE(Said(o), expected);
        QCOMPARE(o.firstPage, firstPage);
        // Together with the empty fbl below, this pins that a refused record leaves no trace,
        // neither in the grid nor in the result.
        QCOMPARE(cells, before);
        QVERIFY(r.fbl.isEmpty());
    }
};

// Follows the controller from the set point texts through the grid and its stored fields to the
// computed rows. The column pairs matter throughout: columns 1 and 3 belong to set point 1,
// columns 2 and 4 to set point 2, the first of each pair at the smallest differential, the second
// at the largest.
class TestControllerMath : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void classes()
    {
        // The list offered for choice and the lookup table are not the same: 2.5级 is missing from
        // the list, yet the lookup below still has to find it with the value 2.5.
        QCOMPARE(ControllerClasses(), (QStringList{"0.5级", "1.0级", "1.5级", "2.0级", "4.0级"}));
        // 0: the class is refused, never judged against a value of 0.
        const QList<std::pair<QString, double>> values{{"0.5级", 0.5}, {"1.0级", 1},  {"1.5级", 1.5}, {"2.0级", 2},
                                                       {"2.5级", 2.5}, {"4.0级", 4},  {"1.0", 0},     {"3.0级", 0},
                                                       {"", 0},        {"1级", 0},    {"1.0 级", 0}};
        for (const auto &[text, value] : values) {
            const double *found = ControllerClassTable().find(text);
            // A found class has to match its value; a null pointer is accepted only where the row
            // gives 0. The class text is printed on failure because one loop covers all the
            // entries.
            QVERIFY2(found ? *found == value : value == 0, qPrintable(text));
        }
    }

    void setPoints()
    {
        // Range 0 to 1.6 MPa with the default shares 10 % and 90 %: 0.16 and 1.44.
        const auto v1 = PercentToSetValue(QStringLiteral("0"), QStringLiteral("1.6"), 10);
        // 0 + 90 % of 1.6 = 1.44.
        const auto v2 = PercentToSetValue(QStringLiteral("0"), QStringLiteral("1.6"), 90);
        // Stops the test before the two values are dereferenced below.
        QVERIFY(v1 && v2);
        ControllerSetPoints p = ControllerSetPointTexts(QStringLiteral("0.000"), *v1, true, *v2);
        QCOMPARE(QStringList({p.f0, p.f1, p.scz4, p.scz5}), (QStringList{"0.160", "1.440", "0.160", "1.440"}));
        // Without set point 2, f1 becomes "0" while scz5 stays empty. The "0" is the mark by which
        // ControllerGrid later leaves the columns of set point 2 blank in row 1.
        p = ControllerSetPointTexts(QStringLiteral("0.000"), *v1, false, *v2);
        QCOMPARE(QStringList({p.f0, p.f1, p.scz4, p.scz5}), (QStringList{"0.160", "0", "0.160", ""}));
        // −100 + 25 % of 200 = −50.
        QCOMPARE(*PercentToSetValue(QStringLiteral("-100"), QStringLiteral("100"), 25), -50.0);
        // A blank limit, or one with its unit typed in, gives no value at all rather than a set
        // point worked out from 0.
        QVERIFY(!PercentToSetValue(QString(), QStringLiteral("1.6"), 10));
        QVERIFY(!PercentToSetValue(QStringLiteral("0"), QStringLiteral("1.6MPa"), 10));

        const auto said = [](const QString &lc0, const QString &lc1, const QString &lcdw, const QString &scz2) {
            return Said(CheckControllerPointSetting(lc0, lc1, lcdw, scz2));
        };
        QCOMPARE(said("0", "1.6", "MPa", "0.000"), QStringLiteral("ok"));
        // Unit and resolution are both blank, and the unit is named: before the point setting, the
        // range comes first. ComputeControllerErrors asks for the resolution and the class before
        // the range.
        QCOMPARE(said("0", "1.6", "", ""), QStringLiteral("请输入正确的量程下限和上限，以及量程单位 lcdw"));
        QCOMPARE(said("0", "1,6", "MPa", ""), QStringLiteral("“量程上限”中的“1,6”不是有效的数字！ lc1"));
        // 1.6 and 1.60 are the same number, so there is no span, although the texts differ.
        QCOMPARE(said("1.6", "1.60", "MPa", ""), QStringLiteral("请输入正确的量程信息！ lc1"));
        // A resolution made up only of blanks counts as not chosen.
        QCOMPARE(said("0", "1.6", "MPa", " "), QStringLiteral("请选择分辨力! scz2"));
    }

    // The record's row shown in the grid and read back, cell by cell as the grid table places
    // the fields.
    void gridOfTheRow()
    {
        // An empty record still gives the full grid with its headings and labels. SwitchingGrid
        // above copies this layout, so a row added or moved here has to be followed there.
        const Grid empty = ControllerGrid({});
        QCOMPARE(empty.size(), kControllerRows);
        QCOMPARE(empty[0], (QStringList{"\r设定点(值)", "切换差调至最小(切换差不可调)", "", "切换差调至最大", ""}));
        QStringList labels;
        for (const QStringList &row : empty)
            labels << row[0];
        QCOMPARE(labels, (QStringList{"\r设定点(值)", "", "\r\r上切换值", "", "", "平均值", "重复性/%", "\r\r下切换值", "",
                                      "", "平均值", "重复性/%", "\r设定点偏差", "", "切换差"}));
        QCOMPARE(empty[12], (QStringList{"\r设定点偏差", "设定点控制上切换值", "", "设定点控制下切换值", ""}));
        QCOMPARE(empty[1], QStringList(5));
        // 48 is twelve rows of four cells: rows 2 to 11, then 13 and 14. Rows 0, 1 and 12 hold no
        // stored readings or results.
        QVERIFY(ControllerRowFields(empty).values() == QStringList(48));

        // One or more samples for each kind of row. In the keys of the readings the first digit is
        // the column and the second the repetition, so sx13 belongs to column 1, third upper
        // reading, grid row 4; the other keys end in the column alone.
        QMap<QString, QString> row{{"f0", "0.160"}, {"f1", "0"},     {"sx11", "0.19"}, {"sx13", "0.21"},
                                   {"xx43", "1.2"}, {"sv2", "1.45"}, {"sf2", "1.3"},   {"xv1", "0.150"},
                                   {"xf3", "1.3"},  {"sl3", "-0.6"}, {"sd4", "0.04"}};
        Grid grid = ControllerGrid(row);
        // Set point 2 not used: its columns show no set value.
        QCOMPARE(grid[1], (QStringList{"", "0.160", "", "0.160", ""}));
        QCOMPARE(grid[2][1], QStringLiteral("0.19"));
        QCOMPARE(grid[4][1], QStringLiteral("0.21"));
        QCOMPARE(grid[9][4], QStringLiteral("1.2"));
        QCOMPARE(grid[5][2], QStringLiteral("1.45"));
        QCOMPARE(grid[6][2], QStringLiteral("1.3"));
        QCOMPARE(grid[10][1], QStringLiteral("0.150"));
        QCOMPARE(grid[11][3], QStringLiteral("1.3"));
        QCOMPARE(grid[13][3], QStringLiteral("-0.6"));
        QCOMPARE(grid[14][4], QStringLiteral("0.04"));

        // Read back: every stored field, row 1 not among them.
        grid[8][2] = QStringLiteral("typed");
        // Row 1 only displays the set points, so a value typed there has to be lost when the grid
        // is read back; otherwise it could overwrite f0.
        grid[1][1] = QStringLiteral("9.999");
        const QMap<QString, QString> fields = ControllerRowFields(grid);
        QCOMPARE(fields.size(), 48);
        QCOMPARE(fields.value("xx22"), QStringLiteral("typed"));
        QVERIFY(!fields.contains("f0") && !fields.contains("f1"));
        // Turns the source record into the expected one: the set points go, because they are not
        // read back, and the typed cell is added.
        row.remove("f0");
        row.remove("f1");
        row.insert("xx22", "typed");
        // For keys the sample did not set, row.value gives an empty text, so this loop also proves
        // that the remaining cells are blank.
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            QVERIFY2(it.value() == row.value(it.key()), qPrintable(it.key()));

        row.insert("f0", "0.160");
        row.insert("f1", "1.440");
        // With a real value in f1, set point 2 appears in both of its columns, 2 and 4.
        QCOMPARE(ControllerGrid(row)[1], (QStringList{"", "0.160", "1.440", "0.160", "1.440"}));
    }

    // Repeatability is the range of three readings in percent of the span. The deviation is the
    // mean against the set value in the same measure, worked out for columns 1 and 3 only. Both
    // are taken from the unrounded mean: in the row "deviation line" 5.03 is written 5.0, yet the
    // deviation is 0.03 / 10 × 100 = 0.3. The differential is the upper mean minus the lower, and
    // its limit is 10 % of the span.
    void compute_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("scz2");
        QTest::addColumn<QString>("sfsj");
        QTest::addColumn<QString>("scz4");
        QTest::addColumn<QString>("upper"); // repetitions 1–3, cells of columns 1–4
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("rows");  // rows 5, 6, 10, 11, 13, 14 afterwards
        QTest::addColumn<QString>("result");

        // Span 1.6, set point 1 = 0.160.
        // Column 1 upper 0.19/0.20/0.21: mean 0.200, range 0.02 → 0.02 × 100 / 1.6 = 1.25 → 1.3,
        //   deviation (0.2 − 0.16) / 1.6 × 100 = 2.5 (cell 1).
        // Column 1 lower 0.15 ×3: mean 0.150, 0.0, deviation −0.625 → −0.6 (cell 3);
        //   differential 0.050.
        // Column 2 upper 1.44…1.46: mean 1.450, 1.3; lower 1.40…1.42: mean 1.410, 1.3; 0.040.
        // Column 3 upper 0.17 ×3: deviation 0.625 → 0.6 (cell 2); lower 0.00/0.01/0.02: mean
        //   0.010, 1.3, deviation (0.01 − 0.16) / 1.6 × 100 = −9.375 → −9.4 (cell 4);
        //   differential 0.160, exactly 10 % of the span: passes.
        // Column 4 blank: its means and repeatability emptied, its differential kept.
        // Largest: range 0.02 → 1.25 % > 0.5 fails; deviation −9.375 → 9.4 > 0.5 fails.
        QTest::newRow("every column")
            << "0 1.6" << "0.000" << "0.5级" << "0.160" << "0.19,1.45,0.17;0.20,1.46,0.17;0.21,1.44,0.17"
            << "0.15,1.40,0.00;0.15,1.41,0.01;0.15,1.42,0.02"
            << "m|0.200|1.450|0.170|;r|1.3|1.3|0.0|;m|0.150|1.410|0.010|;r|0.0|1.3|1.3|;d|2.5|0.6|-0.6|-9.4;"
               "w|0.050|0.040|0.160|k"
            << "±0.500 0.5 ±0.160 | 9.4 不合格 | 1.3 不合格 | 0.160 合格 | "
               "设定点偏差允许:±0.500，实测:9.4;\r\n重复性误差允许:0.5，实测:1.3;\r\n";
        // Mean of 1.00, 1.02, 1.01 is 1.01; range 0.02 of a span of 10 → 0.2 %. Set point 2
        // needs no set value 1; without a lower group there is no differential.
        QTest::newRow("span of ten, upper group only")
            << "0 10" << "0.00" << "1.0级" << "" << ",1.00,,;,1.02,,;,1.01,," << ""
            << "m||1.01||;r||0.2||;m||||;r||||;d|k|k|k|k;w|k|k|k|k"
            << "±1.00 1.0 ±1.00 | 0.0 合格 | 0.2 合格 | 0.00 合格 | ";
        // Deviations +0.3 and −0.8 against set point 5.0 on a span of 10.
        QTest::newRow("deviation line") << "0 10" << "0.0" << "0.5级" << "5.0" << "5.03;5.03;5.03" << "4.92;4.92;4.92"
                                        << "m|5.0|||;r|0.0|||;m|4.9|||;r|0.0|||;d|0.3|k|-0.8|k;w|0.1|k|k|k"
                                        << "±0.5 0.5 ±1.0 | 0.8 不合格 | 0.0 合格 | 0.1 合格 | "
                                           "设定点偏差允许:±0.5，实测:0.8;\r\n";
        // Differential 0.60 − 0.45 = 0.15 > 10 % of 1; deviations 10.0 and −5.0.
        QTest::newRow("differential over its limit")
            << "0 1" << "0.00" << "1.0级" << "0.5" << "0.60;0.60;0.60" << "0.45;0.45;0.45"
            << "m|0.60|||;r|0.0|||;m|0.45|||;r|0.0|||;d|10.0|k|-5.0|k;w|0.15|k|k|k"
            << "±1.00 1.0 ±0.10 | 10.0 不合格 | 0.0 合格 | 0.15 不合格 | "
               "设定点偏差允许:±1.00，实测:10.0;\r\n切换差允许:±0.10，实测:0.15;\r\n";
        // The set value is blank as well and is not asked for, because set point 1 has no readings
        // to compare with it. The largest values stay at 0 and pass.
        QTest::newRow("every reading blank")
            << "0 1.6" << "0.000" << "0.5级" << "" << "" << "" << "m||||;r||||;m||||;r||||;d|k|k|k|k;w|k|k|k|k"
            << "±0.500 0.5 ±0.160 | 0.0 合格 | 0.0 合格 | 0.000 合格 | ";
        // A falling range: the span is |lc1 − lc0|.
        QTest::newRow("range given downwards")
            << "10 0" << "0.00" << "1.0级" << "" << ",1.00;,1.02;,1.01" << ""
            << "m||1.01||;r||0.2||;m||||;r||||;d|k|k|k|k;w|k|k|k|k"
            << "±1.00 1.0 ±1.00 | 0.0 合格 | 0.2 合格 | 0.00 合格 | ";
    }
    void compute()
    {
        QFETCH(QString, range);
        QFETCH(QString, scz2);
        QFETCH(QString, sfsj);
        QFETCH(QString, scz4);
        QFETCH(QString, upper);
        QFETCH(QString, lower);
        QFETCH(QString, rows);
        QFETCH(QString, result);
        Grid grid = SwitchingGrid(upper, lower);
        // Guards the fixture itself: if the real grid changes its number of rows, this fails
        // before any misleading comparison of cells.
        QCOMPARE(grid.size(), kControllerRows);
        ControllerResult r;
        const Outcome o = ComputeControllerErrors(ControllerRecord(range, scz2, sfsj, scz4), &grid, &r);
        // A refusal here would be a wrong result, so its message is printed to show which check
        // stopped the computation.
        QVERIFY2(o.ok, qPrintable(o.message));
        QCOMPARE(ComputedRows(grid), rows);
        QCOMPARE(Joined(r), result);
    }

    // A column may be left out entirely, but once it holds a reading its upper group has to be
    // complete, and so does its lower group if that was begun. The first rows pin this, the later
    // ones the checks of the set value and the fields.
    void refusals_data()
    {
        QTest::addColumn<QString>("fields"); // "lc0 lc1 lcdw scz2 sfsj scz4", "-" for blank
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("expected"); // message, then the cell or the field
        const QString record = QStringLiteral("0 1.6 MPa 0.000 0.5级 0.160");
        // All four columns are filled, so in the rows using it the refusal cannot come from a
        // missing upper reading.
        const QString full = QStringLiteral("0.19,1.45,0.17,1;0.20,1.46,0.17,1;0.21,1.44,0.17,1");
        // Column 1 is complete; column 2 lacks its third repetition, which is grid row 4. Missing
        // cells at the end of a row count as blank.
        QTest::newRow("partial group") << record << "0.19,1.45;0.20,1.46;0.21" << ""
                                       << "设定点2（切换差调至最小）的“第3次上切换值”尚未填写，请填写后再计算（空白不按 0 计）！ @4,2";
        QTest::newRow("first reading blank") << record << "0.19,1.45,0.17;0.20,1.46,0.17,1;0.21,1.44,0.17,1" << ""
                                             << "设定点2（切换差调至最大）的“第1次上切换值”尚未填写，请填写后再计算（空白不按 0 计）！ @2,4";
        // Lower readings alone do not suffice, since the differential needs both means. The
        // message points to the first missing upper reading, not to the lower cells that were
        // filled.
        QTest::newRow("lower group without upper") << record << "" << ",,0.1;,,0.1;,,0.1"
                                                   << "设定点1（切换差调至最大）的“第1次上切换值”尚未填写，请填写后再计算（空白不按 0 计）！ @2,3";
        // Over range late in the grid: the earlier, complete columns are not written either.
        QTest::newRow("over range") << record << full << "0.15,1.40,0.00,1;0.15,1.41,0.01,超量程;0.15,1.42,0.02,1"
                                    << "设定点2（切换差调至最大）的“第2次下切换值”中的“超量程”不是有效的数字！ @8,4";
        QTest::newRow("no set value") << "0 1.6 MPa 0.000 0.5级 -" << full << ""
                                      << "设定点1尚未设定，请先进行检定点设定！ scz4";
        QTest::newRow("set value not a number") << "0 1.6 MPa 0.000 0.5级 0.16MPa" << full << ""
                                                << "设定点1的值“0.16MPa”不是有效的数字！ scz4";
        QTest::newRow("no span") << "1.6 1.6 MPa 0.000 0.5级 0.160" << full << "" << "请输入正确的量程信息！ lc1";
        // Resolution and class are both blank, and the resolution is named first.
        QTest::newRow("resolution") << "0 1.6 MPa - - 0.160" << full << "" << "请选择分辨力! scz2";
        // Here class and unit are both blank, which puts the class ahead of the range.
        QTest::newRow("class") << "0 1.6 - 0.000 - 0.160" << full << "" << "请选择准确度等级！ sfsj";
        // A class the table does not hold is refused as a blank one, never judged against 0.
        QTest::newRow("class outside the table") << "0 1.6 MPa 0.000 3.0级 0.160" << full << ""
                                                 << "请选择准确度等级！ sfsj";
        QTest::newRow("class as 1级") << "0 1.6 MPa 0.000 1级 0.160" << full << "" << "请选择准确度等级！ sfsj";
        QTest::newRow("unit") << "0 1.6 - 0.000 0.5级 0.160" << full << ""
                              << "请输入正确的量程下限和上限，以及量程单位 lcdw";
        QTest::newRow("range text") << "0 1.6MPa MPa 0.000 0.5级 0.160" << full << ""
                                    << "“量程上限”中的“1.6MPa”不是有效的数字！ lc1";
    }
    void refusals()
    {
        QFETCH(QString, fields);
        QFETCH(QString, upper);
        QFETCH(QString, lower);
        QFETCH(QString, expected);
        QStringList parts = fields.split(u' ');
        for (QString &p : parts)
            if (p == QLatin1String("-"))
                p.clear();
        // Filled by position from the six words of the row; ControllerRecord is no use here
        // because it sets the unit itself.
        ControllerFields f;
        f.lc0 = parts[0];
        f.lc1 = parts[1];
        f.lcdw = parts[2];
        f.scz2 = parts[3];
        f.sfsj = parts[4];
        f.scz4 = parts[5];
        Grid grid = SwitchingGrid(upper, lower);
        const Grid before = grid;
        ControllerResult r;
        const Outcome o = ComputeControllerErrors(f, &grid, &r);
        QVERIFY(!o.ok);
        // A refusal points either to a cell or to a field: with a row of 0 or more the cell is
        // compared, otherwise the field name.
        QCOMPARE(o.message + (o.row >= 0 ? QStringLiteral(" @%1,%2").arg(o.row).arg(o.column) : u' ' + o.field),
                 expected);
        // The "x" and "k" cells have to survive as well, so no mean of an earlier, complete column
        // may have been written before the faulty cell was met.
        QCOMPARE(grid, before);
        QVERIFY(r.fbl.isEmpty() && r.bhgxm.isEmpty());
    }
};

// Covers the zero drift, the way stored values are shown, and the class list of the static
// pressure sensor.
class TestSensorMath : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The drift is the first reading minus a later one; of the four differences the one largest in
    // magnitude is kept with its sign, and a later one replaces it only if it is strictly larger.
    void zeroDrift_data()
    {
        QTest::addColumn<QString>("readings"); // tszd1 … tszd5, "|"-separated
        QTest::addColumn<QString>("scz2");
        QTest::addColumn<QString>("expected"); // ljrlwd1, or the refusal
        // Differences −0.25, 0.50, −0.50, 0.00: the mark 30 wins the tie with 45.
        QTest::newRow("earlier wins a tie") << "10.00|10.25|9.50|10.50|10.00" << "0.00" << "0.50";
        QTest::newRow("a rising zero drifts negative") << "10.00|10.50|10.00|10.00|10.00" << "0.00" << "-0.50";
        // As in the transmitter's results, a blank format means two decimals here.
        QTest::newRow("all equal, blank format") << "5|5|5|5|5" << "" << "0.00";
        // 1.000 − 0.9995 = 0.0005 as decimals, written 0.001 (half away from zero).
        QTest::newRow("decimal rounding") << "1.000|1.000|0.9995|1.000|1.000" << "0.000" << "0.001";
        // The differences are −0.1, 0.2, −0.3 and 0.3: the third replaces the second, and the
        // fourth only ties with it, so −0.3 stays.
        QTest::newRow("later larger replaces") << "0|0.1|-0.2|0.3|-0.3" << "0.0" << "-0.3";
        // A decimal comma is not accepted. The message names the mark and the text typed, whereas
        // a blank reading gives only the general request.
        QTest::newRow("not a number at 30") << "10|10|10,5|10|10" << "0.00" << "请输入正确的零位漂移数据！零位漂移的“30”中的“10,5”不是有效的数字！ tszd3";
        QTest::newRow("first blank") << "|10|10|10|10" << "0.00" << "请输入正确的零位漂移数据！ tszd1";
        // Only four readings are handed over; the fifth counts as blank instead of being read past
        // the end of the list.
        QTest::newRow("last missing") << "10|10|10|10" << "0.00" << "请输入正确的零位漂移数据！ tszd5";
    }
    void zeroDrift()
    {
        QFETCH(QString, readings);
        QFETCH(QString, scz2);
        QFETCH(QString, expected);
        // Filled beforehand to show that a refusal leaves an earlier drift in place.
        QString ljrlwd1 = QStringLiteral("kept");
        const Outcome o = ComputeZeroDrift(readings.split(u'|'), scz2, &ljrlwd1);
        QCOMPARE(o.ok ? ljrlwd1 : Said(o), expected);
        if (!o.ok)
            QCOMPARE(ljrlwd1, QStringLiteral("kept"));
    }

    void display_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("scz2");
        QTest::addColumn<QString>("shown");
        // For display a blank format means the general form, so "2.50" loses its zero; the
        // computed drift falls back to two decimals instead.
        QTest::newRow("general form when blank") << "2.50" << "" << "2.5";
        QTest::newRow("through the format") << "2.50" << "0.000" << "2.500";
        QTest::newRow("whole number general") << "10.000" << "" << "10";
        QTest::newRow("blank stays blank") << "" << "0.00" << "";
        // Text that is no number is shown unchanged and not refused, so a record with such an
        // entry can still be displayed.
        QTest::newRow("text as stored") << "超量程" << "0.00" << "超量程";
        QTest::newRow("rounded half away") << "0.125" << "0.00" << "0.13";
    }
    void display()
    {
        QFETCH(QString, stored);
        QFETCH(QString, scz2);
        QFETCH(QString, shown);
        // The format comes first and the stored text second; both are strings, so the compiler
        // would not notice them swapped.
        QCOMPARE(gridtexts::ShownValue(scz2, stored), shown);
    }

    void classes()
    {
        // This list is wider than those of the other two modules, starting at 0.01级 and including
        // both 0.25级 and 4.0级.
        QCOMPARE(SensorClasses(), (QStringList{"0.01级", "0.02级", "0.05级", "0.1级", "0.2级", "0.25级", "0.5级",
                                               "1.0级", "1.5级", "2.0级", "2.5级", "4.0级"}));
    }
};

// The three classes carry Q_OBJECT and are defined in a source file, so the .moc include at the
// end has to stay, and stay below them: the generated code needs the complete class definitions.
QK_TEST(TestTransmitterMath)
QK_TEST(TestControllerMath)
QK_TEST(TestSensorMath)
#include "test_pressure_modules.moc"
