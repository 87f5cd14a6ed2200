#pragma once
#include <QPointer>
#include <QToolButton>

#include <vector>

class QToolBar;
class QWidget;

namespace DmView {

class DmDoc;
class EditorCommands;

// The controls of the editor's toolbars that are more than a button: the
// colour, line-style and arrow-style popups, the Format Painter button, the
// font boxes and the undo and redo lists. Their popups are tear-off menus.
class EditorBars {
public:
    EditorBars(EditorCommands& commands, DmDoc& document) : commands_(commands), document_(document) {}

    // The control for a command on a toolbar; null for an ordinary button.
    QWidget* CreateToolbarControl(int id, QToolBar& bar);
    // Brings the controls' swatches and boxes up to date with the selection
    // (the idle update).
    void Refresh();

private:
    QWidget* MakeColorPopup(int id, QToolBar& bar);
    QWidget* MakeLineStylePopup(QToolBar& bar);
    QWidget* MakeArrowStylePopup(QToolBar& bar);

    EditorCommands& commands_;
    DmDoc& document_;
    // The colour buttons whose faces show a swatch.
    std::vector<QPointer<QToolButton>> swatchButtons_;
};

} // namespace DmView
