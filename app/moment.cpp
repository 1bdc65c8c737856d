// Moments of Universal Time: strict ISO 8601 parsing, the proleptic Gregorian day count
// and series steps, all in integer arithmetic.
//
// The day count shifts the year to start in March, so the leap day is the last day of
// a shifted year and a 400-year era always has 146097 days; days are counted from
// 0000-03-01 and then moved to 0001-01-01.
#include "app/moment.h"

#include <array>
#include <charconv>
#include <limits>

namespace zx {

namespace {

constexpr int kMinYear = 1;
constexpr int kMaxYear = 9999;
constexpr std::int64_t kDaysPerEra = 146097;  // days in 400 Gregorian years
constexpr std::int64_t kYearsPerEra = 400;
// Days from 0000-03-01 (day 0 of the March-based count) to 0001-01-01.
constexpr std::int64_t kDaysToFirstJanuaryYear1 = 306;

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// Reads exactly `width` decimal digits at text[pos].
bool ReadDigits(std::string_view text, std::size_t pos, std::size_t width, int& value) {
    if (pos + width > text.size()) return false;
    value = 0;
    for (std::size_t i = pos; i < pos + width; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// Days since 0000-03-01 of a date; March-based years, so February comes last.
std::int64_t DaysFromMarchEpoch(int year, int month, int day) {
    const std::int64_t y = month <= 2 ? year - 1 : year;
    const std::int64_t era = y / kYearsPerEra;  // y >= 0 for the years 1 to 9999
    const std::int64_t year_of_era = y - era * kYearsPerEra;
    const std::int64_t shifted_month = month > 2 ? month - 3 : month + 9;  // March = 0
    const std::int64_t day_of_year = (153 * shifted_month + 2) / 5 + day - 1;
    const std::int64_t day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * kDaysPerEra + day_of_era;
}

}  // namespace

std::optional<UtcMoment> ParseMoment(std::string_view text) {
    if (!text.empty() && text.back() == 'Z') text.remove_suffix(1);
    // YYYY-MM-DD?HH:MM:SS
    constexpr std::size_t kLength = 19;
    if (text.size() != kLength || text[4] != '-' || text[7] != '-' ||
        (text[10] != ' ' && text[10] != 'T') || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    UtcMoment m;
    if (!ReadDigits(text, 0, 4, m.year) || !ReadDigits(text, 5, 2, m.month) ||
        !ReadDigits(text, 8, 2, m.day) || !ReadDigits(text, 11, 2, m.hour) ||
        !ReadDigits(text, 14, 2, m.minute) || !ReadDigits(text, 17, 2, m.second)) {
        return std::nullopt;
    }
    if (m.year < kMinYear || m.year > kMaxYear || m.month < 1 || m.month > 12 || m.day < 1 ||
        m.day > DaysInMonth(m.year, m.month) || m.hour > 23 || m.minute > 59 || m.second > 59) {
        return std::nullopt;
    }
    return m;
}

std::int64_t MomentToSeconds(const UtcMoment& m) {
    const std::int64_t days = DaysFromMarchEpoch(m.year, m.month, m.day) - kDaysToFirstJanuaryYear1;
    return days * kSecondsPerDay + m.hour * kSecondsPerHour + m.minute * kSecondsPerMinute +
           m.second;
}

UtcMoment SecondsToMoment(std::int64_t seconds) {
    const std::int64_t days = seconds / kSecondsPerDay;  // seconds >= 0
    const std::int64_t second_of_day = seconds - days * kSecondsPerDay;

    const std::int64_t march_days = days + kDaysToFirstJanuaryYear1;
    const std::int64_t era = march_days / kDaysPerEra;
    const std::int64_t day_of_era = march_days - era * kDaysPerEra;
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;  // March = 0
    const std::int64_t month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;

    UtcMoment m;
    m.year = static_cast<int>(era * kYearsPerEra + year_of_era + (month <= 2 ? 1 : 0));
    m.month = static_cast<int>(month);
    m.day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
    m.hour = static_cast<int>(second_of_day / kSecondsPerHour);
    m.minute = static_cast<int>(second_of_day % kSecondsPerHour / kSecondsPerMinute);
    m.second = static_cast<int>(second_of_day % kSecondsPerMinute);
    return m;
}

std::string MomentToIsoText(const UtcMoment& m) {
    const MomentIsoChars chars = MomentToIsoChars(m);
    return std::string(chars.data(), chars.size());
}

MomentIsoChars MomentToIsoChars(const UtcMoment& m) {
    // Written digit by digit: this runs once per row of a table.
    MomentIsoChars c{'0', '0', '0', '0', '-', '0', '0', '-', '0', '0',
                     'T', '0', '0', ':', '0', '0', ':', '0', '0', 'Z'};
    const auto put = [&c](std::size_t end, int value, int digits) {
        for (int i = 0; i < digits; ++i, value /= 10) {
            c[end - static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
        }
    };
    put(3, m.year, 4);
    put(6, m.month, 2);
    put(9, m.day, 2);
    put(12, m.hour, 2);
    put(15, m.minute, 2);
    put(18, m.second, 2);
    return c;
}

std::string MomentToDisplayText(const UtcMoment& m) {
    MomentIsoChars c = MomentToIsoChars(m);
    c[10] = ' ';
    return std::string(c.data(), c.size() - 1);  // without the "Z"
}

std::optional<std::int64_t> ParseStepSeconds(std::string_view text) {
    if (text.size() < 2) return std::nullopt;
    std::int64_t unit_s = 0;
    switch (text.back()) {
        case 's':
            unit_s = 1;
            break;
        case 'm':
            unit_s = kSecondsPerMinute;
            break;
        case 'h':
            unit_s = kSecondsPerHour;
            break;
        case 'd':
            unit_s = kSecondsPerDay;
            break;
        default:
            return std::nullopt;
    }
    const std::string_view digits = text.substr(0, text.size() - 1);
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    std::uint64_t count = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    if (error != std::errc() || end != digits.data() + digits.size() || count == 0) {
        return std::nullopt;
    }
    // Longer than the whole time line cannot be a step of any series.
    const UtcMoment last{kMaxYear, 12, 31, 23, 59, 59};
    const auto longest_s = static_cast<std::uint64_t>(MomentToSeconds(last) + 1);
    if (count > longest_s / static_cast<std::uint64_t>(unit_s)) return std::nullopt;
    return static_cast<std::int64_t>(count) * unit_s;
}

}  // namespace zx
