// The place options that `report`, `table` and `almanac` share, declared once: the
// window's place texts and defaults, written with the locale's decimal separator.
#pragma once

#include <string>

#include "app/command_options.h"
#include "run/field_texts.h"
#include "runtime/locale_formats.h"

namespace zx {

inline std::string DefaultHeightOptionText(const LocaleFormats&) {
    return DefaultHeightText();
}

inline constexpr OptionDefinition kLongitudeOption{
    .name = "--longitude",
    .value = "TEXT",
    .default_text = DefaultLongitudeText,
    .help = "geographic longitude in degrees, east positive (default {default})"};

inline constexpr OptionDefinition kLatitudeOption{
    .name = "--latitude",
    .value = "TEXT",
    .default_text = DefaultLatitudeText,
    .help = "geographic latitude in degrees, north positive (default {default})"};

inline constexpr OptionDefinition kHeightOption{
    .name = "--height",
    .value = "TEXT",
    .default_text = DefaultHeightOptionText,
    .help = "height above sea level in metres (default {default})"};

}  // namespace zx
