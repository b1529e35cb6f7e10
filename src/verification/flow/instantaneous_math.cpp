/*
 * Fills the table of instantaneous-flow points, whose cells are texts. SetInstantaneousPoints lays
 * out five flow points and four compensation points, one of the two Derive functions calculates
 * the signals and standard values, and ComputeInstantaneousErrors compares them with the shown
 * values once those are entered. Each step reads its numbers back from the cells, so it sees them
 * as rounded there. A step stops at the first fault with an Outcome that names the cell or field.
 * Cells marked kUnused are skipped throughout, so the mark must survive clearing.
 */
#include "instantaneous_math.h"

#include "flow_lookups.h"
#include "numtext.h"
#include "publicfun.h"

#include <cmath>
#include <functional>

namespace flow {

using gridtexts::Cell;
using gridtexts::Grid;
using gridtexts::SetCell;

namespace {

const QString kTemperatureRangeFault = QStringLiteral("请输入正确的温度补偿量程！");

// The standard flow of one point in t/h (m3/h), before the unit scaling.
bool standardFlow(const QString &meter, double x, double lo, double hi, double d, double k, double factor, double jdff,
                  double *q)
{
    // A vortex signal of 500 with k = 3600 and d = 5 gives 500 × 3.6 × 5 / 3600 = 2.5 t/h; with d
    // = 1000 the same line gives 500 m3/h. k is tested first because it is the divisor.
    if (meter == kVortex) {
        if (k == 0)
            return false;
        *q = x * 3.6 * d / k;
    } else if (meter == kMagnetic) {
        *q = (x - lo) * d * factor / 1000;
    } else {
        // The signal's share of its span is the share of the differential pressure, and the flow
        // follows its root. For 12 on a 4 to 20 span, d = 5 and jdff = 40: 8 × 5 × 40 × 1000 / 16
        // = 100000, so the flow is k × 316.23. The negated comparison below also refuses NaN.
        const double under = (x - lo) * d * jdff * 1000 / (hi - lo);
        if (!(under >= 0))
            return false;
        *q = k * std::sqrt(under);
    }
    // An overflow or NaN counts as a failed formula, so the callers report it instead of writing
    // it into a cell.
    return std::isfinite(*q);
}

QString flowMask(const QString &meter)
{
    return meter == kOrifice ? QStringLiteral("0.000") : QStringLiteral("0.0000");
}

// The number in a point's cell; blank or not a number stops, naming the cell.
Outcome readPointCell(const TotalizerFields &f, const Grid &g, int n, int column, double *value)
{
    const QString text = Cell(g, n, column);
    if (ReadNumber(text, value))
        return {};
    // Blank and mistyped cells get different messages. The unused mark is no number either, so
    // callers test for it before coming here.
    const QString name = PointCellName(f, n, column);
    return Outcome::cellFailure(IsBlank(text) ? gridtexts::NotEnteredMessage(name)
                                              : gridtexts::NotANumberMessage(name, text),
                                n, column);
}

// The flow signal of point n; a point without one has every derived cell marked unused and
// `used` false.
Outcome pointSignal(const TotalizerFields &f, Grid *g, int n, double *x, bool *used)
{
    *used = !IsUnused(Cell(*g, n, kSignal));
    if (!*used) {
        // Covers a run of adjacent columns, the shown value among them, so reordering the column
        // constants would change which cells are marked.
        for (int col = kPressure; col <= kDensity2; ++col)
            SetCell(g, n, col, kUnused);
        return {};
    }
    return readPointCell(f, *g, n, kSignal, x);
}

// One compensation side of point n: its value (`used` false when the point does not use it,
// its signal then marked unused) and the signal written beside it.
Outcome sideSignal(const TotalizerFields &f, Grid *g, int n, int valueColumn,
                   const std::function<Outcome(double value, int point, double *signal)> &signalOf, double *value, bool *used)
{
    // Relies on each compensation value having its signal in the very next column.
    const int signalColumn = valueColumn + 1;
    *used = !IsUnused(Cell(*g, n, valueColumn));
    if (!*used) {
        SetCell(g, n, signalColumn, kUnused);
        return {};
    }
    // The signal cell is written only after both the reading and the conversion succeed; on a
    // refusal derivePoint's caller clears what is left there.
    if (Outcome o = readPointCell(f, *g, n, valueColumn, value); !o.ok)
        return o;
    double signal = 0;
    if (Outcome o = signalOf(*value, n, &signal); !o.ok)
        return o;
    SetCell(g, n, signalColumn, Fixed3(signal));
    return {};
}

// What a stopped derivation leaves of its point: no derived value that its inputs no longer
// give (the errors would judge the readings against it).
void clearDerived(Grid *g, int n)
{
    // The inputs and the shown values stay for the operator to correct. The unused marks stay as
    // well, since a blank would look like a value still to be entered.
    for (int col : {kPressureSignal, kTemperatureSignal, kDensity, kStandard, kDensity2, kStandard2, kHeatStandard})
        if (!IsUnused(Cell(*g, n, col)))
            SetCell(g, n, col, QString());
}

} // namespace

// "无" is treated like compensation by both quantities, so pressure and temperature are laid out
// for it too. An unknown or blank text returns an empty string, which SetInstantaneousPoints
// answers by asking for a mode.
QString CompensationModeOf(const QString &fdh)
{
    const QString mode = fdh.trimmed();
    if (mode == QStringLiteral("无"))
        return kBothCompensation;
    if (mode == kBothCompensation || mode == kSupplyReturn || mode == kPressureOnly || mode == kTemperatureOnly)
        return mode;
    return QString();
}

QString PointCellName(const TotalizerFields &f, int point, int column)
{
    // The names are indexed by column, so their order must follow the column constants.
    static const char *const kNames[kInstantColumns] = {"流量信号", "压力值",  "压力补偿信号", "温度值",  "温度补偿信号",
                                                        "密度",     "标准值",  "显示值",       "密度2",   "标准值2",
                                                        "显示值2",  "误差",    "热能标准值",   "热能值",  "热能误差"};
    // Points count from 0 in the code and from 1 in messages: point 0 in the pressure column reads
    // 第1点的“压力值”, or 第1点的“供温温度值” on a heat totalizer. A column outside the table leaves the quoted
    // name empty.
    QString name = column >= 0 && column < kInstantColumns ? QString::fromUtf8(kNames[column]) : QString();
    // A heat totalizer keeps its supply and return temperatures in the compensation columns.
    if (f.heatKind() && column == kPressure)
        name = QStringLiteral("供温温度值");
    else if (f.heatKind() && column == kPressureSignal)
        name = QStringLiteral("供温补偿信号");
    else if (f.heatKind() && column == kTemperature)
        name = QStringLiteral("回温温度值");
    else if (f.heatKind() && column == kTemperatureSignal)
        name = QStringLiteral("回温补偿信号");
    return QStringLiteral("第%1点的“%2”").arg(point + 1).arg(name);
}

gridtexts::NumberCells InstantNumberCells(const TotalizerFields &f, int titleRows)
{
    // What the derivation and the errors read of each point: the flow signal, the pressure and
    // temperature values, the density, and the standard and shown values of flow, standard-state
    // flow and heat. A quantity the point does not use holds kUnused; a value a run read over the
    // module's range is kept as "超量程" (the errors refuse it).
    // The compensation signals the points are set with and the errors the computation writes
    // are numbers too.
    const QList<int> read{kSignal,   kPressure, kPressureSignal, kTemperature, kTemperatureSignal,
                          kDensity,  kStandard, kShown,          kStandard2,   kShown2,
                          kError,    kHeatStandard, kHeatShown,  kHeatError};
    // Stops at the last row the grid has, so a table shorter than the full set of points yields
    // fewer cells rather than an index past its end.
    const auto cells = [titleRows, read](const Grid &grid) {
        QList<std::pair<int, int>> out;
        for (int n = 0; n < kInstantPoints && titleRows + n < grid.size(); ++n)
            for (int column : read)
                out << std::pair{titleRows + n, column};
        return out;
    };
    // The record is captured by value because the returned functions are called after this one has
    // ended; later changes of the record do not reach the names. Subtracting titleRows turns a
    // grid row back into a point.
    return {cells, [f, titleRows](int row, int column) { return PointCellName(f, row - titleRows, column); },
            {kUnused, QStringLiteral("超量程")}};
}

// Runs in two phases: everything that can be refused is checked first, then the table is built in
// a local grid and handed over together with the record's fields. A condition that does not
// prevent the layout goes into `warning`, which is emptied on every call.
Outcome SetInstantaneousPoints(TotalizerFields &f, const QList<Companion> &companions, Grid *points, QString *warning)
{
    warning->clear();
    const QString meter = f.fbl.trimmed();
    const QString signalMask = meter == kOrifice ? QStringLiteral("0.00000") : QStringLiteral("0.00");
    const CompanionRows rows = LocateCompanionRows(companions, f.lc1);
    if (!rows.flow.found())
        return Outcome::fieldFailure(MissingRoleMessage(kFlowRole), QStringLiteral("szwd_sublljspt"));
    if (!rows.flow.rangesRead)
        return CompanionRangeRefusal(rows.flow,
                                     QStringLiteral("配套仪表页面上类型为“流量输入”的仪表上必须键入流量输出信号范围！"));
    const double lo = rows.flow.s0, hi = rows.flow.s1, flc0 = rows.flow.lc0, flc1 = rows.flow.lc1;
    // The flow range's upper end is tested only for an orifice, the meter whose first point
    // divides by it. Writing !(lo < hi) also refuses NaN.
    if (!(lo < hi) || (meter == kOrifice && flc1 == 0))
        return Outcome::fieldFailure(
            QStringLiteral("配套仪表页面上类型为“流量输入”的仪表上必须键入流量输出信号范围，下限必须小于上限！"),
            QStringLiteral("szwd_sublljspt"));
    // Only whether the coefficient can be read matters here; the layout does not use its value. A
    // magnetic meter's formula has no coefficient, so none is demanded.
    double k = 0;
    if (meter != kMagnetic && !ReadNumber(f.ybxs, &k))
        return Outcome::fieldFailure(QStringLiteral("请输入流量系数k！"), QStringLiteral("ybxs"), true);
    const QString medium = f.jiezhi.trimmed();
    if (medium.isEmpty())
        return Outcome::fieldFailure(QStringLiteral("请选择介质！"), QStringLiteral("jiezhi"), true);
    const QString mode = CompensationModeOf(f.fdh);
    if (mode.isEmpty())
        return Outcome::fieldFailure(QStringLiteral("请选择补偿方式！"), QStringLiteral("fdh"), true);
    // The density of superheated steam needs both pressure and temperature. Compensation by one of
    // them gets a warning, and the points are laid out all the same.
    if ((mode == kPressureOnly || mode == kTemperatureOnly) && medium == kSuperheated)
        *warning = QStringLiteral("系统无法计算密度，请选择饱和蒸气！");
    // These decide which compensation points exist. Both are true for supply and return
    // compensation, where the pressure column carries the supply temperature.
    const bool pressurePoints = mode != kTemperatureOnly;
    const bool temperaturePoints = mode != kPressureOnly;
    const bool water = medium == kWater;
    const bool supplyReturn = mode == kSupplyReturn;
    // The working state of another medium lies in the middle of its companions' ranges.
    if (!water && pressurePoints && !rows.pressure.found())
        return Outcome::fieldFailure(MissingRoleMessage(PressureRole(f)), QStringLiteral("szwd_sublljspt"));
    if (!water && temperaturePoints && !rows.temperature.found())
        return Outcome::fieldFailure(MissingRoleMessage(TemperatureRole(f)), QStringLiteral("szwd_sublljspt"));
    if (rows.pressure.found() && !rows.pressure.rangesRead)
        return CompanionRangeRefusal(rows.pressure, QStringLiteral("请输入正确的压力(温度)补偿量程！"));
    if (rows.temperature.found() && !rows.temperature.rangesRead)
        return CompanionRangeRefusal(rows.temperature, kTemperatureRangeFault);
    // A working pressure or temperature that is given must be a number before anything changes.
    double jyy = 0, jcr = 0;
    const bool jyyGiven = !f.jyy.trimmed().isEmpty(), jcrGiven = !f.jcr.trimmed().isEmpty();
    // Under supply and return compensation jyy must not reach the pressure column, which holds a
    // temperature then. jcr still applies there, as the return temperature.
    const bool usesJyy = mode != kSupplyReturn && mode != kTemperatureOnly;
    const bool usesJcr = mode != kPressureOnly;
    if (usesJyy && jyyGiven)
        if (Outcome o = ReadField(f, QStringLiteral("jyy"), &jyy); !o.ok)
            return o;
    if (usesJcr && jcrGiven)
        if (Outcome o = ReadField(f, QStringLiteral("jcr"), &jcr); !o.ok)
            return o;

    // From here on nothing is refused, so the record and the table change together or, after an
    // earlier return, not at all.
    double pw0 = 0, tw0 = 0;
    // Water has fixed working values: 90 and 30 as supply and return temperature, else 0.6 and 90
    // as pressure and temperature. Other media take the middle of each range: 0 to 1.6 gives 0.8,
    // and 100 to 300 gives 200.
    if (water && supplyReturn) {
        pw0 = 90;
        tw0 = 30;
    } else if (water) {
        pw0 = 0.6;
        tw0 = 90;
    } else {
        pw0 = rows.pressure.lc0 + (rows.pressure.lc1 - rows.pressure.lc0) / 2;
        tw0 = rows.temperature.lc0 + (rows.temperature.lc1 - rows.temperature.lc0) / 2;
    }
    // The compensation points lie 5 % either side of the working temperature and 10 % either side
    // of the working pressure: 200 gives 190 and 210, 0.8 gives 0.72 and 0.88. Supply and return
    // compensation and water replace these with fixed values.
    double t6 = tw0 - tw0 / 20, t7 = tw0 + tw0 / 20, p8 = pw0 - pw0 / 10, p9 = pw0 + pw0 / 10;
    if (supplyReturn) {
        t6 = 35, t7 = 25, p8 = 95, p9 = 80;
    } else if (water) {
        t6 = 70, t7 = 60, p8 = 0.5, p9 = 0.7;
    }

    Grid built;
    for (int i = 0; i < kInstantPoints; ++i)
        built << QStringList(QList<QString>(kInstantColumns));
    for (int i = 0; i < 5; ++i) {
        // Five evenly spaced signals: a 4 to 20 span gives 4, 8, 12, 16 and 20. For a magnetic
        // meter the first moves to 4 + 16 / 20 = 4.8, because at the lower end its flow is 0 and
        // has no relative error. For an orifice it is placed at the lower end of the flow range;
        // the ratio is squared since the signal follows the differential pressure, so a flow range
        // of 10 to 100 gives 4 + 16 × 0.01 = 4.16.
        double x = lo + (hi - lo) / 4 * i;
        if (i == 0 && meter == kMagnetic)
            x = lo + (hi - lo) / hi;
        else if (i == 0 && meter == kOrifice)
            x = lo + (hi - lo) * (flc0 / flc1) * (flc0 / flc1);
        built[i][kSignal] = FormatFloat(signalMask, x);
        built[i][kPressure] = Fixed3(pw0);
        built[i][kTemperature] = Fixed3(tw0);
    }
    // The working signal is that of the third point, the middle of the span. Pressure and
    // temperature are taken before a given jyy or jcr replaces them in the flow points; a side the
    // mode leaves out becomes "0".
    QString sz0 = built[2][kSignal], sz5 = Fixed3(tw0), sz6 = Fixed3(pw0);
    if (mode == kPressureOnly)
        sz5 = QStringLiteral("0");
    if (mode == kTemperatureOnly)
        sz6 = QStringLiteral("0");
    const QString top = FormatFloat(signalMask, hi);
    // The compensation points all sit at the top of the signal span, so that between them only the
    // pressure or the temperature varies.
    const auto extra = [&](int i, bool used, double pressure, double temperature) {
        if (!used) {
            built[i][kSignal] = built[i][kPressure] = built[i][kTemperature] = kUnused;
            return;
        }
        built[i][kSignal] = top;
        built[i][kPressure] = Fixed3(pressure);
        built[i][kTemperature] = Fixed3(temperature);
    };
    extra(5, temperaturePoints, pw0, t6);
    extra(6, temperaturePoints, pw0, t7);
    extra(7, pressurePoints, p8, tw0);
    extra(8, pressurePoints, p9, tw0);
    // Runs after the points are filled, because it overwrites the side that the mode leaves out in
    // every row.
    for (QStringList &point : built) {
        if (mode == kPressureOnly)
            point[kTemperature] = point[kTemperatureSignal] = kUnused;
        if (mode == kTemperatureOnly)
            point[kPressure] = point[kPressureSignal] = kUnused;
    }
    // A given working pressure and temperature hold at the flow points; else they are taken
    // from them.
    if (usesJyy) {
        // A given value goes into the five flow points alone; the compensation points keep their
        // own. Without one, the record takes over the text of the first point, so record and table
        // agree either way.
        if (jyyGiven)
            for (int i = 0; i < 5; ++i)
                built[i][kPressure] = Fixed3(jyy);
        else
            f.jyy = built[0][kPressure];
    }
    if (usesJcr) {
        if (jcrGiven)
            for (int i = 0; i < 5; ++i)
                built[i][kTemperature] = Fixed3(jcr);
        else
            f.jcr = built[0][kTemperature];
    }
    f.sz0 = sz0;
    f.sz5 = sz5;
    f.sz6 = sz6;
    *points = built;
    return {};
}

namespace {

// What both derivations read of the record before the points: the companions, the signal range
// of the flow input, the meter's coefficient K and an orifice's differential pressure.
struct DeriveContext {
    CompanionRows rows;
    QString meter, flowUnit;
    double lo = 0, hi = 0;
    // k stays 0 for a magnetic meter and jdff stays 0 for anything but an orifice; their formulas
    // do not read them.
    double k = 0, jdff = 0;
};

// Shared checks of both derivations. It changes neither record nor table, so a refusal here leaves
// all earlier results standing.
Outcome prepare(const TotalizerFields &f, const QList<Companion> &companions, DeriveContext *c)
{
    c->rows = LocateCompanionRows(companions, f.lc1);
    if (!c->rows.flow.found())
        return Outcome::fieldFailure(MissingRoleMessage(kFlowRole), QStringLiteral("szwd_sublljspt"));
    if (const Outcome ranges = CheckCompensationRanges(c->rows); !ranges.ok)
        return ranges;
    c->meter = f.fbl.trimmed();
    c->flowUnit = f.ezhi.trimmed();
    c->lo = c->rows.flow.s0;
    c->hi = c->rows.flow.s1;
    if (!c->rows.flow.rangesRead || !(c->lo < c->hi))
        return CompanionRangeRefusal(
            c->rows.flow, QStringLiteral("配套仪表页面上类型为“流量输入”的仪表上必须键入流量输出信号范围，下限必须小于上限！"));
    if (c->meter != kMagnetic)
        if (Outcome o = ReadField(f, QStringLiteral("ybxs"), &c->k); !o.ok)
            return o;
    if (c->meter == kOrifice)
        if (Outcome o = ReadField(f, QStringLiteral("jdff"), &c->jdff); !o.ok)
            return o;
    return {};
}

} // namespace

// Takes each point from its signal through the compensation signals and the density to the
// standard flow, and under supply and return compensation on to the return flow and the heat. The
// points must have been laid out before, since their cells are the input.
Outcome DeriveInstantaneous(TotalizerFields &f, const QList<Companion> &companions, const QStringList &composition,
                            const FlowLookups &lookups, Grid *points)
{
    DeriveContext c;
    if (const Outcome ready = prepare(f, companions, &c); !ready.ok)
        return ready;
    const QString medium = f.jiezhi.trimmed();
    // The medium must be one of these four, because the density branches below treat everything
    // left over as gas.
    if (medium != kSuperheated && medium != kSaturated && medium != kWater && medium != kGas)
        return Outcome::fieldFailure(QStringLiteral("请选择介质！"), QStringLiteral("jiezhi"), true);
    const bool supplyReturn = f.fdh.trimmed() == kSupplyReturn;
    const bool twoDensity = f.bd1.trimmed() == kTwoDensityAlgorithm;
    const bool byCoefficient = f.bd1.trimmed() == kHeatCoefficientAlgorithm;
    // A unit containing "m3" makes the flow volumetric. A constant then stands in for the density:
    // 1000 turns the vortex formula into 3600 × x / k in m3/h, while 1 leaves the orifice root
    // without a density.
    const bool volumetric = c.flowUnit.contains(QStringLiteral("m3"));
    aga8::Composition gas{};
    if (medium == kGas)
        if (const Outcome read = CompositionFromCells(composition, &gas); !read.ok)
            return read;
    const double k = c.k, jdff = c.jdff;
    double atmosphere = 0, jyy = 0;
    const double factor = c.rows.flowSignalFactor;
    const double volumeFactor = c.meter == kOrifice ? 1 : 1000;
    // A volumetric flow takes no density, the heat by enthalpies does.
    const bool densityUsed = !volumetric || (supplyReturn && !byCoefficient);
    // The densities are looked up regardless; these two flags decide whether a missing one stops
    // the point.
    const bool returnDensityUsed = supplyReturn && medium == kWater && (!volumetric || (twoDensity && !byCoefficient));

    const auto pressureSignal = [&](double v, int n, double *signal) {
        return CompensationSignalOf(c.rows.pressure, PressureRole(f), v, lookups, n, kPressureSignal, signal);
    };
    const auto temperatureSignal = [&](double v, int n, double *signal) {
        return CompensationSignalOf(c.rows.temperature, TemperatureRole(f), v, lookups, n, kTemperatureSignal, signal);
    };
    // One point; a stop leaves none of its derived cells behind.
    const auto derivePoint = [&](Grid &g, int n) -> Outcome {
        double x = 0;
        bool used = false;
        // An unused point returns a successful Outcome, so the loop over the points simply goes on
        // to the next one.
        if (Outcome o = pointSignal(f, &g, n, &x, &used); !o.ok || !used)
            return o;
        // Pressure side (the supply temperature on a heat totalizer), absolute unless a sensor
        // table gives it.
        double p = 0, pa = 0;
        if (Outcome o = sideSignal(f, &g, n, kPressure, pressureSignal, &p, &used); !o.ok)
            return o;
        // A value on a sensor table is a temperature and is taken as it is. Otherwise the
        // atmospheric pressure is added, 0.8 + 0.1 = 0.9 for example; that field is required only
        // when a point really uses a pressure.
        if (used && c.rows.pressure.bySensorTable()) {
            pa = p;
        } else if (used) {
            if (Outcome o = ReadField(f, QStringLiteral("zdyxwc"), &atmosphere); !o.ok)
                return o;
            pa = atmosphere + p;
        }
        // Temperature side (the return temperature on a heat totalizer).
        double t = 0;
        if (Outcome o = sideSignal(f, &g, n, kTemperature, temperatureSignal, &t, &used); !o.ok)
            return o;
        // With a temperature in the pressure column, the pressure for the water properties has to
        // come from the working pressure of the record.
        if (medium == kWater && supplyReturn)
            if (Outcome o = ReadField(f, QStringLiteral("jyy"), &jyy); !o.ok)
                return o;

        // A property without a value stops at the input outside its routine's range: a cell of
        // the point, or the working pressure.
        struct Input {
            int column = -1;
            QString field;
        };
        const auto noValue = [&](const StateProperty &property, const Input &first, const Input &second,
                                 const QString &state, const QString &quantity) {
            // The property says which of its two inputs is out of range. A record field is refused
            // as a field. An unused cell cannot be corrected in the table, so the compensation
            // mode is named as the cause; any other cell is refused together with its text.
            const Input &in = property.secondInput ? second : first;
            if (!in.field.isEmpty())
                return FieldRefusal(NoValueMessage(FieldName(f, in.field), FieldText(f, in.field), property, state, quantity),
                                    in.field);
            const QString text = Cell(g, n, in.column);
            if (IsUnused(text))
                return Outcome::fieldFailure(QStringLiteral("%1未使用（补偿方式为“%2”），无法由%3求得%4！")
                                                 .arg(PointCellName(f, n, in.column), f.fdh.trimmed(), property.source, quantity),
                                             QStringLiteral("fdh"), true);
            return Outcome::cellFailure(NoValueMessage(PointCellName(f, n, in.column), text, property, state, quantity), n,
                                        in.column);
        };
        const Input pressureCell{kPressure, {}}, temperatureCell{kTemperature, {}}, workingPressure{-1, QStringLiteral("jyy")};
        const QString density = QStringLiteral("密度");

        // Density of the medium, kg/m3.
        StateProperty rho, rhoReturn;
        // The inputs and the state text must match the lookup chosen below, or a refusal would
        // point at the wrong cell. Water under supply and return compensation swaps them, as its
        // pressure is jyy and its temperature sits in the pressure column.
        Input rhoFirst = pressureCell, rhoSecond = temperatureCell;
        QString rhoState = PressureTemperatureText(pa, t);
        if (medium == kSuperheated) {
            rho = SuperheatedDensityAt(lookups, pa, t, pa, t);
        } else if (medium == kSaturated) {
            // An unused side has left its variable at 0, which the steam tables take as saturation
            // at the other quantity. Compensation by pressure or temperature alone therefore works
            // here.
            rho = SteamTableDensityAt(lookups, pa, t);
        } else if (medium == kWater && supplyReturn) {
            rho = If97DensityAt(lookups, jyy, p);
            rhoFirst = workingPressure, rhoSecond = pressureCell;
            rhoState = PressureTemperatureText(jyy, p);
            // The return side has the same working pressure and differs only in its temperature.
            rhoReturn = If97DensityAt(lookups, jyy, t);
        } else if (medium == kWater) {
            rho = If97DensityAt(lookups, pa, t);
        } else {
            rho = NaturalGasDensityAt(lookups, gas, t, pa);
        }
        if (densityUsed && !rho.ok)
            return noValue(rho, rhoFirst, rhoSecond, rhoState, density);
        if (returnDensityUsed && !rhoReturn.ok)
            return noValue(rhoReturn, workingPressure, temperatureCell, PressureTemperatureText(jyy, t), density);
        double d = rho.value, d2 = rhoReturn.value;
        // The flow formulas get the constant, but rho and rhoReturn keep the real densities, which
        // the heat by enthalpies still needs. In the mass case the cells are rounded to four
        // decimals while the calculation goes on unrounded.
        if (volumetric) {
            SetCell(&g, n, kDensity, QStringLiteral("-"));
            SetCell(&g, n, kDensity2, QStringLiteral("-"));
            d = d2 = volumeFactor;
        } else {
            SetCell(&g, n, kDensity, Fixed4(rho.value));
            SetCell(&g, n, kDensity2, Fixed4(rhoReturn.value));
        }
        const double supplyRho = rho.value;
        // Unless the two-density algorithm is chosen, the supply density serves for both sides of
        // the heat calculation.
        const double returnRho = twoDensity ? rhoReturn.value : rho.value;
        // Standard flow; the return flow too under supply and return compensation.
        const QString mask = flowMask(c.meter);
        // Carries just the place of the fault, the signal cell; its text is empty.
        const Outcome atSignal = Outcome::cellFailure(QString(), n, kSignal);
        const QString signalName = PointCellName(f, n, kSignal);
        double q = 0;
        if (!standardFlow(c.meter, x, c.lo, c.hi, d, k, factor, jdff, &q))
            return FlowFormulaFault(f, k, jdff, x, c.lo, signalName, atSignal);
        SetCell(&g, n, kStandard, FormatFloat(mask, ScaleToFlowUnit(c.flowUnit, q)));
        if (!supplyReturn)
            return {};
        double qr = 0;
        // The same signal is converted a second time; nothing but the density differs between
        // supply and return flow.
        if (!standardFlow(c.meter, x, c.lo, c.hi, d2, k, factor, jdff, &qr))
            return FlowFormulaFault(f, k, jdff, x, c.lo, signalName, atSignal);
        SetCell(&g, n, kStandard2, FormatFloat(mask, ScaleToFlowUnit(c.flowUnit, qr)));
        // Standard heat, supply temperature p and return temperature t.
        const double dp = (x - c.lo) * jdff * 1000 / (c.hi - c.lo);
        const QString temperatures = SupplyReturnText(p, t);
        double heat = 0;
        if (byCoefficient) {
            const StateProperty coefficient = HeatCoefficientAt(lookups, p, t);
            if (!coefficient.ok)
                return noValue(coefficient, pressureCell, temperatureCell, temperatures, QStringLiteral("热系数"));
            // The volume flow in thousands of m3/h. A vortex signal of 500 with k = 3600 gives 500
            // × 3.6 × 1000 / 3600 / 1000 = 0.5; at 90 and 30 degrees the heat is then the
            // coefficient × 0.5 × 60.
            double volume = 0;
            if (c.meter == kVortex)
                volume = x * 3.6 * volumeFactor / k / 1000;
            else if (c.meter == kMagnetic)
                volume = (x - c.lo) * volumeFactor * factor / 1e6;
            else
                volume = k * std::sqrt(dp * d) / 1000;
            heat = coefficient.value * volume * (p - t);
        } else {
            const StateProperty hs = WaterTableEnthalpyAt(lookups, jyy, p), hr = WaterTableEnthalpyAt(lookups, jyy, t);
            // The same cell is passed for both inputs, so a missing enthalpy is reported at the
            // temperature it belongs to whichever input was out of range.
            if (!hs.ok)
                return noValue(hs, pressureCell, pressureCell, PressureTemperatureText(jyy, p), QStringLiteral("比焓"));
            if (!hr.ok)
                return noValue(hr, temperatureCell, temperatureCell, PressureTemperatureText(jyy, t), QStringLiteral("比焓"));
            // Mass flows in tonnes per second, hence the extra division by 3600 compared with the
            // standard flow. A vortex signal of 500 with k = 3600 and a density of 965 gives about
            // 0.134; multiplied by an enthalpy in kJ/kg that is a heat flow in MW.
            double ms = 0, mr = 0;
            if (c.meter == kVortex) {
                ms = x * supplyRho / k / 1000;
                mr = x * returnRho / k / 1000;
            } else if (c.meter == kMagnetic) {
                ms = (x - c.lo) * supplyRho * factor / 3.6 / 1e6;
                mr = (x - c.lo) * returnRho * factor / 3.6 / 1e6;
            } else {
                ms = k * std::sqrt(dp * supplyRho) / 3600;
                mr = k * std::sqrt(dp * returnRho) / 3600;
            }
            heat = ms * hs.value - mr * hr.value;
        }
        // Catches the root of a negative product as well as an overflow, before anything reaches
        // the heat cell.
        if (!std::isfinite(heat))
            return FlowFormulaFault(f, k, jdff, x, c.lo, signalName, atSignal);
        SetCell(&g, n, kHeatStandard, Fixed3(ScaleToHeatUnit(f.xxhqc.trimmed(), true, heat)));
        return {};
    };
    // Stops at the first point that fails: points before it keep their new values, the failed one
    // loses its derived cells and later ones are not touched. The permissible error is updated
    // only when all points went through.
    for (int n = 0; n < kInstantPoints; ++n) {
        if (Outcome o = derivePoint(*points, n); !o.ok) {
            clearDerived(points, n);
            return o;
        }
    }
    f.yxwc = PermissibleErrorText(f.jddj, f.yxwc);
    return {};
}

// The variant for a density typed by the operator: it looks up no property of the medium and
// calculates neither return flow nor heat. Signals and standard flow follow the same helpers as
// the full derivation.
Outcome DeriveInstantaneousKeepingDensity(TotalizerFields &f, const QList<Companion> &companions,
                                          const FlowLookups &lookups, Grid *points)
{
    DeriveContext c;
    if (const Outcome ready = prepare(f, companions, &c); !ready.ok)
        return ready;
    const double k = c.k, jdff = c.jdff;
    // The pressure signal is linear on its companion whatever its signal type.
    const auto pressureSignal = [&](double v, int, double *signal) {
        return LinearSignalOf(c.rows.pressure, PressureRole(f), v, signal);
    };
    const auto temperatureSignal = [&](double v, int n, double *signal) {
        return CompensationSignalOf(c.rows.temperature, TemperatureRole(f), v, lookups, n, kTemperatureSignal, signal);
    };
    for (int n = 0; n < kInstantPoints; ++n) {
        Grid &g = *points;
        double x = 0, p = 0, t = 0;
        bool used = false;
        if (Outcome o = pointSignal(f, &g, n, &x, &used); !o.ok || !used) {
            if (!o.ok)
                return o;
            continue;
        }
        if (Outcome o = sideSignal(f, &g, n, kPressure, pressureSignal, &p, &used); !o.ok)
            return o;
        if (Outcome o = sideSignal(f, &g, n, kTemperature, temperatureSignal, &t, &used); !o.ok)
            return o;
        // The typed density; a blank one counts 0.
        double d = 0;
        if (!IsBlank(Cell(g, n, kDensity)))
            if (Outcome o = readPointCell(f, g, n, kDensity, &d); !o.ok)
                return o;
        // The typed density is written back with four decimals, while the formula uses it as it
        // was read.
        SetCell(&g, n, kDensity, Fixed4(d));
        double q = 0;
        // A formula that fails removes the standard value, so no earlier result stays beside the
        // new density.
        if (!standardFlow(c.meter, x, c.lo, c.hi, d, k, c.rows.flowSignalFactor, jdff, &q)) {
            SetCell(&g, n, kStandard, QString());
            return FlowFormulaFault(f, k, jdff, x, c.lo, PointCellName(f, n, kSignal),
                                    Outcome::cellFailure(QString(), n, kSignal));
        }
        SetCell(&g, n, kStandard, FormatFloat(flowMask(c.meter), ScaleToFlowUnit(c.flowUnit, q)));
    }
    f.yxwc = PermissibleErrorText(f.jddj, f.yxwc);
    return {};
}

namespace {

// Tests for presence alone. A text such as "超量程" counts as filled and is then refused as no number
// by relativeError, rather than being passed over.
bool filled(const QString &text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && t != kUnused;
}

// (shown − standard) × 100 / standard of a point's standard and shown cells; a standard of 0
// has no relative error and stops with a message naming it.
Outcome relativeError(const TotalizerFields &f, const Grid &g, int n, int standardColumn, int shownColumn, double *e)
{
    // A standard of 50 and a shown value of 50.2 give 0.2 × 100 / 50 = 0.4 %. The sign is kept, so
    // a low reading comes out negative.
    double standard = 0, shown = 0;
    if (Outcome o = readPointCell(f, g, n, standardColumn, &standard); !o.ok)
        return o;
    if (Outcome o = readPointCell(f, g, n, shownColumn, &shown); !o.ok)
        return o;
    if (standard == 0)
        return Outcome::cellFailure(PointCellName(f, n, standardColumn) + QStringLiteral("为0，无法计算相对误差！"), n,
                                    standardColumn);
    *e = gridtexts::Clean(shown - standard) * 100 / standard;
    return {};
}

} // namespace

// Works in two passes, flow and then heat; the heat errors do not enter the largest error. A
// refusal ends it at once, with the errors of earlier points already written.
Outcome ComputeInstantaneousErrors(TotalizerFields &f, Grid *points)
{
    const QString mask = QStringLiteral("0.00");
    bool any = false;
    double largest = 0;
    // Errors are rounded to two decimals before comparison, so the largest error is one the table
    // can show. Magnitude decides and the sign stays: after 0.40, an error of -0.50 becomes the
    // largest. `any` lets the first error in whatever its size.
    const auto consider = [&](double e) {
        const double shown = RoundDecimal(e, 2);
        if (!any || gridtexts::LargerMagnitude(shown, largest))
            largest = shown;
        any = true;
    };
    for (int n = 0; n < kInstantPoints; ++n) {
        Grid &g = *points;
        if (!filled(Cell(g, n, kStandard)) || !filled(Cell(g, n, kShown))) {
            // No error beside a value not there: an earlier one goes.
            if (!IsUnused(Cell(g, n, kError)))
                SetCell(&g, n, kError, QString());
            continue;
        }
        double e = 0;
        if (Outcome o = relativeError(f, g, n, kStandard, kShown, &e); !o.ok)
            return o;
        consider(e);
        // A point with a return flow has two errors but one error cell, which shows the larger by
        // magnitude: 0.30 and -0.45 leave -0.45. Both are considered for the largest error.
        if (filled(Cell(g, n, kStandard2)) && filled(Cell(g, n, kShown2))) {
            double e2 = 0;
            if (Outcome o = relativeError(f, g, n, kStandard2, kShown2, &e2); !o.ok)
                return o;
            consider(e2);
            if (gridtexts::LargerMagnitude(e2, e))
                e = e2;
        }
        SetCell(&g, n, kError, FormatFloat(mask, e));
    }
    // With no point complete the largest error is written as 0.00 instead of keeping an old one.
    f.sjzdwc = FormatFloat(mask, any ? largest : 0);
    for (int n = 0; n < kInstantPoints; ++n) {
        Grid &g = *points;
        // The heat has its own condition, so a point can have a heat error without a flow error
        // and the reverse.
        if (!filled(Cell(g, n, kHeatStandard)) || !filled(Cell(g, n, kHeatShown))) {
            if (!IsUnused(Cell(g, n, kHeatError)))
                SetCell(&g, n, kHeatError, QString());
            continue;
        }
        double e = 0;
        if (Outcome o = relativeError(f, g, n, kHeatStandard, kHeatShown, &e); !o.ok)
            return o;
        SetCell(&g, n, kHeatError, FormatFloat(mask, e));
    }
    return {};
}

} // namespace flow
