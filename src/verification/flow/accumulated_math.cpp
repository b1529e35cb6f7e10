/*
 * Works out the standard values and errors of a totalizer's accumulated flow and heat tests, its
 * compensation display, output signal and quantity control. Where a test has the stages, a set-up
 * fills its points, a derivation turns signal and working state into standard values, and an error
 * computation compares the readings with them. The stages share TotalizerFields and the grids as
 * text, so a later one reads the rounded text an earlier one wrote, or what the operator typed
 * over it. Bad input comes back as an Outcome at its field or cell. The number-cell functions tell
 * a grid which cells are numbers and what messages call them.
 */
#include "accumulated_math.h"

#include "flow_lookups.h"
#include "numtext.h"
#include "publicfun.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>

namespace flow {

using gridtexts::Cell;
using gridtexts::Grid;
using gridtexts::SetCell;

namespace {

// Shared by the refusals of the error computations and the cell names of the grid, so both call a
// reading the same.
const QString kInitialName = QStringLiteral("“初始值”");
const QString kFinalName = QStringLiteral("“终止值”");

// The initial and final readings of an accumulated test, both numbers; else the first that is
// not is refused at its field, named and quoted.
Outcome ReadInitialAndFinal(const QString &initialText, const char *initialField, const QString &finalText,
                            const char *finalField, double *initial, double *final)
{
    const auto refuse = [](const QString &name, const QString &text, const char *field) {
        return Outcome::fieldFailure(IsBlank(text) ? gridtexts::NotEnteredMessage(name)
                                                   : gridtexts::NotANumberMessage(name, text),
                                     QString::fromLatin1(field));
    };
    // The initial reading is tried first, so when both are bad the message is about that one.
    if (!ReadNumber(initialText, initial))
        return refuse(kInitialName, initialText, initialField);
    if (!ReadNumber(finalText, final))
        return refuse(kFinalName, finalText, finalField);
    return {};
}
// Seconds of integration that both accumulated set-ups write, already with three decimals.
const QString kTime660 = QStringLiteral("660.000");

// The standard total M (t or m3 over the integration time ts) and flow q (t/h or m3/h) of an
// input signal x at density rho, in the flow unit. `signalField` names the input signal.
struct Totals {
    double total = 0, rate = 0;
};

// Each meter kind has its own formula, but in all of them the total is the rate times ts / 3600. A
// root of a negative number, a zero divisor or a result that is not finite ends in
// FlowFormulaFault, and `out` is then not to be used.
Outcome accumulatedTotals(const TotalizerFields &f, const CompanionRows &rows, double x, double rho, double ts,
                          const QString &signalField, Totals *out)
{
    const QString meter = f.fbl.trimmed(), unit = f.ezhi.trimmed();
    const double s0 = rows.flow.s0, s1 = rows.flow.s1;
    double k = 0, jdff = 0, total = 0, rate = 0;
    bool computed = true;
    if (meter == kMagnetic) {
        // The factor comes from the flow companion, so this meter needs no "ybxs". With rho 1000,
        // x 12, s0 4 and k 10 the rate is 1000 × 8 × 10 / 1000 = 80, and 660 s give a total of
        // 14.667.
        k = rows.flowSignalFactor;
        total = rho * (x - s0) * k * ts / 1000 / 3600;
        rate = rho * (x - s0) * k / 1000;
    } else {
        if (Outcome o = ReadField(f, QStringLiteral("ybxs"), &k); !o.ok)
            return o;
        if (meter == kVortex) {
            // Dividing a double by 0 raises nothing, so the flag keeps a zero k from passing as a
            // result. With rho 1000, x 100 and k 3600 the rate is 100 and the total over 660 s is
            // 18.333.
            computed = k != 0;
            total = x * rho * 3.6 / 3600 / k * ts;
            rate = rho * 3.6 * x / k;
        } else {
            if (Outcome o = ReadField(f, QStringLiteral("jdff"), &jdff); !o.ok)
                return o;
            // The signal span is the divisor of the next formula, so an empty one is refused at
            // the companions first.
            if (s1 == s0)
                return Outcome::fieldFailure(
                    QStringLiteral("配套仪表页面上类型为“流量输入”的仪表上必须键入流量输出信号范围，下限必须小于上限！"),
                    QStringLiteral("szwd_sublljspt"));
            // Flow goes with the root of the signal. For 4 to 20, x 12, rho 1 and jdff 40 this is
            // 8 × 40 × 1000 / 16 = 20000, its root 141.42, and k 0.5 makes the rate 70.71. A
            // signal below s0 makes it negative, which has no root and is caught by the flag.
            const double under = rho * (x - s0) * jdff * 1000 / (s1 - s0);
            computed = under >= 0;
            const double r = std::sqrt(under);
            total = k / 3600 * ts * r;
            rate = r * k;
        }
    }
    // Scaled before the check, so that what is tested for being finite is what the caller gets.
    out->total = ScaleToFlowUnit(unit, total);
    out->rate = ScaleToFlowUnit(unit, rate);
    if (computed && std::isfinite(out->total) && std::isfinite(out->rate))
        return {};
    return FlowFormulaFault(f, k, jdff, x, s0, FieldName(f, signalField),
                            Outcome::fieldFailure(QString(), signalField));
}

// A property without a value at the working state stops at the field outside the routine's
// range (the first or the second input of the state).
Outcome noValue(const TotalizerFields &f, const StateProperty &property, const QString &firstField,
                const QString &secondField, const QString &state, const QString &quantity)
{
    const QString field = property.secondInput ? secondField : firstField;
    return FieldRefusal(NoValueMessage(FieldName(f, field), FieldText(f, field), property, state, quantity), field);
}

QString totalsMask(const TotalizerFields &f)
{
    // Decimals of the total and the rate in the flow test; its conversion of gas to standard
    // conditions replaces this mask with four decimals.
    return f.fbl.trimmed() == kOrifice ? QStringLiteral("0.000") : QStringLiteral("0.0000");
}

// (measured − standard) × 100 / standard of an accumulated test; a standard that is no number
// or 0 gives no error.
Outcome accumulatedError(const QString &standardText, const char *standardField, double difference, double *error)
{
    // The standard is read back from its text, so the error refers to the value shown. A standard
    // of "14.667" and a difference of 14.8 give 0.133 × 100 / 14.667, which is about 0.91.
    double standard = 0;
    if (!ReadNumber(standardText, &standard))
        return Outcome::fieldFailure(QStringLiteral("积算标准值不是有效的数字，请先进行数据推算！"),
                                     QLatin1String(standardField));
    if (standard == 0)
        return Outcome::fieldFailure(QStringLiteral("积算标准值为0，无法计算相对误差！"), QLatin1String(standardField));
    *error = gridtexts::Clean(difference - standard) * 100 / standard;
    return {};
}

// The density of steam for the accumulated tests (kg/m3): the steam tables by the compensation
// mode; superheated steam by IAPWS-IF97 where it has a value.
StateProperty steamDensity(const TotalizerFields &f, const FlowLookups &lookups, double pabs, double t)
{
    const QString mode = CompensationModeOf(f.fdh);
    // A mode that compensates by one quantity passes 0 for the other: temperature only, at 0.8 and
    // 170, looks up (0, 170). Superheated steam is handed the real state as well, for the routine
    // that needs both.
    const double tableP = mode == kTemperatureOnly ? 0 : pabs, tableT = mode == kPressureOnly ? 0 : t;
    if (f.jiezhi.trimmed() == kSuperheated)
        return SuperheatedDensityAt(lookups, pabs, t, tableP, tableT);
    return SteamTableDensityAt(lookups, tableP, tableT);
}

} // namespace

// Starts the flow test afresh: results and readings of an earlier run go, then the input signal is
// taken from sz0. It has to run before the derivation, which reads l1xh and l1sj.
void SetAccumulatedFlowPoints(TotalizerFields &f)
{
    f.l1csz.clear(), f.l1zzz.clear(), f.l1cz.clear(), f.l1wc.clear(), f.fzr.clear(), f.l1bzz.clear();
    f.l1xh = f.sz0;
    f.l1sj = kTime660;
}

// Goes from the companions' ranges to the compensation signals, then the density, then the totals.
// The standard total and the flow are written at the very end, so a refusal on the way leaves
// their former text standing.
Outcome DeriveAccumulatedFlow(TotalizerFields &f, const QList<Companion> &companions, const QStringList &firstPoint,
                              const QStringList &composition, const FlowLookups &lookups)
{
    const CompanionRows rows = LocateCompanionRows(companions, f.lc1);
    if (const Outcome ranges = CheckCompensationRanges(rows); !ranges.ok)
        return ranges;
    // An input signal marked unused means the test is not done: success, with nothing written. The
    // companions' ranges have been checked by then all the same.
    if (IsUnused(f.l1xh))
        return {};
    if (!rows.flow.found())
        return Outcome::fieldFailure(MissingRoleMessage(kFlowRole), QStringLiteral("szwd_sublljspt"));
    double x = 0, ts = 0, sz6 = 0, sz5 = 0, atmosphere = 0;
    // The first field that is no number ends the derivation, so the order of this list decides
    // which one is reported.
    for (const auto &[name, value] : {std::pair{"l1xh", &x}, std::pair{"l1sj", &ts}, std::pair{"sz6", &sz6},
                                      std::pair{"sz5", &sz5}, std::pair{"zdyxwc", &atmosphere}})
        if (const Outcome o = ReadField(f, QLatin1String(name), value); !o.ok)
            return o;
    const QString mode = CompensationModeOf(f.fdh);
    // Gauge pressure plus atmosphere, in MPa: 0.7 + 0.1 = 0.8. Under supply and return
    // compensation sz6 holds the supply temperature instead, and the water branch below therefore
    // takes sz6 itself.
    const double pabs = sz6 + atmosphere;
    // The signals of the working state; a mode without the quantity needs no companion for it.
    if (mode == kSupplyReturn) {
        // Here the field shows the supply temperature as it stands, not a signal converted from
        // it.
        f.ljllyl = Fixed3(sz6);
    } else if (rows.pressure.found() || mode != kTemperatureOnly) {
        // Skipped in temperature-only mode without a pressure companion; ljllyl then keeps its
        // text.
        double signal = 0;
        if (Outcome o = LinearSignalOf(rows.pressure, PressureRole(f), sz6, &signal); !o.ok)
            return o;
        f.ljllyl = Fixed3(signal);
    }
    if (rows.temperature.found() || mode != kPressureOnly) {
        double signal = 0;
        if (Outcome o = CompensationSignalOf(rows.temperature, TemperatureRole(f), sz5, lookups, -1, -1, &signal); !o.ok)
            return o;
        f.ljllwd = Fixed3(signal);
    }
    // Density; a volumetric unit takes the factor that turns the formulas into volume.
    const QString medium = f.jiezhi.trimmed();
    const QString sz6Field = QStringLiteral("sz6"), sz5Field = QStringLiteral("sz5");
    double rho = 0;
    if (f.ezhi.contains(QStringLiteral("m3"))) {
        // The magnetic formula divides rho by 1000 and the vortex one multiplies it by 3.6, so
        // 1000 turns them into plain volume: factors of 1 and 3600. The orifice formula has no
        // such divisor and takes 1. No density is looked up, so the medium does not matter here.
        rho = f.fbl.trimmed() == kOrifice ? 1 : 1000;
    } else {
        StateProperty density;
        QString state = PressureTemperatureText(pabs, sz5);
        QString firstField = sz6Field;
        if (medium == kSuperheated || medium == kSaturated) {
            density = steamDensity(f, lookups, pabs, sz5);
        } else if (medium == kWater && mode == kSupplyReturn) {
            // The supply temperature in the water table.
            density = WaterTableDensityAt(lookups, 0, sz6);
            // Only one temperature was looked up, so the refusal must quote that and not a
            // pressure and temperature pair.
            state = QStringLiteral("温度 %1 ℃").arg(GeneralNumberText(sz6));
            firstField = sz6Field;
        } else if (medium == kWater) {
            density = If97DensityAt(lookups, pabs, sz5);
        } else if (medium == kGas) {
            aga8::Composition gas{};
            if (const Outcome read = CompositionFromCells(composition, &gas); !read.ok)
                return read;
            // Temperature goes before pressure here, the reverse of the steam and water calls.
            density = NaturalGasDensityAt(lookups, gas, sz5, pabs);
        } else {
            return Outcome::fieldFailure(QStringLiteral("请选择介质！"), QStringLiteral("jiezhi"), true);
        }
        // For water under supply and return compensation both field names are sz6, since it is the
        // one input of that lookup.
        if (!density.ok)
            return noValue(f, density, firstField, mode == kSupplyReturn ? sz6Field : sz5Field, state,
                           QStringLiteral("密度"));
        rho = density.value;
    }
    Totals totals;
    if (Outcome o = accumulatedTotals(f, rows, x, rho, ts, QStringLiteral("l1xh"), &totals); !o.ok)
        return o;
    QString mask = totalsMask(f);
    // Natural gas at standard conditions, by the working compressibility of the first point.
    const QString zText = firstPoint.value(kStandard2).trimmed();
    // Without a usable compressibility in the first point, gas totals stay at working conditions.
    if (medium == kGas && !zText.isEmpty() && !IsUnused(zText)) {
        double z = 0, bd0 = 0, p = 0, t = 0;
        for (const auto &[column, value] : {std::pair{int(kStandard2), &z}, std::pair{int(kPressure), &p},
                                            std::pair{int(kTemperature), &t}}) {
            // These come from the first row of the flow points, so a bad one is refused at row 0
            // of that grid and not at a field of the accumulated test.
            const QString text = firstPoint.value(column);
            if (!ReadNumber(text, value))
                return Outcome::cellFailure(gridtexts::NotANumberMessage(PointCellName(f, 0, column), text), 0, column);
        }
        if (z == 0)
            return Outcome::cellFailure(PointCellName(f, 0, kStandard2) + QStringLiteral("为0，无法换算到标准状态！"), 0,
                                        kStandard2);
        if (const Outcome o = ReadField(f, QStringLiteral("bd0"), &bd0); !o.ok)
            return o;
        // Ratio of compressibilities, times absolute pressure over 101.325 kPa, times 293.15 K
        // over the working temperature. With bd0 0.998, z 0.98, p 0.3, atmosphere 0.1 and 20 ℃ it
        // is 1.0184 × 3.9477 × 1, about 4.02, so a total of 10 becomes 40.2.
        const double factor = bd0 / z * (p * 1000 + atmosphere * 1000) / 101.325 * 293.15 / (t + 273.15);
        totals.total *= factor;
        totals.rate *= factor;
        mask = QStringLiteral("0.0000");
    }
    f.l1bzz = FormatFloat(mask, totals.total);
    f.fzr = FormatFloat(mask, totals.rate);
    return {};
}

gridtexts::NumberCells AccumulatedNumberCells(const TotalizerFields &f, bool heat)
{
    // The grid's one data row (row 2), every cell a number: the inputs the derivation reads,
    // named as it names them (the input signal may be unused: ˉ), the initial and final values
    // the errors read, and the values the derivation and the errors write, which the operator
    // may type over.
    struct Input {
        int column;
        const char *field;
    };
    // Fields, readings and written values together cover columns 0 to 9 for heat and 0 to 7 for
    // flow, with no gap or overlap. A column added to the grid has to go into one of the three
    // lists.
    const QList<Input> inputs = heat ? QList<Input>{{0, "l2xh"}, {2, "l2wd1"}, {3, "l2jssj"}}
                                     : QList<Input>{{0, "l1xh"}, {1, "l1sj"}};
    const QList<int> readings = heat ? QList<int>{6, 7} : QList<int>{3, 4};
    const QList<std::pair<int, QString>> written =
        heat ? QList<std::pair<int, QString>>{{1, f.heatKind() ? QStringLiteral("温度1") : QStringLiteral("压力")},
                                              {4, QStringLiteral("积算标准值")},
                                              {5, QStringLiteral("积算标准值")},
                                              {8, QStringLiteral("差值")},
                                              {9, QStringLiteral("误差")}}
             : QList<std::pair<int, QString>>{{2, QStringLiteral("积算标准值")},
                                              {5, QStringLiteral("差值")},
                                              {6, QStringLiteral("误差")},
                                              {7, QStringLiteral("瞬时流量")}};
    // An empty result means the column has no input field and is named by its caption or as a
    // reading.
    const auto fieldAt = [inputs](int column) {
        for (const Input &in : inputs)
            if (in.column == column)
                return QLatin1String(in.field);
        return QLatin1String();
    };
    QList<int> columns;
    for (const Input &in : inputs)
        columns << in.column;
    columns << readings;
    for (const auto &[column, caption] : written)
        columns << column;
    // The columns were gathered list by list, for flow as 0, 1, 3, 4, 2, 5, 6, 7, and are put into
    // grid order.
    std::sort(columns.begin(), columns.end());
    const int initial = readings.first();
    // Everything is captured by copy because the function is returned and outlives this call. The
    // names thus follow the fields as they were when the cells were asked for.
    const auto names = [f, fieldAt, initial, readings, written](int, int column) {
        const QLatin1String field = fieldAt(column);
        if (!field.isEmpty())
            return FieldName(f, field);
        for (const auto &[at, caption] : written)
            if (at == column)
                return QStringLiteral("“") + caption + QStringLiteral("”");
        // Input fields and captions are used up by now, so just the two readings are left.
        return column == initial ? kInitialName : kFinalName;
    };
    // The unused mark is accepted in column 0 alone, where the input signal stands.
    return {gridtexts::ColumnsFrom(2, columns), names, {kUnused}, [](int, int column) { return column == 0; }};
}

// Needs the standard total in l1bzz, so the derivation comes first. The results are written
// together after the last check; a refusal leaves the earlier ones in place.
Outcome ComputeAccumulatedFlowErrors(TotalizerFields &f)
{
    double initial = 0, final = 0;
    if (Outcome o = ReadInitialAndFinal(f.l1csz, "l1csz", f.l1zzz, "l1zzz", &initial, &final); !o.ok)
        return o;
    // Readings of "100.0" and "114.8" give 14.8; against a standard of "14.667" the error is
    // written as "0.91".
    const double difference = gridtexts::Clean(final - initial);
    double error = 0;
    if (const Outcome o = accumulatedError(f.l1bzz, "l1bzz", difference, &error); !o.ok)
        return o;
    // The difference takes its format from the text of the initial reading, so it reads like the
    // operator's own values.
    f.l1cz = FormatFloat(DecimalsMask(f.l1csz.trimmed()), difference);
    // sz1 keeps the same text as the error of the flow test.
    f.l1wc = f.sz1 = FormatFloat(QStringLiteral("0.00"), error);
    return {};
}

void SetAccumulatedHeatPoints(TotalizerFields &f)
{
    // Clearing has to come first, because the input signal, the time and both temperatures are
    // among the cleared fields and are filled again below.
    for (QString *cleared : {&f.l2xh, &f.l2wd2, &f.l2wd1, &f.l2jssj, &f.l2bzzzl, &f.l2bzz, &f.l2csz, &f.l2zzz, &f.l2cz,
                             &f.l2wc})
        cleared->clear();
    f.l2xh = f.sz0;
    f.l2jssj = kTime660;
    // The set-up writes the temperatures at the grid's format (a redraw only pads).
    const auto atFormat = [](const QString &text) {
        // Text that is no number passes through unchanged, so that the derivation can quote it as
        // it was typed.
        double v = 0;
        return ReadNumber(text, &v) ? FormatFloat(QStringLiteral("0.00"), v) : text;
    };
    // The numbering crosses over: temperature 1 is taken from sz5 and temperature 2 from sz6.
    f.l2wd1 = atFormat(f.sz5);
    f.l2wd2 = atFormat(f.sz6);
}

// Works out the compensation signals, then the enthalpies h1 and h2, then the densities rho1 and
// rho2, and joins them into the heat. h2 and rho2 matter just for water under supply and return
// compensation and stay 0 otherwise. The standard total and heat are written last, so a refusal
// keeps their former text.
Outcome DeriveAccumulatedHeat(TotalizerFields &f, const QList<Companion> &companions, const QStringList &composition,
                              const FlowLookups &lookups)
{
    const CompanionRows rows = LocateCompanionRows(companions, f.lc1);
    if (const Outcome ranges = CheckCompensationRanges(rows); !ranges.ok)
        return ranges;
    if (IsUnused(f.l2xh))
        return {};
    if (!rows.flow.found())
        return Outcome::fieldFailure(MissingRoleMessage(kFlowRole), QStringLiteral("szwd_sublljspt"));
    // Unlike the flow test, this one needs a temperature companion in every compensation mode: it
    // decides how both signals are formed.
    if (!rows.temperature.found())
        return Outcome::fieldFailure(MissingRoleMessage(TemperatureRole(f)), QStringLiteral("szwd_sublljspt"));
    double x = 0, ts = 0, g = 0, e = 0, atmosphere = 0;
    // The second temperature is read from l2wd1, not from sz5 which the set-up copied there, so a
    // value typed over in the grid counts.
    for (const auto &[name, value] : {std::pair{"l2xh", &x}, std::pair{"l2jssj", &ts}, std::pair{"sz6", &g},
                                      std::pair{"l2wd1", &e}, std::pair{"zdyxwc", &atmosphere}})
        if (const Outcome o = ReadField(f, QLatin1String(name), value); !o.ok)
            return o;
    // The temperature companion's kind decides for both compensation signals.
    const bool sensors = rows.temperature.bySensorTable();
    // Pressure for the enthalpy and density of water without supply and return compensation; the
    // other lookups take pabs or jyy.
    double pw = g, supplySignal = 0, returnSignal = 0;
    if (sensors) {
        if (Outcome o = CompensationSignalOf(rows.temperature, TemperatureRole(f), g, lookups, -1, -1, &supplySignal);
            !o.ok)
            return o;
    } else {
        // Without a sensor table g is a pressure on a linear range; with one it is converted as a
        // temperature, like e below.
        if (Outcome o = LinearSignalOf(rows.pressure, PressureRole(f), g, &supplySignal); !o.ok)
            return o;
        pw = g + atmosphere;
    }
    if (Outcome o = CompensationSignalOf(rows.temperature, TemperatureRole(f), e, lookups, -1, -1, &returnSignal); !o.ok)
        return o;
    f.ljrlyl = Fixed3(supplySignal);
    f.ljrlwd1 = Fixed3(returnSignal);

    const double pabs = g + atmosphere;
    const QString medium = f.jiezhi.trimmed();
    // Refused this early because the branches below take whatever is not water for a medium of the
    // steam tables.
    if (medium != kSuperheated && medium != kSaturated && medium != kWater && medium != kGas)
        return Outcome::fieldFailure(QStringLiteral("请选择介质！"), QStringLiteral("jiezhi"), true);
    const bool supplyReturn = CompensationModeOf(f.fdh) == kSupplyReturn;
    const QString algorithm = f.bd1.trimmed();
    const bool waterSupplyReturn = medium == kWater && supplyReturn;
    const bool byCoefficient = waterSupplyReturn && algorithm == kHeatCoefficientAlgorithm;
    double jyy = 0;
    // The working pressure is asked for only where it is used; for the other cases jyy may be
    // blank and stays 0.
    if (waterSupplyReturn)
        if (const Outcome o = ReadField(f, QStringLiteral("jyy"), &jyy); !o.ok)
            return o;
    // The state's inputs as the routines take them: the pressure (or supply temperature) in
    // sz6, temperature 2 in l2wd1, the working pressure in jyy.
    const QString gField = QStringLiteral("sz6"), eField = QStringLiteral("l2wd1"), jyyField = QStringLiteral("jyy");
    // Passes a property that has a value and otherwise turns it into the refusal at the input that
    // was out of range, `first` or `second`.
    const auto check = [&](const StateProperty &p, const QString &first, const QString &second, const QString &state,
                           const QString &quantity) {
        return p.ok ? Outcome() : noValue(f, p, first, second, state, quantity);
    };
    const QString enthalpy = QStringLiteral("比焓"), density = QStringLiteral("密度");
    double h1 = 0, h2 = 0, rho1 = 0, rho2 = 0;
    if (medium != kWater) {
        const StateProperty h = SteamTableEnthalpyAt(lookups, pabs, e);
        if (Outcome o = check(h, gField, eField, PressureTemperatureText(pabs, e), enthalpy); !o.ok)
            return o;
        h1 = h.value;
    } else if (!supplyReturn) {
        const StateProperty h = WaterTableEnthalpyAt(lookups, pw, e);
        if (Outcome o = check(h, eField, eField, PressureTemperatureText(pw, e), enthalpy); !o.ok)
            return o;
        h1 = h.value;
    } else if (byCoefficient) {
        // The coefficient is per degree between supply and return, so it is multiplied by their
        // difference here: 1.1 at 90 and 60 ℃ gives h1 = 33. The return side is already in it,
        // hence h2 stays 0.
        const StateProperty k = HeatCoefficientAt(lookups, g, e);
        if (Outcome o = check(k, gField, eField, SupplyReturnText(g, e), QStringLiteral("热系数")); !o.ok)
            return o;
        h1 = k.value * (g - e);
    } else {
        // Supply and return water are both taken at the working pressure jyy, and differ only in
        // temperature.
        const StateProperty hs = WaterTableEnthalpyAt(lookups, jyy, g), hr = WaterTableEnthalpyAt(lookups, jyy, e);
        if (Outcome o = check(hs, gField, gField, PressureTemperatureText(jyy, g), enthalpy); !o.ok)
            return o;
        if (Outcome o = check(hr, eField, eField, PressureTemperatureText(jyy, e), enthalpy); !o.ok)
            return o;
        h1 = hs.value, h2 = hr.value;
    }
    StateProperty d1;
    // The field and state kept here are for the refusal after the branches; a branch that looks up
    // another state has to change them along with d1.
    QString d1First = gField, d1State = PressureTemperatureText(pabs, e);
    if (medium == kSuperheated || medium == kSaturated) {
        // Saturated steam takes the steam tables by the compensation mode, as the flow test does.
        d1 = steamDensity(f, lookups, pabs, e);
    } else if (waterSupplyReturn) {
        d1 = If97DensityAt(lookups, jyy, g);
        d1First = jyyField;
        d1State = PressureTemperatureText(jyy, g);
        // The return water gets a density of its own under this algorithm alone; the others reuse
        // the supply density further down.
        if (algorithm == kTwoDensityAlgorithm) {
            const StateProperty d2 = If97DensityAt(lookups, jyy, e);
            if (Outcome o = check(d2, jyyField, eField, PressureTemperatureText(jyy, e), density); !o.ok)
                return o;
            rho2 = d2.value;
        }
    } else if (medium == kWater) {
        d1 = If97DensityAt(lookups, pw, e);
        d1State = PressureTemperatureText(pw, e);
    } else {
        aga8::Composition gas{};
        if (const Outcome read = CompositionFromCells(composition, &gas); !read.ok)
            return read;
        // As in the flow test, the temperature is the argument before the pressure.
        d1 = NaturalGasDensityAt(lookups, gas, e, pabs);
    }
    // Under supply and return compensation the supply density is the one the second input takes.
    if (Outcome o = check(d1, d1First, waterSupplyReturn ? gField : eField, d1State, density); !o.ok)
        return o;
    rho1 = d1.value;
    // With equal densities both totals are equal, so the heat becomes (h1 − h2) times one total.
    if (waterSupplyReturn && algorithm != kTwoDensityAlgorithm)
        rho2 = rho1;
    // The same input signal and time serve for both totals; just the density differs. Where rho2
    // is 0 the second total is 0 and drops out of the difference.
    Totals m1, m2;
    if (Outcome o = accumulatedTotals(f, rows, x, rho1, ts, QStringLiteral("l2xh"), &m1); !o.ok)
        return o;
    if (Outcome o = accumulatedTotals(f, rows, x, rho2, ts, QStringLiteral("l2xh"), &m2); !o.ok)
        return o;
    // By coefficient, h1 33 with a total of 10 and a density of 1000 gives 33 × 10 / 1000 × 1000 ×
    // 3.6 = 1188. By enthalpy the return heat is taken off the supply heat: 377 × 10 − 251 × 10 =
    // 1260.
    const double q = algorithm == kHeatCoefficientAlgorithm ? h1 * m1.total / rho1 * 1000 * 3.6 : h1 * m1.total - h2 * m2.total;
    f.l2bzzzl = Fixed3(m1.total);
    f.l2bzz = Fixed3(ScaleToHeatUnit(f.xxhqc.trimmed(), false, q));
    return {};
}

// Needs the standard heat in l2bzz from the derivation. It follows the flow errors, except that
// the difference is written in general number format and the error is kept in sz2 too.
Outcome ComputeAccumulatedHeatErrors(TotalizerFields &f)
{
    double initial = 0, final = 0;
    if (Outcome o = ReadInitialAndFinal(f.l2csz, "l2csz", f.l2zzz, "l2zzz", &initial, &final); !o.ok)
        return o;
    const double difference = gridtexts::Clean(final - initial);
    double error = 0;
    if (const Outcome o = accumulatedError(f.l2bzz, "l2bzz", difference, &error); !o.ok)
        return o;
    f.l2cz = GeneralNumberText(difference);
    f.l2wc = f.sz2 = FormatFloat(QStringLiteral("0.00"), error);
    return {};
}

// --- compensation display ------------------------------------------------------------------

Outcome SetCompensationPoints(const QList<Companion> &companions, Grid *rows)
{
    if (companions.size() > kCompensationChannels)
        return Outcome::fieldFailure(QStringLiteral("补偿参量显示值最多检定3个配套仪表！"), QStringLiteral("szwd_sublljspt"));
    // Filled apart from `rows`, so a refusal at a later companion leaves the caller's grid as it
    // was.
    Grid built;
    for (const Companion &c : companions) {
        double lc0 = 0, lc1 = 0, s0 = 0, s1 = 0;
        const bool signalRange = ReadNumber(c.scxhlc0, &s0) && ReadNumber(c.scxhlc1, &s1);
        // Blank or non-numeric ends are refused along with a descending or empty range, all with
        // the one message.
        if (!signalRange || !(s0 < s1))
            return Outcome::fieldFailure(QStringLiteral("配套仪表页面中信号范围，下限必须小于上限！"),
                                         QStringLiteral("szwd_sublljspt"));
        // A flow input is tested over its signal range, so its measuring range may be blank; the
        // other roles need a numeric one.
        const bool flowInput = c.lx == kFlowRole;
        if (!flowInput && !(ReadNumber(c.lc0, &lc0) && ReadNumber(c.lc1, &lc1))) {
            // A range typed as no number is quoted; a blank one is asked for.
            const QString typo = CompanionRangeTypo(c, false);
            return Outcome::fieldFailure(
                !typo.isEmpty() ? typo : QStringLiteral("配套仪表页面中类型为“%1”的仪表，量程范围请输入正确的数字！").arg(c.lx),
                QStringLiteral("szwd_sublljspt"));
        }
        const double low = flowInput ? s0 : lc0, high = flowInput ? s1 : lc1;
        QStringList theoretical;
        // Quarters of the range beginning at its lower end: 4 to 20 gives 4.0000, 8.0000, 12.0000
        // and so on.
        for (int n = 0; n < kTestPoints; ++n)
            theoretical << Fixed4(low + (high - low) / 4 * n);
        // Three rows per companion: theoretical, measured and error, the last two still blank. The
        // error computation and the cell names find a channel at row channel × 3 and rely on this
        // layout.
        built << theoretical << QStringList(kTestPoints) << QStringList(kTestPoints);
    }
    *rows = built;
    return {};
}

QString CompensationStepValue(const Companion &c, const QString &cell)
{
    // Thermal sensors and companions that are not pressures are given the value of the cell
    // itself; a pressure is converted to the signal that stands for it.
    if (c.tdxh.contains(QStringLiteral("热电")) || !c.lx.contains(QStringLiteral("压力")))
        return cell;
    const double lc0 = NumberOrZero(c.lc0), lc1 = NumberOrZero(c.lc1);
    const double s0 = NumberOrZero(c.scxhlc0), s1 = NumberOrZero(c.scxhlc1);
    // An empty range would divide by zero below, so the cell is handed back unconverted.
    if (lc1 == lc0)
        return cell;
    // For a range of 0 to 1.6 on 4 to 20, a cell of 0.8 becomes 4 + 0.8 × 16 / 1.6 = 12.000.
    return Fixed3(s0 + (NumberOrZero(cell) - lc0) * (s1 - s0) / (lc1 - lc0));
}

namespace {

// A cell of a table of errors: blank reads 0 (the caller has told what a blank cell means);
// text that is no number ("1O00", "２５０", "0,8") is refused at its cell, named, never read as 0.
Outcome tableNumber(const Grid &rows, int row, int column, const QString &name, double *value)
{
    *value = 0;
    const QString text = Cell(rows, row, column).trimmed();
    if (text.isEmpty() || ReadNumber(text, value))
        return {};
    return Outcome::cellFailure(gridtexts::NotANumberMessage(name, text), row, column);
}

// The errors of a theoretical row against its measured row: (measured − theoretical) × 100 /
// the reference of the row; blank theoretical cells are skipped, a blank measured cell stops.
// `referencePerCell` takes each cell's theoretical value as its reference, which must not be 0;
// `names` names a row's cells. `largest` keeps the first error of the largest magnitude. Every
// cell is read before an error is written.
Outcome rowErrors(Grid *rows, int theoreticalRow, int columns, double reference, bool referencePerCell,
                  const std::function<QString(int column, int row)> &names, double *largest, bool *any)
{
    QList<std::pair<int, double>> errors;
    QList<int> none;
    for (int col = 0; col < columns; ++col) {
        // A blank theoretical cell means the point is not tested, whatever its measured cell
        // holds.
        if (Cell(*rows, theoreticalRow, col).trimmed().isEmpty()) {
            none << col;
            continue;
        }
        if (Cell(*rows, theoreticalRow + 1, col).trimmed().isEmpty())
            return Outcome::cellFailure(gridtexts::NotEnteredMessage(names(col, theoreticalRow + 1)),
                                        theoreticalRow + 1, col);
        double theoretical = 0, measured = 0;
        if (Outcome o = tableNumber(*rows, theoreticalRow, col, names(col, theoreticalRow), &theoretical); !o.ok)
            return o;
        if (Outcome o = tableNumber(*rows, theoreticalRow + 1, col, names(col, theoreticalRow + 1), &measured); !o.ok)
            return o;
        const double base = referencePerCell ? theoretical : reference;
        // A shared reference is the last theoretical value of the row, so a zero is reported at
        // the last column; otherwise it is the cell's own value.
        if (base == 0)
            return Outcome::cellFailure(names(referencePerCell ? col : columns - 1, theoreticalRow)
                                            + QStringLiteral("为0，无法计算相对误差！"),
                                        theoreticalRow, referencePerCell ? col : columns - 1);
        // Against a reference of 20, a measured 12.03 for a theoretical 12 is 0.03 × 100 / 20 =
        // 0.15.
        errors << std::pair{col, gridtexts::Clean(measured - theoretical) * 100 / base};
    }
    // No error beside a point without a theoretical value: an earlier one goes.
    for (int col : none)
        if (theoreticalRow + 2 < rows->size())
            SetCell(rows, theoreticalRow + 2, col, QString());
    for (const auto &[col, error] : errors) {
        SetCell(rows, theoreticalRow + 2, col, FormatFloat(QStringLiteral("0.00"), error));
        // Compared as rounded for display, so the largest error reported is one that can be seen
        // in the grid. The first error is taken as it comes; after that `largest` and `any` carry
        // on from earlier rows of the same table.
        const double shown = RoundDecimal(error, 2);
        if (!*any || gridtexts::LargerMagnitude(shown, *largest))
            *largest = shown;
        *any = true;
    }
    return {};
}

// "“0.2 qmax”的理论值", "“0.4 qmax”的实测值" of a table of three rows.
std::function<QString(int, int)> tableNames(const QStringList &points)
{
    return [points](int column, int row) {
        return QStringLiteral("“%1”的%2").arg(points.value(column).trimmed(),
                                              row == 0 ? QStringLiteral("理论值") : QStringLiteral("实测值"));
    };
}

// The names of a compensation channel's cells: "第一通道“零点”的理论计算值".
std::function<QString(int, int)> compensationNames(int channel)
{
    // Channels lie three rows apart, so the remainder tells the kind in any of them: row 3 is
    // theoretical, row 4 measured.
    return [channel](int column, int row) {
        return QStringLiteral("%1“%2”的%3")
            .arg(kChannelNames.value(channel), kCompensationPointNames.value(column),
                 row % 3 == 0 ? QStringLiteral("理论计算值") : QStringLiteral("实测值"));
    };
}

// The cells of a table as its grid shows them, under its heading row and right of its fixed
// columns: each theoretical row given and the measured row under it, `columns` cells each,
// named by the names of the theoretical row; a measured "超量程" of a run is kept.
gridtexts::NumberCells tableNumberCells(int fixedColumns, const QList<int> &theoreticalRows, int columns,
                                        const std::function<std::function<QString(int, int)>(int)> &namesOf)
{
    // The nearest theoretical row at or above the given one, which needs the list in ascending
    // order: with 0, 3 and 6, rows 4 and 5 both belong to 3.
    const auto theoreticalOf = [theoreticalRows](int dataRow) {
        int found = theoreticalRows.value(0);
        for (int t : theoreticalRows)
            if (t <= dataRow)
                found = t;
        return found;
    };
    // Worked out from the grid when asked, so rows the grid does not have are left out. The 1
    // added to each row steps over the heading.
    const auto cells = [=](const Grid &grid) {
        QList<std::pair<int, int>> out;
        // With the row of errors under them that the computation writes.
        for (int t : theoreticalRows)
            for (int row = t; row <= t + 2 && 1 + row < grid.size(); ++row)
                for (int c = 0; c < columns; ++c)
                    out << std::pair{1 + row, fixedColumns + c};
        return out;
    };
    const auto names = [=](int row, int column) {
        const int t = theoreticalOf(row - 1);
        // An error cell borrows the name of its theoretical cell and swaps the part from the last
        // "的" on: "“0.2 qmax”的理论值" becomes "“0.2 qmax”的误差".
        if (row - 1 == t + 2)
            return namesOf(t)(column - fixedColumns, t).replace(QRegularExpression(QStringLiteral("的[^的]*$")),
                                                                QStringLiteral("的误差"));
        return namesOf(t)(column - fixedColumns, row - 1);
    };
    return {cells, names, {OverRangeText()}, [=](int row, int) { return row - 1 != theoreticalOf(row - 1); }};
}

} // namespace

// Errors refer to the last theoretical value of each channel, the upper end of its range, and not
// to the single point. The largest over all channels goes into sz3, or 0.00 when no point was
// tested.
Outcome ComputeCompensationErrors(TotalizerFields &f, Grid *rows)
{
    double largest = 0;
    bool any = false;
    // The channels are computed on a copy: a refusal in a later channel leaves no error written.
    Grid work = *rows;
    for (int channel = 0; channel < kCompensationChannels; ++channel) {
        const int top = channel * 3;
        // The grid holds rows just for the companions that were set up, so it may end before the
        // last channel.
        if (top >= work.size())
            break;
        const auto names = compensationNames(channel);
        double amax = 0; // blank: no reference, refused below where a point needs one
        if (const Outcome o = tableNumber(work, top, kTestPoints - 1, names(kTestPoints - 1, top), &amax); !o.ok)
            return o;
        if (const Outcome o = rowErrors(&work, top, kTestPoints, amax, false, names, &largest, &any); !o.ok)
            return o;
    }
    *rows = work;
    f.sz3 = FormatFloat(QStringLiteral("0.00"), any ? largest : 0);
    return {};
}

gridtexts::NumberCells CompensationNumberCells(int fixedColumns)
{
    QList<int> tops;
    for (int channel = 0; channel < kCompensationChannels; ++channel)
        tops << channel * 3;
    // Dividing the top row by 3 gives back the channel it was made from.
    return tableNumberCells(fixedColumns, tops, kTestPoints, [](int top) { return compensationNames(top / 3); });
}

// --- output signal -------------------------------------------------------------------------

bool OutputSourceRange(const QString &source, const QList<Companion> &companions, QString *low, QString *high)
{
    const CompanionRows rows = LocateCompanionRows(companions, QString());
    const CompanionRange *row = nullptr;
    if (source == QStringLiteral("温度/回温"))
        row = &rows.temperature;
    else if (source == QStringLiteral("压力/供温"))
        row = &rows.pressure;
    // Another source, such as "瞬时流量", selects no row; `low` and `high` then stay untouched.
    if (!row || !row->found())
        return false;
    *low = companions[row->row].lc0;
    *high = companions[row->row].lc1;
    return true;
}

// Writes the signals that hold temperature and pressure at the working state, then the theoretical
// outputs. A blank sz6 or sz5 is no refusal: its signal just keeps the text it had.
Outcome DeriveOutputSignal(TotalizerFields &f, const QList<Companion> &companions, const FlowLookups &lookups,
                           Grid *rows)
{
    const CompanionRows located = LocateCompanionRows(companions, f.lc1);
    double low = 0, high = 0;
    if (Outcome o = ReadRangeFields(f, {"scxh1", "scxh2"}, QStringLiteral("请输入正确的输出信号范围！"), &low, &high);
        !o.ok)
        return o;
    if (!f.sz6.trimmed().isEmpty()) {
        double sz6 = 0;
        if (const Outcome o = ReadField(f, QStringLiteral("sz6"), &sz6); !o.ok)
            return o;
        double signal = 0;
        if (Outcome o = LinearSignalOf(located.pressure, PressureRole(f), sz6, &signal); !o.ok)
            return o;
        f.scxhyl1 = Fixed3(signal);
    }
    if (!f.sz5.trimmed().isEmpty()) {
        double sz5 = 0, signal = 0;
        if (const Outcome o = ReadField(f, QStringLiteral("sz5"), &sz5); !o.ok)
            return o;
        if (Outcome o = CompensationSignalOf(located.temperature, TemperatureRole(f), sz5, lookups, -1, -1, &signal);
            !o.ok)
            return o;
        f.scxhwd1 = Fixed3(signal);
    }
    // Fifths of the output range, without its lower end: 4 to 20 gives 7.2, 10.4, 13.6, 16.8 and
    // 20. The compensation points, by contrast, go in quarters and include the zero.
    for (int i = 1; i <= kTestPoints; ++i)
        SetCell(rows, 0, i - 1, Fixed4(low + (high - low) / 5 * i));
    return {};
}

// Gives what one companion is to be fed at a step: the stepped value when it is the chosen source,
// otherwise the constant one of the working state. That constant may be a signal written by
// DeriveOutputSignal, which therefore runs first. `companion` must be a valid index, as at()
// requires.
Outcome OutputStepValue(const TotalizerFields &f, const QList<Companion> &companions, int companion, int step,
                        QString *value)
{
    // Cleared first, so a companion whose role matches none below ends with an empty value and no
    // refusal.
    value->clear();
    const Companion &c = companions.at(companion);
    const CompanionRows rows = LocateCompanionRows(companions, f.lc1);
    const QString source = f.bssrxh.trimmed();
    const bool sensor = c.tdxh.contains(QStringLiteral("热电"));
    // sourceStep can only return whether it worked, so the refusal itself is carried out through
    // this variable.
    Outcome badSource;
    const auto sourceStep = [&](double *v) {
        double low = 0, high = 0;
        badSource = ReadRangeFields(f, {"bssrxx", "bssrsx"}, QStringLiteral("请输入正确的变送源范围！"), &low, &high);
        if (!badSource.ok)
            return false;
        *v = low + (high - low) / 5 * step;
        return true;
    };
    // Step n lies n fifths up the signal range: step 2 of 4 to 20 is 10.4.
    const auto signalStep = [step](const CompanionRange &row) { return row.s0 + (row.s1 - row.s0) / 5 * step; };
    if (c.lx == kTemperatureOnly || c.lx == kReturnRole) {
        if (source == QStringLiteral("温度/回温")) {
            double v = 0;
            // A sensor is stepped over the source's own range in bssrxx and bssrsx, so these
            // fields are read, and can be refused, just for a sensor.
            if (sensor && !sourceStep(&v))
                return badSource;
            *value = GeneralNumberText(sensor ? v : signalStep(rows.temperature));
        } else {
            *value = sensor ? f.sz5 : f.scxhwd1;
        }
    } else if (c.lx == kPressureOnly || c.lx == kSupplyRole) {
        if (source == QStringLiteral("压力/供温")) {
            double v = 0;
            if (sensor && !sourceStep(&v))
                return badSource;
            *value = GeneralNumberText(sensor ? v : signalStep(rows.pressure));
        } else {
            *value = f.scxhyl1;
        }
    } else if (c.lx == kFlowRole) {
        if (source == QStringLiteral("瞬时流量")) {
            const CompanionRange &F = rows.flow;
            // The signal of this meter is linear in the flow, so its steps are equal parts of the
            // signal range.
            if (f.fbl.trimmed() == kVortex) {
                *value = Fixed4(signalStep(F));
            } else {
                // The other meters follow the square law of the flow.
                if (F.lc1 == 0)
                    return Outcome::fieldFailure(MissingRoleMessage(kFlowRole), QStringLiteral("szwd_sublljspt"));
                // The signal rises with the square of the flow over full scale, hence the refusal
                // of a zero lc1 above. For 0 to 100 on 4 to 20, step 2 is a flow of 40 and a
                // signal of 4 + 1600 / 10000 × 16 = 6.56.
                const double flow = F.lc0 + (F.lc1 - F.lc0) / 5 * step;
                *value = Fixed4(F.s0 + flow * flow / (F.lc1 * F.lc1) * (F.s1 - F.s0));
            }
        } else {
            *value = f.sz0;
        }
    }
    return {};
}

// Errors here are relative to each point's own theoretical value. With a single set of rows no
// working copy is needed, since rowErrors writes nothing before every cell has been read.
Outcome ComputeOutputSignalErrors(TotalizerFields &f, Grid *rows)
{
    double largest = 0;
    bool any = false;
    if (const Outcome o = rowErrors(rows, 0, kTestPoints, 0, true, tableNames(kOutputPointNames), &largest, &any); !o.ok)
        return o;
    f.sz4 = FormatFloat(QStringLiteral("0.00"), any ? largest : 0);
    return {};
}

gridtexts::NumberCells OutputSignalNumberCells(int fixedColumns)
{
    return tableNumberCells(fixedColumns, {0}, kTestPoints, [](int) { return tableNames(kOutputPointNames); });
}

// Three points instead of the usual number; the 3 must agree with the one in the error computation
// below.
gridtexts::NumberCells QuantityControlNumberCells(int fixedColumns)
{
    return tableNumberCells(fixedColumns, {0}, 3, [](int) { return tableNames(kQuantityPointNames); });
}

// Same rule as for the output signal, on three points: 50.2 measured for 50 is 0.40. The largest
// error goes into jydz.
Outcome ComputeQuantityControlErrors(TotalizerFields &f, Grid *rows)
{
    double largest = 0;
    bool any = false;
    if (const Outcome o = rowErrors(rows, 0, 3, 0, true, tableNames(kQuantityPointNames), &largest, &any); !o.ok)
        return o;
    f.jydz = FormatFloat(QStringLiteral("0.00"), any ? largest : 0);
    return {};
}

} // namespace flow
