// Automation objects of shapes, shape collections and shape ranges.
#include "Platform/office/ServerObjects.h"
#include "Platform/office/model/ImageInfo.h"
#include "Platform/office/model/ShapeGeometryNames.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Office {

namespace {

namespace Status = Automation::Status;

// Holds one shape by shared pointer, so the shape outlives its place in the slide for as long as a
// client keeps the object. ShapeRangeObject also makes short-lived ones to pass a call on to each
// of its shapes, and ShapeOf and ShapesOf read s_ directly.
class ShapeObject : public ServerObject {
public:
    explicit ShapeObject(std::shared_ptr<Shape> s) : s_(std::move(s)) {}
    const char* TypeName() const override { return "Shape"; }
    bool Invoke(const Call& c, Variant& r) override;
    std::shared_ptr<Shape> s_;
};

// Tests all shapes before selecting any, so one shape of another presentation fails the call and
// leaves the selection as it was.
void Select(Application& app, const std::vector<std::shared_ptr<Shape>>& shapes, bool replace) {
    auto w = app.ActiveWindow();
    for (const auto& s : shapes)
        if (!w || w->presentation.get() != &s->Pres())
            Fail("The shape is not in the active window.");
    app.Select(w, shapes, replace);
}

// ScaleWidth/ScaleHeight: factor, relative to the original size, scale from (0 top-left).
// A picture shape exports the picture it holds, as it is stored; other
// shapes would need a renderer.
void ExportPicture(const Shape& s, const std::string& path) {
    // An empty name and a name the package does not hold both mean that there are no stored bytes
    // to write.
    const std::string part = s.PicturePart();
    if (part.empty() || !s.Pres().Pkg().Has(part))
        Fail("Pictures of shapes cannot be made here: there is no renderer.");
    const std::string& bytes = s.Pres().Pkg().Bytes(part);
    // Binary mode keeps the picture's bytes unchanged, and an existing file at the path is
    // replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open, write or flush leaves the stream in its fail state, so this single test
    // covers all three.
    if (!out.flush())
        Fail("The picture cannot be written to " + path + ".");
}

// Resizes along one axis and moves the edge so that the chosen point stays put: 1 keeps the
// centre, 2 the right or bottom edge, any other value the left or top edge. With left 50, width
// 100 and factor 2 the new width is 200, and left becomes 0 for 1, -50 for 2 and stays 50 for 0.
void Scale(Shape& s, bool width, double factor, bool original, int from) {
    // Written as a negated test so that NaN is refused too, since every comparison with NaN is
    // false. Zero, negative factors and 10000 itself are also refused.
    if (!(factor > 0 && factor < 1e4))
        Fail("The scale factor is out of range.");
    Box b = s.GetBox();
    double base = width ? b.width : b.height;
    // The factor then applies to the picture's own size instead of the present one, so calling
    // twice with 0.5 gives half the original size, not a quarter.
    if (original) {
        double w = 0, h = 0;
        if (!s.OriginalSize(w, h))
            Fail("Only pictures can be scaled to their original size.");
        base = width ? w : h;
    }
    const double size = base * factor;
    // These refer into the local box, which lets the same arithmetic serve both axes; the shape
    // changes only at SetBox.
    double& edge = width ? b.left : b.top;
    double& extent = width ? b.width : b.height;
    // The edge has to move before extent is overwritten, because the shift is worked out from the
    // old extent.
    if (from == 1)
        edge += (extent - size) / 2;
    else if (from == 2)
        edge += extent - size;
    extent = size;
    s.SetBox(b);
}

// From version 12 on, deleting a placeholder that holds content leaves an
// empty placeholder of the same kind in its place.
bool LeavesEmptyPlaceholder(const Application& app, const std::shared_ptr<Shape>& s) {
    // atoi reads the leading whole number, so "12.0" counts as 12 and "11.0" as 11. Text without a
    // leading number gives 0 and is treated as an older version.
    if (std::atoi(app.version.c_str()) < 12 || !s->IsPlaceholder())
        return false;
    // An element other than p:sp, such as a picture, counts as content by itself. A p:sp counts
    // only when it has text, so deleting a placeholder that is already empty removes it for good.
    return s->Element() != "p:sp" || !TextRange::Whole(s).Text().empty();
}

// Must run before the shape is deleted: the name, the p:ph element and the place among the
// siblings are all taken from it. Standing directly before the old node, the new one inherits its
// place in the stacking order.
void InsertEmptyPlaceholderBefore(Shape& s) {
    SlideBase& slide = s.Owner();
    pugi::xml_node node = s.Node();
    pugi::xml_node sp = node.parent().insert_child_before("p:sp", node);
    pugi::xml_node nv = sp.append_child("p:nvSpPr");
    pugi::xml_node cNvPr = nv.append_child("p:cNvPr");
    // The old shape is still in the tree with its own id, so the new one needs a different id.
    SetAttr(cNvPr, "id", std::to_string(slide.NextShapeId()));
    SetAttr(cNvPr, "name", s.Name());
    SetAttr(nv.append_child("p:cNvSpPr").append_child("a:spLocks"), "noGrp", "1");
    pugi::xml_node nvPr = nv.append_child("p:nvPr");
    // The whole p:ph element is copied, so its type and index attributes still tie the new shape
    // to the same placeholder of the layout.
    nvPr.append_copy(s.NvPr().child("p:ph"));
    // Left empty on purpose: without a position of its own, a placeholder takes the one from its
    // layout.
    sp.append_child("p:spPr");
    pugi::xml_node body = sp.append_child("p:txBody");
    body.append_child("a:bodyPr");
    body.append_child("a:lstStyle");
    // A text body must have at least one paragraph; this one has no run and therefore no text.
    SetAttr(body.append_child("a:p").append_child("a:endParaRPr"), "lang", "en-US");
    slide.Changed();
}

// Walks a chain of tests on member name and call kind, and the first match does the work. Names
// not matched here go to InvokeShapeFormats, whose result tells the caller whether the member
// exists. Writes leave r untouched.
bool ShapeObject::Invoke(const Call& c, Variant& r) {
    Shape& s = *s_;
    s.Owner();
    Box b = s.GetBox();
    // Changes one field of the box read above and writes the whole box back, so the other three
    // values stay as they were.
    auto setBox = [&](double Box::*field) {
        b.*field = c.Value().ToDouble();
        s.SetBox(b);
    };
    if (c.Get("Left"))
        r = Variant::Double(b.left);
    else if (c.Get("Top"))
        r = Variant::Double(b.top);
    else if (c.Get("Width"))
        r = Variant::Double(b.width);
    else if (c.Get("Height"))
        r = Variant::Double(b.height);
    else if (c.Put("Left"))
        setBox(&Box::left);
    else if (c.Put("Top"))
        setBox(&Box::top);
    else if (c.Put("Width") || c.Put("Height")) {
        // Width and Height share this branch; w tells which of the two is being set.
        const bool w = c.Put("Width");
        const double v = c.Value().ToDouble();
        // With the ratio locked the other side is multiplied by the same factor: a 200 by 100
        // shape given width 300 has k = 1.5 and becomes 300 by 150. A side of zero has no ratio
        // and would divide by zero, so then only the requested side is set.
        if (s.LockAspectRatio() && (w ? b.width : b.height) > 0) {
            const double k = v / (w ? b.width : b.height);
            (w ? b.height : b.width) *= k;
        }
        (w ? b.width : b.height) = v;
        s.SetBox(b);
    } else if (c.Get("Rotation"))
        r = Variant::Double(s.Rotation());
    else if (c.Put("Rotation"))
        s.SetRotation(c.Value().ToDouble());
    else if (c.Get("HorizontalFlip"))
        r = Bool(s.FlipH());
    else if (c.Get("VerticalFlip"))
        r = Bool(s.FlipV());
    else if (c.Get("Visible"))
        r = Bool(s.Visible());
    else if (c.Put("Visible"))
        s.SetVisible(c.Value().ToLong() != 0);
    else if (c.Get("LockAspectRatio"))
        r = Bool(s.LockAspectRatio());
    else if (c.Put("LockAspectRatio"))
        s.SetLockAspectRatio(c.Value().ToLong() != 0);
    else if (c.Get("Name"))
        r = Variant::Text(s.Name());
    else if (c.Put("Name"))
        s.SetName(c.Value().ToText());
    else if (c.Get("AlternativeText") || c.Get("Title"))
        r = Variant::Text(s.CNvPr().attribute(c.Get("Title") ? "title" : "descr").value());
    else if (c.Put("AlternativeText") || c.Put("Title")) {
        // Both texts are attributes of the same cNvPr element, and only the attribute name
        // differs.
        const char* attr = c.Put("Title") ? "title" : "descr";
        const std::string text = c.Value().ToText();
        // Tested before anything is written, so refused text leaves the old value in place.
        if (!IsXmlSafeUtf8(text))
            Fail("The text holds characters that cannot be stored.");
        // Empty text drops the attribute instead of storing an empty one; a missing attribute
        // reads back as empty text, so clients see no difference.
        if (text.empty())
            RemoveAttr(s.CNvPr(), attr);
        else
            SetAttr(s.CNvPr(), attr, text);
        s.Changed();
    } else if (c.Get("Id"))
        r = Variant::Long(s.Id());
    else if (c.Get("Type"))
        r = Variant::Long(s.Type());
    else if (c.Get("AutoShapeType"))
        r = Variant::Long(s.AutoShapeType());
    else if (c.Put("AutoShapeType"))
        s.SetAutoShapeType(c.Value().ToLong());
    else if (c.Get("Connector"))
        r = Bool(s.IsConnector());
    else if (c.Get("ZOrderPosition"))
        r = Variant::Long(s.ZOrderPosition());
    else if (c.Method("ZOrder"))
        s.ZOrder(c.Arg(0).ToLong());
    else if (c.Method("Delete")) {
        // The replacement goes in first, while the shape can still be copied from and its position
        // in the tree is known.
        if (LeavesEmptyPlaceholder(*c.server.GetApplication(), s_))
            InsertEmptyPlaceholderBefore(s);
        s.Delete();
    } else if (c.Method("Select"))
        Select(*c.server.GetApplication(), {s_}, !c.Has(0) || c.Arg(0).ToLong() != 0);
    else if (c.Method("Copy"))
        c.server.GetApplication()->Copy({s_});
    else if (c.Method("ScaleWidth") || c.Method("ScaleHeight"))
        Scale(s, c.Method("ScaleWidth"), c.Arg(0).ToDouble(), c.Arg(1).ToLong() != 0, c.Arg(2).ToLong());
    else if (c.Get("Fill"))
        r = c.Object(MakeFillObject(FormatTarget{s_, nullptr}));
    else if (c.Get("HasTextFrame"))
        r = Bool(s.HasTextFrame());
    else if (c.Get("HasTable"))
        r = Bool(s.Type() == ShapeType::Table);
    else if (c.Get("Table")) {
        // Checked here so that the client gets a clear error at once, not a table object with
        // nothing behind it.
        if (s.Type() != ShapeType::Table)
            Fail("This shape is not a table.");
        r = c.Object(MakeTableObject(s_));
    } else if (c.Get("TextFrame")) {
        if (!s.HasTextFrame())
            Fail("This shape has no text frame.");
        r = c.Object(MakeTextFrameObject(s_));
    } else if (c.Get("GroupItems"))
        r = c.Object(MakeShapeRangeObject(s.GroupItems()));
    else if (c.Method("Ungroup"))
        r = c.Object(MakeShapeRangeObject(s.Ungroup()));
    else if (c.Method("Export")) {
        // Drawn by the host's renderer; without one a picture gives its stored bytes.
        const auto& exporter = c.server.GetApplication()->exporter;
        // Without an exporter only the path argument is used. With one, the second argument is the
        // format number handed on, and the three optional ones after it default to 0, 0 and 1.
        if (!exporter)
            ExportPicture(s, c.Arg(0).ToText());
        else
            exporter->ExportShape(s, c.Arg(0).ToText(), c.Arg(1).ToLong(), c.Has(2) ? c.Arg(2).ToLong() : 0,
                                  c.Has(3) ? c.Arg(3).ToLong() : 0, c.Has(4) ? c.Arg(4).ToLong() : 1);
    } else
        return InvokeShapeFormats(s_, c, r);
    return true;
}

// A fixed list of shapes taken when the range is made: shapes added to the slide later do not join
// it, and ones deleted since remain in the list and in Count. Members that concern the range as a
// whole are handled first; the rest is passed on to single shapes.
class ShapeRangeObject : public ServerObject {
public:
    explicit ShapeRangeObject(std::vector<std::shared_ptr<Shape>> shapes) : shapes_(std::move(shapes)) {}
    const char* TypeName() const override { return "ShapeRange"; }
    bool Invoke(const Call& c, Variant& r) override {
        const int count = static_cast<int>(shapes_.size());
        if (c.Get("Count")) {
            r = Variant::Long(count);
            return true;
        }
        if (c.Method("Item")) {
            const Variant& index = c.Arg(0);
            // Text looks a shape up by name, while any other index is checked against the count by
            // ItemIndex.
            if (index.GetType() == Variant::Type::Text) {
                // The first live shape of that name wins when names repeat. Liveness is tested
                // first, so the name of a deleted shape is not asked for.
                for (const auto& s : shapes_)
                    if (s->IsAlive() && s->Name() == index.ToText()) {
                        r = c.Object(MakeShapeObject(s));
                        return true;
                    }
                throw Automation::DispatchException("No shape is named \"" + index.ToText() + "\".",
                                                    Status::InvalidArgument);
            }
            r = c.Object(MakeShapeObject(shapes_[ItemIndex(index, count)]));
            return true;
        }
        // Has to be handled for the whole list: passed on shape by shape, it would make a separate
        // copy call for each shape.
        if (c.Method("Copy")) {
            c.server.GetApplication()->Copy(shapes_);
            return true;
        }
        // Also kept whole, since with replace set each single selection would replace the one
        // before. A missing argument means replace.
        if (c.Method("Select")) {
            Select(*c.server.GetApplication(), shapes_, !c.Has(0) || c.Arg(0).ToLong() != 0);
            return true;
        }
        // The members of all groups end up in one flat range, in order: groups of 3 and 2 shapes
        // give a range of 5.
        if (c.Method("Ungroup")) {
            std::vector<std::shared_ptr<Shape>> items;
            for (const auto& s : shapes_)
                for (const auto& i : s->Ungroup())
                    items.push_back(i);
            r = c.Object(MakeShapeRangeObject(items));
            return true;
        }
        // The members above also work on an empty range; everything below needs at least one
        // shape.
        if (count == 0)
            Fail("The shape range is empty.");
        // Reads answer for the first shape, writes and calls go to every shape.
        if (c.kind == CallKind::Get)
            return ShapeObject(shapes_.front()).Invoke(c, r);
        // Stops at the first shape that does not know the member. When a shape raises an error,
        // the shapes before it keep their change, and r ends up with the last shape's result.
        for (const auto& s : shapes_)
            if (!ShapeObject(s).Invoke(c, r))
                return false;
        return true;
    }
    std::vector<std::shared_ptr<Shape>> shapes_;
};

// Returns the whole file as raw bytes, with a limit on the size so that a huge file is refused
// before memory is set aside for it.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        Fail("The picture file " + path + " cannot be read.");
    // The size is found by seeking to the end. tellg gives -1 when it fails, which the range test
    // below catches together with sizes above 256 MiB.
    in.seekg(0, std::ios::end);
    const auto size = static_cast<long long>(in.tellg());
    if (size < 0 || size > (256LL << 20))
        Fail("The picture file " + path + " is too large.");
    // Back to the start, or the read would begin at the end and get nothing.
    in.seekg(0);
    std::string data(static_cast<size_t>(size), '\0');
    in.read(data.data(), size);
    return data;
}

