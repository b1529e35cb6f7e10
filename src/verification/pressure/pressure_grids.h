#pragma once
// The reading grids of the pressure family and the memory tables behind them: advs1 (ordinary
// gauges, one row a point, or two for a duplex gauge: red and black pointer), advs4 (precision
// gauges, the readings of 1 to 3 cycles in one row a point) and advs2 (set points of
// electric-contact gauges). Rendering writes a blank value as an empty cell, a number through
// the record's value format and any other text as stored; reading back stores the cell texts
// as they stand, one row per point whose standard value is filled.
#include <QString>

class MemoryTable;
class QTableWidget;

namespace pressure {

// The column sets of the memory tables (r_temp, r_temp4, r_temp1).
QStringList OrdinaryColumns();   // szwd_subyljd1
QStringList PrecisionColumns();  // szwd_subyljd4
QStringList SetPointColumns();   // szwd_sub2


void RenderOrdinaryGrid(QTableWidget *grid, const MemoryTable &rows, bool duplex, const QString &format);
void ReadOrdinaryGrid(const QTableWidget *grid, bool duplex, MemoryTable *rows);
// The grid, drawn for a duplex gauge, holds a black-pointer reading or tap displacement at one
// of its points.
bool HasBlackPointerReadings(const QTableWidget *grid);

// cycles: 1 to 3 (blank or other counts as 1 at the caller).
void RenderPrecisionGrid(QTableWidget *grid, const MemoryTable &rows, int cycles, const QString &format);
void ReadPrecisionGrid(const QTableWidget *grid, MemoryTable *rows);

void RenderSetPointGrid(QTableWidget *grid, const MemoryTable &rows, const QString &format);
void ReadSetPointGrid(const QTableWidget *grid, MemoryTable *rows);

} // namespace pressure
