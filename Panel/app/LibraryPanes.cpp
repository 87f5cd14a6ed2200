/*
 * Runs the thumbnail strip of the library panes and what starts from it: inserting, removing,
 * adding user images and downloading. Two galleries, local and cache, share one category box and
 * one list; each writes through its own View, which remembers its state and touches the widgets
 * only while shownPane_ names its pane. A chosen thumbnail becomes current_, and the insert panes
 * work on that item until another replaces it. Downloads report from worker threads, and their
 * messages are queued to the window's thread before the queue handles them. The frame must set its
 * current pane before it calls ShowFor.
 */
#include "Panel/app/LibraryPanes.h"

#include "Panel/app/LibraryConnectionDlg.h"
#include "Panel/app/TaskGroupWidget.h"
#include "Panel/core/PanelAutomation.h"
#include "Panel/library/LibrarySettings.h"
#include "Panel/library/LibraryStrings.h"
#include "Panel/library/PingHost.h"
#include "Panel/library/UserImages.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace DioramixPanel {

// A gallery's view: the shared category box and strip, while its pane shows.
class LibraryPanes::View : public GalleryView {
public:
    View(LibraryPanes& owner, int pane) : owner_(owner), pane_(pane) {}

    // Both views write to the same widgets, so each write is guarded by this test; without it a
    // refresh of the hidden gallery would overwrite the visible one.
    bool Active() const { return owner_.shownPane_ == pane_; }
    // The entries are kept even while the view is hidden, and Restore puts them into the box
    // later.
    void SetCategoryEntries(const std::vector<std::string>& entries) override {
        entries_ = entries;
        if (!Active())
            return;
        // Clearing and filling would emit currentIndexChanged, and OnCategory would then filter
        // the gallery by a half-filled box.
        QSignalBlocker block(owner_.category_);
        owner_.category_->clear();
        for (const std::string& e : entries)
            owner_.category_->addItem(QString::fromStdString(e));
        owner_.category_->setCurrentIndex(0);
    }
    void RemoveAllButtons() override {
        buttons_.clear();
        if (Active())
            owner_.strip_->clear();
    }
    // The button is remembered first and drawn only when the pane shows, so a gallery can be
    // filled while hidden.
    void AddButton(const std::string& picture, const std::string&, const std::string& name,
                   const std::string& caption) override {
        buttons_.push_back({picture, name, caption});
        if (Active())
            Show(buttons_.back());
    }
    std::vector<std::string> ButtonNames() const override {
        std::vector<std::string> names;
        for (const Button& b : buttons_)
            names.push_back(b.name);
        return names;
    }
    // A hidden view reports no selection, because the strip's selected items then belong to the
    // other gallery.
    std::vector<std::string> SelectedButtonNames() const override {
        std::vector<std::string> names;
        if (Active())
            for (QListWidgetItem* item : owner_.strip_->selectedItems())
                names.push_back(item->data(Qt::UserRole).toString().toStdString());
        return names;
    }
    // Puts the view's state into the shared widgets.
    void Restore() {
        // This hands the setter its own member; assigning a std::vector to itself leaves it
        // unchanged.
        SetCategoryEntries(entries_);
        owner_.strip_->clear();
        for (const Button& b : buttons_)
            Show(b);
    }

private:
    struct Button {
        std::string picture, name, caption;
    };
    // The name stored under Qt::UserRole is the key by which clicks, the context menu and the
    // selection find the item again; the caption is only shown. An item its gallery does not find
    // gets a button without a tooltip.
    void Show(const Button& b) {
        // A missing picture still gets its button.
        QPixmap picture(QString::fromStdString(b.picture));
        auto* item = new QListWidgetItem(QIcon(picture), QString::fromStdString(b.caption), owner_.strip_);
        item->setData(Qt::UserRole, QString::fromStdString(b.name));
        LibraryItem found;
        LibraryGallery& gallery = pane_ == 105 ? owner_.cache_ : owner_.local_;
        if (gallery.GetItem(b.name, found))
            item->setToolTip(QString::fromStdString(found.GetTitle() + "\nCategory: " + found.GetCategory() +
                                                    "\nType: " + found.GetKindName()));
    }

    LibraryPanes& owner_;
    int pane_;
    std::vector<std::string> entries_;
    std::vector<Button> buttons_;
};

