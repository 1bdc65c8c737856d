#include "runtime/float_model.h"

#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "runtime/error.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the 80-bit extended format with a 64-bit mantissa");

namespace zx {

namespace {

static_assert(float_model_detail::kFaultFlags ==
              static_cast<unsigned>(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW));

// x87 control word: bits 8-9 select the precision of results, 0b11 = 64-bit mantissa.
constexpr unsigned short kPrecisionMask = 0x0300;
constexpr unsigned short kExtendedPrecision = 0x0300;

unsigned short ReadX87ControlWord() {
    unsigned short cw = 0;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

void WriteX87ControlWord(unsigned short cw) {
    __asm__ volatile("fldcw %0" : : "m"(cw));
}

}  // namespace

void InitFloatingPoint() {
    std::fesetround(FE_TONEAREST);
    unsigned short cw = ReadX87ControlWord();
    if ((cw & kPrecisionMask) != kExtendedPrecision) {
        WriteX87ControlWord(static_cast<unsigned short>(cw | kExtendedPrecision));
    }
    if ((ReadX87ControlWord() & kPrecisionMask) != kExtendedPrecision) {
        std::fputs("zenitrix: the floating-point unit offers no 64-bit mantissa\n", stderr);
        std::abort();
    }
    ClearFloatFlags();
}

// What feclearexcept(FE_ALL_EXCEPT) does, without saving and loading the whole x87
// environment: fnclex clears the x87 exception flags, and the six flag bits of MXCSR
// are cleared in place. A run starts with this.
void ClearFloatFlags() {
    constexpr unsigned int kSseFlagBits = 0x3Fu;
    unsigned int sse_status = 0;
    __asm__ volatile("fnclex");
    __asm__ volatile("stmxcsr %0" : "=m"(sse_status));
    sse_status &= ~kSseFlagBits;
    __asm__ volatile("ldmxcsr %0" : : "m"(sse_status));
}

void CheckFloat() {
    const unsigned raised = float_model_detail::RaisedFaultFlags();
    if (raised == 0) return;
    ClearFloatFlags();
    if (raised & FE_DIVBYZERO) throw Error(kDivisionByZeroMessage);
    if (raised & FE_OVERFLOW) throw Error(kOverflowMessage);
    throw Error(kInvalidOperationMessage);
}

}  // namespace zx
