// Start-up of the windowed program: floating point, locale formats, the
// application object, the one window, and the event loop until it is closed.
#pragma once

class QWidget;

namespace zx {

// Returns the application's exit code. Without a display (no DISPLAY, no
// WAYLAND_DISPLAY, no QT_QPA_PLATFORM and no -platform argument) it prints one line
// to stderr and returns 1 instead of letting Qt abort.
int RunWindowApplication(int argc, char** argv);

// Moves a top-level window so that it sits in the middle of its screen's free area.
void CentreOnScreen(QWidget& window);

}  // namespace zx
