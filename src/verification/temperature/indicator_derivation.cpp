// The JJG 617 module's derivation (temperature_derivation.h).
#include "temperature_derivation.h"

#include "publicfun.h"

using namespace indicator;
using tempderive::FigureList;

namespace {

// Serves both as the page name of the figures and as the stored value of jdff that selects this
// method.
const QString kSzwdTransition = QStringLiteral("寻找转换点法");
const QString kSzwdNominal = QStringLiteral("标称电量值法");
const QString kSzwdSetPoint = QStringLiteral("位式控制");
const QString kSzwdPoints = QStringLiteral("检定点设定");
const QString kSzwdCompute = QStringLiteral("误差计算");

// Same order as the readings w11, w12, w21 and w22 in NominalFigures.
const QString kNominalNames[4] = {QStringLiteral("Ⅰ 上行程"), QStringLiteral("Ⅰ 下行程"), QStringLiteral("Ⅱ 上行程"),
                                  QStringLiteral("Ⅱ 下行程")};

QString SzwdCell(const derivation::StoredRecord &r, const char *table, int row, const char *column)
{
    return r.cell(QLatin1String(table), row, QLatin1String(column));
}

// The points' electrical values of a page, as 检定点设定 writes them.
void PointValues(const derivation::StoredRecord &r, const QString &table, const QString &pointColumn,
                 const QString &page, derivation::Figures *out)
{
    // A point without an electrical value gets no figure, rather than an empty one.
    FigureList points(out, kSzwdPoints, page);
    for (int i = 0; i < r.rowCount(table); ++i)
        if (const std::optional<QString> value =
                tempderive::ElectricalValue(r.field(QStringLiteral("fdh")), r.cell(table, i, pointColumn)))
            points.cell(table, i, QStringLiteral("dlz"), *value);
}

// Records the electrical values first, since they need no correction, then each point's error,
// then the largest error. The points are computed one at a time so that a bad row affects only
// itself and the largest error.
void NominalFigures(const derivation::StoredRecord &r, const QString &format, derivation::Figures *out)
{
    const QString table = QStringLiteral("r_temp");
    PointValues(r, table, QStringLiteral("jdd"), kSzwdNominal, out);
    const std::optional<Correction> correction = tempderive::ElectricalCorrection(r);
    if (!correction)
        return;
    QList<NominalCells> cells;
    bool complete = true;
    for (int i = 0; i < r.rowCount(table); ++i) {
        cells << NominalCells{SzwdCell(r, "r_temp", i, "jdd"),
                              {SzwdCell(r, "r_temp", i, "w11"), SzwdCell(r, "r_temp", i, "w12"),
                               SzwdCell(r, "r_temp", i, "w21"), SzwdCell(r, "r_temp", i, "w22")}};
        // Remembers whether all rows passed, as the largest error depends on every point.
        complete = complete && CheckNominalReadings({cells.last()}, kNominalNames).ok;
    }
    FigureList errors(out, kSzwdCompute, kSzwdNominal);
    for (int i = 0; i < cells.size(); ++i) {
        NominalResult result;
        // Three outcomes: a row failing the check has its error emptied, a row that computes gets
        // its value, and a row the computation refuses is passed over without a figure.
        if (!CheckNominalReadings({cells[i]}, kNominalNames).ok)
            errors.cell(table, i, QStringLiteral("wc"), QString());
        else if (ComputeNominalErrors({cells[i]}, *correction, format, &result).ok)
            errors.cell(table, i, QStringLiteral("wc"), result.errors.value(0));
    }
    // Computed afresh over all rows instead of being picked from the formatted errors above. A
    // failed check anywhere empties it; a refused computation leaves it unmentioned.
    NominalResult all;
    if (!complete)
        errors.field(QStringLiteral("sjzdwc"), QString());
    else if (ComputeNominalErrors(cells, *correction, format, &all).ok)
        errors.field(QStringLiteral("sjzdwc"), all.maxError);
}

// Works on r_temp3, where a point has eight inputs and eight results. Two flags carry the state of
// the rows to the end, because the largest error treats a blank input differently from a refused
// one.
void TransitionFigures(const derivation::StoredRecord &r, const QString &format, derivation::Figures *out)
{
    const QString table = QStringLiteral("r_temp3");
    PointValues(r, table, QStringLiteral("xsz"), kSzwdTransition, out);
    const std::optional<Correction> correction = tempderive::ElectricalCorrection(r);
    if (!correction)
        return;
    FigureList results(out, QStringLiteral("数据计算"), kSzwdTransition);
    // Each point's figures follow from its own inputs; the largest error only from every point's.
    bool anyBlank = false, anyBad = false;
    QList<TransitionCells> all;
    for (int i = 0; i < r.rowCount(table); ++i) {
        TransitionCells c;
        c.point = r.cell(table, i, QStringLiteral("xsz"));
        bool blank = false;
        for (int t = 0; t < 4; ++t)
            for (int cycle = 0; cycle < 2; ++cycle) {
                // The first digit is the inner array's place and the second the cycle, both
                // counted from 1: t = 2 and cycle = 1 read column bzd32.
                c.inputs[t][cycle] = r.cell(table, i, QStringLiteral("bzd%1%2").arg(t + 1).arg(cycle + 1));
                blank = blank || IsBlank(c.inputs[t][cycle]);
            }
        all << c;
        // This order must match the values array below, as the two are paired by index: fb1 takes
        // resolution[0][1] and fa2 takes resolution[1][0].
        const QStringList columns{QStringLiteral("fa1"), QStringLiteral("fb1"), QStringLiteral("fa2"),
                                  QStringLiteral("fb2"), QStringLiteral("wc1"), QStringLiteral("wc2"),
                                  QStringLiteral("wc3"), QStringLiteral("wc4")};
        // A single blank among the eight inputs empties all eight results of the point, including
        // those that other inputs might have given.
        if (blank) {
            for (const QString &column : columns)
                results.cell(table, i, column, QString());
            anyBlank = true;
            continue;
        }
        TransitionResult result;
        // A refused point keeps no figures here, and the flag also stops the computation over all
        // points.
        if (!ComputeTransitionErrors({c}, *correction, format, &result).ok || result.points.isEmpty()) {
            anyBad = true;
            continue;
        }
        const TransitionPointResult &p = result.points.first();
        const QString values[8] = {p.resolution[0][0], p.resolution[0][1], p.resolution[1][0], p.resolution[1][1],
                                   p.errors[0],        p.errors[1],        p.errors[2],        p.errors[3]};
        for (int k = 0; k < 8; ++k)
            results.cell(table, i, columns[k], values[k]);
    }
    TransitionResult whole;
    // A blank outweighs a refusal: with one blank point and one refused point the largest error is
    // emptied, but with a refused point alone it is not mentioned.
    if (anyBlank)
        results.field(QStringLiteral("sjzdwc"), QString());
    else if (!anyBad && ComputeTransitionErrors(all, *correction, format, &whole).ok)
        results.field(QStringLiteral("sjzdwc"), whole.maxError);
}

// Separates what depends on the fields alone, the two allowances, from what depends on a row's
// readings, so a row can show its allowances before its switching values are typed.
void SetPointFigures(const derivation::StoredRecord &r, const QString &format, derivation::Figures *out)
{
    const QString table = QStringLiteral("r_temp1");
    const QString lc0 = r.field(QStringLiteral("lc0")), lc1 = r.field(QStringLiteral("lc1")),
                  resolution = r.field(QStringLiteral("fbl")), coefficient = r.field(QStringLiteral("zdyxwc"));
    // The allowances need the fields alone; the computation checks them before any row.
    SetPointResult allowances;
    // The empty row list makes this a computation of the allowances only. Its success also tells
    // whether the fields are usable, which is checked once here for all rows.
    const bool fieldsOk = ComputeSetPointErrors({}, lc0, lc1, resolution, coefficient, format, &allowances).ok;
    QList<SetPointCells> cells;
    for (int i = 0; i < r.rowCount(table); ++i) {
        // Rows with a blank set point are added as well, so that an index in the list stays the
        // row number in the table.
        cells << SetPointCells{SzwdCell(r, "r_temp1", i, "sdd"), SzwdCell(r, "r_temp1", i, "qhz1"),
                               SzwdCell(r, "r_temp1", i, "qhz2")};
    }
    FigureList figures(out, kSzwdCompute, kSzwdSetPoint);
    for (int i = 0; i < cells.size(); ++i) {
        if (IsBlank(cells[i].setPoint))
            continue; // no row for the computation
        // Written before the readings are looked at, and the same two values for every row with a
        // set point.
        if (fieldsOk) {
            figures.cell(table, i, QStringLiteral("wc"), allowances.allowedError);
            figures.cell(table, i, QStringLiteral("yxwc"), allowances.allowedSwitching);
        }
        SetPointResult one;
        // Missing switching readings empty both results but leave the allowances just recorded in
        // place.
        if (!CheckSwitchingReadings({cells[i]}).ok) {
            figures.cell(table, i, QStringLiteral("sjmaxz1"), QString());
            figures.cell(table, i, QStringLiteral("sjmaxz2"), QString());
        } else if (ComputeSetPointErrors({cells[i]}, lc0, lc1, resolution, coefficient, format, &one).ok) {
            // The computation was given a single row, so its result is the first entry of each
            // list.
            figures.cell(table, i, QStringLiteral("sjmaxz1"), one.setPointErrors.value(0));
            figures.cell(table, i, QStringLiteral("sjmaxz2"), one.switchingDifferences.value(0));
        }
    }
}

} // namespace

