#pragma once
// The property and reference-table routines the flow-totalizer computations stand on, behind
// one interface: the program passes ProgramLookups (IAPWS-IF97, the shipped steam and water
// tables, the heat-coefficient table, AGA 8 and the sensor reference tables), tests pass
// fixed values. Pressure in MPa absolute before temperature in ℃ (kelvin for the gas).
// A property routine returns 0 where it has no value for the state: outside its equation's
// range, beyond its table or in a region it does not compute. The computations refuse such a
// state instead of deriving a standard value from the 0.
#include <aga8.h>
#include <reftables.h>

#include <QString>

class Tdm;

namespace flow {

class FlowLookups {
public:
    virtual ~FlowLookups() = default;
    // The density of IAPWS-IF97 at (p, t), 0 where no region applies.
    virtual double WaterSteamDensity(double p, double t) const = 0;
    // The steam tables: p = 0 saturated at t, t = 0 saturated at p, else superheated.
    virtual double SteamDensity(double p, double t) const = 0;
    virtual double SteamEnthalpy(double p, double t) const = 0;
    // The water tables.
    virtual double WaterDensity(double p, double t) const = 0;
    virtual double WaterEnthalpy(double p, double t) const = 0;
    // k of water for a supply and a return temperature; 0 or −1 where the table has none.
    virtual double HeatCoefficient(double supply, double ret) const = 0;
    // AGA 8 density of a composition of fractions (methane to n-octane take part), 0 outside
    // the method's range or without a solution.
    virtual double NaturalGasDensity(const aga8::Composition &x, double T, double p) const = 0;
    // The sensor reference table of a graduation at t (℃) by the one checked lookup: beyond
    // the table a refusal naming t and the graduation, never a value.
    virtual ReferenceTableResult ReferenceValueAt(const QString &graduation, bool thermocouple, double t) const = 0;
};

// The program's own routines; the steam and water tables are read through the data module.
class ProgramLookups final : public FlowLookups {
public:
    explicit ProgramLookups(Tdm &data) : data_(data) {}
    double WaterSteamDensity(double p, double t) const override;
    double SteamDensity(double p, double t) const override;
    double SteamEnthalpy(double p, double t) const override;
    double WaterDensity(double p, double t) const override;
    double WaterEnthalpy(double p, double t) const override;
    double HeatCoefficient(double supply, double ret) const override;
    double NaturalGasDensity(const aga8::Composition &x, double T, double p) const override;
    ReferenceTableResult ReferenceValueAt(const QString &graduation, bool thermocouple, double t) const override;

private:
    Tdm &data_;
};

} // namespace flow
