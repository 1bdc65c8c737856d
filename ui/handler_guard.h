// The guard every handler of the program's windows runs in.
//
// A handler starts from the program's floating-point settings with clear flags: the
// toolkit, the window system and the font code leave flags raised (a drag of selected
// text leaves "invalid" set), and those are not the program's errors; the program's own
// calculations check the flags they raise. An error a handler throws ends that handler
// and goes to the window's error box; it never travels into the event loop, which
// cannot pass it on and would end the program.
#pragma once

#include <QObject>
#include <exception>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "runtime/float_model.h"

namespace zx {

// The message of an error that is not one of the program's own (no std::exception).
inline constexpr char kUnknownErrorMessage[] = "Unbekannter Fehler";

// Receives the message of an error that ended a handler, and shows it.
using HandlerFailure = std::function<void(const std::string& message)>;

namespace handler_guard_detail {

void Report(const HandlerFailure& failed, const char* message) noexcept;

// Calls handler with the signal's arguments where it takes them, else with none.
template <class Handler, class... Arguments>
void Call(const Handler& handler, const Arguments&... arguments) {
    if constexpr (std::is_invocable_v<const Handler&, const Arguments&...>) {
        handler(arguments...);
    } else {
        handler();
    }
}

}  // namespace handler_guard_detail

// Runs `handler` as described above. Returns once the handler has ended, normally or by
// an error that `failed` has shown. Should `failed` itself fail, one line on standard
// error says so, as nothing is left to show it.
// A template, as the application's net runs every event through it.
template <class Handler>
void RunHandler(Handler&& handler, const HandlerFailure& failed) noexcept {
    try {
        // The settings as well as the flags: what ran before may have changed either.
        InitFloatingPoint();
        handler();
    } catch (const std::exception& error) {
        handler_guard_detail::Report(failed, error.what());
    } catch (...) {
        handler_guard_detail::Report(failed, kUnknownErrorMessage);
    }
}

// Connects `signal` of `sender` to `handler`, which runs in the guard, with the signal's
// arguments where it takes them; `failed` shows its errors. The connection ends with `context`.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection ConnectGuarded(const Sender* sender, Signal signal, const QObject* context,
                                       Handler handler, HandlerFailure failed) {
    return QObject::connect(
        sender, signal, context,
        [ handler = std::move(handler), failed = std::move(failed) ](const auto&... arguments)
        // Constrained, so that Qt's test of how many arguments the functor takes
        // sees each count it cannot take as such instead of an error.
        requires(std::is_invocable_v<const Handler&, decltype(arguments)...> ||
                 std::is_invocable_v<const Handler&>) {
            RunHandler([&] { handler_guard_detail::Call(handler, arguments...); }, failed);
        });
}

}  // namespace zx
