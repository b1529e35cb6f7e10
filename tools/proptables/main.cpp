// proptables: computes the shipped steam, water and natural-gas tables from the reference
// figures kept in db/reference (see db/PROPERTY_TABLES.md for the method of each table).
//
//   proptables REFERENCE_DIR OUT_DIR
//
// Writes bhzqbh.csv, grzqbh.csv, grzqmd.csv, grzqmdnew.csv, smd06.csv, smd16.csv and newgas.csv (main
// database) and bhzqmd17.csv (second database). Before writing anything it checks its own
// region 3 and viscosity routines against the published verification values and stops with
// an error when one of them is off.
#include "if97.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Ends the process with status 1. Being noreturn, it can stand as the last statement of a function
// that must return a value, as in region3Density and the col lambda of writeNewgas.
[[noreturn]] void fail(const std::string &what)
{
    std::fprintf(stderr, "proptables: %s\n", what.c_str());
    std::exit(1);
}

// A reference CSV as rows of fields (header kept as row 0); quoted fields may hold commas.
std::vector<std::vector<std::string>> readCsv(const fs::path &path)
{
    std::ifstream in(path);
    if (!in)
        fail("cannot read " + path.string());
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        // Where the platform does not translate line ends, a CRLF file would leave a carriage
        // return on the last field, and a last column name would then never match in writeNewgas.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank lines are dropped, so a row index counts only lines with content.
        if (line.empty())
            continue;
        // Starting with one empty field keeps fields.back() valid from the first character on;
        // "a,,b" gives three fields, the middle one empty.
        std::vector<std::string> fields(1);
        bool quoted = false;
        for (char c : line) {
            if (c == '"')
                quoted = !quoted;
            else if (c == ',' && !quoted)
                fields.emplace_back();
            else
                fields.back() += c;
        }
        rows.push_back(fields);
    }
    return rows;
}

// Stops the program when the field does not begin with a number, an empty field included. Text
// after the number is ignored.
double num(const std::string &s)
{
    char *end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str())
        fail("not a number: " + s);
    return v;
}

// ---- IAPWS-IF97 region 3 and the region 2-3 boundary ---------------------------------------

constexpr double kR = if97::kR;
// Kelvin and kg/m³. They reduce temperature and density for both the region 3 equation and the
// viscosity equation.
constexpr double kTc = 647.096, kRhoc = 322.0;

struct Region3Term {
    int I, J;
    double n;
};
// The power terms of region 3 without the logarithmic one, which is kept in region3Log. Both are
// filled by loadReference and must be in place before any state is computed.
std::vector<Region3Term> region3;
double region3Log = 0; // n1, the coefficient of ln δ
// Indexed by the coefficient number in the reference file, not from zero: b23Pressure reads
// entries 1 to 3.
double b23[6];

// The dimensionless Helmholtz energy φ and its partial derivatives: d stands for one derivative by
// δ = ρ/ρc, t for one by τ = Tc/T.
struct Helmholtz {
    double phi = 0, d = 0, dd = 0, t = 0, tt = 0, dt = 0;
};

// Sums φ = n1·ln δ + Σ n·δ^I·τ^J and differentiates it term by term. The density must be above
// zero, for the logarithm and for the negative powers of δ.
Helmholtz region3At(double rho, double T)
{
    const double delta = rho / kRhoc, tau = kTc / T;
    Helmholtz f;
    f.phi = region3Log * std::log(delta);
    // The logarithm adds only to φ and its pure δ derivatives, n1/δ and -n1/δ²; it does not depend
    // on τ, so t, tt and dt start at zero.
    f.d = region3Log / delta;
    f.dd = -region3Log / (delta * delta);
    for (const Region3Term &x : region3) {
        const double di = std::pow(delta, x.I), tj = std::pow(tau, x.J);
        f.phi += x.n * di * tj;
        // For I = 0 the factor x.I cancels the term, and δ^-1 stays finite because δ is positive.
        f.d += x.n * x.I * std::pow(delta, x.I - 1) * tj;
        f.dd += x.n * x.I * (x.I - 1) * std::pow(delta, x.I - 2) * tj;
        f.t += x.n * di * x.J * std::pow(tau, x.J - 1);
        f.tt += x.n * di * x.J * (x.J - 1) * std::pow(tau, x.J - 2);
        f.dt += x.n * x.I * std::pow(delta, x.I - 1) * x.J * std::pow(tau, x.J - 1);
    }
    return f;
}

