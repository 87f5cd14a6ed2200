#pragma once
#include "Server/model/base/DisplayProperties.h"
#include "Server/model/base/Vertex.h"
#include "Server/render/components/Component.h"
#include "Server/shapes/TextBlock.h"

#include <array>
#include <memory>
#include <string>

namespace DmData {
class Slide;
}

namespace DmRenderer {

class SlideComponent;

// The text a slide shows where it has no picture: "Click to add content"
// on an empty slide, "Slide #n not found" on a linked one whose picture
// cannot be had, "Picture file not found" on a picture slide. The slide
// component owns it and draws it on its rectangle, except in camera-move
// passes with texture fonts and transparency on, when it is drawn on its
// own.
class SlideTextComponent : public Component {
public:
    SlideTextComponent(SlideComponent& owner, bool secondary);

    DmData::Vertex GetCenter() const override { return centre_; }
    double GetRadius() const override { return radius_; }
    bool IsDrawnInPass(int passType) const override;
    bool IsTransparentInPass(int) const override { return true; }
    void Draw(OpenGLRenderingThread& thread, int passType) override;

    // Chooses and lays out the label when changed (user-interface thread).
    void UpdateLabel(bool changed);
    bool IsDrawnInShapePass(int passType) const;
    void UpdateFrame(bool drawnSeparately);
    // Draws the label on the slide, whatever the pass.
    void DrawLabel(OpenGLRenderingThread& thread, int passType);
    const std::string& GetLabel() const { return label_; }
    void SetTransparencyFactor(double factor) { transparencyFactor_ = factor; }

protected:
    void Rebuild(OpenGLRenderingThread& thread) override;

private:
    SlideComponent& owner_;
    const bool secondary_;
    std::string label_;
    DmData::TextBlock block_;
    DmData::Vertex centre_, right_, up_, normal_;
    double radius_ = 0.0;
    double textFactor_ = 1.0;
    double transparencyFactor_ = 1.0;
    DmData::DisplayProperties properties_{0};
    bool drawnSeparately_ = false;
};

// Draws a slide item as a flat rectangle with the slide's picture as its
// texture: a stored picture of the picture store, else the bitmap exported
// from the linked slide (cropped as the item is). Without a picture it
// draws a white panel with its text component's label.
class SlideComponent : public Component {
public:
    SlideComponent(DmData::Slide& slide, bool secondary);
    ~SlideComponent() override;

    void CollectChildComponents(DmData::ComponentSet& components) override;
    void Invalidate() override;
    DmData::Vertex GetCenter() const override { return centre_; }
    double GetRadius() const override { return radius_; }
    bool IsDrawnInPass(int) const override { return IsVisible(); }
    bool IsTransparentInPass(int passType) const override;
    void Draw(OpenGLRenderingThread& thread, int passType) override;
    void BeginDragDisplay() override;
    void EndDragDisplay() override;
    // Reads the frame and the properties of the slide.
    void UpdateFrame();

    DmData::Slide& GetSlide() const { return slide_; }
    SlideTextComponent& GetTextComponent() const { return *text_; }
    unsigned GetTexture() const { return texture_; }
    bool IsTextureWanted() const { return textureWanted_; }

protected:
    void PrepareOnUiThread(OpenGLRenderingThread& thread) override;
    void Rebuild(OpenGLRenderingThread& thread) override;

private:
    // What the texture was made from.
    struct Key {
        int slideId = -1;
        bool excludesBackground = false;
        bool animationActive = false;
        bool includeBackground = true;
        bool includesMaster = true;
        std::string pictureId, maskId;
        friend bool operator==(const Key&, const Key&) = default;
    };

    void DrawQuad(OpenGLRenderingThread& thread, bool textured) const;

    DmData::Slide& slide_;
    std::unique_ptr<SlideTextComponent> text_;
    const bool secondary_;
    Key key_;
    bool cacheValid_ = false;
    bool textureWanted_ = false;
    unsigned texture_ = 0;
    bool cropped_ = false;
    float cropLeft_ = 0, cropTop_ = 0, cropRight_ = 1, cropBottom_ = 1;
    DmData::Vertex centre_, right_, up_, normal_;
    std::array<DmData::Vertex, 4> corners_;
    double radius_ = 0.0;
    double transparencyFactor_ = 1.0;
    DmData::DisplayProperties properties_{0};
    bool useTransparency_ = true;
};

} // namespace DmRenderer
