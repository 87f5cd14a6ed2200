/*
 * Reads and edits one shape element directly in its slide's XML, keeping no copy of names, frames
 * or texts. Access to the element goes through a check that the shape and its slide still exist,
 * and edits report back to the slide as changed. Positions are stored in the container's
 * coordinates and may be inherited from a layout or master, so reading or writing a box combines
 * the effective frame with the transform of the enclosing groups. Deleting and ungrouping must
 * gather what they need first, because forgetting a shape in the slide's cache cuts it off from
 * its owner.
 */
#include "Platform/office/model/Shape.h"

#include "Platform/office/model/ImageInfo.h"
#include "Platform/office/model/Presentation.h"
#include "Platform/office/model/PresetAdjustments.h"
#include "Platform/office/model/ShapeGeometryNames.h"
#include "Platform/office/model/Timeline.h"
#include "Platform/office/model/Xml.h"
#include "Platform/office/package/OfficeError.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace Office {

namespace {

// A null node has an empty name in pugixml, so it matches no element name.
bool Is(pugi::xml_node n, const char* name) {
    return !std::strcmp(n.name(), name);
}

// Types not in the list share the code of a general object, 7.
int PlaceholderCode(const std::string& type) {
    static const std::pair<const char*, int> codes[] = {
        {"title", 1}, {"body", 2},     {"ctrTitle", 3}, {"subTitle", 4}, {"obj", 7},     {"chart", 8},
        {"tbl", 12},  {"clipArt", 10}, {"dgm", 11},     {"media", 10},   {"sldNum", 13}, {"hdr", 14},
        {"ftr", 15},  {"dt", 16},      {"sldImg", 17},  {"pic", 18}};
    for (const auto& [n, c] : codes)
        if (type == n)
            return c;
    return 7;
}

} // namespace

// These element names decide what counts as a shape in z-order and when a subtree is forgotten.
// Other children of a group or shape tree, such as its property blocks, are skipped.
bool Shape::IsShapeElement(pugi::xml_node node) {
    return Is(node, "p:sp") || Is(node, "p:pic") || Is(node, "p:grpSp") || Is(node, "p:cxnSp") ||
           Is(node, "p:graphicFrame");
}

// The owner pointer is null once the slide has forgotten this shape. The second test covers a
// shape object still held by a caller after its slide was deleted or the presentation closed.
SlideBase& Shape::Owner() const {
    if (!owner_ || !owner_->IsAlive())
        throw Error("The shape no longer exists.");
    return *owner_;
}

Presentation& Shape::Pres() const {
    return Owner().Owner();
}

pugi::xml_node Shape::Node() const {
    // Called only for its exception, so a handle into a removed tree is never given out.
    Owner();
    return node_;
}

void Shape::Changed() const {
    Owner().Changed();
}

// The wrapper's name varies with the kind of shape (p:nvSpPr, p:nvPicPr and so on), so it is found
// by its prefix. Without a wrapper the result is a null node, which reads as empty.
pugi::xml_node Shape::CNvPr() const {
    for (pugi::xml_node c = Node().first_child(); c; c = c.next_sibling())
        if (std::strncmp(c.name(), "p:nv", 4) == 0)
            return c.child("p:cNvPr");
    return {};
}

pugi::xml_node Shape::NvPr(bool create) const {
    for (pugi::xml_node c = Node().first_child(); c; c = c.next_sibling())
        if (std::strncmp(c.name(), "p:nv", 4) == 0) {
            pugi::xml_node nv = c.child("p:nvPr");
            // Appending is right because p:nvPr comes last in the wrapper, after the two p:cNv
            // elements.
            if (!nv && create)
                nv = c.append_child("p:nvPr");
            return nv;
        }
    return {};
}

// Graphic frames have no such block, so for them the result is null even with `create`.
pugi::xml_node Shape::Props(bool create) const {
    pugi::xml_node n = Node();
    if (Is(n, "p:graphicFrame"))
        return {};
    const char* name = Is(n, "p:grpSp") ? "p:grpSpPr" : "p:spPr";
    pugi::xml_node p = n.child(name);
    if (!p && create) {
        // The format fixes the order of children: the properties follow the non-visual block, and
        // in a picture also its p:blipFill.
        pugi::xml_node nv = FirstElement(n);
        p = nv ? n.insert_child_after(name, Is(n, "p:pic") ? n.child("p:blipFill") : nv)
               : n.append_child(name);
    }
    return p;
}

