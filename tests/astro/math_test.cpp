#include "astro/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "astro_test_support.h"

namespace zx {
namespace {

using test::FailsWith;
using test::FloatTest;
using test::FullExtended;
using test::SameExtended;

class MathTest : public FloatTest {};

// Arguments that stress the argument reduction: zeros, the ends of the range without
// reduction, next to multiples of pi/2 (small and large), the limit, and a seeded sample
// of magnitudes from 2^-70 to 2^62, as doubles (what the routines pass) and as extended
// values.
std::vector<long double> TrigArguments() {
    constexpr long double kHalfPiExtended = 1.57079632679489661923132169163975144L;
    std::vector<long double> arguments = {
        0.0L,  -0.0L,   0x1p-70L, 0.78539816339744830962L,       kHalfPi, kPi,     kTwoPi, -kPi,
        1e10L, 0x1p62L, -0x1p62L, std::nextafter(0x1p63L, 0.0L), 0x1p63L, -1e4000L};
    for (const long double multiple : {1.0L, 2.0L, 3.0L, 4.0L, 1000.0L, 1e6L, 6.0e12L}) {
        long double x = multiple * kHalfPiExtended;
        for (int step = 0; step < 4; ++step) {
            arguments.push_back(x);
            arguments.push_back(-x);
            x = std::nextafter(x, 0.0L);
        }
    }
    std::mt19937_64 random(20261215);
    std::uniform_int_distribution<int> exponent(-70, 62);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    for (int i = 0; i < 100000; ++i) {
        long double x = std::ldexp(static_cast<long double>(mantissa(random)), exponent(random));
        if (i % 2 == 1) x += std::ldexp(static_cast<long double>(mantissa(random)), -60) * x;
        arguments.push_back(i % 4 < 2 ? x : -x);
    }
    return arguments;
}

// SinCos reduces the argument once; its two values must be those of Sin and Cos.
TEST_F(MathTest, SinCosIsSinAndCosBitForBit) {
    for (const long double x : TrigArguments()) {
        long double sin_x = 1.0L, cos_x = 1.0L;
        SinCos(x, sin_x, cos_x);
        ASSERT_TRUE(SameExtended(Sin(x), sin_x)) << "sine of " << FullExtended(x);
        ASSERT_TRUE(SameExtended(Cos(x), cos_x)) << "cosine of " << FullExtended(x);
    }
}

TEST_F(MathTest, SineAndCosineStopAt2To63) {
    for (long double x : {0x1p63L, -0x1p63L, 1e300L, -1e4000L}) {
        EXPECT_EQ(0.0L, Sin(x)) << static_cast<double>(x);
        EXPECT_EQ(0.0L, Cos(x)) << static_cast<double>(x);
    }
    // Just below the limit the functions still work.
    const long double below = std::nextafter(0x1p63L, 0.0L);
    EXPECT_NE(0.0L, Sin(below));
    EXPECT_LT(std::fabs(Sin(below) * Sin(below) + Cos(below) * Cos(below) - 1.0L), 1e-18L);
}

TEST_F(MathTest, ArcSinBeyondOneIsAnInvalidOperation) {
    // ArcSin(x) = ArcTan2(x, Sqrt(1 - x^2)): one extended ulp beyond +-1 makes the root
    // fail, and the next check of the flags raises the error.
    for (long double x : {1.0L + 0x1p-63L, -1.0L - 0x1p-63L, 2.0L}) {
        EXPECT_TRUE(FailsWith("Invalid floating point operation", [&] { Store(ArcSin(x)); }))
            << static_cast<double>(x);
    }
    EXPECT_EQ(kHalfPi, ArcSin(1.0L));
    EXPECT_EQ(-kHalfPi, ArcSin(-1.0L));
}

TEST_F(MathTest, IntTruncatesTowardZero) {
    const long double below_half = std::nextafter(0.5L, 0.0L);
    const long double cases[][2] = {{2.75L, 2},
                                    {-365.25L, -365},
                                    {-0.5L, -0.0L},
                                    {0.5L, 0},
                                    {below_half, 0},
                                    {1.5L, 1},
                                    {2.5L, 2},
                                    {-2.5L, -2},
                                    {0.0L, 0.0L},
                                    {-0.0L, -0.0L},
                                    {0x1p-16000L, 0.0L},
                                    {0x1p62L + 0.5L, 0x1p62L},
                                    {0x1p63L - 1, 0x1p63L - 1},
                                    {-(0x1p63L - 0.5L), -(0x1p63L - 1)},
                                    {0x1p70L, 0x1p70L},
                                    {-1e300L, -1e300L},
                                    {HUGE_VALL, HUGE_VALL},
                                    {-HUGE_VALL, -HUGE_VALL}};
    for (const auto& c : cases) {
        EXPECT_TRUE(SameExtended(c[1], Int(c[0]))) << "Int of " << FullExtended(c[0]);
    }
    EXPECT_TRUE(std::isnan(Int(std::nanl(""))));
}

// The C library's truncation is the definition; the sample covers fractions of every
// size below 2^64 and both signs.
TEST_F(MathTest, IntIsTrunclBitForBit) {
    std::mt19937_64 random(1582);
    std::uniform_int_distribution<int> exponent(-70, 66);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    for (int i = 0; i < 200000; ++i) {
        long double x = std::ldexp(static_cast<long double>(mantissa(random)), exponent(random));
        x += std::ldexp(static_cast<long double>(mantissa(random)), -60) * x;
        if (i % 2 == 1) x = -x;
        ASSERT_TRUE(SameExtended(truncl(x), Int(x))) << "Int of " << FullExtended(x);
    }
}

}  // namespace
}  // namespace zx
