#pragma once
// Unit conversions of the converter windows: temperature (five units), pressure (14 units),
// mass and volume flow rates, mass and energy. Each table converts through one base unit; the
// flow tables keep separate factors to and from the base, which are deliberately not exact
// reciprocals, because those are the figures our users' printed tables carry.
#include <QString>
#include <QStringList>
#include <QVector>

namespace converters {

// --- temperature ---------------------------------------------------------------------------
enum TemperatureUnit { Celsius, Fahrenheit, Kelvin, Reaumur, Rankine };
// "℃", "℉", "K", "°R", "°Ra" in the order of TemperatureUnit.
const QStringList &TemperatureUnitTexts();
double ToCelsius(int unit, double x);
double FromCelsius(int unit, double t);
// The five fields (in TemperatureUnit order) from the value of field `unit`; the source
// field keeps its value.
QVector<double> ConvertTemperature(int unit, double value);

// --- factor tables ---------------------------------------------------------------------------
// One unit of a table. fromBase: value in this unit per base unit. toBase: base units per
// value in this unit; 0 means "divide by fromBase".
struct Unit {
    QString label;
    double fromBase = 1;
    double toBase = 0;
};

// Every field of the table from the value typed into field `source` (0-based); the source
// field keeps its value.
QVector<double> ConvertTable(const QList<Unit> &units, int source, double value);

const QList<Unit> &PressureUnits();   // base Pa
const QList<Unit> &MassFlowUnits();   // base kg/h
const QList<Unit> &VolumeFlowUnits(); // base l/min
const QList<Unit> &MassUnits();       // base t
const QList<Unit> &EnergyUnits();     // base J

} // namespace converters
