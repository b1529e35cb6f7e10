// IAPWS-IF97 regions and saturation line against the published verification values and the
// program's own region rules; AGA 8 against the published compressibilities of the standard
// test gases; the heat-coefficient table.
#include "aga8.h"
#include "heat_coefficient.h"
#include "if97.h"
#include "reference_csv.h"
#include "test_registry.h"

#include <QStringList>
#include <QTest>

#include <cmath>

namespace {

// Relative agreement within the rounding of a value printed to 9 significant digits.
bool closeRel(double actual, double expected, double rel) { return std::abs(actual - expected) <= rel * std::abs(expected); }

// This is a macro because QVERIFY2 leaves the function it stands in on failure, so it must expand
// inside the test itself. The arguments appear twice in the expansion, so pass plain values or
// calls without side effects. The bound scales with the expected value: an expected 0 demands
// exact equality, and a NaN on either side fails because the comparison is false.
#define QCOMPARE_REL(actual, expected, rel)                                                                       \
    QVERIFY2(closeRel(actual, expected, rel),                                                                     \
             qPrintable(QStringLiteral("%1 against %2").arg(actual, 0, 'g', 12).arg(expected, 0, 'g', 12)))

} // namespace

// Tests the water and steam functions on two levels. The region and saturation functions are
// called directly with kelvin, while WaterSteamProperties takes degrees Celsius and picks the
// region itself. Both levels return a tmd whose RegionName, Failed flag and figures are checked
// together, because a zero figure or an empty name is itself an answer.
class TestIf97 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void verificationTables_data()
    {
        QTest::addColumn<int>("region");
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("u");
        QTest::addColumn<double>("s");
        QTest::addColumn<double>("cp");
        QTest::addColumn<double>("w");
        // The CSV columns are read by position in the order of the addColumn calls, from r[0] for
        // the region to r[8] for the speed of sound. QFETCH finds a value by column name and type,
        // so a new column must be added in the header, the row and the test alike.
        for (const QStringList &r : ReadReferenceCsv(QStringLiteral("iapws_if97/if97_verification_regions_1_2_5.csv")))
            QTest::addRow("region %s, %s K, %s MPa", qPrintable(r[0]), qPrintable(r[1]), qPrintable(r[2]))
                << r[0].toInt() << r[1].toDouble() << r[2].toDouble() << r[3].toDouble() << r[4].toDouble()
                << r[5].toDouble() << r[6].toDouble() << r[7].toDouble() << r[8].toDouble();
    }
    void verificationTables()
    {
        QFETCH(int, region);
        QFETCH(double, T);
        QFETCH(double, p);
        // The data lists T before p, but the region functions take p first. A region number other
        // than 1 or 2 falls through to region 5, so a row for a further region needs its own
        // branch here and in the Gibbs selection below.
        const tmd r = region == 1 ? If97Region1(p, T) : region == 2 ? If97Region2(p, T) : If97Region5(p, T);
        QFETCH(double, v);
        QFETCH(double, h);
        QFETCH(double, u);
        QFETCH(double, s);
        // Half a unit in the ninth digit is largest, relative to the value, when the number begins
        // with 1.00. For 0.00100215168 it is 5e-12, about 4.99e-9 of the value, so 5e-9 just
        // covers the rounding of the printed figure.
        QCOMPARE_REL(r.specificVolume(), v, 5e-9);
        QCOMPARE_REL(r.Enthalpy, h, 5e-9);
        QCOMPARE_REL(r.InternalEnergy, u, 5e-9);
        QCOMPARE_REL(r.Entropy, s, 5e-9);
        QCOMPARE(r.Failed, 0.0);
        // The second derivatives, which the table generator uses.
        QFETCH(double, cp);
        QFETCH(double, w);
        // The same point is computed a second time through the if97 namespace, because
        // isobaricHeat and speedOfSound are read from the Gibbs object and not from tmd.
        // speedOfSound needs the temperature handed in again.
        const if97::Gibbs g = region == 1 ? if97::region1(p, T) : region == 2 ? if97::region2(p, T) : if97::region5(p, T);
        QCOMPARE_REL(g.isobaricHeat(), cp, 5e-9);
        QCOMPARE_REL(g.speedOfSound(T), w, 5e-9);
    }

    void saturationPressure_data()
    {
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("ps");
        for (const QStringList &r : ReadReferenceCsv(QStringLiteral("iapws_if97/if97_verification_saturation.csv")))
            QTest::addRow("%s K", qPrintable(r[0])) << r[0].toDouble() << r[1].toDouble();
    }
    void saturationPressure()
    {
        QFETCH(double, T);
        QFETCH(double, ps);
        const tmd r = If97SaturationPressure(T);
        QCOMPARE(r.Failed, 0.0);
        // The saturation pressure comes back in the Density field of tmd, in MPa. The field name
        // says nothing about this, so a caller must not read the result as a density.
        QCOMPARE_REL(r.Density, ps, 5e-9);
    }

    void saturationFailure_data()
    {
        QTest::addColumn<double>("T");
        QTest::newRow("773.15 K, no real root") << 773.15;
        // At this temperature the denominator of the equation's transformed temperature becomes
        // zero. The case needs its own row because the failure comes from a division and not from
        // a negative root, as at 773.15 K.
        QTest::newRow("the pole of the equation") << 650.17534844798;
        QTest::newRow("inside the narrow gap near 650.17 K") << 650.1725;
    }
    void saturationFailure()
    {
        QFETCH(double, T);
        const tmd r = If97SaturationPressure(T);
        QCOMPARE(r.Failed, 1.0);
        // A failed call still carries 50 in the pressure field, which looks like an ordinary
        // pressure in MPa. Only Failed tells the two apart, so callers have to test it before they
        // use the figure.
        QCOMPARE(r.Density, 50.0);
    }

    void extrapolatedSaturation()
    {
        // Beyond the critical point the equation keeps giving the values that divide regions 2
        // and 3.
        QCOMPARE(std::round(If97SaturationPressure(700).Density * 100) / 100, 44.67);
        // 673.15 K is 400 ℃. The 30.08 MPa found here is what puts the rows at 30 and 31 MPa in
        // regionSelection_data on opposite sides of the line.
        QCOMPARE(std::round(If97SaturationPressure(673.15).Density * 100) / 100, 30.08);
        // This value is compared to one decimal only, the others to two. Scaling, rounding and
        // dividing back gives the same double as the literal, so the comparison needs no tolerance
        // of its own.
        QCOMPARE(std::round(If97SaturationPressure(900).Density * 10) / 10, 20.6);
        QCOMPARE(std::round(If97SaturationPressure(1073.15).Density * 100) / 100, 9.69);
    }

    void regionSelection_data()
    {
        // Pressure is in MPa and temperature in ℃ here, so 26.85 is 300 K, 426.85 is 700 K and
        // 1226.85 is 1500 K. The last four columns follow the rule in the test body: a positive
        // figure is compared, 0 must be exactly 0, and -1 is skipped.
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("t");
        QTest::addColumn<QString>("region");
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("u");
        QTest::addColumn<double>("s");
        QTest::newRow("region 1") << 3.0 << 26.85 << if97::kRegion1Name << 0.00100215168 << 115.331273 << 112.324818 << 0.392294792;
        QTest::newRow("region 2") << 0.0035 << 26.85 << if97::kRegion2Name << 39.4913866 << 2549.91145 << -1.0 << 8.52238967;
        // 30 MPa at 700 K lies below the extrapolated saturation value of 44.67 MPa and also just
        // below B23, which is about 30.48 MPa there. Both limits have to be respected for this
        // point to count as steam.
        QTest::newRow("region 2 below the extrapolated line") << 30.0 << 426.85 << if97::kRegion2Name << 0.00542946619 << 2631.49474 << -1.0 << -1.0;
        QTest::newRow("region 5") << 0.5 << 1226.85 << if97::kRegion5Name << 1.38455354 << 5219.76332 << -1.0 << -1.0;
        // 10 MPa still belongs to region 5, while the row with 11 MPa at the same temperature
        // belongs to no region. Together the two rows fix the upper pressure limit beyond 800 ℃ as
        // inclusive.
        QTest::newRow("region 5 at 10 MPa") << 10.0 << 1000.0 << if97::kRegion5Name << -1.0 << -1.0 << -1.0 << -1.0;
        QTest::newRow("region 3 above the line") << 31.0 << 400.0 << if97::kRegion3Name << 0.0 << 0.0 << 0.0 << 0.0;
        // At 400 ℃ B23 lies near 24.24 MPa and the extrapolated line at 30.08 MPa. A pressure of
        // 30 MPa is therefore below the line but above B23, and must not be taken for steam. The
        // row with 24 MPa tests the other side of B23.
        QTest::newRow("region 3 between B23 and the line at 400 ℃") << 30.0 << 400.0 << if97::kRegion3Name << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("region 3 between B23 and the line at 700 K") << 40.0 << 426.85 << if97::kRegion3Name << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("region 2 just below B23 at 400 ℃") << 24.0 << 400.0 << if97::kRegion2Name << -1.0 << -1.0 << -1.0 << -1.0;
        // A point outside the ranges has an empty region name and zeros in every figure. Region 3
        // also gives zeros but keeps its name, so the name is what separates a state that cannot
        // be computed from an input that is not accepted.
        QTest::newRow("above 100 MPa") << 101.0 << 100.0 << QString() << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("above 10 MPa beyond 800 ℃") << 11.0 << 1000.0 << QString() << 0.0 << 0.0 << 0.0 << 0.0;
        // The upper temperature limit is exclusive: 2000 ℃ itself is already outside. The grid in
        // noNegativeDensityAnywhere stops short of it for that reason.
        QTest::newRow("2000 ℃ and above") << 1.0 << 2000.0 << QString() << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("below 0 ℃") << 1.0 << -1.0 << QString() << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("zero pressure") << 0.0 << 100.0 << QString() << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("negative pressure in region 5") << -1.0 << 1200.0 << QString() << 0.0 << 0.0 << 0.0 << 0.0;
    }
    void regionSelection()
    {
        QFETCH(double, p);
        QFETCH(double, t);
        QFETCH(QString, region);
        QFETCH(double, v);
        QFETCH(double, h);
        QFETCH(double, u);
        QFETCH(double, s);
        const tmd r = WaterSteamProperties(p, t);
        QCOMPARE(r.RegionName, region);
        // Failed stays 0 for every row, including region 3 and the rejected inputs. A caller that
        // looks only at Failed would take their zeros for results.
        QCOMPARE(r.Failed, 0.0);
        // -1 marks a figure this case does not check; 0 must be exactly 0.
        const auto check = [](double actual, double expected) {
            // A failing check returns from the lambda and not from the test, so the remaining
            // figures of the row are still compared and reported.
            if (expected == 0)
                QCOMPARE(actual, 0.0);
            else if (expected > 0)
                QCOMPARE_REL(actual, expected, 5e-9);
        };
        check(r.specificVolume(), v);
        // The expected density is derived from v only where v is a real figure: 39.4913866 gives
        // about 0.02532. The markers 0 and -1 pass through unchanged, because 1 / 0 would be
        // infinite and 1 / -1 would only look like the marker by chance.
        check(r.Density, v > 0 ? 1 / v : v);
        check(r.Enthalpy, h);
        check(r.InternalEnergy, u);
        check(r.Entropy, s);
    }

    // Superheated steam where the extrapolated saturation equation has no value (about 431.6 ℃
    // to 534.6 ℃): region 2 up to the B23 line, as ordinary steam tables show it. Figures of the
    // published steam tables (v m³/kg, h kJ/kg, s kJ/(kg·K), printed to five significant
    // digits); region 3 above B23 keeps its text and zeros.
    void steamAbove623K_data()
    {
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("t");
        QTest::addColumn<QString>("region");
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("s");
        // At 500 ℃, or 773.15 K, the saturation equation fails, as saturationFailure shows. These
        // rows prove that the region choice does not depend on that equation having a value: the
        // three steam pressures lie far below B23.
        QTest::newRow("1 MPa, 500 ℃") << 1.0 << 500.0 << if97::kRegion2Name << 0.35411 << 3479.1 << 7.7642;
        QTest::newRow("10 MPa, 500 ℃") << 10.0 << 500.0 << if97::kRegion2Name << 0.032811 << 3375.1 << 6.5995;
        QTest::newRow("0.1 MPa, 500 ℃") << 0.1 << 500.0 << if97::kRegion2Name << 3.5655 << 3488.7 << 8.8361;
        // B23 at 773.15 K is 54.94 MPa (hand computation from its quadratic).
        QTest::newRow("60 MPa, 500 ℃: region 3") << 60.0 << 500.0 << if97::kRegion3Name << 0.0 << 0.0 << 0.0;
    }
    void steamAbove623K()
    {
        QFETCH(double, p);
        QFETCH(double, t);
        QFETCH(QString, region);
        QFETCH(double, v);
        QFETCH(double, h);
        QFETCH(double, s);
        const tmd r = WaterSteamProperties(p, t);
        QCOMPARE(r.RegionName, region);
        // A volume of 0 marks the region 3 row. It must leave early, since the relative check
        // below divides by v. The sum includes InternalEnergy although the table has no column for
        // it, so that figure is covered for this row as well.
        if (v == 0) {
            QCOMPARE(r.Density + r.Enthalpy + r.Entropy + r.InternalEnergy, 0.0);
            return;
        }
        // Half a unit of the last printed digit, and a little more for the tables' own basis.
        QVERIFY2(std::abs(r.specificVolume() - v) / v < 2e-4, qPrintable(QString::number(r.specificVolume(), 'g', 10)));
        // Enthalpy is printed to 0.1 and entropy to 0.0001 in these rows, so both bounds are
        // absolute: 0.3 and 0.0003 are three units of the last digit. The volume varies a
        // hundredfold between rows and therefore gets a relative bound.
        QVERIFY2(std::abs(r.Enthalpy - h) < 0.3, qPrintable(QString::number(r.Enthalpy, 'g', 10)));
        QVERIFY2(std::abs(r.Entropy - s) < 3e-4, qPrintable(QString::number(r.Entropy, 'g', 10)));
    }

    void noNegativeDensityAnywhere()
    {
        // The grid has 200 pressures and 800 temperatures. Steps of 0.5 and 2.5 are exact in
        // binary, so no error builds up and 100 MPa itself is visited. Points in region 3 or in no
        // region pass with their zeros, while a NaN fails because it is not >= 0.
        for (double p = 0.5; p <= 100; p += 0.5)
            for (double t = 0; t < 2000; t += 2.5) {
                const tmd r = WaterSteamProperties(p, t);
                QVERIFY2(r.Density >= 0 && r.Enthalpy >= 0, qPrintable(QStringLiteral("%1 MPa, %2 ℃").arg(p).arg(t)));
            }
    }

    void saturationPressureItselfIsRegion2()
    {
        for (double t : {20.0, 100.0, 250.0, 349.0}) {
            // The boundary belongs to steam, and the very next double above it must already be
            // water. That holds only if WaterSteamProperties arrives at exactly the same
            // saturation pressure as this call, so even a slightly different conversion to kelvin
            // could break it.
            const double ps = If97SaturationPressure(t + 273.15).Density;
            QCOMPARE(WaterSteamProperties(ps, t).RegionName, if97::kRegion2Name);
            // std::nextafter moves ps by one representable step towards 100, the smallest increase
            // a double allows. A tolerance around the line in the region choice would make this
            // fail.
            QCOMPARE(WaterSteamProperties(std::nextafter(ps, 100.0), t).RegionName, if97::kRegion1Name);
        }
    }

    void emptyBelowZeroPressure_data()
    {
        QTest::addColumn<int>("region");
        QTest::addColumn<double>("p");
        QTest::newRow("region 2, p = 0") << 2 << 0.0;
        QTest::newRow("region 2, p < 0") << 2 << -0.5;
        QTest::newRow("region 5, p = 0") << 5 << 0.0;
        QTest::newRow("region 5, p < 0") << 5 << -3.0;
        // NaN makes every ordered comparison false, so a guard written as p <= 0 would let it
        // through. The guard has to accept only p > 0 in effect.
        QTest::newRow("region 2, p NaN") << 2 << std::nan("");
    }
    void emptyBelowZeroPressure()
    {
        QFETCH(int, region);
        QFETCH(double, p);
        // The region functions are called directly here, without the range rules of
        // WaterSteamProperties in front of them. The temperatures of 500 K and 1500 K are ordinary
        // for their regions, so the pressure alone must cause the empty result.
        const tmd r = region == 2 ? If97Region2(p, 500) : If97Region5(p, 1500);
        QVERIFY(r.RegionName.isEmpty());
        QCOMPARE(r.Density, 0.0);
        QCOMPARE(r.Enthalpy, 0.0);
        QCOMPARE(r.Entropy, 0.0);
        QCOMPARE(r.InternalEnergy, 0.0);
    }

    void region3Result()
    {
        const tmd r = If97Region3(700);
        // The text is written out instead of taken from if97::kRegion3Name, so a change in its
        // wording shows here. Failed is part of the zero sum below: region 3 is reported by its
        // text and not as a failure.
        QCOMPARE(r.RegionName, QStringLiteral("第三区间(气液混合，无法计算)"));
        QCOMPARE(r.Density + r.Enthalpy + r.Entropy + r.InternalEnergy + r.Failed, 0.0);
    }
};

