#pragma once
// A reference for timing the program's AGA 8 routine: the detail characterization method as the
// report lays it out, written here from the equations and the published constants read from the
// reference files (not from the program's own tables). Like the published implementations it
// keeps the composition-dependent sums between calls and forms them again only when the
// composition changes; the temperature-dependent coefficients are formed on every call, one
// power per term. The density is solved by the program's rule (bisection between 0.833 and 2.5
// times p/(R·T), ending when the pressure matches within 1e-6 MPa), so that both routines do the
// same equation work per call and a timing compares the implementations, not the solvers.
#include <array>
#include <string>
#include <vector>

namespace aga8ref {

constexpr int kComponents = 21;
using Composition = std::array<double, kComponents>;

struct Result {
    bool solved = false;
    double Z = 0;
    double molarDensity = 0; // kmol/m³
};

class Detail {
public:
    // Reads the three constant files from `directory`; false when one cannot be read.
    bool load(const std::string &directory);
    // Z and molar density of the first n components at T (K) and p (MPa absolute).
    Result compute(const Composition &x, int n, double T, double p);

private:
    struct Term {
        double a = 0, u = 0;
        int b = 0, c = 0, k = 0, g = 0, q = 0, f = 0, s = 0, w = 0;
    };
    void setup();
    void compositionTerms(const Composition &x, int n);
    double Z(double rho) const;

    std::vector<Term> eos_; // 58 terms
    double E_[kComponents] = {}, K_[kComponents] = {}, G_[kComponents] = {}, Q_[kComponents] = {};
    double F_[kComponents] = {}, S_[kComponents] = {}, W_[kComponents] = {};
    double Eij_[kComponents][kComponents] = {}, Uij_[kComponents][kComponents] = {};
    double Kij_[kComponents][kComponents] = {}, Gij_[kComponents][kComponents] = {};
    // The size, energy and orientation terms of each component and pair, and
    // a_n·E_ij^u_n·(K_i·K_j)^1.5·B*_nij for n = 1..18.
    double k25_[kComponents] = {}, e25_[kComponents] = {};
    double kPair_[kComponents][kComponents] = {}, uPair_[kComponents][kComponents] = {};
    double gPair_[kComponents][kComponents] = {};
    double bPair_[kComponents][kComponents][18] = {};

    // Kept between calls: the composition they belong to and its sums.
    bool kept_ = false;
    int keptN_ = 0;
    Composition keptX_{};
    double bSum_[18] = {};
    double K3_ = 0, U_ = 0, G_mix_ = 0, Q_mix_ = 0, F_mix_ = 0;
    // Per call.
    double B_ = 0;
    double C_[58] = {};
};

} // namespace aga8ref
