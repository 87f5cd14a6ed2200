/*
 * Turns slides and single shapes into images by walking the presentation model and painting leaf
 * shapes through one QPainter. DrawSlide lays down the background, then the shapes of master,
 * layout and slide, so that later ones cover earlier ones; DrawShape frames one shape on a
 * transparent image. Both set up a Painter with pixels-per-point scales and a pixel offset. For a
 * leaf it moves the QPainter to the shape's box, so the picture, chart, table and outline routines
 * all work in box coordinates that start at (0, 0). A shape with a shadow goes through a layer of
 * its own and then the same routines.
 */
#include "Platform/office/render/SlideRasterizer.h"

#include "Platform/office/model/Presentation.h"
#include "Platform/office/model/Shape.h"
#include "Platform/office/model/Xml.h"
#include "Platform/office/render/ChartPainter.h"
#include "Platform/office/render/DrawingStyle.h"
#include "Platform/office/render/ShadowPainter.h"
#include "Platform/office/render/ShapeGeometry.h"
#include "Platform/office/render/TextPainter.h"

#include <QPainter>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace Office {

namespace {

// 72 dots per inch: one point of text is one pixel before scaling.
constexpr int DotsPerMeter72 = 2835;

// False for a null node, whose name pugixml gives as an empty string, so callers need no separate
// test.
bool Is(pugi::xml_node n, const char* name) {
    return std::strcmp(n.name(), name) == 0;
}

// Sizes below 1 are raised to 1, because a QImage with no pixels is null and cannot be painted on.
// The 72 dpi setting matters for text: fonts are sized in points, and here a point size equals a
// pixel size.
QImage NewImage(int width, int height, bool clear) {
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(DotsPerMeter72);
    image.setDotsPerMeterY(DotsPerMeter72);
    image.fill(clear ? Qt::transparent : Qt::white);
    return image;
}

// Holds what stays the same for one target image. The QPainter is borrowed and must outlive this
// object; its transform is changed for each leaf and put back afterwards.
class Painter {
public:
    Painter(QPainter& p, double sx, double sy, QPointF origin) : p_(p), sx_(sx), sy_(sy), origin_(origin) {}

    // Draws in list order, so later shapes cover earlier ones. With `placeholders` false the
    // list's own placeholders are left out, which is how layouts and masters add only their
    // decorations; members inside a group are not filtered.
    void DrawShapes(SlideBase& slide, bool placeholders) {
        for (const auto& s : slide.Shapes())
            if (placeholders || !s->IsPlaceholder())
                DrawShape(*s);
    }

    // Walks from the slide up through Parent() and stops at the first part with a p:bg, even if
    // that one yields nothing to paint; the image's initial fill then shows.
    void DrawBackground(SlideBase& slide, const QRectF& area) {
        // The first of slide, layout and master that has a background.
        for (std::shared_ptr<SlideBase> s = slide.Owner().Find(slide.PartName()); s; s = s->Parent()) {
            pugi::xml_node bg = s->Root().child("p:cSld").child("p:bg");
            if (!bg)
                continue;
            // Built for the part that holds the background, which may be the layout or master, and
            // not for the slide being drawn.
            DrawingStyle style(*s, s->PartName(), Scale());
            if (pugi::xml_node pr = bg.child("p:bgPr")) {
                const auto fill = style.FillOf(pr, area);
                if (fill.kind == DrawingStyle::Kind::Paint)
                    p_.fillRect(area, fill.brush);
            } else if (pugi::xml_node ref = bg.child("p:bgRef")) {
                if (auto c = style.Color(ref))
                    p_.fillRect(area, *c);
            }
            return;
        }
    }

