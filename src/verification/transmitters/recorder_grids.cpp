/*
 * Carries recorder rows between three shapes: memory tables, row structs and the cells of a
 * QTableWidget. PointField and AlarmField tie column names to struct members and serve loading and
 * storing alike, while the Render and Read functions tie the same members to fixed cell positions.
 * A value goes from table to struct to cell when a page is drawn, and back the other way when it
 * is saved. Nothing is kept here between calls: the widget alone holds what the user typed, and
 * drawing overwrites it, so edits have to be read back first.
 */
#include "recorder_grids.h"

#include "numtext.h"
#include "publicfun.h"
#include "record_store.h"
#include "test_pages.h"

#include <QTableWidget>

namespace recorder {

namespace {

constexpr int kTitleRows = 2;
// A block is one point; its three rows are the three repeats of the upward and downward strokes.
constexpr int kBlockRows = 3;

QString *PointField(RecorderPoint &row, const QString &column)
{
    if (QString *reading = row.field(column))
        return reading;
    if (column == QLatin1String("bzz")) return &row.bzz;
    if (column == QLatin1String("dlz")) return &row.dlz;
    if (column == QLatin1String("wc")) return &row.wc;
    if (column == QLatin1String("hcwc")) return &row.hcwc;
    return nullptr;
}

// Works like PointField. Matching is by name, so the order in AlarmColumns, where sjmaxz2 stands
// before yxwc, need not agree with the order of the grid's columns.
QString *AlarmField(AlarmRow &row, const QString &column)
{
    if (column == QLatin1String("sdd")) return &row.sdd;
    if (column == QLatin1String("qhz1")) return &row.qhz1;
    if (column == QLatin1String("qhz2")) return &row.qhz2;
    if (column == QLatin1String("wc")) return &row.wc;
    if (column == QLatin1String("sjmaxz1")) return &row.sjmaxz1;
    if (column == QLatin1String("yxwc")) return &row.yxwc;
    if (column == QLatin1String("sjmaxz2")) return &row.sjmaxz2;
    return nullptr;
}


// The part's caption down its first column: seven empty lines, then its four characters.
QString PartCaption(const QString &characters)
{
    // The empty lines push the text down inside the merged cell, and one character a line makes it
    // read vertically.
    QString caption = QString(QLatin1Char('\n')).repeated(7);
    QStringList lines;
    for (QChar c : characters)
        lines << QStringLiteral("  ") + c;
    return caption + lines.join(QLatin1Char('\n'));
}

void RenderPart(QTableWidget *grid, Part part, const QList<RecorderPoint> &rows, const QString &format)
{
    const bool indication = part == Part::Indication;
    // The second limit keeps a sixth row from being drawn outside the fifteen rows captioned for
    // this part.
    for (int k = 0; k < rows.size() && k < kMaxPartPoints; ++k) {
        const RecorderPoint &p = rows[k];
        const int r = BlockRow(part, k);
        const auto shown = [&](const QString &text) { return indication ? gridtexts::ShownValue(format, text) : text; };
        SetGridText(grid, r, 1, indication ? gridtexts::ShownValue(format, p.bzz) : p.bzz, true);
        grid->setSpan(r, 1, kBlockRows, 1);
        SetGridText(grid, r, 2, indication ? gridtexts::ShownValue(QStringLiteral("0.000"), p.dlz) : p.dlz);
        // In these names the first digit is the repeat and the second the direction: xz21 is the
        // second upward stroke and lands in row r + 1, column 3, with its downward partner xz22
        // beside it in column 4.
        const QString up[3] = {p.xz11, p.xz21, p.xz31};
        const QString down[3] = {p.xz12, p.xz22, p.xz32};
        for (int i = 0; i < kBlockRows; ++i) {
            SetGridText(grid, r + i, 3, shown(up[i]));
            SetGridText(grid, r + i, 4, shown(down[i]));
        }
        SetGridText(grid, r, 5, shown(p.wc));
        SetGridText(grid, r, 6, shown(p.hcwc));
        grid->setSpan(r, 5, kBlockRows, 1);
        grid->setSpan(r, 6, kBlockRows, 1);
    }
}

} // namespace

QStringList ReadingColumns()
{
    return {"bzz", "dlz", "xz11", "xz12", "xz21", "xz22", "xz31", "xz32", "wc", "hcwc"};
}

QStringList AlarmColumns()
{
    return {"sdd", "qhz1", "qhz2", "wc", "sjmaxz1", "sjmaxz2", "yxwc"};
}

QList<RecorderPoint> PointsOf(const MemoryTable &table)
{
    return RowsOf<RecorderPoint>(table, PointField);
}

void StorePoints(MemoryTable &table, const QList<RecorderPoint> &rows)
{
    StoreRows(table, rows, PointField);
}

QList<AlarmRow> AlarmRowsOf(const MemoryTable &table)
{
    return RowsOf<AlarmRow>(table, AlarmField);
}

void StoreAlarmRows(MemoryTable &table, const QList<AlarmRow> &rows)
{
    StoreRows(table, rows, AlarmField);
}

void RenderReadingGrid(QTableWidget *grid, const QList<RecorderPoint> &indication,
                       const QList<RecorderPoint> &recording, bool analog, const QString &unit,
                       const QString &format)
{
    ResetGrid(grid, kReadingColumns, kReadingRows, kTitleRows);
    SetGridTitle(grid, 0, 0, QStringLiteral("\n 项目"), 2, 1);
    SetGridTitle(grid, 0, 1, QStringLiteral("   被检点"), 1, 2);
    SetGridTitle(grid, 1, 1, (analog ? QStringLiteral("仪表示值/") : QStringLiteral("标准器示值/")) + unit);
    SetGridTitle(grid, 1, 2, QStringLiteral("对应标称电量值/mV(Ω)"));
    SetGridTitle(grid, 0, 3, (analog ? QStringLiteral("      标准器示值") : QStringLiteral("      仪表示值")) + unit, 1, 2);
    SetGridTitle(grid, 1, 3, QStringLiteral("  上行程"));
    SetGridTitle(grid, 1, 4, QStringLiteral("  下行程"));
    SetGridTitle(grid, 0, 5, QStringLiteral("\n基本误差/") + unit, 2, 1);
    SetGridTitle(grid, 0, 6, QStringLiteral("\n回程误差/") + unit, 2, 1);
    const int parts = kMaxPartPoints * kBlockRows;
    SetGridTitle(grid, BlockRow(Part::Indication, 0), 0, PartCaption(QStringLiteral("指示部分")), parts, 1);
    SetGridTitle(grid, BlockRow(Part::Recording, 0), 0, PartCaption(QStringLiteral("记录部分")), parts, 1);
    // Every cell of the blocks exists, editable but the points; empty blocks stay empty.
    for (int r = kTitleRows; r < kReadingRows; ++r)
        for (int c = 1; c < kReadingColumns; ++c)
            SetGridText(grid, r, c, QString(), c == 1);
    // Empty blocks are merged as well, so the layout is the same whatever number of points
    // follows.
    for (Part part : {Part::Indication, Part::Recording})
        for (int k = 0; k < kMaxPartPoints; ++k)
            for (int c : {1, 5, 6})
                grid->setSpan(BlockRow(part, k), c, kBlockRows, 1);
    RenderPart(grid, Part::Indication, indication, format);
    RenderPart(grid, Part::Recording, recording, format);
    grid->setColumnWidth(0, 60);
    grid->setColumnWidth(2, 150);
    for (int c : {1, 3, 4, 5})
        grid->setColumnWidth(c, 100);
    // The hysteresis is computed and kept for a digital instrument too, only not shown.
    grid->setColumnWidth(6, analog ? 100 : 0);
    grid->setColumnHidden(6, !analog);
}

QList<RecorderPoint> ReadReadingGrid(const QTableWidget *grid, Part part)
{
    QList<RecorderPoint> rows;
    for (int k = 0; k < kMaxPartPoints; ++k) {
        const int r = BlockRow(part, k);
        // Blocks left blank close up in the result: points in the first and third block come back
        // as rows 0 and 1, and would be drawn in the first two blocks next time. The row count
        // test covers a grid that has not been laid out to full height.
        if (r >= grid->rowCount() || IsBlank(GridText(grid, r, 1)))
            continue;
        RecorderPoint p;
        p.bzz = GridText(grid, r, 1);
        p.dlz = GridText(grid, r, 2);
        p.xz11 = GridText(grid, r, 3);
        p.xz21 = GridText(grid, r + 1, 3);
        p.xz31 = GridText(grid, r + 2, 3);
        p.xz12 = GridText(grid, r, 4);
        p.xz22 = GridText(grid, r + 1, 4);
        p.xz32 = GridText(grid, r + 2, 4);
        p.wc = GridText(grid, r, 5);
        // Column 6 is read even while it is hidden, so the hysteresis of a digital instrument
        // survives the way through the grid.
        p.hcwc = GridText(grid, r, 6);
        rows << p;
    }
    return rows;
}

void RenderAlarmGrid(QTableWidget *grid, const QList<AlarmRow> &rows, const QString &format)
{
    // The title takes one row, so three set points need four rows; without any, one empty row
    // remains for typing.
    ResetGrid(grid, kAlarmColumns, rows.isEmpty() ? 2 : int(rows.size()) + 1, 1);
    // Two columns share the title for the actual maximum: column 4 belongs to the set-point error
    // and column 6 to the switching difference.
    const QString titles[kAlarmColumns] = {QStringLiteral("设定点"),       QStringLiteral("上切换值"),
                                           QStringLiteral("下切换值"),     QStringLiteral("设定点误差\n允许值"),
                                           QStringLiteral("实际最大值"),   QStringLiteral("切换差允许值"),
                                           QStringLiteral("实际最大值")};
    for (int c = 0; c < kAlarmColumns; ++c) {
        SetGridTitle(grid, 0, c, titles[c]);
        grid->setColumnWidth(c, 100);
    }
    grid->setRowHeight(0, 35);
    for (int r = 1; r < grid->rowCount(); ++r)
        for (int c = 0; c < kAlarmColumns; ++c)
            SetGridText(grid, r, c, QString());
    for (int i = 0; i < rows.size(); ++i) {
        const AlarmRow &row = rows[i];
        const QString cells[kAlarmColumns] = {row.sdd, row.qhz1, row.qhz2, row.wc, row.sjmaxz1, row.yxwc, row.sjmaxz2};
        for (int c = 0; c < kAlarmColumns; ++c)
            SetGridText(grid, i + 1, c, c == 3 ? cells[c] : gridtexts::ShownValue(format, cells[c]));
    }
}

QList<AlarmRow> ReadAlarmGrid(const QTableWidget *grid)
{
    QList<AlarmRow> rows;
    for (int r = 1; r < grid->rowCount(); ++r) {
        if (IsBlank(GridText(grid, r, 0)))
            continue;
        // The struct is filled by position, so the grid's columns 0 to 6 must follow the order in
        // which AlarmRow declares its members; the cells array in RenderAlarmGrid has to keep that
        // order too.
        rows << AlarmRow{GridText(grid, r, 0), GridText(grid, r, 1), GridText(grid, r, 2), GridText(grid, r, 3),
                         GridText(grid, r, 4), GridText(grid, r, 5), GridText(grid, r, 6)};
    }
    return rows;
}

} // namespace recorder