// The members are initialised in the order the class declares them, so host_ is already read when
// online_ is built from it. Moving host_ below online_ in the header would break that.
LibraryPanes::LibraryPanes(Registry::Store& store, const std::string& programFolder, FrameCalls frame,
                           QWidget* parent)
    : QWidget(parent), store_(store), programFolder_(programFolder), frame_(std::move(frame)),
      host_(LibrarySettings::ReadHost(store)),
      local_(Library::Local, LibrarySettings::DataFolder(programFolder)),
      cache_(Library::Cache, LibrarySettings::DataFolder(programFolder)),
      online_(Library::Online, "", host_) {
    setObjectName("libraryStrip");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    category_ = new QComboBox(this);
    category_->setObjectName("libraryCategory");
    layout->addWidget(category_);
    strip_ = new QListWidget(this);
    strip_->setObjectName("libraryThumbnails");
    strip_->setViewMode(QListView::IconMode);
    strip_->setIconSize(QSize(84, 63));
    strip_->setGridSize(QSize(96, 96));
    strip_->setWordWrap(true);
    strip_->setResizeMode(QListView::Adjust);
    strip_->setMovement(QListView::Static);
    strip_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    strip_->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(strip_, 1);
    localView_ = std::make_unique<View>(*this, 104);
    cacheView_ = std::make_unique<View>(*this, 105);
    local_.SetView(localView_.get());
    cache_.SetView(cacheView_.get());
    connect(category_, &QComboBox::currentIndexChanged, this, &LibraryPanes::OnCategory);
    connect(strip_, &QListWidget::customContextMenuRequested, this, &LibraryPanes::OnContextMenu);
    connect(strip_, &QListWidget::itemClicked, this, [this](QListWidgetItem* clicked) {
        // Only a plain click inserts: a click that extends the selection does not.
        if (shownPane_ == 104 && clicked && QApplication::keyboardModifiers() == Qt::NoModifier)
            OnThumbnailClicked(clicked->data(Qt::UserRole).toString().toStdString());
    });
    // The lambda uses queue_, which is created only afterwards. That works because the call is
    // queued and runs from the event loop, after this constructor has returned.
    downloader_ =
        std::make_unique<GetWebFile>([this](int message, std::uintptr_t wParam, std::uintptr_t lParam) {
            // From the worker thread: handled on the window's thread, in order;
            // dropped once the strip is gone.
            QMetaObject::invokeMethod(
                this, [this, message, wParam, lParam] { queue_->OnMessage(message, wParam, lParam); },
                Qt::QueuedConnection);
        });
    // The queue receives the downloader by reference, so the downloader has to exist first.
    // Messages the queue posts to itself take the same queued route and are handled only after the
    // current handler has returned.
    queue_ = std::make_unique<DownloadQueue>(
        *this, local_, cache_, online_, *downloader_,
        [this](int message, std::uintptr_t wParam, std::uintptr_t lParam) {
            QMetaObject::invokeMethod(
                this, [this, message, wParam, lParam] { queue_->OnMessage(message, wParam, lParam); },
                Qt::QueuedConnection);
        });
    hide();
}

LibraryPanes::~LibraryPanes() {
    // The workers end before the libraries they write into.
    queue_.reset();
    // The downloader goes second because the queue was given a reference to it.
    downloader_.reset();
}

// Panes 107 and 109 show the local library too and are treated as 104. For a pane without a strip
// shownPane_ becomes 0, which makes both views inactive and lets OnCategory ignore changes.
void LibraryPanes::ShowFor(int pane, int filter) {
    if (pane == 109 || pane == 107)
        pane = 104;
    if (pane != 104 && pane != 105) {
        shownPane_ = 0;
        hide();
        return;
    }
    shownPane_ = pane;
    LibraryGallery& gallery = Shown();
    // The parameter may have been changed to 104 above, so the frame is asked for its real pane to
    // tell 107 and 109 apart.
    gallery.SetListMode(frame_.currentPane() == 109 || frame_.currentPane() == 107);
    // The refresh comes before Restore, so that Restore works with the view's current entries and
    // buttons.
    gallery.RefreshCategories();
    (pane == 105 ? cacheView_ : localView_)->Restore();
    // With filter 136 on pane 104 the box is searched for "Layouts". If it stands at index 3,
    // setting that index triggers OnCategory(3), which filters the gallery. A category that is not
    // found gives -1 and leaves the first entry chosen.
    const char* category = filter == 136 ? "Layouts" : filter == 60020 ? LibraryStrings::UserImages : nullptr;
    const int entry = category && pane == 104 ? category_->findText(category) : -1;
    if (entry > 0)
        category_->setCurrentIndex(entry); // shows that category
    show();
}

