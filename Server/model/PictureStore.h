#pragma once
#include "Server/powerpoint/PptWrappers.h"

#include <set>
#include <string>

namespace DmData {

// The named pictures that the items of a scene use, kept as tagged picture
// shapes on the presentation's hidden data slide or linked as files.
//
// This holds what the scene drives now; loading, storing and naming of
// pictures come with the store's completion. Until then it holds no
// pictures, so nothing is ever unstored.
class PictureStore {
public:
    PictureStore() = default;
    PictureStore(const PictureStore&) = delete;
    PictureStore& operator=(const PictureStore&) = delete;
    virtual ~PictureStore();

    // Drops the loaded pictures; the data-slide index stays.
    virtual void Clear();
    // Rebuilds the index of the data slide's pictures when the presentation
    // changed.
    virtual void IndexDataSlide(const PptSlide& dataSlide);
    // Loads the named pictures: linked files, then the data slide's (which
    // may be empty).
    virtual void LoadPictures(const PptSlide& dataSlide, const std::set<std::string>& names);
    // Some named picture is loaded, no file link, and not on the data slide.
    virtual bool HasUnstoredPictures(const std::set<std::string>& names) const;
    // Writes those pictures to the data slide; true when one was written.
    virtual bool StorePictures(const PptSlide& dataSlide, const std::set<std::string>& names);
};

} // namespace DmData
