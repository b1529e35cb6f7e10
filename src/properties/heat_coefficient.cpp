// The heat-coefficient table. The cells that our users' printed table gives are kept as
// printed; every other cell is computed from IAPWS-IF97 region 1 at 1.6 MPa (the nominal
// pressure of district-heating networks), with the volume measured at the return
// temperature:
//
//     k = ρ(t_r) · (h(t_s) − h(t_r)) / (t_s − t_r) / 3600      kWh/(m³·℃)
//
// rounded to three decimals. Over the printed cells this formula lies within 0.0006 of the
// printed values (root mean square 0.00035); 11 of the 15 agree to the last digit.
#include "heat_coefficient.h"

#include "if97.h"

#include <cmath>

namespace heatcoeff {
namespace {

constexpr int kTopSupply = 95;
constexpr int kTopReturn = 94;
constexpr int kLowSupply = 50;
constexpr int kLowReturn = 5;
constexpr double kNetworkPressure = 1.6; // MPa

struct PrintedCell {
    int supply;
    int ret;
    double k;
};
constexpr PrintedCell kPrinted[] = {
    {95, 94, 1.125}, {95, 93, 1.126}, {95, 92, 1.127}, {95, 91, 1.127}, {95, 90, 1.128},
    {95, 8, 1.163},  {95, 7, 1.163},  {95, 6, 1.163},  {95, 5, 1.163},  {50, 49, 1.148},
    {50, 8, 1.161},  {50, 7, 1.161},  {50, 6, 1.162},  {50, 5, 1.162},  {70, 20, 1.159},
};

int rowOf(int supply) { return kTopSupply - supply + 1; }
int columnOf(int ret) { return kTopReturn - ret + 1; }

Table build()
{
    Table t{};
    t[0][0] = -1;
    for (int ret = kTopReturn; ret >= kLowReturn; --ret)
        t[0][columnOf(ret)] = ret;
    for (int supply = kTopSupply; supply >= kLowSupply; --supply) {
        auto &row = t[rowOf(supply)];
        row[0] = supply;
        for (int ret = kTopReturn; ret >= kLowReturn; --ret)
            row[columnOf(ret)] = ret >= supply ? -1.0 : std::round(computedCoefficient(supply, ret) * 1000.0) / 1000.0;
    }
    for (const PrintedCell &c : kPrinted)
        t[rowOf(c.supply)][columnOf(c.ret)] = c.k;
    return t;
}

} // namespace

double computedCoefficient(int supply, int ret)
{
    const tmd s = If97Region1(kNetworkPressure, supply + 273.15);
    const tmd r = If97Region1(kNetworkPressure, ret + 273.15);
    return r.Density * (s.Enthalpy - r.Enthalpy) / double(supply - ret) / 3600.0;
}

const Table &table()
{
    static const Table t = build();
    return t;
}

bool SupplyCovered(double supply)
{
    const double s = std::nearbyint(supply);
    return s >= kLowSupply && s <= kTopSupply;
}

} // namespace heatcoeff

double HeatCoefficient(double supply, double ret)
{
    using namespace heatcoeff;
    const double s = std::nearbyint(supply); // the default rounding mode rounds half to even
    const double r = std::nearbyint(ret);
    if (!(s >= kLowSupply && s <= kTopSupply && r >= kLowReturn && r <= kTopReturn))
        return 0;
    return table()[rowOf(int(s))][columnOf(int(r))];
}