// Index 0, the first entry, and -1, an empty box, both become an empty filter; higher indexes
// filter by the entry's text.
void LibraryPanes::OnCategory(int index) {
    if (!shownPane_)
        return;
    const std::string filter = index <= 0 ? std::string() : category_->itemText(index).toStdString();
    Shown().ShowCategory(filter);
    strip_->setFocus();
}

void LibraryPanes::OnContextMenu(const QPoint& at) {
    QListWidgetItem* clicked = strip_->itemAt(at);
    if (!clicked)
        return;
    LibraryItem item;
    if (!Shown().GetItem(clicked->data(Qt::UserRole).toString().toStdString(), item)) {
        frame_.message("Unable to locate image from the thumbnail button");
        return;
    }
    QMenu menu(this);
    if (shownPane_ == 105) {
        QAction* download = menu.addAction("&Download");
        if (menu.exec(strip_->viewport()->mapToGlobal(at)) == download) {
            // The item is looked up again by name in the online library, so the queue gets that
            // library's entry and not the cached one. A name no longer offered there gives an
            // empty list, and nothing is downloaded.
            std::vector<LibraryItem> one = LibraryGallery::ItemsByNames({item.GetName()}, online_);
            if (!one.empty())
                queue_->DownloadContextItem(one.front(), frame_.previousPane());
        }
        return;
    }
    QAction* insert = menu.addAction("&Insert");
    QAction* remove = menu.addAction("&Remove from library");
    QAction* chosen = menu.exec(strip_->viewport()->mapToGlobal(at));
    if (chosen == insert) {
        current_ = std::make_unique<LibraryItem>(item);
        OnInsert();
        return;
    }
    if (chosen != remove)
        return;
    // An item that came from the configured host is moved to the cache instead of being deleted,
    // so no confirmation is asked. Other items are deleted for good, and only after a yes.
    if (item.IsFromOnlineLibrary(LibrarySettings::HostName(host_))) {
        if (!local_.MoveItemTo(item, cache_))
            frame_.message(LibraryStrings::CannotWrite);
    } else if (frame_.askYesNo(
                   "This will permanantly delete the image from the Library. Are you sure you want to "
                   "continue?")) {
        local_.DeleteItem(item);
    }
    localView_->Restore();
}

void LibraryPanes::DownloadSelected() {
    queue_->DownloadSelected(cache_.GetSelectedItems(online_), frame_.previousPane());
}

void LibraryPanes::DownloadAll() {
    queue_->DownloadAll(cache_.GetShownItems(online_), frame_.previousPane());
}

// False tells the frame that the command is not a library command; MainFrame::OnLink then reports
// the task as unavailable.
bool LibraryPanes::OnCommand(int command) {
    switch (command) {
    case 1019:
        EditInsertedImage();
        return true;
    case 1007:
        queue_->DownloadMoreImages();
        return true;
    case 1026:
        queue_->OnCancelDownload();
        return true;
    case 1033:
        queue_->OnDownloadReturn();
        return true;
    default:
        return false;
    }
}

