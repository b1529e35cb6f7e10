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

// One row of the grid worked from its readings: the values its computed cells get, unrounded
// (Clean) as the verdict judges them, and the means as their cells get them.
struct DigitalPoint {
    double error = 0, hysteresis = 0;
    QString upMean, downMean;
};

// The row r with a standard value S: the first cycle U1, D1 must be numbers; the second cycle
// U2, D2 is blank in both cells (not measured: it counts as S and the means copy the first
// cycle's texts) or a number in both. False with the reader's failure otherwise.
bool WorkDigitalPoint(CellReader &cells, int r, const QString &format, DigitalPoint *p)
{
    double s = 0, u1 = 0, d1 = 0;
    if (!cells.number(r, 0, &s) || !cells.number(r, 5, &u1) || !cells.number(r, 6, &d1))
        return false;
    // A second cycle not measured reads as the standard value; half of one is a reading
    // missing.
    const bool second = !AllBlank(cells, {{r, 7}, {r, 8}});
    double u2 = s, d2 = s;
    if (second && (!cells.number(r, 7, &u2) || !cells.number(r, 8, &d2)))
        return false;
    // The down stroke of the first cycle wins a tie with its up stroke; the second cycle
    // must be strictly larger.
    double error = LargerMagnitude(u1 - s, d1 - s) ? u1 - s : d1 - s;
    for (double e : {u2 - s, d2 - s})
        if (LargerMagnitude(e, error))
            error = e;
    double hysteresis = std::fabs(u1 - d1);
    if (CompareDecimal(std::fabs(u2 - d2), hysteresis) > 0)
        hysteresis = std::fabs(u2 - d2);
    p->error = Clean(error);
    p->hysteresis = Clean(hysteresis);
    p->upMean = second ? FormatFloat(format, Clean((u1 + u2) / 2)) : cells.text(r, 5);
    p->downMean = second ? FormatFloat(format, Clean((d1 + d2) / 2)) : cells.text(r, 6);
    return true;
}

