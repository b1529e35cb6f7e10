// The JJG 1107 automatic standard pressure generator (自动标准压力发生器), by the regulation's
// rules as the record keeps them: the indication rows of szwd_subyljd4, one a point, with the
// standard's indication bzz, the periodic-stability readings xz111 (up) and xz112 (down), and two
// cycles xz121, xz122 and xz131, xz132 (up, down). The control-stability and rise-and-fall tables
// are typed and derive nothing. Worked here from the stored record alone, apart from the
// program's computations.
//
// - R, the value format: scz2, "0.00" when blank.
// - A row's mean wc: (xz121 + xz122 + xz131 + xz132) / 4 at R. A blank reading is no reading of
//   0, so a row with one of the four blank has no mean: it is blank.
// - The allowances: MPE = |lc1 − lc0| × class percentage / 100 ("0.01级" 0.01, "0.02级" 0.02,
//   "0.05级" 0.05, "0.1级" 0.1, "0.2级" 0.2, "0.5级" 0.5; another class has none), at R with one
//   decimal more: scz3 "±" MPE, scz5 and scz0 the MPE.
// - Over the rows in order, each taking a candidate only when strictly larger in magnitude (the
//   earlier wins a tie) and starting from 0: the periodic stability S from bzz − xz111 and
//   bzz − xz112 where both are read (a point without the stability check has both blank), the
//   indication error E from bzz − each cycle reading, the hysteresis H from xz121 − xz122 and
//   xz131 − xz132. sz6 = E signed, fbl = |H|, scz4 = |S|, each at R, once the cycles (xszbdl,
//   blank meaning 1), class and range are given; blank while a row is not read whole.
#include "oracle.h"

#include <cmath>

// Its own namespace: the oracles are compiled in batches, several files in one unit.
namespace pressure_generator_oracle {

const QString kIndicationTable = QStringLiteral("szwd_subyljd4");

// A sum or difference of readings as the decimals it is (5.024 − 5 is 0.024, not 0.02399…):
// the readings carry far fewer than ten decimals.
double Decimal(double value)
{
    return std::round(value * 1e10) / 1e10;
}

void Offer(double candidate, double *largest)
{
    if (std::llround(std::fabs(candidate) * 1e10) > std::llround(std::fabs(*largest) * 1e10))
        *largest = candidate;
}

oracle::Figures Figures(const oracle::Stored &s)
{
    oracle::Figures out;
    const QString format = s.field("scz2").trimmed().isEmpty() ? QStringLiteral("0.00") : s.field("scz2").trimmed();
    const QList<std::pair<QString, double>> classes{{"0.01级", 0.01}, {"0.02级", 0.02}, {"0.05级", 0.05},
                                                    {"0.1级", 0.1},   {"0.2级", 0.2},   {"0.5级", 0.5}};
    std::optional<double> percent;
    for (const auto &[name, value] : classes)
        if (name == s.field("sfsj"))
            percent = value;
    const auto lc0 = oracle::Number(s.field("lc0")), lc1 = oracle::Number(s.field("lc1"));
    const bool spanGiven = lc0 && lc1 && !oracle::Same10(*lc0, *lc1);
    if (percent && spanGiven) {
        const double mpe = Decimal(std::fabs(*lc1 - *lc0)) * *percent / 100;
        const QString allowance = oracle::AtFormat(mpe, format + u'0');
        out << oracle::Expected{{}, -1, "scz3", QStringLiteral("±") + allowance} << oracle::Expected{{}, -1, "scz5", allowance}
            << oracle::Expected{{}, -1, "scz0", allowance};
    }

    bool whole = true;
    double stability = 0, error = 0, hysteresis = 0;
    for (int r = 0; r < s.rows(kIndicationTable); ++r) {
        const auto cell = [&](const char *column) { return s.cell(kIndicationTable, r, QLatin1String(column)); };
        if (cell("bzz").trimmed().isEmpty())
            continue;
        const auto up1 = oracle::Number(cell("xz121")), down1 = oracle::Number(cell("xz122"));
        const auto up2 = oracle::Number(cell("xz131")), down2 = oracle::Number(cell("xz132"));
        const bool cycles = up1 && down1 && up2 && down2;
        out << oracle::Expected{kIndicationTable, r, "wc",
                                cycles ? oracle::AtFormat(Decimal(*up1 + *down1 + *up2 + *down2) / 4, format) : QString()};
        const auto standard = oracle::Number(cell("bzz"));
        const auto stabilityUp = oracle::Number(cell("xz111")), stabilityDown = oracle::Number(cell("xz112"));
        const bool stabilityBlank = cell("xz111").trimmed().isEmpty() && cell("xz112").trimmed().isEmpty();
        if (!standard || !cycles || !(stabilityBlank || (stabilityUp && stabilityDown))) {
            whole = false;
            continue;
        }
        if (!stabilityBlank) {
            Offer(Decimal(*standard - *stabilityUp), &stability);
            Offer(Decimal(*standard - *stabilityDown), &stability);
        }
        for (const double reading : {*up1, *down1, *up2, *down2})
            Offer(Decimal(*standard - reading), &error);
        Offer(Decimal(*up1 - *down1), &hysteresis);
        Offer(Decimal(*up2 - *down2), &hysteresis);
    }

    const QString cyclesText = s.field("xszbdl").trimmed();
    const bool cyclesGiven = cyclesText.isEmpty() || cyclesText == QStringLiteral("1") || cyclesText == QStringLiteral("2")
                             || cyclesText == QStringLiteral("3");
    if (!cyclesGiven || !percent || !spanGiven)
        return out;
    out << oracle::Expected{{}, -1, "sz6", whole ? oracle::AtFormat(error, format) : QString()}
        << oracle::Expected{{}, -1, "fbl", whole ? oracle::AtFormat(std::fabs(hysteresis), format) : QString()}
        << oracle::Expected{{}, -1, "scz4", whole ? oracle::AtFormat(std::fabs(stability), format) : QString()};
    return out;
}

} // namespace pressure_generator_oracle

QK_ORACLE(QStringLiteral("自动标准压力发生器"), QStringList{pressure_generator_oracle::kIndicationTable},
          pressure_generator_oracle::Figures);