// Turns a piece of markup into a node at the end of the container, so the new shape is drawn on
// top of the others. The wrapping x element only carries the namespace declarations and is not
// copied.
pugi::xml_node NewShape(SlideBase& slide, pugi::xml_node container, const std::string& xml) {
    pugi::xml_document doc;
    doc.load_string(("<x xmlns:a=\"" + std::string(Ns::A) + "\" xmlns:r=\"" + Ns::R + "\" xmlns:p=\"" +
                     Ns::P + "\">" + xml + "</x>")
                        .c_str(),
                    pugi::parse_default | pugi::parse_ws_pcdata);
    // append_copy makes a deep copy owned by the slide's document, so the returned node stays
    // valid after the local document is gone.
    pugi::xml_node n = container.append_copy(FirstElement(doc.first_child()));
    slide.Changed();
    return n;
}

// Takes points and writes the EMU integers the format stores: 72 points, one inch, are 914400.
std::string Xfrm(double l, double t, double w, double h) {
    return "<a:xfrm><a:off x=\"" + FormatInt(PointsToEmu(l)) + "\" y=\"" + FormatInt(PointsToEmu(t)) +
           "\"/><a:ext cx=\"" + FormatInt(PointsToEmu(w)) + "\" cy=\"" + FormatInt(PointsToEmu(h)) +
           "\"/></a:xfrm>";
}

