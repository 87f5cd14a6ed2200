#pragma once
#include "Panel/library/DownloadQueue.h"
#include "Panel/library/GetWebFile.h"
#include "Panel/library/LibraryGallery.h"
#include "Platform/registry/RegistryStore.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QListWidget;

namespace DioramixPanel {

class TaskGroupWidget;

// The library panes' strip below the task groups: the category box and the
// thumbnails of the local library (pane 104) or of the online offer (pane
// 105), with their context menus, and the online library's downloads (pane
// 111). The frame shows it with a pane and hands it the library commands.
class LibraryPanes : public QWidget, public DownloadFrame {
    Q_OBJECT
public:
    struct FrameCalls {
        std::function<void(int)> showPane;
        std::function<int()> currentPane;
        std::function<int()> previousPane;
        std::function<void()> updatePaneControls;
        std::function<void(const std::string&)> message;
        std::function<bool(const std::string&)> askYesNo;
        std::function<TaskGroupWidget*(int)> group;
    };

    LibraryPanes(Registry::Store& store, const std::string& programFolder, FrameCalls frame,
                 QWidget* parent = nullptr);
    ~LibraryPanes() override;

    // Shows the strip of a library pane (hides it for any other pane) with
    // the category of the filter's string number chosen: 136 "Layouts",
    // 60020 "User Images", any other the first entry.
    void ShowFor(int pane, int filter = 0);
    // The groups pane 111 shows in the download's state.
    std::vector<int> DownloadGroups() const;
    // The library's links (1007, 1026, 1033); true when handled.
    bool OnCommand(int command);
    // Actions 3, 23, 24, 25.
    void UpdateLibraryImages() { queue_->UpdateLibraryImages(); }
    void ShowOnlineLibrary() { queue_->ShowOnlineLibrary(); }
    void DownloadSelected();
    void DownloadAll();
    bool IsDownloading() const { return queue_->IsDownloading(); }
    // Action 4: keeps the selected Dioramix picture as a user image.
    void AddToUserImages();

    LibraryGallery& Local() { return local_; }
    LibraryGallery& Cache() { return cache_; }

    // DownloadFrame
    bool CheckLibraryHost() override;
    void ShowPane(int pane) override { frame_.showPane(pane); }
    int CurrentPane() const override { return frame_.currentPane(); }
    void SetProgress(int value) override;
    void ShowMessage(const std::string& text) override { frame_.message(text); }
    void RefillLocalGallery() override { local_.RefreshCategories(); }
    void RefillCacheGallery() override { cache_.RefreshCategories(); }
    void UpdatePaneControls() override;

private:
    class View;
    void OnCategory(int index);
    void OnContextMenu(const QPoint& at);
    bool SaveThumbnail(const LibraryItem& item);
    LibraryGallery& Shown() { return shownPane_ == 105 ? cache_ : local_; }

    Registry::Store& store_;
    std::string programFolder_;
    FrameCalls frame_;
    std::string host_;
    LibraryGallery local_;
    LibraryGallery cache_;
    Library online_;
    QComboBox* category_ = nullptr;
    QListWidget* strip_ = nullptr;
    std::unique_ptr<View> localView_, cacheView_;
    int shownPane_ = 0;
    int progress_ = 0;
    std::unique_ptr<GetWebFile> downloader_;
    std::unique_ptr<DownloadQueue> queue_;
};

} // namespace DioramixPanel
