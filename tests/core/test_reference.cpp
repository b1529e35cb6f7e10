// Reference tables: the shipped thermocouple and platinum tables against their reference
// functions and published figures, and the two lookups with their edge cases.
#include "dblink.h"
#include "reftables.h"
#include "test_env.h"
#include "test_registry.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>

#include <cmath>

namespace {

// Reads one row directly, without the lookups under test. A missing row gives NaN and not 0,
// because 0 is a real table value. Comparing NaN with a tolerance is false, so a missing row fails
// the checks, and isnan() can tell that a table has ended.
double rowValue(const QString &table, int temp)
{
    QSqlQuery q(dm->ADOC);
    // The name is put in double quotes because names such as OO_Wre5-26 contain a hyphen, which
    // SQL would otherwise read as a minus.
    q.prepare(QStringLiteral("select v from \"%1\" where temp=?").arg(table));
    q.addBindValue(temp);
    if (!q.exec() || !q.next())
        return std::nan("");
    return q.value(0).toDouble();
}

// Lists the reference tables by their two prefixes, from the database's own catalogue. In LIKE an
// underscore matches any character, so it is escaped to mean itself. The names come sorted, which
// lets the caller compare them with a sorted list.
QStringList shippedReferenceTables()
{
    QStringList names;
    QSqlQuery q(dm->ADOC);
    q.exec(QStringLiteral("select name from sqlite_master where type='table' and (name like 'OO\\_%' escape '\\' "
                          "or name like 'OZ\\_%' escape '\\') order by name"));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

} // namespace

// Checks the shipped data itself, apart from the lookups: single known points, then every row
// against derived files, then the list of names. The slots open their own TestEnv and read through
// its database.
class TestReferenceTables : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Figures quoted by the standards' tables and independent sources, to the table's rounding.
    void publishedPoints_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("temp");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("tolerance");
        // The tolerance is half a unit of the last digit quoted, so 4.096 allows 0.0005 either
        // way. Rows with tolerance 0 hold values that must be met exactly.
        QTest::newRow("K 100") << "OO_K" << 100 << 4.096 << 0.0005;
        QTest::newRow("K -200") << "OO_K" << -200 << -5.891 << 0.0005;
        QTest::newRow("K 500") << "OO_K" << 500 << 20.644 << 0.0005;
        QTest::newRow("K 1372") << "OO_K" << 1372 << 54.886 << 0.0005;
        QTest::newRow("J 760") << "OO_J" << 760 << 42.919 << 0.0005;
        QTest::newRow("R 1064") << "OO_R" << 1064 << 11.361 << 0.0005;
        QTest::newRow("S 1768") << "OO_S" << 1768 << 18.693 << 0.0005;
        QTest::newRow("B 1820") << "OO_B" << 1820 << 13.820 << 0.0005;
        QTest::newRow("T 0") << "OO_T" << 0 << 0.0 << 0.0;
        QTest::newRow("C 1000") << "OO_Wre5-26" << 1000 << 18.260 << 0.0005;
        QTest::newRow("C 2300") << "OO_Wre5-26" << 2300 << 36.931 << 0.0005;
        QTest::newRow("C 500") << "OO_Wre5-26" << 500 << 8.657 << 0.0005;
        QTest::newRow("Pt100 100") << "OZ_Pt100" << 100 << 138.5055 << 0.00005;
        QTest::newRow("Pt100 130") << "OZ_Pt100" << 130 << 149.83 << 0.005;
        QTest::newRow("Pt100 850") << "OZ_Pt100" << 850 << 390.481 << 0.0005;
        QTest::newRow("Pt100 -200") << "OZ_Pt100" << -200 << 18.520 << 0.0005;
        QTest::newRow("Pt1000 0") << "OZ_Pt1000" << 0 << 1000.0 << 0.0;
        // A tenth of the Pt100 value at the same temperature, 138.5055 / 10, so the tolerance
        // shrinks by ten as well.
        QTest::newRow("Pt10 100") << "OZ_Pt10" << 100 << 13.85055 << 0.000005;
        QTest::newRow("Pt500 -100") << "OZ_Pt500" << -100 << 301.2792 << 0.00005; // 5 × 60.25584 Ω
    }
    void publishedPoints()
    {
        QFETCH(QString, table);
        QFETCH(int, temp);
        QFETCH(double, value);
        QFETCH(double, tolerance);
        TestEnv env;
        const double v = rowValue(table, temp);
        // The extra 1e-12 lets rows with tolerance 0, and values lying right on the limit, pass
        // despite binary rounding. The message names the table and temperature, and shows nan if
        // the row is missing.
        QVERIFY2(std::fabs(v - value) <= tolerance + 1e-12, qPrintable(QStringLiteral("%1 at %2: %3").arg(table).arg(temp).arg(v)));
    }

    // Every row of the 1 °C tables derived from the same functions, read from files kept with
    // the tests. Platinum values lying exactly half-way are rounded up in the shipped table.
    void agreesWithDerivedTables_data()
    {
        // The files differ in layout, so each row tells which column holds the name, the
        // temperature and the value. The prefix joined with the name gives the table to read.
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("nameColumn");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("tempColumn");
        QTest::addColumn<int>("valueColumn");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("ITS-90") << "its90_emf_table_1C_derived.csv" << 0 << "OO_" << 1 << 2 << 1e-9;
        QTest::newRow("W5Re/W26Re") << "wre_emf_table_1C_derived.csv" << 0 << "OO_" << 2 << 3 << 1e-9;
        // The allowed difference is one unit in the fourth decimal, for the half-way values
        // rounded up. The small surplus over 1e-4 keeps binary rounding from failing a difference
        // of exactly one unit.
        QTest::newRow("platinum") << "iec60751_platinum_table_1C_derived.csv" << 0 << "OZ_" << 1 << 2 << 1.00001e-4;
    }
    void agreesWithDerivedTables()
    {
        QFETCH(QString, file);
        QFETCH(int, nameColumn);
        QFETCH(QString, prefix);
        QFETCH(int, tempColumn);
        QFETCH(int, valueColumn);
        QFETCH(double, tolerance);
        TestEnv env;
        QFile in(QStringLiteral(QK_REFERENCE_DATA_DIR "/") + file);
        QVERIFY(in.open(QIODevice::ReadOnly | QIODevice::Text));
        // Skips the heading line, which holds no figures.
        in.readLine();
        QHash<QString, int> counts;
        int compared = 0;
        while (!in.atEnd()) {
            // trimmed() takes off the line end, which would otherwise stay in the last field.
            const QStringList f = QString::fromUtf8(in.readLine()).trimmed().split(QLatin1Char(','));
            const QString table = prefix + f.at(nameColumn);
            const int temp = f.at(tempColumn).toInt();
            const double v = rowValue(table, temp);
            QVERIFY2(std::fabs(v - f.at(valueColumn).toDouble()) <= tolerance,
                     qPrintable(QStringLiteral("%1 at %2: %3, derived %4").arg(table).arg(temp).arg(v).arg(f.at(valueColumn))));
            ++counts[table];
            ++compared;
        }
        // Guards against a short or empty file, with which the loop above would pass after
        // comparing little or nothing.
        QVERIFY(compared > 2000);
        // The shipped table has exactly the derived rows, no more.
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            // The loop has shown that each derived row is in the shipped table. An equal number of
            // rows then means there are no others, which the row-by-row comparison alone couldn't
            // tell.
            QSqlQuery q(dm->ADOC);
            QVERIFY(q.exec(QStringLiteral("select count(*) from \"%1\"").arg(it.key())) && q.next());
            QCOMPARE(q.value(0).toInt(), it.value());
        }
    }

    // The list the lookups use and the tables the build ships name the same graduations.
    void everyListedTableIsShipped()
    {
        TestEnv env;
        QStringList listed;
        for (const GraduationInfo &g : KnownGraduations())
            if (g.hasTable)
                listed << ReferenceTableName(g.name, g.thermocouple);
        // Both lists must be in the same order, as the comparison goes place by place. It fails
        // for a table that is listed but not shipped and also for one that is shipped but not
        // listed.
        listed.sort();
        QCOMPARE(shippedReferenceTables(), listed);
        // Values rise with the temperature (B dips just below zero near 20 °C, as published).
        for (const QString &table : std::as_const(listed)) {
            QSqlQuery q(dm->ADOC);
            // Joins each row with the one a degree higher and counts the pairs where the value
            // falls. Equal neighbours are allowed, since rounding can make them so. The start at
            // 50 applies to all tables, and the last row has no partner and drops out.
            QVERIFY(q.exec(QStringLiteral("select count(*) from \"%1\" a join \"%1\" b on b.temp = a.temp + 1 "
                                          "where b.v < a.v and a.temp >= 50").arg(table)) && q.next());
            QVERIFY2(q.value(0).toInt() == 0, qPrintable(table));
        }
    }
};

