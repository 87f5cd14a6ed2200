#pragma once
#include <vector>

namespace DmData {

class DisplayItem;
class SelectionItem;

// What watches a scene's items and selection (the renderer of the document
// scene). Calls come on the thread that changes the scene, after the change
// (before it for removals, while the item is still whole).
class SceneObserver {
public:
    virtual ~SceneObserver() = default;

    virtual void ItemAdded(DisplayItem* item) = 0;
    virtual void ItemRemoved(DisplayItem* item) = 0;
    virtual void AllItemsRemoved() = 0;
    virtual void SelectionAdded(SelectionItem* selection) = 0;
    virtual void SelectionRemoved(SelectionItem* selection) = 0;
    virtual void AllSelectionsRemoved() = 0;
};

// The scene's side: the observers it tells, in attach order; it owns none.
class SceneSubject {
public:
    SceneSubject() = default;
    SceneSubject(const SceneSubject&) = delete;
    SceneSubject& operator=(const SceneSubject&) = delete;

    // An observer already attached is not added twice.
    void AttachObserver(SceneObserver* observer);
    // Nothing when the observer is not attached.
    void DetachObserver(SceneObserver* observer);
    const std::vector<SceneObserver*>& GetSceneObservers() const { return observers_; }

    void NotifyItemAdded(DisplayItem* item);
    void NotifyItemRemoved(DisplayItem* item);
    void NotifyAllItemsRemoved();
    void NotifySelectionAdded(SelectionItem* selection);
    void NotifySelectionRemoved(SelectionItem* selection);
    void NotifyAllSelectionsRemoved();

private:
    template <typename Call> void Each(Call call);

    std::vector<SceneObserver*> observers_;
};

} // namespace DmData
