// RunAlmanacJobs: blocks of days claimed by worker threads in turn, at most two per
// worker in flight, and handed to the reader strictly in date order.
#include "almanac/almanac_jobs.h"

#include <algorithm>
#include <cfenv>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "io/stop_request.h"
#include "runtime/moment.h"

namespace zx {

namespace {

constexpr std::int64_t kBlocksPerJob = 2;

struct Plan {
    std::int64_t first_date_s;
    std::int64_t last_date_s;
    std::int64_t block_days;
    std::int64_t block_count;
    const TimeZone& zone;
    const AlmanacSunMaker& make_sun;
    const AlmanacDayWriter& write_day;
    StopToken stop;
};

// sun: the worker's own, kept from block to block (its nodes serve the next block when
// the blocks meet; the days do not depend on what it evaluated before).
void ComputeBlock(const Plan& plan, std::int64_t index, std::unique_ptr<SunEvaluator>& sun,
                  AlmanacBlock& block) {
    block = AlmanacBlock{};
    block.first_date_s = plan.first_date_s + index * plan.block_days * kSecondsPerDay;
    const std::int64_t last_s =
        std::min(plan.last_date_s, block.first_date_s + (plan.block_days - 1) * kSecondsPerDay);
    try {
        if (!sun) sun = plan.make_sun();
        RunAlmanac(block.first_date_s, last_s, plan.zone, *sun,
                   [&](const AlmanacDay& day, const AlmanacDay&) {
                       if (plan.stop.stop_requested()) return false;
                       plan.write_day(day, block);
                       ++block.days;
                       return true;
                   });
    } catch (...) {
        block.failure = std::current_exception();
    }
}

// A block to the reader; a failed one ends the days, and so does a stop, which may have
// cut the block short.
bool ReadBlock(const AlmanacBlock& block, const AlmanacBlockReader& read_block, StopToken stop) {
    if (block.failure) std::rethrow_exception(block.failure);
    if (stop.stop_requested()) return false;
    return read_block(block);
}

class Workers {
  public:
    Workers(const Plan& plan, int jobs)
        : plan_(plan),
          window_(kBlocksPerJob * jobs),
          slots_(static_cast<std::size_t>(window_)),
          ready_(static_cast<std::size_t>(window_), false) {
        std::fegetenv(&environment_);
        threads_.reserve(static_cast<std::size_t>(jobs));
        try {
            for (int j = 0; j < jobs; ++j) {
                threads_.push_back(ThreadWithoutSignals([this] { Work(); }));
            }
        } catch (...) {
            Stop();
            throw;
        }
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
    ~Workers() { Stop(); }

    bool Read(std::int64_t index, const AlmanacBlockReader& read_block) {
        const auto slot = static_cast<std::size_t>(index % window_);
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
        std::fesetenv(&environment_);
        std::unique_ptr<SunEvaluator> sun;
        for (;;) {
            std::int64_t index = 0;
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
                if (stop_ || stopped_ || next_claim_ >= plan_.block_count) return;
                index = next_claim_++;
            }
            const auto slot = static_cast<std::size_t>(index % window_);
            ComputeBlock(plan_, index, sun, slots_[slot]);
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

    const Plan& plan_;
    const std::int64_t window_;
    std::fenv_t environment_{};
    std::vector<AlmanacBlock> slots_;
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

bool RunAlmanacJobs(std::int64_t first_date_s, std::int64_t last_date_s, const TimeZone& zone,
                    const AlmanacSunMaker& make_sun, const AlmanacJobOptions& options,
                    StopToken stop, const AlmanacDayWriter& write_day,
                    const AlmanacBlockReader& read_block) {
    const std::int64_t days = (last_date_s - first_date_s) / kSecondsPerDay + 1;
    const std::int64_t block_days = std::max<std::int64_t>(1, options.block_days);
    const Plan plan{first_date_s, last_date_s, block_days, (days + block_days - 1) / block_days,
                    zone,         make_sun,    write_day,  stop};
    if (options.jobs <= 1 || plan.block_count == 1) {
        AlmanacBlock block;
        std::unique_ptr<SunEvaluator> sun;
        for (std::int64_t index = 0; index < plan.block_count; ++index) {
            if (stop.stop_requested()) return false;
            ComputeBlock(plan, index, sun, block);
            if (!ReadBlock(block, read_block, stop)) return false;
        }
        return true;
    }
    Workers workers(plan, options.jobs);
    for (std::int64_t index = 0; index < plan.block_count; ++index) {
        if (!workers.Read(index, read_block)) return false;
    }
    return true;
}

}  // namespace zx
