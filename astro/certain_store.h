// CertainStore: the double an extended value rounds to, found from an approximation
// when the rounding is certain.
#pragma once

namespace zx {

// One unit in the last place of a 64-bit mantissa, relative to the value: the most that
// rounding one extended operation can change it, twice over.
inline constexpr long double kExtendedUnit = 0x1p-63L;

// approximation: a value known to lie within error_bound of an exact extended value v
// (both extended, error_bound >= 0). Returns true and sets stored to the double that
// every value within the bound rounds to, which is then Store(v); returns false, with
// stored untouched, when the interval reaches the midpoint between two doubles, or when
// the approximation is zero, subnormal or beyond 2^1000 in magnitude: then v must be
// computed. Raises no floating-point flag other than inexact.
bool CertainStore(long double approximation, long double error_bound, double& stored);

}  // namespace zx
