// `zenitrix almanac`: dawn, sunrise, transit, sunset and dusk for each day of a range,
// written as CSV, and on request the year chart of day, twilight and night.
//
// The command reads its options, checks the range, the place and the zone and opens its
// files; the event finder, the day loop, the rows and the chart's data are those of
// almanac/. The Sun is the reference model's (ERFA), interpolated between full
// evaluations six hours apart. Files appear only when complete, as those of `table`.
#include <signal.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "almanac/almanac.h"
#include "almanac/almanac_chart.h"
#include "almanac/almanac_jobs.h"
#include "almanac/almanac_sun.h"
#include "almanac/almanac_text.h"
#include "almanac/tz/time_zone.h"
#include "app/command_line.h"
#include "app/command_options.h"
#include "app/command_output.h"
#include "app/dut1_option.h"
#include "io/output_file.h"
#include "io/stop_request.h"
#include "io/terminal_text.h"
#include "reference/observer_place.h"
#include "run/field_texts.h"
#include "runtime/conversions.h"
#include "runtime/error.h"
#include "runtime/moment.h"
#include "series/series_run.h"

namespace zx {

namespace {

constexpr std::string_view kAlmanacUsage =
    "Usage: zenitrix almanac --from DATE --to DATE\n"
    "                        [--longitude TEXT] [--latitude TEXT] [--height TEXT]\n"
    "                        [--zone ZONE] [--output FILE.csv] [--plot FILE.png]\n"
    "                        [--format csv|text] [--jobs N] [--dut1 SECONDS]\n"
    "\n"
    "Computes for every day from --from to --to inclusive the beginning and end of\n"
    "astronomical, nautical and civil twilight, sunrise, sunset and the Sun's transit,\n"
    "and writes them as one CSV row per day (RFC 4180, UTF-8, CR LF, a header row),\n"
    "or with --format text as a table for people (German headings and notes).\n"
    "Sunrise and sunset: the Sun's centre at -0.8333 degrees; twilights at -6, -12 and\n"
    "-18 degrees; transit: the Sun on the meridian. Times are rounded to the second.\n"
    "\n"
    "  --from, --to DATE    YYYY-MM-DD, from 0001-01-02 to 9999-12-30\n"
    "  --longitude TEXT     geographic longitude in degrees, east positive (default 12,97)\n"
    "  --latitude TEXT      geographic latitude in degrees, north positive (default 50,98)\n"
    "  --height TEXT        height above sea level in metres (default 290)\n"
    "  --zone ZONE          a time zone of the system's database, such as Europe/Berlin:\n"
    "                       local days, times with their UTC offset (default: UTC days,\n"
    "                       times ending in Z)\n"
    "  --output FILE.csv    write the CSV to FILE.csv (default: standard output)\n"
    "  --plot FILE.png      draw the year chart of day, twilight and night into FILE.png;\n"
    "                       FILE.svg and FILE.pdf get SVG and PDF\n"
    "  --format csv|text    csv (default): the columns below, times ISO 8601 with their\n"
    "                       UTC offset; text: one line per day, clock times HH:MM:SS\n"
    "                       in the zone, degrees with the locale's decimal separator\n"
    "  --dut1 SECONDS       UT1 - UTC, -0.9 to 0.9 (default 0: UT1 taken as UTC, which\n"
    "                       moves the events by up to 0.9 s)\n"
    "  --jobs N             compute on N threads, 1 to 256 (default: one per processor);\n"
    "                       the output is the same for every N\n"
    "  --help               show this text\n"
    "\n"
    "The place texts are read as in 'zenitrix report', with the decimal separator of the\n"
    "locale. At most 100000 days. Files appear only when complete.\n"
    "Exit status: 0 almanac written, 1 an input could not be used or a file could not be\n"
    "written (the message goes to standard error), 2 wrong command line.\n";

constexpr std::string_view kCommandName = "zenitrix almanac: ";
constexpr std::int64_t kMaxDays = 100'000;
constexpr double kMaxLatitudeDeg = 90.0;

struct AlmanacOptions {
    std::string from;
    std::string to;
    std::string longitude;
    std::string latitude;
    std::string height;
    std::string zone;
    std::string output;
    std::string plot;
    std::string jobs;
    std::string format;
};

constexpr std::array<TextOption<AlmanacOptions>, 10> kTextOptions{{
    {"--from", &AlmanacOptions::from},
    {"--to", &AlmanacOptions::to},
    {"--longitude", &AlmanacOptions::longitude},
    {"--latitude", &AlmanacOptions::latitude},
    {"--height", &AlmanacOptions::height},
    {"--zone", &AlmanacOptions::zone},
    {"--output", &AlmanacOptions::output},
    {"--plot", &AlmanacOptions::plot},
    {"--jobs", &AlmanacOptions::jobs},
    {"--format", &AlmanacOptions::format},
}};
constexpr std::size_t kFromIndex = 0, kToIndex = 1, kLongitudeIndex = 2, kLatitudeIndex = 3,
                      kHeightIndex = 4, kZoneIndex = 5, kOutputIndex = 6, kPlotIndex = 7,
                      kJobsIndex = 8, kFormatIndex = 9;

int UsageError(CommandContext& context, std::string_view problem) {
    return zx::UsageError(context, kCommandName, problem, kAlmanacUsage);
}

int InputError(CommandContext& context, std::string_view problem) {
    return zx::InputError(context, kCommandName, problem);
}

// 00:00 of a date YYYY-MM-DD on the time line, from 0001-01-02 to 9999-12-30 (so that
// the local days of any zone, and the day after the last, stay on the time line).
std::optional<std::int64_t> ParseDate(std::string_view text) {
    if (text.size() != 10) return std::nullopt;
    const std::optional<UtcMoment> moment = ParseMoment(std::string(text) + " 00:00:00");
    if (!moment) return std::nullopt;
    const std::int64_t seconds = MomentToSeconds(*moment);
    if (seconds < kSecondsPerDay || seconds > MomentToSeconds({9999, 12, 30, 0, 0, 0})) {
        return std::nullopt;
    }
    return seconds;
}

std::string DateProblem(std::string_view option, std::string_view text) {
    return std::string(option) + " '" + TerminalText(text) +
           "' is not a date YYYY-MM-DD from 0001-01-02 to 9999-12-30";
}

}  // namespace

int AlmanacCommand(const std::vector<std::string>& command_args, CommandContext& context) {
    AlmanacOptions options;
    std::array<bool, kTextOptions.size()> given{};

    std::string problem;
    std::vector<std::string> args = command_args;
    std::optional<std::string> dut1_text;
    if (!TakeDut1Option(args, dut1_text, problem)) return UsageError(context, problem);
    bool kronos = false;
    // The options are read before the problem they may set is passed on.
    const OptionsResult parsed =
        ParseCommandOptions(args, kTextOptions, options, given, kronos, problem);
    if (const std::optional<int> status =
            OptionsExitStatus(parsed, context, kCommandName, problem, kAlmanacUsage)) {
        return *status;
    }
    if (kronos) return UsageError(context, "unknown option '--kronos'");
    const std::string* output_path = given[kOutputIndex] ? &options.output : nullptr;
    const std::string* plot_path = given[kPlotIndex] ? &options.plot : nullptr;
    problem = MissingOptionProblem(kTextOptions, given, {kFromIndex, kToIndex});
    if (problem.empty()) {
        problem =
            FileOptionsProblem(output_path, plot_path, context.render_almanac_plot != nullptr);
    }
    if (!problem.empty()) return UsageError(context, problem);
    const bool text_view = given[kFormatIndex] && options.format == "text";
    if (given[kFormatIndex] && !text_view && options.format != "csv") {
        return UsageError(
            context, "--format '" + TerminalText(options.format) + "' is neither csv nor text");
    }
    AlmanacJobOptions job_options;
    job_options.jobs = DefaultSeriesJobs();
    if (given[kJobsIndex]) {
        const std::optional<int> jobs = ParseJobs(options.jobs);
        if (!jobs) return UsageError(context, JobsProblem(options.jobs));
        job_options.jobs = *jobs;
    }
    if (!given[kLongitudeIndex]) options.longitude = DefaultLongitudeText(context.formats);
    if (!given[kLatitudeIndex]) options.latitude = DefaultLatitudeText(context.formats);
    if (!given[kHeightIndex]) options.height = DefaultHeightText();

    // The days.
    const std::optional<std::int64_t> from_s = ParseDate(options.from);
    if (!from_s) return InputError(context, DateProblem("--from", options.from));
    const std::optional<std::int64_t> to_s = ParseDate(options.to);
    if (!to_s) return InputError(context, DateProblem("--to", options.to));
    if (*to_s < *from_s) {
        return InputError(context, "--to " + TerminalText(options.to) + " lies before --from " +
                                       TerminalText(options.from));
    }
    const std::int64_t days = (*to_s - *from_s) / kSecondsPerDay + 1;
    if (days > kMaxDays) {
        return InputError(context, "the almanac has " + std::to_string(days) + " days; at most " +
                                       std::to_string(kMaxDays) + " are allowed");
    }

    // The place.
    std::array<double, 3> values{};
    const std::array<std::pair<std::string_view, const std::string*>, 3> texts{{
        {"--longitude", &options.longitude},
        {"--latitude", &options.latitude},
        {"--height", &options.height},
    }};
    for (std::size_t k = 0; k < texts.size(); ++k) {
        try {
            values[k] = static_cast<double>(TextToReal(*texts[k].second, context.formats));
        } catch (const Error& error) {
            return InputError(context, std::string(texts[k].first) + ": " +
                                           TerminalMessage(ErrorBoxText(error.what())));
        }
        if (!std::isfinite(values[k])) {
            return InputError(context, std::string(texts[k].first) + " '" +
                                           TerminalText(*texts[k].second) + "' is too large");
        }
    }
    if (std::fabs(values[1]) > kMaxLatitudeDeg) {
        return InputError(context, "--latitude '" + TerminalText(options.latitude) +
                                       "' lies outside -90 to 90 degrees");
    }
    std::optional<reference::ObserverPlace> place;
    try {
        place = reference::MakeObserverPlace(values[0], values[1], values[2]);
    } catch (const Error&) {
        return InputError(context,
                          "--height '" + TerminalText(options.height) + "' cannot be used");
    }

    double dut1_s = 0;
    if (dut1_text) {
        const std::optional<double> seconds = ParseDut1(*dut1_text, context.formats, problem);
        if (!seconds) return InputError(context, problem);
        dut1_s = *seconds;
    }

    // The zone.
    TimeZone zone;
    if (given[kZoneIndex]) {
        std::string error;
        std::optional<TimeZone> loaded =
            TimeZone::Load(options.zone, error, context.zone_directory);
        if (!loaded) return InputError(context, error);
        zone = std::move(*loaded);
    }

    // The files, opened before the work so that an unusable path fails at once. From
    // here on SIGINT, SIGTERM, SIGHUP and SIGPIPE end the almanac the normal way,
    // leaving the old files as they were.
    std::optional<StopSource> own_stop_source;
    StopSource& stop_source = CommandStopSource(context, own_stop_source);
    const StopToken stop = stop_source.token();
    StopSignals stop_signals(stop_source);
    CommandFiles files(stop_source);
    if (const std::optional<int> status =
            files.Open(context, kCommandName, output_path, plot_path)) {
        return *status;
    }

    std::string error;
    OutputSink sink(files.csv(), context.out);
    sink.buffer() = text_view ? AlmanacTextHeader() : AlmanacCsvHeader();
    std::optional<AlmanacChartData> chart;
    if (given[kPlotIndex]) {
        chart.emplace();
        chart->longitude = options.longitude;
        chart->latitude = options.latitude;
        chart->height = options.height;
        chart->zone = zone.name();
        chart->days.reserve(static_cast<std::size_t>(days));
    }

    const AlmanacSunMaker make_sun = [&] {
        return std::make_unique<InterpolatedSun>(*place, dut1_s);
    };
    const bool with_chart = chart.has_value();
    bool complete = RunAlmanacJobs(
        *from_s, *to_s, zone, make_sun, job_options, stop,
        [&](const AlmanacDay& day, AlmanacBlock& block) {
            if (text_view) {
                AppendAlmanacTextLine(block.text, SummarizeAlmanacDay(day, zone), zone,
                                      context.formats.decimal_separator);
            } else {
                AppendAlmanacCsvRow(block.text, MakeAlmanacRow(day, zone));
            }
            if (with_chart) block.chart_days.push_back(MakeAlmanacChartDay(day, zone));
        },
        [&](const AlmanacBlock& block) {
            sink.buffer() += block.text;
            if (chart) {
                chart->days.insert(chart->days.end(), block.chart_days.begin(),
                                   block.chart_days.end());
            }
            return sink.FlushIfFull(error);
        });
    if (complete) complete = sink.Flush(error);
    // A reader that has gone ends the almanac as the signal would have.
    if (!complete && sink.reader_gone()) stop_source.RequestStop(SIGPIPE);
    if (const std::optional<int> stopped = StopStatus(stop)) return *stopped;
    if (!complete) return InputError(context, error);

    return files.Close(context, kCommandName, [&](PlotFormat format) {
        return context.render_almanac_plot(*chart, format);
    });
}

}  // namespace zx
