/*
 * Works out expected figures for temperature records from the stored texts and the graduation
 * tables in the database behind dm->ADOC. A Graduation finds its table name once, when built, and
 * then queries the database anew for each lookup, so the connection is needed throughout its life.
 * The functions below it parse record fields, do the arithmetic and append results to a caller's
 * Figures collector. Two outcomes must stay apart: an empty text appended is a claim that the
 * place is blank, while nullopt or nothing appended makes no claim.
 */
#include "temperature_oracle.h"

#include "dblink.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace temporacle {

namespace {

// The tables the database holds, by their names in lower case.
QHash<QString, QString> TemperatureTableNames()
{
    // Keys are lower case so a code matches whatever its case, and values keep the database's own
    // spelling. A failed query leaves the map empty, which makes the graduation being built
    // invalid.
    QHash<QString, QString> names;
    QSqlQuery q(dm->ADOC);
    if (q.exec(QStringLiteral("select name from sqlite_master where type = 'table'")))
        while (q.next())
            names.insert(q.value(0).toString().toLower(), q.value(0).toString());
    return names;
}

// Removes binary noise beyond ten decimals, so 0.1 + 0.2 becomes 0.3 again.
double TemperatureRound10(double value)
{
    return std::round(value * 1e10) / 1e10;
}

} // namespace

Graduation::Graduation(const QString &fdh)
{
    const QString text = fdh.trimmed();
    // Drops the first four characters: the three of "热电偶" and one more. A text of four characters
    // or fewer leaves no code, so table_ stays empty and valid() is false.
    const QString code = text.mid(4).trimmed();
    if (code.isEmpty())
        return;
    const QString wanted = (text.startsWith(QStringLiteral("热电偶")) ? QStringLiteral("OO_") : QStringLiteral("OZ_")) + code;
    // The name enters a statement only as one of the database's own table names.
    table_ = TemperatureTableNames().value(wanted.toLower());
}

// A table name cannot be a bound parameter, so it is spliced in; callers check valid() first, as
// an empty name would give a malformed statement.
std::optional<double> Graduation::row(qint64 temp) const
{
    QSqlQuery q(dm->ADOC);
    q.prepare(QStringLiteral("select v from %1 where temp = ?").arg(table_));
    q.addBindValue(temp);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toDouble();
}

std::optional<double> Graduation::value(double t) const
{
    if (!valid())
        return std::nullopt;
    // Without this a sum landing just under 8, such as 7.999999999999999, would floor to 7 and
    // miss the whole-degree case below. floor also goes down for negatives: −0.5 lies between rows
    // −1 and 0.
    t = TemperatureRound10(t);
    const double n = std::floor(t);
    const std::optional<double> a = row(qint64(n));
    if (!a)
        return std::nullopt;
    // Returning here lets the table's last row have a value, since no row follows it.
    if (t == n)
        return a;
    const std::optional<double> b = row(qint64(n) + 1);
    if (!b)
        return std::nullopt;
    return *a + (*b - *a) * (t - n);
}

std::optional<double> Graduation::temperature(double x) const
{
    if (!valid())
        return std::nullopt;
    QSqlQuery low(dm->ADOC), high(dm->ADOC);
    low.prepare(QStringLiteral("select temp, v from %1 where v <= ? order by temp desc limit 1").arg(table_));
    low.addBindValue(x);
    high.prepare(QStringLiteral("select temp, v from %1 where v > ? order by temp limit 1").arg(table_));
    high.addBindValue(x);
    if (!low.exec() || !low.next())
        return std::nullopt;
    const double t0 = low.value(0).toDouble(), x0 = low.value(1).toDouble();
    // At the top of the table only an exact match with the last v has a temperature.
    if (!high.exec() || !high.next())
        return x == x0 ? std::optional<double>(t0) : std::nullopt;
    const double t1 = high.value(0).toDouble(), x1 = high.value(1).toDouble();
    // The two conditions give x0 ≤ x < x1, so the divisor is above zero.
    return t0 + (t1 - t0) / (x1 - x0) * (x - x0);
}

