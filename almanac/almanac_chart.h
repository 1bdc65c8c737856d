// What the almanac's year chart needs of each day: the light bands over the local clock
// hours and the sunrise, sunset and transit lines. Qt-free; plot/ draws it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "almanac/almanac.h"
#include "almanac/tz/time_zone.h"

namespace zx {

// Bands: 0 night, 1 astronomical, 2 nautical, 3 civil twilight, 4 day.
struct AlmanacChartDay {
    std::int64_t date_s = 0;  // 00:00 of the date on the time line
    std::uint8_t start_band = 0;
    struct Change {
        float hour = 0;  // local clock hours since 00:00 of the date
        std::uint8_t band = 0;
    };
    std::vector<Change> changes;  // in time order
    // The day's first events, local clock hours; NaN when there is none.
    float sunrise_h = 0, sunset_h = 0, transit_h = 0;
};

struct AlmanacChartData {
    std::vector<AlmanacChartDay> days;
    std::string longitude, latitude, height;  // as entered
    std::string zone;                         // empty for UTC
};

AlmanacChartDay MakeAlmanacChartDay(const AlmanacDay& day, const TimeZone& zone);

}  // namespace zx
