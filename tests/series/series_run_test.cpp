// The series loop on worker threads: the same blocks and rows for every number of jobs,
// the first failure in series order whichever thread met it, the caller's
// floating-point environment on every worker.
#include "series/series_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cfenv>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "io/stop_request.h"
#include "runtime/moment.h"
#include "series/run_reference.h"
#include "series/table_csv.h"

namespace zx {
namespace {

const FieldTexts kPlace{"12.97", "50.98", "290", "", "", "", "", "", ""};

SeriesRange Minutes(const char* from, std::int64_t rows) {
    const std::int64_t from_s = MomentToSeconds(*ParseMoment(from));
    return {from_s, from_s + (rows - 1) * 60, 60};
}

struct Collected {
    bool complete = false;
    std::string text;
    std::vector<std::int64_t> first_rows;
    std::string error;
};

// Runs the series with the CSV row writer and collects what the reader saw.
Collected Collect(
    const SeriesRange& range, const SeriesOptions& options,
    const SeriesRowWriter& write_row = [](const SeriesRow& row, SeriesBlock& block) {
        AppendTableCsvRow(block.text, row.moment_iso, row.outcome, TableCsvKronosColumns());
    }) {
    Collected c;
    try {
        c.complete = RunSeries(range, kPlace, true, LocaleFormats{}, options, StopToken(),
                               write_row, [&c](const SeriesBlock& block) {
                                   c.first_rows.push_back(block.first_row);
                                   c.text += block.text;
                                   return true;
                               });
    } catch (const SeriesRunError& e) {
        c.error = "at " + e.moment_iso() + ": " + e.what();
    } catch (const Error& e) {
        c.error = e.what();
    }
    return c;
}

TEST(SeriesRunTest, EveryNumberOfJobsGivesTheSameBlocksInOrder) {
    const SeriesRange range = Minutes("2020-03-20 00:00:00", 1000);
    const Collected one = Collect(range, {1, 64});
    ASSERT_TRUE(one.complete) << one.error;
    // 1000 rows in blocks of 64: 16 blocks, the last of 40 rows.
    ASSERT_EQ(one.first_rows.size(), 16u);
    for (std::size_t b = 0; b < one.first_rows.size(); ++b) {
        EXPECT_EQ(one.first_rows[b], static_cast<std::int64_t>(b) * 64);
    }
    EXPECT_EQ(one.text.substr(0, 20), "2020-03-20T00:00:00Z");
    EXPECT_NE(one.text.find("2020-03-20T16:39:00Z"), std::string::npos);  // the last row
    for (const int jobs : {2, 3, 8, 64}) {
        const Collected many = Collect(range, {jobs, 64});
        EXPECT_TRUE(many.complete) << jobs;
        EXPECT_EQ(many.first_rows, one.first_rows) << jobs;
        EXPECT_TRUE(many.text == one.text) << jobs;  // a mismatch would print megabytes
    }
}

TEST(SeriesRunTest, FirstFailingRowInSeriesOrderWinsWhicheverThreadMetIt) {
    const SeriesRange range = Minutes("2020-03-20 00:00:00", 1000);
    // Row 300 fails late (it waits first), row 700 at once: with several workers the
    // later row's failure happens first, yet row 300's is the one reported, after
    // exactly the blocks before its own.
    const SeriesRowWriter write_row = [](const SeriesRow& row, SeriesBlock& block) {
        if (row.index == 300) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            throw Error("row 300 failed");
        }
        if (row.index == 700) throw Error("row 700 failed");
        block.text += row.moment_iso;
    };
    for (const int jobs : {1, 2, 3, 4}) {
        const Collected c = Collect(range, {jobs, 100}, write_row);
        EXPECT_FALSE(c.complete);
        EXPECT_EQ(c.error, "row 300 failed") << jobs;
        EXPECT_EQ(c.first_rows, (std::vector<std::int64_t>{0, 100, 200})) << jobs;
    }

