#include "Platform/office/model/ShapeAction.h"

#include "Platform/office/model/Presentation.h"
#include "Platform/office/model/Shape.h"
#include "Platform/office/model/Xml.h"
#include "Platform/office/package/OfficeError.h"

#include <cstdlib>

namespace Office {

namespace {

constexpr const char* HyperlinkRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";

constexpr const char* AudioRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/audio";

// Same order as the enum from NextSlide to EndShow, since Action adds the index to NextSlide and
// SetAction subtracts it: "lastslide" at index 3 is LastSlide, 1 + 3 = 4.
const char* const Jumps[] = {"nextslide", "previousslide",   "firstslide",
                             "lastslide", "lastslideviewed", "endshow"};

std::string Before(const std::string& s, char c) {
    return s.substr(0, s.find(c));
}

// Unlike Before, which returns the whole string when the character is absent, this returns an
// empty one: "page.htm#top" gives "top", "page.htm" gives nothing.
std::string After(const std::string& s, char c) {
    const auto at = s.find(c);
    return at == std::string::npos ? std::string() : s.substr(at + 1);
}

} // namespace

// Null when the shape has no such link; pugixml reads attributes and children of a null node as
// empty, so most getters need no check.
pugi::xml_node ShapeAction::Link() const {
    return shape_->CNvPr().child(hover_ ? "a:hlinkHover" : "a:hlinkClick");
}

// Puts a fresh link in place of the old one, so tooltip, highlight, sound and target are not
// carried over. r:id stays blank, which ExternalTarget reads as no target, until the caller fills
// it.
pugi::xml_node ShapeAction::MakeLink(const std::string& action) {
    pugi::xml_node cNvPr = shape_->CNvPr();
    const char* name = hover_ ? "a:hlinkHover" : "a:hlinkClick";
    if (pugi::xml_node old = cNvPr.child(name)) {
        if (const char* id = old.attribute("r:id").value(); *id)
            shape_->Pres().Pkg().RemoveRelationship(shape_->Owner().PartName(), id);
    }
    RemoveChildren(cNvPr, {name});
    pugi::xml_node link = EnsureChild(cNvPr, name, {"a:hlinkClick", "a:hlinkHover", "a:extLst"});
    SetAttr(link, "r:id", "");
    if (!action.empty())
        SetAttr(link, "action", action);
    shape_->Changed();
    return link;
}

std::string ShapeAction::ActionParameter(const char* name) const {
    const std::string action = Link().attribute("action").value();
    const std::string query = After(action, '?');
    const std::string key = std::string(name) + "=";
    for (size_t at = 0; at < query.size();) {
        const size_t end = std::min(query.find('&', at), query.size());
        const std::string pair = query.substr(at, end - at);
        if (pair.rfind(key, 0) == 0)
            return pair.substr(key.size());
        at = end + 1;
    }
    return {};
}

int ShapeAction::Action() const {
    pugi::xml_node link = Link();
    if (!link)
        return None;
    const std::string action = link.attribute("action").value();
    if (action.rfind("ppaction://hlinkshowjump", 0) == 0) {
        const std::string jump = ActionParameter("jump");
        for (int i = 0; i < 6; ++i)
            if (jump == Jumps[i])
                return NextSlide + i;
        return None;
    }
    if (action.rfind("ppaction://program", 0) == 0)
        return RunProgram;
    if (action.rfind("ppaction://macro", 0) == 0)
        return RunMacro;
    if (action.rfind("ppaction://customshow", 0) == 0)
        return NamedSlideShow;
    if (action.rfind("ppaction://ole", 0) == 0)
        return OleVerb;
    // A link can exist just to carry a sound, as SetSoundName and SetSoundType create it; it
    // counts as no action.
    if (action.rfind("ppaction://noaction", 0) == 0)
        return None;
    return Hyperlink;
}

void ShapeAction::SetAction(int action) {
    if (action == Action())
        return;
    if (action == None) {
        if (Link()) {
            // MakeLink removes the old link's relationship; the blank element it leaves is then
            // deleted.
            MakeLink({});
            RemoveChildren(shape_->CNvPr(), {hover_ ? "a:hlinkHover" : "a:hlinkClick"});
        }
    } else if (action >= NextSlide && action <= EndShow)
        MakeLink(std::string("ppaction://hlinkshowjump?jump=") + Jumps[action - NextSlide]);
    else if (action == Hyperlink)
        MakeLink({});
    else if (action == RunMacro)
        MakeLink("ppaction://macro?name=");
    else if (action == RunProgram)
        MakeLink("ppaction://program");
    else if (action == NamedSlideShow)
        MakeLink("ppaction://customshow?id=0&return=true");
    else if (action == OleVerb)
        MakeLink("ppaction://ole?verb=0");
    else
        throw Error("The action " + std::to_string(action) + " is not available.");
    shape_->Changed();
}

// Accepts external relationships only: a link to a slide has an r:id too, but its relationship is
// internal and gives an empty string here.
std::string ShapeAction::ExternalTarget() const {
    const char* id = Link().attribute("r:id").value();
    if (!*id)
        return {};
    for (const auto& r : shape_->Pres().Pkg().Relationships(shape_->Owner().PartName()))
        if (r.id == id && r.external)
            return r.target;
    return {};
}

// Trades the link's relationship for a new one, or for none with an empty target. The action
// attribute stays as it is, so hyperlinks and programs can both use this.
void ShapeAction::SetExternalTarget(const std::string& target) {
    pugi::xml_node link = Link();
    if (!link)
        throw Error("The shape has no action of this kind.");
    Package& pkg = shape_->Pres().Pkg();
    const std::string& part = shape_->Owner().PartName();
    if (const char* id = link.attribute("r:id").value(); *id)
        pkg.RemoveRelationship(part, id);
    SetAttr(link, "r:id",
            target.empty() ? std::string() : pkg.AddExternalRelationship(part, HyperlinkRel, target));
    shape_->Changed();
}

// A mail target is cut at the question mark that starts its subject, others at the hash sign. A
// link to a slide has no external target and so no address.
std::string ShapeAction::Address() const {
    if (Action() != Hyperlink)
        return {};
    const std::string target = ExternalTarget();
    return target.rfind("mailto:", 0) == 0 ? Before(target, '?') : Before(target, '#');
}

void ShapeAction::SetAddress(const std::string& address) {
    // Sub-address and subject are parts of the old target, so both are read before SetAction or
    // SetExternalTarget discards it.
    const std::string sub = After(ExternalTarget(), '#');
    const std::string subject = EmailSubject();
    // A slide jump is a Hyperlink as well, so its action attribute must go, or SubAddress would
    // still take the new target for a slide.
    if (Action() != Hyperlink)
        SetAction(Hyperlink);
    else
        RemoveAttr(Link(), "action");
    std::string target = address;
    // What was saved is joined to the new address: "a.htm#top" set to "b.htm" becomes "b.htm#top".
    // An empty address takes neither part.
    if (address.rfind("mailto:", 0) == 0 && !subject.empty())
        target += "?subject=" + subject;
    else if (!address.empty() && !sub.empty())
        target += "#" + sub;
    SetExternalTarget(target);
}

std::string ShapeAction::SubAddress() const {
    if (Action() != Hyperlink)
        return {};
    pugi::xml_node link = Link();
    if (std::string_view(link.attribute("action").value()) == "ppaction://hlinksldjump") {
        Presentation& p = shape_->Pres();
        const std::string target = p.Pkg().Target(shape_->Owner().PartName(), link.attribute("r:id").value());
        if (auto slide = p.Find(target); slide && p.IndexOf(*slide) > 0)
            return std::to_string(p.SlideId(*slide)) + "," + std::to_string(p.IndexOf(*slide)) + "," +
                   slide->Name();
        return {};
    }
    return After(ExternalTarget(), '#');
}

// The address decides the meaning: with one, the sub-address is a place in that target, joined by
// a hash sign; without one, it has to name a slide.
void ShapeAction::SetSubAddress(const std::string& subAddress) {
    const std::string address = Address();
    if (Action() != Hyperlink)
        SetAction(Hyperlink);
    if (!address.empty()) {
        RemoveAttr(Link(), "action");
        SetExternalTarget(subAddress.empty() ? address : address + "#" + subAddress);
        return;
    }
    // A slide of this presentation, named by its id.
    Presentation& p = shape_->Pres();
    // Only the number before the first comma counts: "256,2,Intro" looks up id 256, and index and
    // title are ignored.
    auto slide = p.FindSlideById(
        static_cast<std::uint32_t>(std::strtoul(Before(subAddress, ',').c_str(), nullptr, 10)));
    if (!slide)
        throw Error("No slide of this presentation answers to \"" + subAddress + "\".");
    // Removes the former relationship while r:id still tells which one it is.
    SetExternalTarget({});
    pugi::xml_node link = Link();
    SetAttr(link, "r:id",
            p.Pkg().AddRelationship(shape_->Owner().PartName(), RelType::Slide, slide->PartName()));
    SetAttr(link, "action", "ppaction://hlinksldjump");
    shape_->Changed();
}

std::string ShapeAction::EmailSubject() const {
    const std::string target = ExternalTarget();
    if (target.rfind("mailto:", 0) != 0)
        return {};
    const std::string query = After(target, '?');
    return query.rfind("subject=", 0) == 0 ? query.substr(8) : std::string();
}

void ShapeAction::SetEmailSubject(const std::string& subject) {
    const std::string address = Before(ExternalTarget(), '?');
    if (address.rfind("mailto:", 0) != 0) {
        if (!subject.empty())
            throw Error("Only an e-mail address takes a subject.");
        return;
    }
    SetExternalTarget(subject.empty() ? address : address + "?subject=" + subject);
}

std::string ShapeAction::ScreenTip() const {
    return Link().attribute("tooltip").value();
}

void ShapeAction::SetScreenTip(const std::string& tip) {
    if (!Link())
        throw Error("The shape has no action of this kind.");
    if (tip.empty())
        RemoveAttr(Link(), "tooltip");
    else
        SetAttr(Link(), "tooltip", tip);
    shape_->Changed();
}

// A macro's name is in the action string, a program in the external relationship; SetRun writes to
// the same places.
std::string ShapeAction::Run() const {
    if (Action() == RunMacro)
        return ActionParameter("name");
    if (Action() == RunProgram)
        return ExternalTarget();
    return {};
}

void ShapeAction::SetRun(const std::string& run) {
    if (Action() == RunMacro) {
        SetAttr(Link(), "action", "ppaction://macro?name=" + run);
        shape_->Changed();
    } else if (Action() == RunProgram)
        SetExternalTarget(run);
    else
        throw Error("Only a macro or program action has something to run.");
}

// The action holds just the show's id. The name comes from the presentation's p:custShowLst, and
// an id not listed there gives an empty string.
std::string ShapeAction::SlideShowName() const {
    if (Action() != NamedSlideShow)
        return {};
    const std::string id = ActionParameter("id");
    for (pugi::xml_node show : shape_->Pres().Root().child("p:custShowLst").children("p:custShow"))
        if (id == show.attribute("id").value())
            return show.attribute("name").value();
    return {};
}

void ShapeAction::SetSlideShowName(const std::string& name) {
    if (Action() != NamedSlideShow)
        throw Error("Only a named show action has a show name.");
    for (pugi::xml_node show : shape_->Pres().Root().child("p:custShowLst").children("p:custShow"))
        if (name == show.attribute("name").value()) {
            SetAttr(Link(), "action",
                    std::string("ppaction://customshow?id=") + show.attribute("id").value() + "&return=true");
            shape_->Changed();
            return;
        }
    throw Error("The presentation has no slide show named \"" + name + "\".");
}

std::string ShapeAction::Verb() const {
    return Action() == OleVerb ? ActionParameter("verb") : std::string();
}

void ShapeAction::SetVerb(const std::string& verb) {
    if (Action() != OleVerb)
        throw Error("Only an object action has a verb.");
    SetAttr(Link(), "action", "ppaction://ole?verb=" + verb);
    shape_->Changed();
}

bool ShapeAction::Highlight() const {
    return Link().attribute("highlightClick").as_bool();
}

void ShapeAction::SetHighlight(bool highlight) {
    if (!Link()) {
        if (highlight)
            throw Error("The shape has no action of this kind.");
        return;
    }
    if (highlight)
        SetAttr(Link(), "highlightClick", "1");
    else
        RemoveAttr(Link(), "highlightClick");
    shape_->Changed();
}

// An a:snd child outranks endSnd, so a link with both counts as type 2.
int ShapeAction::SoundType() const {
    if (Link().child("a:snd"))
        return 2;
    return Link().attribute("endSnd").as_bool() ? 1 : 0;
}

void ShapeAction::DropSound() {
    pugi::xml_node link = Link();
    pugi::xml_node sound = link.child("a:snd");
    // Copied into a string, because the attribute's text goes with the node removed below.
    const std::string id = sound.attribute("r:embed").value();
    if (!sound)
        return;
    // The sound must leave the tree before the search, or it would find itself as a user and the
    // relationship would stay.
    link.remove_child(sound);
    shape_->Changed();
    // The relationship goes with its last user in the part.
    const auto uses = [&](pugi::xml_node n) {
        for (pugi::xml_attribute a : n.attributes())
            if (std::string_view(a.name()).starts_with("r:") && id == a.value())
                return true;
        return false;
    };
    if (!id.empty() && !shape_->Owner().Root().find_node(uses))
        shape_->Pres().Pkg().RemoveRelationship(shape_->Owner().PartName(), id);
}

void ShapeAction::SetSoundType(int type) {
    if (type == 2 || type == SoundType())
        return;
    if (type != 0 && type != 1)
        throw Error("The sound type " + std::to_string(type) + " is not available.");
    DropSound();
    if (type == 0 && Link()) {
        RemoveAttr(Link(), "endSnd");
        shape_->Changed();
    } else if (type == 1) {
        // endSnd needs a link to sit on; the noaction string keeps Action from reading that link
        // as a hyperlink.
        if (!Link())
            MakeLink("ppaction://noaction");
        SetAttr(Link(), "endSnd", "1");
    }
}

void ShapeAction::SetSoundName(const std::string& name) {
    if (name.empty()) {
        DropSound();
        return;
    }
    if (name == SoundName())
        return;
    // The sounds of the presentation: a:snd of actions, p:snd of transitions.
    Package& pkg = shape_->Pres().Pkg();
    // The media part rather than its r:embed id, as ids hold only within their own part. It is
    // resolved before DropSound, which may remove the very relationship it was found through.
    std::string media;
    for (const std::string& part : pkg.PartNames()) {
        if (!part.ends_with(".xml") ||
            !(part.starts_with("ppt/slides/") || part.starts_with("ppt/slideLayouts/") ||
              part.starts_with("ppt/slideMasters/")))
            continue;
        pugi::xml_node sound = pkg.Xml(part).find_node([&](pugi::xml_node n) {
            const std::string_view element = n.name();
            return (element == "a:snd" || element == "p:snd") && name == n.attribute("name").value();
        });
        if (sound)
            media = pkg.Target(part, sound.attribute("r:embed").value());
        if (!media.empty() && pkg.Has(media))
            break;
        media.clear();
    }
    if (media.empty())
        throw Error("The presentation has no sound named \"" + name + "\".");
    if (!Link())
        MakeLink("ppaction://noaction");
    DropSound();
    RemoveAttr(Link(), "endSnd");
    pugi::xml_node sound = EnsureChild(Link(), "a:snd", {"a:snd", "a:extLst"});
    SetAttr(sound, "r:embed", pkg.AddRelationship(shape_->Owner().PartName(), AudioRel, media));
    SetAttr(sound, "name", name);
    shape_->Changed();
}

std::string ShapeAction::SoundName() const {
    return Link().child("a:snd").attribute("name").value();
}

} // namespace Office
