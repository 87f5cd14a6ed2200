// The scene's description text: writing, loading and reading one Scene
// element.
#include "Server/model/Context.h"
#include "Server/model/DescriptionLimits.h"
#include "Server/model/DisplayItem.h"
#include "Server/model/Group.h"
#include "Server/model/ItemReaderRegistry.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Reporter.h"
#include "Server/model/Scene.h"
#include "Server/model/SceneDocumentXml.h"
#include "Server/model/WaitCursor.h"
#include "Server/model/base/CNumber.h"
#include "Server/model/base/Color.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/base/XmlHelpers.h"
#include "Server/model/services/EditorInterfaces.h"
#include "Server/model/services/SceneChart.h"
#include "Server/powerpoint/PPHelperGeometry.h"
#include "Server/shapes/Connector.h"
#include "Server/shapes/FreeformShape.h"
#include "Server/shapes/TextBox.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>

namespace DmData {

namespace {

// These names are shared by SaveDocumentXml, ReadXml and ReadItems. ReadItems also uses the scene
// child names to tell the scene's own settings from items, so a new settings element under the
// scene has to be added to its list as well, or it is looked up as an item and, without a reader,
// kept as an unread element.
constexpr std::string_view ChartElementName = "Chart";
constexpr std::string_view CameraElement = "Camera";
constexpr std::string_view BaseCameraElement = "BaseCamera";
constexpr std::string_view AnimationEffectElement = "AnimationEffect";
constexpr std::string_view DefaultTextFormatElement = "DefaultTextFormat";
constexpr std::string_view DefaultShapePropertiesElement = "DefaultShapeProperties";
constexpr std::string_view DefaultConnectorPropertiesElement = "DefaultConnectorProperties";

constexpr std::string_view AutosizeAttr = "autosize";
constexpr std::string_view BackgroundColorAttr = "backgroundColor";
constexpr std::string_view TransparentBackgroundAttr = "hasTransparentBackground";
constexpr std::string_view PreDataVersion132Attr = "_preDataVersion_1_32_combinedViewport";
constexpr std::string_view FrameLeftAttr = "frameLeft";
constexpr std::string_view FrameTopAttr = "frameTop";
constexpr std::string_view ScaleXAttr = "scaleX";
constexpr std::string_view ScaleYAttr = "scaleY";
constexpr std::string_view FrameWidthAttr = "frameWidth";
constexpr std::string_view FrameHeightAttr = "frameHeight";
constexpr std::string_view PortraitAttr = "frameOrientationIsPortrait";
constexpr std::string_view AmbientLightAttr = "ambientLightStrength";
constexpr std::string_view LightDirectionXAttr = "lightDirectionX";
constexpr std::string_view LightDirectionYAttr = "lightDirectionY";
constexpr std::string_view LightDirectionZAttr = "lightDirectionZ";
constexpr std::string_view ContainsListAttr = "containsList";
constexpr std::string_view ContainsPictureAttr = "containsPicture";
constexpr std::string_view ContainsSlideReferenceAttr = "containsSlideReference";
constexpr std::string_view ItemIdAttr = "id";

// Indexed by light number, in step with LightDirectionAttrs; SaveDocumentXml and ReadXml both pass
// the two entries of one index to WriteLight and ReadLight, so the order of the tables ties an
// attribute to its light.
constexpr std::string_view LightStrengthAttrs[Scene::LightCount] = {"light1Strength", "light2Strength",
                                                                    "light3Strength", "light4Strength"};
constexpr std::string_view LightDirectionAttrs[Scene::LightCount] = {"light1Direction", "light2Direction",
                                                                     "light3Direction", "light4Direction"};

// Ids read from a description stay below this, so that the next id never
// overflows.
constexpr int MaxReadItemId = 1 << 30;

// A scheme-based color carries two RGB values, the one it resolves to now and the one stored with
// it. A difference means the scheme no longer gives what it gave when the color was stored; a
// color not based on a scheme does not count as changed.
bool ChangedSchemeColor(const Color& color) {
    return color.IsSchemeBased() && color.GetRgb() != color.GetStoredRgb();
}

// Turns an id link into a group pointer. The id -1 stands for no link; an id that is not among the
// active items, or that belongs to something other than a group, gives null as well, so callers
// treat a dangling link like a missing one.
Group* ActiveGroupOf(const Scene& scene, int id) {
    if (id == -1)
        return nullptr;
    DisplayItem* item = scene.FindItem(id);
    return item && item->IsGroup() ? dynamic_cast<Group*>(item) : nullptr;
}

// Whether following the links (parent or last group) from the group comes
// back to it.
template <typename Link> bool LinksBackTo(const Scene& scene, Group* start, Link link, std::size_t bound) {
    // The walk can run into a circle that does not contain start and would then go round for good,
    // so it stops after bound + 1 steps and answers false. That is enough for LinkReadItems, which
    // asks the same question for the members of that other circle too.
    DisplayItem* current = start;
    for (std::size_t step = 0; step <= bound; ++step) {
        Group* next = ActiveGroupOf(scene, link(current));
        if (!next)
            return false;
        if (next == start)
            return true;
        current = next;
    }
    return false;
}

} // namespace

// ---- free helpers ----

std::string MakeEmptyDocumentXml() {
    // The fixed text has 62 characters and two 32-bit ints need at most 11 each, so with the
    // terminator the result takes 85 of the 96 bytes. The element names are spelled out here, so a
    // change to RootElementName or SceneElementName has to be made in this string too.
    char text[96];
    std::snprintf(text, sizeof text, "<Dioramix majorVersion='%d' minorVersion='%d'><Scene /></Dioramix>",
                  DescriptionMajorVersion, DescriptionMinorVersion);
    return text;
}

bool IsSceneElement(const XmlElement& element) {
    return element && element.NameIsNoCase(SceneElementName);
}

// Parses the whole text and looks at the root's direct children only, taking the first that
// matches without regard to case. Empty text, text that does not parse, a different root and a
// root without a scene all come back as an empty element, which callers test as false.
XmlElement FindSceneElement(std::string_view text) {
    if (text.empty())
        return XmlElement();
    XmlDocument document;
    if (!LoadXmlIntoDocument(document, text))
        return XmlElement();
    const XmlElement root = document.DocumentElement();
    if (!root || !root.NameIsNoCase(RootElementName))
        return XmlElement();
    for (const XmlElement& child : root.ChildElements())
        if (IsSceneElement(child))
            return child;
    return XmlElement();
}

// Answers from the text alone, without loading a Scene. Text without a readable scene element
// gives false, the same value ReadXml uses when the attribute is absent.
bool GetAutosizeFromXml(std::string_view text) {
    const XmlElement scene = FindSceneElement(text);
    return scene && GetAttributeBool(scene, AutosizeAttr, false);
}

void ShowDescriptionMessage(unsigned id) {
    DmControl::GetMessageBoxService().ShowMessage(DmControl::LoadResourceString(id), DmControl::MbOk);
}

// Has three kinds of result. A missing attribute gives -1, which LoadDocumentXml reports as an
// earlier version; a number is returned, clamped to an int's limits when it does not fit, so
// 9999999999 becomes INT_MAX and counts as a later version; text that is no finite number gives
// nullopt after the user has been told here, so the caller must not show a second message.
std::optional<int> ReadMajorVersion(const XmlElement& root) {
    const std::optional<std::string_view> text = root.GetAttribute(MajorVersionAttr);
    if (!text)
        return -1;
    if (const std::optional<int> major = XmlTextToInt(*text))
        return major;
    // A number too large for one: far later, or far earlier.
    if (const std::optional<double> number = XmlTextToDouble(*text); number && std::isfinite(*number))
        return *number > 0 ? INT_MAX : INT_MIN;
    std::string message = DmControl::LoadResourceString(MsgVersionNotANumber);
    // At most 40 characters of the attribute go into the message, so a very long value cannot
    // swell the box.
    if (const std::size_t at = message.find("%s"); at != std::string::npos)
        message.replace(at, 2, text->substr(0, 40));
    DmControl::GetMessageBoxService().ShowMessage(message, DmControl::MbOk);
    return std::nullopt;
}

// ---- lights ----

void Scene::ReadLight(const XmlElement& element, int light, std::string_view strengthName,
                      std::string_view directionName) {
    // The light's present strength is the fallback, so a missing attribute changes nothing.
    // ReadXml depends on this: it calls SetDefaults first and lets absent attributes keep those
    // values.
    SetLightStrength(light, GetAttributeDouble(element, strengthName, GetLightStrength(light)));
    const std::string text = GetAttributeString(element, directionName, "");
    std::vector<std::string> pieces;
    std::string piece;
    // The comma added at the end flushes the last piece, and empty pieces are skipped, so commas,
    // blanks and newlines may be mixed or repeated: "0, -0.4 1" gives the pieces 0, -0.4 and 1.
    for (char c : text + ",") {
        if (c == ',' || c == ' ' || c == '\n') {
            if (!piece.empty())
                pieces.push_back(std::move(piece));
            piece.clear();
        } else {
            piece += c;
        }
    }
    // A direction with more or fewer than three numbers is ignored as a whole, and the light keeps
    // the direction it had.
    if (pieces.size() != 3)
        return;
    // The C library's reading of each piece, in the C locale.
    double values[3];
    for (int i = 0; i < 3; ++i)
        values[i] = StrToDouble(pieces[i]);
    SetLightDirection(light, values[0], values[1], values[2]);
}

void Scene::WriteLight(XmlElement& element, int light, std::string_view strengthName,
                       std::string_view directionName) const {
    const double strength = GetLightStrength(light);
    SetAttributeDouble(element, strengthName, strength);
    // The direction is written for a light whose strength is not zero. One at strength 0 comes
    // back with the direction that SetDefaults gave it, except light 0, whose direction is also
    // saved in the three separate X, Y and Z attributes.
    if (strength < 0.0 || strength > 0.0) {
        double x, y, z;
        GetLightDirection(light, x, y, z);
        SetAttributeTriple(element, directionName, x, y, z);
    }
}

// ---- writing ----

std::string Scene::SaveDocumentXml(const TargetFrame& target) {
    // Builds the document as root, then chart, then scene, with the scene's attributes before its
    // child elements. Setters ending in IfNot leave an attribute out when it equals the given
    // default, so that default has to agree with what ReadXml assumes for a missing attribute;
    // changing one side alone alters what existing descriptions mean.
    XmlDocument document;
    XmlElement root = document.CreateElement(RootElementName);
    SetAttributeInt(root, MajorVersionAttr, DescriptionMajorVersion);
    SetAttributeInt(root, MinorVersionAttr, DescriptionMinorVersion);
    document.AppendChild(root);
    if (chart_)
        root.AppendChild(chart_->WriteXml(document, ChartElementName));

    XmlElement scene = root.AppendChild(document.CreateElement(SceneElementName));
    SetAttributeBoolIfNot(scene, AutosizeAttr, autosize_, false);
    if (hasBackgroundColor_)
        SetAttributeColor(scene, BackgroundColorAttr, backgroundColor_);
    SetAttributeBoolIfNot(scene, TransparentBackgroundAttr, transparentBackground_, true);
    SetAttributeBoolIfNot(scene, PreDataVersion132Attr, preDataVersion132CombinedViewport_, false);
    if (target.has) {
        SetAttributeDouble(scene, FrameLeftAttr, target.left);
        SetAttributeDouble(scene, FrameTopAttr, target.top);
        // A frame without a width or a height is saved by its position alone. ReadXml makes the
        // same test before it works out a scale, since a zero size gives it nothing to divide by.
        if (target.width != 0.0 && target.height != 0.0) {
            SetAttributeDoubleIfNot(scene, ScaleXAttr, scaleX_, 1.0);
            SetAttributeDoubleIfNot(scene, ScaleYAttr, scaleY_, 1.0);
            SetAttributeDouble(scene, FrameWidthAttr, target.width);
            SetAttributeDouble(scene, FrameHeightAttr, target.height);
            SetAttributeDouble(scene, PortraitAttr, PPHelper::GetSlideOrientation() ? 1.0 : 0.0);
        }
    }
    SetAttributeDoubleIfNot(scene, AmbientLightAttr, ambientLightStrength_, 0.75);
    for (int light = 0; light < LightCount; ++light)
        WriteLight(scene, light, LightStrengthAttrs[light], LightDirectionAttrs[light]);
    SetAttributeDoubleIfNot(scene, LightDirectionXAttr, lightDirection_[0][0], 0.0);
    SetAttributeDoubleIfNot(scene, LightDirectionYAttr, lightDirection_[0][1], -0.4);
    SetAttributeDoubleIfNot(scene, LightDirectionZAttr, lightDirection_[0][2], 1.0);
    // These three flags are derived from the content at the time of saving. ReadXml does not read
    // them back, so they describe the scene to other readers of the text and set no state.
    SetAttributeBoolIfNot(scene, ContainsListAttr, GetList() != nullptr, false);
    SetAttributeBoolIfNot(scene, ContainsPictureAttr, ContainsPicture(), false);
    SetAttributeBoolIfNot(scene, ContainsSlideReferenceAttr, ContainsSlideReference(), false);

    scene.AppendChild(camera_.WriteXml(document, CameraElement));
    scene.AppendChild(baseCamera_.WriteXml(document, BaseCameraElement));
    if (animationEffect_.IsEnabled())
        scene.AppendChild(animationEffect_.WriteXml(document));

    // A format still pending from the description is brought up to date
    // first, so that saving after loading keeps it.
    CHARFORMAT format;
    // Bringing the pending format up to date can change the scene, which is why saving is not a
    // const operation.
    GetDefaultCharFormat(format);
    std::string rtf;
    {
        // A fresh document: a pooled box keeps the paragraph format of
        // the text it converted last.
        TextBox::HiddenInstance box = TextBox::GetHiddenInstanceWithRtf("");
        // The default format is stored as rich text: the box holds no text, its whole range is
        // given the format, and the RTF it then produces carries that format. LoadDocumentXml
        // hands the same text back through SetDefaultTextFormatRtf.
        box->SetSel(0, -1);
        box->SetSelectionCharFormat(ToRichTextFormat(format));
        rtf = box->GetRtf();
    }
    scene.AppendChild(document.CreateElement(DefaultTextFormatElement)).SetText(rtf);

    // Shape defaults are written once they have been changed. ReadXml marks them as changed after
    // reading them, so defaults that came from a description are written again by the next save.
    if (defaultShapePropertiesChanged_)
        scene.AppendChild(defaultShapeProperties_.WriteXml(document, DefaultShapePropertiesElement));
    if (defaultConnectorPropertiesReady_)
        scene.AppendChild(defaultConnectorProperties_.WriteXml(document, DefaultConnectorPropertiesElement));

    for (const auto& [id, item] : activeItems_) {
        // An item may return an empty element, and is then left out of the description.
        XmlElement element = item->WriteXml(document);
        if (element)
            scene.AppendChild(element);
    }
    // Elements that ReadItems could not turn into items follow the items. They belong to the
    // document they were loaded from, so a copy is added here, and the kept ones stay in place for
    // later saves.
    for (const XmlElement& unread : unreadElements_)
        scene.AppendCopy(unread);

    std::string text(DescriptionPrefix);
    text += document.ToXml();
    return text;
}

// ---- loading ----

bool Scene::LoadDocumentXml(std::string_view text, double targetWidth, double targetHeight) {
    // Returns true only when a version 1 description was taken in. Two flags keep the outcomes
    // apart: loaded is the result, while failed asks for the general error message at the end. A
    // refusal that has already shown its own message clears failed, so the user sees one message
    // and not two.
    WaitCursor wait(context_);
    bool failed = true;
    bool loaded = false;
    // The size is tested before parsing, so an oversized text costs no parse. The scene is emptied
    // here as on the other refusals, so after a false result it does not still show the earlier
    // content.
    if (const std::string problem = DescriptionSizeProblem(text.size()); !problem.empty()) {
        Reset();
        ShowDescriptionLimitMessage(problem);
        return false;
    }
    try {
        Reset();
        XmlDocument document;
        const XmlElement root =
            !text.empty() && LoadXmlIntoDocument(document, text) ? document.DocumentElement() : XmlElement();
        const XmlElement sceneElement = root ? root.FirstChild(SceneElementName) : XmlElement();
        std::string problem;
        std::optional<int> version;
        // The assignment inside the condition runs for a root with the right name, so the later
        // branches, which test that name again, can dereference version. A root with another name,
        // or no root at all, passes through every branch with failed still true.
        if (root && root.NameIsNoCase(RootElementName) && !(version = ReadMajorVersion(root))) {
            // ReadMajorVersion has already shown its message.
            failed = false;
        } else if (root && root.NameIsNoCase(RootElementName) && *version == 1 && sceneElement &&
                   !(problem = SceneLimitProblem(sceneElement)).empty()) {
            ShowDescriptionLimitMessage(problem);
            failed = false;
        } else if (root && root.NameIsNoCase(RootElementName)) {
            const int major = *version;
            const int minor = GetAttributeInt(root, MinorVersionAttr, -1);
            if (major >= 2) {
                ShowDescriptionMessage(MsgLaterMajorVersion);
                failed = false;
            } else if (major <= 0) {
                ShowDescriptionMessage(MsgEarlierMajorVersion);
                failed = false;
            } else {
                // A later minor version is a notice, not a refusal: loading goes on, and elements
                // without a reader are kept by ReadItems. A missing minor version reads as -1,
                // which shows no notice.
                if (minor > DescriptionMinorVersion)
                    ShowDescriptionMessage(MsgLaterMinorVersion);
                Reset();
                if (sceneElement) {
                    bool schemeColorsChanged = false;
                    ReadXml(sceneElement, major, minor, schemeColorsChanged, TargetFrame{}, 0.0, 0.0);
                }
                if (const XmlElement chartElement = root.FirstChild(ChartElementName)) {
                    // The old chart is dropped before the new one is read. The raw pointer is
                    // taken before the move because SetChart receives the ownership, and Generate
                    // runs last, when the scene already holds both its items and the chart. If
                    // Read returns null, the scene is left with no chart to generate.
                    chart_.reset();
                    std::unique_ptr<SceneChart> chart =
                        SceneChart::Read(chartElement, targetWidth, targetHeight);
                    SceneChart* created = chart.get();
                    SetChart(std::move(chart));
                    if (created)
                        created->Generate(*this);
                }
                failed = false;
                loaded = true;
            }
        }
    } catch (const std::exception&) {
        // A description this reader cannot take leaves the scene empty.
        Reset();
        failed = true;
        loaded = false;
    }
    if (failed)
        ShowDescriptionMessage(MsgLoadError);
    return loaded;
}

// Puts the argument in place of the first %s of the message, if there is one. Without a context or
// a reporter the message is dropped, so loading does not depend on someone listening.
void Scene::ReportToReporter(unsigned messageId, std::string_view argument) {
    std::string text = DmControl::LoadResourceString(messageId);
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, argument);
    if (context_)
        if (DmControl::Reporter* reporter = context_->GetReporter())
            reporter->AddMessage(text);
}

