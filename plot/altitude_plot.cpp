// The chart of the Sun's altitude against Universal Time (see altitude_plot.h).
//
// The altitude axis always holds the horizon strictly inside it, so the horizon line is
// drawn even when the Sun stays above or below it all the time; the area below the
// horizon is tinted. Time ticks fall on round clock times, days, months or years of the
// time line of runtime/moment.h, chosen so that about ten of them span the series; a date
// line is added under the first tick and wherever the day (or year) changes.
//
// The curve is drawn from the trace's columns: through each column's first sample, its
// lowest and highest altitude, and its last sample, so a series of millions of rows
// draws as fast as a short one and loses no peak.
#include "plot/altitude_plot.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

#include "plot/chart_parts.h"
#include "runtime/moment.h"

namespace zx {

namespace {

// Layout in pixels.
constexpr int kMarginLeftPx = 90;
constexpr int kMarginRightPx = 50;
constexpr int kMarginTopPx = 80;
constexpr int kMarginBottomPx = 90;
constexpr int kTickLengthPx = 6;
constexpr qreal kCurveWidthPx = 2.0;
constexpr qreal kHorizonWidthPx = 2.0;
constexpr qreal kSampleDotRadiusPx = 3.0;
constexpr std::int64_t kMaxSampleDots = 150;  // dots mark the samples of a short series
constexpr qreal kLegendMarginPx = 12;
constexpr qreal kLegendGapPx = 6;
constexpr qreal kLegendSwatchPx = 28;

constexpr QRgb kBackgroundRgb = 0xffffffff;
constexpr QRgb kBelowHorizonRgb = 0xffe4eaf2;
constexpr QRgb kGridRgb = 0xffd3d7dc;
constexpr QRgb kFrameRgb = 0xff404040;
constexpr QRgb kTextRgb = 0xff202020;

constexpr int kMaxTicks = 10;

// Altitude axis steps, degrees.
constexpr std::array<double, 7> kAltitudeStepsDeg{1, 2, 5, 10, 15, 30, 45};
constexpr double kAltitudeLimitDeg = 90;

// Half of the time shown around a series of a single moment, seconds.
constexpr std::int64_t kSingleMomentHalfSpanS = 1800;

enum class TickUnit { kSecond, kDay, kMonth, kYear };

struct TickStep {
    TickUnit unit;
    std::int64_t count;
};

constexpr std::int64_t kApproxSecondsPerMonth = 2629746;  // 365.2425 / 12 days
constexpr std::int64_t kApproxSecondsPerYear = 31556952;  // 365.2425 days

constexpr std::array<TickStep, 36> kTimeSteps{{
    {TickUnit::kSecond, 1},     {TickUnit::kSecond, 2},     {TickUnit::kSecond, 5},
    {TickUnit::kSecond, 10},    {TickUnit::kSecond, 15},    {TickUnit::kSecond, 30},
    {TickUnit::kSecond, 60},    {TickUnit::kSecond, 120},   {TickUnit::kSecond, 300},
    {TickUnit::kSecond, 600},   {TickUnit::kSecond, 900},   {TickUnit::kSecond, 1800},
    {TickUnit::kSecond, 3600},  {TickUnit::kSecond, 7200},  {TickUnit::kSecond, 10800},
    {TickUnit::kSecond, 21600}, {TickUnit::kSecond, 43200}, {TickUnit::kDay, 1},
    {TickUnit::kDay, 2},        {TickUnit::kDay, 7},        {TickUnit::kDay, 14},
    {TickUnit::kMonth, 1},      {TickUnit::kMonth, 2},      {TickUnit::kMonth, 3},
    {TickUnit::kMonth, 6},      {TickUnit::kYear, 1},       {TickUnit::kYear, 2},
    {TickUnit::kYear, 5},       {TickUnit::kYear, 10},      {TickUnit::kYear, 20},
    {TickUnit::kYear, 50},      {TickUnit::kYear, 100},     {TickUnit::kYear, 200},
    {TickUnit::kYear, 500},     {TickUnit::kYear, 1000},    {TickUnit::kYear, 2000},
}};

std::int64_t ApproxSeconds(const TickStep& step) {
    switch (step.unit) {
        case TickUnit::kSecond:
            return step.count;
        case TickUnit::kDay:
            return step.count * kSecondsPerDay;
        case TickUnit::kMonth:
            return step.count * kApproxSecondsPerMonth;
        case TickUnit::kYear:
            return step.count * kApproxSecondsPerYear;
    }
    return step.count;
}

struct TimeTick {
    std::int64_t moment_s;
    QString label;  // one or two lines
};

QString TwoDigits(int value) {
    return QString::number(value).rightJustified(2, u'0');
}

// Moments of the ticks in [lo_s, hi_s], without labels.
std::vector<std::int64_t> TickMoments(const TickStep& step, std::int64_t lo_s, std::int64_t hi_s) {
    std::vector<std::int64_t> moments;
    switch (step.unit) {
        case TickUnit::kSecond:
        case TickUnit::kDay: {
            // Whole multiples since 0001-01-01 00:00, so clock steps fall on round times and
            // 7-day steps on Mondays.
            const std::int64_t size = ApproxSeconds(step);
            for (std::int64_t t = (lo_s + size - 1) / size * size; t <= hi_s; t += size) {
                moments.push_back(t);
            }
            break;
        }
        case TickUnit::kMonth:
        case TickUnit::kYear: {
            const UtcMoment lo = SecondsToMoment(lo_s);
            std::int64_t month_index = std::int64_t{lo.year} * 12 + (lo.month - 1);
            if (MomentToSeconds({lo.year, lo.month, 1, 0, 0, 0}) < lo_s) ++month_index;
            const std::int64_t step_months =
                step.unit == TickUnit::kMonth ? step.count : step.count * 12;
            month_index = (month_index + step_months - 1) / step_months * step_months;
            for (;; month_index += step_months) {
                const auto year = static_cast<int>(month_index / 12);
                if (year > 9999) break;
                const std::int64_t t =
                    MomentToSeconds({year, static_cast<int>(month_index % 12) + 1, 1, 0, 0, 0});
                if (t > hi_s) break;
                moments.push_back(t);
            }
            break;
        }
    }
    return moments;
}

std::vector<TimeTick> TimeTicks(std::int64_t lo_s, std::int64_t hi_s) {
    const std::int64_t span_s = std::max<std::int64_t>(hi_s - lo_s, 1);
    TickStep step = kTimeSteps.back();
    for (const TickStep& candidate : kTimeSteps) {
        if (span_s / ApproxSeconds(candidate) <= kMaxTicks) {
            step = candidate;
            break;
        }
    }
    std::vector<TimeTick> ticks;
    UtcMoment previous{};
    for (const std::int64_t t : TickMoments(step, lo_s, hi_s)) {
        const UtcMoment m = SecondsToMoment(t);
        const bool first = ticks.empty();
        QString label;
        switch (step.unit) {
            case TickUnit::kSecond:
                label = TwoDigits(m.hour) + u':' + TwoDigits(m.minute);
                if (step.count < kSecondsPerMinute) label += u':' + TwoDigits(m.second);
                if (first || m.day != previous.day || m.month != previous.month ||
                    m.year != previous.year) {
                    label += u'\n' + DateLine(m);
                }
                break;
            case TickUnit::kDay:
                label = TwoDigits(m.day) + u'.' + TwoDigits(m.month) + u'.';
                if (first || m.year != previous.year) label += u'\n' + QString::number(m.year);
                break;
            case TickUnit::kMonth:
                label = GermanMonth(m.month);
                if (first || m.year != previous.year) label += u'\n' + QString::number(m.year);
                break;
            case TickUnit::kYear:
                label = QString::number(m.year);
                break;
        }
        ticks.push_back({t, label});
        previous = m;
    }
    return ticks;
}

// The altitude axis: whole steps, the horizon strictly inside.
struct AltitudeAxis {
    double lo_deg;
    double hi_deg;
    double step_deg;
};

AltitudeAxis MakeAltitudeAxis(const AltitudePlotData& data) {
    double lo = std::min(data.trace.min_deg(), 0.0);
    double hi = std::max(data.trace.max_deg(), 0.0);
    if (data.reference_trace && data.reference_trace->sample_count() > 0) {
        lo = std::min(lo, data.reference_trace->min_deg());
        hi = std::max(hi, data.reference_trace->max_deg());
    }
    double step = kAltitudeStepsDeg.back();
    for (const double candidate : kAltitudeStepsDeg) {
        if ((hi - lo) / candidate <= kMaxTicks - 2) {
            step = candidate;
            break;
        }
    }
    AltitudeAxis axis{std::floor(lo / step) * step, std::ceil(hi / step) * step, step};
    if (axis.lo_deg >= 0) axis.lo_deg = -step;
    if (axis.hi_deg <= 0) axis.hi_deg = step;
    axis.lo_deg = std::max(axis.lo_deg, -kAltitudeLimitDeg);
    axis.hi_deg = std::min(axis.hi_deg, kAltitudeLimitDeg);
    return axis;
}

QString DegreesLabel(double value_deg) {
    QString text = QString::number(std::abs(value_deg), 'f', 0) + QString::fromUtf8("°");
    return value_deg < 0 ? QString::fromUtf8("−") + text : text;
}

// The legend of a chart with the reference curve, in the top right corner of the area.
void DrawLegend(QPainter& painter, const QRectF& area) {
    const std::array<std::pair<QRgb, QString>, 2> entries{{
        {kAltitudePlotCurveRgb, QString::fromUtf8("Höhe laut Bericht")},
        {kAltitudePlotReferenceRgb, QString::fromUtf8("Höhe nach IAU (ERFA), ohne Refraktion")},
    }};
    painter.setFont(PixelFont(13));
    const QFontMetrics metrics(painter.font());
    int text_width = 0;
    for (const auto& entry : entries) {
        text_width = std::max(text_width, metrics.horizontalAdvance(entry.second));
    }
    const qreal line_height = metrics.height() + kLegendGapPx;
    const QRectF box(
        area.right() - kLegendMarginPx - (kLegendSwatchPx + 3 * kLegendGapPx + text_width),
        area.top() + kLegendMarginPx, kLegendSwatchPx + 3 * kLegendGapPx + text_width,
        line_height * static_cast<qreal>(entries.size()) + kLegendGapPx);
    painter.setPen(QPen(QColor::fromRgb(kFrameRgb), 1));
    painter.setBrush(QColor::fromRgb(kBackgroundRgb));
    painter.drawRect(box);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const qreal y =
            box.top() + kLegendGapPx + line_height * static_cast<qreal>(k) + metrics.height() / 2.0;
        painter.setPen(QPen(QColor::fromRgb(entries[k].first), kCurveWidthPx + 1));
        painter.drawLine(QPointF(box.left() + kLegendGapPx, y),
                         QPointF(box.left() + kLegendGapPx + kLegendSwatchPx, y));
        painter.setPen(QColor::fromRgb(kTextRgb));
        painter.drawText(
            QRectF(box.left() + 2 * kLegendGapPx + kLegendSwatchPx, y - metrics.height() / 2.0,
                   text_width + kLegendGapPx, metrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter, entries[k].second);
    }
}

void DropQtNotices(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fputs(qPrintable(message + u'\n'), stderr);
    }
}

}  // namespace

