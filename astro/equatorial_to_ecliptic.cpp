// EquatorialToEcliptic: ecliptic longitude and latitude of a direction given by right
// ascension and declination.
//
// Inputs: right ascension a and declination d (radians), used as received: the
// obliquity is the fixed 23.446 degrees, with no precession or nutation.
// Outputs: longitude in degrees, from 0 to 360; latitude in degrees, from -90 to 90.
//
// With c = cos a, the longitude angle u = arctan((tan d sin eps + sin a cos eps) / c)
// is stored, raised by pi (stored) when c < 0 and then by 2 pi (stored) once if still
// negative; u is thus in [0, 2 pi]. A tiny negative angle plus 2 pi rounds to the
// largest double below 2 pi, which converts to exactly 360. The quotient is guarded:
// c is exactly 0 only where the cosine primitive gives 0 (|a| of 2^63 or more), and
// then u is the double nearest to pi/2 and no quotient is formed.
//
// The sine of the latitude is not clamped: next to the poles of the ecliptic rounding
// can carry it beyond +-1, and the arc sine then raises the invalid operation.
#include "astro/equatorial_to_ecliptic.h"

#include "astro/constants.h"
#include "astro/math.h"
#include "runtime/float_model.h"

namespace zx {

void EquatorialToEcliptic(double right_ascension_rad, double declination_rad, double& longitude_deg,
                          double& latitude_deg) {
    EquatorialToEcliptic(right_ascension_rad, MakeDeclinationTerms(declination_rad), longitude_deg,
                         latitude_deg);
}

void EquatorialToEcliptic(double right_ascension_rad, const DeclinationTerms& declination,
                          double& longitude_deg, double& latitude_deg) {
    long double sin_right_ascension = 0.0L, cos_right_ascension = 0.0L;
    SinCos(right_ascension_rad, sin_right_ascension, cos_right_ascension);

    double angle_rad = kRightAngleRad;
    if (cos_right_ascension != 0.0L) {
        const long double numerator =
            declination.tan_declination * kSinObliquity + sin_right_ascension * kCosObliquity;
        angle_rad = Store(ArcTan(numerator / cos_right_ascension));
    }
    if (cos_right_ascension < 0.0L) angle_rad = Store(angle_rad + kPi);
    if (angle_rad < 0.0) angle_rad = Store(angle_rad + kTwoPi);

    const long double sine_latitude =
        declination.sin_declination * kCosObliquity -
        declination.cos_declination * kSinObliquity * sin_right_ascension;
    const double latitude_rad = Store(ArcSin(sine_latitude));

    const double longitude = Store(angle_rad * kDegreesPerHalfTurn / kPi);
    latitude_deg = Store(latitude_rad * kDegreesPerHalfTurn / kPi);
    longitude_deg = longitude;
}

}  // namespace zx
