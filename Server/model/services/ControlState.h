#pragma once
#include "Platform/desktop/Geometry.h"
#include "Platform/richtext/Formats.h"

namespace Desktop {
class CursorShape;
}

namespace DmData {
class Color;
}

namespace DmView {

class CommandUi;
class EditorView;

// Mouse message flags: the buttons and modifier keys held.
enum MouseFlags : unsigned {
    MkLButton = 0x01,
    MkRButton = 0x02,
    MkShift = 0x04,
    MkControl = 0x08,
    MkMButton = 0x10,
};

// Key codes the states look at.
enum VirtualKey : unsigned {
    VkReturn = 13,
    VkShift = 16,
    VkControl = 17,
    VkMenu = 18, // Alt
    VkEscape = 27,
    VkSpace = 32,
    VkLeft = 37,
    VkUp = 38,
    VkRight = 39,
    VkDown = 40,
};

// Key message flags (the high word of the message's key data).
constexpr unsigned KfAltContext = 1u << 13; // Alt is held
constexpr unsigned KfWasDown = 1u << 14;    // an auto-repeat: the key was already down

inline bool WasKeyDown(unsigned keyFlags) {
    return (keyFlags & KfWasDown) != 0;
}
inline bool IsAltContext(unsigned keyFlags) {
    return (keyFlags & KfAltContext) != 0;
}

// The base of the interaction states: every mouse, key, timer and cursor
// message of the editor view, and the editing commands that depend on what
// the user is doing, go to the one current state. Each operation has a
// default, so a state overrides only what it handles: input does nothing,
// updates disable their command. Mouse positions are client pixels of the
// view (y down); flags are MouseFlags. The context owns the current state.
class ControlState {
public:
    ControlState() = default;
    virtual ~ControlState();
    ControlState(const ControlState&) = delete;
    ControlState& operator=(const ControlState&) = delete;

    // The cursor over the view; null leaves the window's own.
    virtual const Desktop::CursorShape* GetCursor();
    virtual void OnMouseMove(unsigned flags, int x, int y);
    virtual void OnLButtonDown(unsigned flags, int x, int y);
    virtual void OnLButtonUp(unsigned flags, int x, int y);
    virtual void OnLButtonDblClk(unsigned flags, int x, int y);
    virtual void OnMButtonDown(unsigned flags, int x, int y);
    virtual void OnMButtonUp(unsigned flags, int x, int y);
    // The result is the message's result.
    virtual bool OnMouseWheel(unsigned flags, int delta, int x, int y);
    virtual void OnChar(unsigned character, unsigned repeat, unsigned keyFlags);
    virtual void OnKeyDown(unsigned key, unsigned repeat, unsigned keyFlags);
    virtual void OnKeyUp(unsigned key, unsigned repeat, unsigned keyFlags);
    // True when handled (the message is not translated further).
    virtual bool OnSysChar(unsigned character, unsigned repeat, unsigned keyFlags);
    virtual bool OnSysKeyDown(unsigned key, unsigned repeat, unsigned keyFlags);
    virtual bool OnSysKeyUp(unsigned key, unsigned repeat, unsigned keyFlags);
    // x, y in screen pixels; (-1, -1) when asked for from the keyboard.
    virtual void OnContextMenu(EditorView* window, int x, int y);
    virtual void OnTimer(unsigned timerId);
    virtual void OnAfterPaint();

    // The state became current / stops being current (not called when the
    // context is destroyed).
    virtual void Enter();
    virtual void Exit();
    // 0 select, 1 slide sideways, 2 rotate (ready states).
    virtual void SetMode(unsigned mode) { mode_ = mode; }
    unsigned GetMode() const { return mode_; }

    virtual void OnEscape(int unused);
    virtual void OnUndo();
    virtual void OnRedo();
    virtual void OnBackspace();
    virtual void OnClear();
    virtual void OnCut();
    virtual void OnCopy();
    virtual void OnPaste();
    virtual void OnGroup();
    virtual void OnUngroup();
    virtual void OnRegroup();
    virtual void OnFont();
    virtual void OnLineSpacing();
    // Toggle one character effect of the selection's text.
    virtual void OnBold();
    virtual void OnItalic();
    virtual void OnUnderline();
    virtual void OnStrikethrough();
    virtual void OnAlignLeft();
    virtual void OnCenter();
    virtual void OnAlignRight();
    virtual void OnSelectAll();
    virtual void OnDuplicate(bool offset);
    virtual void OnTab();
    virtual void OnShiftTab();
    virtual void OnInsertListItem();
    virtual void OnDeleteListItem();

    // True while ending the edit must wait (text being edited).
    virtual bool IsBusy(CommandUi* ui);
    // The mode and tool buttons: by default Select Objects is checked.
    virtual void OnUpdateModeButton(CommandUi& ui);
    virtual void OnUpdateUndo(CommandUi& ui);
    virtual void OnUpdateRedo(CommandUi& ui);
    virtual void OnUpdateClear(CommandUi& ui);
    virtual void OnUpdateCut(CommandUi& ui);
    virtual void OnUpdateCopy(CommandUi& ui);
    virtual void OnUpdatePaste(CommandUi& ui);
    virtual void OnUpdateGroup(CommandUi& ui);
    virtual void OnUpdateUngroup(CommandUi& ui);
    virtual void OnUpdateRegroup(CommandUi& ui);
    virtual void OnUpdateFont(CommandUi& ui);
    virtual void OnUpdateLineSpacing(CommandUi& ui);
    virtual void OnUpdateBold(CommandUi& ui);
    virtual void OnUpdateItalic(CommandUi& ui);
    virtual void OnUpdateUnderline(CommandUi& ui);
    virtual void OnUpdateStrikethrough(CommandUi& ui);
    virtual void OnUpdateAlignLeft(CommandUi& ui);
    virtual void OnUpdateCenter(CommandUi& ui);
    virtual void OnUpdateAlignRight(CommandUi& ui);
    virtual void OnUpdateHasText(CommandUi& ui);
    virtual void OnUpdateSelectAll(CommandUi& ui);
    virtual void OnUpdateDuplicate(CommandUi& ui);
    virtual void OnUpdateInsertListItem(CommandUi& ui);
    virtual void OnUpdateDeleteListItem(CommandUi& ui);

    // The selection's colours.
    virtual DmData::Color GetFillColor();
    virtual DmData::Color GetLineColor();
    virtual DmData::Color GetFontColor();
    // Colour commands for the selection; nothing with an empty selection.
    virtual void SetFillColor(const DmData::Color& color);
    virtual void SetLineColor(const DmData::Color& color);
    virtual void SetFontColor(const DmData::Color& color);
    // The selection's character format when it has text, else the scene's
    // default; returns the mask of what holds for the whole text.
    virtual std::uint32_t GetCharFormat(RichText::CharFormat& format);
    virtual void SetCharFormat(const RichText::CharFormat& format, unsigned undoTextId);
    // Whether closing the editor asks to keep the changes: the document is
    // modified or the frame was moved or resized.
    virtual bool HasChanges();
    virtual bool IsCharEffectSet(std::uint32_t mask, std::uint32_t effect);
    virtual std::uint32_t GetParaFormat(RichText::ParaFormat& format);
    virtual void SetParaFormat(const RichText::ParaFormat& format, unsigned undoTextId);

private:
    void ToggleEffect(std::uint32_t mask, std::uint32_t effect, unsigned undoTextId);
    void SetAlignment(std::uint16_t alignment, unsigned undoTextId);
    void CheckAlignment(CommandUi& ui, std::uint16_t alignment);

    unsigned mode_ = 0;
};

} // namespace DmView
