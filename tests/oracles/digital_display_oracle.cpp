// JJF 1664 digital temperature display ("温度数字"): the allowance of 参数计算, the electrical
// value beside each point, the mean of a point's four readings (each moved by e on the
// electrical side when e is not 0) and the indication error mean − point, and the actual
// maximum error (the first of the largest magnitude).
#include "temperature_oracle.h"

using namespace temporacle;

namespace {

const QString kWdsz1 = QStringLiteral("szwd_sub1");

oracle::Figures WdszOracle(const oracle::Stored &s)
{
    Figures out;
    const QString format = ValueFormat(s);
    if (const std::optional<QString> allowance = DigitalAllowance(s))
        out.field(QStringLiteral("yxwc"), *allowance);
    const Graduation graduation(s.field(QStringLiteral("fdh")));
    const int n = s.rows(kWdsz1);
    PointValues(s, graduation, kWdsz1, QStringLiteral("jdd"), &out);
    const std::optional<double> e = oracle::Number(s.field(QStringLiteral("ezhi")));
    if (!e || (*e != 0 && !graduation.valid()))
        return out.all();
    QList<bool> blank(n, false);
    QList<std::optional<std::pair<double, double>>> results(n); // mean, error
    for (int i = 0; i < n; ++i) {
        const QString pointText = s.cell(kWdsz1, i, QStringLiteral("jdd")).trimmed();
        // A blank point or "-" counts 0.
        const std::optional<double> t =
            pointText.isEmpty() || pointText == QStringLiteral("-") ? std::optional<double>(0) : oracle::Number(pointText);
        double sum = 0;
        bool bad = !t;
        for (const char *column : {"w11", "w12", "w21", "w22"}) {
            const QString text = s.cell(kWdsz1, i, QLatin1String(column)).trimmed();
            if (text.isEmpty()) {
                blank[i] = true;
                continue;
            }
            // A reading "-" counts the point.
            const std::optional<double> reading = text == QStringLiteral("-") ? t : oracle::Number(text);
            const std::optional<double> moved = reading ? graduation.corrected(*reading, *e) : std::nullopt;
            if (!moved)
                bad = true;
            else
                sum += *moved;
        }
        if (!blank[i] && !bad)
            results[i] = std::pair{sum / 4, sum / 4 - *t};
    }
    const bool complete = !blank.contains(true);
    for (int i = 0; i < n; ++i) {
        if (blank[i]) {
            out.cell(kWdsz1, i, QStringLiteral("tzz"), QString());
            out.cell(kWdsz1, i, QStringLiteral("wc"), QString());
        } else if (results[i]) {
            out.cell(kWdsz1, i, QStringLiteral("tzz"), oracle::AtFormat(results[i]->first, format));
            out.cell(kWdsz1, i, QStringLiteral("wc"), oracle::AtFormat(results[i]->second, format));
        }
    }
    if (!complete) {
        out.field(QStringLiteral("sjzdwc"), QString());
        return out.all();
    }
    double largest = 0;
    for (int i = 0; i < n; ++i) {
        if (!results[i])
            return out.all();
        // |error| > |M| replaces M: a later point of equal magnitude does not.
        if (Larger(results[i]->second, largest))
            largest = results[i]->second;
    }
    out.field(QStringLiteral("sjzdwc"), oracle::AtFormat(largest, format));
    return out.all();
}

const QStringList kWdszTables{kWdsz1, QStringLiteral("szwd_sub2"), QStringLiteral("szwd_sub3")};

} // namespace

QK_ORACLE(QStringLiteral("温度数字"), kWdszTables, WdszOracle);
