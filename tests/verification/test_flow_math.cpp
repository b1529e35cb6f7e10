// The flow-totalizer computations without windows. The property routines are replaced by
// fixed values so that every expected figure can be worked out by hand from the rules of the
// record and its instantaneous test; the working is in the comments where it is not plain.
#include "accumulated_math.h"
#include "flow_lookups.h"
#include "instantaneous_math.h"
#include "totalizer_derivation.h"
#include "totalizer_math.h"

#include "oracle.h"

#include "dblink.h"
#include "if97.h"
#include "numtext.h"
#include "reference_csv.h"
#include "test_env.h"
#include "test_registry.h"

#include <QMap>
#include <QTest>

using namespace flow;
using gridtexts::Grid;

namespace {

// Fixed property values, keyed by temperature; the last arguments are kept for the checks.
class FixedLookups : public FlowLookups {
public:
    // Keyed by the exact double of the temperature. A temperature that is not listed yields 0
    // through value(t, 0), and the tests use that 0 as a state with no property value. A test
    // therefore has to list each temperature its points can reach, or the derivation refuses or
    // gives zero figures.
    QMap<double, double> density, enthalpy;
    double steam = 0, gasDensity = 0, coefficient = 0;
    // Mutable because the overridden lookups are const. They hold the arguments of the latest call
    // alone, so after a derivation over nine points a check on lastP sees the state of the last
    // point computed, not of the first.
    mutable double lastP = 0, lastT = 0;
    mutable aga8::Composition lastGas{};

    // The pressure takes no part in the answer: 0.5, 0.6 and 0.7 MPa at 90 ℃ give the same
    // density. Whether a computation passes the right pressure can be seen through lastP alone.
    double WaterSteamDensity(double p, double t) const override
    {
        lastP = p, lastT = t;
        return density.value(t, 0);
    }
    double SteamDensity(double p, double t) const override
    {
        lastP = p, lastT = t;
        return steam;
    }
    // Answers 0 for any state, so a test that needs an enthalpy here has to take water, whose
    // values come from the enthalpy map.
    double SteamEnthalpy(double, double) const override { return 0; }
    // Kept apart from the density map so that a test can tell which of the two water routines a
    // computation asked. supplyReturnFlow fills this value and leaves the map empty, so its total
    // can come from WaterDensity alone.
    double waterTable = 0;
    double WaterDensity(double p, double t) const override
    {
        lastP = p, lastT = t;
        return waterTable;
    }
    // Ignores the pressure and answers 0 for a temperature that is not in the map.
    // heatOutsideTheTables relies on this: it lists 90 and 30 ℃ and expects refusals at 95 and 25
    // ℃.
    double WaterEnthalpy(double, double t) const override { return enthalpy.value(t, 0); }
    double HeatCoefficient(double, double) const override { return coefficient; }
    // The temperature comes before the pressure here, the reverse of the water and steam routines,
    // and it is in kelvin: naturalGas expects 293.15 for a typed 20 ℃. Swapping the two arguments
    // still compiles, since both are doubles.
    double NaturalGasDensity(const aga8::Composition &x, double T, double p) const override
    {
        lastGas = x, lastT = T, lastP = p;
        return gasDensity;
    }
    // A straight Pt100-like table: 100 Ω at 0 ℃, 0.385 Ω per degree.
    ReferenceTableResult ReferenceValueAt(const QString &graduation, bool, double t) const override
    {
        // Found is set for Pt100 alone, where 90 ℃ gives 100 + 0.385 × 90 = 134.65. For another
        // graduation the result goes back as it was constructed. The bool argument plays no part.
        ReferenceTableResult r;
        if (graduation == QLatin1String("Pt100")) {
            r.status = ReferenceTableResult::Found;
            r.value = 100 + 0.385 * t;
        }
        return r;
    }
};

// The program's own equations behind the computations: IAPWS-IF97 and AGA 8 (the tables, which
// need the database, have no value here).
struct EquationLookups : FixedLookups {
    // Replaces the base answer without recording the arguments, so lastP and lastT stay at 0 with
    // these lookups and cannot be checked. Enthalpy, heat coefficient and the water table are
    // still the fixed values of the base and have to be filled where a test needs them.
    double WaterSteamDensity(double p, double t) const override { return WaterSteamProperties(p, t).Density; }
    double NaturalGasDensity(const aga8::Composition &x, double T, double p) const override
    {
        // The leading :: is needed: inside the class the plain name finds this three-argument
        // member first and hides the global routine, and the call with four arguments would not
        // compile.
        return ::NaturalGasDensity(x, T, p, 17);
    }
};

// Nine points: `first` and `second` as given, the other seven unused.
Grid TwoPoints(const QStringList &first, const QStringList &second)
{
    // The two rows may be shorter than the grid is wide. The derivations accept a row that ends
    // after its inputs, so a test gives just the cells it is about.
    Grid points = {first, second};
    // Starts at 2 because rows 0 and 1 are taken, and ends with kInstantPoints rows in all. The
    // mark in the first cell, the flow signal, is enough to make a point unused; units checks that
    // the derivation then spreads the mark over the cells after it.
    for (int i = 2; i < kInstantPoints; ++i)
        points << QStringList{kUnused};
    return points;
}

// The measuring range comes first and the signal range second, all as typed text: "0", "1.6", "4",
// "20" is 0 to 1.6 on a signal of 4 to 20. The default signal name suits a current transmitter; a
// frequency input or a sensor has to pass its own.
Companion MakeCompanion(const QString &role, const QString &lc0, const QString &lc1, const QString &s0,
                        const QString &s1, const QString &signal = QStringLiteral("mA无源"))
{
    Companion c;
    c.lx = role;
    c.lc0 = lc0, c.lc1 = lc1, c.scxhlc0 = s0, c.scxhlc1 = s1;
    c.tdxh = signal;
    return c;
}

// A water totalizer with a 0–1000 Hz vortex flowmeter, a 0–1.6 MPa pressure transmitter and a
// Pt100 in 0–200 ℃.
TotalizerFields WaterRecord()
{
    // The common starting record; a test changes just the fields it is about. The coefficient 1000
    // keeps the vortex formula easy to follow, as x × 3.6 × ρ / 1000. The working pressure jyy is
    // left blank on purpose: waterPoints checks that the set-up fills it, and the "nojyy" case
    // checks that a blank one is refused.
    TotalizerFields f;
    f.fbl = kVortex;
    f.xxhqcc = QStringLiteral("常规");
    f.jiezhi = kWater;
    f.fdh = kBothCompensation;
    f.lc1 = QStringLiteral("100");
    f.zdyxwc = QStringLiteral("0.101325");
    f.ybxs = QStringLiteral("1000");
    f.ezhi = QStringLiteral("t/h");
    f.xxhqc = QStringLiteral("GJ/h");
    return f;
}

// The order is part of the contract: the tests reach the flow input as [0], the pressure as [1]
// and the temperature as [2], and removeFirst and removeAt(1) count on it too.
QList<Companion> WaterCompanions()
{
    // The pressure transmitter gives 16 mA over 1.6 MPa, so 10 mA per MPa on top of 4 mA. The
    // Pt100's signal range is deliberately no help for its signal: a straight line over 100 to
    // 175.86 would give 134.137 at 90 ℃, while the table of FixedLookups gives the expected
    // 134.650.
    return {MakeCompanion(kFlowRole, "0", "100", "0", "1000", "Hz"),
            MakeCompanion(kPressureOnly, "0", "1.6", "4", "20"),
            MakeCompanion(kTemperatureOnly, "0", "200", "100", "175.86", "热电阻 Pt100")};
}

// One column as a single text, so that nine cells are compared at once and a failure shows them
// all.
QString Column(const Grid &g, int column)
{
    // QStringList::value gives an empty text where a row is too short, so short rows do not run
    // out of range. A blank cell shows as two separators side by side, which is why some expected
    // texts hold runs of spaces.
    QStringList out;
    for (const QStringList &row : g)
        out << row.value(column);
    return out.join(u' ');
}

} // namespace

// Checks the small conversion routines one at a time, before the later classes use them inside
// whole derivations: sensor signals, unit scaling, accuracy classes, companion roles, gas
// composition and flow coefficients. A slot with a partner ending in _data runs once for each row
// of it. When a derivation test and one of these fail together, the cause is most likely to be
// found here.
class TestTotalizerRoutines : public QObject {
    Q_OBJECT
private slots:
    // A sensor companion's signal through the shipped tables near and beyond their ends
    // (IEC 60751 Pt100: 390.1884 Ω at 849 ℃, 390.4811 Ω at 850 ℃; ITS-90 type K: 54.886 mV at
    // 1372 ℃). Beyond the table the point stops at its cell, naming the temperature, the
    // graduation and that no compensation signal can be computed, instead of storing a signal
    // of 0 or half a value.
    void companionSignalNearTableEnds_data()
    {
        // A row fills either the expected signal or the refusal. The test takes an empty refusal
        // to mean that the computation has to succeed.
        QTest::addColumn<QString>("signal");
        QTest::addColumn<double>("t");
        QTest::addColumn<QString>("expected"); // "0.0000"
        QTest::addColumn<QString>("refusal");
        // Between two table rows the signal is interpolated: halfway from 849 to 850 ℃ it is
        // (390.1884 + 390.4811) / 2 = 390.33475, shown as 390.3348.
        QTest::newRow("Pt100 inside") << "热电阻 Pt100" << 849.5 << "390.3348" << "";
        // The last row has no row after it to interpolate with, yet its own temperature is still
        // inside the table and has to give a signal.
        QTest::newRow("Pt100 at the last row") << "热电阻 Pt100" << 850.0 << "390.4811" << "";
        // Lies less than one table step beyond the end, so one of the two rows needed for
        // interpolation is there and the other is not. The refusal quotes the temperature with its
        // half degree, not rounded.
        QTest::newRow("Pt100 half a degree beyond") << "热电阻 Pt100" << 850.5 << ""
                                                    << "温度 850.5℃ 超出了 Pt100 分度表的范围，无法计算补偿信号！";
        QTest::newRow("Pt100 far beyond") << "热电阻 Pt100" << 900.0 << ""
                                          << "温度 900℃ 超出了 Pt100 分度表的范围，无法计算补偿信号！";
        QTest::newRow("K at the last row") << "热电偶 K" << 1372.0 << "54.8860" << "";
        QTest::newRow("K far beyond") << "热电偶 K" << 1400.0 << ""
                                      << "温度 1400℃ 超出了 K 分度表的范围，无法计算补偿信号！";
    }
    void companionSignalNearTableEnds()
    {
        QFETCH(QString, signal);
        QFETCH(double, t);
        QFETCH(QString, expected);
        QFETCH(QString, refusal);
        // Declared before the lookups and so destroyed after them. The lookups here are the
        // program's own and read the shipped tables, in contrast to the fixed ones used by most
        // tests below.
        TestEnv env;
        ProgramLookups lookups(*dm);
        CompanionRange row;
        // Set to 2 so that it differs from the 1 passed as the cell's row below. The refusal must
        // carry the position given by the caller, not the companion's own place in the list.
        row.row = 2;
        row.signalName = signal;
        // A start value that none of the expected signals can equal, so finding -1 afterwards
        // proves that a refused computation left the output alone.
        double value = -1;
        const Outcome o = CompensationSignalOf(row, kTemperatureOnly, t, lookups, 1, 4, &value);
        // The 1 and 4 are the cell that a refusal is to name; they come back as o.row and
        // o.column.
        QCOMPARE(o.message, refusal);
        QCOMPARE(o.ok, refusal.isEmpty());
        if (o.ok) {
            QCOMPARE(FormatFloat(QStringLiteral("0.0000"), value), expected);
        } else {
            QCOMPARE(value, -1.0); // no signal written
            QCOMPARE(o.row, 1);
            QCOMPARE(o.column, 4);
        }
        QVERIFY(env.seam.infos.isEmpty()); // the editor shows the refusal at the cell
    }

    void scaling_data()
    {
        // The figure going in is in t/h, or in m3/h for a volume unit, and the routine turns it
        // into the unit named. The t/h and m3/h rows therefore come back unchanged.
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("expected");
        QTest::newRow("t/h unchanged") << "t/h" << 3.6 << "3.6";
        QTest::newRow("m3/h unchanged") << "m3/h" << 1800.0 << "1800";
        QTest::newRow("kg/h × 1000") << "kg/h" << 3.6 << "3600";
        QTest::newRow("kg/s × 1000 / 3600") << "kg/s" << 3.6 << "1";
    }
    void scaling()
    {
        QFETCH(QString, unit);
        QFETCH(double, x);
        QFETCH(QString, expected);
        // Compared as text in the general number format, so a binary remainder from × 1000 / 3600
        // does not matter while a wrong factor still shows.
        QCOMPARE(GeneralNumberText(ScaleToFlowUnit(unit, x)), expected);
    }

    void heatScaling()
    {
        // 1 MJ/s is 3.6 GJ/h and 3600 MJ/h; per-hour scaling off leaves the per-second figure.
        QCOMPARE(GeneralNumberText(ScaleToHeatUnit(QStringLiteral("GJ/h"), true, 1)), QStringLiteral("3.6"));
        QCOMPARE(GeneralNumberText(ScaleToHeatUnit(QStringLiteral("MJ/h"), true, 1)), QStringLiteral("3600"));
        QCOMPARE(GeneralNumberText(ScaleToHeatUnit(QStringLiteral("MJ/s"), true, 1)), QStringLiteral("1"));
        // With the per-hour scaling off, just the step from MJ to GJ is left: 1500 / 1000 = 1.5.
        // With it on, the same figure would also be multiplied by 3600.
        QCOMPARE(GeneralNumberText(ScaleToHeatUnit(QStringLiteral("GJ/h"), false, 1500)), QStringLiteral("1.5"));
        QCOMPARE(TotalUnit(QStringLiteral("m3/h")), QStringLiteral("m3"));
        // Text that is no number counts as 0 and spaces around a number are ignored. A caller that
        // must tell a blank or mistyped cell from a real 0 has to check the text before it comes
        // here, as the derivations below do with their refusals.
        QCOMPARE(NumberOrZero(QStringLiteral("abc")), 0.0);
        QCOMPARE(NumberOrZero(QStringLiteral(" 2.5 ")), 2.5);
    }