    // Groups are walked with a stack of their members still to draw, back
    // to front, so that however deep they nest the walk takes no call stack.
    void DrawShape(Shape& shape) {
        // A hidden group hides its whole subtree, as its members are not visited. The same test
        // inside the loop does this for nested groups.
        if (!shape.Visible())
            return;
        if (!Is(shape.Node(), "p:grpSp")) {
            DrawLeaf(shape);
            return;
        }
        // One group being walked: its members, held by shared pointer so they stay alive
        // meanwhile, and the index of the next one to draw.
        struct Level {
            std::vector<std::shared_ptr<Shape>> members;
            size_t next = 0;
        };
        std::vector<Level> levels;
        levels.push_back({shape.GroupItems()});
        while (!levels.empty()) {
            Level& level = levels.back();
            // A finished group, or one that was empty from the start, is dropped, and the group
            // around it goes on from its saved index.
            if (level.next == level.members.size()) {
                levels.pop_back();
                continue;
            }
            // The member is copied and the index advanced before anything is pushed: push_back on
            // `levels` may move its storage, after which `level` would dangle.
            const std::shared_ptr<Shape> member = level.members[level.next++];
            if (!member->Visible())
                continue;
            if (Is(member->Node(), "p:grpSp"))
                levels.push_back({member->GroupItems()});
            else
                DrawLeaf(*member);
        }
    }

private:
    // Sets up the box's coordinates and then draws. Qt applies the last transform call to points
    // first: the box is centred on zero, mirrored, turned, and finally moved to its place. With
    // left 10, width 100 and sx 2 the box is 200 pixels wide and, at origin 0, its centre lands at
    // x = 20 + 100 = 120.
    void DrawLeaf(Shape& shape) {
        pugi::xml_node n = shape.Node();
        const Box b = shape.GetBox();
        const QRectF box(0, 0, b.width * sx_, b.height * sy_);
        p_.save();
        // Turn and flip about the box's centre.
        p_.translate(origin_.x() + b.left * sx_ + box.width() / 2,
                     origin_.y() + b.top * sy_ + box.height() / 2);
        // Turning comes before mirroring in the calls, so points are mirrored first and then
        // turned; swapping the two would reverse the turn of a shape flipped on one axis.
        p_.rotate(shape.Rotation());
        p_.scale(shape.FlipH() ? -1 : 1, shape.FlipV() ? -1 : 1);
        p_.translate(-box.width() / 2, -box.height() / 2);
        SlideBase& owner = shape.Owner();
        DrawingStyle style(owner, owner.PartName(), Scale());
        if (const auto shadow = style.ShapeShadow(n))
            DrawShadowed(shape, style, box, *shadow);
        else
            DrawBody(shape, style, box);
        p_.restore();
    }

private:
    // Expects the painter to be in the box's coordinates already, which lets DrawLeaf call it
    // directly and DrawShadowed call it on a layer. Charts are tested before the general graphic
    // frame case; other frames go to DrawTable, which draws nothing unless they hold an a:tbl.
    // Whatever is left is drawn as an outline with text.
    void DrawBody(Shape& shape, const DrawingStyle& style, const QRectF& box) {
        pugi::xml_node n = shape.Node();
        if (Is(n, "p:pic"))
            DrawPicture(shape, style, box);
        else if (Is(n, "p:graphicFrame") && shape.Type() == ShapeType::Chart)
            DrawChart(shape, style, box);
        else if (Is(n, "p:graphicFrame"))
            DrawTable(shape, style, box);
        else
            DrawOutline(shape, style, box);
    }

    // The shape drawn on a layer of its own, then laid on the picture over
    // its shadow. The layer reaches half the box beyond each side for
    // lines, arrowheads and text that overflow it.
    void DrawShadowed(Shape& shape, const DrawingStyle& style, const QRectF& box,
                      const DrawingStyle::Shadow& shadow) {
        // Kept so that the layer can use exactly the transform DrawLeaf set up, turn and flip
        // included.
        const QTransform toDevice = p_.transform();
        const QRect device(0, 0, p_.device()->width(), p_.device()->height());
        // The widened box is mapped to its bounding rectangle in device pixels, rounded outwards
        // and cut to the picture. A 100 x 40 box thus gets a layer covering 200 x 80 before
        // scaling and clipping, and a large shape costs no more than the picture's size.
        const QRect area =
            toDevice
                .mapRect(box.adjusted(-box.width() / 2, -box.height() / 2, box.width() / 2, box.height() / 2))
                .toAlignedRect() &
            device;
        // Nothing of the shape reaches the picture, and a layer of no size could not be painted
        // on.
        if (area.isEmpty())
            return;
        QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
        layer.setDotsPerMeterX(DotsPerMeter72);
        layer.setDotsPerMeterY(DotsPerMeter72);
        layer.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the layer's pixels are read for the shadow.
            QPainter lp(&layer);
            // In Qt's matrix order the left factor is applied first: box to device pixels, then a
            // shift that puts the area's top-left corner at the layer's (0, 0).
            lp.setTransform(toDevice * QTransform::fromTranslate(-area.left(), -area.top()));
            // A second Painter with the same scales calls DrawBody, not DrawLeaf, as the latter
            // would apply the transform again and look for the shadow again.
            Painter on(lp, sx_, sy_, origin_);
            on.DrawBody(shape, style, box);
        }
        p_.save();
        // The layer is already in device pixels, so it is placed without the shape's transform,
        // which restore() then brings back.
        p_.resetTransform();
        ShadowPainter::Draw(p_, layer, area.topLeft(), shadow);
        p_.restore();
    }

