#include "ui/handler_guard.h"

#include <cstdio>

namespace zx::handler_guard_detail {

void Report(const HandlerFailure& failed, const char* message) noexcept {
    try {
        failed(message);
    } catch (...) {
        std::fputs("zenitrix: an error box could not be shown\n", stderr);
    }
}

}  // namespace zx::handler_guard_detail
