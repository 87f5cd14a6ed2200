/*
 * Asks for a picture file to open or save and turns the answer into a path, a link flag or a MIME
 * type. The open and save functions each build a FileDialogRequest and hand it to RunFileDialog,
 * which reports cancelling as a result of -1. Filter indexes count from 1, and the filter lists,
 * the preselected indexes and the MIME table depend on each other's order. The Insert Picture
 * command uses the open dialog and passes its answer to a new drawing state.
 */
#include "Server/editor/dialogs/PictureFileDialogs.h"

#include "Server/editor/states/DrawShapeState.h"
#include "Server/model/Context.h"
#include "Server/model/base/FileHelpers.h"
#include "Server/model/base/StringTable.h"
#include "Server/powerpoint/PPHelperSlides.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>
#include <cctype>

namespace DmView {

namespace {

std::string Text(unsigned id) {
    return DmControl::LoadResourceString(id);
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Qt's form of a filter: the description with its patterns, blank-separated.
QString QtFilter(const std::pair<std::string, std::string>& filter) {
    // Any bracketed tail of the description is cut before the patterns are added, so they don't
    // show twice: "JPEG (*.jpg)" with "*.jpg;*.jpeg" becomes "JPEG (*.jpg *.jpeg)". A bracket at
    // position 0 is left, as cutting there would empty the text.
    QString description = QString::fromStdString(filter.first);
    const QString patterns = QString::fromStdString(filter.second).replace(';', ' ');
    const int paren = description.lastIndexOf('(');
    if (paren > 0)
        description = description.left(paren).trimmed();
    return description + " (" + patterns + ")";
}

} // namespace

// ShowOpenPictureDialog preselects the second entry by number, so the combined picture filter must
// stay there.
FilterList OpenPictureFilters() {
    return {
        {Text(1800), "*.*"},          {Text(1801), "*.emf;*.wmf;*.jpg;*.jpeg;*.png;*.bmp;*.gif;*.tif;*.tiff"},
        {Text(1802), "*.emf"},        {Text(1803), "*.wmf"},
        {Text(1804), "*.jpg;*.jpeg"}, {Text(1807), "*.png"},
        {Text(1805), "*.bmp"},        {Text(1806), "*.gif"},
        {Text(1808), "*.tif;*.tiff"}};
}

// The order must match the types in SavePictureMimeType, which maps the chosen index by position.
FilterList SavePictureFilters(bool gifOnly) {
    if (gifOnly)
        return {{Text(1806), "*.gif"}};
    return {{Text(1806), "*.gif"},
            {Text(1804), "*.jpg;*.jpeg"},
            {Text(1807), "*.png"},
            {Text(1808), "*.tif;*.tiff"},
            {Text(1805), "*.bmp"}};
}

FileDialogResult RunFileDialog(const FileDialogRequest& request) {
    QFileDialog dialog;
    // Qt's own dialog is a widget with a layout, which the code below needs to add the "Open as"
    // row.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setSizeGripEnabled(true);
    QStringList filters;
    for (const auto& filter : request.filters)
        filters << QtFilter(filter);
    dialog.setNameFilters(filters);
    if (request.firstFilter >= 1 && request.firstFilter <= filters.size())
        dialog.selectNameFilter(filters[request.firstFilter - 1]);
    if (!request.path.empty()) {
        const QFileInfo at(QString::fromStdString(request.path));
        if (at.isDir())
            dialog.setDirectory(at.absoluteFilePath());
        else {
            // If the folder is missing, the dialog keeps its default folder but still offers the
            // file name.
            if (at.dir().exists())
                dialog.setDirectory(at.absolutePath());
            dialog.selectFile(at.fileName());
        }
    }
    QComboBox* choices = nullptr;
    if (!request.openChoices.empty()) {
        // The open button's drop-down: how the chosen file is used.
        choices = new QComboBox(&dialog);
        choices->setObjectName("openChoice");
        // Combo box entries have no mnemonics, so an ampersand would show as a plain character.
        for (const std::string& choice : request.openChoices)
            choices->addItem(QString::fromStdString(choice).remove('&'));
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            const int row = grid->rowCount();
            grid->addWidget(new QLabel("Open as:", &dialog), row, 0);
            grid->addWidget(choices, row, 1);
        }
    }
    FileDialogResult result;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return result;
    result.path = dialog.selectedFiles().front().toStdString();
    // A filter not found gives -1 from indexOf and so 0 here, which no 1-based index uses.
    result.filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    result.result = choices ? choices->currentIndex() : 0;
    return result;
}

// Acts on entry 2, the relative link. When no relative form exists, the result drops to 1, an
// absolute link, and path stays as it was.
void ResolveLinkChoice(int& result, std::string& path, const std::string& folder) {
    if (result != 2)
        return;
    const std::string relative = DmData::MakeRelativePath(folder, path, false);
    if (relative.empty())
        result = 1;
    else
        path = relative;
}

bool ShowOpenPictureDialog(std::string& path, bool& isLink, bool offerLinks, const std::string& folder) {
    FileDialogRequest request;
    request.open = true;
    request.path = path.empty() ? folder : path;
    request.filters = OpenPictureFilters();
    request.firstFilter = 2;
    if (offerLinks) {
        request.openChoices = {Text(1028), Text(1029)};
        // Offered last and only with a folder, so that position 2 always means a relative link and
        // the first two positions never shift.
        if (!folder.empty())
            request.openChoices.push_back(Text(1030));
    }
    FileDialogResult r = RunFileDialog(request);
    // Returns before path and isLink are written, so a cancelled dialog leaves the caller's values
    // alone.
    if (r.result < 0)
        return false;
    ResolveLinkChoice(r.result, r.path, folder);
    path = r.path;
    isLink = r.result == 1 || r.result == 2;
    return true;
}

// Index 3 gives "image/png" in the full list, while the GIF-only list accepts just 1.
std::string SavePictureMimeType(bool gifOnly, int filterIndex) {
    if (gifOnly)
        return filterIndex == 1 ? "image/gif" : "";
    static const char* const types[] = {"image/gif", "image/jpeg", "image/png", "image/tiff", "image/bmp"};
    return filterIndex >= 1 && filterIndex <= 5 ? types[filterIndex - 1] : "";
}

std::string WithPictureExtension(const std::string& path, const std::string& mimeType) {
    struct Rule {
        const char* type;
        const char* kept[2];
        const char* added;
    };
    static const Rule rules[] = {{"image/gif", {"gif", nullptr}, ".gif"},
                                 {"image/jpeg", {"jpg", "jpeg"}, ".jpg"},
                                 {"image/png", {"png", nullptr}, ".png"},
                                 {"image/tiff", {"tif", "tiff"}, ".tif"},
                                 {"image/bmp", {"bmp", nullptr}, ".bmp"}};
    // Lower-cased for the comparison alone; the path keeps its own case. For "image/jpeg",
    // "a.JPEG" is returned unchanged, while "a.png" becomes "a.png.jpg", because an extension of
    // another type is kept and added to.
    const std::string extension = Lower(DmData::GetFileExtension(path));
    for (const Rule& rule : rules) {
        if (mimeType != rule.type)
            continue;
        for (const char* kept : rule.kept)
            if (kept && extension == kept)
                return path;
        return path + rule.added;
    }
    // Reached for a type not in the table, including the empty one from an unknown filter index.
    return path;
}

bool ShowSavePictureDialog(bool gifOnly, std::string& path, std::string& mimeType) {
    FileDialogRequest request;
    request.open = false;
    request.path = path.empty() ? "untitled" : path;
    request.filters = SavePictureFilters(gifOnly);
    // Entry 3 of the full save list is PNG; the GIF-only list has a single entry.
    request.firstFilter = gifOnly ? 1 : 3;
    const FileDialogResult r = RunFileDialog(request);
    if (r.result < 0)
        return false;
    // The type must be known first, since it decides the extension added to the path.
    mimeType = SavePictureMimeType(gifOnly, r.filterIndex);
    path = WithPictureExtension(r.path, mimeType);
    return true;
}

void RunInsertPictureCommand() {
    DmControl::Context& context = DmControl::Context::Instance();
    // Done before the dialog opens, so the ready state is entered even if the user then cancels.
    context.EnterReadyState(0);
    std::string path;
    bool link = false;
    if (ShowOpenPictureDialog(path, link, true, PPHelper::GetActivePresentationPath()))
        context.SetState(new DrawShapeState(1, path, link));
}

} // namespace DmView
