/*
 * Exports slides to bitmap files in the session's temporary folder and turns the files into
 * textures, cached by slide id in one map per combination of three flags. GetSlideTexture only
 * makes sure that the files exist; GetSlideBitmapTexture later loads them, finding them by the
 * same generated names, so the flags must agree. lock_ guards the file list and the maps but is
 * released during export and loading, so two threads may do the same work twice.
 */
#include "Server/render/images/SlideTextures.h"

#include "Server/model/Slide.h"
#include "Server/model/base/FileHelpers.h"
#include "Server/model/base/GdiplusHelpers.h"
#include "Server/render/images/Textures.h"

#include <algorithm>
#include <cstdio>

namespace DmRenderer {

// Slide 256 as an animated mask without background but with master gives
// "~slide256_maskAnim_noBkgd.bmp". Animation changes only the mask's name, so both states share
// one picture file. No separator is put between folder and name.
std::string SlideTextures::MakeSlideBitmapName(int slideId, bool mask, bool includeBackground,
                                               bool includesMaster, bool animationActive) {
    char name[128];
    std::snprintf(name, sizeof name, "~slide%d%s%s%s%s.bmp", slideId, mask ? "_mask" : "",
                  mask && animationActive ? "Anim" : "", includeBackground ? "" : "_noBkgd",
                  includesMaster ? "" : "_noMaster");
    return DmData::GetSessionTempFolder() + name;
}

// Gives 0 to 7, one bit per flag: background and animation without master is 1 + 4 = 5. caches_
// needs an entry for each.
int SlideTextures::CacheIndex(bool includeBackground, bool includesMaster, bool animationActive) {
    return (includeBackground ? 1 : 0) + (includesMaster ? 2 : 0) + (animationActive ? 4 : 0);
}

bool SlideTextures::EnsureSlideBitmap(DmData::Slide& slide, bool mask, bool animationActive) {
    const std::string name = MakeSlideBitmapName(slide.GetPpSlideId(), mask, slide.GetIncludeBackground(),
                                                 slide.IncludesMaster(), animationActive);
    {
        std::lock_guard hold(lock_);
        // Both tests count: a file left by someone else is not listed, and a listed one may have
        // been deleted. Either is exported anew.
        if (std::find(bitmapFiles_.begin(), bitmapFiles_.end(), name) != bitmapFiles_.end() &&
            DmData::FileExists(name))
            return true;
    }
    // Counts attempts, failed ones included.
    ++exports_;
    if (!slide.ExportPicture(name, mask))
        return false;
    std::lock_guard hold(lock_);
    // Looked up again because another thread may have added the name while the lock was free.
    if (std::find(bitmapFiles_.begin(), bitmapFiles_.end(), name) == bitmapFiles_.end())
        bitmapFiles_.push_back(name);
    // A texture the missing file left empty is made again from the new one.
    auto& cache = caches_[CacheIndex(slide.GetIncludeBackground(), slide.IncludesMaster(), animationActive)];
    if (auto it = cache.find(slide.GetPpSlideId()); it != cache.end() && it->second == 0)
        cache.erase(it);
    return true;
}

// True means that a texture is cached or that its files are ready to load. A cached 0 does not
// count.
bool SlideTextures::GetSlideTexture(DmData::Slide& slide, bool animationActive) {
    if (!slide.IsLinked())
        return false;
    {
        std::lock_guard hold(lock_);
        const auto& cache =
            caches_[CacheIndex(slide.GetIncludeBackground(), slide.IncludesMaster(), animationActive)];
        if (auto it = cache.find(slide.GetPpSlideId()); it != cache.end() && it->second != 0)
            return true;
    }
    if (!EnsureSlideBitmap(slide, false, animationActive))
        return false;
    // The mask is needed only where the background is left out.
    return !slide.ExcludesBackground() || EnsureSlideBitmap(slide, true, animationActive);
}

// Returns 0 if a needed file cannot be loaded; a missing mask fails the whole texture rather than
// giving an unmasked one.
unsigned SlideTextures::MakeSlideTexture(int slideId, bool withMask, bool includeBackground,
                                         bool includesMaster, bool animationActive) {
    const std::string pictureFile =
        MakeSlideBitmapName(slideId, false, includeBackground, includesMaster, animationActive);
    const std::unique_ptr<GdiplusBitmap> picture = LoadGdiplusBitmap(pictureFile);
    if (!picture)
        return 0;
    if (!withMask)
        return MakeTextureFromPictures(0.0f, picture.get(), nullptr);
    const std::unique_ptr<GdiplusBitmap> mask = LoadGdiplusBitmap(
        MakeSlideBitmapName(slideId, true, includeBackground, includesMaster, animationActive));
    return mask ? MakeTextureFromPictures(0.0f, picture.get(), mask.get()) : 0;
}

// A failure is cached as 0 too, so it is not retried on each call; EnsureSlideBitmap drops that
// entry after a new export.
unsigned SlideTextures::GetSlideBitmapTexture(int slideId, bool withMask, bool includeBackground,
                                              bool includesMaster, bool animationActive) {
    const int index = CacheIndex(includeBackground, includesMaster, animationActive);
    {
        std::lock_guard hold(lock_);
        if (auto it = caches_[index].find(slideId); it != caches_[index].end())
            return it->second;
    }
    const unsigned texture =
        MakeSlideTexture(slideId, withMask, includeBackground, includesMaster, animationActive);
    std::lock_guard hold(lock_);
    caches_[index][slideId] = texture;
    return texture;
}

// Deleting textures needs their GL context. Without it the ids are only forgotten; the bitmap
// files stay either way.
void SlideTextures::Release(bool contextCurrent) {
    std::lock_guard hold(lock_);
    for (auto& cache : caches_) {
        if (contextCurrent)
            for (auto& [id, texture] : cache)
                DeleteTexture(texture);
        cache.clear();
    }
}

// Removes just the files listed here; cached textures are untouched.
void SlideTextures::DeleteBitmapFiles() {
    std::lock_guard hold(lock_);
    for (const std::string& file : bitmapFiles_)
        std::remove(file.c_str());
    bitmapFiles_.clear();
}

// Includes entries of 0, the failed loads.
std::size_t SlideTextures::TextureCount() const {
    std::lock_guard hold(lock_);
    std::size_t count = 0;
    for (const auto& cache : caches_)
        count += cache.size();
    return count;
}

} // namespace DmRenderer
