// One QApplication for all window tests, on the offscreen platform unless the
// environment names another, with the application class, the toolkit's translations and
// the style that the windowed program sets up at start-up.
#include <gtest/gtest.h>

#include "runtime/float_model.h"
#include "ui/window_application.h"
#include "ui/window_style.h"

namespace {

class QtApplicationEnvironment : public testing::Environment {
  public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        zx::InitFloatingPoint();
        application_ = new zx::WindowApplication(argc_, argv_);
        zx::InstallToolkitTranslations(*application_);
        zx::UseWindowStyle();
    }
    void TearDown() override {
        delete application_;
        application_ = nullptr;
    }

  private:
    int argc_ = 1;
    char program_name_[9] = "ui_tests";
    char* argv_[2] = {program_name_, nullptr};
    zx::WindowApplication* application_ = nullptr;
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
