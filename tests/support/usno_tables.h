// The USNO tables of tests/data (phases of the Moon, seasons and the Earth's apsides, UT
// to the minute) and how closely the sky events agree with them.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "almanac/sky_events.h"
#include "runtime/moment.h"

namespace zx::test {

struct UsnoEvent {
    std::int64_t utc_s = 0;  // the minute, on the time line
    SkyEventKind kind = SkyEventKind::kNewMoon;
};

// The events of a table file ("YYYY-MM-DDTHH:MMZ kind" a line, "#" comments); empty
// when the file cannot be read or a line is not of that form.
inline std::vector<UsnoEvent> ReadUsnoTable(const std::string& path) {
    std::ifstream in(path);
    std::vector<UsnoEvent> events;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string when, key;
        words >> when >> key;
        const std::optional<UtcMoment> moment =
            when.size() == 17 ? ParseMoment(when.substr(0, 10) + " " + when.substr(11, 5) + ":00")
                              : std::nullopt;
        std::optional<SkyEventKind> kind;
        for (const SkyEventKindInfo& info : SkyEventKindTable()) {
            if (info.key == key) kind = info.kind;
        }
        if (!moment || !kind) return {};
        events.push_back({MomentToSeconds(*moment), *kind});
    }
    return events;
}

// The table's events of the kinds in [first_year, last_year].
inline std::vector<UsnoEvent> UsnoEventsOf(const std::vector<UsnoEvent>& table,
                                           const SkyEventKindSet& kinds, int first_year,
                                           int last_year) {
    std::vector<UsnoEvent> chosen;
    for (const UsnoEvent& usno : table) {
        const int year = SecondsToMoment(usno.utc_s).year;
        if (kinds[static_cast<std::size_t>(usno.kind)] && year >= first_year && year <= last_year) {
            chosen.push_back(usno);
        }
    }
    return chosen;
}

struct UsnoAgreement {
    int events = 0;       // of the table
    int same_minute = 0;  // ours, rounded to the minute, is the table's (within 30 s)
    int unmatched = 0;    // none of ours of that kind within an hour
    double max_off_s = 0;
    // The same after each year's mean difference is taken out of that year's events: as
    // if our Delta T were the table's (an optimistic bound, fitted to the table itself);
    // what still misses the minute is the model's own scatter.
    int same_minute_year_offset_removed = 0;
};

// Ours against the table's: for each of the table's events, the nearest of ours of the
// same kind.
inline UsnoAgreement CompareWithUsno(const std::vector<UsnoEvent>& table,
                                     const std::vector<SkyEvent>& ours) {
    UsnoAgreement agreement;
    std::map<int, std::vector<double>> offs_by_year;  // of the matched events
    for (const UsnoEvent& usno : table) {
        ++agreement.events;
        std::optional<long double> best;
        for (const SkyEvent& event : ours) {
            if (event.kind != usno.kind) continue;
            const long double off = event.utc_s - static_cast<long double>(usno.utc_s);
            if (!best || std::fabs(off) < std::fabs(*best)) best = off;
        }
        if (!best || std::fabs(*best) > 3600) {
            ++agreement.unmatched;
            continue;
        }
        agreement.max_off_s = std::max(agreement.max_off_s, static_cast<double>(std::fabs(*best)));
        if (std::fabs(*best) < 30) ++agreement.same_minute;
        offs_by_year[SecondsToMoment(usno.utc_s).year].push_back(static_cast<double>(*best));
    }
    for (const auto& [year, offs] : offs_by_year) {
        const double mean =
            std::accumulate(offs.begin(), offs.end(), 0.0) / static_cast<double>(offs.size());
        for (const double off : offs) {
            if (std::fabs(off - mean) < 30) ++agreement.same_minute_year_offset_removed;
        }
    }
    return agreement;
}

// Our events of the kinds in the table over the years it covers.
inline std::vector<SkyEvent> OurEventsForYears(const std::vector<UsnoEvent>& table,
                                               const SkyEventKindSet& kinds) {
    std::vector<SkyEvent> ours;
    std::int64_t last_year = -1;
    for (const UsnoEvent& usno : table) {
        const std::int64_t year = SecondsToMoment(usno.utc_s).year;
        if (year == last_year) continue;
        last_year = year;
        const std::int64_t from_s = MomentToSeconds({static_cast<int>(year), 1, 1, 0, 0, 0});
        const std::vector<SkyEvent> of_year =
            FindSkyEvents(from_s - 86400, from_s + 367 * 86400, kinds, {});  // no eclipses
        ours.insert(ours.end(), of_year.begin(), of_year.end());
    }
    return ours;
}

}  // namespace zx::test
