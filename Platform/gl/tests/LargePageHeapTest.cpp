#include "Platform/gl/LargePageHeap.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

// The number of pages of [block, block + bytes) not in memory.
std::size_t MissingPages(const char* block, std::size_t bytes) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(block) & ~(page - 1);
    const std::size_t length = reinterpret_cast<std::uintptr_t>(block) + bytes - from;
    std::vector<unsigned char> flags((length + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(from), length, flags.data()) != 0)
        return flags.size();
    std::size_t missing = 0;
    for (unsigned char f : flags)
        missing += (f & 1) == 0;
    return missing;
}

// In a process of its own: blocks taken after the region was brought in
// are in memory before they are touched, what the region held is kept,
// and no more than asked is brought in.
int PrefaultedRegionHoldsBlocksInMemory() {
    constexpr std::size_t kRegion = std::size_t(64) << 20, kAsked = std::size_t(24) << 20;
    if (!Gl::UseLargePageHeap(kRegion)) {
        std::fprintf(stderr, "the region was not advised\n");
        return 1;
    }
    // Written before: the region's first block.
    auto* written = static_cast<char*>(std::malloc(std::size_t(1) << 20));
    std::memset(written, 0x5A, std::size_t(1) << 20);
    if (!Gl::PrefaultLargePageHeap(kAsked)) {
        std::fprintf(stderr, "the region was not brought in\n");
        return 1;
    }
    Gl::WaitForLargePageHeap();
    for (std::size_t i = 0; i < (std::size_t(1) << 20); ++i)
        if (written[i] != 0x5A) {
            std::fprintf(stderr, "byte %zu of the block written before changed\n", i);
            return 1;
        }
    constexpr std::size_t kBlock = std::size_t(8) << 20;
    char* block = nullptr;
    std::thread([&] { block = static_cast<char*>(std::malloc(kBlock)); }).join();
    if (const std::size_t missing = MissingPages(block, kBlock); missing != 0) {
        std::fprintf(stderr, "%zu pages of a new block are not in memory\n", missing);
        return 1;
    }
    const Mapping region = MappingOf(block);
    // Large pages round the end up; the heap's own first pages come before the region.
    if (static_cast<std::size_t>(region.rssKb) * 1024 > kAsked + (std::size_t(4) << 20)) {
        std::fprintf(stderr, "%ld KB of the region are in memory, %zu asked\n", region.rssKb, kAsked);
        return 1;
    }
    std::free(block);
    std::free(written);
    return 0;
}

} // namespace

// The checks run in processes started afresh: the heap settings are the
// whole process's, and threads that ran before would have heaps of their own.
class LargePageHeapTest : public testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        GTEST_SKIP() << "the sanitizers' allocators ignore the heap settings";
#endif
        if (!LargePagesOnRequest())
            GTEST_SKIP() << "the system gives no large pages on request";
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(LargePageHeapTest, PictureBuffersOfAnyThreadComeFromAdvisedRegionThatStartsUntouched) {
    EXPECT_EXIT(std::exit(BlocksOfOtherThreadsComeFromAdvisedUntouchedRegion()), testing::ExitedWithCode(0),
                "");
}

TEST_F(LargePageHeapTest, PrefaultedRegionHoldsLaterBlocksInMemoryAndKeepsWhatItHeld) {
    EXPECT_EXIT(std::exit(PrefaultedRegionHoldsBlocksInMemory()), testing::ExitedWithCode(0), "");
}

TEST(LargePageHeapPrefaultTest, WithoutRegionDoesNothing) {
    // This process never made the region (the tests above make it in processes of their own).
    EXPECT_FALSE(Gl::PrefaultLargePageHeap(std::size_t(1) << 20));
    Gl::WaitForLargePageHeap();
}
