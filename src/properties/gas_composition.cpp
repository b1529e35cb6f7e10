#include "gas_composition.h"

#include "numtext.h"

#include <cmath>

namespace gascomposition {

Check CheckListed(const std::array<double, aga8::kListedComponents> &listed, bool percent)
{
    Check c;
    for (int i = 0; i < aga8::kListedComponents; ++i) {
        if (listed[size_t(i)] < 0 && c.fault == Check::None) {
            c.fault = Check::Negative;
            c.index = i;
        }
        c.sum += listed[size_t(i)];
    }
    if (c.fault != Check::None)
        return c;
    const double whole = percent ? 100 : 1;
    const double tolerance = percent ? kPercentTolerance : kFractionTolerance;
    // A sum that is no number fails too (the decimal comparison would call it equal).
    if (!std::isfinite(c.sum) || CompareDecimal(std::fabs(c.sum - whole), tolerance) > 0)
        c.fault = Check::Sum;
    return c;
}

} // namespace gascomposition
