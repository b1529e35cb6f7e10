#include "pressure_math.h"

#include "grid_cells.h"
#include "numtext.h"
#include "publicfun.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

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

// One point of a reading grid worked from its readings: the values its computed cells get,
// unrounded (Clean), as the verdict judges them.
struct WorkedPoint {
    int row = -1; // the point's grid row (a duplex point's red-pointer row)
    double standard = 0;
    double error = 0;
    double hysteresis = 0;
    double third = 0; // duplex: the pointer difference; precision: the mean of the readings
};

bool SinglePointerPoint(CellReader &cells, int r, WorkedPoint *p)
{
    double s = 0, up = 0, down = 0, tap = 0;
    bool present = false;
    if (!cells.number(r, 0, &s) || !cells.reading(r, 2, s, &up) || !cells.reading(r, 3, s, &down)
        || !cells.optional(r, 4, true, &tap, &present) || !cells.optional(r, 5, true, &tap, &present))
        return false;
    p->row = r;
    p->standard = s;
    // The rising error stays on a tie.
    p->error = LargerMagnitude(down - s, up - s) ? Clean(down - s) : Clean(up - s);
    p->hysteresis = Clean(std::fabs(up - down));
    return true;
}

bool DuplexPoint(CellReader &cells, int r, WorkedPoint *p)
{
    const int black = r + 1;
    double s = 0, up = 0, down = 0, blackUp = 0, blackDown = 0;
    if (!cells.number(r, 0, &s) || !cells.reading(r, 2, s, &up) || !cells.reading(r, 3, s, &down)
        || !cells.reading(black, 2, s, &blackUp) || !cells.reading(black, 3, s, &blackDown))
        return false;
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
    p->row = r;
    p->standard = s;
    p->error = Clean(error);
    p->hysteresis = Clean(hysteresis);
    p->third = Clean(difference);
    return true;
}

bool PrecisionPoint(CellReader &cells, int r, int n, WorkedPoint *p)
{
    double s = 0;
    if (!cells.number(r, 0, &s))
        return false;
    // Cycle by cycle, rising then falling; a cycle the grid lacks reads as the standard.
    double readings[6] = {s, s, s, s, s, s};
    for (int i = 0; i < 2 * n; ++i)
        if (!cells.number(r, i + 1, &readings[i]))
            return false;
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
    p->row = r;
    p->standard = s;
    p->error = Clean(error);
    p->hysteresis = Clean(hysteresis);
    p->third = Clean(sum / (2 * n));
    return true;
}

// The rows of a grid that hold a point of the layout, in order: a single-pointer row or a
// duplex pair without a standard value and without readings is none; a precision row is one
// when its standard value is filled.
QList<int> PointRows(GaugeLayout layout, const Grid &grid)
{
    const CellReader cells(grid);
    QList<int> rows;
    switch (layout) {
    case GaugeLayout::SinglePointer:
        for (int r = kOrdinaryHeaderRows; r < grid.size(); ++r)
            if (!cells.blank(r, 0) || !AllBlank(cells, {{r, 2}, {r, 3}, {r, 4}, {r, 5}}))
                rows << r;
        break;
    case GaugeLayout::Duplex:
        for (int r = kOrdinaryHeaderRows; r < grid.size(); r += 2)
            if (!cells.blank(r, 0)
                || !AllBlank(cells, {{r, 2}, {r, 3}, {r, 4}, {r, 5}, {r + 1, 2}, {r + 1, 3}, {r + 1, 4}, {r + 1, 5}}))
                rows << r;
        break;
    case GaugeLayout::Precision:
        for (int r = kPrecisionHeaderRows; r < grid.size(); ++r)
            if (!cells.blank(r, 0))
                rows << r;
        break;
    }
    return rows;
}

CellNamer NamesOf(GaugeLayout layout, const Grid &grid)
{
    switch (layout) {
    case GaugeLayout::SinglePointer:
        return OrdinaryNumberCells(false).names;
    case GaugeLayout::Duplex:
        return OrdinaryNumberCells(true).names;
    case GaugeLayout::Precision:
        break;
    }
    return PrecisionNumberCells(ColumnCount(grid)).names;
}

// One point of the grid at row r worked from its readings; false with the reader's failure
// when a cell it needs is blank or no number.
bool WorkPoint(GaugeLayout layout, CellReader &cells, int columnCount, int r, WorkedPoint *p)
{
    switch (layout) {
    case GaugeLayout::SinglePointer:
        return SinglePointerPoint(cells, r, p);
    case GaugeLayout::Duplex:
        return DuplexPoint(cells, r, p);
    case GaugeLayout::Precision:
        break;
    }
    return PrecisionPoint(cells, r, PrecisionCycles(columnCount), p);
}

