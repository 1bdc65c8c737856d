// The almanac's year chart (see almanac_plot.h).
//
// Each day is a column; its bands are filled from 0 h to 24 h of the local clock, band
// by band between the day's crossings. The lines join the days' first sunrise, sunset
// and transit and break where a day has none or where the clock jumps by more than
// three hours (an event moving across midnight). Date ticks fall on the first of each
// month for ranges up to about two years, else on the first of January every few years.
#include "plot/almanac_plot.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "plot/altitude_plot.h"
#include "plot/chart_parts.h"
#include "runtime/moment.h"

namespace zx {

namespace {

constexpr QRgb kBackgroundRgb = 0xffffffff;
constexpr QRgb kFrameRgb = 0xff404040;
constexpr QRgb kGridRgb = 0x40ffffff;
constexpr float kHoursPerDay = 24.0F;
constexpr float kLineBreakHours = 3.0F;
constexpr int kHourStep = 2;
constexpr std::int64_t kMaxDaysForMonthTicks = 800;
constexpr int kMaxYearTicks = 12;
constexpr qreal kLineWidthPx = 2.0;

QString DateText(std::int64_t date_s) {
    return DateLine(SecondsToMoment(date_s));
}

// Draws the chart onto painter, in pixels from (0, 0) to the chart's size.
void PaintAlmanacPlot(QPainter& painter, const AlmanacChartData& data) {
    painter.fillRect(QRectF(0, 0, kAlmanacPlotWidthPx, kAlmanacPlotHeightPx),
                     QColor::fromRgb(kBackgroundRgb));
    painter.setRenderHint(QPainter::Antialiasing, false);

    const QRectF area(kAlmanacPlotLeftPx, kAlmanacPlotTopPx,
                      kAlmanacPlotRightPx - kAlmanacPlotLeftPx,
                      kAlmanacPlotBottomPx - kAlmanacPlotTopPx);
    const auto n = static_cast<qreal>(data.days.size());
    const auto x_of = [&](qreal day_index) { return area.left() + area.width() * day_index / n; };
    const auto y_of = [&](float hour) {
        const float clamped = std::clamp(hour, 0.0F, kHoursPerDay);
        return area.bottom() - area.height() * static_cast<qreal>(clamped / kHoursPerDay);
    };

    // The bands.
    for (std::size_t i = 0; i < data.days.size(); ++i) {
        const AlmanacChartDay& day = data.days[i];
        const qreal x0 = std::floor(x_of(static_cast<qreal>(i)));
        const qreal x1 = std::max(x0 + 1, std::floor(x_of(static_cast<qreal>(i + 1))));
        std::uint8_t band = day.start_band;
        float from_h = 0;
        const auto fill = [&](float to_h) {
            const qreal top = y_of(std::max(from_h, to_h));
            const qreal bottom = y_of(std::min(from_h, to_h));
            painter.fillRect(QRectF(x0, top, x1 - x0, bottom - top),
                             QColor::fromRgb(kAlmanacBandRgb[std::min<std::size_t>(band, 4)]));
        };
        for (const AlmanacChartDay::Change& change : day.changes) {
            fill(change.hour);
            from_h = change.hour;
            band = change.band;
        }
        fill(kHoursPerDay + 1);  // a 25-hour day runs past the top
    }

    // Hour grid and labels.
    painter.setFont(PixelFont(13));
    const QPen frame_pen(QColor::fromRgb(kFrameRgb), 1);
    for (int h = 0; h <= 24; h += kHourStep) {
        const qreal y = y_of(static_cast<float>(h));
        painter.setPen(QPen(QColor::fromRgba(kGridRgb), 1));
        if (h > 0 && h < 24) painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(frame_pen);
        painter.drawLine(QPointF(area.left() - 6, y), QPointF(area.left(), y));
        painter.drawText(QRectF(area.left() - 60, y - 10, 50, 20),
                         Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(h) + QStringLiteral(":00"));
    }

    // The lines.
    const auto draw_line = [&](float AlmanacChartDay::*member, QRgb rgb) {
        QPainterPath path;
        bool open = false;
        float last = 0;
        for (std::size_t i = 0; i < data.days.size(); ++i) {
            const float hour = data.days[i].*member;
            if (std::isnan(hour)) {
                open = false;
                continue;
            }
            const QPointF point(x_of(static_cast<qreal>(i) + 0.5), y_of(hour));
            if (open && std::fabs(hour - last) <= kLineBreakHours) {
                path.lineTo(point);
            } else {
                path.moveTo(point);
            }
            open = true;
            last = hour;
        }
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(QColor::fromRgb(rgb), kLineWidthPx));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.setRenderHint(QPainter::Antialiasing, false);
    };
    draw_line(&AlmanacChartDay::sunrise_h, kAlmanacSunriseRgb);
    draw_line(&AlmanacChartDay::sunset_h, kAlmanacSunsetRgb);
    draw_line(&AlmanacChartDay::transit_h, kAlmanacTransitRgb);

