#include "analog_math.h"

#include <QMap>

#include "needed_readings.h"
#include "numtext.h"
#include "publicfun.h"
#include "reftables.h"

#include <cmath>

namespace analog {

namespace {

const QString kRising = QStringLiteral("上行程");
const QString kFalling = QStringLiteral("下行程");

bool MagnitudeGreater(double a, double b)
{
    return CompareDecimal(std::fabs(a), std::fabs(b)) > 0;
}

// Reads every text into values, stopping at the first that is not a number.
Outcome Numbers(std::initializer_list<std::pair<const QString *, double *>> cells)
{
    for (const auto &[text, value] : cells) {
        const Outcome outcome = CellNumber(*text, value);
        if (!outcome.ok)
            return outcome;
    }
    return {};
}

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
    const ReferenceTableResult v = LookUpReferenceValue(row, t);
    if (!v.found())
        return Outcome::failure(v.refusal);
    *value = v.value;
    return {};
}

// --- cells --------------------------------------------------------------------------------------

Outcome CellNumber(const QString &text, double *value)
{
    if (IsBlank(text)) {
        *value = 0;
        return {};
    }
    if (ParseDecimal(text.trimmed(), value))
        return {};
    return Outcome::failure(QStringLiteral("表格中的“%1”不是有效的数字，请改正后再计算！").arg(text.trimmed()));
}

Outcome LineCellRefusal(const QString &text, int lineRow, int offset, int column)
{
    return lineRow < 0 ? Outcome::failure(text) : Outcome::cellFailure(text, lineRow + offset, column);
}

Outcome LineCellNumber(const QString &text, double *value, int lineRow, int offset, int column)
{
    const Outcome outcome = CellNumber(text, value);
    return outcome.ok ? outcome : LineCellRefusal(outcome.message, lineRow, offset, column);
}

Outcome LineReadingNumber(const QString &text, const ReadingPlace &place, double *value, int lineRow, int offset,
                          int column)
{
    *value = 0;
    if (IsBlank(text) || ParseDecimal(text.trimmed(), value))
        return {};
    return LineCellRefusal(gridtexts::NotANumberMessage(PlaceName(place), text), lineRow, offset, column);
}

void NeededCells::need(const QString &text, const ReadingPlace &place, int lineRow, int offset, int column)
{
    if (!needed_.need(text, place) && !placed_) {
        placed_ = true;
        lineRow_ = lineRow, offset_ = offset, column_ = column;
    }
}

Outcome NeededCells::refusal() const
{
    return LineCellRefusal(needed_.message(), lineRow_, offset_, column_);
}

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
    double lc0 = 0, lc1 = 0, a = 0;
    if (Outcome o = indicator::ReadRangeAnd(lc0Text, lc1Text, {accuracyClass, "jddj", u"精度等级"}, true, &lc0, &lc1,
                                            &a);
        !o.ok)
        return o;
    out->basic = QStringLiteral("±") + GeneralNumberText(a * 0.01 * (lc1 - lc0));
    out->hysteresis = QStringLiteral("±") + GeneralNumberText(a * 0.005 * (lc1 - lc0));
    return {};
}

// --- deviation indication -----------------------------------------------------------------------

QString *DeviationRow::field(const QString &column)
{
    if (column == QLatin1String("bzz"))
        return &bzz;
    if (column == QLatin1String("hcwc"))
        return &hcwc;
    bool ok = false;
    const int index = column.mid(column.size() - 1).toInt(&ok);
    const QString stem = column.left(column.size() - 1);
    if (!ok || index < 1)
        return nullptr;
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
        ParseDecimal(row.bzz, &point);
        row.pc[0] = first + dText;
        row.pc[1] = QStringLiteral("0");
        row.pc[2] = last + dText;
        for (int k = 0; k < 3; ++k) {
            double value = 0;
            const Outcome outcome = NominalValue(table, point + offsets[k], &value);
            if (!outcome.ok)
                return outcome;
            row.dlz[k] = FormatFloat(QStringLiteral("0.0000"), value);
        }
        made << row;
    }
    *rows = made;
    return {};
}

