// The almanac for people (`zenitrix almanac --format text`): one line per date under a
// German heading, clock times HH:MM:SS in the zone, degrees with the locale's decimal
// separator, the columns aligned, the notes in German.
#pragma once

#include <string>
#include <string_view>

#include "almanac/almanac.h"

namespace zx {

// The two heading lines, each ending in LF.
std::string AlmanacTextHeader();

// The line of one date, ending in LF; decimal_separator as LocaleFormats gives it.
void AppendAlmanacTextLine(std::string& out, const AlmanacDayEvents& events, const TimeZone& zone,
                           std::string_view decimal_separator);

}  // namespace zx
