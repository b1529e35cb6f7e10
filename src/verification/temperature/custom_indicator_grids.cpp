/*
 * Moves verification records between three forms: memory tables, row structs of strings, and the
 * merged cells of a QTableWidget. The name-to-member maps serve both loading and storing, so a
 * field missing from them drops out of both directions. Rendering resets a grid, writes titles and
 * texts and then merges cells; reading walks the same row pattern back. The merges set while
 * rendering must agree with originOf, which merged reads and the filling of blanks use to find the
 * cell that holds a block's text. The two grids are told apart by column count alone, 14 or 8.
 */
#include "custom_indicator_grids.h"

#include "custom_indicator_math.h"
#include "publicfun.h"
#include "test_pages.h"

#include <QTableWidget>

namespace custom {

namespace {

// The stroke row of a point rides on column 0 of its rows, which the limit text spans.
constexpr int kStrokeRole = Qt::UserRole + 1;

// Linear search from a field name to the matching member of this row. The pointer leads into the
// row itself, so it is valid just as long as the row is; an unknown name gives nullptr.
template <typename Row>
QString *fieldOf(Row &row, const QList<std::pair<const char *, QString Row::*>> &members, const QString &name)
{
    for (const auto &[n, member] : members)
        if (name == QLatin1String(n))
            return &(row.*member);
    return nullptr;
}

// The first cell of the merged block that covers (row, column) in the data rows of one of
// these grids (told apart by their width), or the cell itself.
std::pair<int, int> originOf(const QTableWidget *grid, int row, int column)
{
    // Columns 4 to 8 fall through to the cell itself, because the stroke and the readings have a
    // value for each of a point's two rows.
    if (grid->columnCount() == 14 && row >= kNominalTitleRows) {
        // Column 0 is one block over all points. With two points its span is 4, so row 6 is
        // covered (4 > 3) and leads back to row 3.
        if (column == 0 && grid->rowSpan(kNominalTitleRows, 0) > row - kNominalTitleRows)
            return {kNominalTitleRows, 0};
        static const QList<int> pointColumns{1, 2, 3, 9, 10, 11, 12, 13};
        // Integer division finds the upper row of the point: with 3 title rows, row 6 gives 3 + 3
        // / 2 * 2 = 5. The span test below keeps a row that was never merged, such as the single
        // blank row of an empty grid, as its own origin.
        const int top = kNominalTitleRows + (row - kNominalTitleRows) / 2 * 2;
        if (pointColumns.contains(column) && grid->rowSpan(top, column) > row - top)
            return {top, column};
    }
    if (grid->columnCount() == 8 && row >= kSetPointTitleRows) {
        static const QList<int> groupColumns{0, 5, 6, 7};
        // Same step with groups of three: with 2 title rows, row 6 gives 2 + 4 / 3 * 3 = 5.
        const int top = kSetPointTitleRows + (row - kSetPointTitleRows) / 3 * 3;
        if (groupColumns.contains(column) && grid->rowSpan(top, column) > row - top)
            return {top, column};
    }
    return {row, column};
}

} // namespace

QString *NominalRow::field(const QString &name)
{
    using R = NominalRow;
    // Pointers to members belong to no particular object, so one static list serves every row. A
    // new field needs an entry here, or field() returns nullptr for it.
    static const QList<std::pair<const char *, QString R::*>> members{
        {"bz", &R::bz},   {"jdd", &R::jdd}, {"bzz", &R::bzz}, {"dlz", &R::dlz}, {"xz1", &R::xz1},
        {"xz2", &R::xz2}, {"w11", &R::w11}, {"w12", &R::w12}, {"w21", &R::w21}, {"w22", &R::w22},
        {"w31", &R::w31}, {"w32", &R::w32}, {"w41", &R::w41}, {"w42", &R::w42}, {"tz1", &R::tz1},
        {"tz2", &R::tz2}, {"wc", &R::wc},   {"tzz", &R::tzz}, {"maxz", &R::maxz}, {"ismaxcol", &R::ismaxcol}};
    return fieldOf(*this, members, name);
}

QString *SetPointRow::field(const QString &name)
{
    using R = SetPointRow;
    static const QList<std::pair<const char *, QString R::*>> members{
        {"sdd", &R::sdd},         {"qhz1", &R::qhz1}, {"qhz2", &R::qhz2}, {"sjmaxz1", &R::sjmaxz1},
        {"sjmaxz2", &R::sjmaxz2}, {"wc", &R::wc},     {"yxwc", &R::yxwc}, {"bz", &R::bz}};
    return fieldOf(*this, members, name);
}

// Loading and StoreNominalRows resolve names through the same field(), which keeps the two
// directions matched.
QList<NominalRow> NominalRowsOf(const MemoryTable &table)
{
    return RowsOf<NominalRow>(table, [](NominalRow &row, const QString &name) { return row.field(name); });
}

void StoreNominalRows(MemoryTable &table, const QList<NominalRow> &rows)
{
    StoreRows(table, rows, [](NominalRow &row, const QString &name) { return row.field(name); });
}

QList<SetPointRow> SetPointRowsOf(const MemoryTable &table)
{
    return RowsOf<SetPointRow>(table, [](SetPointRow &row, const QString &name) { return row.field(name); });
}

void StoreSetPointRows(MemoryTable &table, const QList<SetPointRow> &rows)
{
    StoreRows(table, rows, [](SetPointRow &row, const QString &name) { return row.field(name); });
}

int StrokeRowOf(const QTableWidget *grid, int row)
{
    // The ok flag separates "nothing stored" from a stored 0; the former comes back as -1.
    bool ok = false;
    const int stroke = GridData(grid, row, 0, kStrokeRole).toInt(&ok);
    return ok ? stroke : -1;
}

void SetStrokeRow(QTableWidget *grid, int upperRow, int strokeRow)
{
    // Both rows of the point get the value, so StrokeRowOf answers for either one. A negative
    // strokeRow stores an invalid QVariant, which StrokeRowOf reports as -1 again.
    for (int r : {upperRow, upperRow + 1}) {
        QTableWidgetItem *item = GridItem(grid, r, 0);
        if (strokeRow < 0)
            item->setData(kStrokeRole, QVariant());
        else
            item->setData(kStrokeRole, strokeRow);
    }
}

// The rows come by value because the required accuracy is recalculated in them while drawing; the
// caller's rows keep their own text.
void RenderNominalGrid(QTableWidget *grid, QList<NominalRow> rows, const QString &format)
{
    const int n = int(rows.size());
    // Two points give 3 + 4 = 7 rows. Without points one blank row stays below the titles, and
    // ReadNominalGrid ignores it because it needs a pair of rows.
    ResetGrid(grid, 14, n > 0 ? kNominalTitleRows + 2 * n : kNominalTitleRows + 1, kNominalTitleRows);
    SetGridTitle(grid, 0, 0, QStringLiteral("限制说明"), 3);
    SetGridTitle(grid, 0, 1, QStringLiteral("检定点\n℃"), 3);
    SetGridTitle(grid, 0, 2, QStringLiteral("标准值\n℃,mV,Ω"), 3);
    SetGridTitle(grid, 0, 3, QStringLiteral("要求精度\n℃"), 3);
    SetGridTitle(grid, 0, 4, QStringLiteral("行程"), 3);
    SetGridTitle(grid, 0, 5, QStringLiteral("调整前 ℃"), 1, 2);
    SetGridTitle(grid, 1, 5, QStringLiteral("Ⅰ"));
    SetGridTitle(grid, 1, 6, QStringLiteral("Ⅱ"));
    SetGridTitle(grid, 2, 5, QStringLiteral("仪表显示值"));
    SetGridTitle(grid, 2, 6, QStringLiteral("仪表显示值"));
    SetGridTitle(grid, 0, 7, QStringLiteral("调整后 ℃"), 1, 2);
    SetGridTitle(grid, 1, 7, QStringLiteral("Ⅰ"));
    SetGridTitle(grid, 1, 8, QStringLiteral("Ⅱ"));
    SetGridTitle(grid, 2, 7, QStringLiteral("仪表显示值"));
    SetGridTitle(grid, 2, 8, QStringLiteral("仪表显示值"));
    SetGridTitle(grid, 0, 9, QStringLiteral("补偿 ℃"), 1, 2);
    SetGridTitle(grid, 1, 9, QStringLiteral("调整前"), 2);
    SetGridTitle(grid, 1, 10, QStringLiteral("调整后"), 2);
    SetGridTitle(grid, 0, 11, QStringLiteral("误差\n℃"), 3);
    SetGridTitle(grid, 0, 12, QStringLiteral("是否通过"), 3);
    SetGridTitle(grid, 0, 13, QStringLiteral("最大值"), 3);
    for (int k = 0; k < n; ++k) {
        NominalRow &row = rows[k];
        const int u = kNominalTitleRows + 2 * k;
        // A point that does not parse keeps the accuracy text it came with. A point of 50 gets the
        // floor of 1.1, a point of 1000 gets 2.
        double point = 0;
        // The required accuracy follows the point as drawn; a stored record shows the one it holds.
        if (ParseDecimal(row.jdd.trimmed(), &point) && !(gridtexts::DrawingAsStored() && !IsBlank(row.dlz)))
            row.dlz = RequiredAccuracyText(point, format);
        const auto number = [&format](const QString &text) { return gridtexts::ShownValue(format, text); };
        // Column 0 is merged over all points further down, so the text of the first point is the
        // one that shows.
        SetGridText(grid, u, 0, row.bz);
        SetGridText(grid, u + 1, 0, QString());
        SetGridText(grid, u, 1, number(row.jdd));
        SetGridText(grid, u, 2, number(row.bzz));
        SetGridText(grid, u, 3, row.dlz);
        SetGridText(grid, u, 4, row.xz1, true);
        SetGridText(grid, u + 1, 4, row.xz2, true);
        // First index is the grid column counted from 5, second the stroke: w21 lands in column 6
        // of the upper row, w22 right below it.
        const QString *readings[4][2] = {
            {&row.w11, &row.w12}, {&row.w21, &row.w22}, {&row.w31, &row.w32}, {&row.w41, &row.w42}};
        for (int c = 0; c < 4; ++c) {
            SetGridText(grid, u, 5 + c, number(*readings[c][0]));
            SetGridText(grid, u + 1, 5 + c, number(*readings[c][1]));
        }
        SetGridText(grid, u, 9, number(row.tz1));
        SetGridText(grid, u, 10, number(row.tz2));
        SetGridText(grid, u, kErrorColumn, number(row.wc));
        SetGridText(grid, u, kVerdictColumn, row.tzz);
        SetGridText(grid, u, kMaximumColumn, number(row.maxz), true);
        SetGridText(grid, u + 1, kMaximumColumn, QString(), true);
        bool ok = false;
        // Blank or non-numeric text clears the stroke row instead of pointing at row 0.
        const int stroke = row.ismaxcol.trimmed().toInt(&ok);
        SetStrokeRow(grid, u, ok ? stroke : -1);
        // These columns must be the same as pointColumns in originOf, otherwise merged cells are
        // looked up in the wrong place.
        for (int c : {1, 2, 3, 9, 10, 11, 12, 13})
            grid->setSpan(u, c, 2, 1);
    }
    // A single data row needs no merge; it occurs when there are no points.
    if (grid->rowCount() - kNominalTitleRows > 1)
        grid->setSpan(kNominalTitleRows, 0, grid->rowCount() - kNominalTitleRows, 1);
    // Zero width hides the column while its texts stay in the grid, where ReadNominalGrid still
    // picks up maxz.
    grid->setColumnWidth(kMaximumColumn, 0);
}

QList<NominalRow> ReadNominalGrid(const QTableWidget *grid)
{
    QList<NominalRow> rows;
    // The step of two keeps u on upper rows, and u + 1 must exist because the downward readings
    // are there. Skipped points leave no gap, so an index in the result need not match the
    // position in the grid.
    for (int u = kNominalTitleRows; u + 1 < grid->rowCount(); u += 2) {
        if (IsBlank(GridText(grid, u, 1)))
            continue;
        NominalRow row;
        // The limit text is one block, so each point read here receives the text of the first data
        // row.
        row.bz = MergedText(grid, u, 0);
        row.jdd = GridText(grid, u, 1);
        row.bzz = GridText(grid, u, 2);
        row.dlz = GridText(grid, u, 3);
        row.xz1 = GridText(grid, u, 4);
        row.xz2 = GridText(grid, u + 1, 4);
        QString *readings[4][2] = {{&row.w11, &row.w12}, {&row.w21, &row.w22}, {&row.w31, &row.w32}, {&row.w41, &row.w42}};
        for (int c = 0; c < 4; ++c) {
            *readings[c][0] = GridText(grid, u, 5 + c);
            *readings[c][1] = GridText(grid, u + 1, 5 + c);
        }
        row.tz1 = GridText(grid, u, 9);
        row.tz2 = GridText(grid, u, 10);
        row.wc = GridText(grid, u, kErrorColumn);
        row.tzz = GridText(grid, u, kVerdictColumn);
        row.maxz = GridText(grid, u, kMaximumColumn);
        const int stroke = StrokeRowOf(grid, u);
        // Turns -1 back into the empty text that RenderNominalGrid reads as no stroke.
        row.ismaxcol = stroke < 0 ? QString() : QString::number(stroke);
        rows << row;
    }
    return rows;
}

// One SetPointRow is one grid row, that is one cycle, unlike the nominal grid where a row struct
// fills two grid rows.
void RenderSetPointGrid(QTableWidget *grid, const QList<SetPointRow> &rows, const QString &format)
{
    const int n = int(rows.size());
    ResetGrid(grid, 8, n > 0 ? kSetPointTitleRows + n : kSetPointTitleRows + 1, kSetPointTitleRows);
    SetGridTitle(grid, 0, 0, QStringLiteral("设定点"), 2);
    SetGridTitle(grid, 0, 1, QStringLiteral("上切换值"), 1, 2);
    SetGridTitle(grid, 1, 1, QStringLiteral("Aswl"));
    SetGridTitle(grid, 1, 2, QStringLiteral("tdl ℃"));
    SetGridTitle(grid, 0, 3, QStringLiteral("下切换值"), 1, 2);
    SetGridTitle(grid, 1, 3, QStringLiteral("Aswl"));
    SetGridTitle(grid, 1, 4, QStringLiteral("tdl ℃"));
    SetGridTitle(grid, 0, 5, QStringLiteral("设定点误差\n（设定点偏差）\n℃"), 2);
    SetGridTitle(grid, 0, 6, QStringLiteral("切换差\n℃"), 2);
    SetGridTitle(grid, 0, 7, QStringLiteral("备注"), 2);
    const auto number = [&format](const QString &text) { return gridtexts::ShownValue(format, text); };
    for (int i = 0; i < n; ++i) {
        const SetPointRow &row = rows.at(i);
        const int r = kSetPointTitleRows + i;
        SetGridText(grid, r, 0, number(row.sdd));
        SetGridText(grid, r, 1, number(row.qhz1));
        SetGridText(grid, r, 2, number(row.qhz2));
        SetGridText(grid, r, 3, number(row.sjmaxz1));
        SetGridText(grid, r, 4, number(row.sjmaxz2));
        SetGridText(grid, r, 5, number(row.wc));
        SetGridText(grid, r, 6, number(row.yxwc));
        SetGridText(grid, r, 7, row.bz);
    }
    for (int r = kSetPointTitleRows; r < grid->rowCount(); r += 3) {
        // The last group may be short: five data rows merge as 3 and 2. A lone row stays unmerged.
        const int span = std::min(3, grid->rowCount() - r);
        if (span > 1)
            for (int c : {0, 5, 6, 7})
                grid->setSpan(r, c, span, 1);
    }
}

QList<SetPointRow> ReadSetPointGrid(const QTableWidget *grid)
{
    QList<SetPointRow> rows;
    for (int r = kSetPointTitleRows; r < grid->rowCount(); ++r) {
        // The set point is read from its block, so all rows of a group share the visible text, and
        // a group whose block is blank is dropped whole. Reading the covered cells directly could
        // return text the operator no longer sees.
        if (IsBlank(MergedText(grid, r, 0)))
            continue;
        SetPointRow row;
        row.sdd = MergedText(grid, r, 0);
        row.qhz1 = GridText(grid, r, 1);
        row.qhz2 = GridText(grid, r, 2);
        row.sjmaxz1 = GridText(grid, r, 3);
        row.sjmaxz2 = GridText(grid, r, 4);
        row.wc = MergedText(grid, r, 5);
        row.yxwc = MergedText(grid, r, 6);
        row.bz = MergedText(grid, r, 7);
        rows << row;
    }
    return rows;
}

QString MergedText(const QTableWidget *grid, int row, int column)
{
    // For an unmerged cell the origin is the cell itself, so callers need not know which columns
    // are merged.
    const auto [r, c] = originOf(grid, row, column);
    return GridText(grid, r, c);
}

void FillBlankCells(QTableWidget *grid)
{
    // The start row comes from the grid's FixedRows property. If it is not set, toInt() gives 0
    // and blank title cells would be filled too.
    const int first = grid->property("FixedRows").toInt();
    for (int r = first; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c) {
            // Covered cells are passed over, so a block gets one "-" in its first cell and its
            // hidden cells keep what they hold.
            if (originOf(grid, r, c) != std::pair<int, int>{r, c} || !IsBlank(GridText(grid, r, c)))
                continue;
            // In a reading the mark has a meaning for the computation: ComputeNominal then uses
            // the standard value in its place.
            GridItem(grid, r, c)->setText(QStringLiteral("-"));
        }
}

} // namespace custom
