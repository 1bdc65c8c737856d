#include "astro/math.h"

#include <cmath>

namespace zx {

namespace {
constexpr long double kTwoTo63 = 9223372036854775808.0L;
// From this magnitude on, sine and cosine are 0.
constexpr long double kTrigLimit = kTwoTo63;
}  // namespace

long double Sin(long double x_rad) {
    return std::fabs(x_rad) >= kTrigLimit ? 0.0L : sinl(x_rad);
}
long double Cos(long double x_rad) {
    return std::fabs(x_rad) >= kTrigLimit ? 0.0L : cosl(x_rad);
}
void SinCos(long double x_rad, long double& sin_x, long double& cos_x) {
    if (std::fabs(x_rad) >= kTrigLimit) {
        sin_x = 0.0L;
        cos_x = 0.0L;
        return;
    }
    sincosl(x_rad, &sin_x, &cos_x);
}
long double Tan(long double x_rad) {
    return tanl(x_rad);
}
long double ArcTan(long double x) {
    return atanl(x);
}
long double ArcTan2(long double y, long double x) {
    return atan2l(y, x);
}
long double Sqrt(long double x) {
    return sqrtl(x);
}
long double ArcSin(long double x) {
    return ArcTan2(x, Sqrt(1.0L - x * x));
}
long double Int(long double x) {
    // truncl switches the x87 rounding mode twice, which costs more than the rest of a
    // date's arithmetic. Below 2^63 the sum with 2^63 has a unit in the last place of 1, so
    // it rounds the magnitude to a whole number, exactly; one step down where that went
    // up gives the truncation. Larger magnitudes, infinities and NaNs are returned as they are.
    const long double magnitude = std::fabs(x);
    if (!std::isless(magnitude, kTwoTo63)) return x;  // quiet for a NaN, as truncl is
    long double whole = (magnitude + kTwoTo63) - kTwoTo63;
    if (whole > magnitude) whole -= 1.0L;
    return std::copysign(whole, x);
}

}  // namespace zx
