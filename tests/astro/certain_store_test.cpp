#include "astro/certain_store.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro_test_support.h"

namespace zx {
namespace {

using test::FloatTest;
using test::Full;
using test::SameDouble;

class CertainStoreTest : public FloatTest {};

// Around 1: the doubles next to it are 1 - 2^-53 and 1 + 2^-52, so the midpoints are
// 1 - 2^-54 and 1 + 2^-53; around 3 they are 3 -+ 2^-52.
TEST_F(CertainStoreTest, CertainOnlyWellInsideTheMidpoints) {
    const struct {
        long double approximation, bound;
        bool certain;
        double want;  // when certain
        const char* note;
    } cases[] = {
        {1.0L + 0x1p-60L, 0.0L, true, 1.0, "near the double"},
        {1.0L + 0x1p-60L, 0x1p-56L, true, 1.0, "bound well inside"},
        {1.0L + 0x1p-53L, 0.0L, false, 0, "on the upper midpoint"},
        {1.0L + 0x1p-53L - 0x1p-61L, 0.0L, true, 1.0, "two extended units below it"},
        {1.0L + 0x1p-53L - 0x1p-61L, 0x1p-61L, false, 0, "the bound reaches it"},
        {1.0L + 0x1p-53L - 0x1p-63L, 0.0L, false, 0,
         "one extended unit below: the rounding of a + B"},
        {1.0L - 0x1p-54L + 0x1p-61L, 0.0L, true, 1.0, "above the lower midpoint, a binade lower"},
        {1.0L - 0x1p-54L + 0x1p-61L, 0x1p-61L, false, 0, ""},
        {1.0L - 0x1p-54L - 0x1p-62L, 0.0L, true, 1.0 - 0x1p-53, "just below: the double below"},
        {-(3.0L + 0x1p-53L), 0x1p-58L, true, -3.0, "negative"},
        {-(3.0L + 0x1p-52L), 0.0L, false, 0, "negative, on the midpoint"},
        {6.2393273964887851L, 0x1p-58L, true, 6.239327396488785, "an eccentric anomaly"},
        {0.0L, 0.0L, false, 0, "zero"},
        {1e-310L, 0.0L, false, 0, "subnormal as a double"},
        {0x1p1001L, 0.0L, false, 0, "beyond 2^1000"},
        {1.0L, -0x1p-60L, false, 0, "negative bound"},
        {1.0L, std::nanl(""), false, 0, "NaN bound"},
        {std::nanl(""), 0.0L, false, 0, "NaN"},
        {HUGE_VALL, 0.0L, false, 0, "infinity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        double stored = 42.0;
        EXPECT_EQ(c.certain, CertainStore(c.approximation, c.bound, stored));
        EXPECT_TRUE(SameDouble(c.certain ? c.want : 42.0, stored));
    }
}

// Whatever it answers, a certain answer is the double the approximation itself rounds
// to, and so is every value within the bound: checked at the ends of the interval.
TEST_F(CertainStoreTest, CertainAnswersHoldAcrossTheWholeInterval) {
    int certain = 0;
    for (int i = 0; i < 200000; ++i) {
        const long double approximation = 0.5L + i * 0.0000123456789123L;
        const long double bound = std::ldexp(1.0L, -58 - i % 8);
        double stored = 0.0;
        if (!CertainStore(approximation, bound, stored)) continue;
        ++certain;
        for (const long double end : {approximation - bound, approximation + bound}) {
            ASSERT_TRUE(SameDouble(static_cast<double>(end), stored))
                << "approximation " << Full(static_cast<double>(approximation)) << " bound 2^"
                << -58 - i % 8;
        }
    }
    EXPECT_GT(certain, 150000);  // most are certain; the others are left to the caller
}

}  // namespace
}  // namespace zx
