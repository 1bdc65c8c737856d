// The sky events of `zenitrix events`: all of them over 100 years at Berlin, eclipses
// included (processor time; the target is at most 2 s), the eclipses alone, and their agreement
// with the USNO tables of tests/data, printed as counters: the share in the same minute (target at
// least 95 %), the same with each year's mean difference taken out (what Delta T cannot explain)
// and the largest difference (target at most a minute), for 1900-2050 and for the whole tables to
// 2100.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "almanac/sky_events.h"
#include "reference/observer_place.h"
#include "runtime/moment.h"
#include "tests/support/usno_tables.h"

namespace {

// kinds: the groups listed.
void BM_SkyEvents100Years(benchmark::State& state, const char* kinds_list) {
    const auto from_s = static_cast<zx::UtcSeconds>(zx::MomentToSeconds({2000, 1, 1, 0, 0, 0}));
    const auto to_s = static_cast<zx::UtcSeconds>(zx::MomentToSeconds({2100, 1, 1, 0, 0, 0}));
    const zx::reference::ObserverPlace berlin = zx::reference::MakeObserverPlace(13.4, 52.52, 34);
    std::string problem;
    const zx::SkyEventKindSet kinds = *zx::ParseSkyEventKinds(kinds_list, problem);
    std::size_t events = 0;
    for (auto _ : state) {
        const std::vector<zx::SkyEvent> found = zx::FindSkyEvents(from_s, to_s, kinds, berlin);
        events = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["events"] = static_cast<double>(events);
}
BENCHMARK_CAPTURE(BM_SkyEvents100Years, all, "phases,seasons,moon-apsides,earth-apsides,eclipses")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_SkyEvents100Years, eclipses, "eclipses")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// state.range(0): the last year compared.
void BM_UsnoAgreement(benchmark::State& state, const char* file, const char* group) {
    std::string problem;
    const zx::SkyEventKindSet kinds = *zx::ParseSkyEventKinds(group, problem);
    const std::vector<zx::test::UsnoEvent> table =
        zx::test::UsnoEventsOf(zx::test::ReadUsnoTable(std::string(ZX_USNO_DATA_DIR) + "/" + file),
                               kinds, 1900, static_cast<int>(state.range(0)));
    zx::test::UsnoAgreement agreement;
    for (auto _ : state) {
        agreement = zx::test::CompareWithUsno(table, zx::test::OurEventsForYears(table, kinds));
    }
    state.counters["events"] = agreement.events;
    state.counters["same_minute_pct"] =
        agreement.events == 0 ? 0 : 100.0 * agreement.same_minute / agreement.events;
    state.counters["same_minute_pct_year_offset_removed"] =
        agreement.events == 0
            ? 0
            : 100.0 * agreement.same_minute_year_offset_removed / agreement.events;
    state.counters["max_off_s"] = agreement.max_off_s;
    state.counters["unmatched"] = agreement.unmatched;
}
BENCHMARK_CAPTURE(BM_UsnoAgreement, phases, "usno_moon_phases.txt", "phases")
    ->Arg(2050)
    ->Arg(2100)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UsnoAgreement, seasons, "usno_seasons.txt", "seasons")
    ->Arg(2050)
    ->Arg(2100)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UsnoAgreement, earth_apsides, "usno_seasons.txt", "earth-apsides")
    ->Arg(2050)
    ->Arg(2100)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
