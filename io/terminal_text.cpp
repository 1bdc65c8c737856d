// TerminalText and TerminalMessage: user texts made safe for a terminal.
#include "io/terminal_text.h"

#include <cstdint>
#include <string_view>

namespace zx {

namespace {

void AppendHexEscape(std::string& out, char prefix, std::uint32_t value, int digits) {
    constexpr std::string_view kHex = "0123456789abcdef";
    out += '\\';
    out += prefix;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xf];
}

// The length of the UTF-8 sequence at text[i] (1 to 4) and its code point, or 0 when
// the bytes there are no valid sequence.
std::size_t Utf8Sequence(std::string_view text, std::size_t i, std::uint32_t& code_point) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    std::size_t length = 0;
    std::uint32_t min = 0;
    if (lead < 0x80) {
        code_point = lead;
        return 1;
    } else if ((lead & 0xe0) == 0xc0) {
        length = 2, min = 0x80, code_point = lead & 0x1fu;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3, min = 0x800, code_point = lead & 0x0fu;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4, min = 0x10000, code_point = lead & 0x07u;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) return 0;
        code_point = (code_point << 6) | (byte(i + k) & 0x3fu);
    }
    if (code_point < min || code_point > 0x10ffff ||
        (code_point >= 0xd800 && code_point <= 0xdfff)) {
        return 0;
    }
    return length;
}

// Characters that change how the text around them shows without showing themselves:
// the format characters of Unicode (general category Cf: the bidirectional controls
// such as U+202E, zero-width characters, the soft hyphen, tags) and the line and
// paragraph separators U+2028 and U+2029.
bool IsInvisibleFormat(std::uint32_t c) {
    struct Range {
        std::uint32_t first, last;
    };
    static constexpr Range kRanges[] = {
        {0x00ad, 0x00ad},   {0x0600, 0x0605},   {0x061c, 0x061c},   {0x06dd, 0x06dd},
        {0x070f, 0x070f},   {0x0890, 0x0891},   {0x08e2, 0x08e2},   {0x180e, 0x180e},
        {0x200b, 0x200f},   {0x2028, 0x202e},   {0x2060, 0x2064},   {0x2066, 0x206f},
        {0xfeff, 0xfeff},   {0xfff9, 0xfffb},   {0x110bd, 0x110bd}, {0x110cd, 0x110cd},
        {0x13430, 0x1343f}, {0x1bca0, 0x1bca3}, {0x1d173, 0x1d17a}, {0xe0001, 0xe0001},
        {0xe0020, 0xe007f},
    };
    for (const Range& range : kRanges) {
        if (c >= range.first && c <= range.last) return true;
    }
    return false;
}

void AppendEscaped(std::string& out, std::string_view text, std::size_t max_chars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++chars) {
        if (chars == max_chars) {
            out += "…";
            return;
        }
        std::uint32_t code_point = 0;
        const std::size_t length = Utf8Sequence(text, i, code_point);
        if (length == 0) {
            AppendHexEscape(out, 'x', static_cast<std::uint8_t>(text[i]), 2);
            ++i;
            continue;
        }
        if (code_point == '\t') {
            out += "\\t";
        } else if (code_point == '\n') {
            out += "\\n";
        } else if (code_point == '\r') {
            out += "\\r";
        } else if (code_point < 0x20 || code_point == 0x7f) {
            AppendHexEscape(out, 'x', code_point, 2);
        } else if ((code_point >= 0x80 && code_point < 0xa0) || IsInvisibleFormat(code_point)) {
            if (code_point > 0xffff) {
                AppendHexEscape(out, 'U', code_point, 8);
            } else {
                AppendHexEscape(out, 'u', code_point, 4);
            }
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
}

}  // namespace

std::string TerminalText(std::string_view text) {
    std::string out;
    AppendEscaped(out, text, kTerminalTextMaxChars);
    return out;
}

std::string TerminalMessage(std::string_view message) {
    const std::size_t first = message.find('\'');
    const std::size_t last = message.rfind('\'');
    std::string out;
    if (first == std::string_view::npos || first == last) {
        AppendEscaped(out, message, std::string_view::npos);
        return out;
    }
    AppendEscaped(out, message.substr(0, first + 1), std::string_view::npos);
    AppendEscaped(out, message.substr(first + 1, last - first - 1), kTerminalTextMaxChars);
    AppendEscaped(out, message.substr(last), std::string_view::npos);
    return out;
}

}  // namespace zx
