// Inserting a library item's slides and shapes into the running
// presentation program.
#include "Panel/library/ItemNames.h"
#include "Panel/library/LibraryItem.h"
#include "Panel/library/LibraryStrings.h"

#include <cstdio>
#include <random>

namespace DioramixPanel {

using Automation::Dispatch;
using Automation::Variant;

// The item's presentation, open in the program while an item holds it.
struct LibraryItem::HeldPresentation {
    Dispatch presentation;
    ~HeldPresentation() {
        // An exception leaving a destructor would end the program, so a failed close, for instance
        // after the user quit PowerPoint, is swallowed.
        try {
            presentation.Call("Close");
        } catch (const std::exception&) {
        }
    }
};

namespace {

// Steps from an object to one of its object-valued properties, so that a path such as
// ActivePresentation, then Slides, can be written as nested calls.
Dispatch Child(const Dispatch& d, const char* member) {
    return d.Wrap(d.Get(member));
}

// PowerPoint collections count from 1, so the loops here run from 1 to Count inclusive.
Dispatch ItemOf(const Dispatch& collection, long index) {
    return collection.Wrap(collection.Call("Item", {Variant::Long(index)}));
}

void Report(PanelPrompts& prompts, const std::exception& e) {
    prompts.Message(e.what(), PanelPrompts::Icon::Error);
}

} // namespace

bool LibraryItem::OpenPresentation(const std::string& folder, PanelPrompts& prompts) {
    // An item that is open already keeps its presentation, whatever folder is passed now.
    if (presentation_)
        return true;
    const auto path = ItemNames::PathInFolder(folder, GetFileName());
    if (!path)
        return false;
    const Dispatch app = PanelAutomation::GetPowerPointApp();
    if (app.IsEmpty()) {
        prompts.Message(LibraryStrings::NoPowerPoint, PanelPrompts::Icon::Error);
        return false;
    }
    try {
        const Dispatch presentations = Child(app, "Presentations");
        // Read only, untitled, without a window.
        auto held = std::make_shared<HeldPresentation>();
        // The three numbers are Office truth values, -1 for true and 0 for false, in the order
        // read only, untitled, with window.
        held->presentation = presentations.Wrap(presentations.Call(
            "Open", {Variant::Text(*path), Variant::Long(-1), Variant::Long(-1), Variant::Long(0)}));
        // Stored after Open has succeeded, so a non-null pointer means there is a presentation to
        // copy from.
        presentation_ = std::move(held);
    } catch (const std::exception& e) {
        Report(prompts, e);
        return false;
    }
    // The result is not needed: slides are inserted by number, and without names the default slide
    // is still 1.
    ReadSlideNames(*path);
    return true;
}

bool LibraryItem::InsertSlide(int number, long position, PanelPrompts& prompts) {
    const Dispatch app = PanelAutomation::GetPowerPointApp();
    if (app.IsEmpty()) {
        prompts.Message(LibraryStrings::NoPowerPoint, PanelPrompts::Icon::Error);
        return false;
    }
    if (!presentation_)
        return false;
    try {
        const Dispatch slide = ItemOf(Child(presentation_->presentation, "Slides"), number);
        const Dispatch slides = Child(Child(app, "ActivePresentation"), "Slides");
        const long count = slides.Get("Count").ToLong();
        // With five slides, 0 and 9 both become 6, the place after the last one, while 6 itself is
        // accepted as it is.
        if (position < 1 || position > count + 1)
            position = count + 1;
        // A refused copy and an empty result share one message. Errors outside this inner block,
        // such as a missing active presentation, reach the outer handler and show their own text.
        try {
            const Dispatch range =
                slides.Wrap(slides.Call("InsertCopy", {slide.AsArgument(), Variant::Long(position)}));
            if (range.Get("Count").ToLong() > 0)
                return true;
        } catch (const std::exception&) {
        }
        prompts.Message(LibraryStrings::NoNewSlide, PanelPrompts::Icon::Error);
        return false;
    } catch (const std::exception& e) {
        Report(prompts, e);
        return false;
    }
}

int LibraryItem::InsertSlides(const std::vector<int>& numbers, long position, PanelPrompts& prompts) {
    int inserted = 0;
    for (const int number : numbers) {
        // Starting at 3, three slides go to 3, 4 and 5. A start below 1 stays 0 for each of them,
        // because 0 plus one inserted slide would be 1 and send the second slide to the front. The
        // first failure ends the loop, so the user sees one message and the count covers an
        // unbroken run from the start of the list.
        if (!InsertSlide(number, position < 1 ? 0 : position + inserted, prompts))
            break;
        ++inserted;
    }
    return inserted;
}

bool LibraryItem::InsertSlideShapes(int number, PanelPrompts& prompts) {
    const Dispatch app = PanelAutomation::GetPowerPointApp();
    if (app.IsEmpty()) {
        prompts.Message(LibraryStrings::NoPowerPoint, PanelPrompts::Icon::Error);
        return false;
    }
    // The shapes of an earlier pick go first.
    RemoveInsertedShapes();
    // Tested after the removal, so a pick without an open presentation still clears the earlier
    // shapes.
    if (!presentation_)
        return false;
    bool inserted = false;
    try {
        const Dispatch slide = ItemOf(Child(presentation_->presentation, "Slides"), number);
        const Dispatch source = Child(slide, "Shapes");
        const Dispatch shapes = PanelAutomation::GetSlideShapes(app);
        // Without a slide to insert on, or with an empty source slide, nothing is inserted and
        // false is returned without a message.
        if (!shapes.IsEmpty() && source.Get("Count").ToLong() > 0) {
            // All shapes at once, in their order and at their places.
            const Dispatch range =
                shapes.Wrap(shapes.Call("InsertCopy", {source.Wrap(source.Call("Range")).AsArgument()}));
            // Recorded before tagging, so that the handler below can remove the shapes if a later
            // step throws. TagShapes reports its own errors and does not throw them on.
            inserted_.push_back(range);
            TagShapes(range, TrackerTag, GetTrackerId(), prompts);
            shownSlide_ = number;
            inserted = true;
        }
    } catch (const std::exception& e) {
        Report(prompts, e);
        RemoveInsertedShapes();
        inserted = false;
    }
    hasInserted_ = !inserted_.empty();
    return inserted;
}

void LibraryItem::RemoveInsertedShapes() {
    for (const Dispatch& range : inserted_) {
        try {
            // Shape by shape: one the user deleted already does not keep
            // the others.
            for (long i = range.Get("Count").ToLong(); i >= 1; --i) {
                try {
                    ItemOf(range, i).Call("Delete");
                } catch (const std::exception&) {
                }
            }
        } catch (const std::exception&) {
        }
    }
    // The ranges are let go even where a deletion failed, so a second call does not try them
    // again.
    inserted_.clear();
    hasInserted_ = false;
}

bool LibraryItem::HasInsertedShapes() {
    if (!hasInserted_)
        return false;
    for (const Dispatch& range : inserted_) {
        try {
            // The value does not matter; reading it is a probe that throws once the shapes are
            // gone. One failing range makes the answer false, and it stays false until shapes are
            // inserted again.
            range.Get("Visible");
        } catch (const std::exception&) {
            hasInserted_ = false;
            break;
        }
    }
    return hasInserted_;
}

Dispatch LibraryItem::FindInsertedShape(const Dispatch& app, bool leaveSelection,
                                        PanelPrompts& prompts) const {
    // Without an identifier this item has tagged nothing yet, and an empty one would match shapes
    // that lack the tag, since PowerPoint gives empty text for those.
    if (trackerId_.empty())
        return {};
    try {
        const Dispatch shapes = PanelAutomation::GetSlideShapes(app);
        if (shapes.IsEmpty())
            return {};
        for (long i = 1, count = shapes.Get("Count").ToLong(); i <= count; ++i) {
            Dispatch shape = ItemOf(shapes, i);
            const std::string tracker =
                Child(shape, "Tags").Call("Item", {Variant::Text(TrackerTag)}).ToText();
            // The tracker value is shared by the whole inserted range, so the data tag is needed
            // to pick the picture out of it.
            if (tracker != trackerId_ || !PanelAutomation::HasDataTag(shape))
                continue;
            // -1 is the Office value for true and makes this shape replace the current selection.
            if (!leaveSelection)
                shape.Call("Select", {Variant::Long(-1)});
            return shape;
        }
    } catch (const std::exception& e) {
        Report(prompts, e);
    }
    return {};
}

void LibraryItem::TagShapes(const Dispatch& range, const std::string& name, const std::string& value,
                            PanelPrompts& prompts) {
    // An error ends the loop: shapes before the failing one keep their tag, those after it get
    // none.
    try {
        for (long i = 1, count = range.Get("Count").ToLong(); i <= count; ++i)
            Child(ItemOf(range, i), "Tags").Call("Add", {Variant::Text(name), Variant::Text(value)});
    } catch (const std::exception& e) {
        Report(prompts, e);
    }
}

const std::string& LibraryItem::GetTrackerId() {
    if (trackerId_.empty()) {
        std::random_device device;
        // Two 32-bit draws fill the upper and lower half of the 64-bit seed.
        std::mt19937_64 random(device() ^ (static_cast<std::uint64_t>(device()) << 32));
        const std::uint64_t high = random(), low = random();
        char text[40];
        // Lays the bits out as a random (version 4) GUID. The third group keeps 12 random bits
        // behind a 4, so 0xABCD becomes 4BCD; the fourth keeps 14 behind the variant bits, so
        // 0xFFFF becomes BFFF. The text has 38 characters and fits the buffer with its closing
        // zero.
        std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%04X-%012llX}", static_cast<unsigned>(high >> 32),
                      static_cast<unsigned>((high >> 16) & 0xFFFF),
                      static_cast<unsigned>((high & 0x0FFF) | 0x4000),
                      static_cast<unsigned>(((low >> 48) & 0x3FFF) | 0x8000),
                      static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFULL));
        trackerId_ = text;
    }
    return trackerId_;
}

} // namespace DioramixPanel
