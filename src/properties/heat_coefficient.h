#pragma once
// The heat coefficient k of water, kWh/(m³·℃), for a supply temperature of 50 to 95 ℃ and a
// return temperature of 5 to 94 ℃ (whole degrees): the heat carried per unit volume is
// k × (supply − return).
#include <array>

namespace heatcoeff {

inline constexpr int kRows = 47;    // row 0: column keys; rows 1..46: supply 95 … 50 ℃
inline constexpr int kColumns = 91; // column 0: row keys; columns 1..90: return 94 … 5 ℃
using Table = std::array<std::array<double, kColumns>, kRows>;

// The built-in table. Cell (0, 0) is −1; a cell whose return temperature is not below its
// supply temperature holds −1.
const Table &table();

// k for whole-degree temperatures by the formula the table is computed from (see the .cpp).
double computedCoefficient(int supply, int ret);

// Whether a supply temperature rounds to a row of the table (50 … 95 ℃); a coefficient that
// is missing for a covered supply is missing for its return temperature.
bool SupplyCovered(double supply);

} // namespace heatcoeff

// Both temperatures are rounded to whole degrees (half to even). −1 where the return
// temperature is not below the supply temperature; 0 where either rounds to no key of the
// table.
double HeatCoefficient(double supply, double ret);
