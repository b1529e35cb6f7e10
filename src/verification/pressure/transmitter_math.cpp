/*
 * Works out a transmitter's expected outputs, errors, hysteresis, allowances and verdicts from
 * field texts and grid cells held as text. Two paths share the same row work and summary: the
 * error computation, which checks the fields, works the rows and writes to the grid only after
 * nothing stopped, and the derivation, which recomputes the same figures from a stored record and
 * goes on as far as its data allow. Checks come before parsing and division, because the row work
 * itself does not test the ranges it is given. Apart from constant tables no state is kept between
 * calls, so results depend on the arguments alone.
 */
#include "transmitter_math.h"

#include "grid_cells.h"
#include "numtext.h"
#include "pressure_run.h"
#include "publicfun.h"

#include <QPair>

#include <cmath>

namespace pressure {

namespace {

const QString kOutputRangeMissing = QStringLiteral("请输入正确的输出量程下限和上限，以及量程单位");
const QString kNoOutputSpan = QStringLiteral("“输出上限”与“输出下限”相同，请输入正确的输出量程！");

// "第2个检定点的“第一次正行程”".
QString CellName(int row, int column)
{
    QString caption;
    // Columns 2 to 7 hold rising and falling readings in pairs, so column 5 gives (5 - 2) / 2 + 1
    // = 2 and, being odd, the falling reading of the second cycle.
    if (column == 0)
        caption = QStringLiteral("实际压力值");
    else if (column == 1)
        caption = QStringLiteral("理论输出值");
    else if (column == 8)
        caption = QStringLiteral("示值误差");
    else if (column == 9)
        caption = QStringLiteral("回程误差");
    else
        caption = QStringLiteral("第%1次%2").arg(CycleNumeral((column - 2) / 2 + 1),
                                               column % 2 == 0 ? QStringLiteral("正行程") : QStringLiteral("反行程"));
    // Grid rows count from 0 and include the headers, so with three header rows grid row 4 is
    // named as point 2.
    return QStringLiteral("第%1个检定点的“%2”").arg(row - kPrecisionHeaderRows + 1).arg(caption);
}

// scz4, scz5 and scz6 given, the limits numbers with a span other than 0.
Outcome ReadOutputRange(const QString &scz4, const QString &scz5, const QString &scz6, double *low, double *high)
{
    // The three blank tests run before any number is parsed, so a missing unit is reported ahead
    // of a limit that is not a number.
    if (IsBlank(scz4))
        return Outcome::fieldFailure(kOutputRangeMissing, QStringLiteral("scz4"), true);
    if (IsBlank(scz5))
        return Outcome::fieldFailure(kOutputRangeMissing, QStringLiteral("scz5"), true);
    if (IsBlank(scz6))
        return Outcome::fieldFailure(kOutputRangeMissing, QStringLiteral("scz6"), true);
    if (Outcome o = gridtexts::ReadFieldNumber(scz4, QStringLiteral("scz4"), QStringLiteral("输出下限"), low, true); !o.ok)
        return o;
    if (Outcome o = gridtexts::ReadFieldNumber(scz5, QStringLiteral("scz5"), QStringLiteral("输出上限"), high, true); !o.ok)
        return o;
    // Equal limits leave no output span: every allowance would be 0 and every expected output
    // the same value. A reverse-acting transmitter (20 to 4 mA) is a range of its own: the
    // allowances take the span's magnitude.
    if (SameDecimal(*low, *high))
        return Outcome::fieldFailure(kNoOutputSpan, QStringLiteral("scz5"), true);
    return {};
}

// The expected output of a pressure, as the points' setting works it, in the value format.
QString ExpectedOutput(double pressure, double lc0, double lc1, double low, double high, const QString &format)
{
    // For 0 to 10 in and 4 to 20 out, a pressure of 2.5 gives 2.5 × 16 / 10 + 4 = 8; with 20 to 4
    // out it gives 2.5 × -16 / 10 + 20 = 16. The signed span makes both directions work. The
    // caller must make sure that lc0 and lc1 differ, since their difference is the divisor.
    return FormatFloat(format, Clean((pressure - lc0) * (high - low) / (lc1 - lc0) + low));
}

} // namespace

const gridtexts::ClassTable<TransmitterClass> &TransmitterClassTable()
{
    // The table is static because a reference to it is returned. The second figure of each pair is
    // 0.8 times the first; keep that ratio when adding a class, as it is stored here and not
    // calculated.
    static const gridtexts::ClassTable<TransmitterClass> table{
        {u"0.05级", {0.05, 0.04}}, {u"0.075级", {0.075, 0.06}}, {u"0.1级", {0.1, 0.08}}, {u"0.2级", {0.2, 0.16}},
        {u"0.25级", {0.25, 0.2}},  {u"0.5级", {0.5, 0.4}},      {u"1.0级", {1.0, 0.8}},  {u"1.5级", {1.5, 1.2}},
        {u"2.0级", {2.0, 1.6}},    {u"2.5级", {2.5, 2.0}},
    };
    return table;
}

QStringList TransmitterClasses()
{
    // The names come from the table used for the lookup, so a class offered for choice is also one
    // that the computation accepts.
    return TransmitterClassTable().names();
}

QStringList TransmitterCategories()
{
    // The first text is compared literally in TransmitterAllowanceOf. Changing it here alone would
    // give first verifications the wider hysteresis limit.
    return {QStringLiteral("首次检定"), QStringLiteral("后续检定"), QStringLiteral("使用中检查")};
}

QStringList TransmitterOutputUnits()
{
    return {QStringLiteral("mA"), QStringLiteral("V"), QStringLiteral("kPa")};
}

// The span must be passed as a magnitude; a negative one would give negative allowances that even
// a zero error exceeds. Class 0.5 over a span of 16 gives an MPE of 0.08 and a hysteresis limit of
// 0.064 at first verification, otherwise 0.08.
TransmitterAllowance TransmitterAllowanceOf(const TransmitterClass &percent, const QString &sz0, double outputSpan)
{
    const bool first = sz0 == QStringLiteral("首次检定");
    return {percent.mpe * outputSpan / 100, (first ? percent.firstLimit : percent.mpe) * outputSpan / 100};
}

// The texts are joined as typed, without checking or trimming, so blank limits still give the
// brackets and the sign between them.
QString OutputRangeText(const QString &scz4, const QString &scz5, const QString &scz6)
{
    return u'(' + scz4 + QStringLiteral("～") + scz5 + u')' + scz6;
}

Outcome CheckTransmitterPointSetting(int cycleCount, const TransmitterRange &range)
{
    if (Outcome o = CheckCycleCount(cycleCount, TransmitterRunConfig().cycleCounts); !o.ok)
        return o;
    if (Outcome o = CheckRange(range.lc0, range.lc1, range.lcdw); !o.ok)
        return o;
    // The parsed limits are dropped; the call is made for its refusals.
    double low = 0, high = 0;
    return ReadOutputRange(range.scz4, range.scz5, range.scz6, &low, &high);
}

Outcome TransmitterPoints(const TransmitterRange &range, const QList<double> &points, QList<TransmitterPoint> *rows)
{
    // The cycle count was checked before the dialog opened; only the ranges matter here.
    if (Outcome o = CheckTransmitterPointSetting(1, range); !o.ok)
        return o;
    // These parses need no test of their own, because the check above has already refused limits
    // that are not usable numbers. It has also ruled out a zero divisor below.
    double lc0 = 0, lc1 = 0, scz4 = 0, scz5 = 0;
    ParseDecimal(range.lc0, &lc0);
    ParseDecimal(range.lc1, &lc1);
    ParseDecimal(range.scz4, &scz4);
    ParseDecimal(range.scz5, &scz5);
    // Cleared after the checks, so a refusal leaves the caller's rows as they were.
    rows->clear();
    // The output is kept at full precision here, while the error computation later rewrites it in
    // the value format. The two texts can therefore differ for the same point, such as when the
    // span does not divide evenly.
    for (double p : points)
        rows->append({GeneralNumberText(p), GeneralNumberText((p - lc0) * (scz5 - scz4) / (lc1 - lc0) + scz4)});
    return {};
}

// A bad cell does not end the walk: its row is returned unworked and later rows are still tried,
// which the derivation relies on. Unless asWritten is set, the caller must have made sure that the
// limits are numbers and that lc0 differs from lc1.
QList<TransmitterRowWork> WorkTransmitterRows(const Grid &readings, int cycleCount, const TransmitterRange &range,
                                              const QString &format, Outcome *stop, bool asWritten)
{
    *stop = {};
    double lc0 = 0, lc1 = 0, low = 0, high = 0;
    ParseDecimal(range.lc0, &lc0);
    ParseDecimal(range.lc1, &lc1);
    ParseDecimal(range.scz4, &low);
    ParseDecimal(range.scz5, &high);
    QList<TransmitterRowWork> rows;
    CellReader cells(readings, CellName);
    const auto stopAt = [&] {
        // Later failures must not replace the first one, since the user is sent to the earliest
        // bad cell in grid order.
        if (stop->ok)
            *stop = cells.failure();
    };
    for (int r = kPrecisionHeaderRows; r < readings.size(); ++r) {
        // Skipped rows leave no entry, so a position in the result is not a grid row; use the row
        // number stored in each entry.
        if (cells.blank(r, 0))
            continue;
        TransmitterRowWork row;
        row.row = r;
        double pressure = 0;
        if (!cells.number(r, 0, &pressure)) {
            stopAt();
            rows << row;
            continue;
        }
        // As the points' setting works it, shown and used in the value format.
        double expected = 0;
        if (asWritten) {
            // An unusable written output leaves the row unworked without setting the stop, because
            // the error computation never reads this column.
            if (!ParseDecimal(cells.text(r, 1), &expected)) {
                rows << row;
                continue;
            }
        } else {
            row.expected = ExpectedOutput(pressure, lc0, lc1, low, high, format);
            // The errors use the rounded output, so that they agree with the figure shown. With a
            // two-decimal format 8.333 becomes 8.33, and a reading of 8.35 has an error of 0.02,
            // not 0.017.
            expected = row.expected.toDouble();
        }
        row.worked = true;
        // Cycle index 1 reads columns 4 and 5. The count must not exceed 3, or the error and
        // hysteresis columns would be read as readings. With a count of 0 the row stays worked
        // with zero errors, so the caller has to leave such rows out.
        for (int c = 0; c < cycleCount && row.worked; ++c) {
            double up = 0, down = 0;
            // A bad rising cell ends the test before the falling cell is read, so the failure
            // names the rising one.
            if (!cells.number(r, 2 + 2 * c, &up) || !cells.number(r, 3 + 2 * c, &down)) {
                stopAt();
                row.worked = false;
                break;
            }
            // With an expected output of 8 and readings of 8.03 and 7.95, the error goes from 0 to
            // 0.03 and then to -0.05, and the hysteresis is 0.08.
            for (double e : {up - expected, down - expected})
                if (LargerMagnitude(e, row.error))
                    row.error = e;
            if (CompareDecimal(std::fabs(up - down), row.hysteresis) > 0)
                row.hysteresis = std::fabs(up - down);
        }
        // A failure in a later cycle would otherwise leave the figures of the earlier cycles
        // looking like those of a whole row.
        if (!row.worked)
            row.error = row.hysteresis = 0;
        rows << row;
    }
    return rows;
}

namespace {

// The checks of "误差计算" before any cell is read; the allowances when they pass.
Outcome CheckTransmitterFields(const TransmitterFields &f, TransmitterAllowance *allowance)
{
    if (Outcome o = CheckCycleCount(f.cycleCount, TransmitterRunConfig().cycleCounts); !o.ok)
        return o;
    // Only a blank category is refused; a text other than the first-verification one passes and
    // takes the MPE as its hysteresis limit.
    if (IsBlank(f.sz0))
        return Outcome::fieldFailure(QStringLiteral("请选择基本信息中的类别（电动/气动）！"), QStringLiteral("sz0"));
    if (IsBlank(f.scz2))
        return Outcome::fieldFailure(QStringLiteral("请选择分辨力!"), QStringLiteral("scz2"));
    TransmitterClass percent;
    if (Outcome o = TransmitterClassTable().lookUp(f.sfsj, &percent); !o.ok)
        return o;
    if (Outcome o = CheckRange(f.lc0, f.lc1, f.lcdw); !o.ok)
        return o;
    double low = 0, high = 0;
    if (Outcome o = ReadOutputRange(f.scz4, f.scz5, f.scz6, &low, &high); !o.ok)
        return o;
    *allowance = TransmitterAllowanceOf(percent, f.sz0, std::fabs(high - low));
    return {};
}

TransmitterRange RangeOf(const TransmitterFields &f)
{
    return {f.lc0, f.lc1, f.lcdw, f.scz4, f.scz5, f.scz6};
}

// The allowances, largest values, results and failed items of worked rows; verdicts on the
// unrounded values (an error or hysteresis equal to its allowance passes).
TransmitterResult Summarise(const QList<TransmitterRowWork> &rows, const TransmitterAllowance &allowance,
                            const TransmitterFields &f, const QString &format)
{
    double largestError = 0, largestHysteresis = 0;
    for (const TransmitterRowWork &row : rows) {
        if (LargerMagnitude(row.error, largestError))
            largestError = row.error;
        if (CompareDecimal(row.hysteresis, largestHysteresis) > 0)
            largestHysteresis = row.hysteresis;
    }
    TransmitterResult out;
    out.fbl = QStringLiteral("±") + FormatFloat(format, allowance.mpe);
    out.sz5 = FormatFloat(format, allowance.hysteresis);
    out.scz0 = FormatFloat(format, Clean(largestError));
    out.scz1 = FormatFloat(format, Clean(largestHysteresis));
    const QString &unit = f.scz6;
    // The verdict can disagree with the printed figures: for an allowance of 0.08 and an error of
    // 0.084, a two-decimal format prints 0.08 for both, yet the item fails.
    const bool errorFails = CompareDecimal(std::fabs(largestError), allowance.mpe) > 0;
    out.sz6 = errorFails ? kFail : kPass;
    if (errorFails)
        out.bhgxm += FailedItemLine(QStringLiteral("示值误差"), out.fbl, out.scz0, unit);
    const bool hysteresisFails = CompareDecimal(largestHysteresis, allowance.hysteresis) > 0;
    out.sz7 = hysteresisFails ? kFail : kPass;
    if (hysteresisFails)
        out.bhgxm += FailedItemLine(QStringLiteral("回程误差"), out.sz5, out.scz1, unit);
    // The static-pressure result is taken over from the fields, not worked here. Its line comes
    // last and changes neither of the two verdicts.
    if (f.zdyxwc.trimmed() == kFail)
        out.bhgxm += FailedItemLine(QStringLiteral("静压"), f.lmd, f.scz3, unit);
    return out;
}

} // namespace

Outcome ComputeTransmitterErrors(const TransmitterFields &f, Grid *readings, TransmitterResult *result)
{
    TransmitterAllowance allowance;
    if (Outcome o = CheckTransmitterFields(f, &allowance); !o.ok)
        return o;
    const QString format = ValueFormat(f.xh1);
    // Every cell is read before anything is written.
    Outcome stop;
    const QList<TransmitterRowWork> rows = WorkTransmitterRows(*readings, f.cycleCount, RangeOf(f), format, &stop);
    // Returning here keeps the grid and the result untouched, as the row work has changed nothing
    // but its own list.
    if (!stop.ok)
        return stop;
    for (const TransmitterRowWork &row : rows) {
        SetCell(readings, row.row, 1, row.expected);
        SetCell(readings, row.row, kTransmitterErrorColumn, FormatFloat(format, Clean(row.error)));
        SetCell(readings, row.row, kTransmitterHysteresisColumn, FormatFloat(format, Clean(row.hysteresis)));
    }
    *result = Summarise(rows, allowance, f, format);
    return {};
}

TransmitterFields TransmitterFieldsFrom(const derivation::FieldText &text)
{
    using F = TransmitterFields;
    // Each pair ties a record column to a member; a new text field of the struct has to be added
    // here to be filled from a record.
    return derivation::FieldsFrom<F>(text, {{"sz0", &F::sz0}, {"scz2", &F::scz2}, {"sfsj", &F::sfsj}, {"lc0", &F::lc0},
                                            {"lc1", &F::lc1}, {"lcdw", &F::lcdw}, {"scz4", &F::scz4}, {"scz5", &F::scz5},
                                            {"scz6", &F::scz6}, {"xh1", &F::xh1}, {"zdyxwc", &F::zdyxwc},
                                            {"lmd", &F::lmd}, {"scz3", &F::scz3}});
}

derivation::Figures DeriveTransmitter(const derivation::StoredRecord &record)
{
    TransmitterFields f = TransmitterFieldsFrom(record.fieldText());
    f.cycleCount = CycleCountOf(record.field(QStringLiteral("xszbdl")));
    const QString format = ValueFormat(f.xh1);
    const TransmitterRange range = RangeOf(f);

    // The stored rows as the grid shows them, under its three header rows.
    const QString table = QStringLiteral("r_temp4");
    // The position in this list is the grid column that the row work reads, so the order must
    // match the grid's own column list.
    static const char *const columns[kTransmitterColumns] = {"bzz",   "dlz",   "xz111", "xz112", "xz121",
                                                              "xz122", "xz131", "xz132", "xz211", "hcwc"};
    // Starting with empty header rows gives stored row 0 the same grid position as on screen, so
    // row numbers convert by subtracting the header count.
    Grid grid(kPrecisionHeaderRows);
    for (int r = 0; r < record.rowCount(table); ++r) {
        QStringList cells;
        for (const char *column : columns)
            cells << record.cell(table, r, QLatin1String(column));
        grid << cells;
    }
    // Any two limits that differ give each point its output (the buttons refuse a range they
    // cannot work with, naming it); without them the errors stand against the outputs written.
    double lc0 = 0, lc1 = 0, low = 0, high = 0;
    // This is looser than the check behind the button: a pressure range of 10 to 0 is accepted
    // here. What matters is that the division has a divisor other than 0.
    const bool ranged = ParseDecimal(f.lc0, &lc0) && ParseDecimal(f.lc1, &lc1) && !SameDecimal(lc0, lc1)
                        && ParseDecimal(f.scz4, &low) && ParseDecimal(f.scz5, &high) && !SameDecimal(low, high);
    // Tested apart from the full field check, so a record with, say, no class still gets its point
    // errors derived.
    const bool cycles = CheckCycleCount(f.cycleCount, TransmitterRunConfig().cycleCounts).ok;
    TransmitterAllowance allowance;
    const bool checked = CheckTransmitterFields(f, &allowance).ok;
    Outcome stop;
    // An invalid cycle count is passed as 0, so no readings are touched while the expected outputs
    // are still worked.
    const QList<TransmitterRowWork> rows = WorkTransmitterRows(grid, cycles ? f.cycleCount : 0, range, format, &stop, !ranged);
    const bool complete = checked && stop.ok;

    derivation::Figures out;
    const QString compute = QStringLiteral("误差计算");
    // "误差计算" works the expected outputs afresh when it can run; else the points are set again.
    const QString pointsButton = complete ? compute : QStringLiteral("检定点设定");
    for (const TransmitterRowWork &row : rows) {
        const int r = row.row - kPrecisionHeaderRows;
        if (ranged && !row.expected.isEmpty())
            out << derivation::Figure{{table, r, QStringLiteral("dlz")}, row.expected, pointsButton, QString()};
        // Without usable ranges an empty expected output is normal, as the written one was used,
        // so such rows go on to their error figures.
        if (!cycles || (ranged && row.expected.isEmpty()))
            continue; // a pressure that is no number: the save names that cell first
        out << derivation::Figure{{table, r, QStringLiteral("xz211")},
                                  row.worked ? FormatFloat(format, Clean(row.error)) : QString(), compute, QString()}
            << derivation::Figure{{table, r, QStringLiteral("hcwc")},
                                  row.worked ? FormatFloat(format, Clean(row.hysteresis)) : QString(), compute,
                                  QString()};
    }
    // The allowances follow from the class, the category and the output span alone.
    TransmitterClass percent;
    double outputLow = 0, outputHigh = 0;
    // Tested separately from the full check, so a blank resolution or an unreadable pressure range
    // does not hold back the allowances.
    if (!IsBlank(f.sz0) && TransmitterClassTable().lookUp(f.sfsj, &percent).ok
        && ReadOutputRange(f.scz4, f.scz5, f.scz6, &outputLow, &outputHigh).ok) {
        const TransmitterAllowance own = TransmitterAllowanceOf(percent, f.sz0, std::fabs(outputHigh - outputLow));
        out << derivation::Figure{{QString(), -1, QStringLiteral("fbl")}, QStringLiteral("±") + FormatFloat(format, own.mpe),
                                  compute, QString()}
            << derivation::Figure{{QString(), -1, QStringLiteral("sz5")}, FormatFloat(format, own.hysteresis), compute,
                                  QString()};
    }
    if (checked) {
        // A stopped row gives an empty result, so the figures below are still listed but blank.
        // When the field check fails they are not listed at all.
        const TransmitterResult result = stop.ok ? Summarise(rows, allowance, f, format) : TransmitterResult{};
        for (const auto &[column, value] : {std::pair{"scz0", result.scz0}, std::pair{"sz6", result.sz6},
                                            std::pair{"scz1", result.scz1}, std::pair{"sz7", result.sz7}})
            out << derivation::Figure{{QString(), -1, QLatin1String(column)}, value, compute, QString()};
        // Left blank beside a verdict, the failed items would read "nothing failed".
        derivation::Figure failed{{QString(), -1, QStringLiteral("bhgxm")}, result.bhgxm, compute, QString()};
        // A blank list of failed items is acceptable only while both stored verdicts are blank
        // too.
        failed.blankStands = IsBlank(record.field(QStringLiteral("sz6"))) && IsBlank(record.field(QStringLiteral("sz7")));
        out << failed;
    }
    return out;
}

gridtexts::NumberCells TransmitterNumberCells()
{
    // With the errors of each point the computation writes.
    return {gridtexts::ColumnsFrom(kPrecisionHeaderRows, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), CellName};
}

} // namespace pressure

namespace pressure {

QString TransmitterBasisOf(const QString &jdff)
{
    static const QList<QPair<QString, QString>> kBases{
        {QStringLiteral("普通压力表"), QStringLiteral("《JJG 52-2013 弹性元件式一般压力表、压力真空表和真空表》")},
        {QStringLiteral("精密压力表"), QStringLiteral("《JJG 49-2013 弹性元件式精密压力表和真空表》")},
        {QStringLiteral("压力变送器"), QStringLiteral("《JJG 882-2015 压力变送器检定规程》")},
        {QStringLiteral("压力控制器"), QStringLiteral("《JJG 544-2011 压力控制器检定规程》")},
        {QStringLiteral("数字压力计"), QStringLiteral("《JJG 875-2019 数字压力计》")},
    };
    // The device type must match exactly, with no trimming.
    for (const auto &[type, basis] : kBases)
        if (jdff == type)
            return basis;
    return QString();
}

} // namespace pressure
