// The Sun block: the Earth's heliocentric longitude and radius vector, and from them a
// simple position of the Sun.
//
// The Sun's right ascension is the Earth's longitude plus 180 degrees turned into hours,
// with no ecliptic-to-equator conversion and no reduction to 0..24 h (it runs from 12 h to
// 36 h), and its declination is 23.45 degrees times the sine of that longitude. The hour
// angle gets one 2 pi added when negative and no further reduction.
#include "astro/constants.h"
#include "astro/horizon_altitude.h"
#include "astro/math.h"
#include "astro/planet_position.h"
#include "run/printed_values_table.h"
#include "run/run_blocks.h"
#include "runtime/conversions.h"
#include "runtime/float_model.h"

namespace zx {

namespace {
constexpr long double kSunDeclinationAmplitudeDeg = 23.45L;  // degrees
}  // namespace

void ComputeSunBlock(RunOutcome& outcome, const PlaceTerms& place_terms) {
    RunValues& v = outcome.values;
    PrintedValues& p = outcome.printed;

    PlanetPosition(Store(v.moment_jd), v.earth_longitude_deg, v.sun_distance_au);
    if (v.sun_distance_au == 0) v.sun_distance_au = 1;

    v.sun_ra_h = Store(v.earth_longitude_deg / kDegreesPerHour + kHoursPerHalfTurn);
    const long double opposite_longitude_rad =
        (v.earth_longitude_deg + kDegreesPerHalfTurn) * kPi / kDegreesPerHalfTurn;
    const long double sine_opposite_longitude = Sin(opposite_longitude_rad);
    v.sun_dec_deg = Store(sine_opposite_longitude * kSunDeclinationAmplitudeDeg);
    p.sun_ra_h = v.sun_ra_h;
    p.sun_dec_deg = v.sun_dec_deg;

    // The Earth's centre as seen from the Sun; the observer offset block starts from here.
    v.place_ra_h = Store(v.earth_longitude_deg / kDegreesPerHour);
    v.place_dec_deg = Store(sine_opposite_longitude * -kSunDeclinationAmplitudeDeg);

    v.hour_angle_rad =
        Store(v.sidereal_time_h / kHoursPerHalfTurn * kPi - v.sun_ra_h / kHoursPerHalfTurn * kPi);
    if (v.hour_angle_rad < 0) v.hour_angle_rad = Store(kTwoPi + v.hour_angle_rad);

    HorizonAltitude(v.hour_angle_rad, Store(kPi * v.sun_dec_deg / kDegreesPerHalfTurn),
                    LatitudeOf(place_terms), v.sun_altitude_rad);

    p.sun_altitude_deg = v.sun_altitude_rad * kDegreesPerHalfTurn / kPi;
    p.polar_distance_deg = kRightAngleDeg - p.sun_altitude_deg;
    p.earth_sun_distance_au = v.sun_distance_au;
}

void WriteSunBlock(const RunOutcome& outcome, ReportText& report, const LocaleFormats& formats) {
    AddPrintedLines(ValueBlock::kSun, outcome.printed, report, formats);
}

}  // namespace zx
