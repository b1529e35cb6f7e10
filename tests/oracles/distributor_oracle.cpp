// The power distributor (配电器检定), by the rules of the calibration: the distributor maps its
// 4 to 20 mA input linearly onto its output range lc0..lc1 (mA or V), tested at the inputs 4, 8,
// 12, 16 and 20 mA, up then down, in one or two loops of ten rows each. Worked here from the
// stored record alone, apart from the program's computations.
//
// - The theoretical output at input i is lc0 + (i − 4) / 16 × (lc1 − lc0); the rows keep it in
//   bzz and the input itself in xz112.
// - The allowance a is the class's share of the span |lc1 − lc0| (0.1 … 2.5 % for "0.1级" …
//   "2.5级", a class written without "级" means the same), a quarter of it for a voltage output;
//   jddj reads "±" a and the unit.
// - A point's errors are e_up = t − up and e_down = t − down: the error is e_up when larger in
//   magnitude, else e_down; the hysteresis |e_up − e_down|. Written at the record's format sz0
//   ("0.000" when blank) on the point's downward row, t from the range (without one, the point's
//   value as set); nothing on the upward rows, nothing beside a point marked "—" or a reading not
//   there, nor before the points were set.
// - The results, once every point is measured (or marked "—"): the error of the largest
//   magnitude (an earlier one kept on a tie) and the largest hysteresis, each "合格" when not
//   over a, and a failed-items line per value over a, point by point: the loops' errors, then
//   their hysteresis values, each quoted at the format (in full where the format would show it
//   within a). Judged on the unrounded values, at 10 decimals.
#include "oracle.h"

#include <cmath>

