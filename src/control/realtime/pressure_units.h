#pragma once
// The pressure-module window's unit conversion: how many of each unit make one pascal, and
// a reading carried over into the units of its conversion panel.
#include <QString>

#include <array>
#include <optional>

struct PressureUnitFactor {
    const char *unit;
    double perPa; // this many of the unit in one pascal
};

constexpr int kPressureUnitCount = 14;
// Pa, Torr, bar, psi, hPa, MPa, kPa, mmHg, mmH2O, inHg, inH2O, atm, lb/ft2, kg/cm2, in that
// order (the panel's edits are numbered after it).
const std::array<PressureUnitFactor, kPressureUnitCount> &UnitFactors();

// Index of the unit in UnitFactors(), compared without regard to case; -1 when not listed.
int PressureUnitIndex(const QString &unit);

// The reading in pascal, converted by its own unit. A unit outside the table is taken as kPa,
// the module's own unit. Nullopt when the text is no number ("超量程", blank).
std::optional<double> PressureInPa(const QString &valueText, const QString &unit);

// The reading in the unit of index k of UnitFactors().
double PressureInUnit(double pascal, int index);
