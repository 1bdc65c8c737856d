// CertainStore: the double an extended value rounds to, found from an approximation
// when the rounding is certain.
//
// Input: an approximation a of an extended value v and a bound B with |v - a| <= B.
// Output: true and d when every value in [a - B, a + B] rounds to the same double d
// (round to nearest), so that Store(v) = d without knowing v; false otherwise.
//
// The midpoints between d and its neighbours are exact in extended precision (a double
// has 11 bits fewer). The interval must lie strictly between them: a value at a midpoint
// rounds to the even neighbour, which the test does not try to tell. The subtraction and
// addition of B are rounded too, so B is widened by one extended unit of a. Approximations
// that are zero, subnormal as doubles or beyond 2^1000 are refused before any rounding,
// so the conversion raises neither underflow nor overflow.
#include "astro/certain_store.h"

#include <cmath>

namespace zx {

namespace {

constexpr long double kLargest = 0x1p1000L;
constexpr long double kSmallest = 0x1p-1000L;

}  // namespace

bool CertainStore(long double approximation, long double error_bound, double& stored) {
    // Quiet comparisons: a NaN is refused without raising the invalid operation.
    const long double magnitude = std::fabs(approximation);
    if (!std::isless(magnitude, kLargest) || !std::isgreater(magnitude, kSmallest) ||
        !std::isgreaterequal(error_bound, 0.0L) || !std::isless(error_bound, kLargest)) {
        return false;
    }
    const long double widened_bound = error_bound + magnitude * kExtendedUnit;
    const double nearest = static_cast<double>(approximation);
    const long double below = std::nextafter(nearest, -HUGE_VAL);
    const long double above = std::nextafter(nearest, HUGE_VAL);
    const long double lower_midpoint = (nearest + below) / 2.0L;
    const long double upper_midpoint = (nearest + above) / 2.0L;
    if (approximation - widened_bound > lower_midpoint &&
        approximation + widened_bound < upper_midpoint) {
        stored = nearest;
        return true;
    }
    return false;
}

}  // namespace zx
