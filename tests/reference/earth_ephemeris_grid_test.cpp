// EarthEphemerisGrid against eraEpv00 itself: between the grid's nodes over 1800-2200
// within its stated error, eraEpv00's values at the nodes, and the same value at a moment
// whatever was asked before.
#include "reference/earth_ephemeris_grid.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "reference/angles.h"
#include "reference/earth_constants.h"

namespace zx::reference {
namespace {

constexpr double kMilliarcsecondsPerRadian = kArcsecondsPerRadian * 1000;

double Norm(const double v[3]) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

double Difference(const double a[3], const double b[3]) {
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return Norm(d);
}

struct GridErrors {
    double heliocentric_mas = 0;  // position error over the Sun's distance
    double barycentric_mas = 0;
    double aberration_mas = 0;  // barycentric velocity error over c
};

// 12,000 moments from 1800 to 2200, a step of 12.178... days that falls at every place in
// the cells, asked in time order as a search asks them.
GridErrors LargestErrors() {
    GridErrors largest;
    EarthEphemerisGrid grid;
    const double first = 2378496.5, step = 12.175 + 1 / std::sqrt(1e5);
    for (int k = 0; k < 12000; ++k) {
        const double offset = k * step;
        const EarthEphemeris taken = grid.At({first, offset});
        double pvh[2][3], pvb[2][3];
        eraEpv00(first, offset, pvh, pvb);
        const double r = Norm(pvh[0]);
        largest.heliocentric_mas =
            std::max(largest.heliocentric_mas,
                     Difference(taken.heliocentric[0], pvh[0]) / r * kMilliarcsecondsPerRadian);
        largest.barycentric_mas =
            std::max(largest.barycentric_mas,
                     Difference(taken.barycentric[0], pvb[0]) / r * kMilliarcsecondsPerRadian);
        largest.aberration_mas =
            std::max(largest.aberration_mas, Difference(taken.barycentric[1], pvb[1]) /
                                                 kLightAuPerDay * kMilliarcsecondsPerRadian);
    }
    return largest;
}

TEST(EarthEphemerisGridTest, StaysWithinItsErrorFrom1800To2200) {
    const GridErrors largest = LargestErrors();
    EXPECT_LT(largest.heliocentric_mas, 7);
    EXPECT_LT(largest.barycentric_mas, 7);
    EXPECT_LT(largest.aberration_mas, 0.015);
}

// At a node the interpolation gives back eraEpv00 (the barycentre's offset added and
// taken away again: to rounding).
TEST(EarthEphemerisGridTest, GivesEraEpv00AtTheNodes) {
    EarthEphemerisGrid grid;
    for (const double jd : {ERFA_DJ00, ERFA_DJ00 + 4 * EarthEphemerisGrid::kCellDays,
                            ERFA_DJ00 - 7 * EarthEphemerisGrid::kCellDays}) {
        const EarthEphemeris taken = grid.At({jd, 0});
        double pvh[2][3], pvb[2][3];
        eraEpv00(jd, 0, pvh, pvb);
        EXPECT_LT(Difference(taken.heliocentric[0], pvh[0]), 1e-15);
        EXPECT_LT(Difference(taken.barycentric[1], pvb[1]), 1e-17);
    }
}

// The value at a moment is the same bits after any other moments, near or far, earlier
// or later: a search's answer cannot depend on the range it was asked for.
TEST(EarthEphemerisGridTest, AMomentsValueDoesNotDependOnWhatWasAskedBefore) {
    const TwoPartJulianDate moment{2460310.5, 0.3721};
    EarthEphemerisGrid fresh;
    const EarthEphemeris alone = fresh.At(moment);
    for (const double before : {-3000.0, -2.5, -0.01, 0.0, 0.7, 1.9, 400.0}) {
        SCOPED_TRACE(before);
        EarthEphemerisGrid grid;
        grid.At({2460310.5, before});
        grid.At({2460310.5, before / 3});
        const EarthEphemeris again = grid.At(moment);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(again.heliocentric[0][i], alone.heliocentric[0][i]);
            EXPECT_EQ(again.heliocentric[1][i], alone.heliocentric[1][i]);
            EXPECT_EQ(again.barycentric[0][i], alone.barycentric[0][i]);
            EXPECT_EQ(again.barycentric[1][i], alone.barycentric[1][i]);
        }
    }
}

}  // namespace
}  // namespace zx::reference
