#pragma once
// The computations of the analog temperature display, on the analog modules' rows
// (analog_math.h): deviation indication in two cycles, a set value with the marks −d, 0 and +d
// over six grid rows, whose error cells carry the error and, on a second line, the graduation's
// reference value at the error; and full-range indication, whose errors are given in mV/Ω and in ℃.
#include "analog_math.h"

namespace display {

// --- where the cells lie ----------------------------------------------------------------------
// A refusal about a cell points at it in the display's grids. Deviation grid (advs1): six rows
// per set value from row b, the rising readings in column 3 (rows b + 2 to b + 5), the falling
// ones in column 5 (rows b to b + 3). Full-range grid (advs3): two rows per scale point from
// row a, the point in column 0 and its value in column 1 (each over both rows), the readings
// of the rising stroke in column 2 and of the falling in column 3.
inline constexpr int kDeviationRisingColumn = 3;
inline constexpr int kDeviationFallingColumn = 5;
inline constexpr int kFullRangePointColumn = 0;
inline constexpr int kFullRangeValueColumn = 1;
inline constexpr int kFullRangeRisingColumn = 2;
inline constexpr int kFullRangeFallingColumn = 3;

// --- deviation indication ------------------------------------------------------------------------

// Cycle by cycle (two), set value by set value, four steps each, each rising step starting at
// the mark below and each falling step at the mark above the one to reach:
//   B + p1 → B + p2 into xz11 (xz12 in cycle 2), B + p2 → B + p3 into xz13 (xz14), rising;
//   B + p3 → B + p2 into xz23 (xz24), B + p2 → B + p1 into xz21 (xz22), falling.
// A set value or mark that is no number stops with a message.
indicator::Outcome DeviationSteps(const QList<analog::DeviationRow> &rows, const QString &format,
                                  QList<analog::AnalogStep> *steps);

// The cells of one set value (grid rows b to b + 5) as the computation reads them; row: b
// (-1: unplaced, a refusal names the cell in words only).
struct DeviationCells {
    QString bzz;
    QString pc[3];
    QString rising[4];  // column 3, rows b + 2 to b + 5: mark 0 (two cycles), mark +d (two)
    QString falling[4]; // column 5, rows b to b + 3: mark −d (two cycles), mark 0 (two)
    int row = -1;
};
struct DeviationPointResult {
    // Column 4 rows b + 2 and b + 4, column 6 rows b and b + 2.
    QString meanZeroUp, meanPlusUp, meanMinusDown, meanZeroDown;
    // Column 7 rows b + 2 and b + 4, column 8 rows b and b + 2; two lines each.
    QString errorZeroUp, errorPlusUp, errorMinusDown, errorZeroDown;
};
// Each error carries on a second line the graduation's reference value at a temperature equal
// to the error, ref(error): a thermocouple K's 0.3 ℃ reads 0.0117 mV, a Pt100's 100.1170 Ω.
// A blank reading is no reading: the first one stops the computation, named at its cell; then a
// reading that is no number ("2O5", "２０５", "205,0") stops it the same way, never counting 0.
// A blank set value or mark counts 0, one that is no number stops at its cell. Fails otherwise
// only when the table lacks a row. Nothing is computed before every cell has been read.
indicator::Outcome ComputeDeviationErrors(const QList<DeviationCells> &cells, const QString &format,
                                          const analog::TableRow &table, QList<DeviationPointResult> *results);
// Which cells of the deviation grid hold numbers (each set value's readings, "-" kept), named
// by their places as the computation names them.
gridtexts::NumberCells DeviationNumberCells(const QList<DeviationCells> &cells);

// --- full-range indication ----------------------------------------------------------------------

// No rising stroke ends at the first scale point and no falling stroke at the last: "-" in
// their readings and errors.
void MarkFullRangeEnds(QList<analog::FullRangeRow> &rows);
// Per cycle (two): rising over the points whose xz11 is not "-", ascending, into "xz1" + n;
// falling over those whose xz21 is not "-", descending, into "xz2" + n. 4(N − 1) steps.
QList<analog::AnalogStep> FullRangeSteps(const QList<analog::FullRangeRow> &rows, const QString &format);

struct FullRangeCells {
    QString bzz, dlz;
    QString rising[2];  // column 2, rows a and a + 1
    QString falling[2]; // column 3
    int row = -1;       // a (-1: unplaced)
};
struct FullRangePointResult {
    bool rising = false, falling = false; // a stroke marked "-" has no result
    QString risingValue, fallingValue;     // columns 4 and 5, "0.000"
    QString risingTemp, fallingTemp;       // columns 6 and 7, the value format
};
// Of the two readings of a stroke the electrical error dlz − ref(r) and the temperature error
// point − r of larger magnitude are taken, each on its own (the first on a tie). A blank
// reading of a stroke not marked "-" stops the computation, named at its cell, and so does a
// reading that is no number; a blank point or value counts 0; a point or value that is not a
// number stops with a message at its cell. Nothing is computed before every cell has been read.
indicator::Outcome ComputeFullRangeErrors(const QList<FullRangeCells> &cells, const QString &format,
                                          const analog::TableRow &table, QList<FullRangePointResult> *results);
// Which cells of the full-range grid hold numbers (each scale point's readings), as above.
gridtexts::NumberCells FullRangeNumberCells(const QList<FullRangeCells> &cells);

} // namespace display
