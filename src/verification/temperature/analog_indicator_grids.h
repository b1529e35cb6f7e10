#pragma once
// The two reading grids of the analog temperature indicator-controller editor: the deviation
// grid advs1 (nine rows per scale line: the marks +d, 0 and -d, three cycles each) and the
// full-range grid advs3 (three rows per scale line, one per cycle). Each is rendered from its
// rows, read back cell for cell, and gives the computations their cells. The on-off grid is
// the digital modules' set-point grid (indicator_grids.h).
#include "analog_math.h"

class QTableWidget;

namespace mnwd {

inline constexpr int kTitleRows = 2;
inline constexpr int kDeviationRowsPerLine = 9;
inline constexpr int kFullRangeRowsPerLine = 3;

// --- deviation grid advs1 ------------------------------------------------------------------------
void RenderDeviationGrid(QTableWidget *grid, const QList<analog::DeviationRow> &rows, const QString &format);
// The scale lines whose set value is not blank.
QList<analog::DeviationRow> ReadDeviationGrid(const QTableWidget *grid);
// Every scale line as the computation sees it, and its results written back (columns 5, 6).
QList<analog::DeviationCells> DeviationGridCells(const QTableWidget *grid);
void WriteDeviationResults(QTableWidget *grid, const analog::DeviationResult &result);

// --- full-range grid advs3 ------------------------------------------------------------------------
void RenderFullRangeGrid(QTableWidget *grid, const QList<analog::FullRangeRow> &rows, const QString &format);
QList<analog::FullRangeRow> ReadFullRangeGrid(const QTableWidget *grid);
QList<analog::FullRangeCells> FullRangeGridCells(const QTableWidget *grid);
void WriteFullRangeResults(QTableWidget *grid, const analog::FullRangeResult &result);

} // namespace mnwd
