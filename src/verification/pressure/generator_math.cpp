/*
 * Works out the indication check of the pressure generator: allowances from class and range, the
 * mean of each point, and the largest indication error, hysteresis and stability deviation over
 * the points. WorkGenerator does all the arithmetic without changing the grid.
 * ComputeGeneratorErrors copies its outcome into the editor's grid and result, while
 * DeriveGenerator runs it on a stored record and lists the figures, so both follow one
 * calculation. A refusal travels in the work's stop outcome, and what was worked out before it
 * stays available. The remaining functions supply the class list, the basis texts and the
 * number-cell descriptions of the three grids.
 */
#include "generator_math.h"

#include "grid_cells.h"
#include "numtext.h"
#include "point_cells.h"
#include "pressure_run.h"
#include "publicfun.h"

#include <cmath>

namespace pressure {

namespace {

CellNamer GeneratorNames()
{
    // Indexed by grid column, so the order must follow the columns of the indication grid.
    static const QStringList captions{
        QStringLiteral("标准器示值"),       QStringLiteral("周期稳定性检查正行程"), QStringLiteral("周期稳定性检查反行程"),
        QStringLiteral("第一次循环正行程"), QStringLiteral("第一次循环反行程"),     QStringLiteral("第二次循环正行程"),
        QStringLiteral("第二次循环反行程"), QStringLiteral("平均值")};
    return PointCellNamer(kGeneratorHeaderRows, captions);
}

} // namespace

const gridtexts::ClassTable<double> &GeneratorClassTable()
{
    static const gridtexts::ClassTable<double> table{{u"0.01级", 0.01}, {u"0.02级", 0.02}, {u"0.05级", 0.05},
                                                     {u"0.1级", 0.1},   {u"0.2级", 0.2},   {u"0.5级", 0.5}};
    return table;
}

QStringList GeneratorClasses()
{
    return GeneratorClassTable().names();
}

// An unlisted type gives an empty text, on which the editor leaves the basis field as it is.
QString GeneratorBasisFor(const QString &jdff)
{
    static const QList<std::pair<QString, QString>> table{
        {kPressureGenerator, QStringLiteral("《JJG 1107-2015 自动标准压力发生器》")},
        {kPrecisionGauge, QStringLiteral("《JJG 49-2013 弹性元件式精密压力表和真空表》")},
        {QStringLiteral("压力变送器"), QStringLiteral("《JJG 882-2015 压力变送器检定规程》")},
        {QStringLiteral("压力控制器"), QStringLiteral("《JJG 544-2011 压力控制器检定规程》")},
        {QStringLiteral("数字压力计"), QStringLiteral("《JJG 875-2019 数字压力计》")}};
    for (const auto &[type, basis] : table)
        if (jdff == type)
            return basis;
    return QString();
}

GeneratorWork WorkGenerator(const GeneratorFields &f, const Grid &readings)
{
    GeneratorWork work;
    // Keeps the first refusal only, so the order of the calls below decides which message the user
    // sees: cycle count, class, then range.
    const auto refuse = [&work](const Outcome &o) {
        if (work.stop.ok && !o.ok)
            work.stop = o;
    };
    refuse(CheckCycleCount(f.cycleCount, {1, 2, 3}));
    double percent = 0, span = 0;
    const Outcome classRead = GeneratorClassTable().lookUp(f.sfsj, &percent);
    refuse(classRead);
    const Outcome spanRead = gridtexts::ReadSpan({f.lc0, f.lc1}, gridtexts::SpanRule::Magnitude, true, &span);
    refuse(spanRead);
    // Taken before any row is read: it says that the settings were accepted, not that every
    // reading was.
    work.summarised = work.stop.ok;
    const QString format = ValueFormat(f.scz2);
    if (classRead.ok && spanRead.ok) {
        // The allowances carry one decimal more than the readings. MPE = span × class
        // percentage / 100, the span |lc1 − lc0| (a range written from either end is the same).
        const QString allowanceFormat = format + u'0';
        // For example class 0.05级 on a range of 0 to 10 gives 10 × 0.05 / 100 = 0.005. This
        // depends on class and range alone, so a refused cycle count still leaves the allowances
        // filled.
        const double mpe = span * percent / 100;
        work.result.scz3 = QStringLiteral("±") + FormatFloat(allowanceFormat, mpe);
        work.result.scz5 = FormatFloat(allowanceFormat, mpe);
        work.result.scz0 = work.result.scz5;
    }

    CellReader cells(readings, GeneratorNames());
    double stability = 0, error = 0, hysteresis = 0;
    for (int r = kGeneratorHeaderRows; r < readings.size(); ++r) {
        // A row without a standard value is no point: it gets no mean and is not judged, even if
        // readings stand in it.
        if (cells.blank(r, 0))
            continue;
        GeneratorRowWork row{r, QString()};
        // The mean is of the four cycle readings alone.
        double c[7] = {};
        bool cycles = true;
        // c is indexed by grid column, 3 and 4 being the first cycle's up and down strokes, 5 and
        // 6 the second's. One blank or unreadable cell leaves the mean empty.
        for (int k = 3; k <= 6; ++k) {
            const QString text = Cell(readings, r, k);
            cycles = cycles && !IsBlank(text) && ParseDecimal(text, &c[k]);
        }
        if (cycles)
            row.mean = FormatFloat(format, Clean((c[3] + c[4] + c[5] + c[6]) / 4));
        // Added before the stop is looked at, so points after a refused one still carry their mean
        // for DeriveGenerator.
        work.rows << row;
        if (!work.stop.ok)
            continue;
        double m = 0;
        bool read = cells.number(r, 0, &m);
        // The periodic stability is checked at a later verification only; a point without it
        // has both cells blank.
        const bool stabilityChecked = !AllBlank(cells, {{r, 1}, {r, 2}});
        // One filled cell is enough to require both. The reads are chained, so reading ends at the
        // first cell that is refused.
        if (read && stabilityChecked)
            read = cells.number(r, 1, &c[1]) && cells.number(r, 2, &c[2]);
        for (int k = 3; read && k <= 6; ++k)
            read = cells.number(r, k, &c[k]);
        if (!read) {
            work.stop = cells.failure();
            continue;
        }
        if (stabilityChecked) {
            Offer(m - c[1], &stability);
            Offer(m - c[2], &stability);
        }
        // Standard minus reading: a standard of 10 with a reading of 10.02 offers -0.02.
        for (int k = 3; k <= 6; ++k)
            Offer(m - c[k], &error);
        // Each cycle's up stroke is compared with its own down stroke, never across cycles.
        Offer(c[3] - c[4], &hysteresis);
        Offer(c[5] - c[6], &hysteresis);
    }
    // The indication error keeps its sign, while hysteresis and stability are written as
    // magnitudes, so -0.03 becomes 0.03. Without any point the starting zeros are written.
    if (work.stop.ok) {
        work.result.sz6 = FormatFloat(format, Clean(error));
        work.result.fbl = FormatFloat(format, Clean(std::fabs(hysteresis)));
        work.result.scz4 = FormatFloat(format, Clean(std::fabs(stability)));
    }
    return work;
}

Outcome ComputeGeneratorErrors(const GeneratorFields &f, Grid *readings, GeneratorResult *result)
{
    const GeneratorWork work = WorkGenerator(f, *readings);
    // Refused settings leave both the grid and the result untouched; the editor sees this from the
    // empty scz3.
    if (!work.summarised)
        return work.stop;
    result->scz3 = work.result.scz3;
    result->scz5 = work.result.scz5;
    result->scz0 = work.result.scz0;
    for (const GeneratorRowWork &row : work.rows) {
        // Means are written only for points above the refused one; its own row and those below
        // keep what they show.
        if (!work.stop.ok && row.row >= work.stop.row)
            break;
        SetCell(readings, row.row, kGeneratorMeanColumn, row.mean);
    }
    if (!work.stop.ok)
        return work.stop;
    result->sz6 = work.result.sz6;
    result->fbl = work.result.fbl;
    result->scz4 = work.result.scz4;
    return {};
}

GeneratorFields GeneratorFieldsFrom(const derivation::FieldText &text)
{
    using F = GeneratorFields;
    // The cycle count is not among these fields, so each caller sets it afterwards.
    return derivation::FieldsFrom<F>(text, {{"sfsj", &F::sfsj}, {"lc0", &F::lc0}, {"lc1", &F::lc1}, {"scz2", &F::scz2}});
}

derivation::Figures DeriveGenerator(const derivation::StoredRecord &record)
{
    GeneratorFields f = GeneratorFieldsFrom(record.fieldText());
    f.cycleCount = CycleCountOf(record.field(QStringLiteral("xszbdl")));
    // The stored rows as the grid shows them, under its four header rows.
    const QString table = QStringLiteral("r_temp4");
    // Same order as the grid columns, since WorkGenerator addresses cells by position.
    static const char *const columns[kGeneratorColumns] = {"bzz", "xz111", "xz112", "xz121", "xz122", "xz131", "xz132", "wc"};
    // Blank header rows keep the row numbers equal to those of the editor's grid.
    Grid grid(kGeneratorHeaderRows, QStringList(kGeneratorColumns));
    for (int r = 0; r < record.rowCount(table); ++r) {
        QStringList cells;
        for (const char *column : columns)
            cells << record.cell(table, r, QLatin1String(column));
        grid << cells;
    }
    const GeneratorWork work = WorkGenerator(f, grid);
    derivation::Figures out;
    const QString compute = QStringLiteral("误差计算"), page = QStringLiteral("示值检定");
    // Stored row i stands in grid row i + 4, as the grid draws it.
    for (const GeneratorRowWork &row : work.rows)
        out << derivation::Figure{{table, row.row - kGeneratorHeaderRows, QStringLiteral("wc")}, row.mean, compute, page};
    const GeneratorResult &r = work.result;
    const auto put = [&](const char *column, const QString &value) {
        out << derivation::Figure{{QString(), -1, QLatin1String(column)}, value, compute, page};
    };
    // Empty only when class or range was refused, so the allowances are listed even if another
    // check failed.
    if (!r.scz3.isEmpty()) {
        put("scz3", r.scz3);
        put("scz5", r.scz5);
        put("scz0", r.scz0);
    }
    // If a reading was refused, these three are listed with empty values.
    if (work.summarised) {
        put("sz6", r.sz6);
        put("fbl", r.fbl);
        put("scz4", r.scz4);
    }
    return out;
}

// Looks at the mean column alone; ReadGrid calls it before any grid is read into the memory
// tables.
Outcome CheckGeneratorGrid(const Grid &readings)
{
    return CheckStoredNumbers(readings, kGeneratorHeaderRows, kGeneratorMeanColumn, GeneratorNames());
}

gridtexts::NumberCells GeneratorNumberCells()
{
    return {gridtexts::ColumnsFrom(kGeneratorHeaderRows, {0, 1, 2, 3, 4, 5, 6, 7}), GeneratorNames()};
}

gridtexts::NumberCells GeneratorStabilityNumberCells()
{
    // One caption for each column listed below, in grid order.
    static const QStringList captions{
        QStringLiteral("检定点"),           QStringLiteral("第一循环正行程最大值"), QStringLiteral("第一循环正行程最小值"),
        QStringLiteral("第一循环反行程最大值"), QStringLiteral("第一循环反行程最小值"), QStringLiteral("第二循环正行程最大值"),
        QStringLiteral("第二循环正行程最小值"), QStringLiteral("第二循环反行程最大值"), QStringLiteral("第二循环反行程最小值"),
        QStringLiteral("控制稳定性")};
    return {gridtexts::ColumnsFrom(kGeneratorStabilityHeaderRows, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
            PointCellNamer(kGeneratorStabilityHeaderRows, captions)};
}

gridtexts::NumberCells GeneratorRiseFallNumberCells()
{
    static const QStringList captions{QStringLiteral("检定点"),           QStringLiteral("正行程最大值"),
                                      QStringLiteral("正行程示值平均值"), QStringLiteral("反行程最大值"),
                                      QStringLiteral("反行程示值平均值"), QStringLiteral("控制超测量/回测量")};
    return {gridtexts::ColumnsFrom(kGeneratorRiseFallHeaderRows, {0, 1, 2, 3, 4, 5}),
            PointCellNamer(kGeneratorRiseFallHeaderRows, captions)};
}

} // namespace pressure
