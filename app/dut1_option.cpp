// DefaultDut1Text and ParseDut1.
#include "app/dut1_option.h"

#include <cmath>

#include "io/terminal_text.h"
#include "runtime/conversions.h"
#include "runtime/error.h"

namespace zx {

std::string DefaultDut1Text(const LocaleFormats&) {
    return "0";
}

std::optional<double> ParseDut1(const std::string& text, const LocaleFormats& formats,
                                std::string& problem) {
    long double seconds = 0;
    try {
        seconds = TextToReal(text, formats);
    } catch (const Error& error) {
        problem = "--dut1: " + TerminalMessage(ErrorBoxText(error.what()));
        return std::nullopt;
    }
    if (!(std::fabs(seconds) <= kMaxDut1S)) {
        problem = "--dut1 '" + TerminalText(text) + "' lies outside -0.9 to 0.9 seconds";
        return std::nullopt;
    }
    return static_cast<double>(seconds);
}

}  // namespace zx
