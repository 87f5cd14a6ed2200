/*
 * Keeps a shape's text texture in step with its text across two threads. On the user-interface
 * thread Update marks the bitmap dirty, and PrepareOnUiThread takes that mark, has the bitmap
 * drawn into the shape and sets the ready mark. On the rendering thread UpdateTextures takes the
 * ready mark and uploads the bitmap. Both marks are atomic and are taken with exchange, so one
 * mark leads to one drawing or one upload.
 */
#include "Server/render/components/ShapeTextures.h"

#include "Server/model/DisplayItem.h"
#include "Server/model/base/ColorHelpers.h"
#include "Server/model/base/DisplayProperties.h"
#include "Server/model/services/TextTexture.h"
#include "Server/render/components/ShapeSource.h"
#include "Server/render/components/TextComponent.h"
#include "Server/render/core/GlReleaseQueue.h"
#include "Server/render/core/OpenGLRenderingThread.h"
#include "Server/render/images/Textures.h"
#include "Server/render/text/TextBitmap.h"
#include "Server/shapes/TextBox.h"

namespace DmRenderer {

ShapeTextures::ShapeTextures(bool secondary) : secondary_(secondary), bitmapDirty_(!secondary) {}

// A GL texture can only be deleted where the context is current, so the name is queued. The queue
// is held weakly: once it is gone, there is nothing left to do here.
ShapeTextures::~ShapeTextures() {
    if (textTexture_ == 0)
        return;
    if (std::shared_ptr<GlReleaseQueue> queue = releaseQueue_.lock())
        queue->QueueTexture(textTexture_);
}

// A move leaves an earlier mark standing, so a text change followed by a move still redraws.
void ShapeTextures::Update(int hint) {
    if (hint != 1)
        bitmapDirty_ = !secondary_;
}

// The bitmap depends on the pass, since BuildTextBitmap reads the image-pass flag and the texture
// scale from the thread. The mark set here makes the next PrepareOnUiThread draw it again.
bool ShapeTextures::NeedsPrepare(ShapeSource& shape, OpenGLRenderingThread& thread) {
    if (!thread.IsImagePass() || !UsesTextTexture(shape.GetItem()))
        return false;
    bitmapDirty_ = true;
    return true;
}

void ShapeTextures::PrepareOnUiThread(ShapeSource& shape, OpenGLRenderingThread& thread) {
    if (!bitmapDirty_.exchange(false))
        return;
    BuildTextBitmap(shape, thread);
    // Set only after the shape has its new bitmap, so the rendering thread does not take the mark
    // too early. It is also set when the bitmap was removed, which makes UpdateTextures drop the
    // old texture.
    bitmapReady_ = true;
}

void ShapeTextures::BuildTextBitmap(ShapeSource& shape, OpenGLRenderingThread& thread) {
    DmData::DisplayItem& item = shape.GetItem();
    if (!UsesTextTexture(item)) {
        shape.SetTextTexture(nullptr);
        return;
    }
    const std::string pictureId = item.GetPictureId();
    TextBitmapRequest request;
    request.picture = pictureId.empty() ? nullptr : shape.FindStoredPicture(pictureId);
    request.rtf = item.GetRtf();
    request.width = item.GetTextWidth();
    request.height = item.GetTextHeight();
    const double wrap = item.GetTextWrapWidth();
    // Takes 0.3 off the wrap width without going negative: 5.0 gives 4.7, while 0.3 or less gives
    // 0.0.
    request.textWidth = wrap > 0.3 ? wrap - 0.3 : 0.0;
    item.GetTextOffset(request.marginLeft, request.marginTop);
    request.verticalAlignment = 1;
    item.GetVerticalAlignment(request.verticalAlignment);
    const DmData::Color fill = item.GetFillColor();
    request.colour = fill.GetRgb();
    request.textScale = item.GetTextFactor();
    request.picturePass = thread.IsImagePass();
    request.pictureScale = thread.GetTextTextureScale();

    // Text too close to the fill in colour takes the fill's contrasting colour.
    const DmData::DisplayProperties* properties = item.GetDisplayProperties();
    // The limit is exclusive: a distance of 95 changes the text colour, 96 keeps it. An unset fill
    // has nothing to contrast with.
    if (properties && properties->GetEnsureTextContrast() && fill.IsSet() &&
        DmData::RgbMaxChannelDistance(item.GetFontColor().GetRgb(), fill.GetRgb()) < 96) {
        DmData::Color contrast = fill;
        contrast.SetContrast(1.0);
        contrast.Resolve();
        // The hidden text box recolours the whole text, so colours of single words are lost too.
        // Only the request's RTF changes; the item keeps its own.
        DmData::TextBox::HiddenInstance box = DmData::TextBox::GetHiddenInstanceWithRtf(request.rtf);
        box->SelectAll();
        box->SetSelectionColor(contrast.GetRgb());
        request.rtf = box->GetRtf();
    }
    shape.SetTextTexture(MakeTextBitmap(request).release());
}

// The caller's front is read as well as written: while the text texture is in use and no new
// bitmap is ready, front keeps the value passed in.
void ShapeTextures::UpdateTextures(ShapeSource& shape, OpenGLRenderingThread& thread, unsigned& front,
                                   unsigned& back, unsigned& side) {
    releaseQueue_ = thread.GetReleaseQueue();
    DmData::DisplayItem& item = shape.GetItem();
    const bool uses = UsesTextTexture(item);
    const std::string pictureId = item.GetPictureId();
    const auto find = [&shape](const std::string& name) { return shape.FindStoredPicture(name); };
    if (!pictureId.empty() && !uses) {
        DeleteTextTexture();
        front = back = thread.GetTextures().GetPictureTexture(pictureId, "", find);
        side = item.GetPictureWrap() ? front : 0;
        return;
    }
    side = 0;
    // With a text texture the picture goes to the back and, when wrapped, the sides; the front
    // comes from the text bitmap, whose request carries the picture.
    if (!pictureId.empty()) {
        back = thread.GetTextures().GetPictureTexture(pictureId, "", find);
        side = item.GetPictureWrap() ? back : 0;
    } else {
        back = 0;
        if (!uses)
            front = 0;
    }
    // A new bitmap replaces the texture; after the GL objects were dropped
    // (a reset) the bitmap the shape still keeps is uploaded again.
    const bool ready = bitmapReady_.exchange(false);
    if (ready || (uses && textTexture_ == 0 && !secondary_)) {
        // Cleared first, so that front names no deleted texture when the text is being edited or
        // the shape has no bitmap.
        front = 0;
        DeleteTextTexture();
        if (uses && !item.IsTextEditing()) {
            if (const TextTexture* bitmap = shape.GetTextTexture()) {
                textTexture_ = TextureFromBitmap(*bitmap, 0.0f);
                front = textTexture_;
            }
        }
    }
}

// Deletes at once, so it belongs on the rendering thread, unlike the destructor, which queues.
void ShapeTextures::DeleteTextTexture() {
    DeleteTexture(textTexture_);
}

} // namespace DmRenderer
