/*
 * Filters a grid down to its filled data rows, keeping their order.
 */
#include "barometer_cells.h"

#include "numtext.h"
#include "publicfun.h"

namespace barometers {

Grid DataRows(const Grid &grid, int headerRows)
{
    Grid rows;
    for (int r = headerRows; r < grid.size(); ++r)
        if (!IsBlank(Cell(grid, r, 0)))
            rows << grid[r];
    return rows;
}

} // namespace barometers
