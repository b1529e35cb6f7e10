// The JJG 544 pressure controller (压力控制器), by the regulation's rules as the record keeps them:
// one szwd_subylkzq row holding four settings i = 1 to 4 (set point 1 and 2 with the switching
// differential at its minimum, then at its maximum), each with three upper switching values
// sx<i>1 … sx<i>3 and three lower ones xx<i>1 … xx<i>3. Worked here from the stored record
// alone, apart from the program's computations.
//
// - S = |lc1 − lc0| (the span), K the class value by its exact text ("0.5级" 0.5, "1.0级" 1,
//   "1.5级" 1.5, "2.0级" 2, "2.5级" 2.5, "4.0级" 4; another class has no value and nothing is
//   judged against it), R the resolution format scz2.
// - Allowances: fbl "±" K at R, sz5 K with one decimal, lmd "±" 0.1 × S at R.
// - A group of three switching values: their mean M at R (sv<i>, xv<i>) and their range D as a
//   share of the span, D × 100 / S with one decimal (sf<i>, xf<i>). In settings 1 and 3 the
//   deviation (M − scz4) / S × 100 with one decimal: upper of 1 into sl1, upper of 3 into sl2,
//   lower of 1 into sl3, lower of 3 into sl4. The differential upper M − lower M at R (sd<i>).
//   A blank reading is no reading of 0: a group not wholly read has none of these figures, they
//   are blank (as is the differential of a setting without both groups).
// - Results, once the resolution, class, range and unit are given and every group is read whole
//   or left blank (a lower group needs its upper one, settings 1 and 3 set value 1): the largest
//   range Dmax × 100 / S with one decimal (scz1), "不合格" when over sz5 (sz7); the largest
//   deviation in magnitude with one decimal (scz0), "不合格" when over sz5 (sz6); the largest
//   differential in magnitude at R (scz3), "合格" up to 0.1 × S (zdyxwc); every limit judged
//   unrounded at 10 decimals. Failed items, in this order: "设定点偏差允许:" fbl "，实测:" scz0
//   ";", "重复性误差允许:" sz5 …, "切换差允许:" lmd …, each ending CR LF. Blank while the grid
//   is not read whole.
#include "oracle.h"

#include <cmath>

