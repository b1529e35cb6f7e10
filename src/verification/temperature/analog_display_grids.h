#pragma once
// The string grids of the analog temperature display editor over the analog modules' rows:
// the deviation grid (advs1, six rows per set value) and the full-range grid (advs3, two rows
// per scale point), rendered from their rows, read back cell for cell, and the cells the
// computations of analog_display_math.h take and fill.
#include "analog_display_math.h"

class QTableWidget;

namespace display {

inline constexpr int kAnalogTitleRows = 2;

// --- deviation grid: 9 columns, 6 rows per set value -------------------------------------------
void RenderDeviationGrid(QTableWidget *grid, const QList<analog::DeviationRow> &rows, const QString &format);
// The set values whose first cell is not blank; wc5 to wc9 and hcwc stay empty.
QList<analog::DeviationRow> ReadDeviationGrid(const QTableWidget *grid);
QList<DeviationCells> DeviationGridCells(const QTableWidget *grid);
void WriteDeviationResults(QTableWidget *grid, const QList<DeviationPointResult> &results);

// --- full-range grid: 8 columns, 2 rows per scale point ------------------------------------------
void RenderFullRangeGrid(QTableWidget *grid, const QList<analog::FullRangeRow> &rows, const QString &format);
// The points whose first cell is not blank; xz13 and xz23 stay empty.
QList<analog::FullRangeRow> ReadFullRangeGrid(const QTableWidget *grid);
QList<FullRangeCells> FullRangeGridCells(const QTableWidget *grid);
void WriteFullRangeResults(QTableWidget *grid, const QList<FullRangePointResult> &results);

} // namespace display
