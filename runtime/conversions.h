// Text and number conversions under a given set of LocaleFormats.
// Every function that can fail throws zx::Error with the exact message below.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/locale_formats.h"

namespace zx {

// "'%s' is not a valid integer value", %s being the whole text.
// Leading blanks, then an optional sign and decimal digits, or "$" or "0x" and one
// to eight hex digits (eight hex digits wrap into the negative range); nothing after;
// signed 32-bit range.
std::int32_t TextToInteger(std::string_view text);

// "'%s' is not a valid floating point value".
// Optional blanks and sign, digits with at most one decimal separator, optional
// exponent ("E" or "e", optional sign, digits), optional blanks; no grouping.
// The result is the extended value nearest to the text; a text beyond the extended
// range is rejected.
long double TextToReal(std::string_view text, const LocaleFormats& formats);

// Decimal digits, "-" if negative.
std::string IntegerToText(std::int64_t value);

// 15 significant digits, halves away from zero on the exact extended value, no
// trailing zeros. Fixed notation for 0 and for 0.0001 <= |x| < 10^15 (after rounding),
// else mantissa, "E", exponent without "+" or leading zeros.
std::string RealToText(long double value, const LocaleFormats& formats);

// The format's one "%.Nf" placeholder becomes the value with N decimals, halves away
// from zero on the exact extended value, the locale's separator, no grouping, and "-"
// only if the rounded value is not zero. The rest of the format is copied.
std::string FormatReal(std::string_view format, long double value, const LocaleFormats& formats);

// The message as the error box shows it: "." appended when the last character sorts
// after ".".
std::string ErrorBoxText(std::string_view message);

}  // namespace zx
