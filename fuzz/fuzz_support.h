// What the fuzz targets share: the locale settings an input picks from, the check
// that the floating-point unit is left clean, and how a broken invariant is reported
// (a message on stderr, then abort(), so that libFuzzer keeps the input as a crash).
#pragma once

#include <array>
#include <cfenv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/locale_formats.h"

namespace zx::fuzz {

// Fixed copies of what ReadLocaleFormats gives under four real locales, so that a crash
// input replays the same way on any machine, whatever locales it has installed:
// C (point, two-digit year), de_DE (comma, "%T"), en_US (point, 12-hour "%r") and
// ps_AF (the two-byte separator U+066B and a date pattern with literal words and "%B").
inline const std::array<LocaleFormats, 4> kLocales = {{
    {".", "%m/%d/%y", "%H:%M:%S", "AM", "PM"},
    {",", "%d.%m.%Y", "%T", "", ""},
    {".", "%m/%d/%Y", "%r", "AM", "PM"},
    {"\xD9\xAB", "\xD8\xAF %Y \xD8\xAF %B %e", "%H:%M:%S", "\xD8\xBA.\xD9\x85.",
     "\xD8\xBA.\xD9\x88."},
}};

inline const LocaleFormats& LocaleFromByte(std::uint8_t choice) {
    return kLocales[choice % kLocales.size()];
}

// Whether a text holds a C0 control character or DEL: a message that echoes input must
// have escaped them all.
inline bool HasRawControl(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return true;
    }
    return false;
}

[[noreturn]] inline void Fail(std::string_view what, std::string_view detail) {
    std::fprintf(stderr, "\nInvariant violated: %.*s\n[%.*s]\n", static_cast<int>(what.size()),
                 what.data(), static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// Every call into the program must leave the invalid, division-by-zero and overflow
// flags clear, whether it returned or threw: a flag left set would surface as a false
// error in the next run.
inline void ExpectFloatFlagsClear(std::string_view after) {
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    if (raised == 0) return;
    std::string names;
    if (raised & FE_INVALID) names += " invalid";
    if (raised & FE_DIVBYZERO) names += " division-by-zero";
    if (raised & FE_OVERFLOW) names += " overflow";
    Fail("floating-point flags left raised:" + names, after);
}

// Whether an error's what() is the expected message. what() is a C string, so a field
// text with a NUL byte in it can be compared only up to that byte.
inline bool MessageIs(const char* what, const std::string& expected) {
    return std::string_view(what) == std::string_view(expected).substr(0, expected.find('\0'));
}

inline std::string IntegerMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid integer value";
}

inline std::string RealMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid floating point value";
}

}  // namespace zx::fuzz
