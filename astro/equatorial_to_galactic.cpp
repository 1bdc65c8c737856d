// EquatorialToGalactic: galactic longitude l and latitude b of a direction given by
// right ascension and declination.
//
// Inputs: right ascension and declination (radians), used as received: no precession.
// Outputs: l in degrees, above 0 and at most 360; b in degrees, from -90 to 90.
//
// The galactic system is that of 1950.0: north galactic pole at 12 h 49 min, +27.4
// degrees; the north celestial pole at l = 123 degrees (l0 = 303 degrees for the south
// celestial pole). With D = cos(aP - a) sin dP - tan d cos dP, the longitude angle
// u = l0 - arctan(sin(aP - a) / D) is stored, raised by pi (stored) when D < 0 and then
// lowered by 2 pi (stored) once if it exceeds 2 pi; u is thus in (0, 2 pi]. An angle of
// the largest double below 2 pi is kept and converts to exactly 360.
//
// The quotient is not guarded: D exactly 0, possible only on the great circle through
// the galactic poles at l = 33 and 213 degrees, raises the division by zero (the
// invalid operation if the numerator is 0 too). The sine of the latitude is not
// clamped: next to the galactic poles rounding can carry it beyond +-1, and the arc
// sine then raises the invalid operation.
#include "astro/equatorial_to_galactic.h"

#include "astro/constants.h"
#include "astro/math.h"
#include "runtime/float_model.h"

namespace zx {

namespace {

constexpr long double kPoleRightAscension = 3.3553954869590986115L;      // radians: 192.25 degrees
constexpr long double kCelestialPoleLongitude = 5.2883476335428186181L;  // radians: 303 degrees

}  // namespace

void EquatorialToGalactic(double right_ascension_rad, double declination_rad, double& longitude_deg,
                          double& latitude_deg) {
    EquatorialToGalactic(right_ascension_rad, MakeDeclinationTerms(declination_rad), longitude_deg,
                         latitude_deg);
}

void EquatorialToGalactic(double right_ascension_rad, const DeclinationTerms& declination,
                          double& longitude_deg, double& latitude_deg) {
    const long double tan_declination = declination.tan_declination;
    long double sin_from_pole = 0.0L, cos_from_pole = 0.0L;
    SinCos(kPoleRightAscension - right_ascension_rad, sin_from_pole, cos_from_pole);
    const long double denominator =
        cos_from_pole * kSinGalacticPoleDeclination - tan_declination * kCosGalacticPoleDeclination;
    const long double quotient = sin_from_pole / denominator;

    double angle_rad = Store(kCelestialPoleLongitude - ArcTan(quotient));
    if (denominator < 0.0L) angle_rad = Store(angle_rad + kPi);
    if (angle_rad > kTwoPi) angle_rad = Store(angle_rad - kTwoPi);

    const long double sine_latitude =
        declination.sin_declination * kSinGalacticPoleDeclination +
        declination.cos_declination * kCosGalacticPoleDeclination * cos_from_pole;
    const double latitude_rad = Store(ArcSin(sine_latitude));

    const double longitude = Store(angle_rad * kDegreesPerHalfTurn / kPi);
    latitude_deg = Store(latitude_rad * kDegreesPerHalfTurn / kPi);
    longitude_deg = longitude;
}

}  // namespace zx
