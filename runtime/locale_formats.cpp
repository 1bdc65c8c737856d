// ReadLocaleFormats: the decimal separator and the date and time patterns of the
// environment's POSIX locale.
//
// newlocale(..., "", ...) resolves LC_ALL, then LC_NUMERIC or LC_TIME, then LANG, as
// setlocale would, but into a private locale object: the global locale is never read
// or changed. A category whose locale is not installed reads as "C". Empty answers
// fall back to the C locale's values, so no pattern or separator is ever empty.
#include "runtime/locale_formats.h"

#include <langinfo.h>
#include <locale.h>

namespace zx {

namespace {

constexpr const char* kFallbackSeparator = ".";
constexpr const char* kFallbackDatePattern = "%m/%d/%y";
constexpr const char* kFallbackTimePattern = "%H:%M:%S";

// The environment's locale for one category, or "C" if it is not installed.
locale_t OpenEnvironmentLocale(int category_mask) {
    const auto none = static_cast<locale_t>(nullptr);
    locale_t locale = newlocale(category_mask, "", none);
    if (locale == none) locale = newlocale(category_mask, "C", none);
    return locale;
}

std::string Item(nl_item item, locale_t locale) {
    const char* text = nl_langinfo_l(item, locale);
    return text != nullptr ? std::string(text) : std::string();
}

std::string ItemOr(nl_item item, locale_t locale, const char* fallback) {
    std::string text = Item(item, locale);
    return text.empty() ? std::string(fallback) : text;
}

}  // namespace

LocaleFormats ReadLocaleFormats() {
    LocaleFormats formats;
    const auto none = static_cast<locale_t>(nullptr);
    if (const locale_t numeric = OpenEnvironmentLocale(LC_NUMERIC_MASK); numeric != none) {
        formats.decimal_separator = ItemOr(RADIXCHAR, numeric, kFallbackSeparator);
        freelocale(numeric);
    }
    if (const locale_t time = OpenEnvironmentLocale(LC_TIME_MASK); time != none) {
        formats.short_date_pattern = ItemOr(D_FMT, time, kFallbackDatePattern);
        formats.long_time_pattern = ItemOr(T_FMT, time, kFallbackTimePattern);
        // An empty AM or PM text is the locale's own choice (24-hour locales have none).
        formats.am_text = Item(AM_STR, time);
        formats.pm_text = Item(PM_STR, time);
        freelocale(time);
    }
    return formats;
}

}  // namespace zx
