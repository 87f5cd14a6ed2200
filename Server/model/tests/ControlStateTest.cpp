// The defaults of the interaction state base, which every state inherits.
#include "Server/model/services/ControlState.h"
#include "Server/model/services/CommandUi.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Keeps the last values given to Enable and SetCheck and drops any text.
class RecordingUi : public DmView::CommandUi {
public:
    explicit RecordingUi(int id = 0) : id_(id) {}
    void Enable(bool on) override { enabled = on; }
    void SetText(const std::string&) override {}
    void SetCheck(int check) override { checked = check; }
    int GetId() const override { return id_; }
    // Empty until Enable is called, which lets a test tell a disabled command from one that was
    // never touched. The same holds for checked.
    std::optional<bool> enabled;
    std::optional<int> checked;

private:
    int id_;
};

// A state whose text has the given character format; it keeps what the
// toggles ask to set.
class TextState : public DmView::ControlState {
public:
    // Hands out the stored format and also returns its mask, so the toggles see the same answer
    // whichever of the two they read.
    std::uint32_t GetCharFormat(RichText::CharFormat& format) override {
        format = current;
        return current.dwMask;
    }
    // Only records the request and leaves current as it was, so a toggle cannot affect what it
    // reads afterwards.
    void SetCharFormat(const RichText::CharFormat& format, unsigned undoTextId) override {
        set.push_back({format, undoTextId});
    }
    RichText::CharFormat current;
    std::vector<std::pair<RichText::CharFormat, unsigned>> set;
};

TEST(ControlStateDefaults, UpdatesThatAStateDoesNotHandleDisableTheirCommand) {
    DmView::ControlState state;
    using Update = void (DmView::ControlState::*)(DmView::CommandUi&);
    // Member function pointers let one loop run the same checks on every update handler; a new
    // handler with this default needs only a new entry.
    const Update updates[] = {
        &DmView::ControlState::OnUpdateUndo,           &DmView::ControlState::OnUpdateRedo,
        &DmView::ControlState::OnUpdateClear,          &DmView::ControlState::OnUpdateCut,
        &DmView::ControlState::OnUpdateCopy,           &DmView::ControlState::OnUpdatePaste,
        &DmView::ControlState::OnUpdateGroup,          &DmView::ControlState::OnUpdateUngroup,
        &DmView::ControlState::OnUpdateRegroup,        &DmView::ControlState::OnUpdateHasText,
        &DmView::ControlState::OnUpdateSelectAll,      &DmView::ControlState::OnUpdateDuplicate,
        &DmView::ControlState::OnUpdateInsertListItem, &DmView::ControlState::OnUpdateDeleteListItem,
        &DmView::ControlState::OnUpdateFont,           &DmView::ControlState::OnUpdateLineSpacing,
    };
    for (Update update : updates) {
        // A fresh object for each handler, so a value set by an earlier one cannot hide a handler
        // that does nothing.
        RecordingUi ui;
        (state.*update)(ui);
        // An empty optional does not equal false, so this also fails when the handler never called
        // Enable.
        EXPECT_EQ(ui.enabled, false);
        EXPECT_FALSE(ui.checked.has_value());
    }
    EXPECT_FALSE(state.IsBusy(nullptr));
    EXPECT_FALSE(state.OnMouseWheel(0, 120, 1, 1));
    EXPECT_FALSE(state.OnSysKeyDown(18, 1, 0));
    EXPECT_EQ(state.GetCursor(), nullptr);
}

TEST(ControlStateDefaults, OnlySelectObjectsIsCheckedAmongTheModeButtons) {
    DmView::ControlState state;
    // Pairs of command id and expected check value. The three unchecked buttons need an explicit
    // 0, since a handler that leaves the check alone would leave the optional empty.
    for (auto [id, checked] :
         {std::pair{40076, 1}, std::pair{40018, 0}, std::pair{40266, 0}, std::pair{34101, 0}}) {
        RecordingUi ui(id);
        state.OnUpdateModeButton(ui);
        EXPECT_EQ(ui.checked, checked) << id;
        // The mode buttons only get their check here; whether they are enabled is left untouched.
        EXPECT_FALSE(ui.enabled.has_value());
    }
}

TEST(ControlStateDefaults, CharacterEffectsToggleWhatTheWholeTextHas) {
    // mask and effects describe the text before the toggle, bit is the one effect that may change,
    // and undoText is the id passed along with the change.
    struct Case {
        std::uint32_t mask, effects;
        std::function<void(TextState&)> toggle;
        std::uint32_t bit;
        unsigned undoText;
        bool wasSet;
    } cases[] = {
        {RichText::CFM_BOLD, RichText::CFE_BOLD, [](TextState& s) { s.OnBold(); }, RichText::CFE_BOLD, 3051,
         true},
        // Partly bold: the mask lacks the bit, so bold counts as not set.
        {0, RichText::CFE_BOLD, [](TextState& s) { s.OnBold(); }, RichText::CFE_BOLD, 3051, false},
        {RichText::CFM_ITALIC, 0, [](TextState& s) { s.OnItalic(); }, RichText::CFE_ITALIC, 3052, false},
        {RichText::CFM_UNDERLINE, RichText::CFE_UNDERLINE, [](TextState& s) { s.OnUnderline(); },
         RichText::CFE_UNDERLINE, 3053, true},
        {RichText::CFM_STRIKEOUT, 0, [](TextState& s) { s.OnStrikethrough(); }, RichText::CFE_STRIKEOUT, 3054,
         false},
    };
    for (const Case& c : cases) {
        TextState state;
        state.current.dwMask = c.mask;
        state.current.dwEffects = c.effects;
        c.toggle(state);
        // Stops the test here if the toggle made no request or several, because the lines below
        // read entry 0.
        ASSERT_EQ(state.set.size(), 1u);
        EXPECT_EQ(state.set[0].first.dwMask, c.bit); // the effect's mask bit equals its effect bit
        // Bold throughout (mask and effect both set) asks for effects 0 and so removes bold.
        // Partly bold text (mask 0) asks for the bold bit, which makes all of it bold. The mask
        // names just this effect, so other formatting stays as it is.
        EXPECT_EQ(state.set[0].first.dwEffects, c.wasSet ? 0u : c.bit);
        EXPECT_EQ(state.set[0].second, c.undoText);
    }
}

} // namespace
