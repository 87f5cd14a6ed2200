#pragma once
#include "Server/model/Subject.h"

namespace DmRenderer {

// A render component: the drawing of one model item, observing the item's
// subject. A notification marks it for rebuilding; the renderer rebuilds it
// before it next draws. Items create, own, attach, collect and delete their
// components and touch nothing else of them.
class Component : public DmData::Observer {
public:
    // A drag ghost starts invisible; every other component visible.
    explicit Component(bool visible = true) : visible_(visible) {}
    ~Component() override = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Marks the component for rebuilding. Hint 1: only the item's placement
    // changed.
    void Update(int hint) override;
    void SubjectDestroyed() override {}

    // Makes the component visible for a drag, then updates it with hint 0.
    virtual void BeginDragDisplay();
    // Makes it invisible, then updates it with hint 0.
    virtual void EndDragDisplay();

    bool IsVisible() const { return visible_; }
    bool NeedsRebuild() const { return needsRebuild_; }
    // The hint of the latest notification, -1 before the first.
    int GetLastHint() const { return lastHint_; }
    void SetRebuilt() { needsRebuild_ = false; }

protected:
    void SetVisible(bool visible) { visible_ = visible; }

private:
    bool visible_;
    bool needsRebuild_ = true;
    int lastHint_ = -1;
};

} // namespace DmRenderer
