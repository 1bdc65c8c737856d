// EarthEphemerisGrid::At: the Earth's eraEpv00 ephemeris at TT (used as TDB), from the
// two grid nodes around the moment.
//
// Input: TT as a two-part Julian date. Output: heliocentric and barycentric position
// (au) and velocity (au/day), as eraEpv00 gives them.
//
// The Earth is split into the Earth–Moon barycentre, which moves smoothly about the Sun,
// and its offset from it, which turns with the Moon once a month. The offset is taken at
// the moment itself from eraMoon98 (the Moon's geocentric place over 1 + the Earth/Moon
// mass ratio). The barycentre is interpolated between the nodes by the quintic Hermite
// polynomial of its position, velocity and acceleration at both; the acceleration is
// the Sun's pull alone, so the planets' (below 1e-8 au/day^2) is the polynomial's main
// error, growing with the square of the cell (1.4 mas for 4 days, 5.7 mas for 8). The
// Sun's barycentric offset is interpolated by the cubic Hermite polynomial of its
// position and velocity. At the nodes the values are eraEpv00's to rounding.
// tests/reference/earth_ephemeris_grid_test.cpp measures the error over 1800-2200: the
// direction between the Sun and the Earth within 7 mas (5.7 seen; 0.014 s of a phase of
// the Moon, 0.17 s of the Sun's motion), the aberration (velocity over c) within
// 0.015 mas.
#include "reference/earth_ephemeris_grid.h"

#include <erfa.h>

#include <cmath>

#include "reference/earth_constants.h"

namespace zx::reference {

namespace {

constexpr double kBarycentreShare = 1 / (1 + kEarthMoonMassRatio);  // of the Moon's place
constexpr double kSunPull = kGaussianGravitationalConstant * kGaussianGravitationalConstant *
                            (1 + 1 / kSunEarthMoonMassRatio);  // au^3/day^2

// The quintic Hermite basis at s in [0, 1] (value, derivative): weights of p0, v0, a0,
// a1, v1, p1 (velocities times the cell, accelerations times its square).
struct QuinticWeights {
    double value[6];
    double rate[6];
};

QuinticWeights QuinticAt(double s) {
    const double s2 = s * s, s3 = s2 * s, s4 = s3 * s, s5 = s4 * s;
    return {{1 - 10 * s3 + 15 * s4 - 6 * s5, s - 6 * s3 + 8 * s4 - 3 * s5,
             (s2 - 3 * s3 + 3 * s4 - s5) / 2, (s3 - 2 * s4 + s5) / 2, -4 * s3 + 7 * s4 - 3 * s5,
             10 * s3 - 15 * s4 + 6 * s5},
            {-30 * s2 + 60 * s3 - 30 * s4, 1 - 18 * s2 + 32 * s3 - 15 * s4,
             s - 4.5 * s2 + 6 * s3 - 2.5 * s4, 1.5 * s2 - 4 * s3 + 2.5 * s4,
             -12 * s2 + 28 * s3 - 15 * s4, 30 * s2 - 60 * s3 + 30 * s4}};
}

// The cubic Hermite basis likewise: weights of p0, v0, v1, p1.
struct CubicWeights {
    double value[4];
    double rate[4];
};

CubicWeights CubicAt(double s) {
    const double s2 = s * s, s3 = s2 * s;
    return {{1 - 3 * s2 + 2 * s3, s - 2 * s2 + s3, s3 - s2, 3 * s2 - 2 * s3},
            {-6 * s + 6 * s2, 1 - 4 * s + 3 * s2, 3 * s2 - 2 * s, 6 * s - 6 * s2}};
}

}  // namespace

const EarthEphemerisGrid::Node& EarthEphemerisGrid::NodeAt(std::int64_t index) {
    for (const Node& node : nodes_) {
        if (node.filled && node.index == index) return node;
    }
    Node& node = nodes_[next_];
    next_ = (next_ + 1) % nodes_.size();
    const double jd = ERFA_DJ00 + static_cast<double>(index) * kCellDays;
    double earth[2][3], barycentric[2][3], moon[2][3];
    eraEpv00(jd, 0, earth, barycentric);
    eraMoon98(jd, 0, moon);
    for (int i = 0; i < 3; ++i) {
        node.barycentre[0][i] = earth[0][i] + kBarycentreShare * moon[0][i];
        node.barycentre[1][i] = earth[1][i] + kBarycentreShare * moon[1][i];
        node.sun[0][i] = barycentric[0][i] - earth[0][i];
        node.sun[1][i] = barycentric[1][i] - earth[1][i];
    }
    const double* x = node.barycentre[0];
    const double r = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    for (int i = 0; i < 3; ++i) node.barycentre[2][i] = -kSunPull * x[i] / (r * r * r);
    node.index = index;
    node.filled = true;
    return node;
}

EarthEphemeris EarthEphemerisGrid::At(const TwoPartJulianDate& tt) {
    const double days = (tt.jd1 - ERFA_DJ00) + tt.jd2;
    const auto index = static_cast<std::int64_t>(std::floor(days / kCellDays));
    const double s = (days - static_cast<double>(index) * kCellDays) / kCellDays;
    // Copies: the second lookup may replace the slot of the first.
    const Node n0 = NodeAt(index);
    const Node n1 = NodeAt(index + 1);
    const double h = kCellDays;
    const QuinticWeights w = QuinticAt(s);
    const CubicWeights c = CubicAt(s);
    double moon[2][3];
    eraMoon98(tt.jd1, tt.jd2, moon);
    EarthEphemeris out;
    for (int i = 0; i < 3; ++i) {
        const double terms[6] = {n0.barycentre[0][i],         h * n0.barycentre[1][i],
                                 h * h * n0.barycentre[2][i], h * h * n1.barycentre[2][i],
                                 h * n1.barycentre[1][i],     n1.barycentre[0][i]};
        double position = 0, velocity = 0;
        for (int k = 0; k < 6; ++k) {
            position += w.value[k] * terms[k];
            velocity += w.rate[k] * terms[k];
        }
        velocity /= h;
        const double sun_terms[4] = {n0.sun[0][i], h * n0.sun[1][i], h * n1.sun[1][i],
                                     n1.sun[0][i]};
        double sun_position = 0, sun_velocity = 0;
        for (int k = 0; k < 4; ++k) {
            sun_position += c.value[k] * sun_terms[k];
            sun_velocity += c.rate[k] * sun_terms[k];
        }
        sun_velocity /= h;
        out.heliocentric[0][i] = position - kBarycentreShare * moon[0][i];
        out.heliocentric[1][i] = velocity - kBarycentreShare * moon[1][i];
        out.barycentric[0][i] = out.heliocentric[0][i] + sun_position;
        out.barycentric[1][i] = out.heliocentric[1][i] + sun_velocity;
    }
    return out;
}

}  // namespace zx::reference
