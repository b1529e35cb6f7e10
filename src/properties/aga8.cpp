// AGA 8 detail characterization method. Everything that depends only on the component
// parameters (the second-virial pair terms, the mixing-rule pair terms) is formed once per
// run; the composition sums are formed once per composition (kept for the next call of the
// same gas); a call forms each distinct power of the temperature once, and a bisection step
// evaluates the 46 density terms unrolled, with no allocation.
#include "aga8.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

struct EosTerm {
    double a;
    int b, c, k;
    double u;
    int g, q, f, s, w;
};
struct Component {
    double M, E, K, G, Q, F, S, W;
};
struct BinaryTerm {
    int i, j;
    double E, U, K, G;
};

// n = 1..58: a, b, c, k, u, g, q, f, s, w
constexpr EosTerm kEos[58] = {
    {0.1538326, 1, 0, 0, 0, 0, 0, 0, 0, 0},
    {1.341953, 1, 0, 0, 0.5, 0, 0, 0, 0, 0},
    {-2.998583, 1, 0, 0, 1, 0, 0, 0, 0, 0},
    {-0.04831228, 1, 0, 0, 3.5, 0, 0, 0, 0, 0},
    {0.3757965, 1, 0, 0, -0.5, 1, 0, 0, 0, 0},
    {-1.589575, 1, 0, 0, 4.5, 1, 0, 0, 0, 0},
    {-0.05358847, 1, 0, 0, 0.5, 0, 1, 0, 0, 0},
    {0.88659463, 1, 0, 0, 7.5, 0, 0, 0, 1, 0},
    {-0.71023704, 1, 0, 0, 9.5, 0, 0, 0, 1, 0},
    {-1.471722, 1, 0, 0, 6, 0, 0, 0, 0, 1},
    {1.32185035, 1, 0, 0, 12, 0, 0, 0, 0, 1},
    {-0.78665925, 1, 0, 0, 12.5, 0, 0, 0, 0, 1},
    {2.29129e-09, 1, 1, 3, -6, 0, 0, 1, 0, 0},
    {0.1576724, 1, 1, 2, 2, 0, 0, 0, 0, 0},
    {-0.4363864, 1, 1, 2, 3, 0, 0, 0, 0, 0},
    {-0.04408159, 1, 1, 2, 2, 0, 1, 0, 0, 0},
    {-0.003433888, 1, 1, 4, 2, 0, 0, 0, 0, 0},
    {0.03205905, 1, 1, 4, 11, 0, 0, 0, 0, 0},
    {0.02487355, 2, 0, 0, -0.5, 0, 0, 0, 0, 0},
    {0.07332279, 2, 0, 0, 0.5, 0, 0, 0, 0, 0},
    {-0.001600573, 2, 1, 2, 0, 0, 0, 0, 0, 0},
    {0.6424706, 2, 1, 2, 4, 0, 0, 0, 0, 0},
    {-0.4162601, 2, 1, 2, 6, 0, 0, 0, 0, 0},
    {-0.06689957, 2, 1, 4, 21, 0, 0, 0, 0, 0},
    {0.2791795, 2, 1, 4, 23, 1, 0, 0, 0, 0},
    {-0.6966051, 2, 1, 4, 22, 0, 1, 0, 0, 0},
    {-0.002860589, 2, 1, 4, -1, 0, 0, 1, 0, 0},
    {-0.008098836, 3, 0, 0, -0.5, 0, 1, 0, 0, 0},
    {3.150547, 3, 1, 1, 7, 1, 0, 0, 0, 0},
    {0.007224479, 3, 1, 1, -1, 0, 0, 1, 0, 0},
    {-0.7057529, 3, 1, 2, 6, 0, 0, 0, 0, 0},
    {0.5349792, 3, 1, 2, 4, 1, 0, 0, 0, 0},
    {-0.07931491, 3, 1, 3, 1, 1, 0, 0, 0, 0},
    {-1.418465, 3, 1, 3, 9, 1, 0, 0, 0, 0},
    {-5.99905e-17, 3, 1, 4, -13, 0, 0, 1, 0, 0},
    {0.1058402, 3, 1, 4, 21, 0, 0, 0, 0, 0},
    {0.03431729, 3, 1, 4, 8, 0, 1, 0, 0, 0},
    {-0.007022847, 4, 0, 0, -0.5, 0, 0, 0, 0, 0},
    {0.02495587, 4, 0, 0, 0, 0, 0, 0, 0, 0},
    {0.04296818, 4, 1, 2, 2, 0, 0, 0, 0, 0},
    {0.7465453, 4, 1, 2, 7, 0, 0, 0, 0, 0},
    {-0.2919613, 4, 1, 2, 9, 0, 1, 0, 0, 0},
    {7.294616, 4, 1, 4, 22, 0, 0, 0, 0, 0},
    {-9.936757, 4, 1, 4, 23, 0, 0, 0, 0, 0},
    {-0.005399808, 5, 0, 0, 1, 0, 0, 0, 0, 0},
    {-0.2432567, 5, 1, 2, 9, 0, 0, 0, 0, 0},
    {0.04987016, 5, 1, 2, 3, 0, 1, 0, 0, 0},
    {0.003733797, 5, 1, 4, 8, 0, 0, 0, 0, 0},
    {1.874951, 5, 1, 4, 23, 0, 1, 0, 0, 0},
    {0.002168144, 6, 0, 0, 1.5, 0, 0, 0, 0, 0},
    {-0.6587164, 6, 1, 2, 5, 1, 0, 0, 0, 0},
    {0.000205518, 7, 0, 0, -0.5, 0, 1, 0, 0, 0},
    {0.009776195, 7, 1, 2, 4, 0, 0, 0, 0, 0},
    {-0.02048708, 8, 1, 1, 7, 1, 0, 0, 0, 0},
    {0.01557322, 8, 1, 2, 3, 0, 0, 0, 0, 0},
    {0.006862415, 8, 1, 2, 0, 1, 0, 0, 0, 0},
    {-0.001226752, 9, 1, 2, 1, 0, 0, 0, 0, 0},
    {0.002850908, 9, 1, 2, 0, 0, 1, 0, 0, 0},
};
// 1994 order: molar mass, E, K, G, Q, F, S, W
constexpr Component kComponents[21] = {
    {16.043, 151.3183, 0.4619255, 0.0, 0.0, 0.0, 0.0, 0.0}, // methane
    {28.0135, 99.73778, 0.4479153, 0.027815, 0.0, 0.0, 0.0, 0.0}, // nitrogen
    {44.01, 241.9606, 0.4557489, 0.189065, 0.69, 0.0, 0.0, 0.0}, // carbon dioxide
    {30.07, 244.1667, 0.5279209, 0.0793, 0.0, 0.0, 0.0, 0.0}, // ethane
    {44.097, 298.1183, 0.583749, 0.141239, 0.0, 0.0, 0.0, 0.0}, // propane
    {18.0153, 514.0156, 0.3825868, 0.3325, 1.06775, 0.0, 1.5822, 1.0}, // water
    {34.082, 296.355, 0.4618263, 0.0885, 0.633276, 0.0, 0.39, 0.0}, // hydrogen sulfide
    {2.0159, 26.95794, 0.3514916, 0.034369, 0.0, 1.0, 0.0, 0.0}, // hydrogen
    {28.01, 105.5348, 0.4533894, 0.038953, 0.0, 0.0, 0.0, 0.0}, // carbon monoxide
    {31.9988, 122.7667, 0.4186954, 0.021, 0.0, 0.0, 0.0, 0.0}, // oxygen
    {58.123, 324.0689, 0.6406937, 0.256692, 0.0, 0.0, 0.0, 0.0}, // isobutane
    {58.123, 337.6389, 0.6341423, 0.281835, 0.0, 0.0, 0.0, 0.0}, // n-butane
    {72.15, 365.5999, 0.6738577, 0.332267, 0.0, 0.0, 0.0, 0.0}, // isopentane
    {72.15, 370.6823, 0.6798307, 0.366911, 0.0, 0.0, 0.0, 0.0}, // n-pentane
    {86.177, 402.636293, 0.7175118, 0.289731, 0.0, 0.0, 0.0, 0.0}, // n-hexane
    {100.204, 427.72263, 0.7525189, 0.337542, 0.0, 0.0, 0.0, 0.0}, // n-heptane
    {114.231, 450.325022, 0.784955, 0.383381, 0.0, 0.0, 0.0, 0.0}, // n-octane
    {128.258, 470.840891, 0.8152731, 0.427354, 0.0, 0.0, 0.0, 0.0}, // n-nonane
    {142.285, 489.558373, 0.8437826, 0.469659, 0.0, 0.0, 0.0, 0.0}, // n-decane
    {4.0026, 2.610111, 0.3589888, 0.0, 0.0, 0.0, 0.0, 0.0}, // helium
    {39.948, 119.6299, 0.4216551, 0.0, 0.0, 0.0, 0.0, 0.0}, // argon
};
// Binary parameters that differ from 1 (i < j, 1-based): E*, U, K, G*
constexpr BinaryTerm kBinary[] = {
    {1, 2, 0.97164, 0.886106, 1.00363, 1.0},
    {1, 3, 0.960644, 0.963827, 0.995933, 0.807653},
    {1, 5, 0.994635, 0.990877, 1.007619, 1.0},
    {1, 6, 0.708218, 1.0, 1.0, 1.0},
    {1, 7, 0.931484, 0.736833, 1.00008, 1.0},
    {1, 8, 1.17052, 1.15639, 1.02326, 1.95731},
    {1, 9, 0.990126, 1.0, 1.0, 1.0},
    {1, 11, 1.01953, 1.0, 1.0, 1.0},
    {1, 12, 0.989844, 0.992291, 0.997596, 1.0},
    {1, 13, 1.00235, 1.0, 1.0, 1.0},
    {1, 14, 0.999268, 1.00367, 1.002529, 1.0},
    {1, 15, 1.107274, 1.302576, 0.982962, 1.0},
    {1, 16, 0.88088, 1.191904, 0.983565, 1.0},
    {1, 17, 0.880973, 1.205769, 0.982707, 1.0},
    {1, 18, 0.881067, 1.219634, 0.981849, 1.0},
    {1, 19, 0.881161, 1.233498, 0.980991, 1.0},
    {2, 3, 1.02274, 0.835058, 0.982361, 0.982746},
    {2, 4, 0.97012, 0.816431, 1.00796, 1.0},
    {2, 5, 0.945939, 0.915502, 1.0, 1.0},
    {2, 6, 0.746954, 1.0, 1.0, 1.0},
    {2, 7, 0.902271, 0.993476, 0.942596, 1.0},
    {2, 8, 1.08632, 0.408838, 1.03227, 1.0},
    {2, 9, 1.00571, 1.0, 1.0, 1.0},
    {2, 10, 1.021, 1.0, 1.0, 1.0},
    {2, 11, 0.946914, 1.0, 1.0, 1.0},
    {2, 12, 0.973384, 0.993556, 1.0, 1.0},
    {2, 13, 0.95934, 1.0, 1.0, 1.0},
    {2, 14, 0.94552, 1.0, 1.0, 1.0},
    {3, 4, 0.925053, 0.96987, 1.00851, 0.370296},
    {3, 5, 0.960237, 1.0, 1.0, 1.0},
    {3, 6, 0.849408, 1.0, 1.0, 1.67309},
    {3, 7, 0.955052, 1.04529, 1.00779, 1.0},
    {3, 8, 1.28179, 1.0, 1.0, 1.0},
    {3, 9, 1.5, 0.9, 1.0, 1.0},
    {3, 11, 0.906849, 1.0, 1.0, 1.0},
    {3, 12, 0.897362, 1.0, 1.0, 1.0},
    {3, 13, 0.726255, 1.0, 1.0, 1.0},
    {3, 14, 0.859764, 1.0, 1.0, 1.0},
    {3, 15, 0.855134, 1.066638, 0.910183, 1.0},
    {3, 16, 0.831229, 1.077634, 0.895362, 1.0},
    {3, 17, 0.80831, 1.088178, 0.881152, 1.0},
    {3, 18, 0.786323, 1.098291, 0.86752, 1.0},
    {3, 19, 0.765171, 1.108021, 0.854406, 1.0},
    {4, 5, 1.02256, 1.065173, 0.986893, 1.0},
    {4, 6, 0.693168, 1.0, 1.0, 1.0},
    {4, 7, 0.946871, 0.971926, 0.999969, 1.0},
    {4, 8, 1.16446, 1.61666, 1.02034, 1.0},
    {4, 11, 1.0, 1.25, 1.0, 1.0},
    {4, 12, 1.01306, 1.25, 1.0, 1.0},
    {4, 13, 1.0, 1.25, 1.0, 1.0},
    {4, 14, 1.00532, 1.25, 1.0, 1.0},
    {5, 8, 1.034787, 1.0, 1.0, 1.0},
    {5, 12, 1.0049, 1.0, 1.0, 1.0},
    {7, 15, 1.008692, 1.028973, 0.96813, 1.0},
    {7, 16, 1.010126, 1.033754, 0.96287, 1.0},
    {7, 17, 1.011501, 1.038338, 0.957828, 1.0},
    {7, 18, 1.012821, 1.042735, 0.952441, 1.0},
    {7, 19, 1.014089, 1.046966, 0.948338, 1.0},
    {8, 9, 1.1, 1.0, 1.0, 1.0},
    {8, 11, 1.3, 1.0, 1.0, 1.0},
    {8, 12, 1.3, 1.0, 1.0, 1.0},
};

