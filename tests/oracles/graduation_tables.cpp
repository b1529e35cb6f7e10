/*
 * Looks up sensor reference values in both directions over the connection dm->ADOC. A signal name
 * is first parsed into a Graduation, which TableOf turns into a table name; an empty name ends the
 * lookup with nothing. The temperature and value lookups then fetch at most two neighbouring rows
 * and interpolate between them. Nothing is cached, so each lookup queries the database again.
 */
#include "graduation_tables.h"

#include "dblink.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <cmath>

namespace oracle::tables {

namespace rows {

// The graduations whose tables the database ships, as the statements name them; a code outside
// these lists never reaches a statement.
const QStringList kThermocouples{"S", "R", "B", "K", "N", "E", "J", "T", "Wre5-26"};
const QStringList kResistances{"Pt10", "Pt50", "Pt100", "Pt200", "Pt400", "Pt500", "Pt1000"};

// The result uses the list's own spelling, so "pt100" gives "OZ_Pt100". It is pasted into the SQL,
// since a table name cannot be bound as a parameter.
QString TableOf(const Graduation &g)
{
    if (!g.sensor)
        return {};
    QString code = g.code;
    if (g.thermocouple && code.compare(QStringLiteral("WR5-26"), Qt::CaseInsensitive) == 0)
        code = QStringLiteral("Wre5-26");
    const QStringList &known = g.thermocouple ? kThermocouples : kResistances;
    for (const QString &name : known)
        if (name.compare(code, Qt::CaseInsensitive) == 0)
            return (g.thermocouple ? QStringLiteral("OO_") : QStringLiteral("OZ_")) + name;
    return {};
}

// A failed statement and an absent row both give nothing, so callers cannot tell them apart.
std::optional<double> RowValue(const QString &table, qint64 temp)
{
    QSqlQuery q(dm->ADOC);
    q.prepare(QStringLiteral("select v from %1 where temp = ?").arg(table));
    q.addBindValue(temp);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toDouble();
}

// One row by a condition on v: its temperature and value.
std::optional<std::pair<double, double>> RowBy(const QString &table, const QString &condition, double x)
{
    QSqlQuery q(dm->ADOC);
    // The condition becomes part of the SQL, so it must be fixed text with exactly one
    // placeholder, filled by x.
    q.prepare(QStringLiteral("select temp, v from %1 where %2").arg(table, condition));
    q.addBindValue(x);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return std::pair{q.value(0).toDouble(), q.value(1).toDouble()};
}

} // namespace rows

using rows::RowBy;
using rows::RowValue;
using rows::TableOf;

Graduation GraduationOf(const QString &signalName)
{
    const QString text = signalName.trimmed();
    Graduation g;
    for (const QString &kind : {QStringLiteral("热电偶"), QStringLiteral("热电阻")})
        if (text.startsWith(kind)) {
            // Set for any code after the prefix; an unknown one is only turned away later, by
            // TableOf.
            g.sensor = true;
            g.thermocouple = kind == QStringLiteral("热电偶");
            g.code = text.mid(kind.size()).trimmed();
        }
    return g;
}

std::optional<double> ValueAt(const Graduation &graduation, double t)
{
    const QString table = TableOf(graduation);
    if (table.isEmpty())
        return std::nullopt;
    // A temperature typed as a decimal is whole when it is whole to 10 decimals.
    const double clean = std::round(t * 1e10) / 1e10;
    // Floor, not truncation, keeps the fraction positive below zero: −0.5 uses rows −1 and 0 with
    // fraction 0.5.
    const double n = std::floor(clean);
    const std::optional<double> low = RowValue(table, qint64(n));
    if (!low)
        return std::nullopt;
    // A whole degree needs no row above, so the table's last row still has a value.
    if (clean == n)
        return low;
    const std::optional<double> high = RowValue(table, qint64(n) + 1);
    if (!high)
        return std::nullopt;
    return *low + (*high - *low) * (clean - n);
}

std::optional<double> TemperatureAt(const Graduation &graduation, double x)
{
    const QString table = TableOf(graduation);
    if (table.isEmpty())
        return std::nullopt;
    const auto low = RowBy(table, QStringLiteral("v <= ? order by temp desc limit 1"), x);
    const auto high = RowBy(table, QStringLiteral("v > ? order by temp limit 1"), x);
    if (!low)
        return std::nullopt;
    if (!high)
        return low->second == x ? std::optional<double>(low->first) : std::nullopt;
    // The divisor is above zero, because low's value is ≤ x and high's is > x.
    return low->first + (high->first - low->first) / (high->second - low->second) * (x - low->second);
}

} // namespace oracle::tables
