#pragma once
// The lookups and computations of the density query window: water from the 0.6 and 1.6 MPa
// tables, saturated steam by temperature or pressure, superheated steam from the density and
// property tables, the two gas calculators, crude-oil density, and the AGA 8 composition tab
// with its settings.
#include "aga8.h"
#include "if97.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <optional>
#include <vector>

class IniFile;
class Tdm;

namespace densityquery {

// --- water ------------------------------------------------------------------------------------
// Pressure class 0: table smd06 at 0.6 MPa; 1: smd16 at 1.6 MPa.
struct WaterResult {
    bool found = false;     // a row at or below the rounded temperature exists
    double density = 0;     // kg/m³, from the table
    double enthalpy = 0;    // kJ/kg, from the table
    int wholeDegree = 0;    // the temperature rounded half to even
    tmd if97;               // IF97 at the class pressure and the whole degree
};
WaterResult QueryWater(Tdm &data, int pressureClass, double t);

// --- saturated steam --------------------------------------------------------------------------
struct SaturatedSteam {
    double t = 0;          // ℃
    double p = 0;          // MPa absolute
    double density = 0;    // kg/m³ (1 / specific volume)
    double volume = 0;     // m³/kg
    double enthalpy = 0;   // kJ/kg
    double exponent = 0;   // isentropic exponent
    double viscosity = 0;  // 10⁻⁶ Pa·s
};
// Empty when no row lies at or below the value (or the statement failed).
std::optional<SaturatedSteam> SaturatedByTemperature(Tdm &data, double t);
std::optional<SaturatedSteam> SaturatedByPressure(Tdm &data, double p);

// --- superheated steam --------------------------------------------------------------------------
// A table of one row per pressure (`yl`) read whole, in ascending pressure, with its columns by
// name. Only the fixed tables grzqmd and grzqmdnew are read.
struct PressureTable {
    std::vector<double> pressures;
    QHash<QString, std::vector<QVariant>> columns;
};
std::optional<PressureTable> ReadPressureTable(Tdm &data, const QString &table);
// The temperature digits of grzqmd's columns ("t150" gives "150"), in column order.
QStringList TemperatureDigits(Tdm &data);

// The five properties of grzqmdnew, in the order they are looked up.
inline const QStringList kPropertyPrefixes = {QStringLiteral("bh"), QStringLiteral("bs"), QStringLiteral("ss"),
                                             QStringLiteral("ds"), QStringLiteral("nd")};

struct SuperheatedResult {
    bool tableRan = false;            // t and the typed pressure lay inside the table limits
    std::optional<double> density;    // kg/m³; empty when (P, t) has no bracket in grzqmd
    // enthalpy, entropy, speed of sound, exponent, viscosity; empty where the table has none
    std::array<std::optional<double>, 5> properties{};
    QString message;                  // the blank-cell message, when one was met
};
// Said when the tables hold nothing for the state: "过热蒸汽表中没有该状态（压力 P MPa，温度 t ℃）
// 的数据，可能是饱和蒸汽或超出表中范围！"
QString NotInSteamTablesMessage(double P, double t);
// P absolute MPa (gauge plus atmosphere), t ℃, typedPressure the pressure as typed.
SuperheatedResult QuerySuperheated(const PressureTable &density, const PressureTable &properties,
                                   const QStringList &temperatures, double P, double t, double typedPressure);

// --- gases ---------------------------------------------------------------------------------------
// Working density of a gas from its standard density at 20 ℃ (p MPa, t ℃).
double GeneralGasDensity(double standardDensity, double t, double p);
// Natural gas with standard and flowing compressibility; empty when Zf is 0.
std::optional<double> NaturalGasWorkingDensity(double standardDensity, double zn, double zf, double t, double p);

// The reference densities of the "气体" tab: name, 0 ℃, 20 ℃ (kg/m³, as printed).
struct GasDensityRow {
    QString name;
    QString at0;
    QString at20;
};
const QList<GasDensityRow> &ReferenceGasDensities();

// --- crude oil ------------------------------------------------------------------------------------
struct OilResult {
    QString message;              // "无法找到数据！" when no 20 ℃ range holds the density
    double at20 = 0;
    std::optional<double> at50;   // empty when no 50 ℃ range holds the 20 ℃ density
};
OilResult QueryOil(Tdm &data, double density, double temperature);

// --- AGA 8 tab --------------------------------------------------------------------------------------
inline constexpr int kRows = 17;
// AGA 8 position (1-based) of each row of the tab: CO2, N2, H2, CO, CH4, C2H6, C3H8, i-C4, n-C4,
// i-C5, n-C5, C6, C7, C8, H2O, H2S, O2.
inline constexpr std::array<int, kRows> kAgaPosition = aga8::kListedPosition;
struct RowName {
    const char *formula;
    const char *name;
};
extern const std::array<RowName, kRows> kRowNames;

// Said when the state lies inside the method's range but no density inside its bracket gives
// the pressure (a liquid, a state far from natural gas, natural gas above about 60 MPa): Z
// would otherwise show as 0.
inline const char *const kAga8NotConverged =
    "计算不收敛：该组分在此温度和压力下求不出密度，请检查组分、温度和绝压！";
// Said when the temperature or the pressure lies outside the method's range.
inline const char *const kAga8OutOfRange =
    "温度或绝压超出AGA8方法的适用范围（-130～400 ℃，绝压不大于280 MPa），无法计算！";
// The refusal for a composition of the 17 rows (per cent or fractions), or empty when none is
// negative and they sum to 1 (or 100 in per cent) within the tolerance of the composition check.
QString CompositionFault(const std::array<double, kRows> &rows, bool percent);
// The 21-place composition from the 17 rows (divided by 100 in per cent).
aga8::Composition CompositionFromRows(const std::array<double, kRows> &rows, bool percent);

// Settings section "JL": mol1..mol17, the temperature (RzNumericEdit49) and the absolute
// pressure (RzNumericEdit50), each "0" by default.
inline const QString kSection = QStringLiteral("JL");
inline const QString kTemperatureKey = QStringLiteral("RzNumericEdit49");
inline const QString kPressureKey = QStringLiteral("RzNumericEdit50");
struct StoredComposition {
    QStringList fractions; // 17 texts
    QString temperature;
    QString pressure;
};
StoredComposition LoadComposition(const IniFile &settings);
[[nodiscard]] bool SaveComposition(IniFile &settings, const StoredComposition &c);

} // namespace densityquery