    void permissibleError_data()
    {
        // An expected text of "kept" means that the class was not recognised and the text handed
        // in as the second argument came back unchanged. The recognised classes are shown with two
        // decimals whether or not the class was typed with 级.
        QTest::addColumn<QString>("jddj");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0.05") << "0.05级" << "±0.05%";
        QTest::newRow("0.1") << "0.1" << "±0.10%";
        QTest::newRow("0.2") << "0.2级" << "±0.20%";
        QTest::newRow("0.5") << "0.5" << "±0.50%";
        QTest::newRow("1.0") << "1.0级" << "±1.00%";
        QTest::newRow("other keeps") << "2.5" << "kept";
        // The class is matched by its value, not by its spelling, so a typed 1 gives the same text
        // as 1.0.
        QTest::newRow("1 is 1.0") << "1" << "±1.00%";
        // A typo is no class: never the class its digits make.
        QTest::newRow("letter O keeps") << "0.O5" << "kept";
        QTest::newRow("comma keeps") << "0,5" << "kept";
        QTest::newRow("text before keeps") << "级0.5" << "kept";
    }
    void permissibleError()
    {
        QFETCH(QString, jddj);
        QFETCH(QString, expected);
        QCOMPARE(PermissibleErrorText(jddj, QStringLiteral("kept")), expected);
    }

    void companionsByRole()
    {
        // The first companion of a role counts; a heat totalizer's supply and return roles
        // stand for pressure and temperature.
        const QList<Companion> list = {MakeCompanion(kReturnRole, "0", "150", "4", "20"),
                                       MakeCompanion(kFlowRole, "0", "50", "4", "20"),
                                       MakeCompanion(kFlowRole, "0", "99", "0", "1000"),
                                       MakeCompanion(kSupplyRole, "0", "150", "4", "20")};
        // The 80 is divided by the signal span of the flow companion. The list holds two flow
        // companions to show which one is taken: the first spans 16 and gives 5, the second spans
        // 1000 and would give 0.08.
        const CompanionRows rows = LocateCompanionRows(list, QStringLiteral("80"));
        QCOMPARE(rows.flow.row, 1);
        QCOMPARE(rows.pressure.row, 3);
        QCOMPARE(rows.temperature.row, 0);
        QCOMPARE(rows.flowSignalFactor, 5.0); // 80 / (20 − 4)
        // An empty list has no span to divide by. The factor is then 0 and the rows say that they
        // were not found, so a caller has to ask found() before it uses a row.
        const CompanionRows none = LocateCompanionRows({}, QStringLiteral("80"));
        QVERIFY(!none.flow.found());
        QCOMPARE(none.flowSignalFactor, 0.0);
    }

    void composition()
    {
        // The cells follow the order of the record's gas table and the result follows AGA 8, so
        // the routine reorders as well as dividing by 100: cell 4 goes to x[0] and cell 1 stays at
        // x[1]. Changing either order without the other would give densities of the wrong gas with
        // no message.
        QStringList cells(kGasComponents);
        cells[4] = QStringLiteral("96.5"); // CH4
        cells[1] = QStringLiteral("3.5");  // N2
        aga8::Composition x{};
        QVERIFY(CompositionFromCells(cells, &x).ok);
        QCOMPARE(x[0], 0.965); // methane, first in AGA 8
        QCOMPARE(x[1], 0.035); // nitrogen
        // A decimal comma makes the cell no number. The refusal has to name the component, since
        // the reader sees component names and no cell numbers.
        cells[5] = QStringLiteral("1,2");
        const Outcome bad = CompositionFromCells(cells, &x);
        QVERIFY(!bad.ok);
        QVERIFY2(bad.message.contains(QStringLiteral("C2H6")), qPrintable(bad.message));
    }

    void flowCoefficient()
    {
        double k = 0;
        // Δp 100 kPa, ρ 1, Qmax 10 t/h: 10 / √100000.
        QVERIFY(OrificeCoefficient(100, 1, 10, &k).ok);
        QCOMPARE(FormatFloat(QStringLiteral("0.000000"), k), QStringLiteral("0.031623"));
        // A differential pressure of 0 would put 0 under the root in the divisor, and a negative
        // density a negative number under it. Both are refused before an infinite or undefined
        // coefficient can reach the record.
        QCOMPARE(OrificeCoefficient(0, 1, 10, &k).message, QStringLiteral("数据计算有误，请确认数据！"));
        QCOMPARE(OrificeCoefficient(100, -1, 10, &k).message, QStringLiteral("数据计算有误，请确认数据！"));
        // C 0.6, ε 1, d 0.1 m, π 3.14159, β 0.5:
        // 3.14159 × 0.353553 × 0.01 × 0.6 / √0.9375 × 3.6 = 0.0247784.
        QVERIFY(OrificeReferenceCoefficient(0.6, 1, 0.1, 3.14159, 0.5, &k).ok);
        QCOMPARE(FormatFloat(QStringLiteral("0.000000"), k), QStringLiteral("0.024778"));
        // The 0.9375 of the case above is 1 − 0.5⁴. With β = 1 the same expression is 0, so the
        // divisor vanishes and the routine refuses.
        QCOMPARE(OrificeReferenceCoefficient(0.6, 1, 0.1, 3.14159, 1, &k).message,
                 QStringLiteral("数据计算有误，请确认数据！"));
        // Q 36 m3/h and K 100 /m3 give 1 Hz, and back.
        QCOMPARE(VortexFrequency(36, 100), 1.0);
        // The three vortex routines are one relation, frequency = flow × K / 3600, solved for each
        // of its parts. Here 1 × 3600 / 100 = 36, and going back 1 × 3600 / 36 = 100.
        double q = 0;
        QVERIFY(VortexFlow(1, 100, &q).ok);
        QCOMPARE(q, 36.0);
        QVERIFY(VortexCoefficient(1, 36, &k).ok);
        QCOMPARE(k, 100.0);
        // Each of the two routines refuses a 0 in its own divisor, the coefficient here and the
        // flow in the next line, and each with its own message, so that the reader learns which
        // figure to correct.
        QCOMPARE(VortexFlow(1, 0, &q).message, QStringLiteral("流量系数不能为零！"));
        QCOMPARE(VortexCoefficient(1, 0, &k).message, QStringLiteral("流量不能为零！"));
    }
};

// Checks the set-up of the nine points, which the derivation needs as its input. Points 1 to 5
// step the flow at one working state, 6 and 7 change the temperature and 8 and 9 the pressure.
// SetInstantaneousPoints also writes the record's working state: sz0, sz5, sz6 and, where blank,
// jyy and jcr. When it refuses, the grid and the record must stay as they were.
class TestInstantaneousPoints : public QObject {
    Q_OBJECT
private slots:
    void flowSignals_data()
    {
        QTest::addColumn<QString>("meter");
        // Four numbers in one text: the two ends of the signal range, then the two ends of the
        // flow range. The test hands them to MakeCompanion the other way round, since that takes
        // the measuring range first.
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("inputs");
        QTest::addColumn<QString>("sz0");
        // Electromagnetic, 4–20 mA: the first point is 4 + 16 / 20.
        QTest::newRow("electromagnetic") << kMagnetic << "4,20,0,100" << "4.80 8.00 12.00 16.00 20.00" << "12.00";
        // The frequency meter starts at the lower end itself and goes up by quarters, so 0.25 ×
        // 1000 = 250 at the second point. The electromagnetic meter differs at the first point
        // alone, which lies a twentieth of the span above the lower end.
        QTest::newRow("vortex") << kVortex << "0,1000,0,100" << "0.00 250.00 500.00 750.00 1000.00" << "500.00";
        // Orifice, 4–20 mA over 10–100 t/h: 4 + 16 × (10 / 100)².
        QTest::newRow("orifice") << kOrifice << "4,20,10,100" << "4.16000 8.00000 12.00000 16.00000 20.00000"
                                 << "12.00000";
    }
    void flowSignals()
    {
        QFETCH(QString, meter);
        QFETCH(QString, range);
        QFETCH(QString, inputs);
        QFETCH(QString, sz0);
        const QStringList r = range.split(u',');
        TotalizerFields f = WaterRecord();
        f.fbl = meter;
        QList<Companion> companions = WaterCompanions();
        companions[0] = MakeCompanion(kFlowRole, r[2], r[3], r[0], r[1]);
        Grid points;
        QString warning;
        const Outcome o = SetInstantaneousPoints(f, companions, &points, &warning);
        QVERIFY2(o.ok, qPrintable(o.message));
        // Just the five flow points are compared; the four compensation points after them are
        // checked in oneCompensation.
        QCOMPARE(Column(points.mid(0, 5), kSignal), inputs);
        // sz0 is the signal of the third point, half of the span for these meters. The accumulated
        // tests later take it as their flow signal.
        QCOMPARE(f.sz0, sz0);
    }

    void waterPoints()
    {
        // The working pressure and temperature are blank in this record, so the set-up has to
        // choose the state itself and write it back to jyy and jcr.
        TotalizerFields f = WaterRecord();
        Grid points;
        QString warning;
        QVERIFY(SetInstantaneousPoints(f, WaterCompanions(), &points, &warning).ok);
        QCOMPARE(points.size(), kInstantPoints);
        // One quantity changes at a time: the pressure stays at 0.600 while points 6 and 7 move
        // the temperature, and the temperature stays at 90.000 while points 8 and 9 move the
        // pressure. An error can so be put down to one compensation.
        QCOMPARE(Column(points, kPressure),
                 QStringLiteral("0.600 0.600 0.600 0.600 0.600 0.600 0.600 0.500 0.700"));
        QCOMPARE(Column(points, kTemperature),
                 QStringLiteral("90.000 90.000 90.000 90.000 90.000 70.000 60.000 90.000 90.000"));
        // The temperature goes to sz5 and the pressure to sz6, the reverse of their order in the
        // grid. The accumulated tests read them back in the same way.
        QCOMPARE(f.sz5, QStringLiteral("90.000"));
        QCOMPARE(f.sz6, QStringLiteral("0.600"));
        // The blank working state is taken from the flow points.
        QCOMPARE(f.jyy, QStringLiteral("0.600"));
        QCOMPARE(f.jcr, QStringLiteral("90.000"));
        QVERIFY(warning.isEmpty());
    }

    void heatPoints()
    {
        TotalizerFields f = WaterRecord();
        f.xxhqcc = kHeatKind;
        f.fdh = kSupplyReturn;
        QList<Companion> companions = WaterCompanions();
        companions[1].lx = kSupplyRole;
        companions[2].lx = kReturnRole;
        Grid points;
        QString warning;
        QVERIFY(SetInstantaneousPoints(f, companions, &points, &warning).ok);
        // In this mode the column kPressure holds the supply temperature and kTemperature the
        // return temperature. Code that reads these columns has to ask for the compensation mode
        // first, or it would take 90 ℃ for 90 MPa.
        QCOMPARE(Column(points, kPressure),
                 QStringLiteral("90.000 90.000 90.000 90.000 90.000 90.000 90.000 95.000 80.000"));
        QCOMPARE(Column(points, kTemperature),
                 QStringLiteral("30.000 30.000 30.000 30.000 30.000 35.000 25.000 30.000 30.000"));
        // Under supply and return compensation the working pressure is not taken from the points.
        QVERIFY(f.jyy.isEmpty());
        QCOMPARE(f.jcr, QStringLiteral("30.000"));
    }

    void rangeMiddle()
    {
        // Saturated steam: the working state lies in the middle of the companions' ranges,
        // 0.8 MPa and 100 ℃; temperature points ±5 %, pressure points ±10 %. A given working
        // pressure holds at the flow points.
        TotalizerFields f = WaterRecord();
        // Half of 1.6 MPa and half of 200 ℃ give the middle state. The other points follow from
        // it: 100 × 0.95 = 95, 100 × 1.05 = 105, 0.8 × 0.9 = 0.72 and 0.8 × 1.1 = 0.88.
        f.jiezhi = kSaturated;
        f.jyy = QStringLiteral("1.2");
        Grid points;
        QString warning;
        QVERIFY(SetInstantaneousPoints(f, WaterCompanions(), &points, &warning).ok);
        QCOMPARE(Column(points, kPressure),
                 QStringLiteral("1.200 1.200 1.200 1.200 1.200 0.800 0.800 0.720 0.880"));
        QCOMPARE(Column(points, kTemperature),
                 QStringLiteral("100.000 100.000 100.000 100.000 100.000 95.000 105.000 100.000 100.000"));
        // The typed 1.2 replaces the pressure at points 1 to 5 but not the middle state, which
        // goes to sz6 as 0.800. jyy keeps the text as typed and is not rewritten as 1.200.
        QCOMPARE(f.sz6, QStringLiteral("0.800"));
        QCOMPARE(f.jyy, QStringLiteral("1.2"));
    }

