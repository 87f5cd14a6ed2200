/*
 * Turns typed calls on the application, its presentations, page setup and designs into automation
 * calls by name. Each method makes one Invoke: Get reads a property, Put writes one, Call runs a
 * method. Objects that come back go through Wrap into their typed wrapper, while plain values are
 * converted with ToLong, ToFloat or ToText. Nothing is cached, so every read asks the host again,
 * and nothing is caught, so a failing call reaches the caller as an exception. Navigation starts
 * at PptApplication and goes down from there.
 */
#include "Server/powerpoint/PptApplicationWrappers.h"

#include "Server/powerpoint/PptShapeWrappers.h"
#include "Server/powerpoint/PptSlideWrappers.h"
#include "Server/powerpoint/PptWindowWrappers.h"

PptPresentations PptApplication::GetPresentations() const {
    return PptPresentations(Wrap(Invoke("Presentations", Automation::CallKind::Get, {})));
}

PptDocumentWindows PptApplication::GetWindows() const {
    return PptDocumentWindows(Wrap(Invoke("Windows", Automation::CallKind::Get, {})));
}

// The host has no active window while no document window is open, and the call then fails.
PptDocumentWindow PptApplication::GetActiveWindow() const {
    return PptDocumentWindow(Wrap(Invoke("ActiveWindow", Automation::CallKind::Get, {})));
}

PptPresentation PptApplication::GetActivePresentation() const {
    return PptPresentation(Wrap(Invoke("ActivePresentation", Automation::CallKind::Get, {})));
}

// The version is text such as "12.0". Compare it as a number: as text, "9.0" sorts after "12.0".
std::string PptApplication::GetVersion() const {
    return Invoke("Version", Automation::CallKind::Get, {}).ToText();
}

PptLanguageSettings PptApplication::GetLanguageSettings() const {
    return PptLanguageSettings(Wrap(Invoke("LanguageSettings", Automation::CallKind::Get, {})));
}

long PptLanguageSettings::GetLanguageID(long arg1) const {
    // Automation's Long has 32 bits while a C++ long may have 64, hence the cast here and in the
    // other methods that pass numbers. Values must fit into 32 bits.
    return Invoke("LanguageID", Automation::CallKind::Get,
                  {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})
        .ToLong();
}

long PptPresentations::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

// The argument says whether the new presentation gets a window; 0 means none.
PptPresentation PptPresentations::Add(long arg1) const {
    return PptPresentation(Wrap(Invoke("Add", Automation::CallKind::Call,
                                       {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

// Item is invoked as a method, not read as a property. Positions start at 1, so the last one
// equals GetCount().
PptPresentation PptPresentations::GetItem(long arg1) const {
    return PptPresentation(Wrap(Invoke("Item", Automation::CallKind::Call,
                                       {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

// The arguments go by position, so their order must stay that of the host's Open: file name, then
// the flags for read-only, untitled and with window. The flags are Office tri-states, -1 for true
// and 0 for false.
PptPresentation PptPresentations::Open(const std::string& arg1, long arg2, long arg3, long arg4) const {
    return PptPresentation(Wrap(
        Invoke("Open", Automation::CallKind::Call,
               {Automation::Variant::Text(arg1), Automation::Variant::Long(static_cast<std::int32_t>(arg2)),
                Automation::Variant::Long(static_cast<std::int32_t>(arg3)),
                Automation::Variant::Long(static_cast<std::int32_t>(arg4))})));
}

PptMaster PptPresentation::GetSlideMaster() const {
    return PptMaster(Wrap(Invoke("SlideMaster", Automation::CallKind::Get, {})));
}

PptMaster PptPresentation::GetTitleMaster() const {
    return PptMaster(Wrap(Invoke("TitleMaster", Automation::CallKind::Get, {})));
}

// The result is an Office tri-state in which true is -1. Test it against 0, not against 1.
long PptPresentation::GetHasTitleMaster() const {
    return Invoke("HasTitleMaster", Automation::CallKind::Get, {}).ToLong();
}

PptSlides PptPresentation::GetSlides() const {
    return PptSlides(Wrap(Invoke("Slides", Automation::CallKind::Get, {})));
}

PptPageSetup PptPresentation::GetPageSetup() const {
    return PptPageSetup(Wrap(Invoke("PageSetup", Automation::CallKind::Get, {})));
}

PptShape PptPresentation::GetDefaultShape() const {
    return PptShape(Wrap(Invoke("DefaultShape", Automation::CallKind::Get, {})));
}

// The full name includes the folder; GetPath gives the folder alone and GetName the file name
// alone.
std::string PptPresentation::GetFullName() const {
    return Invoke("FullName", Automation::CallKind::Get, {}).ToText();
}

// Empty for a presentation that has never been saved.
std::string PptPresentation::GetPath() const {
    return Invoke("Path", Automation::CallKind::Get, {}).ToText();
}

// The host closes without asking about unsaved changes, so a caller that wants them kept must save
// first. The wrapper still refers to the closed presentation afterwards and should be dropped.
void PptPresentation::Close() const {
    Invoke("Close", Automation::CallKind::Call, {});
}

PptDesigns PptPresentation::GetDesigns() const {
    return PptDesigns(Wrap(Invoke("Designs", Automation::CallKind::Get, {})));
}

void PptPresentation::Save() const {
    Invoke("Save", Automation::CallKind::Call, {});
}

// Only the file name is passed, which leaves the file format to the host's default.
void PptPresentation::SaveAs(const std::string& arg1) const {
    Invoke("SaveAs", Automation::CallKind::Call, {Automation::Variant::Text(arg1)});
}

std::string PptPresentation::GetName() const {
    return Invoke("Name", Automation::CallKind::Get, {}).ToText();
}

// Slide sizes are in points, 72 to the inch: a slide 7.5 inches high gives 540.
float PptPageSetup::GetSlideHeight() const {
    return Invoke("SlideHeight", Automation::CallKind::Get, {}).ToFloat();
}

void PptPageSetup::SetSlideHeight(float arg1) const {
    Invoke("SlideHeight", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

float PptPageSetup::GetSlideWidth() const {
    return Invoke("SlideWidth", Automation::CallKind::Get, {}).ToFloat();
}

void PptPageSetup::SetSlideWidth(float arg1) const {
    Invoke("SlideWidth", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

// Takes the number of a preset size, not a measure in points.
void PptPageSetup::SetSlideSize(long arg1) const {
    Invoke("SlideSize", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptPageSetup::GetSlideOrientation() const {
    return Invoke("SlideOrientation", Automation::CallKind::Get, {}).ToLong();
}

PptDesign PptDesigns::GetItem(long arg1) const {
    return PptDesign(Wrap(Invoke("Item", Automation::CallKind::Call,
                                 {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

// The text overload finds a design by name. Both overloads invoke the same Item, and the type of
// the variant tells the host which kind of key it gets.
PptDesign PptDesigns::GetItem(const std::string& arg1) const {
    return PptDesign(Wrap(Invoke("Item", Automation::CallKind::Call, {Automation::Variant::Text(arg1)})));
}

long PptDesigns::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

PptMaster PptDesign::GetSlideMaster() const {
    return PptMaster(Wrap(Invoke("SlideMaster", Automation::CallKind::Get, {})));
}

PptMaster PptDesign::GetTitleMaster() const {
    return PptMaster(Wrap(Invoke("TitleMaster", Automation::CallKind::Get, {})));
}

long PptDesign::GetHasTitleMaster() const {
    return Invoke("HasTitleMaster", Automation::CallKind::Get, {}).ToLong();
}
