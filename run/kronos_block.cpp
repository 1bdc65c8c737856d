// The Kronos block: a fixed point in the sky and its galactic coordinates. It depends on
// no input, so its seven lines are the same in every run; the run's working values are
// left as the observer offset block left them.
#include "run/kronos_point.h"
#include "run/printed_values_table.h"
#include "run/run_blocks.h"
#include "runtime/conversions.h"

namespace zx {

// The four values of run/kronos_point.h, copied: the block computes nothing.
void ComputeKronosBlock(RunOutcome& outcome) {
    SetKronosValues(outcome.printed);
}

void WriteKronosBlock(const RunOutcome& outcome, ReportText& report, const LocaleFormats& formats) {
    AddPrintedLines(ValueBlock::kKronos, outcome.printed, report, formats);
}

}  // namespace zx