// Its own namespace: the oracles are compiled in batches, several files in one unit.
namespace pressure_controller_oracle {

const QString kControllerTable = QStringLiteral("szwd_subylkzq");

bool LargerMagnitude(double a, double b)
{
    return std::llround(std::fabs(a) * 1e10) > std::llround(std::fabs(b) * 1e10);
}

using oracle::Decimal;

bool Over(double value, double limit)
{
    return std::llround(value * 1e10) > std::llround(limit * 1e10);
}

struct Group {
    bool blank = true;    // no reading at all
    bool read = false;    // three numbers
    double mean = 0, range = 0;
};

oracle::Figures Figures(const oracle::Stored &s)
{
    oracle::Figures out;
    const auto cell = [&s](const QString &column) { return s.cell(kControllerTable, 0, column); };
    const QString format = s.field("scz2").trimmed();
    const bool formatGiven = !format.isEmpty();
    const QList<std::pair<QString, double>> classes{{"0.5级", 0.5}, {"1.0级", 1},   {"1.5级", 1.5},
                                                    {"2.0级", 2},   {"2.5级", 2.5}, {"4.0级", 4}};
    std::optional<double> k;
    for (const auto &[name, value] : classes)
        if (name == s.field("sfsj"))
            k = value;
    const auto lc0 = oracle::Number(s.field("lc0")), lc1 = oracle::Number(s.field("lc1"));
    const bool spanGiven = lc0 && lc1 && !oracle::Same10(*lc0, *lc1);
    const double span = spanGiven ? Decimal(std::fabs(*lc1 - *lc0)) : 0;
    const auto setValue = oracle::Number(s.field("scz4"));

    const QString fbl = formatGiven && k ? QStringLiteral("±") + oracle::AtFormat(*k, format) : QString();
    const QString sz5 = k ? oracle::AtFormat(*k, QStringLiteral("0.0")) : QString();
    const QString lmd = formatGiven && spanGiven ? QStringLiteral("±") + oracle::AtFormat(0.1 * span, format) : QString();
    if (!fbl.isEmpty())
        out << oracle::Expected{{}, -1, "fbl", fbl};
    if (!sz5.isEmpty())
        out << oracle::Expected{{}, -1, "sz5", sz5};
    if (!lmd.isEmpty())
        out << oracle::Expected{{}, -1, "lmd", lmd};

    const auto put = [&out](const QString &column, const QString &value) {
        out << oracle::Expected{kControllerTable, 0, column, value};
    };
    const auto readGroup = [&cell](const QString &prefix, int i) {
        Group g;
        double values[3] = {};
        int numbers = 0;
        for (int n = 1; n <= 3; ++n) {
            const QString text = cell(prefix + QString::number(i) + QString::number(n));
            if (!text.trimmed().isEmpty())
                g.blank = false;
            if (const auto v = oracle::Number(text))
                values[numbers++] = *v;
        }
        if (numbers == 3) {
            g.read = true;
            g.mean = Decimal(values[0] + values[1] + values[2]) / 3;
            g.range = Decimal(std::max({values[0], values[1], values[2]}) - std::min({values[0], values[1], values[2]}));
        }
        return g;
    };

    bool whole = true; // every group read whole or left blank, as the results need
    bool setValueNeeded = false;
    double largestRange = 0, largestDeviation = 0, largestDifferential = 0;
    for (int i = 1; i <= 4; ++i) {
        const Group upper = readGroup(QStringLiteral("sx"), i), lower = readGroup(QStringLiteral("xx"), i);
        whole = whole && (upper.blank || upper.read) && (lower.blank || lower.read) && !(lower.read && upper.blank);
        const QString n = QString::number(i);
        for (const bool isUpper : {true, false}) {
            const Group &g = isUpper ? upper : lower;
            const QString meanColumn = (isUpper ? QStringLiteral("sv") : QStringLiteral("xv")) + n;
            const QString repeatColumn = (isUpper ? QStringLiteral("sf") : QStringLiteral("xf")) + n;
            const bool setPoint1 = i == 1 || i == 3;
            const QString deviationColumn = QStringLiteral("sl") + QString::number((isUpper ? 1 : 3) + (i == 3 ? 1 : 0));
            if (!g.read) {
                put(meanColumn, QString());
                put(repeatColumn, QString());
                if (setPoint1)
                    put(deviationColumn, QString());
                continue;
            }
            if (formatGiven)
                put(meanColumn, oracle::AtFormat(g.mean, format));
            if (spanGiven)
                put(repeatColumn, oracle::AtFormat(g.range * 100 / span, QStringLiteral("0.0")));
            if (Over(g.range, largestRange))
                largestRange = g.range;
            if (setPoint1) {
                setValueNeeded = true;
                if (setValue && spanGiven) {
                    const double deviation = Decimal(g.mean - *setValue) * 100 / span;
                    put(deviationColumn, oracle::AtFormat(deviation, QStringLiteral("0.0")));
                    if (LargerMagnitude(deviation, largestDeviation))
                        largestDeviation = deviation;
                }
            }
        }
        if (upper.read && lower.read) {
            const double differential = Decimal(upper.mean - lower.mean);
            if (formatGiven)
                put(QStringLiteral("sd") + n, oracle::AtFormat(differential, format));
            if (LargerMagnitude(differential, largestDifferential))
                largestDifferential = differential;
        } else {
            put(QStringLiteral("sd") + n, QString());
        }
    }

    // The results need what the computation checks first: resolution, class, range and unit.
    if (!formatGiven || !k || !spanGiven || s.field("lcdw").trimmed().isEmpty())
        return out;
    QString scz0, sz6, scz1, sz7, scz3, zdyxwc, failed;
    if (whole && (!setValueNeeded || setValue)) {
        const double limit = *oracle::Number(sz5);
        const double repeatability = largestRange * 100 / span;
        scz1 = oracle::AtFormat(repeatability, QStringLiteral("0.0"));
        sz7 = Over(repeatability, limit) ? QStringLiteral("不合格") : QStringLiteral("合格");
        scz0 = oracle::AtFormat(std::fabs(largestDeviation), QStringLiteral("0.0"));
        sz6 = Over(std::fabs(largestDeviation), limit) ? QStringLiteral("不合格") : QStringLiteral("合格");
        scz3 = oracle::AtFormat(std::fabs(largestDifferential), format);
        zdyxwc = Over(std::fabs(largestDifferential), 0.1 * span) ? QStringLiteral("不合格") : QStringLiteral("合格");
        if (sz6 == QStringLiteral("不合格"))
            failed += QStringLiteral("设定点偏差允许:") + fbl + QStringLiteral("，实测:") + scz0 + QStringLiteral(";\r\n");
        if (sz7 == QStringLiteral("不合格"))
            failed += QStringLiteral("重复性误差允许:") + sz5 + QStringLiteral("，实测:") + scz1 + QStringLiteral(";\r\n");
        if (zdyxwc == QStringLiteral("不合格"))
            failed += QStringLiteral("切换差允许:") + lmd + QStringLiteral("，实测:") + scz3 + QStringLiteral(";\r\n");
    }
    out << oracle::Expected{{}, -1, "scz0", scz0} << oracle::Expected{{}, -1, "sz6", sz6}
        << oracle::Expected{{}, -1, "scz1", scz1} << oracle::Expected{{}, -1, "sz7", sz7}
        << oracle::Expected{{}, -1, "scz3", scz3} << oracle::Expected{{}, -1, "zdyxwc", zdyxwc};
    // Beside a result, a blank failed-items text says "nothing failed".
    oracle::Expected items{{}, -1, "bhgxm", failed};
    items.blankStands = s.field("sz6").trimmed().isEmpty() && s.field("sz7").trimmed().isEmpty()
                        && s.field("zdyxwc").trimmed().isEmpty();
    out << items;
    return out;
}

} // namespace pressure_controller_oracle

QK_ORACLE(QStringLiteral("压力控制器"), QStringList{pressure_controller_oracle::kControllerTable},
          pressure_controller_oracle::Figures);
