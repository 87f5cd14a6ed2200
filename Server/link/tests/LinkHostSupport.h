#pragma once
// A presentation host run as a real process with a copy of the test deck, and
// the editor program run against it.
#include "Platform/office/host/tests/HostProcess.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/powerpoint/PPHelperTags.h"
#include "Server/powerpoint/PptWrappers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace LinkTest {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string Sample(const char* name) {
    return ReadText(fs::path(DM_SOURCE_DIR) / "samples" / name);
}

// Runs Dioramix1 with the arguments; its exit code, its output in `output`.
inline int RunEditor(std::vector<std::string> args, std::string* output = nullptr) {
    args.insert(args.begin(), DM_DIORAMIX1);
    return HostTest::Run(args, output);
}

struct HostDeckFixture : ::testing::Test {
    fs::path work = fs::temp_directory_path() /
                    ("link-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::path deck = work / "deck.pptx";

    void SetUp() override {
        fs::remove_all(work);
        fs::create_directories(work);
        fs::copy_file(fs::path(DM_SOURCE_DIR) / "Server/link/tests/testdata/deck.pptx", deck);
    }
    void TearDown() override { fs::remove_all(work); }

    static PptApplication App() { return PPHelper::GetApplication(); }
    static PptPresentation Deck() { return App().GetActivePresentation(); }
    static PptShape Shape(long slide, const std::string& name) {
        return Deck().GetSlides().GetItem(slide).GetShapes().GetItem(name);
    }
    // Makes a picture of the deck a Dioramix picture.
    static void Tag(long slide, const std::string& name, const std::string& description,
                    const std::string& quality = "3") {
        const PptShape shape = Shape(slide, name);
        PPHelper::SetLongTag(shape, PPHelper::TagData, description);
        shape.GetTags().Add(PPHelper::TagQualityLevel, quality);
    }
};

} // namespace LinkTest
