// Automation objects of the application, presentations, windows and slides.
#include "Platform/office/ServerObjects.h"
#include "Platform/office/model/Timeline.h"

#include <cmath>

namespace Office {

namespace {

namespace Status = Automation::Status;

// Throws unless the presentation is there and open. Client objects keep a shared pointer, so a
// closed presentation still exists in memory and has to be tested for on each call, not only when
// the object is made. Returning the pointer lets callers fetch and test in one expression.
std::shared_ptr<Presentation> Live(const std::shared_ptr<Presentation>& p) {
    if (!p || !p->IsAlive())
        Fail("The presentation has been closed.");
    return p;
}

std::shared_ptr<ServerObject> PageSetupObject(std::shared_ptr<Presentation> p) {
    return MakeObject("PageSetup", [p](const Call& c, Variant& r) {
        // The result is not needed here; the call is made for its exception when the presentation
        // has been closed.
        Live(p);
        if (c.Get("SlideWidth"))
            r = Variant::Double(p->SlideWidth());
        else if (c.Get("SlideHeight"))
            r = Variant::Double(p->SlideHeight());
        else if (c.Put("SlideWidth"))
            p->SetSlideSize(c.Value().ToDouble(), p->SlideHeight());
        else if (c.Put("SlideHeight"))
            p->SetSlideSize(p->SlideWidth(), c.Value().ToDouble());
        else if (c.Put("SlideSize")) {
            // Size 1 sets 720 by 540 points. Size 7 stands for a size given by width and height,
            // so it is accepted and changes nothing. Other numbers fail. Reading works back from
            // the measures with a tolerance of 0.01: 720 by 540 reads as 1, 960 by 540 as 7. A
            // square slide reads as orientation 1, since 2 needs a height greater than the width.
            const int size = c.Value().ToLong();
            if (size == 1)
                p->SetSlideSize(720, 540);
            else if (size != 7)
                Fail("The slide size " + std::to_string(size) + " is not available.");
        } else if (c.Get("SlideSize"))
            r = Variant::Long(
                std::fabs(p->SlideWidth() - 720) < 0.01 && std::fabs(p->SlideHeight() - 540) < 0.01 ? 1 : 7);
        else if (c.Get("SlideOrientation"))
            r = Variant::Long(p->SlideHeight() > p->SlideWidth() ? 2 : 1);
        else
            return false;
        return true;
    });
}

// Gives a master's eight scheme colours by position. The order of the names is the numbering
// clients use: 1 is "bg1", 5 is "accent1" and 8 is "folHlink", so entries must not be reordered.
std::shared_ptr<ServerObject> ColorSchemeObject(std::shared_ptr<SlideBase> master) {
    return MakeObject("ColorScheme", [master](const Call& c, Variant& r) {
        static const char* const names[] = {"bg1",     "tx1",     "bg2",   "tx2",
                                            "accent1", "accent2", "hlink", "folHlink"};
        if (c.Get("Count"))
            r = Variant::Long(8);
        else if (c.Method("Colors") || c.Method("Item")) {
            // The index is checked against the fixed table, so names[i - 1] stays within its eight
            // entries.
            const int i = c.Arg(0).ToLong();
            if (i < 1 || i > 8)
                OutOfRange(i, 8);
            master->Owner();
            // The colour is worked out now and captured as a number. An RGBColor object already
            // handed out therefore keeps its value when the master's colours change later; a
            // client has to ask for Colors again.
            const std::uint32_t rgb = RgbToColorRef(master->SchemeRgb(names[i - 1]));
            r = c.Object(MakeObject("RGBColor", [rgb](const Call& cc, Variant& rr) {
                if (!cc.Get("RGB"))
                    return false;
                rr = Variant::Long(static_cast<std::int32_t>(rgb));
                return true;
            }));
        } else
            return false;
        return true;
    });
}

// One effect of a main sequence.
class EffectObject : public ServerObject {
public:
    // The node is a pugixml handle that does not own its element. The shared sequence is kept
    // beside it because every member works through the sequence.
    EffectObject(std::shared_ptr<MainSequence> sequence, pugi::xml_node effect)
        : sequence_(std::move(sequence)), effect_(effect) {}
    const char* TypeName() const override { return "Effect"; }
    bool Invoke(const Call& c, Variant& r) override {
        // Positions in a sequence count from 1, so 0 means the effect is no longer in it. Testing
        // first keeps the members below from working on a removed effect.
        if (sequence_->IndexOf(effect_) == 0)
            Fail("The effect has been removed.");
        if (c.Get("Index"))
            r = Variant::Long(sequence_->IndexOf(effect_));
        else if (c.Get("Shape"))
            r = c.Object(MakeShapeObject(sequence_->ShapeOf(effect_)));
        else if (c.Put("Shape")) {
            // The value put is a handle, resolved through the server's table. ShapeOf gives
            // nothing for an object that does not stand for a shape, which is reported as a type
            // mismatch.
            auto shape = ShapeOf(c.server.Find(c.Value().ToObject()));
            if (!shape)
                throw Automation::DispatchException("A shape is expected.", Status::TypeMismatch);
            sequence_->SetShape(effect_, *shape);
        } else
            return false;
        return true;
    }
    // For Clone in SequenceObject, which needs the element behind another effect's handle.
    pugi::xml_node Node() const { return effect_; }

private:
    std::shared_ptr<MainSequence> sequence_;
    pugi::xml_node effect_;
};

// The effects of one main sequence. EffectObjects are made on request and share this sequence, so
// asking twice for the same item gives two handles to one effect.
std::shared_ptr<ServerObject> SequenceObject(std::shared_ptr<MainSequence> sequence) {
    return MakeObject("Sequence", [sequence](const Call& c, Variant& r) {
        // Wraps an element and publishes it in one step. It captures by reference, which is enough
        // as it is used only during this call.
        auto effect = [&](pugi::xml_node e) { return c.Object(std::make_shared<EffectObject>(sequence, e)); };
        if (c.Get("Count"))
            r = Variant::Long(sequence->Count());
        else if (c.Method("Item")) {
            const int i = c.Arg(0).ToLong();
            // Count is asked for again on each call because effects can be added or removed
            // between calls.
            if (i < 1 || i > sequence->Count())
                OutOfRange(i, sequence->Count());
            r = effect(sequence->Item(i));
        } else if (c.Method("FindFirstAnimationFor")) {
            auto shape = ShapeOf(c.server.Find(c.Arg(0).ToObject()));
            if (!shape)
                throw Automation::DispatchException("A shape is expected.", Status::TypeMismatch);
            pugi::xml_node e = sequence->FindFirstFor(*shape);
            // A shape without animation is a normal answer, not an error: an empty node becomes an
            // empty value.
            r = e ? effect(e) : Variant();
        } else if (c.Method("Clone")) {
            // The argument must be an effect published by this server. Without a second argument
            // the position is passed on as -1.
            auto source = std::dynamic_pointer_cast<EffectObject>(c.server.Find(c.Arg(0).ToObject()));
            if (!source)
                throw Automation::DispatchException("An effect is expected.", Status::TypeMismatch);
            r = effect(sequence->Clone(source->Node(), c.Has(1) ? c.Arg(1).ToLong() : -1));
        } else
            return false;
        return true;
    });
}

// One class answers for slides, layouts and masters, and the kind of the SlideBase decides which
// members exist. A branch whose kind test fails falls through to the final false, so the client is
// told that, say, a Master has no member Duplicate.
class SlideObject : public ServerObject {
public:
    explicit SlideObject(std::shared_ptr<SlideBase> s) : s_(std::move(s)) {}
    const char* TypeName() const override {
        return s_->Kind() == SlideKind::Slide    ? "Slide"
               : s_->Kind() == SlideKind::Master ? "Master"
                                                 : "CustomLayout";
    }
    bool Invoke(const Call& c, Variant& r) override {
        Presentation& p = s_->Owner();
        const bool slide = s_->Kind() == SlideKind::Slide;
        if (c.Get("Shapes"))
            r = c.Object(MakeShapesObject(s_));
        else if (c.Get("Name"))
            r = Variant::Text(s_->Name());
        else if (c.Get("Tags")) {
            // The lambda captures a local copy of the pointer. Capturing `s_` would really capture
            // `this`, and the Tags object may outlive this handle, which the client can release
            // first.
            auto s = s_;
            r = c.Object(MakeTagsObject([s] { return s->Tags(); }));
        } else if (c.Put("Name"))
            s_->SetName(c.Value().ToText());
        else if (c.Get("Background"))
            r = c.Object(MakeBackgroundObject(s_));
        else if (c.Get("SlideID") && slide)
            r = Variant::Long(static_cast<std::int32_t>(p.SlideId(*s_)));
        else if (c.Get("SlideIndex") || c.Get("SlideNumber")) {
            // Unlike the members guarded by a kind test, these two exist for all kinds but fail
            // with their own message when there is no position to give. Layouts take this path as
            // well as masters.
            if (!slide)
                Fail("SlideIndex is not available for a master.");
            r = Variant::Long(p.IndexOf(*s_));
        } else if (c.Get("SlideShowTransition") && slide) {
            // Copied for the same reason as for Tags: the transition object must not depend on
            // this SlideObject still existing.
            auto s = s_;
            r = c.Object(MakeObject("SlideShowTransition", [s](const Call& cc, Variant& rr) {
                if (cc.Get("Hidden"))
                    rr = Bool(s->Owner().IsHidden(*s));
                else if (cc.Put("Hidden"))
                    s->Owner().SetHidden(*s, cc.Value().ToLong() != 0);
                else
                    return false;
                return true;
            }));
        } else if (c.Method("Duplicate") && slide) {
            // The client gets a handle to the new slide; this handle keeps standing for the
            // original.
            auto copy = p.DuplicateSlide(*s_);
            r = c.Object(MakeSlideObject(copy));
        } else if (c.Method("Delete") && slide)
            p.DeleteSlide(*s_);
        else if (c.Method("MoveTo") && slide)
            p.MoveSlide(*s_, c.Arg(0).ToLong());
        else if (c.Get("DisplayMasterShapes"))
            r = Bool(std::string_view(s_->Root().attribute("showMasterSp").value()) != "0");
        else if (c.Put("DisplayMasterShapes")) {
            if (c.Value().ToLong() != 0)
                RemoveAttr(s_->Root(), "showMasterSp");
            else
                SetAttr(s_->Root(), "showMasterSp", "0");
            // The XML was edited directly and not through a method of the slide, so the change has
            // to be reported by hand.
            s_->Changed();
        } else if (c.Get("FollowMasterBackground") && s_->Kind() != SlideKind::Master)
            r = Bool(!s_->Root().child("p:cSld").child("p:bg"));
        else if (c.Put("FollowMasterBackground") && s_->Kind() != SlideKind::Master) {
            const bool follow = c.Value().ToLong() != 0;
            pugi::xml_node cSld = s_->Root().child("p:cSld");
            // Following means dropping the slide's own background. To stop following, the slide
            // needs one of its own, so a solid fill is made; a background already present is left
            // as it is. The null in FormatTarget means that no shape is meant but the slide
            // itself.
            if (follow)
                RemoveChildren(cSld, {"p:bg"});
            else if (!cSld.child("p:bg"))
                FillAccess(FormatTarget{nullptr, s_}).MakeSolid();
            s_->Changed();
        } else if ((c.Get("Master") || c.Get("SlideMaster")) && s_->Kind() != SlideKind::Master)
            r = c.Object(MakeSlideObject(s_->Master()));
        else if (c.Get("SlideMaster"))
            r = c.Object(MakeSlideObject(s_)); // a master answering as its design
        else if (c.Get("Design"))
            r = c.Object(MakeSlideObject(s_->Master())); // a design answers as its master
        else if (c.Get("CustomLayout") && slide)
            r = c.Object(s_->Parent() ? MakeSlideObject(s_->Parent()) : nullptr);
        else if (c.Get("ColorScheme"))
            r = c.Object(ColorSchemeObject(s_->Master()));
        else if (c.Get("TitleMaster"))
            r = Variant();
        else if (c.Get("HasTitleMaster"))
            r = Bool(false);
        else if (c.Get("CustomLayouts") && s_->Kind() == SlideKind::Master) {
            // The list is captured by value: a CustomLayouts object shows the layouts as they were
            // when it was asked for, and a client has to fetch it anew to see later ones.
            auto layouts = p.LayoutsOf(*s_);
            r = c.Object(MakeObject("CustomLayouts", [layouts](const Call& cc, Variant& rr) {
                if (cc.Get("Count"))
                    rr = Variant::Long(static_cast<int>(layouts.size()));
                else if (cc.Method("Item")) {
                    rr = cc.Object(
                        MakeSlideObject(layouts[ItemIndex(cc.Arg(0), static_cast<int>(layouts.size()))]));
                } else
                    return false;
                return true;
            }));
        } else if (c.Method("Export")) {
            // Rendering is an optional service of the application. Without it the call fails with
            // a message instead of returning as if a picture had been written.
            const auto& exporter = c.server.GetApplication()->exporter;
            if (!exporter)
                Fail("Pictures of slides cannot be made here: there is no renderer.");
            // Width and height are optional and go to the exporter as 0 when left out.
            const int w = c.Has(2) ? c.Arg(2).ToLong() : 0, h = c.Has(3) ? c.Arg(3).ToLong() : 0;
            exporter->ExportSlide(*s_, c.Arg(0).ToText(), c.Arg(1).ToText(), w, h);
        } else if (c.Get("TimeLine")) {
            // Made once per TimeLine object and shared by the Sequence objects asked from it, and
            // through them by their effects.
            auto sequence = std::make_shared<MainSequence>(s_);
            r = c.Object(MakeObject("TimeLine", [sequence](const Call& cc, Variant& rr) {
                if (!cc.Get("MainSequence"))
                    return false;
                rr = cc.Object(SequenceObject(sequence));
                return true;
            }));
        } else
            return false;
        return true;
    }
    // Public because SlidesOf reads it to get from a client's object back to the slide.
    std::shared_ptr<SlideBase> s_;
};

// The slides of one presentation. Nothing is cached, so Count and positions are those of the
// moment of each call.
std::shared_ptr<ServerObject> SlidesObject(std::shared_ptr<Presentation> p) {
    return MakeObject("Slides", [p](const Call& c, Variant& r) {
        Live(p);
        if (c.Get("Count"))
            r = Variant::Long(p->SlideCount());
        else if (c.Method("Item")) {
            const Variant& index = c.Arg(0);
            // A text is taken as a name even if it looks like a number. The comparison is exact,
            // case included, and with several slides of one name the first in order wins.
            if (index.GetType() == Variant::Type::Text) {
                for (int i = 1; i <= p->SlideCount(); ++i)
                    if (p->SlideAt(i)->Name() == index.ToText()) {
                        r = c.Object(MakeSlideObject(p->SlideAt(i)));
                        return true;
                    }
                // Thrown as a DispatchException to report an invalid argument; Fail would reach
                // the client as a general exception status.
                throw Automation::DispatchException("No slide is named \"" + index.ToText() + "\".",
                                                    Status::InvalidArgument);
            }
            const int i = index.ToLong();
            if (i < 1 || i > p->SlideCount())
                OutOfRange(i, p->SlideCount());
            r = c.Object(MakeSlideObject(p->SlideAt(i)));
        } else if (c.Method("FindBySlideID")) {
            // Ids are unsigned in the model but travel as signed numbers; this cast undoes the one
            // made when SlideID was read.
            auto s = p->FindSlideById(static_cast<std::uint32_t>(c.Arg(0).ToLong()));
            if (!s)
                throw Automation::DispatchException("No slide has the id " + c.Arg(0).ToText() + ".",
                                                    Status::InvalidArgument);
            r = c.Object(MakeSlideObject(s));
        } else if (c.Method("Add"))
            r = c.Object(MakeSlideObject(p->AddSlide(c.Arg(0).ToLong(), c.Arg(1).ToLong())));
        else if (c.Method("InsertCopy")) {
            // InsertCopy(slide, index): a copy of a slide of any
            // open presentation at index, without the clipboard.
            const auto sources = SlidesOf(c.server.Find(c.Arg(0).ToObject()));
            if (sources.empty())
                Fail("InsertCopy needs a slide.");
            // The index names the place the copy will have, so one past the end is valid and is
            // the default. With five slides, 1 to 6 are accepted and a left-out index appends as
            // slide 6.
            int index = c.Has(1) ? c.Arg(1).ToLong() : p->SlideCount() + 1;
            if (index < 1 || index > p->SlideCount() + 1)
                OutOfRange(index, p->SlideCount() + 1);
            std::vector<std::shared_ptr<SlideBase>> copies;
            // Raising the index after each insertion keeps copies in the order of their sources:
            // two inserted at 3 would become slides 3 and 4.
            for (const auto& source : sources)
                copies.push_back(p->InsertSlideCopy(*source, index++));
            // The answer is a SlideRange even for a single copy, so clients reach the slide
            // through Item(1).
            r = c.Object(MakeSlideRangeObject(copies));
        } else
            return false;
        return true;
    });
}

// A design has no object of its own here. Designs lists the masters, and an item is the master's
// SlideObject, which answers Design, SlideMaster and the other members expected of it.
std::shared_ptr<ServerObject> DesignsObject(std::shared_ptr<Presentation> p) {
    return MakeObject("Designs", [p](const Call& c, Variant& r) {
        Live(p);
        const int count = static_cast<int>(p->Masters().size());
        if (c.Get("Count"))
            r = Variant::Long(count);
        else if (c.Method("Item")) {
            const size_t i = ItemIndex(c.Arg(0), count);
            r = c.Object(MakeSlideObject(p->Masters()[i]));
        } else
            return false;
        return true;
    });
}

std::shared_ptr<ServerObject> PresentationObject(std::shared_ptr<Application> app,
                                                 std::shared_ptr<Presentation> p);

// What is selected in a window. The state lives in the DocumentWindow, so Selection objects taken
// at different times all show the current selection.
std::shared_ptr<ServerObject> SelectionObject(std::shared_ptr<Application> app,
                                              std::shared_ptr<DocumentWindow> w) {
    return MakeObject("Selection", [app, w](const Call& c, Variant& r) {
        // Shapes may have been deleted since they were selected. Removing them before any member
        // runs, and falling back to type 0 when none is left, keeps the rule the branches below
        // rely on: a type of 2 or more means at least one living shape.
        std::erase_if(w->selectedShapes, [](const auto& s) { return !s->IsAlive(); });
        if (w->selectedShapes.empty() && w->selectionType >= 2)
            w->selectionType = 0;
        if (c.Method("Unselect"))
            app->Unselect(w);
        else if (c.Get("Type"))
            r = Variant::Long(w->selectionType);
        else if (c.Get("ShapeRange")) {
            if (w->selectionType < 2)
                Fail("Nothing is selected.");
            // Type 3, a text selection, passes the test too, and then gives the shape that holds
            // the text.
            r = c.Object(MakeShapeRangeObject(w->selectedShapes));
        } else if (c.Get("SlideRange")) {
            // The slide shown: the slide view has no slide selection of its own.
            auto p = Live(w->presentation);
            // The empty presentation must be ruled out before std::clamp, whose upper bound may
            // not be below its lower one. With five slides, a stored index of 0 gives slide 1 and
            // an index of 9 gives slide 5.
            if (w->viewType == 2 || p->SlideCount() == 0)
                Fail("No slide is selected.");
            r = c.Object(MakeSlideRangeObject({p->SlideAt(std::clamp(w->slideIndex, 1, p->SlideCount()))}));
        } else if (c.Get("TextRange")) {
            if (w->selectionType != 3)
                Fail("No text is selected.");
            // The whole text of the first selected shape, not a part of it. front() is valid
            // because the cleanup above leaves no type 3 without a shape.
            r = c.Object(MakeTextRangeObject(TextRange::Whole(w->selectedShapes.front())));
        } else
            return false;
        return true;
    });
}

std::shared_ptr<ServerObject> ViewObject(std::shared_ptr<Application> app,
                                         std::shared_ptr<DocumentWindow> w) {
    return MakeObject("View", [app, w](const Call& c, Variant& r) {
        // Fetched on each call, so a View object kept by a client fails with a clear message once
        // the window's presentation is closed.
        auto p = Live(w->presentation);
        if (c.Get("Slide")) {
            // View type 2 shows the master, so the "slide" is the first master of the
            // presentation.
            if (w->viewType == 2)
                r = c.Object(MakeSlideObject(p->Masters().front()));
            else {
                // The inner max keeps the bounds in order when there are no slides: the range is
                // then 1 to 1, and the null test below turns a missing slide into an empty value.
                auto s = p->SlideAt(std::clamp(w->slideIndex, 1, std::max(1, p->SlideCount())));
                r = c.Object(s ? MakeSlideObject(s) : nullptr);
            }
        } else if (c.Method("GotoSlide")) {
            const int i = c.Arg(0).ToLong();
            // Out-of-range numbers are refused here, unlike the stored index, which is clamped
            // when read.
            if (i < 1 || i > p->SlideCount())
                OutOfRange(i, p->SlideCount());
            app->GotoSlide(w, i);
        } else if (c.Get("Type"))
            r = Variant::Long(w->viewType);
        else if (c.Get("Zoom"))
            r = Variant::Long(static_cast<std::int32_t>(std::lround(w->zoom * 100.0)));
        else if (c.Put("Zoom")) {
            // The window keeps a factor, clients see whole percent: 75 is stored as 0.75 and read
            // back as 75. The limits 10 and 400 are themselves allowed.
            const int percent = c.Value().ToLong();
            if (percent < 10 || percent > 400)
                Fail("The zoom must lie between 10 and 400.");
            w->zoom = percent / 100.0;
        } else
            return false;
        return true;
    });
}

std::shared_ptr<ServerObject> WindowObject(std::shared_ptr<Application> app,
                                           std::shared_ptr<DocumentWindow> w) {
    return MakeObject("DocumentWindow", [app, w](const Call& c, Variant& r) {
        // Pane `index` (1-based) of the window's view.
        auto pane = [w](int index) {
            // A pane object remembers only its number. What the pane shows is looked up again on
            // each call, because the view type may have changed since.
            return MakeObject("Pane", [w, index](const Call& cc, Variant& rr) {
                const std::vector<int> types = PaneViewTypes(w->viewType);
                // A view with fewer panes makes a higher number meaningless. The test also guards
                // the access types[index - 1] below; the number was at least 1 when the pane was
                // made.
                if (index > static_cast<int>(types.size()))
                    Fail("The pane is no longer part of the window's view.");
                if (cc.Method("Activate"))
                    w->activePane = index;
                else if (cc.Get("ViewType"))
                    rr = Variant::Long(types[static_cast<std::size_t>(index - 1)]);
                else if (cc.Get("Active"))
                    rr = Bool(ActivePaneIndex(*w) == index);
                else
                    return false;
                return true;
            });
        };
        if (c.Get("Selection"))
            r = c.Object(SelectionObject(app, w));
        else if (c.Get("View"))
            r = c.Object(ViewObject(app, w));
        else if (c.Get("ActivePane"))
            r = c.Object(pane(ActivePaneIndex(*w)));
        else if (c.Get("Panes")) {
            // The helper is captured by value, since the Panes object lives on after this call has
            // returned.
            r = c.Object(MakeObject("Panes", [w, pane](const Call& cc, Variant& rr) {
                const int count = static_cast<int>(PaneViewTypes(w->viewType).size());
                if (cc.Get("Count"))
                    rr = Variant::Long(count);
                else if (cc.Method("Item")) {
                    const int index = cc.Arg(0).ToLong();
                    if (index < 1 || index > count)
                        OutOfRange(index, count);
                    rr = cc.Object(pane(index));
                } else
                    return false;
                return true;
            }));
        } else if (c.Method("PointsToScreenPixelsX"))
            r = Variant::Long(static_cast<std::int32_t>(
                std::lround(w->originX + c.Arg(0).ToDouble() * w->zoom * 96.0 / 72.0)));
        else if (c.Method("PointsToScreenPixelsY"))
            r = Variant::Long(static_cast<std::int32_t>(
                std::lround(w->originY + c.Arg(0).ToDouble() * w->zoom * 96.0 / 72.0)));
        else if (c.Get("Left"))
            r = Variant::Double(w->originX * 72.0 / 96.0);
        else if (c.Get("Top"))
            r = Variant::Double(w->originY * 72.0 / 96.0);
        // The slide's top-left corner stands at the window's position; a
        // window on the screen keeps its own.
        else if (c.Put("Left")) {
            // For a window on the screen the put succeeds without effect, so clients that place
            // their windows go on running.
            if (!w->shownOnScreen)
                w->originX = c.Value().ToDouble() * 96.0 / 72.0;
        } else if (c.Put("Top")) {
            if (!w->shownOnScreen)
                w->originY = c.Value().ToDouble() * 96.0 / 72.0;
        } else if (c.Get("ViewType"))
            r = Variant::Long(w->viewType);
        else if (c.Put("ViewType")) {
            // Only the view types 1, 2 and 9 are accepted. The change goes through the application
            // and not straight into the window.
            const int v = c.Value().ToLong();
            if (v != 1 && v != 2 && v != 9)
                Fail("The view type " + std::to_string(v) + " is not available.");
            app->SetViewType(w, v);
        } else if (c.Get("Presentation"))
            r = c.Object(PresentationObject(app, w->presentation));
        else if (c.Method("Activate"))
            app->Activate(w);
        // The host's own: a double-click on the selection, as the user makes
        // it (its control commands use it); true when a listener cancelled
        // the program's own action.
        else if (c.Method("DoubleClick"))
            r = Bool(app->events.WindowBeforeDoubleClick(w));
        else
            return false;
        return true;
    });
}

// The members of one open presentation. It is declared earlier because WindowObject and this
// function are defined apart while a window has to hand out its presentation.
std::shared_ptr<ServerObject> PresentationObject(std::shared_ptr<Application> app,
                                                 std::shared_ptr<Presentation> p) {
    return MakeObject("Presentation", [app, p](const Call& c, Variant& r) {
        // Comes first so that after Close each further call on this or another handle to the
        // presentation fails, Name and Path included.
        Live(p);
        if (c.Get("Slides"))
            r = c.Object(SlidesObject(p));
        else if (c.Get("SlideMaster"))
            r = c.Object(MakeSlideObject(p->Masters().front()));
        else if (c.Get("TitleMaster"))
            r = Variant();
        else if (c.Get("HasTitleMaster"))
            r = Bool(false);
        else if (c.Get("PageSetup"))
            r = c.Object(PageSetupObject(p));
        else if (c.Get("Designs"))
            r = c.Object(DesignsObject(p));
        else if (c.Get("DefaultShape"))
            r = Variant();
        else if (c.Get("FullName"))
            r = Variant::Text(p->FullName());
        else if (c.Get("Tags"))
            r = c.Object(MakeTagsObject([p] { return p->Tags(); }));
        else if (c.Get("Path"))
            r = Variant::Text(p->Folder());
        else if (c.Get("Name"))
            r = Variant::Text(p->Name());
        else if (c.Method("Close"))
            app->Close(p);
        else if (c.Method("Save"))
            p->Save();
        else if (c.Method("SaveAs"))
            p->SaveAs(c.Arg(0).ToText());
        else
            return false;
        return true;
    });
}

// An add-in by its position (from 1) or program identifier.
size_t AddInIndex(const Application& app, const Variant& which) {
    const int count = static_cast<int>(app.addIns.size());
    // Text is compared with the identifiers exactly and does not fall back to a position: an
    // unknown identifier fails, and as Fail throws, ItemIndex is reached only for other types. The
    // result counts from 0 in both cases.
    if (which.GetType() == Variant::Type::Text) {
        for (size_t i = 0; i < app.addIns.size(); ++i)
            if (app.addIns[i].progId == which.ToText())
                return i;
        Fail("No add-in is registered as \"" + which.ToText() + "\".");
    }
    return ItemIndex(which, count);
}

// An add-in remembered by its offset in the application's list, not by reference, since a
// reference into a vector breaks when the vector grows.
std::shared_ptr<ServerObject> AddInObject(std::shared_ptr<Application> app, size_t index) {
    return MakeObject("COMAddIn", [app, index](const Call& c, Variant& r) {
        // The list may have become shorter since the object was made, so the offset is tested
        // before it is used.
        if (index >= app->addIns.size())
            Fail("The add-in is no longer registered.");
        Application::AddIn& addIn = app->addIns[index];
        if (c.Get("ProgId"))
            r = Variant::Text(addIn.progId);
        else if (c.Get("Description"))
            r = Variant::Text(addIn.description);
        else if (c.Get("Connect"))
            r = Bool(addIn.connected);
        else if (c.Put("Connect")) {
            const bool connect = c.Value().ToLong() != 0;
            // A real change is left to the application's callback when there is one, and the flag
            // is not written here, so what Connect reads afterwards is what the callback has made
            // of it. Without a callback the flag is simply stored. Putting the present state again
            // does not call it.
            if (connect != addIn.connected && app->connectAddIn)
                app->connectAddIn(index, connect);
            else
                addIn.connected = connect;
        } else
            return false;
        return true;
    });
}

// The root object, from which clients reach all others. It holds no state beyond the application,
// and the collections it hands out read the application's lists afresh on each call.
class ApplicationObject : public ServerObject {
public:
    explicit ApplicationObject(std::shared_ptr<Application> app) : app_(std::move(app)) {}
    const char* TypeName() const override { return "Application"; }
    bool Invoke(const Call& c, Variant& r) override {
        // A local copy for the lambdas below, which may outlive this object and so must not
        // capture `this`.
        auto app = app_;
        auto& frame = app->frame;
        if (c.Get("Version"))
            r = Variant::Text(app->version);
        else if (c.Get("Name"))
            r = Variant::Text(app->name);
        else if (c.Get("Left"))
            r = Variant::Double(frame.left);
        else if (c.Get("Top"))
            r = Variant::Double(frame.top);
        else if (c.Get("Width"))
            r = Variant::Double(frame.width);
        else if (c.Get("Height"))
            r = Variant::Double(frame.height);
        else if (c.Get("WindowState"))
            r = Variant::Long(frame.state);
        else if (c.Put("Left") || c.Put("Top") || c.Put("Width") || c.Put("Height") || c.Put("WindowState")) {
            // WindowState is a whole number from 1 to 3; the four measures share the other branch.
            if (c.Put("WindowState")) {
                const int state = c.Value().ToLong();
                if (state < 1 || state > 3)
                    Fail("The window state " + std::to_string(state) + " is not available.");
                frame.state = state;
            } else {
                const double v = c.Value().ToDouble();
                // Written as a negated range so that NaN, for which every comparison is false, is
                // refused as well. A Left of -500 is fine, as a window may lie partly off the
                // screen, while a Width of 0.5 is too small.
                if (!(v > -1e5 && v < 1e5) || ((c.Put("Width") || c.Put("Height")) && v < 1))
                    Fail("The frame cannot take that size or place.");
                (c.Put("Left")    ? frame.left
                 : c.Put("Top")   ? frame.top
                 : c.Put("Width") ? frame.width
                                  : frame.height) = v;
            }
            // Called once the new value is stored, so the callback finds the complete frame. A
            // refused value has already thrown and does not get here.
            if (app->frameSet)
                app->frameSet();
        } else if (c.Method("Quit"))
            app->quitRequested = true;
        else if (c.Get("Visible"))
            r = Bool(true);
        else if (c.Put("Visible")) {
            // The program is always shown: nothing to change.
        } else if (c.Get("LanguageSettings"))
            r = c.Object(MakeObject("LanguageSettings", [app](const Call& cc, Variant& rr) {
                if (!cc.Method("LanguageID"))
                    return false;
                // The same number is returned whatever argument is given.
                rr = Variant::Long(app->languageId);
                return true;
            }));
        else if (c.Get("ActivePresentation")) {
            auto p = app->ActivePresentation();
            // Having nothing open is an error to the client and not an empty value, so a script
            // stops here with a message instead of at its next member call.
            if (!p)
                Fail("No presentation is open.");
            r = c.Object(PresentationObject(app, p));
        } else if (c.Get("ActiveWindow")) {
            auto w = app->ActiveWindow();
            if (!w)
                Fail("No document window is open.");
            r = c.Object(WindowObject(app, w));
        } else if (c.Get("Windows"))
            r = c.Object(MakeObject("DocumentWindows", [app](const Call& cc, Variant& rr) {
                // Positions follow the application's list of windows at the moment of the call, so
                // they may shift as windows open and close.
                const int count = static_cast<int>(app->windows.size());
                if (cc.Get("Count"))
                    rr = Variant::Long(count);
                else if (cc.Method("Item")) {
                    const size_t i = ItemIndex(cc.Arg(0), count);
                    rr = cc.Object(WindowObject(app, app->windows[i]));
                } else
                    return false;
                return true;
            }));
        else if (c.Get("CommandBars"))
            r = c.Object(MakeCommandBarsObject(app));
        else if (c.Get("COMAddIns"))
            r = c.Object(MakeObject("COMAddIns", [app](const Call& cc, Variant& rr) {
                const int count = static_cast<int>(app->addIns.size());
                if (cc.Get("Count"))
                    rr = Variant::Long(count);
                else if (cc.Method("Item"))
                    rr = cc.Object(AddInObject(app, AddInIndex(*app, cc.Arg(0))));
                else
                    return false;
                return true;
            }));
        else if (c.Get("Presentations"))
            r = c.Object(MakeObject("Presentations", [app](const Call& cc, Variant& rr) {
                const int count = static_cast<int>(app->presentations.size());
                if (cc.Get("Count"))
                    rr = Variant::Long(count);
                else if (cc.Method("Item")) {
                    const size_t i = ItemIndex(cc.Arg(0), count);
                    rr = cc.Object(PresentationObject(app, app->presentations[i]));
                } else if (cc.Method("Add"))
                    rr = cc.Object(PresentationObject(app, app->Add(!cc.Has(0) || cc.Arg(0).ToLong() != 0)));
                else if (cc.Method("Open"))
                    rr = cc.Object(PresentationObject(
                        app, app->Open(cc.Arg(0).ToText(), !cc.Has(3) || cc.Arg(3).ToLong() != 0)));
                else
                    return false;
                return true;
            }));
        else
            return false;
        return true;
    }

private:
    std::shared_ptr<Application> app_;
};

} // namespace

// This function and the next ones give other source files access to builders that are private to
// this one.
std::shared_ptr<ServerObject> MakePresentationObject(std::shared_ptr<Application> app,
                                                     std::shared_ptr<Presentation> presentation) {
    return PresentationObject(std::move(app), std::move(presentation));
}

std::shared_ptr<ServerObject> MakeWindowObject(std::shared_ptr<Application> app,
                                               std::shared_ptr<DocumentWindow> window) {
    return WindowObject(std::move(app), std::move(window));
}

std::shared_ptr<ServerObject> MakeSelectionObject(std::shared_ptr<Application> app,
                                                  std::shared_ptr<DocumentWindow> window) {
    return SelectionObject(std::move(app), std::move(window));
}

// `index` counts from 0, unlike the positions clients use. It is not tested here but on each call
// to the object.
std::shared_ptr<ServerObject> MakeAddInObject(std::shared_ptr<Application> app, size_t index) {
    return AddInObject(std::move(app), index);
}

std::shared_ptr<ServerObject> MakeApplicationObject(std::shared_ptr<Application> app) {
    return std::make_shared<ApplicationObject>(std::move(app));
}

// Null goes in and null comes out, which Call::Object turns into an empty value; callers can
// therefore wrap a slide that may not exist without testing it.
std::shared_ptr<ServerObject> MakeSlideObject(std::shared_ptr<SlideBase> slide) {
    return slide ? std::make_shared<SlideObject>(std::move(slide)) : nullptr;
}

// A fixed list of slides, copied when the range is made. Slides added to the presentation later do
// not appear in it, and Count does not drop when one of them is deleted.
std::shared_ptr<ServerObject> MakeSlideRangeObject(std::vector<std::shared_ptr<SlideBase>> slides) {
    return MakeObject("SlideRange", [slides](const Call& c, Variant& r) {
        const int count = static_cast<int>(slides.size());
        if (c.Get("Count"))
            r = Variant::Long(count);
        else if (c.Method("Item"))
            r = c.Object(MakeSlideObject(slides[ItemIndex(c.Arg(0), count)]));
        else
            return false;
        return true;
    });
}

// The way back from a client's object to the model. The answer is one slide or none: null, other
// objects, layouts and masters give an empty list, so callers test for empty and need no kind test
// of their own.
std::vector<std::shared_ptr<SlideBase>> SlidesOf(const std::shared_ptr<ServerObject>& object) {
    if (auto s = std::dynamic_pointer_cast<SlideObject>(object); s && s->s_->Kind() == SlideKind::Slide)
        return {s->s_};
    return {};
}

std::shared_ptr<ServerObject> MakeBackgroundObject(std::shared_ptr<SlideBase> slide) {
    // The background presents itself as a ShapeRange but knows a single member, Fill. Its target
    // has no shape, only the slide, the same form that FollowMasterBackground uses to make a
    // background.
    return MakeObject("ShapeRange", [slide](const Call& c, Variant& r) {
        slide->Owner();
        if (!c.Get("Fill"))
            return false;
        r = c.Object(MakeFillObject(FormatTarget{nullptr, slide}));
        return true;
    });
}

} // namespace Office