    // A run that fails names its moment; the place is read before any worker starts.
    FieldTexts bad_place = kPlace;
    bad_place.latitude = "x";
    for (const int jobs : {1, 3}) {
        std::string message;
        try {
            RunSeries(
                range, bad_place, false, LocaleFormats{}, {jobs, 100}, StopToken(),
                [](const SeriesRow&, SeriesBlock&) {}, [](const SeriesBlock&) { return true; });
        } catch (const SeriesRunError& e) {
            message = "at " + e.moment_iso() + ": " + e.what();
        }
        EXPECT_EQ(message, "at 2020-03-20T00:00:00Z: 'x' is not a valid floating point value");
    }
}

TEST(SeriesRunTest, ReaderEndsTheSeries) {
    const SeriesRange range = Minutes("2020-03-20 00:00:00", 5000);
    for (const int jobs : {1, 3}) {
        int read = 0;
        const bool complete = RunSeries(
            range, kPlace, false, LocaleFormats{}, {jobs, 100}, StopToken(),
            [](const SeriesRow& row, SeriesBlock& block) { block.text += row.moment_iso; },
            [&read](const SeriesBlock&) { return ++read < 3; });
        EXPECT_FALSE(complete);
        EXPECT_EQ(read, 3) << jobs;
    }
}

// A stop ends the series before the next block is read: a token already stopped runs no
// row at all, a stop asked for while the second block is read lets no third block through,
// and another source's stop changes nothing.
TEST(SeriesRunTest, AStopEndsTheSeriesBeforeTheNextBlock) {
    const SeriesRange range = Minutes("2020-03-20 00:00:00", 5000);
    for (const int jobs : {1, 3}) {
        SCOPED_TRACE(jobs);
        StopSource stopped, running;
        stopped.RequestStop(SIGINT);
        std::atomic<int> rows{0};
        int read = 0;
        const SeriesRowWriter count_row = [&rows](const SeriesRow&, SeriesBlock&) { ++rows; };
        EXPECT_FALSE(RunSeries(range, kPlace, false, LocaleFormats{}, {jobs, 100}, stopped.token(),
                               count_row, [&read](const SeriesBlock&) {
                                   ++read;
                                   return true;
                               }));
        EXPECT_EQ(rows, 0);
        EXPECT_EQ(read, 0);

        EXPECT_FALSE(RunSeries(range, kPlace, false, LocaleFormats{}, {jobs, 100}, running.token(),
                               count_row, [&](const SeriesBlock&) {
                                   if (++read == 2) running.RequestStop(SIGTERM);
                                   return true;
                               }));
        EXPECT_EQ(read, 2);

        StopSource other;
        read = 0;
        EXPECT_TRUE(RunSeries(range, kPlace, false, LocaleFormats{}, {jobs, 100}, other.token(),
                              count_row, [&read](const SeriesBlock&) {
                                  ++read;
                                  return true;
                              }));
        EXPECT_EQ(read, 50);
        EXPECT_TRUE(stopped.stop_requested() && running.stop_requested());
    }
}

// A worker's track goes on from the row before each block it takes, so every row's
// reference is bit for bit that of one unbroken loop over the series, whatever the
// blocks and jobs: interpolated where the loop interpolates, evaluated directly where it
// does.
TEST(SeriesRunTest, ReferenceOfEveryRowIsThatOfOneUnbrokenLoop) {
    const std::int64_t from_s = MomentToSeconds(*ParseMoment("2020-03-20 00:00:00"));
    for (const std::int64_t step_s : {60, 7 * 3600, 13 * 3600, 2 * 86400}) {
        const SeriesRange range{from_s, from_s + 299 * step_s, step_s};
        std::string want;
        RunReference loop;
        ObserverInput input{0, 0, 0, 0, 0, 0, 12.97, 50.98, 290};
        for (std::int64_t s = range.from_s; s <= range.to_s; s += step_s) {
            const UtcMoment m = SecondsToMoment(s);
            input.day = m.day;
            input.month = m.month;
            input.year = m.year;
            input.hour = m.hour;
            input.minute = m.minute;
            input.second = m.second;
            const reference::ReferenceSky sky = loop.Compute(input);
            for (const double x : {sky.gmst_h, sky.ra_h, sky.dec_deg, sky.altitude_deg,
                                   sky.azimuth_deg, sky.galactic_longitude_deg}) {
                want += std::to_string(std::bit_cast<std::uint64_t>(x)) + " ";
            }
        }
        for (const int jobs : {1, 2, 3}) {
            SeriesOptions options{jobs, 7};
            options.with_reference = true;
            const Collected c =
                Collect(range, options, [](const SeriesRow& row, SeriesBlock& block) {
                    const reference::ReferenceSky& sky = *row.reference;
                    for (const double x : {sky.gmst_h, sky.ra_h, sky.dec_deg, sky.altitude_deg,
                                           sky.azimuth_deg, sky.galactic_longitude_deg}) {
                        block.text += std::to_string(std::bit_cast<std::uint64_t>(x)) + " ";
                    }
                });
            EXPECT_TRUE(c.complete) << c.error;
            EXPECT_TRUE(c.text == want) << "step " << step_s << " s, " << jobs << " jobs";
        }
    }
}

// The full evaluations of the reference (interpolation nodes, direct moments) are those of
// one continuous track: on one job exactly; on several, each worker carries its track on
// to its next block, so no block starts with a direct evaluation, and a node comes again
// only where two workers needed it at the same time.
TEST(SeriesRunTest, AReferenceSeriesEvaluatesAsOneContinuousTrack) {
    const SeriesRange range = Minutes("2020-03-20 00:00:00", 3 * 1440);  // 9 blocks
    RunReference loop;
    ObserverInput input{0, 0, 0, 0, 0, 0, 12.97, 50.98, 290};
    for (std::int64_t s = range.from_s; s <= range.to_s; s += range.step_s) {
        const UtcMoment m = SecondsToMoment(s);
        input.day = m.day;
        input.month = m.month;
        input.year = m.year;
        input.hour = m.hour;
        input.minute = m.minute;
        input.second = m.second;
        loop.Compute(input);
    }
    const reference::EarthTrack::Counts one = loop.counts();
    ASSERT_EQ(one.direct, 1);
    ASSERT_EQ(one.interpolated, range.Rows() - 1);

    for (const int jobs : {1, 2, 3}) {
        reference::EarthTrack::Counts counts;
        SeriesOptions options{jobs, SeriesOptions::kDefaultBlockRows};
        options.with_reference = true;
        options.reference_counts = &counts;
        const Collected c = Collect(range, options);
        EXPECT_TRUE(c.complete) << c.error;
        EXPECT_EQ(counts.direct, 1) << jobs;
        EXPECT_EQ(counts.interpolated, range.Rows() - 1) << jobs;
        if (jobs == 1) {
            EXPECT_EQ(counts.nodes, one.nodes);
        } else {
            // At most the four nodes around the start of each block again; how many the
            // workers share depends on the threads' timing.
            const std::int64_t blocks = (range.Rows() + SeriesOptions::kDefaultBlockRows - 1) /
                                        SeriesOptions::kDefaultBlockRows;
            EXPECT_LE(counts.nodes, one.nodes + 4 * (blocks - 1)) << jobs;
        }
    }
}

// Each thread has its own floating-point unit state: the workers take the caller's
// rounding and start with clear flags.
TEST(SeriesRunTest, WorkersRunInTheCallersFloatingPointEnvironment) {
    const SeriesRange range = Minutes("2020-03-20 00:00:00", 400);
    const SeriesRowWriter record_rounding = [](const SeriesRow&, SeriesBlock& block) {
        block.numbers.push_back(std::fegetround());
    };
    for (const int rounding : {FE_TONEAREST, FE_UPWARD}) {
        ASSERT_EQ(std::fesetround(rounding), 0);
        std::feraiseexcept(FE_OVERFLOW);  // left over in the caller: no row may see it
        std::vector<double> seen;
        bool complete = false;
        try {
            complete =
                RunSeries(range, kPlace, false, LocaleFormats{}, {3, 50}, StopToken(),
                          record_rounding, [&seen](const SeriesBlock& block) {
                              seen.insert(seen.end(), block.numbers.begin(), block.numbers.end());
                              return true;
                          });
        } catch (const Error& e) {
            ADD_FAILURE() << e.what();
        }
        std::fesetround(FE_TONEAREST);
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_TRUE(complete);
        ASSERT_EQ(seen.size(), 400u);
        for (const double r : seen) ASSERT_EQ(r, rounding);
    }
}

}  // namespace
}  // namespace zx