pugi::xml_node Shape::StyleRef(const char* name) const {
    return Node().child("p:style").child(name);
}

// Finds the frame in effect. A frame counts only with both offset and extent; otherwise the
// matching placeholder of the layout is asked, then that of the master. The search ends at the
// master, which has no parent. The node returned may belong to another slide's part, so it is for
// reading only.
pugi::xml_node Shape::LocalXfrm() const {
    pugi::xml_node n = Node();
    pugi::xml_node x = Is(n, "p:graphicFrame") ? n.child("p:xfrm") : Props().child("a:xfrm");
    if (x && x.child("a:off") && x.child("a:ext"))
        return x;
    if (auto inherited = InheritedPlaceholder())
        return inherited->LocalXfrm();
    return {};
}

pugi::xml_node Shape::Xfrm(bool create) const {
    pugi::xml_node n = Node();
    pugi::xml_node x = Is(n, "p:graphicFrame") ? n.child("p:xfrm") : Props().child("a:xfrm");
    // An existing frame is returned as it stands; the steps below fill only a newly made one.
    if (x || !create)
        return x;
    pugi::xml_node inherited = LocalXfrm();
    if (Is(n, "p:graphicFrame"))
        x = n.insert_child_after("p:xfrm", FirstElement(n));
    else
        x = EnsureChild(Props(true), "a:xfrm", Order::SpPr);
    // The new frame starts from the inherited position and size, so creating it does not make a
    // placeholder jump to the origin.
    if (inherited)
        for (pugi::xml_node c : inherited.children())
            x.append_copy(c);
    // With nothing inherited, zeros are written so that callers find both children to set, the
    // offset ahead of the extent.
    if (!x.child("a:off")) {
        pugi::xml_node off = x.prepend_child("a:off");
        SetAttrInt(off, "x", 0);
        SetAttrInt(off, "y", 0);
    }
    if (!x.child("a:ext")) {
        pugi::xml_node ext = x.insert_child_after("a:ext", x.child("a:off"));
        SetAttrInt(ext, "cx", 0);
        SetAttrInt(ext, "cy", 0);
    }
    Changed();
    return x;
}

int Shape::Id() const {
    return static_cast<int>(AttrInt(CNvPr(), "id", 0));
}
std::string Shape::Name() const {
    return CNvPr().attribute("name").value();
}

void Shape::SetName(const std::string& name) {
    // Checked before anything is written, so a refused name leaves the old one in place.
    if (!IsXmlSafeUtf8(name))
        throw Error("The name holds characters that cannot be stored.");
    SetAttr(CNvPr(), "name", name);
    Changed();
}

std::string Shape::PresetGeometry() const {
    return Props().child("a:prstGeom").attribute("prst").value();
}

// The order of tests matters. A placeholder reports as such whatever element carries it, so a
// picture in a placeholder is not a Picture here. A text box is recognised before its geometry is
// looked at.
int Shape::Type() const {
    pugi::xml_node n = Node();
    if (IsPlaceholder())
        return ShapeType::Placeholder;
    if (Is(n, "p:grpSp"))
        return ShapeType::Group;
    if (Is(n, "p:pic"))
        return IsMedia() ? ShapeType::Media : ShapeType::Picture;
    if (Is(n, "p:graphicFrame")) {
        // The kind of content is told by the end of the URI; content that is neither table nor
        // chart counts as an embedded object.
        const std::string uri = n.child("a:graphic").child("a:graphicData").attribute("uri").value();
        if (uri.ends_with("/table"))
            return ShapeType::Table;
        if (uri.ends_with("/chart"))
            return ShapeType::Chart;
        return ShapeType::EmbeddedObject;
    }
    if (Is(n, "p:cxnSp"))
        return ShapeType::AutoShape;
    if (std::string_view(n.child("p:nvSpPr").child("p:cNvSpPr").attribute("txBox").value()) == "1")
        return ShapeType::TextBox;
    if (Props().child("a:custGeom"))
        return ShapeType::Freeform;
    if (PresetGeometry() == "line")
        return ShapeType::Line;
    return ShapeType::AutoShape;
}

