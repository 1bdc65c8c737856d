// The fixtures of the almanac tests: a date on the time line, a zone by its name, and the
// days of an almanac with their rows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "almanac/almanac.h"
#include "almanac/almanac_sun.h"
#include "almanac/tz/time_zone.h"
#include "reference/observer_place.h"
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

// A day of the almanac and its row.
struct Day {
    AlmanacDay day;
    AlmanacRow row;
};

// The days from one date to another, both inclusive, at a place at sea level.
inline std::vector<Day> Almanac(double longitude_deg, double latitude_deg, const char* from,
                                const char* to, const TimeZone& zone = TimeZone()) {
    InterpolatedSun sun(reference::MakeObserverPlace(longitude_deg, latitude_deg, 0));
    std::vector<Day> days;
    RunAlmanac(Date(from), Date(to), zone, sun, [&](const AlmanacDay& day, const AlmanacDay&) {
        days.push_back({day, MakeAlmanacRow(day, zone)});
        return true;
    });
    return days;
}

}  // namespace zx::test
