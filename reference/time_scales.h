// Universal Time to Terrestrial Time.
#pragma once

#include "reference/julian_date.h"

namespace zx::reference {

enum class TimeScaleSource {
    kLeapSecondTable,   // TT = UTC + (TAI - UTC from eraDat) + 32.184 s
    kDeltaTPolynomial,  // TT = UT + Delta T (Espenak-Meeus)
};

struct TimeScales {
    TwoPartJulianDate ut1;     // the entered UTC plus dut1 (0 unless given; |UT1 - UTC| < 0.9 s)
    TwoPartJulianDate tt;      // Terrestrial Time, also used as TDB (they differ < 2 ms)
    double tt_minus_ut_s = 0;  // seconds
    TimeScaleSource source = TimeScaleSource::kLeapSecondTable;
};

// ut: a UTC moment as a Julian date (calendar routines: jd1 at 0 h, jd2 the fraction);
// dut1_s: UT1 - UTC in seconds (|dut1_s| <= 0.9 as the IERS keeps it), 0 taking UT1 =
// UTC. It moves UT1 only: TT stays that of the UTC moment, tt_minus_ut_s is TT - UT1.
// Where eraDat knows the date without warning (from 1960 to five years after the
// release of the ERFA in use; for ERFA 2.0.0 the end of 2026) the leap-second table
// gives TT, elsewhere Delta T from the Espenak-Meeus polynomials for the decimal year.
TimeScales TimeScalesFromUtc(TwoPartJulianDate ut, double dut1_s = 0);

}  // namespace zx::reference
