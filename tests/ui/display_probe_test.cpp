// The Wayland probe against small fake compositors on a Unix socket: only a server that
// answers the display's sync request counts, within the time allowed.
#include "ui/display_probe.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace zx::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr milliseconds kTimeout{300};

// A server on a Unix socket in a fresh folder that serves one connection with `serve`.
class FakeCompositor {
  public:
    explicit FakeCompositor(std::function<void(int client)> serve) {
        char folder[] = "/tmp/zx_wayland_XXXXXX";
        folder_ = mkdtemp(folder);
        path_ = folder_ + "/wayland-test";
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
        EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(listener_, 4), 0);
        if (serve) {
            thread_ = std::thread([this, serve] {
                const int client = accept(listener_, nullptr, nullptr);
                if (client < 0) return;
                serve(client);
                close(client);
            });
        }
    }
    ~FakeCompositor() {
        shutdown(listener_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        close(listener_);
        fs::remove_all(folder_);
    }
    const std::string& path() const { return path_; }

  private:
    std::string folder_, path_;
    int listener_ = -1;
    std::thread thread_;
};

// Reads the client's sync request (12 bytes) and sends `reply`, 32-bit words.
std::function<void(int)> Replying(std::vector<std::uint32_t> reply) {
    return [reply](int client) {
        char request[12];
        if (recv(client, request, sizeof request, MSG_WAITALL) != 12) return;
        send(client, reply.data(), reply.size() * 4, MSG_NOSIGNAL);
        char rest[16];
        while (recv(client, rest, sizeof rest, 0) > 0) {
        }
    };
}

TEST(WaylandProbe, OnlyAnAnsweredSyncCounts) {
    struct Case {
        const char* name;
        std::function<void(int)> serve;  // empty: accepts, never reads
        bool answers;
    };
    const std::uint32_t done = (12u << 16) | 0u;  // wl_callback.done, one argument
    const Case cases[] = {
        {"the callback's done, after a registry event",
         Replying({7, (16u << 16) | 0u, 1, 2, 2, done, 99}), true},
        {"a display error", Replying({1, (24u << 16) | 0u, 1, 0, 0, 0}), false},
        {"a message shorter than its header", Replying({2, (4u << 16) | 0u}), false},
        {"the connection closed at once", [](int) {}, false},
        {"accepts and never answers", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCompositor server(c.serve);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(display_probe_detail::WaylandAnswersAt(server.path(), kTimeout), c.answers);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));  // no hang
    }
    EXPECT_FALSE(display_probe_detail::WaylandAnswersAt("/nonexistent/wayland-0", kTimeout));
}

}  // namespace
}  // namespace zx::test
