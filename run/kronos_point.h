// The fixed point Kronos of the report's Kronos block: its equatorial place and its
// galactic coordinates. It depends on no input, so the galactic pair is written out as
// EquatorialToGalactic gives it for that place (a test computes it again and checks each
// bit) and a run copies the four values.
#pragma once

#include "run/run_values.h"

namespace zx {

inline constexpr double kKronosRightAscensionH = 9.23938888888889;           // 9 h 14 min 21.8 s
inline constexpr double kKronosDeclinationDeg = 2.3141666666666665;          // +2 deg 18' 51"
inline constexpr double kKronosGalacticLongitudeDeg = 0x1.cac4a7ce4ccbdp+7;  // 229.38409275710538
inline constexpr double kKronosGalacticLatitudeDeg = 0x1.07cb2e605c6a2p+5;   // 32.974209549732464

// Sets the Kronos values of a run's printed values, as the Kronos block does.
inline void SetKronosValues(PrintedValues& p) {
    p.kronos_ra_h = kKronosRightAscensionH;
    p.kronos_dec_deg = kKronosDeclinationDeg;
    p.kronos_galactic_longitude_deg = kKronosGalacticLongitudeDeg;
    p.kronos_galactic_latitude_deg = kKronosGalacticLatitudeDeg;
    p.kronos = true;
}

}  // namespace zx
