// The computations of the digital pressure gauge, locomotive pressure gauge, gas reducer and
// automatic standard pressure generator modules, without their editors. Every expected value
// is worked out by hand from the module rules; the working is in the comments where it is not
// plain.
#include "digital_gauge_math.h"
#include "generator_math.h"
#include "grid_cells.h"
#include "locomotive_gauge_math.h"
#include "point_cells.h"
#include "pressure_run.h"
#include "reducer_math.h"
#include "pressure_grid_text.h"

#include "test_registry.h"

#include <QTest>

using namespace pressure;
using pressure_test::MakeGrid;
using pressure_test::Written;
using pressure_test::Said;
using pressure_test::AsStored;
using pressure_test::FigureTexts;
using pressure_test::OracleTexts;

namespace {

// The words of a compact text, "-" standing for a blank one.
QStringList Words(const QString &text)
{
    // A blank text still yields one empty word, because split keeps empty parts. Two spaces in a
    // row would likewise add an empty word and shift the ones behind it, so the records below keep
    // to single spaces.
    QStringList words = text.split(u' ');
    // The loop takes references so that clear() changes the list itself. Only a lone "-" is
    // cleared; a negative limit such as "-0.1" stays as typed.
    for (QString &w : words)
        if (w == QLatin1String("-"))
            w.clear();
    return words;
}

// The cells of one refusal: "message @row,column".
QString SaidAt(const Outcome &o)
{
    // The arg() calls bind to the literal alone, before the message is put in front, so a "%"
    // inside a message cannot be taken for a place marker. A refusal that belongs to no cell shows
    // as "@-1,-1".
    return o.message + QStringLiteral(" @%1,%2").arg(o.row).arg(o.column);
}

// --- digital gauge ---------------------------------------------------------------------------

// Resolution "0.000", class 1.6, 0 to 2.5 MPa: MPE = 2.5 × 1.6 / 100 = 0.04, MPE / 2 = 0.02.
DigitalGaugeFields DigitalRecord()
{
    // This is the base record of the verdict tests. scz3 and scz9 are left blank here, so a row
    // that needs a static zero value or a zero drift sets it through Change(); a blank drift is
    // expected to come out as "0 合格".
    DigitalGaugeFields f;
    f.sz0 = QStringLiteral("0.000");
    f.sfsj = QStringLiteral("1.6级");
    f.lc0 = QStringLiteral("0");
    f.lc1 = QStringLiteral("2.5");
    f.lcdw = QStringLiteral("MPa");
    f.zdyxwc = kPass;
    return f;
}

// "field=value" pairs separated by ";" ("-" for a blank value).
void Change(DigitalGaugeFields *f, const QString &changes)
{
    // SkipEmptyParts makes a blank text mean no change at all, which the rows that judge the base
    // record as it stands rely on.
    for (const QString &change : changes.split(u';', Qt::SkipEmptyParts)) {
        const QString name = change.section(u'=', 0, 0);
        // Everything after the first "=" is the value, so a value may itself hold an "=" but not a
        // ";", which ends the pair.
        QString value = change.section(u'=', 1);
        if (value == QLatin1String("-"))
            value.clear();
        // The pointers here and the names below are matched by position. A field added to one list
        // must be added at the same place in the other, or changes land in the wrong field.
        QString *fields[] = {&f->sz0, &f->sfsj, &f->lc0, &f->lc1, &f->lcdw, &f->zdyxwc, &f->scz3, &f->scz9};
        const QStringList names{"sz0", "sfsj", "lc0", "lc1", "lcdw", "zdyxwc", "scz3", "scz9"};
        // A misspelt name would give indexOf() −1 and index before the array. The check returns
        // from this helper only: by default the calling test runs on, already marked as failed.
        QVERIFY2(names.contains(name), qPrintable(name));
        *fields[names.indexOf(name)] = value;
    }
}

QString Joined(const DigitalGaugeResult &r)
{
    // The groups are indication error, hysteresis and stability, each as value, verdict and
    // allowance, then the static zero allowance, the zero drift with its verdict and allowance,
    // and last the text of the failed items. A record that passes has no such text, so its
    // expected value ends in " | ".
    return QStringList{r.scz0 + u' ' + r.sz6 + u' ' + r.fbl, r.scz1 + u' ' + r.sz7 + u' ' + r.sz5,
                       r.scz2 + u' ' + r.sz3 + u' ' + r.xszbdl, r.lmd,
                       r.scz9 + u' ' + r.ljrlwd1 + u' ' + r.ljrlwd2, r.bhgxm}
        .join(QStringLiteral(" | "));
}

// --- locomotive gauge ----------------------------------------------------------------------------

QString Joined(const LocomotiveResult &r)
{
    // The first group covers the common points, such as 400, 500 and 600, and the second the other
    // points. Within a group the order is E, H, T and the difference between the two pointers, so
    // the fourth word matters for duplex gauges only.
    return QStringList{r.scz0, r.scz1, r.scz2, r.jyqd}.join(u' ') + QStringLiteral(" | ")
           + QStringList{r.sz6, r.sz7, r.sz3, r.jydz}.join(u' ');
}

// --- gas reducer ------------------------------------------------------------------------------

// "gauge scz2 sfsj lower upper lcdw" ("H" or "L"; "-" for a blank value).
ReducerFields ReducerRecord(const QString &text)
{
    // The parts are taken by index without a length check, so a record needs its six words even
    // when some are blank; "-" holds the place.
    const QStringList parts = Words(text);
    ReducerFields f;
    // Only "H" selects the high gauge; another word falls to the low one. The choice also decides
    // which field a refused limit is reported on: sz6 and scz0 for high, lc0 and lc1 for low.
    f.gauge = parts[0] == QLatin1String("H") ? ReducerGauge::High : ReducerGauge::Low;
    f.scz2 = parts[1];
    f.sfsj = parts[2];
    f.lower = parts[3];
    f.upper = parts[4];
    f.lcdw = parts[5];
    return f;
}

// --- pressure generator ---------------------------------------------------------------------

// "cycles sfsj lc0 lc1 scz2" ("-" for a blank value).
GeneratorFields GeneratorRecord(const QString &text)
{
    // Only the first five words are read. The records of derive() carry a sixth, the stored
    // xszbdl, which that test picks out for itself.
    const QStringList parts = Words(text);
    GeneratorFields f;
    // toInt() gives 0 for a blank or unreadable count, and 0 is the value ComputeGeneratorErrors
    // refuses as not chosen.
    f.cycleCount = parts[0].toInt();
    f.sfsj = parts[1];
    f.lc0 = parts[2];
    f.lc1 = parts[3];
    f.scz2 = parts[4];
    return f;
}

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus "_data", and the column
// names there must match the QFETCH names. Refusals are compared as text together with their field
// or cell, so a changed message or a changed place both fail. The slots go from the allowance
// through the grid errors to the verdict, and share no state.
class TestDigitalGaugeMath : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The allowance is the span times the class divided by 100, written with "±" and the unit. For
    // a refusal the expected text is the message followed by the field it points to.
    void allowedError_data()
    {
        QTest::addColumn<QString>("record"); // "sfsj lc0 lc1 lcdw", "-" for blank
        QTest::addColumn<QString>("expected");
        QTest::newRow("1.6 over 2.5") << "1.6级 0 2.5 MPa" << "±0.04MPa"; // 2.5 × 1.6 / 100
        QTest::newRow("0.1 over 10") << "0.1级 0 10 MPa" << "±0.01MPa";
        QTest::newRow("0.2 over -0.1..2.5") << "0.2级 -0.1 2.5 MPa" << "±0.0052MPa"; // 2.6 × 0.2 / 100
        // 60 × 0.5 / 100 = 0.3. The unit is carried into the text as given, and no conversion to
        // MPa takes place.
        QTest::newRow("0.5 over 60 kPa") << "0.5级 0 60 kPa" << "±0.3kPa";
        QTest::newRow("1.0 over 1.6") << "1.0级 0 1.6 MPa" << "±0.016MPa";
        // The span is taken without its sign: 0 − 10 counts as 10, and 10 × 0.5 / 100 = 0.05.
        QTest::newRow("falling range") << "0.5级 10 0 MPa" << "±0.05MPa";
        // A class the table does not hold allows nothing to be judged: refused, not ±0.
        QTest::newRow("class not listed") << "2.5级 0 10 MPa" << "请选择准确度等级！ sfsj";
        // Classes are matched by their text, so "1级" is not the listed "1.0级" even though the
        // number is the same.
        QTest::newRow("class as 1级") << "1级 0 10 MPa" << "请选择准确度等级！ sfsj";
        QTest::newRow("class blank") << "- 0 10 MPa" << "请选择准确度等级！ sfsj";
        QTest::newRow("lower blank") << "0.1级 - 10 MPa" << "请输入量程下限！ lc0";
        QTest::newRow("upper blank") << "0.1级 0 - MPa" << "请输入量程上限！ lc1";
        QTest::newRow("unit blank") << "0.1级 0 10 -" << "请选择单位！ lcdw";
        QTest::newRow("lower no number") << "0.1级 0a 10 MPa" << "“量程下限”中的“0a”不是有效的数字！ lc0";
        // The limits are compared as numbers, so "5" and "5.0" leave a span of zero. The refusal
        // points to the upper limit.
        QTest::newRow("no span") << "0.1级 5 5.0 MPa" << "请输入正确的量程信息！ lc1";
    }
    void allowedError()
    {
        QFETCH(QString, record);
        QFETCH(QString, expected);
        const QStringList parts = Words(record);
        DigitalGaugeFields f;
        f.sfsj = parts[0];
        f.lc0 = parts[1];
        f.lc1 = parts[2];
        f.lcdw = parts[3];
        // The marker shows whether a refusal leaves the caller's text alone. A blank start value
        // could not tell an untouched output from a cleared one.
        QString jddj = QStringLiteral("kept");
        const Outcome o = ComputeDigitalAllowedError(f, &jddj);
        QCOMPARE(o.ok ? jddj : Said(o), expected);
        if (!o.ok)
            QCOMPARE(jddj, QStringLiteral("kept"));
    }

