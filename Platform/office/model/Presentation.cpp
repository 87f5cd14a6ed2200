/*
 * Keeps a presentation as a package of XML parts, with one SlideBase for each master, layout and
 * slide in use. Load walks from the main part to the masters, their layouts and then the slides;
 * Make checks each part and registers it in parts_ under its name. slides_ is only an ordered view
 * of p:sldIdLst, so whatever changes that list must call ReadSlideList afterwards. Edits go
 * straight into the XML trees and must be followed by a mark on the changed part. Objects handed
 * out may outlive the presentation or their slide, so Kill cuts them off when either goes.
 */
#include "Platform/office/model/Presentation.h"

#include "Platform/office/model/ContentTransfer.h"

#include "Platform/office/model/Shape.h"
#include "Platform/office/model/Templates.h"
#include "Platform/office/model/Xml.h"
#include "Platform/office/package/OfficeError.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <set>

namespace Office {

namespace {

// Make compares a part's root element with this name and also uses it in its error messages.
const char* RootName(SlideKind kind) {
    switch (kind) {
    case SlideKind::Slide:
        return "p:sld";
    case SlideKind::Layout:
        return "p:sldLayout";
    case SlideKind::Master:
        return "p:sldMaster";
    }
    return "";
}

// Gives the type attribute to look for among the layouts, for instance "titleOnly" for 11. An
// empty result makes AddSlide take the first layout.
const char* LayoutTypeFor(int layoutKind) {
    switch (layoutKind) {
    case 1:
        return "title";
    case 2:
    case 7:
    case 16:
        return "obj";
    case 3:
    case 29:
        return "twoObj";
    case 11:
        return "titleOnly";
    case 12:
        return "blank";
    default:
        return "";
    }
}

// Main part types of a presentation, a slide show and a template, with and
// without macros.
bool IsPresentationType(const std::string& type) {
    static const char* const types[] = {
        "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml",
        "application/vnd.openxmlformats-officedocument.presentationml.slideshow.main+xml",
        "application/vnd.openxmlformats-officedocument.presentationml.template.main+xml",
        "application/vnd.ms-powerpoint.presentation.macroEnabled.main+xml",
        "application/vnd.ms-powerpoint.slideshow.macroEnabled.main+xml",
        "application/vnd.ms-powerpoint.template.macroEnabled.main+xml"};
    // Content types are compared without regard to case.
    for (const char* t : types)
        if (EqualNoCase(type, t))
            return true;
    return false;
}

// "ppt/slides/slide1.xml" gives "ppt/slides", without the slash at the end; a path with no slash
// gives an empty string.
std::string Dir(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

// ---------------------------------------------------------------- SlideBase

SlideBase::SlideBase(Presentation* owner, SlideKind kind, std::string part)
    : owner_(owner), kind_(kind), part_(std::move(part)) {}

// Kill clears owner_, so a slide that was deleted or whose presentation was closed raises an error
// here instead of following a dead pointer. Root, Tree and Changed all pass through this check.
Presentation& SlideBase::Owner() const {
    if (!owner_)
        throw Error("The slide no longer exists.");
    return *owner_;
}

// The root is looked up by part name on each call, so the slide holds no node of its own that
// could go stale.
pugi::xml_node SlideBase::Root() const {
    return Owner().Pkg().Xml(part_).document_element();
}
pugi::xml_node SlideBase::Tree() const {
    return Root().child("p:cSld").child("p:spTree");
}
void SlideBase::Changed() const {
    Owner().Pkg().MarkChanged(part_);
}

// Gives the direct children only, in document order; shapes inside a group need a call with the
// group's node.
std::vector<std::shared_ptr<Shape>> SlideBase::Children(pugi::xml_node container) {
    std::vector<std::shared_ptr<Shape>> out;
    for (pugi::xml_node c = container.first_child(); c; c = c.next_sibling())
        if (Shape::IsShapeElement(c))
            out.push_back(ShapeFor(c));
    return out;
}

std::vector<std::shared_ptr<Shape>> SlideBase::Shapes() {
    return Children(Tree());
}

// The cache is keyed by the address of the XML node, so asking twice for the same node gives the
// same Shape object. Callers can therefore compare shapes by pointer.
std::shared_ptr<Shape> SlideBase::ShapeFor(pugi::xml_node node) {
    auto& s = cache_[node.internal_object()];
    if (!s)
        s = std::make_shared<Shape>(this, node);
    return s;
}

// To be called for a node that leaves the tree: its address could later belong to another node,
// which would then find the old Shape. Kill comes before the erase because callers may still hold
// the object.
void SlideBase::Forget(pugi::xml_node node) {
    auto it = cache_.find(node.internal_object());
    if (it != cache_.end()) {
        it->second->Kill();
        cache_.erase(it);
    }
}

// One above the highest id in the whole tree, grouped shapes included: ids 1, 2 and 5 give 6.
// Without any id the result is 2.
int SlideBase::NextShapeId() const {
    long long maxId = 1;
    for (pugi::xpath_node n : Tree().select_nodes(".//p:cNvPr"))
        maxId = std::max(maxId, AttrInt(n.node(), "id", 0));
    return static_cast<int>(maxId + 1);
}

std::string SlideBase::Name() const {
    return Root().child("p:cSld").attribute("name").value();
}

void SlideBase::SetName(const std::string& name) {
    SetAttr(Root().child("p:cSld"), "name", name);
    Changed();
}

std::shared_ptr<SlideBase> SlideBase::Parent() const {
    return Owner().ParentOf(*this);
}

// Climbs from slide to layout to master by calling itself on the parent. A master looks itself up
// to get the shared pointer, and a broken chain gives null.
std::shared_ptr<SlideBase> SlideBase::Master() const {
    if (kind_ == SlideKind::Master)
        return Owner().Find(part_);
    auto p = Parent();
    return p ? p->Master() : nullptr;
}

TagList SlideBase::Tags() {
    // The lambdas keep a plain pointer to this slide and look the element up anew on each call.
    // They must not run after the slide object is gone.
    return TagList(
        Owner(), part_,
        [this](bool create) {
            pugi::xml_node cSld = Root().child("p:cSld");
            return create ? EnsureChild(cSld, "p:custDataLst",
                                        {"p:bg", "p:spTree", "p:custDataLst", "p:controls", "p:extLst"})
                          : cSld.child("p:custDataLst");
        },
        [this] { Changed(); });
}

// Resolves a colour name in two steps: the master's colour map turns a slide name into a theme
// name, then the theme's scheme gives the value. The result has red in the high byte, so "FF8000"
// becomes 0xFF8000.
std::uint32_t SlideBase::SchemeRgb(const std::string& name) const {
    auto master = Master();
    std::string key = name;
    if (master) {
        pugi::xml_node map = master->Root().child("p:clrMap");
        if (pugi::xml_attribute a = map.attribute(name.c_str()))
            key = a.value();
    }
    // These names are not in the theme's scheme. They get here when the map has no entry for them,
    // and take their usual counterparts.
    if (key == "bg1")
        key = "lt1";
    else if (key == "tx1")
        key = "dk1";
    else if (key == "bg2")
        key = "lt2";
    else if (key == "tx2")
        key = "dk2";
    // Without a master or theme the light background colour is white and all others are black.
    if (!master)
        return key == "lt1" ? 0xFFFFFF : 0;
    Presentation& p = Owner();
    const std::string theme = p.Pkg().TargetOfType(master->PartName(), RelType::Theme);
    if (theme.empty() || !p.Pkg().Has(theme))
        return key == "lt1" ? 0xFFFFFF : 0;
    pugi::xml_node scheme =
        p.Pkg().Xml(theme).document_element().child("a:themeElements").child("a:clrScheme");
    pugi::xml_node c = scheme.child(("a:" + key).c_str());
    // A scheme entry wraps one colour element. A system colour holds its last known value in
    // lastClr, the other kind read here holds it in val. A missing value reads as an empty string
    // and ends up as 0, black.
    pugi::xml_node v = FirstElement(c);
    const char* hex =
        !std::strcmp(v.name(), "a:sysClr") ? v.attribute("lastClr").value() : v.attribute("val").value();
    return static_cast<std::uint32_t>(std::strtoul(hex, nullptr, 16)) & 0xFFFFFF;
}

// Only the two theme references, for the minor and major Latin font, are resolved; other names
// come back as they are. Calibri stands in when the master, the theme or the font entry is
// missing.
std::string SlideBase::ThemeFont(const std::string& typeface) const {
    if (typeface != "+mn-lt" && typeface != "+mj-lt")
        return typeface;
    auto master = Master();
    if (!master)
        return "Calibri";
    Presentation& p = Owner();
    const std::string theme = p.Pkg().TargetOfType(master->PartName(), RelType::Theme);
    if (theme.empty() || !p.Pkg().Has(theme))
        return "Calibri";
    pugi::xml_node fonts =
        p.Pkg().Xml(theme).document_element().child("a:themeElements").child("a:fontScheme");
    pugi::xml_node f = fonts.child(typeface == "+mj-lt" ? "a:majorFont" : "a:minorFont").child("a:latin");
    return f ? f.attribute("typeface").value() : "Calibri";
}

// The shapes go first, since callers may hold them too. Clearing owner_ is what makes Owner throw
// from then on.
void SlideBase::Kill() {
    for (auto& [node, shape] : cache_)
        shape->Kill();
    cache_.clear();
    owner_ = nullptr;
}

// ------------------------------------------------------------- Presentation

Presentation::~Presentation() {
    // The slides keep a plain pointer to this object, and callers may still hold slides, so they
    // have to be cut off before it goes.
    Close();
}

std::shared_ptr<Presentation> Presentation::Open(const std::string& path) {
    std::shared_ptr<Presentation> p(new Presentation());
    p->package_ = Package::Open(path);
    p->path_ = path;
    // Errors raised while loading get the path put in front. Package::Open is outside the block,
    // so its errors pass through as they are.
    try {
        p->Load();
    } catch (const pugi::xpath_exception& e) {
        throw Error(path + " is damaged: " + e.what());
    } catch (const Error& e) {
        throw Error(path + ": " + e.what());
    }
    return p;
}

// path_ stays empty, so Save refuses until SaveAs has given the presentation a file.
std::shared_ptr<Presentation> Presentation::CreateNew() {
    std::shared_ptr<Presentation> p(new Presentation());
    for (const auto& [name, text] : Templates::NewPresentationParts())
        p->package_.CreateXml(name, text);
    p->Load();
    return p;
}

// Checks the content type before parsing the main part, then the root element. Masters and their
// layouts are registered before ReadSlideList makes the slides. At least one master is required,
// which is why AddSlide can use masters_.front() without asking.
void Presentation::Load() {
    // An empty source name stands for the package itself, whose relationships name the main part.
    part_ = package_.TargetOfType("", RelType::OfficeDocument);
    if (part_.empty() || !package_.Has(part_))
        throw Error("The file holds no presentation (no main document part).");
    // The main part's type is known before the part is unpacked.
    const std::string type = package_.ContentType(part_);
    if (!IsPresentationType(type))
        throw Error("The main part " + part_ + " is not a presentation (its type is \"" + type + "\").");
    pugi::xml_node root = package_.Xml(part_).document_element();
    // The prefix has to be bound as well as the name: pugixml does not resolve namespaces, and the
    // code looks elements up by their literal "p:" names.
    if (std::strcmp(root.name(), "p:presentation") != 0 ||
        std::strcmp(root.attribute("xmlns:p").value(), Ns::P) != 0)
        throw Error("The main part " + part_ + " is not a presentation (root element <" + root.name() +
                    ">).");
    for (pugi::xml_node m : root.child("p:sldMasterIdLst").children("p:sldMasterId")) {
        const std::string mp = package_.Target(part_, m.attribute("r:id").value());
        auto master = Make(SlideKind::Master, mp);
        masters_.push_back(master);
        // Layouts go into parts_ only; LayoutsOf finds them there again through their relationship
        // to the master.
        for (pugi::xml_node l : master->Root().child("p:sldLayoutIdLst").children("p:sldLayoutId"))
            Make(SlideKind::Layout, package_.Target(mp, l.attribute("r:id").value()));
    }
    if (masters_.empty())
        throw Error("The presentation has no slide master.");
    ReadSlideList();
}

// Rebuilds slides_ from the XML. Slides already in parts_ are reused, so pointers held by callers
// stay valid when slides are added, moved or deleted. Each p:sldId yields exactly one entry, which
// keeps positions in slides_ and in the list equal.
void Presentation::ReadSlideList() {
    slides_.clear();
    for (pugi::xml_node s : Root().child("p:sldIdLst").children("p:sldId")) {
        const std::string sp = package_.Target(part_, s.attribute("r:id").value());
        auto it = parts_.find(sp);
        slides_.push_back(it != parts_.end() ? it->second : Make(SlideKind::Slide, sp));
    }
}

// Returns the registered object if the part is known, so there is one SlideBase per part. A new
// part must have the right root element and a shape tree before it is registered. Empty names are
// refused, so parts_ has no entry under "".
std::shared_ptr<SlideBase> Presentation::Make(SlideKind kind, const std::string& part) {
    if (part.empty())
        throw Error(std::string("A relationship to a ") + RootName(kind) + " part is missing or broken.");
    if (auto it = parts_.find(part); it != parts_.end())
        return it->second;
    pugi::xml_node root = package_.Xml(part).document_element();
    if (std::strcmp(root.name(), RootName(kind)) != 0)
        throw Error("The part " + part + " has the root element <" + root.name() + ">, not <" +
                    RootName(kind) + ">.");
    if (!root.child("p:cSld").child("p:spTree"))
        throw Error("The part " + part + " has no shape tree.");
    auto s = std::make_shared<SlideBase>(this, kind, part);
    parts_[part] = s;
    return s;
}

pugi::xml_node Presentation::Root() {
    return package_.Xml(part_).document_element();
}

// alive_ makes a second call harmless, such as the one from the destructor after an explicit
// Close. Going through parts_ reaches masters, layouts and slides alike.
void Presentation::Close() {
    if (!alive_)
        return;
    alive_ = false;
    for (auto& [name, s] : parts_)
        s->Kill();
}

TagList Presentation::Tags() {
    return TagList(
        *this, part_,
        [this](bool create) {
            // The children of p:presentation in the order the schema demands, handed to
            // EnsureChild along with the element it may have to add.
            static const std::initializer_list<const char*> order = {"p:sldMasterIdLst",
                                                                     "p:notesMasterIdLst",
                                                                     "p:handoutMasterIdLst",
                                                                     "p:sldIdLst",
                                                                     "p:sldSz",
                                                                     "p:notesSz",
                                                                     "p:smartTags",
                                                                     "p:embeddedFontLst",
                                                                     "p:custShowLst",
                                                                     "p:photoAlbum",
                                                                     "p:custDataLst",
                                                                     "p:kinsoku",
                                                                     "p:defaultTextStyle",
                                                                     "p:modifyVerifier",
                                                                     "p:extLst"};
            return create ? EnsureChild(Root(), "p:custDataLst", order) : Root().child("p:custDataLst");
        },
        [this] { package_.MarkChanged(part_); });
}

void Presentation::Save() {
    if (path_.empty())
        throw Error("The presentation has never been saved; a file name is needed.");
    SaveAs(path_);
}

// The properties are updated first so that they go into the file. path_ changes only after the
// package was written; if that throws, the old path stays.
void Presentation::SaveAs(const std::string& path) {
    UpdateDocumentProperties();
    package_.Save(path);
    path_ = path;
}

// Refreshes the slide counts and the time of the last change. The counts come first because
// writing one marks the package as changed, which the time stamp depends on.
void Presentation::UpdateDocumentProperties() {
    const std::string app = package_.TargetOfType("", RelType::ExtendedProperties);
    if (!app.empty() && package_.Has(app)) {
        int hidden = 0, notes = 0;
        for (const auto& s : slides_) {
            hidden += IsHidden(*s) ? 1 : 0;
            // A slide counts as having notes when it has a relationship to a notes part.
            notes += package_.TargetOfType(s->PartName(), RelType::NotesSlide).empty() ? 0 : 1;
        }
        pugi::xml_node props = package_.Xml(app).document_element();
        const std::pair<const char*, int> counts[] = {
            {"Slides", SlideCount()}, {"HiddenSlides", hidden}, {"Notes", notes}};
        for (const auto& [name, count] : counts) {
            pugi::xml_node e = props.child(name);
            // Writing only a count that differs keeps an untouched package unchanged. Elements
            // that are missing are not added.
            if (e && std::string_view(e.text().get()) != FormatInt(count)) {
                e.text().set(FormatInt(count).c_str());
                package_.MarkChanged(app);
            }
        }
    }
    const std::string core = package_.TargetOfType("", RelType::CoreProperties);
    // Saving without changes leaves the old time in place.
    if (core.empty() || !package_.Has(core) || !package_.HasChanges())
        return;
    pugi::xml_node props = package_.Xml(core).document_element();
    pugi::xml_node modified = props.child("dcterms:modified");
    if (!modified) {
        // Both prefixes must be declared for the new element and its xsi:type to be valid XML, so
        // missing declarations are added to the root first.
        for (const auto& [prefix, ns] : {std::pair{"xmlns:dcterms", "http://purl.org/dc/terms/"},
                                         std::pair{"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"}})
            if (!props.attribute(prefix))
                props.append_attribute(prefix) = ns;
        modified = props.append_child("dcterms:modified");
        modified.append_attribute("xsi:type") = "dcterms:W3CDTF";
    }
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // The stamp ends in Z, which means UTC, so local time would be wrong here.
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    modified.text().set(stamp);
    package_.MarkChanged(core);
}

std::string Presentation::Folder() const {
    return Dir(path_);
}

std::string Presentation::Name() const {
    const size_t slash = path_.rfind('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

// Indexes start at 1. One out of range gives null, not an error.
std::shared_ptr<SlideBase> Presentation::SlideAt(int index) const {
    if (index < 1 || index > SlideCount())
        return nullptr;
    return slides_[static_cast<size_t>(index - 1)];
}

// Compares by identity and gives a position from 1, or 0 for a slide that is not in this
// presentation. Callers rely on the 0 to refuse foreign slides.
int Presentation::IndexOf(const SlideBase& slide) const {
    for (size_t i = 0; i < slides_.size(); ++i)
        if (slides_[i].get() == &slide)
            return static_cast<int>(i + 1);
    return 0;
}

pugi::xml_node Presentation::SldIdLst(bool create) {
    pugi::xml_node root = Root();
    if (!create)
        return root.child("p:sldIdLst");
    return EnsureChild(root, "p:sldIdLst",
                       {"p:sldMasterIdLst", "p:notesMasterIdLst", "p:handoutMasterIdLst", "p:sldIdLst",
                        "p:sldSz", "p:notesSz", "p:smartTags", "p:embeddedFontLst", "p:custShowLst",
                        "p:photoAlbum", "p:custDataLst", "p:kinsoku", "p:defaultTextStyle",
                        "p:modifyVerifier", "p:extLst"});
}

// Finds the p:sldId by position, as the list and slides_ run in step. For a foreign slide the
// index is 0, which the counter never equals, so the result is 0.
std::uint32_t Presentation::SlideId(const SlideBase& slide) {
    const int index = IndexOf(slide);
    int i = 0;
    for (pugi::xml_node s : SldIdLst(false).children("p:sldId"))
        if (++i == index)
            return static_cast<std::uint32_t>(AttrInt(s, "id", 0));
    return 0;
}

std::shared_ptr<SlideBase> Presentation::FindSlideById(std::uint32_t id) {
    int i = 0;
    for (pugi::xml_node s : SldIdLst(false).children("p:sldId")) {
        ++i;
        // A missing id reads as -1, which no unsigned id can equal.
        if (AttrInt(s, "id", -1) == static_cast<long long>(id))
            return SlideAt(i);
    }
    return nullptr;
}

// Picks a layout of the first master by its type attribute. If the kind has no type or no layout
// matches, the first layout is used.
std::shared_ptr<SlideBase> Presentation::AddSlide(int index, int layoutKind) {
    const std::string wanted = LayoutTypeFor(layoutKind);
    std::shared_ptr<SlideBase> layout;
    for (const auto& l : LayoutsOf(*masters_.front()))
        if (!wanted.empty() && wanted == l->Root().attribute("type").value()) {
            layout = l;
            break;
        }
    if (!layout) {
        auto all = LayoutsOf(*masters_.front());
        if (all.empty())
            throw Error("The presentation has no slide layout.");
        layout = all.front();
    }
    return AddSlide(index, layout);
}

// Builds an empty slide part, links it to the layout and gives it an empty copy of the layout's
// placeholders. An index one past the last slide is allowed and appends.
std::shared_ptr<SlideBase> Presentation::AddSlide(int index, const std::shared_ptr<SlideBase>& layout) {
    if (index < 1 || index > SlideCount() + 1)
        throw Error("The slide index " + std::to_string(index) + " is out of range.");
    const std::string part = package_.UniqueName("ppt/slides/slide", ".xml");
    pugi::xml_document& doc = package_.CreateXml(part, Templates::EmptySlide());
    package_.SetOverride(part, ContentTypeName::Slide);
    package_.AddRelationship(part, RelType::SlideLayout, layout->PartName());
    pugi::xml_node tree = doc.document_element().child("p:cSld").child("p:spTree");
    // Ids start at 2, which is also the lowest that NextShapeId gives out.
    int id = 2;
    for (const auto& s : layout->Shapes()) {
        pugi::xml_node ph = s->NvPr().child("p:ph");
        const std::string type = ph.attribute("type").value();
        // Plain shapes of the layout and its date, footer, slide number and header placeholders
        // are not copied. A layout with a title, a body and a date gives two shapes, with ids 2
        // and 3.
        if (!ph || type == "dt" || type == "ftr" || type == "sldNum" || type == "hdr")
            continue;
        pugi::xml_node sp = tree.append_child("p:sp");
        pugi::xml_node nv = sp.append_child("p:nvSpPr");
        pugi::xml_node c = nv.append_child("p:cNvPr");
        SetAttrInt(c, "id", id++);
        SetAttr(c, "name", s->Name());
        nv.append_child("p:cNvSpPr").append_child("a:spLocks").append_attribute("noGrp") = "1";
        // The copied p:ph ties the shape to the layout's placeholder. As p:spPr stays empty,
        // position and size are inherited from there.
        nv.append_child("p:nvPr").append_copy(ph);
        sp.append_child("p:spPr");
        pugi::xml_node body = sp.append_child("p:txBody");
        body.append_child("a:bodyPr");
        body.append_child("a:lstStyle");
        // A text body must hold at least one paragraph, even when it has no text.
        body.append_child("a:p").append_child("a:endParaRPr").append_attribute("lang") = "en-US";
    }
    AddToSlideList(part, index);
    auto slide = Make(SlideKind::Slide, part);
    ReadSlideList();
    return slide;
}

// Prefers a layout with the same type and name, then the first with the same type, then the first
// layout of the first master. Two layouts without a type attribute count as the same type.
std::shared_ptr<SlideBase> Presentation::MatchingLayout(const SlideBase& layout) const {
    if (masters_.empty())
        throw Error("The presentation has no slide master.");
    const std::string type = layout.Root().attribute("type").value();
    const std::string name = layout.Name();
    std::shared_ptr<SlideBase> sameType;
    for (const auto& master : masters_)
        for (const auto& l : LayoutsOf(*master)) {
            if (type == l->Root().attribute("type").value()) {
                if (name == l->Name())
                    return l;
                if (!sameType)
                    sameType = l;
            }
        }
    if (sameType)
        return sameType;
    auto all = LayoutsOf(*masters_.front());
    if (all.empty())
        throw Error("The presentation has no slide layout.");
    return all.front();
}

// Copies a slide of this or another presentation to the given position. Within the same
// presentation the copy keeps its layout; a slide without a layout gets no layout relationship.
std::shared_ptr<SlideBase> Presentation::InsertSlideCopy(const SlideBase& slide, int index) {
    if (slide.Kind() != SlideKind::Slide)
        throw Error("Only slides can be inserted.");
    Presentation& source = slide.Owner();
    if (index < 1 || index > SlideCount() + 1)
        throw Error("The slide index " + std::to_string(index) + " is out of range.");
    // The slide takes this presentation's layout of its kind, as a new slide would.
    const auto sourceLayout = slide.Parent();
    const auto layout = sourceLayout && &source != this ? MatchingLayout(*sourceLayout) : sourceLayout;
    const std::string part = package_.UniqueName("ppt/slides/slide", ".xml");
    // The part is created with a dummy root, which is then replaced by a deep copy of the slide's
    // XML.
    pugi::xml_document& doc = package_.CreateXml(part, "<x/>");
    doc.remove_children();
    pugi::xml_node root = doc.append_copy(slide.Root());
    package_.SetOverride(part, ContentTypeName::Slide);
    if (layout)
        package_.AddRelationship(part, RelType::SlideLayout, layout->PartName());
    // The copied XML still carries relationship ids that belong to the source part. They mean
    // nothing in the new part until they are mapped.
    ContentTransfer(source, *this).MapRelationships(root, slide.PartName(), part);
    package_.MarkChanged(part);
    AddToSlideList(part, index);
    auto copy = Make(SlideKind::Slide, part);
    ReadSlideList();
    return copy;
}

// Links the slide part to the main part and enters it at the index. Given A, B, C and index 2, the
// order becomes A, new, B, C. The caller still has to run ReadSlideList.
void Presentation::AddToSlideList(const std::string& part, int index) {
    const std::string rid = package_.AddRelationship(part_, RelType::Slide, part);
    pugi::xml_node list = SldIdLst(true);
    // The format requires slide ids of 256 or more, hence the start at 255: an empty list gives
    // 256, and ids 256 and 258 give 259.
    long long maxId = 255;
    for (pugi::xml_node s : list.children("p:sldId"))
        maxId = std::max(maxId, AttrInt(s, "id", 0));
    pugi::xml_node before;
    int i = 0;
    for (pugi::xml_node s : list.children("p:sldId"))
        if (++i == index) {
            before = s;
            break;
        }
    // No node was found when the index is past the last entry, so the new one is appended.
    pugi::xml_node n = before ? list.insert_child_before("p:sldId", before) : list.append_child("p:sldId");
    SetAttrInt(n, "id", maxId + 1);
    SetAttr(n, "r:id", rid);
    package_.MarkChanged(part_);
}

// Copies a part under a fresh name together with its relationships. The ids are kept because the
// copied bytes refer to them. Targets are shared with the original, except that tag parts are
// copied when copyTags is set. The part name must contain a folder.
std::string Presentation::CopyPartForSlide(const std::string& part, bool copyTags) {
    const std::string dir = Dir(part);
    const std::string file = part.substr(dir.size() + 1);
    // "slide3.xml" gives the stem "slide" and the ending ".xml", so the copy is numbered anew
    // instead of becoming "slide31".
    const std::string stem = file.substr(0, file.find_first_of("0123456789."));
    const std::string ext = file.substr(file.rfind('.'));
    const std::string copy = package_.UniqueName(dir + "/" + stem, ext);
    package_.SetBytes(copy, package_.Bytes(part));
    package_.SetOverride(copy, package_.ContentType(part));
    for (const auto& r : package_.Relationships(part)) {
        // A notes part refers back to its own slide and cannot serve two, so the copy starts
        // without notes.
        if (r.type.ends_with("/notesSlide"))
            continue;
        if (r.external) {
            // Keep external targets as written.
            const std::string rels = Package::RelsName(copy);
            if (!package_.Has(rels))
                package_.CreateXml(rels, "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
                                         "2006/relationships\"/>");
            pugi::xml_node n = package_.Xml(rels).child("Relationships").append_child("Relationship");
            SetAttr(n, "Id", r.id);
            SetAttr(n, "Type", r.type);
            SetAttr(n, "Target", r.target);
            SetAttr(n, "TargetMode", "External");
            package_.MarkChanged(rels);
            continue;
        }
        std::string target = Package::ResolveTarget(part, r.target);
        // Tags can be edited per slide, so sharing the part would change both slides. Passing
        // false ends the copying after this one level.
        if (copyTags && r.type == RelType::Tags && package_.Has(target))
            target = CopyPartForSlide(target, false);
        const std::string rels = Package::RelsName(copy);
        if (!package_.Has(rels))
            package_.CreateXml(
                rels,
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>");
        pugi::xml_node n = package_.Xml(rels).child("Relationships").append_child("Relationship");
        SetAttr(n, "Id", r.id);
        SetAttr(n, "Type", r.type);
        // The target is written anew relative to the copy, as it may itself be a new part.
        SetAttr(n, "Target", Package::RelativeTarget(copy, target));
        package_.MarkChanged(rels);
    }
    return copy;
}

// The copy goes directly behind the original: duplicating slide 2 makes the copy slide 3.
std::shared_ptr<SlideBase> Presentation::DuplicateSlide(const SlideBase& slide) {
    const int index = IndexOf(slide);
    if (!index)
        throw Error("The slide is not part of this presentation.");
    const std::string part = CopyPartForSlide(slide.PartName());
    auto copy = Make(SlideKind::Slide, part);
    const std::string rid = package_.AddRelationship(part_, RelType::Slide, part);
    pugi::xml_node list = SldIdLst(true);
    long long maxId = 255;
    for (pugi::xml_node s : list.children("p:sldId"))
        maxId = std::max(maxId, AttrInt(s, "id", 0));
    int i = 0;
    for (pugi::xml_node s : list.children("p:sldId"))
        if (++i == index) {
            pugi::xml_node n = list.insert_child_after("p:sldId", s);
            SetAttrInt(n, "id", maxId + 1);
            SetAttr(n, "r:id", rid);
            break;
        }
    package_.MarkChanged(part_);
    ReadSlideList();
    return copy;
}

// Removes the list entry, the relationship, the part and whatever only that part used. The object
// is then killed for callers that still hold it, and ReadSlideList drops it from slides_.
void Presentation::DeleteSlide(const SlideBase& slide) {
    const int index = IndexOf(slide);
    if (!index)
        throw Error("The slide is not part of this presentation.");
    const std::string part = slide.PartName();
    pugi::xml_node list = SldIdLst(false);
    int i = 0;
    for (pugi::xml_node s : list.children("p:sldId"))
        if (++i == index) {
            // The id has to be read before the node is removed from the list.
            package_.RemoveRelationship(part_, s.attribute("r:id").value());
            list.remove_child(s);
            break;
        }
    RemoveWithUnusedTargets(part);
    package_.MarkChanged(part_);
    auto it = parts_.find(part);
    if (it != parts_.end()) {
        it->second->Kill();
        parts_.erase(it);
    }
    ReadSlideList();
}

void Presentation::RemoveRelationshipAndUnusedTarget(const std::string& source, const std::string& id) {
    std::string target;
    // The target must be resolved before the relationship is removed, since afterwards the id
    // leads nowhere. External targets are not parts and leave it empty.
    for (const auto& r : package_.Relationships(source))
        if (r.id == id && !r.external)
            target = Package::ResolveTarget(source, r.target);
    package_.RemoveRelationship(source, id);
    std::set<std::string> used;
    // The target goes only if no remaining relationship points to it. Names are compared in upper
    // case because part names ignore case.
    if (!target.empty() && ReferencedParts(used) && !used.count(UpperAscii(target)))
        RemoveWithUnusedTargets(target);
}

// Collects the targets of all internal relationships in the package, in upper case. On false the
// set is incomplete, and callers must not delete on the strength of it.
bool Presentation::ReferencedParts(std::set<std::string>& used) {
    for (const auto& rels : package_.PartNames()) {
        const auto source = Package::RelsSource(rels);
        if (!source)
            continue;
        try {
            for (const auto& r : package_.Relationships(*source))
                if (!r.external)
                    used.insert(UpperAscii(Package::ResolveTarget(*source, r.target)));
        } catch (const Error&) {
            return false; // a damaged part might point anywhere
        }
    }
    return true;
}

// Removes the part without asking, then follows its targets and removes those that nothing refers
// to any more. A picture used by two slides survives the deletion of the first and goes with the
// second.
void Presentation::RemoveWithUnusedTargets(const std::string& part) {
    std::vector<std::string> pending = {part};
    while (!pending.empty()) {
        const std::string name = pending.back();
        pending.pop_back();
        // A part can be queued twice, or be reached again through a target that points back to it.
        // Skipping removed names ends such loops.
        if (!package_.Has(name))
            continue;
        std::vector<std::string> targets;
        // The targets are read before the removal below takes the relationships away.
        for (const auto& r : package_.Relationships(name))
            if (!r.external)
                targets.push_back(Package::ResolveTarget(name, r.target));
        for (const std::string& gone : {Package::RelsName(name), name}) {
            package_.Remove(gone);
            package_.SetOverride(gone, "");
        }
        // The set is computed again after each removal, because the part just removed may have
        // held the last reference to a target.
        std::set<std::string> used;
        if (!ReferencedParts(used))
            return;
        for (const auto& t : targets)
            if (!t.empty() && !used.count(UpperAscii(t)))
                pending.push_back(t);
    }
}

// newIndex is the position the slide has after the move. With A, B, C, D, moving slide 2 to 3
// leaves A, C, D; B goes before D, giving A, C, B, D. For position 4 no node follows, so it is
// appended.
void Presentation::MoveSlide(const SlideBase& slide, int newIndex) {
    const int index = IndexOf(slide);
    if (!index || newIndex < 1 || newIndex > SlideCount())
        throw Error("The slide index is out of range.");
    pugi::xml_node list = SldIdLst(false);
    std::vector<pugi::xml_node> nodes;
    for (pugi::xml_node s : list.children("p:sldId"))
        nodes.push_back(s);
    pugi::xml_node moving = nodes[static_cast<size_t>(index - 1)];
    nodes.erase(nodes.begin() + (index - 1));
    if (newIndex - 1 < static_cast<int>(nodes.size()))
        list.insert_move_before(moving, nodes[static_cast<size_t>(newIndex - 1)]);
    else
        list.append_move(moving);
    package_.MarkChanged(part_);
    ReadSlideList();
}

// Without the attribute a slide is shown. XML allows both "0" and "false" for no.
bool Presentation::IsHidden(const SlideBase& slide) {
    const std::string show = slide.Root().attribute("show").value();
    return show == "0" || show == "false";
}

void Presentation::SetHidden(const SlideBase& slide, bool hidden) {
    if (hidden)
        SetAttr(slide.Root(), "show", "0");
    else
        RemoveAttr(slide.Root(), "show");
    slide.Changed();
}

// Gives the layouts that point to this master and also stand in its list, in the order of that
// list. A layout that meets only one of the two conditions is left out.
std::vector<std::shared_ptr<SlideBase>> Presentation::LayoutsOf(const SlideBase& master) const {
    std::vector<std::shared_ptr<SlideBase>> out;
    for (const auto& [name, s] : parts_)
        if (s->Kind() == SlideKind::Layout && ParentOf(*s).get() == &master)
            out.push_back(s);
    // In the master's order.
    std::vector<std::shared_ptr<SlideBase>> ordered;
    Package& pkg = const_cast<Package&>(package_);
    for (pugi::xml_node l : master.Root().child("p:sldLayoutIdLst").children("p:sldLayoutId")) {
        const std::string lp = pkg.Target(master.PartName(), l.attribute("r:id").value());
        for (const auto& s : out)
            if (s->PartName() == lp)
                ordered.push_back(s);
    }
    return ordered;
}

// The parent is the layout for a slide and the master for a layout. For a master the target stays
// empty, and Find then gives null.
std::shared_ptr<SlideBase> Presentation::ParentOf(const SlideBase& slide) const {
    Package& pkg = const_cast<Package&>(package_);
    std::string target;
    if (slide.Kind() == SlideKind::Slide)
        target = pkg.TargetOfType(slide.PartName(), RelType::SlideLayout);
    else if (slide.Kind() == SlideKind::Layout)
        target = pkg.TargetOfType(slide.PartName(), RelType::SlideMaster);
    return Find(target);
}

std::shared_ptr<SlideBase> Presentation::Find(const std::string& part) const {
    auto it = parts_.find(part);
    return it == parts_.end() ? nullptr : it->second;
}

// Without p:sldSz the default is 9144000 EMU; at 12700 EMU to the point that is 720 points, and
// the height below is 540.
double Presentation::SlideWidth() {
    return EmuToPoints(AttrInt(Root().child("p:sldSz"), "cx", 9144000));
}
double Presentation::SlideHeight() {
    return EmuToPoints(AttrInt(Root().child("p:sldSz"), "cy", 6858000));
}

// Sets the page size in points and scales the shapes on masters, layouts and slides along with it.
// Width and height have separate factors, so shapes stretch when the proportions change.
void Presentation::SetSlideSize(double width, double height) {
    // Written as a negated range so that NaN, which fails every comparison, is refused as well.
    if (!(width >= 1.0 && width <= 4032.0 && height >= 1.0 && height <= 4032.0))
        throw Error("The slide size is out of range.");
    // The factors need the old size, so they are taken before cx and cy are overwritten. Going
    // from 720 to 960 points moves an x of 914400 to 1219200.
    const double sx = width / SlideWidth(), sy = height / SlideHeight();
    pugi::xml_node sz = EnsureChild(
        Root(), "p:sldSz",
        {"p:sldMasterIdLst", "p:notesMasterIdLst", "p:handoutMasterIdLst", "p:sldIdLst", "p:sldSz"});
    SetAttrInt(sz, "cx", PointsToEmu(width));
    SetAttrInt(sz, "cy", PointsToEmu(height));
    // The type names a preset size, which need not fit the new numbers.
    RemoveAttr(sz, "type");
    package_.MarkChanged(part_);
    for (auto& [name, s] : parts_) {
        bool changed = false;
        // Only top-level shapes are touched. A group's child coordinate space stays as it is, so
        // its members scale with the group's frame.
        for (const auto& shape : s->Shapes()) {
            pugi::xml_node xfrm = shape->Xfrm(false);
            // A shape without its own frame, such as a placeholder that inherits one, follows the
            // layout or master, which is scaled in this loop too.
            if (!xfrm)
                continue;
            pugi::xml_node off = xfrm.child("a:off"), ext = xfrm.child("a:ext");
            SetAttrInt(off, "x", std::llround(AttrInt(off, "x", 0) * sx));
            SetAttrInt(off, "y", std::llround(AttrInt(off, "y", 0) * sy));
            SetAttrInt(ext, "cx", std::llround(AttrInt(ext, "cx", 0) * sx));
            SetAttrInt(ext, "cy", std::llround(AttrInt(ext, "cy", 0) * sy));
            changed = true;
        }
        if (changed)
            s->Changed();
    }
}

// The sizes are compared first, so contents are read only for parts of equal length. An empty
// result means there is no such picture.
std::string Presentation::FindMedia(const std::string& bytes, const std::string& extension) {
    for (const auto& name : package_.PartNames())
        if (name.starts_with("ppt/media/") && name.ends_with("." + extension) &&
            package_.Size(name) == bytes.size() && package_.Bytes(name) == bytes)
            return name;
    return {};
}

std::string Presentation::AddMedia(const std::string& bytes, const std::string& extension) {
    // The same picture stored twice shares one part.
    if (std::string same = FindMedia(bytes, extension); !same.empty())
        return same;
    const std::string name = package_.UniqueName("ppt/media/image", "." + extension);
    package_.SetBytes(name, bytes);
    static const std::map<std::string, std::string> types = {
        {"png", "image/png"}, {"bmp", "image/bmp"}, {"gif", "image/gif"}, {"jpeg", "image/jpeg"}};
    // The package needs a content type for the file ending; an ending not in the table is declared
    // as plain binary data.
    package_.EnsureDefault(extension,
                           types.count(extension) ? types.at(extension) : "application/octet-stream");
    return name;
}

} // namespace Office