    // One factor for lengths without a direction, such as font sizes: the geometric mean of both
    // scales. With sx 2 and sy 8 it is 4.
    double Scale() const { return std::sqrt(sx_ * sy_); }

    // Painted from back to front: fill, line, arrowheads, then text. Lines and arrowheads need a
    // paintable line, but text is drawn even for a shape with neither fill nor line.
    void DrawOutline(Shape& shape, const DrawingStyle& style, const QRectF& box) {
        pugi::xml_node n = shape.Node();
        pugi::xml_node props = n.child("p:spPr");
        const ShapeGeometry geometry = ShapeGeometry::Of(props, box.width(), box.height());
        p_.setRenderHint(QPainter::Antialiasing);
        if (!geometry.open) {
            const auto fill = style.ShapeFill(n, box);
            if (fill.kind == DrawingStyle::Kind::Paint)
                p_.fillPath(geometry.path, fill.brush);
        }
        const auto line = style.ShapeLine(n);
        if (line.kind == DrawingStyle::Kind::Paint) {
            p_.strokePath(geometry.path, line.pen);
            if (geometry.open)
                DrawArrowheads(geometry.path, line);
        }
        if (pugi::xml_node body = n.child("p:txBody"))
            TextFor(shape, style).Draw(p_, body, geometry.textArea);
    }

    // Arrowheads at the ends of an open path, sized by the line's width.
    void DrawArrowheads(const QPainterPath& path, const DrawingStyle::Line& line) {
        if (path.elementCount() < 2)
            return;
        // Draws one head at `tip`, pointing away from `from`. A missing end element gives an empty
        // type and so no head.
        auto head = [&](pugi::xml_node end, QPointF tip, QPointF from) {
            const std::string type = end.attribute("type").value();
            if (type.empty() || type == "none")
                return;
            // Lines thinner than one pixel count as one, so that their heads stay visible.
            const double w = std::max(line.pen.widthF(), 1.0);
            // Length and width are multiples of the line width: 2 for small, 5 for large, 3 for
            // medium or when not given. A 4 pixel line with default sizes gets a head 12 long and
            // 12 wide.
            auto factor = [](const char* v) {
                return !std::strcmp(v, "sm") ? 2.0 : !std::strcmp(v, "lg") ? 5.0 : 3.0;
            };
            const double len = w * factor(end.attribute("len").value()),
                         half = w * factor(end.attribute("w").value()) / 2;
            QPointF dir = tip - from;
            const double d = std::hypot(dir.x(), dir.y());
            // Two coinciding points give no direction, and dividing by their distance would
            // produce invalid coordinates.
            if (d < 1e-9)
                return;
            dir /= d;
            const QPointF normal(-dir.y(), dir.x());
            // The head reaches back from the tip. For a 1 pixel line from (0, 0) to (10, 0) the
            // default triangle has its tip at (10, 0) and its base corners at (7, 1.5) and (7,
            // -1.5).
            const QPointF base = tip - dir * len;
            QPainterPath shape;
            if (type == "oval")
                shape.addEllipse(tip - dir * len / 2, len / 2, half);
            else if (type == "diamond")
                shape.addPolygon(QPolygonF(
                    {tip, base + dir * len / 2 + normal * half, base, base + dir * len / 2 - normal * half}));
            else
                shape.addPolygon(QPolygonF({tip, base + normal * half, base - normal * half}));
            shape.closeSubpath();
            p_.fillPath(shape, line.pen.color());
        };
        const int last = path.elementCount() - 1;
        // The tail end belongs to the path's last point, the head end to its first. Where the path
        // ends in a curve, the neighbouring element is a control point, so the head follows the
        // curve's tangent.
        head(line.ln.child("a:tailEnd"), path.elementAt(last), path.elementAt(last - 1));
        head(line.ln.child("a:headEnd"), path.elementAt(0), path.elementAt(1));
    }

