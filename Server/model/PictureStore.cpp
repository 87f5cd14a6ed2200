/*
 * Keeps decoded pictures in memory by name and exchanges them with tagged shapes on a data slide.
 * Names with the file link prefix are read from disk, while other pictures are stored as shapes
 * whose tag holds the name. IndexDataSlide maps stored names to shape positions and has to run
 * before loading or storing, because both consult that index to learn what the slide holds.
 * Storing pictures or deleting unused ones drops the index, and automation failures are shown in a
 * message box instead of reaching the caller.
 */
#include "Server/model/PictureStore.h"

#include "Platform/automation/DispatchException.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/base/FileHelpers.h"
#include "Server/model/base/GdiplusHelpers.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/powerpoint/PPHelperGeometry.h"
#include "Server/powerpoint/PPHelperShapes.h"
#include "Server/powerpoint/PPHelperSlides.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace DmData {

namespace {

constexpr const char* PictureTag = "Dioramix-Picture";
constexpr const char* FileLinkPrefix = "_file ";
// Must match the prefix, trailing space included: cutting 6 characters from "_file a.png" leaves
// "a.png".
constexpr std::size_t FileLinkPrefixLength = 6;

void ShowFailure(const std::exception& failure) {
    DmControl::GetMessageBoxService().ShowMessage(failure.what(), DmControl::MbOk | DmControl::MbIconError);
}

void ShowRefusal(const std::string& text) {
    DmControl::GetMessageBoxService().ShowMessage(text, DmControl::MbOk | DmControl::MbIconWarning);
}

std::string ResolveLinkPath(const std::string& path) {
    return MakeAbsolutePath(PPHelper::GetActivePresentationPath(), path);
}

// Why a linked picture file is not read; empty when it may be read. Links
// come with descriptions from tags, the clipboard and downloaded libraries,
// so only regular local files of a bounded size are read.
std::string CheckLinkedFile(const std::string& path) {
    // Tested before the first file system call, so a path with either prefix is turned down
    // without being looked up.
    if (path.rfind("//", 0) == 0 || path.rfind("\\\\", 0) == 0)
        return "it is not a local file";
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status))
        return "it does not exist";
    if (!std::filesystem::is_regular_file(status))
        return "it is not a regular file";
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // The shift turns bytes into whole megabytes for the message; 3145728 >> 20 is 3.
    if (ec || size > PictureStore::MaxLinkedFileSize)
        return "it is larger than " + std::to_string(PictureStore::MaxLinkedFileSize >> 20) + " MB";
    return {};
}

// The picture of a linked file; null, with a message, when the file is
// refused or holds no picture.
std::unique_ptr<DmRenderer::GdiplusBitmap> LoadLinkedPicture(const std::string& given) {
    const std::string path = ResolveLinkPath(given);
    const std::string refusal = CheckLinkedFile(path);
    if (!refusal.empty()) {
        ShowRefusal("The picture file \"" + path + "\" is not loaded: " + refusal + ".");
        return nullptr;
    }
    std::unique_ptr<DmRenderer::GdiplusBitmap> picture = DmRenderer::LoadGdiplusBitmap(path);
    if (!picture)
        ShowRefusal("The file \"" + path + "\" does not hold a picture that can be read.");
    return picture;
}

std::string GetTag(const PptShape& shape) {
    return shape.GetTags().GetItem(PictureTag);
}

} // namespace

PictureStore::~PictureStore() {
    std::lock_guard lock(mutex_);
    pictures_.clear();
}

bool PictureStore::IsFileLink(const std::string& name) {
    // With start position 0, rfind can match only at the beginning, which makes this a prefix
    // test.
    return name.rfind(FileLinkPrefix, 0) == 0;
}

void PictureStore::Clear() {
    std::lock_guard lock(mutex_);
    pictures_.clear();
}

void PictureStore::ForgetIndex() {
    dataSlideIndex_.clear();
    // Without this, IndexDataSlide would take the same presentation as already indexed and leave
    // the index empty.
    identity_.clear();
}

void PictureStore::BuildIndex(const PptShapes& shapes) {
    dataSlideIndex_.clear();
    const long count = shapes.GetCount();
    // Positions count from 1, and untagged shapes use up a position without being entered: for the
    // tags "", "sky", "sky" the index holds sky at 2.
    for (long i = 1; i <= count; ++i) {
        const std::string name = GetTag(shapes.GetItem(i));
        if (!name.empty())
            dataSlideIndex_.emplace(name, i); // the first of equal names stays
    }
}

