#include "Platform/gl/LargePageHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

struct Mapping {
    bool found = false;
    bool largePages = false;
    long rssKb = 0;
    std::uintptr_t size = 0;
};

// The mapping of this process that holds address, from /proc/self/smaps.
Mapping MappingOf(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    Mapping m;
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        unsigned long from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2 && line.find(':') > line.find(' ')) {
            if (inside)
                break;
            inside = at >= from && at < to;
            if (inside) {
                m.found = true;
                m.size = to - from;
            }
        } else if (inside && line.rfind("Rss:", 0) == 0) {
            std::istringstream(line.substr(4)) >> m.rssKb;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            m.largePages = (line + " ").find(" hg ") != std::string::npos;
        }
    }
    return m;
}

bool LargePagesOnRequest() {
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    std::getline(mode, text);
    return text.find("[never]") == std::string::npos && !text.empty();
}

// In a process of its own: the heap settings are the whole process's.
int BlocksOfOtherThreadsComeFromAdvisedUntouchedRegion() {
    constexpr std::size_t kRegion = std::size_t(64) << 20;
    if (!Gl::UseLargePageHeap(kRegion)) {
        std::fprintf(stderr, "the region was not advised\n");
        return 1;
    }
    constexpr std::size_t kBlock = std::size_t(8) << 20;
    char* block = nullptr;
    // As the driver's buffers, allocated on another thread.
    std::thread([&] { block = static_cast<char*>(std::malloc(kBlock)); }).join();
    const Mapping first = MappingOf(block), last = MappingOf(block + kBlock - 1);
    std::free(block);
    if (!first.largePages || !last.largePages) {
        std::fprintf(stderr, "the block is not in a mapping advised for large pages\n");
        return 1;
    }
    if (last.size < kRegion / 2 || static_cast<std::uintptr_t>(last.rssKb) * 1024 > last.size / 4) {
        std::fprintf(stderr, "the region is %zu bytes, %ld KB resident before use\n", std::size_t(last.size),
                     last.rssKb);
        return 1;
    }
    return 0;
}

} // namespace

TEST(LargePageHeapTest, PictureBuffersOfAnyThreadComeFromAdvisedRegionThatStartsUntouched) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocators ignore the heap settings";
#endif
    if (!LargePagesOnRequest())
        GTEST_SKIP() << "the system gives no large pages on request";
    // A process started afresh: threads that ran before would have heaps of their own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(BlocksOfOtherThreadsComeFromAdvisedUntouchedRegion()), testing::ExitedWithCode(0),
                "");
}
