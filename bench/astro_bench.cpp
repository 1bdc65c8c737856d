// Timing of the astronomical routines, with the worst cases of each: the sidereal time
// for a longitude of 1E300 (an exact remainder instead of ~10^298 steps of 24), the Kepler
// iteration that runs to its cap, and the Earth's position at far dates, with and
// without the error that ends the farthest ones.
#include <benchmark/benchmark.h>

#include "astro/earth_elements.h"
#include "astro/equatorial_to_ecliptic.h"
#include "astro/equatorial_to_galactic.h"
#include "astro/horizon_altitude.h"
#include "astro/julian_day.h"
#include "astro/local_sidereal_time.h"
#include "astro/planet_position.h"
#include "astro/solve_kepler.h"
#include "runtime/error.h"
#include "runtime/float_model.h"

namespace {

void BM_JulianDay(benchmark::State& state) {
    zx::InitFloatingPoint();
    std::int32_t day = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zx::JulianDay(2024, 3, day));
        day = day % 28 + 1;
    }
}
BENCHMARK(BM_JulianDay);

void BM_LocalSiderealTime(benchmark::State& state, double longitude_deg) {
    zx::InitFloatingPoint();
    for (auto _ : state) {
        benchmark::DoNotOptimize(zx::LocalSiderealTime(longitude_deg, 19.35, 2460389.5));
    }
}
BENCHMARK_CAPTURE(BM_LocalSiderealTime, longitude_12_97, 12.97);
BENCHMARK_CAPTURE(BM_LocalSiderealTime, longitude_1e12, 1e12);
BENCHMARK_CAPTURE(BM_LocalSiderealTime, longitude_2_pow_58, 0x1p58 * 15);
BENCHMARK_CAPTURE(BM_LocalSiderealTime, longitude_1e300, 1e300);
BENCHMARK_CAPTURE(BM_LocalSiderealTime, longitude_minus_1e300, -1e300);

void BM_EarthElements(benchmark::State& state) {
    zx::InitFloatingPoint();
    double a, e, i, node, perihelion, mean_anomaly;
    for (auto _ : state) {
        zx::EarthElements(0.2421, a, e, i, node, perihelion, mean_anomaly);
        benchmark::DoNotOptimize(mean_anomaly);
    }
}
BENCHMARK(BM_EarthElements);

void BM_SolveKepler(benchmark::State& state, double mean_anomaly_rad, double eccentricity) {
    zx::InitFloatingPoint();
    for (auto _ : state) {
        benchmark::DoNotOptimize(zx::SolveKepler(mean_anomaly_rad, eccentricity));
    }
}
BENCHMARK_CAPTURE(BM_SolveKepler, earth_5_iterates, 6.2400599666920593, 0.01670862);
BENCHMARK_CAPTURE(BM_SolveKepler, m1_e0_9_14_iterates, 1.0, 0.9);
BENCHMARK_CAPTURE(BM_SolveKepler, non_converging_39_iterates, 3.0, 0.99);

void BM_PlanetPosition(benchmark::State& state, double julian_date) {
    zx::InitFloatingPoint();
    double longitude, radius;
    for (auto _ : state) {
        zx::PlanetPosition(julian_date, longitude, radius);
        benchmark::DoNotOptimize(radius);
    }
}
BENCHMARK_CAPTURE(BM_PlanetPosition, jd_2451545, 2451545.0);
BENCHMARK_CAPTURE(BM_PlanetPosition, year_67560, 26396842.5);
BENCHMARK_CAPTURE(BM_PlanetPosition, jd_minus_9e8, -900000000.0);
BENCHMARK_CAPTURE(BM_PlanetPosition, jd_1e25, 1e25);

// The farthest dates end with "Invalid floating point operation"; the time includes
// throwing and catching the error.
void BM_PlanetPositionFailing(benchmark::State& state, double julian_date) {
    zx::InitFloatingPoint();
    double longitude, radius;
    for (auto _ : state) {
        try {
            zx::PlanetPosition(julian_date, longitude, radius);
        } catch (const zx::Error& error) {
            benchmark::DoNotOptimize(error.what());
        }
    }
}
BENCHMARK_CAPTURE(BM_PlanetPositionFailing, jd_1e300, 1e300);

// The altitude as a row of a series takes it: the latitude's terms made once for the place.
void BM_HorizonAltitude(benchmark::State& state) {
    zx::InitFloatingPoint();
    const zx::LatitudeTerms latitude = zx::MakeLatitudeTerms(50.98);
    double altitude;
    for (auto _ : state) {
        zx::HorizonAltitude(0.7, 0.2, latitude, altitude);
        benchmark::DoNotOptimize(altitude);
    }
}
BENCHMARK(BM_HorizonAltitude);

// The same with the latitude in degrees: its sine and cosine on every call.
void BM_HorizonAltitudeFromDegrees(benchmark::State& state) {
    zx::InitFloatingPoint();
    double altitude;
    for (auto _ : state) {
        zx::HorizonAltitude(0.7, 0.2, 50.98, altitude);
        benchmark::DoNotOptimize(altitude);
    }
}
BENCHMARK(BM_HorizonAltitudeFromDegrees);

void BM_EquatorialToGalactic(benchmark::State& state) {
    zx::InitFloatingPoint();
    double longitude, latitude;
    for (auto _ : state) {
        zx::EquatorialToGalactic(2.4188, 0.0404, longitude, latitude);
        benchmark::DoNotOptimize(latitude);
    }
}
BENCHMARK(BM_EquatorialToGalactic);

void BM_EquatorialToEcliptic(benchmark::State& state) {
    zx::InitFloatingPoint();
    double longitude, latitude;
    for (auto _ : state) {
        zx::EquatorialToEcliptic(2.4188, 0.0404, longitude, latitude);
        benchmark::DoNotOptimize(latitude);
    }
}
BENCHMARK(BM_EquatorialToEcliptic);

}  // namespace
