/*
 * Checks what the panel does as it starts: command line flags become a start state, the auto-hide
 * option is read from a registry store, and other programs are launched. Parsing fills a
 * CPanelCommandLineInfo, and StartStateFor derives pane, filter and marks from it. The option
 * tests use a store in a temporary folder of their own, and the launch test runs a small shell
 * script that writes down its folder and arguments.
 */
#include "Panel/core/PanelCommandLineInfo.h"
#include "Panel/core/PanelOptions.h"
#include "Panel/core/ProgramStart.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using namespace DioramixPanel;

namespace {

// Goes through the real parser instead of setting fields by hand, so flag spelling and its effect
// are tested together.
StartState Start(std::vector<std::string> args) {
    CPanelCommandLineInfo info;
    info.ParseCommandLine(args);
    return StartStateFor(info);
}

} // namespace

TEST(PanelCommandLine, FlagsSetPaneFilterAndMarks) {
    struct Case {
        std::vector<std::string> args;
        int pane, filter;
        bool listMark, chartMark, keepAutoHide;
    };
    // With /Library and /Charts together ChartsPane is expected in either order, while the library
    // filter and both marks remain set.
    const Case cases[] = {
        {{}, HomePane, 0, false, false, false},
        {{"/AddInOpen"}, HomePane, 0, false, false, false}, // no switch of the panel
        {{"/library"}, HomePane, 0, false, false, false},   // case matters
        {{"Library"}, HomePane, 0, false, false, false},    // a plain parameter, no flag
        {{"/Library"}, LibraryPane, FilterAllExceptLayouts, true, false, false},
        {{"-InsertList"}, InsertListPane, 0, true, false, false},
        {{"/ConvertList"}, ConvertListPane, 0, true, false, false},
        {{"/Charts"}, ChartsPane, 0, false, true, false},
        {{"/Layouts"}, LibraryPane, FilterLayouts, true, false, false},
        // A later flag's pane wins; filters and marks add up.
        {{"/Library", "/Charts"}, ChartsPane, FilterAllExceptLayouts, true, true, false},
        {{"/Charts", "/Library"}, ChartsPane, FilterAllExceptLayouts, true, true, false},
        {{"/FromAddIn"}, HomePane, 0, false, false, true},
        {{"/Layouts", "/FromAddIn"}, LibraryPane, FilterLayouts, true, false, true},
    };
    for (const Case& c : cases) {
        const StartState s = Start(c.args);
        const std::string what = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(s.pane, c.pane) << what;
        EXPECT_EQ(s.libraryFilter, c.filter) << what;
        EXPECT_EQ(s.markListTask, c.listMark) << what;
        EXPECT_EQ(s.markChartTask, c.chartMark) << what;
        EXPECT_EQ(s.keepAutoHide, c.keepAutoHide) << what;
    }
}

TEST(PanelCommandLine, EveryParameterIsKeptInOrder) {
    CPanelCommandLineInfo info;
    // Slash and dash both introduce a flag and are dropped from the kept parameters; a plain one
    // such as deck.pptx is kept unchanged.
    info.ParseCommandLine({"/FromInstaller", "deck.pptx", "-Charts"});
    EXPECT_TRUE(info.fromInstaller);
    EXPECT_TRUE(info.charts);
    EXPECT_EQ(info.Parameters(), (std::vector<std::string>{"FromInstaller", "deck.pptx", "Charts"}));
}

class PanelOptionsTest : public testing::Test {
protected:
    // The process number keeps test processes that run at the same time out of each other's
    // folders.
    fs::path dir_ = fs::path(testing::TempDir()) / ("panel-options-" + std::to_string(getpid()));
    void SetUp() override { fs::create_directories(dir_); }
    void TearDown() override { fs::remove_all(dir_); }
    // Constructed before SetUp creates the folder, so at this point the path need not exist.
    // options_ is built from this store and must follow it.
    Registry::Store store_{dir_ / "registry.json"};
    PanelOptions options_{store_};
};

