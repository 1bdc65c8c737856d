// The CSV header and rows of `zenitrix table`.
//
// Each column holds the value behind one number of the report. Values the report prints
// from an extended expression (the Julian date, the altitude and polar distance in
// degrees, the two angles in degrees and the difference in kilometres) are evaluated
// here exactly as the report evaluates them and rounded once to double, so a row read
// back and formatted as the report formats it shows the report's digits. Every double
// is written in the shortest form that reads back to the same double (std::to_chars),
// which is independent of the locale.
#include "app/table_csv.h"

#include <array>
#include <charconv>

#include "astro/math.h"

namespace zx {

namespace {

constexpr long double kHalfCircleDeg = 180;
constexpr long double kRightAngleDeg = 90;
// The factor the report multiplies the difference of the two Sun distances with.
constexpr long double kDistanceFactor = 149597870700.0L;

constexpr std::string_view kHeader =
    "moment,julian_date,sidereal_time_h,sun_ra_h,sun_dec_deg,sun_altitude_deg,"
    "polar_distance_deg,earth_sun_distance_au,centre_distance_km,ra_angle_deg,dec_angle_deg,"
    "place_sun_distance_au,difference_km,place_ra_h,place_dec_deg,galactic_longitude_deg,"
    "galactic_latitude_deg,ecliptic_longitude_deg,ecliptic_latitude_deg";
constexpr std::string_view kKronosHeader =
    ",kronos_ra_h,kronos_dec_deg,kronos_galactic_longitude_deg,kronos_galactic_latitude_deg";

// Number of columns the observer offset block fills when it completes.
constexpr int kOffsetColumns = 10;

// A comma, then the shortest text of the value.
void AppendNumber(std::string& out, double value) {
    std::array<char, 32> buffer;
    buffer[0] = ',';
    const auto result = std::to_chars(buffer.data() + 1, buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

void AppendExtended(std::string& out, long double value) {
    AppendNumber(out, static_cast<double>(value));
}

}  // namespace

double SunAltitudeDeg(const RunOutcome& outcome) {
    return static_cast<double>(outcome.values.sun_altitude_rad * kHalfCircleDeg / kPi);
}

std::string TableCsvHeader(bool kronos) {
    std::string header(kHeader);
    if (kronos) header += kKronosHeader;
    header += "\r\n";
    return header;
}

void AppendTableCsvRow(std::string& out, std::string_view moment_iso, const RunOutcome& outcome) {
    const RunValues& v = outcome.values;
    out.append(moment_iso);

    AppendExtended(out, v.moment_jd);
    AppendExtended(out, v.sidereal_time_h);  // holds a double exactly
    AppendNumber(out, v.sun_ra_h);
    AppendNumber(out, v.sun_dec_deg);
    const long double altitude_deg = v.sun_altitude_rad * kHalfCircleDeg / kPi;
    AppendExtended(out, altitude_deg);
    AppendExtended(out, kRightAngleDeg - altitude_deg);
    AppendNumber(out, v.sun_distance_au);
    AppendNumber(out, v.centre_distance_km);

    if (outcome.offset_complete) {
        AppendExtended(out, v.ra_angle_rad * kHalfCircleDeg / kPi);
        AppendExtended(out, v.dec_angle_rad * kHalfCircleDeg / kPi);
        AppendNumber(out, v.place_sun_distance_au);
        AppendExtended(out, (v.sun_distance_au - v.place_sun_distance_au) * kDistanceFactor);
        AppendNumber(out, outcome.place_ra_h);
        AppendNumber(out, outcome.place_dec_deg);
        AppendNumber(out, outcome.galactic_longitude_deg);
        AppendNumber(out, outcome.galactic_latitude_deg);
        AppendNumber(out, outcome.ecliptic_longitude_deg);
        AppendNumber(out, outcome.ecliptic_latitude_deg);
    } else {
        out.append(kOffsetColumns, ',');
    }

    if (outcome.kronos) {
        // The Kronos block leaves its fixed point in the working values.
        AppendNumber(out, v.place_ra_h);
        AppendNumber(out, v.place_dec_deg);
        AppendNumber(out, outcome.kronos_galactic_longitude_deg);
        AppendNumber(out, outcome.kronos_galactic_latitude_deg);
    }
    out.append("\r\n");
}

}  // namespace zx
