#pragma once
// Water and steam by the IAPWS Industrial Formulation 1997: the basic equations of regions 1,
// 2 and 5 (the 1997 form of region 5), the saturation-pressure equation, and the region
// selection of WaterSteamProperties. Pressure in MPa absolute; the region routines take
// kelvin, WaterSteamProperties takes ℃. Region 3 is not evaluated: its result names the
// region and carries zeros.
#include <QString>

// The result of one computation. A fresh value (every number 0, no region text) is the
// result whenever no region applies.
struct tmd {
    double Failed = 0;         // 1 when the saturation-pressure equation failed
    double Density = 0;        // kg/m³; the saturation pressure (MPa) in If97SaturationPressure's result
    double InternalEnergy = 0; // kJ/kg
    double Enthalpy = 0;       // kJ/kg
    double Entropy = 0;        // kJ/(kg·K)
    QString RegionName;

    // Specific volume in m³/kg, 0 for an empty result.
    double specificVolume() const { return Density > 0 ? 1.0 / Density : 0.0; }
};

namespace if97 {

// Specific gas constant of water, kJ/(kg·K).
inline constexpr double kR = 0.461526;

inline const QString kRegion1Name = QStringLiteral("第一区间");
inline const QString kRegion2Name = QStringLiteral("第二区间");
inline const QString kRegion3Name = QStringLiteral("第三区间(气液混合，无法计算)");
inline const QString kRegion5Name = QStringLiteral("第五区间");

// The dimensionless Gibbs free energy γ of a region with its first and second derivatives in
// the reduced pressure π and the reduced inverse temperature τ (ideal and residual parts
// together).
struct Gibbs {
    double pi = 0, tau = 0;
    double g = 0, gp = 0, gt = 0, gpp = 0, gtt = 0, gpt = 0;
    double isobaricHeat() const;          // kJ/(kg·K)
    double speedOfSound(double T) const;  // m/s
};
// p > 0 in MPa, T in K; no range checks.
Gibbs region1(double p, double T);
Gibbs region2(double p, double T);
Gibbs region5(double p, double T);

} // namespace if97

// p in MPa absolute, t in ℃.
tmd WaterSteamProperties(double p, double t);
// Whether WaterSteamProperties has a region at temperature t (℃) for some pressure: from 0 ℃
// up to, not including, 2000 ℃. At such a temperature a result without a density has a
// pressure outside the bounds (above 0; at most 100 MPa up to 800 ℃, 10 MPa above) or lies in
// region 3.
bool If97TemperatureCovered(double t);
// p in MPa absolute, T in K. Regions 2 and 5 give the empty result for p ≤ 0, where the
// logarithm of the reduced pressure does not exist.
tmd If97Region1(double p, double T);
tmd If97Region2(double p, double T);
tmd If97Region5(double p, double T);
tmd If97Region3(double T);
// The saturation pressure in Density (MPa), Failed 0; or Density 50 and Failed 1 where the
// equation has no real value (near 650.17 K and between about 704.8 K and 807.7 K).
tmd If97SaturationPressure(double T);
