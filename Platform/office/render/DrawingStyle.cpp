/*
 * Resolves DrawingML fills, lines, shadows and pictures into Qt brushes, pens and images. Nearly
 * everything passes through Color, which picks a base colour and hands it to Modify for its child
 * modifiers. FillOf and LineOf read formatting from the given XML alone. ShapeFill, ShapeLine and
 * ShapeShadow try the shape's own properties first, then its style reference, which ThemeStyle
 * looks up in the master's theme. The reference's colour then stands in for phClr. Unspecified
 * means that nothing was said and lets the style step in, while None is a decision to paint
 * nothing.
 */
#include "Platform/office/render/DrawingStyle.h"

#include "Platform/office/model/Presentation.h"
#include "Platform/office/model/Xml.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Office {

namespace {

// Compares the name with its prefix as plain text, so a document that binds the namespace to
// another prefix would not match. A null node has an empty name and matches no element.
bool Is(pugi::xml_node n, const char* name) {
    return std::strcmp(n.name(), name) == 0;
}

// Hue, saturation and luminance in 0..1, as the colour modifiers use them.
struct Hsl {
    double h, s, l;
};

// Hue is counted in sixths of the colour circle and divided by 6 at the end. Pure red gives l =
// 0.5, s = 1 and h = 0; pure green gives h = 2 / 6.
Hsl ToHsl(const QColor& c) {
    const double r = c.redF(), g = c.greenF(), b = c.blueF();
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    Hsl out{0, 0, (mx + mn) / 2};
    const double d = mx - mn;
    // Greys have no spread between channels. They keep hue and saturation 0, which also avoids
    // dividing by zero.
    if (d > 1e-12) {
        out.s = out.l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
        // With red largest and green below blue the difference is negative, so 6 is added to stay
        // in range: (1, 0, 0.5) gives -0.5 + 6 = 5.5, a hue of about 0.917.
        if (mx == r)
            out.h = (g - b) / d + (g < b ? 6 : 0);
        else if (mx == g)
            out.h = (b - r) / d + 2;
        else
            out.h = (r - g) / d + 4;
        out.h /= 6;
    }
    return out;
}

// The clamping happens here, so callers may push luminance or saturation past 1 and get the
// nearest valid colour.
QColor FromHsl(const Hsl& v, double alpha) {
    QColor c = QColor::fromHslF(static_cast<float>(std::clamp(v.h, 0.0, 1.0)),
                                static_cast<float>(std::clamp(v.s, 0.0, 1.0)),
                                static_cast<float>(std::clamp(v.l, 0.0, 1.0)));
    c.setAlphaF(static_cast<float>(alpha));
    return c;
}

// Values are in thousandths of a percent: 75000 gives 0.75. A missing val reads as 1, which leaves
// the multiplying modifiers without effect.
double Fraction(pugi::xml_node n) {
    return static_cast<double>(AttrInt(n, "val", 100000)) / 100000.0;
}

// Modifiers apply in document order, each to the result of the one before, so order matters. With
// luminance 0.4, lumMod 75000 then lumOff 25000 gives 0.3, then 0.55; the other way round gives
// 0.4875. Elements not listed here are skipped.
QColor Modify(QColor c, pugi::xml_node colorElement) {
    // Alpha is carried beside the colour because setRgbF without an alpha argument makes the
    // colour opaque again. It is put back at the end.
    double alpha = c.alphaF();
    for (pugi::xml_node m = FirstElement(colorElement); m; m = NextElement(m)) {
        const double v = Fraction(m);
        if (Is(m, "a:alpha"))
            alpha = v;
        else if (Is(m, "a:lumMod") || Is(m, "a:lumOff") || Is(m, "a:satMod")) {
            Hsl h = ToHsl(c);
            if (Is(m, "a:lumMod"))
                h.l *= v;
            else if (Is(m, "a:lumOff"))
                h.l += v;
            else
                h.s *= v;
            c = FromHsl(h, alpha);
        } else if (Is(m, "a:shade")) {
            // Moves each channel towards black by scaling the display values: 0.5 halves them.
            c.setRgbF(static_cast<float>(c.redF() * v), static_cast<float>(c.greenF() * v),
                      static_cast<float>(c.blueF() * v));
        } else if (Is(m, "a:tint")) {
            // Scales the distance to white instead: a channel of 0.2 with v = 0.4 becomes 1 - 0.8
            // * 0.4 = 0.68.
            c.setRgbF(static_cast<float>(1 - (1 - c.redF()) * v),
                      static_cast<float>(1 - (1 - c.greenF()) * v),
                      static_cast<float>(1 - (1 - c.blueF()) * v));
        }
    }
    c.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

// An empty or non-hexadecimal text parses as 0 and so gives black. The mask keeps the low six
// digits, and the result is opaque.
QColor FromHex(const char* hex) {
    return QColor::fromRgb(static_cast<QRgb>(std::strtoul(hex, nullptr, 16) & 0xFFFFFF));
}

// An unknown name gives no colour at all, which Color passes on to its caller. Names are matched
// with their exact case.
std::optional<QColor> PresetColor(const std::string& name) {
    static const std::pair<const char*, QRgb> named[] = {
        {"black", 0x000000},     {"white", 0xFFFFFF},  {"red", 0xFF0000},  {"green", 0x008000},
        {"blue", 0x0000FF},      {"yellow", 0xFFFF00}, {"gray", 0x808080}, {"darkGray", 0xA9A9A9},
        {"lightGray", 0xD3D3D3}, {"orange", 0xFFA500}, {"cyan", 0x00FFFF}, {"magenta", 0xFF00FF}};
    for (const auto& [n, rgb] : named)
        if (name == n)
            return QColor::fromRgb(rgb);
    return std::nullopt;
}

// Long, short and system variants fall together into Qt's built-in patterns. An empty name, as
// from a missing a:prstDash, gives a solid line.
Qt::PenStyle Dash(const std::string& d) {
    if (d == "dash" || d == "lgDash" || d == "sysDash")
        return Qt::DashLine;
    if (d == "dot" || d == "sysDot")
        return Qt::DotLine;
    if (d == "dashDot" || d == "lgDashDot" || d == "sysDashDot")
        return Qt::DashDotLine;
    if (d == "lgDashDotDot" || d == "sysDashDotDot")
        return Qt::DashDotDotLine;
    return Qt::SolidLine;
}

} // namespace

// The slide is held by reference and must outlive this object. `scale` is pixels per point:
// lengths are turned from EMU into points and then multiplied by it.
DrawingStyle::DrawingStyle(SlideBase& slide, std::string part, double scale)
    : slide_(slide), part_(std::move(part)), scale_(scale) {}

std::optional<QColor> DrawingStyle::Color(pugi::xml_node holder,
                                          const std::optional<QColor>& placeholder) const {
    // `holder` is the parent of the colour element, such as a:solidFill, a:gs or a style
    // reference, not the colour element itself.
    pugi::xml_node e = FirstOf(holder, {"a:srgbClr", "a:schemeClr", "a:sysClr", "a:prstClr", "a:scrgbClr"});
    if (!e)
        return std::nullopt;
    QColor base;
    if (Is(e, "a:srgbClr"))
        base = FromHex(e.attribute("val").value());
    else if (Is(e, "a:sysClr"))
        base = FromHex(e.attribute("lastClr").value());
    else if (Is(e, "a:schemeClr")) {
        const std::string v = e.attribute("val").value();
        if (v == "phClr") {
            // phClr has a meaning only inside a theme style. Without a placeholder there is no
            // colour, so a caller that resolves theme styles must pass the reference's colour.
            if (!placeholder)
                return std::nullopt;
            base = *placeholder;
        } else
            base = QColor::fromRgb(static_cast<QRgb>(slide_.SchemeRgb(v)));
    } else if (Is(e, "a:prstClr")) {
        auto c = PresetColor(e.attribute("val").value());
        if (!c)
            return std::nullopt;
        base = *c;
    } else {
        auto channel = [&](const char* n) { return std::clamp(AttrInt(e, n, 0) / 100000.0, 0.0, 1.0); };
        // scRGB channels are linear; bring them to display values.
        auto gamma = [](double v) {
            // The sRGB transfer curve: a linear 0.5 becomes about 0.735, and values near zero
            // follow the straight part.
            return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
        };
        base.setRgbF(static_cast<float>(gamma(channel("r"))), static_cast<float>(gamma(channel("g"))),
                     static_cast<float>(gamma(channel("b"))));
    }
    // Modifiers also apply to a placeholder, on top of those already applied when the reference's
    // own colour was resolved.
    return Modify(base, e);
}

// Returns an empty brush when no stop has a usable colour; FillOf turns that into Kind::None.
QBrush DrawingStyle::Gradient(pugi::xml_node gradFill, const QRectF& box) const {
    QGradientStops stops;
    for (pugi::xml_node gs : gradFill.child("a:gsLst").children("a:gs"))
        if (auto c = Color(gs))
            stops.push_back({std::clamp(AttrInt(gs, "pos", 0) / 100000.0, 0.0, 1.0), *c});
    // QGradient expects its stops in ascending order, while the file may list them in another.
    std::sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (stops.empty())
        return QBrush();
    // Every path gradient becomes a circle around the centre. Its radius is half the diagonal, so
    // the last stop reaches the corners: 250 for a 300 x 400 box.
    if (pugi::xml_node path = gradFill.child("a:path")) {
        (void)path;
        QRadialGradient g(box.center(), std::hypot(box.width(), box.height()) / 2);
        g.setStops(stops);
        return QBrush(g);
    }
    // The angle is in 60000ths of a degree. As y grows downwards it turns clockwise: 5400000 is 90
    // degrees, running from top to bottom. Without a:lin the gradient runs left to right.
    const double angle = AttrInt(gradFill.child("a:lin"), "ang", 0) / 60000.0 * M_PI / 180.0;
    // The gradient line runs through the centre; its ends touch the box's corners.
    const double dx = std::cos(angle), dy = std::sin(angle);
    // Half the box's extent along the gradient's direction. At 45 degrees in a 100 x 100 box this
    // is about 70.7, the distance from the centre to a corner.
    const double half = (std::fabs(dx) * box.width() + std::fabs(dy) * box.height()) / 2;
    const QPointF c = box.center();
    QLinearGradient g(c - QPointF(dx, dy) * half, c + QPointF(dx, dy) * half);
    g.setStops(stops);
    return QBrush(g);
}

// The relationship id is looked up in part_, so the XML must come from that same part; an id is
// only unique within its part.
QImage DrawingStyle::Picture(pugi::xml_node blipFill) const {
    const char* id = blipFill.child("a:blip").attribute("r:embed").value();
    if (!*id)
        return {};
    Package& pkg = slide_.Owner().Pkg();
    const std::string target = pkg.Target(part_, id);
    if (target.empty() || !pkg.Has(target))
        return {};
    const std::string& bytes = pkg.Bytes(target);
    QImage image =
        QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
    if (pugi::xml_node change = blipFill.child("a:blip").child("a:clrChange"); change && !image.isNull())
        ChangeColor(image, change);
    return image;
}

// Replaces pixels that match the source colour exactly; near shades stay. Without both colours the
// picture is left as it is.
void DrawingStyle::ChangeColor(QImage& image, pugi::xml_node clrChange) const {
    const auto from = Color(clrChange.child("a:clrFrom"));
    const auto to = Color(clrChange.child("a:clrTo"));
    if (!from || !to)
        return;
    // The alpha of the colour replaced counts only when the element says so.
    const bool useAlpha = clrChange.attribute("useA").as_bool(true);
    const QRgb match = from->rgba(), mask = useAlpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
    const QRgb replacement = qPremultiply(to->rgba());
    // This format gives 32-bit pixels that can hold a transparent replacement. Its colours are
    // stored multiplied by alpha, so each pixel is converted back for the comparison and the
    // replacement is premultiplied beforehand.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((qUnpremultiply(row[x]) & mask) == (match & mask))
                row[x] = replacement;
    }
}

