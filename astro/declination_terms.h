// The sine, cosine and tangent of a declination, which both coordinate conversions start
// from: a caller that converts one direction into both systems evaluates them once.
#pragma once

namespace zx {

struct DeclinationTerms {
    long double sin_declination;
    long double cos_declination;
    long double tan_declination;
};

// declination_rad in radians; the values are those of SinCos and Tan.
DeclinationTerms MakeDeclinationTerms(double declination_rad);

}  // namespace zx
