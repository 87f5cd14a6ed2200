// Command bars and their controls.
#include "Platform/office/ServerObjects.h"
#include "Platform/office/model/Application.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Office {

namespace {

using Item = std::shared_ptr<CommandBarItem>;
using ItemList = std::vector<Item>;

// Properties kept as given: texts, numbers, and flags (read as -1 or 0).
struct Properties {
    // A name may stand in `readOnly` and in one of the other lists: the other list says how it is
    // read, `readOnly` refuses the put.
    std::initializer_list<const char*> texts, numbers, flags, readOnly;
};

// BuiltIn and Type are listed twice, once for reading and once to refuse changes. Without the
// second entry a client could clear BuiltIn and then delete a built-in bar.
const Properties BarProperties{
    {"Name"},
    {"Position", "RowIndex", "Left", "Top", "Width", "Height", "Protection", "Type"},
    {"Visible", "Enabled", "BuiltIn"},
    {"BuiltIn", "Type"}};
const Properties ControlProperties{
    {"Caption", "Tag", "TooltipText", "OnAction", "Parameter", "DescriptionText", "FaceFile"},
    {"Style", "FaceId", "State", "Width", "Height", "Id", "Type"},
    {"BeginGroup", "Enabled", "Visible", "BuiltIn"},
    {"Id", "Type", "BuiltIn"}};

// Tells the program's windows that the bars changed.
void Changed(const Call& c) {
    c.server.GetApplication()->events.CommandBarsChange();
}

// A face picture given as a file: its bytes are kept with the control.
void SetFaceFile(CommandBarItem& control, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The control is touched only after the bytes have been read, so a missing or empty file
    // leaves the old picture and path in place.
    if (!in || bytes.str().empty())
        Fail("The face picture " + path + " cannot be read.");
    control.face = bytes.str();
    control.texts["FaceFile"] = path;
}

// Handles the members that are plain stored values, for bars and controls alike. It returns false
// for a name outside the lists, and the caller then tries its own members such as Index or Delete.
bool InvokeProperty(const Properties& p, CommandBarItem& item, const Call& c, Variant& r) {
    // Gives the listed name that this call gets or puts, or null. The name then serves as the key
    // into the item's texts or numbers. The cast on the last return gives both returns of the
    // lambda the same type.
    auto is = [&](std::initializer_list<const char*> names, bool put) {
        for (const char* n : names)
            if (put ? c.Put(n) : c.Get(n))
                return n;
        return static_cast<const char*>(nullptr);
    };
    // This test must come before the branches below, because the read-only names are also in the
    // numbers or flags list and would be written there.
    if (const char* n = is(p.readOnly, true))
        Fail(std::string(n) + " cannot be changed.");
    if (c.kind == CallKind::Put)
        Changed(c);
    // FaceFile is also one of the texts, so its put has to be caught first; the general branch
    // would store the path without loading the picture. Flags are normalised when put: 1 or 5 is
    // stored as -1, and 0 stays 0.
    if (c.Put("FaceFile"))
        SetFaceFile(item, c.Value().ToText());
    else if (const char* n = is(p.texts, false))
        r = Variant::Text(item.Text(n));
    else if (const char* n = is(p.texts, true))
        item.texts[n] = c.Value().ToText();
    else if (const char* n = is(p.numbers, false))
        r = Variant::Long(item.Number(n));
    else if (const char* n = is(p.numbers, true))
        item.numbers[n] = c.Value().ToLong();
    else if (const char* n = is(p.flags, false))
        r = Bool(item.Number(n) != 0);
    else if (const char* n = is(p.flags, true))
        item.numbers[n] = c.Value().ToLong() != 0 ? -1 : 0;
    else
        return false;
    return true;
}

// Finds an item by identity, not by name or content, since the list holds shared pointers. A
// client may still hold a handle to an item that has left its list; the failure here is what such
// a handle answers.
size_t Position(const ItemList& list, const Item& item) {
    const auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        Fail("The command bar or control has been deleted.");
    return static_cast<size_t>(it - list.begin());
}

// Where `before` (1-based, optional argument i) puts an item in a list.
size_t InsertionPoint(const Call& c, size_t i, const ItemList& list) {
    if (!c.Has(i))
        return list.size();
    // One place more than the list has items is allowed, meaning the end. With three items, 1 to 4
    // are accepted: 1 gives offset 0, 4 gives offset 3, the same as leaving the argument out.
    const int before = c.Arg(i).ToLong();
    if (before < 1 || before > static_cast<int>(list.size()) + 1)
        OutOfRange(before, static_cast<int>(list.size()) + 1);
    return static_cast<size_t>(before - 1);
}

std::shared_ptr<ServerObject> ControlsObject(Item container);

// A control together with the item whose list holds it. That container is a bar or, for a control
// inside a popup, the popup control, so `bar_` need not be a bar.
class ControlObject : public ServerObject {
public:
    ControlObject(Item bar, Item control) : bar_(std::move(bar)), control_(std::move(control)) {}
    const char* TypeName() const override { return "CommandBarControl"; }
    bool Invoke(const Call& c, Variant& r) override;

private:
    Item bar_, control_;
};

// The first control of `container` matching what the call gives: Type,
// Id, Tag, Visible; with Recursive (5th) popups are searched too.
Item FindIn(const Item& container, const Call& c, Item& owner) {
    for (const Item& control : container->controls) {
        // A criterion that was left out matches everything. Visible filters only when it is true;
        // passing false does not ask for hidden controls.
        if ((!c.Has(0) || control->Number("Type") == c.Arg(0).ToLong()) &&
            (!c.Has(1) || control->Number("Id") == c.Arg(1).ToLong()) &&
            (!c.Has(2) || control->Text("Tag") == c.Arg(2).ToText()) &&
            (!c.Has(3) || !c.Arg(3).ToBool() || control->Number("Visible") != 0)) {
            // The caller needs the direct container, not the bar where the search began, because a
            // ControlObject looks itself up in that container on each call.
            owner = container;
            return control;
        }
        // The search goes depth first: a popup is tested itself, then its contents, then the next
        // control beside it. A match inside the first popup therefore wins over a later one
        // directly on the bar.
        if (c.Has(4) && c.Arg(4).ToBool() && !control->controls.empty())
            if (Item found = FindIn(control, c, owner))
                return found;
    }
    return nullptr;
}

// A bar as seen by clients. It keeps the application as well, since the list of bars that gives
// its Index and from which Delete removes it lives there.
class BarObject : public ServerObject {
public:
    BarObject(std::shared_ptr<Application> app, Item bar) : app_(std::move(app)), bar_(std::move(bar)) {}
    const char* TypeName() const override { return "CommandBar"; }
    const Item& Bar() const { return bar_; }

