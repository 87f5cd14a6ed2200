#pragma once
#include "Server/model/AnimationEffect.h"
#include "Server/model/Clipboard.h"
#include "Server/model/ItemOwner.h"
#include "Server/model/ItemSet.h"
#include "Server/model/PictureStore.h"
#include "Server/model/SceneDocumentXml.h"
#include "Server/model/SceneObserver.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/base/Camera.h"
#include "Server/model/base/ColorHelpers.h"
#include "Server/model/base/DisplayProperties.h"
#include "Server/model/base/FontHelpers.h"
#include "Server/model/base/Position.h"
#include "Server/powerpoint/PptWrappers.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace DmControl {
class Context;
}

namespace DmRenderer {
class Renderer;
}

namespace DmData {

class SceneChart;
class Color;
class DisplayItem;
class Group;
class LightingMemento;
class List;

// Items by id, in ascending id order. Inserting an id already present
// leaves the entry alone; erasing an absent id does nothing.
using ItemMap = std::map<int, DisplayItem*>;
using OwnedItemMap = std::map<int, std::unique_ptr<DisplayItem>>;

// The model of one 3D image: it owns every item by id, keeps deleted
// items for undo, knows the top-level ones, and holds what else belongs to
// the image (selection, clipboard, cameras, pictures, default formats,
// animation, chart, lights, background and frame).
//
// The scene tells its observers of added and removed items and selection
// (the context attaches its renderer to the document scene); the view and
// the renderer's queries are reached through the context given with
// SetContext.
class Scene : public ItemOwner, public SceneSubject {
public:
    static constexpr int LightCount = 4;
    // bold, italic, underline, strike-out, size, colour, face, offset and
    // character set
    static constexpr std::uint32_t DefaultCharFormatMask = 0xF800000F;

    explicit Scene(bool isDocument);
    // Clears the contents; the items go with it.
    ~Scene() override;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The context whose view the scene tells about its changes and whose
    // renderer it asks for projections; none for scenes built on their own.
    void SetContext(DmControl::Context* context) { context_ = context; }
    DmControl::Context* GetContext() const { return context_; }
    bool IsDocumentScene() const { return isDocument_; }
    // The context's renderer; null without a context or renderer.
    DmRenderer::Renderer* GetRenderer() const;

    // Items. The scene takes ownership of an item it adds; an item whose
    // id is already present stays with the caller.
    void AddItem(DisplayItem* item) override;
    // Takes the item out of the active map without deleting it; the caller
    // owns it then. Nothing unless the item is the one under its id.
    virtual void EraseActive(DisplayItem* item);
    // The same for the removed map (no notification).
    virtual void AddRemoved(DisplayItem* item);
    virtual void EraseRemoved(DisplayItem* item);
    // Moves an active item to the removed map; with fixParent also takes
    // it out of its group (a group left empty leaves the scene too) or off
    // the top level.
    virtual void RemoveItem(int id, bool fixParent);
    // The reverse; with fixParent the parent group is restored first when
    // it was removed.
    virtual void RestoreItem(int id, bool fixParent);
    // Also makes the item's parent group -1.
    virtual void AddTopLevel(DisplayItem* item);
    virtual void EraseTopLevel(DisplayItem* item);
    virtual int NewItemId();
    // Defaults, no contents, reset cameras, animation off.
    virtual void Reset();
    virtual void UpdateSchemeColors(bool useDefaultScheme);

    // The description text: the prefix, then the root "Dioramix" with the
    // chart (when there is one) and the Scene element. The frame and scale
    // attributes are written only with a target frame.
    virtual std::string SaveDocumentXml(const TargetFrame& target);
    virtual std::string SaveDocumentXmlTo(const TargetFrame& target) { return SaveDocumentXml(target); }
    // Replaces the content by the description. A later major version, an
    // earlier one, a later minor version (which still loads) and a text
    // that cannot be read are reported by messages 2020 to 2023. The target
    // size goes to the chart. True when the description was loaded; never
    // throws.
    virtual bool LoadDocumentXml(std::string_view text, double targetWidth, double targetHeight);
    // Reads one Scene element into the scene (after Reset). With a target
    // frame the stored frame is read and the content rescaled when the
    // picture was resized on its slide; schemeColorsChanged tells whether
    // a scheme colour resolves differently than when it was saved. Items
    // without an id or with one already taken get new ids and are kept.
    virtual void ReadXml(const XmlElement& element, int majorVersion, int minorVersion,
                         bool& schemeColorsChanged, const TargetFrame& target, double defaultFrameWidth,
                         double defaultFrameHeight);
    // One light's strength and "x,y,z" direction; a direction that is not
    // three numbers is ignored.
    virtual void ReadLight(const XmlElement& element, int light, std::string_view strengthName,
                           std::string_view directionName);
    // The strength always; the direction only for a light that is on.
    virtual void WriteLight(XmlElement& element, int light, std::string_view strengthName,
                            std::string_view directionName) const;

