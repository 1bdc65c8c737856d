#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "runtime/conversions.h"
#include "runtime/error.h"

namespace zx {
namespace {

TEST(TextToInteger, AcceptedForms) {
    struct Case {
        const char* text;
        std::int32_t want;
    };
    const Case cases[] = {
        {"0", 0},
        {"2020", 2020},
        {"   20", 20},
        {"+7", 7},
        {"-7", -7},
        {"  -12", -12},
        {"-0", 0},
        {"007", 7},
        {"00000000000000000000042", 42},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"+2147483647", 2147483647},
        {"-002147483648", INT32_MIN},
        {"$0", 0},
        {"$ff", 255},
        {"$FF", 255},
        {"0x1A", 26},
        {"0X1a", 26},
        {"  $10", 16},
        {"$7FFFFFFF", 2147483647},
        {"$80000000", INT32_MIN},
        {"$FFFFFFFF", -1},
        {"0xfffffffe", -2},
        {"$00000001", 1},
    };
    for (const Case& c : cases) {
        try {
            EXPECT_EQ(TextToInteger(c.text), c.want) << "text: \"" << c.text << "\"";
        } catch (const Error& e) {
            ADD_FAILURE() << "text \"" << c.text << "\" rejected: " << e.what();
        }
    }
}

TEST(TextToInteger, RejectedFormsNameTheWholeText) {
    const char* const texts[] = {
        "",      "   ",        "+",           "-",
        "20 ",   "2 0",        "2020x",       "12,5",
        "1.0",   "1e3",        "\t5",         "--5",
        "+-5",   "2147483648", "-2147483649", "99999999999999999999",
        "$",     "0x",         "$123456789",  "0x000000001",
        "$FG",   "-$10",       "+0x10",       "-0x1",
        "$ 1",   "0x 1",       "x10",         "$10 ",
        "0b101",
        "١٢",  // Arabic-Indic digits are not decimal digits here
    };
    for (const char* text : texts) {
        const std::string want = std::string("'") + text + "' is not a valid integer value";
        try {
            const std::int32_t got = TextToInteger(text);
            ADD_FAILURE() << "text \"" << text << "\" accepted as " << got;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), want);
        }
    }
}

TEST(IntegerToText, PlainDigitsWithSign) {
    struct Case {
        std::int64_t value;
        const char* want;
    };
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {2024, "2024"},
        {-5, "-5"},
        {INT32_MAX, "2147483647"},
        {INT64_MIN, "-9223372036854775808"},
        {INT64_MAX, "9223372036854775807"},
    };
    for (const Case& c : cases) EXPECT_EQ(IntegerToText(c.value), c.want);
}

}  // namespace
}  // namespace zx