// p = ρ·R·T·δ·φδ. With R in kJ/(kg·K) the product is in kPa, so the division by 1000 gives MPa.
double region3Pressure(double rho, double T) { return rho * kR * T * (rho / kRhoc) * region3At(rho, T).d / 1000.0; }

// Density of region 3 at (p, T). The liquid root is searched downwards from a compressed-water
// density, every other root upwards from a thin vapour, so the scan stops at the root on the
// stable side of the loop; bisection then narrows it.
double region3Density(double p, double T, bool liquid)
{
    const double step = liquid ? -0.5 : 0.5;
    // Compressed water in region 3 stays below 700 kg/m³ up to the pressures tabulated here.
    double a = liquid ? 700.0 : 20.0;
    // The scan relies on starting outside the root: the pressure at 700 must not be below p for a
    // liquid, nor the pressure at 20 above p for a vapour. Otherwise the first crossing met could
    // belong to another branch, so the program stops.
    double pa = region3Pressure(a, T);
    if (liquid ? pa < p : pa > p)
        fail("region 3 scan starts beyond the root at p = " + std::to_string(p) + " MPa, T = " + std::to_string(T) + " K, " + (liquid ? "liquid" : "vapour") + ": " + std::to_string(pa));
    for (double b = a + step; b > 0 && b < 1200; b += step) {
        const double pb = region3Pressure(b, T);
        // The first step that reaches or passes p brackets the root between a and b, at most 0.5
        // kg/m³ apart.
        if (liquid ? pb <= p : pb >= p) {
            // Halving 0.5 kg/m³ reaches the resolution of a double after some 50 rounds; the
            // remaining rounds change nothing that matters.
            for (int i = 0; i < 200; ++i) {
                const double m = (a + b) / 2;
                const double pm = region3Pressure(m, T);
                // The midpoint replaces the end that lies on the same side of p. Comparing with pa
                // rather than with a fixed direction lets one loop serve both the falling liquid
                // scan and the rising vapour scan.
                if ((pm < p) == (pa < p)) {
                    a = m;
                    pa = pm;
                } else {
                    b = m;
                }
            }
            return (a + b) / 2;
        }
        // The last pressure is carried along, so each step of the scan evaluates the equation only
        // once.
        a = b;
        pa = pb;
    }
    fail("no region 3 density at p = " + std::to_string(p) + " MPa, T = " + std::to_string(T) + " K");
}

// The pressure in MPa, at T in K, that separates region 2 (below) from region 3 (above).
double b23Pressure(double T) { return b23[1] + b23[2] * T + b23[3] * T * T; }

// ---- viscosity, IAPWS 2008, industrial form (no critical enhancement) ------------------------

double viscosityH0[4];
// Coefficient pairs the reference file does not list stay zero, as globals start out, and so drop
// out of the double sum.
double viscosityH1[6][7];

// μ in µPa·s.
double viscosity(double rho, double T)
{
    // The result is the dilute-gas viscosity mu0, which depends on temperature alone, times an
    // exponential that brings in the density.
    const double Tb = T / kTc, rb = rho / kRhoc;
    double s0 = 0;
    for (int i = 0; i < 4; ++i)
        s0 += viscosityH0[i] / std::pow(Tb, i);
    const double mu0 = 100.0 * std::sqrt(Tb) / s0;
    double s1 = 0;
    for (int i = 0; i < 6; ++i) {
        double inner = 0;
        for (int j = 0; j < 7; ++j)
            inner += viscosityH1[i][j] * std::pow(rb - 1.0, j);
        // The zeroth power is 1 even for a base of 0, so at ρ = 322 the inner sum reduces to its j
        // = 0 coefficient, and at the critical temperature only i = 0 remains.
        s1 += std::pow(1.0 / Tb - 1.0, i) * inner;
    }
    return mu0 * std::exp(rb * s1);
}

// ---- states ------------------------------------------------------------------------------------

struct State {
    double rho = 0, h = 0, s = 0, w = 0; // kg/m³, kJ/kg, kJ/(kg·K), m/s
};

