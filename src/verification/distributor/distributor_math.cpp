/*
 * Turns a distributor's output range, accuracy class and readings into check points, errors, an
 * allowed error and a pass or fail verdict, for one or two loops. Data has two shapes: stored
 * rows, ten a loop with the downward half in reverse order, and a grid with one column a point;
 * RenderGrid and ReadGrid convert between them. Theoretical values come from the range, WorkPoints
 * sets the readings against them, and both the errors and the verdict build on its result. Derive
 * follows the same path for a stored record. A function that returns a failed Outcome leaves its
 * output arguments as they were.
 */
#include "distributor_math.h"

#include "numtext.h"
#include "point_math.h"
#include "publicfun.h"

#include <cmath>

namespace distributor {

using gridtexts::Cell;
using gridtexts::Clean;
using gridtexts::SetCell;

namespace {

const QString kPass = QStringLiteral("合格");
const QString kFail = QStringLiteral("不合格");
const QString kLineEnd = QStringLiteral("\r\n");

// Grid rows of a loop (0 or 1), counted from the loop's first row.
constexpr int kUpRow = 1;
constexpr int kDownRow = 2;
constexpr int kErrorRow = 3;
constexpr int kHysteresisRow = 4;
// Row 0 holds the headings shared by both loops, so the first loop takes rows 1 to 4 and the
// second 5 to 8: LoopRow(1, kErrorRow) = 1 * 4 + 3 = 7. CellName and NumberCells undo this sum, so
// the three must change together.
constexpr int LoopRow(int loop, int row) { return loop * 4 + row; }

QString LoopName(int loop)
{
    return loop == 0 ? QStringLiteral("回路1") : QStringLiteral("回路2");
}

// Tells the loops from the grid's height alone: RenderGrid makes 5 rows for one loop and 9 for
// two, so the limit of 6 separates them.
int LoopsOf(const Grid &grid)
{
    return grid.size() > 6 ? 2 : 1;
}

// The allowance of the record's class over its output span, after the class and the range
// checks (a class given without "级" means the same class).
Outcome ReadAllowance(const Fields &f, bool firstPage, double *allowance)
{
    // firstPage goes through to the class and range check unchanged: the allowed error is worked
    // with false, the verdict and Derive with true.
    const gridtexts::ClassRange range{
        .sfsj = gridtexts::CompleteClassText(f.sfsj), .lc0 = f.lc0, .lc1 = f.lc1, .firstPage = firstPage};
    double percent = 0, span = 0;
    if (Outcome o = gridtexts::CheckClassAndRange(ClassTable(), range, &percent, &span); !o.ok)
        return o;
    *allowance = Allowance(percent, span, f.lcdw);
    return {};
}

QString Heading(int loop, const QString &unit)
{
    return QStringLiteral("\r\r\r  ") + LoopName(loop) + QStringLiteral("\r  (") + unit + u')';
}

// The headings over the point columns are the input currents in mA whatever the output unit is;
// the unit appears only in each loop's label in column 0. The point cells below row 0 are left to
// RenderGrid.
void WriteHeadings(Grid *grid, int loops, const QString &unit)
{
    SetCell(grid, 0, 0, QStringLiteral("序号"));
    SetCell(grid, 0, 1, QStringLiteral("输入信号(mA)"));
    const QStringList inputs = PointInputs();
    for (int k = 0; k < kPointCount; ++k)
        SetCell(grid, 0, kFirstPointColumn + k, inputs[k]);
    for (int loop = 0; loop < loops; ++loop) {
        SetCell(grid, LoopRow(loop, kUpRow), 0, Heading(loop, unit));
        SetCell(grid, LoopRow(loop, kUpRow), 1, QStringLiteral("正行程"));
        SetCell(grid, LoopRow(loop, kDownRow), 1, QStringLiteral("反行程"));
        SetCell(grid, LoopRow(loop, kErrorRow), 1, QStringLiteral("      测量误差"));
        SetCell(grid, LoopRow(loop, kHysteresisRow), 1, QStringLiteral("      回程误差"));
        SetCell(grid, LoopRow(loop, kUpRow), 2, QStringLiteral("测量结果"));
        SetCell(grid, LoopRow(loop, kDownRow), 2, QStringLiteral("测量结果"));
    }
}


} // namespace

// Names a grid cell for messages by undoing LoopRow. Row 7 in the third point column gives loop (7
// - 1) / 4 = 1, the second one, kind 6 % 4 + 1 = 3, the measuring error, and input 12. Row 0 comes
// out as kind 0, whose caption is empty, and value() gives an empty text for an index out of
// range.
QString CellName(int row, int column)
{
    static const QStringList captions{QString(), QStringLiteral("正行程"), QStringLiteral("反行程"),
                                      QStringLiteral("测量误差"), QStringLiteral("回程误差")};
    const int loop = (row - 1) / 4;
    const int kind = (row - 1) % 4 + 1;
    return LoopName(loop) + QStringLiteral("在输入") + PointInputs().value(column - kFirstPointColumn)
           + QStringLiteral("mA处的“") + captions.value(kind) + QStringLiteral("”");
}

// Describes the number cells of the grid: the point columns from row 1 down. The last function
// limits kNotTested to the upward and downward readings, rows 1, 2, 5 and 6, so the error rows
// don't take it.
gridtexts::NumberCells NumberCells()
{
    QList<int> points;
    for (int c = kFirstPointColumn; c < kGridColumns; ++c)
        points << c;
    // A point not tested holds kNotTested in its readings.
    return {gridtexts::ColumnsFrom(1, points), CellName, {kNotTested}, [](int row, int) {
                const int kind = (row - 1) % 4 + 1;
                return kind == kUpRow || kind == kDownRow;
            }};
}

// The order matters: index k here is also the point column, the theoretical value and the upward
// row of the same point. The number of texts has to match kPointCount, since callers index the
// list up to it.
QStringList PointInputs()
{
    return {QStringLiteral("4"), QStringLiteral("8"), QStringLiteral("12"), QStringLiteral("16"),
            QStringLiteral("20")};
}

QString ValueFormat(const QString &sz0)
{
    return IsBlank(sz0) ? QStringLiteral("0.000") : sz0.trimmed();
}

// Every unit other than "V", an empty one included, gets the 4 to 20 range, so mA gives "(4～20)mA"
// and V gives "(1～5)V".
UnitRange RangeForUnit(const QString &unit)
{
    UnitRange r;
    r.lc0 = unit == QStringLiteral("V") ? QStringLiteral("1") : QStringLiteral("4");
    r.lc1 = unit == QStringLiteral("V") ? QStringLiteral("5") : QStringLiteral("20");
    r.lc = u'(' + r.lc0 + QStringLiteral("～") + r.lc1 + u')' + unit;
    return r;
}

QString RangeText(const QString &lc0, const QString &lc1, const QString &unit)
{
    return lc0 + QStringLiteral("～") + lc1 + unit;
}

// Percentages of the output span by class. The keys carry "级", which is why ReadAllowance
// completes the class text before the lookup.
const gridtexts::ClassTable<double> &ClassTable()
{
    static const gridtexts::ClassTable<double> table{{u"0.1级", 0.1}, {u"0.2级", 0.2}, {u"0.5级", 0.5},
                                                     {u"1.0级", 1.0}, {u"1.5级", 1.5}, {u"2.5级", 2.5}};
    return table;
}

// Class 0.5 over 4 to 20 mA allows 16 * 0.5 / 100 = 0.08 mA. Over 1 to 5 V the share is 4 * 0.5 /
// 100 = 0.02, and a quarter of it leaves 0.005 V.
double Allowance(double percent, double span, const QString &unit)
{
    const double mpe = span * percent / 100;
    // A voltage output is judged against a quarter of the class's share of the span.
    return Clean(unit == QStringLiteral("V") ? mpe / 4 : mpe);
}

// The unit is checked first because Allowance depends on it: without one, a voltage range would be
// given the undivided allowance. For class 0.5 over 4 to 20 mA the text becomes "±0.08mA".
Outcome ComputeAllowedError(const Fields &f, QString *jddj)
{
    if (IsBlank(f.lcdw))
        return Outcome::fieldFailure(QStringLiteral("请选择单位！"), QStringLiteral("lcdw"));
    double allowance = 0;
    if (Outcome o = ReadAllowance(f, false, &allowance); !o.ok)
        return o;
    *jddj = QStringLiteral("±") + GeneralNumberText(allowance) + f.lcdw;
    return {};
}

// The range is checked before SidePoints gets it, as the limits are handed on as numbers turned
// back into text. The count of the points returned is not tested here; RowsFromPoints refuses a
// list that isn't five long.
Outcome ProposePoints(const QString &lc0, const QString &lc1, const QString &lcdw, int negativeCount,
                      QList<double> *points)
{
    double low = 0, high = 0;
    if (Outcome o = gridtexts::CheckRange(lc0, lc1, lcdw, &low, &high); !o.ok)
        return o;
    const auto proposed = SidePoints(GeneralNumberText(low), GeneralNumberText(high), negativeCount, kPointCount,
                                     low < 0, high > 0, QStringLiteral("0.00"), 0);
    if (!proposed)
        return Outcome::fieldFailure(PointInputMessage(), QStringLiteral("lc0"), true);
    *points = *proposed;
    return {};
}

QList<double> ExactPoints(const QList<double> &points, double lc0, double lc1, const QString &mask)
{
    if (points.size() != kPointCount)
        return points;
    QList<double> exact = points;
    for (int k = 0; k < kPointCount; ++k) {
        // The last point takes lc1 itself, so that no floating point error from the division can
        // shift the upper limit.
        const double output = k == kPointCount - 1 ? lc1 : lc0 + k * (lc1 - lc0) / (kPointCount - 1);
        if (FormatFloat(mask, output) == FormatFloat(mask, points.at(k)))
            exact[k] = Clean(output);
    }
    return exact;
}

// Replaces the rows with fresh ones whose readings and errors are empty, so readings held before
// are lost once the points pass the checks. Each loop gets the same ten rows, and a loops value
// other than 2 means one loop.
Outcome RowsFromPoints(const QList<double> &points, const QString &unit, int loops, ReadingRows *rows)
{
    if (points.isEmpty())
        return Outcome::fieldFailure(QStringLiteral("没有检定点，请先计算检定点！"), QString());
    // The grid has five point columns a loop (inputs 4 to 20 mA); more or fewer points would
    // land under the wrong inputs.
    // A lower limit below 0 is where the dialog adds points: the refusal points at it.
    if (points.size() != kPointCount)
        return Outcome::fieldFailure(
            QStringLiteral("配电器每个回路检定5个点（输入4、8、12、16、20mA），现有%1个检定点，请修改检定点或测量下限！")
                .arg(points.size()),
            QStringLiteral("lc0"), true);
    // Turns an output into the input current stored beside it: 2 V stands for 2 * 4 = 8 mA, while
    // other units are taken as equal to the current.
    const double factor = unit == QStringLiteral("V") ? 4 : 1;
    ReadingRows loop;
    for (double p : points)
        loop.append({GeneralNumberText(p), QString(), GeneralNumberText(Clean(p * factor)), QString(), QString()});
    // Appends the downward half as a mirror of the upward one, so rows k and 9 - k of a loop
    // belong to the same point: rows 1 and 8 are both the 8 mA point. RenderGrid, ReadGrid, Derive
    // and BuildRunSteps rely on this order.
    for (int k = kPointCount - 1; k >= 0; --k)
        loop.append(loop[k]);
    rows->clear();
    for (int i = 0; i < (loops == 2 ? 2 : 1); ++i)
        rows->append(loop);
    return {};
}

// Lays the stored rows out as a grid. The downward rows run from the highest input to the lowest,
// so their columns are counted from the right: downward row k = 0 lands under 20 mA. Errors are
// taken from the downward rows only, where ReadGrid also puts them.
ReadingGrid RenderGrid(const ReadingRows &rows, int loops, const QString &unit, const QString &format)
{
    ReadingGrid grid;
    loops = loops == 2 ? 2 : 1;
    for (int r = 0; r < (loops == 2 ? 9 : 5); ++r)
        grid.cells.append(QStringList(kGridColumns, QString()));
    grid.theoretical = QStringList(kPointCount, QString());
    WriteHeadings(&grid.cells, loops, unit);
    for (int loop = 0; loop < loops; ++loop) {
        const int first = loop * kRowsPerLoop;
        // A loop without its full set of rows keeps its headings and blank cells, which also keeps
        // the indexing below within the list.
        if (rows.size() < first + kRowsPerLoop)
            continue;
        for (int k = 0; k < kPointCount; ++k) {
            const ReadingRow &up = rows[first + k];
            const ReadingRow &down = rows[first + kPointCount + k];
            const int upColumn = kFirstPointColumn + k;
            const int downColumn = kFirstPointColumn + kPointCount - 1 - k;
            SetCell(&grid.cells, LoopRow(loop, kUpRow), upColumn, gridtexts::PaddedValue(format, up.xz111));
            // Both loops share one set of theoretical values, so the first loop's upward rows are
            // enough to fill it.
            if (loop == 0)
                grid.theoretical[k] = up.bzz;
            SetCell(&grid.cells, LoopRow(loop, kDownRow), downColumn, gridtexts::PaddedValue(format, down.xz111));
            SetCell(&grid.cells, LoopRow(loop, kErrorRow), downColumn, gridtexts::PaddedValue(format, down.wc));
            SetCell(&grid.cells, LoopRow(loop, kHysteresisRow), downColumn, down.hcwc);
        }
    }
    return grid;
}

// The reverse of RenderGrid: per loop five upward rows by rising input, then five downward rows by
// falling input. Each point's errors go into its downward row and the upward row's stay empty. The
// input column is filled from the fixed inputs, not read from the grid.
ReadingRows ReadGrid(const ReadingGrid &grid)
{
    ReadingRows rows;
    const QStringList inputs = PointInputs();
    for (int loop = 0; loop < LoopsOf(grid.cells); ++loop) {
        for (int k = 0; k < kPointCount; ++k) {
            const int c = kFirstPointColumn + k;
            rows.append({grid.theoretical.value(k), Cell(grid.cells, LoopRow(loop, kUpRow), c), inputs[k], QString(),
                         QString()});
        }
        // Must run downwards; a rising order would put each reading except the middle one on the
        // wrong point when the rows are rendered again.
        for (int k = kPointCount - 1; k >= 0; --k) {
            const int c = kFirstPointColumn + k;
            rows.append({grid.theoretical.value(k), Cell(grid.cells, LoopRow(loop, kDownRow), c), inputs[k],
                         Cell(grid.cells, LoopRow(loop, kErrorRow), c),
                         Cell(grid.cells, LoopRow(loop, kHysteresisRow), c)});
        }
    }
    return rows;
}

// Spaces five outputs evenly over the range: 1 to 5 V gives 1, 2, 3, 4, 5 and 4 to 20 mA gives 4,
// 8, 12, 16, 20. The blank checks come first so that an empty limit gets its own message and
// field.
Outcome TheoreticalValues(const QString &lc0, const QString &lc1, QStringList *values)
{
    if (IsBlank(lc0))
        return Outcome::fieldFailure(QStringLiteral("请输入量程下限！"), QStringLiteral("lc0"), true);
    if (IsBlank(lc1))
        return Outcome::fieldFailure(QStringLiteral("请输入量程上限！"), QStringLiteral("lc1"), true);
    double span = 0, low = 0, high = 0;
    const gridtexts::RangeFields range{lc0, lc1, QStringLiteral("lc0"), QStringLiteral("lc1"), QStringLiteral("测量下限"),
                                       QStringLiteral("测量上限")};
    if (Outcome o = gridtexts::ReadSpan(range, gridtexts::SpanRule::Magnitude, true, &span, &low, &high); !o.ok)
        return o;
    QStringList out;
    // The upper limit is used as read, not worked out by the division, so the last point equals it
    // exactly.
    for (int k = 0; k < kPointCount; ++k)
        out << GeneralNumberText(k == kPointCount - 1 ? high : Clean(low + k * (high - low) / (kPointCount - 1)));
    *values = out;
    return {};
}

// Works each point from its two readings, without touching the grid. The result has one entry a
// point, the first loop's five before the second's, so callers find a point at loop * kPointCount
// + k. A point that can't be worked still gets an entry, which keeps that index true.
QList<PointWork> WorkPoints(const Grid &cells, const QStringList &theoretical)
{
    QList<PointWork> out;
    for (int loop = 0; loop < LoopsOf(cells); ++loop) {
        for (int k = 0; k < kPointCount; ++k) {
            const int c = kFirstPointColumn + k;
            const int upRow = LoopRow(loop, kUpRow), downRow = LoopRow(loop, kDownRow);
            PointWork work;
            // One reading marked as not tested takes the whole point out, since the hysteresis
            // needs both. This has to come before the number parsing, where the mark would be
            // reported as a bad reading.
            if (Cell(cells, upRow, c).trimmed() == kNotTested || Cell(cells, downRow, c).trimmed() == kNotTested) {
                work.state = PointWork::NotTested;
                out << work;
                continue;
            }
            double t = 0, u = 0, d = 0;
            gridtexts::CellReader readings(cells, CellName);
            if (!ParseDecimal(theoretical.value(k), &t)) {
                // Only the first obstacle of a point is kept: its theoretical value, then the
                // upward reading, then the downward one. The state is left as it was created, and
                // FirstMissing looks for that state to find the reason stored here.
                work.missing = Outcome::cellFailure(QStringLiteral("输入") + PointInputs()[k]
                                                        + QStringLiteral("mA处没有理论值，请先设定检定点！"),
                                                    upRow, c);
            } else if (!readings.number(upRow, c, &u) || !readings.number(downRow, c, &d)) {
                work.missing = readings.failure();
            } else {
                // Errors are theoretical value minus reading, so a reading that is too high gives
                // a negative error. With 8 expected, 8.02 upwards and 7.97 downwards, the errors
                // are -0.02 and 0.03: the point's error is 0.03, the larger in size with its sign
                // kept, and the hysteresis is 0.05.
                const double eUp = t - u, eDown = t - d;
                work.state = PointWork::Worked;
                // The downward error stays on a tie.
                work.error = CompareDecimal(std::fabs(eUp), std::fabs(eDown)) > 0 ? eUp : eDown;
                work.hysteresis = std::fabs(eUp - eDown);
            }
            out << work;
        }
    }
    return out;
}

namespace {

// The first point that stops a computation of the grid, in the order the operator reads the
// grid (point by point, the first loop first); ok when none does.
Outcome FirstMissing(const QList<PointWork> &work, int loops)
{
    for (int k = 0; k < kPointCount; ++k)
        for (int loop = 0; loop < loops; ++loop)
            if (const PointWork &w = work.at(loop * kPointCount + k); w.state == PointWork::Missing)
                return w.missing;
    return {};
}

// The points were set: each point column has its theoretical value beside the grid.
Outcome PointsSet(const ReadingGrid &grid)
{
    for (int k = 0; k < kPointCount; ++k)
        if (IsBlank(grid.theoretical.value(k)))
            return Outcome::cellFailure(QStringLiteral("输入") + PointInputs()[k]
                                            + QStringLiteral("mA处没有理论值，请先设定检定点！"),
                                        LoopRow(0, kUpRow), kFirstPointColumn + k);
    return {};
}

} // namespace

// Works out everything before the first cell is written, so one missing reading leaves the whole
// grid as it was.
Outcome ComputeErrors(const Fields &f, ReadingGrid *grid, const QString &format)
{
    QStringList theoretical;
    if (Outcome o = TheoreticalValues(f.lc0, f.lc1, &theoretical); !o.ok)
        return o;
    // The values beside the grid only show here that points were set; the errors are worked
    // against the values just derived from the range, which replace the old ones at the end.
    if (Outcome o = PointsSet(*grid); !o.ok)
        return o;
    const int loops = LoopsOf(grid->cells);
    const QList<PointWork> work = WorkPoints(grid->cells, theoretical);
    if (Outcome o = FirstMissing(work, loops); !o.ok)
        return o;
    for (int loop = 0; loop < loops; ++loop)
        for (int k = 0; k < kPointCount; ++k) {
            const PointWork &w = work.at(loop * kPointCount + k);
            const bool worked = w.state == PointWork::Worked;
            const int c = kFirstPointColumn + k;
            // A point not tested has its error cells emptied, so results of an earlier computation
            // don't stay beside it. Missing points can't get this far.
            SetCell(&grid->cells, LoopRow(loop, kErrorRow), c, worked ? FormatFloat(format, Clean(w.error)) : QString());
            SetCell(&grid->cells, LoopRow(loop, kHysteresisRow), c,
                    worked ? FormatFloat(format, Clean(w.hysteresis)) : QString());
        }
    grid->theoretical = theoretical;
    return {};
}

// Finds the largest error and the largest hysteresis over both loops and lists each value above
// the allowance in bhgxm. A value equal to the allowance passes. The loop nesting sets the order
// of the listed lines, so changing it changes the stored text.
Verdict Judge(const QList<PointWork> &points, int loops, double a, const QString &unit, const QString &format)
{
    const QString allowed = GeneralNumberText(a);
    Verdict out;
    double g = 0, h = 0;
    bool anyError = false, anyHysteresis = false;
    for (int k = 0; k < kPointCount; ++k) {
        // Per point: the errors of both loops, then their hysteresis values.
        for (int kind : {kErrorRow, kHysteresisRow}) {
            for (int loop = 0; loop < loops; ++loop) {
                const PointWork &w = points.value(loop * kPointCount + k);
                if (w.state != PointWork::Worked)
                    continue;
                const double v = kind == kErrorRow ? w.error : w.hysteresis;
                const bool over = CompareDecimal(std::fabs(v), a) > 0;
                // A value over the allowance is quoted as the format shows it, or in full where
                // the format rounds it to within the allowance ("0" for 0.151 against 0.005).
                QString text = FormatFloat(format, Clean(v));
                if (over && CompareDecimal(std::fabs(text.toDouble()), a) <= 0)
                    text = GeneralNumberText(Clean(v));
                if (kind == kErrorRow) {
                    if (over)
                        out.bhgxm += QStringLiteral("测量误差允许:±") + allowed + unit + QStringLiteral("，实测:") + text
                                     + unit + u';' + kLineEnd;
                    // The first worked value is always taken, and after it only a strictly larger
                    // one, so on equal sizes the earlier point keeps its sign: 0.03 followed by
                    // -0.03 leaves 0.03.
                    if (!anyError || CompareDecimal(std::fabs(v), std::fabs(g)) > 0)
                        g = v;
                    anyError = true;
                } else {
                    if (over)
                        out.bhgxm += QStringLiteral("回程误差允许:") + allowed + unit + QStringLiteral("，实测:") + text
                                     + unit + u';' + kLineEnd;
                    if (!anyHysteresis || CompareDecimal(v, h) > 0)
                        h = v;
                    anyHysteresis = true;
                }
            }
        }
    }
    out.scz0 = FormatFloat(format, Clean(g));
    // Judged on the unrounded value, not on the text in scz0: with format "0.000" and an allowance
    // of 0.005, an error of 0.0054 shows as 0.005 and still fails.
    out.sz6 = CompareDecimal(std::fabs(g), a) <= 0 ? kPass : kFail;
    out.scz1 = FormatFloat(format, Clean(h));
    out.sz7 = CompareDecimal(h, a) <= 0 ? kPass : kFail;
    return out;
}

// Works from the readings again and ignores the error cells, so the verdict doesn't depend on
// ComputeErrors having been run or on what those cells show. The class and range are checked
// first, so their message comes before one about a reading.
Outcome DeriveVerdict(const Fields &f, const ReadingGrid &grid, const QString &format, Verdict *verdict)
{
    double a = 0;
    if (Outcome o = ReadAllowance(f, true, &a); !o.ok)
        return o;
    QStringList theoretical;
    if (Outcome o = TheoreticalValues(f.lc0, f.lc1, &theoretical); !o.ok)
        return o;
    if (Outcome o = PointsSet(grid); !o.ok)
        return o;
    const int loops = LoopsOf(grid.cells);
    const QList<PointWork> work = WorkPoints(grid.cells, theoretical);
    if (Outcome o = FirstMissing(work, loops); !o.ok)
        return o;
    *verdict = Judge(work, loops, a, f.lcdw, format);
    return {};
}

// Recomputes a stored record's figures, each with the name of the button that gives it. Unlike the
// page operations it doesn't stop at the first failure: each check becomes a flag, and only the
// figures resting on that check are left out or blank.
derivation::Figures Derive(const derivation::StoredRecord &record)
{
    const QString table = QStringLiteral("r_temp4");
    // Only whole loops count: 20 rows or more give two, 10 to 19 give one and fewer give none;
    // rows beyond those are ignored.
    const int loops = record.rowCount(table) >= 2 * kRowsPerLoop ? 2 : record.rowCount(table) >= kRowsPerLoop ? 1 : 0;
    ReadingRows rows;
    for (int r = 0; r < loops * kRowsPerLoop; ++r)
        rows.append({record.cell(table, r, QStringLiteral("bzz")), record.cell(table, r, QStringLiteral("xz111")),
                     record.cell(table, r, QStringLiteral("xz112")), record.cell(table, r, QStringLiteral("wc")),
                     record.cell(table, r, QStringLiteral("hcwc"))});
    const Fields f{record.field(QStringLiteral("sfsj")), record.field(QStringLiteral("lc0")),
                   record.field(QStringLiteral("lc1")), record.field(QStringLiteral("lcdw"))};
    const QString format = ValueFormat(record.field(QStringLiteral("sz0")));
    // The readings as the grid shows them (every digit kept), the points as set.
    const ReadingGrid grid = RenderGrid(rows, qMax(1, loops), f.lcdw, format);
    QStringList theoretical;
    const bool ranged = TheoreticalValues(f.lc0, f.lc1, &theoretical).ok;
    double a = 0;
    const bool allowed = ReadAllowance(f, true, &a).ok;
    const bool pointsSet = loops > 0 && PointsSet(grid).ok;
    // The errors against the range's theoretical values; where the range gives none, against
    // the points as they were set. No points, no errors.
    const QList<PointWork> work = pointsSet ? WorkPoints(grid.cells, ranged ? theoretical : grid.theoretical)
                                            : QList<PointWork>();
    // Stands for the case in which ComputeErrors would succeed. The order in the condition
    // matters: without points the work list is empty, and FirstMissing would index past its end.
    const bool complete = ranged && pointsSet && FirstMissing(work, loops).ok;

    derivation::Figures out;
    const auto add = [&out](const QString &table, int row, const QString &column, const QString &value,
                            const QString &button) {
        out << derivation::Figure{{table, row, column}, value, button, QString()};
    };
    // "误差计算" works the points' values afresh when it can run; else the points are set again.
    const QString pointsButton = complete && allowed ? QStringLiteral("误差计算") : QStringLiteral("检定点设定");
    const QStringList inputs = PointInputs();
    for (int r = 0; r < loops * kRowsPerLoop; ++r) {
        const int inLoop = r % kRowsPerLoop;
        // Folds the ten rows of a loop onto five points: row 12 is the third row of the second
        // loop, k = 2, and row 17 is the eighth, k = 9 - 7 = 2, the same point.
        const int k = inLoop < kPointCount ? inLoop : kRowsPerLoop - 1 - inLoop;
        if (ranged)
            add(table, r, QStringLiteral("bzz"), theoretical.at(k), pointsButton);
        add(table, r, QStringLiteral("xz112"), inputs.at(k), QStringLiteral("检定点设定"));
    }
    QString jddj;
    if (ComputeAllowedError(f, &jddj).ok)
        out << derivation::Figure{{QString(), -1, QStringLiteral("jddj")}, jddj, QStringLiteral("计算"), QString()};
    // Without points there is nothing to compute with: setting them empties what stood beside.
    const QString compute = pointsSet ? QStringLiteral("误差计算") : QStringLiteral("检定点设定");
    for (int loop = 0; loop < loops; ++loop)
        for (int k = 0; k < kPointCount; ++k) {
            // Upward rows get blank errors and downward rows the values, as ReadGrid stores them.
            // For the second point of the second loop, up is 11 and down is 10 + 9 - 1 = 18.
            const int up = loop * kRowsPerLoop + k, down = loop * kRowsPerLoop + kRowsPerLoop - 1 - k;
            for (const char *column : {"wc", "hcwc"})
                add(table, up, QLatin1String(column), QString(), compute);
            // pointsSet is tested first because the work list is empty without it. A point is
            // judged by its own state, so a missing reading elsewhere doesn't blank the errors of
            // this one.
            const bool worked = pointsSet && work.at(loop * kPointCount + k).state == PointWork::Worked;
            const PointWork w = worked ? work.at(loop * kPointCount + k) : PointWork();
            add(table, down, QStringLiteral("wc"), worked ? FormatFloat(format, Clean(w.error)) : QString(), compute);
            add(table, down, QStringLiteral("hcwc"), worked ? FormatFloat(format, Clean(w.hysteresis)) : QString(),
                compute);
        }
    // Without an allowance no verdict figures are given at all; with one but incomplete readings
    // they are given as blanks.
    if (allowed) {
        const Verdict v = complete ? Judge(work, loops, a, f.lcdw, format) : Verdict{};
        const QString verdict = pointsSet ? QStringLiteral("获取") : QStringLiteral("检定点设定");
        for (const auto &[column, value] : {std::pair{"scz0", v.scz0}, std::pair{"sz6", v.sz6}, std::pair{"scz1", v.scz1},
                                            std::pair{"sz7", v.sz7}})
            out << derivation::Figure{{QString(), -1, QLatin1String(column)}, value, verdict, QString()};
        // Left blank beside a verdict, the failed items would read "nothing failed".
        derivation::Figure failed{{QString(), -1, QStringLiteral("bhgxm")}, v.bhgxm, verdict, QString()};
        failed.blankStands = IsBlank(record.field(QStringLiteral("sz6"))) && IsBlank(record.field(QStringLiteral("sz7")));
        out << failed;
    }
    return out;
}

// Lists the readings to take in running order: first loop up, first loop down, then the second
// loop. Each step carries its row index, by which ApplyRunReadings finds the row again after
// skipped points. Fewer rows than one loop give no steps.
QList<RunStep> BuildRunSteps(const ReadingRows &rows)
{
    struct Group {
        int first;
        bool up;
        const char16_t *label;
    };
    static const Group groups[] = {{0, true, u"第一回路 上行程"},
                                   {kPointCount, false, u"第一回路 下行程"},
                                   {kRowsPerLoop, true, u"第二回路 上行程"},
                                   {kRowsPerLoop + kPointCount, false, u"第二回路 下行程"}};
    const QStringList inputs = PointInputs();
    QList<RunStep> steps;
    if (rows.size() < kRowsPerLoop)
        return steps;
    for (const Group &g : groups) {
        // The second loop's groups are run only if more than 15 rows are held, so its downward
        // half must at least have begun; the index check below handles a half that is cut short.
        if (g.first >= kRowsPerLoop && rows.size() <= 15)
            break;
        for (int k = 0; k < kPointCount; ++k) {
            const int index = g.first + k;
            if (index >= rows.size())
                break;
            const ReadingRow &row = rows[index];
            if (row.xz111 == kNotTested)
                continue;
            // Downward rows are stored from the highest input, so the first downward step asks for
            // 20 mA and the last for 4.
            const QString input = g.up ? inputs[k] : inputs[kPointCount - 1 - k];
            steps.append({index, input, row.xz111, row.bzz, QString::fromUtf16(g.label)});
        }
    }
    return steps;
}

// Writes only the rows named by a step, so points left out as not tested keep their mark. The
// bounds check skips steps whose row is no longer in the list, and the errors stored in the rows
// are not recomputed here.
void ApplyRunReadings(const QList<RunStep> &steps, ReadingRows *rows)
{
    for (const RunStep &step : steps)
        if (step.row >= 0 && step.row < rows->size())
            (*rows)[step.row].xz111 = step.reading;
}

} // namespace distributor
