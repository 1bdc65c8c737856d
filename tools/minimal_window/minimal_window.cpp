// The reference for the start-up figures: the smallest Qt 6 Widgets program that shows a
// window like Zenitrix's (671 x 599 pixels, white, the same caption, centred) with
// nothing in it. scripts/measure_startup.sh times it next to zenitrix in the same run.
//
// With --label it also shows one line of text, which makes Qt load its fonts: the
// difference between the two tells how much of a window's start-up is font loading.
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <cstring>

namespace {

constexpr int kClientWidth = 671;   // pixels, as the main window
constexpr int kClientHeight = 599;  // pixels
constexpr int kLabelLeft = 24;      // pixels, as the main window's first label
constexpr int kLabelTop = 24;

}  // namespace

int main(int argc, char** argv) {
    const bool with_label = argc > 1 && std::strcmp(argv[1], "--label") == 0;
    QApplication application(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Galaktische Koordinaten"));
    window.setFixedSize(kClientWidth, kClientHeight);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::white);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    if (with_label) {
        auto* label = new QLabel(QStringLiteral("geograf.L\u00e4nge"), &window);
        label->move(kLabelLeft, kLabelTop);
    }
    if (const QScreen* screen = window.screen()) {
        window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                               screen->availableGeometry()));
    }
    window.show();
    return QApplication::exec();
}
