// The Kronos block: a fixed point in the sky and its galactic coordinates. It depends on
// no input, so its seven lines are the same in every run; the run's working values are
// left as the observer offset block left them.
#include "astro/equatorial_to_galactic.h"
#include "run/printed_values_table.h"
#include "run/run_blocks.h"
#include "runtime/conversions.h"

namespace zx {

namespace {
constexpr double kKronosRightAscensionH = 9.23938888888889;   // 9 h 14 min 21.8 s
constexpr double kKronosDeclinationDeg = 2.3141666666666665;  // +2 deg 18' 51"
}  // namespace

// The values are computed once, by the first run that asks for them, and copied into
// every later run: the block has no input, and its constant arguments raise no fault.
void ComputeKronosBlock(RunOutcome& outcome) {
    static const PrintedValues kKronos = [] {
        PrintedValues p;
        p.kronos_ra_h = kKronosRightAscensionH;
        p.kronos_dec_deg = kKronosDeclinationDeg;
        const EquatorialRad kronos = ToRadians(p.kronos_ra_h, p.kronos_dec_deg);
        EquatorialToGalactic(kronos.right_ascension_rad, kronos.declination_rad,
                             p.kronos_galactic_longitude_deg, p.kronos_galactic_latitude_deg);
        return p;
    }();
    PrintedValues& p = outcome.printed;
    p.kronos_ra_h = kKronos.kronos_ra_h;
    p.kronos_dec_deg = kKronos.kronos_dec_deg;
    p.kronos_galactic_longitude_deg = kKronos.kronos_galactic_longitude_deg;
    p.kronos_galactic_latitude_deg = kKronos.kronos_galactic_latitude_deg;
    p.kronos = true;
}

void WriteKronosBlock(const RunOutcome& outcome, ReportText& report, const LocaleFormats& formats) {
    AddPrintedLines(ValueBlock::kKronos, outcome.printed, report, formats);
}

}  // namespace zx
