#include "pressure_math.h"

#include "grid_cells.h"
#include "numtext.h"
#include "publicfun.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace pressure {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

enum class GridKind { SinglePointer, Duplex, Precision, SetPoints };

QString Direction(bool rising)
{
    return rising ? QStringLiteral("升压") : QStringLiteral("降压");
}

// Names a cell the way the operator finds it: the point it belongs to and its column heading.
class CellNames {
public:
    CellNames(GridKind kind, int columnCount = 0)
        : kind_(kind), cycles_(kind == GridKind::Precision ? PrecisionCycles(columnCount) : 0)
    {
    }

    QString name(int row, int column) const { return point(row) + QStringLiteral("的“") + caption(row, column) + u'”'; }

private:
    QString point(int row) const
    {
        switch (kind_) {
        case GridKind::SinglePointer:
            return QStringLiteral("第%1个检定点").arg(row - kOrdinaryHeaderRows + 1);
        case GridKind::Duplex:
            return QStringLiteral("第%1个检定点").arg((row - kOrdinaryHeaderRows) / 2 + 1);
        case GridKind::Precision:
            return QStringLiteral("第%1个检定点").arg(row - kPrecisionHeaderRows + 1);
        case GridKind::SetPoints:
            break;
        }
        return QStringLiteral("第%1个设定点").arg(row - kSetPointHeaderRows + 1);
    }

    QString caption(int row, int column) const
    {
        switch (kind_) {
        case GridKind::SinglePointer:
        case GridKind::Duplex:
            return ordinaryCaption(row, column);
        case GridKind::Precision:
            return precisionCaption(column);
        case GridKind::SetPoints:
            break;
        }
        static const QStringList captions{QStringLiteral("设定点"),       QStringLiteral("上切换值"),
                                          QStringLiteral("下切换值"),     QStringLiteral("设定点偏差（升压）"),
                                          QStringLiteral("设定点偏差（降压）"), QStringLiteral("切换差"),
                                          QStringLiteral("检定结果")};
        return captions.value(column);
    }

    QString ordinaryCaption(int row, int column) const
    {
        static const QStringList captions{QStringLiteral("标准器的压力值"),
                                          QStringLiteral("指针"),
                                          QStringLiteral("轻敲表壳后被检表示值（升压）"),
                                          QStringLiteral("轻敲表壳后被检表示值（降压）"),
                                          QStringLiteral("轻敲位移（升压）"),
                                          QStringLiteral("轻敲位移（降压）"),
                                          QStringLiteral("最大示值误差"),
                                          QStringLiteral("最大回程误差"),
                                          QStringLiteral("双针差值")};
        QString text = captions.value(column);
        if (kind_ == GridKind::Duplex && column >= 2 && column <= 5)
            text.prepend((row - kOrdinaryHeaderRows) % 2 == 0 ? QStringLiteral("红指针") : QStringLiteral("黑指针"));
        return text;
    }

    QString precisionCaption(int column) const
    {
        const int n = cycles_;
        if (column == 0)
            return QStringLiteral("标准器的压力值");
        if (column <= 2 * n)
            return QStringLiteral("第%1次检定轻敲后被检仪表示值（%2）")
                .arg(CycleNumeral((column + 1) / 2), Direction(column % 2 == 1));
        if (column <= 4 * n) {
            const int j = column - 2 * n;
            return QStringLiteral("第%1次检定轻敲位移（%2）").arg(CycleNumeral((j + 1) / 2), Direction(j % 2 == 1));
        }
        if (column == 4 * n + 1)
            return QStringLiteral("回程误差");
        if (column == 4 * n + 2)
            return QStringLiteral("各次示值读数的平均值");
        return QStringLiteral("示值误差");
    }

    GridKind kind_;
    int cycles_;
};

CellNamer Names(GridKind kind, int columnCount = 0)
{
    return [names = CellNames(kind, columnCount)](int row, int column) { return names.name(row, column); };
}

} // namespace

gridtexts::NumberCells OrdinaryNumberCells(bool duplex)
{
    return {gridtexts::ColumnsFrom(kOrdinaryHeaderRows, {0, 2, 3, 4, 5, 6, 7}),
            Names(duplex ? GridKind::Duplex : GridKind::SinglePointer), {gridtexts::kStandardDash},
            [](int, int column) { return column >= 2 && column <= 5; }};
}

