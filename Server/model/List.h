#pragma once
#include "Server/model/Group.h"
#include "Server/model/base/XYZ.h"

#include <string>
#include <string_view>
#include <vector>

namespace DmData {

class Position;
class SelectionHolder;

// A group whose members, the list items, are laid out one after another:
// each follows its predecessor by its own extent along a direction and a
// gap, may grow along the list and turn further than its predecessor, and
// one item (first, middle or last) keeps its place.
class List : public Group {
public:
    static constexpr std::string_view ElementName = "List";

    explicit List(Scene* scene);
    List(Scene* scene, int primaryItemId);
    // From a "List" element; no layout runs, the members keep their places.
    List(Scene* scene, const XmlElement& element);

    static bool IsListElement(const XmlElement& element);

    bool IsList() const override { return true; }
    XmlElement WriteXml(XmlDocument& document) override;
    std::unique_ptr<Group> CreateEmptyLike(Scene* scene, int primaryItemId) const override;
    void CopySeq(const DisplayItem* item) override;
    void Reset() override;
    void ReadXmlAttributes(const XmlElement& element) override;
    void WriteXmlAttributes(XmlElement& element) const override;
    // Whether ReadXmlAttributes reads an attribute of that name.
    static bool ReadsAttribute(std::string_view name);
    virtual void AssignList(const List& other);

    bool GetIsVertical() const { return isVertical_; }
    void SetIsVertical(bool value) { isVertical_ = value; }
    bool GetIsHorizontal() const { return isHorizontal_; }
    void SetIsHorizontal(bool value) { isHorizontal_ = value; }
    XYZ GetGap() const { return gap_; }
    void SetGap(const XYZ& points) { gap_ = points; }
    int GetSizeIncreaseType() const { return sizeIncreaseType_; }
    void SetSizeIncreaseType(int type) { sizeIncreaseType_ = type; }
    XYZ GetSizeIncrease() const { return sizeIncrease_; }
    void SetSizeIncrease(const XYZ& points) { sizeIncrease_ = points; }
    XYZ GetItemRotation() const { return itemRotation_; }
    void SetItemRotation(const XYZ& radians) { itemRotation_ = radians; }
    int GetFixedItem() const { return fixedItem_; }
    void SetFixedItem(int which) { fixedItem_ = which; }
    bool GetUsesAutomaticColors() const { return usesAutomaticColors_; }
    void SetUsesAutomaticColors(bool value) { usesAutomaticColors_ = value; }

    // Replaces the members' texts by the texts, one member per text, the
    // font no larger than fontSize; the first and the last member stay.
    virtual void SetItemTexts(const std::vector<std::string>& texts, double fontSize);
    // The member holding the item; null when the item is in no member.
    virtual DisplayItem* GetListItemOf(DisplayItem* item);
    // The first leaf of the member with placeholder text; null when none.
    virtual DisplayItem* GetTextItem(DisplayItem* entry);
    // Places the members after the first one by the list's rules.
    virtual void LayoutItems();
    // Undoes the fixed item's shift and the rotations before a change;
    // with removingFirst, the second member moves to the first one's place.
    virtual void AnchorFixedItem(bool removingFirst);
    // Inserts the item (a clone of after when null) right after after (at
    // the front without after) and lays the list out; returns the item.
    virtual DisplayItem* InsertItemAfter(DisplayItem* after, DisplayItem* item);
    virtual void RemoveItem(DisplayItem* item);
    // With automatic colours, blends the fill, line and font colour of each
    // leaf of the first list item over the corresponding leaves of all list
    // items (the editor's colour range commands; nothing without them).
    virtual void ApplyAutomaticColors();

    // From the item to its successor, in internal units.
    Vertex GetItemOffset(DisplayItem* item) const;
    double GetFixedItemFraction() const;
    double GetSizeIncreaseFactor(int index, int count) const;
    // The move that keeps the spacing when item index grows.
    Vertex GetItemSizeStep(const Position& position, int index, int count) const;

private:
    // The mean of the item's offsets before and after the item rotation.
    Vertex GetTurnedItemOffset(DisplayItem* item) const;

    bool isVertical_ = false;
    bool isHorizontal_ = false;
    XYZ gap_;
    int sizeIncreaseType_ = 0;
    XYZ sizeIncrease_;
    XYZ itemRotation_;
    int fixedItem_ = 1;
    bool usesAutomaticColors_ = true;
};

// After a colour change of the selection: the first selected list member
// that is the first or last item of a list of several items with automatic
// colours has the flagged colour kinds re-blended over its list, each an
// undo step of its own. Nothing else is looked at.
void RedistributeListColors(SelectionHolder& selection, bool fill, bool line, bool font);
void RedistributeListFillColors(SelectionHolder& selection);
void RedistributeListLineColors(SelectionHolder& selection);
void RedistributeListFontColors(SelectionHolder& selection);

} // namespace DmData
