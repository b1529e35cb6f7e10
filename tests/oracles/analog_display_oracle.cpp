// JJF 1664 analog temperature display ("温度模拟"): the permissible basic error and hysteresis
// of 参数计算, the electrical values beside the set values' marks or the scale points, and the
// errors of the method the record shows: deviation indication (the means of two cycles and the
// errors at the marks −d, 0, +d, each with, on a second line, the reference value of the
// graduation at a temperature equal to the error, ref(error)) or full-range indication (the
// errors of each stroke in mV/Ω and in ℃).
#include "temperature_oracle.h"

using namespace temporacle;

namespace {

const QString kWdmnLines = QStringLiteral("szwd_submn1");
const QString kWdmnScale = QStringLiteral("szwd_submn3");
const QString kWdmnDash = QStringLiteral("-");

std::optional<double> ZeroOrNumber(const QString &text)
{
    return Given(text) ? oracle::Number(text) : std::optional<double>(0);
}

void WdmnDeviation(const oracle::Stored &s, const Graduation &graduation, const QString &format, bool computed,
                   Figures *out)
{
    const int n = s.rows(kWdmnLines);
    MarkValues(s, graduation, kWdmnLines, out);
    if (!computed)
        return;
    const QStringList columns{QStringLiteral("xz15"), QStringLiteral("xz16"), QStringLiteral("xz25"),
                              QStringLiteral("xz26"), QStringLiteral("wc1"),  QStringLiteral("wc2"),
                              QStringLiteral("wc3"),  QStringLiteral("wc4")};
    QList<bool> blank(n, false);
    QList<QStringList> results(n);
    for (int i = 0; i < n; ++i) {
        // xz11, xz12 rising at 0; xz13, xz14 rising at +d; xz21, xz22 falling at −d; xz23,
        // xz24 falling at 0 (cycles 1 and 2).
        double r[4] = {}, f[4] = {};
        bool bad = false;
        for (int k = 0; k < 4; ++k) {
            const QString rising = s.cell(kWdmnLines, i, QStringLiteral("xz1%1").arg(k + 1));
            const QString falling = s.cell(kWdmnLines, i, QStringLiteral("xz2%1").arg(k + 1));
            blank[i] = blank[i] || !Given(rising) || !Given(falling);
            const std::optional<double> u = oracle::Number(rising), w = oracle::Number(falling);
            bad = bad || (Given(rising) && !u) || (Given(falling) && !w);
            r[k] = u.value_or(0);
            f[k] = w.value_or(0);
        }
        const std::optional<double> b = ZeroOrNumber(s.cell(kWdmnLines, i, QStringLiteral("bzz")));
        const std::optional<double> p1 = ZeroOrNumber(s.cell(kWdmnLines, i, QStringLiteral("pc1")));
        const std::optional<double> p2 = ZeroOrNumber(s.cell(kWdmnLines, i, QStringLiteral("pc2")));
        const std::optional<double> p3 = ZeroOrNumber(s.cell(kWdmnLines, i, QStringLiteral("pc3")));
        if (blank[i] || bad || !b || !p1 || !p2 || !p3)
            continue;
        const double zeroUp = (r[0] + r[1]) / 2, plusUp = (r[2] + r[3]) / 2;
        const double minusDown = (f[0] + f[1]) / 2, zeroDown = (f[2] + f[3]) / 2;
        QStringList row{oracle::AtFormat(zeroUp, format), oracle::AtFormat(plusUp, QStringLiteral("0.00")),
                        oracle::AtFormat(minusDown, QStringLiteral("0.00")), oracle::AtFormat(zeroDown, QStringLiteral("0.00"))};
        // wc1 rising at 0, wc2 rising at +d, wc3 falling at −d, wc4 falling at 0.
        for (const double error : {(*b + *p2) - zeroUp, (*b + *p3) - plusUp, (*b + *p1) - minusDown, (*b + *p2) - zeroDown}) {
            const std::optional<double> v = graduation.value(error);
            if (!v)
                break;
            row << oracle::AtFormat(error, QStringLiteral("0.00")) + QStringLiteral("\r (")
                       + oracle::AtFormat(*v, QStringLiteral("0.0000")) + QStringLiteral(")");
        }
        if (row.size() == columns.size())
            results[i] = row;
    }
    const bool complete = !blank.contains(true);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < columns.size(); ++k) {
            if (blank[i])
                out->cell(kWdmnLines, i, columns[k], QString());
            else if (!results[i].isEmpty())
                out->cell(kWdmnLines, i, columns[k], results[i][k]);
        }
}

