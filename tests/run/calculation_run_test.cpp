#include "run/calculation_run.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "astro/equatorial_to_galactic.h"
#include "astro/julian_day.h"
#include "astro/local_sidereal_time.h"
#include "run/kronos_point.h"
#include "run/run_blocks.h"
#include "runtime/error.h"
#include "runtime/float_model.h"
#include "tests/support/test_support.h"

namespace zx {
namespace {

using test::GermanFormats;
using test::OddFormats24Hour;
using test::WorkedExampleFields;

std::vector<std::string> Lines(const std::string& report) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = report.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
        lines.push_back(report.substr(start, end - start));
    }
    EXPECT_EQ(start, report.size()) << "text after the last CR LF";
    return lines;
}

std::string RunError(const FieldTexts& fields, const LocaleFormats& formats = GermanFormats()) {
    try {
        CalculationRun(fields, true, formats);
    } catch (const Error& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(CalculationRunTest, WorkedExampleMatchesTheReferenceReportByteForByte) {
    const std::string want = test::ReadTestFile("worked_example_de.txt");
    ASSERT_FALSE(want.empty());
    const std::string got = CalculationRun(WorkedExampleFields(), true, GermanFormats());
    EXPECT_EQ(want, got);
}

// The Kronos block copies written-out galactic coordinates: they must be what the
// conversion gives for the point's place, bit for bit.
TEST(CalculationRunTest, KronosGalacticCoordinatesAreThoseOfTheConversion) {
    InitFloatingPoint();
    const EquatorialRad kronos = ToRadians(kKronosRightAscensionH, kKronosDeclinationDeg);
    double longitude_deg = NAN, latitude_deg = NAN;
    EquatorialToGalactic(kronos.right_ascension_rad, kronos.declination_rad, longitude_deg,
                         latitude_deg);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(longitude_deg),
              std::bit_cast<std::uint64_t>(kKronosGalacticLongitudeDeg))
        << longitude_deg;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(latitude_deg),
              std::bit_cast<std::uint64_t>(kKronosGalacticLatitudeDeg))
        << latitude_deg;
}

TEST(CalculationRunTest, WithoutKronosTheReportEndsWithTheEclipticLatitude) {
    const std::string full = test::ReadTestFile("worked_example_de.txt");
    const std::string want = full.substr(0, full.find("\r\n\r\nÄquatorkoordinaten") + 2);
    EXPECT_EQ(want, CalculationRun(WorkedExampleFields(), false, GermanFormats()));
}

TEST(CalculationRunTest, UsesTheGivenLocaleForEveryNumberAndTheEcho) {
    const std::vector<std::string> lines =
        Lines(CalculationRun(WorkedExampleFields("?"), true, OddFormats24Hour()));
    ASSERT_EQ(lines.size(), 40u);
    EXPECT_EQ(lines[0], "geograf.Länge\t12?97");
    EXPECT_EQ(lines[2], "Datum\t\t2020|03|20");
    EXPECT_EQ(lines[3], "Weltzeit\t\t12.00.00");
    EXPECT_EQ(lines[5], "Sternzeit\t\t23.47.36");
    EXPECT_EQ(lines[13], "\t\t0?995997815378955 AE");
    EXPECT_EQ(lines[21], "\t\t0?9959977886305 AE");
    EXPECT_EQ(lines[39], "Breite\t\t32?97420955°");
}

TEST(CalculationRunTest, EchoesThePlaceTextsExactlyAsTyped) {
    FieldTexts fields = WorkedExampleFields();
    fields.longitude = "  +12,970000000000000000001";
    fields.latitude = "5098e-2";
    const std::vector<std::string> lines = Lines(CalculationRun(fields, false, GermanFormats()));
    EXPECT_EQ(lines[0], "geograf.Länge\t  +12,970000000000000000001");
    EXPECT_EQ(lines[1], "geograf.Breite\t5098e-2");
    // Same numbers as the worked example, so the same Sun altitude.
    EXPECT_EQ(lines[10], "Hoehe\t\t38,97559157°");
}

struct ErrorCase {
    const char* name;
    FieldTexts fields;
    const char* message;
};

FieldTexts With(std::string FieldTexts::*field, const std::string& text) {
    FieldTexts fields = WorkedExampleFields();
    fields.*field = text;
    return fields;
}

FieldTexts With2(std::string FieldTexts::*a, const std::string& ta, std::string FieldTexts::*b,
                 const std::string& tb) {
    FieldTexts fields = With(a, ta);
    fields.*b = tb;
    return fields;
}

