/*
 * Turns the texts of a digital barometer record into test points, a reading grid, the mean, error
 * and hysteresis of each point, and the figures that follow from a stored record. Points become
 * data rows, rows become display texts below three header rows, and the computation reads that
 * grid and writes its results back into the same rows. The button's computation and the derivation
 * from a stored record share one routine for a point, so a point is worked alike in both. Refusals
 * come back as an Outcome, and a grid may by then be partly written.
 */
#include "digital_barometer_math.h"

#include "numtext.h"
#include "point_math.h"
#include "publicfun.h"

#include <cmath>

namespace barometers {

namespace {

// Names a cell for a refusal message. The row is a grid row with the headers counted, so row 3
// reads as point 1. Column 19 has no caption and would give empty quotes, since value() returns an
// empty text past the list's end.
QString DigitalCellName(int row, int column)
{
    static const QStringList captions{
        QStringLiteral("序号"), QStringLiteral("第一次压力循环正行程标准器示值"),
        QStringLiteral("第一次压力循环正行程气压计示值"), QStringLiteral("第一次压力循环反行程标准器示值"),
        QStringLiteral("第一次压力循环反行程气压计示值"), QStringLiteral("第二次压力循环正行程标准器示值"),
        QStringLiteral("第二次压力循环正行程气压计示值"), QStringLiteral("第二次压力循环反行程标准器示值"),
        QStringLiteral("第二次压力循环反行程气压计示值"), QStringLiteral("标准器示值平均值"),
        QStringLiteral("标准器修正值"), QStringLiteral("气压计示值平均值"), QStringLiteral("高度差修正值"),
        QStringLiteral("正行程示值误差平均值"), QStringLiteral("反行程示值误差平均值"), QStringLiteral("回程误差最大值"),
        QStringLiteral("正/反行程示值误差平均值最大值"), QStringLiteral("稳定性"), QStringLiteral("示值修正值")};
    return QStringLiteral("第%1个检定点的“").arg(row - kDigitalHeaderRows + 1) + captions.value(column) + u'”';
}

} // namespace

// The hidden point in column 19 is left out, so it is not among the cells checked as numbers.
gridtexts::NumberCells DigitalNumberCells()
{
    // The readings, the corrections, the means and errors the computation writes, and the
    // stability and correction typed beside them; column 0 is the row's ordinal.
    return {gridtexts::ColumnsFrom(kDigitalHeaderRows, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}),
            DigitalCellName};
}

// Writes the list only on success; after a refusal the caller's points are as they were.
Outcome DigitalPoints(const QString &lc0, const QString &lc1, const QString &lcdw, QList<double> *points)
{
    double low = 0, high = 0;
    if (Outcome o = pressure::CheckRange(lc0, lc1, lcdw, &low, &high); !o.ok)
        return o;
    // The two flags follow the signs of the range ends: 800 to 1100 passes false and true, -100 to
    // 100 passes true and true.
    const auto proposed = SidePoints(GeneralNumberText(low), GeneralNumberText(high), 6, 6, low < 0, high > 0,
                                     QStringLiteral("0.00"), 10);
    if (!proposed)
        return Outcome::fieldFailure(PointInputMessage(), QStringLiteral("lc0"), true);
    *points = *proposed;
    return {};
}

// Makes fresh rows, so readings taken at earlier points are not carried over.
Grid DigitalRowsFromPoints(const QList<double> &points)
{
    Grid rows;
    for (int i = 0; i < points.size(); ++i) {
        QStringList row(kDigitalColumns, QString());
        row[0] = QString::number(i + 1);
        row[1] = GeneralNumberText(points[i]);
        // The same text goes into the first standard reading and the hidden column, so the nominal
        // point remains when the operator types the real reading over column 1.
        row[kDigitalPointColumn] = row[1];
        rows << row;
    }
    return rows;
}

