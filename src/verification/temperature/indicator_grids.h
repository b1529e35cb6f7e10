#pragma once
// The string grids of the temperature indicator test pages and the rows behind them: each
// grid is rendered from its rows (headers, merges, read-only cells, value formats) and read
// back cell for cell, and the computations take their cells from here. The editors of the
// temperature indicator and display modules share these layouts.
#include "indicator_math.h"
#include "record_store.h"

#include <QList>
#include <QString>

class QTableWidget;

namespace indicator {

// --- cells of the string grids ---------------------------------------------------------------
// A merged block is read and written through its first cell.
QString GridText(const QTableWidget *grid, int row, int column);
void SetGridText(QTableWidget *grid, int row, int column, const QString &text, bool readOnly = false);
// A title cell (never edited), merged over rows × columns.
void SetGridTitle(QTableWidget *grid, int row, int column, const QString &text, int rows = 1, int columns = 1);
// Empties the grid to the size given, without spans or header bars; the title rows are what
// the report export skips.
void ResetGrid(QTableWidget *grid, int columns, int rows, int titleRows);

// Rows of a memory table and back, through a field accessor (row, column name) that gives the
// row's member for a column or nullptr; columns without a member are left as they are.
template <typename Row, typename Field>
QList<Row> RowsOf(const MemoryTable &table, Field field)
{
    QList<Row> rows;
    for (int r = 0; r < table.rowCount(); ++r) {
        Row row;
        for (const QString &column : table.columns())
            if (QString *target = field(row, column))
                *target = table.value(r, column);
        rows << row;
    }
    return rows;
}

template <typename Row, typename Field>
void StoreRows(MemoryTable &table, const QList<Row> &rows, Field field)
{
    table.clearRows();
    for (Row row : rows) {
        const int r = table.appendRow();
        for (const QString &column : table.columns())
            if (QString *source = field(row, column))
                table.setValue(r, column, *source);
    }
}

// --- nominal electrical value grid (advs1): 2 title rows, two rows per point -------------------
inline constexpr int kNominalTitleRows = 2;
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
inline constexpr int kTransitionTitleRows = 3;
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
