#pragma once
// Timing helpers shared by the benchmark programs.
#include <algorithm>
#include <chrono>
#include <sched.h>
#include <thread>
#include <vector>

namespace Bench {

using Clock = std::chrono::steady_clock;

// The processors this process (and what it starts) may run on.
inline int Processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

inline double SecondsSince(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The median over rounds of the time per call, in microseconds, each round
// calling f perRound times.
template <class F> double MedianMicroseconds(int rounds, int perRound, F&& f) {
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < perRound; ++i)
            f();
        times.push_back(SecondsSince(start) * 1e6 / perRound);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The median of runs single calls, in milliseconds.
template <class F> double MedianMs(int runs, F&& f) {
    return MedianMicroseconds(runs, 1, f) / 1e3;
}

// Median, minimum and maximum of a case's runs.
struct Spread {
    std::vector<double> values;
    double Median() const {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    }
    double Min() const { return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end()); }
    double Max() const { return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end()); }
};

} // namespace Bench
