/*
 * Registers the colour, line width and arrowhead commands with the editor and holds the helpers
 * they share. The helpers fetch the selection, the control state and the user options from the one
 * Context on each call, so nothing is cached between calls. Colours are read and written through
 * the current ControlState, while widths, arrowheads and shininess run as commands on the
 * document. SetViewColor is the path for the button, none, automatic, scheme and palette colours,
 * and it also feeds the last used colour that the face buttons show. Each entry pairs an action
 * with an update that sets its enabled, checked or swatch state.
 */
#include "Server/editor/commands/ColorCommands.h"

#include "Server/editor/commands/EditorCommands.h"
#include "Server/editor/commands/FormatCommands.h"
#include "Server/editor/dialogs/ColorFontDialogs.h"
#include "Server/editor/view/DmDoc.h"
#include "Server/model/Context.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/Color.h"
#include "Server/model/services/ControlState.h"

#include <QAction>

#include <cstdlib>

namespace DmView {

namespace {

using Kind = DmData::ColorKind;

DmControl::Context& Ctx() {
    return DmControl::Context::Instance();
}

// False both for a missing selection holder and for an empty one, so a true result also means that
// the holder may be dereferenced.
bool HasSelection() {
    const DmData::SelectionHolder* selection = Ctx().GetSelection();
    return selection && !selection->IsEmpty();
}

// Without user options this gives a default Color, the same value that the none entries apply.
DmData::Color LastColor(Kind kind) {
    const DmControl::UserOptions* options = Ctx().GetUserOptions();
    if (!options)
        return {};
    return kind == Kind::Fill   ? options->GetLastFillColor()
           : kind == Kind::Line ? options->GetLastLineColor()
                                : options->GetLastFontColor();
}

// The colour's RGB through the presentation's scheme, else the built-in one.
std::uint32_t Rgb(DmData::Color color) {
    // The parameter is a copy, so resolving it here does not turn the caller's scheme colour into
    // a fixed one.
    color.Resolve();
    if (!color.IsResolved())
        color.ApplyDefaultScheme();
    // Only the low 24 bits are kept, so results compare equal whatever the top byte holds.
    return color.GetRgb() & 0xFFFFFF;
}

void SetSwatch(QAction& action, const DmData::Color& color) {
    action.setProperty("swatch", static_cast<unsigned>(Rgb(color)));
}

// Compares how the colours look, not how they are stored: a scheme colour matches a plain one with
// the same RGB. Two unset colours do not match.
bool SameRgb(const DmData::Color& a, const DmData::Color& b) {
    return a.IsSet() && b.IsSet() && Rgb(a) == Rgb(b);
}

// The command ids and texts of one colour button and its popup. A none id of 0 means the popup has
// no such entry, and schemes is the first of six consecutive ids.
struct ColorButtons {
    Kind kind;
    int face, none, automatic, schemes, more;
    const char *faceText, *noneText, *moreText;
};

// The scheme ids start 20 apart and take six each (39101 to 39106 for the fill), so the blocks do
// not overlap. Only the font row has no none entry, and its null text is never used because the id
// is tested first.
constexpr ColorButtons kButtons[] = {
    {Kind::Fill, 40007, 62007, 62006, kFillSchemeIds, 62008, "Fill Color", "No Fill", "More Fill Colors..."},
    {Kind::Line, 40021, 62010, 62009, kLineSchemeIds, 62011, "Line Color", "No Line", "More Line Colors..."},
    {Kind::Font, 40017, 0, 62012, kFontSchemeIds, 62013, "Font Color", nullptr, "More Colors..."},
};

// The position in the table gives the command id, 33201 for 0.25 up to 33209 for 6, so reordering
// changes what an id does. All the values are exact in binary, which lets the check mark compare
// widths with ==.
constexpr double kLineWidths[] = {0.25, 0.5, 0.75, 1, 1.5, 2.25, 3, 4.5, 6};
// Begin and end style of each preset, again tied to the command id by position, from 33221 on.
constexpr std::pair<int, int> kArrowheads[] = {{1, 1}, {1, 2}, {2, 1}, {2, 2},
                                               {3, 2}, {3, 3}, {1, 4}, {4, 4}};

} // namespace

// Asks the current state rather than the selection, matching where SetViewColor writes. Without a
// state the colour is a default one.
DmData::Color CurrentColor(Kind kind) {
    ControlState* state = Ctx().GetState();
    if (!state)
        return {};
    return kind == Kind::Fill   ? state->GetFillColor()
           : kind == Kind::Line ? state->GetLineColor()
                                : state->GetFontColor();
}

DmData::Color AutomaticColor(Kind kind) {
    DmData::SelectionHolder* selection = Ctx().GetSelection();
    if (!selection)
        return {};
    return kind == Kind::Fill   ? selection->GetDefaultFillColor()
           : kind == Kind::Line ? selection->GetDefaultLineColor()
                                : selection->GetDefaultFontColor();
}

// The colour goes to the state first and then to the user options. Without a state nothing is
// remembered either, and the document is not marked as modified.
void SetViewColor(Kind kind, const DmData::Color& color) {
    ControlState* state = Ctx().GetState();
    if (!state)
        return;
    DmControl::UserOptions* options = Ctx().GetUserOptions();
    if (kind == Kind::Fill) {
        state->SetFillColor(color);
        // Choosing no fill leaves the remembered colour alone, so the face button still has a real
        // colour to apply next time.
        if (options && color.IsSet())
            options->SetLastFillColor(color);
    } else if (kind == Kind::Line) {
        state->SetLineColor(color);
        if (options && color.IsSet())
            options->SetLastLineColor(color);
    } else {
        state->SetFontColor(color);
        if (options)
            options->SetLastFontColor(color);
    }
    Ctx().SetModified(true);
    Ctx().UpdateAllViews();
}

// For example 39123 lies in the line block and gives 39123 - 39121 + 1 = 3, while 39107 is past
// the fill block and gives 0.
int GetSchemeIndexOfCommand(int id) {
    for (int first : {kFillSchemeIds, kLineSchemeIds, kFontSchemeIds})
        if (id >= first && id < first + 6)
            return id - first + 1;
    return 0;
}

std::int32_t PaletteHighlight(Kind kind) {
    const DmData::Color current = CurrentColor(kind);
    const DmData::Color automatic = AutomaticColor(kind);
    // The automatic colour is compared by RGB, so a colour set by hand that happens to look the
    // same is not highlighted either.
    if (!current.IsSet() || SameRgb(current, automatic))
        return -1;
    // Rgb fits in 24 bits, so a real colour is never negative and cannot be mistaken for -1.
    return static_cast<std::int32_t>(Rgb(current));
}

void PickPaletteColor(Kind kind, std::uint32_t rgb) {
    SetViewColor(kind, DmData::Color(rgb & 0xFFFFFF));
}

// The number is read from the start of the text and what follows it is ignored, so "2.25 pt" gives
// 2.25. False means nothing was run: no number, a negative one, or no selection.
bool SetLineWidthFromText(DmDoc& document, const std::string& text) {
    char* end = nullptr;
    const double width = std::strtod(text.c_str(), &end);
    DmData::SelectionHolder* selection = Ctx().GetSelection();
    if (end == text.c_str() || width < 0 || !selection || selection->IsEmpty())
        return false;
    document.ExecuteCommand(std::make_unique<LineWidthCmd>(*selection, width), 3007);
    return true;
}

// Shininess counts only when the mask of the selection's properties has the shine bit. The
// optional keeps a real level of 0 apart from no level at all.
std::optional<int> SelectionShininess() {
    DmData::SelectionHolder* selection = Ctx().GetSelection();
    const DmData::DisplayProperties* properties =
        selection && !selection->IsEmpty() ? selection->GetDisplayProperties() : nullptr;
    if (!properties || !(properties->GetMask() & DmData::DisplayProperties::ShineMask))
        return std::nullopt;
    return properties->GetShininess();
}

bool SetShininessFromText(DmDoc& document, const std::string& text) {
    char* end = nullptr;
    const long level = std::strtol(text.c_str(), &end, 10);
    DmData::SelectionHolder* selection = Ctx().GetSelection();
    // SelectionShininess has no value for a missing or empty selection, so passing this test also
    // makes the dereference below valid. "40%" is read as 40, and "101" is refused.
    if (end == text.c_str() || level < 0 || level > 100 || !SelectionShininess())
        return false;
    document.ExecuteCommand(std::make_unique<ApplyDisplayPropertiesCmd>(
                                *selection, ApplyDisplayPropertiesCmd::Finish(int(level)), false),
                            3010);
    return true;
}

// The handlers outlive this call and keep a reference to the document, so the document must live
// as long as the commands do.
void AddColorCommands(EditorCommands& commands, DmDoc& document) {
    auto needsSelection = [](QAction& a) { a.setEnabled(HasSelection()); };
    for (const ColorButtons& b : kButtons) {
        const Kind kind = b.kind;
        commands.Add(
            b.face, b.faceText, {}, [kind] { SetViewColor(kind, LastColor(kind)); },
            [kind](QAction& a) {
                // The face button stays enabled without a selection, because it works through the
                // current state. Its swatch shows the colour that a click would apply.
                a.setEnabled(true);
                SetSwatch(a, LastColor(kind));
            });
        if (b.none)
            commands.Add(
                b.none, b.noneText, {}, [kind] { SetViewColor(kind, DmData::Color()); },
                [kind](QAction& a) {
                    DmData::SelectionHolder* selection = Ctx().GetSelection();
                    // HasSelection comes first, so the pointer is not followed when it is null. No
                    // Fill is also off while the selection uses a text texture.
                    a.setEnabled(HasSelection() && !(kind == Kind::Fill && selection->GetUseTextTexture()));
                    a.setChecked(HasSelection() && !CurrentColor(kind).IsSet());
                },
                true);
        commands.Add(
            b.automatic, "Automatic", {},
            [kind] {
                const DmData::Color automatic = AutomaticColor(kind);
                // An unset automatic colour is not passed on, since SetViewColor would then remove
                // the colour instead.
                if (automatic.IsSet())
                    SetViewColor(kind, automatic);
            },
            [kind](QAction& a) {
                const DmData::Color automatic = AutomaticColor(kind), current = CurrentColor(kind);
                a.setEnabled(HasSelection());
                a.setChecked(SameRgb(automatic, current));
                SetSwatch(a, automatic);
            },
            true);
        static const char* const schemeNames[] = {"Background 1", "Text 1",   "Background 2",
                                                  "Text 2",       "Accent 1", "Accent 2"};
        // Scheme indexes start at 1 but the ids and names at 0, hence the - 1: index 3 of the font
        // popup is command 39143, "Background 2".
        for (int index = 1; index <= 6; ++index)
            commands.Add(
                b.schemes + index - 1, schemeNames[index - 1], {},
                [kind, index] { SetViewColor(kind, DmData::SchemeColor(index)); },
                [kind, index](QAction& a) {
                    a.setEnabled(HasSelection());
                    // Compares the scheme index, not the RGB, so a fixed colour that merely looks
                    // like this scheme colour leaves the entry unchecked.
                    a.setChecked(HasSelection() && CurrentColor(kind).GetSchemeIndex() == index);
                    SetSwatch(a, DmData::SchemeColor(index));
                },
                true);
        commands.Add(
            b.more, b.moreText, {},
            [kind] {
                // The state is fetched when the entry is clicked, because it may have changed
                // since the commands were added.
                if (ControlState* state = Ctx().GetState())
                    RunMoreColorsCommand(*state, kind);
            },
            needsSelection);
    }

    // The bound must match the size of kLineWidths. For example i = 5 makes command 33206 with
    // width 2.25.
    for (int i = 0; i < 9; ++i) {
        const double width = kLineWidths[i];
        commands.Add(
            33201 + i, "Line Width", {},
            [&document, width] {
                if (DmData::SelectionHolder* s = Ctx().GetSelection(); s && !s->IsEmpty())
                    document.ExecuteCommand(std::make_unique<LineWidthCmd>(*s, width), 3007);
            },
            [width](QAction& a) {
                // Checked when the lined items share exactly this width.
                DmData::SelectionHolder* s = Ctx().GetSelection();
                const bool can = s && s->CanHaveLine();
                a.setEnabled(can);
                a.setChecked(can && s->GetLineColor().IsSet() && s->GetCommonLineWidth() == width);
            },
            true);
    }
    for (int i = 0; i < 8; ++i) {
        // The pair is captured below with initialisers because C++17 lambdas cannot capture
        // structured bindings directly.
        const auto [begin, end] = kArrowheads[i];
        commands.Add(
            33221 + i, "Arrow Style", {},
            [&document, begin = begin, end = end] {
                if (DmData::SelectionHolder* s = Ctx().GetSelection(); s && !s->IsEmpty())
                    document.ExecuteCommand(std::make_unique<LineStyleCmd>(*s, begin, end), 3008);
            },
            [begin = begin, end = end](QAction& a) {
                // Checked when every item with arrowheads has this pair.
                DmData::SelectionHolder* s = Ctx().GetSelection();
                const bool can = s && s->CanHaveArrowheads();
                int first = 0, last = 0;
                a.setEnabled(can);
                // The && order matters: the styles are compared only after both getters have
                // reported a common value, so the zeros above are never taken for styles.
                a.setChecked(can && s->GetCommonBeginArrowheadStyle(first) &&
                             s->GetCommonEndArrowheadStyle(last) && first == begin && last == end);
            },
            true);
    }
}

} // namespace DmView
