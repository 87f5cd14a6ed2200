#pragma once
// The renderer's kinds of components beside the base that the model sees.
#include "Server/model/base/Vertex.h"
#include "Server/model/services/Component.h"

#include <array>

namespace DmRenderer {

class ClippingRegion;
class OpenGLRenderingThread;

// A component that draws from one display list per group of pass types:
// 0 | 1 | 2 and 3 | 4 | 5 | 6. Picking passes draw directly.
class DisplayListComponent : public Component {
public:
    ~DisplayListComponent() override;
    void Invalidate() override;
    bool Refresh(OpenGLRenderingThread& thread) override;
    void Draw(OpenGLRenderingThread& thread, int passType) override;

    // The list group of a pass type, -1 for picking and unknown types.
    static int ListIndexOfPass(int passType);
    int GetListId(int index) const { return lists_[static_cast<std::size_t>(index)]; }

protected:
    virtual void DrawGeometry(OpenGLRenderingThread& thread, int passType) = 0;
    // Compiles and runs a new list when listId is -1, else calls it.
    int CallOrCompileList(int listId, OpenGLRenderingThread& thread, int passType);
    static int DeleteList(int listId);

private:
    std::array<int, 6> lists_{-1, -1, -1, -1, -1, -1};
};

// The base of handles and selection drawings: never culled, never
// transparent.
class SelectionComponent : public Component {
public:
    explicit SelectionComponent(void* owner = nullptr) : owner_(owner) {}
    void UpdateDepth(const DmData::Vertex&) override {}
    void UpdateScreenScale(const ClippingRegion&, int, int) override {}
    DmData::Vertex GetCenter() const override { return centre_; }
    double GetRadius() const override { return 0.0; }
    bool IsTransparentInPass(int) const override { return false; }

protected:
    DmData::Vertex centre_;
    void* owner_;
};

} // namespace DmRenderer