TEST_F(PanelOptionsTest, FirstStartCreatesTheValueAsOff) {
    // A missing value reads as off, and reading alone is not what creates it; EnsureAutoHideOption
    // is called for that.
    EXPECT_FALSE(options_.ReadAutoHideOption());
    options_.EnsureAutoHideOption();
    const auto v = store_.GetValue(PanelOptions::Key, PanelOptions::AutoHide);
    // Stops when the value is absent, as the next lines look inside it.
    ASSERT_TRUE(v);
    EXPECT_EQ(v->type, Registry::ValueType::Dword);
    EXPECT_EQ(v->dword, 0u);
}

TEST_F(PanelOptionsTest, AnyNonZeroIsOnAndTheToggleWritesZeroOrOne) {
    // Neither 0 nor 1, which shows that reading only tests for non-zero and that Ensure does not
    // normalise what it finds.
    store_.SetDword(PanelOptions::Key, PanelOptions::AutoHide, 5);
    options_.EnsureAutoHideOption(); // an existing value stays
    EXPECT_TRUE(options_.ReadAutoHideOption());
    options_.WriteAutoHideOption(!options_.ReadAutoHideOption());
    EXPECT_EQ(store_.GetValue(PanelOptions::Key, PanelOptions::AutoHide)->dword, 0u);
    options_.WriteAutoHideOption(true);
    EXPECT_EQ(store_.GetValue(PanelOptions::Key, PanelOptions::AutoHide)->dword, 1u);
}

TEST_F(PanelOptionsTest, AValueOfAnotherTypeStaysAndReadsAsOff) {
    // The text "1" looks like "on", but only a Dword counts; Ensure must not replace it either,
    // although it does not hold a usable option.
    store_.SetString(PanelOptions::Key, PanelOptions::AutoHide, "1");
    options_.EnsureAutoHideOption();
    EXPECT_EQ(store_.GetValue(PanelOptions::Key, PanelOptions::AutoHide)->type, Registry::ValueType::Sz);
    EXPECT_FALSE(options_.ReadAutoHideOption());
}

TEST(PanelProgramStart, ProgramFolderIsThisProgramsFolder) {
    const std::string folder = ProgramStart::GetProgramFolder();
    ASSERT_FALSE(folder.empty());
    // The closing slash is part of the result, so callers can append a file name directly, as the
    // next line does.
    EXPECT_EQ(folder.back(), '/');
    // On Linux /proc/self/exe links to the running executable, which gives the file name to look
    // for without assuming how the test program is called.
    EXPECT_TRUE(fs::exists(folder + fs::read_symlink("/proc/self/exe").filename().string()));
}

TEST(PanelProgramStart, StartsWithArgumentsAsGivenInTheProgramsFolder) {
    EXPECT_FALSE(ProgramStart::RunProgram("", {}));
    EXPECT_FALSE(ProgramStart::RunProgram("/nonexistent/Dioramix1", {"/Edit"}));

    // Blanks in both the folder and the script name make the start fail if the path is ever split
    // at blanks.
    const fs::path dir = fs::path(testing::TempDir()) / ("panel start " + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "echo args";
    const fs::path out = dir / "out.txt";
    {
        // The inner block closes the stream before the script is run, so its text is complete on
        // disk and no writer still has it open.
        std::ofstream s(script);
        // Prints the working folder, then each argument in brackets so that empty ones and blanks
        // show. The output goes to a second file that is renamed when complete; the waiting loop
        // therefore cannot see out.txt half written.
        s << "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > \"$0.out\"\nmv \"$0.out\" '"
          << out.string() << "'\n";
    }
    // A newly written file is not executable, and the script is started directly.
    fs::permissions(script, fs::perms::owner_all);
    // Shell characters in an argument stay one argument, unexpanded.
    ASSERT_TRUE(ProgramStart::RunProgram(script.string(), {"/Edit", "a b; $(touch x)", ""}));
    // The started program runs on its own, so the test looks for its result every 10 ms, at most
    // 200 times, about two seconds. If the file never appears, the text stays empty and the
    // comparison fails.
    for (int i = 0; i < 200 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, dir.string() + "\n[/Edit]\n[a b; $(touch x)]\n[]\n");
    // Had a shell expanded the argument, touch would have left this file in the program's folder.
    EXPECT_FALSE(fs::exists(dir / "x"));
    fs::remove_all(dir);
}
