/*
 * Shows the text of a RichEdit control in a Qt widget and turns keyboard, input-method, mouse and
 * clipboard input into changes of that control's selection and text. Key presses and typed text go
 * to the handler first, while DefaultKeyDown and DefaultChar hold the standard editing; mouse
 * input acts on the control directly. The control reports a selection only as start and end, so
 * anchor_ and active_ remember which end moves, and SyncAnchor brings them in line after the
 * selection changed elsewhere. Control and handler are borrowed: after Detach both are null, and
 * the Qt event handlers then leave them alone.
 */
#include "Server/editor/view/RichEditWindow.h"

#include "Platform/richtext/RichTextRasterizer.h"
#include "Server/model/base/TextHelpers.h"

#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace DmView {

namespace {

constexpr std::string_view kRtfFormat = "Rich Text Format";
constexpr std::string_view kTextFormat = "Text";
constexpr int kBlinkMs = 530;

// A COLORREF keeps red in its lowest byte, so 0xFF9933 becomes red 51, green 153, blue 255.
QColor ToQColor(RichText::COLORREF c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// Punctuation counts as part of a word; just blanks, tabs, paragraph marks and line breaks
// separate words.
bool IsWordChar(char32_t c) {
    return c != U' ' && c != U'\t' && c != RichText::ParagraphMark && c != RichText::LineBreak;
}

} // namespace

// Returns the caret position nearest to x: a character spanning 10 to 20 gives its own index for x
// up to 15 and the next index from 16 on. Left of the line gives its first position, right of it
// the position after its last character, and a line that does not exist gives the end of the text.
int CharIndexAtX(const RichText::RichEdit& control, int line, int x) {
    const int first = control.LineIndex(line);
    if (first < 0)
        return control.GetTextLength();
    const int length = control.LineLength(first);
    for (int i = first; i < first + length; ++i) {
        const int left = control.PosFromChar(i).x;
        const int right = control.PosFromChar(i + 1).x;
        if (right > x)
            return x > (left + right) / 2 ? i + 1 : i;
    }
    return first + length;
}

RichEditWindow::RichEditWindow(RichText::RichEdit& control, Handler& handler, QWidget* parent)
    : QWidget(parent), control_(&control), handler_(&handler) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    setAutoFillBackground(false);
    blink_ = new QTimer(this);
    blink_->setInterval(kBlinkMs);
    QObject::connect(blink_, &QTimer::timeout, this, [this] {
        caretShown_ = !caretShown_;
        update();
    });
    blink_->start();
    // Takes over the selection the control already has.
    SyncAnchor();
}

RichEditWindow::~RichEditWindow() = default;

// The pointers are cleared before hide(), so events that hiding causes already find the window
// detached. SyncAnchor, SelectTo, the default key handling and the clipboard methods use control_
// without testing it, so they need an attached window.
void RichEditWindow::Detach() {
    control_ = nullptr;
    handler_ = nullptr;
    blink_->stop();
    hide();
}

void RichEditWindow::SetBackground(RichText::COLORREF color) {
    background_ = color;
    update();
}

// The comparison ignores direction. With anchor_ 8 and active_ 3, a control selection of 3 to 8
// changes nothing, so a backward selection keeps its moving end; a selection of 3 to 5 resets them
// to 3 and 5.
void RichEditWindow::SyncAnchor() {
    int start = 0, end = 0;
    control_->GetSel(start, end);
    if (std::min(anchor_, active_) != start || std::max(anchor_, active_) != end) {
        anchor_ = start;
        active_ = end;
    }
}

void RichEditWindow::SelectTo(int active, bool extend) {
    // Callers may pass one step too far, such as -1 for Left at the start of the text.
    active = std::clamp(active, 0, control_->GetTextLength());
    if (!extend)
        anchor_ = active;
    active_ = active;
    control_->SetSel(anchor_, active_);
    // Restarts the caret in its visible phase so that it can be seen while it moves.
    caretShown_ = true;
    update();
}

// Skips the separators before pos, then the word before them: in "ab  cd", position 4 leads to 0.
int RichEditWindow::WordStart(int pos) const {
    const RichText::Document& doc = control_->GetDocument();
    while (pos > 0 && !IsWordChar(doc.At(pos - 1)))
        --pos;
    while (pos > 0 && IsWordChar(doc.At(pos - 1)))
        --pos;
    return pos;
}

