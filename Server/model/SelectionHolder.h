#pragma once
#include "Server/model/DisplayItem.h"
#include "Server/model/ItemSet.h"
#include "Server/model/base/DisplayProperties.h"

#include <memory>
#include <vector>

namespace DmData {

class Color;
class Group;
class Scene;
class SelectionItem;
class Slide;

// The selection of a scene. Each selected item is represented by the
// selection item it made, in the order the items were selected; the holder
// owns those and only refers to the items.
//
// As a DisplayItem the holder answers for the whole selection: queries give
// what the selected items have in common, changes go to the selected items.
// In the sub-item mode the selection is a top-level group plus items inside
// it; the "counted" items are then the grouped ones.
class SelectionHolder : public DisplayItem {
public:
    explicit SelectionHolder(Scene* scene = nullptr);
    ~SelectionHolder() override;

    Scene* GetScene() const { return scene_; }
    void SetScene(Scene* scene) { scene_ = scene; }

    // Deselects everything and leaves the sub-item mode.
    virtual void Clear();
    virtual bool IsEmpty() const;
    virtual int GetCount() const;
    virtual bool IsSelected(const DisplayItem* item) const;
    // The plain click: a grouped item's outermost group first, the item
    // inside it on the second click. Returns the item, or what its context
    // menu gives with showMenu.
    virtual DisplayItem* Select(DisplayItem* item, bool showMenu);
    // Unless keep, clears; then toggles each item of the set.
    virtual void SelectSet(const ItemSet& items, bool keep);
    // The item together with its enclosing groups.
    virtual void SelectWithParents(DisplayItem* item);
    // Toggles the item when it is selected.
    virtual void Deselect(DisplayItem* item);
    // The Ctrl- or Shift-click.
    virtual DisplayItem* ToggleItem(DisplayItem* item);
    // Inserts the selected items: outside the sub-item mode every one; in it
    // the grouped ones only with includeGrouped and the top-level ones only
    // with includeTopLevel.
    virtual void GetItems(ItemSet& out, bool includeGrouped, bool includeTopLevel) const;
    // The one item the selection designates (one item, or two in the
    // sub-item mode): the last selected item that can have text.
    virtual DisplayItem* GetSingleItem() const;
    virtual bool ContainsLinkedSlide() const;
    // One undoable step turning every linked slide into shapes.
    virtual void ConvertSlides();
    virtual bool InvalidateCache();
    // Turns every top-level item about an axis in its own frame.
    virtual void RotateAboutLocalAxis(const Vertex& point, const Vertex& direction, double angle);
    virtual double GetCommonLineWidth();
    virtual Color GetDefaultFillColor();
    virtual Color GetDefaultLineColor();
    virtual Color GetDefaultFontColor();
    virtual bool GetCommonBeginArrowheadStyle(int& style);
    virtual bool GetCommonEndArrowheadStyle(int& style);
    virtual DisplayItem* GetFirstItem() const;
    virtual DisplayItem* GetFirstNonGroup() const;
    virtual DisplayItem* GetFirstListMember() const;
    virtual Slide* GetFirstSlide() const;
    virtual bool CanGroup() const;
    virtual bool ContainsGroup() const;
    virtual bool CanRegroup() const;
    // The whole selected items to the scene's clipboard.
    virtual void Copy(bool cut);
    // Records the move of the selected items, which a drag has already
    // moved, as one "Move Object" step.
    virtual void Translate(const Vertex& vector);
    // Records a rotation already made.
    virtual void Rotate(const Line& axis, double angle);
    using DisplayItem::Rotate;
    // Executes and records a "Resize Object" step.
    virtual void Resize(int modeX, double factorX, int modeY, double factorY, int modeZ, double factorZ);
    // Copies the whole selected items, selects the copies moved by the
    // offset and records that as one step under the undo text.
    virtual void Duplicate(const Vertex& offset, bool flag, int undoTextId);
    // Renews the renderer's selection drawings.
    virtual void Refresh();
    virtual std::vector<Slide*> GetSlides() const;
    // Replaces the selected item's selection item by a new one from the
    // item (its handles changed); nothing when it is not selected.
    void RenewSelectionItem(DisplayItem* item);

    bool IsSubItemMode() const { return subItemMode_; }
    const std::vector<std::unique_ptr<SelectionItem>>& GetSelectionItems() const { return items_; }

    // DisplayItem, for the whole selection.
    void SetMuted(bool muted) override;
    void AddToSet(ItemSet& set) override;
    bool CanChangeShapeType() const override;
    int GetShapeType() const override;
    void BeginDragDisplay() override;
    void EndDragDisplay() override;
    void MoveBy(const Vertex& delta) override;
    void Scale(int modeX, double factorX, int modeY, double factorY, int modeZ, double factorZ) override;
    void RotateAbout(const Line& axis, double angle) override;
    bool CanClone() const override;
    Vertex GetCenter() override;
    DisplayProperties* GetDisplayProperties() override;
    bool CanHaveFill() const override;
    bool CanHaveLine() const override;
    bool CanHaveFont() const override;
    bool CanHaveTransparency() const override;
    bool CanHavePictureFill() const override;
    bool CanHaveArrowheads() const override;
    Color GetFillColor() override;
    Color GetLineColor() override;
    Color GetFontColor() override;
    double GetTransparency() override;
    std::uint32_t GetCharFormat(RichText::CharFormat& format) override;
    std::uint32_t GetParaFormat(RichText::ParaFormat& format) override;
    bool GetVerticalAlignment(int& alignment) override;
    bool HasText() override;
    bool GetUseTextTexture() override;
    bool CanUseTextTexture() override;
    bool GetTextOffset(double& x, double& y) override;
    bool GetEnsureTextContrast() override;
    void SetPictureId(const std::string& picture) override;
    std::string GetPictureId() override;
    void SetPictureWrap(bool wrap) override;
    bool GetPictureWrap() override;
    std::unique_ptr<Memento> CreatePositionMemento() override;
    void RestorePositionMemento(Memento* memento) override;

private:
    void AddToSelection(DisplayItem* item);
    void RemoveFromSelection(DisplayItem* item);
    // In the sub-item mode the selected top-level group; else null.
    Group* GetSelectedGroup() const;
    // Every selected item in order; the counted ones (grouped only in the
    // sub-item mode).
    std::vector<DisplayItem*> Selected() const;
    std::vector<DisplayItem*> Counted() const;
    bool IsCounted(DisplayItem* item) const;
    // The selected item with no enclosing group.
    std::vector<DisplayItem*> Ungrouped() const;
    // The colour of the first counted item from the first that can have it.
    Color FirstColorFrom(bool (DisplayItem::*can)() const, Color (DisplayItem::*get)());
    Color DefaultColor(bool (DisplayItem::*uses)() const, int schemeIndex,
                       Color (DisplayProperties::*connectorColor)() const);
    bool CommonArrowhead(int (DisplayItem::*get)(), int& style);
    void UpdateViews();
    void RefreshPicturesFor(DisplayItem* item);

    Scene* scene_;
    std::vector<std::unique_ptr<SelectionItem>> items_;
    bool subItemMode_ = false;
    std::unique_ptr<DisplayProperties> aggregateProperties_;
    RichText::CharFormat charFormat_{};
    std::uint32_t charFormatMask_ = 0;
    bool charFormatDirty_ = true;
    RichText::ParaFormat paraFormat_{};
    std::uint32_t paraFormatMask_ = 0;
    bool paraFormatDirty_ = true;
    bool hasText_ = false;
    bool hasTextDirty_ = true;
};

} // namespace DmData
