// The commands' shared messages and the closing of their files (see command_output.h).
#include "app/command_output.h"

#include <signal.h>

#include <cstdint>
#include <exception>
#include <ostream>
#include <vector>

#include "io/terminal_text.h"
#include "runtime/moment.h"

namespace zx {

int UsageError(CommandContext& context, std::string_view command, std::string_view problem,
               std::string_view usage) {
    *context.err << command << problem << "\n\n" << usage;
    return kExitUsage;
}

std::optional<int> OptionsExitStatus(OptionsResult result, CommandContext& context,
                                     std::string_view command, std::string_view problem,
                                     std::string_view usage) {
    switch (result) {
        case OptionsResult::kHelp:
            *context.out << usage;
            return kExitOk;
        case OptionsResult::kUsageError:
            return UsageError(context, command, problem, usage);
        case OptionsResult::kParsed:
            break;
    }
    return std::nullopt;
}

int InputError(CommandContext& context, std::string_view command, std::string_view problem) {
    *context.err << command << problem << "\n";
    return kExitInputError;
}

StopSource& CommandStopSource(const CommandContext& context, std::optional<StopSource>& own) {
    if (context.stop_source != nullptr) return *context.stop_source;
    return own.emplace();
}

std::optional<int> StopStatus(StopToken stop) {
    if (!stop.stop_requested()) return std::nullopt;
    return kExitSignalBase + stop.signal_number();
}

int FailedOrStopped(CommandContext& context, std::string_view command, std::string_view problem,
                    StopToken stop) {
    if (const std::optional<int> stopped = StopStatus(stop)) return *stopped;
    return InputError(context, command, problem);
}

std::string FileOptionsProblem(const std::string* output, const std::string* plot, bool can_plot) {
    if (plot != nullptr && !can_plot) return "--plot is not available in this build";
    if (plot != nullptr && !PlotFormatOfPath(*plot)) {
        return "--plot '" + TerminalText(*plot) + "' ends in none of .png, .svg and .pdf";
    }
    if (output != nullptr && plot != nullptr && SameOutputFile(*output, *plot)) {
        return "--output and --plot name the same file";
    }
    return {};
}

CommandFiles::CommandFiles(StopSource& stop)
    : stop_(stop), csv_(stop.token()), plot_(stop.token()) {}

std::optional<int> CommandFiles::Open(CommandContext& context, std::string_view command,
                                      const std::string* csv_path, const std::string* plot_path) {
    std::string error;
    if (plot_path != nullptr && context.prepare_plot) {
        if (const std::string problem = context.prepare_plot(); !problem.empty()) {
            return InputError(context, command, problem);
        }
    }
    // A name of an own descriptor (/dev/fd/N) first, before the other file can take N.
    const bool plot_first = plot_path != nullptr && NamesOwnDescriptor(*plot_path);
    for (const bool plot : {plot_first, !plot_first}) {
        const std::string* path = plot ? plot_path : csv_path;
        if (path == nullptr) continue;
        if (!(plot ? plot_ : csv_).Open(*path, error)) {
            return FailedOrStopped(context, command, error, stop_.token());
        }
        (plot ? plot_open_ : csv_open_) = true;
    }
    if (plot_path != nullptr)
        plot_format_ = PlotFormatOfPath(*plot_path).value_or(PlotFormat::kPng);
    return std::nullopt;
}

int CommandFiles::Close(CommandContext& context, std::string_view command,
                        const std::function<std::string(PlotFormat)>& render) {
    std::string error;
    const bool with_plot = plot_open_;
    if (with_plot) {
        std::string chart;
        try {
            chart = render(plot_format_);
        } catch (const std::exception& plot_error) {
            return InputError(context, command,
                              "cannot draw the plot: " + TerminalText(plot_error.what()));
        }
        if (!plot_.Write(chart, error)) {
            // Its reader gone, the chart ends the command as the signal would have.
            if (plot_.reader_gone()) stop_.RequestStop(SIGPIPE);
            return FailedOrStopped(context, command, error, stop_.token());
        }
    }
    // Both files are complete before either is put in place.
    if ((csv_open_ && !csv_.Finish(error)) || (with_plot && !plot_.Finish(error))) {
        return FailedOrStopped(context, command, error, stop_.token());
    }
    if (const std::optional<int> stopped = StopStatus(stop_.token())) return *stopped;
    std::vector<OutputFile*> files;
    if (csv_open_) files.push_back(&csv_);
    if (with_plot) files.push_back(&plot_);
    if (!CommitOutputFiles(files, error, stop_.token())) {
        return FailedOrStopped(context, command, error, stop_.token());
    }
    return kExitOk;
}

std::optional<int> ParseJobs(std::string_view text) {
    const std::optional<std::uint64_t> jobs = ParseWholeNumber(text);
    if (!jobs || *jobs < 1 || *jobs > static_cast<std::uint64_t>(kMaxJobs)) return std::nullopt;
    return static_cast<int>(*jobs);
}

std::string JobsProblem(std::string_view text) {
    return "--jobs '" + TerminalText(text) + "' is not a whole number from 1 to " +
           std::to_string(kMaxJobs);
}

}  // namespace zx
