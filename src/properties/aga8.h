#pragma once
// Natural gas by the detail characterization method of AGA Report No. 8 (1992/1994
// constants): compressibility factor, molar density and density at a temperature and an
// absolute pressure, for a composition of mole fractions in the report's component order.
#include <array>

namespace aga8 {

// 1 methane, 2 nitrogen, 3 carbon dioxide, 4 ethane, 5 propane, 6 water, 7 hydrogen sulfide,
// 8 hydrogen, 9 carbon monoxide, 10 oxygen, 11 i-butane, 12 n-butane, 13 i-pentane,
// 14 n-pentane, 15 n-hexane, 16 n-heptane, 17 n-octane, 18 n-nonane, 19 n-decane, 20 helium,
// 21 argon. Fractions, not percentages.
inline constexpr int kComponentCount = 21;
using Composition = std::array<double, kComponentCount>;

// Universal gas constant, MPa·m³/(kmol·K).
inline constexpr double kR = 0.00831451;

// The range the report states for the detail method (its extended range): −130 ℃ to 400 ℃
// and up to 280 MPa absolute. Beyond it the equation still gives numbers, but not natural gas.
inline constexpr double kMinTemperature = 143.15; // K
inline constexpr double kMaxTemperature = 673.15; // K
inline constexpr double kMaxPressure = 280;       // MPa
bool TemperatureInRange(double T);
bool InRange(double T, double p);

struct GasState {
    bool solved = false;
    double Z = 0;            // compressibility factor
    double molarDensity = 0; // kmol/m³
    double density = 0;      // kg/m³
};

// Z and molar density of the mixture of the first n components (n clamped to 0..21). The
// density is found by bisection between 0.833·p/(R·T) and 2.5·p/(R·T); it ends when the
// pressure matches within 1e-6 MPa. Not solved (all zero) when p or T is not positive, when
// the answer lies outside that bracket, or when the bisection does not meet the tolerance
// within a bounded number of steps. `density` uses the molar mass of the same n components.
GasState Compressibility(const Composition &x, int n, double T, double p);

// Σ x_i·M_i over methane to n-octane, kg/kmol.
double MolarMass17(const Composition &x);

// The seventeen components as the program's composition tables and windows list them: CO2,
// N2, H2, CO, CH4, C2H6, C3H8, i-C4H10, n-C4H10, i-C5H12, n-C5H12, C6H14, C7H16, C8H18, H2O,
// H2S, O2; each with its place (1-based) in the report's order.
inline constexpr int kListedComponents = 17;
inline constexpr std::array<int, kListedComponents> kListedPosition = {3,  2,  8,  9,  1,  4,  5, 11, 12,
                                                                       13, 14, 15, 16, 17, 6,  7, 10};
// The composition of a listed one (divided by 100 when given in per cent); places 18 to 21
// stay 0.
Composition CompositionFromListed(const std::array<double, kListedComponents> &listed, bool percent);

} // namespace aga8

// The state as the program's windows and tests use it: positions 19 to 21 of x are ignored,
// the first n of the rest take part, and the density uses the molar mass of the first 17
// components. T in K, p in MPa absolute. Not solved (all zero) outside the method's range
// (aga8::InRange) as well as where Compressibility finds no answer.
aga8::GasState NaturalGasState(const aga8::Composition &x, double T, double p, int n);
// Density in kg/m³, 0 when there is no solution or the state lies outside the method's range.
double NaturalGasDensity(const aga8::Composition &x, double T, double p, int n);