// Skips the rest of the word and then the separators after it, ending where the next word starts:
// in "ab  cd", position 0 leads to 4. Ctrl+Delete therefore removes the blanks behind a word too.
int RichEditWindow::WordEnd(int pos) const {
    const RichText::Document& doc = control_->GetDocument();
    const int n = doc.Length();
    while (pos < n && IsWordChar(doc.At(pos)))
        ++pos;
    while (pos < n && !IsWordChar(doc.At(pos)))
        ++pos;
    return pos;
}

// The height is the distance to the next line's top. The last line has no next one and takes what
// remains of the layout, at least 1 pixel so that the caret stays visible.
int RichEditWindow::LineHeight(int line) const {
    const int first = control_->LineIndex(line);
    const int top = control_->PosFromChar(first).y;
    const int next = control_->LineIndex(line + 1);
    if (next >= 0)
        return control_->PosFromChar(next).y - top;
    return std::max(1, control_->GetLayoutExtent().height - top);
}

int RichEditWindow::CharFromPoint(int x, int y) const {
    const int lines = control_->GetLineCount();
    // A point below all the text keeps this value and falls on the last line; a point above it
    // matches the first line in the loop.
    int line = lines - 1;
    for (int i = 0; i < lines; ++i) {
        const int top = control_->PosFromChar(control_->LineIndex(i)).y;
        if (y < top + LineHeight(i)) {
            line = i;
            break;
        }
    }
    return CharIndexAtX(*control_, std::max(line, 0), x);
}

void RichEditWindow::DefaultKeyDown(unsigned key, bool control, bool shift) {
    // The selection may have changed since the last key, and the moves below start from active_.
    SyncAnchor();
    int start = 0, end = 0;
    control_->GetSel(start, end);
    const int length = control_->GetTextLength();
    const int line = control_->LineFromChar(active_);
    switch (key) {
    case EkLeft:
        // Without Shift, a selection collapses to its left edge instead of moving the caret one
        // further; Right does the same with the right edge.
        if (!shift && start != end)
            SelectTo(start, false);
        else
            SelectTo(control ? WordStart(active_) : active_ - 1, shift);
        return;
    case EkRight:
        if (!shift && start != end)
            SelectTo(end, false);
        else
            SelectTo(control ? WordEnd(active_) : active_ + 1, shift);
        return;
    case EkUp:
    // The column comes from the caret's present x at each step and is not remembered, so passing
    // through a short line loses it. Above the first line the caret goes to the start of the text,
    // below the last line to its end.
    case EkDown: {
        const int target = key == EkUp ? line - 1 : line + 1;
        if (target < 0)
            SelectTo(0, shift);
        else if (target >= control_->GetLineCount())
            SelectTo(length, shift);
        else
            SelectTo(CharIndexAtX(*control_, target, control_->PosFromChar(active_).x), shift);
        return;
    }
    case EkHome:
        SelectTo(control ? 0 : control_->LineIndex(line), shift);
        return;
    case EkEnd: {
        const int first = control_->LineIndex(line);
        SelectTo(control ? length : first + control_->LineLength(first), shift);
        return;
    }
    // Page Up and Page Down go to the ends of the whole text.
    case EkPrior:
        SelectTo(0, shift);
        return;
    case EkNext:
        SelectTo(length, shift);
        return;
    case EkBack:
    case EkDelete:
        // With nothing selected, the character or word to remove is selected first, so both cases
        // end in the same ReplaceSel. In "ab cd" with the caret at 5, Ctrl+Backspace selects 3 to
        // 5. At the edge of the text the method returns early and modified_ stays as it was.
        if (start == end) {
            if (key == EkBack && start == 0)
                return;
            if (key == EkDelete && end >= length)
                return;
            if (key == EkBack)
                start = control ? WordStart(start) : start - 1;
            else
                end = control ? WordEnd(end) : end + 1;
            control_->SetSel(start, end);
        }
        control_->ReplaceSel("");
        modified_ = true;
        SyncAnchor();
        // Whichever key was used, the text closes up at start, so the caret belongs there.
        anchor_ = active_ = start;
        update();
        return;
    default:
        if (control && key == 'A') {
            // The anchor must be set first, because an extending SelectTo leaves it alone.
            anchor_ = 0;
            SelectTo(length, true);
        }
        return;
    }
}