void PictureStore::IndexDataSlide(const PptSlide& dataSlide) {
    try {
        PptPresentation presentation = PPHelper::GetActivePresentation(PPHelper::GetApplication());
        if (!presentation || !dataSlide)
            return;
        const std::string fullName = presentation.GetFullName();
        // The index is reused while the presentation's full name stays the same. An empty name
        // never counts as a match, since identity_ is also empty when there is no index.
        if (fullName == identity_ && !identity_.empty())
            return;
        identity_ = fullName;
        BuildIndex(dataSlide.GetShapes());
    } catch (const Automation::Exception& failure) {
        ShowFailure(failure);
    }
}

void PictureStore::LoadPictures(const PptSlide& dataSlide, const std::set<std::string>& names) {
    // Linked files need no data slide, so they load even when it is missing. They are read again
    // on each call and replace the picture held, with null if the file is refused, whereas stored
    // pictures already in memory are left alone.
    LoadFilePictures(names);
    if (!dataSlide)
        return;
    try {
        LoadStoredPictures(dataSlide.GetShapes(), names);
    } catch (const Automation::Exception& failure) {
        ShowFailure(failure);
    }
}

// Uses the same test as StorePictures to pick pictures; the two have to change together, or this
// would announce work that StorePictures skips.
bool PictureStore::HasUnstoredPictures(const std::set<std::string>& names) const {
    for (const std::string& name : names) {
        auto it = pictures_.find(name);
        if (it != pictures_.end() && it->second.picture && !it->second.fileLink &&
            !dataSlideIndex_.count(name))
            return true;
    }
    return false;
}

bool PictureStore::StorePictures(const PptSlide& dataSlide, const std::set<std::string>& names) {
    if (!dataSlide)
        return false;
    int stored = 0;
    // The index is not updated inside the loop; because names is a set, no name can still be
    // stored twice in one call.
    for (const std::string& name : names) {
        auto it = pictures_.find(name);
        if (it == pictures_.end() || !it->second.picture || it->second.fileLink ||
            dataSlideIndex_.count(name))
            continue;
        // The picture travels through a temporary PNG, since AddPicture takes a file name. If
        // saving fails, whatever was written is removed and the next name is tried.
        const std::string file = MakeTempFileName();
        if (file.empty() || !DmRenderer::SaveGdiplusImage(it->second.picture.get(), file, "image/png")) {
            if (!file.empty())
                std::remove(file.c_str());
            continue;
        }
        try {
            PptShape shape;
            try {
                // The 0 and -1 are Office's false and true for linking to the file and saving with
                // the document: the picture is embedded, so the temporary file can go right
                // afterwards.
                shape = dataSlide.GetShapes().AddPicture(file, 0, -1, 0.0f, 0.0f, 0.0f, 0.0f);
            } catch (...) {
                std::remove(file.c_str());
                throw;
            }
            std::remove(file.c_str());
            if (shape) {
                shape.ChangeZOrder(1);
                PPHelper::HideShadow(shape);
                shape.GetTags().Add(PictureTag, name);
                PPHelper::ScaleToOriginalSize(shape, 1.0f);
                ++stored;
            }
        } catch (const Automation::Exception& failure) {
            ShowFailure(failure);
        }
    }
    // New and restacked shapes shift the positions the index holds, so it is dropped until the
    // next IndexDataSlide.
    if (stored > 0)
        ForgetIndex();
    return stored > 0;
}

std::string PictureStore::AddPicture(const std::string& path, bool fileLink,
                                     const std::string& preferredName) {
    std::unique_ptr<DmRenderer::GdiplusBitmap> picture;
    if (fileLink) {
        picture = LoadLinkedPicture(path);
        // The name holds the path as given, not the resolved one, so that a later load resolves it
        // afresh. A file that cannot be loaded still gets an entry, with a null picture, and the
        // name is returned either way.
        const std::string name = FileLinkPrefix + path;
        if (!pictures_.count(name))
            Enter(name, std::move(picture), true);
        return name;
    }
    picture = DmRenderer::LoadGdiplusBitmap(path);
    if (!picture)
        ShowRefusal("The file \"" + path + "\" does not hold a picture that can be read.");
    std::string base = preferredName.empty() ? GetFileName(StripExtension(path)) : preferredName;
    // A leading underscore is kept for links, and LoadStoredPictures skips such names; "_sky"
    // therefore becomes "id _sky".
    if (!base.empty() && base[0] == '_')
        base = "id " + base;
    std::string name = base;
    // A name must be free both on the slide and in memory. With "sky" stored and "sky_2" loaded,
    // the new picture becomes "sky_3".
    for (int counter = 2; dataSlideIndex_.count(name) || pictures_.count(name); ++counter) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "_%d", counter);
        name = base + buffer;
    }
    Enter(name, std::move(picture), false);
    return name;
}

