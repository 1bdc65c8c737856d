// Equatorial to ecliptic coordinates (fixed obliquity 23.446 degrees).
#pragma once

#include "astro/declination_terms.h"

namespace zx {

// The fixed obliquity of the ecliptic, 23.446 degrees, and its sine and cosine: the
// extended values Sin and Cos give for it, written out so that no call computes them
// (a test checks each bit against the functions).
inline constexpr long double kObliquityRad = 0.40920989642259051263L;
inline constexpr long double kSinObliquity = 0x1.976f0e61aca3d936p-2L;
inline constexpr long double kCosObliquity = 0x1.d5ba1a66835469dcp-1L;

// right_ascension_rad and declination_rad in radians. Outputs: ecliptic longitude in
// degrees, from 0 to 360, and ecliptic latitude in degrees.
void EquatorialToEcliptic(double right_ascension_rad, double declination_rad, double& longitude_deg,
                          double& latitude_deg);

// The same from the declination's sine, cosine and tangent (MakeDeclinationTerms).
void EquatorialToEcliptic(double right_ascension_rad, const DeclinationTerms& declination,
                          double& longitude_deg, double& latitude_deg);

}  // namespace zx
