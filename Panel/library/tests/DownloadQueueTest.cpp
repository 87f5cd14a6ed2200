#include "Panel/library/DownloadQueue.h"
#include "LibraryTestSupport.h"
#include "LoopbackServer.h"
#include "MessageQueue.h"
#include "Panel/library/GetWebFile.h"

#include <gtest/gtest.h>

using namespace DioramixPanel;
using namespace LibraryTest;
using namespace std::chrono_literals;

namespace {

// The main window as the queue sees it: records what it was told.
class Frame : public DownloadFrame {
public:
    // Tests set this to false to play an unreachable host.
    bool hostAnswers = true;
    int hostChecks = 0;
    std::vector<int> panes;
    std::vector<std::string> messages;
    int progress = -1;
    int refills = 0;

    bool CheckLibraryHost() override {
        ++hostChecks;
        return hostAnswers;
    }
    void ShowPane(int pane) override { panes.push_back(pane); }
    // Until a pane has been shown, 101 stands for the current one.
    int CurrentPane() const override { return panes.empty() ? 101 : panes.back(); }
    void SetProgress(int value) override { progress = value; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void RefillLocalGallery() override { ++refills; }
    void RefillCacheGallery() override { ++refills; }
    void UpdatePaneControls() override {}
};

std::vector<std::string> Names(const std::vector<LibraryItem>& items) {
    std::vector<std::string> names;
    for (const auto& item : items)
        names.push_back(item.GetName());
    return names;
}

// The members depend on each other in the order declared: the server needs the root folder, and
// the queue needs the libraries, the downloader and the message queue. Moving one may hand over an
// object not yet constructed.
class Downloads : public ::testing::Test {
protected:
    // Runs after the members are constructed, so the libraries exist before their folders do.
    void SetUp() override {
        ASSERT_GT(server.Port(), 0);
        std::filesystem::create_directories(data / "library");
        std::filesystem::create_directories(data / "librarycache");
        // The host's offer: three images in "library/4".
        Offer("127.0.0.1_maps", 2, "Maps");
        Offer("127.0.0.1_arrows", 1, "Arrows");
        Offer("127.0.0.1_slow", 1, "Slow");
        // "arrows" has moved; "slow" comes slowly.
        WriteFile(root / "library/4/127.0.0.1_arrows.xml.redirect", "/moved/arrows.xml");
        WriteFile(root / "moved/arrows.xml", "<Dioramix libraryType='IXP'/>");
        std::filesystem::remove(root / "library/4/127.0.0.1_slow.xml");
        // Large and slow enough that a test can cancel it while it is still arriving.
        WriteFile(root / "library/4/127.0.0.1_slow.xml.slow", std::string(200000, 's'));
        WriteFile(root / "library/4/index.txt", index);
    }

    void Offer(const std::string& name, int revision, const std::string& title) {
        index += name + "\t" + std::to_string(revision) + "\t" + title + "\tOnline\tIXP\n";
        WriteFile(root / ("library/4/" + name + ".xml"),
                  "<Dioramix libraryType='IXP' libraryTitle='" + title + "'/>");
        WriteFile(root / ("library/4/" + name + ".png"), "png of " + title);
    }

    // Handles the posted messages until the queue is idle again or `until`
    // says so.
    void Pump(const std::function<bool()>& until = {}) {
        // The condition is checked before each message, so the loop stops with the next message
        // still unhandled.
        while (queue_.IsDownloading() && !(until && until())) {
            const auto m = messages.Next(20s);
            // A failed ASSERT leaves only this helper, not the test that called it. It keeps a
            // missing message from being dereferenced.
            ASSERT_TRUE(m) << "no message while downloading";
            queue_.OnMessage(m->message, m->wParam, m->lParam);
        }
    }

