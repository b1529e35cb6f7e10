// The steam and water table lookups: interpolation rules on small fixture tables that replace
// the shipped ones in the test's own database copy, and the shipped tables against IAPWS-IF97.
#include "dblink.h"
#include "if97.h"
#include "steam_tables.h"
#include "test_env.h"
#include "test_registry.h"

#include <QTest>

#include <cmath>

namespace {

// Replaces a table of the test's database with fixture rows.
void fixture(Tdm *d, QSqlDatabase db, const QString &create, const QString &table, const QList<QVariantList> &rows)
{
    // QVERIFY leaves only this helper when a statement fails. The calling test records the failure
    // and runs on, so later mismatches in the same row may simply follow from a missing fixture.
    QVERIFY(d->ExecSqlOn(db, QStringLiteral("drop table if exists %1").arg(table)));
    QVERIFY(d->ExecSqlOn(db, create));
    for (const QVariantList &row : rows) {
        // One question mark is built for each value, so a row of four gives "?,?,?,?". The values
        // are bound, but the table name has to go into the text because SQL cannot bind a name.
        QStringList marks;
        for (int i = 0; i < row.size(); ++i)
            marks << QStringLiteral("?");
        // The insert names no columns, so each row must list its values in the order and number of
        // the create statement.
        QVERIFY(d->ExecSqlOn(db, QStringLiteral("insert into %1 values (%2)").arg(table, marks.join(QLatin1Char(','))), row));
    }
}

void saturatedFixtures(Tdm *d)
{
    // The enthalpy bh stands before the temperature t and the pressure yl in each row. The wide
    // step from 101 to 200 keeps two pairs of rows, one near 0.1 MPa and one near 1.5 MPa; the
    // second also supplies the saturation point for the superheated enthalpy tests.
    fixture(d, d->ADOC, QStringLiteral("create table bhzqbh (id integer primary key, bh real, t real, yl real)"), QStringLiteral("bhzqbh"),
            {{1, 2675.0, 100, 0.100}, {2, 2677.0, 101, 0.105}, {3, 2790.0, 200, 1.5}, {4, 2791.0, 201, 1.6}});
    // The density table goes to the second connection, adoccopy, and not to ADOC. A lookup on the
    // wrong connection would miss these rows.
    fixture(d, d->adoccopy,
            QStringLiteral("create table bhzqmd17 (id integer primary key, md real, t real, p real, br real, bh real, ds real, nd real)"),
            QStringLiteral("bhzqmd17"), {{1, 0.50, 100, 0.100, 2, 2675, 1.3, 0.01}, {2, 0.52, 101, 0.105, 1.9, 2677, 1.3, 0.01}});
}

} // namespace