TEST(CalculationRunTest, ReportsTheFirstFaultInReadingOrder) {
    using F = FieldTexts;
    const std::vector<ErrorCase> cases = {
        {"letter in minutes", With(&F::minute, "x"), "'x' is not a valid integer value"},
        {"empty longitude", With(&F::longitude, ""), "'' is not a valid floating point value"},
        {"point under comma locale", With(&F::latitude, "50.98"),
         "'50.98' is not a valid floating point value"},
        // Day is read before second, second before longitude, longitude before height.
        {"day before second", With2(&F::second, "s", &F::day, "d"),
         "'d' is not a valid integer value"},
        {"second before longitude", With2(&F::longitude, "l", &F::second, "s"),
         "'s' is not a valid integer value"},
        {"latitude before height", With2(&F::height, "h", &F::latitude, "b"),
         "'b' is not a valid floating point value"},
        // A rejected date is reported only once all nine fields converted.
        {"bad date, bad height", With2(&F::day, "31", &F::height, "h"),
         "'h' is not a valid floating point value"},
        {"31 February", With2(&F::day, "31", &F::month, "2"), "Invalid argument to date encode"},
        {"hour 24", With(&F::hour, "24"), "Invalid argument to time encode"},
        {"minute -1", With(&F::minute, "-1"), "Invalid argument to time encode"},
        // The full 32-bit values are checked: 67560 is not 2024, 65541 is not 5.
        {"year 67560", With(&F::year, "67560"), "Invalid argument to date encode"},
        {"hour 65541", With(&F::hour, "65541"), "Invalid argument to time encode"},
        {"date before time", With2(&F::hour, "24", &F::month, "13"),
         "Invalid argument to date encode"},
        // 1E400 fits the extended format but not a double.
        {"height 1E400", With(&F::height, "1E400"), "Floating point overflow"},
        {"longitude -1E400 before bad latitude", With2(&F::longitude, "-1E400", &F::latitude, "b"),
         "Floating point overflow"},
        {"1E5000 beyond extended", With(&F::latitude, "1E5000"),
         "'1E5000' is not a valid floating point value"},
    };
    for (const ErrorCase& c : cases) {
        EXPECT_EQ(RunError(c.fields), c.message) << c.name;
    }
}

TEST(CalculationRunTest, AFailedRunLeavesTheFloatingPointStateClean) {
    EXPECT_EQ(RunError(With(&FieldTexts::height, "1E400")), "Floating point overflow");
    EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);
    EXPECT_EQ(test::ReadTestFile("worked_example_de.txt"),
              CalculationRun(WorkedExampleFields(), true, GermanFormats()));
}

TEST(CalculationRunTest, LastMomentOfADayPasses) {
    FieldTexts fields = WorkedExampleFields();
    fields.hour = "23";
    fields.minute = "59";
    fields.second = "59";
    const std::vector<std::string> lines = Lines(CalculationRun(fields, false, GermanFormats()));
    EXPECT_EQ(lines[3], "Weltzeit\t\t23:59:59");
}

// A height so large that the first sine ratio exceeds 1: the block stops after the centre
// distance line, and Kronos, when ticked, follows at once.
TEST(CalculationRunTest, HugeHeightEndsTheObserverOffsetBlockEarly) {
    const FieldTexts fields = With(&FieldTexts::height, "1E18");
    for (const bool kronos : {false, true}) {
        const RunResult result = RunCalculation(fields, kronos, GermanFormats());
        const std::vector<std::string> lines = Lines(result.report);
        EXPECT_FALSE(result.outcome.printed.offset_complete);
        ASSERT_EQ(lines.size(), kronos ? 23u : 16u);
        EXPECT_EQ(lines[14], "Entfernung Ort-Erdmittelpunkt");
        // 10^15 km plus the radius at this latitude (6361.517 km), to an eighth of a km.
        EXPECT_EQ(lines[15], "\t\t1000000000006361,500 km");
        if (kronos) {
            EXPECT_EQ(lines[16], "");
            EXPECT_EQ(lines[17], "Äquatorkoordinaten von Kronos");
            EXPECT_EQ(lines[22], "Breite\t\t32,97420955°");
        }
    }
}

TEST(CalculationRunTest, EveryReportLineEndsInCarriageReturnLineFeed) {
    const std::string report = CalculationRun(WorkedExampleFields(), true, GermanFormats());
    ASSERT_GE(report.size(), 2u);
    EXPECT_EQ(report.substr(report.size() - 2), "\r\n");
    for (std::size_t i = 0; i < report.size(); ++i) {
        if (report[i] == '\n') {
            EXPECT_EQ(report[i - 1], '\r') << "at byte " << i;
        }
        if (report[i] == '\r') {
            EXPECT_EQ(report[i + 1], '\n') << "at byte " << i;
        }
    }
}

