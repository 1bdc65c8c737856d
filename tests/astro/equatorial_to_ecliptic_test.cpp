#include "astro/equatorial_to_ecliptic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "astro/math.h"
#include "astro_test_support.h"

namespace zx {
namespace {

using test::DegreesToRadians;
using test::EightDecimals;
using test::FloatTest;
using test::Full;
using test::HoursToRadians;
using test::SameDouble;
using test::SameExtended;

class EquatorialToEclipticTest : public FloatTest {};

struct ReportCase {
    double right_ascension_h, declination_deg;
    const char* longitude;
    const char* latitude;
    const char* path;  // which of the corrections of the longitude angle apply
};

TEST_F(EquatorialToEclipticTest, ReportedToEightDecimals) {
    const ReportCase cases[] = {
        {0, 0, "0.00000000", "0.00000000", "neither"},
        {6, 0, "90.00000000", "-23.44600000", "neither: cos a tiny but positive"},
        {18, 0, "270.00000000", "23.44600000", "+pi"},
        {0, 90, "90.00000000", "66.55400000", "neither"},
        {0, -90, "270.00000000", "-66.55400000", "+2 pi"},
        {3, -10, "39.29062752", "-25.87336687", "neither"},
        {12, 10, "175.98683070", "9.16690642", "+pi"},
        {23, -5, "344.25874194", "1.29662632", "+2 pi"},
        {9.23938888888889, 2.3141666666666665, "140.28942237", "-13.05662588", "+pi"},
        {0, -1e-14, "360.00000000", "0.00000000", "+2 pi rounds to the double below 2 pi"},
    };
    for (const ReportCase& c : cases) {
        double longitude = NAN, latitude = NAN;
        EquatorialToEcliptic(HoursToRadians(c.right_ascension_h),
                             DegreesToRadians(c.declination_deg), longitude, latitude);
        SCOPED_TRACE(::testing::Message()
                     << c.right_ascension_h << " h, " << c.declination_deg << " degrees, " << c.path
                     << ": lambda = " << Full(longitude) << ", beta = " << Full(latitude));
        EXPECT_EQ(std::string(c.longitude), EightDecimals(longitude));
        EXPECT_EQ(std::string(c.latitude), EightDecimals(latitude));
    }
}

// The sine and cosine of the obliquity are written out; they must be what Sin and Cos
// give, bit for bit, or every ecliptic coordinate would drift from the functions'.
TEST_F(EquatorialToEclipticTest, ObliquityTermsAreThoseOfSinAndCos) {
    EXPECT_TRUE(SameExtended(Sin(kObliquityRad), kSinObliquity));
    EXPECT_TRUE(SameExtended(Cos(kObliquityRad), kCosObliquity));
}

TEST_F(EquatorialToEclipticTest, LongitudeOf360IsExact) {
    // A tiny negative angle plus 2 pi rounds to the largest double below 2 pi, which
    // converts to exactly 360.0, not to 0.
    double longitude, latitude;
    EquatorialToEcliptic(0, DegreesToRadians(-1e-14), longitude, latitude);
    EXPECT_TRUE(SameDouble(360.0, longitude));
}

TEST_F(EquatorialToEclipticTest, CelestialPolesDoNotDependOnRightAscension) {
    for (double hours : {0.0, 3.3, 6.0, 12.0, 18.0, 23.99, -5.0}) {
        double longitude, latitude;
        EquatorialToEcliptic(HoursToRadians(hours), DegreesToRadians(90), longitude, latitude);
        EXPECT_EQ("90.00000000", EightDecimals(longitude)) << hours;
        EXPECT_EQ("66.55400000", EightDecimals(latitude)) << hours;
        EquatorialToEcliptic(HoursToRadians(hours), DegreesToRadians(-90), longitude, latitude);
        EXPECT_EQ("270.00000000", EightDecimals(longitude)) << hours;
        EXPECT_EQ("-66.55400000", EightDecimals(latitude)) << hours;
    }
}

TEST_F(EquatorialToEclipticTest, ZeroCosineIsGuarded) {
    // From 2^63 radians of right ascension on the cosine primitive gives exactly 0 (and
    // the sine too): no quotient is formed, lambda = 90 and beta = arcsin(sin d cos eps).
    const double cases[][3] = {
        {0x1p63, 0, 0},
        {-0x1p63, 0, 0},
        {1e300, 0, 0},
        {0x1p63, std::numbers::pi / 2, 66.554},
    };
    for (const auto& c : cases) {
        double longitude = NAN, latitude = NAN;
        EquatorialToEcliptic(c[0], c[1], longitude, latitude);
        EXPECT_TRUE(SameDouble(90.0, longitude)) << Full(c[0]) << " " << Full(c[1]);
        EXPECT_EQ(EightDecimals(c[2]), EightDecimals(latitude)) << Full(c[0]) << " " << Full(c[1]);
    }
}

// The sine of the latitude is not clamped before the arc sine. A search of 3.2 * 10^7
// declinations next to either pole of the ecliptic (right ascension 6 h or 18 h, where
// the sine of the right ascension is exactly +-1) found none whose sum rounds beyond
// +-1: the stored sine and cosine of the obliquity have a norm below 1 by 1.7e-20. The
// failing arc sine itself is covered by the tests of the primitives.

}  // namespace
}  // namespace zx
