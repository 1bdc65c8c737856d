// Altitude and azimuth, parallax, refraction and galactic coordinates.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "reference/angles.h"
#include "reference/galactic.h"
#include "reference/horizontal.h"
#include "reference/observer_place.h"
#include "reference/reference_sky.h"
#include "reference/refraction.h"
#include "reference/topocentric_sun.h"
#include "reference_test_support.h"

namespace zx::reference {
namespace {

using reference_testing::DegreesDifferenceArcsec;
using reference_testing::Dms;
using reference_testing::Hms;

// J. Meeus, Astronomical Algorithms, 2nd ed. (1998), Example 13.b: Venus from the U.S.
// Naval Observatory (latitude 38 deg 55' 17" N) on 1987 April 10, 19:21 UT, hour angle
// H = 64.352133 deg, declination -6 deg 43' 11.61": altitude 15.1249 deg and azimuth
// 68.0337 deg counted from the south towards the west, which is 248.0337 deg from the
// north through east. A body east of the meridian (H < 0) lies in the east.
TEST(HorizontalTest, AzimuthFromNorthThroughEast) {
    const double latitude_rad = Dms(1, 38, 55, 17) / kDegreesPerRadian;
    const Horizontal venus = HorizontalFromHourAngle(
        64.352133 / kDegreesPerRadian, Dms(-1, 6, 43, 11.61) / kDegreesPerRadian, latitude_rad);
    EXPECT_NEAR(venus.altitude_deg, 15.1249, 0.0001);
    EXPECT_NEAR(venus.azimuth_deg, 248.0337, 0.0001);

    struct Case {
        double hour_angle_deg, declination_deg, azimuth_deg;
        const char* note;
    };
    const Case cases[] = {
        {0, 0, 180, "on the meridian south of the zenith"},
        {180, 60, 0, "on the meridian below the pole: north"},
        {-90, 0, 90 - 0, "rising on the equator: east"},
        {90, 0, 270, "setting on the equator: west"},
    };
    for (const Case& c : cases) {
        const Horizontal h =
            HorizontalFromHourAngle(c.hour_angle_deg / kDegreesPerRadian,
                                    c.declination_deg / kDegreesPerRadian, latitude_rad);
        EXPECT_NEAR(h.azimuth_deg, c.azimuth_deg, 1e-9) << c.note;
    }
}

// Parallax: the topocentric Sun is lower than the geocentric one by the solar
// parallax, 8.794148" (IAU 2009 system of constants: arcsin(a_e / au)) times
// rho cos(altitude) / distance, rho the place's distance from the centre in Earth radii.
TEST(HorizontalTest, ParallaxLowersTheSun) {
    const ObserverPlace place = MakeObserverPlace(12.97, 50.98, 290);
    const ReferenceSky sky = ComputeReferenceSky({2020, 3, 20, 12, 0, 0}, place);
    const double hour_angle_rad = (sky.last_h - sky.ra_h) / kHoursPerRadian;
    const Horizontal geocentric = HorizontalFromHourAngle(
        hour_angle_rad, sky.dec_deg / kDegreesPerRadian, place.latitude_rad);
    const double* r = place.terrestrial_position_au;
    const double rho = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]) * 149597870.7 / 6378.137;
    const double parallax_arcsec =
        8.794148 * rho * std::cos(sky.altitude_deg / kDegreesPerRadian) / sky.distance_au;
    // Diurnal aberration (under 0.32") and the tilt of the vertical add to the difference.
    EXPECT_NEAR(DegreesDifferenceArcsec(geocentric.altitude_deg, sky.altitude_deg), parallax_arcsec,
                0.4);
    EXPECT_GT(parallax_arcsec, 5.0);
}

// Refraction from 15 degrees up: the raytraced values that ERFA's documentation of
// eraRefco quotes from Hohenkerk & Sinclair (1985) for 1005 hPa, 280.15 K, 80 %
// humidity, 574 nm: at observed zenith distances 45, 70 and 75 degrees (roughly: 74)
// the refraction is 58.16", 158.63" and 200.35" (74 deg). The refracted altitude of the
// airless altitude 90 - (ZD + R) must be 90 - ZD.
TEST(RefractionTest, RaytracedValues) {
    const RefractionModel model = RefractionFor(1005.0, 7.0, 0.8, 0.574);
    struct Case {
        double observed_zenith_deg, refraction_arcsec;
    };
    const Case cases[] = {{10, 10.27}, {45, 58.16}, {70, 158.63}, {74, 200.35}};
    for (const Case& c : cases) {
        const double airless_altitude_deg =
            90.0 - c.observed_zenith_deg - c.refraction_arcsec / 3600.0;
        EXPECT_NEAR(
            (RefractedAltitudeDeg(airless_altitude_deg, model) - (90.0 - c.observed_zenith_deg)) *
                3600.0,
            0, 0.1)
            << c.observed_zenith_deg;
    }
}

