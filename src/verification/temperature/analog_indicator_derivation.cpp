// The JJG 951 module's derivation (temperature_derivation.h), and the allowances and on-off
// figures the JJF 1664 analog display shares with it.
#include "analog_math.h"
#include "temperature_derivation.h"

#include "numtext.h"
#include "publicfun.h"

using tempderive::FigureList;

namespace {

const QString kMnwdDeviation = QStringLiteral("偏差指示");
// Besides labelling a page of figures, this text is compared with the stored jdff in DeriveMnwd;
// changing it here alone would send full-range records down the deviation branch.
const QString kMnwdFullRange = QStringLiteral("全量程指示");
const QString kMnwdCompute = QStringLiteral("误差计算");

QString MnwdCell(const derivation::StoredRecord &r, const QString &table, int row, const QString &column)
{
    return r.cell(table, row, column);
}

// A mark's electrical value: the graduation's value at the set value moved by the mark.
void MarkValues(const derivation::StoredRecord &r, const QString &page, derivation::Figures *out)
{
    const QString table = QStringLiteral("r_temp");
    FigureList points(out, QStringLiteral("检定点设定"), page);
    for (int i = 0; i < r.rowCount(table); ++i) {
        double setValue = 0, mark = 0;
        // A set value that does not parse drops the whole line, while a mark that does not parse
        // drops only its own dlz column; neither case writes an empty figure.
        if (!ParseDecimal(MnwdCell(r, table, i, QStringLiteral("bzz")).trimmed(), &setValue))
            continue;
        for (int k = 0; k < 3; ++k) {
            if (!ParseDecimal(MnwdCell(r, table, i, QStringLiteral("pc%1").arg(k + 1)).trimmed(), &mark))
                continue;
            // With a set value of 100 and a mark of -5 the lookup is made at 95; when it gives no
            // value, that dlz figure is left out.
            if (const std::optional<QString> value =
                    tempderive::ElectricalValueAt(r.field(QStringLiteral("fdh")), setValue + mark))
                points.cell(table, i, QStringLiteral("dlz%1").arg(k + 1), *value);
        }
    }
}

// The results of the lines of an indication page, each line's errors then its hysteresis in
// `columns`, and the largest error and hysteresis of the page, as `compute` (the page's
// computation over the lines given) writes them.
template <typename Result, typename Cells, typename Compute>
void LineFigures(FigureList &results, const QString &table, const QList<Cells> &cells, const QList<bool> &blanks,
                 const QStringList &columns, Compute compute)
{
    // blanks runs parallel to cells, one flag per line. A single blank line makes the page
    // incomplete: the other lines still get their own results, but both page maxima come out
    // empty.
    const bool complete = !blanks.contains(true);
    for (int i = 0; i < cells.size(); ++i) {
        Result one;
        // A line with a blank reading gets empty figures, whereas a line whose computation is
        // refused gets no figures at all.
        if (blanks[i]) {
            for (const QString &column : columns)
                results.cell(table, i, column, QString());
        } else if (compute(QList<Cells>{cells[i]}, &one).ok) {
            // The caller's columns must follow this order, errors first and hysteresis last: with
            // nine errors, wc9 takes the value at index 8 and hcwc the one at index 9. value(k)
            // gives an empty string if the list is shorter.
            const QStringList values = one.errors + one.hysteresis;
            for (int k = 0; k < columns.size(); ++k)
                results.cell(table, i, columns[k], values.value(k));
        }
    }
    // The maxima come from a second computation over all the lines together, not from comparing
    // the result texts of the single lines.
    Result all;
    if (!complete) {
        results.field(QStringLiteral("sjzdwc"), QString());
        results.field(QStringLiteral("lmd"), QString());
    } else if (compute(cells, &all).ok) {
        results.field(QStringLiteral("sjzdwc"), all.maxError);
        results.field(QStringLiteral("lmd"), all.maxHysteresis);
    }
}

void DeviationFigures(const derivation::StoredRecord &r, const QString &format, derivation::Figures *out)
{
    const QString table = QStringLiteral("r_temp");
    // Done before the correction is looked up, so a record for which CorrectionE gives nothing
    // still gets its electrical values and lacks only the errors.
    MarkValues(r, kMnwdDeviation, out);
    const std::optional<double> e = tempderive::CorrectionE(r);
    if (!e)
        return;
    QList<analog::DeviationCells> cells;
    QList<bool> blanks;
    for (int i = 0; i < r.rowCount(table); ++i) {
        analog::DeviationCells c;
        c.bzz = MnwdCell(r, table, i, QStringLiteral("bzz"));
        bool blank = false;
        for (int k = 0; k < 3; ++k)
            c.pc[k] = MnwdCell(r, table, i, QStringLiteral("pc%1").arg(k + 1));
        // Rising readings at the marks +d and 0 (xz11..xz16), falling at 0 and -d (xz21..xz26).
        for (int k = 0; k < 6; ++k) {
            c.rising[k] = MnwdCell(r, table, i, QStringLiteral("xz1%1").arg(k + 1));
            // The falling readings sit three places further on: xz21 goes into falling[3] and xz26
            // into falling[8], while xz11 to xz16 fill rising[0] to rising[5]. The places not
            // filled here take no part in the blank test.
            c.falling[k + 3] = MnwdCell(r, table, i, QStringLiteral("xz2%1").arg(k + 1));
            blank = blank || IsBlank(c.rising[k]) || IsBlank(c.falling[k + 3]);
        }
        cells << c;
        blanks << blank;
    }
    QStringList columns;
    for (int k = 1; k <= 9; ++k)
        columns << QStringLiteral("wc%1").arg(k);
    FigureList results(out, kMnwdCompute, kMnwdDeviation);
    // Result is named because it cannot be deduced from the arguments; hcwc is appended last,
    // which makes ten columns in the order LineFigures pairs them with the values.
    LineFigures<analog::DeviationResult>(results, table, cells, blanks, columns << QStringLiteral("hcwc"),
                                         [&](const QList<analog::DeviationCells> &lines, analog::DeviationResult *result) {
                                             return analog::ComputeDeviationErrors(lines, *e, format, result);
                                         });
}

void ScaleValues(const derivation::StoredRecord &r, derivation::Figures *out)
{
    const QString table = QStringLiteral("r_temp3");
    FigureList points(out, QStringLiteral("检定点设定"), kMnwdFullRange);
    // A scale point without an electrical value is passed over, and the others keep their own row
    // index.
    for (int i = 0; i < r.rowCount(table); ++i)
        if (const std::optional<QString> value =
                tempderive::ElectricalValue(r.field(QStringLiteral("fdh")), MnwdCell(r, table, i, QStringLiteral("bzz"))))
            points.cell(table, i, QStringLiteral("dlz"), *value);
}

void FullRangeFigures(const derivation::StoredRecord &r, const QString &format, derivation::Figures *out)
{
    const QString table = QStringLiteral("r_temp3");
    // As on the deviation page, the electrical values do not depend on the correction and so come
    // before the check of it.
    ScaleValues(r, out);
    const std::optional<double> e = tempderive::CorrectionE(r);
    if (!e)
        return;
    QList<analog::FullRangeCells> cells;
    QList<bool> blanks;
    for (int i = 0; i < r.rowCount(table); ++i) {
        analog::FullRangeCells c;
        c.bzz = MnwdCell(r, table, i, QStringLiteral("bzz"));
        bool blank = false;
        for (int k = 0; k < 3; ++k) {
            c.rising[k] = MnwdCell(r, table, i, QStringLiteral("xz1%1").arg(k + 1));
            c.falling[k] = MnwdCell(r, table, i, QStringLiteral("xz2%1").arg(k + 1));
            // One blank among the six readings is enough to mark the line blank.
            blank = blank || IsBlank(c.rising[k]) || IsBlank(c.falling[k]);
        }
        cells << c;
        blanks << blank;
    }
    FigureList results(out, kMnwdCompute, kMnwdFullRange);
    LineFigures<analog::FullRangeResult>(
        results, table, cells, blanks,
        {QStringLiteral("wc1"), QStringLiteral("wc2"), QStringLiteral("wc3"), QStringLiteral("hcwc")},
        [&](const QList<analog::FullRangeCells> &lines, analog::FullRangeResult *result) {
            return analog::ComputeFullRangeErrors(lines, *e, format, result);
        });
}

void OnOffFigures(const derivation::StoredRecord &r, const QString &format, derivation::Figures *out)
{
    const QString table = QStringLiteral("r_temp1");
    // The allowance is read from the stored zdyxwc, not from the figure AllowanceFigures adds to
    // the output, so the on-off results follow the record as it stands.
    const QString allowed = r.field(QStringLiteral("zdyxwc")), lc0 = r.field(QStringLiteral("lc0")),
                  lc1 = r.field(QStringLiteral("lc1")), accuracyClass = r.field(QStringLiteral("jddj"));
    indicator::SetPointResult allowances;
    // Called with no set points, the computation serves only to obtain the two allowances, which
    // can then be given to lines whose readings fail the check below.
    const bool fieldsOk = analog::ComputeOnOffErrors({}, allowed, lc0, lc1, accuracyClass, format, &allowances).ok;
    QList<indicator::SetPointCells> cells;
    for (int i = 0; i < r.rowCount(table); ++i) {
        cells << indicator::SetPointCells{MnwdCell(r, table, i, QStringLiteral("sdd")),
                                          MnwdCell(r, table, i, QStringLiteral("qhz1")),
                                          MnwdCell(r, table, i, QStringLiteral("qhz2"))};
    }
    FigureList figures(out, kMnwdCompute, QStringLiteral("位式控制"));
    for (int i = 0; i < cells.size(); ++i) {
        // A line without a set point gets no figures, not even the allowances.
        if (IsBlank(cells[i].setPoint))
            continue;
        if (fieldsOk) {
            figures.cell(table, i, QStringLiteral("wc"), allowances.allowedError);
            figures.cell(table, i, QStringLiteral("yxwc"), allowances.allowedSwitching);
        }
        indicator::SetPointResult one;
        // The readings are checked before anything is computed: a line that fails gets empty
        // results, while one that passes but is refused by the computation gets none.
        if (!indicator::CheckSwitchingReadings({cells[i]}).ok) {
            figures.cell(table, i, QStringLiteral("sjmaxz1"), QString());
            figures.cell(table, i, QStringLiteral("sjmaxz2"), QString());
        } else if (analog::ComputeOnOffErrors({cells[i]}, allowed, lc0, lc1, accuracyClass, format, &one).ok) {
            // Each set point is computed in a list of its own, so a refusal affects only its line
            // and the results are at index 0.
            figures.cell(table, i, QStringLiteral("sjmaxz1"), one.setPointErrors.value(0));
            figures.cell(table, i, QStringLiteral("sjmaxz2"), one.switchingDifferences.value(0));
        }
    }
}

} // namespace

