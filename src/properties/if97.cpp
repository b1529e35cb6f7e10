// IAPWS-IF97 basic equations. The powers of the reduced variables are built once per call by
// repeated multiplication, so one evaluation costs a few hundred multiplications and no pow().
#include "if97.h"

#include <array>
#include <cmath>

namespace {

struct Term {
    int I;
    int J;
    double n;
};
// The ideal-gas part depends on pressure through ln π alone, so its rows carry only a power of τ.
struct IdealTerm {
    int J;
    double n;
};

// Coefficients of the 1997 release (regions 1, 2, 4 and the original region 5).
constexpr Term kRegion1[] = {
    {0, -2, 0.14632971213167},
    {0, -1, -0.84548187169114},
    {0, 0, -3.756360367204},
    {0, 1, 3.3855169168385},
    {0, 2, -0.95791963387872},
    {0, 3, 0.15772038513228},
    {0, 4, -0.016616417199501},
    {0, 5, 0.00081214629983568},
    {1, -9, 0.00028319080123804},
    {1, -7, -0.00060706301565874},
    {1, -1, -0.018990068218419},
    {1, 0, -0.032529748770505},
    {1, 1, -0.021841717175414},
    {1, 3, -5.283835796993e-05},
    {2, -3, -0.00047184321073267},
    {2, 0, -0.00030001780793026},
    {2, 1, 4.7661393906987e-05},
    {2, 3, -4.4141845330846e-06},
    {2, 17, -7.2694996297594e-16},
    {3, -4, -3.1679644845054e-05},
    {3, 0, -2.8270797985312e-06},
    {3, 6, -8.5205128120103e-10},
    {4, -5, -2.2425281908e-06},
    {4, -2, -6.5171222895601e-07},
    {4, 10, -1.4341729937924e-13},
    {5, -8, -4.0516996860117e-07},
    {8, -11, -1.2734301741641e-09},
    {8, -6, -1.7424871230634e-10},
    {21, -29, -6.8762131295531e-19},
    {23, -31, 1.4478307828521e-20},
    {29, -38, 2.6335781662795e-23},
    {30, -39, -1.1947622640071e-23},
    {31, -40, 1.8228094581404e-24},
    {32, -41, -9.3537087292458e-26},
};
constexpr IdealTerm kRegion2Ideal[] = {
    {0, -9.6927686500217},
    {1, 10.086655968018},
    {-5, -0.005608791128302},
    {-4, 0.071452738081455},
    {-3, -0.40710498223928},
    {-2, 1.4240819171444},
    {-1, -4.383951131945},
    {2, -0.28408632460772},
    {3, 0.021268463753307},
};
constexpr Term kRegion2Residual[] = {
    {1, 0, -0.0017731742473213},
    {1, 1, -0.017834862292358},
    {1, 2, -0.045996013696365},
    {1, 3, -0.057581259083432},
    {1, 6, -0.05032527872793},
    {2, 1, -3.3032641670203e-05},
    {2, 2, -0.00018948987516315},
    {2, 4, -0.0039392777243355},
    {2, 7, -0.043797295650573},
    {2, 36, -2.6674547914087e-05},
    {3, 0, 2.0481737692309e-08},
    {3, 1, 4.3870667284435e-07},
    {3, 3, -3.227767723857e-05},
    {3, 6, -0.0015033924542148},
    {3, 35, -0.040668253562649},
    {4, 1, -7.8847309559367e-10},
    {4, 2, 1.2790717852285e-08},
    {4, 3, 4.8225372718507e-07},
    {5, 7, 2.2922076337661e-06},
    {6, 3, -1.6714766451061e-11},
    {6, 16, -0.0021171472321355},
    {6, 35, -23.895741934104},
    {7, 0, -5.905956432427e-18},
    {7, 11, -1.2621808899101e-06},
    {7, 25, -0.038946842435739},
    {8, 8, 1.1256211360459e-11},
    {8, 36, -8.2311340897998},
    {9, 13, 1.9809712802088e-08},
    {10, 4, 1.0406965210174e-19},
    {10, 10, -1.0234747095929e-13},
    {10, 14, -1.0018179379511e-09},
    {16, 29, -8.0882908646985e-11},
    {16, 50, 0.10693031879409},
    {18, 57, -0.33662250574171},
    {20, 20, 8.9185845355421e-25},
    {20, 35, 3.0629316876232e-13},
    {20, 48, -4.2002467698208e-06},
    {21, 21, -5.9056029685639e-26},
    {22, 53, 3.7826947613457e-06},
    {23, 39, -1.2768608934681e-15},
    {24, 26, 7.3087610595061e-29},
    {24, 40, 5.5414715350778e-17},
    {24, 58, -9.436970724121e-07},
};
constexpr IdealTerm kRegion5Ideal[] = {
    {0, -13.179983674201},
    {1, 6.8540841634434},
    {-3, -0.024805148933466},
    {-2, 0.36901534980333},
    {-1, -3.1161318213925},
    {2, -0.32961626538917},
};
constexpr Term kRegion5Residual[] = {
    {1, 0, -0.00012563183589592},
    {1, 1, 0.0021774678714571},
    {1, 3, -0.004594282089991},
    {2, 9, -3.9724828359569e-06},
    {3, 3, 1.2919228289784e-07},
};
// Element 0 is a filler, so that n[1] to n[10] in If97SaturationPressure carry the same indexes as
// the equation's coefficients.
constexpr double kSat[] = {0.0, 1167.0521452767, -724213.16703206, -17.073846940092, 12020.82470247, -3232555.0322333, 14.91510861353, -4823.2657361591, 405113.40542057, -0.23855557567849, 650.17534844798};

// x^k for k in [Lo, Hi], built by multiplication; x may be zero only when Lo ≥ 0.
template <int Lo, int Hi>
struct Powers {
    std::array<double, Hi - Lo + 1> v{};
    static_assert(Lo <= 0 && Hi >= 0);
    explicit Powers(double x)
    {
        // Slot −Lo holds x^0, and both loops grow outward from it. With Lo = −2 it is v[2], and
        // the second loop then fills v[1] with 1/x and v[0] with 1/x².
        v[-Lo] = 1.0;
        for (int k = 1; k <= Hi; ++k)
            v[k - Lo] = v[k - 1 - Lo] * x;
        if constexpr (Lo < 0) {
            const double inv = 1.0 / x;
            for (int k = -1; k >= Lo; --k)
                v[k - Lo] = v[k + 1 - Lo] * inv;
        }
    }
    // There is no bounds check: k must lie within [Lo, Hi].
    double operator[](int k) const { return v[k - Lo]; }
};

// Derives the properties from γ and its derivatives. R·T is in kJ/kg and p in MPa, so the volume
// needs the divisor 1000 to come out in m³/kg. Enthalpy minus internal energy is R·T·π·γπ, which
// equals 1000·p·v: 1 kJ/kg at 1 MPa and 0.001 m³/kg. The callers have already ruled out p ≤ 0.
tmd fromGibbs(double p, double T, const if97::Gibbs &g, const QString &name)
{
    tmd r;
    const double v = if97::kR * T * g.pi * g.gp / (1000.0 * p);
    r.Density = 1.0 / v;
    r.InternalEnergy = if97::kR * T * (g.tau * g.gt - g.pi * g.gp);
    r.Enthalpy = if97::kR * T * g.tau * g.gt;
    r.Entropy = if97::kR * (g.tau * g.gt - g.g);
    r.RegionName = name;
    return r;
}

} // namespace

