#pragma once
// The barometer grids on screen: cell texts with their merged title blocks put into a string
// grid, and the data rows a save keeps read back from it.
#include "barometer_cells.h"

#include <QList>

class QTableWidget;

namespace barometers {

// A merged title block: its first cell and its size.
struct TitleBlock {
    int row;
    int column;
    int rows;
    int columns;
};

// Fills the grid with the texts: the first titleRows rows as titles (never edited), merged as
// the blocks say; every other cell editable.
void ShowGrid(QTableWidget *grid, const Grid &texts, int titleRows, const QList<TitleBlock> &blocks);

} // namespace barometers
