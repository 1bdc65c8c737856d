// Start-up and shut-down of the windowed program.
//
// Nothing is saved on exit; closing the window ends the event loop, and the timer
// and the controls go with the window.
#include "ui/window_application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QStyle>
#include <QTranslator>
#include <QWidget>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/conversions.h"
#include "runtime/float_model.h"
#include "runtime/locale_formats.h"
#include "ui/display_probe.h"
#include "ui/error_box.h"
#include "ui/handler_guard.h"
#include "ui/usidus.h"
#include "ui/window_style.h"

namespace zx {

namespace {

constexpr std::chrono::milliseconds kDisplayTimeout{2000};  // for a server to answer

// The arguments for Qt: the program's own, without any "-platform NAME", then
// "-platform" and the platform the probe chose, so that Qt tries only that one.
class QtArguments {
  public:
    QtArguments(int argc, char** argv, const std::string& platform) : platform_(platform) {
        for (int i = 0; i < argc; ++i) {
            const bool platform_option =
                std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0;
            if (platform_option && i + 1 < argc) {
                ++i;
                continue;
            }
            pointers_.push_back(argv[i]);
        }
        pointers_.push_back(option_.data());
        pointers_.push_back(platform_.data());
        pointers_.push_back(nullptr);
        count_ = static_cast<int>(pointers_.size()) - 1;
    }
    int& count() { return count_; }
    char** values() { return pointers_.data(); }

  private:
    std::string option_ = "-platform";
    std::string platform_;
    std::vector<char*> pointers_;
    int count_ = 0;
};

}  // namespace

WindowApplication::WindowApplication(int& argc, char** argv)
    : QApplication(argc, argv),
      error_box_([](const QString& text) { ShowErrorBox(QApplication::activeWindow(), text); }) {}

void WindowApplication::SetErrorBoxShower(std::function<void(const QString&)> shower) {
    error_box_ = std::move(shower);
}

bool WindowApplication::notify(QObject* receiver, QEvent* event) {
    // Every handler of the windows catches its own errors; this is the net for any
    // code path that does not, so that no error reaches the event loop.
    bool handled = false;
    RunHandler([&] { handled = QApplication::notify(receiver, event); },
               [this](const std::string& message) {
                   error_box_(QString::fromStdString(ErrorBoxText(message)));
               });
    return handled;
}

void InstallToolkitTranslations(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) return;
    window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                           screen->availableGeometry()));
}

int RunWindowApplication(int argc, char** argv) {
    InitFloatingPoint();
    const std::optional<std::string> platform = UsablePlatform(argc, argv, kDisplayTimeout);
    if (!platform) {
        std::fputs(
            "zenitrix: no display found; the report is available without a window: "
            "zenitrix report --help\n",
            stderr);
        return 1;
    }
    const LocaleFormats formats = ReadLocaleFormats();

    QtArguments arguments(argc, argv, *platform);
    WindowApplication application(arguments.count(), arguments.values());
    InstallToolkitTranslations(application);
    // QApplication sets the C library's locale from the environment. The program's
    // conversions take the user's settings from LocaleFormats only, so the numeric
    // and time categories go back to "C" as they were before.
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_TIME, "C");
    // The name only, not a display name: Qt would append a display name to the
    // window's caption, which stays "Galaktische Koordinaten".
    QApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
    // The same look on every desktop, with a scroll bar handle that stands out from
    // its track on the white window.
    UseWindowStyle();

    Tfsidus fsidus(formats);
    CentreOnScreen(fsidus);
    fsidus.show();
    return QApplication::exec();
}

}  // namespace zx
