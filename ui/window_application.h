// Start-up of the windowed program: floating point, locale formats, the
// application object, the one window, and the event loop until it is closed.
#pragma once

#include <QApplication>
#include <QString>
#include <functional>

class QWidget;

namespace zx {

// The application object of the windowed program: an error that escapes an event
// handler is shown in the error box instead of ending the program.
class WindowApplication : public QApplication {
    Q_OBJECT

  public:
    WindowApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // Replaces the error box (tests).
    void SetErrorBoxShower(std::function<void(const QString& text)> shower);

  private:
    std::function<void(const QString& text)> error_box_;
};

// Loads the toolkit's own German texts (standard context menus, dialog buttons), so that
// they speak the window's language; without Qt's translations installed they stay
// English.
void InstallToolkitTranslations(QCoreApplication& application);

// Returns the application's exit code. Where no platform can be used (see
// UsablePlatform) it prints one line to stderr and returns 1 instead of letting Qt
// abort.
int RunWindowApplication(int argc, char** argv);

// Moves a top-level window so that it sits in the middle of its screen's free area.
void CentreOnScreen(QWidget& window);

}  // namespace zx
