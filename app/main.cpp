// Entry point: without arguments the window opens; `zenitrix report` computes one report
// on the command line, without a display.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "runtime/float_model.h"
#include "runtime/locale_formats.h"
#include "ui/window_application.h"

namespace {

constexpr std::string_view kVersionText = "zenitrix " ZX_VERSION "\n";

constexpr std::string_view kHelpText =
    "Usage: zenitrix                  open the window\n"
    "       zenitrix report [OPTION]  write one report to standard output\n"
    "       zenitrix --version        show the version\n"
    "       zenitrix --help           show this text\n"
    "\n"
    "Zenitrix computes, for a place on Earth and a moment in Universal Time, the\n"
    "Julian date, the sidereal time, the Sun's position and distance, and the place\n"
    "seen from the Sun in equatorial, galactic and ecliptic coordinates.\n"
    "\n"
    "'zenitrix report --help' lists the options of the report; 'man zenitrix'\n"
    "describes the window, the commands and the locale rules.\n";

}  // namespace

int main(int argc, char** argv) {
    zx::InitFloatingPoint();
    if (argc < 2) return zx::RunWindowApplication(argc, argv);

    const std::string_view command = argv[1];
    if (command == "--version") {
        std::cout << kVersionText;
        return zx::kExitOk;
    }
    if (command == "--help" || command == "-h") {
        std::cout << kHelpText;
        return zx::kExitOk;
    }
    if (command == "report") {
        zx::CommandContext context{zx::ReadLocaleFormats(), zx::ClockNow, &std::cout, &std::cerr};
        return zx::ReportCommand(std::vector<std::string>(argv + 2, argv + argc), context);
    }
    std::cerr << "zenitrix: unknown command '" << command << "'\n\n" << kHelpText;
    return zx::kExitUsage;
}
