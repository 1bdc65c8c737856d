// TimeScalesFromUtc: the Terrestrial Time of a UTC moment.
//
// Input: a UTC moment as a two-part Julian date. Output: UT1 (the same moment: UT1 is
// taken equal to UTC, which is within 0.9 s of it), TT and TT - UT in seconds.
//
// TT = UTC + (TAI - UTC) + 32.184 s, TAI - UTC from eraDat, for the dates eraDat knows:
// from 1960 (the drift formulas of 1960-1971, the leap seconds from 1972) until it
// starts to warn (status +1) that the date lies too far past its table for no leap
// second to have been announced. Before 1960 and from that point on, TT = UT +
// Delta T from the Espenak-Meeus polynomials (delta_t.cpp). The changes of method make
// small steps in TT - UT: 0.02 s at 1960-01-01 (33.13 s from the table, 33.11 s from
// the polynomial) and about +6 s at the end of the table (69.18 s, then 75.7 s for 2027).
// eraDat takes the Gregorian calendar date, which for 1960 on is the civil date.
#include "reference/time_scales.h"

#include <erfa.h>

#include "reference/delta_t.h"

namespace zx::reference {

namespace {

constexpr double kTtMinusTaiS = 32.184;     // s
constexpr double kSecondsPerDay = 86400.0;  // s
constexpr int kFirstTableYear = 1960;

}  // namespace

TimeScales TimeScalesFromUtc(TwoPartJulianDate ut, double dut1_s) {
    TimeScales scales;
    scales.ut1 = ut;
    scales.source = TimeScaleSource::kDeltaTPolynomial;
    scales.tt_minus_ut_s = DeltaTSeconds(DecimalYear(ut.jd1, ut.jd2));

    int year = 0, month = 0, day = 0;
    double day_fraction = 0;
    if (eraJd2cal(ut.jd1, ut.jd2, &year, &month, &day, &day_fraction) == 0 &&
        year >= kFirstTableYear) {
        double tai_minus_utc_s = 0;
        if (eraDat(year, month, day, day_fraction, &tai_minus_utc_s) == 0) {
            scales.source = TimeScaleSource::kLeapSecondTable;
            scales.tt_minus_ut_s = tai_minus_utc_s + kTtMinusTaiS;
        }
    }
    scales.tt = {ut.jd1, ut.jd2 + scales.tt_minus_ut_s / kSecondsPerDay};
    if (dut1_s != 0) {
        scales.ut1 = {ut.jd1, ut.jd2 + dut1_s / kSecondsPerDay};
        scales.tt_minus_ut_s -= dut1_s;
    }
    return scales;
}

}  // namespace zx::reference
