// The flow totalizer's derivation: every figure its set-ups, "数据推算" and "4.误差计算" buttons
// write, worked from the record as stored by the same functions the buttons call.
#include "totalizer_derivation.h"

#include "accumulated_math.h"
#include "flow_lookups.h"
#include "publicfun.h"

#include <algorithm>

namespace flow {

namespace {

const QString kCompute = QStringLiteral("4.误差计算");

// The rows of a reading table as a grid of its columns in the table's order.
gridtexts::Grid TableGrid(const derivation::StoredRecord &record, const QString &table, const QStringList &columns)
{
    gridtexts::Grid grid;
    for (int r = 0; r < record.rowCount(table); ++r) {
        QStringList row;
        for (const QString &column : columns)
            row << record.cell(table, r, column);
        grid << row;
    }
    return grid;
}

// A figure written by the button of that caption and object name (the groups share captions).
derivation::Figure ButtonFigure(const QString &table, int row, const QString &column, const QString &value,
                                const QString &caption, const QString &button)
{
    derivation::Figure figure{{table, row, column}, value, caption, QString()};
    figure.buttonName = button;
    return figure;
}

// A figure of a group written by its "4.误差计算".
derivation::Figure GroupFigure(const QString &table, int row, const QString &column, const QString &value,
                               const QString &button)
{
    return ButtonFigure(table, row, column, value, kCompute, button);
}

// What the figures are worked from, read once: the fields, the companions, the gas and the
// instantaneous points.
struct Inputs {
    TotalizerFields fields;
    QList<Companion> companions;
    QStringList composition;
    gridtexts::Grid points;
};

void InstantFigures(const Inputs &in, derivation::Figures *out)
{
    const QString table = QStringLiteral("r_temp1");
    const QString button = QStringLiteral("advs1Compute");
    gridtexts::Grid points = in.points;
    TotalizerFields f = in.fields;
    // Where the errors cannot be worked (a standard of 0, a text that is no number), the record
    // holds none: the button's refusal names what to correct.
    const bool computed = ComputeInstantaneousErrors(f, &points).ok;
    for (int n = 0; n < points.size(); ++n)
        for (const auto &[column, index] : {std::pair{"wc", int(kError)}, std::pair{"wcrs", int(kHeatError)}})
            if (computed || !IsUnused(gridtexts::Cell(points, n, index)))
                *out << GroupFigure(table, n, QLatin1String(column),
                                    computed ? gridtexts::Cell(points, n, index) : QString(), button);
    *out << GroupFigure(QString(), -1, QStringLiteral("sjzdwc"), computed ? f.sjzdwc : QString(), button);
}

// The difference, error and result of an accumulated test; blank while a reading or the standard
// value is not there.
void AccumulatedFigures(const TotalizerFields &fields, bool heat, derivation::Figures *out)
{
    const QString button = heat ? QStringLiteral("advs3Compute") : QStringLiteral("advs2Compute");
    const QStringList results = heat ? QStringList{"l2cz", "l2wc", "sz2"} : QStringList{"l1cz", "l1wc", "sz1"};
    const QStringList inputs = heat ? QStringList{fields.l2csz, fields.l2zzz, fields.l2bzz}
                                    : QStringList{fields.l1csz, fields.l1zzz, fields.l1bzz};
    if (std::any_of(inputs.cbegin(), inputs.cend(), [](const QString &text) { return IsBlank(text); })) {
        for (const QString &column : results)
            *out << GroupFigure(QString(), -1, column, QString(), button);
        return;
    }
    TotalizerFields f = fields;
    const bool computed = (heat ? ComputeAccumulatedHeatErrors(f) : ComputeAccumulatedFlowErrors(f)).ok;
    const QStringList values = !computed ? QStringList(3)
                               : heat    ? QStringList{f.l2cz, f.l2wc, f.sz2}
                                         : QStringList{f.l1cz, f.l1wc, f.sz1};
    for (int i = 0; i < results.size(); ++i)
        *out << GroupFigure(QString(), -1, results.at(i), values.at(i), button);
}

// A table of theoretical, measured and error rows: its error rows and its result field, blank
// where the computation refuses (a measured value not there, a reference of 0).
void TableFigures(const derivation::StoredRecord &record, const TotalizerFields &fields, const QString &table,
                  int columns, const QString &result, const QString &button,
                  Outcome (*compute)(TotalizerFields &, gridtexts::Grid *), derivation::Figures *out)
{
    QStringList names;
    for (int c = 0; c < columns; ++c)
        names << QStringLiteral("z%1").arg(c);
    gridtexts::Grid rows = TableGrid(record, table, names);
    TotalizerFields f = fields;
    const bool computed = compute(f, &rows).ok;
    for (int top = 0; top + 2 < rows.size() && top < 3 * kCompensationChannels; top += 3)
        for (int c = 0; c < columns; ++c)
            *out << GroupFigure(table, top + 2, names.at(c), computed ? gridtexts::Cell(rows, top + 2, c) : QString(),
                                button);
    const QString value = result == QLatin1String("sz3") ? f.sz3 : result == QLatin1String("sz4") ? f.sz4 : f.jydz;
    *out << GroupFigure(QString(), -1, result, computed ? value : QString(), button);
}

// A place a derivation pass did not write keeps this text (no stored text is it).
const QString kNotWritten = QStringLiteral("\x01");

QList<Companion> CompanionsOf(const derivation::StoredRecord &record)
{
    QList<Companion> out;
    const QString table = QStringLiteral("r_pt");
    for (int r = 0; r < record.rowCount(table); ++r) {
        Companion c;
        for (const QString &column : record.columns.value(table))
            if (QString *text = CompanionField(c, column))
                *text = record.cell(table, r, column);
        out << c;
    }
    return out;
}

QStringList CompositionOf(const derivation::StoredRecord &record)
{
    QStringList cells;
    for (int r = 0; r < kGasComponents; ++r)
        cells << record.cell(QStringLiteral("r_gas"), r, QStringLiteral("bl"));
    return cells;
}


// "数据推算" of the instantaneous points: each point's signals, densities, standard flows and heat,
// and the allowance yxwc, as "重新计算" writes them. A point whose density the operator keeps
// ("保留密度") holds the pressure signal and standard flow worked from its stored density: where
// the record holds those, they stand. Nothing while the pass cannot be worked (it refuses then).
void InstantStandardFigures(const Inputs &in, const FlowLookups &lookups, derivation::Figures *out)
{
    const QString table = QStringLiteral("r_temp1");
    const QString caption = QStringLiteral("数据推算"), button = QStringLiteral("advs1Derive");
    const gridtexts::Grid &stored = in.points;
    if (stored.size() != kInstantPoints)
        return;
    const QList<int> written = {kPressureSignal, kTemperatureSignal, kDensity, kStandard, kDensity2, kStandard2,
                                kHeatStandard};
    gridtexts::Grid recomputed = stored;
    for (int n = 0; n < kInstantPoints; ++n)
        for (int column : written)
            gridtexts::SetCell(&recomputed, n, column, kNotWritten);
    TotalizerFields f = in.fields;
    if (!DeriveInstantaneous(f, in.companions, in.composition, lookups, &recomputed).ok)
        return;
    std::optional<gridtexts::Grid> kept;
    if (!in.fields.ezhi.contains(QStringLiteral("m3"))) {
        gridtexts::Grid keeping = stored;
        TotalizerFields k = in.fields;
        if (DeriveInstantaneousKeepingDensity(k, in.companions, lookups, &keeping).ok)
            kept = keeping;
    }
    for (int n = 0; n < kInstantPoints; ++n)
        for (int column : written) {
            QString value = gridtexts::Cell(recomputed, n, column);
            if (value == kNotWritten)
                continue;
            if (kept && (column == kPressureSignal || column == kStandard)
                && derivation::Agrees(gridtexts::Cell(stored, n, column), gridtexts::Cell(*kept, n, column)))
                value = gridtexts::Cell(*kept, n, column);
            *out << ButtonFigure(table, n, InstantTableColumns().at(column), value, caption, button);
        }
    *out << ButtonFigure(QString(), -1, QStringLiteral("yxwc"), f.yxwc, caption, button);
}

// "2.数据推算" of the accumulated tests: the standard total and instantaneous flow (l1bzz, fzr),
// or the standard mass total, standard heat and the two signals kept for the reports (l2bzzzl,
// l2bzz, ljrlyl, ljrlwd1). The accumulated flow's signals ljllyl and ljllwd are not among them:
// the run's confirmation lets the operator adjust them.
void AccumulatedStandardFigures(const Inputs &in, const FlowLookups &lookups, bool heat, derivation::Figures *out)
{
    TotalizerFields f = in.fields;
    using Member = QString TotalizerFields::*;
    const QList<std::pair<const char *, Member>> figures =
        heat ? QList<std::pair<const char *, Member>>{{"l2bzzzl", &TotalizerFields::l2bzzzl},
                                                      {"l2bzz", &TotalizerFields::l2bzz},
                                                      {"ljrlyl", &TotalizerFields::ljrlyl},
                                                      {"ljrlwd1", &TotalizerFields::ljrlwd1}}
             : QList<std::pair<const char *, Member>>{{"l1bzz", &TotalizerFields::l1bzz}, {"fzr", &TotalizerFields::fzr}};
    for (const auto &[column, member] : figures)
        f.*member = kNotWritten;
    const bool derived = heat ? DeriveAccumulatedHeat(f, in.companions, in.composition, lookups).ok
                              : DeriveAccumulatedFlow(f, in.companions, in.points.value(0), in.composition, lookups).ok;
    if (!derived)
        return;
    const QString button = heat ? QStringLiteral("advs3Derive") : QStringLiteral("advs2Derive");
    for (const auto &[column, member] : figures)
        if (f.*member != kNotWritten)
            *out << ButtonFigure(QString(), -1, QLatin1String(column), f.*member, QStringLiteral("2.数据推算"), button);
}

// The output signal's theoretical row from the output range ("2.数据推算"), and each channel's
// theoretical row of the compensation display from the companion list ("1.参数设定"; a channel
// the list no longer has is blank once its points are set again).
void TheoreticalRowFigures(const derivation::StoredRecord &record, const Inputs &in, const FlowLookups &lookups,
                           derivation::Figures *out)
{
    const auto z = [](int c) { return QStringLiteral("z%1").arg(c); };
    if (record.rowCount(QStringLiteral("r_temp3")) > 0) {
        gridtexts::Grid rows = TableGrid(record, QStringLiteral("r_temp3"), {z(0), z(1), z(2), z(3), z(4)});
        TotalizerFields f = in.fields;
        if (DeriveOutputSignal(f, in.companions, lookups, &rows).ok)
            for (int c = 0; c < kTestPoints; ++c)
                *out << ButtonFigure(QStringLiteral("r_temp3"), 0, z(c), gridtexts::Cell(rows, 0, c),
                                     QStringLiteral("2.数据推算"), QStringLiteral("advs52"));
    }
    const int storedRows = record.rowCount(QStringLiteral("r_temp2"));
    gridtexts::Grid built;
    if (storedRows == 0 || !SetCompensationPoints(in.companions, &built).ok)
        return;
    for (int top = 0; top < storedRows && top < 3 * kCompensationChannels; top += 3)
        for (int c = 0; c < kTestPoints; ++c) {
            derivation::Figure figure = ButtonFigure(QStringLiteral("r_temp2"), top, z(c), gridtexts::Cell(built, top, c),
                                                     QStringLiteral("1.参数设定"), QStringLiteral("advs41"));
            // A blank where the list gives no channel says so itself.
            figure.blankStands = top < built.size();
            *out << figure;
        }
}

} // namespace

const QStringList &InstantTableColumns()
{
    static const QStringList columns = {"xhd", "bc0", "bc1", "wd0", "wd1", "md",   "bzz", "xsz",
                                        "md1", "bzz1", "xsz1", "wc", "bzzrs", "xszrs", "wcrs"};
    return columns;
}

derivation::Figures Derive(const derivation::StoredRecord &record, const FlowLookups &lookups)
{
    const Inputs in{TotalizerFieldsFrom(record.fieldText()), CompanionsOf(record), CompositionOf(record),
                    TableGrid(record, QStringLiteral("r_temp1"), InstantTableColumns())};
    const TotalizerFields &f = in.fields;
    derivation::Figures out;
    InstantStandardFigures(in, lookups, &out);
    AccumulatedStandardFigures(in, lookups, false, &out);
    AccumulatedStandardFigures(in, lookups, true, &out);
    TheoreticalRowFigures(record, in, lookups, &out);
    InstantFigures(in, &out);
    AccumulatedFigures(f, false, &out);
    AccumulatedFigures(f, true, &out);
    TableFigures(record, f, QStringLiteral("r_temp2"), kTestPoints, QStringLiteral("sz3"), QStringLiteral("advs44"),
                 ComputeCompensationErrors, &out);
    TableFigures(record, f, QStringLiteral("r_temp3"), kTestPoints, QStringLiteral("sz4"), QStringLiteral("advs54"),
                 ComputeOutputSignalErrors, &out);
    TableFigures(record, f, QStringLiteral("r_temp4"), 3, QStringLiteral("jydz"), QStringLiteral("advs64"),
                 ComputeQuantityControlErrors, &out);
    return out;
}

} // namespace flow
