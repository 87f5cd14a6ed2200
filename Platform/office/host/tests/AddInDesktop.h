#pragma once
// A desktop for the tests that drive the add-in, the panel and the editor as
// a user does: an X display of the test's own, the Dioramix add-in
// registered, and the host showing its window with a copy of a deck, as
// "deck.pptx" in a folder of the test's own. The test program defines
// DM_ADDIN_REGISTER.
#include "Platform/office/host/tests/HostProcess.h"
#include "Platform/testing/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace HostTest {

class AddInDesktop : public ::testing::Test {
protected:
    static constexpr const char* FrameTitle = "deck.pptx - Presentation Host";

    explicit AddInDesktop(std::filesystem::path source) : source_(std::move(source)) {}

    // What runs in the host's runtime folder, started before the host.
    virtual void BesideTheHost() {}

    void SetUp() override {
        namespace fs = std::filesystem;
        if (!Testing::HaveXvfb())
            GTEST_SKIP() << "Xvfb is not installed";
        x.emplace();
        ASSERT_NE(nullptr, x->Connection()) << "Xvfb did not start";
        work = fs::temp_directory_path() / ("desktop-session-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(work);
        fs::create_directories(work);
        deck = work / "deck.pptx";
        fs::copy_file(source_, deck);
        registry.emplace("DIORAMIX_REGISTRY", (work / "registry.json").string());
        data.emplace("XDG_DATA_HOME", (work / "data").string());
        std::string out;
        ASSERT_EQ(0, HostTest::Run({DM_ADDIN_REGISTER}, &out)) << out;
        display.emplace("DISPLAY", x->Name());
        host.emplace(std::vector<std::string>{}, false);
        BesideTheHost();
        {
            const Testing::ScopedEnv onScreen("QT_QPA_PLATFORM", std::nullopt);
            host->Start({deck.string()});
        }
        app = HostProcess::Attach();
        ASSERT_FALSE(app.IsEmpty());
        ASSERT_TRUE(Testing::WaitFor([&] { return x->Named(FrameTitle) != 0; })) << "no frame window";
    }

    void TearDown() override {
        app = Automation::Dispatch();
        host.reset();
        display.reset();
        data.reset();
        registry.reset();
        x.reset();
        if (!work.empty())
            std::filesystem::remove_all(work);
    }

    std::optional<Testing::VirtualDisplay> x;
    std::filesystem::path work, deck;
    std::optional<Testing::ScopedEnv> registry, data, display;
    std::optional<HostProcess> host;
    Automation::Dispatch app;

private:
    std::filesystem::path source_;
};

} // namespace HostTest