// Its own namespace: the oracles are compiled in batches, several files in one unit.
namespace distributor_oracle {

const QString kDistributorTable = QStringLiteral("szwd_subyljd4");
constexpr int kPoints = 5;
constexpr int kRowsPerLoop = 10;

double Percent(QString classText, bool *known)
{
    classText = classText.trimmed();
    if (!classText.isEmpty() && !classText.endsWith(QStringLiteral("级")))
        classText += QStringLiteral("级");
    const QList<std::pair<QString, double>> classes{{"0.1级", 0.1}, {"0.2级", 0.2}, {"0.5级", 0.5},
                                                    {"1.0级", 1.0}, {"1.5级", 1.5}, {"2.5级", 2.5}};
    for (const auto &[name, percent] : classes)
        if (name == classText) {
            *known = true;
            return percent;
        }
    *known = false;
    return 0;
}

// Shortest decimal form of a value, up to 15 significant digits.
QString Shortest(double value)
{
    const double rounded = QString::number(value, 'f', 10).toDouble();
    QString text = QString::number(rounded, 'g', 15);
    if (text.contains(u'e')) {
        // Plain decimals, never an exponent ("0.0000024", not "2.4e-06").
        text = QString::number(rounded, 'f', 10);
        while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
            text.chop(1);
    }
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

bool Over(double value, double limit)
{
    return std::llround(value * 1e10) > std::llround(limit * 1e10);
}

// A value over the allowance as a failed-items line quotes it: at the format, unless the format
// shows it within the allowance; then in full.
QString Quoted(double value, double limit, const QString &mask)
{
    const QString shown = oracle::AtFormat(value, mask);
    return Over(std::fabs(shown.toDouble()), limit) ? shown : Shortest(value);
}

oracle::Figures Figures(const oracle::Stored &s)
{
    oracle::Figures out;
    const int stored = s.rows(kDistributorTable);
    const int loops = stored >= 2 * kRowsPerLoop ? 2 : stored >= kRowsPerLoop ? 1 : 0;
    const QString unit = s.field("lcdw");
    const QString mask = s.field("sz0").trimmed().isEmpty() ? QStringLiteral("0.000") : s.field("sz0").trimmed();
    const std::optional<double> lc0 = oracle::Number(s.field("lc0")), lc1 = oracle::Number(s.field("lc1"));
    const bool ranged = lc0 && lc1 && !oracle::Same10(*lc0, *lc1);
    bool known = false;
    const double percent = Percent(s.field("sfsj"), &known);
    const double span = ranged ? std::fabs(*lc1 - *lc0) : 0;
    const double a = (unit == QStringLiteral("V") ? 0.25 : 1.0) * span * percent / 100;

    const auto theoretical = [&](int k) { return *lc0 + (4.0 * k) / 16 * (*lc1 - *lc0); };
    const auto pointOf = [](int inLoop) { return inLoop < kPoints ? inLoop : kRowsPerLoop - 1 - inLoop; };
    for (int r = 0; r < loops * kRowsPerLoop; ++r) {
        const int k = pointOf(r % kRowsPerLoop);
        if (ranged)
            out << oracle::Expected{kDistributorTable, r, "bzz", Shortest(k == kPoints - 1 ? *lc1 : theoretical(k))};
        out << oracle::Expected{kDistributorTable, r, "xz112", QString::number(4 + 4 * k)};
    }
    if (ranged && known && !unit.trimmed().isEmpty())
        out << oracle::Expected{{}, -1, "jddj", QStringLiteral("±") + Shortest(a) + unit};

    // Each point of each loop: measured (error, hysteresis), not tested, or not measured yet.
    struct Point {
        bool tested = true, measured = false;
        double error = 0, hysteresis = 0;
    };
    bool pointsSet = loops > 0;
    for (int k = 0; k < kPoints; ++k)
        pointsSet = pointsSet && !s.cell(kDistributorTable, k, "bzz").trimmed().isEmpty();
    QList<Point> points;
    bool complete = ranged && pointsSet;
    for (int loop = 0; loop < loops; ++loop)
        for (int k = 0; k < kPoints; ++k) {
            const int up = loop * kRowsPerLoop + k, down = loop * kRowsPerLoop + kRowsPerLoop - 1 - k;
            const QString upText = s.cell(kDistributorTable, up, "xz111").trimmed(), downText = s.cell(kDistributorTable, down, "xz111").trimmed();
            Point p;
            if (upText == QStringLiteral("—") || downText == QStringLiteral("—")) {
                p.tested = false;
            } else if (const auto u = oracle::Number(upText), d = oracle::Number(downText), set = oracle::Number(s.cell(kDistributorTable, k, "bzz"));
                       u && d && pointsSet && (ranged || set)) {
                // Against the range's theoretical value; without a range, the point as set.
                const double t = !ranged ? *set : k == kPoints - 1 ? *lc1 : theoretical(k);
                const double eUp = t - *u, eDown = t - *d;
                p.measured = true;
                p.error = std::llround(std::fabs(eUp) * 1e10) > std::llround(std::fabs(eDown) * 1e10) ? eUp : eDown;
                p.hysteresis = std::fabs(eUp - eDown);
            } else {
                complete = false;
            }
            points << p;
            for (const QString &column : {QStringLiteral("wc"), QStringLiteral("hcwc")})
                out << oracle::Expected{kDistributorTable, up, column, QString()};
            out << oracle::Expected{kDistributorTable, down, "wc", p.measured ? oracle::AtFormat(p.error, mask) : QString()};
            out << oracle::Expected{kDistributorTable, down, "hcwc", p.measured ? oracle::AtFormat(p.hysteresis, mask) : QString()};
        }
    if (!ranged || !known)
        return out;
    QString scz0, sz6, scz1, sz7, failed;
    if (complete) {
        double g = 0, h = 0;
        bool anyError = false, anyHysteresis = false;
        for (int k = 0; k < kPoints; ++k) {
            for (int loop = 0; loop < loops; ++loop) {
                const Point &p = points.at(loop * kPoints + k);
                if (!p.measured)
                    continue;
                if (Over(std::fabs(p.error), a))
                    failed += QStringLiteral("测量误差允许:±") + Shortest(a) + unit + QStringLiteral("，实测:")
                              + Quoted(p.error, a, mask) + unit + QStringLiteral(";\r\n");
                if (!anyError || Over(std::fabs(p.error), std::fabs(g)))
                    g = p.error;
                anyError = true;
            }
            for (int loop = 0; loop < loops; ++loop) {
                const Point &p = points.at(loop * kPoints + k);
                if (!p.measured)
                    continue;
                if (Over(p.hysteresis, a))
                    failed += QStringLiteral("回程误差允许:") + Shortest(a) + unit + QStringLiteral("，实测:")
                              + Quoted(p.hysteresis, a, mask) + unit + QStringLiteral(";\r\n");
                if (!anyHysteresis || Over(p.hysteresis, h))
                    h = p.hysteresis;
                anyHysteresis = true;
            }
        }
        scz0 = oracle::AtFormat(g, mask);
        sz6 = Over(std::fabs(g), a) ? QStringLiteral("不合格") : QStringLiteral("合格");
        scz1 = oracle::AtFormat(h, mask);
        sz7 = Over(h, a) ? QStringLiteral("不合格") : QStringLiteral("合格");
    }
    out << oracle::Expected{{}, -1, "scz0", scz0} << oracle::Expected{{}, -1, "sz6", sz6}
        << oracle::Expected{{}, -1, "scz1", scz1} << oracle::Expected{{}, -1, "sz7", sz7};
    oracle::Expected items{{}, -1, "bhgxm", failed};
    items.blankStands = s.field("sz6").trimmed().isEmpty() && s.field("sz7").trimmed().isEmpty();
    out << items;
    return out;
}

} // namespace distributor_oracle

QK_ORACLE(QStringLiteral("配电器检定"), QStringList{distributor_oracle::kDistributorTable}, distributor_oracle::Figures);
