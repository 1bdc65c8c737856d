// The user's number, date and time settings: the only settings from outside.
#pragma once

#include <string>

namespace zx {

struct LocaleFormats {
    // The decimal separator, UTF-8 (one character in every real locale).
    std::string decimal_separator = ".";
    // POSIX strftime-style patterns, as nl_langinfo(D_FMT) and nl_langinfo(T_FMT) give them.
    std::string short_date_pattern = "%m/%d/%y";
    std::string long_time_pattern = "%H:%M:%S";
    // Texts for %p in a 12-hour time pattern.
    std::string am_text = "AM";
    std::string pm_text = "PM";
};

// Reads the formats of the environment's POSIX locale: LC_ALL, then LC_NUMERIC for the
// separator and LC_TIME for the patterns, then LANG. A locale that is not installed
// reads as the C locale. Touches no global C-library locale state, so it may be called
// again whenever the system announces changed settings.
LocaleFormats ReadLocaleFormats();

}  // namespace zx
