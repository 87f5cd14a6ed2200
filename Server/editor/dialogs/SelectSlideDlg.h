#pragma once
#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QRadioButton;

namespace DmControl {
class UserOptions;
}

namespace DmData {

// Chooses the slide of the active presentation that a slide item shows and
// how it is inserted, with a preview of the slide. OK hands the choice to
// the perform function (the document runs the slide command with it) and
// remembers the choices in the user options.
class SelectSlideDlg : public QDialog {
public:
    static constexpr const char* NoTitleText = "(No title)";
    static constexpr const char* EditingSlideText = "If this slide is inserted, it might not be displayed "
                                                    "correctly because you are currently editing it. "
                                                    "Would you like to continue?";

    // What OK chose.
    struct Choice {
        long slideId = -1;
        // As a picture (linked when not asImage), else as shapes.
        bool asPicture = true;
        bool asImage = true;
        bool cropped = false;
        bool includeBackground = false;
        // The placement's anchor when fitting; -1 for no fitting.
        int fitAnchor = -1;
    };
    using Perform = std::function<void(const Choice&)>;

    // inList: the slide item belongs to a list, which cannot take shapes.
    // linkedSlideId: the slide the item is linked to, or -1.
    SelectSlideDlg(DmControl::UserOptions* options, bool inList, long linkedSlideId, Perform perform,
                   QWidget* parent = nullptr);
    ~SelectSlideDlg() override;

    virtual void FillSlideList();
    virtual void UpdatePreview();
    void OnIncludeBackground();
    void accept() override;

    QListWidget* List() const { return list_; }
    QRadioButton* AsImage() const { return asImage_; }
    QRadioButton* AsLinkedImage() const { return asLinked_; }
    QRadioButton* AsShapes() const { return asShapes_; }
    QCheckBox* IncludeBackground() const { return includeBackground_; }
    QComboBox* Placement() const { return placement_; }
    QLabel* Preview() const { return preview_; }
    int GetCurrentRow() const { return currentRow_; }

private:
    DmControl::UserOptions* options_;
    long linkedSlideId_;
    Perform perform_;
    QListWidget* list_;
    QLabel* preview_;
    QRadioButton* asImage_;
    QRadioButton* asLinked_;
    QRadioButton* asShapes_;
    QCheckBox* includeBackground_;
    QComboBox* placement_;
    int currentRow_ = 0;
    bool running_ = false;
};

} // namespace DmData
