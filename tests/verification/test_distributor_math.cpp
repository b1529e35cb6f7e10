// The power distributor computations and the step sequence of its run, without windows. Every
// expected value is worked out by hand from the distributor rules; the working is in the
// comments where it is not plain.
#include "distributor_math.h"
#include "stepping_sequence.h"

#include "test_registry.h"

#include <QTest>

using namespace distributor;

namespace {

Fields MakeFields(const QString &sfsj, const QString &lc0, const QString &lc1, const QString &lcdw)
{
    return Fields{sfsj, lc0, lc1, lcdw};
}

// The grid of a 4 to 20 mA distributor (points 4, 8, 12, 16, 20) for the given loops.
ReadingGrid PointGrid(int loops, const QString &unit = QStringLiteral("mA"))
{
    const QList<double> points = unit == QStringLiteral("V") ? QList<double>{1, 2, 3, 4, 5}
                                                              : QList<double>{4, 8, 12, 16, 20};
    ReadingRows rows;
    if (!RowsFromPoints(points, unit, loops, &rows).ok)
        qFatal("points refused");
    return RenderGrid(rows, loops, unit, QStringLiteral("0.000"));
}

// Writes "a|b|c|d|e" into the five point columns of a grid row.
void Fill(ReadingGrid *grid, int row, const QString &cells)
{
    const QStringList parts = cells.split(u'|');
    for (int k = 0; k < kPointCount; ++k)
        grid->cells[row][kFirstPointColumn + k] = parts.value(k);
}

QString Row(const ReadingGrid &grid, int row)
{
    return grid.cells[row].mid(kFirstPointColumn, kPointCount).join(u'|');
}

QString Joined(const Verdict &v)
{
    return QStringList{v.scz0, v.sz6, v.scz1, v.sz7}.join(u' ') + QStringLiteral(" | ") + v.bhgxm;
}

QString StepText(const RunStep &s)
{
    return QStringLiteral("%1:%2").arg(s.row).arg(s.input);
}

} // namespace

class TestDistributorMath : public QObject {
    Q_OBJECT

private slots:
    void allowedError_data()
    {
        QTest::addColumn<QString>("sfsj");
        QTest::addColumn<QString>("lc0");
        QTest::addColumn<QString>("lc1");
        QTest::addColumn<QString>("lcdw");
        QTest::addColumn<QString>("expected");
        // A voltage output is allowed a quarter of the class share: 0.1 % of 4 V = 0.004, / 4.
        QTest::newRow("V 0.1") << "0.1级" << "1" << "5" << "V" << "±0.001V";
        // 0.5 % of 16 mA.
        QTest::newRow("mA 0.5") << "0.5级" << "4" << "20" << "mA" << "±0.08mA";
        QTest::newRow("class without 级") << "0.5" << "4" << "20" << "mA" << "±0.08mA";
        // 2.5 % of 10 V = 0.25, / 4.
        QTest::newRow("V 2.5") << "2.5级" << "0" << "10" << "V" << "±0.0625V";
        // 1.5 % of |4 − 20|.
        QTest::newRow("reversed ends") << "1.5级" << "20" << "4" << "mA" << "±0.24mA";
        // A class the table does not hold allows nothing to be judged: refused, not ±0.
        QTest::newRow("class not listed") << "0.3级" << "4" << "20" << "mA" << "! 请选择准确度等级！ sfsj";
        QTest::newRow("class as 1级") << "1级" << "4" << "20" << "mA" << "! 请选择准确度等级！ sfsj";
        QTest::newRow("class with a blank") << "0.5 级" << "4" << "20" << "mA" << "! 请选择准确度等级！ sfsj";
        QTest::newRow("equal ends") << "0.5级" << "4" << "4.0" << "mA" << "! 请输入正确的量程信息！ lc1";
        QTest::newRow("no unit") << "0.5级" << "4" << "20" << "" << "! 请选择单位！ lcdw";
        QTest::newRow("no class") << "" << "4" << "20" << "mA" << "! 请选择准确度等级！ sfsj";
        QTest::newRow("no lc0") << "0.5级" << "" << "20" << "mA" << "! 请输入量程下限！ lc0";
        QTest::newRow("no lc1") << "0.5级" << "4" << " " << "mA" << "! 请输入量程上限！ lc1";
        QTest::newRow("lc0 no number") << "0.5级" << "4mA" << "20" << "mA" << "! “量程下限”中的“4mA”不是有效的数字！ lc0";
    }
    void allowedError()
    {
        QFETCH(QString, sfsj);
        QFETCH(QString, lc0);
        QFETCH(QString, lc1);
        QFETCH(QString, lcdw);
        QFETCH(QString, expected);
        QString jddj;
        const Outcome o = ComputeAllowedError(MakeFields(sfsj, lc0, lc1, lcdw), &jddj);
        QCOMPARE(o.ok ? jddj : QStringLiteral("! ") + o.message + u' ' + o.field, expected);
    }

