// Fuzz target: the option loop of the commands (CommandOptions::Parse) on arbitrary words.
//
// The input is split at NUL bytes into the words of a command line. Whatever they are,
// the loop must end in one of its three results: help only when the one word is "--help"
// or "-h"; a usage error with a problem of one line that echoes no raw control character
// and stays short (an echoed word is cut); parsed with every required option given,
// every given text option holding a word of the line, or the text after "--name=" in
// one, and every option not given its default.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_options.h"
#include "fuzz/fuzz_support.h"

namespace {

std::string DefaultStep(const zx::LocaleFormats&) {
    return "1h";
}

constexpr auto kOptions = std::to_array<zx::OptionDefinition>({
    {.name = "--from", .value = "MOMENT", .required = true, .help = "the first moment"},
    {.name = "--step", .value = "STEP", .default_text = DefaultStep, .help = "the step"},
    {.name = "--output", .value = "FILE.csv", .help = "the file"},
    {.name = "--kronos", .help = "Kronos"},
    {.name = "--reference", .help = "the reference"},
    {.name = "--dut1", .value = "SECONDS", .needs = "--reference", .help = "UT1 - UTC"},
    zx::kHelpOption,
});

// The longest problem: the longest fixed text and a word of 200 characters, each
// escaped to at most ten bytes ("\U000e0001"), and the "…".
constexpr std::size_t kMaxProblemBytes = 64 + 200 * 10 + 3;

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
    zx::CommandOptions options(kOptions);
    std::string problem;
    const zx::OptionsResult result = options.Parse(args, zx::LocaleFormats{}, problem);

    switch (result) {
        case zx::OptionsResult::kHelp:
            if (args.size() != 1 || (args[0] != "--help" && args[0] != "-h")) {
                zx::fuzz::Fail("help without --help or -h alone", input);
            }
            break;
        case zx::OptionsResult::kUsageError:
            if (problem.empty()) zx::fuzz::Fail("a usage error without its reason", input);
            if (zx::fuzz::HasRawControl(problem))
                zx::fuzz::Fail("a raw control character", problem);
            if (problem.size() > kMaxProblemBytes) zx::fuzz::Fail("a problem not cut", problem);
            break;
        case zx::OptionsResult::kParsed:  // "--help" may be an option's text
            if (!options.Given("--from")) zx::fuzz::Fail("a required option missing", input);
            if (options.Given("--dut1") && !options.Given("--reference")) {
                zx::fuzz::Fail("--dut1 without --reference", input);
            }
            if (!options.Given("--step") && options.Text("--step") != "1h") {
                zx::fuzz::Fail("an option not given without its default", input);
            }
            for (const zx::OptionDefinition& option : kOptions) {
                const std::string* value = options.GivenText(option.name);
                if (option.value.empty() || value == nullptr) continue;
                const std::string joined = std::string(option.name) + "=" + *value;
                bool found = false;
                for (const std::string& arg : args) found = found || arg == *value || arg == joined;
                if (!found) zx::fuzz::Fail("an option's text is no word of the line", *value);
            }
            break;
    }
    return 0;
}