gridtexts::NumberCells PrecisionNumberCells(int columnCount)
{
    const int n = PrecisionCycles(columnCount);
    QList<int> columns;
    for (int c = 0; c <= 4 * n; ++c)
        columns << c;
    // The mean of each point and the errors after the readings.
    columns << columnCount - 3 << columnCount - 2 << columnCount - 1;
    // The tap displacements may hold "—".
    return {gridtexts::ColumnsFrom(kPrecisionHeaderRows, columns), Names(GridKind::Precision, columnCount),
            {gridtexts::kStandardDash}, [n](int, int column) { return column > 2 * n && column <= 4 * n; }};
}

gridtexts::NumberCells SetPointNumberCells()
{
    return {gridtexts::ColumnsFrom(kSetPointHeaderRows, {0, 1, 2, 3, 4, 5}), Names(GridKind::SetPoints)};
}

namespace {

Outcome SinglePointerErrors(Grid *grid, const QString &format)
{
    CellReader cells(*grid, OrdinaryNumberCells(false).names);
    for (int r = kOrdinaryHeaderRows; r < grid->size(); ++r) {
        // A row without a standard value is no point unless something was typed into it.
        if (cells.blank(r, 0) && AllBlank(cells, {{r, 2}, {r, 3}, {r, 4}, {r, 5}}))
            continue;
        double s = 0, up = 0, down = 0, tap = 0;
        bool present = false;
        if (!cells.number(r, 0, &s) || !cells.reading(r, 2, s, &up) || !cells.reading(r, 3, s, &down)
            || !cells.optional(r, 4, true, &tap, &present) || !cells.optional(r, 5, true, &tap, &present))
            return cells.failure();
        // The rising error stays on a tie.
        const double error = LargerMagnitude(down - s, up - s) ? Clean(down - s) : Clean(up - s);
        SetCell(grid, r, 6, FormatFloat(format, error));
        SetCell(grid, r, 7, FormatFloat(format, Clean(std::fabs(up - down))));
    }
    return {};
}

Outcome DuplexErrors(Grid *grid, const QString &format)
{
    CellReader cells(*grid, OrdinaryNumberCells(true).names);
    for (int r = kOrdinaryHeaderRows; r < grid->size(); r += 2) {
        const int black = r + 1;
        if (cells.blank(r, 0)
            && AllBlank(cells, {{r, 2}, {r, 3}, {r, 4}, {r, 5}, {black, 2}, {black, 3}, {black, 4}, {black, 5}}))
            continue;
        double s = 0, up = 0, down = 0, blackUp = 0, blackDown = 0;
        if (!cells.number(r, 0, &s) || !cells.reading(r, 2, s, &up) || !cells.reading(r, 3, s, &down)
            || !cells.reading(black, 2, s, &blackUp) || !cells.reading(black, 3, s, &blackDown))
            return cells.failure();
        double error = up - s;
        for (double e : {down - s, blackUp - s, blackDown - s})
            if (LargerMagnitude(e, error))
                error = e;
        double hysteresis = std::fabs(up - down);
        if (LargerMagnitude(blackUp - blackDown, hysteresis))
            hysteresis = std::fabs(blackUp - blackDown);
        double difference = std::fabs(up - blackUp);
        if (LargerMagnitude(down - blackDown, difference))
            difference = std::fabs(down - blackDown);
        SetCell(grid, r, 6, FormatFloat(format, Clean(error)));
        SetCell(grid, r, 7, FormatFloat(format, Clean(hysteresis)));
        SetCell(grid, r, 8, FormatFloat(format, Clean(difference)));
    }
    return {};
}

Outcome PrecisionErrors(Grid *grid, const QString &format)
{
    const int columns = ColumnCount(*grid);
    const int n = PrecisionCycles(columns);
    const int last = columns - 1;
    CellReader cells(*grid, PrecisionNumberCells(columns).names);
    for (int r = kPrecisionHeaderRows; r < grid->size(); ++r) {
        if (cells.blank(r, 0))
            continue;
        double s = 0;
        if (!cells.number(r, 0, &s))
            return cells.failure();
        // Cycle by cycle, rising then falling; a cycle the grid lacks reads as the standard.
        double readings[6] = {s, s, s, s, s, s};
        for (int i = 0; i < 2 * n; ++i)
            if (!cells.number(r, i + 1, &readings[i]))
                return cells.failure();
        // The falling error of cycle 1 wins a tie with the rising one; later errors must be
        // strictly larger.
        double error = LargerMagnitude(readings[0] - s, readings[1] - s) ? readings[0] - s : readings[1] - s;
        for (int i = 2; i < 6; ++i)
            if (LargerMagnitude(readings[i] - s, error))
                error = readings[i] - s;
        double hysteresis = 0, sum = 0;
        for (int c = 0; c < n; ++c) {
            const double h = std::fabs(readings[2 * c] - readings[2 * c + 1]);
            if (CompareDecimal(h, hysteresis) > 0)
                hysteresis = h;
            sum += readings[2 * c] + readings[2 * c + 1];
        }
        SetCell(grid, r, last - 2, FormatFloat(format, Clean(hysteresis)));
        SetCell(grid, r, last - 1, FormatFloat(format, Clean(sum / (2 * n))));
        SetCell(grid, r, last, FormatFloat(format, Clean(error)));
    }
    return {};
}

// --- results ---------------------------------------------------------------------------------

// A value that takes part in one item of the results, with the allowance of its row.
struct Candidate {
    double value = 0;
    QString text;
    double allowance = 0;
};

struct ItemResult {
    QString largestText = QStringLiteral("0"); // the value of largest magnitude, "0" when none
    bool failed = false;
    Candidate worst; // the failing value of largest magnitude (the earliest on a tie)
};

ItemResult Judge(const QList<Candidate> &candidates)
{
    ItemResult result;
    const Candidate *largest = nullptr;
    const Candidate *worst = nullptr;
    for (const Candidate &c : candidates) {
        if (!largest || LargerMagnitude(c.value, largest->value))
            largest = &c;
        if (CompareDecimal(std::fabs(c.value), c.allowance) > 0 && (!worst || LargerMagnitude(c.value, worst->value)))
            worst = &c;
    }
    if (largest)
        result.largestText = largest->text;
    if (worst) {
        result.failed = true;
        result.worst = *worst;
    }
    return result;
}

QString ItemLine(const QString &item, double allowance, const QString &measured, const QString &unit)
{
    return FailedItemLine(item, GeneralNumberText(allowance), measured, unit);
}

// The allowances of one record.
struct Allowances {
    double span = 0;
    double lower = 0; // A
    double upper = 0; // B
    double forPoint(double standard) const
    {
        return CompareDecimal(standard / span, 0.9) <= 0 ? lower : upper;
    }
};

// What the verdict collects from the readings grid before it writes anything.
struct Collected {
    QList<Candidate> zero;       // errors at the zero points, in row order
    QList<Candidate> errors;     // indication errors
    QList<Candidate> hysteresis; // hysteresis values
    QList<Candidate> taps;       // tap displacements
};

// Takes a cell as a candidate when it holds a number: a computed cell when it is not blank, a
// tap displacement (dashAllowed) when it is neither blank nor "—".
bool TakeCell(CellReader &cells, int row, int column, double allowance, QList<Candidate> *into,
              bool dashAllowed = false)
{
    double value = 0;
    bool present = false;
    if (!cells.optional(row, column, dashAllowed, &value, &present))
        return false;
    if (present)
        into->append({value, cells.text(row, column).trimmed(), allowance});
    return true;
}

bool TakeTap(CellReader &cells, int row, int column, double allowance, QList<Candidate> *into)
{
    return TakeCell(cells, row, column, allowance, into, true);
}

Outcome CollectOrdinary(const Grid &grid, bool duplex, const Allowances &a, Collected *out)
{
    CellReader cells(grid, OrdinaryNumberCells(duplex).names);
    for (int r = kOrdinaryHeaderRows; r < grid.size(); ++r) {
        // The black pointer's row of a duplex point shares the standard value of the red one's
        // (one merged cell): its tap displacements are that point's too.
        const bool blackRow = duplex && (r - kOrdinaryHeaderRows) % 2 == 1;
        const int pointRow = blackRow ? r - 1 : r;
        if (cells.blank(pointRow, 0))
            continue;
        double s = 0;
        if (!cells.number(pointRow, 0, &s))
            return cells.failure();
        if (!blackRow) {
            const double allowance = a.forPoint(s);
            if (SameDecimal(s, 0) && !TakeCell(cells, r, 6, a.lower, &out->zero))
                return cells.failure();
            if (!TakeCell(cells, r, 6, allowance, &out->errors) || !TakeCell(cells, r, 7, allowance, &out->hysteresis))
                return cells.failure();
        }
        if (!TakeTap(cells, r, 4, a.upper, &out->taps) || !TakeTap(cells, r, 5, a.upper, &out->taps))
            return cells.failure();
    }
    return {};
}

Outcome CollectPrecision(const Grid &grid, const Allowances &a, Collected *out)
{
    const int columns = ColumnCount(grid);
    const int n = PrecisionCycles(columns);
    const int last = columns - 1;
    CellReader cells(grid, PrecisionNumberCells(columns).names);
    QList<int> points;
    for (int r = kPrecisionHeaderRows; r < grid.size(); ++r) {
        if (cells.blank(r, 0))
            continue;
        double s = 0;
        if (!cells.number(r, 0, &s))
            return cells.failure();
        points << r;
        if (SameDecimal(s, 0) && !TakeCell(cells, r, last, a.lower, &out->zero))
            return cells.failure();
        if (!TakeCell(cells, r, last, a.lower, &out->errors)
            || !TakeCell(cells, r, last - 2, a.lower, &out->hysteresis))
            return cells.failure();
    }
    // Tap displacements cycle by cycle, in each row the falling one before the rising one.
    for (int i = 1; i <= n; ++i)
        for (int r : points)
            if (!TakeTap(cells, r, 2 * n + 2 * i, a.upper, &out->taps)
                || !TakeTap(cells, r, 2 * n + 2 * i - 1, a.upper, &out->taps))
                return cells.failure();
    return {};
}

// The set-point line: from the last row judged "不合格", the largest of its deviations and
// differential (by sign). Empty when no row failed.
Outcome SetPointLine(const Grid &grid, const QString &jddj, const QString &unit, QString *line)
{
    CellReader cells(grid, SetPointNumberCells().names);
    line->clear();
    for (int r = kSetPointHeaderRows; r < grid.size(); ++r) {
        if (cells.text(r, 6).trimmed() != kFail)
            continue;
        double largest = 0;
        for (int c = 3; c <= 5; ++c) {
            double v = 0;
            if (!cells.number(r, c, &v))
                return cells.failure();
            if (c == 3 || CompareDecimal(v, largest) > 0)
                largest = v;
        }
        *line = QStringLiteral("设定点偏差或切换差允许：") + jddj + QStringLiteral("，实际：") + GeneralNumberText(largest)
                + unit + u';' + kLineEnd;
    }
    return {};
}

} // namespace