// Each test opens its own TestEnv, replaces the tables it needs with a few rows that can be worked
// out by hand, and then calls the lookup. The expected figures thus test the rules for
// interpolation and limits and do not depend on the shipped data.
class TestSteamTables : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saturated_data()
    {
        // A zero selects the kind of lookup: with p = 0 the saturated table is searched by
        // temperature, with t = 0 by pressure. When both are given, as in the superheated tests,
        // other tables are used.
        QTest::addColumn<bool>("density");
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("inTable"); // beyond the last row the last row's value stands in
        // 100.25 lies a quarter of the way from 100 to 101, so the result is 2675 + 0.25 × 2 =
        // 2675.5.
        QTest::newRow("enthalpy by temperature") << false << 0.0 << 100.25 << 2675.5 << true;
        QTest::newRow("enthalpy at a row") << false << 0.0 << 101.0 << 2677.0 << true;
        QTest::newRow("enthalpy at the last row") << false << 0.0 << 201.0 << 2791.0 << true;
        QTest::newRow("no row above: the lower row") << false << 0.0 << 201.5 << 2791.0 << false;
        // The two ends behave differently. Above the last row its value is held, while below the
        // first row the answer is 0; inTable is false in both cases, so it is the flag that
        // reveals a held value.
        QTest::newRow("no row at or below: 0") << false << 0.0 << 99.0 << 0.0 << false;
        QTest::newRow("enthalpy by pressure") << false << 0.1025 << 0.0 << 2676.0 << true;
        QTest::newRow("by pressure above the last row") << false << 1.7 << 0.0 << 2791.0 << false;
        QTest::newRow("by pressure below the first row") << false << 0.05 << 0.0 << 0.0 << false;
        QTest::newRow("density by temperature, second database") << true << 0.0 << 100.5 << 0.51 << true;
        // 0.104 is four fifths of the way from 0.100 to 0.105, which gives 0.50 + 0.8 × 0.02 =
        // 0.516.
        QTest::newRow("density by pressure") << true << 0.104 << 0.0 << 0.516 << true;
    }
    void saturated()
    {
        QFETCH(bool, density);
        QFETCH(double, p);
        QFETCH(double, t);
        QFETCH(double, expected);
        TestEnv env;
        saturatedFixtures(env.data());
        bool inTable = false;
        const double v = density ? steamtables::SteamDensity(*env.data(), p, t, &inTable)
                                 : steamtables::SteamEnthalpy(*env.data(), p, t, &inTable);
        QVERIFY2(std::abs(v - expected) < 1e-9, qPrintable(QString::number(v, 'g', 12)));
        QTEST(inTable, "inTable");
        // A search that finds no row is an ordinary outcome and must not raise an SQL error, so
        // this holds for the rows beyond the table too.
        QVERIFY(env.seam.sqlErrors.isEmpty());
    }

    void superheatedDensity_data()
    {
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("expected");
        // Columns t150 and t200 are 50 ℃ apart, yet the rule divides by 20.
        QTest::newRow("the /20 rule") << 1.0 << 160.0 << 1.0 + 10.0 * (2.0 - 1.0) / 20;
        QTest::newRow("on a tabulated pressure") << 2.0 << 150.0 << 3.0;
        QTest::newRow("between pressures") << 1.5 << 150.0 << 2.0;
        // 1 MPa: 1 + 10·(2 − 1)/20 = 1.5; 2 MPa: 3 + 10·(5 − 3)/20 = 4.
        QTest::newRow("pressure and temperature between") << 1.5 << 160.0 << (1.5 + 4.0) / 2;
        QTest::newRow("below 150 ℃") << 1.0 << 149.9 << 0.0;
        QTest::newRow("above 21.5 MPa") << 21.6 << 300.0 << 0.0;
        // Without a tabulated pressure above, the answer is 0. The saturated lookup holds its last
        // row in the same situation, so the two rules must not be merged.
        QTest::newRow("no tabulated pressure above") << 3.0 << 150.0 << 0.0;
    }
    void superheatedDensity()
    {
        QFETCH(double, p);
        QFETCH(double, t);
        QFETCH(double, expected);
        TestEnv env;
        Tdm *d = env.data();
        // The 2 MPa row is inserted before the 1 MPa row, so the lookup has to find its neighbours
        // by pressure and cannot rely on the order in which rows were stored.
        fixture(d, d->ADOC, QStringLiteral("create table grzqmd (yl real, t150 real, t200 real)"), QStringLiteral("grzqmd"),
                {{2, 3.0, 5.0}, {1, 1.0, 2.0}});
        const double v = steamtables::SteamDensity(*d, p, t);
        QVERIFY2(std::abs(v - expected) < 1e-9, qPrintable(QString::number(v, 'g', 12)));
    }

    void superheatedEnthalpy_data()
    {
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("expected");
        // At 200 ℃ the saturation pressure is 1.5 MPa: column y2 (2 MPa) holds liquid.
        QTest::newRow("steam side closes on the saturation point") << 1.2 << 200.0 << 2800.0 + (2790.0 - 2800.0) * 0.2 / 0.5;
        // 1.8 MPa is above the saturation pressure, so the value of y2 is taken as it stands,
        // without interpolation in pressure.
        QTest::newRow("liquid side takes the liquid column") << 1.8 << 200.0 << 850.0;
        QTest::newRow("below both: plain interpolation") << 0.75 << 200.0 << 2850.0 + (2800.0 - 2850.0) * 0.25 / 0.5;
        // The pressure meets column y05 exactly, so only the temperature is interpolated: half a
        // degree of the ten between the rows gives 2850.05.
        QTest::newRow("on a column") << 0.5 << 200.5 << 2850.0 + 0.5 * 1.0 / 10;
        QTest::newRow("below 150 ℃") << 1.0 << 149.9 << 0.0;
        QTest::newRow("above 590 ℃") << 1.0 << 590.1 << 0.0;
        QTest::newRow("below 0.1 MPa") << 0.09 << 200.0 << 0.0;
    }
    void superheatedEnthalpy()
    {
        QFETCH(double, p);
        QFETCH(double, t);
        QFETCH(double, expected);
        TestEnv env;
        Tdm *d = env.data();
        // The superheated lookup also needs the saturated table, since the 1.5 MPa and 2790 kJ/kg
        // at 200 ℃ come from there. Without it the steam and liquid sides could not be separated.
        saturatedFixtures(d);
        fixture(d, d->ADOC, QStringLiteral("create table grzqbh (t real, y05 real, y1 real, y2 real)"), QStringLiteral("grzqbh"),
                {{200, 2850.0, 2800.0, 850.0}, {210, 2851.0, 2801.0, 851.0}});
        const double v = steamtables::SteamEnthalpy(*d, p, t);
        QVERIFY2(std::abs(v - expected) < 1e-9, qPrintable(QString::number(v, 'g', 12)));
    }

    void superheatedEnthalpyOnRepeatedTemperature()
    {
        // A table that lists 200 ℃ twice: the bracket is that temperature, not 0/0.
        TestEnv env;
        Tdm *d = env.data();
        saturatedFixtures(d);
        fixture(d, d->ADOC, QStringLiteral("create table grzqbh (t real, y05 real, y1 real, y2 real)"), QStringLiteral("grzqbh"),
                {{200, 2850.0, 2800.0, 850.0}, {200, 2850.0, 2800.0, 850.0}, {210, 2851.0, 2801.0, 851.0}});
        // 2825 is the same figure as for the plain interpolation at 0.75 MPa. If the repeated row
        // led to a division by zero, the NaN would fail the check, because no comparison with it
        // is true.
        const double v = steamtables::SteamEnthalpy(*d, 0.75, 200.0);
        QVERIFY2(std::abs(v - 2825.0) < 1e-9, qPrintable(QString::number(v, 'g', 12)));
    }

    void columnPressure_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("p");
        QTest::newRow("y05") << "y05" << true << 0.5;
        QTest::newRow("y1") << "y1" << true << 1.0;
        // The digits after y give the pressure in MPa, and a leading 0 puts the rest behind the
        // decimal point: 05 is 0.5 and 005 is 0.05, while 22 is read as a whole number. A name
        // without y or without digits is refused.
        QTest::newRow("y005") << "y005" << true << 0.05;
        QTest::newRow("y22") << "y22" << true << 22.0;
        QTest::newRow("t") << "t" << false << 0.0;
        QTest::newRow("y") << "y" << false << 0.0;
    }
    void columnPressure()
    {
        QFETCH(QString, column);
        QFETCH(bool, ok);
        QFETCH(double, p);
        double v = 0;
        QCOMPARE(steamtables::ColumnPressure(column, v), ok);
        if (ok)
            QCOMPARE(v, p);
    }

    void water_data()
    {
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("density");
        QTest::addColumn<double>("enthalpy");
        // Pressure only chooses the table and is not interpolated: up to and including 1 MPa the
        // lookup reads smd06, just above it smd16. The fixtures differ by 1 in both figures so
        // that the choice shows.
        QTest::newRow("1 MPa reads smd06") << 1.0 << 20.0 << 998.0 << 84.0;
        QTest::newRow("1.0001 MPa reads smd16") << 1.0001 << 20.0 << 999.0 << 85.0;
        QTest::newRow("weight from the whole degree") << 0.6 << 20.25 << 998.0 - 0.25 << 84.0 + 0.25 * 4;
        // At 21.5 the last row is held and still counts as in the table, because its whole degree
        // is listed. The saturated lookup differs: half a degree past its last row it already
        // reports false.
        QTest::newRow("last row") << 0.6 << 21.5 << 997.0 << 88.0;
        QTest::newRow("below the first row") << 0.6 << 19.5 << 0.0 << 0.0;
        QTest::newRow("beyond the last row") << 0.6 << 22.0 << 997.0 << 88.0;
    }
    void water()
    {
        QFETCH(double, p);
        QFETCH(double, t);
        QFETCH(double, density);
        QFETCH(double, enthalpy);
        TestEnv env;
        Tdm *d = env.data();
        const QString create = QStringLiteral("create table %1 (id integer primary key, md real, t real, p real, h real)");
        fixture(d, d->ADOC, create.arg("smd06"), QStringLiteral("smd06"), {{1, 998.0, 20, 0.6, 84.0}, {2, 997.0, 21, 0.6, 88.0}});
        fixture(d, d->ADOC, create.arg("smd16"), QStringLiteral("smd16"), {{1, 999.0, 20, 1.6, 85.0}, {2, 998.0, 21, 1.6, 89.0}});
        bool densityInTable = false, enthalpyInTable = false;
        QVERIFY(std::abs(steamtables::WaterDensity(*d, p, t, &densityInTable) - density) < 1e-9);
        QVERIFY(std::abs(steamtables::WaterEnthalpy(*d, p, t, &enthalpyInTable) - enthalpy) < 1e-9);
        // The rows end at 21 ℃: from 22 ℃ on the last row's value is no value of the table.
        const bool inTable = t >= 20 && t < 22;
        QCOMPARE(densityInTable, inTable);
        QCOMPARE(enthalpyInTable, inTable);
    }

    void missingTableShowsErrorAndGivesZero()
    {
        TestEnv env;
        QVERIFY(env.data()->ExecSql(QStringLiteral("drop table smd06")));
        QCOMPARE(steamtables::WaterDensity(*env.data(), 0.6, 20), 0.0);
        // The lookup must report the missing table once and still return 0, so the caller gets a
        // usable number and the user a single message.
        QCOMPARE(env.seam.sqlErrors.size(), 1);
    }
};

