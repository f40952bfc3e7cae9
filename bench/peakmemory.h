// The resident memory a piece of work adds at its peak (Linux: VmRSS and VmHWM of this process,
// the high-water mark reset through clear_refs just before).
#pragma once

#include <malloc.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

namespace vorn::bench {

// VmRSS: or VmHWM: in bytes; -1 when it cannot be read.
inline std::int64_t statusBytes(const char* key) {
    std::ifstream f("/proc/self/status");
    for (std::string line; std::getline(f, line);)
        if (line.rfind(key, 0) == 0) return std::stoll(line.substr(std::strlen(key) + 1)) * 1024;
    return -1;
}

inline bool resetPeak() {
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
    f.close();
    return bool(f);
}

// Bytes `work` added to the resident set at its peak, or -1 when the peak cannot be reset. Freed
// memory of earlier work is handed back first, so that reusing it does not hide this growth.
template <class Work>
std::int64_t peakGrowth(Work&& work) {
    malloc_trim(0);
    if (!resetPeak()) return -1;
    const std::int64_t before = statusBytes("VmRSS:");
    work();
    return statusBytes("VmHWM:") - before;
}

}  // namespace vorn::bench