// A value as its cell shows it at the format, in general form ("0.010" is 0.01).
QString AtFormatInGeneralForm(const QString &format, double value)
{
    double shown = 0;
    ParseDecimal(FormatFloat(format, value), &shown);
    return GeneralNumberText(shown);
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

QStringList DigitalGridColumns()
{
    return {"bzz",   "xz111", "xz112", "xz121", "xz122", "xz131", "xz132",
            "xz211", "xz212", "wc",    "hcwc",  "xz231", "xz232"};
}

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

DigitalGaugeFields DigitalGaugeFieldsFrom(const derivation::FieldText &text)
{
    using F = DigitalGaugeFields;
    return derivation::FieldsFrom<F>(text, {{"sz0", &F::sz0}, {"sfsj", &F::sfsj}, {"lc0", &F::lc0}, {"lc1", &F::lc1},
                                            {"lcdw", &F::lcdw}, {"zdyxwc", &F::zdyxwc}, {"scz3", &F::scz3},
                                            {"scz9", &F::scz9}});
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
        DigitalPoint p;
        if (!WorkDigitalPoint(cells, r, format, &p))
            return cells.failure();
        SetCell(readings, r, 9, FormatFloat(format, p.error));
        SetCell(readings, r, 10, FormatFloat(format, p.hysteresis));
        SetCell(readings, r, 11, p.upMean);
        SetCell(readings, r, 12, p.downMean);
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
    const QString format = f.sz0.trimmed();
    const QString mpeText = GeneralNumberText(mpe);
    const QString &unit = f.lcdw;

    // The indication error and hysteresis are judged from the readings of every point as
    // 误差计算 works them, unrounded, never from the computed cells (blank ones are no 0); the
    // stability errors as typed. A point whose reading is missing stops at that cell.
    CellReader cells(readings, DigitalNames());
    double error = 0, hysteresis = 0, stability = 0;
    int points = 0;
    for (int r = kDigitalHeaderRows; r < readings.size(); ++r) {
        if (cells.blank(r, 0))
            continue;
        DigitalPoint p;
        if (!WorkDigitalPoint(cells, r, format, &p))
            return cells.failure();
        ++points;
        Offer(p.error, &error);
        Offer(p.hysteresis, &hysteresis);
        for (int c : {3, 4}) {
            double value = 0;
            bool present = false;
            if (!cells.optional(r, c, false, &value, &present))
                return cells.failure();
            if (present)
                Offer(value, &stability);
        }
    }
    if (points == 0)
        return Outcome::failure(QStringLiteral("“常规检定”中还没有检定点的读数，请先设定检定点并填写读数！"));
    const QString drift = IsBlank(f.scz9) ? QStringLiteral("0") : f.scz9;
    double z = 0;
    if (!ParseDecimal(drift.trimmed(), &z))
        return Outcome::fieldFailure(QStringLiteral("零位漂移“") + drift.trimmed() + QStringLiteral("”不是有效的数字！"),
                                     QStringLiteral("scz9"));

    DigitalGaugeResult out;
    // shown: the value as the record writes it; judged unrounded against the MPE.
    const auto judge = [&](const QString &item, double value, const QString &shownText, QString *shown,
                           QString *verdict) {
        *shown = shownText;
        const bool failed = CompareDecimal(std::fabs(value), mpe) > 0;
        *verdict = failed ? kFail : kPass;
        if (failed)
            out.bhgxm += FailedItemLine(item, mpeText, *shown, unit);
    };
    judge(QStringLiteral("示值误差"), error, AtFormatInGeneralForm(format, error), &out.scz0, &out.sz6);
    out.fbl = QStringLiteral("±") + mpeText;
    judge(QStringLiteral("回程误差"), hysteresis, AtFormatInGeneralForm(format, hysteresis), &out.scz1, &out.sz7);
    out.sz5 = mpeText;
    judge(QStringLiteral("稳定性误差"), stability, GeneralNumberText(Clean(stability)), &out.scz2, &out.sz3);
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

namespace pressure {

derivation::Figures DeriveDigitalGauge(const derivation::StoredRecord &record)
{
    derivation::Figures out;
    const DigitalGaugeFields f = DigitalGaugeFieldsFrom(record.fieldText());

    const QString basic = QStringLiteral("基本信息"), test = QStringLiteral("常规检定");
    QString jddj;
    if (ComputeDigitalAllowedError(f, &jddj).ok)
        out << FieldFigure(QStringLiteral("jddj"), jddj, QStringLiteral("计算"), basic);

    // 误差计算: each point alone, so that another point's missing reading hides nothing.
    const QString memory = QStringLiteral("r_temp4");
    const QStringList columns = DigitalGridColumns();
    const Grid readings = StoredGrid(record, memory, kDigitalHeaderRows, columns);
    if (!IsBlank(f.sz0)) {
        for (int k = 0; k < record.rowCount(memory); ++k) {
            Grid one = readings.mid(0, kDigitalHeaderRows);
            one << readings.at(kDigitalHeaderRows + k);
            if (IsBlank(Cell(one, kDigitalHeaderRows, 0)))
                continue;
            const Outcome o = ComputeDigitalGaugeErrors(f.sz0, &one);
            if (!o.ok && !StoppedAtBlank(one, o))
                continue;
            for (int c = kDigitalErrorColumn; c < kDigitalColumns; ++c)
                out << CellFigure(memory, k, columns.at(c), o.ok ? Cell(one, kDigitalHeaderRows, c) : QString(),
                                  QStringLiteral("误差计算"), test);
        }
    }

    // 获取, judged from the readings; 误差计算 writes them too, with the points' errors they are
    // judged beside: it is the press named.
    DigitalGaugeResult r;
    if (!DeriveDigitalGaugeVerdict(f, readings, &r).ok)
        return out;
    const QList<std::pair<const char *, QString>> results{
        {"scz0", r.scz0},     {"sz6", r.sz6}, {"fbl", r.fbl},   {"scz1", r.scz1},       {"sz7", r.sz7},
        {"sz5", r.sz5},       {"scz2", r.scz2}, {"sz3", r.sz3}, {"xszbdl", r.xszbdl},   {"lmd", r.lmd},
        {"scz9", r.scz9},     {"ljrlwd1", r.ljrlwd1}, {"ljrlwd2", r.ljrlwd2}, {"bhgxm", r.bhgxm}};
    for (const auto &[column, value] : results)
        out << FieldFigure(QLatin1String(column), value, QStringLiteral("误差计算"), test);
    // A blank failed-items text beside verdicts says that nothing failed.
    out.last().blankStands = IsBlank(record.field(QStringLiteral("sz6"))) && IsBlank(record.field(QStringLiteral("sz7"))) && IsBlank(record.field(QStringLiteral("sz3")))
                             && IsBlank(record.field(QStringLiteral("ljrlwd1")));
    return out;
}

} // namespace pressure
