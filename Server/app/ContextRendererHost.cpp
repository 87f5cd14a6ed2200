/*
 * Answers the renderer from the process's current context, or from the scene it passes in. Nothing
 * is kept between calls, so a changed option or a moved camera shows at the next read. A missing
 * context gives null or default options, not a failure.
 */
#include "Server/app/ContextRendererHost.h"

#include "Server/model/Context.h"
#include "Server/model/Scene.h"
#include "Server/model/UserOptions.h"

namespace DmControl {

DmView::EditorView* ContextRendererHost::GetView() {
    return Context::Current() ? Context::Current()->GetView() : nullptr;
}

DmRenderer::RenderOptions ContextRendererHost::ReadOptions() {
    DmRenderer::RenderOptions options;
    // Without a context or user options the block is skipped and the defaults of RenderOptions are
    // returned.
    if (UserOptions* user = Context::Current() ? Context::Current()->GetUserOptions() : nullptr) {
        options.smoothShading = user->GetUseSmoothShading();
        options.bestPerspective = user->GetUseBestPerspectiveCalcs();
        options.transparency = user->GetUseTransparency();
        options.textureFonts = user->GetUseTextureFonts();
        options.cullBackFaces = user->GetCullBackFaces();
        options.roughShapes = user->GetUseRoughShapes();
        options.textTextureScale = user->GetBestTextTextureScale();
    }
    return options;
}

DmRenderer::SceneView ContextRendererHost::ReadScene(const DmData::Scene& scene) {
    // A reference, not a copy: the camera read below is the caller's own, and nothing may be
    // changed through it here.
    auto& source = const_cast<DmData::Scene&>(scene); // the camera getters are not const
    DmRenderer::SceneView view;
    view.camera = DmRenderer::ViewOfCamera(source.GetCamera());
    view.combinedViewport = scene.GetPreDataVersion132CombinedViewport();
    view.shiftCameraX = scene.GetFollowFrameEdgesX();
    view.shiftCameraY = scene.GetFollowFrameEdgesY();
    view.ambientLight = scene.GetAmbientLightStrength();
    // Light i goes into slot i, so view.lights needs at least LightCount slots.
    for (int i = 0; i < DmData::Scene::LightCount; ++i) {
        double x = 0.0, y = 0.0, z = 0.0;
        scene.GetLightDirection(i, x, y, z);
        view.lights[static_cast<size_t>(i)] = {scene.GetLightStrength(i), DmData::Vertex(x, y, z)};
    }
    return view;
}

void ContextRendererHost::TranslateCamera(DmData::Scene& scene, double x, double y) {
    // Must be compared before the camera moves; afterwards the two would differ and the base
    // camera would stay behind. If both are equal and x is 2, both shift by 2 and remain equal; if
    // they already differ, only the camera shifts.
    if (DmData::CamerasEqual(scene.GetCamera(), scene.GetBaseCamera()))
        scene.GetBaseCamera().TranslateView(x, y, 0.0);
    scene.GetCamera().TranslateView(x, y, 0.0);
}

Reporter* ContextRendererHost::GetReporter() {
    return Context::Current() ? Context::Current()->GetReporter() : nullptr;
}

} // namespace DmControl
