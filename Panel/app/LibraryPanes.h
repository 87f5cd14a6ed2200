#pragma once
#include "Panel/core/PanelAutomation.h"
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
        // A group of the bar: added (nothing when present) or removed.
        std::function<TaskGroupWidget*(int group, const std::string& caption, int position, bool special)>
            addGroup;
        std::function<void(int)> removeGroup;
        std::function<void(int)> postAction;
        std::function<void()> emptyLibraryFilter;
        // A placeholder with the description that the editor opens; true
        // when the editor was started.
        std::function<bool(const std::string& name, const std::string& xml, double width, double height)>
            insertPlaceholder;
        PanelPrompts* prompts = nullptr;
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

    // Inserting items: the thumbnail of a name clicked, the Insert command
    // on the current item, and the steps of the image and slide panes
    // (110, 113): actions 12, 13, 14 and the link "Edit the 3D image".
    void OnThumbnailClicked(const std::string& name);
    void OnInsert();
    void InsertChosenImage();
    void BackToLibrary();
    void InsertSelectedSlides();
    void EditInsertedImage();
    // Adds the groups of pane 110 or 113 and fills their lists.
    void FillInsertPane(int pane);
    LibraryItem* CurrentItem() { return current_.get(); }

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
    void ShowEditingSteps(int step);
    void OnImageChosen(int row);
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
    std::unique_ptr<LibraryItem> current_;
    int editingStep_ = 0;
    int chosenImage_ = 0;
    std::unique_ptr<GetWebFile> downloader_;
    std::unique_ptr<DownloadQueue> queue_;
};

} // namespace DioramixPanel
