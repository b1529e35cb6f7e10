/*
 * Converts the two reading tables into typed rows and back through shared row helpers, which reach
 * each column's string by name through memberOf, so reading and storing use the same name lookup.
 */
#include "analog_grids.h"

#include "indicator_grids.h"

namespace analog {

namespace {

// Wraps the row's own field() as a plain function, so that one template serves both row types.
template <typename Row>
QString *memberOf(Row &row, const QString &column)
{
    return row.field(column);
}

} // namespace

QList<DeviationRow> DeviationRowsOf(const MemoryTable &table)
{
    return indicator::RowsOf<DeviationRow>(table, memberOf<DeviationRow>);
}

void StoreDeviationRows(MemoryTable &table, const QList<DeviationRow> &rows)
{
    indicator::StoreRows(table, rows, memberOf<DeviationRow>);
}

QList<FullRangeRow> FullRangeRowsOf(const MemoryTable &table)
{
    return indicator::RowsOf<FullRangeRow>(table, memberOf<FullRangeRow>);
}

void StoreFullRangeRows(MemoryTable &table, const QList<FullRangeRow> &rows)
{
    indicator::StoreRows(table, rows, memberOf<FullRangeRow>);
}

} // namespace analog
