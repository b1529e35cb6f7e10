#include "instantaneous_math.h"

#include "flow_lookups.h"
#include "numtext.h"

#include <cmath>
#include <functional>

namespace flow {

using gridtexts::Cell;
using gridtexts::Grid;
using gridtexts::SetCell;

namespace {

const QString kDeriveFault = QStringLiteral("请输入正确的数字（基本信息中的差压上限）！");
const QString kPlainNumberFault = QStringLiteral("请输入正确的数字！");
const QString kTemperatureRangeFault = QStringLiteral("请输入正确的温度补偿量程！");
const QString kErrorsFault = QStringLiteral("请输入合法的数字！");

// The standard flow of one point in t/h (m3/h), before the unit scaling.
bool standardFlow(const QString &meter, double x, double lo, double hi, double d, double k, double factor, double jdff,
                  double *q)
{
    if (meter == kVortex) {
        if (k == 0)
            return false;
        *q = x * 3.6 * d / k;
    } else if (meter == kMagnetic) {
        *q = (x - lo) * d * factor / 1000;
    } else {
        const double under = (x - lo) * d * jdff * 1000 / (hi - lo);
        if (!(under >= 0))
            return false;
        *q = k * std::sqrt(under);
    }
    return std::isfinite(*q);
}

QString flowMask(const QString &meter)
{
    return meter == kOrifice ? QStringLiteral("0.000") : QStringLiteral("0.0000");
}

// The flow signal of point n; a point without one has every derived cell marked unused and
// `used` false.
Outcome pointSignal(Grid *g, int n, const QString &fault, double *x, bool *used)
{
    *used = !IsUnused(Cell(*g, n, kSignal));
    if (!*used) {
        for (int col = kPressure; col <= kDensity2; ++col)
            SetCell(g, n, col, kUnused);
        return {};
    }
    return ReadNumber(Cell(*g, n, kSignal), x) ? Outcome() : Outcome::cellFailure(fault, n, kSignal);
}

// One compensation side of point n: its value (`used` false when the point does not use it,
// its signal then marked unused) and the signal written beside it.
Outcome sideSignal(Grid *g, int n, int valueColumn, const QString &fault,
                   const std::function<Outcome(double value, int point, double *signal)> &signalOf, double *value, bool *used)
{
    const int signalColumn = valueColumn + 1;
    *used = !IsUnused(Cell(*g, n, valueColumn));
    if (!*used) {
        SetCell(g, n, signalColumn, kUnused);
        return {};
    }
    if (!ReadNumber(Cell(*g, n, valueColumn), value))
        return Outcome::cellFailure(fault, n, valueColumn);
    double signal = 0;
    if (Outcome o = signalOf(*value, n, &signal); !o.ok)
        return o;
    SetCell(g, n, signalColumn, Fixed3(signal));
    return {};
}

} // namespace

QString CompensationModeOf(const QString &fdh)
{
    const QString mode = fdh.trimmed();
    if (mode == QStringLiteral("无"))
        return kBothCompensation;
    if (mode == kBothCompensation || mode == kSupplyReturn || mode == kPressureOnly || mode == kTemperatureOnly)
        return mode;
    return QString();
}

Outcome SetInstantaneousPoints(TotalizerFields &f, const QList<Companion> &companions, Grid *points, QString *warning)
{
    warning->clear();
    const QString meter = f.fbl.trimmed();
    const QString signalMask = meter == kOrifice ? QStringLiteral("0.00000") : QStringLiteral("0.00");
    const CompanionRows rows = LocateCompanionRows(companions, f.lc1);
    if (!rows.flow.found())
        return Outcome::fieldFailure(MissingRoleMessage(kFlowRole), QStringLiteral("szwd_sublljspt"));
    if (!rows.flow.rangesRead)
        return Outcome::fieldFailure(QStringLiteral("配套仪表页面上类型为“流量输入”的仪表上必须键入流量输出信号范围！"),
                                     QStringLiteral("szwd_sublljspt"));
    const double lo = rows.flow.s0, hi = rows.flow.s1, flc0 = rows.flow.lc0, flc1 = rows.flow.lc1;
    if (!(lo < hi) || (meter == kOrifice && flc1 == 0))
        return Outcome::fieldFailure(
            QStringLiteral("配套仪表页面上类型为“流量输入”的仪表上必须键入流量输出信号范围，下限必须小于上限！"),
            QStringLiteral("szwd_sublljspt"));
    double k = 0;
    if (meter != kMagnetic && !ReadNumber(f.ybxs, &k))
        return Outcome::fieldFailure(QStringLiteral("请输入流量系数k！"), QStringLiteral("ybxs"), true);
    const QString medium = f.jiezhi.trimmed();
    if (medium.isEmpty())
        return Outcome::fieldFailure(QStringLiteral("请选择介质！"), QStringLiteral("jiezhi"), true);
    const QString mode = CompensationModeOf(f.fdh);
    if (mode.isEmpty())
        return Outcome::fieldFailure(QStringLiteral("请选择补偿方式！"), QStringLiteral("fdh"), true);
    if ((mode == kPressureOnly || mode == kTemperatureOnly) && medium == kSuperheated)
        *warning = QStringLiteral("系统无法计算密度，请选择饱和蒸气！");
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
        return Outcome::fieldFailure(QStringLiteral("请输入正确的压力(温度)补偿量程！"), QStringLiteral("szwd_sublljspt"));
    if (rows.temperature.found() && !rows.temperature.rangesRead)
        return Outcome::fieldFailure(kTemperatureRangeFault, QStringLiteral("szwd_sublljspt"));
    // A working pressure or temperature that is given must be a number before anything changes.
    double jyy = 0, jcr = 0;
    const bool jyyGiven = !f.jyy.trimmed().isEmpty(), jcrGiven = !f.jcr.trimmed().isEmpty();
    const bool usesJyy = mode != kSupplyReturn && mode != kTemperatureOnly;
    const bool usesJcr = mode != kPressureOnly;
    if (usesJyy && jyyGiven && !ReadNumber(f.jyy, &jyy))
        return Outcome::fieldFailure(kPlainNumberFault, QStringLiteral("jyy"), true);
    if (usesJcr && jcrGiven && !ReadNumber(f.jcr, &jcr))
        return Outcome::fieldFailure(kPlainNumberFault, QStringLiteral("jcr"), true);

    double pw0 = 0, tw0 = 0;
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
        double x = lo + (hi - lo) / 4 * i;
        if (i == 0 && meter == kMagnetic)
            x = lo + (hi - lo) / hi;
        else if (i == 0 && meter == kOrifice)
            x = lo + (hi - lo) * (flc0 / flc1) * (flc0 / flc1);
        built[i][kSignal] = FormatFloat(signalMask, x);
        built[i][kPressure] = Fixed3(pw0);
        built[i][kTemperature] = Fixed3(tw0);
    }
    QString sz0 = built[2][kSignal], sz5 = Fixed3(tw0), sz6 = Fixed3(pw0);
    if (mode == kPressureOnly)
        sz5 = QStringLiteral("0");
    if (mode == kTemperatureOnly)
        sz6 = QStringLiteral("0");
    const QString top = FormatFloat(signalMask, hi);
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
    for (QStringList &point : built) {
        if (mode == kPressureOnly)
            point[kTemperature] = point[kTemperatureSignal] = kUnused;
        if (mode == kTemperatureOnly)
            point[kPressure] = point[kPressureSignal] = kUnused;
    }
    // A given working pressure and temperature hold at the flow points; else they are taken
    // from them.
    if (usesJyy) {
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

// What both derivations read of the record before the points.
struct DeriveContext {
    CompanionRows rows;
    QString meter, flowUnit;
    double lo = 0, hi = 0;
};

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
        return Outcome::fieldFailure(
            QStringLiteral("配套仪表页面上类型为“流量输入”的仪表上必须键入流量输出信号范围，下限必须小于上限！"),
            QStringLiteral("szwd_sublljspt"));
    return {};
}

} // namespace