    virtual void LoadDataSlidePictures();
    virtual void StoreNewPictures();
    // Gives the texts to the scene's list, when it has one.
    virtual void SetListData(const std::vector<std::string>& texts, double fontSize);
    virtual bool IsFrameMarker() const { return frameMarker_; }
    virtual void SetFrameMarker(bool marker) { frameMarker_ = marker; }
    virtual bool GetAutosize() const { return autosize_; }
    virtual void SetAutosize(bool autosize) { autosize_ = autosize; }
    virtual void RefreshPictures();
    virtual Camera& GetCamera() { return camera_; }
    virtual Camera& GetBaseCamera() { return baseCamera_; }
    virtual PictureStore& GetPictureStore() { return pictureStore_; }
    virtual SelectionHolder& GetSelection() { return selection_; }
    virtual const ItemMap& GetTopLevelItems() const { return topLevelItems_; }
    // The caller owns the set, not the items.
    virtual std::unique_ptr<ItemSet> CollectTopLevelItems() const;
    virtual DisplayItem* FindItem(int id) const;
    virtual DisplayItem* FindRemovedItem(int id) const;
    // Tab order; null when there is none (no wrap-around).
    virtual DisplayItem* GetNextItem(DisplayItem* item);
    virtual DisplayItem* GetPreviousItem(DisplayItem* item);
    virtual Group* GetOutermostGroup(DisplayItem* item) const;
    // outermost: the outermost enclosing group, or null; child: the
    // item's ancestor directly below it (the item itself when it is
    // directly in that group or in none).
    virtual void GetOutermostGroupPath(DisplayItem* item, Group*& outermost, DisplayItem*& child) const;
    virtual bool IsRemovedItem(int id) const { return FindRemovedItem(id) != nullptr; }
    // No top-level item counts as content (ungrouped groups do not).
    virtual bool IsEmpty() const;
    // The flag; the colour only when it is set.
    virtual bool GetBackgroundColor(COLORREF& color) const;
    virtual void SetBackgroundColor(bool has, COLORREF color);
    virtual bool GetTransparentBackground() const { return transparentBackground_; }
    virtual void SetTransparentBackground(bool transparent);
    virtual bool GetPreDataVersion132CombinedViewport() const { return preDataVersion132CombinedViewport_; }
    virtual void SetFollowFrameEdges(bool horizontal, bool vertical);
    virtual bool GetFollowFrameEdgesX() const { return followFrameEdgesX_; }
    virtual bool GetFollowFrameEdgesY() const { return followFrameEdgesY_; }
    virtual double GetScaleX() const { return scaleX_; }
    virtual double GetScaleY() const { return scaleY_; }
    virtual void GetFrame(float& left, float& top, float& width, float& height) const;
    // Copies the source's slides into this scene so that they appear in
    // the view as they did in the source's; the new slides go into added.
    virtual void InsertSlidesFrom(ItemSet& added, Scene& source);

    // A mouse drag of an item at the position, from start to end (window
    // points), as a 3D movement: in the view plane through the item's
    // centre, or with consultOption by the screen-plane movement option in
    // the item's own plane. constrain keeps only the dominant direction.
    // The zero vector without a renderer.
    virtual Vertex DragVector(const Position& position, Desktop::Point start, Desktop::Point end,
                              bool constrain, bool consultOption);
    // The same for a move of the position's centre by a pixel offset.
    virtual Vertex NudgeVector(const Position& position, int dx, int dy, bool constrain, bool consultOption);
    // The window rectangle that the top-level items cover: the projected
    // corners of their boxes, a connector's end positions; false without a
    // renderer or a point.
    virtual bool GetScreenBounds(Desktop::Rect& bounds) const;
    // Pans the camera so that an autosized picture's content follows its
    // frame's move on the slide (the target offset, in points).
    virtual void ApplyTargetOffset();
    // The first item under the window point, in pick order, that a
    // connector end can attach to; null without one or without renderer.
    virtual DisplayItem* ConnectableItemAt(Desktop::Point point);
    // A new end on that item at the point (the caller owns it); null when
    // there is no such item or it makes none.
    virtual Area* CreateConnectionAreaAt(Desktop::Point point, bool flag);