// --- device types --------------------------------------------------------------------------------

QStringList DeviceTypes()
{
    return {kOrdinaryGauge, kPrecisionGauge};
}

QStringList ListDeviceTypes()
{
    return {QStringLiteral("全部"), kOrdinaryGauge, kPrecisionGauge};
}

QStringList VerdictItems()
{
    return {QStringLiteral("符合精度要求"), QStringLiteral("不符合精度要求"), kPass, kFail};
}

QStringList InitialClassList()
{
    return {QStringLiteral("1.0"), QStringLiteral("1.6(1.5)"), QStringLiteral("2.5"), QStringLiteral("4.0")};
}

MethodRule ApplyMethodRule(const QString &jdff)
{
    MethodRule rule;
    if (jdff == kOrdinaryGauge) {
        rule.basis = QStringLiteral("《JJG 52-2013 弹性元件一般压力表、压力真空表和真空表检定规程》");
        rule.setsLayout = true;
        rule.classes = QStringList{QStringLiteral("1.0级"), QStringLiteral("1.6(1.5)级"), QStringLiteral("2.5级"),
                                   QStringLiteral("4.0级")};
    } else if (jdff == kPrecisionGauge) {
        rule.basis = QStringLiteral("《JJG 49-2013 弹性元件式精密压力表和真空表检定规程》");
        rule.setsLayout = true;
        rule.precision = true;
        rule.classes = QStringList{QStringLiteral("0.1级"), QStringLiteral("0.16级"), QStringLiteral("0.25级"),
                                   QStringLiteral("0.4级"), QStringLiteral("0.6级")};
    } else if (jdff == QStringLiteral("压力变送器")) {
        rule.basis = QStringLiteral("《JJG 882-2015 压力变送器检定规程》");
    } else if (jdff == QStringLiteral("压力控制器")) {
        rule.basis = QStringLiteral("《JJG 544-2011 压力控制器检定规程》");
    } else if (jdff == QStringLiteral("数字压力计")) {
        rule.basis = QStringLiteral("《JJG 875-2005 数字压力计》");
    }
    return rule;
}

