// Stop requests from signals (see stop_request.h).
#include "io/stop_request.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <utility>

namespace zx {

namespace {

constexpr std::array<int, 4> kStopSignals = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
constexpr int kSignalExitBase = 128;  // exit status of a process ended by signal n: 128 + n

// Written by the handlers, so it must be lock-free to be async-signal-safe.
std::atomic<int> stop_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

std::array<struct sigaction, kStopSignals.size()> earlier_actions{};
std::atomic<bool> stops_deferred{false};

// The pipe that a request writes one byte to; made by the first StopSignals and kept
// for the life of the process, so a handler never sees it closed. Both ends are
// non-blocking: a full pipe already says "stop".
std::atomic<int> stop_pipe_read{-1};
std::atomic<int> stop_pipe_write{-1};

void MakeStopPipe() {
    if (stop_pipe_read.load() >= 0) return;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;  // polls see no descriptor
    stop_pipe_write.store(ends[1]);
    stop_pipe_read.store(ends[0]);
}

void DrainStopPipe() {
    const int fd = stop_pipe_read.load();
    if (fd < 0) return;
    char bytes[64];
    while (read(fd, bytes, sizeof bytes) > 0) {
    }
}

extern "C" void RecordStopSignal(int signal_number) {
    RequestStop(signal_number);
}

bool KeepIgnored(int signal_number, const struct sigaction& earlier) {
    return earlier.sa_handler == SIG_IGN && (signal_number == SIGINT || signal_number == SIGHUP);
}

}  // namespace

StopSignals::StopSignals() {
    MakeStopPipe();
    ClearStopRequest();
    stops_deferred.store(false);
    for (std::size_t k = 0; k < kStopSignals.size(); ++k) {
        sigaction(kStopSignals[k], nullptr, &earlier_actions[k]);
        if (KeepIgnored(kStopSignals[k], earlier_actions[k])) continue;
        struct sigaction action {};
        action.sa_handler = RecordStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no SA_RESTART: a blocked write returns EINTR
        sigaction(kStopSignals[k], &action, nullptr);
    }
    sigset_t set;
    sigemptyset(&set);
    for (const int signal_number : kStopSignals) sigaddset(&set, signal_number);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

StopSignals::~StopSignals() {
    if (stops_deferred.load()) return;  // they stay ignored
    for (std::size_t k = 0; k < kStopSignals.size(); ++k) {
        sigaction(kStopSignals[k], &earlier_actions[k], nullptr);
    }
}

bool StopRequested() noexcept {
    return stop_signal.load(std::memory_order_relaxed) != 0;
}

int StopSignalNumber() noexcept {
    return stop_signal.load(std::memory_order_relaxed);
}

void RequestStop(int signal_number) noexcept {
    int none = 0;
    if (!stop_signal.compare_exchange_strong(none, signal_number, std::memory_order_relaxed)) {
        return;
    }
    const int saved_errno = errno;  // the interrupted code may be about to read it
    const int fd = stop_pipe_write.load();
    const char byte = 1;
    if (fd >= 0) (void)!write(fd, &byte, 1);
    errno = saved_errno;
}

void ClearStopRequest() noexcept {
    stop_signal.store(0, std::memory_order_relaxed);
    DrainStopPipe();
}

int StopDescriptor() noexcept {
    return stop_pipe_read.load();
}

bool IsStopPipeDescriptor(int fd) noexcept {
    return fd >= 0 && (fd == stop_pipe_read.load() || fd == stop_pipe_write.load());
}

void DeferStopSignals() noexcept {
    stops_deferred.store(true);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (const int signal_number : kStopSignals) sigaction(signal_number, &ignore, nullptr);
}

std::thread ThreadWithoutSignals(std::function<void()> body) {
    sigset_t all_signals, caller_signals;
    sigfillset(&all_signals);
    pthread_sigmask(SIG_BLOCK, &all_signals, &caller_signals);  // a new thread inherits it
    try {
        std::thread thread(std::move(body));
        pthread_sigmask(SIG_SETMASK, &caller_signals, nullptr);
        return thread;
    } catch (...) {
        pthread_sigmask(SIG_SETMASK, &caller_signals, nullptr);
        throw;
    }
}

void EndBySignal(int signal_number) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal_number);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal_number);
    _exit(kSignalExitBase + signal_number);
}

}  // namespace zx
