// `zenitrix report`: one calculation run from the command line, for scripts.
//
// Each option's text goes through exactly the conversion its window field goes through,
// under the environment's locale. Omitted place options take the window's defaults and
// omitted date and time options the clock, as the window does when it opens. The report
// goes to standard output byte for byte; an unusable input writes the error box's text
// to standard error (the field text it quotes made safe for a terminal, see
// io/terminal_text.h) and nothing to standard output. With --reference the
// reference block follows the report; it is computed from the moment and place the run
// read, and an input the reference cannot take is an input error like any other: one
// line, no report.
#include <algorithm>
#include <array>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>

#include "app/command_line.h"
#include "app/command_options.h"
#include "app/command_output.h"
#include "app/dut1_option.h"
#include "io/terminal_text.h"
#include "run/calculation_run.h"
#include "run/reference_block.h"
#include "runtime/conversions.h"
#include "runtime/error.h"
#include "series/run_reference.h"

namespace zx {

namespace {

// {longitude}, {latitude} and {height} stand for the default texts (WithDefaultTexts).
constexpr std::string_view kReportUsage =
    "Usage: zenitrix report [--longitude TEXT] [--latitude TEXT] [--height TEXT]\n"
    "                       [--day TEXT] [--month TEXT] [--year TEXT]\n"
    "                       [--hour TEXT] [--minute TEXT] [--second TEXT] [--kronos]\n"
    "                       [--reference [--dut1 SECONDS]]\n"
    "\n"
    "Computes one report, as the button \"Berechnung\" does, and writes it to standard\n"
    "output (UTF-8, every line ending in CR LF).\n"
    "\n"
    "  --longitude TEXT  geographic longitude in degrees, east positive (default {longitude})\n"
    "  --latitude TEXT   geographic latitude in degrees, north positive (default {latitude})\n"
    "  --height TEXT     height above sea level in metres (default {height})\n"
    "  --day, --month, --year, --hour, --minute, --second TEXT\n"
    "                    the moment in Universal Time, whole numbers (default: the\n"
    "                    computer's clock, as the window fills them)\n"
    "  --kronos          append the fixed point Kronos\n"
    "  --reference       append, after an empty line, the block \"Referenz (IAU, ERFA)\":\n"
    "                    sidereal times and the Sun as the IAU's standard routines (ERFA)\n"
    "                    compute them for the same moment and place. A place the\n"
    "                    reference cannot take (latitude beyond +-90, height outside\n"
    "                    -12000 m to 10000 km) is an input error: one line, exit 1\n"
    "  --dut1 SECONDS    UT1 - UTC for the reference, -0.9 to 0.9 (default 0: UT1 taken\n"
    "                    as UTC, up to 13.5\" of altitude and 0.9 s of sidereal time off)\n"
    "  --help            show this text\n"
    "\n"
    "Numbers are read with the decimal separator of the locale (LC_ALL, LC_NUMERIC,\n"
    "LANG), as in the window: under de_DE.UTF-8 write 12,97, under en_US.UTF-8 12.97.\n"
    "Exit status: 0 report written, 1 an input could not be used (the message goes to\n"
    "standard error), 2 wrong command line.\n";

constexpr std::array<TextOption<FieldTexts>, 9> kTextOptions{{
    {"--longitude", &FieldTexts::longitude},
    {"--latitude", &FieldTexts::latitude},
    {"--height", &FieldTexts::height},
    {"--day", &FieldTexts::day},
    {"--month", &FieldTexts::month},
    {"--year", &FieldTexts::year},
    {"--hour", &FieldTexts::hour},
    {"--minute", &FieldTexts::minute},
    {"--second", &FieldTexts::second},
}};

// The date and time options not given, as the window fills its fields from the clock.
void FillFromClock(FieldTexts& fields, const std::array<bool, 9>& given, DateTimeValue now) {
    FieldTexts clock;
    SetDateTimeTexts(clock, SplitDate(now), SplitTime(now));
    for (std::size_t index = 3; index < given.size(); ++index) {
        if (!given[index]) fields.*kTextOptions[index].field = clock.*kTextOptions[index].field;
    }
}

}  // namespace

int ReportCommand(const std::vector<std::string>& command_args, CommandContext& context) {
    FieldTexts fields;
    std::array<bool, 9> given{};
    bool kronos = false;
    bool reference = false;

    // The options are read before the problem they may set is passed on.
    std::string problem;
    std::vector<std::string> args = command_args;
    std::optional<std::string> dut1_text;
    if (!TakeDut1Option(args, dut1_text, problem)) {
        return UsageError(context, "zenitrix report: ", problem,
                          WithDefaultTexts(kReportUsage, context.formats));
    }
    const OptionsResult parsed =
        ParseCommandOptions(args, kTextOptions, fields, given, kronos, problem, &reference);
    if (const std::optional<int> status =
            OptionsExitStatus(parsed, context, "zenitrix report: ", problem,
                              WithDefaultTexts(kReportUsage, context.formats))) {
        return *status;
    }
    if (dut1_text && !reference) {
        return UsageError(context, "zenitrix report: ", "--dut1 needs --reference",
                          WithDefaultTexts(kReportUsage, context.formats));
    }
    double dut1_s = 0;
    if (dut1_text) {
        const std::optional<double> seconds = ParseDut1(*dut1_text, context.formats, problem);
        if (!seconds) return InputError(context, "zenitrix report: ", problem);
        dut1_s = *seconds;
    }

    if (!given[0]) fields.longitude = DefaultLongitudeText(context.formats);
    if (!given[1]) fields.latitude = DefaultLatitudeText(context.formats);
    if (!given[2]) fields.height = DefaultHeightText();
    if (!std::all_of(given.begin() + 3, given.end(), [](bool g) { return g; })) {
        FillFromClock(fields, given, context.clock_now());
    }

    std::string report;
    try {
        RunResult result = RunCalculation(fields, kronos, context.formats);
        report = std::move(result.report);
        if (reference) {
            report +=
                ReferenceBlock(RunReference(dut1_s).Compute(result.outcome.input), context.formats);
        }
    } catch (const Error& error) {
        *context.err << TerminalMessage(ErrorBoxText(error.what())) << "\n";
        return kExitInputError;
    }
    *context.out << report;
    context.out->flush();
    return kExitOk;
}

}  // namespace zx