namespace if97 {

// Sums the liquid equation in the shifted variables a = 7.1 − π and b = τ − 1.222. At 3 MPa and
// 300 K, π is about 0.1815 and τ is 4.62, so the bases are about 6.9185 and 3.398.
Gibbs region1(double p, double T)
{
    Gibbs r;
    r.pi = p / 16.53;
    r.tau = 1386.0 / T;
    const Powers<-2, 32> a(7.1 - r.pi);
    // The lower bound is the smallest J in kRegion1, −41, less the 2 that the second τ derivative
    // takes off.
    const Powers<-43, 17> b(r.tau - 1.222);
    for (const Term &t : kRegion1) {
        const double ab = t.n * a[t.I] * b[t.J];
        r.g += ab;
        // Terms with I = 0 do not change with pressure and add nothing to the π derivatives.
        if (t.I != 0) {
            const double da = t.n * t.I * a[t.I - 1];
            // Since a falls as π rises, each derivative in π brings a factor −1: gp and gpt are
            // subtracted, while in gpp the two signs cancel.
            r.gp -= da * b[t.J];
            r.gpp += t.n * t.I * (t.I - 1) * a[t.I - 2] * b[t.J];
            if (t.J != 0)
                r.gpt -= da * t.J * b[t.J - 1];
        }
        if (t.J != 0) {
            r.gt += t.n * a[t.I] * t.J * b[t.J - 1];
            r.gtt += t.n * a[t.I] * t.J * (t.J - 1) * b[t.J - 2];
        }
    }
    return r;
}

// Regions 2 and 5: γ = ln π + Σ n° τ^J° + Σ n π^I x^J, where x is τ − 0.5 (region 2) or τ
// (region 5); ti holds the powers of τ, a those of π and b those of x.
template <typename TauPowers, typename PiPowers, typename ResidualPowers, size_t NI, size_t NR>
Gibbs gasRegion(double pi, double tau, const IdealTerm (&ideal)[NI], const Term (&residual)[NR], const TauPowers &ti,
                const PiPowers &a, const ResidualPowers &b)
{
    Gibbs r;
    r.pi = pi;
    r.tau = tau;
    // The ln π term supplies the starting values of g, gp and gpp; the loops add to them. It needs
    // π > 0.
    r.g = std::log(pi);
    r.gp = 1.0 / pi;
    r.gpp = -1.0 / (pi * pi);
    for (const IdealTerm &t : ideal) {
        r.g += t.n * ti[t.J];
        // No test for J = 0 is needed here: the factor J makes the term zero, and τ > 0 keeps the
        // negative powers finite.
        r.gt += t.n * t.J * ti[t.J - 1];
        r.gtt += t.n * t.J * (t.J - 1) * ti[t.J - 2];
    }
    for (const Term &t : residual) {
        r.g += t.n * a[t.I] * b[t.J];
        const double da = t.n * t.I * a[t.I - 1];
        r.gp += da * b[t.J];
        // For I = 1 the factor I − 1 is already zero, and the conditional puts in 0 rather than
        // reading π^−1.
        r.gpp += t.n * t.I * (t.I - 1) * (t.I >= 2 ? a[t.I - 2] : 0.0) * b[t.J];
        if (t.J != 0) {
            r.gt += t.n * a[t.I] * t.J * b[t.J - 1];
            r.gtt += t.n * a[t.I] * t.J * (t.J - 1) * b[t.J - 2];
            r.gpt += da * t.J * b[t.J - 1];
        }
    }
    return r;
}

Gibbs region2(double p, double T)
{
    // The reducing pressure is 1 MPa, so π has the same number as p. The bound −7 for the powers
    // of τ is the lowest ideal exponent, −5, less 2.
    const double pi = p / 1.0, tau = 540.0 / T;
    return gasRegion(pi, tau, kRegion2Ideal, kRegion2Residual, Powers<-7, 3>(tau), Powers<-1, 24>(pi),
                     Powers<-2, 58>(tau - 0.5));
}

Gibbs region5(double p, double T)
{
    const double pi = p / 1.0, tau = 1000.0 / T;
    // One table serves both sums because region 5 does not shift τ. It must reach from −5 (ideal J
    // = −3, second derivative) up to 9 (residual J).
    const Powers<-5, 9> ti(tau);
    return gasRegion(pi, tau, kRegion5Ideal, kRegion5Residual, ti, Powers<-1, 3>(pi), ti);
}

double Gibbs::isobaricHeat() const { return -kR * tau * tau * gtt; }

// T must be the temperature that tau was computed from. The factor 1000 turns kJ into J, so that
// the root is in m/s.
double Gibbs::speedOfSound(double T) const
{
    const double x = gp - tau * gpt;
    return std::sqrt(1000.0 * kR * T * gp * gp / (x * x / (tau * tau * gtt) - gpp));
}

} // namespace if97