constexpr int kN = aga8::kComponentCount;
constexpr int kVirialTerms = 18;
constexpr int kFirstDensityTerm = 12; // index of term 13
// Enough halvings to shrink the bracket below one unit of the last place.
constexpr int kMaxBisectionSteps = 100;
constexpr double kPressureTolerance = 1e-6; // MPa

struct Tables {
    // a_n·E_ij^u_n·(K_i·K_j)^1.5·B*_nij, n = 1..18, for every pair.
    double virial[kN][kN][kVirialTerms];
    double k25[kN], e25[kN];
    double kPair[kN][kN], uPair[kN][kN], gPair[kN][kN];

    Tables()
    {
        double bE[kN][kN], bU[kN][kN], bK[kN][kN], bG[kN][kN];
        for (int i = 0; i < kN; ++i)
            for (int j = 0; j < kN; ++j)
                bE[i][j] = bU[i][j] = bK[i][j] = bG[i][j] = 1.0;
        for (const BinaryTerm &t : kBinary) {
            const int i = t.i - 1, j = t.j - 1;
            bE[i][j] = bE[j][i] = t.E;
            bU[i][j] = bU[j][i] = t.U;
            bK[i][j] = bK[j][i] = t.K;
            bG[i][j] = bG[j][i] = t.G;
        }
        for (int i = 0; i < kN; ++i) {
            const Component &ci = kComponents[i];
            k25[i] = std::pow(ci.K, 2.5);
            e25[i] = std::pow(ci.E, 2.5);
            for (int j = 0; j < kN; ++j) {
                const Component &cj = kComponents[j];
                const double eij = bE[i][j] * std::sqrt(ci.E * cj.E);
                const double gij = bG[i][j] * (ci.G + cj.G) / 2.0;
                const double kk15 = std::pow(ci.K * cj.K, 1.5);
                for (int n = 0; n < kVirialTerms; ++n) {
                    const EosTerm &e = kEos[n];
                    double bs = 1.0;
                    if (e.g)
                        bs *= gij;
                    if (e.q)
                        bs *= ci.Q * cj.Q;
                    if (e.f)
                        bs *= std::sqrt(ci.F * cj.F);
                    if (e.s)
                        bs *= ci.S * cj.S;
                    if (e.w)
                        bs *= ci.W * cj.W;
                    virial[i][j][n] = e.a * std::pow(eij, e.u) * kk15 * bs;
                }
                kPair[i][j] = (std::pow(bK[i][j], 5) - 1.0) * std::pow(ci.K * cj.K, 2.5);
                uPair[i][j] = (std::pow(bU[i][j], 5) - 1.0) * std::pow(ci.E * cj.E, 2.5);
                gPair[i][j] = (bG[i][j] - 1.0) * (ci.G + cj.G);
            }
        }
    }
};

