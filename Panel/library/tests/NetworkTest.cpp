/*
 * Runs the web text reader, the online library and the file downloader against a real HTTP server
 * on the loopback. Request paths such as "status/404" or "slow/100000" select how the server
 * behaves. A download has two results: Get returns the status once the answer's head is known, and
 * the body follows in the background, ending with a message in the queue. Tests therefore check
 * the returned status first, then wait for the end message, and only then look at the target file.
 */
#include "LibraryTestSupport.h"
#include "LoopbackServer.h"
#include "MessageQueue.h"
#include "Panel/library/GetWebFile.h"
#include "Panel/library/Library.h"
#include "Panel/library/WebTextReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

using namespace DioramixPanel;
using namespace LibraryTest;
using namespace std::chrono_literals;

namespace {

class Network : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(root / "files/a.png", std::string(5000, 'a'));
        WriteFile(root / "files/exact.txt", std::string(4095, 'e'));
        // A fatal failure in SetUp keeps the test body from running, so a missing server shows up
        // once, here, and not as a row of failed requests.
        ASSERT_GT(server.Port(), 0) << "the loopback server did not start";
    }
    // Declaration order matters. The server takes its path from the root folder, so the folder
    // must exist first, and as members are destroyed in reverse, the server has stopped before its
    // folder is removed.
    TempFolder root;
    TempFolder target;
    LoopbackServer server{root.Path()};
    MessageQueue queue;
};

} // namespace

TEST_F(Network, TextReaderReadsBodiesWhateverTheStatus) {
    WebTextReader reader;
    std::string text;
    ASSERT_TRUE(reader.Read(server.Url("files/exact.txt"), text));
    EXPECT_EQ(text, std::string(4095, 'e'));
    EXPECT_EQ(reader.GetStatusCode(), 200u);
    EXPECT_NE(reader.GetResponseHeaders().find("Content-Length: 4095"), std::string::npos);
    // The error page is the text.
    ASSERT_TRUE(reader.Read(server.Url("status/404"), text));
    EXPECT_EQ(reader.GetStatusCode(), 404u);
    EXPECT_EQ(text, "<html>error 404</html>");
    EXPECT_TRUE(reader.HasSession());
    // A server that answers nothing, garbage, or a body cut short: false.
    for (const char* path : {"nothing", "garbage", "short"}) {
        EXPECT_FALSE(reader.Read(server.Url(path), text)) << path;
        // The text still held the 404 page before this loop, so an empty string shows that a
        // failed read clears it and leaves no part of a body behind.
        EXPECT_TRUE(text.empty()) << path;
        EXPECT_FALSE(reader.GetErrorText().empty()) << path;
    }
    // An index larger than the limit is refused, not held.
    reader.SetMaxBytes(1000);
    EXPECT_FALSE(reader.Read(server.Url("files/exact.txt"), text));
    EXPECT_TRUE(text.empty());
    reader.CloseSession();
    EXPECT_FALSE(reader.HasSession());
}

TEST_F(Network, OnlineLibraryMergesBothLocationsAndIgnoresErrorPages) {
    // From library/4 come h_a(1) and h_b(2). In library/3, h_b(2) is no higher and is ignored,
    // h_a(3) replaces the old entry and moves behind h_b, and h_c is appended, giving h_b, h_a,
    // h_c. The second index ends its lines with CR LF, which must not matter.
    WriteFile(root / "library/4/index.txt", "h_a\t1\tA\tMaps\tIXP\nh_b\t2\tB\tMaps\tIX\n");
    WriteFile(root / "library/3/index.txt",
              "h_b\t2\tB old\tMaps\tIX\r\nh_a\t3\tA newer\tMaps\tIXP\r\nh_c\t1\tC\tArrows\tS\r\n");
    Library online(Library::Online, "", server.Host());
    const auto& items = online.Load();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].GetName(), "h_b");
    EXPECT_EQ(items[0].GetTitle(), "B");
    EXPECT_EQ(items[1].GetName(), "h_a");
    EXPECT_EQ(items[1].GetRevision(), 3);
    // The item remembers the location whose line won.
    EXPECT_EQ(items[1].GetSource().GetPath(), "library/3");
    EXPECT_EQ(items[2].GetType(), 0);

    // A host that answers 404 with a page whose lines look like an index.
    Library missing(Library::Online, "", "127.0.0.1:" + std::to_string(server.Port()) + "/nowhere");
    EXPECT_TRUE(missing.Load().empty());
}

