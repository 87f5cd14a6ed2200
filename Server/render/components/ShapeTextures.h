#pragma once
#include <atomic>
#include <memory>

namespace DmData {
class DisplayItem;
}

namespace DmRenderer {

class GlReleaseQueue;
class OpenGLRenderingThread;
class ShapeSource;

// The picture-fill and text textures of a shape component. The text bitmap
// is drawn on the user-interface thread while components prepare, kept by
// the shape, and turned into the text texture by the next rebuild on the
// rendering thread; picture textures belong to the rendering thread's cache.
class ShapeTextures {
public:
    // A drag copy never draws text bitmaps of its own.
    explicit ShapeTextures(bool secondary);
    // Queues the text texture for deletion on the rendering thread.
    ~ShapeTextures();
    ShapeTextures(const ShapeTextures&) = delete;
    ShapeTextures& operator=(const ShapeTextures&) = delete;

    // User-interface thread.
    // Any change but a move (hint 1) redraws the text bitmap.
    void Update(int hint);
    // A generated picture always redraws the bitmap first.
    bool NeedsPrepare(ShapeSource& shape, OpenGLRenderingThread& thread);
    void PrepareOnUiThread(ShapeSource& shape, OpenGLRenderingThread& thread);
    // Draws the shape's text bitmap and hands it to the shape (none when the
    // shape does not use a text texture).
    static void BuildTextBitmap(ShapeSource& shape, OpenGLRenderingThread& thread);

    // Rendering thread: the front, back and side textures of the shape,
    // uploading a new text bitmap when one is ready.
    void UpdateTextures(ShapeSource& shape, OpenGLRenderingThread& thread, unsigned& front, unsigned& back,
                        unsigned& side);
    void DeleteTextTexture();
    unsigned GetTextTexture() const { return textTexture_; }

private:
    const bool secondary_;
    std::atomic<bool> bitmapDirty_;
    std::atomic<bool> bitmapReady_{false};
    unsigned textTexture_ = 0;
    std::weak_ptr<GlReleaseQueue> releaseQueue_;
};

} // namespace DmRenderer