void Scene::ReadXml(const XmlElement& element, int majorVersion, int minorVersion, bool& schemeColorsChanged,
                    const TargetFrame& target, double defaultFrameWidth, double defaultFrameHeight) {
    // Everything below overwrites defaults, often using the current value as fallback, so this
    // call has to come first; without it a missing attribute would keep a value from the scene's
    // earlier content.
    SetDefaults();

    const bool autosize = GetAttributeBool(element, AutosizeAttr, false);
    SetAutosize(autosize);
    COLORREF background = 0;
    const bool hasBackground = GetAttributeColor(element, BackgroundColorAttr, background, 0);
    SetBackgroundColor(hasBackground, background);
    SetTransparentBackground(GetAttributeBool(element, TransparentBackgroundAttr, true));
    // The fallback depends on the version: without the attribute, 1.31 gives true and 1.32 gives
    // false. A missing minor version arrives as -1 and so also gives true.
    SetPreDataVersion132CombinedViewport(
        GetAttributeBool(element, PreDataVersion132Attr, majorVersion == 1 && minorVersion < 32));

    SetTargetOffset(0.0, 0.0);
    if (target.has) {
        const double frameLeft = GetAttributeDouble(element, FrameLeftAttr, target.left);
        const double frameTop = GetAttributeDouble(element, FrameTopAttr, target.top);
        // The offset is the way from the saved position to the present one: a frame saved at left
        // 100 and now found at 120 gives 20. Without a saved position the target's own is used and
        // the offset is 0.
        SetTargetOffset(target.left - frameLeft, target.top - frameTop);
        double frameWidth = 0.0, frameHeight = 0.0;
        if (target.width != 0.0 && target.height != 0.0) {
            double scaleX = GetAttributeDouble(element, ScaleXAttr, 1.0);
            double scaleY = GetAttributeDouble(element, ScaleYAttr, 1.0);
            const bool portraitNow = PPHelper::GetSlideOrientation();
            frameWidth = GetAttributeDouble(element, FrameWidthAttr, defaultFrameWidth);
            frameHeight = GetAttributeDouble(element, FrameHeightAttr, defaultFrameHeight);
            // A size that was not saved is replaced by the target's size, which leaves the scale
            // as read. It also keeps zero out of the divisions below, as the target's width and
            // height are both nonzero here.
            if (frameWidth == 0.0)
                frameWidth = target.width;
            if (frameHeight == 0.0)
                frameHeight = target.height;
            const bool portrait = GetAttributeBool(element, PortraitAttr, portraitNow);
            // A picture resized on its slide rescales its content by the same
            // factor; an autosized one keeps its scale.
            if (!autosize && portrait == portraitNow) {
                if (target.width != frameWidth)
                    scaleX = target.width * scaleX / frameWidth;
                if (target.height != frameHeight)
                    scaleY = target.height * scaleY / frameHeight;
            }
            SetScale(scaleX, scaleY);
        }
        SetFrame(frameLeft, frameTop, frameWidth, frameHeight);
    }

    SetAmbientLightStrength(GetAttributeDouble(element, AmbientLightAttr, GetAmbientLightStrength()));
    double x, y, z;
    GetLightDirection(0, x, y, z);
    // Light 0 can be described twice. The separate X, Y and Z attributes are read first and the
    // loop over the lights second, so a complete light1Direction wins over them.
    SetLightDirection(0, GetAttributeDouble(element, LightDirectionXAttr, x),
                      GetAttributeDouble(element, LightDirectionYAttr, y),
                      GetAttributeDouble(element, LightDirectionZAttr, z));
    for (int light = 0; light < LightCount; ++light)
        ReadLight(element, light, LightStrengthAttrs[light], LightDirectionAttrs[light]);

    if (const XmlElement camera = element.FirstChild(CameraElement))
        camera_.ReadXml(camera);
    if (const XmlElement camera = element.FirstChild(BaseCameraElement))
        baseCamera_.ReadXml(camera);
    if (const XmlElement animation = element.FirstChild(AnimationEffectElement))
        animationEffect_.ReadXml(animation);

    const XmlElement textFormat = element.FirstChild(DefaultTextFormatElement);
    // Called even without the element, so that an empty text replaces whatever format was pending
    // before.
    SetDefaultTextFormatRtf(textFormat ? textFormat.Text() : std::string());

    if (const XmlElement shapeDefaults = element.FirstChild(DefaultShapePropertiesElement)) {
        // Reading starts from a copy of the present defaults, so a property missing from the
        // element keeps its value, and the defaults change in one step through the Establish call.
        DisplayProperties properties = defaultShapeProperties_;
        properties.ReadXml(shapeDefaults);
        EstablishDefaultShapeProperties(properties);
        MarkDefaultShapePropertiesChanged();
    }
    if (const XmlElement connectorDefaults = element.FirstChild(DefaultConnectorPropertiesElement)) {
        DisplayProperties properties = defaultConnectorProperties_;
        properties.ReadXml(connectorDefaults);
        EstablishDefaultConnectorProperties(properties);
    }

    std::vector<DisplayItem*> read;
    // Linking needs a second pass: an item may name a parent or a connector end that comes later
    // in the description, and such an id can be resolved once the items are in the scene.
    ReadItems(element, read);
    LinkReadItems(read, schemeColorsChanged);
}