tmd If97Region1(double p, double T)
{
    // Written as !(p > 0) rather than p <= 0 so that a NaN is turned away too.
    if (!(p > 0) || !(T > 0))
        return {};
    return fromGibbs(p, T, if97::region1(p, T), if97::kRegion1Name);
}

tmd If97Region2(double p, double T)
{
    if (!(p > 0) || !(T > 0))
        return {};
    return fromGibbs(p, T, if97::region2(p, T), if97::kRegion2Name);
}

tmd If97Region5(double p, double T)
{
    if (!(p > 0) || !(T > 0))
        return {};
    return fromGibbs(p, T, if97::region5(p, T), if97::kRegion5Name);
}

// Leaves the temperature unused. The region name is what tells this result from the empty one.
tmd If97Region3(double)
{
    tmd r;
    r.RegionName = if97::kRegion3Name;
    return r;
}

// Solves a quadratic for the fourth root of the pressure, with theta a slightly corrected
// temperature: at 300 K it is about 300.0007.
tmd If97SaturationPressure(double T)
{
    const auto &n = kSat;
    tmd r;
    const double theta = T + n[9] / (T - n[10]);
    const double A = theta * theta + n[1] * theta + n[2];
    const double B = n[3] * theta * theta + n[4] * theta + n[5];
    const double C = n[6] * theta * theta + n[7] * theta + n[8];
    const double disc = B * B - 4.0 * A * C;
    const double denom = -B + std::sqrt(disc);
    const double ratio = 2.0 * C / denom;
    const double ps = ratio * ratio * ratio * ratio;
    // The checks can follow the arithmetic because floating-point division by zero or the root of
    // a negative number gives infinity or NaN, which they catch. Callers must test Failed before
    // using Density, since 50 looks like a real pressure.
    if (T == n[10] || !(disc >= 0) || denom == 0 || !std::isfinite(ps)) {
        r.Density = 50;
        r.Failed = 1;
        return r;
    }
    r.Density = ps;
    return r;
}

