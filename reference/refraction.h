// Atmospheric refraction: the altitude at which a body is seen.
#pragma once

namespace zx::reference {

// The constants A and B of the model dZ = A tan Z + B tan^3 Z (eraRefco), radians.
struct RefractionModel {
    double a_rad = 0;
    double b_rad = 0;
};

// eraRefco for the given conditions (pressure hPa, temperature deg C, relative
// humidity 0 to 1, wavelength in micrometres).
RefractionModel RefractionFor(double pressure_hpa, double temperature_c, double relative_humidity,
                              double wavelength_um);

// The standard atmosphere of the reference: 1010 hPa, 10 deg C, dry air, 0.55 um; the
// conditions for which Bennett's and Saemundsson's formulae are made.
inline constexpr double kStandardPressureHpa = 1010.0;  // hPa
inline constexpr double kStandardTemperatureC = 10.0;   // deg C
inline constexpr double kStandardHumidity = 0.0;        // dry air
inline constexpr double kStandardWavelengthUm = 0.55;   // visual, micrometres
// Its model: RefractionFor those conditions, written out so that no call computes it (a
// test checks each bit against eraRefco).
inline constexpr RefractionModel kStandardRefraction{0x1.27359d0e3da9p-12, -0x1.527e4ae2e30bdp-22};

// The refracted (observed) altitude for an airless topocentric altitude, degrees.
// From 15 degrees up: the eraRefco model for the conditions, solved for the observed
// zenith distance. Below 10 degrees: Saemundsson's inversion of Bennett's formula,
// R = 1.02' / tan(h + 10.3 / (h + 5.11)), h in degrees, which holds for the standard
// atmosphere and is used with any model. Between 10 and 15 degrees: the two blended
// linearly, so the refracted altitude is continuous and increasing. Below the
// horizon Saemundsson's formula is followed down to -1 degree (where it gives 38.8');
// from there the refraction falls linearly to 0 at -5 degrees and stays 0 below, so
// that a body far below the horizon keeps its altitude (the formula itself has a pole
// at -5.11 degrees and no meaning there).
double RefractedAltitudeDeg(double airless_altitude_deg, const RefractionModel& model);

// Saemundsson's formula alone: refraction in arcminutes at the airless altitude h
// (degrees), for 1010 hPa and 10 deg C.
double SaemundssonRefractionArcmin(double airless_altitude_deg);

}  // namespace zx::reference
