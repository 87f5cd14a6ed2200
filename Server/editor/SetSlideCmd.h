#pragma once
#include "Server/model/services/Command.h"

#include <memory>

namespace DmData {
class Group;
class Slide;
class SlideMemento;
} // namespace DmData

namespace DmView {

// Links a slide item to a presentation slide and replaces it by a group of
// the slide's shapes. Undo takes the group away and brings the slide back
// with its earlier picture and link; redo puts the same group back.
class SetSlideCmd : public Command {
public:
    // A slide id of -1 keeps the slide's link as it is.
    SetSlideCmd(DmData::Slide* slide, long slideId, bool cropped, bool includeBackground, bool includeMaster,
                DmData::SelectionHolder* selection = nullptr);
    ~SetSlideCmd() override;

    // Converts into shapes when run.
    virtual void SetImportShapes() { importShapes_ = true; }

    void Execute() override;
    void Undo() override;

    DmData::Group* GetGroup() const { return group_; }

private:
    DmData::Slide* slide_;
    long slideId_;
    bool cropped_;
    bool includeBackground_;
    bool includeMaster_;
    bool importShapes_ = true;
    std::unique_ptr<DmData::SlideMemento> memento_;
    double textFactor_ = 1.0;
    DmData::Group* group_ = nullptr;
};

} // namespace DmView
