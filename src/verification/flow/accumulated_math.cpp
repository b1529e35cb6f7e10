#include "accumulated_math.h"

#include "flow_lookups.h"
#include "numtext.h"
#include "publicfun.h"

#include <cmath>

namespace flow {

using gridtexts::Cell;
using gridtexts::Grid;
using gridtexts::SetCell;

namespace {

const QString kNotANumber = QStringLiteral("请输入正确的数字！");
const QString kReadingsNotNumbers = QStringLiteral("初始值和结束值请输入有效的数字！");
const QString kTime660 = QStringLiteral("660.000");

Outcome fieldNumber(const QString &text, const char *field, double *value)
{
    return ReadNumber(text, value) ? Outcome() : Outcome::fieldFailure(kNotANumber, QLatin1String(field));
}

// The standard total M (t or m3 over the integration time ts) and flow q (t/h or m3/h) of an
// input signal x at density rho, in the flow unit.
struct Totals {
    double total = 0, rate = 0;
};

bool accumulatedTotals(const TotalizerFields &f, const CompanionRows &rows, double x, double rho, double ts,
                       Totals *out)
{
    const QString meter = f.fbl.trimmed(), unit = f.ezhi.trimmed();
    const double s0 = rows.flow.s0, s1 = rows.flow.s1;
    double k = 0, total = 0, rate = 0;
    if (meter == kMagnetic) {
        k = rows.flowSignalFactor;
        total = rho * (x - s0) * k * ts / 1000 / 3600;
        rate = rho * (x - s0) * k / 1000;
    } else {
        if (!ReadNumber(f.ybxs, &k))
            return false;
        if (meter == kVortex) {
            if (k == 0)
                return false;
            total = x * rho * 3.6 / 3600 / k * ts;
            rate = rho * 3.6 * x / k;
        } else {
            double jdff = 0;
            if (!ReadNumber(f.jdff, &jdff) || s1 == s0)
                return false;
            const double under = rho * (x - s0) * jdff * 1000 / (s1 - s0);
            if (!(under >= 0))
                return false;
            const double r = std::sqrt(under);
            total = k / 3600 * ts * r;
            rate = r * k;
        }
    }
    out->total = ScaleToFlowUnit(unit, total);
    out->rate = ScaleToFlowUnit(unit, rate);
    return std::isfinite(out->total) && std::isfinite(out->rate);
}

QString totalsMask(const TotalizerFields &f)
{
    return f.fbl.trimmed() == kOrifice ? QStringLiteral("0.000") : QStringLiteral("0.0000");
}

// (measured − standard) × 100 / standard of an accumulated test; a standard that is no number
// or 0 gives no error.
Outcome accumulatedError(const QString &standardText, const char *standardField, double difference, double *error)
{
    double standard = 0;
    if (!ReadNumber(standardText, &standard))
        return Outcome::fieldFailure(QStringLiteral("积算标准值不是有效的数字，请先进行数据推算！"),
                                     QLatin1String(standardField));
    if (standard == 0)
        return Outcome::fieldFailure(QStringLiteral("积算标准值为0，无法计算相对误差！"), QLatin1String(standardField));
    *error = gridtexts::Clean(difference - standard) * 100 / standard;
    return {};
}

// The density of the medium for the accumulated tests (kg/m3): steam by the compensation mode,
// water, natural gas; 0 for any other medium.
double steamDensity(const TotalizerFields &f, const FlowLookups &lookups, double pabs, double t)
{
    const QString mode = CompensationModeOf(f.fdh);
    double rho = 0;
    if (mode == kTemperatureOnly)
        rho = lookups.SteamDensity(0, t);
    else if (mode == kPressureOnly)
        rho = lookups.SteamDensity(pabs, 0);
    else
        rho = lookups.SteamDensity(pabs, t);
    if (f.jiezhi.trimmed() == kSuperheated) {
        const double if97 = lookups.WaterSteamDensity(pabs, t);
        if (if97 > 0)
            rho = if97;
    }
    return rho;
}

} // namespace

void SetAccumulatedFlowPoints(TotalizerFields &f)
{
    f.l1csz.clear(), f.l1zzz.clear(), f.l1cz.clear(), f.l1wc.clear(), f.fzr.clear(), f.l1bzz.clear();
    f.l1xh = f.sz0;
    f.l1sj = kTime660;
}

Outcome DeriveAccumulatedFlow(TotalizerFields &f, const QList<Companion> &companions, const QStringList &firstPoint,
                              const QStringList &composition, const FlowLookups &lookups)
{
    const CompanionRows rows = LocateCompanionRows(companions, f.lc1);
    if (const Outcome ranges = CheckCompensationRanges(rows); !ranges.ok)
        return ranges;
    if (IsUnused(f.l1xh))
        return {};
    if (!rows.flow.found())
        return Outcome::fieldFailure(MissingRoleMessage(kFlowRole), QStringLiteral("szwd_sublljspt"));
    double x = 0, ts = 0, sz6 = 0, sz5 = 0, atmosphere = 0;
    for (const auto &[text, name, value] : {std::tuple{&f.l1xh, "l1xh", &x}, std::tuple{&f.l1sj, "l1sj", &ts},
                                            std::tuple{&f.sz6, "sz6", &sz6}, std::tuple{&f.sz5, "sz5", &sz5},
                                            std::tuple{&f.zdyxwc, "zdyxwc", &atmosphere}})
        if (const Outcome o = fieldNumber(*text, name, value); !o.ok)
            return o;
    const QString mode = CompensationModeOf(f.fdh);
    const double pabs = sz6 + atmosphere;
    // The signals of the working state; a mode without the quantity needs no companion for it.
    if (mode == kSupplyReturn) {
        f.ljllyl = Fixed3(sz6);
    } else if (rows.pressure.found() || mode != kTemperatureOnly) {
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
    double rho = 0;
    if (f.ezhi.contains(QStringLiteral("m3"))) {
        rho = f.fbl.trimmed() == kOrifice ? 1 : 1000;
    } else if (medium == kSuperheated || medium == kSaturated) {
        rho = steamDensity(f, lookups, pabs, sz5);
    } else if (medium == kWater) {
        rho = mode == kSupplyReturn ? lookups.WaterDensity(0, sz6) : lookups.WaterSteamDensity(pabs, sz5);
    } else if (medium == kGas) {
        aga8::Composition gas{};
        if (const Outcome read = CompositionFromCells(composition, &gas); !read.ok)
            return read;
        rho = lookups.NaturalGasDensity(gas, sz5 + 273.15, pabs);
    }
    Totals totals;
    if (!accumulatedTotals(f, rows, x, rho, ts, &totals))
        return Outcome::fieldFailure(kNotANumber, QStringLiteral("l1xh"));
    QString mask = totalsMask(f);
    // Natural gas at standard conditions, by the working compressibility of the first point.
    const QString zText = firstPoint.value(kStandard2).trimmed();
    if (medium == kGas && !zText.isEmpty() && !IsUnused(zText)) {
        double z = 0, bd0 = 0, p = 0, t = 0;
        if (!ReadNumber(zText, &z) || z == 0)
            return Outcome::cellFailure(kNotANumber, 0, kStandard2);
        if (!ReadNumber(firstPoint.value(kPressure), &p))
            return Outcome::cellFailure(kNotANumber, 0, kPressure);
        if (!ReadNumber(firstPoint.value(kTemperature), &t))
            return Outcome::cellFailure(kNotANumber, 0, kTemperature);
        if (const Outcome o = fieldNumber(f.bd0, "bd0", &bd0); !o.ok)
            return o;
        const double factor = bd0 / z * (p * 1000 + atmosphere * 1000) / 101.325 * 293.15 / (t + 273.15);
        totals.total *= factor;
        totals.rate *= factor;
        mask = QStringLiteral("0.0000");
    }
    f.l1bzz = FormatFloat(mask, totals.total);
    f.fzr = FormatFloat(mask, totals.rate);
    return {};
}

Outcome ComputeAccumulatedFlowErrors(TotalizerFields &f)
{
    double initial = 0, final = 0;
    if (!ReadNumber(f.l1zzz, &final) || !ReadNumber(f.l1csz, &initial))
        return Outcome::fieldFailure(kReadingsNotNumbers, ReadNumber(f.l1csz, &initial) ? QStringLiteral("l1zzz")
                                                                                        : QStringLiteral("l1csz"));
    const double difference = gridtexts::Clean(final - initial);
    double error = 0;
    if (const Outcome o = accumulatedError(f.l1bzz, "l1bzz", difference, &error); !o.ok)
        return o;
    f.l1cz = FormatFloat(DecimalsMask(f.l1csz.trimmed()), difference);
    f.l1wc = f.sz1 = FormatFloat(QStringLiteral("0.00"), error);
    return {};
}

void SetAccumulatedHeatPoints(TotalizerFields &f)
{
    for (QString *cleared : {&f.l2xh, &f.l2wd2, &f.l2wd1, &f.l2jssj, &f.l2bzzzl, &f.l2bzz, &f.l2csz, &f.l2zzz, &f.l2cz,
                             &f.l2wc})
        cleared->clear();
    f.l2xh = f.sz0;
    f.l2jssj = kTime660;
    f.l2wd1 = f.sz5;
    f.l2wd2 = f.sz6;
}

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
    if (!rows.temperature.found())
        return Outcome::fieldFailure(MissingRoleMessage(TemperatureRole(f)), QStringLiteral("szwd_sublljspt"));
    double x = 0, ts = 0, g = 0, e = 0, atmosphere = 0;
    for (const auto &[text, name, value] : {std::tuple{&f.l2xh, "l2xh", &x}, std::tuple{&f.l2jssj, "l2jssj", &ts},
                                            std::tuple{&f.sz6, "sz6", &g}, std::tuple{&f.l2wd1, "l2wd1", &e},
                                            std::tuple{&f.zdyxwc, "zdyxwc", &atmosphere}})
        if (const Outcome o = fieldNumber(*text, name, value); !o.ok)
            return o;
    // The temperature companion's kind decides for both compensation signals.
    const bool sensors = rows.temperature.bySensorTable();
    double pw = g, supplySignal = 0, returnSignal = 0;
    if (sensors) {
        if (Outcome o = CompensationSignalOf(rows.temperature, TemperatureRole(f), g, lookups, -1, -1, &supplySignal);
            !o.ok)
            return o;
    } else {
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
    const bool supplyReturn = CompensationModeOf(f.fdh) == kSupplyReturn;
    const QString algorithm = f.bd1.trimmed();
    double jyy = 0;
    if (medium == kWater && supplyReturn)
        if (const Outcome o = fieldNumber(f.jyy, "jyy", &jyy); !o.ok)
            return o;
    double h1 = 0, h2 = 0, rho1 = 0, rho2 = 0;
    if (medium != kWater)
        h1 = lookups.SteamEnthalpy(pabs, e);
    else if (!supplyReturn)
        h1 = lookups.WaterEnthalpy(pw, e);
    else if (algorithm == kHeatCoefficientAlgorithm)
        h1 = lookups.HeatCoefficient(g, e) * (g - e);
    else
        h1 = lookups.WaterEnthalpy(jyy, g), h2 = lookups.WaterEnthalpy(jyy, e);
    if (medium == kSuperheated || medium == kSaturated) {
        // Saturated steam takes the steam tables by the compensation mode, as the flow test does.
        rho1 = steamDensity(f, lookups, pabs, e);
    } else if (medium == kWater && supplyReturn) {
        rho1 = rho2 = lookups.WaterSteamDensity(jyy, g);
        if (algorithm == kTwoDensityAlgorithm)
            rho2 = lookups.WaterSteamDensity(jyy, e);
    } else if (medium == kWater) {
        rho1 = lookups.WaterSteamDensity(pw, e);
    } else if (medium == kGas) {
        aga8::Composition gas{};
        if (const Outcome read = CompositionFromCells(composition, &gas); !read.ok)
            return read;
        rho1 = lookups.NaturalGasDensity(gas, e + 273.15, pabs);
    }
    Totals m1, m2;
    if (!accumulatedTotals(f, rows, x, rho1, ts, &m1) || !accumulatedTotals(f, rows, x, rho2, ts, &m2))
        return Outcome::fieldFailure(kNotANumber, QStringLiteral("l2xh"));
    double q = 0;
    if (algorithm == kHeatCoefficientAlgorithm) {
        if (rho1 == 0)
            return Outcome::fieldFailure(QStringLiteral("密度为0，无法计算热量！"), QStringLiteral("jiezhi"), true);
        q = h1 * m1.total / rho1 * 1000 * 3.6;
    } else {
        q = h1 * m1.total - h2 * m2.total;
    }
    f.l2bzzzl = Fixed3(m1.total);
    f.l2bzz = Fixed3(ScaleToHeatUnit(f.xxhqc.trimmed(), false, q));
    return {};
}

Outcome ComputeAccumulatedHeatErrors(TotalizerFields &f)
{
    double initial = 0, final = 0;
    if (!ReadNumber(f.l2zzz, &final) || !ReadNumber(f.l2csz, &initial))
        return Outcome::fieldFailure(kReadingsNotNumbers, ReadNumber(f.l2csz, &initial) ? QStringLiteral("l2zzz")
                                                                                        : QStringLiteral("l2csz"));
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
    Grid built;
    for (const Companion &c : companions) {
        double lc0 = 0, lc1 = 0, s0 = 0, s1 = 0;
        const bool signalRange = ReadNumber(c.scxhlc0, &s0) && ReadNumber(c.scxhlc1, &s1);
        if (!signalRange || !(s0 < s1))
            return Outcome::fieldFailure(QStringLiteral("配套仪表页面中信号范围，下限必须小于上限！"),
                                         QStringLiteral("szwd_sublljspt"));
        const bool flowInput = c.lx == kFlowRole;
        if (!flowInput && !(ReadNumber(c.lc0, &lc0) && ReadNumber(c.lc1, &lc1)))
            return Outcome::fieldFailure(kNotANumber, QStringLiteral("szwd_sublljspt"));
        const double low = flowInput ? s0 : lc0, high = flowInput ? s1 : lc1;
        QStringList theoretical;
        for (int n = 0; n < kTestPoints; ++n)
            theoretical << Fixed4(low + (high - low) / 4 * n);
        built << theoretical << QStringList(kTestPoints) << QStringList(kTestPoints);
    }
    *rows = built;
    return {};
}

QString CompensationStepValue(const Companion &c, const QString &cell)
{
    if (c.tdxh.contains(QStringLiteral("热电")) || !c.lx.contains(QStringLiteral("压力")))
        return cell;
    const double lc0 = NumberOrZero(c.lc0), lc1 = NumberOrZero(c.lc1);
    const double s0 = NumberOrZero(c.scxhlc0), s1 = NumberOrZero(c.scxhlc1);
    if (lc1 == lc0)
        return cell;
    return Fixed3(s0 + (NumberOrZero(cell) - lc0) * (s1 - s0) / (lc1 - lc0));
}

namespace {

// The errors of a theoretical row against its measured row: (measured − theoretical) × 100 /
// the reference of the row; blank theoretical cells are skipped, a blank measured cell stops.
// `largest` keeps the first error of the largest magnitude.
Outcome rowErrors(Grid *rows, int theoreticalRow, int columns, double reference, bool referencePerCell,
                  double *largest, bool *any)
{
    for (int col = 0; col < columns; ++col) {
        const QString theoreticalText = Cell(*rows, theoreticalRow, col).trimmed();
        if (theoreticalText.isEmpty())
            continue;
        const QString measuredText = Cell(*rows, theoreticalRow + 1, col).trimmed();
        if (measuredText.isEmpty())
            return Outcome::cellFailure(gridtexts::NotEnteredMessage(QStringLiteral("第%1行第%2列的实测值")
                                                                         .arg(theoreticalRow + 2)
                                                                         .arg(col + 1)),
                                        theoreticalRow + 1, col);
        const double theoretical = NumberOrZero(theoreticalText), measured = NumberOrZero(measuredText);
        const double base = referencePerCell ? theoretical : reference;
        const double error = base == 0 ? 0 : gridtexts::Clean(measured - theoretical) * 100 / base;
        SetCell(rows, theoreticalRow + 2, col, FormatFloat(QStringLiteral("0.00"), error));
        const double shown = RoundDecimal(error, 2);
        if (!*any || gridtexts::LargerMagnitude(shown, *largest))
            *largest = shown;
        *any = true;
    }
    return {};
}

} // namespace

Outcome ComputeCompensationErrors(TotalizerFields &f, Grid *rows)
{
    double largest = 0;
    bool any = false;
    for (int channel = 0; channel < kCompensationChannels; ++channel) {
        const int top = channel * 3;
        if (top >= rows->size())
            break;
        const double amax = NumberOrZero(Cell(*rows, top, kTestPoints - 1));
        if (const Outcome o = rowErrors(rows, top, kTestPoints, amax, false, &largest, &any); !o.ok)
            return o;
    }
    f.sz3 = FormatFloat(QStringLiteral("0.00"), any ? largest : 0);
    return {};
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
    if (!row || !row->found())
        return false;
    *low = companions[row->row].lc0;
    *high = companions[row->row].lc1;
    return true;
}

Outcome DeriveOutputSignal(TotalizerFields &f, const QList<Companion> &companions, const FlowLookups &lookups,
                           Grid *rows)
{
    const CompanionRows located = LocateCompanionRows(companions, f.lc1);
    double low = 0, high = 0;
    if (!ReadNumber(f.scxh1, &low) || !ReadNumber(f.scxh2, &high))
        return Outcome::fieldFailure(QStringLiteral("请输入正确的输出信号范围！"), QStringLiteral("scxh1"));
    if (!f.sz6.trimmed().isEmpty()) {
        double sz6 = 0;
        if (const Outcome o = fieldNumber(f.sz6, "sz6", &sz6); !o.ok)
            return o;
        double signal = 0;
        if (Outcome o = LinearSignalOf(located.pressure, PressureRole(f), sz6, &signal); !o.ok)
            return o;
        f.scxhyl1 = Fixed3(signal);
    }
    if (!f.sz5.trimmed().isEmpty()) {
        double sz5 = 0, signal = 0;
        if (const Outcome o = fieldNumber(f.sz5, "sz5", &sz5); !o.ok)
            return o;
        if (Outcome o = CompensationSignalOf(located.temperature, TemperatureRole(f), sz5, lookups, -1, -1, &signal);
            !o.ok)
            return o;
        f.scxhwd1 = Fixed3(signal);
    }
    for (int i = 1; i <= kTestPoints; ++i)
        SetCell(rows, 0, i - 1, Fixed4(low + (high - low) / 5 * i));
    return {};
}

Outcome OutputStepValue(const TotalizerFields &f, const QList<Companion> &companions, int companion, int step,
                        QString *value)
{
    value->clear();
    const Companion &c = companions.at(companion);
    const CompanionRows rows = LocateCompanionRows(companions, f.lc1);
    const QString source = f.bssrxh.trimmed();
    const bool sensor = c.tdxh.contains(QStringLiteral("热电"));
    const auto sourceStep = [&](double *v) {
        double low = 0, high = 0;
        if (!ReadNumber(f.bssrxx, &low) || !ReadNumber(f.bssrsx, &high))
            return false;
        *v = low + (high - low) / 5 * step;
        return true;
    };
    const auto signalStep = [step](const CompanionRange &row) { return row.s0 + (row.s1 - row.s0) / 5 * step; };
    const Outcome badSource = Outcome::fieldFailure(QStringLiteral("请输入正确的变送源范围！"), QStringLiteral("bssrxx"));
    if (c.lx == kTemperatureOnly || c.lx == kReturnRole) {
        if (source == QStringLiteral("温度/回温")) {
            double v = 0;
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
            if (f.fbl.trimmed() == kVortex) {
                *value = Fixed4(signalStep(F));
            } else {
                // The other meters follow the square law of the flow.
                if (F.lc1 == 0)
                    return Outcome::fieldFailure(MissingRoleMessage(kFlowRole), QStringLiteral("szwd_sublljspt"));
                const double flow = F.lc0 + (F.lc1 - F.lc0) / 5 * step;
                *value = Fixed4(F.s0 + flow * flow / (F.lc1 * F.lc1) * (F.s1 - F.s0));
            }
        } else {
            *value = f.sz0;
        }
    }
    return {};
}

Outcome ComputeOutputSignalErrors(TotalizerFields &f, Grid *rows)
{
    double largest = 0;
    bool any = false;
    if (const Outcome o = rowErrors(rows, 0, kTestPoints, 0, true, &largest, &any); !o.ok)
        return o;
    f.sz4 = FormatFloat(QStringLiteral("0.00"), any ? largest : 0);
    return {};
}

Outcome ComputeQuantityControlErrors(TotalizerFields &f, Grid *rows)
{
    double largest = 0;
    bool any = false;
    if (const Outcome o = rowErrors(rows, 0, 3, 0, true, &largest, &any); !o.ok)
        return o;
    f.jydz = FormatFloat(QStringLiteral("0.00"), any ? largest : 0);
    return {};
}

} // namespace flow
