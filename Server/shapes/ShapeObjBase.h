#pragma once
#include "Server/model/StyledItem.h"
#include "Server/model/base/Position.h"
#include "Server/powerpoint/PPHelperTemporary.h"
#include "Server/shapes/TextBlock.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Desktop {
class CursorShape;
}

namespace DmRenderer {
class TextTexture;
}

namespace DmData {

class DrawingSurface;
class SelectionHolder;
class TextBox;

// The base of the scene's shapes: identity and group links, a position,
// display properties, a rich text with its vertical alignment and text
// factor, a picture fill, flips and the state of a drag. Every visible
// change notifies the shape's render components: hint 1 when only the
// placement changed (a move or a rotation), 0 otherwise.
//
// The concrete class assigns the id, builds the render components and
// supplies the connection sites.
class ShapeObjBase : public StyledItem {
public:
    static constexpr const char* TextElement = "Text";
    static constexpr const char* SimpleTextElement = "SimpleText";
    static constexpr const char* VerticalAlignmentAttr = "verticalAlignment";

    // Cursor resources: over the shape and while dragging, with the
    // screen-plane movement option on and off, and while Ctrl is held.
    static constexpr int NormalCursorId = 174;
    static constexpr int NormalCursorAltId = 287;
    static constexpr int DragCursorId = 175;
    static constexpr int DragCursorAltId = 273;
    static constexpr int CopyCursorId = 188;
    // The undo text of a Ctrl-drag.
    static constexpr int CopyObjectTextId = 3014;

    // Takes the scene's default shape properties and an empty text; no id
    // and no render components yet.
    explicit ShapeObjBase(Scene* scene);
    ~ShapeObjBase() override;

    // ---- DisplayItem ----
    void SetMuted(bool muted) override;
    const Desktop::CursorShape* GetCursor(int unused) override;
    const Desktop::CursorShape* GetDragCursor(int unused) override;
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
    bool CanConnect() const override { return true; }
    // A new end bound to the connection site nearest to the point on the
    // screen; null when the flag is set or the shape has no sites.
    Area* CreateConnectionArea(Desktop::Point point, bool flag) override;
    void SetConnectorHover(bool hover) override;
    bool IsSelectable() const override { return true; }
    // The selection items come with the selection; until then null.
    SelectionItem* CreateSelectionItem() override;
    bool IsTopLevel() const override { return !IsInGroup(); }
    void BeginDrag(Desktop::Point point) override;
    void EndDrag(Desktop::Point start, Desktop::Point end) override;
    void CancelDrag() override;
    void DragTo(Desktop::Point start, Desktop::Point current) override;
    void RemoveFromScene(bool detach) override;
    void RestoreToScene(bool attach) override;
    std::unique_ptr<Memento> Delete() override;
    void Undelete(Memento* memento) override;
    void Flip(bool horizontal) override;
    void Nudge(int dx, int dy) override;
    void MoveBy(const Vertex& delta) override;
    void Scale(int modeX, double factorX, int modeY, double factorY, int modeZ, double factorZ) override;
    void SetSize(double width, double height, double depth) override;
    void RotateAbout(const Line& axis, double angle) override;
    void SetRotation(double angleY, double angleX, double angleZ) override;
    void Transform(const Matrix& matrix) override;
    bool HasPosition() const override { return true; }
    void AddCornerVertices(std::vector<Vertex>& corners) override;
    void SetPosition(const Position& position) override;
    void GetPosition(Position& position) override;
    Plane GetPlane() override;
    Vertex GetNormal() override;
    Vertex GetCenter() override;
    Vertex GetRightAxis() override;
    Vertex GetUpAxis() override;
    Vertex GetDepthAxis() override;
    Color GetFillColor() override;
    Color GetFontColor() override;
    void SetFillColor(const Color& color) override;
    // Also recolours the whole text.
    void SetFontColor(const Color& color) override;
    // The formats act on the whole text, through the hidden converter.
    void SetCharFormat(const RichText::CharFormat& format) override;
    std::uint32_t GetCharFormat(RichText::CharFormat& format) override;
    void SetParaFormat(const RichText::ParaFormat& format) override;
    std::uint32_t GetParaFormat(RichText::ParaFormat& format) override;
    void SetVerticalAlignment(int alignment) override;
    bool GetVerticalAlignment(int& alignment) override;
    bool HasText() override { return hasText_; }
    std::string GetRtf() const override { return rtf_; }
    // Recomputes whether the text holds a character.
    void SetRtf(const std::string& rtf) override;
    void SetTextEditing(bool editing) override;
    bool IsTextEditing() const override { return textEditing_; }
    double GetTextFactor() const override { return textFactor_; }
    // No notification.
    void SetTextFactor(double factor) override { textFactor_ = factor; }
    // A picture on a shape without fill gets a black fill to replace.
    void SetPictureId(const std::string& picture) override;
    std::string GetPictureId() override { return pictureId_; }
    void SetPictureWrap(bool wrap) override;
    bool GetPictureWrap() override { return pictureWrap_; }
    std::unique_ptr<Memento> CreateTextMemento() override;
    std::unique_ptr<Memento> CreatePositionMemento() override;
    std::unique_ptr<Memento> CreateDisplayPropertiesMemento() override;
    void RestoreTextMemento(Memento* memento) override;
    void RestorePositionMemento(Memento* memento) override;
    void RestoreDisplayPropertiesMemento(Memento* memento) override;

