#include "plot/altitude_trace.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zx {
namespace {

TEST(AltitudeTraceTest, KeepsEveryPeakInAFixedNumberOfColumns) {
    const std::int64_t samples = 1'000'000;
    AltitudeTrace trace(0, samples - 1);
    for (std::int64_t t = 0; t < samples; ++t) {
        // A slow wave with one sharp spike and one sharp dip that last a single sample.
        double altitude = t < samples / 2 ? 10.0 : -10.0;
        if (t == 123457) altitude = 80;
        if (t == 876543) altitude = -85;
        trace.Add(t, altitude);
    }
    EXPECT_EQ(trace.columns().size(), static_cast<std::size_t>(AltitudeTrace::kDefaultColumns));
    EXPECT_EQ(trace.sample_count(), samples);
    EXPECT_EQ(trace.min_deg(), -85);
    EXPECT_EQ(trace.max_deg(), 80);

    std::int64_t counted = 0, previous_last = -1;
    bool spike = false, dip = false;
    for (const AltitudeTrace::Column& c : trace.columns()) {
        ASSERT_GT(c.count, 0);
        counted += c.count;
        EXPECT_GT(c.first_s, previous_last);  // columns in time order, none overlapping
        EXPECT_LE(c.first_s, c.last_s);
        EXPECT_EQ(c.last_s - c.first_s + 1, c.count);
        previous_last = c.last_s;
        spike |= c.max_deg == 80 && c.first_s <= 123457 && 123457 <= c.last_s;
        dip |= c.min_deg == -85 && c.first_s <= 876543 && 876543 <= c.last_s;
    }
    EXPECT_EQ(counted, samples);
    EXPECT_TRUE(spike);
    EXPECT_TRUE(dip);
}

}  // namespace
}  // namespace zx