    void unitRange()
    {
        const UnitRange v = RangeForUnit(QStringLiteral("V"));
        QCOMPARE(QStringList({v.lc0, v.lc1, v.lc}), QStringList({"1", "5", "(1～5)V"}));
        const UnitRange ma = RangeForUnit(QStringLiteral("mA"));
        QCOMPARE(QStringList({ma.lc0, ma.lc1, ma.lc}), QStringList({"4", "20", "(4～20)mA"}));
        QCOMPARE(RangeText(QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("V")), QStringLiteral("0～10V"));
    }

    void points_data()
    {
        QTest::addColumn<QString>("lc0");
        QTest::addColumn<QString>("lc1");
        QTest::addColumn<QString>("lcdw");
        QTest::addColumn<QString>("expected"); // the points, or "! message"
        QTest::newRow("4-20 mA") << "4" << "20" << "mA" << "4 8 12 16 20";
        QTest::newRow("1-5 V") << "1" << "5" << "V" << "1 2 3 4 5";
        QTest::newRow("0-10 V quarters") << "0" << "10" << "V" << "0 2.5 5 7.5 10";
        // A negative lower end adds the dialog's seven negative points to the five: twelve,
        // more than the five columns of a loop.
        QTest::newRow("negative lc0") << "-10" << "10" << "mA" << "! 配电器每个回路检定5个点（输入4、8、12、16、20mA），现有12个检定点，请修改检定点或测量下限！";
        QTest::newRow("no unit") << "4" << "20" << "" << "! 请输入正确的量程下限和上限，以及量程单位";
        QTest::newRow("no number") << "4" << "2O" << "mA" << "! “量程上限”中的“2O”不是有效的数字！";
        // 20 to 4 would put 20 under the input 4 mA; 4 to 4 five equal points.
        QTest::newRow("range downwards") << "20" << "4" << "mA" << "! 请输入正确的量程信息！";
        QTest::newRow("equal ends") << "4" << "4" << "mA" << "! 请输入正确的量程信息！";
    }
    void points()
    {
        QFETCH(QString, lc0);
        QFETCH(QString, lc1);
        QFETCH(QString, lcdw);
        QFETCH(QString, expected);
        QList<double> points;
        Outcome o = ProposePoints(lc0, lc1, lcdw, 7, &points);
        ReadingRows rows;
        if (o.ok)
            o = RowsFromPoints(points, lcdw, 1, &rows);
        if (!o.ok) {
            QCOMPARE(QStringLiteral("! ") + o.message, expected);
            return;
        }
        QStringList up;
        for (int k = 0; k < kPointCount; ++k)
            up << rows[k].bzz;
        QCOMPARE(up.join(u' '), expected);
    }

    void rowsFromPoints()
    {
        // Unit V: the input of each point is 4 × the point; the downward rows repeat the points
        // in reverse, and a second loop repeats all ten.
        ReadingRows rows;
        QVERIFY(RowsFromPoints({1, 2, 3, 4, 5}, QStringLiteral("V"), 2, &rows).ok);
        QCOMPARE(rows.size(), 20);
        QStringList texts;
        for (const ReadingRow &r : rows.mid(0, 10))
            texts << r.bzz + u'/' + r.xz112;
        QCOMPARE(texts.join(u' '), QStringLiteral("1/4 2/8 3/12 4/16 5/20 5/20 4/16 3/12 2/8 1/4"));
        QCOMPARE(rows.mid(10), rows.mid(0, 10));

        // Unit mA: the point is the input.
        QVERIFY(RowsFromPoints({4, 8, 12, 16, 20}, QStringLiteral("mA"), 1, &rows).ok);
        QCOMPARE(rows.size(), 10);
        QCOMPARE(rows[2].xz112, QStringLiteral("12"));

        const Outcome none = RowsFromPoints({}, QStringLiteral("mA"), 1, &rows);
        QCOMPARE(none.message, QStringLiteral("没有检定点，请先计算检定点！"));
        QVERIFY(!RowsFromPoints({4, 8, 12, 16}, QStringLiteral("mA"), 1, &rows).ok);
    }

