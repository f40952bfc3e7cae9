// Two ways of doing one job timed in turns within one benchmark, in processor time of the
// thread: whatever else the machine runs meanwhile weighs on both alike. "ratio" is ours / peer;
// with --benchmark_repetitions its median and min are the figures to read.
#pragma once

#include <benchmark/benchmark.h>

#include <ctime>

namespace vorn::bench {

inline double threadCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

template <class Peer, class Ours>
void timeInTurns(benchmark::State& st, Peer&& peer, Ours&& ours, const char* peerName = "peer_ms",
                 const char* oursName = "ours_ms") {
    double peerNs = 0, oursNs = 0;
    for (auto _ : st) {
        double t = threadCpuNs();
        peer();
        peerNs += threadCpuNs() - t;
        t = threadCpuNs();
        ours();
        oursNs += threadCpuNs() - t;
    }
    const double n = double(st.iterations());
    st.counters[peerName] = peerNs / n / 1e6;
    st.counters[oursName] = oursNs / n / 1e6;
    st.counters["ratio"] = oursNs / peerNs;
}

}  // namespace vorn::bench
