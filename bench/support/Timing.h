// Timing for whole-process benchmark programs.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

// Seconds since an arbitrary start, monotonic.
inline double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Seconds one call of `work` takes: the median of `blocks` blocks, each running it for at
// least `blockSeconds` after a warm-up call.
template <class Work>
double secondsPerCall(Work&& work, double blockSeconds = 0.1, int blocks = 3) {
    work();
    std::vector<double> perCall;
    for (int b = 0; b < blocks; ++b) {
        long calls = 0;
        const double start = now();
        double elapsed = 0;
        do {
            work();
            ++calls;
            elapsed = now() - start;
        } while (elapsed < blockSeconds);
        perCall.push_back(elapsed / calls);
    }
    std::sort(perCall.begin(), perCall.end());
    return perCall[perCall.size() / 2];
}

}  // namespace bench
