// The start-up pieces that can run inside a test program: the refusal without a
// display, the centring, and the real error box.
#include "ui/window_application.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/ui/window_fixture.h"

namespace zx::test {
namespace {

// Unsets an environment variable for the life of the object.
class UnsetVariable {
  public:
    explicit UnsetVariable(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) saved_ = value;
        unsetenv(name);
    }
    ~UnsetVariable() {
        if (saved_) setenv(name_, saved_->c_str(), 1);
    }

  private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(WindowApplication, WithoutADisplayPrintsOneLineAndReturns1) {
    const UnsetVariable display("DISPLAY"), wayland("WAYLAND_DISPLAY"), platform("QT_QPA_PLATFORM");
    char program[] = "zenitrix";
    char* argv[] = {program, nullptr};
    testing::internal::CaptureStderr();
    const int code = RunWindowApplication(1, argv);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_EQ(printed,
              "zenitrix: no display found; the report is available without a window: "
              "zenitrix report --help\n");
}

TEST(WindowApplication, CentreOnScreenLeavesEqualMargins) {
    Tfsidus window(GermanFormats());
    CentreOnScreen(window);
    const QRect screen = window.screen()->availableGeometry();
    const QRect placed = window.geometry();
    EXPECT_EQ(placed.size(), QSize(671, 599));
    EXPECT_LE(std::abs((placed.left() - screen.left()) - (screen.right() - placed.right())), 1);
    EXPECT_LE(std::abs((placed.top() - screen.top()) - (screen.bottom() - placed.bottom())), 1);
}

std::vector<QMessageBox*> OpenMessageBoxes() {
    std::vector<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
            boxes.push_back(box);
        }
    }
    return boxes;
}

TEST(WindowErrorBox, IsAModalStopBoxTitledZenitrixAndTicksDoNotStackBoxes) {
    Tfsidus window(GermanFormats());
    window.Edit1->setText(QStringLiteral("x"));

    // The box's own event loop runs this poll. It checks the first box, has two
    // ticks delivered while it is open, then closes every box it finds, so that a
    // box stacked by a tick shows up as a count and not as a hang.
    bool box_checked = false;
    bool ticks_delivered = false;
    std::size_t most_boxes_open = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const std::vector<QMessageBox*> boxes = OpenMessageBoxes();
        most_boxes_open = std::max(most_boxes_open, boxes.size());
        if (boxes.empty()) return;
        if (!box_checked) {
            box_checked = true;
            const QMessageBox* box = boxes.front();
            EXPECT_EQ(box->windowTitle().toStdString(), "Zenitrix");
            EXPECT_EQ(box->text().toStdString(), "'x' is not a valid floating point value.");
            EXPECT_EQ(box->icon(), QMessageBox::Critical);
            EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
            EXPECT_TRUE(box->isModal());
            QTimer::singleShot(0, [&] {
                QMetaObject::invokeMethod(window.Timer1, "timeout");
                QMetaObject::invokeMethod(window.Timer1, "timeout");
                ticks_delivered = true;
            });
        } else if (ticks_delivered || boxes.size() > 1) {
            for (QMessageBox* box : boxes) box->button(QMessageBox::Ok)->click();
        }
    });
    poll.start(10);
    window.CheckBox1->click();  // refresh on: ticks may arrive while the box is open
    ASSERT_TRUE(window.Timer1->isActive());
    window.Button1Click();  // returns once the box is closed
    poll.stop();

    EXPECT_TRUE(box_checked);
    EXPECT_TRUE(ticks_delivered);
    EXPECT_EQ(most_boxes_open, 1u);
    EXPECT_TRUE(OpenMessageBoxes().empty());
    EXPECT_EQ(window.Memo1->toPlainText().toStdString(), "");
    // The ticks inside the box left the fields alone.
    EXPECT_EQ(DateTimeFields(window), (Fields{"20", "20", "20", "20", "20", "20"}));
    window.CheckBox1->click();
}

}  // namespace
}  // namespace zx::test
