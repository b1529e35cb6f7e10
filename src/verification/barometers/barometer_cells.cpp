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

bool CellNumber(const Grid &grid, int row, int column, const CellNamer &names, double *value, Outcome *failure)
{
    const QString text = Cell(grid, row, column).trimmed();
    if (text.isEmpty()) {
        *failure = Outcome::cellFailure(gridtexts::NotEnteredMessage(names(row, column)), row, column);
        return false;
    }
    if (!ParseDecimal(text, value)) {
        *failure = Outcome::cellFailure(gridtexts::NotANumberMessage(names(row, column), text), row, column);
        return false;
    }
    return true;
}

} // namespace barometers
