// Fuzz target: TextToInteger on arbitrary bytes.
//
// Each input is one field text. It must either convert or fail with exactly
// "'<text>' is not a valid integer value", the whole text quoted byte for byte (up to a
// NUL byte, where what() ends). On top of that the decimal and hex forms are checked
// against std::from_chars both ways: an accepted text has the value its digits spell,
// and a text of spaces, an optional sign and decimal digits in the 32-bit range, or of
// "$" or "0x" and one to eight hex digits, is accepted.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "runtime/conversions.h"
#include "runtime/error.h"
#include "runtime/float_model.h"

namespace {

constexpr std::size_t kMaxHexDigits = 8;

struct Expectation {
    std::optional<std::int32_t> value;  // what the text spells, if it is one of the forms
    bool must_accept = false;           // the form is one the program has to take
};

std::string_view WithoutLeadingSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// The value of a text of one of the plain forms, read by the standard library.
Expectation Reference(std::string_view text) {
    const std::string_view rest = WithoutLeadingSpaces(text);
    Expectation expected;
    std::string_view digits;
    int base = 10;
    bool documented_form = true;
    if (rest.starts_with('$')) {
        digits = rest.substr(1);
        base = 16;
    } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
        digits = rest.substr(2);
        base = 16;
        documented_form = rest[1] == 'x';  // "0X" may be taken too, but need not be
    } else {
        // from_chars takes "-" but not "+"; "+-5" is no number.
        if (rest.starts_with("+-")) return expected;
        digits = rest.starts_with('+') ? rest.substr(1) : rest;
    }
    if (digits.empty()) return expected;
    const char* end = digits.data() + digits.size();
    if (base == 16) {
        if (digits.size() > kMaxHexDigits || digits.starts_with('-') || digits.starts_with('+')) {
            return expected;
        }
        std::uint32_t pattern = 0;
        const auto [ptr, ec] = std::from_chars(digits.data(), end, pattern, 16);
        if (ec != std::errc() || ptr != end) return expected;
        expected.value = static_cast<std::int32_t>(pattern);
    } else {
        std::int32_t value = 0;
        const auto [ptr, ec] = std::from_chars(digits.data(), end, value, 10);
        if (ec != std::errc() || ptr != end) return expected;
        expected.value = value;
    }
    expected.must_accept = documented_form;
    return expected;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zx::InitFloatingPoint();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Expectation expected = Reference(text);
    try {
        const std::int32_t value = zx::TextToInteger(text);
        if (expected.value && *expected.value != value) {
            zx::fuzz::Fail("accepted with a value other than its digits spell", text);
        }
        if (zx::TextToInteger(zx::IntegerToText(value)) != value) {
            zx::fuzz::Fail("the decimal text of the value does not read back", text);
        }
    } catch (const zx::Error& error) {
        if (!zx::fuzz::MessageIs(error.what(), zx::fuzz::IntegerMessage(text))) {
            zx::fuzz::Fail("unexpected message", error.what());
        }
        if (expected.must_accept) zx::fuzz::Fail("a valid integer text was rejected", text);
    }
    zx::fuzz::ExpectFloatFlagsClear(text);
    return 0;
}
