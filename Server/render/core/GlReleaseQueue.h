#pragma once
#include <mutex>
#include <vector>

namespace DmRenderer {

// GL objects whose owners went away on a thread without the GL context:
// display lists and textures to delete. Any thread queues; the rendering
// thread drains the queue with its context current.
class GlReleaseQueue {
public:
    // A range of display lists (first id, count).
    void QueueLists(unsigned first, int count);
    void QueueTexture(unsigned texture);
    // Deletes everything queued (rendering thread, context current).
    void Drain();
    // Forgets everything queued: the context that held it is gone.
    void Drop();
    bool IsEmpty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<unsigned, int>> lists_;
    std::vector<unsigned> textures_;
};

} // namespace DmRenderer
