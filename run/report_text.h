// The report being built by one run.
#pragma once

#include <string>
#include <string_view>

namespace zx {

class ReportText {
  public:
    // A complete report is about 900 bytes; one allocation holds it.
    ReportText() { text_.reserve(kTypicalReportBytes); }

    // Appends the line, then carriage return and line feed.
    void AddLine(std::string_view line) {
        text_.append(line);
        text_.append("\r\n");
    }
    // Appends the parts one after the other, then carriage return and line feed.
    void AddLine(std::string_view first, std::string_view second, std::string_view third) {
        text_.append(first);
        text_.append(second);
        text_.append(third);
        text_.append("\r\n");
    }
    const std::string& Text() const { return text_; }
    std::string Take() { return std::move(text_); }

  private:
    static constexpr std::size_t kTypicalReportBytes = 1024;
    std::string text_;
};

}  // namespace zx
