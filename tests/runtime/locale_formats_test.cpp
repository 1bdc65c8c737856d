#include "runtime/locale_formats.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "runtime/conversions.h"
#include "runtime/date_time.h"

namespace zx {
namespace {

// Sets locale variables for one test and restores the previous environment.
class ScopedLocaleEnvironment {
  public:
    ScopedLocaleEnvironment() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    ~ScopedLocaleEnvironment() {
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i]) {
                setenv(kNames[i], saved_[i]->c_str(), 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
    }
    void Set(const char* name, const char* value) { setenv(name, value, 1); }

  private:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

void ExpectFormats(const LocaleFormats& got, const LocaleFormats& want, const std::string& where) {
    EXPECT_EQ(got.decimal_separator, want.decimal_separator) << where;
    EXPECT_EQ(got.short_date_pattern, want.short_date_pattern) << where;
    EXPECT_EQ(got.long_time_pattern, want.long_time_pattern) << where;
    EXPECT_EQ(got.am_text, want.am_text) << where;
    EXPECT_EQ(got.pm_text, want.pm_text) << where;
}

TEST(ReadLocaleFormats, ReadsTheEnvironmentsLocale) {
    struct Case {
        const char* lc_all;
        LocaleFormats want;
        const char* date_text;  // 2024-03-07
        const char* time_text;  // 09:05:03
        const char* number_text;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", {",", "%d.%m.%Y", "%T", "", ""}, "07.03.2024", "09:05:03", "12,97"},
        {"en_US.UTF-8", {".", "%m/%d/%Y", "%r", "AM", "PM"}, "03/07/2024", "09:05:03 AM", "12.97"},
        {"C", {".", "%m/%d/%y", "%H:%M:%S", "AM", "PM"}, "03/07/24", "09:05:03", "12.97"},
        // Not installed: read as C.
        {"xx_NOWHERE.UTF-8",
         {".", "%m/%d/%y", "%H:%M:%S", "AM", "PM"},
         "03/07/24",
         "09:05:03",
         "12.97"},
    };
    const double value = 45358 + (9 * 3600 + 5 * 60 + 3) / 86400.0;
    for (const Case& c : cases) {
        ScopedLocaleEnvironment environment;
        environment.Set("LANG", "de_DE.UTF-8");  // LC_ALL must win over it
        environment.Set("LC_ALL", c.lc_all);
        const LocaleFormats formats = ReadLocaleFormats();
        ExpectFormats(formats, c.want, c.lc_all);
        EXPECT_EQ(DateToText(value, formats), c.date_text) << c.lc_all;
        EXPECT_EQ(TimeToText(value, formats), c.time_text) << c.lc_all;
        EXPECT_EQ(RealToText(12.97L, formats), c.number_text) << c.lc_all;
    }
}

TEST(ReadLocaleFormats, CategoriesAndLangWithoutLcAll) {
    ScopedLocaleEnvironment environment;
    environment.Set("LANG", "en_US.UTF-8");
    environment.Set("LC_NUMERIC", "de_DE.UTF-8");
    ExpectFormats(ReadLocaleFormats(), {",", "%m/%d/%Y", "%r", "AM", "PM"}, "numeric German");

    environment.Set("LC_TIME", "de_DE.UTF-8");
    unsetenv("LC_NUMERIC");
    ExpectFormats(ReadLocaleFormats(), {".", "%d.%m.%Y", "%T", "", ""}, "time German");
}

TEST(ReadLocaleFormats, LeavesTheGlobalLocaleAlone) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    ScopedLocaleEnvironment environment;
    environment.Set("LC_ALL", "de_DE.UTF-8");
    ReadLocaleFormats();
    EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), before);
}

}  // namespace
}  // namespace zx
