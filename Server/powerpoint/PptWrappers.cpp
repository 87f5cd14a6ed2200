/*
 * Drives PowerPoint by name: a method passes a member name as text to the inherited Invoke, with a
 * call kind of Get, Put or Call and a braced list of arguments. Object results go through Wrap
 * into a typed wrapper, so callers walk from application to presentation, slide, shape and format,
 * while plain results are converted with ToLong, ToFloat or ToText. Because members are given as
 * strings, a misspelt one compiles and fails at run time. Setters are const since they change the
 * PowerPoint object and leave the wrapper as it is.
 */
#include "Server/powerpoint/PptWrappers.h"

// The collection returned here is the way to a presentation that is not the active one, through
// its GetItem, Add or Open.
PptPresentations PptApplication::GetPresentations() const {
    return PptPresentations(Wrap(Invoke("Presentations", Automation::CallKind::Get, {})));
}

PptDocumentWindows PptApplication::GetWindows() const {
    return PptDocumentWindows(Wrap(Invoke("Windows", Automation::CallKind::Get, {})));
}

// PowerPoint reports an error when no document window is open, for instance when the presentations
// were opened without one. Check GetWindows().GetCount() first if that can happen.
PptDocumentWindow PptApplication::GetActiveWindow() const {
    return PptDocumentWindow(Wrap(Invoke("ActiveWindow", Automation::CallKind::Get, {})));
}

// The answer changes when the user switches windows. For work in several steps, keep the wrapper
// returned by Open or Add instead of asking for the active presentation again.
PptPresentation PptApplication::GetActivePresentation() const {
    return PptPresentation(Wrap(Invoke("ActivePresentation", Automation::CallKind::Get, {})));
}

// The version comes back as text such as "16.0". Convert it to a number before comparing, because
// as strings "9.0" sorts after "16.0".
std::string PptApplication::GetVersion() const {
    return Invoke("Version", Automation::CallKind::Get, {}).ToText();
}

PptLanguageSettings PptApplication::GetLanguageSettings() const {
    return PptLanguageSettings(Wrap(Invoke("LanguageSettings", Automation::CallKind::Get, {})));
}

// LanguageID is a property that takes an argument, hence a Get with a filled argument list. arg1
// picks which of the application's language roles to ask about, and the result is a Windows
// language identifier, e.g. 1033 for US English.
long PptLanguageSettings::GetLanguageID(long arg1) const {
    // The cast brings the value to 32 bits, the width of an automation Long. On Windows a long has
    // that width already and nothing is lost; where long has 64 bits the upper half is dropped, so
    // 4294967297 would arrive as 1.
    return Invoke("LanguageID", Automation::CallKind::Get,
                  {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})
        .ToLong();
}

// PowerPoint collections count from 1. With three presentations open this returns 3 and the valid
// positions for GetItem are 1, 2 and 3; a loop starting at 0 fails on its first step.
long PptPresentations::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

