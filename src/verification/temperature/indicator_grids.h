#pragma once
// The string grids of the temperature indicator test pages and the rows behind them: each
// grid is rendered from its rows (headers, merges, read-only cells, value formats) and read
// back cell for cell, and the computations take their cells from here. The editors of the
// temperature indicator and display modules share these layouts.
#include "indicator_math.h"
#include "record_store.h"
#include "test_pages.h"

#include <QList>
#include <QString>

class QTableWidget;

namespace indicator {

// The cells of the string grids and the memory-table rows behind them (the framework's).
using ::GridText;
using ::ResetGrid;
using ::RowsOf;
using ::SetGridText;
using ::SetGridTitle;
using ::StoreRows;

// --- nominal electrical value grid (advs1): 2 title rows, two rows per point -------------------
QList<NominalRow> NominalRowsOf(const MemoryTable &table);
void StoreNominalRows(MemoryTable &table, const QList<NominalRow> &rows);
// The indicator's titles ("Ⅰ"/"Ⅱ" readings, "调整值", "误差") or the display's ("仪表显示值(℃)"
// over "第一次", "第二次", "平均值", then "示值误差"); the cells are laid out alike.
enum class NominalTitles { Indicator, Display };
void RenderNominalGrid(QTableWidget *grid, const QList<NominalRow> &rows, const QString &format,
                       NominalTitles titles = NominalTitles::Indicator);
// The points whose first cell is not blank.
QList<NominalRow> ReadNominalGrid(const QTableWidget *grid);
// Every point row pair as the computation sees it, and its errors written back (column 6).
QList<NominalCells> NominalGridCells(const QTableWidget *grid);
void WriteNominalErrors(QTableWidget *grid, const QStringList &errors);
// Means (column 5) and errors (column 6) of the points, in order.
void WriteNominalResults(QTableWidget *grid, const QStringList &means, const QStringList &errors);

// --- transition-point grid (advs3): 3 title rows, four rows per point ----------------------------
QList<TransitionRow> TransitionRowsOf(const MemoryTable &table);
void StoreTransitionRows(MemoryTable &table, const QList<TransitionRow> &rows);
void RenderTransitionGrid(QTableWidget *grid, const QList<TransitionRow> &rows, const QString &format);
QList<TransitionRow> ReadTransitionGrid(const QTableWidget *grid);
QList<TransitionCells> TransitionGridCells(const QTableWidget *grid);
// Resolutions (columns 4, 5, 7, 8) and errors (column 9) of the points computed.
void WriteTransitionResults(QTableWidget *grid, const QList<TransitionPointResult> &points);

// --- set-point grid (advs2): 1 title row, one row per set point --------------------------------
QList<SetPointRow> SetPointRowsOf(const MemoryTable &table);
void StoreSetPointRows(MemoryTable &table, const QList<SetPointRow> &rows);
void RenderSetPointGrid(QTableWidget *grid, const QList<SetPointRow> &rows, const QString &format);
QList<SetPointRow> ReadSetPointGrid(const QTableWidget *grid);
QList<SetPointCells> SetPointGridCells(const QTableWidget *grid);
// Columns 3 to 6 of the rows with a set point.
void WriteSetPointResults(QTableWidget *grid, const SetPointResult &result);

} // namespace indicator
