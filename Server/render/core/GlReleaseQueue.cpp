/*
 * Gathers display list ranges and texture names under one mutex until Drain deletes them through
 * GL or Drop discards them without a GL call.
 */
#include "Server/render/core/GlReleaseQueue.h"

#include <GL/gl.h>

namespace DmRenderer {

void GlReleaseQueue::QueueLists(unsigned first, int count) {
    std::lock_guard<std::mutex> hold(mutex_);
    lists_.emplace_back(first, count);
}

void GlReleaseQueue::QueueTexture(unsigned texture) {
    std::lock_guard<std::mutex> hold(mutex_);
    textures_.push_back(texture);
}

void GlReleaseQueue::Drain() {
    std::vector<std::pair<unsigned, int>> lists;
    std::vector<unsigned> textures;
    {
        // Swapping the vectors out keeps the lock short: the GL calls run unlocked, and a name
        // queued meanwhile waits for the next drain.
        std::lock_guard<std::mutex> hold(mutex_);
        lists.swap(lists_);
        textures.swap(textures_);
    }
    for (const auto& [first, count] : lists)
        glDeleteLists(first, count);
    if (!textures.empty())
        glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
}

void GlReleaseQueue::Drop() {
    std::lock_guard<std::mutex> hold(mutex_);
    lists_.clear();
    textures_.clear();
}

bool GlReleaseQueue::IsEmpty() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return lists_.empty() && textures_.empty();
}

} // namespace DmRenderer
