/*
 * Forwards each property request to the program's own routines. The steam and water methods let
 * the table routine report through inTable whether it covers the state and turn an uncovered state
 * into 0, the interface's sign for no value. They read through the data module held by reference,
 * which must outlive this object.
 */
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

// A table's value beyond its last row repeats that row: for a standard value it is no value.
double ProgramLookups::SteamDensity(double p, double t) const
{
    bool inTable = false;
    const double v = steamtables::SteamDensity(data_, p, t, &inTable);
    return inTable ? v : 0;
}

double ProgramLookups::SteamEnthalpy(double p, double t) const
{
    bool inTable = false;
    const double v = steamtables::SteamEnthalpy(data_, p, t, &inTable);
    return inTable ? v : 0;
}

double ProgramLookups::WaterDensity(double p, double t) const
{
    bool inTable = false;
    const double v = steamtables::WaterDensity(data_, p, t, &inTable);
    return inTable ? v : 0;
}

double ProgramLookups::WaterEnthalpy(double p, double t) const
{
    bool inTable = false;
    const double v = steamtables::WaterEnthalpy(data_, p, t, &inTable);
    return inTable ? v : 0;
}

double ProgramLookups::HeatCoefficient(double supply, double ret) const
{
    // The leading :: selects the free function. Without it the name would resolve to this member
    // and the call would recurse without end.
    return ::HeatCoefficient(supply, ret);
}

double ProgramLookups::NaturalGasDensity(const aga8::Composition &x, double T, double p) const
{
    // Every caller of the program takes methane to n-octane.
    return ::NaturalGasDensity(x, T, p, 17);
}

ReferenceTableResult ProgramLookups::ReferenceValueAt(const QString &graduation, bool thermocouple, double t) const
{
    return LookUpReferenceValue(graduation, thermocouple, t);
}

} // namespace flow
