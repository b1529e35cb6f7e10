// JJG 875 digital pressure gauges (数字压力计), by the rules as the record keeps them. Worked here
// from the stored record alone, apart from the program's computations.
//
// - MPE = |lc1 − lc0| × p / 100, p by the class (0.1级 0.1, 0.2级 0.2, 0.5级 0.5, 1.0级 1.0,
//   1.6级 1.6). 计算: jddj = "±" + MPE + unit (class, limits as numbers with a span, unit).
// - 误差计算, with the resolution sz0 as the format of every value: each point (szwd_subyljd4)
//   with standard S, first cycle U1 = xz131, D1 = xz132, second cycle U2 = xz211, D2 = xz212
//   (both blank: not measured, counting as S). Error: D1 − S, replaced by U1 − S when larger in
//   magnitude, then by U2 − S and D2 − S only when larger; hysteresis the larger of |U1 − D1| and
//   |U2 − D2|; the means (U1 + U2) / 2 and (D1 + D2) / 2, or the first cycle's texts when the
//   second is not measured. A point with a first-cycle reading missing, or half a second cycle,
//   has them blank.
// - 获取, once every point has its readings: the largest error A and hysteresis H over the
//   points (unrounded, judged against the MPE, reported as their cells show them, in shortest
//   form), the largest typed stability error T (xz121, xz122); the allowances; static-pressure
//   zero "不合格" adds its line; the zero drift scz9 (blank: 0) against MPE / 2; the failed items
//   in that order.
#include "pressure_oracles.h"

