// The digital and aneroid barometer computations, without windows. Every expected value is
// worked out by hand from the barometer rules; the working is in the comments where it is not
// plain.
#include "aneroid_barometer_math.h"
#include "digital_barometer_math.h"

#include "oracle.h"
#include "test_registry.h"

#include <QRegularExpression>
#include <QTest>

using namespace barometers;

namespace {

// header rows of "h", then one row per ";"-separated part, cells separated by "|" and padded.
Grid MakeGrid(int headerRows, int columns, const QString &rows)
{
    Grid grid;
    for (int i = 0; i < headerRows; ++i)
        grid << QStringList(columns, QStringLiteral("h"));
    for (const QString &row : rows.split(u';')) {
        QStringList cells = row.split(u'|');
        while (cells.size() < columns)
            cells << QString();
        grid << cells;
    }
    return grid;
}

QString Cells(const Grid &grid, int row, const QList<int> &columns)
{
    QStringList out;
    for (int c : columns)
        out << grid[row].value(c);
    return out.join(u' ');
}

QString Numbers(const QList<double> &values)
{
    QStringList out;
    for (double v : values)
        out << QString::number(v, 'g', 15);
    return out.join(u' ');
}

// a, a + step, ..., b as text.
QString Run(int a, int b, int step)
{
    QStringList out;
    for (int v = a; v <= b; v += step)
        out << QString::number(v);
    return out.join(u' ');
}

// A record as the save stores it: fields "column=text" separated by ";", and the rows of a
// memory table, rows separated by ";", cells by "|" in the order of `columns`.
derivation::StoredRecord MakeRecord(const QString &fields, const QString &memoryName, const QStringList &columns,
                                    const QString &rows, const QString &memoryName2 = {},
                                    const QStringList &columns2 = {}, const QString &rows2 = {})
{
    derivation::StoredRecord record;
    for (const QString &pair : fields.split(u';', Qt::SkipEmptyParts))
        record.setField(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    const auto fill = [&record](const QString &name, const QStringList &names, const QString &text) {
        if (name.isEmpty() || text.isEmpty())
            return;
        const QStringList lines = text.split(u';');
        for (int r = 0; r < lines.size(); ++r) {
            const QStringList cells = lines.at(r).split(u'|');
            for (int c = 0; c < names.size(); ++c)
                record.setCell(name, r, names.at(c), cells.value(c));
        }
    };
    fill(memoryName, columns, rows);
    fill(memoryName2, columns2, rows2);
    return record;
}

// The same record as the database holds it, for an oracle: each memory table under its table.
oracle::Stored AsStored(const derivation::StoredRecord &record, const QHash<QString, QString> &tables)
{
    oracle::Stored out;
    out.fields = record.fields;
    for (auto it = tables.constBegin(); it != tables.constEnd(); ++it) {
        QList<QHash<QString, QString>> rows;
        for (int r = 0; r < record.rowCount(it.key()); ++r) {
            QHash<QString, QString> row;
            for (const QString &column : record.columns.value(it.key()))
                row.insert(column, record.cell(it.key(), r, column));
            rows << row;
        }
        out.tables.insert(it.value(), rows);
    }
    return out;
}

// Figures named "column" (a field) or "row:column" (a cell), as "name=value" in the order asked;
// "-" for a place the figures leave out.
QString DerivationGives(const derivation::Figures &figures, const QStringList &names)
{
    QStringList out;
    for (const QString &name : names) {
        const QString column = name.contains(u':') ? name.section(u':', 1) : name;
        const int row = name.contains(u':') ? name.section(u':', 0, 0).toInt() : -1;
        QString value = QStringLiteral("-");
        for (const derivation::Figure &f : figures)
            if (f.place.column == column && f.place.row == row && f.place.isField() == (row < 0))
                value = f.value;
        out << name + u'=' + value;
    }
    return out.join(u' ');
}
QString OracleGives(const oracle::Figures &figures, const QStringList &names)
{
    QStringList out;
    for (const QString &name : names) {
        const QString column = name.contains(u':') ? name.section(u':', 1) : name;
        const int row = name.contains(u':') ? name.section(u':', 0, 0).toInt() : -1;
        QString value = QStringLiteral("-");
        for (const oracle::Expected &f : figures)
            if (f.column == column && f.row == row && f.table.isEmpty() == (row < 0))
                value = f.value;
        out << name + u'=' + value;
    }
    return out.join(u' ');
}

} // namespace

class TestDigitalBarometerMath : public QObject {
    Q_OBJECT

private slots:
    void points_data()
    {
        QTest::addColumn<QString>("lc0");
        QTest::addColumn<QString>("lc1");
        QTest::addColumn<QString>("expected");
        // Fifths of the span above lc0, rounded up to tens, then lc1: 800 + 52k = 800, 852,
        // 904, 956, 1008 → 800, 860, 910, 960, 1010, and 1060.
        QTest::newRow("800-1060") << "800" << "1060" << "800 860 910 960 1010 1060";
        // 850 + 46k = 850, 896, 942, 988, 1034 → 850, 900, 950, 990, 1040, and 1080.
        QTest::newRow("850-1080") << "850" << "1080" << "850 900 950 990 1040 1080";
        // 500 + 121k = 500, 621, 742, 863, 984 → 500, 630, 750, 870, 990; lc1 is not rounded.
        QTest::newRow("500-1105") << "500" << "1105" << "500 630 750 870 990 1105";
        QTest::newRow("no number") << "8OO" << "1060" << "! “量程下限”中的“8OO”不是有效的数字！";
        // 1060 to 800 proposes no point at all (nor does 800 to 800 any but one).
        QTest::newRow("range downwards") << "1060" << "800" << "! 请输入正确的量程信息！";
        QTest::newRow("equal limits") << "800" << "800" << "! 请输入正确的量程信息！";
    }
    void points()
    {
        QFETCH(QString, lc0);
        QFETCH(QString, lc1);
        QFETCH(QString, expected);
        QList<double> points;
        const Outcome o = DigitalPoints(lc0, lc1, QStringLiteral("hPa"), &points);
        QCOMPARE(o.ok ? Numbers(points) : QStringLiteral("! ") + o.message, expected);
    }

