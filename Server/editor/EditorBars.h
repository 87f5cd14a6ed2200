#pragma once
#include <QComboBox>
#include <QPointer>
#include <QToolButton>

#include <string>
#include <vector>

class QListWidget;
class QMainWindow;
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
    // Adds the two focus commands of the font boxes.
    EditorBars(QMainWindow& frame, EditorCommands& commands, DmDoc& document);
    ~EditorBars();

    // The control for a command on a toolbar; null for an ordinary button.
    QWidget* CreateToolbarControl(int id, QToolBar& bar);
    // Lets the named submenus of the menus tear off (with their captions).
    static void InitNamedSubMenus(QWidget& menus);
    // Brings the controls' swatches and boxes up to date with the selection
    // (the idle update).
    void Refresh();

private:
    QWidget* MakeColorPopup(int id, QToolBar& bar);
    QWidget* MakeLineStylePopup(QToolBar& bar);
    QWidget* MakeArrowStylePopup(QToolBar& bar);
    QWidget* MakeFontBox(int id, QToolBar& bar);
    QWidget* MakeUndoList(int id, QToolBar& bar);
    // Gives the keyboard focus to the first visible box of the command.
    void FocusBox(int id);

    QMainWindow& frame_;
    EditorCommands& commands_;
    DmDoc& document_;
    // The colour buttons whose faces show a swatch.
    std::vector<QPointer<QToolButton>> swatchButtons_;
    QPointer<QComboBox> faceBox_;
    QPointer<QComboBox> sizeBox_;
};

// Sets the caption of the text that goes with a list in its popup and, when
// width is 0 or more, its width. Nothing when the popup has no such text.
void SetCommandBarListText(QListWidget& list, const std::string& caption, int width);

} // namespace DmView