    // ---- shapes ----
    // CopyPropertiesFrom, then the identity (id, group links, scene); the
    // connector hover is cleared.
    virtual ShapeObjBase& Assign(const ShapeObjBase& other);
    // Everything but the identity, the cursors, the text texture and the
    // drag state; text editing ends.
    virtual ShapeObjBase& CopyPropertiesFrom(const ShapeObjBase& other);
    TextBlock::VAlignment& GetVAlignment() { return vAlignment_; }
    const TextBlock::VAlignment& GetVAlignment() const { return vAlignment_; }

    // Connection sites: the number, the offset of one from the centre, and
    // the world outline of a face site appended to the list.
    virtual int GetSiteCount() const = 0;
    virtual Vertex GetSitePosition(int site) = 0;
    virtual void GetSiteOutline(int site, std::vector<Vertex>& outline) = 0;
    // The site whose projection lies nearest to the window point (the
    // lower index on a tie); -1 without sites or renderer.
    int FindNearestSite(Desktop::Point point);
    virtual bool IsConnectionTarget() const { return connectorHover_; }

    virtual DmRenderer::TextTexture* GetTextTexture() const { return textTexture_.get(); }
    // Takes ownership; the texture held before is deleted.
    virtual void SetTextTexture(DmRenderer::TextTexture* texture);

    // Places the shape so that its front face covers the window rectangle
    // of the two points in the default view plane, extending away from
    // the viewer by the default depth.
    virtual void PlaceFromWindowRect(bool fullDepth, Desktop::Point first, Desktop::Point second);
    // Places it on a drawing surface: left and right are fractions of the
    // surface's width from its left edge, top and bottom of its height
    // from its top edge.
    virtual void PlaceOnSurface(bool fullDepth, const DrawingSurface& surface, float left, float right,
                                float top, float bottom);
    // The text as one paragraph in the font: justification 0 left,
    // 1 centre, 2 right, other values none.
    virtual void SetSimpleText(const std::string& text, const std::string& font, int size, int justification);

