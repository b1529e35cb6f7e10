/*
 * Turns rows of a memory table into an editable QTableWidget and turns the typed cells back into
 * rows, for three layouts. Each renderer sizes the grid, writes the headings, places the stored
 * values by column index and then gives the remaining cells an item; its reader clears the table
 * and walks the same indices. Nothing but those indices links a cell to its field, so a renderer,
 * its reader and the calculations that address cells by number must change together. A row counts
 * as a point when its first column is filled, and a rendered table without rows still offers one
 * blank row to type into.
 */
#include "pressure_grids.h"

#include "grid_cells.h"
#include "numtext.h"
#include "pressure_math.h"
#include "publicfun.h"
#include "record_store.h"
#include "test_pages.h"

#include <QTableWidget>

namespace pressure {

namespace {

const QString kCr = QStringLiteral("\r");
const QString kRising = QStringLiteral("升压");
const QString kFalling = QStringLiteral("降压");
constexpr int kDefaultWidth = 80;
constexpr int kPrecisionFirstWidth = 60;

// Readings and tap displacements of cycle c (1..3), direction d (1 rising, 2 falling).
QString readingColumn(int c, int d) { return QStringLiteral("xz1%1%2").arg(c).arg(d); }
// Cycle 3 falling gives xz132 for the reading and xz232 for the tap displacement, which are names
// listed in PrecisionColumns().
QString tapColumn(int c, int d) { return QStringLiteral("xz2%1%2").arg(c).arg(d); }

// The format is applied on the way into the cell, and the readers take the cell text, so a table
// that is rendered and read back holds the formatted text rather than the text it started with.
void setValue(QTableWidget *grid, int row, int column, const QString &stored, const QString &format)
{
    SetGridText(grid, row, column, gridtexts::ShownValue(format, stored));
}

// Every data cell gets its item, so an empty one is typed into like any other.
void addEmptyCells(QTableWidget *grid, int firstRow)
{
    for (int r = firstRow; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            GridItem(grid, r, c);
}

} // namespace

QStringList OrdinaryColumns()
{
    // dlz belongs to the table only: no renderer here shows it and no reader sets it, so it stays
    // unset in rows that were read back.
    return {"bzz", "dlz", "xz11", "xz12", "xz21", "xz22", "xz31", "xz32", "xz41", "xz42", "wc", "hcwc", "szcz"};
}

QStringList PrecisionColumns()
{
    return {"bzz",   "dlz",   "xz111", "xz112", "xz121", "xz122", "xz131", "xz132", "xz211",
            "xz212", "xz221", "xz222", "xz231", "xz232", "hcwc",  "szcz",  "wc"};
}

QStringList SetPointColumns()
{
    // This is the table's order, not the grid's: wc stands fourth here but is shown in the sixth
    // column, after sjmaxz1 and sjmaxz2.
    return {"sdd", "qhz1", "qhz2", "wc", "sjmaxz1", "sjmaxz2", "yxwc"};
}

// --- advs1 ------------------------------------------------------------------------------------------

void RenderOrdinaryGrid(QTableWidget *grid, const MemoryTable &rows, bool duplex, const QString &format)
{
    const int points = rows.rowCount();
    // Five points take 5 rows, or 10 for a duplex gauge; with no points there is a single row in
    // either case.
    const int dataRows = points == 0 ? 1 : (duplex ? 2 * points : points);
    ResetGrid(grid, kOrdinaryColumns, kOrdinaryHeaderRows + dataRows, kOrdinaryHeaderRows);
    SetGridTitle(grid, 0, 0, QStringLiteral("标准器的") + kCr + QStringLiteral("压力值"), 2);
    SetGridTitle(grid, 0, 1, kCr + QStringLiteral("指针"), 2);
    SetGridTitle(grid, 0, 2, QStringLiteral("轻敲表壳后被检表示值"), 1, 2);
    SetGridTitle(grid, 0, 4, QStringLiteral("轻敲位移"), 1, 2);
    SetGridTitle(grid, 1, 2, kRising);
    SetGridTitle(grid, 1, 3, kFalling);
    SetGridTitle(grid, 1, 4, kRising);
    SetGridTitle(grid, 1, 5, kFalling);
    SetGridTitle(grid, 0, 6, kCr + QStringLiteral("最大示值误差"), 2);
    SetGridTitle(grid, 0, 7, kCr + QStringLiteral("最大回程误差"), 2);
    SetGridTitle(grid, 0, 8, kCr + QStringLiteral("双针差值"), 2);
    for (int c = 0; c < kOrdinaryColumns; ++c)
        grid->setColumnWidth(c, c == 6 || c == 7 ? 90 : kDefaultWidth);
    // Replaces the widths set by the loop above. The pointer and difference columns are hidden
    // rather than left out, so the other columns keep the same index for both kinds of gauge.
    grid->setColumnWidth(1, duplex ? 60 : 0);
    grid->setColumnWidth(8, duplex ? 80 : 0);
    grid->setColumnHidden(1, !duplex);
    grid->setColumnHidden(8, !duplex);

    // Both lists follow grid columns 2 to 5: rising and falling reading, then rising and falling
    // tap displacement. The second list is the black pointer's.
    const QStringList first{"xz11", "xz12", "xz21", "xz22"};
    const QStringList second{"xz31", "xz32", "xz41", "xz42"};
    for (int k = 0; k < points; ++k) {
        // For a duplex gauge the red pointer's row comes first and the black one directly below
        // it, so the point with k = 2 starts four rows under the headings.
        const int row = kOrdinaryHeaderRows + (duplex ? 2 * k : k);
        setValue(grid, row, 0, rows.value(k, "bzz"), format);
        for (int i = 0; i < 4; ++i)
            setValue(grid, row, 2 + i, rows.value(k, first.at(i)), format);
        setValue(grid, row, 6, rows.value(k, "wc"), format);
        setValue(grid, row, 7, rows.value(k, "hcwc"), format);
        if (!duplex)
            continue;
        setValue(grid, row, 8, rows.value(k, "szcz"), format);
        for (int i = 0; i < 4; ++i)
            setValue(grid, row + 1, 2 + i, rows.value(k, second.at(i)), format);
        SetGridText(grid, row, 1, QStringLiteral("红指针"), true);
        SetGridText(grid, row + 1, 1, QStringLiteral("黑指针"), true);
        // These cells belong to the whole point, so they cover both rows and their value sits in
        // the red pointer's row, where the reader looks for it.
        for (int c : {0, 6, 7, 8})
            grid->setSpan(row, c, 2, 1);
    }
    addEmptyCells(grid, kOrdinaryHeaderRows);
}

// duplex must match the way the grid was drawn. With a step of 2, a single-pointer grid would have
// every second point taken for the black pointer of the one before.
void ReadOrdinaryGrid(const QTableWidget *grid, bool duplex, MemoryTable *rows)
{
    rows->clearRows();
    const int step = duplex ? 2 : 1;
    for (int row = kOrdinaryHeaderRows; row < grid->rowCount(); row += step) {
        // A point without a standard value is dropped along with any readings typed beside it, so
        // table row r need not be the r-th point of the grid.
        if (IsBlank(GridText(grid, row, 0)))
            continue;
        const int r = rows->appendRow();
        // The position in this list is the grid column; the empty name keeps the place of the
        // pointer label, which is not stored.
        const QStringList first{"bzz", "", "xz11", "xz12", "xz21", "xz22", "wc", "hcwc", "szcz"};
        for (int c = 0; c < first.size(); ++c) {
            if (first.at(c).isEmpty() || (!duplex && c == 8))
                continue;
            rows->setValue(r, first.at(c), GridText(grid, row, c));
        }
        if (duplex) {
            const QStringList second{"xz31", "xz32", "xz41", "xz42"};
            for (int i = 0; i < 4; ++i)
                rows->setValue(r, second.at(i), GridText(grid, row + 1, 2 + i));
        }
    }
}

bool HasBlackPointerReadings(const QTableWidget *grid)
{
    // Requiring row + 1 to exist keeps the check to whole pairs, so the single row of a grid drawn
    // without points yields false. Pairs without a standard value are skipped, as the reader skips
    // them.
    for (int row = kOrdinaryHeaderRows; row + 1 < grid->rowCount(); row += 2) {
        if (IsBlank(GridText(grid, row, 0)))
            continue;
        for (int c = 2; c <= 5; ++c)
            if (!IsBlank(GridText(grid, row + 1, c)))
                return true;
    }
    return false;
}

// --- advs4 ------------------------------------------------------------------------------------------

void RenderPrecisionGrid(QTableWidget *grid, const MemoryTable &rows, int cycles, const QString &format)
{
    // The clamped count fixes all later positions. For n = 2 the readings fill columns 1 to 4, the
    // tap displacements 5 to 8, and hcwc, szcz and wc columns 9, 10 and 11.
    const int n = qBound(1, cycles, 3);
    const int columns = pressure::PrecisionColumns(n);
    const int points = rows.rowCount();
    ResetGrid(grid, columns, kPrecisionHeaderRows + (points == 0 ? 1 : points), kPrecisionHeaderRows);
    SetGridTitle(grid, 0, 0, kCr + QStringLiteral("标准器的") + kCr + QStringLiteral("压力值"), 3);
    SetGridTitle(grid, 0, 1, QStringLiteral("      轻敲后被检仪表示值"), 1, 2 * n);
    SetGridTitle(grid, 0, 2 * n + 1, QStringLiteral("       轻敲位移"), 1, 2 * n);
    for (int i = 1; i <= n; ++i) {
        const QString title = QStringLiteral("  第") + CycleNumeral(i) + QStringLiteral("次检定");
        // The two starts are the cycle's reading pair and its tap pair; cycle 2 of 2 begins at
        // columns 3 and 7.
        for (int first : {2 * i - 1, 2 * n + 2 * i - 1}) {
            SetGridTitle(grid, 1, first, title, 1, 2);
            SetGridTitle(grid, 2, first, kRising);
            SetGridTitle(grid, 2, first + 1, kFalling);
        }
    }
    SetGridTitle(grid, 0, 4 * n + 1, kCr + QStringLiteral("回程误差"), 3);
    SetGridTitle(grid, 0, 4 * n + 2, kCr + QStringLiteral("检定点各次示值") + kCr + QStringLiteral("读数的平均值"), 3);
    SetGridTitle(grid, 0, 4 * n + 3, kCr + QStringLiteral("示值误差"), 3);
    grid->setColumnWidth(0, kPrecisionFirstWidth);
    // More cycles make narrower columns: 90, 69 or 48 for one, two or three. The last three are
    // then set to fixed widths, so those calls must follow the loop.
    for (int c = 1; c < columns; ++c)
        grid->setColumnWidth(c, 111 - 21 * n);
    grid->setColumnWidth(columns - 1, 65);
    grid->setColumnWidth(columns - 2, 95);
    grid->setColumnWidth(columns - 3, 65);

    for (int k = 0; k < points; ++k) {
        const int row = kPrecisionHeaderRows + k;
        setValue(grid, row, 0, rows.value(k, "bzz"), format);
        for (int c = 1; c <= n; ++c) {
            for (int d = 1; d <= 2; ++d) {
                // With n = 2, the falling reading of cycle 2 lands in column 4 and its tap
                // displacement in column 8.
                setValue(grid, row, 2 * c - 2 + d, rows.value(k, readingColumn(c, d)), format);
                setValue(grid, row, 2 * n + 2 * c - 2 + d, rows.value(k, tapColumn(c, d)), format);
            }
        }
        setValue(grid, row, columns - 3, rows.value(k, "hcwc"), format);
        // In this layout szcz holds the mean of the point's readings, whereas the ordinary grid
        // shows the difference of the two pointers under the same name.
        setValue(grid, row, columns - 2, rows.value(k, "szcz"), format);
        setValue(grid, row, columns - 1, rows.value(k, "wc"), format);
    }
    addEmptyCells(grid, kPrecisionHeaderRows);
}

void ReadPrecisionGrid(const QTableWidget *grid, MemoryTable *rows)
{
    rows->clearRows();
    const int columns = grid->columnCount();
    // The cycle count is recovered from the drawn grid: 8, 12 and 16 columns give 1, 2 and 3.
    // Fields of cycles the grid does not show are left unset in the new rows.
    const int n = qBound(1, (columns - 4) / 4, 3); // 4n + 4 columns
    for (int row = kPrecisionHeaderRows; row < grid->rowCount(); ++row) {
        if (IsBlank(GridText(grid, row, 0)))
            continue;
        const int r = rows->appendRow();
        rows->setValue(r, "bzz", GridText(grid, row, 0));
        for (int c = 1; c <= n; ++c) {
            for (int d = 1; d <= 2; ++d) {
                rows->setValue(r, readingColumn(c, d), GridText(grid, row, 2 * c - 2 + d));
                rows->setValue(r, tapColumn(c, d), GridText(grid, row, 2 * n + 2 * c - 2 + d));
            }
        }
        rows->setValue(r, "hcwc", GridText(grid, row, columns - 3));
        rows->setValue(r, "szcz", GridText(grid, row, columns - 2));
        rows->setValue(r, "wc", GridText(grid, row, columns - 1));
    }
}

// --- advs2 ------------------------------------------------------------------------------------------

void RenderSetPointGrid(QTableWidget *grid, const MemoryTable &rows, const QString &format)
{
    const int points = rows.rowCount();
    ResetGrid(grid, kSetPointColumns, kSetPointHeaderRows + (points == 0 ? 1 : points), kSetPointHeaderRows);
    SetGridTitle(grid, 0, 0, kCr + QStringLiteral("设定点"), 2);
    SetGridTitle(grid, 0, 1, QStringLiteral("切换值"), 1, 2);
    SetGridTitle(grid, 1, 1, QStringLiteral("上切换值"));
    SetGridTitle(grid, 1, 2, QStringLiteral("下切换值"));
    SetGridTitle(grid, 0, 3, QStringLiteral("设定点偏差"), 1, 2);
    SetGridTitle(grid, 1, 3, kRising);
    SetGridTitle(grid, 1, 4, kFalling);
    SetGridTitle(grid, 0, 5, kCr + QStringLiteral("切换差"), 2);
    SetGridTitle(grid, 0, 6, kCr + QStringLiteral("检定结果"), 2);
    for (int c = 0; c < kSetPointColumns; ++c)
        grid->setColumnWidth(c, 100);
    // Listed in grid column order and repeated in ReadSetPointGrid; if the two lists differed, a
    // value would come back under another field's name. Here wc is the switching differential, and
    // yxwc the result text.
    const QStringList order{"sdd", "qhz1", "qhz2", "sjmaxz1", "sjmaxz2", "wc", "yxwc"};
    for (int k = 0; k < points; ++k)
        for (int c = 0; c < order.size(); ++c)
            setValue(grid, kSetPointHeaderRows + k, c, rows.value(k, order.at(c)), format);
    addEmptyCells(grid, kSetPointHeaderRows);
}

void ReadSetPointGrid(const QTableWidget *grid, MemoryTable *rows)
{
    // The old rows go first, so the table ends up with the grid's filled set points alone, and is
    // empty when none has a value in its first column.
    rows->clearRows();
    const QStringList order{"sdd", "qhz1", "qhz2", "sjmaxz1", "sjmaxz2", "wc", "yxwc"};
    for (int row = kSetPointHeaderRows; row < grid->rowCount(); ++row) {
        if (IsBlank(GridText(grid, row, 0)))
            continue;
        const int r = rows->appendRow();
        for (int c = 0; c < order.size(); ++c)
            rows->setValue(r, order.at(c), GridText(grid, row, c));
    }
}

} // namespace pressure
