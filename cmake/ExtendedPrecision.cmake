# The report's digits depend on the x86 80-bit extended format (64-bit mantissa).
# Refuse to build anywhere else rather than print different numbers.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("
#include <limits>
static_assert(std::numeric_limits<long double>::digits == 64, \"no 64-bit mantissa\");
int main() { return 0; }" ZX_HAVE_EXTENDED_64)
if(NOT ZX_HAVE_EXTENDED_64)
  message(FATAL_ERROR "long double must be the 80-bit extended format with a 64-bit mantissa "
                      "(x86-64 with GCC or Clang); this compiler or target does not provide it.")
endif()
