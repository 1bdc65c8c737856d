// The module of the window and the charts: its table (see gui_module.h).
//
// Nothing of the module but zx_gui_module is visible from outside: its own copy of the
// libraries it is linked from stays inside it, and no exception crosses its border.
#include "gui/gui_module.h"

#include <exception>

#include "plot/almanac_plot.h"
#include "plot/altitude_plot.h"
#include "ui/window_application.h"

namespace {

template <class Data>
bool RenderPng(std::string (*render)(const Data&), const Data& data, std::string& png,
               std::string& error) {
    try {
        png = render(data);
        return true;
    } catch (const std::exception& render_error) {
        error = render_error.what();
    } catch (...) {
        error = "unknown error";
    }
    return false;
}

bool AltitudePlotPng(const zx::AltitudePlotData& data, std::string& png, std::string& error) {
    return RenderPng(zx::AltitudePlotPng, data, png, error);
}

bool AlmanacPlotPng(const zx::AlmanacChartData& data, std::string& png, std::string& error) {
    return RenderPng(zx::AlmanacPlotPng, data, png, error);
}

constexpr zx::GuiModule kModule{
    .abi_version = zx::kGuiModuleAbiVersion,
    .table_size = sizeof(zx::GuiModule),
    .program_version = ZX_VERSION,
    .run_window = zx::RunWindowApplication,
    .altitude_plot_png = AltitudePlotPng,
    .almanac_plot_png = AlmanacPlotPng,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const zx::GuiModule* zx_gui_module() {
    return &kModule;
}
