/*
 * Lays out and draws the paragraphs of a DrawingML text body inside a box. Formatting is looked up
 * through chains ordered from nearest to farthest, and the first source that sets a value wins:
 * the run, the paragraph, then the list styles, with body properties in a chain of their own. Lay
 * does the real work, turning each paragraph into a QTextLayout with its bullet, spacing and
 * height. Height and Draw both go through it, so a measured height agrees with what is later drawn
 * in a box of the same width.
 */
#include "Platform/office/render/TextPainter.h"

#include "Platform/office/model/Presentation.h"
#include "Platform/office/model/Xml.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace Office {

namespace {

// Default body insets in EMU: 0.1 inch left and right, 0.05 inch top and bottom.
constexpr long long InsetX = 91440, InsetY = 45720;

bool Is(pugi::xml_node n, const char* name) {
    return std::strcmp(n.name(), name) == 0;
}

// Takes the largest value that still fits, over and over; the subtractive pairs in the table make
// 14 come out as x + iv = "xiv". Zero and negative numbers give an empty string.
std::string Roman(int n, bool upper) {
    static const std::pair<int, const char*> table[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    std::string out;
    for (const auto& [v, s] : table)
        for (; n >= v; n -= v)
            out += s;
    if (upper)
        for (char& c : out)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Builds the number from the start of the scheme's name and the punctuation from the rest:
// "romanUcPeriod" with 4 gives "IV.". Schemes with another start fall back to decimal digits.
std::string AutoNumber(const std::string& scheme, int n) {
    std::string body;
    if (scheme.rfind("alphaLc", 0) == 0 || scheme.rfind("alphaUc", 0) == 0) {
        const char base = scheme[5] == 'L' ? 'a' : 'A';
        // After z the letter is repeated: 27 gives "aa" and 28 gives "bb", since (28 - 1) / 26 + 1
        // = 2 letters and (28 - 1) % 26 = 1 selects b.
        body = std::string(static_cast<size_t>((n - 1) / 26 + 1), static_cast<char>(base + (n - 1) % 26));
    } else if (scheme.rfind("romanLc", 0) == 0 || scheme.rfind("romanUc", 0) == 0)
        body = Roman(n, scheme[5] == 'U');
    else
        body = std::to_string(n);
    if (scheme.find("ParenBoth") != std::string::npos)
        return "(" + body + ")";
    if (scheme.find("ParenR") != std::string::npos)
        return body + ")";
    if (scheme.find("Period") != std::string::npos)
        return body + ".";
    return body;
}

// Symbol-font bullets are written in the private area (U+F0xx); draw the
// Unicode character they show with an ordinary font.
QString BulletCharacter(const QString& text, QString& family) {
    // Ordinary text passes through with its font family untouched. In the other cases `family` is
    // emptied, which tells the caller to keep the font it already has.
    if (text.size() != 1 || text[0].unicode() < 0xF000 || text[0].unicode() > 0xF0FF)
        return text;
    // The low byte is the character's code in the symbol font: U+F0B7 becomes 0xB7, the round
    // bullet.
    const char16_t code = text[0].unicode() & 0xFF;
    static const std::pair<char16_t, char16_t> wingdings[] = {{0xA7, 0x25AA}, {0xA8, 0x25FB}, {0xD8, 0x27A2},
                                                              {0xFC, 0x2713}, {0x76, 0x2756}, {0x6E, 0x25A0}};
    // Must be read before the family is cleared on the next line.
    const bool isWingdings = family.startsWith("Wingdings");
    family.clear(); // the text's own font
    if (code == 0xB7)
        return QString(QChar(0x2022));
    if (isWingdings) {
        for (const auto& [from, to] : wingdings)
            if (from == code)
                return QString(QChar(to));
        // Wingdings codes outside the table become a round bullet, as their low byte would show an
        // unrelated letter.
        return QString(QChar(0x2022));
    }
    return QString(QChar(code));
}

} // namespace

// Both lists must be ordered from nearest to farthest, because lookups stop at the first hit. Null
// nodes in them are harmless: they have no children or attributes.
TextPainter::TextPainter(const DrawingStyle& style, std::vector<pugi::xml_node> listStyles,
                         std::vector<pugi::xml_node> bodies, std::optional<QColor> fontColor)
    : style_(style), listStyles_(std::move(listStyles)), bodies_(std::move(bodies)), fontColor_(fontColor) {}

// The paragraph properties a paragraph inherits, nearest first: its own,
// then its level in each list style (and the styles' defaults).
std::vector<pugi::xml_node> TextPainter::Levels(pugi::xml_node pPr) const {
    std::vector<pugi::xml_node> out;
    if (pPr)
        out.push_back(pPr);
    // Levels count from 0 in the attribute but from 1 in the element names: lvl 2 reads a:lvl3pPr.
    // Values outside 0 to 8 are clamped, so 12 reads a:lvl9pPr.
    const std::string level =
        "a:lvl" + std::to_string(std::clamp<long long>(AttrInt(pPr, "lvl", 0), 0, 8) + 1) + "pPr";
    for (pugi::xml_node ls : listStyles_) {
        if (pugi::xml_node l = ls.child(level.c_str()))
            out.push_back(l);
        if (pugi::xml_node d = ls.child("a:defPPr"))
            out.push_back(d);
    }
    return out;
}

// Returns null only if no body has the attribute; an attribute that is present but empty still
// ends the search.
const char* TextPainter::BodyAttr(const char* name) const {
    for (pugi::xml_node b : bodies_)
        if (pugi::xml_attribute a = b.attribute(name))
            return a.value();
    return nullptr;
}

// Positions inside the paragraph layouts are relative to the text area's left edge and the
// paragraph's top, so Draw can place them once the total height is known.
TextPainter::Laid TextPainter::Lay(QPainter& painter, pugi::xml_node txBody, const QRectF& box) const {
    const double scale = style_.Scale();
    // Insets are in EMU, 12700 to a point: the default 91440 is 7.2 points, or 14.4 pixels at
    // scale 2.
    auto inset = [&](const char* name, long long fallback) {
        const char* v = BodyAttr(name);
        long long emu = fallback;
        if (v)
            ParseInt(v, emu);
        return EmuToPoints(emu) * scale;
    };
    const QRectF area = box.adjusted(inset("lIns", InsetX), inset("tIns", InsetY), -inset("rIns", InsetX),
                                     -inset("bIns", InsetY));
    const bool wrap = !BodyAttr("wrap") || std::strcmp(BodyAttr("wrap"), "none") != 0;
    double fontScale = 1.0, spacingCut = 0.0;
    // Both values come from the nearest body with a:normAutofit, even if it sets only one of them.
    // A fontScale of 62500 shrinks 24 point text to 15 points.
    for (pugi::xml_node b : bodies_)
        if (pugi::xml_node fit = b.child("a:normAutofit")) {
            fontScale = AttrInt(fit, "fontScale", 100000) / 100000.0;
            spacingCut = AttrInt(fit, "lnSpcReduction", 0) / 100000.0;
            break;
        }

    Laid out;
    out.area = area;
    std::vector<Paragraph>& paragraphs = out.paragraphs;
    std::map<long long, int> numbers; // auto-number counters by level
    double& total = out.total;
    // At least one pixel, even when the insets use up the whole box.
    const double width = std::max(1.0, area.width());

    for (pugi::xml_node para : txBody.children("a:p")) {
        const std::vector<pugi::xml_node> levels = Levels(para.child("a:pPr"));
        auto paraAttr = [&](const char* name) -> const char* {
            for (pugi::xml_node l : levels)
                if (pugi::xml_attribute a = l.attribute(name))
                    return a.value();
            return nullptr;
        };
        auto paraChild = [&](const char* name) -> pugi::xml_node {
            for (pugi::xml_node l : levels)
                if (pugi::xml_node c = l.child(name))
                    return c;
            return {};
        };
        auto charFormat = [&](pugi::xml_node rPr) {
            // The run's own properties come first, then the default run properties of each
            // inherited level. Levels without any add a null node, which the lookups pass over.
            std::vector<pugi::xml_node> chain{rPr};
            for (pugi::xml_node l : levels)
                chain.push_back(l.child("a:defRPr"));
            auto attr = [&](const char* name) -> const char* {
                for (pugi::xml_node n : chain)
                    if (pugi::xml_attribute a = n.attribute(name))
                        return a.value();
                return nullptr;
            };
            QTextCharFormat f;
            // Sizes are in hundredths of a point, so text without a size gets 18 points.
            long long size = 1800;
            if (const char* sz = attr("sz"))
                ParseInt(sz, size);
            // The theme's reference to its minor Latin font, used when no source names a typeface.
            std::string face = "+mn-lt";
            for (pugi::xml_node n : chain)
                if (pugi::xml_attribute t = n.child("a:latin").attribute("typeface")) {
                    face = t.value();
                    break;
                }
            QFont font(QString::fromStdString(style_.Slide().ThemeFont(face)));
            // Qt accepts only positive point sizes, hence the lower limit. Size 2400 with
            // fontScale 0.5 at scale 2 gives 24.
            font.setPointSizeF(std::max(0.5, size / 100.0 * fontScale * scale));
            font.setBold(attr("b") &&
                         (std::strcmp(attr("b"), "1") == 0 || std::strcmp(attr("b"), "true") == 0));
            font.setItalic(attr("i") &&
                           (std::strcmp(attr("i"), "1") == 0 || std::strcmp(attr("i"), "true") == 0));
            font.setUnderline(attr("u") && std::strcmp(attr("u"), "none") != 0);
            f.setFont(font);
            // The run's own fill wins, then the colour given to the constructor, then the
            // inherited levels, and last the scheme's text colour. The loop starts at 1 because
            // entry 0 is the run itself.
            std::optional<QColor> color = style_.Color(rPr.child("a:solidFill"));
            if (!color && fontColor_)
                color = fontColor_;
            for (size_t i = 1; !color && i < chain.size(); ++i)
                color = style_.Color(chain[i].child("a:solidFill"));
            f.setForeground(
                color.value_or(QColor::fromRgb(static_cast<QRgb>(style_.Slide().SchemeRgb("tx1")))));
            return f;
        };

        QString text;
        QList<QTextLayout::FormatRange> ranges;
        for (pugi::xml_node r = FirstElement(para); r; r = NextElement(r)) {
            QString piece;
            if (Is(r, "a:r") || Is(r, "a:fld"))
                piece = QString::fromUtf8(r.child("a:t").text().get());
            else if (Is(r, "a:br"))
                piece = QChar(QChar::LineSeparator);
            else
                continue;
            // Must come before the text is extended, as its current length is where the piece
            // starts. "Hi " followed by "you" gives the ranges (0, 3) and (3, 3).
            ranges.push_back({static_cast<int>(text.size()), static_cast<int>(piece.size()),
                              charFormat(r.child("a:rPr"))});
            text += piece;
        }
        // Describes the paragraph's end and stands in for the missing runs of an empty paragraph.
        const QTextCharFormat endFormat = charFormat(para.child("a:endParaRPr"));
        const QFont baseFont = ranges.empty() ? endFormat.font() : ranges.front().format.font();

        Paragraph laid;
        // The target device is passed so that fonts are measured at its resolution.
        laid.layout = std::make_unique<QTextLayout>(text, baseFont, painter.device());
        laid.layout->setFormats(ranges);
        QTextOption option;
        const char* algn = paraAttr("algn");
        const std::string a = algn ? algn : "l";
        option.setAlignment(a == "ctr"    ? Qt::AlignHCenter
                            : a == "r"    ? Qt::AlignRight
                            : a == "just" ? Qt::AlignJustify
                                          : Qt::AlignLeft);
        option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        laid.layout->setTextOption(option);

        long long marL = 0, indent = 0;
        if (const char* v = paraAttr("marL"))
            ParseInt(v, marL);
        if (const char* v = paraAttr("indent"))
            ParseInt(v, indent);
        // A negative indent makes a hanging bullet. With marL 342900 and indent -342900, which are
        // 27 and -27 points, the bullet sits at 0 and the text at 27.
        const double left = EmuToPoints(marL) * scale, first = EmuToPoints(indent) * scale;

        // Bullet.
        pugi::xml_node bullet;
        // The nearest level that says anything about bullets decides, so a paragraph's own
        // a:buNone switches off a bullet from a list style.
        for (pugi::xml_node l : levels)
            if ((bullet = FirstOf(l, {"a:buNone", "a:buChar", "a:buAutoNum", "a:buBlip"})))
                break;
        const long long level = AttrInt(para.child("a:pPr"), "lvl", 0);
        // Empty paragraphs show no bullet and use up no number. A paragraph without a bullet ends
        // its level's numbering, whereas an empty one that would have had a bullet leaves the
        // count as it is.
        if (bullet && !text.isEmpty() && (Is(bullet, "a:buChar") || Is(bullet, "a:buAutoNum"))) {
            if (Is(bullet, "a:buChar"))
                laid.bullet = QString::fromUtf8(bullet.attribute("char").value());
            else {
                // The first numbered paragraph of a level takes startAt and later ones count on
                // from the stored number: with startAt 3 the result is 3, 4, 5.
                const int n = numbers.count(level) ? numbers[level] + 1
                                                   : static_cast<int>(AttrInt(bullet, "startAt", 1));
                numbers[level] = n;
                laid.bullet = QString::fromStdString(AutoNumber(bullet.attribute("type").value(), n));
            }
            laid.bulletFont = baseFont;
            // The bullet font is used only for character bullets; numbers keep the font of the
            // text.
            if (pugi::xml_node bf = paraChild("a:buFont"); bf && Is(bullet, "a:buChar")) {
                QString family =
                    QString::fromStdString(style_.Slide().ThemeFont(bf.attribute("typeface").value()));
                laid.bullet = BulletCharacter(laid.bullet, family);
                if (!family.isEmpty())
                    laid.bulletFont.setFamily(family);
            }
            if (pugi::xml_node pct = paraChild("a:buSzPct"))
                laid.bulletFont.setPointSizeF(baseFont.pointSizeF() * AttrInt(pct, "val", 100000) / 100000.0);
            // The bullet takes the colour of the first run unless a:buClr gives one that can be
            // resolved.
            laid.bulletColor =
                ranges.empty() ? endFormat.foreground().color() : ranges.front().format.foreground().color();
            if (pugi::xml_node bc = paraChild("a:buClr"))
                laid.bulletColor = style_.Color(bc).value_or(laid.bulletColor);
            // In the painter's coordinates, unlike the line positions, because Draw paints the
            // bullet separately from the layout.
            laid.bulletX = area.left() + left + first;
        } else if (!bullet || Is(bullet, "a:buNone"))
            numbers.erase(level);

        // Line spacing: a percentage of the font's line height or fixed points.
        double lineFactor = 1.0, linePoints = 0;
        if (pugi::xml_node ls = paraChild("a:lnSpc")) {
            if (pugi::xml_node pct = ls.child("a:spcPct"))
                lineFactor = AttrInt(pct, "val", 100000) / 100000.0;
            else if (pugi::xml_node pts = ls.child("a:spcPts"))
                linePoints = AttrInt(pts, "val", 0) / 100.0 * scale;
        }
        // The autofit cut affects only percentage spacing: 90% with a 10% reduction gives 0.9 x
        // 0.9 = 0.81. Fixed point spacing stays as it is.
        lineFactor *= 1.0 - spacingCut;
        // Space before or after a paragraph, in fixed points or as a share of the line height
        // passed in; zero when nothing sets it.
        auto spacing = [&](const char* name, double lineHeight) {
            pugi::xml_node s = paraChild(name);
            if (pugi::xml_node pts = s.child("a:spcPts"))
                return AttrInt(pts, "val", 0) / 100.0 * scale;
            if (pugi::xml_node pct = s.child("a:spcPct"))
                return AttrInt(pct, "val", 0) / 100000.0 * lineHeight;
            return 0.0;
        };

        const double emptyHeight = QFontMetricsF(endFormat.font(), painter.device()).height();
        laid.layout->beginLayout();
        double y = 0;
        bool firstLine = true;
        for (QTextLine line = laid.layout->createLine(); line.isValid(); line = laid.layout->createLine()) {
            // The first-line indent moves the text only when there is no bullet; otherwise the
            // bullet takes the indented place and the text starts at the margin.
            const double x = left + (firstLine && laid.bullet.isEmpty() ? first : 0);
            line.setLineWidth(wrap ? std::max(1.0, width - x) : std::max(1.0, width - x));
            // A 20 pixel line at factor 1.5 takes 30 and is placed 10 lower; at factor 0.8 it
            // takes 16 and moves up by 4.
            const double h = linePoints > 0 ? linePoints : line.height() * lineFactor;
            // The extra space of a taller line goes above the text.
            line.setPosition(QPointF(x, y + (h - line.height())));
            y += h;
            firstLine = false;
        }
        laid.layout->endLayout();
        // An empty paragraph still takes up a line, sized by its end mark's font, in place of the
        // height added up above.
        if (text.isEmpty())
            y = linePoints > 0 ? linePoints : emptyHeight * lineFactor;
        const double lineHeight =
            laid.layout->lineCount() > 0 ? laid.layout->lineAt(0).height() : emptyHeight;
        // Space before the first paragraph is dropped, so the text starts right at the top of the
        // area.
        laid.before = paragraphs.empty() ? 0 : spacing("a:spcBef", lineHeight);
        laid.after = spacing("a:spcAft", lineHeight);
        laid.height = y;
        total += laid.before + laid.height + laid.after;
        paragraphs.push_back(std::move(laid));
    }

    return out;
}

double TextPainter::Height(QPainter& painter, pugi::xml_node txBody, const QRectF& box) const {
    const Laid laid = Lay(painter, txBody, box);
    // The difference between box and area is the top and bottom insets. It holds for a box of zero
    // height too: with insets of 3.6 each the area is -7.2 high, and 7.2 is added to the text.
    return laid.total + (box.height() - laid.area.height());
}

void TextPainter::Draw(QPainter& painter, pugi::xml_node txBody, const QRectF& box) const {
    const Laid laid = Lay(painter, txBody, box);
    const QRectF& area = laid.area;
    const double total = laid.total;
    const char* anchor = BodyAttr("anchor");
    // Text is anchored at the top unless "ctr" or "b" is set. Text taller than the area overflows:
    // 140 in an area of 100 starts 20 above it when centred, and 40 above when anchored at the
    // bottom.
    double y = area.top();
    if (anchor && std::strcmp(anchor, "ctr") == 0)
        y += (area.height() - total) / 2;
    else if (anchor && std::strcmp(anchor, "b") == 0)
        y += area.height() - total;
    for (const Paragraph& p : laid.paragraphs) {
        y += p.before;
        p.layout->draw(&painter, QPointF(area.left(), y));
        if (!p.bullet.isEmpty() && p.layout->lineCount() > 0) {
            const QTextLine first = p.layout->lineAt(0);
            painter.save();
            painter.setFont(p.bulletFont);
            painter.setPen(p.bulletColor);
            // drawText takes the baseline, so adding the first line's ascent lines the bullet up
            // with the text even if its font size differs.
            painter.drawText(QPointF(p.bulletX, y + first.y() + first.ascent()), p.bullet);
            painter.restore();
        }
        // The same three parts that Lay added to the total, so the last paragraph ends where the
        // anchoring assumed.
        y += p.height + p.after;
    }
}

} // namespace Office