namespace analog {

void AllowanceFigures(const derivation::StoredRecord &r, derivation::Figures *out)
{
    AllowedErrors allowed;
    // Both allowances come from one computation, so a refusal leaves out the pair.
    if (!ComputeAllowedErrors(r.field(QStringLiteral("lc0")), r.field(QStringLiteral("lc1")), r.field(QStringLiteral("fbl")),
                              r.field(QStringLiteral("jddj")), &allowed)
             .ok)
        return;
    FigureList figures(out, QStringLiteral("参数计算"), QStringLiteral("基本信息"));
    figures.field(QStringLiteral("zdyxwc"), allowed.basic);
    figures.field(QStringLiteral("yxwc"), allowed.hysteresis);
}

void PointValueFigures(const derivation::StoredRecord &r, bool fullRange, derivation::Figures *out)
{
    // Gives the electrical values alone, without correction or errors; the mark values are filed
    // under the deviation page.
    if (fullRange)
        ScaleValues(r, out);
    else
        MarkValues(r, kMnwdDeviation, out);
}

derivation::Figures DeriveMnwd(const derivation::StoredRecord &record)
{
    derivation::Figures out;
    const QString format = indicator::ValueFormat(record.field(QStringLiteral("scz8")));
    AllowanceFigures(record, &out);
    // Only an exact match selects the full-range page; a blank or other method is derived as
    // deviation indication.
    if (record.field(QStringLiteral("jdff")) == kMnwdFullRange)
        FullRangeFigures(record, format, &out);
    else
        DeviationFigures(record, format, &out);
    // The on-off figures are derived whichever indication method the record uses.
    OnOffFigures(record, format, &out);
    return out;
}

} // namespace analog
