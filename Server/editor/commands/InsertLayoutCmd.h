#pragma once
#include "Server/model/ItemSet.h"
#include "Server/model/services/Command.h"

namespace DmView {

// Adds the empty slide items of a ready-made layout, placed for the scene's
// camera as the layout stands before the default camera. Undo takes them
// out; redo brings the same slides back and selects them.
class InsertLayoutCmd : public Command {
public:
    static constexpr unsigned UndoNameId = 3044; // "Insert Layout"

    explicit InsertLayoutCmd(int layout);
    InsertLayoutCmd(DmData::Scene* scene, DmData::SelectionHolder* selection, int layout);
    ~InsertLayoutCmd() override;

    void Execute() override;
    void Undo() override;

    const DmData::ItemSet& GetSlides() const { return slides_; }

private:
    int layout_;
    DmData::ItemSet slides_;
};

} // namespace DmView