// arg1 is an Office tri-state that says whether the new presentation gets a window: -1 for yes, 0
// for no. Without a window, GetActiveWindow cannot lead to it, so keep the returned wrapper.
PptPresentation PptPresentations::Add(long arg1) const {
    return PptPresentation(Wrap(Invoke("Add", Automation::CallKind::Call,
                                       {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

// Positions move up when a presentation closes. To close several, walk from GetCount down to 1:
// after closing number 1 of 3, the former number 2 answers to 1.
PptPresentation PptPresentations::GetItem(long arg1) const {
    return PptPresentation(Wrap(Invoke("Item", Automation::CallKind::Call,
                                       {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

// After the path come three tri-states in PowerPoint's order: read-only, untitled, with window.
// Passing -1, 0, 0 opens the file read-only and without a window. Untitled set to -1 opens a
// nameless copy, so a later Save does not go back to the source file.
PptPresentation PptPresentations::Open(const std::string& arg1, long arg2, long arg3, long arg4) const {
    // Arguments are matched by position. Swapping two of the longs still compiles and quietly
    // changes what is asked for.
    return PptPresentation(Wrap(
        Invoke("Open", Automation::CallKind::Call,
               {Automation::Variant::Text(arg1), Automation::Variant::Long(static_cast<std::int32_t>(arg2)),
                Automation::Variant::Long(static_cast<std::int32_t>(arg3)),
                Automation::Variant::Long(static_cast<std::int32_t>(arg4))})));
}

PptMaster PptPresentation::GetSlideMaster() const {
    return PptMaster(Wrap(Invoke("SlideMaster", Automation::CallKind::Get, {})));
}

// A presentation need not have a title master, and asking for a missing one is an error in
// PowerPoint. Call GetHasTitleMaster first.
PptMaster PptPresentation::GetTitleMaster() const {
    return PptMaster(Wrap(Invoke("TitleMaster", Automation::CallKind::Get, {})));
}

// Yields an Office tri-state as a raw long: true is -1, not 1, and false is 0. Test for nonzero; a
// comparison with 1 would miss a true answer. The Visible, Has... and similar flag getters further
// down follow the same convention.
long PptPresentation::GetHasTitleMaster() const {
    return Invoke("HasTitleMaster", Automation::CallKind::Get, {}).ToLong();
}

PptSlides PptPresentation::GetSlides() const {
    return PptSlides(Wrap(Invoke("Slides", Automation::CallKind::Get, {})));
}

PptPageSetup PptPresentation::GetPageSetup() const {
    return PptPageSetup(Wrap(Invoke("PageSetup", Automation::CallKind::Get, {})));
}

// This shape sits on no slide. It holds the formatting that newly drawn shapes start with, so
// changing its fill or line affects later shapes, not existing ones.
PptShape PptPresentation::GetDefaultShape() const {
    return PptShape(Wrap(Invoke("DefaultShape", Automation::CallKind::Get, {})));
}

// Joins folder and file name. For a presentation that has not been saved yet it is just the name,
// such as "Presentation1".
std::string PptPresentation::GetFullName() const {
    return Invoke("FullName", Automation::CallKind::Get, {}).ToText();
}

// Gives the folder without the file name and without a closing separator. For C:\Decks\a.pptx the
// path is C:\Decks and GetName returns a.pptx. It is empty before the first save, which makes it a
// handy test before calling Save.
std::string PptPresentation::GetPath() const {
    return Invoke("Path", Automation::CallKind::Get, {}).ToText();
}

// PowerPoint closes without asking about unsaved changes, so call Save or SaveAs beforehand if
// they matter. Wrappers taken from this presentation, such as slides and shapes, no longer refer
// to live objects afterwards.
void PptPresentation::Close() const {
    Invoke("Close", Automation::CallKind::Call, {});
}

PptDesigns PptPresentation::GetDesigns() const {
    return PptDesigns(Wrap(Invoke("Designs", Automation::CallKind::Get, {})));
}

// Writes to the file the presentation already belongs to; a new presentation should go through
// SaveAs first to get a path.
void PptPresentation::Save() const {
    Invoke("Save", Automation::CallKind::Call, {});
}

// Sends the file name alone and leaves PowerPoint's optional format argument at its default.
// Afterwards the presentation belongs to the new file, so GetFullName, GetPath and GetName report
// the new location.
void PptPresentation::SaveAs(const std::string& arg1) const {
    Invoke("SaveAs", Automation::CallKind::Call, {Automation::Variant::Text(arg1)});
}

std::string PptPresentation::GetName() const {
    return Invoke("Name", Automation::CallKind::Get, {}).ToText();
}

// Sizes are in points, 72 to the inch. A slide 7.5 inches high reports 540, and one 10 inches wide
// reports 720.
float PptPageSetup::GetSlideHeight() const {
    return Invoke("SlideHeight", Automation::CallKind::Get, {}).ToFloat();
}

// The setting applies to the whole presentation, so existing slides are resized as well. Read
// shape positions again after changing it.
void PptPageSetup::SetSlideHeight(float arg1) const {
    // The float is widened to double, which is exact: 7.1f arrives as about 7.0999999, the value
    // the float already held, not as 7.1.
    Invoke("SlideHeight", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

float PptPageSetup::GetSlideWidth() const {
    return Invoke("SlideWidth", Automation::CallKind::Get, {}).ToFloat();
}

void PptPageSetup::SetSlideWidth(float arg1) const {
    Invoke("SlideWidth", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

// arg1 is a preset code, and PowerPoint sets width and height to match it. Call this before
// SetSlideWidth and SetSlideHeight, since a preset applied later overwrites the custom size.
void PptPageSetup::SetSlideSize(long arg1) const {
    Invoke("SlideSize", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

// Returns a code, 1 for landscape and 2 for portrait, so a slide of 720 by 540 points yields 1.
// Zero does not mean portrait here.
long PptPageSetup::GetSlideOrientation() const {
    return Invoke("SlideOrientation", Automation::CallKind::Get, {}).ToLong();
}

PptDesign PptDesigns::GetItem(long arg1) const {
    return PptDesign(Wrap(Invoke("Item", Automation::CallKind::Call,
                                 {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

// Uses the same Item member as the overload above; PowerPoint tells a position from a name by the
// type of the variant. That is why a number held as text must not be passed here when a position
// is meant.
PptDesign PptDesigns::GetItem(const std::string& arg1) const {
    return PptDesign(Wrap(Invoke("Item", Automation::CallKind::Call, {Automation::Variant::Text(arg1)})));
}

long PptDesigns::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

PptMaster PptDesign::GetSlideMaster() const {
    return PptMaster(Wrap(Invoke("SlideMaster", Automation::CallKind::Get, {})));
}

// The same condition holds as for the presentation's title master: ask this design's
// GetHasTitleMaster first, since one design may have a title master while another has none.
PptMaster PptDesign::GetTitleMaster() const {
    return PptMaster(Wrap(Invoke("TitleMaster", Automation::CallKind::Get, {})));
}

long PptDesign::GetHasTitleMaster() const {
    return Invoke("HasTitleMaster", Automation::CallKind::Get, {}).ToLong();
}

long PptDocumentWindows::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

// Position 1 is the active window in PowerPoint, so the numbering shifts as the focus moves. Hold
// on to the wrapper rather than the number.
PptDocumentWindow PptDocumentWindows::GetItem(long arg1) const {
    return PptDocumentWindow(Wrap(Invoke("Item", Automation::CallKind::Call,
                                         {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

PptSelection PptDocumentWindow::GetSelection() const {
    return PptSelection(Wrap(Invoke("Selection", Automation::CallKind::Get, {})));
}

PptView PptDocumentWindow::GetView() const {
    return PptView(Wrap(Invoke("View", Automation::CallKind::Get, {})));
}

PptPane PptDocumentWindow::GetActivePane() const {
    return PptPane(Wrap(Invoke("ActivePane", Automation::CallKind::Get, {})));
}

PptPanes PptDocumentWindow::GetPanes() const {
    return PptPanes(Wrap(Invoke("Panes", Automation::CallKind::Get, {})));
}

// Converts a position, not a length: the result includes where the slide lies on the screen and
// the current zoom. To measure a width, convert both edges and subtract. If 0 maps to 300 and 72
// maps to 396, a width of 72 points covers 96 pixels.
long PptDocumentWindow::ConvertPointsToScreenPixelsX(float arg1) const {
    return Invoke("PointsToScreenPixelsX", Automation::CallKind::Call, {Automation::Variant::Double(arg1)})
        .ToLong();
}

// Vertical counterpart of the conversion above. Slide and screen coordinates both grow downwards,
// so the result needs no flipping. It goes stale when the window is moved, scrolled or zoomed.
long PptDocumentWindow::ConvertPointsToScreenPixelsY(float arg1) const {
    return Invoke("PointsToScreenPixelsY", Automation::CallKind::Call, {Automation::Variant::Double(arg1)})
        .ToLong();
}

long PptDocumentWindow::GetViewType() const {
    return Invoke("ViewType", Automation::CallKind::Get, {}).ToLong();
}

// arg1 is a PowerPoint view code. Changing the view can change which panes exist, so fetch
// GetPanes, GetActivePane and GetView again after the call.
void PptDocumentWindow::SetViewType(long arg1) const {
    Invoke("ViewType", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

// In the normal view pane 1 holds the outline or thumbnails, pane 2 the slide and pane 3 the
// notes. Other views have fewer panes, so compare arg1 with GetCount before relying on those
// numbers.
PptPane PptPanes::GetItem(long arg1) const {
    return PptPane(Wrap(Invoke("Item", Automation::CallKind::Call,
                               {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

long PptPanes::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

// Moves the focus to this pane. A shape can be selected only while a pane showing its slide is
// active, so with the focus on the thumbnails this call has to come before Select on a shape.
void PptPane::Activate() const {
    Invoke("Activate", Automation::CallKind::Call, {});
}

long PptPane::GetViewType() const {
    return Invoke("ViewType", Automation::CallKind::Get, {}).ToLong();
}

// Works for a view that shows a single slide. In the slide sorter there is no such slide, and
// PowerPoint reports an error; check the window's GetViewType when the view is unknown.
PptSlide PptView::GetSlide() const {
    return PptSlide(Wrap(Invoke("Slide", Automation::CallKind::Get, {})));
}

// arg1 is a slide's position, as given by GetSlideIndex, not its ID. Bring a slide into view this
// way before selecting one of its shapes.
void PptView::GotoSlide(long arg1) const {
    Invoke("GotoSlide", Automation::CallKind::Call,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

// Clears the selection of the window. A selection fetched afterwards reports type 0, and its range
// getters have nothing to return.
void PptSelection::Unselect() const {
    Invoke("Unselect", Automation::CallKind::Call, {});
}

// Call this before the range getters, because it tells which of them applies: 0 is nothing, 1
// slides, 2 shapes and 3 text. With type 0 or 1 a request for the shape range is an error in
// PowerPoint.
long PptSelection::GetType() const {
    return Invoke("Type", Automation::CallKind::Get, {}).ToLong();
}

// With text selected (type 3), this still works and returns the shape that contains the text.
PptShapeRange PptSelection::GetShapeRange() const {
    return PptShapeRange(Wrap(Invoke("ShapeRange", Automation::CallKind::Get, {})));
}

// Covers just the selected characters, so formatting applied through the result leaves the rest of
// the shape's text alone. An insertion point gives a range of length 0.
PptTextRange PptSelection::GetTextRange() const {
    return PptTextRange(Wrap(Invoke("TextRange", Automation::CallKind::Get, {})));
}

// arg1 is the slide's current place in the presentation, starting at 1. It refers to another slide
// once slides are moved, added or deleted before it.
PptSlide PptSlides::GetItem(long arg1) const {
    return PptSlide(Wrap(Invoke("Item", Automation::CallKind::Call,
                                {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

// Finds a slide by the name that PptSlide::SetName gives it or that PowerPoint assigned, not by
// its title text.
PptSlide PptSlides::GetItem(const std::string& arg1) const {
    return PptSlide(Wrap(Invoke("Item", Automation::CallKind::Call, {Automation::Variant::Text(arg1)})));
}

// Sends the same Item request as GetItem(long): arg1 counts through the whole slide collection.
PptSlide PptSlides::GetItemForDesign(long arg1) const {
    return PptSlide(Wrap(Invoke("Item", Automation::CallKind::Call,
                                {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

PptSlide PptSlides::GetItemForDesign(const std::string& arg1) const {
    return PptSlide(Wrap(Invoke("Item", Automation::CallKind::Call, {Automation::Variant::Text(arg1)})));
}

// Like the two methods above, this is a plain Item request by position; the slide's layout plays
// no part in the lookup.
PptSlide PptSlides::GetItemForLayout(long arg1) const {
    return PptSlide(Wrap(Invoke("Item", Automation::CallKind::Call,
                                {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

PptSlide PptSlides::GetItemForLayout(const std::string& arg1) const {
    return PptSlide(Wrap(Invoke("Item", Automation::CallKind::Call, {Automation::Variant::Text(arg1)})));
}

long PptSlides::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

// Looks a slide up by the value of PptSlide::GetSlideID, which stays the same when slides move.
// Use it to find a slide again later: a slide with ID 260 at position 5 is still found by 260
// after being moved to position 2.
PptSlide PptSlides::FindBySlideID(long arg1) const {
    return PptSlide(Wrap(Invoke("FindBySlideID", Automation::CallKind::Call,
                                {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

// arg1 is the position the new slide takes and arg2 the layout code. Positions run from 1 to
// GetCount() + 1: with four slides, 5 appends, while 2 pushes the former slides 2 to 4 to places 3
// to 5.
PptSlide PptSlides::Add(long arg1, long arg2) const {
    return PptSlide(Wrap(Invoke("Add", Automation::CallKind::Call,
                                {Automation::Variant::Long(static_cast<std::int32_t>(arg1)),
                                 Automation::Variant::Long(static_cast<std::int32_t>(arg2))})));
}

PptShapes PptSlide::GetShapes() const {
    return PptShapes(Wrap(Invoke("Shapes", Automation::CallKind::Get, {})));
}

PptSlideShowTransition PptSlide::GetSlideShowTransition() const {
    return PptSlideShowTransition(Wrap(Invoke("SlideShowTransition", Automation::CallKind::Get, {})));
}

// The background is wrapped as a shape so that GetFill works on it. While the slide follows its
// master, a fill of its own does not show; call SetFollowMasterBackground(0) first.
PptShape PptSlide::GetBackground() const {
    return PptShape(Wrap(Invoke("Background", Automation::CallKind::Get, {})));
}

// Slide names are unique within a presentation, and PowerPoint refuses one that another slide
// already has. The name serves as key for PptSlides::GetItem with text.
void PptSlide::SetName(const std::string& arg1) const {
    Invoke("Name", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

// The ID is assigned when the slide is created and does not follow its position. Store this value,
// not GetSlideIndex, and turn it back into a slide with FindBySlideID.
long PptSlide::GetSlideID() const {
    return Invoke("SlideID", Automation::CallKind::Get, {}).ToLong();
}

// PowerPoint answers with a slide range holding the one copy; wrapping it as a slide works because
// members are requested by name and the range offers the same ones. The copy lands directly after
// the original, so later slides move back by one.
PptSlide PptSlide::Duplicate() const {
    return PptSlide(Wrap(Invoke("Duplicate", Automation::CallKind::Call, {})));
}

// Later slides move up by one. When deleting in a loop, go from GetCount down to 1: deleting 2 out
// of 4 turns the former 3 into 2, which an ascending loop would skip.
void PptSlide::Delete() const {
    Invoke("Delete", Automation::CallKind::Call, {});
}

// Reports the place at the moment of the call. Adding, moving or deleting slides makes a stored
// value point at a different slide.
long PptSlide::GetSlideIndex() const {
    return Invoke("SlideIndex", Automation::CallKind::Get, {}).ToLong();
}

long PptSlide::GetDisplayMasterShapes() const {
    return Invoke("DisplayMasterShapes", Automation::CallKind::Get, {}).ToLong();
}

// Pass -1 to show the master's shapes behind this slide's own, or 0 to hide them. The master is
// not changed, so other slides keep showing them.
void PptSlide::SetDisplayMasterShapes(long arg1) const {
    Invoke("DisplayMasterShapes", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptSlide::GetFollowMasterBackground() const {
    return Invoke("FollowMasterBackground", Automation::CallKind::Get, {}).ToLong();
}

// Passing 0 gives the slide a background of its own, which can then be edited through
// GetBackground. Passing -1 returns to the background of the master.
void PptSlide::SetFollowMasterBackground(long arg1) const {
    Invoke("FollowMasterBackground", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

PptMaster PptSlide::GetMaster() const {
    return PptMaster(Wrap(Invoke("Master", Automation::CallKind::Get, {})));
}

// The arguments are file path, filter name such as "PNG", then width and height of the image in
// pixels. The two sizes are independent, so keep the slide's ratio: 960 by 720 suits a slide of
// 720 by 540 points, since both are 4 to 3.
void PptSlide::Export(const std::string& arg1, const std::string& arg2, long arg3, long arg4) const {
    Invoke("Export", Automation::CallKind::Call,
           {Automation::Variant::Text(arg1), Automation::Variant::Text(arg2),
            Automation::Variant::Long(static_cast<std::int32_t>(arg3)),
            Automation::Variant::Long(static_cast<std::int32_t>(arg4))});
}

PptDesign PptSlide::GetDesign() const {
    return PptDesign(Wrap(Invoke("Design", Automation::CallKind::Get, {})));
}

PptTimeLine PptSlide::GetTimeLine() const {
    return PptTimeLine(Wrap(Invoke("TimeLine", Automation::CallKind::Get, {})));
}

// A layout is shared by the slides built on it. Changes made through the result reach those slides
// too, unlike changes to the slide's own shapes.
PptCustomLayout PptSlide::GetCustomLayout() const {
    return PptCustomLayout(Wrap(Invoke("CustomLayout", Automation::CallKind::Get, {})));
}

std::string PptSlide::GetName() const {
    return Invoke("Name", Automation::CallKind::Get, {}).ToText();
}

// Shapes of a master are listed here and not in the GetShapes of the slides that display them, so
// a full picture of a slide needs master, layout and slide shapes together.
PptShapes PptMaster::GetShapes() const {
    return PptShapes(Wrap(Invoke("Shapes", Automation::CallKind::Get, {})));
}

PptColorScheme PptMaster::GetColorScheme() const {
    return PptColorScheme(Wrap(Invoke("ColorScheme", Automation::CallKind::Get, {})));
}

PptShape PptMaster::GetBackground() const {
    return PptShape(Wrap(Invoke("Background", Automation::CallKind::Get, {})));
}

std::string PptMaster::GetName() const {
    return Invoke("Name", Automation::CallKind::Get, {}).ToText();
}

PptTimeLine PptMaster::GetTimeLine() const {
    return PptTimeLine(Wrap(Invoke("TimeLine", Automation::CallKind::Get, {})));
}

// Layouts belong to a master, so a presentation with several designs has one such list per master.
// Reach the right one through PptDesign::GetSlideMaster.
PptCustomLayouts PptMaster::GetCustomLayouts() const {
    return PptCustomLayouts(Wrap(Invoke("CustomLayouts", Automation::CallKind::Get, {})));
}

PptShape PptCustomLayout::GetBackground() const {
    return PptShape(Wrap(Invoke("Background", Automation::CallKind::Get, {})));
}

// Tells whether slides with this layout show the master's shapes; the slide has a flag of its own
// for the same purpose.
long PptCustomLayout::GetDisplayMasterShapes() const {
    return Invoke("DisplayMasterShapes", Automation::CallKind::Get, {}).ToLong();
}

PptShapes PptCustomLayout::GetShapes() const {
    return PptShapes(Wrap(Invoke("Shapes", Automation::CallKind::Get, {})));
}

std::string PptCustomLayout::GetName() const {
    return Invoke("Name", Automation::CallKind::Get, {}).ToText();
}

// A hidden slide is skipped during the show but stays in the presentation: PptSlides::GetCount
// still includes it and positions do not change.
void PptSlideShowTransition::SetHidden(long arg1) const {
    Invoke("Hidden", Automation::CallKind::Put, {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

// Colors takes the place of Item in this collection. arg1 runs from 1 to GetCount and selects a
// role in the scheme, such as background or accent, not a colour value.
PptRGBColor PptColorScheme::GetColor(long arg1) const {
    return PptRGBColor(Wrap(Invoke("Colors", Automation::CallKind::Call,
                                   {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

long PptColorScheme::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

// The value is packed with red in the lowest byte: red + 256 * green + 65536 * blue. Pure red is
// 255 and pure blue 16711680, the reverse of the usual web notation.
long PptRGBColor::GetRGB() const {
    return Invoke("RGB", Automation::CallKind::Get, {}).ToLong();
}

// Holds the effects that run in the slide's normal order. Effects triggered by clicking a
// particular shape are kept in separate interactive sequences and do not show up in its count.
PptSequence PptTimeLine::GetMainSequence() const {
    return PptSequence(Wrap(Invoke("MainSequence", Automation::CallKind::Get, {})));
}

// arg1 is the place in playing order, starting at 1. Inserting or removing an earlier effect
// renumbers the later ones.
PptEffect PptSequence::GetItem(long arg1) const {
    return PptEffect(Wrap(Invoke("Item", Automation::CallKind::Call,
                                 {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

long PptSequence::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

// arg1 must wrap an effect; the parameter type lets other wrappers through the compiler, so a
// shape passed by mistake is rejected by PowerPoint at run time. arg2 is the place of the copy in
// this sequence, with -1 putting it at the end.
PptEffect PptSequence::Clone(const PptObject& arg1, long arg2) const {
    // GetDispatch().AsArgument() hands over the automation object behind the wrapper, which is
    // what PowerPoint expects where a member takes an object.
    return PptEffect(Wrap(Invoke(
        "Clone", Automation::CallKind::Call,
        {arg1.GetDispatch().AsArgument(), Automation::Variant::Long(static_cast<std::int32_t>(arg2))})));
}

// arg1 wraps the shape to look for. PowerPoint answers with Nothing when that shape has no effect
// in this sequence, so check the result before calling methods on it.
PptEffect PptSequence::FindFirstAnimationFor(const PptObject& arg1) const {
    return PptEffect(
        Wrap(Invoke("FindFirstAnimationFor", Automation::CallKind::Call, {arg1.GetDispatch().AsArgument()})));
}

PptShape PptEffect::GetShape() const {
    return PptShape(Wrap(Invoke("Shape", Automation::CallKind::Get, {})));
}

// Moves an existing effect to another shape and keeps its timing and settings. The target has to
// be on the same slide as the effect.
void PptEffect::SetShape(const PptObject& arg1) const {
    Invoke("Shape", Automation::CallKind::Put, {arg1.GetDispatch().AsArgument()});
}

long PptEffect::GetIndex() const {
    return Invoke("Index", Automation::CallKind::Get, {}).ToLong();
}

// Positions follow the stacking order from back to front, so 1 is the rearmost shape.
// ChangeZOrder, Delete and the Add methods can therefore make a stored position refer to a
// different shape.
PptShape PptShapes::GetItem(long arg1) const {
    return PptShape(Wrap(Invoke("Item", Automation::CallKind::Call,
                                {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

// The text is matched against shape names: "2" looks for a shape called 2, not for the second
// shape. Names can be set with PptShape::SetName.
PptShape PptShapes::GetItem(const std::string& arg1) const {
    return PptShape(Wrap(Invoke("Item", Automation::CallKind::Call, {Automation::Variant::Text(arg1)})));
}

long PptShapes::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

// The arguments are path, link to file, save with document, then left, top, width and height. The
// two flags are tri-states, and at least one must be true: with 0 for both, PowerPoint would have
// neither a link nor a stored picture and refuses.
PptShape PptShapes::AddPicture(const std::string& arg1, long arg2, long arg3, float arg4, float arg5,
                               float arg6, float arg7) const {
    // Positions and sizes are in points. A width and height of -1 ask for the picture's own size;
    // other values are taken as given and may stretch it.
    return PptShape(Wrap(
        Invoke("AddPicture", Automation::CallKind::Call,
               {Automation::Variant::Text(arg1), Automation::Variant::Long(static_cast<std::int32_t>(arg2)),
                Automation::Variant::Long(static_cast<std::int32_t>(arg3)), Automation::Variant::Double(arg4),
                Automation::Variant::Double(arg5), Automation::Variant::Double(arg6),
                Automation::Variant::Double(arg7)})));
}

// arg1 is the text orientation code, with 1 for ordinary horizontal text, followed by left, top,
// width and height. The height may not last, because a text box can adjust itself to its text;
// PptTextFrame::SetAutoSize controls that.
PptShape PptShapes::AddTextbox(long arg1, float arg2, float arg3, float arg4, float arg5) const {
    return PptShape(Wrap(Invoke("AddTextbox", Automation::CallKind::Call,
                                {Automation::Variant::Long(static_cast<std::int32_t>(arg1)),
                                 Automation::Variant::Double(arg2), Automation::Variant::Double(arg3),
                                 Automation::Variant::Double(arg4), Automation::Variant::Double(arg5)})));
}

// Gives a range holding the one shape at that position, which is useful where the range methods
// are wanted for a single shape.
PptShapeRange PptShapes::GetRange(long arg1) const {
    return PptShapeRange(Wrap(Invoke("Range", Automation::CallKind::Call,
                                     {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

PptShapeRange PptShapes::GetRange(const std::string& arg1) const {
    return PptShapeRange(
        Wrap(Invoke("Range", Automation::CallKind::Call, {Automation::Variant::Text(arg1)})));
}

// With no argument PowerPoint puts the whole collection into the range, so one call on the result
// formats, copies or deletes the shapes together.
PptShapeRange PptShapes::GetRange() const {
    return PptShapeRange(Wrap(Invoke("Range", Automation::CallKind::Call, {})));
}

// Ask this before GetTitle: a slide with a blank layout, or one whose title was deleted, answers
// 0, and reading the title then is an error.
long PptShapes::GetHasTitle() const {
    return Invoke("HasTitle", Automation::CallKind::Get, {}).ToLong();
}

PptShape PptShapes::GetTitle() const {
    return PptShape(Wrap(Invoke("Title", Automation::CallKind::Get, {})));
}

PptPlaceholders PptShapes::GetPlaceholders() const {
    return PptPlaceholders(Wrap(Invoke("Placeholders", Automation::CallKind::Get, {})));
}

// Inserts what is on the clipboard and returns the new shapes as a range, even for a single one.
// The clipboard is shared with other programs, so keep Copy and Paste close together; an empty one
// makes the call fail.
PptShapeRange PptShapes::Paste() const {
    return PptShapeRange(Wrap(Invoke("Paste", Automation::CallKind::Call, {})));
}

// arg1 is the shape type code, then left, top, width and height in points. AddShape(1, 72, 72,
// 144, 72) draws a rectangle 2 inches wide and 1 inch high, one inch from the left and top edges.
PptShape PptShapes::AddShape(long arg1, float arg2, float arg3, float arg4, float arg5) const {
    return PptShape(Wrap(Invoke("AddShape", Automation::CallKind::Call,
                                {Automation::Variant::Long(static_cast<std::int32_t>(arg1)),
                                 Automation::Variant::Double(arg2), Automation::Variant::Double(arg3),
                                 Automation::Variant::Double(arg4), Automation::Variant::Double(arg5)})));
}

// Counts placeholders alone, so the number differs from the one in PptShapes. If shapes 1 and 3
// are placeholders, shape 3 is placeholder 2. The result is an ordinary shape.
PptShape PptPlaceholders::GetItem(long arg1) const {
    return PptShape(Wrap(Invoke("Item", Automation::CallKind::Call,
                                {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

long PptPlaceholders::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

// Groups within the group are flattened: a group holding one picture and a nested group of two
// boxes counts 3, and the nested group itself is not listed.
long PptGroupShapes::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

PptShape PptGroupShapes::GetItem(long arg1) const {
    return PptShape(Wrap(Invoke("Item", Automation::CallKind::Call,
                                {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

PptShape PptGroupShapes::GetItem(const std::string& arg1) const {
    return PptShape(Wrap(Invoke("Item", Automation::CallKind::Call, {Automation::Variant::Text(arg1)})));
}

// arg1 counts within the range, not on the slide. In a range made of slide shapes 4 and 7,
// position 2 is shape 7.
PptShape PptShapeRange::GetItem(long arg1) const {
    return PptShape(Wrap(Invoke("Item", Automation::CallKind::Call,
                                {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

PptShape PptShapeRange::GetItem(const std::string& arg1) const {
    return PptShape(Wrap(Invoke("Item", Automation::CallKind::Call, {Automation::Variant::Text(arg1)})));
}

long PptShapeRange::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

// Removes the shapes of the range in one call, which avoids the shifting positions of a loop over
// single shapes.
void PptShapeRange::Delete() const {
    Invoke("Delete", Automation::CallKind::Call, {});
}

// arg1 is a factor, not a size. With arg2 at 0 it applies to the current height, so calling twice
// with 0.5 takes 100 points to 50 and then 25; with arg2 at -1 it refers to the original height
// and the second call changes nothing. arg3 says which part of the shape stays in place.
void PptShapeRange::ScaleHeight(float arg1, long arg2, long arg3) const {
    Invoke("ScaleHeight", Automation::CallKind::Call,
           {Automation::Variant::Double(arg1), Automation::Variant::Long(static_cast<std::int32_t>(arg2)),
            Automation::Variant::Long(static_cast<std::int32_t>(arg3))});
}

void PptShapeRange::ScaleWidth(float arg1, long arg2, long arg3) const {
    Invoke("ScaleWidth", Automation::CallKind::Call,
           {Automation::Variant::Double(arg1), Automation::Variant::Long(static_cast<std::int32_t>(arg2)),
            Automation::Variant::Long(static_cast<std::int32_t>(arg3))});
}

// The group ceases to exist and its members become separate shapes. Continue with the returned
// range and drop wrappers of the old group.
PptShapeRange PptShapeRange::Ungroup() const {
    return PptShapeRange(Wrap(Invoke("Ungroup", Automation::CallKind::Call, {})));
}

void PptShapeRange::SetAutoShapeType(long arg1) const {
    Invoke("AutoShapeType", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

void PptShapeRange::SetHeight(float arg1) const {
    Invoke("Height", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

void PptShapeRange::SetLeft(float arg1) const {
    Invoke("Left", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

// While this is -1, setting one dimension makes PowerPoint adjust the other. Pass 0 before giving
// width and height unrelated values.
void PptShapeRange::SetLockAspectRatio(long arg1) const {
    Invoke("LockAspectRatio", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

void PptShapeRange::SetRotation(float arg1) const {
    Invoke("Rotation", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

void PptShapeRange::SetTop(float arg1) const {
    Invoke("Top", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

// For shapes that disagree, PowerPoint returns -2, the mixed value. A plain nonzero test counts
// that as visible, so compare with -1 when the whole range must be visible.
long PptShapeRange::GetVisible() const {
    return Invoke("Visible", Automation::CallKind::Get, {}).ToLong();
}

void PptShapeRange::SetVisible(long arg1) const {
    Invoke("Visible", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

float PptShapeRange::GetWidth() const {
    return Invoke("Width", Automation::CallKind::Get, {}).ToFloat();
}

void PptShapeRange::SetWidth(float arg1) const {
    Invoke("Width", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

// arg1 says whether to replace the current selection: -1 starts afresh, 0 adds these shapes to
// what is already selected.
void PptShapeRange::Select(long arg1) const {
    Invoke("Select", Automation::CallKind::Call,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptShapeRange::GetHasTextFrame() const {
    return Invoke("HasTextFrame", Automation::CallKind::Get, {}).ToLong();
}

void PptShapeRange::Copy() const {
    Invoke("Copy", Automation::CallKind::Call, {});
}

// The wrapper outlives the shape it stands for, and further calls through it fail. Later shapes on
// the slide move down by one position.
void PptShape::Delete() const {
    Invoke("Delete", Automation::CallKind::Call, {});
}

// arg2 may be -1 for pictures and embedded objects, which have an original size to refer to. For
// other shapes pass 0, or PowerPoint rejects the call.
void PptShape::ScaleHeight(float arg1, long arg2, long arg3) const {
    Invoke("ScaleHeight", Automation::CallKind::Call,
           {Automation::Variant::Double(arg1), Automation::Variant::Long(static_cast<std::int32_t>(arg2)),
            Automation::Variant::Long(static_cast<std::int32_t>(arg3))});
}

void PptShape::ScaleWidth(float arg1, long arg2, long arg3) const {
    Invoke("ScaleWidth", Automation::CallKind::Call,
           {Automation::Variant::Double(arg1), Automation::Variant::Long(static_cast<std::int32_t>(arg2)),
            Automation::Variant::Long(static_cast<std::int32_t>(arg3))});
}

PptShapeRange PptShape::Ungroup() const {
    return PptShapeRange(Wrap(Invoke("Ungroup", Automation::CallKind::Call, {})));
}

// arg1 is a command and not a position: 0 brings the shape to the front, 1 sends it to the back, 2
// and 3 move it one step. With five shapes, bringing number 2 to the front makes it 5, and the
// former 3 to 5 become 2 to 4.
void PptShape::ChangeZOrder(long arg1) const {
    Invoke("ZOrder", Automation::CallKind::Call,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptShape::GetAutoShapeType() const {
    return Invoke("AutoShapeType", Automation::CallKind::Get, {}).ToLong();
}

// Tells whether the shape is a connector. Check it before GetConnectorFormat, which is not
// available for other shapes.
long PptShape::GetConnector() const {
    return Invoke("Connector", Automation::CallKind::Get, {}).ToLong();
}

PptConnectorFormat PptShape::GetConnectorFormat() const {
    return PptConnectorFormat(Wrap(Invoke("ConnectorFormat", Automation::CallKind::Get, {})));
}

PptFillFormat PptShape::GetFill() const {
    return PptFillFormat(Wrap(Invoke("Fill", Automation::CallKind::Get, {})));
}

// Valid for a group, that is, when GetType returns 6; for a single shape PowerPoint reports an
// error.
PptGroupShapes PptShape::GetGroupItems() const {
    return PptGroupShapes(Wrap(Invoke("GroupItems", Automation::CallKind::Get, {})));
}

float PptShape::GetHeight() const {
    return Invoke("Height", Automation::CallKind::Get, {}).ToFloat();
}

// With the aspect ratio locked, the width follows. A shape of 200 by 100 set to height 50 becomes
// 100 by 50, and a later SetWidth(200) takes the height back to 100.
void PptShape::SetHeight(float arg1) const {
    Invoke("Height", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

long PptShape::GetHorizontalFlip() const {
    return Invoke("HorizontalFlip", Automation::CallKind::Get, {}).ToLong();
}

float PptShape::GetLeft() const {
    return Invoke("Left", Automation::CallKind::Get, {}).ToFloat();
}

// Distance in points from the slide's left edge to the shape's unrotated frame. Negative values
// are valid and place the shape partly or fully off the slide.
void PptShape::SetLeft(float arg1) const {
    Invoke("Left", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

PptLineFormat PptShape::GetLine() const {
    return PptLineFormat(Wrap(Invoke("Line", Automation::CallKind::Get, {})));
}

long PptShape::GetLockAspectRatio() const {
    return Invoke("LockAspectRatio", Automation::CallKind::Get, {}).ToLong();
}

// To give a shape an exact width and height, store GetLockAspectRatio, pass 0 here, set both
// sizes, then restore the stored value. Without the first step the second size setter alters the
// first size again.
void PptShape::SetLockAspectRatio(long arg1) const {
    Invoke("LockAspectRatio", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

std::string PptShape::GetName() const {
    return Invoke("Name", Automation::CallKind::Get, {}).ToText();
}

void PptShape::SetName(const std::string& arg1) const {
    Invoke("Name", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

// Nodes exist for freeform shapes. Ready-made shapes such as rectangles are bent through
// GetAdjustments instead.
PptShapeNodes PptShape::GetNodes() const {
    return PptShapeNodes(Wrap(Invoke("Nodes", Automation::CallKind::Get, {})));
}

float PptShape::GetRotation() const {
    return Invoke("Rotation", Automation::CallKind::Get, {}).ToFloat();
}

// Degrees, clockwise. Left, top, width and height keep describing the unrotated frame: a shape of
// 200 by 100 turned by 90 still reports a width of 200, though it looks 100 wide.
void PptShape::SetRotation(float arg1) const {
    Invoke("Rotation", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

// Meant for pictures and embedded objects; check GetType before using it on an arbitrary shape.
PptPictureFormat PptShape::GetPictureFormat() const {
    return PptPictureFormat(Wrap(Invoke("PictureFormat", Automation::CallKind::Get, {})));
}

PptShadowFormat PptShape::GetShadow() const {
    return PptShadowFormat(Wrap(Invoke("Shadow", Automation::CallKind::Get, {})));
}

// Check GetHasTextFrame first, since lines, pictures and groups have no text frame to return.
// Whether the frame contains text is a separate question, answered by PptTextFrame::GetHasText.
PptTextFrame PptShape::GetTextFrame() const {
    return PptTextFrame(Wrap(Invoke("TextFrame", Automation::CallKind::Get, {})));
}

PptThreeDFormat PptShape::GetThreeD() const {
    return PptThreeDFormat(Wrap(Invoke("ThreeD", Automation::CallKind::Get, {})));
}

float PptShape::GetTop() const {
    return Invoke("Top", Automation::CallKind::Get, {}).ToFloat();
}

void PptShape::SetTop(float arg1) const {
    Invoke("Top", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

// Returns the broad kind of the shape, such as 6 for a group, 13 for a picture and 14 for a
// placeholder. These codes decide which of the special getters is valid; the outline of a drawn
// shape comes from GetAutoShapeType.
long PptShape::GetType() const {
    return Invoke("Type", Automation::CallKind::Get, {}).ToLong();
}

long PptShape::GetVerticalFlip() const {
    return Invoke("VerticalFlip", Automation::CallKind::Get, {}).ToLong();
}

long PptShape::GetVisible() const {
    return Invoke("Visible", Automation::CallKind::Get, {}).ToLong();
}

void PptShape::SetVisible(long arg1) const {
    Invoke("Visible", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

float PptShape::GetWidth() const {
    return Invoke("Width", Automation::CallKind::Get, {}).ToFloat();
}

void PptShape::SetWidth(float arg1) const {
    Invoke("Width", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

// Read-only in PowerPoint; change the order through ChangeZOrder. A higher number is nearer to the
// viewer.
long PptShape::GetZOrderPosition() const {
    return Invoke("ZOrderPosition", Automation::CallKind::Get, {}).ToLong();
}

// Valid when the shape is a placeholder, type 14; other shapes make PowerPoint report an error.
PptPlaceholderFormat PptShape::GetPlaceholderFormat() const {
    return PptPlaceholderFormat(Wrap(Invoke("PlaceholderFormat", Automation::CallKind::Get, {})));
}

PptAnimationSettings PptShape::GetAnimationSettings() const {
    return PptAnimationSettings(Wrap(Invoke("AnimationSettings", Automation::CallKind::Get, {})));
}

PptActionSettings PptShape::GetActionSettings() const {
    return PptActionSettings(Wrap(Invoke("ActionSettings", Automation::CallKind::Get, {})));
}

// Tags are name and value texts stored with the shape and saved in the file, invisible to the
// user.
PptTags PptShape::GetTags() const {
    return PptTags(Wrap(Invoke("Tags", Automation::CallKind::Get, {})));
}

// Puts the shape on the clipboard, replacing what was there. PptShapes::Paste on the target slide
// completes the copy.
void PptShape::Copy() const {
    Invoke("Copy", Automation::CallKind::Call, {});
}

// Fails unless the shape's slide is in view, so call PptView::GotoSlide first, and
// PptPane::Activate if another pane has the focus. An arg1 of 0 extends the selection, -1 replaces
// it.
void PptShape::Select(long arg1) const {
    Invoke("Select", Automation::CallKind::Call,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptShape::GetHasTextFrame() const {
    return Invoke("HasTextFrame", Automation::CallKind::Get, {}).ToLong();
}

// The order differs from PptSlide::Export: the second argument is a numeric filter code, not a
// filter name. Then come two scaling values and an export mode.
void PptShape::Export(const std::string& arg1, long arg2, long arg3, long arg4, long arg5) const {
    Invoke("Export", Automation::CallKind::Call,
           {Automation::Variant::Text(arg1), Automation::Variant::Long(static_cast<std::int32_t>(arg2)),
            Automation::Variant::Long(static_cast<std::int32_t>(arg3)),
            Automation::Variant::Long(static_cast<std::int32_t>(arg4)),
            Automation::Variant::Long(static_cast<std::int32_t>(arg5))});
}

PptAdjustments PptShape::GetAdjustments() const {
    return PptAdjustments(Wrap(Invoke("Adjustments", Automation::CallKind::Get, {})));
}

// The number identifies the shape on its slide and does not change with the stacking order, unlike
// its position in PptShapes.
long PptShape::GetId() const {
    return Invoke("Id", Automation::CallKind::Get, {}).ToLong();
}

long PptPlaceholderFormat::GetType() const {
    return Invoke("Type", Automation::CallKind::Get, {}).ToLong();
}

// A name that has not been added yields empty text rather than an error, so a missing tag and an
// empty value look alike.
std::string PptTags::GetItem(const std::string& arg1) const {
    return Invoke("Item", Automation::CallKind::Call, {Automation::Variant::Text(arg1)}).ToText();
}

long PptTags::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

// Adding a name that exists replaces its value, so there is no need to delete it first. PowerPoint
// stores the name in capitals: Add("Owner", "x") is listed by GetNameAt as "OWNER".
void PptTags::Add(const std::string& arg1, const std::string& arg2) const {
    Invoke("Add", Automation::CallKind::Call,
           {Automation::Variant::Text(arg1), Automation::Variant::Text(arg2)});
}

void PptTags::Delete(const std::string& arg1) const {
    Invoke("Delete", Automation::CallKind::Call, {Automation::Variant::Text(arg1)});
}

// In this collection Name is a method taking a position, hence Call, while elsewhere it is read
// with Get. Compare the result in capitals.
std::string PptTags::GetNameAt(long arg1) const {
    return Invoke("Name", Automation::CallKind::Call,
                  {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})
        .ToText();
}

// The position matches that of GetNameAt, so name and value pair up as long as no tag is added or
// deleted between the two calls.
std::string PptTags::GetValueAt(long arg1) const {
    return Invoke("Value", Automation::CallKind::Call,
                  {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})
        .ToText();
}

// Item is an indexed property here, not a method, so the position goes along with a Get. Values
// are mostly fractions of the shape's size, and their meaning depends on the shape type.
float PptAdjustments::GetItem(long arg1) const {
    return Invoke("Item", Automation::CallKind::Get,
                  {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})
        .ToFloat();
}

// Zero for shapes without adjustment handles, such as a plain rectangle; GetItem has no valid
// position then.
long PptAdjustments::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

// Turns a gradient, pattern or picture fill into a single colour. Call it before setting the
// foreground colour if the result is to be one even colour.
void PptFillFormat::MakeSolid() const {
    Invoke("Solid", Automation::CallKind::Call, {});
}

// The second colour of a gradient or pattern. A solid fill shows just the foreground colour, so
// changes here stay unseen.
PptColorFormat PptFillFormat::GetBackColor() const {
    return PptColorFormat(Wrap(Invoke("BackColor", Automation::CallKind::Get, {})));
}

PptColorFormat PptFillFormat::GetForeColor() const {
    return PptColorFormat(Wrap(Invoke("ForeColor", Automation::CallKind::Get, {})));
}

// Meaningful for a gradient fill; look at GetType first, because a solid or picture fill has no
// gradient to describe.
long PptFillFormat::GetGradientColorType() const {
    return Invoke("GradientColorType", Automation::CallKind::Get, {}).ToLong();
}

float PptFillFormat::GetTransparency() const {
    return Invoke("Transparency", Automation::CallKind::Get, {}).ToFloat();
}

// Runs from 0.0 for opaque to 1.0 for fully clear, so 0.25 lets a quarter of the background
// through. It is a fraction, not a percentage.
void PptFillFormat::SetTransparency(float arg1) const {
    Invoke("Transparency", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

long PptFillFormat::GetType() const {
    return Invoke("Type", Automation::CallKind::Get, {}).ToLong();
}

long PptFillFormat::GetVisible() const {
    return Invoke("Visible", Automation::CallKind::Get, {}).ToLong();
}

PptColorFormat PptLineFormat::GetBackColor() const {
    return PptColorFormat(Wrap(Invoke("BackColor", Automation::CallKind::Get, {})));
}

// The property takes a colour object, so arg1 should be a PptColorFormat. To set a plain colour
// value, call SetRGB on the result of GetBackColor instead.
void PptLineFormat::SetBackColor(const PptObject& arg1) const {
    Invoke("BackColor", Automation::CallKind::Put, {arg1.GetDispatch().AsArgument()});
}

long PptLineFormat::GetBeginArrowheadLength() const {
    return Invoke("BeginArrowheadLength", Automation::CallKind::Get, {}).ToLong();
}

void PptLineFormat::SetBeginArrowheadLength(long arg1) const {
    Invoke("BeginArrowheadLength", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptLineFormat::GetBeginArrowheadStyle() const {
    return Invoke("BeginArrowheadStyle", Automation::CallKind::Get, {}).ToLong();
}

// Style 1 means no arrowhead; length and width have a visible effect once another style is set.
// The begin end is where the line starts, which need not be its left end.
void PptLineFormat::SetBeginArrowheadStyle(long arg1) const {
    Invoke("BeginArrowheadStyle", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptLineFormat::GetBeginArrowheadWidth() const {
    return Invoke("BeginArrowheadWidth", Automation::CallKind::Get, {}).ToLong();
}

void PptLineFormat::SetBeginArrowheadWidth(long arg1) const {
    Invoke("BeginArrowheadWidth", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptLineFormat::GetDashStyle() const {
    return Invoke("DashStyle", Automation::CallKind::Get, {}).ToLong();
}

// arg1 is a dash code, with 1 for a solid line. It is independent of SetStyle, which chooses
// between single and multiple parallel lines.
void PptLineFormat::SetDashStyle(long arg1) const {
    Invoke("DashStyle", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptLineFormat::GetEndArrowheadLength() const {
    return Invoke("EndArrowheadLength", Automation::CallKind::Get, {}).ToLong();
}

void PptLineFormat::SetEndArrowheadLength(long arg1) const {
    Invoke("EndArrowheadLength", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptLineFormat::GetEndArrowheadStyle() const {
    return Invoke("EndArrowheadStyle", Automation::CallKind::Get, {}).ToLong();
}

void PptLineFormat::SetEndArrowheadStyle(long arg1) const {
    Invoke("EndArrowheadStyle", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptLineFormat::GetEndArrowheadWidth() const {
    return Invoke("EndArrowheadWidth", Automation::CallKind::Get, {}).ToLong();
}

void PptLineFormat::SetEndArrowheadWidth(long arg1) const {
    Invoke("EndArrowheadWidth", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

PptColorFormat PptLineFormat::GetForeColor() const {
    return PptColorFormat(Wrap(Invoke("ForeColor", Automation::CallKind::Get, {})));
}

void PptLineFormat::SetForeColor(const PptObject& arg1) const {
    Invoke("ForeColor", Automation::CallKind::Put, {arg1.GetDispatch().AsArgument()});
}

long PptLineFormat::GetPattern() const {
    return Invoke("Pattern", Automation::CallKind::Get, {}).ToLong();
}

void PptLineFormat::SetPattern(long arg1) const {
    Invoke("Pattern", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptLineFormat::GetStyle() const {
    return Invoke("Style", Automation::CallKind::Get, {}).ToLong();
}

void PptLineFormat::SetStyle(long arg1) const {
    Invoke("Style", Automation::CallKind::Put, {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

// Uses the same scale as the fill, 0.0 opaque to 1.0 clear, but is stored separately, so a
// transparent fill keeps its outline solid.
float PptLineFormat::GetTransparency() const {
    return Invoke("Transparency", Automation::CallKind::Get, {}).ToFloat();
}

void PptLineFormat::SetTransparency(float arg1) const {
    Invoke("Transparency", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

long PptLineFormat::GetVisible() const {
    return Invoke("Visible", Automation::CallKind::Get, {}).ToLong();
}

void PptLineFormat::SetVisible(long arg1) const {
    Invoke("Visible", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

float PptLineFormat::GetWeight() const {
    return Invoke("Weight", Automation::CallKind::Get, {}).ToFloat();
}

// Thickness in points. To remove the outline use SetVisible(0) rather than a weight of 0.
void PptLineFormat::SetWeight(float arg1) const {
    Invoke("Weight", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

long PptColorFormat::GetRGB() const {
    return Invoke("RGB", Automation::CallKind::Get, {}).ToLong();
}

// Same packing as PptRGBColor::GetRGB: red 255, green 128, blue 0 gives 255 + 256 * 128 = 33023.
// Setting it fixes the colour, so it no longer follows the colour scheme.
void PptColorFormat::SetRGB(long arg1) const {
    Invoke("RGB", Automation::CallKind::Put, {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

// Tells whether the colour is a fixed value (1) or comes from the scheme (2). Check it before
// copying: GetRGB alone would turn a scheme colour into a fixed one.
long PptColorFormat::GetType() const {
    return Invoke("Type", Automation::CallKind::Get, {}).ToLong();
}

long PptColorFormat::GetSchemeColor() const {
    return Invoke("SchemeColor", Automation::CallKind::Get, {}).ToLong();
}

// Ties the colour to a role in the scheme, so it changes along with the scheme. arg1 is the role's
// number, not a colour value.
void PptColorFormat::SetSchemeColor(long arg1) const {
    Invoke("SchemeColor", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

float PptPictureFormat::GetBrightness() const {
    return Invoke("Brightness", Automation::CallKind::Get, {}).ToFloat();
}

// Ranges from 0.0 to 1.0 with 0.5 as the unchanged picture; contrast uses the same scale. Passing
// 0 therefore blackens the picture instead of resetting it.
void PptPictureFormat::SetBrightness(float arg1) const {
    Invoke("Brightness", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

long PptPictureFormat::GetColorType() const {
    return Invoke("ColorType", Automation::CallKind::Get, {}).ToLong();
}

void PptPictureFormat::SetColorType(long arg1) const {
    Invoke("ColorType", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

float PptPictureFormat::GetContrast() const {
    return Invoke("Contrast", Automation::CallKind::Get, {}).ToFloat();
}

void PptPictureFormat::SetContrast(float arg1) const {
    Invoke("Contrast", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

// Names the colour, packed as in PptColorFormat::SetRGB, that is to become see-through. It shows
// once SetTransparentBackground(-1) is in force.
void PptPictureFormat::SetTransparencyColor(long arg1) const {
    Invoke("TransparencyColor", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

void PptPictureFormat::SetTransparentBackground(long arg1) const {
    Invoke("TransparentBackground", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

void PptShadowFormat::SetVisible(long arg1) const {
    Invoke("Visible", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

void PptThreeDFormat::SetVisible(long arg1) const {
    Invoke("Visible", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptConnectorFormat::GetBeginConnected() const {
    return Invoke("BeginConnected", Automation::CallKind::Get, {}).ToLong();
}

// Ask GetBeginConnected first: with a loose start there is no shape to return and PowerPoint
// reports an error. The end of the connector has its own pair of methods and may differ.
PptShape PptConnectorFormat::GetBeginConnectedShape() const {
    return PptShape(Wrap(Invoke("BeginConnectedShape", Automation::CallKind::Get, {})));
}

// Sites are numbered from 1 on the connected shape, so the number makes sense together with
// GetBeginConnectedShape.
long PptConnectorFormat::GetBeginConnectionSite() const {
    return Invoke("BeginConnectionSite", Automation::CallKind::Get, {}).ToLong();
}

long PptConnectorFormat::GetEndConnected() const {
    return Invoke("EndConnected", Automation::CallKind::Get, {}).ToLong();
}

PptShape PptConnectorFormat::GetEndConnectedShape() const {
    return PptShape(Wrap(Invoke("EndConnectedShape", Automation::CallKind::Get, {})));
}

long PptConnectorFormat::GetEndConnectionSite() const {
    return Invoke("EndConnectionSite", Automation::CallKind::Get, {}).ToLong();
}

long PptConnectorFormat::GetType() const {
    return Invoke("Type", Automation::CallKind::Get, {}).ToLong();
}

// arg1 chooses between straight, elbow and curved; the connections at both ends stay in place.
void PptConnectorFormat::SetType(long arg1) const {
    Invoke("Type", Automation::CallKind::Put, {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

PptShapeNode PptShapeNodes::GetItem(long arg1) const {
    return PptShapeNode(Wrap(Invoke("Item", Automation::CallKind::Call,
                                    {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

PptShapeNode PptShapeNodes::GetItem(const std::string& arg1) const {
    return PptShapeNode(Wrap(Invoke("Item", Automation::CallKind::Call, {Automation::Variant::Text(arg1)})));
}

long PptShapeNodes::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

// The remaining nodes are renumbered, so delete from the highest position downwards.
void PptShapeNodes::Delete(long arg1) const {
    Invoke("Delete", Automation::CallKind::Call,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

// The new segment goes in after node arg1; arg2 is the segment type, arg3 the editing type, and
// then come up to three points as x and y pairs. A straight segment uses the first pair, but all
// six values are sent, so pass 0 for the unused ones.
void PptShapeNodes::Insert(long arg1, long arg2, long arg3, float arg4, float arg5, float arg6, float arg7,
                           float arg8, float arg9) const {
    Invoke("Insert", Automation::CallKind::Call,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1)),
            Automation::Variant::Long(static_cast<std::int32_t>(arg2)),
            Automation::Variant::Long(static_cast<std::int32_t>(arg3)), Automation::Variant::Double(arg4),
            Automation::Variant::Double(arg5), Automation::Variant::Double(arg6),
            Automation::Variant::Double(arg7), Automation::Variant::Double(arg8),
            Automation::Variant::Double(arg9)});
}

// PowerPoint may move or add neighbouring nodes to keep the curve consistent, so read GetCount and
// the points again afterwards.
void PptShapeNodes::SetEditingType(long arg1, long arg2) const {
    Invoke("SetEditingType", Automation::CallKind::Call,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1)),
            Automation::Variant::Long(static_cast<std::int32_t>(arg2))});
}

// arg2 and arg3 are the new x and y in points on the slide, not an offset from the old place.
// Neighbouring control nodes of a curve can move too.
void PptShapeNodes::SetPosition(long arg1, float arg2, float arg3) const {
    Invoke("SetPosition", Automation::CallKind::Call,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1)), Automation::Variant::Double(arg2),
            Automation::Variant::Double(arg3)});
}

void PptShapeNodes::SetSegmentType(long arg1, long arg2) const {
    Invoke("SetSegmentType", Automation::CallKind::Call,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1)),
            Automation::Variant::Long(static_cast<std::int32_t>(arg2))});
}

// Returns the variant unconverted because PowerPoint supplies an array: one row holding x and y.
// The caller unpacks it; ToLong or ToFloat would not fit an array.
Automation::Variant PptShapeNode::GetPoints() const {
    return Invoke("Points", Automation::CallKind::Get, {});
}

long PptShapeNode::GetSegmentType() const {
    return Invoke("SegmentType", Automation::CallKind::Get, {}).ToLong();
}

// Tells whether the frame contains text. An empty frame still returns a text range, with a length
// of 0.
long PptTextFrame::GetHasText() const {
    return Invoke("HasText", Automation::CallKind::Get, {}).ToLong();
}

PptTextRange PptTextFrame::GetTextRange() const {
    return PptTextRange(Wrap(Invoke("TextRange", Automation::CallKind::Get, {})));
}

// Decides whether the shape resizes to fit its text. Turn it off before giving a text box a fixed
// height, or the next change of text may undo that height.
void PptTextFrame::SetAutoSize(long arg1) const {
    Invoke("AutoSize", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptTextFrame::GetVerticalAnchor() const {
    return Invoke("VerticalAnchor", Automation::CallKind::Get, {}).ToLong();
}

void PptTextFrame::SetVerticalAnchor(long arg1) const {
    Invoke("VerticalAnchor", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

// Paragraphs are separated by a carriage return, not a line feed: two paragraphs read as "A\rB". A
// manual line break within a paragraph appears as a vertical tab.
std::string PptTextRange::GetText() const {
    return Invoke("Text", Automation::CallKind::Get, {}).ToText();
}

// Replaces the text of this range; on a frame's full range that is the whole text. Mixed
// formatting inside the old text is lost, so to keep it, replace smaller ranges from
// GetCharacters.
void PptTextRange::SetText(const std::string& arg1) const {
    Invoke("Text", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

long PptTextRange::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

// The bounds describe the box around the text itself, in points, and differ from the frame of the
// shape, which includes margins and empty space.
float PptTextRange::GetBoundLeft() const {
    return Invoke("BoundLeft", Automation::CallKind::Get, {}).ToFloat();
}

float PptTextRange::GetBoundTop() const {
    return Invoke("BoundTop", Automation::CallKind::Get, {}).ToFloat();
}

float PptTextRange::GetBoundWidth() const {
    return Invoke("BoundWidth", Automation::CallKind::Get, {}).ToFloat();
}

// Comparing this with the shape's height shows whether text overflows: a bound height of 120 in a
// shape 100 points high sticks out by at least 20.
float PptTextRange::GetBoundHeight() const {
    return Invoke("BoundHeight", Automation::CallKind::Get, {}).ToFloat();
}

// arg1 is the first paragraph, counted from 1, and arg2 how many to take, so (2, 1) is the second
// paragraph alone. Both are optional in PowerPoint with a default of -1; passing -1 for both gives
// the full set, whose GetCount is the number of paragraphs.
PptTextRange PptTextRange::GetParagraphs(long arg1, long arg2) const {
    return PptTextRange(Wrap(Invoke("Paragraphs", Automation::CallKind::Call,
                                    {Automation::Variant::Long(static_cast<std::int32_t>(arg1)),
                                     Automation::Variant::Long(static_cast<std::int32_t>(arg2))})));
}

// Lines are what the wrapped text shows on the slide, so their number changes with font size and
// shape width. Paragraph numbers do not.
PptTextRange PptTextRange::GetLines(long arg1, long arg2) const {
    return PptTextRange(Wrap(Invoke("Lines", Automation::CallKind::Call,
                                    {Automation::Variant::Long(static_cast<std::int32_t>(arg1)),
                                     Automation::Variant::Long(static_cast<std::int32_t>(arg2))})));
}

PptFont PptTextRange::GetFont() const {
    return PptFont(Wrap(Invoke("Font", Automation::CallKind::Get, {})));
}

PptParagraphFormat PptTextRange::GetParagraphFormat() const {
    return PptParagraphFormat(Wrap(Invoke("ParagraphFormat", Automation::CallKind::Get, {})));
}

// Deletes the characters, not the shape that holds them. An emptied placeholder shows its prompt
// text again while editing.
void PptTextRange::Delete() const {
    Invoke("Delete", Automation::CallKind::Call, {});
}

// Counts characters as PowerPoint sees them. The size of the string from GetText counts bytes and
// can be larger for text beyond ASCII, so use this value for positions in GetCharacters.
long PptTextRange::GetLength() const {
    return Invoke("Length", Automation::CallKind::Get, {}).ToLong();
}

void PptTextRange::Copy() const {
    Invoke("Copy", Automation::CallKind::Call, {});
}

// arg1 is the first character, counted from 1, and arg2 the number of characters. In "Hello", (2,
// 3) covers "ell". The result is a live part of the text, so formatting it changes the slide.
PptTextRange PptTextRange::GetCharacters(long arg1, long arg2) const {
    return PptTextRange(Wrap(Invoke("Characters", Automation::CallKind::Call,
                                    {Automation::Variant::Long(static_cast<std::int32_t>(arg1)),
                                     Automation::Variant::Long(static_cast<std::int32_t>(arg2))})));
}

PptColorFormat PptFont::GetColor() const {
    return PptColorFormat(Wrap(Invoke("Color", Automation::CallKind::Get, {})));
}

// Gives -2 when the range mixes bold and normal text. Do not write that value back to copy
// formatting; split the range into uniform parts instead.
long PptFont::GetBold() const {
    return Invoke("Bold", Automation::CallKind::Get, {}).ToLong();
}

void PptFont::SetBold(long arg1) const {
    Invoke("Bold", Automation::CallKind::Put, {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptFont::GetItalic() const {
    return Invoke("Italic", Automation::CallKind::Get, {}).ToLong();
}

long PptFont::GetUnderline() const {
    return Invoke("Underline", Automation::CallKind::Get, {}).ToLong();
}

// Size in points, with fractions allowed such as 10.5. A range of differing sizes has no single
// answer, so read it on a uniform part.
float PptFont::GetSize() const {
    return Invoke("Size", Automation::CallKind::Get, {}).ToFloat();
}

void PptFont::SetSize(float arg1) const {
    Invoke("Size", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

std::string PptFont::GetName() const {
    return Invoke("Name", Automation::CallKind::Get, {}).ToText();
}

void PptFont::SetName(const std::string& arg1) const {
    Invoke("Name", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

void PptFont::SetItalic(long arg1) const {
    Invoke("Italic", Automation::CallKind::Put, {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

void PptFont::SetUnderline(long arg1) const {
    Invoke("Underline", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

void PptParagraphFormat::SetAlignment(long arg1) const {
    Invoke("Alignment", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

PptBulletFormat PptParagraphFormat::GetBullet() const {
    return PptBulletFormat(Wrap(Invoke("Bullet", Automation::CallKind::Get, {})));
}

// Decides the unit of GetSpaceBefore: -1 means lines, 0 means points. The rules for after and
// within do the same for their own values and may differ from this one.
long PptParagraphFormat::GetLineRuleBefore() const {
    return Invoke("LineRuleBefore", Automation::CallKind::Get, {}).ToLong();
}

long PptParagraphFormat::GetLineRuleAfter() const {
    return Invoke("LineRuleAfter", Automation::CallKind::Get, {}).ToLong();
}

long PptParagraphFormat::GetLineRuleWithin() const {
    return Invoke("LineRuleWithin", Automation::CallKind::Get, {}).ToLong();
}

float PptParagraphFormat::GetSpaceBefore() const {
    return Invoke("SpaceBefore", Automation::CallKind::Get, {}).ToFloat();
}

float PptParagraphFormat::GetSpaceAfter() const {
    return Invoke("SpaceAfter", Automation::CallKind::Get, {}).ToFloat();
}

// Read GetLineRuleWithin as well before using the number: 1.5 is one and a half lines when the
// rule is -1, but a mere 1.5 points when it is 0.
float PptParagraphFormat::GetSpaceWithin() const {
    return Invoke("SpaceWithin", Automation::CallKind::Get, {}).ToFloat();
}

long PptParagraphFormat::GetAlignment() const {
    return Invoke("Alignment", Automation::CallKind::Get, {}).ToLong();
}

// The character code of the bullet, e.g. 8226 for the round dot. The glyph also depends on the
// bullet's font: a code in a symbol font shows a different sign.
long PptBulletFormat::GetCharacter() const {
    return Invoke("Character", Automation::CallKind::Get, {}).ToLong();
}

// When this is -1, the bullet takes the colour of the text and the colour in GetFont is ignored.
// GetUseTextFont does the same for the typeface.
long PptBulletFormat::GetUseTextColor() const {
    return Invoke("UseTextColor", Automation::CallKind::Get, {}).ToLong();
}

long PptBulletFormat::GetUseTextFont() const {
    return Invoke("UseTextFont", Automation::CallKind::Get, {}).ToLong();
}

PptFont PptBulletFormat::GetFont() const {
    return PptFont(Wrap(Invoke("Font", Automation::CallKind::Get, {})));
}

long PptBulletFormat::GetType() const {
    return Invoke("Type", Automation::CallKind::Get, {}).ToLong();
}

// arg1 is 0 for no bullet, 1 for a character and 2 for a number. Style, start value and number
// have meaning for the numbered kind.
void PptBulletFormat::SetType(long arg1) const {
    Invoke("Type", Automation::CallKind::Put, {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptBulletFormat::GetStyle() const {
    return Invoke("Style", Automation::CallKind::Get, {}).ToLong();
}

long PptBulletFormat::GetStartValue() const {
    return Invoke("StartValue", Automation::CallKind::Get, {}).ToLong();
}

// The number this paragraph actually shows, whereas GetStartValue is where its list begins. In a
// list starting at 5, the third item has start value 5 and number 7.
long PptBulletFormat::GetNumber() const {
    return Invoke("Number", Automation::CallKind::Get, {}).ToLong();
}

PptColorFormat PptAnimationSettings::GetDimColor() const {
    return PptColorFormat(Wrap(Invoke("DimColor", Automation::CallKind::Get, {})));
}

PptSoundEffect PptAnimationSettings::GetSoundEffect() const {
    return PptSoundEffect(Wrap(Invoke("SoundEffect", Automation::CallKind::Get, {})));
}

long PptAnimationSettings::GetEntryEffect() const {
    return Invoke("EntryEffect", Automation::CallKind::Get, {}).ToLong();
}

// arg1 is an effect code. The effect plays when animation is switched on for the shape, which
// SetAnimate controls.
void PptAnimationSettings::SetEntryEffect(long arg1) const {
    Invoke("EntryEffect", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptAnimationSettings::GetAfterEffect() const {
    return Invoke("AfterEffect", Automation::CallKind::Get, {}).ToLong();
}

void PptAnimationSettings::SetAfterEffect(long arg1) const {
    Invoke("AfterEffect", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptAnimationSettings::GetAnimationOrder() const {
    return Invoke("AnimationOrder", Automation::CallKind::Get, {}).ToLong();
}

// arg1 is the shape's place among the animated shapes of the slide, starting at 1, and the others
// move to make room. When setting several, go from the lowest place upwards so that earlier
// assignments are not pushed aside.
void PptAnimationSettings::SetAnimationOrder(long arg1) const {
    Invoke("AnimationOrder", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptAnimationSettings::GetAdvanceMode() const {
    return Invoke("AdvanceMode", Automation::CallKind::Get, {}).ToLong();
}

void PptAnimationSettings::SetAdvanceMode(long arg1) const {
    Invoke("AdvanceMode", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

float PptAnimationSettings::GetAdvanceTime() const {
    return Invoke("AdvanceTime", Automation::CallKind::Get, {}).ToFloat();
}

// Seconds to wait before the effect starts. The value is used when the advance mode is set to run
// by time and not on a click, so set both.
void PptAnimationSettings::SetAdvanceTime(float arg1) const {
    Invoke("AdvanceTime", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

// These settings matter for shapes that hold sound or video; for others there is nothing to play.
PptPlaySettings PptAnimationSettings::GetPlaySettings() const {
    return PptPlaySettings(Wrap(Invoke("PlaySettings", Automation::CallKind::Get, {})));
}

long PptAnimationSettings::GetTextLevelEffect() const {
    return Invoke("TextLevelEffect", Automation::CallKind::Get, {}).ToLong();
}

// Sets how far down the paragraph levels the text is split for the animation, while the unit
// effect decides whether it then arrives by paragraph, word or letter.
void PptAnimationSettings::SetTextLevelEffect(long arg1) const {
    Invoke("TextLevelEffect", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptAnimationSettings::GetTextUnitEffect() const {
    return Invoke("TextUnitEffect", Automation::CallKind::Get, {}).ToLong();
}

void PptAnimationSettings::SetTextUnitEffect(long arg1) const {
    Invoke("TextUnitEffect", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptAnimationSettings::GetAnimate() const {
    return Invoke("Animate", Automation::CallKind::Get, {}).ToLong();
}

void PptAnimationSettings::SetAnimate(long arg1) const {
    Invoke("Animate", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptAnimationSettings::GetAnimateBackground() const {
    return Invoke("AnimateBackground", Automation::CallKind::Get, {}).ToLong();
}

void PptAnimationSettings::SetAnimateBackground(long arg1) const {
    Invoke("AnimateBackground", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptAnimationSettings::GetAnimateTextInReverse() const {
    return Invoke("AnimateTextInReverse", Automation::CallKind::Get, {}).ToLong();
}

// Builds the paragraphs from last to first. It has a visible effect when the text is animated in
// parts, not as one block.
void PptAnimationSettings::SetAnimateTextInReverse(long arg1) const {
    Invoke("AnimateTextInReverse", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptAnimationSettings::GetChartUnitEffect() const {
    return Invoke("ChartUnitEffect", Automation::CallKind::Get, {}).ToLong();
}

void PptAnimationSettings::SetChartUnitEffect(long arg1) const {
    Invoke("ChartUnitEffect", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

std::string PptPlaySettings::GetActionVerb() const {
    return Invoke("ActionVerb", Automation::CallKind::Get, {}).ToText();
}

void PptPlaySettings::SetActionVerb(const std::string& arg1) const {
    Invoke("ActionVerb", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

long PptPlaySettings::GetHideWhileNotPlaying() const {
    return Invoke("HideWhileNotPlaying", Automation::CallKind::Get, {}).ToLong();
}

// With -1 the media shape is invisible during the show until it plays. Combine it with an
// automatic start, or the viewer has nothing to click on.
void PptPlaySettings::SetHideWhileNotPlaying(long arg1) const {
    Invoke("HideWhileNotPlaying", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptPlaySettings::GetLoopUntilStopped() const {
    return Invoke("LoopUntilStopped", Automation::CallKind::Get, {}).ToLong();
}

// With -1 the clip repeats until the next one starts, the user stops it or the slide changes, so
// it does not end by itself.
void PptPlaySettings::SetLoopUntilStopped(long arg1) const {
    Invoke("LoopUntilStopped", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptPlaySettings::GetPauseAnimation() const {
    return Invoke("PauseAnimation", Automation::CallKind::Get, {}).ToLong();
}

void PptPlaySettings::SetPauseAnimation(long arg1) const {
    Invoke("PauseAnimation", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptPlaySettings::GetPlayOnEntry() const {
    return Invoke("PlayOnEntry", Automation::CallKind::Get, {}).ToLong();
}

// With -1 the clip starts when its animation step is reached, without a click on the shape itself.
void PptPlaySettings::SetPlayOnEntry(long arg1) const {
    Invoke("PlayOnEntry", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptPlaySettings::GetRewindMovie() const {
    return Invoke("RewindMovie", Automation::CallKind::Get, {}).ToLong();
}

void PptPlaySettings::SetRewindMovie(long arg1) const {
    Invoke("RewindMovie", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptPlaySettings::GetStopAfterSlides() const {
    return Invoke("StopAfterSlides", Automation::CallKind::Get, {}).ToLong();
}

void PptPlaySettings::SetStopAfterSlides(long arg1) const {
    Invoke("StopAfterSlides", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

std::string PptSoundEffect::GetName() const {
    return Invoke("Name", Automation::CallKind::Get, {}).ToText();
}

// Chooses a sound by the name PowerPoint lists it under, not by file path; an unknown name is
// refused.
void PptSoundEffect::SetName(const std::string& arg1) const {
    Invoke("Name", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

long PptSoundEffect::GetType() const {
    return Invoke("Type", Automation::CallKind::Get, {}).ToLong();
}

void PptSoundEffect::SetType(long arg1) const {
    Invoke("Type", Automation::CallKind::Put, {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

// Position 1 holds the action for a mouse click and 2 the one for the mouse passing over the
// shape. They are independent, so a shape with both needs both set.
PptActionSetting PptActionSettings::GetItem(long arg1) const {
    return PptActionSetting(Wrap(Invoke("Item", Automation::CallKind::Call,
                                        {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

long PptActionSettings::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

long PptActionSetting::GetAction() const {
    return Invoke("Action", Automation::CallKind::Get, {}).ToLong();
}

// arg1 is the action code, 0 for none. It decides which of the text settings below counts: the run
// text, the slide show name or the hyperlink.
void PptActionSetting::SetAction(long arg1) const {
    Invoke("Action", Automation::CallKind::Put, {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

std::string PptActionSetting::GetActionVerb() const {
    return Invoke("ActionVerb", Automation::CallKind::Get, {}).ToText();
}

void PptActionSetting::SetActionVerb(const std::string& arg1) const {
    Invoke("ActionVerb", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

long PptActionSetting::GetAnimateAction() const {
    return Invoke("AnimateAction", Automation::CallKind::Get, {}).ToLong();
}

void PptActionSetting::SetAnimateAction(long arg1) const {
    Invoke("AnimateAction", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

std::string PptActionSetting::GetRun() const {
    return Invoke("Run", Automation::CallKind::Get, {}).ToText();
}

// Holds the name of a macro or the path of a program, depending on the action code. Set the action
// accordingly, since the text alone does not say which is meant.
void PptActionSetting::SetRun(const std::string& arg1) const {
    Invoke("Run", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

std::string PptActionSetting::GetSlideShowName() const {
    return Invoke("SlideShowName", Automation::CallKind::Get, {}).ToText();
}

// Names a custom show in the presentation. It takes effect when the action code is the one for a
// named slide show.
void PptActionSetting::SetSlideShowName(const std::string& arg1) const {
    Invoke("SlideShowName", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

PptHyperlink PptActionSetting::GetHyperlink() const {
    return PptHyperlink(Wrap(Invoke("Hyperlink", Automation::CallKind::Get, {})));
}

PptSoundEffect PptActionSetting::GetSoundEffect() const {
    return PptSoundEffect(Wrap(Invoke("SoundEffect", Automation::CallKind::Get, {})));
}

std::string PptHyperlink::GetAddress() const {
    return Invoke("Address", Automation::CallKind::Get, {}).ToText();
}

// The target document or page. For a jump within the same presentation leave it empty and use
// SetSubAddress.
void PptHyperlink::SetAddress(const std::string& arg1) const {
    Invoke("Address", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

std::string PptHyperlink::GetSubAddress() const {
    return Invoke("SubAddress", Automation::CallKind::Get, {}).ToText();
}

// The place inside the target. For a slide the text is ID, index and title separated by commas,
// e.g. "256,1,Intro", built from PptSlide::GetSlideID and GetSlideIndex.
void PptHyperlink::SetSubAddress(const std::string& arg1) const {
    Invoke("SubAddress", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

std::string PptHyperlink::GetEmailSubject() const {
    return Invoke("EmailSubject", Automation::CallKind::Get, {}).ToText();
}

// Applies when the address is a mail link; PowerPoint adds the subject to it.
void PptHyperlink::SetEmailSubject(const std::string& arg1) const {
    Invoke("EmailSubject", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

std::string PptHyperlink::GetScreenTip() const {
    return Invoke("ScreenTip", Automation::CallKind::Get, {}).ToText();
}

void PptHyperlink::SetScreenTip(const std::string& arg1) const {
    Invoke("ScreenTip", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

std::string PptHyperlink::GetTextToDisplay() const {
    return Invoke("TextToDisplay", Automation::CallKind::Get, {}).ToText();
}

// Replaces the linked text on the slide. It is meant for links attached to text; a link on a whole
// shape has no such text.
void PptHyperlink::SetTextToDisplay(const std::string& arg1) const {
    Invoke("TextToDisplay", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

// arg1 is the layout's place within its master, from 1 to GetCount. It differs from the layout
// codes taken by PptSlides::Add, so the two must not be exchanged.
PptCustomLayout PptCustomLayouts::GetItem(long arg1) const {
    return PptCustomLayout(Wrap(Invoke("Item", Automation::CallKind::Call,
                                       {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

long PptCustomLayouts::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}
