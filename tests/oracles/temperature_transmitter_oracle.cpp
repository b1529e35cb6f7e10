// The temperature transmitter (JJF 1183, record kind "温度变送器"): the figures of each test
// point as the regulation's working gives them from the record as stored.
//
// For a point t of the input range lc0..lc1 (℃) mapped onto the output range fbl..yxwc:
// - its reference value is the graduation's table value at t (mV or Ω), none for an electrical
//   signal; its theoretical output L = fbl + (t − lc0)(yxwc − fbl)/(lc1 − lc0); both written in
//   the record's value format (scz8, "0.00" when blank);
// - from its six readings x1..x6 (three rising, three falling): the mean x̄ = Σx/6, the error
//   e = x̄ − L with L as written, also in ℃ as e·k with k = (lc1 − lc0)/(yxwc − fbl) (two
//   decimals): "e\r(e·k℃)", and s/√6 with s = √(Σ(x − x̄)²/5).
// The results stand only while every point's six readings are there (a reading not taken is no
// reading of 0, and the computation asks for it first) and every point has its reference value:
// else they are blank. A point beyond the graduation's table, or a graduation without one, has
// no reference value. An input range not running upwards or equal output limits give no
// theoretical output and no result; limits that are not numbers leave them unsaid.
#include "graduation_tables.h"
#include "instrument_oracle.h"
#include "oracle.h"

#include <cmath>

namespace oracle::transmitter {

const QString kTable = QStringLiteral("szwd_subbsq1");

Figures TransmitterFigures(const Stored &record)
{
    using instruments::Decimal;
    Figures out;
    const QString format = instruments::FormatOf(record);
    const tables::Graduation graduation = tables::GraduationOf(record.field(QStringLiteral("fdh")));
    const char *const readingColumns[6] = {"xz11", "xz12", "xz21", "xz22", "xz31", "xz32"};

    struct Point {
        int row;
        double t;
        double x[6];
    };
    QList<Point> points;
    bool blank = false, unreadable = false;
    for (int r = 0; r < record.rows(kTable); ++r) {
        const std::optional<double> t = Number(record.cell(kTable, r, QStringLiteral("bzz")));
        if (!t)
            continue;
        Point p{r, *t, {}};
        for (int i = 0; i < 6; ++i) {
            const QString text = record.cell(kTable, r, QString::fromLatin1(readingColumns[i]));
            const std::optional<double> x = Number(text);
            if (text.trimmed().isEmpty())
                blank = true;
            else if (!x)
                unreadable = true;
            else
                p.x[i] = *x;
        }
        points << p;
    }

    bool allFound = true;
    for (const Point &p : points) {
        const std::optional<double> v = graduation.sensor ? tables::ValueAt(graduation, p.t) : std::nullopt;
        out << Expected{kTable, p.row, QStringLiteral("dlz"), v ? AtFormat(*v, format) : QString()};
        allFound = allFound && (v || !graduation.sensor);
    }

    const std::optional<double> lc0 = Number(record.field(QStringLiteral("lc0")));
    const std::optional<double> lc1 = Number(record.field(QStringLiteral("lc1")));
    const std::optional<double> low = Number(record.field(QStringLiteral("fbl")));
    const std::optional<double> high = Number(record.field(QStringLiteral("yxwc")));
    if (!lc0 || !lc1 || !low || !high)
        return out;
    const bool mapped = *lc1 > *lc0 && !Same10(*low, *high);
    const double k = mapped ? (*lc1 - *lc0) / (*high - *low) : 0;
    for (const Point &p : points) {
        const QString theoretical =
            mapped ? AtFormat(*low + (p.t - *lc0) * (*high - *low) / (*lc1 - *lc0), format) : QString();
        out << Expected{kTable, p.row, QStringLiteral("llz"), theoretical};
        if (unreadable)
            continue;
        QString mean, deviation, error;
        if (!blank && mapped && allFound) {
            double sum = 0;
            for (double x : p.x)
                sum += x;
            const double m = Decimal(sum / 6);
            double squares = 0;
            for (double x : p.x)
                squares += (x - m) * (x - m);
            const double e = Decimal(m - theoretical.toDouble());
            mean = AtFormat(m, format);
            deviation = AtFormat(std::sqrt(squares / 5) / std::sqrt(6.0), format);
            error = AtFormat(e, format) + QStringLiteral("\r(") + AtFormat(Decimal(e * k), QStringLiteral("0.00"))
                    + QStringLiteral("℃)");
        }
        out << Expected{kTable, p.row, QStringLiteral("xavg"), mean}
            << Expected{kTable, p.row, QStringLiteral("xpt"), deviation}
            << Expected{kTable, p.row, QStringLiteral("wc"), error};
    }
    return out;
}

QK_ORACLE(QStringLiteral("温度变送器"), QStringList{kTable}, TransmitterFigures);

} // namespace oracle::transmitter
