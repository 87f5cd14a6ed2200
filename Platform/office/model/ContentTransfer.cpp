/*
 * Carries the relationships of copied XML from one package to another. MapRelationships walks the
 * attributes and asks MapRelationship for each id, which finds the old relationship and has
 * TargetPartFor choose the part in the target: none, an existing one, a shared media part or a
 * fresh copy. CopyPart and TargetPartFor call each other, so a chart brings its workbook along.
 * The map copied_ lasts as long as the object, so one transfer should serve all the pieces that
 * belong together.
 */
#include "Platform/office/model/ContentTransfer.h"

#include "Platform/office/model/Presentation.h"
#include "Platform/office/model/Xml.h"

#include <vector>

namespace Office {

namespace {

bool EndsWith(const std::string& text, const char* end) {
    return text.ends_with(end);
}

// Apart from pictures, the end of the type URI decides, so the namespace before it does not
// matter.
bool IsMedia(const std::string& type) {
    return type == RelType::Image || EndsWith(type, "/audio") || EndsWith(type, "/video") ||
           EndsWith(type, "/media");
}

// Parts that belong to the presentation's structure, never to one shape.
bool IsStructure(const std::string& type) {
    return type == RelType::Slide || type == RelType::SlideLayout || type == RelType::SlideMaster ||
           type == RelType::Theme || type == RelType::NotesSlide || EndsWith(type, "/notesMaster") ||
           EndsWith(type, "/handoutMaster") || EndsWith(type, "/comments") ||
           EndsWith(type, "/commentAuthors");
}

std::string Extension(const std::string& part) {
    // The dot counts only after the last slash: "a.b/item" has no extension, "a.b/item.xml" has
    // "xml".
    const size_t dot = part.rfind('.');
    const size_t slash = part.rfind('/');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? std::string()
                                                                                   : part.substr(dot + 1);
}

std::string Folder(const std::string& part) {
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash);
}

// Creates the relationships part on first use and marks it changed up front, because the caller
// edits the returned node directly.
pugi::xml_node RelationshipsRoot(Package& pkg, const std::string& source) {
    const std::string rels = Package::RelsName(source);
    if (!pkg.Has(rels))
        pkg.CreateXml(
            rels, "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>");
    pkg.MarkChanged(rels);
    return pkg.Xml(rels).child("Relationships");
}

} // namespace

void ContentTransfer::MapRelationships(pugi::xml_node copy, const std::string& sourcePart,
                                       const std::string& targetPart) {
    // Keeps the answers of this call, so an id used by two attributes leads to one new
    // relationship rather than two.
    std::map<std::string, std::string> mapped;
    // The XPath finds descendants only, so the copied element itself is added by hand.
    std::vector<pugi::xml_node> nodes{copy};
    for (pugi::xpath_node n : copy.select_nodes(".//*"))
        nodes.push_back(n.node());
    for (pugi::xml_node node : nodes)
        for (pugi::xml_attribute attr : node.attributes()) {
            // The prefix is compared as plain text, not resolved to its namespace.
            if (std::string_view(attr.name()).substr(0, 2) != "r:")
                continue;
            const std::string id = attr.value();
            auto it = mapped.find(id);
            if (it == mapped.end())
                it = mapped.emplace(id, MapRelationship(id, sourcePart, targetPart)).first;
            // When there is nothing to point at, the attribute stays with an empty value.
            attr.set_value(it->second.c_str());
        }
}

std::string ContentTransfer::MapRelationship(const std::string& id, const std::string& sourcePart,
                                             const std::string& targetPart) {
    Package& pkg = target_.Pkg();
    for (const auto& r : source_.Pkg().Relationships(sourcePart)) {
        if (r.id != id)
            continue;
        if (r.external)
            // Web and mail links, programs: the same target outside the package.
            return pkg.AddExternalRelationship(targetPart, r.type, r.target);
        // Targets are written relative to the part that owns them and must be resolved before the
        // package can look them up.
        const std::string from = Package::ResolveTarget(sourcePart, r.target);
        const std::string part = TargetPartFor(r.type, from);
        return part.empty() ? std::string() : pkg.AddRelationship(targetPart, r.type, part);
    }
    return {};
}

std::string ContentTransfer::TargetPartFor(const std::string& type, const std::string& part) {
    if (!source_.Pkg().Has(part))
        return {};
    // Tested before the copying below, which would otherwise follow a layout or master and drag
    // whole parts of the presentation along.
    if (IsStructure(type))
        // A link to a slide of the same presentation still leads there.
        return SamePackage() && type == RelType::Slide ? part : std::string();
    if (IsMedia(type)) {
        if (SamePackage())
            return part;
        // Pictures and sounds pasted again share the part of the first paste.
        const std::string& bytes = source_.Pkg().Bytes(part);
        const std::string ext = Extension(part);
        std::string found = target_.FindMedia(bytes, ext);
        if (!found.empty())
            return found;
        found = target_.Pkg().UniqueName(type == RelType::Image ? "ppt/media/image" : "ppt/media/media",
                                         "." + ext);
        // The content type is registered by extension here, while CopyPart sets it for the single
        // part.
        target_.Pkg().SetBytes(found, bytes);
        target_.Pkg().EnsureDefault(ext, source_.Pkg().ContentType(part));
        return found;
    }
    // Tags, charts, diagrams, embedded workbooks: a copy of its own.
    return CopyPart(part);
}

std::string ContentTransfer::CopyPart(const std::string& part) {
    auto known = copied_.find(part);
    if (known != copied_.end())
        return known->second;
    Package& from = source_.Pkg();
    Package& to = target_.Pkg();
    const std::string folder = Folder(part);
    const std::string file = part.substr(folder.empty() ? 0 : folder.size() + 1);
    // The stem ends at the first digit or dot so that a new number can follow:
    // "ppt/charts/chart12.xml" gives the folder "ppt/charts", the stem "chart" and the extension
    // "xml", and UniqueName gets "ppt/charts/chart" and ".xml".
    const std::string stem = file.substr(0, file.find_first_of("0123456789."));
    const std::string ext = Extension(part);
    const std::string copy =
        to.UniqueName((folder.empty() ? "" : folder + "/") + stem, ext.empty() ? "" : "." + ext);
    // Must be recorded before the relationships are followed. If this part leads to another that
    // points back, the second visit finds the copy here; otherwise the recursion would not end.
    copied_[part] = copy;
    to.SetBytes(copy, from.Bytes(part));
    to.SetOverride(copy, from.ContentType(part));
    const auto relationships = from.Relationships(part);
    if (relationships.empty())
        return copy;
    // The copy's XML names its relationships by their ids: they are kept.
    pugi::xml_node root;
    for (const auto& r : relationships) {
        std::string target = r.target;
        if (!r.external) {
            const std::string mapped = TargetPartFor(r.type, Package::ResolveTarget(part, r.target));
            if (mapped.empty())
                continue;
            // The mapped part may have another name or folder than the source's, so the relative
            // path is worked out again from the copy.
            target = Package::RelativeTarget(copy, mapped);
        }
        // Waits for the first relationship that survives, so a copy whose targets are all cut gets
        // no empty relationships part.
        if (!root)
            root = RelationshipsRoot(to, copy);
        pugi::xml_node n = root.append_child("Relationship");
        SetAttr(n, "Id", r.id);
        SetAttr(n, "Type", r.type);
        SetAttr(n, "Target", target);
        if (r.external)
            SetAttr(n, "TargetMode", "External");
    }
    return copy;
}

} // namespace Office
