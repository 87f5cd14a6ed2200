/*
 * Builds the commands for operations on the selection and returns them unrun, owned by the caller.
 * Most builders take the scene from the selection itself, so a command's scene and selection
 * belong together; the adjustment and connector builders start from the shape instead. Rotate and
 * resize commands need a setup call after construction, which is made here.
 * InstallSelectionCommands registers one builder object with DmData::SelectionCommands, through
 * which the commands are then asked for.
 */
#include "Server/editor/EditorSelectionCommands.h"

#include "Server/editor/HandleCommands.h"
#include "Server/editor/PasteCmd.h"
#include "Server/editor/TransformCommands.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/shapes/Area.h"
#include "Server/shapes/Connector.h"
#include "Server/shapes/SelectionDrag.h"

namespace DmView {

std::unique_ptr<Command> EditorSelectionCommands::MakeTranslate(DmData::SelectionHolder& selection,
                                                                const DmData::Vertex& vector) {
    return std::make_unique<TranslateCmd>(selection.GetScene(), selection, vector);
}

std::unique_ptr<Command> EditorSelectionCommands::MakeRotate(DmData::SelectionHolder& selection,
                                                             const DmData::Line& axis, double angle) {
    // The constructor gets no axis, so SetAxis has to run before the command is handed out.
    auto command = std::make_unique<RotateCmd>(selection.GetScene(), selection);
    command->SetAxis(axis, angle);
    return command;
}

std::unique_ptr<Command> EditorSelectionCommands::MakeRotateLocal(DmData::SelectionHolder& selection,
                                                                  const DmData::Vertex& pivot,
                                                                  const DmData::Vertex& axis, double angle) {
    // The same RotateCmd as in MakeRotate, but with the pivot and the axis given separately.
    auto command = std::make_unique<RotateCmd>(selection.GetScene(), selection);
    command->SetRelativeAxis(pivot, axis, angle);
    return command;
}

std::unique_ptr<Command> EditorSelectionCommands::MakeResize(DmData::SelectionHolder& selection, int modeX,
                                                             double factorX, int modeY, double factorY,
                                                             int modeZ, double factorZ) {
    auto command = std::make_unique<ResizeCmd>(selection.GetScene(), selection);
    command->SetScale(modeX, factorX, modeY, factorY, modeZ, factorZ);
    return command;
}

std::unique_ptr<Command> EditorSelectionCommands::MakePaste(DmData::SelectionHolder& selection) {
    return std::make_unique<PasteCmd>(selection.GetScene(), selection);
}

std::unique_ptr<Command> EditorSelectionCommands::MakeSetAdjustment(DmData::ShapeObjBase* shape, int index,
                                                                    const DmData::XYZ& before,
                                                                    const DmData::XYZ& after) {
    return std::make_unique<SetAdjustmentCmd>(shape, index, before, after);
}

std::unique_ptr<Command>
EditorSelectionCommands::MakeSetConnectorEnds(DmData::Connector* connector,
                                              std::vector<std::unique_ptr<DmData::Area>> ends) {
    // A null connector gives a null scene, which goes on to both DragSelectionOf and the command.
    DmData::Scene* scene = connector ? connector->GetScene() : nullptr;
    return std::make_unique<SetConnectorEndsCmd>(scene, DmData::DragSelectionOf(scene), connector,
                                                 std::move(ends));
}

void InstallSelectionCommands() {
    // Install gets a plain pointer, so the object must outlive the call. As a function static it
    // is built on the first call and lasts until program exit; a repeated call installs the same
    // object.
    static EditorSelectionCommands commands;
    DmData::SelectionCommands::Install(&commands);
}

} // namespace DmView
