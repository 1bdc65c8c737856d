// Fuzz target: the moment, step and whole-number readers of `zenitrix table` and
// `zenitrix almanac` on arbitrary bytes.
//
// The input is one text for all three. A moment that is accepted reads back from its
// ISO form and from its seconds to the same moment on the time line (the Julian dates
// 1582-10-05 to 1582-10-14 come back in their Gregorian form). A step that is accepted is its
// whole number times its unit's seconds. A whole number is accepted exactly when the
// text is one or more decimal digits whose value fits 64 bits, and then has that value.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "runtime/moment.h"

namespace {

bool SameMoment(const zx::UtcMoment& a, const zx::UtcMoment& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second;
}

// The digits' value computed here, or none beyond 64 bits.
std::optional<std::uint64_t> DigitsValue(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);

    if (const std::optional<zx::UtcMoment> moment = zx::ParseMoment(text)) {
        const std::int64_t seconds = zx::MomentToSeconds(*moment);
        const zx::UtcMoment canonical = zx::SecondsToMoment(seconds);
        if (zx::MomentToSeconds(canonical) != seconds) {
            zx::fuzz::Fail("a moment does not read back from its seconds", text);
        }
        const std::optional<zx::UtcMoment> again = zx::ParseMoment(zx::MomentToIsoText(*moment));
        const std::optional<zx::UtcMoment> written =
            zx::ParseMoment(zx::MomentToIsoText(canonical));
        if (!again || zx::MomentToSeconds(*again) != seconds || !written ||
            !SameMoment(*written, canonical)) {
            zx::fuzz::Fail("a moment does not read back from its ISO text", text);
        }
    }

    if (const std::optional<std::int64_t> step_s = zx::ParseStepSeconds(text)) {
        const std::optional<std::uint64_t> count = DigitsValue(text.substr(0, text.size() - 1));
        std::int64_t unit_s = 0;
        switch (text.back()) {
            case 's':
                unit_s = 1;
                break;
            case 'm':
                unit_s = 60;
                break;
            case 'h':
                unit_s = 3600;
                break;
            case 'd':
                unit_s = 86400;
                break;
            default:
                zx::fuzz::Fail("a step with another unit", text);
        }
        if (!count || *count == 0 || *step_s <= 0 ||
            static_cast<std::uint64_t>(*step_s) != *count * static_cast<std::uint64_t>(unit_s)) {
            zx::fuzz::Fail("a step that is not its count times its unit", text);
        }
    }

    const std::optional<std::uint64_t> number = zx::ParseWholeNumber(text);
    if (number != DigitsValue(text)) zx::fuzz::Fail("a whole number read wrongly", text);
    return 0;
}