Outcome DeriveInstantaneous(TotalizerFields &f, const QList<Companion> &companions, const QStringList &composition,
                            const FlowLookups &lookups, Grid *points)
{
    DeriveContext c;
    if (const Outcome ready = prepare(f, companions, &c); !ready.ok)
        return ready;
    const QString medium = f.jiezhi.trimmed();
    const bool supplyReturn = f.fdh.trimmed() == kSupplyReturn;
    const bool twoDensity = f.bd1.trimmed() == kTwoDensityAlgorithm;
    const bool volumetric = c.flowUnit.contains(QStringLiteral("m3"));
    aga8::Composition gas{};
    if (medium == kGas)
        if (const Outcome read = CompositionFromCells(composition, &gas); !read.ok)
            return read;
    // The record's numbers, each read where a point needs it.
    const auto field = [&f](const QString &text, const char *name, double *value) {
        return ReadNumber(text, value) ? Outcome() : Outcome::fieldFailure(kDeriveFault, QLatin1String(name), true);
    };
    double k = 0, jdff = 0, atmosphere = 0, jyy = 0;
    if (c.meter != kMagnetic)
        if (Outcome o = field(f.ybxs, "ybxs", &k); !o.ok)
            return o;
    if (c.meter == kOrifice)
        if (Outcome o = field(f.jdff, "jdff", &jdff); !o.ok)
            return o;
    const double factor = c.rows.flowSignalFactor;
    const double volumeFactor = c.meter == kOrifice ? 1 : 1000;

    const auto pressureSignal = [&](double v, int n, double *signal) {
        return CompensationSignalOf(c.rows.pressure, PressureRole(f), v, lookups, n, kPressureSignal, signal);
    };
    const auto temperatureSignal = [&](double v, int n, double *signal) {
        return CompensationSignalOf(c.rows.temperature, TemperatureRole(f), v, lookups, n, kTemperatureSignal, signal);
    };
    for (int n = 0; n < kInstantPoints; ++n) {
        Grid &g = *points;
        double x = 0;
        bool used = false;
        if (Outcome o = pointSignal(&g, n, kDeriveFault, &x, &used); !o.ok || !used) {
            if (!o.ok)
                return o;
            continue;
        }
        // Pressure side (the supply temperature on a heat totalizer), absolute unless a sensor
        // table gives it.
        double p = 0, pa = 0;
        if (Outcome o = sideSignal(&g, n, kPressure, kDeriveFault, pressureSignal, &p, &used); !o.ok)
            return o;
        if (used && c.rows.pressure.bySensorTable()) {
            pa = p;
        } else if (used) {
            if (Outcome o = field(f.zdyxwc, "zdyxwc", &atmosphere); !o.ok)
                return o;
            pa = atmosphere + p;
        }
        // Temperature side (the return temperature on a heat totalizer).
        double t = 0;
        if (Outcome o = sideSignal(&g, n, kTemperature, kDeriveFault, temperatureSignal, &t, &used); !o.ok)
            return o;
        // Density of the medium, kg/m3.
        double rho = 0, rhoReturn = 0;
        if (medium == kSuperheated) {
            rho = lookups.WaterSteamDensity(pa, t);
            if (!(rho > 0))
                rho = lookups.SteamDensity(pa, t);
        } else if (medium == kSaturated) {
            rho = lookups.SteamDensity(pa, t);
        } else if (medium == kWater && supplyReturn) {
            if (Outcome o = field(f.jyy, "jyy", &jyy); !o.ok)
                return o;
            rho = lookups.WaterSteamDensity(jyy, p);
            rhoReturn = lookups.WaterSteamDensity(jyy, t);
        } else if (medium == kWater) {
            rho = lookups.WaterSteamDensity(pa, t);
        } else if (medium == kGas) {
            rho = lookups.NaturalGasDensity(gas, t + 273.15, pa);
        }
        double d = rho, d2 = rhoReturn;
        if (volumetric) {
            SetCell(&g, n, kDensity, QStringLiteral("-"));
            SetCell(&g, n, kDensity2, QStringLiteral("-"));
            d = d2 = volumeFactor;
        } else {
            SetCell(&g, n, kDensity, Fixed4(rho));
            SetCell(&g, n, kDensity2, Fixed4(rhoReturn));
        }
        if (!twoDensity)
            rhoReturn = rho;
        // Standard flow; the return flow too under supply and return compensation.
        const QString mask = flowMask(c.meter);
        double q = 0;
        if (!standardFlow(c.meter, x, c.lo, c.hi, d, k, factor, jdff, &q))
            return Outcome::cellFailure(kDeriveFault, n, kSignal);
        SetCell(&g, n, kStandard, FormatFloat(mask, ScaleToFlowUnit(c.flowUnit, q)));
        if (supplyReturn) {
            double qr = 0;
            if (!standardFlow(c.meter, x, c.lo, c.hi, d2, k, factor, jdff, &qr))
                return Outcome::cellFailure(kDeriveFault, n, kSignal);
            SetCell(&g, n, kStandard2, FormatFloat(mask, ScaleToFlowUnit(c.flowUnit, qr)));
            // Standard heat, supply temperature p and return temperature t.
            const double dp = (x - c.lo) * jdff * 1000 / (c.hi - c.lo);
            double heat = 0;
            if (f.bd1.trimmed() == kHeatCoefficientAlgorithm) {
                const double coefficient = lookups.HeatCoefficient(p, t);
                double volume = 0;
                if (c.meter == kVortex)
                    volume = x * 3.6 * volumeFactor / k / 1000;
                else if (c.meter == kMagnetic)
                    volume = (x - c.lo) * volumeFactor * factor / 1e6;
                else
                    volume = k * std::sqrt(dp * d) / 1000;
                heat = coefficient * volume * (p - t);
            } else {
                const double hs = lookups.WaterEnthalpy(jyy, p), hr = lookups.WaterEnthalpy(jyy, t);
                double ms = 0, mr = 0;
                if (c.meter == kVortex) {
                    ms = x * rho / k / 1000;
                    mr = x * rhoReturn / k / 1000;
                } else if (c.meter == kMagnetic) {
                    ms = (x - c.lo) * rho * factor / 3.6 / 1e6;
                    mr = (x - c.lo) * rhoReturn * factor / 3.6 / 1e6;
                } else {
                    ms = k * std::sqrt(dp * rho) / 3600;
                    mr = k * std::sqrt(dp * rhoReturn) / 3600;
                }
                heat = ms * hs - mr * hr;
            }
            if (!std::isfinite(heat))
                return Outcome::cellFailure(kDeriveFault, n, kSignal);
            SetCell(&g, n, kHeatStandard, Fixed3(ScaleToHeatUnit(f.xxhqc.trimmed(), true, heat)));
        }
    }
    f.yxwc = PermissibleErrorText(f.jddj, f.yxwc);
    return {};
}

