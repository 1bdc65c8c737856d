// `zenitrix tonight`: which planets and whether the Moon stand above 10 degrees in the
// night after a date at a place, and when and where (almanac/tonight.h), in German on
// standard output. The place options are read by the one place reader, the date from
// --day, --month and --year as `report` names them (the clock's date for those not
// given).
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "almanac/almanac.h"
#include "almanac/tonight.h"
#include "almanac/tz/time_zone.h"
#include "app/command_line.h"
#include "app/command_options.h"
#include "app/command_output.h"
#include "app/dut1_option.h"
#include "app/place_options.h"
#include "io/output_file.h"
#include "io/terminal_text.h"
#include "plot/plot_format.h"
#include "plot/tonight_chart.h"
#include "reference/observer_place.h"
#include "runtime/calendar.h"
#include "runtime/date_time.h"
#include "runtime/error.h"
#include "runtime/moment.h"

namespace zx {

namespace {

constexpr std::string_view kCommandName = "zenitrix tonight: ";

constexpr OptionDefinition WithHelp(OptionDefinition option, std::string_view help) {
    option.help = help;
    return option;
}

constexpr auto kOptions = std::to_array<OptionDefinition>({
    kLongitudeOption,
    kLatitudeOption,
    kHeightOption,
    kDayOption,
    kMonthOption,
    WithHelp(kYearOption,
             "the date whose evening begins the night, whole numbers\n"
             "(default: the computer's clock), 0001-01-02 to 9999-12-29"),
    {.name = "--zone",
     .value = "ZONE",
     .synopsis_line = true,
     .help = "a time zone of the system's database, such as Europe/Berlin:\n"
             "the local date and clock times in it (default: UTC)"},
    {.name = "--dut1",
     .value = "SECONDS",
     .default_text = DefaultDut1Text,
     .help = "UT1 - UTC, -0.9 to 0.9 (default {default}: UT1 taken as UTC)"},
    {.name = "--plot",
     .value = "FILE.png",
     .synopsis_line = true,
     .help = "also draw their altitudes over the night into FILE.png;\n"
             "FILE.svg and FILE.pdf get SVG and PDF"},
    kHelpOption,
});

constexpr auto kExitStatuses = std::to_array<ExitStatusDefinition>({
    {kExitOk, "list written"},
    kInputErrorStatus,
    kUsageErrorStatus,
});

constexpr CommandDefinition kDefinition{
    .name = "tonight",
    .summary = "list the planets and the Moon seen tonight",
    .options = kOptions,
    .exit_statuses = kExitStatuses,
    .description =
        "Lists, in German, each planet and the Moon that stands above 10 degrees in the night\n"
        "after the date (from the end of civil dusk to the beginning of civil dawn): its\n"
        "rising, the time, altitude and direction of its highest point in the night, its\n"
        "setting and its magnitude (the Moon: how much of it is lit), sorted by that time.\n",
    .notes =
        "The place texts are read as in 'zenitrix report', with the decimal separator of the\n"
        "locale.\n",
    .help_column = 23,
};

// A whole number of the option's text, or the clock's.
std::optional<int> DatePart(const CommandOptions& options, std::string_view name, int clock) {
    const std::string* text = options.GivenText(name);
    if (text == nullptr) return clock;
    int value = 0;
    const char* end = text->data() + text->size();
    const auto [at, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc() || at != end) return std::nullopt;
    return value;
}

// Draws the chart and puts it at path once complete; the status of a failure.
std::optional<int> WritePlot(CommandContext& context, const std::string& path, PlotFormat format,
                             const TonightChartData& chart) {
    std::string error;
    std::string bytes;
    try {
        bytes = context.render_tonight_plot(chart, format);
    } catch (const std::exception& failure) {
        return InputError(context, kCommandName, std::string("--plot: ") + failure.what());
    }
    OutputFile file;
    if (!file.Open(path, error) || !file.Write(bytes, error) || !file.Finish(error) ||
        !CommitOutputFiles({&file}, error)) {
        return InputError(context, kCommandName, "--plot: " + error);
    }
    return std::nullopt;
}

// 00:00 of the date on the time line; the status of a bad one.
std::optional<int> ReadDate(const CommandOptions& options, CommandContext& context,
                            std::int64_t& date_s) {
    const CalendarDate clock = SplitDate(context.clock_now());
    const std::optional<int> day = DatePart(options, "--day", clock.day);
    const std::optional<int> month = DatePart(options, "--month", clock.month);
    const std::optional<int> year = DatePart(options, "--year", clock.year);
    std::optional<UtcMoment> moment;
    if (day && month && year && *year >= 1 && *year <= 9999) {
        std::array<char, 32> text{};
        std::snprintf(text.data(), text.size(), "%04d-%02d-%02d 00:00:00", *year, *month, *day);
        moment = ParseMoment(text.data());
    }
    const std::int64_t first_s = kSecondsPerDay, last_s = MomentToSeconds({9999, 12, 29, 0, 0, 0});
    if (moment) date_s = MomentToSeconds(*moment);
    if (!moment || date_s < first_s || date_s > last_s) {
        return InputError(context, kCommandName,
                          "--day, --month and --year do not give a date from 0001-01-02 to "
                          "9999-12-29");
    }
    return std::nullopt;
}

}  // namespace

const CommandDefinition& TonightCommandDefinition() {
    return kDefinition;
}

int TonightCommand(const std::vector<std::string>& args, CommandContext& context) {
    CommandOptions options(kOptions);
    if (const std::optional<int> status =
            ReadCommandOptions(kDefinition, args, context, kCommandName, options)) {
        return *status;
    }
    std::string problem;
    const std::optional<PlaceOptionValues> values =
        ReadPlaceOptions(options, context.formats, PlaceUse::kReference, problem);
    if (!values) return InputError(context, kCommandName, problem);
    const std::optional<double> dut1_s =
        ParseDut1(options.Text("--dut1"), context.formats, problem);
    if (!dut1_s) return InputError(context, kCommandName, problem);
    TimeZone zone;
    if (!ReadZoneOption(options, context.zone_directory, zone, problem)) {
        return InputError(context, kCommandName, problem);
    }
    std::int64_t date_s = 0;
    if (const std::optional<int> status = ReadDate(options, context, date_s)) return *status;
    const std::string* plot_path = options.GivenText("--plot");
    std::optional<PlotFormat> plot_format;
    if (plot_path != nullptr) {
        plot_format = PlotFormatOfPath(*plot_path);
        if (!plot_format || !context.render_tonight_plot) {
            return zx::UsageError(context, kCommandName,
                                  !plot_format ? "--plot '" + TerminalText(*plot_path) +
                                                     "' ends in none of .png, .svg and .pdf"
                                               : "this build draws no charts",
                                  kDefinition);
        }
        if (context.prepare_plot) {
            if (const std::string why = context.prepare_plot(); !why.empty()) {
                return InputError(context, kCommandName, why);
            }
        }
    }
    TonightSkyList list;
    reference::ObserverPlace place;
    try {
        place = reference::MakeObserverPlace(values->longitude_deg, values->latitude_deg,
                                             values->height_m);
        list = FindTonight(place, zone, date_s, *dut1_s);
    } catch (const Error& error) {
        return InputError(context, kCommandName, error.what());
    }
    const std::string place_text =
        TerminalText(TonightPlaceText(options.Text("--longitude"), options.Text("--latitude")));
    const std::string text =
        TonightText(list, zone, date_s, place_text, context.formats.decimal_separator);
    if (plot_path != nullptr && list.dusk_utc_s) {
        const TonightChartData chart = MakeTonightChart(list, zone, text, place_text);
        if (const std::optional<int> status = WritePlot(context, *plot_path, *plot_format, chart)) {
            return *status;
        }
    }
    *context.out << text;
    context.out->flush();
    return kExitOk;
}

}  // namespace zx
