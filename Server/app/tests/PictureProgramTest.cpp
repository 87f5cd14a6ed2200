// The picture program: its own services and its start without the editor's
// library.
#include "Server/app/PictureServices.h"

#include "Platform/gl/tests/GlTestSupport.h"
#include "Server/app/ProductServices.h"
#include "Server/link/BatchPicture.h"
#include "Server/model/Context.h"
#include "Server/model/base/FileHelpers.h"
#include "Server/model/tests/ScratchFolder.h"
#include "Server/render/picture/DescriptionPicture.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

extern char** environ;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PictureServicesTest : public GlTest::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        scratch.SetEnv("DIORAMIX_REGISTRY", scratch.Folder() + "registry.json");
        scratch.SetEnv("XDG_DATA_HOME", scratch.Folder() + "data");
    }
    void TearDown() override {
        DmControl::Context::DestroyInstance();
        DmControl::InstallProductServices();
    }

    // The picture of the description made with the services installed.
    std::string Picture(void (*install)(), const std::string& description, const std::string& name) {
        DmControl::Context::DestroyInstance();
        install();
        DmControl::Context::SetServicesMaker(nullptr);
        DmRenderer::DescriptionPictureJob job;
        job.description = description;
        job.outputFile = scratch.Folder() + name;
        job.width = 160;
        job.height = 120;
        job.antialiasLevel = 1;
        std::string error;
        EXPECT_TRUE(DmRenderer::RenderDescriptionPicture(job, error)) << name << ": " << error;
        return ReadFile(job.outputFile);
    }

    ScratchFolder scratch;
};

// Charts, text, picture fills and connectors come out of the picture
// program byte for byte as out of the editor.
TEST_F(PictureServicesTest, PicturesAreTheEditorsByteForByte) {
    for (const char* sample : {"text-textures.xml", "connectors.xml", "list-and-picture.xml"}) {
        SCOPED_TRACE(sample);
        const std::string description = ReadFile(std::string(DM_SOURCE_DIR) + "/samples/" + sample);
        // Linked pictures are found beside the samples.
        const std::filesystem::path here = std::filesystem::current_path();
        std::filesystem::current_path(std::string(DM_SOURCE_DIR) + "/samples");
        const std::string editor = Picture(&DmControl::InstallProductServices, description, "editor.bmp");
        const std::string pictures = Picture(&DmControl::InstallPictureServices, description, "pictures.bmp");
        std::filesystem::current_path(here);
        ASSERT_GT(editor.size(), 54u);
        EXPECT_TRUE(editor == pictures);
    }
    const std::string chart = ReadFile(std::string(DM_TESTDATA) + "/bar-chart.xml");
    EXPECT_TRUE(Picture(&DmControl::InstallProductServices, chart, "editor.bmp") ==
                Picture(&DmControl::InstallPictureServices, chart, "pictures.bmp"));
}

// Copied away from the editor's library, the program still makes pictures,
// as a batch job's picture process too, and tells the version; a switch that needs the editor fails and says
// why.
TEST(PictureProgram, AloneItRunsItsOwnCommandsAndSaysWhyTheEditorCannotStart) {
    ScratchFolder scratch;
    const std::string program = scratch.Folder() + "Dioramix1";
    std::filesystem::copy_file(DM_DIORAMIX1, program);
    const std::string err = scratch.Folder() + "stderr.txt";
    const auto run = [&](const std::string& args) {
        const int status = std::system(("'" + program + "' " + args + " >/dev/null 2>'" + err + "'").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(0, run("--version")) << ReadFile(err);
    EXPECT_EQ(0, run("--render '" + std::string(DM_TESTDATA) + "/one-box.xml' '" + scratch.Folder() +
                     "box.bmp' --size 40x30 --draft"))
        << ReadFile(err);
    EXPECT_EQ("BM", ReadFile(scratch.Folder() + "box.bmp").substr(0, 2));
    EXPECT_EQ(1, run("/UpdateAll"));
    EXPECT_NE(std::string::npos, ReadFile(err).find("cannot load the editor")) << ReadFile(err);

    // A batch job's picture process needs no editor either: it makes the
    // picture handed to it and ends when its socket closes.
    int fds[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    std::string programArg = program, switchArg = "--picture-process", fdArg = "3";
    char* argv[] = {programArg.data(), switchArg.data(), fdArg.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(0, posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ));
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    DmRenderer::BatchPictureJob job;
    job.description = ReadFile(std::string(DM_TESTDATA) + "/one-box.xml");
    job.width = 200;
    job.height = 150;
    job.pictureWidth = 40;
    job.pictureHeight = 30;
    job.best = false;
    job.antialiasLevel = 0;
    job.outputFile = scratch.Folder() + "process.bmp";
    DmRenderer::BatchPictureResult result;
    EXPECT_TRUE(DmRenderer::SendBatchPictureJob(fds[0], job) &&
                DmRenderer::ReceiveBatchPictureResult(fds[0], result));
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ("BM", ReadFile(job.outputFile).substr(0, 2));
    close(fds[0]);
    int status = -1;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Every start of a picture or a batch job removes the temporary folders of
// processes that died, keeps those of running ones and leaves none of its own.
TEST(PictureProgram, EveryStartRemovesTheTemporaryFoldersOfDeadProcesses) {
    ScratchFolder scratch;
    scratch.SetEnv("TMPDIR", scratch.Folder() + "tmp");
    scratch.SetEnv("DIORAMIX_REGISTRY", scratch.Folder() + "registry.json");
    const std::filesystem::path root = scratch.Folder() + "tmp/dioramix";
    const int self = static_cast<int>(::getpid());
    const std::string running =
        std::to_string(self) + "-" + std::to_string(*DmData::GetProcessStartTime(self));
    for (const std::string& run : {"--render '" + std::string(DM_TESTDATA) + "/one-box.xml' '" +
                                       scratch.Folder() + "box.bmp' --size 40x30 --draft",
                                   std::string("/UpdateAll"), std::string("/CompressData")}) {
        SCOPED_TRACE(run);
        std::filesystem::create_directories(root / running);
        // This process's number with another start: a process that died.
        const std::filesystem::path dead = root / (std::to_string(self) + "-1");
        std::filesystem::create_directories(dead / "7");
        std::ofstream(dead / "7" / "DIO1.tmp") << "left";
        std::system(("'" DM_DIORAMIX1 "' " + run + " >/dev/null 2>&1").c_str());
        EXPECT_FALSE(std::filesystem::exists(dead));
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(root))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{running});
    }
}

} // namespace
