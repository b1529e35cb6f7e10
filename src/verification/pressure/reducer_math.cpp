/*
 * Works out a gauge's allowed error, hysteresis, tap shift and indication error from texts, both
 * the record's fields and a grid of cells, and writes the results back as texts. ReducerFieldsFrom
 * gathers the inputs for either gauge, so one computation, ComputeReducerErrors, serves both. The
 * editor's button runs it on the grid as shown, and DeriveReducer runs it on the stored rows, so
 * the two cannot drift apart. Grid columns, captions and memory columns are tied together by
 * position alone.
 */
#include "reducer_math.h"

#include "grid_cells.h"
#include "numtext.h"
#include "point_cells.h"
#include "publicfun.h"
#include "sensor_math.h"

#include <cmath>

namespace pressure {

namespace {

CellNamer ReducerNames()
{
    // Indexed by grid column, so the order must follow columns 0 to 5, or a refusal would name the
    // wrong cell.
    static const QStringList captions{QStringLiteral("标准压力"),           QStringLiteral("轻敲后的示值（升压）"),
                                      QStringLiteral("轻敲后的示值（降压）"), QStringLiteral("轻敲指针变动量（升压）"),
                                      QStringLiteral("轻敲指针变动量（降压）"), QStringLiteral("回程误差")};
    return PointCellNamer(kReducerHeaderRows, captions);
}

} // namespace

const gridtexts::ClassTable<double> &ReducerClassTable()
{
    static const gridtexts::ClassTable<double> table{{u"2.5级", 2.5}, {u"4.0级", 4}};
    return table;
}

QStringList ReducerClasses()
{
    // The class box of the editor is filled from the same table the computation looks up, so a
    // class added there is both offered and accepted.
    return ReducerClassTable().names();
}

QStringList ReducerHighColumns()
{
    // The position in the list is the grid column; DeriveReducer picks the hysteresis name by
    // kReducerHysteresisColumn.
    return {"bzz", "xz111", "xz112", "xz121", "xz122", "wc"};
}

QStringList ReducerLowColumns()
{
    return {"bzz", "xz11", "xz12", "xz21", "xz22", "hcwc"};
}

QString ReducerBasis()
{
    return QStringLiteral("《JJF 1328-2011 带弹簧管压力表的气体减压器校准规范》");
}

QString ReducerRangeText(const QString &lower, const QString &upper)
{
    // Nothing is checked, since the editor calls this while the limits are being typed: "0" and
    // "25" give "(0～25)", two blanks give "(～)".
    return u'(' + lower + QStringLiteral("～") + upper + u')';
}

QString ReducerLowerField(ReducerGauge gauge)
{
    return gauge == ReducerGauge::High ? QStringLiteral("sz6") : QStringLiteral("lc0");
}

QString ReducerUpperField(ReducerGauge gauge)
{
    return gauge == ReducerGauge::High ? QStringLiteral("scz0") : QStringLiteral("lc1");
}

ReducerFields ReducerFieldsFrom(ReducerGauge gauge, const derivation::FieldText &text)
{
    ReducerFields f;
    f.gauge = gauge;
    f.scz2 = text(QStringLiteral("scz2"));
    f.sfsj = text(QStringLiteral("sfsj"));
    f.lower = text(ReducerLowerField(gauge));
    f.upper = text(ReducerUpperField(gauge));
    f.lcdw = text(QStringLiteral("lcdw"));
    return f;
}

Outcome CheckReducerPointSetting(const ReducerFields &f)
{
    // A refused limit comes back under the names lc0 and lc1, which are the low gauge's; for the
    // high gauge they are turned into sz6 and scz0 below.
    Outcome o = CheckRange(f.lower, f.upper, f.lcdw);
    if (o.ok)
        return o;
    // The limits of either gauge stand on the gauge's own page, only the unit on the first.
    if (o.field == QLatin1String("lc0"))
        o.field = ReducerLowerField(f.gauge);
    else if (o.field == QLatin1String("lc1"))
        o.field = ReducerUpperField(f.gauge);
    o.firstPage = o.field == QLatin1String("lcdw");
    return o;
}

Outcome ComputeReducerErrors(const ReducerFields &f, Grid *readings, ReducerResult *result)
{
    const QString format = ValueFormat(f.scz2);
    double percent = 0, span = 0;
    if (Outcome o = ReducerClassTable().lookUp(f.sfsj, &percent); !o.ok)
        return o;
    if (Outcome o = gridtexts::ReadSpan({f.lower, f.upper, ReducerLowerField(f.gauge), ReducerUpperField(f.gauge)},
                                        gridtexts::SpanRule::Magnitude, false, &span);
        !o.ok)
        return o;
    // Set before any row is read, because the editor writes it even when a row stops the
    // computation. Limits 0 and 4 with class 2.5 give 4 × 2.5 / 100 = 0.1, shown as "±0.10" in the
    // format "0.00".
    result->allowed = QStringLiteral("±") + FormatFloat(format, span * percent / 100);

    CellReader cells(*readings, ReducerNames());
    double hysteresis = 0, tap = 0, error = 0;
    result->points = 0;
    for (int r = kReducerHeaderRows; r < readings->size(); ++r) {
        // A row without a standard pressure is passed over: it is not counted and its column 5
        // stays as it was.
        if (cells.blank(r, 0))
            continue;
        double s = 0, up = 0, down = 0, tapUp = 0, tapDown = 0;
        if (!cells.number(r, 0, &s) || !cells.number(r, 1, &up) || !cells.number(r, 2, &down)
            || !cells.number(r, 3, &tapUp) || !cells.number(r, 4, &tapDown))
            return cells.failure();
        ++result->points;
        // With S 1.00, readings 1.02 and 1.00 and both tap movements 0.01, b is 1.03 − 1.01 =
        // 0.02, and the error candidates are −0.03, −0.01, −0.02 and 0, so −0.03 is kept.
        const double b = (up + tapUp) - (down + tapDown);
        SetCell(readings, r, kReducerHysteresisColumn, FormatFloat(format, Clean(std::fabs(b))));
        Offer(b, &hysteresis);
        Offer(tapUp, &tap);
        Offer(tapDown, &tap);
        // The standard minus the reading: a gauge reading low has a positive error.
        for (double x : {s - (up + tapUp), s - (down + tapDown), s - up, s - down})
            Offer(x, &error);
    }
    // Only the hysteresis drops its sign here; tap shift and indication error keep the sign of the
    // winning value.
    result->hysteresis = FormatFloat(format, Clean(std::fabs(hysteresis)));
    result->tapShift = FormatFloat(format, Clean(tap));
    result->indicationError = FormatFloat(format, Clean(error));
    return {};
}

Grid ReducerHighGridInFormat(const Grid &shown, const QString &scz2)
{
    Grid grid = shown;
    // Bounded by the row's own length as well, so a short row is not read past its end.
    for (int r = kReducerHeaderRows; r < grid.size(); ++r)
        for (int c = 1; c < grid[r].size() && c < kReducerColumns; ++c)
            grid[r][c] = PaddedValue(scz2, grid[r][c]);
    return grid;
}

derivation::Figures DeriveReducer(const derivation::StoredRecord &record)
{
    derivation::Figures out;
    const QString button = QStringLiteral("误差计算");
    struct Gauge {
        ReducerGauge gauge;
        QString memory, page;
        QStringList columns;
        QString allowed, hysteresis, tapShift, indicationError;
    };
    // The same names stand in kGaugePages of the editor, from which the derived fields are
    // declared; a change belongs in both places.
    const Gauge gauges[] = {
        {ReducerGauge::High, QStringLiteral("r_temp4"), QStringLiteral("高压"), ReducerHighColumns(),
         QStringLiteral("sz7"), QStringLiteral("tszd1"), QStringLiteral("tszd2"), QStringLiteral("scz4")},
        {ReducerGauge::Low, QStringLiteral("r_temp"), QStringLiteral("低压"), ReducerLowColumns(),
         QStringLiteral("scz6"), QStringLiteral("ljrlwd1"), QStringLiteral("tszd9"), QStringLiteral("tszd5")},
    };
    for (const Gauge &g : gauges) {
        const ReducerFields f = ReducerFieldsFrom(g.gauge, record.fieldText());
        const Grid readings = StoredGrid(record, g.memory, kReducerHeaderRows, g.columns);
        // Each row alone, so that another row's missing reading hides nothing.
        for (int k = 0; k < record.rowCount(g.memory); ++k) {
            // The header rows go along so that the single row lands where the computation expects
            // its first data row.
            Grid one = readings.mid(0, kReducerHeaderRows);
            one << readings.at(kReducerHeaderRows + k);
            if (IsBlank(Cell(one, kReducerHeaderRows, 0)))
                continue;
            ReducerResult ignored;
            const Outcome o = ComputeReducerErrors(f, &one, &ignored);
            // A missing reading still yields a figure, an empty one; any other refusal, such as an
            // unknown class, yields none for the row.
            if (!o.ok && !StoppedAtBlank(one, o))
                continue;
            out << CellFigure(g.memory, k, g.columns.at(kReducerHysteresisColumn),
                              o.ok ? Cell(one, kReducerHeaderRows, kReducerHysteresisColumn) : QString(), button, g.page);
        }
        // The four fields need the whole grid, as the maxima run over every row. If the second of
        // three points lacks a reading, rows one and three still have their hysteresis from above,
        // but no field is derived.
        Grid all = readings;
        ReducerResult r;
        if (!ComputeReducerErrors(f, &all, &r).ok || r.points == 0)
            continue;
        out << FieldFigure(g.allowed, r.allowed, button, g.page) << FieldFigure(g.hysteresis, r.hysteresis, button, g.page)
            << FieldFigure(g.tapShift, r.tapShift, button, g.page)
            << FieldFigure(g.indicationError, r.indicationError, button, g.page);
    }
    return out;
}

Outcome CheckReducerHighGrid(const Grid &readings)
{
    return CheckStoredNumbers(readings, kReducerHeaderRows, kReducerHysteresisColumn, ReducerNames());
}

gridtexts::NumberCells ReducerNumberCells()
{
    // The editor registers this one set for the grids of both gauges, whose columns have the same
    // meaning.
    return {gridtexts::ColumnsFrom(kReducerHeaderRows, {0, 1, 2, 3, 4, 5}), ReducerNames()};
}

} // namespace pressure