// The computed cells of a worked point, at the format.
void WritePoint(GaugeLayout layout, Grid *grid, int columnCount, const WorkedPoint &p, const QString &format)
{
    if (layout == GaugeLayout::Precision) {
        const int last = columnCount - 1;
        SetCell(grid, p.row, last - 2, FormatFloat(format, p.hysteresis));
        SetCell(grid, p.row, last - 1, FormatFloat(format, p.third));
        SetCell(grid, p.row, last, FormatFloat(format, p.error));
        return;
    }
    SetCell(grid, p.row, 6, FormatFloat(format, p.error));
    SetCell(grid, p.row, 7, FormatFloat(format, p.hysteresis));
    if (layout == GaugeLayout::Duplex)
        SetCell(grid, p.row, 8, FormatFloat(format, p.third));
}

// Every point of the grid worked in row order; the first that cannot be worked stops with its
// cell's failure, the points before it in *points.
Outcome WorkPoints(GaugeLayout layout, const Grid &grid, QList<WorkedPoint> *points)
{
    CellReader cells(grid, NamesOf(layout, grid));
    const int columns = ColumnCount(grid);
    for (int r : PointRows(layout, grid)) {
        WorkedPoint p;
        if (!WorkPoint(layout, cells, columns, r, &p))
            return cells.failure();
        points->append(p);
    }
    return {};
}

// One set point worked from its switching values against the allowance.
struct WorkedSetPoint {
    double rising = 0, falling = 0, differential = 0;
    bool failed = false;
};

bool SetPointRow(CellReader &cells, int r, double allowance, WorkedSetPoint *p)
{
    double s = 0, up = 0, down = 0;
    if (!cells.number(r, 0, &s) || !cells.number(r, 1, &up) || !cells.number(r, 2, &down))
        return false;
    p->rising = Clean(up - s);
    p->falling = Clean(down - s);
    p->differential = Clean(std::fabs(up - down));
    p->failed = CompareDecimal(std::fabs(p->rising), allowance) > 0 || CompareDecimal(std::fabs(p->falling), allowance) > 0
                || CompareDecimal(p->differential, allowance) > 0;
    return true;
}

// The allowance of the set points: the number jddj holds, read strictly in its form.
Outcome SetPointAllowance(const QString &jddj, const gridtexts::QuantityForm &form, double *allowance)
{
    if (Outcome o = gridtexts::ReadQuantity(jddj, form, QStringLiteral("jddj"), QStringLiteral("“最大允许误差”"),
                                            QStringLiteral("请输入最大允许误差！"), allowance, true);
        !o.ok)
        return o;
    *allowance = std::fabs(*allowance);
    return {};
}

// --- results ---------------------------------------------------------------------------------

// A value that takes part in one item of the results: unrounded as it is judged, its text as
// the record shows it, and the allowance of its point.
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

// What the verdict collects before it writes anything.
struct Collected {
    QList<Candidate> zero;       // errors at the zero points, in row order
    QList<Candidate> errors;     // indication errors
    QList<Candidate> hysteresis; // hysteresis values
    QList<Candidate> taps;       // tap displacements
};

// A typed tap displacement as a candidate when it holds a number (blank and "—" take no part),
// its text padded to the format as the grid shows it, never rounded.
bool TakeTap(CellReader &cells, int row, int column, double allowance, const QString &format, QList<Candidate> *into)
{
    double value = 0;
    bool present = false;
    if (!cells.optional(row, column, true, &value, &present))
        return false;
    if (present)
        into->append({value, PaddedValue(format, cells.text(row, column).trimmed()), allowance});
    return true;
}

// The values of the worked points and the typed taps of their rows.
Outcome Collect(GaugeLayout layout, const Grid &grid, const QList<WorkedPoint> &points, const Allowances &a,
                const QString &format, Collected *out)
{
    CellReader cells(grid, NamesOf(layout, grid));
    const bool precision = layout == GaugeLayout::Precision;
    for (const WorkedPoint &p : points) {
        const double allowance = precision ? a.lower : a.forPoint(p.standard);
        const QString error = FormatFloat(format, p.error);
        if (SameDecimal(p.standard, 0))
            out->zero.append({p.error, error, a.lower});
        out->errors.append({p.error, error, allowance});
        out->hysteresis.append({p.hysteresis, FormatFloat(format, p.hysteresis), allowance});
        if (precision)
            continue;
        // The black pointer's taps belong to the point as well.
        const int rows = layout == GaugeLayout::Duplex ? 2 : 1;
        for (int r = p.row; r < p.row + rows; ++r)
            if (!TakeTap(cells, r, 4, a.upper, format, &out->taps) || !TakeTap(cells, r, 5, a.upper, format, &out->taps))
                return cells.failure();
    }
    if (!precision)
        return {};
    // Tap displacements cycle by cycle, in each row the falling one before the rising one.
    const int n = PrecisionCycles(ColumnCount(grid));
    for (int i = 1; i <= n; ++i)
        for (const WorkedPoint &p : points)
            if (!TakeTap(cells, p.row, 2 * n + 2 * i, a.upper, format, &out->taps)
                || !TakeTap(cells, p.row, 2 * n + 2 * i - 1, a.upper, format, &out->taps))
                return cells.failure();
    return {};
}

