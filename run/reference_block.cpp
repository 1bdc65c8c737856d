// ReferenceBlock: the reference quantities as lines of the report.
//
// Input: a ReferenceSky and the locale's formats. Output: the block's text, beginning
// with an empty line. Labels name the frame where the report's own lines use the same
// word for something else: the Sun's place is apparent, of date; the altitude is
// topocentric, once without and once with refraction; azimuth counts from north
// through east. Sidereal times, right ascension and declination keep the report's
// units (hours, degrees) and eight decimals; the distance has eight decimals of an
// astronomical unit (1.5 km), about the accuracy of the ephemeris.
#include "run/reference_block.h"

#include <string_view>

#include "run/report_text.h"
#include "runtime/conversions.h"

namespace zx {

std::string ReferenceBlock(const reference::ReferenceSky& sky, const LocaleFormats& formats) {
    ReportText block;
    const auto line = [&](std::string_view format, double value) {
        block.AddLine(FormatReal(format, value, formats));
    };
    block.AddLine("");
    block.AddLine("Referenz (IAU, ERFA)");
    line("mittlere Sternzeit Greenwich\t%.8f h", sky.gmst_h);
    line("mittlere Ortssternzeit\t%.8f h", sky.lmst_h);
    line("wahre Ortssternzeit\t%.8f h", sky.last_h);
    block.AddLine("Sonne, scheinbar, Äquator und Äquinoktium des Datums");
    line("Rektaszension\t%.8f h", sky.ra_h);
    line("Deklination\t%.8f°", sky.dec_deg);
    line("Hoehe ohne Refraktion\t%.8f°", sky.altitude_deg);
    line("Hoehe mit Refraktion\t%.8f°", sky.refracted_altitude_deg);
    line("Azimut (Nord über Ost)\t%.8f°", sky.azimuth_deg);
    block.AddLine("Entfernung Erde-Sonne");
    line("\t\t%.8f AE", sky.distance_au);
    block.AddLine("ekliptische Koordinaten der Sonne (des Datums)");
    line("Länge\t\t%.8f°", sky.ecliptic_longitude_deg);
    line("Breite\t\t%.8f°", sky.ecliptic_latitude_deg);
    block.AddLine("galaktische Koordinaten der Sonne");
    line("Länge\t\t%.8f°", sky.galactic_longitude_deg);
    line("Breite\t\t%.8f°", sky.galactic_latitude_deg);
    return block.Take();
}

}  // namespace zx
