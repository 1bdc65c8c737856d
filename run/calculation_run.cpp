// One calculation run: the fields are read in a fixed order (the first that does not
// convert ends the run), the date and time are encoded, the Julian date and the sidereal
// time computed, then the Sun, observer offset and Kronos blocks. The report writes the
// echo lines, the header and the blocks from those values. Any zx::Error ends the run
// before a report exists, so a caller's display keeps its previous report.
#include "run/calculation_run.h"

#include "astro/constants.h"
#include "astro/julian_day.h"
#include "astro/latitude_terms.h"
#include "astro/local_sidereal_time.h"
#include "run/printed_values_table.h"
#include "run/report_text.h"
#include "run/run_blocks.h"
#include "runtime/conversions.h"
#include "runtime/date_time.h"
#include "runtime/float_model.h"

namespace zx {

namespace {

// The date and time as the report shows them, the Julian date and the sidereal time.
void ComputeHeader(RunOutcome& outcome) {
    const ObserverInput& in = outcome.input;
    RunValues& v = outcome.values;
    PrintedValues& p = outcome.printed;

    p.date_value = EncodeDateValue(in.year, in.month, in.day);
    p.time_value = EncodeTimeValue(in.hour, in.minute, in.second, 0);

    // Left to right, each quotient in the order written, kept extended.
    v.moment_jd = static_cast<long double>(JulianDay(in.year, in.month, in.day)) +
                  in.hour / kHoursPerDay + in.minute / kHoursPerDay / kMinutesPerHour +
                  in.second / kHoursPerDay / kSecondsPerHour;
    p.julian_date = v.moment_jd;

    // The time of day handed on is the entered time less one hour: the sidereal time of
    // the report is that of an hour earlier, which the program has always printed.
    const double time_of_day_h =
        Store(in.hour + in.minute / kMinutesPerHour + in.second / kSecondsPerHour - 1);
    p.sidereal_time_h = LocalSiderealTime(in.longitude_deg, time_of_day_h, Store(v.moment_jd));
    v.sidereal_time_h = p.sidereal_time_h;
    p.sidereal_time_day = Store(v.sidereal_time_h / kHoursPerDay);
}

// Echo of place, date and time, then the Julian date and the sidereal time.
void WriteHeader(const FieldTexts& fields, const RunOutcome& outcome, ReportText& report,
                 const LocaleFormats& formats) {
    const ObserverInput& in = outcome.input;
    const PrintedValues& p = outcome.printed;
    // The place lines echo the texts as typed, not the converted numbers.
    report.AddLine("geograf.Länge\t" + fields.longitude);
    report.AddLine("geograf.Breite\t" + fields.latitude);
    // The date as entered (its check is in ComputeHeader): 5 to 14 October 1582 are
    // Julian dates and are echoed so.
    report.AddLine("Datum\t\t" + DateToText(CalendarDate{in.year, in.month, in.day}, formats));
    report.AddLine("Weltzeit\t\t" + TimeToText(p.time_value, formats));
    AddPrintedLines(ValueBlock::kHeader, p, report, formats);
}

void ComputeValues(RunOutcome& outcome, const PlaceTerms& place_terms, bool kronos) {
    ComputeHeader(outcome);
    ComputeSunBlock(outcome, place_terms);
    ComputeObserverOffsetBlock(outcome, place_terms);
    if (kronos) ComputeKronosBlock(outcome);
    CheckFloat();
}

}  // namespace

// Reading order: day, month, year, hour, minute, second, longitude, latitude, height.
// A real is stored to double as soon as it is read, so 1E400 in the longitude overflows
// before the latitude is looked at.
ObserverInput ReadObserverInput(const FieldTexts& fields, const LocaleFormats& formats) {
    ObserverInput input;
    input.day = TextToInteger(fields.day);
    input.month = TextToInteger(fields.month);
    input.year = TextToInteger(fields.year);
    input.hour = TextToInteger(fields.hour);
    input.minute = TextToInteger(fields.minute);
    input.second = TextToInteger(fields.second);
    input.longitude_deg = Store(TextToReal(fields.longitude, formats));
    input.latitude_deg = Store(TextToReal(fields.latitude, formats));
    input.height_m = Store(TextToReal(fields.height, formats));
    return input;
}

PlaceTerms MakePlaceTerms(const ObserverInput& input) {
    const LatitudeTerms latitude = MakeLatitudeTerms(input.latitude_deg);
    return {latitude.sin_latitude, latitude.cos_latitude};
}

RunOutcome ComputeRun(const ObserverInput& input, const PlaceTerms& place_terms, bool kronos) {
    ClearFloatFlags();
    RunOutcome outcome;
    outcome.input = input;
    ComputeValues(outcome, place_terms, kronos);
    return outcome;
}

RunOutcome ComputeRun(const ObserverInput& input, bool kronos) {
    ClearFloatFlags();
    RunOutcome outcome;
    outcome.input = input;
    ComputeValues(outcome, MakePlaceTerms(input), kronos);
    return outcome;
}

RunOutcome ComputeRun(const FieldTexts& fields, bool kronos, const LocaleFormats& formats) {
    ClearFloatFlags();
    RunOutcome outcome;
    outcome.input = ReadObserverInput(fields, formats);
    ComputeValues(outcome, MakePlaceTerms(outcome.input), kronos);
    return outcome;
}

std::string WriteReport(const FieldTexts& fields, const RunOutcome& outcome,
                        const LocaleFormats& formats) {
    ReportText report;
    WriteHeader(fields, outcome, report, formats);
    WriteSunBlock(outcome, report, formats);
    WriteObserverOffsetBlock(outcome, report, formats);
    if (outcome.printed.kronos) WriteKronosBlock(outcome, report, formats);
    return report.Take();
}

RunResult RunCalculation(const FieldTexts& fields, bool kronos, const LocaleFormats& formats) {
    RunResult result;
    result.outcome = ComputeRun(fields, kronos, formats);
    result.report = WriteReport(fields, result.outcome, formats);
    return result;
}

std::string CalculationRun(const FieldTexts& fields, bool kronos, const LocaleFormats& formats) {
    return RunCalculation(fields, kronos, formats).report;
}

}  // namespace zx
