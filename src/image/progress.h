// Long work (decoding a large picture, reading a GIF animation, rendering every glyph) tells how
// far it has come and learns whether to go on. It may run on another thread than the window that
// waits for it, so what the two share is kept in atomics.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace vorn {

// Called now and then with `done` of `total` units (total 0 when unknown). Returning false asks
// the work to stop at once and hand back nothing it would change.
using Progress = std::function<bool(std::int64_t done, std::int64_t total)>;

// An empty Progress lets the work run to its end.
inline bool goOn(const Progress& progress, std::int64_t done, std::int64_t total) {
    return !progress || progress(done, total);
}

// One job's shared state: the work reports through progress(), the window reads how far it has
// come and asks it to stop with cancel().
class JobState {
public:
    JobState() = default;
    JobState(const JobState&) = delete;
    JobState& operator=(const JobState&) = delete;

    // For the work; valid while this state lives.
    Progress progress() {
        return [this](std::int64_t done, std::int64_t total) {
            total_.store(total, std::memory_order_relaxed);
            done_.store(done, std::memory_order_relaxed);
            return !cancelled();
        };
    }
    void cancel() { cancelled_.store(true); }
    bool cancelled() const { return cancelled_.load(); }
    std::int64_t done() const { return done_.load(std::memory_order_relaxed); }
    std::int64_t total() const { return total_.load(std::memory_order_relaxed); }

private:
    std::atomic<std::int64_t> done_{0};
    std::atomic<std::int64_t> total_{0};
    std::atomic<bool> cancelled_{false};
};

}  // namespace vorn