// The set-point line: from the last set point that fails, the largest of its deviations and
// differential by sign, as the grid shows them. The set points whose switching values are not
// both given take no part; the allowance is read only when one is. Empty when none fails.
Outcome SetPointLine(const Grid &grid, const QString &jddj, const gridtexts::QuantityForm &form,
                     const QString &format, const QString &unit, QString *line)
{
    CellReader cells(grid, SetPointNumberCells().names);
    line->clear();
    std::optional<double> allowance;
    for (int r = kSetPointHeaderRows; r < grid.size(); ++r) {
        if (cells.blank(r, 0) || cells.blank(r, 1) || cells.blank(r, 2))
            continue;
        if (!allowance) {
            double a = 0;
            if (Outcome o = SetPointAllowance(jddj, form, &a); !o.ok)
                return o;
            allowance = a;
        }
        WorkedSetPoint p;
        if (!SetPointRow(cells, r, *allowance, &p))
            return cells.failure();
        if (!p.failed)
            continue;
        double largest = 0;
        bool first = true;
        for (double v : {p.rising, p.falling, p.differential}) {
            double shown = 0;
            ParseDecimal(FormatFloat(format, v), &shown);
            if (first || CompareDecimal(shown, largest) > 0)
                largest = shown;
            first = false;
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

GaugeFields GaugeFieldsFrom(const derivation::FieldText &text)
{
    using F = GaugeFields;
    return derivation::FieldsFrom<F>(text, {{"jdff", &F::jdff}, {"sz0", &F::sz0}, {"sfsj", &F::sfsj}, {"lc0", &F::lc0},
                                            {"lc1", &F::lc1}, {"lcdw", &F::lcdw}, {"jddj", &F::jddj}});
}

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
    CellReader cells(*readings, NamesOf(layout, *readings));
    const int columns = ColumnCount(*readings);
    for (int r : PointRows(layout, *readings)) {
        WorkedPoint p;
        if (!WorkPoint(layout, cells, columns, r, &p))
            return cells.failure();
        WritePoint(layout, readings, columns, p, format);
    }
    return {};
}

Outcome ComputeSetPointErrors(Grid *setPoints, const QString &jddj, const gridtexts::QuantityForm &form,
                              const QString &format)
{
    double allowance = 0;
    if (Outcome o = SetPointAllowance(jddj, form, &allowance); !o.ok)
        return o;
    CellReader cells(*setPoints, SetPointNumberCells().names);
    for (int r = kSetPointHeaderRows; r < setPoints->size(); ++r) {
        if (cells.blank(r, 0))
            continue;
        WorkedSetPoint p;
        if (!SetPointRow(cells, r, allowance, &p))
            return cells.failure();
        SetCell(setPoints, r, 3, FormatFloat(format, p.rising));
        SetCell(setPoints, r, 4, FormatFloat(format, p.falling));
        SetCell(setPoints, r, 5, FormatFloat(format, p.differential));
        SetCell(setPoints, r, 6, p.failed ? kFail : kPass);
    }
    return {};
}

// --- results -------------------------------------------------------------------------------------------

QString NoPointsMessage()
{
    return QStringLiteral("“示值检定”中还没有检定点的读数，请先设定检定点并填写读数！");
}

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

    // Judged from the readings of every point, never from the computed cells: a point whose
    // reading is missing stops the verdict at that cell, as 误差计算 stops there.
    const QString format = ValueFormat(input.format);
    QList<WorkedPoint> points;
    if (Outcome o = WorkPoints(input.layout, input.readings, &points); !o.ok)
        return o;
    if (points.isEmpty())
        return Outcome::failure(NoPointsMessage());
    Collected c;
    if (Outcome o = Collect(input.layout, input.readings, points, a, format, &c); !o.ok)
        return o;
    QString setPointLine;
    if (Outcome o = SetPointLine(input.setPoints, f.jddj, input.jddjForm, format, f.lcdw, &setPointLine); !o.ok) {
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
        out.zeroJudged = true;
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
