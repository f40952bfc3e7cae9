// The one QApplication of the benchmark process, on the offscreen platform; bench_main.cpp
// makes it before any benchmark runs and destroys it before the process's static objects.
#pragma once

namespace vorn::bench {

// How long the application's construction took, in ms.
double ensureApplication();

}  // namespace vorn::bench
