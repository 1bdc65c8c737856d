// Fuzz target: TextToReal on arbitrary bytes under one of four locales.
//
// The first byte picks the locale (and with it the decimal separator), the rest is the
// field text. The text must either convert to a finite extended value or fail with
// exactly "'<text>' is not a valid floating point value" (compared up to a NUL byte).
// An accepted text holds at least one digit and nothing but blanks, signs, digits, "E"
// or "e" and the locale's separator, so none of the C library's other forms ("inf",
// "nan", hex floats) slips through.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "runtime/conversions.h"
#include "runtime/error.h"
#include "runtime/float_model.h"

namespace {

bool HoldsOnlyRealCharacters(std::string_view text, std::string_view separator) {
    bool digit_seen = false;
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i).starts_with(separator)) {
            i += separator.size();
            continue;
        }
        const char c = text[i++];
        if (c >= '0' && c <= '9') {
            digit_seen = true;
        } else if (c != ' ' && c != '+' && c != '-' && c != 'e' && c != 'E') {
            return false;
        }
    }
    return digit_seen;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zx::InitFloatingPoint();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const zx::LocaleFormats& formats = zx::fuzz::LocaleFromByte(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        const long double value = zx::TextToReal(text, formats);
        if (!std::isfinite(value)) zx::fuzz::Fail("accepted as a value that is not finite", text);
        if (!HoldsOnlyRealCharacters(text, formats.decimal_separator)) {
            zx::fuzz::Fail("accepted a text that is no decimal number", text);
        }
    } catch (const zx::Error& error) {
        if (!zx::fuzz::MessageIs(error.what(), zx::fuzz::RealMessage(text))) {
            zx::fuzz::Fail("unexpected message", error.what());
        }
    }
    zx::fuzz::ExpectFloatFlagsClear(text);
    return 0;
}
