#pragma once
#include "Server/model/DisplayItem.h"
#include "Server/model/base/KeptXml.h"
#include "Server/model/base/Position.h"

#include <memory>
#include <set>
#include <string_view>
#include <vector>

namespace DmData {

class GroupMemento;
class GroupingMemento;
class RegroupMemento;
class Scene;

// An item that binds other items into one. The scene owns the members; a
// group refers to them. While grouped its children name it as parent and
// last group; after ungrouping it remembers its former members so that a
// regroup can restore it.
//
// A group has no geometry of its own: its position is the bounding box of
// its children, recomputed before use, in the frame of the primary item
// (or, failing that, of the first child with a position).
class Group : public DisplayItem {
public:
    static constexpr std::string_view ElementName = "Group";
    static constexpr std::string_view IdAttr = "id";
    static constexpr std::string_view SeqAttr = "seq";
    static constexpr std::string_view PrimaryItemAttr = "primaryItem";
    static constexpr std::string_view IsCurrentlyGroupedAttr = "isCurrentlyGrouped";
    static constexpr std::string_view ParentGroupAttr = "parentGroup";
    static constexpr std::string_view LastGroupAttr = "lastGroup";

    // A new id from the scene, no primary item.
    explicit Group(Scene* scene);
    Group(Scene* scene, int primaryItemId);
    // From a "Group" element: no new id (-1 when the element has none).
    // The scene's reader links the children afterwards.
    Group(Scene* scene, const XmlElement& element);
    ~Group() override;

    // The element's name is "Group", ignoring case.
    static bool IsGroupElement(const XmlElement& element);

    // Identity and links.
    int GetId() const override { return id_; }
    void SetSeq(int seq) override { seq_ = seq; }
    int GetSeq() const override { return seq_; }
    int GetParentGroup() const override { return parentGroup_; }
    int GetLastGroup() const override { return lastGroup_; }
    void SetParentGroup(int groupId) override { parentGroup_ = groupId; }
    void SetLastGroup(int groupId) override { lastGroup_ = groupId; }
    bool IsGroup() const override { return true; }
    bool IsInGroup() const override { return parentGroup_ != -1; }
    bool IsRemoved() const override;
    bool IsSelectable() const override { return isCurrentlyGrouped_; }
    bool IsTopLevel() const override { return !IsInGroup(); }
    bool HasPosition() const override { return true; }
    bool CanHaveText() const override { return false; }
    // Grouped: the children's items first, then the group itself.
    void AddToSet(ItemSet& set) override;
    std::string GetPlainTextLine() override;
    XmlElement WriteXml(XmlDocument& document) override;
    // The selection item of a top-level group; null inside a group.
    SelectionItem* CreateSelectionItem() override;
    int GetLeafIndex(DisplayItem* item) override;
    DisplayItem* GetLeafAt(int index) override;

    // The scene removes the group (taking it out of its parent with
    // detach), then every child without detaching it.
    void RemoveFromScene(bool detach) override;
    // Every child without attaching, then the group.
    void RestoreToScene(bool attach) override;
    std::unique_ptr<Memento> Delete() override;
    void Undelete(Memento* memento) override;

    // Geometry: the bounds are brought up to date first.
    void GetPosition(Position& position) override;
    Plane GetPlane() override;
    Vertex GetNormal() override;
    Vertex GetCenter() override;
    Vertex GetRightAxis() override;
    Vertex GetUpAxis() override;
    Vertex GetDepthAxis() override;
    void AddCornerVertices(std::vector<Vertex>& corners) override;
    void MoveBy(const Vertex& delta) override;
    void MoveWithGroup(const Vertex& delta) override;
    void RotateAbout(const Line& axis, double angle) override;
    void Transform(const Matrix& matrix) override;
    // Every child gets the same size.
    void SetSize(double width, double height, double depth) override;
    void Scale(int modeX, double factorX, int modeY, double factorY, int modeZ, double factorZ) override;
    // Mirrors the children in the group's own frame.
    void Flip(bool horizontal) override;
    void Nudge(int dx, int dy) override;
    // Moves the whole selection by the drag on the group's plane (or the
    // view plane through its centre when the screen-plane option is on).
    void DragTo(Desktop::Point start, Desktop::Point current) override;
    void BeginDragDisplay() override;
    void EndDragDisplay() override;

    // A clone of every child that can be cloned, grouped; null when none
    // can. The owner receives the clones and the new group.
    bool CanClone() const override;
    DisplayItem* Clone(Scene* targetScene, ItemOwner* owner) override;

    // Kinds and formats, passed to or gathered from the children.
    bool CanChangeShapeType() const override;
    void SetShapeType(int kind) override;
    // The kind all children share; 0 when two differ or there are none.
    int GetShapeType() const override;
    void ApplyDisplayProperties(const DisplayProperties& properties, bool all) override;
    // The merged shine and masks of the children; the group keeps it.
    DisplayProperties* GetDisplayProperties() override;
    bool CanHaveFill() const override;
    bool CanHaveLine() const override;
    bool CanHaveFont() const override;
    bool CanHaveTransparency() const override;
    bool CanHavePictureFill() const override;
    bool CanHaveArrowheads() const override;
    // The first able child's colour; a colour of kind none without one.
    Color GetFillColor() override;
    Color GetLineColor() override;
    Color GetFontColor() override;
    void SetFillColor(const Color& color) override;
    void SetLineColor(const Color& color) override;
    void SetFontColor(const Color& color) override;
    double GetTransparency() override;
    void SetTransparency(double opacity) override;
    void SetLineWidth(double width) override;
    double GetLineWidth() override;
    void SetCharFormat(const RichText::CharFormat& format) override;
    std::uint32_t GetCharFormat(RichText::CharFormat& format) override;
    void SetParaFormat(const RichText::ParaFormat& format) override;
    std::uint32_t GetParaFormat(RichText::ParaFormat& format) override;
    void SetVerticalAlignment(int alignment) override;
    bool GetVerticalAlignment(int& alignment) override;
    bool HasText() override;
    bool GetUseTextTexture() override;
    void SetUseTextTexture(bool use) override;
    bool CanUseTextTexture() override;
    void OffsetText(double dx, double dy) override;
    void SetTextOffset(double x, double y) override;
    bool GetEnsureTextContrast() override;
    void SetEnsureTextContrast(bool ensure) override;
    void SetPictureId(const std::string& picture) override;
    std::string GetPictureId() override;
    void SetPictureWrap(bool wrap) override;
    bool GetPictureWrap() override;

