/*
 * Gives the office tests short ways to walk late-bound objects, fetch collection items, read whole
 * files and find a scratch directory.
 */
#pragma once
#include "Platform/automation/Dispatch.h"
#include "Platform/automation/DispatchException.h"
#include "Platform/office/AutomationServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace OfficeTest {

using Automation::Dispatch;
using Automation::Variant;

// Call it only while a test runs: current_test_info() is null otherwise. Process id and test name
// keep parallel runs apart, and a second call in one test returns the same directory, contents
// kept.
inline std::filesystem::path TempDir() {
    auto base = std::filesystem::temp_directory_path() /
                ("office-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(base);
    return base;
}

inline std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Object-valued members in a chain: Obj(app, {"ActivePresentation", "Slides"}).
inline Dispatch Obj(const Dispatch& from, std::initializer_list<const char*> path) {
    Dispatch d = from;
    for (const char* m : path)
        d = d.Wrap(d.Get(m));
    return d;
}

inline Dispatch Item(const Dispatch& collection, Variant index) {
    return collection.Wrap(collection.Call("Item", {std::move(index)}));
}

} // namespace OfficeTest
