#pragma once
#include <pugixml.hpp>

#include <map>
#include <string>

namespace Office {

class Presentation;

// Gives XML copied from a part of one presentation into a part of another
// (or of the same one) the relationships it refers to: pictures and sounds
// are stored once per target, tags and embedded content (charts, diagrams,
// workbooks) get parts of their own, web links stay, and what cannot exist
// in the target (links to slides of another presentation) is cut. Parts
// copied once are reused by later copies of the same transfer.
class ContentTransfer {
public:
    ContentTransfer(Presentation& source, Presentation& target) : source_(source), target_(target) {}

    // Rewrites every relationship id under `copy` (itself included): ids of
    // sourcePart become ids of targetPart.
    void MapRelationships(pugi::xml_node copy, const std::string& sourcePart, const std::string& targetPart);

    // The target's relationship id for one relationship of sourcePart; ""
    // when there is nothing to point at.
    std::string MapRelationship(const std::string& id, const std::string& sourcePart,
                                const std::string& targetPart);

private:
    bool SamePackage() const { return &source_ == &target_; }
    // The target part standing for a source part (pictures and sounds by
    // content, anything else copied with its own relationships).
    std::string TargetPartFor(const std::string& type, const std::string& part);
    std::string CopyPart(const std::string& part);

    Presentation& source_;
    Presentation& target_;
    std::map<std::string, std::string> copied_;
};

} // namespace Office
