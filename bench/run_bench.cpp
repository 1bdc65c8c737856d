// Whole calculation runs: the worked example with and without "Kronos", the inputs that
// take the longest or the least usual paths, runs that end in an error, and a leap year
// of hourly moments (8784 runs, reported as runs per second).
//
// Targets: a complete run under 20 us, no input slower than 100 us. The figures are
// printed, never asserted. Every case first runs once outside the timing, and a case
// whose run does not end as expected (report or error) is reported as an error instead
// of a figure.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "run/calculation_run.h"
#include "runtime/conversions.h"
#include "runtime/error.h"
#include "runtime/float_model.h"
#include "runtime/locale_formats.h"

namespace {

// German settings, as the window's users have them.
const zx::LocaleFormats kGerman{",", "%d.%m.%Y", "%T", "", ""};

constexpr int kLeapYear = 2020;
constexpr int kHoursPerDay = 24;
constexpr int kMonthsPerYear = 12;
constexpr int kDaysInMonth2020[kMonthsPerYear] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// 12.97 E, 50.98 N, 290 m, 20 March 2020, 12:00:00.
zx::FieldTexts WorkedExample() {
    return {"12,97", "50,98", "290", "20", "3", "2020", "12", "0", "0"};
}

zx::FieldTexts With(std::string zx::FieldTexts::*field, std::string text) {
    zx::FieldTexts fields = WorkedExample();
    fields.*field = std::move(text);
    return fields;
}

zx::FieldTexts Moment(std::string day, std::string month, std::string year, std::string hour,
                      std::string minute, std::string second) {
    return {"12,97",         "50,98",           "290",
            std::move(day),  std::move(month),  std::move(year),
            std::move(hour), std::move(minute), std::move(second)};
}

std::size_t LineCount(const std::string& report) {
    std::size_t lines = 0;
    for (const char c : report) lines += c == '\n' ? 1 : 0;
    return lines;
}

// A run that writes a report; the label gives its number of lines (40 complete with
// "Kronos", 23 when the observer offset block ends early).
void BM_Run(benchmark::State& state, const zx::FieldTexts& fields, bool kronos) {
    zx::InitFloatingPoint();
    try {
        state.SetLabel(std::to_string(LineCount(zx::CalculationRun(fields, kronos, kGerman))) +
                       " lines");
    } catch (const zx::Error& error) {
        state.SkipWithError((std::string("the run failed: ") + error.what()).c_str());
        return;
    }
    for (auto _ : state) {
        std::string report = zx::CalculationRun(fields, kronos, kGerman);
        benchmark::DoNotOptimize(report);
    }
}

// A run that ends in an error: the time until the error has left the run.
void BM_FailingRun(benchmark::State& state, const zx::FieldTexts& fields) {
    zx::InitFloatingPoint();
    try {
        zx::CalculationRun(fields, true, kGerman);
        state.SkipWithError("the run did not fail");
        return;
    } catch (const zx::Error& error) {
        state.SetLabel(error.what());
    }
    for (auto _ : state) {
        try {
            std::string report = zx::CalculationRun(fields, true, kGerman);
            benchmark::DoNotOptimize(report);
        } catch (const zx::Error& error) {
            benchmark::DoNotOptimize(error.what());
        }
    }
}

// Every full hour of 2020 (a leap year: 366 days, 8784 runs) at the worked example's
// place, "Kronos" ticked, as live mode would compute them one after another.
void BM_YearOfHourlyRuns(benchmark::State& state) {
    zx::InitFloatingPoint();
    std::vector<zx::FieldTexts> moments;
    for (int month = 1; month <= kMonthsPerYear; ++month) {
        for (int day = 1; day <= kDaysInMonth2020[month - 1]; ++day) {
            for (int hour = 0; hour < kHoursPerDay; ++hour) {
                moments.push_back(Moment(zx::IntegerToText(day), zx::IntegerToText(month),
                                         zx::IntegerToText(kLeapYear), zx::IntegerToText(hour), "0",
                                         "0"));
            }
        }
    }
    std::size_t report_bytes = 0;
    for (auto _ : state) {
        for (const zx::FieldTexts& fields : moments) {
            std::string report = zx::CalculationRun(fields, true, kGerman);
            report_bytes += report.size();
            benchmark::DoNotOptimize(report);
        }
    }
    const auto runs = static_cast<double>(moments.size());
    state.counters["runs"] = runs;
    state.counters["runs_per_second"] =
        benchmark::Counter(runs, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["time_per_run"] = benchmark::Counter(
        runs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(static_cast<std::int64_t>(report_bytes));
}

using F = zx::FieldTexts;

// The worked example.
BENCHMARK_CAPTURE(BM_Run, worked_example, WorkedExample(), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Run, worked_example_kronos, WorkedExample(), true)
    ->Unit(benchmark::kMicrosecond);

// Worst cases: huge angles (sine and cosine of arguments past 2^63, reductions of
// enormous values), a height that ends the observer offset block early, the first and
// the last second the date encoding accepts.
BENCHMARK_CAPTURE(BM_Run, longitude_1e300, With(&F::longitude, "1E300"), true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Run, latitude_1e300, With(&F::latitude, "1E300"), true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Run, height_1e18_early_end, With(&F::height, "1E18"), true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Run, year_9999_last_second, Moment("31", "12", "9999", "23", "59", "59"), true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Run, year_1_first_second, Moment("1", "1", "1", "0", "0", "0"), true)
    ->Unit(benchmark::kMicrosecond);
// The longest texts a field takes: 40 digits and an exponent.
BENCHMARK_CAPTURE(BM_Run, long_number_texts,
                  With(&F::longitude, "12,970000000000000000000000000000000000001E0"), true)
    ->Unit(benchmark::kMicrosecond);

// Runs that end in an error: the first field, a date, a stored overflow.
BENCHMARK_CAPTURE(BM_FailingRun, letter_in_day, With(&F::day, "x"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FailingRun, february_31, Moment("31", "2", "2020", "12", "0", "0"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FailingRun, height_1e400, With(&F::height, "1E400"))
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_YearOfHourlyRuns)->Unit(benchmark::kMillisecond);

}  // namespace