    // A picture that cannot be loaded is left out, but its border is still drawn.
    void DrawPicture(Shape& shape, const DrawingStyle& style, const QRectF& box) {
        pugi::xml_node n = shape.Node();
        pugi::xml_node blipFill = n.child("p:blipFill");
        QImage image = style.Picture(blipFill);
        if (!image.isNull()) {
            pugi::xml_node crop = blipFill.child("a:srcRect");
            // Crops are in thousandths of a percent of the image, measured inwards from each side.
            // With l and r both 25000 and an image 400 pixels wide, the source starts at 100 and
            // is 200 wide; without a:srcRect the whole image is used.
            const double l = AttrInt(crop, "l", 0) / 100000.0, t = AttrInt(crop, "t", 0) / 100000.0;
            const double r = AttrInt(crop, "r", 0) / 100000.0, bt = AttrInt(crop, "b", 0) / 100000.0;
            const QRectF source(l * image.width(), t * image.height(), (1 - l - r) * image.width(),
                                (1 - t - bt) * image.height());
            p_.setRenderHint(QPainter::SmoothPixmapTransform);
            p_.drawImage(box, image, source);
        }
        const auto line = style.LineOf(n.child("p:spPr").child("a:ln"));
        if (line.kind == DrawingStyle::Kind::Paint) {
            p_.setRenderHint(QPainter::Antialiasing);
            p_.setPen(line.pen);
            // drawRect also fills with the current brush, which would cover the picture just
            // drawn.
            p_.setBrush(Qt::NoBrush);
            p_.drawRect(box);
        }
    }

    // The chart lives in a part of its own, found through the relationship id relative to the part
    // the style was made for. If the id leads to no existing part, nothing is drawn.
    void DrawChart(Shape& shape, const DrawingStyle& style, const QRectF& box) {
        pugi::xml_node ref = shape.Node().child("a:graphic").child("a:graphicData").child("c:chart");
        Package& pkg = shape.Pres().Pkg();
        const std::string part = pkg.Target(style.Part(), ref.attribute("r:id").value());
        if (part.empty() || !pkg.Has(part))
            return;
        ChartPainter::Draw(p_, style, pkg.Xml(part).child("c:chartSpace"), box);
    }