// The order is the grid's: column c is entry c - 1, so the 19 names fill columns 1 to 19.
// DeriveDigital relies on this both when it fills a row and when it names a result; a reordering
// would put values under the wrong column.
QStringList DigitalStoredColumns()
{
    return {QStringLiteral("b11"),   QStringLiteral("q11"),   QStringLiteral("b12"),  QStringLiteral("q12"),
            QStringLiteral("b21"),   QStringLiteral("q21"),   QStringLiteral("b22"),  QStringLiteral("q22"),
            QStringLiteral("bavg"),  QStringLiteral("bc"),    QStringLiteral("qavg"), QStringLiteral("qc"),
            QStringLiteral("qavg1"), QStringLiteral("qavg2"), QStringLiteral("qhc"),  QStringLiteral("qwc"),
            QStringLiteral("qwdx"),  QStringLiteral("qxzz"),  QStringLiteral("bzz")};
}

// Builds texts only and leaves the given rows unchanged. Header rows come first, so reading row n
// lands on grid row n + 3.
Grid DigitalRenderGrid(const Grid &rows, const QString &unit, const QString &format, const QString &resultFormat,
                       bool redraw)
{
    Grid grid(kDigitalHeaderRows, QStringList(kDigitalColumns, QString()));
    const QString standard = QStringLiteral("\r标准器\r 示值");
    const QString barometer = QStringLiteral("\r气压计\r 示值");
    const QString rising = QStringLiteral("    正行程 ");
    const QString falling = QStringLiteral("    反行程 ");
    grid[0][0] = QStringLiteral("\r\r\r序\r号");
    grid[0][1] = QStringLiteral("        第一次压力循环 ") + unit;
    grid[0][5] = QStringLiteral("        第二次压力循环 ") + unit;
    grid[0][9] = QStringLiteral("\r 标准器 ") + unit;
    grid[0][11] = QStringLiteral("                         气压计 ") + unit;
    // The two cycles start at columns 1 and 5. Within each, the first pair is rising and the
    // second falling, and the even offsets are the standard, so column 7 is the standard and
    // column 8 the barometer of the second falling run.
    for (int c : {1, 5}) {
        grid[1][c] = rising;
        grid[1][c + 2] = falling;
        for (int i = 0; i < 4; ++i)
            grid[2][c + i] = i % 2 == 0 ? standard : barometer;
    }
    grid[2][9] = QStringLiteral("\r 示值\r平均值");
    grid[2][10] = QStringLiteral("修正值");
    grid[1][11] = QStringLiteral("\r\r 示值\r平均值");
    grid[1][12] = QStringLiteral("\r\r高度差\r修正值");
    grid[1][13] = QStringLiteral("正行程");
    grid[1][14] = QStringLiteral("反行程");
    grid[2][13] = QStringLiteral("\r 示值\r 误差\r平均值");
    grid[2][14] = grid[2][13];
    grid[1][15] = QStringLiteral("\r 回程\r 误差\r最大值");
    grid[1][16] = QStringLiteral("正/反\r行程示\r值误差\r平均值\r最大值");
    grid[1][17] = QStringLiteral("稳定性");
    grid[1][18] = QStringLiteral("\r\r 示值\r修正值");
    for (int n = 0; n < rows.size(); ++n) {
        QStringList row(kDigitalColumns, QString());
        row[0] = QString::number(n + 1);
        for (int c = 1; c < kDigitalColumns; ++c) {
            // A result stays at the decimals 误差计算 writes it in, whatever the report format.
            const QString &mask = kDigitalResultColumns.contains(c) ? resultFormat : format;
            // The value() lookup gives an empty text for a row shorter than the grid, so short
            // rows draw as blanks.
            row[c] = redraw ? gridtexts::PaddedValue(mask, rows[n].value(c)) : ShownValue(mask, rows[n].value(c));
        }
        grid << row;
    }
    // The placeholder row has a blank column 0, which is how DigitalErrors knows to skip it.
    if (rows.isEmpty())
        grid << QStringList(kDigitalColumns, QString());
    return grid;
}

// Compares the whole text, so a device type with an extra space or another wording gives an empty
// basis.
QString DigitalMethodBasis(const QString &jdff)
{
    struct Row {
        const char16_t *type;
        const char16_t *basis;
    };
    static const Row table[] = {
        {u"数字式气压计", u"《JJG 1084-2013 数字式气压计》"},
        {u"精密压力表", u"《JJG 49-2013 弹性元件式精密压力表和真空表》"},
        {u"压力变送器", u"《JJG 882-2015 压力变送器检定规程》"},
        {u"压力控制器", u"《JJG 544-2011 压力控制器检定规程》"},
        {u"数字压力计", u"《JJG 875-2019 数字压力计》"},
    };
    for (const Row &row : table)
        if (jdff == QString::fromUtf16(row.type))
            return QString::fromUtf16(row.basis);
    return {};
}

