// EarthEphemerisNear::At: the Earth's eraEpv00 ephemeris at TT (used as TDB), taken
// from the last direct evaluation when that lies within kMaxOffsetDays.
//
// Input: TT as a two-part Julian date. Output: heliocentric and barycentric position
// (au) and velocity (au/day), as eraEpv00 gives them.
//
// Near a direct evaluation at t0 the position is x0 + v0 dt + a dt^2 / 2 and the
// velocity v0 + a dt, with a = -k^2 x0 / |x0|^3 the Sun's pull on the Earth (k the
// Gaussian gravitational constant), the same for both frames (the Sun's own
// barycentric acceleration is 4e-5 of it). Neglected: the Moon's pull on the Earth, at
// most 1.93e-6 au/day^2 (4903 km^3/s^2 at 356,400 km: at 0.1 day 9.7e-9 au in position,
// 1.9e-7 au/day in velocity), the planets' (below 1e-4 of the Sun's) and the change of
// a (its rate below 5.3e-6 au/day^3: 9e-10 au at 0.1 day). So within 0.1 day the
// direction between the Sun and the Earth is off by at most 2.2 mas and the aberration
// by 0.25 mas (tests/reference/earth_ephemeris_near_test.cpp measures both).
#include "reference/earth_ephemeris_near.h"

#include <erfa.h>

#include <cmath>

#include "reference/earth_constants.h"

namespace zx::reference {

EarthEphemeris EarthEphemerisNear::At(const TwoPartJulianDate& tt) {
    if (direct_tt_) {
        const double dt = (tt.jd1 - direct_tt_->jd1) + (tt.jd2 - direct_tt_->jd2);
        if (std::fabs(dt) <= kMaxOffsetDays) {
            const double* x = direct_.heliocentric[0];
            const double r = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
            const double pull =
                -kGaussianGravitationalConstant * kGaussianGravitationalConstant / (r * r * r);
            EarthEphemeris near;
            const auto extrapolate = [&](const double(&from)[2][3], double(&to)[2][3]) {
                for (int i = 0; i < 3; ++i) {
                    const double acceleration = pull * x[i];
                    to[0][i] = from[0][i] + from[1][i] * dt + acceleration * dt * dt / 2;
                    to[1][i] = from[1][i] + acceleration * dt;
                }
            };
            extrapolate(direct_.heliocentric, near.heliocentric);
            extrapolate(direct_.barycentric, near.barycentric);
            return near;
        }
    }
    eraEpv00(tt.jd1, tt.jd2, direct_.heliocentric, direct_.barycentric);
    direct_tt_ = tt;
    return direct_;
}

}  // namespace zx::reference
