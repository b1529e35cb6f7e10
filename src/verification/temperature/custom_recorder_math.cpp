/*
 * Turns the recorder grid's cell texts into row labels, run steps and judged errors, keeping no
 * state between calls. PointRows fixes the row order, and ChannelSteps finds a channel by position
 * in that order, so the two must change together. ComputeRows parses all the rows before it
 * computes any of them, and hands its results over only when every row has succeeded. Whatever
 * stops it goes out through RowCellRefusal, which ties the message to a grid cell when the row
 * carries its position.
 */
#include "custom_recorder_math.h"

#include "grid_texts.h"
#include "needed_readings.h"
#include "numtext.h"
#include "publicfun.h"

#include <QMap>

#include <cmath>

namespace customrecorder {

QString RowLabel(int channel, bool reading)
{
    const QString c = QString::number(channel);
    return reading ? c + QStringLiteral("通道测量\r Reading Channel ") + c + QStringLiteral("    ℃")
                   : c + QStringLiteral("通道记录\r Recorder Channel ") + c + QStringLiteral("    ℃");
}

// A label without a carriage return comes back whole.
QString ShortLabel(const QString &label)
{
    const int cr = label.indexOf(QLatin1Char('\r'));
    return cr < 0 ? label : label.left(cr);
}

// The nesting sets the layout that ChannelSteps counts on: with five points, channel 2 has its
// trace in rows 10 to 14 and its reading in rows 15 to 19. Any other number of points would break
// the blocks of ten.
QList<PointRow> PointRows(int channels, const QStringList &points, const QString &format)
{
    QList<PointRow> rows;
    for (int c = 1; c <= channels; ++c)
        for (bool reading : {false, true})
            for (const QString &p : points)
                rows << PointRow{FormatNumberText(format, p), RowLabel(c, reading)};
    return rows;
}

QList<indicator::RunStep> ChannelSteps(const QList<PointRow> &rows, int channel, bool adjusted, const QString &format)
{
    QList<indicator::RunStep> steps;
    const int b = 10 * (channel - 1);
    // Checked before any row is touched, since the steps index rows directly: channel 3 starts at
    // row 20 and needs at least 30 rows, so with 29 it gets no steps at all.
    if (channel < 1 || b + 10 > rows.size())
        return steps;
    const QString up = adjusted ? QStringLiteral("w31") : QStringLiteral("w11");
    const QString down = adjusted ? QStringLiteral("w41") : QStringLiteral("w21");
    const auto step = [&](int row, bool upward) {
        steps << indicator::RunStep{row, upward ? up : down,
                                    ShortLabel(rows.at(row).bz)
                                        + (upward ? QStringLiteral(":上行程") : QStringLiteral(":下行程")),
                                    FormatNumberText(format, rows.at(row).jdd)};
    };
    // Channel 1 visits rows 0 to 4 upward, 4 to 0 downward, then 5 to 9 and 9 to 5. The downward
    // stroke starts on the row where the upward one ended, so that row comes twice running, into
    // different columns.
    for (int group : {b, b + 5}) {
        for (int r = group; r < group + 5; ++r)
            step(r, true);
        for (int r = group + 4; r >= group; --r)
            step(r, false);
    }
    return steps;
}

// A refusal at the point needs only the row, because the point's column is fixed; one at a reading
// needs the upward column as well. With upColumn 5, reading 1 lands on column 6.
indicator::Outcome RowCellRefusal(const QString &text, const RowCells &cells, int reading)
{
    if (cells.row < 0 || (reading >= 0 && cells.upColumn < 0))
        return indicator::Outcome::failure(text);
    return indicator::Outcome::cellFailure(text, cells.row, reading < 0 ? kPointColumn : cells.upColumn + reading);
}

namespace {

const QString kRecorderReadingNames[2] = {QStringLiteral("上行程显示值"), QStringLiteral("下行程显示值")};

// The upward (0) or downward (1) reading of a row as a number, or refused at its cell, named
// ("“标准 50”的上行程显示值").
indicator::Outcome recorderReading(const RowCells &row, int k, double *value)
{
    const QString text = (k == 0 ? row.up : row.down).trimmed();
    if (ParseDecimal(text, value))
        return {};
    const QString place = QStringLiteral("标准 ") + row.point.trimmed();
    return RowCellRefusal(
        gridtexts::NotANumberMessage(QStringLiteral("“%1”的%2").arg(place, kRecorderReadingNames[k]), text), row, k);
}

} // namespace

// The returned description holds two closures that outlive this call, so they capture copies. The
// cell list is worked out from whichever grid is passed in later, while the names keep reading the
// standards of the grid given here.
gridtexts::NumberCells RowNumberCells(const gridtexts::Grid &grid, int titleRows, const QList<int> &upColumns)
{
    // Each row with a standard: the standard, and at each pair of columns its upward and
    // downward reading ("-" counts the standard).
    const auto cells = [titleRows, upColumns](const gridtexts::Grid &texts) {
        // A row with a blank standard contributes no cells, even if something is typed in its
        // other columns.
        QList<std::pair<int, int>> out;
        for (int r = titleRows; r < texts.size(); ++r) {
            if (IsBlank(gridtexts::Cell(texts, r, kPointColumn)))
                continue;
            out << std::pair{r, kPointColumn};
            for (int up : upColumns)
                out << std::pair{r, up} << std::pair{r, up + 1};
            // The required accuracy ("±" before it) and the error the computation writes, the
            // offsets before and after adjustment and the resolution typed beside them.
            for (int c : {2, 7, 8, 9, 10})
                out << std::pair{r, c};
        }
        return out;
    };
    const auto names = [grid, upColumns](int row, int column) {
        static const QMap<int, QString> others{{2, QStringLiteral("要求精度")},   {7, QStringLiteral("调整前补偿")},
                                               {8, QStringLiteral("调整后补偿")}, {9, QStringLiteral("分辨力")},
                                               {10, QStringLiteral("误差")}};
        if (column == kPointColumn)
            return QStringLiteral("标准");
        if (others.contains(column))
            return QStringLiteral("“%1”的%2")
                .arg(QStringLiteral("标准 ") + gridtexts::Cell(grid, row, kPointColumn).trimmed(), others.value(column));
        // The fixed columns are dealt with above, so a column that is not an upward one here is
        // the downward one beside it.
        const int k = upColumns.contains(column) ? 0 : 1;
        return QStringLiteral("“%1”的%2")
            .arg(QStringLiteral("标准 ") + gridtexts::Cell(grid, row, kPointColumn).trimmed(), kRecorderReadingNames[k]);
    };
    gridtexts::NumberCells description{cells, names, {QStringLiteral("-")}};
    description.allowanceAt = [](int, int column) { return column == 2; };
    return description;
}

// The first pass turns texts into numbers and the second corrects and judges them. Text that is no
// number is refused at once, while blanks are gathered first: with a blank in row 3 and "abc" in
// row 5, the refusal is about "abc".
indicator::Outcome ComputeRows(const QList<RowCells> &rows, const indicator::Correction &correction,
                               const QString &format, QList<RowResult> *results)
{
    const QString dash = QStringLiteral("-");
    NeededReadings needed;
    const RowCells *blankRow = nullptr;
    int blankReading = -1;
    QList<std::array<double, 3>> values;
    for (const RowCells &row : rows) {
        // Holds the point, the upward and the downward reading, in that order. It starts at zero,
        // which is how a blank point or "-" comes to count as 0.
        std::array<double, 3> v{};
        const QString point = row.point.trimmed();
        if (!point.isEmpty() && point != dash && !ParseDecimal(point, &v[0]))
            return RowCellRefusal(gridtexts::NotANumberMessage(QStringLiteral("标准"), point), row, -1);
        const QString place = QStringLiteral("标准 ") + point;
        const QString *cells[2] = {&row.up, &row.down};
        for (int k = 0; k < 2 && !point.isEmpty(); ++k) {
            const QString text = cells[k]->trimmed();
            if (text == dash) {
                // The point stands in as the raw reading and still passes through the correction
                // below, so the deviation is zero only if the correction leaves that value
                // unchanged.
                v[k + 1] = v[0];
                continue;
            }
            if (!needed.need(text, {place, kRecorderReadingNames[k]})) {
                // Only the first blank is kept, to place the refusal in the grid.
                if (!blankRow) {
                    blankRow = &row;
                    blankReading = k;
                }
                continue;
            }
            if (indicator::Outcome o = recorderReading(row, k, &v[k + 1]); !o.ok)
                return o;
        }
        // Appended for blank points too, because the second pass looks values up by row index.
        values << v;
    }
    if (!needed.complete())
        return RowCellRefusal(needed.message(), *blankRow, blankReading);
    // Filled apart from the caller's list, which stays untouched if a correction fails on a later
    // row.
    QList<RowResult> out;
    for (int i = 0; i < rows.size(); ++i) {
        RowResult result;
        if (rows.at(i).point.trimmed().isEmpty()) {
            out << result;
            continue;
        }
        const auto &v = values.at(i);
        double deviation[2] = {};
        for (int k = 0; k < 2; ++k) {
            double corrected = 0;
            QString why;
            if (!correction.apply(v[k + 1], &corrected, &why))
                return RowCellRefusal(why, rows.at(i), k); // empty: the lookup has told the operator
            // Point minus reading: a reading above the point gives a negative deviation.
            deviation[k] = gridtexts::Clean(v[0] - corrected);
        }
        // For point 100 with readings 99.7 and 100.4 and no correction, the deviations are 0.3 and
        // -0.4, so the error is -0.4 from the downward reading. With 99.6 and 100.4 they tie, and
        // the error is the upward 0.4.
        const bool downLarger = gridtexts::LargerMagnitude(deviation[1], deviation[0]);
        const double error = downLarger ? deviation[1] : deviation[0];
        const double required = custom::RequiredAccuracy(v[0]);
        result.required = custom::RequiredAccuracyText(v[0], format);
        result.error = FormatFloat(format, error);
        // The verdict uses the number and not the formatted error text, and an error equal to the
        // required accuracy passes.
        result.verdict = CompareDecimal(std::fabs(error), required) > 0 ? QStringLiteral("不符合No Pass")
                                                                         : QStringLiteral("符合Pass");
        result.upColumn = gridtexts::LargerMagnitude(deviation[0], deviation[1]);
        out << result;
    }
    *results = out;
    return {};
}

} // namespace customrecorder
