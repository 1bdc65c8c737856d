// The floating-point error model.
//
// Formulas are evaluated in 80-bit extended precision (long double, 64-bit
// mantissa, round to nearest) and rounded to double only where a value is stored.
// An invalid operation, a division by zero or an overflow anywhere in that work
// ends the run with its message; underflow and inexact results raise nothing.
//
// The hardware only records such events in sticky status flags, so the model is
// two small checks: Store() rounds a value to double and then looks at the flags
// (the rounding itself may overflow, as 1E400 does), and CheckFloat() looks at
// them after extended work that is not stored. Either throws zx::Error and leaves
// the flags clear, so the unit is clean for the next run.
#pragma once

namespace zx {

inline constexpr const char* kInvalidOperationMessage = "Invalid floating point operation";
inline constexpr const char* kDivisionByZeroMessage = "Floating point division by zero";
inline constexpr const char* kOverflowMessage = "Floating point overflow";

// Sets round to nearest with the full 64-bit mantissa and clears the flags.
// Aborts with a message if the unit does not offer the extended format.
void InitFloatingPoint();

// Clears the invalid, division-by-zero and overflow flags (and the harmless ones).
void ClearFloatFlags();

// Throws zx::Error if invalid, division by zero or overflow was raised since the
// flags were last cleared; the flags are clear afterwards either way. When several
// are set, division by zero and overflow are reported before invalid: they make
// the infinities from which a later invalid operation follows.
void CheckFloat();

namespace float_model_detail {

// FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW: the same bits in the x87 status word and in MXCSR.
inline constexpr unsigned kFaultFlags = 0x01u | 0x04u | 0x08u;

// The fault flags raised in either unit, read directly: extended work raises them in
// the x87 status word, double work in MXCSR.
inline unsigned RaisedFaultFlags() {
    unsigned short x87_status = 0;
    unsigned int sse_status = 0;
    __asm__ volatile("fnstsw %0" : "=am"(x87_status));
    __asm__ volatile("stmxcsr %0" : "=m"(sse_status));
    return (x87_status | sse_status) & kFaultFlags;
}

}  // namespace float_model_detail

// Rounds an extended value to double, then CheckFloat(). Inline: a run stores some fifty
// values, and the check is two register reads when nothing was raised.
inline double Store(long double value) {
    // The volatile keeps the rounding (and the overflow it may raise) ahead of the check.
    volatile double stored = static_cast<double>(value);
    if (float_model_detail::RaisedFaultFlags() != 0) CheckFloat();
    return stored;
}

}  // namespace zx