// Turns the Gibbs function of region 1 or 2 into a state. The p (MPa) and T passed in must be
// those at which g was evaluated; 1000·p brings the pressure to kPa to match R in kJ.
State fromGibbs(const if97::Gibbs &g, double p, double T)
{
    State st;
    st.rho = 1.0 / (kR * T * g.pi * g.gp / (1000.0 * p));
    st.h = kR * T * g.tau * g.gt;
    st.s = kR * (g.tau * g.gt - g.g);
    st.w = g.speedOfSound(T);
    return st;
}

// Unlike fromGibbs this starts from the density, because the region 3 equation is written in ρ and
// T; a caller that knows only p has to find ρ with region3Density first.
State region3State(double rho, double T)
{
    const Helmholtz f = region3At(rho, T);
    const double delta = rho / kRhoc, tau = kTc / T;
    State st;
    st.rho = rho;
    st.h = kR * T * (tau * f.t + delta * f.d);
    st.s = kR * (tau * f.t - f.phi);
    const double x = delta * f.d - delta * tau * f.dt;
    // The factor 1000 turns kJ/kg into J/kg, so that the root comes out in m/s.
    st.w = std::sqrt(1000.0 * kR * T * (2 * delta * f.d + delta * delta * f.dd - x * x / (tau * tau * f.tt)));
    return st;
}

double saturationPressure(double T)
{
    const tmd r = If97SaturationPressure(T);
    if (r.Failed != 0)
        fail("no saturation pressure at " + std::to_string(T) + " K");
    // The pressure comes back in the result's Density field; the callers here use it as MPa.
    return r.Density;
}

// The stable single-phase state at (p, T), T up to 863.15 K.
State stateAt(double p, double T)
{
    // Up to 623.15 K the saturation line separates water (region 1) from steam (region 2). At 150
    // ℃ it lies near 0.476 MPa, so 0.4 MPa gives steam and 0.5 MPa gives water; the tables of
    // superheated steam therefore hold liquid values in such cells. A pressure exactly at
    // saturation counts as steam.
    if (T <= 623.15)
        return fromGibbs(p > saturationPressure(T) ? if97::region1(p, T) : if97::region2(p, T), p, T);
    if (p > b23Pressure(T)) {
        // T < kTc is tested first so that no saturation pressure is asked for above the critical
        // point, where there is only one root and the upward scan finds it. At 370 ℃, with
        // saturation near 21.04 MPa, 20 MPa takes the vapour root and 22 MPa the liquid one.
        const bool liquid = T < kTc && p > saturationPressure(T);
        return region3State(region3Density(p, T, liquid), T);
    }
    return fromGibbs(if97::region2(p, T), p, T);
}

// Saturated vapour (or liquid) at T below the critical temperature.
State saturated(double T, bool vapour)
{
    // On the saturation line p and T do not tell the phases apart, so the caller names the phase
    // and stateAt cannot be used instead.
    const double ps = saturationPressure(T);
    if (T <= 623.15)
        return fromGibbs(vapour ? if97::region2(ps, T) : if97::region1(ps, T), ps, T);
    // region3Density asks for the liquid, the opposite sense of this flag.
    return region3State(region3Density(ps, T, !vapour), T);
}

// ---- self-checks -------------------------------------------------------------------------------

void check(bool ok, const std::string &what)
{
    if (!ok)
        fail("self-check failed: " + what);
}

// The tolerance is relative to b, the reference value. A NaN on either side compares false and so
// fails the check.
bool close(double a, double b, double rel) { return std::abs(a - b) <= rel * std::abs(b); }

// Recomputes the reference points through the same functions the tables use and stops at the first
// one that is off. It needs loadReference to have run.
void selfCheck(const fs::path &ref)
{
    const auto r3 = readCsv(ref / "iapws_if97/if97_verification_region3.csv");
    for (size_t i = 1; i < r3.size(); ++i) {
        const auto &r = r3[i];
        const double T = num(r[0]), rho = num(r[1]);
        const State st = region3State(rho, T);
        check(close(region3Pressure(rho, T), num(r[2]), 1e-8), "region 3 pressure at " + r[0] + " K");
        check(close(st.h, num(r[3]), 1e-8), "region 3 enthalpy at " + r[0] + " K");
        check(close(st.s, num(r[5]), 1e-8), "region 3 entropy at " + r[0] + " K");
        check(close(st.w, num(r[7]), 1e-8), "region 3 speed of sound at " + r[0] + " K");
    }
    // These rows test the whole chain from the saturation pressure through the choice of region to
    // the density search, not just one equation.
    const auto sat = readCsv(ref / "iapws_if97/if97_saturation_check_derived.csv");
    for (size_t i = 1; i < sat.size(); ++i) {
        const double T = num(sat[i][1]);
        check(close(saturated(T, true).rho, num(sat[i][5]), 1e-8), "saturated vapour density at " + sat[i][0] + " ℃");
        check(close(saturated(T, true).h, num(sat[i][6]), 1e-8), "saturated vapour enthalpy at " + sat[i][0] + " ℃");
        check(close(saturated(T, false).rho, num(sat[i][3]), 1e-8), "saturated liquid density at " + sat[i][0] + " ℃");
    }
    const auto visc = readCsv(ref / "iapws_viscosity/viscosity_2008_verification.csv");
    for (size_t i = 1; i < visc.size(); ++i)
        check(std::abs(viscosity(num(visc[i][1]), num(visc[i][0])) - num(visc[i][2])) < 1e-6,
              "viscosity at " + visc[i][0] + " K, " + visc[i][1] + " kg/m³");
}

