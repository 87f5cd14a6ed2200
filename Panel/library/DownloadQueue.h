#pragma once
#include "Panel/library/Library.h"
#include "Panel/library/LibraryItem.h"
#include "Panel/library/LibraryMessages.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace DioramixPanel {

class GetWebFile;

// What the download queue asks of the panel's main window.
class DownloadFrame {
public:
    virtual ~DownloadFrame() = default;
    // Pings the library host; on no answer offers to try again (the
    // connection dialog). True when the host answered.
    virtual bool CheckLibraryHost() = 0;
    virtual void ShowPane(int pane) = 0;
    virtual int CurrentPane() const = 0;
    virtual void SetProgress(int value) = 0; // 0..10
    virtual void ShowMessage(const std::string& text) = 0;
    virtual void RefillLocalGallery() = 0;
    virtual void RefillCacheGallery() = 0;
    // The download pane shows the state and the current item's title.
    virtual void UpdatePaneControls() = 0;
};

// The panel's online library: fetches the thumbnails of the online offer
// into the cache, downloads chosen items into the local library and updates
// local items the online library has newer, one file at a time through the
// downloader. It runs on the main window's thread and hears of each file's
// end from the messages the downloader posts (OnMessage).
//
// A transfer it has given up (cancelled) may still report its end later;
// such a message names a transfer the queue no longer awaits and is ignored.
class DownloadQueue {
public:
    enum Command {
        FetchOffer = 1007,
        UpdateImages = 1008,
        DownloadSelection = 1010,
        DownloadEverything = 1011
    };
    enum Pane { OnlinePane = 105, DownloadPane = 111 };
    enum class State { Idle, Fetching, Finished, Canceled };

    DownloadQueue(DownloadFrame& frame, Library& local, Library& cache, Library& online,
                  GetWebFile& downloader, MessagePoster post);

    // The commands that fill the queue.
    void DownloadMoreImages();                                                    // 1007
    bool ShowOnlineLibrary();                                                     // action 23
    bool UpdateLibraryImages();                                                   // action 3
    bool DownloadSelected(const std::vector<LibraryItem>& items, int returnPane); // action 24
    bool DownloadAll(const std::vector<LibraryItem>& items, int returnPane);      // action 25
    bool DownloadContextItem(const LibraryItem& item, int returnPane);            // action 26
    void OnCancelDownload();
    void OnDownloadReturn() { frame_.ShowPane(returnPane_); }

    // WM_DOWNLOAD_NEXT, WM_DOWNLOAD_FINISHED, WM_DOWNLOAD_PROGRESS; false for
    // other messages.
    bool OnMessage(int message, std::uintptr_t wParam, std::uintptr_t lParam);

    State GetState() const { return state_; }
    bool IsDownloading() const { return !queue_.empty() || awaiting_; }
    const LibraryItem& GetCurrentItem() const { return current_; }
    bool OnlineOfferLoaded() const { return onlineOfferLoaded_; }
    int GetReturnPane() const { return returnPane_; }

    // Saves the local index (and the cache's with both); a failure shows
    // "Unable to open file for writing." and gives false.
    bool SaveLibraryIndexes(bool both);
    bool StartDownload(int command, bool offer, int returnPane);

private:
    void OnDownloadNext();
    void OnDownloadFinished();
    void DownloadNext();
    void FinishDownload();
    void TakeInto(Library& library, const std::vector<LibraryItem>& items);

    DownloadFrame& frame_;
    Library& local_;
    Library& cache_;
    Library& online_;
    GetWebFile& downloader_;
    MessagePoster post_;

    int command_ = 0;
    bool offer_ = false;
    int returnPane_ = 0;
    LibraryItem current_;
    bool nextItem_ = true;
    bool canceled_ = false;
    std::deque<LibraryItem> queue_;
    std::vector<LibraryItem> finished_;
    bool updatesFound_ = false;
    bool onlineOfferLoaded_ = false;
    State state_ = State::Idle;
    // The end message awaited: of which transfer (0: the kick-off or a copy
    // from a folder).
    bool awaiting_ = false;
    bool kickOff_ = false;
    std::uint64_t awaitedTransfer_ = 0;
    std::uint64_t copies_ = 0;
};

} // namespace DioramixPanel
