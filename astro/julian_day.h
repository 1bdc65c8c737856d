// Julian date of 0 h Universal Time of a calendar date.
#pragma once

#include <cstdint>

namespace zx {

// year counted arithmetically (0 precedes 1), month 1 to 12, day of the month; result in days.
// Dates from 1582-10-15 on are Gregorian, earlier ones Julian. Nothing is checked.
double JulianDay(std::int32_t year, std::int32_t month, std::int32_t day);

}  // namespace zx
