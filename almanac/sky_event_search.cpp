// FindSkyEvents: the Moon's phases, the seasons, the apsides of the Moon and the Earth,
// each group by one run of search::SearchEvents over the span, and the eclipses near
// the new and full moons.
//
// Input: a span of the time line (UTC seconds) and the kinds asked for. Output: the
// events in time order, each moment to kSkyEventToleranceS (Brent), so to the second
// once rounded. The model is the reference's (ERFA: GeocentricMoonAt and GeocentricSunAt,
// eraMoon98 and eraEpv00 for the distances), evaluated at every moment (the Earth's
// ephemeris as EarthAt says); TT from
// UTC by TimeScalesFromUtc (the leap seconds where ERFA knows them, Delta T of the
// Espenak-Meeus polynomials elsewhere).
//
// - Phases: e = the Moon's minus the Sun's apparent geocentric ecliptic longitude (the
//   Sun's with aberration); the zeros of sin(2e), upward at e = 0 and 180 degrees,
//   downward at 90 and 270. e grows at most kElongationRateBoundDegPerDay (and always
//   grows), so two quarters lie at least 5.8 days apart, and steps of half of that
//   (2.9 days) cannot hold two.
// - Seasons: the Sun's apparent longitude L, the zeros of sin(2L) alike; L grows at most
//   kSunLongitudeRateBoundDegPerDay, so the steps are 43 days.
// - Eclipses: FindLunarEclipses around each full moon and FindLocalSolarEclipses around
//   each new moon, each in the window of kEclipseWindowS on either side (its bound is in
//   the header); the phases are searched over the span widened by that window, so that
//   an eclipse near either end whose syzygy lies outside is still found. The windows of
//   consecutive syzygies of one kind, 29 days apart, never overlap.
// - Apsides: the zeros of the radial velocity (the distance's rate), upward at a minimum
//   (perigee, perihelion) and downward at a maximum. Over 2000-2100 the Moon's extrema
//   lie 11.7 to 16.1 days apart and the Earth's 180 to 185 days, so steps of 4 and 60
//   days cannot hold two. The
//   Moon's distance is geometric, centre to centre (eraMoon98); the Earth's is the
//   heliocentric distance of its centre (eraEpv00), its rate from eraEpv00's velocity.
#include <erfa.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <utility>
#include <vector>

#include "almanac/almanac_sun.h"
#include "almanac/sky_events.h"
#include "reference/angles.h"
#include "reference/earth_constants.h"
#include "reference/earth_ephemeris_grid.h"
#include "reference/earth_ephemeris_near.h"
#include "reference/earth_orientation.h"
#include "reference/geocentric_moon.h"
#include "reference/geocentric_sun.h"
#include "reference/time_scales.h"
#include "search/event_search.h"