// Replacing an entry destroys the bitmap it held, so pointers that GetPicture returned for that
// name end here.
void PictureStore::Enter(const std::string& name, std::unique_ptr<DmRenderer::GdiplusBitmap> picture,
                         bool fileLink) {
    std::lock_guard lock(mutex_);
    PictureEntry& entry = pictures_[name];
    entry.picture = std::move(picture);
    entry.fileLink = fileLink;
}

// The store keeps ownership; the pointer lasts until the entry is replaced or the store is cleared
// or destroyed. Null means an unknown name or an entry whose picture could not be loaded.
DmRenderer::GdiplusBitmap* PictureStore::GetPicture(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : it->second.picture.get();
}

// On false, width and height are left untouched.
bool PictureStore::GetPictureSize(const std::string& name, int& width, int& height) const {
    DmRenderer::GdiplusBitmap* picture = GetPicture(name);
    if (!picture)
        return false;
    width = picture->Width();
    height = picture->Height();
    return true;
}

int PictureStore::DeleteUnusedPictures(const PptSlide& dataSlide, const std::set<std::string>& used) {
    int deleted = 0;
    try {
        PptPresentation presentation = PPHelper::GetActivePresentation(PPHelper::GetApplication());
        if (!presentation || !dataSlide)
            return 0;
        PptShapes shapes = dataSlide.GetShapes();
        long count = shapes.GetCount();
        for (long i = 1; i <= count; ++i) {
            PptShape shape = shapes.GetItem(i);
            const std::string name = GetTag(shape);
            // Shapes without the picture tag are not the store's own and stay on the slide.
            if (name.empty() || used.count(name))
                continue;
            shape.Delete();
            ++deleted;
            // Deleting moves the later shapes down by one. After removing shape 2 of 3, the old
            // third shape is at 2, so the count drops to 2 and the next pass reads position 2
            // again.
            --count;
            --i;
        }
    } catch (const Automation::Exception& failure) {
        ShowFailure(failure);
    }
    // Done after a failure as well, since some shapes may already be gone by then.
    ForgetIndex();
    return deleted;
}

void PictureStore::LoadFilePictures(const std::set<std::string>& names) {
    for (const std::string& name : names)
        if (IsFileLink(name))
            Enter(name, LoadLinkedPicture(name.substr(FileLinkPrefixLength)), true);
}

PptShape PictureStore::FindStoredShape(const PptShapes& shapes, const std::string& name) {
    // Shapes may have been added, removed or reordered on the data slide
    // since the index was built: a position whose tag no longer names the
    // picture rebuilds the index once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto it = dataSlideIndex_.find(name);
        if (it == dataSlideIndex_.end())
            return PptShape();
        if (it->second <= shapes.GetCount()) {
            PptShape shape = shapes.GetItem(it->second);
            if (shape && GetTag(shape) == name)
                return shape;
        }
        // Suppose sky was indexed at 4 and a shape was inserted before it: the tag at 4 differs,
        // the rebuild finds sky at 5, and the second pass returns it. If the picture has left the
        // slide, the second lookup finds nothing and an empty shape is returned.
        if (attempt == 0)
            BuildIndex(shapes);
    }
    return PptShape();
}

void PictureStore::LoadStoredPictures(const PptShapes& shapes, const std::set<std::string>& names) {
    for (const std::string& name : names) {
        // An entry already in memory is skipped even when its picture is null, so a stored picture
        // that failed to decode is not tried again until the store is cleared.
        if (name.empty() || name[0] == '_' || pictures_.count(name) || !dataSlideIndex_.count(name))
            continue;
        // Declared outside the try block so that the removal at the end of the pass also happens
        // after an automation failure.
        std::string file;
        try {
            PptShape shape = FindStoredShape(shapes, name);
            if (!shape)
                continue;
            file = MakeTempFileName();
            if (file.empty())
                continue;
            if (PPHelper::ExportShapePicture(shape, file))
                Enter(name, DmRenderer::LoadGdiplusBitmap(file), false);
        } catch (const Automation::Exception& failure) {
            ShowFailure(failure);
        }
        if (!file.empty())
            std::remove(file.c_str());
    }
}

} // namespace DmData
