/*
 * Implements the model's SelectionCommands interface with the editor's concrete commands, so code
 * that knows only the interface can obtain them. The class holds no data of its own: each result
 * depends on the arguments alone, and one shared instance can serve all callers. Each method
 * returns a new command owned by the caller, who still has to execute it.
 */
#pragma once
#include "Server/model/services/SelectionCommands.h"

namespace DmView {

// The editor's commands for what the selection and its handles record.
class EditorSelectionCommands : public DmData::SelectionCommands {
public:
    std::unique_ptr<Command> MakeTranslate(DmData::SelectionHolder& selection,
                                           const DmData::Vertex& vector) override;
    std::unique_ptr<Command> MakeRotate(DmData::SelectionHolder& selection, const DmData::Line& axis,
                                        double angle) override;
    std::unique_ptr<Command> MakeRotateLocal(DmData::SelectionHolder& selection, const DmData::Vertex& pivot,
                                             const DmData::Vertex& axis, double angle) override;
    std::unique_ptr<Command> MakeResize(DmData::SelectionHolder& selection, int modeX, double factorX,
                                        int modeY, double factorY, int modeZ, double factorZ) override;
    std::unique_ptr<Command> MakePaste(DmData::SelectionHolder& selection) override;
    std::unique_ptr<Command> MakeSetAdjustment(DmData::ShapeObjBase* shape, int index,
                                               const DmData::XYZ& before, const DmData::XYZ& after) override;
    // Takes the selection besides the slide because the resulting command works with both.
    std::unique_ptr<Command> MakeConvertSlide(DmData::SelectionHolder& selection,
                                              DmData::Slide* slide) override;
    // The ends are taken by value: the caller moves its vector in and no longer owns the areas
    // afterwards.
    std::unique_ptr<Command> MakeSetConnectorEnds(DmData::Connector* connector,
                                                  std::vector<std::unique_ptr<DmData::Area>> ends) override;
    // The selection is a pointer here, unlike in the other methods, because null is a valid choice
    // that directs the format to the scene.
    std::unique_ptr<Command> MakeCharFormat(DmData::SelectionHolder* selection, DmData::Scene* scene,
                                            const RichText::CharFormat& format) override;
    std::unique_ptr<Command> MakeParaFormat(DmData::SelectionHolder& selection,
                                            const RichText::ParaFormat& format) override;
    std::unique_ptr<Command> MakeColor(DmData::SelectionHolder& selection, DmData::ColorKind kind,
                                       const DmData::Color& color) override;
    std::unique_ptr<Command> MakeListColors(DmData::List& list, DmData::DisplayItem* chosen,
                                            DmData::ColorKind kind) override;
};

// Installs the editor's commands for the whole process (once).
void InstallSelectionCommands();

} // namespace DmView
