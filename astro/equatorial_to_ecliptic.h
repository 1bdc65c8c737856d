// Equatorial to ecliptic coordinates (fixed obliquity 23.446 degrees).
#pragma once

#include "astro/declination_terms.h"

namespace zx {

// right_ascension_rad and declination_rad in radians. Outputs: ecliptic longitude in
// degrees, from 0 to 360, and ecliptic latitude in degrees.
void EquatorialToEcliptic(double right_ascension_rad, double declination_rad, double& longitude_deg,
                          double& latitude_deg);

// The same from the declination's sine, cosine and tangent (MakeDeclinationTerms).
void EquatorialToEcliptic(double right_ascension_rad, const DeclinationTerms& declination,
                          double& longitude_deg, double& latitude_deg);

}  // namespace zx
