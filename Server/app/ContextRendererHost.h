#pragma once
#include "Server/render/core/SceneView.h"

namespace DmControl {

// What the renderer asks of the program, through the process's context:
// the view, the user's options, the scene's camera and lights, the
// reporter. Picture jobs run without a progress window; ProductServices'
// host shows the editor's.
class ContextRendererHost : public DmRenderer::RendererHost {
public:
    DmView::EditorView* GetView() override;
    DmRenderer::RenderOptions ReadOptions() override;
    DmRenderer::SceneView ReadScene(const DmData::Scene& scene) override;
    // The base camera moves with the camera while the two are equal.
    void TranslateCamera(DmData::Scene& scene, double x, double y) override;
    Reporter* GetReporter() override;
};

} // namespace DmControl
