// JJF 1328 gas reducers (气体减压器), by the rules as the record keeps them: each of the two
// gauges on its own rows (high-pressure szwd_subyljd4 with the limits sz6, scz0; low-pressure
// szwd_subyljd1 with lc0, lc1). Worked here from the stored record alone, apart from the
// program's computations.
//
// - The format: 分辨力 scz2, "0.00" when blank. The allowed error E = |upper − lower| × 2.5 / 100
//   for "2.5级", × 4 / 100 for "4.0级" (another class, or limits without a span: nothing), written
//   "±" E at the format.
// - Each row with a standard S, readings A↑, A↓ and tap movements T↑, T↓: B = (A↑ + T↑) − (A↓ +
//   T↓), |B| in the row's last column; blank while one of the four is missing.
// - Once every row has its readings: the hysteresis |H| (H the B of largest magnitude), the tap
//   shift T (the largest of T↑ then T↓, signed) and the indication error D (the largest of
//   S − (A↑ + T↑), S − (A↓ + T↓), S − A↑, S − A↓, signed), each starting at 0 and replaced only
//   by a larger magnitude; with the allowed error.
#include "pressure_oracles.h"

namespace reducer_oracle {

using namespace pressure_oracles;

struct Gauge {
    QString table, lower, upper;
    const char *up, *down, *tapUp, *tapDown, *hysteresisColumn;
    const char *allowed, *hysteresis, *tapShift, *error;
};

oracle::Figures Figures(const oracle::Stored &s)
{
    oracle::Figures out;
    const QString mask = Blank(s.field("scz2")) ? QStringLiteral("0.00") : s.field("scz2").trimmed();
    const QString sfsj = s.field("sfsj");
    const std::optional<double> percent = sfsj == QStringLiteral("2.5级")   ? std::optional<double>(2.5)
                                          : sfsj == QStringLiteral("4.0级") ? std::optional<double>(4)
                                                                            : std::nullopt;
    const Gauge gauges[] = {
        {"szwd_subyljd4", "sz6", "scz0", "xz111", "xz112", "xz121", "xz122", "wc", "sz7", "tszd1", "tszd2", "scz4"},
        {"szwd_subyljd1", "lc0", "lc1", "xz11", "xz12", "xz21", "xz22", "hcwc", "scz6", "ljrlwd1", "tszd9", "tszd5"},
    };
    for (const Gauge &g : gauges) {
        const auto lower = oracle::Number(s.field(g.lower)), upper = oracle::Number(s.field(g.upper));
        if (!percent || !lower || !upper || !Above(std::fabs(*upper - *lower), 0))
            continue;
        const QString allowed = QStringLiteral("±") + oracle::AtFormat(std::fabs(*upper - *lower) * *percent / 100, mask);
        double H = 0, T = 0, D = 0;
        bool everyRow = true;
        int rows = 0;
        for (int r = 0; r < s.rows(g.table); ++r) {
            const auto cell = [&](const char *column) { return s.cell(g.table, r, QLatin1String(column)); };
            if (Blank(cell("bzz")))
                continue;
            const auto S = oracle::Number(cell("bzz")), up = oracle::Number(cell(g.up)), down = oracle::Number(cell(g.down)),
                       tapUp = oracle::Number(cell(g.tapUp)), tapDown = oracle::Number(cell(g.tapDown));
            bool missing = false, bad = !S;
            for (const char *column : {g.up, g.down, g.tapUp, g.tapDown}) {
                if (Blank(cell(column)))
                    missing = true;
                else if (!oracle::Number(cell(column)))
                    bad = true;
            }
            if (bad) {
                everyRow = false;
                continue;
            }
            if (missing) {
                everyRow = false;
                out << oracle::Expected{g.table, r, g.hysteresisColumn, QString()};
                continue;
            }
            ++rows;
            const double B = (*up + *tapUp) - (*down + *tapDown);
            out << oracle::Expected{g.table, r, g.hysteresisColumn, oracle::AtFormat(Decimal(std::fabs(B)), mask)};
            if (Larger(B, H))
                H = B;
            for (double t : {*tapUp, *tapDown})
                if (Larger(t, T))
                    T = t;
            for (double x : {*S - (*up + *tapUp), *S - (*down + *tapDown), *S - *up, *S - *down})
                if (Larger(x, D))
                    D = x;
        }
        if (!everyRow || rows == 0)
            continue;
        out << oracle::Expected{{}, -1, g.allowed, allowed}
            << oracle::Expected{{}, -1, g.hysteresis, oracle::AtFormat(Decimal(std::fabs(H)), mask)}
            << oracle::Expected{{}, -1, g.tapShift, oracle::AtFormat(Decimal(T), mask)}
            << oracle::Expected{{}, -1, g.error, oracle::AtFormat(Decimal(D), mask)};
    }
    return out;
}

QK_ORACLE(QStringLiteral("气体减压器"), (QStringList{QStringLiteral("szwd_subyljd4"), QStringLiteral("szwd_subyljd1")}),
          Figures);

} // namespace reducer_oracle
