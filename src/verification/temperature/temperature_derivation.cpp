/*
 * Supplies the shared steps for working out derived figures: table lookup, correction, rounded
 * point, and a list tagging each value with its button and page. An absent optional means nothing
 * can be said, while an empty string means the place must be blank. ElectricalValue parses its
 * text for ElectricalValueAt, which looks up through TableOf; ElectricalCorrection consults
 * TableOf only when e is not 0.
 */
#include "temperature_derivation.h"

#include "analog_math.h"
#include "numtext.h"
#include "publicfun.h"
#include "reftables.h"

namespace tempderive {

// Keeps only the pointer to the caller's list, which must outlive this object.
FigureList::FigureList(Figures *out, const QString &button, const QString &page)
    : out_(out), button_(button), page_(page)
{
}

void FigureList::cell(const QString &table, int row, const QString &column, const QString &value)
{
    out_->append({{table, row, column}, value, button_, page_});
}

void FigureList::field(const QString &column, const QString &value)
{
    // An empty table name with row -1 marks a record field, not a grid cell.
    out_->append({{QString(), -1, column}, value, button_, page_});
}

std::optional<ReferenceRows> TableOf(const QString &graduation)
{
    const indicator::Sensor sensor = indicator::SensorOf(graduation);
    // Checked silently first: a lookup on a graduation without a table tells the operator.
    if (IsBlank(graduation) || ReferenceTableName(sensor.code, sensor.thermocouple).isEmpty())
        return std::nullopt;
    return analog::ShippedTable(sensor);
}

std::optional<QString> ElectricalValueAt(const QString &graduation, double temperature)
{
    const std::optional<ReferenceRows> table = TableOf(graduation);
    if (!table)
        return std::nullopt;
    double value = 0;
    const indicator::Outcome outcome = analog::NominalValue(*table, temperature, &value);
    // A failure with a message becomes an empty text; one without a message gives no value.
    if (!outcome.ok)
        return outcome.message.isEmpty() ? std::nullopt : std::optional<QString>(QString());
    return FormatFloat(QStringLiteral("0.000"), value);
}

std::optional<QString> ElectricalValue(const QString &graduation, const QString &temperature)
{
    double t = 0;
    if (!ParseDecimal(temperature.trimmed(), &t))
        return std::nullopt;
    return ElectricalValueAt(graduation, t);
}

std::optional<double> CorrectionE(const StoredRecord &record)
{
    double e = 0;
    const QString typed = record.field(QStringLiteral("ezhi"));
    if (IsBlank(typed) || !ParseDecimal(typed.trimmed(), &e))
        return std::nullopt;
    return e;
}

std::optional<indicator::Correction> ElectricalCorrection(const StoredRecord &record)
{
    const std::optional<double> e = CorrectionE(record);
    const QString graduation = record.field(QStringLiteral("fdh"));
    // With e at 0 a missing table does not matter, so the correction is still made.
    if (!e || (*e != 0 && !TableOf(graduation)))
        return std::nullopt;
    return indicator::Correction(indicator::SensorOf(graduation), *e);
}

QString PointAtFormat(double point, const QString &format, double *written)
{
    const QString text = FormatFloat(format, point);
    // Reads the rounded text back, so at "0.0" a point of 16.66 yields 16.7 in both forms.
    ParseDecimal(text, written);
    return text;
}

} // namespace tempderive