// Replaces the selection, if there is one, and puts the caret behind the new text, which may be
// several characters from an input method.
void RichEditWindow::DefaultChar(const std::string& text) {
    control_->ReplaceSel(text);
    modified_ = true;
    int start = 0, end = 0;
    control_->GetSel(start, end);
    anchor_ = active_ = end;
    caretShown_ = true;
    update();
}

void RichEditWindow::Copy() {
    int start = 0, end = 0;
    control_->GetSel(start, end);
    if (start == end)
        return;
    // The selection goes out twice, as RTF with its formatting and as plain text; Paste prefers
    // the RTF.
    DmData::SetClipboardText(control_->StreamOut(RichText::SF_RTF | RichText::SFF_SELECTION), kRtfFormat);
    DmData::AddClipboardText(control_->GetSelText(), kTextFormat);
}

void RichEditWindow::Cut() {
    int start = 0, end = 0;
    control_->GetSel(start, end);
    if (start == end)
        return;
    // Must come before ReplaceSel, which removes the selection that Copy reads.
    Copy();
    control_->ReplaceSel("");
    modified_ = true;
    SyncAnchor();
    update();
}

// Tests the same two sources as Paste, so it is true when Paste would find something to insert.
bool RichEditWindow::CanPaste() {
    return !DmData::GetClipboardRtf().empty() || !DmData::GetClipboardText(kTextFormat).empty();
}

void RichEditWindow::Paste() {
    const std::string rtf = DmData::GetClipboardRtf();
    // SFF_SELECTION makes the RTF replace the selection rather than the whole text.
    if (!rtf.empty())
        control_->StreamIn(RichText::SF_RTF | RichText::SFF_SELECTION, rtf);
    else if (const std::string text = DmData::GetClipboardText(kTextFormat); !text.empty())
        control_->ReplaceSel(text);
    else
        return;
    modified_ = true;
    SyncAnchor();
    update();
}

// Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it makes the key
// arrive in keyPressEvent as an ordinary key press instead of triggering a menu command.
bool RichEditWindow::event(QEvent* event) {
    // The editing keys are the window's, not the menus' shortcuts; Alt keys
    // stay the menus' (mnemonics, accelerators).
    if (event->type() == QEvent::ShortcutOverride && control_ &&
        !(static_cast<QKeyEvent*>(event)->modifiers() & Qt::AltModifier)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool control = key->modifiers() & Qt::ControlModifier;
        const int k = key->key();
        const bool editing = k == Qt::Key_Backspace || k == Qt::Key_Delete || k == Qt::Key_Home ||
                             k == Qt::Key_End || k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up ||
                             k == Qt::Key_Down || k == Qt::Key_Return || k == Qt::Key_Enter ||
                             k == Qt::Key_Tab;
        // Ctrl+Shift+C and Ctrl+Shift+V stay Copy Format and Paste Format.
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        const bool clipboard = k == Qt::Key_C || k == Qt::Key_V;
        const bool shortcut =
            control && (k == Qt::Key_Z || k == Qt::Key_Y || k == Qt::Key_X || (clipboard && !shift) ||
                        k == Qt::Key_A || k == Qt::Key_B || k == Qt::Key_I || k == Qt::Key_U ||
                        k == Qt::Key_L || k == Qt::Key_E || k == Qt::Key_R);
        // Esc is the view's: it ends the editing.
        const bool typed = !control && k != Qt::Key_Escape && !key->text().isEmpty();
        if (editing || shortcut || typed) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void RichEditWindow::keyPressEvent(QKeyEvent* event) {
    if (!control_)
        return;
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool control = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const unsigned key = Ui::VirtualKeyOfQtKey(event->key());
    // Each press reaches the handler as a key first and, if it produces text, as a character
    // afterwards. Ctrl and Alt combinations stop after the first step.
    handler_->OnWindowKeyDown(key, control, shift);
    // The key may have ended the editing.
    if (!control_ || control || (mods & Qt::AltModifier))
        return;
    std::string text;
    if (key == EkReturn)
        text = "\r";
    else if (key == EkTab)
        text = "\t";
    else if (key != EkBack && key != EkDelete) {
        const QString typed = event->text();
        if (!typed.isEmpty() && typed.at(0).isPrint())
            text = typed.toStdString();
    }
    if (!text.empty())
        handler_->OnWindowChar(text);
}

void RichEditWindow::inputMethodEvent(QInputMethodEvent* event) {
    if (!control_)
        return;
    // Only finished input is inserted; the text still being composed is not shown.
    const QString commit = event->commitString();
    if (!commit.isEmpty())
        handler_->OnWindowChar(commit.toStdString());
    event->accept();
}

bool RichEditWindow::focusNextPrevChild(bool) {
    return false; // Tab is text here
}

void RichEditWindow::mousePressEvent(QMouseEvent* event) {
    if (!control_)
        return;
    if (event->button() != Qt::LeftButton)
        return;
    // Shift+click extends from anchor_, which has to match the control's selection first.
    SyncAnchor();
    const QPoint p = event->position().toPoint();
    SelectTo(CharFromPoint(p.x(), p.y()), (event->modifiers() & Qt::ShiftModifier) != 0);
}

void RichEditWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!control_)
        return;
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint p = event->position().toPoint();
    // Extends from the anchor that the press set.
    SelectTo(CharFromPoint(p.x(), p.y()), true);
}

void RichEditWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!control_)
        return;
    const QPoint p = event->position().toPoint();
    const int pos = CharFromPoint(p.x(), p.y());
    const RichText::Document& doc = control_->GetDocument();
    // Grows over word characters in both directions without skipping separators, unlike WordStart
    // and WordEnd. In "ab cd", position 1 selects 0 to 2; between two blanks the selection stays
    // empty.
    int first = pos, last = pos;
    while (first > 0 && IsWordChar(doc.At(first - 1)))
        --first;
    while (last < doc.Length() && IsWordChar(doc.At(last)))
        ++last;
    anchor_ = first;
    SelectTo(last, true);
}

void RichEditWindow::paintEvent(QPaintEvent*) {
    if (!control_)
        return;
    // An image needs at least one pixel in each direction.
    const int w = std::max(1, width());
    const int h = std::max(1, height());
    RichText::RgbaImage image(w, h, background_, 255);
    int start = 0, end = 0;
    control_->GetSel(start, end);
    QImage selection(w, h, QImage::Format_RGBA8888);
    selection.fill(Qt::transparent);
    if (start != end) {
        QPainter marks(&selection);
        // Partly transparent, because the selection is drawn over the text.
        const QColor highlight(51, 153, 255, 110);
        for (int line = 0; line < control_->GetLineCount(); ++line) {
            const int first = control_->LineIndex(line);
            const int last = first + control_->LineLength(first);
            const int from = std::max(start, first);
            const int to = std::min(end, last);
            // The selection runs on into the next line. Such a line gets 6 more pixels of
            // highlight for its break, which also makes a selected empty line visible. With a line
            // from 0 to 5 and a selection from 3 to 8, the mark covers 3 to 5 plus those pixels.
            const bool pastEnd = end > last && start <= last && line + 1 < control_->GetLineCount();
            if (from > to || (from == to && !pastEnd))
                continue;
            const RichText::Point a = control_->PosFromChar(from);
            const int right = control_->PosFromChar(to).x + (pastEnd ? 6 : 0);
            marks.fillRect(a.x, a.y, right - a.x, LineHeight(line), highlight);
        }
    }
    // Lines as the control breaks them (the window may be wider).
    const int formatWidth = control_->GetFormatWidth() > 0 ? control_->GetFormatWidth() : w;
    RichText::RichTextRasterizer::Draw(control_->GetDocument(), control_->GetDpi(),
                                       RichText::Rect{0, 0, formatWidth, h}, image);
    // This QImage uses the pixels of image without copying them, so image must live until it is
    // drawn.
    QImage text(image.pixels.data(), w, h, w * 4, QImage::Format_RGBA8888);
    QPainter painter(this);
    painter.drawImage(0, 0, text);
    painter.drawImage(0, 0, selection);
    if (hasFocus() && caretShown_ && start == end) {
        const RichText::Point caret = control_->PosFromChar(active_);
        const int line = control_->LineFromChar(active_);
        // The caret takes the inverted background colour, black on white; the mask drops the
        // unused top byte.
        const RichText::COLORREF fore = ~background_ & 0xFFFFFF;
        painter.fillRect(caret.x, caret.y, 1, LineHeight(line), ToQColor(fore));
    }
}

} // namespace DmView
