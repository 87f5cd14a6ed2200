#include "Panel/library/DownloadQueue.h"

#include "Panel/library/GetWebFile.h"
#include "Panel/library/LibrarySettings.h"
#include "Panel/library/LibraryStrings.h"

namespace DioramixPanel {

DownloadQueue::DownloadQueue(DownloadFrame& frame, Library& local, Library& cache, Library& online,
                             GetWebFile& downloader, MessagePoster post)
    : frame_(frame), local_(local), cache_(cache), online_(online), downloader_(downloader),
      post_(std::move(post)) {}

bool DownloadQueue::SaveLibraryIndexes(bool both) {
    if (!local_.SaveIndex() || (both && !cache_.SaveIndex())) {
        frame_.ShowMessage(LibraryStrings::CannotWrite);
        return false;
    }
    return true;
}

void DownloadQueue::DownloadMoreImages() {
    if (onlineOfferLoaded_)
        frame_.ShowPane(OnlinePane);
    else
        ShowOnlineLibrary();
}

bool DownloadQueue::ShowOnlineLibrary() {
    if (IsDownloading() || !frame_.CheckLibraryHost() || !SaveLibraryIndexes(true))
        return false;
    const auto offer = cache_.CollectDownloads(online_, local_);
    queue_.assign(offer.begin(), offer.end());
    return StartDownload(FetchOffer, true, OnlinePane);
}

bool DownloadQueue::UpdateLibraryImages() {
    if (IsDownloading())
        return false;
    if (!local_.SaveIndex()) {
        frame_.ShowMessage(LibraryStrings::CannotWrite);
        return false;
    }
    if (local_.SyncFolder()) {
        local_.SaveIndex();
        frame_.RefillLocalGallery();
    }
    if (!frame_.CheckLibraryHost())
        return false;
    updatesFound_ = false;
    const auto offer = cache_.CollectDownloads(online_, local_);
    queue_.assign(offer.begin(), offer.end());
    return StartDownload(UpdateImages, true, frame_.CurrentPane());
}

bool DownloadQueue::DownloadSelected(const std::vector<LibraryItem>& items, int returnPane) {
    if (IsDownloading() || !SaveLibraryIndexes(true))
        return false;
    queue_.assign(items.begin(), items.end());
    return !queue_.empty() && StartDownload(DownloadSelection, false, returnPane);
}

bool DownloadQueue::DownloadAll(const std::vector<LibraryItem>& items, int returnPane) {
    if (IsDownloading() || !SaveLibraryIndexes(true))
        return false;
    queue_.assign(items.begin(), items.end());
    return !queue_.empty() && StartDownload(DownloadEverything, false, returnPane);
}

bool DownloadQueue::DownloadContextItem(const LibraryItem& item, int returnPane) {
    if (IsDownloading())
        return false;
    queue_.assign(1, item);
    return StartDownload(DownloadSelection, false, returnPane);
}

bool DownloadQueue::StartDownload(int command, bool offer, int returnPane) {
    if (!frame_.CheckLibraryHost()) {
        queue_.clear();
        return false;
    }
    command_ = command;
    offer_ = offer;
    returnPane_ = returnPane;
    nextItem_ = true;
    canceled_ = false;
    finished_.clear();
    if (!queue_.empty()) {
        state_ = State::Fetching;
        awaiting_ = true;
        kickOff_ = true;
        awaitedTransfer_ = 0;
        post_(WM_DOWNLOAD_NEXT, 0, 0);
        frame_.SetProgress(0);
        frame_.ShowPane(DownloadPane);
    } else {
        FinishDownload();
    }
    return true;
}

bool DownloadQueue::OnMessage(int message, std::uintptr_t wParam, std::uintptr_t lParam) {
    if (message == WM_DOWNLOAD_PROGRESS) {
        if (awaiting_ && lParam == awaitedTransfer_)
            frame_.SetProgress(static_cast<int>(wParam));
        return true;
    }
    if (message != WM_DOWNLOAD_NEXT && message != WM_DOWNLOAD_FINISHED)
        return false;
    // The end of a transfer given up, or of none: nothing to do.
    if (!awaiting_ || lParam != awaitedTransfer_)
        return true;
    awaiting_ = false;
    if (message == WM_DOWNLOAD_NEXT)
        OnDownloadNext();
    else
        OnDownloadFinished();
    return true;
}

void DownloadQueue::OnDownloadNext() {
    if (kickOff_)
        kickOff_ = false;
    else if (offer_ || !nextItem_)
        finished_.push_back(current_);
    if (!queue_.empty())
        DownloadNext();
    else
        FinishDownload();
}

void DownloadQueue::OnDownloadFinished() {
    if (canceled_)
        queue_.clear();
    if (!queue_.empty()) {
        // A failed main file is fetched again; a failed thumbnail is passed
        // over (its item has left the queue).
        nextItem_ = true;
        DownloadNext();
    } else {
        FinishDownload();
    }
}

void DownloadQueue::OnCancelDownload() {
    if (state_ != State::Fetching)
        return;
    downloader_.Cancel();
    canceled_ = true;
    // Handled as a failed transfer at once; the worker's own end message,
    // when it comes, names a transfer no longer awaited.
    awaiting_ = false;
    kickOff_ = false;
    OnDownloadFinished();
}

void DownloadQueue::DownloadNext() {
    const std::string host = LibrarySettings::HostName(online_.GetHost());
    // Copies from a folder end at once; the queue posts their end itself.
    const MessagePoster none = [](int, std::uintptr_t, std::uintptr_t) {};
    while (!queue_.empty()) {
        if (nextItem_)
            current_ = queue_.front();
        // An online item never replaces the user's own item of that name.
        const LibraryItem* held = local_.Get(current_.GetName());
        const bool clash = !offer_ && held && !held->IsFromOnlineLibrary(host);
        bool begun = false;
        if (!clash) {
            if (offer_)
                begun = current_.FetchThumbnail(cache_.GetFolder(), downloader_, none);
            else if (nextItem_)
                begun = current_.FetchItemFile(local_.GetFolder(), downloader_, none);
            else
                begun = current_.FetchThumbnail(local_.GetFolder(), downloader_, none);
        }
        if (begun) {
            awaiting_ = true;
            if (current_.GetSource().IsOnline()) {
                awaitedTransfer_ = downloader_.CurrentTransfer();
            } else {
                awaitedTransfer_ = ++copies_ | (std::uint64_t{1} << 63);
                post_(WM_DOWNLOAD_NEXT, 0, awaitedTransfer_);
            }
            if (offer_) {
                queue_.pop_front();
            } else if (nextItem_) {
                nextItem_ = false;
            } else {
                queue_.pop_front();
                nextItem_ = true;
            }
            frame_.UpdatePaneControls();
            return;
        }
        // Not begun (no 200, a refused name, a failed copy): the item is
        // passed over and the queue goes on with the next one.
        queue_.pop_front();
        nextItem_ = true;
    }
    FinishDownload();
}

void DownloadQueue::TakeInto(Library& library, const std::vector<LibraryItem>& items) {
    library.AddOrReplaceAll(items);
}

void DownloadQueue::FinishDownload() {
    switch (command_) {
    case FetchOffer:
        TakeInto(cache_, finished_);
        cache_.RemoveContainedIn(local_);
        cache_.RemoveNotContainedIn(online_);
        cache_.SaveIndex();
        frame_.RefillCacheGallery();
        onlineOfferLoaded_ = !canceled_;
        frame_.ShowPane(OnlinePane);
        state_ = canceled_ ? State::Canceled : State::Finished;
        current_ = LibraryItem();
        return;
    case UpdateImages:
        if (offer_) {
            updatesFound_ = !finished_.empty();
            if (updatesFound_) {
                TakeInto(cache_, finished_);
                cache_.RemoveContainedIn(local_);
                cache_.RemoveNotContainedIn(online_);
                cache_.SaveIndex();
                frame_.RefillCacheGallery();
            }
            if (!canceled_) {
                current_ = LibraryItem();
                if (!frame_.CheckLibraryHost()) {
                    state_ = State::Idle;
                    return;
                }
                const auto updates = local_.CollectUpdates(online_);
                queue_.assign(updates.begin(), updates.end());
                StartDownload(UpdateImages, false, returnPane_);
                return;
            }
        } else if (!finished_.empty()) {
            TakeInto(local_, finished_);
            local_.SaveIndex();
            frame_.RefillLocalGallery();
        } else if (!canceled_ && !updatesFound_) {
            state_ = State::Idle;
            current_ = LibraryItem();
            frame_.ShowMessage(LibraryStrings::NoUpdates);
            return;
        }
        break;
    case DownloadSelection:
    case DownloadEverything:
        TakeInto(local_, finished_);
        local_.SaveIndex();
        frame_.RefillLocalGallery();
        cache_.RemoveContainedIn(local_);
        cache_.SaveIndex();
        frame_.RefillCacheGallery();
        break;
    default:
        break;
    }
    state_ = canceled_ ? State::Canceled : State::Finished;
    current_ = LibraryItem();
    frame_.SetProgress(10);
    frame_.UpdatePaneControls();
}

} // namespace DioramixPanel