TEST_F(Network, DownloadCopiesTheBodyInChunksWithProgress) {
    GetWebFile downloader(queue.Poster());
    const std::string file = target / "a.png";
    // 12 chunks: the last one short.
    const int size = 11 * 1999 + 5;
    ASSERT_EQ(downloader.Get("", "127.0.0.1", server.Port(), "bytes/" + std::to_string(size), file), 200);
    std::vector<std::uintptr_t> progress;
    const auto end = queue.End(&progress);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->message, WM_DOWNLOAD_NEXT);
    EXPECT_EQ(end->lParam, downloader.CurrentTransfer());
    // Twelve chunks post twelve progress messages, and the twelfth carries 0, not 11.
    EXPECT_EQ(progress, (std::vector<std::uintptr_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}));
    const std::string body = ReadFile(file);
    ASSERT_EQ(body.size(), static_cast<size_t>(size));
    // The length alone would not show chunks written in the wrong place. The expected byte is 7000
    // modulo 251, which is 223.
    EXPECT_EQ(static_cast<unsigned char>(body[1000]), (1000 * 7) % 251);
    // Only the file is left: no temporary file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(target.Path()), {}), 1);
}

TEST_F(Network, EmptyBodyGivesAnEmptyFileWithoutProgress) {
    GetWebFile downloader(queue.Poster());
    ASSERT_EQ(downloader.Get("", "127.0.0.1", server.Port(), "bytes/0", target / "e.png"), 200);
    // Next is used here because End would skip progress messages. One posted for an empty body
    // would then go unnoticed.
    const auto end = queue.Next();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->message, WM_DOWNLOAD_NEXT);
    EXPECT_TRUE(std::filesystem::exists(target / "e.png"));
    EXPECT_EQ(std::filesystem::file_size(target / "e.png"), 0u);
}

