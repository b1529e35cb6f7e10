// bench_properties: time per call of WaterSteamProperties and NaturalGasDensity over a fixed
// grid of points, after checking NaturalGasState against the published compressibilities of the
// AGA 8 test gases (exit status 1 when one is off by more than 1e-6). NaturalGasDensity is timed
// against the reference of aga8_reference.h in two cases: one gas at many points (a flow
// record) and a different gas at every call; both must agree with the reference first. Run a
// Release build:
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel --target bench_properties
//   build-rel/hosttools/bench_properties [rounds, 200 unless given]
#include "aga8.h"
#include "aga8_reference.h"
#include "if97.h"

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The best of five runs, so that other load on the machine counts as little as possible.
template <typename F>
double nanosecondsPerCall(int calls, F &&body)
{
    double best = 0;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        body();
        const auto end = std::chrono::steady_clock::now();
        const double ns = std::chrono::duration<double, std::nano>(end - start).count() / calls;
        if (run == 0 || ns < best)
            best = ns;
    }
    return best;
}

// Two bodies timed in turns, the best of seven runs each, so that a change of load on the
// machine falls on both alike.
template <typename A, typename B>
std::pair<double, double> nanosecondsPerCallInTurns(int calls, A &&a, B &&b)
{
    double bestA = 0, bestB = 0;
    for (int run = 0; run < 7; ++run) {
        for (int which = 0; which < 2; ++which) {
            const auto start = std::chrono::steady_clock::now();
            which == 0 ? a() : b();
            const auto end = std::chrono::steady_clock::now();
            const double ns = std::chrono::duration<double, std::nano>(end - start).count() / calls;
            double &best = which == 0 ? bestA : bestB;
            if (run == 0 || ns < best)
                best = ns;
        }
    }
    return {bestA, bestB};
}

std::vector<std::string> csvRow(const std::string &line)
{
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields.push_back(std::exchange(field, std::string()));
        else if (c != '\r')
            field += c;
    }
    fields.push_back(field);
    return fields;
}

std::vector<std::vector<std::string>> readCsv(const char *name)
{
    std::ifstream in(std::string(QK_AGA8_REFERENCE_DIR "/") + name);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            rows.push_back(csvRow(line));
    return rows;
}

// The 60 published cases of the five test gases (17 components). Returns the number of cases
// off by more than 1e-6 in Z, or -1 when the reference files cannot be read.
int checkTestGases()
{
    const auto fractions = readCsv("aga8_test_gases_mole_fraction.csv");
    const auto cases = readCsv("aga8_test_cases.csv");
    if (fractions.size() < 1 + aga8::kComponentCount || cases.size() < 2)
        return -1;
    std::map<std::string, aga8::Composition> gases;
    for (std::size_t g = 1; g < fractions[0].size(); ++g)
        for (int i = 0; i < aga8::kComponentCount; ++i)
            gases[fractions[0][g]][i] = std::stod(fractions[1 + i][g]);
    int off = 0, checked = 0;
    for (std::size_t r = 1; r < cases.size(); ++r) {
        const auto &c = cases[r];
        if (c[0].rfind("NIST", 0) == 0 || !gases.count(c[0]))
            continue;
        const double T = std::stod(c[1]), p = std::stod(c[2]), Z = std::stod(c[3]);
        const aga8::GasState s = NaturalGasState(gases[c[0]], T, p, 17);
        ++checked;
        if (!s.solved || !(std::abs(s.Z - Z) <= 1e-6)) {
            std::printf("AGA 8 test gas %s at %g K, %g MPa: Z %.9f, published %.6f\n", c[0].c_str(), T, p, s.Z, Z);
            ++off;
        }
    }
    std::printf("AGA 8 test gases: %d cases checked, %d off\n", checked, off);
    return checked == 0 ? -1 : off;
}

} // namespace

