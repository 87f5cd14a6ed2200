/*
 * Edits one item's text in a window laid over the scene and turns the input into undoable
 * commands. The document in this object runs ahead of the item: typing changes the document,
 * runStart_, runEnd_ and lastCaret_ describe the current run, and RecordTyping puts the run into
 * the history and the item when something interrupts it. Undo and redo go the other way, from the
 * history to the item and back through SetText. In a list, keys at the edge of the text build a
 * state for another text and hand over to it. A macro opened for such a handover is closed in the
 * new state's Enter.
 */
#include "Server/editor/states/EditTextState.h"

#include "Platform/desktop/CursorShape.h"
#include "Platform/desktop/Keyboard.h"
#include "Server/editor/commands/FormatCommands.h"
#include "Server/editor/commands/ListCommands.h"
#include "Server/editor/commands/TextCommands.h"
#include "Server/editor/states/ReadyState.h"
#include "Server/model/Context.h"
#include "Server/model/DisplayItem.h"
#include "Server/model/List.h"
#include "Server/model/Reporter.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/Color.h"
#include "Server/model/base/ColorHelpers.h"
#include "Server/model/base/FontHelpers.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/services/CommandUi.h"
#include "Server/model/services/EditorInterfaces.h"
#include "Server/model/services/Renderer.h"
#include "Server/shapes/TextBlock.h"

#include <QApplication>
#include <QStyle>

#include <algorithm>