    // The data rows begin at grid row 4, so "@4,5" is the first point's first up-stroke reading.
    // Of the two cycles the first is required, and the second may be missing as a whole. Columns 9
    // to 12 receive the largest error, the hysteresis and the up and down means.
    void errors_data()
    {
        QTest::addColumn<QString>("sz0");
        QTest::addColumn<QString>("rows");     // "S|p1|p2|e3|e4|U1|D1|U2|D2" per row
        QTest::addColumn<QString>("expected"); // columns 9 to 12 of each row
        const QString f = QStringLiteral("0.000");
        // Errors 0.02, −0.01, 0.04, 0.01: 0.04; hysteresis 0.03 both cycles; means 10.03, 10.00.
        QTest::newRow("full row") << f << "10|||||10.02|9.99|10.04|10.01" << "0.040 0.030 10.030 10.000";
        // With one cycle there is nothing to average, so the mean columns repeat the readings as
        // typed: "10.02", not "10.020". The error and hysteresis still take the resolution's three
        // decimals.
        QTest::newRow("second cycle not measured")
            << f << "10|||||10.02|9.99||" << "0.020 0.030 10.02 9.99";
        // Up 0.02 and down −0.02: the down stroke stays.
        QTest::newRow("first-cycle tie: down stroke") << f << "10|||||10.02|9.98||" << "-0.020 0.040 10.02 9.98";
        // Within the first cycle the down stroke wins a tie, but the second cycle has to be
        // strictly larger to replace the value found. The means are now real averages and so are
        // written with three decimals.
        QTest::newRow("second-cycle tie does not replace")
            << f << "10|||||10.02|9.98|10.02|9.98" << "-0.020 0.040 10.020 9.980";
        // 0.01 beats 0 (up over down), then −0.03 is strictly larger; means 9.99 and 10.
        QTest::newRow("second cycle strictly larger")
            << f << "10|||||10.01|10.00|9.97|10.00" << "-0.030 0.030 9.990 10.000";
        // 10.0125 − 10 is 0.01249999… in binary; as a decimal it rounds to 0.013.
        QTest::newRow("decimal rounding") << f << "10|||||10.0125|10||" << "0.013 0.013 10.0125 10";
        // Without a standard pressure the row is passed over: its readings cause no refusal and
        // its four computed cells stay blank, which joins to three spaces.
        QTest::newRow("row without standard is no point") << f << "|||||10.02|9.99||" << "   ";
        // The number of decimals follows the resolution text. The error 0.04 shows as "0.0" and
        // the mean 10.03 as "10.0".
        QTest::newRow("other format") << "0.0" << "10|||||10.02|9.99|10.04|10.01" << "0.0 0.0 10.0 10.0";
        // The up-stroke cell holds a single space, which counts as blank just like an empty cell.
        // The refusal names the point by its number from 1 and the cell by its grid position.
        QTest::newRow("blank first-cycle reading")
            << f << "10||||| |9.99||" << "    ! 第1个检定点的“第一次检定正行程”尚未填写，请填写后再计算（空白不按 0 计）！ @4,5";
        // One reading of the second cycle without the other is refused. Neither dropping the lone
        // reading nor averaging it would give means that belong to whole cycles.
        QTest::newRow("half a second cycle")
            << f << "10|||||10.02|9.99|10.04|" << "    ! 第1个检定点的“第二次检定反行程”尚未填写，请填写后再计算（空白不按 0 计）！ @4,8";
        // Rows are written as they are worked through, so the first point keeps its results when
        // the second is refused. The refused row itself gets none, not even from its good
        // up-stroke reading.
        QTest::newRow("no number, earlier rows kept")
            << f << "10|||||10.02|9.99||;5|||||5|abc||"
            << "0.020 0.030 10.02 9.99;    ! 第2个检定点的“第一次检定反行程”中的“abc”不是有效的数字！ @5,6";
        // No decimals can be chosen without a resolution, so this refusal comes before a row is
        // computed and names no cell.
        QTest::newRow("resolution blank") << "" << "10|||||10.02|9.99||" << "    ! 请选择分辨力！ @-1,-1";
    }
    void errors()
    {
        QFETCH(QString, sz0);
        QFETCH(QString, rows);
        QFETCH(QString, expected);
        // MakeGrid puts the header rows on top of the data. Positions in the expected refusals
        // therefore count the headers too.
        Grid grid = MakeGrid(kDigitalHeaderRows, kDigitalColumns, rows);
        const Outcome o = ComputeDigitalGaugeErrors(sz0, &grid);
        // Written() joins the chosen columns with spaces and the rows with ";", and adds " ! "
        // with the message and position when the outcome is a refusal. Partial results and refusal
        // are thus compared in one text.
        QCOMPARE(Written(grid, kDigitalHeaderRows, {9, 10, 11, 12}, o), expected);
    }

