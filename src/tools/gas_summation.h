#pragma once
// Natural-gas properties at the metering reference conditions by the summation-factor
// method: compressibility, density, relative density, calorific values, Wobbe index, for a
// composition given as volume fractions.
#include <QList>
#include <QString>

// One row of the property window's working table.
struct GasComponentRow {
    int xh = 0;       // row number from 1
    QString mc;       // component name
    double tj = 0;    // volume fraction typed by the user
    double mol = 0;   // molar mass, kg/kmol
    double molfs = 0; // mole fraction (taken equal to the volume fraction)
    double z1 = 0;    // compressibility factor of the pure component
    double b1 = 0;    // summation factor √b
    double hr = 0;    // ideal superior calorific value, MJ/m³
    double dr = 0;    // ideal inferior calorific value, MJ/m³
    double molf = 0;  // x·M
};

struct GasSummationResult {
    bool valid = false; // false when Z, the density or the relative density is not positive
    double Z = 0;
    double density = 0;         // kg/m³
    double relativeDensity = 0;
    double superior = 0;        // Hs, MJ/m³
    double inferior = 0;        // Hi, MJ/m³
    double wobbe = 0;           // MJ/m³
    double tonneVolume = 0;     // m³ of one tonne
    double molarDensity = 0;    // kmol/m³
};

// Compressibility of dry air at the metering temperature (0, 15, otherwise 20 ℃).
double AirCompressibility(int meteringTemperature);
// Σ tj, the footer of the working table.
double VolumeFractionSum(const QList<GasComponentRow> &rows);
// Fills molf and molfs of every row and computes the properties at 101.325 kPa.
GasSummationResult ComputeSummationFactor(QList<GasComponentRow> &rows, int meteringTemperature);

// The (metering, combustion) temperature pairs of the component picker.
QStringList CombustionTemperatures(const QString &metering);