bool Shape::IsMedia() const {
    // A sound or a film: the picture is its poster.
    pugi::xml_node nvPr = Node().child("p:nvPicPr").child("p:nvPr");
    // The player may be named directly or only in a p14:media extension, so both places are
    // searched.
    for (const char* player :
         {"a:videoFile", "a:audioFile", "a:wavAudioFile", "a:quickTimeFile", "a:audioCd"})
        if (nvPr.child(player))
            return true;
    for (pugi::xml_node ext : nvPr.child("p:extLst").children("p:ext"))
        if (ext.child("p14:media"))
            return true;
    return false;
}

int Shape::AutoShapeType() const {
    const std::string preset = PresetGeometry();
    // Without a preset, only a p:sp that also lacks custom geometry gives 1. Freeforms, and
    // pictures or groups without a preset, give 138.
    if (preset.empty())
        return Is(Node(), "p:sp") && !Props().child("a:custGeom") ? 1 : 138;
    return AutoShapeTypeOfPreset(preset);
}

void Shape::SetAutoShapeType(int type) {
    const std::string preset = PresetOfAutoShapeType(type);
    // Both refusals come before the first edit, so a failed call leaves the geometry untouched.
    if (preset.empty())
        throw Error("The shape type " + std::to_string(type) + " is not available.");
    if (!Is(Node(), "p:sp") && !Is(Node(), "p:cxnSp"))
        throw Error("This shape has no geometry to change.");
    pugi::xml_node props = Props(true);
    RemoveChildren(props, {"a:custGeom", "a:prstGeom"});
    pugi::xml_node g = EnsureChild(props, "a:prstGeom", Order::SpPr);
    SetAttr(g, "prst", preset);
    // The list is left empty on purpose: the old guides belonged to another preset, and an empty
    // list lets the new preset's defaults apply.
    g.append_child("a:avLst");
    Changed();
}

bool Shape::IsPlaceholder() const {
    return static_cast<bool>(NvPr().child("p:ph"));
}

int Shape::PlaceholderTypeCode() const {
    pugi::xml_node ph = NvPr().child("p:ph");
    if (!ph)
        throw Error("This shape is not a placeholder.");
    // A placeholder without a type attribute is an "obj" by the format's default.
    return PlaceholderCode(ph.attribute("type") ? ph.attribute("type").value() : "obj");
}

// Finds the placeholder one level up that this one takes its frame from. Only the parent's
// top-level shapes are searched. An equal idx wins at once, even over an earlier shape of the same
// type; failing that, the first match by type is used.
std::shared_ptr<Shape> Shape::InheritedPlaceholder() const {
    pugi::xml_node ph = NvPr().child("p:ph");
    if (!ph)
        return nullptr;
    auto parent = Owner().Parent();
    if (!parent)
        return nullptr;
    // Brings types to a common form: a missing type equals "obj", and a centred title on a title
    // slide matches a plain title on the master.
    auto normal = [](std::string t) {
        if (t.empty())
            return std::string("obj");
        if (t == "ctrTitle")
            return std::string("title");
        return t;
    };
    const std::string type = normal(ph.attribute("type").value());
    const bool hasIdx = static_cast<bool>(ph.attribute("idx"));
    const std::string idx = ph.attribute("idx").value();
    std::shared_ptr<Shape> byType;
    for (const auto& s : parent->Shapes()) {
        pugi::xml_node other = s->NvPr().child("p:ph");
        if (!other)
            continue;
        // An idx of 0 does not identify a placeholder here, so such shapes are matched by type.
        if (hasIdx && idx != "0" && idx == other.attribute("idx").value())
            return s;
        const std::string otherType = normal(other.attribute("type").value());
        // An object placeholder also accepts a body, since a parent may offer only that.
        if (!byType && (otherType == type || (type == "obj" && otherType == "body")))
            byType = s;
    }
    return byType;
}

