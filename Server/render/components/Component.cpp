/*
 * Gives components drawn with OpenGL their update cycle, and adds a kind that keeps its drawing in
 * display lists. A notification sets the dirty flag, Prepare does the user-interface thread's
 * share, and Refresh rebuilds and clears the flag. Draw then calls the list of the pass or
 * compiles it on first use. Lists left at destruction go to a release queue, because deleting them
 * needs the rendering thread.
 */
#include "Server/render/components/Component.h"

#include "Server/render/core/ClippingRegion.h"
#include "Server/render/core/GlReleaseQueue.h"
#include "Server/render/core/OpenGLRenderingThread.h"

#include <GL/gl.h>

namespace DmRenderer {

Component::~Component() = default;

void Component::Update(int hint) {
    lastHint_ = hint;
    // Set after the hint, with release order, so that a thread that acquires the flag also sees
    // the hint.
    dirty_.store(true, std::memory_order_release);
}

void Component::BeginDragDisplay() {
    visible_.store(true, std::memory_order_release);
    Update(0);
}

void Component::EndDragDisplay() {
    visible_.store(false, std::memory_order_release);
    Update(0);
}

void Component::Draw(OpenGLRenderingThread&, int) {}

void Component::CollectChildComponents(DmData::ComponentSet&) {}

void Component::Invalidate() {
    Update(0);
}

bool Component::Prepare(OpenGLRenderingThread& thread) {
    if (NeedsPrepare(thread))
        Update(0);
    if (!IsDirty())
        return false;
    // The flag stays set here; Refresh still needs it and clears it after rebuilding.
    PrepareOnUiThread(thread);
    return true;
}

bool Component::Refresh(OpenGLRenderingThread& thread) {
    if (!IsDirty())
        return false;
    UseReleaseQueue(thread);
    Rebuild(thread);
    ClearDirty();
    return true;
}

void Component::UpdateDepth(const DmData::Vertex& eye) {
    depth_ = (GetCenter() - eye).Length();
}

void Component::UpdateScreenScale(const ClippingRegion& region, int viewportWidth, int viewportHeight) {
    double w = 0.0, h = 0.0;
    region.GetExtentAt(GetCenter(), w, h);
    // Pixels per scene unit at the depth of the centre: 800 pixels over an extent of 4 give 200.
    // An extent of zero gives 0 instead of a division by zero.
    screenScaleX_ = w > 0.0 ? viewportWidth / w : 0.0;
    screenScaleY_ = h > 0.0 ? viewportHeight / h : 0.0;
}

bool Component::NeedsPrepare(OpenGLRenderingThread&) {
    return false;
}

void Component::PrepareOnUiThread(OpenGLRenderingThread&) {}

void Component::Rebuild(OpenGLRenderingThread&) {}

void Component::UseReleaseQueue(OpenGLRenderingThread& thread) {
    releaseQueue_ = thread.GetReleaseQueue();
}

void Component::QueueList(int& id) {
    if (id == -1)
        return;
    // The queue is held weakly. If it is gone, the id is just forgotten; either way it becomes -1,
    // so it cannot be queued twice.
    if (std::shared_ptr<GlReleaseQueue> queue = releaseQueue_.lock())
        queue->QueueLists(static_cast<unsigned>(id), 1);
    id = -1;
}

// --- DisplayListComponent -----------------------------------------------------------------------

DisplayListComponent::~DisplayListComponent() {
    // Usually on the user-interface thread: the rendering thread deletes
    // the lists.
    QueueLists(lists_);
}

int DisplayListComponent::ListIndexOfPass(int passType) {
    switch (passType) {
    case 0:
        return 0;
    case 1:
        return 1;
    // Passes 2 and 3 share a list, so whichever draws first compiles it for both.
    case 2:
    case 3:
        return 2;
    case 4:
        return 3;
    case 5:
        return 4;
    case 6:
        return 5;
    default:
        return -1;
    }
}

// Deletes the lists at once instead of queueing them, so the OpenGL context must be current.
void DisplayListComponent::Invalidate() {
    for (int& id : lists_)
        id = DeleteList(id);
    Update(0);
}

bool DisplayListComponent::Refresh(OpenGLRenderingThread& thread) {
    if (!IsDirty())
        return false;
    UseReleaseQueue(thread);
    // With the old lists gone, the next Draw compiles new ones from the rebuilt state.
    for (int& id : lists_)
        id = DeleteList(id);
    Rebuild(thread);
    ClearDirty();
    return true;
}

void DisplayListComponent::Draw(OpenGLRenderingThread& thread, int passType) {
    // These two passes draw directly and keep no list.
    if (passType == 7 || passType == 8) {
        DrawGeometry(thread, passType);
        return;
    }
    const int index = ListIndexOfPass(passType);
    if (index < 0)
        return;
    // Remembers the queue before a list can be made, so that the destructor can hand it over.
    UseReleaseQueue(thread);
    int& id = lists_[static_cast<std::size_t>(index)];
    id = CallOrCompileList(id, thread, passType);
}

int DisplayListComponent::CallOrCompileList(int listId, OpenGLRenderingThread& thread, int passType) {
    if (listId != -1) {
        glCallList(static_cast<GLuint>(listId));
        return listId;
    }
    const GLuint id = glGenLists(1);
    // Compiles and draws in one go, so the first pass already shows the geometry. The caller must
    // store the returned id, or the list would be compiled again and lost.
    glNewList(id, GL_COMPILE_AND_EXECUTE);
    DrawGeometry(thread, passType);
    glEndList();
    return static_cast<int>(id);
}

int DisplayListComponent::DeleteList(int listId) {
    if (listId != -1)
        glDeleteLists(static_cast<GLuint>(listId), 1);
    return -1;
}

} // namespace DmRenderer
