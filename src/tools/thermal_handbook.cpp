/*
 * Converts between temperatures and thermocouple or resistance-thermometer table values, and
 * describes which graduation tables exist and what they span. ConvertHandbook does only the
 * arithmetic and reaches the tables through the two functions it is handed, which ReferenceLookups
 * builds for one graduation. Temperatures go to the lookups in ℃ and are converted from and to the
 * chosen unit around them.
 */
#include "thermal_handbook.h"

#include "converters.h"
#include "dblink.h"
#include "numtext.h"
#include "reftables.h"

#include <QSqlQuery>

QStringList AvailableGraduations(const QStringList &databaseTables, bool thermocouple)
{
    QStringList names;
    for (const GraduationInfo &g : KnownGraduations()) {
        if (g.thermocouple != thermocouple || !g.hasTable)
            continue;
        // The shipped list alone is not enough: the database at hand must hold the table too,
        // whatever the case of its name.
        if (databaseTables.contains(ReferenceTableName(g.name, thermocouple), Qt::CaseInsensitive))
            names << g.name;
    }
    return names;
}

QString TableRangeText(const QString &graduation, bool thermocouple, int temperatureUnit)
{
    const QString table = ReferenceTableName(graduation, thermocouple);
    if (table.isEmpty())
        return QString();
    QSqlQuery q(dm->ADOC);
    // A table name cannot be a bound parameter, so it is quoted into the text.
    const QString sql = QStringLiteral("select max(temp) as tm,min(temp) as tn,max(v)  as vm, min(v)  as vn from %1")
                            .arg(QuoteIdentifier(table));
    if (!dm->OpenQuery(q, sql) || !q.next())
        return QString();
    // Reads the row q stands on, so it may run only after next() has succeeded.
    const auto temp = [&](const char *field) {
        return FormatFloat(QStringLiteral("0.00"), converters::FromCelsius(temperatureUnit, q.value(field).toDouble()));
    };
    const QString unit = converters::TemperatureUnitTexts().value(temperatureUnit);
    return temp("tn") + QStringLiteral("～") + temp("tm") + QStringLiteral("  ") + unit + QLatin1Char('\n') +
           GeneralNumberText(q.value("vn").toDouble()) + QStringLiteral("～") + GeneralNumberText(q.value("vm").toDouble()) +
           QLatin1Char(' ') + (thermocouple ? QStringLiteral("mV") : QStringLiteral("Ω"));
}

HandbookLookups ReferenceLookups(const QString &graduation, bool thermocouple)
{
    HandbookLookups l;
    // Both functions keep their own copy of the graduation and stay valid after this call returns.
    l.valueAt = [graduation, thermocouple](double t) { return LookUpReferenceValue(graduation, thermocouple, t); };
    l.temperatureAt = [graduation, thermocouple](double e) -> std::optional<TableTemperature> {
        bool ok = false, inside = false;
        TableTemperature t;
        t.celsius = ReferenceTableTemperature(graduation, thermocouple, e, &ok, &inside);
        if (!ok)
            return std::nullopt;
        t.clamped = !inside;
        if (t.clamped)
            t.notice = ClampedTemperatureMessage(e, graduation, thermocouple, t.celsius);
        return t;
    };
    return l;
}

HandbookResult ConvertHandbook(const HandbookInput &in, const HandbookLookups &lookups)
{
    HandbookResult res;
    if (in.direction == HandbookDirection::None) {
        res.ok = true;
        return res;
    }
    double ecj = 0;
    if (in.compensate) {
        // Worked out before the direction is chosen because both branches use it; without
        // compensation ecj stays 0 and changes nothing.
        const ReferenceTableResult v = lookups.valueAt(converters::ToCelsius(in.unit, in.coldJunction));
        if (!v.found()) {
            res.refusal = v.refusal;
            return res;
        }
        ecj = v.value;
        res.coldJunctionValue = ecj;
    }
    if (in.direction == HandbookDirection::FromValue) {
        // Output and measurement alike: the table value is the reading plus the cold junction.
        const double e = in.value + ecj;
        const auto t = lookups.temperatureAt(e);
        // A failed reverse lookup leaves ok false with an empty refusal, unlike a failed value
        // lookup, which passes its refusal on.
        if (!t)
            return res;
        res.valueAtTemperature = e;
        res.temperature = converters::FromCelsius(in.unit, t->celsius);
        res.notice = t->notice;
    } else {
        const ReferenceTableResult e = lookups.valueAt(converters::ToCelsius(in.unit, in.temperature));
        if (!e.found()) {
            res.refusal = e.refusal;
            return res;
        }
        res.valueAtTemperature = e.value;
        // The reverse of the other branch: a table value of 4.1 mV with a cold junction worth 0.8
        // mV gives 3.3 mV.
        res.value = e.value - ecj;
        if (in.leadCompensation) {
            // The leads add to the measured resistance, so they come off before the lookup: 110 Ω
            // with 2 Ω of leads is read back as 108 Ω.
            const auto t = lookups.temperatureAt(*res.value - in.leadResistance);
            if (!t)
                return res;
            res.outputTemperature = t->celsius;
            res.notice = t->notice;
        }
    }
    res.ok = true;
    return res;
}
