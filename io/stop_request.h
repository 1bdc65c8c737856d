// A request to stop, from SIGINT, SIGTERM, SIGHUP or SIGPIPE, that long loops poll.
//
// While a StopSignals lives, those four signals only record their number; nothing runs
// inside the handler but one lock-free atomic store and a one-byte write to a pipe, so
// the code that was interrupted finishes its step, sees StopRequested() and ends the
// normal way, removing what it created. Any thread may poll. A write interrupted by one
// of the signals fails with EINTR (the handlers do not restart system calls); a writer
// that must not block past a stop waits in poll() on StopDescriptor() as well, which
// closes the gap between its last look at StopRequested() and the write.
// SIGINT and SIGHUP stay ignored when the process started with them ignored (nohup,
// a background job of a script).
#pragma once

#include <functional>
#include <thread>

namespace zx {

class StopSignals {
  public:
    StopSignals();  // installs the handlers and clears any earlier request
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    // Puts the earlier handlers back (unless DeferStopSignals() was called); a request
    // stays readable.
    ~StopSignals();
};

// True once a stop was requested. Safe in any thread and in a signal handler.
bool StopRequested() noexcept;

// The number of the signal that asked to stop, or 0.
int StopSignalNumber() noexcept;

// Asks to stop as if signal_number had arrived (a broken pipe found by EPIPE, say).
// The first request wins.
void RequestStop(int signal_number) noexcept;

// Forgets a request (for a process that runs more than one command).
void ClearStopRequest() noexcept;

// A descriptor that becomes readable once a stop is requested (the read end of a pipe
// the request writes to), or -1 before the first StopSignals. For poll() beside a
// descriptor that may block.
int StopDescriptor() noexcept;

// True for either end of that pipe: a descriptor of the program's own, never one the
// shell passed on.
bool IsStopPipeDescriptor(int fd) noexcept;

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
