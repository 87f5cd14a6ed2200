// Automation objects of fills, lines, colours, tags, text and other shape formats.
#include "Platform/office/ServerObjects.h"
#include "Platform/office/model/ShapeAction.h"
#include "Platform/office/model/ShapeAnimation.h"
#include "Platform/office/model/TextTransfer.h"

#include <array>
#include <cmath>
#include <cstring>

namespace Office {

namespace {

namespace Status = Automation::Status;

// Holds a slot by value, not the shape it colours, so the object handed to the client can outlive
// the call that made it. ColorOf recognises this class by dynamic cast, which is how a colour
// assigned to another shape is traced back to its slot.
class ColorObject : public ServerObject {
public:
    explicit ColorObject(ColorSlot slot) : slot(std::move(slot)) {}
    const char* TypeName() const override { return "ColorFormat"; }
    // Returning false tells the caller that the member is not known here, which is different from
    // a failed call. Type can be read but not written, so an assignment to it ends in that false.
    bool Invoke(const Call& c, Variant& r) override {
        if (c.Get("RGB"))
            r = Variant::Long(static_cast<std::int32_t>(slot.Rgb()));
        else if (c.Put("RGB"))
            slot.SetRgb(static_cast<std::uint32_t>(c.Value().ToLong()));
        else if (c.Get("Type"))
            r = Variant::Long(slot.Type());
        else if (c.Get("SchemeColor"))
            r = Variant::Long(slot.SchemeColor());
        else if (c.Put("SchemeColor"))
            slot.SetSchemeColor(c.Value().ToLong());
        else
            return false;
        return true;
    }
    // Public because ColorOf hands out its address to code that copies one colour into another.
    ColorSlot slot;
};

// Turns the object assigned to a colour member into its slot. ColorOf gives null both for an
// object that was not found and for one of another class, so the two cases end in the same type
// mismatch. The reference points into the colour object and does not keep it alive.
ColorSlot& ColorArg(const Call& c) {
    ColorSlot* slot = ColorOf(c.server.Find(c.Value().ToObject()));
    if (!slot)
        throw Automation::DispatchException("A colour object is expected.", Status::TypeMismatch);
    return *slot;
}

// The lambda holds the shape through a shared pointer, so a client may keep the line object after
// letting go of the shape object. A LineAccess is built afresh for each call, so no line state is
// cached between calls.
std::shared_ptr<ServerObject> LineObject(std::shared_ptr<Shape> shape) {
    return MakeObject("LineFormat", [shape](const Call& c, Variant& r) {
        LineAccess l(FormatTarget{shape, nullptr});
        shape->Owner();
        struct Arrow {
            const char* member;
            bool begin;
            const char* what;
        };
        // One row serves both reading and writing of a member. For example, EndArrowheadLength
        // becomes Arrowhead(false, "len") on a read and SetArrowhead(false, "len", value) on a
        // write. A new arrowhead member needs a row here and no new branch.
        static const Arrow arrows[] = {
            {"BeginArrowheadStyle", true, "type"}, {"BeginArrowheadLength", true, "len"},
            {"BeginArrowheadWidth", true, "w"},    {"EndArrowheadStyle", false, "type"},
            {"EndArrowheadLength", false, "len"},  {"EndArrowheadWidth", false, "w"}};
        // The arrowhead members are settled first and return at once, so the chain below deals
        // with the other line members only.
        for (const Arrow& a : arrows) {
            if (c.Get(a.member)) {
                r = Variant::Long(l.Arrowhead(a.begin, a.what));
                return true;
            }
            if (c.Put(a.member)) {
                l.SetArrowhead(a.begin, a.what, c.Value().ToLong());
                return true;
            }
        }
        // Visible takes any nonzero number as true, so both 1 and -1 switch the line on. Reading a
        // colour wraps the line's slot in a new object, while assigning one copies the contents of
        // the other slot. Pattern has one fixed reading and refuses every assignment.
        if (c.Get("Visible"))
            r = Bool(l.Visible());
        else if (c.Put("Visible"))
            l.SetVisible(c.Value().ToLong() != 0);
        else if (c.Get("Weight"))
            r = Variant::Double(l.Weight());
        else if (c.Put("Weight"))
            l.SetWeight(c.Value().ToDouble());
        else if (c.Get("DashStyle"))
            r = Variant::Long(l.DashStyle());
        else if (c.Put("DashStyle"))
            l.SetDashStyle(c.Value().ToLong());
        else if (c.Get("Style"))
            r = Variant::Long(l.Style());
        else if (c.Put("Style"))
            l.SetStyle(c.Value().ToLong());
        else if (c.Get("Transparency"))
            r = Variant::Double(l.Transparency());
        else if (c.Put("Transparency"))
            l.SetTransparency(c.Value().ToDouble());
        else if (c.Get("Pattern"))
            r = Variant::Long(-2);
        else if (c.Put("Pattern"))
            Fail("Line patterns are not supported.");
        else if (c.Get("ForeColor"))
            r = c.Object(MakeColorObject(l.ForeColor()));
        else if (c.Get("BackColor"))
            r = c.Object(MakeColorObject(l.BackColor()));
        else if (c.Put("ForeColor"))
            l.ForeColor().CopyFrom(ColorArg(c));
        else if (c.Put("BackColor")) {
            // Resolved before the pattern test, so that a value that is no colour object raises
            // the type mismatch even on a line without a pattern.
            ColorSlot& from = ColorArg(c);
            // The back colour is the second colour of a pattern fill. On a line without a:pattFill
            // the assignment succeeds and changes nothing, so copying all the line settings from
            // one shape to another does not stop here.
            if (shape->Node().select_node(".//a:ln/a:pattFill"))
                l.BackColor().CopyFrom(from);
        } else
            return false;
        return true;
    });
}

} // namespace

// Takes a function instead of a tag list, and calls it anew for each member, so the object works
// on the list as it is at the time of the call. The same object can serve different owners of
// tags; a shape passes a lambda around its TagStore.
std::shared_ptr<ServerObject> MakeTagsObject(std::function<TagList()> store) {
    return MakeObject("Tags", [store](const Call& c, Variant& r) {
        if (c.Method("Item"))
            r = Variant::Text(store().Get(c.Arg(0).ToText()));
        else if (c.Get("Count"))
            r = Variant::Long(static_cast<int>(store().All().size()));
        else if (c.Method("Add"))
            store().Set(c.Arg(0).ToText(), c.Arg(1).ToText());
        else if (c.Method("Delete"))
            store().Delete(c.Arg(0).ToText());
        else if (c.Method("Name") || c.Method("Value")) {
            // The list is copied into a local because t refers to one of its entries and must stay
            // valid until the text has been taken from it.
            const auto tags = store().All();
            const auto& t = tags[ItemIndex(c.Arg(0), static_cast<int>(tags.size()))];
            // Name and Value share the lookup: first is the tag's name and second its value.
            r = Variant::Text(c.Method("Name") ? t.first : t.second);
        } else
            return false;
        return true;
    });
}

namespace {

// Works directly on the a:blip element of the shape's own p:blipFill. The element is looked up on
// each call, so a picture fill that has been replaced meanwhile is found again. A shape without
// one fails before the member name is looked at, so even an unknown member reports that the shape
// is no picture.
std::shared_ptr<ServerObject> PictureFormatObject(std::shared_ptr<Shape> shape) {
    return MakeObject("PictureFormat", [shape](const Call& c, Variant& r) {
        pugi::xml_node blip = shape->Node().child("p:blipFill").child("a:blip");
        if (!blip)
            Fail("This shape is not a picture.");
        // A missing a:lum reads as 0, because asking a null node for an attribute yields the
        // default. Brightness and contrast then read as 0.5, the neutral middle.
        auto lum = [&](const char* attr) { return AttrInt(blip.child("a:lum"), attr, 0); };
        // Maps 0 to 1 onto -100000 to 100000, with 0.5 at zero. For example, 0.75 is stored as
        // (0.75 - 0.5) * 200000 = 50000, and the getter returns 0.5 + 50000 / 200000 = 0.75.
        auto setLum = [&](const char* attr, double v) {
            // Written as a negated range test so that NaN, which fails both comparisons, is
            // refused as well.
            if (!(v >= 0 && v <= 1))
                Fail("The value must lie between 0 and 1.");
            // Brightness and contrast are attributes of the same a:lum element, so an existing one
            // is reused and setting one value keeps the other.
            pugi::xml_node l = blip.child("a:lum") ? blip.child("a:lum") : blip.append_child("a:lum");
            SetAttrInt(l, attr, std::llround((v - 0.5) * 200000.0));
            shape->Changed();
        };
        if (c.Get("Brightness"))
            r = Variant::Double(0.5 + lum("bright") / 200000.0);
        else if (c.Put("Brightness"))
            setLum("bright", c.Value().ToDouble());
        else if (c.Get("Contrast"))
            r = Variant::Double(0.5 + lum("contrast") / 200000.0);
        else if (c.Put("Contrast"))
            setLum("contrast", c.Value().ToDouble());
        else if (c.Get("ColorType"))
            r = Variant::Long(blip.child("a:grayscl") ? 2 : blip.child("a:biLevel") ? 3 : 1);
        else if (c.Put("ColorType")) {
            const int t = c.Value().ToLong();
            // Checked before anything is removed, so a refused type leaves the picture as it was.
            if (t < 1 || t > 3)
                Fail("The colour type " + std::to_string(t) + " is not available.");
            // Type 1 is simply the absence of both elements. Removing them first also keeps a
            // picture from ending up grey and two-coloured at once when it goes from type 2 to
            // type 3.
            RemoveChildren(blip, {"a:grayscl", "a:biLevel"});
            if (t == 2)
                blip.prepend_child("a:grayscl");
            else if (t == 3)
                SetAttrInt(blip.prepend_child("a:biLevel"), "thresh", 50000);
            shape->Changed();
        } else if (c.Put("TransparencyColor")) {
            const std::uint32_t rgb = ColorRefToRgb(static_cast<std::uint32_t>(c.Value().ToLong()));
            // Room for six digits and the terminating zero. The padding matters, since the
            // attribute needs all six digits: 0xFF00 is written as 00FF00.
            char hex[8];
            std::snprintf(hex, sizeof hex, "%06X", rgb);
            // An earlier colour change is dropped first, so setting a second transparent colour
            // replaces the first one and does not add to it.
            RemoveChildren(blip, {"a:clrChange"});
            pugi::xml_node ch = blip.prepend_child("a:clrChange");
            SetAttr(ch.append_child("a:clrFrom").append_child("a:srgbClr"), "val", hex);
            pugi::xml_node to = ch.append_child("a:clrTo").append_child("a:srgbClr");
            // The colour is replaced by itself with an alpha of 0, so pixels of exactly this
            // colour vanish and the others keep their look.
            SetAttr(to, "val", hex);
            SetAttrInt(to.append_child("a:alpha"), "val", 0);
            shape->Changed();
        } else if (c.Put("TransparentBackground")) {
            // Zero removes the colour change. A nonzero value leaves the picture untouched,
            // because transparency needs a colour and that comes through TransparencyColor. The
            // getter reports whether a colour change is present.
            if (c.Value().ToLong() == 0) {
                RemoveChildren(blip, {"a:clrChange"});
                shape->Changed();
            }
        } else if (c.Get("TransparentBackground"))
            r = Bool(static_cast<bool>(blip.child("a:clrChange")));
        else
            return false;
        return true;
    });
}

// Serves two members of a shape that differ only in the elements they look at. The flag picks the
// type name, the elements and the messages, and Visible is the one member known.
std::shared_ptr<ServerObject> EffectObject(std::shared_ptr<Shape> shape, bool shadow) {
    return MakeObject(shadow ? "ShadowFormat" : "ThreeDFormat", [shape, shadow](const Call& c, Variant& r) {
        pugi::xml_node props = shape->Props();
        // A shadow counts as visible when a:effectLst holds an a:outerShdw; other effects in the
        // list do not count. Depth is judged by a:sp3d alone.
        if (c.Get("Visible")) {
            r = Bool(shadow ? static_cast<bool>(props.child("a:effectLst").child("a:outerShdw"))
                            : static_cast<bool>(props.child("a:sp3d")));
        } else if (c.Put("Visible")) {
            // Effects can be switched off but not on. The refusal does not look at the present
            // state, so writing true to an effect that is already visible fails too.
            if (c.Value().ToLong() != 0)
                Fail(shadow ? "Shadows cannot be switched on here."
                            : "3-D effects cannot be switched on here.");
            // The shadow branch takes out one element and leaves other effects in the list. The
            // 3-D branch also removes a:scene3d, the camera and lighting that go with a:sp3d.
            if (shadow)
                RemoveChildren(props.child("a:effectLst"), {"a:outerShdw"});
            else
                RemoveChildren(props, {"a:sp3d", "a:scene3d"});
            shape->Changed();
        } else
            return false;
        return true;
    });
}

// Expects a connector shape, which InvokeShapeFormats checks before making the object. The two
// ends are told apart by the elements a:stCxn and a:endCxn; an end that is attached to nothing has
// no such element.
std::shared_ptr<ServerObject> ConnectorObject(std::shared_ptr<Shape> shape) {
    return MakeObject("ConnectorFormat", [shape](const Call& c, Variant& r) {
        pugi::xml_node nv = shape->Node().child("p:nvCxnSpPr").child("p:cNvCxnSpPr");
        auto end = [&](bool begin) { return nv.child(begin ? "a:stCxn" : "a:endCxn"); };
        // Both ends answer to the same three members, so the names are put together from a prefix:
        // Begin and Connected give BeginConnected. Each match returns at once, and only other
        // names reach the Type branch below.
        for (bool begin : {true, false}) {
            const std::string prefix = begin ? "Begin" : "End";
            if (c.Get((prefix + "Connected").c_str())) {
                r = Bool(static_cast<bool>(end(begin)));
                return true;
            }
            if (c.Get((prefix + "ConnectionSite").c_str())) {
                if (!end(begin))
                    Fail("The connector end is not connected.");
                // Sites are counted from 0 in the document and from 1 by clients, so idx 0 is
                // reported as site 1.
                r = Variant::Long(static_cast<int>(AttrInt(end(begin), "idx", 0) + 1));
                return true;
            }
            if (c.Get((prefix + "ConnectedShape").c_str())) {
                if (!end(begin))
                    Fail("The connector end is not connected.");
                // The defaults -1 and -2 differ on purpose: a connection without an id must not
                // match a shape element that has no id either.
                const long long id = AttrInt(end(begin), "id", -1);
                // The search covers the whole tree, so shapes inside groups are found too. The id
                // sits on p:cNvPr, two levels below the shape's element, as in p:sp, p:nvSpPr,
                // p:cNvPr; hence the two steps up to the parent.
                for (pugi::xpath_node n : shape->Owner().Tree().select_nodes(".//p:cNvPr"))
                    if (AttrInt(n.node(), "id", -2) == id) {
                        r = c.Object(MakeShapeObject(shape->Owner().ShapeFor(n.node().parent().parent())));
                        return true;
                    }
                // Reached when the end still names an id but no element in the tree carries it,
                // for instance after the other shape was deleted.
                Fail("The connected shape no longer exists.");
            }
        }
        if (c.Get("Type")) {
            // Only the start of the preset's name counts, so bentConnector2 and bentConnector5
            // both read as 2. Any other geometry, including none, reads as 1, the straight type.
            const std::string p = shape->PresetGeometry();
            r = Variant::Long(p.starts_with("bent") ? 2 : p.starts_with("curved") ? 3 : 1);
        } else if (c.Put("Type")) {
            // Indexed directly by the type number. Entry 0 is a filler, and the range check below
            // keeps it from being used.
            static const char* const presets[] = {"", "straightConnector1", "bentConnector3",
                                                  "curvedConnector3"};
            const int t = c.Value().ToLong();
            if (t < 1 || t > 3)
                Fail("The connector type " + std::to_string(t) + " is not available.");
            // An existing geometry element is kept and only its preset name is changed; one is
            // made when the shape has none.
            pugi::xml_node g = shape->Props(true).child("a:prstGeom");
            if (!g)
                g = EnsureChild(shape->Props(true), "a:prstGeom", Order::SpPr);
            SetAttr(g, "prst", presets[t]);
            shape->Changed();
        } else
            return false;
        return true;
    });
}

// Nodes of a line or freeform, in points on the slide.
std::vector<std::pair<std::array<float, 2>, int>> Nodes(const Shape& s) {
    // Each entry pairs a point with its segment type, 0 for a straight segment and 1 for a curve.
    // NodesObject passes that number on unchanged as SegmentType.
    std::vector<std::pair<std::array<float, 2>, int>> out;
    const Box b = s.GetBox();
    pugi::xml_node path = s.Props().child("a:custGeom").child("a:pathLst").child("a:path");
    // Without a custom path the shape is taken as a line across its box, from top left to bottom
    // right, and the flips swap the ends. A box at left 10, top 20, 100 wide and 50 high, flipped
    // vertically, gives (10, 70) and (110, 20).
    if (!path) {
        float x1 = static_cast<float>(b.left), y1 = static_cast<float>(b.top);
        float x2 = static_cast<float>(b.left + b.width), y2 = static_cast<float>(b.top + b.height);
        if (s.FlipH())
            std::swap(x1, x2);
        if (s.FlipV())
            std::swap(y1, y2);
        out.push_back({{x1, y1}, 0});
        out.push_back({{x2, y2}, 0});
        return out;
    }
    // The size of the path's own coordinate grid, which is independent of the shape's size on the
    // slide. A missing size reads as 0 and is handled in map.
    const double pw = static_cast<double>(AttrInt(path, "w", 0)),
                 ph = static_cast<double>(AttrInt(path, "h", 0));
    // Scales a grid coordinate into the box. With a path width of 200, a box 100 wide at left 10
    // and x = 50, the result is 10 + 50 / 200 * 100 = 35. Where the grid has no size, which would
    // mean dividing by zero, the coordinate is taken as EMU and converted, so 12700 adds one
    // point. The two axes decide this separately.
    auto map = [&](pugi::xml_node pt) -> std::array<float, 2> {
        const double x = static_cast<double>(AttrInt(pt, "x", 0)),
                     y = static_cast<double>(AttrInt(pt, "y", 0));
        return {
            static_cast<float>(b.left + (pw > 0 ? x / pw * b.width : EmuToPoints(static_cast<long long>(x)))),
            static_cast<float>(b.top +
                               (ph > 0 ? y / ph * b.height : EmuToPoints(static_cast<long long>(y))))};
    };
    // A move or a line adds one node, while a cubic curve adds each of its points, control points
    // included. A move followed by one curve of three points therefore gives four nodes. Other
    // commands, such as a:close, add none.
    for (pugi::xml_node cmd : path.children()) {
        const std::string n = cmd.name();
        if (n == "a:moveTo" || n == "a:lnTo")
            out.push_back({map(cmd.child("a:pt")), 0});
        else if (n == "a:cubicBezTo")
            for (pugi::xml_node pt : cmd.children("a:pt"))
                out.push_back({map(pt), 1});
    }
    return out;
}

// The node list is worked out again on each call, so Count and Item follow changes to the shape's
// position and size. Editing members are recognised by name and refused with a message, so a
// client learns more than that the member is unknown.
std::shared_ptr<ServerObject> NodesObject(std::shared_ptr<Shape> shape) {
    return MakeObject("ShapeNodes", [shape](const Call& c, Variant& r) {
        const auto nodes = Nodes(*shape);
        const int count = static_cast<int>(nodes.size());
        if (c.Get("Count"))
            r = Variant::Long(count);
        else if (c.Method("Item")) {
            const size_t i = ItemIndex(c.Arg(0), count);
            // The node is copied into the object returned, which therefore keeps the position it
            // had at this moment even if the shape is moved later.
            const auto node = nodes[i];
            r = c.Object(MakeObject("ShapeNode", [node](const Call& cc, Variant& rr) {
                if (cc.Get("Points"))
                    rr = Variant::Array(Automation::FloatArray{1, 2, {node.first[0], node.first[1]}});
                else if (cc.Get("SegmentType"))
                    rr = Variant::Long(node.second);
                else if (cc.Get("EditingType"))
                    rr = Variant::Long(1);
                else
                    return false;
                return true;
            }));
        } else if (c.Method("Delete") || c.Method("Insert") || c.Method("SetPosition") ||
                   c.Method("SetEditingType") || c.Method("SetSegmentType"))
            Fail("Freeform nodes cannot be edited here.");
        else
            return false;
        return true;
    });
}

// A text property of an action, read and written through its accessors.
struct ActionText {
    const char* member;
    // Pointers to member functions, so one table can describe properties of whatever ShapeAction
    // the call is made on.
    std::string (ShapeAction::*get)() const;
    void (ShapeAction::*set)(const std::string&);
};

// The table's length is deduced from the array, so rows can be added without keeping a count
// anywhere.
template <size_t N>
bool InvokeActionText(const Call& c, Variant& r, ShapeAction& a, const ActionText (&texts)[N]) {
    for (const ActionText& t : texts)
        if (c.Get(t.member)) {
            r = Variant::Text((a.*t.get)());
            return true;
        } else if (c.Put(t.member)) {
            (a.*t.set)(c.Value().ToText());
            return true;
        }
    // No row matched. The caller goes on to its own members, so this is not yet an unknown member.
    return false;
}

// Builds three levels of objects: the collection, an action for click or hover, and that action's
// Hyperlink and SoundEffect.
std::shared_ptr<ServerObject> ActionSettingsObject(std::shared_ptr<Shape> shape) {
    auto item = [shape](bool hover) {
        // Shared by the action object and by the hyperlink and sound objects made from it. Each of
        // them keeps it alive, so a client may hold on to the hyperlink alone. Asking the
        // collection for the same item again makes a new ShapeAction on the same shape.
        auto a = std::make_shared<ShapeAction>(shape, hover);
        return MakeObject("ActionSetting", [a](const Call& c, Variant& r) {
            static const ActionText texts[] = {
                {"Run", &ShapeAction::Run, &ShapeAction::SetRun},
                {"SlideShowName", &ShapeAction::SlideShowName, &ShapeAction::SetSlideShowName},
                {"ActionVerb", &ShapeAction::Verb, &ShapeAction::SetVerb}};
            // The text properties come from the table; numbers, flags and nested objects are
            // handled one by one below.
            if (InvokeActionText(c, r, *a, texts))
                return true;
            if (c.Get("Action"))
                r = Variant::Long(a->Action());
            else if (c.Put("Action"))
                a->SetAction(c.Value().ToLong());
            else if (c.Get("AnimateAction"))
                r = Bool(a->Highlight());
            else if (c.Put("AnimateAction"))
                a->SetHighlight(c.Value().ToLong() != 0);
            else if (c.Get("Hyperlink"))
                r = c.Object(MakeObject("Hyperlink", [a](const Call& cc, Variant& rr) {
                    static const ActionText links[] = {
                        {"Address", &ShapeAction::Address, &ShapeAction::SetAddress},
                        {"SubAddress", &ShapeAction::SubAddress, &ShapeAction::SetSubAddress},
                        {"EmailSubject", &ShapeAction::EmailSubject, &ShapeAction::SetEmailSubject},
                        {"ScreenTip", &ShapeAction::ScreenTip, &ShapeAction::SetScreenTip}};
                    if (InvokeActionText(cc, rr, *a, links))
                        return true;
                    // The text shown is the shape's own; a shape's link keeps none.
                    if (cc.Get("TextToDisplay"))
                        rr = Variant::Text("");
                    else if (!cc.Put("TextToDisplay"))
                        return false;
                    return true;
                }));
            else if (c.Get("SoundEffect"))
                r = c.Object(MakeObject("SoundEffect", [a](const Call& cc, Variant& rr) {
                    if (cc.Get("Type"))
                        rr = Variant::Long(a->SoundType());
                    else if (cc.Get("Name"))
                        rr = Variant::Text(a->SoundName());
                    else if (cc.Put("Type"))
                        a->SetSoundType(cc.Value().ToLong());
                    else if (cc.Put("Name"))
                        a->SetSoundName(cc.Value().ToText());
                    else
                        return false;
                    return true;
                }));
            else
                return false;
            return true;
        });
    };
    return MakeObject("ActionSettings", [item](const Call& c, Variant& r) {
        if (c.Get("Count"))
            r = Variant::Long(2);
        else if (c.Method("Item")) {
            // The collection has exactly two items: 1 is the mouse click and 2 is the mouse
            // passing over the shape. Other indexes are refused before an action is made.
            const int i = c.Arg(0).ToLong();
            if (i < 1 || i > 2)
                OutOfRange(i, 2);
            r = c.Object(item(i == 2));
        } else
            return false;
        return true;
    });
}

// Members the stand-in keeps at one value: read as that value, written only
// with it (a copy from another shape writes what it read).
struct FixedValue {
    const char* member;
    long value;
};

// Accepting the value already held lets a client copy a whole set of properties without an error.
// With AfterEffect fixed at 1, writing 1 succeeds and does nothing, while writing 2 fails with a
// message naming the member.
template <size_t N> bool InvokeFixed(const Call& c, Variant& r, const FixedValue (&values)[N]) {
    for (const FixedValue& v : values)
        if (c.Get(v.member)) {
            r = Variant::Long(v.value);
            return true;
        } else if (c.Put(v.member)) {
            if (c.Value().ToLong() != v.value)
                Fail(std::string(v.member) + " cannot be changed here.");
            return true;
        }
    return false;
}

// A text member kept empty, likewise.
bool InvokeEmptyText(const Call& c, Variant& r, const char* member) {
    // The order of the tests matters: the value may be looked at only once the call is known to be
    // an assignment to this member.
    if (c.Get(member))
        r = Variant::Text("");
    else if (!c.Put(member))
        return false;
    else if (!c.Value().ToText().empty())
        Fail(std::string(member) + " cannot be changed here.");
    return true;
}

// One ShapeAnimation is made here and shared by all calls on the object. The members fall into
// three groups: those fixed for good, those the animation can change, and those worked out from it
// that can only be confirmed.
std::shared_ptr<ServerObject> AnimationSettingsObject(std::shared_ptr<Shape> shape) {
    auto a = std::make_shared<ShapeAnimation>(shape);
    return MakeObject("AnimationSettings", [a](const Call& c, Variant& r) {
        // After the effect nothing happens; text and charts are built whole.
        static const FixedValue fixed[] = {
            {"AfterEffect", 1}, {"TextLevelEffect", 0}, {"TextUnitEffect", 0}, {"ChartUnitEffect", 0}};
        if (InvokeFixed(c, r, fixed))
            return true;
        if (c.Get("Animate"))
            r = Bool(a->Animated());
        else if (c.Put("Animate"))
            a->SetAnimated(c.Value().ToLong() != 0);
        else if (c.Get("EntryEffect"))
            r = Variant::Long(a->EffectNumber());
        else if (c.Put("EntryEffect"))
            a->SetEffectNumber(c.Value().ToLong());
        else if (c.Get("AnimationOrder"))
            r = Variant::Long(a->Order());
        else if (c.Put("AnimationOrder"))
            a->SetOrder(c.Value().ToLong());
        else if (c.Get("AdvanceTime"))
            r = Variant::Double(a->AdvanceTime());
        else if (c.Put("AdvanceTime"))
            a->SetAdvanceTime(c.Value().ToDouble());
        else if (c.Get("AdvanceMode") || c.Put("AdvanceMode") || c.Get("AnimateBackground") ||
                 c.Put("AnimateBackground") || c.Get("AnimateTextInReverse") ||
                 c.Put("AnimateTextInReverse")) {
            // What the effect's place in the time line and its build decide.
            const FixedValue derived[] = {{"AdvanceMode", a->AdvanceMode()},
                                          {"AnimateBackground", a->AnimateBackground() ? -1 : 0},
                                          {"AnimateTextInReverse", a->TextInReverse() ? -1 : 0}};
            // The table is built on each call and is not static, because its values follow the
            // animation's present state. Truth is -1 here: when AnimateBackground holds, writing
            // -1 is accepted, and 0 or 1 is refused. The outer condition limits this work to the
            // three members concerned.
            return InvokeFixed(c, r, derived);
        } else if (c.Get("DimColor"))
            r = c.Object(MakeObject("ColorFormat", [](const Call& cc, Variant& rr) {
                // The dim colour is a constant black with no link to the shape, so this object is
                // not a ColorObject, and ColorOf does not accept it as the source of a colour.
                static const FixedValue color[] = {{"RGB", 0}, {"Type", 1}};
                if (InvokeFixed(cc, rr, color))
                    return true;
                if (cc.Get("SchemeColor"))
                    Fail("The colour is no scheme colour.");
                return false;
            }));
        else if (c.Get("SoundEffect"))
            r = c.Object(MakeObject("SoundEffect", [](const Call& cc, Variant& rr) {
                // Describes the absence of a sound: type 0 and an empty name. Writing those same
                // values back is allowed, so settings without a sound can be copied.
                static const FixedValue sound[] = {{"Type", 0}};
                return InvokeFixed(cc, rr, sound) || InvokeEmptyText(cc, rr, "Name");
            }));
        else if (c.Get("PlaySettings"))
            r = c.Object(MakeObject("PlaySettings", [](const Call& cc, Variant& rr) {
                static const FixedValue play[] = {{"HideWhileNotPlaying", 0}, {"LoopUntilStopped", 0},
                                                  {"PauseAnimation", 0},      {"PlayOnEntry", 0},
                                                  {"RewindMovie", 0},         {"StopAfterSlides", 0}};
                return InvokeFixed(cc, rr, play) || InvokeEmptyText(cc, rr, "ActionVerb");
            }));
        else
            return false;
        return true;
    });
}

// -------------------------------------------------------------- text objects

Desktop::Clipboard& UserClipboard(const Call& c) {
    // The clipboard belongs to the application and is only borrowed here. It may be absent, in
    // which case copying and pasting text fail with a message.
    Desktop::Clipboard* clipboard = c.server.GetApplication()->textClipboard;
    if (!clipboard)
        Fail("No clipboard is available.");
    return *clipboard;
}

// Keeps its own copy of the range, so the font object goes on meaning the characters it was made
// for, whatever becomes of the text range object it came from.
std::shared_ptr<ServerObject> FontObject(TextRange range) {
    return MakeObject("Font", [range](const Call& c, Variant& r) {
        // What a lambda captures by value is const inside it, so the setters below work on a local
        // copy of the range.
        TextRange t = range;
        struct Flag {
            const char* member;
            const char* attr;
        };
        for (const Flag& f : {Flag{"Bold", "b"}, Flag{"Italic", "i"}}) {
            if (c.Get(f.member)) {
                const std::string v = t.FontAttr(f.attr);
                // An XML boolean may be spelt either way, so both forms are read. Writing uses 1
                // and 0.
                r = Bool(v == "1" || v == "true");
                return true;
            }
            if (c.Put(f.member)) {
                t.SetFontAttr(f.attr, c.Value().ToLong() != 0 ? "1" : "0");
                return true;
            }
        }
        if (c.Get("Underline")) {
            // Any underline style but none counts as underlined, double or dotted ones included.
            // Writing true always sets the single style, so it replaces a more elaborate one.
            const std::string v = t.FontAttr("u");
            r = Bool(!v.empty() && v != "none");
        } else if (c.Put("Underline"))
            t.SetFontAttr("u", c.Value().ToLong() != 0 ? "sng" : "none");
        else if (c.Get("Size")) {
            // Sizes are stored in hundredths of a point, so 1800 stands for 18 points, the size
            // assumed to begin with.
            long long sz = 1800;
            ParseInt(t.FontAttr("sz"), sz);
            r = Variant::Double(static_cast<double>(sz) / 100.0);
        } else if (c.Put("Size")) {
            const double v = c.Value().ToDouble();
            // The negated test refuses NaN too. Rounding after the multiplication keeps fractions
            // to a hundredth of a point: 10.5 is stored as 1050.
            if (!(v >= 1 && v <= 4000))
                Fail("The font size is out of range.");
            t.SetFontAttr("sz", FormatInt(std::llround(v * 100)));
        } else if (c.Get("Name"))
            r = Variant::Text(t.FontName());
        else if (c.Put("Name"))
            t.SetFontName(c.Value().ToText());
        else if (c.Get("Color"))
            r = c.Object(MakeColorObject(t.FontColor()));
        else
            return false;
        return true;
    });
}

// Type is the one member that can be written; the others report what the range's bullet looks
// like.
std::shared_ptr<ServerObject> BulletObject(TextRange range) {
    return MakeObject("BulletFormat", [range](const Call& c, Variant& r) {
        TextRange t = range;
        // The kind of bullet is given by the name of its element. No element at all is treated
        // like a:buNone, so both read as type 0 and not visible.
        pugi::xml_node kind = t.Bullet("kind");
        const std::string k = kind ? kind.name() : "a:buNone";
        if (c.Get("Type"))
            r = Variant::Long(k == "a:buChar" ? 1 : k == "a:buAutoNum" ? 2 : k == "a:buBlip" ? 3 : 0);
        else if (c.Put("Type"))
            t.SetBulletType(c.Value().ToLong());
        else if (c.Get("Visible"))
            r = Bool(k != "a:buNone");
        else if (c.Get("Character")) {
            // Decodes the first UTF-8 character of the bullet into its code point; bullets of
            // another kind give 0. The first byte tells the length and the mask strips its marker
            // bits. For the bytes E2 80 A2 the length is 3, the first byte leaves 2, and two
            // shifts by six bits with 0 and 0x22 added give 8226, which is U+2022.
            const std::string ch = k == "a:buChar" ? kind.attribute("char").value() : "";
            char32_t cp = 0;
            if (!ch.empty()) {
                const unsigned char b0 = static_cast<unsigned char>(ch[0]);
                const int len = b0 < 0x80 ? 1 : b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
                cp = len == 1 ? b0 : b0 & (0xFF >> (len + 1));
                // Also stops at the end of the string, so a sequence that is cut short does not
                // read beyond it.
                for (int i = 1; i < len && i < static_cast<int>(ch.size()); ++i)
                    cp = (cp << 6) | (static_cast<unsigned char>(ch[static_cast<size_t>(i)]) & 0x3F);
            }
            r = Variant::Long(static_cast<std::int32_t>(cp));
        } else if (c.Get("Style")) {
            // The position in the table is the number reported, so arabicPeriod gives 3. The order
            // must therefore stay as it is, and the loop bound of 14 has to match the number of
            // entries.
            static const char* const styles[] = {"alphaLcPeriod",   "alphaUcPeriod",    "arabicParenR",
                                                 "arabicPeriod",    "romanLcParenBoth", "romanLcParenR",
                                                 "romanLcPeriod",   "romanUcPeriod",    "alphaLcParenBoth",
                                                 "alphaLcParenR",   "alphaUcParenBoth", "alphaUcParenR",
                                                 "arabicParenBoth", "arabicPlain"};
            // Stays at -2 for numbering schemes that are not in the table and for bullets that are
            // not numbered, whose type attribute is empty.
            int style = -2;
            const std::string type = kind.attribute("type").value();
            for (int i = 0; i < 14; ++i)
                if (type == styles[i])
                    style = i;
            r = Variant::Long(style);
        } else if (c.Get("StartValue"))
            r = Variant::Long(static_cast<int>(AttrInt(kind, "startAt", 1)));
        else if (c.Get("Number"))
            r = Variant::Long(t.BulletNumber());
        else if (c.Get("UseTextColor"))
            r = Bool(!t.Bullet("a:buClr"));
        else if (c.Get("UseTextFont"))
            r = Bool(!t.Bullet("a:buFont"));
        else if (c.Get("Font")) {
            // A bullet without its own font uses that of the text. Only the name is captured, so
            // the object returned is a snapshot and does not follow later font changes.
            pugi::xml_node f = t.Bullet("a:buFont");
            const std::string name = f ? f.attribute("typeface").value() : t.FontName();
            r = c.Object(MakeObject("Font", [name](const Call& cc, Variant& rr) {
                if (!cc.Get("Name"))
                    return false;
                rr = Variant::Text(name);
                return true;
            }));
        } else
            return false;
        return true;
    });
}

std::shared_ptr<ServerObject> ParagraphFormatObject(TextRange range) {
    return MakeObject("ParagraphFormat", [range](const Call& c, Variant& r) {
        TextRange t = range;
        // Indexed by the alignment number from 1 to 5, in both directions. Entry 0 is a filler
        // that neither the search nor the range check lets through.
        static const char* const aligns[] = {"", "l", "ctr", "r", "just", "dist"};
        struct Space {
            const char* value;
            const char* rule;
            const char* element;
        };
        // Spacing gives two results: the amount as its return value, and through lines whether
        // that amount is counted in lines. The value member uses the first and the rule member the
        // second. There is no branch for writing them, so an assignment is reported as an unknown
        // member.
        for (const Space& s : {Space{"SpaceBefore", "LineRuleBefore", "a:spcBef"},
                               Space{"SpaceAfter", "LineRuleAfter", "a:spcAft"},
                               Space{"SpaceWithin", "LineRuleWithin", "a:lnSpc"}}) {
            bool lines = false;
            if (c.Get(s.value)) {
                r = Variant::Double(t.Spacing(s.element, lines));
                return true;
            }
            if (c.Get(s.rule)) {
                t.Spacing(s.element, lines);
                r = Bool(lines);
                return true;
            }
        }
        if (c.Get("Alignment")) {
            const std::string a = t.ParaAttr("algn");
            // Left alignment is the answer when the attribute is missing or holds a value outside
            // the table.
            int v = 1;
            for (int i = 1; i <= 5; ++i)
                if (a == aligns[i])
                    v = i;
            r = Variant::Long(v);
        } else if (c.Put("Alignment")) {
            const int v = c.Value().ToLong();
            if (v < 1 || v > 5)
                Fail("The alignment " + std::to_string(v) + " is not available.");
            t.SetParaAttr("algn", aligns[v]);
        } else if (c.Get("Bullet"))
            r = c.Object(BulletObject(t));
        else
            return false;
        return true;
    });
}

// The client's view of a stretch of text. Paragraphs, Lines, Characters and Paste each return a
// further object of this class with its own range, while Font and ParagraphFormat receive a copy
// of this one.
class TextRangeObject : public ServerObject {
public:
    explicit TextRangeObject(TextRange range) : t_(std::move(range)) {}
    const char* TypeName() const override { return "TextRange"; }
    // Positions are counted from 0 in the range and from 1 by clients, hence the added 1 in Start.
    // Paragraphs and Lines may be called without arguments, which is passed on as a start of -1; a
    // start without a length means one item. Characters needs its start.
    bool Invoke(const Call& c, Variant& r) override {
        t_.GetShape()->Owner();
        if (c.Get("Text"))
            r = Variant::Text(t_.Text());
        else if (c.Put("Text"))
            t_.SetText(c.Value().ToText());
        else if (c.Get("Count"))
            r = Variant::Long(t_.Count());
        else if (c.Get("Length"))
            r = Variant::Long(t_.Length());
        else if (c.Get("Start"))
            r = Variant::Long(t_.Start() + 1);
        else if (c.Method("Paragraphs"))
            r = c.Object(MakeTextRangeObject(
                t_.Paragraphs(c.Has(0) ? c.Arg(0).ToLong() : -1, c.Has(1) ? c.Arg(1).ToLong() : 1)));
        else if (c.Method("Lines"))
            r = c.Object(MakeTextRangeObject(
                t_.Lines(c.Has(0) ? c.Arg(0).ToLong() : -1, c.Has(1) ? c.Arg(1).ToLong() : 1)));
        else if (c.Method("Characters"))
            r = c.Object(
                MakeTextRangeObject(t_.Characters(c.Arg(0).ToLong(), c.Has(1) ? c.Arg(1).ToLong() : 1)));
        else if (c.Get("Font"))
            r = c.Object(FontObject(t_));
        else if (c.Get("ParagraphFormat"))
            r = c.Object(ParagraphFormatObject(t_));
        else if (c.Method("Delete"))
            t_.Delete();
        else if (c.Get("BoundLeft"))
            r = Variant::Double(t_.Bounds().left);
        else if (c.Get("BoundTop"))
            r = Variant::Double(t_.Bounds().top);
        else if (c.Get("BoundWidth"))
            r = Variant::Double(t_.Bounds().width);
        else if (c.Get("BoundHeight"))
            r = Variant::Double(t_.Bounds().height);
        else if (c.Method("Copy"))
            CopyTextRange(t_, UserClipboard(c));
        else if (c.Method("Paste"))
            r = c.Object(MakeTextRangeObject(PasteTextRange(t_, UserClipboard(c))));
        else
            return false;
        return true;
    }
    // SetText and Delete act on this very member and not on a copy, so whatever they do to the
    // range holds for later calls on the same object.
    TextRange t_;
};

} // namespace

std::shared_ptr<ServerObject> MakeColorObject(ColorSlot slot) {
    return std::make_shared<ColorObject>(std::move(slot));
}

// Accepts a null pointer and objects of other classes, and answers both with null. The pointer
// returned leads into the object, so the caller must keep that object alive while using it.
ColorSlot* ColorOf(const std::shared_ptr<ServerObject>& object) {
    auto c = std::dynamic_pointer_cast<ColorObject>(object);
    return c ? &c->slot : nullptr;
}

// The target is captured by value and a FillAccess is built on it for each call. Unlike the line
// object, this one takes no assignment to ForeColor or BackColor; a client changes a fill colour
// through the colour object that reading them returns.
std::shared_ptr<ServerObject> MakeFillObject(FormatTarget target) {
    return MakeObject("FillFormat", [target](const Call& c, Variant& r) {
        FillAccess f(target);
        target.Slide();
        if (c.Get("Visible"))
            r = Bool(f.Visible());
        else if (c.Put("Visible"))
            f.SetVisible(c.Value().ToLong() != 0);
        else if (c.Method("Solid"))
            f.MakeSolid();
        else if (c.Get("Type"))
            r = Variant::Long(f.Type());
        else if (c.Get("Transparency"))
            r = Variant::Double(f.Transparency());
        else if (c.Put("Transparency"))
            f.SetTransparency(c.Value().ToDouble());
        else if (c.Get("GradientColorType"))
            r = Variant::Long(f.GradientColorType());
        else if (c.Get("ForeColor"))
            r = c.Object(MakeColorObject(f.ForeColor()));
        else if (c.Get("BackColor"))
            r = c.Object(MakeColorObject(f.BackColor()));
        else
            return false;
        return true;
    });
}

std::shared_ptr<ServerObject> MakeTextRangeObject(TextRange range) {
    return std::make_shared<TextRangeObject>(std::move(range));
}

// Reads look at the text body as it is, and a missing one yields null nodes and thus the defaults:
// no automatic size, anchored at the top, words wrapped. Branches that need a body ask for it with
// TxBody(true).
std::shared_ptr<ServerObject> MakeTextFrameObject(std::shared_ptr<Shape> shape) {
    return MakeObject("TextFrame", [shape](const Call& c, Variant& r) {
        pugi::xml_node body = shape->TxBody(false);
        pugi::xml_node bodyPr = body.child("a:bodyPr");
        if (c.Get("HasText"))
            r = Bool(!TextRange::Whole(shape).Text().empty());
        else if (c.Get("TextRange")) {
            // Asked for before the range is made, so that the range returned has a text body to
            // write into.
            shape->TxBody(true);
            r = c.Object(MakeTextRangeObject(TextRange::Whole(shape)));
        } else if (c.Get("AutoSize"))
            r = Variant::Long(bodyPr.child("a:spAutoFit") ? 1 : 0);
        else if (c.Put("AutoSize")) {
            const int v = c.Value().ToLong();
            if (v != 0 && v != 1)
                Fail("The automatic size " + std::to_string(v) + " is not available.");
            // Fetched again because the node read at the top is null when the shape had no text
            // body until now.
            bodyPr = shape->TxBody(true).child("a:bodyPr");
            // The three elements exclude one another, so all are removed before the chosen one is
            // added. Text that shrinks to fit, a:normAutofit, reads as 0 and is lost on any write.
            RemoveChildren(bodyPr, {"a:noAutofit", "a:normAutofit", "a:spAutoFit"});
            bodyPr.prepend_child(v ? "a:spAutoFit" : "a:noAutofit");
            shape->Changed();
        } else if (c.Get("VerticalAnchor")) {
            const std::string a = bodyPr.attribute("anchor").value();
            // Top is the answer for a missing anchor as well as for any value other than ctr and
            // b.
            r = Variant::Long(a == "ctr" ? 3 : a == "b" ? 4 : 1);
        } else if (c.Put("VerticalAnchor")) {
            const int v = c.Value().ToLong();
            // Numbers without a counterpart, such as 2, leave the pointer null and are refused
            // before the shape is touched.
            const char* a = v == 1 ? "t" : v == 3 ? "ctr" : v == 4 ? "b" : nullptr;
            if (!a)
                Fail("The anchor " + std::to_string(v) + " is not available.");
            SetAttr(shape->TxBody(true).child("a:bodyPr"), "anchor", a);
            shape->Changed();
        } else if (c.Get("WordWrap"))
            r = Bool(std::string_view(bodyPr.attribute("wrap").value()) != "none");
        else
            return false;
        return true;
    });
}

// Entry point for a shape's format members. It makes a new object for each request, most of them
// holding the shape by shared pointer, and returns false for other names so that the caller can
// try them elsewhere.
bool InvokeShapeFormats(const std::shared_ptr<Shape>& shape, const Call& c, Variant& r) {
    if (c.Get("Line"))
        r = c.Object(LineObject(shape));
    else if (c.Get("Tags"))
        r = c.Object(MakeTagsObject([shape] { return shape->TagStore(); }));
    else if (c.Get("PictureFormat"))
        r = c.Object(PictureFormatObject(shape));
    else if (c.Get("Shadow"))
        r = c.Object(EffectObject(shape, true));
    else if (c.Get("ThreeD"))
        r = c.Object(EffectObject(shape, false));
    else if (c.Get("ConnectorFormat")) {
        // Checked when the object is asked for, so ConnectorObject can rely on the connector's own
        // elements. Pictures differ: PictureFormatObject checks on each call, so asking any shape
        // for its PictureFormat succeeds.
        if (!shape->IsConnector())
            Fail("This shape is not a connector.");
        r = c.Object(ConnectorObject(shape));
    } else if (c.Get("Nodes"))
        r = c.Object(NodesObject(shape));
    else if (c.Get("ActionSettings"))
        r = c.Object(ActionSettingsObject(shape));
    else if (c.Get("AnimationSettings"))
        r = c.Object(AnimationSettingsObject(shape));
    else if (c.Get("PlaceholderFormat")) {
        // Read once, here. The object returned holds just this number and no longer depends on the
        // shape.
        const int type = shape->PlaceholderTypeCode();
        r = c.Object(MakeObject("PlaceholderFormat", [type](const Call& cc, Variant& rr) {
            if (!cc.Get("Type"))
                return false;
            rr = Variant::Long(type);
            return true;
        }));
    } else if (c.Get("Adjustments")) {
        r = c.Object(MakeObject("Adjustments", [shape](const Call& cc, Variant& rr) {
            // Read again on each call, so Count and Item reflect the shape's adjustments at that
            // moment.
            const auto values = shape->Adjustments();
            const int count = static_cast<int>(values.size());
            if (cc.Get("Count"))
                rr = Variant::Long(count);
            else if (cc.Method("Item")) {
                const size_t i = ItemIndex(cc.Arg(0), count);
                rr = Variant::Double(values[i]);
            } else
                return false;
            return true;
        }));
    } else if (c.Get("AnimationSettings"))
        Fail("Animation settings are not available.");
    else
        return false;
    return true;
}

} // namespace Office
