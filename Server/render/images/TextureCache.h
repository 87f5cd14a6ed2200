#pragma once
#include <functional>
#include <map>
#include <string>

namespace DmRenderer {

class GdiplusBitmap;

// Finds a stored picture by name; null when the store has none of that name.
using PictureFinder = std::function<const GdiplusBitmap*(const std::string& name)>;

// The rendering thread's textures of stored pictures, one per picture name,
// kept until the next reset of the drawing object. Rendering thread only.
class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of the named picture, with the mask picture (none for an
    // empty mask name) as its opacity: the cached one, or one made from the
    // pictures that `find` gives and cached under the picture's name. 0,
    // and nothing cached, when there is no such picture, so that it is
    // asked for again next time.
    unsigned GetPictureTexture(const std::string& name, const std::string& maskName,
                               const PictureFinder& find);

    // Deletes every texture (with the GL context current), or only forgets
    // them when the context that held them is gone.
    void Release(bool contextCurrent);
    std::size_t Size() const { return pictures_.size(); }

private:
    std::map<std::string, unsigned> pictures_;
};

} // namespace DmRenderer