// The keys are whole class texts, not numbers: "0.2级" gives 2.0 hPa and "0.02级" gives 0.2. The
// table is built on the first call and shared by the button and the derivation.
const gridtexts::ClassTable<double> &DigitalClassTable()
{
    static const gridtexts::ClassTable<double> table{{u"0.01级", 0.1}, {u"0.02级", 0.2}, {u"0.03级", 0.3},
                                                     {u"0.04级", 0.4}, {u"0.05级", 0.5}, {u"0.1级", 1.0},
                                                     {u"0.2级", 2.0},  {u"0.5级", 5.0}};
    return table;
}

// Reads the eight readings before it writes anything, so a bad reading leaves the row untouched. A
// bad correction can stop it after a blank one has been set to 0. The means and errors are written
// only when all ten inputs are numbers.
Outcome DigitalPointErrors(Grid *grid, int r, const QString &format, double *hysteresis)
{
    CellReader cells(*grid, DigitalCellName);
    // Slot 0 stays unused so that an index here equals the grid column.
    double v[9] = {};
    for (int c = 1; c <= 8; ++c)
        if (!cells.number(r, c, &v[c]))
            return cells.failure();
    const double b11 = v[1], q11 = v[2], b12 = v[3], q12 = v[4], b21 = v[5], q21 = v[6], b22 = v[7], q22 = v[8];
    // Blank corrections mean none and are written as 0.
    double corrections[2] = {};
    for (int i = 0; i < 2; ++i) {
        const int c = i == 0 ? 10 : 12;
        // The blank is filled before the cell is read, because a blank cell does not read as a
        // number.
        if (IsBlank(Cell(*grid, r, c)))
            SetCell(grid, r, c, FormatValue(format, 0));
        if (!cells.number(r, c, &corrections[i]))
            return cells.failure();
    }
    const double bc = corrections[0], qc = corrections[1];
    // Each cycle is corrected on its own and the two are averaged. With b11 = b21 = 1000.0, q11 =
    // 1000.2, q21 = 1000.4, bc = 0.1 and qc = 0, the cycles give 0.1 and 0.3, so the rising error
    // is 0.2.
    const double rising = Clean(((q11 - b11 - bc + qc) + (q21 - b21 - bc + qc)) / 2);
    const double falling = Clean(((q12 - b12 - bc + qc) + (q22 - b22 - bc + qc)) / 2);
    // Hysteresis compares the barometer's own readings within a cycle. With q11 = 1000.2, q12 =
    // 1000.5, q21 = 1000.4 and q22 = 1000.3 the differences are 0.3 and 0.1, and 0.3 is kept.
    double largest = std::fabs(q11 - q12);
    if (CompareDecimal(std::fabs(q21 - q22), largest) > 0)
        largest = std::fabs(q21 - q22);
    *hysteresis = Clean(largest);
    // The falling mean stays on a tie.
    const double error = CompareDecimal(std::fabs(rising), std::fabs(falling)) > 0 ? rising : falling;
    SetCell(grid, r, 9, FormatValue(format, Clean((b11 + b12 + b21 + b22) / 4)));
    SetCell(grid, r, 11, FormatValue(format, Clean((q11 + q12 + q21 + q22) / 4)));
    SetCell(grid, r, 13, FormatValue(format, rising));
    SetCell(grid, r, 14, FormatValue(format, falling));
    SetCell(grid, r, 15, FormatValue(format, *hysteresis));
    // The sign is kept: a rising 0.2 and a falling -0.3 give -0.3.
    SetCell(grid, r, 16, FormatValue(format, error));
    return {};
}