    void oneCompensation_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("inputs");
        QTest::addColumn<QString>("pressures");
        QTest::addColumn<QString>("temperatures");
        QTest::addColumn<QString>("sz5");
        QTest::addColumn<QString>("sz6");
        // Short for the unused mark, so that the rows below can be read beside the nine points.
        const QString u = kUnused;
        // Without temperature compensation points 6 and 7 have nothing to vary and are marked
        // unused as a whole, flow signal included. The temperature column is marked at all nine
        // points, and sz5 becomes 0, not blank.
        QTest::newRow("pressure only")
            << kPressureOnly << QStringLiteral("0.00 250.00 500.00 750.00 1000.00 %1 %1 1000.00 1000.00").arg(u)
            << QStringLiteral("0.600 0.600 0.600 0.600 0.600 %1 %1 0.500 0.700").arg(u)
            << QStringList(9, u).join(u' ') << "0" << "0.600";
        // The mirror of the row above: points 8 and 9 fall away with the pressure. The
        // compensation points that remain run at the top of the flow signal, 1000.00.
        QTest::newRow("temperature only")
            << kTemperatureOnly << QStringLiteral("0.00 250.00 500.00 750.00 1000.00 1000.00 1000.00 %1 %1").arg(u)
            << QStringList(9, u).join(u' ') << "90.000 90.000 90.000 90.000 90.000 70.000 60.000 ˉ ˉ" << "90.000"
            << "0";
    }
    void oneCompensation()
    {
        QFETCH(QString, mode);
        TotalizerFields f = WaterRecord();
        f.fdh = mode;
        Grid points;
        QString warning;
        QVERIFY(SetInstantaneousPoints(f, WaterCompanions(), &points, &warning).ok);
        QTEST(Column(points, kSignal), "inputs");
        QTEST(Column(points, kPressure), "pressures");
        QTEST(Column(points, kTemperature), "temperatures");
        QTEST(f.sz5, "sz5");
        QTEST(f.sz6, "sz6");
        // The signal column of the missing compensation must carry the mark at all nine points,
        // also at the flow points, or the derivation would look for a companion that the mode does
        // not use. Counting in the joined text works because the mark appears in no number.
        const int unusedSignals = Column(points, mode == kPressureOnly ? kTemperatureSignal : kPressureSignal).count(kUnused);
        QCOMPARE(unusedSignals, 9);
    }

    void refusals_data()
    {
        // The word names a change that the test makes to a good record. A new row needs its own
        // branch there; without one the record stays good, the set-up succeeds and the test fails
        // at its first check.
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        QTest::newRow("no flow companion") << "noflow" << "请在配套仪表页面上输入类型为“流量输入”的配套仪表！";
        QTest::newRow("falling signal")
            << "falling" << "配套仪表页面上类型为“流量输入”的仪表上必须键入流量输出信号范围，下限必须小于上限！";
        QTest::newRow("no K") << "nok" << "请输入流量系数k！";
        QTest::newRow("no medium") << "nomedium" << "请选择介质！";
        QTest::newRow("no mode") << "nomode" << "请选择补偿方式！";
        QTest::newRow("steam without its pressure companion") << "nopressure"
                                                               << "请在配套仪表页面上输入类型为“压力补偿”的配套仪表！";
        QTest::newRow("typo in working pressure") << "badjyy" << "基本信息的“工况压力”中的“0,6”不是有效的数字！";
    }
    void refusals()
    {
        QFETCH(QString, what);
        TotalizerFields f = WaterRecord();
        QList<Companion> companions = WaterCompanions();
        if (what == u"noflow")
            companions.removeFirst();
        // Puts the lower end of the signal, 2000, above the upper end of 1000.
        if (what == u"falling")
            companions[0].scxhlc0 = QStringLiteral("2000");
        if (what == u"nok")
            f.ybxs.clear();
        if (what == u"nomedium")
            f.jiezhi.clear();
        if (what == u"nomode")
            f.fdh = QStringLiteral("其它");
        // The medium is changed too: it is for saturated steam that the missing pressure companion
        // is expected to be refused.
        if (what == u"nopressure") {
            f.jiezhi = kSaturated;
            companions.removeAt(1);
        }
        if (what == u"badjyy")
            f.jyy = QStringLiteral("0,6");
        // Taken after the change and before the call, so that the checks below compare with
        // exactly what the set-up was given.
        const TotalizerFields before = f;
        // One cell stands for an earlier table. It has neither the size nor the content of a real
        // set-up, so a partial write would show at once.
        Grid points = {{QStringLiteral("kept")}};
        QString warning;
        const Outcome o = SetInstantaneousPoints(f, companions, &points, &warning);
        QVERIFY(!o.ok);
        QTEST(o.message, "message");
        QCOMPARE(points, (Grid{{QStringLiteral("kept")}}));
        QCOMPARE(f.sz0, before.sz0);
        QCOMPARE(f.jyy, before.jyy);
    }

    void superheatedWithOneCompensationWarns()
    {
        // A warning is no refusal: the outcome is ok and the nine points are there, while the text
        // tells the user that the density cannot be computed for this combination. A caller
        // therefore has to look at the warning even after a success.
        TotalizerFields f = WaterRecord();
        f.jiezhi = kSuperheated;
        f.fdh = kPressureOnly;
        Grid points;
        QString warning;
        QVERIFY(SetInstantaneousPoints(f, WaterCompanions(), &points, &warning).ok);
        QCOMPARE(warning, QStringLiteral("系统无法计算密度，请选择饱和蒸气！"));
        QCOMPARE(points.size(), kInstantPoints);
    }
};

// Checks what is derived from the points. DeriveInstantaneous works on the grid in place, point by
// point: compensation signals, density, then standard flow and, for a heat totalizer, heat.
// ComputeInstantaneousErrors comes after it, once the shown values are typed in. A cell or field
// that stops a derivation is named in the outcome by row and column or by field, and what was
// derived for earlier points stays.
class TestInstantaneousValues : public QObject {
    Q_OBJECT
private slots:
    void waterVortex()
    {
        TotalizerFields f = WaterRecord();
        f.jddj = QStringLiteral("0.2级");
        Grid points;
        QString warning;
        // The set-up has to come first, since the derivation reads the signals, pressures and
        // temperatures it writes.
        QVERIFY(SetInstantaneousPoints(f, WaterCompanions(), &points, &warning).ok);
        FixedLookups lookups;
        // Exactly the three temperatures that the set-up gives: 90 for most points, 70 for point 6
        // and 60 for point 7.
        lookups.density = {{90, 965.3}, {70, 977.8}, {60, 983.2}};
        const Outcome o = DeriveInstantaneous(f, WaterCompanions(), {}, lookups, &points);
        QVERIFY2(o.ok, qPrintable(o.message));
        // 0.6 MPa on 0–1.6 MPa / 4–20 mA: 4 + 0.6 × 10 = 10.000; 0.5 → 9.000; 0.7 → 11.000.
        QCOMPARE(Column(points, kPressureSignal),
                 QStringLiteral("10.000 10.000 10.000 10.000 10.000 10.000 10.000 9.000 11.000"));
        // Pt100 table 100 + 0.385 t: 90 ℃ → 134.650, 70 → 126.950, 60 → 123.100.
        QCOMPARE(Column(points, kTemperatureSignal),
                 QStringLiteral("134.650 134.650 134.650 134.650 134.650 126.950 123.100 134.650 134.650"));
        // The density is taken at the absolute pressure 0.7 + 0.101325 MPa.
        QCOMPARE(RoundDecimal(lookups.lastP, 6), 0.801325);
        // Vortex: x × 3.6 × ρ / K with K = 1000: 250 Hz at 965.3 → 868.7700; 1000 Hz at 977.8 → 3520.0800.
        QCOMPARE(Column(points, kStandard), QStringLiteral("0.0000 868.7700 1737.5400 2606.3100 3475.0800 "
                                                           "3520.0800 3539.5200 3475.0800 3475.0800"));
        // Row 5 is point 6, the one at 70 ℃. Its density shows that the temperature of each point
        // is used and not that of the working state.
        QCOMPARE(points[5][kDensity], QStringLiteral("977.8000"));
        // The derivation also turns the accuracy class into the permissible error of the record.
        QCOMPARE(f.yxwc, QStringLiteral("±0.20%"));
    }

    void units_data()
    {
        QTest::addColumn<QString>("meter");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("density");
        QTest::addColumn<QString>("standard");
        // m3/h: the density column reads "-" and a vortex meter takes 1000: 500 × 3.6 × 1000 / 1000.
        QTest::newRow("vortex m3/h") << kVortex << "m3/h" << "500" << "-" << "1800.0000";
        // kg/s: 1 Hz × 3.6 × 1000 / 1000 = 3.6 t/h = 1 kg/s.
        QTest::newRow("vortex kg/s") << kVortex << "kg/s" << "1" << "1000.0000" << "1.0000";
        // Electromagnetic, 12 mA on 4–20 with lc1 100: (12 − 4) × 1000 × 100 / 16 / 1000.
        QTest::newRow("electromagnetic t/h") << kMagnetic << "t/h" << "12" << "1000.0000" << "50.0000";
        // Orifice, m3/h so ρ = 1, K 0.5, Δp 100 kPa: 0.5 × √(8 × 1 × 100000 / 16) = 111.803.
        QTest::newRow("orifice m3/h") << kOrifice << "m3/h" << "12" << "-" << "111.803";
    }
    void units()
    {
        QFETCH(QString, meter);
        QFETCH(QString, unit);
        QFETCH(QString, x);
        TotalizerFields f = WaterRecord();
        f.fbl = meter;
        f.ezhi = unit;
        // Needed by the orifice row: with an orifice a blank differential pressure stops the
        // derivation, as the "nojdff" case shows.
        f.jdff = QStringLiteral("100");
        if (meter == kOrifice)
            f.ybxs = QStringLiteral("0.5");
        QList<Companion> companions = WaterCompanions();
        // The two meters with a current output read the signal on 4 to 20 mA, so 12 mA is the
        // middle of the span. The vortex rows keep the frequency range of the record's usual
        // companion.
        if (meter != kVortex)
            companions[0] = MakeCompanion(kFlowRole, "0", "100", "4", "20");
        FixedLookups lookups;
        // With 1000 kg/m3 the tonnes and the cubic metres are the same number, so a difference
        // between the rows comes from the unit and the meter alone.
        lookups.density = {{90, 1000}};
        // The cells are the flow signal, the pressure, the pressure signal still to be derived,
        // and the temperature. The derivation adds the cells after these.
        Grid points = {{x, "0.6", "", "90"}};
        for (int i = 1; i < kInstantPoints; ++i)
            points << QStringList{kUnused};
        const Outcome o = DeriveInstantaneous(f, companions, {}, lookups, &points);
        QVERIFY2(o.ok, qPrintable(o.message));
        QTEST(points[0][kDensity], "density");
        QTEST(points[0][kStandard], "standard");
        // The unused point went in as a single cell and comes out with the mark in the eight cells
        // from the pressure on. None of them may hold a figure or a blank.
        QCOMPARE(points[1].mid(kPressure, 8), QStringList(8, kUnused));
    }

    void heat_data()
    {
        QTest::addColumn<QString>("algorithm");
        QTest::addColumn<QString>("heat");
        // 500 Hz, K 1000, supply 90 ℃ (ρ 965.3, h 377.0), return 30 ℃ (ρ 995.7, h 126.6):
        // enthalpy: ms = mr = 500 × 965.3 / 10⁶ = 0.48265 t/s; 0.48265 × 250.4 = 120.85556 MJ/s
        // = 435.080 GJ/h.
        QTest::newRow("enthalpy") << QStringLiteral("比焓") << "435.080";
        // two densities: 0.48265 × 377.0 − 0.49785 × 126.6 = 118.93124 MJ/s = 428.152 GJ/h.
        QTest::newRow("two densities") << kTwoDensityAlgorithm << "428.152";
        // heat coefficient 1.1: 1.1 × (500 × 3.6 × 1000 / 1000 / 1000) × 60 = 118.8 → 427.680.
        QTest::newRow("heat coefficient") << kHeatCoefficientAlgorithm << "427.680";
    }
    void heat()
    {
        QFETCH(QString, algorithm);
        TotalizerFields f = WaterRecord();
        f.xxhqcc = kHeatKind;
        f.fdh = kSupplyReturn;
        f.bd1 = algorithm;
        // Has to be typed here: in the supply and return mode the pressure column holds a
        // temperature, so the points give no pressure for the water properties. Left blank, it is
        // refused.
        f.jyy = QStringLiteral("1.0");
        QList<Companion> companions = WaterCompanions();
        companions[1] = MakeCompanion(kSupplyRole, "0", "150", "4", "20");
        companions[2] = MakeCompanion(kReturnRole, "0", "150", "4", "20");
        FixedLookups lookups;
        // Two densities and two enthalpies that differ clearly, so that taking the supply value
        // for the return, or the other way round, gives a wrong heat in the first two algorithms.
        lookups.density = {{90, 965.3}, {30, 995.7}};
        lookups.enthalpy = {{90, 377.0}, {30, 126.6}};
        lookups.coefficient = 1.1;
        Grid points = {{"500", "90", "", "30"}};
        for (int i = 1; i < kInstantPoints; ++i)
            points << QStringList{kUnused};
        const Outcome o = DeriveInstantaneous(f, companions, {}, lookups, &points);
        QVERIFY2(o.ok, qPrintable(o.message));
        QCOMPARE(points[0][kDensity], QStringLiteral("965.3000"));
        QCOMPARE(points[0][kDensity2], QStringLiteral("995.7000"));
        // The standard flows of supply and return do not depend on the algorithm and are the same
        // in the three rows; just the heat below differs.
        QCOMPARE(points[0][kStandard], QStringLiteral("1737.5400"));  // 500 × 3.6 × 965.3 / 1000
        QCOMPARE(points[0][kStandard2], QStringLiteral("1792.2600")); // with 995.7
        QTEST(points[0][kHeatStandard], "heat");
    }

    void superheatedSteamByIf97_data()
    {
        QTest::addColumn<QString>("pressure"); // gauge pressure with zdyxwc 0.1 MPa
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<double>("volume");      // published specific volume, m3/kg
        QTest::addColumn<QString>("standard");   // 3.6 / v at 1000 Hz and K = 1000
        // The IAPWS-IF97 region 2 check point 700 K, 30 MPa (v = 0.00542946619 m3/kg, from the
        // published verification table, read below).
        QTest::newRow("700 K, 30 MPa") << "29.9" << "426.85" << 0.0 << "663.0486";
        // Steam at 1 MPa absolute and 500 ℃: v = 0.35411 m3/kg in the published steam tables;
        // 3.6 / 0.35411 = 10.1663 t/h.
        QTest::newRow("1 MPa, 500 ℃") << "0.9" << "500" << 0.35411 << "10.1663";
    }
    void superheatedSteamByIf97()
    {
        // The program's own IF97 routine behind the flow computation.
        QFETCH(QString, pressure);
        QFETCH(QString, temperature);
        QFETCH(double, volume);
        // Replaces the water density alone; all other properties remain the fixed ones of the
        // base.
        struct If97Lookups : FixedLookups {
            double WaterSteamDensity(double p, double t) const override { return WaterSteamProperties(p, t).Density; }
        } lookups;
        // A volume of 0 in the data row means that the figure is to be read from the table file,
        // by region, temperature in kelvin and pressure in MPa. These inputs are plain numbers
        // that parse to the same doubles, so comparing with == finds the row.
        if (volume == 0)
            for (const QStringList &r : ReadReferenceCsv(QStringLiteral("iapws_if97/if97_verification_regions_1_2_5.csv")))
                if (r.value(0) == u"2" && r.value(1).toDouble() == 700 && r.value(2).toDouble() == 30)
                    volume = r.value(3).toDouble();
        // Still 0 if the table has no such row. Without this check the test would go on to divide
        // 1 by it below.
        QVERIFY(volume > 0);
        TotalizerFields f = WaterRecord();
        f.jiezhi = kSuperheated;
        // Rounder than the usual 0.101325 so that the typed gauge pressures meet the published
        // states: 29.9 + 0.1 = 30 MPa and 0.9 + 0.1 = 1 MPa. The 426.85 ℃ is 700 − 273.15.
        f.zdyxwc = QStringLiteral("0.1");
        QList<Companion> companions = WaterCompanions();
        // The companions' ranges are widened to hold 29.9 MPa and 500 ℃. Both use a current
        // signal, so the Pt100 table plays no part.
        companions[1] = MakeCompanion(kPressureOnly, "0", "40", "4", "20");
        companions[2] = MakeCompanion(kTemperatureOnly, "0", "500", "4", "20");
        Grid points = {{"1000", pressure, "", temperature}};
        for (int i = 1; i < kInstantPoints; ++i)
            points << QStringList{kUnused};
        QVERIFY(DeriveInstantaneous(f, companions, {}, lookups, &points).ok);
        // The density must agree with the reciprocal of the published volume in all four decimals
        // shown: for 0.35411 that is 2.8240.
        QCOMPARE(points[0][kDensity], FormatFloat(QStringLiteral("0.0000"), 1 / volume));
        QTEST(points[0][kStandard], "standard");
    }