namespace {

// Pressure (MPa) of the line dividing regions 2 and 3, for 623.15 K to 863.15 K; beyond
// 863.15 K it is above 100 MPa, so region 2 reaches the pressure limit.
double b23Pressure(double T)
{
    // At 650 K this gives about 20.03 MPa, so 20 MPa falls in region 2 and 21 MPa in region 3.
    return 0.34805185628969e3 - 0.11671859879975e1 * T + 0.10192970039326e-2 * T * T;
}

} // namespace

bool If97TemperatureCovered(double t)
{
    const double T = t + 273.15;
    // These limits must stay in step with the outermost temperature limits in
    // WaterSteamProperties.
    return T >= 273.15 && T < 2273.15;
}

// Picks the region by temperature band first, then by pressure. The saturation result is computed
// for any temperature but used only up to 623.15 K.
tmd WaterSteamProperties(double p, double t)
{
    const double T = t + 273.15;
    const tmd sat = If97SaturationPressure(T);
    const bool failed = sat.Failed == 1;
    const double ps = sat.Density;
    if (T >= 273.15 && T <= 623.15) {
        if (failed)
            return If97Region2(p, T);
        // The comparison is strict, so a pressure exactly at saturation gives steam from region 2,
        // not water. A pressure of 0 or less also goes on to If97Region2, which returns the empty
        // result.
        if (p > ps)
            return p <= 100 ? If97Region1(p, T) : tmd{};
        return If97Region2(p, T);
    }
    if (T > 623.15 && T <= 1073.15) {
        // Beyond 623.15 K the B23 line divides regions 2 and 3. The saturation equation,
        // extrapolated there, is no boundary at all: it has no value between about 704.8 K
        // and 807.7 K, where ordinary superheated steam would otherwise count as region 3.
        if (p > 100)
            return {};
        if (p > b23Pressure(T))
            return If97Region3(T);
        return If97Region2(p, T);
    }
    if (T > 1073.15 && T < 2273.15 && p <= 10)
        return If97Region5(p, T);
    // Reached below 0 ℃, from 2000 ℃ on, above 10 MPa in the region 5 band, and for a NaN
    // temperature, which fails each band test.
    return {};
}
