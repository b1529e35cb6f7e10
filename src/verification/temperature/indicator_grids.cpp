/*
 * Carries the readings of three test methods between record tables, row structures and the grids
 * on screen. Table columns become rows through a name lookup, a render function lays the rows out
 * as cells, and a read function gathers the cells back into rows for storing. Computation takes a
 * second path: the cell collectors pick out points and readings, and the write functions put
 * results into the grid alone, so these reach the table only when the grid is read and stored
 * again. Both paths find cells by fixed row and column arithmetic, so a layout change must be made
 * in the render, read, collect and write functions together.
 */
#include "indicator_grids.h"

#include "publicfun.h"
#include "record_store.h"
#include "report_fields.h"

#include <QHeaderView>
#include <QTableWidget>

namespace indicator {

namespace {

// Separates the lines of a title that takes more than one.
const QString kCr = QStringLiteral("\r");
// Electrical values are shown with this format whatever the value format of the temperatures is.
const QString kDecimal3 = QStringLiteral("0.000");

// One lookup serves both loading and storing, so a column cannot be read into one member and
// written from another. The returned pointer reaches into the given row and is valid only while
// that row lives; nullptr means the row has no member for the name.
QString *nominalField(NominalRow &row, const QString &name)
{
    if (QString *reading = row.reading(name))
        return reading;
    const QList<std::pair<const char *, QString *>> fields{{"jdd", &row.jdd}, {"dlz", &row.dlz}, {"xz1", &row.xz1},
                                                           {"xz2", &row.xz2}, {"tzz", &row.tzz}, {"wc", &row.wc}};
    for (const auto &[n, f] : fields)
        if (name == QLatin1String(n))
            return f;
    return nullptr;
}

// The input values (bzd columns) are resolved by the row's own lookup, because the names tested
// afterwards do not include them.
QString *transitionField(TransitionRow &row, const QString &name)
{
    if (QString *input = row.field(name))
        return input;
    const QList<std::pair<const char *, QString *>> fields{{"xsz", &row.xsz}, {"dlz", &row.dlz}, {"fa1", &row.fa1},
                                                           {"fb1", &row.fb1}, {"fa2", &row.fa2}, {"fb2", &row.fb2}};
    for (const auto &[n, f] : fields)
        if (name == QLatin1String(n))
            return f;
    // Column names count from 1 and the arrays from 0: "zhd1" gives zhd[0] and "wc4" gives wc[3].
    for (int i = 0; i < 4; ++i) {
        if (name == QStringLiteral("zhd%1").arg(i + 1))
            return &row.zhd[i];
        if (name == QStringLiteral("wc%1").arg(i + 1))
            return &row.wc[i];
    }
    return nullptr;
}

// The names must match the column names configured for r_temp1; a name missing from this list gets
// nullptr.
QString *setPointField(SetPointRow &row, const QString &name)
{
    const QList<std::pair<const char *, QString *>> fields{{"sdd", &row.sdd},         {"qhz1", &row.qhz1},
                                                           {"qhz2", &row.qhz2},       {"wc", &row.wc},
                                                           {"sjmaxz1", &row.sjmaxz1}, {"yxwc", &row.yxwc},
                                                           {"sjmaxz2", &row.sjmaxz2}};
    for (const auto &[n, f] : fields)
        if (name == QLatin1String(n))
            return f;
    return nullptr;
}

} // namespace

// --- nominal electrical value grid -------------------------------------------------------------

QList<NominalRow> NominalRowsOf(const MemoryTable &table)
{
    return RowsOf<NominalRow>(table, nominalField);
}

void StoreNominalRows(MemoryTable &table, const QList<NominalRow> &rows)
{
    StoreRows(table, rows, nominalField);
}

// Each point takes two grid rows, one per stroke direction. The titles argument changes only the
// headings, so both variants share one cell layout and one read function.
void RenderNominalGrid(QTableWidget *grid, const QList<NominalRow> &rows, const QString &format,
                       NominalTitles titles)
{
    const int n = int(rows.size());
    // Three points give 2 * 3 + 2 = 8 rows, the points starting at rows 2, 4 and 6. With no
    // points, one blank row stays below the titles; it is half a pair, so the read loops pass over
    // it.
    ResetGrid(grid, 7, n > 0 ? 2 * n + 2 : 3, kNominalTitleRows);
    SetGridTitle(grid, 0, 0, kCr + QStringLiteral("被检点温度") + kCr + QStringLiteral("(℃)"), 2);
    SetGridTitle(grid, 0, 1, kCr + QStringLiteral("标称电量值") + kCr + QStringLiteral("(mV,mA,Ω)"), 2);
    SetGridTitle(grid, 0, 2, kCr + QStringLiteral("行程"), 2);
    // Column 5 is headed as a mean here and as an adjustment value otherwise, yet both are kept in
    // tzz.
    if (titles == NominalTitles::Display) {
        SetGridTitle(grid, 0, 3, QStringLiteral("           仪表显示值(℃)"), 1, 3);
        SetGridTitle(grid, 1, 3, QStringLiteral("第一次"));
        SetGridTitle(grid, 1, 4, QStringLiteral("第二次"));
        SetGridTitle(grid, 1, 5, QStringLiteral("平均值"));
        SetGridTitle(grid, 0, 6, kCr + QStringLiteral("示值误差") + kCr + QStringLiteral("(℃)"), 2);
    } else {
        SetGridTitle(grid, 0, 3, QStringLiteral("Ⅰ"));
        SetGridTitle(grid, 1, 3, QStringLiteral("显示值(℃)"));
        SetGridTitle(grid, 0, 4, QStringLiteral("Ⅱ"));
        SetGridTitle(grid, 1, 4, QStringLiteral("显示值(℃)"));
        SetGridTitle(grid, 0, 5, kCr + QStringLiteral("调整值") + kCr + QStringLiteral("(℃)"), 2);
        SetGridTitle(grid, 0, 6, kCr + QStringLiteral("误差") + kCr + QStringLiteral("(℃)"), 2);
    }
    for (int k = 0; k < n; ++k) {
        const NominalRow &row = rows.at(k);
        // Must give the same row as kNominalTitleRows + 2 * k, which the read and write functions
        // use; point 0 starts at row 2.
        const int r = 2 * (k + 1);
        SetGridText(grid, r, 0, gridtexts::ShownValue(format, row.jdd), true);
        SetGridText(grid, r, 1, gridtexts::ShownValue(kDecimal3, row.dlz), true);
        SetGridText(grid, r, 2, row.xz1, true);
        SetGridText(grid, r + 1, 2, row.xz2, true);
        SetGridText(grid, r, 3, gridtexts::ShownValue(format, row.w11));
        SetGridText(grid, r + 1, 3, gridtexts::ShownValue(format, row.w12));
        SetGridText(grid, r, 4, gridtexts::ShownValue(format, row.w21));
        SetGridText(grid, r + 1, 4, gridtexts::ShownValue(format, row.w22));
        SetGridText(grid, r, 5, gridtexts::ShownValue(format, row.tzz));
        SetGridText(grid, r, 6, gridtexts::ShownValue(format, row.wc));
        // Point, electrical value, adjustment and error belong to the whole point, so their cells
        // cover both rows. The stroke and reading columns stay split, as each row has its own.
        for (int c : {0, 1, 5, 6})
            grid->setSpan(r, c, 2, 1);
        SetGridText(grid, r + 1, 0, QString(), true);
        SetGridText(grid, r + 1, 1, QString(), true);
    }
}

// A pair whose point cell is blank yields no row, so storing the result drops whatever else was
// typed in that pair.
QList<NominalRow> ReadNominalGrid(const QTableWidget *grid)
{
    QList<NominalRow> rows;
    // The test on r + 1 keeps the second row of the pair inside the grid.
    for (int r = kNominalTitleRows; r + 1 < grid->rowCount(); r += 2) {
        if (IsBlank(GridText(grid, r, 0)))
            continue;
        NominalRow row;
        row.jdd = GridText(grid, r, 0);
        row.dlz = GridText(grid, r, 1);
        row.xz1 = GridText(grid, r, 2);
        row.xz2 = GridText(grid, r + 1, 2);
        row.w11 = GridText(grid, r, 3);
        row.w12 = GridText(grid, r + 1, 3);
        row.w21 = GridText(grid, r, 4);
        row.w22 = GridText(grid, r + 1, 4);
        row.tzz = GridText(grid, r, 5);
        row.wc = GridText(grid, r, 6);
        rows << row;
    }
    return rows;
}

// Unlike ReadNominalGrid, this keeps pairs with a blank point. Results are written back by
// position, so dropping one would move every later result up to the wrong point.
QList<NominalCells> NominalGridCells(const QTableWidget *grid)
{
    QList<NominalCells> cells;
    for (int r = kNominalTitleRows; r + 1 < grid->rowCount(); r += 2) {
        NominalCells c;
        c.point = GridText(grid, r, 0);
        // Readings run down the first cycle and then down the second: w11, w12, w21, w22.
        c.readings[0] = GridText(grid, r, 3);
        c.readings[1] = GridText(grid, r + 1, 3);
        c.readings[2] = GridText(grid, r, 4);
        c.readings[3] = GridText(grid, r + 1, 4);
        cells << c;
    }
    return cells;
}

void WriteNominalErrors(QTableWidget *grid, const QStringList &errors)
{
    for (int k = 0; k < errors.size(); ++k)
        SetGridText(grid, kNominalTitleRows + 2 * k, 6, errors.at(k));
}

// The means go to column 5, which ReadNominalGrid takes up as tzz.
void WriteNominalResults(QTableWidget *grid, const QStringList &means, const QStringList &errors)
{
    for (int k = 0; k < means.size(); ++k)
        SetGridText(grid, kNominalTitleRows + 2 * k, 5, means.at(k));
    WriteNominalErrors(grid, errors);
}

// --- transition-point grid -------------------------------------------------------------------

QList<TransitionRow> TransitionRowsOf(const MemoryTable &table)
{
    return RowsOf<TransitionRow>(table, transitionField);
}

void StoreTransitionRows(MemoryTable &table, const QList<TransitionRow> &rows)
{
    StoreRows(table, rows, transitionField);
}

// Each point takes four grid rows, one per transition point, with an input value for each of the
// two cycles and one error.
void RenderTransitionGrid(QTableWidget *grid, const QList<TransitionRow> &rows, const QString &format)
{
    const int n = int(rows.size());
    // Two points give 4 * 2 + 3 = 11 rows. With none, the single row under the titles is too short
    // for a block of four and is never read as a point.
    ResetGrid(grid, 10, n > 0 ? 4 * n + 3 : 4, kTransitionTitleRows);
    grid->setColumnWidth(2, 30);
    SetGridTitle(grid, 0, 0, kCr + QStringLiteral("仪表显示值"), 2);
    SetGridTitle(grid, 2, 0, QStringLiteral("    (℃)"));
    SetGridTitle(grid, 0, 1, kCr + QStringLiteral("对应电量值"), 2);
    SetGridTitle(grid, 2, 1, QStringLiteral("  (mV,Ω)"));
    SetGridTitle(grid, 0, 2, kCr + QStringLiteral(" 转") + kCr + QStringLiteral(" 换") + kCr + QStringLiteral(" 点"), 3);
    const QString cycles[2] = {QStringLiteral("            Ⅰ"), QStringLiteral("           Ⅱ")};
    for (int c = 0; c < 2; ++c) {
        // The first cycle fills columns 3 to 5 and the second 6 to 8: the input value, then the
        // two resolutions.
        const int base = 3 + 3 * c;
        SetGridTitle(grid, 0, base, cycles[c], 1, 3);
        SetGridTitle(grid, 1, base, QStringLiteral("输入标准值"));
        SetGridTitle(grid, 2, base, QStringLiteral("    (℃)"));
        SetGridTitle(grid, 1, base + 1, QStringLiteral("       分辨力"), 1, 2);
        SetGridTitle(grid, 2, base + 1, QStringLiteral(" |A1-A2|"));
        SetGridTitle(grid, 2, base + 2, QStringLiteral(" |A1'-A2'|"));
    }
    SetGridTitle(grid, 0, 9, kCr + QStringLiteral("   误差"), 2);
    SetGridTitle(grid, 2, 9, QStringLiteral("   (℃)"));
    for (int k = 0; k < n; ++k) {
        const TransitionRow &row = rows.at(k);
        // The first point starts at row 3 and the second at row 7, in step with
        // kTransitionTitleRows + 4 * k elsewhere.
        const int r = 4 * (k + 1) - 1;
        for (int i = 0; i < 4; ++i) {
            // The point and its electrical value are written in the first row alone; the other
            // three are blanked because the span below covers them.
            SetGridText(grid, r + i, 0, i == 0 ? gridtexts::ShownValue(format, row.xsz) : QString(), true);
            SetGridText(grid, r + i, 1, i == 0 ? gridtexts::ShownValue(kDecimal3, row.dlz) : QString(), true);
            SetGridText(grid, r + i, 2, row.zhd[i], true);
            SetGridText(grid, r + i, 3, gridtexts::ShownValue(format, row.bzd[i][0]));
            SetGridText(grid, r + i, 6, gridtexts::ShownValue(format, row.bzd[i][1]));
            SetGridText(grid, r + i, 9, gridtexts::ShownValue(format, row.wc[i]));
        }
        SetGridText(grid, r, 4, gridtexts::ShownValue(format, row.fa1));
        SetGridText(grid, r, 5, gridtexts::ShownValue(format, row.fb1));
        SetGridText(grid, r, 7, gridtexts::ShownValue(format, row.fa2));
        SetGridText(grid, r, 8, gridtexts::ShownValue(format, row.fb2));
        for (int c : {0, 1, 4, 5, 7, 8})
            grid->setSpan(r, c, 4, 1);
    }
}

QList<TransitionRow> ReadTransitionGrid(const QTableWidget *grid)
{
    QList<TransitionRow> rows;
    for (int r = kTransitionTitleRows; r + 3 < grid->rowCount(); r += 4) {
        if (IsBlank(GridText(grid, r, 0)))
            continue;
        TransitionRow row;
        row.xsz = GridText(grid, r, 0);
        row.dlz = GridText(grid, r, 1);
        for (int i = 0; i < 4; ++i) {
            row.zhd[i] = GridText(grid, r + i, 2).left(10); // the column holds 10 characters
            row.bzd[i][0] = GridText(grid, r + i, 3);
            row.bzd[i][1] = GridText(grid, r + i, 6);
            row.wc[i] = GridText(grid, r + i, 9);
        }
        row.fa1 = GridText(grid, r, 4);
        row.fb1 = GridText(grid, r, 5);
        row.fa2 = GridText(grid, r, 7);
        row.fb2 = GridText(grid, r, 8);
        rows << row;
    }
    return rows;
}

// Blocks with a blank point are kept, so that entry k still stands for block k when the results
// are written.
QList<TransitionCells> TransitionGridCells(const QTableWidget *grid)
{
    QList<TransitionCells> cells;
    for (int r = kTransitionTitleRows; r + 3 < grid->rowCount(); r += 4) {
        TransitionCells c;
        c.point = GridText(grid, r, 0);
        for (int i = 0; i < 4; ++i) {
            c.inputs[i][0] = GridText(grid, r + i, 3);
            c.inputs[i][1] = GridText(grid, r + i, 6);
        }
        cells << c;
    }
    return cells;
}

// ComputeErrors calls this even when the computation was refused, so the list may be shorter than
// the grid; blocks beyond its end keep their cells.
void WriteTransitionResults(QTableWidget *grid, const QList<TransitionPointResult> &points)
{
    for (int k = 0; k < points.size(); ++k) {
        const TransitionPointResult &p = points.at(k);
        const int r = kTransitionTitleRows + 4 * k;
        // The first index of resolution is the cycle and the second the pair, so [0][1] lands in
        // column 5 (fb1) and [1][0] in column 7 (fa2).
        SetGridText(grid, r, 4, p.resolution[0][0]);
        SetGridText(grid, r, 5, p.resolution[0][1]);
        SetGridText(grid, r, 7, p.resolution[1][0]);
        SetGridText(grid, r, 8, p.resolution[1][1]);
        for (int i = 0; i < 4; ++i)
            SetGridText(grid, r + i, 9, p.errors[i]);
    }
}

// --- set-point grid ---------------------------------------------------------------------------

QList<SetPointRow> SetPointRowsOf(const MemoryTable &table)
{
    return RowsOf<SetPointRow>(table, setPointField);
}

void StoreSetPointRows(MemoryTable &table, const QList<SetPointRow> &rows)
{
    StoreRows(table, rows, setPointField);
}

void RenderSetPointGrid(QTableWidget *grid, const QList<SetPointRow> &rows, const QString &format)
{
    const int n = int(rows.size());
    // One title row and one row per point. Without points a blank row remains, which
    // ReadSetPointGrid skips because its point cell is empty.
    ResetGrid(grid, 7, n > 0 ? n + 1 : 2, 1);
    grid->setRowHeight(0, 35);
    const QStringList titles{QStringLiteral("设定点"),       QStringLiteral("上切换值"),
                             QStringLiteral("下切换值"),     QStringLiteral("设定点误差") + kCr + QStringLiteral("允许值"),
                             QStringLiteral("实际最大值"),   QStringLiteral("切换差允许值"),
                             QStringLiteral("实际最大值")};
    for (int c = 0; c < titles.size(); ++c)
        SetGridTitle(grid, 0, c, titles.at(c));
    for (int k = 0; k < n; ++k) {
        SetPointRow row = rows.at(k);
        // The order here is the column order of the grid, and ReadSetPointGrid relies on it.
        const QString values[7] = {row.sdd, row.qhz1, row.qhz2, row.wc, row.sjmaxz1, row.yxwc, row.sjmaxz2};
        // Column 3, the allowance for the set-point error, is shown as its stored text, without
        // the value format.
        for (int c = 0; c < 7; ++c)
            SetGridText(grid, k + 1, c, c == 3 ? values[c] : gridtexts::ShownValue(format, values[c]));
    }
}

QList<SetPointRow> ReadSetPointGrid(const QTableWidget *grid)
{
    QList<SetPointRow> rows;
    for (int r = 1; r < grid->rowCount(); ++r) {
        if (IsBlank(GridText(grid, r, 0)))
            continue;
        // The cells fill the members in their declaration order, so reordering SetPointRow would
        // silently put values under the wrong names. The point text is cut to 50 characters.
        rows << SetPointRow{GridText(grid, r, 0).left(50), GridText(grid, r, 1), GridText(grid, r, 2), GridText(grid, r, 3),
                            GridText(grid, r, 4),          GridText(grid, r, 5), GridText(grid, r, 6)};
    }
    return rows;
}

// Blank rows are included, which keeps entry k on grid row k + 1; WriteSetPointResults leaves them
// out instead.
QList<SetPointCells> SetPointGridCells(const QTableWidget *grid)
{
    QList<SetPointCells> cells;
    for (int r = 1; r < grid->rowCount(); ++r)
        cells << SetPointCells{GridText(grid, r, 0), GridText(grid, r, 1), GridText(grid, r, 2)};
    return cells;
}

// The two allowances are the same for all points, while the error and the switching difference are
// per point. Both lists must be equally long, since one index runs through them.
void WriteSetPointResults(QTableWidget *grid, const SetPointResult &result)
{
    for (int k = 0; k < result.setPointErrors.size(); ++k) {
        // Without this test a row with no set point would be given the allowances.
        if (IsBlank(GridText(grid, k + 1, 0)))
            continue;
        SetGridText(grid, k + 1, 3, result.allowedError);
        SetGridText(grid, k + 1, 4, result.setPointErrors.at(k));
        SetGridText(grid, k + 1, 5, result.allowedSwitching);
        SetGridText(grid, k + 1, 6, result.switchingDifferences.at(k));
    }
}

} // namespace indicator
