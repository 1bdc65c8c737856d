// Renders the window "Sonnenlauf" after the worked example to a PNG file, without a
// display:
//   zenitrix_sun_course_screenshot docs/sonnenlauf.png [year.png]
// The main window's worked example (German formats, 12,97 / 50,98 / 290 m, 20 March 2020
// 12:00:00 UT, one press of "Berechnung"), then "Sonnenlauf" in the zone Europe/Berlin,
// with the day chart; a second file gets the year chart. Exit code 1 if a run fails or a
// file cannot be written.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QString>
#include <QTabWidget>
#include <cstdio>

#include "runtime/date_time.h"
#include "runtime/float_model.h"
#include "runtime/locale_formats.h"
#include "ui/error_box.h"
#include "ui/sun_course_window.h"
#include "ui/usidus.h"
#include "ui/window_style.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fputs("usage: zenitrix_sun_course_screenshot OUTPUT.png [YEAR.png]\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    zx::InitFloatingPoint();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(zx::kApplicationTitle));
    zx::UseWindowStyle();

    zx::LocaleFormats german;
    german.decimal_separator = ",";
    german.short_date_pattern = "%d.%m.%Y";
    german.long_time_pattern = "%H:%M:%S";

    zx::Tfsidus fsidus(german);
    const zx::DateTimeValue moment = zx::EncodeDateValue(2020, 3, 20);
    fsidus.SetClock([moment] { return moment; },
                    [moment] { return moment + zx::EncodeTimeValue(12, 0, 0, 0); });
    bool failed = false;
    const auto record = [&failed](const QString& text) {
        std::fprintf(stderr, "zenitrix_sun_course_screenshot: %s\n", text.toUtf8().constData());
        failed = true;
    };
    fsidus.SetErrorBoxShower(record);
    fsidus.show();
    fsidus.activateWindow();
    QApplication::processEvents();

    const char* const texts[] = {"12,97", "50,98", "290", "20", "3", "2020", "12", "0", "0"};
    QLineEdit* const edits[] = {fsidus.Edit1, fsidus.Edit2, fsidus.Edit9,
                                fsidus.Edit3, fsidus.Edit4, fsidus.Edit5,
                                fsidus.Edit6, fsidus.Edit7, fsidus.Edit8};
    for (int i = 0; i < 9; ++i) edits[i]->setText(QString::fromUtf8(texts[i]));
    fsidus.SunCourseRequested();
    zx::SunCourseWindow* window = fsidus.SunCourse();
    window->SetErrorBoxShower(record);
    window->ZoneBox->setCurrentIndex(window->ZoneBox->findText(QStringLiteral("Europe/Berlin")));
    fsidus.Button1Click();
    QApplication::processEvents();
    if (failed) return 1;

    const auto save = [&](const char* file) {
        QApplication::processEvents();
        if (window->grab().save(QString::fromLocal8Bit(file), "PNG")) return true;
        std::fprintf(stderr, "zenitrix_sun_course_screenshot: cannot write %s\n", file);
        return false;
    };
    if (!save(argv[1])) return 1;
    if (argc == 3) {
        window->ChartTabs->setCurrentIndex(1);
        if (!save(argv[2])) return 1;
    }
    return failed ? 1 : 0;
}