// --- allowed errors --------------------------------------------------------------------------------

const gridtexts::ClassTable<ClassPercent> &GaugeClassTable()
{
    static const gridtexts::ClassTable<ClassPercent> table{
        {u"1.0级", {1.6, 1.0, 1.6}},   {u"1.6(1.5)级", {2.5, 1.6, 2.5}}, {u"2.5级", {4, 2.5, 4}},
        {u"4.0级", {4, 4, 4}},         {u"0.1级", {0.1, 0.1, 0.1}},      {u"0.16级", {0.16, 0.16, 0.16}},
        {u"0.25级", {0.25, 0.25, 0.25}}, {u"0.4级", {0.4, 0.4, 0.4}},    {u"0.6级", {0.6, 0.6, 0.6}},
    };
    return table;
}

namespace {
// The class (completed with "级": a class picked before the device type lacks it and means the
// same class) and the range of a gauge's allowances; the span is |lc1 − lc0|, since a vacuum
// gauge's range is written from either end.
Outcome ReadClassAndSpan(const GaugeFields &f, bool unitNeeded, bool firstPage, ClassPercent *percent, double *span)
{
    const gridtexts::ClassRange range{.sfsj = CompleteClassText(f.sfsj), .lc0 = f.lc0, .lc1 = f.lc1, .lcdw = f.lcdw,
                                      .unitNeeded = unitNeeded, .firstPage = firstPage};
    return gridtexts::CheckClassAndRange(GaugeClassTable(), range, percent, span);
}
} // namespace

