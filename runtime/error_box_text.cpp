// ErrorBoxText: an error message as the error box shows it.
//
// A "." is appended when the last character sorts after "." (U+002E). Every byte of
// a multi-byte UTF-8 character is 0x80 or more, so comparing the last byte decides as
// comparing the last code point would: "'abc' is not a valid integer value" gains a
// point, text ending in ".", "!" or ")" stays, and an empty message stays empty.
#include "runtime/conversions.h"

namespace zx {

std::string ErrorBoxText(std::string_view message) {
    std::string text(message);
    if (!text.empty() &&
        static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) {
        text += '.';
    }
    return text;
}

}  // namespace zx