// Tests the gas equation through NaturalGasState, NaturalGasDensity and Compressibility. Most
// cases let 17 components take part, and a Composition always has kComponentCount places, so the
// places beyond the count must have no effect. One test depends on the order of calls, because
// sums are kept from one call to the next.
class TestAga8 : public QObject {
    Q_OBJECT
    static aga8::Composition gas(const QString &name)
    {
        // value(i) gives 0 for an index beyond the end of the list, so a gas listed with fewer
        // fractions than kComponentCount gets zeros in the remaining places instead of an
        // out-of-range read.
        const QList<double> fractions = ReferenceGasFractions(name);
        aga8::Composition x{};
        for (int i = 0; i < aga8::kComponentCount; ++i)
            x[i] = fractions.value(i);
        return x;
    }

private Q_SLOTS:
    void standardGases_data()
    {
        QTest::addColumn<QString>("gas");
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("Z");
        QTest::addColumn<double>("density");
        for (const QStringList &r : ReadReferenceCsv(QStringLiteral("aga8/aga8_test_cases.csv"))) {
            // The NIST mixture uses 21 components, but this test lets only 17 take part.
            // twentyOneComponents checks that gas with the full count.
            if (r[0].startsWith(QLatin1String("NIST")))
                continue;
            QTest::addRow("%s, %s K, %s MPa", qPrintable(r[0]), qPrintable(r[1]), qPrintable(r[2]))
                << r[0] << r[1].toDouble() << r[2].toDouble() << r[3].toDouble() << r[6].toDouble();
        }
    }
    void standardGases()
    {
        QFETCH(QString, gas);
        QFETCH(double, T);
        QFETCH(double, p);
        QFETCH(double, Z);
        QFETCH(double, density);
        // The class name is needed because the fetched QString gas hides the static function of
        // the same name. The final argument is the number of components that take part.
        const aga8::GasState s = NaturalGasState(TestAga8::gas(gas), T, p, 17);
        QVERIFY(s.solved);
        QVERIFY2(std::abs(s.Z - Z) <= 1e-6, qPrintable(QString::number(s.Z, 'g', 10)));
        QCOMPARE_REL(s.molarDensity, p / (aga8::kR * T * s.Z), 1e-12);
        // The derived density of the reference file comes from the printed Z.
        QCOMPARE_REL(s.density, density, 2e-6);
        // A relative bound of 0 asks for the identical double, so NaturalGasDensity has to return
        // the density of the same computation and not a separately rounded one.
        QCOMPARE_REL(NaturalGasDensity(TestAga8::gas(gas), T, p, 17), s.density, 0);
        // The pressure matches within the tolerance that ends the bisection.
        QVERIFY(std::abs(s.molarDensity * s.Z * aga8::kR * T - p) < 1e-6);
    }

