#pragma once
#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Office {

// One relationship of a part.
struct Relationship {
    std::string id;
    std::string type;
    std::string target; // as written
    bool external = false;
};

// An Office Open XML package: the parts of a zip file by name (without a
// leading slash). Parts are unpacked when first used and kept as read; a part
// is written again from its XML tree only when marked changed, so everything
// else is saved byte for byte (a part never unpacked is copied still packed).
class Package {
public:
    Package();
    ~Package();
    Package(Package&&) noexcept;
    Package& operator=(Package&&) noexcept;

    // Reads a package; raises Office::Error on a damaged or unsafe file.
    static Package Open(const std::string& path);

    bool Has(std::string_view name) const;
    // The part's bytes, unpacked on first use; raises Office::Error when the
    // part is missing or damaged.
    const std::string& Bytes(std::string_view name) const;
    // The part's size in bytes, without unpacking it.
    std::uint64_t Size(std::string_view name) const;
    // The part's XML tree, parsed on first use; raises Office::Error when
    // the part is missing or malformed.
    pugi::xml_document& Xml(std::string_view name);
    // A new XML part (replacing any part of that name), marked changed.
    pugi::xml_document& CreateXml(const std::string& name, std::string_view text);
    void MarkChanged(std::string_view name);
    bool IsChanged(std::string_view name) const;
    // Whether any part changed, was added or was removed since opening or
    // the last save.
    bool HasChanges() const;
    void SetBytes(const std::string& name, std::string bytes);
    void Remove(std::string_view name);
    // Counts the changes made to the parts: what shows them draws again
    // when it moved.
    std::uint64_t Revision() const { return revision_; }
    std::vector<std::string> PartNames() const;

    // Writes the package into a temporary file beside `path` and renames it
    // over `path`; on failure `path` is untouched and Office::Error raised.
    void Save(const std::string& path);

    // Content types.
    std::string ContentType(std::string_view part);
    void SetOverride(const std::string& part, const std::string& type);
    void EnsureDefault(const std::string& extension, const std::string& type);

    // Relationships of a part ("" for the package itself).
    static std::string RelsName(std::string_view source);
    // The source of a relationships part ("" for the package's own); nullopt
    // for a name that is no relationships part.
    static std::optional<std::string> RelsSource(std::string_view relsName);
    std::vector<Relationship> Relationships(std::string_view source);
    // The part a relationship points at (resolved against the source), or
    // "" for an unknown id or an external target.
    std::string Target(std::string_view source, std::string_view id);
    // The first internal target of a relationship type, or "".
    std::string TargetOfType(std::string_view source, std::string_view type);
    std::string AddRelationship(std::string_view source, const std::string& type,
                                std::string_view targetPart);
    // A relationship to something outside the package (a web address, a program).
    std::string AddExternalRelationship(std::string_view source, const std::string& type,
                                        const std::string& target);
    void RemoveRelationship(std::string_view source, std::string_view id);

    // A part name not yet used: prefix + N + suffix with the smallest N >= 1.
    std::string UniqueName(std::string_view prefix, std::string_view suffix) const;

    static std::string ResolveTarget(std::string_view source, std::string_view target);
    static std::string RelativeTarget(std::string_view source, std::string_view targetPart);

private:
    struct Part;
    struct Archive;
    Part* Find(std::string_view name) const;
    Part& Get(std::string_view name) const;
    void Unpack(Part& part) const;
    std::vector<std::unique_ptr<Part>> parts_;
    std::shared_ptr<Archive> archive_;
    bool removed_ = false;
    std::uint64_t revision_ = 0;
};

// Serialises an XML tree as a part is written.
std::string SerializeXml(const pugi::xml_document& doc);
// Parses XML part text; raises Office::Error naming the part on failure.
void ParseXml(pugi::xml_document& doc, std::string_view text, std::string_view partName);

} // namespace Office
