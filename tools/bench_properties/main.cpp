// bench_properties: time per call of WaterSteamProperties and NaturalGasDensity over a fixed
// grid of points. Run a Release build:
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel --target bench_properties
//   build-rel/hosttools/bench_properties
#include "aga8.h"
#include "if97.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

template <typename F>
double nanosecondsPerCall(int calls, F &&body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() / calls;
}

} // namespace

int main()
{
    // Water and steam: 0.01 to 60 MPa, 0 to 1500 ℃, every region of the selection.
    std::vector<std::pair<double, double>> water;
    for (int i = 0; i < 60; ++i)
        for (int j = 0; j < 76; ++j)
            water.emplace_back(0.01 + i * 1.0, j * 20.0);
    const int waterRounds = 200;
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
    const int gasRounds = 50;
    const double aga8Ns = nanosecondsPerCall(int(gas.size()) * gasRounds, [&] {
        for (int r = 0; r < gasRounds; ++r)
            for (const auto &[p, T] : gas)
                sink += NaturalGasDensity(x, T, p, 17);
    });

    std::printf("WaterSteamProperties: %.3f us per call (%zu points x %d)\n", if97Ns / 1000, water.size(), waterRounds);
    std::printf("NaturalGasDensity:    %.3f us per call (%zu points x %d)\n", aga8Ns / 1000, gas.size(), gasRounds);
    std::printf("(checksum %g)\n", sink);
    return 0;
}
