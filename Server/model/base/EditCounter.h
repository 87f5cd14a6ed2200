#pragma once
#include <atomic>

namespace DmControl {

// The count of edits started in this process: 0 at start-up, one more as each
// edit begins. The application starts each edit with BeginEdit; the temporary
// files of an edit go into a folder named after its number.
class EditCounter {
public:
    static EditCounter& Instance();

    int Current() const { return count_.load(); }
    // Counts a new edit and returns its number (1, 2, 3 ...).
    int BeginEdit() { return ++count_; }

private:
    EditCounter() = default;
    std::atomic<int> count_{0};
};

} // namespace DmControl
