// Fuzz target: the option loop of the commands (ParseCommandOptions) on arbitrary words.
//
// The input is split at NUL bytes into the words of a command line. Whatever they are,
// the loop must end in one of its three results: help only when a word is "--help" or
// "-h"; a usage error with a problem of one line that echoes no raw control character
// and stays short (an echoed word is cut); parsed with every given option holding a
// word of the line, or the text after "--name=" in one.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_options.h"
#include "fuzz/fuzz_support.h"

namespace {

struct Options {
    std::string from;
    std::string step;
    std::string output;
};

constexpr std::array<zx::TextOption<Options>, 3> kOptions{{
    {"--from", &Options::from},
    {"--step", &Options::step},
    {"--output", &Options::output},
}};

// The longest problem: the longest fixed text and a word of 200 characters, each
// escaped to at most ten bytes ("\U000e0001"), and the "…".
constexpr std::size_t kMaxProblemBytes = 64 + 200 * 10 + 3;

bool HasRawControl(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    std::vector<std::string> args;
    for (std::size_t start = 0; start <= input.size();) {
        std::size_t end = input.find('\0', start);
        if (end == std::string_view::npos) end = input.size();
        args.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    Options options;
    std::array<bool, kOptions.size()> given{};
    bool kronos = false;
    bool reference = false;
    std::string problem;
    const zx::OptionsResult result =
        zx::ParseCommandOptions(args, kOptions, options, given, kronos, problem, &reference);

    bool help_word = false;
    for (const std::string& arg : args) help_word = help_word || arg == "--help" || arg == "-h";
    switch (result) {
        case zx::OptionsResult::kHelp:
            if (!help_word) zx::fuzz::Fail("help without --help or -h", input);
            break;
        case zx::OptionsResult::kUsageError:
            if (problem.empty()) zx::fuzz::Fail("a usage error without its reason", input);
            if (HasRawControl(problem)) zx::fuzz::Fail("a raw control character", problem);
            if (problem.size() > kMaxProblemBytes) zx::fuzz::Fail("a problem not cut", problem);
            break;
        case zx::OptionsResult::kParsed:  // "--help" may be an option's text
            for (std::size_t k = 0; k < kOptions.size(); ++k) {
                if (!given[k]) continue;
                const std::string& value = options.*kOptions[k].field;
                const std::string joined = std::string(kOptions[k].name) + "=" + value;
                bool found = false;
                for (const std::string& arg : args) found = found || arg == value || arg == joined;
                if (!found) zx::fuzz::Fail("an option's text is no word of the line", value);
            }
            break;
    }
    return 0;
}
