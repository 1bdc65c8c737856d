// The option loop that `zenitrix report` and `zenitrix table` share: "--name TEXT" or
// "--name=TEXT" for text options, "--kronos" and "--reference" as flags, "--help" or "-h".
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "io/terminal_text.h"

namespace zx {

template <class Target>
struct TextOption {
    std::string_view name;
    std::string Target::*field;
};

enum class OptionsResult { kParsed, kHelp, kUsageError };

// Fills target's text fields and given[k] for each option found, sets kronos for
// "--kronos" and *reference for "--reference" (an unknown option when reference is null).
// On kUsageError, problem says what is wrong with the command line.
template <class Target, std::size_t N>
OptionsResult ParseCommandOptions(const std::vector<std::string>& args,
                                  const std::array<TextOption<Target>, N>& options, Target& target,
                                  std::array<bool, N>& given, bool& kronos, std::string& problem,
                                  bool* reference = nullptr) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") return OptionsResult::kHelp;
        if (arg == "--kronos") {
            kronos = true;
            continue;
        }
        if (arg == "--reference" && reference != nullptr) {
            *reference = true;
            continue;
        }
        bool known = false;
        for (std::size_t k = 0; k < N && !known; ++k) {
            const std::string_view name = options[k].name;
            if (arg == name) {
                if (i + 1 >= args.size()) {
                    problem = "option " + std::string(name) + " needs a text";
                    return OptionsResult::kUsageError;
                }
                target.*options[k].field = args[++i];
            } else if (arg.size() > name.size() && arg.substr(0, name.size()) == name &&
                       arg[name.size()] == '=') {
                target.*options[k].field = std::string(arg.substr(name.size() + 1));
            } else {
                continue;
            }
            given[k] = true;
            known = true;
        }
        if (!known) {
            problem =
                (arg.empty() || arg[0] != '-' ? "unexpected argument '" : "unknown option '") +
                TerminalText(arg) + "'";
            return OptionsResult::kUsageError;
        }
    }
    return OptionsResult::kParsed;
}

// "option --name is required" for the first of the required options not given; empty
// when all were given.
template <class Target, std::size_t N>
std::string MissingOptionProblem(const std::array<TextOption<Target>, N>& options,
                                 const std::array<bool, N>& given,
                                 std::initializer_list<std::size_t> required) {
    for (const std::size_t k : required) {
        if (!given[k]) return "option " + std::string(options[k].name) + " is required";
    }
    return {};
}

}  // namespace zx
