// Shared helpers of the astronomical routine tests: a fixture that sets up the
// floating-point unit and checks that no fault flag is left behind, bit-exact
// comparison of doubles with both values printed in full, the report's fixed-point
// formatting of a value, and the check that a call ends in a given zx::Error.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "astro/math.h"
#include "runtime/conversions.h"
#include "runtime/error.h"
#include "runtime/float_model.h"
#include "runtime/locale_formats.h"

namespace zx::test {

inline constexpr int kFaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// Every test starts with a clean unit and must leave no fault flag set: a stale flag
// would end the next calculation run with a false error.
class FloatTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitFloatingPoint();
        ClearFloatFlags();
    }
    void TearDown() override {
        EXPECT_EQ(std::fetestexcept(kFaultFlags), 0) << "a fault flag was left set";
    }
};

// A double in full: 17 significant digits and the exact hex form.
inline std::string Full(double x) {
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%.17g (%a)", x, x);
    return buffer;
}

// Bit for bit, sign of zero included; tolerance 0.
inline ::testing::AssertionResult SameDouble(double want, double got) {
    if (std::bit_cast<std::uint64_t>(want) == std::bit_cast<std::uint64_t>(got)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "\n  want " << Full(want) << "\n  got  " << Full(got);
}

// An extended value in full: 21 significant digits and the exact hex form.
inline std::string FullExtended(long double x) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.21Lg (%La)", x, x);
    return buffer;
}

// Bit for bit over the 80 bits of the format, sign of zero included.
inline ::testing::AssertionResult SameExtended(long double want, long double got) {
    constexpr std::size_t kValueBytes = 10;
    if (std::memcmp(&want, &got, kValueBytes) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "\n  want " << FullExtended(want) << "\n  got  " << FullExtended(got);
}

// The value as the report prints a coordinate: eight decimals, halves away from zero,
// "." as separator, no "-" on a value that rounds to zero.
inline std::string EightDecimals(double value) {
    LocaleFormats formats;
    formats.decimal_separator = ".";
    return FormatReal("%.8f", value, formats);
}

// Runs the call, which must throw zx::Error with exactly this message and leave the
// fault flags clear.
template <class Call>
::testing::AssertionResult FailsWith(const char* message, Call&& call) {
    try {
        call();
    } catch (const Error& error) {
        const int flags = std::fetestexcept(kFaultFlags);
        if (std::string(error.what()) != message) {
            return ::testing::AssertionFailure()
                   << "error \"" << error.what() << "\", want \"" << message << "\"";
        }
        if (flags != 0) return ::testing::AssertionFailure() << "flags left set: " << flags;
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no error, want \"" << message << "\"";
}

// The run's conversion before the coordinate routines: hours / 12 * pi and
// pi * degrees / 180, each stored as a double.
inline double HoursToRadians(double hours) {
    return static_cast<double>(hours / 12.0L * kPi);
}
inline double DegreesToRadians(double degrees) {
    return static_cast<double>(kPi * degrees / 180.0L);
}

}  // namespace zx::test
