#include "temperature_derivation.h"

#include "analog_math.h"
#include "numtext.h"
#include "publicfun.h"
#include "reftables.h"

namespace tempderive {

FigureList::FigureList(const StoredRecord &record, Figures *out, const QString &button, const QString &page)
    : record_(record), out_(out), button_(button), page_(page)
{
}

void FigureList::cell(const QString &table, int row, const QString &column, const QString &value, Written written)
{
    add({table, row, column}, record_.cell(table, row, column), value, written);
}

void FigureList::field(const QString &column, const QString &value, Written written)
{
    add({QString(), -1, column}, record_.field(column), value, written);
}

void FigureList::add(const derivation::Place &place, const QString &stored, const QString &value, Written written)
{
    QString figure;
    switch (written) {
    case Written::Now:
        figure = value;
        break;
    case Written::WhenComplete:
        // Not worked yet, or worked from the readings it stands beside.
        figure = IsBlank(stored) ? QString() : value;
        break;
    case Written::Blank:
        break;
    }
    out_->append({place, figure, button_, page_});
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
    if (!e || (*e != 0 && !TableOf(graduation)))
        return std::nullopt;
    return indicator::Correction(indicator::SensorOf(graduation), *e);
}

QString PointAtFormat(double point, const QString &format, double *written)
{
    const QString text = FormatFloat(format, point);
    ParseDecimal(text, written);
    return text;
}

} // namespace tempderive
