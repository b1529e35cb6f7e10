#pragma once
// The accumulated flow, accumulated heat, compensation display, output signal and quantity
// control tests of the flow totalizer as plain functions over the record's texts and their
// grids' cells.
#include "instantaneous_math.h"

namespace flow {

// --- accumulated flow (l1xh … l1wc, fzr, sz1) -------------------------------------------

// "1.参数设定" after the working-state dialog: the results cleared, the input signal from sz0
// and the integration time 660 s.
void SetAccumulatedFlowPoints(TotalizerFields &f);

// "2.数据推算": the compensation signals ljllyl/ljllwd, the standard total l1bzz and the
// instantaneous flow fzr. `firstPoint` is the instantaneous grid's first point row (its
// compressibility in the second standard column converts natural gas to standard
// conditions); `composition` the seventeen cells of the gas grid.
Outcome DeriveAccumulatedFlow(TotalizerFields &f, const QList<Companion> &companions, const QStringList &firstPoint,
                              const QStringList &composition, const FlowLookups &lookups);

// "4.误差计算": the difference (with the initial value's decimals) and the error into l1wc and
// sz1.
Outcome ComputeAccumulatedFlowErrors(TotalizerFields &f);
// Which cells of the accumulated flow grid (or, heat, of the accumulated heat grid) hold
// numbers: the inputs the derivation reads and the initial and final values the errors read,
// refused in their words.
gridtexts::NumberCells AccumulatedNumberCells(const TotalizerFields &f, bool heat);

// --- accumulated heat (l2xh … l2wc, sz2) ------------------------------------------------

void SetAccumulatedHeatPoints(TotalizerFields &f);
// "2.数据推算": ljrlyl/ljrlwd1, the standard total l2bzzzl and the standard heat l2bzz.
Outcome DeriveAccumulatedHeat(TotalizerFields &f, const QList<Companion> &companions, const QStringList &composition,
                              const FlowLookups &lookups);
Outcome ComputeAccumulatedHeatErrors(TotalizerFields &f);

// --- compensation display (szwd_sublljs2: three rows a channel, z0 … z4) -----------------

inline constexpr int kCompensationChannels = 3;
inline constexpr int kTestPoints = 5;
// The test points and channels as the grids head them.
inline const QStringList kCompensationPointNames = {QStringLiteral("零点"), QStringLiteral("0.25 Amax"),
                                                    QStringLiteral("0.5 Amax"), QStringLiteral("0.75 Amax"),
                                                    QStringLiteral("Amax")};
inline const QStringList kChannelNames = {QStringLiteral("第一通道"), QStringLiteral("第二通道"),
                                          QStringLiteral("第三通道")};
inline const QStringList kOutputPointNames = {QStringLiteral("0.2 qmax"), QStringLiteral("0.4 qmax"),
                                              QStringLiteral("0.6 qmax"), QStringLiteral("0.8 qmax"),
                                              QStringLiteral("qmax")};
inline const QStringList kQuantityPointNames = {QStringLiteral("0.2 qmax"), QStringLiteral("0.5 qmax"),
                                                QStringLiteral(" qmax")};
// "1.参数设定": per companion its theoretical row (the signal range for the flow input, the
// measuring range otherwise, at 0, ¼ … 1) and two empty rows. On failure `rows` is unchanged.
Outcome SetCompensationPoints(const QList<Companion> &companions, gridtexts::Grid *rows);
// What the calibrator gives a channel for a theoretical cell: the cell itself for a "热电"
// signal or any role without pressure, the linear signal of the pressure otherwise.
QString CompensationStepValue(const Companion &companion, const QString &cell);
// "4.误差计算": errors in % of each channel's value at Amax, and sz3. A channel whose value at
// Amax is 0 has no error in % of it: a message naming that cell.
Outcome ComputeCompensationErrors(TotalizerFields &f, gridtexts::Grid *rows);
// Which cells of the compensation table's grid hold numbers (so of the output signal and
// quantity control grids below; the grid's fixed columns given): each theoretical and measured
// cell, Amax too, named as the computation names it; a measured "超量程" of a run is kept as
// read (the computation refuses it).
gridtexts::NumberCells CompensationNumberCells(int fixedColumns);

// --- output signal (szwd_sublljs3: theoretical, output signal, error; z0 … z4) -----------

// The source range that a change of "变送源" sets: the temperature or the pressure companion's
// measuring range; false for the sources that keep what is typed.
bool OutputSourceRange(const QString &source, const QList<Companion> &companions, QString *low, QString *high);
// "2.数据推算": scxhyl1, scxhwd1 and the theoretical row.
Outcome DeriveOutputSignal(TotalizerFields &f, const QList<Companion> &companions, const FlowLookups &lookups,
                           gridtexts::Grid *rows);
// The value a companion's channel gives at step e (1 … 5) of the output-signal run; empty for a
// role that takes no part.
Outcome OutputStepValue(const TotalizerFields &f, const QList<Companion> &companions, int companion, int step,
                        QString *value);
// "4.误差计算": errors in % of the theoretical values, and sz4; a theoretical value of 0 stops
// with a message naming its cell (so does the quantity control).
Outcome ComputeOutputSignalErrors(TotalizerFields &f, gridtexts::Grid *rows);
gridtexts::NumberCells OutputSignalNumberCells(int fixedColumns);

// --- quantity control (szwd_sublljs4: theoretical, measured, error; z0 … z2) -------------

Outcome ComputeQuantityControlErrors(TotalizerFields &f, gridtexts::Grid *rows);
gridtexts::NumberCells QuantityControlNumberCells(int fixedColumns);

} // namespace flow