    void rowsFromPoints()
    {
        const Grid rows = DigitalRowsFromPoints({800, 860});
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1].size(), kDigitalColumns);
        // The standard's first reading starts at the point.
        QCOMPARE(Cells(rows, 1, {0, 1, 2, kDigitalPointColumn}), QStringLiteral("2 860  860"));
    }

    void methodBasis()
    {
        QCOMPARE(DigitalMethodBasis(QStringLiteral("数字式气压计")), QStringLiteral("《JJG 1084-2013 数字式气压计》"));
        QCOMPARE(DigitalMethodBasis(QStringLiteral("数字压力计")), QStringLiteral("《JJG 875-2019 数字压力计》"));
        QCOMPARE(DigitalMethodBasis(QStringLiteral("数字式气压计 ")), QString());
    }

    void renderAndRead()
    {
        Grid rows = DigitalRowsFromPoints({800, 860});
        rows[0][2] = QStringLiteral("800.123");
        rows[0][17] = QStringLiteral("超量程"); // shown as stored, never as the mask
        Grid grid = DigitalRenderGrid(rows, QStringLiteral("hPa"), QStringLiteral("0.00"), QStringLiteral("0.00"), false);
        QCOMPARE(grid.size(), kDigitalHeaderRows + 2);
        QCOMPARE(grid[0][1], QStringLiteral("        第一次压力循环 hPa"));
        QCOMPARE(grid[2][4], QStringLiteral("\r气压计\r 示值"));
        QCOMPARE(Cells(grid, 3, {0, 1, 2, 3, 17, 19}), QStringLiteral("1 800.00 800.12  超量程 800.00"));
        // A blank format gives the general form.
        QCOMPARE(DigitalRenderGrid(rows, QStringLiteral("hPa"), QString(), QStringLiteral("0.00"), false)[4][1],
                 QStringLiteral("860"));
        // A redraw at another report format pads the readings, never rounds them; the results
        // (the means, errors and hysteresis) stay at the result format 误差计算 writes them in.
        Grid worked = rows;
        worked[0][9] = QStringLiteral("1000.1");
        worked[0][13] = QStringLiteral("0.40");
        QCOMPARE(Cells(DigitalRenderGrid(worked, QStringLiteral("hPa"), QStringLiteral("0.0"), QStringLiteral("0.00"), true),
                       3, {1, 2, 9, 13}),
                 QStringLiteral("800.0 800.123 1000.10 0.40"));
        QCOMPARE(Cells(DigitalRenderGrid(worked, QStringLiteral("hPa"), QStringLiteral("0.0000"), QStringLiteral("0.00"), true),
                       3, {1, 2, 9, 13}),
                 QStringLiteral("800.0000 800.1230 1000.10 0.40"));
        // No rows: one empty data row. A row whose serial number was cleared is not kept.
        QCOMPARE(DigitalRenderGrid({}, QStringLiteral("hPa"), QStringLiteral("0.00"), QStringLiteral("0.00"), false).size(),
                 kDigitalHeaderRows + 1);
        grid[4][0].clear();
        const Grid back = DataRows(grid, kDigitalHeaderRows);
        QCOMPARE(back.size(), 1);
        QCOMPARE(back[0][2], QStringLiteral("800.12"));
    }

    void classError_data()
    {
        QTest::addColumn<QString>("sfsj");
        QTest::addColumn<QString>("fbl");
        QTest::newRow("0.01") << "0.01级" << "±0.1";
        QTest::newRow("0.02") << "0.02级" << "±0.2";
        QTest::newRow("0.05") << "0.05级" << "±0.5";
        QTest::newRow("0.1") << "0.1级" << "±1.0";
        QTest::newRow("0.5") << "0.5级" << "±5.0";
        // A class typed into the free box that the table does not hold: refused, not ±0.0.
        QTest::newRow("not listed") << "0.3级" << "refused";
        QTest::newRow("without 级") << "0.1" << "refused";
        QTest::newRow("blank before") << " 0.1级" << "refused";
    }
    void classError()
    {
        QFETCH(QString, sfsj);
        QFETCH(QString, fbl);
        Grid grid = MakeGrid(kDigitalHeaderRows, kDigitalColumns, QString());
        grid[kDigitalHeaderRows][0].clear(); // no data row
        DigitalResult result;
        const Outcome o =
            DigitalErrors(sfsj, QStringLiteral("800"), QStringLiteral("1060"), &grid, QStringLiteral("0.00"), &result);
        if (fbl == QLatin1String("refused")) {
            QCOMPARE(o.message + u' ' + o.field, QStringLiteral("请选择准确度等级！ sfsj"));
            QVERIFY(result.fbl.isEmpty());
            return;
        }
        QVERIFY(o.ok);
        QCOMPARE(result.fbl, fbl);
        QCOMPARE(result.scz0, QStringLiteral("0.00"));
    }

    void errors()
    {
        // Row 1: rising errors 1000.5 − 1000.0 − 0.1 + (−0.1) = 0.3 and 1000.7 − 1000.0 − 0.2 =
        // 0.5, mean 0.40; falling 1000.6 − 1000.2 − 0.2 = 0.2 twice, mean 0.20; hysteresis
        // |1000.5 − 1000.6| = |1000.7 − 1000.6| = 0.1; qwc the larger mean 0.40.
        // Row 2 (corrections blank, written 0): rising +0.25, falling −0.25, equal magnitudes
        // keep the falling one; hysteresis |1000.25 − 999.75| = 0.5, the largest: scz0.
        // Row 3 has no serial number and is left alone.
        Grid grid = MakeGrid(kDigitalHeaderRows, kDigitalColumns,
                             QStringLiteral("1|1000.0|1000.5|1000.2|1000.6|1000.0|1000.7|1000.2|1000.6||0.1||-0.1;"
                                            "2|1000|1000.25|1000|999.75|1000|1000.25|1000|999.75;"
                                            "|1|2|3|4|5|6|7|8"));
        DigitalResult result;
        QVERIFY(DigitalErrors(QStringLiteral("0.02级"), QStringLiteral("800"), QStringLiteral("1060"), &grid,
                              QStringLiteral("0.00"), &result)
                    .ok);
        const QList<int> computed{9, 10, 11, 12, 13, 14, 15, 16};
        QCOMPARE(Cells(grid, 3, computed), QStringLiteral("1000.10 0.1 1000.60 -0.1 0.40 0.20 0.10 0.40"));
        QCOMPARE(Cells(grid, 4, computed), QStringLiteral("1000.00 0.00 1000.00 0.00 0.25 -0.25 0.50 -0.25"));
        QCOMPARE(Cells(grid, 5, computed), QStringLiteral("       "));
        QCOMPARE(result.fbl + u' ' + result.scz0, QStringLiteral("±0.2 0.50"));
    }


    // Every figure 误差计算 writes, from the record as stored, by the derivation and by the
    // oracle written apart from it; both against the hand working.
    void derivation_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("expected");
        // Row 0 is the worked example: rising (0.5 − 0.1 − 0.1 = 0.3, 0.7 − 0.2 = 0.5) → 0.40,
        // falling 0.2 twice → 0.20, hysteresis 0.1, larger error 0.40. Row 1, corrections blank
        // (none): rising +0.25, falling −0.25, a tie keeps the falling one; hysteresis 0.5.
        const QString example = QStringLiteral("1000.0|1000.5|1000.2|1000.6|1000.0|1000.7|1000.2|1000.6||0.1||-0.1");
        const QString tie = QStringLiteral("1000|1000.25|1000|999.75|1000|1000.25|1000|999.75");
        QTest::newRow("class 0.02, result format blank") << "sfsj=0.02级" << example + u';' + tie
                                                        << "fbl=±0.2 scz0=0.50 0:bavg=1000.10 0:qavg=1000.60 0:qavg1=0.40 "
                                                           "0:qavg2=0.20 0:qhc=0.10 0:qwc=0.40 1:qavg1=0.25 1:qavg2=-0.25 "
                                                           "1:qhc=0.50 1:qwc=-0.25";
        // Three decimals, the readings finer than the report format read as stored: rising
        // 0.2996 and 0.5, mean 0.3998; falling 0.2 and 0.1994, mean 0.1997; bavg 1000.10025.
        QTest::newRow("result format 0.000, fine readings")
            << "sfsj=0.5级;xh1=0.000;scz2=0.0"
            << QStringLiteral("1000.0004|1000.5|1000.2|1000.6|1000.0|1000.7|1000.2006|1000.6||0.1||-0.1;") + tie
            << "fbl=±5.0 scz0=0.500 0:bavg=1000.100 0:qavg=1000.600 0:qavg1=0.400 0:qavg2=0.200 0:qhc=0.100 "
               "0:qwc=0.400 1:qavg1=0.250 1:qavg2=-0.250 1:qhc=0.500 1:qwc=-0.250";
        // A falling error a half at the format (995.475 − 1000 = −4.525, in doubles a hair
        // above): −4.53, half away from zero, as are the hysteresis and the larger error.
        QTest::newRow("a half at the format")
            << "sfsj=0.05级" << QStringLiteral("1000|1000|1000|995.475|1000|1000|1000|995.475")
            << "fbl=±0.5 scz0=4.53 0:bavg=1000.00 0:qavg=997.74 0:qavg1=0.00 0:qavg2=-4.53 0:qhc=4.53 0:qwc=-4.53";
        // A blank reading is no reading of 0: that point has no figures, nor has the largest
        // hysteresis; no class, no allowance.
        QTest::newRow("blank reading, no class")
            << "sfsj=" << example + QStringLiteral(";1000|1000.25|1000||1000|1000.25|1000|999.75")
            << "fbl= scz0= 0:bavg=1000.10 0:qavg=1000.60 0:qavg1=0.40 0:qavg2=0.20 0:qhc=0.10 0:qwc=0.40 "
               "1:qavg1= 1:qavg2= 1:qhc= 1:qwc=";
    }
    void derivation()
    {
        QFETCH(QString, fields);
        QFETCH(QString, rows);
        QFETCH(QString, expected);
        const derivation::StoredRecord record = MakeRecord(fields, kDigitalRows, DigitalStoredColumns(), rows);
        const QStringList names = QString(expected).replace(QRegularExpression("=[^ ]*"), QString()).split(u' ');
        QCOMPARE(DerivationGives(DeriveDigital(record), names), expected);
        const std::optional<oracle::Entry> entry = oracle::Find(kDigitalDjlx);
        QVERIFY(entry);
        QCOMPARE(OracleGives(entry->figures(AsStored(record, {{kDigitalRows, QStringLiteral("szwd_qyj")}})), names), expected);
    }

    void errorsStop()
    {
        // A blank reading is no reading of 0: the computation stops there, naming it; the rows
        // before keep their results, fbl is written and scz0 is not.
        Grid grid = MakeGrid(kDigitalHeaderRows, kDigitalColumns,
                             QStringLiteral("1|1000|1000|1000|1000|1000|1000|1000|1000;"
                                            "2|1000|1000|1000||1000|1000|1000|1000"));
        DigitalResult result;
        Outcome o = DigitalErrors(QStringLiteral("0.1级"), QStringLiteral("800"), QStringLiteral("1060"), &grid,
                                  QStringLiteral("0.00"), &result);
        QCOMPARE(o.message, QStringLiteral("第2个检定点的“第一次压力循环反行程气压计示值”尚未填写，请填写后再计算（空白不按 0 计）！"));
        QCOMPARE(QPair(o.row, o.column), QPair(4, 4));
        QCOMPARE(grid[3][16], QStringLiteral("0.00"));
        QCOMPARE(result.fbl + u'|' + result.scz0, QStringLiteral("±1.0|"));

        grid[4][4] = QStringLiteral("超量程");
        o = DigitalErrors(QStringLiteral("0.1级"), QStringLiteral("800"), QStringLiteral("1060"), &grid,
                          QStringLiteral("0.00"), &result);
        QCOMPARE(o.message, QStringLiteral("第2个检定点的“第一次压力循环反行程气压计示值”中的“超量程”不是有效的数字！"));

        o = DigitalErrors(QString(), QStringLiteral("800"), QStringLiteral("1060"), &grid, QStringLiteral("0.00"),
                          &result);
        QCOMPARE(o.message, QStringLiteral("请选择准确度等级！"));
        o = DigitalErrors(QStringLiteral("0.1级"), QStringLiteral("800"), QString(), &grid, QStringLiteral("0.00"),
                          &result);
        QCOMPARE(o.message, QStringLiteral("请输入量程上限！"));
        QVERIFY(o.firstPage);
    }
};

