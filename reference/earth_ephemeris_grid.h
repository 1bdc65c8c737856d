// The Earth's ephemeris of eraEpv00 between evaluations of it on a fixed grid of days:
// what makes a search that steps for days and refines for seconds cost one eraEpv00
// per grid cell instead of one for nearly every moment it asks.
#pragma once

#include <array>
#include <cstdint>

#include "reference/earth_ephemeris_near.h"
#include "reference/julian_date.h"

namespace zx::reference {

// eraEpv00 at every kCellDays from J2000 (TT); a moment between two grid nodes is
// interpolated from them (see earth_ephemeris_grid.cpp for the method and its error). The
// value at a moment does not depend on the moments asked before. Not for two threads at
// once.
class EarthEphemerisGrid {
  public:
    static constexpr double kCellDays = 8;

    EarthEphemeris At(const TwoPartJulianDate& tt);

  private:
    // What one node keeps: the Earth–Moon barycentre's heliocentric position, velocity
    // and acceleration (au, au/day, au/day^2) and the Sun's barycentric position and
    // velocity.
    struct Node {
        std::int64_t index = 0;
        bool filled = false;
        double barycentre[3][3] = {};
        double sun[2][3] = {};
    };

    const Node& NodeAt(std::int64_t index);

    std::array<Node, 4> nodes_{};
    std::size_t next_ = 0;
};

}  // namespace zx::reference
