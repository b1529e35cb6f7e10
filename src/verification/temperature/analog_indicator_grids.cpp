/*
 * Lays out the deviation and full-range reading grids from row records, reads them back into
 * records, hands their cells to the error computation and writes its texts into the error columns.
 * The table widget holds all the state. Scale line i begins at row kTitleRows plus i times the
 * rows per line in the rendering, reading and writing code alike, so a change of layout has to
 * reach all of them. The record readers skip lines with a blank set value, while the cell readers
 * keep them, because the results are written back by line position.
 */
#include "analog_indicator_grids.h"

#include "indicator_grids.h"
#include "publicfun.h"

#include <QTableWidget>

using indicator::GridText;
using indicator::ResetGrid;
using indicator::SetGridText;
using indicator::SetGridTitle;

namespace mnwd {

namespace {

const QString kCr = QStringLiteral("\r");
const QString kSlash = QStringLiteral("/");
const QString kDecimal3 = QStringLiteral("0.000");
// Text fields of the memory tables hold 20 characters, the deviation marks 10.
constexpr int kTextSize = 20;
constexpr int kMarkSize = 10;

// Cuts longer text to the field size without a message. The record then holds the shortened text,
// while the grid and the cells given to the computation keep the full one.
QString fieldText(const QTableWidget *grid, int row, int column, int size = kTextSize)
{
    return GridText(grid, row, column).left(size);
}

// The title rows need no subtraction here: two lines make 9 * 2 + 2 = 20 rows and 20 / 9 is 2, and
// the empty grid of 3 rows gives 0. This holds only while the title rows number fewer than nine.
int deviationLines(const QTableWidget *grid)
{
    return grid->rowCount() / kDeviationRowsPerLine;
}

// Subtracting the title rows matters for the empty grid: its 3 rows give (3 - 2) / 3 = 0 lines,
// whereas 3 / 3 would report a line that does not exist.
int fullRangeLines(const QTableWidget *grid)
{
    return (grid->rowCount() - kTitleRows) / kFullRangeRowsPerLine;
}

} // namespace

// --- deviation grid -------------------------------------------------------------------------------

void RenderDeviationGrid(QTableWidget *grid, const QList<analog::DeviationRow> &rows, const QString &format)
{
    const int n = int(rows.size());
    // Without rows the grid keeps one empty row below the two title rows, and deviationLines still
    // counts no line in it.
    ResetGrid(grid, 7, n > 0 ? kDeviationRowsPerLine * n + kTitleRows : 3, kTitleRows);
    for (int c = 0; c < 7; ++c)
        grid->setColumnWidth(c, c == 2 ? 125 : 100);
    // Columns 0-1 and 2-4 share a group title, and columns 5 and 6 use both title rows, which is
    // why the second title row has texts for columns 0 to 4 only.
    SetGridTitle(grid, 0, 0, QStringLiteral("        被检表刻度线"), 1, 2);
    SetGridTitle(grid, 0, 2, QStringLiteral("             标准器示值(℃)"), 1, 3);
    SetGridTitle(grid, 0, 5, kCr + QStringLiteral("基本误差") + kCr + QStringLiteral("(℃)"), 2);
    SetGridTitle(grid, 0, 6, kCr + QStringLiteral("回程误差") + kCr + QStringLiteral("(℃)"), 2);
    const QStringList second{QStringLiteral("设定值(℃)"), QStringLiteral("偏差值(℃)"),
                             QStringLiteral("标称电量值(mV,Ω)"), QStringLiteral("上行程"), QStringLiteral("下行程")};
    for (int c = 0; c < second.size(); ++c)
        SetGridTitle(grid, 1, c, second.at(c));
    const auto shown = [&format](const QString &text) { return gridtexts::ShownValue(format, text); };
    for (int i = 0; i < n; ++i) {
        const analog::DeviationRow &row = rows.at(i);
        const int r = kTitleRows + kDeviationRowsPerLine * i;
        SetGridText(grid, r, 0, shown(row.bzz), true);
        grid->setSpan(r, 0, kDeviationRowsPerLine, 1);
        for (int k = 1; k < kDeviationRowsPerLine; ++k)
            SetGridText(grid, r + k, 0, QString(), true);
        // Each mark takes three rows, one per cycle, so the bands of a line starting at row 2
        // begin at rows 2, 5 and 8.
        for (int band = 0; band < 3; ++band) {
            const int b = r + 3 * band;
            SetGridText(grid, b, 1, shown(row.pc[band]), true);
            SetGridText(grid, b, 2, gridtexts::ShownValue(kDecimal3, row.dlz[band]));
            for (int k = 1; k < 3; ++k)
                SetGridText(grid, b + k, 1, QString(), true);
            grid->setSpan(b, 1, 3, 1);
            grid->setSpan(b, 2, 3, 1);
        }
        // The two strokes overlap in the middle band: xz1 fills rows r to r + 5 and xz2 rows r + 3
        // to r + 8. Row r + 3 therefore shows xz1[3] beside xz2[0], both from the first cycle at
        // the mark 0.
        for (int k = 0; k < 6; ++k) {
            SetGridText(grid, r + k, 3, shown(row.xz1[k]));
            SetGridText(grid, r + 3 + k, 4, shown(row.xz2[k]));
        }
        // No rising reading at the mark -d, no falling one at +d.
        SetGridText(grid, r + 6, 3, kSlash, true);
        SetGridText(grid, r, 4, kSlash, true);
        for (int k = 1; k < 3; ++k) {
            SetGridText(grid, r + 6 + k, 3, QString(), true);
            SetGridText(grid, r + k, 4, QString(), true);
        }
        grid->setSpan(r + 6, 3, 3, 1);
        grid->setSpan(r, 4, 3, 1);
        for (int k = 0; k < kDeviationRowsPerLine; ++k)
            SetGridText(grid, r + k, 5, shown(row.wc[k]));
        SetGridText(grid, r, 6, shown(row.hcwc));
        grid->setSpan(r, 6, kDeviationRowsPerLine, 1);
    }
}

// A skipped line leaves no gap, so an index into the returned list can be lower than the line's
// position in the grid.
QList<analog::DeviationRow> ReadDeviationGrid(const QTableWidget *grid)
{
    QList<analog::DeviationRow> rows;
    for (int i = 0; i < deviationLines(grid); ++i) {
        const int r = kTitleRows + kDeviationRowsPerLine * i;
        if (IsBlank(GridText(grid, r, 0)))
            continue;
        analog::DeviationRow row;
        row.bzz = fieldText(grid, r, 0);
        for (int band = 0; band < 3; ++band) {
            row.pc[band] = fieldText(grid, r + 3 * band, 1, kMarkSize);
            row.dlz[band] = fieldText(grid, r + 3 * band, 2);
        }
        // Uses the same row offsets as the rendering, so the slash cells are not read into the
        // record.
        for (int k = 0; k < 6; ++k) {
            row.xz1[k] = fieldText(grid, r + k, 3);
            row.xz2[k] = fieldText(grid, r + 3 + k, 4);
        }
        for (int k = 0; k < kDeviationRowsPerLine; ++k)
            row.wc[k] = fieldText(grid, r + k, 5);
        row.hcwc = fieldText(grid, r, 6);
        rows << row;
    }
    return rows;
}

// Keeps blank lines too, so that entry i stays scale line i; WriteDeviationResults depends on
// that.
QList<analog::DeviationCells> DeviationGridCells(const QTableWidget *grid)
{
    QList<analog::DeviationCells> cells;
    for (int i = 0; i < deviationLines(grid); ++i) {
        const int r = kTitleRows + kDeviationRowsPerLine * i;
        analog::DeviationCells c;
        c.row = r;
        c.bzz = GridText(grid, r, analog::kSetValueColumn);
        for (int band = 0; band < 3; ++band)
            c.pc[band] = GridText(grid, r + 3 * band, analog::kMarkColumn);
        for (int k = 0; k < kDeviationRowsPerLine; ++k) {
            // The strokes without a reading are handed over as empty text, which keeps the slash
            // shown there out of the computation.
            c.rising[k] = k < 6 ? GridText(grid, r + k, analog::kDeviationRisingColumn) : QString();
            c.falling[k] = k >= 3 ? GridText(grid, r + k, analog::kDeviationFallingColumn) : QString();
        }
        cells << c;
    }
    return cells;
}

void WriteDeviationResults(QTableWidget *grid, const analog::DeviationResult &result)
{
    for (int i = 0; i < result.hysteresis.size(); ++i) {
        const int r = kTitleRows + kDeviationRowsPerLine * i;
        for (int k = 0; k < kDeviationRowsPerLine; ++k)
            SetGridText(grid, r + k, 5, result.errors.value(kDeviationRowsPerLine * i + k));
        SetGridText(grid, r, 6, result.hysteresis.at(i));
    }
}

// --- full-range grid -------------------------------------------------------------------------------

void RenderFullRangeGrid(QTableWidget *grid, const QList<analog::FullRangeRow> &rows, const QString &format)
{
    const int n = int(rows.size());
    // Two lines give 3 * 2 + 2 = 8 rows; with no lines one empty row remains below the titles.
    ResetGrid(grid, 6, n > 0 ? kFullRangeRowsPerLine * n + kTitleRows : 3, kTitleRows);
    for (int c = 0; c < 6; ++c)
        grid->setColumnWidth(c, 120);
    SetGridTitle(grid, 0, 0, QStringLiteral("          被检表刻度线"), 1, 2);
    SetGridTitle(grid, 0, 2, QStringLiteral("       标准器示值(℃)"), 1, 2);
    SetGridTitle(grid, 0, 4, kCr + QStringLiteral("基本误差(℃)"), 2);
    SetGridTitle(grid, 0, 5, kCr + QStringLiteral("回程误差(℃)"), 2);
    const QStringList second{QStringLiteral("刻度值(℃)"), QStringLiteral("标称电量值(mV,Ω)"),
                             QStringLiteral("     上行程"), QStringLiteral("     下行程")};
    for (int c = 0; c < second.size(); ++c)
        SetGridTitle(grid, 1, c, second.at(c));
    for (int i = 0; i < n; ++i) {
        const analog::FullRangeRow &row = rows.at(i);
        const int r = kTitleRows + kFullRangeRowsPerLine * i;
        SetGridText(grid, r, 0, gridtexts::ShownValue(format, row.bzz), true);
        SetGridText(grid, r, 1, gridtexts::ShownValue(kDecimal3, row.dlz), true);
        SetGridText(grid, r, 5, row.hcwc);
        // One row per cycle holds both strokes and their common error, so unlike in the deviation
        // grid the strokes are not shifted against each other.
        for (int k = 0; k < kFullRangeRowsPerLine; ++k) {
            if (k > 0) {
                SetGridText(grid, r + k, 0, QString(), true);
                SetGridText(grid, r + k, 1, QString(), true);
            }
            SetGridText(grid, r + k, 2, gridtexts::ShownValue(format, row.xz1[k]));
            SetGridText(grid, r + k, 3, gridtexts::ShownValue(format, row.xz2[k]));
            SetGridText(grid, r + k, 4, gridtexts::ShownValue(format, row.wc[k]));
        }
        // The scale value, its electrical value and the hysteresis exist once per line and so
        // cover its three rows.
        for (int c : {0, 1, 5})
            grid->setSpan(r, c, kFullRangeRowsPerLine, 1);
    }
}

// Lines with a blank scale value are dropped, and the lines after them move up in the list.
QList<analog::FullRangeRow> ReadFullRangeGrid(const QTableWidget *grid)
{
    QList<analog::FullRangeRow> rows;
    for (int i = 0; i < fullRangeLines(grid); ++i) {
        const int r = kTitleRows + kFullRangeRowsPerLine * i;
        if (IsBlank(GridText(grid, r, 0)))
            continue;
        analog::FullRangeRow row;
        row.bzz = fieldText(grid, r, 0);
        row.dlz = fieldText(grid, r, 1);
        for (int k = 0; k < kFullRangeRowsPerLine; ++k) {
            row.xz1[k] = fieldText(grid, r + k, 2);
            row.xz2[k] = fieldText(grid, r + k, 3);
            row.wc[k] = fieldText(grid, r + k, 4);
        }
        row.hcwc = fieldText(grid, r, 5);
        rows << row;
    }
    return rows;
}

// Blank lines stay in the list to keep its positions equal to the grid's lines. The row stored
// with each entry lets a refusal point at the exact cell.
QList<analog::FullRangeCells> FullRangeGridCells(const QTableWidget *grid)
{
    QList<analog::FullRangeCells> cells;
    for (int i = 0; i < fullRangeLines(grid); ++i) {
        const int r = kTitleRows + kFullRangeRowsPerLine * i;
        analog::FullRangeCells c;
        c.row = r;
        c.bzz = GridText(grid, r, analog::kSetValueColumn);
        for (int k = 0; k < kFullRangeRowsPerLine; ++k) {
            c.rising[k] = GridText(grid, r + k, analog::kFullRangeRisingColumn);
            c.falling[k] = GridText(grid, r + k, analog::kFullRangeFallingColumn);
        }
        cells << c;
    }
    return cells;
}

void WriteFullRangeResults(QTableWidget *grid, const analog::FullRangeResult &result)
{
    for (int i = 0; i < result.hysteresis.size(); ++i) {
        const int r = kTitleRows + kFullRangeRowsPerLine * i;
        for (int k = 0; k < kFullRangeRowsPerLine; ++k)
            SetGridText(grid, r + k, 4, result.errors.value(kFullRangeRowsPerLine * i + k));
        SetGridText(grid, r, 5, result.hysteresis.at(i));
    }
}

} // namespace mnwd
