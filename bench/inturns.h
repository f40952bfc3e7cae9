// Two ways of doing one job timed in turns within one benchmark: whatever else the machine
// runs meanwhile weighs on both alike. "ratio" is ours / peer; with --benchmark_repetitions its
// median and min are the figures to read. Work done on this thread alone is timed in processor
// time of the thread; work that paints (Qt hands large fills to its own threads and waits) on
// the wall clock.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace vorn::bench {

// The "min" statistic of repetitions: on a shared machine the least is the truest figure.
inline double least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

enum class Clock { Thread, Wall };

inline double nowNs(Clock c) {
    timespec ts{};
    clock_gettime(c == Clock::Thread ? CLOCK_THREAD_CPUTIME_ID : CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

template <class Peer, class Ours>
void timeInTurns(benchmark::State& st, Peer&& peer, Ours&& ours, const char* peerName = "peer_ms",
                 const char* oursName = "ours_ms", Clock clock = Clock::Thread) {
    double peerNs = 0, oursNs = 0;
    for (auto _ : st) {
        double t = nowNs(clock);
        peer();
        peerNs += nowNs(clock) - t;
        t = nowNs(clock);
        ours();
        oursNs += nowNs(clock) - t;
    }
    const double n = double(st.iterations());
    st.counters[peerName] = peerNs / n / 1e6;
    st.counters[oursName] = oursNs / n / 1e6;
    st.counters["ratio"] = oursNs / peerNs;
}

}  // namespace vorn::bench
