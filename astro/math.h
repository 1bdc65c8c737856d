// Mathematical primitives on 80-bit extended values, angles in radians.
//
// Sine and cosine return 0 for an argument of magnitude 2^63 or more, where the
// argument no longer has a meaningful fractional turn (the x87 fsin/fcos range).
// ArcSin(x) is ArcTan2(x, Sqrt(1 - x*x)), so an argument beyond +-1 makes the square
// root raise the invalid operation that CheckFloat() reports.
#pragma once

#include "astro/constants.h"

namespace zx {

long double Sin(long double x_rad);
long double Cos(long double x_rad);

// Beyond this magnitude Sin and Cos reduce their argument exactly, which costs more than
// the double-precision std::sin and std::cos; below it they cost about the same.
inline constexpr long double kTrigReductionStartRad = kPi / 4;
// Largest difference between std::sin or std::cos of a double and Sin or Cos of it,
// four times what the C library gives (2^-54, a half unit at 1).
inline constexpr long double kDoubleTrigError = 0x1p-52L;
// Sine and cosine of one argument, bit for bit Sin(x_rad) and Cos(x_rad): the C library
// reduces the argument once and evaluates the same two kernels as for each alone, so a
// formula that needs both pays for one reduction.
void SinCos(long double x_rad, long double& sin_x, long double& cos_x);
long double Tan(long double x_rad);
long double ArcTan(long double x);                  // result in [-pi/2, pi/2]
long double ArcTan2(long double y, long double x);  // result in [-pi, pi]
long double Sqrt(long double x);
long double ArcSin(long double x);

// Truncation toward zero; the result stays a real number: Int(-365.25) = -365.
long double Int(long double x);

}  // namespace zx