Outcome DeviationSteps(const QList<DeviationRow> &rows, const QString &format, QList<AnalogStep> *steps)
{
    QList<double> setValues, marks;
    for (const DeviationRow &row : rows) {
        double s = 0, p = 0;
        const Outcome outcome = Numbers({{&row.bzz, &s}, {&row.pc[0], &p}});
        if (!outcome.ok)
            return outcome;
        setValues << s;
        marks << p;
    }
    QList<AnalogStep> made;
    for (int cycle = 1; cycle <= 3; ++cycle) {
        const QString atZeroUp = QStringLiteral("xz1%1").arg(cycle + 3);
        const QString atMarkUp = QStringLiteral("xz1%1").arg(cycle);
        const QString atZeroDown = QStringLiteral("xz2%1").arg(cycle);
        const QString atMarkDown = QStringLiteral("xz2%1").arg(cycle + 3);
        for (int i = 0; i < rows.size(); ++i) {
            const double s = setValues[i], p = marks[i];
            const QString mark = FormatFloat(format, s);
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

// The readings of a scale line the deviation computation reads (rising rows 0-5, falling rows
// 3-8), each refused at its cell when it is no number; blank reads 0.
Outcome DeviationLineNumbers(const DeviationCells &c, double up[9], double down[9])
{
    Outcome outcome;
    for (int k = 0; outcome.ok && k < 6; ++k)
        outcome = LineCellNumber(c.rising[k], &up[k], c.row, k, kDeviationRisingColumn);
    for (int k = 3; outcome.ok && k < 9; ++k)
        outcome = LineCellNumber(c.falling[k], &down[k], c.row, k, kDeviationFallingColumn);
    return outcome;
}

} // namespace

namespace {

// A description of cells placed by the lines they belong to: each (row, column) with the place
// the computation names it by, refused in the words of CellNumber.
gridtexts::NumberCells PlacedCells(const QMap<std::pair<int, int>, QString> &places)
{
    const QList<std::pair<int, int>> cells = places.keys();
    return {[cells](const gridtexts::Grid &) { return cells; },
            [places](int row, int column) { return places.value({row, column}); },
            {},
            {},
            [](int, int, const QString &text) {
                double value = 0;
                return CellNumber(text, &value).message;
            }};
}

} // namespace

gridtexts::NumberCells DeviationNumberCells(const QList<DeviationCells> &cells)
{
    QMap<std::pair<int, int>, QString> places;
    for (const DeviationCells &c : cells) {
        if (c.row < 0)
            continue;
        for (int k = 0; k < 9; ++k) {
            const QString row = QStringLiteral("设定值 ") + c.bzz.trimmed() + QStringLiteral(" 偏差值 ")
                                + c.pc[k / 3].trimmed();
            const QString cycle = QStringLiteral(" 第%1次").arg(k % 3 + 1);
            if (k < 6)
                places[{c.row + k, kDeviationRisingColumn}] = PlaceName({row, kRising + cycle});
            if (k >= 3)
                places[{c.row + k, kDeviationFallingColumn}] = PlaceName({row, kFalling + cycle});
            // The error of each row, the hysteresis of the line and the nominal electrical value
            // of each band, written by the computation.
            places[{c.row + k, kDeviationErrorColumn}] = PlaceName({row, QStringLiteral("基本误差") + cycle});
            if (k % 3 == 0)
                places[{c.row + k, kDeviationElectricColumn}] = PlaceName({row, QStringLiteral("标称电量值")});
        }
        places[{c.row, kDeviationHysteresisColumn}] =
            PlaceName({QStringLiteral("设定值 ") + c.bzz.trimmed(), QStringLiteral("回程误差")});
    }
    return PlacedCells(places);
}

Outcome ComputeDeviationErrors(const QList<DeviationCells> &cells, double e, const QString &format,
                               DeviationResult *result)
{
    // Rising rows 0-5 and falling rows 3-8 of every scale line are readings, in grid order.
    NeededCells needed;
    for (const DeviationCells &c : cells)
        for (int k = 0; k < 9; ++k) {
            const QString row = QStringLiteral("设定值 ") + c.bzz.trimmed() + QStringLiteral(" 偏差值 ")
                                + c.pc[k / 3].trimmed();
            const QString cycle = QStringLiteral(" 第%1次").arg(k % 3 + 1);
            if (k < 6)
                needed.need(c.rising[k], {row, kRising + cycle}, c.row, k, kDeviationRisingColumn);
            if (k >= 3)
                needed.need(c.falling[k], {row, kFalling + cycle}, c.row, k, kDeviationFallingColumn);
        }
    if (!needed.complete())
        return needed.refusal();
    // Every cell is read before anything is computed, so a typo stops with nothing written.
    struct Line {
        double s = 0, p[3] = {}, up[9] = {}, down[9] = {};
    };
    QList<Line> lines;
    for (const DeviationCells &c : cells) {
        Line line;
        Outcome outcome = LineCellNumber(c.bzz, &line.s, c.row, 0, kSetValueColumn);
        for (int b = 0; outcome.ok && b < 3; ++b)
            outcome = LineCellNumber(c.pc[b], &line.p[b], c.row, 3 * b, kMarkColumn);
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
            if (k < 3)
                errors[k] = rising;
            else if (k >= 6)
                errors[k] = falling;
            else
                errors[k] = MagnitudeGreater(falling, rising) ? falling : rising;
            out.errors << FormatFloat(format, errors[k]);
        }
        double hysteresis = 0;
        for (int k = 3; k < 6; ++k)
            hysteresis = std::max(hysteresis, std::fabs(line.down[k] - line.up[k]));
        out.hysteresis << FormatFloat(format, hysteresis);
    }
    out.maxError = LargestMagnitudeText(out.errors, format);
    out.maxHysteresis = LargestMagnitudeText(out.hysteresis, format);
    *result = out;
    return {};
}

// --- full-range indication ---------------------------------------------------------------------

QString *FullRangeRow::field(const QString &column)
{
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
        row.dlz = GeneralNumberText(value);
        made << row;
    }
    *rows = made;
    return {};
}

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