    // An item passes when its value without sign is at most its allowance: the MPE for indication
    // error, hysteresis and stability, half of it for zero drift. Static zero follows the zdyxwc
    // choice instead. Refusals end in a space when they concern a grid cell, because their field
    // name is blank.
    void verdict_data()
    {
        QTest::addColumn<QString>("changes");
        QTest::addColumn<QString>("rows");     // "S|p1|p2|e3|e4|U1|D1|U2|D2|E|H" per row
        QTest::addColumn<QString>("expected"); // Joined, or the refusal
        // MPE 0.04, MPE / 2 = 0.02 (DigitalRecord). The errors and hysteresis are worked from
        // the readings, the computed cells left blank. 0: −0.010 (the down stroke wins the tie
        // with +0.010), 0.020; 2.5: −0.04, 0.04. Stability 0.01, −0.02, −0.04, 0.03: −0.04;
        // drift 0.02. Each equals its allowance and passes.
        QTest::newRow("every item at its allowance")
            << "scz9=0.02" << "0|||0.01|-0.02|0.010|-0.010;2.5|||-0.04|0.03|2.50|2.46"
            << "-0.04 合格 ±0.04 | 0.04 合格 0.04 | -0.04 合格 0.04 | 0.04 | 0.02 合格 0.02 | ";
        // Errors 0.05 and −0.05: the earlier stays; hysteresis 0.041; stability 0.045 before −0.045.
        QTest::newRow("every item fails")
            << "zdyxwc=不合格;scz3=0.06;scz9=-0.03"
            << "0|||0.045|-0.045|0.05|0.009;2.5|||0.01|0.01|2.49|2.45"
            << "0.05 不合格 ±0.04 | 0.041 不合格 0.04 | 0.045 不合格 0.04 | 0.04 | -0.03 不合格 0.02 | "
               "示值误差允许:0.04MPa，实测:0.05MPa;\r\n回程误差允许:0.04MPa，实测:0.041MPa;\r\n"
               "稳定性误差允许:0.04MPa，实测:0.045MPa;\r\n静压零位误差允许:0.04MPa，实测:0.06MPa;\r\n"
               "零位漂移允许:0.02MPa，实测:-0.03MPa;\r\n";
        // Not computed: judged from the readings, never a blank error cell read as 0. Class
        // 0.2 on 0 to 1.6 MPa: MPE 0.0032; 0.85 at 0.8 is 0.05 off.
        QTest::newRow("judged from the readings")
            << "lc1=1.6;sfsj=0.2级" << "0.8|||||0.85|0.85"
            << "0.05 不合格 ±0.0032 | 0 合格 0.0032 | 0 合格 0.0032 | 0.0032 | 0 合格 0.0016 | "
               "示值误差允许:0.0032MPa，实测:0.05MPa;\r\n";
        // A resolution coarser than the MPE judges nothing: class 0.1 on 0 to 2.5, MPE 0.0025;
        // an error and hysteresis of 0.004 show 0 at "0.0" and fail.
        QTest::newRow("judged finer than the resolution")
            << "sz0=0.0;sfsj=0.1级" << "1|||||1.004|1"
            << "0 不合格 ±0.0025 | 0 不合格 0.0025 | 0 合格 0.0025 | 0.0025 | 0 合格 0.00125 | "
               "示值误差允许:0.0025MPa，实测:0MPa;\r\n回程误差允许:0.0025MPa，实测:0MPa;\r\n";
        // Nothing to judge: no point has readings.
        QTest::newRow("no data rows")
            << "" << "" << "“常规检定”中还没有检定点的读数，请先设定检定点并填写读数！ ";
        // The first point is complete, yet nothing is judged: a verdict on part of the readings
        // could pass a gauge whose unread point is out of tolerance.
        QTest::newRow("a reading missing")
            << "" << "1|||||1|1;2||||||2" << "第2个检定点的“第一次检定正行程”尚未填写，请填写后再计算（空白不按 0 计）！ ";
        // 0: errors 0, hysteresis 0; 2.5: +0.02, 0.02. Blank stability cells take no part.
        QTest::newRow("blank stability cells take no part")
            << "scz9=0" << "0|||||0|0;2.5||||0.03|2.52|2.5"
            << "0.02 合格 ±0.04 | 0.02 合格 0.04 | 0.03 合格 0.04 | 0.04 | 0 合格 0.02 | ";
        // scz3 is 0.09, over the 0.04 allowed, and still no failure line appears. The wording in
        // zdyxwc decides, and "合格?" is not the failing choice.
        QTest::newRow("static zero other text adds nothing")
            << "zdyxwc=合格?;scz3=0.09" << "1|||||1|1" << "0 合格 ±0.04 | 0 合格 0.04 | 0 合格 0.04 | 0.04 | 0 合格 0.02 | ";
        // Range 0 to 0.7, class 0.1: MPE 0.0007 (0.7 × 0.1 / 100 is 0.000699999… in binary);
        // 0.7007 − 0.7 is 0.0007 as decimals.
        QTest::newRow("allowance compared as decimal")
            << "lc1=0.7;sfsj=0.1级;scz9=0.00035;sz0=0.0000" << "0.7|||||0.7007|0.7"
            << "0.0007 合格 ±0.0007 | 0.0007 合格 0.0007 | 0 合格 0.0007 | 0.0007 | 0.00035 合格 0.00035 | ";
        // The drift limit is half the MPE, 0.04 / 2 = 0.02, and 0.021 is just above it. The same
        // value would pass the other items.
        QTest::newRow("zero drift just over half")
            << "scz9=0.021" << "1|||||1|1"
            << "0 合格 ±0.04 | 0 合格 0.04 | 0 合格 0.04 | 0.04 | 0.021 不合格 0.02 | 零位漂移允许:0.02MPa，实测:0.021MPa;\r\n";
        // A class the table does not hold is refused instead of failing every value over 0.
        QTest::newRow("class not listed") << "sfsj=2.5级" << "1|||||1.001|1" << "请选择准确度等级！ sfsj";
        // The grid is empty in these field rows, yet the message is about the field and not about
        // missing points. The fields are therefore checked before the grid.
        QTest::newRow("resolution") << "sz0=-" << "" << "请选择分辨力! sz0";
        QTest::newRow("class") << "sfsj=-" << "" << "请选择准确度等级！ sfsj";
        QTest::newRow("lower") << "lc0=-" << "" << "请输入量程下限！ lc0";
        QTest::newRow("upper") << "lc1=-" << "" << "请输入量程上限！ lc1";
        // A unit typed behind the number makes the whole text invalid; the leading "2.5" is not
        // picked out.
        QTest::newRow("limit no number") << "lc1=2.5MPa" << "" << "“量程上限”中的“2.5MPa”不是有效的数字！ lc1";
        QTest::newRow("no span") << "lc1=0" << "" << "请输入正确的量程信息！ lc1";
        // The last character is the letter l, not the digit 1. Text in the drift field is refused,
        // whereas a blank drift counts as 0.
        QTest::newRow("drift no number") << "scz9=0.0l" << "1|||||1|1" << "零位漂移“0.0l”不是有效的数字！ scz9";
        QTest::newRow("reading no number")
            << "" << "1|||||1.0x|1" << "第1个检定点的“第一次检定正行程”中的“1.0x”不是有效的数字！ ";
        // Blank stability cells are left out, but a dash typed to mean "none" is text and is
        // refused.
        QTest::newRow("stability cell no number")
            << "" << "1||||—|1|1" << "第1个检定点的“周期稳定性反行程示值误差”中的“—”不是有效的数字！ ";
    }
    void verdict()
    {
        QFETCH(QString, changes);
        QFETCH(QString, rows);
        QFETCH(QString, expected);
        DigitalGaugeFields f = DigitalRecord();
        Change(&f, changes);
        // The grid is const, so the verdict cannot fill in the error columns as a side effect;
        // only ComputeDigitalGaugeErrors writes them.
        const Grid grid = MakeGrid(kDigitalHeaderRows, kDigitalColumns, rows);
        DigitalGaugeResult result;
        // bhgxm starts with a marker so that a refusal can be shown to leave an earlier failure
        // text as it was.
        result.bhgxm = QStringLiteral("kept");
        const Outcome o = DeriveDigitalGaugeVerdict(f, grid, &result);
        QCOMPARE(o.ok ? Joined(result) : Said(o), expected);
        if (!o.ok)
            QCOMPARE(result.bhgxm, QStringLiteral("kept"));
    }

