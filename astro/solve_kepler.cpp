// SolveKepler: the eccentric anomaly E from Kepler's equation E - e sin E = M.
//
// Inputs: mean anomaly M (radians), eccentricity e. Output: E (radians).
//
// Fixed-point iteration from E0 = 0: E(n) = e sin E(n-1) + M, each iterate stored as a
// double, so E1 = M. The iteration stops as soon as two stored iterates differ by
// less than 1e-7 (strictly), and in any case after the 39th iterate; the newest
// iterate is returned and nothing tells whether it converged. For e near 1 and M near
// pi it does not converge in 39 steps (M = 3, e = 0.99 still moves by 0.086). No finite
// input raises an error; e outside [0, 1) is iterated like any other.
#include "astro/solve_kepler.h"

#include <cmath>

#include "astro/math.h"
#include "runtime/float_model.h"

namespace zx {

namespace {

// Two stored iterates closer than this (radians) end the iteration.
constexpr long double kTolerance = 1e-7L;
constexpr int kMaxIterates = 39;

}  // namespace

double SolveKepler(double mean_anomaly_rad, double eccentricity, int& iterates) {
    double previous_rad = 0.0;
    double current_rad = 0.0;
    for (iterates = 1; iterates <= kMaxIterates; ++iterates) {
        current_rad = Store(eccentricity * Sin(previous_rad) + mean_anomaly_rad);
        const long double step_rad =
            std::fabs(static_cast<long double>(current_rad) - previous_rad);
        if (step_rad < kTolerance || iterates == kMaxIterates) break;
        previous_rad = current_rad;
    }
    return current_rad;
}

double SolveKepler(double mean_anomaly_rad, double eccentricity) {
    int iterates = 0;
    return SolveKepler(mean_anomaly_rad, eccentricity, iterates);
}

}  // namespace zx
