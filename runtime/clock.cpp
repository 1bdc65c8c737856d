// ClockDate and ClockNow: the computer's local date and time as DateTimeValue.
//
// The system clock is read to the millisecond and broken down by localtime_r, the
// machine's own time zone; nothing converts it to Universal Time. A leap second
// (tm_sec = 60) is shown as second 59. Should the breakdown fail, which a real clock
// never makes it do, the value is 0 (30 December 1899, midnight).
//
// The encoding checks the floating-point flags, so it starts by clearing them: flags
// left raised by whatever ran before (in the window, the toolkit's own code) are not an
// error of the clock's.
#include <chrono>
#include <ctime>

#include "runtime/date_time.h"
#include "runtime/float_model.h"

namespace zx {

namespace {

constexpr int kTmYearBase = 1900;
constexpr int kLastSecond = 59;
constexpr long long kMillisecondsPerSecond = 1000;

bool ReadLocalClock(CalendarDate* date, TimeOfDay* time) {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    const long long ms = std::chrono::floor<std::chrono::milliseconds>(since_epoch).count();
    long long seconds = ms / kMillisecondsPerSecond;
    long long millisecond = ms % kMillisecondsPerSecond;
    if (millisecond < 0) {
        millisecond += kMillisecondsPerSecond;
        --seconds;
    }
    const auto clock_seconds = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&clock_seconds, &local) == nullptr) return false;
    *date = {local.tm_year + kTmYearBase, local.tm_mon + 1, local.tm_mday};
    *time = {local.tm_hour, local.tm_min, local.tm_sec > kLastSecond ? kLastSecond : local.tm_sec,
             static_cast<int>(millisecond)};
    return true;
}

}  // namespace

DateTimeValue ClockDate() {
    CalendarDate date;
    TimeOfDay time;
    if (!ReadLocalClock(&date, &time)) return 0.0;
    ClearFloatFlags();
    return EncodeDateValue(date.year, date.month, date.day);
}

DateTimeValue ClockNow() {
    CalendarDate date;
    TimeOfDay time;
    if (!ReadLocalClock(&date, &time)) return 0.0;
    ClearFloatFlags();
    return EncodeDateTimeValue(date, time);
}

}  // namespace zx
