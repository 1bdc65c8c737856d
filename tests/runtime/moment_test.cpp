#include "runtime/moment.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace zx {
namespace {

TEST(TableMomentTest, ParsesStrictIso8601Only) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"2020-03-20 12:34:56", true},
        {"2020-03-20T12:34:56", true},
        {"2020-03-20T12:34:56Z", true},
        {"2000-02-29 00:00:00", true},   // divisible by 400: leap year
        {"0001-01-01 00:00:00", true},   // first moment of the time line
        {"9999-12-31 23:59:59", true},   // last
        {"1900-02-29 00:00:00", false},  // divisible by 100: no leap year
        // Before 15 October 1582 the Julian calendar: a leap day every fourth year.
        {"1500-02-29 00:00:00", true},
        {"1501-02-29 00:00:00", false},
        {"1700-02-29 00:00:00", false},
        {"1582-10-04 23:59:59", true},
        {"1582-10-10 00:00:00", true},  // a Julian date, the same day as 1582-10-20
        {"1582-10-15 00:00:00", true},
        {"1582-10-32 00:00:00", false},
        {"2021-02-29 00:00:00", false},
        {"2020-04-31 00:00:00", false},
        {"2020-13-01 00:00:00", false},
        {"2020-00-10 00:00:00", false},
        {"2020-01-00 00:00:00", false},
        {"0000-01-01 00:00:00", false},
        {"10000-01-01 00:00:00", false},
        {"2020-03-20 24:00:00", false},
        {"2020-03-20 23:60:00", false},
        {"2020-03-20 23:59:60", false},  // no leap seconds
        {"2020-3-20 12:00:00", false},
        {"2020-03-20 12:00", false},
        {"2020-03-20", false},
        {"2020-03-20  12:00:00", false},
        {" 2020-03-20 12:00:00", false},
        {"2020-03-20 12:00:00 ", false},
        {"2020-03-20t12:00:00", false},
        {"2020/03/20 12:00:00", false},
        {"2020-03-20 12:00:00ZZ", false},
        {"2020-03-20 12:00:00+01:00", false},
        {"+020-03-20 12:00:00", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseMoment(c.text).has_value(), c.valid) << "'" << c.text << "'";
    }
    const UtcMoment m = *ParseMoment("2020-03-20T12:34:56Z");
    EXPECT_EQ(MomentToIsoText(m), "2020-03-20T12:34:56Z");
    EXPECT_EQ(MomentToDisplayText(m), "2020-03-20 12:34:56");
}

TEST(TableMomentTest, TimeLineHasKnownEpochsAndRoundTrips) {
    struct Case {
        const char* text;
        std::int64_t seconds;
    };
    const Case cases[] = {
        {"0001-01-01 00:00:00", 0},
        {"0001-01-02 00:00:01", 86401},
        {"0001-03-01 00:00:00", 59 * 86400LL},
        // Julian 0001-01-01 is two days before proleptic Gregorian 0001-01-01, whose
        // Unix epoch second is 62135596800.
        {"1970-01-01 00:00:00", 62135769600LL},  // the Unix epoch
        {"2000-03-01 00:00:00", 63087638400LL},  // the day after a 400-year leap day
        {"1582-10-04 23:59:59", 49916476799LL},  // JD 2299160.4999884: Julian
        {"1582-10-15 00:00:00", 49916476800LL},  // JD 2299160.5: the next second
        {"9999-12-31 23:59:59", 315538070399LL},
    };
    for (const Case& c : cases) {
        const UtcMoment m = *ParseMoment(c.text);
        EXPECT_EQ(MomentToSeconds(m), c.seconds) << c.text;
        EXPECT_EQ(MomentToDisplayText(SecondsToMoment(c.seconds)), c.text);
    }
    // 5 to 14 October 1582 are Julian dates: the days that are 15 to 24 October Gregorian.
    const std::int64_t julian_s = MomentToSeconds(*ParseMoment("1582-10-10 06:00:00"));
    EXPECT_EQ(julian_s, MomentToSeconds(*ParseMoment("1582-10-20 06:00:00")));
    EXPECT_EQ(MomentToDisplayText(SecondsToMoment(julian_s)), "1582-10-20 06:00:00");
}

// Every day from 0001-01-01 to 9999-12-31, against a calendar counted day by day:
// Julian leap years up to 1582, 1582-10-04 followed by 1582-10-15, Gregorian ones after.
TEST(TableMomentTest, EveryDayOfTheTimeLineFollowsTheCalendar) {
    const auto leap = [](int y) {
        if (y <= 1582) return y % 4 == 0;
        return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    };
    const std::array<int, 12> lengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int year = 1, month = 1, day = 1;
    for (std::int64_t d = 0;; ++d) {
        const std::int64_t seconds = d * kSecondsPerDay + 12 * kSecondsPerHour + 34;
        const UtcMoment m = SecondsToMoment(seconds);
        if (m.year != year || m.month != month || m.day != day || m.hour != 12 || m.second != 34) {
            FAIL() << "day " << d << " gives " << MomentToDisplayText(m) << ", want " << year << "-"
                   << month << "-" << day;
        }
        if (MomentToSeconds(m) != seconds) FAIL() << "day " << d << " does not round-trip";
        const int length =
            month == 2 && leap(year) ? 29 : lengths[static_cast<std::size_t>(month - 1)];
        if (year == 1582 && month == 10 && day == 4) {
            day = 15;
        } else if (++day > length) {
            day = 1;
            if (++month > 12) {
                month = 1;
                if (++year > 9999) break;
            }
        }
    }
}

TEST(TableMomentTest, StepsArePositiveWholeNumbersWithAUnit) {
    struct Case {
        const char* text;
        std::int64_t seconds;  // 0: rejected
    };
    const Case cases[] = {
        {"1s", 1},
        {"10m", 600},
        {"2h", 7200},
        {"1d", 86400},
        {"007m", 420},
        {"3652061d", 3652061 * 86400LL},  // the whole time line
        {"0s", 0},
        {"0m", 0},
        {"-5m", 0},
        {"+5m", 0},
        {"5", 0},
        {"m", 0},
        {"", 0},
        {"1.5h", 0},
        {"10M", 0},
        {"10 m", 0},
        {" 10m", 0},
        {"10min", 0},
        {"3652062d", 0},  // longer than the time line
        {"99999999999999999999s", 0},
    };
    for (const Case& c : cases) {
        const std::optional<std::int64_t> step = ParseStepSeconds(c.text);
        EXPECT_EQ(step.value_or(0), c.seconds) << "'" << c.text << "'";
    }
}

}  // namespace
}  // namespace zx