    void twentyOneComponents()
    {
        // The full method with every component, as the reference implementation's example.
        const aga8::GasState s = aga8::Compressibility(gas(QStringLiteral("NIST 21-component example")), 21, 400, 50);
        QVERIFY(s.solved);
        QVERIFY2(std::abs(s.Z - 1.173801364147326) < 1e-6, qPrintable(QString::number(s.Z, 'g', 12)));
        // The pressure, temperature and Z fit together: 1.1738 × 0.00831451 × 400 × 12.8079 gives
        // 50 MPa. An error of 1e-6 in Z shifts this density by about 1.1e-5, which is why its
        // bound is wider than the one for Z.
        QVERIFY(std::abs(s.molarDensity - 12.80792403648801) < 2e-5);
    }

    void positionsBeyondSeventeenChangeNothing_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("fraction");
        QTest::newRow("n-nonane") << 18 << 0.01;
        QTest::newRow("n-decane") << 19 << 0.02;
        QTest::newRow("helium") << 20 << 0.05;
        QTest::newRow("argon") << 21 << 0.03;
    }
    void positionsBeyondSeventeenChangeNothing()
    {
        QFETCH(int, position);
        QFETCH(double, fraction);
        const aga8::Composition base = gas(QStringLiteral("Ekofisk"));
        aga8::Composition x = base;
        // Positions count from 1 and array places from 0, so n-nonane at position 18 is x[17]. The
        // other fractions are not scaled down, so base and x agree in the first 17 places and any
        // difference can come only from the added one.
        x[position - 1] = fraction;
        const aga8::GasState a = NaturalGasState(base, 293.15, 6, 17);
        const aga8::GasState b = NaturalGasState(x, 293.15, 6, 17);
        QCOMPARE(b.Z, a.Z);
        QCOMPARE(b.molarDensity, a.molarDensity);
        QCOMPARE(b.density, a.density);
        // n-nonane never counts in the molar mass, even when more components take part.
        if (position == 18) {
            // With 18 components n-nonane does influence the molar density, yet the mass density
            // is still that value times MolarMass17. The bound of 1e-15 leaves room for a few
            // rounding steps and nothing more.
            const aga8::GasState c = NaturalGasState(x, 293.15, 6, 18);
            QVERIFY(c.solved);
            QCOMPARE_REL(c.density, aga8::MolarMass17(x) * c.molarDensity, 1e-15);
        }
    }

    // The method's range (−130 ℃ to 400 ℃, up to 280 MPa): beyond it the equation still gives
    // numbers, which are no natural gas.
    void methodsRange_data()
    {
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("p");
        QTest::addColumn<bool>("solved");
        QTest::newRow("2500 ℃") << 2773.15 << 6.0 << false;
        QTest::newRow("401 ℃") << 674.15 << 6.0 << false;
        QTest::newRow("−140 ℃") << 133.15 << 0.1 << false;
        // Both ends of the temperature range belong to it: 673.15 K and 143.15 K are solved, while
        // 401 ℃ and −140 ℃ are refused.
        QTest::newRow("400 ℃, the upper end") << 673.15 << 6.0 << true;
        QTest::newRow("−130 ℃, the lower end") << 143.15 << 0.1 << true;
    }
    void methodsRange()
    {
        QFETCH(double, T);
        QFETCH(double, p);
        QFETCH(bool, solved);
        const aga8::GasState s = NaturalGasState(gas(QStringLiteral("Gulf Coast")), T, p, 17);
        QCOMPARE(s.solved, solved);
        // A refused state must have a density of 0, so a caller who reads only the density gets no
        // invented figure. InRange has to give the same verdict as the solver for every row.
        QCOMPARE(s.density > 0, solved);
        QCOMPARE(aga8::InRange(T, p), solved);
    }

    // A flow record computes one gas at many points: the composition sums are kept between
    // calls, and must serve only the identical composition. Each result equals the one its gas
    // gives after another gas; the second gas differs from the first by 1e-9 in two shares, so
    // sums kept for a merely close gas would show.
    void keptSumsServeOnlyTheSameGas()
    {
        const aga8::Composition a = gas(QStringLiteral("Amarillo"));
        aga8::Composition b = a;
        // Adding to one share and taking the same amount from the next keeps the total unchanged,
        // so a check of the sum alone could not tell the two gases apart.
        b[0] += 1e-9;
        b[1] -= 1e-9;
        aga8::Composition nonane = a;
        nonane[17] = 0.01;
        const aga8::Composition other = gas(QStringLiteral("Ekofisk"));
        // Computing Ekofisk first replaces the sums kept from the previous gas, so the result for
        // x is built from its own composition. The return value of that first call is dropped on
        // purpose: only its effect on the kept sums matters.
        const auto afterOther = [&other](const aga8::Composition &x, int n) {
            NaturalGasState(other, 280, 3, 17);
            return NaturalGasState(x, 300, 6, n);
        };
        const aga8::GasState aFresh = afterOther(a, 17), bFresh = afterOther(b, 17);
        QVERIFY(aFresh.Z != bFresh.Z); // the test can tell the two apart
        // The order of these calls is the test. Gas a leaves its sums behind, b must not pick them
        // up, and a must then not pick up those of b.
        NaturalGasState(a, 300, 6, 17);
        QCOMPARE(NaturalGasState(b, 300, 6, 17).Z, bFresh.Z);
        QCOMPARE(NaturalGasState(a, 300, 6, 17).Z, aFresh.Z);
        // Another temperature and pressure of the same gas (its sums kept): as computed after
        // another gas.
        const aga8::GasState warm = NaturalGasState(a, 320, 4, 17);
        NaturalGasState(other, 280, 3, 17);
        QCOMPARE(NaturalGasState(a, 320, 4, 17).Z, warm.Z);
        // The same values with n-nonane taking part or not are two gases.
        const aga8::GasState with = afterOther(nonane, 18), without = afterOther(nonane, 17);
        QVERIFY(with.Z != without.Z);
        // The call with 17 components leaves sums for the same array of fractions. The next call
        // with 18 must notice that the count has changed, so the count has to be compared along
        // with the fractions.
        NaturalGasState(nonane, 300, 6, 17);
        QCOMPARE(NaturalGasState(nonane, 300, 6, 18).Z, with.Z);
    }

    void noSolution_data()
    {
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("p");
        QTest::addColumn<QString>("gas");
        QTest::newRow("zero pressure") << 293.15 << 0.0 << QStringLiteral("Gulf Coast");
        QTest::newRow("negative pressure") << 293.15 << -1.0 << QStringLiteral("Gulf Coast");
        QTest::newRow("zero temperature") << 0.0 << 6.0 << QStringLiteral("Gulf Coast");
        QTest::newRow("negative temperature") << -10.0 << 6.0 << QStringLiteral("Gulf Coast");
        QTest::newRow("NaN pressure") << 293.15 << std::nan("") << QStringLiteral("Gulf Coast");
        // Liquid-like density: Z far below 0.4, the answer lies outside the bracket.
        QTest::newRow("n-octane liquid") << 300.0 << 10.0 << QStringLiteral("n-octane");
        // Z above 1.2: the answer lies beyond the lower end of the bracket.
        QTest::newRow("methane at 300 MPa") << 300.0 << 300.0 << QStringLiteral("methane");
    }
    void noSolution()
    {
        QFETCH(double, T);
        QFETCH(double, p);
        QFETCH(QString, gas);
        // The pure gases are built by hand: place 0 is methane and place 16, position 17, is
        // n-octane, the last one that takes part with a count of 17. All other places start at
        // zero.
        aga8::Composition x{};
        if (gas == QLatin1String("n-octane"))
            x[16] = 1;
        else if (gas == QLatin1String("methane"))
            x[0] = 1;
        else
            x = this->gas(gas);
        const aga8::GasState s = NaturalGasState(x, T, p, 17);
        QVERIFY(!s.solved);
        QCOMPARE(s.Z, 0.0);
        QCOMPARE(s.density, 0.0);
        // NaturalGasDensity has no solved flag to return, so 0 is its only sign that there is no
        // solution.
        QCOMPARE(NaturalGasDensity(x, T, p, 17), 0.0);
    }
};

