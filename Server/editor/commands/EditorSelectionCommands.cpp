/*
 * Builds the commands with which selection edits are recorded. Each Make method turns its
 * arguments into one concrete command and returns it, handed over as the base Command, without
 * executing it. Some commands are complete once constructed, while rotation, resizing, slide
 * conversion and text formats need a second call to set their values before they are returned.
 * InstallSelectionCommands registers the one factory object through which the model layer reaches
 * these methods, so it has to run before they are needed.
 */
#include "Server/editor/commands/EditorSelectionCommands.h"

#include "Server/editor/commands/DistributeColorsCmd.h"
#include "Server/editor/commands/FormatCommands.h"
#include "Server/editor/commands/InsertRemoveCommands.h"
#include "Server/editor/commands/SetSlideCmd.h"
#include "Server/editor/commands/TextCommands.h"
#include "Server/editor/commands/TransformCommands.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/Slide.h"
#include "Server/shapes/Area.h"

namespace DmView {

std::unique_ptr<Command> EditorSelectionCommands::MakeTranslate(DmData::SelectionHolder& selection,
                                                                const DmData::Vertex& vector) {
    return std::make_unique<TranslateCmd>(selection, vector);
}

// Both rotations produce a RotateCmd and differ only in the setter. Here the Line carries position
// and direction together, whereas MakeRotateLocal passes a pivot and an axis vector separately.
std::unique_ptr<Command> EditorSelectionCommands::MakeRotate(DmData::SelectionHolder& selection,
                                                             const DmData::Line& axis, double angle) {
    auto command = std::make_unique<RotateCmd>(selection);
    command->SetAxis(axis, angle);
    return command;
}

std::unique_ptr<Command> EditorSelectionCommands::MakeRotateLocal(DmData::SelectionHolder& selection,
                                                                  const DmData::Vertex& pivot,
                                                                  const DmData::Vertex& axis, double angle) {
    auto command = std::make_unique<RotateCmd>(selection);
    command->SetRelativeAxis(pivot, axis, angle);
    return command;
}

std::unique_ptr<Command> EditorSelectionCommands::MakeResize(DmData::SelectionHolder& selection, int modeX,
                                                             double factorX, int modeY, double factorY,
                                                             int modeZ, double factorZ) {
    auto command = std::make_unique<ResizeCmd>(selection);
    // The constructor receives only the selection, so the modes and factors arrive here, paired
    // per axis in the order x, y, z.
    command->SetScale(modeX, factorX, modeY, factorY, modeZ, factorZ);
    return command;
}

std::unique_ptr<Command> EditorSelectionCommands::MakePaste(DmData::SelectionHolder& selection) {
    return std::make_unique<PasteCmd>(selection);
}

std::unique_ptr<Command> EditorSelectionCommands::MakeSetAdjustment(DmData::ShapeObjBase* shape, int index,
                                                                    const DmData::XYZ& before,
                                                                    const DmData::XYZ& after) {
    // The command gets both end values as plain component triples, so the caller must supply the
    // value from before the drag as well as the one after it.
    return std::make_unique<SetAdjustmentCmd>(shape, index,
                                              SetAdjustmentCmd::Value{before.x, before.y, before.z},
                                              SetAdjustmentCmd::Value{after.x, after.y, after.z});
}

// The slide is dereferenced at once to read its current settings, so it must not be null.
std::unique_ptr<Command> EditorSelectionCommands::MakeConvertSlide(DmData::SelectionHolder& selection,
                                                                   DmData::Slide* slide) {
    // The slide's own id, cropping, background and master settings are passed back in unchanged.
    // What sets this command apart from an ordinary slide change is the import flag below.
    auto command =
        std::make_unique<SetSlideCmd>(slide, slide->GetPpSlideId(), slide->IsCropped(),
                                      slide->GetIncludeBackground(), slide->IncludesMaster(), &selection);
    command->SetImportShapes();
    return command;
}

std::unique_ptr<Command>
EditorSelectionCommands::MakeSetConnectorEnds(DmData::Connector* connector,
                                              std::vector<std::unique_ptr<DmData::Area>> ends) {
    // The areas are move-only, so the vector has to be moved on; the command becomes the owner of
    // the new ends.
    return std::make_unique<SetConnectorEndsCmd>(connector, std::move(ends));
}

std::unique_ptr<Command> EditorSelectionCommands::MakeCharFormat(DmData::SelectionHolder* selection,
                                                                 DmData::Scene* scene,
                                                                 const RichText::CharFormat& format) {
    // The selection wins when both are given, and the scene is looked at only when the selection
    // is null. Both branches yield the same pointer type, so the format is set in one place for
    // either target.
    auto command =
        selection ? std::make_unique<CharFormatCmd>(*selection) : std::make_unique<CharFormatCmd>(scene);
    command->SetFormat(format);
    return command;
}

std::unique_ptr<Command> EditorSelectionCommands::MakeParaFormat(DmData::SelectionHolder& selection,
                                                                 const RichText::ParaFormat& format) {
    auto command = std::make_unique<ParaFormatCmd>(selection);
    command->SetFormat(format);
    return command;
}

std::unique_ptr<Command> EditorSelectionCommands::MakeColor(DmData::SelectionHolder& selection,
                                                            DmData::ColorKind kind,
                                                            const DmData::Color& color) {
    switch (kind) {
    case DmData::ColorKind::Fill:
        return std::make_unique<FillColorCmd>(selection, color);
    case DmData::ColorKind::Line:
        return std::make_unique<LineColorCmd>(selection, color);
    case DmData::ColorKind::Font:
        // Font leaves the switch and reaches the return below it. A value outside the three listed
        // kinds ends there too, so a new kind needs its own case or it will colour the font.
        break;
    }
    return std::make_unique<FontColorCmd>(selection, color);
}

std::unique_ptr<Command> EditorSelectionCommands::MakeListColors(DmData::List& list,
                                                                 DmData::DisplayItem* chosen,
                                                                 DmData::ColorKind kind) {
    return std::make_unique<DistributeColorsByListSequenceCmd>(&list, chosen, kind);
}

void InstallSelectionCommands() {
    // The static object is created on the first call and outlives the function, which keeps the
    // installed pointer valid. Later calls install the same object again.
    static EditorSelectionCommands commands;
    DmData::SelectionCommands::Install(&commands);
}

} // namespace DmView
