// The report being built by one run.
#pragma once

#include <string>
#include <string_view>

namespace zx {

class ReportText {
public:
    // Appends the line, then carriage return and line feed.
    void AddLine(std::string_view line) {
        text_.append(line);
        text_.append("\r\n");
    }
    const std::string& Text() const { return text_; }
    std::string Take() { return std::move(text_); }

private:
    std::string text_;
};

}  // namespace zx
