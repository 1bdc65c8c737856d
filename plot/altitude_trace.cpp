// Bins the Sun's altitude samples of a series into time columns (see altitude_trace.h).
#include "plot/altitude_trace.h"

#include <algorithm>

namespace zx {

AltitudeTrace::AltitudeTrace(std::int64_t from_s, std::int64_t to_s, int columns)
    : from_s_(from_s), to_s_(to_s), columns_(static_cast<std::size_t>(std::max(columns, 1))) {}

void AltitudeTrace::Add(std::int64_t moment_s, double altitude_deg) {
    // The range spans at most 10^4 years, about 3.2e11 s, so the product stays far below
    // the 64-bit limit.
    const std::int64_t span_s = std::max<std::int64_t>(to_s_ - from_s_, 1);
    const auto last_index = static_cast<std::int64_t>(columns_.size()) - 1;
    const std::int64_t index =
        std::clamp<std::int64_t>((moment_s - from_s_) * last_index / span_s, 0, last_index);
    Column& c = columns_[static_cast<std::size_t>(index)];
    if (c.count == 0) {
        c.first_s = moment_s;
        c.first_deg = altitude_deg;
        c.min_deg = altitude_deg;
        c.max_deg = altitude_deg;
    } else {
        c.min_deg = std::min(c.min_deg, altitude_deg);
        c.max_deg = std::max(c.max_deg, altitude_deg);
    }
    c.last_s = moment_s;
    c.last_deg = altitude_deg;
    ++c.count;

    if (sample_count_ == 0) {
        min_deg_ = altitude_deg;
        max_deg_ = altitude_deg;
    } else {
        min_deg_ = std::min(min_deg_, altitude_deg);
        max_deg_ = std::max(max_deg_, altitude_deg);
    }
    ++sample_count_;
}

}  // namespace zx
