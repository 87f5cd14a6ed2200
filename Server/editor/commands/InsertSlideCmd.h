#pragma once
#include "Server/model/services/Command.h"

namespace DmData {
class Slide;
}

namespace DmView {

// Adds an empty slide item and selects it: one slide depth in front of the
// first selected slide, in its place otherwise, or filling the view two
// slide depths back when no slide is selected. Redo brings the same slide
// back.
class InsertSlideCmd : public Command {
public:
    static constexpr unsigned MacroNameId = 3043; // "Insert Slide"

    InsertSlideCmd();
    InsertSlideCmd(DmData::Scene* scene, DmData::SelectionHolder* selection);
    ~InsertSlideCmd() override;

    void Execute() override;
    void Undo() override;

    virtual bool HasNoReferenceSlide() const { return reference_ == nullptr; }
    DmData::Slide* GetSlide() const { return slide_; }

private:
    DmData::Slide* reference_;
    DmData::Slide* slide_ = nullptr;
};

} // namespace DmView
