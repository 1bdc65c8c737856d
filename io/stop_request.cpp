// Stop requests and the signals that make them (see stop_request.h).
#include "io/stop_request.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <utility>

namespace zx {

namespace {

constexpr std::array<int, 4> kStopSignals = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
constexpr int kSignalExitBase = 128;  // exit status of a process ended by signal n: 128 + n

// The source the handlers record in: that of the innermost StopSignals alive. Read by the
// handlers, so it must be lock-free to be async-signal-safe.
std::atomic<StopSource*> signal_source{nullptr};
static_assert(std::atomic<StopSource*>::is_always_lock_free);

// Whether DeferStopSignals() has put the handlers out of action for good: the signal
// dispositions are the process's.
std::atomic<bool> stops_deferred{false};

extern "C" void RecordStopSignal(int signal_number) {
    StopSource* source = signal_source.load();
    if (source != nullptr) source->RequestStop(signal_number);
}

bool KeepIgnored(int signal_number, const struct sigaction& earlier) {
    return earlier.sa_handler == SIG_IGN && (signal_number == SIGINT || signal_number == SIGHUP);
}

}  // namespace

StopSource::StopSource() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;  // polls see no descriptor
    pipe_read_ = ends[0];
    pipe_write_ = ends[1];
}

StopSource::~StopSource() {
    if (pipe_read_ >= 0) close(pipe_read_);
    if (pipe_write_ >= 0) close(pipe_write_);
}

void StopSource::RequestStop(int signal_number) noexcept {
    int none = 0;
    if (!signal_number_.compare_exchange_strong(none, signal_number, std::memory_order_acq_rel)) {
        return;
    }
    // The request is recorded before the byte is written: a reader that finds the pipe
    // readable finds the request too.
    const int saved_errno = errno;  // the interrupted code may be about to read it
    const char byte = 1;
    if (pipe_write_ >= 0) (void)!write(pipe_write_, &byte, 1);
    errno = saved_errno;
}

StopSignals::StopSignals(StopSource& source) : earlier_source_(signal_source.exchange(&source)) {
    stops_deferred.store(false);
    static_assert(kStopSignals.size() == kSignalCount);
    for (std::size_t k = 0; k < kStopSignals.size(); ++k) {
        sigaction(kStopSignals[k], nullptr, &earlier_actions_[k]);
        if (KeepIgnored(kStopSignals[k], earlier_actions_[k])) continue;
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
    if (!stops_deferred.load()) {
        for (std::size_t k = 0; k < kStopSignals.size(); ++k) {
            sigaction(kStopSignals[k], &earlier_actions_[k], nullptr);
        }
    }
    // After the handlers: a signal that comes meanwhile still finds a source alive.
    signal_source.store(earlier_source_);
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
