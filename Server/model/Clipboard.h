#pragma once
#include "Server/model/ItemOwner.h"
#include "Server/model/ItemSet.h"

#include <string>

namespace DmData {

class Scene;
class SelectionHolder;

// Copy, cut and paste of items. Keeps its own copies of the copied items
// (holding coordinates in the camera's frame), so that they paste back
// looking the same even when the camera moved in between.
//
// This is the copying within the process; the exchange through the system
// clipboard comes with the clipboard's completion.
class Clipboard : public ItemOwner {
public:
    explicit Clipboard(bool useSystemClipboard);
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;
    ~Clipboard() override;

    // Takes ownership of a copy made for the clipboard.
    void AddItem(DisplayItem* item) override;
    // Clears, then clones every item into the clipboard in the camera's
    // frame; items that make no clone are skipped.
    virtual void CopyItems(Scene& scene, const ItemSet& items);

    // The next paste is offset by one step after a copy and by none after
    // a cut.
    void Copy(Scene& scene, const ItemSet& items, bool cut);
    // Clones the copies back into the scene, selects them and steps them
    // by the paste count.
    void PasteInto(Scene& scene);
    // The same, selecting the pasted items in the given selection.
    void PasteInto(Scene& scene, SelectionHolder& selection);
    bool IsEmpty() const { return topLevelCopies_.empty(); }
    // Deletes the copies.
    void Clear();
    void ResetPasteCount() { pasteCount_ = 0; }

    bool UsesSystemClipboard() const { return useSystemClipboard_; }
    int GetPasteCount() const { return pasteCount_; }
    const ItemSet& GetTopLevelCopies() const { return topLevelCopies_; }
    const ItemSet& GetOwnedItems() const { return ownedItems_; }

private:
    bool useSystemClipboard_;
    ItemSet ownedItems_;
    ItemSet topLevelCopies_;
    int pasteCount_ = 0;
};

} // namespace DmData