// Holds the slide and not a list, so its answers follow the slide as shapes come and go, unlike a
// ShapeRangeObject.
class ShapesObject : public ServerObject {
public:
    ShapesObject(std::shared_ptr<SlideBase> slide) : slide_(std::move(slide)) {}
    const char* TypeName() const override { return "Shapes"; }
    bool Invoke(const Call& c, Variant& r) override {
        SlideBase& slide = *slide_;
        // Read anew for each call; all branches below work on this one list.
        auto shapes = slide.Shapes();
        const int count = static_cast<int>(shapes.size());
        if (c.Get("Count"))
            r = Variant::Long(count);
        else if (c.Method("Item"))
            return ShapeRangeObject(shapes).Invoke(c, r);
        else if (c.Method("Range")) {
            // Without an argument the range covers all shapes of the slide, otherwise the single
            // shape the argument picks.
            if (!c.Has(0))
                r = c.Object(MakeShapeRangeObject(shapes));
            else {
                Variant one;
                // Borrows the lookup of Item by rebuilding the call under that name, so Range
                // takes the same numbers and names. The result comes back as a published object,
                // from which the shape itself is then fetched.
                ShapeRangeObject(shapes).Invoke(Call{c.server, "Item", CallKind::Call, c.args}, one);
                auto obj = c.server.Find(one.ToObject());
                auto s = ShapeOf(obj);
                // The object was published only for this lookup and would otherwise stay
                // registered; s keeps the shape itself alive.
                c.server.Release(one.ToObject());
                r = c.Object(MakeShapeRangeObject({s}));
            }
        } else if (c.Method("AddPicture")) {
            const std::string file = c.Arg(0).ToText();
            if (c.Arg(1).ToLong() != 0)
                Fail("Linked pictures are not supported; the picture must be saved with the document.");
            const std::string bytes = ReadFile(file);
            ImageInfo info;
            if (!ReadImageInfo(bytes, info))
                Fail("The file " + file + " is not a PNG, BMP, GIF or JPEG picture.");
            double w = c.Arg(5).ToDouble(), h = c.Arg(6).ToDouble();
            // A size that is missing, zero or negative is taken from the picture, for each axis
            // separately: width 100 without a height, for a picture of 300 by 200 points, gives
            // 100 by 200.
            if (!c.Has(5) || w <= 0)
                w = info.WidthPoints();
            if (!c.Has(6) || h <= 0)
                h = info.HeightPoints();
            // The file has been read and recognised by now, so a refused picture adds nothing to
            // the package. The media part comes first because the relationship points to it, and
            // the relationship's id is what the markup embeds.
            const std::string media = slide.Owner().AddMedia(bytes, info.extension);
            const std::string rid =
                slide.Owner().Pkg().AddRelationship(slide.PartName(), RelType::Image, media);
            // The number in the name is one less than the id, so id 5 gives "Picture 4".
            const int id = slide.NextShapeId();
            // No alternative text: the file's name says nothing of the picture.
            const std::string xml =
                "<p:pic><p:nvPicPr><p:cNvPr id=\"" + std::to_string(id) + "\" name=\"Picture " +
                std::to_string(id - 1) +
                "\"/><p:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></p:cNvPicPr><p:nvPr/></p:nvPicPr>"
                "<p:blipFill><a:blip r:embed=\"" +
                rid + "\"/><a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr>" +
                Xfrm(c.Arg(3).ToDouble(), c.Arg(4).ToDouble(), w, h) +
                "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr></p:pic>";
            r = c.Object(MakeShapeObject(slide.ShapeFor(NewShape(slide, slide.Tree(), xml))));
        } else if (c.Method("AddTextbox") || c.Method("AddShape")) {
            // The two methods differ in argument 0, an orientation for a text box and a shape type
            // for a shape; arguments 1 to 4 are left, top, width and height for both.
            const bool box = c.Method("AddTextbox");
            const int id = slide.NextShapeId();
            std::string preset = "rect";
            if (!box) {
                preset = PresetOfAutoShapeType(c.Arg(0).ToLong());
                // An empty name means that there is no preset geometry for this type number.
                if (preset.empty())
                    Fail("The shape type " + c.Arg(0).ToText() + " is not available.");
            } else if (c.Arg(0).ToLong() != 1 && c.Arg(0).ToLong() != 5)
                Fail("Only horizontal text boxes are available.");
            std::string xml =
                "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::to_string(id) + "\" name=\"" +
                (box ? "TextBox " : "Shape ") + std::to_string(id - 1) + "\"/><p:cNvSpPr" +
                (box ? " txBox=\"1\"" : "") + "/><p:nvPr/></p:nvSpPr><p:spPr>" +
                Xfrm(c.Arg(1).ToDouble(), c.Arg(2).ToDouble(), c.Arg(3).ToDouble(), c.Arg(4).ToDouble()) +
                "<a:prstGeom prst=\"" + preset + "\"><a:avLst/></a:prstGeom>" + (box ? "<a:noFill/>" : "") +
                "</p:spPr>";
            // A drawn shape takes its line, fill and text colour from the theme. A text box has no
            // style and was given noFill above. The style must stand between spPr and txBody.
            if (!box)
                xml +=
                    "<p:style><a:lnRef idx=\"2\"><a:schemeClr val=\"accent1\"><a:shade val=\"50000\"/>"
                    "</a:schemeClr></a:lnRef><a:fillRef idx=\"1\"><a:schemeClr val=\"accent1\"/></a:fillRef>"
                    "<a:effectRef idx=\"0\"><a:schemeClr val=\"accent1\"/></a:effectRef><a:fontRef "
                    "idx=\"minor\">"
                    "<a:schemeClr val=\"lt1\"/></a:fontRef></p:style>";
            // A text box wraps its text and grows to fit it; a shape does not wrap and centres the
            // text vertically. The box's bodyPr has a child and needs a closing tag, the shape's
            // closes itself.
            xml += std::string("<p:txBody><a:bodyPr wrap=\"") + (box ? "square" : "none") +
                   "\" rtlCol=\"0\"" + (box ? "><a:spAutoFit/></a:bodyPr>" : " anchor=\"ctr\"/>") +
                   "<a:lstStyle/><a:p><a:endParaRPr lang=\"en-US\" dirty=\"0\"/></a:p></p:txBody></p:sp>";
            r = c.Object(MakeShapeObject(slide.ShapeFor(NewShape(slide, slide.Tree(), xml))));
        } else if (c.Get("HasTitle") || c.Get("Title")) {
            // HasTitle and Title share one search, and the first title found in the slide's order
            // is used.
            std::shared_ptr<Shape> title;
            for (const auto& s : shapes) {
                // On a shape without p:ph the pugixml calls work on null nodes and give empty
                // text, so no separate test is needed.
                const std::string t = s->NvPr().child("p:ph").attribute("type").value();
                if (t == "title" || t == "ctrTitle") {
                    title = s;
                    break;
                }
            }
            if (c.Get("HasTitle"))
                r = Bool(static_cast<bool>(title));
            else if (!title)
                Fail("The slide has no title.");
            else
                r = c.Object(MakeShapeObject(title));
        } else if (c.Get("Placeholders")) {
            std::vector<std::shared_ptr<Shape>> ph;
            for (const auto& s : shapes)
                if (s->IsPlaceholder())
                    ph.push_back(s);
            r = c.Object(MakeShapeRangeObject(ph));
        } else if (c.Method("Paste"))
            r = c.Object(MakeShapeRangeObject(c.server.GetApplication()->Paste(slide)));
        else if (c.Method("InsertCopy")) {
            // InsertCopy(shape or shape range): copies of shapes of any open
            // presentation, as Paste would give them, without the clipboard.
            const auto sources = ShapesOf(c.server.Find(c.Arg(0).ToObject()));
            // ShapesOf gives an empty list for an object of another kind as well as for an empty
            // range, so both are refused here.
            if (sources.empty())
                Fail("InsertCopy needs a shape or a shape range.");
            r = c.Object(MakeShapeRangeObject(c.server.GetApplication()->CopyShapesTo(sources, slide)));
        } else
            return false;
        return true;
    }
    std::shared_ptr<SlideBase> slide_;
};

} // namespace

