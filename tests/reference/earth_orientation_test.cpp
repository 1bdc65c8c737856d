// EarthOrientation without nutation: the longitudes of the Sun and the Moon move by the
// nutation in longitude alike, so their difference and their latitudes stay those of the
// full IAU 2000A model, while each longitude alone does not.
#include "reference/earth_orientation.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>

#include "reference/angles.h"
#include "reference/geocentric_moon.h"
#include "reference/geocentric_sun.h"

namespace zx::reference {
namespace {

constexpr double kMicroarcsecondsPerRadian = kArcsecondsPerRadian * 1e6;

TEST(EarthOrientationTest, WithoutNutationTheElongationAndTheLatitudesStay) {
    for (const double jd : {2415020.3, 2451545.0, 2460676.81, 2488069.5}) {
        SCOPED_TRACE(jd);
        TimeScales scales;
        scales.ut1 = {jd, 0};
        scales.tt = {jd, 0.0008};
        const EarthOrientation full = EarthOrientationAt(scales, NutationModel::kIau2000A);
        const EarthOrientation none = EarthOrientationAt(scales, NutationModel::kNone);
        const GeocentricSun sun_full = GeocentricSunAt(full), sun_none = GeocentricSunAt(none);
        const GeocentricMoon moon_full = GeocentricMoonAt(scales, full);
        const GeocentricMoon moon_none = GeocentricMoonAt(scales, none);
        double dpsi = 0, deps = 0;
        eraNut06a(scales.tt.jd1, scales.tt.jd2, &dpsi, &deps);
        // Each longitude moves by the nutation in longitude (to 0.1 mas: the true and the
        // mean ecliptic of date are one plane, the equinox moves along it)...
        EXPECT_NEAR(eraAnpm(sun_full.ecliptic_longitude_rad - sun_none.ecliptic_longitude_rad),
                    dpsi, 1e-4 / kArcsecondsPerRadian);
        EXPECT_GT(std::fabs(dpsi) * kArcsecondsPerRadian, 0.1);
        // ...so the elongation and the latitudes are the same to 1 microarcsecond.
        const double elongation_full =
            moon_full.ecliptic_longitude_rad - sun_full.ecliptic_longitude_rad;
        const double elongation_none =
            moon_none.ecliptic_longitude_rad - sun_none.ecliptic_longitude_rad;
        EXPECT_LT(std::fabs(eraAnpm(elongation_full - elongation_none)) * kMicroarcsecondsPerRadian,
                  1.0);
        EXPECT_LT(std::fabs(moon_full.ecliptic_latitude_rad - moon_none.ecliptic_latitude_rad) *
                      kMicroarcsecondsPerRadian,
                  1.0);
        EXPECT_LT(std::fabs(sun_full.ecliptic_latitude_rad - sun_none.ecliptic_latitude_rad) *
                      kMicroarcsecondsPerRadian,
                  1.0);
    }
}

}  // namespace
}  // namespace zx::reference
