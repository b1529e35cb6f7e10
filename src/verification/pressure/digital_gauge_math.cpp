#include "digital_gauge_math.h"

#include "grid_cells.h"
#include "numtext.h"
#include "point_cells.h"
#include "publicfun.h"

#include <cmath>

namespace pressure {

namespace {

CellNamer DigitalNames()
{
    static const QStringList captions{
        QStringLiteral("标准器示值"),         QStringLiteral("周期稳定性正行程示值"),
        QStringLiteral("周期稳定性反行程示值"), QStringLiteral("周期稳定性正行程示值误差"),
        QStringLiteral("周期稳定性反行程示值误差"), QStringLiteral("第一次检定正行程"),
        QStringLiteral("第一次检定反行程"),     QStringLiteral("第二次检定正行程"),
        QStringLiteral("第二次检定反行程"),     QStringLiteral("示值误差最大值"),
        QStringLiteral("回程误差最大值"),       QStringLiteral("正行程平均值"),
        QStringLiteral("反行程平均值")};
    return PointCellNamer(kDigitalHeaderRows, captions);
}

// The value of largest magnitude over the given columns of every data row (row by row, the
// columns in the order given), blank cells left out; 0 when there is none.
bool LargestOver(CellReader &cells, int rowCount, std::initializer_list<int> columns, double *largest)
{
    *largest = 0;
    for (int r = kDigitalHeaderRows; r < rowCount; ++r)
        for (int c : columns) {
            double value = 0;
            bool present = false;
            if (!cells.optional(r, c, false, &value, &present))
                return false;
            if (present && LargerMagnitude(value, *largest))
                *largest = value;
        }
    return true;
}

const gridtexts::ClassTable<double> &DigitalGaugeClassTable()
{
    static const gridtexts::ClassTable<double> table{
        {u"0.1级", 0.1}, {u"0.2级", 0.2}, {u"0.5级", 0.5}, {u"1.0级", 1.0}, {u"1.6级", 1.6}};
    return table;
}

// The MPE of the class over the span |lc1 − lc0|, checked in the order the operator is asked:
// the class, the range, the unit only where it is written into the result.
Outcome ReadMpe(const DigitalGaugeFields &f, bool unitNeeded, double *mpe)
{
    const gridtexts::ClassRange range{
        .sfsj = f.sfsj, .lc0 = f.lc0, .lc1 = f.lc1, .lcdw = f.lcdw, .unitNeeded = unitNeeded};
    double percent = 0, span = 0;
    if (Outcome o = gridtexts::CheckClassAndRange(DigitalGaugeClassTable(), range, &percent, &span); !o.ok)
        return o;
    *mpe = DigitalGaugeMpe(percent, span);
    return {};
}

} // namespace

QStringList DigitalGaugeClasses()
{
    return DigitalGaugeClassTable().names();
}

QString DigitalGaugeBasis()
{
    return QStringLiteral("《JJG 875-2019 数字压力计》");
}

double DigitalGaugeMpe(double percent, double span)
{
    return span * percent / 100;
}

Outcome ComputeDigitalAllowedError(const DigitalGaugeFields &f, QString *jddj)
{
    double mpe = 0;
    if (Outcome o = ReadMpe(f, true, &mpe); !o.ok)
        return o;
    *jddj = QStringLiteral("±") + GeneralNumberText(mpe) + f.lcdw;
    return {};
}

Outcome ComputeDigitalGaugeErrors(const QString &sz0, Grid *readings)
{
    if (IsBlank(sz0))
        return Outcome::fieldFailure(QStringLiteral("请选择分辨力！"), QStringLiteral("sz0"));
    const QString format = sz0.trimmed();
    CellReader cells(*readings, DigitalNames());
    for (int r = kDigitalHeaderRows; r < readings->size(); ++r) {
        if (cells.blank(r, 0))
            continue;
        double s = 0, u1 = 0, d1 = 0;
        if (!cells.number(r, 0, &s) || !cells.number(r, 5, &u1) || !cells.number(r, 6, &d1))
            return cells.failure();
        // A second cycle not measured reads as the standard value; half of one is a reading
        // missing.
        const bool second = !AllBlank(cells, {{r, 7}, {r, 8}});
        double u2 = s, d2 = s;
        if (second && (!cells.number(r, 7, &u2) || !cells.number(r, 8, &d2)))
            return cells.failure();
        // The down stroke of the first cycle wins a tie with its up stroke; the second cycle
        // must be strictly larger.
        double error = LargerMagnitude(u1 - s, d1 - s) ? u1 - s : d1 - s;
        for (double e : {u2 - s, d2 - s})
            if (LargerMagnitude(e, error))
                error = e;
        double hysteresis = std::fabs(u1 - d1);
        if (CompareDecimal(std::fabs(u2 - d2), hysteresis) > 0)
            hysteresis = std::fabs(u2 - d2);
        SetCell(readings, r, 9, FormatFloat(format, Clean(error)));
        SetCell(readings, r, 10, FormatFloat(format, Clean(hysteresis)));
        SetCell(readings, r, 11, second ? FormatFloat(format, Clean((u1 + u2) / 2)) : cells.text(r, 5));
        SetCell(readings, r, 12, second ? FormatFloat(format, Clean((d1 + d2) / 2)) : cells.text(r, 6));
    }
    return {};
}

Outcome DeriveDigitalGaugeVerdict(const DigitalGaugeFields &f, const Grid &readings, DigitalGaugeResult *result)
{
    if (IsBlank(f.sz0))
        return Outcome::fieldFailure(QStringLiteral("请选择分辨力!"), QStringLiteral("sz0"));
    double mpe = 0;
    if (Outcome o = ReadMpe(f, false, &mpe); !o.ok)
        return o;
    const QString mpeText = GeneralNumberText(mpe);
    const QString &unit = f.lcdw;

    CellReader cells(readings, DigitalNames());
    const int rows = int(readings.size());
    double error = 0, hysteresis = 0, stability = 0;
    if (!LargestOver(cells, rows, {kDigitalErrorColumn}, &error) || !LargestOver(cells, rows, {10}, &hysteresis)
        || !LargestOver(cells, rows, {3, 4}, &stability))
        return cells.failure();
    const QString drift = IsBlank(f.scz9) ? QStringLiteral("0") : f.scz9;
    double z = 0;
    if (!ParseDecimal(drift, &z))
        return Outcome::fieldFailure(QStringLiteral("零位漂移“") + drift.trimmed() + QStringLiteral("”不是有效的数字！"),
                                     QStringLiteral("scz9"));

    DigitalGaugeResult out;
    const auto judge = [&](const QString &item, double value, QString *shown, QString *verdict) {
        *shown = GeneralNumberText(Clean(value));
        const bool failed = CompareDecimal(std::fabs(value), mpe) > 0;
        *verdict = failed ? kFail : kPass;
        if (failed)
            out.bhgxm += FailedItemLine(item, mpeText, *shown, unit);
    };
    judge(QStringLiteral("示值误差"), error, &out.scz0, &out.sz6);
    out.fbl = QStringLiteral("±") + mpeText;
    judge(QStringLiteral("回程误差"), hysteresis, &out.scz1, &out.sz7);
    out.sz5 = mpeText;
    judge(QStringLiteral("稳定性误差"), stability, &out.scz2, &out.sz3);
    out.xszbdl = mpeText;
    if (f.zdyxwc.trimmed() == kFail)
        out.bhgxm += FailedItemLine(QStringLiteral("静压零位误差"), mpeText, f.scz3, unit);
    out.lmd = mpeText;
    out.scz9 = drift;
    const double halfMpe = mpe / 2;
    out.ljrlwd2 = GeneralNumberText(halfMpe);
    const bool driftFails = CompareDecimal(std::fabs(z), halfMpe) > 0;
    out.ljrlwd1 = driftFails ? kFail : kPass;
    if (driftFails)
        out.bhgxm += FailedItemLine(QStringLiteral("零位漂移"), out.ljrlwd2, drift, unit);
    *result = out;
    return {};
}

Outcome CheckDigitalGaugeGrid(const Grid &readings)
{
    return CheckStoredNumbers(readings, kDigitalHeaderRows, kDigitalErrorColumn, DigitalNames());
}

gridtexts::NumberCells DigitalGaugeNumberCells()
{
    // The means of each stroke are written by the computation, numbers as the readings are.
    return {gridtexts::ColumnsFrom(kDigitalHeaderRows, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), DigitalNames()};
}

} // namespace pressure
