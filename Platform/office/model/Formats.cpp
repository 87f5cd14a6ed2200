/*
 * Reads and changes colours, fills and outlines directly in the DrawingML elements, without
 * keeping values of its own. FillAccess and LineAccess locate the elements and hand out ColorSlot
 * objects, each with one function that finds the colour for reading and one that provides an
 * element for writing. Reads may end at a style reference or an inherited background, whereas
 * writes first give the target its own element. Whoever adds a setter must read the old colour
 * before removing the element that holds it, and call Changed after the edit.
 */
#include "Platform/office/model/Formats.h"

#include "Platform/office/model/Xml.h"
#include "Platform/office/package/OfficeError.h"

#include <cmath>
#include <cstring>

namespace Office {

namespace {

// The position plus one is the scheme colour number: "bg1" is 1 and "folHlink" is 8. MakeSolid has
// its own list, which must keep the same order.
const char* const SchemeNames[] = {"bg1", "tx1", "bg2", "tx2", "accent1", "accent2", "hlink", "folHlink"};

// Gives 0 for a name outside the eight numbers. "accent3" is such a name, so Type reports it as
// RGB.
int SchemeIndex(const std::string& name) {
    static const std::pair<const char*, int> aliases[] = {{"lt1", 1}, {"dk1", 2}, {"lt2", 3}, {"dk2", 4}};
    for (int i = 0; i < 8; ++i)
        if (name == SchemeNames[i])
            return i + 1;
    for (const auto& [n, i] : aliases)
        if (name == n)
            return i;
    return 0;
}

void RequireFraction(double v) {
    // Written as a negation so that NaN, which fails every comparison, is rejected too.
    if (!(v >= 0.0 && v <= 1.0))
        throw Error("The value must lie between 0 and 1.");
}

} // namespace

SlideBase& FormatTarget::Slide() const {
    // The shape decides when both pointers are set.
    if (shape)
        return shape->Owner();
    slide->Owner();
    return *slide;
}

// ----------------------------------------------------------------- ColorSlot

ColorSlot::ColorSlot(FormatTarget target, Locator find, Locator make, std::uint32_t fallback)
    : target_(std::move(target)), find_(std::move(find)), make_(std::move(make)), fallback_(fallback) {}

// Takes the element around the colour, not the colour itself, so that Replace can swap one kind of
// colour for another while the container stays.
pugi::xml_node ColorSlot::Element(pugi::xml_node container) const {
    return FirstOf(container,
                   {"a:srgbClr", "a:schemeClr", "a:sysClr", "a:prstClr", "a:scrgbClr", "a:hslClr"});
}

// The fallback answers for a missing element, for a:scrgbClr and a:hslClr, and for preset names
// that are not in the table below.
std::uint32_t ColorSlot::Rgb() const {
    target_.Slide();
    pugi::xml_node e = Element(find_());
    if (!e)
        return fallback_;
    const std::string name = e.name();
    if (name == "a:srgbClr")
        return RgbToColorRef(
            static_cast<std::uint32_t>(std::strtoul(e.attribute("val").value(), nullptr, 16)));
    // For a system colour, val holds a name such as "windowText"; the last known RGB value is in
    // lastClr.
    if (name == "a:sysClr")
        return RgbToColorRef(
            static_cast<std::uint32_t>(std::strtoul(e.attribute("lastClr").value(), nullptr, 16)));
    if (name == "a:schemeClr") {
        std::string v = e.attribute("val").value();
        // phClr stands for a colour supplied by whoever uses the style. None is at hand here, so
        // accent1 takes its place.
        if (v == "phClr")
            v = "accent1";
        return RgbToColorRef(target_.Slide().SchemeRgb(v));
    }
    if (name == "a:prstClr") {
        const std::string v = e.attribute("val").value();
        static const std::pair<const char*, std::uint32_t> named[] = {{"black", 0x000000},
                                                                      {"white", 0xFFFFFF},
                                                                      {"red", 0xFF0000},
                                                                      {"green", 0x008000},
                                                                      {"blue", 0x0000FF}};
        for (const auto& [n, rgb] : named)
            if (v == n)
                return RgbToColorRef(rgb);
    }
    return fallback_;
}

void ColorSlot::Replace(pugi::xml_node container, const char* name, const std::string& value) {
    pugi::xml_node old = Element(container);
    // Inserting before the old element keeps the colour's place among its siblings. The old one is
    // removed last, since both its position and its alpha are still needed.
    pugi::xml_node e = old ? container.insert_child_before(name, old) : container.append_child(name);
    SetAttr(e, "val", value);
    if (old) {
        // Transparency outlives a change of colour. Other modifiers, such as a:lumMod, go with the
        // old element because they belonged to the old colour.
        if (pugi::xml_node alpha = old.child("a:alpha"))
            e.append_copy(alpha);
        container.remove_child(old);
    }
    if (spread_)
        spread_(container);
    target_.Changed();
}

void ColorSlot::SetRgb(std::uint32_t colorref) {
    pugi::xml_node c = make_();
    if (!c)
        throw Error("This colour cannot be set.");
    char hex[8];
    // The value is cut to 24 bits, so six digits and the terminator fit the buffer. Red as
    // COLORREF 0x0000FF becomes 0xFF0000 and is written as "FF0000".
    std::snprintf(hex, sizeof hex, "%06X", ColorRefToRgb(colorref));
    Replace(c, "a:srgbClr", hex);
}

int ColorSlot::Type() const {
    target_.Slide();
    pugi::xml_node e = Element(find_());
    return e && !std::strcmp(e.name(), "a:schemeClr") && SchemeIndex(e.attribute("val").value()) ? 2 : 1;
}

int ColorSlot::SchemeColor() const {
    target_.Slide();
    pugi::xml_node e = Element(find_());
    const int index =
        e && !std::strcmp(e.name(), "a:schemeClr") ? SchemeIndex(e.attribute("val").value()) : 0;
    // Holds for the same colours that Type reports as 1, so asking Type first avoids the error.
    if (!index)
        throw Error("The colour is not a scheme colour.");
    return index;
}

void ColorSlot::SetSchemeColor(int index) {
    if (index < 1 || index > 8)
        throw Error("The scheme colour " + std::to_string(index) + " is out of range.");
    pugi::xml_node c = make_();
    if (!c)
        throw Error("This colour cannot be set.");
    Replace(c, "a:schemeClr", SchemeNames[index - 1]);
}

void ColorSlot::CopyFrom(const ColorSlot& other) {
    // A scheme colour is copied by number, so it keeps following the theme, and resolves through
    // this target's slide. The alpha of the other colour is not copied.
    if (other.Type() == 2)
        SetSchemeColor(other.SchemeColor());
    else
        SetRgb(other.Rgb());
}

double ColorSlot::Alpha() const {
    target_.Slide();
    pugi::xml_node e = Element(find_());
    // The file counts in thousandths of a percent: 50000 is 0.5. A colour without a:alpha is
    // opaque.
    return static_cast<double>(AttrInt(e.child("a:alpha"), "val", 100000)) / 100000.0;
}

void ColorSlot::SetAlpha(double alpha) {
    RequireFraction(alpha);
    pugi::xml_node c = make_();
    pugi::xml_node e = Element(c);
    // Alpha is a child of a colour element, so a container without one first gets the colour it
    // currently shows, written out as RGB.
    if (!e) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%06X", ColorRefToRgb(Rgb()));
        Replace(c, "a:srgbClr", hex);
        e = Element(c);
    }
    // Full opacity is stored as the absence of a:alpha; 0.25 is stored as 25000.
    if (alpha >= 1.0) {
        RemoveChildren(e, {"a:alpha"});
    } else {
        pugi::xml_node a = e.child("a:alpha") ? e.child("a:alpha") : e.append_child("a:alpha");
        SetAttrInt(a, "val", std::llround(alpha * 100000.0));
    }
    // Replace may have spread the colour already, but before the alpha was set, so the finished
    // element is spread again.
    if (spread_)
        spread_(c);
    target_.Changed();
}

