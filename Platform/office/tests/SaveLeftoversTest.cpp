// What saves leave beside a deck when they are killed or the disk fills.
#include "Platform/office/model/Presentation.h"
#include "Platform/office/package/OfficeError.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sched.h>
#include <set>
#include <sstream>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Office;
namespace fs = std::filesystem;

namespace {

struct SaveLeftovers : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("save-leftovers-" + std::to_string(::getpid()));
    std::string deck = (dir / "deck.pptx").string();
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Hidden files beside the deck, by name.
    std::set<std::string> Hidden() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().starts_with("."))
                names.insert(e.path().filename().string());
        return names;
    }
    void Touch(const std::string& name) const { std::ofstream(dir / name) << "left over"; }
};

// A deck of one slide with a picture part of `bytes` that does not pack.
std::shared_ptr<Presentation> DeckWithNoise(size_t bytes) {
    auto deck = Presentation::CreateNew();
    deck->AddSlide(1, 12);
    std::string noise(bytes, '\0');
    std::mt19937 random(7);
    for (char& c : noise)
        c = static_cast<char>(random());
    deck->Pkg().SetBytes("ppt/media/noise.png", noise);
    return deck;
}

unsigned long long StartOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    std::string field;
    for (int i = 3; i <= 22; ++i)
        fields >> field;
    return std::stoull(field);
}

} // namespace

// Opening or saving a deck removes what saves of processes no longer
// running left beside it, and nothing else: not the file of a save still
// running, not another deck's, not a file of another program.
TEST_F(SaveLeftovers, StaleTemporariesOfDeadProcessesGoOnOpenAndSave) {
    DeckWithNoise(1000)->SaveAs(deck);
    const pid_t dead = fork();
    if (dead == 0)
        _exit(0);
    waitpid(dead, nullptr, 0);
    const std::string self = std::to_string(::getpid()) + "-" + std::to_string(StartOf(::getpid()));
    const std::string gone = std::to_string(dead) + "-12345";
    const std::set<std::string> kept = {".~deck.pptx." + self + ".aBc123", ".~other.pptx." + gone + ".aBc123",
                                        ".~deck.pptx.aBc123", ".deck.pptx.notes"};
    for (bool save : {false, true}) {
        for (const std::string& name :
             {".~deck.pptx." + gone + ".aBc123", ".~deck.pptx." + gone + ".aBc123.xYz789",
              ".~deck.pptx." + std::to_string(::getpid()) + "-1.aBc123"}) // this process id, another start
            Touch(name);
        for (const std::string& name : kept)
            Touch(name);
        if (save)
            DeckWithNoise(1000)->SaveAs(deck);
        else
            Presentation::Open(deck);
        EXPECT_EQ(kept, Hidden()) << (save ? "save" : "open");
    }
}

// A save killed while it writes leaves its temporaries; the next open of the
// deck removes them.
TEST_F(SaveLeftovers, AKilledSaveLeavesNothingAfterTheNextOpen) {
    DeckWithNoise(1000)->SaveAs(deck);
    bool killedMidSave = false;
    for (int attempt = 0; attempt < 5 && !killedMidSave; ++attempt) {
        const pid_t saver = fork();
        if (saver == 0) {
            auto big = DeckWithNoise(32 << 20);
            for (;;)
                big->SaveAs((dir / "big.pptx").string());
        }
        for (int wait = 0; wait < 60000 && Hidden().empty(); ++wait)
            usleep(500);
        kill(saver, SIGKILL);
        waitpid(saver, nullptr, 0);
        killedMidSave = !Hidden().empty();
    }
    ASSERT_TRUE(killedMidSave);
    fs::copy_file(deck, dir / "big.pptx", fs::copy_options::overwrite_existing);
    Presentation::Open((dir / "big.pptx").string());
    EXPECT_TRUE(Hidden().empty());
}

// A save on a full disk says so, and leaves neither a file nor temporaries.
TEST_F(SaveLeftovers, AFullDiskIsNamedAndLeavesNothing) {
    int report[2];
    ASSERT_EQ(0, pipe(report));
    const pid_t child = fork();
    if (child == 0) {
        // A small disk of its own, seen by this process only.
        if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            _exit(77);
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") != 0)
            _exit(77);
        std::string message = "saved";
        try {
            DeckWithNoise(1 << 20)->SaveAs(deck);
        } catch (const Error& e) {
            message = e.what();
        }
        bool clean = fs::is_empty(dir);
        message = (clean ? "clean " : "dirty ") + message;
        (void)!write(report[1], message.data(), message.size());
        _exit(0);
    }
    close(report[1]);
    std::string message(4096, '\0');
    const ssize_t n = read(report[0], message.data(), message.size());
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no small disk can be mounted here";
    message.resize(n > 0 ? static_cast<size_t>(n) : 0);
    EXPECT_NE(std::string::npos, message.find("the disk is full")) << message;
    EXPECT_TRUE(message.starts_with("clean ")) << message;
}