namespace zx {

namespace {

constexpr double kSecondsPerDayD = 86400.0;
constexpr UtcSeconds kMoonApsisMaxStepS = 4 * 86400.0L;
constexpr UtcSeconds kEarthApsisMaxStepS = 60 * 86400.0L;
constexpr double kQuarterRad = reference::kPi / 2;
constexpr double kQuarterDeg = 90;

// The quarter (0 to 3) an angle lies nearest to.
int NearestQuarter(double angle_rad) {
    return static_cast<int>(std::lround(eraAnp(angle_rad) / kQuarterRad)) % 4;
}

struct LongitudeSample {
    double angle_rad = 0;          // the elongation or the Sun's longitude
    double moon_latitude_rad = 0;  // the Moon's apparent ecliptic latitude (phases only)
};

struct DistanceSample {
    double distance = 0;     // km or au
    double radial_rate = 0;  // the distance's rate, per day
};

// The Earth's motion and orientation at a moment, from an ephemeris of eraEpv00 taken
// cheaply between direct evaluations. No interpolating track of the orientation: the
// searches' steps of days are too far apart for its nodes to pay.
// - Phases: EarthEphemerisGrid (7 mas in the Sun's direction: 0.014 s of a phase; a
//   moment's value does not depend on the span searched) and no nutation, which moves
//   the Moon's and the Sun's longitudes alike and their latitudes not at all.
// - Seasons: EarthEphemerisNear (the steps are 43 days, so a grid would cost two
//   eraEpv00 where the Taylor series around the last one costs one; 2.2 mas: 0.06 s of a
//   season) and the IAU 2000B nutation, within 1 mas of 2000A (0.02 s).
template <class Ephemeris>
reference::EarthOrientation EarthAt(UtcSeconds utc_s, Ephemeris& ephemeris,
                                    reference::NutationModel nutation,
                                    reference::TimeScales& scales) {
    scales = reference::TimeScalesFromUtc(UtcSecondsToJulianDate(utc_s));
    const reference::EarthEphemeris earth = ephemeris.At(scales.tt);
    return reference::EarthOrientationWithEphemeris(scales, nutation, earth.heliocentric,
                                                    earth.barycentric);
}

DistanceSample RadialOf(const double position[3], const double velocity[3], double scale) {
    const double r = std::sqrt(position[0] * position[0] + position[1] * position[1] +
                               position[2] * position[2]);
    const double rate =
        (position[0] * velocity[0] + position[1] * velocity[1] + position[2] * velocity[2]) / r;
    return {r * scale, rate * scale};
}

using Emit = std::function<void(UtcSeconds, SkyEventKind, double)>;
using QuarterEmit = std::function<void(UtcSeconds, SkyEventKind, const LongitudeSample&)>;

// The zeros of sin(2 angle) as the kinds first, first + 1, ... by quarter: the angle
// grows by at most rate_bound_deg_day, so two quarters lie at least 90 degrees over that
// rate apart, and steps of half that time cannot hold two zeros.
void SearchQuarters(const std::function<LongitudeSample(UtcSeconds)>& sample_at,
                    double rate_bound_deg_day, SkyEventKind first, UtcSeconds from_s,
                    UtcSeconds to_s, const QuarterEmit& emit) {
    search::EventProblem<LongitudeSample> problem;
    problem.evaluate = sample_at;
    problem.zero = [](const LongitudeSample& s) { return std::sin(2 * s.angle_rad); };
    problem.upward_zeros = true;
    problem.downward_zeros = true;
    problem.max_step_s =
        static_cast<UtcSeconds>(kQuarterDeg / rate_bound_deg_day / 2 * kSecondsPerDayD);
    problem.tolerance_s = kSkyEventToleranceS;
    search::EventListener<LongitudeSample> listener;
    listener.on_zero = [&](UtcSeconds t, bool, const LongitudeSample& s) {
        emit(t, static_cast<SkyEventKind>(static_cast<int>(first) + NearestQuarter(s.angle_rad)),
             s);
    };
    search::SearchEvents(problem, listener, from_s, to_s);
}

// The minima and maxima of a distance as the kinds nearest and farthest.
void SearchApsides(const std::function<DistanceSample(UtcSeconds)>& distance_at,
                   UtcSeconds max_step_s, SkyEventKind nearest, SkyEventKind farthest,
                   UtcSeconds from_s, UtcSeconds to_s, const Emit& emit) {
    search::EventProblem<DistanceSample> problem;
    problem.evaluate = distance_at;
    problem.zero = [](const DistanceSample& s) { return s.radial_rate; };
    problem.upward_zeros = true;
    problem.downward_zeros = true;
    problem.max_step_s = max_step_s;
    problem.tolerance_s = kSkyEventToleranceS;
    search::EventListener<DistanceSample> listener;
    listener.on_zero = [&](UtcSeconds t, bool upward, const DistanceSample& s) {
        emit(t, upward ? nearest : farthest, s.distance);
    };
    search::SearchEvents(problem, listener, from_s, to_s);
}

bool AnyOf(const SkyEventKindSet& kinds, SkyEventKind first, int count) {
    for (int k = 0; k < count; ++k) {
        if (kinds[static_cast<std::size_t>(first) + static_cast<std::size_t>(k)]) return true;
    }
    return false;
}

void SearchPhases(UtcSeconds from_s, UtcSeconds to_s, const QuarterEmit& emit) {
    reference::EarthEphemerisGrid ephemeris;
    SearchQuarters(
        [&ephemeris](UtcSeconds t) {
            reference::TimeScales scales;
            const reference::EarthOrientation earth =
                EarthAt(t, ephemeris, reference::NutationModel::kNone, scales);
            const reference::GeocentricSun sun = reference::GeocentricSunAt(earth);
            const reference::GeocentricMoon moon = reference::GeocentricMoonAt(scales, earth);
            return LongitudeSample{moon.ecliptic_longitude_rad - sun.ecliptic_longitude_rad,
                                   moon.ecliptic_latitude_rad};
        },
        kElongationRateBoundDegPerDay, SkyEventKind::kNewMoon, from_s, to_s, emit);
}

void SearchSeasons(UtcSeconds from_s, UtcSeconds to_s, const Emit& emit) {
    reference::EarthEphemerisNear ephemeris;
    SearchQuarters(
        [&ephemeris](UtcSeconds t) {
            reference::TimeScales scales;
            const reference::EarthOrientation earth =
                EarthAt(t, ephemeris, reference::NutationModel::kIau2000B, scales);
            return LongitudeSample{reference::GeocentricSunAt(earth).ecliptic_longitude_rad, 0};
        },
        kSunLongitudeRateBoundDegPerDay, SkyEventKind::kMarchEquinox, from_s, to_s,
        [&emit](UtcSeconds t, SkyEventKind kind, const LongitudeSample&) { emit(t, kind, 0); });
}

void SearchMoonApsides(UtcSeconds from_s, UtcSeconds to_s, const Emit& emit) {
    SearchApsides(
        [](UtcSeconds t) {
            const reference::TwoPartJulianDate tt =
                reference::TimeScalesFromUtc(UtcSecondsToJulianDate(t)).tt;
            double pv[2][3];
            eraMoon98(tt.jd1, tt.jd2, pv);
            return RadialOf(pv[0], pv[1], reference::kKmPerAu);
        },
        kMoonApsisMaxStepS, SkyEventKind::kPerigee, SkyEventKind::kApogee, from_s, to_s, emit);
}

void SearchEarthApsides(UtcSeconds from_s, UtcSeconds to_s, const Emit& emit) {
    SearchApsides(
        [](UtcSeconds t) {
            const reference::TwoPartJulianDate tt =
                reference::TimeScalesFromUtc(UtcSecondsToJulianDate(t)).tt;
            double heliocentric[2][3], barycentric[2][3];
            eraEpv00(tt.jd1, tt.jd2, heliocentric, barycentric);
            return RadialOf(heliocentric[0], heliocentric[1], 1.0);
        },
        kEarthApsisMaxStepS, SkyEventKind::kPerihelion, SkyEventKind::kAphelion, from_s, to_s,
        emit);
}

SkyEvent LunarEclipseEvent(eclipse::LunarEclipse found) {
    const double magnitude = found.kind == eclipse::LunarEclipseKind::kPenumbral
                                 ? found.penumbral_magnitude
                                 : found.umbral_magnitude;
    const UtcSeconds utc_s = found.greatest_utc_s;
    return {utc_s, SkyEventKind::kLunarEclipse, magnitude, std::move(found)};
}

SkyEvent SolarEclipseEvent(eclipse::LocalSolarEclipse found) {
    const double magnitude = found.magnitude;
    const UtcSeconds utc_s = found.greatest_utc_s;
    return {utc_s, SkyEventKind::kSolarEclipse, magnitude, std::move(found)};
}

// A new or full moon, with the Moon's ecliptic latitude there.
struct Syzygy {
    UtcSeconds utc_s = 0;
    SkyEventKind kind = SkyEventKind::kNewMoon;
    double moon_latitude_rad = 0;
};

// The eclipses of the kinds asked for in [from_s, to_s) near the syzygies; none near one
// with the Moon farther than kEclipseLatitudeLimitDeg from the ecliptic.
void SearchEclipses(const std::vector<Syzygy>& syzygies, UtcSeconds from_s, UtcSeconds to_s,
                    const SkyEventKindSet& kinds, const reference::ObserverPlace& place,
                    std::vector<SkyEvent>& events) {
    const bool lunar = kinds[static_cast<std::size_t>(SkyEventKind::kLunarEclipse)];
    const bool solar = kinds[static_cast<std::size_t>(SkyEventKind::kSolarEclipse)];
    for (const Syzygy& syzygy : syzygies) {
        if (std::fabs(syzygy.moon_latitude_rad) * reference::kDegreesPerRadian >
            kEclipseLatitudeLimitDeg) {
            continue;
        }
        const UtcSeconds begin = std::max(from_s, syzygy.utc_s - kEclipseWindowS);
        const UtcSeconds end = std::min(to_s, syzygy.utc_s + kEclipseWindowS);
        if (begin >= end) continue;
        if (lunar && syzygy.kind == SkyEventKind::kFullMoon) {
            for (eclipse::LunarEclipse& found : eclipse::FindLunarEclipses(begin, end, place)) {
                events.push_back(LunarEclipseEvent(std::move(found)));
            }
        }
        if (solar && syzygy.kind == SkyEventKind::kNewMoon) {
            for (eclipse::LocalSolarEclipse& found :
                 eclipse::FindLocalSolarEclipses(begin, end, place)) {
                events.push_back(SolarEclipseEvent(std::move(found)));
            }
        }
    }
}

// The phases asked for in [from_s, to_s) and, if asked for, the eclipses.
void SearchPhasesAndEclipses(UtcSeconds from_s, UtcSeconds to_s, const SkyEventKindSet& kinds,
                             const reference::ObserverPlace& place, const Emit& emit,
                             std::vector<SkyEvent>& events) {
    const bool eclipses = AnyOf(kinds, SkyEventKind::kLunarEclipse, 2);
    const UtcSeconds margin_s = eclipses ? kEclipseWindowS : 0;
    std::vector<Syzygy> syzygies;
    SearchPhases(from_s - margin_s, to_s + margin_s,
                 [&](UtcSeconds t, SkyEventKind kind, const LongitudeSample& s) {
                     if (kind == SkyEventKind::kNewMoon || kind == SkyEventKind::kFullMoon) {
                         syzygies.push_back({t, kind, s.moon_latitude_rad});
                     }
                     if (t >= from_s && t < to_s) emit(t, kind, 0);
                 });
    if (eclipses) SearchEclipses(syzygies, from_s, to_s, kinds, place, events);
}

}  // namespace

std::vector<SkyEvent> FindSkyEvents(UtcSeconds from_s, UtcSeconds to_s,
                                    const SkyEventKindSet& kinds,
                                    const reference::ObserverPlace& place) {
    std::vector<SkyEvent> events;
    const Emit emit = [&](UtcSeconds t, SkyEventKind kind, double value) {
        if (kinds[static_cast<std::size_t>(kind)]) events.push_back({t, kind, value, {}});
    };
    if (AnyOf(kinds, SkyEventKind::kNewMoon, 4) || AnyOf(kinds, SkyEventKind::kLunarEclipse, 2)) {
        SearchPhasesAndEclipses(from_s, to_s, kinds, place, emit, events);
    }
    if (AnyOf(kinds, SkyEventKind::kMarchEquinox, 4)) SearchSeasons(from_s, to_s, emit);
    if (AnyOf(kinds, SkyEventKind::kPerigee, 2)) SearchMoonApsides(from_s, to_s, emit);
    if (AnyOf(kinds, SkyEventKind::kPerihelion, 2)) SearchEarthApsides(from_s, to_s, emit);
    // The order is sorted, not the events, which carry their eclipses.
    std::vector<std::size_t> order(events.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&events](std::size_t a, std::size_t b) {
        if (events[a].utc_s != events[b].utc_s) return events[a].utc_s < events[b].utc_s;
        return events[a].kind < events[b].kind;
    });
    std::vector<SkyEvent> sorted;
    sorted.reserve(events.size());
    for (const std::size_t k : order) sorted.push_back(std::move(events[k]));
    return sorted;
}

}  // namespace zx
