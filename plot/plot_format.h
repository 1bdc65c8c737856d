// The file formats of a chart (`--plot`), chosen by the ending of the file's name.
#pragma once

#include <optional>
#include <string_view>

namespace zx {

enum class PlotFormat { kPng, kSvg, kPdf };

// The format a name asks for by its ending, .png, .svg or .pdf in any case; none for
// any other name.
std::optional<PlotFormat> PlotFormatOfPath(std::string_view path);

}  // namespace zx
