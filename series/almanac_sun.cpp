// ReferenceSun and InterpolatedSun: the Sun's altitude and hour angle for the almanac.
//
// Input: a UTC moment (taken as UT1, as the reference model takes it) and the place.
// Output: topocentric airless altitude, degrees, and local apparent hour angle, radians.
//
// Both are reference::TopocentricSunAt; ReferenceSun takes the Earth's orientation from
// EarthOrientationAt at every moment, InterpolatedSun from an EarthTrack (always
// interpolated, so a day's result does not depend on the moments asked before it).
// Over 2020 at the equator, 51 N, 70 N and 45 S they agree within the figures
// tests/series/almanac_test.cpp prints and checks.
#include "series/almanac_sun.h"

#include <erfa.h>
#include <erfam.h>

#include <chrono>
#include <cmath>

#include "reference/earth_orientation.h"
#include "reference/geocentric_sun.h"
#include "reference/horizontal.h"
#include "reference/time_scales.h"
#include "reference/topocentric_sun.h"
#include "runtime/calendar.h"

namespace zx {

namespace {

constexpr long double kSecondsPerDay = 86400.0L;
constexpr double kMaxHourAngleRateDegPerDay = 361.0;   // see AltitudeRateBoundDegPerS
constexpr double kMaxDeclinationRateDegPerDay = 0.5;
// The first day of the moments' time line, 0001-01-01 (Julian): JD 1721423.5.
constexpr double kJulianDateOfTimeLineStart = reference::JulianDateOfDay(kFirstReportDay).jd1;

}  // namespace

reference::TwoPartJulianDate AlmanacSecondsToJulianDate(AlmanacSeconds utc_s) {
    const long double day = std::floor(utc_s / kSecondsPerDay);
    return {kJulianDateOfTimeLineStart + static_cast<double>(day),
            static_cast<double>((utc_s - day * kSecondsPerDay) / kSecondsPerDay)};
}

double AltitudeRateBoundDegPerS(double latitude_deg) {
    const double cos_latitude = std::cos(latitude_deg * (ERFA_DPI / 180.0));
    return (kMaxHourAngleRateDegPerDay * std::fabs(cos_latitude) + kMaxDeclinationRateDegPerDay) /
           ERFA_DAYSEC;
}

SunSample ReferenceSun::At(AlmanacSeconds utc_s) {
    const reference::EarthOrientation earth = reference::EarthOrientationAt(
        reference::TimeScalesFromUtc(AlmanacSecondsToJulianDate(utc_s)));
    const reference::TopocentricSun topo =
        reference::TopocentricSunAt(earth, reference::GeocentricSunAt(earth), place_);
    return {topo.horizontal.altitude_deg, topo.horizontal.azimuth_deg, topo.hour_angle_rad};
}

SunSample InterpolatedSun::At(AlmanacSeconds utc_s) {
    const reference::EarthOrientation earth =
        earth_.Interpolated(reference::TimeScalesFromUtc(AlmanacSecondsToJulianDate(utc_s)));
    const reference::TopocentricSun topo =
        reference::TopocentricSunAt(earth, reference::GeocentricSunAt(earth), place_);
    return {topo.horizontal.altitude_deg, topo.horizontal.azimuth_deg, topo.hour_angle_rad};
}

}  // namespace zx
