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
// With the system clipboard the copies also go there as a whole image
// description under the format "DioramixData", with their plain text
// beside it, so that another run of the editor pastes them and other
// programs paste the text.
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
    // Puts the copies on the system clipboard; false without the system
    // clipboard or when it did not take them.
    virtual bool CopyToSystemClipboard();
    // Takes the system clipboard's description when it is new (not the one
    // last put there or taken from there); true unless the system
    // clipboard is not used.
    virtual bool PasteFromSystemClipboard();
    // Clones the copies back into the scene, selects them and steps them
    // by the paste count; first takes a new description from the system
    // clipboard.
    void PasteInto(Scene& scene);
    // The same, selecting the pasted items in the given selection.
    void PasteInto(Scene& scene, SelectionHolder& selection);
    // No copies, and no description on the system clipboard.
    bool IsEmpty() const;
    // Deletes the copies.
    void Clear();
    void ResetPasteCount() { pasteCount_ = 0; }

    bool UsesSystemClipboard() const { return useSystemClipboard_; }
    const std::string& GetLastText() const { return lastText_; }
    int GetPasteCount() const { return pasteCount_; }
    const ItemSet& GetTopLevelCopies() const { return topLevelCopies_; }
    const ItemSet& GetOwnedItems() const { return ownedItems_; }

private:
    bool useSystemClipboard_;
    // The format's name; empty without the system clipboard.
    std::string format_;
    std::string lastText_;
    ItemSet ownedItems_;
    ItemSet topLevelCopies_;
    int pasteCount_ = 0;
};

} // namespace DmData
