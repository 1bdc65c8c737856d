// Speed of `zenitrix table`: rows per second written to a file, per core and on all
// cores, and the memory a year of rows takes.
//
// Targets: per core at least 150,000 rows per processor second (the values path of
// the run and the CSV text); a year at one-minute steps with --kronos (525,601 rows) in
// at most 2 s on two cores with a peak resident set of at most 64 MiB; --jobs 2 at
// least 1.8 times as fast as --jobs 1. Figures are printed, never asserted.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "reference/observer_place.h"
#include "reference/reference_sky.h"
#include "run/calculation_run.h"
#include "runtime/conversions.h"
#include "runtime/float_model.h"
#include "runtime/moment.h"
#include "series/table_csv.h"

namespace {

// A private directory for the output files, removed at exit.
const std::string& OutputDirectory() {
    static const std::string directory = [] {
        std::string name = (std::filesystem::temp_directory_path() / "zx_table_bench.XXXXXX");
        if (mkdtemp(name.data()) == nullptr) std::abort();
        std::atexit([] { std::filesystem::remove_all(OutputDirectory()); });
        return name;
    }();
    return directory;
}

// Seconds of processor time of this process, all threads: on a shared machine the
// wall-clock rate depends on the other work, the processor rate much less.
double ProcessCpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

double PeakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB
}

std::int64_t RunTable(benchmark::State& state, const std::string& from, const std::string& to,
                      bool kronos, int jobs) {
    const std::string output = OutputDirectory() + "/table.csv";
    std::vector<std::string> args = {"--from", from, "--to",     to,
                                     "--step", "1m", "--output", output};
    if (jobs > 0) args.insert(args.end(), {"--jobs", std::to_string(jobs)});  // 0: the default
    if (kronos) args.push_back("--kronos");
    std::ostringstream out, err;
    zx::CommandContext context{zx::LocaleFormats{}, zx::ClockNow, &out, &err};
    if (zx::TableCommand(args, context) != zx::kExitOk) {
        state.SkipWithError(err.str().c_str());
        return 0;
    }
    return static_cast<std::int64_t>(std::filesystem::file_size(output));
}

