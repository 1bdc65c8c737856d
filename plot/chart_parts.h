// What the charts share: their font, German month and date labels, and the encoding
// as PNG, SVG or PDF.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <functional>
#include <string>

#include "plot/plot_format.h"
#include "runtime/moment.h"

namespace zx {

// DejaVu Sans at a size in pixels, so that a chart looks the same on every screen.
QFont PixelFont(int pixel_size, bool bold = false);

// "Jan" to "Dez" for months 1 to 12.
QString GermanMonth(int month);

// DD.MM.YYYY of a moment (the year without leading zeros).
QString DateLine(const UtcMoment& m);

// The image as PNG bytes. Throws std::runtime_error when encoding fails.
std::string PngBytes(const QImage& image);

// A chart of width by height pixels as SVG (Qt SVG) or PDF (one page of that many
// points) bytes: paint draws it, in pixel coordinates, onto the painter it is given.
// PNG goes through the chart's image and PngBytes instead. Throws std::runtime_error
// when the chart cannot be written.
std::string VectorChartBytes(int width_px, int height_px, PlotFormat format, const QString& title,
                             const std::function<void(QPainter&)>& paint);

}  // namespace zx