// Checks both directions of the lookup: value at a temperature and temperature at a value. Most
// expectations are built from rowValue(), so they follow the shipped rows, while the tests near
// the ends use fixed figures.
class TestReferenceLookups : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valueAtTemperature_data()
    {
        QTest::addColumn<QString>("graduation");
        QTest::addColumn<bool>("thermocouple");
        QTest::addColumn<double>("t");
        QTest::addColumn<int>("lowRow");
        QTest::addColumn<double>("weight"); // share of the upper row
        QTest::newRow("K whole degree") << "K" << true << 100.0 << 100 << 0.0;
        QTest::newRow("K half degree") << "K" << true << 100.5 << 100 << 0.5;
        // Below zero the lower row is the colder one: -3.5 lies between -4 and -3, so the low row
        // is -4 and the share 0.5. Cutting off the decimals would give -3 and the wrong pair.
        QTest::newRow("K below zero") << "K" << true << -3.5 << -4 << 0.5;
        QTest::newRow("K fraction") << "K" << true << 250.25 << 250 << 0.25;
        // The share counts up from the lower row: -1 + 0.8 = -0.2. The uneven share shows up a
        // lookup that weighs the two rows the wrong way round.
        QTest::newRow("Pt100 negative") << "Pt100" << false << -0.2 << -1 << 0.8;
        // This row and the next two spell the graduation differently from the table's name. Both
        // ReferenceTableName and the lookup have to accept them.
        QTest::newRow("signal spelling") << "WR5-26" << true << 1000.5 << 1000 << 0.5;
        QTest::newRow("handbook spelling") << "Wre5_26" << true << 12.0 << 12 << 0.0;
        QTest::newRow("lower case") << "pt1000" << false << 20.0 << 20 << 0.0;
    }
    void valueAtTemperature()
    {
        QFETCH(QString, graduation);
        QFETCH(bool, thermocouple);
        QFETCH(double, t);
        QFETCH(int, lowRow);
        QFETCH(double, weight);
        TestEnv env;
        const QString table = ReferenceTableName(graduation, thermocouple);
        // For a whole degree the share is 0 and the upper row isn't used in the check, so it
        // wouldn't matter if that row were missing.
        const double a = rowValue(table, lowRow), b = rowValue(table, lowRow + 1);
        bool ok = false;
        const double v = ReferenceTableValue(graduation, thermocouple, t, &ok);
        QVERIFY(ok);
        if (weight == 0.0)
            QCOMPARE(v, a); // exactly the row
        else
            QVERIFY(std::fabs(v - (a + (b - a) * weight)) < 1e-12);
        if (weight == 0.5)
            QVERIFY(std::fabs(v - (a + b) / 2) < 1e-12);
        QVERIFY(env.seam.infos.isEmpty());
        QVERIFY(env.seam.sqlErrors.isEmpty());
    }

    // Near and beyond a table's ends, with the published figures (IEC 60751 Pt100: 18.5201 Ω at
    // −200 ℃, 390.1884 Ω at 849 ℃, 390.4811 Ω at 850 ℃; ITS-90 type K: −6.458 mV at −270 ℃,
    // 54.852 mV at 1371 ℃, 54.886 mV at 1372 ℃). A temperature whose row the table lacks is
    // refused, naming it and the graduation; a missing row is never read as 0.
    void valueNearTableEnds_data()
    {
        QTest::addColumn<QString>("graduation");
        QTest::addColumn<bool>("thermocouple");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("expected"); // unused when refused
        QTest::addColumn<QString>("refusal");
        // The mean of the last two rows: (390.1884 + 390.4811) / 2 = 390.33475. The K case below
        // is built the same way: (54.852 + 54.886) / 2 = 54.869.
        QTest::newRow("Pt100 inside, half a degree below the last row") << "Pt100" << false << 849.5 << 390.33475 << "";
        // A whole degree needs only its own row. The last row must be accepted although there is
        // no row 851 above it to interpolate with.
        QTest::newRow("Pt100 at the last row") << "Pt100" << false << 850.0 << 390.4811 << "";
        // Row 850 exists but row 851 doesn't, so half a degree beyond the end is already refused.
        // At the other end -200.5 would need row -201.
        QTest::newRow("Pt100 half a degree beyond") << "Pt100" << false << 850.5 << 0.0
                                                    << "温度 850.5℃ 超出了 Pt100 分度表的范围，无法计算标称电量值！";
        QTest::newRow("Pt100 far beyond") << "Pt100" << false << 900.0 << 0.0
                                          << "温度 900℃ 超出了 Pt100 分度表的范围，无法计算标称电量值！";
        QTest::newRow("Pt100 at the first row") << "Pt100" << false << -200.0 << 18.5201 << "";
        QTest::newRow("Pt100 half a degree below") << "Pt100" << false << -200.5 << 0.0
                                                   << "温度 -200.5℃ 超出了 Pt100 分度表的范围，无法计算标称电量值！";
        QTest::newRow("K inside, half a degree below the last row") << "K" << true << 1371.5 << 54.869 << "";
        QTest::newRow("K at the last row") << "K" << true << 1372.0 << 54.886 << "";
        QTest::newRow("K half a degree beyond") << "K" << true << 1372.5 << 0.0
                                                << "温度 1372.5℃ 超出了 K 分度表的范围，无法计算标称电量值！";
        QTest::newRow("K far beyond") << "K" << true << 1400.0 << 0.0
                                      << "温度 1400℃ 超出了 K 分度表的范围，无法计算标称电量值！";
        QTest::newRow("K at the first row") << "K" << true << -270.0 << -6.458 << "";
        QTest::newRow("K below the first row") << "K" << true << -270.5 << 0.0
                                               << "温度 -270.5℃ 超出了 K 分度表的范围，无法计算标称电量值！";
        // The number in the message must be written out in full. The usual six-digit format would
        // turn it into 5e+06.
        QTest::newRow("K beyond every table") << "K" << true << 5e6 << 0.0
                                              << "温度 5000000℃ 超出了 K 分度表的范围，无法计算标称电量值！";
        // The message names the graduation as the list spells it, Wre5-26, and not as the caller
        // wrote it.
        QTest::newRow("signal spelling names the graduation as listed") << "WR5-26" << true << 2400.0 << 0.0
                                              << "温度 2400℃ 超出了 Wre5-26 分度表的范围，无法计算标称电量值！";
    }
    void valueNearTableEnds()
    {
        QFETCH(QString, graduation);
        QFETCH(bool, thermocouple);
        QFETCH(double, t);
        QFETCH(double, expected);
        QFETCH(QString, refusal);
        TestEnv env;
        const ReferenceTableResult r = LookUpReferenceValue(graduation, thermocouple, t);
        // An empty refusal stands for success, so this one column gives the expected text and also
        // whether a value is found.
        QCOMPARE(r.refusal, refusal);
        QCOMPARE(r.found(), refusal.isEmpty());
        if (r.found())
            QVERIFY2(std::fabs(r.value - expected) < 1e-9, qPrintable(QString::number(r.value, 'g', 17)));
        else
            QCOMPARE(r.status, ReferenceTableResult::Outside);
        // A caller that computes something else says its own consequence, naming the same.
        QString own = refusal;
        own.replace(QStringLiteral("无法计算标称电量值"), QStringLiteral("无法计算实际误差"));
        QCOMPARE(r.refusalSaying(QStringLiteral("无法计算实际误差")), own);
        QVERIFY(env.seam.infos.isEmpty()); // the checked lookup leaves the telling to its caller
        // The number-only form tells the user the same refusal, once, and gives no value.
        bool ok = !r.found();
        const double v = ReferenceTableValue(graduation, thermocouple, t, &ok);
        QCOMPARE(ok, r.found());
        if (ok)
            QCOMPARE(v, r.value);
        // The list was empty before the number-only call, so a single entry here came from that
        // call alone. An accepted temperature must leave it empty.
        QCOMPARE(env.seam.infos, refusal.isEmpty() ? QStringList() : QStringList{refusal});
        QVERIFY(env.seam.sqlErrors.isEmpty());
    }

    // The way back near the table's ends: beyond them the temperature is the end's and the
    // conversion says it was clamped.
    void temperatureNearTableEnds_data()
    {
        QTest::addColumn<QString>("graduation");
        QTest::addColumn<bool>("thermocouple");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("t");
        QTest::addColumn<QString>("notice"); // empty: inside the table
        // Takes the figures of the test above in the other direction: 390.33475 has to come back
        // as 849.5.
        QTest::newRow("Pt100 inside, half a degree below the last row") << "Pt100" << false << 390.33475 << 849.5 << "";
        QTest::newRow("Pt100 at the last row") << "Pt100" << false << 390.4811 << 850.0 << "";
        // The last row holds 390.4811, so 390.5 is just past it and gives 850 with a notice. A
        // value exactly on the end row counts as inside and gives none.
        QTest::newRow("Pt100 just beyond") << "Pt100" << false << 390.5 << 850.0
                                           << "电量值 390.5Ω 超出了 Pt100 分度表的范围，温度取分度表的端点 850℃！";
        QTest::newRow("Pt100 far beyond") << "Pt100" << false << 400.0 << 850.0
                                          << "电量值 400Ω 超出了 Pt100 分度表的范围，温度取分度表的端点 850℃！";
        QTest::newRow("Pt100 at the first row") << "Pt100" << false << 18.5201 << -200.0 << "";
        QTest::newRow("Pt100 below the first row") << "Pt100" << false << 18.0 << -200.0
                                                   << "电量值 18Ω 超出了 Pt100 分度表的范围，温度取分度表的端点 -200℃！";
        QTest::newRow("K inside, half a degree below the last row") << "K" << true << 54.869 << 1371.5 << "";
        QTest::newRow("K at the last row") << "K" << true << 54.886 << 1372.0 << "";
        // Thermocouple values are given in mV and resistances in Ω, so the notice needs the kind
        // of sensor to choose its unit.
        QTest::newRow("K beyond") << "K" << true << 60.0 << 1372.0
                                  << "电量值 60mV 超出了 K 分度表的范围，温度取分度表的端点 1372℃！";
        QTest::newRow("K below") << "K" << true << -7.0 << -270.0
                                 << "电量值 -7mV 超出了 K 分度表的范围，温度取分度表的端点 -270℃！";
    }
    void temperatureNearTableEnds()
    {
        QFETCH(QString, graduation);
        QFETCH(bool, thermocouple);
        QFETCH(double, x);
        QFETCH(double, t);
        QFETCH(QString, notice);
        TestEnv env;
        bool ok = false, inside = false;
        const double got = ReferenceTableTemperature(graduation, thermocouple, x, &ok, &inside);
        // A value beyond the table is still converted, so ok is true in every row here. Only
        // inside tells whether the result was clamped, and callers have to look at it separately.
        QVERIFY(ok);
        QVERIFY2(std::fabs(got - t) < 1e-9, qPrintable(QString::number(got, 'g', 17)));
        QCOMPARE(inside, notice.isEmpty());
        if (!inside)
            QCOMPARE(ClampedTemperatureMessage(x, graduation, thermocouple, got), notice);
    }

    void temperatureAtValue_data()
    {
        QTest::addColumn<QString>("graduation");
        QTest::addColumn<bool>("thermocouple");
        QTest::addColumn<int>("row");
        QTest::newRow("K 100") << "K" << true << 100;
        QTest::newRow("K -150") << "K" << true << -150;
        QTest::newRow("K top") << "K" << true << 1372;
        QTest::newRow("K bottom") << "K" << true << -270;
        QTest::newRow("S 1000") << "S" << true << 1000;
        QTest::newRow("Pt100 0") << "Pt100" << false << 0;
        QTest::newRow("Pt1000 -120") << "Pt1000" << false << -120;
        QTest::newRow("C 2000") << "WR5-26" << true << 2000;
    }
    // Goes from a row to its value and back again, and expects the same whole degree. The rows
    // include both ends of K, where there is a neighbour on one side only.
    void temperatureAtValue()
    {
        QFETCH(QString, graduation);
        QFETCH(bool, thermocouple);
        QFETCH(int, row);
        TestEnv env;
        const QString table = ReferenceTableName(graduation, thermocouple);
        bool ok = false;
        QCOMPARE(ReferenceTableTemperature(graduation, thermocouple, rowValue(table, row), &ok), double(row));
        QVERIFY(ok);
        // Half-way in value between two rows is half-way in temperature.
        if (!std::isnan(rowValue(table, row + 1))) {
            const double mid = (rowValue(table, row) + rowValue(table, row + 1)) / 2;
            QVERIFY(std::fabs(ReferenceTableTemperature(graduation, thermocouple, mid) - (row + 0.5)) < 1e-9);
        }
    }

    // No extrapolation: below the table the first row's temperature, above it the last.
    void temperatureBeyondTable_data()
    {
        QTest::addColumn<QString>("graduation");
        QTest::addColumn<bool>("thermocouple");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("t");
        QTest::newRow("K below") << "K" << true << -7.0 << -270.0;
        QTest::newRow("K above") << "K" << true << 60.0 << 1372.0;
        QTest::newRow("Pt100 below") << "Pt100" << false << 10.0 << -200.0;
        QTest::newRow("Pt100 above") << "Pt100" << false << 400.0 << 850.0;
        // A value far outside must end at the same last row as one just above it, and not grow
        // with the distance.
        QTest::newRow("Pt100 far above") << "Pt100" << false << 1e12 << 850.0;
    }
    // Uses the short call without either flag, so a caller who asks for no status still gets the
    // clamped temperature.
    void temperatureBeyondTable()
    {
        QFETCH(QString, graduation);
        QFETCH(bool, thermocouple);
        QFETCH(double, x);
        QFETCH(double, t);
        TestEnv env;
        QCOMPARE(ReferenceTableTemperature(graduation, thermocouple, x), t);
    }

    // Known graduations without figures and unknown ones get a message, never SQL.
    void refusedGraduations_data()
    {
        QTest::addColumn<QString>("graduation");
        QTest::addColumn<bool>("thermocouple");
        QTest::addColumn<QString>("message");
        QTest::newRow("W3Re/W25Re") << "WR3-25" << true << "热电偶分度号“Wre3-25”没有分度表，无法换算！";
        QTest::newRow("Cu50") << "Cu50" << false << "热电阻分度号“Cu50”没有分度表，无法换算！";
        // A graduation that is known but has no table is named as the list spells it, so "Ba1"
        // comes back as "BA1". An unknown one is repeated exactly as it was given.
        QTest::newRow("Ba1") << "Ba1" << false << "热电阻分度号“BA1”没有分度表，无法换算！";
        QTest::newRow("G") << "G" << false << "热电阻分度号“G”没有分度表，无法换算！";
        // K is a thermocouple graduation, so asking for it as a resistance must not find it. The
        // name and the kind have to match together.
        QTest::newRow("wrong kind") << "K" << false << "未知的热电阻分度号“K”，无法换算！";
        // Inside a statement the quote would end the quoted table name. The text must be refused
        // by comparing it with the known names, and shown unchanged in the message.
        QTest::newRow("injection") << "K\" where 1=1; drop table bzj; --" << true
                                   << "未知的热电偶分度号“K\" where 1=1; drop table bzj; --”，无法换算！";
        QTest::newRow("empty") << "" << true << "未知的热电偶分度号“”，无法换算！";
    }
    void refusedGraduations()
    {
        QFETCH(QString, graduation);
        QFETCH(bool, thermocouple);
        QFETCH(QString, message);
        TestEnv env;
        // Asking for the name alone returns an empty string and gives no message. The two messages
        // counted below come from the two lookups.
        QCOMPARE(ReferenceTableName(graduation, thermocouple), QString());
        bool ok = true;
        QCOMPARE(ReferenceTableValue(graduation, thermocouple, 100, &ok), 0.0);
        QVERIFY(!ok);
        // ok is set to true again before the second lookup, so that each one has to clear it by
        // itself. The 0.0 they return is no result and means nothing without the flag.
        ok = true;
        QCOMPARE(ReferenceTableTemperature(graduation, thermocouple, 1, &ok), 0.0);
        QVERIFY(!ok);
        QCOMPARE(env.seam.infos, QStringList({message, message}));
        QVERIFY(env.seam.sqlErrors.isEmpty());
        // The tables must still be in place after the refusals, including the one whose name began
        // the text above.
        QVERIFY(shippedReferenceTables().contains("OO_K"));
    }

    void graduationOfSignal_data()
    {
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("graduation");
        QTest::newRow("thermocouple") << "热电偶 K" << "K";
        QTest::newRow("tungsten") << "热电偶 WR5-26" << "WR5-26";
        QTest::newRow("resistance") << "热电阻 Pt1000" << "Pt1000";
        QTest::newRow("bare") << "Pt100" << "Pt100";
    }
    // Only splits text and reads no table, so it needs no TestEnv. The kind word and the space are
    // dropped, and a graduation standing alone is returned as it is. The spelling is not changed
    // here: "WR5-26" stays so, and the lookups accept it.
    void graduationOfSignal()
    {
        QFETCH(QString, signal);
        QFETCH(QString, graduation);
        QCOMPARE(GraduationOfSignal(signal), graduation);
    }

    // Every graduation the signal lists offer is known, in either spelling.
    void signalListSpellings()
    {
        // These names must be found even where no table exists, such as WR3-25 or Cu50, since
        // being known and having figures are separate things.
        for (const char *name : {"S", "R", "B", "K", "N", "E", "J", "T", "WR3-25", "WR5-26", "Wre3-25", "Wre5-26"})
            QVERIFY2(FindGraduation(QString::fromLatin1(name), true), name);
        for (const char *name : {"Pt10", "Pt50", "Pt100", "Pt200", "Pt400", "Pt500", "Pt1000", "Cu50", "Cu100", "BA1",
                                 "BA2", "BA3", "Ba1", "Ba3", "G"})
            QVERIFY2(FindGraduation(QString::fromLatin1(name), false), name);
        // Both spellings must lead to the same table, or one sensor could be converted in one
        // place and refused in another.
        QCOMPARE(ReferenceTableName("WR5-26", true), QStringLiteral("OO_Wre5-26"));
        QCOMPARE(ReferenceTableName("Wre5-26", true), QStringLiteral("OO_Wre5-26"));
        // Names must match as a whole. "Pt1" is the beginning of Pt10 and Pt100, and "WR" of both
        // tungsten names, and neither may be taken for one of them.
        QVERIFY(!FindGraduation("Pt1", false));
        QVERIFY(!FindGraduation("WR", true));
    }
};

QK_TEST(TestReferenceTables)
QK_TEST(TestReferenceLookups)

#include "test_reference.moc"
