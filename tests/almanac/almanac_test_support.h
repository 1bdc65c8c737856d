// The fixtures of the almanac tests: a date on the time line and a zone by its name.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "almanac/tz/time_zone.h"
#include "runtime/moment.h"

namespace zx::test {

// 00:00 of a date "YYYY-MM-DD" on the time line.
inline std::int64_t Date(const char* date) {
    return MomentToSeconds(*ParseMoment(std::string(date) + " 00:00:00"));
}

// The zone of the system's database; a zone that does not load fails the test and gives
// UTC.
inline TimeZone Zone(const char* name) {
    std::string error;
    std::optional<TimeZone> zone = TimeZone::Load(name, error);
    EXPECT_TRUE(zone.has_value()) << error;
    return zone.value_or(TimeZone());
}

}  // namespace zx::test
