// The day chart of the window "Sonnenlauf": the Sun's altitude over the local day, the
// reference's airless and refracted curves beside the report's, the horizon and the
// twilight bands shaded, the almanac's events marked, and a line at the entered moment.
// German labels.
//
// Drawn with QtGui's painter on any paint device and size: the window's widget, an
// image, an SVG or a PDF.
#pragma once

#include <QPainter>
#include <QRectF>
#include <QRgb>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "almanac/sun_course.h"
#include "almanac/tz/time_zone.h"

namespace zx {

inline constexpr QRgb kDayChartAirlessRgb = 0xff2b8a3e;    // reference, without refraction
inline constexpr QRgb kDayChartRefractedRgb = 0xff1971c2;  // reference, with refraction
inline constexpr QRgb kDayChartReportRgb = 0xffd9480f;     // the report's altitude
inline constexpr QRgb kDayChartMomentRgb = 0xffc2255c;     // the line at the entered moment

inline constexpr int kDayChartFileWidthPx = 1000;  // the saved picture
inline constexpr int kDayChartFileHeightPx = 600;

struct DayChartData {
    const SunCourseDay* day = nullptr;
    const TimeZone* zone = nullptr;
    std::optional<std::int64_t> moment_s;  // UTC; the line, when inside the day
    std::string place;                     // "12,97° / 50,98° / 290 m", for the title
};

// The plot area inside bounds, for tests that look at the curves and the line.
QRectF DayChartArea(const QRectF& bounds);
// The x position of a UTC moment in that area.
double DayChartX(const DayChartData& data, const QRectF& area, std::int64_t utc_s);

// Draws the chart into bounds. Text needs a QGuiApplication, which the caller provides.
void DrawDayChart(QPainter& painter, const QRectF& bounds, const DayChartData& data);
// The chart without the moment's line, and the line alone: a window that keeps the first
// as an image draws only the second when the moment moves.
void DrawDayChartBackground(QPainter& painter, const QRectF& bounds, const DayChartData& data);
void DrawDayChartMoment(QPainter& painter, const QRectF& bounds, const DayChartData& data);

// The chart as the bytes of a file: "png", "svg" or "pdf" (kDayChartFile* pixels; the
// PDF an A4 landscape page). Throws std::runtime_error for another format or a failure.
std::string DayChartFileBytes(const DayChartData& data, std::string_view format);

}  // namespace zx
