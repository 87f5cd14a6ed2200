#pragma once
#include "Platform/desktop/Geometry.h"
#include "Server/model/base/Rect.h"

#include <QDialog>

class QListWidget;

namespace DmView {

// The library image's variations: choosing one replaces the picture with
// it (after a question when the picture was changed). Modeless and
// resizable; it remembers where it was. OK, Escape and the close box close
// and delete it; the view keeps it as a QPointer.
class SceneVariationsDlg : public QDialog {
public:
    static constexpr int MinWidth = 150;
    static constexpr int MinHeight = 200;

    // inner: the editor frame's inner window rectangle (screen pixels).
    SceneVariationsDlg(QWidget* parent, const Desktop::Rect& inner);

    // Where the window opens: with the editor sized over the picture, the
    // stored rectangle for that case moved 15 right and 10 below the inner
    // rectangle's corner; else the other stored rectangle (defaults when
    // empty). The window is then given at least the minimum size.
    static DmData::Rect PlacementRect(bool autoSize, const DmData::Rect& stored, const DmData::Rect& stored2,
                                      const Desktop::Rect& inner);

    void OnSelchange();
    QListWidget* List() const { return list_; }
    int GetSelectedIndex() const { return selected_; }

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void StoreRect();

    QListWidget* list_;
    int selected_ = 0;
    bool autoSize_ = false;
};

} // namespace DmView