    // Works in two passes, since a cell spanning rows can only be placed once the heights of all
    // rows are known. The first finds the row edges, the second paints. The frame's size plays no
    // part: widths come from the grid and heights from the rows, so a table may outgrow its box.
    void DrawTable(Shape& shape, const DrawingStyle& style, const QRectF& box) {
        pugi::xml_node tbl = shape.Node().child("a:graphic").child("a:graphicData").child("a:tbl");
        if (!tbl)
            return;
        // Edges, not widths: n columns give n + 1 entries starting at 0, so a cell's width is the
        // difference of two entries. `rows` is built the same way.
        std::vector<double> cols{0};
        for (pugi::xml_node c : tbl.child("a:tblGrid").children("a:gridCol"))
            cols.push_back(cols.back() + EmuToPoints(AttrInt(c, "w", 0)) * sx_);
        // A row is as tall as its height or its tallest cell's text.
        std::vector<double> rows{0};
        for (pugi::xml_node tr : tbl.children("a:tr")) {
            double h = EmuToPoints(AttrInt(tr, "h", 0)) * sy_;
            size_t col = 0;
            for (pugi::xml_node tc : tr.children("a:tc")) {
                // Spans below 1 count as 1; a negative value cast to size_t would turn into a huge
                // column count.
                const size_t span = static_cast<size_t>(std::max<long long>(1, AttrInt(tc, "gridSpan", 1)));
                // Cells that span or continue over rows are not measured, because their text has
                // more than this row's height to use.
                if (col + 1 < cols.size() && !tc.attribute("vMerge") && AttrInt(tc, "rowSpan", 1) <= 1) {
                    const size_t c2 = std::min(col + span, cols.size() - 1);
                    // The height is zero on purpose: Height() then returns the text plus its top
                    // and bottom margins, and only the width affects wrapping.
                    const QRectF cell(cols[col], 0, cols[c2] - cols[col], 0);
                    h = std::max(h, CellText(shape, style, tc).Height(p_, tc.child("a:txBody"), cell));
                }
                col += span;
            }
            rows.push_back(rows.back() + h);
        }
        (void)box;
        p_.setRenderHint(QPainter::Antialiasing);
        size_t row = 0;
        for (pugi::xml_node tr = tbl.child("a:tr"); tr; tr = tr.next_sibling("a:tr"), ++row) {
            size_t col = 0;
            for (pugi::xml_node tc : tr.children("a:tc")) {
                const size_t span = static_cast<size_t>(std::max<long long>(1, AttrInt(tc, "gridSpan", 1)));
                const size_t rowSpan = static_cast<size_t>(std::max<long long>(1, AttrInt(tc, "rowSpan", 1)));
                // Cells beyond the grid have no edges to be placed between, so the rest of the row
                // is skipped.
                if (col + 1 >= cols.size() || row + 1 >= rows.size())
                    break;
                if (tc.attribute("hMerge") || tc.attribute("vMerge")) {
                    ++col;
                    continue;
                }
                // Spans running past the grid stop at its last edge. With column edges {0, 100,
                // 200}, a cell in column 1 with span 3 gets min(4, 2) = 2 and is 100 wide.
                const size_t c2 = std::min(col + span, cols.size() - 1),
                             r2 = std::min(row + rowSpan, rows.size() - 1);
                const QRectF cell(cols[col], rows[row], cols[c2] - cols[col], rows[r2] - rows[row]);
                pugi::xml_node pr = tc.child("a:tcPr");
                const auto fill = style.FillOf(pr, cell);
                if (fill.kind == DrawingStyle::Kind::Paint)
                    p_.fillRect(cell, fill.brush);
                const std::pair<const char*, QLineF> borders[] = {
                    {"a:lnL", QLineF(cell.topLeft(), cell.bottomLeft())},
                    {"a:lnR", QLineF(cell.topRight(), cell.bottomRight())},
                    {"a:lnT", QLineF(cell.topLeft(), cell.topRight())},
                    {"a:lnB", QLineF(cell.bottomLeft(), cell.bottomRight())}};
                // Borders go over the cell's fill and under its text. Neighbours share an edge, so
                // where both define a line there the later cell's is drawn on top.
                for (const auto& [name, edge] : borders) {
                    const auto line = style.LineOf(pr.child(name));
                    if (line.kind == DrawingStyle::Kind::Paint) {
                        p_.setPen(line.pen);
                        p_.drawLine(edge);
                    }
                }
                if (pugi::xml_node body = tc.child("a:txBody"))
                    CellText(shape, style, tc).Draw(p_, body, cell);
                col += span;
            }
        }
    }

    // A cell's text, its margins standing in for the body's insets.
    TextPainter CellText(Shape& shape, const DrawingStyle& style, pugi::xml_node tc) {
        pugi::xml_node pr = tc.child("a:tcPr");
        // The node is kept in margins_ because the TextPainter stores only a handle to it. Each
        // call adds another node, and they are freed together with this Painter.
        pugi::xml_node bp = margins_.append_child("a:bodyPr");
        // Defaults for cells without margins: 91440 EMU is 7.2 points at the sides, 45720 is 3.6
        // points above and below.
        bp.append_attribute("lIns") = AttrInt(pr, "marL", 91440);
        bp.append_attribute("rIns") = AttrInt(pr, "marR", 91440);
        bp.append_attribute("tIns") = AttrInt(pr, "marT", 45720);
        bp.append_attribute("bIns") = AttrInt(pr, "marB", 45720);
        if (pugi::xml_attribute a = pr.attribute("anchor"))
            bp.append_attribute("anchor") = a.value();
        // The text body's own properties are searched first, so the cell's margins and anchor
        // apply only where it sets none.
        return TextPainter(style, DefaultListStyles(shape), {tc.child("a:txBody").child("a:bodyPr"), bp},
                           std::nullopt);
    }

    // The list styles plain text inherits: the presentation's defaults, then the master's "other" style.
    static std::vector<pugi::xml_node> DefaultListStyles(Shape& shape) {
        std::vector<pugi::xml_node> out;
        out.push_back(shape.Pres().Root().child("p:defaultTextStyle"));
        if (auto master = shape.Owner().Master())
            out.push_back(master->Root().child("p:txStyles").child("p:otherStyle"));
        return out;
    }

