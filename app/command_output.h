// What the commands share beyond their option loop: the usage text made from a command's
// table, the one-line messages and exit statuses, and the closing of `table` and
// `almanac`, whose CSV file and chart file appear only when both are complete.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/command_options.h"
#include "io/output_file.h"
#include "io/stop_request.h"
#include "plot/plot_format.h"

namespace zx {

// The usage text of a command, which --help shows: the synopsis and the option list made
// from its table, the defaults written as formats write them, its prose, and its exit
// statuses.
std::string UsageText(const CommandDefinition& definition, const LocaleFormats& formats);

// Writes "<command><problem>", an empty line and the usage text to standard error;
// returns kExitUsage. command is the messages' opening, such as "zenitrix table: ".
int UsageError(CommandContext& context, std::string_view command, std::string_view problem,
               const CommandDefinition& definition);

// Reads args into options (CommandOptions::Parse) and returns the exit status of --help
// (the usage text written to standard output) or of a wrong command line (UsageError);
// none when the options were read.
std::optional<int> ReadCommandOptions(const CommandDefinition& definition,
                                      const std::vector<std::string>& args, CommandContext& context,
                                      std::string_view command, CommandOptions& options);

// Writes "<command><problem>" as one line to standard error; returns kExitInputError.
int InputError(CommandContext& context, std::string_view command, std::string_view problem);

// The stop source of a command: context.stop_source, or own (made here) when that is null.
StopSource& CommandStopSource(const CommandContext& context, std::optional<StopSource>& own);

// The exit status of a command that stop's request ended, 128 + the number of the signal
// that asked; none if none did.
std::optional<int> StopStatus(StopToken stop);

// A failure's message and exit status, or, when a request of stop's was the cause, its
// status alone.
int FailedOrStopped(CommandContext& context, std::string_view command, std::string_view problem,
                    StopToken stop);

// The most threads --jobs may ask for.
inline constexpr int kMaxJobs = 256;

// The number of --jobs: 1 to kMaxJobs, read as every whole number of the command line
// (ParseWholeNumber). Nothing for any other text.
std::optional<int> ParseJobs(std::string_view text);
// Why ParseJobs refuses text, as one line.
std::string JobsProblem(std::string_view text);

// The option and the exit statuses that `table` and `almanac`, the commands that write
// files, share.
inline constexpr OptionDefinition kOutputOption{
    .name = "--output",
    .value = "FILE.csv",
    .help = "write the CSV to FILE.csv; - (the default) is standard output"};
// The name of standard output for --output, as for command-line tools.
inline constexpr std::string_view kStandardOutputName = "-";
inline constexpr ExitStatusDefinition kFileInputErrorStatus{
    kExitInputError,
    "an input could not be used or a file could not be written (the message goes to "
    "standard error)"};
// Of the commands that write to standard output only (report, tonight).
inline constexpr ExitStatusDefinition kInputErrorStatus{
    kExitInputError, "an input could not be used (the message goes to standard error)"};
inline constexpr ExitStatusDefinition kUsageErrorStatus{kExitUsage, "wrong command line"};
inline constexpr ExitStatusDefinition kSignalStatus{kExitSignalBase, "ended by signal n"};

// The file of --output, or null when the CSV goes to standard output (no --output, or
// --output -).
const std::string* CsvOutputPath(const CommandOptions& options);

// What is wrong with --output and --plot on the command line, each a path or null when
// not given (output: as CsvOutputPath gives it): --plot where this build cannot draw,
// of standard output ("-": a chart takes its format from its name's ending) or with a
// name that ends in none of .png, .svg and .pdf, or both naming the same file (the same
// device and inode, see SameOutputFile). Empty when nothing is.
std::string FileOptionsProblem(const std::string* output, const std::string* plot, bool can_plot);

// The CSV file (--output) and the chart file (--plot) of a command, each only when asked
// for. Neither replaces an old file until both are complete. Their waits and writes end
// at the request of the command's stop source, and a chart written into a pipe whose
// reader has gone asks that source to stop by SIGPIPE.
class CommandFiles {
  public:
    explicit CommandFiles(StopSource& stop);

    // Opens the files whose paths are given, after context.prepare_plot when there is a
    // chart; on failure, the exit status.
    std::optional<int> Open(CommandContext& context, std::string_view command,
                            const std::string* csv_path, const std::string* plot_path);

    // The CSV file, or null when the CSV goes to standard output.
    OutputFile* csv() { return csv_open_ ? &csv_ : nullptr; }

    // After the CSV is written in full: renders the chart with render, in the format its
    // file's name asks for, when that file is open, writes it, finishes both files and
    // puts them in place. Returns the exit status.
    int Close(CommandContext& context, std::string_view command,
              const std::function<std::string(PlotFormat)>& render);

  private:
    StopSource& stop_;
    OutputFile csv_;
    OutputFile plot_;
    bool csv_open_ = false;
    bool plot_open_ = false;
    PlotFormat plot_format_ = PlotFormat::kPng;
};

}  // namespace zx
