#pragma once
// Cell access shared by the barometer computations: texts of a grid, the number a computation
// needs from a cell (blank and non-numbers stop, naming the cell), the rows a save keeps.
#include "pressure_math.h"

#include <QString>
#include <QStringList>

namespace barometers {

using gridtexts::Grid;
using gridtexts::Outcome;

using gridtexts::Cell;
using gridtexts::Clean;
using gridtexts::SetCell;

// A value in the format (blank: the general number form), and a stored value as a grid shows
// it: the framework's, shared with every family.
using gridtexts::FormatValue;
using gridtexts::ShownValue;

// The data rows a save keeps: from headerRows on, those whose column 0 is not blank, texts as
// shown.
Grid DataRows(const Grid &grid, int headerRows);

// The words naming a cell to the operator ("第2行的“气压示值”"), and the reader of the cells a
// computation needs (blank and text that is no number stop, naming the cell): the framework's.
using gridtexts::CellNamer;
using gridtexts::CellReader;

} // namespace barometers
