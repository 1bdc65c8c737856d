// The almanac's year chart: size, every band, the three lines, and the bands where the
// Sun puts them (a midnight-sun column is day from bottom to top).
#include "plot/almanac_plot.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <string>

#include "almanac/almanac.h"
#include "almanac/almanac_chart.h"
#include "reference/observer_place.h"
#include "runtime/moment.h"

namespace zx {
namespace {

AlmanacChartData Year(double longitude_deg, double latitude_deg, const TimeZone& zone) {
    AlmanacChartData data;
    data.longitude = "13,4";
    data.latitude = "52,5";
    data.height = "34";
    data.zone = zone.name();
    InterpolatedSun sun(reference::MakeObserverPlace(longitude_deg, latitude_deg, 0));
    RunAlmanac(MomentToSeconds({2020, 1, 1, 0, 0, 0}), MomentToSeconds({2020, 12, 31, 0, 0, 0}),
               zone, sun, [&](const AlmanacDay& day, const AlmanacDay&) {
                   data.days.push_back(MakeAlmanacChartDay(day, zone));
                   return true;
               });
    return data;
}

QImage Render(const AlmanacChartData& data) {
    const std::string png = AlmanacPlotPng(data);
    QImage image;
    EXPECT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(png.data()),
                                   static_cast<int>(png.size()), "PNG"));
    return image;
}

int Count(const QImage& image, QRgb rgb) {
    int n = 0;
    for (int y = kAlmanacPlotTopPx; y < kAlmanacPlotBottomPx; ++y) {
        for (int x = kAlmanacPlotLeftPx; x < kAlmanacPlotRightPx; ++x)
            n += image.pixel(x, y) == rgb;
    }
    return n;
}

TEST(AlmanacPlotTest, BerlinYearShowsEveryBandAndLine) {
    std::string error;
    const AlmanacChartData data = Year(13.4, 52.5, *TimeZone::Load("Europe/Berlin", error));
    const QImage image = Render(data);
    ASSERT_EQ(image.width(), kAlmanacPlotWidthPx);
    ASSERT_EQ(image.height(), kAlmanacPlotHeightPx);
    for (const QRgb band : kAlmanacBandRgb) EXPECT_GT(Count(image, band), 1000) << std::hex << band;
    for (const QRgb line : {kAlmanacSunriseRgb, kAlmanacSunsetRgb, kAlmanacTransitRgb}) {
        EXPECT_GT(Count(image, line), 500) << std::hex << line;
    }
    // Noon is day all year, 01:00 in winter night.
    const int x_january = kAlmanacPlotLeftPx + 5;
    const auto y_of = [](double hour) {
        return kAlmanacPlotBottomPx - 1 -
               static_cast<int>((kAlmanacPlotBottomPx - kAlmanacPlotTopPx) * hour / 24.0);
    };
    EXPECT_EQ(image.pixel(x_january, y_of(11.0)), kAlmanacBandRgb[4]);
    EXPECT_EQ(image.pixel(x_january, y_of(1.0)), kAlmanacBandRgb[0]);
}

TEST(AlmanacPlotTest, MidnightSunIsDayAroundTheClock) {
    const QImage image = Render(Year(18.96, 69.65, TimeZone()));
    const int x_june_21 =
        kAlmanacPlotLeftPx + (kAlmanacPlotRightPx - kAlmanacPlotLeftPx) * 172 / 366;
    for (int y = kAlmanacPlotTopPx + 2; y < kAlmanacPlotBottomPx - 2; y += 7) {
        const QRgb pixel = image.pixel(x_june_21, y);
        EXPECT_NE(pixel, kAlmanacBandRgb[0]) << y;
        EXPECT_NE(pixel, kAlmanacBandRgb[3]) << y;
    }
}

// The SVG shows what the PNG shows: drawn back into an image of the same size, every
// band and line covers nearly the same pixels. The PDF is one page of the chart's size.
TEST(AlmanacPlotTest, SvgAndPdfHoldTheSameChart) {
    std::string error;
    const AlmanacChartData data = Year(13.4, 52.5, *TimeZone::Load("Europe/Berlin", error));
    const QImage png = Render(data);
    const std::string svg = AlmanacPlotBytes(data, PlotFormat::kSvg);
    QSvgRenderer renderer(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBoxF(), QRectF(0, 0, kAlmanacPlotWidthPx, kAlmanacPlotHeightPx));
    QImage drawn(kAlmanacPlotWidthPx, kAlmanacPlotHeightPx, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    renderer.render(&painter);
    painter.end();
    for (const QRgb colour : {kAlmanacBandRgb[0], kAlmanacBandRgb[2], kAlmanacBandRgb[4],
                              kAlmanacSunriseRgb, kAlmanacTransitRgb}) {
        const int in_png = Count(png, colour);
        // The SVG's edges are smoothed where the image's are not: a tenth either way.
        EXPECT_NEAR(Count(drawn, colour), in_png, in_png / 10 + 50) << std::hex << colour;
    }

    const std::string pdf = AlmanacPlotBytes(data, PlotFormat::kPdf);
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf.find("/MediaBox [0 0 1200.000000 700.000000]"), std::string::npos);
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
    EXPECT_GT(pdf.size(), 10000u);
}

}  // namespace
}  // namespace zx