// Null in gives null out, so the result of a shape lookup can be passed straight in.
std::shared_ptr<ServerObject> MakeShapeObject(std::shared_ptr<Shape> shape) {
    return shape ? std::make_shared<ShapeObject>(std::move(shape)) : nullptr;
}

// An empty list still gives an object, a range whose Count is 0.
std::shared_ptr<ServerObject> MakeShapeRangeObject(std::vector<std::shared_ptr<Shape>> shapes) {
    return std::make_shared<ShapeRangeObject>(std::move(shapes));
}

std::shared_ptr<ServerObject> MakeShapesObject(std::shared_ptr<SlideBase> slide) {
    return std::make_shared<ShapesObject>(std::move(slide));
}

// A range stands for a shape only when it holds exactly one; an empty or longer range, another
// kind of object and a null pointer all give null.
std::shared_ptr<Shape> ShapeOf(const std::shared_ptr<ServerObject>& object) {
    if (auto s = std::dynamic_pointer_cast<ShapeObject>(object))
        return s->s_;
    if (auto r = std::dynamic_pointer_cast<ShapeRangeObject>(object); r && r->shapes_.size() == 1)
        return r->shapes_.front();
    return nullptr;
}

// Accepts a range of any length. The returned list is a copy, so changing it does not touch the
// range.
std::vector<std::shared_ptr<Shape>> ShapesOf(const std::shared_ptr<ServerObject>& object) {
    if (auto s = std::dynamic_pointer_cast<ShapeObject>(object))
        return {s->s_};
    if (auto r = std::dynamic_pointer_cast<ShapeRangeObject>(object))
        return r->shapes_;
    return {};
}

} // namespace Office
