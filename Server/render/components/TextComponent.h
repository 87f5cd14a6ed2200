#pragma once
#include "Server/model/base/DisplayProperties.h"
#include "Server/model/base/Vertex.h"
#include "Server/render/components/Component.h"
#include "Server/render/text/TextRenderer.h"
#include "Server/shapes/ShapeAdjustmentTables.h"
#include "Server/shapes/TextBlock.h"

#include <string>

namespace DmRenderer {

struct RenderOptions;

// What the text component reads of a shape item beyond the common item
// interface. The shape item implements it.
class TextSource {
public:
    virtual ~TextSource() = default;

    virtual DmData::DisplayItem& GetItem() = 0;
    virtual bool GetHorizontalFlip() const = 0;
    virtual bool GetVerticalFlip() const = 0;
    // The first adjustment as the shape stores it (not turned into the
    // kind's reference orientation); zero for a kind without adjustments.
    virtual DmData::AdjustmentPoint GetFirstAdjustment() const = 0;
};

// Where a shape's 3D text goes.
enum class TextSurface { None, Face, Cylinder, Sphere };

struct TextPlacement {
    TextSurface surface = TextSurface::None;
    // Face and sphere: the middle of the text; cylinder: the first end of
    // the axis.
    DmData::Vertex origin;
    // Cylinder: the second end of the axis.
    DmData::Vertex end;
    // Face: up along the text; sphere: the sphere's axis.
    DmData::Vertex axis;
    // Face: the normal of the text's plane; cylinder and sphere: from the
    // axis towards the middle of the text, as long as the radius.
    DmData::Vertex vector;
    // Cylinder: the lines wrap across the axis (else they run along it).
    bool curved = false;
    // Face: the thickness of the text.
    double depth = 0.0;
};

// Draws the rich text of a shape item as 3D text in the shape's frame: flat
// on the front of most kinds, through the whole depth of a text box, around
// a can, a horizontal cylinder or a slice, over a sphere, along the shaft of
// a 3D arrow, or tilted onto the front slope of a square pyramid or wedge.
// The shape component draws it between its body and its caps, except in
// camera-move passes with texture fonts and transparency on, when the lists
// draw it on its own.
//
// The primary component follows the item's notifications; the secondary one
// (not attached) shows the text of the drag copy at a quarter opacity.
// The text is laid out on the user-interface thread (Prepare); the frame is
// read on the rendering thread while it serves a render (Refresh).
class TextComponent : public Component {
public:
    // Text boxes: the text fills the box's depth.
    static bool IsTextBoxKind(int kind) { return kind == 2 || kind == 3; }
    // Text whose largest font is no more than this many pixels high on
    // screen is not drawn.
    static constexpr double MinimumPixels = 2.0;

    TextComponent(TextSource& source, bool secondary);

    DmData::Vertex GetCenter() const override { return textCentre_; }
    double GetRadius() const override { return radius_; }
    bool IsDrawnInPass(int passType) const override;
    bool IsTransparentInPass(int passType) const override;
    void Draw(OpenGLRenderingThread& thread, int passType) override;
    void BeginDragDisplay() override;

    bool HasVisibleText() const { return hasVisibleText_; }
    // Lays the shape's text out anew when its text or wrap width changed,
    // and takes its vertical alignment and offsets (user-interface thread).
    void LayOutText();
    // Reads the frame, the properties and the placement of the text from
    // the shape; options null keeps the options read before.
    void UpdateFrame(const RenderOptions* options);
    // Where the text goes, from the frame read last.
    TextPlacement GetPlacement() const;
    // The text's largest font or its depth exceeds the minimum on screen.
    bool IsLargeEnoughOnScreen() const;
    // Draws the text as placed with the pass's glyphs.
    void DrawText(TextRenderer& renderer, const TextRenderer::Pass& pass) const;

    const DmData::TextBlock& GetTextBlock() const { return textBlock_; }
    double GetTextDepth() const { return textDepth_; }
    const DmData::DisplayProperties& GetProperties() const { return properties_; }

protected:
    void PrepareOnUiThread(OpenGLRenderingThread& thread) override;
    void Rebuild(OpenGLRenderingThread& thread) override;

private:
    TextSource& source_;
    const bool secondary_;
    DmData::TextBlock textBlock_;
    // What the block was laid out from.
    std::string laidOutRtf_;
    double laidOutWidth_ = -1.0;
    bool laidOut_ = false;

    int kind_ = 0;
    double textFactor_ = 1.0;
    bool hasVisibleText_ = false;
    DmData::Vertex centre_, rightHalfAxis_, upHalfAxis_, depthHalfAxis_, normal_;
    double radius_ = 0.0;
    DmData::DisplayProperties properties_{0};
    double textDepth_ = 0.0;
    DmData::Vertex textCentre_;
    DmData::Vertex axisStart_, axisEnd_;
    DmData::Vertex wrapVector_;
    bool drawnSeparately_ = false;
};

// A shape uses a text texture (its text drawn as a picture on its front)
// when it has text, asks for it and has a fill colour.
bool UsesTextTexture(DmData::DisplayItem& item);

} // namespace DmRenderer