// The sidereal routine returns 24, not 0, for a whole multiple of 24 hours; the report
// shows that as the time of day 00:00:00. Search the longitude that lands exactly there.
TEST(CalculationRunTest, SiderealTimeOfExactly24HoursShowsAsMidnight) {
    const LocaleFormats formats = [] {
        LocaleFormats f = GermanFormats();
        f.decimal_separator = ".";
        return f;
    }();
    // 1 h UT, so the routine gets a time of day of 0 hours.
    const double jd = JulianDay(2020, 3, 20) + 1.0 / 24;
    const double at_zero = LocalSiderealTime(0, 0, jd);
    // The sum is exactly a multiple of 24 on a window of about 15 ulp(500 h) around this
    // longitude, far wider than the error of the guess; scan a few ulps either way.
    const double guess = 15 * (24 - at_zero);
    double longitude = guess;
    bool found = false;
    for (int step = 0; step < 64 && !found; ++step) {
        longitude = guess + (step % 2 ? 1 : -1) * (step / 2) * (std::nextafter(guess, 1e9) - guess);
        found = LocalSiderealTime(longitude, 0, jd) == 24.0;
    }
    ASSERT_TRUE(found) << "no longitude gives exactly 24 h near " << 15 * (24 - at_zero);

    char text[40];
    std::snprintf(text, sizeof text, "%.17g", longitude);
    FieldTexts fields = WorkedExampleFields(".");
    fields.longitude = text;
    fields.hour = "1";
    const RunResult result = RunCalculation(fields, false, formats);
    ASSERT_EQ(result.outcome.input.longitude_deg, longitude) << text;
    EXPECT_EQ(result.outcome.values.sidereal_time_h, 24.0L);
    EXPECT_EQ(Lines(result.report)[5], "Sternzeit\t\t00:00:00");
}

}  // namespace
}  // namespace zx

namespace zx {
namespace {

// Every value behind the report, bit for bit, in %La / %a form.
std::string PrintedBits(const PrintedValues& p) {
    std::string text;
    char buffer[64];
    for (const long double x : {p.julian_date, p.sun_altitude_deg, p.polar_distance_deg,
                                p.ra_angle_deg, p.dec_angle_deg, p.difference_km}) {
        std::snprintf(buffer, sizeof buffer, "%La ", x);
        text += buffer;
    }
    for (const double x :
         {p.date_value, p.time_value, p.sidereal_time_h, p.sidereal_time_day, p.sun_ra_h,
          p.sun_dec_deg, p.earth_sun_distance_au, p.centre_distance_km, p.place_sun_distance_au,
          p.place_ra_h, p.place_dec_deg, p.galactic_longitude_deg, p.galactic_latitude_deg,
          p.ecliptic_longitude_deg, p.ecliptic_latitude_deg, p.kronos_ra_h, p.kronos_dec_deg,
          p.kronos_galactic_longitude_deg, p.kronos_galactic_latitude_deg}) {
        std::snprintf(buffer, sizeof buffer, "%a ", x);
        text += buffer;
    }
    return text + (p.offset_complete ? "complete " : "ended ") + (p.kronos ? "kronos" : "");
}

// The values path (what a table computes) against the whole run: the same doubles, the
// same report written from them, the same first fault.
TEST(CalculationRunTest, ValuesPathStoresTheSameValuesAndFailsTheSameWay) {
    using F = FieldTexts;
    const std::vector<std::pair<const char*, FieldTexts>> cases = {
        {"worked example", WorkedExampleFields()},
        {"height 1E15", With(&F::height, "1E15")},
        {"longitude 1E300", With(&F::longitude, "1E300")},
        {"latitude -1E300", With(&F::latitude, "-1E300")},
        {"last moment", With2(&F::year, "9999", &F::day, "31")},
        {"first day", With2(&F::year, "1", &F::month, "1")},
        {"letter in the day", With(&F::day, "x")},
        {"31 February", With2(&F::day, "31", &F::month, "2")},
        {"hour 24", With(&F::hour, "24")},
        {"date before time", With2(&F::hour, "24", &F::month, "13")},
        {"height 1E400", With(&F::height, "1E400")},
    };
    for (const auto& [name, fields] : cases) {
        for (const bool kronos : {false, true}) {
            std::string full_error = "(no error)", values_error = "(no error)";
            RunResult full;
            RunOutcome values;
            try {
                full = RunCalculation(fields, kronos, GermanFormats());
            } catch (const Error& error) {
                full_error = error.what();
            }
            try {
                values = ComputeRun(fields, kronos, GermanFormats());
            } catch (const Error& error) {
                values_error = error.what();
            }
            EXPECT_EQ(values_error, full_error) << name;
            EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0) << name;
            if (full_error != "(no error)") continue;
            EXPECT_EQ(PrintedBits(values.printed), PrintedBits(full.outcome.printed)) << name;
            EXPECT_EQ(WriteReport(fields, values, GermanFormats()), full.report) << name;
            // From the input already read and the terms of its place, as a series runs it.
            const ObserverInput input = ReadObserverInput(fields, GermanFormats());
            const RunOutcome from_input = ComputeRun(input, MakePlaceTerms(input), kronos);
            EXPECT_EQ(PrintedBits(from_input.printed), PrintedBits(full.outcome.printed)) << name;
        }
    }
}

}  // namespace
}  // namespace zx
