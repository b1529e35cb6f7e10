#pragma once
// Reading and writing the cells of a reading grid for the pressure family's computations: the
// cell texts, numbers compared and written as decimals, the failed-item lines, and the
// framework's reader that stops at the first cell it cannot use and says which one.
#include "derivation.h"
#include "pressure_math.h"

namespace pressure {

// The result texts of every judged item.
inline const QString kPass = QStringLiteral("合格");
inline const QString kFail = QStringLiteral("不合格");

// One line of the failed items (bhgxm): item + "允许:" + allowance + unit + "，实测:" +
// measured value + unit + ";" and CR LF.
QString FailedItemLine(const QString &item, const QString &allowed, const QString &measured, const QString &unit);

// "一", "二", "三" for cycles 1 to 3 (the digits beyond).
QString CycleNumeral(int cycle);

using gridtexts::Cell;
using gridtexts::SetCell;
int ColumnCount(const Grid &grid);

using gridtexts::Clean;
using gridtexts::LargerMagnitude;

// Keeps the candidate in *largest when its magnitude is strictly the larger: on equal
// magnitudes the earlier value stays, with its sign.
inline void Offer(double candidate, double *largest)
{
    if (LargerMagnitude(candidate, *largest))
        *largest = candidate;
}

// A typed value as a redraw shows it: padded to the format, never rounded (the framework's).
using gridtexts::PaddedValue;

// A check box's stored value ticked ("1", "-1", "true").
bool Ticked(const QString &stored);

// Where a derivation's figure goes: a cell of a reading table (memory name, row, column) or a
// field; the button that writes it and the title of the page holding that button.
derivation::Figure CellFigure(const QString &memory, int row, const QString &column, const QString &value,
                              const QString &button, const QString &page = {});
derivation::Figure FieldFigure(const QString &column, const QString &value, const QString &button,
                               const QString &page = {});

// A reading table as the record stores it, drawn as a grid with `headerRows` blank title rows:
// data row k holds the stored texts of row k, grid column c the table's column columns[c] (an
// empty name: blank), as typed, never formatted.
Grid StoredGrid(const derivation::StoredRecord &record, const QString &memory, int headerRows,
                const QStringList &columns);

// A computation that stopped did so at a blank cell it needs (a reading not typed yet): what it
// would write beside that cell must be blank. False for a cell holding text that is no number
// (nothing can be said then) and for a refusal about no cell.
bool StoppedAtBlank(const Grid &grid, const Outcome &outcome);

// The reader of the cells a computation needs, and the words naming them, are the framework's.
using gridtexts::AllBlank;
using gridtexts::CellNamer;
using gridtexts::CellReader;

} // namespace pressure
