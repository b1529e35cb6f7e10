// JJG 617 digital temperature indicator-controller ("数字温度"): the allowance of 参数计算, the
// electrical values beside the points of the method the record shows and its errors (nominal
// electrical value method: the largest deviation of a point's four readings; transition-point
// method: the resolutions |A1 − A2|, |A1' − A2'| of each cycle and x − A of the cycle of larger
// magnitude), the actual maximum error, and the set-point check's allowances and errors.
#include "temperature_oracle.h"

#include <cmath>

using namespace temporacle;

namespace {

const QString kSzwd1 = QStringLiteral("szwd_sub1");
const QString kSzwd2 = QStringLiteral("szwd_sub2");
const QString kSzwd3 = QStringLiteral("szwd_sub3");

// e as typed, and whether a reading can be moved by it.
std::optional<double> SzwdE(const oracle::Stored &s, const Graduation &graduation)
{
    const std::optional<double> e = oracle::Number(s.field(QStringLiteral("ezhi")));
    if (!e || (*e != 0 && !graduation.valid()))
        return std::nullopt;
    return e;
}

void SzwdNominal(const oracle::Stored &s, const Graduation &graduation, const QString &format, Figures *out)
{
    PointValues(s, graduation, kSzwd1, QStringLiteral("jdd"), out);
    const std::optional<double> e = SzwdE(s, graduation);
    if (!e)
        return;
    const QString readings[4] = {QStringLiteral("w11"), QStringLiteral("w12"), QStringLiteral("w21"), QStringLiteral("w22")};
    const int n = s.rows(kSzwd1);
    QList<bool> blank(n, false);
    QList<std::optional<double>> errors(n);
    for (int i = 0; i < n; ++i) {
        // The point: blank or "-" counts 0.
        const QString pointText = s.cell(kSzwd1, i, QStringLiteral("jdd")).trimmed();
        const std::optional<double> point =
            pointText.isEmpty() || pointText == QStringLiteral("-") ? std::optional<double>(0) : oracle::Number(pointText);
        std::optional<double> kept;
        bool first = true, bad = !point;
        for (const QString &column : readings) {
            const QString text = s.cell(kSzwd1, i, column).trimmed();
            if (text.isEmpty()) {
                blank[i] = true;
                continue;
            }
            // "-": no reading is taken there; it counts the point itself.
            const std::optional<double> reading = text == QStringLiteral("-") ? point : oracle::Number(text);
            const std::optional<double> moved = reading ? graduation.corrected(*reading, *e) : std::nullopt;
            if (!moved || !point) {
                bad = true;
                continue;
            }
            const double deviation = *moved - *point;
            // The first deviation, replaced by a later one only when strictly larger.
            if (first || Larger(deviation, *kept))
                kept = deviation;
            first = false;
        }
        if (!blank[i] && !bad)
            errors[i] = kept;
    }
    const bool complete = !blank.contains(true);
    for (int i = 0; i < n; ++i) {
        if (blank[i])
            out->cell(kSzwd1, i, QStringLiteral("wc"), QString());
        else if (errors[i])
            out->cell(kSzwd1, i, QStringLiteral("wc"), oracle::AtFormat(*errors[i], format));
    }
    if (!complete) {
        out->field(QStringLiteral("sjzdwc"), QString());
        return;
    }
    double largest = 0;
    for (int i = 0; i < n; ++i) {
        if (!errors[i])
            return; // a point that cannot be worked: nothing is said of the largest
        if (i == 0 || Larger(*errors[i], largest))
            largest = *errors[i];
    }
    out->field(QStringLiteral("sjzdwc"), oracle::AtFormat(largest, format));
}

void SzwdTransition(const oracle::Stored &s, const Graduation &graduation, const QString &format, Figures *out)
{
    PointValues(s, graduation, kSzwd3, QStringLiteral("xsz"), out);
    const std::optional<double> e = SzwdE(s, graduation);
    if (!e)
        return;
    const QStringList results{QStringLiteral("fa1"), QStringLiteral("fb1"), QStringLiteral("fa2"), QStringLiteral("fb2"),
                              QStringLiteral("wc1"), QStringLiteral("wc2"), QStringLiteral("wc3"), QStringLiteral("wc4")};
    // Each point's figures follow from its own inputs; the actual maximum error from every point's.
    bool anyBlank = false, anyBad = false;
    double largest = 0;
    bool anyError = false;
    for (int i = 0; i < s.rows(kSzwd3); ++i) {
        bool blank = false, bad = false;
        double a[4][2] = {};
        for (int t = 0; t < 4; ++t)
            for (int c = 0; c < 2; ++c) {
                const QString text = s.cell(kSzwd3, i, QStringLiteral("bzd%1%2").arg(t + 1).arg(c + 1));
                if (!Given(text)) {
                    blank = true;
                    continue;
                }
                const std::optional<double> v = oracle::Number(text);
                const std::optional<double> moved = v ? graduation.corrected(*v, *e) : std::nullopt;
                if (!moved)
                    bad = true;
                else
                    a[t][c] = *moved;
            }
        const std::optional<double> x = oracle::Number(s.cell(kSzwd3, i, QStringLiteral("xsz")));
        if (blank) {
            for (const QString &column : results)
                out->cell(kSzwd3, i, column, QString());
            anyBlank = true;
            continue;
        }
        if (bad || !x) {
            anyBad = true;
            continue;
        }
        // fa1, fb1 are cycle Ⅰ's resolutions, fa2, fb2 cycle Ⅱ's.
        QStringList values;
        for (int c = 0; c < 2; ++c)
            values << oracle::AtFormat(std::fabs(a[0][c] - a[1][c]), format) << oracle::AtFormat(std::fabs(a[2][c] - a[3][c]), format);
        for (int t = 0; t < 4; ++t) {
            const double first = *x - a[t][0], second = *x - a[t][1];
            const QString error = oracle::AtFormat(Larger(first, second) ? first : second, format);
            values << error;
            // The actual maximum error is the largest of the errors as written.
            const double written = *oracle::Number(error);
            if (!anyError || Larger(written, largest))
                largest = written;
            anyError = true;
        }
        for (int k = 0; k < results.size(); ++k)
            out->cell(kSzwd3, i, results[k], values[k]);
    }
    if (anyBlank)
        out->field(QStringLiteral("sjzdwc"), QString());
    else if (!anyBad)
        out->field(QStringLiteral("sjzdwc"), oracle::AtFormat(largest, format));
}

void SzwdSetPoints(const oracle::Stored &s, const QString &format, Figures *out)
{
    double lower = 0, upper = 0;
    const std::optional<double> resolution = oracle::Number(s.field(QStringLiteral("fbl")));
    const std::optional<double> a = oracle::Number(s.field(QStringLiteral("zdyxwc")));
    if (!Range(s, &lower, &upper) || !resolution || !a)
        return; // the computation refuses on its fields
    const QString allowedError = QStringLiteral("±") + General(*a * 0.01 * (upper - lower) + *resolution);
    const QString allowedSwitching = General(*a * 0.01 * (upper - lower));
    SwitchingFigures(s, kSzwd2, allowedError, allowedSwitching, format, out);
}

oracle::Figures SzwdOracle(const oracle::Stored &s)
{
    Figures out;
    const QString format = ValueFormat(s);
    if (const std::optional<QString> allowance = DigitalAllowance(s))
        out.field(QStringLiteral("yxwc"), *allowance);
    const Graduation graduation(s.field(QStringLiteral("fdh")));
    if (s.field(QStringLiteral("jdff")) == QStringLiteral("寻找转换点法"))
        SzwdTransition(s, graduation, format, &out);
    else
        SzwdNominal(s, graduation, format, &out);
    SzwdSetPoints(s, format, &out);
    return out.all();
}

const QStringList kSzwdTables{kSzwd1, kSzwd2, kSzwd3};

} // namespace

QK_ORACLE(QStringLiteral("数字温度"), kSzwdTables, SzwdOracle);