    // The clipboard.
    virtual void CopyToClipboard(const ItemSet& items, bool cut);
    virtual bool CanPaste();
    virtual bool Paste();
    virtual void ClearSelectionAndPasteOffset();
    void ClearClipboard() { clipboard_.Clear(); }
    virtual void ResetPasteOffset();

    // Default formats of new text, shapes and connectors.
    virtual void SetDefaultCharFormat(const CHARFORMAT& format);
    // Brought up to date from the description's RTF first; returns the
    // mask.
    virtual std::uint32_t GetDefaultCharFormat(CHARFORMAT& format);
    virtual void SetDefaultShapeFill(const DisplayProperties& source);
    virtual void SetDefaultShapeLine(const DisplayProperties& source);
    virtual void SetDefaultShapeFont(const DisplayProperties& source);
    virtual void SetDefaultConnectorFill(const DisplayProperties& source);
    virtual void SetDefaultConnectorLine(const DisplayProperties& source);
    virtual void SetDefaultConnectorFont(const DisplayProperties& source);
    // Filled on first use.
    virtual DisplayProperties& GetDefaultShapeProperties();
    virtual DisplayProperties& GetDefaultConnectorProperties();
    virtual void SetDefaultShapeProperties(const DisplayProperties& properties);
    virtual void SetDefaultConnectorProperties(const DisplayProperties& properties);

    virtual AnimationEffect& GetAnimationEffect() { return animationEffect_; }
    virtual bool IsListOnlyImage() const { return HasNoChartOrSlide() && ContainsTopLevelList(); }
    virtual bool HasNoChartOrSlide() const { return !HasChart() && !ContainsTopLevelSlide(); }
    virtual bool ContainsTopLevelList() const;
    virtual bool ContainsTopLevelSlide() const;
    virtual bool HasChart() const { return chart_ != nullptr; }
    // Takes the chart over; a chart already held is deleted.
    virtual void SetChart(std::unique_ptr<SceneChart> chart);
    virtual SceneChart* GetChart() const { return chart_.get(); }

    // Lights 0 to 3; other indexes are ignored (setters) or read as 0.
    virtual void SetAmbientLightStrength(double strength) { ambientLightStrength_ = strength; }
    virtual double GetAmbientLightStrength() const { return ambientLightStrength_; }
    virtual void SetLightStrength(int light, double strength);
    virtual double GetLightStrength(int light) const;
    virtual void GetLightDirection(int light, double& x, double& y, double& z) const;
    virtual void SetLightDirection(int light, double x, double y, double z);
    virtual std::unique_ptr<LightingMemento> CreateLightingMemento() const;
    virtual void RestoreLightingMemento(const LightingMemento& memento);

    // The presentation's hidden data slide; empty when there is none or no
    // presentation.
    virtual PptSlide CreateDataSlide();
    virtual PptSlide FindDataSlide();
    // While kept, the data slide found (or its absence) is remembered from
    // one look-up to the next, so that a job renewing many pictures of a
    // presentation looks for it once; a data slide created meanwhile is
    // remembered too. Ending (or starting again) forgets it.
    void KeepDataSlideLookup(bool keep);
    // Every non-empty picture and mask name of the active items.
    virtual void CollectUsedPictureNames(std::set<std::string>& names) const;
    virtual PptSlide FindDataSlideByName(const PptSlides& slides);
    virtual PptSlide FindDataSlideByTitle(const PptSlides& slides);

    // Whether the scheme-based colour changed since the description was
    // saved; then it becomes the built-in scheme's colour
    // (useDefaultScheme) or the colour it showed when saved.
    virtual bool UpdateSchemeColor(bool useDefaultScheme, Color& color);
    // The first grouped top-level list that has a text item; null when none.
    virtual List* GetList() const;
    virtual bool ContainsPicture() const;
    virtual bool ContainsSlideReference() const;
    // Walks up the active groups from the item.
    virtual void FindOutermost(DisplayItem* item, DisplayItem*& outermost, DisplayItem*& child) const;
    virtual void ResetDefaultCharFormatMask();

