// The sine and cosine of an observer's latitude, which the altitude of a body and the
// place's distance from the Earth's centre start from. They depend on the place alone:
// a caller that computes many moments at one place makes them once.
#pragma once

namespace zx {

struct LatitudeTerms {
    long double sin_latitude;
    long double cos_latitude;
};

// latitude_deg in degrees (north positive); the values are SinCos of the extended
// latitude_deg * pi / 180, so 0 and 0 from 2^63 radians on.
LatitudeTerms MakeLatitudeTerms(double latitude_deg);

}  // namespace zx