    void naturalGas()
    {
        TotalizerFields f = WaterRecord();
        f.jiezhi = kGas;
        FixedLookups lookups;
        lookups.gasDensity = 8.5;
        // Sized at once to the number of components, with all cells empty; an empty cell counts as
        // no share. Cell 4 is methane.
        QStringList composition(kGasComponents);
        composition[4] = QStringLiteral("100");
        Grid points = {{"500", "0.6", "", "20"}};
        for (int i = 1; i < kInstantPoints; ++i)
            points << QStringList{kUnused};
        QVERIFY(DeriveInstantaneous(f, WaterCompanions(), composition, lookups, &points).ok);
        QCOMPARE(lookups.lastGas[0], 1.0); // methane, as a fraction
        // Both arguments are converted before the call: 20 + 273.15 K, and 0.6 MPa gauge plus the
        // 0.101325 of the record. RoundDecimal takes off the binary remainder of the sums.
        QCOMPARE(RoundDecimal(lookups.lastT, 2), 293.15);
        QCOMPARE(RoundDecimal(lookups.lastP, 6), 0.701325);
        QCOMPARE(points[0][kStandard], QStringLiteral("15.3000")); // 500 × 3.6 × 8.5 / 1000
        // The same grid is derived again with one bad share. The refusal has to name the component
        // of cell 6.
        composition[6] = QStringLiteral("x");
        const Outcome bad = DeriveInstantaneous(f, WaterCompanions(), composition, lookups, &points);
        QVERIFY(!bad.ok);
        QVERIFY(bad.message.contains(QStringLiteral("C3H8")));
    }

