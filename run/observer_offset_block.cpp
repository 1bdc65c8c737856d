// The observer offset block: the view moves from the Earth's centre to the place.
//
// In the triangle Earth's centre - Sun - place the angle at the place is 90 degrees plus
// the Sun's altitude, so the law of sines gives the angle at the Sun from the centre
// distance and the Earth-Sun distance, and then the place-Sun distance. The cosine of the
// altitude is always taken as sin(pi/2 + altitude).
//
// The block ends early, after the centre distance, when either arcsine argument exceeds 1
// in magnitude (only for absurd heights) or when that cosine is exactly 0; the angles are
// then computed but not written.
#include <cmath>

#include "astro/constants.h"
#include "astro/declination_terms.h"
#include "astro/equatorial_to_ecliptic.h"
#include "astro/equatorial_to_galactic.h"
#include "astro/math.h"
#include "run/printed_values_table.h"
#include "run/run_blocks.h"
#include "runtime/conversions.h"
#include "runtime/float_model.h"

namespace zx {

void ComputeObserverOffsetBlock(RunOutcome& outcome, const PlaceTerms& place_terms) {
    const ObserverInput& in = outcome.input;
    RunValues& v = outcome.values;
    PrintedValues& p = outcome.printed;

    v.centre_distance_km =
        Store(kEquatorialRadiusKm - std::fabs(place_terms.sin_latitude * kRadiusDifferenceKm) +
              in.height_m / kMetresPerKm);
    p.centre_distance_km = v.centre_distance_km;

    const long double cos_altitude = Sin(kHalfPi + v.sun_altitude_rad);
    v.sine_ratio = cos_altitude * v.centre_distance_km / (kDistanceFactor * v.sun_distance_au);
    CheckFloat();
    if (std::fabs(v.sine_ratio) > 1) return;
    v.ra_angle_rad = ArcSin(v.sine_ratio);
    if (cos_altitude == 0) return;

    v.place_sun_distance_au =
        Store(v.sun_distance_au * Sin(kPi - v.ra_angle_rad - kHalfPi - v.sun_altitude_rad) /
              cos_altitude);

    v.sine_ratio = Sin(kPi * v.place_dec_deg / kDegreesPerHalfTurn +
                       kPi * in.latitude_deg / kDegreesPerHalfTurn) *
                   v.centre_distance_km / (kDistanceFactor * v.place_sun_distance_au);
    CheckFloat();  // a place-Sun distance of 0 divides by zero here
    if (std::fabs(v.sine_ratio) > 1) return;
    v.dec_angle_rad = ArcSin(v.sine_ratio);
    CheckFloat();

    p.ra_angle_deg = v.ra_angle_rad * kDegreesPerHalfTurn / kPi;
    p.dec_angle_deg = v.dec_angle_rad * kDegreesPerHalfTurn / kPi;
    p.place_sun_distance_au = v.place_sun_distance_au;
    p.difference_km = (v.sun_distance_au - v.place_sun_distance_au) * kDistanceFactor;

    v.place_ra_h =
        Store(v.ra_angle_rad * kDegreesPerHalfTurn / kPi / kDegreesPerHour + v.place_ra_h);
    v.place_dec_deg = Store(v.dec_angle_rad * kDegreesPerHalfTurn / kPi + v.place_dec_deg);
    p.place_ra_h = v.place_ra_h;
    p.place_dec_deg = v.place_dec_deg;

    const EquatorialRad place = ToRadians(v.place_ra_h, v.place_dec_deg);
    const DeclinationTerms declination = MakeDeclinationTerms(place.declination_rad);
    EquatorialToGalactic(place.right_ascension_rad, declination, p.galactic_longitude_deg,
                         p.galactic_latitude_deg);
    EquatorialToEcliptic(place.right_ascension_rad, declination, p.ecliptic_longitude_deg,
                         p.ecliptic_latitude_deg);
    p.offset_complete = true;
}

void WriteObserverOffsetBlock(const RunOutcome& outcome, ReportText& report,
                              const LocaleFormats& formats) {
    // The centre distance always; the rest only when the block ran to its end.
    AddPrintedLines(ValueBlock::kOffsetStart, outcome.printed, report, formats);
    if (!outcome.printed.offset_complete) return;
    AddPrintedLines(ValueBlock::kOffset, outcome.printed, report, formats);
}

}  // namespace zx
