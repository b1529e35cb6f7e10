/*
 * Turns chosen points into grid rows with nominal electrical values, rows into the ordered steps
 * of a calibrator run, and the filled cells into errors, hysteresis and their largest values. The
 * error computations first check that the needed readings are present, then parse the cells, and
 * only then calculate. Their output parameter is assigned last, so a refusal leaves the earlier
 * result untouched. Refusals travel back as an Outcome that carries the message and, where the
 * value came from a grid, its cell. The same place names serve the computations and the number
 * cell descriptions, so both name a cell alike.
 */
#include "analog_math.h"

#include <QMap>

#include "needed_readings.h"
#include "numtext.h"
#include "publicfun.h"
#include "reftables.h"

#include <cmath>
#include <tuple>

namespace analog {

namespace {

const QString kRising = QStringLiteral("上行程");
const QString kFalling = QStringLiteral("下行程");

// The comparison is strict: for -0.5 against 0.5 it is false, so on a tie the callers keep the
// value they already have.
bool MagnitudeGreater(double a, double b)
{
    return CompareDecimal(std::fabs(a), std::fabs(b)) > 0;
}

// Text that is not a number comes back unchanged, so FullRangeSteps has no failure to report and
// such text goes into the step as it stands.
QString Formatted(const QString &format, const QString &text)
{
    double value = 0;
    return ParseDecimal(text.trimmed(), &value) ? FormatFloat(format, value) : text;
}

} // namespace

// --- nominal electrical value ref(T) ---------------------------------------------------------

TableRow ShippedTable(const indicator::Sensor &sensor)
{
    return ShippedReferenceRows(sensor.code, sensor.thermocouple);
}

Outcome NominalValue(const TableRow &row, double t, double *value)
{
    // The value is written only when the table yields one; otherwise the table's own refusal text
    // is passed on.
    const ReferenceTableResult v = LookUpReferenceValue(row, t);
    if (!v.found())
        return Outcome::failure(v.refusal);
    *value = v.value;
    return {};
}

// --- cells --------------------------------------------------------------------------------------

Outcome LineCellRefusal(const QString &text, int lineRow, int offset, int column)
{
    // A negative lineRow means that the text did not come from a grid, so the refusal names no
    // cell. Otherwise line row 11 with offset 4 points at grid row 15.
    return lineRow < 0 ? Outcome::failure(text) : Outcome::cellFailure(text, lineRow + offset, column);
}

// Blank text succeeds with the value 0. Callers that must not accept a missing reading have to
// check for it beforehand, as the error computations do with NeededCells.
Outcome LineCellNumber(const QString &text, const QString &name, double *value, int lineRow, int offset, int column)
{
    *value = 0;
    if (IsBlank(text) || ParseDecimal(text.trimmed(), value))
        return {};
    return LineCellRefusal(gridtexts::NotANumberMessage(name, text), lineRow, offset, column);
}

// Line numbers count from 0 in the code and from 1 in the message.
QString LineValueName(int line, const QString &what)
{
    return QStringLiteral("第%1条刻度线的“%2”").arg(line + 1).arg(what);
}

QString MarkName(const QString &setValue, int band)
{
    return QStringLiteral("设定值 %1 的第%2个“偏差值”").arg(setValue.trimmed()).arg(band + 1);
}

// Only the first missing reading fixes the cell to point at. The call on needed_ has to stay on
// the left of the condition: there it runs for each reading, while behind placed_ it would be
// skipped once a place is known.
void NeededCells::need(const QString &text, const ReadingPlace &place, int lineRow, int offset, int column)
{
    if (!needed_.need(text, place) && !placed_) {
        placed_ = true;
        lineRow_ = lineRow, offset_ = offset, column_ = column;
    }
}

// Meant for the case where complete() is false; before that no place has been recorded.
Outcome NeededCells::refusal() const
{
    return LineCellRefusal(needed_.message(), lineRow_, offset_, column_);
}

// The sign of the winner is kept: "0.2" and "-0.3" give -0.3, and of two equal magnitudes the
// earlier one stays. Blank and non-numeric texts are passed over, and a list without numbers gives
// a formatted 0.
QString LargestMagnitudeText(const QStringList &texts, const QString &format)
{
    double kept = 0;
    bool any = false;
    for (const QString &text : texts) {
        double value = 0;
        if (IsBlank(text) || !ParseDecimal(text.trimmed(), &value))
            continue;
        if (!any || MagnitudeGreater(value, kept))
            kept = value;
        any = true;
    }
    return FormatFloat(format, kept);
}

// --- allowed errors ---------------------------------------------------------------------------

Outcome ComputeAllowedErrors(const QString &lc0Text, const QString &lc1Text, const QString &resolution,
                             const QString &accuracyClass, AllowedErrors *out)
{
    // Every input lies on the first page, which comes forward with the field.
    if (Outcome o = indicator::AskForBlank({{lc0Text, "lc0"}, {lc1Text, "lc1"}, {resolution, "fbl"}, {accuracyClass, "jddj"}},
                                           QStringLiteral("请输入正确的量程下限和上限、分辨力和精度等级！"), true);
        !o.ok)
        return o;
    // From here on only the range and the class count; the resolution has to be filled in but
    // enters neither formula.
    double lc0 = 0, lc1 = 0, a = 0;
    if (Outcome o = indicator::ReadRangeAnd(lc0Text, lc1Text, {accuracyClass, "jddj", u"精度等级"}, true, &lc0, &lc1,
                                            &a);
        !o.ok)
        return o;
    // The class is a percentage of the span: class 1 on a range of 0 to 400 allows ±4 as basic
    // error, and half of that, ±2, as hysteresis.
    out->basic = QStringLiteral("±") + GeneralNumberText(a * 0.01 * (lc1 - lc0));
    out->hysteresis = QStringLiteral("±") + GeneralNumberText(a * 0.005 * (lc1 - lc0));
    return {};
}

// --- deviation indication -----------------------------------------------------------------------

QString *DeviationRow::field(const QString &column)
{
    // Finds the member for a column name, whose last character is an index counted from 1. "xz14"
    // splits into the stem "xz1" and the index 4 and gives xz1[3]. An unknown name or an index
    // beyond the array gives nullptr, so callers have to test for it. The pointer leads into this
    // row and lasts no longer than the row does.
    if (column == QLatin1String("bzz"))
        return &bzz;
    if (column == QLatin1String("hcwc"))
        return &hcwc;
    bool ok = false;
    const int index = column.mid(column.size() - 1).toInt(&ok);
    const QString stem = column.left(column.size() - 1);
    if (!ok || index < 1)
        return nullptr;
    // The upper limits repeat the array sizes: three marks and nominal values, six readings per
    // stroke and nine errors.
    if (index <= 3 && stem == QLatin1String("pc"))
        return &pc[index - 1];
    if (index <= 3 && stem == QLatin1String("dlz"))
        return &dlz[index - 1];
    if (index <= 6 && stem == QLatin1String("xz1"))
        return &xz1[index - 1];
    if (index <= 6 && stem == QLatin1String("xz2"))
        return &xz2[index - 1];
    if (index <= 9 && stem == QLatin1String("wc"))
        return &wc[index - 1];
    return nullptr;
}

// Makes one row per point with its three marks and their nominal values. For the point 400 with d
// = 20 and the plus mark first, the marks are +20, 0 and -20 and the table is read at 420, 400 and
// 380. If one lookup fails, the caller's list stays as it was.
Outcome DeviationRows(const QList<double> &points, double d, const QString &dText, MarkOrder order,
                      const TableRow &table, QList<DeviationRow> *rows)
{
    const double sign = order == MarkOrder::PlusFirst ? 1 : -1;
    const double offsets[3] = {sign * d, 0, -sign * d};
    const QString first = order == MarkOrder::PlusFirst ? QStringLiteral("+") : QStringLiteral("-");
    const QString last = order == MarkOrder::PlusFirst ? QStringLiteral("-") : QStringLiteral("+");
    QList<DeviationRow> made;
    for (double point : points) {
        DeviationRow row;
        // The set value as the point dialog shows it; the nominal values belong to that value.
        row.bzz = FormatFloat(QStringLiteral("0.0"), point);
        // Reads the rounded text back into the point: 100.26 becomes 100.3, and the table is then
        // read at 100.3 and at d on either side.
        ParseDecimal(row.bzz, &point);
        // The sign is put before dText, while the offsets use the number d, so the caller has to
        // pass both for the same deviation and dText without a sign.
        row.pc[0] = first + dText;
        row.pc[1] = QStringLiteral("0");
        row.pc[2] = last + dText;
        for (int k = 0; k < 3; ++k) {
            double value = 0;
            const Outcome outcome = NominalValue(table, point + offsets[k], &value);
            if (!outcome.ok)
                return outcome;
            row.dlz[k] = FormatFloat(QStringLiteral("0.000"), value);
        }
        made << row;
    }
    *rows = made;
    return {};
}

// Builds the run from the set value and the first mark alone; the opposite mark is reached by
// subtracting the same p. All rows are parsed before the first step is made, so a bad text leaves
// the caller's steps unchanged.
Outcome DeviationSteps(const QList<DeviationRow> &rows, const QString &format, QList<AnalogStep> *steps)
{
    QList<double> setValues, marks;
    for (const DeviationRow &row : rows) {
        double s = 0, p = 0;
        // The index comes from the element's address, which works because the loop variable is a
        // reference into the list; a copy would break it.
        const int line = int(&row - rows.constData());
        // The -1 marks the text as coming from a record without a grid cell, so the refusal only
        // names the line. A blank set value or mark counts as 0.
        Outcome outcome = LineCellNumber(row.bzz, LineValueName(line, QStringLiteral("设定值")), &s, -1, 0, 0);
        if (outcome.ok)
            outcome = LineCellNumber(row.pc[0], MarkName(row.bzz, 0), &p, -1, 0, 0);
        if (!outcome.ok)
            return outcome;
        setValues << s;
        marks << p;
    }
    QList<AnalogStep> made;
    for (int cycle = 1; cycle <= 3; ++cycle) {
        // Readings at the mark 0 are numbers 4 to 6 of the rising stroke but 1 to 3 of the falling
        // one, hence the shift by 3 changes sides between the strokes. In cycle 1 the fields are
        // xz14, xz11, xz21 and xz24.
        const QString atZeroUp = QStringLiteral("xz1%1").arg(cycle + 3);
        const QString atMarkUp = QStringLiteral("xz1%1").arg(cycle);
        const QString atZeroDown = QStringLiteral("xz2%1").arg(cycle);
        const QString atMarkDown = QStringLiteral("xz2%1").arg(cycle + 3);
        for (int i = 0; i < rows.size(); ++i) {
            const double s = setValues[i], p = marks[i];
            const QString mark = FormatFloat(format, s);
            // For s = 400 and p = 20 the steps go to 400, 420, 400 and 380. With the minus mark
            // first p is -20, and the same formulas give 380 second and 420 last. The last member
            // remains the set value in all four steps. A line finishes both strokes before the
            // next line starts.
            made << AnalogStep{i, atZeroUp, kRising, mark, mark}
                 << AnalogStep{i, atMarkUp, kRising, FormatFloat(format, s + p), mark}
                 << AnalogStep{i, atZeroDown, kFalling, mark, mark}
                 << AnalogStep{i, atMarkDown, kFalling, FormatFloat(format, s - p), mark};
        }
    }
    *steps = made;
    return {};
}

namespace {

// Where reading k of a scale line of the deviation grid lies (rising rows 0-5, falling rows
// 3-8): the row by its set value and mark, the reading by its stroke and cycle.
ReadingPlace DeviationReadingPlace(const DeviationCells &c, int k, bool rising)
{
    // Reading 4 belongs to mark 1 (4 / 3) and to the second cycle (4 % 3 + 1).
    return {QStringLiteral("设定值 ") + c.bzz.trimmed() + QStringLiteral(" 偏差值 ") + c.pc[k / 3].trimmed(),
            (rising ? kRising : kFalling) + QStringLiteral(" 第%1次").arg(k % 3 + 1)};
}

// The readings of a scale line the deviation computation reads, each refused at its cell when
// it is no number; blank reads 0.
Outcome DeviationLineNumbers(const DeviationCells &c, double up[9], double down[9])
{
    // Stops at the first cell that is no number. The entries up[6] to up[8] and down[0] to down[2]
    // are not written, so the caller has to initialise the arrays.
    Outcome outcome;
    for (int k = 0; outcome.ok && k < 6; ++k)
        outcome = LineCellNumber(c.rising[k], PlaceName(DeviationReadingPlace(c, k, true)), &up[k], c.row, k,
                                 kDeviationRisingColumn);
    for (int k = 3; outcome.ok && k < 9; ++k)
        outcome = LineCellNumber(c.falling[k], PlaceName(DeviationReadingPlace(c, k, false)), &down[k], c.row, k,
                                 kDeviationFallingColumn);
    return outcome;
}

// A description of cells placed by the lines they belong to: each (row, column) with the place
// the computation names it by, so a save refuses a typo there in the computation's words.
gridtexts::NumberCells PlacedCells(const QMap<std::pair<int, int>, QString> &places)
{
    // The map sorts its keys by row and then by column, so the cells are listed in reading order.
    // Both functions capture copies because they outlive the local map, and the grid passed to the
    // first one is ignored.
    const QList<std::pair<int, int>> cells = places.keys();
    return {[cells](const gridtexts::Grid &) { return cells; },
            [places](int row, int column) { return places.value({row, column}); }};
}

} // namespace

// Names the reading and result cells of each line that has a grid row; lines with a negative row
// are left out.
gridtexts::NumberCells DeviationNumberCells(const QList<DeviationCells> &cells)
{
    QMap<std::pair<int, int>, QString> places;
    for (const DeviationCells &c : cells) {
        if (c.row < 0)
            continue;
        for (int k = 0; k < 9; ++k) {
            // Only the row part of the place is used here, and that part does not depend on the
            // stroke.
            const QString row = DeviationReadingPlace(c, k, true).row;
            const QString cycle = QStringLiteral(" 第%1次").arg(k % 3 + 1);
            if (k < 6)
                places[{c.row + k, kDeviationRisingColumn}] = PlaceName(DeviationReadingPlace(c, k, true));
            if (k >= 3)
                places[{c.row + k, kDeviationFallingColumn}] = PlaceName(DeviationReadingPlace(c, k, false));
            // The error of each row, the hysteresis of the line and the nominal electrical value
            // of each band, written by the computation.
            places[{c.row + k, kDeviationErrorColumn}] = PlaceName({row, QStringLiteral("基本误差") + cycle});
            // The nominal value covers the three rows of its band, so only the first of them, k =
            // 0, 3 or 6, is a cell of its own.
            if (k % 3 == 0)
                places[{c.row + k, kDeviationElectricColumn}] = PlaceName({row, QStringLiteral("标称电量值")});
        }
        places[{c.row, kDeviationHysteresisColumn}] =
            PlaceName({QStringLiteral("设定值 ") + c.bzz.trimmed(), QStringLiteral("回程误差")});
    }
    return PlacedCells(places);
}

// Each error is the target minus the corrected reading, where e is added to the reading first.
// With the target 420, a reading of 419.2 and e = 0.3 the error is 420 - 419.5 = 0.5. All lines
// have to be complete, since a single missing reading refuses the whole computation.
Outcome ComputeDeviationErrors(const QList<DeviationCells> &cells, double e, const QString &format,
                               DeviationResult *result)
{
    // Rising rows 0-5 and falling rows 3-8 of every scale line are readings, in grid order.
    NeededCells needed;
    for (const DeviationCells &c : cells)
        for (int k = 0; k < 9; ++k) {
            if (k < 6)
                needed.need(c.rising[k], DeviationReadingPlace(c, k, true), c.row, k, kDeviationRisingColumn);
            if (k >= 3)
                needed.need(c.falling[k], DeviationReadingPlace(c, k, false), c.row, k, kDeviationFallingColumn);
        }
    if (!needed.complete())
        return needed.refusal();
    // Every cell is read before anything is computed, so a typo stops with nothing written.
    struct Line {
        // The initial zeros matter: the strokes without a reading at a mark stay 0, and the loop
        // below still computes a value from them before choosing the other stroke.
        double s = 0, p[3] = {}, up[9] = {}, down[9] = {};
    };
    QList<Line> lines;
    for (const DeviationCells &c : cells) {
        Line line;
        const int i = int(&c - cells.constData());
        Outcome outcome =
            LineCellNumber(c.bzz, LineValueName(i, QStringLiteral("设定值")), &line.s, c.row, 0, kSetValueColumn);
        for (int b = 0; outcome.ok && b < 3; ++b)
            outcome = LineCellNumber(c.pc[b], MarkName(c.bzz, b), &line.p[b], c.row, 3 * b, kMarkColumn);
        if (outcome.ok)
            outcome = DeviationLineNumbers(c, line.up, line.down);
        if (!outcome.ok)
            return outcome;
        lines << line;
    }
    DeviationResult out;
    for (const Line &line : lines) {
        double errors[9] = {};
        for (int k = 0; k < 9; ++k) {
            const double target = line.s + line.p[k / 3];
            const double rising = target - (line.up[k] + e);
            const double falling = target - (line.down[k] + e);
            // The first band has rising readings only and the last one falling readings only. In
            // the middle band both exist and the error of larger magnitude is kept with its sign;
            // on a tie it is the rising one.
            if (k < 3)
                errors[k] = rising;
            else if (k >= 6)
                errors[k] = falling;
            else
                errors[k] = MagnitudeGreater(falling, rising) ? falling : rising;
            out.errors << FormatFloat(format, errors[k]);
        }
        // Only the middle band was read in both directions, so only its three cycles can show
        // hysteresis. The correction e would cancel out in the difference and is left out.
        // Readings of 399.9 up and 400.2 down give 0.3, without a sign.
        double hysteresis = 0;
        for (int k = 3; k < 6; ++k)
            hysteresis = std::max(hysteresis, std::fabs(line.down[k] - line.up[k]));
        out.hysteresis << FormatFloat(format, hysteresis);
    }
    // The largest values are picked from the formatted texts, so they agree with what the error
    // columns show.
    out.maxError = LargestMagnitudeText(out.errors, format);
    out.maxHysteresis = LargestMagnitudeText(out.hysteresis, format);
    *result = out;
    return {};
}

// --- full-range indication ---------------------------------------------------------------------

QString *FullRangeRow::field(const QString &column)
{
    // Works like the lookup for deviation rows, with one index limit for all the arrays because
    // each holds three cycles: "xz23" gives xz2[2].
    if (column == QLatin1String("bzz"))
        return &bzz;
    if (column == QLatin1String("dlz"))
        return &dlz;
    if (column == QLatin1String("hcwc"))
        return &hcwc;
    bool ok = false;
    const int index = column.mid(column.size() - 1).toInt(&ok);
    const QString stem = column.left(column.size() - 1);
    if (!ok || index < 1 || index > 3)
        return nullptr;
    if (stem == QLatin1String("xz1"))
        return &xz1[index - 1];
    if (stem == QLatin1String("xz2"))
        return &xz2[index - 1];
    if (stem == QLatin1String("wc"))
        return &wc[index - 1];
    return nullptr;
}

// Rounds each point to one decimal and looks up the nominal value for the rounded number, so the
// scale value and the electrical value shown belong together. A point the table refuses ends the
// work without touching the caller's list.
Outcome FullRangeRows(const QList<double> &points, const TableRow &table, QList<FullRangeRow> *rows)
{
    QList<FullRangeRow> made;
    for (double point : points) {
        FullRangeRow row;
        row.bzz = FormatFloat(QStringLiteral("0.0"), point);
        ParseDecimal(row.bzz, &point);
        double value = 0;
        const Outcome outcome = NominalValue(table, point, &value);
        if (!outcome.ok)
            return outcome;
        row.dlz = FormatFloat(QStringLiteral("0.000"), value);
        made << row;
    }
    *rows = made;
    return {};
}

// Each cycle goes through all lines in list order and then back from the last one. Three lines
// give 0, 1, 2, 2, 1, 0, so the end line gets a rising and a falling reading in succession. The
// strokes match their names only if the rows are in ascending order.
QList<AnalogStep> FullRangeSteps(const QList<FullRangeRow> &rows, const QString &format)
{
    QList<AnalogStep> steps;
    for (int cycle = 1; cycle <= 3; ++cycle) {
        for (int i = 0; i < rows.size(); ++i) {
            const QString value = Formatted(format, rows[i].bzz);
            steps << AnalogStep{i, QStringLiteral("xz1%1").arg(cycle), kRising, value, value};
        }
        for (int i = int(rows.size()) - 1; i >= 0; --i) {
            const QString value = Formatted(format, rows[i].bzz);
            steps << AnalogStep{i, QStringLiteral("xz2%1").arg(cycle), kFalling, value, value};
        }
    }
    return steps;
}

namespace {

// Where reading k (the cycle) of a scale line of the full-range grid lies.
ReadingPlace FullRangeReadingPlace(const FullRangeCells &c, int k, bool rising)
{
    return {QStringLiteral("刻度值 ") + c.bzz.trimmed(), (rising ? kRising : kFalling) + QStringLiteral(" 第%1次").arg(k + 1)};
}

// The readings of a scale line of the full-range grid, each refused at its cell when it is no
// number; blank reads 0.
Outcome FullRangeLineNumbers(const FullRangeCells &c, double up[3], double down[3])
{
    // Takes the two strokes in turn within each cycle, which is also the order of the check for
    // missing readings.
    Outcome outcome;
    for (int k = 0; outcome.ok && k < 3; ++k) {
        outcome = LineCellNumber(c.rising[k], PlaceName(FullRangeReadingPlace(c, k, true)), &up[k], c.row, k,
                                 kFullRangeRisingColumn);
        if (outcome.ok)
            outcome = LineCellNumber(c.falling[k], PlaceName(FullRangeReadingPlace(c, k, false)), &down[k], c.row, k,
                                     kFullRangeFallingColumn);
    }
    return outcome;
}

} // namespace

// Covers both readings and the error in each cycle's row, and the hysteresis once in the first row
// of the line. Lines with a negative row have no cell to name and are skipped.
gridtexts::NumberCells FullRangeNumberCells(const QList<FullRangeCells> &cells)
{
    QMap<std::pair<int, int>, QString> places;
    for (const FullRangeCells &c : cells) {
        if (c.row < 0)
            continue;
        for (int k = 0; k < 3; ++k) {
            const QString row = FullRangeReadingPlace(c, k, true).row;
            const QString cycle = QStringLiteral(" 第%1次").arg(k + 1);
            places[{c.row + k, kFullRangeRisingColumn}] = PlaceName(FullRangeReadingPlace(c, k, true));
            places[{c.row + k, kFullRangeFallingColumn}] = PlaceName(FullRangeReadingPlace(c, k, false));
            // The errors and the hysteresis the computation writes.
            places[{c.row + k, kFullRangeErrorColumn}] = PlaceName({row, QStringLiteral("基本误差") + cycle});
        }
        places[{c.row, kFullRangeHysteresisColumn}] =
            PlaceName({QStringLiteral("刻度值 ") + c.bzz.trimmed(), QStringLiteral("回程误差")});
    }
    return PlacedCells(places);
}

// Follows the same order as the deviation computation: presence of the readings first, then the
// numbers, then the results. Blank scale values pass as 0, but a blank reading in one of the lines
// refuses everything.
Outcome ComputeFullRangeErrors(const QList<FullRangeCells> &cells, double e, const QString &format,
                               FullRangeResult *result)
{
    NeededCells needed;
    for (const FullRangeCells &c : cells)
        for (int k = 0; k < 3; ++k) {
            needed.need(c.rising[k], FullRangeReadingPlace(c, k, true), c.row, k, kFullRangeRisingColumn);
            needed.need(c.falling[k], FullRangeReadingPlace(c, k, false), c.row, k, kFullRangeFallingColumn);
        }
    if (!needed.complete())
        return needed.refusal();
    struct Line {
        double t = 0, up[3] = {}, down[3] = {};
    };
    QList<Line> lines;
    for (const FullRangeCells &c : cells) {
        Line line;
        const int i = int(&c - cells.constData());
        Outcome outcome =
            LineCellNumber(c.bzz, LineValueName(i, QStringLiteral("刻度值")), &line.t, c.row, 0, kSetValueColumn);
        if (outcome.ok)
            outcome = FullRangeLineNumbers(c, line.up, line.down);
        if (!outcome.ok)
            return outcome;
        lines << line;
    }
    FullRangeResult out;
    for (const Line &line : lines) {
        double hysteresis = 0;
        for (int k = 0; k < 3; ++k) {
            const double rising = line.t - (line.up[k] + e);
            const double falling = line.t - (line.down[k] + e);
            // One error is kept per cycle, the larger of the two strokes. With t = 100, readings
            // of 99.8 and 100.4 and e = 0, the candidates are 0.2 and -0.4, and -0.4 is stored.
            out.errors << FormatFloat(format, MagnitudeGreater(falling, rising) ? falling : rising);
            // Rising minus falling, with the sign kept: 100.2 up and 100.5 down give -0.3. The
            // line reports the cycle with the largest magnitude, the earlier one on a tie.
            const double difference = (line.up[k] + e) - (line.down[k] + e);
            if (MagnitudeGreater(difference, hysteresis))
                hysteresis = difference;
        }
        out.hysteresis << FormatFloat(format, hysteresis);
    }
    out.maxError = LargestMagnitudeText(out.errors, format);
    out.maxHysteresis = LargestMagnitudeText(out.hysteresis, format);
    *result = out;
    return {};
}

// --- on-off control -------------------------------------------------------------------------------

Outcome ComputeOnOffErrors(const QList<indicator::SetPointCells> &cells, const QString &allowedBasic,
                           const QString &lc0Text, const QString &lc1Text, const QString &accuracyClass,
                           const QString &format, indicator::SetPointResult *result)
{
    if (Outcome o = indicator::AskForBlank({{lc0Text, "lc0"}, {lc1Text, "lc1"}, {accuracyClass, "jddj"}},
                                           QStringLiteral("请输入正确的量程下限和上限、精度等级！"));
        !o.ok)
        return o;
    // The range and the class are parsed before the readings are looked at, so an error in them is
    // reported first.
    double lc0 = 0, lc1 = 0, a = 0;
    if (Outcome o = indicator::ReadRangeAnd(lc0Text, lc1Text, {accuracyClass, "jddj", u"精度等级"}, false, &lc0,
                                            &lc1, &a);
        !o.ok)
        return o;
    const Outcome blank = indicator::CheckSwitchingReadings(cells);
    if (!blank.ok)
        return blank;
    indicator::SetPointResult out;
    out.allowedError = allowedBasic;
    // Class 1 on a range of 0 to 400 gives 1 * 0.005 * 400 = 2, written without the ± sign. The
    // allowed basic error is handed through as the caller's text.
    out.allowedSwitching = GeneralNumberText(a * 0.005 * (lc1 - lc0));
    for (const indicator::SetPointCells &c : cells) {
        // A line without a set point still adds an empty entry to both lists, which keeps the
        // later results at their own lines.
        if (IsBlank(c.setPoint)) {
            out.setPointErrors << QString();
            out.switchingDifferences << QString();
            continue;
        }
        // The set-point grid: one title row, the set point in column 0, the switching values in
        // columns 1 and 2.
        const int row = int(&c - cells.constData());
        double s = 0, up = 0, down = 0;
        // Each entry ties a text to its column and to the variable that receives the number, so
        // the cells are read from left to right and the first refusal names the right column.
        for (const auto &[text, column, value] : {std::tuple{&c.setPoint, 0, &s}, {&c.upper, 1, &up}, {&c.lower, 2, &down}})
            if (Outcome o = indicator::SetPointCellNumber(*text, row, column, value); !o.ok)
                return o;
        // The set point error is the middle of the two switching values minus the set point. For
        // 402, 399 and a set point of 400 it is 400.5 - 400 = 0.5, and the switching difference is
        // 3.
        out.setPointErrors << FormatFloat(format, (up + down) / 2 - s);
        out.switchingDifferences << FormatFloat(format, std::fabs(up - down));
    }
    *result = out;
    return {};
}

} // namespace analog