// The readings of a scale line of the full-range grid, each refused at its cell when it is no
// number; blank reads 0.
Outcome FullRangeLineNumbers(const FullRangeCells &c, double up[3], double down[3])
{
    Outcome outcome;
    for (int k = 0; outcome.ok && k < 3; ++k) {
        outcome = LineCellNumber(c.rising[k], &up[k], c.row, k, kFullRangeRisingColumn);
        if (outcome.ok)
            outcome = LineCellNumber(c.falling[k], &down[k], c.row, k, kFullRangeFallingColumn);
    }
    return outcome;
}

} // namespace

gridtexts::NumberCells FullRangeNumberCells(const QList<FullRangeCells> &cells)
{
    QMap<std::pair<int, int>, QString> places;
    for (const FullRangeCells &c : cells) {
        if (c.row < 0)
            continue;
        for (int k = 0; k < 3; ++k) {
            const QString row = QStringLiteral("刻度值 ") + c.bzz.trimmed();
            const QString cycle = QStringLiteral(" 第%1次").arg(k + 1);
            places[{c.row + k, kFullRangeRisingColumn}] = PlaceName({row, kRising + cycle});
            places[{c.row + k, kFullRangeFallingColumn}] = PlaceName({row, kFalling + cycle});
            // The errors and the hysteresis the computation writes.
            places[{c.row + k, kFullRangeErrorColumn}] = PlaceName({row, QStringLiteral("基本误差") + cycle});
        }
        places[{c.row, kFullRangeHysteresisColumn}] =
            PlaceName({QStringLiteral("刻度值 ") + c.bzz.trimmed(), QStringLiteral("回程误差")});
    }
    return PlacedCells(places);
}

