// Kepler's equation E - e sin E = M by fixed-point iteration.
#pragma once

namespace zx {

// mean_anomaly_rad and eccentricity in, eccentric anomaly in radians out. At most 39
// iterates; the newest is returned whether or not it has converged.
double SolveKepler(double mean_anomaly_rad, double eccentricity);

// The same, also giving the number of iterates computed (1 to 39).
double SolveKepler(double mean_anomaly_rad, double eccentricity, int& iterates);

}  // namespace zx
