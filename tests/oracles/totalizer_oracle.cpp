// The flow totalizer (流量积算仪, JJG 1003), by the rules of its tests: the errors of the
// instantaneous flow and heat points, of the accumulated flow and heat, of the compensation
// display, output signal and quantity control tables, and their largest errors. Worked here from
// the stored record alone, apart from the program's computations.
//
// - Instantaneous point (szwd_sublljs1): with the standard value bzz and the shown value xsz both
//   there (not blank, not "ˉ"), e1 = (xsz − bzz) × 100 / bzz; with bzz1 and xsz1 also there, e2
//   the same of them; wc is e2 where |e2| > |e1|, else e1, "0.00". sjzdwc: of all e1 and e2, the
//   one of largest magnitude as written (the first on a tie), sign kept, "0.00" ("0.00" without
//   any). The heat error wcrs of bzzrs and xszrs likewise, outside sjzdwc. A point without its
//   values has no error (blank); a cell marked "ˉ" stays so.
// - Accumulated flow: difference l1cz = final l1zzz − initial l1csz at the initial value's
//   decimals; error l1wc = sz1 = (difference − standard l1bzz) × 100 / l1bzz, "0.00". Heat the
//   same of l2*, the difference l2cz as a plain number, into l2wc and sz2. Blank while a reading
//   or the standard is not there.
// - Compensation display (szwd_sublljs2, per channel its theoretical, measured and error rows):
//   error = (measured − theoretical) × 100 / the channel's theoretical value at Amax (z4), "0.00";
//   sz3 the error of largest magnitude (the first on a tie). Output signal (szwd_sublljs3) and
//   quantity control (szwd_sublljs4): error = (measured − theoretical) × 100 / theoretical; sz4
//   and jydz likewise. Beside a blank theoretical or measured value, the error is blank.
// A relative error against a reference of 0 is given no figure: the regulation's tests have no
// relative error there and the program refuses to write one (it names the cell), so nothing the
// record holds there is held against it; nor is any figure of a table whose values are not all
// numbers.
#include "oracle.h"

#include <cmath>

