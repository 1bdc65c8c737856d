// Mean orbital elements of the Earth.
#pragma once

namespace zx {

// t_centuries: Julian centuries of 36525 days since JD 2451545.0. Outputs: semi-major axis
// (AU), eccentricity, inclination, ascending node, perihelion longitude and mean anomaly
// (degrees, the mean anomaly from 0 to 360).
void EarthElements(double t_centuries, double& semi_major_axis_au, double& eccentricity,
                   double& inclination_deg, double& node_deg, double& perihelion_deg,
                   double& mean_anomaly_deg);

}  // namespace zx