int main(int argc, char **argv)
{
    // Each figure is printed as it is measured.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Rounds over the water and steam points; the gas points take a quarter as many.
    const int waterRounds = std::max(1, argc > 1 ? std::atoi(argv[1]) : 200);
    if (checkTestGases() != 0)
        return 1;

    // Water and steam: 0.01 to 60 MPa, 0 to 1500 ℃, every region of the selection.
    std::vector<std::pair<double, double>> water;
    for (int i = 0; i < 60; ++i)
        for (int j = 0; j < 76; ++j)
            water.emplace_back(0.01 + i * 1.0, j * 20.0);
    // Every point gives a finite enthalpy, so that the time is that of a computation.
    for (const auto &[p, t] : water)
        if (!std::isfinite(WaterSteamProperties(p, t).Enthalpy)) {
            std::printf("WaterSteamProperties: no enthalpy at %g MPa, %g ℃\n", p, t);
            return 1;
        }
    double sink = 0;
    const double if97Ns = nanosecondsPerCall(int(water.size()) * waterRounds, [&] {
        for (int r = 0; r < waterRounds; ++r)
            for (const auto &[p, t] : water)
                sink += WaterSteamProperties(p, t).Enthalpy;
    });

    // Natural gas: a typical pipeline gas, 0.1 to 12 MPa, -10 to 60 ℃.
    aga8::Composition x{};
    x[0] = 0.906724; x[1] = 0.031284; x[2] = 0.004676; x[3] = 0.045279; x[4] = 0.00828;
    x[10] = 0.001037; x[11] = 0.001563; x[12] = 0.000321; x[13] = 0.000443; x[14] = 0.000393;
    std::vector<std::pair<double, double>> gas;
    for (int i = 0; i < 24; ++i)
        for (int j = 0; j < 15; ++j)
            gas.emplace_back(0.1 + i * 0.5, 263.15 + j * 5.0);
    // Other gases: methane with random shares of the other sixteen listed components, summing
    // to 1; an odd count, so that no call meets the gas of the call before.
    std::mt19937 random(20261217);
    std::vector<aga8::Composition> gases;
    for (int g = 0; g < 97; ++g) {
        aga8::Composition y{};
        double rest = 0;
        for (int i = 1; i < 17; ++i) {
            y[i] = std::uniform_real_distribution<double>(0, i < 5 ? 0.05 : 0.004)(random);
            rest += y[i];
        }
        const double methane = std::uniform_real_distribution<double>(0.75, 0.97)(random);
        for (int i = 1; i < 17; ++i)
            y[i] *= (1 - methane) / rest;
        y[0] = methane;
        gases.push_back(y);
    }

    aga8ref::Detail reference;
    if (!reference.load(QK_AGA8_REFERENCE_DIR)) {
        std::printf("AGA 8 reference: constants not readable\n");
        return 1;
    }
    const auto referenceDensity = [&reference](const aga8::Composition &y, double T, double p) {
        aga8ref::Composition r{};
        std::copy(y.begin(), y.end(), r.begin());
        const aga8ref::Result s = reference.compute(r, 17, T, p);
        return s.solved ? aga8::MolarMass17(y) * s.molarDensity : 0.0;
    };
    // Both routines give the same densities (the reference adds its sums in another order).
    double worst = 0;
    for (std::size_t c = 0; c < gas.size(); ++c)
        for (const aga8::Composition &y : {x, gases[c % gases.size()]}) {
            const double ours = NaturalGasDensity(y, gas[c].second, gas[c].first, 17);
            const double theirs = referenceDensity(y, gas[c].second, gas[c].first);
            // Names the routine that gave no density (both when neither gave one).
            if (!(ours > 0) || !(theirs > 0)) {
                std::printf("%s%s%s: no density at %g K, %g MPa\n", ours > 0 ? "" : "NaturalGasDensity",
                            !(ours > 0) && !(theirs > 0) ? " and " : "", theirs > 0 ? "" : "AGA 8 reference",
                            gas[c].second, gas[c].first);
                return 1;
            }
            worst = std::max(worst, std::abs(ours - theirs) / theirs);
        }
    std::printf("AGA 8 against the reference: largest relative difference in density %.1e\n", worst);
    if (worst > 1e-9)
        return 1;

    const int gasRounds = std::max(1, waterRounds / 4);
    const int gasCalls = int(gas.size()) * gasRounds;
    const auto [sameNs, sameRefNs] = nanosecondsPerCallInTurns(
        gasCalls,
        [&] {
            for (int r = 0; r < gasRounds; ++r)
                for (const auto &[p, T] : gas)
                    sink += NaturalGasDensity(x, T, p, 17);
        },
        [&] {
            for (int r = 0; r < gasRounds; ++r)
                for (const auto &[p, T] : gas)
                    sink += referenceDensity(x, T, p);
        });
    const auto [randomNs, randomRefNs] = nanosecondsPerCallInTurns(
        gasCalls,
        [&] {
            std::size_t g = 0;
            for (int r = 0; r < gasRounds; ++r)
                for (const auto &[p, T] : gas)
                    sink += NaturalGasDensity(gases[g++ % gases.size()], T, p, 17);
        },
        [&] {
            std::size_t g = 0;
            for (int r = 0; r < gasRounds; ++r)
                for (const auto &[p, T] : gas)
                    sink += referenceDensity(gases[g++ % gases.size()], T, p);
        });

    std::printf("WaterSteamProperties: %.3f us per call (%zu points x %d)\n", if97Ns / 1000, water.size(), waterRounds);
    std::printf("NaturalGasDensity, one gas:   %.3f us per call, reference %.3f us: %.2fx (%zu points x %d)\n",
                sameNs / 1000, sameRefNs / 1000, sameNs / sameRefNs, gas.size(), gasRounds);
    std::printf("NaturalGasDensity, new gases: %.3f us per call, reference %.3f us: %.2fx (%zu gases)\n",
                randomNs / 1000, randomRefNs / 1000, randomNs / randomRefNs, gases.size());
    std::printf("(checksum %g)\n", sink);
    if (!std::isfinite(sink) || sink <= 0) {
        std::printf("the timed calls gave no sum of results\n");
        return 1;
    }
    return 0;
}
