// The input and working values of one calculation run.
#pragma once

#include <cstdint>

namespace zx {

// The nine input values, read from the fields in this order: day, month, year, hour,
// minute, second, longitude, latitude, height.
struct ObserverInput {
    std::int32_t day = 0;
    std::int32_t month = 0;
    std::int32_t year = 0;
    std::int32_t hour = 0;  // Universal Time
    std::int32_t minute = 0;
    std::int32_t second = 0;
    double longitude_deg = 0;  // east positive
    double latitude_deg = 0;   // north positive
    double height_m = 0;       // above sea level
};

// The terms of a run that depend on its place alone: the sine and cosine of the
// latitude, which the Sun's altitude and the place's distance from the Earth's centre
// take. A series makes them once for its place (MakePlaceTerms) and hands them to every
// run at that place.
struct PlaceTerms {
    long double sin_latitude = 0;
    long double cos_latitude = 1;
};

// Working values shared by the header lines and the blocks of the report.
struct RunValues {
    long double moment_jd = 0;        // Julian date of the entered moment, extended
    long double sidereal_time_h = 0;  // holds exactly the double the sidereal routine returns
    double earth_longitude_deg = 0;   // heliocentric longitude of the Earth
    double sun_distance_au = 0;       // Earth-Sun distance, 0 replaced by 1
    double sun_ra_h = 0;              // 12 h to 36 h, not reduced
    double sun_dec_deg = 0;
    double hour_angle_rad = 0;
    double sun_altitude_rad = 0;
    double centre_distance_km = 0;     // place to the Earth's centre
    long double sine_ratio = 0;        // argument of the two arcsines
    long double ra_angle_rad = 0;      // Earth's centre - Sun - place, in right ascension
    long double dec_angle_rad = 0;     // the same, in declination
    double place_sun_distance_au = 0;  // place to the Sun
    double place_ra_h = 0;             // the Earth's centre, then the place, seen from the Sun
    double place_dec_deg = 0;
};

// The value behind each number of the report, exactly as it went into its line: a double
// where the line formats a stored value, the extended value where it formats an
// expression. Callers that want the numbers (the CSV of a series) read them here and
// evaluate nothing.
struct PrintedValues {
    // Header: the date and time lines show the encoded values (days since 30 December
    // 1899, and the fraction of a day), the sidereal time line sidereal_time_h / 24
    // stored as a fraction of a day.
    double date_value = 0;
    double time_value = 0;
    long double julian_date = 0;  // days
    double sidereal_time_h = 0;
    double sidereal_time_day = 0;

    // Sun block.
    double sun_ra_h = 0;
    double sun_dec_deg = 0;
    long double sun_altitude_deg = 0;
    long double polar_distance_deg = 0;
    double earth_sun_distance_au = 0;

    // Observer offset block; all but the first unset unless offset_complete.
    double centre_distance_km = 0;
    bool offset_complete = false;
    long double ra_angle_deg = 0;  // Earth's centre - Sun - place, in right ascension
    long double dec_angle_deg = 0;
    double place_sun_distance_au = 0;
    long double difference_km = 0;  // Earth-Sun less place-Sun distance
    double place_ra_h = 0;          // the place seen from the Sun
    double place_dec_deg = 0;
    double galactic_longitude_deg = 0;
    double galactic_latitude_deg = 0;
    double ecliptic_longitude_deg = 0;
    double ecliptic_latitude_deg = 0;

    // Kronos block; unset unless kronos.
    bool kronos = false;
    double kronos_ra_h = 0;
    double kronos_dec_deg = 0;
    double kronos_galactic_longitude_deg = 0;
    double kronos_galactic_latitude_deg = 0;
};

// Everything a run computed, for callers that want the numbers as well as the text.
struct RunOutcome {
    ObserverInput input;
    RunValues values;
    PrintedValues printed;
};

}  // namespace zx
