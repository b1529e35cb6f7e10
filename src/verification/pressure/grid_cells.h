#pragma once
// Reading and writing the cells of a reading grid for the pressure family's computations: the
// cell texts, numbers compared and written as decimals, and a reader that stops at the first
// cell it cannot use and says which one, in words the operator finds on the page.
#include "pressure_math.h"

#include <functional>
#include <initializer_list>
#include <utility>

namespace pressure {

// The result texts of every judged item.
inline const QString kPass = QStringLiteral("合格");
inline const QString kFail = QStringLiteral("不合格");

// One line of the failed items (bhgxm): item + "允许:" + allowance + unit + "，实测:" +
// measured value + unit + ";" and CR LF.
QString FailedItemLine(const QString &item, const QString &allowed, const QString &measured, const QString &unit);

// "一", "二", "三" for cycles 1 to 3 (the digits beyond).
QString CycleNumeral(int cycle);

QString Cell(const Grid &grid, int row, int column);
// Writes a cell, growing the grid (rows and cells) as far as needed.
void SetCell(Grid *grid, int row, int column, const QString &text);
int ColumnCount(const Grid &grid);

// A difference or mean of typed decimals without the noise of binary arithmetic (10.0125 − 10
// is 0.01249999999999929, which a mask of three decimals would write 0.012): rounded to 10
// decimals, the precision every comparison uses, so that what is written is what was judged.
double Clean(double value);
// |a| > |b|, compared as decimals.
bool LargerMagnitude(double a, double b);

// The words that name a cell to the operator ("第2个检定点的“正行程”").
using CellNamer = std::function<QString(int row, int column)>;

// Reads the cells a computation needs; the first that cannot be read leaves its reason in
// failure().
class CellReader {
public:
    CellReader(const Grid &grid, CellNamer names) : grid_(grid), names_(std::move(names)) {}

    QString text(int row, int column) const { return Cell(grid_, row, column); }
    bool blank(int row, int column) const;

    // A number that must be there: blank and other text stop.
    bool number(int row, int column, double *value);
    // A reading of advs1: "—" stands for the standard value.
    bool reading(int row, int column, double standard, double *value);
    // A cell that may be left blank (or "—" when dashAllowed): present tells whether it holds a
    // number. False only for other text.
    bool optional(int row, int column, bool dashAllowed, double *value, bool *present);
    // Stops at a blank cell the computation needs although the rule would not read it as a
    // number yet (one reading of a group filled, another not).
    bool fail(int row, int column);

    const Outcome &failure() const { return failure_; }

private:
    bool parse(int row, int column, double *value);

    const Grid &grid_;
    CellNamer names_;
    Outcome failure_;
};

bool AllBlank(const CellReader &cells, std::initializer_list<std::pair<int, int>> positions);

} // namespace pressure