    // "误差计算" then "获取", as the editor runs them: the one row of the worked example.
    void computedThenJudged()
    {
        // The stability cells 0.01 and 0.02 are given and columns 9 to 12 are left for the first
        // computation to fill. The same grid then goes on to the verdict.
        Grid grid = MakeGrid(kDigitalHeaderRows, kDigitalColumns, QStringLiteral("10|||0.01|0.02|10.02|9.99|10.04|10.01"));
        QVERIFY(ComputeDigitalGaugeErrors(QStringLiteral("0.000"), &grid).ok);
        DigitalGaugeFields f = DigitalRecord();
        // The wider range keeps the reading 10 inside it and gives 10 × 1.6 / 100 = 0.16, half of
        // which, 0.08, is the drift limit.
        f.lc1 = QStringLiteral("10"); // MPE 0.16
        DigitalGaugeResult result;
        QVERIFY(DeriveDigitalGaugeVerdict(f, grid, &result).ok);
        // The grid now holds "0.040" and "0.030", while the verdict shows 0.04 and 0.03: its
        // values are written without the padding of the resolution.
        QCOMPARE(Joined(result), QStringLiteral("0.04 合格 ±0.16 | 0.03 合格 0.16 | 0.02 合格 0.16 | 0.16 | 0 合格 0.08 | "));
    }

    // The check looks at the error column before saving. Blank is accepted, since a point may be
    // stored before it has been computed.
    void storedErrors_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("expected");
        QTest::newRow("numbers and blanks") << "1|||||||||0.010;2|||||||||" << "ok";
        // The row has no standard pressure, so its "abc" does not matter: a row that is not saved
        // cannot stop the others.
        QTest::newRow("row without standard is not saved") << "|||||||||abc" << "ok";
        QTest::newRow("text refused")
            << "1|||||||||0.010;2|||||||||合格" << "第2个检定点的“示值误差最大值”中的“合格”不是有效的数字！ @5,9";
    }
    void storedErrors()
    {
        QFETCH(QString, rows);
        QFETCH(QString, expected);
        // SaidAt() is used because the refusal has to lead to the cell. Row 5 is the second point,
        // below the four header rows.
        const Outcome o = CheckDigitalGaugeGrid(MakeGrid(kDigitalHeaderRows, kDigitalColumns, rows));
        QCOMPARE(o.ok ? QStringLiteral("ok") : SaidAt(o), expected);
    }

    void lists()
    {
        // The texts are pinned letter for letter because the class lookup goes by them: dropping
        // the ".0" from "1.0级" would make the listed class one that allowedError() expects to be
        // refused.
        QCOMPARE(DigitalGaugeClasses(), (QStringList{"0.1级", "0.2级", "0.5级", "1.0级", "1.6级"}));
        QCOMPARE(DigitalGaugeBasis(), QStringLiteral("《JJG 875-2019 数字压力计》"));
    }
};

