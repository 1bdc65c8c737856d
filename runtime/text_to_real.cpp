// TextToReal: a field's text as an extended value.
//
// Accepted: optional blanks (spaces), an optional sign, digits with at most one
// decimal separator (the locale's, and no other: "12.97" fails under a decimal comma)
// and at least one digit, an optional exponent ("E" or "e", optional sign, at least
// one digit), optional blanks. No grouping, hex, INF or NAN.
//
// The syntax is checked here; the value is then read from an ASCII copy with "." by
// strtold_l under a private "C" locale, which gives the extended value nearest to the
// decimal text (round half to even on exact ties) whatever the global locale is.
// Values beyond the extended range (1E5000) are rejected; values that underflow to a
// subnormal or zero are accepted. 1E400 is accepted: it fits in extended, and only
// storing it to double overflows. The overflow flag that strtold_l raises on a
// rejected text is withdrawn so that it cannot surface at a later check.
#include <locale.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime/conversions.h"
#include "runtime/error.h"

namespace zx {

namespace {

[[noreturn]] void RejectReal(std::string_view text) {
    throw Error("'" + std::string(text) + "' is not a valid floating point value");
}

locale_t ClassicLocale() {
    static const locale_t classic = [] {
        const locale_t created = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        if (created == static_cast<locale_t>(nullptr)) {
            std::fputs("zenitrix: cannot create the C locale\n", stderr);
            std::abort();
        }
        return created;
    }();
    return classic;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Copies the digits starting at *i to ascii; returns how many there were.
std::size_t CopyDigits(std::string_view text, std::size_t* i, std::string& ascii) {
    const std::size_t first = *i;
    while (*i < text.size() && IsDigit(text[*i])) ascii += text[(*i)++];
    return *i - first;
}

}  // namespace

long double TextToReal(std::string_view text, const LocaleFormats& formats) {
    std::string ascii;
    ascii.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ascii += text[i++];
    std::size_t mantissa_digits = CopyDigits(text, &i, ascii);
    const std::string& separator = formats.decimal_separator;
    if (!separator.empty() && text.substr(i).starts_with(separator)) {
        ascii += '.';
        i += separator.size();
        mantissa_digits += CopyDigits(text, &i, ascii);
    }
    if (mantissa_digits == 0) RejectReal(text);
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ascii += 'E';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ascii += text[i++];
        if (CopyDigits(text, &i, ascii) == 0) RejectReal(text);
    }
    while (i < text.size() && text[i] == ' ') ++i;
    if (i != text.size()) RejectReal(text);

    std::fexcept_t saved_flags;
    std::fegetexceptflag(&saved_flags, FE_ALL_EXCEPT);
    const long double value = strtold_l(ascii.c_str(), nullptr, ClassicLocale());
    if (std::isinf(value)) {
        std::fesetexceptflag(&saved_flags, FE_ALL_EXCEPT);
        RejectReal(text);
    }
    return value;
}

}  // namespace zx
