// FormatReal: a format with one "%.Nf" placeholder, filled with an extended value.
//
// The value is written in fixed notation with N decimals (0 <= N <= 999), rounded
// halves away from zero on the exact extended value, with the locale's separator
// (none when N = 0), no grouping, and "-" only when the rounded value is not zero.
// Values of any size are written with all their integer digits. Infinities and NaN
// are written "INF", "-INF", "NAN". The first "%.Nf" is the placeholder; every other
// byte of the format, UTF-8 and tabs included, is copied unchanged. A format without
// a placeholder is a program error reported like the toolkit's formatter does.
#include <cmath>
#include <cstddef>

#include "runtime/conversions.h"
#include "runtime/error.h"
#include "runtime/scaled_rounding.h"

namespace zx {

namespace {

constexpr int kMaxDecimals = 999;

struct Placeholder {
    std::size_t begin = 0;
    std::size_t end = 0;
    int decimals = 0;
};

// Finds the first "%.<digits>f"; false if there is none.
bool FindPlaceholder(std::string_view format, Placeholder* placeholder) {
    for (std::size_t i = format.find('%'); i != std::string_view::npos;
         i = format.find('%', i + 1)) {
        std::size_t j = i + 1;
        if (j >= format.size() || format[j] != '.') continue;
        ++j;
        int decimals = 0;
        const std::size_t first_digit = j;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9' &&
               decimals <= kMaxDecimals) {
            decimals = decimals * 10 + (format[j] - '0');
            ++j;
        }
        if (j == first_digit || decimals > kMaxDecimals || j >= format.size() || format[j] != 'f') {
            continue;
        }
        *placeholder = {i, j + 1, decimals};
        return true;
    }
    return false;
}

void AppendFixed(long double value, int decimals, const LocaleFormats& formats, std::string& out) {
    if (std::isnan(value)) {
        out += "NAN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-INF" : "INF";
        return;
    }
    const ExtendedParts parts = SplitExtended(value);
    const std::string digits = RoundedScaledDigits(parts, decimals);
    if (parts.negative && digits != "0") out += '-';
    const auto fraction_digits = static_cast<std::size_t>(decimals);
    if (digits.size() <= fraction_digits) {
        out += '0';
        out += formats.decimal_separator;
        out.append(fraction_digits - digits.size(), '0');
        out += digits;
        return;
    }
    const std::size_t integer_digits = digits.size() - fraction_digits;
    out.append(digits, 0, integer_digits);
    if (fraction_digits > 0) {
        out += formats.decimal_separator;
        out.append(digits, integer_digits, fraction_digits);
    }
}

}  // namespace

std::string FormatReal(std::string_view format, long double value, const LocaleFormats& formats) {
    Placeholder placeholder;
    if (!FindPlaceholder(format, &placeholder)) {
        throw Error("Format '" + std::string(format) + "' invalid or incompatible with argument");
    }
    std::string text;
    text.reserve(format.size() + 24);
    text.append(format.substr(0, placeholder.begin));
    AppendFixed(value, placeholder.decimals, formats, text);
    text.append(format.substr(placeholder.end));
    return text;
}

}  // namespace zx