    void gridRoundTrip()
    {
        ReadingRows rows;
        QVERIFY(RowsFromPoints({1, 2, 3, 4, 5}, QStringLiteral("V"), 2, &rows).ok);
        rows[0].xz111 = QStringLiteral("1.0004");
        rows[1].xz111 = QStringLiteral("超量程");
        rows[2].xz111 = QStringLiteral("3.1");
        rows[5].xz111 = QStringLiteral("4.9996"); // first downward row: the 20 mA column
        rows[5].wc = QStringLiteral("0.0004");
        rows[5].hcwc = QStringLiteral("0.0008");
        ReadingGrid grid = RenderGrid(rows, 2, QStringLiteral("V"), QStringLiteral("0.000"));
        QCOMPARE(grid.cells.size(), 9);
        QCOMPARE(grid.cells[1][0], QStringLiteral("\r\r\r  回路1\r  (V)"));
        QCOMPARE(grid.cells[5][0], QStringLiteral("\r\r\r  回路2\r  (V)"));
        QCOMPARE(grid.cells[0].mid(3).join(u' '), QStringLiteral("4 8 12 16 20"));
        // Readings and errors padded to the format, never rounded (a drawing is no computation);
        // a reading that is no number stays as recorded, never the mask; hysteresis as stored.
        QCOMPARE(Row(grid, 1), QStringLiteral("1.0004|超量程|3.100||"));
        QCOMPARE(Row(grid, 2), QStringLiteral("||||4.9996"));
        QCOMPARE(Row(grid, 3), QStringLiteral("||||0.0004"));
        QCOMPARE(Row(grid, 4), QStringLiteral("||||0.0008"));
        QCOMPARE(grid.theoretical.join(u' '), QStringLiteral("1 2 3 4 5"));

        const ReadingRows back = ReadGrid(grid);
        QCOMPARE(back.size(), 20);
        QCOMPARE(back[1].xz111, QStringLiteral("超量程"));
        QCOMPARE(back[5].bzz + u' ' + back[5].xz112 + u' ' + back[5].xz111, QStringLiteral("5 20 4.9996"));
        QCOMPARE(back[9].bzz + u' ' + back[9].xz112, QStringLiteral("1 4"));

        // Two loops shown over points set for one: the second loop's cells are empty.
        rows.resize(10);
        grid = RenderGrid(rows, 2, QStringLiteral("V"), QStringLiteral("0.000"));
        QCOMPARE(Row(grid, 5), QStringLiteral("||||"));
        QCOMPARE(RenderGrid(rows, 1, QStringLiteral("V"), QStringLiteral("0.000")).cells.size(), 5);
    }

