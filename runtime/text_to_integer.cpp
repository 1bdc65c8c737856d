// TextToInteger: a field's text as a signed 32-bit integer.
//
// Accepted: leading blanks (spaces), then either an optional "+" or "-" and decimal
// digits, or "$", "0x" or "0X" and one to eight hex digits; nothing after, trailing
// blanks included. Decimal values must lie in -2147483648..2147483647 (leading zeros
// are fine). Eight hex digits are the 32-bit pattern, so "$FFFFFFFF" is -1; a sign
// before a hex prefix is rejected. Anything else: "'<text>' is not a valid integer
// value", with the whole text as given.
#include <cstdint>

#include "runtime/conversions.h"
#include "runtime/error.h"

namespace zx {

namespace {

constexpr int kMaxHexDigits = 8;
constexpr std::int64_t kLargestMagnitude = 2147483648;  // of -2^31; 2^31 - 1 when positive

[[noreturn]] void RejectInteger(std::string_view text) {
    throw Error("'" + std::string(text) + "' is not a valid integer value");
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::int32_t TextToInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const std::string_view rest = text.substr(i);

    std::size_t hex_start = 0;
    if (rest.starts_with('$')) {
        hex_start = 1;
    } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
        hex_start = 2;
    }
    if (hex_start != 0) {
        const std::string_view digits = rest.substr(hex_start);
        if (digits.empty() || digits.size() > kMaxHexDigits) RejectInteger(text);
        std::uint32_t pattern = 0;
        for (const char c : digits) {
            const int digit = HexDigitValue(c);
            if (digit < 0) RejectInteger(text);
            pattern = (pattern << 4) | static_cast<std::uint32_t>(digit);
        }
        return static_cast<std::int32_t>(pattern);
    }

    std::size_t j = 0;
    bool negative = false;
    if (j < rest.size() && (rest[j] == '+' || rest[j] == '-')) {
        negative = rest[j] == '-';
        ++j;
    }
    if (j == rest.size()) RejectInteger(text);
    std::int64_t magnitude = 0;
    for (; j < rest.size(); ++j) {
        const char c = rest[j];
        if (c < '0' || c > '9') RejectInteger(text);
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > kLargestMagnitude) RejectInteger(text);
    }
    if (!negative && magnitude == kLargestMagnitude) RejectInteger(text);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace zx
