// The Sun's altitude over a series, kept for the chart of `zenitrix table --plot`.
//
// The time range is cut into a fixed number of columns, finer than the chart's pixels;
// each column keeps its first and last sample and the lowest and highest altitude in
// it. The trace therefore has the same size for ten rows as for ten million, and the
// chart drawn from it shows every peak of the series.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zx {

class AltitudeTrace {
  public:
    struct Column {
        std::int64_t count = 0;  // samples in the column
        std::int64_t first_s = 0;
        std::int64_t last_s = 0;
        double first_deg = 0;
        double last_deg = 0;
        double min_deg = 0;
        double max_deg = 0;
    };

    static constexpr int kDefaultColumns = 2048;

    // Moments in seconds on the time line of runtime/moment.h; to_s >= from_s.
    AltitudeTrace(std::int64_t from_s, std::int64_t to_s, int columns = kDefaultColumns);

    // Samples must come in increasing time order, within the range.
    void Add(std::int64_t moment_s, double altitude_deg);

    std::int64_t from_s() const { return from_s_; }
    std::int64_t to_s() const { return to_s_; }
    const std::vector<Column>& columns() const { return columns_; }
    std::int64_t sample_count() const { return sample_count_; }
    double min_deg() const { return min_deg_; }  // of all samples; 0 when there are none
    double max_deg() const { return max_deg_; }

  private:
    std::int64_t from_s_;
    std::int64_t to_s_;
    std::vector<Column> columns_;
    std::int64_t sample_count_ = 0;
    double min_deg_ = 0;
    double max_deg_ = 0;
};

// What the chart shows: the trace and the place as the user wrote it, and with
// `--reference` the trace of the reference altitude (IAU, ERFA; airless topocentric)
// over the same range, drawn beside the report's with a legend.
struct AltitudePlotData {
    AltitudeTrace trace{0, 0};
    std::string longitude_text;  // degrees, as given to the command
    std::string latitude_text;
    std::string height_text;  // metres
    std::optional<AltitudeTrace> reference_trace;
};

}  // namespace zx