const Tables &tables()
{
    static const Tables t;
    return t;
}

// The distinct exponents u_n of the second-virial terms (n = 1..18) and of the density terms
// (n = 13..58): each power is formed once per call and shared by the terms that use it.
template <int First, int Last>
struct ExponentSet {
    static constexpr int kTerms = Last - First;
    double values[kTerms] = {};
    int index[kTerms] = {}; // term First + t uses values[index[t]]
    int count = 0;
    constexpr ExponentSet()
    {
        for (int t = 0; t < kTerms; ++t) {
            int found = -1;
            for (int v = 0; v < count; ++v)
                if (values[v] == kEos[First + t].u)
                    found = v;
            if (found < 0) {
                found = count++;
                values[found] = kEos[First + t].u;
            }
            index[t] = found;
        }
    }
};
constexpr ExponentSet<0, kVirialTerms> kVirialExponents;
constexpr ExponentSet<kFirstDensityTerm, 58> kDensityExponents;

// The composition- and temperature-dependent part of the equation of state.
struct Mixture {
    double B = 0;  // m³/kmol
    double K3 = 0; // (m³/kmol): reduced density D = K³·ρ
    double C[58] = {};

    // One density term, its constants known at compile time: C·D^b·(b − k·D^k)·exp(−D^k),
    // or C·D^b·b when c is 0.
    template <int N>
    static double densityTerm(const double *C, const double *Dp, const double *ex)
    {
        constexpr EosTerm e = kEos[N];
        if constexpr (e.c != 0)
            return C[N] * Dp[e.b] * (e.b - e.k * Dp[e.k]) * ex[e.k];
        else
            return C[N] * Dp[e.b] * e.b;
    }
    template <std::size_t... I>
    static double addDensityTerms(double z, const double *C, const double *Dp, const double *ex,
                                  std::index_sequence<I...>)
    {
        // Left to right in term order, as a loop would add them.
        ((z += densityTerm<kFirstDensityTerm + int(I)>(C, Dp, ex)), ...);
        return z;
    }

