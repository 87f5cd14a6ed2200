/*
 * Keeps the flattened components of registered items and selections, and turns them into the lists
 * a render draws. The steps build on each other: RefreshScene updates the components, SetupFrame
 * culls and sorts them, Collect splits the result for the thread's current pass, and only then can
 * Draw, DrawStill or DrawOverStill run. DrawStill paints the opaque components that did not
 * change, and DrawOverStill adds the rest for as long as StillPictureHolds. The lists hold plain
 * pointers, so removing an entry also empties the lists that could still name its components.
 */
#include "Server/render/components/ComponentLists.h"

#include "Server/model/SelectionItem.h"
#include "Server/render/components/Component.h"

#include <GL/gl.h>

#include <algorithm>

namespace DmRenderer {

namespace {

constexpr double kMinimumPixels = 5.0;

// Flattens a set into one list, each component followed by its direct children. Children are asked
// for one level deep only, and nulls are dropped so that the loops elsewhere can call through
// every pointer unchecked.
std::vector<Component*> Registered(const DmData::ComponentSet& set) {
    std::vector<Component*> list;
    for (Component* c : set) {
        if (!c)
            continue;
        list.push_back(c);
        DmData::ComponentSet children;
        c->CollectChildComponents(children);
        for (Component* child : children)
            if (child)
                list.push_back(child);
    }
    return list;
}

} // namespace

void ComponentLists::AddItem(OpenGLRenderingThread&, DmData::DisplayItem* item) {
    if (!item)
        return;
    // An item registered already keeps its first entry.
    if (std::any_of(items_.begin(), items_.end(), [&](const Entry& e) { return e.first == item; }))
        return;
    // The components are collected once, here. An item that later gets other components must be
    // removed and added again before they are drawn.
    DmData::ComponentSet set;
    item->CollectComponents(set);
    items_.emplace_back(item, Registered(set));
    stillBroken_ = true;
}

void ComponentLists::RemoveItem(OpenGLRenderingThread&, DmData::DisplayItem* item) {
    std::erase_if(items_, [&](const Entry& e) { return e.first == item; });
    stillBroken_ = true;
    // The lists of the current render may still hold its components.
    drawList_.clear();
    // The selection list can stay, because it is filled from the selections alone. After this,
    // nothing of the items is drawn until SetupFrame and Collect have run again.
    opaque_.clear();
    transparent_.clear();
}

void ComponentLists::RemoveAllItems(OpenGLRenderingThread&) {
    items_.clear();
    stillBroken_ = true;
    drawList_.clear();
    opaque_.clear();
    transparent_.clear();
}

void ComponentLists::AddSelection(OpenGLRenderingThread&, DmData::SelectionItem* selection) {
    if (!selection)
        return;
    DmData::ComponentSet set;
    selection->CollectComponents(set);
    AddSelectionComponents(selection, set);
}

void ComponentLists::RemoveSelection(OpenGLRenderingThread&, DmData::SelectionItem* selection) {
    RemoveSelectionComponents(selection);
}

void ComponentLists::RemoveAllSelections(OpenGLRenderingThread&) {
    RemoveAllSelectionComponents();
}

// The first entry under a key wins. The still picture stays valid, since selection components are
// never painted into it.
void ComponentLists::AddSelectionComponents(const void* key, const DmData::ComponentSet& components) {
    if (std::any_of(selections_.begin(), selections_.end(), [&](const Entry& e) { return e.first == key; }))
        return;
    selections_.emplace_back(key, Registered(components));
}

void ComponentLists::RemoveSelectionComponents(const void* key) {
    std::erase_if(selections_, [&](const Entry& e) { return e.first == key; });
    // Only this list can name selection components; the draw, opaque and transparent lists come
    // from the items.
    selection_.clear();
}

void ComponentLists::RemoveAllSelectionComponents() {
    selections_.clear();
    selection_.clear();
}

// Reaches every registered component, including those that culling will drop, because culling
// happens later.
void ComponentLists::Prepare(OpenGLRenderingThread& thread, int) {
    for (const Entry& e : items_)
        for (Component* c : e.second)
            c->Prepare(thread);
    for (const Entry& e : selections_)
        for (Component* c : e.second)
            c->Prepare(thread);
}

// One axis over the limit is enough, and the comparison is strict. A radius of 2 with scales 3 and
// 1 gives 6 and 2 pixels and is kept; with scales 2.5 and 1 it gives exactly 5 and is dropped.
bool ComponentLists::IsLargeEnough(double radius, double scaleX, double scaleY) {
    return radius * scaleX > kMinimumPixels || radius * scaleY > kMinimumPixels;
}

ListDrawer::SceneExtent ComponentLists::RefreshScene(OpenGLRenderingThread& thread) {
    const DmData::Vertex eye = thread.GetEye();
    const ClippingRegion region = thread.GetClippingRegion();
    const Desktop::Size viewport = thread.GetViewportSize();
    SceneExtent extent;
    bool found = false;
    DmData::Vertex sum;
    int centres = 0;
    changed_.clear();
    for (const Entry& e : items_) {
        for (Component* c : e.second) {
            // Refreshing comes first because a rebuild can change the centre and the radius read
            // below.
            if (c->Refresh(thread)) {
                changed_.insert(c);
                // A change breaks the still picture only if the component was painted into it.
                // Those in moving_ were left out and may change on each refresh.
                stillBroken_ = stillBroken_ || !moving_.contains(c);
            }
            c->UpdateDepth(eye);
            c->UpdateScreenScale(region, viewport.cx, viewport.cy);
            const double radius = c->GetRadius();
            const DmData::Vertex centre = c->GetCenter();
            // The scene centre is the plain mean over the components of this pass, whether or not
            // they are in view.
            if (c->IsDrawnInPass(kPassBestImage)) {
                sum += centre;
                ++centres;
            }
            if (region.ContainsSphere(centre, radius)) {
                // Measured to the sphere's surface: a centre 10 away with radius 3 gives 7, and an
                // eye inside the sphere gives 0.
                const double distance = std::max(0.0, (centre - eye).Length() - radius);
                if (!found || distance < extent.nearestDistance)
                    extent.nearestDistance = distance;
                found = true;
            }
        }
    }
    if (centres > 0)
        extent.sceneCenter = sum / static_cast<double>(centres);
    return extent;
}

void ComponentLists::SetupFrame(OpenGLRenderingThread& thread) {
    const DmData::Vertex eye = thread.GetEye();
    const ClippingRegion region = thread.GetClippingRegion();
    const Desktop::Size viewport = thread.GetViewportSize();
    drawList_.clear();
    for (const Entry& e : items_) {
        for (Component* c : e.second) {
            c->UpdateDepth(eye);
            c->UpdateScreenScale(region, viewport.cx, viewport.cy);
            const double radius = c->GetRadius();
            if (region.ContainsSphere(c->GetCenter(), radius) &&
                IsLargeEnough(radius, c->GetScreenScaleX(), c->GetScreenScaleY()))
                drawList_.push_back(c);
        }
    }
    // Farthest first, so that transparent components blend over what lies behind them. Equal
    // depths keep their order of registration, which stops them from swapping between frames.
    std::stable_sort(drawList_.begin(), drawList_.end(),
                     [](const Component* a, const Component* b) { return a->GetDepth() > b->GetDepth(); });
    // RefreshScene covers the items only, so the selections are refreshed here. They are neither
    // culled nor sorted.
    for (const Entry& e : selections_)
        for (Component* c : e.second)
            c->Refresh(thread);
}

void ComponentLists::Collect(OpenGLRenderingThread& thread) {
    const int pass = thread.GetPassType();
    opaque_.clear();
    transparent_.clear();
    selection_.clear();
    // Walking the sorted list in order keeps the transparent list farthest first.
    for (Component* c : drawList_) {
        if (!c->IsDrawnInPass(pass))
            continue;
        (c->IsTransparentInPass(pass) ? transparent_ : opaque_).push_back(c);
    }
    for (const Entry& e : selections_)
        for (Component* c : e.second)
            if (c->IsDrawnInPass(pass))
                selection_.push_back(c);
}

bool ComponentLists::DrawList(OpenGLRenderingThread& thread, const std::vector<Component*>& list,
                              bool checkRequests) {
    const int pass = thread.GetPassType();
    // The request is checked after each component, so at least one is drawn before a list is
    // abandoned. True means abandoned, even when the last component had just been drawn.
    for (Component* c : list) {
        c->Draw(thread, pass);
        if (checkRequests && thread.IsRequestPending())
            return true;
    }
    return false;
}

bool ComponentLists::Draw(OpenGLRenderingThread& thread, bool checkRequests) {
    return DrawLayers(thread, opaque_, checkRequests);
}

bool ComponentLists::DrawLayers(OpenGLRenderingThread& thread, const std::vector<Component*>& opaque,
                                bool checkRequests) {
    glDisable(GL_BLEND);
    bool abandoned = DrawList(thread, opaque, checkRequests);
    // Blending is switched back on even after an abandoned draw, so each way out leaves the same
    // state.
    glEnable(GL_BLEND);
    if (!abandoned) {
        glPushAttrib(GL_LIGHTING_BIT);
        glDisable(GL_LIGHTING);
        abandoned = DrawList(thread, selection_, checkRequests);
        glPopAttrib();
    }
    if (!abandoned) {
        // Transparent components are still tested against the opaque depths but write none, so
        // they cannot hide one another. Depth writing must come back on afterwards, as clearing
        // the depth buffer obeys the mask too.
        glDepthMask(GL_FALSE);
        abandoned = DrawList(thread, transparent_, checkRequests);
        glDepthMask(GL_TRUE);
    }
    return abandoned;
}

bool ComponentLists::StillPictureHolds(OpenGLRenderingThread&) {
    return !stillBroken_;
}

void ComponentLists::DrawStill(OpenGLRenderingThread& thread) {
    // What changed in the last refresh stays out of the picture until the next DrawStill.
    moving_ = changed_;
    stillBroken_ = false;
    scratch_.clear();
    for (Component* c : opaque_)
        if (!moving_.contains(c))
            scratch_.push_back(c);
    glDisable(GL_BLEND);
    // Requests are not checked: the picture already counts as whole, and an abandoned one would
    // lack components.
    DrawList(thread, scratch_, false);
    glEnable(GL_BLEND);
}

bool ComponentLists::DrawOverStill(OpenGLRenderingThread& thread, bool checkRequests) {
    // Opaque components come out the same in any order: the depth test
    // keeps the nearest.
    scratch_.clear();
    for (Component* c : opaque_)
        if (moving_.contains(c))
            scratch_.push_back(c);
    return DrawLayers(thread, scratch_, checkRequests);
}

void ComponentLists::ForgetStill(OpenGLRenderingThread&) {
    // With no component counted as moving, the next DrawStill decides afresh from the last
    // refresh.
    moving_.clear();
    stillBroken_ = true;
}

void ComponentLists::Invalidate(OpenGLRenderingThread&) {
    for (const Entry& e : items_)
        for (Component* c : e.second)
            c->Invalidate();
    for (const Entry& e : selections_)
        for (Component* c : e.second)
            c->Invalidate();
}

} // namespace DmRenderer
