/*
 * Converts pressures through pascal: dividing by a unit's factor leads into pascal, multiplying
 * leads out. The functions share one fixed table, and a unit's position in it is the index that
 * callers pass.
 */
#include "pressure_units.h"

namespace {
// Position of the kPa row in UnitFactors(); it has to follow that row if the table is reordered.
constexpr int kKilopascal = 6;
} // namespace

const std::array<PressureUnitFactor, kPressureUnitCount> &UnitFactors()
{
    // inH2O: 1 inH2O (4 °C) = 249.089 Pa, so 0.0040146 per Pa.
    static const std::array<PressureUnitFactor, kPressureUnitCount> factors{{
        {"Pa", 1},
        {"Torr", 0.0075006},
        {"bar", 1e-5},
        {"psi", 1.4504e-4},
        {"hPa", 0.01},
        {"MPa", 1e-6},
        {"kPa", 0.001},
        {"mmHg", 0.0075006},
        {"mmH2O", 0.10197},
        {"inHg", 0.0002953},
        {"inH2O", 0.0040146},
        {"atm", 9.8692e-6},
        {"lb/ft2", 0.020885},
        {"kg/cm2", 1.0197e-5},
    }};
    return factors;
}

int PressureUnitIndex(const QString &unit)
{
    const QString trimmed = unit.trimmed();
    const auto &factors = UnitFactors();
    for (int i = 0; i < kPressureUnitCount; ++i)
        if (trimmed.compare(QLatin1String(factors[i].unit), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

std::optional<double> PressureInPa(const QString &valueText, const QString &unit)
{
    bool ok = false;
    const double value = valueText.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    int index = PressureUnitIndex(unit);
    if (index < 0)
        index = kKilopascal;
    // "2.5" in kPa gives 2.5 / 0.001 = 2500 Pa.
    return value / UnitFactors()[index].perPa;
}

double PressureInUnit(double pascal, int index)
{
    // An index outside the table, such as the -1 of an unlisted unit, gives 0.
    if (index < 0 || index >= kPressureUnitCount)
        return 0;
    return pascal * UnitFactors()[index].perPa;
}
