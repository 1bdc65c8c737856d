// Exact decimal rounding of extended values, shared by RealToText and FormatReal.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/big_unsigned.h"

namespace zx {

// A finite extended value as |x| = mantissa * 2^exponent.
struct ExtendedParts {
    std::uint64_t mantissa = 0;
    int exponent = 0;
    bool negative = false;
};

// x must be finite (zero gives a zero mantissa).
ExtendedParts SplitExtended(long double x);

// floor(2 |x| 10^power), exactly, if it is below 2^128; false otherwise.
bool TwiceScaledFloor(const ExtendedParts& parts, int power, unsigned __int128* result);

// The integer nearest to |x| 10^power, halves away from zero, as decimal digits
// without leading zeros ("0" when it is zero). Exact for every finite x and power.
std::string RoundedScaledDigits(const ExtendedParts& parts, int power);

// Decimal digits of value, without leading zeros.
std::string Uint128ToDecimal(unsigned __int128 value);

}  // namespace zx
