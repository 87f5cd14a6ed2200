#pragma once
#include "Server/editor/view/RichEditWindow.h"
#include "Server/model/services/ControlState.h"
#include "Server/shapes/TextBox.h"

#include <QPointer>

#include <memory>
#include <string>

namespace DmData {
class DisplayItem;
class List;
} // namespace DmData

namespace DmView {

// Edits the text of one item in place: a rich-text window over the item's
// text in the view, whose changes go back into the item as undoable steps,
// consecutive typing gathered into one "Typing" step. In a list the arrow
// keys move between list items, Enter splits one and Backspace and Delete
// join two.
class EditTextState : public DmData::TextBox, public ControlState, public RichEditWindow::Handler {
public:
    // The caret at the end of the text; a character, when not 0, typed there.
    static EditTextState* AtEnd(DmData::DisplayItem* item, unsigned initialCharacter);
    // The whole text selected.
    static EditTextState* SelectingAll(DmData::DisplayItem* item);
    // The caret at a character of the plain text (after it with after set).
    static EditTextState* AtTextIndex(DmData::DisplayItem* item, int textIndex, bool after);
    // The caret on the first or the last line, at the character nearest to
    // a window x of the view.
    static EditTextState* AtLineX(DmData::DisplayItem* item, bool firstLine, int targetX);
    // A text inserted at the end (or the start), the caret at the join.
    static EditTextState* Joining(DmData::DisplayItem* item, const std::string& rtf, bool atEnd);

    ~EditTextState() override;

    // ControlState
    const Desktop::CursorShape* GetCursor() override;
    void OnLButtonDown(unsigned flags, int x, int y) override;
    void Enter() override;
    void Exit() override;
    void OnEscape(int unused) override;
    void OnUndo() override;
    void OnRedo() override;
    void OnBackspace() override;
    void OnClear() override;
    void OnCut() override;
    void OnCopy() override;
    void OnPaste() override;
    void OnTab() override;
    void OnShiftTab() override;
    void OnSelectAll() override;
    bool IsBusy(CommandUi* ui) override;
    void OnUpdateUndo(CommandUi& ui) override;
    void OnUpdateRedo(CommandUi& ui) override;
    void OnUpdateClear(CommandUi& ui) override;
    void OnUpdateHasText(CommandUi& ui) override;
    void OnUpdateCut(CommandUi& ui) override;
    void OnUpdateCopy(CommandUi& ui) override;
    void OnUpdatePaste(CommandUi& ui) override;
    void OnUpdateSelectAll(CommandUi& ui) override;
    void OnUpdateFont(CommandUi& ui) override;
    void OnUpdateLineSpacing(CommandUi& ui) override;
    DmData::Color GetFontColor() override;
    void SetFontColor(const DmData::Color& color) override;
    std::uint32_t GetCharFormat(RichText::CharFormat& format) override;
    void SetCharFormat(const RichText::CharFormat& format, unsigned undoTextId) override;
    std::uint32_t GetParaFormat(RichText::ParaFormat& format) override;
    void SetParaFormat(const RichText::ParaFormat& format, unsigned undoTextId) override;
    bool HasChanges() override;

    // RichEditWindow::Handler
    void OnWindowKeyDown(unsigned key, bool control, bool shift) override;
    void OnWindowChar(const std::string& text) override;

    virtual void SetPendingMacro(bool pending) { pendingMacro_ = pending; }
    virtual void ResetTypingState();
    virtual void SetText(const std::string& rtf);
    virtual int CharIndexAtX(int line, int x) const;
    // The view x of a character.
    virtual int XOfChar(int index) const;
    virtual DmData::DisplayItem* GetNextItemText(DmData::List* list);
    virtual DmData::DisplayItem* GetPreviousItemText(DmData::List* list);
    virtual DmData::DisplayItem* GetFirstItemText(DmData::List* list);
    virtual DmData::DisplayItem* GetLastItemText(DmData::List* list);
    virtual void DeleteRange(int from, int to);
    virtual EditTextState* JoinIntoNext(DmData::List* list);
    virtual EditTextState* JoinNext(DmData::List* list);
    virtual EditTextState* JoinIntoPrevious(DmData::List* list);
    virtual EditTextState* JoinPrevious(DmData::List* list);
    virtual EditTextState* MergeListItems(DmData::List* list, DmData::DisplayItem* itemToEdit,
                                          const std::string& rtf, bool atEnd,
                                          DmData::DisplayItem* listItemToDelete);
    virtual void SplitListItem(DmData::List* list, DmData::DisplayItem* listItem, int start, int end,
                               int length);
    virtual void ApplyDefaultFormat();
    virtual void CommitText();
    virtual void RecordTyping(unsigned undoTextId);
    virtual void UndoRedo(bool undo);

    DmData::DisplayItem* GetItem() const { return item_; }
    RichEditWindow* GetWindow() const { return window_.data(); }
    bool IsModified() const;

protected:
    void MoveWindow(const RichText::Rect& rect) override;

private:
    explicit EditTextState(DmData::DisplayItem* item);
    bool CreateEditWindow();
    bool ListKey(unsigned key, bool control, bool shift);
    void HandOver(EditTextState* next);
    // The corresponding text of another list item.
    DmData::DisplayItem* TextIn(DmData::List* list, DmData::DisplayItem* listItem);
    std::string RtfWithoutPlaceholder(DmData::DisplayItem* item);
    void Selection(int& start, int& end) const { GetSel(start, end); }
    void MarkModified();

    DmData::DisplayItem* item_;
    bool startAtEnd_ = false;
    unsigned initialCharacter_ = 0;
    bool startAtBeginning_ = false;
    std::string insertText_;
    std::string prefixText_;
    int textIndex_ = -1;
    bool after_ = false;
    int targetX_ = -1;
    bool firstLine_ = false;
    int runStart_ = 0;
    int runEnd_ = 0;
    int lastCaret_ = 0;
    bool pendingMacro_ = false;
    bool closeMacroOnFirstCommit_ = false;
    bool macroOpened_ = false;
    int pendingDeleteFrom_ = 0;
    int pendingDeleteTo_ = 0;
    bool modifiedBeforeWindow_ = false;
    // A child of the view: the view may destroy it first.
    QPointer<RichEditWindow> window_;
};

// Lets the ready state hand over to text editing.
void InstallTextEditing();

} // namespace DmView