    void stopsAtWhatItNeeds_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        // Row and column count from 0 while the message counts points from 1, so row 1 goes with
        // 第2点. A refusal about a field of the record has -1 for both and names the field instead;
        // one about a cell leaves the field empty.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("field");
        // Each message names the cell or field that holds what is missing or no number.
        QTest::newRow("blank signal is not 0") << "blank" << "第2点的“流量信号”尚未填写，请填写后再计算（空白不按 0 计）！" << 1 << 0 << "";
        QTest::newRow("typo in a pressure cell") << "typo" << "第2点的“压力值”中的“0,6”不是有效的数字！" << 1 << 1 << "";
        QTest::newRow("heat without working pressure") << "nojyy" << "基本信息的“工况压力”尚未填写，请填写后再计算（空白不按 0 计）！" << -1
                                                      << -1 << "jyy";
        QTest::newRow("orifice without differential pressure")
            << "nojdff" << "基本信息的“差压上限”尚未填写，请填写后再计算（空白不按 0 计）！" << -1 << -1 << "jdff";
        QTest::newRow("typo in the coefficient") << "badk" << "基本信息的“仪表系数”中的“1OOO”不是有效的数字！" << -1 << -1
                                                << "ybxs";
        QTest::newRow("typo in the atmospheric pressure")
            << "badatm" << "基本信息的“大气压力”中的“0.1O1325”不是有效的数字！" << -1 << -1 << "zdyxwc";
        QTest::newRow("vortex coefficient 0") << "zerok" << "基本信息的“仪表系数”为0，无法计算标准流量！" << -1 << -1
                                             << "ybxs";
        // The spec's words, then the range end typed as no number, named by the companion and
        // quoted; a blank end is asked for in the spec's words alone.
        QTest::newRow("pressure range not a number")
            << "badrange" << "请输入正确的压力补偿量程！配套仪表页面中类型为“压力补偿”的仪表，“量程范围”中的“1.6MPa”不是有效的数字！"
            << -1 << -1 << "szwd_sublljspt";
        QTest::newRow("pressure range blank") << "blankrange" << "请输入正确的压力补偿量程！" << -1 << -1
                                              << "szwd_sublljspt";
    }
    void stopsAtWhatItNeeds()
    {
        QFETCH(QString, what);
        TotalizerFields f = WaterRecord();
        QList<Companion> companions = WaterCompanions();
        // The second point has no flow signal, which is the "blank" case itself and so needs no
        // branch below. The refusals about fields must come out whatever the grid holds. Two rows
        // are enough here; the derivation does not insist on nine.
        Grid points = {{"500", "0.6", "", "90"}, {"", "0.6", "", "90"}};
        if (what == u"typo")
            points[1] = QStringList{"500", "0,6", "", "90"};
        // WaterRecord leaves jyy blank, so changing the mode is enough to make it missing. The
        // point is typed anew because its second cell is now a supply temperature.
        if (what == u"nojyy") {
            f.fdh = kSupplyReturn;
            points = {{"500", "90", "", "30"}};
        }
        // The record has no differential pressure, and the orifice is the meter that needs one.
        if (what == u"nojdff")
            f.fbl = kOrifice;
        if (what == u"badk")
            f.ybxs = QStringLiteral("1OOO");
        if (what == u"zerok")
            f.ybxs = QStringLiteral("0");
        if (what == u"badatm")
            f.zdyxwc = QStringLiteral("0.1O1325");
        if (what == u"badrange")
            companions[1].lc1 = QStringLiteral("1.6MPa");
        if (what == u"blankrange")
            companions[1].lc1.clear();
        FixedLookups lookups;
        lookups.density = {{90, 965.3}};
        const Outcome o = DeriveInstantaneous(f, companions, {}, lookups, &points);
        QVERIFY(!o.ok);
        QTEST(o.message, "message");
        QTEST(o.row, "row");
        QTEST(o.column, "column");
        QTEST(o.field, "field");
        // Point 1 was finished before point 2 stopped the run: 500 × 3.6 × 965.3 / 1000 = 1737.54.
        // A caller that shows the grid after a refusal so shows the good points too.
        if (what == u"blank" || what == u"typo") // the point before keeps what it was given
            QCOMPARE(points[0][kStandard], QStringLiteral("1737.5400"));
    }

    // A state outside the property routine's range stops "重新计算" at that point, naming the
    // cell that lies outside (a pressure typed in kPa into an MPa cell, 2500 ℃, a negative
    // pressure): no standard flow is derived from a density of 0.
    void statesOutsideTheirRange_data()
    {
        // The column is the cell that the refusal has to name. The message quotes that cell as
        // typed and adds the state really passed on, with the absolute pressure, so that a wrong
        // unit can be seen.
        QTest::addColumn<QString>("medium");
        QTest::addColumn<QString>("pressure");
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("message");
        // 600 + 0.101325 MPa lies above the 100 MPa that IAPWS-IF97 reaches.
        QTest::newRow("water, 600 typed into the MPa cell")
            << kWater << "600" << "90" << int(kPressure)
            << "第2点的“压力值”“600”超出水和水蒸气物性（IAPWS-IF97）的计算范围（压力 600.101325 MPa，温度 90 ℃），无法求得密度！";
        // IAPWS-IF97 ends below 2000 ℃.
        QTest::newRow("water, 2500 ℃")
            << kWater << "0.6" << "2500" << int(kTemperature)
            << "第2点的“温度值”“2500”超出水和水蒸气物性（IAPWS-IF97）的计算范围（压力 0.701325 MPa，温度 2500 ℃），无法求得密度！";
        // −1 + 0.101325 MPa is no absolute pressure.
        QTest::newRow("water, negative pressure")
            << kWater << "-1" << "90" << int(kPressure)
            << "第2点的“压力值”“-1”超出水和水蒸气物性（IAPWS-IF97）的计算范围（压力 -0.898675 MPa，温度 90 ℃），无法求得密度！";
        // 380 ℃ and 25.001325 MPa lie above the region 2–3 boundary (about 20.5 MPa at 653.15 K):
        // region 3, which is not computed.
        QTest::newRow("water in region 3")
            << kWater << "24.9" << "380" << int(kPressure)
            << "第2点的“压力值”“24.9”超出水和水蒸气物性（IAPWS-IF97）的计算范围（压力 25.001325 MPa，温度 380 ℃），无法求得密度！";
        // AGA 8 covers −130 ℃ to 400 ℃ and up to 280 MPa.
        QTest::newRow("natural gas, 2500 ℃")
            << kGas << "0.6" << "2500" << int(kTemperature)
            << "第2点的“温度值”“2500”超出天然气物性（AGA 8）的计算范围（压力 0.701325 MPa，温度 2500 ℃），无法求得密度！";
        // 100 MPa lies inside the 280 MPa of the method, but methane's Z there (about 1.6) lies
        // beyond the density bracket (Z 0.4 … 1.2): no density found, not "outside the range".
        QTest::newRow("natural gas, 100 MPa: inside the range, no density found")
            << kGas << "100" << "20" << int(kPressure)
            << "第2点的“压力值”“100”：天然气物性（AGA 8）在该状态（压力 100.101325 MPa，温度 20 ℃）下求不出密度！";
        // Unlike the row above, this pressure lies beyond the method's own limit, so the words are
        // those for a state outside the range.
        QTest::newRow("natural gas, 600 MPa")
            << kGas << "600" << "20" << int(kPressure)
            << "第2点的“压力值”“600”超出天然气物性（AGA 8）的计算范围（压力 600.101325 MPa，温度 20 ℃），无法求得密度！";
        // Neither IF97 (above 100 MPa) nor the superheated table (0.1 … 21.5 MPa) has it.
        QTest::newRow("superheated steam, 600 MPa")
            << kSuperheated << "600" << "300" << int(kPressure)
            << "第2点的“压力值”“600”超出水和水蒸气物性（IAPWS-IF97）及水蒸气表的计算范围（压力 600.101325 MPa，温度 300 ℃），无法求得密度！";
    }
    void statesOutsideTheirRange()
    {
        QFETCH(QString, medium);
        QFETCH(QString, pressure);
        QFETCH(QString, temperature);
        TotalizerFields f = WaterRecord();
        f.jiezhi = medium;
        QList<Companion> companions = WaterCompanions();
        companions[1] = MakeCompanion(kPressureOnly, "0", "40", "4", "20");
        QStringList composition(kGasComponents);
        composition[4] = QStringLiteral("100"); // methane
        // Takes the program's own equations, since the limits of their ranges are the subject here
        // and fixed values have none.
        EquationLookups lookups;
        // Point 1 in range; point 2 still holds the values of an earlier derivation.
        Grid points = TwoPoints({"500", "0.6", "", "20"},
                                {"500", pressure, "stale", temperature, "stale", "stale", "stale"});
        const Outcome o = DeriveInstantaneous(f, companions, composition, lookups, &points);
        QVERIFY(!o.ok);
        QTEST(o.message, "message");
        QCOMPARE(o.row, 1);
        QTEST(o.column, "column");
        // Point 1 keeps its new values; point 2 keeps no derived value its inputs do not give.
        QVERIFY(!points[0][kStandard].isEmpty() && points[0][kStandard] != QStringLiteral("0.0000"));
        // The inputs sit in cells 0, 1 and 3, so the four stale cells, 2, 4, 5 and 6, are the
        // pressure signal, the temperature signal, the density and the standard flow. All four are
        // emptied, the signals included, although it is the density that could not be found.
        for (int column : {kPressureSignal, kTemperatureSignal, kDensity, kStandard})
            QVERIFY2(points[1].value(column).isEmpty(), qPrintable(points[1].value(column)));
    }

    // The heat of a heat totalizer stops where the water table has no enthalpy or the
    // heat-coefficient table no coefficient.
    void heatOutsideTheTables_data()
    {
        QTest::addColumn<QString>("algorithm");
        QTest::addColumn<QString>("supply");
        QTest::addColumn<QString>("ret");
        // What the fixed coefficient table answers. A positive figure would be a coefficient; the
        // 0 goes with a refusal at the supply cell and the -1 with one at the return cell.
        QTest::addColumn<double>("coefficient");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("message");
        // The fixed water table has enthalpies at 90 and 30 ℃ only.
        QTest::newRow("supply enthalpy") << QStringLiteral("比焓") << "95" << "30" << 0.0 << int(kPressure)
                                         << "第1点的“供温温度值”“95”超出水的物性表的计算范围（压力 1 MPa，温度 95 ℃），无法求得比焓！";
        QTest::newRow("return enthalpy") << QStringLiteral("比焓") << "90" << "25" << 0.0 << int(kTemperature)
                                         << "第1点的“回温温度值”“25”超出水的物性表的计算范围（压力 1 MPa，温度 25 ℃），无法求得比焓！";
        // The coefficient table holds supply temperatures of 50 to 95 ℃.
        QTest::newRow("supply below the coefficient table")
            << kHeatCoefficientAlgorithm << "40" << "30" << 0.0 << int(kPressure)
            << "第1点的“供温温度值”“40”超出热系数表的计算范围（供温 40 ℃，回温 30 ℃），无法求得热系数！";
        QTest::newRow("return not below supply")
            << kHeatCoefficientAlgorithm << "60" << "70" << -1.0 << int(kTemperature)
            << "第1点的“回温温度值”“70”超出热系数表的计算范围（供温 60 ℃，回温 70 ℃），无法求得热系数！";
    }
    void heatOutsideTheTables()
    {
        QFETCH(QString, algorithm);
        QFETCH(QString, supply);
        QFETCH(QString, ret);
        QFETCH(double, coefficient);
        TotalizerFields f = WaterRecord();
        f.xxhqcc = kHeatKind;
        f.fdh = kSupplyReturn;
        f.bd1 = algorithm;
        f.jyy = QStringLiteral("1.0");
        QList<Companion> companions = WaterCompanions();
        companions[1] = MakeCompanion(kSupplyRole, "0", "150", "4", "20");
        companions[2] = MakeCompanion(kReturnRole, "0", "150", "4", "20");
        FixedLookups lookups;
        // Has a density for each temperature in the rows, so that the density cannot be what stops
        // the run. The enthalpies below lack 95 and 25 ℃ on purpose.
        lookups.density = {{95, 961.9}, {90, 965.3}, {70, 977.8}, {60, 983.2}, {40, 992.2}, {30, 995.7}, {25, 997.0}};
        lookups.enthalpy = {{90, 377.0}, {30, 126.6}};
        lookups.coefficient = coefficient;
        // In the supply and return mode the second cell is the supply temperature and the fourth
        // the return temperature, which is why the refusals name kPressure for the supply.
        Grid points = TwoPoints({"500", supply, "", ret}, {kUnused});
        const Outcome o = DeriveInstantaneous(f, companions, {}, lookups, &points);
        QVERIFY(!o.ok);
        QTEST(o.message, "message");
        QCOMPARE(o.row, 0);
        QTEST(o.column, "column");
        // No heat may be left in the point: an enthalpy of 0 taken as a value would otherwise give
        // a plausible figure.
        QVERIFY(points[0].value(kHeatStandard).isEmpty());
    }

    // The composition must be there, hold no negative share and sum to 100 % within ±0.001 %
    // (the density query window's tolerance for per cent).
    void compositionChecked_data()
    {
        // Lists just the components with a share; the others stay blank. The message is empty
        // where the composition has to be accepted.
        QTest::addColumn<QStringList>("shares"); // component name = per cent
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("column");
        QTest::newRow("blank (a new record)") << QStringList()
                                              << "“天然气组分”表尚未输入，请在“配套仪表、通道设定”页输入天然气各组分的摩尔百分数！" << -1;
        QTest::newRow("10 %") << QStringList{"CH4=10"} << "“天然气组分”表的摩尔百分数合计为10，必须为100（允许偏差±0.001）！" << -1;
        QTest::newRow("1000 %") << QStringList{"CH4=1000"}
                                << "“天然气组分”表的摩尔百分数合计为1000，必须为100（允许偏差±0.001）！" << -1;
        // 110 − 10 = 100, but a share cannot be negative.
        QTest::newRow("negative share") << QStringList{"CH4=110", "N2=-10"}
                                        << "“天然气组分”表中“N2”的值“-10”为负数，组分不能为负！" << 1;
        QTest::newRow("99.998 % is outside") << QStringList{"CH4=90", "N2=9.998"}
                                             << "“天然气组分”表的摩尔百分数合计为99.998，必须为100（允许偏差±0.001）！" << -1;
        // Misses 100 by 0.0005 and passes, while 99.998 above misses by 0.002 and does not. The
        // next row lies on the limit itself and has to pass as well.
        QTest::newRow("99.9995 % is inside") << QStringList{"CH4=90", "N2=9.9995"} << "" << -1;
        QTest::newRow("100.001 % is inside") << QStringList{"CH4=90.001", "N2=10"} << "" << -1;
    }
    void compositionChecked()
    {
        QFETCH(QStringList, shares);
        QFETCH(QString, message);
        QStringList composition(kGasComponents);
        for (const QString &share : shares) {
            const QString name = share.section(u'=', 0, 0);
            // Finds the cell by the component's name, so the data rows need not know the order of
            // the table. A name that is not in the list would set nothing and show up as a wrong
            // sum.
            for (int i = 0; i < kGasComponents; ++i)
                if (name == QLatin1String(kGasComponentNames[i]))
                    composition[i] = share.section(u'=', 1);
        }
        TotalizerFields f = WaterRecord();
        f.jiezhi = kGas;
        FixedLookups lookups;
        lookups.gasDensity = 8.5;
        Grid points = TwoPoints({"500", "0.6", "", "20"}, {kUnused});
        const Outcome o = DeriveInstantaneous(f, WaterCompanions(), composition, lookups, &points);
        QCOMPARE(o.message, message);
        QCOMPARE(o.ok, message.isEmpty());
        if (o.ok) {
            QCOMPARE(points[0][kStandard], QStringLiteral("15.3000")); // 500 × 3.6 × 8.5 / 1000
            return;
        }
        // The refusal names the composition table as the field. The column is the cell of a
        // negative share, 1 for N2, or -1 where the sum as a whole is at fault.
        QCOMPARE(o.field, QStringLiteral("szwd_sublljs5"));
        QTEST(o.column, "column");
        QVERIFY(points[0].value(kStandard).isEmpty());
        // The accumulated tests read the composition through the same check.
        f.sz0 = QStringLiteral("500"), f.sz5 = QStringLiteral("20"), f.sz6 = QStringLiteral("0.6");
        // Copies the flow signal and sets the test time, so that the composition is the one thing
        // left to refuse. It has to follow the line above, from which it takes sz0.
        SetAccumulatedFlowPoints(f);
        QCOMPARE(DeriveAccumulatedFlow(f, WaterCompanions(), {}, composition, lookups).message, message);
        QVERIFY(f.l1bzz.isEmpty());
    }

    void keepingDensity()
    {
        // The typed density stays; the pressure signal is linear whatever the companion.
        TotalizerFields f = WaterRecord();
        // The sixth cell is the typed density, filled at the first point and blank at the second.
        // The pressure signal is 4 + 0.8 × 10 = 12.
        Grid points = {{"500", "0.8", "", "90", "", "12.34"}, {"250", "0.8", "", "90", "", ""}};
        for (int i = 2; i < kInstantPoints; ++i)
            points << QStringList{kUnused};
        // Left without any density. If the computation asked for one it would get 0, so the
        // 12.3400 below shows that the typed figure was used.
        FixedLookups lookups;
        const Outcome o = DeriveInstantaneousKeepingDensity(f, WaterCompanions(), lookups, &points);
        QVERIFY2(o.ok, qPrintable(o.message + QString::number(o.row) + QString::number(o.column)));
        QCOMPARE(points[0][kPressureSignal], QStringLiteral("12.000"));
        QCOMPARE(points[0][kDensity], QStringLiteral("12.3400"));
        QCOMPARE(points[0][kStandard], QStringLiteral("22.2120")); // 500 × 3.6 × 12.34 / 1000
        // A blank density is read as 0 and the run goes on. A blank flow signal in the full
        // derivation is refused instead; the two must not be brought into line without changing
        // this check.
        QCOMPARE(points[1][kDensity], QStringLiteral("0.0000"));   // blank counts 0
        QCOMPARE(points[1][kStandard], QStringLiteral("0.0000"));
    }

    void errors()
    {
        TotalizerFields f;
        const QString u = kUnused;
        Grid points;
        // Full width is needed because the cells below are set with the index operator, which must
        // not go beyond the end of a row.
        for (int i = 0; i < kInstantPoints; ++i)
            points << QStringList(kInstantColumns);
        points[0][kStandard] = "10.0000", points[0][kShown] = "10.0200"; // 0.20
        points[1][kStandard] = "", points[1][kShown] = "1";              // no standard: skipped
        points[2][kStandard] = u, points[2][kShown] = u;                 // skipped
        points[3][kStandard] = "20", points[3][kShown] = "19.91";        // −0.45
        points[4][kStandard] = "10", points[4][kShown] = "10.03";        // 0.30, its return −0.40 is larger
        points[4][kStandard2] = "10", points[4][kShown2] = "9.96";
        points[5][kHeatStandard] = "4", points[5][kHeatShown] = "4.1";   // heat 2.50, not in sjzdwc
        QVERIFY(ComputeInstantaneousErrors(f, &points).ok);
        // Nine cells and eight separators: points 2 and 3 are blank between 0.20 and -0.45, and
        // points 6 to 9 after -0.40. Point 5 shows one error for its two flows, the one of larger
        // magnitude, with its sign.
        QCOMPARE(Column(points, kError), QStringLiteral("0.20   -0.45 -0.40    "));
        QCOMPARE(points[5][kHeatError], QStringLiteral("2.50"));
        // The largest error by magnitude, kept with its sign: 0.45 is more than 0.40. The 2.50 of
        // the heat stays out, as this field takes the flow errors alone.
        QCOMPARE(f.sjzdwc, QStringLiteral("-0.45"));
        // A typo stops the flow pass before sjzdwc is written, naming its cell.
        points[3][kShown] = QStringLiteral("19.9l");
        // Reset so that the check below can tell a field left alone from one that was written with
        // the same figure again.
        f.sjzdwc = QStringLiteral("kept");
        const Outcome bad = ComputeInstantaneousErrors(f, &points);
        QCOMPARE(bad.message, QStringLiteral("第4点的“显示值”中的“19.9l”不是有效的数字！"));
        QCOMPARE(bad.row, 3);
        QCOMPARE(bad.column, int(kShown));
        QCOMPARE(f.sjzdwc, QStringLiteral("kept"));
        TotalizerFields empty;
        // A table without any values is no refusal: the result is ok with a largest error of 0.00.
        Grid none(kInstantPoints, QStringList(kInstantColumns));
        QVERIFY(ComputeInstantaneousErrors(empty, &none).ok);
        QCOMPARE(empty.sjzdwc, QStringLiteral("0.00"));
    }

    // A standard of 0 has no relative error: a message naming the cell, not 0.00 (and not as the
    // record's largest error).
    void errorsAgainstZero_data()
    {
        QTest::addColumn<int>("standardColumn");
        QTest::addColumn<int>("shownColumn");
        QTest::addColumn<QString>("message");
        QTest::newRow("flow") << int(kStandard) << int(kShown) << "第2点的“标准值”为0，无法计算相对误差！";
        QTest::newRow("return flow") << int(kStandard2) << int(kShown2) << "第2点的“标准值2”为0，无法计算相对误差！";
        QTest::newRow("heat") << int(kHeatStandard) << int(kHeatShown) << "第2点的“热能标准值”为0，无法计算相对误差！";
    }
    void errorsAgainstZero()
    {
        QFETCH(int, standardColumn);
        QFETCH(int, shownColumn);
        TotalizerFields f;
        f.sjzdwc = QStringLiteral("kept");
        Grid points(kInstantPoints, QStringList(kInstantColumns));
        // A good point before the bad one, with an error of 0.20. The run could have written that
        // as the largest error before it met the 0, and the check on sjzdwc shows that it does
        // not.
        points[0][kStandard] = "10.0000", points[0][kShown] = "10.0200";
        // Both flow cells are good first, then the cells named by the row are overwritten. So the
        // 0 standard is the one fault of the point, also in the rows for the return flow and the
        // heat.
        points[1][kStandard] = "20", points[1][kShown] = "20";
        points[1][standardColumn] = QStringLiteral("0.0000");
        points[1][shownColumn] = QStringLiteral("180.0");
        points[1][kError] = points[1][kHeatError] = QStringLiteral("old");
        const Outcome o = ComputeInstantaneousErrors(f, &points);
        QVERIFY(!o.ok);
        QTEST(o.message, "message");
        QCOMPARE(o.row, 1);
        QTEST(o.column, "standardColumn");
        QCOMPARE(points[1][kHeatError], QStringLiteral("old"));
        // The heat errors come in a pass of their own after the flow pass. With a 0 in the heat
        // standard the flow errors are already written by then, so nothing is claimed about them
        // for that row.
        if (standardColumn != kHeatStandard) {
            QCOMPARE(points[1][kError], QStringLiteral("old"));
            QCOMPARE(f.sjzdwc, QStringLiteral("kept"));
        }
    }
};

// Checks the accumulated tests, which run in a fixed order. The set-up takes the working state
// from sz0, sz5 and sz6, gives the test time and clears old results; the derivation then fills the
// signals and the standard total; the error step compares that total with the initial and final
// readings and copies the error to sz1 or sz2. Flow and heat follow the same path with their own
// fields.
class TestAccumulatedTests : public QObject {
    Q_OBJECT
private slots:
    void flowSetUp()
    {
        TotalizerFields f = WaterRecord();
        f.sz0 = QStringLiteral("500.00");
        // Results of an earlier run. The set-up has to clear them, or a new total could be read
        // beside an old error.
        f.l1bzz = f.l1csz = f.l1zzz = f.l1cz = f.l1wc = f.fzr = QStringLiteral("old");
        SetAccumulatedFlowPoints(f);
        QCOMPARE(f.l1xh, QStringLiteral("500.00"));
        // The test time in seconds; the expected totals below are worked with it.
        QCOMPARE(f.l1sj, QStringLiteral("660.000"));
        QVERIFY(f.l1bzz.isEmpty() && f.l1csz.isEmpty() && f.l1zzz.isEmpty() && f.l1cz.isEmpty() && f.l1wc.isEmpty()
                && f.fzr.isEmpty());
    }