void CountRows(benchmark::State& state, std::int64_t rows, double cpu_seconds) {
    const auto all_rows = static_cast<double>(rows) * static_cast<double>(state.iterations());
    state.counters["rows_per_cpu_second"] = all_rows / cpu_seconds;
    state.counters["rows_per_second"] = benchmark::Counter(
        static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
}

// Ten days at one-minute steps (14,401 rows) on one job: the rate per core.
// Arguments: Kronos columns (0, 1).
void BM_TablePerCore(benchmark::State& state) {
    zx::InitFloatingPoint();
    constexpr std::int64_t kRows = 14401;
    const bool kronos = state.range(0) != 0;
    std::int64_t bytes = 0;
    const double cpu_start_s = ProcessCpuSeconds();
    for (auto _ : state) {
        bytes = RunTable(state, "2020-03-20 00:00:00", "2020-03-30 00:00:00", kronos, 1);
    }
    CountRows(state, kRows, ProcessCpuSeconds() - cpu_start_s);
    state.counters["bytes_per_row"] = static_cast<double>(bytes) / static_cast<double>(kRows + 1);
}
BENCHMARK(BM_TablePerCore)->ArgName("kronos")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Sixty days with Kronos (86,401 rows) on 1 and 2 jobs: the speed-up of the second core
// is the ratio of the two rows_per_second figures.
void BM_TableJobs(benchmark::State& state) {
    zx::InitFloatingPoint();
    constexpr std::int64_t kRows = 86401;
    const double cpu_start_s = ProcessCpuSeconds();
    for (auto _ : state) {
        RunTable(state, "2021-01-01 00:00:00", "2021-03-02 00:00:00", true,
                 static_cast<int>(state.range(0)));
    }
    CountRows(state, kRows, ProcessCpuSeconds() - cpu_start_s);
}
BENCHMARK(BM_TableJobs)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The year 2021 at one-minute steps with Kronos on the default jobs, once: the figure
// a user waits for, and the peak resident set of the whole process afterwards.
void BM_TableYear(benchmark::State& state) {
    zx::InitFloatingPoint();
    constexpr std::int64_t kRows = 525601;
    const double cpu_start_s = ProcessCpuSeconds();
    for (auto _ : state) RunTable(state, "2021-01-01 00:00:00", "2022-01-01 00:00:00", true, 0);
    CountRows(state, kRows, ProcessCpuSeconds() - cpu_start_s);
    state.counters["peak_rss_mib"] = PeakResidentMiB();
}
BENCHMARK(BM_TableYear)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// The whole run with its report, for the moments of a day: what a row would cost if the
// table built the report text.
void BM_RunCalculationPerRow(benchmark::State& state) {
    zx::InitFloatingPoint();
    zx::FieldTexts fields{"12.97", "50.98", "290", "20", "3", "2020", "0", "0", "0"};
    const zx::LocaleFormats formats;
    std::int64_t second_of_day = 0;
    for (auto _ : state) {
        fields.hour = zx::IntegerToText(second_of_day / 3600);
        fields.minute = zx::IntegerToText(second_of_day / 60 % 60);
        benchmark::DoNotOptimize(zx::RunCalculation(fields, true, formats));
        second_of_day = (second_of_day + 60) % zx::kSecondsPerDay;
    }
    state.counters["rows_per_second"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RunCalculationPerRow);

// The values path alone, for the same moments: the run as a table row takes it.
void BM_ComputeRunPerRow(benchmark::State& state) {
    zx::InitFloatingPoint();
    zx::ObserverInput input{20, 3, 2020, 0, 0, 0, 12.97, 50.98, 290};
    const zx::PlaceTerms place = zx::MakePlaceTerms(input);  // once per place, as a series does
    std::int64_t second_of_day = 0;
    for (auto _ : state) {
        input.hour = static_cast<std::int32_t>(second_of_day / 3600);
        input.minute = static_cast<std::int32_t>(second_of_day / 60 % 60);
        benchmark::DoNotOptimize(zx::ComputeRun(input, place, true));
        second_of_day = (second_of_day + 60) % zx::kSecondsPerDay;
    }
    state.counters["rows_per_second"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ComputeRunPerRow);

}  // namespace

// The CSV row writer alone, on the outcomes of a day at one-minute steps computed
// beforehand: what a row's text costs, without the run. Arguments: Kronos columns (0, 1),
// iau_* columns (0, 1).
void BM_TableCsvRow(benchmark::State& state) {
    zx::InitFloatingPoint();
    const bool kronos = state.range(0) != 0;
    const bool with_reference = state.range(1) != 0;
    std::vector<zx::RunOutcome> outcomes;
    for (std::int32_t minute = 0; minute < 24 * 60; ++minute) {
        outcomes.push_back(zx::ComputeRun(
            zx::ObserverInput{20, 3, 2020, minute / 60, minute % 60, 0, 12.97, 50.98, 290},
            kronos));
    }
    const zx::reference::ReferenceSky sky = zx::reference::ComputeReferenceSky(
        {2020, 3, 20, 12, 0, 0}, zx::reference::MakeObserverPlace(12.97, 50.98, 290));
    const std::string kronos_columns = zx::TableCsvKronosColumns();
    std::string out;
    out.reserve(std::size_t{1} << 20);
    std::size_t k = 0;
    for (auto _ : state) {
        zx::AppendTableCsvRow(out, "2020-03-20T12:00:00Z", outcomes[k], kronos_columns,
                              with_reference ? &sky : nullptr);
        if (++k == outcomes.size()) {
            k = 0;
            benchmark::DoNotOptimize(out.data());
            out.clear();
        }
    }
    state.counters["rows_per_second"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TableCsvRow)
    ->ArgNames({"kronos", "reference"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1});
