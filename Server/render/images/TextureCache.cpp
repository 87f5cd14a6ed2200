/*
 * Keeps one GL texture per stored picture name: a hit returns at once, a miss looks up the picture
 * and its mask, builds the texture and remembers it until the release.
 */
#include "Server/render/images/TextureCache.h"

#include "Server/model/base/GdiplusHelpers.h"
#include "Server/render/images/Textures.h"

namespace DmRenderer {

unsigned TextureCache::GetPictureTexture(const std::string& name, const std::string& maskName,
                                         const PictureFinder& find) {
    if (auto it = pictures_.find(name); it != pictures_.end())
        return it->second;
    const GdiplusBitmap* picture = find && !name.empty() ? find(name) : nullptr;
    if (!picture)
        return 0;
    const GdiplusBitmap* mask = maskName.empty() ? nullptr : find(maskName);
    const unsigned texture = MakeTextureFromPictures(0.0f, picture, mask);
    // The key leaves out the mask, so the first mask used for a name stays until the release.
    pictures_[name] = texture;
    return texture;
}

void TextureCache::Release(bool contextCurrent) {
    if (contextCurrent) {
        for (auto& [name, texture] : pictures_)
            DeleteTexture(texture);
    }
    pictures_.clear();
}

} // namespace DmRenderer
