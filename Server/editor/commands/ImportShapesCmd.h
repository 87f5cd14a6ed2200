#pragma once
#include "Server/model/services/Command.h"

#include <memory>

namespace DmData {
class Group;
}

namespace DmView {

class CommandHistory;

// Imports the shapes of a presentation slide as independent top-level
// items. The group the import made remembers them: undo takes them out of
// the scene together, redo brings the same items back.
class ImportShapesCmd : public Command {
public:
    static constexpr unsigned UndoNameId = 3049; // "Import Shapes"
    static constexpr const char* NoSlideText = "Unable to access the current slide";

    // useOriginals converts the slide's shapes themselves instead of copies;
    // includeMaster the master's shapes too; flatKinds takes no solid kinds.
    // A slide id of -1 is the slide the presentation window shows.
    ImportShapesCmd(bool useOriginals, bool includeMaster, bool flatKinds, long slideId = -1);
    ImportShapesCmd(DmData::Scene* scene, DmData::SelectionHolder* selection, bool useOriginals,
                    bool includeMaster, bool flatKinds, long slideId = -1);
    ~ImportShapesCmd() override;

    void Execute() override;
    void Undo() override;

    // Whether the first run imported anything undoable.
    bool HasImported() const { return group_ != nullptr; }
    DmData::Group* GetGroup() const { return group_; }

    // Runs the import and records it in the history only when it imported:
    // a missing slide or a failed import leaves no empty undo step.
    static bool ImportSlide(CommandHistory& history, std::unique_ptr<ImportShapesCmd> command);

private:
    bool useOriginals_;
    bool includeMaster_;
    bool flatKinds_;
    long slideId_;
    bool ran_ = false;
    DmData::Group* group_ = nullptr;
};

} // namespace DmView
