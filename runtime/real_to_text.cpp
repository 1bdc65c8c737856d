// RealToText: an extended value as text with 15 significant digits.
//
// The digits are the exact value rounded to 15 significant digits, halves away from
// zero, trailing zeros removed. The notation depends on the ROUNDED value: fixed for
// 0.0001 <= |x| < 10^15 (so 999999999999999.5 becomes 1E15, and a value just below
// 0.0001 that rounds up to it is written 0.0001), else d.dddE-n / d.dddEn. Zero,
// negative zero included, is "0"; infinities and NaN are "INF", "-INF" and "NAN".
// Input: value in extended precision, the locale's decimal separator.
#include <charconv>
#include <cmath>
#include <cstdint>

#include "runtime/conversions.h"
#include "runtime/scaled_rounding.h"

namespace zx {

namespace {

constexpr int kSignificantDigits = 15;
constexpr std::uint64_t kLowestRounded = 100000000000000ull;   // 10^14
constexpr std::uint64_t kBeyondRounded = 1000000000000000ull;  // 10^15
constexpr int kSmallestFixedExponent = -4;                     // 0.0001
constexpr int kLargestFixedExponent = kSignificantDigits - 1;  // below 10^15
// floor(n log10(2)) is about (n * 78913) >> 18 (78913 / 2^18 = 0.301029...).
constexpr std::int64_t kLog10Of2Numerator = 78913;
constexpr int kLog10Of2Shift = 18;

}  // namespace

std::string RealToText(long double value, const LocaleFormats& formats) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    const ExtendedParts parts = SplitExtended(value);
    if (parts.mantissa == 0) return "0";

    // |x| lies in [2^(bits-1), 2^bits); the first guess of the power of ten that
    // brings it into [10^14, 10^15) may be one off, which the loop corrects.
    const int bits = 64 - __builtin_clzll(parts.mantissa) + parts.exponent;
    const auto decimal_guess =
        static_cast<int>(((bits - 1) * kLog10Of2Numerator) >> kLog10Of2Shift);
    int power = kLargestFixedExponent - decimal_guess;
    unsigned __int128 twice = 0;
    for (;;) {
        const bool fits = TwiceScaledFloor(parts, power, &twice);
        if (!fits || twice >= 2 * static_cast<unsigned __int128>(kBeyondRounded)) {
            --power;
        } else if (twice < 2 * kLowestRounded) {
            ++power;
        } else {
            break;
        }
    }
    auto rounded = static_cast<std::uint64_t>(twice / 2 + (twice & 1));
    if (rounded == kBeyondRounded) {
        rounded = kLowestRounded;
        --power;
    }
    const int decimal_exponent = kLargestFixedExponent - power;

    char digits[kSignificantDigits];
    std::to_chars(digits, digits + kSignificantDigits, rounded);
    int count = kSignificantDigits;
    while (count > 1 && digits[count - 1] == '0') --count;

    std::string text;
    if (parts.negative) text += '-';
    if (decimal_exponent >= kSmallestFixedExponent && decimal_exponent <= kLargestFixedExponent) {
        if (decimal_exponent >= 0) {
            const int integer_digits = decimal_exponent + 1;
            text.append(digits, static_cast<std::size_t>(integer_digits));
            if (count > integer_digits) {
                text += formats.decimal_separator;
                text.append(digits + integer_digits,
                            static_cast<std::size_t>(count - integer_digits));
            }
        } else {
            text += '0';
            text += formats.decimal_separator;
            text.append(static_cast<std::size_t>(-decimal_exponent - 1), '0');
            text.append(digits, static_cast<std::size_t>(count));
        }
        return text;
    }
    text += digits[0];
    if (count > 1) {
        text += formats.decimal_separator;
        text.append(digits + 1, static_cast<std::size_t>(count - 1));
    }
    text += 'E';
    char exponent[8];
    text.append(exponent,
                std::to_chars(exponent, exponent + sizeof exponent, decimal_exponent).ptr);
    return text;
}

}  // namespace zx
