#pragma once
#include "Platform/desktop/Geometry.h"
#include "Platform/richtext/Formats.h"
#include "Server/model/ItemSet.h"
#include "Server/model/base/Line.h"
#include "Server/model/base/Matrix.h"
#include "Server/model/base/Plane.h"
#include "Server/model/base/Vertex.h"
#include "Server/model/base/XYZ.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Desktop {
// A mouse cursor shape of the user interface; items only hand it on.
class CursorShape;
} // namespace Desktop

namespace DmRenderer {
class Component;
} // namespace DmRenderer

namespace DmData {

class Area;
class Color;
class DisplayProperties;
class ItemOwner;
class List;
class Memento;
class Position;
class Scene;
class SelectionItem;
class XmlDocument;
class XmlElement;

// The render components an item collects for drawing.
using ComponentSet = std::set<DmRenderer::Component*>;

// The common interface of everything that lives in a scene or is drawn as
// part of the editor's picture: shapes, connectors, groups and lists,
// slides, the selection, its handles and the movement bar. It holds no
// data; every operation has a default that suits an item which does not
// support it, so callers ask any item anything without testing its class.
//
// Ids are handed out by the scene; -1 means "none". Geometry is in internal
// units, angles in radians. Operations named Create... return a new object
// the caller owns; Restore... operations do not take ownership.
class DisplayItem {
public:
    DisplayItem() = default;
    DisplayItem(const DisplayItem&) = delete;
    DisplayItem& operator=(const DisplayItem&) = delete;
    virtual ~DisplayItem();

    // Life, observation and cursors. The cursor argument is not read.
    virtual void SetMuted(bool muted);
    virtual const Desktop::CursorShape* GetCursor(int unused);
    virtual const Desktop::CursorShape* GetDragCursor(int unused);

    // Persistence, identity and group links.
    // A new element for the item, or the null element when it writes none.
    virtual XmlElement WriteXml(XmlDocument& document);
    virtual void AddToSet(ItemSet& set);
    virtual int GetId() const;
    virtual void SetSeq(int seq);
    virtual int GetSeq() const;
    virtual int GetParentGroup() const;
    virtual int GetLastGroup() const;
    virtual void SetParentGroup(int groupId);
    virtual void SetLastGroup(int groupId);
    virtual bool IsGroup() const;
    virtual bool IsInGroup() const;
    virtual bool IsRemoved() const;
    virtual int GetLeafIndex(DisplayItem* item);
    virtual DisplayItem* GetLeafAt(int index);
    virtual bool IsList() const;
    virtual bool IsInList() const;
    virtual List* GetList() const;

    // Kinds, capabilities and selection.
    virtual bool IsPickable() const;
    virtual bool CanChangeShapeType() const;
    virtual void SetShapeType(int kind);
    virtual int GetShapeType() const;
    virtual bool IsConnector() const;
    virtual bool CanConnect() const;
    // A new end area at the point; the caller owns it.
    virtual Area* CreateConnectionArea(Desktop::Point point, bool flag);
    virtual void RefreshPicture();
    virtual void SetConnectorHover(bool hover);
    virtual bool IsSelectable() const;
    // A new selection item; the caller owns it.
    virtual SelectionItem* CreateSelectionItem();
    virtual bool IsTopLevel() const;
    virtual void CollectComponents(ComponentSet& components);

    // Interaction.
    virtual void BeginDragDisplay();
    virtual void EndDragDisplay();
    virtual bool HasContextMenu() const;
    virtual DisplayItem* ShowContextMenu();
    virtual void BeginDrag(Desktop::Point point);
    virtual void EndDrag(Desktop::Point start, Desktop::Point end);
    virtual void CancelDrag();
    virtual void DragTo(Desktop::Point start, Desktop::Point current);

    // Removal and deletion. Removed items stay in the scene for undo.
    virtual void RemoveFromScene(bool detach);
    virtual void RestoreToScene(bool attach);
    virtual std::unique_ptr<Memento> Delete();
    virtual void Undelete(Memento* memento);

    // Geometry changes.
    virtual void Flip(bool horizontal);
    virtual void Nudge(int dx, int dy);
    virtual void MoveBy(const Vertex& delta);
    // Moves the centre onto the target.
    virtual void MoveTo(const Vertex& center);
    virtual void MoveWithGroup(const Vertex& delta);
    // Modes per axis: 0 leaves it, 1 keeps the positive face, 2 the
    // negative face, anything else scales about the centre.
    virtual void Scale(int modeX, double factorX, int modeY, double factorY, int modeZ, double factorZ);
    // Scales about the centre to the size; an axis of zero extent gets
    // factor 0.
    virtual void ResizeTo(double width, double height, double depth);
    virtual void SetSize(double width, double height, double depth);
    virtual void RotateAbout(const Line& axis, double angle);
    // About the item's own axes: X, then Y, then Z.
    virtual void Rotate(const XYZ& angles);
    // The same angles in the order Z, Y, X.
    virtual void RotateInverse(const XYZ& angles);
    virtual void RotateAboutOwnX(double angle);
    virtual void RotateAboutOwnY(double angle);
    // Turns by -angle about the normal.
    virtual void RotateAboutOwnZ(double angle);
    virtual void SetRotation(double angleY, double angleX, double angleZ);
    virtual void Transform(const Matrix& matrix);