// ---------------------------------------------------------------- FillAccess

pugi::xml_node FillAccess::Props(bool create) const {
    if (t_.shape)
        return t_.shape->Props(create);
    SlideBase& s = t_.Slide();
    pugi::xml_node cSld = s.Root().child("p:cSld");
    pugi::xml_node bg = cSld.child("p:bg");
    if (!create) {
        // A slide without its own background shows its layout's or master's.
        for (auto p = s.Parent(); !bg && p; p = p->Parent())
            bg = p->Root().child("p:cSld").child("p:bg");
        // Without p:bgPr the p:bg element itself is returned. StyleRef recognises it by name and
        // looks for p:bgRef inside.
        return bg.child("p:bgPr") ? bg.child("p:bgPr") : bg;
    }
    // Only the slide's own background counts from here on; the layout's or master's is not edited
    // through the slide.
    if (bg && bg.child("p:bgPr"))
        return bg.child("p:bgPr");
    // Has to come before p:bg is added. ForeColor reads through Props(false), which looks at the
    // parents only while the slide has no p:bg; with an empty one in place the inherited colour
    // would be lost to the fallback.
    const std::uint32_t current = ForeColor().Rgb();
    // The schema puts the background before the shape tree, hence prepend.
    if (!bg)
        bg = cSld.prepend_child("p:bg");
    // A background holds either a reference or properties, not both.
    RemoveChildren(bg, {"p:bgRef"});
    pugi::xml_node pr = bg.append_child("p:bgPr");
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06X", ColorRefToRgb(current));
    SetAttr(pr.append_child("a:solidFill").append_child("a:srgbClr"), "val", hex);
    pr.append_child("a:effectLst");
    t_.Changed();
    return pr;
}

