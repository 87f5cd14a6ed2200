/*
 * Keeps the table that maps an XML element name to a function building the matching item. Names
 * are compared without regard to letter case, through the map's own ordering. The shared table is
 * filled with the built-in readers when first asked for, and entries can be added, replaced or
 * removed later. A scoped object swaps one reader in and puts the earlier state back when it is
 * destroyed.
 */
#include "Server/model/ItemReaderRegistry.h"

#include "Server/model/Group.h"
#include "Server/model/List.h"
#include "Server/model/Slide.h"
#include "Server/model/base/XmlDocument.h"
#include "Server/shapes/Connector.h"
#include "Server/shapes/FreeformShape.h"
#include "Server/shapes/ShapeObj.h"

#include <algorithm>
#include <cctype>

namespace DmData {

// Two names are one key when neither sorts before the other, so "List" and "LIST" share an entry.
// The casts matter for non-ASCII bytes: std::tolower is undefined for a negative char other than
// EOF.
bool ItemReaderRegistry::NoCaseLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

ItemReaderRegistry& ItemReaderRegistry::Instance() {
    static ItemReaderRegistry registry = [] {
        // Filled as a local object and passed by reference, because calling Instance() during its
        // own static initialisation would be undefined.
        ItemReaderRegistry built;
        RegisterBuiltInItemReaders(built);
        return built;
    }();
    return registry;
}

void ItemReaderRegistry::Register(std::string_view elementName, ItemReader reader) {
    auto it = readers_.find(elementName);
    // Erased rather than assigned, so the stored key takes the new spelling too. An empty reader
    // then simply leaves the name unregistered.
    if (it != readers_.end())
        readers_.erase(it);
    if (reader)
        readers_.emplace(std::string(elementName), std::move(reader));
}

bool ItemReaderRegistry::Unregister(std::string_view elementName) {
    auto it = readers_.find(elementName);
    if (it == readers_.end())
        return false;
    readers_.erase(it);
    return true;
}

const ItemReader* ItemReaderRegistry::Find(std::string_view elementName) const {
    auto it = readers_.find(elementName);
    // The pointer leads into the map and ends with the next Register or Unregister of this name.
    return it == readers_.end() ? nullptr : &it->second;
}

void RegisterBuiltInItemReaders(ItemReaderRegistry& registry) {
    registry.Register(Group::ElementName, [](Scene& scene, const XmlElement& element) {
        return std::unique_ptr<DisplayItem>(std::make_unique<Group>(&scene, element));
    });
    registry.Register(Slide::ElementName, [](Scene& scene, const XmlElement& element) {
        return std::unique_ptr<DisplayItem>(std::make_unique<Slide>(&scene, element));
    });
    registry.Register(List::ElementName, [](Scene& scene, const XmlElement& element) {
        return std::unique_ptr<DisplayItem>(std::make_unique<List>(&scene, element));
    });
    registry.Register(ShapeObj::ElementName, [](Scene& scene, const XmlElement& element) {
        return std::unique_ptr<DisplayItem>(ShapeObj::CreateFromXml(&scene, element));
    });
    registry.Register(Connector::ElementName, [](Scene& scene, const XmlElement& element) {
        return std::unique_ptr<DisplayItem>(std::make_unique<Connector>(&scene, element));
    });
    registry.Register(FreeformShape::ElementName, [](Scene& scene, const XmlElement& element) {
        return std::unique_ptr<DisplayItem>(std::make_unique<FreeformShape>(&scene, element));
    });
}

ScopedItemReader::ScopedItemReader(std::string_view elementName, ItemReader reader,
                                   ItemReaderRegistry& registry)
    : registry_(registry), name_(elementName) {
    // Copied before Register runs, since that erases the entry the pointer refers to.
    if (const ItemReader* existing = registry_.Find(name_))
        previous_ = *existing;
    registry_.Register(name_, std::move(reader));
}

// Scopes for the same name must end in reverse order of creation, or an outer one restores its
// reader while an inner one still lives.
ScopedItemReader::~ScopedItemReader() {
    if (previous_)
        registry_.Register(name_, std::move(previous_));
    else
        registry_.Unregister(name_);
}

} // namespace DmData
