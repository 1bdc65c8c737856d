// The loop of a time series (see series_run.h).
//
// The calling thread hands out blocks through a window of slots: a worker takes the
// next block only while it lies fewer than kSlotsPerJob * jobs blocks ahead of the block
// being read, computes it into its slot and marks the slot ready; the calling thread
// waits for the slots one after the other, reads them and frees them. A failing row
// ends its block; the calling thread meets the failing block only after every earlier
// block, so the first failure in series order is the one reported, whichever thread ran
// it and however far other workers had got. Workers start in the calling thread's
// floating-point environment with clear flags, and each thread's flags are its own.
//
// The reference of a row depends on the row its track computed before (a moment within
// one node interval of the previous is interpolated, others are evaluated directly), and
// not on anything else: the interpolation nodes are the same whoever computes them. Each
// worker keeps one track from block to block, and the workers share the nodes they
// compute, so a series makes about the full evaluations of one continuous track. A block
// that does not follow the worker's previous one resumes the track at the row before it
// (RunReference::Resume, no evaluation), which leaves the track as a series run row by
// row leaves it: every row gets the reference it gets in one unbroken loop, for any
// number of workers.
#include "series/series_run.h"

#include <algorithm>
#include <cfenv>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "io/stop_request.h"
#include "runtime/float_model.h"
#include "runtime/moment.h"
#include "series/run_reference.h"

namespace zx {

namespace {

constexpr std::int64_t kSlotsPerJob = 4;

struct SeriesPlan {
    SeriesRange range;
    std::int64_t rows = 0;
    std::int64_t block_rows = 0;
    std::int64_t block_count = 0;
    ObserverInput place;     // the place as read; the date and time come from each moment
    PlaceTerms place_terms;  // of place, made once for every row
    bool kronos = false;
    bool with_reference = false;
    double dut1_s = 0;
    const SeriesRowWriter* write_row = nullptr;
    StopToken stop;
    reference::EarthTrack::Counts* reference_counts = nullptr;  // guarded by the workers' mutex
    // The workers' tracks share their nodes (several workers only).
    reference::EarthTrack::SharedNodes* shared_nodes = nullptr;
};

std::int64_t MomentOfRow(const SeriesPlan& plan, std::int64_t row) {
    return plan.range.from_s + row * plan.range.step_s;
}

void SetMoment(ObserverInput& input, const UtcMoment& moment) {
    input.day = moment.day;
    input.month = moment.month;
    input.year = moment.year;
    input.hour = moment.hour;
    input.minute = moment.minute;
    input.second = moment.second;
}

// A worker's reference track, kept from one block to the next.
struct WorkerTrack {
    explicit WorkerTrack(const SeriesPlan& plan) : reference(plan.dut1_s, plan.shared_nodes) {}

    RunReference reference;
    std::int64_t next_row = 0;  // the row after the last the track computed; -1: unknown
};

// Runs the rows of one block into it, up to the first failure.
void ComputeBlock(const SeriesPlan& plan, std::int64_t block_index, SeriesBlock& block,
                  WorkerTrack& track) {
    block.first_row = block_index * plan.block_rows;
    block.row_count = 0;
    block.text.clear();
    block.numbers.clear();
    block.failure = nullptr;
    const std::int64_t end_row = std::min(block.first_row + plan.block_rows, plan.rows);
    ObserverInput input = plan.place;
    if (plan.with_reference && block.first_row > 0 && block.first_row != track.next_row) {
        SetMoment(input, SecondsToMoment(MomentOfRow(plan, block.first_row - 1)));
        track.reference.Resume(input);
    }
    track.next_row = -1;  // until the block has run in full
    for (std::int64_t row = block.first_row; row < end_row; ++row) {
        const std::int64_t moment_s = MomentOfRow(plan, row);
        const UtcMoment moment = SecondsToMoment(moment_s);
        const MomentIsoChars moment_chars = MomentToIsoChars(moment);
        const std::string_view moment_iso(moment_chars.data(), moment_chars.size());
        SetMoment(input, moment);
        try {
            RunOutcome outcome;
            std::optional<reference::ReferenceSky> sky;
            try {
                outcome = ComputeRun(input, plan.place_terms, plan.kronos);
                if (plan.with_reference) sky = track.reference.Compute(outcome.input);
            } catch (const Error& run_error) {
                throw SeriesRunError(std::string(moment_iso), run_error);
            }
            (*plan.write_row)(SeriesRow{row, moment_s, moment_iso, outcome, sky ? &*sky : nullptr},
                              block);
        } catch (...) {
            block.failure = std::current_exception();
            return;
        }
        ++block.row_count;
    }
    track.next_row = end_row;
}

// Adds the counts of a worker's track to the series' total, when one is asked for.
void AddCounts(const SeriesPlan& plan, const WorkerTrack& track) {
    if (plan.reference_counts == nullptr) return;
    const reference::EarthTrack::Counts counts = track.reference.counts();
    plan.reference_counts->interpolated += counts.interpolated;
    plan.reference_counts->direct += counts.direct;
    plan.reference_counts->nodes += counts.nodes;
}

// A complete block to the reader; a failed one ends the series, and so does a stop.
bool ReadBlock(const SeriesBlock& block, const SeriesBlockReader& read_block, StopToken stop) {
    if (block.failure) std::rethrow_exception(block.failure);
    if (stop.stop_requested()) return false;
    return read_block(block);
}

// The worker threads and the window of blocks they share with the calling thread.
class BlockWorkers {
  public:
    BlockWorkers(const SeriesPlan& plan, int jobs)
        : plan_(plan),
          window_(kSlotsPerJob * jobs),
          slots_(static_cast<std::size_t>(window_)),
          ready_(static_cast<std::size_t>(window_), false) {
        std::fegetenv(&environment_);
        threads_.reserve(static_cast<std::size_t>(jobs));
        // A signal reaches the calling thread: its handler interrupts that thread's
        // blocking write, and the reader sees the stop request.
        try {
            for (int j = 0; j < jobs; ++j) {
                threads_.push_back(ThreadWithoutSignals([this] { Work(); }));
            }
        } catch (...) {
            Stop();
            throw;
        }
    }
    BlockWorkers(const BlockWorkers&) = delete;
    BlockWorkers& operator=(const BlockWorkers&) = delete;
    ~BlockWorkers() { Stop(); }

