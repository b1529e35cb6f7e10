#pragma once
// The computations of the custom edition of the digital temperature indicator-controller:
// the required accuracy of a point, the nominal-value error of four readings (two cycles, up
// and down) against it, the stroke with the larger error, the on-off control's set-point
// error and switching differential, and the runs as step lists. The editor only renders and
// reads its grids; these take and give cell texts.
#include "derivation.h"
#include "indicator_math.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace custom {

using indicator::Correction;
using indicator::Outcome;
using indicator::RunStep;

// The larger of 0.002 × v and 1.1, on the signed value: below 550 and for every negative v it
// is 1.1.
double RequiredAccuracy(double v);
// "±" + the required accuracy formatted.
QString RequiredAccuracyText(double v, const QString &format);

// --- where the cells lie ------------------------------------------------------------------
// A refusal about a cell points at it in its grid, so the operator finds it current.
// advs1: 3 title rows, a point on two rows (upward stroke above, downward below); the point in
// column 1 and its standard value in column 2, each over both rows; cycle Ⅰ's readings in
// column 5 (调整前) or 7 (调整后), cycle Ⅱ's beside them; the required accuracy in column 3,
// the offsets before and after adjustment in 9 and 10, the error in 11.
inline constexpr int kNominalTitleRows = 3;
inline constexpr int kPointColumn = 1;
inline constexpr int kStandardColumn = 2;
inline constexpr int kAsFoundColumn = 5;
inline constexpr int kAsLeftColumn = 7;
inline constexpr int kRequiredColumn = 3;
inline constexpr int kOffsetBeforeColumn = 9;
inline constexpr int kOffsetAfterColumn = 10;
inline constexpr int kErrorColumn = 11;
// advs2: 2 title rows, a set point on three rows (one per cycle); the set point in column 0
// over the three, the upper and lower switching values of a cycle in columns 2 and 4 of its row
// (their Aswl in 1 and 3), the set point error and the switching differential in 5 and 6.
inline constexpr int kSetPointTitleRows = 2;
inline constexpr int kSetPointColumn = 0;
inline constexpr int kUpperSwitchColumn = 2;
inline constexpr int kLowerSwitchColumn = 4;
inline constexpr int kSetPointErrorColumn = 5;
inline constexpr int kSwitchingDifferentialColumn = 6;

// --- nominal electrical value page ----------------------------------------------------------

// The cells of one point as the grid shows them: the point (column 1), the standard value
// (column 2) and the four readings in the order cycle Ⅰ up, Ⅰ down, Ⅱ up, Ⅱ down; row and
// readingColumn place them (the point's first row, cycle Ⅰ's column). Unplaced (-1), a refusal
// names the cell in words only.
struct NominalPointCells {
    QString point;
    QString standard;
    QString readings[4];
    int row = -1;
    int readingColumn = -1;
};
// A refusal at the standard value of a point (reading -1) or at its reading k.
Outcome NominalCellRefusal(const QString &text, const NominalPointCells &cells, int reading);
struct NominalPointResult {
    QString required;   // "±" + A
    QString error;      // E, formatted
    QString maximum;    // the corrected reading that gave E, formatted
    QString verdict;    // "通过" or "不通过"
    bool upperStroke = false; // the upward stroke has the larger error (ismaxcol = upper row)
};
struct NominalComputation {
    QList<NominalPointResult> points; // one per point given, in order
    QString maxError;                 // sjzdwc, formatted
};
// Readings: "-" counts as the standard value; a blank reading stops the computation naming
// the first blank cell (a reading not taken is not a reading of 0); text that is not a number
// stops it naming the cell. The standard value blank or "-" counts as 0. The error of a
// reading is S − r' (r' corrected through e); the point error is the largest in magnitude of
// the four (the earliest on ties); the upward stroke is the larger of readings 1 and 3
// (reading 1 on ties), the downward of 2 and 4 (reading 2 on ties), and the upper row takes
// ismaxcol only when its error is strictly larger in magnitude. Nothing is computed unless
// every cell can be read. `pages` names the reading columns ("调整前" or "调整后").
Outcome ComputeNominal(const QList<NominalPointCells> &cells, const Correction &correction, const QString &format,
                       const QString &readingsTitle, NominalComputation *result);
