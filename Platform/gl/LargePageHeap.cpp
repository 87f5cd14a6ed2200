#include "Platform/gl/LargePageHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace Gl {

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
    return advised;
#endif
}

} // namespace Gl
