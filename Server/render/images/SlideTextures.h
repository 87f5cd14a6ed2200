#pragma once
#include <array>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace DmData {
class Slide;
}

namespace DmRenderer {

// The pictures of linked slides: bitmap files written by the presentation
// (once per slide and form while the renderer is attached) and the textures
// made from them (until the next reset). Textures are kept per slide id in
// eight caches, one per combination of background, master shapes and
// animation.
//
// Threads: GetSlideTexture runs on the user-interface thread while the
// components prepare (the presentation is driven from there); the texture
// operations on the rendering thread with its GL context current.
class SlideTextures {
public:
    SlideTextures() = default;
    SlideTextures(const SlideTextures&) = delete;
    SlideTextures& operator=(const SlideTextures&) = delete;

    // The bitmap file of a slide's picture or mask: "~slide<id>" in the
    // session's temporary folder, with "_mask", "Anim" (a mask while the
    // scene animates), "_noBkgd" and "_noMaster" as they apply.
    static std::string MakeSlideBitmapName(int slideId, bool mask, bool includeBackground,
                                           bool includesMaster, bool animationActive);

    // True when the linked slide has a texture, or its bitmap files (with
    // the mask when it leaves out its background) exist or could be
    // exported now; false for a slide that is not linked.
    bool GetSlideTexture(DmData::Slide& slide, bool animationActive);
    // The cached texture, else one made from the bitmap files and cached
    // (also when it is 0: the files are missing).
    unsigned GetSlideBitmapTexture(int slideId, bool withMask, bool includeBackground, bool includesMaster,
                                   bool animationActive);

    // Deletes every texture (with the GL context current), or only forgets
    // them when the context that held them is gone.
    void Release(bool contextCurrent);
    // Deletes the bitmap files written since the last deletion.
    void DeleteBitmapFiles();

    const std::vector<std::string>& GetBitmapFiles() const { return bitmapFiles_; }
    std::size_t TextureCount() const;
    int ExportCount() const { return exports_; }

private:
    static int CacheIndex(bool includeBackground, bool includesMaster, bool animationActive);
    bool EnsureSlideBitmap(DmData::Slide& slide, bool mask, bool animationActive);
    static unsigned MakeSlideTexture(int slideId, bool withMask, bool includeBackground, bool includesMaster,
                                     bool animationActive);

    mutable std::mutex lock_;
    std::array<std::map<int, unsigned>, 8> caches_;
    std::vector<std::string> bitmapFiles_;
    int exports_ = 0;
};

} // namespace DmRenderer
