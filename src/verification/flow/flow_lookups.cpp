#include "flow_lookups.h"

#include "heat_coefficient.h"
#include "if97.h"
#include "reftables.h"
#include "steam_tables.h"

namespace flow {

double ProgramLookups::WaterSteamDensity(double p, double t) const
{
    return WaterSteamProperties(p, t).Density;
}

double ProgramLookups::SteamDensity(double p, double t) const
{
    return steamtables::SteamDensity(data_, p, t);
}

double ProgramLookups::SteamEnthalpy(double p, double t) const
{
    return steamtables::SteamEnthalpy(data_, p, t);
}

double ProgramLookups::WaterDensity(double p, double t) const
{
    return steamtables::WaterDensity(data_, p, t);
}

double ProgramLookups::WaterEnthalpy(double p, double t) const
{
    return steamtables::WaterEnthalpy(data_, p, t);
}

double ProgramLookups::HeatCoefficient(double supply, double ret) const
{
    return ::HeatCoefficient(supply, ret);
}

double ProgramLookups::NaturalGasDensity(const aga8::Composition &x, double T, double p) const
{
    // Every caller of the program takes methane to n-octane.
    return ::NaturalGasDensity(x, T, p, 17);
}

double ProgramLookups::ReferenceTableValue(const QString &graduation, bool thermocouple, double t, bool *ok) const
{
    return ::ReferenceTableValue(graduation, thermocouple, t, ok);
}

} // namespace flow