// Builds the mapping from the shape's container to the slide, in EMU: slide = local * s + t. Only
// offsets and scales enter, not the groups' rotation or flips. A shape outside any group gets the
// identity.
Shape::Affine Shape::ParentTransform() const {
    std::vector<pugi::xml_node> groups;
    for (pugi::xml_node n = Node().parent(); n && Is(n, "p:grpSp"); n = n.parent())
        groups.push_back(n);
    Affine a;
    // Groups were collected from the inside out and are combined from the outside in, each one
    // applied before those already in `a`.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        pugi::xml_node x = it->child("p:grpSpPr").child("a:xfrm");
        const double ox = AttrInt(x.child("a:off"), "x", 0), oy = AttrInt(x.child("a:off"), "y", 0);
        const double ex = AttrInt(x.child("a:ext"), "cx", 0), ey = AttrInt(x.child("a:ext"), "cy", 0);
        const double cox = AttrInt(x.child("a:chOff"), "x", 0), coy = AttrInt(x.child("a:chOff"), "y", 0);
        const double cex = AttrInt(x.child("a:chExt"), "cx", 0), cey = AttrInt(x.child("a:chExt"), "cy", 0);
        Affine g;
        // A missing or zero child extent means no scaling, which also avoids a division by zero.
        // With offset 1000, extent 2000, child offset 0 and child extent 1000, the scale is 2 and
        // the shift 1000, so a child at 100 lies at 1200.
        g.sx = cex > 0 ? ex / cex : 1.0;
        g.sy = cey > 0 ? ey / cey : 1.0;
        g.tx = ox - cox * g.sx;
        g.ty = oy - coy * g.sy;
        Affine c;
        c.sx = a.sx * g.sx;
        c.sy = a.sy * g.sy;
        c.tx = a.sx * g.tx + a.tx;
        c.ty = a.sy * g.ty + a.ty;
        a = c;
    }
    return a;
}

// Gives the frame in points on the slide, whatever groups surround the shape. Without any frame,
// own or inherited, it returns a default Box.
Box Shape::GetBox() const {
    pugi::xml_node x = LocalXfrm();
    if (!x)
        return {};
    const Affine a = ParentTransform();
    Box b;
    b.left = EmuToPoints(std::llround(AttrInt(x.child("a:off"), "x", 0) * a.sx + a.tx));
    b.top = EmuToPoints(std::llround(AttrInt(x.child("a:off"), "y", 0) * a.sy + a.ty));
    b.width = EmuToPoints(std::llround(AttrInt(x.child("a:ext"), "cx", 0) * a.sx));
    b.height = EmuToPoints(std::llround(AttrInt(x.child("a:ext"), "cy", 0) * a.sy));
    return b;
}

void Shape::SetBox(const Box& box) {
    // NaN would pass every comparison below as false, so finiteness is tested on its own. Left and
    // top may be negative; width and height may not.
    if (!(std::isfinite(box.left) && std::isfinite(box.top) && std::isfinite(box.width) &&
          std::isfinite(box.height)) ||
        std::fabs(box.left) > 1e6 || std::fabs(box.top) > 1e6 || box.width < 0 || box.height < 0 ||
        box.width > 1e6 || box.height > 1e6)
        throw Error("The value is out of range.");
    // Read before the frame is overwritten, because a group may need its former box further down.
    const Box old = GetBox();
    pugi::xml_node x = Xfrm(true);
    const Affine a = ParentTransform();
    // The inverse of the mapping in GetBox: local = (slide - t) / s. With scale 2 and shift 1000,
    // a slide position of 1200 is stored as 100.
    SetAttrInt(x.child("a:off"), "x", std::llround((PointsToEmu(box.left) - a.tx) / a.sx));
    SetAttrInt(x.child("a:off"), "y", std::llround((PointsToEmu(box.top) - a.ty) / a.sy));
    SetAttrInt(x.child("a:ext"), "cx", std::llround(PointsToEmu(box.width) / a.sx));
    SetAttrInt(x.child("a:ext"), "cy", std::llround(PointsToEmu(box.height) / a.sy));
    if (Is(node_, "p:grpSp") &&
        (old.width != box.width || old.height != box.height || old.left != box.left || old.top != box.top)) {
        // A group keeps its children's space; only its own frame moves.
        if (!x.child("a:chOff")) {
            pugi::xml_node o = x.append_child("a:chOff");
            SetAttrInt(o, "x", PointsToEmu(old.left));
            SetAttrInt(o, "y", PointsToEmu(old.top));
        }
        if (!x.child("a:chExt")) {
            pugi::xml_node e = x.append_child("a:chExt");
            SetAttrInt(e, "cx", PointsToEmu(old.width));
            SetAttrInt(e, "cy", PointsToEmu(old.height));
        }
    }
    Changed();
}