// Which cells of the nominal grid hold numbers (each point's standard value and its readings
// before and after adjustment, titled as given) and of the set-point grid (set points and
// switching values), named as the computations name them (the grid given: the names read its
// points).
gridtexts::NumberCells NominalNumberCells(const gridtexts::Grid &grid, const QString &asFound, const QString &asLeft);
gridtexts::NumberCells SetPointNumberCells(const gridtexts::Grid &grid);

// Four series over the points: up (1..N) into column `cycle1Up`, down (N..1), up, down.
// adjusted: the as-left columns w31/w32/w41/w42, else w11/w12/w21/w22.
QList<RunStep> NominalRunSteps(const QStringList &points, bool adjusted, const QString &format);

// --- on-off control page --------------------------------------------------------------------

// One set point and its three cycles of upper (column 2) and lower (column 4) switching values;
// row: the set point's first grid row (-1: unplaced).
struct SetPointCycleCells {
    QString setPoint;
    QString upper[3];
    QString lower[3];
    int row = -1;
};
// A refusal at the set point (cycle -1) or at a switching value of a cycle (0..2), upper or lower.
Outcome SetPointCellRefusal(const QString &text, const SetPointCycleCells &cells, int cycle, bool upper);
struct SetPointComputation {
    QString allowedError;      // scz0: "±" + C × 0.01 × span
    QString allowedDifferential; // scz2: C × 0.01 × span
    QStringList errors;        // per set point (empty for a skipped one)
    QStringList differentials;
    QString maxError;          // scz1
    QString maxDifferential;   // scz3
};
// cycles: the cycles run (循环次数, 1..3). Within them a blank switching value stops the
// computation naming it; beyond them, and wherever "-" stands, a value counts as the set
// point. The class text keeps its digits, signs and points; class, lc0 and lc1 must be
// numbers.
Outcome ComputeSetPoints(const QList<SetPointCycleCells> &cells, int cycles, const QString &accuracyClass,
                         const QString &lc0, const QString &lc1, const QString &format,
                         SetPointComputation *result);

// For each cycle, for each set point: 上切换 into qhz2, then 下切换 into sjmaxz2; `point` is the
// row (set point × 3 + cycle) the reading goes to.
QList<RunStep> SetPointRunSteps(const QStringList &setPoints, int cycles, const QString &format);

// --- the record's derived figures -------------------------------------------------------------

// The correction of the readings as a save works it, without a word to the operator: none when
// e (ezhi) is blank or no number; one that corrects no reading when e is not 0 and the
// graduation has no table (the button says why when pressed).
std::optional<Correction> QuietCorrection(const QString &fdh, const QString &ezhi);

// Every figure "检定点设定" and "误差计算" of both pages derive, from the record as it is to be
// stored (the readings 是否调整 names, the format, the class, the range and 循环次数):
// - "标称电量值法" (r_temp): each point's required accuracy dlz ("±" + A of its standard value;
//   by "误差计算" once a reading is typed, by "检定点设定" before) and, while every point has the
//   four readings 是否调整 names, its error wc, verdict tzz, maximum maxz and stroke row
//   ismaxcol (3 + 2 × its place, or one more), with the largest error sjzdwc; a blank reading,
//   or one the graduation's table cannot correct, leaves all of them blank (the computation
//   refuses then); without a correction (e not given as a number) nothing is said of them;
// - "位式控制" (r_temp1, three rows a set point): each set point's error wc and differential yxwc
//   (in its three rows) and the allowances and largest values scz0 to scz3, worked while the
//   switching values of the cycles run are there and the range runs upwards, blank otherwise; a
//   class or range not given as numbers leaves them unsaid.
// Pages without points say nothing.
derivation::Figures DeriveFigures(const derivation::StoredRecord &record, const std::optional<Correction> &correction);

} // namespace custom
