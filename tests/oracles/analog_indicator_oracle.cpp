// JJG 951 analog temperature indicator-controller ("模拟温度"): the permissible basic error and
// hysteresis of 参数计算 (a % and a/2 % of the span), the electrical values beside the scale
// lines of the indication method the record shows, their basic errors and hysteresis with the
// largest of each, and the on-off check's allowances and errors.
#include "temperature_oracle.h"

#include <cmath>

using namespace temporacle;

namespace {

// Each indication method works on its own grid, szwd_submn1 for the deviation method and
// szwd_submn3 for the full-range one; the on-off check uses szwd_sub2 whichever method is shown.
const QString kMnwdLines = QStringLiteral("szwd_submn1");
const QString kMnwdScale = QStringLiteral("szwd_submn3");
const QString kMnwdOnOff = QStringLiteral("szwd_sub2");

// The value of largest magnitude among the values written (the first kept on a tie), 0 when
// there is none.
QString MnwdLargest(const QStringList &written, const QString &format)
{
    // The texts come already rounded to the record's format, so the summary is picked from the
    // same figures the grid shows. For "0.3", "-0.5", "0.5" the result is -0.5, sign kept.
    double kept = 0;
    bool any = false;
    for (const QString &text : written)
        if (const std::optional<double> v = oracle::Number(text)) {
            if (!any || Larger(*v, kept))
                kept = *v;
            any = true;
        }
    return oracle::AtFormat(kept, format);
}

// The largest error and hysteresis of the method shown.
void MnwdSummary(bool complete, bool computable, const QStringList &errors, const QStringList &hysteresis,
                 const QString &format, Figures *out)
{
    // Three outcomes: a blank reading in any row expects both fields empty; a row that is filled
    // but holds a non-number leaves both fields without an expected value; otherwise the largest
    // figures are written. A grid without rows counts as complete and gives 0 at the format.
    if (!complete) {
        out->field(QStringLiteral("sjzdwc"), QString());
        out->field(QStringLiteral("lmd"), QString());
    } else if (computable) {
        out->field(QStringLiteral("sjzdwc"), MnwdLargest(errors, format));
        out->field(QStringLiteral("lmd"), MnwdLargest(hysteresis, format));
    }
}

void MnwdDeviation(const oracle::Stored &s, const Graduation &graduation, const QString &format, Figures *out)
{
    const int n = s.rows(kMnwdLines);
    // Runs before e is looked at, so the electrical values are still expected when e is missing
    // and the errors cannot be worked.
    MarkValues(s, graduation, kMnwdLines, out);
    const std::optional<double> e = oracle::Number(s.field(QStringLiteral("ezhi")));
    if (!e)
        return;
    QList<bool> blank(n, false);
    QList<QStringList> results(n); // wc1..wc9, hcwc
    bool computable = true;
    for (int i = 0; i < n; ++i) {
        // Rows 0-2 at the mark pc1, 3-5 at pc2, 6-8 at pc3; rising readings xz11..xz16 on rows
        // 0-5, falling xz21..xz26 on rows 3-8.
        double up[9] = {}, down[9] = {};
        // up[6..8] and down[0..2] are never read in and stay 0; the choice of error by k below
        // keeps them out of the results.
        bool bad = false;
        for (int k = 0; k < 6; ++k) {
            const QString rising = s.cell(kMnwdLines, i, QStringLiteral("xz1%1").arg(k + 1));
            const QString falling = s.cell(kMnwdLines, i, QStringLiteral("xz2%1").arg(k + 1));
            if (!Given(rising) || !Given(falling))
                blank[i] = true;
            const std::optional<double> u = oracle::Number(rising), w = oracle::Number(falling);
            // A blank cell and a cell with unreadable text are kept apart: the first empties the
            // row's figures, the second leaves them without an expected value.
            bad = bad || (Given(rising) && !u) || (Given(falling) && !w);
            up[k] = u.value_or(0);
            down[k + 3] = w.value_or(0);
        }
        // The set value and the marks: blank counts 0.
        const auto zeroOrNumber = [&](const QString &text) {
            return Given(text) ? oracle::Number(text) : std::optional<double>(0);
        };
        const std::optional<double> setValue = zeroOrNumber(s.cell(kMnwdLines, i, QStringLiteral("bzz")));
        double marks[3] = {};
        for (int b = 0; b < 3; ++b) {
            const std::optional<double> mark = zeroOrNumber(s.cell(kMnwdLines, i, QStringLiteral("pc%1").arg(b + 1)));
            bad = bad || !mark;
            marks[b] = mark.value_or(0);
        }
        // Tested before bad, so a row with both a blank and an unreadable cell counts as blank and
        // does not clear computable.
        if (blank[i])
            continue;
        if (bad || !setValue) {
            computable = false;
            continue;
        }
        // k / 3 is integer division, giving rows 0-2, 3-5 and 6-8 their mark. With set value 100,
        // pc2 = 0, e = 0.5, rising 99.2 and falling 100.1, row 4 has the errors 0.3 and -0.6, and
        // -0.6 is written.
        for (int k = 0; k < 9; ++k) {
            const double target = *setValue + marks[k / 3];
            const double rising = target - (up[k] + *e), falling = target - (down[k] + *e);
            // Rows 3-5 take the falling error only when it is larger (the rising one on a tie).
            const double error = k < 3 ? rising : k >= 6 ? falling : Larger(falling, rising) ? falling : rising;
            results[i] << oracle::AtFormat(error, format);
        }
        // Only rows 3-5 have readings of both strokes. e would be added to both and cancels, so
        // the bare readings are subtracted; 99.2 and 100.1 give 0.9, always without a sign.
        double hysteresis = 0;
        for (int k = 3; k < 6; ++k)
            hysteresis = std::max(hysteresis, std::fabs(down[k] - up[k]));
        results[i] << oracle::AtFormat(hysteresis, format);
    }
    const bool complete = !blank.contains(true);
    QStringList errors, hysteresis;
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 10; ++k) {
            const QString column = k < 9 ? QStringLiteral("wc%1").arg(k + 1) : QStringLiteral("hcwc");
            if (blank[i])
                out->cell(kMnwdLines, i, column, QString());
            else if (!results[i].isEmpty())
                out->cell(kMnwdLines, i, column, results[i][k]);
        }
        // Only worked rows have results, so blank and unreadable rows add nothing to the summary
        // lists.
        if (!results[i].isEmpty()) {
            errors << results[i].mid(0, 9);
            hysteresis << results[i][9];
        }
    }
    MnwdSummary(complete, computable, errors, hysteresis, format, out);
}

