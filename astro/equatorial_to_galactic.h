// Equatorial to galactic coordinates (galactic pole and node of 1950.0).
#pragma once

#include "astro/declination_terms.h"

namespace zx {

// The declination of the north galactic pole of 1950.0, 27.4 degrees, and its sine and
// cosine: the extended values Sin and Cos give for it, written out so that no call
// computes them (a test checks each bit against the functions).
inline constexpr long double kGalacticPoleDeclinationRad = 0.47822021504644630409L;
inline constexpr long double kSinGalacticPoleDeclination = 0x1.d73e9cc5176e2e8p-2L;
inline constexpr long double kCosGalacticPoleDeclination = 0x1.c68fbcf817cd4dd4p-1L;

// right_ascension_rad and declination_rad in radians. Outputs: galactic longitude in
// degrees, above 0 and at most 360, and galactic latitude in degrees.
void EquatorialToGalactic(double right_ascension_rad, double declination_rad, double& longitude_deg,
                          double& latitude_deg);

// The same from the declination's sine, cosine and tangent (MakeDeclinationTerms).
void EquatorialToGalactic(double right_ascension_rad, const DeclinationTerms& declination,
                          double& longitude_deg, double& latitude_deg);

}  // namespace zx
