// Altitude of a body above the observer's horizon.
#pragma once

#include "astro/latitude_terms.h"

namespace zx {

// hour_angle_rad and declination_rad in radians, the latitude's sine and cosine
// (MakeLatitudeTerms); altitude_rad in radians, from -pi/2 to +pi/2.
void HorizonAltitude(double hour_angle_rad, double declination_rad, const LatitudeTerms& latitude,
                     double& altitude_rad);

// The same for latitude_deg in degrees (north positive).
void HorizonAltitude(double hour_angle_rad, double declination_rad, double latitude_deg,
                     double& altitude_rad);

// The altitude for a stored sine of the altitude: a sine beyond +-1 (strictly) gives the
// double nearest to +pi/2 whatever its sign, any other the arc sine.
double AltitudeFromSine(double sine_altitude);

}  // namespace zx
