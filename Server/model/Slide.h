#pragma once
#include "Server/model/Memento.h"
#include "Server/model/StyledItem.h"
#include "Server/model/base/Position.h"
#include "Server/model/base/Vertex.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class PptShapes;

namespace DmData {

class Group;

// An attachable rectangle of a linked slide's picture: a shape or one
// paragraph of a shape's text, in picture coordinates.
struct SlideRegion {
    int left = 0, top = 0, right = 0, bottom = 0;
    int zOrder = 0;
    int isParagraph = 0;
};

// The state of a slide that converting, clearing and linking change.
class SlideMemento : public Memento {
public:
    Position position;
    std::string pictureId;
    std::string pictureMaskId;
    int linkKind = 0;
    int linkedSlideId = -1;
    bool includeBackground = true;
    bool includeMaster = true;
    bool isCropped = false;
    float cropX1 = 0, cropY1 = 0, cropX2 = 0, cropY2 = 0;
};

// A presentation slide, or a stored picture, shown as a flat picture placed
// in the scene. Empty: a placeholder without picture; linked: the picture
// is exported from the slide of the open presentation with the id;
// picture: a picture of the picture store.
//
// Picture coordinates run from 0 to `width` left to right over the whole
// (uncropped) slide and from 0 to `height` bottom to top. The position's
// right and up half-axes span the visible part of the picture.
class Slide : public StyledItem {
public:
    static constexpr std::string_view ElementName = "Slide";
    enum LinkKind { Empty = 0, Linked = 1, Picture = 2 };
    // The size of a slide picture in slide points unless the description
    // gives another.
    static constexpr int DefaultWidth = 720;
    static constexpr int DefaultHeight = 540;

    explicit Slide(Scene* scene);
    // From a "Slide" element. Attributes that cannot be read are written
    // back as they were while the value they stand for is unchanged;
    // unknown attributes and children are kept.
    Slide(Scene* scene, const XmlElement& element);
    ~Slide() override;

    static bool IsSlideElement(const XmlElement& element);