    // Waits for the block, hands it to the reader and frees its slot.
    bool Read(std::int64_t block_index, const SeriesBlockReader& read_block) {
        const auto slot = static_cast<std::size_t>(block_index % window_);
        {
            std::unique_lock lock(mutex_);
            block_done_.wait(lock, [&] { return ready_[slot] || stopped_; });
            if (!ready_[slot]) return false;  // a worker saw the stop and claims no more
        }
        if (!ReadBlock(slots_[slot], read_block, plan_.stop)) return false;
        {
            const std::lock_guard lock(mutex_);
            ready_[slot] = false;
            ++next_read_;
        }
        slot_free_.notify_all();
        return true;
    }

  private:
    void Work() {
        // A new thread has a floating-point environment of its own.
        std::fesetenv(&environment_);
        ClearFloatFlags();
        WorkerTrack track(plan_);
        for (;;) {
            std::int64_t block_index = 0;
            {
                std::unique_lock lock(mutex_);
                slot_free_.wait(lock, [&] {
                    return stop_ || next_claim_ >= plan_.block_count ||
                           next_claim_ < next_read_ + window_;
                });
                if (!stop_ && plan_.stop.stop_requested()) {
                    stopped_ = true;
                    block_done_.notify_all();
                }
                if (stop_ || stopped_ || next_claim_ >= plan_.block_count) {
                    AddCounts(plan_, track);
                    return;
                }
                block_index = next_claim_++;
            }
            const auto slot = static_cast<std::size_t>(block_index % window_);
            ComputeBlock(plan_, block_index, slots_[slot], track);
            {
                const std::lock_guard lock(mutex_);
                ready_[slot] = true;
            }
            block_done_.notify_one();
        }
    }

    void Stop() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        slot_free_.notify_all();
        for (std::thread& thread : threads_) {
            if (thread.joinable()) thread.join();
        }
    }

    const SeriesPlan& plan_;
    const std::int64_t window_;
    std::fenv_t environment_{};
    std::vector<SeriesBlock> slots_;
    std::vector<bool> ready_;  // guarded by mutex_
    std::mutex mutex_;
    std::condition_variable block_done_;
    std::condition_variable slot_free_;
    std::int64_t next_claim_ = 0;  // guarded by mutex_
    std::int64_t next_read_ = 0;   // guarded by mutex_
    bool stop_ = false;            // guarded by mutex_
    bool stopped_ = false;         // guarded by mutex_: a worker saw stop's request
    std::vector<std::thread> threads_;
};

}  // namespace

int DefaultSeriesJobs() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

bool RunSeries(const SeriesRange& range, const FieldTexts& place, bool kronos,
               const LocaleFormats& formats, const SeriesOptions& options, StopToken stop,
               const SeriesRowWriter& write_row, const SeriesBlockReader& read_block) {
    SeriesPlan plan;
    plan.range = range;
    plan.rows = range.Rows();
    plan.block_rows = std::max<std::int64_t>(options.block_rows, 1);
    plan.block_count = (plan.rows + plan.block_rows - 1) / plan.block_rows;
    plan.kronos = kronos;
    plan.with_reference = options.with_reference;
    plan.dut1_s = options.dut1_s;
    plan.write_row = &write_row;
    plan.stop = stop;
    plan.reference_counts = options.reference_counts;
    if (plan.reference_counts != nullptr) *plan.reference_counts = {};

    // The place is read as the first run reads its fields; every run would read the same.
    const UtcMoment first = SecondsToMoment(range.from_s);
    FieldTexts fields = place;
    SetDateTimeTexts(fields, {first.year, first.month, first.day},
                     {first.hour, first.minute, first.second, 0});
    try {
        ClearFloatFlags();
        plan.place = ReadObserverInput(fields, formats);
        plan.place_terms = MakePlaceTerms(plan.place);
    } catch (const Error& run_error) {
        throw SeriesRunError(MomentToIsoText(first), run_error);
    }

    const int jobs = static_cast<int>(std::clamp<std::int64_t>(options.jobs, 1, plan.block_count));
    if (jobs == 1) {
        SeriesBlock block;
        WorkerTrack track(plan);
        bool complete = true;
        for (std::int64_t b = 0; b < plan.block_count && complete; ++b) {
            if (stop.stop_requested()) {
                complete = false;
                break;
            }
            ComputeBlock(plan, b, block, track);
            complete = ReadBlock(block, read_block, stop);
        }
        AddCounts(plan, track);
        return complete;
    }
    reference::EarthTrack::SharedNodes shared_nodes;
    if (plan.with_reference) plan.shared_nodes = &shared_nodes;
    BlockWorkers workers(plan, jobs);
    for (std::int64_t b = 0; b < plan.block_count; ++b) {
        if (!workers.Read(b, read_block)) return false;
    }
    return true;
}

}  // namespace zx