    bool Invoke(const Call& c, Variant& r) override {
        // Done before anything else so that each call on a deleted bar fails, property reads
        // included. The offset is also what Index and Delete use below.
        const size_t index = Position(app_->commandBars, bar_);
        if (InvokeProperty(BarProperties, *bar_, c, r))
            return true;
        if (c.Get("Index"))
            r = Variant::Long(static_cast<int>(index + 1));
        else if (c.Method("Delete")) {
            if (bar_->Number("BuiltIn"))
                Fail("A built-in command bar cannot be deleted.");
            app_->commandBars.erase(app_->commandBars.begin() + static_cast<long>(index));
            // With this list emptied, handles to controls directly on the bar fail in Position
            // instead of acting on a bar that is gone.
            bar_->controls.clear(); // its controls go with it
            Changed(c);
        } else if (c.Get("Controls"))
            r = c.Object(ControlsObject(bar_));
        else if (c.Method("FindControl")) {
            Item owner;
            Item found = FindIn(bar_, c, owner);
            r = found ? c.Object(std::make_shared<ControlObject>(owner, found)) : Variant();
        } else
            return false;
        return true;
    }

private:
    std::shared_ptr<Application> app_;
    Item bar_;
};

// The controls of a bar or of a popup control.
std::shared_ptr<ServerObject> ControlsObject(Item container) {
    // The lambda holds the container, not a copy of its list, so Count and Item follow later
    // additions and removals.
    return MakeObject("CommandBarControls", [container](const Call& c, Variant& r) {
        const int count = static_cast<int>(container->controls.size());
        if (c.Get("Count"))
            r = Variant::Long(count);
        else if (c.Method("Item")) {
            const size_t i = ItemIndex(c.Arg(0), count);
            r = c.Object(std::make_shared<ControlObject>(container, container->controls[i]));
        } else if (c.Method("Add")) {
            // Type (1 button, 10 popup), Id (1 a control of one's own), Parameter, Before, Temporary.
            auto control = std::make_shared<CommandBarItem>();
            // Left-out arguments give a button of one's own, Type 1 and Id 1, enabled and visible.
            // Type 10 is what later lets the control answer Controls.
            control->numbers = {{"Type", c.Has(0) ? c.Arg(0).ToLong() : 1},
                                {"Id", c.Has(1) ? c.Arg(1).ToLong() : 1},
                                {"Enabled", -1},
                                {"Visible", -1}};
            if (c.Has(2))
                control->texts["Parameter"] = c.Arg(2).ToText();
            // InsertionPoint throws on a bad Before while the new control is still outside the
            // list, so a refused Add leaves the container as it was.
            container->controls.insert(container->controls.begin() +
                                           static_cast<long>(InsertionPoint(c, 3, container->controls)),
                                       control);
            Changed(c);
            r = c.Object(std::make_shared<ControlObject>(container, control));
        } else
            return false;
        return true;
    });
}

bool ControlObject::Invoke(const Call& c, Variant& r) {
    // As for bars, a control no longer in its container fails here, whatever member is called.
    const size_t index = Position(bar_->controls, control_);
    if (InvokeProperty(ControlProperties, *control_, c, r))
        return true;
    if (c.Get("Index"))
        r = Variant::Long(static_cast<int>(index + 1));
    else if (c.Get("Controls")) {
        if (control_->Number("Type") != 10)
            Fail("Only a popup control has controls.");
        // The popup control becomes the container, so its Controls collection works just like that
        // of a bar and popups can be nested.
        r = c.Object(ControlsObject(control_));
    } else if (c.Method("Delete")) {
        bar_->controls.erase(bar_->controls.begin() + static_cast<long>(index));
        Changed(c);
    } else if (c.Method("Move")) {
        // Bar (this one when omitted), Before.
        Item target = bar_;
        if (c.Has(0)) {
            // The argument is a handle of this same server. An unknown handle gives null from
            // Find, and an object other than a bar gives null from the cast; both end as a type
            // mismatch.
            auto bar = std::dynamic_pointer_cast<BarObject>(c.server.Find(c.Arg(0).ToObject()));
            if (!bar)
                throw Automation::DispatchException("A command bar is expected.",
                                                    Automation::Status::TypeMismatch);
            target = bar->Bar();
        }
        bar_->controls.erase(bar_->controls.begin() + static_cast<long>(index));
        target->controls.insert(
            target->controls.begin() + static_cast<long>(InsertionPoint(c, 1, target->controls)), control_);
        // The handle has to follow the control, since the next call looks for it in `bar_` and
        // would otherwise report it as deleted.
        bar_ = target;
        Changed(c);
    } else if (c.Method("Execute")) {
        // As a click: the listeners first, then the control's own action.
        auto app = c.server.GetApplication();
        // The action captures the application and the control by value and not `this`, so it does
        // not depend on this handle still existing when it runs.
        Item control = control_;
        app->events.ButtonClick(control, [app, control] {
            if (app->builtInAction)
                app->builtInAction(control);
        });
    } else if (c.Method("PasteFace")) {
        // Faces are given with FaceFile, never through the user's clipboard.
    } else
        return false;
    return true;
}

} // namespace