class TestAneroidBarometerMath : public QObject {
    Q_OBJECT

private slots:
    void coefficient()
    {
        // Δp = 气压值 + 修正值 − 气压示值: 1000 + 0.3 − 1001 = −0.7 and 1000 + 0.3 − 998.5 = 1.8;
        // t2 − t1 = −10 − 30 = −40; Δp2 − Δp1 = 2.5; 2.5 / −40 = −0.0625 → −0.06.
        Grid grid = MakeGrid(kAneroidHeaderRows, 6, QStringLiteral("1000|0.3|1000|30|1001;1000|0.3|1000|-10|998.5"));
        CoefficientResult r;
        QVERIFY(TemperatureCoefficient(QStringLiteral("800"), QStringLiteral("1060"), &grid,
                                       AneroidValueFormat(QString()), &r)
                    .ok);
        QCOMPARE(grid[2][5] + u' ' + grid[3][5], QStringLiteral("-0.70 1.80"));
        QCOMPARE(QStringList({r.sz6, r.scz0, r.fbl}), QStringList({"-40.00", "2.50", "-0.06"}));

        // Three decimals: 0.0625 → −0.063 (half away from zero).
        grid = MakeGrid(kAneroidHeaderRows, 6, QStringLiteral("1000|0.3|1000|30|1001;1000|0.3|1000|-10|998.5"));
        QVERIFY(TemperatureCoefficient(QStringLiteral("800"), QStringLiteral("1060"), &grid,
                                       AneroidValueFormat(QStringLiteral("0.000")), &r)
                    .ok);
        QCOMPARE(r.fbl, QStringLiteral("-0.063"));
    }


