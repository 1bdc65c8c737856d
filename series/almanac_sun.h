// The Sun as the almanac's event finder sees it: topocentric airless altitude and local
// apparent hour angle at a UTC moment, from the reference model (ERFA).
//
// The finder takes any SunEvaluator, so the evaluation can be swapped: ReferenceSun
// evaluates the whole reference chain at every moment; InterpolatedSun evaluates it
// only every six hours and interpolates between those nodes, which is what makes a
// year of days fast (see almanac_sun.cpp for how closely the two agree).
#pragma once

#include <array>
#include <cstdint>

#include "reference/earth_track.h"
#include "reference/julian_date.h"
#include "reference/observer_place.h"

namespace zx {

// Moments of the almanac: seconds of the time line of series/moment.h (since
// 0001-01-01 00:00:00 UTC, no leap seconds), with a fraction.
using AlmanacSeconds = long double;

// The two-part Julian date (UTC) of such a moment: jd1 that of 0 h of the day.
reference::TwoPartJulianDate AlmanacSecondsToJulianDate(AlmanacSeconds utc_s);

struct SunSample {
    double altitude_deg = 0;    // topocentric, airless
    double azimuth_deg = 0;     // from north through east, [0, 360)
    double hour_angle_rad = 0;  // local apparent hour angle, (-pi, pi], west positive
};

// The fastest the Sun's topocentric altitude can change at a geodetic latitude, degrees
// per second. With A the azimuth, q the parallactic angle, H the hour angle and d the
// declination, d(altitude)/dt = -cos(latitude) sin(A) dH/dt + cos(q) dd/dt, so its size
// is at most cos(latitude) |dH/dt| + |dd/dt|. |dH/dt| is the Earth's rotation less the
// Sun's motion in right ascension (0.9 to 1.1 degrees a day), below 360.99 degrees a day;
// |dd/dt| stays below 0.41 degrees a day. Parallax (8.8") and diurnal aberration (0.3")
// scale these by less than 1e-4; the bound takes 361 and 0.5 degrees a day.
double AltitudeRateBoundDegPerS(double latitude_deg);

class SunEvaluator {
  public:
    virtual ~SunEvaluator() = default;
    virtual SunSample At(AlmanacSeconds utc_s) = 0;
    // AltitudeRateBoundDegPerS at the evaluator's place.
    virtual double altitude_rate_bound_deg_s() const = 0;
};

// The full reference chain at every moment (about 60 microseconds each).
class ReferenceSun final : public SunEvaluator {
  public:
    explicit ReferenceSun(const reference::ObserverPlace& place) : place_(place) {}
    SunSample At(AlmanacSeconds utc_s) override;
    double altitude_rate_bound_deg_s() const override {
        return AltitudeRateBoundDegPerS(place_.latitude_deg);
    }

  private:
    reference::ObserverPlace place_;
};

// The reference chain with the Earth's orientation from a reference::EarthTrack, which
// interpolates the ephemeris and precession-nutation between nodes six hours apart
// (the cached fast path of the reference library); the Sun's place, parallax, diurnal
// aberration and hour angle are then computed as by ReferenceSun.
class InterpolatedSun final : public SunEvaluator {
  public:
    explicit InterpolatedSun(const reference::ObserverPlace& place) : place_(place) {}
    SunSample At(AlmanacSeconds utc_s) override;
    double altitude_rate_bound_deg_s() const override {
        return AltitudeRateBoundDegPerS(place_.latitude_deg);
    }

    std::int64_t nodes_computed() const { return earth_.counts().nodes; }

  private:
    reference::ObserverPlace place_;
    reference::EarthTrack earth_;
};

}  // namespace zx