// Everything that can refuse the picture without writing is asked first: the program, the
// selection, the description check and the name. Then the XML file is written, the thumbnail drawn
// and the gallery entry replaced, in that order, so an entry is not added without its XML file.
void LibraryPanes::AddToUserImages() {
    const Automation::Dispatch app = PanelAutomation::GetPowerPointApp();
    if (app.IsEmpty())
        return;
    const std::string description = UserImages::SelectedPictureDescription(app);
    if (description.empty()) {
        frame_.message("No Dioramix image is selected.");
        return;
    }
    local_.Load();
    LibraryItem item(local_.MakeUniqueName("custom"));
    if (!LibraryItem::CheckDescriptionCanBeStored(description, frame_.askYesNo, frame_.message))
        return;
    QString name;
    // Repeats until the name has a character other than white space. Cancelling leaves the method
    // before any file is written.
    for (;;) {
        bool ok = false;
        name = QInputDialog::getText(this, "Add User Image", "&Name:", QLineEdit::Normal, {}, &ok);
        if (!ok)
            return;
        if (!name.trimmed().isEmpty())
            break;
        frame_.message("Please enter a name.");
    }
    item.SetTitle(name.toStdString());
    item.SetCategory(LibraryStrings::UserImages);
    if (!item.LoadFromDescription(description)) {
        frame_.message(LibraryStrings::NotAdded);
        return;
    }
    if (!item.WriteXmlFile(local_.GetFolder())) {
        frame_.message(LibraryStrings::CannotWrite);
        return;
    }
    // The result is not needed: an item without a thumbnail file still gets a button from
    // View::Show.
    SaveThumbnail(item);
    if (!local_.ReplaceItem(item)) {
        frame_.message(LibraryStrings::CannotWrite);
        return;
    }
    if (frame_.askYesNo(
            "The image has been added to User's Images and the Dioramix Library.\nWould you like to "
            "see the User's Images now?")) {
        // Showing the pane refills the category box through ShowFor, so the index of the user
        // images can be looked up only after it.
        frame_.showPane(104);
        category_->setCurrentIndex(category_->findText(LibraryStrings::UserImages));
    }
}