// Must run once, before any other computation: region3 is appended to, so a second call would
// count each power term twice.
void loadReference(const fs::path &ref)
{
    const auto r3 = readCsv(ref / "iapws_if97/if97_region3.csv");
    // The first data row is the logarithmic term, which has no exponents to read; the power terms
    // follow from row 2.
    region3Log = num(r3.at(1)[3]);
    for (size_t i = 2; i < r3.size(); ++i)
        region3.push_back({int(num(r3[i][1])), int(num(r3[i][2])), num(r3[i][3])});
    const auto b = readCsv(ref / "iapws_if97/if97_b23.csv");
    // The number in the file is used directly as the array index, so it has to lie within 0 to 5;
    // the viscosity loops below likewise rely on indexes that fit their arrays.
    for (size_t i = 1; i < b.size(); ++i)
        b23[int(num(b[i][0]))] = num(b[i][1]);
    const auto h0 = readCsv(ref / "iapws_viscosity/viscosity_2008_mu0.csv");
    for (size_t i = 1; i < h0.size(); ++i)
        viscosityH0[int(num(h0[i][0]))] = num(h0[i][1]);
    const auto h1 = readCsv(ref / "iapws_viscosity/viscosity_2008_mu1.csv");
    for (size_t i = 1; i < h1.size(); ++i)
        viscosityH1[int(num(h1[i][0]))][int(num(h1[i][1]))] = num(h1[i][2]);
}

// ---- output ------------------------------------------------------------------------------------

std::string fmt(double v, int significant = 10)
{
    char buf[64];
    // The g format drops trailing zeros, so a pressure of 20.0 is written as 20, and ten digits
    // hide binary rounding, so 0.3 stays 0.3.
    std::snprintf(buf, sizeof buf, "%.*g", significant, v);
    return buf;
}

