#pragma once
// The thermal handbook's conversion between a temperature (in one of five units) and the
// EMF of a thermocouple or the resistance of a resistance thermometer, with cold-junction
// compensation and two-wire lead compensation, and the graduation lists and range texts that
// the handbook and the error calculator share.
#include <QString>
#include <QStringList>

#include "reftables.h"

#include <functional>
#include <optional>

// The graduations with a shipped table of one kind that the database holds, in the fixed
// list's order. Only these ever name a table.
QStringList AvailableGraduations(const QStringList &databaseTables, bool thermocouple);

// The range text of a graduation's table: "tn～tm  unit\nvn～vm mV" with the temperatures in
// the unit ("0.00") and the values in general form. Empty when the table cannot be read (the
// user has been told).
QString TableRangeText(const QString &graduation, bool thermocouple, int temperatureUnit);

// A temperature in ℃ read back from a value; `clamped` when the value lies beyond the table and
// the temperature is the table's end, which `notice` then says.
struct TableTemperature {
    double celsius = 0;
    bool clamped = false;
    QString notice;
};
// Value at a temperature in ℃ (the one checked lookup: beyond the table a refusal) and
// temperature in ℃ at a value (empty on a failure), of the chosen graduation.
struct HandbookLookups {
    std::function<ReferenceTableResult(double)> valueAt;
    std::function<std::optional<TableTemperature>(double)> temperatureAt;
};
// The lookups through the shipped reference table of a graduation.
HandbookLookups ReferenceLookups(const QString &graduation, bool thermocouple);

enum class HandbookDirection { None = 0, FromValue = 2, FromTemperature = 3 };

struct HandbookInput {
    HandbookDirection direction = HandbookDirection::None;
    int unit = 0;                // converters::TemperatureUnit
    bool compensate = false;     // "温补" ticked (its temperature field is then enabled)
    double coldJunction = 0;     // in the unit
    double value = 0;            // 电量值, mV or Ω
    double temperature = 0;      // 温度值, in the unit
    bool leadCompensation = false; // resistance thermometer: the lead-resistance panel is shown
    double leadResistance = 0;   // Ω
};

struct HandbookResult {
    bool ok = false;                       // false: a lookup failed, nothing is to be written
    QString refusal;                       // not ok: a temperature beyond the table, named
    QString notice;                        // ok: a temperature was clamped to the table's end
    std::optional<double> coldJunctionValue; // mV, when compensating
    double valueAtTemperature = 0;         // the table value at the temperature
    std::optional<double> value;           // new 电量值 (direction from the temperature)
    std::optional<double> temperature;     // new 温度值 in the unit (direction from the value)
    std::optional<double> outputTemperature; // ℃ to output after the lead resistance
};

// Direction None computes nothing (ok, every field empty).
HandbookResult ConvertHandbook(const HandbookInput &in, const HandbookLookups &lookups);
