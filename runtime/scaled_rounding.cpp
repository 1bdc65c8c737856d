// Exact rounding of |x| 10^p to an integer, halves away from zero.
//
// With y = |x| 10^p, the rounded integer is floor((floor(2y) + 1) / 2), so only
// floor(2y) is needed exactly. For x = m 2^e (m the 64-bit mantissa),
// 2y = m 2^(e+1+p) 5^p. Ordinary magnitudes fit into 128 bits (5^27 < 2^63, so
// m 5^p fits for p <= 27; a division uses at most 5^55 < 2^128); everything else
// (exponents up to +-16445, powers of ten in the thousands) takes the exact
// big-integer path. Input in the 80-bit extended format; no floating-point
// operation is performed, so no status flag is touched.
#include "runtime/scaled_rounding.h"

#include <array>
#include <charconv>
#include <cstring>

namespace zx {

namespace {

constexpr int kExtendedBias = 16383;
constexpr int kMantissaBits = 64;
constexpr int kExponentMask = 0x7FFF;
constexpr int kSignBit = 0x8000;
constexpr int kMaxFastMultiplyPower = 27;  // 5^27 < 2^63
constexpr int kMaxFastDividePower = 55;    // 5^55 < 2^128
constexpr int kUint128Bits = 128;

using Uint128 = unsigned __int128;

constexpr std::array<Uint128, kMaxFastDividePower + 1> MakePowersOfFive() {
    std::array<Uint128, kMaxFastDividePower + 1> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 5;
    return powers;
}

constexpr auto kPowersOfFive = MakePowersOfFive();

int BitLength(Uint128 value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    if (high != 0) return 128 - __builtin_clzll(high);
    const auto low = static_cast<std::uint64_t>(value);
    return low == 0 ? 0 : 64 - __builtin_clzll(low);
}

// The 128-bit path; false when an intermediate would not fit.
bool FastTwiceScaledFloor(std::uint64_t mantissa, int two_power, int power, Uint128* result) {
    if (power >= 0) {
        if (power > kMaxFastMultiplyPower) return false;
        const Uint128 product =
            static_cast<Uint128>(mantissa) * kPowersOfFive[static_cast<std::size_t>(power)];
        if (two_power >= 0) {
            if (BitLength(product) + two_power > kUint128Bits) return false;
            *result = product << two_power;
        } else {
            *result = -two_power >= kUint128Bits ? 0 : product >> -two_power;
        }
        return true;
    }
    const int five_divisor_power = -power;
    if (five_divisor_power > kMaxFastDividePower) return false;
    Uint128 numerator = 0;
    if (two_power >= 0) {
        if (BitLength(mantissa) + two_power > kUint128Bits) return false;
        numerator = static_cast<Uint128>(mantissa) << two_power;
    } else {
        numerator = -two_power >= kMantissaBits ? 0 : mantissa >> -two_power;
    }
    *result = numerator / kPowersOfFive[static_cast<std::size_t>(five_divisor_power)];
    return true;
}

BigUnsigned BigTwiceScaledFloor(std::uint64_t mantissa, int two_power, int power) {
    BigUnsigned value(mantissa);
    if (power >= 0) {
        value.MultiplyPowerOfFive(power);
        if (two_power >= 0) {
            value.ShiftLeft(two_power);
        } else {
            value.ShiftRight(-two_power);
        }
    } else {
        if (two_power >= 0) {
            value.ShiftLeft(two_power);
        } else {
            value.ShiftRight(-two_power);
        }
        value.DividePowerOfFive(-power);
    }
    return value;
}

}  // namespace

ExtendedParts SplitExtended(long double x) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &x, sizeof bytes);
    std::uint64_t significand = 0;
    std::memcpy(&significand, bytes, sizeof significand);
    const int sign_exponent = bytes[8] | (bytes[9] << 8);
    const int biased = sign_exponent & kExponentMask;
    ExtendedParts parts;
    parts.mantissa = significand;
    parts.negative = (sign_exponent & kSignBit) != 0;
    // Subnormals (biased exponent 0) share the scale of the smallest normal exponent.
    parts.exponent = (biased == 0 ? 1 : biased) - kExtendedBias - (kMantissaBits - 1);
    return parts;
}

bool TwiceScaledFloor(const ExtendedParts& parts, int power, Uint128* result) {
    if (parts.mantissa == 0) {
        *result = 0;
        return true;
    }
    const int two_power = parts.exponent + 1 + power;
    if (FastTwiceScaledFloor(parts.mantissa, two_power, power, result)) return true;
    return BigTwiceScaledFloor(parts.mantissa, two_power, power).ToUint128(result);
}

std::string RoundedScaledDigits(const ExtendedParts& parts, int power) {
    if (parts.mantissa == 0) return "0";
    const int two_power = parts.exponent + 1 + power;
    Uint128 twice = 0;
    if (FastTwiceScaledFloor(parts.mantissa, two_power, power, &twice)) {
        return Uint128ToDecimal(twice / 2 + (twice & 1));
    }
    BigUnsigned big = BigTwiceScaledFloor(parts.mantissa, two_power, power);
    big.AddSmall(1);
    big.ShiftRight(1);
    return big.ToDecimal();
}

std::string Uint128ToDecimal(Uint128 value) {
    constexpr std::uint64_t kTenToNineteen = 10000000000000000000ull;
    constexpr int kLowDigits = 19;
    char buffer[40];
    char* end = buffer + sizeof buffer;
    if (value <= UINT64_MAX) {
        char* last = std::to_chars(buffer, end, static_cast<std::uint64_t>(value)).ptr;
        return std::string(buffer, last);
    }
    // At most 39 digits: a high part and nineteen zero-padded low digits.
    const auto low = static_cast<std::uint64_t>(value % kTenToNineteen);
    const Uint128 high = value / kTenToNineteen;
    std::string text = Uint128ToDecimal(high);
    char* last = std::to_chars(buffer, end, low).ptr;
    text.append(static_cast<std::size_t>(kLowDigits - (last - buffer)), '0');
    text.append(buffer, last);
    return text;
}

}  // namespace zx