std::optional<double> Graduation::corrected(double t, double e) const
{
    // Needs no lookup, so t comes back unchanged even with an invalid graduation or a t beyond the
    // table.
    if (e == 0)
        return t;
    const std::optional<double> x = value(t);
    if (!x)
        return std::nullopt;
    return temperature(*x + e);
}

QString General(double value)
{
    // 15 significant digits written out without an exponent, then no trailing zeros.
    const double rounded = QString::number(value, 'g', 15).toDouble();
    // Digits before the point, zero or negative for small fractions: 123.45 gives 3, hence 12
    // decimals, and 0.005 gives −2, hence 17. Zero has no logarithm and is set to 1.
    const int whole = rounded == 0 ? 1 : int(std::floor(std::log10(std::fabs(rounded)))) + 1;
    QString text = QString::number(rounded, 'f', std::clamp(15 - whole, 0, 30));
    // The test for a point ends the loop once the point itself is gone, so 100.000 becomes 100 and
    // not 1.
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
        text.chop(1);
    if (text == QStringLiteral("-0"))
        text = QStringLiteral("0");
    return text;
}

void Figures::cell(const QString &table, int row, const QString &column, const QString &value)
{
    out_.append({table, row, column, value});
}

void Figures::field(const QString &column, const QString &value)
{
    // An empty table name with row −1 marks a field of the record itself, not a table cell.
    out_.append({QString(), -1, column, value});
}

QString ValueFormat(const oracle::Stored &stored)
{
    const QString mask = stored.field(QStringLiteral("scz8")).trimmed();
    return mask.isEmpty() ? QStringLiteral("0.00") : mask;
}

bool Range(const oracle::Stored &stored, double *lower, double *upper)
{
    const std::optional<double> a = oracle::Number(stored.field(QStringLiteral("lc0")));
    const std::optional<double> b = oracle::Number(stored.field(QStringLiteral("lc1")));
    // Refusing equal and reversed limits keeps the span positive for callers; the outputs are
    // untouched on failure.
    if (!a || !b || oracle::Same10(*a, *b) || *b < *a)
        return false;
    *lower = *a;
    *upper = *b;
    return true;
}

std::optional<QString> DigitalAllowance(const oracle::Stored &s)
{
    const QString mode = s.field(QStringLiteral("jiezhi")).trimmed();
    double lower = 0, upper = 0;
    if (mode.isEmpty() || !Range(s, &lower, &upper))
        return std::nullopt;
    // With range 0 to 200, zdyxwc 0.5 and fbl 0.1 this gives 0.5 × 0.01 × 200 + 0.1, "±1.1". Any
    // other non-blank mode takes the class branch.
    if (mode == QStringLiteral("按分辨力计算")) {
        const std::optional<double> resolution = oracle::Number(s.field(QStringLiteral("fbl")));
        const std::optional<double> a = oracle::Number(s.field(QStringLiteral("zdyxwc")));
        if (!resolution || !a)
            return std::nullopt;
        return QStringLiteral("±") + General(*a * 0.01 * (upper - lower) + *resolution);
    }
    const std::optional<double> accuracyClass = oracle::Number(s.field(QStringLiteral("jddj")));
    if (!accuracyClass)
        return std::nullopt;
    return QStringLiteral("±") + General(*accuracyClass * 0.01 * (upper - lower));
}

void AnalogAllowances(const oracle::Stored &s, Figures *out)
{
    double lower = 0, upper = 0;
    const std::optional<double> a = oracle::Number(s.field(QStringLiteral("jddj")));
    // fbl need only be non-blank; its text is not parsed.
    if (!Given(s.field(QStringLiteral("fbl"))) || !Range(s, &lower, &upper) || !a)
        return;
    out->field(QStringLiteral("zdyxwc"), QStringLiteral("±") + General(*a * 0.01 * (upper - lower)));
    out->field(QStringLiteral("yxwc"), QStringLiteral("±") + General(*a * 0.005 * (upper - lower)));
}

