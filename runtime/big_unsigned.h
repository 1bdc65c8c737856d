// A small unsigned big integer for exact decimal conversion of extended values.
//
// Only what the conversions need: scaling by powers of two and five and division
// by small numbers, always exact (divisions round toward zero). Values reach about
// 2^16500 (the largest extended value times a power of ten), so the simple
// quadratic methods are fast enough.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zx {

class BigUnsigned {
  public:
    BigUnsigned() = default;
    explicit BigUnsigned(unsigned __int128 value);

    bool IsZero() const { return limbs_.empty(); }

    // Number of significant bits (0 for zero).
    int BitLength() const;

    // The value if it is below 2^128; false otherwise.
    bool ToUint128(unsigned __int128* value) const;

    void MultiplySmall(std::uint32_t factor);
    void AddSmall(std::uint32_t addend);
    // Divides by divisor (not zero), rounding toward zero; returns the remainder.
    std::uint32_t DivideSmall(std::uint32_t divisor);
    void ShiftLeft(int bits);
    // Divides by 2^bits, rounding toward zero.
    void ShiftRight(int bits);

    // Times 5^exponent, and the quotient by 5^exponent rounded toward zero.
    void MultiplyPowerOfFive(int exponent);
    void DividePowerOfFive(int exponent);

    // Decimal digits without leading zeros, "0" for zero.
    std::string ToDecimal() const;

  private:
    void Trim();

    // Least significant limb first; no leading zero limbs.
    std::vector<std::uint32_t> limbs_;
};

}  // namespace zx
