#pragma once
// The grids of the flow-totalizer tests drawn from the record and read back: the nine points of
// the instantaneous test under their two heading rows and unit row, and the one data row each of
// the accumulated flow and heat tests.
#include "instantaneous_math.h"

class MemoryTable;
class QTableWidget;

namespace flow {

// The unit texts of the instantaneous grid's unit row (without brackets).
struct InstantUnits {
    QString flowSignal, pressure, pressureSignal, temperature, temperatureSignal, flowUnit, heatUnit;
};
inline constexpr int kInstantTitleRows = 3;

void RenderInstantGrid(QTableWidget *grid, const gridtexts::Grid &points, const InstantUnits &units, bool heatKind,
                       bool twoDensity);
// The nine points as the cells stand (a merged block gives every point its value).
gridtexts::Grid ReadInstantGrid(const QTableWidget *grid);
// The compensation headings and the columns a flow or heat totalizer shows.
void ShowHeatColumns(QTableWidget *grid, bool heatKind, bool twoDensity);

void RenderAccumulatedFlowGrid(QTableWidget *grid, const TotalizerFields &f, const QString &flowSignalUnit);
void ReadAccumulatedFlowGrid(const QTableWidget *grid, TotalizerFields *f);
// `pressureUnit` is the unit cell of the instantaneous grid's pressure column.
void RenderAccumulatedHeatGrid(QTableWidget *grid, const TotalizerFields &f, const QString &flowSignalUnit,
                               const QString &pressureUnit);
void ReadAccumulatedHeatGrid(const QTableWidget *grid, TotalizerFields *f);

// The tables of the compensation display (three rows a channel, z0 … z4), output signal
// (three rows, z0 … z4) and quantity control (three rows, z0 … z2) under their headings; read
// back as the table's rows (none while every cell is blank).
void RenderCompensationGrid(QTableWidget *grid, const gridtexts::Grid &rows);
void RenderOutputSignalGrid(QTableWidget *grid, const gridtexts::Grid &rows);
void RenderQuantityControlGrid(QTableWidget *grid, const gridtexts::Grid &rows);
gridtexts::Grid ReadTableGrid(const QTableWidget *grid);

// A memory table's rows as cell texts in its column order, and back (replacing its rows).
gridtexts::Grid MemoryTableRows(const MemoryTable &table);
void StoreMemoryTableRows(MemoryTable &table, const gridtexts::Grid &rows);

} // namespace flow