void MnwdFullRange(const oracle::Stored &s, const Graduation &graduation, const QString &format, Figures *out)
{
    const int n = s.rows(kMnwdScale);
    PointValues(s, graduation, kMnwdScale, QStringLiteral("bzz"), out);
    const std::optional<double> e = oracle::Number(s.field(QStringLiteral("ezhi")));
    if (!e)
        return;
    QList<bool> blank(n, false);
    QList<QStringList> results(n); // wc1..wc3, hcwc
    bool computable = true;
    for (int i = 0; i < n; ++i) {
        const QString scale = s.cell(kMnwdScale, i, QStringLiteral("bzz"));
        const std::optional<double> t = Given(scale) ? oracle::Number(scale) : std::optional<double>(0);
        // A blank scale point counts as 0, while unreadable text there spoils the whole row.
        bool bad = !t;
        double hysteresis = 0;
        QStringList row;
        for (int k = 0; k < 3; ++k) {
            const QString rising = s.cell(kMnwdScale, i, QStringLiteral("xz1%1").arg(k + 1));
            const QString falling = s.cell(kMnwdScale, i, QStringLiteral("xz2%1").arg(k + 1));
            if (!Given(rising) || !Given(falling)) {
                blank[i] = true;
                // Skipping a cycle leaves row short, but blank or bad is then set and the row is
                // dropped below, so a stored result always has its four entries.
                continue;
            }
            const std::optional<double> u = oracle::Number(rising), w = oracle::Number(falling);
            if (!u || !w || !t) {
                bad = true;
                continue;
            }
            // e is added to the reading before it is taken from the scale point. With t = 100, e =
            // 0.5, rising 99.2 and falling 99.9, the errors are 0.3 and -0.4, so -0.4 is written
            // and the difference is 99.7 - 100.4 = -0.7.
            const double up = *t - (*u + *e), down = *t - (*w + *e);
            row << oracle::AtFormat(Larger(down, up) ? down : up, format);
            // The signed difference of largest magnitude over the cycles, from 0.
            const double difference = (*u + *e) - (*w + *e);
            // The sign is kept here, unlike in the deviation method, so hcwc and lmd can be
            // negative.
            if (Larger(difference, hysteresis))
                hysteresis = difference;
        }
        if (blank[i])
            continue;
        if (bad) {
            computable = false;
            continue;
        }
        results[i] = row << oracle::AtFormat(hysteresis, format);
    }
    const bool complete = !blank.contains(true);
    QStringList errors, hysteresis;
    const QStringList columns{QStringLiteral("wc1"), QStringLiteral("wc2"), QStringLiteral("wc3"), QStringLiteral("hcwc")};
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 4; ++k) {
            if (blank[i])
                out->cell(kMnwdScale, i, columns[k], QString());
            else if (!results[i].isEmpty())
                out->cell(kMnwdScale, i, columns[k], results[i][k]);
        }
        if (!results[i].isEmpty()) {
            errors << results[i].mid(0, 3);
            hysteresis << results[i][3];
        }
    }
    MnwdSummary(complete, computable, errors, hysteresis, format, out);
}

void MnwdOnOff(const oracle::Stored &s, const QString &format, Figures *out)
{
    double lower = 0, upper = 0;
    const std::optional<double> a = oracle::Number(s.field(QStringLiteral("jddj")));
    // Without a usable range or a numeric jddj, no on-off figure is expected at all.
    if (!Range(s, &lower, &upper) || !a)
        return;
    // The permissible set-point error is the basic error's text as the record holds it.
    const QString allowedError = s.field(QStringLiteral("zdyxwc"));
    // Half of a % of the span: a = 1 over 0 to 400 gives 1 × 0.005 × 400 = 2.
    const QString allowedSwitching = General(*a * 0.005 * (upper - lower));
    SwitchingFigures(s, kMnwdOnOff, allowedError, allowedSwitching, format, out);
}

oracle::Figures MnwdOracle(const oracle::Stored &s)
{
    Figures out;
    const QString format = ValueFormat(s);
    AnalogAllowances(s, &out);
    const Graduation graduation(s.field(QStringLiteral("fdh")));
    // Any other text in jdff, blank included, takes the deviation method.
    if (s.field(QStringLiteral("jdff")) == QStringLiteral("全量程指示"))
        MnwdFullRange(s, graduation, format, &out);
    else
        MnwdDeviation(s, graduation, format, &out);
    // Reads its allowed error from the stored record, not from what was gathered in out, so it
    // does not depend on the steps above.
    MnwdOnOff(s, format, &out);
    return out.all();
}

const QStringList kMnwdTables{kMnwdScale, kMnwdOnOff, kMnwdLines};

} // namespace

QK_ORACLE(QStringLiteral("模拟温度"), kMnwdTables, MnwdOracle);
