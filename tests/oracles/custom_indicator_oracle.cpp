// The custom edition of the digital temperature indicator-controller (record kind
// "数字温度定制版"): the nominal-value points and the on-off control set points as the edition's
// working gives them from the record as stored.
//
// The required accuracy of a value v is the larger of 0.002·v and 1.1 (v signed: below 550 and
// for a negative v it is 1.1), written "±" + value in the value format (scz8, "0.00" when blank).
//
// A point (szwd_sub1, a row with a point jdd): its standard S (bzz; blank or "-" count as 0) gives
// the required accuracy A (dlz). Its four readings, those 是否调整 (bzbclfw) names — as found w11,
// w12, w21, w22 or, "调整后", as left w31, w32, w41, w42 (cycle Ⅰ up, Ⅰ down, Ⅱ up, Ⅱ down) — "-"
// counting as S, are corrected by e (ezhi) when e is not 0: the reading's electrical value from
// the graduation's table, plus e, turned back into a temperature. Each reading's error is S − r';
// the point's error E (wc) is the one of largest size (the earliest on ties), maxz the corrected
// reading that gave it, tzz "不通过" when |E| > A, else "通过"; the upward stroke's error is the
// larger of readings 1 and 3 (1 on ties), the downward's of 2 and 4 (2 on ties), and ismaxcol is
// the point's upper grid row 3 + 2·(its place) when the upward one is strictly larger, else the
// row below. sjzdwc is the E of largest size over the points (the earliest on ties). These stand
// only while every point's four readings are there and the table can correct each of them: else
// blank. e blank or no number leaves them unsaid.
//
// A set point (szwd_sub2, three rows, one a cycle; set point sdd): with C the class (jddj) and R
// = lc1 − lc0, the allowances scz0 "±" + C·0.01·R and scz2 C·0.01·R; each cycle run (循环次数
// bzbbh, 1 to 3) gives the set-point error (U + L)/2 − S and the switching differential |L − U|
// from its upper (qhz2) and lower (sjmaxz2) switching values ("-", and a blank beyond the cycles
// run, counting as S); the set point's error (wc) is the cycle error of largest size and its
// differential (yxwc) the largest (the earliest on ties), in its three rows; scz1 and scz3 the
// largest of them over the set points (from 0, by strictly larger size). Blank while a switching
// value of a cycle run is blank or the range does not run upwards; a class or range that is no
// number leaves them unsaid.
#include "graduation_tables.h"
#include "instrument_oracle.h"
#include "oracle.h"

#include <algorithm>
#include <cmath>

