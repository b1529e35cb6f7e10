/*
 * Draws the test tables of a flow totalizer into table widgets and reads their cells back as text,
 * without calculating or checking a value. The instantaneous points and the compensation,
 * output-signal and quantity-control tables pass through as text grids, while the accumulated flow
 * and heat tables bind one data row directly to fields of TotalizerFields. A render function
 * resets its widget and lays out titles, units and texts; the matching reader relies on that
 * layout, so a grid has to be rendered before it is read. The last two functions carry text grids
 * into and out of a MemoryTable.
 */
#include "totalizer_grids.h"

#include "accumulated_math.h"
#include "numtext.h"
#include "test_pages.h"

#include <QTableWidget>

#include <functional>

namespace flow {

namespace {

QString bracketed(const QString &unit)
{
    return QStringLiteral("(") + unit + QStringLiteral(")");
}

// A stored value as a drawing of the grid shows it: padded to its display format, never rounded
// (a unit or kind change redraws the grids; only a computation writes at the format); text that
// is no number as stored.
QString shown(const QString &text, const QString &mask)
{
    // An empty mask marks a column without a display format, such as the input signal.
    return mask.isEmpty() ? text : gridtexts::PaddedValue(mask, text);
}

// Callers pass row 2: in the instantaneous grid that is the unit row, so the units line up with
// the numbers; in the accumulated grids it is the data row.
void rightAlign(QTableWidget *grid, int fromRow)
{
    for (int r = fromRow; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            GridItem(grid, r, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

// Turns one column layout into either kind of meter: for a heat totalizer the pressure pair is
// retitled as supply temperature and the temperature pair as return temperature. Hiding a column
// leaves its texts in place, so ReadInstantGrid still returns them.
void ShowHeatColumns(QTableWidget *grid, bool heatKind, bool twoDensity)
{
    SetGridTitle(grid, 0, kPressure, heatKind ? QStringLiteral("温度补偿(供温)") : QStringLiteral("压力补偿"), 1, 2);
    SetGridTitle(grid, 1, kPressure, heatKind ? QStringLiteral("温度值") : QStringLiteral("压力值"));
    SetGridTitle(grid, 0, kTemperature, heatKind ? QStringLiteral("温度补偿(回温)") : QStringLiteral("温度补偿"), 1, 2);
    // The second density set needs both conditions; twoDensity alone shows nothing on a meter that
    // is no heat totalizer.
    for (int c : {kDensity2, kStandard2, kShown2})
        grid->setColumnHidden(c, !(heatKind && twoDensity));
    for (int c : {kHeatStandard, kHeatShown, kHeatError})
        grid->setColumnHidden(c, !heatKind);
    // These widths repeat the ones RenderInstantGrid gives the same columns, so change both places
    // together.
    if (heatKind && twoDensity) {
        grid->setColumnWidth(kDensity2, 55);
        grid->setColumnWidth(kStandard2, 65);
        grid->setColumnWidth(kShown2, 65);
    }
}

void RenderInstantGrid(QTableWidget *grid, const gridtexts::Grid &points, const InstantUnits &units, bool heatKind,
                       bool twoDensity)
{
    // The row count is the title rows plus one row per point; point n sits in row
    // kInstantTitleRows + n here and in ReadInstantGrid.
    ResetGrid(grid, kInstantColumns, kInstantTitleRows + kInstantPoints, kInstantTitleRows);
    const QList<QPair<int, QString>> single = {
        {kSignal, QStringLiteral("\r流量信号")},   {kDensity, QStringLiteral("\r密度")},
        {kStandard, QStringLiteral("\r标准值")},   {kShown, QStringLiteral("仪表\r显示值")},
        {kDensity2, QStringLiteral("\r密度2")},    {kStandard2, QStringLiteral("\r标准值2")},
        {kShown2, QStringLiteral("仪表\r显示值2")}, {kError, QStringLiteral("\r误差")},
        {kHeatStandard, QStringLiteral("热能\r标准值")}, {kHeatShown, QStringLiteral("仪表\r热能值")},
        {kHeatError, QStringLiteral("热能\r误差")}};
    // These headings span rows 0 and 1, leaving row 2 for the unit. The pressure and temperature
    // columns are absent from the list because they carry a group heading in row 0 and their own
    // headings in row 1.
    for (const auto &[column, title] : single)
        SetGridTitle(grid, 0, column, title, 2, 1);
    SetGridTitle(grid, 1, kPressureSignal, QStringLiteral("补偿信号"));
    SetGridTitle(grid, 1, kTemperature, QStringLiteral("温度值"));
    SetGridTitle(grid, 1, kTemperatureSignal, QStringLiteral("补偿信号"));
    // Indexed by column number, so the order must follow the column constants and there must be an
    // entry for each of the kInstantColumns columns. heatUnit goes in as passed, without added
    // brackets.
    const QStringList unitRow = {bracketed(units.flowSignal),  bracketed(units.pressure),
                                 bracketed(units.pressureSignal), bracketed(units.temperature),
                                 bracketed(units.temperatureSignal), QStringLiteral("(kg/m3)"),
                                 bracketed(units.flowUnit),    bracketed(units.flowUnit),
                                 QStringLiteral("(kg/m3)"),    bracketed(units.flowUnit),
                                 bracketed(units.flowUnit),    QStringLiteral("(%)"),
                                 units.heatUnit,               units.heatUnit,
                                 QStringLiteral("(%)")};
    for (int c = 0; c < kInstantColumns; ++c)
        SetGridTitle(grid, 2, c, unitRow[c]);
    // The texts are written as the grid holds them, with no padding to a display format.
    for (int n = 0; n < kInstantPoints; ++n)
        for (int c = 0; c < kInstantColumns; ++c)
            SetGridText(grid, kInstantTitleRows + n, c, gridtexts::Cell(points, n, c));
    // The five flow points share their compensation and density; the two temperature points
    // share their pressure.
    for (int c : {kPressure, kPressureSignal, kTemperature, kTemperatureSignal, kDensity, kDensity2})
        grid->setSpan(kInstantTitleRows, c, 5, 1);
    // Points 6 and 7 are the pair sharing a pressure; points 8 and 9 keep cells of their own. A
    // span merges only the display, and the covered cells still hold the texts written above.
    for (int c : {kPressure, kPressureSignal})
        grid->setSpan(kInstantTitleRows + 5, c, 2, 1);
    // A common width first, then the narrower exceptions; the reverse order would overwrite them.
    for (int c = 0; c < kInstantColumns; ++c)
        grid->setColumnWidth(c, 65);
    grid->setColumnWidth(kPressure, 60);
    grid->setColumnWidth(kTemperature, 60);
    grid->setColumnWidth(kDensity, 55);
    grid->setColumnWidth(kDensity2, 55);
    grid->setColumnWidth(kError, 45);
    grid->setColumnWidth(kHeatError, 45);
    rightAlign(grid, 2);
    // Supplies the titles still open: both group headings in row 0 and the pressure column's
    // heading in row 1, which depend on the meter kind.
    ShowHeatColumns(grid, heatKind, twoDensity);
}

// Takes every column, hidden ones included, so the column constants index the result directly and
// a change of meter kind does not drop the second density or heat values.
gridtexts::Grid ReadInstantGrid(const QTableWidget *grid)
{
    gridtexts::Grid points;
    for (int n = 0; n < kInstantPoints; ++n) {
        QStringList row;
        for (int c = 0; c < kInstantColumns; ++c)
            row << GridText(grid, kInstantTitleRows + n, c);
        points << row;
    }
    return points;
}

namespace {

// Ties a grid column to a record field through a member pointer; the column is the entry's
// position in its list. An empty mask shows the text as stored.
struct DataCell {
    QString TotalizerFields::*field;
    const char *mask;
};

// Shared by render and read, so a reordered entry moves in both directions at once. The titles and
// units in RenderAccumulatedFlowGrid are separate lists and must be moved by hand.
const DataCell kFlowCells[] = {{&TotalizerFields::l1xh, ""},         {&TotalizerFields::l1sj, "0.000"},
                               {&TotalizerFields::l1bzz, "0.0000"},  {&TotalizerFields::l1csz, "0.0000"},
                               {&TotalizerFields::l1zzz, "0.0000"},  {&TotalizerFields::l1cz, "0.0000"},
                               {&TotalizerFields::l1wc, "0.00"},     {&TotalizerFields::fzr, "0.0000"}};

} // namespace

// Rows 0 and 1 are titles and row 2 is the single data row. The total's unit is derived from the
// flow unit in f.ezhi, so a unit change needs a new drawing to correct the headings.
void RenderAccumulatedFlowGrid(QTableWidget *grid, const TotalizerFields &f, const QString &flowSignalUnit)
{
    ResetGrid(grid, 8, 3, 2);
    const QString total = TotalUnit(f.ezhi);
    SetGridTitle(grid, 0, 0, QStringLiteral("输入信号"));
    SetGridTitle(grid, 0, 1, QStringLiteral("积算时间"));
    SetGridTitle(grid, 0, 2, QStringLiteral("积算标准值"));
    // One heading over columns 3 to 5; row 1 below it names the start, end and difference.
    SetGridTitle(grid, 0, 3, QStringLiteral("仪表显示值(") + total + QStringLiteral(")"), 1, 3);
    SetGridTitle(grid, 0, 6, QStringLiteral("误差"));
    SetGridTitle(grid, 0, 7, QStringLiteral("瞬时流量"));
    const QStringList units = {bracketed(flowSignalUnit), QStringLiteral("(s)"),   bracketed(total),
                               QStringLiteral("初始值"),   QStringLiteral("终止值"), QStringLiteral("差值"),
                               QStringLiteral("(%)"),      bracketed(f.ezhi)};
    for (int c = 0; c < 8; ++c) {
        SetGridTitle(grid, 1, c, units[c]);
        SetGridText(grid, 2, c, shown(f.*kFlowCells[c].field, QLatin1String(kFlowCells[c].mask)));
    }
    rightAlign(grid, 2);
}

// Stores the cell texts as they stand, so a value padded by the drawing returns to the record in
// its padded form. Whether a text is a number is not tested here.
void ReadAccumulatedFlowGrid(const QTableWidget *grid, TotalizerFields *f)
{
    for (int c = 0; c < 8; ++c)
        f->*kFlowCells[c].field = GridText(grid, 2, c);
}

namespace {

// The heat unit decides the decimals: a unit such as "MJ/h" gives four, while "GJ/h" or a blank
// unit gives three. The match is case-sensitive.
QString heatMask(const TotalizerFields &f)
{
    return f.xxhqc.contains(QStringLiteral("MJ")) ? QStringLiteral("0.0000") : QStringLiteral("0.000");
}

// The mask "F" is a marker for the format that depends on the record's heat unit;
// RenderAccumulatedHeatGrid replaces it through heatMask. Column 1 is bound to l2wd2 and column 2
// to l2wd1, so go by the order here and not by the digits in the names.
QList<DataCell> heatCells()
{
    return {{&TotalizerFields::l2xh, ""},    {&TotalizerFields::l2wd2, "0.00"}, {&TotalizerFields::l2wd1, "0.00"},
            {&TotalizerFields::l2jssj, "0.000"}, {&TotalizerFields::l2bzzzl, "F"}, {&TotalizerFields::l2bzz, "F"},
            {&TotalizerFields::l2csz, "F"},  {&TotalizerFields::l2zzz, "F"},   {&TotalizerFields::l2cz, "F"},
            {&TotalizerFields::l2wc, "0.00"}};
}

} // namespace

void RenderAccumulatedHeatGrid(QTableWidget *grid, const TotalizerFields &f, const QString &flowSignalUnit,
                               const QString &pressureUnit)
{
    ResetGrid(grid, 10, 3, 2);
    // An accumulated amount has the rate's unit without its time part: "GJ/h" becomes "GJ". A unit
    // without a slash is kept whole.
    const QString heat = f.xxhqc.section(QLatin1Char('/'), 0, 0);
    SetGridTitle(grid, 0, 0, QStringLiteral("输入信号"));
    SetGridTitle(grid, 0, 1, f.heatKind() ? QStringLiteral("温度1") : QStringLiteral("压力"));
    SetGridTitle(grid, 0, 2, QStringLiteral("温度2"));
    SetGridTitle(grid, 0, 3, QStringLiteral("积算时间"));
    SetGridTitle(grid, 0, 4, QStringLiteral("积算标准值"));
    SetGridTitle(grid, 0, 5, QStringLiteral("积算标准值"));
    SetGridTitle(grid, 0, 6, QStringLiteral("仪表显示值(") + heat + QStringLiteral(")"), 1, 3);
    SetGridTitle(grid, 0, 9, QStringLiteral("误差"));
    // pressureUnit is inserted without added brackets and stands under a heading that switches
    // between temperature and pressure, so the caller must pass the unit that suits the meter
    // kind.
    const QStringList units = {bracketed(flowSignalUnit), pressureUnit, QStringLiteral("(℃)"),
                               QStringLiteral("(s)"),     bracketed(TotalUnit(f.ezhi)), bracketed(heat),
                               QStringLiteral("初始值"),   QStringLiteral("终止值"), QStringLiteral("差值"),
                               QStringLiteral("(%)")};
    const QList<DataCell> cells = heatCells();
    for (int c = 0; c < 10; ++c) {
        SetGridTitle(grid, 1, c, units[c]);
        const QString mask = QLatin1String(cells[c].mask) == QLatin1String("F") ? heatMask(f) : QLatin1String(cells[c].mask);
        SetGridText(grid, 2, c, shown(f.*cells[c].field, mask));
    }
    // The accumulated flow standard value is hidden but still filled in, because
    // ReadAccumulatedHeatGrid reads this column too and would otherwise blank l2bzzzl.
    grid->setColumnHidden(4, true);
    rightAlign(grid, 2);
}

void ReadAccumulatedHeatGrid(const QTableWidget *grid, TotalizerFields *f)
{
    const QList<DataCell> cells = heatCells();
    for (int c = 0; c < 10; ++c)
        f->*cells[c].field = GridText(grid, 2, c);
}

namespace {

// A table's cells under the heading row, right of the fixed columns (which ReadTableGrid
// finds again through the grid's "fixedColumns" property).
void renderTable(QTableWidget *grid, const gridtexts::Grid &rows, int fixedColumns, int gridRows, int cells,
                 const std::function<QString(int, int, const QString &)> &shownAs)
{
    // gridRows counts the heading, so grid row r shows stored row r - 1. shownAs receives the grid
    // row, which starts at 1, and its row tests are written for that.
    for (int r = 1; r < gridRows; ++r)
        for (int c = 0; c < cells; ++c) {
            const QString stored = gridtexts::Cell(rows, r - 1, c);
            SetGridText(grid, r, fixedColumns + c, shownAs(r, c, stored));
        }
    // Without this property ReadTableGrid would get 0 and take the label columns for data.
    grid->setProperty("fixedColumns", fixedColumns);
    for (int r = 1; r < gridRows; ++r)
        for (int c = fixedColumns; c < grid->columnCount(); ++c)
            GridItem(grid, r, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

void RenderCompensationGrid(QTableWidget *grid, const gridtexts::Grid &rows)
{
    // Seven columns are two label columns and five points; ten rows are the heading and three rows
    // for each of three channels.
    ResetGrid(grid, 7, 10, 1);
    SetGridTitle(grid, 0, 0, QStringLiteral("试验点"), 1, 2);
    for (int c = 0; c < 5; ++c)
        SetGridTitle(grid, 0, 2 + c, kCompensationPointNames[c]);
    const QStringList &channels = kChannelNames;
    const QStringList kinds = {QStringLiteral("理论计算值"), QStringLiteral("实测值"), QStringLiteral("误差(%)")};
    for (int ch = 0; ch < 3; ++ch) {
        // Channel ch starts at row 1 + 3 * ch, so the third one (ch = 2) covers rows 7 to 9.
        SetGridTitle(grid, 1 + ch * 3, 0, channels[ch], 3, 1);
        for (int k = 0; k < 3; ++k)
            SetGridTitle(grid, 1 + ch * 3 + k, 1, kinds[k]);
    }
    // Rows 3, 6 and 9 are the error rows and get two decimals; the theoretical and measured rows
    // get four.
    renderTable(grid, rows, 2, 10, 5, [](int row, int, const QString &stored) {
        return shown(stored, row % 3 == 0 ? QStringLiteral("0.00") : QStringLiteral("0.0000"));
    });
    grid->setColumnWidth(2, 120);
}

void RenderOutputSignalGrid(QTableWidget *grid, const gridtexts::Grid &rows)
{
    // Six columns are the label and five points, so kOutputPointNames has to hold five names to
    // fill the heading.
    ResetGrid(grid, 6, 4, 1);
    const QStringList heads = QStringList{QStringLiteral("试验点")} + kOutputPointNames;
    for (int c = 0; c < heads.size(); ++c)
        SetGridTitle(grid, 0, c, heads[c]);
    SetGridTitle(grid, 1, 0, QStringLiteral("理论值"));
    SetGridTitle(grid, 2, 0, QStringLiteral("输出信号()"));
    SetGridTitle(grid, 3, 0, QStringLiteral("误差(%)"));
    renderTable(grid, rows, 1, 4, 5, [](int row, int, const QString &stored) {
        return shown(stored, row == 3 ? QStringLiteral("0.00") : QStringLiteral("0.0000"));
    });
}

void RenderQuantityControlGrid(QTableWidget *grid, const gridtexts::Grid &rows)
{
    ResetGrid(grid, 4, 4, 1);
    const QStringList heads = QStringList{QStringLiteral("试验点")} + kQuantityPointNames;
    for (int c = 0; c < heads.size(); ++c)
        SetGridTitle(grid, 0, c, heads[c]);
    SetGridTitle(grid, 1, 0, QStringLiteral("理论值"));
    SetGridTitle(grid, 2, 0, QStringLiteral("实测值"));
    SetGridTitle(grid, 3, 0, QStringLiteral("误差(%)"));
    // Texts appear exactly as stored, with no mask, unlike in the other two tables.
    renderTable(grid, rows, 1, 4, 3, [](int, int, const QString &stored) { return stored; });
}

// Returns the data rows without headings and labels. If every cell is empty the result has no rows
// at all, so an untouched table differs from a filled one; a single filled cell keeps all rows,
// blank ones included, and thus their positions.
gridtexts::Grid ReadTableGrid(const QTableWidget *grid)
{
    const int fixed = grid->property("fixedColumns").toInt();
    gridtexts::Grid rows;
    bool any = false;
    for (int r = 1; r < grid->rowCount(); ++r) {
        QStringList row;
        for (int c = fixed; c < grid->columnCount(); ++c) {
            row << GridText(grid, r, c);
            any = any || !row.last().isEmpty();
        }
        rows << row;
    }
    return any ? rows : gridtexts::Grid();
}

// Cells follow the order of table.columns(), the positional order in which StoreMemoryTableRows
// hands rows back.
gridtexts::Grid MemoryTableRows(const MemoryTable &table)
{
    gridtexts::Grid rows;
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList row;
        for (const QString &column : table.columns())
            row << table.value(r, column);
        rows << row;
    }
    return rows;
}

// Replaces the whole content: old rows go first, so an empty grid, as ReadTableGrid returns for a
// blank table, leaves the table without rows.
void StoreMemoryTableRows(MemoryTable &table, const gridtexts::Grid &rows)
{
    table.clearRows();
    for (const QStringList &row : rows)
        table.appendRow(row);
}

} // namespace flow
