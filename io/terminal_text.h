// Texts from the user as messages on standard error show them: safe on a terminal and
// of bounded length. The window shows its texts exactly and does not use these.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zx {

inline constexpr std::size_t kTerminalTextMaxChars = 200;

// text with every control character escaped (\t, \n, \r, other C0 characters and DEL
// as \x1b, C1 characters as \u009b, bytes that are no UTF-8 as \xff), the invisible
// format characters too (bidirectional controls, zero-width characters, U+2028 and
// U+2029: \u202e; beyond U+FFFF: \U000e0001), and cut after kTerminalTextMaxChars
// characters (code points of text) with "…". Every text from outside that a message
// echoes goes through here.
std::string TerminalText(std::string_view text);

// A run's message for standard error: the field text it quotes ('…' from the first to
// the last apostrophe) as TerminalText, control characters elsewhere escaped too.
std::string TerminalMessage(std::string_view message);

}  // namespace zx
