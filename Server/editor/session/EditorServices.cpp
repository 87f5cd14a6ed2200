/*
 * Builds the parts an editing context asks for, one new object per call, and hands each over in a
 * smart pointer, so the caller owns it and nothing is cached here. The one piece of state is the
 * host reference, and MakeRenderer alone reads it.
 */
#include "Server/editor/session/EditorServices.h"

#include "Server/editor/states/ReadyState.h"
#include "Server/link/LinkRenderer.h"
#include "Server/model/Dioramix.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Reporter.h"
#include "Server/model/Scene.h"
#include "Server/model/UserOptions.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/render/core/OpenGLRenderer.h"
#include "Server/render/core/SceneView.h"

namespace DmView {

std::unique_ptr<ControlState> EditorServices::MakeReadyState() {
    return std::make_unique<ReadyState>();
}

std::unique_ptr<CommandHistory> EditorServices::MakeHistory() {
    return std::make_unique<CommandHistory>();
}

std::unique_ptr<DmRenderer::Renderer> EditorServices::MakeRenderer() {
    DmRenderer::OpenGLRenderer::Setup setup;
    // The setup carries the host's address rather than a copy, which is why the host's lifetime
    // matters beyond this call.
    setup.host = &host_;
    return std::make_unique<DmRenderer::OpenGLRenderer>(setup);
}

std::unique_ptr<DmRenderer::PPTRenderer> EditorServices::MakePPTRenderer() {
    return std::make_unique<DmRenderer::LinkRenderer>();
}

std::unique_ptr<DmData::Dioramix> EditorServices::MakeImageDescription() {
    return std::make_unique<DmData::Dioramix>();
}

std::unique_ptr<DmData::Scene> EditorServices::MakeScene() {
    return std::make_unique<DmData::Scene>(true);
}

std::unique_ptr<DmControl::UserOptions> EditorServices::MakeUserOptions() {
    return std::make_unique<DmControl::UserOptions>();
}

// The reporter is given whichever message box service is current at the time of this call.
DmControl::ReporterPtr EditorServices::MakeReporter() {
    return std::make_unique<DmControl::Reporter>(DmControl::GetMessageBoxService());
}

} // namespace DmView