// This class covers the point list, the pointer colours, the errors and the check before saving.
// In duplex mode two neighbouring grid rows, red then black, make one point, and this pairing runs
// through the point list, the computation, the point numbers in messages and the saving check
// alike.
class TestLocomotiveGaugeMath : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The list is the lower limit, the fixed points 400, 500 and 600, the computed point P and the
    // upper limit U, in that order.
    void points_data()
    {
        QTest::addColumn<QString>("range"); // "lc0 lc1 lcdw", "-" for blank
        QTest::addColumn<bool>("duplex");
        QTest::addColumn<QString>("expected");
        // P = 100 × ⌈((U − 600) / 2 + 600) / 100⌉.
        QTest::newRow("0-1000") << "0 1000 kPa" << false << "0 400 500 600 800 1000";
        // Each point appears twice in a row, once for each pointer, which gives the red and black
        // rows that ComputeLocomotiveErrors pairs up.
        QTest::newRow("0-1000 duplex") << "0 1000 kPa" << true << "0 0 400 400 500 500 600 600 800 800 1000 1000";
        QTest::newRow("1001: 800.5 up to 900") << "0 1001 kPa" << false << "0 400 500 600 900 1001";
        QTest::newRow("800: 700 exactly stays") << "0 800 kPa" << false << "0 400 500 600 700 800";
        QTest::newRow("800.2: 700.1 up to 800") << "0 800.2 kPa" << false << "0 400 500 600 800 800.2";
        // (1600 − 600) / 2 + 600 = 1100, already a multiple of 100, so nothing is rounded up.
        QTest::newRow("1600") << "0 1600 kPa" << false << "0 400 500 600 1100 1600";
        // With U = 600 the last fixed point, P and the upper limit coincide. Equal points are
        // kept, so the list has the same length for each range.
        QTest::newRow("600") << "0 600 kPa" << false << "0 400 500 600 600 600";
        // (250 − 600) / 2 + 600 = 425, which goes up to 500. The points are neither sorted nor cut
        // to the range.
        QTest::newRow("250: fixed points outside the range") << "0 250 kPa" << false << "0 400 500 600 500 250";
        // P is computed from the number, but the limits go into the list as typed and keep their
        // trailing zeros.
        QTest::newRow("limits as typed") << "0.0 1000.0 kPa" << false << "0.0 400 500 600 800 1000.0";
        QTest::newRow("unit blank") << "0 1000 -" << false << "请输入正确的量程下限和上限，以及量程单位 lcdw";
        QTest::newRow("limit no number") << "0 1000k kPa" << false << "“量程上限”中的“1000k”不是有效的数字！ lc1";
    }
    void points()
    {
        QFETCH(QString, range);
        QFETCH(bool, duplex);
        QFETCH(QString, expected);
        const QStringList parts = Words(range);
        QStringList points{QStringLiteral("kept")};
        const Outcome o = LocomotivePoints(parts[0], parts[1], parts[2], duplex, &points);
        QCOMPARE(o.ok ? points.join(u' ') : Said(o), expected);
        // A refusal here concerns a range field and not a grid cell, so it must also carry the
        // firstPage mark.
        if (!o.ok)
            QVERIFY(o.firstPage);
    }

    void colours()
    {
        // The colour depends on whether the row index is even or odd, counted from 0 at the first
        // data row, which fits the doubled points of a duplex list.
        QStringList colours;
        for (int i = 0; i < 4; ++i)
            colours << LocomotivePointerColour(i);
        QCOMPARE(colours.join(u' '), QStringLiteral("红 黑 红 黑"));
    }

    // The data rows begin at grid row 2. Signs are kept in E and T, and H is shown without one; on
    // a tie in size the earlier value stays. The results are written after the last row has been
    // read, so a refusal leaves each of them at "k" even when earlier rows already have their
    // cells.
    void errors_data()
    {
        QTest::addColumn<bool>("duplex");
        QTest::addColumn<QString>("xh1");
        QTest::addColumn<QString>("rows");     // "s|colour|a|b|c|d" per row
        QTest::addColumn<QString>("cells");    // columns 6 to 9 after the computation
        QTest::addColumn<QString>("expected"); // Joined, "k" where a field was kept
        // Per row E (a−s … d−s), H (a−c, b−d), T (a−b, c−d):
        //   0:    0.1  0.1  0      400: 0.3  0.3 (b−d)  0.2 (c−d)
        //   500:  0.2 (tie with −0.2)  0.4  0.1 (tie with −0.1)
        //   600: −0.4  −0.3 (tie)  −0.1      800: 0.5  0.5  0     1000: −0.5  −0.6  −0.1 (tie)
        // Common: E −0.4, H 0.4, T 0.2; other: E 0.5 (−0.5 ties later), H 0.6, T −0.1.
        QTest::newRow("single pointer")
            << false << "0.0"
            << "0||0.1|0.1|0|0;400||400.3|400.2|400.1|399.9;500||500.2|500.1|499.8|499.9;"
               "600||599.6|599.7|599.9|600;800||800.5|800.5|800|800;1000||999.5|999.6|1000.1|1000"
            << "0.1 0.1 0.0 ;0.3 0.3 0.2 ;0.2 0.4 0.1 ;-0.4 0.3 -0.1 ;0.5 0.5 0.0 ;-0.5 0.6 -0.1 "
            << "-0.4 0.4 0.2 k | 0.5 0.6 -0.1 k";
        // 500: red E 0.2 H 0.4 T 0.1, black E 0.3 H 0.4 (tie) T 0.1, D −0.1 (four ties);
        // 1000: red E 0.1 H 0.2 T 0.1 (tie), black E −0.2 H 0.2 (tie) T −0.1 (tie), D 0.3.
        QTest::newRow("duplex, general form")
            << true << ""
            << "500|红|500.2|500.1|499.8|499.9;500|黑|500.3|500.2|499.9|500.0;"
               "1000|红|1000.1|1000|999.9|1000;1000|黑|999.8|999.9|1000|1000"
            << "0.2 0.4 0.1 -0.1;0.3 0.4 0.1 ;0.1 0.2 0.1 0.3;-0.2 0.2 -0.1 "
            << "0.3 0.4 0.1 -0.1 | -0.2 0.2 0.1 0.3";
        // The standard is compared with the common points as a number: "400.0" is 400 and belongs
        // to them, while 400.01 falls in the other group without any tolerance.
        QTest::newRow("400.0 common, 400.01 other")
            << false << "0.00" << "400.0||400.1|400.1|400|400;400.01||400.01|400.01|400.21|400.01"
            << "0.10 0.10 0.00 ;0.20 0.20 0.20 " << "0.10 0.10 0.00 k | 0.20 0.20 0.20 k";
        // A wholly empty row is passed over and the results come out as zeros. A single pointer
        // has no pointer difference, so that field keeps its old text.
        QTest::newRow("empty row, single pointer")
            << false << "0.00" << "|||||" << "   " << "0.00 0.00 0.00 k | 0.00 0.00 0.00 k";
        // In duplex mode the pointer difference is written too, as zero when there was no pair to
        // compare.
        QTest::newRow("empty row, duplex: no pair")
            << true << "0.00" << "|||||" << "   " << "0.00 0.00 0.00 0.00 | 0.00 0.00 0.00 0.00";
        // The lone third row is not read at all, or its "x" would be refused. In the pair, the red
        // pointer is off by 501 − 500 = 1, and the difference to the black one is stored on the
        // red row only.
        QTest::newRow("odd row after the pairs is no pair")
            << true << "0" << "500|红|501|501|500|500;500|黑|500|500|500|500;600|红|x|x|x|x"
            << "1 1 0 1;0 0 0 ;   " << "1 1 0 1 | 0 0 0 0";
        // One of four readings is missing. The row's cells stay blank instead of showing
        // differences against 0.
        QTest::newRow("blank reading")
            << false << "0.0" << "500||500.2||499.8|499.9"
            << "   " << "k k k k | k k k k ! 第1个检定点的“升压轻敲后”尚未填写，请填写后再计算（空白不按 0 计）！ @2,3";
        // Unlike the digital gauge, which passes over a row without standard, this computation
        // refuses it once readings are present. Only an entirely empty row is skipped.
        QTest::newRow("readings without standard")
            << false << "0.0" << "||500.2|500.1|499.8|499.9"
            << "   " << "k k k k | k k k k ! 第1个检定点的“标准压力”尚未填写，请填写后再计算（空白不按 0 计）！ @2,0";
        // The red row is complete but stays blank as well, because a pair is read whole before
        // either row is written. Grid row 3 is still the first point, since both pointers count as
        // one, and the message names the black pointer.
        QTest::newRow("black pointer blank")
            << true << "0.0" << "500|红|500.2|500.1|499.8|499.9;500|黑|500.3|500.2|499.9|"
            << "   ;   " << "k k k k | k k k k ! 第1个检定点的“黑指针降压轻敲后”尚未填写，请填写后再计算（空白不按 0 计）！ @3,5";
        // The reading is the digit 4 followed by two letters O. The first point keeps its cells,
        // but no overall result is given.
        QTest::newRow("no number, earlier rows kept")
            << false << "0.0" << "0||0.1|0.1|0|0;400||400|400|4OO|400"
            << "0.1 0.1 0.0 ;   "
            << "k k k k | k k k k ! 第2个检定点的“降压轻敲前”中的“4OO”不是有效的数字！ @3,4";
    }
    void errors()
    {
        QFETCH(bool, duplex);
        QFETCH(QString, xh1);
        QFETCH(QString, rows);
        QFETCH(QString, cells);
        QFETCH(QString, expected);
        Grid grid = MakeGrid(kLocomotiveHeaderRows, kLocomotiveColumns, rows);
        const QString k = QStringLiteral("k");
        // The eight fields are filled by position, each with the marker, so that a field that was
        // not written can be told from one set to a blank or to zero.
        LocomotiveResult result{k, k, k, k, k, k, k, k};
        const Outcome o = ComputeLocomotiveErrors(duplex, xh1, &grid, &result);
        // A default Outcome is passed so that Written() gives the cells alone; the refusal is
        // added to the text of the results below.
        QCOMPARE(Written(grid, kLocomotiveHeaderRows, {6, 7, 8, 9}, Outcome()), cells);
        QString said = Joined(result);
        if (!o.ok)
            said += QStringLiteral(" ! ") + SaidAt(o);
        QCOMPARE(said, expected);
    }

    void verdictSaysWhy()
    {
        // The function takes no record: the conclusion has to be chosen by hand, and the refusal
        // leads to the field where that is done.
        const Outcome o = DeriveLocomotiveVerdict();
        QVERIFY(!o.ok);
        QCOMPARE(o.message, QStringLiteral("机车车辆专用压力表不自动判定结论，请在“检定结论”中选择！"));
        QCOMPARE(o.field, QStringLiteral("jdjl"));
    }

    void storedDifferences()
    {
        // The pointer difference sits on the red row, and the black row's cell is blank. A check
        // that wanted a number in each row would refuse every good duplex record.
        const Grid good = MakeGrid(kLocomotiveHeaderRows, kLocomotiveColumns,
                                   QStringLiteral("500|红||||||||0.10;500|黑||||||||"));
        QVERIFY(CheckLocomotiveGrid(good, true).ok);
        // The dash is on grid row 4, the third data row, but the message says point 2, because two
        // rows make one point here.
        const Grid bad = MakeGrid(kLocomotiveHeaderRows, kLocomotiveColumns,
                                  QStringLiteral("500|红||||||||0.10;500|黑;600|红||||||||—;600|黑"));
        QCOMPARE(SaidAt(CheckLocomotiveGrid(bad, true)),
                 QStringLiteral("第2个检定点的“两指针示值之差”中的“—”不是有效的数字！ @4,9"));
        // The stored form drops trailing zeros, and a text of only spaces becomes empty, so that a
        // blank is not saved as a number.
        QCOMPARE(StoredNumberText(QStringLiteral("0.010")), QStringLiteral("0.01"));
        QCOMPARE(StoredNumberText(QStringLiteral(" ")), QString());
    }

    void lists()
    {
        QCOMPARE(LocomotiveVerdictItems(), (QStringList{"符合要求", "不符合要求", "合格", "不合格"}));
        QCOMPARE(LocomotiveGaugeBasis(), QStringLiteral("《JJG(铁道) 193-2007 机车车辆专用压力表》"));
    }
};

