// IntegerToText: decimal digits of a 64-bit integer, "-" first if negative, no
// leading zeros or grouping.
#include <charconv>

#include "runtime/conversions.h"

namespace zx {

std::string IntegerToText(std::int64_t value) {
    char buffer[24];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

}  // namespace zx