double Shape::Rotation() const {
    return AttrInt(LocalXfrm(), "rot", 0) / 60000.0;
}

void Shape::SetRotation(double degrees) {
    if (!std::isfinite(degrees))
        throw Error("The value is out of range.");
    // fmod keeps the sign, so -90 stays -90 and becomes 270 by the addition, stored as 16200000.
    double d = std::fmod(degrees, 360.0);
    if (d < 0)
        d += 360.0;
    pugi::xml_node x = Xfrm(true);
    // The second modulo catches rounding up to a full turn: 359.9999999 degrees rounds to
    // 21600000, which must become 0.
    const long long rot = std::llround(d * 60000.0) % 21600000;
    if (rot == 0)
        RemoveAttr(x, "rot");
    else
        SetAttrInt(x, "rot", rot);
    Changed();
}

bool Shape::FlipH() const {
    // The attribute may be written as a number or as "true"; the integer read covers the first
    // form and as_bool the second.
    return AttrInt(LocalXfrm(), "flipH", 0) != 0 || LocalXfrm().attribute("flipH").as_bool();
}
bool Shape::FlipV() const {
    return AttrInt(LocalXfrm(), "flipV", 0) != 0 || LocalXfrm().attribute("flipV").as_bool();
}

bool Shape::Visible() const {
    return !CNvPr().attribute("hidden").as_bool();
}

void Shape::SetVisible(bool visible) {
    if (visible)
        RemoveAttr(CNvPr(), "hidden");
    else
        SetAttr(CNvPr(), "hidden", "1");
    Changed();
}

// Looks at the elements after p:cNvPr whose names start with p:cNv, and accepts the flag on any
// child, so it needs no list of lock element names.
bool Shape::LockAspectRatio() const {
    for (pugi::xml_node c = Node().first_child(); c; c = c.next_sibling())
        if (std::strncmp(c.name(), "p:nv", 4) == 0)
            for (pugi::xml_node l = NextElement(c.child("p:cNvPr")); l; l = NextElement(l))
                if (std::strncmp(l.name(), "p:cNv", 5) == 0)
                    for (pugi::xml_node k = l.first_child(); k; k = k.next_sibling())
                        if (k.attribute("noChangeAspect").as_bool())
                            return true;
    return false;
}

void Shape::SetLockAspectRatio(bool lock) {
    pugi::xml_node cnv = NextElement(CNvPr());
    // A shape without that element is left as it is, with no error.
    if (!cnv || std::strncmp(cnv.name(), "p:cNv", 5) != 0)
        return;
    const std::string kind = cnv.name(); // p:cNvSpPr, p:cNvPicPr, ...
    // Each kind of shape has its own lock element. It is created first in its parent, where the
    // format expects it, and only for locking, as a missing element already means unlocked.
    const std::string lockName = kind == "p:cNvPicPr"            ? "a:picLocks"
                                 : kind == "p:cNvGrpSpPr"        ? "a:grpSpLocks"
                                 : kind == "p:cNvCxnSpPr"        ? "a:cxnSpLocks"
                                 : kind == "p:cNvGraphicFramePr" ? "a:graphicFrameLocks"
                                                                 : "a:spLocks";
    pugi::xml_node locks = cnv.child(lockName.c_str());
    if (!locks) {
        if (!lock)
            return;
        locks = cnv.prepend_child(lockName.c_str());
    }
    if (lock)
        SetAttr(locks, "noChangeAspect", "1");
    else
        RemoveAttr(locks, "noChangeAspect");
    Changed();
}

// Counts from 1 at the back, among the shapes of the same container only, so a group's child has
// its place within the group.
int Shape::ZOrderPosition() const {
    int i = 0;
    for (pugi::xml_node c = Node().parent().first_child(); c; c = c.next_sibling())
        if (IsShapeElement(c)) {
            ++i;
            if (c == node_)
                return i;
        }
    return 0;
}

