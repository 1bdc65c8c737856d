// One calculation run: nine field texts in, the plain-text report out.
//
// A run has two layers. ComputeRun reads the fields and computes every value behind the
// report (the values path, all a table needs); WriteReport formats the report text
// from those values. RunCalculation does both. Computing alone stores the same doubles
// and throws the same first error as the whole run: the text layer does no arithmetic
// and cannot fail.
#pragma once

#include <string>

#include "run/field_texts.h"
#include "run/run_values.h"
#include "runtime/locale_formats.h"

namespace zx {

struct RunResult {
    std::string report;  // every line ends in "\r\n"
    RunOutcome outcome;  // the numbers behind the report
};

// Reads the nine fields in the run's order (day, month, year, hour, minute, second,
// longitude, latitude, height); each real is stored to double as soon as it is read.
// Throws zx::Error with the message of the first field that does not convert.
ObserverInput ReadObserverInput(const FieldTexts& fields, const LocaleFormats& formats);

// The terms of the input's place: the same for every moment at that place.
PlaceTerms MakePlaceTerms(const ObserverInput& input);

// The values of a run from its input and the terms of its place (MakePlaceTerms of an
// input at the same place): clears the floating-point flags, then encodes the date and
// time and computes the blocks. Throws zx::Error with the message of the first fault;
// nothing is returned then.
RunOutcome ComputeRun(const ObserverInput& input, const PlaceTerms& place, bool kronos);

// The same with the terms of the input's place made after the flags are cleared.
RunOutcome ComputeRun(const ObserverInput& input, bool kronos);

// ReadObserverInput, then ComputeRun, with the flags cleared before the reading.
RunOutcome ComputeRun(const FieldTexts& fields, bool kronos, const LocaleFormats& formats);

// The report of a computed run; the place lines echo the texts as typed.
std::string WriteReport(const FieldTexts& fields, const RunOutcome& outcome,
                        const LocaleFormats& formats);

// Reads the fields, computes, and returns the whole report with the numbers behind it.
// Throws zx::Error with the message of the first fault; nothing is returned then.
RunResult RunCalculation(const FieldTexts& fields, bool kronos, const LocaleFormats& formats);

// The report text alone.
std::string CalculationRun(const FieldTexts& fields, bool kronos, const LocaleFormats& formats);

}  // namespace zx