    void flowTotals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("rate");
        // 500 Hz, K 1000, 660 s at 965.3 kg/m3: 500 × 965.3 × 3.6 / 3600 / 1000 × 660 = 318.549 t,
        // 965.3 × 3.6 × 500 / 1000 = 1737.54 t/h.
        QTest::newRow("vortex t/h") << "vortex" << "318.5490" << "1737.5400";
        // The unit applies to the total as well as to the rate: both are 1000 times the figures in
        // t/h.
        QTest::newRow("vortex kg/h") << "kg" << "318549.0000" << "1737540.0000";
        // Orifice in m3/h (ρ = 1), 12 mA on 4–20, Δp 100 kPa, K 0.5: r = √50000;
        // 0.5 / 3600 × 660 × r = 20.497, r × 0.5 = 111.803.
        QTest::newRow("orifice m3/h") << "orifice" << "20.497" << "111.803";
        // Natural gas at 5 kg/m3: 1.65 and 9.0, by bd0 / Z × (500 + 101.325) / 101.325 × 293.15 /
        // 293.15 = 0.998 / 0.9 × 5.934616 = 6.580830 at standard conditions.
        QTest::newRow("natural gas") << "gas" << "10.8584" << "59.2275";
    }
    void flowTotals()
    {
        QFETCH(QString, kind);
        TotalizerFields f = WaterRecord();
        // The state has to be in the record before the set-up is called, which copies sz0 to l1xh.
        f.sz0 = QStringLiteral("500"), f.sz5 = QStringLiteral("90"), f.sz6 = QStringLiteral("0.6");
        SetAccumulatedFlowPoints(f);
        QList<Companion> companions = WaterCompanions();
        QStringList firstPoint;
        QStringList composition(kGasComponents);
        FixedLookups lookups;
        lookups.density = {{90, 965.3}};
        if (kind == u"kg")
            f.ezhi = QStringLiteral("kg/h");
        if (kind == u"orifice") {
            f.fbl = kOrifice, f.ezhi = QStringLiteral("m3/h"), f.ybxs = QStringLiteral("0.5"), f.jdff = QStringLiteral("100");
            // Overwrites what the set-up copied from sz0, because 500 Hz has no meaning on the 4
            // to 20 mA of the orifice.
            f.l1xh = QStringLiteral("12");
            companions[0] = MakeCompanion(kFlowRole, "0", "100", "4", "20");
        }
        if (kind == u"gas") {
            f.jiezhi = kGas, f.bd0 = QStringLiteral("0.998");
            lookups.gasDensity = 5;
            composition[4] = QStringLiteral("100");
            // The first instantaneous point supplies what the gas needs beyond the record: its
            // pressure of 0.5 MPa, its 20 ℃ and, in the tenth cell, the 0.9 used as Z. The
            // conversion to standard conditions takes these and not the 0.6 MPa and 90 ℃ of the
            // working state.
            firstPoint = QStringList{"500", "0.5", "", "20", "", "", "", "", "", "0.9"};
        }
        const Outcome o = DeriveAccumulatedFlow(f, companions, firstPoint, composition, lookups);
        QVERIFY2(o.ok, qPrintable(o.message));
        QTEST(f.l1bzz, "total");
        QTEST(f.fzr, "rate");
        // The working state's signals: 0.6 MPa on 4–20 mA, 90 ℃ on the Pt100 table.
        QCOMPARE(f.ljllyl, QStringLiteral("10.000"));
        QCOMPARE(f.ljllwd, QStringLiteral("134.650"));
        if (kind == u"vortex")
            QCOMPARE(RoundDecimal(lookups.lastP, 6), 0.701325);
    }

    void supplyReturnFlow()
    {
        // Under supply and return compensation the pressure signal is the supply temperature
        // itself and the water density comes from the water table at the supply temperature.
        TotalizerFields f = WaterRecord();
        f.fdh = kSupplyReturn, f.xxhqcc = kHeatKind;
        // In this mode sz6 is the supply temperature and sz5 the return temperature, as heatPoints
        // fills them from the same two columns.
        f.sz0 = QStringLiteral("500"), f.sz5 = QStringLiteral("30"), f.sz6 = QStringLiteral("90");
        SetAccumulatedFlowPoints(f);
        QList<Companion> companions = WaterCompanions();
        companions[1].lx = kSupplyRole, companions[2].lx = kReturnRole;
        FixedLookups lookups;
        // The density map stays empty, so the expected total can be reached through the water
        // table alone: 500 × 965.3 × 3.6 / 3600 / 1000 × 660 = 318.549.
        lookups.waterTable = 965.3;
        QVERIFY(DeriveAccumulatedFlow(f, companions, {}, QStringList(kGasComponents), lookups).ok);
        QCOMPARE(f.ljllyl, QStringLiteral("90.000"));
        QCOMPARE(lookups.lastP, 0.0);
        // lastP is 0 from the start, so the check above it proves little alone. The 90 here shows
        // that a lookup was made, and with it that the pressure passed was 0.
        QCOMPARE(lookups.lastT, 90.0);
        QCOMPARE(f.l1bzz, QStringLiteral("318.5490"));
    }

    void flowErrors()
    {
        TotalizerFields f;
        f.l1bzz = QStringLiteral("318.5490");
        f.l1csz = QStringLiteral("1234.5"), f.l1zzz = QStringLiteral("1553.1");
        QVERIFY(ComputeAccumulatedFlowErrors(f).ok);
        // 1553.1 − 1234.5 = 318.6, at one decimal because the initial value has one.
        QCOMPARE(f.l1cz, QStringLiteral("318.6")); // the initial value's decimals
        // (318.6 − 318.549) × 100 / 318.549 = 0.0160.
        QCOMPARE(f.l1wc, QStringLiteral("0.02"));
        QCOMPARE(f.sz1, QStringLiteral("0.02"));
        f.l1zzz = QStringLiteral("");
        QCOMPARE(ComputeAccumulatedFlowErrors(f).message, gridtexts::NotEnteredMessage(QStringLiteral("“终止值”")));
        // A typo is named and quoted at its field.
        f.l1zzz = QStringLiteral("155O.1");
        Outcome typo = ComputeAccumulatedFlowErrors(f);
        QCOMPARE(typo.message, QStringLiteral("“终止值”中的“155O.1”不是有效的数字！"));
        QCOMPARE(typo.field, QStringLiteral("l1zzz"));
        // The final value still holds its typo, yet the refusal is about the initial value: it is
        // read first. A change of that order would make this check fail.
        f.l1csz = QStringLiteral("1234,5");
        typo = ComputeAccumulatedFlowErrors(f);
        QCOMPARE(typo.message, QStringLiteral("“初始值”中的“1234,5”不是有效的数字！"));
        QCOMPARE(typo.field, QStringLiteral("l1csz"));
        f.l1csz = QStringLiteral("1234.5");
        f.l1zzz = QStringLiteral("1553.1");
        // Both readings are good again, so the standard total of 0 is the one thing left to
        // refuse, and the earlier error must stay.
        f.l1bzz = QStringLiteral("0.0000");
        f.l1wc = QStringLiteral("kept");
        const Outcome zero = ComputeAccumulatedFlowErrors(f);
        QVERIFY(!zero.ok);
        QCOMPARE(zero.field, QStringLiteral("l1bzz"));
        QCOMPARE(f.l1wc, QStringLiteral("kept"));
    }

    void heat_data()
    {
        QTest::addColumn<QString>("algorithm");
        QTest::addColumn<QString>("heat");
        // M1 = 318.549 t at ρ1 965.3 (supply 90 ℃, working pressure 1.0 MPa).
        // k = 1.1: Q = 1.1 × 60 × 318.549 / 965.3 × 3600 = 78408 MJ = 78.408 GJ.
        QTest::newRow("heat coefficient") << kHeatCoefficientAlgorithm << "78.408";
        // enthalpy: 318.549 × (377.0 − 126.6) = 79764.67 MJ.
        QTest::newRow("enthalpy") << QStringLiteral("比焓") << "79.765";
        // two densities, M2 = 328.581 t at 995.7: 318.549 × 377.0 − 328.581 × 126.6 = 78494.62 MJ.
        QTest::newRow("two densities") << kTwoDensityAlgorithm << "78.495";
    }
    void heat()
    {
        QFETCH(QString, algorithm);
        TotalizerFields f = WaterRecord();
        // The working pressure is typed because sz6 holds the supply temperature here and cannot
        // serve as a pressure.
        f.fdh = kSupplyReturn, f.xxhqcc = kHeatKind, f.bd1 = algorithm, f.jyy = QStringLiteral("1.0");
        f.sz0 = QStringLiteral("500"), f.sz5 = QStringLiteral("30"), f.sz6 = QStringLiteral("90");
        SetAccumulatedHeatPoints(f);
        // The set-up writes the temperatures at the grid's "0.00".
        QCOMPARE(f.l2wd1, QStringLiteral("30.00"));
        QCOMPARE(f.l2wd2, QStringLiteral("90.00"));
        QCOMPARE(f.l2jssj, QStringLiteral("660.000"));
        QList<Companion> companions = WaterCompanions();
        // The signal range of 0 to 0 would be a division by zero on a linear signal. It does no
        // harm here, because the signal of a sensor comes from its table.
        companions[1] = MakeCompanion(kSupplyRole, "0", "200", "0", "0", "热电阻 Pt100");
        companions[2].lx = kReturnRole;
        FixedLookups lookups;
        lookups.density = {{90, 965.3}, {30, 995.7}};
        lookups.enthalpy = {{90, 377.0}, {30, 126.6}};
        lookups.coefficient = 1.1;
        const Outcome o = DeriveAccumulatedHeat(f, companions, {}, lookups);
        QVERIFY2(o.ok, qPrintable(o.message));
        // Both signals from the Pt100 table: 90 ℃ → 134.650, 30 ℃ → 111.550.
        QCOMPARE(f.ljrlyl, QStringLiteral("134.650"));
        QCOMPARE(f.ljrlwd1, QStringLiteral("111.550"));
        // The mass behind the heat, shown with three decimals. It is the same in the three rows,
        // which differ in the algorithm alone.
        QCOMPARE(f.l2bzzzl, QStringLiteral("318.549"));
        QTEST(f.l2bzz, "heat");
    }

    // A working state outside the property routine's range stops "2.数据推算", naming its field.
    void workingStateOutsideTheirRange_data()
    {
        // Chooses between the heat and the flow derivation. The field expected in a heat row is a
        // field of the heat test, since the set-up has copied sz5 there as "2500.00", the text
        // that the message quotes.
        QTest::addColumn<bool>("heat");
        QTest::addColumn<QString>("medium");
        QTest::addColumn<QString>("sz6");
        QTest::addColumn<QString>("sz5");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        // 600 + 0.101325 MPa lies above the 100 MPa of IAPWS-IF97.
        QTest::newRow("flow, water, 600 typed into the MPa field")
            << false << kWater << "600" << "90" << "sz6"
            << "工作状态参数的“压力补偿”“600”超出水和水蒸气物性（IAPWS-IF97）的计算范围（压力 600.101325 MPa，温度 90 ℃），无法求得密度！";
        // AGA 8 ends at 400 ℃.
        QTest::newRow("flow, natural gas, 2500 ℃")
            << false << kGas << "0.6" << "2500" << "sz5"
            << "工作状态参数的“温度补偿”“2500”超出天然气物性（AGA 8）的计算范围（压力 0.701325 MPa，温度 2500 ℃），无法求得密度！";
        // The water table has no enthalpy at 2500 ℃; with a Pt100 the pressure is taken as typed.
        QTest::newRow("heat, water, 2500 ℃")
            << true << kWater << "0.6" << "2500" << "l2wd1"
            << "累积热量的“温度2”“2500.00”超出水的物性表的计算范围（压力 0.6 MPa，温度 2500 ℃），无法求得比焓！";
    }
    void workingStateOutsideTheirRange()
    {
        QFETCH(bool, heat);
        QFETCH(QString, medium);
        QFETCH(QString, sz6);
        QFETCH(QString, sz5);
        TotalizerFields f = WaterRecord();
        f.jiezhi = medium;
        f.sz0 = QStringLiteral("500"), f.sz6 = sz6, f.sz5 = sz5;
        QList<Companion> companions = WaterCompanions();
        // Wide enough for a typed 600, so the pressure lies inside the companion's range and the
        // refusal can come from the property routine alone.
        companions[1] = MakeCompanion(kPressureOnly, "0", "1000", "4", "20");
        QStringList composition(kGasComponents);
        composition[4] = QStringLiteral("100");
        EquationLookups lookups;
        // The one enthalpy known is at 90 ℃. At 2500 ℃ the lookup gives 0, which is what the heat
        // row needs to be refused.
        lookups.enthalpy = {{90, 377.0}};
        Outcome o;
        if (heat) {
            SetAccumulatedHeatPoints(f);
            o = DeriveAccumulatedHeat(f, companions, composition, lookups);
            QVERIFY(f.l2bzz.isEmpty());
        } else {
            SetAccumulatedFlowPoints(f);
            o = DeriveAccumulatedFlow(f, companions, {}, composition, lookups);
            QVERIFY(f.l1bzz.isEmpty() && f.fzr.isEmpty());
        }
        QVERIFY(!o.ok);
        QTEST(o.field, "field");
        QTEST(o.message, "message");
    }

    void heatErrors()
    {
        TotalizerFields f;
        f.l2bzz = QStringLiteral("78.408");
        f.l2csz = QStringLiteral("100"), f.l2zzz = QStringLiteral("178.5");
        QVERIFY(ComputeAccumulatedHeatErrors(f).ok);
        // The heat difference keeps the decimal of the final reading although the initial value
        // has none: 178.5 − 100 = 78.5. The flow difference is treated differently, as flowErrors
        // shows.
        QCOMPARE(f.l2cz, QStringLiteral("78.5"));
        QCOMPARE(f.l2wc, QStringLiteral("0.12")); // (78.5 − 78.408) × 100 / 78.408 = 0.1173
        QCOMPARE(f.sz2, QStringLiteral("0.12"));
        // Without a standard heat there is nothing to compare with, so the step refuses although
        // both readings are there.
        f.l2bzz.clear();
        QVERIFY(!ComputeAccumulatedHeatErrors(f).ok);
    }
};

