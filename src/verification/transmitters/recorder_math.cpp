/*
 * Turns a recorder's basic data into allowances, points, calibrator steps and errors. Points from
 * ReadingPoints or AlarmPoints become steps, the run's values are written back into the same rows,
 * and the two error functions then work on the grid texts. ReadingSteps and ApplyReadingRun both
 * derive their order from RunPlan, so the rows must keep their order and stroke marks between the
 * two calls. Problems travel as an Outcome naming the field or cell, and every function returning
 * one writes its results only after all checks have passed, leaving the caller's data unchanged on
 * failure.
 */
#include "recorder_math.h"

#include "numtext.h"
#include "publicfun.h"

#include <cmath>

namespace recorder {

using transmitters::BadNumberMessage;
using transmitters::CellReader;
using transmitters::Clean;
using transmitters::LargerMagnitude;
using transmitters::SetCell;

namespace {

// Used both as step labels in the run and in the names of cells in messages.
const QString kUp = QStringLiteral("上行程");
const QString kDown = QStringLiteral("下行程");

using transmitters::kRunSeries;
using transmitters::RunSeries;

// The steps of a reading run in order: the point each belongs to and its series.
struct SeriesStep {
    // An index into the rows the plan was made from, so a plan is meaningless for any other list.
    int point;
    const RunSeries *series;
};
// Goes through the series one after another, upward ones from the first point to the last and
// downward ones from the last to the first, leaving out the strokes marked as not made. With five
// points from ReadingPoints an upward series visits indexes 1, 2, 3, 4 and a downward one 3, 2, 1,
// 0. A single point carries both marks and yields an empty plan.
QList<SeriesStep> RunPlan(const QList<RecorderPoint> &rows)
{
    QList<SeriesStep> plan;
    const int n = int(rows.size());
    for (const RunSeries &series : kRunSeries) {
        for (int k = 0; k < n; ++k) {
            const int i = series.rising ? k : n - 1 - k;
            // The first repeat's cell decides for every series of that direction; marks in the
            // second and third repeat are not looked at.
            const QString &marker = series.rising ? rows[i].xz11 : rows[i].xz12;
            if (marker.trimmed() != kNoStroke)
                plan << SeriesStep{i, &series};
        }
    }
    return plan;
}

QString PartName(Part part)
{
    return part == Part::Indication ? QStringLiteral("指示部分") : QStringLiteral("记录部分");
}

// Indexed by the repeat counted from 0, which is also the row within a block.
const QString kNumerals[3] = {QStringLiteral("第一次"), QStringLiteral("第二次"), QStringLiteral("第三次")};

} // namespace

// --- allowances -----------------------------------------------------------------------------

Outcome ComputeRecorderAllowances(const AllowanceFields &f, const QList<AllowanceRow> &table, Allowances *allowances)
{
    const std::pair<const QString &, const char *> required[] = {
        {f.lc0, "lc0"}, {f.lc1, "lc1"}, {f.sfsj, "sfsj"}, {f.jddj, "jddj"}, {f.jdff, "jdff"}};
    // The fields are tried in the order listed, and the first blank one is the one named in the
    // failure.
    for (const auto &[text, name] : required)
        if (IsBlank(text))
            return Outcome::fieldFailure(QStringLiteral("请输入正确的量程下限和上限，精度等级，是否首检以及设备类型！"),
                                         QString::fromLatin1(name), true);
    // Every allowance is a share of lc1 − lc0: a range whose upper limit is not above its lower
    // one would give allowances of 0 or "±-3".
    double span = 0, accuracyClass = 0;
    if (Outcome o = gridtexts::ReadSpan({f.lc0, f.lc1}, gridtexts::SpanRule::Ascending, true, &span);
        !o.ok)
        return o;
    if (Outcome o = gridtexts::ReadFieldNumber(f.jddj, QStringLiteral("jddj"), QStringLiteral("精度等级"), &accuracyClass,
                                               true);
        !o.ok)
        return o;
    // The table is keyed by the texts as typed: class "1" is not the row of "1.0".
    const AllowanceRow *found = nullptr;
    // The first matching row wins. Only the form's texts are trimmed, so a table text with blanks
    // around it does not match.
    for (const AllowanceRow &row : table)
        if (row.lx == f.jdff.trimmed() && row.jddj == f.jddj.trimmed()) {
            found = &row;
            break;
        }
    // No field is named here, since the inputs are valid and merely have no row; allowances
    // already entered stay as they are.
    if (!found)
        return Outcome::fieldFailure(QStringLiteral("系统无法自动计算，请手工输入！"), QString());
    Allowances out;
    out.zdyxwc = QStringLiteral("±") + GeneralNumberText(Clean(found->zs * span / 100));
    out.bd0 = QStringLiteral("±") + GeneralNumberText(Clean(span * found->jl / 100));
    // Any answer other than this exact word, once trimmed, takes the other branch.
    if (f.sfsj.trimmed() == QStringLiteral("是")) {
        // A first verification allows half the indication error as hysteresis, and the
        // indication error itself (not the recording one) as recording hysteresis.
        out.lmd = GeneralNumberText(Clean(span * found->zs / 200));
        out.bd1 = GeneralNumberText(Clean(span * found->zs / 100));
    } else {
        // The factor 0.008 is 0.8 of a percentage share: the hysteresis may reach four fifths of
        // the corresponding error allowance, here zs for the indication and jl for the recording.
        out.lmd = GeneralNumberText(Clean(span * found->zs * 0.008));
        out.bd1 = GeneralNumberText(Clean(span * found->jl * 0.008));
    }
    *allowances = out;
    return {};
}

// --- points -----------------------------------------------------------------------------------

Outcome CheckPointSetting(const RangeFields &f)
{
    const std::pair<const QString &, const char *> required[] = {{f.lc0, "lc0"}, {f.lc1, "lc1"}, {f.lcdw, "lcdw"}};
    for (const auto &[text, name] : required)
        if (IsBlank(text))
            return Outcome::fieldFailure(QStringLiteral("请输入正确的量程下限和上限，以及量程单位"),
                                         QString::fromLatin1(name), true);
    // The points are spread from lc0 up to lc1.
    double span = 0;
    if (Outcome o = gridtexts::ReadSpan({f.lc0, f.lc1}, gridtexts::SpanRule::Ascending, true, &span);
        !o.ok)
        return o;
    if (IsBlank(f.fdh))
        return Outcome::fieldFailure(QStringLiteral("请选择分度号!"), QStringLiteral("fdh"), true);
    // A blank compensation matters only while its field is shown; otherwise the operator would be
    // sent to something not on the page.
    if (f.compensationShown && IsBlank(f.bcfs))
        return Outcome::fieldFailure(QStringLiteral("请选择补偿方式!"), QStringLiteral("bcfs"), true);
    return {};
}

// Builds the rows of a part from the chosen points. Too many points are refused instead of cut,
// because the grid has no block for a sixth. The lookup is optional: without referenceValue the
// electrical value dlz stays empty.
Outcome ReadingPoints(const QList<double> &points, const ReferenceValue &referenceValue, QList<RecorderPoint> *rows)
{
    if (points.size() > kMaxPartPoints)
        return Outcome::fieldFailure(QStringLiteral("指示部分和记录部分各最多容纳%1个检定点，现有%2个，请删除多余的检定点！")
                                         .arg(kMaxPartPoints)
                                         .arg(points.size()),
                                     QString());
    QList<RecorderPoint> out;
    for (double p : points) {
        RecorderPoint row;
        row.bzz = GeneralNumberText(p);
        if (referenceValue) {
            bool ok = true;
            const double value = referenceValue(p, &ok);
            if (!ok)
                return Outcome::fieldFailure(QString(), QStringLiteral("fdh")); // the lookup has told the operator
            row.dlz = GeneralNumberText(value);
        }
        out << row;
    }
    // A run starts at the first point and turns at the last, so the first has no upward approach
    // and the last no downward one. This goes by position in the list, not by value. A lone point
    // is both first and last and gets all six marks.
    if (!out.isEmpty()) {
        out.first().xz11 = out.first().xz21 = out.first().xz31 = kNoStroke;
        out.last().xz12 = out.last().xz22 = out.last().xz32 = kNoStroke;
    }
    *rows = out;
    return {};
}

QList<AlarmRow> AlarmPoints(const QList<double> &points)
{
    QList<AlarmRow> rows;
    // Only the set point is given; the switching values, allowances and maxima start empty until
    // the run and ComputeAlarmErrors fill them.
    for (double p : points)
        rows << AlarmRow{GeneralNumberText(p)};
    return rows;
}

// --- runs -------------------------------------------------------------------------------------------

RunSettings RecorderRunSettings(const QString &fdh, const QString &jdff, bool alarm)
{
    RunSettings settings;
    // The text may stand anywhere in the graduation, but its case must match.
    settings.loopPower = fdh.contains(QStringLiteral("24V"));
    settings.searchMode = alarm || jdff.trimmed() == kAnalog;
    settings.autoOffset = alarm;
    return settings;
}

// Each step carries the name of the reading field it fills, which ApplyReadingRun later uses to
// find the target, and the reading already present in that field.
StepTable ReadingSteps(const QList<RecorderPoint> &rows)
{
    QList<PlannedStep> steps;
    for (const SeriesStep &planned : RunPlan(rows))
        steps << PlannedStep{planned.point, QString::fromLatin1(planned.series->field),
                             planned.series->rising ? kUp : kDown, rows[planned.point].bzz.trimmed(), QString(),
                             rows[planned.point].reading(QString::fromLatin1(planned.series->field))};
    return RunStepTable(steps);
}

// The i-th step is paired with the i-th entry of a plan made afresh from rows: the plan supplies
// the point and the step's xh the field. Rows must therefore be those that ReadingSteps was given;
// a differing number of steps is refused.
Outcome ApplyReadingRun(const StepTable &steps, QList<RecorderPoint> *rows)
{
    const QList<SeriesStep> plan = RunPlan(*rows);
    if (plan.size() != steps.size())
        return Outcome::fieldFailure(transmitters::RunMismatchMessage(), QString());
    QStringList values;
    // The value stays as typed; the grid shows it through the record's format.
    const auto asTyped = [](const QString &text, double) { return text; };
    if (Outcome o = transmitters::ReadRunValues(steps, asTyped, &values); !o.ok)
        return o;
    // Values go into a copy, so an unknown field name halfway through does not leave rows partly
    // filled.
    QList<RecorderPoint> out = *rows;
    for (int i = 0; i < steps.size(); ++i) {
        QString *field = out[plan[i].point].field(steps[i].xh);
        if (!field)
            return Outcome::fieldFailure(transmitters::RunMismatchMessage(), QString());
        *field = values[i];
    }
    *rows = out;
    return {};
}

// Makes two steps for each set point, upper switching first and lower second, both at the same
// value. ApplyAlarmRun relies on exactly this pairing.
Outcome AlarmSteps(const QList<AlarmRow> &rows, const QString &format, StepTable *steps)
{
    QList<PlannedStep> out;
    for (int i = 0; i < rows.size(); ++i) {
        double s = 0;
        // The number in the message counts from 1, so a bad text in rows[2] is reported as the
        // third set point.
        if (!ParseDecimal(rows[i].sdd, &s))
            return Outcome::fieldFailure(
                QStringLiteral("第%1个设定点“%2”不是有效的数字！").arg(i + 1).arg(rows[i].sdd.trimmed()),
                QStringLiteral("sdd"));
        const QString value = FormatFloat(format, s);
        out << PlannedStep{i, QStringLiteral("bzd1"), QStringLiteral("上切换"), value, QString(), rows[i].qhz1}
            << PlannedStep{i, QStringLiteral("bzd2"), QStringLiteral("下切换"), value, QString(), rows[i].qhz2};
    }
    *steps = RunStepTable(out);
    return {};
}

Outcome ApplyAlarmRun(const StepTable &steps, const QString &format, QList<AlarmRow> *rows)
{
    if (steps.size() != 2 * rows->size())
        return Outcome::fieldFailure(transmitters::RunMismatchMessage(), QString());
    QStringList values;
    // As recorded, padded to the format but never rounded.
    const auto recorded = [&format](const QString &text, double) { return gridtexts::RecordedValue(format, text); };
    if (Outcome o = transmitters::ReadRunValues(steps, recorded, &values); !o.ok)
        return o;
    QList<AlarmRow> out = *rows;
    // Undoes the pairing of AlarmSteps: row 0 takes values 0 and 1, row 2 takes values 4 and 5.
    for (int i = 0; i < out.size(); ++i) {
        out[i].qhz1 = values[2 * i];
        out[i].qhz2 = values[2 * i + 1];
    }
    *rows = out;
    return {};
}

// --- errors -----------------------------------------------------------------------------------------

gridtexts::NumberCells ReadingNumberCellsOf(const Grid &grid)
{
    // Each point of both parts: the point, and under a point its three upward and three
    // downward readings ("—" for a stroke not made).
    const auto cells = [](const Grid &texts) {
        QList<std::pair<int, int>> out;
        for (Part part : {Part::Indication, Part::Recording})
            for (int k = 0; k < kMaxPartPoints; ++k) {
                const int r = BlockRow(part, k);
                // The point, and the errors the computation writes (0 for a block without one).
                out << std::pair{r, 1} << std::pair{r, 5} << std::pair{r, 6};
                if (IsBlank(gridtexts::Cell(texts, r, 1)))
                    continue;
                // The nominal electrical value and the readings.
                out << std::pair{r, 2} << std::pair{r + 1, 2} << std::pair{r + 2, 2};
                // Index i runs down column 3 and then down column 4: i = 4 is row r + 1, column 4,
                // the second downward reading. ComputeReadingErrors uses the same mapping.
                for (int i = 0; i < 6; ++i)
                    out << std::pair{r + i % 3, i < 3 ? 3 : 4};
            }
        return out;
    };
    // Readings under a block without a point are not kept: typed there, they are refused.
    const auto unkept = [](const Grid &texts) {
        QList<std::pair<int, int>> out;
        for (Part part : {Part::Indication, Part::Recording})
            for (int k = 0; k < kMaxPartPoints; ++k) {
                const int r = BlockRow(part, k);
                // ReadReadingGrid passes over such a block whole, so anything typed in its columns
                // 2 to 4 would disappear on saving.
                if (!IsBlank(gridtexts::Cell(texts, r, 1)))
                    continue;
                for (int i = 0; i < 3; ++i)
                    for (int c = 2; c <= 4; ++c)
                        out << std::pair{r + i, c};
            }
        return out;
    };
    // The grid is captured by copy, so the returned description does not depend on the caller's
    // grid staying alive; the point texts in names are those of the moment it was made.
    const auto names = [grid](int row, int column) {
        const Part part = row < BlockRow(Part::Recording, 0) ? Part::Indication : Part::Recording;
        // Integer division finds the block: seven rows below the part's start is block 2, whose
        // first row is at offset 6, so the remainder 1 selects the second repeat. The point text
        // stands only in that first row.
        const int first = BlockRow(part, (row - BlockRow(part, 0)) / 3);
        if (column == 1)
            return PlaceName({PartName(part), QStringLiteral("被检点")});
        const QString where = PartName(part) + QStringLiteral(" 被检点 ") + gridtexts::Cell(grid, first, 1).trimmed();
        if (column == 2)
            return PlaceName({where, QStringLiteral("对应标称电量值")});
        if (column == 5 || column == 6)
            return PlaceName({where, column == 5 ? QStringLiteral("基本误差") : QStringLiteral("回程误差")});
        return PlaceName({where, (column == 3 ? kUp : kDown) + kNumerals[row - first]});
    };
    // The last function is false for the point column alone: a point has to be a number, whereas a
    // stroke mark in columns 3 and 4 has a defined meaning in ComputeReadingErrors.
    gridtexts::NumberCells description{cells, names, {kNoStroke}, [](int, int column) { return column != 1; }};
    description.unkept = unkept;
    description.unkeptMessage = [](int, int, const QString &text) {
        return QStringLiteral("该行尚无被检点，其中的“") + text + QStringLiteral("”不会保存，请先填写被检点！");
    };
    return description;
}

// Rows without a set point are left out entirely, as ReadAlarmGrid and ComputeAlarmErrors skip
// them too. The title is row 0, so a grid row's index is also the set point's number in messages.
gridtexts::NumberCells AlarmNumberCellsOf(const Grid &grid)
{
    // Each row with a set point: the set point and its upper and lower switching values.
    const auto cells = [](const Grid &texts) {
        QList<std::pair<int, int>> out;
        for (int r = 1; r < texts.size(); ++r)
            if (!IsBlank(gridtexts::Cell(texts, r, 0)))
                for (int c = 0; c <= 6; ++c)
                    out << std::pair{r, c};
        return out;
    };
    const auto names = [grid](int row, int column) {
        // Indexed by grid column; the empty entry fills the place of column 0, which is named by
        // row number below because its own text may be the bad one.
        static const QString what[] = {QString(),                  QStringLiteral("上切换值"),
                                       QStringLiteral("下切换值"), QStringLiteral("设定点误差允许值"),
                                       QStringLiteral("设定点误差实际最大值"), QStringLiteral("切换差允许值"),
                                       QStringLiteral("切换差实际最大值")};
        if (column == 0)
            return PlaceName({QStringLiteral("第%1个设定点").arg(row), QStringLiteral("设定点")});
        return PlaceName({QStringLiteral("设定点 ") + gridtexts::Cell(grid, row, 0).trimmed(), what[column]});
    };
    // With the allowances ("±" before the set point's) and largest values the computation writes.
    gridtexts::NumberCells description{cells, names};
    description.allowanceAt = [](int, int column) { return column == 3; };
    return description;
}

// Works out each block's basic error and hysteresis, then the largest of each for both parts. For
// a point of 100 with upward readings 99.8, 99.9, 100.1 and downward 100.3, 100.2, 100.1 the error
// is -0.3 and the hysteresis 0.8 / 3, about 0.267. The caller receives grid and summary together
// or not at all.
Outcome ComputeReadingErrors(const QString &format, Grid *grid, ReadingSummary *summary,
                             const ReferenceValue &referenceValue)
{
    // Computed on a copy: a cell that stops the computation leaves the grid as it was.
    Grid out = *grid;
    CellReader cells(*grid);
    ReadingSummary result;
    for (Part part : {Part::Indication, Part::Recording}) {
        double largestError = 0, largestHysteresis = 0;
        for (int k = 0; k < kMaxPartPoints; ++k) {
            const int r = BlockRow(part, k);
            // A block without a point keeps these zeros; they are written to its error cells but
            // cannot raise the part's maxima.
            double error = 0, hysteresis = 0;
            if (!cells.blank(r, 1)) {
                const QString where = PartName(part) + QStringLiteral(" 被检点 ") + cells.text(r, 1).trimmed();
                double p = 0;
                if (!ParseDecimal(cells.text(r, 1), &p))
                    return Outcome::cellFailure(BadNumberMessage(PartName(part), QStringLiteral("被检点"), cells.text(r, 1)),
                                                r, 1);
                // With a lookup at hand the electrical value is refreshed from the point as it now
                // stands; without one, column 2 is left as typed.
                if (referenceValue) {
                    bool ok = true;
                    const double value = referenceValue(p, &ok);
                    if (!ok)
                        return Outcome::fieldFailure(QString(), QStringLiteral("fdh"));
                    // The two forms match how RenderReadingGrid shows them: three decimals for the
                    // indication, the plain number for the recording.
                    SetCell(&out, r, 2,
                            part == Part::Indication ? FormatFloat(QStringLiteral("0.000"), Clean(value))
                                                     : GeneralNumberText(Clean(value)));
                }
                // readings[0..2] the upward strokes, [3..5] the downward ones.
                double readings[6];
                for (int i = 0; i < 6; ++i) {
                    const int row = r + i % 3, column = i < 3 ? 3 : 4;
                    // A stroke not made counts as the point itself, so it adds no error. It still
                    // takes part in the hysteresis: at a first point of 0 with downward readings
                    // 0.1, 0.2 and 0.3 the result is 0.2.
                    if (cells.text(row, column).trimmed() == kNoStroke)
                        readings[i] = p;
                    else if (!cells.number(row, column, {where, (i < 3 ? kUp : kDown) + kNumerals[i % 3]}, &readings[i]))
                        return cells.failure();
                }
                // The error is point minus reading, positive when the reading is low. The sign is
                // kept, and only magnitudes are compared in the loop.
                error = Clean(p - readings[0]);
                for (int i = 1; i < 6; ++i)
                    if (LargerMagnitude(p - readings[i], error))
                        error = Clean(p - readings[i]);
                // The three up-minus-down differences are summed with their signs before the
                // absolute value is taken, so differences in opposite directions cancel: 0.3, -0.3
                // and 0 give 0.
                hysteresis = Clean(std::fabs((readings[0] - readings[3]) + (readings[1] - readings[4])
                                             + (readings[2] - readings[5]))
                                   / 3);
            }
            const QString errorText = FormatFloat(format, error);
            const QString hysteresisText = FormatFloat(format, hysteresis);
            SetCell(&out, r, 5, errorText);
            SetCell(&out, r, 6, hysteresisText);
            // The part results come from what the cells show.
            double shown = 0;
            // With a format of one decimal an error of 0.26 counts as 0.3 here, so the summary
            // agrees with the grid. The sign is carried along, and the part's result can be
            // negative.
            if (ParseDecimal(errorText, &shown) && LargerMagnitude(shown, largestError))
                largestError = shown;
            // A hysteresis is an absolute value, so a plain comparison is enough.
            if (ParseDecimal(hysteresisText, &shown) && CompareDecimal(shown, largestHysteresis) > 0)
                largestHysteresis = shown;
        }
        // The indication fills sjzdwc and sz7, the recording xszbdl and sz6. A part without points
        // yields zeros.
        QString &errorField = part == Part::Indication ? result.sjzdwc : result.xszbdl;
        QString &hysteresisField = part == Part::Indication ? result.sz7 : result.sz6;
        errorField = GeneralNumberText(largestError);
        hysteresisField = GeneralNumberText(largestHysteresis);
    }
    *grid = out;
    *summary = result;
    return {};
}

// Writes both allowances and both actual values into every row with a set point. It needs the
// indication allowance zdyxwc first, either typed or from ComputeRecorderAllowances.
Outcome ComputeAlarmErrors(const AlarmFields &f, const QString &format, Grid *grid)
{
    const bool digital = f.jdff.trimmed() == kDigital;
    double scaleLength = 0;
    // The scale length only matters for an analog instrument, so a digital one passes with that
    // field blank or unreadable.
    if (!digital) {
        if (IsBlank(f.fbl))
            return Outcome::fieldFailure(QStringLiteral("在基本信息页面请输入标尺长度！"), QStringLiteral("fbl"));
        if (!ParseDecimal(f.fbl, &scaleLength))
            return Outcome::fieldFailure(QStringLiteral("标尺长度仅输入数字！")
                                             + gridtexts::FieldNotANumberMessage(QStringLiteral("标尺长度"), f.fbl),
                                         QStringLiteral("fbl"));
    }
    double mpe = 0;
    if (Outcome o = gridtexts::ReadQuantity(f.zdyxwc, f.allowanceForm, QStringLiteral("zdyxwc"),
                                            QStringLiteral("“指示允许误差”"),
                                            QStringLiteral("请先计算或输入指示允许误差！"), &mpe);
        !o.ok)
        return o;
    // "±0.5" is an allowance of 0.5 either way.
    mpe = std::fabs(mpe);
    // A digital instrument, or a scale longer than 140 mm, is read as finely as its error; a
    // short analog scale doubles the set-point allowance and takes 1.5 times for switching.
    const bool fine = digital || CompareDecimal(scaleLength, 140) > 0;
    // With an allowance of 0.5, a digital instrument or a 150 mm scale gives ±0.5 and 0.5, while a
    // 100 mm scale gives ±1 and 0.75. Exactly 140 mm still counts as short.
    const QString setPointAllowance = QStringLiteral("±") + GeneralNumberText(Clean(fine ? mpe : 2 * mpe));
    const QString switchingAllowance = GeneralNumberText(Clean(fine ? mpe : 1.5 * mpe));

    Grid out = *grid;
    CellReader cells(*grid);
    for (int r = 1; r < grid->size(); ++r) {
        if (cells.blank(r, 0))
            continue;
        double s = 0, upper = 0, lower = 0;
        if (!ParseDecimal(cells.text(r, 0), &s))
            return Outcome::cellFailure(BadNumberMessage(QStringLiteral("第%1个设定点").arg(r), QStringLiteral("设定点"),
                                                         cells.text(r, 0)),
                                        r, 0);
        const QString where = QStringLiteral("设定点 ") + cells.text(r, 0).trimmed();
        // The upper value is read first, so when both are bad the failure points at the upper one.
        if (!cells.number(r, 1, {where, QStringLiteral("上切换值")}, &upper)
            || !cells.number(r, 2, {where, QStringLiteral("下切换值")}, &lower))
            return cells.failure();
        SetCell(&out, r, 3, setPointAllowance);
        // The midpoint of the two switching values minus the set point, so the sign runs opposite
        // to that of the reading errors. For a set point of 100 switching at 100.4 and 99.8 this
        // gives 0.1, and the switching difference below is 0.6.
        SetCell(&out, r, 4, FormatFloat(format, Clean((upper + lower) / 2 - s)));
        SetCell(&out, r, 5, switchingAllowance);
        // The absolute value makes the result the same whichever of the two switching values is
        // higher.
        SetCell(&out, r, 6, FormatFloat(format, Clean(std::fabs(upper - lower))));
    }
    *grid = out;
    return {};
}

} // namespace recorder
