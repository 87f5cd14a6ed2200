#pragma once
#include "Server/model/SelectionHolder.h"

namespace DmData {

// The item model of one 3D image. The context's scene is the document
// scene; only its items are drawn by the renderer.
class Scene {
public:
    explicit Scene(bool isDocument);
    virtual ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    bool IsDocumentScene() const { return isDocument_; }
    virtual SelectionHolder& GetSelection();

private:
    bool isDocument_;
    SelectionHolder selection_;
};

} // namespace DmData