    bool IsDraftQuality() const { return draftQuality_; }
    void SetDraftQuality(bool draft);
    void SetDefaults();
    // Observers told, clipboard, selection, top level, pictures, items
    // (active, then removed), unread elements and chart, in that order.
    void ClearContents();

    // What the description reader fills.
    void SetDefaultTextFormatRtf(const std::string& rtf) { defaultTextFormatRtf_ = rtf; }
    const std::string& GetDefaultTextFormatRtf() const { return defaultTextFormatRtf_; }
    void SetTargetOffset(double x, double y);
    void GetTargetOffset(double& x, double& y) const;
    void SetScale(double x, double y);
    void SetFrame(double left, double top, double width, double height);
    void SetPreDataVersion132CombinedViewport(bool on) { preDataVersion132CombinedViewport_ = on; }
    // Defaults established by a description, so that first use keeps them.
    void EstablishDefaultShapeProperties(const DisplayProperties& properties);
    void EstablishDefaultConnectorProperties(const DisplayProperties& properties);
    bool GetDefaultShapePropertiesChanged() const { return defaultShapePropertiesChanged_; }
    void MarkDefaultShapePropertiesChanged() { defaultShapePropertiesChanged_ = true; }
    bool GetDefaultConnectorPropertiesReady() const { return defaultConnectorPropertiesReady_; }
    const OwnedItemMap& GetActiveItems() const { return activeItems_; }
    const OwnedItemMap& GetRemovedItems() const { return removedItems_; }
    // The children of the Scene element that no item reader took (unknown
    // kinds, items that could not be read), in document order. Saving
    // writes them back unchanged after the items; ClearContents drops them.
    const std::vector<XmlElement>& GetUnreadElements() const { return unreadElements_; }

private:
    bool IsValidLight(int light) const { return light >= 0 && light < LightCount; }
    Group* ActiveGroup(int id) const;
    void NotifyBackgroundChanged();
    void ReportAutomationFailure(const std::exception& failure);
    void ReadItems(const XmlElement& sceneElement, std::vector<DisplayItem*>& read);
    void LinkReadItems(const std::vector<DisplayItem*>& read, bool& schemeColorsChanged);
    // The message's text, its "%s" (when it has one) replaced by argument.
    void ReportToReporter(unsigned messageId, std::string_view argument = {});

    DmControl::Context* context_ = nullptr;
    bool isDocument_;
    bool draftQuality_ = false;
    bool notDraftQuality_ = false;
    bool frameMarker_ = false;
    SelectionHolder selection_{this};
    Clipboard clipboard_{true};
    int nextItemId_ = 0;
    bool defaultTextFormatResolved_ = false;
    std::string defaultTextFormatRtf_;
    bool followFrameEdgesX_ = true;
    bool followFrameEdgesY_ = true;
    double targetOffsetX_ = 0.0;
    double targetOffsetY_ = 0.0;
    bool autosize_ = false;
    OwnedItemMap activeItems_;
    OwnedItemMap removedItems_;
    ItemMap topLevelItems_;
    Camera camera_;
    Camera baseCamera_;
    PictureStore pictureStore_;
    bool keepDataSlide_ = false;
    bool dataSlideKnown_ = false;
    PptSlide keptDataSlide_;
    CHARFORMAT defaultTextFormat_;
    bool defaultShapePropertiesReady_ = false;
    bool defaultConnectorPropertiesReady_ = false;
    bool defaultShapePropertiesChanged_ = false;
    DisplayProperties defaultShapeProperties_{1};
    DisplayProperties defaultConnectorProperties_{0};
    bool hasBackgroundColor_ = false;
    COLORREF backgroundColor_ = 0;
    bool transparentBackground_ = true;
    bool preDataVersion132CombinedViewport_ = false;
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    double frameLeft_ = 0.0;
    double frameTop_ = 0.0;
    double frameWidth_ = 0.0;
    double frameHeight_ = 0.0;
    AnimationEffect animationEffect_{this};
    std::unique_ptr<SceneChart> chart_;
    std::vector<XmlElement> unreadElements_;
    double ambientLightStrength_ = 0.75;
    double lightStrength_[LightCount] = {0.3, 0.0, 0.0, 0.0};
    double lightDirection_[LightCount][3] = {
        {0.0, -0.4, 1.0}, {0.0, -0.4, 1.0}, {0.0, -0.4, 1.0}, {0.0, -0.4, 1.0}};
};

} // namespace DmData
