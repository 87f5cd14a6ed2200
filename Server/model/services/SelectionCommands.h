#pragma once
#include "Platform/richtext/Formats.h"
#include "Server/model/base/Line.h"
#include "Server/model/base/Vertex.h"
#include "Server/model/base/XYZ.h"

#include <memory>
#include <vector>

namespace DmView {
class Command;
} // namespace DmView

namespace DmData {

class Area;
class Scene;
class Color;
class Connector;
class DisplayItem;
class List;
class SelectionHolder;
class ShapeObjBase;
class Slide;

// Which of an item's colours a colour command sets.
enum class ColorKind { Fill, Line, Font };

// The undoable commands that the selection and its handles record. The
// editor installs its commands; while none are installed nothing is
// recorded (the changes themselves still happen).
class SelectionCommands {
public:
    virtual ~SelectionCommands() = default;

    // Over the selection's whole items.
    virtual std::unique_ptr<DmView::Command> MakeTranslate(SelectionHolder& selection,
                                                           const Vertex& vector) = 0;
    virtual std::unique_ptr<DmView::Command> MakeRotate(SelectionHolder& selection, const Line& axis,
                                                        double angle) = 0;
    // The axis in each item's own frame: pivot offsets along the right, up
    // and depth axes, axis weights of the right axis, up axis and -normal.
    virtual std::unique_ptr<DmView::Command> MakeRotateLocal(SelectionHolder& selection, const Vertex& pivot,
                                                             const Vertex& axis, double angle) = 0;
    virtual std::unique_ptr<DmView::Command> MakeResize(SelectionHolder& selection, int modeX, double factorX,
                                                        int modeY, double factorY, int modeZ,
                                                        double factorZ) = 0;
    // Over the items selected now (just pasted or duplicated).
    virtual std::unique_ptr<DmView::Command> MakePaste(SelectionHolder& selection) = 0;
    virtual std::unique_ptr<DmView::Command> MakeSetAdjustment(ShapeObjBase* shape, int index,
                                                               const XYZ& before, const XYZ& after) = 0;
    // Takes the ends.
    virtual std::unique_ptr<DmView::Command>
    MakeSetConnectorEnds(Connector* connector, std::vector<std::unique_ptr<Area>> ends) = 0;

    // Converts a linked slide into shapes with its current link settings;
    // null when the editor cannot.
    virtual std::unique_ptr<DmView::Command> MakeConvertSlide(SelectionHolder& selection, Slide* slide);
    // A character format for the selected items' texts, or, without a
    // selection, for the scene's default format of new text.
    virtual std::unique_ptr<DmView::Command> MakeCharFormat(SelectionHolder* selection, Scene* scene,
                                                            const RichText::CharFormat& format);
    virtual std::unique_ptr<DmView::Command> MakeParaFormat(SelectionHolder& selection,
                                                            const RichText::ParaFormat& format);

    // What the interaction states record; null when the editor has none.
    // One colour of the selected items.
    virtual std::unique_ptr<DmView::Command> MakeColor(SelectionHolder& selection, ColorKind kind,
                                                       const Color& color);
    // Blends one colour over the list's items, from the first to the last;
    // with a chosen item, its corresponding leaf in every list item.
    virtual std::unique_ptr<DmView::Command> MakeListColors(List& list, DisplayItem* chosen, ColorKind kind);

    // The installed commands; null when none are.
    static SelectionCommands* Get();
    static void Install(SelectionCommands* commands);
};

} // namespace DmData
