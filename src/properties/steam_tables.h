#pragma once
// Lookups in the shipped steam and water tables (saturated steam by temperature or by
// pressure, superheated steam, water at 0.6 and 1.6 MPa). Pressure in MPa absolute,
// temperature in ℃. Every lookup returns 0 when nothing is found or a query failed (the
// data module has then shown the statement in its error dialog).
#include <vector>

class Tdm;
class QString;

namespace steamtables {

// p = 0: saturated steam at t; t = 0 (p ≠ 0): saturated steam at p; otherwise superheated
// steam at (p, t), 150 ≤ t ≤ 590 ℃ and 0.1 ≤ p ≤ 21.5 MPa.
// `inTable`, when given, tells whether the value stands inside the table: false where the
// result is 0 and where the key lies beyond the last row (whose value is then returned).
double SteamEnthalpy(Tdm &data, double p, double t, bool *inTable = nullptr);
double SteamDensity(Tdm &data, double p, double t, bool *inTable = nullptr);
// Water from smd16 above 1 MPa, else smd06; 0 below the first tabulated temperature; the last
// row's value from the whole degree after it on.
double WaterEnthalpy(Tdm &data, double p, double t, bool *inTable = nullptr);
double WaterDensity(Tdm &data, double p, double t, bool *inTable = nullptr);
// Whether a temperature (℃) lies within the superheated tables' limits; inside them a
// superheated lookup without a value has a pressure outside 0.1 … 21.5 MPa.
bool SuperheatedTemperatureCovered(double t);

// The pressure in MPa that a grzqbh column name "y" + digits stands for: digits beginning
// with 0 read as "0." and the remaining digits ("y05" is 0.5, "y1" is 1). False for any
// other name.
bool ColumnPressure(const QString &column, double &pressure);

// Indexes of the last key ≤ value and the first key ≥ value in keys listed in table order;
// false when either is missing.
bool BracketIndexes(const std::vector<double> &keys, double value, int &low, int &high);

} // namespace steamtables