namespace {
// The value at t, "0.000", or blank beyond the table.
QString TemperatureValueText(const Graduation &graduation, double t)
{
    const std::optional<double> v = graduation.value(t);
    return v ? oracle::AtFormat(*v, QStringLiteral("0.000")) : QString();
}
} // namespace

void PointValues(const oracle::Stored &s, const Graduation &graduation, const QString &table,
                 const QString &pointColumn, Figures *out)
{
    // An invalid graduation ends the loop at once, so no cell is claimed, whereas a point outside
    // a valid table is claimed blank.
    for (int i = 0; i < s.rows(table) && graduation.valid(); ++i)
        if (const std::optional<double> t = oracle::Number(s.cell(table, i, pointColumn)))
            out->cell(table, i, QStringLiteral("dlz"), TemperatureValueText(graduation, *t));
}

void MarkValues(const oracle::Stored &s, const Graduation &graduation, const QString &table, Figures *out)
{
    for (int i = 0; i < s.rows(table) && graduation.valid(); ++i) {
        const std::optional<double> setValue = oracle::Number(s.cell(table, i, QStringLiteral("bzz")));
        // A row whose set value is no number is skipped whole. With bzz 100 and pc2 −0.5, dlz2 is
        // the value at 99.5.
        for (int b = 0; setValue && b < 3; ++b)
            if (const std::optional<double> mark = oracle::Number(s.cell(table, i, QStringLiteral("pc%1").arg(b + 1))))
                out->cell(table, i, QStringLiteral("dlz%1").arg(b + 1), TemperatureValueText(graduation, *setValue + *mark));
    }
}

void SwitchingFigures(const oracle::Stored &s, const QString &table, const QString &allowedError,
                      const QString &allowedSwitching, const QString &format, Figures *out)
{
    const int n = s.rows(table);
    // An empty entry whose blank flag is false means a text that is no number: that row gets its
    // allowances but no claim about its figures.
    QList<std::optional<std::pair<double, double>>> errors(n);
    QList<bool> blank(n, false);
    for (int i = 0; i < n; ++i) {
        const QString setText = s.cell(table, i, QStringLiteral("sdd"));
        const QString upText = s.cell(table, i, QStringLiteral("qhz1")), downText = s.cell(table, i, QStringLiteral("qhz2"));
        blank[i] = !Given(upText) || !Given(downText);
        const std::optional<double> setPoint = oracle::Number(setText), up = oracle::Number(upText),
                                    down = oracle::Number(downText);
        // Set point 100 with switching values 101 and 99.4 gives an error of 0.2 and a difference
        // of 1.6.
        if (!blank[i] && setPoint && up && down)
            errors[i] = std::pair{(*up + *down) / 2 - *setPoint, std::fabs(*up - *down)};
    }
    for (int i = 0; i < n; ++i) {
        if (!Given(s.cell(table, i, QStringLiteral("sdd"))))
            continue;
        out->cell(table, i, QStringLiteral("wc"), allowedError);
        out->cell(table, i, QStringLiteral("yxwc"), allowedSwitching);
        // Blankness is judged row by row, so one unfinished row leaves the others' figures
        // standing.
        if (blank[i]) {
            out->cell(table, i, QStringLiteral("sjmaxz1"), QString());
            out->cell(table, i, QStringLiteral("sjmaxz2"), QString());
        } else if (errors[i]) {
            out->cell(table, i, QStringLiteral("sjmaxz1"), oracle::AtFormat(errors[i]->first, format));
            out->cell(table, i, QStringLiteral("sjmaxz2"), oracle::AtFormat(errors[i]->second, format));
        }
    }
}

} // namespace temporacle