// Checks the auxiliary tests: compensation display, output signal and quantity control. Their
// tables share one layout of a theoretical row, a measured row and an error row, repeated for each
// companion in the compensation table. The error steps write the third row and the error of
// largest magnitude to sz3, sz4 or jydz. When a cell is refused, the error row and the result
// field have to stay as they were.
class TestAuxiliaryTests : public QObject {
    Q_OBJECT
private slots:
    void compensationPoints()
    {
        Grid rows;
        QVERIFY(SetCompensationPoints(WaterCompanions(), &rows).ok);
        // Three companions with three rows each: the theoretical values in rows 0, 3 and 6, the
        // measured ones after them, then the errors.
        QCOMPARE(rows.size(), 9);
        // The flow input by its signal range, the others by their measuring range.
        QCOMPARE(rows[0].join(u' '), QStringLiteral("0.0000 250.0000 500.0000 750.0000 1000.0000"));
        QCOMPARE(rows[3].join(u' '), QStringLiteral("0.0000 0.4000 0.8000 1.2000 1.6000"));
        QCOMPARE(rows[6].join(u' '), QStringLiteral("0.0000 50.0000 100.0000 150.0000 200.0000"));
        // The measured row is there with five empty cells, ready to be typed into, and is not
        // filled from the theoretical one.
        QCOMPARE(rows[1], QStringList(5));

        QList<Companion> falling = WaterCompanions();
        falling[1].scxhlc0 = QStringLiteral("20"), falling[1].scxhlc1 = QStringLiteral("4");
        const Grid before = rows;
        QCOMPARE(SetCompensationPoints(falling, &rows).message, QStringLiteral("配套仪表页面中信号范围，下限必须小于上限！"));
        QCOMPARE(rows, before);
        // One companion more than the table has room for. The set-up refuses the whole list and
        // does not just leave out the last.
        QList<Companion> four = WaterCompanions() << WaterCompanions().first();
        QVERIFY(!SetCompensationPoints(four, &rows).ok);
        QCOMPARE(rows, before);
        // A compensation range typed as no number is named by the companion and quoted.
        QList<Companion> typed = WaterCompanions();
        typed[1].lc1 = QStringLiteral("1.6MPa");
        QCOMPARE(SetCompensationPoints(typed, &rows).message,
                 QStringLiteral("配套仪表页面中类型为“%1”的仪表，“量程范围”中的“1.6MPa”不是有效的数字！").arg(typed[1].lx));
        QCOMPARE(rows, before);
    }

    void compensationStepValues()
    {
        const QList<Companion> c = WaterCompanions();
        // The text to set on the test equipment depends on the companion. A current transmitter
        // gets its signal, a Pt100 keeps the temperature, and a flow input keeps its value, which
        // is already a signal.
        QCOMPARE(CompensationStepValue(c[1], QStringLiteral("0.8000")), QStringLiteral("12.000")); // 4 + 0.8 × 10
        QCOMPARE(CompensationStepValue(c[2], QStringLiteral("50.0000")), QStringLiteral("50.0000")); // the temperature
        QCOMPARE(CompensationStepValue(c[0], QStringLiteral("250.0000")), QStringLiteral("250.0000"));
    }

    void compensationErrors()
    {
        Grid rows;
        // With two companions the errors are written to rows 2 and 5.
        QVERIFY(SetCompensationPoints(WaterCompanions().mid(0, 2), &rows).ok);
        rows[1] = QStringList{"0", "251", "500", "749", "1000"};
        rows[4] = QStringList{"0", "0.41", "0.8", "1.2", "1.59"};
        TotalizerFields f;
        QVERIFY(ComputeCompensationErrors(f, &rows).ok);
        // In % of Amax: (251 − 250) / 1000; (0.41 − 0.4) / 1.6 = 0.625 % rounds away from zero.
        QCOMPARE(rows[2].join(u' '), QStringLiteral("0.00 0.10 0.00 -0.10 0.00"));
        QCOMPARE(rows[5].join(u' '), QStringLiteral("0.00 0.63 0.00 0.00 -0.63"));
        // Both 0.63 and -0.63 occur. The search moves on for a larger magnitude alone, so the
        // first stays.
        QCOMPARE(f.sz3, QStringLiteral("0.63")); // the first of equal magnitudes
        // A blank measured value beside a theoretical one is refused at its cell and not read as
        // 0, which would have given an error of -50 %.
        rows[4][2].clear();
        const Outcome blank = ComputeCompensationErrors(f, &rows);
        QVERIFY(!blank.ok);
        QCOMPARE(blank.row, 4);
        QCOMPARE(blank.column, 2);
    }

    void outputSignal()
    {
        TotalizerFields f = WaterRecord();
        f.scxh1 = QStringLiteral("4"), f.scxh2 = QStringLiteral("20");
        f.sz6 = QStringLiteral("0.8"), f.sz5 = QStringLiteral("100");
        // The caller brings the three rows of five cells; the derivation fills the first of them.
        Grid rows(3, QStringList(5));
        FixedLookups lookups;
        QVERIFY(DeriveOutputSignal(f, WaterCompanions(), lookups, &rows).ok);
        // Steps of a fifth of the span above its lower end: 4 + 0.2 × 16 = 7.2, up to 20 at the
        // fifth step.
        QCOMPARE(rows[0].join(u' '), QStringLiteral("7.2000 10.4000 13.6000 16.8000 20.0000"));
        QCOMPARE(f.scxhyl1, QStringLiteral("12.000"));
        QCOMPARE(f.scxhwd1, QStringLiteral("138.500")); // Pt100 at 100 ℃
        // The spec's words; a typo is named and quoted after them, at its field.
        f.scxh2 = QStringLiteral("2O");
        const Outcome typo = DeriveOutputSignal(f, WaterCompanions(), lookups, &rows);
        QCOMPARE(typo.message, QStringLiteral("请输入正确的输出信号范围！辅助检测的“输出信号上限”中的“2O”不是有效的数字！"));
        QCOMPARE(typo.field, QStringLiteral("scxh2"));
        // A blank end gives the general request alone; there is no typed text to quote after it.
        f.scxh2.clear();
        QCOMPARE(DeriveOutputSignal(f, WaterCompanions(), lookups, &rows).message,
                 QStringLiteral("请输入正确的输出信号范围！"));

        rows[1] = QStringList{"7.21", "10.4", "13.58", "16.8", "20.02"};
        QVERIFY(ComputeOutputSignalErrors(f, &rows).ok);
        // In % of the theoretical value of the same step and not of the full span: 0.01 / 7.2 =
        // 0.14 %, −0.02 / 13.6 = −0.15 %, 0.02 / 20 = 0.10 %.
        QCOMPARE(rows[2].join(u' '), QStringLiteral("0.14 0.00 -0.15 0.00 0.10"));
        QCOMPARE(f.sz4, QStringLiteral("-0.15"));
    }

    void outputSteps_data()
    {
        QTest::addColumn<QString>("meter");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("companion");
        // Counts from 1, each step being a fifth of the range.
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("value");
        // Orifice, flow 0–100 on 4–20 mA: step 1 is 20 % of the flow, 4 + 0.04 × 16.
        QTest::newRow("orifice square law") << kOrifice << "瞬时流量" << 0 << 1 << "4.6400";
        QTest::newRow("vortex linear") << kVortex << "瞬时流量" << 0 << 1 << "7.2000";
        // With this source the flow is not stepped, so step 3 gives the working signal sz0 as it
        // is stored, here 12.00.
        QTest::newRow("flow from the working state") << kVortex << "其它" << 0 << 3 << "12.00";
        // Step 2 is 40 % of 1.6 MPa, so 0.64, and 4 + 0.64 × 10 = 10.4.
        QTest::newRow("pressure source steps its signal") << kVortex << "压力/供温" << 1 << 2 << "10.4";
        QTest::newRow("pressure otherwise its working signal") << kVortex << "瞬时流量" << 1 << 2 << "12.000";
        // A Pt100 on the source "温度/回温" steps the typed source range 0–200: step 2 is 80 ℃.
        QTest::newRow("sensor steps the source range") << kVortex << "温度/回温" << 2 << 2 << "80";
        QTest::newRow("sensor otherwise the working temperature") << kVortex << "其它" << 2 << 2 << "90";
    }
    void outputSteps()
    {
        QFETCH(QString, meter);
        QFETCH(QString, source);
        QFETCH(int, companion);
        QFETCH(int, step);
        TotalizerFields f = WaterRecord();
        f.fbl = meter;
        f.bssrxh = source;
        // The typed source range equals the range of the Pt100 here, 0 to 200, so step 2 is 0.4 ×
        // 200 = 80.
        f.bssrxx = QStringLiteral("0"), f.bssrsx = QStringLiteral("200");
        f.sz0 = QStringLiteral("12.00"), f.sz5 = QStringLiteral("90"), f.scxhyl1 = QStringLiteral("12.000");
        QList<Companion> companions = WaterCompanions();
        companions[0] = MakeCompanion(kFlowRole, "0", "100", "4", "20");
        QString value;
        QVERIFY(OutputStepValue(f, companions, companion, step, &value).ok);
        QTEST(value, "value");
    }

    // A reference of 0 has no error in % of it: a message naming that cell, the result kept.
    void errorsAgainstZero_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("message");
        // A second channel over −50 … 0 ℃ has 0 at Amax.
        QTest::newRow("compensation display") << "compensation" << 3 << 4
                                              << "第二通道“Amax”的理论计算值为0，无法计算相对误差！";
        QTest::newRow("output signal") << "output" << 0 << 1 << "“0.4 qmax”的理论值为0，无法计算相对误差！";
        QTest::newRow("quantity control") << "quantity" << 0 << 2 << "“qmax”的理论值为0，无法计算相对误差！";
    }
    void errorsAgainstZero()
    {
        QFETCH(QString, table);
        TotalizerFields f;
        // All three results are set although each row computes one table. The joined check at the
        // end so also shows that no step writes to the field of another.
        f.sz3 = f.sz4 = f.jydz = QStringLiteral("kept");
        Outcome o;
        if (table == u"compensation") {
            // The first channel is good and has an error of 0.10. The 0 at Amax of the second
            // channel still has to keep sz3 from being written.
            Grid rows = {{"0", "250", "500", "750", "1000"}, {"0", "251", "500", "749", "1000"}, {},
                         {"-50", "-37.5", "-25", "-12.5", "0"}, {"-50", "-37", "-25", "-12.5", "0.1"}, {}};
            o = ComputeCompensationErrors(f, &rows);
            QCOMPARE(rows[5], QStringList());
        } else if (table == u"output") {
            // The theoretical 0 has a measured 0.02 beside it, so there is a deviation to express,
            // just nothing to express it against.
            Grid rows = {{"4", "0", "13.6", "16.8", "20"}, {"4.01", "0.02", "13.6", "16.8", "20"}, {}};
            o = ComputeOutputSignalErrors(f, &rows);
            QCOMPARE(rows[2].value(1), QString());
        } else {
            Grid rows = {{"100", "250", "0"}, {"100", "250", "0.5"}, {}};
            o = ComputeQuantityControlErrors(f, &rows);
            QCOMPARE(rows[2].value(2), QString());
        }
        QVERIFY(!o.ok);
        QTEST(o.message, "message");
        QTEST(o.row, "row");
        QTEST(o.column, "column");
        QCOMPARE(f.sz3 + f.sz4 + f.jydz, QStringLiteral("keptkeptkept"));
    }

    // A cell that is no number (a letter O for a zero, full-width digits of a Chinese input
    // method, a decimal comma, a stray letter) is refused naming it, in every table of errors,
    // with no error written and the result field kept; corrected, the hand-computed error:
    // (501 − 500) / 1000, (13.59 − 13.6) / 13.6, (10.02 − 10) / 10 in %.
    void mistypedCellRefused_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        // The names the refusals use for a cell: the channel, the step and whether the value is
        // measured or theoretical. Full-width digits are refused like letters, although they look
        // like numbers.
        const QString measured = "第一通道“0.5 Amax”的实测值", amax = "第二通道“Amax”的理论计算值";
        QTest::newRow("compensation, letter O") << "compensation" << 1 << 2 << "5O1" << measured;
        QTest::newRow("compensation, full-width") << "compensation" << 1 << 2 << "５０１" << measured;
        QTest::newRow("compensation, comma") << "compensation" << 1 << 2 << "501,0" << measured;
        QTest::newRow("compensation, stray letter") << "compensation" << 1 << 2 << "501a" << measured;
        // The reference of a channel is refused too, not read as no reference.
        QTest::newRow("compensation Amax, letter O") << "compensation" << 3 << 4 << "1.6O" << amax;
        QTest::newRow("output, letter O") << "output" << 1 << 2 << "13.59O" << "“0.6 qmax”的实测值";
        QTest::newRow("output, full-width") << "output" << 1 << 2 << "１３.５９" << "“0.6 qmax”的实测值";
        QTest::newRow("output theoretical, comma") << "output" << 0 << 2 << "13,6" << "“0.6 qmax”的理论值";
        QTest::newRow("quantity, letter O") << "quantity" << 1 << 0 << "1O.02" << "“0.2 qmax”的实测值";
        QTest::newRow("quantity, stray letter") << "quantity" << 1 << 0 << "10.02x" << "“0.2 qmax”的实测值";
    }
    void mistypedCellRefused()
    {
        QFETCH(QString, table);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        Grid rows;
        QString corrected, error;
        int errorColumn = 0;
        if (table == u"compensation") {
            // Both channels are complete, so the cell overwritten below is the one fault of the
            // table. The measured 501 in the first channel gives the one error other than 0.
            rows = {{"0", "250", "500", "750", "1000"}, {"0", "250", "501", "750", "1000"}, {},
                    {"0", "0.4", "0.8", "1.2", "1.6"},  {"0", "0.4", "0.8", "1.2", "1.6"},  {}};
            // Read while the cell still holds its good value. The typed text goes in further down,
            // after the copy for comparison is taken.
            corrected = rows[row][column], error = "0.10", errorColumn = 2;
        } else if (table == u"output") {
            rows = {{"7.2", "10.4", "13.6", "16.8", "20"}, {"7.2", "10.4", "13.59", "16.8", "20"}, {}};
            corrected = rows[row][column], error = "-0.07", errorColumn = 2;
        } else {
            rows = {{"10", "25", "50"}, {"10.02", "25", "50"}, {}};
            corrected = rows[row][column], error = "0.20", errorColumn = 0;
        }
        const Grid before = rows;
        rows[row][column] = typed;
        // Takes the grid by reference, so the same call serves the mistyped table first and the
        // corrected one afterwards.
        const auto compute = [&](TotalizerFields &f) {
            return table == u"compensation" ? ComputeCompensationErrors(f, &rows)
                   : table == u"output"     ? ComputeOutputSignalErrors(f, &rows)
                                            : ComputeQuantityControlErrors(f, &rows);
        };
        TotalizerFields f;
        f.sz3 = f.sz4 = f.jydz = QStringLiteral("kept");
        const Outcome o = compute(f);
        QVERIFY(!o.ok);
        QCOMPARE(o.message, name + "中的“" + typed + "”不是有效的数字！");
        QCOMPARE(o.row, row);
        QCOMPARE(o.column, column);
        // The expected grid is the original with just the typed text in it. Comparing all rows
        // shows that no error was written for the good columns either.
        Grid untouched = before;
        untouched[row][column] = typed;
        QCOMPARE(rows, untouched); // no error written
        QCOMPARE(f.sz3 + f.sz4 + f.jydz, QStringLiteral("keptkeptkept"));

        // The same grid, with its cell put right, has to compute at once: the refusal left nothing
        // behind that would block the next run.
        rows[row][column] = corrected;
        QVERIFY(compute(f).ok);
        QCOMPARE(rows[2].value(errorColumn), error);
    }

    void quantityControl()
    {
        TotalizerFields f;
        Grid rows = {{"100", "250", "500"}, {"100.5", "249", "500"}, {}};
        QVERIFY(ComputeQuantityControlErrors(f, &rows).ok);
        // Relative to the theoretical value of the same step: 0.5 / 100 = 0.50 % and −1 / 250 =
        // −0.40 %.
        QCOMPARE(rows[2].join(u' '), QStringLiteral("0.50 -0.40 0.00"));
        QCOMPARE(f.jydz, QStringLiteral("0.50"));
    }
};