void Scene::ReadItems(const XmlElement& sceneElement, std::vector<DisplayItem*>& read) {
    const ItemReaderRegistry& registry = ItemReaderRegistry::Instance();
    // The scene's own children that ReadXml has read.
    std::vector<XmlElement> own;
    for (std::string_view name :
         {CameraElement, BaseCameraElement, AnimationEffectElement, DefaultTextFormatElement,
          DefaultShapePropertiesElement, DefaultConnectorPropertiesElement})
        if (const XmlElement e = sceneElement.FirstChild(name))
            own.push_back(e);
    // Every other child is an item: read by its reader, or kept as it is.
    struct Child {
        XmlElement element;
        const ItemReader* reader;
        bool read = false;
    };
    std::vector<Child> children;
    for (const XmlElement& child : sceneElement.ChildElements())
        if (std::find(own.begin(), own.end(), child) == own.end())
            children.push_back({child, registry.Find(child.Name())});

    // An item without a usable id, or with one already taken, gets a new id
    // above every id of the description, so that nothing is lost and no
    // reference to another item changes. Kept elements keep their ids.
    auto readId = [](const XmlElement& e) -> std::optional<int> {
        // A missing, unreadable, negative or too large id counts as none. For an element with a
        // reader this leads to a new number; for a kept element it means the id is not reserved.
        const std::optional<std::string_view> text = e.GetAttribute(ItemIdAttr);
        std::optional<int> id = text ? XmlTextToInt(*text) : std::nullopt;
        if (id && (*id < 0 || *id >= MaxReadItemId))
            return std::nullopt;
        return id;
    };
    std::set<int> taken;
    for (const auto& [id, item] : activeItems_)
        taken.insert(id);
    for (const auto& [id, item] : removedItems_)
        taken.insert(id);
    // The start value for new ids is above nextItemId_, the ids of the description and those of
    // active or removed items. With nothing in the scene and children numbered 3, 3 and none,
    // fresh starts at 4: the first keeps 3, the second becomes 4 and the third 5.
    int fresh = std::max(nextItemId_, 0);
    for (const Child& child : children)
        if (const std::optional<int> id = readId(child.element))
            fresh = std::max(fresh, *id + 1);
    if (!taken.empty())
        fresh = std::max(fresh, *taken.rbegin() + 1);

    bool renumbered = false;
    bool failed = false;
    for (Child& child : children) {
        if (!child.reader)
            continue;
        XmlElement& e = child.element;
        const std::optional<int> id = readId(e);
        // The new number is written into the element before the reader runs, since the reader
        // takes the id from there. The id stays taken even when the reader then fails, as the
        // element is kept with it.
        if (!id || taken.count(*id)) {
            e.SetAttribute(ItemIdAttr, std::to_string(fresh));
            taken.insert(fresh++);
            renumbered = true;
        } else {
            taken.insert(*id);
        }
        std::unique_ptr<DisplayItem> item;
        try {
            // One failing reader costs its own element and no more: the exception ends here, the
            // element stays unread, and the other children are still loaded.
            item = (*child.reader)(*this, e);
        } catch (const std::exception&) {
            failed = true;
            continue;
        }
        // A null result without an exception is not reported as a load error, but the element is
        // kept and its name reported below.
        if (!item)
            continue;
        const int itemId = item->GetId();
        if (itemId < 0 || FindItem(itemId) || FindRemovedItem(itemId)) {
            failed = true; // a reader that did not keep the id it was given
            continue;
        }
        // The item leaves the unique_ptr only after its id has been checked; one refused above is
        // destroyed at the end of the pass through the loop, and its element is kept instead.
        DisplayItem* added = item.release();
        AddItem(added);
        read.push_back(added);
        child.read = true;
        if (itemId >= nextItemId_)
            nextItemId_ = itemId + 1;
    }

    // What was not read is kept for the next save; new items never take
    // its ids.
    std::vector<std::string> names;
    for (const Child& child : children) {
        if (child.read)
            continue;
        unreadElements_.push_back(child.element);
        if (const std::optional<int> id = readId(child.element); id && *id >= nextItemId_)
            nextItemId_ = *id + 1;
        // Names are gathered without repeats, so ten unread elements of one kind appear once in
        // the report.
        std::string name = child.element.Name();
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    if (renumbered)
        ReportToReporter(MsgItemsRenumbered);
    if (failed)
        ReportToReporter(MsgLoadError);
    if (!names.empty()) {
        std::string list;
        for (const std::string& name : names)
            list += (list.empty() ? "" : ", ") + name;
        ReportToReporter(MsgElementsKept, list);
    }
}

void Scene::LinkReadItems(const std::vector<DisplayItem*>& read, bool& schemeColorsChanged) {
    std::vector<DisplayItem*> items = read;
    // Sorting by id makes the order in which items join groups and the top level follow their ids
    // and not their place in the description.
    std::sort(items.begin(), items.end(),
              [](DisplayItem* a, DisplayItem* b) { return a->GetId() < b->GetId(); });

    // Links that lead in a circle (a group inside itself) are dropped.
    const std::size_t bound = items.size();
    for (DisplayItem* item : items) {
        auto* group = item->IsGroup() ? dynamic_cast<Group*>(item) : nullptr;
        if (!group)
            continue;
        // Cutting one link is enough to open a circle. If group 1 is inside 2 and 2 inside 1,
        // group 1 is visited first and loses its parent; from 2 the walk then ends at 1, so 2
        // stays inside 1. Parent and last-group links are tested separately, and both before
        // AddChild and AddMember use them.
        if (LinksBackTo(
                *this, group, [](DisplayItem* i) { return i->GetParentGroup(); }, bound))
            group->SetParentGroup(-1);
        if (LinksBackTo(
                *this, group, [](DisplayItem* i) { return i->GetLastGroup(); }, bound))
            group->SetLastGroup(-1);
    }

    schemeColorsChanged = false;
    bool unresolvedEnds = false;
    bool damagedPaths = false;
    for (DisplayItem* item : items) {
        // One changed color settles the answer for the whole scene, so the later items are not
        // asked. Groups are left out.
        if (!schemeColorsChanged && !item->IsGroup())
            schemeColorsChanged = ChangedSchemeColor(item->GetFillColor()) ||
                                  ChangedSchemeColor(item->GetLineColor()) ||
                                  ChangedSchemeColor(item->GetFontColor());
        if (item->CanHaveText()) {
            const Color font = item->GetFontColor();
            // The scheme now gives another font color than the one stored. The text is recolored
            // if the color found for the whole of it is still the stored one; text that was given
            // a different color keeps it. The inner block lets go of the hidden box before
            // SetFontColor runs.
            if (font.GetRgb() != font.GetStoredRgb()) {
                bool recolour = false;
                {
                    TextBox::HiddenInstance box = TextBox::GetHiddenInstanceWithRtf(item->GetRtf());
                    box->SelectAll();
                    RichText::COLORREF color = 0;
                    recolour = box->GetSelectionColor(color) && color == font.GetStoredRgb();
                }
                if (recolour)
                    item->SetFontColor(font);
            }
        }
        if (auto* connector = item->IsConnector() ? dynamic_cast<Connector*>(item) : nullptr) {
            // ResolveEnds stands on the left so that it runs for every connector. With the
            // operands swapped, the first unresolved end would stop the later connectors from
            // being resolved.
            unresolvedEnds = connector->ResolveEnds() > 0 || unresolvedEnds;
            damagedPaths = damagedPaths || connector->IsDamaged();
        } else if (auto* freeform = dynamic_cast<FreeformShape*>(item)) {
            damagedPaths = damagedPaths || freeform->IsDamaged();
        }
        const int lastGroup = item->GetLastGroup();
        // A former group is remembered apart from the present parent, so that the item can be
        // regrouped. The link is skipped when it equals the parent, leads to no active group or
        // points back at the item.
        if (lastGroup != item->GetParentGroup() && lastGroup != -1)
            if (Group* former = ActiveGroupOf(*this, lastGroup); former && former != item)
                former->AddMember(item);
        // An item whose parent id leads to no active group becomes a top-level item, so a damaged
        // link does not make it disappear from the scene.
        if (Group* parent = ActiveGroupOf(*this, item->GetParentGroup()))
            parent->AddChild(item);
        else
            AddTopLevel(item);
    }
    if (unresolvedEnds)
        ReportToReporter(MsgUnresolvedConnectorEnds);
    if (damagedPaths)
        ReportToReporter(MsgDamagedPaths);
}

} // namespace DmData
