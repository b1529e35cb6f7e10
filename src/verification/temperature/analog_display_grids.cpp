/*
 * Draws the deviation and full-range tables and moves text between them and two kinds of records:
 * the stored rows and the cells the computations take. Rendering lays out two title rows and then
 * fixed blocks, six grid rows per set value or two per scale point. Reading and writing find a
 * cell again only by its offset in the block, so a change of layout has to be made in the render,
 * read, cell and write functions together, and in the offsets of the computation module. The
 * readers for storage skip blocks with a blank first cell, while the cell functions keep them.
 */
#include "analog_display_grids.h"

#include "indicator_grids.h"
#include "numtext.h"
#include "publicfun.h"

#include <QTableWidget>

using analog::DeviationRow;
using analog::FullRangeRow;
using indicator::GridText;
using indicator::SetGridText;
using indicator::SetGridTitle;

namespace display {

namespace {

const QString kWdmnDash = QStringLiteral("-");
const QString kDecimal3 = QStringLiteral("0.000");

// An error cell shows a plain number in the value format and any other text (the two-line
// error of the computation) as it stands; a stored record as stored.
QString ErrorCellText(const QString &format, const QString &text)
{
    return gridtexts::ShownValue(format, text);
}

// A cell merged over rows × columns.
void PutMerged(QTableWidget *grid, int row, int column, const QString &text, int rows, int columns = 1,
               bool readOnly = false)
{
    // The text belongs to the top left cell of the span, which is why the readers below address a
    // merged block by its first row and column.
    SetGridText(grid, row, column, text, readOnly);
    grid->setSpan(row, column, rows, columns);
}

} // namespace

// --- deviation grid ------------------------------------------------------------------------------

void RenderDeviationGrid(QTableWidget *grid, const QList<DeviationRow> &rows, const QString &format)
{
    const int n = int(rows.size());
    // Two set values give 2 + 6 * 2 = 14 rows. Without any, one row remains under the titles, too
    // few for a block, so the readers find nothing in it.
    indicator::ResetGrid(grid, 9, n > 0 ? 6 * n + kAnalogTitleRows : 3, kAnalogTitleRows);
    for (int c = 0; c < 9; ++c)
        grid->setColumnWidth(c, c == 2 ? 125 : 85);
    SetGridTitle(grid, 0, 0, QStringLiteral("        被校点"), 1, 3);
    SetGridTitle(grid, 0, 3, QStringLiteral("             标准器示值(℃)"), 1, 4);
    SetGridTitle(grid, 0, 7, QStringLiteral("    示值误差(℃)"), 1, 2);
    SetGridTitle(grid, 1, 0, QStringLiteral("设定值(℃)"));
    SetGridTitle(grid, 1, 1, QStringLiteral("偏差值(℃)"));
    SetGridTitle(grid, 1, 2, QStringLiteral("标称电量值(mV,Ω)"));
    SetGridTitle(grid, 1, 3, QStringLiteral("      上行程"), 1, 2);
    SetGridTitle(grid, 1, 5, QStringLiteral("      下行程"), 1, 2);
    SetGridTitle(grid, 1, 7, QStringLiteral("上行程"));
    SetGridTitle(grid, 1, 8, QStringLiteral("下行程"));
    const auto value = [&](const QString &text) { return gridtexts::ShownValue(format, text); };
    for (int i = 0; i < n; ++i) {
        const DeviationRow &row = rows.at(i);
        const int b = kAnalogTitleRows + 6 * i;
        // Columns 0 and 1 of every row are read-only, merged blocks included.
        for (int k = 0; k < 6; ++k) {
            // This has to come before the merged texts: run afterwards, it would clear the set
            // value and the marks again, as it also writes to the first row of each block.
            SetGridText(grid, b + k, 0, QString(), true);
            SetGridText(grid, b + k, 1, QString(), true);
        }
        PutMerged(grid, b, 0, value(row.bzz), 6, 1, true);
        for (int m = 0; m < 3; ++m) {
            // The marks sit at offsets 0, 2 and 4 of the block. They are read-only, while the
            // electrical value beside them can be edited and is shown with three decimals.
            PutMerged(grid, b + 2 * m, 1, row.pc[m], 2, 1, true);
            PutMerged(grid, b + 2 * m, 2, gridtexts::ShownValue(kDecimal3, row.dlz[m]), 2);
        }
        // The rising stroke has no reading at the first mark, so a dash covers both cycles and the
        // mean there. The falling stroke has none at the third mark, and the two error columns
        // carry dashes at the same places.
        PutMerged(grid, b, 3, kWdmnDash, 2, 2, true);
        for (int k = 0; k < 4; ++k) {
            // The two strokes are shifted by one mark: rising readings fill offsets 2 to 5 and
            // falling ones 0 to 3. They share rows only at the middle mark, offsets 2 and 3.
            SetGridText(grid, b + 2 + k, 3, value(row.xz1[k]));
            SetGridText(grid, b + k, 5, value(row.xz2[k]));
        }
        // Each mean spans the two cycles it is made of: the rising ones start at offsets 2 and 4,
        // the falling ones at 0 and 2.
        PutMerged(grid, b + 2, 4, value(row.xz1[4]), 2);
        PutMerged(grid, b + 4, 4, value(row.xz1[5]), 2);
        PutMerged(grid, b, 6, value(row.xz2[4]), 2);
        PutMerged(grid, b + 2, 6, value(row.xz2[5]), 2);
        PutMerged(grid, b + 4, 5, kWdmnDash, 2, 2, true);
        PutMerged(grid, b, 7, kWdmnDash, 2);
        PutMerged(grid, b + 2, 7, ErrorCellText(format, row.wc[0]), 2);
        PutMerged(grid, b + 4, 7, ErrorCellText(format, row.wc[1]), 2);
        PutMerged(grid, b, 8, ErrorCellText(format, row.wc[2]), 2);
        PutMerged(grid, b + 2, 8, ErrorCellText(format, row.wc[3]), 2);
        PutMerged(grid, b + 4, 8, kWdmnDash, 2);
    }
}

QList<DeviationRow> ReadDeviationGrid(const QTableWidget *grid)
{
    QList<DeviationRow> rows;
    // The bound asks for the sixth row of the block to exist, so a remainder of fewer than six
    // rows is left alone. With 8 rows, b = 2 passes because 7 < 8, and b = 8 ends the loop.
    for (int b = kAnalogTitleRows; b + 5 < grid->rowCount(); b += 6) {
        // A block without a set value is dropped, so the index of a returned row can differ from
        // the index of its block.
        if (IsBlank(GridText(grid, b, 0)))
            continue;
        DeviationRow row;
        // Texts are cut to 20 characters, the marks to 10, so a longer entry loses its end here
        // without notice.
        row.bzz = GridText(grid, b, 0).left(20);
        for (int m = 0; m < 3; ++m) {
            row.pc[m] = GridText(grid, b + 2 * m, 1).left(10);
            row.dlz[m] = GridText(grid, b + 2 * m, 2).left(20);
        }
        for (int k = 0; k < 4; ++k) {
            row.xz1[k] = GridText(grid, b + 2 + k, 3).left(20);
            row.xz2[k] = GridText(grid, b + k, 5).left(20);
        }
        row.xz1[4] = GridText(grid, b + 2, 4).left(20);
        row.xz1[5] = GridText(grid, b + 4, 4).left(20);
        row.xz2[4] = GridText(grid, b, 6).left(20);
        row.xz2[5] = GridText(grid, b + 2, 6).left(20);
        // The error cells keep their two lines: the column is text of any length.
        row.wc[0] = GridText(grid, b + 2, 7);
        row.wc[1] = GridText(grid, b + 4, 7);
        row.wc[2] = GridText(grid, b, 8);
        row.wc[3] = GridText(grid, b + 2, 8);
        rows << row;
    }
    return rows;
}

QList<DeviationCells> DeviationGridCells(const QTableWidget *grid)
{
    QList<DeviationCells> cells;
    // Unlike ReadDeviationGrid, this keeps blocks whose set value is blank. WriteDeviationResults
    // places result i in block i, and a skipped block would shift the later results onto the wrong
    // set values.
    for (int b = kAnalogTitleRows; b + 5 < grid->rowCount(); b += 6) {
        DeviationCells c;
        // The grid row travels with the texts so that a refusal or a number check can point at the
        // cell concerned.
        c.row = b;
        c.bzz = GridText(grid, b, 0);
        for (int m = 0; m < 3; ++m)
            c.pc[m] = GridText(grid, b + 2 * m, 1);
        for (int k = 0; k < 4; ++k) {
            c.rising[k] = GridText(grid, b + 2 + k, kDeviationRisingColumn);
            c.falling[k] = GridText(grid, b + k, kDeviationFallingColumn);
        }
        cells << c;
    }
    return cells;
}

void WriteDeviationResults(QTableWidget *grid, const QList<DeviationPointResult> &results)
{
    for (int i = 0; i < results.size(); ++i) {
        const DeviationPointResult &r = results.at(i);
        // Relies on results being in the order of DeviationGridCells, one for each block. The
        // offsets are those of the merged cells in RenderDeviationGrid; text written to a covered
        // cell would not be seen.
        const int b = kAnalogTitleRows + 6 * i;
        SetGridText(grid, b + 2, 4, r.meanZeroUp);
        SetGridText(grid, b + 4, 4, r.meanPlusUp);
        SetGridText(grid, b, 6, r.meanMinusDown);
        SetGridText(grid, b + 2, 6, r.meanZeroDown);
        SetGridText(grid, b, 8, r.errorMinusDown);
        SetGridText(grid, b + 2, 7, r.errorZeroUp);
        SetGridText(grid, b + 2, 8, r.errorZeroDown);
        SetGridText(grid, b + 4, 7, r.errorPlusUp);
    }
}

// --- full-range grid -----------------------------------------------------------------------------

void RenderFullRangeGrid(QTableWidget *grid, const QList<FullRangeRow> &rows, const QString &format)
{
    const int n = int(rows.size());
    // Three scale points give 2 + 2 * 3 = 8 rows; with none, the single row left is less than a
    // block and is not read.
    indicator::ResetGrid(grid, 8, n > 0 ? 2 * n + kAnalogTitleRows : 3, kAnalogTitleRows);
    for (int c = 0; c < 8; ++c)
        grid->setColumnWidth(c, 105);
    SetGridTitle(grid, 0, 0, QStringLiteral("          被校点"), 1, 2);
    SetGridTitle(grid, 0, 2, QStringLiteral("       标准器示值(℃)"), 1, 2);
    SetGridTitle(grid, 0, 4, QStringLiteral("       误差(mV,Ω)"), 1, 2);
    SetGridTitle(grid, 0, 6, QStringLiteral("       误差(℃)"), 1, 2);
    const QStringList titles{QStringLiteral("仪表示值(℃)"), QStringLiteral("标称电量值(mV,Ω)"),
                             QStringLiteral("   上行程"),    QStringLiteral("   下行程"),
                             QStringLiteral("  上行程"),     QStringLiteral("  下行程"),
                             QStringLiteral("  上行程"),     QStringLiteral("  下行程")};
    for (int c = 0; c < titles.size(); ++c)
        SetGridTitle(grid, 1, c, titles.at(c));
    const auto value = [&](const QString &text) { return gridtexts::ShownValue(format, text); };
    for (int i = 0; i < n; ++i) {
        const FullRangeRow &row = rows.at(i);
        const int a = kAnalogTitleRows + 2 * i;
        // The lower cells are blanked and locked before the upper ones are merged over them; the
        // point and its electrical value are read-only here, unlike in the deviation grid, where
        // the electrical value can be edited.
        SetGridText(grid, a + 1, 0, QString(), true);
        SetGridText(grid, a + 1, 1, QString(), true);
        PutMerged(grid, a, 0, value(row.bzz), 2, 1, true);
        PutMerged(grid, a, 1, gridtexts::ShownValue(kDecimal3, row.dlz), 2, 1, true);
        for (int k = 0; k < 2; ++k) {
            SetGridText(grid, a + k, 2, value(row.xz1[k]));
            SetGridText(grid, a + k, 3, value(row.xz2[k]));
        }
        // Columns 4 and 5 hold the electrical errors, 6 and 7 those in ℃, rising before falling in
        // each pair. The last one is stored in hcwc, not in the wc array.
        PutMerged(grid, a, 4, value(row.wc[0]), 2);
        PutMerged(grid, a, 5, value(row.wc[1]), 2);
        PutMerged(grid, a, 6, value(row.wc[2]), 2);
        PutMerged(grid, a, 7, value(row.hcwc), 2);
    }
}

QList<FullRangeRow> ReadFullRangeGrid(const QTableWidget *grid)
{
    QList<FullRangeRow> rows;
    for (int a = kAnalogTitleRows; a + 1 < grid->rowCount(); a += 2) {
        if (IsBlank(GridText(grid, a, 0)))
            continue;
        FullRangeRow row;
        row.bzz = GridText(grid, a, 0).left(20);
        row.dlz = GridText(grid, a, 1).left(20);
        for (int k = 0; k < 2; ++k) {
            row.xz1[k] = GridText(grid, a + k, 2).left(20);
            row.xz2[k] = GridText(grid, a + k, 3).left(20);
        }
        // The errors are cut like the other texts, which a single plain number fits; the deviation
        // grid leaves its two-line errors uncut.
        row.wc[0] = GridText(grid, a, 4).left(20);
        row.wc[1] = GridText(grid, a, 5).left(20);
        row.wc[2] = GridText(grid, a, 6).left(20);
        row.hcwc = GridText(grid, a, 7).left(20);
        rows << row;
    }
    return rows;
}

QList<FullRangeCells> FullRangeGridCells(const QTableWidget *grid)
{
    QList<FullRangeCells> cells;
    // Blocks with a blank point stay in the list, as in DeviationGridCells, to keep the results
    // aligned with their blocks.
    for (int a = kAnalogTitleRows; a + 1 < grid->rowCount(); a += 2) {
        FullRangeCells c;
        c.row = a;
        c.bzz = GridText(grid, a, kFullRangePointColumn);
        c.dlz = GridText(grid, a, kFullRangeValueColumn);
        for (int k = 0; k < 2; ++k) {
            c.rising[k] = GridText(grid, a + k, kFullRangeRisingColumn);
            c.falling[k] = GridText(grid, a + k, kFullRangeFallingColumn);
        }
        cells << c;
    }
    return cells;
}

void WriteFullRangeResults(QTableWidget *grid, const QList<FullRangePointResult> &results)
{
    for (int i = 0; i < results.size(); ++i) {
        const FullRangePointResult &r = results.at(i);
        const int a = kAnalogTitleRows + 2 * i;
        // An unworked stroke is passed over, so the "-" in its error cells stays instead of being
        // replaced by an empty text.
        if (r.rising) {
            SetGridText(grid, a, 4, r.risingValue);
            SetGridText(grid, a, 6, r.risingTemp);
        }
        if (r.falling) {
            SetGridText(grid, a, 5, r.fallingValue);
            SetGridText(grid, a, 7, r.fallingTemp);
        }
    }
}

} // namespace display