    // Cloning. The owner receives (and owns) the new item; the result only
    // refers to it.
    virtual bool CanClone() const;
    virtual DisplayItem* Clone(Scene* targetScene, ItemOwner* owner);

    // Geometry queries.
    virtual bool HasPosition() const;
    virtual void AddCornerVertices(std::vector<Vertex>& corners);
    virtual void SetPosition(const Position& position);
    virtual void GetPosition(Position& position);
    // Twice the lengths of the three half-axes.
    virtual void GetSize(double& width, double& height, double& depth);
    virtual Plane GetPlane();
    virtual Vertex GetNormal();
    virtual Vertex GetCenter();
    virtual Vertex GetRightAxis();
    virtual Vertex GetUpAxis();
    virtual Vertex GetDepthAxis();
    virtual Vertex GetTextCenter();
    virtual double GetTextWrapWidth();
    virtual double GetTextWidth();
    virtual double GetTextHeight();
    virtual double GetDefaultDepth(bool flag);

    // Display properties. "Transparency" is an opacity: 1 is opaque.
    virtual void ApplyDisplayProperties(const DisplayProperties& properties, bool all);
    // The item keeps the record; null when it has none.
    virtual DisplayProperties* GetDisplayProperties();
    virtual bool CanHaveFill() const;
    virtual bool CanHaveLine() const;
    virtual bool CanHaveFont() const;
    virtual bool CanHaveTransparency() const;
    virtual bool CanHavePictureFill() const;
    virtual bool CanHaveArrowheads() const;
    virtual bool UsesFill() const;
    virtual bool UsesLine() const;
    virtual bool UsesFont() const;
    virtual Color GetFillColor();
    virtual Color GetLineColor();
    virtual Color GetFontColor();
    virtual void SetFillColor(const Color& color);
    virtual void SetLineColor(const Color& color);
    virtual void SetFontColor(const Color& color);
    virtual double GetTransparency();
    virtual void SetTransparency(double opacity);
    virtual void SetLineWidth(double width);
    virtual double GetLineWidth();

    // Text: RTF in a string; formats as the rich-text records.
    virtual void SetCharFormat(const RichText::CharFormat& format);
    // The mask of the attributes that hold for the whole text.
    virtual std::uint32_t GetCharFormat(RichText::CharFormat& format);
    virtual void SetParaFormat(const RichText::ParaFormat& format);
    virtual std::uint32_t GetParaFormat(RichText::ParaFormat& format);
    virtual void SetVerticalAlignment(int alignment);
    virtual bool GetVerticalAlignment(int& alignment);
    virtual bool CanHaveText() const;
    virtual bool HasText();
    // The first line begins with "._"; false without text.
    virtual bool HasPlaceholderText();
    virtual std::string GetRtf() const;
    virtual void SetRtf(const std::string& rtf);
    virtual std::string GetPlainText();
    // The plain text and "\r\n", or nothing for an empty text.
    virtual std::string GetPlainTextLine();
    virtual void SetTextEditing(bool editing);
    virtual bool IsTextEditing() const;
    virtual bool GetUseTextTexture();
    virtual void SetUseTextTexture(bool use);
    virtual bool CanUseTextTexture();
    virtual double GetTextFactor() const;
    virtual void SetTextFactor(double factor);
    virtual void OffsetText(double dx, double dy);
    virtual void SetTextOffset(double x, double y);
    virtual bool GetTextOffset(double& x, double& y);
    virtual bool GetEnsureTextContrast();
    virtual void SetEnsureTextContrast(bool ensure);

    // Picture fill: names of the picture store's entries.
    virtual void SetPictureAndMask(const std::string& picture, const std::string& mask);
    virtual void SetPictureId(const std::string& picture);
    virtual std::string GetPictureId();
    virtual std::string GetPictureMaskId();
    virtual void SetPictureWrap(bool wrap);
    virtual bool GetPictureWrap();

    // Arrowheads: 1 none, 2 arrow, 3 ball, 4 area end.
    virtual int GetBeginArrowheadStyle();
    virtual int GetEndArrowheadStyle();
    virtual void SetBeginArrowheadStyle(int style);
    virtual void SetEndArrowheadStyle(int style);

    // Mementos.
    virtual std::unique_ptr<Memento> CreateTextMemento();
    virtual std::unique_ptr<Memento> CreatePositionMemento();
    virtual std::unique_ptr<Memento> CreateDisplayPropertiesMemento();
    virtual std::unique_ptr<Memento> CreateShapePropertiesMemento();
    virtual void RestoreTextMemento(Memento* memento);
    virtual void RestorePositionMemento(Memento* memento);
    virtual void RestoreDisplayPropertiesMemento(Memento* memento);
    virtual void RestoreShapePropertiesMemento(Memento* memento);
};

} // namespace DmData
