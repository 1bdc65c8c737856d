// Heliocentric ecliptic longitude and radius vector of the Earth.
#pragma once

namespace zx {

// julian_date in days. Outputs: longitude in degrees (from 0 to 360 within about 25788
// years of JD 2451545.0) and the Sun-Earth distance in AU.
void PlanetPosition(double julian_date, double& longitude_deg, double& radius_au);

// The same, also giving the longitude before the precession term is applied (from 0 to
// 360 for every date that does not fail).
void PlanetPosition(double julian_date, double& longitude_deg, double& radius_au,
                    double& unprecessed_longitude_deg);

}  // namespace zx