// The derivation 保存 compares the record with, and the oracle of the walks, on one record worked
// by hand from the tests' formulas: error = (shown − standard) × 100 / standard, the accumulated
// difference at the initial value's decimals, the compensation errors in % of Amax.
class TestTotalizerDerivation : public QObject {
    Q_OBJECT

    static const QStringList &pointColumns() { return InstantTableColumns(); }

    // Memory names of the record's tables and their tables in the database.
    static QList<std::tuple<QString, QString, QStringList>> tables()
    {
        // The one place that pairs the names and columns. record fills the tables by their memory
        // names, stored hands them to the oracle under their database names, and figures
        // translates between the two, so a table added here is taken up by all three.
        return {{"r_temp1", "szwd_sublljs1", pointColumns()},
                {"r_temp2", "szwd_sublljs2", {"z0", "z1", "z2", "z3", "z4"}},
                {"r_temp3", "szwd_sublljs3", {"z0", "z1", "z2", "z3", "z4"}},
                {"r_temp4", "szwd_sublljs4", {"z0", "z1", "z2"}}};
    }

    // A record computed once, then changed: a shown value taken away (its error stays), a
    // theoretical value taken away (its error stays), stale largest errors.
    static derivation::StoredRecord record()
    {
        derivation::StoredRecord r;
        // The columns are made known before any cell is set below.
        for (const auto &[memory, table, columns] : tables())
            r.columns.insert(memory, columns);
        // Writes all columns of the point, with an empty text where none is given, so a stored
        // point has no missing cells.
        const auto point = [&](int n, const QHash<QString, QString> &cells) {
            for (const QString &column : pointColumns())
                r.setCell("r_temp1", n, column, cells.value(column));
        };
        // The stored heat error of 1.00 does not fit its values: (2.010 − 2.000) / 2.000 is 0.50
        // %. The derivation has to give the latter.
        point(0, {{"xhd", "0.00"}, {"bzz", "10.0000"}, {"xsz", "10.0500"}, {"wc", "0.50"}, {"bzzrs", "2.000"},
                  {"xszrs", "2.010"}, {"wcrs", "1.00"}});
        point(1, {{"xhd", "250.00"}, {"bzz", "20.0000"}, {"xsz", "19.9000"}});
        // The stored 1.25 is the error of the first flow alone; with the second one the larger
        // magnitude is −2.50.
        point(2, {{"xhd", "500.00"}, {"bzz", "8"}, {"xsz", "8.1"}, {"bzz1", "4"}, {"xsz1", "3.9"}, {"wc", "1.25"}});
        // Has a standard value and old errors but no shown values, so both errors have to come out
        // blank.
        point(3, {{"xhd", "750.00"}, {"bzz", "5"}, {"wc", "9.99"}, {"wcrs", "3.00"}});
        point(4, {{"xhd", "ˉ"}, {"bc0", "ˉ"}, {"wc", "ˉ"}});
        r.setField("sjzdwc", "1.25");
        r.setField("l1csz", "100.00");
        r.setField("l1zzz", "112.346");
        r.setField("l1bzz", "12.3000");
        // Does not follow from the readings above, which give 0.37.
        r.setField("l1wc", "0.99");
        r.setField("l2csz", "5");
        r.setField("l2zzz", "7.5");
        r.setField("l2bzz", "2.4");
        const auto rows = [&](const QString &memory, const QList<QStringList> &grid) {
            for (int row = 0; row < grid.size(); ++row)
                for (int c = 0; c < grid[row].size(); ++c)
                    r.setCell(memory, row, QStringLiteral("z%1").arg(c), grid[row][c]);
        };
        // The fourth row lacks its first theoretical value while the sixth still holds an error of
        // 7.77 for it. That error has no basis any more and has to go.
        rows("r_temp2", {{"0", "250", "500", "750", "1000"},
                         {"0", "251", "500", "748", "1000"},
                         {"", "", "", "", ""},
                         {"", "0.4", "0.8", "1.2", "1.6"},
                         {"0", "0.4", "0.8", "1.2", "1.6"},
                         {"7.77", "", "", "", ""}});
        rows("r_temp3", {{"7.2", "10.4", "13.6", "16.8", "20"}, {"7.2", "10.4", "13.59", "16.85", "20"}, {"", "", "", "", ""}});
        rows("r_temp4", {{"100", "250", "500"}, {"100.5", "249", "500"}, {"", "", ""}});
        return r;
    }

    // The same record as the database holds it, for the oracle.
    static oracle::Stored stored(const derivation::StoredRecord &r)
    {
        oracle::Stored s;
        s.fields = r.fields;
        for (const auto &[memory, table, columns] : tables()) {
            QList<QHash<QString, QString>> rows;
            // Rebuilds the rows as maps from column to text, cell by cell, so the oracle gets the
            // same texts as the derivation and none of its results.
            for (int row = 0; row < r.rowCount(memory); ++row) {
                QHash<QString, QString> cells;
                for (const QString &column : columns)
                    cells.insert(column, r.cell(memory, row, column));
                rows << cells;
            }
            s.tables.insert(table, rows);
        }
        return s;
    }

private slots:
    void figures_data()
    {
        QTest::addColumn<QString>("table"); // memory name; empty: a field
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("column");
        // A blank here means that the figure is given with an empty text, not that it is left out;
        // the test asks for a figure at the place in either case.
        QTest::addColumn<QString>("expected");
        QTest::newRow("point 1 error") << "r_temp1" << 0 << "wc" << "0.50";
        QTest::newRow("point 2 error") << "r_temp1" << 1 << "wc" << "-0.50";
        // e1 = 1.25, e2 = (3.9 − 4) × 100 / 4 = −2.50: the larger magnitude.
        QTest::newRow("point 3, two densities") << "r_temp1" << 2 << "wc" << "-2.50";
        QTest::newRow("point 4 without its shown value") << "r_temp1" << 3 << "wc" << "";
        QTest::newRow("point 4 heat without values") << "r_temp1" << 3 << "wcrs" << "";
        QTest::newRow("point 5 unused") << "r_temp1" << 4 << "wc" << "ˉ";
        QTest::newRow("heat error") << "r_temp1" << 0 << "wcrs" << "0.50";
        QTest::newRow("largest flow error") << "" << -1 << "sjzdwc" << "-2.50";
        // 112.346 − 100.00 at two decimals; (12.346 − 12.3) × 100 / 12.3 = 0.374.
        QTest::newRow("accumulated difference") << "" << -1 << "l1cz" << "12.35";
        QTest::newRow("accumulated error") << "" << -1 << "l1wc" << "0.37";
        QTest::newRow("accumulated result") << "" << -1 << "sz1" << "0.37";
        // (2.5 − 2.4) × 100 / 2.4 = 4.1667.
        QTest::newRow("heat difference") << "" << -1 << "l2cz" << "2.5";
        QTest::newRow("heat error total") << "" << -1 << "l2wc" << "4.17";
        QTest::newRow("heat result") << "" << -1 << "sz2" << "4.17";
        // In % of Amax 1000: 1 / 1000 × 100, −2 / 1000 × 100.
        QTest::newRow("compensation 0.25 Amax") << "r_temp2" << 2 << "z1" << "0.10";
        QTest::newRow("compensation 0.75 Amax") << "r_temp2" << 2 << "z3" << "-0.20";
        QTest::newRow("compensation without theoretical value") << "r_temp2" << 5 << "z0" << "";
        QTest::newRow("compensation second channel") << "r_temp2" << 5 << "z4" << "0.00";
        QTest::newRow("compensation result") << "" << -1 << "sz3" << "-0.20";
        // (13.59 − 13.6) / 13.6 = −0.0735 %, (16.85 − 16.8) / 16.8 = 0.2976 %.
        QTest::newRow("output 0.6 qmax") << "r_temp3" << 2 << "z2" << "-0.07";
        QTest::newRow("output 0.8 qmax") << "r_temp3" << 2 << "z3" << "0.30";
        QTest::newRow("output result") << "" << -1 << "sz4" << "0.30";
        QTest::newRow("quantity 0.5 qmax") << "r_temp4" << 2 << "z1" << "-0.40";
        QTest::newRow("quantity result") << "" << -1 << "jydz" << "0.50";
    }
    void figures()
    {
        QFETCH(QString, table);
        QFETCH(int, row);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        const derivation::StoredRecord r = record();
        const derivation::Place place{table, row, column};
        // Optional, so that a place without a figure differs from a figure with an empty text.
        std::optional<QString> derived;
        // Lookups without any values are enough, since the errors follow from the stored figures
        // and need no properties.
        for (const derivation::Figure &figure : flow::Derive(r, FixedLookups()))
            if (figure.place == place) {
                QVERIFY2(!derived, "one figure a place");
                derived = figure.value;
                QCOMPARE(figure.button, QStringLiteral("4.误差计算"));
            }
        QVERIFY2(derived, "the derivation gives the figure");
        QCOMPARE(*derived, expected);
        // The oracle, from the formulas on its own, gives the same.
        const std::optional<oracle::Entry> entry = oracle::Find(QStringLiteral("流量积算仪"));
        QVERIFY(entry);
        // Stays empty for a field of the record, since no memory name matches, and the oracle
        // marks its fields with an empty table as well.
        QString dbTable;
        for (const auto &[memory, name, columns] : tables())
            if (memory == table)
                dbTable = name;
        std::optional<QString> worked;
        for (const oracle::Expected &figure : entry->figures(stored(r)))
            if (figure.table == dbTable && figure.row == row && figure.column == column)
                worked = figure.value;
        // The two sides differ for an unused point: the derivation gives the mark, while the
        // oracle must have no figure there at all.
        if (expected == QStringLiteral("ˉ"))
            QVERIFY2(!worked, "an unused point is none of the oracle's");
        else
            QVERIFY2(worked && oracle::SameFigure(*worked, expected),
                     qPrintable(QStringLiteral("oracle gives “%1”").arg(worked.value_or("none"))));
    }

    // A computation that cannot run (a measured value not there) leaves the table's figures
    // blank: the stored errors no longer follow from the readings.
    void refusedComputationLeavesNoErrors()
    {
        derivation::StoredRecord r = record();
        // One measured value is taken away while the standards and the other readings stay. The
        // loop below then expects the errors of all three steps to be blank, not just that of the
        // changed one.
        r.setCell("r_temp4", 1, "z1", QString());
        r.setCell("r_temp4", 2, "z1", "-0.40");
        r.setField("jydz", "0.50");
        for (const derivation::Figure &figure : flow::Derive(r, FixedLookups()))
            if (figure.place.table == QLatin1String("r_temp4") || figure.place.column == QLatin1String("jydz"))
                QVERIFY2(figure.value.isEmpty(), qPrintable(figure.place.column));
        // Readings of the accumulated test taken away: its difference and error go.
        r.setField("l1zzz", QString());
        for (const derivation::Figure &figure : flow::Derive(r, FixedLookups()))
            if (figure.place.column.startsWith(QLatin1String("l1")) || figure.place.column == QLatin1String("sz1"))
                QCOMPARE(figure.value, QString());
    }

    // The buttons write what the derivation gives: an error beside a value taken away goes.
    void buttonsEmptyErrorsWithoutValues()
    {
        TotalizerFields f;
        Grid points(kInstantPoints, QStringList(kInstantColumns));
        points[0][kStandard] = "10", points[0][kShown] = "10.05";
        // A standard value without a shown one, beside errors from before. This is no refusal: the
        // point is passed over and both old errors are emptied.
        points[1][kStandard] = "5", points[1][kError] = "9.99", points[1][kHeatError] = "3.00";
        // The mark in the signal cell makes the point unused, so the mark in its error cell has to
        // survive where the old figures of point 2 do not.
        points[2][kSignal] = points[2][kError] = "ˉ";
        QVERIFY(ComputeInstantaneousErrors(f, &points).ok);
        QCOMPARE(points[0][kError], QStringLiteral("0.50"));
        QCOMPARE(points[1][kError], QString());
        QCOMPARE(points[1][kHeatError], QString());
        QCOMPARE(points[2][kError], QStringLiteral("ˉ"));
        // The first theoretical value is blank, so that step is passed over even though a measured
        // 0 stands beside it. A blank measured value beside a theoretical one is refused instead,
        // as compensationErrors shows.
        Grid rows = {{"", "250", "500", "750", "1000"}, {"0", "251", "500", "748", "1000"}, {"7.77", "", "", "", ""}};
        QVERIFY(ComputeCompensationErrors(f, &rows).ok);
        // The text begins with a space because the first cell is now empty: the old 7.77 is gone
        // and not kept.
        QCOMPARE(rows[2].join(u' '), QStringLiteral(" 0.10 0.00 -0.20 0.00"));
    }
};

// Each test class of the file has its line here, and a new one needs its own. The include of the
// .moc file after these lines is needed because the Q_OBJECT classes are defined in a .cpp file;
// without it their meta-object code is not compiled in.
QK_TEST(TestTotalizerRoutines)
QK_TEST(TestInstantaneousPoints)
QK_TEST(TestInstantaneousValues)
QK_TEST(TestAccumulatedTests)
QK_TEST(TestAuxiliaryTests)
QK_TEST(TestTotalizerDerivation)

#include "test_flow_math.moc"