    TempFolder root, data;
    LoopbackServer server{root.Path()};
    std::string index;
    MessageQueue messages;
    Frame frame;
    Library local{Library::Local, data.Path()};
    Library cache{Library::Cache, data.Path()};
    Library online{Library::Online, "", server.Host()};
    GetWebFile downloader{messages.Poster()};
    DownloadQueue queue_{frame, local, cache, online, downloader, messages.Poster()};
};

} // namespace

// Showing the offer brings the thumbnails and index into the cache but not the image files
// themselves. A second request must be served from what is already there.
TEST_F(Downloads, OfferFetchesThumbnailsIntoTheCacheOnce) {
    ASSERT_TRUE(queue_.ShowOnlineLibrary());
    EXPECT_EQ(frame.panes.front(), DownloadQueue::DownloadPane);
    Pump();
    EXPECT_EQ(frame.panes.back(), DownloadQueue::OnlinePane);
    EXPECT_EQ(Names(cache.Items()),
              (std::vector<std::string>{"127.0.0.1_maps", "127.0.0.1_arrows", "127.0.0.1_slow"}));
    EXPECT_EQ(ReadFile(data / "librarycache/127.0.0.1_maps.png"), "png of Maps");
    EXPECT_FALSE(std::filesystem::exists(data / "librarycache/127.0.0.1_maps.xml"));
    EXPECT_NE(ReadFile(data / "librarycache/index.txt").find("127.0.0.1_arrows\t1\tArrows\tOnline\tIXP\n"),
              std::string::npos);
    EXPECT_TRUE(queue_.OnlineOfferLoaded());
    // Shown again without fetching.
    const int checks = frame.hostChecks;
    queue_.DownloadMoreImages();
    // An unchanged count shows that the host was not even checked again.
    EXPECT_EQ(frame.hostChecks, checks);
    EXPECT_EQ(frame.panes.back(), DownloadQueue::OnlinePane);
}

// Cancelling in the middle of a batch must keep what has arrived and leave nothing of the
// unfinished item.
TEST_F(Downloads, TwoDownloadedOneCancelledLeavesExactlyTheTwo) {
    ASSERT_TRUE(queue_.ShowOnlineLibrary());
    Pump();
    // The user picks all three; the slow one is cancelled under way.
    ASSERT_TRUE(queue_.DownloadAll(cache.Items(), DownloadQueue::OnlinePane));
    // Stops as soon as the slow item is the current one; by then the other two have been dealt
    // with.
    Pump([&] { return queue_.GetCurrentItem().GetName() == "127.0.0.1_slow"; });
    // Gives the worker time to get into the transfer, so that the cancel meets a running download.
    std::this_thread::sleep_for(150ms);
    queue_.OnCancelDownload();
    // The queue is idle straight after the cancel, without waiting for the worker's last message.
    EXPECT_FALSE(queue_.IsDownloading());
    EXPECT_EQ(queue_.GetState(), DownloadQueue::State::Canceled);
    EXPECT_EQ(frame.progress, 10);
    EXPECT_EQ(Names(local.Items()), (std::vector<std::string>{"127.0.0.1_maps", "127.0.0.1_arrows"}));
    // This is the content from the moved address, so the redirect was followed.
    EXPECT_EQ(ReadFile(data / "library/127.0.0.1_arrows.xml"), "<Dioramix libraryType='IXP'/>");
    EXPECT_EQ(ReadFile(data / "library/127.0.0.1_maps.png"), "png of Maps");
    EXPECT_FALSE(std::filesystem::exists(data / "library/127.0.0.1_slow.xml"));
    // The cache keeps only what was not downloaded.
    EXPECT_EQ(Names(cache.Items()), (std::vector<std::string>{"127.0.0.1_slow"}));
    // The cancelled worker's own end arrives later and changes nothing.
    const auto late = messages.End(nullptr, 5s);
    // Without a message there is nothing to dereference below, so the test must stop here.
    ASSERT_TRUE(late);
    EXPECT_EQ(late->message, WM_DOWNLOAD_FINISHED);
    queue_.OnMessage(late->message, late->wParam, late->lParam);
    // Had the late message been taken for a current one, the state would now be different.
    EXPECT_EQ(queue_.GetState(), DownloadQueue::State::Canceled);
    EXPECT_EQ(Names(local.Items()), (std::vector<std::string>{"127.0.0.1_maps", "127.0.0.1_arrows"}));
    // No temporary file stays in the library.
    for (const auto& entry : std::filesystem::directory_iterator(data / "library"))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

// The offer holds revision 2 of "maps" against the local 1, so it must be replaced. The user's
// image must survive although its name is offered with a higher revision.
TEST_F(Downloads, UpdateFetchesNewerItemsButNeverTheUsersOwn) {
    LibraryItem old("127.0.0.1_maps");
    old.SetRevision(1);
    old.SetTitle("Maps old");
    old.SetCategory("Online");
    // Type 2 is "IXP", the type the offer's index lines give.
    old.SetType(2);
    local.AddItem(old);
    // A user image whose name the host also offers, with a higher revision.
    LibraryItem mine("custom_00001");
    mine.SetRevision(1);
    mine.SetTitle("Mine");
    mine.SetCategory("User Images");
    mine.SetType(2);
    local.AddItem(mine);
    WriteFile(data / "library/custom_00001.xml", "<Dioramix libraryTitle='Mine'/>");
    // Revision 9 against 1 would call for an update if the revision alone decided.
    Offer("custom_00001", 9, "Theirs");
    WriteFile(root / "library/4/index.txt", index);
    // A fresh online library and a queue of its own read the index just written. Pump drives the
    // fixture's queue_, so the loop below handles the messages for this one.
    Library online2(Library::Online, "", server.Host());
    DownloadQueue update(frame, local, cache, online2, downloader, messages.Poster());
    ASSERT_TRUE(update.UpdateLibraryImages());
    while (update.IsDownloading()) {
        const auto m = messages.Next(20s);
        ASSERT_TRUE(m);
        update.OnMessage(m->message, m->wParam, m->lParam);
    }
    EXPECT_EQ(update.GetState(), DownloadQueue::State::Finished);
    EXPECT_EQ(local.Get("127.0.0.1_maps")->GetRevision(), 2);
    EXPECT_EQ(ReadFile(data / "library/127.0.0.1_maps.png"), "png of Maps");
    EXPECT_EQ(local.Get("custom_00001")->GetTitle(), "Mine");
    EXPECT_EQ(ReadFile(data / "library/custom_00001.xml"), "<Dioramix libraryTitle='Mine'/>");
    // The "no updates" text must not appear when something was updated.
    EXPECT_TRUE(frame.messages.empty());
}

// With nothing to fetch, both operations succeed without starting a download: the update tells the
// user so, and the offer goes straight to its pane.
TEST_F(Downloads, NothingNewSaysSoAndAnEmptyOfferShowsAtOnce) {
    // Everything offered is held already.
    for (const auto& name : {"127.0.0.1_maps", "127.0.0.1_arrows", "127.0.0.1_slow"}) {
        LibraryItem item(name);
        // Above the offered revisions 2, 1 and 1, so no item counts as newer.
        item.SetRevision(5);
        item.SetTitle(name);
        item.SetCategory("Online");
        local.AddItem(item);
    }
    const size_t panes = frame.panes.size();
    ASSERT_TRUE(queue_.UpdateLibraryImages());
    EXPECT_FALSE(queue_.IsDownloading());
    EXPECT_EQ(frame.messages, (std::vector<std::string>{"No updates are available."}));
    EXPECT_EQ(frame.panes.size(), panes);
    ASSERT_TRUE(queue_.ShowOnlineLibrary());
    // The whole list is compared, so the download pane must not have been shown even briefly.
    EXPECT_EQ(frame.panes, (std::vector<int>{DownloadQueue::OnlinePane}));
}

// Both failures come before any transfer, so no pane changes and the queue stays idle.
TEST_F(Downloads, AnUnreachableHostOrUnwritableIndexChangesNothing) {
    frame.hostAnswers = false;
    EXPECT_FALSE(queue_.ShowOnlineLibrary());
    frame.hostAnswers = true;
    // Without its folder the cache index can't be written.
    std::filesystem::remove_all(data / "librarycache");
    EXPECT_FALSE(queue_.ShowOnlineLibrary());
    // One message for two failed calls: the unreachable host adds none here.
    EXPECT_EQ(frame.messages, (std::vector<std::string>{"Unable to open file for writing."}));
    EXPECT_TRUE(frame.panes.empty());
    EXPECT_FALSE(queue_.IsDownloading());
}

// The files vanish after the offer was loaded, so the queue meets the gaps only while downloading.
TEST_F(Downloads, FilesTheHostDoesNotHaveArePassedOver) {
    ASSERT_TRUE(queue_.ShowOnlineLibrary());
    Pump();
    std::filesystem::remove(root / "library/4/127.0.0.1_maps.xml");
    std::filesystem::remove(root / "library/4/127.0.0.1_arrows.png");
    // The cache lists the items in the order offered, so the first two are "maps" and "arrows".
    std::vector<LibraryItem> two(cache.Items().begin(), cache.Items().begin() + 2);
    ASSERT_TRUE(queue_.DownloadSelected(two, DownloadQueue::OnlinePane));
    Pump();
    // "maps" had no file (404): not taken. "arrows" lacks its thumbnail
    // only: its file arrived, so it is taken.
    EXPECT_EQ(Names(local.Items()), (std::vector<std::string>{"127.0.0.1_arrows"}));
    // Missing files do not make the batch as a whole fail.
    EXPECT_EQ(queue_.GetState(), DownloadQueue::State::Finished);
}

// Each round puts one bad answer before a good item. The good item must arrive, the bad one must
// leave no file, and the user's own image must stay as it was.
TEST_F(Downloads, ABadAnswerForOneItemPassesItOverAndTheQueueGoesOn) {
    // The user's own library holds an item already; the offer's index has
    // damaged lines among the good ones.
    WriteFile(data / "library/index.txt", "mine\t1\tMine\tUser Images\tIXP\n");
    WriteFile(data / "library/mine.xml", "<Dioramix/>");
    local.Load();
    WriteFile(root / "library/4/index.txt",
              index + "no fields at all\n\t\t\t\n127.0.0.1_half\t1\n\x01\x02\x03\n");
    ASSERT_TRUE(queue_.ShowOnlineLibrary());
    Pump();
    // Stops the test if the damaged lines upset the offer, since the items looked up below would
    // then be in doubt.
    ASSERT_EQ(Names(cache.Items()),
              (std::vector<std::string>{"127.0.0.1_maps", "127.0.0.1_arrows", "127.0.0.1_slow"}));
    for (const char* answer : {"/status/500", "/garbage", "/nothing", "/status/404"}) {
        // Names the answer under test in any failure message from this round.
        SCOPED_TRACE(answer);
        // "maps" now answers badly; "slow" arrives after it.
        WriteFile(root / "library/4/127.0.0.1_maps.xml.redirect", answer);
        // The slow variant is replaced by a plain file, so that the rounds run quickly.
        std::filesystem::remove(root / "library/4/127.0.0.1_slow.xml.slow");
        WriteFile(root / "library/4/127.0.0.1_slow.xml", "<Dioramix libraryType='IXP'/>");
        // Copied from the online library, because the cache drops items once they are downloaded.
        const std::vector<LibraryItem> items = {*online.Get("127.0.0.1_maps"), *online.Get("127.0.0.1_slow")};
        ASSERT_TRUE(queue_.DownloadSelected(items, DownloadQueue::OnlinePane));
        Pump();
        EXPECT_EQ(queue_.GetState(), DownloadQueue::State::Finished);
        // The new item stands before the user's own, and the cleanup below relies on that when it
        // takes the front one.
        EXPECT_EQ(Names(local.Items()), (std::vector<std::string>{"127.0.0.1_slow", "mine"}));
        EXPECT_EQ(ReadFile(data / "library/mine.xml"), "<Dioramix/>");
        EXPECT_FALSE(std::filesystem::exists(data / "library/127.0.0.1_maps.xml"));
        // Back as it was for the next answer.
        const LibraryItem arrived = local.Items().front();
        // Files, list entry and saved index all go, so that the next round has to download the
        // item again.
        arrived.DeleteFiles(local.GetFolder());
        local.Remove(arrived);
        ASSERT_TRUE(local.SaveIndex());
        // Checked with ASSERT because a leftover item would make the following rounds meaningless.
        ASSERT_EQ(Names(local.Items()), std::vector<std::string>{"mine"});
    }
}
