#pragma once
#include "Server/model/Context.h"

#include <memory>

namespace DmRenderer {
class RendererHost;
}

namespace DmView {

// The editor's services: the ready state, the command history, the OpenGL
// renderer (asking the host for the scene's camera, lights and options),
// the link's PowerPoint renderer, the image description, the document
// scene, the user options and a reporter that shows its messages through
// the process's message boxes. The host must outlive the renderer.
class EditorServices : public DmControl::ContextServices {
public:
    explicit EditorServices(DmRenderer::RendererHost& host) : host_(host) {}

    std::unique_ptr<ControlState> MakeReadyState() override;
    std::unique_ptr<CommandHistory> MakeHistory() override;
    std::unique_ptr<DmRenderer::Renderer> MakeRenderer() override;
    std::unique_ptr<DmRenderer::PPTRenderer> MakePPTRenderer() override;
    std::unique_ptr<DmData::Dioramix> MakeImageDescription() override;
    std::unique_ptr<DmData::Scene> MakeScene() override;
    std::unique_ptr<DmControl::UserOptions> MakeUserOptions() override;
    DmControl::ReporterPtr MakeReporter() override;

private:
    DmRenderer::RendererHost& host_;
};

} // namespace DmView
