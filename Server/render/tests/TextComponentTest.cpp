// Where a shape's text component puts the text on each kind of surface, and
// when it draws it. Glyphs are followed through a recording text canvas.
#include "Server/render/components/TextComponent.h"
#include "Server/model/Scene.h"
#include "Server/model/base/Position.h"
#include "Server/render/core/ClippingRegion.h"
#include "Server/render/core/SceneView.h"
#include "Server/render/tests/RecordingTextCanvas.h"
#include "Server/shapes/ShapeObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

using DmData::Vertex;
using DmRenderer::TextComponent;
using DmRenderer::TextPlacement;
using DmRenderer::TextSurface;
using DmTest::RecordingCanvas;

namespace {

// Checks where a text component places its text on flat, cylindrical and spherical surfaces, and
// when that text is drawn. A TextShape builds a shape about kCentre and picks out its two text
// components; its Refresh lays out the text and reads the shape's frame, so it has to follow a
// change to the shape before the primary component is queried. Glyph tests then draw through a
// TextRenderer into a RecordingCanvas and measure the recorded positions against the placement.
// The text here has five letters on two lines at 20 points, numbers that later tests rely on.
constexpr const char* kTwoLines = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs40 Tkg\\par Wy}";
const Vertex kCentre(1, 2, 3);

