/*
 * Turns a library item into its different forms and back: a TAB-separated index line, the root
 * attributes of an XML file, the properties of a presentation package, and files on disk. The type
 * code steers most of it, since the item's file name, its thumbnail name and the way Load reads
 * the content follow from it, so the type has to be set before those are used. Paths are joined
 * from a folder and a file name by ItemNames::PathInFolder, and an empty result ends the work on
 * that file. Fetched and written files first go to a ".part" neighbour that is then renamed.
 * Failures come back as false rather than as exceptions.
 */
#include "Panel/library/LibraryItem.h"

#include "Panel/core/Tokenizer.h"
#include "Panel/library/GetWebFile.h"
#include "Panel/library/ItemNames.h"
#include "Panel/library/LibrarySettings.h"
#include "Panel/library/LibraryStrings.h"
#include "Panel/library/LibraryType.h"
#include "Platform/office/package/Package.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <strings.h>

namespace DioramixPanel {

namespace {

std::string TrimRight(std::string text) {
    // The cast is needed because std::isspace is undefined for negative values, which plain char
    // can hold for bytes above 127.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

std::string Trim(std::string text) {
    text = TrimRight(std::move(text));
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    return text.substr(start);
}

// The standard string-to-integer reading: leading digits, 0 when none.
int LeadingInt(const std::string& text) {
    return std::atoi(text.c_str());
}

// Drops a namespace prefix, so "p:sldId" and "sldId" both give "sldId" and a match does not depend
// on the prefix a producing program chose.
std::string_view LocalName(const char* name) {
    std::string_view n(name);
    const size_t colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// Gives a null node when nothing matches. pugixml answers questions to a null node with empty
// results, so callers chain lookups without checking each step.
pugi::xml_node ChildByLocalName(pugi::xml_node node, std::string_view name) {
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element && LocalName(child.name()) == name)
            return child;
    return {};
}

bool EndsWith(std::string_view text, std::string_view end) {
    // The length test has to come first: with a shorter text the subtraction would wrap around and
    // substr would throw.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The first target of a relationship whose type ends in typeEnd.
std::string TargetByTypeEnd(Office::Package& package, std::string_view source, std::string_view typeEnd) {
    // Comparing just the end of the type leaves the schema part before it open. External
    // relationships are passed over because their target lies outside the package.
    for (const auto& rel : package.Relationships(source))
        if (!rel.external && EndsWith(rel.type, typeEnd))
            return package.Target(source, rel.id);
    return {};
}

// Text of the runs and fields of a paragraph.
std::string ParagraphText(pugi::xml_node paragraph) {
    std::string text;
    for (pugi::xml_node run : paragraph.children()) {
        const std::string_view kind = LocalName(run.name());
        // Runs and fields both keep their text in a "t" child; one without it adds nothing. A line
        // break becomes a vertical tab, which Trim later counts as white space at either end of
        // the name.
        if (kind == "r" || kind == "fld")
            text += ChildByLocalName(run, "t").text().get();
        else if (kind == "br")
            text += '\v';
    }
    return text;
}

// The first shape of a notes page whose text frame holds text, and the text
// of its first paragraph.
std::string NotesFirstParagraph(pugi::xml_node spTree) {
    for (pugi::xml_node shape : spTree.children()) {
        if (LocalName(shape.name()) != "sp")
            continue;
        const pugi::xml_node body = ChildByLocalName(shape, "txBody");
        if (!body)
            continue;
        // The two results are kept apart on purpose: any paragraph can make the shape count as
        // having text, but the first one is what is returned. With an empty first paragraph and
        // "Sunset" in the second, the result is empty, later shapes are not tried, and
        // ReadSlideNames falls back to the numbered name.
        bool hasText = false;
        pugi::xml_node first;
        for (pugi::xml_node p : body.children()) {
            if (LocalName(p.name()) != "p")
                continue;
            if (!first)
                first = p;
            if (!ParagraphText(p).empty())
                hasText = true;
        }
        if (hasText)
            return ParagraphText(first);
    }
    return {};
}

} // namespace

std::string LibraryItem::FormatIndexLine() const {
    // The field order must stay the same as in ParseIndexLine. A TAB left in a title would push
    // the category and the type one field to the right.
    return name_ + "\t" + std::to_string(revision_) + "\t" + ItemNames::IndexField(title_) + "\t" +
           ItemNames::IndexField(category_) + "\t" + FormatLibraryType(type_);
}

bool LibraryItem::ParseIndexLine(const std::string& line) {
    // The tokens are taken off a copy, one after the other, so the order of these calls is the
    // field order. The members are overwritten as reading goes on, so a line that is refused still
    // changes the item.
    std::string rest = line;
    name_ = Tokenizer::NextToken(rest, "\t", false);
    revision_ = LeadingInt(Tokenizer::NextToken(rest, "\t", false));
    title_ = Tokenizer::NextToken(rest, "\t", false);
    category_ = Tokenizer::NextToken(rest, "\t", false);
    // The last field may carry the carriage return of a line that ended in CR LF, which would
    // spoil the type code.
    type_ = ParseLibraryType(TrimRight(Tokenizer::NextToken(rest, "\t", false)));
    // A missing revision is no reason to refuse a line; it reads as 0. The name is checked because
    // file names are built from it.
    return !name_.empty() && !title_.empty() && !category_.empty() && ItemNames::IsSafeName(name_);
}

std::string LibraryItem::GetKindName() const {
    if (IsList())
        return LibraryStrings::List;
    if (type_ == 5)
        return LibraryStrings::Presentation;
    if (IsLayout())
        return LibraryStrings::Layout;
    return LibraryStrings::Image;
}

bool LibraryItem::IsXmlItem() const {
    // Types 5 and 6 are left over as presentations, and so is 0, the value of an item whose type
    // was not set.
    return (type_ >= 1 && type_ <= 4) || type_ == 7 || type_ == 8;
}

std::string LibraryItem::GetThumbnailName() const {
    // The picture format is independent of the item format: type 8 named "a" has "a.xml" and
    // "a.png", type 7 has "a.xml" and "a.jpg", type 5 has "a.ppt" and "a.jpg".
    return name_ + (HasPngThumbnail() ? ".png" : ".jpg");
}

std::string LibraryItem::GetFileName() const {
    return name_ + (IsXmlItem() ? ".xml" : ".ppt");
}

bool LibraryItem::IsFromOnlineLibrary(const std::string& libraryHost) const {
    // Without this test the prefix would be a bare "_" and would claim each item whose name starts
    // with an underscore.
    if (libraryHost.empty())
        return false;
    const std::string prefix = libraryHost + "_";
    return name_.size() >= prefix.size() && strncasecmp(name_.c_str(), prefix.c_str(), prefix.size()) == 0;
}

bool LibraryItem::ReadFromXmlFile(const std::string& name, const std::string& path) {
    // The name is set even when the file then fails to load. True means just that the XML was
    // read: a missing title or category comes out as empty text, which ParseIndexLine would
    // refuse.
    name_ = name;
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str()))
        return false;
    const pugi::xml_node root = doc.document_element();
    type_ = ParseLibraryType(root.attribute("libraryType").as_string());
    title_ = root.attribute("libraryTitle").as_string();
    category_ = root.attribute("libraryCategory").as_string();
    revision_ = root.attribute("libraryVersion").as_int(1);
    return true;
}

bool LibraryItem::ReadFromPresentationFile(const std::string& name, const std::string& path) {
    name_ = name;
    try {
        Office::Package package = Office::Package::Open(path);
        // A package without a main document part is some other kind of file. The property parts
        // below are optional, and where one is absent the members it would fill keep their values.
        if (TargetByTypeEnd(package, "", "/officeDocument").empty())
            return false;
        const std::string core = TargetByTypeEnd(package, "", "/core-properties");
        if (!core.empty() && package.Has(core)) {
            const pugi::xml_node props = package.Xml(core).document_element();
            title_ = ChildByLocalName(props, "title").text().get();
            category_ = ChildByLocalName(props, "category").text().get();
            revision_ = LeadingInt(ChildByLocalName(props, "revision").text().get());
        }
        const std::string custom = TargetByTypeEnd(package, "", "/custom-properties");
        if (!custom.empty() && package.Has(custom)) {
            for (pugi::xml_node prop : package.Xml(custom).document_element().children()) {
                // The first property of this name decides, and the loop ends there. A value of
                // another kind, such as a number, is read as an empty type text.
                if (std::string_view(prop.attribute("name").as_string()) != "Dioramix Type")
                    continue;
                // Only a text value counts.
                const pugi::xml_node value = prop.first_child();
                const std::string_view kind = LocalName(value.name());
                type_ = ParseLibraryType(
                    kind == "lpwstr" || kind == "lpstr" || kind == "bstr" ? value.text().get() : "");
                break;
            }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool LibraryItem::Load(const std::string& folder) {
    if (IsXmlItem())
        return LoadXml(folder);
    const auto path = ItemNames::PathInFolder(folder, GetFileName());
    return path && ReadSlideNames(*path);
}

bool LibraryItem::LoadXml(const std::string& folder) {
    // Cleared first, so that a failed load does not leave the description of an earlier one
    // behind.
    description_.clear();
    const auto path = ItemNames::PathInFolder(folder, GetFileName());
    if (!path)
        return false;
    // The file is read twice: parsed here to prove it is well-formed and to reach the root's
    // attributes, then as raw bytes, because saving the parsed tree could change its layout.
    pugi::xml_document doc;
    if (!doc.load_file(path->c_str()))
        return false;
    // The description as it is in the file.
    FILE* file = std::fopen(path->c_str(), "rb");
    if (!file)
        return false;
    std::string text;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    std::fclose(file);
    description_ = std::move(text);
    if (!description_.empty()) {
        const pugi::xml_node root = doc.document_element();
        frameWidth_ = root.attribute("libraryFrameWidth").as_float(0);
        frameHeight_ = root.attribute("libraryFrameHeight").as_float(0);
    }
    return !description_.empty();
}

bool LibraryItem::ReadSlideNames(const std::string& path) {
    // Names once read are kept, and the path is not looked at again. A presentation that gave no
    // names is read anew on each call.
    if (!slideNames_.empty())
        return true;
    try {
        Office::Package package = Office::Package::Open(path);
        const std::string presentation = TargetByTypeEnd(package, "", "/officeDocument");
        if (presentation.empty())
            return false;
        defaultSlide_ = 1;
        const pugi::xml_node ids = ChildByLocalName(package.Xml(presentation).document_element(), "sldIdLst");
        int index = 0;
        for (pugi::xml_node id : ids.children()) {
            if (LocalName(id.name()) != "sldId")
                continue;
            // Counts slide entries alone, from 1, so it is the number InsertSlide expects. It also
            // advances for slides without notes.
            ++index;
            std::string text;
            const std::string slide = package.Target(presentation, id.attribute("r:id").as_string());
            if (!slide.empty() && package.Has(slide)) {
                const std::string notes = TargetByTypeEnd(package, slide, "/notesSlide");
                if (!notes.empty() && package.Has(notes)) {
                    const pugi::xml_node cSld =
                        ChildByLocalName(package.Xml(notes).document_element(), "cSld");
                    text = NotesFirstParagraph(ChildByLocalName(cSld, "spTree"));
                }
            }
            // Trimming before the test for "*" lets the mark be found behind leading blanks. If
            // "*Sunset" is the third slide, the default becomes 3 and the stored name is "Sunset";
            // with several marks the last one wins.
            text = Trim(text);
            if (text.empty()) {
                char buffer[64];
                std::snprintf(buffer, sizeof buffer, LibraryStrings::SlideName, index);
                text = buffer;
            } else if (text[0] == '*') {
                defaultSlide_ = index;
                text.erase(0, 1);
            }
            slideNames_.push_back(text);
        }
        return true;
    } catch (const std::exception&) {
        // Names gathered before the exception stay and count as success: trouble at the fourth
        // slide leaves three names.
        return !slideNames_.empty();
    }
}

bool LibraryItem::FetchFile(const std::string& targetFolder, const std::string& fileName,
                            GetWebFile& downloader, const MessagePoster& post) {
    const auto target = ItemNames::PathInFolder(targetFolder, fileName);
    if (!target)
        return false;
    if (source_.IsOnline()) {
        // The file name alone is encoded here; the path of the source goes in as it is.
        const std::string object = source_.GetPath() + "/" + ItemNames::EncodeSegment(fileName);
        return downloader.Get("", LibrarySettings::HostName(source_.GetHost()),
                              LibrarySettings::HostPort(source_.GetHost()), object, *target) == 200;
    }
    const auto from = ItemNames::PathInFolder(source_.GetBase(), fileName);
    std::error_code error;
    bool copied = false;
    if (from) {
        // Through a temporary file, so a failed copy leaves the target as it was.
        const std::string temp = *target + ".part";
        copied =
            std::filesystem::copy_file(*from, temp, std::filesystem::copy_options::overwrite_existing, error);
        // The rename puts the finished copy in place of the target. If it fails, copied turns
        // false and the temporary file is removed below.
        if (copied) {
            std::filesystem::rename(temp, *target, error);
            copied = !error;
        }
        if (!copied)
            std::filesystem::remove(temp, error);
    }
    // Posted after failures too, so that whoever waits for this message can go on to the next
    // file. The online branch has returned before this point.
    post(WM_DOWNLOAD_NEXT, 0, 0);
    return copied;
}

void LibraryItem::DeleteFiles(const std::string& folder) const {
    // The error_code overloads do not throw for file system errors, so a missing item file does
    // not stop the thumbnail from being deleted. Both names depend on the type, so a type changed
    // beforehand would point to other files.
    std::error_code error;
    if (const auto path = ItemNames::PathInFolder(folder, GetFileName()))
        std::filesystem::remove(*path, error);
    if (const auto path = ItemNames::PathInFolder(folder, GetThumbnailName()))
        std::filesystem::remove(*path, error);
}

pugi::xml_node LibraryItem::FindSceneElement(pugi::xml_document& document) {
    // An empty document gives a null root with an empty name, which fails the comparison. Direct
    // children alone are searched.
    const pugi::xml_node root = document.document_element();
    if (strcasecmp(root.name(), "Dioramix") != 0)
        return {};
    for (pugi::xml_node child : root.children())
        if (child.type() == pugi::node_element && strcasecmp(child.name(), "Scene") == 0)
            return child;
    return {};
}

bool LibraryItem::WriteLibraryAttributes(pugi::xml_document& document) const {
    pugi::xml_node root = document.document_element();
    if (strcasecmp(root.name(), "Dioramix") != 0)
        return false;
    // Reuses an attribute that is already there, so writing twice does not leave duplicates. The
    // handle it returns writes straight into the document.
    const auto set = [&](const char* name) {
        pugi::xml_attribute attribute = root.attribute(name);
        return attribute ? attribute : root.append_attribute(name);
    };
    set("libraryType") = FormatLibraryType(type_).c_str();
    set("libraryTitle") = title_.c_str();
    set("libraryCategory") = category_.c_str();
    set("libraryVersion") = 1;
    set("libraryFrameWidth") = frameWidth_;
    set("libraryFrameHeight") = frameHeight_;
    return true;
}

bool LibraryItem::CheckDescriptionCanBeStored(const std::string& description,
                                              const std::function<bool(const std::string&)>& ask,
                                              const std::function<void(const std::string&)>& tell) {
    pugi::xml_document doc;
    // Text that cannot be parsed and XML without a scene end in the same null node, and so in the
    // same message.
    const pugi::xml_node scene =
        doc.load_string(description.c_str()) ? FindSceneElement(doc) : pugi::xml_node();
    if (!scene) {
        tell(LibraryStrings::NotAdded);
        return false;
    }
    // An absent attribute means no question. A "no" here ends the check before the question about
    // pictures.
    if (scene.attribute("containsSlideReference").as_bool(false) && !ask(LibraryStrings::AskSlides))
        return false;
    if (scene.attribute("containsPicture").as_bool(false) && !ask(LibraryStrings::AskPictures))
        return false;
    return true;
}

bool LibraryItem::LoadFromDescription(const std::string& description) {
    type_ = 2;
    revision_ = 1;
    pugi::xml_document doc;
    // The default parse drops the XML declaration; the extra flag keeps it, so that it is saved
    // again with any encoding it names.
    if (!doc.load_string(description.c_str(), pugi::parse_default | pugi::parse_declaration))
        return false;
    const pugi::xml_node scene = FindSceneElement(doc);
    if (!scene)
        return false;
    // The current size serves as the default, so a scene without these attributes leaves a size
    // set earlier.
    frameWidth_ = static_cast<float>(scene.attribute("frameWidth").as_double(frameWidth_));
    frameHeight_ = static_cast<float>(scene.attribute("frameHeight").as_double(frameHeight_));
    if (scene.attribute("containsList").as_bool(false))
        type_ = 4;
    // Has to follow the type and frame size above, because it writes them to the root. The title
    // and category go in as well, so the caller sets those before this method.
    if (!WriteLibraryAttributes(doc))
        return false;
    std::ostringstream text;
    doc.save(text, "", pugi::format_raw);
    description_ = text.str();
    return true;
}

bool LibraryItem::WriteXmlFile(const std::string& folder) const {
    const auto path = ItemNames::PathInFolder(folder, GetFileName());
    if (!path)
        return false;
    const std::string temp = *path + ".part";
    {
        // The inner block closes the file before it is renamed. Binary mode keeps the line ends of
        // the description.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << description_;
        // Pushes buffered bytes out first, so that a full disk shows in the stream state tested
        // next.
        file.flush();
        if (!file) {
            std::error_code error;
            std::filesystem::remove(temp, error);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temp, *path, error);
    if (error)
        std::filesystem::remove(temp, error);
    return !error;
}

} // namespace DioramixPanel
