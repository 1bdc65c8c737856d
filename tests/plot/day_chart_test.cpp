// The day chart of "Sonnenlauf": the curves where the Sun puts them, the moment's line,
// and the three file formats.
#include "plot/day_chart.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <stdexcept>
#include <string>

#include "plot/altitude_plot.h"
#include "runtime/moment.h"

namespace zx {
namespace {

// Whether a pixel of this colour lies within radius_px of (x, y).
bool ColourNear(const QImage& image, double x, double y, QRgb rgb, int radius_px) {
    for (int dy = -radius_px; dy <= radius_px; ++dy) {
        for (int dx = -radius_px; dx <= radius_px; ++dx) {
            const int px = static_cast<int>(std::lround(x)) + dx;
            const int py = static_cast<int>(std::lround(y)) + dy;
            if (image.valid(px, py) && image.pixel(px, py) == rgb) return true;
        }
    }
    return false;
}

class DayChartTest : public testing::Test {
  protected:
    void SetUp() override {
        ObserverInput place;
        place.longitude_deg = 12.97;
        place.latitude_deg = 50.98;
        place.height_m = 290;
        day_ = ComputeSunCourseDay(place, MomentToSeconds({2020, 3, 20, 0, 0, 0}), zone_);
        data_.day = &day_;
        data_.zone = &zone_;
        data_.moment_s = MomentToSeconds({2020, 3, 20, 9, 0, 0});
        data_.place = "12,97° / 50,98° / 290 m";
    }

    QImage Png() {
        const std::string png = DayChartFileBytes(data_, "png");
        QImage image;
        EXPECT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(png.data()),
                                       static_cast<int>(png.size()), "PNG"));
        return image;
    }

    TimeZone zone_;  // UT
    SunCourseDay day_;
    DayChartData data_;
};

TEST_F(DayChartTest, TheMomentsLineAndTheCurvesAtTheirPlaces) {
    const QImage image = Png();
    ASSERT_EQ(image.size(), QSize(kDayChartFileWidthPx, kDayChartFileHeightPx));
    const QRectF area = DayChartArea(QRectF(image.rect()));
    // The line at 09:00 UT, from top to bottom of the area.
    const double line_x = DayChartX(data_, area, *data_.moment_s);
    for (const double fraction : {0.1, 0.5, 0.9}) {
        EXPECT_TRUE(
            ColourNear(image, line_x, area.top() + fraction * area.height(), kDayChartMomentRgb, 2))
            << fraction;
    }
    // The report's curve crosses the line where the report's altitude of 09:00 is, which
    // the sample of that moment holds; the reference curve at its own altitude.
    const SunAltitudeSample& at_nine = day_.samples[9 * 12];
    ASSERT_EQ(at_nine.utc_s, *data_.moment_s);
    const auto y_of = [&](double altitude_deg) {
        // The axis runs from -50 to 50 degrees on this day (grid of 10 degrees).
        return area.bottom() - area.height() * (altitude_deg + 50) / 100;
    };
    const double before_x = line_x - 6;  // beside the line, which lies on top
    const SunAltitudeSample& before = day_.samples[9 * 12 - 1];
    const double slope =
        (at_nine.report_deg - before.report_deg) /
        (DayChartX(data_, area, at_nine.utc_s) - DayChartX(data_, area, before.utc_s));
    EXPECT_TRUE(
        ColourNear(image, before_x, y_of(at_nine.report_deg - 6 * slope), kDayChartReportRgb, 3));
    EXPECT_FALSE(ColourNear(image, before_x, y_of(at_nine.report_deg - 6 * slope) + 40,
                            kDayChartReportRgb, 3));
}

TEST_F(DayChartTest, FilesInEachFormatAndNoOther) {
    struct Case {
        const char* format;
        std::string start;
    };
    const Case cases[] = {{"png", "\x89PNG"}, {"svg", "<?xml"}, {"pdf", "%PDF-"}};
    for (const Case& c : cases) {
        const std::string bytes = DayChartFileBytes(data_, c.format);
        EXPECT_EQ(bytes.substr(0, c.start.size()), c.start) << c.format;
    }
    EXPECT_NE(DayChartFileBytes(data_, "svg").find("Sonnenh"), std::string::npos);
    EXPECT_THROW(DayChartFileBytes(data_, "gif"), std::runtime_error);
}

// In a narrow window the title shrinks or ends in an ellipsis and the legend shrinks: the
// title is never cut off at the chart's edges (the margins of its row stay background), and
// the legend keeps all four entries within the chart's area.
TEST_F(DayChartTest, TheTitleStaysInsideANarrowChart) {
    EnsurePlotApplication();  // the fonts
    data_.place = "12,97° / 50,98° / 290 m in einem sehr langen Ortsnamen";
    for (const int width_px : {1100, 700, 420, 300}) {
        QImage image(width_px, 500, QImage::Format_RGB32);
        QPainter painter(&image);
        DrawDayChart(painter, QRectF(image.rect()), data_);
        painter.end();
        const QRgb background = image.pixel(0, 0);
        int inked = 0;
        for (int y = 4; y < 24; ++y) {
            for (int x = 0; x < width_px; ++x) {
                const bool edge = x < 2 || x >= width_px - 2;
                if (image.pixel(x, y) == background) continue;
                EXPECT_FALSE(edge) << "width " << width_px << ": ink at x=" << x << ", y=" << y;
                ++inked;
            }
        }
        EXPECT_GT(inked, 50) << "width " << width_px << ": no title";
        // The legend's row: all four entries (the last one's line in the moment's colour)
        // and nothing to the right of the chart's area.
        const QRectF area = DayChartArea(QRectF(image.rect()));
        bool moment_entry = false;
        for (int y = 25; y < 56; ++y) {
            for (int x = 0; x < width_px; ++x) {
                if (image.pixel(x, y) == kDayChartMomentRgb) moment_entry = true;
                if (x > area.right() + 1 && image.pixel(x, y) != background) {
                    ADD_FAILURE() << "width " << width_px << ": legend at x=" << x << ", y=" << y;
                    y = 56;
                    break;
                }
            }
        }
        EXPECT_TRUE(moment_entry) << "width " << width_px << ": no entry of the moment";
    }
}

}  // namespace
}  // namespace zx