void WdmnFullRange(const oracle::Stored &s, const Graduation &graduation, const QString &format, bool computed,
                   Figures *out)
{
    const int n = s.rows(kWdmnScale);
    PointValues(s, graduation, kWdmnScale, QStringLiteral("bzz"), out);
    if (!computed)
        return;
    QList<bool> blank(n, false);
    // Per scale point, the figures of each stroke not marked "-": (column, value).
    QList<QList<std::pair<QString, QString>>> results(n);
    QList<QStringList> blanked(n);
    for (int i = 0; i < n; ++i) {
        // The point and its electrical value as the record holds them (blank counts 0).
        const std::optional<double> t = ZeroOrNumber(s.cell(kWdmnScale, i, QStringLiteral("bzz")));
        const std::optional<double> d = ZeroOrNumber(s.cell(kWdmnScale, i, QStringLiteral("dlz")));
        bool bad = !t || !d;
        for (const bool rising : {true, false}) {
            const QString stem = rising ? QStringLiteral("xz1") : QStringLiteral("xz2");
            if (s.cell(kWdmnScale, i, stem + QStringLiteral("1")).trimmed() == kWdmnDash)
                continue;
            const QString valueColumn = rising ? QStringLiteral("wc1") : QStringLiteral("wc2");
            const QString tempColumn = rising ? QStringLiteral("wc3") : QStringLiteral("hcwc");
            blanked[i] << valueColumn << tempColumn;
            double valueError = 0, tempError = 0;
            for (int k = 0; k < 2; ++k) {
                const QString text = s.cell(kWdmnScale, i, stem + QString::number(k + 1));
                if (!Given(text)) {
                    blank[i] = true;
                    continue;
                }
                const std::optional<double> reading = oracle::Number(text);
                const std::optional<double> v = reading ? graduation.value(*reading) : std::nullopt;
                if (!v || bad) {
                    bad = true;
                    continue;
                }
                // Of the two readings, the error of larger magnitude of each kind (the first on a tie).
                const double ev = *d - *v, et = *t - *reading;
                if (k == 0 || Larger(ev, valueError))
                    valueError = ev;
                if (k == 0 || Larger(et, tempError))
                    tempError = et;
            }
            results[i] << std::pair{valueColumn, oracle::AtFormat(valueError, QStringLiteral("0.000"))}
                       << std::pair{tempColumn, oracle::AtFormat(tempError, format)};
        }
        if (bad)
            results[i].clear();
    }
    const bool complete = !blank.contains(true);
    for (int i = 0; i < n; ++i) {
        if (blank[i]) {
            for (const QString &column : blanked[i])
                out->cell(kWdmnScale, i, column, QString());
            continue;
        }
        for (const auto &[column, value] : results[i])
            out->cell(kWdmnScale, i, column, value);
    }
}

oracle::Figures WdmnOracle(const oracle::Stored &s)
{
    Figures out;
    AnalogAllowances(s, &out);
    const Graduation graduation(s.field(QStringLiteral("fdh")));
    // e must be given as a number (it enters no formula); the errors need the graduation's table.
    const bool computed = oracle::Number(s.field(QStringLiteral("ezhi"))).has_value() && graduation.valid();
    if (s.field(QStringLiteral("jdff")) == QStringLiteral("全量程指示"))
        WdmnFullRange(s, graduation, ValueFormat(s), computed, &out);
    else
        WdmnDeviation(s, graduation, ValueFormat(s), computed, &out);
    return out.all();
}

const QStringList kWdmnTables{kWdmnScale, QStringLiteral("szwd_sub2"), kWdmnLines};

} // namespace

QK_ORACLE(QStringLiteral("温度模拟"), kWdmnTables, WdmnOracle);
