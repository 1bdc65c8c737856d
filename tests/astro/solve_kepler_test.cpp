#include "astro/solve_kepler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "astro/math.h"
#include "astro_test_support.h"
#include "runtime/float_model.h"

namespace zx {
namespace {

using test::FloatTest;
using test::Full;
using test::SameDouble;

class SolveKeplerTest : public FloatTest {};

struct KeplerCase {
    double mean_anomaly_rad, eccentricity;
    double want_rad;
    int want_iterates;
    const char* note;
};

TEST_F(SolveKeplerTest, ResultsAndIterationCounts) {
    const KeplerCase cases[] = {
        {0, 0, 0, 1, "M = 0: E1 = 0 is final"},
        {0, 0.5, 0, 1, ""},
        {0, 0.99, 0, 1, ""},
        {5e-8, 0.9, 5e-8, 1, "|M| below 1e-7 is returned unchanged"},
        {-9e-8, 0.5, -9e-8, 1, ""},
        // The double nearest to 1e-7 lies below 10^-7, so its first step already counts
        // as converged; the next double up does not.
        {1e-7, 0.3, 1e-7, 1, "double 1e-7 < 10^-7"},
        {0x1.ad7f29abcaf49p-24, 0, 0x1.ad7f29abcaf49p-24, 2, "next double above 1e-7, e = 0"},
        {1, 0, 1, 2, "e = 0: E2 = E1 = M"},
        {-2.5, 0, -2.5, 2, ""},
        {1, 0.9, 1.8620866789823591, 14, ""},
        {-1, 0.1, -1.088597751439216, 7, ""},
        // The Earth at JD 2451545.0: M = 357.5291 degrees in radians, e = 0.01670862.
        {6.2400599666920593, 0.01670862, 6.239327396488785, 5, "JD 2451545.0"},
        // Not converged: the last two iterates still differ by about 0.086 and the
        // solution of the equation is 3.0704106691175017.
        {3, 0.99, 3.027658997476815, 39, "cap reached"},
    };
    for (const KeplerCase& c : cases) {
        int iterates = 0;
        const double got = SolveKepler(c.mean_anomaly_rad, c.eccentricity, iterates);
        SCOPED_TRACE(::testing::Message() << "M = " << Full(c.mean_anomaly_rad)
                                          << ", e = " << c.eccentricity << " " << c.note);
        EXPECT_TRUE(SameDouble(c.want_rad, got));
        EXPECT_EQ(c.want_iterates, iterates);
        EXPECT_TRUE(SameDouble(got, SolveKepler(c.mean_anomaly_rad, c.eccentricity)));
    }
}

TEST_F(SolveKeplerTest, EccentricityOutsideTheEllipseRaisesNothing) {
    // e = 1, e > 1 and e < 0 are iterated like any other value; at most 39 iterates.
    const double pairs[][2] = {{3, 1}, {2, 1.5}, {1, -0.5}, {3.1, 1.055349430326215}, {-3, 7}};
    for (const auto& p : pairs) {
        int iterates = 0;
        const double got = SolveKepler(p[0], p[1], iterates);
        EXPECT_TRUE(std::isfinite(got)) << p[0] << " " << p[1] << " gave " << Full(got);
        EXPECT_GE(iterates, 1);
        EXPECT_LE(iterates, 39);
    }
}

// The iteration as the routine defines it, every iterate formed from Sin.
double IterateWithSin(double mean_anomaly_rad, double eccentricity, int& iterates) {
    double previous_rad = 0.0, current_rad = 0.0;
    for (iterates = 1; iterates <= 39; ++iterates) {
        current_rad = Store(eccentricity * Sin(previous_rad) + mean_anomaly_rad);
        if (std::fabs(static_cast<long double>(current_rad) - previous_rad) < 1e-7L ||
            iterates == 39) {
            break;
        }
        previous_rad = current_rad;
    }
    return current_rad;
}

// Iterates taken from the double-precision sine must be those Sin gives: a seeded sample
// of mean anomalies over two turns each way, the Earth's eccentricities of 10000 years
// and larger ones up to 0.999 (slow convergence, many iterates per case).
TEST_F(SolveKeplerTest, EveryIterateIsTheOneSinGives) {
    std::mt19937_64 random(1582);
    std::uniform_real_distribution<double> mean_anomaly(-13.0, 13.0);
    std::uniform_real_distribution<double> earth(0.0133, 0.0176);
    std::uniform_real_distribution<double> any(0.0, 0.999);
    for (int i = 0; i < 300000; ++i) {
        const double m = mean_anomaly(random);
        const double e = i % 4 == 3 ? any(random) : earth(random);
        int want_iterates = 0, got_iterates = 0;
        const double want = IterateWithSin(m, e, want_iterates);
        const double got = SolveKepler(m, e, got_iterates);
        ASSERT_TRUE(SameDouble(want, got)) << "M = " << Full(m) << ", e = " << Full(e);
        ASSERT_EQ(want_iterates, got_iterates) << "M = " << Full(m) << ", e = " << Full(e);
    }
}

// The iteration counts on the double-precision sine and cosine being within 2^-52 of Sin
// and Cos; the C library keeps them within 2^-54. Checked on a sample with room to spare.
TEST_F(SolveKeplerTest, DoubleSineAndCosineStayWithinTheirBound) {
    std::mt19937_64 random(2026);
    std::uniform_real_distribution<double> angle(-20.0, 20.0);
    long double worst = 0.0L;
    for (int i = 0; i < 1000000; ++i) {
        const double x = angle(random);
        worst = std::max({worst, std::fabs(std::sin(x) - Sin(x)), std::fabs(std::cos(x) - Cos(x))});
    }
    EXPECT_LE(worst, 0x1p-53L) << "largest error " << static_cast<double>(worst);
}

}  // namespace
}  // namespace zx
