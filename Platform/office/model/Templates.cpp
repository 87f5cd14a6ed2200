/*
 * Builds the XML text of a minimal presentation package and of a blank slide by joining string
 * literals. Small helpers produce the repeated pieces, and NewPresentationParts puts them together
 * into a list of part names and contents. The parts refer to each other by relationship ids,
 * relative targets and content type overrides, so a part that is added, renamed or dropped must be
 * changed in all of these places. Nothing is escaped, so the arguments given to the helpers must
 * already be valid inside XML.
 */
#include "Platform/office/model/Templates.h"

namespace Office::Templates {

namespace {

// These constants are plain char pointers, which cannot be joined with +, so each expression that
// uses them must have a std::string among its first two operands.
const char* const Decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
const char* const Nss = "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                        "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";
// The root group that a shape tree must begin with. It takes shape id 1, which is why the
// placeholders below start at id 2.
const char* const TreeHead =
    "<p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
    "<p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/><a:chOff x=\"0\" y=\"0\"/>"
    "<a:chExt cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr>";
const char* const RelsHead =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
// Prefix of the relationship types; the last word, such as slideLayout or theme, is added where it
// is used.
const char* const Rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
const char* const Ct = "application/vnd.openxmlformats-officedocument.";

// One empty text placeholder. Positions and sizes are in EMU, 12700 to a point, and are ignored
// when withGeometry is false.
std::string Placeholder(int id, const char* name, const char* type, int idx, long x, long y, long cx, long cy,
                        bool withGeometry) {
    std::string s = "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::to_string(id) + "\" name=\"" + name +
                    "\"/><p:cNvSpPr><a:spLocks noGrp=\"1\"/></p:cNvSpPr><p:nvPr><p:ph";
    // An empty type is left out and then means a general content placeholder, the format's
    // default. In the same way an idx of 0 is left out because 0 is the default.
    if (*type)
        s += std::string(" type=\"") + type + "\"";
    if (idx)
        s += " idx=\"" + std::to_string(idx) + "\"";
    s += "/></p:nvPr></p:nvSpPr><p:spPr>";
    // Without a transform the p:spPr stays empty and the placeholder takes its place and size from
    // the matching one on the master.
    if (withGeometry)
        s += "<a:xfrm><a:off x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/><a:ext cx=\"" +
             std::to_string(cx) + "\" cy=\"" + std::to_string(cy) +
             "\"/></a:xfrm><a:prstGeom prst=\"rect\">"
             "<a:avLst/></a:prstGeom>";
    // A text body needs at least one paragraph, so an empty one is written.
    s += "</p:spPr><p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:endParaRPr "
         "lang=\"en-US\"/></a:p></p:txBody></p:sp>";
    return s;
}

// The type is the format's keyword for the layout, while the name is the text shown to users. The
// shapes follow the root group in the tree.
std::string Layout(const char* type, const char* name, const std::string& shapes) {
    return std::string(Decl) + "<p:sldLayout " + Nss + " type=\"" + type +
           "\" preserve=\"1\"><p:cSld name=\"" + name + "\"><p:spTree>" + TreeHead + shapes +
           "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>";
}

// Style of the first outline level. The size is in hundredths of a point, so 4400 gives 44 points.
// The bullet is ready-made XML and must come before a:defRPr, as the schema orders them; an empty
// string sets no bullet. Faces such as +mj-lt and +mn-lt refer to the theme's heading and body
// fonts.
std::string Level1(const char* attrs, const char* bullet, int size, const char* face) {
    return std::string("<a:lvl1pPr ") + attrs + ">" + bullet + "<a:defRPr sz=\"" + std::to_string(size) +
           "\" kern=\"1200\"><a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill><a:latin typeface=\"" +
           face + "\"/><a:ea typeface=\"+mn-ea\"/><a:cs typeface=\"+mn-cs\"/></a:defRPr></a:lvl1pPr>";
}

std::string Theme() {
    // phClr stands for the colour that a shape's style reference supplies, so the same fill serves
    // for every colour.
    auto fill = std::string("<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>");
    // Width in EMU: 9525 is 0.75 points, 25400 is 2 and 38100 is 3.
    auto line = [&](int w) { return "<a:ln w=\"" + std::to_string(w) + "\">" + fill + "</a:ln>"; };
    auto color = [](const char* n, const char* v) {
        return std::string("<a:") + n + "><a:srgbClr val=\"" + v + "\"/></a:" + n + ">";
    };
    // The fill, line, effect and background lists have three entries each, the fewest the schema
    // allows. Style references pick an entry by its position, so the order matters as well.
    return std::string(Decl) +
           "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Office Theme\">"
           "<a:themeElements><a:clrScheme name=\"Office\">" +
           color("dk1", "000000") + color("lt1", "FFFFFF") + color("dk2", "1F497D") + color("lt2", "EEECE1") +
           color("accent1", "4F81BD") + color("accent2", "C0504D") + color("accent3", "9BBB59") +
           color("accent4", "8064A2") + color("accent5", "4BACC6") + color("accent6", "F79646") +
           color("hlink", "0000FF") + color("folHlink", "800080") +
           "</a:clrScheme><a:fontScheme name=\"Office\"><a:majorFont><a:latin typeface=\"Calibri\"/>"
           "<a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:majorFont><a:minorFont><a:latin "
           "typeface=\"Calibri\"/>"
           "<a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:minorFont></a:fontScheme><a:fmtScheme "
           "name=\"Office\">"
           "<a:fillStyleLst>" +
           fill + fill + fill + "</a:fillStyleLst><a:lnStyleLst>" + line(9525) + line(25400) + line(38100) +
           "</a:lnStyleLst><a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle>"
           "<a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle></a:effectStyleLst>"
           "<a:bgFillStyleLst>" +
           fill + fill + fill +
           "</a:bgFillStyleLst></a:fmtScheme></a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/>"
           "</a:theme>";
}

} // namespace

// The slide has no shapes besides the root group and keeps the colour mapping of its master. It
// names no layout itself; that link belongs in the slide's relationships.
std::string EmptySlide() {
    return std::string(Decl) + "<p:sld " + Nss + "><p:cSld><p:spTree>" + TreeHead +
           "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>";
}

std::vector<std::pair<std::string, std::string>> NewPresentationParts() {
    std::vector<std::pair<std::string, std::string>> parts;
    // Content type prefix for the presentation parts. The theme is not a presentationml type, so
    // its override uses the shorter Ct instead.
    const std::string ct = std::string(Ct) + "presentationml.";
    // The two defaults cover relationship parts and plain XML by extension. Each other part needs
    // an override with its exact name, starting with a slash, unlike the names in this list.
    parts.emplace_back(
        "[Content_Types].xml",
        std::string(Decl) +
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" "
            "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/ppt/presentation.xml\" ContentType=\"" +
            ct +
            "presentation.main+xml\"/><Override PartName=\"/ppt/slideMasters/slideMaster1.xml\" "
            "ContentType=\"" +
            ct +
            "slideMaster+xml\"/><Override PartName=\"/ppt/slideLayouts/slideLayout1.xml\" ContentType=\"" +
            ct +
            "slideLayout+xml\"/><Override PartName=\"/ppt/slideLayouts/slideLayout2.xml\" ContentType=\"" +
            ct +
            "slideLayout+xml\"/><Override PartName=\"/ppt/slideLayouts/slideLayout3.xml\" ContentType=\"" +
            ct + "slideLayout+xml\"/><Override PartName=\"/ppt/theme/theme1.xml\" ContentType=\"" + Ct +
            "theme+xml\"/></Types>");
    // The package's entry point: a reader finds the main part through this relationship and not by
    // its path.
    parts.emplace_back("_rels/.rels",
                       std::string(Decl) + RelsHead + "<Relationship Id=\"rId1\" Type=\"" + Rel +
                           "officeDocument\" Target=\"ppt/presentation.xml\"/></Relationships>");
    // There is no slide list, so the presentation starts with no slides. The slide size is 9144000
    // / 12700 = 720 by 6858000 / 12700 = 540 points. The master id here and the layout ids in the
    // master share one number range and must all differ.
    parts.emplace_back(
        "ppt/presentation.xml",
        std::string(Decl) + "<p:presentation " + Nss +
            " saveSubsetFonts=\"1\"><p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/>"
            "</p:sldMasterIdLst><p:sldSz cx=\"9144000\" cy=\"6858000\" type=\"screen4x3\"/>"
            "<p:notesSz cx=\"6858000\" cy=\"9144000\"/></p:presentation>");
    // rId1 must be the master, since p:sldMasterId above refers to it by that id.
    parts.emplace_back(
        "ppt/_rels/presentation.xml.rels",
        std::string(Decl) + RelsHead + "<Relationship Id=\"rId1\" Type=\"" + Rel +
            "slideMaster\" Target=\"slideMasters/slideMaster1.xml\"/><Relationship Id=\"rId2\" Type=\"" +
            Rel + "theme\" Target=\"theme/theme1.xml\"/></Relationships>");
    // Both boxes are centred across the slide: 457200 + 8229600 + 457200 = 9144000.
    const std::string title =
        Placeholder(2, "Title Placeholder 1", "title", 0, 457200, 274638, 8229600, 1143000, true);
    const std::string body =
        Placeholder(3, "Text Placeholder 2", "body", 1, 457200, 1600200, 8229600, 4525963, true);
    // The background follows a chain: idx 1001 picks the first background fill of the theme, its
    // phClr becomes bg1, the colour map turns bg1 into lt1, and the theme gives lt1 as FFFFFF. In
    // the body style the negative indent equals the left margin, 342900 or 27 points, so the
    // bullet hangs at the edge and the text lines up behind it.
    parts.emplace_back(
        "ppt/slideMasters/slideMaster1.xml",
        std::string(Decl) + "<p:sldMaster " + Nss +
            "><p:cSld><p:bg><p:bgRef idx=\"1001\"><a:schemeClr val=\"bg1\"/></p:bgRef></p:bg><p:spTree>" +
            TreeHead + title + body +
            "</p:spTree></p:cSld><p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" "
            "accent1=\"accent1\" "
            "accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" "
            "accent6=\"accent6\" "
            "hlink=\"hlink\" folHlink=\"folHlink\"/><p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" "
            "r:id=\"rId1\"/><p:sldLayoutId id=\"2147483650\" r:id=\"rId2\"/><p:sldLayoutId id=\"2147483651\" "
            "r:id=\"rId3\"/></p:sldLayoutIdLst><p:txStyles><p:titleStyle>" +
            Level1("algn=\"ctr\"", "<a:buNone/>", 4400, "+mj-lt") + "</p:titleStyle><p:bodyStyle>" +
            Level1("marL=\"342900\" indent=\"-342900\"",
                   "<a:buFont typeface=\"Arial\"/><a:buChar char=\"&#8226;\"/>", 3200, "+mn-lt") +
            "</p:bodyStyle><p:otherStyle>" + Level1("algn=\"l\"", "", 1800, "+mn-lt") +
            "</p:otherStyle></p:txStyles></p:sldMaster>");
    // rId1 to rId3 must match the layout list in the master. Targets are relative to the folder of
    // the owning part, hence the leading "../".
    parts.emplace_back(
        "ppt/slideMasters/_rels/slideMaster1.xml.rels",
        std::string(Decl) + RelsHead + "<Relationship Id=\"rId1\" Type=\"" + Rel +
            "slideLayout\" Target=\"../slideLayouts/slideLayout1.xml\"/><Relationship Id=\"rId2\" "
            "Type=\"" +
            Rel +
            "slideLayout\" Target=\"../slideLayouts/slideLayout2.xml\"/><Relationship Id=\"rId3\" "
            "Type=\"" +
            Rel +
            "slideLayout\" Target=\"../slideLayouts/slideLayout3.xml\"/><Relationship Id=\"rId4\" "
            "Type=\"" +
            Rel + "theme\" Target=\"../theme/theme1.xml\"/></Relationships>");
    // Shared by the three layouts, as each has one relationship, back to the same master.
    const std::string layoutRels =
        std::string(Decl) + RelsHead + "<Relationship Id=\"rId1\" Type=\"" + Rel +
        "slideMaster\" Target=\"../slideMasters/slideMaster1.xml\"/></Relationships>";
    // The title slide gives its own boxes, because they differ from those of the master.
    parts.emplace_back(
        "ppt/slideLayouts/slideLayout1.xml",
        Layout("title", "Title Slide",
               Placeholder(2, "Title 1", "ctrTitle", 0, 685800, 2130425, 7772400, 1470025, true) +
                   Placeholder(3, "Subtitle 2", "subTitle", 1, 1371600, 3886200, 6400800, 1752600, true)));
    parts.emplace_back("ppt/slideLayouts/_rels/slideLayout1.xml.rels", layoutRels);
    // No geometry here: both placeholders take over the master's title and body boxes. The zeros
    // are unused.
    parts.emplace_back("ppt/slideLayouts/slideLayout2.xml",
                       Layout("obj", "Title and Content",
                              Placeholder(2, "Title 1", "title", 0, 0, 0, 0, 0, false) +
                                  Placeholder(3, "Content Placeholder 2", "", 1, 0, 0, 0, 0, false)));
    parts.emplace_back("ppt/slideLayouts/_rels/slideLayout2.xml.rels", layoutRels);
    parts.emplace_back("ppt/slideLayouts/slideLayout3.xml", Layout("blank", "Blank", ""));
    parts.emplace_back("ppt/slideLayouts/_rels/slideLayout3.xml.rels", layoutRels);
    parts.emplace_back("ppt/theme/theme1.xml", Theme());
    return parts;
}

} // namespace Office::Templates
