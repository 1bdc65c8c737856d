// The display probe: a platform plugin that is installed and a server that answers.
//
// X11 is asked in a child process, as libxcb waits for ever on a server that never
// answers; Wayland is asked in-process over its socket, where every wait has a deadline.
// The probe runs before the application object, when no thread runs yet, so the child
// may do anything.
#include "ui/display_probe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zx {

namespace {

using Clock = std::chrono::steady_clock;

const char* Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// Milliseconds left until `deadline`, at least 0, for poll().
int RemainingMs(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits until `fd` is ready for `events` or `deadline` passes.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    pollfd entry{fd, events, 0};
    for (;;) {
        const int ready = poll(&entry, 1, RemainingMs(deadline));
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

// The folders Qt takes platform plugins from: QT_QPA_PLATFORM_PLUGIN_PATH, and
// "platforms" under QT_PLUGIN_PATH and Qt's plugin folder.
QStringList PlatformPluginFolders() {
    QStringList folders;
    if (const char* path = Environment("QT_QPA_PLATFORM_PLUGIN_PATH")) {
        folders << QString::fromLocal8Bit(path);
    }
    if (const char* paths = Environment("QT_PLUGIN_PATH")) {
        for (const QString& path : QString::fromLocal8Bit(paths).split(QLatin1Char(':'))) {
            if (!path.isEmpty()) folders << path + QStringLiteral("/platforms");
        }
    }
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    return folders;
}

// The platform plugins that Qt can find, by key (lower case). A plugin is found by the
// file name Qt's own plugins have ("libqxcb.so" for "xcb", "libqwayland-generic.so" for
// "wayland"); only for a platform without such a file are the keys read from every
// plugin's metadata, which takes longer (the plugins are not loaded).
class PlatformPlugins {
  public:
    bool Installed(const QString& platform) {
        const QString file = platform == QStringLiteral("wayland")
                                 ? QStringLiteral("libqwayland-generic.so")
                                 : QStringLiteral("libq") + platform + QStringLiteral(".so");
        for (const QString& folder : folders_) {
            if (QFileInfo::exists(folder + u'/' + file)) return true;
        }
        if (!keys_) keys_ = ReadKeys();
        return keys_->contains(platform);
    }

  private:
    QSet<QString> ReadKeys() const {
        QSet<QString> keys;
        for (const QString& folder : folders_) {
            const QDir dir(folder);
            for (const QString& name : dir.entryList({QStringLiteral("*.so")}, QDir::Files)) {
                const QPluginLoader plugin(dir.filePath(name));
                const QJsonArray plugin_keys = plugin.metaData()
                                                   .value(QStringLiteral("MetaData"))
                                                   .toObject()
                                                   .value(QStringLiteral("Keys"))
                                                   .toArray();
                for (const auto& key : plugin_keys) keys.insert(key.toString().toLower());
            }
        }
        return keys;
    }

    QStringList folders_ = PlatformPluginFolders();
    std::optional<QSet<QString>> keys_;
};

// Whether the X server that DISPLAY names accepts a connection, with the user's
// authorization, within `timeout`.
bool XServerAnswers(std::chrono::milliseconds timeout) {
    if (Environment("DISPLAY") == nullptr) return false;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    if (child == 0) {
        close(ends[0]);
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        _exit(xcb_connection_has_error(connection) == 0 ? 0 : 1);
    }
    close(ends[1]);
    // The pipe reports the end of the child: its write end closes with it.
    const bool ended = WaitFor(ends[0], POLLIN, Clock::now() + timeout);
    close(ends[0]);
    if (!ended) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The socket a Wayland client connects to: WAYLAND_DISPLAY (default "wayland-0"),
// under XDG_RUNTIME_DIR unless it is a full path. Empty where there is none.
std::string WaylandSocketPath() {
    const char* name = Environment("WAYLAND_DISPLAY");
    std::string path = name != nullptr ? name : "wayland-0";
    if (path.front() == '/') return path;
    const char* runtime_dir = Environment("XDG_RUNTIME_DIR");
    return runtime_dir != nullptr ? std::string(runtime_dir) + "/" + path : std::string();
}

bool WaylandAnswers(std::chrono::milliseconds timeout) {
    // A socket handed over by the parent: nothing to probe without taking it.
    if (Environment("WAYLAND_SOCKET") != nullptr) return true;
    const std::string path = WaylandSocketPath();
    return !path.empty() && display_probe_detail::WaylandAnswersAt(path, timeout);
}

bool Usable(const QString& platform, PlatformPlugins& plugins, std::chrono::milliseconds timeout) {
    if (!plugins.Installed(platform)) return false;
    if (platform == QStringLiteral("xcb")) return XServerAnswers(timeout);
    if (platform.startsWith(QStringLiteral("wayland"))) return WaylandAnswers(timeout);
    return true;
}

// The platform asked for: "-platform NAME" (or "--platform") or QT_QPA_PLATFORM.
std::string RequestedPlatform(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            return argv[i + 1];
        }
    }
    const char* platform = Environment("QT_QPA_PLATFORM");
    return platform != nullptr ? platform : "";
}

}  // namespace

namespace display_probe_detail {

// The Wayland wire format: each message is the object id, then the message size in
// bytes (high 16 bits) and the opcode (low 16 bits), then the arguments, all 32-bit
// words in the machine's byte order. Object 1 is the display.
bool WaylandAnswersAt(const std::string& path, std::chrono::milliseconds timeout) {
    constexpr std::uint32_t kDisplayObject = 1;
    constexpr std::uint32_t kCallbackObject = 2;  // the first id a client may choose
    constexpr std::uint32_t kSyncOpcode = 0;      // wl_display.sync(new callback)
    constexpr std::uint32_t kErrorOpcode = 0;     // wl_display.error, from the server
    constexpr std::uint32_t kDoneOpcode = 0;      // wl_callback.done
    constexpr std::uint32_t kHeaderBytes = 8;
    constexpr std::size_t kReadBytes = 4096;

    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    const Clock::time_point deadline = Clock::now() + timeout;
    bool answered = false;
    do {
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            if (errno != EAGAIN && errno != EINPROGRESS) break;
            if (!WaitFor(fd, POLLOUT, deadline)) break;
        }
        const std::uint32_t sync[] = {kDisplayObject, (12u << 16) | kSyncOpcode, kCallbackObject};
        if (send(fd, sync, sizeof sync, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof sync)) break;
        std::vector<unsigned char> received;
        bool failed = false;
        while (!answered && !failed && WaitFor(fd, POLLIN, deadline)) {
            unsigned char chunk[kReadBytes];
            const ssize_t count = recv(fd, chunk, sizeof chunk, 0);
            if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (count <= 0) break;
            received.insert(received.end(), chunk, chunk + count);
            while (received.size() >= kHeaderBytes) {
                std::uint32_t header[2];
                std::memcpy(header, received.data(), sizeof header);
                const std::uint32_t size = header[1] >> 16, opcode = header[1] & 0xFFFFu;
                if (size < kHeaderBytes) {
                    failed = true;
                    break;
                }
                if (header[0] == kCallbackObject && opcode == kDoneOpcode) answered = true;
                if (header[0] == kDisplayObject && opcode == kErrorOpcode) failed = true;
                if (answered || failed || received.size() < size) break;
                received.erase(received.begin(), received.begin() + size);
            }
        }
    } while (false);
    close(fd);
    return answered;
}

}  // namespace display_probe_detail

std::optional<std::string> UsablePlatform(int argc, char** argv,
                                          std::chrono::milliseconds timeout) {
    PlatformPlugins plugins;
    const std::string requested = RequestedPlatform(argc, argv);
    std::vector<std::string> entries;
    if (requested.empty()) {
        const char* session = Environment("XDG_SESSION_TYPE");
        const bool wayland_session = session != nullptr && std::strcmp(session, "wayland") == 0;
        entries = wayland_session ? std::vector<std::string>{"wayland", "xcb"}
                                  : std::vector<std::string>{"xcb", "wayland"};
    } else {
        for (const QString& entry : QString::fromStdString(requested).split(QLatin1Char(';'))) {
            if (!entry.isEmpty()) entries.push_back(entry.toStdString());
        }
    }
    for (const std::string& entry : entries) {
        // "xcb:option=value": the options go to the plugin; the name is before the colon.
        const QString name = QString::fromStdString(entry.substr(0, entry.find(':'))).toLower();
        if (Usable(name, plugins, timeout)) return entry;
    }
    return std::nullopt;
}

}  // namespace zx
