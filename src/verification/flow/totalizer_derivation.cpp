// The flow totalizer's derivation: every figure its "4.误差计算" buttons write, worked from the
// record as stored by the same functions the buttons call.
#include "totalizer_derivation.h"

#include "accumulated_math.h"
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

// A figure of a group: written by that group's "4.误差计算" (named by its object name, the
// groups sharing the caption).
derivation::Figure GroupFigure(const QString &table, int row, const QString &column, const QString &value,
                               const QString &button)
{
    derivation::Figure figure{{table, row, column}, value, kCompute, QString()};
    figure.buttonName = button;
    return figure;
}

void InstantFigures(const derivation::StoredRecord &record, const TotalizerFields &fields, derivation::Figures *out)
{
    const QString table = QStringLiteral("r_temp1");
    const QString button = QStringLiteral("advs1Compute");
    gridtexts::Grid points = TableGrid(record, table, InstantTableColumns());
    TotalizerFields f = fields;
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

} // namespace

const QStringList &InstantTableColumns()
{
    static const QStringList columns = {"xhd", "bc0", "bc1", "wd0", "wd1", "md",   "bzz", "xsz",
                                        "md1", "bzz1", "xsz1", "wc", "bzzrs", "xszrs", "wcrs"};
    return columns;
}

derivation::Figures Derive(const derivation::StoredRecord &record)
{
    TotalizerFields f;
    for (const auto &[column, member] : TotalizerFieldColumns())
        f.*member = record.field(QLatin1String(column));
    derivation::Figures out;
    InstantFigures(record, f, &out);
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
