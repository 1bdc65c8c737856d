// The blocks of a calculation run, in the order the report writes them.
//
// Each block is two steps: Compute* evaluates its formulas and fills its part of the
// outcome (the only place where its numbers come from, and where its errors are
// raised), Write* appends its lines to the report from those values alone, as
// kReportLines (run/printed_values_table.h) describes them. Writing performs no
// floating-point arithmetic and cannot fail, so a run that only computes stores the same
// doubles and ends with the same first fault as one that also writes.
#pragma once

#include "astro/latitude_terms.h"
#include "run/report_text.h"
#include "run/run_values.h"
#include "runtime/locale_formats.h"

namespace zx {

// Right ascension and declination as the coordinate routines take them: hours / 12 * pi
// and pi * degrees / 180, each stored as a double.
struct EquatorialRad {
    double right_ascension_rad;
    double declination_rad;
};
EquatorialRad ToRadians(double right_ascension_h, double declination_deg);

// The latitude's sine and cosine of the place, as the astronomical routines take them.
inline LatitudeTerms LatitudeOf(const PlaceTerms& place) {
    return {place.sin_latitude, place.cos_latitude};
}

// Earth's orbit, the Sun's simple equatorial position, its altitude, the Earth-Sun
// distance. Always runs to its end.
void ComputeSunBlock(RunOutcome& outcome, const PlaceTerms& place_terms);
void WriteSunBlock(const RunOutcome& outcome, ReportText& report, const LocaleFormats& formats);

// The place moved off the Earth's centre: its distance from the centre, the two angles at
// the Sun, the place-Sun distance and the place's heliocentric, galactic and ecliptic
// coordinates. Ends early (after the centre distance) when an arcsine argument exceeds 1
// in magnitude or the altitude's cosine is exactly 0; printed.offset_complete says
// whether it ran to its end.
void ComputeObserverOffsetBlock(RunOutcome& outcome, const PlaceTerms& place_terms);
void WriteObserverOffsetBlock(const RunOutcome& outcome, ReportText& report,
                              const LocaleFormats& formats);

// The fixed point "Kronos" and its galactic coordinates; the same in every run.
void ComputeKronosBlock(RunOutcome& outcome);
void WriteKronosBlock(const RunOutcome& outcome, ReportText& report, const LocaleFormats& formats);

}  // namespace zx
