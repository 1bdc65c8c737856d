// The Earth's motion and orientation at one moment: the ephemeris and the
// precession-nutation that every Sun and sidereal quantity of that moment shares.
#pragma once

#include "reference/time_scales.h"

namespace zx::reference {

struct EarthOrientation {
    double heliocentric_earth_au[3] = {};      // BCRS, au
    double barycentric_velocity_au_d[3] = {};  // BCRS, au per day
    double sun_barycentric_velocity_au_d[3] = {};
    double bias_precession_nutation[3][3] = {};  // GCRS to true equator and equinox of date
    double true_obliquity_rad = 0;               // IAU 2006 mean obliquity + nutation
    double gmst_rad = 0;                         // eraGmst06, not reduced
    double gast_rad = 0;                         // eraGst06 with the matrix above, not reduced
};

// A copy the ERFA routines can take (they take no const matrices).
inline void CopyMatrix(const double from[3][3], double to[3][3]) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) to[i][j] = from[i][j];
    }
}

enum class NutationModel {
    kIau2000A,  // eraNut06a: 1365 terms, the reference
    kIau2000B,  // eraNut00b: 77 terms, within 1 mas of 2000A from 1995 to 2050
    kNone,      // none: the mean equator and equinox of date, GAST taken as GMST; for
                // what nutation does not change (differences of ecliptic longitudes, and
                // ecliptic latitudes)
};

// One call of eraEpv00 and eraPn06a (IAU 2006 precession, IAU 2000A nutation) for TT
// (used as TDB), and the two Greenwich sidereal times for UT1. With kIau2000B the
// nutation is eraNut00b's and the matrix eraPn06's from it; with kNone the matrix is
// eraPmat06's and the obliquity eraObl06's.
EarthOrientation EarthOrientationAt(const TimeScales& scales,
                                    NutationModel nutation = NutationModel::kIau2000A);

// The same with the Earth's position and velocities given: pvh and pvb as eraEpv00
// gives them for scales.tt (earth_ephemeris_near.h gives them cheaply near a moment).
EarthOrientation EarthOrientationWithEphemeris(const TimeScales& scales, NutationModel nutation,
                                               const double pvh[2][3], const double pvb[2][3]);

}  // namespace zx::reference
