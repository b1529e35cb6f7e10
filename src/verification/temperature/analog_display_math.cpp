/*
 * Computes the indication errors of both test methods, lists the order in which readings are taken
 * and names the grid cells that must hold numbers. Readings are described by lists that tie a text
 * to its name, its grid position and the number it fills, and these lists serve both the
 * computations and the number checks. A computation first checks its readings, then reads the
 * points and nominal values, and calculates last. Results are handed over only when the whole run
 * has succeeded, so a refusal leaves the caller's list as it was. Positions are plain offsets and
 * must agree with the layout of the grids.
 */
#include "analog_display_math.h"

#include <QMap>
#include <QPair>

#include "needed_readings.h"
#include "numtext.h"
#include "publicfun.h"

#include <cmath>

using analog::AnalogStep;
using analog::DeviationRow;
using analog::FullRangeRow;
using indicator::Outcome;

namespace display {

namespace {

const QString kAnalogDash = QStringLiteral("-");
const QString kUp = QStringLiteral("上行程");
const QString kDown = QStringLiteral("下行程");

QString Formatted(const QString &format, double value)
{
    return FormatFloat(format, value);
}

bool MagnitudeGreater(double a, double b)
{
    // Signs are ignored and an equal magnitude does not count as greater: -0.3 beats 0.2, while
    // -0.3 against 0.3 leaves the earlier value in place.
    return CompareDecimal(std::fabs(a), std::fabs(b)) > 0;
}

// "0.30" CR " (0.0117)": the error, and the graduation's value at a temperature equal to it.
Outcome ErrorText(double error, const analog::TableRow &table, QString *text)
{
    double value = 0;
    // The error itself, not the reading, is looked up in the table. If the lookup refuses, the
    // text stays untouched and the refusal goes up to the caller.
    const Outcome outcome = analog::NominalValue(table, error, &value);
    if (!outcome.ok)
        return outcome;
    *text = Formatted(QStringLiteral("0.00"), error) + QStringLiteral("\r (")
            + Formatted(QStringLiteral("0.0000"), value) + QLatin1Char(')');
    return {};
}

// A reading cell of a line: its text, the words that name it, its cell (rows below the line's
// first grid row, column) and where its number goes (nullptr when only checked).
struct ReadingCell {
    // Points into the cells the list was built from, so those must outlive it. It is nullptr for
    // the cells that the number checks add, where only place and position are used.
    const QString *text;
    ReadingPlace place;
    int offset;
    int column;
    double *value;
};

// The numbers of one set value or scale point.
struct LineValues {
    // The three marks are kept in grid order: index 0 is −d, 1 is the set value itself and 2 is
    // +d. They are added to the point with their own sign.
    double point = 0, dlz = 0, marks[3] = {};
    double rising[4] = {}, falling[4] = {};
};

// The readings of a set value in grid order: rows b, b + 1 falling at −d; b + 2, b + 3 rising
// and falling at 0; b + 4, b + 5 rising at +d.
QList<ReadingCell> DeviationReadings(const DeviationCells &c, LineValues *v = nullptr)
{
    // The lists built here are used while c is still alive: the lambdas and the returned entries
    // refer to its texts without copying them.
    const auto place = [&c](int mark, const QString &stroke, int cycle) {
        return ReadingPlace{QStringLiteral("设定值 ") + c.bzz.trimmed() + QStringLiteral(" 偏差值 ") + c.pc[mark].trimmed(),
                            stroke + QStringLiteral(" 第%1次").arg(cycle)};
    };
    const auto falling = [&](int k, int mark, int cycle) {
        return ReadingCell{&c.falling[k], place(mark, kDown, cycle), k, kDeviationFallingColumn,
                           v ? &v->falling[k] : nullptr};
    };
    const auto rising = [&](int k, int mark, int cycle) {
        // The rising readings begin two rows below the falling ones, so rising[0] has offset 2 and
        // rising[3] offset 5, as the grid draws them.
        return ReadingCell{&c.rising[k], place(mark, kUp, cycle), 2 + k, kDeviationRisingColumn,
                           v ? &v->rising[k] : nullptr};
    };
    // The order decides which cell a refusal names first. It runs down the grid rows, with rising
    // before falling where both strokes have a reading.
    return {falling(0, 0, 1), falling(1, 0, 2), rising(0, 1, 1), falling(2, 1, 1),
            rising(1, 1, 2),  falling(3, 1, 2), rising(2, 2, 1), rising(3, 2, 2)};
}

// The readings of a scale point, the two rising ones and the two falling, each pair unless its
// stroke is marked "-" (allStrokes: marked or not).
QList<ReadingCell> FullRangeReadings(const FullRangeCells &c, bool allStrokes, LineValues *v = nullptr)
{
    const QString row = QStringLiteral("仪表示值 ") + c.bzz.trimmed();
    // Only the first cycle's cell is looked at for the mark, and it leaves out both readings of
    // the stroke. Their numbers then stay 0 in LineValues and must not be used, which
    // ComputeFullRangeErrors ensures by testing the same cell.
    const bool rising = allStrokes || c.rising[0].trimmed() != kAnalogDash;
    const bool falling = allStrokes || c.falling[0].trimmed() != kAnalogDash;
    QList<ReadingCell> out;
    for (int k = 0; k < 2; ++k) {
        const QString cycle = QStringLiteral(" 第%1次").arg(k + 1);
        if (rising)
            out << ReadingCell{&c.rising[k], {row, kUp + cycle}, k, kFullRangeRisingColumn,
                               v ? &v->rising[k] : nullptr};
        if (falling)
            out << ReadingCell{&c.falling[k], {row, kDown + cycle}, k, kFullRangeFallingColumn,
                               v ? &v->falling[k] : nullptr};
    }
    return out;
}

// Every reading a computation takes is given and a number: the first blank one stops, then the
// first that is no number, each at its cell.
Outcome ReadReadings(const QList<QList<ReadingCell>> &lines, const QList<int> &lineRows)
{
    analog::NeededCells needed;
    // The blank check runs over all lines before any text is read as a number. With a typo in the
    // first line and an empty cell in the second, the empty cell is reported first.
    for (int i = 0; i < lines.size(); ++i)
        for (const ReadingCell &r : lines.at(i))
            needed.need(*r.text, r.place, lineRows.at(i), r.offset, r.column);
    if (!needed.complete())
        return needed.refusal();
    for (int i = 0; i < lines.size(); ++i)
        for (const ReadingCell &r : lines.at(i))
            if (Outcome o = analog::LineCellNumber(*r.text, PlaceName(r.place), r.value, lineRows.at(i), r.offset,
                                                   r.column);
                !o.ok)
                return o;
    return {};
}

} // namespace

// --- deviation indication ------------------------------------------------------------------------

Outcome DeviationSteps(const QList<DeviationRow> &rows, const QString &format, QList<AnalogStep> *steps)
{
    QList<LineValues> values;
    for (const DeviationRow &row : rows) {
        LineValues v;
        // The index comes from the address within the list, which holds because the loop runs over
        // that list itself and QList keeps its elements side by side.
        const int line = int(&row - rows.constData());
        Outcome outcome =
            analog::LineCellNumber(row.bzz, analog::LineValueName(line, QStringLiteral("设定值")), &v.point, -1, 0, 0);
        // The loop stops at the first mark that is refused, and outcome keeps that refusal. The -1
        // stands where the computations pass a grid row, as stored rows carry no grid position.
        for (int m = 0; outcome.ok && m < 3; ++m)
            outcome = analog::LineCellNumber(row.pc[m], analog::MarkName(row.bzz, m), &v.marks[m], -1, 0, 0);
        if (!outcome.ok)
            return outcome;
        values << v;
    }
    QList<AnalogStep> made;
    // The cycle is the outer loop: every set value goes through its first cycle before any begins
    // its second.
    for (int cycle = 1; cycle <= 2; ++cycle) {
        for (int i = 0; i < rows.size(); ++i) {
            const LineValues &v = values.at(i);
            const QString at[3] = {Formatted(format, v.point + v.marks[0]), Formatted(format, v.point + v.marks[1]),
                                   Formatted(format, v.point + v.marks[2])};
            const QString n = QString::number(cycle);
            const QString n2 = QString::number(cycle + 2);
            // Each step is stored in the column of the mark it ends at. For a set value of 100
            // with marks -1, 0 and 1, cycle 1 runs 99 to 100 (xz11), 100 to 101 (xz13), 101 to 100
            // (xz23) and 100 to 99 (xz21). Cycle 2 repeats this with xz12, xz14, xz24 and xz22,
            // hence the cycle + 2.
            made << AnalogStep{i, QStringLiteral("xz1") + n, kUp, at[0], at[1]}
                 << AnalogStep{i, QStringLiteral("xz1") + n2, kUp, at[1], at[2]}
                 << AnalogStep{i, QStringLiteral("xz2") + n2, kDown, at[2], at[1]}
                 << AnalogStep{i, QStringLiteral("xz2") + n, kDown, at[1], at[0]};
        }
    }
    *steps = made;
    return {};
}

namespace {

// The readings of the lines as number cells, each named by its place; "-" kept.
gridtexts::NumberCells ReadingNumberCells(const QList<QPair<int, QList<ReadingCell>>> &lines)
{
    // Keyed by row and then column, so the keys come out sorted from top to bottom and left to
    // right. Lines with a negative row have no place in a grid and are left out.
    QMap<std::pair<int, int>, QString> places;
    for (const auto &[row, readings] : lines)
        if (row >= 0)
            for (const ReadingCell &r : readings)
                places[{row + r.offset, r.column}] = PlaceName(r.place);
    const QList<std::pair<int, int>> cells = places.keys();
    // The lambdas hold copies of the list and the map, since the returned object is used after
    // this function has ended.
    return {[cells](const gridtexts::Grid &) { return cells; },
            [places](int row, int column) { return places.value({row, column}); }, {kAnalogDash}};
}

} // namespace

gridtexts::NumberCells DeviationNumberCells(const QList<DeviationCells> &cells)
{
    QList<QPair<int, QList<ReadingCell>>> lines;
    for (const DeviationCells &c : cells) {
        QList<ReadingCell> line = DeviationReadings(c);
        // The electrical value of each mark and the means the computation writes; the errors
        // carry the graduation's value at the error on a second line and are text.
        const QString where = QStringLiteral("设定值 ") + c.bzz.trimmed();
        // The texts are nullptr because ReadingNumberCells takes only the place and the position
        // of an entry. Offsets 0, 2 and 4 in column 2 are the merged cells of the electrical
        // values.
        for (int m = 0; m < 3; ++m)
            line.append({nullptr, {where, QStringLiteral("标称电量值")}, 2 * m, 2, nullptr});
        // Pairs of row offset and column: the rising means at the middle and upper mark in column
        // 4, the falling ones at the lower and middle mark in column 6.
        for (const auto &[offset, column] : {std::pair{2, 4}, {4, 4}, {0, 6}, {2, 6}})
            line.append({nullptr, {where, QStringLiteral("平均值")}, offset, column, nullptr});
        lines.append({c.row, line});
    }
    return ReadingNumberCells(lines);
}

Outcome ComputeDeviationErrors(const QList<DeviationCells> &cells, const QString &format,
                               const analog::TableRow &table, QList<DeviationPointResult> *results)
{
    // Every cell is read before anything is computed, so a typo stops with nothing written.
    QList<LineValues> values(cells.size());
    QList<QList<ReadingCell>> readings;
    QList<int> rows;
    for (int i = 0; i < cells.size(); ++i) {
        // The entries keep pointers into values, which was given its full size beforehand; growing
        // it inside this loop could move the numbers and leave the pointers dangling.
        readings << DeviationReadings(cells.at(i), &values[i]);
        rows << cells.at(i).row;
    }
    if (Outcome o = ReadReadings(readings, rows); !o.ok)
        return o;
    for (int i = 0; i < cells.size(); ++i) {
        const DeviationCells &c = cells.at(i);
        // Set values and marks are read after the readings, so a bad reading in any line is
        // reported before a bad set value. The row offset 2 * m leads to the first row of the
        // mark's merged cell.
        Outcome outcome = analog::LineCellNumber(c.bzz, analog::LineValueName(i, QStringLiteral("设定值")),
                                                 &values[i].point, c.row, 0, analog::kSetValueColumn);
        for (int m = 0; outcome.ok && m < 3; ++m)
            outcome = analog::LineCellNumber(c.pc[m], analog::MarkName(c.bzz, m), &values[i].marks[m], c.row, 2 * m,
                                             analog::kMarkColumn);
        if (!outcome.ok)
            return outcome;
    }
    QList<DeviationPointResult> out;
    for (const LineValues &v : values) {
        const double b = v.point;
        const double p1 = v.marks[0], p2 = v.marks[1], p3 = v.marks[2];
        // The index pairs are the two cycles at one mark: 0 and 1 rising at the set value, 2 and 3
        // rising at +d; falling, 0 and 1 belong to −d and 2 and 3 to the set value.
        const double zeroUp = (v.rising[0] + v.rising[1]) / 2;
        const double plusUp = (v.rising[2] + v.rising[3]) / 2;
        const double minusDown = (v.falling[0] + v.falling[1]) / 2;
        const double zeroDown = (v.falling[2] + v.falling[3]) / 2;
        DeviationPointResult r;
        r.meanZeroUp = Formatted(format, zeroUp);
        r.meanPlusUp = Formatted(QStringLiteral("0.00"), plusUp);
        r.meanMinusDown = Formatted(QStringLiteral("0.00"), minusDown);
        r.meanZeroDown = Formatted(QStringLiteral("0.00"), zeroDown);
        // Each error is the set value plus its mark, minus the mean as computed and not as rounded
        // for display. With set value 100, mark -1 and falling readings 98.7 and 98.9, the mean is
        // 98.8 and the error 99 - 98.8 = 0.20. One refused table lookup ends the run for all set
        // values.
        for (const auto &[error, text] : {std::pair{(b + p1) - minusDown, &r.errorMinusDown},
                                          {(b + p2) - zeroUp, &r.errorZeroUp},
                                          {(b + p2) - zeroDown, &r.errorZeroDown},
                                          {(b + p3) - plusUp, &r.errorPlusUp}}) {
            const Outcome outcome = ErrorText(error, table, text);
            if (!outcome.ok)
                return outcome;
        }
        out << r;
    }
    *results = out;
    return {};
}

// --- full-range indication ----------------------------------------------------------------------

void MarkFullRangeEnds(QList<FullRangeRow> &rows)
{
    // The first point is not reached by a rising stroke and the last not by a falling one, so
    // their readings and errors get the dash over whatever they held. With a single row both apply
    // to it, and no stroke is left to work.
    if (rows.isEmpty())
        return;
    FullRangeRow &first = rows.first();
    first.xz1[0] = first.xz1[1] = first.wc[0] = first.wc[2] = kAnalogDash;
    FullRangeRow &last = rows.last();
    last.xz2[0] = last.xz2[1] = last.wc[1] = last.hcwc = kAnalogDash;
}

QList<AnalogStep> FullRangeSteps(const QList<FullRangeRow> &rows, const QString &format)
{
    QList<AnalogStep> steps;
    // A point that is no number goes as it stands: the run refuses to output it.
    const auto value = [&](int i) { return gridtexts::ShownValue(format, rows.at(i).bzz); };
    // Each cycle goes up through the list and then back down, skipping marked strokes. With three
    // points and marked ends, cycle 1 gives xz11 for rows 1 and 2, then xz21 for rows 1 and 0;
    // cycle 2 does the same for xz12 and xz22.
    for (int cycle = 1; cycle <= 2; ++cycle) {
        const QString n = QString::number(cycle);
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i).xz1[0].trimmed() != kAnalogDash)
                steps << AnalogStep{i, QStringLiteral("xz1") + n, kUp, value(i), value(i)};
        for (int i = int(rows.size()) - 1; i >= 0; --i)
            if (rows.at(i).xz2[0].trimmed() != kAnalogDash)
                steps << AnalogStep{i, QStringLiteral("xz2") + n, kDown, value(i), value(i)};
    }
    return steps;
}