    void computeErrors_data()
    {
        QTest::addColumn<QString>("up");
        QTest::addColumn<QString>("down");
        QTest::addColumn<QString>("errors");
        QTest::addColumn<QString>("hysteresis");
        // 12 mA: e_up = 12 − 12.05 = −0.05, e_down = 12 − 11.97 = 0.03; hysteresis 0.08.
        QTest::newRow("larger up error") << "4|8|12.05|16|20" << "4|8|11.97|16|20"
                                         << "0.000|0.000|-0.050|0.000|0.000" << "0.000|0.000|0.080|0.000|0.000";
        // 4 mA: e_up = −0.01, e_down = +0.01, equal magnitudes: the downward error is kept.
        QTest::newRow("tie takes down") << "4.01|8|12|16|20" << "3.99|8|12|16|20"
                                        << "0.010|0.000|0.000|0.000|0.000" << "0.020|0.000|0.000|0.000|0.000";
        // 20 mA: e_up = −0.1, e_down = 0.05; 16 mA: e_down = −0.02 larger.
        QTest::newRow("mixed") << "4|8|12|16|20.1" << "4|8|12|16.02|19.95"
                               << "0.000|0.000|0.000|-0.020|-0.100" << "0.000|0.000|0.000|0.020|0.150";
        // A point marked "—" in a loop is not tested there: its results stay blank.
        QTest::newRow("not tested") << "4|—|12|16|20" << "4|—|12|16|20"
                                    << "0.000||0.000|0.000|0.000" << "0.000||0.000|0.000|0.000";
    }
    void computeErrors()
    {
        QFETCH(QString, up);
        QFETCH(QString, down);
        QFETCH(QString, errors);
        QFETCH(QString, hysteresis);
        ReadingGrid grid = PointGrid(2);
        Fill(&grid, 1, up);
        Fill(&grid, 2, down);
        Fill(&grid, 5, up); // the second loop reads the same
        Fill(&grid, 6, down);
        QVERIFY(ComputeErrors(MakeFields(QStringLiteral("0.5级"), QStringLiteral("4"), QStringLiteral("20"),
                                         QStringLiteral("mA")),
                              &grid, QStringLiteral("0.000"))
                    .ok);
        QCOMPARE(Row(grid, 3), errors);
        QCOMPARE(Row(grid, 4), hysteresis);
        QCOMPARE(Row(grid, 7), errors);
        QCOMPARE(Row(grid, 8), hysteresis);
    }

    void computeErrorsStops()
    {
        const Fields f = MakeFields(QStringLiteral("0.5级"), QStringLiteral("4"), QStringLiteral("20"),
                                    QStringLiteral("mA"));
        // A step never recorded stays blank and is named, never taken as its expected value.
        ReadingGrid grid = PointGrid(1);
        Fill(&grid, 1, QStringLiteral("4|8|12|16|20"));
        Fill(&grid, 2, QStringLiteral("4|8|12||20"));
        Outcome o = ComputeErrors(f, &grid, QStringLiteral("0.000"));
        QCOMPARE(o.message, QStringLiteral("回路1在输入16mA处的“反行程”尚未填写，请填写后再计算（空白不按 0 计）！"));
        QCOMPARE(QPair(o.row, o.column), QPair(2, 6));
        // A computation that stops writes nothing, not even the points before it.
        QCOMPARE(Row(grid, 3), QStringLiteral("||||"));

        // An over-range reading of the run stops the computation at its cell, never read as 0.
        grid = PointGrid(1);
        Fill(&grid, 1, QStringLiteral("4|超量程|12|16|20"));
        Fill(&grid, 2, QStringLiteral("4|8|12|16|20"));
        o = ComputeErrors(f, &grid, QStringLiteral("0.000"));
        QCOMPARE(o.message, QStringLiteral("回路1在输入8mA处的“正行程”中的“超量程”不是有效的数字！"));
        QCOMPARE(QPair(o.row, o.column), QPair(1, 4));

        // Without points there is no theoretical value to compare with.
        grid = RenderGrid({}, 1, QStringLiteral("mA"), QStringLiteral("0.000"));
        o = ComputeErrors(f, &grid, QStringLiteral("0.000"));
        QCOMPARE(o.message, QStringLiteral("输入4mA处没有理论值，请先设定检定点！"));

        o = ComputeErrors(MakeFields(QStringLiteral("0.5级"), QString(), QStringLiteral("20"), QStringLiteral("mA")),
                          &grid, QStringLiteral("0.000"));
        QCOMPARE(o.message + u' ' + o.field, QStringLiteral("请输入量程下限！ lc0"));
        QVERIFY(o.firstPage);
    }