    // Takes over a presentation shape: fill and line, text, vertical
    // anchoring, placement on the surface, flips and rotation. True: the
    // shape shows something of the presentation shape's fill and line.
    // The scratch presentation serves picture exports of fills.
    virtual bool ImportFromPowerPoint(const PptShape& shape, const DrawingSurface& surface,
                                      const PPHelper::ScratchPresentation& scratch);
    // The text of a presentation range as RTF, bullets and numbers turned
    // into text, paragraph spacing carried over; empty after a failure.
    // The system clipboard is not used.
    static std::string GetPowerPointText(const PptTextRange& range);
    // Inserts a paragraph's bullet or number label and a tab at the
    // position; the number of characters inserted.
    static int ImportParagraphFromPowerPoint(TextBox& box, int position, const PptParagraphFormat& format);
    static void ImportLineSpacing(RichText::ParaFormat& record, const PptParagraphFormat& format);
    // Paragraph spacing in twips; spacing in lines is measured on the
    // character at the position.
    static int ImportSpaceBefore(const PptParagraphFormat& format, TextBox& box, int position);
    static int ImportSpaceAfter(const PptParagraphFormat& format, TextBox& box, int position);
    static int ConvertSpacing(TextBox& box, int position, float amount, bool inLines);

    virtual void SetAdjustment(int index, double h, double v, double d, bool raw);
    virtual void GetAdjustment(int index, double& h, double& v, double& d) const;
    virtual Plane GetAdjustmentPlane();
    virtual bool GetHorizontalFlip() const { return horizontalFlip_; }
    virtual bool GetVerticalFlip() const { return verticalFlip_; }

    // The shared attributes and the "Position", "DisplayProperties",
    // "Text" and "SimpleText" children. A text factor that is not a
    // positive number reads as 1.
    virtual void ReadXml(const XmlElement& element);
    virtual void WriteXmlAttributes(XmlElement& element, XmlDocument& document);
    // Whether ReadXml reads an attribute of that name on the item's element.
    static bool ReadsAttribute(std::string_view name);
    // Whether ReadXml reads that child of the element (the first of each
    // name it knows); its text children only when withText.
    static bool ReadsChild(const XmlElement& element, const XmlElement& child, bool withText);
    // Keeps the dimensions the kind needs equal; mode 0 width changed,
    // 1 height, 2 both (or any other change), 3 neither. No notification.
    virtual void ConstrainProportions(int mode);
    virtual void LoadItemCursors();

    Scene* GetScene() const { return scene_; }
    Desktop::Point GetDragStartPoint() const { return dragStartPoint_; }
    Vertex GetDragOffset() const { return dragOffset_; }

protected:
    // The selection the drags move: the context's, else the scene's.
    SelectionHolder* GetDragSelection() const;
    bool IsScreenPlaneMovement() const;
    // The text factor, or 1 when it is not a positive number.
    double GetUsableTextFactor() const;
    // The presentation shape's fill (with its line when keepLine) as a
    // picture of the scene's store; true when the shape got the picture.
    bool ImportFillPicture(const PptShape& shape, const PPHelper::ScratchPresentation& scratch,
                           bool keepLine);

    const Desktop::CursorShape* normalCursor_ = nullptr;
    const Desktop::CursorShape* normalCursorAlt_ = nullptr;
    const Desktop::CursorShape* dragCursor_ = nullptr;
    const Desktop::CursorShape* dragCursorAlt_ = nullptr;
    const Desktop::CursorShape* copyCursor_ = nullptr;
    Scene* scene_;
    int id_ = -1;
    int seq_ = 0;
    int parentGroup_ = -1;
    int lastGroup_ = -1;
    Position position_;
    std::string rtf_;
    bool hasText_ = false;
    bool textEditing_ = false;
    TextBlock::VAlignment vAlignment_;
    double textFactor_ = 1.0;
    std::string pictureId_;
    bool pictureWrap_ = false;
    bool horizontalFlip_ = false;
    bool verticalFlip_ = false;
    bool connectorHover_ = false;
    std::unique_ptr<DmRenderer::TextTexture> textTexture_;
    Desktop::Point dragStartPoint_;
    Vertex dragOffset_;
};

} // namespace DmData