// High and low gauges share the computation and differ in the fields they report. The tests cover
// the errors, the check before points are set, the change of resolution and the check before
// saving.
class TestReducerMath : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // With S the standard, B is the up reading plus its tap movement minus the down reading plus
    // its own. T is the largest tap movement, and D the largest S − reading, before and after
    // adding the movement. The allowance is set before the rows are read and so survives a refusal
    // in the grid, while the other three do not.
    void errors_data()
    {
        QTest::addColumn<QString>("record");   // ReducerRecord
        QTest::addColumn<QString>("rows");     // "S|A↑|A↓|T↑|T↓|B" per row
        QTest::addColumn<QString>("cells");    // column 5 after the computation
        QTest::addColumn<QString>("expected"); // "allowed | |H| T D", "k" where kept
        // The blank resolution in this shared record makes the results use two decimals.
        const QString high16 = QStringLiteral("H - 2.5级 0 16 MPa");
        // 16 × 2.5 / 100 = 0.4, 16 × 4 / 100 = 0.64.
        QTest::newRow("allowance 2.5, format blank") << high16 << "" << "" << "±0.40 | 0.00 0.00 0.00";
        QTest::newRow("allowance 4.0") << "L - 4.0级 0 16 MPa" << "" << "" << "±0.64 | 0.00 0.00 0.00";
        QTest::newRow("allowance in the resolution") << "H 0.000 2.5级 0 16 MPa" << "" << "" << "±0.400 | 0.000 0.000 0.000";
        // A class the table does not hold allows nothing to be judged: refused, not ±0.
        QTest::newRow("class not listed") << "H - 1.6级 0 16 MPa" << "" << "" << "k | k k k ! 请选择准确度等级！ sfsj";
        QTest::newRow("class as 4级") << "L - 4级 0 16 MPa" << "" << "" << "k | k k k ! 请选择准确度等级！ sfsj";
        // B = (10.00 + 0.05) − (10.10 − 0.02) = −0.03; D candidates −0.05, −0.08, 0, −0.10.
        QTest::newRow("one row") << high16 << "10|10.00|10.10|0.05|-0.02" << "0.03" << "±0.40 | 0.03 0.05 -0.10";
        // An empty row adds nothing and is not refused, so the results are zeros in the chosen
        // format.
        QTest::newRow("empty row") << high16 << "|||" << "" << "±0.40 | 0.00 0.00 0.00";
        // Row 1: B 0.04, T 0.02, D −0.04 (1 − 1.04). Row 2: B 0, T −0.02 ties, D 0.02.
        // Row 3: B −0.04 ties, D 0.04 (9 − 8.96) ties: the earlier values stay with their signs.
        QTest::newRow("ties keep the earlier")
            << "L - 2.5级 0 10 MPa" << "1|1.02|1.00|0.02|0;5|4.98|5.00|0|-0.02;9|8.96|9.00|0|0"
            << "0.04;0.00;0.04" << "±0.25 | 0.04 0.02 -0.04";
        // The first row's readings are ignored and its cell stays blank. The second gives B = 2.1
        // − 2 = 0.10 and D = 2 − 2.1 = −0.10.
        QTest::newRow("row without standard skipped")
            << high16 << "|1|1|0|0;2|2.1|2|0|0" << ";0.10" << "±0.40 | 0.10 0.00 -0.10";
        // A missing tap movement is not taken as "no movement"; a pointer that does not move has
        // to be entered as 0.
        QTest::newRow("blank tap movement")
            << high16 << "10|10.00|10.10||-0.02" << ""
            << "±0.40 | k k k ! 第1个检定点的“轻敲指针变动量（升压）”尚未填写，请填写后再计算（空白不按 0 计）！ @2,3";
        // A decimal comma is not accepted: "12,1" is refused and not read as 12.1 or 121.
        QTest::newRow("no number, earlier rows kept")
            << high16 << "10|10.00|10.10|0.05|-0.02;12|12,1|12|0|0" << "0.03;"
            << "±0.40 | k k k ! 第2个检定点的“轻敲后的示值（升压）”中的“12,1”不是有效的数字！ @3,1";
        QTest::newRow("class blank") << "H - - 0 16 MPa" << "" << "" << "k | k k k ! 请选择准确度等级！ sfsj";
        // The high gauge's lower limit lives in sz6, so the refusal has to lead there and not to
        // lc0, which belongs to the low gauge.
        QTest::newRow("high lower blank") << "H - 2.5级 - 16 MPa" << "" << "" << "k | k k k ! 请输入量程下限！ sz6";
        QTest::newRow("low upper no number") << "L - 2.5级 0 1.6a MPa" << "" << "" << "k | k k k ! “量程上限”中的“1.6a”不是有效的数字！ lc1";
        QTest::newRow("no span") << "H - 2.5级 16 16 MPa" << "" << "" << "k | k k k ! 请输入正确的量程信息！ scz0";
    }
    void errors()
    {
        QFETCH(QString, record);
        QFETCH(QString, rows);
        QFETCH(QString, cells);
        QFETCH(QString, expected);
        Grid grid = MakeGrid(kReducerHeaderRows, kReducerColumns, rows);
        const QString k = QStringLiteral("k");
        ReducerResult result{k, k, k, k};
        const Outcome o = ComputeReducerErrors(ReducerRecord(record), &grid, &result);
        QCOMPARE(Written(grid, kReducerHeaderRows, {5}, Outcome()), cells);
        QString said = result.allowed + QStringLiteral(" | ") + result.hysteresis + u' ' + result.tapShift + u' '
                       + result.indicationError;
        // Row −1 marks a refusal about a field, which is shown with the field name; any other is
        // shown with its cell.
        if (!o.ok)
            said += QStringLiteral(" ! ") + (o.row >= 0 ? SaidAt(o) : Said(o));
        QCOMPARE(said, expected);
    }

    // Points can only be set when both limits are numbers and the unit is given. The last figure
    // in the expected text is the firstPage mark, 1 or 0: it is set for the unit, but not for the
    // limits of either gauge.
    void pointSetting_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("expected"); // "message field firstPage"
        QTest::newRow("ok") << "H - 2.5级 0 25 MPa" << "ok";
        QTest::newRow("high lower blank")
            << "H - 2.5级 - 25 MPa" << "请输入正确的量程下限和上限，以及量程单位 sz6 0";
        QTest::newRow("high upper no number") << "H - 2.5级 0 25x MPa" << "“量程上限”中的“25x”不是有效的数字！ scz0 0";
        QTest::newRow("low lower no number") << "L - 2.5级 o 1.6 MPa" << "“量程下限”中的“o”不是有效的数字！ lc0 0";
        QTest::newRow("unit blank") << "L - 2.5级 0 1.6 -" << "请输入正确的量程下限和上限，以及量程单位 lcdw 1";
    }
    void pointSetting()
    {
        QFETCH(QString, record);
        QFETCH(QString, expected);
        const Outcome o = CheckReducerPointSetting(ReducerRecord(record));
        // The mark is printed as 0 or 1, so a refusal with the right field on the wrong page fails
        // too.
        QCOMPARE(o.ok ? QStringLiteral("ok") : Said(o) + u' ' + QString::number(o.firstPage), expected);
    }

    void formatChange()
    {
        // Typed readings stay; numbers take the new format, text and the standard stay as shown.
        const Grid shown = MakeGrid(kReducerHeaderRows, kReducerColumns,
                                    QStringLiteral("10.0|10.02|9.98|0.01|—|0.04;|1||||"));
        // The standard "10.0" and the dash stay as they are, and the other numbers take three
        // decimals. The second row has no standard and is reformatted all the same, so "1" becomes
        // "1.000".
        QCOMPARE(Written(ReducerHighGridInFormat(shown, QStringLiteral("0.000")), kReducerHeaderRows,
                         {0, 1, 2, 3, 4, 5}, Outcome()),
                 QStringLiteral("10.0 10.020 9.980 0.010 — 0.040; 1.000    "));
        // A blank format leaves the numbers as shown. The two-decimal default of
        // ComputeReducerErrors does not apply here, or "1" would turn into "1.00".
        QCOMPARE(Written(ReducerHighGridInFormat(shown, QString()), kReducerHeaderRows, {1, 5}, Outcome()),
                 QStringLiteral("10.02 0.04;1 "));
    }

    void storedHysteresis()
    {
        // A blank hysteresis in the second row is accepted, and the "x" in the third is passed
        // over because that row has no standard.
        QVERIFY(CheckReducerHighGrid(MakeGrid(kReducerHeaderRows, kReducerColumns, "1|||||0.030;2|||||;|||||x")).ok);
        QCOMPARE(SaidAt(CheckReducerHighGrid(MakeGrid(kReducerHeaderRows, kReducerColumns, "1|||||0.030;2|||||合格"))),
                 QStringLiteral("第2个检定点的“回程误差”中的“合格”不是有效的数字！ @3,5"));
    }

    void texts()
    {
        // The limits go into the text as typed, joined by the full-width tilde.
        QCOMPARE(ReducerRangeText(QStringLiteral("0"), QStringLiteral("25")), QStringLiteral("(0～25)"));
        QCOMPARE(ReducerClasses(), (QStringList{"2.5级", "4.0级"}));
        QCOMPARE(ReducerBasis(), QStringLiteral("《JJF 1328-2011 带弹簧管压力表的气体减压器校准规范》"));
    }
};

