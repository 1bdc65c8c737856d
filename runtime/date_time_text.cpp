// DateToText and TimeToText: a DateTimeValue through the locale's strftime-style
// short date or long time pattern.
//
// The patterns are interpreted here, never by the C library, so the global locale
// plays no part. Conversions: %d %e %m %y %Y %C %H %I %M %S %p, the composites %T
// (%H:%M:%S) %R (%H:%M) %r (%I:%M:%S %p) %D (%m/%d/%y) %F (%Y-%m-%d), and %% %n %t.
// The numbers come out as glibc's strftime writes them (%Y and %C unpadded, %e
// blank-padded); the flags "-" (no padding), "_" (blanks) and "0" (zeros) and the modifiers E and O
// are understood, the modifiers having no effect (ASCII digits only). An unknown
// conversion is copied literally. %p is the locale's AM or PM text.
#include <cstdint>
#include <string_view>

#include "runtime/date_time.h"

namespace zx {

namespace {

constexpr int kNoonHour = 12;
constexpr int kYearsPerCentury = 100;

struct Moment {
    CalendarDate date;
    TimeOfDay time;
};

enum class Padding { kDefault, kNone, kBlanks, kZeros };

void AppendNumber(std::string& out, int value, int width, char default_fill, Padding padding) {
    char digits[12];
    int count = 0;
    auto magnitude =
        static_cast<std::uint32_t>(value < 0 ? -static_cast<std::int64_t>(value) : value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) out += '-';
    char fill = default_fill;
    if (padding == Padding::kBlanks) fill = ' ';
    if (padding == Padding::kZeros) fill = '0';
    if (padding != Padding::kNone) {
        for (int i = count; i < width; ++i) out += fill;
    }
    while (count > 0) out += digits[--count];
}

void Render(std::string_view pattern, const Moment& moment, const LocaleFormats& formats,
            std::string& out) {
    const CalendarDate& date = moment.date;
    const TimeOfDay& time = moment.time;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        const std::size_t start = i;
        Padding padding = Padding::kDefault;
        std::size_t j = i + 1;
        if (j < pattern.size() && (pattern[j] == '-' || pattern[j] == '_' || pattern[j] == '0')) {
            padding = pattern[j] == '-'   ? Padding::kNone
                      : pattern[j] == '_' ? Padding::kBlanks
                                          : Padding::kZeros;
            ++j;
        }
        if (j < pattern.size() && (pattern[j] == 'E' || pattern[j] == 'O')) ++j;
        if (j >= pattern.size()) {
            out.append(pattern.substr(start));
            return;
        }
        const int hour12 = time.hour % kNoonHour == 0 ? kNoonHour : time.hour % kNoonHour;
        switch (pattern[j]) {
            case 'd':
                AppendNumber(out, date.day, 2, '0', padding);
                break;
            case 'e':
                AppendNumber(out, date.day, 2, ' ', padding);
                break;
            case 'm':
                AppendNumber(out, date.month, 2, '0', padding);
                break;
            case 'y':
                AppendNumber(out, date.year % kYearsPerCentury, 2, '0', padding);
                break;
            case 'Y':
                AppendNumber(out, date.year, 1, '0', padding);
                break;
            case 'C':
                AppendNumber(out, date.year / kYearsPerCentury, 1, '0', padding);
                break;
            case 'H':
                AppendNumber(out, time.hour, 2, '0', padding);
                break;
            case 'I':
                AppendNumber(out, hour12, 2, '0', padding);
                break;
            case 'M':
                AppendNumber(out, time.minute, 2, '0', padding);
                break;
            case 'S':
                AppendNumber(out, time.second, 2, '0', padding);
                break;
            case 'p':
                out += time.hour < kNoonHour ? formats.am_text : formats.pm_text;
                break;
            case 'T':
                Render("%H:%M:%S", moment, formats, out);
                break;
            case 'R':
                Render("%H:%M", moment, formats, out);
                break;
            case 'r':
                Render("%I:%M:%S %p", moment, formats, out);
                break;
            case 'D':
                Render("%m/%d/%y", moment, formats, out);
                break;
            case 'F':
                Render("%Y-%m-%d", moment, formats, out);
                break;
            case '%':
                out += '%';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            default:
                out.append(pattern.substr(start, j + 1 - start));
                break;
        }
        i = j;
    }
}

std::string RenderValue(std::string_view pattern, DateTimeValue value,
                        const LocaleFormats& formats) {
    std::string text;
    Render(pattern, Moment{SplitDate(value), SplitTime(value)}, formats, text);
    return text;
}

}  // namespace

std::string DateToText(DateTimeValue value, const LocaleFormats& formats) {
    return RenderValue(formats.short_date_pattern, value, formats);
}

std::string TimeToText(DateTimeValue value, const LocaleFormats& formats) {
    return RenderValue(formats.long_time_pattern, value, formats);
}

}  // namespace zx
