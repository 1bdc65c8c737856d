// Physical constants of the reference model, each defined here once.
#pragma once

#include <erfam.h>

namespace zx::reference {

// The Earth's rotation rate, radians per day of UT1 (IERS Conventions 2010, Table 1.1).
inline constexpr double kEarthRotationRadPerDay = 7.292115e-5 * ERFA_DAYSEC;
// The speed of light, au per day (ERFA's, from the IAU 2012 au and c).
inline constexpr double kLightAuPerDay = ERFA_DC;
// The astronomical unit in km (IAU 2012, ERFA's ERFA_DAU).
inline constexpr double kKmPerAu = ERFA_DAU / 1000.0;
// The Gaussian gravitational constant k, au^1.5 per day (IAU): k^2 is the Sun's GM.
inline constexpr double kGaussianGravitationalConstant = 0.01720209895;
// The masses of the Earth over the Moon's and of the Sun over the Earth and the Moon's
// together (DE405, the ephemeris eraEpv00 is fitted to).
inline constexpr double kEarthMoonMassRatio = 81.30056;
inline constexpr double kSunEarthMoonMassRatio = 328900.56;

}  // namespace zx::reference