DrawingStyle::Fill DrawingStyle::FillOf(pugi::xml_node props, const QRectF& box) const {
    Fill f;
    pugi::xml_node n = FirstOf(props, {"a:noFill", "a:solidFill", "a:gradFill", "a:blipFill", "a:pattFill"});
    // No fill element leaves Unspecified, which tells ShapeFill to go on to the style.
    if (!n)
        return f;
    // From here on the fill counts as stated. A colour that cannot be resolved or a picture that
    // cannot be loaded paints nothing and does not fall back to the style.
    f.kind = Kind::None;
    if (Is(n, "a:solidFill")) {
        if (auto c = Color(n)) {
            f.kind = Kind::Paint;
            f.brush = QBrush(*c);
        }
    } else if (Is(n, "a:gradFill")) {
        f.brush = Gradient(n, box);
        f.kind = f.brush.style() == Qt::NoBrush ? Kind::None : Kind::Paint;
    } else if (Is(n, "a:pattFill")) {
        // Drawn as its foreground colour: patterns are too fine to matter at picture sizes.
        if (auto c = Color(n.child("a:fgClr"))) {
            f.kind = Kind::Paint;
            f.brush = QBrush(*c);
        }
    } else if (Is(n, "a:blipFill")) {
        QImage img = Picture(n);
        // Scaling to an empty size would give a null image, so boxes under one pixel get no
        // picture.
        if (!img.isNull() && box.width() >= 1 && box.height() >= 1) {
            // A texture brush repeats from the painter's origin. Scaling the picture to the box
            // and shifting it to the box's corner makes one copy cover the box.
            QBrush b(img.scaled(box.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            b.setTransform(QTransform::fromTranslate(box.left(), box.top()));
            f.kind = Kind::Paint;
            f.brush = b;
        }
    }
    return f;
}

// `index` is 1-based, as in the style references. Zero, a missing theme and an index past the end
// of the list all give a null node.
pugi::xml_node DrawingStyle::ThemeStyle(const char* list, long long index) const {
    auto master = slide_.Master();
    if (!master || index < 1)
        return {};
    Package& pkg = slide_.Owner().Pkg();
    const std::string theme = pkg.TargetOfType(master->PartName(), RelType::Theme);
    if (theme.empty() || !pkg.Has(theme))
        return {};
    pugi::xml_node styles =
        pkg.Xml(theme).document_element().child("a:themeElements").child("a:fmtScheme").child(list);
    // Counts elements alone, so comments or text between them do not shift the index.
    long long i = 1;
    for (pugi::xml_node s = FirstElement(styles); s; s = NextElement(s), ++i)
        if (i == index)
            return s;
    return {};
}

DrawingStyle::Fill DrawingStyle::ShapeFill(pugi::xml_node shape, const QRectF& box) const {
    pugi::xml_node props = FirstOf(shape, {"p:spPr", "p:grpSpPr"});
    Fill f = FillOf(props, box);
    // An explicit a:noFill also returns here, which is how a shape overrides its style's fill.
    if (f.kind != Kind::Unspecified)
        return f;
    pugi::xml_node ref = shape.child("p:style").child("a:fillRef");
    const long long idx = AttrInt(ref, "idx", 0);
    if (!ref || idx == 0)
        return f;
    const auto color = Color(ref);
    // Indexes from 1001 on address the background fills: 1002 is the second entry of
    // a:bgFillStyleLst, while 2 is the second of a:fillStyleLst.
    pugi::xml_node style =
        idx >= 1000 ? ThemeStyle("a:bgFillStyleLst", idx - 1000) : ThemeStyle("a:fillStyleLst", idx);
    if (style && !Is(style, "a:solidFill") && color) {
        // Theme gradients and pictures: the reference's own colour stands for them.
        f.kind = Kind::Paint;
        f.brush = QBrush(*color);
        return f;
    }
    if (color) {
        f.kind = Kind::Paint;
        // A solid theme style usually names phClr, so the reference's colour is passed in. It is
        // also used as it stands when the style is missing or has no usable colour.
        f.brush = QBrush(style ? Color(style, color).value_or(*color) : *color);
    }
    return f;
}

std::optional<DrawingStyle::Shadow> DrawingStyle::ShapeShadow(pugi::xml_node shape) const {
    pugi::xml_node props = FirstOf(shape, {"p:spPr", "p:grpSpPr"});
    pugi::xml_node outer;
    std::optional<QColor> placeholder;
    // A shape's own effect list wins even when it is empty; that is how a shape drops its style's
    // shadow. An a:effectDag blocks the style too.
    if (pugi::xml_node list = props.child("a:effectLst"))
        outer = list.child("a:outerShdw");
    else if (!props.child("a:effectDag")) {
        pugi::xml_node ref = shape.child("p:style").child("a:effectRef");
        if (const long long idx = AttrInt(ref, "idx", 0); idx > 0) {
            outer = ThemeStyle("a:effectStyleLst", idx).child("a:effectLst").child("a:outerShdw");
            // The theme's shadow may be written in terms of phClr, which stands for the colour of
            // the effect reference.
            placeholder = Color(ref);
        }
    }
    if (!outer)
        return std::nullopt;
    const std::optional<QColor> color = Color(outer, placeholder);
    if (!color || color->alpha() == 0)
        return std::nullopt;
    Shadow shadow;
    shadow.color = *color;
    shadow.blur = EmuToPoints(AttrInt(outer, "blurRad", 0)) * scale_;
    const double dist = EmuToPoints(AttrInt(outer, "dist", 0)) * scale_;
    // Clockwise from the right, in 60000ths of a degree: 5400000 puts the whole distance into dy,
    // so the shadow falls straight down.
    const double dir = AttrInt(outer, "dir", 0) / 60000.0 * M_PI / 180.0;
    shadow.dx = dist * std::cos(dir);
    shadow.dy = dist * std::sin(dir);
    return shadow;
}

DrawingStyle::Line DrawingStyle::LineOf(pugi::xml_node ln) const {
    Line line;
    // Set before the early returns, so a caller has the element even when no paint was found.
    line.ln = ln;
    pugi::xml_node paint = FirstOf(ln, {"a:noFill", "a:solidFill", "a:gradFill", "a:pattFill"});
    if (!paint)
        return line;
    if (Is(paint, "a:noFill")) {
        line.kind = Kind::None;
        return line;
    }
    // A pen gets one colour here: the first listed stop of a gradient or the foreground of a
    // pattern.
    pugi::xml_node colorHolder = paint;
    if (Is(paint, "a:gradFill"))
        colorHolder = paint.child("a:gsLst").child("a:gs");
    else if (Is(paint, "a:pattFill"))
        colorHolder = paint.child("a:fgClr");
    const auto color = Color(colorHolder);
    if (!color) {
        line.kind = Kind::None;
        return line;
    }
    line.kind = Kind::Paint;
    // The default of 9525 EMU is 0.75 points, one pixel at 96 per inch. Thinner lines are raised
    // to one pixel so that they stay visible in small pictures.
    const double width = EmuToPoints(AttrInt(ln, "w", 9525)) * scale_;
    line.pen = QPen(*color, std::max(width, 1.0));
    line.pen.setStyle(Dash(ln.child("a:prstDash").attribute("val").value()));
    const std::string cap = ln.attribute("cap").value();
    line.pen.setCapStyle(cap == "rnd" ? Qt::RoundCap : cap == "sq" ? Qt::SquareCap : Qt::FlatCap);
    line.pen.setJoinStyle(ln.child("a:round") ? Qt::RoundJoin : Qt::MiterJoin);
    return line;
}

DrawingStyle::Line DrawingStyle::ShapeLine(pugi::xml_node shape) const {
    pugi::xml_node props = FirstOf(shape, {"p:spPr", "p:grpSpPr"});
    pugi::xml_node ln = props.child("a:ln");
    Line own = LineOf(ln);
    // As with fills, an explicit a:noFill ends the search. An a:ln that sets just a width or a
    // dash has no paint, stays Unspecified and goes on to the style.
    if (own.kind != Kind::Unspecified)
        return own;
    pugi::xml_node ref = shape.child("p:style").child("a:lnRef");
    const long long idx = AttrInt(ref, "idx", 0);
    const auto color = Color(ref);
    if (!ref || idx == 0 || !color)
        return own;
    pugi::xml_node style = ThemeStyle("a:lnStyleLst", idx);
    Line line;
    line.kind = Kind::Paint;
    line.ln = ln;
    // The width is taken from the shape's own a:ln, then the theme's line style, then 9525. A
    // shape can thus change its width and still take its colour from the style.
    const double widthEmu = AttrInt(ln, "w", AttrInt(style, "w", 9525));
    // The theme line's solid fill is resolved with the reference's colour as phClr; with any other
    // paint the reference's colour is used directly.
    line.pen = QPen(Color(style.child("a:solidFill"), color).value_or(*color),
                    std::max(EmuToPoints(widthEmu) * scale_, 1.0));
    line.pen.setStyle(Dash(ln.child("a:prstDash").attribute("val").value()));
    line.pen.setJoinStyle(Qt::MiterJoin);
    return line;
}

} // namespace Office