    // "获取" judges from the readings (never from the error cells, which it leaves as they
    // are): each case gives the readings of points whose errors and hysteresis are worked by
    // hand from t − reading, the error e_up when larger in magnitude, else e_down.
    void deriveVerdict_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("sfsj");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("loops");
        QTest::addColumn<QStringList>("readings"); // rows 1, 2 (, 5, 6): up and down readings
        QTest::addColumn<QString>("expected");
        // 4-20 mA at 0.5级: a = 0.08. Errors 0.010, −0.050, 0.080, —, −0.090 and hysteresis
        // 0.020, 0.080, 0.081, —, 0.010 (4 mA: e_up −0.01, e_down 0.01, a tie: the down error;
        // 8 mA: 0.03 / −0.05; 12 mA: −0.001 / 0.08; 20 mA: −0.08 / −0.09). −0.050 and 0.080 are
        // within (equal is not over); 0.081 and −0.090 fail. Lines per point: errors, then
        // hysteresis.
        QTest::newRow("one loop") << "mA" << "0.5级" << "0.000" << 1
                                  << QStringList{"4.010|7.970|12.001|—|20.080", "3.990|8.050|11.920|—|20.090"}
                                  << "-0.090 不合格 0.081 不合格 | 回程误差允许:0.08mA，实测:0.081mA;\r\n"
                                     "测量误差允许:±0.08mA，实测:-0.090mA;\r\n";
        QTest::newRow("limits pass") << "mA" << "0.5级" << "0.000" << 1
                                     << QStringList{"4|7.970|11.920|16|20", "4|8.050|11.920|16|20"}
                                     << "0.080 合格 0.080 合格 | ";
        // Two loops: at each point the first loop's error, the second's, then the hysteresis of
        // both. 4 mA: loop 1 0.1 (e_up 0.01) and hysteresis 0.09, loop 2 −0.2 (e_up 0.1) and 0.3;
        // 8 mA: loop 1 0.2, no hysteresis. −0.2 and 0.2 tie in magnitude: the earlier stays.
        QTest::newRow("two loops order") << "mA" << "0.5级" << "0.000" << 2
                                         << QStringList{"3.99|7.8|—|—|—", "3.9|7.8|—|—|—", "3.9|—|—|—|—", "4.2|—|—|—|—"}
                                         << "-0.200 不合格 0.300 不合格 | 测量误差允许:±0.08mA，实测:0.100mA;\r\n"
                                            "测量误差允许:±0.08mA，实测:-0.200mA;\r\n回程误差允许:0.08mA，实测:0.090mA;\r\n"
                                            "回程误差允许:0.08mA，实测:0.300mA;\r\n测量误差允许:±0.08mA，实测:0.200mA;\r\n";
        // 1-5 V at 0.1级: a = 0.004 / 4 = 0.001. 1 V: e_up −0.0001, e_down 0.001 (hysteresis
        // 0.0011); 4 V: −0.0005. The hysteresis 0.0011 is over 0.001 although "0.000" shows it
        // as 0.001: it fails, and its line quotes it in full.
        QTest::newRow("V quarter") << "V" << "0.1级" << "0.000" << 1
                                   << QStringList{"1.0001|—|—|4.0005|—", "0.999|—|—|4.0005|—"}
                                   << "0.001 合格 0.001 不合格 | 回程误差允许:0.001V，实测:0.0011V;\r\n";
        // 0-5 mA at 0.1级 (a = 0.005) shown at "0": 0 mA read 0.151 up and 0 down: e_up −0.151,
        // e_down 0, hysteresis 0.151. Both fail, whatever "0" shows.
        QTest::newRow("coarse format") << "mA" << "0.1级" << "0" << 1
                                       << QStringList{"0.151|1.25|2.5|3.75|5", "0|1.25|2.5|3.75|5"}
                                       << "0 不合格 0 不合格 | 测量误差允许:±0.005mA，实测:-0.151mA;\r\n"
                                          "回程误差允许:0.005mA，实测:0.151mA;\r\n";
    }
    void deriveVerdict()
    {
        QFETCH(QString, unit);
        QFETCH(QString, sfsj);
        QFETCH(QString, format);
        QFETCH(int, loops);
        QFETCH(QStringList, readings);
        QFETCH(QString, expected);
        const bool coarse = format == QStringLiteral("0");
        const QString lc0 = unit == QStringLiteral("V") ? QStringLiteral("1") : coarse ? QStringLiteral("0") : QStringLiteral("4");
        const QString lc1 = unit == QStringLiteral("V") ? QStringLiteral("5") : coarse ? QStringLiteral("5") : QStringLiteral("20");
        ReadingGrid grid = PointGrid(loops, unit);
        if (coarse) {
            ReadingRows rows;
            QVERIFY(RowsFromPoints({0, 1.25, 2.5, 3.75, 5}, unit, loops, &rows).ok);
            grid = RenderGrid(rows, loops, unit, format);
        }
        const QList<int> rows = loops == 2 ? QList<int>{1, 2, 5, 6} : QList<int>{1, 2};
        for (int i = 0; i < rows.size(); ++i)
            Fill(&grid, rows[i], readings.value(i));
        // Error cells typed as passing say nothing to it.
        Fill(&grid, 3, QStringLiteral("0|0|0|0|0"));
        Verdict v;
        const Outcome o = DeriveVerdict(MakeFields(sfsj, lc0, lc1, unit), grid, format, &v);
        QVERIFY2(o.ok, qPrintable(o.message));
        QCOMPARE(Joined(v), expected);
        QCOMPARE(Row(grid, 3), QStringLiteral("0|0|0|0|0"));
    }

    void deriveVerdictStops()
    {
        ReadingGrid grid = PointGrid(1);
        Verdict v;
        Outcome o = DeriveVerdict(MakeFields(QString(), QStringLiteral("4"), QStringLiteral("20"), QStringLiteral("mA")),
                                  grid, QStringLiteral("0.000"), &v);
        QCOMPARE(o.message + u' ' + o.field, QStringLiteral("请选择准确度等级！ sfsj"));
        QVERIFY(o.firstPage);
        o = DeriveVerdict(MakeFields(QStringLiteral("0.5级"), QStringLiteral("x"), QStringLiteral("20"),
                                     QStringLiteral("mA")),
                          grid, QStringLiteral("0.000"), &v);
        QCOMPARE(o.message + u'|' + o.field, QStringLiteral("“量程下限”中的“x”不是有效的数字！|lc0"));
        QVERIFY(o.firstPage);
        // A class the table does not hold is refused before anything is judged against it.
        o = DeriveVerdict(MakeFields(QStringLiteral("0.3级"), QStringLiteral("4"), QStringLiteral("20"),
                                     QStringLiteral("mA")),
                          grid, QStringLiteral("0.000"), &v);
        QCOMPARE(o.message + u' ' + o.field, QStringLiteral("请选择准确度等级！ sfsj"));
        QVERIFY(o.firstPage);
        const Fields f = MakeFields(QStringLiteral("0.5级"), QStringLiteral("4"), QStringLiteral("20"), QStringLiteral("mA"));
        // Nothing measured is nothing to judge: never 0 and 合格, the first reading named.
        o = DeriveVerdict(f, grid, QStringLiteral("0.000"), &v);
        QCOMPARE(o.message, QStringLiteral("回路1在输入4mA处的“正行程”尚未填写，请填写后再计算（空白不按 0 计）！"));
        QCOMPARE(QPair(o.row, o.column), QPair(1, 3));
        // An over-range reading stops it at its cell.
        Fill(&grid, 1, QStringLiteral("4|8|超量程|16|20"));
        Fill(&grid, 2, QStringLiteral("4|8|12|16|20"));
        o = DeriveVerdict(f, grid, QStringLiteral("0.000"), &v);
        QCOMPARE(QPair(o.row, o.column), QPair(1, 5));
        QVERIFY(o.message.contains(QStringLiteral("超量程")));
        // A failing instrument whose errors were never worked (blank error cells): 12 mA read
        // 12.51 both ways, error −0.51 against ±0.08.
        Fill(&grid, 1, QStringLiteral("4|8|12.51|16|20"));
        Fill(&grid, 2, QStringLiteral("4|8|12.51|16|20"));
        QVERIFY(DeriveVerdict(f, grid, QStringLiteral("0.000"), &v).ok);
        QCOMPARE(Joined(v), QStringLiteral("-0.510 不合格 0.000 合格 | 测量误差允许:±0.08mA，实测:-0.510mA;\r\n"));
        // Without points there is no theoretical value to judge against.
        grid = RenderGrid({}, 1, QStringLiteral("mA"), QStringLiteral("0.000"));
        o = DeriveVerdict(f, grid, QStringLiteral("0.000"), &v);
        QCOMPARE(o.message, QStringLiteral("输入4mA处没有理论值，请先设定检定点！"));
    }

    void runSteps()
    {
        ReadingRows rows;
        QVERIFY(RowsFromPoints({4, 8, 12, 16, 20}, QStringLiteral("mA"), 2, &rows).ok);
        rows[2].xz111 = kNotTested; // first loop, up, 12 mA
        rows[13].xz111 = QStringLiteral("11.998");
        const QList<RunStep> steps = BuildRunSteps(rows);
        QStringList order;
        for (const RunStep &s : steps)
            order << StepText(s);
        QCOMPARE(order.join(u' '), QStringLiteral("0:4 1:8 3:16 4:20 5:20 6:16 7:12 8:8 9:4 "
                                                  "10:4 11:8 12:12 13:16 14:20 15:20 16:16 17:12 18:8 19:4"));
        QCOMPARE(steps[4].label, QStringLiteral("第一回路 下行程"));
        QCOMPARE(steps[9].label, QStringLiteral("第二回路 上行程"));
        QCOMPARE(steps[18].label, QStringLiteral("第二回路 下行程"));
        // A step hands in the row's reading: blank when never recorded, not the expected value.
        QCOMPARE(steps[0].reading, QString());
        QCOMPARE(steps[12].reading, QStringLiteral("11.998"));
        QCOMPARE(steps[12].theoretical, QStringLiteral("16"));

        QList<RunStep> recorded = steps;
        recorded[0].reading = QStringLiteral("4.001");
        recorded[2].reading = QStringLiteral("超量程");
        ApplyRunReadings(recorded, &rows);
        QCOMPARE(rows[0].xz111, QStringLiteral("4.001"));
        QCOMPARE(rows[2].xz111, kNotTested);
        QCOMPARE(rows[3].xz111, QStringLiteral("超量程"));
        QCOMPARE(rows[1].xz111, QString());

        // One loop: ten steps; no rows: none.
        QCOMPARE(BuildRunSteps(rows.mid(0, 10)).size(), 9);
        QVERIFY(BuildRunSteps({}).isEmpty());
    }
};