namespace {

// Draws the chart onto painter, in pixels from (0, 0) to the chart's size.
void PaintAltitudePlot(QPainter& painter, const AltitudePlotData& data) {
    const AltitudeTrace& trace = data.trace;
    painter.fillRect(QRectF(0, 0, kAltitudePlotWidthPx, kAltitudePlotHeightPx),
                     QColor::fromRgb(kBackgroundRgb));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const QRectF area(kMarginLeftPx, kMarginTopPx,
                      kAltitudePlotWidthPx - kMarginLeftPx - kMarginRightPx,
                      kAltitudePlotHeightPx - kMarginTopPx - kMarginBottomPx);

    std::int64_t lo_s = trace.from_s();
    std::int64_t hi_s = trace.to_s();
    if (hi_s == lo_s) {
        lo_s = std::max<std::int64_t>(lo_s - kSingleMomentHalfSpanS, 0);
        hi_s = lo_s + 2 * kSingleMomentHalfSpanS;
    }
    const AltitudeAxis axis = MakeAltitudeAxis(data);
    const auto x_of = [&](std::int64_t t) {
        return area.left() +
               static_cast<double>(t - lo_s) / static_cast<double>(hi_s - lo_s) * area.width();
    };
    const auto y_of = [&](double altitude_deg) {
        return area.bottom() -
               (altitude_deg - axis.lo_deg) / (axis.hi_deg - axis.lo_deg) * area.height();
    };
    const double horizon_y = y_of(0);

    // Below the horizon.
    painter.fillRect(QRectF(area.left(), horizon_y, area.width(), area.bottom() - horizon_y),
                     QColor::fromRgb(kBelowHorizonRgb));

    // Grid, ticks and tick labels.
    const QPen grid_pen(QColor::fromRgb(kGridRgb), 1, Qt::DashLine);
    const QPen frame_pen(QColor::fromRgb(kFrameRgb), 1);
    const QColor text_colour = QColor::fromRgb(kTextRgb);
    painter.setFont(PixelFont(13));
    const QFontMetrics label_metrics(painter.font());
    for (double a = axis.lo_deg; a <= axis.hi_deg + axis.step_deg / 2; a += axis.step_deg) {
        const double y = y_of(a);
        painter.setPen(grid_pen);
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(frame_pen);
        painter.drawLine(QPointF(area.left() - kTickLengthPx, y), QPointF(area.left(), y));
        painter.setPen(text_colour);
        painter.drawText(QRectF(0, y - 10, area.left() - kTickLengthPx - 4, 20),
                         Qt::AlignRight | Qt::AlignVCenter, DegreesLabel(a));
    }
    for (const TimeTick& tick : TimeTicks(lo_s, hi_s)) {
        const double x = x_of(tick.moment_s);
        painter.setPen(grid_pen);
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        painter.setPen(frame_pen);
        painter.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + kTickLengthPx));
        painter.setPen(text_colour);
        painter.drawText(QRectF(x - 60, area.bottom() + kTickLengthPx + 2, 120, 40),
                         Qt::AlignHCenter | Qt::AlignTop, tick.label);
    }

    // The horizon.
    painter.setPen(QPen(QColor::fromRgb(kAltitudePlotHorizonRgb), kHorizonWidthPx));
    painter.drawLine(QPointF(area.left(), horizon_y), QPointF(area.right(), horizon_y));

    // The curves: the reference first, so the report's curve lies on top where they meet.
    painter.save();
    painter.setClipRect(area);
    const auto draw_trace = [&](const AltitudeTrace& curve_trace, QRgb rgb) {
        const QColor curve_colour = QColor::fromRgb(rgb);
        painter.setPen(
            QPen(curve_colour, kCurveWidthPx, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        QPainterPath path;
        bool started = false;
        const auto to = [&](std::int64_t t, double altitude_deg) {
            const QPointF point(x_of(t), y_of(altitude_deg));
            if (started) {
                path.lineTo(point);
            } else {
                path.moveTo(point);
                started = true;
            }
        };
        for (const AltitudeTrace::Column& c : curve_trace.columns()) {
            if (c.count == 0) continue;
            to(c.first_s, c.first_deg);
            if (c.count > 2) {
                const std::int64_t middle_s = c.first_s + (c.last_s - c.first_s) / 2;
                to(middle_s, c.first_deg <= c.last_deg ? c.min_deg : c.max_deg);
                to(middle_s, c.first_deg <= c.last_deg ? c.max_deg : c.min_deg);
            }
            if (c.count > 1) to(c.last_s, c.last_deg);
        }
        painter.drawPath(path);
        if (curve_trace.sample_count() <= kMaxSampleDots) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(curve_colour);
            for (const AltitudeTrace::Column& c : curve_trace.columns()) {
                if (c.count == 0) continue;
                painter.drawEllipse(QPointF(x_of(c.first_s), y_of(c.first_deg)), kSampleDotRadiusPx,
                                    kSampleDotRadiusPx);
                painter.drawEllipse(QPointF(x_of(c.last_s), y_of(c.last_deg)), kSampleDotRadiusPx,
                                    kSampleDotRadiusPx);
            }
        }
    };
    if (data.reference_trace) draw_trace(*data.reference_trace, kAltitudePlotReferenceRgb);
    draw_trace(trace, kAltitudePlotCurveRgb);
    painter.restore();

    // Frame, axis titles, title.
    painter.setPen(frame_pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);

    painter.setPen(text_colour);
    painter.setFont(PixelFont(15));
    painter.drawText(QRectF(area.left(), kAltitudePlotHeightPx - 30, area.width(), 24),
                     Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Zeit (UT)"));
    painter.save();
    painter.translate(22, area.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-area.height() / 2, -12, area.height(), 24), Qt::AlignCenter,
                     QString::fromUtf8("Höhe der Sonne (°)"));
    painter.restore();

    const QString place =
        QString::fromUtf8("geograf. Länge ") + QString::fromStdString(data.longitude_text) +
        QString::fromUtf8("°, Breite ") + QString::fromStdString(data.latitude_text) +
        QString::fromUtf8("°, Höhe ") + QString::fromStdString(data.height_text) +
        QStringLiteral(" m");
    const QString range =
        QString::fromStdString(MomentToDisplayText(SecondsToMoment(trace.from_s()))) +
        QStringLiteral(" bis ") +
        QString::fromStdString(MomentToDisplayText(SecondsToMoment(trace.to_s()))) +
        QStringLiteral(" UT");
    painter.setFont(PixelFont(20, true));
    painter.drawText(QRectF(0, 10, kAltitudePlotWidthPx, 28), Qt::AlignHCenter | Qt::AlignVCenter,
                     QString::fromUtf8("Höhe der Sonne über dem Horizont"));
    painter.setFont(PixelFont(15));
    painter.drawText(QRectF(0, 40, kAltitudePlotWidthPx, 24), Qt::AlignHCenter | Qt::AlignVCenter,
                     place + QString::fromUtf8("  ·  ") + range);
    if (data.reference_trace) DrawLegend(painter, area);
}

}  // namespace