gridtexts::NumberCells FullRangeNumberCells(const QList<FullRangeCells> &cells)
{
    QList<QPair<int, QList<ReadingCell>>> lines;
    for (const FullRangeCells &c : cells) {
        // Marked strokes are included here, since the number check has to cover those cells too;
        // it accepts "-" in them through the kept text given by ReadingNumberCells.
        QList<ReadingCell> line = FullRangeReadings(c, true);
        // The errors in the electrical unit and in ℃ the computation writes.
        static const QString errors[] = {QStringLiteral("上行程误差(mV,Ω)"), QStringLiteral("下行程误差(mV,Ω)"),
                                         QStringLiteral("上行程误差(℃)"), QStringLiteral("下行程误差(℃)")};
        // The order of the names is that of grid columns 4 to 7: electrical errors first, then
        // those in ℃, rising before falling.
        for (int k = 0; k < 4; ++k)
            line.append({nullptr, {QStringLiteral("刻度点 ") + c.bzz.trimmed(), errors[k]}, 0, 4 + k, nullptr});
        lines.append({c.row, line});
    }
    return ReadingNumberCells(lines);
}

Outcome ComputeFullRangeErrors(const QList<FullRangeCells> &cells, const QString &format,
                               const analog::TableRow &table, QList<FullRangePointResult> *results)
{
    QList<LineValues> values(cells.size());
    QList<QList<ReadingCell>> readings;
    QList<int> rows;
    for (int i = 0; i < cells.size(); ++i) {
        // Marked strokes are left out, so their dashes are neither taken for missing readings nor
        // refused as numbers.
        readings << FullRangeReadings(cells.at(i), false, &values[i]);
        rows << cells.at(i).row;
    }
    if (Outcome o = ReadReadings(readings, rows); !o.ok)
        return o;
    QList<FullRangePointResult> out;
    for (int i = 0; i < cells.size(); ++i) {
        const FullRangeCells &c = cells.at(i);
        // Point and electrical value are needed for every row, even when both of its strokes are
        // marked. All rows pass this loop before any error is computed.
        Outcome outcome = analog::LineCellNumber(c.bzz, analog::LineValueName(i, QStringLiteral("刻度值")),
                                                 &values[i].point, c.row, 0, kFullRangePointColumn);
        if (outcome.ok)
            outcome = analog::LineCellNumber(c.dlz, PlaceName({QStringLiteral("仪表示值 ") + c.bzz, QStringLiteral("标称电量值")}),
                                             &values[i].dlz, c.row, 0, kFullRangeValueColumn);
        if (!outcome.ok)
            return outcome;
    }
    for (int i = 0; i < cells.size(); ++i) {
        const FullRangeCells &c = cells.at(i);
        const LineValues &v = values.at(i);
        // The errors of one stroke: of each kind the one of larger magnitude.
        const auto stroke = [&](const double (&readings)[4], QString *value, QString *temp) {
            // The first cycle always sets both values, so the zeros here never compete with a real
            // error. The array has room for four readings, of which a scale point fills two.
            double valueError = 0, tempError = 0;
            for (int k = 0; k < 2; ++k) {
                double nominal = 0;
                const Outcome o = analog::NominalValue(table, readings[k], &nominal);
                if (!o.ok)
                    return o;
                // The electrical error compares the stated value with the table's value at the
                // reading; the other compares the temperatures directly. The two are chosen
                // separately and may come from different cycles. At point 100 with readings 99.8
                // and 100.3 the differences are 0.2 and -0.3, and -0.3 is kept with its sign.
                const double ev = v.dlz - nominal, et = v.point - readings[k];
                if (k == 0 || MagnitudeGreater(ev, valueError))
                    valueError = ev;
                if (k == 0 || MagnitudeGreater(et, tempError))
                    tempError = et;
            }
            *value = Formatted(QStringLiteral("0.000"), valueError);
            *temp = Formatted(format, tempError);
            return Outcome{};
        };
        FullRangePointResult r;
        r.rising = c.rising[0].trimmed() != kAnalogDash;
        r.falling = c.falling[0].trimmed() != kAnalogDash;
        Outcome outcome;
        // The flag is tested first, so a marked stroke never reaches the table with its unset
        // zeros. Its texts stay empty, and the flags in the result tell the callers to pass over
        // them.
        if (r.rising && !(outcome = stroke(v.rising, &r.risingValue, &r.risingTemp)).ok)
            return outcome;
        if (r.falling && !(outcome = stroke(v.falling, &r.fallingValue, &r.fallingTemp)).ok)
            return outcome;
        out << r;
    }
    *results = out;
    return {};
}

} // namespace display