namespace oracle::customindicator {

const QString kPoints = QStringLiteral("szwd_sub1");
const QString kSetPoints = QStringLiteral("szwd_sub2");
const QString kDash = QStringLiteral("-");

QString Required(double v, const QString &format)
{
    const double share = instruments::Decimal(0.002 * v);
    return QStringLiteral("±") + AtFormat(share > 1.1 ? share : 1.1, format);
}

// The corrected reading, or nothing when the table cannot give it.
std::optional<double> Corrected(const tables::Graduation &graduation, double e, double r)
{
    if (e == 0)
        return r;
    const std::optional<double> x = tables::ValueAt(graduation, r);
    if (!x)
        return std::nullopt;
    return tables::TemperatureAt(graduation, *x + e);
}

void Points(const Stored &record, Figures *out)
{
    using instruments::Decimal;
    using instruments::LargerSize;
    const QString format = instruments::FormatOf(record);
    const bool asLeft = record.field(QStringLiteral("bzbclfw")).trimmed() == QStringLiteral("调整后");
    const char *const columns[4] = {asLeft ? "w31" : "w11", asLeft ? "w32" : "w12", asLeft ? "w41" : "w21",
                                    asLeft ? "w42" : "w22"};
    struct Point {
        int row;
        double s;
        QString readings[4];
    };
    QList<Point> points;
    for (int r = 0; r < record.rows(kPoints); ++r) {
        if (record.cell(kPoints, r, QStringLiteral("jdd")).trimmed().isEmpty())
            continue;
        const QString standard = record.cell(kPoints, r, QStringLiteral("bzz")).trimmed();
        Point p{r, 0, {}};
        if (!standard.isEmpty() && standard != kDash) {
            const std::optional<double> s = Number(standard);
            if (!s)
                return;
            p.s = *s;
        }
        for (int k = 0; k < 4; ++k)
            p.readings[k] = record.cell(kPoints, r, QString::fromLatin1(columns[k])).trimmed();
        points << p;
    }
    if (points.isEmpty())
        return;
    for (const Point &p : points)
        *out << Expected{kPoints, p.row, QStringLiteral("dlz"), Required(p.s, format)};

    const std::optional<double> e = Number(record.field(QStringLiteral("ezhi")));
    if (!e)
        return;
    const tables::Graduation graduation = tables::GraduationOf(record.field(QStringLiteral("fdh")));
    bool blank = false;
    struct Result {
        QString error, verdict, maximum, stroke;
    };
    QList<Result> results;
    double largest = 0;
    for (int i = 0; i < points.size(); ++i) {
        const Point &p = points.at(i);
        double corrected[4] = {}, errors[4] = {};
        for (int k = 0; k < 4; ++k) {
            const QString &text = p.readings[k];
            double r = 0;
            if (text.isEmpty()) {
                blank = true;
                continue;
            }
            if (text == kDash) {
                r = p.s;
            } else {
                const std::optional<double> v = Number(text);
                if (!v)
                    return;
                r = *v;
            }
            const std::optional<double> c = Corrected(graduation, *e, r);
            if (!c) {
                blank = true;
                continue;
            }
            corrected[k] = *c;
            errors[k] = Decimal(p.s - *c);
        }
        int worst = 0;
        for (int k = 1; k < 4; ++k)
            if (LargerSize(errors[k], errors[worst]))
                worst = k;
        const double up = LargerSize(errors[2], errors[0]) ? errors[2] : errors[0];
        const double down = LargerSize(errors[3], errors[1]) ? errors[3] : errors[1];
        const double share = Decimal(0.002 * p.s);
        const double required = share > 1.1 ? share : 1.1;
        const int upper = 3 + 2 * i;
        results << Result{AtFormat(errors[worst], format),
                          LargerSize(errors[worst], required) ? QStringLiteral("不通过") : QStringLiteral("通过"),
                          AtFormat(corrected[worst], format), QString::number(LargerSize(up, down) ? upper : upper + 1)};
        if (LargerSize(errors[worst], largest))
            largest = errors[worst];
    }
    for (int i = 0; i < points.size(); ++i) {
        const Result r = blank ? Result{} : results.at(i);
        *out << Expected{kPoints, points.at(i).row, QStringLiteral("wc"), r.error}
             << Expected{kPoints, points.at(i).row, QStringLiteral("tzz"), r.verdict}
             << Expected{kPoints, points.at(i).row, QStringLiteral("maxz"), r.maximum}
             << Expected{kPoints, points.at(i).row, QStringLiteral("ismaxcol"), r.stroke};
    }
    *out << Expected{QString(), -1, QStringLiteral("sjzdwc"), blank ? QString() : AtFormat(largest, format)};
}

void SetPoints(const Stored &record, Figures *out)
{
    using instruments::Decimal;
    using instruments::LargerSize;
    const QString format = instruments::FormatOf(record);
    const int rows = record.rows(kSetPoints);
    if (rows == 0 || rows % 3 != 0)
        return;
    const std::optional<double> c = Number(record.field(QStringLiteral("jddj")));
    const std::optional<double> lc0 = Number(record.field(QStringLiteral("lc0")));
    const std::optional<double> lc1 = Number(record.field(QStringLiteral("lc1")));
    if (!c || !lc0 || !lc1)
        return;
    bool ok = false;
    const int typedCycles = record.field(QStringLiteral("bzbbh")).trimmed().toInt(&ok);
    const int cycles = ok ? std::clamp(typedCycles, 1, 3) : 3;
    const double allowed = Decimal(*c * 0.01 * (*lc1 - *lc0));

    bool blank = false;
    QStringList errors, differentials;
    double largestError = 0, largestDifferential = 0;
    for (int k = 0; k < rows / 3; ++k) {
        const std::optional<double> s = Number(record.cell(kSetPoints, 3 * k, QStringLiteral("sdd")));
        if (!s)
            return;
        double error = 0, differential = 0;
        for (int j = 0; j < 3; ++j) {
            double values[2] = {*s, *s};
            const QString texts[2] = {record.cell(kSetPoints, 3 * k + j, QStringLiteral("qhz2")).trimmed(),
                                      record.cell(kSetPoints, 3 * k + j, QStringLiteral("sjmaxz2")).trimmed()};
            for (int side = 0; side < 2; ++side) {
                if (texts[side] == kDash)
                    continue;
                if (texts[side].isEmpty()) {
                    blank = blank || j < cycles;
                    continue;
                }
                const std::optional<double> v = Number(texts[side]);
                if (!v)
                    return;
                values[side] = *v;
            }
            const double e = Decimal((values[0] + values[1]) / 2 - *s);
            const double d = Decimal(std::fabs(values[1] - values[0]));
            if (j == 0 || LargerSize(e, error))
                error = e;
            if (j == 0 || d > differential)
                differential = d;
        }
        errors << AtFormat(error, format);
        differentials << AtFormat(differential, format);
        if (LargerSize(error, largestError))
            largestError = error;
        if (differential > largestDifferential)
            largestDifferential = differential;
    }
    blank = blank || !(*lc1 > *lc0);
    for (int k = 0; k < rows / 3; ++k)
        for (int j = 0; j < 3; ++j)
            *out << Expected{kSetPoints, 3 * k + j, QStringLiteral("wc"), blank ? QString() : errors.at(k)}
                 << Expected{kSetPoints, 3 * k + j, QStringLiteral("yxwc"), blank ? QString() : differentials.at(k)};
    const auto field = [&](const char *column, const QString &value) {
        *out << Expected{QString(), -1, QString::fromLatin1(column), blank ? QString() : value};
    };
    field("scz0", QStringLiteral("±") + AtFormat(allowed, format));
    field("scz1", AtFormat(largestError, format));
    field("scz2", AtFormat(allowed, format));
    field("scz3", AtFormat(largestDifferential, format));
}

Figures CustomIndicatorFigures(const Stored &record)
{
    Figures out;
    Points(record, &out);
    SetPoints(record, &out);
    return out;
}

QK_ORACLE(QStringLiteral("数字温度定制版"), (QStringList{kPoints, kSetPoints}), CustomIndicatorFigures);

} // namespace oracle::customindicator
