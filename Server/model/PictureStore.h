#pragma once
#include "Server/model/base/GdiplusHelpers.h"
#include "Server/powerpoint/PptWrappers.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace DmData {

// The named pictures that the items of a scene use. A stored picture lives
// as a picture shape on the presentation's hidden data slide, tagged
// "Dioramix-Picture" with its name; a file link ("_file " and the path) is
// read from its file on every load and never copied into the presentation.
// Changes come from the user-interface thread; lookups also come from the
// rendering thread, so the maps are guarded.
class PictureStore {
public:
    // The largest picture file a file link reads.
    static constexpr std::uintmax_t MaxLinkedFileSize = 64u << 20;

    PictureStore() = default;
    PictureStore(const PictureStore&) = delete;
    PictureStore& operator=(const PictureStore&) = delete;
    virtual ~PictureStore();

    // Drops the loaded pictures; the data-slide index stays.
    virtual void Clear();
    // Rebuilds the index of the data slide's pictures when the active
    // presentation is another one than the index was built for.
    virtual void IndexDataSlide(const PptSlide& dataSlide);
    // Loads the named pictures: file links, then the data slide's (which
    // may be empty).
    virtual void LoadPictures(const PptSlide& dataSlide, const std::set<std::string>& names);
    // Some named picture is loaded, no file link, and not on the data slide.
    virtual bool HasUnstoredPictures(const std::set<std::string>& names) const;
    // Writes those pictures to the data slide; true when one was written.
    virtual bool StorePictures(const PptSlide& dataSlide, const std::set<std::string>& names);
    // Loads the picture file and enters it under a new name, which it
    // returns; the picture may be null when the file cannot be read.
    virtual std::string AddPicture(const std::string& path, bool fileLink, const std::string& preferredName);
    // The loaded picture of the name, owned by the store; null when none.
    virtual DmRenderer::GdiplusBitmap* GetPicture(const std::string& name) const;
    // False when there is no picture of the name.
    virtual bool GetPictureSize(const std::string& name, int& width, int& height) const;
    // Deletes the data slide's pictures whose names are not used; returns
    // how many were deleted.
    virtual int DeleteUnusedPictures(const PptSlide& dataSlide, const std::set<std::string>& used);
    // (Re)loads the file links among the names.
    virtual void LoadFilePictures(const std::set<std::string>& names);
    // Loads the stored pictures among the names that are not loaded yet.
    virtual void LoadStoredPictures(const PptShapes& shapes, const std::set<std::string>& names);

    // True for the name of a file link.
    static bool IsFileLink(const std::string& name);

private:
    struct PictureEntry {
        std::unique_ptr<DmRenderer::GdiplusBitmap> picture;
        bool fileLink = false;
    };

    void ForgetIndex();
    void BuildIndex(const PptShapes& shapes);
    // The shape of the data slide holding the named picture, found through
    // the index and checked against its tag; empty when none.
    PptShape FindStoredShape(const PptShapes& shapes, const std::string& name);
    void Enter(const std::string& name, std::unique_ptr<DmRenderer::GdiplusBitmap> picture, bool fileLink);

    mutable std::mutex mutex_;
    std::map<std::string, PictureEntry> pictures_;
    std::map<std::string, long> dataSlideIndex_;
    std::string identity_;
};

} // namespace DmData
