// The Kronos block: a fixed point in the sky and its galactic coordinates. It depends on
// no input, so its seven lines are the same in every run; the run's working values are
// left as the observer offset block left them.
#include "run/kronos_point.h"
#include "run/run_blocks.h"
#include "runtime/conversions.h"

namespace zx {

// The four values of run/kronos_point.h, copied: the block computes nothing.
void ComputeKronosBlock(RunOutcome& outcome) {
    PrintedValues& p = outcome.printed;
    p.kronos_ra_h = kKronosRightAscensionH;
    p.kronos_dec_deg = kKronosDeclinationDeg;
    p.kronos_galactic_longitude_deg = kKronosGalacticLongitudeDeg;
    p.kronos_galactic_latitude_deg = kKronosGalacticLatitudeDeg;
    p.kronos = true;
}

void WriteKronosBlock(const RunOutcome& outcome, ReportText& report, const LocaleFormats& formats) {
    const PrintedValues& p = outcome.printed;
    report.AddLine("");
    report.AddLine("Äquatorkoordinaten von Kronos");
    report.AddLine(FormatReal("Rektaszension\t%.8f h", p.kronos_ra_h, formats));
    report.AddLine(FormatReal("Deklination\t%.8f°", p.kronos_dec_deg, formats));
    report.AddLine("galaktische Koordinaten Kronos");
    report.AddLine(FormatReal("Länge\t\t%.8f°", p.kronos_galactic_longitude_deg, formats));
    report.AddLine(FormatReal("Breite\t\t%.8f°", p.kronos_galactic_latitude_deg, formats));
}

}  // namespace zx
