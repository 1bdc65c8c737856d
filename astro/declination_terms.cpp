// MakeDeclinationTerms: sine, cosine and tangent of a declination.
//
// Input: declination in radians. Output: its sine and cosine (one argument reduction)
// and its tangent, as extended values. Nothing is stored or checked here: a tangent
// that overflows or an invalid operation shows at the caller's next Store().
#include "astro/declination_terms.h"

#include "astro/math.h"

namespace zx {

DeclinationTerms MakeDeclinationTerms(double declination_rad) {
    DeclinationTerms terms{};
    SinCos(declination_rad, terms.sin_declination, terms.cos_declination);
    terms.tan_declination = Tan(declination_rad);
    return terms;
}

}  // namespace zx
