#pragma once
// The thermocouple (mV) and resistance-thermometer (Ω) reference tables as an oracle reads them:
// the database's shipped tables "OO_" + graduation and "OZ_" + graduation, one row a whole
// degree, read by this file's own statements and interpolated as the lookups are described,
// apart from the program's lookups.
#include <QString>

#include <optional>

namespace oracle::tables {

// A graduation as a signal name gives it: "热电偶 K" (thermocouple K), "热电阻 Pt100"; anything
// else (an electrical signal "mV", "mA+24V") is no sensor.
struct Graduation {
    bool sensor = false;
    bool thermocouple = false;
    QString code; // "K", "Pt100"
};
Graduation GraduationOf(const QString &signalName);

// The value at temperature t: the row of ⌊t⌋, and at a fraction of a degree the row above too,
// interpolated linearly. Nothing when the graduation has no shipped table or a row is missing
// (a temperature beyond the table has no value).
std::optional<double> ValueAt(const Graduation &graduation, double t);

// The temperature at value x: between the last row whose value is ≤ x and the first whose value
// is > x, linearly; x equal to the last row's value gives its temperature. Nothing beyond the
// table or without one.
std::optional<double> TemperatureAt(const Graduation &graduation, double x);

} // namespace oracle::tables
