#include "Platform/gl/LargePageHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23 // Linux 5.14
#endif

namespace Gl {

namespace {

// The region UseLargePageHeap advised.
std::uintptr_t g_regionFrom = 0, g_regionTo = 0;

// Threads that bring a range into memory a large page at a time, taking
// the pages in order so that they keep ahead of the heap's growth.
class Prefaulter {
public:
    ~Prefaulter() { Wait(true); }

    void Start(std::uintptr_t from, std::uintptr_t to, int threads) {
        const std::lock_guard hold(lock_);
        for (int i = 0; i < threads; ++i)
            threads_.emplace_back([this, from, to] { Run(from, to); });
    }

    void Wait(bool stop) {
        const std::lock_guard hold(lock_);
        if (stop)
            stop_ = true;
        for (std::thread& t : threads_)
            t.join();
        threads_.clear();
    }

private:
    static constexpr std::size_t kStep = std::size_t(2) << 20;

    // Whole large pages as far as the range allows.
    void Run(std::uintptr_t from, std::uintptr_t to) {
        const std::uintptr_t base = from & ~(kStep - 1);
        for (std::uintptr_t at; !stop_ && (at = base + next_.fetch_add(kStep)) < to;) {
            const std::uintptr_t begin = std::max(from, at), end = std::min(to, at + kStep);
            // A system without the request, or short of memory, ends it.
            if (madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE) != 0)
                break;
        }
    }

    std::mutex lock_;
    std::vector<std::thread> threads_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stop_{false};
};

Prefaulter g_prefaulter;

} // namespace

bool UseLargePageHeap(std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers' allocators do not use the heap settings.
    (void)bytes;
    return false;
#else
    constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
    constexpr std::size_t kMaxProbes = 64;
    // One heap for every thread (the rendering thread's buffers included),
    // picture-sized blocks kept in it rather than mapped apart, and grown
    // by the whole region at its next growth.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(bytes));
    mallopt(M_TOP_PAD, static_cast<int>(bytes));
    // Blocks are taken until the heap grows, and the space from the first
    // of them to the new end is advised: the blocks to come are placed there
    // (large pages come only in whole large pages of it not touched yet).
    std::vector<void*> probes;
    probes.reserve(kMaxProbes);
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    std::uintptr_t after = before;
    while (after == before && probes.size() < kMaxProbes) {
        void* probe = std::malloc(kLargePage);
        if (!probe)
            break;
        probes.push_back(probe);
        after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    }
    const std::uintptr_t first = probes.empty() ? after : reinterpret_cast<std::uintptr_t>(probes.front());
    const std::uintptr_t from = first & ~std::uintptr_t(sysconf(_SC_PAGESIZE) - 1);
    const std::uintptr_t to = after;
    // A first block outside the heap's growing end (a heap that cannot grow
    // in place) leaves the system's pages as they are.
    const bool advised = after > before && first < before && to > from &&
                         madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0;
    for (void* probe : probes)
        std::free(probe);
    if (advised) {
        g_regionFrom = from;
        g_regionTo = to;
    }
    return advised;
#endif
}

bool PrefaultLargePageHeap(std::size_t bytes, int threads) {
    if (g_regionTo <= g_regionFrom || bytes == 0 || threads < 1)
        return false;
    g_prefaulter.Start(g_regionFrom, g_regionFrom + std::min<std::size_t>(bytes, g_regionTo - g_regionFrom),
                       threads);
    return true;
}

void WaitForLargePageHeap() {
    g_prefaulter.Wait(false);
}

} // namespace Gl