namespace totalizer_oracle {

const QString kPoints = QStringLiteral("szwd_sublljs1");
const QString kCompensation = QStringLiteral("szwd_sublljs2");
const QString kOutput = QStringLiteral("szwd_sublljs3");
const QString kQuantity = QStringLiteral("szwd_sublljs4");
const QString kPercent = QStringLiteral("0.00");

bool Unused(const QString &text)
{
    return text.trimmed() == QStringLiteral("ˉ");
}
bool There(const QString &text)
{
    return !text.trimmed().isEmpty() && !Unused(text);
}

// Largest magnitude as written, the first kept on a tie.
struct Largest {
    bool any = false;
    double value = 0;
    void consider(double e)
    {
        const double shown = oracle::AtFormat(e, kPercent).toDouble();
        if (!any || std::fabs(shown) > std::fabs(value) + 1e-12)
            value = shown;
        any = true;
    }
    QString text() const { return oracle::AtFormat(any ? value : 0, kPercent); }
};

void Instantaneous(const oracle::Stored &s, oracle::Figures &out)
{
    oracle::Figures figures;
    Largest largest;
    // (standard, shown) as numbers; false when either is no number or the standard is 0.
    const auto error = [](const QString &standard, const QString &shown, double *e) {
        const std::optional<double> b = oracle::Number(standard), x = oracle::Number(shown);
        if (!b || !x || oracle::Same10(*b, 0))
            return false;
        *e = (*x - *b) * 100 / *b;
        return true;
    };
    for (int n = 0; n < s.rows(kPoints); ++n) {
        const auto cell = [&](const char *column) { return s.cell(kPoints, n, QLatin1String(column)); };
        if (There(cell("bzz")) && There(cell("xsz"))) {
            double e1 = 0;
            if (!error(cell("bzz"), cell("xsz"), &e1))
                return;
            largest.consider(e1);
            double e = e1;
            if (There(cell("bzz1")) && There(cell("xsz1"))) {
                double e2 = 0;
                if (!error(cell("bzz1"), cell("xsz1"), &e2))
                    return;
                largest.consider(e2);
                if (std::fabs(e2) > std::fabs(e1))
                    e = e2;
            }
            figures << oracle::Expected{kPoints, n, "wc", oracle::AtFormat(e, kPercent)};
        } else if (!Unused(cell("wc"))) {
            figures << oracle::Expected{kPoints, n, "wc", QString()};
        }
        if (There(cell("bzzrs")) && There(cell("xszrs"))) {
            double e = 0;
            if (error(cell("bzzrs"), cell("xszrs"), &e))
                figures << oracle::Expected{kPoints, n, "wcrs", oracle::AtFormat(e, kPercent)};
        } else if (!Unused(cell("wcrs"))) {
            figures << oracle::Expected{kPoints, n, "wcrs", QString()};
        }
    }
    figures << oracle::Expected{{}, -1, "sjzdwc", largest.text()};
    out << figures;
}

int DecimalsOf(const QString &text)
{
    const QString t = text.trimmed();
    const int dot = t.indexOf(u'.');
    return dot < 0 ? 0 : int(t.size() - dot - 1);
}

void Accumulated(const oracle::Stored &s, bool heat, oracle::Figures &out)
{
    const QString p = heat ? QStringLiteral("l2") : QStringLiteral("l1");
    const QString initialText = s.field(p + "csz"), finalText = s.field(p + "zzz"), standardText = s.field(p + "bzz");
    const QString result = heat ? QStringLiteral("sz2") : QStringLiteral("sz1");
    if (initialText.trimmed().isEmpty() || finalText.trimmed().isEmpty() || standardText.trimmed().isEmpty()) {
        for (const QString &column : {p + "cz", p + "wc", result})
            out << oracle::Expected{{}, -1, column, QString()};
        return;
    }
    const std::optional<double> initial = oracle::Number(initialText), final = oracle::Number(finalText),
                                standard = oracle::Number(standardText);
    if (!initial || !final || !standard || oracle::Same10(*standard, 0))
        return;
    const double difference = *final - *initial;
    const int decimals = DecimalsOf(initialText);
    const QString mask = decimals > 0 ? QStringLiteral("0.") + QString(decimals, u'0') : QStringLiteral("0");
    out << oracle::Expected{{}, -1, p + "cz",
                            heat ? QString::number(std::round(difference * 1e10) / 1e10, 'g', 15)
                                 : oracle::AtFormat(difference, mask)};
    const QString error = oracle::AtFormat((difference - *standard) * 100 / *standard, kPercent);
    out << oracle::Expected{{}, -1, p + "wc", error} << oracle::Expected{{}, -1, result, error};
}

// A table of theoretical, measured and error rows from row `top`; `reference` gives a column's
// reference value (nullopt: no figure). False when a value is no number or a reference is 0.
bool TableErrors(const oracle::Stored &s, const QString &table, int top, int columns, bool perCell,
                 Largest *largest, oracle::Figures &out)
{
    bool complete = true;
    const auto z = [](int c) { return QStringLiteral("z%1").arg(c); };
    const QString amaxText = s.cell(table, top, z(columns - 1));
    for (int c = 0; c < columns; ++c) {
        const QString t = s.cell(table, top, z(c)), m = s.cell(table, top + 1, z(c));
        if (t.trimmed().isEmpty() || m.trimmed().isEmpty()) {
            out << oracle::Expected{table, top + 2, z(c), QString()};
            if (!t.trimmed().isEmpty())
                complete = false; // a measured value not there: no largest error yet
            continue;
        }
        const std::optional<double> theoretical = oracle::Number(t), measured = oracle::Number(m);
        const std::optional<double> reference = perCell ? theoretical : oracle::Number(amaxText);
        if (!theoretical || !measured || !reference || oracle::Same10(*reference, 0)) {
            complete = false;
            continue;
        }
        const double e = (*measured - *theoretical) * 100 / *reference;
        out << oracle::Expected{table, top + 2, z(c), oracle::AtFormat(e, kPercent)};
        largest->consider(e);
    }
    return complete;
}

void Tables(const oracle::Stored &s, oracle::Figures &out)
{
    Largest compensation;
    bool complete = true;
    for (int top = 0; top + 2 < s.rows(kCompensation) && top < 9; top += 3)
        complete = TableErrors(s, kCompensation, top, 5, false, &compensation, out) && complete;
    if (complete)
        out << oracle::Expected{{}, -1, "sz3", compensation.text()};
    for (const auto &[table, columns, result] : {std::tuple{kOutput, 5, "sz4"}, std::tuple{kQuantity, 3, "jydz"}}) {
        Largest largest;
        if (s.rows(table) < 3)
            continue;
        if (TableErrors(s, table, 0, columns, true, &largest, out))
            out << oracle::Expected{{}, -1, QLatin1String(result), largest.text()};
    }
}

oracle::Figures Figures(const oracle::Stored &s)
{
    oracle::Figures out;
    Instantaneous(s, out);
    Accumulated(s, false, out);
    Accumulated(s, true, out);
    Tables(s, out);
    return out;
}

} // namespace totalizer_oracle

QK_ORACLE(QStringLiteral("流量积算仪"),
          (QStringList{totalizer_oracle::kPoints, totalizer_oracle::kCompensation, totalizer_oracle::kOutput,
                       totalizer_oracle::kQuantity}),
          totalizer_oracle::Figures);
