/*
 * Supplies the default behaviour of an editor control state. Mouse, keyboard, clipboard, grouping
 * and list handlers do nothing or return false, and the matching menu items are disabled. Font,
 * paragraph and colour operations do work on the current context, which they look up on each call
 * and which may be null. A change is built as a command by SelectionCommands, then run and
 * recorded by the context's history; format changes also clear the selection's cache and update
 * the views. The toggle handlers and the check marks read formats through the same helpers, so
 * they agree on what is set.
 */
#include "Server/model/services/ControlState.h"

#include "Server/model/Context.h"
#include "Server/model/List.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/base/Color.h"
#include "Server/model/base/FontHelpers.h"
#include "Server/model/services/Command.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/services/CommandUi.h"
#include "Server/model/services/EditorInterfaces.h"
#include "Server/model/services/SelectionCommands.h"

namespace DmView {

namespace {

// Command ids of the mode buttons.
constexpr int kSelectObjectsCommand = 40076;

// A missing context and a context without a selection both give null, so callers need just one
// check.
DmData::SelectionHolder* CurrentSelection() {
    DmControl::Context* context = DmControl::Context::Current();
    return context ? context->GetSelection() : nullptr;
}

// Runs a selection command built by the editor's commands, when both
// exist, as one undo step.
template <class Make> bool RecordSelectionCommand(unsigned undoTextId, Make make) {
    DmControl::Context* context = DmControl::Context::Current();
    DmData::SelectionCommands* commands = DmData::SelectionCommands::Get();
    DmData::SelectionHolder* selection = context ? context->GetSelection() : nullptr;
    DmView::CommandHistory* history = context ? context->GetHistory() : nullptr;
    if (!commands || !selection || !history)
        return false;
    // The builder may return null when there is nothing to do. No undo step is made then, and the
    // false result tells the caller to skip any follow-up work.
    std::unique_ptr<Command> command = make(*commands, *selection);
    if (!command)
        return false;
    history->ExecuteAndRecord(std::move(command), undoTextId);
    return true;
}

// The colour of the selected items, then, for a colour that is set (and
// every font colour), the colours of a list with automatic colours whose end
// item is selected.
void ApplyColor(DmData::ColorKind kind, const DmData::Color& color, unsigned undoTextId) {
    DmData::SelectionHolder* selection = CurrentSelection();
    if (!selection || selection->IsEmpty())
        return;
    // The lambda may capture by reference because it is called before RecordSelectionCommand
    // returns; the history keeps the finished command, not the lambda.
    const bool recorded = RecordSelectionCommand(
        undoTextId, [&](DmData::SelectionCommands& commands, DmData::SelectionHolder& selected) {
            return commands.MakeColor(selected, kind, color);
        });
    // Redistribution follows only when the command has really run, since it starts from the
    // colours just applied. An unset fill or line colour stops here, while an unset font colour
    // still goes on, with the flags false, false, true.
    if (recorded && (kind == DmData::ColorKind::Font || color.IsSet()))
        DmData::RedistributeListColors(*selection, kind == DmData::ColorKind::Fill,
                                       kind == DmData::ColorKind::Line, kind == DmData::ColorKind::Font);
}

} // namespace

ControlState::~ControlState() = default;

const Desktop::CursorShape* ControlState::GetCursor() {
    return nullptr;
}

void ControlState::OnMouseMove(unsigned, int, int) {}
void ControlState::OnLButtonDown(unsigned, int, int) {}
void ControlState::OnLButtonUp(unsigned, int, int) {}
void ControlState::OnLButtonDblClk(unsigned, int, int) {}
void ControlState::OnMButtonDown(unsigned, int, int) {}
void ControlState::OnMButtonUp(unsigned, int, int) {}

bool ControlState::OnMouseWheel(unsigned, int, int, int) {
    return false;
}

void ControlState::OnChar(unsigned, unsigned, unsigned) {}
void ControlState::OnKeyDown(unsigned, unsigned, unsigned) {}
void ControlState::OnKeyUp(unsigned, unsigned, unsigned) {}

bool ControlState::OnSysChar(unsigned, unsigned, unsigned) {
    return false;
}

bool ControlState::OnSysKeyDown(unsigned, unsigned, unsigned) {
    return false;
}

bool ControlState::OnSysKeyUp(unsigned, unsigned, unsigned) {
    return false;
}

void ControlState::OnContextMenu(EditorView*, int, int) {}
void ControlState::OnTimer(unsigned) {}
void ControlState::OnAfterPaint() {}
void ControlState::Enter() {}
void ControlState::Exit() {}
void ControlState::OnEscape(int) {}
void ControlState::OnUndo() {}
void ControlState::OnRedo() {}
void ControlState::OnBackspace() {}
void ControlState::OnClear() {}
void ControlState::OnCut() {}
void ControlState::OnCopy() {}
void ControlState::OnPaste() {}
void ControlState::OnGroup() {}
void ControlState::OnUngroup() {}
void ControlState::OnRegroup() {}
namespace {
// Font sizes and pixels convert at the view's resolution.
constexpr int kFontDpi = 96;
// String ids that name the undo steps of the font and line spacing dialogs.
constexpr unsigned kFontText = 3006;
constexpr unsigned kLineSpacingText = 3067;
} // namespace

void ControlState::OnFont() {
    DmControl::Context* context = DmControl::Context::Current();
    EditorView* view = context ? context->GetView() : nullptr;
    if (!view)
        return;
    // The dialog starts from the format in use, which GetCharFormat takes from the selected text
    // or else from the scene's default. If neither is available, current keeps its constructed
    // values.
    RichText::CharFormat current;
    GetCharFormat(current);
    DmData::LOGFONT initial, chosen;
    DmData::CharFormatToLogFont(initial, DmData::FromRichTextFormat(current), kFontDpi);
    if (!view->ChooseFont(initial, chosen))
        return;
    DmData::CHARFORMAT format;
    // The way back must use the same resolution as the way in. At 96 dots per inch a 12-point font
    // is 16 pixels high (12 × 96 / 72), so a different value here would change the size of a font
    // the user left alone.
    DmData::LogFontToCharFormat(format, chosen, kFontDpi);
    SetCharFormat(DmData::ToRichTextFormat(format), kFontText);
}

void ControlState::OnLineSpacing() {
    DmControl::Context* context = DmControl::Context::Current();
    EditorView* view = context ? context->GetView() : nullptr;
    if (!view)
        return;
    RichText::ParaFormat format;
    GetParaFormat(format);
    // The format just read is handed to the dialog and then applied as a whole. A false result
    // leaves the text and the history untouched.
    if (view->EditLineSpacing(format))
        SetParaFormat(format, kLineSpacingText);
}

// The mask holds just the one effect, so the command leaves other character attributes alone. With
// the mask set, effects of 0 mean "turn it off": for bold text OnBold sends CFM_BOLD with 0,
// otherwise CFM_BOLD with CFE_BOLD. An effect missing from the reported mask counts as off, so the
// toggle turns it on.
void ControlState::ToggleEffect(std::uint32_t mask, std::uint32_t effect, unsigned undoTextId) {
    RichText::CharFormat format;
    format.dwMask = mask;
    format.dwEffects = IsCharEffectSet(mask, effect) ? 0 : effect;
    SetCharFormat(format, undoTextId);
}

void ControlState::OnBold() {
    ToggleEffect(RichText::CFM_BOLD, RichText::CFE_BOLD, 3051);
}

void ControlState::OnItalic() {
    ToggleEffect(RichText::CFM_ITALIC, RichText::CFE_ITALIC, 3052);
}

void ControlState::OnUnderline() {
    ToggleEffect(RichText::CFM_UNDERLINE, RichText::CFE_UNDERLINE, 3053);
}

void ControlState::OnStrikethrough() {
    ToggleEffect(RichText::CFM_STRIKEOUT, RichText::CFE_STRIKEOUT, 3054);
}

// Setting PFM_ALIGNMENT alone keeps indents, spacing and other paragraph properties out of the
// change. The number passed by the callers is the string id naming the undo step.
void ControlState::SetAlignment(std::uint16_t alignment, unsigned undoTextId) {
    RichText::ParaFormat format;
    format.dwMask = RichText::PFM_ALIGNMENT;
    format.wAlignment = alignment;
    SetParaFormat(format, undoTextId);
}

void ControlState::OnAlignLeft() {
    SetAlignment(RichText::PFA_LEFT, 3055);
}

void ControlState::OnCenter() {
    SetAlignment(RichText::PFA_CENTER, 3056);
}

void ControlState::OnAlignRight() {
    SetAlignment(RichText::PFA_RIGHT, 3057);
}

void ControlState::OnSelectAll() {}
void ControlState::OnDuplicate(bool) {}
void ControlState::OnTab() {}
void ControlState::OnShiftTab() {}
void ControlState::OnInsertListItem() {}
void ControlState::OnDeleteListItem() {}

bool ControlState::IsBusy(CommandUi*) {
    return false;
}

// Marks the select-objects button and clears the check of any other mode button passed in, so a
// state that stands for another mode needs its own answer here.
void ControlState::OnUpdateModeButton(CommandUi& ui) {
    ui.SetCheck(ui.GetId() == kSelectObjectsCommand);
}

void ControlState::OnUpdateUndo(CommandUi& ui) {
    ui.Enable(false);
}
void ControlState::OnUpdateRedo(CommandUi& ui) {
    ui.Enable(false);
}
void ControlState::OnUpdateClear(CommandUi& ui) {
    ui.Enable(false);
}
void ControlState::OnUpdateCut(CommandUi& ui) {
    ui.Enable(false);
}
void ControlState::OnUpdateCopy(CommandUi& ui) {
    ui.Enable(false);
}
void ControlState::OnUpdatePaste(CommandUi& ui) {
    ui.Enable(false);
}
void ControlState::OnUpdateGroup(CommandUi& ui) {
    ui.Enable(false);
}
void ControlState::OnUpdateUngroup(CommandUi& ui) {
    ui.Enable(false);
}
void ControlState::OnUpdateRegroup(CommandUi& ui) {
    ui.Enable(false);
}

// A missing selection counts as one without text. Line spacing uses this same test, so the two
// items are enabled and disabled together.
void ControlState::OnUpdateFont(CommandUi& ui) {
    DmData::SelectionHolder* selection = CurrentSelection();
    ui.Enable(selection && selection->HasText());
}

void ControlState::OnUpdateLineSpacing(CommandUi& ui) {
    OnUpdateFont(ui);
}

// The check comes from the test that ToggleEffect uses, so a checked item is one whose next click
// removes the effect. The same holds for italic, underline and strikethrough.
void ControlState::OnUpdateBold(CommandUi& ui) {
    ui.SetCheck(IsCharEffectSet(RichText::CFM_BOLD, RichText::CFE_BOLD));
}
void ControlState::OnUpdateItalic(CommandUi& ui) {
    ui.SetCheck(IsCharEffectSet(RichText::CFM_ITALIC, RichText::CFE_ITALIC));
}
void ControlState::OnUpdateUnderline(CommandUi& ui) {
    ui.SetCheck(IsCharEffectSet(RichText::CFM_UNDERLINE, RichText::CFE_UNDERLINE));
}
void ControlState::OnUpdateStrikethrough(CommandUi& ui) {
    ui.SetCheck(IsCharEffectSet(RichText::CFM_STRIKEOUT, RichText::CFE_STRIKEOUT));
}

void ControlState::CheckAlignment(CommandUi& ui, std::uint16_t alignment) {
    RichText::ParaFormat format;
    GetParaFormat(format);
    // Alignment is compared only when the format reports it. If the mask lacks PFM_ALIGNMENT, as
    // when there is no selection and nothing fills the format in, wAlignment says nothing about
    // the text and none of the three buttons should be checked on its account.
    ui.SetCheck((format.dwMask & RichText::PFM_ALIGNMENT) != 0 && format.wAlignment == alignment);
}

void ControlState::OnUpdateAlignLeft(CommandUi& ui) {
    CheckAlignment(ui, RichText::PFA_LEFT);
}
void ControlState::OnUpdateCenter(CommandUi& ui) {
    CheckAlignment(ui, RichText::PFA_CENTER);
}
void ControlState::OnUpdateAlignRight(CommandUi& ui) {
    CheckAlignment(ui, RichText::PFA_RIGHT);
}

void ControlState::OnUpdateHasText(CommandUi& ui) {
    ui.Enable(false);
}
void ControlState::OnUpdateSelectAll(CommandUi& ui) {
    ui.Enable(false);
}
void ControlState::OnUpdateDuplicate(CommandUi& ui) {
    ui.Enable(false);
}
void ControlState::OnUpdateInsertListItem(CommandUi& ui) {
    ui.Enable(false);
}
void ControlState::OnUpdateDeleteListItem(CommandUi& ui) {
    ui.Enable(false);
}

// Without a selection the getters return a default-constructed colour rather than fail, so they
// can be called at any time.
DmData::Color ControlState::GetFillColor() {
    DmData::SelectionHolder* selection = CurrentSelection();
    return selection ? selection->GetFillColor() : DmData::Color();
}

DmData::Color ControlState::GetLineColor() {
    DmData::SelectionHolder* selection = CurrentSelection();
    return selection ? selection->GetLineColor() : DmData::Color();
}

DmData::Color ControlState::GetFontColor() {
    DmData::SelectionHolder* selection = CurrentSelection();
    return selection ? selection->GetFontColor() : DmData::Color();
}

void ControlState::SetFillColor(const DmData::Color& color) {
    // The undo step has a different name when the colour is removed: a fill with IsNone true is
    // recorded under 3003, other fills under 3000. Lines use 3004 and 3001 in the same way; font
    // colours have the single name 3002.
    ApplyColor(DmData::ColorKind::Fill, color, color.IsNone() ? 3003 : 3000);
}

void ControlState::SetLineColor(const DmData::Color& color) {
    ApplyColor(DmData::ColorKind::Line, color, color.IsNone() ? 3004 : 3001);
}

void ControlState::SetFontColor(const DmData::Color& color) {
    ApplyColor(DmData::ColorKind::Font, color, 3002);
}

std::uint32_t ControlState::GetCharFormat(RichText::CharFormat& format) {
    DmControl::Context* context = DmControl::Context::Current();
    if (!context)
        return 0;
    DmData::SelectionHolder* selection = context->GetSelection();
    // Selected text takes precedence; the scene's default applies when nothing selected has text.
    // Both paths return a mask of the attributes, and 0 with the format untouched means that there
    // was no source to read.
    if (selection && selection->HasText())
        return selection->GetCharFormat(format);
    DmData::Scene* scene = context->GetScene();
    if (!scene)
        return 0;
    DmData::CHARFORMAT defaults;
    const std::uint32_t mask = scene->GetDefaultCharFormat(defaults);
    format = DmData::ToRichTextFormat(defaults);
    return mask;
}

namespace {

// Runs a format command of the selection and brings the views up to date.
void RunFormatCommand(DmControl::Context& context, std::unique_ptr<Command> command, unsigned undoTextId) {
    // A null command means no change, so the document must not be marked as modified.
    if (!command)
        return;
    context.GetHistory()->ExecuteAndRecord(std::move(command), undoTextId);
    // The cached values predate the command. They are dropped before UpdateAllViews, as views that
    // query the selection while updating could otherwise show the old format. The selection is
    // fetched again after the command has run and may be null.
    if (DmData::SelectionHolder* selection = context.GetSelection())
        selection->InvalidateCache();
    context.UpdateAllViews();
    context.SetModified(true);
}

} // namespace

void ControlState::SetCharFormat(const RichText::CharFormat& format, unsigned undoTextId) {
    DmControl::Context* context = DmControl::Context::Current();
    DmData::SelectionCommands* commands = DmData::SelectionCommands::Get();
    if (!context || !commands)
        return;
    DmData::SelectionHolder* selection = context->GetSelection();
    // Mirrors the choice made in GetCharFormat: without selected text the command gets a null
    // selection and only the scene to work on, so what is changed is what was read. A toggle
    // depends on this, since it reads the format and then writes its opposite.
    const bool hasText = selection && selection->HasText();
    RunFormatCommand(*context,
                     commands->MakeCharFormat(hasText ? selection : nullptr, context->GetScene(), format),
                     undoTextId);
}

bool ControlState::HasChanges() {
    const DmControl::Context* context = DmControl::Context::Current();
    if (!context)
        return false;
    const EditorDocument* document = context->GetDocument();
    const EditorView* view = context->GetView();
    // A resized view counts as a change even when the document itself is unmodified. A missing
    // document or view adds nothing to the answer.
    return (document && document->IsModified()) || (view && view->WasResized());
}

bool ControlState::IsCharEffectSet(std::uint32_t mask, std::uint32_t effect) {
    RichText::CharFormat format;
    GetCharFormat(format);
    // Both bits are needed: the mask tells whether the effect is known, the effects whether it is
    // on. The format starts out default-constructed and is passed on even when GetCharFormat finds
    // no source.
    return (format.dwMask & mask) != 0 && (format.dwEffects & effect) != 0;
}

std::uint32_t ControlState::GetParaFormat(RichText::ParaFormat& format) {
    DmData::SelectionHolder* selection = CurrentSelection();
    // Unlike character formats, paragraph formats have no scene default to fall back on: without a
    // selection the result is 0 and the format stays as the caller passed it.
    return selection ? selection->GetParaFormat(format) : 0;
}

void ControlState::SetParaFormat(const RichText::ParaFormat& format, unsigned undoTextId) {
    DmControl::Context* context = DmControl::Context::Current();
    DmData::SelectionCommands* commands = DmData::SelectionCommands::Get();
    // A selection is required because the command is built from a reference to it. Whether it
    // holds text is not checked here; the builder can return null, which RunFormatCommand ignores.
    if (!context || !commands || !context->GetSelection())
        return;
    RunFormatCommand(*context, commands->MakeParaFormat(*context->GetSelection(), format), undoTextId);
}

} // namespace DmView