    // Every figure 温系计算 and 误差计算 write, from the record as stored, by the derivation and
    // by the oracle written apart from it; both against the hand working.
    void derivation_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("temperatures");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("expected");
        // The worked example: Δp −0.7 and 1.8, t2 − t1 = −40, 2.5 / −40 = −0.0625 → −0.06. The
        // points with the stored −0.06: 850 + 0.2 = 850.2; 20 × −0.06 = −1.2; 849 − 1.2 = 847.8;
        // difference 2.4. 900: 900.1, 25 × −0.06 = −1.5, 899.5, 0.6.
        const QString example = QStringLiteral("1000|0.3|1000|30|1001;1000|0.3|1000|-10|998.5");
        const QString points = QStringLiteral("850|0.2||20|849;900|0.1||25|901");
        QTest::newRow("worked example") << "fbl=-0.06;scz2=0.00" << example << points
                                        << "0:xz131=-0.70 1:xz131=1.80 sz6=-40.00 scz0=2.50 fbl=-0.06 0:xz12=850.20 "
                                           "0:xz31=-1.20 0:xz32=847.80 0:xz41=2.40 1:xz41=0.60";
        // The coefficient's three decimals (−0.0625 → −0.063) and the grid's one: 20 × −0.063 =
        // −1.26 → −1.3; 849 − 1.26 = 847.74 → 847.7; 850.2 − 847.74 = 2.46 → 2.5; the second point
        // 900.1 − (901 − 1.575) = 0.675 → 0.7.
        QTest::newRow("xh1 0.000, scz2 0.0") << "fbl=-0.063;xh1=0.000;scz2=0.0" << example << points
                                             << "0:xz131=-0.700 1:xz131=1.800 sz6=-40.000 scz0=2.500 fbl=-0.063 "
                                                "0:xz12=850.2 0:xz31=-1.3 0:xz32=847.7 0:xz41=2.5 1:xz41=0.7";
        // Equal temperatures give the two differences and no coefficient; the points without a
        // stored coefficient have no figures.
        QTest::newRow("equal temperatures, no coefficient")
            << "fbl=;scz2=0.00" << QStringLiteral("1000|0.3|1000|20|1001;1000|0.3|1000|20|998.5") << points
            << "0:xz131=-0.70 1:xz131=1.80 sz6=0.00 scz0=2.50 fbl= 0:xz12= 0:xz31= 0:xz32= 0:xz41= 1:xz41=";
        // A blank correction is no correction of 0: that row and the three results have no
        // figure; a point with a blank temperature neither. 900.1 − (901 + 0.25) = −1.15.
        QTest::newRow("blank cells") << "fbl=0.01;scz2=0.00" << QStringLiteral("1000||1000|30|1001;1000|0.3|1000|-10|998.5")
                                     << QStringLiteral("850|0.2|||849;900|0.1||25|901")
                                     << "0:xz131= 1:xz131=1.80 sz6= scz0= fbl= 0:xz12= 0:xz31= 0:xz32= 0:xz41= 1:xz41=-1.15";
    }
    void derivation()
    {
        QFETCH(QString, fields);
        QFETCH(QString, temperatures);
        QFETCH(QString, points);
        QFETCH(QString, expected);
        const derivation::StoredRecord record = MakeRecord(fields, kCoefficientRows, CoefficientStoredColumns(), temperatures,
                                                           kIndicationRows, IndicationStoredColumns(), points);
        const QStringList names = QString(expected).replace(QRegularExpression("=[^ ]*"), QString()).split(u' ');
        QCOMPARE(DerivationGives(DeriveAneroid(record), names), expected);
        const std::optional<oracle::Entry> entry = oracle::Find(kAneroidDjlx);
        QVERIFY(entry);
        const oracle::Stored stored = AsStored(record, {{kCoefficientRows, QStringLiteral("szwd_subyljd4")},
                                                        {kIndicationRows, QStringLiteral("szwd_subyljd1")}});
        QCOMPARE(OracleGives(entry->figures(stored), names), expected);
    }

    void coefficientStops()
    {
        // Equal temperatures: the differences are written, the stored coefficient is kept (no
        // fbl), and the operator is told.
        Grid grid = MakeGrid(kAneroidHeaderRows, 6, QStringLiteral("1000|0.3|1000|20|1001;1000|0.3|1000|20|998.5"));
        CoefficientResult r;
        r.fbl = QStringLiteral("kept");
        Outcome o = TemperatureCoefficient(QStringLiteral("800"), QStringLiteral("1060"), &grid,
                                           QStringLiteral("0.00"), &r);
        QVERIFY(!o.ok);
        QCOMPARE(o.message, QStringLiteral("两次温度值相同，无法计算温度系数，请检查温度值！"));
        QCOMPARE(QStringList({r.sz6, r.scz0, r.fbl}), QStringList({"0.00", "2.50", ""}));

        // A blank correction is no correction of 0: it is named.
        grid = MakeGrid(kAneroidHeaderRows, 6, QStringLiteral("1000||1000|30|1001;1000|0.3|1000|-10|998.5"));
        o = TemperatureCoefficient(QStringLiteral("800"), QStringLiteral("1060"), &grid, QStringLiteral("0.00"), &r);
        QCOMPARE(o.message, QStringLiteral("温度系数第1行的“修正值”尚未填写，请填写后再计算（空白不按 0 计）！"));
        QCOMPARE(QPair(o.row, o.column), QPair(2, 1));

        o = TemperatureCoefficient(QString(), QStringLiteral("1060"), &grid, QStringLiteral("0.00"), &r);
        QCOMPARE(o.message + u' ' + o.field, QStringLiteral("请输入量程下限！ lc0"));
        QVERIFY(o.firstPage);
    }

    void barometerPoints_data()
    {
        QTest::addColumn<double>("lc0");
        QTest::addColumn<double>("lc1");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("expected");
        // 1010 lies between 1000 and 1020: inserted, the points go on from it; 1060 follows
        // 1050 (less than a step below it).
        QTest::newRow("800-1060 s20") << 800.0 << 1060.0 << 20 << Run(820, 1000, 20) + " 1010 1030 1050 1060";
        // 800 + 7 × 30 = 1010 itself: nothing inserted.
        QTest::newRow("800-1050 s30") << 800.0 << 1050.0 << 30 << Run(830, 1040, 30) + " 1050";
        QTest::newRow("800-990 s50") << 800.0 << 990.0 << 50 << "850 900 950 990";
        // 1010 lies above the upper limit: no point; 1005 follows 1000.
        QTest::newRow("800-1005 s50") << 800.0 << 1005.0 << 50 << "850 900 950 1000 1005";
        // 1010 inserted after 1005 is the upper limit itself: once, last.
        QTest::newRow("805-1010 s20") << 805.0 << 1010.0 << 20 << Run(825, 1005, 20) + " 1010";
        // 100 candidates: 20 ... 1000 (50), 1010 (no candidate), 1030 ... 2010 (50); no 5000.
        QTest::newRow("100 candidates") << 0.0 << 5000.0 << 20 << Run(20, 1000, 20) + " 1010 " + Run(1030, 2010, 20);
        QTest::newRow("one step exactly") << 800.0 << 820.0 << 20 << "820";
        QTest::newRow("narrower than a step") << 800.0 << 815.0 << 20 << "";
        QTest::newRow("upper not above lower") << 800.0 << 800.0 << 20 << "";
        QTest::newRow("upper below lower") << 900.0 << 800.0 << 20 << "";
    }
    void barometerPoints()
    {
        QFETCH(double, lc0);
        QFETCH(double, lc1);
        QFETCH(int, step);
        QFETCH(QString, expected);
        QCOMPARE(Numbers(BarometerPoints(lc0, lc1, step)), expected);
    }

    void pointSetting_data()
    {
        QTest::addColumn<QString>("lc0");
        QTest::addColumn<QString>("lc1");
        QTest::addColumn<QString>("lcdw");
        QTest::addColumn<QString>("scz6");
        QTest::addColumn<QString>("bcfs");
        QTest::addColumn<QString>("expected");
        // A barograph gets five fixed points by lc1 only: above 960 the upper set.
        QTest::newRow("barograph 960") << "0" << "960" << "hPa" << "空盒气压计" << "" << "870 900 920 940 960";
        QTest::newRow("barograph 960.5") << "900" << "960.5" << "hPa" << "空盒气压计" << "" << "960 990 1010 1030 1050";
        QTest::newRow("barometer") << "800" << "990" << "hPa" << "空盒气压表" << "50" << "850 900 950 990";
        QTest::newRow("no step") << "800" << "990" << "hPa" << "空盒气压表" << "" << "! 请选择间隔点！";
        // A step of 0 would give no sequence: refused like a missing one.
        QTest::newRow("step 0") << "800" << "990" << "hPa" << "空盒气压表" << "0" << "! 请选择间隔点！";
        QTest::newRow("no kind") << "800" << "990" << "hPa" << "" << "50" << "! 请选择设备类型!";
        QTest::newRow("no unit") << "800" << "990" << "" << "空盒气压表" << "50"
                                 << "! 请输入正确的量程下限和上限，以及量程单位";
        QTest::newRow("no number") << "800" << "99O" << "hPa" << "空盒气压表" << "50" << "! “量程上限”中的“99O”不是有效的数字！";
    }
    void pointSetting()
    {
        QFETCH(QString, lc0);
        QFETCH(QString, lc1);
        QFETCH(QString, lcdw);
        QFETCH(QString, scz6);
        QFETCH(QString, bcfs);
        QFETCH(QString, expected);
        QList<double> points;
        const Outcome o = AneroidPoints(lc0, lc1, lcdw, scz6, bcfs, &points);
        QCOMPARE(o.ok ? Numbers(points) : QStringLiteral("! ") + o.message, expected);
    }

    void newPointsClearReadings()
    {
        Grid grid = MakeGrid(kAneroidHeaderRows, kIndicationColumns, QStringLiteral("850|||;900||||||"));
        QVERIFY(!IndicationHasReadings(grid));
        grid[3][4] = QStringLiteral("899.5");
        QVERIFY(IndicationHasReadings(grid));
        const Grid rows = IndicationRowsFromPoints({850, 1010, 1005.5});
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[2].join(u'|'), QStringLiteral("1005.5||||||||"));
    }

    void grids()
    {
        // A new set of points shows no earlier reading: the grid is rebuilt from the rows.
        Grid rows = IndicationRowsFromPoints({850, 900});
        rows[1][4] = QStringLiteral("899.5");
        Grid grid = RenderIndicationGrid(rows, QStringLiteral("0.00"));
        QCOMPARE(grid.size(), kAneroidHeaderRows + 2);
        QCOMPARE(grid[0][0], QString(26, u' ') + QStringLiteral("气压标准器"));
        QCOMPARE(grid[0][7], QStringLiteral("\r气压差值/hPa"));
        QCOMPARE(grid[2].join(u'|'), QStringLiteral("850.00||||||||"));
        QCOMPARE(grid[3].join(u'|'), QStringLiteral("900.00||||899.50||||"));
        QCOMPARE(RenderIndicationGrid({}, QStringLiteral("0.00")).size(), kAneroidHeaderRows + 1);

        // The coefficient grid has two data rows whatever is stored; column 0 as stored.
        Grid coefficient = RenderCoefficientGrid({{QStringLiteral("1000"), QStringLiteral("0.3")}},
                                                 QStringLiteral("0.00"));
        QCOMPARE(coefficient.size(), 4);
        QCOMPARE(coefficient[1][3], QStringLiteral("  温度值/℃"));
        QCOMPARE(coefficient[2].join(u'|'), QStringLiteral("1000|0.30||||"));
        QCOMPARE(coefficient[3].join(u'|'), QStringLiteral("|||||"));
        QCOMPARE(DataRows(coefficient, kAneroidHeaderRows).size(), 1);
    }

    void indication()
    {
        // k 0.01: 气压值 1000 + 0.2 = 1000.20; t × k = 0.20; 999 + 0.20 = 999.20; difference
        // 1000.2 − 999.2 = 1.00. Row 2 has no 指示值 and stays as typed.
        Grid grid = MakeGrid(kAneroidHeaderRows, 9, QStringLiteral("1000|0.2||20|999;|1|2|3|4||||x"));
        QVERIFY(IndicationErrors(QStringLiteral("0.01"), &grid, QStringLiteral("0.00")).ok);
        QCOMPARE(Cells(grid, 2, {2, 5, 6, 7, 8}), QStringLiteral("1000.20 0.20 999.20 1.00 "));
        QCOMPARE(Cells(grid, 3, {2, 5, 6, 7, 8}), QStringLiteral("2    x"));

        // A negative coefficient: 1010 + 0.3 = 1010.3; 30 × −0.06 = −1.8; 1012 − 1.8 = 1010.2;
        // difference 0.1.
        grid = MakeGrid(kAneroidHeaderRows, 9, QStringLiteral("1010|0.3||30|1012"));
        QVERIFY(IndicationErrors(QStringLiteral("-0.06"), &grid, QStringLiteral("0.00")).ok);
        QCOMPARE(Cells(grid, 2, {2, 5, 6, 7}), QStringLiteral("1010.30 -1.80 1010.20 0.10"));
    }

    void indicationStops()
    {
        Grid grid = MakeGrid(kAneroidHeaderRows, 9, QStringLiteral("1000|0.2||20|999;1010|0.2|||1011"));
        QCOMPARE(IndicationErrors(QString(), &grid, QStringLiteral("0.00")).message,
                 QStringLiteral("请先检定温度系数！"));
        QCOMPARE(IndicationErrors(QStringLiteral("0,01"), &grid, QStringLiteral("0.00")).message,
                 QStringLiteral("温度系数“0,01”不是有效的数字！"));
        // The blank temperature of row 2 is named; row 1 keeps its results.
        const Outcome o = IndicationErrors(QStringLiteral("0.01"), &grid, QStringLiteral("0.00"));
        QCOMPARE(o.message, QStringLiteral("示值检定第2行的“温度值”尚未填写，请填写后再计算（空白不按 0 计）！"));
        QCOMPARE(QPair(o.row, o.column), QPair(3, 3));
        QCOMPARE(grid[2][7], QStringLiteral("1.00"));
        QCOMPARE(grid[3][7], QString());
    }
};

QK_TEST(TestDigitalBarometerMath)
QK_TEST(TestAneroidBarometerMath)
#include "test_barometer_math.moc"
