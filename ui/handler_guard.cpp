#include "ui/handler_guard.h"

#include <cstdio>
#include <exception>

#include "runtime/float_model.h"

namespace zx {

namespace {

void Report(const HandlerFailure& failed, const char* message) noexcept {
    try {
        failed(message);
    } catch (...) {
        std::fputs("zenitrix: an error box could not be shown\n", stderr);
    }
}

}  // namespace

void RunHandler(const std::function<void()>& handler, const HandlerFailure& failed) noexcept {
    try {
        // The settings as well as the flags: what ran before may have changed either.
        InitFloatingPoint();
        handler();
    } catch (const std::exception& error) {
        Report(failed, error.what());
    } catch (...) {
        Report(failed, kUnknownErrorMessage);
    }
}

}  // namespace zx
