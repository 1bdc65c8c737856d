// Which platform the toolkit can draw on, found before the toolkit tries: Qt aborts the
// program when the platform it picks cannot be used (no server, a server that never
// answers, a missing platform plugin).
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace zx {

// The platform to hand to Qt: the first usable entry of the one asked for ("-platform
// NAME" in argv, else QT_QPA_PLATFORM; "wayland;xcb" lists several), or, when nothing is
// asked for, Wayland or X11 in the order Qt prefers for the session (Wayland first where
// XDG_SESSION_TYPE says "wayland"). Nothing when none can be used.
//
// X11 and Wayland count when their plugin is installed and their server answers a
// request within `timeout`; other platforms (offscreen, minimal, vnc, eglfs) when their
// plugin is installed.
std::optional<std::string> UsablePlatform(int argc, char** argv, std::chrono::milliseconds timeout);

namespace display_probe_detail {

// Whether a Wayland compositor on the Unix socket at `path` answers a display sync
// request (the round trip every Wayland client makes first) within `timeout`.
bool WaylandAnswersAt(const std::string& path, std::chrono::milliseconds timeout);

}  // namespace display_probe_detail

}  // namespace zx
