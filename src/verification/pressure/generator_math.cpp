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

Outcome ComputeGeneratorErrors(const GeneratorFields &f, Grid *readings, GeneratorResult *result)
{
    if (Outcome o = CheckCycleCount(f.cycleCount, {1, 2, 3}); !o.ok)
        return o;
    double percent = 0, span = 0;
    if (Outcome o = GeneratorClassTable().lookUp(f.sfsj, &percent); !o.ok)
        return o;
    if (Outcome o = gridtexts::ReadSpan({f.lc0, f.lc1}, gridtexts::SpanRule::Magnitude, true, &span);
        !o.ok)
        return o;
    const QString format = ValueFormat(f.scz2);
    // The allowances carry one decimal more than the readings.
    const QString allowanceFormat = format + u'0';
    // MPE = span × class percentage / 100, the span |lc1 − lc0| (a range written from either
    // end is the same range).
    const double mpe = span * percent / 100;
    result->scz3 = QStringLiteral("±") + FormatFloat(allowanceFormat, mpe);
    result->scz5 = FormatFloat(allowanceFormat, mpe);
    result->scz0 = result->scz5;

    CellReader cells(*readings, GeneratorNames());
    double stability = 0, error = 0, hysteresis = 0;
    for (int r = kGeneratorHeaderRows; r < readings->size(); ++r) {
        if (cells.blank(r, 0))
            continue;
        double m = 0, c[7] = {};
        if (!cells.number(r, 0, &m))
            return cells.failure();
        // The periodic stability is checked at a later verification only; a point without it
        // has both cells blank.
        const bool stabilityChecked = !AllBlank(cells, {{r, 1}, {r, 2}});
        if (stabilityChecked && (!cells.number(r, 1, &c[1]) || !cells.number(r, 2, &c[2])))
            return cells.failure();
        for (int k = 3; k <= 6; ++k)
            if (!cells.number(r, k, &c[k]))
                return cells.failure();
        SetCell(readings, r, kGeneratorMeanColumn, FormatFloat(format, Clean((c[3] + c[4] + c[5] + c[6]) / 4)));
        if (stabilityChecked) {
            Offer(m - c[1], &stability);
            Offer(m - c[2], &stability);
        }
        for (int k = 3; k <= 6; ++k)
            Offer(m - c[k], &error);
        Offer(c[3] - c[4], &hysteresis);
        Offer(c[5] - c[6], &hysteresis);
    }
    result->sz6 = FormatFloat(format, Clean(error));
    result->fbl = FormatFloat(format, Clean(std::fabs(hysteresis)));
    result->scz4 = FormatFloat(format, Clean(std::fabs(stability)));
    return {};
}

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
