#pragma once
#include "Server/model/services/Command.h"

#include <memory>
#include <string>

namespace DmData {
class Group;
class Slide;
class SlideMemento;
} // namespace DmData

namespace DmView {

// Gives a slide item a picture, or replaces it by a group of its slide's
// shapes. Linked to a presentation slide, the picture is the slide's (kept
// in the picture store when inserted as an image); otherwise it is a
// picture file. Undo takes a converted group away and brings the slide back
// with its earlier picture and link; redo reuses the same group and the
// pictures stored the first time.
class SetSlideCmd : public Command {
public:
    // Shapes mode. A slide id of -1 keeps the slide's link as it is.
    SetSlideCmd(DmData::Slide* slide, long slideId, bool cropped, bool includeBackground, bool includeMaster,
                DmData::SelectionHolder* selection = nullptr);
    // Picture mode with a picture file, stored in the picture store unless
    // only linked (fileLink).
    SetSlideCmd(DmData::Slide* slide, const std::string& pictureFile, bool fileLink,
                DmData::SelectionHolder* selection = nullptr);
    ~SetSlideCmd() override;

    // Fits the slide to its cropped part or its picture, placed at the
    // anchor (0 where the crop lies, 1 centre, 2 to 9 top-left to
    // bottom-right).
    virtual void SetFitAnchor(int anchor) {
        fit_ = true;
        fitAnchor_ = anchor;
    }
    // The slide's own picture; stored in the picture store when asImage,
    // else drawn from the link.
    virtual void SetPictureMode(bool asImage) {
        importShapes_ = false;
        pictureFromHost_ = asImage;
    }
    virtual void SetShapesMode() { importShapes_ = true; }
    void SetImportShapes() { SetShapesMode(); }

    void Execute() override;
    void Undo() override;

    DmData::Group* GetGroup() const { return group_; }

private:
    // Fits the slide to the cropped part of its picture.
    void FitToCrop();
    void ConvertToShapes();
    void SetPicture();
    // Exports the linked slide's picture (or mask) into the picture store;
    // empty when it cannot be had.
    std::string StoreSlidePicture(bool mask);

    DmData::Slide* slide_;
    long slideId_ = -1;
    bool cropped_ = false;
    bool includeBackground_ = false;
    bool includeMaster_ = false;
    bool importShapes_ = true;
    bool pictureFromHost_ = false;
    bool fit_ = false;
    int fitAnchor_ = 0;
    std::string pictureFile_;
    std::string pictureName_;
    std::string maskName_;
    std::unique_ptr<DmData::SlideMemento> memento_;
    double textFactor_ = 1.0;
    DmData::Group* group_ = nullptr;
};

} // namespace DmView
