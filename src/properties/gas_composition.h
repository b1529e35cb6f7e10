#pragma once
// The check a natural-gas composition passes before a density is computed from it: no share
// below 0, and the shares summing to 100 % (1 as fractions) within the tolerance the density
// query window has always used, compared as decimals. Each caller words its own refusal.
#include "aga8.h"

namespace gascomposition {

inline constexpr double kPercentTolerance = 0.001;    // per cent, absolute
inline constexpr double kFractionTolerance = 0.00001; // fraction, absolute

struct Check {
    enum Fault { None, Negative, Sum };
    Fault fault = None;
    int index = -1; // the first negative share, in the listed order
    double sum = 0;
    bool ok() const { return fault == None; }
};

// The seventeen shares in the listed order (aga8::kListedPosition), per cent or fractions.
Check CheckListed(const std::array<double, aga8::kListedComponents> &listed, bool percent);

} // namespace gascomposition
