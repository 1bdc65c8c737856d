// --dut1 SECONDS, UT1 - UTC, for `report --reference`, `table --reference` and
// `almanac`: the reference takes UTC as UT1 unless told the difference, which the IERS
// keeps below 0.9 s (Bulletin A publishes it).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/locale_formats.h"

namespace zx {

inline constexpr double kMaxDut1S = 0.9;  // seconds

// The text of --dut1 when it is not given: "0", UT1 taken as UTC.
std::string DefaultDut1Text(const LocaleFormats& formats);

// The seconds of text, read as the place texts are (the locale's decimal separator),
// from -0.9 to 0.9; no value, with problem set, otherwise.
std::optional<double> ParseDut1(const std::string& text, const LocaleFormats& formats,
                                std::string& problem);

}  // namespace zx