pugi::xml_node FillAccess::Explicit() const {
    // For a slide this can be the layout's or master's fill. Callers that want to write compare
    // Props(false) with Props(true) to see whether the fill is the slide's own.
    pugi::xml_node p = Props(false);
    return FirstOf(p, {"a:noFill", "a:solidFill", "a:gradFill", "a:blipFill", "a:pattFill", "a:grpFill"});
}

pugi::xml_node FillAccess::StyleRef() const {
    if (t_.shape) {
        pugi::xml_node r = t_.shape->StyleRef("a:fillRef");
        // Index 0 in a style reference means no fill.
        return AttrInt(r, "idx", 0) > 0 ? r : pugi::xml_node();
    }
    pugi::xml_node p = Props(false);
    return !std::strcmp(p.name(), "p:bg") ? p.child("p:bgRef") : pugi::xml_node();
}

bool FillAccess::Visible() const {
    t_.Slide();
    pugi::xml_node e = Explicit();
    if (e)
        return std::strcmp(e.name(), "a:noFill") != 0;
    return static_cast<bool>(StyleRef());
}

void FillAccess::SetVisible(bool visible) {
    // An unchanged state returns early, so showing a visible gradient or picture does not turn it
    // into a solid fill.
    if (visible == Visible())
        return;
    if (visible) {
        MakeSolid();
        return;
    }
    pugi::xml_node p = Props(true);
    RemoveChildren(p, Order::Fills);
    // Merely removing the fill would let the shape's style show through, so hiding needs an
    // explicit a:noFill.
    EnsureChild(p, "a:noFill", Order::SpPr);
    t_.Changed();
}

int FillAccess::Type() const {
    t_.Slide();
    pugi::xml_node e = Explicit();
    // With no fill element the answer is 1 even if nothing is painted; Visible tells the two
    // apart.
    if (!e)
        return 1;
    const std::string n = e.name();
    if (n == "a:pattFill")
        return 2;
    if (n == "a:gradFill")
        return 3;
    if (n == "a:blipFill")
        return e.child("a:tile") ? 4 : 6;
    return 1;
}

