// Cost of the runtime conversions on the values a calculation run writes and reads,
// and of the exact big-number path for extreme magnitudes.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <limits>

#include "runtime/conversions.h"
#include "runtime/date_time.h"

namespace {

const zx::LocaleFormats kGerman{",", "%d.%m.%Y", "%H:%M:%S", "", ""};

void RealToTextJulianDate(benchmark::State& state) {
    long double value = 2458929.0L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(zx::RealToText(value, kGerman));
    }
}
BENCHMARK(RealToTextJulianDate);

void RealToTextDistance(benchmark::State& state) {
    long double value = 0.995997815378955L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(zx::RealToText(value, kGerman));
    }
}
BENCHMARK(RealToTextDistance);

void FormatRealCoordinate(benchmark::State& state) {
    long double value = 277.88153688L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(zx::FormatReal("Länge\t\t%.8f°", value, kGerman));
    }
}
BENCHMARK(FormatRealCoordinate);

void TextToRealLongitude(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(zx::TextToReal("12,97", kGerman));
}
BENCHMARK(TextToRealLongitude);

void TextToIntegerYear(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(zx::TextToInteger("2020"));
}
BENCHMARK(TextToIntegerYear);

void TimeToTextSiderealTime(benchmark::State& state) {
    double value = 0.99138888888888888;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(zx::TimeToText(value, kGerman));
    }
}
BENCHMARK(TimeToTextSiderealTime);

void DateToTextEchoLine(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(zx::DateToText(zx::EncodeDateValue(2020, 3, 20), kGerman));
    }
}
BENCHMARK(DateToTextEchoLine);

void RealToTextBigNumberPath(benchmark::State& state) {
    // The largest and smallest doubles bound what a stored value can be; the
    // others are the extended extremes.
    const long double values[] = {DBL_MAX,  std::numeric_limits<double>::denorm_min(),
                                  1E4000L,  1E-4000L,
                                  LDBL_MAX, std::numeric_limits<long double>::denorm_min()};
    long double value = values[state.range(0)];
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(zx::RealToText(value, kGerman));
    }
}
BENCHMARK(RealToTextBigNumberPath)->DenseRange(0, 5);

void FormatRealAllDigits(benchmark::State& state) {
    long double value = state.range(0) == 0 ? static_cast<long double>(DBL_MAX) : LDBL_MAX;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(zx::FormatReal("%.8f", value, kGerman));
    }
}
BENCHMARK(FormatRealAllDigits)->DenseRange(0, 1);

}  // namespace