    // ---- DisplayItem ----
    const Desktop::CursorShape* GetCursor(int unused) override;
    const Desktop::CursorShape* GetDragCursor(int unused) override;
    XmlElement WriteXml(XmlDocument& document) override;
    int GetId() const override { return id_; }
    void SetSeq(int seq) override { seq_ = seq; }
    int GetSeq() const override { return seq_; }
    int GetParentGroup() const override { return parentGroup_; }
    int GetLastGroup() const override { return lastGroup_; }
    void SetParentGroup(int groupId) override { parentGroup_ = groupId; }
    void SetLastGroup(int groupId) override { lastGroup_ = groupId; }
    bool IsRemoved() const override;
    bool IsInList() const override { return GetList() != nullptr; }
    List* GetList() const override;
    bool IsPickable() const override { return true; }
    bool CanConnect() const override { return true; }
    // The region under the point (a 50 x 50 square around it with the
    // flag), else the visible part of the picture.
    Area* CreateConnectionArea(Desktop::Point point, bool freePoint) override;
    // Builds the regions of a linked slide once.
    void RefreshPicture() override;
    bool IsSelectable() const override { return true; }
    SelectionItem* CreateSelectionItem() override;
    bool IsTopLevel() const override { return !IsInGroup(); }
    bool IsInGroup() const override { return parentGroup_ != -1; }
    void CollectComponents(ComponentSet& components) override;
    void BeginDragDisplay() override;
    void EndDragDisplay() override;
    bool HasContextMenu() const override { return IsPlaceholder(); }
    DisplayItem* ShowContextMenu() override;
    void BeginDrag(Desktop::Point point) override;
    void EndDrag(Desktop::Point start, Desktop::Point end) override;
    void CancelDrag() override;
    void DragTo(Desktop::Point start, Desktop::Point current) override;
    void RemoveFromScene(bool detach) override;
    void RestoreToScene(bool attach) override;
    // An empty slide leaves the scene; any other becomes empty and gives
    // the memento of what it showed.
    std::unique_ptr<Memento> Delete() override;
    void Undelete(Memento* memento) override;
    void Nudge(int dx, int dy) override;
    void MoveBy(const Vertex& delta) override;
    void Scale(int modeX, double factorX, int modeY, double factorY, int modeZ, double factorZ) override;
    void SetSize(double width, double height, double depth) override;
    void RotateAbout(const Line& axis, double angle) override;
    void SetRotation(double angleY, double angleX, double angleZ) override;
    void Transform(const Matrix& matrix) override;
    bool CanClone() const override { return true; }
    DisplayItem* Clone(Scene* targetScene, ItemOwner* owner) override;
    bool HasPosition() const override { return true; }
    void AddCornerVertices(std::vector<Vertex>& corners) override;
    void SetPosition(const Position& position) override;
    void GetPosition(Position& position) override { position = position_; }
    Plane GetPlane() override { return position_.GetPlane(); }
    Vertex GetNormal() override { return position_.GetNormal(); }
    Vertex GetCenter() override { return position_.GetCenter(); }
    Vertex GetRightAxis() override { return position_.GetRightOffset(); }
    Vertex GetUpAxis() override { return position_.GetTopOffset(); }
    Vertex GetDepthAxis() override { return position_.GetFarOffset(); }
    bool CanHaveLine() const override { return true; }
    bool CanHaveTransparency() const override { return true; }
    double GetTextFactor() const override { return textFactor_; }
    void SetTextFactor(double factor) override { textFactor_ = factor; }
    void SetPictureAndMask(const std::string& picture, const std::string& mask) override;
    // A non-empty id makes an unlinked slide a picture slide.
    void SetPictureId(const std::string& picture) override;
    std::string GetPictureId() override { return pictureId_; }
    std::string GetPictureMaskId() override { return pictureMaskId_; }
    std::unique_ptr<Memento> CreatePositionMemento() override;
    std::unique_ptr<Memento> CreateDisplayPropertiesMemento() override;
    void RestorePositionMemento(Memento* memento) override;
    void RestoreDisplayPropertiesMemento(Memento* memento) override;