// Tests the lookup by supply and return temperature, the table behind it and the formula. Two
// special answers must stay distinct: -1 means no heat is given off because the return is not
// below the supply, and 0 means that a rounded temperature lies outside the table.
class TestHeatCoefficient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cells_data()
    {
        QTest::addColumn<double>("supply");
        QTest::addColumn<double>("ret");
        QTest::addColumn<double>("k");
        QTest::newRow("95/94") << 95.0 << 94.0 << 1.125;
        QTest::newRow("95/90") << 95.0 << 90.0 << 1.128;
        QTest::newRow("95/5") << 95.0 << 5.0 << 1.163;
        QTest::newRow("50/49") << 50.0 << 49.0 << 1.148;
        QTest::newRow("50/5") << 50.0 << 5.0 << 1.162;
        QTest::newRow("70/20") << 70.0 << 20.0 << 1.159;
        QTest::newRow("60/60 no heat") << 60.0 << 60.0 << -1.0;
        QTest::newRow("60/70 return above supply") << 60.0 << 70.0 << -1.0;
        // The expected value comes from the same function at whole degrees, so this row tests the
        // rounding alone and not the coefficient.
        QTest::newRow("94.5 rounds to the row of 94") << 94.5 << 20.0 << HeatCoefficient(94, 20);
        QTest::newRow("95.5 rounds to 96, outside") << 95.5 << 20.0 << 0.0;
        QTest::newRow("supply 49") << 49.0 << 20.0 << 0.0;
        QTest::newRow("return 4") << 70.0 << 4.0 << 0.0;
        QTest::newRow("return 4.5 rounds to 4") << 70.0 << 4.5 << 0.0;
        QTest::newRow("return 5.5 rounds to 6") << 70.0 << 5.5 << HeatCoefficient(70, 6);
    }
    void cells()
    {
        QFETCH(double, supply);
        QFETCH(double, ret);
        QFETCH(double, k);
        QCOMPARE(HeatCoefficient(supply, ret), k);
    }

    void halfRoundsToEven()
    {
        // Half a degree goes to the even neighbour, so these land on opposite sides of the
        // no-heat diagonal.
        QCOMPARE(HeatCoefficient(94.5, 94), -1.0);  // supply 94
        QCOMPARE(HeatCoefficient(95, 94.5), 1.125); // return 94
        // Rounding 93.5 down would give 93/93, which is on the diagonal and answers -1. The cell
        // 94/93 shows that a half also goes upwards when the even neighbour is above.
        QCOMPARE(HeatCoefficient(93.5, 93), HeatCoefficient(94, 93)); // supply 94, not 93
    }

    void tableShape()
    {
        // Row 0 holds the return temperatures from 94 down to 5 in columns 1 to 90, and column 0
        // the supply temperatures from 95 down to 50 in rows 1 to 46. Column c therefore stands
        // for 95 - c degrees and row r for 96 - r.
        const heatcoeff::Table &t = heatcoeff::table();
        QCOMPARE(t[0][0], -1.0);
        QCOMPARE(t[0][1], 94.0);
        QCOMPARE(t[0][90], 5.0);
        QCOMPARE(t[1][0], 95.0);
        QCOMPARE(t[46][0], 50.0);
        for (int r = 1; r < heatcoeff::kRows; ++r) {
            // The comparison starts afresh in every row, because the coefficients rise along a row
            // only. Cells without heat are skipped before previous is set, so their -1 never
            // enters the comparison.
            double previous = 0;
            for (int c = 1; c < heatcoeff::kColumns; ++c) {
                const double k = t[r][c];
                if (t[0][c] >= t[r][0]) {
                    QCOMPARE(k, -1.0);
                    continue;
                }
                // Three decimals, within the table's band, rising as the return temperature falls.
                QCOMPARE(std::round(k * 1000) / 1000, k);
                QVERIFY2(k >= 1.125 && k <= 1.163, qPrintable(QStringLiteral("%1/%2: %3").arg(t[r][0]).arg(t[0][c]).arg(k)));
                QVERIFY(k >= previous);
                previous = k;
            }
        }
    }

    void formulaNearPrintedCells()
    {
        // Rounding to three decimals accounts for 0.0005, and the bound adds 0.0001 to that. The
        // formula therefore only has to come near the printed cells and need not round to them
        // exactly.
        QVERIFY(std::abs(heatcoeff::computedCoefficient(70, 20) - 1.159) < 0.0006);
        QVERIFY(std::abs(heatcoeff::computedCoefficient(95, 94) - 1.125) < 0.0006);
        QVERIFY(std::abs(heatcoeff::computedCoefficient(50, 49) - 1.148) < 0.0006);
    }
};

QK_TEST(TestIf97)
QK_TEST(TestAga8)
QK_TEST(TestHeatCoefficient)

#include "test_computations.moc"