QImage RenderAltitudePlot(const AltitudePlotData& data) {
    QImage image(kAltitudePlotWidthPx, kAltitudePlotHeightPx, QImage::Format_ARGB32);
    image.fill(QColor::fromRgb(kBackgroundRgb));
    QPainter painter(&image);
    PaintAltitudePlot(painter, data);
    painter.end();
    return image;
}

void EnsurePlotApplication() {
    if (QCoreApplication::instance() == nullptr) {
        // Text needs the font database of a GUI application; the offscreen platform needs
        // no display. It lives until the process ends. Its notices (such as a missing
        // XDG_RUNTIME_DIR) would only clutter a command's standard error; a failure to
        // draw is reported by an exception.
        qInstallMessageHandler(DropQtNotices);
        static int argc = 3;
        static char program[] = "zenitrix";
        static char platform_option[] = "-platform";
        static char platform[] = "offscreen";
        static char* argv[] = {program, platform_option, platform, nullptr};
        static QGuiApplication* application = new QGuiApplication(argc, argv);
        (void)application;
    }
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        throw std::runtime_error("no graphical application for drawing text");
    }
}

std::string AltitudePlotPng(const AltitudePlotData& data) {
    EnsurePlotApplication();
    return PngBytes(RenderAltitudePlot(data));
}

std::string AltitudePlotBytes(const AltitudePlotData& data, PlotFormat format) {
    if (format == PlotFormat::kPng) return AltitudePlotPng(data);
    EnsurePlotApplication();
    return VectorChartBytes(kAltitudePlotWidthPx, kAltitudePlotHeightPx, format,
                            QString::fromUtf8("Höhe der Sonne über dem Horizont"),
                            [&data](QPainter& painter) { PaintAltitudePlot(painter, data); });
}

}  // namespace zx
