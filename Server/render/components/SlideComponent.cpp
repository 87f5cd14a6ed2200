/*
 * Draws a slide as a textured rectangle or, without a texture, as a white panel with a label.
 * PrepareOnUiThread gathers a key of what the picture depends on and, when it changed, decides
 * whether a texture is wanted and renews the label. Rebuild then runs on the rendering thread,
 * turns that key into a texture and copies the slide's frame, from which Draw works. The label
 * component reads the slide and the texture through its owner, and the two agree by pass which of
 * them draws the label.
 */
#include "Server/render/components/SlideComponent.h"

#include "Server/model/AnimationEffect.h"
#include "Server/model/Context.h"
#include "Server/model/PictureStore.h"
#include "Server/model/Reporter.h"
#include "Server/model/Scene.h"
#include "Server/model/Slide.h"
#include "Server/model/base/Color.h"
#include "Server/model/base/ColorHelpers.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/base/TextHelpers.h"
#include "Server/render/core/OpenGLRenderingThread.h"
#include "Server/render/drawing/ApplyDisplayProperties.h"

#include <GL/gl.h>

#include <cstdio>

namespace DmRenderer {

namespace {

constexpr unsigned MsgClickToAdd = 1032;
constexpr unsigned MsgSlideNotFound = 1033;
constexpr unsigned MsgPictureNotFound = 1043;
// The label's size in points and the text's points per world unit at text
// factor 1.
constexpr int LabelPoints = 48;
constexpr double PointsPerUnit = 44.0;
// Labels no more than this many pixels high are not drawn.
constexpr double MinimumLabelPixels = 3.0;
// A drag copy is drawn at a quarter of the slide's opacity.
constexpr double GhostOpacity = 0.25;

bool IsPicking(int passType) {
    return passType == kPassPick || passType == kPassPickFlagged;
}

// A slide that is in no scene counts as not animated.
bool AnimationActive(DmData::Slide& slide) {
    DmData::Scene* scene = slide.GetScene();
    return scene && scene->GetAnimationEffect().IsActive();
}

} // namespace

// ---- the label ----

SlideTextComponent::SlideTextComponent(SlideComponent& owner, bool secondary)
    : Component(!secondary), owner_(owner), secondary_(secondary) {}

// SlideComponent::Draw asks this same question and leaves the label out when the answer is yes, so
// the label is not drawn twice.
bool SlideTextComponent::IsDrawnInPass(int passType) const {
    return passType == kPassCameraMove && IsVisible() && drawnSeparately_;
}

bool SlideTextComponent::IsDrawnInShapePass(int passType) const {
    return !IsPicking(passType);
}

// Layout is repeated only on a change. The placeholder test comes first, so a slide that is both
// placeholder and linked shows the placeholder text.
void SlideTextComponent::UpdateLabel(bool changed) {
    if (!changed)
        return;
    DmData::Slide& slide = owner_.GetSlide();
    if (slide.IsPlaceholder()) {
        label_ = DmControl::LoadResourceString(MsgClickToAdd);
    } else if (slide.IsLinked()) {
        // The resource string serves as the format and must hold exactly one integer conversion,
        // for the slide id. Results longer than 127 characters are cut.
        char text[128];
        std::snprintf(text, sizeof text, DmControl::LoadResourceString(MsgSlideNotFound).c_str(),
                      slide.GetPpSlideId());
        label_ = text;
    } else {
        label_ = DmControl::LoadResourceString(MsgPictureNotFound);
    }
    // A factor of zero or less counts as 1, which also keeps the division below valid.
    const double factor = slide.GetTextFactor() > 0.0 ? slide.GetTextFactor() : 1.0;
    // The right axis reaches from the centre to the edge, hence the 2. The width is divided by the
    // factor because the factor is applied again in drawing: an axis of length 4 and a factor of 2
    // give a layout width of 4.
    block_.Layout(DmData::BuildRtf(label_, "swiss", "Arial", LabelPoints),
                  2.0 * slide.GetRightAxis().Length() / factor);
    Update(0);
}

void SlideTextComponent::UpdateFrame(bool drawnSeparately) {
    DmData::Slide& slide = owner_.GetSlide();
    drawnSeparately_ = drawnSeparately;
    centre_ = slide.GetCenter();
    right_ = slide.GetRightAxis();
    up_ = slide.GetUpAxis();
    normal_ = slide.GetNormal();
    // Distance from the centre to a corner: perpendicular axes of lengths 3 and 4 give 5.
    radius_ = (up_ + right_).Length();
    textFactor_ = slide.GetTextFactor() > 0.0 ? slide.GetTextFactor() : 1.0;
    if (const DmData::DisplayProperties* p = slide.GetDisplayProperties())
        properties_ = *p;
    // Despite its name the value works as an opacity, where 1.0 is solid: 0.8 with a drag factor
    // of 0.25 becomes 0.2.
    properties_.SetTransparency(properties_.GetTransparency() * transparencyFactor_);
}

void SlideTextComponent::Rebuild(OpenGLRenderingThread& thread) {
    // A drag copy is left out: it takes its frame in SlideComponent::BeginDragDisplay, and a
    // rebuild must not overwrite it.
    if (!secondary_)
        UpdateFrame(thread.GetOptions().textureFonts && thread.GetOptions().transparency);
}

void SlideTextComponent::DrawLabel(OpenGLRenderingThread& thread, int passType) {
    if (block_.lines.empty())
        return;
    const double size = LabelPoints / PointsPerUnit;
    // The size is 48 / 44, about 1.09 units. At a scale of 2.7 in both directions that is about
    // 2.9 pixels and the label is skipped; at 2.8 in either direction it is about 3.05 and is
    // drawn.
    if (size * screenScaleX_ <= MinimumLabelPixels && size * screenScaleY_ <= MinimumLabelPixels)
        return;
    TextRenderer::Pass pass = thread.GetTextPass();
    pass.passType = passType;
    thread.GetTextRenderer().DrawTextOnFace(pass, centre_, up_, normal_, 0.0, block_, textFactor_,
                                            properties_);
}

// IsDrawnInPass does not look at the texture, so a slide that has its picture is turned away here.
void SlideTextComponent::Draw(OpenGLRenderingThread& thread, int passType) {
    if (IsPicking(passType) || owner_.GetTexture() != 0)
        return;
    DrawLabel(thread, passType);
}

// ---- the slide ----

SlideComponent::SlideComponent(DmData::Slide& slide, bool secondary)
    : Component(!secondary), slide_(slide), text_(std::make_unique<SlideTextComponent>(*this, secondary)),
      secondary_(secondary) {}

SlideComponent::~SlideComponent() = default;

// The set gets a plain pointer; the slide component remains the owner.
void SlideComponent::CollectChildComponents(DmData::ComponentSet& components) {
    components.insert(text_.get());
}

// The texture name is dropped, not deleted, as it came from the rendering thread's textures.
// Clearing cacheValid_ makes the next preparation count as a change even if the key is equal.
void SlideComponent::Invalidate() {
    texture_ = 0;
    cacheValid_ = false;
    textureWanted_ = false;
    Component::Invalidate();
}

// Picking ignores transparency. A slide without its background can be seen through whatever its
// opacity. For the rest, the draft and best image passes act as if the transparency option were
// on.
bool SlideComponent::IsTransparentInPass(int passType) const {
    if (IsPicking(passType))
        return false;
    if (slide_.ExcludesBackground())
        return true;
    const bool transparency =
        passType == kPassDraftImage || passType == kPassBestImage ? true : useTransparency_;
    return transparency && properties_.GetTransparency() < 1.0;
}

void SlideComponent::PrepareOnUiThread(OpenGLRenderingThread& thread) {
    Key key;
    key.slideId = slide_.GetPpSlideId();
    key.includeBackground = slide_.GetIncludeBackground();
    key.includesMaster = slide_.IncludesMaster();
    key.pictureId = slide_.GetPictureId();
    key.maskId = slide_.GetPictureMaskId();
    key.animationActive = AnimationActive(slide_);
    key.excludesBackground = slide_.ExcludesBackground();
    const bool changed = !cacheValid_ || !(key == key_);
    if (changed) {
        key_ = key;
        // A slide with neither picture nor id (-1) also counts as wanted. Rebuild then finds no
        // source and leaves the texture at 0, so the label is drawn, but the message below is not
        // reported.
        if (!key.pictureId.empty() || key.slideId == -1)
            textureWanted_ = true;
        else
            textureWanted_ = thread.GetSlideTextures().GetSlideTexture(slide_, key.animationActive);
        cacheValid_ = true;
    }
    // Has to come before the report, which sends the label's text.
    text_->UpdateLabel(changed);
    // A linked slide without picture says so once per change.
    if (changed && !textureWanted_ && !secondary_)
        if (DmData::Scene* scene = slide_.GetScene())
            if (DmControl::Context* context = scene->GetContext())
                if (DmControl::Reporter* reporter = context->GetReporter())
                    reporter->AddMessage(text_->GetLabel());
}

void SlideComponent::Rebuild(OpenGLRenderingThread& thread) {
    useTransparency_ = thread.GetOptions().transparency;
    // Starts from none, so that a picture which cannot be had leads to the labelled panel and not
    // to an old texture.
    texture_ = 0;
    if (textureWanted_) {
        if (!key_.pictureId.empty()) {
            DmData::Scene* scene = slide_.GetScene();
            const PictureFinder find = [scene](const std::string& name) -> const GdiplusBitmap* {
                return scene ? scene->GetPictureStore().GetPicture(name) : nullptr;
            };
            texture_ = thread.GetTextures().GetPictureTexture(key_.pictureId, key_.maskId, find);
        } else if (key_.slideId != -1) {
            // Reads the key, not the slide, so the texture matches the state that was prepared on
            // the user-interface thread.
            texture_ = thread.GetSlideTextures().GetSlideBitmapTexture(
                key_.slideId, key_.excludesBackground, key_.includeBackground, key_.includesMaster,
                key_.animationActive);
        }
        cropped_ = slide_.GetCropFractions(cropLeft_, cropTop_, cropRight_, cropBottom_);
    }
    if (!secondary_)
        UpdateFrame();
    text_->Update(0);
}

void SlideComponent::UpdateFrame() {
    centre_ = slide_.GetCenter();
    right_ = slide_.GetRightAxis();
    up_ = slide_.GetUpAxis();
    normal_ = slide_.GetNormal();
    // The corners run round the edge from the bottom left; DrawQuad and the outline in Draw rely
    // on this order.
    corners_ = {slide_.GetBottomLeft(), slide_.GetBottomRight(), slide_.GetTopRight(), slide_.GetTopLeft()};
    radius_ = (up_ + right_).Length();
    if (const DmData::DisplayProperties* p = slide_.GetDisplayProperties())
        properties_ = *p;
    // White replaces the slide's own fill colour, in the copy only.
    properties_.SetFillColor(DmData::Color(DmData::MakeRgb(255, 255, 255)));
    properties_.SetTransparency(properties_.GetTransparency() * transparencyFactor_);
}

// The factors must be set before the UpdateFrame calls, which multiply them in. The label gets
// false because a drag copy's label is drawn with the slide.
void SlideComponent::BeginDragDisplay() {
    if (secondary_) {
        transparencyFactor_ = GhostOpacity;
        UpdateFrame();
        text_->SetTransparencyFactor(GhostOpacity);
        text_->UpdateFrame(false);
    }
    text_->BeginDragDisplay();
    Component::BeginDragDisplay();
}

void SlideComponent::EndDragDisplay() {
    text_->EndDragDisplay();
    Component::EndDragDisplay();
}

void SlideComponent::DrawQuad(OpenGLRenderingThread& thread, bool textured) const {
    // Crop fractions count from the top edge and texture coordinates from the bottom, hence the
    // 1.0 minus. With a top of 0.25 and a bottom of 1, the texture runs from 0.0 to 0.75.
    if (textured && cropped_)
        thread.TexQuad(corners_[0], corners_[1], corners_[2], corners_[3], cropLeft_, 1.0 - cropBottom_,
                       cropRight_, 1.0 - cropTop_);
    else
        thread.Quad(corners_[0], corners_[1], corners_[2], corners_[3], textured);
}

// Culling is off so that the slide shows from both sides, and each way out must call ApplyCulling
// to restore it.
void SlideComponent::Draw(OpenGLRenderingThread& thread, int passType) {
    glDisable(GL_CULL_FACE);
    if (IsPicking(passType)) {
        // Registered before the quad, so that the hit belongs to this slide. Plain geometry is
        // enough, and the whole rectangle can be hit.
        thread.RegisterPickable(&slide_);
        DrawQuad(thread, false);
        thread.ApplyCulling();
        return;
    }
    for (ApplyDisplayProperties a(thread, properties_, texture_); a.NextPass();) {
        thread.Normal(normal_);
        // A slide with a texture gets no label, not even in its untextured passes.
        if (a.IsTexturedPass() || texture_ != 0) {
            DrawQuad(thread, a.IsTexturedPass());
        } else if (text_->IsDrawnInPass(passType)) {
            DrawQuad(thread, false);
        } else if (IsTransparentInPass(passType)) {
            // See-through panels do without the depth steps of the last branch.
            DrawQuad(thread, false);
            text_->DrawLabel(thread, passType);
        } else {
            // The label lies on the panel without fighting it for depth.
            glDepthMask(GL_FALSE);
            DrawQuad(thread, false);
            text_->DrawLabel(thread, passType);
            glDepthMask(GL_TRUE);
            // Panel and label left no depth behind. Drawing the panel again with colour writes off
            // adds only its depth, so that things drawn later behind it stay hidden. Both masks
            // must be back on afterwards.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            DrawQuad(thread, false);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        }
    }
    // The outline follows the four corners, and is left out when ApplyFillColor returns false.
    if (properties_.HasLine() && thread.ApplyFillColor(properties_.LineAsFill()))
        thread.DrawTube({corners_[0], corners_[1], corners_[2], corners_[3]}, true, false, properties_,
                        false);
    thread.ApplyCulling();
}

} // namespace DmRenderer