class TestSteppingSequence : public QObject {
    Q_OBJECT

private slots:
    void families_data()
    {
        QTest::addColumn<bool>("binary");
        QTest::addColumn<QString>("deviceId");
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<QString>("channels");   // inputs / outputs, chosen input / output, fixed
        QTest::addColumn<QString>("measured");   // the measured names kept, the one for "V"
        QTest::addColumn<QString>("chosenInput"); // what the operator picks
        QTest::addColumn<QString>("source");     // the module the step's input is sourced on
        QTest::newRow("binary") << true << QString() << QList<int>{} << "1/4 1/4 fixed" << "mA无源,V V" << "1" << "1";
        QTest::newRow("text single module") << false << "2010001" << QList<int>{} << "1/2 1/2 fixed"
                                            << "mA无源,DC V DC V" << "1" << "1";
        // Multi-module: inputs are the output modules (kind 1), outputs the measuring ones
        // (kind 2); nothing chosen. The step is sourced on the chosen channel 3, not module 1.
        QTest::newRow("multi module") << false << "0860001" << QList<int>{2, 1, 1, 2} << "2,3/1,4 / free"
                                      << "mA无源,V V" << "3" << "3";
        // The 12-channel model: kinds 16 and 32.
        QList<int> twelve(12, 0);
        twelve[0] = 16;
        twelve[3] = 16;
        twelve[1] = 32;
        twelve[11] = 32;
        QTest::newRow("12 channels") << false << "0960001" << twelve << "1,4/2,12 / free" << "mA无源,V V" << "4"
                                     << "4";
    }
    void families()
    {
        QFETCH(bool, binary);
        QFETCH(QString, deviceId);
        QFETCH(QList<int>, kinds);
        QFETCH(QString, channels);
        QFETCH(QString, measured);
        QFETCH(QString, chosenInput);
        QFETCH(QString, source);
        const Family family = FamilyOf(binary, deviceId);
        const ChannelSetup setup = SetUpChannels(family, deviceId.left(3), kinds);
        QCOMPARE(setup.inputChannels.join(u',') + u'/' + setup.outputChannels.join(u',') + u' ' + setup.input + u'/'
                     + setup.output + u' ' + (setup.fixed ? QStringLiteral("fixed") : QStringLiteral("free")),
                 channels);
        const QStringList names = MeasuredSignalNames(family);
        QCOMPARE(names.join(u',') + u' ' + PreselectMeasured(QStringLiteral("V"), names), measured);
        QCOMPARE(PreselectMeasured(QStringLiteral("mA"), names), QStringLiteral("mA无源"));
        QCOMPARE(SourceModule(family, chosenInput), source);
    }

