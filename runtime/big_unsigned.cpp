// Exact unsigned big-integer arithmetic for the decimal conversions: multiplication
// and division by one 32-bit limb, shifts, and powers of five applied in steps of
// 5^13, the largest power of five below 2^32. Dividing step by step is exact because
// floor(floor(n / a) / b) = floor(n / (a b)) for positive integers.
#include "runtime/big_unsigned.h"

#include <cstdio>

namespace zx {

namespace {

constexpr int kLimbBits = 32;
constexpr int kFiveStep = 13;
constexpr std::uint32_t kFiveToStep = 1220703125u;    // 5^13
constexpr std::uint32_t kDecimalChunk = 1000000000u;  // 10^9, nine digits a limb
constexpr int kDecimalChunkDigits = 9;

constexpr std::uint32_t SmallPowerOfFive(int exponent) {
    std::uint32_t power = 1;
    for (int i = 0; i < exponent; ++i) power *= 5;
    return power;
}

}  // namespace

BigUnsigned::BigUnsigned(unsigned __int128 value) {
    while (value != 0) {
        limbs_.push_back(static_cast<std::uint32_t>(value));
        value >>= kLimbBits;
    }
}

int BigUnsigned::BitLength() const {
    if (limbs_.empty()) return 0;
    const int top_bits = kLimbBits - __builtin_clz(limbs_.back());
    return static_cast<int>(limbs_.size() - 1) * kLimbBits + top_bits;
}

bool BigUnsigned::ToUint128(unsigned __int128* value) const {
    if (limbs_.size() > 4) return false;
    unsigned __int128 result = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) result = (result << kLimbBits) | limbs_[i];
    *value = result;
    return true;
}

void BigUnsigned::MultiplySmall(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs_) {
        const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> kLimbBits;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    Trim();
}

void BigUnsigned::AddSmall(std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (auto& limb : limbs_) {
        if (carry == 0) return;
        const std::uint64_t sum = static_cast<std::uint64_t>(limb) + carry;
        limb = static_cast<std::uint32_t>(sum);
        carry = sum >> kLimbBits;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
}

std::uint32_t BigUnsigned::DivideSmall(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
        const std::uint64_t current = (remainder << kLimbBits) | limbs_[i];
        limbs_[i] = static_cast<std::uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    Trim();
    return static_cast<std::uint32_t>(remainder);
}

void BigUnsigned::ShiftLeft(int bits) {
    if (limbs_.empty() || bits <= 0) return;
    const std::size_t whole = static_cast<std::size_t>(bits / kLimbBits);
    const int part = bits % kLimbBits;
    if (part != 0) {
        std::uint32_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint32_t next_carry = limb >> (kLimbBits - part);
            limb = (limb << part) | carry;
            carry = next_carry;
        }
        if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), whole, 0u);
}

void BigUnsigned::ShiftRight(int bits) {
    if (bits <= 0) return;
    const std::size_t whole = static_cast<std::size_t>(bits / kLimbBits);
    if (whole >= limbs_.size()) {
        limbs_.clear();
        return;
    }
    limbs_.erase(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(whole));
    const int part = bits % kLimbBits;
    if (part != 0) {
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            const std::uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] : 0u;
            limbs_[i] = (limbs_[i] >> part) | (high << (kLimbBits - part));
        }
    }
    Trim();
}

void BigUnsigned::MultiplyPowerOfFive(int exponent) {
    for (; exponent >= kFiveStep; exponent -= kFiveStep) MultiplySmall(kFiveToStep);
    if (exponent > 0) MultiplySmall(SmallPowerOfFive(exponent));
}

void BigUnsigned::DividePowerOfFive(int exponent) {
    for (; exponent >= kFiveStep && !limbs_.empty(); exponent -= kFiveStep) {
        DivideSmall(kFiveToStep);
    }
    if (exponent > 0 && !limbs_.empty()) DivideSmall(SmallPowerOfFive(exponent));
}

std::string BigUnsigned::ToDecimal() const {
    if (limbs_.empty()) return "0";
    BigUnsigned rest = *this;
    std::vector<std::uint32_t> chunks;  // nine digits each, least significant first
    while (!rest.IsZero()) chunks.push_back(rest.DivideSmall(kDecimalChunk));
    std::string text = std::to_string(chunks.back());
    char buffer[kDecimalChunkDigits + 1];
    for (std::size_t i = chunks.size() - 1; i-- > 0;) {
        std::snprintf(buffer, sizeof buffer, "%09u", chunks[i]);
        text += buffer;
    }
    return text;
}

void BigUnsigned::Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

}  // namespace zx
