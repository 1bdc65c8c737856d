// Fuzz target: one whole calculation run on nine arbitrary field texts.
//
// Input layout, lines separated by "\n": the first byte of line 0 holds the "Kronos"
// flag (bit 0) and picks the locale (the bits above); lines 1 to 8 are the texts of
// longitude, latitude, height, day, month, year, hours and minutes; the seconds take
// the rest of the input, line breaks included. Missing lines are empty fields. A seed
// reads like "1\n12.97\n50.98\n290\n20\n3\n2020\n12\n0\n0".
//
// Invariants:
// - if a field fails on its own (TextToInteger, or TextToReal stored to double), the run
//   fails with the message of the first such field in the reading order (day, month,
//   year, hours, minutes, seconds, longitude, latitude, height);
// - otherwise the run either fails with one of "Invalid argument to date encode",
//   "Invalid argument to time encode", "Invalid floating point operation", "Floating
//   point division by zero", "Floating point overflow", or returns a report that starts
//   with the two echo lines, ends every line in "\r\n", has 16 or 33 lines (23 or 40
//   with "Kronos") and shows no "nan" or "inf" where numbers are;
// - the floating-point flags are clear afterwards either way.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "run/calculation_run.h"
#include "runtime/conversions.h"
#include "runtime/error.h"
#include "runtime/float_model.h"

namespace {

constexpr std::size_t kFieldCount = 9;
constexpr std::size_t kHeaderLines = 16;       // echo, Julian date, Sun, centre distance
constexpr std::size_t kOffsetBlockLines = 17;  // written all together or not at all
constexpr std::size_t kKronosBlockLines = 7;

constexpr std::array<std::string_view, 5> kRunMessages = {
    "Invalid argument to date encode", "Invalid argument to time encode",
    zx::kInvalidOperationMessage, zx::kDivisionByZeroMessage, zx::kOverflowMessage};

struct FuzzInput {
    bool kronos = false;
    const zx::LocaleFormats* formats = nullptr;
    zx::FieldTexts fields;
};

FuzzInput Split(std::string_view bytes) {
    std::array<std::string_view, kFieldCount + 1> lines{};
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const std::size_t end = line + 1 < lines.size() ? bytes.find('\n') : std::string_view::npos;
        lines[line] = bytes.substr(0, end);
        if (end == std::string_view::npos) {
            bytes = {};
            break;
        }
        bytes.remove_prefix(end + 1);
    }
    FuzzInput input;
    const auto flags = static_cast<std::uint8_t>(lines[0].empty() ? 0 : lines[0][0]);
    input.kronos = (flags & 1U) != 0;
    input.formats = &zx::fuzz::LocaleFromByte(static_cast<std::uint8_t>(flags >> 1U));
    zx::FieldTexts& f = input.fields;
    std::string* const targets[kFieldCount] = {&f.longitude, &f.latitude, &f.height,
                                               &f.day,       &f.month,    &f.year,
                                               &f.hour,      &f.minute,   &f.second};
    for (std::size_t i = 0; i < kFieldCount; ++i) targets[i]->assign(lines[i + 1]);
    return input;
}

// The message of the first field, in reading order, that its own conversion rejects;
// empty if all nine convert.
std::string FirstFieldError(const FuzzInput& input) {
    const zx::FieldTexts& f = input.fields;
    try {
        for (const std::string* text : {&f.day, &f.month, &f.year, &f.hour, &f.minute, &f.second}) {
            zx::TextToInteger(*text);
        }
        for (const std::string* text : {&f.longitude, &f.latitude, &f.height}) {
            zx::Store(zx::TextToReal(*text, *input.formats));
        }
    } catch (const zx::Error& error) {
        return error.what();
    }
    return {};
}

bool ContainsNonNumber(std::string_view text) {
    for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
        std::string word(text.substr(i, 3));
        for (char& c : word) c = static_cast<char>(c | 0x20);  // ASCII lower case
        if (word == "nan" || word == "inf") return true;
    }
    return false;
}

void CheckReport(const FuzzInput& input, const std::string& report) {
    const std::string echo = "geograf.L\xC3\xA4nge\t" + input.fields.longitude + "\r\n" +
                             "geograf.Breite\t" + input.fields.latitude + "\r\n";
    if (!report.starts_with(echo))
        zx::fuzz::Fail("the report does not start with the echo", report);
    if (!report.ends_with("\r\n")) zx::fuzz::Fail("the last line does not end in CR LF", report);
    std::size_t lines = 0;
    for (std::size_t i = 0; i < report.size(); ++i) {
        if (report[i] != '\n') continue;
        if (i == 0 || report[i - 1] != '\r') zx::fuzz::Fail("a line ends in LF alone", report);
        ++lines;
    }
    const std::size_t kronos_lines = input.kronos ? kKronosBlockLines : 0;
    if (lines != kHeaderLines + kronos_lines &&
        lines != kHeaderLines + kOffsetBlockLines + kronos_lines) {
        zx::fuzz::Fail("unexpected number of report lines", report);
    }
    if (ContainsNonNumber(std::string_view(report).substr(echo.size()))) {
        zx::fuzz::Fail("a number of the report is not finite", report);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zx::InitFloatingPoint();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzInput input = Split(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string field_error = FirstFieldError(input);
    zx::fuzz::ExpectFloatFlagsClear("after converting the fields one by one");

    try {
        const std::string report = zx::CalculationRun(input.fields, input.kronos, *input.formats);
        if (!field_error.empty()) zx::fuzz::Fail("the run ignored a bad field", field_error);
        CheckReport(input, report);
    } catch (const zx::Error& error) {
        const std::string_view message = error.what();
        if (!field_error.empty()) {
            if (message != field_error) {
                zx::fuzz::Fail("the run reported other than the first bad field",
                               std::string(message) + " / expected: " + field_error);
            }
        } else if (std::find(kRunMessages.begin(), kRunMessages.end(), message) ==
                   kRunMessages.end()) {
            zx::fuzz::Fail("unexpected message", message);
        }
    }
    zx::fuzz::ExpectFloatFlagsClear("after the run");
    return 0;
}
