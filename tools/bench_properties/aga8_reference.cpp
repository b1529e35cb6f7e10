/*
 * Reads the constants of the equation of state from three CSV files, folds what depends on them
 * alone into pair tables, and solves for the density by bisection. load must succeed before
 * compute is called, since it fills the tables that setup and every later step read. compute then
 * works in a fixed order: sums over the composition, coefficients for the temperature, and
 * repeated evaluations of Z at trial densities. The steps hand their results on through members,
 * so one object cannot serve two threads at once.
 */
#include "aga8_reference.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace aga8ref {
namespace {

constexpr double kR = 0.00831451; // MPa·m³/(kmol·K)

// A file that does not open yields no rows, which load turns into false. Rows with fewer than
// `columns` cells are dropped, so the caller may index up to columns - 1 unchecked.
std::vector<std::vector<double>> numericRows(const std::string &path, int columns)
{
    std::ifstream in(path);
    std::vector<std::vector<double>> rows;
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        std::vector<double> row;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) {
            // Name columns read as 0; only the numeric ones are used.
            char *end = nullptr;
            const double v = std::strtod(cell.c_str(), &end);
            row.push_back(end != cell.c_str() ? v : 0);
        }
        if (int(row.size()) >= columns)
            rows.push_back(row);
    }
    return rows;
}

} // namespace

bool Detail::load(const std::string &directory)
{
    const auto eos = numericRows(directory + "/aga8_detail_eos_constants.csv", 11);
    const auto comps = numericRows(directory + "/aga8_detail_components.csv", 11);
    const auto pairs = numericRows(directory + "/aga8_detail_binary_parameters.csv", 8);
    if (eos.size() != 58 || comps.size() != kComponents || pairs.empty())
        return false;
    eos_.clear();
    for (const auto &r : eos) {
        Term t;
        t.a = r[1];
        t.b = int(r[2]), t.c = int(r[3]), t.k = int(r[4]);
        t.u = r[5];
        t.g = int(r[6]), t.q = int(r[7]), t.f = int(r[8]), t.s = int(r[9]), t.w = int(r[10]);
        eos_.push_back(t);
    }
    // aga8_1994_index, nist index, name, M, E, K, G, Q, F, S, W
    for (const auto &r : comps) {
        const int i = int(r[0]) - 1;
        E_[i] = r[4], K_[i] = r[5], G_[i] = r[6], Q_[i] = r[7], F_[i] = r[8], S_[i] = r[9], W_[i] = r[10];
    }
    // Pairs the file does not list keep 1, which makes the corrections (1^5 - 1) and (1 - 1) in
    // setup zero. This is why load accepts any number of pair rows but none.
    for (int i = 0; i < kComponents; ++i)
        for (int j = 0; j < kComponents; ++j)
            Eij_[i][j] = Uij_[i][j] = Kij_[i][j] = Gij_[i][j] = 1;
    for (const auto &r : pairs) {
        const int i = int(r[0]) - 1, j = int(r[1]) - 1;
        Eij_[i][j] = Eij_[j][i] = r[4];
        Uij_[i][j] = Uij_[j][i] = r[5];
        Kij_[i][j] = Kij_[j][i] = r[6];
        Gij_[i][j] = Gij_[j][i] = r[7];
    }
    setup();
    // Sums kept from earlier constants would otherwise be reused for an equal composition.
    kept_ = false;
    return true;
}

void Detail::setup()
{
    for (int i = 0; i < kComponents; ++i) {
        k25_[i] = std::pow(K_[i], 2.5);
        e25_[i] = std::pow(E_[i], 2.5);
    }
    for (int i = 0; i < kComponents; ++i)
        for (int j = 0; j < kComponents; ++j) {
            kPair_[i][j] = (std::pow(Kij_[i][j], 5) - 1) * std::pow(K_[i] * K_[j], 2.5);
            uPair_[i][j] = (std::pow(Uij_[i][j], 5) - 1) * std::pow(E_[i] * E_[j], 2.5);
            gPair_[i][j] = (Gij_[i][j] - 1) * (G_[i] + G_[j]) / 2;
            const double eij = Eij_[i][j] * std::sqrt(E_[i] * E_[j]);
            const double gij = Gij_[i][j] * (G_[i] + G_[j]) / 2;
            for (int n = 0; n < 18; ++n) {
                const Term &t = eos_[size_t(n)];
                // The five flags only switch factors on: a term with all of them 0 keeps bs = 1.
                double bs = 1;
                if (t.g)
                    bs *= gij;
                if (t.q)
                    bs *= Q_[i] * Q_[j];
                if (t.f)
                    bs *= std::sqrt(F_[i] * F_[j]);
                if (t.s)
                    bs *= S_[i] * S_[j];
                if (t.w)
                    bs *= W_[i] * W_[j];
                bPair_[i][j][n] = t.a * std::pow(eij, t.u) * std::pow(K_[i] * K_[j], 1.5) * bs;
            }
        }
}

