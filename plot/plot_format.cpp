// Chart formats by the file name's ending (see plot_format.h).
#include "plot/plot_format.h"

#include <array>
#include <cstddef>
#include <utility>

namespace zx {

std::optional<PlotFormat> PlotFormatOfPath(std::string_view path) {
    static constexpr std::array<std::pair<std::string_view, PlotFormat>, 3> kEndings{{
        {".png", PlotFormat::kPng},
        {".svg", PlotFormat::kSvg},
        {".pdf", PlotFormat::kPdf},
    }};
    for (const auto& [ending, format] : kEndings) {
        if (path.size() <= ending.size()) continue;  // a name, not the ending alone
        const std::string_view tail = path.substr(path.size() - ending.size());
        bool same = true;
        for (std::size_t k = 0; k < ending.size() && same; ++k) {
            const char c = tail[k];
            same = (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == ending[k];
        }
        if (same && path[path.size() - ending.size() - 1] != '/') return format;
    }
    return std::nullopt;
}

}  // namespace zx
