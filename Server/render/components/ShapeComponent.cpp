/*
 * Draws a shape from a frame of centre and half axes, cached in display lists. ReadShapeFrame
 * copies frame and properties from the item, Rebuild derives faces, solid, textures and site
 * markers from them, and Draw plays a body list, the text and a caps list. The lists freeze what
 * they were compiled from, so Rebuild and Invalidate delete them and the next Draw compiles them
 * anew. Pick passes bypass the lists and draw directly. A secondary component reads its frame only
 * at construction and when a drag begins, so Rebuild leaves its faded properties alone.
 */
#include "Server/render/components/ShapeComponent.h"

#include "Server/model/base/ColorHelpers.h"
#include "Server/render/components/ShapeSource.h"
#include "Server/render/components/TextComponent.h"
#include "Server/render/core/OpenGLRenderingThread.h"
#include "Server/render/drawing/ApplyDisplayProperties.h"
#include "Server/render/outlines/OutlineBuilder.h"

#include <GL/gl.h>

namespace DmRenderer {

namespace {

constexpr double kBulge = 2.0;
// Beyond this distance from the eye an opaque shape's text is left out.
constexpr double kTextDistance = 100.0;
// Site markers lie at window depth (0.1 + 1) x 0.1 = 0.11, in front of the
// scene.
constexpr double kSiteMarkerDepth = 0.1;

} // namespace

ShapeComponent::ShapeComponent(ShapeSource& shape, bool secondary, TextComponent* text)
    : Component(!secondary), shape_(shape), text_(text), secondary_(secondary), textures_(secondary) {
    // -1 marks a slot without a list: Draw compiles into it on first use and DeleteAllLists skips
    // it.
    lists_.fill(-1);
    if (secondary_)
        ReadShapeFrame(nullptr);
}

ShapeComponent::~ShapeComponent() {
    // Queued instead of deleted, since glDeleteLists needs a current GL context, which a
    // destructor cannot count on.
    QueueLists(lists_);
}

void ShapeComponent::Update(int hint) {
    textures_.Update(hint);
    Component::Update(hint);
}

void ShapeComponent::Invalidate() {
    // The compiled lists refer to these texture names, so names and lists have to go together.
    frontTexture_ = backTexture_ = sideTexture_ = 0;
    textures_.DeleteTextTexture();
    DeleteAllLists();
    Component::Invalidate();
}

bool ShapeComponent::IsTransparentInPass(int passType) const {
    // Pick passes treat the shape as opaque whatever its properties say.
    if (passType == 7 || passType == 8)
        return false;
    // Passes 0 and 1 honour transparency even when the option is off. The value compared below
    // works as an opacity: 1.0 is opaque and anything less is transparent.
    const bool transparency = passType == 0 || passType == 1 ? true : useTransparency_;
    return transparency && properties_.GetTransparency() < 1.0;
}

void ShapeComponent::BeginDragDisplay() {
    if (secondary_) {
        // Reading the item again first keeps the factor from piling up: without it an opaque shape
        // would go from 1.0 to 0.25 and, at the next drag, to 0.0625.
        ReadShapeFrame(nullptr);
        properties_.SetTransparency(properties_.GetTransparency() * 0.25);
        capProperties_.SetTransparency(capProperties_.GetTransparency() * 0.25);
    }
    Component::BeginDragDisplay();
}

void ShapeComponent::ReadShapeFrame(OpenGLRenderingThread* thread) {
    // Without a thread the option flags keep their last values, or their defaults at construction.
    if (thread) {
        useRoughShapes_ = thread->GetOptions().roughShapes;
        useTransparency_ = thread->GetOptions().transparency;
    }
    DmData::DisplayItem& item = shape_.GetItem();
    centre_ = item.GetCenter();
    rightHalfAxis_ = item.GetRightAxis();
    upHalfAxis_ = item.GetUpAxis();
    depthHalfAxis_ = item.GetDepthAxis();
    normal_ = item.GetNormal();
    // Offsets from the centre, in the order lower left, lower right, upper right, upper left along
    // the shape's own axes. DrawBody relies on this order for the winding of its quads.
    corners_ = {-rightHalfAxis_ - upHalfAxis_, rightHalfAxis_ - upHalfAxis_, rightHalfAxis_ + upHalfAxis_,
                -rightHalfAxis_ + upHalfAxis_};
    // The half diagonal of the box, given perpendicular axes: half axes of 3, 4 and 12 give a
    // radius of 13.
    radius_ = (rightHalfAxis_ + upHalfAxis_ + depthHalfAxis_).Length();
    if (const DmData::DisplayProperties* p = item.GetDisplayProperties())
        properties_ = *p;
    else
        properties_ = DmData::DisplayProperties(0);
    // Caps never carry a line of their own. This copy must be renewed whenever properties_ is read
    // again.
    capProperties_ = properties_.WithoutLine();
}

void ShapeComponent::DeleteAllLists() {
    for (int& id : lists_) {
        if (id != -1)
            glDeleteLists(static_cast<GLuint>(id), 1);
        id = -1;
    }
}

// Stretches 0..1 to -1..1 along each half axis: (0.5, 0.5) is the centre itself, (1, 0) is right
// minus up, and x = 0.75 lies halfway from the centre to the right edge.
DmData::Vertex ShapeComponent::MapPoint(const OutlinePoint& p) const {
    return rightHalfAxis_ * (2.0 * p.x - 1.0) + upHalfAxis_ * (2.0 * p.y - 1.0);
}

std::vector<ShapeComponent::Face> ShapeComponent::BuildFaces(const ShapeOutline& contours) const {
    std::vector<Face> faces;
    auto mapped = [&](const ShapeContour& c) {
        VertexList list;
        for (const OutlinePoint& p : c.points)
            list.push_back(MapPoint(p));
        return list;
    };
    // The unit-square points serve unchanged as texture coordinates, so a texture spans the
    // shape's whole box.
    auto coords = [](const ShapeContour& c) {
        TexCoordList list;
        for (const OutlinePoint& p : c.points)
            list.push_back({p.x, p.y});
        return list;
    };
    Face* group = nullptr;
    for (const ShapeContour& c : contours) {
        // A hole joins only a group that is still open; with none open it falls through and
        // becomes a face of its own.
        if (group && c.isHole) {
            group->contours.push_back(mapped(c));
            group->contourTexCoords.push_back(coords(c));
            // One contour without depth edges switches them off for the whole group.
            group->hasDepthEdges = group->hasDepthEdges && c.hasDepthEdges;
            continue;
        }
        // Any contour that gets here closes the open group. This also keeps the pointer valid,
        // because it is dropped before faces can grow and move its elements.
        group = nullptr;
        Face face;
        face.hasSides = c.hasSides;
        face.hasOutline = c.hasOutline;
        face.hasDepthEdges = c.hasDepthEdges;
        face.sidesInLineColor = c.sidesInLineColor;
        face.shade = c.shade;
        if (c.startsGroup) {
            face.isGroup = true;
            face.contours.push_back(mapped(c));
            face.contourTexCoords.push_back(coords(c));
            faces.push_back(std::move(face));
            group = &faces.back();
        } else {
            face.outline = mapped(c);
            face.outlineTexCoords = coords(c);
            faces.push_back(std::move(face));
        }
    }
    return faces;
}

void ShapeComponent::Rebuild(OpenGLRenderingThread& thread) {
    // A secondary component keeps the quarter-opaque properties set by BeginDragDisplay; reading
    // the item here would undo them.
    if (!secondary_)
        ReadShapeFrame(&thread);
    DeleteAllLists();
    kind_ = shape_.GetItem().GetShapeType();
    const double width = 2.0 * rightHalfAxis_.Length();
    const double height = 2.0 * upHalfAxis_.Length();
    faces_.clear();
    roughFaces_.clear();
    textures_.UpdateTextures(shape_, thread, frontTexture_, backTexture_, sideTexture_);
    // Set up for every kind, not just the solid ones, because the arrowheads of kind 4 take their
    // frame from solid_ as well.
    solid_.Setup(kind_, ReadSolidFrame());
    freeformEnds_ = kind_ == 4 ? ComputeFreeformArrowEnds(thread, shape_, 64) : FreeformArrowEnds{};
    // Kinds 0 and 1 are drawn from corners_ and the solid kinds by solid_, so their face lists
    // stay empty.
    if (kind_ != 0 && kind_ != 1 && !IsSolidKind(kind_)) {
        faces_ = BuildFaces(BuildShapeOutline(&shape_, kind_, false, width, height, 64));
        roughFaces_ = BuildFaces(BuildShapeOutline(&shape_, kind_, false, width, height, 16));
    }
    if (roughFaces_.empty())
        roughFaces_ = faces_;
    // Cleared before the test, so the markers disappear once the shape is no longer a connection
    // target.
    siteMarkers_.clear();
    if (!secondary_ && shape_.IsConnectionTarget())
        for (int i = 0; i < shape_.GetSiteCount(); ++i)
            // In front of the scene, where the site is on the screen.
            siteMarkers_.push_back(BuildHandleOctagon(
                thread, thread.MoveToDepth(centre_ + shape_.GetSitePosition(i), kSiteMarkerDepth), 2, 3));
}

bool ShapeComponent::NeedsPrepare(OpenGLRenderingThread& thread) {
    return textures_.NeedsPrepare(shape_, thread);
}

void ShapeComponent::PrepareOnUiThread(OpenGLRenderingThread& thread) {
    textures_.PrepareOnUiThread(shape_, thread);
}

void ShapeComponent::GetTessellation(int passType, bool useRoughShapes, int& segments, int& slices) {
    // Only passes 5 to 8 can be coarse, and only with the option on; passes 0 to 4 get 64 and 28
    // regardless.
    if (passType >= 5 && passType <= 8 && useRoughShapes) {
        segments = 16;
        slices = 12;
    } else {
        segments = 64;
        slices = 28;
    }
}

DmData::DisplayProperties ShapeComponent::ShadeProperties(const DmData::DisplayProperties& properties,
                                                          double shade) {
    DmData::DisplayProperties shaded = properties;
    // 0.5 is the neutral shade, and without a fill there is nothing to shade.
    if (!properties.HasFill() || shade == 0.5)
        return shaded;
    // The distance from 0.5 is scaled to 0..1: shade 0.25 calls DarkenRgb with 0.5, shade 0.75
    // calls LightenRgb with 0.5, and the ends 0 and 1 both pass 1.0.
    const DmData::COLORREF rgb = properties.GetFillColor().GetRgb();
    const DmData::COLORREF result =
        shade < 0.5 ? DmData::DarkenRgb(rgb, 1.0 - 2.0 * shade) : DmData::LightenRgb(rgb, 2.0 * shade - 1.0);
    shaded.SetFillColor(DmData::Color(result));
    return shaded;
}

void ShapeComponent::DrawFace(OpenGLRenderingThread& thread, const Face& face,
                              const DmData::DisplayProperties& properties, double parameter, unsigned front,
                              unsigned back, unsigned side) {
    const DmData::DisplayProperties shaded = ShadeProperties(properties, face.shade);
    // A shaded face gives up its textures, so that its darkened or lightened fill colour is what
    // shows.
    if (face.shade != 0.5)
        front = back = side = 0;
    SlabStyle style;
    style.sides = face.hasSides;
    style.outline = face.hasOutline;
    style.struts = face.hasDepthEdges;
    style.useLineColour = face.sidesInLineColor;
    style.roundJoins = true;
    style.frontTexture = front;
    style.backTexture = back;
    style.sideTexture = side;
    if (face.isGroup)
        thread.SlabWithHoles(centre_, depthHalfAxis_, normal_, face.contours, shaded, style,
                             face.contourTexCoords);
    else
        thread.Slab(centre_, depthHalfAxis_, face.outline, parameter, shaded, style, face.outlineTexCoords);
}

SolidFrame ShapeComponent::ReadSolidFrame() const {
    SolidFrame f;
    f.c = centre_;
    f.R = rightHalfAxis_;
    f.U = upHalfAxis_;
    f.D = depthHalfAxis_;
    f.hFlip = shape_.GetHorizontalFlip();
    f.vFlip = shape_.GetVerticalFlip();
    const std::vector<DmData::AdjustmentPoint> adjustments = shape_.GetAdjustmentArrays();
    // Adjustments the shape does not have leave the defaults of SolidFrame in place. Of the second
    // point, h and d are read but not v.
    if (!adjustments.empty()) {
        f.adjH1 = adjustments[0].h;
        f.adjV1 = adjustments[0].v;
        f.adjD1 = adjustments[0].d;
    }
    if (adjustments.size() > 1) {
        f.adjH2 = adjustments[1].h;
        f.adjD2 = adjustments[1].d;
    }
    return f;
}

void ShapeComponent::AdjustForPass(int passType, SolidTextures& textures,
                                   DmData::DisplayProperties& properties,
                                   DmData::DisplayProperties& capProperties) const {
    // The arguments are the caller's own copies, so the changes for a pick pass never reach the
    // stored properties or texture names.
    if (passType != 7 && passType != 8)
        return;
    textures = {};
    // Pass 7 keeps the fill colours and loses only the textures; pass 8 also turns both fills
    // black.
    if (passType == 8) {
        properties.SetFillColor(DmData::Color(DmData::MakeRgb(0, 0, 0)));
        capProperties.SetFillColor(DmData::Color(DmData::MakeRgb(0, 0, 0)));
    }
}

void ShapeComponent::DrawCaps(OpenGLRenderingThread& thread, int passType) {
    // For the other kinds this draws nothing, so their caps list is compiled empty and costs
    // little to call.
    if (!IsSolidKind(kind_))
        return;
    DmData::DisplayProperties properties = properties_, capProperties = capProperties_;
    SolidTextures textures{frontTexture_, backTexture_, sideTexture_};
    AdjustForPass(passType, textures, properties, capProperties);
    int segments, slices;
    GetTessellation(passType, useRoughShapes_, segments, slices);
    solid_.DrawCaps(thread, properties, capProperties, textures, slices);
}

void ShapeComponent::DrawBody(OpenGLRenderingThread& thread, int passType) {
    DmData::DisplayProperties properties = properties_, capProperties = capProperties_;
    SolidTextures textures{frontTexture_, backTexture_, sideTexture_};
    AdjustForPass(passType, textures, properties, capProperties);
    const unsigned front = textures.front, back = textures.back, side = textures.side;
    if (IsSolidKind(kind_)) {
        int segments, slices;
        GetTessellation(passType, useRoughShapes_, segments, slices);
        solid_.DrawBody(thread, properties, capProperties, textures, slices);
        return;
    }
    if (kind_ == 0 || kind_ == 1) {
        const DmData::Vertex c = centre_;
        // The same rectangle is sent twice with opposite winding, so one of the two faces the
        // viewer from either side and culling cannot hide both.
        if (passType == 7 || passType == 8) {
            thread.Quad(c + corners_[0], c + corners_[1], c + corners_[2], c + corners_[3], false);
            thread.Quad(c + corners_[3], c + corners_[2], c + corners_[1], c + corners_[0], false);
            return;
        }
        // The loop body may run more than once for one fill, so it has to leave the GL state as it
        // found it.
        for (ApplyDisplayProperties a(thread, properties, front); a.NextPass();) {
            // GL answers glIsEnabled at once and does not store it in a display list. The choice
            // to switch culling back on is therefore fixed when the list is compiled.
            const GLboolean culling = glIsEnabled(GL_CULL_FACE);
            glDisable(GL_CULL_FACE);
            thread.Normal(normal_);
            thread.Quad(c + corners_[0], c + corners_[1], c + corners_[2], c + corners_[3], true);
            if (culling)
                glEnable(GL_CULL_FACE);
        }
        if (properties.HasLine())
            thread.DrawTube({c + corners_[0], c + corners_[1], c + corners_[2], c + corners_[3]}, true, false,
                            properties, false);
        return;
    }
    if (kind_ == 4)
        DrawFreeformArrowheads(thread, freeformEnds_, solid_.GetFrame(), properties);
    // The coarse faces go by the pass alone, not by the rough-shapes option; the pick passes use
    // the fine ones.
    const std::vector<Face>& faces = passType == 5 || passType == 6 ? roughFaces_ : faces_;
    for (const Face& face : faces)
        DrawFace(thread, face, properties, kBulge, front, back, side);
}

void ShapeComponent::DrawText(OpenGLRenderingThread& thread, int passType) {
    // When the text component takes part in this pass by itself, drawing it here too would show it
    // twice.
    if (!text_ || text_->IsDrawnInPass(passType) || !text_->HasVisibleText())
        return;
    // The distance limit holds only for opaque shapes on screen: at a depth of 120 an opaque shape
    // loses its text, while a transparent one keeps it and the text can still be picked.
    if (passType == 7 || passType == 8 || IsTransparentInPass(passType) || depth_ < kTextDistance)
        text_->Draw(thread, passType);
}

void ShapeComponent::Draw(OpenGLRenderingThread& thread, int passType) {
    if (passType == 7 || passType == 8) {
        // Registered first, so that body, text and caps all count as this item.
        thread.RegisterPickable(&shape_.GetItem());
        DrawBody(thread, passType);
        DrawText(thread, passType);
        DrawCaps(thread, passType);
        return;
    }
    const int index = DisplayListComponent::ListIndexOfPass(passType);
    // A pass without a list group draws nothing at all, site markers included.
    if (index < 0)
        return;
    // Comes before any list is created, so that the destructor has a queue to hand the lists to.
    UseReleaseQueue(thread);
    // Calls the list, or compiles and runs it on first use.
    auto drawList = [&](int& list, void (ShapeComponent::*draw)(OpenGLRenderingThread&, int)) {
        // A list records the pass it was compiled in, so passes that share a list group must look
        // the same.
        if (list != -1) {
            glCallList(static_cast<GLuint>(list));
            return;
        }
        list = static_cast<int>(glGenLists(1));
        glNewList(static_cast<GLuint>(list), GL_COMPILE_AND_EXECUTE);
        (this->*draw)(thread, passType);
        glEndList();
    };
    // Each group owns two neighbouring slots, body at 2 x index and caps at the next: index 5 uses
    // 10 and 11, the last of the twelve.
    drawList(lists_[static_cast<std::size_t>(2 * index)], &ShapeComponent::DrawBody);
    // Kept out of both lists because it depends on the current depth, which a list would freeze.
    // Its place between body and caps is why there are two lists.
    DrawText(thread, passType);
    drawList(lists_[static_cast<std::size_t>(2 * index + 1)], &ShapeComponent::DrawCaps);
    if (passType >= 4 && passType <= 6 && !siteMarkers_.empty()) {
        // The markers need their plain blue and white, so lighting is off while they are drawn and
        // then returns to what it was.
        const GLboolean lit = glIsEnabled(GL_LIGHTING);
        glDisable(GL_LIGHTING);
        for (const HandleOctagon& marker : siteMarkers_)
            DrawHandleOctagon(thread, marker, DmData::MakeRgb(0, 0, 255), DmData::MakeRgb(255, 255, 255));
        if (lit)
            glEnable(GL_LIGHTING);
    }
}

} // namespace DmRenderer
