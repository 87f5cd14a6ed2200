#pragma once
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

class QListWidget;
class QMenu;
class QMainWindow;
class QToolBar;
class QWidget;

namespace DmView {

class DmDoc;
class EditorCommands;

// The controls of the editor's toolbars that are more than a button: the
// colour, line-style and arrow-style popups, the Format Painter button, the
// font boxes, the undo and redo lists and the Draw, Shapes and Shininess
// popups. Their popups are tear-off menus.
class EditorBars {
public:
    // Adds the two focus commands of the font boxes.
    EditorBars(QMainWindow& frame, EditorCommands& commands, DmDoc& document);
    ~EditorBars();

    // The control for a command on a toolbar; null for an ordinary button.
    QWidget* CreateToolbarControl(int id, QToolBar& bar);
    // The control for a submenu placed on a toolbar: a popup button for
    // Perspective and Position of Light 1 to 4; null for any other.
    QWidget* CreateSubmenuControl(QMenu& menu, QToolBar& bar);
    // The Shininess menu (232): the four presets and the shininess box
    // (40121), which applies a percentage on Enter; torn off, its bar holds
    // the same.
    void FillShininessMenu(QMenu& menu);
    // Brings the controls' swatches and boxes up to date with the selection
    // (the idle update).
    void Refresh();

private:
    QWidget* MakeColorPopup(int id, QToolBar& bar);
    QWidget* MakeLineStylePopup(QToolBar& bar);
    QWidget* MakeArrowStylePopup(QToolBar& bar);
    QWidget* MakeFontBox(int id, QToolBar& bar);
    QWidget* MakeUndoList(int id, QToolBar& bar);
    // The Draw (193) and Shapes (195) popups of the drawing bar.
    void FillDrawMenu(QMenu& menu) const;
    void FillShapesMenu(QMenu& menu) const;
    // Gives the keyboard focus to the first visible box of the command.
    void FocusBox(int id);
    // Shows the selection in a popup's controls: when the popup opens, or,
    // for a torn-off bar, now and at every idle update while owner lives.
    void KeepShown(QMenu* popup, QWidget& owner, std::function<void()> show);

    QMainWindow& frame_;
    EditorCommands& commands_;
    DmDoc& document_;
    // The colour buttons whose faces show a swatch.
    std::vector<QPointer<QToolButton>> swatchButtons_;
    QPointer<QComboBox> faceBox_;
    QPointer<QComboBox> sizeBox_;
    std::vector<QPointer<QLineEdit>> shininessBoxes_;
    // The torn-off bars' refreshers, each with the control it lives with.
    std::vector<std::pair<QPointer<QWidget>, std::function<void()>>> tornOffShows_;
};

// Sets the caption of the text that goes with a list in its popup and, when
// width is 0 or more, its width. Nothing when the popup has no such text.
void SetCommandBarListText(QListWidget& list, const std::string& caption, int width);

} // namespace DmView
