/*
 * Works out the figures of the two aneroid tests from grids of texts. The temperature test reduces
 * each of its two rows to a temperature and a pressure difference in CoefficientRow, and
 * TemperatureCoefficient turns the pair into the coefficient fbl. IndicationErrors takes fbl back
 * as text and applies it to each point through IndicationRow, so the temperature test has to be
 * computed first. AneroidPoints chooses the points those rows start from. DeriveAneroid repeats
 * both computations on a stored record through the same row functions, so a change to a row
 * formula reaches the buttons and the derived figures together.
 */
#include "aneroid_barometer_math.h"

#include "numtext.h"
#include "publicfun.h"

namespace barometers {

namespace {

// The pressure that JJG 272 wants among the barometer points whatever the step.
constexpr double kReferencePressure = 1010;
// Longest run of barometer points a range gives.
constexpr int kMaxCandidates = 100;

// Names a cell by its data row counted from 1: with two title rows, grid row 2 is called 第1行. A
// column outside the list gives an empty caption.
QString CoefficientCellName(int row, int column)
{
    static const QStringList captions{QStringLiteral("指示值"), QStringLiteral("修正值"), QStringLiteral("气压值"),
                                      QStringLiteral("温度值"), QStringLiteral("气压示值"), QStringLiteral("气压差值")};
    return QStringLiteral("温度系数第%1行的“").arg(row - kAneroidHeaderRows + 1) + captions.value(column) + u'”';
}

QString IndicationCellName(int row, int column)
{
    // The order follows the grid's columns. The instrument's pressure at index 6 carries its full
    // name, so a message can't be mistaken for the standard's 气压值 at index 2.
    static const QStringList captions{QStringLiteral("指示值"),       QStringLiteral("修正值"),
                                      QStringLiteral("气压值"),       QStringLiteral("温度值"),
                                      QStringLiteral("气压示值"),     QStringLiteral("温度系数修正值"),
                                      QStringLiteral("空盒气压表气压值"), QStringLiteral("气压差值"),
                                      QStringLiteral("气压差值平均值")};
    return QStringLiteral("示值检定第%1行的“").arg(row - kAneroidHeaderRows + 1) + captions.value(column) + u'”';
}

} // namespace

gridtexts::NumberCells CoefficientNumberCells()
{
    // Every cell below the headings: the readings and what the computation writes from them.
    return {gridtexts::ColumnsFrom(kAneroidHeaderRows, {0, 1, 2, 3, 4, 5}), CoefficientCellName};
}

gridtexts::NumberCells IndicationNumberCells()
{
    return {gridtexts::ColumnsFrom(kAneroidHeaderRows, {0, 1, 2, 3, 4, 5, 6, 7, 8}), IndicationCellName};
}

Grid RenderIndicationGrid(const Grid &rows, const QString &format)
{
    const QString groupIndent(26, u' ');
    Grid grid{{groupIndent + QStringLiteral("气压标准器"), QString(), QString(), QStringLiteral("标准温度计"),
               groupIndent + QStringLiteral("空盒气压表"), QString(), QString(), QStringLiteral("\r气压差值/hPa"),
               QStringLiteral("\r气压差值平均值/hPa")},
              {QStringLiteral("指示值/hPa"), QStringLiteral("修正值/hPa"), QStringLiteral("气压值/hPa"),
               QStringLiteral("温度值/℃"), QStringLiteral("气压示值/hPa"), QStringLiteral("温度系数修正值/hPa"),
               QStringLiteral("气压值/hPa"), QString(), QString()}};
    for (const QStringList &stored : rows) {
        // The row starts with all nine cells, and value(c) gives an empty text past the end of a
        // short stored row, so incomplete rows come out padded.
        QStringList row(kIndicationColumns, QString());
        for (int c = 0; c < kIndicationColumns; ++c)
            row[c] = ShownValue(format, stored.value(c));
        grid << row;
    }
    // Leaves the operator a line to type in. While its point stays blank, IndicationErrors passes
    // over it.
    if (rows.isEmpty())
        grid << QStringList(kIndicationColumns, QString());
    return grid;
}

Grid RenderCoefficientGrid(const Grid &rows, const QString &format)
{
    Grid grid{{QString(24, u' ') + QStringLiteral("气压标准器"), QString(), QString(), QStringLiteral("  标准温度计"),
               QString(13, u' ') + QStringLiteral("被检仪器"), QString()},
              {QStringLiteral(" 指示值/hPa"), QStringLiteral(" 修正值/hPa"), QStringLiteral(" 气压值/hPa"),
               QStringLiteral("  温度值/℃"), QStringLiteral(" 气压示值/hPa"), QStringLiteral(" 气压差值/hPa")}};
    for (int n = 0; n < 2; ++n) {
        QStringList row(kCoefficientColumns, QString());
        // A missing stored row reads as an empty list and gives a blank data row; a third or later
        // stored row is not shown.
        const QStringList stored = rows.value(n);
        row[0] = stored.value(0);
        for (int c = 1; c < kCoefficientColumns; ++c)
            row[c] = ShownValue(format, stored.value(c));
        grid << row;
    }
    return grid;
}

QString AneroidValueFormat(const QString &xh1)
{
    return pressure::ValueFormat(xh1);
}

// Reads columns 1 to 4 only; column 0 plays no part in the result. With pressure 1000.0,
// correction 0.3 and reading 999.8 the difference is 0.5. The caller gets it before formatting, so
// the coefficient doesn't inherit the rounding of the cell.
Outcome CoefficientRow(Grid *grid, int r, const QString &format, double *temperature, double *difference)
{
    CellReader cells(*grid, CoefficientCellName);
    double correction = 0, pressure = 0, reading = 0;
    if (!cells.number(r, 1, &correction) || !cells.number(r, 2, &pressure) || !cells.number(r, 3, temperature)
        || !cells.number(r, 4, &reading))
        return cells.failure();
    *difference = Clean(pressure + correction - reading);
    SetCell(grid, r, 5, FormatValue(format, *difference));
    return {};
}

// Example: temperatures 10 and 30 with differences 0.5 and 1.5 give sz6 = 20, scz0 = 1 and fbl = 1
// / 20 = 0.05. A stop in the second row leaves the first row's difference already written in the
// grid and the result fields untouched.
Outcome TemperatureCoefficient(const QString &lc0, const QString &lc1, Grid *grid, const QString &format,
                               CoefficientResult *result)
{
    // The limits are read only so that an unusable range stops the computation; neither enters the
    // formulas.
    double low = 0, high = 0;
    if (Outcome o = gridtexts::ReadFieldNumber(lc0, QStringLiteral("lc0"), QStringLiteral("量程下限"), &low, true); !o.ok)
        return o;
    if (Outcome o = gridtexts::ReadFieldNumber(lc1, QStringLiteral("lc1"), QStringLiteral("量程上限"), &high, true); !o.ok)
        return o;
    double t[2] = {}, dp[2] = {};
    for (int i = 0; i < 2; ++i)
        if (Outcome o = CoefficientRow(grid, kAneroidHeaderRows + i, format, &t[i], &dp[i]); !o.ok)
            return o;
    const double dt = Clean(t[1] - t[0]);
    result->sz6 = FormatValue(format, dt);
    result->scz0 = FormatValue(format, Clean(dp[1] - dp[0]));
    // Emptied before the division is decided, so a result object used before can't hand back an
    // old coefficient when the temperatures are equal.
    result->fbl.clear();
    // Guards the division below. The failure points at the temperature of the second data row,
    // column 3.
    if (SameDecimal(dt, 0))
        return Outcome::cellFailure(QStringLiteral("两次温度值相同，无法计算温度系数，请检查温度值！"),
                                    kAneroidHeaderRows + 1, 3);
    result->fbl = FormatValue(format, Clean((dp[1] - dp[0]) / dt));
    return {};
}

QList<double> BarographPoints(double lc1)
{
    // The comparison is strict: an upper limit of exactly 960 takes the lower set, which ends at
    // 960.
    if (CompareDecimal(lc1, 960) > 0)
        return {960, 990, 1010, 1030, 1050};
    return {870, 900, 920, 940, 960};
}

// Example: 800 to 1050 by 50 gives 850, 900, 950, 1000, then 1010 since it lies 10 above 1000.
// Counting on from 1010, the next candidate 1060 is over the limit, and 1050 closes the list
// because it lies 40, less than a step, above 1010. The lower limit itself is not a point.
QList<double> BarometerPoints(double lc0, double lc1, int step)
{
    QList<double> points;
    if (step <= 0)
        return points;
    double base = lc0;
    int multiple = 0;
    bool inserted = false;
    for (int k = 1; k <= kMaxCandidates; ++k) {
        // Each candidate is a multiple of the step from the base instead of a running sum, so
        // rounding errors don't build up along the list.
        const double candidate = Clean(base + ++multiple * step);
        if (CompareDecimal(candidate, lc1) > 0)
            break;
        points << candidate;
        // The upper limit is already in the list here; returning at once keeps it from appearing
        // twice.
        if (SameDecimal(candidate, lc1))
            return points;
        const double gap = kReferencePressure - candidate;
        // True only when 1010 lies strictly between this candidate and the next. A candidate of
        // exactly 1010 has gap 0 and needs no insertion.
        if (!inserted && CompareDecimal(gap, 0) > 0 && CompareDecimal(gap, step) < 0) {
            inserted = true;
            // With 800 to 1005 by 50, 1010 would follow 1000 but is out of range. The loop ends
            // there and the closing step below adds 1005.
            if (CompareDecimal(kReferencePressure, lc1) > 0)
                break;
            points << kReferencePressure;
            if (SameDecimal(kReferencePressure, lc1))
                return points;
            // Counting restarts here, so after 1010 a step of 50 leads to 1060 and not to 1050.
            base = kReferencePressure;
            multiple = 0;
        }
    }
    // An empty list must be ruled out first, since last() needs an element. It arises when the
    // first step already passes the upper limit.
    if (!points.isEmpty() && CompareDecimal(points.last(), lc1) < 0 && CompareDecimal(lc1 - points.last(), step) < 0)
        points << lc1;
    return points;
}

// The output list is assigned only on success, so a refusal leaves the caller's list as it was.
Outcome AneroidPoints(const QString &lc0, const QString &lc1, const QString &lcdw, const QString &scz6,
                      const QString &bcfs, QList<double> *points)
{
    double low = 0, high = 0;
    if (Outcome o = pressure::CheckRange(lc0, lc1, lcdw, &low, &high); !o.ok)
        return o;
    if (IsBlank(scz6))
        return Outcome::fieldFailure(QStringLiteral("请选择设备类型!"), QStringLiteral("scz6"), true);
    // A barograph is done here, before the step is looked at, so a blank bcfs doesn't stop it.
    // Every other non-blank kind goes on as a barometer.
    if (scz6.trimmed() == kBarograph) {
        *points = BarographPoints(high);
        return {};
    }
    bool isInteger = false;
    // Only whole numbers pass: 20 is accepted, 20.5 and a blank text are refused.
    const int step = bcfs.trimmed().toInt(&isInteger);
    // A step of 0 or below would give no sequence of points at all.
    if (!isInteger || step <= 0)
        return Outcome::fieldFailure(QStringLiteral("请选择间隔点！"), QStringLiteral("bcfs"));
    *points = BarometerPoints(low, high, step);
    return {};
}

Grid IndicationRowsFromPoints(const QList<double> &points)
{
    Grid rows;
    for (double p : points) {
        QStringList row(kIndicationColumns, QString());
        row[0] = GeneralNumberText(p);
        rows << row;
    }
    return rows;
}

bool IndicationHasReadings(const Grid &grid)
{
    // Starts at column 1 because freshly set points fill column 0 alone and must not count as
    // readings.
    for (int r = kAneroidHeaderRows; r < grid.size(); ++r)
        for (int c = 1; c < grid[r].size(); ++c)
            if (!IsBlank(grid[r][c]))
                return true;
    return false;
}

// All four inputs are read before anything is written, so a refused row keeps its old results.
// Example: point 1000, correction 0.2, temperature 20, reading 998.7 and k = 0.05 give a standard
// pressure of 1000.2, a temperature correction of 1.0, an instrument pressure of 999.7 and a
// difference of 0.5.
Outcome IndicationRow(Grid *grid, int r, double k, const QString &format)
{
    CellReader cells(*grid, IndicationCellName);
    double p0 = 0, c = 0, t = 0, reading = 0;
    if (!cells.number(r, 0, &p0) || !cells.number(r, 1, &c) || !cells.number(r, 3, &t) || !cells.number(r, 4, &reading))
        return cells.failure();
    const double standard = Clean(p0 + c);
    const double correction = Clean(t * k);
    const double instrument = Clean(reading + t * k);
    SetCell(grid, r, 2, FormatValue(format, standard));
    SetCell(grid, r, 5, FormatValue(format, correction));
    SetCell(grid, r, 6, FormatValue(format, instrument));
    // Taken from the numbers and not from the formatted cells, so with a coarse format it can
    // differ in the last digit from subtracting the two shown pressures.
    SetCell(grid, r, 7, FormatValue(format, Clean(standard - instrument)));
    return {};
}

Outcome IndicationErrors(const QString &fbl, Grid *grid, const QString &format)
{
    if (IsBlank(fbl))
        return Outcome::fieldFailure(QStringLiteral("请先检定温度系数！"), QStringLiteral("fbl"));
    double k = 0;
    // The coefficient arrives as field text, so it may hold something that is no number; that is
    // refused before any row is touched.
    if (!ParseDecimal(fbl.trimmed(), &k))
        return Outcome::fieldFailure(QStringLiteral("温度系数“") + fbl.trimmed() + QStringLiteral("”不是有效的数字！"),
                                     QStringLiteral("fbl"));
    for (int r = kAneroidHeaderRows; r < grid->size(); ++r) {
        // A row without a point is skipped, not refused, so a blank line between points doesn't
        // stop the rows after it.
        if (IsBlank(Cell(*grid, r, 0)))
            continue;
        if (Outcome o = IndicationRow(grid, r, k, format); !o.ok)
            return o;
    }
    return {};
}

// The position in this list is the grid column: DeriveAneroid loads the cells and names its
// figures by it, so the order must follow the grid.
QStringList IndicationStoredColumns()
{
    return {QStringLiteral("bzz"),  QStringLiteral("xz11"), QStringLiteral("xz12"),
            QStringLiteral("xz21"), QStringLiteral("xz22"), QStringLiteral("xz31"),
            QStringLiteral("xz32"), QStringLiteral("xz41"), QStringLiteral("xz42")};
}

QStringList CoefficientStoredColumns()
{
    return {QStringLiteral("bzz"),   QStringLiteral("xz111"), QStringLiteral("xz112"),
            QStringLiteral("xz121"), QStringLiteral("xz122"), QStringLiteral("xz131")};
}

// Unlike the buttons, this doesn't stop at the first unusable row. Such a row gives blank figures
// and the others are still worked out.
derivation::Figures DeriveAneroid(const derivation::StoredRecord &record)
{
    derivation::Figures out;
    const auto add = [&out](const QString &table, int row, const QString &column, const QString &value,
                            const QString &button) {
        out << derivation::Figure{{table, row, column}, value, button, QString()};
    };
    // The stored rows of a table as its grid holds them (every stored digit: the grid pads,
    // never rounds), under the grid's two title rows.
    const auto gridOf = [&record](const QString &table, const QStringList &columns, int rows) {
        // The blank title rows keep the row numbers equal to those on screen, so the row functions
        // work here unchanged.
        Grid grid(kAneroidHeaderRows, QStringList(columns.size(), QString()));
        for (int r = 0; r < rows; ++r) {
            QStringList row;
            for (const QString &column : columns)
                row << record.cell(table, r, column);
            grid << row;
        }
        return grid;
    };

    // "温系计算": each row's pressure difference, then the temperature difference, the
    // differences' difference and the coefficient, once both rows are worked (and the
    // temperatures differ, for the coefficient).
    const QString coefficient = QStringLiteral("温系计算");
    const QString format = AneroidValueFormat(record.field(QStringLiteral("xh1")));
    const int stored = record.rowCount(kCoefficientRows);
    Grid temperatures = gridOf(kCoefficientRows, CoefficientStoredColumns(), 2);
    double t[2] = {}, dp[2] = {};
    bool both = true;
    for (int i = 0; i < 2; ++i) {
        // Called before the results are joined, so the second row is still worked when the first
        // one fails.
        const bool worked = CoefficientRow(&temperatures, kAneroidHeaderRows + i, format, &t[i], &dp[i]).ok;
        both = both && worked;
        // Two rows are always tried, but a figure is given only for a row the record really has.
        if (i < stored)
            add(kCoefficientRows, i, QStringLiteral("xz131"), worked ? Cell(temperatures, kAneroidHeaderRows + i, 5) : QString(),
                coefficient);
    }
    // Equal temperatures still give the two differences; they leave no coefficient.
    const double dt = Clean(t[1] - t[0]);
    // Without both rows dt rests on the zeros the arrays start with, so it may be used only when
    // both is true.
    const bool distinct = both && !SameDecimal(dt, 0);
    add(QString(), -1, QStringLiteral("sz6"), both ? FormatValue(format, dt) : QString(), coefficient);
    add(QString(), -1, QStringLiteral("scz0"), both ? FormatValue(format, Clean(dp[1] - dp[0])) : QString(),
        coefficient);
    add(QString(), -1, QStringLiteral("fbl"), distinct ? FormatValue(format, Clean((dp[1] - dp[0]) / dt)) : QString(),
        coefficient);

    // "误差计算": each point's pressures, correction and difference with the coefficient as the
    // record holds it; none without one.
    double k = 0;
    // Uses the stored text and not the coefficient worked out above, as the button does; the
    // points thus agree with the rounded value in the record.
    const QString fbl = record.field(QStringLiteral("fbl"));
    const bool coefficientGiven = !IsBlank(fbl) && ParseDecimal(fbl.trimmed(), &k);
    const QStringList columns = IndicationStoredColumns();
    const int points = record.rowCount(kIndicationRows);
    Grid indication = gridOf(kIndicationRows, columns, points);
    for (int r = 0; r < points; ++r) {
        const int at = kAneroidHeaderRows + r;
        if (IsBlank(Cell(indication, at, 0)))
            continue;
        const bool worked = coefficientGiven && IndicationRow(&indication, at, k, record.field(QStringLiteral("scz2"))).ok;
        // These are the four columns IndicationRow writes. A row that can't be worked gives four
        // blank figures.
        for (int c : {2, 5, 6, 7})
            add(kIndicationRows, r, columns.at(c), worked ? Cell(indication, at, c) : QString(), QStringLiteral("误差计算"));
    }
    return out;
}

} // namespace barometers
