#pragma once
// Reading grids as plain cell texts, and what a computation over them says when it stops.
//
// The transmitter and recorder computations take their grids as the texts the operator sees
// (Grid: row by row, a row and column here are the grid's own) and give back the cells they
// write. A rule that stops on bad input returns an Outcome whose message is the text the
// operator sees and which names the record field or the grid cell to point at.
//
// Shared conventions:
// - A blank reading is not a reading of 0: the first blank cell a computation needs stops it,
//   named the way the operator finds it (the point, then the reading's caption).
// - A cell that is neither blank nor a number stops the computation, quoting the text.
#include "grid_texts.h"

#include <QString>

namespace transmitters {

// The grids, cell access and the outcome of a rule are the ones every family's computations
// share.
using gridtexts::Cell;
using gridtexts::Grid;
using gridtexts::Outcome;
using gridtexts::SetCell;

// The reader of the cells a computation needs is the framework's: a cell is named by its place,
// the point ("被校点 16.7") and the caption of the reading ("第一次 上行程").
using gridtexts::CellReader;

// "被校点 16.7 的“第一次 上行程”中的“x”不是有效的数字！": the framework's wording for a place.
QString BadNumberMessage(const QString &where, const QString &what, const QString &text);

using gridtexts::Clean;
using gridtexts::LargerMagnitude;

// Number format of the grid values: the record's precision (scz8), "0.00" when blank.
using gridtexts::ValueFormat;

} // namespace transmitters
