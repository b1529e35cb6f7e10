#pragma once
// The instantaneous flow and heat test of the flow totalizer as plain functions over the
// record's texts and the nine point rows of its grid: the points, the derived signals,
// densities, standard flows and heats, and the errors.
#include "totalizer_math.h"

namespace flow {

// The columns of a point row (a row of szwd_sublljs1).
enum InstantColumn {
    kSignal = 0,            // xhd
    kPressure = 1,          // bc0 (supply temperature on a heat totalizer)
    kPressureSignal = 2,    // bc1
    kTemperature = 3,       // wd0 (return temperature on a heat totalizer)
    kTemperatureSignal = 4, // wd1
    kDensity = 5,           // md
    kStandard = 6,          // bzz
    kShown = 7,             // xsz
    kDensity2 = 8,          // md1
    kStandard2 = 9,         // bzz1
    kShown2 = 10,           // xsz1
    kError = 11,            // wc
    kHeatStandard = 12,     // bzzrs
    kHeatShown = 13,        // xszrs
    kHeatError = 14,        // wcrs
    kInstantColumns = 15
};
inline constexpr int kInstantPoints = 9; // five flow, two temperature, two pressure points

// The compensation mode as the points read it ("无" counts as "温压补偿"); empty for a text
// that is no mode.
QString CompensationModeOf(const QString &fdh);

// A cell of a point as the operator finds it: "第2点的“压力值”" (a heat totalizer's first
// compensation column holds the supply temperature: "供温温度值").
QString PointCellName(const TotalizerFields &f, int point, int column);
// Which cells of the point grid hold numbers (the grid's rows of points after its title rows),
// named by PointCellName: a save refuses other text there as the derivation and the errors do.
gridtexts::NumberCells InstantNumberCells(const TotalizerFields &f, int titleRows);

// "1.参数设定": nine new points and the working state sz0, sz5, sz6, and jyy/jcr when blank.
// `warning` receives a message that does not stop the set-up. On failure nothing changes.
Outcome SetInstantaneousPoints(TotalizerFields &f, const QList<Companion> &companions, gridtexts::Grid *points,
                               QString *warning);

// "重新计算": the signals of the compensation companions, the densities, standard flows and
// heats of every point, and yxwc. `composition` holds the seventeen cells of the gas grid.
// Stops at the first value it needs that is not a number, and at the first point whose density,
// enthalpy or heat coefficient the property routines have no value for (naming the cell that
// lies outside their range); points done keep their values, the derived cells of the point it
// stops at are emptied.
Outcome DeriveInstantaneous(TotalizerFields &f, const QList<Companion> &companions, const QStringList &composition,
                            const FlowLookups &lookups, gridtexts::Grid *points);

// "保留密度": signals and standard flows with the densities typed in the grid.
Outcome DeriveInstantaneousKeepingDensity(TotalizerFields &f, const QList<Companion> &companions,
                                          const FlowLookups &lookups, gridtexts::Grid *points);

// "4.误差计算": the flow errors with sjzdwc, then the heat errors. A standard value of 0 has no
// relative error: the pass stops there with a message naming the cell.
Outcome ComputeInstantaneousErrors(TotalizerFields &f, gridtexts::Grid *points);

} // namespace flow
