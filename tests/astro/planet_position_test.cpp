#include "astro/planet_position.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "astro/constants.h"
#include "astro/earth_elements.h"
#include "astro/julian_day.h"
#include "astro/math.h"
#include "astro/solve_kepler.h"
#include "astro_test_support.h"
#include "runtime/float_model.h"

namespace zx {
namespace {

using test::FailsWith;
using test::FloatTest;
using test::Full;
using test::SameDouble;

class PlanetPositionTest : public FloatTest {};

struct PositionCase {
    double julian_date;
    double want_longitude_deg, want_radius_au, want_unprecessed_deg;  // NAN: not known
    const char* note;
};

TEST_F(PlanetPositionTest, KnownDates) {
    const PositionCase cases[] = {
        {2451545.0, 100.38214538932407, 0.9833084480830054, 100.38214538932407,
         "no precession at the origin"},
        {2448908.5, 20.010632744277206, 0.9976619534056147, 19.909864667617384,
         "1992-10-13: before 2000 the precession term adds 0.1007680 degrees"},
        {2460389.5, 179.54182019518635, NAN, 179.87986049634992, "2024-03-20"},
        // Farther than 9419054 days from JD 2451545.0 the one correction of L is not enough.
        {26396842.5, -434.8413513112606, NAN, NAN, "year 67560"},
        {-900000000, 34409.5170454056, 2.0550880553762148, NAN, "e = 1.055, no error"},
    };
    for (const PositionCase& c : cases) {
        double longitude = 0, radius = 0, unprecessed = 0;
        PlanetPosition(c.julian_date, longitude, radius, unprecessed);
        SCOPED_TRACE(::testing::Message() << "JD " << Full(c.julian_date) << " " << c.note);
        EXPECT_TRUE(SameDouble(c.want_longitude_deg, longitude));
        if (!std::isnan(c.want_radius_au)) {
            EXPECT_TRUE(SameDouble(c.want_radius_au, radius));
        }
        if (!std::isnan(c.want_unprecessed_deg)) {
            EXPECT_TRUE(SameDouble(c.want_unprecessed_deg, unprecessed));
        }
        double plain_longitude = 0, plain_radius = 0;
        PlanetPosition(c.julian_date, plain_longitude, plain_radius);
        EXPECT_TRUE(SameDouble(longitude, plain_longitude));
        EXPECT_TRUE(SameDouble(radius, plain_radius));
    }
}

TEST_F(PlanetPositionTest, EccentricityFromTheFarPast) {
    // The JD -900000000 row above runs with this eccentricity, beyond 1.
    double a, e, i, node, perihelion, mean_anomaly;
    EarthElements((-900000000.0 - 2451545.0) / 36525.0, a, e, i, node, perihelion, mean_anomaly);
    EXPECT_TRUE(SameDouble(1.055349430326215, e));
}

TEST_F(PlanetPositionTest, EccentricityOfExactlyOneDividesByZero) {
    // About 2.3 million years before 2000 the eccentricity passes 1; at this date it
    // is stored as exactly 1.0, and (1 + e) / (1 - e) divides by zero.
    constexpr double kJd = -851908129.91733479;
    double a, e, i, node, perihelion, mean_anomaly;
    EarthElements((kJd - 2451545.0) / 36525.0, a, e, i, node, perihelion, mean_anomaly);
    ASSERT_TRUE(SameDouble(1.0, e));
    double longitude = -1, radius = -1;
    EXPECT_TRUE(FailsWith("Floating point division by zero",
                          [&] { PlanetPosition(kJd, longitude, radius); }));
    EXPECT_EQ(-1, longitude);
    EXPECT_EQ(-1, radius);
    // One day later e is just below 1 and the position is computed without an error.
    PlanetPosition(kJd + 1, longitude, radius);
    EXPECT_TRUE(std::isfinite(longitude) && std::isfinite(radius));
}

TEST_F(PlanetPositionTest, FarDates) {
    // e < 0 (about 40000 years after 2000) and e > 1 raise nothing. From about 10^25
    // days on the argument of latitude reaches 2^63 radians, where sine and cosine are
    // 0, and 0 / 0 raises the invalid operation.
    for (double jd : {2451545.0 + 36525.0 * 500, 1e12, -1e12, 1e25}) {
        double longitude = NAN, radius = NAN;
        PlanetPosition(jd, longitude, radius);
        EXPECT_TRUE(std::isfinite(longitude) && std::isfinite(radius)) << Full(jd);
    }
    for (double jd : {1e26, 1e300, -1e300, 1.7976931348623157e308}) {
        double longitude, radius;
        EXPECT_TRUE(FailsWith("Invalid floating point operation", [&] {
            PlanetPosition(jd, longitude, radius);
        })) << Full(jd);
    }
}

TEST_F(PlanetPositionTest, EveryCenturyOfTheCalendar) {
    // Dates across the years 1 to 9999, every 11 days: the mean anomaly and the
    // longitudes stay from 0 to 360, e stays from about 0.013346 (year 9999) to about
    // 0.017549 (year 1), the radius lies between perihelion and aphelion distance, and
    // it agrees with the true anomaly: R (1 + e cos v) = a (1 - e^2), v = L0 - perihelion.
    const double first = JulianDay(1, 1, 1), last = JulianDay(9999, 12, 31);
    int faults = 0;
    for (double jd = first; jd <= last; jd += 11) {
        double longitude, radius, unprecessed;
        PlanetPosition(jd, longitude, radius, unprecessed);
        double a, e, i, node, perihelion, mean_anomaly;
        EarthElements((jd - 2451545.0) / 36525.0, a, e, i, node, perihelion, mean_anomaly);
        const double true_anomaly_rad = (unprecessed - perihelion) * std::numbers::pi / 180.0;
        const double focal_au = a * (1 - e * e) / (1 + e * std::cos(true_anomaly_rad));
        const bool ok = mean_anomaly >= 0 && mean_anomaly <= 360 && e > 0.013345 && e < 0.017550 &&
                        longitude >= 0 && longitude <= 360 && unprecessed >= 0 &&
                        unprecessed <= 360 && radius >= a * (1 - e) && radius <= a * (1 + e) &&
                        std::fabs(radius - focal_au) < 1e-14;
        if (!ok && ++faults <= 5) {
            ADD_FAILURE() << "JD " << Full(jd) << ": L " << Full(longitude) << " R " << Full(radius)
                          << " L0 " << Full(unprecessed) << " e " << Full(e) << " M "
                          << Full(mean_anomaly) << " R from v " << Full(focal_au);
        }
    }
    EXPECT_EQ(faults, 0);
}

// The radius vector taken from the double-precision cosine must be the double that
// (1 - Cos(E) e) a gives, for a seeded sample of dates across the calendar and beyond.
TEST_F(PlanetPositionTest, RadiusIsTheOneCosGives) {
    std::mt19937_64 random(1970);
    std::uniform_real_distribution<double> day(-1.0e6, 6.0e6);  // about 7500 BC to AD 11700
    for (int i = 0; i < 300000; ++i) {
        const double jd = std::round(day(random) * 1440.0) / 1440.0;  // whole minutes
        double a, e, inclination, node, perihelion, mean_anomaly_deg;
        EarthElements(Store((jd - kJ2000Jd) / kDaysPerJulianCentury), a, e, inclination, node,
                      perihelion, mean_anomaly_deg);
        const double anomaly_rad =
            SolveKepler(Store(kPi * mean_anomaly_deg / kDegreesPerHalfTurn), e);
        const double want = Store((1.0L - Cos(anomaly_rad) * e) * a);
        double longitude, radius;
        PlanetPosition(jd, longitude, radius);
        ASSERT_TRUE(SameDouble(want, radius)) << "JD " << Full(jd);
    }
}

}  // namespace
}  // namespace zx
