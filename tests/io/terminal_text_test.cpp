#include "io/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace zx {
namespace {

TEST(TerminalText, EscapesControlCharactersAndCutsLongTexts) {
    struct Case {
        std::string text;
        std::string want;
    };
    const Case cases[] = {
        {"12,97", "12,97"},
        {"Länge 1°", "Länge 1°"},                        // UTF-8 stays
        {"\x1b[31mrot\x1b[0m", "\\x1b[31mrot\\x1b[0m"},  // terminal escapes
        {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
        {std::string("x\0y", 3), "x\\x00y"},
        {"\x7f", "\\x7f"},
        {"\xc2\x9b"
         "2J",
         "\\u009b2J"},  // C1 CSI as UTF-8
        {"\x9b"
         "2J\xff",
         "\\x9b2J\\xff"},            // bytes that are no UTF-8
        {"\xe2\x82", "\\xe2\\x82"},  // a sequence cut short
        // Format characters that reorder or hide text, and the line separators.
        {"abc\u202Efdp.exe", "abc\\u202efdp.exe"},
        {"a\u2028b\u2029c", "a\\u2028b\\u2029c"},
        {"\u200B\u200D\u2066x\u2069\uFEFF\u00AD", "\\u200b\\u200d\\u2066x\\u2069\\ufeff\\u00ad"},
        {"\U000E0001\U000E0041", "\\U000e0001\\U000e0041"},        // tags
        {"\u00A0\u2027\u2030\u202F", "\u00A0\u2027\u2030\u202F"},  // visible neighbours stay
        {std::string(200, 'a'), std::string(200, 'a')},
        {std::string(201, 'a'), std::string(200, 'a') + "…"},
        {std::string(199, 'a') + "äö", std::string(199, 'a') + "ä…"},  // characters, not bytes
        {std::string(300, '\t'),
         [] {
             std::string escaped;
             for (int k = 0; k < 200; ++k) escaped += "\\t";
             return escaped + "…";
         }()},
    };
    for (const Case& c : cases) EXPECT_EQ(TerminalText(c.text), c.want) << c.want;
}

TEST(TerminalText, MessagesCutOnlyTheQuotedFieldText) {
    const std::string long_text(250, '9');
    EXPECT_EQ(TerminalMessage("'" + long_text + "' is not a valid integer value."),
              "'" + std::string(200, '9') + "…' is not a valid integer value.");
    EXPECT_EQ(TerminalMessage("'it's\x1b' is not a valid floating point value."),
              "'it's\\x1b' is not a valid floating point value.");
    EXPECT_EQ(TerminalMessage("Floating point overflow"), "Floating point overflow");
}

}  // namespace
}  // namespace zx