Outcome ComputeAllowedError(const GaugeFields &f, QString *jddj)
{
    if (IsBlank(f.jdff))
        return Outcome::fieldFailure(QStringLiteral("请选择设备类型！"), QStringLiteral("jdff"));
    if (f.jdff == kOrdinaryGauge && IsBlank(f.sz0))
        return Outcome::fieldFailure(QStringLiteral("请选择止销!"), QStringLiteral("sz0"));
    ClassPercent percent;
    double span = 0;
    if (Outcome o = ReadClassAndSpan(f, true, false, &percent, &span); !o.ok)
        return o;
    *jddj = QStringLiteral("±") + GeneralNumberText(percent.mpe * span / 100) + f.lcdw;
    return {};
}

// --- reading grids ----------------------------------------------------------------------------------

int PrecisionCycles(int columnCount)
{
    return 1 + (columnCount > 11 ? 1 : 0) + (columnCount > 15 ? 1 : 0);
}

Outcome ComputeErrors(GaugeLayout layout, Grid *readings, const QString &format)
{
    switch (layout) {
    case GaugeLayout::SinglePointer:
        return SinglePointerErrors(readings, format);
    case GaugeLayout::Duplex:
        return DuplexErrors(readings, format);
    case GaugeLayout::Precision:
        break;
    }
    return PrecisionErrors(readings, format);
}

Outcome ComputeSetPointErrors(Grid *setPoints, const QString &jddj, const gridtexts::QuantityForm &form,
                              const QString &format)
{
    double allowance = 0;
    if (Outcome o = gridtexts::ReadQuantity(jddj, form, QStringLiteral("jddj"), QStringLiteral("“最大允许误差”"),
                                            QStringLiteral("请输入最大允许误差！"), &allowance, true);
        !o.ok)
        return o;
    allowance = std::fabs(allowance);
    CellReader cells(*setPoints, SetPointNumberCells().names);
    for (int r = kSetPointHeaderRows; r < setPoints->size(); ++r) {
        if (cells.blank(r, 0))
            continue;
        double s = 0, up = 0, down = 0;
        if (!cells.number(r, 0, &s) || !cells.number(r, 1, &up) || !cells.number(r, 2, &down))
            return cells.failure();
        const double rising = Clean(up - s), falling = Clean(down - s), differential = Clean(std::fabs(up - down));
        const bool failed = CompareDecimal(std::fabs(rising), allowance) > 0
                            || CompareDecimal(std::fabs(falling), allowance) > 0
                            || CompareDecimal(differential, allowance) > 0;
        SetCell(setPoints, r, 3, FormatFloat(format, rising));
        SetCell(setPoints, r, 4, FormatFloat(format, falling));
        SetCell(setPoints, r, 5, FormatFloat(format, differential));
        SetCell(setPoints, r, 6, failed ? kFail : kPass);
    }
    return {};
}

// --- results -------------------------------------------------------------------------------------------

