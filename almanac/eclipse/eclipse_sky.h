// The Sun and the Moon at one moment as the eclipse searches see them: the geocentric
// separation of the Moon from the axis of the Earth's shadow with the shadow's radii,
// and the topocentric separation of the two discs with their semi-diameters.
#pragma once

#include <optional>

#include "reference/earth_ephemeris_grid.h"
#include "reference/earth_orientation.h"
#include "reference/earth_track.h"
#include "reference/geocentric_moon.h"
#include "reference/geocentric_sun.h"
#include "reference/moon_nodes.h"
#include "reference/observer_place.h"
#include "reference/time_scales.h"
#include "runtime/moment.h"

namespace zx::eclipse {

// The Sun's radius, km: 959.63" at 1 au (Auwers), the value of the eclipse canons.
inline constexpr double kSunRadiusKm = 696000.0;

// How Terrestrial Time follows from the UTC moments of the search. Unset: as the
// reference has it everywhere (TimeScalesFromUtc: the leap-second table where ERFA knows
// the date, the Espenak-Meeus Delta T elsewhere; UT1 = UTC). Set: TT = UT1 + delta_t_s
// with UT1 = UTC, to compare with a table computed for a stated Delta T.
struct EclipseTimeScale {
    std::optional<double> delta_t_s;
};

reference::TimeScales EclipseTimeScalesAt(UtcSeconds utc_s, const EclipseTimeScale& scale);

// The Moon and the Earth's shadow seen from the Earth's centre (apparent places of date).
struct ShadowSample {
    double separation_rad = 0;  // the Moon's centre from the anti-solar point
    double moon_semi_diameter_rad = 0;
    double penumbra_radius_rad = 0;  // Danjon's rule, see shadow_radii.h
    double umbra_radius_rad = 0;
    double moon_altitude_deg = 0;  // topocentric, airless, of the centre (when asked)
    double tt_minus_ut_s = 0;
};

// The two discs seen from the place (topocentric apparent places of date, parallax and
// diurnal aberration in). The Sun's semi-diameter is taken at its geocentric distance
// (the place's distance differs by less than 5e-5 of it: 0.05").
struct DiscSample {
    double separation_rad = 0;  // centre to centre
    double sun_semi_diameter_rad = 0;
    double moon_semi_diameter_rad = 0;
    double sun_altitude_deg = 0;  // airless, of the centre
    double sun_hour_angle_rad = 0;
    double tt_minus_ut_s = 0;
};

// Both for one place over a stretch of time. A moment within kNearS of the previous one
// takes the Earth's orientation from an EarthTrack and the Moon from MoonNodes (the
// interpolations of the Moon's track): the search's short steps and Brent's brackets,
// which reuse the track's nodes. A moment farther away (a long step, which only sets the
// next one, or the first moment of a contact) is evaluated directly: the Earth's
// orientation with IAU 2000B nutation (1 mas from 2000A; the separations do not depend
// on it), its position from EarthEphemerisGrid (7 mas in the Sun's direction, 0.014 s
// of a contact), and
// eraMoon98, which costs less than the nodes an interpolation would compute. The two
// differ by less than 0.01" in the Moon's direction, which moves a contact by less than
// 0.1 s. One instance per thread.
class EclipseSkyTrack {
  public:
    static constexpr UtcSeconds kNearS = 3600;

    EclipseSkyTrack(const reference::ObserverPlace& place, const EclipseTimeScale& scale)
        : place_(place), scale_(scale) {}

    // with_altitude: also the Moon's topocentric altitude at the place.
    ShadowSample Shadow(UtcSeconds utc_s, bool with_altitude = false);
    DiscSample Discs(UtcSeconds utc_s);

    const reference::ObserverPlace& place() const { return place_; }

  private:
    struct Bodies {
        reference::EarthOrientation earth;
        reference::GeocentricSun sun;
        reference::GeocentricMoon moon;
        double tt_minus_ut_s = 0;
    };
    Bodies BodiesAt(UtcSeconds utc_s);

    reference::ObserverPlace place_;
    EclipseTimeScale scale_;
    reference::EarthTrack earth_;
    reference::EarthEphemerisGrid ephemeris_;
    reference::MoonNodes moon_;
    std::optional<UtcSeconds> last_s_;  // the previous moment evaluated
};

}  // namespace zx::eclipse
