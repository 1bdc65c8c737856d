// PlanetPosition: heliocentric ecliptic longitude and radius vector of the Earth.
//
// Input: Julian date JD (days). Outputs: longitude L (degrees) and radius vector R
// (AU); optionally also L0, the longitude before the precession term.
//
// The elements come from EarthElements for T = (JD - 2451545) / 36525 centuries, the
// eccentric anomaly from SolveKepler. R = (1 - cos E e) a. The true anomaly is
// 2 arctan(k sin(E/2) / cos(E/2)) with k = sqrt|(1 + e) / (1 - e)|, the product k sin(E/2)
// formed first; the absolute value keeps k real for e > 1, and e = 1 raises the
// division by zero. The longitude uses the general formula with inclination and node
// (both 0 for the Earth), brought into 0 to 360 as L0, and is then moved back by
// 0.01396 degrees per Julian year after JD 2451545.0. L is corrected by at most one
// turn each way, so beyond about 25788 years from 2000 it leaves 0 to 360.
//
// Values are stored as doubles exactly at the points marked Store(); everything between
// is extended. The 15th significant digit of R depends on these points. R is first formed
// from the double-precision cosine and taken when CertainStore shows that it is the
// double Cos would give (as in SolveKepler); otherwise it is formed from Cos.
//
// Far dates: no error up to |JD| of about 10^25 (e far outside [0, 1), L far outside
// 0 to 360). Beyond, the argument of latitude reaches 2^63 radians, where sine and
// cosine are 0, and the quotient 0 / 0 raises the invalid operation.
#include "astro/planet_position.h"

#include <cmath>

#include "astro/certain_store.h"
#include "astro/constants.h"
#include "astro/earth_elements.h"
#include "astro/math.h"
#include "astro/solve_kepler.h"
#include "runtime/float_model.h"

namespace zx {

namespace {

constexpr long double kPrecessionRate = 0.01396L;  // degrees per Julian year

// The radius vector (1 - cos E e) a, stored, as Cos gives it.
double RadiusVector(double eccentric_anomaly_rad, double eccentricity, double semi_major_axis_au) {
    if (std::fabs(eccentric_anomaly_rad) > kTrigReductionStartRad &&
        std::fabs(eccentricity) < 1.0) {
        const long double candidate =
            (1.0L - static_cast<long double>(std::cos(eccentric_anomaly_rad)) * eccentricity) *
            semi_major_axis_au;
        // The cosine's error times e a, and one extended unit for each rounded operation.
        const long double bound =
            std::fabs(semi_major_axis_au) *
                (std::fabs(eccentricity) * (kDoubleTrigError + 4 * kExtendedUnit) +
                 4 * kExtendedUnit) +
            std::fabs(candidate) * 2 * kExtendedUnit;
        double stored = 0.0;
        if (CertainStore(candidate, bound, stored)) return stored;
    }
    return Store((1.0L - Cos(eccentric_anomaly_rad) * eccentricity) * semi_major_axis_au);
}

}  // namespace

void PlanetPosition(double julian_date, double& longitude_deg, double& radius_au,
                    double& unprecessed_longitude_deg) {
    const double t_centuries = Store((julian_date - kJ2000Jd) / kDaysPerJulianCentury);

    double semi_major_axis_au = 0.0, eccentricity = 0.0, inclination_deg = 0.0, node_deg = 0.0,
           perihelion_deg = 0.0, mean_anomaly_deg = 0.0;
    EarthElements(t_centuries, semi_major_axis_au, eccentricity, inclination_deg, node_deg,
                  perihelion_deg, mean_anomaly_deg);

    const double mean_anomaly_rad = Store(kPi * mean_anomaly_deg / kDegreesPerHalfTurn);
    const double eccentric_anomaly_rad = SolveKepler(mean_anomaly_rad, eccentricity);

    const double radius = RadiusVector(eccentric_anomaly_rad, eccentricity, semi_major_axis_au);

    const long double k = Sqrt(std::fabs((1.0L + eccentricity) / (1.0L - eccentricity)));
    CheckFloat();
    long double sin_half_anomaly = 0.0L, cos_half_anomaly = 0.0L;
    SinCos(eccentric_anomaly_rad / 2.0L, sin_half_anomaly, cos_half_anomaly);
    const double true_anomaly_rad = Store(2.0L * ArcTan(k * sin_half_anomaly / cos_half_anomaly));
    const double true_anomaly_deg = Store(true_anomaly_rad * kDegreesPerHalfTurn / kPi);

    const double latitude_argument_deg = Store(true_anomaly_deg + perihelion_deg - node_deg);
    const double latitude_argument_rad = Store(kPi * latitude_argument_deg / kDegreesPerHalfTurn);
    const double inclination_rad = Store(kPi * inclination_deg / kDegreesPerHalfTurn);

    long double sin_argument = 0.0L, cos_argument = 0.0L;
    SinCos(latitude_argument_rad, sin_argument, cos_argument);
    const double in_plane_deg =
        Store(ArcTan(Cos(inclination_rad) * sin_argument / cos_argument) * kDegreesPerRadian);

    double unprecessed_deg = Store(node_deg + in_plane_deg);
    if (cos_argument < 0.0L) unprecessed_deg = Store(unprecessed_deg + kDegreesPerHalfTurn);
    if (unprecessed_deg < 0.0) unprecessed_deg = Store(unprecessed_deg + kDegreesPerTurn);

    double precessed_deg =
        Store((kJ2000Jd - julian_date) * kPrecessionRate / kDaysPerJulianYear + unprecessed_deg);
    if (precessed_deg < 0.0) precessed_deg = Store(precessed_deg + kDegreesPerTurn);
    if (precessed_deg > 360.0) precessed_deg = Store(precessed_deg - kDegreesPerTurn);

    longitude_deg = precessed_deg;
    radius_au = radius;
    unprecessed_longitude_deg = unprecessed_deg;
}

void PlanetPosition(double julian_date, double& longitude_deg, double& radius_au) {
    double unprecessed_longitude_deg = 0.0;
    PlanetPosition(julian_date, longitude_deg, radius_au, unprecessed_longitude_deg);
}

}  // namespace zx
