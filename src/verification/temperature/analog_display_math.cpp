#include "analog_display_math.h"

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

// Blank or not a number: 0.
double Loose(const QString &text)
{
    double value = 0;
    if (IsBlank(text) || !ParseDecimal(text.trimmed(), &value))
        return 0;
    return value;
}

QString Formatted(const QString &format, double value)
{
    return FormatFloat(format, value);
}

bool MagnitudeGreater(double a, double b)
{
    return CompareDecimal(std::fabs(a), std::fabs(b)) > 0;
}

// "0.30" CR " (0.1170)": the error and its electrical equivalent.
Outcome ErrorText(double error, const analog::TableRow &table, double zero, QString *text)
{
    double value = 0;
    const Outcome outcome = analog::NominalValue(table, error, &value);
    if (!outcome.ok)
        return outcome;
    *text = Formatted(QStringLiteral("0.00"), error) + QStringLiteral("\r (")
            + Formatted(QStringLiteral("0.0000"), value - zero) + QLatin1Char(')');
    return {};
}

} // namespace

// --- deviation indication ------------------------------------------------------------------------

QList<AnalogStep> DeviationSteps(const QList<DeviationRow> &rows, const QString &format)
{
    QList<AnalogStep> steps;
    for (int cycle = 1; cycle <= 2; ++cycle) {
        for (int i = 0; i < rows.size(); ++i) {
            const DeviationRow &row = rows.at(i);
            const double b = Loose(row.bzz);
            const QString at[3] = {Formatted(format, b + Loose(row.pc[0])), Formatted(format, b + Loose(row.pc[1])),
                                   Formatted(format, b + Loose(row.pc[2]))};
            const QString n = QString::number(cycle);
            const QString n2 = QString::number(cycle + 2);
            steps << AnalogStep{i, QStringLiteral("xz1") + n, kUp, at[0], at[1]}
                  << AnalogStep{i, QStringLiteral("xz1") + n2, kUp, at[1], at[2]}
                  << AnalogStep{i, QStringLiteral("xz2") + n2, kDown, at[2], at[1]}
                  << AnalogStep{i, QStringLiteral("xz2") + n, kDown, at[1], at[0]};
        }
    }
    return steps;
}

Outcome ComputeDeviationErrors(const QList<DeviationCells> &cells, const QString &format,
                               const analog::TableRow &table, QList<DeviationPointResult> *results)
{
    // The readings in grid order: rows b, b + 1 falling at −d; b + 2, b + 3 rising and falling at
    // 0; b + 4, b + 5 rising at +d.
    analog::NeededCells needed;
    for (const DeviationCells &c : cells) {
        const auto place = [&c](int mark, const QString &stroke, int cycle) {
            return ReadingPlace{QStringLiteral("设定值 ") + c.bzz.trimmed() + QStringLiteral(" 偏差值 ") + c.pc[mark].trimmed(),
                                stroke + QStringLiteral(" 第%1次").arg(cycle)};
        };
        const auto falling = [&](int k, int mark, int cycle) {
            needed.need(c.falling[k], place(mark, kDown, cycle), c.row, k, kDeviationFallingColumn);
        };
        const auto rising = [&](int k, int mark, int cycle) {
            needed.need(c.rising[k], place(mark, kUp, cycle), c.row, 2 + k, kDeviationRisingColumn);
        };
        falling(0, 0, 1);
        falling(1, 0, 2);
        rising(0, 1, 1);
        falling(2, 1, 1);
        rising(1, 1, 2);
        falling(3, 1, 2);
        rising(2, 2, 1);
        rising(3, 2, 2);
    }
    if (!needed.complete())
        return needed.refusal();
    double zero = 0;
    if (!cells.isEmpty()) {
        const Outcome outcome = analog::NominalValue(table, 0, &zero);
        if (!outcome.ok)
            return outcome;
    }
    QList<DeviationPointResult> out;
    for (const DeviationCells &c : cells) {
        const double b = Loose(c.bzz);
        const double p1 = Loose(c.pc[0]), p2 = Loose(c.pc[1]), p3 = Loose(c.pc[2]);
        const double zeroUp = (Loose(c.rising[0]) + Loose(c.rising[1])) / 2;
        const double plusUp = (Loose(c.rising[2]) + Loose(c.rising[3])) / 2;
        const double minusDown = (Loose(c.falling[0]) + Loose(c.falling[1])) / 2;
        const double zeroDown = (Loose(c.falling[2]) + Loose(c.falling[3])) / 2;
        DeviationPointResult r;
        r.meanZeroUp = Formatted(format, zeroUp);
        r.meanPlusUp = Formatted(QStringLiteral("0.00"), plusUp);
        r.meanMinusDown = Formatted(QStringLiteral("0.00"), minusDown);
        r.meanZeroDown = Formatted(QStringLiteral("0.00"), zeroDown);
        for (const auto &[error, text] : {std::pair{(b + p1) - minusDown, &r.errorMinusDown},
                                          {(b + p2) - zeroUp, &r.errorZeroUp},
                                          {(b + p2) - zeroDown, &r.errorZeroDown},
                                          {(b + p3) - plusUp, &r.errorPlusUp}}) {
            const Outcome outcome = ErrorText(error, table, zero, text);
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
    const auto value = [&](int i) { return Formatted(format, Loose(rows.at(i).bzz)); };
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

Outcome ComputeFullRangeErrors(const QList<FullRangeCells> &cells, const QString &format,
                               const analog::TableRow &table, QList<FullRangePointResult> *results)
{
    analog::NeededCells needed;
    for (const FullRangeCells &c : cells)
        for (int k = 0; k < 2; ++k) {
            const QString row = QStringLiteral("仪表示值 ") + c.bzz.trimmed();
            if (c.rising[0].trimmed() != QLatin1String("-"))
                needed.need(c.rising[k], {row, kUp + QStringLiteral(" 第%1次").arg(k + 1)}, c.row, k,
                            kFullRangeRisingColumn);
            if (c.falling[0].trimmed() != QLatin1String("-"))
                needed.need(c.falling[k], {row, kDown + QStringLiteral(" 第%1次").arg(k + 1)}, c.row, k,
                            kFullRangeFallingColumn);
        }
    if (!needed.complete())
        return needed.refusal();
    QList<FullRangePointResult> out;
    for (const FullRangeCells &c : cells) {
        double t = 0, d = 0;
        Outcome outcome = analog::LineCellNumber(c.bzz, &t, c.row, 0, kFullRangePointColumn);
        if (outcome.ok)
            outcome = analog::LineCellNumber(c.dlz, &d, c.row, 0, kFullRangeValueColumn);
        if (!outcome.ok)
            return outcome;
        // The errors of one stroke: of each kind the one of larger magnitude.
        const auto stroke = [&](const QString (&readings)[2], QString *value, QString *temp) {
            double valueError = 0, tempError = 0;
            for (int k = 0; k < 2; ++k) {
                double r = 0, ev = 0, et = 0;
                if (ParseDecimal(readings[k].trimmed(), &r)) {
                    double v = 0;
                    const Outcome o = analog::NominalValue(table, r, &v);
                    if (!o.ok)
                        return o;
                    ev = d - v;
                    et = t - r;
                }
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
        if (r.rising && !(outcome = stroke(c.rising, &r.risingValue, &r.risingTemp)).ok)
            return outcome;
        if (r.falling && !(outcome = stroke(c.falling, &r.fallingValue, &r.fallingTemp)).ok)
            return outcome;
        out << r;
    }
    *results = out;
    return {};
}

} // namespace display