// The shipped tables against IAPWS-IF97 and the published saturation values.
class TestShippedTables : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void againstIf97_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("expected");
        // The tolerance depends on whether a point is tabulated. A point on a row and column must
        // agree to the stored digits, while one between them also carries the error of linear
        // interpolation, as with 0.5 kJ/kg at 305 ℃.
        QTest::addColumn<double>("tolerance");
        // Saturated steam at 100 ℃: 0.1014179779 MPa, 0.5981359925 kg/m³, 2675.572029 kJ/kg.
        QTest::newRow("h'' at 100 ℃") << "h" << 0.0 << 100.0 << 2675.572029 << 1e-6;
        QTest::newRow("ρ'' at 100 ℃") << "rho" << 0.0 << 100.0 << 0.5981359925 << 1e-9;
        QTest::newRow("ρ'' at 370 ℃") << "rho" << 0.0 << 370.0 << 202.1756023 << 1e-6;
        QTest::newRow("h'' at 1.554671868 MPa") << "h" << 1.554671868 << 0.0 << 2792.061564 << 1e-3;
        QTest::newRow("superheated h, 1 MPa 300 ℃") << "h" << 1.0 << 300.0 << If97Region2(1.0, 573.15).Enthalpy << 1e-6;
        QTest::newRow("superheated h, 1 MPa 305 ℃") << "h" << 1.0 << 305.0 << If97Region2(1.0, 578.15).Enthalpy << 0.5;
        // 310 ℃ is eight steps of 20 ℃ above 150 ℃, so it falls on a column and the tight bound
        // applies. The region functions take kelvin, hence 583.15.
        QTest::newRow("superheated ρ, 2 MPa 310 ℃") << "rho" << 2.0 << 310.0 << If97Region2(2.0, 583.15).Density << 1e-6;
        QTest::newRow("superheated ρ, 2.2 MPa 320 ℃") << "rho" << 2.2 << 320.0 << If97Region2(2.2, 593.15).Density << 0.05;
        QTest::newRow("water ρ at 0.6 MPa, 20 ℃") << "wrho" << 0.6 << 20.0 << If97Region1(0.6, 293.15).Density << 1e-6;
        QTest::newRow("water h at 1.6 MPa, 150 ℃") << "wh" << 1.6 << 150.0 << If97Region1(1.6, 423.15).Enthalpy << 1e-6;
    }
    void againstIf97()
    {
        QFETCH(QString, what);
        QFETCH(double, p);
        QFETCH(double, t);
        QFETCH(double, expected);
        QFETCH(double, tolerance);
        TestEnv env;
        Tdm *d = env.data();
        // The code in what selects the lookup, and anything other than h, rho or wrho ends at the
        // water enthalpy. A new code needs its own branch before that last one.
        const double v = what == QLatin1String("h")     ? steamtables::SteamEnthalpy(*d, p, t)
                         : what == QLatin1String("rho") ? steamtables::SteamDensity(*d, p, t)
                         : what == QLatin1String("wrho") ? steamtables::WaterDensity(*d, p, t)
                                                         : steamtables::WaterEnthalpy(*d, p, t);
        QVERIFY2(std::abs(v - expected) <= tolerance, qPrintable(QStringLiteral("%1 against %2").arg(v, 0, 'g', 12).arg(expected, 0, 'g', 12)));
    }

    void newgasRows()
    {
        TestEnv env;
        QSqlQuery q(env.data()->ADOC);
        // The values are read by their place in this select list, so the indexes below must follow
        // any change to it. Ordering by id makes the first row methane, whatever order the
        // database stores the rows in.
        QVERIFY(env.data()->OpenQuery(q, QStringLiteral("select mc, mol, b20, lxtg2520, lxtd00 from newgas order by id")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("甲烷"));
        QCOMPARE(q.value(1).toDouble(), 16.043);
        QCOMPARE(q.value(2).toDouble(), 0.0436);
        // 890.63 kJ/mol × 101.325 kPa / (8.31451 × 293.15 K), four decimals.
        QCOMPARE(q.value(3).toDouble(), 37.0243);
        QCOMPARE(q.value(4).toDouble(), 35.8176);
    }
};

QK_TEST(TestSteamTables)
QK_TEST(TestShippedTables)

#include "test_steam_tables.moc"