// Works the grid in place and stops at the first row that fails. By then fbl is set and scz0 is
// empty, so a caller must look at the Outcome before using the result.
Outcome DigitalErrors(const QString &sfsj, const QString &lc0, const QString &lc1, Grid *grid,
                      const QString &format, DigitalResult *result)
{
    double classError = 0;
    if (Outcome o = DigitalClassTable().lookUp(sfsj, &classError); !o.ok)
        return o;
    double low = 0, high = 0;
    // The ends are only checked to be numbers. The upper limit comes first, so it is the one
    // reported when both are wrong.
    if (Outcome o = gridtexts::ReadFieldNumber(lc1, QStringLiteral("lc1"), QStringLiteral("量程上限"), &high, true); !o.ok)
        return o;
    if (Outcome o = gridtexts::ReadFieldNumber(lc0, QStringLiteral("lc0"), QStringLiteral("量程下限"), &low, true); !o.ok)
        return o;
    result->fbl = QStringLiteral("±") + FormatFloat(QStringLiteral("0.0"), classError);
    result->scz0.clear();

    double largestHysteresis = 0;
    for (int r = kDigitalHeaderRows; r < grid->size(); ++r) {
        // A row without a serial number is no point; this passes over the placeholder of an empty
        // grid.
        if (IsBlank(Cell(*grid, r, 0)))
            continue;
        double hysteresis = 0;
        if (Outcome o = DigitalPointErrors(grid, r, format, &hysteresis); !o.ok)
            return o;
        if (CompareDecimal(hysteresis, largestHysteresis) > 0)
            largestHysteresis = hysteresis;
    }
    // Compared unrounded over the rows and formatted once here. A grid without points gives zero
    // in the format.
    result->scz0 = FormatValue(format, largestHysteresis);
    return {};
}

// Recomputes on a private grid, so the record is not changed, not even where a blank correction is
// worked as 0.
derivation::Figures DeriveDigital(const derivation::StoredRecord &record)
{
    const QString format = gridtexts::ValueFormat(record.field(QStringLiteral("xh1")));
    const QStringList columns = DigitalStoredColumns();
    derivation::Figures out;
    const QString button = QStringLiteral("误差计算");
    const auto add = [&out, &button](const QString &table, int row, const QString &column, const QString &value) {
        out << derivation::Figure{{table, row, column}, value, button, QString()};
    };
    double classError = 0;
    const bool classed = DigitalClassTable().lookUp(record.field(QStringLiteral("sfsj")), &classError).ok;
    // An empty table name with row -1 marks a field of the record itself, not a cell of the
    // reading rows.
    add(QString(), -1, QStringLiteral("fbl"),
        classed ? QStringLiteral("±") + FormatFloat(QStringLiteral("0.0"), classError) : QString());

    // The rows as the grid holds them (every stored digit: the grid pads, never rounds), each
    // worked as 误差计算 works it.
    Grid grid(kDigitalHeaderRows, QStringList(kDigitalColumns, QString()));
    const int rows = record.rowCount(kDigitalRows);
    for (int r = 0; r < rows; ++r) {
        // The serial number is not stored, so it is made again here to keep the stored columns
        // starting at column 1.
        QStringList row{QString::number(r + 1)};
        for (const QString &column : columns)
            row << record.cell(kDigitalRows, r, column);
        grid << row;
    }
    bool all = true;
    double largest = 0;
    for (int r = 0; r < rows; ++r) {
        const int at = kDigitalHeaderRows + r;
        double hysteresis = 0;
        // Unlike the button, a point that cannot be worked does not end the loop: its results are
        // reported blank, the next points are still worked, and only scz0 is withheld.
        const bool worked = DigitalPointErrors(&grid, at, format, &hysteresis).ok;
        all = all && worked;
        if (worked && CompareDecimal(hysteresis, largest) > 0)
            largest = hysteresis;
        // Grid column 9 is entry 8 of the stored names, bavg.
        for (int c : kDigitalResultColumns)
            add(kDigitalRows, r, columns.at(c - 1), worked ? Cell(grid, at, c) : QString());
    }
    // Without rows the flag stays true, so an empty record yields a formatted zero, as the button
    // does.
    add(QString(), -1, QStringLiteral("scz0"), all ? FormatValue(format, largest) : QString());
    return out;
}

} // namespace barometers
