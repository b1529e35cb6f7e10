/*
 * Converts a value in one unit into all units of its kind by going through a base unit.
 * Temperature goes through ℃ with formulas, and the other kinds go through the factors of a unit
 * table. The result has one entry per unit in table order, and the source's own entry is the value
 * passed in. Callers address units by position, so moving a row changes what an index means. Each
 * table is built on first use and then shared by reference.
 */
#include "converters.h"

namespace converters {

const QStringList &TemperatureUnitTexts()
{
    static const QStringList units = {QStringLiteral("℃"), QStringLiteral("℉"), QStringLiteral("K"),
                                      QStringLiteral("°R"), QStringLiteral("°Ra")};
    return units;
}

double ToCelsius(int unit, double x)
{
    switch (unit) {
    case Fahrenheit: return (x - 32) / 1.8;
    case Kelvin: return x - 273.15;
    case Reaumur: return x / 0.8;
    case Rankine: return (x - 32 - 459.67) / 1.8;
    default: return x;
    }
}

// The inverse of ToCelsius, with the same constants; a change to one must be made in both.
double FromCelsius(int unit, double t)
{
    switch (unit) {
    case Fahrenheit: return t * 1.8 + 32;
    case Kelvin: return t + 273.15;
    case Reaumur: return t * 0.8;
    case Rankine: return t * 1.8 + 32 + 459.67;
    default: return t;
    }
}

// The source keeps its value instead of going to ℃ and back, so rounding cannot alter it.
QVector<double> ConvertTemperature(int unit, double value)
{
    const double t = ToCelsius(unit, value);
    QVector<double> out(5);
    for (int u = Celsius; u <= Rankine; ++u)
        out[u] = u == unit ? value : FromCelsius(u, t);
    return out;
}

// The source must be a valid position in the list. A row with its own factor to the base
// multiplies by it: 2 t/h is 2 × 1000 = 2000 kg/h, which is 0.5556 kg/s. A row without one divides
// by the other factor: 1 bar is 1 / 0.00001 = 100000 Pa, which is 100 kPa.
QVector<double> ConvertTable(const QList<Unit> &units, int source, double value)
{
    const Unit &from = units.at(source);
    const double base = from.toBase != 0 ? value * from.toBase : value / from.fromBase;
    QVector<double> out(units.size());
    for (int j = 0; j < units.size(); ++j)
        out[j] = j == source ? value : base * units.at(j).fromBase;
    return out;
}

// The base is Pa, and each factor says how many of the unit make up 1 Pa.
const QList<Unit> &PressureUnits()
{
    // inH2O: 1 inH2O = 249.0889 Pa (4 ℃ water), so 0.0040146 per Pa; the 0.004147 of the
    // printed table was a slip that made every inH2O reading 3 % high.
    static const QList<Unit> units = {
        {QStringLiteral("Pa   帕"), 1},
        {QStringLiteral("Torr 托"), 0.0075006},
        {QStringLiteral("bar  巴"), 0.00001},
        {QStringLiteral("psi  磅"), 0.00014504},
        {QStringLiteral("mba  毫巴"), 0.01},
        {QStringLiteral("MPa  兆帕"), 0.000001},
        {QStringLiteral("kPa  千帕"), 0.001},
        {QStringLiteral("mmHG   毫米汞柱"), 0.0075006},
        {QStringLiteral("mmH2O  毫米水柱"), 0.10197},
        {QStringLiteral("inHg   英寸汞柱"), 0.0002953},
        {QStringLiteral("inH2O  英寸水柱"), 0.0040146},
        {QStringLiteral("atm    标准大气压"), 0.0000098692},
        {QStringLiteral("lb/ft2 磅每平方英尺"), 0.020885},
        {QStringLiteral("kg/cm2 公斤每立方厘米"), 0.000010197},
    };
    return units;
}

// The base is kg/h. The first factor leads from it and the second back to it: 1 kg/h is 24 kg a
// day, hence 0.024 t/d, and 1 t/d is 1000 / 24 = 41.6667 kg/h.
const QList<Unit> &MassFlowUnits()
{
    static const QList<Unit> units = {
        {QStringLiteral("千克/时 kg/h"), 1, 1},
        {QStringLiteral("千克/秒 kg/s"), 1.0 / 3600, 3600},
        {QStringLiteral("吨/时  t/h"), 1.0 / 1000, 1000},
        {QStringLiteral("吨/日  t/d"), 0.024, 41.6667},
        {QStringLiteral("磅/秒 lb/s"), 0.0006124, 1632.9325},
        {QStringLiteral("磅/时 lb/h"), 2.2046, 0.4536},
        {QStringLiteral("磅/日 ld/d"), 52.9109, 0.018899},
    };
    return units;
}

// The base is l/min, with factors in both directions. The last two rows share the unit text
// gal/min and differ in the gallon: 3.7854 l for the US one, 4.5461 l for the imperial one.
const QList<Unit> &VolumeFlowUnits()
{
    // Fields 7 and 8 are cubic feet (28.3169 l each), whatever their labels say.
    static const QList<Unit> units = {
        {QStringLiteral("升/分   l/min"), 1, 1},
        {QStringLiteral("升/秒     l/s"), 1.0 / 60, 60},
        {QStringLiteral("桶/日   bbl/d"), 9.0573, 0.11041},
        {QStringLiteral("立方米/时    m3/h"), 0.06, 1000.0 / 60},
        {QStringLiteral("立方米/分 lm3/min"), 0.001, 1000},
        {QStringLiteral("立方米/秒    m3/s"), 0.001 / 60, 60.0 * 1000},
        {QStringLiteral("立方英寸/分 ft3/min"), 0.035322, 28.3169},
        {QStringLiteral("立方英寸/秒   ft3/s"), 0.035322 / 60, 1699.011},
        {QStringLiteral("(美)加仑/分 gal/min"), 0.2642, 3.7854},
        {QStringLiteral("(英)加仑/分 gal/min"), 0.22, 4.5461},
    };
    return units;
}

// The base is the tonne, and no row has a factor back, so ConvertTable divides: 1 斤 is 1 / 2000 =
// 0.0005 t, which is 500 g.
const QList<Unit> &MassUnits()
{
    static const QList<Unit> units = {
        {QStringLiteral("t   吨"), 1},
        {QStringLiteral("Mg  兆克"), 1},
        {QStringLiteral("Kg  千克"), 1000},
        {QStringLiteral("g   克"), 1000000},
        {QStringLiteral("mg  毫克"), 1000000000},
        {QStringLiteral("gr  格令"), 15432000},
        {QStringLiteral("oz  盎司"), 35274},
        {QStringLiteral("lb    磅"), 2204.6226},
        {QStringLiteral("      斤"), 2000},
        {QStringLiteral("      钱"), 200000},
        {QStringLiteral("q     公担"), 10},
    };
    return units;
}

// The base is the joule, which stands in the last row and not the first. 1 kW·h is 3600000 J and
// so 3600 KJ.
const QList<Unit> &EnergyUnits()
{
    static const QList<Unit> units = {
        {QStringLiteral("cal    卡"), 0.2389},
        {QStringLiteral("kcal   千卡"), 0.2389 / 1000},
        {QStringLiteral("kW·h  千瓦·.时；度"), 1.0 / 3600000},
        {QStringLiteral("hp·h  马力·时(英)"), 0.00000037251},
        {QStringLiteral("ps·h  马力·时(米)"), 0.00000037767},
        {QStringLiteral("kg·m  公斤·米"), 0.102},
        {QStringLiteral("btu    热单位(英)"), 0.0009478},
        {QStringLiteral("ft·b  英尺·磅"), 0.7376},
        {QStringLiteral("KJ     千焦"), 0.001},
        {QStringLiteral("J      焦耳"), 1},
    };
    return units;
}

} // namespace converters
