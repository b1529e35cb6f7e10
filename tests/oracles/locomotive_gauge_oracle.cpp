// JJG(铁道) 193 locomotive and rolling-stock pressure gauges (机车车辆专用压力表), by the rules as the
// record keeps them. Worked here from the stored record alone, apart from the program's
// computations.
//
// - Each point of szwd_subyljd4 (one row; with 双针双管 ticked a pair of rows, red then black,
//   both on the red row's standard s): readings a = xz112, b = xz121 (rising, before and after
//   tapping), c = xz122, d = xz211 (falling). Error E the largest in magnitude of a − s, b − s,
//   c − s, d − s (the earlier on a tie) into xz212; hysteresis the larger of a − c and b − d
//   (a − c on a tie) as a magnitude into hcwc; tap change the larger of a − b and c − d (a − b on
//   a tie), signed, into szcz; a pair's pointer difference, the largest of a_red − a_black …
//   d_red − d_black, into the red row's wc. Values in the pattern xh1, shortest form when blank.
//   A point with a reading missing has them blank.
// - Once every point has its readings: the largest error, hysteresis (magnitude) and tap change
//   (and pointer difference) of the common points (s exactly 400, 500 or 600) into scz0, scz1,
//   scz2 (jyqd), of the other points into sz6, sz7, sz3 (jydz); each maximum starts at 0 and
//   takes a value only when larger in magnitude, the red row before the black.
#include "pressure_oracles.h"

namespace locomotive_gauge_oracle {

using namespace pressure_oracles;

const QString kLocomotiveTable = QStringLiteral("szwd_subyljd4");

struct Readings {
    double a = 0, b = 0, c = 0, d = 0;
};

struct Maxima {
    double error = 0, hysteresis = 0, tap = 0, difference = 0;
};

void Offer(double value, double *largest)
{
    if (Larger(value, *largest))
        *largest = value;
}

oracle::Figures Figures(const oracle::Stored &s)
{
    oracle::Figures out;
    const bool duplex = Ticked(s.field("szsg"));
    const QString pattern = s.field("xh1");
    const int step = duplex ? 2 : 1;
    Maxima common, other;
    bool everyPoint = true;
    int points = 0;
    for (int r = 0; r + step - 1 < s.rows(kLocomotiveTable); r += step) {
        const auto cell = [&](int row, const char *column) { return s.cell(kLocomotiveTable, row, QLatin1String(column)); };
        const char *readingColumns[] = {"xz112", "xz121", "xz122", "xz211"};
        bool nothing = Blank(cell(r, "bzz")), missing = false, bad = false;
        QList<Readings> pointers;
        for (int i = 0; i < step; ++i) {
            double values[4] = {};
            for (int k = 0; k < 4; ++k) {
                const QString text = cell(r + i, readingColumns[k]);
                if (Blank(text)) {
                    missing = true;
                    continue;
                }
                nothing = false;
                if (const auto v = oracle::Number(text))
                    values[k] = *v;
                else
                    bad = true;
            }
            pointers << Readings{values[0], values[1], values[2], values[3]};
        }
        if (nothing)
            continue;
        const auto standard = oracle::Number(cell(r, "bzz"));
        if (!Blank(cell(r, "bzz")) && !standard)
            bad = true;
        if (Blank(cell(r, "bzz")))
            missing = true;
        if (bad) {
            everyPoint = false;
            continue;
        }
        QStringList columns{"xz212", "hcwc", "szcz"};
        if (missing) {
            everyPoint = false;
            for (int i = 0; i < step; ++i)
                for (const QString &column : columns)
                    out << oracle::Expected{kLocomotiveTable, r + i, column, QString()};
            if (duplex)
                out << oracle::Expected{kLocomotiveTable, r, "wc", QString()};
            continue;
        }
        ++points;
        const double S = *standard;
        const bool isCommon = std::llround(S * 1e10) == 4000000000000LL || std::llround(S * 1e10) == 5000000000000LL
                              || std::llround(S * 1e10) == 6000000000000LL;
        Maxima &m = isCommon ? common : other;
        for (int i = 0; i < step; ++i) {
            const Readings &p = pointers.at(i);
            double E = p.a - S;
            for (double e : {p.b - S, p.c - S, p.d - S})
                if (Larger(e, E))
                    E = e;
            const double H = Larger(p.b - p.d, p.a - p.c) ? p.b - p.d : p.a - p.c;
            const double T = Larger(p.c - p.d, p.a - p.b) ? p.c - p.d : p.a - p.b;
            out << oracle::Expected{kLocomotiveTable, r + i, "xz212", InPattern(Decimal(E), pattern)}
                << oracle::Expected{kLocomotiveTable, r + i, "hcwc", InPattern(Decimal(std::fabs(H)), pattern)}
                << oracle::Expected{kLocomotiveTable, r + i, "szcz", InPattern(Decimal(T), pattern)};
            Offer(E, &m.error);
            Offer(H, &m.hysteresis);
            Offer(T, &m.tap);
        }
        if (duplex) {
            const Readings &red = pointers.at(0), &black = pointers.at(1);
            double D = red.a - black.a;
            for (double x : {red.b - black.b, red.c - black.c, red.d - black.d})
                if (Larger(x, D))
                    D = x;
            out << oracle::Expected{kLocomotiveTable, r, "wc", InPattern(Decimal(D), pattern)};
            Offer(D, &m.difference);
        }
    }
    if (!everyPoint || points == 0)
        return out;
    const auto text = [&](double v) { return InPattern(Decimal(v), pattern); };
    out << oracle::Expected{{}, -1, "scz0", text(common.error)}
        << oracle::Expected{{}, -1, "scz1", text(std::fabs(common.hysteresis))}
        << oracle::Expected{{}, -1, "scz2", text(common.tap)} << oracle::Expected{{}, -1, "sz6", text(other.error)}
        << oracle::Expected{{}, -1, "sz7", text(std::fabs(other.hysteresis))}
        << oracle::Expected{{}, -1, "sz3", text(other.tap)};
    if (duplex)
        out << oracle::Expected{{}, -1, "jyqd", text(common.difference)}
            << oracle::Expected{{}, -1, "jydz", text(other.difference)};
    return out;
}

QK_ORACLE(QStringLiteral("机车车辆专用压力表"), (QStringList{kLocomotiveTable}), Figures);

} // namespace locomotive_gauge_oracle
