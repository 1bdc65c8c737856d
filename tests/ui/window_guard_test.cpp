// Handlers never end the program: floating-point flags that the toolkit leaves raised
// are not the program's errors, an error out of any handler goes to the error box, and
// the application's net catches one that escapes a handler without a guard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/error.h"
#include "runtime/float_model.h"
#include "tests/ui/window_fixture.h"
#include "ui/handler_guard.h"
#include "ui/window_application.h"

namespace zx::test {
namespace {

// The flags a drag in the toolkit leaves raised: invalid, in the x87 unit and in SSE.
void RaiseInvalidAsTheToolkitDoes() {
    volatile long double zero_x87 = 0.0L;
    volatile double zero_sse = 0.0;
    volatile long double x87 = zero_x87 / zero_x87;
    volatile double sse = zero_sse / zero_sse;
    (void)x87;
    (void)sse;
}

void DeliverTick(Tfsidus& window) {
    ASSERT_TRUE(QMetaObject::invokeMethod(window.Timer1, "timeout"));
}

// The date and time fields the clock gives at this moment.
Fields ClockFields() {
    FieldTexts texts;
    SetDateTimeTexts(texts, SplitDate(ClockDate()), SplitTime(ClockNow()));
    return {texts.day, texts.month, texts.year, texts.hour, texts.minute, texts.second};
}

class WindowGuardTest : public WindowTest {};

TEST_F(WindowGuardTest, FlagsLeftByTheToolkitDoNotFailATickOnTheRealClock) {
    window_->SetClock(ClockDate, ClockNow);
    window_->CheckBox1->click();
    for (int tick = 0; tick < 3; ++tick) {
        RaiseInvalidAsTheToolkitDoes();
        const Fields before = ClockFields();
        DeliverTick(*window_);
        const Fields after = ClockFields();
        const Fields shown = DateTimeFields(*window_);
        EXPECT_TRUE(shown == before || shown == after) << "tick " << tick;
    }
    EXPECT_TRUE(error_boxes_.empty()) << error_boxes_.front();
    EXPECT_NE(MemoText(*window_).find("Weltzeit"), std::string::npos);
    window_->CheckBox1->click();
}

TEST_F(WindowGuardTest, ARunsOwnFloatingPointFaultKeepsItsMessage) {
    // Raised before the click, "invalid" must neither replace the run's own overflow
    // nor be reported as one.
    EnterWorkedExample();
    window_->Edit9->setText(QStringLiteral("1E400"));
    RaiseInvalidAsTheToolkitDoes();
    window_->Button1->click();
    EXPECT_EQ(error_boxes_, (std::vector<std::string>{"Floating point overflow."}));
    error_boxes_.clear();
    window_->Edit9->setText(QStringLiteral("290"));
    RaiseInvalidAsTheToolkitDoes();
    window_->Button1->click();
    EXPECT_TRUE(error_boxes_.empty()) << error_boxes_.front();
}

TEST_F(WindowGuardTest, AnErrorOutOfAnyHandlerEndsItInTheErrorBox) {
    // A clock that fails: the tick's handler ends before its run, the box shows the
    // message, and refresh stays on. Its repeats are quiet once the box was closed.
    window_->SetClock([] { return 0.0; }, []() -> DateTimeValue { throw Error("Uhr steht"); });
    window_->CheckBox1->click();
    DeliverTick(*window_);
    DeliverTick(*window_);
    EXPECT_EQ(error_boxes_, (std::vector<std::string>{"Uhr steht."}));
    EXPECT_TRUE(window_->Timer1->isActive());
    EXPECT_EQ(MemoText(*window_), "");
    window_->CheckBox1->click();

    // Any exception, not only the program's own, from the locale change.
    error_boxes_.clear();
    window_->SetLocaleReader([]() -> LocaleFormats { throw std::runtime_error("kaputt"); });
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(window_.get(), &change);
    EXPECT_EQ(error_boxes_, (std::vector<std::string>{"kaputt."}));
}

TEST(ConnectGuarded, PassesTheSignalsArgumentsAndTakesTheHandlersErrors) {
    QLineEdit edit;
    std::vector<std::string> calls, failures;
    const auto failed = [&](const std::string& message) { failures.push_back(message); };
    ConnectGuarded(
        &edit, &QLineEdit::textChanged, &edit,
        [&](const QString& text) {
            calls.push_back(text.toStdString());
            if (text == QStringLiteral("x")) throw Error("kaputt");
        },
        failed);
    ConnectGuarded(
        &edit, &QLineEdit::textChanged, &edit, [&] { calls.push_back("(none)"); }, failed);
    edit.setText(QStringLiteral("a"));
    edit.setText(QStringLiteral("x"));  // the first handler fails; the second still runs
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "(none)", "x", "(none)"}));
    EXPECT_EQ(failures, (std::vector<std::string>{"kaputt"}));
}

TEST(WindowApplicationNet, AnErrorThatEscapesAHandlerIsShownAndTheLoopGoesOn) {
    auto* application = qobject_cast<WindowApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    std::vector<std::string> boxes;
    application->SetErrorBoxShower(
        [&](const QString& text) { boxes.push_back(text.toStdString()); });
    bool after = false;
    QMetaObject::invokeMethod(
        application, [] { throw Error("Invalid floating point operation"); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        application, [] { throw 42; }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        application, [&] { after = true; }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes, (std::vector<std::string>{"Invalid floating point operation.",
                                               "Unbekannter Fehler."}));
    EXPECT_TRUE(after);
    application->SetErrorBoxShower({});
}

TEST(WindowToolkitTexts, TheReportAreasMenuIsGerman) {
    Tfsidus window(GermanFormats());
    window.Memo1->setPlainText(QStringLiteral("Text"));
    QMenu* menu = window.Memo1->createStandardContextMenu();
    std::vector<std::string> texts;
    for (const QAction* action : menu->actions()) {
        // The text before the tab; the shortcut after it is the platform's.
        if (!action->isSeparator())
            texts.push_back(action->text().section('\t', 0, 0).toStdString());
    }
    delete menu;
    EXPECT_EQ(texts,
              (std::vector<std::string>{"&Rückgängig", "Wieder&herstellen", "&Ausschneiden",
                                        "&Kopieren", "Einf&ügen", "Löschen", "Alles auswählen"}));
}

}  // namespace
}  // namespace zx::test
