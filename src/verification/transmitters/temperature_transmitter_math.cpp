#include "temperature_transmitter_math.h"

#include "numtext.h"
#include "point_math.h"
#include "publicfun.h"

#include <cmath>

namespace transmitter {

using transmitters::CellReader;
using transmitters::Clean;
using transmitters::SetCell;

namespace {

const QString kMilliampere = QStringLiteral("mA");
// The number fields of the ranges, in the order they are read, with their labels.
struct RangeField {
    const char *column;
    const char16_t *label;
};
const RangeField kRangeFields[4] = {
    {"lc0", u"量程下限"}, {"lc1", u"量程上限"}, {"fbl", u"输出量程下限"}, {"yxwc", u"输出量程上限"}};

// The four limits as numbers, each refused at its field, named and quoted.
Outcome ReadRangeNumbers(const QString (&texts)[4], double *(&values)[4])
{
    for (int i = 0; i < 4; ++i)
        if (Outcome o = gridtexts::ReadFieldNumber(texts[i], QString::fromLatin1(kRangeFields[i].column),
                                                   QString::fromUtf16(kRangeFields[i].label), values[i], true);
            !o.ok)
            return o;
    return {};
}
const QString kUp = QStringLiteral("上行程");
const QString kDown = QStringLiteral("下行程");

// The captions of the six readings in grid row order (rows 3 to 8: xz11, xz12, ... xz32).
const char *const kReadingCaptions[6] = {"第一次 上行程", "第一次 下行程", "第二次 上行程",
                                         "第二次 下行程", "第三次 上行程", "第三次 下行程"};

QString PointText(const QString &bzz, const QString &mask)
{
    double p = 0;
    return ParseDecimal(bzz.trimmed(), &p) ? FormatFloat(mask, p) : bzz.trimmed();
}

// The temperature range runs from lc0 up: the points are spread upwards and the error's ℃
// equivalent divides by it (equal limits would make every error 0.00 ℃). The output range may
// run either way (a reverse-acting transmitter).
Outcome CheckInputSpan(const QString &lc0, const QString &lc1)
{
    double span = 0;
    return gridtexts::ReadSpan({lc0, lc1}, gridtexts::SpanRule::Ascending, true, &span);
}

// Where reading i (0-5) of a point column lies, as the grid names it ("被校点 100 的“第一次 上行程”").
ReadingPlace ReadingPlaceOf(const CellReader &cells, int column, int i)
{
    return {QStringLiteral("被校点 ") + cells.text(kPointRow, column).trimmed(), QString::fromUtf8(kReadingCaptions[i])};
}

} // namespace

const QList<OutputRange> &OutputRanges()
{
    static const QList<OutputRange> ranges{
        {QStringLiteral("4-20 mA"), kMilliampere, QStringLiteral("4"), QStringLiteral("20")},
        {QStringLiteral("0-10 mA"), kMilliampere, QStringLiteral("0"), QStringLiteral("10")},
        {QStringLiteral("1-5 V"), QStringLiteral("V"), QStringLiteral("1"), QStringLiteral("5")},
    };
    return ranges;
}

const OutputRange *FindOutputRange(const QString &choice)
{
    for (const OutputRange &range : OutputRanges())
        if (range.choice == choice)
            return &range;
    return nullptr;
}

QString ReadingFormat(const QString &outputUnit)
{
    return outputUnit == kMilliampere ? QStringLiteral("0.0000") : QStringLiteral("0.000000");
}

Outcome CheckPointSetting(const PointFields &f, int *pointCount)
{
    if (IsBlank(f.jddj))
        return Outcome::fieldFailure(QStringLiteral("请输入精度等级"), QStringLiteral("jddj"));
    double accuracyClass = 0;
    if (!ParseDecimal(f.jddj, &accuracyClass))
        return Outcome::fieldFailure(QStringLiteral("精度等级请按标准的数据输入，请不要包含非法数字!")
                                         + gridtexts::FieldNotANumberMessage(QStringLiteral("精度等级"), f.jddj),
                                     QStringLiteral("jddj"));
    const std::pair<const QString &, const char *> required[] = {
        {f.lc0, "lc0"}, {f.lc1, "lc1"}, {f.lcdw, "lcdw"}, {f.fbl, "fbl"}, {f.yxwc, "yxwc"}};
    for (const auto &[text, name] : required)
        if (IsBlank(text))
            return Outcome::fieldFailure(
                QStringLiteral("请输入正确的量程下限和上限，以及量程单位，输出量程上下限及单位"),
                QString::fromLatin1(name), true);
    double numbers[4] = {};
    double *values[4] = {&numbers[0], &numbers[1], &numbers[2], &numbers[3]};
    if (Outcome o = ReadRangeNumbers({f.lc0, f.lc1, f.fbl, f.yxwc}, values); !o.ok)
        return o;
    if (Outcome o = CheckInputSpan(f.lc0, f.lc1); !o.ok)
        return o;
    if (IsBlank(f.fdh))
        return Outcome::fieldFailure(QStringLiteral("请选择分度号!"), QStringLiteral("fdh"), true);
    if (f.compensationShown && IsBlank(f.bcfs))
        return Outcome::fieldFailure(QStringLiteral("请选择补偿方式!"), QStringLiteral("bcfs"), true);
    // Below class 0.2 the transmitter is checked at seven points; 0.2 itself takes five.
    *pointCount = CompareDecimal(accuracyClass, 0.2) < 0 ? 7 : 5;
    return {};
}

Outcome SetPoints(const PointFields &fields, const QList<double> &points, const ReferenceValue &referenceValue,
                  QList<PointRow> *rows)
{
    if (points.size() > kMaxPoints)
        return Outcome::fieldFailure(
            QStringLiteral("记录最多容纳%1个检定点，现有%2个，请删除多余的检定点！").arg(kMaxPoints).arg(points.size()),
            QString());
    double lc0 = 0, lc1 = 0, low = 0, high = 0;
    double *values[4] = {&lc0, &lc1, &low, &high};
    if (Outcome o = ReadRangeNumbers({fields.lc0, fields.lc1, fields.fbl, fields.yxwc}, values); !o.ok)
        return o;
    const bool mapped = MappingApplies(low, high);
    if (mapped && SameDecimal(lc0, lc1))
        return Outcome::fieldFailure(QStringLiteral("量程下限和上限相等，无法计算理论输出值！"), QStringLiteral("lc1"),
                                     true);
    QList<PointRow> out;
    for (double p : points) {
        PointRow row;
        row.bzz = GeneralNumberText(p);
        if (mapped) {
            const QString tff = *MappedOutput(p, lc0, lc1, low, high);
            row.llz = fields.xszbdl == kMilliampere ? FormatNumberText(QStringLiteral("0.0000"), tff) : tff;
        }
        if (referenceValue) {
            bool ok = true;
            const double value = referenceValue(p, &ok);
            if (!ok)
                return Outcome::fieldFailure(QString(), QStringLiteral("fdh")); // the lookup has told the operator
            row.dlz = GeneralNumberText(value);
        }
        out << row;
    }
    *rows = out;
    return {};
}

QString MeasureSignalCode(const QString &outputUnit, bool binaryFamily)
{
    if (outputUnit != kMilliampere)
        return QStringLiteral("1");
    return binaryFamily ? QStringLiteral("4") : QStringLiteral("9");
}

StepTable RunSteps(const QList<PointRow> &rows)
{
    QList<PlannedStep> steps;
    const int n = int(rows.size());
    for (const transmitters::RunSeries &series : transmitters::kRunSeries) {
        for (int k = 0; k < n; ++k) {
            const int i = series.rising ? k : n - 1 - k;
            steps << PlannedStep{i, QString::fromLatin1(series.field), series.rising ? kUp : kDown,
                                 PointText(rows[i].bzz, QStringLiteral("0.00")), QString(),
                                 rows[i].reading(QString::fromLatin1(series.field))};
        }
    }
    return RunStepTable(steps);
}

Outcome ApplyRunReadings(const StepTable &steps, const QString &bd0, QList<PointRow> *rows)
{
    const int n = int(rows->size());
    if (steps.size() != 6 * n)
        return Outcome::fieldFailure(transmitters::RunMismatchMessage(), QString());
    QStringList values;
    // As recorded, padded to bd0 but never rounded.
    if (Outcome o = transmitters::ReadRunValues(
            steps, [&bd0](const QString &text, double) { return gridtexts::RecordedValue(bd0, text); }, &values);
        !o.ok)
        return o;
    QList<PointRow> out = *rows;
    for (int i = 0; i < steps.size(); ++i) {
        const int series = i / n, k = i % n;
        PointRow &row = out[series % 2 == 0 ? k : n - 1 - k];
        if (QString *field = row.field(steps[i].xh))
            *field = values[i];
    }
    *rows = out;
    return {};
}

gridtexts::NumberCells ReadingNumberCells(const Grid &grid)
{
    const auto cells = [](const Grid &texts) {
        QList<std::pair<int, int>> out;
        for (int c = kFirstPointColumn; c < kGridColumns; ++c) {
            // A column without a point holds no test point: it is neither computed nor saved.
            if (IsBlank(gridtexts::Cell(texts, kPointRow, c)))
                continue;
            // The point's electrical value and theoretical output, the readings, and the mean
            // and deviation the computation writes; the error row holds the error with its
            // temperature in brackets, a text.
            out << std::pair{kReferenceRow, c} << std::pair{kTheoreticalRow, c};
            for (int i = 0; i < 6; ++i)
                out << std::pair{kFirstReadingRow + i, c};
            out << std::pair{kMeanRow, c} << std::pair{kDeviationRow, c};
        }
        return out;
    };
    // Named by the point as the grid holds it: ("被校点 100 的“理论输出值”").
    const auto names = [grid](int row, int column) {
        const CellReader cells(grid);
        const QString point = QStringLiteral("被校点 ") + cells.text(kPointRow, column).trimmed();
        const ReadingPlace place = row == kReferenceRow     ? ReadingPlace{point, QStringLiteral("对应电量值")}
                                   : row == kTheoreticalRow ? ReadingPlace{point, QStringLiteral("理论输出值")}
                                   : row == kMeanRow        ? ReadingPlace{point, QStringLiteral("平均值")}
                                   : row == kDeviationRow   ? ReadingPlace{point, QStringLiteral("s/√n")}
                                                            : ReadingPlaceOf(cells, column, row - kFirstReadingRow);
        return PlaceName(place);
    };
    // A column without a point is not saved: what is typed there before the points are set
    // would vanish, so it is refused and the operator told to set the points first.
    const auto unkept = [](const Grid &texts) {
        QList<std::pair<int, int>> out;
        for (int c = kFirstPointColumn; c < kGridColumns; ++c)
            if (IsBlank(gridtexts::Cell(texts, kPointRow, c)))
                for (int r = kPointRow + 1; r < kGridRows; ++r)
                    out << std::pair{r, c};
        return out;
    };
    const auto unkeptMessage = [](int, int column, const QString &text) {
        return QStringLiteral("第%1列尚无被校点，其中的“").arg(column - kFirstPointColumn + 1) + text
               + QStringLiteral("”不会保存，请先进行检定点设定！");
    };
    gridtexts::NumberCells description{cells, names};
    description.unkept = unkept;
    description.unkeptMessage = unkeptMessage;
    return description;
}

Outcome ComputeErrors(const RangeFields &range, const QString &format, const ReferenceValue &referenceValue,
                      Grid *grid)
{
    double lc0 = 0, lc1 = 0, low = 0, high = 0;
    double *values[4] = {&lc0, &lc1, &low, &high};
    if (Outcome o = ReadRangeNumbers({range.lc0, range.lc1, range.fbl, range.yxwc}, values); !o.ok)
        return o;
    if (Outcome o = CheckInputSpan(range.lc0, range.lc1); !o.ok)
        return o;
    if (SameDecimal(low, high))
        return Outcome::fieldFailure(QStringLiteral("输出量程的上限与下限相等，无法换算误差！"), QStringLiteral("yxwc"),
                                     true);
    const double k = (lc1 - lc0) / (high - low); // degrees per output unit

    // Worked on a copy, handed back only when every column went through.
    Grid out = *grid;
    for (int c = kFirstPointColumn; c < kGridColumns; ++c) {
        CellReader cells(*grid);
        // A column without a point holds no test point: it is neither computed nor saved.
        if (cells.blank(kPointRow, c))
            continue;
        const QString where = QStringLiteral("被校点 ") + cells.text(kPointRow, c).trimmed();
        double point = 0;
        if (!cells.number(kPointRow, c, {where, QStringLiteral("被校点")}, &point))
            return cells.failure();
        if (referenceValue) {
            bool ok = true;
            const double value = referenceValue(point, &ok);
            if (!ok)
                return Outcome::fieldFailure(QString(), QStringLiteral("fdh")); // the lookup has told the operator
            SetCell(&out, kReferenceRow, c, FormatFloat(format, Clean(value)));
        }
        const QString theoreticalText =
            FormatFloat(format, Clean((point - lc0) * (high - low) / (lc1 - lc0) + low));
        SetCell(&out, kTheoreticalRow, c, theoreticalText);
        const double theoretical = theoreticalText.toDouble();
        double x[6];
        for (int i = 0; i < 6; ++i)
            if (!cells.number(kFirstReadingRow + i, c, ReadingPlaceOf(cells, c, i), &x[i]))
                return cells.failure();
        double sum = 0;
        for (double v : x)
            sum += v;
        const double mean = sum / 6;
        double squares = 0;
        for (double v : x)
            squares += (v - mean) * (v - mean);
        const double s = std::sqrt(squares / 5);
        const double error = Clean(mean - theoretical);
        SetCell(&out, kMeanRow, c, FormatFloat(format, Clean(mean)));
        SetCell(&out, kDeviationRow, c, FormatFloat(format, Clean(s / std::sqrt(6.0))));
        SetCell(&out, kErrorRow, c,
                FormatFloat(format, error) + QStringLiteral("\r(") + FormatFloat(QStringLiteral("0.00"), Clean(error * k))
                    + QStringLiteral("℃)"));
    }
    *grid = out;
    return {};
}

} // namespace transmitter
