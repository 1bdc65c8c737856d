// TakeDut1Option and ParseDut1.
#include "app/dut1_option.h"

#include <cmath>

#include "io/terminal_text.h"
#include "runtime/conversions.h"
#include "runtime/error.h"

namespace zx {

namespace {

constexpr std::string_view kName = "--dut1";

}  // namespace

bool TakeDut1Option(std::vector<std::string>& args, std::optional<std::string>& text,
                    std::string& problem) {
    std::vector<std::string> rest;
    rest.reserve(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == kName) {
            if (i + 1 >= args.size()) {
                problem = "option --dut1 needs a text";
                return false;
            }
            text = args[++i];
        } else if (arg.size() > kName.size() && arg.substr(0, kName.size()) == kName &&
                   arg[kName.size()] == '=') {
            text = std::string(arg.substr(kName.size() + 1));
        } else {
            rest.push_back(args[i]);
        }
    }
    args = std::move(rest);
    return true;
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
