// Local mean sidereal time.
#pragma once

namespace zx {

// longitude_deg east positive, time_h hours whose sidereal advance is added, julian_date in
// days; result in hours from 0 to 24 inclusive.
double LocalSiderealTime(double longitude_deg, double time_h, double julian_date);

}  // namespace zx