// The generator's figures are reached in two ways: ComputeGeneratorErrors, which the button uses
// and which stops at the first refusal, and DeriveGenerator, which works from the stored record
// and leaves blank what cannot be given. derive() holds the two against each other and against an
// independent oracle.
class TestGeneratorMath : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Columns 1 and 2 are the optional stability check and columns 3 to 6 the two cycles, whose
    // four readings give the mean in column 7. An error is the standard minus the reading. The
    // fields are checked first, then the allowances are written, then the rows are read, so the
    // expected texts show how far a run got.
    void errors_data()
    {
        QTest::addColumn<QString>("record");   // GeneratorRecord
        QTest::addColumn<QString>("rows");     // "m|c1|c2|c3|c4|c5|c6|mean" per row
        QTest::addColumn<QString>("means");    // column 7 after the computation
        QTest::addColumn<QString>("expected"); // "scz3 scz5 scz0 | sz6 fbl scz4", "k" where kept
        // Allowances in the resolution plus one decimal ("0.00" when blank gives "0.000").
        QTest::newRow("0.5 over 10, resolution blank") << "1 0.5级 0 10 -" << "" << ""
                                                       << "±0.050 0.050 0.050 | 0.00 0.00 0.00";
        // Span 2.6 × 0.01 / 100 = 0.00026.
        QTest::newRow("0.01 over -0.1..2.5") << "1 0.01级 -0.1 2.5 0.0000" << "" << ""
                                             << "±0.00026 0.00026 0.00026 | 0.0000 0.0000 0.0000";
        QTest::newRow("0.02 over 100") << "1 0.02级 0 100 -" << "" << "" << "±0.020 0.020 0.020 | 0.00 0.00 0.00";
        QTest::newRow("0.05 over 60") << "1 0.05级 0 60 -" << "" << "" << "±0.030 0.030 0.030 | 0.00 0.00 0.00";
        QTest::newRow("0.1 over 10") << "1 0.1级 0 10 -" << "" << "" << "±0.010 0.010 0.010 | 0.00 0.00 0.00";
        QTest::newRow("0.2 over 2.5") << "1 0.2级 0 2.5 -" << "" << "" << "±0.005 0.005 0.005 | 0.00 0.00 0.00";
        // A class the table does not hold allows nothing to be judged: refused, not ±0.
        QTest::newRow("class not listed") << "1 1.0级 0 10 -" << "" << "" << "k k k | k k k ! 请选择准确度等级！ sfsj";
        QTest::newRow("class as 1级") << "1 1级 0 10 -" << "" << "" << "k k k | k k k ! 请选择准确度等级！ sfsj";
        // S: −0.01, then 0.01 ties; E: −0.02, 0.01, −0.01, −0.01; H: 0.03, 0;
        // mean 20.03 / 4 = 5.0075, rounded half away to 5.01.
        QTest::newRow("full row")
            << "3 0.5级 0 10 -" << "5|5.01|4.99|5.02|4.99|5.01|5.01" << "5.01"
            << "±0.050 0.050 0.050 | -0.02 0.03 0.01";
        // The errors are 5 − 5.03 = −0.03 and 10 − 9.97 = 0.03. They are equal in size, so the
        // earlier one stays with its sign. With the stability cells blank in both rows, that
        // result is zero.
        QTest::newRow("earlier row wins the tie, no stability check")
            << "1 0.5级 0 10 -" << "5|||5.03|5.03|5.03|5.03;10|||9.97|9.97|9.97|9.97" << "5.03;9.97"
            << "±0.050 0.050 0.050 | -0.03 0.00 0.00";
        // The row is left entirely alone: even the "x" in its mean column is neither cleared nor
        // refused.
        QTest::newRow("row without standard skipped")
            << "1 0.5级 0 10 -" << "|1|1|1|1|1|1|x" << "x" << "±0.050 0.050 0.050 | 0.00 0.00 0.00";
        // The count chosen is 1, yet the second cycle's readings are still required. The count
        // does not reduce the columns a point needs.
        QTest::newRow("blank cycle reading")
            << "1 0.5级 0 10 -" << "5|||5.02|4.98|||" << ""
            << "±0.050 0.050 0.050 | k k k ! 第1个检定点的“第二次循环正行程”尚未填写，请填写后再计算（空白不按 0 计）！ @4,5";
        // The stability check may be missing as a whole, but one stroke alone is refused, even
        // though the four cycle readings are complete.
        QTest::newRow("half a stability check")
            << "1 0.5级 0 10 -" << "5|5.01||5.02|4.98|5.01|5.01|" << ""
            << "±0.050 0.050 0.050 | k k k ! 第1个检定点的“周期稳定性检查反行程”尚未填写，请填写后再计算（空白不按 0 计）！ @4,2";
        // The first point's mean stays in the grid, but the overall results wait for the last row,
        // so they keep their markers.
        QTest::newRow("no number, earlier means kept")
            << "1 0.5级 0 10 -" << "5|||5|5|5|5;10|||10|10|1O|10" << "5.00;"
            << "±0.050 0.050 0.050 | k k k ! 第2个检定点的“第二次循环正行程”中的“1O”不是有效的数字！ @5,5";
        // The allowances keep their markers too, although class and range are in order: the cycle
        // count is checked before they are written.
        QTest::newRow("cycles not chosen") << "0 0.5级 0 10 -" << "" << "" << "k k k | k k k ! 请选择循环次数！ xszbdl";
        QTest::newRow("class blank") << "1 - 0 10 -" << "" << "" << "k k k | k k k ! 请选择准确度等级！ sfsj";
        QTest::newRow("lower no number") << "1 0.5级 a 10 -" << "" << "" << "k k k | k k k ! “量程下限”中的“a”不是有效的数字！ lc0";
        QTest::newRow("upper blank") << "1 0.5级 0 - -" << "" << "" << "k k k | k k k ! 请输入量程上限！ lc1";
        QTest::newRow("no span") << "1 0.5级 10 10 -" << "" << "" << "k k k | k k k ! 请输入正确的量程信息！ lc1";
    }
    void errors()
    {
        QFETCH(QString, record);
        QFETCH(QString, rows);
        QFETCH(QString, means);
        QFETCH(QString, expected);
        Grid grid = MakeGrid(kGeneratorHeaderRows, kGeneratorColumns, rows);
        const QString k = QStringLiteral("k");
        GeneratorResult result{k, k, k, k, k, k};
        const Outcome o = ComputeGeneratorErrors(GeneratorRecord(record), &grid, &result);
        QCOMPARE(Written(grid, kGeneratorHeaderRows, {kGeneratorMeanColumn}, Outcome()), means);
        QString said = QStringList{result.scz3, result.scz5, result.scz0}.join(u' ') + QStringLiteral(" | ")
                       + QStringList{result.sz6, result.fbl, result.scz4}.join(u' ');
        if (!o.ok)
            said += QStringLiteral(" ! ") + (o.row >= 0 ? SaidAt(o) : Said(o));
        QCOMPARE(said, expected);
        // A refusal about a field must carry the firstPage mark, except the one about the class,
        // which is recognised by its field name.
        if (!o.ok && o.row < 0)
            QVERIFY(o.firstPage || o.field == QLatin1String("sfsj"));
    }

    // The derivation: each row's mean and the allowances and results "误差计算" writes, from the
    // fields and stored rows alone, worked by hand from the rules of errors(). A mean stands only
    // beside its four cycle readings; the results wait until every row is read whole.
    void derive_data()
    {
        QTest::addColumn<QString>("record"); // GeneratorRecord, then xszbdl
        QTest::addColumn<QString>("rows");   // "m|c1|c2|c3|c4|c5|c6|mean" per stored row
        QTest::addColumn<QString>("figures");
        // S: −0.01, 0.01 (tie); E: −0.02 first; H: 0.03; mean 20.03 / 4 = 5.0075 → 5.01.
        QTest::newRow("full row") << "3 0.5级 0 10 - 3" << "5|5.01|4.99|5.02|4.99|5.01|5.01|x"
                                  << "wc@0=5.01 scz3=±0.050 scz5=0.050 scz0=0.050 sz6=-0.02 fbl=0.03 scz4=0.01";
        // 20.004 / 4 = 5.001; E −0.004, H 0.004, no stability check; allowances at "0.0000".
        QTest::newRow("finer resolution") << "1 0.5级 0 10 0.000 -" << "5|||5.004|5|5|5|"
                                          << "wc@0=5.001 scz3=±0.0500 scz5=0.0500 scz0=0.0500 sz6=-0.004 fbl=0.004 "
                                             "scz4=0.000";
        // A cycle reading blank: that row has no mean, and nothing is judged yet.
        QTest::newRow("blank cycle reading") << "1 0.5级 0 10 - -" << "5|||5.02|4.98|||5.00;10|||10|10|10|10|"
                                             << "wc@0= wc@1=10.00 scz3=±0.050 scz5=0.050 scz0=0.050 sz6= fbl= scz4=";
        // The mean stands, (5.02 + 4.98 + 5.03 + 5.01) / 4 = 5.01, because it needs only the cycle
        // readings. ComputeGeneratorErrors refuses the same half check and writes no mean for that
        // row.
        QTest::newRow("half a stability check") << "1 0.5级 0 10 - -" << "5|5.01||5.02|4.98|5.03|5.01|"
                                                << "wc@0=5.01 scz3=±0.050 scz5=0.050 scz0=0.050 sz6= fbl= scz4=";
        // Without a class no allowance and no result; the means stand.
        QTest::newRow("class not given") << "1 - 0 10 - -" << "5|||5|5|5|5|" << "wc@0=5.00";
        // The upper limit ends in the letter O. No allowance or result is listed at all, which
        // differs from "sz6=", a figure that is given as blank.
        QTest::newRow("range not a number") << "1 0.5级 0 1O - -" << "5|||5|5|5|5|" << "wc@0=5.00";
        // Cycles "0": no result; the allowances and means stand.
        QTest::newRow("cycles not chosen") << "1 0.5级 0 10 - 0" << "5|||5|5|5|5|"
                                           << "wc@0=5.00 scz3=±0.050 scz5=0.050 scz0=0.050";
        // With no points stored there is nothing unread, so the results are zeros and not blanks,
        // the same as the button gives for an empty grid.
        QTest::newRow("no rows") << "1 0.5级 0 10 - -" << ""
                                 << "scz3=±0.050 scz5=0.050 scz0=0.050 sz6=0.00 fbl=0.00 scz4=0.00";
    }
    void derive()
    {
        QFETCH(QString, record);
        QFETCH(QString, rows);
        QFETCH(QString, figures);
        const GeneratorFields f = GeneratorRecord(record);
        // The record is built from the same fields and rows as the button's input. The cycle count
        // in the first word is not stored; the derivation sees only xszbdl.
        derivation::StoredRecord stored;
        stored.setField("sfsj", f.sfsj);
        stored.setField("lc0", f.lc0);
        stored.setField("lc1", f.lc1);
        stored.setField("scz2", f.scz2);
        // value() returns an empty text when the sixth word is missing, where an index would be
        // out of range.
        stored.setField("xszbdl", Words(record).value(5));
        const Grid grid = MakeGrid(kGeneratorHeaderRows, kGeneratorColumns, rows);
        // The names stand in grid column order, since the loop below uses the column number as the
        // index. "wc" is the mean, the column the derivation works out again whatever was stored
        // there.
        const char *const columns[] = {"bzz", "xz111", "xz112", "xz121", "xz122", "xz131", "xz132", "wc"};
        // Stored rows count from 0 at the first point, so the header rows are taken off here and
        // added back when the button's cells are looked up.
        for (int r = kGeneratorHeaderRows; r < grid.size(); ++r)
            for (int c = 0; c < kGeneratorColumns; ++c)
                stored.setCell("r_temp4", r - kGeneratorHeaderRows, QLatin1String(columns[c]), grid[r][c]);
        const derivation::Figures derived = DeriveGenerator(stored);
        QCOMPARE(FigureTexts(derived, QStringLiteral("误差计算")), FigureTexts(figures));
        // The oracle of the record kind, written apart from the program, gives the same.
        QCOMPARE(OracleTexts(QStringLiteral("自动标准压力发生器"), AsStored(stored, "r_temp4", "szwd_subyljd4")),
                 FigureTexts(figures));

        // Where the button goes through (with the cycles of the record), it writes those figures.
        GeneratorFields button = f;
        // The count comes from the stored text and not from the record's first word, so that
        // button and derivation start from the same choice.
        button.cycleCount = pressure::CycleCountOf(stored.field("xszbdl"));
        // The computation writes the means into its grid, so it is given a copy and the input rows
        // stay as they were built.
        Grid cells = grid;
        GeneratorResult result;
        // A refused button run has no complete set of figures to compare. For those rows the two
        // comparisons above are the whole test.
        if (!ComputeGeneratorErrors(button, &cells, &result).ok)
            return;
        const QMap<QString, QString> written{{"scz3", result.scz3}, {"scz5", result.scz5}, {"scz0", result.scz0},
                                             {"sz6", result.sz6},   {"fbl", result.fbl},   {"scz4", result.scz4}};
        // Each derived figure is looked up in what the button wrote: a field in the map, a mean in
        // the grid below the headers. A figure missing from the derivation would not show in this
        // loop, but it fails the comparison with the expected figures above.
        for (const derivation::Figure &figure : derived)
            QCOMPARE(figure.place.isField() ? written.value(figure.place.column)
                                            : cells[figure.place.row + kGeneratorHeaderRows][kGeneratorMeanColumn],
                     figure.value);
    }

    void storedMeans()
    {
        // A blank mean is accepted, and the "x" is passed over because its row has no standard.
        QVERIFY(CheckGeneratorGrid(MakeGrid(kGeneratorHeaderRows, kGeneratorColumns, "5|||||||5.01;6;|||||||x")).ok);
        QCOMPARE(SaidAt(CheckGeneratorGrid(MakeGrid(kGeneratorHeaderRows, kGeneratorColumns, "5|||||||5.01;6|||||||五"))),
                 QStringLiteral("第2个检定点的“平均值”中的“五”不是有效的数字！ @5,7"));
    }

    void basis_data()
    {
        QTest::addColumn<QString>("jdff");
        QTest::addColumn<QString>("yjwj");
        QTest::newRow("generator") << "自动标准压力发生器" << "《JJG 1107-2015 自动标准压力发生器》";
        QTest::newRow("precision gauge") << "精密压力表" << "《JJG 49-2013 弹性元件式精密压力表和真空表》";
        QTest::newRow("transmitter") << "压力变送器" << "《JJG 882-2015 压力变送器检定规程》";
        QTest::newRow("controller") << "压力控制器" << "《JJG 544-2011 压力控制器检定规程》";
        QTest::newRow("digital gauge") << "数字压力计" << "《JJG 875-2019 数字压力计》";
        // A name that is not listed gives a blank basis and not that of a similar gauge.
        QTest::newRow("other") << "普通压力表" << "";
    }
    void basis()
    {
        QFETCH(QString, jdff);
        QFETCH(QString, yjwj);
        QCOMPARE(GeneratorBasisFor(jdff), yjwj);
    }

    void classes()
    {
        // These are the texts the class lookup accepts; "1级" and "1.0级" are not among them, and
        // errors() expects both to be refused.
        QCOMPARE(GeneratorClasses(), (QStringList{"0.01级", "0.02级", "0.05级", "0.1级", "0.2级", "0.5级"}));
    }
};

// The classes declare Q_OBJECT inside a .cpp, so the moc output has to be included at the end,
// where they are already defined. A new test class needs its own line here as well.
QK_TEST(TestDigitalGaugeMath)
QK_TEST(TestLocomotiveGaugeMath)
QK_TEST(TestReducerMath)
QK_TEST(TestGeneratorMath)
#include "test_gauge_modules.moc"