    // Date ticks.
    painter.setPen(frame_pen);
    const std::int64_t first_s = data.days.front().date_s;
    const std::int64_t last_s = data.days.back().date_s;
    const UtcMoment first = SecondsToMoment(first_s);
    const UtcMoment last = SecondsToMoment(last_s);
    const auto tick = [&](std::int64_t date_s, const QString& label) {
        const qreal x = x_of(static_cast<qreal>((date_s - first_s) / kSecondsPerDay));
        painter.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + 6));
        painter.drawText(QRectF(x - 40, area.bottom() + 8, 80, 36), Qt::AlignHCenter | Qt::AlignTop,
                         label);
    };
    if (static_cast<std::int64_t>(data.days.size()) <= kMaxDaysForMonthTicks) {
        for (int year = first.year; year <= last.year; ++year) {
            for (int month = 1; month <= 12; ++month) {
                const std::int64_t t = MomentToSeconds({year, month, 1, 0, 0, 0});
                if (t < first_s || t > last_s) continue;
                QString label = GermanMonth(month);
                if (month == 1 || t == first_s) label += u'\n' + QString::number(year);
                tick(t, label);
            }
        }
    } else {
        int step = 1;
        static constexpr std::array<int, 9> kYearSteps{1, 2, 5, 10, 20, 50, 100, 200, 500};
        for (const int candidate : kYearSteps) {
            step = candidate;
            if ((last.year - first.year) / step <= kMaxYearTicks) break;
        }
        for (int year = (first.year + step - 1) / step * step; year <= last.year; year += step) {
            const std::int64_t t = MomentToSeconds({year, 1, 1, 0, 0, 0});
            if (t >= first_s && t <= last_s) tick(t, QString::number(year));
        }
    }
    painter.setPen(frame_pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);

    // Legend.
    painter.setFont(PixelFont(14));
    static const std::array<const char*, 5> kBandNames{
        "Nacht", "Astronomische Dämmerung", "Nautische Dämmerung", "Bürgerliche Dämmerung", "Tag"};
    qreal legend_y = area.top() + 10;
    const qreal legend_x = area.right() + 20;
    for (std::size_t b = kBandNames.size(); b-- > 0;) {
        painter.fillRect(QRectF(legend_x, legend_y, 22, 16), QColor::fromRgb(kAlmanacBandRgb[b]));
        painter.setPen(frame_pen);
        painter.drawRect(QRectF(legend_x, legend_y, 22, 16));
        painter.drawText(QRectF(legend_x + 30, legend_y - 2, 220, 20),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(kBandNames[b]));
        legend_y += 26;
    }
    legend_y += 10;
    const std::array<std::pair<const char*, QRgb>, 3> kLines{{
        {"Sonnenaufgang", kAlmanacSunriseRgb},
        {"Meridiandurchgang", kAlmanacTransitRgb},
        {"Sonnenuntergang", kAlmanacSunsetRgb},
    }};
    for (const auto& [name, rgb] : kLines) {
        painter.setPen(QPen(QColor::fromRgb(rgb), 3));
        painter.drawLine(QPointF(legend_x, legend_y + 8), QPointF(legend_x + 22, legend_y + 8));
        painter.setPen(frame_pen);
        painter.drawText(QRectF(legend_x + 30, legend_y - 2, 220, 20),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(name));
        legend_y += 26;
    }

    // Axis titles and title.
    const QString clock =
        data.zone.empty() ? QStringLiteral("Uhrzeit (UT)")
                          : QStringLiteral("Ortszeit (") + QString::fromStdString(data.zone) + u')';
    painter.setFont(PixelFont(15));
    painter.save();
    painter.translate(18, area.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-area.height() / 2, -12, area.height(), 24), Qt::AlignCenter, clock);
    painter.restore();
    painter.drawText(QRectF(area.left(), kAlmanacPlotHeightPx - 34, area.width(), 24),
                     Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Datum"));
    painter.setFont(PixelFont(20, true));
    painter.drawText(QRectF(0, 10, kAlmanacPlotWidthPx, 28), Qt::AlignHCenter | Qt::AlignVCenter,
                     QString::fromUtf8("Tag, Dämmerung und Nacht"));
    painter.setFont(PixelFont(15));
    const QString place = QString::fromUtf8("Länge ") + QString::fromStdString(data.longitude) +
                          QString::fromUtf8("°, Breite ") + QString::fromStdString(data.latitude) +
                          QString::fromUtf8("°, Höhe ") + QString::fromStdString(data.height) +
                          QStringLiteral(" m");
    const QString range = DateText(first_s) + QStringLiteral(" bis ") + DateText(last_s);
    painter.drawText(QRectF(0, 40, kAlmanacPlotWidthPx, 24), Qt::AlignHCenter | Qt::AlignVCenter,
                     place + QString::fromUtf8("  ·  ") + range);
}

}  // namespace

QImage RenderAlmanacPlot(const AlmanacChartData& data) {
    QImage image(kAlmanacPlotWidthPx, kAlmanacPlotHeightPx, QImage::Format_RGB32);
    image.fill(kBackgroundRgb);
    QPainter painter(&image);
    PaintAlmanacPlot(painter, data);
    painter.end();
    return image;
}

std::string AlmanacPlotPng(const AlmanacChartData& data) {
    if (data.days.empty()) throw std::runtime_error("no days to draw");
    EnsurePlotApplication();
    return PngBytes(RenderAlmanacPlot(data));
}

std::string AlmanacPlotBytes(const AlmanacChartData& data, PlotFormat format) {
    if (format == PlotFormat::kPng) return AlmanacPlotPng(data);
    if (data.days.empty()) throw std::runtime_error("no days to draw");
    EnsurePlotApplication();
    return VectorChartBytes(kAlmanacPlotWidthPx, kAlmanacPlotHeightPx, format,
                            QString::fromUtf8("Tag, Dämmerung und Nacht"),
                            [&data](QPainter& painter) { PaintAlmanacPlot(painter, data); });
}

}  // namespace zx
