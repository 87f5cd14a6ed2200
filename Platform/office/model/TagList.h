#pragma once
#include <pugixml.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Office {

class Presentation;

// Named text values of a shape, slide or presentation, kept in a tags part
// (p:tagLst) that the owner's p:custDataLst/p:tags points at. Names are
// stored upper-case and compare without regard to case.
class TagList {
public:
    // `list` answers the owner's p:custDataLst, made when `create` is true;
    // `changed` marks the owner part changed.
    using ListLocator = std::function<pugi::xml_node(bool create)>;
    TagList(Presentation& presentation, std::string ownerPart, ListLocator list,
            std::function<void()> changed);

    std::vector<std::pair<std::string, std::string>> All() const;
    std::string Get(const std::string& name) const;
    // Adds or replaces; raises Office::Error for text XML cannot hold.
    void Set(const std::string& name, const std::string& value);
    void Delete(const std::string& name);

private:
    std::string Part(bool create) const;

    Presentation& presentation_;
    std::string ownerPart_;
    ListLocator list_;
    std::function<void()> changed_;
};

} // namespace Office