namespace DmView {

namespace {

constexpr unsigned kTypingText = 3032;
constexpr unsigned kClearText = 3033;
constexpr unsigned kCutText = 3034;
constexpr unsigned kPasteText = 3035;
constexpr unsigned kFontColorText = 3002;
constexpr unsigned kEditProblemText = 2043;
constexpr unsigned kEscapeKey = 0x1B;
constexpr int kCopyFormatCommand = 40327;
constexpr int kPasteFormatCommand = 40328;
constexpr int kIBeamCursor = 32513;
// Commands disabled while text is edited: Discard, Apply, Apply draft.
constexpr int kBusyCommands[] = {40131, 40160, 40260};
// Points per inch, and the pixels per unit of text width at 72 pixels per inch.
constexpr double kPointsPerInch = 72.0;
constexpr double kPixelsPerTextUnit = 50.42;
// Fill colours this close to the font colour give way to the contrasting colour.
constexpr int kMinTextContrast = 95;

DmControl::Context& Ctx() {
    return DmControl::Context::Instance();
}

CommandHistory& History() {
    return *Ctx().GetHistory();
}

// Takes the colour by value, so resolving it leaves the caller's colour as it was;
// CreateEditWindow still asks that one whether it is none.
RichText::COLORREF Resolved(DmData::Color color) {
    color.Resolve();
    return color.GetRgb();
}

} // namespace

EditTextState::EditTextState(DmData::DisplayItem* item) : item_(item) {}

// Like the other makers, it only notes where the caret should go. Enter acts on it once the window
// exists and the text is loaded.
EditTextState* EditTextState::AtEnd(DmData::DisplayItem* item, unsigned initialCharacter) {
    auto* state = new EditTextState(item);
    state->startAtEnd_ = true;
    state->initialCharacter_ = initialCharacter;
    return state;
}

// Sets no starting place, so Enter falls through to its select-all branch.
EditTextState* EditTextState::SelectingAll(DmData::DisplayItem* item) {
    return new EditTextState(item);
}

EditTextState* EditTextState::AtTextIndex(DmData::DisplayItem* item, int textIndex, bool after) {
    auto* state = new EditTextState(item);
    // A negative index would read as not set in Enter, hence the lower bound of 0; AtLineX does
    // the same for its x.
    state->textIndex_ = std::max(0, textIndex);
    state->after_ = after;
    return state;
}

EditTextState* EditTextState::AtLineX(DmData::DisplayItem* item, bool firstLine, int targetX) {
    auto* state = new EditTextState(item);
    state->firstLine_ = firstLine;
    state->targetX_ = std::max(0, targetX);
    return state;
}

// Starts a state whose text is to be joined with other text. With atEnd the extra text goes behind
// the item's own, otherwise in front; either way the caret lands on the seam.
EditTextState* EditTextState::Joining(DmData::DisplayItem* item, const std::string& rtf, bool atEnd) {
    auto* state = new EditTextState(item);
    if (atEnd) {
        state->startAtEnd_ = true;
        state->insertText_ = rtf;
    } else {
        state->startAtBeginning_ = true;
        state->prefixText_ = rtf;
    }
    return state;
}

EditTextState::~EditTextState() {
    // The window may be in the middle of its own input handling.
    if (window_) {
        // deleteLater keeps the window alive until the event loop runs again, when this object is
        // gone, so the two are separated first.
        window_->Detach();
        window_->deleteLater();
    }
}

// The mark lives in the window once there is one and in modifiedBeforeWindow_ until then;
// CreateEditWindow carries it across.
bool EditTextState::IsModified() const {
    return window_ ? window_->GetModify() : modifiedBeforeWindow_;
}

void EditTextState::MarkModified() {
    if (window_)
        window_->SetModify(true);
    else
        modifiedBeforeWindow_ = true;
}

void EditTextState::MoveWindow(const RichText::Rect& rect) {
    if (window_)
        window_->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// Returns false, with no window made, when there is no renderer, no target to draw on or no text
// document. Enter then gives up the edit.
bool EditTextState::CreateEditWindow() {
    DmRenderer::Renderer* renderer = Ctx().GetRenderer();
    if (!renderer || !renderer->GetTargetDC() || !Create())
        return false;
    auto* parent = dynamic_cast<QWidget*>(Ctx().GetView());
    // Laid out as the scene lays the text out: its resolution and its wrap
    // width, so that lines break alike in the window and in the picture.
    const int dpi = DmData::TextBlock::LayoutDpi();
    SetDpi(dpi);
    // Pixels per point: 96 dots per inch give 1.333.
    const double s = dpi / kPointsPerInch;
    const double width = item_->GetTextWrapWidth();
    // Half the box in pixels, less a margin of 10 points. At 96 dots per inch a wrap width of 4
    // gives 134.45 - 13.33, cut to 121. The minimum of 5 keeps a narrow item from giving an empty
    // or inverted box.
    const int half = std::max(5, static_cast<int>(width * 0.5 * s * kPixelsPerTextUnit - 10 * s));
    Desktop::Point c = renderer->Project(item_->GetTextCenter());
    const Desktop::Size viewport = renderer->GetViewportSize();
    // Projected points count y up from the bottom, window positions count down from the top.
    c.y = viewport.cy - c.y;
    const int scrollBar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    SetKeepSize(false);
    std::optional<RichText::Rect> client;
    if (parent)
        client = RichText::Rect{0, 0, parent->width(), parent->height()};
    // The box starts just 10 pixels high, centred on the text; UpdateWindowRect follows once the
    // window exists.
    CreateWindowBox(RichText::Rect{c.x - half, c.y - 5, c.x + half + scrollBar, c.y + 5}, client);
    // The scroll bar's room is the window's, not the text's.
    SetFormatWidth(DmData::TextBlock::WrapWidthPixels(width, DmData::TextBlock().margin, dpi));
    window_ = new RichEditWindow(*this, *this, parent);
    window_->SetModify(modifiedBeforeWindow_);
    UpdateWindowRect();

    DmData::Color fill = item_->GetFillColor();
    DmData::Color font = item_->GetFontColor();
    const RichText::COLORREF fillRgb = Resolved(fill);
    const RichText::COLORREF fontRgb = Resolved(font);
    // Without a fill, or with one too near the font colour, the text could not be read on it.
    // Black text on (80, 60, 90) has a largest channel distance of 90, within the limit of 95, so
    // the background becomes the contrast of the font colour.
    if (fill.IsNone() || (item_->GetEnsureTextContrast() &&
                          DmData::RgbMaxChannelDistance(fontRgb, fillRgb) <= kMinTextContrast)) {
        // font is a local copy, so the item keeps its own colour.
        font.SetContrast(1.0);
        window_->SetBackground(Resolved(font));
    } else {
        window_->SetBackground(fillRgb);
    }
    window_->show();
    return true;
}

void EditTextState::Enter() {
    // Undoing past this mark means undoing what came before the edit, and UndoRedo then leaves the
    // state.
    History().SetMark();
    item_->SetTextEditing(true);
    Ctx().UpdateAllViews();
    if (!CreateEditWindow()) {
        if (DmControl::Reporter* reporter = Ctx().GetReporter()) {
            reporter->AddMessage(DmControl::LoadResourceString(kEditProblemText));
            reporter->ShowMessages();
        }
        // Leaving destroys this object, so nothing may follow but the return.
        Ctx().EnterReadyState(0);
        return;
    }
    // Loading clears the modified mark, so the pending changes below must come after it and set
    // the mark again.
    SetText(item_->GetRtf());
    window_->setFocus();

    // A range that DeleteRange noted before there was a window. Equal ends mean that there is
    // none.
    if (pendingDeleteFrom_ != pendingDeleteTo_) {
        SetSel(pendingDeleteFrom_, pendingDeleteTo_);
        ReplaceSel("");
        MarkModified();
        pendingDeleteFrom_ = pendingDeleteTo_ = 0;
    }

    int start = 0, end = 0;
    int typedAt = -1;
    if (startAtEnd_) {
        MoveCaretToEnd();
        if (initialCharacter_ != 0) {
            // The position before the typed character is kept, because the caret stands behind it
            // when the run is set up further down.
            typedAt = GetTextLength();
            std::string typed;
            RichText::AppendUtf8(typed, static_cast<char32_t>(initialCharacter_));
            ReplaceSel(typed);
            MarkModified();
        }
        if (!insertText_.empty()) {
            // The caret is at the end of the old text, so start is the seam between old and new.
            Selection(start, end);
            const int before = GetTextLength();
            StreamIn(RichText::SF_RTF | RichText::SFF_SELECTION, insertText_);
            // The inserted text's own end of paragraph goes.
            const int inserted = GetTextLength() - before;
            // Streamed text can bring a closing paragraph mark that would leave an empty line.
            // With "ab" in place and "cd" plus a mark inserted, start is 2 and inserted is 3, so
            // the mark is looked for at index 4.
            if (inserted > 0 && GetDocument().At(start + inserted - 1) == RichText::ParagraphMark) {
                SetSel(start + inserted - 1, start + inserted);
                ReplaceSel("");
            }
            SetSel(start, start);
            MarkModified();
        }
    } else if (startAtBeginning_) {
        SetSel(0, 0);
        if (!prefixText_.empty()) {
            StreamIn(RichText::SF_RTF | RichText::SFF_SELECTION, prefixText_);
            // After streaming, end is where the inserted text stops. "cd" plus a mark before "ab"
            // gives 3; the mark at index 2 goes and the caret is set at 2, before "ab".
            Selection(start, end);
            if (end > 0 && GetDocument().At(end - 1) == RichText::ParagraphMark) {
                SetSel(end - 1, end);
                ReplaceSel("");
                --end;
            }
            SetSel(end, end);
            MarkModified();
        }
    } else if (textIndex_ >= 0) {
        // textIndex_ leaves out line breaks and the document counts them: index 5 with one break
        // before it, taken after the character, is position 7.
        const int pos = textIndex_ + CountLineBreaksBefore(textIndex_) + (after_ ? 1 : 0);
        SetSel(pos, pos);
    } else if (targetX_ < 0) {
        SelectAll();
    } else {
        const int line = firstLine_ ? 0 : GetLineCount() - 1;
        // targetX_ is measured in the view, so the window's own left edge is taken off.
        const int pos = CharIndexAtX(line, targetX_ - window_->x());
        SetSel(pos, pos);
    }
    ResetTypingState();
    // The run has to start before the first character so that its undo covers it. With 5
    // characters in place, the run starts at 5 while lastCaret_ is 6, and further typing extends
    // the same run.
    if (typedAt >= 0)
        runStart_ = runEnd_ = typedAt;

    // The state handing over opened this macro. Recording the joined or shortened text first and
    // closing it then makes the list change and the text change one undo step.
    if (pendingMacro_) {
        RecordTyping(kTypingText);
        History().EndMacro(kTypingText);
        pendingMacro_ = false;
    }
    if (DmData::SelectionHolder* selection = Ctx().GetSelection())
        selection->Select(item_, false);
    window_->update();
}

// Starts a new run at the selection, so the next character typed at a bare caret counts as its
// continuation.
void EditTextState::ResetTypingState() {
    int start = 0, end = 0;
    Selection(start, end);
    runStart_ = start;
    runEnd_ = end;
    lastCaret_ = end;
}

void EditTextState::Exit() {
    item_->SetTextEditing(false);
    // Typing not yet recorded would be lost with the window. When Enter failed there is no window
    // and no text to save.
    if (window_)
        RecordTyping(kTypingText);
    // Still open means that no text was committed since the macro began, so the preparations for
    // an empty item are taken back. This must follow RecordTyping, whose commit may close the
    // macro.
    if (macroOpened_) {
        History().CancelMacro();
        macroOpened_ = false;
    }
    if (window_)
        window_->hide();
    Ctx().UpdateAllViews();
}

// Loads text from the item into the document. It runs on entry and again whenever undo or redo has
// changed the item's text.
void EditTextState::SetText(const std::string& rtf) {
    std::string text = rtf;
    {
        // A hidden text box is used to drop the placeholder: it is emptied and its RTF read back,
        // so the document gets the box's own account of an empty text. The block releases it
        // before the real load.
        DmData::TextBox::HiddenInstance converter = GetHiddenInstanceWithRtf(rtf);
        if (converter->HasPlaceholderPrefix()) {
            converter->ReplaceAll("");
            text = converter->GetRtf();
        }
    }
    SetRtf(text);
    if (IsEmpty()) {
        // Setting up an empty item runs commands of its own; the macro joins them with the first
        // text typed. With pendingMacro_ set, the state before this one has already opened a
        // macro.
        if (!pendingMacro_) {
            History().BeginMacro();
            macroOpened_ = true;
        }
        const DmControl::UserOptions* options = Ctx().GetUserOptions();
        if (options && options->GetDefaultUnicode())
            History().ExecuteAndRecord(std::make_unique<UseTextUnicodeCmd>(DmData::ItemSet{item_}, true), 0);
        // Only an item without any RTF gets the defaults. An emptied text that has RTF keeps its
        // own formatting.
        if (rtf.empty())
            ApplyDefaultFormat();
        if (!pendingMacro_)
            closeMacroOnFirstCommit_ = true;
    }
    // Loading and default formatting are not the user's changes, so the mark is cleared last.
    if (window_)
        window_->SetModify(false);
    modifiedBeforeWindow_ = false;
}

// Goes through SetParaFormat, so the default alignment is in the history, inside the macro that
// SetText opened.
void EditTextState::ApplyDefaultFormat() {
    SelectAll();
    RichText::ParaFormat centred;
    centred.dwMask = RichText::PFM_ALIGNMENT;
    centred.wAlignment = RichText::PFA_CENTER;
    SetParaFormat(centred, 0);
    DmData::CHARFORMAT defaults;
    Ctx().GetScene()->GetDefaultCharFormat(defaults);
    RichText::CharFormat format = DmData::ToRichTextFormat(defaults);
    format.crTextColor = Resolved(item_->GetFontColor());
    // With the automatic colour effect set, a rich text control ignores crTextColor. The mask bit
    // is needed too, or neither the colour nor the cleared effect is applied.
    format.dwEffects &= ~RichText::CFE_AUTOCOLOR;
    format.dwMask |= RichText::CFM_COLOR;
    SetCharFormat(format, 0);
}

// Makes the item equal to the document. Callers put their command into the history first, as the
// item still holds the old text until this runs.
void EditTextState::CommitText() {
    item_->SetRtf(GetRtf());
    Ctx().SetModified(true);
    if (DmData::SelectionHolder* selection = Ctx().GetSelection())
        selection->InvalidateCache();
    if (window_)
        window_->SetModify(false);
    modifiedBeforeWindow_ = false;
    // The first text that is not empty completes the step begun in SetText. An empty commit, such
    // as the one from the default alignment, leaves the macro open.
    if (closeMacroOnFirstCommit_ && !IsEmpty()) {
        History().EndMacro(0);
        closeMacroOnFirstCommit_ = false;
        macroOpened_ = false;
    }
    int start = 0, end = 0;
    Selection(start, end);
    // The finished run is over; the next input starts a new one, and with it a new undo step.
    runStart_ = start;
    runEnd_ = end;
    lastCaret_ = start;
}

// Closes the current run as one undo step. Without changes it does nothing, so it can be called
// before each action that must not merge with the typing.
void EditTextState::RecordTyping(unsigned undoTextId) {
    if (!IsModified())
        return;
    int start = 0, end = 0;
    Selection(start, end);
    auto command = std::make_unique<TextChangeCmd>(item_);
    // The command gets the range the run replaced and the selection after it.
    command->SetText(GetRtf(), runStart_, runEnd_, start, end);
    History().RecordAndCaptureBefore(std::move(command), undoTextId);
    CommitText();
}

void EditTextState::UndoRedo(bool undo) {
    // Typing in progress becomes a step of its own first, so that undo takes back just that typing
    // and not an older command with it.
    RecordTyping(kTypingText);
    const std::string before = item_->GetRtf();
    CommandHistory& history = History();
    if (undo)
        history.Undo();
    else
        history.Redo();
    DmControl::Context& context = Ctx();
    context.SetModified(true);
    context.UpdateAllViews();
    if (DmData::SelectionHolder* selection = context.GetSelection())
        selection->InvalidateCache();
    const std::string after = item_->GetRtf();
    // The step may have concerned something other than this text; reloading only on a difference
    // leaves the document and its selection alone then.
    if (after != before)
        SetText(after);
    // After an undo the command just undone is the next to redo, and after a redo the next to
    // undo. That command knows the selection to restore.
    if (Command* command = undo ? history.GetRedoCommand() : history.GetUndoCommand())
        command->RestoreEditorSelection(undo, this, item_);
    ResetTypingState();
    if (window_)
        window_->update();
    // The undo went behind the start of this edit. This stays the last statement, since it
    // destroys the object.
    if (!history.IsAtOrAfterMark())
        context.EnterReadyState(0);
}

int EditTextState::CharIndexAtX(int line, int x) const {
    // The qualified name reaches the namespace function, which the member of the same name hides.
    return DmView::CharIndexAtX(*this, line, x);
}

int EditTextState::XOfChar(int index) const {
    // Returns an x in the view, not in the window, so that it holds for another item's window. A
    // character at 35 in a window at 200 gives 235; in the next window, at 220, Enter looks for
    // 15.
    return (window_ ? window_->x() : 0) + PosFromChar(index).x;
}

// ---- input ----

const Desktop::CursorShape* EditTextState::GetCursor() {
    EditorView* view = Ctx().GetView();
    const std::optional<Desktop::Point> pointer = view ? view->GetCursorClientPos() : std::nullopt;
    if (!pointer)
        return nullptr;
    // Over the edit window a click places the caret.
    if (window_ && window_->geometry().contains(pointer->x, pointer->y))
        return Desktop::LoadCursorShape(kIBeamCursor);
    const PickHit hit = ReadyState::PickAt(*pointer);
    if (!hit.item)
        return nullptr;
    const Desktop::Keyboard& keys = Desktop::SystemKeyboard();
    // Another item's text shows the text cursor too. With Ctrl or Shift held, or beside the text,
    // the item's own cursor is shown.
    if (!hit.onText || keys.IsControlDown() || keys.IsShiftDown())
        return hit.item->GetCursor(0);
    return Desktop::LoadCursorShape(kIBeamCursor);
}

void EditTextState::OnLButtonDown(unsigned flags, int x, int y) {
    DmControl::Context& context = Ctx();
    context.EnterReadyState(0); // ends this state
    // One click both ends the edit and acts on what lies under it. The new state is fetched from
    // the context, since this object is gone; the context reference and the arguments outlive it.
    context.GetState()->OnLButtonDown(flags, x, y);
}

void EditTextState::OnEscape(int) {
    Ctx().EnterReadyState(0);
}

void EditTextState::OnUndo() {
    UndoRedo(true);
}

void EditTextState::OnRedo() {
    UndoRedo(false);
}

void EditTextState::OnBackspace() {
    OnWindowKeyDown(EkBack, false, false);
}

void EditTextState::OnClear() {
    OnWindowKeyDown(EkDelete, false, false);
}

void EditTextState::OnCut() {
    if (!window_)
        return;
    // Recording before and after keeps the cut apart from the typing around it, as its own undo
    // step. OnPaste works the same way.
    RecordTyping(kTypingText);
    window_->Cut();
    RecordTyping(kCutText);
}

void EditTextState::OnCopy() {
    if (window_)
        window_->Copy();
}

void EditTextState::OnPaste() {
    if (!window_)
        return;
    RecordTyping(kTypingText);
    window_->Paste();
    RecordTyping(kPasteText);
}

void EditTextState::OnTab() {
    OnWindowChar("\t");
}

void EditTextState::OnShiftTab() {
    OnWindowChar("\t");
}

void EditTextState::OnSelectAll() {
    if (window_)
        window_->DefaultKeyDown('A', true, false);
}

bool EditTextState::IsBusy(CommandUi* ui) {
    // Without an item, the question is whether ending the edit must wait.
    return !ui || std::find(std::begin(kBusyCommands), std::end(kBusyCommands), ui->GetId()) !=
                      std::end(kBusyCommands);
}

void EditTextState::OnUpdateUndo(CommandUi& ui) {
    // Typing not yet recorded is no command in the history, so its text id is passed along for the
    // menu item to name.
    History().UpdateUndoItem(ui, IsModified() ? kTypingText : 0);
}

void EditTextState::OnUpdateRedo(CommandUi& ui) {
    History().UpdateRedoItem(ui, IsModified() ? kTypingText : 0);
}

void EditTextState::OnUpdateClear(CommandUi& ui) {
    ui.Enable(true);
}

void EditTextState::OnUpdateHasText(CommandUi& ui) {
    ui.Enable(true);
}

void EditTextState::OnUpdateCut(CommandUi& ui) {
    int start = 0, end = 0;
    Selection(start, end);
    // An empty selection leaves nothing to cut or copy.
    ui.Enable(start != end);
}

void EditTextState::OnUpdateCopy(CommandUi& ui) {
    OnUpdateCut(ui);
}

void EditTextState::OnUpdatePaste(CommandUi& ui) {
    ui.Enable(RichEditWindow::CanPaste());
}

void EditTextState::OnUpdateSelectAll(CommandUi& ui) {
    ui.Enable(true);
}

void EditTextState::OnUpdateFont(CommandUi& ui) {
    ui.Enable(true);
}

void EditTextState::OnUpdateLineSpacing(CommandUi& ui) {
    ui.Enable(true);
}

DmData::Color EditTextState::GetFontColor() {
    RichText::CharFormat format;
    GetSelectionCharFormat(format);
    return DmData::Color(format.crTextColor);
}

void EditTextState::SetFontColor(const DmData::Color& color) {
    RichText::CharFormat format;
    // Only the colour is masked in, so the other attributes of the selected text stay.
    format.dwMask = RichText::CFM_COLOR;
    format.crTextColor = Resolved(color);
    SetCharFormat(format, kFontColorText);
}

std::uint32_t EditTextState::GetCharFormat(RichText::CharFormat& format) {
    return GetSelectionCharFormat(format);
}

// With a bare caret the format is set in the document only, for what is typed next, and no undo
// step is made. With a selection it is recorded, applied to the document and committed to the
// item.
void EditTextState::SetCharFormat(const RichText::CharFormat& format, unsigned undoTextId) {
    int start = 0, end = 0;
    Selection(start, end);
    if (start == end) {
        SetSelectionCharFormat(format);
    } else {
        RecordTyping(kTypingText);
        auto command = std::make_unique<CharFormatCmd>(item_);
        command->SetFormatForRange(format, start, end);
        // The order matters: the history captures the item before the change, then the document
        // changes, then CommitText brings the item up to it.
        History().RecordAndCaptureBefore(std::move(command), undoTextId);
        SetSelectionCharFormat(format);
        CommitText();
    }
    if (window_) {
        // The call may come from a button or menu that took the focus; typing goes on in the
        // window.
        window_->setFocus();
        window_->update();
    }
}

std::uint32_t EditTextState::GetParaFormat(RichText::ParaFormat& format) {
    return GetParaFormat2(format);
}

// Unlike a character format, this is recorded even with a bare caret, as it applies to the whole
// paragraph the caret is in.
void EditTextState::SetParaFormat(const RichText::ParaFormat& format, unsigned undoTextId) {
    RecordTyping(kTypingText);
    int start = 0, end = 0;
    Selection(start, end);
    auto command = std::make_unique<ParaFormatCmd>(item_);
    command->SetFormatForRange(format, start, end);
    History().RecordAndCaptureBefore(std::move(command), undoTextId);
    SetParaFormat2(format);
    CommitText();
    if (window_) {
        window_->setFocus();
        window_->update();
    }
}

bool EditTextState::HasChanges() {
    // Typing that has not reached the history counts as a change as well.
    return ControlState::HasChanges() || IsModified();
}

// Sorts a key in a fixed order: keys that leave or go to the view, Ctrl shortcuts, list
// navigation, then deletion. What is left goes to the window's default handling.
void EditTextState::OnWindowKeyDown(unsigned key, bool control, bool shift) {
    if (!window_)
        return;
    // Without the frame's accelerators (a window of its own) Esc still ends
    // the editing, and the format keys still reach the view's commands.
    if (key == kEscapeKey && !control) {
        OnEscape(0);
        return;
    }
    // Tested before the Ctrl shortcuts, which do not look at Shift and would take these as plain
    // copy and paste.
    if (control && shift && (key == 'C' || key == 'V')) {
        if (DmView::EditorView* view = Ctx().GetView())
            view->PostCommand(key == 'C' ? kCopyFormatCommand : kPasteFormatCommand);
        return;
    }
    if (control) {
        switch (key) {
        case 'Z':
            OnUndo();
            return;
        case 'Y':
            OnRedo();
            return;
        case 'X':
            OnCut();
            return;
        case 'C':
            OnCopy();
            return;
        case 'V':
            OnPaste();
            return;
        case 'B':
            OnBold();
            return;
        case 'I':
            OnItalic();
            return;
        case 'U':
            OnUnderline();
            return;
        case 'L':
            OnAlignLeft();
            return;
        case 'E':
            OnCenter();
            return;
        case 'R':
            OnAlignRight();
            return;
        default:
            break;
        }
    }
    // A handled list key may have replaced this state, so nothing may be touched after it.
    if (item_->IsInList() && ListKey(key, control, shift))
        return;
    int start = 0, end = 0;
    Selection(start, end);
    if (key == EkBack) {
        // Backspace where the last input ended belongs to the same run. If it eats past the run's
        // start, the start moves along: a run from 5 with the caret at 5 starts at 4 afterwards.
        if (start == end && start == lastCaret_) {
            window_->DefaultKeyDown(key, control, shift);
            int caret = 0, unused = 0;
            Selection(caret, unused);
            runStart_ = std::min(runStart_, caret);
        } else if (end > 0) {
            RecordTyping(kTypingText);
            window_->DefaultKeyDown(key, control, shift);
            int caret = 0, unused = 0;
            Selection(caret, unused);
            runEnd_ = end;
            runStart_ = start == end ? caret : start;
        } else {
            window_->DefaultKeyDown(key, control, shift);
        }
        int caret = 0, unused = 0;
        Selection(caret, unused);
        lastCaret_ = caret;
        return;
    }
    // At the very end of the text there is nothing to delete and the key goes to the default
    // handling.
    if (key == EkDelete && start < GetTextLength()) {
        RecordTyping(kTypingText);
        const int oldLength = GetTextLength();
        window_->DefaultKeyDown(key, control, shift);
        runStart_ = start;
        // The range is in positions from before the deletion. One key press can remove more than
        // one position, so the loss in length decides: from 3, with the length going from 10 to 8,
        // the run is 3 to 5.
        runEnd_ = start != end ? end : start + oldLength - GetTextLength();
        // Recorded at once, so each press of Delete is an undo step, while repeated Backspace
        // gathers in one run.
        RecordTyping(kClearText);
        int caret = 0, unused = 0;
        Selection(caret, unused);
        lastCaret_ = caret;
        return;
    }
    // lastCaret_ is left as it was, so a caret moved by an arrow key no longer matches it and the
    // next character starts a new run.
    window_->DefaultKeyDown(key, control, shift);
}

void EditTextState::OnWindowChar(const std::string& text) {
    if (!window_)
        return;
    int start = 0, end = 0;
    Selection(start, end);
    // Typing continues the run only at the place where it stopped. Otherwise the old run is
    // recorded and a new one starts, with the selection as the range that this character replaces.
    if (start != lastCaret_ || end != lastCaret_) {
        RecordTyping(kTypingText);
        runStart_ = start;
        runEnd_ = end;
    }
    window_->DefaultChar(text);
    Selection(start, end);
    lastCaret_ = end;
}

// ---- lists ----

DmData::DisplayItem* EditTextState::TextIn(DmData::List*, DmData::DisplayItem* listItem) {
    // A list item can hold several leaves. The text wanted is the leaf at the same index in the
    // other item as item_ has in its own, so the edit stays in the same column of the list. The
    // result is null without a list, a neighbour or such a leaf.
    DmData::List* list = item_->GetList();
    if (!listItem || !list)
        return nullptr;
    DmData::DisplayItem* own = list->GetListItemOf(item_);
    if (!own)
        return nullptr;
    const int index = own->GetLeafIndex(item_);
    return index < 0 ? nullptr : listItem->GetLeafAt(index);
}

DmData::DisplayItem* EditTextState::GetNextItemText(DmData::List* list) {
    DmData::DisplayItem* own = list->GetListItemOf(item_);
    return own ? TextIn(list, list->GetNextChild(own)) : nullptr;
}

DmData::DisplayItem* EditTextState::GetPreviousItemText(DmData::List* list) {
    DmData::DisplayItem* own = list->GetListItemOf(item_);
    return own ? TextIn(list, list->GetPreviousChild(own)) : nullptr;
}

DmData::DisplayItem* EditTextState::GetFirstItemText(DmData::List* list) {
    return TextIn(list, list->GetFirstChild());
}

DmData::DisplayItem* EditTextState::GetLastItemText(DmData::List* list) {
    return TextIn(list, list->GetLastChild());
}

// Before the window exists the range is only noted, and Enter deletes it after loading the text.
// There is room for one range; a second call replaces the first.
void EditTextState::DeleteRange(int from, int to) {
    if (!window_) {
        pendingDeleteFrom_ = from;
        pendingDeleteTo_ = to;
        return;
    }
    SetSel(from, to);
    ReplaceSel("");
    MarkModified();
}

// The placeholder is a prompt and not the user's text, so it must not be joined into another item.
std::string EditTextState::RtfWithoutPlaceholder(DmData::DisplayItem* item) {
    const std::string rtf = item->GetRtf();
    return IsPlaceholderRtf(rtf) ? std::string() : rtf;
}

// Moves this text behind the previous item's and deletes this item from the list. Returns null
// when there is no previous text.
EditTextState* EditTextState::JoinIntoPrevious(DmData::List* list) {
    DmData::DisplayItem* previous = GetPreviousItemText(list);
    DmData::DisplayItem* own = list->GetListItemOf(item_);
    if (!previous || !own)
        return nullptr;
    const std::string text = IsEmpty() ? std::string() : GetRtf();
    if (window_)
        window_->SetModify(false);
    return MergeListItems(list, previous, text, true, own);
}

// The mirror case: this text goes in front of the next item's, and this item is deleted.
EditTextState* EditTextState::JoinIntoNext(DmData::List* list) {
    DmData::DisplayItem* next = GetNextItemText(list);
    DmData::DisplayItem* own = list->GetListItemOf(item_);
    if (!next || !own)
        return nullptr;
    const std::string text = IsEmpty() ? std::string() : GetRtf();
    if (window_)
        window_->SetModify(false);
    return MergeListItems(list, next, text, false, own);
}

// Works the other way round from JoinIntoPrevious: this item stays and takes the previous text in
// front of its own, and the previous item is deleted. The modified mark is left alone, so that
// Exit records any open typing in the item that survives.
EditTextState* EditTextState::JoinPrevious(DmData::List* list) {
    DmData::DisplayItem* previous = GetPreviousItemText(list);
    DmData::DisplayItem* own = list->GetListItemOf(item_);
    DmData::DisplayItem* previousItem = own ? list->GetPreviousChild(own) : nullptr;
    if (!previous || !previousItem)
        return nullptr;
    return MergeListItems(list, item_, RtfWithoutPlaceholder(previous), false, previousItem);
}

// As JoinPrevious, with the next item's text put behind this one.
EditTextState* EditTextState::JoinNext(DmData::List* list) {
    DmData::DisplayItem* next = GetNextItemText(list);
    DmData::DisplayItem* own = list->GetListItemOf(item_);
    DmData::DisplayItem* nextItem = own ? list->GetNextChild(own) : nullptr;
    if (!next || !nextItem)
        return nullptr;
    return MergeListItems(list, item_, RtfWithoutPlaceholder(next), true, nextItem);
}

EditTextState* EditTextState::MergeListItems(DmData::List* list, DmData::DisplayItem* itemToEdit,
                                             const std::string& rtf, bool atEnd,
                                             DmData::DisplayItem* listItemToDelete) {
    // Opened here and closed in the next state's Enter, so that deleting the item and joining the
    // text undo as one step.
    History().BeginMacro();
    // The macro now belongs to the next state. With the flag still set, Exit would cancel it.
    macroOpened_ = false;
    closeMacroOnFirstCommit_ = false;
    EditTextState* next = Joining(itemToEdit, rtf, atEnd);
    next->SetPendingMacro(true);
    History().ExecuteAndRecord(std::make_unique<DeleteListItemCmd>(list, listItemToDelete), kTypingText);
    Ctx().SetModified(true);
    list->ApplyAutomaticColors();
    return next;
}

void EditTextState::SplitListItem(DmData::List* list, DmData::DisplayItem* listItem, int start, int end,
                                  int length) {
    // The typing so far is recorded outside the macro and reaches the item before the list command
    // runs.
    RecordTyping(kTypingText);
    CommandHistory& history = History();
    history.BeginMacro();
    macroOpened_ = false;
    closeMacroOnFirstCommit_ = false;
    auto command = std::make_unique<InsertListItemCmd>(list, listItem);
    InsertListItemCmd* insert = command.get();
    history.ExecuteAndRecord(std::move(command), 0);
    Ctx().SetModified(true);
    list->ApplyAutomaticColors();
    DmData::DisplayItem* inserted = insert->GetInsertedItem();
    DmData::DisplayItem* leaf = inserted ? inserted->GetLeafAt(listItem->GetLeafIndex(item_)) : nullptr;
    // Without a text to go on in, the insertion is taken back and this edit continues.
    if (!leaf) {
        history.CancelMacro();
        return;
    }
    // Each side deletes the other's part, which needs the new item to start with the same text.
    // For "Hello world" with the space selected, start is 5, end 6 and length 11: 5 to 11 goes
    // here and leaves "Hello", 0 to 6 goes there and leaves "world".
    DeleteRange(start, length);
    EditTextState* next = AtTextIndex(leaf, 0, false);
    // The new state has no window yet, so its deletion waits for Enter.
    next->DeleteRange(0, end);
    next->SetPendingMacro(true);
    HandOver(next);
}

void EditTextState::HandOver(EditTextState* next) {
    Ctx().SetState(next); // destroys this state
}

// Handles the keys that leave the text or change the list, and returns true if it did. It returns
// false for a key inside the text or where there is no neighbour, and OnWindowKeyDown then treats
// the key as usual.
bool EditTextState::ListKey(unsigned key, bool control, bool shift) {
    DmData::List* list = item_->GetList();
    if (!list)
        return false;
    int start = 0, end = 0;
    Selection(start, end);
    const int length = GetTextLength();
    const bool threeOrMore = list->GetChildCount() >= 3;
    DmData::DisplayItem* own = list->GetListItemOf(item_);
    EditTextState* next = nullptr;
    switch (key) {
    case EkBack:
        // End 0 means a bare caret at the start. In a list of three or more the last item itself
        // is kept: Backspace at the start of C in A, B, C pulls B's text into C and deletes B.
        // Elsewhere this item merges into the one before.
        if (end == 0)
            next = own == list->GetLastChild() && threeOrMore ? JoinPrevious(list) : JoinIntoPrevious(list);
        break;
    case EkReturn:
        if (!control && !shift && own) {
            SplitListItem(list, own, start, end, length);
            return true;
        }
        break;
    case EkHome:
    case EkPrior:
        if (control)
            if (DmData::DisplayItem* first = GetFirstItemText(list))
                next = AtTextIndex(first, 0, false);
        break;
    case EkEnd:
    case EkNext:
        if (control)
            if (DmData::DisplayItem* last = GetLastItemText(list))
                next = AtEnd(last, 0);
        break;
    case EkLeft:
        if (end == 0)
            if (DmData::DisplayItem* previous = GetPreviousItemText(list))
                next = AtEnd(previous, 0);
        break;
    case EkUp:
        // Going up enters the last line of the previous text at the same x, so the caret keeps its
        // column. Down does the same with the first line of the next text.
        if (LineFromChar(start) == 0)
            if (DmData::DisplayItem* previous = GetPreviousItemText(list))
                next = AtLineX(previous, false, XOfChar(start));
        break;
    case EkRight:
        if (start == length)
            if (DmData::DisplayItem* following = GetNextItemText(list))
                next = AtTextIndex(following, 0, false);
        break;
    case EkDown:
        if (LineFromChar(end) == GetLineCount() - 1)
            if (DmData::DisplayItem* following = GetNextItemText(list))
                next = AtLineX(following, true, XOfChar(end));
        break;
    case EkDelete:
        // Start equal to the length means a bare caret at the end. When the next item is the last
        // of three or more, this text moves into it and this item goes; otherwise the next item's
        // text is pulled in here.
        if (start == length) {
            DmData::DisplayItem* nextItem = own ? list->GetNextChild(own) : nullptr;
            next = nextItem == list->GetLastChild() && threeOrMore ? JoinIntoNext(list) : JoinNext(list);
        }
        break;
    default:
        break;
    }
    if (!next)
        return false;
    HandOver(next);
    return true;
}

// Registers the maker through which ReadyState creates this editor. It has to run before the first
// edit is asked for.
void InstallTextEditing() {
    ReadyState::SetTextEditorMaker(
        [](DmData::DisplayItem* item, const PickHit* hit, unsigned character) -> ControlState* {
            // No pick means that editing began without a click on text, for example for a newly
            // drawn box, so the caret goes to the end, behind the character if one was typed.
            if (!hit)
                return EditTextState::AtEnd(item, character);
            // A click on a character puts the caret there; a pick without a text position selects
            // the whole text.
            if (hit->hasTextPosition)
                return EditTextState::AtTextIndex(item, hit->textIndex, hit->trailing);
            return EditTextState::SelectingAll(item);
        });
}

} // namespace DmView
