#include "transmitter_grid.h"

#include "pressure_grids.h"
#include "pressure_math.h"
#include "publicfun.h"
#include "record_store.h"
#include "test_pages.h"
#include "transmitter_math.h"

#include <QTableWidget>

namespace pressure {

namespace {

const QString kTransmitterCr = QStringLiteral("\r");

// The memory-table column of each grid column, left to right.
const char *const kTransmitterGridColumns[kTransmitterColumns] = {"bzz",   "dlz",   "xz111", "xz112", "xz121",
                                                                   "xz122", "xz131", "xz132", "xz211", "hcwc"};

} // namespace

void RenderTransmitterGrid(QTableWidget *grid, const MemoryTable &rows, const QString &pressureUnit,
                           const QString &outputUnit, const QString &resolutionFormat, const QString &valueFormat)
{
    const int points = rows.rowCount();
    ResetGrid(grid, kTransmitterColumns, kPrecisionHeaderRows + (points == 0 ? 1 : points), kPrecisionHeaderRows);
    SetGridTitle(grid, 0, 0, kTransmitterCr + QStringLiteral(" 实际压力值") + kTransmitterCr + QStringLiteral("    ") + pressureUnit, 3);
    SetGridTitle(grid, 0, 1, kTransmitterCr + QStringLiteral(" 理论输出值") + kTransmitterCr + QStringLiteral("  ") + outputUnit, 3);
    SetGridTitle(grid, 0, 2, QStringLiteral("        实际输出值 ") + outputUnit, 2, 6);
    for (int c = 2; c < 8; ++c)
        SetGridTitle(grid, 2, c, c % 2 == 0 ? QStringLiteral("  正行程") : QStringLiteral("  反行程"));
    SetGridTitle(grid, 0, kTransmitterErrorColumn,
                 kTransmitterCr + QStringLiteral(" 示值误差") + kTransmitterCr + u' ' + outputUnit, 3);
    SetGridTitle(grid, 0, kTransmitterHysteresisColumn,
                 kTransmitterCr + QStringLiteral(" 回程误差") + kTransmitterCr + u' ' + outputUnit, 3);

    // The pressures as the points were given (padded to the resolution, never rounded: the
    // expected outputs were worked from them); the other values in the value format.
    for (int k = 0; k < points; ++k)
        for (int c = 0; c < kTransmitterColumns; ++c) {
            const QString stored = rows.value(k, QLatin1String(kTransmitterGridColumns[c]));
            SetGridText(grid, kPrecisionHeaderRows + k, c,
                        c == 0 ? gridtexts::PaddedValue(resolutionFormat, stored) : gridtexts::ShownValue(valueFormat, stored));
        }
    // Every data cell gets its item, so an empty one is typed into like any other.
    for (int r = kPrecisionHeaderRows; r < grid->rowCount(); ++r)
        for (int c = 0; c < kTransmitterColumns; ++c)
            GridItem(grid, r, c);
}

void ReadTransmitterGrid(const QTableWidget *grid, MemoryTable *rows)
{
    rows->clearRows();
    for (int row = kPrecisionHeaderRows; row < grid->rowCount(); ++row) {
        if (IsBlank(GridText(grid, row, 0)))
            continue;
        const int r = rows->appendRow();
        for (int c = 0; c < kTransmitterColumns && c < grid->columnCount(); ++c)
            rows->setValue(r, QLatin1String(kTransmitterGridColumns[c]), GridText(grid, row, c));
    }
}

} // namespace pressure