    void nothingChosenSourcesNothing()
    {
        // Before the operator picks an input channel of a multi-module calibrator nothing is
        // sourced, and stepping is refused.
        QCOMPARE(SourceModule(Family::MultiModule, QString()), QString());
        const QStringList in{"1"}, out{"2"};
        QCOMPARE(CheckChannels(QString(), QStringLiteral("2"), in, out).message, QStringLiteral("请选择输入的通道！"));
        QCOMPARE(CheckChannels(QStringLiteral("1"), QString(), in, out).message, QStringLiteral("请选择输出的通道！"));
        QVERIFY(CheckChannels(QStringLiteral("1"), QStringLiteral("2"), in, out).ok);
        // A channel typed that the list does not offer is refused by its name.
        QCOMPARE(CheckChannels(QStringLiteral("3"), QStringLiteral("2"), in, out).message,
                 QStringLiteral("输入的通道“3”不是可选的通道，请从列表中选择！"));
        QCOMPARE(CheckChannels(QStringLiteral("1"), QStringLiteral(" 4"), in, out).message,
                 QStringLiteral("输出的通道“4”不是可选的通道，请从列表中选择！"));
        QCOMPARE(PreselectMeasured(QStringLiteral("V"), {QStringLiteral("mA无源")}), QString());
    }

