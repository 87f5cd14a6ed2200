#pragma once
#include "Server/model/DisplayItem.h"
#include "Server/render/core/OpenGLRenderingThread.h"

#include <unordered_set>
#include <utility>
#include <vector>

namespace DmRenderer {

class Component;

// The component registries of the rendering thread and the lists one render
// draws: every registered item's components, culled to the view and to 5
// pixels, farthest first; per pass the opaque, the selection and the
// transparent lists, drawn in that order. Registries change on the rendering
// thread (item requests); Prepare runs on the user-interface thread while
// the rendering thread is idle.
class ComponentLists : public ListDrawer {
public:
    void AddItem(OpenGLRenderingThread& thread, DmData::DisplayItem* item) override;
    void RemoveItem(OpenGLRenderingThread& thread, DmData::DisplayItem* item) override;
    void RemoveAllItems(OpenGLRenderingThread& thread) override;
    // A selection item's components, under the selection item.
    void AddSelection(OpenGLRenderingThread& thread, DmData::SelectionItem* selection) override;
    void RemoveSelection(OpenGLRenderingThread& thread, DmData::SelectionItem* selection) override;
    void RemoveAllSelections(OpenGLRenderingThread& thread) override;
    // Selection components under a key of their selection item.
    void AddSelectionComponents(const void* key, const DmData::ComponentSet& components);
    void RemoveSelectionComponents(const void* key);
    void RemoveAllSelectionComponents();

    void Prepare(OpenGLRenderingThread& thread, int passType) override;
    SceneExtent RefreshScene(OpenGLRenderingThread& thread) override;
    void SetupFrame(OpenGLRenderingThread& thread) override;
    void Collect(OpenGLRenderingThread& thread) override;
    bool Draw(OpenGLRenderingThread& thread, bool checkRequests) override;
    void Invalidate(OpenGLRenderingThread& thread) override;

    // What changed by the last refresh (rebuilt, shown or hidden) moves;
    // the still picture holds the other opaque components of the draw list.
    bool KeepsTrackOfChanges() const override { return true; }
    bool StillPictureHolds(OpenGLRenderingThread& thread) override;
    void DrawStill(OpenGLRenderingThread& thread) override;
    bool DrawOverStill(OpenGLRenderingThread& thread, bool checkRequests) override;
    void ForgetStill(OpenGLRenderingThread& thread) override;

    // Kept when the sphere is in view and more than 5 pixels across or down.
    static bool IsLargeEnough(double radius, double scaleX, double scaleY);

    const std::vector<Component*>& GetDrawList() const { return drawList_; }
    const std::vector<Component*>& GetOpaqueList() const { return opaque_; }
    const std::vector<Component*>& GetTransparentList() const { return transparent_; }
    const std::vector<Component*>& GetSelectionList() const { return selection_; }

private:
    using Entry = std::pair<const void*, std::vector<Component*>>;
    static bool DrawList(OpenGLRenderingThread& thread, const std::vector<Component*>& list,
                         bool checkRequests);
    // The opaque list given, then the selection and the transparent lists.
    bool DrawLayers(OpenGLRenderingThread& thread, const std::vector<Component*>& opaque, bool checkRequests);

    std::vector<Entry> items_;
    std::vector<Entry> selections_;
    std::vector<Component*> drawList_;
    std::vector<Component*> opaque_, transparent_, selection_;
    // Components rebuilt by the last refresh, and those drawn over the
    // still picture; broken when any other was rebuilt since it was drawn.
    std::unordered_set<const Component*> changed_;
    std::unordered_set<const Component*> moving_;
    bool stillBroken_ = true;
    std::vector<Component*> scratch_;
};

} // namespace DmRenderer
