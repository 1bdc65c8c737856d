// Requests to stop long work, and the signals that make them.
//
// A StopSource records one request to stop: the number of the signal that asked
// (SIGINT, SIGTERM, SIGHUP or SIGPIPE; the first request wins) and one byte in a pipe of
// its own, so that a writer waiting in poll() wakes up. A StopToken is a small copyable
// view of a source: the loops and the output files are given one and look at
// stop_requested() between steps, and a writer that must not block past a stop waits in
// poll() on descriptor() beside its own descriptor, which closes the gap between its
// last look and the write. A token sees its own source's request and no other's; a
// default token never stops. Any thread may look.
//
// While a StopSignals lives, the four signals only record their number in the source it
// was given: nothing runs inside the handler but one lock-free atomic exchange and a
// one-byte write to the source's pipe, so the code that was interrupted finishes its
// step, sees the request and ends the normal way, removing what it created. A write
// interrupted by one of the signals fails with EINTR (the handlers do not restart system
// calls). SIGINT and SIGHUP stay ignored when the process started with them ignored
// (nohup, a background job of a script).
#pragma once

#include <signal.h>

#include <array>
#include <atomic>
#include <functional>
#include <thread>

namespace zx {

class StopToken;

class StopSource {
  public:
    // Makes the pipe; where none can be made, descriptor() of its tokens is -1 and a
    // waiting writer sees a request only at its next look.
    StopSource();
    StopSource(const StopSource&) = delete;
    StopSource& operator=(const StopSource&) = delete;
    ~StopSource();  // closes the pipe: no StopSignals and no token may refer to it then

    // Asks to stop as if signal_number (> 0) had arrived; the first request wins. Safe in
    // any thread and in a signal handler.
    void RequestStop(int signal_number) noexcept;

    bool stop_requested() const noexcept { return signal_number() != 0; }
    // The number of the signal that asked to stop, or 0.
    int signal_number() const noexcept { return signal_number_.load(std::memory_order_acquire); }

    StopToken token() const noexcept;

  private:
    friend class StopToken;

    // Written by the handlers, so it must be lock-free to be async-signal-safe.
    std::atomic<int> signal_number_{0};
    static_assert(std::atomic<int>::is_always_lock_free);
    // Both ends non-blocking: a full pipe already says "stop".
    int pipe_read_ = -1;
    int pipe_write_ = -1;
};

class StopToken {
  public:
    StopToken() = default;  // never stops

    bool stop_requested() const noexcept { return source_ != nullptr && source_->stop_requested(); }
    int signal_number() const noexcept { return source_ != nullptr ? source_->signal_number() : 0; }
    // Readable once a stop is requested (the read end of the source's pipe), or -1. For
    // poll() beside a descriptor that may block.
    int descriptor() const noexcept { return source_ != nullptr ? source_->pipe_read_ : -1; }
    // True for either end of the source's pipe: a descriptor of the program's own, never
    // one the shell passed on.
    bool IsStopDescriptor(int fd) const noexcept {
        return source_ != nullptr && fd >= 0 &&
               (fd == source_->pipe_read_ || fd == source_->pipe_write_);
    }

  private:
    friend class StopSource;
    explicit StopToken(const StopSource* source) : source_(source) {}

    const StopSource* source_ = nullptr;
};

inline StopToken StopSource::token() const noexcept {
    return StopToken(this);
}

class StopSignals {
  public:
    // Installs the handlers, which record a signal in source from now on. The source
    // must outlive this object.
    explicit StopSignals(StopSource& source);
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    // Puts the earlier handlers back (unless DeferStopSignals() was called) and hands
    // the signals back to the source of an outer StopSignals, if any; the request stays
    // readable in the source.
    ~StopSignals();

  private:
    static constexpr std::size_t kSignalCount = 4;  // SIGINT, SIGTERM, SIGHUP, SIGPIPE

    StopSource* earlier_source_;
    std::array<struct sigaction, kSignalCount> earlier_actions_{};
};

// Ignores the four stop signals for the rest of the process (the StopSignals alive
// leaves them ignored when it goes): the work is done and its files are about to be put
// in place, so a signal from here on changes nothing, neither the files nor the exit
// status. Ignored, not blocked, because a library may have started threads of its own
// (Qt's, for the chart) that a blocked signal would go to instead.
void DeferStopSignals() noexcept;

// Starts a thread with every signal blocked, so that the signals above reach the thread
// that writes (its handler interrupts a blocking write) and never a helper thread.
// Throws std::system_error when no thread can be started.
std::thread ThreadWithoutSignals(std::function<void()> body);

// Ends the process by signal_number with its default action, so that the parent sees
// the signal (a shell reports 128 + its number); exits with 128 + the number if the
// signal does not end it.
[[noreturn]] void EndBySignal(int signal_number);

}  // namespace zx
