/*
 * Passes scene changes on to the attached observers. Each Notify method wraps one observer call in
 * a small lambda and hands it to Each, which runs it over the shared list in attach order, on the
 * caller's thread. Nothing is queued, so a notification returns only after the observers have
 * handled it.
 */
#include "Server/model/SceneObserver.h"

#include <algorithm>

namespace DmData {

void SceneSubject::AttachObserver(SceneObserver* observer) {
    // A null observer is dropped here, because Each dereferences the entries without a check.
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void SceneSubject::DetachObserver(SceneObserver* observer) {
    const auto it = std::find(observers_.begin(), observers_.end(), observer);
    if (it != observers_.end())
        observers_.erase(it);
}

template <typename Call> void SceneSubject::Each(Call call) {
    // By index: the walk stays valid when an observer changes the list.
    for (std::size_t i = 0; i < observers_.size(); ++i)
        call(*observers_[i]);
}

void SceneSubject::NotifyItemAdded(DisplayItem* item) {
    Each([item](SceneObserver& o) { o.ItemAdded(item); });
}

void SceneSubject::NotifyItemRemoved(DisplayItem* item) {
    Each([item](SceneObserver& o) { o.ItemRemoved(item); });
}

void SceneSubject::NotifyAllItemsRemoved() {
    Each([](SceneObserver& o) { o.AllItemsRemoved(); });
}

void SceneSubject::NotifySelectionAdded(SelectionItem* selection) {
    Each([selection](SceneObserver& o) { o.SelectionAdded(selection); });
}

void SceneSubject::NotifySelectionRemoved(SelectionItem* selection) {
    Each([selection](SceneObserver& o) { o.SelectionRemoved(selection); });
}

void SceneSubject::NotifyAllSelectionsRemoved() {
    Each([](SceneObserver& o) { o.AllSelectionsRemoved(); });
}

} // namespace DmData