namespace digital_gauge_oracle {

using namespace pressure_oracles;

const QString kDigitalTable = QStringLiteral("szwd_subyljd4");

oracle::Figures Figures(const oracle::Stored &s)
{
    oracle::Figures out;
    const QString lcdw = s.field("lcdw"), mask = s.field("sz0").trimmed();
    const auto lc0 = oracle::Number(s.field("lc0")), lc1 = oracle::Number(s.field("lc1"));
    const QList<std::pair<QString, double>> classes{
        {"0.1级", 0.1}, {"0.2级", 0.2}, {"0.5级", 0.5}, {"1.0级", 1.0}, {"1.6级", 1.6}};
    std::optional<double> percent;
    for (const auto &[name, p] : classes)
        if (name == s.field("sfsj"))
            percent = p;
    const double V = lc0 && lc1 ? std::fabs(*lc1 - *lc0) : 0;
    const bool ranged = percent && lc0 && lc1 && Above(V, 0);
    const double mpe = ranged ? V * *percent / 100 : 0;
    if (ranged && !Blank(lcdw))
        out << oracle::Expected{{}, -1, "jddj", QStringLiteral("±") + Shortest(mpe) + lcdw};

    // 误差计算
    bool everyPoint = true;
    int points = 0;
    double A = 0, H = 0, T = 0;
    bool stabilityRead = true;
    for (int r = 0; r < s.rows(kDigitalTable); ++r) {
        const auto cell = [&](const char *column) { return s.cell(kDigitalTable, r, QLatin1String(column)); };
        if (Blank(cell("bzz")))
            continue;
        for (const char *column : {"xz121", "xz122"}) {
            if (Blank(cell(column)))
                continue;
            if (const auto t = oracle::Number(cell(column))) {
                if (Larger(*t, T))
                    T = *t;
            } else {
                stabilityRead = false;
            }
        }
        const auto S = oracle::Number(cell("bzz")), U1 = oracle::Number(cell("xz131")), D1 = oracle::Number(cell("xz132"));
        const bool second = !Blank(cell("xz211")) || !Blank(cell("xz212"));
        const auto U2 = second ? oracle::Number(cell("xz211")) : S, D2 = second ? oracle::Number(cell("xz212")) : S;
        const bool bad = !S || (!Blank(cell("xz131")) && !U1) || (!Blank(cell("xz132")) && !D1)
                         || (!Blank(cell("xz211")) && !U2) || (!Blank(cell("xz212")) && !D2);
        if (bad || mask.isEmpty()) {
            everyPoint = false;
            continue;
        }
        if (!U1 || !D1 || !U2 || !D2) {
            everyPoint = false;
            for (const char *column : {"wc", "hcwc", "xz231", "xz232"})
                out << oracle::Expected{kDigitalTable, r, column, QString()};
            continue;
        }
        ++points;
        double error = *D1 - *S;
        for (double e : {*U1 - *S, *U2 - *S, *D2 - *S})
            if (Larger(e, error))
                error = e;
        error = Decimal(error);
        const double hysteresis = Decimal(std::max(std::fabs(*U1 - *D1), std::fabs(*U2 - *D2)));
        out << oracle::Expected{kDigitalTable, r, "wc", oracle::AtFormat(error, mask)}
            << oracle::Expected{kDigitalTable, r, "hcwc", oracle::AtFormat(hysteresis, mask)}
            << oracle::Expected{kDigitalTable, r, "xz231",
                                second ? oracle::AtFormat(Decimal((*U1 + *U2) / 2), mask) : cell("xz131")}
            << oracle::Expected{kDigitalTable, r, "xz232",
                                second ? oracle::AtFormat(Decimal((*D1 + *D2) / 2), mask) : cell("xz132")};
        if (Larger(error, A))
            A = error;
        if (Larger(hysteresis, H))
            H = hysteresis;
    }

    // 获取
    const QString drift = Blank(s.field("scz9")) ? QStringLiteral("0") : s.field("scz9");
    const auto Z = oracle::Number(drift);
    if (mask.isEmpty() || !ranged || !everyPoint || points == 0 || !stabilityRead || !Z)
        return out;
    const QString M = Shortest(mpe);
    QString bhgxm;
    const auto item = [&](const QString &label, double value, const QString &shown, const char *valueColumn,
                          const char *verdictColumn) {
        const bool failed = Above(std::fabs(value), mpe);
        out << oracle::Expected{{}, -1, valueColumn, shown}
            << oracle::Expected{{}, -1, verdictColumn, failed ? QStringLiteral("不合格") : QStringLiteral("合格")};
        if (failed)
            bhgxm += FailedLine(label, M, shown, lcdw);
    };
    item(QStringLiteral("示值误差"), A, Shortest(oracle::AtFormat(A, mask).toDouble()), "scz0", "sz6");
    item(QStringLiteral("回程误差"), H, Shortest(oracle::AtFormat(H, mask).toDouble()), "scz1", "sz7");
    item(QStringLiteral("稳定性误差"), T, Shortest(Decimal(T)), "scz2", "sz3");
    if (s.field("zdyxwc").trimmed() == QStringLiteral("不合格"))
        bhgxm += FailedLine(QStringLiteral("静压零位误差"), M, s.field("scz3"), lcdw);
    const bool driftFails = Above(std::fabs(*Z), mpe / 2);
    if (driftFails)
        bhgxm += FailedLine(QStringLiteral("零位漂移"), Shortest(mpe / 2), drift, lcdw);
    out << oracle::Expected{{}, -1, "fbl", QStringLiteral("±") + M} << oracle::Expected{{}, -1, "sz5", M}
        << oracle::Expected{{}, -1, "xszbdl", M} << oracle::Expected{{}, -1, "lmd", M}
        << oracle::Expected{{}, -1, "scz9", drift} << oracle::Expected{{}, -1, "ljrlwd2", Shortest(mpe / 2)}
        << oracle::Expected{{}, -1, "ljrlwd1", driftFails ? QStringLiteral("不合格") : QStringLiteral("合格")}
;
    // A blank failed-items text beside verdicts says that nothing failed.
    oracle::Expected items{{}, -1, "bhgxm", bhgxm};
    items.blankStands =
        Blank(s.field("sz6")) && Blank(s.field("sz7")) && Blank(s.field("sz3")) && Blank(s.field("ljrlwd1"));
    out << items;
    return out;
}

QK_ORACLE(QStringLiteral("数字压力计"), (QStringList{kDigitalTable}), Figures);

} // namespace digital_gauge_oracle
