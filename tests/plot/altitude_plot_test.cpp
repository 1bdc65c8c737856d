#include "plot/altitude_plot.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "runtime/moment.h"

namespace zx {
namespace {

// What a rendered chart shows, read back from its PNG bytes.
struct ChartPixels {
    QImage image;
    int horizon_row = -1;  // the row where the horizon colour spans most of the width
    int curve_above = 0;   // curve pixels above and below the horizon row
    int curve_below = 0;
    int title_text = 0;  // dark pixels in the title band
    std::size_t colours = 0;
};

ChartPixels Analyse(QImage drawn);

ChartPixels Render(const AltitudePlotData& data) {
    const std::string png = AltitudePlotPng(data);  // makes its own offscreen application
    QImage image;
    EXPECT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(png.data()),
                                   static_cast<int>(png.size()), "PNG"));
    return Analyse(image);
}

// The SVG chart, drawn back into an image of the chart's size.
ChartPixels RenderSvg(const AltitudePlotData& data) {
    const std::string svg = AltitudePlotBytes(data, PlotFormat::kSvg);
    QSvgRenderer renderer(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
    EXPECT_TRUE(renderer.isValid());
    QImage image(kAltitudePlotWidthPx, kAltitudePlotHeightPx, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return Analyse(image);
}

ChartPixels Analyse(QImage drawn) {
    ChartPixels chart;
    chart.image = std::move(drawn);
    const QImage& image = chart.image;
    std::set<QRgb> colours;
    int best_run = 0;
    for (int y = 0; y < image.height(); ++y) {
        int horizon = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            colours.insert(pixel);
            if (pixel == kAltitudePlotHorizonRgb) ++horizon;
            if (y < 70 && qRed(pixel) < 100 && qGreen(pixel) < 100 && qBlue(pixel) < 100) {
                ++chart.title_text;
            }
        }
        if (horizon > best_run) {
            best_run = horizon;
            chart.horizon_row = y;
        }
    }
    EXPECT_GT(best_run, image.width() * 3 / 4) << "no horizon line across the chart";
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != kAltitudePlotCurveRgb) continue;
            (y < chart.horizon_row ? chart.curve_above : chart.curve_below) += 1;
        }
    }
    chart.colours = colours.size();
    return chart;
}

std::int64_t Seconds(const char* moment) {
    return MomentToSeconds(*ParseMoment(moment));
}

AltitudePlotData Day(double low_deg, double high_deg) {
    const std::int64_t from_s = Seconds("2020-03-20 00:00:00");
    const std::int64_t to_s = Seconds("2020-03-21 00:00:00");
    AltitudePlotData data{AltitudeTrace(from_s, to_s), "12,97", "50,98", "290", std::nullopt};
    const double pi = std::acos(-1.0);
    for (std::int64_t t = from_s; t <= to_s; t += 600) {
        const double phase = 2 * pi * static_cast<double>(t - from_s) / 86400.0;
        data.trace.Add(t, low_deg + (high_deg - low_deg) * (1 - std::cos(phase)) / 2);
    }
    return data;
}

TEST(AltitudePlotTest, DayChartHasItsSizeAxesHorizonAndCurveOnBothSides) {
    const ChartPixels chart = Render(Day(-39, 39));
    EXPECT_EQ(chart.image.width(), kAltitudePlotWidthPx);
    EXPECT_EQ(chart.image.height(), kAltitudePlotHeightPx);
    EXPECT_GT(chart.colours, 20u);  // background, tint, grid, frame, text, curve, their edges
    EXPECT_GT(chart.curve_above, 1000);
    EXPECT_GT(chart.curve_below, 1000);
    EXPECT_GT(chart.title_text, 500) << "no title text";
    // -39 to 39 degrees: the horizon lies in the middle of the plotting area.
    EXPECT_NEAR(chart.horizon_row, 345, 3);
}

// The SVG chart is the same chart: its horizon row, the curve on both sides, the title;
// the PDF is one page of the chart's size.
TEST(AltitudePlotTest, SvgAndPdfHoldTheSameChart) {
    const ChartPixels png = Render(Day(-39, 39));
    const ChartPixels svg = RenderSvg(Day(-39, 39));
    EXPECT_NEAR(svg.horizon_row, png.horizon_row, 1);
    EXPECT_NEAR(svg.curve_above, png.curve_above, png.curve_above / 5);
    EXPECT_NEAR(svg.curve_below, png.curve_below, png.curve_below / 5);
    EXPECT_GT(svg.title_text, 500);
    const std::string pdf = AltitudePlotBytes(Day(-39, 39), PlotFormat::kPdf);
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf.find("/MediaBox [0 0 1200.000000 700.000000]"), std::string::npos);
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
}

// A Sun that never sets still gets its horizon line, inside the chart, below the curve.
TEST(AltitudePlotTest, HorizonIsDrawnWhenTheSunStaysUp) {
    const ChartPixels chart = Render(Day(20, 30));
    EXPECT_LT(chart.horizon_row, kAltitudePlotHeightPx - 80);
    EXPECT_GT(chart.curve_above, 1000);
    EXPECT_EQ(chart.curve_below, 0);
}

// Pixels of one colour in a rectangle of the image.
int CountColour(const QImage& image, QRgb rgb, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) count += image.pixel(x, y) == rgb ? 1 : 0;
    }
    return count;
}

// With a reference trace the chart draws it as a second curve in its own colour, and a
// legend in the top right corner names both curves (the day's curves run low there).
TEST(AltitudePlotTest, ReferenceCurveAndLegendOnlyWithAReferenceTrace) {
    const AltitudePlotData plain = Day(-39, 39);
    AltitudePlotData with = plain;
    with.reference_trace = Day(-30, 20).trace;
    const ChartPixels without_reference = Render(plain);
    const ChartPixels chart = Render(with);

    const QImage& image = chart.image;
    const int legend_left = 800, legend_top = 80, legend_right = 1150, legend_bottom = 160;
    EXPECT_EQ(CountColour(without_reference.image, kAltitudePlotReferenceRgb, 0, 0, 1200, 700), 0);
    EXPECT_GT(CountColour(image, kAltitudePlotReferenceRgb, 0, legend_bottom, 1200, 700), 1000)
        << "no second curve";
    EXPECT_GT(chart.curve_above + chart.curve_below, 1000) << "the report's curve is kept";
    // The legend: both colours as short lines, and text, where the plain chart has none.
    for (const QRgb rgb : {kAltitudePlotCurveRgb, kAltitudePlotReferenceRgb}) {
        EXPECT_GT(CountColour(image, rgb, legend_left, legend_top, legend_right, legend_bottom),
                  40);
        EXPECT_EQ(CountColour(without_reference.image, rgb, legend_left, legend_top, legend_right,
                              legend_bottom),
                  0);
    }
    int dark = 0;
    for (int y = legend_top; y < legend_bottom; ++y) {
        for (int x = legend_left; x < legend_right; ++x) {
            const QRgb pixel = image.pixel(x, y);
            dark += qRed(pixel) < 100 && qGreen(pixel) < 100 && qBlue(pixel) < 100 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 300) << "no legend text";
}

TEST(AltitudePlotTest, SingleMomentIsAVisibleDot) {
    const std::int64_t t = Seconds("0001-01-01 00:00:00");  // the start of the time line
    AltitudePlotData data{AltitudeTrace(t, t), "0", "-90", "0", std::nullopt};
    data.trace.Add(t, -12.5);
    const ChartPixels chart = Render(data);
    EXPECT_EQ(chart.curve_above, 0);
    EXPECT_GT(chart.curve_below, 4);
}

}  // namespace
}  // namespace zx
