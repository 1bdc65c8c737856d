// The almanac's days on worker threads, ended by a stop.
#include "almanac/almanac_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <memory>

#include "io/stop_request.h"
#include "reference/observer_place.h"
#include "runtime/moment.h"
#include "tests/almanac/almanac_test_support.h"

namespace zx {
namespace {

using test::Date;

// A stop ends the days before the next block is read: a token already stopped computes
// no day, a block that a stop cut short never reaches the reader, and another source's
// stop changes nothing.
TEST(AlmanacJobsTest, AStopEndsTheDaysBeforeTheNextBlock) {
    const std::int64_t from_s = Date("2020-01-01");
    const std::int64_t to_s = Date("2020-12-31");  // 366 days
    const reference::ObserverPlace place = reference::MakeObserverPlace(13.4, 52.5, 0);
    const AlmanacSunMaker make_sun = [&place] { return std::make_unique<InterpolatedSun>(place); };
    for (const int jobs : {1, 3}) {
        SCOPED_TRACE(jobs);
        const AlmanacJobOptions options{jobs, 30};
        std::atomic<int> days{0};
        int read = 0;
        const AlmanacBlockReader count_block = [&read](const AlmanacBlock&) {
            ++read;
            return true;
        };

        StopSource stopped;
        stopped.RequestStop(SIGINT);
        EXPECT_FALSE(RunAlmanacJobs(
            from_s, to_s, TimeZone(), make_sun, options, stopped.token(),
            [&days](const AlmanacDay&, AlmanacBlock&) { ++days; }, count_block));
        EXPECT_EQ(days, 0);
        EXPECT_EQ(read, 0);

        // The stop comes on the tenth day of the first block.
        StopSource midway;
        EXPECT_FALSE(RunAlmanacJobs(
            from_s, to_s, TimeZone(), make_sun, options, midway.token(),
            [&](const AlmanacDay& day, AlmanacBlock&) {
                if (day.date_s == from_s + 9 * kSecondsPerDay) midway.RequestStop(SIGTERM);
            },
            count_block));
        EXPECT_EQ(read, 0);

        StopSource other;
        EXPECT_TRUE(RunAlmanacJobs(
            from_s, to_s, TimeZone(), make_sun, options, other.token(),
            [&days](const AlmanacDay&, AlmanacBlock& block) {
                ++days;
                ++block.days;
            },
            count_block));
        EXPECT_EQ(days, 366);
        EXPECT_EQ(read, 13);  // 366 days in blocks of 30
    }
}

}  // namespace
}  // namespace zx