void FillAccess::MakeSolid() {
    pugi::xml_node e = Explicit();
    // A solid fill is left alone only if it lies in the target's own properties. Asking with
    // Props(true) also gives a slide its own background where it had none.
    if (e && !std::strcmp(e.name(), "a:solidFill") && Props(false) == Props(true))
        return;
    // The colour is read in full before the fills are removed, since fore looks it up in those
    // elements. Only its reading side is used: its make function calls MakeSolid and would
    // recurse.
    const ColorSlot fore = ForeColor();
    const bool scheme = fore.Type() == 2;
    const int index = scheme ? fore.SchemeColor() : 0;
    const std::uint32_t rgb = fore.Rgb();
    pugi::xml_node p = Props(true);
    RemoveChildren(p, Order::Fills);
    pugi::xml_node solid = EnsureChild(p, "a:solidFill", Order::SpPr);
    static const char* const names[] = {"bg1",     "tx1",     "bg2",   "tx2",
                                        "accent1", "accent2", "hlink", "folHlink"};
    if (scheme)
        SetAttr(solid.append_child("a:schemeClr"), "val", names[index - 1]);
    else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%06X", ColorRefToRgb(rgb));
        SetAttr(solid.append_child("a:srgbClr"), "val", hex);
    }
    t_.Changed();
}

double FillAccess::Transparency() const {
    return 1.0 - ForeColor().Alpha();
}

void FillAccess::SetTransparency(double t) {
    RequireFraction(t);
    pugi::xml_node e = Explicit();
    // An inherited or absent fill has no element here that could carry the alpha, so it becomes
    // solid first. This also makes a hidden fill visible.
    if (!e || !std::strcmp(e.name(), "a:noFill") || Props(false) != Props(true))
        MakeSolid();
    ForeColor().SetAlpha(1.0 - t);
}

int FillAccess::GradientColorType() const {
    t_.Slide();
    pugi::xml_node e = Explicit();
    // A gradient that comes from a style reference has no stops here and also gives -2.
    if (!e || std::strcmp(e.name(), "a:gradFill") != 0)
        return -2;
    int stops = 0;
    for ([[maybe_unused]] pugi::xml_node gs : e.child("a:gsLst").children("a:gs"))
        ++stops;
    return stops >= 2 ? 2 : 1;
}

ColorSlot FillAccess::ForeColor() const {
    // The functions hold a copy, not this, so the slot may outlive the FillAccess that made it.
    auto self = *this;
    auto find = [self]() -> pugi::xml_node {
        pugi::xml_node e = self.Explicit();
        if (!e)
            return self.StyleRef();
        // A solid fill is itself the container of its colour; a gradient answers with its first
        // stop and a pattern with its foreground. Pictures and a:noFill give nothing, so the slot
        // reads as its white fallback.
        const std::string n = e.name();
        if (n == "a:solidFill")
            return e;
        if (n == "a:gradFill")
            return e.child("a:gsLst").child("a:gs");
        if (n == "a:pattFill")
            return e.child("a:fgClr");
        return {};
    };
    auto make = [self, find]() mutable -> pugi::xml_node {
        pugi::xml_node e = self.Explicit();
        const std::string n = e ? e.name() : "";
        // These three kinds are edited in place when they are the target's own, so a gradient
        // keeps its other stops. Anything else is turned into a solid fill.
        if ((n == "a:gradFill" || n == "a:pattFill" || n == "a:solidFill") &&
            self.Props(false) == self.Props(true))
            return find();
        self.MakeSolid();
        return self.Explicit();
    };
    return ColorSlot(t_, find, make);
}

ColorSlot FillAccess::BackColor() const {
    auto self = *this;
    auto find = [self]() -> pugi::xml_node {
        pugi::xml_node e = self.Explicit();
        const std::string n = e ? e.name() : "";
        if (n == "a:gradFill")
            return LastElement(e.child("a:gsLst"));
        if (n == "a:pattFill")
            return e.child("a:bgClr");
        return {};
    };
    // The same function serves reading and writing, so nothing is created: on a solid fill, SetRgb
    // raises an error instead of adding a second colour.
    return ColorSlot(t_, find, find);
}

