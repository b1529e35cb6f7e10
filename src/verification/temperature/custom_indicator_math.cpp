/*
 * Turns the cell texts of the two test pages into numbers, errors, limits and verdicts, and lays
 * out the order in which readings are taken. Each computation runs in two passes: the first parses
 * the cells and returns at the first typo, the second calculates from the parsed numbers. Blank
 * readings are gathered during the first pass and refused at its end, at the first blank cell. The
 * caller's result is assigned as the last step, so a refusal leaves it untouched. Refusals carry
 * the grid cell when the input knows its row, and the number-cell descriptions name the same cells
 * for checks on the grid texts.
 */
#include "custom_indicator_math.h"

#include "grid_texts.h"
#include "needed_readings.h"
#include "numtext.h"
#include "publicfun.h"

#include <cmath>

namespace custom {

namespace {

// Marks a reading that was not taken. The computations put the nominal value in its place instead
// of demanding a number.
const QString kDash = QStringLiteral("-");
const QString kPass = QStringLiteral("通过");
const QString kFail = QStringLiteral("不通过");
// Names of the four readings of a point, as the grid titles them.
const QString kReadingNames[4] = {QStringLiteral("Ⅰ 上行程"), QStringLiteral("Ⅰ 下行程"), QStringLiteral("Ⅱ 上行程"),
                                  QStringLiteral("Ⅱ 下行程")};

bool number(const QString &text, double *value)
{
    return ParseDecimal(text.trimmed(), value);
}

QString notANumber(const QString &place, const QString &text)
{
    return gridtexts::NotANumberMessage(place, text.trimmed());
}

} // namespace

// A negative reading stands for the standard value; 0 to 3 follow kReadingNames. Reading 3 lands
// at row + 1 and readingColumn + 1, the downward stroke of the second series. Without a known row,
// or without a column for a reading, the refusal carries the text alone.
Outcome NominalCellRefusal(const QString &text, const NominalPointCells &cells, int reading)
{
    if (cells.row < 0 || (reading >= 0 && cells.readingColumn < 0))
        return Outcome::failure(text);
    if (reading < 0)
        return Outcome::cellFailure(text, cells.row, kStandardColumn);
    return Outcome::cellFailure(text, cells.row + reading % 2, cells.readingColumn + reading / 2);
}

// cells.row is the first of the set point's three rows, so cycle 2 points two rows below it. A
// negative cycle means the set point itself, and upper is then ignored.
Outcome SetPointCellRefusal(const QString &text, const SetPointCycleCells &cells, int cycle, bool upper)
{
    if (cells.row < 0)
        return Outcome::failure(text);
    if (cycle < 0)
        return Outcome::cellFailure(text, cells.row, kSetPointColumn);
    return Outcome::cellFailure(text, cells.row + cycle, upper ? kUpperSwitchColumn : kLowerSwitchColumn);
}

double RequiredAccuracy(double v)
{
    // The limit is 0.2 % of the value but at least 1.1. The two meet at 550: a value of 50 gives
    // 0.1 and so 1.1, while 1000 gives 2. A negative value gives a negative share and therefore
    // 1.1 as well.
    const double share = gridtexts::Clean(0.002 * v);
    return CompareDecimal(share, 1.1) > 0 ? share : 1.1;
}

QString RequiredAccuracyText(double v, const QString &format)
{
    // Only the text is shaped by the format; ComputeNominal judges against the unformatted number.
    return QStringLiteral("±") + FormatFloat(format, RequiredAccuracy(v));
}

namespace {

// Reading k of a point as a number, or refused at its cell, named ("“检定点 50”的调整前 Ⅰ 上行程").
Outcome customReading(const NominalPointCells &c, int k, const QString &readingsTitle, double *value)
{
    const QString reading = c.readings[k].trimmed();
    if (number(reading, value))
        return {};
    const QString place = QStringLiteral("检定点 ") + c.point.trimmed();
    return NominalCellRefusal(
        notANumber(QStringLiteral("“%1”的%2 %3").arg(place, readingsTitle, kReadingNames[k]), reading), c, k);
}

// The upper (side 0) or lower switching value of a cycle as a number, or refused at its cell,
// named ("“设定点 50”的第1次上切换值").
Outcome customSwitching(const SetPointCycleCells &cell, int cycle, int side, double *value)
{
    const QString text = (side == 0 ? cell.upper[cycle] : cell.lower[cycle]).trimmed();
    if (number(text, value))
        return {};
    const QString name =
        QStringLiteral("第%1次").arg(cycle + 1) + (side == 0 ? QStringLiteral("上切换值") : QStringLiteral("下切换值"));
    return SetPointCellRefusal(
        notANumber(QStringLiteral("“%1”的%2").arg(QStringLiteral("设定点 ") + cell.setPoint.trimmed(), name), text), cell,
        cycle, side == 0);
}

} // namespace

// Describes the numeric cells of the nominal grid by two functions, one listing their positions
// and one naming a position for a message. The names must cover every column that the list yields,
// since whatever is not matched by column is taken for a reading.
gridtexts::NumberCells NominalNumberCells(const gridtexts::Grid &grid, const QString &asFound, const QString &asLeft)
{
    // Two rows a point with a point: its standard value, and the four readings before and
    // after adjustment ("-" counts the point).
    const auto cells = [](const gridtexts::Grid &texts) {
        QList<std::pair<int, int>> out;
        for (int u = kNominalTitleRows; u + 1 < texts.size(); u += 2) {
            // A pair of rows without a point is left out entirely, even if readings were typed in
            // it.
            if (IsBlank(gridtexts::Cell(texts, u, kPointColumn)))
                continue;
            // The point itself, its standard value and readings, the required accuracy ("±"
            // before it) and the error the computation writes, and the offsets typed beside them.
            out << std::pair{u, kPointColumn} << std::pair{u, kStandardColumn} << std::pair{u, kRequiredColumn}
                << std::pair{u, kOffsetBeforeColumn} << std::pair{u, kOffsetAfterColumn} << std::pair{u, kErrorColumn};
            for (int first : {kAsFoundColumn, kAsLeftColumn})
                for (int k = 0; k < 4; ++k)
                    out << std::pair{u + k % 2, first + k / 2};
        }
        return out;
    };
    // The grid and the titles are captured by value because the function object is returned and
    // outlives this call.
    const auto names = [grid, asFound, asLeft](int row, int column) {
        // Goes back to the upper row, where the point text is: with 3 title rows, row 6 gives 6 -
        // 3 % 2 = 5.
        const int u = row - (row - kNominalTitleRows) % 2;
        const QString place = QStringLiteral("检定点 ") + gridtexts::Cell(grid, u, kPointColumn).trimmed();
        if (column == kPointColumn)
            return QStringLiteral("“检定点”");
        if (column == kStandardColumn)
            return QStringLiteral("“%1”的标准值").arg(place);
        if (column == kRequiredColumn)
            return QStringLiteral("“%1”的要求精度").arg(place);
        if (column == kOffsetBeforeColumn || column == kOffsetAfterColumn)
            return QStringLiteral("“%1”的%2补偿").arg(place, column == kOffsetBeforeColumn ? asFound : asLeft);
        if (column == kErrorColumn)
            return QStringLiteral("“%1”的误差").arg(place);
        // Reverses the layout of the cell list. For the second as-left column in the lower row the
        // index is 2 * 1 + 1 = 3, the last of kReadingNames.
        const int first = column < kAsLeftColumn ? kAsFoundColumn : kAsLeftColumn;
        return QStringLiteral("“%1”的%2 %3")
            .arg(place, first == kAsFoundColumn ? asFound : asLeft, kReadingNames[2 * (column - first) + row - u]);
    };
    gridtexts::NumberCells description{cells, names, {kDash}};
    // Restricted to the column whose text RequiredAccuracyText writes with a leading "±".
    description.allowanceAt = [](int, int column) { return column == kRequiredColumn; };
    return description;
}

gridtexts::NumberCells SetPointNumberCells(const gridtexts::Grid &grid)
{
    // Three rows a set point: the set point (merged over them), and the upper and lower switching
    // values of each cycle ("-" for one not taken).
    const auto cells = [](const gridtexts::Grid &texts) {
        QList<std::pair<int, int>> out;
        // A group counts only when all three of its rows exist, so the lone blank row of an empty
        // grid yields no cells.
        for (int m = kSetPointTitleRows; m + 2 < texts.size(); m += 3) {
            // With the set point error and switching differential the computation writes.
            out << std::pair{m, kSetPointColumn} << std::pair{m, kSetPointErrorColumn}
                << std::pair{m, kSwitchingDifferentialColumn};
            for (int j = 0; j < 3; ++j)
                out << std::pair{m + j, kUpperSwitchColumn - 1} << std::pair{m + j, kUpperSwitchColumn}
                    << std::pair{m + j, kLowerSwitchColumn - 1} << std::pair{m + j, kLowerSwitchColumn};
        }
        return out;
    };
    const auto names = [grid](int row, int column) {
        // The set point is named without its value, because its own text is what the message is
        // about.
        if (column == kSetPointColumn)
            return QStringLiteral("设定点");
        // The set point text is in the first row of the group: with 2 title rows, row 6 gives 6 -
        // 4 % 3 = 5.
        const QString setPoint = QStringLiteral("设定点 ") + gridtexts::Cell(grid, row - (row - kSetPointTitleRows) % 3, kSetPointColumn).trimmed();
        if (column == kSetPointErrorColumn || column == kSwitchingDifferentialColumn)
            return QStringLiteral("“%1”的%2").arg(setPoint, column == kSetPointErrorColumn ? QStringLiteral("设定点误差")
                                                                                           : QStringLiteral("切换差"));
        // The Aswl columns sit directly left of the switching values they belong to, hence the -
        // 1.
        if (column == kUpperSwitchColumn - 1 || column == kLowerSwitchColumn - 1)
            return QStringLiteral("“%1”的第%2次%3 Aswl")
                .arg(setPoint)
                .arg((row - kSetPointTitleRows) % 3 + 1)
                .arg(column < kLowerSwitchColumn - 1 ? QStringLiteral("上切换值") : QStringLiteral("下切换值"));
        const int m = row - (row - kSetPointTitleRows) % 3;
        return QStringLiteral("“%1”的第%2次%3")
            .arg(QStringLiteral("设定点 ") + gridtexts::Cell(grid, m, kSetPointColumn).trimmed())
            .arg(row - m + 1)
            .arg(column == kUpperSwitchColumn ? QStringLiteral("上切换值") : QStringLiteral("下切换值"));
    };
    return {cells, names, {kDash}, [](int, int column) { return column != kSetPointColumn; }};
}

// Works on all four readings of each point and fills *result only on success. On refusal the
// Outcome names the first typo in point and reading order, or else the first blank reading.
Outcome ComputeNominal(const QList<NominalPointCells> &cells, const Correction &correction, const QString &format,
                       const QString &readingsTitle, NominalComputation *result)
{
    // Every cell is read before anything is computed, so a typo loses no earlier result.
    NeededReadings needed;
    // Remembers the first blank reading for the refusal after the loop. The pointer leads into
    // cells, which stays unchanged for the whole call.
    const NominalPointCells *blankPoint = nullptr;
    int blankReading = -1;
    QList<std::array<double, 5>> values;
    for (const NominalPointCells &c : cells) {
        const QString place = QStringLiteral("检定点 ") + c.point.trimmed();
        std::array<double, 5> v{};
        const QString standard = c.standard.trimmed();
        // A blank or "-" standard value is accepted and leaves v[0] at 0.
        if (!standard.isEmpty() && standard != kDash && !number(standard, &v[0]))
            return NominalCellRefusal(notANumber(QStringLiteral("“%1”的标准值").arg(place), standard), c, -1);
        for (int k = 0; k < 4; ++k) {
            const QString reading = c.readings[k].trimmed();
            // A reading not taken is replaced by the standard value. It still goes through the
            // correction below, so its error is whatever the correction makes of that value.
            if (reading == kDash) {
                v[k + 1] = v[0];
                continue;
            }
            // A blank does not end the loop, so a typo further on is still found and takes
            // precedence over it.
            if (!needed.need(reading, {place, readingsTitle + QLatin1Char(' ') + kReadingNames[k]})) {
                if (!blankPoint) {
                    blankPoint = &c;
                    blankReading = k;
                }
                continue;
            }
            if (Outcome o = customReading(c, k, readingsTitle, &v[k + 1]); !o.ok)
                return o;
        }
        values << v;
    }
    // Dereferencing blankPoint relies on complete() being false only after a need() above returned
    // false, which is where the pointer is set.
    if (!needed.complete())
        return NominalCellRefusal(needed.message(), *blankPoint, blankReading);

    NominalComputation out;
    double largest = 0;
    for (int i = 0; i < values.size(); ++i) {
        const auto &v = values.at(i);
        double corrected[4] = {};
        double errors[4] = {};
        for (int k = 0; k < 4; ++k) {
            QString why;
            if (!correction.apply(v[k + 1], &corrected[k], &why))
                return NominalCellRefusal(why, cells.at(i), k); // empty: the lookup has told the operator
            // Standard minus corrected reading: 50 against a corrected 50.3 gives -0.3, so a
            // display that reads high has a negative error.
            errors[k] = gridtexts::Clean(v[0] - corrected[k]);
        }
        // Finds the index, not just the size, because the corrected reading at that index is
        // reported as well. Errors of 0.1, -0.4, 0.3 and 0.2 give index 1, and the error keeps its
        // sign as -0.4.
        int worst = 0;
        for (int k = 1; k < 4; ++k)
            if (gridtexts::LargerMagnitude(errors[k], errors[worst]))
                worst = k;
        // Even indexes are upward strokes, odd ones downward. With the errors 0.1, -0.4, 0.3 and
        // 0.2, up is 0.3 and down is -0.4, so upperStroke becomes false.
        const double up = gridtexts::LargerMagnitude(errors[2], errors[0]) ? errors[2] : errors[0];
        const double down = gridtexts::LargerMagnitude(errors[3], errors[1]) ? errors[3] : errors[1];
        const double required = RequiredAccuracy(v[0]);
        NominalPointResult point;
        point.required = RequiredAccuracyText(v[0], format);
        point.error = FormatFloat(format, errors[worst]);
        point.maximum = FormatFloat(format, corrected[worst]);
        // Compares the error before formatting, so rounding for display cannot change the verdict.
        // An error exactly at the limit passes: 1.1 against 1.1 is no excess.
        point.verdict = CompareDecimal(std::fabs(errors[worst]), required) > 0 ? kFail : kPass;
        point.upperStroke = gridtexts::LargerMagnitude(up, down);
        out.points << point;
        // The largest error over all points also keeps its sign. It starts at 0, which is what an
        // empty list reports.
        if (gridtexts::LargerMagnitude(errors[worst], largest))
            largest = errors[worst];
    }
    out.maxError = FormatFloat(format, largest);
    *result = out;
    return {};
}

// Builds four passes over the points, up, down, up, down, and assigns each pass its own field. The
// adjusted flag switches from the as-found fields to the as-left ones without changing the order.
QList<RunStep> NominalRunSteps(const QStringList &points, bool adjusted, const QString &format)
{
    const QString fields[4] = {adjusted ? QStringLiteral("w31") : QStringLiteral("w11"),
                               adjusted ? QStringLiteral("w32") : QStringLiteral("w12"),
                               adjusted ? QStringLiteral("w41") : QStringLiteral("w21"),
                               adjusted ? QStringLiteral("w42") : QStringLiteral("w22")};
    const int n = int(points.size());
    QList<RunStep> steps;
    for (int series = 0; series < 4; ++series) {
        const bool upward = series % 2 == 0;
        for (int i = 0; i < n; ++i) {
            // Downward passes run from the last point to the first. Three points give 0, 1, 2,
            // then 2, 1, 0, and both again, 12 steps in all; the points must therefore be listed
            // in rising order for the strokes to be true.
            const int point = upward ? i : n - 1 - i;
            steps << RunStep{point, fields[series], upward ? QStringLiteral("上行程") : QStringLiteral("下行程"),
                             FormatNumberText(format, points.at(point))};
        }
    }
    return steps;
}

// Checks class and span first, then the cells, then calculates. The errors and differentials in
// the result have one entry per input cell group, in the same order; *result is written only on
// success.
Outcome ComputeSetPoints(const QList<SetPointCycleCells> &cells, int cycles, const QString &accuracyClass,
                         const QString &lc0, const QString &lc1, const QString &format,
                         SetPointComputation *result)
{
    double c = 0, low = 0, high = 0;
    // The class as its field holds it, a number: a typo is refused, never read by its digits.
    if (IsBlank(accuracyClass))
        return Outcome::fieldFailure(QStringLiteral("请输入精度！"), QStringLiteral("jddj"));
    if (!number(accuracyClass, &c))
        return Outcome::fieldFailure(notANumber(QStringLiteral("“精度”"), accuracyClass), QStringLiteral("jddj"));
    if (Outcome o = indicator::ReadAscendingSpan(lc0, lc1, false, &low, &high);
        !o.ok)
        return o;
    // The class is a percentage of the span: class 0.5 over 0 to 400 allows 0.5 * 0.01 * 400 = 2.
    const double allowed = gridtexts::Clean(c * 0.01 * (high - low));

    NeededReadings needed;
    const SetPointCycleCells *blankSetPoint = nullptr;
    int blankCycle = -1;
    bool blankUpper = false;
    struct Values {
        // Stays true for a blank set point, whose entry is kept so that positions in values match
        // those in cells.
        bool skipped = true;
        double s = 0, upper[3] = {}, lower[3] = {};
    };
    QList<Values> values;
    for (const SetPointCycleCells &cell : cells) {
        Values v;
        const QString point = cell.setPoint.trimmed();
        if (point.isEmpty()) {
            values << v;
            continue;
        }
        v.skipped = false;
        if (!number(point, &v.s))
            return SetPointCellRefusal(notANumber(QStringLiteral("设定点"), point), cell, -1, false);
        const QString place = QStringLiteral("设定点 ") + point;
        for (int j = 0; j < 3; ++j) {
            const QString cycle = QStringLiteral("第%1次").arg(j + 1);
            // Pairs each text with the place its number goes to, so upper and lower values share
            // one loop body.
            const std::pair<const QString *, double *> pairs[2] = {{&cell.upper[j], &v.upper[j]},
                                                                   {&cell.lower[j], &v.lower[j]}};
            for (int side = 0; side < 2; ++side) {
                const QString text = pairs[side].first->trimmed();
                const QString name = cycle + (side == 0 ? QStringLiteral("上切换值") : QStringLiteral("下切换值"));
                *pairs[side].second = v.s;
                // The value was preset to the set point, and "-" or a blank beyond the requested
                // cycles leaves it so. With both sides missing the cycle contributes 0 to error
                // and differential. With a set point of 50, an upper value of 50.4 and a lower
                // "-", the error is 0.2 and the differential 0.4.
                if (text == kDash || (text.isEmpty() && j >= cycles))
                    continue;
                // Reached by blanks within the requested cycles, which are required, and by
                // anything typed in any of the three cycles, which must be a number even beyond
                // the requested count.
                if (!needed.need(text, {place, name})) {
                    if (!blankSetPoint) {
                        blankSetPoint = &cell;
                        blankCycle = j;
                        blankUpper = side == 0;
                    }
                    continue;
                }
                if (Outcome o = customSwitching(cell, j, side, pairs[side].second); !o.ok)
                    return o;
            }
        }
        values << v;
    }
    // As in ComputeNominal, the pointer is set by the first need() that returned false.
    if (!needed.complete())
        return SetPointCellRefusal(needed.message(), *blankSetPoint, blankCycle, blankUpper);

    SetPointComputation out;
    // One limit serves both checks. It gets "±" for the error, which has a sign, and none for the
    // differential, which is an absolute difference.
    out.allowedError = QStringLiteral("±") + FormatFloat(format, allowed);
    out.allowedDifferential = FormatFloat(format, allowed);
    double maxError = 0, maxDifferential = 0;
    for (const Values &v : values) {
        if (v.skipped) {
            // Empty texts hold the place of a blank set point and keep the lists aligned with the
            // cells.
            out.errors << QString();
            out.differentials << QString();
            continue;
        }
        double error = 0, differential = 0;
        for (int j = 0; j < 3; ++j) {
            // The error is the middle of the two switching values minus the set point, the
            // differential their distance. For a set point of 50 with 50.4 and 49.8 that is 50.1 -
            // 50 = 0.1 and 0.6.
            const double e = gridtexts::Clean((v.upper[j] + v.lower[j]) / 2 - v.s);
            const double d = gridtexts::Clean(std::fabs(v.lower[j] - v.upper[j]));
            // The first cycle seeds both values. After that the error goes by magnitude and keeps
            // its sign, while the differential is never negative and can be compared directly.
            if (j == 0 || gridtexts::LargerMagnitude(e, error))
                error = e;
            if (j == 0 || CompareDecimal(d, differential) > 0)
                differential = d;
        }
        out.errors << FormatFloat(format, error);
        out.differentials << FormatFloat(format, differential);
        if (gridtexts::LargerMagnitude(error, maxError))
            maxError = error;
        if (CompareDecimal(differential, maxDifferential) > 0)
            maxDifferential = differential;
    }
    out.maxError = FormatFloat(format, maxError);
    out.maxDifferential = FormatFloat(format, maxDifferential);
    *result = out;
    return {};
}

// Each cycle visits all set points before the next one begins, taking the upper value and then the
// lower at each. Two set points and two cycles give the rows 0, 0, 3, 3, 1, 1, 4, 4.
QList<RunStep> SetPointRunSteps(const QStringList &setPoints, int cycles, const QString &format)
{
    QList<RunStep> steps;
    for (int j = 0; j < cycles; ++j)
        for (int k = 0; k < setPoints.size(); ++k) {
            const QString value = FormatNumberText(format, setPoints.at(k));
            // The row counts from the first data row, with three rows per set point even when
            // fewer cycles are run: the third cycle of the second set point is 1 * 3 + 2 = 5. More
            // than three cycles would run into the rows of the next set point.
            steps << RunStep{k * 3 + j, QStringLiteral("qhz2"), QStringLiteral("上切换"), value};
            steps << RunStep{k * 3 + j, QStringLiteral("sjmaxz2"), QStringLiteral("下切换"), value};
        }
    return steps;
}

} // namespace custom
