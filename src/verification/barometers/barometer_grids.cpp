/*
 * Draws a grid of texts into a table widget, with locked title rows and merged title cells.
 */
#include "barometer_grids.h"

#include "test_pages.h"

#include <QTableWidget>

namespace barometers {

void ShowGrid(QTableWidget *grid, const Grid &texts, int titleRows, const QList<TitleBlock> &blocks)
{
    int columns = 0;
    // Rows may differ in length, so the widest one sets the column count; an empty grid gives no
    // columns.
    for (const QStringList &row : texts)
        columns = qMax(columns, int(row.size()));
    ResetGrid(grid, columns, int(texts.size()), titleRows);
    for (int r = 0; r < texts.size(); ++r)
        for (int c = 0; c < columns; ++c) {
            if (r < titleRows)
                SetGridText(grid, r, c, Cell(texts, r, c), true);
            else
                SetGridText(grid, r, c, Cell(texts, r, c));
        }
    for (const TitleBlock &b : blocks)
        grid->setSpan(b.row, b.column, b.rows, b.columns);
}

} // namespace barometers