    void walk()
    {
        ReadingRows rows;
        QVERIFY(RowsFromPoints({4, 8, 12, 16, 20}, QStringLiteral("mA"), 2, &rows).ok);
        SteppingSequence run(BuildRunSteps(rows));
        StepView v = run.start();
        QCOMPARE(QStringList({QString::number(v.number), QString::number(v.count), v.input, v.theoretical, v.label,
                              v.prompt}),
                 QStringList({"1", "20", "4", "4", "第一回路 上行程", ""}));
        v = run.previous();
        QCOMPARE(v.message, QStringLiteral("已经到头了"));
        QCOMPARE(v.number, 1);
        for (int i = 0; i < 9; ++i)
            v = run.next();
        QCOMPARE(v.number, 10);
        QCOMPARE(v.label + u'|' + v.prompt, QStringLiteral("第一回路 下行程|"));
        // Entering the second loop prompts the switch of the line; going back prompts again.
        v = run.next();
        QCOMPARE(v.prompt, QStringLiteral("请注意切换“线路” 到： 第二 "));
        v = run.next();
        QCOMPARE(v.prompt, QString());
        run.previous();
        v = run.previous();
        QCOMPARE(v.prompt, QStringLiteral("请注意切换“线路” 到： 第一 "));
        while (run.current() < 20)
            v = run.next();
        // Past the last step it stays there and the last input is shown (and sourced) again.
        v = run.next();
        QCOMPARE(QString::number(v.number) + u' ' + v.input + u' ' + v.message, QStringLiteral("20 4 已经完成所有步骤！"));

        // "记录" needs a measured signal; "提交数据" takes the live value without it.
        QCOMPARE(run.record(QStringLiteral("4.002"), false).message, QStringLiteral("请选择变送输出的信号类型！"));
        QCOMPARE(run.steps()[19].reading, QString());
        QVERIFY(run.record(QStringLiteral("超量程"), true).ok);
        QCOMPARE(run.steps()[19].reading, QStringLiteral("超量程"));
        run.previous();
        run.submit(QStringLiteral("7.999"));
        QCOMPARE(run.steps()[18].reading, QStringLiteral("7.999"));
        QCOMPARE(run.steps()[0].reading, QString());
    }
};

QK_TEST(TestDistributorMath)
QK_TEST(TestSteppingSequence)
#include "test_distributor_math.moc"