Outcome DeriveInstantaneousKeepingDensity(TotalizerFields &f, const QList<Companion> &companions,
                                          const FlowLookups &lookups, Grid *points)
{
    DeriveContext c;
    if (const Outcome ready = prepare(f, companions, &c); !ready.ok)
        return ready;
    double k = 0, jdff = 0;
    if (c.meter != kMagnetic && !ReadNumber(f.ybxs, &k))
        return Outcome::fieldFailure(kPlainNumberFault, QStringLiteral("ybxs"), true);
    if (c.meter == kOrifice && !ReadNumber(f.jdff, &jdff))
        return Outcome::fieldFailure(kPlainNumberFault, QStringLiteral("jdff"), true);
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
        if (Outcome o = pointSignal(&g, n, kPlainNumberFault, &x, &used); !o.ok || !used) {
            if (!o.ok)
                return o;
            continue;
        }
        if (Outcome o = sideSignal(&g, n, kPressure, kPlainNumberFault, pressureSignal, &p, &used); !o.ok)
            return o;
        if (Outcome o = sideSignal(&g, n, kTemperature, kPlainNumberFault, temperatureSignal, &t, &used); !o.ok)
            return o;
        // The typed density; a blank one counts 0.
        double d = 0;
        const QString typed = Cell(g, n, kDensity).trimmed();
        if (!typed.isEmpty() && !ReadNumber(typed, &d))
            return Outcome::cellFailure(kPlainNumberFault, n, kDensity);
        SetCell(&g, n, kDensity, Fixed4(d));
        double q = 0;
        if (!standardFlow(c.meter, x, c.lo, c.hi, d, k, c.rows.flowSignalFactor, jdff, &q))
            return Outcome::cellFailure(kPlainNumberFault, n, kSignal);
        SetCell(&g, n, kStandard, FormatFloat(flowMask(c.meter), ScaleToFlowUnit(c.flowUnit, q)));
    }
    f.yxwc = PermissibleErrorText(f.jddj, f.yxwc);
    return {};
}

