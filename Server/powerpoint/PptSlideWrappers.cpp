/*
 * Turns each method on slides, masters, layouts, colour schemes and the time line into one call on
 * the PowerPoint object behind the wrapper. Invoke receives the member's name, a kind that
 * separates reading a property, writing one and calling a method, and the arguments as variants.
 * Plain results are converted with ToLong or ToText, while objects go through Wrap into the next
 * typed wrapper. No result is kept here, so every getter asks PowerPoint again, and the compiler
 * cannot catch a misspelt member name.
 */
#include "Server/powerpoint/PptSlideWrappers.h"

#include "Server/powerpoint/PptApplicationWrappers.h"
#include "Server/powerpoint/PptShapeWrappers.h"

// Positions start at 1 and shift when slides are added, moved or deleted. The cast brings the
// value to the 32 bits an automation long has; on Windows a C++ long is that wide already, so
// nothing is lost.
PptSlide PptSlides::GetItem(long arg1) const {
    return PptSlide(Wrap(Invoke("Item", Automation::CallKind::Call,
                                {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

// The argument stays text, so "2" is looked up as a slide name and not as the second slide.
PptSlide PptSlides::GetItem(const std::string& arg1) const {
    return PptSlide(Wrap(Invoke("Item", Automation::CallKind::Call, {Automation::Variant::Text(arg1)})));
}

// Sends the same Item call as GetItem, as do the other ForDesign and ForLayout lookups, so a
// change in how slides are looked up concerns all six methods.
PptSlide PptSlides::GetItemForDesign(long arg1) const {
    return PptSlide(Wrap(Invoke("Item", Automation::CallKind::Call,
                                {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

PptSlide PptSlides::GetItemForDesign(const std::string& arg1) const {
    return PptSlide(Wrap(Invoke("Item", Automation::CallKind::Call, {Automation::Variant::Text(arg1)})));
}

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

// Searches by the identifier that GetSlideID returns, which stays with a slide when it moves.
// PowerPoint numbers these from 256, so an identifier and a position are not interchangeable.
PptSlide PptSlides::FindBySlideID(long arg1) const {
    return PptSlide(Wrap(Invoke("FindBySlideID", Automation::CallKind::Call,
                                {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

// PowerPoint reads the first value as the position of the new slide and the second as its layout
// number. The position may be one past the end: with 3 slides, 4 appends, while 1 pushes all of
// them back.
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

// Returned as a PptShape because that wrapper has GetFill, through which the background's colour
// or picture is reached; PptShapeRange does not offer it.
PptShape PptSlide::GetBackground() const {
    return PptShape(Wrap(Invoke("Background", Automation::CallKind::Get, {})));
}

void PptSlide::SetName(const std::string& arg1) const {
    Invoke("Name", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

long PptSlide::GetSlideID() const {
    return Invoke("SlideID", Automation::CallKind::Get, {}).ToLong();
}

// PowerPoint puts the copy right after the original and answers with a range of one slide.
// PptSlide fits it because calls go by name and a one-slide range answers to the same slide
// members.
PptSlide PptSlide::Duplicate() const {
    return PptSlide(Wrap(Invoke("Duplicate", Automation::CallKind::Call, {})));
}

// Later slides move down by one position, so a loop that deletes by position should run from
// GetCount() to 1. The wrapper itself remains, but its slide is gone.
void PptSlide::Delete() const {
    Invoke("Delete", Automation::CallKind::Call, {});
}

// The current position, ready for GetItem or PptView::GotoSlide; read it again after any change of
// order.
long PptSlide::GetSlideIndex() const {
    return Invoke("SlideIndex", Automation::CallKind::Get, {}).ToLong();
}

long PptSlide::GetDisplayMasterShapes() const {
    return Invoke("DisplayMasterShapes", Automation::CallKind::Get, {}).ToLong();
}

// A tri-state: -1 shows the master's shapes on this slide and 0 hides them. The signed cast keeps
// -1 intact.
void PptSlide::SetDisplayMasterShapes(long arg1) const {
    Invoke("DisplayMasterShapes", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptSlide::GetFollowMasterBackground() const {
    return Invoke("FollowMasterBackground", Automation::CallKind::Get, {}).ToLong();
}

// Set this to 0 before giving a slide its own background; while it is -1, the slide shows the
// background of its master.
void PptSlide::SetFollowMasterBackground(long arg1) const {
    Invoke("FollowMasterBackground", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

PptMaster PptSlide::GetMaster() const {
    return PptMaster(Wrap(Invoke("Master", Automation::CallKind::Get, {})));
}

// PowerPoint expects the file path, the filter name such as "PNG", then width and height in
// pixels. Both texts have the same type, so the compiler does not notice if they are swapped.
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

PptCustomLayout PptSlide::GetCustomLayout() const {
    return PptCustomLayout(Wrap(Invoke("CustomLayout", Automation::CallKind::Get, {})));
}

std::string PptSlide::GetName() const {
    return Invoke("Name", Automation::CallKind::Get, {}).ToText();
}

// The same member name as on a slide, but these shapes belong to the master: an edit shows on the
// slides that follow it.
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

// Layouts belong to a master, so a position in this collection means nothing under another master.
PptCustomLayouts PptMaster::GetCustomLayouts() const {
    return PptCustomLayouts(Wrap(Invoke("CustomLayouts", Automation::CallKind::Get, {})));
}

PptShape PptCustomLayout::GetBackground() const {
    return PptShape(Wrap(Invoke("Background", Automation::CallKind::Get, {})));
}

long PptCustomLayout::GetDisplayMasterShapes() const {
    return Invoke("DisplayMasterShapes", Automation::CallKind::Get, {}).ToLong();
}

PptShapes PptCustomLayout::GetShapes() const {
    return PptShapes(Wrap(Invoke("Shapes", Automation::CallKind::Get, {})));
}

std::string PptCustomLayout::GetName() const {
    return Invoke("Name", Automation::CallKind::Get, {}).ToText();
}

// A tri-state: with -1 the slide stays in the presentation but is skipped during the show.
void PptSlideShowTransition::SetHidden(long arg1) const {
    Invoke("Hidden", Automation::CallKind::Put, {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

// Invoked as a method although it only reads, since PowerPoint's Colors takes the 1-based scheme
// index as an argument.
PptRGBColor PptColorScheme::GetColor(long arg1) const {
    return PptRGBColor(Wrap(Invoke("Colors", Automation::CallKind::Call,
                                   {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

long PptColorScheme::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

// Red sits in the lowest byte, then green, then blue: pure red reads 255 and pure blue 16711680
// (255 * 65536). That is the reverse of the RRGGBB order used on web pages.
long PptRGBColor::GetRGB() const {
    return Invoke("RGB", Automation::CallKind::Get, {}).ToLong();
}

// Holds the effects that run in the slide's main order; effects triggered by clicking a particular
// shape live in separate sequences in PowerPoint.
PptSequence PptTimeLine::GetMainSequence() const {
    return PptSequence(Wrap(Invoke("MainSequence", Automation::CallKind::Get, {})));
}

// Positions run from 1 to GetCount() in playing order and shift when an effect is added or
// removed.
PptEffect PptSequence::GetItem(long arg1) const {
    return PptEffect(Wrap(Invoke("Item", Automation::CallKind::Call,
                                 {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

long PptSequence::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

// Passes the effect's own automation object, not the C++ wrapper, so arg1 has to refer to a live
// effect. The second value is the place of the copy: 1 puts it first and moves the others back,
// and PowerPoint takes -1 as the end.
PptEffect PptSequence::Clone(const PptObject& arg1, long arg2) const {
    return PptEffect(Wrap(Invoke(
        "Clone", Automation::CallKind::Call,
        {arg1.GetDispatch().AsArgument(), Automation::Variant::Long(static_cast<std::int32_t>(arg2))})));
}

// PowerPoint returns no object when the shape has no effect in this sequence, so a caller cannot
// count on a match.
PptEffect PptSequence::FindFirstAnimationFor(const PptObject& arg1) const {
    return PptEffect(
        Wrap(Invoke("FindFirstAnimationFor", Automation::CallKind::Call, {arg1.GetDispatch().AsArgument()})));
}

PptShape PptEffect::GetShape() const {
    return PptShape(Wrap(Invoke("Shape", Automation::CallKind::Get, {})));
}

// Moves the effect to another shape. The value written is an object, so it goes through
// GetDispatch().AsArgument() like the arguments of Clone.
void PptEffect::SetShape(const PptObject& arg1) const {
    Invoke("Shape", Automation::CallKind::Put, {arg1.GetDispatch().AsArgument()});
}

// The effect's place in its sequence, which changes as effects before it come or go; do not store
// it as an identifier.
long PptEffect::GetIndex() const {
    return Invoke("Index", Automation::CallKind::Get, {}).ToLong();
}

PptCustomLayout PptCustomLayouts::GetItem(long arg1) const {
    return PptCustomLayout(Wrap(Invoke("Item", Automation::CallKind::Call,
                                       {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

long PptCustomLayouts::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}
