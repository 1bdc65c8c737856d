#include "astro/equatorial_to_galactic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "astro/math.h"
#include "astro_test_support.h"

namespace zx {
namespace {

using test::DegreesToRadians;
using test::EightDecimals;
using test::FailsWith;
using test::FloatTest;
using test::Full;
using test::HoursToRadians;
using test::SameDouble;
using test::SameExtended;

class EquatorialToGalacticTest : public FloatTest {};

struct ReportCase {
    double right_ascension_h, declination_deg;
    const char* longitude;
    const char* latitude;
    const char* path;  // which of the corrections of the longitude angle apply
};

TEST_F(EquatorialToGalacticTest, ReportedToEightDecimals) {
    const ReportCase cases[] = {
        {0, 90, "123.00000000", "27.40000000", "+pi, then -2 pi"},
        {0, -90, "303.00000000", "-27.40000000", "neither"},
        {0, 0, "97.74216087", "-60.18102400", "+pi, then -2 pi"},
        {12, 0, "277.74216087", "60.18102400", "neither"},
        {18, 0, "27.29399238", "10.85794299", "-2 pi only"},
        {18.816666666666666, 0, "33.00000000", "0.00000000", "node: denominator next to 0"},
        {9.23938888888889, 2.3141666666666665, "229.38409276", "32.97420955", "Kronos"},
        {17.7, -28.9, "359.96322526", "0.09134975", "neither"},
    };
    for (const ReportCase& c : cases) {
        double longitude = NAN, latitude = NAN;
        EquatorialToGalactic(HoursToRadians(c.right_ascension_h),
                             DegreesToRadians(c.declination_deg), longitude, latitude);
        SCOPED_TRACE(::testing::Message()
                     << c.right_ascension_h << " h, " << c.declination_deg << " degrees, " << c.path
                     << ": l = " << Full(longitude) << ", b = " << Full(latitude));
        EXPECT_EQ(std::string(c.longitude), EightDecimals(longitude));
        EXPECT_EQ(std::string(c.latitude), EightDecimals(latitude));
    }
}

// The sine and cosine of the pole's declination are written out; they must be what Sin
// and Cos give, bit for bit.
TEST_F(EquatorialToGalacticTest, PoleDeclinationTermsAreThoseOfSinAndCos) {
    EXPECT_TRUE(SameExtended(Sin(kGalacticPoleDeclinationRad), kSinGalacticPoleDeclination));
    EXPECT_TRUE(SameExtended(Cos(kGalacticPoleDeclinationRad), kCosGalacticPoleDeclination));
}

TEST_F(EquatorialToGalacticTest, CelestialPolesDoNotDependOnRightAscension) {
    for (double hours : {0.0, 3.3, 6.0, 12.81, 18.0, 23.99, -5.0}) {
        double longitude, latitude;
        EquatorialToGalactic(HoursToRadians(hours), DegreesToRadians(90), longitude, latitude);
        EXPECT_EQ("123.00000000", EightDecimals(longitude)) << hours;
        EXPECT_EQ("27.40000000", EightDecimals(latitude)) << hours;
        EquatorialToGalactic(HoursToRadians(hours), DegreesToRadians(-90), longitude, latitude);
        EXPECT_EQ("303.00000000", EightDecimals(longitude)) << hours;
        EXPECT_EQ("-27.40000000", EightDecimals(latitude)) << hours;
    }
}

TEST_F(EquatorialToGalacticTest, LongitudeNextToZero) {
    // Two neighbouring directions at declination -0.5 rad: in the first the longitude
    // angle is stored as the largest double below 2 pi, is kept, and converts to
    // exactly 360; in the second it is stored as the next double, above 2 pi, and is
    // reduced to a tiny positive angle. l = 0 does not occur.
    double longitude, latitude;
    EquatorialToGalactic(4.627160129145687, -0.5, longitude, latitude);
    EXPECT_TRUE(SameDouble(360.0, longitude));
    EXPECT_EQ("360.00000000", EightDecimals(longitude));
    EquatorialToGalactic(4.6271601291456887, -0.5, longitude, latitude);
    EXPECT_GT(longitude, 0.0);
    EXPECT_LT(longitude, 1e-13) << Full(longitude);
    EXPECT_EQ("0.00000000", EightDecimals(longitude));
}

TEST_F(EquatorialToGalacticTest, ZeroDenominatorFails) {
    // D = cos(aP - a) sin dP - tan d cos dP is exactly 0 for these directions on the
    // great circle through the galactic poles at l = 213 degrees.
    const double division_cases[][2] = {
        {2.8588271869590987, 0.427621789240342},
        {2.8809302869590985, 0.43203988375189967},
        {2.9255054869590986, 0.44033256111184804},
    };
    for (const auto& c : division_cases) {
        double longitude, latitude;
        EXPECT_TRUE(FailsWith("Floating point division by zero",
                              [&] { EquatorialToGalactic(c[0], c[1], longitude, latitude); }))
            << Full(c[0]) << " " << Full(c[1]);
    }
    // From 2^63 radians of right ascension on sine and cosine are 0; at declination 0
    // the quotient is then 0 / 0.
    for (double right_ascension : {1e19, -1e19, 1e300}) {
        double longitude, latitude;
        EXPECT_TRUE(FailsWith("Invalid floating point operation", [&] {
            EquatorialToGalactic(right_ascension, 0, longitude, latitude);
        })) << Full(right_ascension);
    }
    // The unit is clean afterwards: the next conversion succeeds.
    double longitude, latitude;
    EquatorialToGalactic(HoursToRadians(12), 0, longitude, latitude);
    EXPECT_EQ("277.74216087", EightDecimals(longitude));
}

// The sine of the latitude is not clamped before the arc sine. A search of about 5 * 10^7
// directions within 3e-10 rad of either galactic pole (where the sum is within an
// extended ulp of 1) found none that rounds beyond +-1: the stored sine and cosine of
// the pole declination have a norm below 1 by 1.5e-20, which with the roundings of the
// sum keeps it at or below 1. The failing arc sine itself is covered by the tests of
// the primitives.

}  // namespace
}  // namespace zx