void Detail::compositionTerms(const Composition &x, int n)
{
    double k5 = 0, u5 = 0, G = 0, Q = 0, F = 0;
    for (double &b : bSum_)
        b = 0;
    for (int i = 0; i < n; ++i) {
        if (x[size_t(i)] == 0)
            continue;
        k5 += x[size_t(i)] * k25_[i];
        u5 += x[size_t(i)] * e25_[i];
        G += x[size_t(i)] * G_[i];
        Q += x[size_t(i)] * Q_[i];
        F += x[size_t(i)] * x[size_t(i)] * F_[i];
    }
    // Squared before the pair loop, whose corrections are added to the squares and must not be
    // squared themselves.
    k5 *= k5;
    u5 *= u5;
    for (int i = 0; i < n; ++i) {
        if (x[size_t(i)] == 0)
            continue;
        // Starting at j = i meets each pair once. Shares of 0.9 and 0.1 get the weights 0.81, 0.18
        // and 0.01, which sum to 1.
        for (int j = i; j < n; ++j) {
            if (x[size_t(j)] == 0)
                continue;
            // An unlike pair stands for (i, j) and (j, i).
            const double xij = i == j ? x[size_t(i)] * x[size_t(i)] : 2 * x[size_t(i)] * x[size_t(j)];
            for (int t = 0; t < 18; ++t)
                bSum_[t] += xij * bPair_[i][j][t];
            if (i != j) {
                k5 += xij * kPair_[i][j];
                u5 += xij * uPair_[i][j];
                G += xij * gPair_[i][j];
            }
        }
    }
    const double K = std::pow(k5, 0.2);
    K3_ = K * K * K;
    U_ = std::pow(u5, 0.2);
    G_mix_ = G, Q_mix_ = Q, F_mix_ = F;
}

// Needs K3_ from compositionTerms and B_ and C_ from compute for the same gas and temperature;
// only rho varies during the search.
double Detail::Z(double rho) const
{
    const double D = K3_ * rho;
    double Dp[10];
    Dp[0] = 1;
    for (int i = 1; i < 10; ++i)
        Dp[i] = Dp[i - 1] * D;
    const double ex[5] = {1, std::exp(-Dp[1]), std::exp(-Dp[2]), std::exp(-Dp[3]), std::exp(-Dp[4])};
    double z = 1 + B_ * rho;
    // Terms 12 to 17 count twice: here linearly with a minus sign, and again in the full sum
    // below.
    for (int n = 12; n < 18; ++n)
        z -= D * C_[n];
    for (int n = 12; n < 58; ++n) {
        const Term &t = eos_[size_t(n)];
        // t.b indexes Dp and t.k indexes both Dp and ex, so the constants must keep b within 0 to
        // 9 and k within 0 to 4.
        z += t.c ? C_[n] * Dp[t.b] * (t.b - t.k * Dp[t.k]) * ex[t.k] : C_[n] * Dp[t.b] * t.b;
    }
    return z;
}

Result Detail::compute(const Composition &x, int n, double T, double p)
{
    // Written as negated comparisons so that NaN is rejected too.
    if (!(p > 0) || !(T > 0))
        return {};
    if (!kept_ || keptN_ != n || keptX_ != x) {
        compositionTerms(x, n);
        kept_ = true;
        keptN_ = n;
        keptX_ = x;
    }
    B_ = 0;
    for (int t = 0; t < 18; ++t)
        B_ += bSum_[t] * std::pow(T, -eos_[size_t(t)].u);
    for (int t = 12; t < 58; ++t) {
        const Term &e = eos_[size_t(t)];
        double c = e.a * std::pow(U_ / T, e.u);
        if (e.g)
            c *= G_mix_;
        if (e.q)
            c *= Q_mix_ * Q_mix_;
        if (e.f)
            c *= F_mix_;
        C_[t] = c;
    }
    // The density if Z were 1. At 5 MPa and 300 K it is about 2.005, searched from 1.670 to 5.011;
    // the bounds admit Z from 0.4 to about 1.2, and a target not bracketed by them returns
    // unsolved.
    const double target = p / (kR * T);
    double low = 0.833 * target, high = 2.5 * target;
    if (!(low * Z(low) <= target && high * Z(high) >= target))
        return {};
    for (int step = 0; step < 100; ++step) {
        const double rho = (low + high) / 2;
        const double z = Z(rho);
        if (rho * z - target > 0)
            high = rho;
        else
            low = rho;
        // The density is formed from p and z, not taken from rho, so that it fits the given
        // pressure and the returned Z.
        if (std::abs(p - rho * z * kR * T) < 1e-6)
            return {true, z, p / (kR * T * z)};
    }
    return {};
}

} // namespace aga8ref