TEST_F(Network, AnswersOtherThan200PostNothing) {
    GetWebFile downloader(queue.Poster());
    // The result is the status of the last answer, or 0 when the request was refused or brought no
    // usable answer. "redirect-twice" gives 302 because the second redirect's own status is
    // returned.
    struct Case {
        const char* object;
        int result;
    } cases[] = {
        {"status/404", 404},     {"status/500", 500},
        {"status/401", 401},     {"redirect-none", 0}, // no location
        {"redirect-twice", 302},                       // only one redirect is followed
        {"redirect-away", 0},                          // only to the library host
        {"nothing", 0},                                // no answer
        {"garbage", 0},                                // no HTTP
        {"files/setup.exe", 0},                        // refused before asking
        {"files/SETUP.EXE", 0},                        // in any letter case
        {"files/driver.Dll", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(downloader.Get("", "127.0.0.1", server.Port(), c.object, target / "x.png"), c.result)
            << c.object;
    // Empty looks at the queue at this moment only, so a worker started by mistake gets some time
    // to post first.
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(queue.Empty());
    EXPECT_FALSE(std::filesystem::exists(target / "x.png"));
    EXPECT_FALSE(downloader.IsBusy());
}

TEST_F(Network, OneRedirectToTheSameHostIsFollowed) {
    GetWebFile downloader(queue.Poster());
    for (const char* object : {"redirect/files/a.png", "redirect-relative/files/a.png"}) {
        const std::string file = target / "r.png";
        // Without this the second round could pass on the file left by the first.
        std::filesystem::remove(file);
        ASSERT_EQ(downloader.Get("", "127.0.0.1", server.Port(), object, file), 200) << object;
        const auto end = queue.End();
        ASSERT_TRUE(end);
        EXPECT_EQ(end->message, WM_DOWNLOAD_NEXT);
        EXPECT_EQ(ReadFile(file), std::string(5000, 'a'));
    }
}

TEST_F(Network, AgentGoesWithTheFirstRequestOnly) {
    GetWebFile downloader(queue.Poster());
    ASSERT_EQ(downloader.Get("", "127.0.0.1", server.Port(), "agent", target / "agent.txt"), 200);
    ASSERT_TRUE(queue.End());
    const std::string first = ReadFile(target / "agent.txt");
    EXPECT_EQ(first.substr(0, first.find('|')), "GetWebFile/1.0");
    EXPECT_NE(first.find("image/png, image/mng"), std::string::npos);
    // The redirect makes "agent" the second request of this Get, and the text before the bar, the
    // agent the server saw, is then empty.
    ASSERT_EQ(downloader.Get("", "127.0.0.1", server.Port(), "redirect/agent", target / "agent.txt"), 200);
    ASSERT_TRUE(queue.End());
    const std::string second = ReadFile(target / "agent.txt");
    EXPECT_EQ(second.substr(0, second.find('|')), "");
}

TEST_F(Network, FailuresAndCancelsLeaveTheTargetAsItWas) {
    const std::string file = target / "keep.png";
    WriteFile(file, "the old picture");
    GetWebFile downloader(queue.Poster());
    // A body cut short.
    ASSERT_EQ(downloader.Get("", "127.0.0.1", server.Port(), "short", file), 200);
    auto end = queue.End();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->message, WM_DOWNLOAD_FINISHED);
    EXPECT_EQ(ReadFile(file), "the old picture");
    // A body over the size limit.
    downloader.SetMaxBytes(10000);
    ASSERT_EQ(downloader.Get("", "127.0.0.1", server.Port(), "bytes/20000", file), 200);
    end = queue.End();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->message, WM_DOWNLOAD_FINISHED);
    EXPECT_EQ(ReadFile(file), "the old picture");
    downloader.SetMaxBytes(GetWebFile::DefaultMaxBytes);
    // A cancel during a slow transfer ends it after the chunk under way.
    ASSERT_EQ(downloader.Get("", "127.0.0.1", server.Port(), "slow/100000", file), 200);
    EXPECT_TRUE(downloader.IsBusy());
    std::this_thread::sleep_for(200ms);
    const auto cancelled = std::chrono::steady_clock::now();
    // Cancelling does not silence the transfer: its end message still comes and has to be taken
    // from the queue.
    downloader.Cancel();
    end = queue.End();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->message, WM_DOWNLOAD_FINISHED);
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, 2s);
    EXPECT_EQ(ReadFile(file), "the old picture");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(target.Path()), {}), 1);
}

TEST_F(Network, ANewTransferNeedNotWaitForACancelledOne) {
    GetWebFile downloader(queue.Poster());
    ASSERT_EQ(downloader.Get("", "127.0.0.1", server.Port(), "slow/100000", target / "slow.png"), 200);
    // Read before the second Get, since CurrentTransfer then names the new transfer.
    const auto first = downloader.CurrentTransfer();
    downloader.Cancel();
    // The next one starts at once, with its own connection and file.
    ASSERT_EQ(downloader.Get("", "127.0.0.1", server.Port(), "files/a.png", target / "a.png"), 200);
    const auto second = downloader.CurrentTransfer();
    EXPECT_NE(first, second);
    // The two transfers may end in either order, so the end messages are filed by the transfer
    // number in lParam and not by arrival.
    std::map<std::uintptr_t, int> ends;
    for (int i = 0; i < 2; ++i) {
        const auto end = queue.End();
        ASSERT_TRUE(end);
        ends[end->lParam] = end->message;
    }
    EXPECT_EQ(ends[first], WM_DOWNLOAD_FINISHED);
    EXPECT_EQ(ends[second], WM_DOWNLOAD_NEXT);
    EXPECT_FALSE(std::filesystem::exists(target / "slow.png"));
    EXPECT_EQ(ReadFile(target / "a.png"), std::string(5000, 'a'));
}