Outcome ComputeFullRangeErrors(const QList<FullRangeCells> &cells, double e, const QString &format,
                               FullRangeResult *result)
{
    NeededCells needed;
    for (const FullRangeCells &c : cells)
        for (int k = 0; k < 3; ++k) {
            const QString row = QStringLiteral("刻度值 ") + c.bzz.trimmed();
            const QString cycle = QStringLiteral(" 第%1次").arg(k + 1);
            needed.need(c.rising[k], {row, kRising + cycle}, c.row, k, kFullRangeRisingColumn);
            needed.need(c.falling[k], {row, kFalling + cycle}, c.row, k, kFullRangeFallingColumn);
        }
    if (!needed.complete())
        return needed.refusal();
    struct Line {
        double t = 0, up[3] = {}, down[3] = {};
    };
    QList<Line> lines;
    for (const FullRangeCells &c : cells) {
        Line line;
        Outcome outcome = LineCellNumber(c.bzz, &line.t, c.row, 0, kSetValueColumn);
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
            out.errors << FormatFloat(format, MagnitudeGreater(falling, rising) ? falling : rising);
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

namespace {

// The switching values of set point `row` (the grid's row 1 + row, columns 1 and 2), each refused
// at its cell when it is no number; blank reads 0.
Outcome OnOffSwitching(const indicator::SetPointCells &c, int row, double *up, double *down)
{
    Outcome outcome = CellNumber(c.upper, up);
    if (!outcome.ok)
        return indicator::SetPointReadingRefusal(outcome.message, row, 0);
    if (!(outcome = CellNumber(c.lower, down)).ok)
        return indicator::SetPointReadingRefusal(outcome.message, row, 1);
    return {};
}

} // namespace

gridtexts::NumberCells OnOffNumberCells()
{
    // One row a set point: the set point and its upper and lower switching values, refused in
    // the words of CellNumber.
    const auto names = [](int row, int column) {
        static const QString what[] = {QStringLiteral("设定点"),       QStringLiteral("上切换值"),
                                       QStringLiteral("下切换值"),     QStringLiteral("设定点误差允许值"),
                                       QStringLiteral("设定点误差实际最大值"), QStringLiteral("切换差允许值"),
                                       QStringLiteral("切换差实际最大值")};
        return QStringLiteral("第%1个设定点的“%2”").arg(row).arg(what[column]);
    };
    // With the allowances ("±" before the set point's) and largest values the computation writes.
    gridtexts::NumberCells description{gridtexts::ColumnsFrom(1, {0, 1, 2, 3, 4, 5, 6}), names, {}, {},
                                       [](int, int, const QString &text) {
                                           double value = 0;
                                           return CellNumber(text, &value).message;
                                       }};
    description.allowanceAt = [](int, int column) { return column == 3; };
    return description;
}

Outcome ComputeOnOffErrors(const QList<indicator::SetPointCells> &cells, const QString &allowedBasic,
                           const QString &lc0Text, const QString &lc1Text, const QString &accuracyClass,
                           const QString &format, indicator::SetPointResult *result)
{
    if (Outcome o = indicator::AskForBlank({{lc0Text, "lc0"}, {lc1Text, "lc1"}, {accuracyClass, "jddj"}},
                                           QStringLiteral("请输入正确的量程下限和上限、精度等级！"));
        !o.ok)
        return o;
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
    out.allowedSwitching = GeneralNumberText(a * 0.005 * (lc1 - lc0));
    for (const indicator::SetPointCells &c : cells) {
        if (IsBlank(c.setPoint)) {
            out.setPointErrors << QString();
            out.switchingDifferences << QString();
            continue;
        }
        // The set-point grid: one title row, the set point in column 0, the switching values in
        // columns 1 and 2.
        const int row = int(&c - cells.constData());
        double s = 0, up = 0, down = 0;
        Outcome outcome = LineCellNumber(c.setPoint, &s, 1 + row, 0, 0);
        if (outcome.ok)
            outcome = OnOffSwitching(c, row, &up, &down);
        if (!outcome.ok)
            return outcome;
        out.setPointErrors << FormatFloat(format, (up + down) / 2 - s);
        out.switchingDifferences << FormatFloat(format, std::fabs(up - down));
    }
    *result = out;
    return {};
}

} // namespace analog
