// HorizonAltitude: altitude of a body above the horizon, from hour angle, declination
// and the observer's latitude.
//
// Inputs: hour angle H and declination (radians), the sine and cosine of the latitude
// (astro/latitude_terms.h; the overload in degrees makes them).
// Output: altitude h (radians, from -pi/2 to +pi/2).
//
// sin h = sin lat sin dec + cos lat cos dec cos H, evaluated in extended precision and
// stored as a double; that double is tested and used. No refraction, parallax or disc
// size. A stored sine beyond +-1 (strictly) gives the double nearest to +pi/2 for
// either sign, without an arc sine; a sine of exactly +-1 goes through the arc sine and
// gives +-pi/2 as well. The rounding errors
// of the extended sum (about 10^-19) cannot carry it far enough beyond 1 to round to
// another double, so that branch guards the arc sine rather than handling a case that
// inputs reach. A latitude of 2^63 radians or more has sine and cosine 0, and the
// altitude is then 0.
#include "astro/horizon_altitude.h"

#include <cmath>

#include "astro/constants.h"
#include "astro/math.h"
#include "runtime/float_model.h"

namespace zx {

double AltitudeFromSine(double sine_altitude) {
    if (std::fabs(sine_altitude) > 1.0) return kRightAngleRad;
    return Store(ArcSin(sine_altitude));
}

void HorizonAltitude(double hour_angle_rad, double declination_rad, const LatitudeTerms& latitude,
                     double& altitude_rad) {
    long double sin_declination = 0.0L, cos_declination = 0.0L;
    SinCos(declination_rad, sin_declination, cos_declination);
    const double sine_altitude =
        Store(latitude.sin_latitude * sin_declination +
              latitude.cos_latitude * cos_declination * Cos(hour_angle_rad));
    altitude_rad = AltitudeFromSine(sine_altitude);
}

void HorizonAltitude(double hour_angle_rad, double declination_rad, double latitude_deg,
                     double& altitude_rad) {
    HorizonAltitude(hour_angle_rad, declination_rad, MakeLatitudeTerms(latitude_deg), altitude_rad);
}

}  // namespace zx
