/*
 * Commands that change the text of display items: character format, paragraph format, alignment,
 * vertical anchor and the whole RTF. Each is set up first, and its ApplyToItem then writes the
 * stored setting to one item, while the choice of items is left to TextTreeCommand. The format
 * commands work on whole items or on one character range, which takes a detour through a hidden
 * text box. CharFormatCmd has a third target, a scene's default format, and handles capture,
 * execution and undo itself for it.
 */
#include "Server/editor/commands/TextCommands.h"

#include "Server/model/DisplayItem.h"
#include "Server/model/Scene.h"
#include "Server/shapes/TextBox.h"

namespace DmView {

namespace {

// Loads the item's text into the converter, selects the range, lets the
// change work on it and gives the result back to the item.
template <typename Change>
void ChangeRange(DmData::DisplayItem* item, const CharRange& range, Change change) {
    // Declared outside the inner block because the text has to outlive the hidden box. The box
    // instance is given up at the closing brace, before the item receives its new RTF.
    std::string rtf;
    {
        DmData::TextBox::HiddenInstance box = DmData::TextBox::GetHiddenInstanceWithRtf(item->GetRtf());
        // The change acts on the box's selection, so the range must be selected after the item's
        // text is loaded and before the change runs.
        box->SetSel(range.first, range.last);
        change(*box);
        rtf = box->GetRtf();
    }
    item->SetRtf(rtf);
}

void SelectRange(RichText::RichEdit* window, const CharRange& range) {
    // Without an open editor window there is no selection to set.
    if (window)
        window->SetSel(range.first, range.last);
}

} // namespace

CharFormatCmd::CharFormatCmd(DmData::DisplayItem* item) : TextTreeCommand(item) {}

CharFormatCmd::CharFormatCmd(DmData::SelectionHolder& selection) : TextTreeCommand(selection) {}

// A scene given here switches capture, execution and undo to the scene's default format for the
// command's whole life; nothing resets the pointer later.
CharFormatCmd::CharFormatCmd(DmData::Scene* scene) : defaultTarget_(scene) {}

CharFormatCmd::~CharFormatCmd() = default;

void CharFormatCmd::CaptureBefore() {
    if (defaultTarget_) {
        // Undo writes this copy back, so the capture has to come before Execute overwrites the
        // default.
        defaultTarget_->GetDefaultCharFormat(oldFormat_);
        return;
    }
    TextTreeCommand::CaptureBefore();
}

void CharFormatCmd::Execute() {
    if (defaultTarget_) {
        // The new format is kept in the rich-text form that items and boxes take and is converted
        // on each run, whereas the old one is already in the scene's own form.
        defaultTarget_->SetDefaultCharFormat(DmData::FromRichTextFormat(newFormat_));
        return;
    }
    TextTreeCommand::Execute();
}

void CharFormatCmd::Undo() {
    if (defaultTarget_) {
        defaultTarget_->SetDefaultCharFormat(oldFormat_);
        return;
    }
    TextTreeCommand::Undo();
}

void CharFormatCmd::ApplyToItem(DmData::DisplayItem* item) {
    // Without a range the item formats all of its text itself, and no hidden box is needed.
    if (!hasRange_) {
        item->SetCharFormat(newFormat_);
        return;
    }
    ChangeRange(item, range_, [this](DmData::TextBox& box) { box.SetSelectionCharFormat(newFormat_); });
}

// The direction of the change is ignored: formatting adds and removes no characters, so the same
// range fits the text before and after. A command for whole items leaves the window's selection
// alone.
void CharFormatCmd::RestoreEditorSelection(bool, RichText::RichEdit* window, DmData::DisplayItem* item) {
    if (item && hasRange_ && Contains(item))
        SelectRange(window, range_);
}

void CharFormatCmd::SetFormatForRange(const RichText::CharFormat& format, int first, int last) {
    newFormat_ = format;
    hasRange_ = true;
    range_ = {first, last};
}

// Only the flag is cleared. The old range stays in range_, so GetRange means something only while
// HasRange is true.
void CharFormatCmd::SetFormat(const RichText::CharFormat& format) {
    newFormat_ = format;
    hasRange_ = false;
}

ParaFormatCmd::ParaFormatCmd(DmData::DisplayItem* item) : TextTreeCommand(item) {}

ParaFormatCmd::ParaFormatCmd(DmData::SelectionHolder& selection) : TextTreeCommand(selection) {}

ParaFormatCmd::~ParaFormatCmd() = default;

void ParaFormatCmd::ApplyToItem(DmData::DisplayItem* item) {
    if (!hasRange_) {
        item->SetParaFormat(format_);
        return;
    }
    // The range only picks the paragraphs; the box applies the format to the paragraphs that the
    // selection touches.
    ChangeRange(item, range_, [this](DmData::TextBox& box) { box.SetParaFormat2(format_); });
}

void ParaFormatCmd::SetFormatForRange(const RichText::ParaFormat& format, int first, int last) {
    format_ = format;
    hasRange_ = true;
    range_ = {first, last};
}

void ParaFormatCmd::SetFormat(const RichText::ParaFormat& format) {
    format_ = format;
    hasRange_ = false;
}

HorizontalAlignmentCmd::HorizontalAlignmentCmd(DmData::SelectionHolder& selection, int type)
    : TextTreeCommand(selection) {
    // A virtual call from a constructor runs this class's own version, even when a derived class
    // overrides it.
    SetAlignment(type);
}

HorizontalAlignmentCmd::HorizontalAlignmentCmd(const DmData::ItemSet& items, int type)
    : TextTreeCommand(items) {
    SetAlignment(type);
}

HorizontalAlignmentCmd::~HorizontalAlignmentCmd() = default;

// The type is a numbering of its own and can't be passed on as it is: type 1 means centre, while
// the rich-edit constant with the value 1 is PFA_LEFT. The mask names the alignment alone, so
// other paragraph settings such as indents and spacing stay as they are.
void HorizontalAlignmentCmd::SetAlignment(int type) {
    format_ = RichText::ParaFormat{};
    format_.dwMask = RichText::PFM_ALIGNMENT;
    format_.wAlignment = 0;
    if (type == 0)
        format_.wAlignment = RichText::PFA_LEFT;
    else if (type == 1)
        format_.wAlignment = RichText::PFA_CENTER;
    else if (type == 2)
        format_.wAlignment = RichText::PFA_RIGHT;
}

void HorizontalAlignmentCmd::ApplyToItem(DmData::DisplayItem* item) {
    item->SetParaFormat(format_);
}

VerticalAlignmentCmd::VerticalAlignmentCmd(DmData::SelectionHolder& selection, int anchor)
    : TextTreeCommand(selection), anchor_(anchor) {}

VerticalAlignmentCmd::VerticalAlignmentCmd(const DmData::ItemSet& items, int anchor)
    : TextTreeCommand(items), anchor_(anchor) {}

VerticalAlignmentCmd::~VerticalAlignmentCmd() = default;

void VerticalAlignmentCmd::ApplyToItem(DmData::DisplayItem* item) {
    // The anchor goes to the item just as the constructor got it, with no range check here.
    item->SetVerticalAlignment(anchor_);
}

TextChangeCmd::TextChangeCmd(DmData::DisplayItem* item) : TextTreeCommand(item) {}

TextChangeCmd::~TextChangeCmd() = default;

void TextChangeCmd::ApplyToItem(DmData::DisplayItem* item) {
    // Replaces the item's whole text, not just the part that was edited.
    item->SetRtf(rtf_);
}

// Here the direction matters, because the edit may change the text's length. If one character is
// typed at position 4, before_ is {4, 4} and after_ is {5, 5}: undo puts the caret back at 4, redo
// at 5.
void TextChangeCmd::RestoreEditorSelection(bool undoing, RichText::RichEdit* window,
                                           DmData::DisplayItem* item) {
    if (item && Contains(item))
        SelectRange(window, undoing ? before_ : after_);
}

void TextChangeCmd::SetText(const std::string& rtf, int firstBefore, int lastBefore, int firstAfter,
                            int lastAfter) {
    rtf_ = rtf;
    before_ = {firstBefore, lastBefore};
    after_ = {firstAfter, lastAfter};
}

} // namespace DmView
