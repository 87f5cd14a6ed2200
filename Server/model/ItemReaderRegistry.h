#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace DmData {

class DisplayItem;
class Scene;
class XmlElement;

// Builds a new item of the scene from its element; null when it cannot.
// The item is not yet added to the scene: the caller adds it.
using ItemReader = std::function<std::unique_ptr<DisplayItem>(Scene& scene, const XmlElement& element)>;

// The item classes of the description by element name. The scene's reader
// hands each child of a "Scene" element to the reader registered under the
// child's name (ignoring case); children without a reader are skipped. Item
// classes plug in here, the reader does not know them. User-interface
// thread only.
class ItemReaderRegistry {
public:
    // An empty table.
    ItemReaderRegistry() = default;

    // The process's table, holding the built-in readers.
    static ItemReaderRegistry& Instance();

    // Registers the reader under the name, replacing one registered under
    // the same name in any letter case.
    void Register(std::string_view elementName, ItemReader reader);
    // False when no reader was registered under the name.
    bool Unregister(std::string_view elementName);
    // The reader for an element name, ignoring case; null when none.
    const ItemReader* Find(std::string_view elementName) const;

private:
    struct NoCaseLess {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    std::map<std::string, ItemReader, NoCaseLess> readers_;
};

// The readers of the item classes this program has: "Group" and the
// others that register here.
void RegisterBuiltInItemReaders(ItemReaderRegistry& registry);

// Registers a reader for as long as the object lives, then restores what
// was registered under the name before.
class ScopedItemReader {
public:
    ScopedItemReader(std::string_view elementName, ItemReader reader,
                     ItemReaderRegistry& registry = ItemReaderRegistry::Instance());
    ~ScopedItemReader();
    ScopedItemReader(const ScopedItemReader&) = delete;
    ScopedItemReader& operator=(const ScopedItemReader&) = delete;

private:
    ItemReaderRegistry& registry_;
    std::string name_;
    ItemReader previous_;
};

} // namespace DmData