    // ---- slides ----
    virtual void Assign(const Slide& other);
    // Everything but the id, the scene and the group links.
    virtual void CopyPictureFields(const Slide& other);
    virtual std::unique_ptr<SlideMemento> CreateSlideMemento() const;
    virtual void RestoreSlideMemento(const SlideMemento& memento);
    // A group of shapes made from the linked slide, added to the scene;
    // null when the slide cannot be had.
    virtual Group* ConvertToShapes();
    bool ExcludesBackground() const { return !includeBackground_; }
    // Writes the linked slide's picture (or its mask) into the file.
    virtual bool ExportPicture(const std::string& fileName, bool mask);
    // The name under which an exported picture of this slide is stored.
    std::string GetPictureKey(bool mask) const;
    // Places the slide so that it fills the view.
    virtual void UpdateGeometry();
    void CopyPositionFrom(Slide& other);
    std::pair<int, int> PointToPicture(const Vertex& point) const;
    int PointToPictureX(const Vertex& point) const;
    int PointToPictureY(const Vertex& point) const;
    virtual Vertex PictureToWorld(int x, int y);
    Vertex PicturePointToWorld(double x, double y) const;
    // The corners (left, bottom), (right, bottom), (right, top), (left,
    // top) of a picture rectangle on the slide.
    virtual std::array<Vertex, 4> PictureRectToWorld(int left, int top, int right, int bottom);
    // The point of the slide's plane under the window point.
    Vertex UnprojectOnSlide(Desktop::Point point) const;
    bool IsPlaceholder() const { return linkKind_ == Empty; }
    bool IsLinked() const { return linkKind_ == Linked; }
    int GetLinkKind() const { return linkKind_; }
    void ClearPicture();
    Scene* GetScene() const { return scene_; }
    // The presentation's slide id when linked, else -1.
    virtual int GetPpSlideId() const;
    void LinkToSlide(int slideId);
    bool GetIncludeBackground() const { return includeBackground_; }
    void SetIncludeBackground(bool include) { includeBackground_ = include; }
    // Master shapes show only together with the background.
    bool IncludesMaster() const { return includeMaster_ && includeBackground_; }
    void SetIncludeMaster(bool include) { includeMaster_ = include; }
    bool IsCurrentSlide() const;
    // Crops to the visible shapes of the linked slide; false uncrops.
    void SetCropped(bool cropped);
    bool IsCropped() const { return isCropped_; }
    bool GetCropRect(float& x1, float& y1, float& x2, float& y2) const;
    bool GetCropFractions(float& left, float& top, float& right, float& bottom) const;
    // The frame of the whole slide: centre, right and up half-axes.
    void GetFullFrame(Vertex& center, Vertex& right, Vertex& up) const;
    Vertex GetBottomLeft() const;
    Vertex GetBottomRight() const;
    Vertex GetTopLeft() const;
    Vertex GetTopRight() const;
    int GetPictureWidth() const { return width_; }
    int GetPictureHeight() const { return height_; }
    // Sizes the picture (w x h) into the frame: mode 0 keeps the crop's
    // place, 1 centres it, 2 to 9 put it at a corner or edge.
    void PlacePicture(int mode, double w, double h);
    // Drops a linked slide's picture ids so that it is exported again.
    void ClearLinkedPicture();
    void CollectShapeRegions(const PptShapes& shapes);
    const std::vector<SlideRegion>& GetRegions() const { return regions_; }
    Group* GetParentGroupItem() const;
    DmRenderer::Component* GetComponent() const { return liveComponent_.get(); }

private:
    void InitFields();
    bool IsScreenPlaneMovement() const;
    void LoadItemCursors();
    void CreateComponents();
    void DetachComponent();
    void ReadXml(const XmlElement& element);
    // The damaged attribute's text while the value read for it stays.
    void KeepDamaged(std::string_view name, bool unchanged, XmlElement& element) const;

    const Desktop::CursorShape* hoverCursor_ = nullptr;
    const Desktop::CursorShape* hoverRelativeCursor_ = nullptr;
    const Desktop::CursorShape* dragCursor_ = nullptr;
    const Desktop::CursorShape* dragRelativeCursor_ = nullptr;
    const Desktop::CursorShape* copyCursor_ = nullptr;
    std::vector<SlideRegion> regions_;
    Scene* scene_;
    int id_ = -1;
    int seq_ = 0;
    int parentGroup_ = -1;
    int lastGroup_ = -1;
    Position position_;
    int width_ = DefaultWidth;
    int height_ = DefaultHeight;
    double textFactor_ = 1.0;
    std::string pictureId_;
    std::string pictureMaskId_;
    int linkKind_ = Empty;
    int linkedSlideId_ = -1;
    bool includeBackground_ = true;
    bool includeMaster_ = true;
    bool isCropped_ = false;
    float cropX1_ = 0, cropY1_ = 0, cropX2_ = 0, cropY2_ = 0;
    std::unique_ptr<DmRenderer::Component> liveComponent_;
    std::unique_ptr<DmRenderer::Component> ghostComponent_;
    Desktop::Point dragStart_;
    Vertex movement_;
    // What the description held that this slide does not read: attributes
    // whose text could not be read (name to text, with the value they gave),
    // unknown attributes and children.
    std::map<std::string, std::string, std::less<>> damaged_;
    std::map<std::string, double, std::less<>> damagedValues_;
    std::vector<std::pair<std::string, std::string>> unknownAttributes_;
    std::vector<XmlElement> keptChildren_;
};

} // namespace DmData
