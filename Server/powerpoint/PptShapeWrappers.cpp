/*
 * Turns typed C++ calls on shapes, tags, nodes, animation and hyperlinks into named automation
 * calls on the presentation program's objects. Arguments are packed into variants,
 * PptObject::Invoke sends them, and the answer is either converted to a number or text, or wrapped
 * as another typed object. Control usually starts at a collection such as PptShapes, goes to a
 * PptShape, and on to the object that holds one group of its settings. The wrappers cache no
 * property values, so a getter asks the program again. Reads and method calls made through Invoke
 * wait for their answer, while property writes and tag changes are posted and may travel with a
 * call group.
 */
#include "Server/powerpoint/PptShapeWrappers.h"

#include "Server/powerpoint/PptFormatWrappers.h"
#include "Server/powerpoint/PptTextWrappers.h"

// Positions in the program's collections start at 1, so a loop runs from 1 to GetCount()
// inclusive; with three shapes the valid numbers are 1, 2 and 3. A position is not a lasting
// identity: deleting shape 1 makes the former shape 2 the new shape 1.
PptShape PptShapes::GetItem(long arg1) const {
    // The automation integer is 32 bits wide while long can be 64 on some platforms, hence the
    // explicit cast here and in the other integer arguments. Values must fit in 32 bits, or they
    // change before they reach the program.
    return PptShape(Wrap(Invoke("Item", Automation::CallKind::Call,
                                {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

// Looks the shape up by name. The argument's type picks the lookup: the text "3" asks for a shape
// named 3, whereas the number 3 asks for the third shape.
PptShape PptShapes::GetItem(const std::string& arg1) const {
    return PptShape(Wrap(Invoke("Item", Automation::CallKind::Call, {Automation::Variant::Text(arg1)})));
}

// Asks the program at each call. When deleting while looping, walk from the count down to 1 so
// that the positions still to be visited do not shift.
long PptShapes::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

// arg1 is the picture's file name. arg2 and arg3 are tri-state flags for linking to the file and
// for saving the picture in the document; the four floats are left, top, width and height in
// points, 72 to the inch. For example, (path, 0, -1, 72, 36, -1, -1) embeds the picture one inch
// from the left and half an inch from the top at its own size, as -1 leaves a dimension to the
// program.
PptShape PptShapes::AddPicture(const std::string& arg1, long arg2, long arg3, float arg4, float arg5,
                               float arg6, float arg7) const {
    // The argument list is positional, so its order must stay that of the program's method. The
    // floats are widened to double, which keeps their exact value.
    return PptShape(Wrap(
        Invoke("AddPicture", Automation::CallKind::Call,
               {Automation::Variant::Text(arg1), Automation::Variant::Long(static_cast<std::int32_t>(arg2)),
                Automation::Variant::Long(static_cast<std::int32_t>(arg3)), Automation::Variant::Double(arg4),
                Automation::Variant::Double(arg5), Automation::Variant::Double(arg6),
                Automation::Variant::Double(arg7)})));
}

// arg1 is the text orientation, not a coordinate; left, top, width and height follow in points.
// The answer is the new shape, so the caller can fill it without looking it up.
PptShape PptShapes::AddTextbox(long arg1, float arg2, float arg3, float arg4, float arg5) const {
    return PptShape(Wrap(Invoke("AddTextbox", Automation::CallKind::Call,
                                {Automation::Variant::Long(static_cast<std::int32_t>(arg1)),
                                 Automation::Variant::Double(arg2), Automation::Variant::Double(arg3),
                                 Automation::Variant::Double(arg4), Automation::Variant::Double(arg5)})));
}

// Gives a range even for a single position, so the result takes PptShapeRange's methods where
// GetItem's result takes PptShape's.
PptShapeRange PptShapes::GetRange(long arg1) const {
    return PptShapeRange(Wrap(Invoke("Range", Automation::CallKind::Call,
                                     {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

PptShapeRange PptShapes::GetRange(const std::string& arg1) const {
    return PptShapeRange(
        Wrap(Invoke("Range", Automation::CallKind::Call, {Automation::Variant::Text(arg1)})));
}

// With no index argument the program puts all the shapes of the collection into the range. The
// argument list must therefore stay empty; a placeholder value would be taken as an index.
PptShapeRange PptShapes::GetRange() const {
    return PptShapeRange(Wrap(Invoke("Range", Automation::CallKind::Call, {})));
}

// A tri-state number, not a C++ bool: true is -1 and false is 0. Test it against zero, since a
// comparison with 1 fails for a slide that has a title. The same holds for the other flags read as
// long below.
long PptShapes::GetHasTitle() const {
    return Invoke("HasTitle", Automation::CallKind::Get, {}).ToLong();
}

// Returns the title placeholder as a shape, unlike PptShape::GetTitle, which returns a text. Check
// GetHasTitle first, because the program has no object to give when the slide has no title.
PptShape PptShapes::GetTitle() const {
    return PptShape(Wrap(Invoke("Title", Automation::CallKind::Get, {})));
}

// A narrower view of the same slide: its positions count placeholders alone, so position 2 here
// need not be position 2 in PptShapes.
PptPlaceholders PptShapes::GetPlaceholders() const {
    return PptPlaceholders(Wrap(Invoke("Placeholders", Automation::CallKind::Get, {})));
}

// Inserts what the clipboard holds, so it depends on an earlier Copy and on nothing replacing the
// clipboard in between. The result is a range because one paste can bring in several shapes.
PptShapeRange PptShapes::Paste() const {
    return PptShapeRange(Wrap(Invoke("Paste", Automation::CallKind::Call, {})));
}

// arg1 uses the same numbering as PptShape::GetAutoShapeType, so a shape's kind can be read from
// one shape and used to create another. The rest is left, top, width and height in points.
PptShape PptShapes::AddShape(long arg1, float arg2, float arg3, float arg4, float arg5) const {
    return PptShape(Wrap(Invoke("AddShape", Automation::CallKind::Call,
                                {Automation::Variant::Long(static_cast<std::int32_t>(arg1)),
                                 Automation::Variant::Double(arg2), Automation::Variant::Double(arg3),
                                 Automation::Variant::Double(arg4), Automation::Variant::Double(arg5)})));
}

// Hands out an ordinary PptShape; a change made through it changes the slide's shape, not a copy.
PptShape PptPlaceholders::GetItem(long arg1) const {
    return PptShape(Wrap(Invoke("Item", Automation::CallKind::Call,
                                {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

long PptPlaceholders::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

// Counts the members of one group, which come from PptShape::GetGroupItems.
long PptGroupShapes::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

PptShape PptGroupShapes::GetItem(long arg1) const {
    return PptShape(Wrap(Invoke("Item", Automation::CallKind::Call,
                                {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

PptShape PptGroupShapes::GetItem(const std::string& arg1) const {
    return PptShape(Wrap(Invoke("Item", Automation::CallKind::Call, {Automation::Variant::Text(arg1)})));
}

// The position is counted within the range, not within the slide: in a range made of the slide's
// shapes 4 and 7, position 2 is shape 7.
PptShape PptShapeRange::GetItem(long arg1) const {
    return PptShape(Wrap(Invoke("Item", Automation::CallKind::Call,
                                {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

PptShape PptShapeRange::GetItem(const std::string& arg1) const {
    return PptShape(Wrap(Invoke("Item", Automation::CallKind::Call, {Automation::Variant::Text(arg1)})));
}

long PptShapeRange::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

// Removes the shapes but does not release this wrapper. IsEmpty() stays false afterwards although
// the shapes are gone, so the caller must stop using the wrapper or call Release().
void PptShapeRange::Delete() const {
    Invoke("Delete", Automation::CallKind::Call, {});
}

// arg1 is a factor, not a height: 0.5 turns a height of 100 points into 50 when scaling from the
// current size. arg2 is the tri-state flag that selects the original size as the base instead,
// which the program supports for pictures and embedded objects; arg3 selects the part of the shape
// that keeps its place.
void PptShapeRange::ScaleHeight(float arg1, long arg2, long arg3) const {
    Invoke("ScaleHeight", Automation::CallKind::Call,
           {Automation::Variant::Double(arg1), Automation::Variant::Long(static_cast<std::int32_t>(arg2)),
            Automation::Variant::Long(static_cast<std::int32_t>(arg3))});
}

void PptShapeRange::ScaleWidth(float arg1, long arg2, long arg3) const {
    Invoke("ScaleWidth", Automation::CallKind::Call,
           {Automation::Variant::Double(arg1), Automation::Variant::Long(static_cast<std::int32_t>(arg2)),
            Automation::Variant::Long(static_cast<std::int32_t>(arg3))});
}

// Dissolves the groups in the range and returns their former members. Continue with the returned
// range, since this one was made for groups that no longer exist.
PptShapeRange PptShapeRange::Ungroup() const {
    return PptShapeRange(Wrap(Invoke("Ungroup", Automation::CallKind::Call, {})));
}

// One write applies to the shapes of the range together, which saves a separate call for each of
// them. The same is true of the range's other setters.
void PptShapeRange::SetAutoShapeType(long arg1) const {
    Invoke("AutoShapeType", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

void PptShapeRange::SetHeight(float arg1) const {
    Invoke("Height", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

void PptShapeRange::SetLeft(float arg1) const {
    Invoke("Left", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

// Set this before the sizes when the order matters: with the ratio locked, a height write also
// changes the width. To give width and height independently, write 0 here first.
void PptShapeRange::SetLockAspectRatio(long arg1) const {
    Invoke("LockAspectRatio", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

void PptShapeRange::SetRotation(float arg1) const {
    Invoke("Rotation", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

void PptShapeRange::SetTop(float arg1) const {
    Invoke("Top", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

// Besides -1 and 0, a range whose shapes differ can answer -2 for mixed. A plain non-zero test
// would count that as visible.
long PptShapeRange::GetVisible() const {
    return Invoke("Visible", Automation::CallKind::Get, {}).ToLong();
}

void PptShapeRange::SetVisible(long arg1) const {
    Invoke("Visible", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

// The program's number is narrowed to float, matching the float that SetWidth takes.
float PptShapeRange::GetWidth() const {
    return Invoke("Width", Automation::CallKind::Get, {}).ToFloat();
}

void PptShapeRange::SetWidth(float arg1) const {
    Invoke("Width", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

// arg1 is a tri-state flag: non-zero replaces the current selection and zero adds to it. Selection
// belongs to the program's window, so the shapes' slide must be the one shown there.
void PptShapeRange::Select(long arg1) const {
    Invoke("Select", Automation::CallKind::Call,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptShapeRange::GetHasTextFrame() const {
    return Invoke("HasTextFrame", Automation::CallKind::Get, {}).ToLong();
}

// Goes through the clipboard shared with the user and with other programs, so it overwrites what
// was there. It is sent as a call that waits for its answer, which lets a following Paste rely on
// it.
void PptShapeRange::Copy() const {
    Invoke("Copy", Automation::CallKind::Call, {});
}

// As with the range, the wrapper and its copies keep their reference after the shape is deleted.
// Read whatever is still needed, such as the name or tags, beforehand.
void PptShape::Delete() const {
    Invoke("Delete", Automation::CallKind::Call, {});
}

void PptShape::ScaleHeight(float arg1, long arg2, long arg3) const {
    Invoke("ScaleHeight", Automation::CallKind::Call,
           {Automation::Variant::Double(arg1), Automation::Variant::Long(static_cast<std::int32_t>(arg2)),
            Automation::Variant::Long(static_cast<std::int32_t>(arg3))});
}

void PptShape::ScaleWidth(float arg1, long arg2, long arg3) const {
    Invoke("ScaleWidth", Automation::CallKind::Call,
           {Automation::Variant::Double(arg1), Automation::Variant::Long(static_cast<std::int32_t>(arg2)),
            Automation::Variant::Long(static_cast<std::int32_t>(arg3))});
}

// Makes sense for a group only. The members come back as a range and the group shape itself
// disappears, along with the settings it held as a group.
PptShapeRange PptShape::Ungroup() const {
    return PptShapeRange(Wrap(Invoke("Ungroup", Automation::CallKind::Call, {})));
}

// arg1 is a command, such as bring to front or send backward, and not a target position. To reach
// a given position, repeat a one-step command and read GetZOrderPosition after it.
void PptShape::ChangeZOrder(long arg1) const {
    Invoke("ZOrder", Automation::CallKind::Call,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

// Tells which preset outline the shape has. It answers a different question from GetType, whose
// numbers are a separate set, so the two results must not be compared.
long PptShape::GetAutoShapeType() const {
    return Invoke("AutoShapeType", Automation::CallKind::Get, {}).ToLong();
}

void PptShape::SetAutoShapeType(long arg1) const {
    Invoke("AutoShapeType", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

// Check this flag before calling GetConnectorFormat, which applies to connectors only.
long PptShape::GetConnector() const {
    return Invoke("Connector", Automation::CallKind::Get, {}).ToLong();
}

PptConnectorFormat PptShape::GetConnectorFormat() const {
    return PptConnectorFormat(Wrap(Invoke("ConnectorFormat", Automation::CallKind::Get, {})));
}

// Returns an object that refers to this shape's live fill; writes through it change the shape, and
// there is no step to assign it back.
PptFillFormat PptShape::GetFill() const {
    return PptFillFormat(Wrap(Invoke("Fill", Automation::CallKind::Get, {})));
}

// Valid for a group shape, which GetType identifies. For other shapes the program has no group
// members to return.
PptGroupShapes PptShape::GetGroupItems() const {
    return PptGroupShapes(Wrap(Invoke("GroupItems", Automation::CallKind::Get, {})));
}

float PptShape::GetHeight() const {
    return Invoke("Height", Automation::CallKind::Get, {}).ToFloat();
}

// In points. With the aspect ratio locked, a shape 200 wide and 100 high becomes 100 wide when the
// height is set to 50, so a width saved earlier has to be read again.
void PptShape::SetHeight(float arg1) const {
    Invoke("Height", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

// This wrapper reads the flip but offers no setter for it. Code that copies geometry by properties
// alone therefore does not carry the flip over.
long PptShape::GetHorizontalFlip() const {
    return Invoke("HorizontalFlip", Automation::CallKind::Get, {}).ToLong();
}

float PptShape::GetLeft() const {
    return Invoke("Left", Automation::CallKind::Get, {}).ToFloat();
}

// Measured in points from the slide's left edge. For a rotated shape it describes the frame before
// rotation, not the outermost visible corner.
void PptShape::SetLeft(float arg1) const {
    Invoke("Left", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

PptLineFormat PptShape::GetLine() const {
    return PptLineFormat(Wrap(Invoke("Line", Automation::CallKind::Get, {})));
}

long PptShape::GetLockAspectRatio() const {
    return Invoke("LockAspectRatio", Automation::CallKind::Get, {}).ToLong();
}

// Applies to later size changes and does not resize the shape by itself. Code that switches it off
// for a resize should save GetLockAspectRatio's number and write it back.
void PptShape::SetLockAspectRatio(long arg1) const {
    Invoke("LockAspectRatio", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

std::string PptShape::GetName() const {
    return Invoke("Name", Automation::CallKind::Get, {}).ToText();
}

// The name is also the key for the text form of GetItem, so a rename breaks lookups by the former
// name.
void PptShape::SetName(const std::string& arg1) const {
    Invoke("Name", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

std::string PptShape::GetAlternativeText() const {
    return Invoke("AlternativeText", Automation::CallKind::Get, {}).ToText();
}

void PptShape::SetAlternativeText(const std::string& arg1) const {
    Invoke("AlternativeText", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

// A descriptive text stored on the shape, kept apart from both its name and its alternative text.
std::string PptShape::GetTitle() const {
    return Invoke("Title", Automation::CallKind::Get, {}).ToText();
}

void PptShape::SetTitle(const std::string& arg1) const {
    Invoke("Title", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

PptShapeNodes PptShape::GetNodes() const {
    return PptShapeNodes(Wrap(Invoke("Nodes", Automation::CallKind::Get, {})));
}

float PptShape::GetRotation() const {
    return Invoke("Rotation", Automation::CallKind::Get, {}).ToFloat();
}

// An absolute angle in degrees, not a turn added to the present one: writing 30 twice leaves 30.
// To turn by 30, add it to GetRotation's result.
void PptShape::SetRotation(float arg1) const {
    Invoke("Rotation", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

PptPictureFormat PptShape::GetPictureFormat() const {
    return PptPictureFormat(Wrap(Invoke("PictureFormat", Automation::CallKind::Get, {})));
}

PptShadowFormat PptShape::GetShadow() const {
    return PptShadowFormat(Wrap(Invoke("Shadow", Automation::CallKind::Get, {})));
}

// Call GetHasTextFrame first; pictures and lines, for instance, can be without a text frame.
PptTextFrame PptShape::GetTextFrame() const {
    return PptTextFrame(Wrap(Invoke("TextFrame", Automation::CallKind::Get, {})));
}

PptThreeDFormat PptShape::GetThreeD() const {
    return PptThreeDFormat(Wrap(Invoke("ThreeD", Automation::CallKind::Get, {})));
}

float PptShape::GetTop() const {
    return Invoke("Top", Automation::CallKind::Get, {}).ToFloat();
}

void PptShape::SetTop(float arg1) const {
    Invoke("Top", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

long PptShape::GetType() const {
    return Invoke("Type", Automation::CallKind::Get, {}).ToLong();
}

long PptShape::GetVerticalFlip() const {
    return Invoke("VerticalFlip", Automation::CallKind::Get, {}).ToLong();
}

// Zero means hidden. A hidden shape still belongs to its collection, so it is included in GetCount
// and can be reached by position.
long PptShape::GetVisible() const {
    return Invoke("Visible", Automation::CallKind::Get, {}).ToLong();
}

void PptShape::SetVisible(long arg1) const {
    Invoke("Visible", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

float PptShape::GetWidth() const {
    return Invoke("Width", Automation::CallKind::Get, {}).ToFloat();
}

void PptShape::SetWidth(float arg1) const {
    Invoke("Width", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

// Position 1 is the rearmost shape. The number moves when other shapes are added, removed or
// reordered, so use GetId to recognize a shape again.
long PptShape::GetZOrderPosition() const {
    return Invoke("ZOrderPosition", Automation::CallKind::Get, {}).ToLong();
}

// Ask for it on placeholders only; PptPlaceholders gives shapes for which it applies.
PptPlaceholderFormat PptShape::GetPlaceholderFormat() const {
    return PptPlaceholderFormat(Wrap(Invoke("PlaceholderFormat", Automation::CallKind::Get, {})));
}

PptAnimationSettings PptShape::GetAnimationSettings() const {
    return PptAnimationSettings(Wrap(Invoke("AnimationSettings", Automation::CallKind::Get, {})));
}

PptActionSettings PptShape::GetActionSettings() const {
    return PptActionSettings(Wrap(Invoke("ActionSettings", Automation::CallKind::Get, {})));
}

// Tags are name and text pairs saved with the shape. They suit data that must survive saving,
// which values held in these wrappers do not.
PptTags PptShape::GetTags() const {
    return PptTags(Wrap(Invoke("Tags", Automation::CallKind::Get, {})));
}

void PptShape::Copy() const {
    Invoke("Copy", Automation::CallKind::Call, {});
}

void PptShape::Select(long arg1) const {
    Invoke("Select", Automation::CallKind::Call,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptShape::GetHasTextFrame() const {
    return Invoke("HasTextFrame", Automation::CallKind::Get, {}).ToLong();
}

// arg1 is the output path and arg2 the number of the picture format; arg3 and arg4 are the scale
// width and height, and arg5 is the mode that says how to interpret them. The call waits for its
// answer, since the caller usually reads the written file next.
void PptShape::Export(const std::string& arg1, long arg2, long arg3, long arg4, long arg5) const {
    Invoke("Export", Automation::CallKind::Call,
           {Automation::Variant::Text(arg1), Automation::Variant::Long(static_cast<std::int32_t>(arg2)),
            Automation::Variant::Long(static_cast<std::int32_t>(arg3)),
            Automation::Variant::Long(static_cast<std::int32_t>(arg4)),
            Automation::Variant::Long(static_cast<std::int32_t>(arg5))});
}

PptAdjustments PptShape::GetAdjustments() const {
    return PptAdjustments(Wrap(Invoke("Adjustments", Automation::CallKind::Get, {})));
}

// Identifies the shape within its slide and stays the same when the shape is renamed or reordered.
// It is not a position and cannot be passed to GetItem.
long PptShape::GetId() const {
    return Invoke("Id", Automation::CallKind::Get, {}).ToLong();
}

// The role of the placeholder, such as title or body, in numbering distinct from that of
// PptShape::GetType.
long PptPlaceholderFormat::GetType() const {
    return Invoke("Type", Automation::CallKind::Get, {}).ToLong();
}

// A missing tag gives an empty text rather than a failure, so the result cannot tell a missing tag
// from one with an empty value.
std::string PptTags::GetItem(const std::string& arg1) const {
    return Invoke("Item", Automation::CallKind::Call, {Automation::Variant::Text(arg1)}).ToText();
}

// The cut is passed along with the call instead of being made on a full text here. With bytes at
// 64, a value of 5000 bytes yields its first 64, enough to check how a large tag begins. The limit
// counts bytes, not characters.
std::string PptTags::GetItemStart(const std::string& arg1, std::uint32_t bytes) const {
    return InvokeTextStart("Item", {Automation::Variant::Text(arg1)}, bytes);
}

long PptTags::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

// Adding a name that is already there replaces its value, so no Delete is needed first. Nothing
// reads the answer, so the call is posted and many tags can go in one call group.
void PptTags::Add(const std::string& arg1, const std::string& arg2) const {
    Post("Add", {Automation::Variant::Text(arg1), Automation::Variant::Text(arg2)});
}

// Removes by name, yet the positions used by GetNameAt and GetValueAt close up behind it. Collect
// the names first, or walk down from GetCount.
void PptTags::Delete(const std::string& arg1) const {
    Post("Delete", {Automation::Variant::Text(arg1)});
}

// Used with GetValueAt to list unknown tags: the same position from 1 to GetCount gives a name and
// its value. The pair matches only while no tag is added or deleted between the two calls.
std::string PptTags::GetNameAt(long arg1) const {
    return Invoke("Name", Automation::CallKind::Call,
                  {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})
        .ToText();
}

std::string PptTags::GetValueAt(long arg1) const {
    return Invoke("Value", Automation::CallKind::Call,
                  {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})
        .ToText();
}

// The item here is a property that takes an index, hence the Get kind together with an argument;
// the other collections' Item members use Call. The meaning and range of the number depend on the
// shape's outline.
float PptAdjustments::GetItem(long arg1) const {
    return Invoke("Item", Automation::CallKind::Get,
                  {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})
        .ToFloat();
}

// Bounds the positions for GetItem. It can be 0, for a shape with no adjustment handles.
long PptAdjustments::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

// A node is a corner or control point of a freeform outline, found by its position from 1.
PptShapeNode PptShapeNodes::GetItem(long arg1) const {
    return PptShapeNode(Wrap(Invoke("Item", Automation::CallKind::Call,
                                    {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

PptShapeNode PptShapeNodes::GetItem(const std::string& arg1) const {
    return PptShapeNode(Wrap(Invoke("Item", Automation::CallKind::Call, {Automation::Variant::Text(arg1)})));
}

long PptShapeNodes::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

// Later nodes move down by one: after deleting node 2 of 5, the former node 3 is node 2 and the
// count is 4.
void PptShapeNodes::Delete(long arg1) const {
    Invoke("Delete", Automation::CallKind::Call,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

// Adds after node arg1. arg2 is the segment type, arg3 the editing type, and the floats are three
// x, y pairs in points. A straight segment uses the first pair only, while a curve with corner
// editing uses all three as two control points and an end point.
void PptShapeNodes::Insert(long arg1, long arg2, long arg3, float arg4, float arg5, float arg6, float arg7,
                           float arg8, float arg9) const {
    // The nine values are sent even when the segment needs only one pair, so the caller must
    // supply numbers for the unused ones.
    Invoke("Insert", Automation::CallKind::Call,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1)),
            Automation::Variant::Long(static_cast<std::int32_t>(arg2)),
            Automation::Variant::Long(static_cast<std::int32_t>(arg3)), Automation::Variant::Double(arg4),
            Automation::Variant::Double(arg5), Automation::Variant::Double(arg6),
            Automation::Variant::Double(arg7), Automation::Variant::Double(arg8),
            Automation::Variant::Double(arg9)});
}

// Changes how the curve passes through the node, which can move the control points beside it. Read
// positions again afterwards.
void PptShapeNodes::SetEditingType(long arg1, long arg2) const {
    Invoke("SetEditingType", Automation::CallKind::Call,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1)),
            Automation::Variant::Long(static_cast<std::int32_t>(arg2))});
}

// Takes the new place of node arg1 as x and y in points. Neighbouring nodes may move with it,
// depending on the node's editing type.
void PptShapeNodes::SetPosition(long arg1, float arg2, float arg3) const {
    Invoke("SetPosition", Automation::CallKind::Call,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1)), Automation::Variant::Double(arg2),
            Automation::Variant::Double(arg3)});
}

// Switching between line and curve can add or remove control points, so both the count and the
// later positions may differ after the call.
void PptShapeNodes::SetSegmentType(long arg1, long arg2) const {
    Invoke("SetSegmentType", Automation::CallKind::Call,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1)),
            Automation::Variant::Long(static_cast<std::int32_t>(arg2))});
}

// The one getter here that returns the variant unconverted: the answer is an array holding the
// node's x and y, not a single number, and the caller has to unpack it.
Automation::Variant PptShapeNode::GetPoints() const {
    return Invoke("Points", Automation::CallKind::Get, {});
}

long PptShapeNode::GetSegmentType() const {
    return Invoke("SegmentType", Automation::CallKind::Get, {}).ToLong();
}

PptColorFormat PptAnimationSettings::GetDimColor() const {
    return PptColorFormat(Wrap(Invoke("DimColor", Automation::CallKind::Get, {})));
}

PptSoundEffect PptAnimationSettings::GetSoundEffect() const {
    return PptSoundEffect(Wrap(Invoke("SoundEffect", Automation::CallKind::Get, {})));
}

long PptAnimationSettings::GetEntryEffect() const {
    return Invoke("EntryEffect", Automation::CallKind::Get, {}).ToLong();
}

void PptAnimationSettings::SetEntryEffect(long arg1) const {
    Invoke("EntryEffect", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptAnimationSettings::GetAfterEffect() const {
    return Invoke("AfterEffect", Automation::CallKind::Get, {}).ToLong();
}

void PptAnimationSettings::SetAfterEffect(long arg1) const {
    Invoke("AfterEffect", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

// Position in the slide's animation sequence, counted from 1. Moving one shape shifts others, so
// read their numbers again after a write.
long PptAnimationSettings::GetAnimationOrder() const {
    return Invoke("AnimationOrder", Automation::CallKind::Get, {}).ToLong();
}

void PptAnimationSettings::SetAnimationOrder(long arg1) const {
    Invoke("AnimationOrder", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptAnimationSettings::GetAdvanceMode() const {
    return Invoke("AdvanceMode", Automation::CallKind::Get, {}).ToLong();
}

// Chooses between advancing on a click and after a time. SetAdvanceTime has an effect only in the
// timed mode, so set both for a timed start.
void PptAnimationSettings::SetAdvanceMode(long arg1) const {
    Invoke("AdvanceMode", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

float PptAnimationSettings::GetAdvanceTime() const {
    return Invoke("AdvanceTime", Automation::CallKind::Get, {}).ToFloat();
}

// A delay in seconds; fractions are allowed, as 1.5 shows by passing through float and double
// unchanged.
void PptAnimationSettings::SetAdvanceTime(float arg1) const {
    Invoke("AdvanceTime", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

// Settings for a sound or movie shape. They hang under the animation settings, so a caller reaches
// them from a shape in two steps.
PptPlaySettings PptAnimationSettings::GetPlaySettings() const {
    return PptPlaySettings(Wrap(Invoke("PlaySettings", Automation::CallKind::Get, {})));
}

long PptAnimationSettings::GetTextLevelEffect() const {
    return Invoke("TextLevelEffect", Automation::CallKind::Get, {}).ToLong();
}

void PptAnimationSettings::SetTextLevelEffect(long arg1) const {
    Invoke("TextLevelEffect", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptAnimationSettings::GetTextUnitEffect() const {
    return Invoke("TextUnitEffect", Automation::CallKind::Get, {}).ToLong();
}

void PptAnimationSettings::SetTextUnitEffect(long arg1) const {
    Invoke("TextUnitEffect", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptAnimationSettings::GetAnimate() const {
    return Invoke("Animate", Automation::CallKind::Get, {}).ToLong();
}

// The main switch of the shape's animation; the detailed effects set on this object show only
// while it is on.
void PptAnimationSettings::SetAnimate(long arg1) const {
    Invoke("Animate", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptAnimationSettings::GetAnimateBackground() const {
    return Invoke("AnimateBackground", Automation::CallKind::Get, {}).ToLong();
}

void PptAnimationSettings::SetAnimateBackground(long arg1) const {
    Invoke("AnimateBackground", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptAnimationSettings::GetAnimateTextInReverse() const {
    return Invoke("AnimateTextInReverse", Automation::CallKind::Get, {}).ToLong();
}

void PptAnimationSettings::SetAnimateTextInReverse(long arg1) const {
    Invoke("AnimateTextInReverse", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptAnimationSettings::GetChartUnitEffect() const {
    return Invoke("ChartUnitEffect", Automation::CallKind::Get, {}).ToLong();
}

void PptAnimationSettings::SetChartUnitEffect(long arg1) const {
    Invoke("ChartUnitEffect", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

std::string PptPlaySettings::GetActionVerb() const {
    return Invoke("ActionVerb", Automation::CallKind::Get, {}).ToText();
}

void PptPlaySettings::SetActionVerb(const std::string& arg1) const {
    Invoke("ActionVerb", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

long PptPlaySettings::GetHideWhileNotPlaying() const {
    return Invoke("HideWhileNotPlaying", Automation::CallKind::Get, {}).ToLong();
}

void PptPlaySettings::SetHideWhileNotPlaying(long arg1) const {
    Invoke("HideWhileNotPlaying", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptPlaySettings::GetLoopUntilStopped() const {
    return Invoke("LoopUntilStopped", Automation::CallKind::Get, {}).ToLong();
}

// A tri-state flag: write -1 for on and 0 for off, the same values the getter returns.
void PptPlaySettings::SetLoopUntilStopped(long arg1) const {
    Invoke("LoopUntilStopped", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptPlaySettings::GetPauseAnimation() const {
    return Invoke("PauseAnimation", Automation::CallKind::Get, {}).ToLong();
}

void PptPlaySettings::SetPauseAnimation(long arg1) const {
    Invoke("PauseAnimation", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptPlaySettings::GetPlayOnEntry() const {
    return Invoke("PlayOnEntry", Automation::CallKind::Get, {}).ToLong();
}

void PptPlaySettings::SetPlayOnEntry(long arg1) const {
    Invoke("PlayOnEntry", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptPlaySettings::GetRewindMovie() const {
    return Invoke("RewindMovie", Automation::CallKind::Get, {}).ToLong();
}

void PptPlaySettings::SetRewindMovie(long arg1) const {
    Invoke("RewindMovie", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

// A number of slides, unlike the neighbouring flags, so -1 and 0 must not be read as true and
// false here.
long PptPlaySettings::GetStopAfterSlides() const {
    return Invoke("StopAfterSlides", Automation::CallKind::Get, {}).ToLong();
}

void PptPlaySettings::SetStopAfterSlides(long arg1) const {
    Invoke("StopAfterSlides", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

std::string PptSoundEffect::GetName() const {
    return Invoke("Name", Automation::CallKind::Get, {}).ToText();
}

// Selects the sound by its name. The object is shared in kind by animations and click actions, and
// the write affects only the owner it was obtained from.
void PptSoundEffect::SetName(const std::string& arg1) const {
    Invoke("Name", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

long PptSoundEffect::GetType() const {
    return Invoke("Type", Automation::CallKind::Get, {}).ToLong();
}

void PptSoundEffect::SetType(long arg1) const {
    Invoke("Type", Automation::CallKind::Put, {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

// The index is an event rather than a list position: 1 is the mouse click and 2 is the pointer
// passing over the shape. Each has its own action, so changing one leaves the other as it was.
PptActionSetting PptActionSettings::GetItem(long arg1) const {
    return PptActionSetting(Wrap(Invoke("Item", Automation::CallKind::Call,
                                        {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

long PptActionSettings::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

long PptActionSetting::GetAction() const {
    return Invoke("Action", Automation::CallKind::Get, {}).ToLong();
}

// Picks the kind of action, while Run, SlideShowName and the hyperlink hold its details. A detail
// takes effect only with the matching kind.
void PptActionSetting::SetAction(long arg1) const {
    Invoke("Action", Automation::CallKind::Put, {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

std::string PptActionSetting::GetActionVerb() const {
    return Invoke("ActionVerb", Automation::CallKind::Get, {}).ToText();
}

void PptActionSetting::SetActionVerb(const std::string& arg1) const {
    Invoke("ActionVerb", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

long PptActionSetting::GetAnimateAction() const {
    return Invoke("AnimateAction", Automation::CallKind::Get, {}).ToLong();
}

void PptActionSetting::SetAnimateAction(long arg1) const {
    Invoke("AnimateAction", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

std::string PptActionSetting::GetRun() const {
    return Invoke("Run", Automation::CallKind::Get, {}).ToText();
}

// Names the program or macro to start; which of them the text means follows from the action kind.
void PptActionSetting::SetRun(const std::string& arg1) const {
    Invoke("Run", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

std::string PptActionSetting::GetSlideShowName() const {
    return Invoke("SlideShowName", Automation::CallKind::Get, {}).ToText();
}

void PptActionSetting::SetSlideShowName(const std::string& arg1) const {
    Invoke("SlideShowName", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

// Gives the live link of this one event, so an address written through it applies to the click or
// the pointer event it was asked for, not to both.
PptHyperlink PptActionSetting::GetHyperlink() const {
    return PptHyperlink(Wrap(Invoke("Hyperlink", Automation::CallKind::Get, {})));
}

PptSoundEffect PptActionSetting::GetSoundEffect() const {
    return PptSoundEffect(Wrap(Invoke("SoundEffect", Automation::CallKind::Get, {})));
}

std::string PptHyperlink::GetAddress() const {
    return Invoke("Address", Automation::CallKind::Get, {}).ToText();
}

// The target outside the presentation, such as a file or web address. A place within the target
// goes into the sub-address, so a link can need both writes.
void PptHyperlink::SetAddress(const std::string& arg1) const {
    Invoke("Address", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

std::string PptHyperlink::GetSubAddress() const {
    return Invoke("SubAddress", Automation::CallKind::Get, {}).ToText();
}

// With an empty main address the sub-address refers to a place in this presentation.
void PptHyperlink::SetSubAddress(const std::string& arg1) const {
    Invoke("SubAddress", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

std::string PptHyperlink::GetEmailSubject() const {
    return Invoke("EmailSubject", Automation::CallKind::Get, {}).ToText();
}

// Relevant to mail links only; it is kept separately so that callers need not build it into the
// address.
void PptHyperlink::SetEmailSubject(const std::string& arg1) const {
    Invoke("EmailSubject", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

std::string PptHyperlink::GetScreenTip() const {
    return Invoke("ScreenTip", Automation::CallKind::Get, {}).ToText();
}

void PptHyperlink::SetScreenTip(const std::string& arg1) const {
    Invoke("ScreenTip", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

std::string PptHyperlink::GetTextToDisplay() const {
    return Invoke("TextToDisplay", Automation::CallKind::Get, {}).ToText();
}

// Changes the visible text of a link placed on text. A link on a whole shape has no such text, so
// this applies to text links only.
void PptHyperlink::SetTextToDisplay(const std::string& arg1) const {
    Invoke("TextToDisplay", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}