namespace {

bool filled(const QString &text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && t != kUnused;
}

// (shown − standard) × 100 / standard, 0 for a standard of 0.
double relativeError(double standard, double shown)
{
    return standard == 0 ? 0 : gridtexts::Clean(shown - standard) * 100 / standard;
}

} // namespace

Outcome ComputeInstantaneousErrors(TotalizerFields &f, Grid *points)
{
    const QString mask = QStringLiteral("0.00");
    bool any = false;
    double largest = 0;
    const auto consider = [&](double e) {
        const double shown = RoundDecimal(e, 2);
        if (!any || gridtexts::LargerMagnitude(shown, largest))
            largest = shown;
        any = true;
    };
    for (int n = 0; n < kInstantPoints; ++n) {
        Grid &g = *points;
        if (!filled(Cell(g, n, kStandard)) || !filled(Cell(g, n, kShown)))
            continue;
        double standard = 0, shown = 0;
        if (!ReadNumber(Cell(g, n, kStandard), &standard))
            return Outcome::cellFailure(kErrorsFault, n, kStandard);
        if (!ReadNumber(Cell(g, n, kShown), &shown))
            return Outcome::cellFailure(kErrorsFault, n, kShown);
        double e = relativeError(standard, shown);
        consider(e);
        if (filled(Cell(g, n, kStandard2)) && filled(Cell(g, n, kShown2))) {
            double standard2 = 0, shown2 = 0;
            if (!ReadNumber(Cell(g, n, kStandard2), &standard2))
                return Outcome::cellFailure(kErrorsFault, n, kStandard2);
            if (!ReadNumber(Cell(g, n, kShown2), &shown2))
                return Outcome::cellFailure(kErrorsFault, n, kShown2);
            const double e2 = relativeError(standard2, shown2);
            consider(e2);
            if (gridtexts::LargerMagnitude(e2, e))
                e = e2;
        }
        SetCell(&g, n, kError, FormatFloat(mask, e));
    }
    f.sjzdwc = FormatFloat(mask, any ? largest : 0);
    for (int n = 0; n < kInstantPoints; ++n) {
        Grid &g = *points;
        if (!filled(Cell(g, n, kHeatStandard)) || !filled(Cell(g, n, kHeatShown)))
            continue;
        double standard = 0, shown = 0;
        if (!ReadNumber(Cell(g, n, kHeatStandard), &standard))
            return Outcome::cellFailure(kErrorsFault, n, kHeatStandard);
        if (!ReadNumber(Cell(g, n, kHeatShown), &shown))
            return Outcome::cellFailure(kErrorsFault, n, kHeatShown);
        SetCell(&g, n, kHeatError, FormatFloat(mask, relativeError(standard, shown)));
    }
    return {};
}

} // namespace flow