::testing::AssertionResult Near(const Vertex& actual, const Vertex& expected, double tolerance = 1e-4) {
    // The distance between the points counts, so the tolerance bounds the whole offset and not
    // each coordinate.
    if ((actual - expected).Length() <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

// A catalogue shape facing the viewer (+z) with its primary and drag-copy
// text components.
struct TextShape {
    // The sizes are full extents, while the position takes half extents from the centre. The far
    // offset points to -z, so a depth of 1 puts the front at z = 3 + 0.5 = 3.5.
    TextShape(int kind, double w, double h, double d, const char* rtf = kTwoLines) {
        shape = std::make_unique<DmData::ShapeObj>(&scene, kind);
        DmData::Position p;
        p.SetCenter(kCentre);
        p.SetRightOffset(Vertex(w / 2, 0, 0));
        p.SetTopOffset(Vertex(0, h / 2, 0));
        p.SetFarOffset(Vertex(0, 0, -d / 2));
        shape->SetPosition(p);
        shape->SetRtf(rtf);
        DmData::ComponentSet set;
        shape->CollectComponents(set);
        // The set also holds components of other types, which the cast filters out. Visibility
        // tells the two text components apart, and this works only because the drag copy starts
        // hidden.
        for (DmRenderer::Component* c : set)
            if (auto* t = dynamic_cast<TextComponent*>(c))
                (t->IsVisible() ? text : ghost) = t;
    }
    // Lays out and reads the frame as a render does.
    TextComponent& Refresh(DmRenderer::RenderOptions options = {}) {
        // Works on the primary component alone; a test that needs the drag copy laid out has to
        // call that itself.
        text->LayOutText();
        text->UpdateFrame(&options);
        return *text;
    }

    // Declared before the shape, which is built with a pointer to it: members are destroyed in
    // reverse order, so the shape goes while its scene still exists.
    DmData::Scene scene{false};
    std::unique_ptr<DmData::ShapeObj> shape;
    // Neither pointer owns its component; both come from the shape and are usable only as long as
    // it lives.
    TextComponent* text = nullptr;
    TextComponent* ghost = nullptr;
};

TEST(TextComponent, PlacesTheTextOnTheSurfaceOfEachKind) {
    struct Case {
        const char* name;
        int kind;
        double w, h, d;
        TextSurface surface;
        // The vector is the unit normal of a face, but on a cylinder or sphere its length is the
        // radius. End is compared for cylinders only, axis for the other surfaces only.
        Vertex origin, end, axis, vector;
        bool curved;
        double depth;
        std::optional<DmData::AdjustmentPoint> adjustment = {};
        bool flipV = false;
    };
    // The pyramid and wedge are 2 high and their front recedes by half the depth, 1, on the way
    // up, so the slope's tangent is 1 / 2. With c = 0.894 and s = 0.447, the text's up direction
    // is (0, c, -s) and its normal (0, s, c). The front runs from z = 4 at the base to z = 3 at
    // the top, which puts its middle at 3.5.
    const double c = std::cos(std::atan(0.5)), s = std::sin(std::atan(0.5));
    // Shapes are centred on (1, 2, 3), so a width of 4 spans x from -1 to 3. The right arrow's
    // shaft takes 0.75 of that and ends at -1 + 3 = 2; the left-right arrow's heads take 0.2 each,
    // leaving -0.2 to 2.2. Cylinder text on a horizontal body runs from the smaller x to the
    // larger, whichever way the arrow points. The last three rows reduce the shaft to nothing, by
    // a length of 0, a handle at half the height, or heads of half the length each.
    const Case cases[] = {
        {"rectangle: flat on the front",
         5,
         4,
         2,
         1,
         TextSurface::Face,
         {1, 2, 3.5},
         {},
         {0, 1, 0},
         {0, 0, 1},
         false,
         0.0},
        {"text box: through the whole depth",
         3,
         4,
         2,
         1,
         TextSurface::Face,
         kCentre,
         {},
         {0, 1, 0},
         {0, 0, 1},
         false,
         1.0},
        {"can: around the upright axis",
         44,
         2,
         4,
         2,
         TextSurface::Cylinder,
         {1, 0, 3},
         {1, 4, 3},
         {},
         {0, 0, -1},
         true,
         0.0},
        {"horizontal cylinder: along the axis",
         51,
         4,
         2,
         2,
         TextSurface::Cylinder,
         {-1, 2, 3},
         {3, 2, 3},
         {},
         {0, 0, -1},
         false,
         0.0},
        {"sphere", 45, 2, 2, 2, TextSurface::Sphere, kCentre, {}, {0, 1, 0}, {0, 0, -1}, false, 0.0},
        {"slice: seam opposite its curved face",
         46,
         2,
         1,
         2,
         TextSurface::Cylinder,
         {1, 1.5, 3},
         {1, 2.5, 3},
         {},
         {0, 0, -1},
         true,
         0.0},
        {"right arrow: tail to neck",
         89,
         4,
         2,
         2,
         TextSurface::Cylinder,
         {-1, 2, 3},
         {2, 2, 3},
         {},
         {0, 0, -0.5},
         false,
         0.0},
        {"left arrow: neck to tail, left to right",
         90,
         4,
         2,
         2,
         TextSurface::Cylinder,
         {0, 2, 3},
         {3, 2, 3},
         {},
         {0, 0, -0.5},
         false,
         0.0},
        {"down arrow: bottom to top, wrapped across",
         92,
         2,
         4,
         2,
         TextSurface::Cylinder,
         {1, 1, 3},
         {1, 4, 3},
         {},
         {0, 0, -0.5},
         true,
         0.0},
        {"left-right arrow: neck to neck",
         93,
         4,
         2,
         2,
         TextSurface::Cylinder,
         {-0.2f, 2, 3},
         {2.2f, 2, 3},
         {},
         {0, 0, -0.5},
         false,
         0.0},
        {"up-down arrow: neck to neck",
         94,
         2,
         4,
         2,
         TextSurface::Cylinder,
         {1, 0.8f, 3},
         {1, 3.2f, 3},
         {},
         {0, 0, -0.5},
         true,
         0.0},
        {"square pyramid: leaning back on its front slope",
         49,
         2,
         2,
         2,
         TextSurface::Face,
         {1, 2, 3.5},
         {},
         {0, c, -s},
         {0, s, c},
         false,
         0.0},
        {"pyramid flipped upside down: leaning forward",
         49,
         2,
         2,
         2,
         TextSurface::Face,
         {1, 2, 3.5},
         {},
         {0, c, s},
         {0, -s, c},
         false,
         0.0,
         {},
         true},
        {"wedge: leaning back",
         50,
         2,
         2,
         2,
         TextSurface::Face,
         {1, 2, 3.5},
         {},
         {0, c, -s},
         {0, s, c},
         false,
         0.0},
        {"arrow without a shaft length",
         89,
         4,
         2,
         2,
         TextSurface::None,
         {},
         {},
         {},
         {},
         false,
         0.0,
         DmData::AdjustmentPoint{0.0, 0.25, 0.0}},
        {"arrow without a shaft radius",
         89,
         4,
         2,
         2,
         TextSurface::None,
         {},
         {},
         {},
         {},
         false,
         0.0,
         DmData::AdjustmentPoint{0.75, 0.5, 0.0}},
        {"double arrow whose heads meet",
         93,
         4,
         2,
         2,
         TextSurface::None,
         {},
         {},
         {},
         {},
         false,
         0.0,
         DmData::AdjustmentPoint{0.5, 0.25, 0.0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TextShape t(k.kind, k.w, k.h, k.d);
        // The handles and the flip have to be set before Refresh, which derives the placement from
        // them.
        if (k.adjustment)
            t.shape->SetAdjustment(0, k.adjustment->h, k.adjustment->v, k.adjustment->d, true);
        if (k.flipV)
            t.shape->Flip(false);
        const TextPlacement p = t.Refresh().GetPlacement();
        EXPECT_EQ(k.surface, p.surface);
        // Text is visible exactly when there is a surface to carry it.
        EXPECT_EQ(k.surface != TextSurface::None, t.text->HasVisibleText());
        // The remaining fields of such a row are left empty and mean nothing.
        if (k.surface == TextSurface::None)
            continue;
        EXPECT_TRUE(Near(p.origin, k.origin));
        EXPECT_TRUE(Near(p.vector, k.vector));
        if (k.surface == TextSurface::Cylinder) {
            EXPECT_TRUE(Near(p.end, k.end));
            EXPECT_EQ(k.curved, p.curved);
        } else {
            EXPECT_TRUE(Near(p.axis, k.axis));
        }
        EXPECT_NEAR(k.depth, p.depth, 1e-6);
    }
}

// The glyphs of each kind land on its surface, on the side facing the
// viewer, left to right, the second line below the first.
TEST(TextComponent, GlyphsLieOnTheFrontOfTheSurface) {
    struct Case {
        int kind;
        double w, h, d;
    };
    // Each entry is a kind with its width, height and depth. All of these kinds have a surface, so
    // the None branch below is there only to complete the switch.
    const Case cases[] = {{5, 4, 2, 1},  {44, 2, 4, 2}, {51, 4, 2, 2}, {45, 2, 2, 2}, {46, 2, 1, 2},
                          {89, 4, 2, 2}, {92, 2, 4, 2}, {94, 2, 4, 2}, {49, 2, 2, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        TextShape t(k.kind, k.w, k.h, k.d);
        TextComponent& text = t.Refresh();
        const TextPlacement p = text.GetPlacement();
        DmRenderer::TextRenderer renderer(DmRenderer::ResolveSystemFace, false);
        DmTest::RecordingCanvas canvas;
        // The renderer has to know the canvas before DrawText, or no glyph would be recorded in
        // it.
        renderer.SetCanvas(&canvas);
        text.DrawText(renderer, {4, false});
        // Three letters and two; the paragraph break draws no glyph. Stopping here on a mismatch
        // protects the indexing further down.
        ASSERT_EQ(5u, canvas.glyphs.size());

        for (const auto& g : canvas.glyphs) {
            const Vertex at(static_cast<float>(g.at[0]), static_cast<float>(g.at[1]),
                            static_cast<float>(g.at[2]));
            // The offset from the surface's reference and the distance from it.
            Vertex out;
            double distance = 0, expected = 0;
            switch (p.surface) {
            case TextSurface::Face: {
                // Signed distance along the unit normal, negative behind the face. The text floats
                // one point in front, and a point is 1 / 44 of a unit.
                const double off = DmData::DotProduct(at - p.origin, p.vector);
                distance = off, expected = 1.0 / 44;
                out = p.vector;
                break;
            }
            case TextSurface::Cylinder: {
                Vertex axis = p.end - p.origin;
                // The projection below needs a unit axis; otherwise the dot product would be
                // scaled by the cylinder's length and the foot would miss the point nearest to the
                // glyph.
                axis.Normalize();
                const Vertex foot = p.origin + axis * DmData::DotProduct(at - p.origin, axis);
                out = at - foot;
                distance = out.Length(), expected = p.vector.Length();
                break;
            }
            case TextSurface::Sphere:
                out = at - p.origin;
                distance = out.Length(), expected = p.vector.Length();
                break;
            case TextSurface::None:
                break;
            }
            EXPECT_NEAR(expected, distance, 0.1) << char(g.c);
            // Together with the check above, a glyph may stand up to 0.1 off its expected distance
            // outwards, but only 0.001 inwards.
            EXPECT_GE(distance, expected - 1e-3) << char(g.c) << " sinks into the surface";
            EXPECT_GT(out.z, 0.0) << char(g.c) << " faces away from the viewer";
        }
        // Glyphs follow the lines of the block in order.
        std::size_t next = 0;
        // The canvas holds one flat list of glyphs, so next marks where the current line begins in
        // it and advances by the line's length.
        const RecordingCanvas::GlyphCall* previousLine = nullptr;
        for (const auto& line : text.GetTextBlock().lines) {
            // An empty line has no first glyph to compare, and the line before it stays the
            // reference.
            if (line.characters.empty())
                continue;
            ASSERT_LE(next + line.characters.size(), canvas.glyphs.size());
            const RecordingCanvas::GlyphCall* first = &canvas.glyphs[next];
            for (std::size_t i = 1; i < line.characters.size(); ++i) {
                EXPECT_LT(canvas.glyphs[next + i - 1].at[0], canvas.glyphs[next + i].at[0])
                    << "left to right";
            }
            if (previousLine) {
                // Comparing first glyphs is enough for the order of lines, as y grows upwards.
                EXPECT_GT(previousLine->at[1], first->at[1]) << "each line below the one before";
            }
            previousLine = first;
            next += line.characters.size();
        }
    }
}

TEST(TextComponent, TextBoxTextIsSolidAndDrawnWithTheOpaqueShapes) {
    TextShape box(3, 4, 2, 1), rectangle(5, 4, 2, 1);
    TextComponent& solid = box.Refresh();
    TextComponent& flat = rectangle.Refresh();
    EXPECT_NEAR(1.0, solid.GetTextDepth(), 1e-6);
    // Text with depth is not treated as transparent in pass 4, while flat text on the rectangle
    // is.
    EXPECT_FALSE(solid.IsTransparentInPass(4));
    EXPECT_EQ(0.0, flat.GetTextDepth());
    EXPECT_TRUE(flat.IsTransparentInPass(4));

    DmRenderer::TextRenderer renderer(DmRenderer::ResolveSystemFace, false);
    DmTest::RecordingCanvas canvas;
    renderer.SetCanvas(&canvas);
    solid.DrawText(renderer, {1, false});
    double deepest = 0;
    // The z scale may be negative, so its magnitude is taken; the largest has to match the box's
    // depth of 1.
    for (const auto& g : canvas.glyphs)
        deepest = std::max(deepest, std::fabs(g.zScale));
    EXPECT_NEAR(1.0, deepest, 1e-4) << "the glyphs are extruded through the box";
}

TEST(TextComponent, WhenTheTextIsDrawnAndHow) {
    // Edited in place, or shown as a texture: no 3D text.
    TextShape editing(5, 4, 2, 1);
    // Set before Refresh, so that the layout and frame already see the editing state.
    editing.shape->SetTextEditing(true);
    EXPECT_FALSE(editing.Refresh().HasVisibleText());
    TextShape texture(5, 4, 2, 1);
    texture.shape->SetUseTextTexture(true); // gives the shape a fill
    EXPECT_FALSE(texture.Refresh().HasVisibleText());

    // The text stays opaque on a see-through shape.
    TextShape glass(5, 4, 2, 1);
    glass.shape->SetTransparency(0.3);
    // Here 1.0 means fully opaque and smaller values let more through, so the shape's 0.3 has not
    // reached its text.
    EXPECT_EQ(1.0, glass.Refresh().GetProperties().GetTransparency());

    // Drawn on its own only while the camera moves with texture fonts and
    // transparency; else by its shape component.
    TextShape shape(5, 4, 2, 1);
    DmRenderer::RenderOptions options;
    options.textureFonts = true;
    options.transparency = true;
    TextComponent& text = shape.Refresh(options);
    // Pass 6 needs both options; the other passes listed below refuse the text even with both set.
    EXPECT_TRUE(text.IsDrawnInPass(6));
    for (int pass : {0, 1, 4, 5, 7, 8})
        EXPECT_FALSE(text.IsDrawnInPass(pass)) << pass;
    options.transparency = false;
    // Refresh takes its options by value, so the changed set has to be handed over again to have
    // an effect.
    EXPECT_FALSE(shape.Refresh(options).IsDrawnInPass(6));
}

TEST(TextComponent, LeftAlignedTextStartsAtTheLeftEdgeWhateverTheTextFactor) {
    for (double factor : {0.5, 1.0, 2.0}) {
        SCOPED_TRACE(factor);
        TextShape t(5, 4, 2, 1, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\ql\\f0\\fs20 Left\\par}");
        // The margin grows with the factor while the shape's edge stays put: the first glyph is
        // expected at -1 + 5 / 44 = -0.886 for 0.5, at -0.773 for 1 and at -0.545 for 2.
        t.shape->SetTextFactor(factor);
        DmRenderer::TextRenderer renderer(DmRenderer::ResolveSystemFace, false);
        DmTest::RecordingCanvas canvas;
        renderer.SetCanvas(&canvas);
        t.Refresh().DrawText(renderer, {4, false});
        ASSERT_FALSE(canvas.glyphs.empty());
        // The left edge is at x = -1; the margin is 10 points.
        EXPECT_NEAR(-1.0 + 10.0 * factor / 44.0, canvas.glyphs[0].at[0], 0.02);
    }
}

// Reports a fixed world extent of the viewport at any depth.
class FixedExtent : public DmRenderer::ClippingRegion {
public:
    // With the extent fixed, the number of pixels passed to UpdateScreenScale alone decides the
    // pixels per unit: 440 over an extent of 100 gives 4.4.
    explicit FixedExtent(double extent) : extent_(extent) {}
    void GetExtentAt(const Vertex&, double& width, double& height) const override {
        width = height = extent_;
    }

private:
    double extent_;
};

TEST(TextComponent, TextOfTwoPixelsOrLessIsSkipped) {
    // 20 pt at text factor 1 is 20 / 44 units high: 2 pixels at 4.4 pixels
    // per unit.
    TextShape t(5, 4, 2, 1);
    TextComponent& text = t.Refresh();
    // The pixel sums below rest on this font size, so the test stops if it differs.
    ASSERT_EQ(20.0, text.GetTextBlock().maxFontSize);
    // 20 / 44 * 4.4 is exactly 2 pixels, and the limit itself still counts as too small.
    text.UpdateScreenScale(FixedExtent(100.0), 440, 440);
    EXPECT_FALSE(text.IsLargeEnoughOnScreen());
    // 4.41 pixels per unit across give 2.005 pixels, just over the limit. The height, at 1 pixel
    // per unit, would give only 0.45 and does not hold the text back.
    text.UpdateScreenScale(FixedExtent(100.0), 441, 100);
    EXPECT_TRUE(text.IsLargeEnoughOnScreen());

    // A larger text factor makes the same text larger; a text box's depth
    // counts as its height.
    t.shape->SetTextFactor(2.0);
    // The text has to be laid out again with the new factor before the screen scale is updated. It
    // is then 40 / 44 units high, or 4 pixels at the same 4.4 pixels per unit.
    t.shape->Notify(0);
    t.Refresh();
    text.UpdateScreenScale(FixedExtent(100.0), 440, 440);
    EXPECT_TRUE(text.IsLargeEnoughOnScreen());
    TextShape box(3, 4, 2, 10);
    // At 0.21 pixels per unit the letters are about 0.1 pixel high, but the depth of 10 gives 2.1
    // pixels and carries the text over the limit.
    box.Refresh().UpdateScreenScale(FixedExtent(100.0), 21, 21);
    EXPECT_TRUE(box.text->IsLargeEnoughOnScreen());
}

TEST(TextComponent, TheDragCopyKeepsTheTextWhereTheDragBegan) {
    TextShape t(5, 4, 2, 1);
    EXPECT_FALSE(t.ghost->IsVisible());
    // Starting the display comes first: it makes the copy visible, and the layout that follows
    // gives it the lines and the placement it is to keep.
    t.ghost->BeginDragDisplay();
    t.ghost->LayOutText();
    EXPECT_TRUE(t.ghost->IsVisible());
    // At 0.25, where 1 is opaque, the copy is mostly see-through.
    EXPECT_NEAR(0.25, t.ghost->GetProperties().GetTransparency(), 1e-9);
    const Vertex started = t.ghost->GetPlacement().origin;
    EXPECT_TRUE(Near(started, {1, 2, 3.5}));

    t.shape->MoveBy(Vertex(5, 0, 0));
    // Only the primary text is refreshed. It follows the shape from x = 1 to 6, while the copy
    // still reports the origin and both lines from before the move.
    t.Refresh();
    EXPECT_TRUE(Near(t.text->GetPlacement().origin, {6, 2, 3.5}));
    EXPECT_TRUE(Near(t.ghost->GetPlacement().origin, started));
    EXPECT_EQ(2u, t.ghost->GetTextBlock().lines.size());
    t.ghost->EndDragDisplay();
    EXPECT_FALSE(t.ghost->IsVisible());
}

} // namespace