// `container` must be the direct holder of `control`, be it bar or popup; with another item each
// call on the result fails as deleted.
std::shared_ptr<ServerObject> MakeControlObject(std::shared_ptr<CommandBarItem> container,
                                                std::shared_ptr<CommandBarItem> control) {
    return std::make_shared<ControlObject>(std::move(container), std::move(control));
}

std::shared_ptr<ServerObject> MakeCommandBarsObject(std::shared_ptr<Application> app) {
    return MakeObject("CommandBars", [app](const Call& c, Variant& r) {
        ItemList& bars = app->commandBars;
        const int count = static_cast<int>(bars.size());
        // Names are compared without regard to case, both for Item and for the duplicate test in
        // Add, so "Tools" and "TOOLS" cannot both be added.
        auto named = [&](const std::string& name) {
            return std::find_if(bars.begin(), bars.end(),
                                [&](const Item& b) { return EqualNoCase(b->Text("Name"), name); });
        };
        if (c.Get("Count"))
            r = Variant::Long(count);
        else if (c.Method("Item")) {
            // The type of the argument decides, not its content: the text "2" is looked up as a
            // name, the number 2 as a position.
            if (c.Arg(0).GetType() == Variant::Type::Text) {
                const auto it = named(c.Arg(0).ToText());
                if (it == bars.end())
                    Fail("No command bar is named \"" + c.Arg(0).ToText() + "\".");
                r = c.Object(std::make_shared<BarObject>(app, *it));
            } else {
                const size_t i = ItemIndex(c.Arg(0), count);
                r = c.Object(std::make_shared<BarObject>(app, bars[i]));
            }
        } else if (c.Method("Add")) {
            // Name, Position (1 top), MenuBar, Temporary; a new bar is hidden.
            const std::string name = c.Has(0) ? c.Arg(0).ToText() : "Custom " + std::to_string(count + 1);
            if (named(name) != bars.end())
                Fail("A command bar named \"" + name + "\" already exists.");
            auto bar = std::make_shared<CommandBarItem>();
            bar->texts["Name"] = name;
            bar->numbers = {{"Position", c.Has(1) ? c.Arg(1).ToLong() : 1}, {"Enabled", -1}};
            bars.push_back(bar);
            Changed(c);
            r = c.Object(std::make_shared<BarObject>(app, bar));
        } else
            return false;
        return true;
    });
}

} // namespace Office
