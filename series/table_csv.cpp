// The CSV header and rows of `zenitrix table`.
//
// Each column holds the value behind one number of the report, as the run recorded it:
// the double the line formats, or the extended value rounded once to double, so a row
// read back and formatted as the report formats it shows the report's digits. Every
// double is written in the shortest form that reads back to the same double
// (std::to_chars), which is independent of the locale.
#include "series/table_csv.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "run/kronos_point.h"

namespace zx {

namespace {

constexpr std::string_view kHeader =
    "moment,julian_date,sidereal_time_h,sun_ra_h,sun_dec_deg,sun_altitude_deg,"
    "polar_distance_deg,earth_sun_distance_au,centre_distance_km,ra_angle_deg,dec_angle_deg,"
    "place_sun_distance_au,difference_km,place_ra_h,place_dec_deg,galactic_longitude_deg,"
    "galactic_latitude_deg,ecliptic_longitude_deg,ecliptic_latitude_deg";
constexpr std::string_view kKronosHeader =
    ",kronos_ra_h,kronos_dec_deg,kronos_galactic_longitude_deg,kronos_galactic_latitude_deg";
constexpr std::string_view kReferenceHeader =
    ",iau_gmst_h,iau_lmst_h,iau_last_h,iau_ra_h,iau_dec_deg,iau_distance_au,iau_altitude_deg,"
    "iau_refracted_altitude_deg,iau_azimuth_deg,iau_ecliptic_longitude_deg,"
    "iau_ecliptic_latitude_deg,iau_galactic_longitude_deg,iau_galactic_latitude_deg";

// Number of columns the observer offset block fills when it completes.
constexpr int kOffsetColumns = 10;
// "2020-03-20T12:00:00Z"
constexpr std::size_t kMomentBytes = 20;

// One row is made in a fixed buffer and appended to the output at once. A double takes
// at most 24 characters ("-2.2250738585072014e-308"), so the moment, 35 numbers with
// their commas and CR LF fit.
class RowBuffer {
  public:
    // A comma, then the shortest text of the value.
    void Number(double value) {
        *end_++ = ',';
        end_ = std::to_chars(end_, data_.data() + data_.size(), value).ptr;
    }
    void Extended(long double value) { Number(static_cast<double>(value)); }
    void Text(std::string_view text) { end_ = std::copy(text.begin(), text.end(), end_); }
    void Commas(int count) { end_ = std::fill_n(end_, count, ','); }
    std::string_view View() const {
        return {data_.data(), static_cast<std::size_t>(end_ - data_.data())};
    }

  private:
    static constexpr std::size_t kBytes = 1024;
    std::array<char, kBytes> data_;
    char* end_ = data_.data();
};

}  // namespace

std::string TableCsvKronosColumns() {
    RowBuffer text;
    for (const double value : {kKronosRightAscensionH, kKronosDeclinationDeg,
                               kKronosGalacticLongitudeDeg, kKronosGalacticLatitudeDeg}) {
        text.Number(value);
    }
    return std::string(text.View());
}

double SunAltitudeDeg(const RunOutcome& outcome) {
    return static_cast<double>(outcome.printed.sun_altitude_deg);
}

std::string TableCsvHeader(bool kronos, bool reference) {
    std::string header(kHeader);
    if (kronos) header += kKronosHeader;
    if (reference) header += kReferenceHeader;
    header += "\r\n";
    return header;
}

void AppendTableCsvRow(std::string& out, std::string_view moment_iso, const RunOutcome& outcome,
                       std::string_view kronos_columns, const reference::ReferenceSky* reference) {
    const PrintedValues& p = outcome.printed;
    RowBuffer row;
    row.Text(moment_iso.substr(0, kMomentBytes));

    row.Extended(p.julian_date);
    row.Number(p.sidereal_time_h);
    row.Number(p.sun_ra_h);
    row.Number(p.sun_dec_deg);
    row.Extended(p.sun_altitude_deg);
    row.Extended(p.polar_distance_deg);
    row.Number(p.earth_sun_distance_au);
    row.Number(p.centre_distance_km);

    if (p.offset_complete) {
        row.Extended(p.ra_angle_deg);
        row.Extended(p.dec_angle_deg);
        row.Number(p.place_sun_distance_au);
        row.Extended(p.difference_km);
        row.Number(p.place_ra_h);
        row.Number(p.place_dec_deg);
        row.Number(p.galactic_longitude_deg);
        row.Number(p.galactic_latitude_deg);
        row.Number(p.ecliptic_longitude_deg);
        row.Number(p.ecliptic_latitude_deg);
    } else {
        row.Commas(kOffsetColumns);
    }

    if (p.kronos) row.Text(kronos_columns);

    if (reference != nullptr) {
        const reference::ReferenceSky& r = *reference;
        for (const double value :
             {r.gmst_h, r.lmst_h, r.last_h, r.ra_h, r.dec_deg, r.distance_au, r.altitude_deg,
              r.refracted_altitude_deg, r.azimuth_deg, r.ecliptic_longitude_deg,
              r.ecliptic_latitude_deg, r.galactic_longitude_deg, r.galactic_latitude_deg}) {
            row.Number(value);
        }
    }
    row.Text("\r\n");
    out.append(row.View());
}

}  // namespace zx