// ---------------------------------------------------------------- LineAccess

namespace {

// The dash style is the index, with an empty entry at 0. "sysDot" stands at both 2 and 11, and
// DashStyle searches upwards, so a line set to 11 reads back as 2.
const char* const DashNames[] = {"",        "solid",         "sysDot",    "dot",       "dash",
                                 "dashDot", "sysDashDotDot", "lgDash",    "lgDashDot", "lgDashDotDot",
                                 "sysDash", "sysDot",        "sysDashDot"};
const char* const CompoundNames[] = {"", "sng", "dbl", "thinThick", "thickThin", "tri"};
const char* const ArrowTypes[] = {"", "none", "triangle", "arrow", "stealth", "diamond", "oval"};
const char* const ArrowSizes[] = {"", "sm", "med", "lg"};

} // namespace

pugi::xml_node LineAccess::Ln(bool create) const {
    // Needs a target with a shape; the pointer is used without a test here and in the other line
    // methods.
    pugi::xml_node p = t_.shape->Props(create);
    if (!create)
        return p.child("a:ln");
    return EnsureChild(p, "a:ln", Order::SpPr);
}

bool LineAccess::Visible() const {
    // The shape's own line fill decides; only without one does the style reference count, where
    // index 0 means no line.
    pugi::xml_node fill = FirstOf(Ln(false), {"a:noFill", "a:solidFill", "a:gradFill", "a:pattFill"});
    if (fill)
        return std::strcmp(fill.name(), "a:noFill") != 0;
    return AttrInt(t_.shape->StyleRef("a:lnRef"), "idx", 0) > 0;
}

void LineAccess::SetVisible(bool visible) {
    if (visible == Visible())
        return;
    pugi::xml_node ln = Ln(true);
    // Read before the fills go, for the same reason as in MakeSolid. The a:ln just created does no
    // harm: an empty one lets the lookup go on to the style.
    const std::uint32_t rgb = ForeColor().Rgb();
    RemoveChildren(ln, {"a:noFill", "a:solidFill", "a:gradFill", "a:pattFill"});
    if (visible) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%06X", ColorRefToRgb(rgb));
        SetAttr(EnsureChild(ln, "a:solidFill", Order::Ln).append_child("a:srgbClr"), "val", hex);
    } else
        EnsureChild(ln, "a:noFill", Order::Ln);
    t_.Changed();
}

double LineAccess::Weight() const {
    // A line without a width is 9525 EMU wide, which is 0.75 points at 12700 EMU to the point.
    return EmuToPoints(AttrInt(Ln(false), "w", 9525));
}

void LineAccess::SetWeight(double points) {
    // 1584 points are 20116800 EMU, the largest width the format allows. NaN is rejected as well.
    if (!(points >= 0 && points <= 1584))
        throw Error("The line weight is out of range.");
    SetAttrInt(Ln(true), "w", PointsToEmu(points));
    t_.Changed();
}

int LineAccess::DashStyle() const {
    const std::string v = Ln(false).child("a:prstDash").attribute("val").value();
    if (v.empty())
        return 1;
    for (int i = 1; i <= 12; ++i)
        if (v == DashNames[i])
            return i;
    return 1;
}

void LineAccess::SetDashStyle(int style) {
    if (style < 1 || style > 12)
        throw Error("The dash style " + std::to_string(style) + " is not available.");
    SetAttr(EnsureChild(Ln(true), "a:prstDash", Order::Ln), "val", DashNames[style]);
    t_.Changed();
}

int LineAccess::Style() const {
    const std::string v = Ln(false).attribute("cmpd").value();
    for (int i = 1; i <= 5; ++i)
        if (v == CompoundNames[i])
            return i;
    return 1;
}

