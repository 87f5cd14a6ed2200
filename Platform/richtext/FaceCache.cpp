/*
 * Keeps one shared FontFace per file name and face index, so that a repeated request returns the
 * object opened the first time. One mutex is held for the whole request, so two threads asking for
 * the same new face cannot open it twice. A failed open throws before anything is stored, and a
 * later request tries again.
 */
#include "Platform/richtext/FaceCache.h"

#include "Platform/richtext/FontError.h"
#include "Platform/richtext/FreeTypeLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <mutex>
#include <utility>

namespace RichText {

namespace {

class Cache {
public:
    std::shared_ptr<const FontFace> Get(const std::string& file, int index) {
        std::lock_guard lock(mutex_);
        const auto key = std::make_pair(file, index);
        if (auto it = faces_.find(key); it != faces_.end())
            return it->second;
        if (!library_)
            library_ = std::make_shared<FreeTypeLibrary>();
        FT_Face face = nullptr;
        {
            std::lock_guard libraryLock(library_->Mutex());
            if (FT_New_Face(library_->Get(), file.c_str(), index, &face) != 0)
                throw FontError("The font file \"" + file + "\" could not be opened.");
            // No FontFace owns the raw face yet, so a refused one has to be released by hand
            // before throwing.
            if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
                FT_Done_Face(face);
                throw FontError("The font file \"" + file + "\" holds no outline font.");
            }
        }
        // The library lock has been released here because ~FontFace takes the same mutex, which it
        // would need if storing the face threw.
        auto shared = std::make_shared<const FontFace>(library_, face, file, index);
        faces_.emplace(key, shared);
        return shared;
    }

private:
    std::mutex mutex_;
    std::shared_ptr<FreeTypeLibrary> library_;
    std::map<std::pair<std::string, int>, std::shared_ptr<const FontFace>> faces_;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

} // namespace

std::shared_ptr<const FontFace> FaceCache::Get(const std::string& file, int index) {
    return TheCache().Get(file, index);
}

} // namespace RichText