// The standard model is written out; it must be what eraRefco gives for the standard
// conditions, bit for bit.
TEST(RefractionTest, StandardModelIsThatOfEraRefco) {
    const RefractionModel model = RefractionFor(kStandardPressureHpa, kStandardTemperatureC,
                                                kStandardHumidity, kStandardWavelengthUm);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(model.a_rad),
              std::bit_cast<std::uint64_t>(kStandardRefraction.a_rad))
        << std::hexfloat << model.a_rad;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(model.b_rad),
              std::bit_cast<std::uint64_t>(kStandardRefraction.b_rad))
        << std::hexfloat << model.b_rad;
}

// Near the horizon: Bennett's formula (G. G. Bennett, Journal of Navigation 35, 1982;
// Meeus eq. 16.3), R = 1' / tan(h0 + 7.31 / (h0 + 4.4)) for the observed altitude h0 from
// 0 up, must give back the refraction applied; Meeus (ch. 16) states 0.1' for the
// consistency of the inversion used here with it. At the apparent horizon the standard
// refraction is 34.5' (Bennett's formula; the 34' of the navigational almanacs).
TEST(RefractionTest, BennettNearTheHorizon) {
    for (double h : {-0.575, -0.3, 0.0, 0.5, 2.0, 5.0, 9.9}) {
        const double observed = RefractedAltitudeDeg(h, kStandardRefraction);
        const double bennett_arcmin =
            1.0 / std::tan((observed + 7.31 / (observed + 4.4)) / kDegreesPerRadian);
        EXPECT_NEAR((observed - h) * 60.0, bennett_arcmin, 0.1) << h;
    }
    // The apparent horizon: the airless altitude -34.5' is seen at 0 within 0.1'.
    EXPECT_NEAR(RefractedAltitudeDeg(-34.5 / 60.0, kStandardRefraction) * 60.0, 0.0, 0.1);
}

// The joins: the refracted altitude is continuous and increasing through the blend at
// 10 to 15 degrees and the fade below -1 degree, no refraction from -5 degrees down,
// and at the zenith none.
TEST(RefractionTest, Joins) {
    const RefractionModel& model = kStandardRefraction;
    EXPECT_EQ(RefractedAltitudeDeg(-90.0, model), -90.0);
    double previous = RefractedAltitudeDeg(-10.001, model);
    EXPECT_EQ(RefractedAltitudeDeg(-5.0, model), -5.0);
    EXPECT_NEAR(RefractedAltitudeDeg(90.0, model), 90.0, 1e-12);
    double largest_step = 0;
    for (double h = -10.0; h <= 20.0; h += 0.001) {
        const double r = RefractedAltitudeDeg(h, model);
        EXPECT_GT(r, previous) << h;
        largest_step = std::max(largest_step, r - previous);
        previous = r;
    }
    EXPECT_LT(largest_step, 0.0012);  // a step of 0.001 deg never jumps
}

// The galactic system realised in the ICRS (Hipparcos catalogue, ESA SP-1200, 1997,
// vol. 1, sec. 1.5.3): the north galactic pole at 192.85948, +27.12825 degrees; the
// galactic centre direction (l = 0, b = 0) at 266.40499, -28.93617 degrees.
TEST(GalacticTest, PoleAndCentre) {
    const Galactic pole =
        GalacticFromIcrs(192.85948 / kDegreesPerRadian, 27.12825 / kDegreesPerRadian);
    EXPECT_NEAR(pole.latitude_deg, 90.0, 1e-4);
    const Galactic centre =
        GalacticFromIcrs(266.40499 / kDegreesPerRadian, -28.93617 / kDegreesPerRadian);
    EXPECT_NEAR(DegreesDifferenceArcsec(centre.longitude_deg, 0.0), 0, 0.5);
    EXPECT_NEAR(centre.latitude_deg * 3600.0, 0, 0.5);
}

// The altitude callable for root finders is the table's altitude.
TEST(HorizontalTest, SunAltitudeMatchesTheSky) {
    const ObserverPlace place = MakeObserverPlace(12.97, 50.98, 290);
    const CalendarMoment moment{2020, 6, 21, 3, 30, 0};
    EXPECT_EQ(SunAltitudeDeg(place, MomentToJulianDate(moment)),
              ComputeReferenceSky(moment, place).altitude_deg);
}

}  // namespace
}  // namespace zx::reference