void Shape::ZOrder(int command) {
    pugi::xml_node n = Node();
    pugi::xml_node parent = n.parent();
    // Document order is z-order, back first. Moves are made relative to other shapes rather than
    // to the container's ends, so property blocks in front and extensions behind keep their
    // places.
    std::vector<pugi::xml_node> shapes;
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (IsShapeElement(c))
            shapes.push_back(c);
    const auto pos = std::find(shapes.begin(), shapes.end(), n) - shapes.begin();
    const auto count = static_cast<long>(shapes.size());
    switch (command) {
    case 0: // to front
        if (pos + 1 < count)
            parent.insert_move_after(n, shapes.back());
        break;
    case 1: // to back
        if (pos > 0)
            parent.insert_move_before(n, shapes.front());
        break;
    case 2: // one forward
        // Of A, B, C, moving A forward puts it right after B, giving B, A, C. A shape already in
        // front stays where it is.
        if (pos + 1 < count)
            parent.insert_move_after(n, shapes[static_cast<size_t>(pos + 1)]);
        break;
    case 3: // one backward
        if (pos > 0)
            parent.insert_move_before(n, shapes[static_cast<size_t>(pos - 1)]);
        break;
    default:
        throw Error("The z-order command " + std::to_string(command) + " is not available.");
    }
    Changed();
}

void Shape::ForgetSubtree(pugi::xml_node node) {
    // Forgetting this shape clears owner_: keep the slide. A stack rather
    // than recursion, however deep the groups nest.
    SlideBase* owner = owner_;
    std::vector<pugi::xml_node> pending{node};
    while (!pending.empty()) {
        const pugi::xml_node n = pending.back();
        pending.pop_back();
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
            if (IsShapeElement(c))
                pending.push_back(c);
        // Must happen while the node is still in the tree. The slide's cache is keyed by node
        // address, so an entry left behind could be met again by a later node at the same address.
        owner->Forget(n);
    }
}

void Shape::Delete() {
    pugi::xml_node n = Node();
    SlideBase& slide = Owner();
    Package& pkg = Pres().Pkg();
    // Tags parts belong to this shape or to shapes nested in it, so they are removed without
    // asking whether something else uses them.
    for (pugi::xpath_node t : n.select_nodes(".//p:custDataLst/p:tags")) {
        const std::string rid = t.node().attribute("r:id").value();
        const std::string part = pkg.Target(slide.PartName(), rid);
        pkg.RemoveRelationship(slide.PartName(), rid);
        if (!part.empty()) {
            pkg.Remove(part);
            pkg.SetOverride(part, "");
        }
    }
    // The shape's other relationships (pictures, links): dropped below when
    // nothing left on the slide uses them.
    std::set<std::string> rids;
    // Collected before the node goes, over the whole subtree. The p:tags elements are left out
    // because their relationships were removed above.
    for (pugi::xpath_node a : n.select_nodes("descendant-or-self::*[not(self::p:tags)]/@*"))
        if (std::string_view(a.attribute().name()).starts_with("r:") && *a.attribute().value())
            rids.insert(a.attribute().value());
    // Needs the shape's id, which can no longer be read once the shape has been forgotten.
    RemoveShapeAnimation(slide.Root(), Id());
    slide.Changed();
    SlideBase* owner = owner_;
    // These locals replace the members from here on. After ForgetSubtree the owner check would
    // throw, and this object itself may be gone if only the cache held it.
    Presentation& pres = Pres();
    const std::string slidePart = slide.PartName();
    pugi::xml_node root = slide.Root();
    ForgetSubtree(n); // kills this shape too
    RemoveNode(n);
    (void)owner;
    for (const std::string& rid : rids) {
        bool used = false;
        // The whole slide is searched because another shape or the background may use the same
        // relationship id, as two copies of one picture can.
        for (pugi::xpath_node a : root.select_nodes("descendant-or-self::*/@*"))
            if (std::string_view(a.attribute().name()).starts_with("r:") && rid == a.attribute().value()) {
                used = true;
                break;
            }
        if (!used)
            pres.RemoveRelationshipAndUnusedTarget(slidePart, rid);
    }
}

