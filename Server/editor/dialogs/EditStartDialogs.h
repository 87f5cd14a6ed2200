#pragma once
#include "Platform/desktop/Geometry.h"

#include <QPointer>

class QWidget;

namespace DmView {

class ImageColorsDlg;
class SceneVariationsDlg;

// The modeless questions an edit of a picture starts with: the list of its
// variations and which colours it keeps. The view holds them until the edit
// ends.
class EditStartDialogs {
public:
    ~EditStartDialogs();

    // Opens what the loaded description asks for (the variations only when
    // asked to). inner: the editor frame's inner window rectangle.
    void Show(QWidget* view, const Desktop::Rect& inner, bool variations = true);
    // With two variations or more: the list; true when it is open.
    bool ShowSceneVariationsDialog(QWidget* view, const Desktop::Rect& inner);
    // Unless the user options always keep the presentation's colours or
    // always restore the stored ones (done here at once): the question;
    // true when it is open or the options answered it.
    bool ShowImageColorsDialog(QWidget* view, bool library, bool stored);
    // Destroys whatever is still open.
    void Close();

    ImageColorsDlg* ImageColors() const;
    SceneVariationsDlg* Variations() const;

private:
    QPointer<ImageColorsDlg> imageColors_;
    QPointer<SceneVariationsDlg> variations_;
};

} // namespace DmView
