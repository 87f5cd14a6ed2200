#pragma once
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace DmView {

// How a named popup opens: a tear-off bar of captioned buttons (size: its
// torn-off width, 0 for the default), or a bar of 23-pixel picture buttons
// wrapped into size columns.
struct PopupBarChoice {
    bool columns = false;
    int barId = 0;
    int size = 0;
};

// The popup bar for a popup with a caption (mnemonics removed) and a command
// number; none for an ordinary popup. The captions are the string table's.
std::optional<PopupBarChoice> ChoosePopupBar(const QString& caption, int command);

// The width of a popup whose 23-pixel buttons wrap into that many columns.
constexpr int ColumnsPopupWidth(int columns) {
    return columns * 23 + 22;
}

// Makes the popup a tear-off bar with its bar identifier and torn-off width
// (0 for the popup's own width).
void CreateTearOffPopupBar(QMenu& popup, int barId, int width);
// Gives a tear-off popup whose entries are controls of their own the maker
// of its torn-off panel, which holds the same controls.
void SetTearOffPanel(QMenu& popup, std::function<QWidget*(QWidget* parent)> make);
// Makes the popup a tear-off bar whose entries are 23-pixel picture buttons
// in that many columns.
void CreateColumnsPopupBar(QMenu& popup, int barId, int columns);
// Answers the popup and its submenus by ChoosePopupBar; a popup's command
// number is its "command" property.
void InitNamedSubMenus(QMenu& popup);

// The entries a popup shows, those of its columns panel included.
QList<QAction*> PopupEntries(const QMenu& popup);
// The bar identifier of a tear-off popup; 0 for another popup.
int PopupBarId(const QMenu& popup);
// Tears the popup off: a floating bar of the frame holding its entries (the
// same bar again when it was torn off before). It docks on any side.
QToolBar* TearOffPopup(QMenu& popup);

// The buttons of a torn-off or columns popup: picture buttons in columns,
// or captioned buttons one under the other. A click closes the open popups.
class PopupPanel : public QWidget {
public:
    PopupPanel(const QList<QAction*>& actions, int columns, QWidget* parent = nullptr);
    const QList<QAction*>& Actions() const { return actions_; }
    // The panel among the widget's children; null without one.
    static PopupPanel* In(const QWidget& widget);

private:
    QList<QAction*> actions_;
};

} // namespace DmView
