// RefractedAltitudeDeg: the altitude at which a body is seen through the atmosphere.
//
// Input: the airless topocentric altitude (degrees) and a refraction model. Output: the
// observed altitude (degrees). See the header for the three ranges and the join.
//
// eraRefco's model dZ = A tan Z + B tan^3 Z takes the observed zenith distance Z; for an
// airless zenith distance z the observed one solves Z + A tan Z + B tan^3 Z = z, found
// by three fixed-point steps from Z = z (the map contracts by A sec^2 Z, under 10^-3
// above 10 degrees of altitude, so the steps leave under 10^-12 rad). ERFA documents the
// model to 0.06" against raytracing down to 75 degrees of zenith distance, and it
// diverges below about 5 degrees of altitude; Bennett's formula and Saemundsson's
// inversion of it (G. G. Bennett, Journal of Navigation 35, 1982; T. Saemundsson, Sky
// and Telescope 72, 1986; J. Meeus, Astronomical Algorithms, 2nd ed., 1998, ch. 16) are
// good to about 0.1' down to the horizon. At 10 to 15 degrees, where both hold to a few
// arcseconds, the weight moves linearly from Saemundsson's to eraRefco's.
#include "reference/refraction.h"

#include <erfa.h>

#include <cmath>

#include "reference/angles.h"

namespace zx::reference {

namespace {

constexpr double kRefcoFromDeg = 15.0;          // degrees: eraRefco alone from here up
constexpr double kBennettBelowDeg = 10.0;       // degrees: Saemundsson alone below
constexpr double kFormulaFloorDeg = -1.0;       // degrees: formula followed down to here
constexpr double kNoRefractionBelowDeg = -5.0;  // degrees: no refraction from here down
constexpr double kRightAngleDeg = 90.0;         // degrees
constexpr double kArcminPerDeg = 60.0;
constexpr int kFixedPointSteps = 3;

double RefcoRefractionDeg(double airless_altitude_deg, const RefractionModel& m) {
    const double airless_zenith_rad = (kRightAngleDeg - airless_altitude_deg) / kDegreesPerRadian;
    double observed_rad = airless_zenith_rad;
    for (int k = 0; k < kFixedPointSteps; ++k) {
        const double t = std::tan(observed_rad);
        observed_rad = airless_zenith_rad - (m.a_rad * t + m.b_rad * t * t * t);
    }
    return (airless_zenith_rad - observed_rad) * kDegreesPerRadian;
}

}  // namespace

RefractionModel RefractionFor(double pressure_hpa, double temperature_c, double relative_humidity,
                              double wavelength_um) {
    RefractionModel m;
    eraRefco(pressure_hpa, temperature_c, relative_humidity, wavelength_um, &m.a_rad, &m.b_rad);
    return m;
}

double SaemundssonRefractionArcmin(double h) {
    return 1.02 / std::tan((h + 10.3 / (h + 5.11)) / kDegreesPerRadian);
}

double RefractedAltitudeDeg(double h, const RefractionModel& model) {
    double refraction_deg = 0;
    if (h >= kRefcoFromDeg) {
        refraction_deg = RefcoRefractionDeg(h, model);
    } else if (h >= kBennettBelowDeg) {
        const double w = (h - kBennettBelowDeg) / (kRefcoFromDeg - kBennettBelowDeg);
        refraction_deg = w * RefcoRefractionDeg(h, model) +
                         (1 - w) * SaemundssonRefractionArcmin(h) / kArcminPerDeg;
    } else if (h >= kFormulaFloorDeg) {
        refraction_deg = SaemundssonRefractionArcmin(h) / kArcminPerDeg;
    } else if (h > kNoRefractionBelowDeg) {
        const double w = (h - kNoRefractionBelowDeg) / (kFormulaFloorDeg - kNoRefractionBelowDeg);
        refraction_deg = w * SaemundssonRefractionArcmin(kFormulaFloorDeg) / kArcminPerDeg;
    }
    return h + refraction_deg;
}

}  // namespace zx::reference
