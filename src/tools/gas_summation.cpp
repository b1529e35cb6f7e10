/*
 * Computes real-gas properties of a mixture from its component rows, and lists the combustion
 * temperatures allowed for a metering temperature. One pass over the rows builds the weighted
 * sums, from which Z follows first, since the later results divide by it.
 */
#include "gas_summation.h"

#include <QStringList>

#include <cmath>

namespace {
constexpr double kReferencePressure = 101.325; // kPa
constexpr double kGasConstant = 8.31451;       // kJ/(kmol·K)
constexpr double kAirMolarMass = 28.9626;      // kg/kmol
} // namespace

double AirCompressibility(int meteringTemperature)
{
    if (meteringTemperature == 0)
        return 0.99941;
    if (meteringTemperature == 15)
        return 0.99958;
    return 0.99963;
}

double VolumeFractionSum(const QList<GasComponentRow> &rows)
{
    double sum = 0;
    for (const GasComponentRow &r : rows)
        sum += r.tj;
    return sum;
}

// Fractions must be on a 0 to 1 scale; they are neither normalised nor checked to sum to 1. One
// row with tj 1 and b1 0.05 gives S = 0.05 and Z = 0.9975.
GasSummationResult ComputeSummationFactor(QList<GasComponentRow> &rows, int meteringTemperature)
{
    double S = 0, M = 0, hs0 = 0, hi0 = 0;
    for (GasComponentRow &r : rows) {
        r.molf = r.tj * r.mol;
        r.molfs = r.tj;
        S += r.tj * r.b1;
        M += r.molf;
        hs0 += r.tj * r.hr;
        hi0 += r.tj * r.dr;
    }
    GasSummationResult res;
    res.Z = 1 - S * S;
    const double T = meteringTemperature + 273.15;
    // Written as a negated comparison so that NaN is rejected too.
    if (!(res.Z > 0))
        return res;
    res.superior = hs0 / res.Z;
    res.inferior = hi0 / res.Z;
    res.molarDensity = kReferencePressure / (kGasConstant * T * res.Z);
    res.density = M * res.molarDensity;
    res.relativeDensity = (M / kAirMolarMass) * AirCompressibility(meteringTemperature) / res.Z;
    // Guards the division and square root below. On this return the fields already computed stay
    // filled, so callers must test valid.
    if (!(res.density > 0) || !(res.relativeDensity > 0))
        return res;
    res.tonneVolume = 1000 / res.density;
    res.wobbe = res.superior / std::sqrt(res.relativeDensity);
    res.valid = true;
    return res;
}

QStringList CombustionTemperatures(const QString &metering)
{
    if (metering == QLatin1String("0"))
        return {QStringLiteral("0"), QStringLiteral("15"), QStringLiteral("25")};
    if (metering == QLatin1String("15"))
        return {QStringLiteral("15")};
    if (metering == QLatin1String("20"))
        return {QStringLiteral("20"), QStringLiteral("25")};
    return {};
}