void LineAccess::SetStyle(int style) {
    if (style < 1 || style > 5)
        throw Error("The line style " + std::to_string(style) + " is not available.");
    pugi::xml_node ln = Ln(true);
    // A single line is the default, so it is stored by leaving the attribute out; Style gives 1
    // for a missing value.
    if (style == 1)
        RemoveAttr(ln, "cmpd");
    else
        SetAttr(ln, "cmpd", CompoundNames[style]);
    t_.Changed();
}

double LineAccess::Transparency() const {
    return 1.0 - ForeColor().Alpha();
}
void LineAccess::SetTransparency(double t) {
    RequireFraction(t);
    ForeColor().SetAlpha(1.0 - t);
}

int LineAccess::Arrowhead(bool begin, const char* what) const {
    pugi::xml_node e = Ln(false).child(begin ? "a:headEnd" : "a:tailEnd");
    const std::string v = e.attribute(what).value();
    // The attribute name picks the table: "type" is looked up among the arrow types, any other
    // name among the sizes. Left out, they mean no arrowhead, 1, and medium size, 2.
    const bool isType = !std::strcmp(what, "type");
    if (v.empty())
        return isType ? 1 : 2;
    if (isType) {
        for (int i = 1; i <= 6; ++i)
            if (v == ArrowTypes[i])
                return i;
        return 1;
    }
    for (int i = 1; i <= 3; ++i)
        if (v == ArrowSizes[i])
            return i;
    return 2;
}

void LineAccess::SetArrowhead(bool begin, const char* what, int value) {
    const bool isType = !std::strcmp(what, "type");
    if (value < 1 || value > (isType ? 6 : 3))
        throw Error("The arrowhead value " + std::to_string(value) + " is not available.");
    pugi::xml_node e = EnsureChild(Ln(true), begin ? "a:headEnd" : "a:tailEnd", Order::Ln);
    SetAttr(e, what, isType ? ArrowTypes[value] : ArrowSizes[value]);
    t_.Changed();
}

ColorSlot LineAccess::ForeColor() const {
    auto self = *this;
    auto find = [self]() -> pugi::xml_node {
        pugi::xml_node ln = self.Ln(false);
        if (pugi::xml_node s = ln.child("a:solidFill"))
            return s;
        if (pugi::xml_node s = ln.child("a:pattFill"))
            return s.child("a:fgClr");
        if (pugi::xml_node s = ln.child("a:gradFill"))
            return s.child("a:gsLst").child("a:gs");
        // Reached for a hidden line too, because a:noFill is not tested: such a line still reports
        // its style's colour.
        pugi::xml_node r = self.t_.shape->StyleRef("a:lnRef");
        return AttrInt(r, "idx", 0) > 0 ? r : pugi::xml_node();
    };
    auto make = [self, find]() -> pugi::xml_node {
        pugi::xml_node ln = self.Ln(true);
        if (pugi::xml_node s = ln.child("a:solidFill"))
            return s;
        if (ln.child("a:pattFill") || ln.child("a:gradFill"))
            return find();
        const bool hidden = static_cast<bool>(ln.child("a:noFill"));
        // This temporary slot has find on both sides, so reading the colour cannot come back into
        // make. Black is the fallback, as for the slot returned below.
        const std::uint32_t rgb = ColorSlot(self.t_, find, find, 0).Rgb();
        // Giving a hidden line a colour therefore also makes it visible.
        RemoveChildren(ln, {"a:noFill"});
        pugi::xml_node s = EnsureChild(ln, "a:solidFill", Order::Ln);
        char hex[8];
        std::snprintf(hex, sizeof hex, "%06X", ColorRefToRgb(rgb));
        SetAttr(s.append_child("a:srgbClr"), "val", hex);
        (void)hidden;
        return s;
    };
    return ColorSlot(t_, find, make, 0);
}

ColorSlot LineAccess::BackColor() const {
    auto self = *this;
    // Only a pattern has a second colour. For other lines the slot reads as white, and setting a
    // colour raises an error.
    auto find = [self]() -> pugi::xml_node { return self.Ln(false).child("a:pattFill").child("a:bgClr"); };
    return ColorSlot(t_, find, find);
}

} // namespace Office
