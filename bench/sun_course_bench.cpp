// The window "Sonnenlauf": opening it (the zone list, the day's events and curves, the
// Sun now, the first paint) and one live tick of the main window with it open (the
// fields refilled, the run, the report shown, the Sun now refreshed, the day chart
// repainted). Process CPU time; "core_%" is a tick's share of one core at two ticks a
// second. On the offscreen platform, so painting goes to memory as on a screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>

#include "runtime/date_time.h"
#include "runtime/float_model.h"
#include "runtime/locale_formats.h"
#include "ui/sun_course_window.h"
#include "ui/usidus.h"
#include "ui/window_style.h"

namespace {

constexpr double kTicksPerSecond = 2.0;  // the refresh timer's 500 ms

QApplication& Application() {
    static int argc = 1;
    static char name[] = "sun_course_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        zx::InitFloatingPoint();
        auto* app = new QApplication(argc, argv);
        zx::UseWindowStyle();
        return app;
    }();
    return *application;
}

zx::LocaleFormats German() {
    zx::LocaleFormats german;
    german.decimal_separator = ",";
    german.short_date_pattern = "%d.%m.%Y";
    return german;
}

// The main window on the worked example's place, its clock at `moment`.
std::unique_ptr<zx::Tfsidus> MainWindow(const zx::DateTimeValue* moment) {
    auto window = std::make_unique<zx::Tfsidus>(German());
    window->SetClock([moment] { return std::trunc(*moment); }, [moment] { return *moment; });
    window->SetErrorBoxShower([](const QString&) {});
    window->show();
    QApplication::processEvents();
    return window;
}

void BM_SunCourseOpen(benchmark::State& state) {
    Application();
    zx::DateTimeValue moment = zx::EncodeDateValue(2020, 3, 20) + zx::EncodeTimeValue(12, 0, 0, 0);
    const auto window = MainWindow(&moment);
    for (auto _ : state) {
        window->SunCourseRequested();
        QApplication::processEvents();  // the first paint
        state.PauseTiming();
        delete window->SunCourse();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SunCourseOpen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A live tick; with_sun_course 0 measures the main window alone, for comparison.
void BM_LiveTick(benchmark::State& state) {
    Application();
    zx::DateTimeValue moment = zx::EncodeDateValue(2020, 3, 20) + zx::EncodeTimeValue(6, 0, 0, 0);
    const auto window = MainWindow(&moment);
    const bool with_sun_course = state.range(0) != 0;
    if (with_sun_course) window->SunCourseRequested();
    QApplication::processEvents();
    const zx::DateTimeValue second = zx::EncodeTimeValue(0, 0, 1, 0);
    const std::clock_t start = std::clock();  // the process's processor time
    for (auto _ : state) {
        moment += second;  // the same date: only the moment moves
        window->Timer1Timer();
        QApplication::processEvents();  // the repaint
    }
    const double tick_s =
        static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["core_%"] = tick_s * kTicksPerSecond * 100.0;
    if (with_sun_course && window->SunCourse()->day_computations() != 1) {
        state.SkipWithError("the day was recomputed");
    }
}
BENCHMARK(BM_LiveTick)
    ->ArgName("with_sun_course")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace
