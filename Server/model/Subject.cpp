#include "Server/model/Subject.h"

#include <algorithm>

namespace DmData {

Subject::~Subject() {
    for (size_t i = 0; i < observers_.size(); ++i)
        observers_[i]->SubjectDestroyed();
}

void Subject::Attach(Observer* observer) {
    observers_.push_back(observer);
}

void Subject::Detach(Observer* observer) {
    const auto it = std::find(observers_.begin(), observers_.end(), observer);
    if (it != observers_.end())
        observers_.erase(it);
}

void Subject::Notify(int hint) {
    if (muted_)
        return;
    // By index: the list stays valid to walk even if an observer breaks the
    // rule and changes it.
    for (size_t i = 0; i < observers_.size(); ++i)
        observers_[i]->Update(hint);
}

void Subject::SetMuted(bool muted) {
    muted_ = muted;
}

} // namespace DmData
