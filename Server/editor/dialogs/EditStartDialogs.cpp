/*
 * Opens the two modeless dialogs that a loaded image description can call for, and destroys them
 * again. Show decides which ones apply, and each helper reuses its dialog while that still exists.
 * The guarded pointers fall back to null when a dialog is destroyed elsewhere, so the next request
 * builds a new one. The user options can answer the colour question without a dialog.
 */
#include "Server/editor/dialogs/EditStartDialogs.h"

#include "Server/editor/dialogs/ImageColorsDlg.h"
#include "Server/editor/dialogs/SceneVariationsDlg.h"
#include "Server/model/Context.h"
#include "Server/model/Dioramix.h"
#include "Server/model/Scene.h"
#include "Server/model/UserOptions.h"

namespace DmView {

EditStartDialogs::~EditStartDialogs() {
    Close();
}

void EditStartDialogs::Show(QWidget* view, const Desktop::Rect& inner, bool variations) {
    const DmData::Dioramix* description = DmControl::Context::Instance().GetImageDescription();
    if (!description)
        return;
    if (variations)
        ShowSceneVariationsDialog(view, inner);
    if (description->HasSchemeColorChanges())
        ShowImageColorsDialog(view, description->IsLibraryImage(), description->UseBlueScheme());
}

bool EditStartDialogs::ShowSceneVariationsDialog(QWidget* view, const Desktop::Rect& inner) {
    const DmData::Dioramix* description = DmControl::Context::Instance().GetImageDescription();
    if (!description || description->GetVariations().size() < 2)
        return false;
    // A list already open is reused as it stands, so view and inner matter only when it is
    // created.
    if (!variations_)
        variations_ = new SceneVariationsDlg(view, inner);
    variations_->show();
    return true;
}

bool EditStartDialogs::ShowImageColorsDialog(QWidget* view, bool library, bool stored) {
    DmControl::Context& context = DmControl::Context::Instance();
    if (const DmControl::UserOptions* options = context.GetUserOptions()) {
        // Scheme colours win when both options are set, and then the scene is left untouched.
        if (options->GetUseSchemeColors(library))
            return true;
        if (options->GetUseStoredColors(library)) {
            if (DmData::Scene* scene = context.GetScene())
                scene->UpdateSchemeColors(stored);
            context.UpdateAllViews();
            return true;
        }
    }
    if (!imageColors_)
        imageColors_ = new ImageColorsDlg(view, library, stored);
    imageColors_->show();
    imageColors_->raise();
    imageColors_->activateWindow();
    return true;
}

ImageColorsDlg* EditStartDialogs::ImageColors() const {
    return imageColors_;
}

SceneVariationsDlg* EditStartDialogs::Variations() const {
    return variations_;
}

void EditStartDialogs::Close() {
    // Deleting clears the guarded pointers and deleting null does nothing, so the destructor may
    // follow an earlier call.
    delete imageColors_.data();
    delete variations_.data();
}

} // namespace DmView
