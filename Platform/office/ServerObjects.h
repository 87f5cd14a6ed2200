#pragma once
// Objects of the automation server, one class per object type.
#include "Platform/automation/DispatchException.h"
#include "Platform/office/AutomationServer.h"
#include "Platform/office/model/Formats.h"
#include "Platform/office/model/Text.h"
#include "Platform/office/model/Xml.h"
#include "Platform/office/package/OfficeError.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Office {

using Automation::CallKind;
using Automation::Variant;

// One member call as an object sees it.
struct Call {
    AutomationServer& server;
    const std::string& member;
    CallKind kind;
    const std::vector<Variant>& args;

    bool Get(const char* name) const { return kind == CallKind::Get && EqualNoCase(member, name); }
    bool Put(const char* name) const { return kind == CallKind::Put && EqualNoCase(member, name); }
    // A method; property reads with arguments (Item, Colors) count too.
    bool Method(const char* name) const { return kind != CallKind::Put && EqualNoCase(member, name); }
    const Variant& Arg(size_t i) const;
    bool Has(size_t i) const { return i < args.size() && !args[i].IsEmpty(); }
    // The value of a property write.
    const Variant& Value() const;
    Variant Object(std::shared_ptr<class ServerObject> object) const;
};

Variant Bool(bool v);
[[noreturn]] void Fail(const std::string& description);
[[noreturn]] void OutOfRange(int index, int count);
// The 0-based position an index argument (1 to count) names; raises out of range.
size_t ItemIndex(const Variant& index, int count);

class ServerObject {
public:
    virtual ~ServerObject() = default;
    virtual const char* TypeName() const = 0;
    // Answers a call; returns false when the member is unknown.
    virtual bool Invoke(const Call& call, Variant& result) = 0;
};

// An object whose member calls one function answers.
using CallHandler = std::function<bool(const Call&, Variant&)>;
std::shared_ptr<ServerObject> MakeObject(const char* type, CallHandler handler);

std::shared_ptr<ServerObject> MakeApplicationObject(std::shared_ptr<Application> app);
std::shared_ptr<ServerObject> MakeCommandBarsObject(std::shared_ptr<Application> app);
// A control of a bar or popup (`container`).
std::shared_ptr<ServerObject> MakeControlObject(std::shared_ptr<CommandBarItem> container,
                                                std::shared_ptr<CommandBarItem> control);
std::shared_ptr<ServerObject> MakePresentationObject(std::shared_ptr<Application> app,
                                                     std::shared_ptr<Presentation> presentation);
std::shared_ptr<ServerObject> MakeWindowObject(std::shared_ptr<Application> app,
                                               std::shared_ptr<DocumentWindow> window);
std::shared_ptr<ServerObject> MakeSelectionObject(std::shared_ptr<Application> app,
                                                  std::shared_ptr<DocumentWindow> window);
// A COMAddIn object: addIns[index] of the application.
std::shared_ptr<ServerObject> MakeAddInObject(std::shared_ptr<Application> app, size_t index);
std::shared_ptr<ServerObject> MakeSlideObject(std::shared_ptr<SlideBase> slide);
std::shared_ptr<ServerObject> MakeSlideRangeObject(std::vector<std::shared_ptr<SlideBase>> slides);
// The slide of a slide object (none for a master or layout).
std::vector<std::shared_ptr<SlideBase>> SlidesOf(const std::shared_ptr<ServerObject>& object);
std::shared_ptr<ServerObject> MakeShapeObject(std::shared_ptr<Shape> shape);
std::shared_ptr<ServerObject> MakeShapesObject(std::shared_ptr<SlideBase> slide);
std::shared_ptr<ServerObject> MakeShapeRangeObject(std::vector<std::shared_ptr<Shape>> shapes);
std::shared_ptr<ServerObject> MakeBackgroundObject(std::shared_ptr<SlideBase> slide);
std::shared_ptr<ServerObject> MakeFillObject(FormatTarget target);
std::shared_ptr<ServerObject> MakeColorObject(ColorSlot slot);
std::shared_ptr<ServerObject> MakeTextFrameObject(std::shared_ptr<Shape> shape);
// The table of a table frame: its rows, columns and the text of its cells
// (read only).
std::shared_ptr<ServerObject> MakeTableObject(std::shared_ptr<Shape> shape);
std::shared_ptr<ServerObject> MakeTextRangeObject(TextRange range);
// The tags of a shape, slide or presentation.
std::shared_ptr<ServerObject> MakeTagsObject(std::function<TagList()> store);
// Shape-level format objects (line, tags, picture format...) by member name.
bool InvokeShapeFormats(const std::shared_ptr<Shape>& shape, const Call& call, Variant& result);
// A colour object passed as an argument.
ColorSlot* ColorOf(const std::shared_ptr<ServerObject>& object);
std::shared_ptr<Shape> ShapeOf(const std::shared_ptr<ServerObject>& object);
// The shapes of a shape or shape range object.
std::vector<std::shared_ptr<Shape>> ShapesOf(const std::shared_ptr<ServerObject>& object);

} // namespace Office
