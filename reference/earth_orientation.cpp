// EarthOrientationAt: the ephemeris and orientation quantities of one moment.
//
// Input: UT1 and TT. Outputs (see the header): the Earth's heliocentric position and its
// and the Sun's barycentric velocities from eraEpv00 (TT stands for TDB: they differ by
// under 2 ms, 0.1 mas of solar motion), the bias-precession-nutation matrix and the
// true obliquity from eraPn06a, Greenwich mean sidereal time from eraGmst06 and
// Greenwich apparent sidereal time from eraGst06 given that same matrix (eraGst06a
// would compute the nutation a second time).
//
// eraEpv00 is fitted to 1900-2100 (errors 11 km at most there, about twice that by 1800
// and 2200) and is used as it is over 1 to 9999; the IAU 2006 precession is likewise a
// polynomial for the centuries around 2000. Far from 2000 both lose accuracy; no
// warning is raised here.
#include "reference/earth_orientation.h"

#include <erfa.h>

namespace zx::reference {

EarthOrientation EarthOrientationAt(const TimeScales& scales, NutationModel nutation) {
    double pvh[2][3], pvb[2][3];
    eraEpv00(scales.tt.jd1, scales.tt.jd2, pvh, pvb);
    return EarthOrientationWithEphemeris(scales, nutation, pvh, pvb);
}

EarthOrientation EarthOrientationWithEphemeris(const TimeScales& scales, NutationModel nutation,
                                               const double pvh[2][3], const double pvb[2][3]) {
    EarthOrientation e;
    for (int i = 0; i < 3; ++i) {
        e.heliocentric_earth_au[i] = pvh[0][i];
        e.barycentric_velocity_au_d[i] = pvb[1][i];
        e.sun_barycentric_velocity_au_d[i] = pvb[1][i] - pvh[1][i];
    }

    e.gmst_rad = eraGmst06(scales.ut1.jd1, scales.ut1.jd2, scales.tt.jd1, scales.tt.jd2);
    if (nutation == NutationModel::kNone) {
        eraPmat06(scales.tt.jd1, scales.tt.jd2, e.bias_precession_nutation);
        e.true_obliquity_rad = eraObl06(scales.tt.jd1, scales.tt.jd2);
        e.gast_rad = e.gmst_rad;
        return e;
    }
    double dpsi, deps, epsa, rb[3][3], rp[3][3], rbp[3][3], rn[3][3];
    if (nutation == NutationModel::kIau2000B) {
        eraNut00b(scales.tt.jd1, scales.tt.jd2, &dpsi, &deps);
        eraPn06(scales.tt.jd1, scales.tt.jd2, dpsi, deps, &epsa, rb, rp, rbp, rn,
                e.bias_precession_nutation);
    } else {
        eraPn06a(scales.tt.jd1, scales.tt.jd2, &dpsi, &deps, &epsa, rb, rp, rbp, rn,
                 e.bias_precession_nutation);
    }
    e.true_obliquity_rad = epsa + deps;
    e.gast_rad = eraGst06(scales.ut1.jd1, scales.ut1.jd2, scales.tt.jd1, scales.tt.jd2,
                          e.bias_precession_nutation);
    return e;
}

}  // namespace zx::reference