Outcome DeriveVerdict(const VerdictInput &input, VerdictResult *result)
{
    const GaugeFields &f = input.fields;
    if (f.stopPinEnabled && IsBlank(f.sz0))
        return Outcome::fieldFailure(QStringLiteral("请选择止销!"), QStringLiteral("sz0"), true);
    Allowances a;
    ClassPercent percent;
    if (Outcome o = ReadClassAndSpan(f, false, true, &percent, &a.span); !o.ok)
        return o;
    a.lower = percent.lower * a.span / 100;
    a.upper = percent.upper * a.span / 100;

    Collected c;
    const Outcome collected = input.layout == GaugeLayout::Precision
                                  ? CollectPrecision(input.readings, a, &c)
                                  : CollectOrdinary(input.readings, input.layout == GaugeLayout::Duplex, a, &c);
    if (!collected.ok)
        return collected;
    // A value copied into the results is written as the grid shows it once the record is
    // reopened (a typed tap "1" is "1.0000" at that format), so that the results follow from
    // the stored readings and format, whenever the grid was last drawn.
    if (!input.format.isEmpty())
        for (QList<Candidate> *values : {&c.zero, &c.errors, &c.hysteresis, &c.taps})
            for (Candidate &value : *values)
                value.text = gridtexts::ShownValue(input.format, value.text);
    QString setPointLine;
    if (Outcome o = SetPointLine(input.setPoints, f.jddj, f.lcdw, &setPointLine); !o.ok) {
        o.setPointCell = o.row >= 0;
        return o;
    }

    const QString &unit = f.lcdw;
    VerdictResult out;
    out.zdyxwc = input.zdyxwc;
    out.scz3 = input.scz3;
    for (const Candidate &zero : c.zero) {
        const bool failed = CompareDecimal(std::fabs(zero.value), zero.allowance) > 0;
        out.zdyxwc = failed ? kFail : kPass;
        out.scz3 = zero.text;
        if (failed)
            out.bhgxm += ItemLine(QStringLiteral("零位误差"), zero.allowance, zero.text, unit);
    }
    // Ordinary gauges report the failing value as the record's value; precision gauges keep
    // the largest (with one allowance for all points the two are the same).
    const bool reportFailing = input.layout != GaugeLayout::Precision;
    const auto judge = [&](const QList<Candidate> &values, const QString &item, bool failingValue, QString *value,
                           QString *verdict) {
        const ItemResult r = Judge(values);
        *value = r.failed && failingValue ? r.worst.text : r.largestText;
        *verdict = r.failed ? kFail : kPass;
        if (r.failed)
            out.bhgxm += ItemLine(item, r.worst.allowance, r.worst.text, unit);
    };
    judge(c.errors, QStringLiteral("示值误差"), reportFailing, &out.scz0, &out.sz6);
    judge(c.hysteresis, QStringLiteral("回程误差"), reportFailing, &out.scz1, &out.sz7);
    judge(c.taps, QStringLiteral("轻敲位移"), false, &out.scz2, &out.sz3);
    out.bhgxm += setPointLine;
    *result = out;
    return {};
}

// --- points -------------------------------------------------------------------------------------------------

Outcome CheckPointSetting(const QString &sz4, const QString &lc0, const QString &lc1, const QString &lcdw)
{
    if (IsBlank(sz4))
        return Outcome::fieldFailure(QStringLiteral("请选择或输入检定次数！"), QStringLiteral("sz4"));
    return CheckRange(lc0, lc1, lcdw);
}

QStringList ControlModes()
{
    return {QStringLiteral("二位调节"), QStringLiteral("三位调节＋上限设定"), QStringLiteral("三位调节＋下限设定"),
            QStringLiteral("三位调节＋上下限设定")};
}

Outcome GenerateSetPoints(const QString &bcfs, const QString &lc0, const QString &lc1, const QString &lcdw,
                          QStringList *points)
{
    double low = 0, high = 0;
    if (Outcome o = CheckRange(lc0, lc1, lcdw, &low, &high); !o.ok)
        return o;
    const double span = high - low;
    const double quarter = low + span / 4, half = low + span / 2, threeQuarters = low + 3 * span / 4;
    const QStringList modes = ControlModes();
    QList<double> values;
    if (bcfs == modes[0])
        values = {quarter, half, threeQuarters};
    else if (bcfs == modes[1])
        values = {half, threeQuarters};
    else if (bcfs == modes[2])
        values = {quarter, half};
    else if (bcfs == modes[3])
        values = {quarter, half, half, threeQuarters};
    points->clear();
    for (double v : values)
        points->append(GeneralNumberText(v));
    return {};
}

} // namespace pressure
