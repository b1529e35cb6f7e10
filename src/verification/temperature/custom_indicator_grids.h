#pragma once
// The two grids of the custom indicator-controller edition and the rows behind them: the
// nominal-value grid advs1 (14 columns, 3 title rows, two rows per point: upward stroke above,
// downward below) and the on-off control grid advs2 (8 columns, 2 title rows, three rows per
// set point, one per cycle). Rendered from the rows, read back cell for cell; a cell inside a
// merged block reads the block's text.
#include "custom_indicator_math.h"
#include "record_store.h"

#include <QList>
#include <QString>

class QTableWidget;

namespace custom {

// Grid columns of advs1 that the computation and the export rules name (the title rows and the
// columns of the readings are with the computations).
inline constexpr int kVerdictColumn = 12;
inline constexpr int kMaximumColumn = 13;

struct NominalRow {
    QString bz, jdd, bzz, dlz, xz1, xz2, w11, w12, w21, w22, w31, w32, w41, w42, tz1, tz2, wc, tzz, maxz;
    QString ismaxcol; // the grid row of the stroke with the larger error, as text ("" when none)
    QString *field(const QString &name);
};
QList<NominalRow> NominalRowsOf(const MemoryTable &table);
void StoreNominalRows(MemoryTable &table, const QList<NominalRow> &rows);
void RenderNominalGrid(QTableWidget *grid, QList<NominalRow> rows, const QString &format);
// The points whose point cell (column 1) is not blank.
QList<NominalRow> ReadNominalGrid(const QTableWidget *grid);
// The row of a point's stroke with the larger error, carried by column 0 of the point's rows.
int StrokeRowOf(const QTableWidget *grid, int row);
void SetStrokeRow(QTableWidget *grid, int upperRow, int strokeRow);

struct SetPointRow {
    QString sdd, qhz1, qhz2, sjmaxz1, sjmaxz2, wc, yxwc, bz;
    QString *field(const QString &name);
};
QList<SetPointRow> SetPointRowsOf(const MemoryTable &table);
void StoreSetPointRows(MemoryTable &table, const QList<SetPointRow> &rows);
void RenderSetPointGrid(QTableWidget *grid, const QList<SetPointRow> &rows, const QString &format);
QList<SetPointRow> ReadSetPointGrid(const QTableWidget *grid);

// Every blank cell below the title rows that is not covered by a merged block becomes "-".
void FillBlankCells(QTableWidget *grid);
// The text of a cell, or of the merged block that covers it.
QString MergedText(const QTableWidget *grid, int row, int column);

} // namespace custom
