/*
 * Reads and writes name and value pairs held as p:tag elements in an XML part of their own. The
 * way from owner to tags runs through the list element's p:tags, whose r:id names a relationship
 * of the owner part that leads to the tags part. Part follows that way for the other methods and,
 * for Set, builds whatever is missing. The pairs are not cached, so each call reads the package
 * afresh.
 */
#include "Platform/office/model/TagList.h"

#include "Platform/office/model/Presentation.h"
#include "Platform/office/model/Xml.h"
#include "Platform/office/package/OfficeError.h"

namespace Office {

namespace {
const char* const TagsTemplate =
    "<p:tagLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"/>";
} // namespace

TagList::TagList(Presentation& presentation, std::string ownerPart, ListLocator list,
                 std::function<void()> changed)
    : presentation_(presentation), ownerPart_(std::move(ownerPart)), list_(std::move(list)),
      changed_(std::move(changed)) {}

// Gives the name of the tags part, or an empty string when there is none and create is false. A
// p:tags whose relationship leads to no existing part counts as none.
std::string TagList::Part(bool create) const {
    Package& pkg = presentation_.Pkg();
    pugi::xml_node tags = list_(false).child("p:tags");
    if (tags) {
        const std::string target = pkg.Target(ownerPart_, tags.attribute("r:id").value());
        if (!target.empty() && pkg.Has(target))
            return target;
    }
    if (!create)
        return {};
    const std::string part = pkg.UniqueName("ppt/tags/tag", ".xml");
    pkg.CreateXml(part, TagsTemplate);
    pkg.SetOverride(part, ContentTypeName::Tags);
    const std::string rid = pkg.AddRelationship(ownerPart_, RelType::Tags, part);
    // An existing p:tags with a dead link is reused and pointed at the new part, so the list does
    // not get a second one.
    if (!tags)
        tags = list_(true).prepend_child("p:tags");
    SetAttr(tags, "r:id", rid);
    changed_();
    return part;
}

std::vector<std::pair<std::string, std::string>> TagList::All() const {
    std::vector<std::pair<std::string, std::string>> out;
    const std::string part = Part(false);
    if (part.empty())
        return out;
    for (pugi::xml_node t : presentation_.Pkg().Xml(part).document_element().children("p:tag"))
        out.emplace_back(t.attribute("name").value(), t.attribute("val").value());
    return out;
}

// The first match wins. An empty result can mean either a missing tag or a tag with an empty
// value.
std::string TagList::Get(const std::string& name) const {
    for (const auto& [n, v] : All())
        if (EqualNoCase(n, name))
            return v;
    return {};
}

void TagList::Set(const std::string& name, const std::string& value) {
    // Checked before Part(true), so refused text does not leave an empty tags part behind.
    if (name.empty() || !IsXmlSafeUtf8(name) || !IsXmlSafeUtf8(value))
        throw Error("The tag holds characters that cannot be stored (invalid UTF-8 or control characters).");
    const std::string part = Part(true);
    Package& pkg = presentation_.Pkg();
    pugi::xml_node list = pkg.Xml(part).document_element();
    for (pugi::xml_node t : list.children("p:tag"))
        if (EqualNoCase(t.attribute("name").value(), name)) {
            SetAttr(t, "val", value);
            pkg.MarkChanged(part);
            return;
        }
    pugi::xml_node t = list.append_child("p:tag");
    // The stored name is upper-cased by UpperAscii; a replaced tag keeps the name it already has.
    SetAttr(t, "name", UpperAscii(name));
    SetAttr(t, "val", value);
    pkg.MarkChanged(part);
}

void TagList::Delete(const std::string& name) {
    const std::string part = Part(false);
    if (part.empty())
        return;
    Package& pkg = presentation_.Pkg();
    pugi::xml_node list = pkg.Xml(part).document_element();
    for (pugi::xml_node t : list.children("p:tag"))
        if (EqualNoCase(t.attribute("name").value(), name)) {
            // The loop must end here, because t is no longer valid for stepping to the next tag.
            // The part stays, even with no tags left.
            list.remove_child(t);
            pkg.MarkChanged(part);
            return;
        }
}

} // namespace Office