    // Z at molar density rho (kmol/m³).
    double Z(double rho) const
    {
        const double D = K3 * rho;
        double Dp[10];
        Dp[0] = 1.0;
        for (int i = 1; i < 10; ++i)
            Dp[i] = Dp[i - 1] * D;
        // exp(-D^k) for k = 1..4.
        const double ex[5] = {0.0, std::exp(-Dp[1]), std::exp(-Dp[2]), std::exp(-Dp[3]), std::exp(-Dp[4])};
        double z = 1.0 + B * rho;
        for (int n = kFirstDensityTerm; n < kVirialTerms; ++n)
            z -= D * C[n];
        return addDensityTerms(z, C, Dp, ex, std::make_index_sequence<58 - kFirstDensityTerm>());
    }
};

// What depends on the composition alone: the second-virial sums, the size and energy
// parameters and the mixing-rule parameters.
struct CompositionSums {
    double K3 = 0, U = 0, G = 0, Q = 0, F = 0;
    double bSum[kVirialTerms] = {};
};

CompositionSums compositionSums(const aga8::Composition &x, int n)
{
    const Tables &tb = tables();
    int active[kN];
    int count = 0;
    for (int i = 0; i < n; ++i)
        if (x[i] != 0)
            active[count++] = i;

    CompositionSums s;
    double k5 = 0, u5 = 0, G = 0, Q = 0, F = 0;
    for (int a = 0; a < count; ++a) {
        const int i = active[a];
        const double xi = x[i];
        const Component &ci = kComponents[i];
        k5 += xi * tb.k25[i];
        u5 += xi * tb.e25[i];
        G += xi * ci.G;
        Q += xi * ci.Q;
        F += xi * xi * ci.F;
    }
    k5 *= k5;
    u5 *= u5;
    // Pairs in the order (i, i), (i, i+1), ... so that every sum adds its terms in the same
    // order as a plain double loop; an unlike pair counts twice.
    for (int a = 0; a < count; ++a) {
        const int i = active[a];
        const double xii = x[i] * x[i];
        const double *vii = tb.virial[i][i];
        for (int t = 0; t < kVirialTerms; ++t)
            s.bSum[t] += xii * vii[t];
        for (int b = a + 1; b < count; ++b) {
            const int j = active[b];
            const double xij = x[i] * x[j] * 2.0;
            const double *v = tb.virial[i][j];
            for (int t = 0; t < kVirialTerms; ++t)
                s.bSum[t] += xij * v[t];
            k5 += xij * tb.kPair[i][j];
            u5 += xij * tb.uPair[i][j];
            G += xij * tb.gPair[i][j] / 2.0;
        }
    }
    const double K = std::pow(k5, 0.2);
    s.K3 = K * K * K;
    s.U = std::pow(u5, 0.2);
    s.G = G;
    s.Q = Q;
    s.F = F;
    return s;
}