std::string fixed(double v, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

void writeCsv(const fs::path &path, const std::vector<std::vector<std::string>> &rows)
{
    // The table is written under a temporary name and then renamed over the old one, so a failed
    // write leaves the earlier table in place.
    const fs::path tmp = path.string() + ".tmp";
    {
        // Binary mode keeps the line ends as a bare newline on Windows too. The enclosing block
        // closes the file before the rename, which Windows may refuse for an open file.
        std::ofstream out(tmp, std::ios::binary);
        for (const auto &row : rows) {
            for (size_t i = 0; i < row.size(); ++i) {
                // Needed for names such as 2,2-二甲基丁烷, whose comma would otherwise split the field.
                const bool quote = row[i].find_first_of(",\"") != std::string::npos;
                out << (i ? "," : "") << (quote ? "\"" + row[i] + "\"" : row[i]);
            }
            out << '\n';
        }
        if (!out)
            fail("cannot write " + tmp.string());
    }
    fs::rename(tmp, path);
}

// 373 ℃ is 646.15 K, below 647.096 K; 374 ℃ would be 647.15 K, above it.
constexpr int kSaturatedMaxC = 373; // the last whole degree below the critical temperature

// Saturated steam every 1 ℃ from 0 ℃: enthalpy and pressure.
void writeBhzqbh(const fs::path &out)
{
    std::vector<std::vector<std::string>> rows{{"id", "bh", "t", "yl"}};
    for (int t = 0; t <= kSaturatedMaxC; ++t) {
        const double T = t + 273.15;
        // The id is the temperature plus one, so ids run from 1 to 374 without gaps.
        rows.push_back({std::to_string(t + 1), fmt(saturated(T, true).h), std::to_string(t), fmt(saturationPressure(T))});
    }
    writeCsv(out / "bhzqbh.csv", rows);
}

// Saturated steam every 1 ℃: density, specific volume, enthalpy, isentropic exponent and
// viscosity (mPa·s).
void writeBhzqmd17(const fs::path &out)
{
    std::vector<std::vector<std::string>> rows{{"id", "md", "t", "p", "br", "bh", "ds", "nd"}};
    for (int t = 0; t <= kSaturatedMaxC; ++t) {
        const double T = t + 273.15;
        const double ps = saturationPressure(T);
        const State v = saturated(T, true);
        // κ = w²·ρ/p, with the factor 1e6 taking the pressure from MPa to Pa.
        const double kappa = v.w * v.w * v.rho / (ps * 1e6);
        // viscosity returns µPa·s, hence the division by 1000; grzqmdnew keeps µPa·s for the same
        // quantity.
        rows.push_back({std::to_string(t + 1), fmt(v.rho), std::to_string(t), fmt(ps), fmt(1.0 / v.rho), fmt(v.h),
                        fmt(kappa), fmt(viscosity(v.rho, T) / 1000.0)});
    }
    writeCsv(out / "bhzqmd17.csv", rows);
}

// Pressures of the superheated-steam enthalpy table, as column names "y" + digits.
struct PressureColumn {
    std::string name;
    double p;
};
std::vector<PressureColumn> enthalpyPressures()
{
    // The leading zero marks tenths and keeps the names apart: y01 is 0.1 MPa, y1 is 1 MPa. There
    // are 9 + 22 = 31 columns.
    std::vector<PressureColumn> cols;
    for (int d = 1; d <= 9; ++d)
        cols.push_back({"y0" + std::to_string(d), d / 10.0});
    for (int p = 1; p <= 22; ++p)
        cols.push_back({"y" + std::to_string(p), double(p)});
    return cols;
}

void writeGrzqbh(const fs::path &out)
{
    const auto cols = enthalpyPressures();
    std::vector<std::string> header{"t"};
    for (const auto &c : cols)
        header.push_back(c.name);
    std::vector<std::vector<std::string>> rows{header};
    // 590 ℃ is 863.15 K, the upper limit of stateAt, so the range cannot be extended without
    // changing that function.
    for (int t = 150; t <= 590; t += 10) {
        std::vector<std::string> row{std::to_string(t)};
        for (const auto &c : cols)
            row.push_back(fmt(stateAt(c.p, t + 273.15).h));
        rows.push_back(row);
    }
    writeCsv(out / "grzqbh.csv", rows);
}

// Pressures of the superheated-steam density and property tables, MPa.
std::vector<double> densityPressures()
{
    // Steps widen with the pressure: 0.1 to 1.0 by 0.1, then 1.5 to 5.0 by 0.5 (h = 3 gives 1.5),
    // then 6 to 22 by 1, 35 values in all, ascending and without repeats.
    std::vector<double> pressures;
    for (int d = 1; d <= 10; ++d)
        pressures.push_back(d / 10.0);
    for (int h = 3; h <= 10; ++h)
        pressures.push_back(h / 2.0);
    for (int p = 6; p <= 22; ++p)
        pressures.push_back(p);
    return pressures;
}

// The layout is the reverse of grzqbh: here a row is a pressure and a column a temperature.
void writeGrzqmd(const fs::path &out)
{
    const std::vector<double> pressures = densityPressures();
    std::vector<std::string> header{"yl"};
    for (int t = 150; t <= 590; t += 20)
        header.push_back("t" + std::to_string(t));
    std::vector<std::vector<std::string>> rows{header};
    for (double p : pressures) {
        std::vector<std::string> row{fmt(p)};
        // This loop must step exactly as the header loop does, since only the position ties a
        // value to its column.
        for (int t = 150; t <= 590; t += 20)
            row.push_back(fmt(stateAt(p, t + 273.15).rho));
        rows.push_back(row);
    }
    writeCsv(out / "grzqmd.csv", rows);
}

// The properties beside grzqmd's densities: for each of its temperature columns the specific
// enthalpy (bh), entropy (bs), speed of sound (ss), isentropic exponent w²·ρ/p (ds) and
// viscosity in µPa·s (nd) of the same stable state.
void writeGrzqmdnew(const fs::path &out)
{
    std::vector<std::string> header{"yl"};
    for (int t = 150; t <= 590; t += 20)
        for (const char *prefix : {"bh", "bs", "ss", "ds", "nd"})
            header.push_back(prefix + std::to_string(t));
    std::vector<std::vector<std::string>> rows{header};
    for (double p : densityPressures()) {
        std::vector<std::string> row{fmt(p)};
        for (int t = 150; t <= 590; t += 20) {
            const double T = t + 273.15;
            const State st = stateAt(p, T);
            // The five values must follow the order of the prefixes in the header: bh, bs, ss, ds,
            // nd.
            row.push_back(fmt(st.h));
            row.push_back(fmt(st.s));
            row.push_back(fmt(st.w));
            row.push_back(fmt(st.w * st.w * st.rho / (p * 1e6)));
            row.push_back(fmt(viscosity(st.rho, T)));
        }
        rows.push_back(row);
    }
    writeCsv(out / "grzqmdnew.csv", rows);
}

// Compressed water every 1 ℃ from 0 ℃ up to the last whole degree below boiling.
void writeWater(const fs::path &out, const std::string &table, double p)
{
    std::vector<std::vector<std::string>> rows{{"id", "md", "t", "p", "h"}};
    // Ends at the first degree whose saturation pressure reaches p: at 0.6 MPa water boils near
    // 158.8 ℃, so the last row is 158. Region 1 is used without a check, so p has to stay below
    // the saturation pressure at 623.15 K, about 16.5 MPa.
    for (int t = 0; saturationPressure(t + 273.15) < p; ++t) {
        const State st = fromGibbs(if97::region1(p, t + 273.15), p, t + 273.15);
        rows.push_back({std::to_string(t + 1), fmt(st.rho), std::to_string(t), fmt(p), fmt(st.h)});
    }
    writeCsv(out / (table + ".csv"), rows);
}

// Natural-gas components of ISO 6976 with their Chinese names, in the standard's order.
const std::map<std::string, std::string> kChineseNames = {
    {"methane", "甲烷"}, {"ethane", "乙烷"}, {"propane", "丙烷"}, {"n-butane", "正丁烷"}, {"i-butane", "异丁烷"},
    {"n-pentane", "正戊烷"}, {"i-pentane", "异戊烷"}, {"22-dim-C3", "新戊烷"}, {"n-hexane", "正己烷"},
    {"2-m-C5", "2-甲基戊烷"}, {"3-m-C5", "3-甲基戊烷"}, {"22-dim-C4", "2,2-二甲基丁烷"}, {"23-dim-C4", "2,3-二甲基丁烷"},
    {"n-heptane", "正庚烷"}, {"n-octane", "正辛烷"}, {"n-nonane", "正壬烷"}, {"nC10", "正癸烷"}, {"Ethylene", "乙烯"},
    {"Propylene", "丙烯"}, {"1-Butene", "1-丁烯"}, {"cis-2-Butene", "顺-2-丁烯"}, {"trans-2-Butene", "反-2-丁烯"},
    {"2-Methylpropene", "异丁烯"}, {"1-Pentene", "1-戊烯"}, {"Propadiene", "丙二烯"}, {"1,2-Butadiene", "1,2-丁二烯"},
    {"1,3-Butadiene", "1,3-丁二烯"}, {"acetylene", "乙炔"}, {"c-C5", "环戊烷"}, {"M-cy-C5", "甲基环戊烷"},
    {"E-cy-C5", "乙基环戊烷"}, {"c-hexane", "环己烷"}, {"Methylcyclohexane", "甲基环己烷"},
    {"ethylcyclohexane", "乙基环己烷"}, {"benzene", "苯"}, {"toluene", "甲苯"}, {"ethylbenzene", "乙苯"},
    {"o-Xylene", "邻二甲苯"}, {"methanol", "甲醇"}, {"Methanethiol", "甲硫醇"}, {"hydrogen", "氢气"}, {"water", "水"},
    {"H2S", "硫化氢"}, {"Ammonia", "氨"}, {"hydrogencyanide", "氰化氢"}, {"carbonmonoxide", "一氧化碳"},
    {"carbonylsulfide", "羰基硫"}, {"carbondisulfide", "二硫化碳"}, {"helium", "氦气"}, {"Neon", "氖气"},
    {"argon", "氩气"}, {"nitrogen", "氮气"}, {"oxygen", "氧气"}, {"CO2", "二氧化碳"}, {"SulfurDioxide", "二氧化硫"},
};
// Ticked in the shipped table: the components of an ordinary pipeline gas.
const std::vector<std::string> kTicked = {"methane", "ethane", "propane", "n-butane", "i-butane", "n-pentane",
                                          "i-pentane", "n-hexane", "nitrogen", "CO2"};

void writeNewgas(const fs::path &ref, const fs::path &out)
{
    const auto data = readCsv(ref / "natural_gas/iso6976_1995_component_data.csv");
    const auto &h = data.at(0);
    // Finds columns by name, so their order in the reference file does not matter; a missing one
    // stops the program.
    auto col = [&](const std::string &name) {
        for (size_t i = 0; i < h.size(); ++i)
            if (h[i] == name)
                return i;
        fail("iso6976 data lacks column " + name);
    };
    // (combustion, metering) pairs offered by the component picker.
    const std::vector<std::pair<int, int>> pairs = {{0, 0}, {15, 0}, {25, 0}, {15, 15}, {20, 20}, {25, 20}};
    constexpr double kReferencePressure = 101.325; // kPa
    constexpr double kGasConstant = 8.314510;      // J/(mol·K), as used with these data
    std::vector<std::string> header{"id", "isck", "mc", "mol", "z0", "z15", "z20", "b0", "b15", "b20"};
    for (const char *kind : {"lxtg", "lxtd"})
        for (auto [comb, met] : pairs)
            header.push_back(kind + std::to_string(comb) + std::to_string(met));
    std::vector<std::vector<std::string>> rows{header};
    for (size_t r = 1; r < data.size(); ++r) {
        const auto &d = data[r];
        const auto name = kChineseNames.find(d[0]);
        // A component without a name here stops the run, so a row added to the reference data
        // needs an entry in kChineseNames.
        if (name == kChineseNames.end())
            fail("no Chinese name for component " + d[0]);
        const bool ticked = std::find(kTicked.begin(), kTicked.end(), d[0]) != kTicked.end();
        // The molar mass, like the Z and b values below, is copied as text and keeps the digits of
        // the source.
        std::vector<std::string> row{std::to_string(r), ticked ? "1" : "0", name->second, d[col("molar_mass_g_per_mol")]};
        for (int t : {0, 15, 20})
            row.push_back(d[col("Z_" + std::to_string(t) + "C")]);
        for (int t : {0, 15, 20})
            row.push_back(d[col("sqrt_b_" + std::to_string(t) + "C")]);
        // Hs and Hi must stay in the order of lxtg and lxtd in the header, with the pairs in the
        // same inner order.
        for (const char *kind : {"Hs", "Hi"})
            for (auto [comb, met] : pairs) {
                const double molar = num(d[col(std::string(kind) + "_molar_kJ_per_mol_" + std::to_string(comb) + "C")]);
                // Divides by the ideal-gas molar volume R·T/p at the metering temperature; kJ/mol
                // over L/mol gives MJ/m³. A molar value of 890 metered at 0 ℃ gives
                // 890·101.325/(8.314510·273.15), about 39.71.
                row.push_back(fixed(molar * kReferencePressure / (kGasConstant * (met + 273.15)), 4));
            }
        rows.push_back(row);
    }
    writeCsv(out / "newgas.csv", rows);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: proptables REFERENCE_DIR OUT_DIR\n");
        // Status 2 marks wrong usage, apart from the 1 that fail returns.
        return 2;
    }
    const fs::path ref = argv[1], out = argv[2];
    fs::create_directories(out);
    // The coefficients have to be loaded before the self-check, and the self-check has to pass
    // before the first table is written, so wrong coefficients leave existing tables untouched.
    loadReference(ref);
    selfCheck(ref);
    writeBhzqbh(out);
    writeBhzqmd17(out);
    writeGrzqbh(out);
    writeGrzqmd(out);
    writeGrzqmdnew(out);
    writeWater(out, "smd06", 0.6);
    writeWater(out, "smd16", 1.6);
    // The gas table does not depend on the steam equations, but a fault in its data shows up only
    // here, after the steam and water tables have been replaced.
    writeNewgas(ref, out);
    return 0;
}
