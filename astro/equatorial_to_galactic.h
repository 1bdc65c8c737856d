// Equatorial to galactic coordinates (galactic pole and node of 1950.0).
#pragma once

#include "astro/declination_terms.h"

namespace zx {

// right_ascension_rad and declination_rad in radians. Outputs: galactic longitude in
// degrees, above 0 and at most 360, and galactic latitude in degrees.
void EquatorialToGalactic(double right_ascension_rad, double declination_rad, double& longitude_deg,
                          double& latitude_deg);

// The same from the declination's sine, cosine and tangent (MakeDeclinationTerms).
void EquatorialToGalactic(double right_ascension_rad, const DeclinationTerms& declination,
                          double& longitude_deg, double& latitude_deg);

}  // namespace zx