// Writes the description to a temporary folder, lets the Dioramix1 program render it to a bitmap
// there, and converts that to the gallery's picture format. The folder and its files vanish with
// the QTemporaryDir, on failure as well.
bool LibraryPanes::SaveThumbnail(const LibraryItem& item) {
    // The editor's program draws the description at the thumbnail's size;
    // the picture in the slide is left as it is.
    QTemporaryDir work;
    if (!work.isValid())
        return false;
    const QString description = work.filePath("description.xml");
    const QString bitmap = work.filePath("thumbnail.bmp");
    {
        // The enclosing block closes the file, and so flushes it, before the renderer starts
        // reading it.
        QFile file(description);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(QByteArray::fromStdString(item.GetXml()));
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QProcess render;
    render.setWorkingDirectory(work.path());
    render.start(QString::fromStdString(programFolder_ + "Dioramix1"),
                 {"--render", description, bitmap, "--size", "236x177", "--quality", "2"});
    // Blocks the window for at most 120000 ms, two minutes. A timeout, a crash or an exit code
    // other than 0 each counts as not drawn; a program that cannot be started fails the first test
    // at once.
    const bool drawn = render.waitForFinished(120000) && render.exitStatus() == QProcess::NormalExit &&
                       render.exitCode() == 0;
    QApplication::restoreOverrideCursor();
    QImage picture;
    if (!drawn || !picture.load(bitmap))
        return false;
    const QString target = QString::fromStdString(local_.GetFolder() + item.GetThumbnailName());
    const QString temp = target + ".part";
    // The format is named explicitly because the ".part" suffix gives Qt nothing to choose it by.
    // Writing under a temporary name keeps an old thumbnail intact if saving fails.
    if (!picture.save(temp, item.HasPngThumbnail() ? "PNG" : "JPG")) {
        QFile::remove(temp);
        return false;
    }
    // QFile::rename does not replace an existing file, so the old thumbnail has to go first.
    QFile::remove(target);
    return QFile::rename(temp, target);
}

// An empty host is reported at once and never pinged; otherwise the outcome comes from the loop in
// LibraryConnectionDlg.
bool LibraryPanes::CheckLibraryHost() {
    if (host_.empty()) {
        frame_.message("The online library is not set up: no library host is set.");
        return false;
    }
    const auto ping = [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        PingReply reply;
        const bool answered =
            PingHost(LibrarySettings::HostName(host_), reply, 5000, 32, LibrarySettings::HostPort(host_));
        // Restored before returning, so that the dialog which may follow does not appear under the
        // wait cursor.
        QApplication::restoreOverrideCursor();
        return answered;
    };
    const auto ask = [this] {
        // A fresh dialog for each question starts with its retry flag false and takes the update
        // page as it is set now.
        LibraryConnectionDlg dialog(nullptr, local_.GetFolder(), LibrarySettings::ReadUpdatePage(store_));
        dialog.exec();
        return dialog.TryAgain();
    };
    return LibraryConnectionDlg::CheckLibraryHost(ping, ask);
}

std::vector<int> LibraryPanes::DownloadGroups() const {
    switch (queue_->GetState()) {
    case DownloadQueue::State::Fetching:
        return {141, 142};
    case DownloadQueue::State::Canceled:
        return {143};
    case DownloadQueue::State::Finished:
        return {144};
    default:
        return {};
    }
}

// The value is kept because the group with the bar may be absent or rebuilt; UpdatePaneControls
// puts it into the new bar. On the range of 0 to 10 a value of 7 fills 70 percent.
void LibraryPanes::SetProgress(int value) {
    progress_ = value;
    if (TaskGroupWidget* g = frame_.group(141))
        if (QProgressBar* bar = g->Progress(1030)) {
            bar->setRange(0, 10);
            bar->setValue(value);
        }
}

void LibraryPanes::UpdatePaneControls() {
    // The frame goes first, as it adds group 141 when the download's state calls for it; the title
    // and the progress can be filled in only then.
    if (frame_.currentPane() == 111)
        frame_.updatePaneControls();
    if (TaskGroupWidget* g = frame_.group(141)) {
        if (auto* name = qobject_cast<QLabel*>(g->Control(1029)))
            name->setText(QString::fromStdString(queue_->GetCurrentItem().GetTitle()));
        SetProgress(progress_);
    }
}

// --- inserting items ---------------------------------------------------------

void LibraryPanes::OnThumbnailClicked(const std::string& name) {
    current_ = std::make_unique<LibraryItem>();
    if (!local_.GetItem(name, *current_)) {
        frame_.message("Unable to locate image from the thumbnail button");
        current_.reset();
        return;
    }
    OnInsert();
}

// Loads current_ and inserts it in one of three ways: an XML item becomes a placeholder for the
// editor, type 5 opens its presentation for choosing slides in pane 113, and any other type
// inserts its default shapes and goes to pane 110. An item that cannot be loaded is dropped, so no
// later step works on it.
void LibraryPanes::OnInsert() {
    if (!current_)
        return;
    PanelPrompts& prompts = *frame_.prompts;
    if (!local_.LoadItem(*current_)) {
        current_.reset();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Showing pane 110 or 113 ends in ShowFor, which sets shownPane_ to 0 and keeps the strip
    // hidden. If no pane was shown, shownPane_ still names the library and the strip returns
    // below.
    hide();
    const LibraryItem item = *current_;
    local_.MoveToFront(item);
    if (current_->IsXmlItem()) {
        frame_.insertPlaceholder(current_->GetTitle(), current_->GetXml(), current_->GetFrameWidth(),
                                 current_->GetFrameHeight());
    } else if (current_->GetType() == 5) {
        if (current_->OpenPresentation(local_.GetFolder(), prompts))
            frame_.showPane(113);
    } else if (current_->OpenPresentation(local_.GetFolder(), prompts) &&
               current_->InsertDefaultSlideShapes(prompts)) {
        // Set before the pane is shown, because showing it calls FillInsertPane, which takes the
        // step from here.
        editingStep_ = 135;
        frame_.showPane(110);
    }
    if (shownPane_)
        show(); // still in the library: nothing was inserted
    QApplication::restoreOverrideCursor();
}

// Adding a group that is present does nothing, so its highlight can change only by removing it
// first. Going from 135 to 136 removes both; the loop puts them back at positions 0 and 1, now
// with 136 highlighted, and leaves 137 alone.
void LibraryPanes::ShowEditingSteps(int step) {
    if (step != editingStep_) {
        // The highlighted header moves with the step.
        frame_.removeGroup(step);
        frame_.removeGroup(editingStep_);
        editingStep_ = step;
    }
    static const char* const captions[] = {"Step 1 - Select Image", "Step 2 - Edit Image", "Step 3 - Finish"};
    for (const int group : {135, 136, 137})
        frame_.addGroup(group, captions[group - 135], group - 135, group == editingStep_);
}

void LibraryPanes::FillInsertPane(int pane) {
    if (!current_)
        return;
    const std::vector<std::string>& names = current_->GetSlideNames();
    if (pane == 110) {
        ShowEditingSteps(editingStep_ ? editingStep_ : 135);
        TaskGroupWidget* g = frame_.group(135);
        QListWidget* list = g ? g->List(1014) : nullptr;
        if (!list)
            return;
        // Filling the list and setting its row must not look like a choice by the user, which
        // OnImageChosen would answer with another insertion.
        QSignalBlocker block(list);
        list->clear();
        for (const std::string& name : names)
            list->addItem(QString::fromStdString(name));
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        // Slides count from 1 and rows from 0: slide 3 is row 2.
        list->setCurrentRow(current_->GetShownSlide() - 1);
        // The pane can be filled repeatedly with the same list; the unique connection keeps one
        // click from being handled twice.
        connect(list, &QListWidget::currentRowChanged, this, &LibraryPanes::OnImageChosen,
                Qt::UniqueConnection);
        // The picture can be edited while the inserted shapes hold it.
        if (TaskGroupWidget* edit = frame_.group(136)) {
            // PowerPoint is asked for the shape only when the item says it has inserted some.
            const bool picture =
                current_->HasInsertedShapes() &&
                !current_->FindInsertedShape(PanelAutomation::GetPowerPointApp(), true, *frame_.prompts)
                     .IsEmpty();
            edit->SetLinkEnabled(1019, picture);
        }
    } else if (pane == 113) {
        TaskGroupWidget* g = frame_.group(151);
        QListWidget* list = g ? g->List(1038) : nullptr;
        if (!list)
            return;
        list->clear();
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        for (const std::string& name : names)
            list->addItem(QString::fromStdString(name));
        // Every slide starts out selected, so inserting without a choice takes them all.
        list->selectAll();
    }
}

// Choosing row 2 asks for slide 3. Nothing happens for row -1, an emptied list, or for the slide
// already shown, which would only be inserted again.
void LibraryPanes::OnImageChosen(int row) {
    if (row < 0 || !current_ || row + 1 == current_->GetShownSlide())
        return;
    chosenImage_ = row + 1;
    // Later: the insertion rebuilds the list.
    frame_.postAction(12);
}

// Runs as action 12, with the slide number OnImageChosen left in chosenImage_. The list is filled
// again afterwards so that its row follows the slide the item now shows.
void LibraryPanes::InsertChosenImage() {
    if (!current_ || chosenImage_ < 1)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    current_->InsertSlideShapes(chosenImage_, *frame_.prompts);
    QApplication::restoreOverrideCursor();
    ShowEditingSteps(135);
    FillInsertPane(110);
}

void LibraryPanes::BackToLibrary() {
    // Cleared before the pane is shown, since the frame passes its filter on to ShowFor.
    frame_.emptyLibraryFilter();
    if (current_)
        current_->RemoveInsertedShapes();
    frame_.showPane(104);
}

void LibraryPanes::EditInsertedImage() {
    ShowEditingSteps(136);
    // The editor opens the selected picture: the one this item inserted.
    if (current_)
        current_->FindInsertedShape(PanelAutomation::GetPowerPointApp(), false, *frame_.prompts);
    frame_.postAction(11);
}

void LibraryPanes::InsertSelectedSlides() {
    if (!current_)
        return;
    const Automation::Dispatch app = PanelAutomation::GetPowerPointApp();
    if (app.IsEmpty())
        return;
    if (!PanelAutomation::IsViewType(app, 1, false) && !PanelAutomation::IsViewType(app, 9, false)) {
        frame_.message("This command will only work in a slide view.");
        return;
    }
    TaskGroupWidget* g = frame_.group(151);
    QListWidget* list = g ? g->List(1038) : nullptr;
    if (list && list->count() > 0) {
        // Rows 0 and 2 selected give the slide numbers 1 and 3.
        std::vector<int> numbers;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected())
                numbers.push_back(i + 1);
        // Read before the insertion, since it is both an argument of it and the slide the view
        // returns to.
        const long current = PanelAutomation::GetCurrentSlideIndex(app);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        current_->InsertSlides(numbers, current, *frame_.prompts);
        QApplication::restoreOverrideCursor();
        // The slides are already inserted here, so a failure to move the view is ignored.
        try {
            const Automation::Dispatch window = app.Wrap(app.Get("ActiveWindow"));
            window.Wrap(window.Get("View")).Call("GotoSlide", {Automation::Variant::Long(current)});
        } catch (const std::exception&) {
        }
    }
    frame_.showPane(101);
}

} // namespace DioramixPanel
