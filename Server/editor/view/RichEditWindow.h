#pragma once
#include "Platform/richtext/RichEdit.h"
#include "Platform/ui/InputMessage.h"

#include <QWidget>

#include <string>

class QTimer;

namespace DmView {

// Key codes of the edit window's keys, as the text editor sees them.
enum EditKey : unsigned {
    EkBack = Ui::VkBack,
    EkTab = Ui::VkTab,
    EkReturn = Ui::VkReturn,
    EkPrior = Ui::VkPrior,
    EkNext = Ui::VkNext,
    EkEnd = Ui::VkEnd,
    EkHome = Ui::VkHome,
    EkLeft = Ui::VkLeft,
    EkUp = Ui::VkUp,
    EkRight = Ui::VkRight,
    EkDown = Ui::VkDown,
    EkDelete = Ui::VkDelete,
};

// The character of a line nearest to window x: the first index whose next
// character starts right of x, or one more when x lies right of the middle
// between the two; the line's end when x lies beyond it.
int CharIndexAtX(const RichText::RichEdit& control, int line, int x);

// A visible editing window over a rich-text control: it draws the control's
// text, selection and caret, and turns keys and mouse input into caret
// moves, selections and edits of the control. Every key and typed character
// goes to the handler first, which decides what happens and may ask for the
// window's own handling (DefaultKeyDown, DefaultChar).
class RichEditWindow : public QWidget {
public:
    class Handler {
    public:
        virtual ~Handler() = default;
        // A key pressed in the window (its virtual-key code); call
        // DefaultKeyDown for the window's own handling.
        virtual void OnWindowKeyDown(unsigned key, bool control, bool shift) = 0;
        // A character typed (UTF-8; "\r" for Enter, "\t" for Tab).
        virtual void OnWindowChar(const std::string& text) = 0;
    };

    RichEditWindow(RichText::RichEdit& control, Handler& handler, QWidget* parent);
    ~RichEditWindow() override;

    // Caret moves, selection and deletion by the keys.
    void DefaultKeyDown(unsigned key, bool control, bool shift);
    // Replaces the selection by the text.
    void DefaultChar(const std::string& text);

    void SetBackground(RichText::COLORREF color);
    RichText::COLORREF GetBackground() const { return background_; }
    // The character at a point of the window.
    int CharFromPoint(int x, int y) const;

    // The clipboard: the selection as RTF and plain text.
    void Copy();
    void Cut();
    void Paste();
    static bool CanPaste();

    // Cuts the window loose from its control and handler before they go;
    // the window then ignores input until it is destroyed.
    void Detach();

    // The window's modified flag: set by every edit through the window.
    bool GetModify() const { return modified_; }
    void SetModify(bool modified) { modified_ = modified; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void SelectTo(int active, bool extend);
    void SyncAnchor();
    int LineHeight(int line) const;
    int WordStart(int pos) const;
    int WordEnd(int pos) const;

    RichText::RichEdit* control_;
    Handler* handler_;
    RichText::COLORREF background_ = 0xFFFFFF;
    int anchor_ = 0;
    int active_ = 0;
    bool modified_ = false;
    bool caretShown_ = true;
    QTimer* blink_ = nullptr;
};

} // namespace DmView
