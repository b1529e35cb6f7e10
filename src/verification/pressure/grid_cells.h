#pragma once
// Reading and writing the cells of a reading grid for the pressure family's computations: the
// cell texts, numbers compared and written as decimals, the failed-item lines, and the
// framework's reader that stops at the first cell it cannot use and says which one.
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

// The reader of the cells a computation needs, and the words naming them, are the framework's.
using gridtexts::AllBlank;
using gridtexts::CellNamer;
using gridtexts::CellReader;

} // namespace pressure
