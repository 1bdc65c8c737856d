// `zenitrix report`: one calculation run from the command line, for scripts.
//
// Each option's text goes through exactly the conversion its window field goes through,
// under the environment's locale. Omitted place options take the window's defaults and
// omitted date and time options the clock, as the window does when it opens. The report
// goes to standard output byte for byte. The place options and --dut1 are checked first,
// as in `table` and `almanac`, and a bad one gets the same message as there, naming the
// option; an input that the run itself refuses (a date, a time, an overflow) writes the
// error box's text to standard error (the field text it quotes made safe for a
// terminal, see io/terminal_text.h). Either way nothing goes to standard output. With
// --reference the reference block follows the report; it is computed from the moment
// and place the run read, and an input the reference cannot take is an input error like
// any other: one line, no report. --planets
// adds the planets' blocks after the reference block.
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
#include "app/place_options.h"
#include "io/terminal_text.h"
#include "run/calculation_run.h"
#include "run/planet_block.h"
#include "run/reference_block.h"
#include "runtime/conversions.h"
#include "runtime/error.h"
#include "series/run_reference.h"

namespace zx {

namespace {

constexpr std::string_view kCommandName = "zenitrix report: ";

constexpr auto kOptions = std::to_array<OptionDefinition>({
    kLongitudeOption,
    kLatitudeOption,
    kHeightOption,
    kDayOption,
    kMonthOption,
    kYearOption,
    {.name = "--hour", .value = "TEXT", .synopsis_line = true},
    {.name = "--minute", .value = "TEXT"},
    {.name = "--second",
     .value = "TEXT",
     .help = "the moment in Universal Time, whole numbers (default: the\n"
             "computer's clock, as the window fills them)"},
    {.name = "--kronos", .help = "append the fixed point Kronos"},
    {.name = "--reference",
     .synopsis_line = true,
     .help = "append, after an empty line, the block \"Referenz (IAU, ERFA)\":\n"
             "sidereal times and the Sun as the IAU's standard routines (ERFA)\n"
             "compute them for the same moment and place. A place the\n"
             "reference cannot take (latitude beyond +-90, height outside\n"
             "-12000 m to 10000 km) is an input error: one line, exit 1"},
    {.name = "--dut1",
     .value = "SECONDS",
     .default_text = DefaultDut1Text,
     .needs = "--reference",
     .help = "UT1 - UTC for the reference, -0.9 to 0.9 (default {default}: UT1 taken\n"
             "as UTC, up to 13.5\" of altitude and 0.9 s of sidereal time off)"},
    {.name = "--planets",
     .needs = "--reference",
     .help = "after the reference block, one block for each planet from Merkur\n"
             "to Neptun: its apparent place, altitude, azimuth, hour angle,\n"
             "distances, elongation, phase and magnitude (ERFA's eraPlan94,\n"
             "good to about 1' of arc from 1800 to 2050)"},
    kHelpOption,
});

constexpr auto kExitStatuses = std::to_array<ExitStatusDefinition>({
    {kExitOk, "report written"},
    kInputErrorStatus,
    kUsageErrorStatus,
});

constexpr CommandDefinition kDefinition{
    .name = "report",
    .summary = "write one report to standard output",
    .options = kOptions,
    .exit_statuses = kExitStatuses,
    .description =
        "Computes one report, as the button \"Berechnung\" does, and writes it to standard\n"
        "output (UTF-8, every line ending in CR LF).\n",
    .notes =
        "Numbers are read with the decimal separator of the locale (LC_ALL, LC_NUMERIC,\n"
        "LANG), as in the window: under de_DE.UTF-8 write 12,97, under en_US.UTF-8 12.97.\n",
    .help_column = 20,
};

// The field each option fills.
constexpr std::array<std::pair<std::string_view, std::string FieldTexts::*>, 9> kFields{{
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

// The fields of the options; the date and time options not given as the window fills
// its fields from the clock, all from one reading.
FieldTexts ReadFields(const CommandOptions& options, const CommandContext& context) {
    FieldTexts fields;
    std::optional<FieldTexts> clock;
    for (const auto& [name, field] : kFields) {
        // Only the place options have default texts.
        const bool from_clock = !options.Given(name) && options.Text(name).empty();
        if (from_clock && !clock) {
            const DateTimeValue now = context.clock_now();
            clock.emplace();
            SetDateTimeTexts(*clock, SplitDate(now), SplitTime(now));
        }
        fields.*field = from_clock ? (*clock).*field : options.Text(name);
    }
    return fields;
}

}  // namespace

const CommandDefinition& ReportCommandDefinition() {
    return kDefinition;
}

int ReportCommand(const std::vector<std::string>& args, CommandContext& context) {
    CommandOptions options(kOptions);
    if (const std::optional<int> status =
            ReadCommandOptions(kDefinition, args, context, kCommandName, options)) {
        return *status;
    }
    std::string problem;
    const bool reference = options.Given("--reference");
    if (!ReadPlaceOptions(options, context.formats,
                          reference ? PlaceUse::kReference : PlaceUse::kReport, problem)) {
        return InputError(context, kCommandName, problem);
    }
    const std::optional<double> dut1_s =
        ParseDut1(options.Text("--dut1"), context.formats, problem);
    if (!dut1_s) return InputError(context, kCommandName, problem);
    const FieldTexts fields = ReadFields(options, context);

    std::string report;
    try {
        RunResult result = RunCalculation(fields, options.Given("--kronos"), context.formats);
        report = std::move(result.report);
        if (reference) {
            RunReference run_reference(*dut1_s);
            report += ReferenceBlock(run_reference.Compute(result.outcome.input), context.formats);
            if (options.Given("--planets")) {
                const auto planets = run_reference.Planets(result.outcome.input);
                for (const reference::Planet planet : reference::kPlanets) {
                    report += PlanetBlock(planet, planets[reference::PlanetIndex(planet)],
                                          context.formats);
                }
            }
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