// A flow record computes many points of one gas: the sums of the last composition are kept
// and used again only for a composition identical to it bit for bit (and the same count of
// components), so a reused result is the one a fresh computation would give.
const CompositionSums &sumsFor(const aga8::Composition &x, int n)
{
    struct Kept {
        bool valid = false;
        int n = 0;
        aga8::Composition x{};
        CompositionSums sums;
    };
    thread_local Kept kept;
    if (!kept.valid || kept.n != n || std::memcmp(kept.x.data(), x.data(), sizeof(aga8::Composition)) != 0) {
        kept.sums = compositionSums(x, n);
        kept.x = x;
        kept.n = n;
        kept.valid = true;
    }
    return kept.sums;
}

Mixture mixture(const aga8::Composition &x, int n, double T)
{
    const CompositionSums &s = sumsFor(x, n);
    Mixture m;
    m.K3 = s.K3;
    double tPow[kVirialExponents.kTerms];
    for (int v = 0; v < kVirialExponents.count; ++v)
        tPow[v] = std::pow(T, -kVirialExponents.values[v]);
    for (int t = 0; t < kVirialTerms; ++t)
        m.B += s.bSum[t] * tPow[kVirialExponents.index[t]];
    double uPow[kDensityExponents.kTerms];
    for (int v = 0; v < kDensityExponents.count; ++v)
        uPow[v] = std::pow(s.U / T, kDensityExponents.values[v]);
    const double G1 = s.G, Q2 = s.Q * s.Q, F1 = s.F;
    for (int t = kFirstDensityTerm; t < 58; ++t) {
        const EosTerm &e = kEos[t];
        double c = e.a * uPow[kDensityExponents.index[t - kFirstDensityTerm]];
        if (e.g)
            c *= G1;
        if (e.q)
            c *= Q2;
        if (e.f)
            c *= F1;
        m.C[t] = c;
    }
    return m;
}

} // namespace

