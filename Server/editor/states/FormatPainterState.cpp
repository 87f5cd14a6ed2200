/*
 * Copies the formatting of one item and applies it to the items clicked afterwards. Start picks a
 * source from the selection and makes a painter holding its display, character and paragraph
 * formats the current state. A click on an item selects it and records one undoable command built
 * from those copies. Unless painting is kept on, that first click ends the state, as does a click
 * that hits no item.
 */
#include "Server/editor/states/FormatPainterState.h"

#include "Platform/desktop/CursorShape.h"
#include "Server/editor/commands/FormatCommands.h"
#include "Server/editor/states/ReadyState.h"
#include "Server/model/Context.h"
#include "Server/model/DisplayItem.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/services/CommandUi.h"

namespace DmView {

namespace {

constexpr int kFormatPainterCommand = 40181;
constexpr unsigned kApplyObjectFormatText = 3013;

} // namespace

FormatPainterState::FormatPainterState() = default;

FormatPainterState::FormatPainterState(DmData::DisplayItem* source, bool keepPainting)
    : keepPainting_(keepPainting) {
    if (CopyFormat(source))
        cursor_ = Desktop::LoadCursorShape(kCursor);
}

FormatPainterState::~FormatPainterState() = default;

bool FormatPainterState::CopyFormat(DmData::DisplayItem* item) {
    const DmData::DisplayProperties* properties = item ? item->GetDisplayProperties() : nullptr;
    // Without display properties the copy fails before any member changes, so formats taken
    // earlier stay usable.
    if (!properties)
        return false;
    properties_.Assign(*properties);
    // Both start from defaults again, so a repeated copy keeps nothing of an earlier source.
    charFormat_ = RichText::CharFormat();
    paraFormat_ = RichText::ParaFormat();
    item->GetCharFormat(charFormat_);
    item->GetParaFormat(paraFormat_);
    hasSource_ = true;
    return true;
}

void FormatPainterState::ApplyFormat() {
    DmControl::Context* context = DmControl::Context::Current();
    if (!hasSource_ || !context || !context->GetSelection())
        return;
    context->GetHistory()->ExecuteAndRecord(
        std::make_unique<ApplyFormattingCmd>(*context->GetSelection(), properties_, charFormat_, paraFormat_),
        kApplyObjectFormatText);
    context->SetModified(true);
    context->UpdateAllViews();
}

void FormatPainterState::OnLButtonDown(unsigned, int x, int y) {
    DmControl::Context* context = DmControl::Context::Current();
    DmData::DisplayItem* item = ReadyState::PickAt({x, y}).item;
    if (context && item) {
        // Must come before ApplyFormat, which formats the current selection and never sees the
        // clicked item.
        context->GetSelection()->Select(item, false);
        ApplyFormat();
        if (keepPainting_)
            return;
    }
    OnEscape(0); // hands over: nothing of this state is touched after it
}

void FormatPainterState::OnEscape(int) {
    if (DmControl::Context* context = DmControl::Context::Current())
        context->EnterReadyState(0);
}

void FormatPainterState::OnUpdateModeButton(CommandUi& ui) {
    ui.SetCheck(ui.GetId() == kFormatPainterCommand);
}

DmData::DisplayItem* FormatPainterState::GetFormatSource(DmData::SelectionHolder& selection) {
    if (DmData::DisplayItem* item = selection.GetFirstNonGroup())
        return item;
    // Reached when GetFirstNonGroup finds nothing: the first non-group in the set filled here
    // becomes the source, or null if there is none.
    DmData::ItemSet members;
    selection.AddToSet(members);
    for (DmData::DisplayItem* item : members)
        if (!item->IsGroup())
            return item;
    return nullptr;
}

FormatPainterState* FormatPainterState::Start(bool keepPainting) {
    DmControl::Context* context = DmControl::Context::Current();
    DmData::DisplayItem* source = context ? GetFormatSource(*context->GetSelection()) : nullptr;
    if (!source)
        return nullptr;
    context->EnterReadyState(0);
    auto painter = std::make_unique<FormatPainterState>(source, keepPainting);
    // A painter whose copy failed is destroyed on this return, leaving the ready state entered
    // above.
    if (!painter->HasSource())
        return nullptr;
    FormatPainterState* raw = painter.release();
    context->SetState(raw);
    return raw;
}

} // namespace DmView
