// The nine field texts a calculation run reads, the place texts the window starts with,
// and the date and time texts that a clock reading or a moment gives. The window, the
// report command and the table command fill their fields through these alone.
#pragma once

#include <string>

#include "runtime/date_time.h"
#include "runtime/locale_formats.h"

namespace zx {

// The current texts of the window's nine input fields.
struct FieldTexts {
    std::string longitude;  // degrees, east positive
    std::string latitude;   // degrees, north positive
    std::string height;     // metres above sea level
    std::string day;
    std::string month;
    std::string year;
    std::string hour;  // Universal Time
    std::string minute;
    std::string second;
};

// The place the window starts with: longitude 12.97 and latitude 50.98 written with the
// locale's decimal separator, height 290.
std::string DefaultLongitudeText(const LocaleFormats& formats);
std::string DefaultLatitudeText(const LocaleFormats& formats);
std::string DefaultHeightText();

// Sets day, month, year, hour, minute and second as the fields hold them: whole
// numbers without leading zeros; the milliseconds are dropped.
void SetDateTimeTexts(FieldTexts& fields, const CalendarDate& date, const TimeOfDay& time);

}  // namespace zx
