// The report's numbered lines written from the tables of run/printed_values_table.h.
//
// A line is its label, its number and its unit, appended one after the other: the same
// bytes as FormatReal of the whole line, whose format copies every byte around its one
// placeholder. Writing reads the values and does no arithmetic.
#include "run/printed_values_table.h"

#include <string>

#include "runtime/conversions.h"
#include "runtime/date_time.h"

namespace zx {

namespace {

// The placeholder FormatReal takes for each number of decimals the tables allow.
constexpr std::array<std::string_view, 10> kFixedPlaceholders = {
    "%.0f", "%.1f", "%.2f", "%.3f", "%.4f", "%.5f", "%.6f", "%.7f", "%.8f", "%.9f"};

template <class Values>
void AddLine(const PrintedLine<Values>& line, const Values& values, ReportText& report,
             const LocaleFormats& formats) {
    if (line.IsHeading()) {
        report.AddLine(line.label);
        return;
    }
    const long double value = line.extended != nullptr ? values.*line.extended : values.*line.value;
    std::string number;
    switch (line.number.style) {
        case NumberStyle::kFixed:
            number = FormatReal(kFixedPlaceholders[static_cast<std::size_t>(line.number.decimals)],
                                value, formats);
            break;
        case NumberStyle::kShortest:
            number = RealToText(value, formats);
            break;
        case NumberStyle::kClock:
            number = TimeToText(values.*line.day_fraction, formats);
            break;
        case NumberStyle::kNone:
            break;
    }
    report.AddLine(line.label, number, line.unit);
}

}  // namespace

void AddPrintedLine(const ReportLine& line, const PrintedValues& values, ReportText& report,
                    const LocaleFormats& formats) {
    AddLine(line, values, report, formats);
}

void AddPrintedLine(const ReferenceLine& line, const reference::ReferenceSky& values,
                    ReportText& report, const LocaleFormats& formats) {
    AddLine(line, values, report, formats);
}

void AddPrintedLines(ValueBlock block, const PrintedValues& values, ReportText& report,
                     const LocaleFormats& formats) {
    for (const ReportLine& line : kReportLines) {
        if (line.block == block) AddLine(line, values, report, formats);
    }
}

}  // namespace zx