    // Collects the sources of text formatting from nearest to farthest, the order in which
    // TextPainter searches them. The shape's own entries must therefore come first and the
    // master's last.
    TextPainter TextFor(Shape& shape, const DrawingStyle& style) {
        pugi::xml_node n = shape.Node();
        std::vector<pugi::xml_node> lists{n.child("p:txBody").child("a:lstStyle")};
        std::vector<pugi::xml_node> bodies{n.child("p:txBody").child("a:bodyPr")};
        std::optional<QColor> fontColor = style.Color(n.child("p:style").child("a:fontRef"));
        if (shape.IsPlaceholder()) {
            // Up the chain of layout and master placeholders, then the master's text style.
            std::string type = shape.NvPr().child("p:ph").attribute("type").value();
            // Both lists grow together, so that paragraph styles and body properties inherit along
            // the same chain.
            for (auto s = shape.InheritedPlaceholder(); s; s = s->InheritedPlaceholder()) {
                lists.push_back(s->Node().child("p:txBody").child("a:lstStyle"));
                bodies.push_back(s->Node().child("p:txBody").child("a:bodyPr"));
            }
            if (auto master = shape.Owner().Master()) {
                pugi::xml_node styles = master->Root().child("p:txStyles");
                // Chosen by the shape's own type: titles take the title style, while date, footer
                // and slide number take the "other" style. Everything else, including a
                // placeholder without a type, takes the body style.
                lists.push_back(type == "title" || type == "ctrTitle" ? styles.child("p:titleStyle")
                                : type == "dt" || type == "ftr" || type == "sldNum"
                                    ? styles.child("p:otherStyle")
                                    : styles.child("p:bodyStyle"));
            }
        } else
            for (pugi::xml_node l : DefaultListStyles(shape))
                lists.push_back(l);
        return TextPainter(style, lists, bodies, fontColor);
    }

    QPainter& p_;
    pugi::xml_document margins_; // body properties made for table cells
    // Pixels per point across and down; they differ when the image does not keep the slide's
    // proportions.
    double sx_, sy_;
    // Pixels added to each shape's position after scaling; zero for a whole slide.
    QPointF origin_;
};

} // namespace

QImage SlideRasterizer::DrawSlide(SlideBase& slide, int width, int height) {
    Presentation& pres = slide.Owner();
    QImage image = NewImage(width, height, false);
    QPainter p(&image);
    // Taken from the image's real size, which NewImage may have raised to 1, and separately per
    // axis, so the slide is stretched to fill it.
    const double sx = image.width() / pres.SlideWidth(), sy = image.height() / pres.SlideHeight();
    Painter painter(p, sx, sy, QPointF(0, 0));
    painter.DrawBackground(slide, QRectF(0, 0, image.width(), image.height()));
    // Decorations of the master and the layout, unless the slide or layout switches them off.
    auto shows = [](SlideBase& s) {
        return std::string_view(s.Root().attribute("showMasterSp").value()) != "0";
    };
    // Switched off on the slide, this hides both the layout's and the master's shapes; switched
    // off on the layout, only the master's. A missing attribute reads as an empty string and
    // counts as on.
    if (auto parent = slide.Parent(); parent && shows(slide)) {
        if (auto master = parent->Parent(); master && shows(*parent))
            painter.DrawShapes(*master, false);
        painter.DrawShapes(*parent, false);
    }
    painter.DrawShapes(slide, true);
    return image;
}

QImage SlideRasterizer::DrawShape(Shape& shape, double scaleX, double scaleY) {
    const Box b = shape.GetBox();
    // The picture covers the turned box.
    const double a = shape.Rotation() * M_PI / 180.0;
    // The bounding size of the turned box. A 100 x 50 box turned by 90 degrees needs 50 x 100.
    const double w = std::fabs(b.width * std::cos(a)) + std::fabs(b.height * std::sin(a));
    const double h = std::fabs(b.width * std::sin(a)) + std::fabs(b.height * std::cos(a));
    QImage image =
        NewImage(static_cast<int>(std::lround(w * scaleX)), static_cast<int>(std::lround(h * scaleY)), true);
    QPainter p(&image);
    // Turning keeps the centre, so the frame is laid around it. With that box at left 10 and top
    // 20 the centre is (60, 45) and the frame starts at (35, -5); the negated offset brings that
    // corner to pixel (0, 0).
    const double left = b.left + b.width / 2 - w / 2, top = b.top + b.height / 2 - h / 2;
    Painter painter(p, scaleX, scaleY, QPointF(-left * scaleX, -top * scaleY));
    painter.DrawShape(shape);
    return image;
}

} // namespace Office
