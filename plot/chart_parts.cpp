// The charts' shared font, labels and encodings (see chart_parts.h).
#include "plot/chart_parts.h"

#include <QBuffer>
#include <QByteArray>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <array>
#include <cstddef>
#include <stdexcept>

namespace zx {

namespace {

QString TwoDigits(int value) {
    return QString::number(value).rightJustified(2, u'0');
}

}  // namespace

QFont PixelFont(int pixel_size, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    return font;
}

QString GermanMonth(int month) {
    static const std::array<const char*, 12> kMonths{"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                                                     "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    return QString::fromUtf8(kMonths[static_cast<std::size_t>(month - 1)]);
}

QString DateLine(const UtcMoment& m) {
    return TwoDigits(m.day) + u'.' + TwoDigits(m.month) + u'.' + QString::number(m.year);
}

std::string PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw std::runtime_error("PNG encoding failed");
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string VectorChartBytes(int width_px, int height_px, PlotFormat format, const QString& title,
                             const std::function<void(QPainter&)>& paint) {
    constexpr int kPointsPerInch = 72;     // a pixel of the chart is a point of the page
    constexpr int kCssPixelsPerInch = 96;  // an SVG's pixel, as browsers show it
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool painted = false;
    if (format == PlotFormat::kSvg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setResolution(kCssPixelsPerInch);
        svg.setSize(QSize(width_px, height_px));
        svg.setViewBox(QRect(0, 0, width_px, height_px));
        svg.setTitle(title);
        QPainter painter;
        if (painter.begin(&svg)) {
            paint(painter);
            painted = painter.end();
        }
    } else if (format == PlotFormat::kPdf) {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Zenitrix"));
        pdf.setResolution(kPointsPerInch);
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(width_px, height_px), QPageSize::Point),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (painter.begin(&pdf)) {
            paint(painter);
            painted = painter.end();
        }
    }
    if (!painted || bytes.isEmpty()) throw std::runtime_error("the chart could not be written");
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace zx
