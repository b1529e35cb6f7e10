#pragma once
// The computations of the locomotive and rolling-stock pressure gauge module, apart from its
// editor: the fixed test points of a range, the pointer colours of duplex gauges, and the
// errors, hysteresis, tap changes and pointer differences of the reading grid, reported apart
// for the common points 400, 500 and 600 and for all other points.
//
// The reading grid advs4 (Grid, two header rows, 10 columns): 0 the standard pressure, 1 the
// pointer colour (duplex gauges), 2 and 3 the rising readings before and after tapping, 4 and
// 5 the falling ones, 6 the error, 7 the hysteresis, 8 the tap change, 9 the pointer
// difference (on the red row of a duplex pair). Conventions as in pressure_math.h; values are
// written with the pattern xh1, in general number form when it is blank.
#include "pressure_math.h"

#include <QString>
#include <QStringList>

namespace pressure {

inline const QString kLocomotiveGauge = QStringLiteral("机车车辆专用压力表");

constexpr int kLocomotiveHeaderRows = 2;
constexpr int kLocomotiveColumns = 10;
constexpr int kLocomotiveDifferenceColumn = 9;

// The memory-table columns of advs4's grid columns 0 to 9 (szwd_subyljd4).
QStringList LocomotiveGridColumns();

QString LocomotiveGaugeBasis(); // set at every opening of a record
QStringList LocomotiveVerdictItems(); // "符合要求", "不符合要求", "合格", "不合格"

// The point between 600 and the upper limit U: 100 × ⌈((U − 600) / 2 + 600) / 100⌉.
double LocomotiveIntermediatePoint(double upper);

// "检定点设定": after CheckRange, the standard pressures lc0, "400", "500", "600", P, lc1 (the
// limits as typed, P in general form), each twice in a row for a duplex gauge. The points
// 400 to 600 are always there, also outside the range; nothing is sorted or dropped.
Outcome LocomotivePoints(const QString &lc0, const QString &lc1, const QString &lcdw, bool duplex,
                         QStringList *points);

// The pointer of data row i (from 0) of a duplex gauge: "红" for the first row of a pair,
// "黑" for the second.
QString LocomotivePointerColour(int dataRow);

// A standard pressure of exactly 400, 500 or 600 (400.0 counts, 400.01 does not).
bool IsCommonPoint(double standard);

// What "误差计算" writes into the record: the largest error, hysteresis (magnitude), tap
// change and pointer difference of the common points and of the other points. The pointer
// differences only with the duplex tick; otherwise jyqd and jydz keep what the caller put in.
struct LocomotiveResult {
    QString scz0, scz1, scz2, jyqd; // common points
    QString sz6, sz7, sz3, jydz;    // other points
    int points = 0;                 // the points worked (0: the grid holds none)
};

// "误差计算" on the grid as shown. Each point with standard s and readings a, b (rising,
// before and after tapping), c, d (falling): error the largest of a − s, b − s, c − s, d − s
// (the earlier on a tie); hysteresis the larger of a − c and b − d (a − c on a tie), written as
// its magnitude; tap change the larger of a − b and c − d (a − b on a tie), signed. Without
// the duplex tick every data row is a point; with it the rows go in pairs (red, black) on the
// red row's standard, each pointer getting its own error, hysteresis and tap change, and the
// pointer difference (the largest of a_red − a_black … d_red − d_black) going to the red
// row. The eight maxima start at 0 and take a value only when strictly larger in magnitude,
// the red row before the black. A row (or pair) without standard and readings is no point;
// a blank reading of a point stops naming its cell, so does text that is no number. Rows
// computed before a stop keep their cells; *result is written only when nothing stopped.
Outcome ComputeLocomotiveErrors(bool duplex, const QString &xh1, Grid *readings, LocomotiveResult *result);

// The record's derivation (derivation.h): what 误差计算 writes, worked from the record as stored
// by the same computation: each point's error, hysteresis and tap change (and a duplex pair's
// pointer difference), blank beside a missing reading; the eight results once every point has
// its readings (left out while the grid holds no point, or a point lacks a reading).
derivation::Figures DeriveLocomotiveGauge(const derivation::StoredRecord &record);

// "获取": this module has no verdict rule (the technician chooses the verdict), so the button
// says so and changes nothing, bhgxm included.
Outcome DeriveLocomotiveVerdict();

// Before the save: the pointer differences (column 9, stored as numbers) must be numbers or
// blank.
Outcome CheckLocomotiveGrid(const Grid &readings, bool duplex);
// Which cells of the reading grid hold numbers (the standard pressure, each pointer's four
// readings and the results), named as the computation names them.
gridtexts::NumberCells LocomotiveNumberCells(bool duplex);

} // namespace pressure