std::vector<std::shared_ptr<Shape>> Shape::GroupItems() const {
    if (!Is(Node(), "p:grpSp"))
        throw Error("This shape is not a group.");
    return Owner().Children(node_);
}

// Moves the children into the group's container at its place in z-order and returns them. They
// look unmoved, but this group is dead afterwards.
std::vector<std::shared_ptr<Shape>> Shape::Ungroup() {
    auto items = GroupItems();
    // Measured on the slide while the group's transform still applies; once a child has moved out,
    // its old coordinates would mean another place.
    std::vector<Box> boxes;
    for (const auto& s : items)
        boxes.push_back(s->GetBox());
    pugi::xml_node group = Node();
    pugi::xml_node parent = group.parent();
    for (size_t i = 0; i < items.size(); ++i) {
        parent.insert_move_before(items[i]->node_, group);
        // Re-anchor the frame in the new container.
        pugi::xml_node x = items[i]->Xfrm(true);
        (void)x;
        // Converts the remembered box to the new container: a child at 100 in a group with scale 2
        // and shift 1000 is stored at 1200 when it lands directly on the slide.
        items[i]->SetBox(boxes[i]);
    }
    Owner().Changed();
    // The children have already left, so they survive in the cache. Marking the slide as changed
    // had to come first, as the owner is out of reach after this.
    ForgetSubtree(group);
    parent.remove_child(group);
    return items;
}

// The callbacks hold a pointer to this shape, so the TagList must not outlive it; the methods
// below use it only as a temporary. The list element is created on request, not when merely
// reading.
TagList Shape::TagStore() const {
    return TagList(
        Pres(), Owner().PartName(),
        [this](bool create) {
            return create ? EnsureChild(NvPr(true), "p:custDataLst", Order::NvPr)
                          : NvPr().child("p:custDataLst");
        },
        [this] { Changed(); });
}

std::vector<std::pair<std::string, std::string>> Shape::Tags() const {
    return TagStore().All();
}

std::string Shape::Tag(const std::string& name) const {
    return TagStore().Get(name);
}

void Shape::SetTag(const std::string& name, const std::string& value) {
    TagStore().Set(name, value);
}

void Shape::DeleteTag(const std::string& name) {
    TagStore().Delete(name);
}

std::string Shape::PicturePart() const {
    pugi::xml_node blip = Node().child("p:blipFill").child("a:blip");
    if (!blip)
        return {};
    return Pres().Pkg().Target(Owner().PartName(), blip.attribute("r:embed").value());
}

// The size comes from the image data, not from the frame. When it returns false, both outputs are
// left as they were.
bool Shape::OriginalSize(double& width, double& height) const {
    const std::string part = PicturePart();
    if (part.empty() || !Pres().Pkg().Has(part))
        return false;
    ImageInfo info;
    if (!ReadImageInfo(Pres().Pkg().Bytes(part), info))
        return false;
    width = info.WidthPoints();
    height = info.HeightPoints();
    return true;
}

pugi::xml_node Shape::TxBody(bool create) const {
    pugi::xml_node n = Node();
    pugi::xml_node body = n.child("p:txBody");
    // Only a p:sp can be given a text body; for other elements without one the result stays null,
    // even with `create`.
    if (body || !create || !Is(n, "p:sp"))
        return body;
    // The text body follows the style if there is one, else the shape properties, which are
    // created when missing.
    pugi::xml_node after = n.child("p:style") ? n.child("p:style") : Props(true);
    body = n.insert_child_after("p:txBody", after);
    pugi::xml_node bodyPr = body.append_child("a:bodyPr");
    SetAttr(bodyPr, "wrap", "square");
    body.append_child("a:lstStyle");
    // The format requires at least one paragraph, even in an empty text.
    body.append_child("a:p");
    Changed();
    return body;
}

std::vector<double> Shape::Adjustments() const {
    // The qualifier is needed because this method hides the free function of the same name. A
    // shape without preset geometry passes a null node and gets an empty list.
    return Office::Adjustments(Props().child("a:prstGeom"), PresetGeometry());
}

} // namespace Office