namespace indicator {

// Exactly one of the transition and nominal methods is derived, while the set-point figures are
// derived for either of them. The three parts read separate tables, and each appends to the same
// result.
derivation::Figures DeriveSzwd(const derivation::StoredRecord &record)
{
    derivation::Figures out;
    const QString format = ValueFormat(record.field(QStringLiteral("scz8")));
    // Any other stored text, a blank one included, leads to the nominal method.
    const bool transition = record.field(QStringLiteral("jdff")) == kSzwdTransition;
    const AllowedErrorInput allowance{record.field(QStringLiteral("jiezhi")), record.field(QStringLiteral("lc0")),
                                      record.field(QStringLiteral("lc1")),    record.field(QStringLiteral("fbl")),
                                      record.field(QStringLiteral("zdyxwc")), record.field(QStringLiteral("jddj"))};
    QString allowed;
    // The allowed error is filed under the page of the method in use, and left out when its fields
    // do not allow a computation.
    if (ComputeAllowedError(allowance, &allowed).ok)
        FigureList(&out, QStringLiteral("参数计算"), transition ? kSzwdTransition : kSzwdNominal)
            .field(QStringLiteral("yxwc"), allowed);
    if (transition)
        TransitionFigures(record, format, &out);
    else
        NominalFigures(record, format, &out);
    SetPointFigures(record, format, &out);
    return out;
}

} // namespace indicator