namespace aga8 {

bool TemperatureInRange(double T)
{
    return T >= kMinTemperature && T <= kMaxTemperature;
}

bool InRange(double T, double p)
{
    return TemperatureInRange(T) && p > 0 && p <= kMaxPressure;
}

double MolarMass17(const Composition &x)
{
    double M = 0;
    for (int i = 0; i < 17; ++i)
        M += x[i] * kComponents[i].M;
    return M;
}

GasState Compressibility(const Composition &x, int n, double T, double p)
{
    n = std::clamp(n, 0, kN);
    if (!(p > 0) || !(T > 0) || !std::isfinite(p) || !std::isfinite(T))
        return {};
    const Mixture m = mixture(x, n, T);
    const double target = p / (kR * T); // ρ·Z at the answer
    double low = 0.833 * target, high = 2.5 * target;
    // The answer must lie inside the bracket: ρ·Z below the target at its lower end and
    // above it at its upper end (also catches a composition that gives no finite Z).
    if (!(low * m.Z(low) <= target && high * m.Z(high) >= target))
        return {};
    for (int step = 0; step < kMaxBisectionSteps; ++step) {
        const double rho = (low + high) / 2.0;
        const double z = m.Z(rho);
        const double pCalc = rho * z * kR * T;
        if (rho * z - target > 0)
            high = rho;
        else
            low = rho;
        if (std::abs(p - pCalc) < kPressureTolerance) {
            GasState s;
            s.solved = true;
            s.Z = z;
            s.molarDensity = p / (kR * T * z);
            double M = 0;
            for (int i = 0; i < n; ++i)
                M += x[i] * kComponents[i].M;
            s.density = M * s.molarDensity;
            return s;
        }
    }
    return {};
}

Composition CompositionFromListed(const std::array<double, kListedComponents> &listed, bool percent)
{
    Composition x{};
    for (int i = 0; i < kListedComponents; ++i)
        x[kListedPosition[i] - 1] = percent ? listed[i] / 100 : listed[i];
    return x;
}

} // namespace aga8

aga8::GasState NaturalGasState(const aga8::Composition &x, double T, double p, int n)
{
    if (!aga8::InRange(T, p))
        return {};
    // Only methane to n-nonane are copied in; the callers never use more than 17.
    aga8::Composition work{};
    std::copy_n(x.begin(), 18, work.begin());
    aga8::GasState s = aga8::Compressibility(work, n, T, p);
    if (s.solved)
        s.density = aga8::MolarMass17(work) * s.molarDensity;
    return s;
}

double NaturalGasDensity(const aga8::Composition &x, double T, double p, int n)
{
    return NaturalGasState(x, T, p, n).density;
}
