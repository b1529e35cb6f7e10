#pragma once
// The rows of the analog temperature modules' reading tables (szwd_submn1 deviation rows,
// szwd_submn3 full-range rows) moved between their memory tables and the row types of
// analog_math.h. Each module lays out its own grids over these rows.
#include "analog_math.h"

class MemoryTable;

namespace analog {

QList<DeviationRow> DeviationRowsOf(const MemoryTable &table);
void StoreDeviationRows(MemoryTable &table, const QList<DeviationRow> &rows);

QList<FullRangeRow> FullRangeRowsOf(const MemoryTable &table);
void StoreFullRangeRows(MemoryTable &table, const QList<FullRangeRow> &rows);

} // namespace analog
