#include <gtest/gtest.h>

#include "runtime/conversions.h"

namespace zx {
namespace {

TEST(ErrorBoxText, AppendsPointOnlyAfterCharactersSortingAfterPoint) {
    struct Case {
        const char* message;
        const char* want;
    };
    const Case cases[] = {
        {"'abc' is not a valid integer value", "'abc' is not a valid integer value."},
        {"Invalid argument to date encode", "Invalid argument to date encode."},
        {"Floating point overflow", "Floating point overflow."},
        {"ends in a digit 7", "ends in a digit 7."},
        {"ends in a slash/", "ends in a slash/."},  // "/" is 0x2F, just after "."
        {"already ends.", "already ends."},
        {"exclaims!", "exclaims!"},
        {"(bracketed)", "(bracketed)"},
        {"dash-", "dash-"},  // "-" is 0x2D, just before "."
        {"comma,", "comma,"},
        {"trailing blank ", "trailing blank "},
        {"Breite 50°", "Breite 50°."},  // non-ASCII last character sorts after "."
        {"Größe ü", "Größe ü."},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorBoxText(c.message), c.want) << "message: \"" << c.message << "\"";
    }
}

}  // namespace
}  // namespace zx
