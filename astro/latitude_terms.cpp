// MakeLatitudeTerms: sine and cosine of a latitude given in degrees.
//
// The latitude in radians is the extended product latitude_deg * pi, divided by 180, and
// is not stored; its sine and cosine come from one SinCos.
#include "astro/latitude_terms.h"

#include "astro/constants.h"
#include "astro/math.h"

namespace zx {

LatitudeTerms MakeLatitudeTerms(double latitude_deg) {
    LatitudeTerms terms{};
    SinCos(latitude_deg * kPi / kDegreesPerHalfTurn, terms.sin_latitude, terms.cos_latitude);
    return terms;
}

}  // namespace zx