    // The group's position and one nested memento per child.
    std::unique_ptr<Memento> CreatePositionMemento() override;
    void RestorePositionMemento(Memento* memento) override;
    std::unique_ptr<Memento> CreateShapePropertiesMemento() override;
    void RestoreShapePropertiesMemento(Memento* memento) override;

    // What Group adds.
    virtual Group& Assign(const Group& other);
    // A new empty group of the same class with a new id; the caller owns it.
    virtual std::unique_ptr<Group> CreateEmptyLike(Scene* scene, int primaryItemId) const;
    virtual void ReadXmlAttributes(const XmlElement& element);
    virtual void WriteXmlAttributes(XmlElement& element) const;
    // Whether ReadXmlAttributes reads an attribute of that name.
    static bool ReadsAttribute(std::string_view name);
    int GetChildCount() const { return static_cast<int>(children_.size()); }
    bool IsCurrentlyGrouped() const { return isCurrentlyGrouped_; }
    int GetPrimaryItemId() const { return primaryItem_; }
    const std::vector<DisplayItem*>& GetChildren() const { return children_; }
    const std::set<DisplayItem*>& GetMembers() const { return members_; }

    // Keeps the children in ascending seq order; the item takes the group
    // as parent and last group.
    virtual void AddChild(DisplayItem* item);
    virtual void AddMember(DisplayItem* item);
    // The first child with the item's id; nothing when absent.
    virtual void RemoveChild(DisplayItem* item);
    // Numbers the children by their order and marks the group grouped.
    // With a memento, former groups of the children left without members
    // leave the scene and are listed in it.
    virtual void FinishGrouping(GroupingMemento* memento = nullptr);
    // The undo of grouping.
    virtual void RestoreMembers(GroupingMemento& memento);
    // The children go back to the scene's top level (into the set when
    // given) and are kept as members for a later regroup.
    virtual void Ungroup(ItemSet* set);
    virtual void Regroup();
    // Regroups the members still naming the group, and member groups with
    // them, recording what it did; newPrimary (when given) becomes the
    // primary item.
    virtual void RegroupWithMemento(RegroupMemento& memento, DisplayItem* newPrimary);
    virtual void RestoreRegroupMemento(RegroupMemento& memento);
    virtual std::unique_ptr<GroupMemento> CreateGroupMemento() const;
    virtual void RestoreGroupMemento(const GroupMemento& memento);
    // Grouped: some child. Ungrouped: some member that is not removed and
    // still names the group as its last group.
    virtual bool HasChildren() const;
    // Tab order among the leaves: the smallest id greater than the item's
    // (the smallest of all without an item); null when none.
    virtual DisplayItem* GetNextMemberById(DisplayItem* item);
    // The largest id smaller than the item's (the largest without one).
    virtual DisplayItem* GetPreviousMemberById(DisplayItem* item);
    // Neighbours among the children; null at the ends or for an absent item.
    virtual DisplayItem* GetNextChild(DisplayItem* item) const;
    virtual DisplayItem* GetPreviousChild(DisplayItem* item) const;
    virtual DisplayItem* GetFirstChild() const;
    virtual DisplayItem* GetLastChild() const;
    virtual void CopySeq(const DisplayItem* item);
    // seq 0, no parent or last group, ungrouped, no children or members.
    virtual void Reset();
    // The scene's item with the primary id; null when none.
    virtual DisplayItem* GetPrimaryItem() const;
    // Scales the member along the axis of its own that lies closest to the
    // group axis, and moves it so that the anchor of mode stays.
    virtual void ScaleMember(DisplayItem* member, const Vertex& memberRight, const Vertex& memberUp,
                             const Vertex& memberNormal, const Vertex& groupAxis, const Vertex& anchorOffset,
                             int mode, double factor);
    virtual void UpdateBounds();
    virtual void EnsureBounds() { UpdateBounds(); }
    // Depth first among the leaves; counter counts the leaves passed.
    virtual bool FindLeafIndex(DisplayItem* item, int& counter);
    virtual DisplayItem* FindLeafAt(int& counter);

protected:
    Scene* scene_;
    int id_;
    int seq_ = 0;
    int parentGroup_ = -1;
    int lastGroup_ = -1;
    int primaryItem_;
    bool isCurrentlyGrouped_ = false;
    std::vector<DisplayItem*> children_;
    std::set<DisplayItem*> members_;
    Position position_;
    std::unique_ptr<DisplayProperties> mergedProperties_;
    // The element's attributes and children the group does not read.
    KeptXml kept_;
};

} // namespace DmData
