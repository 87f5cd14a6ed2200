#pragma once
#include "Server/model/DisplayItem.h"
#include "Server/model/Subject.h"
#include "Server/model/base/Vertex.h"

#include <array>
#include <atomic>
#include <memory>

namespace DmRenderer {

class ClippingRegion;
class GlReleaseQueue;
class OpenGLRenderingThread;

// Draws one item (or selection item) of a scene. The item owns it and
// attaches it to its notifications; the rendering thread keeps it in its
// registries and asks it to prepare, rebuild and draw. Declared beside the
// model, which makes components through the ComponentFactory and only
// attaches, collects, shows and deletes them; implemented by the renderer
// (Server/render/components).
//
// Threads: Update and Prepare run on the user-interface thread; Refresh,
// Invalidate, the depth and scale updates and Draw on the rendering thread.
// A notification only marks the component dirty; the next render rebuilds
// it. Remove an item from the renderer before deleting its components.
class Component : public DmData::Observer {
public:
    // A drag copy starts invisible; every other component visible.
    explicit Component(bool visible = true) : visible_(visible) {}
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override;

    // Marks the component dirty. Hint 1: only the position changed.
    void Update(int hint) override;
    // The hint of the latest notification, -1 before the first
    // (user-interface thread).
    int GetLastHint() const { return lastHint_; }
    // Shows the component for a drag, or hides it again; both update it.
    virtual void BeginDragDisplay();
    virtual void EndDragDisplay();
    bool IsVisible() const { return visible_.load(std::memory_order_acquire); }
    // Components this one drives and the renderer registers with it.
    virtual void CollectChildComponents(DmData::ComponentSet& components);
    // Releases what was built (rendering thread) and marks it dirty.
    virtual void Invalidate();
    // Before a render (user-interface thread): true when the component was
    // dirty and prepared its user-interface work.
    virtual bool Prepare(OpenGLRenderingThread& thread);
    // Rebuilds a dirty component (rendering thread); true when it did.
    virtual bool Refresh(OpenGLRenderingThread& thread);
    virtual void UpdateDepth(const DmData::Vertex& eye);
    virtual void UpdateScreenScale(const ClippingRegion& region, int viewportWidth, int viewportHeight);
    // A plain component draws nothing and is never drawn.
    virtual void Draw(OpenGLRenderingThread& thread, int passType);
    virtual DmData::Vertex GetCenter() const { return {}; }
    virtual double GetRadius() const { return 0.0; }
    double GetDepth() const { return depth_; }
    double GetScreenScaleX() const { return screenScaleX_; }
    double GetScreenScaleY() const { return screenScaleY_; }
    virtual bool IsDrawnInPass(int) const { return false; }
    virtual bool IsTransparentInPass(int) const { return false; }
    bool IsDirty() const { return dirty_.load(std::memory_order_acquire); }

protected:
    virtual bool NeedsPrepare(OpenGLRenderingThread& thread);
    virtual void PrepareOnUiThread(OpenGLRenderingThread& thread);
    virtual void Rebuild(OpenGLRenderingThread& thread);
    void ClearDirty() { dirty_.store(false, std::memory_order_release); }
    // Remembers where GL objects of this component go when it is deleted
    // away from the rendering thread (rendering thread).
    void UseReleaseQueue(OpenGLRenderingThread& thread);
    // Queues display lists for deletion on the rendering thread; the ids
    // become -1.
    template <std::size_t N> void QueueLists(std::array<int, N>& ids) {
        for (int& id : ids)
            QueueList(id);
    }
    void QueueList(int& id);

    double depth_ = 0.0;
    double screenScaleX_ = 0.0;
    double screenScaleY_ = 0.0;

    std::atomic<bool> visible_;

private:
    std::atomic<bool> dirty_{true};
    int lastHint_ = -1;
    std::weak_ptr<GlReleaseQueue> releaseQueue_;
};

} // namespace DmRenderer
