/*
 * Redraws pictures in a PowerPoint presentation from the descriptions stored in their tags and
 * puts each new picture in the place of the old shape. In an edit, EditSelectedImage loads the
 * description, and GenerateAndPlaceImage later renders it to a temporary file, inserts that file
 * and then deletes or restores the old shape. In a batch, CollectBatchItems lists the shapes, and
 * RunBatch prepares them, has them drawn here or in picture processes, and places them in list
 * order. Both paths describe the old picture in editedShape_, editingExisting_, savedVisibility_
 * and editedName_, which hold until the replacement has succeeded or been given up.
 * CaptureTargetSlide must run before the editing calls, because they choose between targetSlide_
 * and targetMaster_.
 */
#include "Server/link/LinkRenderer.h"

#include "Server/link/PictureWorkers.h"
#include "Server/model/Reporter.h"
#include "Server/model/base/SchemeColorTable.h"

#include "Platform/automation/DispatchException.h"
#include "Platform/gl/Display.h"
#include "Server/model/Context.h"
#include "Server/model/Dioramix.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/PictureStore.h"
#include "Server/model/Scene.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/FileHelpers.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/base/WindowHelpers.h"
#include "Server/model/services/Renderer.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/powerpoint/PPHelperColors.h"
#include "Server/powerpoint/PPHelperGeometry.h"
#include "Server/powerpoint/PPHelperProperties.h"
#include "Server/powerpoint/PPHelperSelection.h"
#include "Server/powerpoint/PPHelperShapes.h"
#include "Server/powerpoint/PPHelperSlides.h"
#include "Server/powerpoint/PPHelperTags.h"
#include "Server/render/picture/DescriptionPicture.h"
#include "Server/render/picture/OpenGLRendererGenerateImage.h"
#include "Server/render/picture/PicturePhases.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace DmRenderer {

namespace {

// The TagType value that tells a marker from a real picture. A marker also carries TagData, so the
// data tag alone does not separate the two.
constexpr const char* FrameMarkerType = "FrameMarker";
// On a frame marker: the id of the picture it stands for, hidden while it
// was edited. An editor that ended abnormally leaves both on the slide.
constexpr const char* HiddenOriginalTag = "Dioramix-HiddenShape";
// A level below this marks a picture that an improving run draws again. WriteImageFile also passes
// it on as its antialiasing level.
constexpr int BestQualityLevel = 3;
// The selection type PowerPoint reports for selected shapes, as opposed to slides or text.
constexpr long SelectionShapes = 2;
// The view types of panes.
constexpr long SlideViewPane = 1;
// Tried before the title master's pane when a picture goes on a master.
constexpr long SlideMasterPane = 2;
constexpr long TitleMasterPane = 8;
// Office's true is -1, not 1, so tests of a shape's visibility compare with 0 instead of with this
// value.
constexpr long MsoTrue = -1;
constexpr long DashedLine = 4;
constexpr long CentredText = 2;
// Also the colour made see-through in bitmap pictures, and the background used when there is
// neither a slide nor a master to take one from.
constexpr DmData::COLORREF White = 0xFFFFFF;
// Screen pixels kept around the items of an automatic-size picture.
constexpr int AutosizeMargin = 20;

// Attributes by which descriptions name stored pictures, on any element of
// any scene variation.
constexpr const char* PictureNameAttrs[] = {"pictureID", "pictureMaskID"};

DmControl::Context& TheContext() {
    return DmControl::Context::Instance();
}

std::string Text(unsigned id) {
    return DmControl::LoadResourceString(id);
}

void ShowBox(unsigned id) {
    DmControl::GetMessageBoxService().ShowMessage(Text(id), DmControl::MbOk);
}

// One box for a picture that could not be made: 2019, with the reason
// under it when there is one.
void ShowImageFailure(const std::string& reason) {
    const std::string text = reason.empty() ? Text(2019) : Text(2019) + "\n\n" + reason;
    DmControl::GetMessageBoxService().ShowMessage(text, DmControl::MbOk);
}

// True for frame markers as well, since they carry the same data tag. A caller that must tell them
// apart has to read TagType too.
bool IsTaggedPicture(const PptShape& shape) {
    return PPHelper::HasLongTag(shape, PPHelper::TagData);
}

// Gives 0 for an empty slide, as with a picture on a master, and for a slide whose index cannot be
// read. PowerPoint counts slides from 1, so 0 cannot be mistaken for a real one; NoteProblem
// leaves the slide out of its text when it gets 0.
long SlideIndexOf(const PptSlide& slide) {
    try {
        return slide ? slide.GetSlideIndex() : 0;
    } catch (const Automation::Exception&) {
        return 0;
    }
}

// Names a description gives stored pictures; false when it cannot be read.
bool CollectPictureNames(const std::string& xml, std::set<std::string>& used) {
    pugi::xml_document doc;
    // Nothing has been added to the set when this fails, so the caller's names stay as they were.
    if (!doc.load_buffer(xml.data(), xml.size()))
        return false;
    // The query matches elements at any depth. pugixml gives an empty string for an attribute that
    // is not there, and the test on the first character keeps such empty names out of the set.
    for (const pugi::xpath_node& found : doc.select_nodes("//*"))
        for (const char* attr : PictureNameAttrs)
            if (const char* value = found.node().attribute(attr).value(); *value)
                used.insert(value);
    return true;
}

// The first picture the scene uses that could not be loaded; empty when
// every one is there.
std::string MissingPicture(DmData::Scene& scene) {
    std::set<std::string> names;
    scene.CollectUsedPictureNames(names);
    // The set is sorted, so the first missing name is the first by alphabet and not by place in
    // the scene: with "b" and "a" both missing, "a" is reported.
    for (const std::string& name : names)
        if (!scene.GetPictureStore().GetPicture(name))
            return name;
    return {};
}

// The hidden picture a frame marker stands for, among the shapes: the one
// its tag names, else (a marker that names none) a hidden tagged picture at
// the marker's place. Empty when there is none.
PptShape FindHiddenOriginal(const PptShape& marker, const PptShapes& shapes) {
    if (!marker || !shapes)
        return {};
    const std::string named = marker.GetTags().GetItem(HiddenOriginalTag);
    // An empty tag, or one that does not begin with a number, gives 0, and 0 switches the search
    // below from ids to places.
    const long id = named.empty() ? 0 : std::atol(named.c_str());
    float left = 0, top = 0, width = 0, height = 0;
    // The marker's bounds matter only for the search by place; when they cannot be read there is
    // nothing to compare with.
    if (id == 0 && !PPHelper::GetShapeBounds(marker, left, top, width, height))
        return {};
    // Less than half a point of difference counts as the same place, which absorbs rounding: 100.0
    // and 100.4 match, 100.0 and 100.5 do not.
    const auto near = [](float a, float b) { return std::abs(a - b) < 0.5f; };
    const long count = shapes.GetCount();
    for (long i = 1; i <= count; ++i) {
        const PptShape shape = shapes.GetItem(i);
        // Visible shapes, shapes without data and other markers are passed over, so a marker can
        // find neither itself nor a second marker left on the slide.
        if (shape.GetVisible() != 0 || !IsTaggedPicture(shape) ||
            shape.GetTags().GetItem(PPHelper::TagType) == FrameMarkerType)
            continue;
        // Once an id is known, place no longer counts. A hidden picture at the same spot with
        // another id is not taken, and if the id is not found the result is empty.
        if (id != 0) {
            if (shape.GetId() == id)
                return shape;
            continue;
        }
        float l = 0, t = 0, w = 0, h = 0;
        if (PPHelper::GetShapeBounds(shape, l, t, w, h) && near(l, left) && near(t, top) && near(w, width) &&
            near(h, height))
            return shape;
    }
    return {};
}

} // namespace

// Returns the first tagged shape in the selection and ignores the rest. An error from PowerPoint
// is shown to the user and then ends like a selection without a picture, with an empty shape.
PptShape FindSelectedImageShape() {
    try {
        const PptShapeRange range = PPHelper::GetSelectedShapeRange();
        if (!range)
            return {};
        const long count = range.GetCount();
        for (long i = 1; i <= count; ++i) {
            PptShape shape = range.GetItem(i);
            if (IsTaggedPicture(shape))
                return shape;
        }
    } catch (const Automation::Exception& failure) {
        DmControl::GetMessageBoxService().ShowMessage(failure.what(),
                                                      DmControl::MbOk | DmControl::MbIconError);
    }
    return {};
}

// While it lives, the renderer keeps its fonts from one picture of the batch
// to the next.
class FontsKept {
public:
    // The renderer is looked up once and remembered, so the destructor switches back the one that
    // was switched here. It may be null, and it must outlive this object.
    FontsKept() : renderer_(DmControl::Context::Instance().GetRenderer()) {
        if (renderer_)
            renderer_->SetKeepFonts(true);
    }
    ~FontsKept() {
        if (renderer_)
            renderer_->SetKeepFonts(false);
    }
    // A copy's destructor would stop the keeping of fonts while the batch is still running.
    FontsKept(const FontsKept&) = delete;
    FontsKept& operator=(const FontsKept&) = delete;

private:
    Renderer* renderer_;
};

// The keys are positions in the slide's shape collection, counted from 1, so they hold only until
// shapes are added, deleted or reordered. If PowerPoint fails halfway, the entries found up to
// then are returned.
std::map<long, std::string> CollectSlideImageShapes() {
    std::map<long, std::string> found;
    try {
        const PptApplication app = PPHelper::GetApplication();
        if (!app)
            return found;
        const PptShapes shapes = PPHelper::GetCurrentSlideShapes(app);
        if (!shapes)
            return found;
        const long count = shapes.GetCount();
        for (long i = 1; i <= count; ++i) {
            const PptShape shape = shapes.GetItem(i);
            if (IsTaggedPicture(shape))
                found[i] = shape.GetName();
        }
    } catch (const Automation::Exception& failure) {
        DmControl::GetMessageBoxService().ShowMessage(failure.what(),
                                                      DmControl::MbOk | DmControl::MbIconError);
    }
    return found;
}

LinkRenderer::LinkRenderer() = default;
LinkRenderer::~LinkRenderer() = default;

void LinkRenderer::Reset() {}

void LinkRenderer::ShowFailure(const std::exception& failure) {
    DmControl::GetMessageBoxService().ShowMessage(failure.what(), DmControl::MbOk | DmControl::MbIconError);
}

// The scene's own background comes first, then that of the current slide or master. The
// avoidTextColour test applies to the slide's or master's colour only, since a scene's colour is
// returned before it.
DmData::COLORREF LinkRenderer::GetBackgroundColor(bool avoidTextColour) {
    DmData::COLORREF c = White;
    if (DmData::Scene* scene = TheContext().GetScene(); scene && scene->GetBackgroundColor(c))
        return c;
    const PptApplication app = PPHelper::GetApplication();
    PptSlide slide;
    PptMaster master;
    if (app && PPHelper::GetCurrentSlide(app, slide, master)) {
        // An empty slide here means that the window shows a master.
        c = slide ? PPHelper::GetSlideBackgroundColor(slide) : PPHelper::GetMasterBackgroundColor(master);
        DmData::COLORREF text = 0;
        if (avoidTextColour) {
            PPHelper::GetSchemeTextColor(text);
            // Text in the scheme's colour would hardly show on a background this close to it, so
            // the answer becomes a colour that contrasts with the text.
            if (DmData::RgbDistance(c, text) < 10)
                c = DmData::ContrastingRgb(text);
        }
    }
    return c;
}

// Both are emptied first, so a failed call leaves no target from an earlier edit. At later steps a
// set targetSlide_ wins and targetMaster_ is used otherwise.
void LinkRenderer::CaptureTargetSlide() {
    targetSlide_ = {};
    targetMaster_ = {};
    try {
        if (const PptApplication app = PPHelper::GetApplication())
            PPHelper::GetCurrentSlide(app, targetSlide_, targetMaster_);
    } catch (const Automation::Exception& failure) {
        ShowFailure(failure);
    }
}

// A picture without the tag counts as best, so an improving run leaves it alone. A tag of "2"
// gives 2, which is below 3, and the picture is drawn again; text that is not a number gives 0.
int LinkRenderer::GetQualityLevel(const PptTags& tags) {
    const std::string value = tags.GetItem(PPHelper::TagQualityLevel);
    return value.empty() ? BestQualityLevel : std::atoi(value.c_str());
}

// Loads the selected picture's description into the context and remembers the shape it came from.
// False means that there was no picture or its description did not load. Once it has loaded the
// answer is true, even if a later call to PowerPoint fails and is reported.
bool LinkRenderer::EditSelectedImage(bool hide) {
    DmData::Dioramix* description = TheContext().GetImageDescription();
    bool result = false;
    // Whatever the last edit left is forgotten before the first early return, so a failed start
    // cannot leave an old shape to be deleted or restored later.
    editedShape_ = {};
    hiddenOriginal_ = {};
    targetMove_ = {};
    try {
        PptShape shape = FindSelectedImageShape();
        if (!shape || !description)
            return false;
        const float left = shape.GetLeft(), top = shape.GetTop();
        const float width = shape.GetWidth(), height = shape.GetHeight();
        const PptTags tags = shape.GetTags();
        const bool isFrameMarker = tags.GetItem(PPHelper::TagType) == FrameMarkerType;
        const bool lowQuality = GetQualityLevel(tags) < BestQualityLevel;
        const bool isTemporary = !tags.GetItem(PPHelper::TagTemporaryShape).empty();
        description->SetTarget(left, top, width, height, isFrameMarker, lowQuality, isTemporary);
        const std::string xml = PPHelper::GetLongTag(shape, PPHelper::TagData);
        // Empty text gives 0, so a picture without a list index is loaded with index 0.
        const long listIndex = std::atol(PPHelper::GetLongTag(shape, PPHelper::TagListShapeIndex).c_str());
        if (!description->LoadXmlText(xml, static_cast<int>(listIndex)))
            return false;
        result = true;
        editedName_ = shape.GetName();
        // A temporary shape has served its purpose once its description is loaded. It is deleted
        // at once and editedShape_ stays empty, so cancelling has nothing to restore; the name is
        // still kept for the new picture.
        if (isTemporary) {
            shape.Delete();
            return true;
        }
        editedShape_ = shape;
        editingExisting_ = true;
        // Read before the shape is hidden below. Read afterwards it would be 0, and
        // RestoreEditedShape would leave the picture hidden.
        savedVisibility_ = shape.GetVisible();
        // The search runs over the captured target, so CaptureTargetSlide has to have found the
        // slide or master that holds the marker.
        if (isFrameMarker)
            hiddenOriginal_ = FindHiddenOriginal(shape, targetSlide_ ? targetSlide_.GetShapes()
                                                                     : targetMaster_.GetShapes());
        if (hide) {
            shape.SetVisible(0);
            PPHelper::ClearSelection();
        }
    } catch (const Automation::Exception& failure) {
        ShowFailure(failure);
    }
    return result;
}

// The last step of a replacement, taken once the new picture is in place. It leaves editedName_
// and hiddenOriginal_ alone, because GenerateAndPlaceImage still needs both after this call.
void LinkRenderer::DeleteEditedShape() {
    // Forgotten first: a shape that is gone (its deck closed) is not
    // tried again by the next edit.
    const PptShape shape = std::exchange(editedShape_, {});
    editingExisting_ = false;
    targetMove_ = {};
    if (shape)
        shape.Delete();
}

// Ends an edit without a new picture and gives the old shape back the visibility it had.
// hiddenOriginal_ is forgotten but not deleted: the picture stays hidden behind its marker, whose
// tag can still lead the next edit to it.
void LinkRenderer::RestoreEditedShape() {
    const PptShape shape = std::exchange(editedShape_, {});
    editingExisting_ = false;
    hiddenOriginal_ = {};
    targetMove_ = {};
    // This is the case for an entirely new picture, or after a temporary shape, where nothing was
    // hidden.
    if (!shape)
        return;
    shape.SetVisible(savedVisibility_);
    // A picture that was already hidden before the edit stays so and is not selected.
    if (savedVisibility_ != 0)
        PPHelper::SelectShape(shape, true);
}

// Uses the captured target, not the slide shown now, which the user may have changed in the
// meantime.
void LinkRenderer::DeleteShapeFromTarget(const PptShape& shape) {
    const PptShapes shapes = targetSlide_ ? targetSlide_.GetShapes() : targetMaster_.GetShapes();
    PPHelper::DeleteShape(shapes, shape);
}

// Puts a dashed, tinted text box where the picture will go. There is one marker at a time: a
// second call does nothing until RemoveFrameMarker has run. Failures while building it are not
// shown, so an edit can go on without a marker or with one that is partly formatted.
void LinkRenderer::AddFrameMarker(const Desktop::Rect& innerWindowRect) {
    if (frameMarker_)
        return;
    const PptApplication app = PPHelper::GetApplication();
    if (!app)
        return;
    float left = 0, top = 0, width = 0, height = 0;
    GetTargetRect(app, innerWindowRect, left, top, width, height);
    try {
        const PptShapes shapes = targetSlide_ ? targetSlide_.GetShapes() : targetMaster_.GetShapes();
        if (!shapes)
            return;
        // Stored as soon as the box exists, so RemoveFrameMarker can delete it even if a
        // formatting call below fails.
        frameMarker_ = shapes.AddTextbox(1, left, top, width, height);
        if (editedShape_) {
            CopyShapeProperties(editedShape_, frameMarker_, targetSlide_, targetMaster_);
        } else {
            PPHelper::HideShadow(frameMarker_);
            PPHelper::HideThreeD(frameMarker_);
        }
        // With the scene's description on it, a marker that is left behind can itself be selected
        // and opened by EditSelectedImage.
        if (DmData::Scene* scene = TheContext().GetScene())
            PPHelper::SetLongTag(frameMarker_, PPHelper::TagData,
                                 scene->SaveDocumentXmlTo(DmData::TargetFrame{}));
        // The tags are set after CopyShapeProperties, which brings over those of the edited
        // picture. In the other order the old picture's type could replace the marker's, and its
        // quality level would stay.
        const PptTags tags = frameMarker_.GetTags();
        tags.Add(PPHelper::TagType, FrameMarkerType);
        tags.Delete(PPHelper::TagQualityLevel);
        // The picture this marker stands for: the edited one, or the one an
        // earlier marker stood for.
        if (const PptShape original = hiddenOriginal_ ? hiddenOriginal_ : editedShape_)
            tags.Add(HiddenOriginalTag, std::to_string(original.GetId()));
        // Contrast with the background keeps the text, tint and outline visible on both light and
        // dark slides.
        const DmData::COLORREF colour = DmData::ContrastingRgb(GetBackgroundColor(false));
        PPHelper::SetupTextFrame(frameMarker_, Text(62014), "Arial", 16, colour, CentredText);
        // Set once more after the text goes in, because a PowerPoint text box may fit its height
        // to its text.
        frameMarker_.SetHeight(height);
        const PptFillFormat fill = frameMarker_.GetFill();
        fill.MakeSolid();
        fill.GetForeColor().SetRGB(static_cast<long>(colour));
        // Leaves 15 percent of the colour, so the slide shows through the marker.
        fill.SetTransparency(0.85f);
        const PptLineFormat line = frameMarker_.GetLine();
        line.SetVisible(MsoTrue);
        line.SetDashStyle(DashedLine);
        line.GetForeColor().SetRGB(static_cast<long>(colour));
    } catch (const Automation::Exception&) {
    }
}

// The member is emptied before the delete, so even if that call fails AddFrameMarker can make a
// new marker later.
void LinkRenderer::RemoveFrameMarker() {
    if (const PptShape marker = std::exchange(frameMarker_, {}))
        marker.Delete();
}

// Gives the window's size as a fraction of the whole slide's size in pixels, separately for each
// direction: a window 480 pixels wide over a slide of 960 gives x = 0.5. On false, x and y are
// left unchanged.
bool LinkRenderer::GetWindowToSlideScale(const Desktop::Rect& innerWindowRect, double& x, double& y) {
    const PptApplication app = PPHelper::GetApplication();
    if (!app)
        return false;
    float width = 0, height = 0;
    PPHelper::GetSlideSize(app, width, height);
    const long w = PPHelper::ConvertPointsToPixelsX(app, width);
    const long h = PPHelper::ConvertPointsToPixelsY(app, height);
    // Guards the divisions below against a slide size that came back as zero.
    if (w <= 0 || h <= 0)
        return false;
    x = static_cast<double>(innerWindowRect.Width()) / static_cast<double>(w);
    y = static_cast<double>(innerWindowRect.Height()) / static_cast<double>(h);
    return true;
}

// innerWindowRect_ is a callback that may not be set; without it there is no scale to give.
bool LinkRenderer::GetWindowToSlideScale(double& x, double& y) {
    return innerWindowRect_ && GetWindowToSlideScale(innerWindowRect_(), x, y);
}

// Measures where the slide's origin and a distance of 100 points fall on the screen, and turns the
// rectangle round by that ratio. With the origin at x = 200 and 100 points spanning 200 pixels, sx
// is 0.5: a left edge at 260 becomes 30 points and a width of 300 becomes 150. On false, the four
// results are 0.
bool LinkRenderer::ConvertWindowRectToSlidePoints(const PptApplication& app, const Desktop::Rect& rect,
                                                  float& left, float& top, float& width, float& height) {
    left = top = width = height = 0;
    const PptDocumentWindow window = app.GetActiveWindow();
    if (!window)
        return false;
    const long x0 = window.ConvertPointsToScreenPixelsX(0);
    const long y0 = window.ConvertPointsToScreenPixelsY(0);
    // The answer comes in whole pixels, so a long distance keeps the ratio exact: at 1.33 pixels a
    // point, one point would give 1 and a hundred give 133.
    const long px100 = window.ConvertPointsToScreenPixelsX(100.0f) - x0;
    const long py100 = window.ConvertPointsToScreenPixelsY(100.0f) - y0;
    if (px100 == 0 || py100 == 0)
        return false;
    const double sx = 100.0 / static_cast<double>(px100);
    const double sy = 100.0 / static_cast<double>(py100);
    left = static_cast<float>((rect.left - x0) * sx);
    top = static_cast<float>((rect.top - y0) * sy);
    width = static_cast<float>(rect.Width() * sx);
    height = static_cast<float>(rect.Height() * sy);
    return true;
}

// Adds up moves in screen pixels. They become points only in GetTargetRect, at the zoom the window
// has then, and they are cleared when an edit starts or ends.
void LinkRenderer::MoveTarget(int dx, int dy) {
    targetMove_.x += dx;
    targetMove_.y += dy;
}

// Gives the place of the picture in points. An edited shape's own bounds win over the window's
// rectangle, which spares them a rounding trip through pixels; windowRect counts only when there
// is no such shape or its bounds cannot be read.
void LinkRenderer::GetTargetRect(const PptApplication& app, const Desktop::Rect& windowRect, float& left,
                                 float& top, float& width, float& height) {
    if (editingExisting_ && editedShape_ &&
        PPHelper::GetShapeBounds(editedShape_, left, top, width, height)) {
        if (targetMove_.x != 0 || targetMove_.y != 0) {
            // The move in points at the window's zoom: the rectangle from the
            // slide's corner to the moved one.
            float dx = 0, dy = 0, w = 0, h = 0;
            const PptDocumentWindow window = app ? app.GetActiveWindow() : PptDocumentWindow();
            if (window) {
                // The corner is added here because the conversion subtracts it again, which leaves
                // the bare move: 40 pixels at 2 pixels a point shift the picture by 20 points. The
                // rectangle is one pixel in size because only its left and top are used.
                const long cx = window.ConvertPointsToScreenPixelsX(0);
                const long cy = window.ConvertPointsToScreenPixelsY(0);
                const Desktop::Rect moved{
                    static_cast<int>(cx) + targetMove_.x, static_cast<int>(cy) + targetMove_.y,
                    static_cast<int>(cx) + targetMove_.x + 1, static_cast<int>(cy) + targetMove_.y + 1};
                if (ConvertWindowRectToSlidePoints(app, moved, dx, dy, w, h)) {
                    left += dx;
                    top += dy;
                }
            }
        }
        return;
    }
    ConvertWindowRectToSlidePoints(app, windowRect, left, top, width, height);
}

// The result is picture pixels per slide point, so a picture 100 points wide at 2.5 becomes 250
// pixels wide. The fixed values stand in when the context has no user options.
double LinkRenderer::GetResolutionFactor(bool best) {
    DmControl::Context& context = TheContext();
    const DmControl::UserOptions* options = context.GetUserOptions();
    if (!options)
        return best ? 2.5 : 0.7;
    if (!best)
        return options->GetDraftQualityResolution();
    // Animated pictures have a resolution of their own, but for best quality only: a draft has
    // already returned above.
    if (DmData::Scene* scene = context.GetScene(); scene && scene->GetAnimationEffect().IsActive())
        return options->GetBestAnimationQualityResolution();
    return options->GetBestQualityResolution();
}

// The description passed on is empty, so InsertPicture stores the text of the scene as it is after
// editing.
bool LinkRenderer::PlaceImageOnTarget(PptShape& newShape, bool improving, bool best, int antialiasLevel,
                                      const Desktop::Rect& windowRect) {
    return GenerateAndPlaceImage(newShape, targetSlide_, targetMaster_, improving, best, antialiasLevel,
                                 windowRect, {});
}

// Renders to a file that the caller keeps, and changes nothing on the slide. A failure is shown
// here, so the caller needs no message of its own.
bool LinkRenderer::WriteImageFile(const std::string& file, int viewWidth, int viewHeight, int pictureWidth,
                                  int pictureHeight) {
    (void)viewWidth;
    (void)viewHeight;
    DmControl::Context& context = TheContext();
    DmData::Dioramix* description = context.GetImageDescription();
    DescriptionPictureJob job;
    job.sceneLoaded = true;
    job.outputFile = file;
    job.width = pictureWidth;
    job.height = pictureHeight;
    job.antialiasLevel = BestQualityLevel;
    // The fallback place, used when the window's place on the slide cannot be found below.
    if (description)
        job.target = description->GetTarget();
    // Without PowerPoint the picture is still rendered, with the job's default slide size and
    // background.
    if (const PptApplication app = PPHelper::GetApplication()) {
        float slideWidth = 0, slideHeight = 0;
        PPHelper::GetSlideSize(app, slideWidth, slideHeight);
        job.slideWidth = slideWidth;
        job.slideHeight = slideHeight;
        job.background = GetBackgroundColor(false);
        // The picture shows what the view shows: the window's place on the
        // slide, wherever the window was moved or sized to.
        float left = 0, top = 0, width = 0, height = 0;
        if (innerWindowRect_)
            if (const Desktop::Rect view = innerWindowRect_();
                view.Width() > 0 && view.Height() > 0 &&
                ConvertWindowRectToSlidePoints(app, view, left, top, width, height))
                job.target = {true, left, top, width, height};
    }
    std::string error;
    if (RenderDescriptionPicture(job, error))
        return true;
    ShowImageFailure(error);
    return false;
}

// Gives the picture's size on the screen and the size it would have at best quality. A window 600
// pixels wide that converts to 450 points gives a screen width of 600 and, at a factor of 2.5, a
// picture width of 1125.
bool LinkRenderer::ComputeImagePixelSize(const Desktop::Rect& windowRect, Desktop::Size& screenSize,
                                         Desktop::Size& pictureSize) {
    const PptApplication app = PPHelper::GetApplication();
    if (!app) {
        ShowBox(2018);
        return false;
    }
    float width = 0, height = 0;
    try {
        // An empty rectangle means that no window gives the size, so it is taken from the edited
        // picture or, failing that, from the whole slide.
        if (windowRect.Width() <= 0 || windowRect.Height() <= 0) {
            if (editedShape_) {
                width = editedShape_.GetWidth();
                height = editedShape_.GetHeight();
            } else {
                PPHelper::GetSlideSize(app, width, height);
            }
            screenSize = {static_cast<int>(PPHelper::ConvertPointsToPixelsX(app, width)),
                          static_cast<int>(PPHelper::ConvertPointsToPixelsY(app, height))};
        } else {
            screenSize = {windowRect.Width(), windowRect.Height()};
            width = PPHelper::ConvertPixelsToPointsX(app, windowRect.Width());
            height = PPHelper::ConvertPixelsToPointsY(app, windowRect.Height());
        }
    } catch (const Automation::Exception& failure) {
        ShowFailure(failure);
        return false;
    }
    const double factor = GetResolutionFactor(true);
    // The casts drop the fraction: 101 points at 2.5 give 252 pixels, not 253.
    pictureSize = {static_cast<int>(width * factor), static_cast<int>(height * factor)};
    return true;
}

// Renders the context's scene and swaps the result in for the edited shape. The old shape is
// deleted only after the new one is in place, so a failure in rendering or inserting brings it
// back unchanged. True with an empty newShape means that the scene was empty and the old picture
// was removed.
bool LinkRenderer::GenerateAndPlaceImage(PptShape& newShape, const PptSlide& slide, const PptMaster& master,
                                         bool improving, bool best, int antialiasLevel,
                                         const Desktop::Rect& windowRect, const std::string& description) {
    newShape = {};
    DmControl::Context& context = TheContext();
    DmData::Scene* scene = context.GetScene();
    const PptApplication app = PPHelper::GetApplication();
    bool result = false;
    // Emptying a picture in the editor counts as success: nothing is rendered, and the steps below
    // delete the old shape without adding another.
    if (scene && scene->IsEmpty()) {
        result = true;
    } else if (!app) {
        ShowBox(2018);
    } else {
        float left = 0, top = 0, width = 0, height = 0;
        const double factor = GetResolutionFactor(best);
        DescriptionPictureJob job;
        // An automatic-size picture is the whole view cut to its items and
        // a margin around them (within the view), and goes where that part
        // of the view is.
        Desktop::Rect placeRect = windowRect;
        Desktop::Rect items;
        if (scene && scene->GetAutosize() && windowRect.Width() > 0 && windowRect.Height() > 0 &&
            ConvertWindowRectToSlidePoints(app, windowRect, left, top, width, height)) {
            // The items' bounds on the screen, within the view.
            const Desktop::Rect kept =
                scene->GetScreenBounds(items)
                    ? Desktop::Rect{std::max(items.left - windowRect.left - AutosizeMargin, 0),
                                    std::max(items.top - windowRect.top - AutosizeMargin, 0),
                                    std::min(items.right - windowRect.left + AutosizeMargin,
                                             windowRect.Width()),
                                    std::min(items.bottom - windowRect.top + AutosizeMargin,
                                             windowRect.Height())}
                    : Desktop::Rect{};
            // Empty when the items have no bounds on the screen or lie outside the view; the whole
            // view is then rendered and placed. The limits hold the margin inside the view: an
            // item at 210 in a window at 200 would start at 210 - 200 - 20 = -10 and is set to 0.
            if (kept.Width() > 0 && kept.Height() > 0) {
                // Turns view pixels into picture pixels. A view 800 pixels wide and 600 points
                // across gives 1500 picture pixels at a factor of 2.5, so pixel 200 lands on 200 *
                // 1500 / 800 = 375. The size is cut to whole pixels as job.width is below, so the
                // view's right edge meets the picture's exactly, and the product is 64 bits wide
                // so that large pictures do not overflow.
                const auto inPicture = [factor](int pixels, float points, int view) {
                    const long long picture = static_cast<long long>(points * factor);
                    return static_cast<int>(pixels * picture / view);
                };
                job.crop = true;
                job.cropRect = {inPicture(kept.left, width, windowRect.Width()),
                                inPicture(kept.top, height, windowRect.Height()),
                                inPicture(kept.right, width, windowRect.Width()),
                                inPicture(kept.bottom, height, windowRect.Height())};
                // Back in screen coordinates, because InsertPicture converts this rectangle to
                // points itself.
                placeRect = {windowRect.left + kept.left, windowRect.top + kept.top,
                             windowRect.left + kept.right, windowRect.top + kept.bottom};
            }
        } else {
            GetTargetRect(app, windowRect, left, top, width, height);
        }
        job.sceneLoaded = true;
        job.best = best;
        job.antialiasLevel = antialiasLevel;
        // For a cropped picture these are still the measures of the whole view, to which cropRect
        // refers.
        job.width = static_cast<int>(width * factor);
        job.height = static_cast<int>(height * factor);
        job.target = {true, left, top, width, height};
        float slideWidth = 0, slideHeight = 0;
        PPHelper::GetSlideSize(app, slideWidth, slideHeight);
        job.slideWidth = slideWidth;
        job.slideHeight = slideHeight;
        job.outputFile = DmData::MakeTempFileName();
        job.improving = improving;
        // Made on the colour of the slide it goes on, so that its edges
        // blend with the slide.
        job.background = TargetBackground(slide, master);
        std::string error;
        int pictureType = 0;
        bool complete = false;
        if (!RenderDescriptionPicture(job, error, &pictureType, &complete)) {
            ShowImageFailure(error);
        } else {
            result = InsertPicture(newShape, app, slide, master, placeRect, job.outputFile, pictureType,
                                   complete, description);
        }
        // PlacePicture embeds the image instead of linking it, so the file is no longer needed
        // whether or not inserting worked. An error on removal does not affect the picture and is
        // ignored.
        std::error_code ignored;
        std::filesystem::remove(job.outputFile, ignored);
    }
    // The one exit for failures: the old picture reappears, and the remembered name is dropped so
    // that the next picture does not inherit it.
    if (!result) {
        RestoreEditedShape();
        editedName_.clear();
        return false;
    }
    // Also reached for an empty scene, where deleting the old shape is the whole result.
    DeleteEditedShape();
    // A marker left by an editor that ended abnormally stood for a hidden
    // picture, which the new one replaces too.
    // The new picture takes its name, which the user gave it.
    if (const PptShape original = std::exchange(hiddenOriginal_, {})) {
        // The name is read before the delete, since a deleted shape can no longer be asked. If a
        // call fails, editedName_ keeps its value; the new picture already stands, so the failure
        // is traced and not shown.
        try {
            const std::string name = original.GetName();
            original.Delete();
            editedName_ = name;
        } catch (const Automation::Exception& failure) {
            DmData::TraceException(failure);
        }
    }
    if (newShape) {
        // By now the old shape is gone and its name is free to take. A picture that had none gets
        // the default text.
        PPHelper::NameNewShape(app, newShape, editedName_.empty() ? Text(140) : editedName_);
        // The old picture is gone: the new one is no longer pending.
        newShape.GetTags().Delete(PPHelper::TagPending);
    }
    editedName_.clear();
    return true;
}

// Finds the place and the text to store, then leaves the shape itself to PlacePicture. Batches
// skip this step, because their place and text were already settled when the picture was prepared.
bool LinkRenderer::InsertPicture(PptShape& newShape, const PptApplication& app, const PptSlide& slide,
                                 const PptMaster& master, const Desktop::Rect& windowRect,
                                 const std::string& file, int pictureType, bool complete,
                                 const std::string& description) {
    newShape = {};
    DmData::Scene* scene = TheContext().GetScene();
    DmData::Dioramix* dioramix = TheContext().GetImageDescription();
    Placement placement;
    try {
        // The target is brought into view first, since the conversion below measures positions in
        // the active window.
        if (slide)
            ShowTargetSlide(app, slide);
        else
            ShowTargetMaster(app, master);
        // An automatic-size picture goes where its items are in the view.
        if (!(scene && scene->GetAutosize() && windowRect.Width() > 0 && windowRect.Height() > 0 &&
              ConvertWindowRectToSlidePoints(app, windowRect, placement.left, placement.top, placement.width,
                                             placement.height)))
            GetTargetRect(app, windowRect, placement.left, placement.top, placement.width, placement.height);
    } catch (const Automation::Exception& failure) {
        ShowFailure(failure);
        return false;
    }
    placement.frameMarker = scene && scene->IsFrameMarker();
    // A description with several scene variations is kept as it was: the
    // scene holds only the one drawn.
    const bool keepDescription = !description.empty() && dioramix && dioramix->GetVariations().size() > 1;
    // The given text is stored when it has several variations or there is no scene to write out.
    // Otherwise the scene is saved together with the picture's place in points, so the stored text
    // matches where the picture stands. For an edit, description is empty and the scene's text is
    // used.
    placement.tagText = keepDescription || !scene
                            ? description
                            : scene->SaveDocumentXmlTo(DmData::TargetFrame{
                                  true, placement.left, placement.top, placement.width, placement.height});
    return PlacePicture(newShape, slide, master, file, pictureType, complete, placement);
}

// Adds the image hidden, gives it the old shape's properties and its own tags, and shows it at the
// end. The old shape in editedShape_ is read but not deleted, which is left to the caller. False
// leaves newShape empty.
bool LinkRenderer::PlacePicture(PptShape& newShape, const PptSlide& slide, const PptMaster& master,
                                const std::string& file, int pictureType, bool complete,
                                const Placement& placement) {
    newShape = {};
    PptShape added;
    try {
        const PptShapes shapes = slide ? slide.GetShapes() : master.GetShapes();
        // The 0 and MsoTrue ask for no link to the file and a copy saved in the presentation,
        // which is why the temporary file can be removed afterwards.
        added = shapes.AddPicture(file, 0, MsoTrue, placement.left, placement.top, placement.width,
                                  placement.height);
        if (!added) {
            ShowBox(2017);
            return false;
        }
        {
            // The picture's calls go together; their answers are waited for once.
            Automation::CallGroup group(added.GetDispatch());
            // Hidden while its properties are copied, so a half-finished picture does not appear
            // over the old one.
            added.SetVisible(0);
            const PptTags tags = added.GetTags();
            // Names the old shape by its id while both are on the slide. If the program ends
            // before the old one is deleted, a later batch finds this tag and ResolvePending
            // decides between the two.
            if (editedShape_)
                tags.Add(PPHelper::TagPending, std::to_string(editedShape_.GetId()));
            if (editedShape_) {
                // A batch already knows the position from collecting the shapes and saves a
                // question to PowerPoint. Without a position, CopyShapeProperties asks the old
                // shape.
                if (placement.position > 0) {
                    PPHelper::MoveToZOrderPosition(added, placement.position);
                    CopyShapePropertiesAfterOrder(editedShape_, added, slide, master);
                } else {
                    CopyShapeProperties(editedShape_, added, slide, master);
                }
                if (placement.frameMarker)
                    added.GetLine().SetVisible(0);
            } else {
                PPHelper::HideShadow(added);
                PPHelper::HideThreeD(added);
            }
            // From here on the tags replace or remove what was copied from the old shape: its
            // description, list index, link to a hidden picture, quality and type would otherwise
            // describe the new picture wrongly.
            PPHelper::SetLongTag(added, PPHelper::TagData, placement.tagText);
            tags.Delete(PPHelper::TagListShapeIndex);
            tags.Delete(HiddenOriginalTag);
            // An incomplete picture is stored one level below the best, so the next improving run
            // finds 2 < 3 and draws it again.
            tags.Add(PPHelper::TagQualityLevel, complete ? "3" : "2");
            if (pictureType != 0) {
                tags.Add(PPHelper::TagType, Text(static_cast<unsigned>(pictureType)));
                // For a bitmap, PowerPoint itself makes one colour see-through, so the slide shows
                // where the picture is white.
                if (pictureType == OpenGLRendererGenerateImage::kPictureTypeBmp) {
                    const PptPictureFormat format = added.GetPictureFormat();
                    format.SetTransparentBackground(MsoTrue);
                    format.SetTransparencyColor(static_cast<long>(White));
                }
            } else {
                // Without a type of its own, the new picture must not keep the one copied from the
                // old shape.
                tags.Delete(PPHelper::TagType);
            }
            added.SetVisible(MsoTrue);
            group.End();
        }
        // Handed out only when the calls above have gone through; until then the caller's shape
        // stays empty and the handler below deletes what was added.
        newShape = added;
        return true;
    } catch (const Automation::DispatchException& failure) {
        // Only calls that PowerPoint refused are handled here. An exception of another type, such
        // as the one for a broken connection, passes to the caller, and RunBatch can then
        // reconnect.
        ShowFailure(failure);
        try {
            if (added)
                added.Delete();
        } catch (const Automation::Exception&) {
        }
        return false;
    }
}

// Unlike GetBackgroundColor, this ignores the scene's own colour and the slide on show, and asks
// the given slide or master. Batches need that, since they prepare pictures for slides not yet in
// view.
DmData::COLORREF LinkRenderer::TargetBackground(const PptSlide& slide, const PptMaster& master) {
    try {
        if (slide)
            return PPHelper::GetSlideBackgroundColor(slide);
        if (master)
            return PPHelper::GetMasterBackgroundColor(master);
    } catch (const Automation::Exception&) {
        // The window's white, as without a slide.
    }
    return White;
}

// True when a pane of this type is active at the end, false when the window has none or a call
// failed.
bool LinkRenderer::ActivatePane(const PptApplication& app, long viewType) {
    try {
        const PptDocumentWindow window = app.GetActiveWindow();
        if (!window)
            return false;
        // An already active pane is left as it is, without being activated again.
        if (const PptPane active = window.GetActivePane(); active && active.GetViewType() == viewType)
            return true;
        const PptPanes panes = window.GetPanes();
        for (long i = 1, count = panes ? panes.GetCount() : 0; i <= count; ++i)
            if (const PptPane pane = panes.GetItem(i); pane.GetViewType() == viewType) {
                pane.Activate();
                return true;
            }
    } catch (const Automation::Exception& failure) {
        ShowFailure(failure);
    }
    return false;
}

// A convenience for the user as well as for measuring: the insertion itself goes through the slide
// object, so a missing slide pane or a failed call does not stop it.
void LinkRenderer::ShowTargetSlide(const PptApplication& app, const PptSlide& slide) {
    try {
        if (!ActivatePane(app, SlideViewPane))
            return;
        const PptView view = app.GetActiveWindow().GetView();
        // The view is moved only when it shows another slide. An index that cannot be read gives
        // 0, which differs from any real one, so the view moves then too.
        if (view && SlideIndexOf(view.GetSlide()) != slide.GetSlideIndex())
            view.GotoSlide(slide.GetSlideIndex());
    } catch (const Automation::Exception& failure) {
        ShowFailure(failure);
    }
}

void LinkRenderer::ShowTargetMaster(const PptApplication& app, const PptMaster&) {
    // A master is shown in one of two kinds of pane, so the title master's is tried when there is
    // no slide master's.
    if (!ActivatePane(app, SlideMasterPane))
        ActivatePane(app, TitleMasterPane);
}

// Takes the stacking position from the old shape, so the new picture sits among its neighbours
// where the old one did.
void LinkRenderer::CopyShapeProperties(const PptShape& oldShape, const PptShape& newShape,
                                       const PptSlide& slide, const PptMaster& master) {
    PPHelper::MoveToZOrderPosition(newShape, oldShape.GetZOrderPosition());
    CopyShapePropertiesAfterOrder(oldShape, newShape, slide, master);
}

// Everything but the stacking order, for callers that have already set it. CopyTags brings over
// the old description and quality as well, so a caller must write its own tags after this call.
void LinkRenderer::CopyShapePropertiesAfterOrder(const PptShape& oldShape, const PptShape& newShape,
                                                 const PptSlide& slide, const PptMaster& master) {
    PPHelper::CopyLineFormat(oldShape, newShape);
    PPHelper::CopyPictureFormat(oldShape, newShape);
    PPHelper::CopyTags(oldShape, newShape);
    PPHelper::CopyAlternativeText(oldShape, newShape);
    // Animations belong to a slide or master, so there is nothing to copy from without one.
    if (slide || master)
        PPHelper::CopyAnimation(slide, master, oldShape, newShape);
    PPHelper::CopyActionSettings(oldShape, newShape);
    PPHelper::HideShadow(newShape);
    PPHelper::HideThreeD(newShape);
    // A rotation that PowerPoint refuses is skipped, and the picture is kept without it.
    try {
        newShape.SetRotation(oldShape.GetRotation());
    } catch (const Automation::DispatchException&) {
    }
}

// A shape without data is never renewed, not even by force, since there is nothing to draw it
// from. With improve alone, level 2 gives true and level 3 false. CollectBatchItems applies the
// same rule to the tags it has already read.
bool LinkRenderer::WantsRenewal(const PptShape& shape, bool improve, bool force) {
    if (!PPHelper::HasLongTag(shape, PPHelper::TagData))
        return false;
    return force || (improve && GetQualityLevel(shape.GetTags()) < BestQualityLevel);
}

// Records a picture that was left out, both for the list read after the job and for the observer
// at once. A picture named Chart on slide 4 gives a line beginning "Chart" on slide 4, with the
// quotes; an index of 0 leaves the slide out.
void LinkRenderer::NoteProblem(const std::string& name, long slideIndex, const std::string& reason) {
    std::string line = "\"" + name + "\"";
    if (slideIndex > 0)
        line += " on slide " + std::to_string(slideIndex);
    line += ": " + reason;
    batchProblems_.push_back(line);
    if (observer_)
        observer_->PictureSkipped(name, slideIndex, reason);
}

// Settles a new picture left by a job that ended midway. If the old shape named by the tag is
// still on the slide, the new one is deleted and the old one can be drawn again; if it is gone,
// the replacement was finished but for the tag, which is removed. True means that shape no longer
// exists, so the caller must adjust its index.
bool LinkRenderer::ResolvePending(const PptShapes& shapes, const PptShape& shape, const std::string& oldId) {
    const long id = std::atol(oldId.c_str());
    const long own = shape.GetId();
    for (long i = 1, n = shapes.GetCount(); i <= n; ++i) {
        const PptShape other = shapes.GetItem(i);
        // The second test keeps a shape whose tag names its own id from being deleted as its own
        // duplicate.
        if (other.GetId() == id && id != own) {
            shape.Delete();
            return true;
        }
    }
    shape.GetTags().Delete(PPHelper::TagPending);
    return false;
}

// Lists the shapes to renew without drawing any. It takes a slide's whole collection or a selected
// range; leftovers of an interrupted job are settled only in a whole collection with cleanUp set,
// and without cleanUp they are skipped.
template <class Collection>
void LinkRenderer::CollectBatchItems(const PptSlide& slide, const PptMaster& master, const Collection& shapes,
                                     bool cleanUp, bool improve, bool force, std::vector<BatchItem>& items) {
    const long slideIndex = SlideIndexOf(slide);
    long count = shapes.GetCount();
    for (long i = 1; i <= count; ++i) {
        const PptShape shape = shapes.GetItem(i);
        if (!PPHelper::HasLongTag(shape, PPHelper::TagData))
            continue;
        const PptTags tags = shape.GetTags();
        if (const std::string pending = tags.GetItem(PPHelper::TagPending); !pending.empty()) {
            if (!cleanUp)
                continue;
            if constexpr (std::is_same_v<Collection, PptShapes>) {
                if (ResolvePending(shapes, shape, pending)) {
                    // The delete moved the later shapes down by one: with three shapes and the
                    // second deleted, the third is now second, so i goes back to 1 for the loop to
                    // raise and count drops to 2. Positions already stored belong to shapes before
                    // this one and stay right.
                    --i;
                    --count;
                    continue;
                }
            }
        }
        if (!force && !(improve && GetQualityLevel(tags) < BestQualityLevel))
            continue;
        BatchItem item;
        item.slide = slide;
        item.master = master;
        item.slideIndex = slideIndex;
        // In a slide's collection the index is the stacking position. A range is numbered in its
        // own order, so there the shape has to be asked. The position holds through the batch,
        // because each new picture takes over the one of the picture it replaces.
        if constexpr (std::is_same_v<Collection, PptShapes>)
            item.position = i;
        else
            item.position = shape.GetZOrderPosition();
        item.shape = shape;
        item.name = shape.GetName();
        items.push_back(std::move(item));
    }
}

// Gives the scheme colours and background for a picture, read once per slide and then taken from
// jobLooks_. Masters have no slide index to store them under, so they are read each time.
LinkRenderer::SlideLook LinkRenderer::LookOf(const BatchItem& item) {
    if (item.slide) {
        const auto found = jobLooks_.find(item.slideIndex);
        if (found != jobLooks_.end())
            return found->second;
    }
    // The scheme comes from the slide's master, but the background from the slide, which may have
    // its own.
    SlideLook look{
        PPHelper::ReadSchemeColors(item.slide ? PPHelper::GetSlideMaster(item.slide) : item.master),
        TargetBackground(item.slide, item.master)};
    if (item.slide)
        jobLooks_[item.slideIndex] = look;
    return look;
}

// Reads everything a picture needs from PowerPoint into prepared, so it can be drawn later or in
// another process. False comes with a reason in prepared.problem and leaves the old picture alone;
// failed calls are thrown. It refills the context's scene and description, so what they held
// before is lost.
bool LinkRenderer::PrepareBatchPicture(const BatchItem& item, bool improve, PreparedPicture& prepared) {
    DmControl::Context& context = TheContext();
    DmData::Dioramix* description = context.GetImageDescription();
    DmData::Scene* scene = context.GetScene();
    const std::string xml = PPHelper::GetLongTag(item.shape, PPHelper::TagData);
    const PptTags tags = item.shape.GetTags();
    const int level = GetQualityLevel(tags);
    const bool marker = tags.GetItem(PPHelper::TagType) == FrameMarkerType;
    // Clears what the picture before left. The description and scene pointers fetched above are
    // used again below, so Reset has to keep those objects and only empty them.
    context.Reset();
    BatchPictureJob& job = prepared.job;
    PPHelper::GetShapeBounds(item.shape, job.left, job.top, job.width, job.height);
    description->SetTarget(job.left, job.top, job.width, job.height, marker, level < BestQualityLevel, false);
    if (!description->LoadXmlText(xml, 0) || description->GetVariations().empty()) {
        prepared.problem = "its description could not be read; it was left as it was";
        return false;
    }
    SlideLook look = LookOf(item);
    // look is a copy of the cached entry, so moving the colours out of it leaves the cache whole
    // for the slide's other pictures.
    job.schemeColors = std::move(look.schemeColors);
    job.background = look.background;
    // This table is shared by all pictures made in this process, so it is set for each one before
    // its description is applied.
    DmData::SchemeColorTable::SetSchemeColors(job.schemeColors);
    description->Apply(-1);
    if (scene->IsEmpty()) {
        // Nothing to draw: the picture keeps its old look rather than being
        // deleted with its description.
        prepared.problem = "its description holds nothing to draw; it was left as it was";
        return false;
    }
    if (const std::string missing = MissingPicture(*scene); !missing.empty()) {
        // Drawn without it, the new picture would lose what the old one shows.
        prepared.problem = "the stored picture \"" + missing + "\" it uses is missing; it was left as it was";
        return false;
    }
    // Kept for RestoreEditedShape, in case the new picture cannot be placed.
    prepared.visibility = item.shape.GetVisible();
    job.description = xml;
    job.frameMarker = marker;
    job.lowQuality = level < BestQualityLevel;
    // A forced run without improve keeps each picture's standing: level 3 is drawn at best quality
    // with antialiasing 3, level 2 or lower as a draft with 0. With improve, all are drawn at best
    // quality.
    job.best = improve || level > 2;
    job.antialiasLevel = job.best ? 3 : 0;
    const double factor = GetResolutionFactor(job.best);
    job.pictureWidth = static_cast<int>(job.width * factor);
    job.pictureHeight = static_cast<int>(job.height * factor);
    job.slideWidth = jobSlideWidth_;
    job.slideHeight = jobSlideHeight_;
    // The file belongs to this prepared picture. PlaceBatchPicture removes it after its turn, and
    // the end of RunBatch removes those whose turn did not come.
    job.outputFile = DmData::MakeTempFileName();
    // Taken from the scene now, as is the tag text below: preparing the next picture resets the
    // scene, and that can happen before this one is placed.
    prepared.frameMarker = scene->IsFrameMarker();
    // A description with several scene variations is kept as it was: the
    // scene holds only the one drawn.
    prepared.tagText =
        description->GetVariations().size() > 1
            ? xml
            : scene->SaveDocumentXmlTo(DmData::TargetFrame{true, job.left, job.top, job.width, job.height});
    return true;
}

namespace {

// While it lives, plain messages are held instead of shown (questions are
// asked at once) and the reporter keeps what it would show.
class HeldBoxes : public DmControl::MessageBoxService {
public:
    // Remembers the service in place before it, to pass questions on to and to put back at the
    // end. That service must outlive this object.
    HeldBoxes() : next_(DmControl::GetMessageBoxService()) {
        DmControl::SetMessageBoxService(this);
        if (DmControl::Reporter* reporter = DmControl::Context::Instance().GetReporter())
            reporter->SetQuiet();
    }
    ~HeldBoxes() override { DmControl::SetMessageBoxService(&next_); }
    HeldBoxes(const HeldBoxes&) = delete;
    HeldBoxes& operator=(const HeldBoxes&) = delete;
    int ShowMessage(const std::string& text, unsigned flags) override {
        // The low four bits of the flags hold the choice of buttons. Anything beyond a single OK
        // needs the user's answer and goes through; an error icon alone does not prevent a message
        // from being held.
        if ((flags & 0xF) != DmControl::MbOk)
            return next_.ShowMessage(text, flags);
        held.push_back(text);
        // The caller carries on as if the user had closed the box.
        return DmControl::IdOk;
    }
    std::vector<std::string> held;

private:
    DmControl::MessageBoxService& next_;
};

void ShowAll(const std::vector<std::string>& messages) {
    for (const std::string& text : messages)
        DmControl::GetMessageBoxService().ShowMessage(text, DmControl::MbOk);
}

// Separates a lost connection, after which Reconnect is worth trying, from a call that the
// presentation answered with an error, which concerns just one picture.
bool IsTransportFailure(const std::exception& failure) {
    return dynamic_cast<const Automation::OleException*>(&failure) != nullptr;
}

// What is said of a picture the presentation could not give: a failed call
// (an answer too large to send) or a broken connection.
std::string UnreadableProblem(const std::exception& failure) {
    return std::string("it could not be read from the presentation (") + failure.what() +
           "); it was left as it was";
}

} // namespace

// Prepares a picture before its turn and turns any standard exception into text in prepared. A
// problem leaves out this picture, while a failure ends the job, but only when its turn comes, so
// the pictures before it are still placed.
void LinkRenderer::PrepareAhead(std::vector<BatchItem>& items, int index, int turn, bool improve,
                                PreparedPicture& prepared) {
    HeldBoxes boxes;
    try {
        PrepareBatchPicture(items[static_cast<std::size_t>(index)], improve, prepared);
    } catch (const std::exception& failure) {
        // Whatever was noted before the exception is replaced by the reason found here.
        prepared.problem.clear();
        if (IsTransportFailure(failure)) {
            prepared.problem = UnreadableProblem(failure);
            // Reconnects from the picture whose turn it is, not from the one being read: those in
            // between are prepared but not yet placed, and their shapes came from the lost
            // connection too.
            if (!Reconnect(items, static_cast<std::size_t>(turn)))
                prepared.failure = failure.what();
        } else if (dynamic_cast<const Automation::DispatchException*>(&failure)) {
            // The presentation answered: only this picture is left out.
            prepared.problem = UnreadableProblem(failure);
        } else {
            prepared.failure = failure.what();
        }
    }
    // The messages wait with the picture, so they appear in its turn and not while an earlier one
    // is being placed.
    prepared.held = std::move(boxes.held);
}

// Fetches a fresh connection and looks up the slides and shapes of the items from the given index
// on, because the old objects can no longer be used. An item that is not found gets an empty
// shape, which RunBatch reports in its turn. False means that the presentation could not be
// reached or a lookup failed.
bool LinkRenderer::Reconnect(std::vector<BatchItem>& items, std::size_t from) {
    PPHelper::ApplicationSession session;
    session.Renew();
    try {
        const PptApplication app = PPHelper::GetApplication();
        const PptPresentation presentation = PPHelper::GetActivePresentation(app);
        if (!presentation)
            return false;
        const PptSlides slides = presentation.GetSlides();
        // Each slide is fetched once and shared by its pictures.
        std::map<long, PptSlide> found;
        for (std::size_t i = from; i < items.size(); ++i) {
            BatchItem& item = items[i];
            if (!item.slide) {
                item.shape = {}; // a master's picture is not found again
                continue;
            }
            auto slide = found.find(item.slideIndex);
            if (slide == found.end())
                slide = found.emplace(item.slideIndex, slides.GetItem(item.slideIndex)).first;
            item.slide = slide->second;
            const PptShape shape = item.slide.GetShapes().GetItem(item.position);
            // The position may hold another shape by now. Comparing the name keeps a stranger from
            // being replaced.
            item.shape = shape.GetName() == item.name ? shape : PptShape();
        }
        // What the old connection held is dead.
        if (DmData::Scene* scene = TheContext().GetScene())
            scene->KeepDataSlideLookup(true);
        // Matches no slide, so the next picture on a slide moves the view again through the new
        // connection.
        viewSlide_ = 0;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Puts a finished picture in place of its old shape. It fills the same fields as an edit does,
// because PlacePicture, DeleteEditedShape and RestoreEditedShape work from them. On false the old
// picture is back as it was.
bool LinkRenderer::PlaceBatchPicture(const BatchItem& item, const PreparedPicture& prepared,
                                     const BatchPictureResult& made) {
    editedShape_ = item.shape;
    editingExisting_ = true;
    savedVisibility_ = prepared.visibility;
    editedName_ = item.name;
    bool result = false;
    PptShape placed;
    if (!made.ok) {
        ShowImageFailure(made.error);
    } else {
        Placement placement;
        placement.left = prepared.job.left;
        placement.top = prepared.job.top;
        placement.width = prepared.job.width;
        placement.height = prepared.job.height;
        placement.position = item.position;
        placement.frameMarker = prepared.frameMarker;
        placement.tagText = prepared.tagText;
        result = PlacePicture(placed, item.slide, item.master, prepared.job.outputFile, made.pictureType,
                              made.complete, placement);
    }
    // The file goes whether or not the picture was placed, since the slide holds its own copy.
    std::error_code ignored;
    std::filesystem::remove(prepared.job.outputFile, ignored);
    if (!result) {
        RestoreEditedShape();
        editedName_.clear();
        return false;
    }
    // The old shape goes first and the pending tag after it. Were the tag removed first, an
    // interruption in between would leave two pictures with nothing to tell that one is a
    // leftover.
    DeleteEditedShape();
    {
        Automation::CallGroup group(placed.GetDispatch());
        // The old shape is deleted by now, so the new picture can take its name.
        PPHelper::NameNewShapeAmong(item.slide ? item.slide.GetShapes() : item.master.GetShapes(), placed,
                                    editedName_);
        // The old picture is gone: the new one is no longer pending.
        placed.GetTags().Delete(PPHelper::TagPending);
        group.End();
    }
    editedName_.clear();
    return true;
}

// Replaces the listed pictures and returns how many were placed. With picture processes, pictures
// are read and drawn ahead of their turn but placed strictly in list order. One that cannot be
// made is noted and skipped; an error that reconnecting does not cure ends the job and sets
// batchFailed_.
int LinkRenderer::RunBatch(std::vector<BatchItem>& items, bool improve, bool force) {
    (void)force;
    DmControl::Context& context = TheContext();
    DmData::Scene* scene = context.GetScene();
    if (!context.GetImageDescription() || !scene)
        return 0;
    MarkPicturePhase("collected");
    const int n = static_cast<int>(items.size());
    // Adds to the pictures already started, so the numbering would run on over several calls. The
    // public update methods set both counters to zero.
    batchTotal_ = batchIndex_ + n;
    // Slides may have changed since the last job, so their colours are read anew.
    jobLooks_.clear();
    viewSlide_ = 0;
    jobSlideWidth_ = jobSlideHeight_ = 0;
    if (const PptApplication app = PPHelper::GetApplication())
        PPHelper::GetSlideSize(app, jobSlideWidth_, jobSlideHeight_);
    // Switched off again at the end, which the loop's early exits reach as well.
    scene->KeepDataSlideLookup(true);
    const FontsKept fonts;

    std::unique_ptr<PictureWorkers> workers;
    // No process is started without a program to run or when ChooseCount finds none worthwhile;
    // the pictures are then drawn in this process.
    if (const int count = pictureProcess_.empty() ? 0 : PictureWorkers::ChooseCount(n); count > 0) {
        workers = std::make_unique<PictureWorkers>(pictureProcess_, count);
        // If none could be started, the job falls back to drawing here.
        if (workers->Count() == 0)
            workers.reset();
    }
    // Drawn here: the driver loads while the first picture is read.
    if (!workers)
        Gl::Display::OpenInBackground();
    MarkPicturePhase("processes");
    // Each picture process holds up to two pictures, so that none waits
    // while the pictures before are placed.
    constexpr int Depth = 2;
    // Pictures read ahead, by their index in items. An entry leaves the map when its turn comes,
    // so what remains at the end was not placed.
    std::map<int, PreparedPicture> ahead;
    int next = 0;
    int count = 0;
    for (int turn = 0; turn < n; ++turn) {
        if (workers) {
            // Reads on for as long as the processes have room: two of them with a depth of 2 take
            // up to four pictures, so the first turn can prepare items 0 to 3. The max keeps next
            // from falling behind the turn when earlier pictures were made here.
            for (next = std::max(next, turn); next < n && workers->CanSubmit(Depth) && !ahead.count(next);
                 ++next) {
                PreparedPicture& prepared = ahead[next];
                PrepareAhead(items, next, turn, improve, prepared);
                // A picture that no process accepts stays marked as not submitted and is made here
                // in its turn.
                if (prepared.problem.empty() && prepared.failure.empty())
                    prepared.submitted = workers->Submit(next, prepared.job, Depth);
                if (!prepared.failure.empty()) {
                    // The break skips the loop's own increment, so it is done by hand. Nothing
                    // further is read in this turn, since the failed picture ends the job when its
                    // turn comes.
                    ++next;
                    break;
                }
            }
        }
        // Asked between pictures only, so a stop does not leave one half replaced. Pictures
        // already drawn ahead are given up.
        if (observer_ && observer_->StopRequested()) {
            batchStopped_ = true;
            break;
        }
        BatchItem& item = items[static_cast<std::size_t>(turn)];
        ++batchIndex_;
        if (observer_)
            observer_->PictureStarting(batchIndex_, std::max(batchTotal_, batchIndex_), item.name,
                                       item.slideIndex);
        try {
            // An empty shape is one that Reconnect did not find. Throwing sends it through the
            // handler below, which notes it and goes on with the next.
            if (!item.shape)
                throw Automation::OleException(Automation::Status::Disconnected,
                                               "it was not found again after the connection broke");
            // The view follows the job from slide to slide but is not moved again for a second
            // picture on the same one. Pictures on masters leave it where it is.
            if (item.slide && item.slideIndex != viewSlide_) {
                const PptApplication app = PPHelper::GetApplication();
                app.GetActiveWindow().GetView().GotoSlide(item.slideIndex);
                viewSlide_ = item.slideIndex;
            }
            PreparedPicture prepared;
            BatchPictureResult made;
            bool madeHere = true;
            if (const auto found = ahead.find(turn); found != ahead.end()) {
                prepared = std::move(found->second);
                ahead.erase(found);
                // The exception thrown here is not a connection error by type, so the handler ends
                // the job without reconnecting: PrepareAhead has already tried where that made
                // sense.
                if (!prepared.failure.empty()) {
                    ShowAll(prepared.held);
                    throw std::runtime_error(prepared.failure);
                }
                if (!prepared.problem.empty()) {
                    ShowAll(prepared.held);
                    NoteProblem(item.name, item.slideIndex, prepared.problem);
                    continue;
                }
                // The picture process showed what reading it showed here.
                if (prepared.submitted && workers->Wait(turn, made)) {
                    // The picture came from a process, and its messages are shown now, in the
                    // picture's turn.
                    madeHere = false;
                    ShowAll(made.messages);
                }
            }
            if (madeHere) {
                // Made in this process, as it comes.
                prepared = PreparedPicture();
                bool ready = false;
                try {
                    // A call that PowerPoint refuses costs only this picture. Other exceptions go
                    // on to the outer handler, which tells a lost connection from an error that
                    // ends the job.
                    ready = PrepareBatchPicture(item, improve, prepared);
                } catch (const Automation::DispatchException& failure) {
                    prepared.problem = UnreadableProblem(failure);
                }
                if (!ready) {
                    NoteProblem(item.name, item.slideIndex, prepared.problem);
                    continue;
                }
                const DescriptionPictureJob job = PictureJobOf(prepared.job);
                made = BatchPictureResult();
                made.ok = RenderDescriptionPicture(job, made.error, &made.pictureType, &made.complete);
            }
            if (PlaceBatchPicture(item, prepared, made))
                ++count;
            else
                NoteProblem(item.name, item.slideIndex,
                            "a new picture could not be made; the old one was kept");
        } catch (const std::exception& failure) {
            // The old shape is only forgotten, not restored: after a lost connection, calls on it
            // would fail again.
            editedShape_ = {};
            editingExisting_ = false;
            editedName_.clear();
            // Starts with the next picture, so the one that failed is left as it was and not tried
            // a second time.
            if (IsTransportFailure(failure) && Reconnect(items, static_cast<std::size_t>(turn) + 1)) {
                NoteProblem(item.name, item.slideIndex,
                            std::string("the presentation could not be reached for it (") + failure.what() +
                                "); it was left as it was");
                continue;
            }
            ShowFailure(failure);
            batchFailed_ = true;
            NoteProblem(item.name, item.slideIndex, std::string("the job ended here: ") + failure.what());
            break;
        }
    }
    // Pictures made ahead and not placed are dropped.
    workers.reset();
    // What is left was read ahead before a stop or an early end. An entry with no file name got no
    // further than reading its description.
    for (const auto& [index, prepared] : ahead) {
        std::error_code ignored;
        if (!prepared.job.outputFile.empty())
            std::filesystem::remove(prepared.job.outputFile, ignored);
    }
    scene->KeepDataSlideLookup(false);
    MarkPicturePhase("placed");
    return count;
}

// Collects first and draws after, so a failure while collecting has not replaced any picture. It
// returns 0 then, and batchFailed_ tells this from a range with nothing to renew.
int LinkRenderer::UpdateImagesInRange(const PptSlide& slide, const PptMaster& master,
                                      const PptShapeRange& range, bool improve, bool force) {
    std::vector<BatchItem> items;
    try {
        CollectBatchItems(slide, master, range, false, improve, force, items);
    } catch (const std::exception& failure) {
        ShowFailure(failure);
        batchFailed_ = true;
        NoteProblem("", SlideIndexOf(slide), std::string("the job ended here: ") + failure.what());
        return 0;
    }
    return RunBatch(items, improve, force);
}

// Returns the number of pictures replaced, 0 when no shapes are selected, and -1 when reading the
// selection failed. A job that ended early still returns a count, so batchFailed_ and
// batchStopped_ have to be read as well.
int LinkRenderer::UpdateSelectedImages(bool improve, bool force) {
    batchFailed_ = batchStopped_ = false;
    batchProblems_.clear();
    batchIndex_ = batchTotal_ = 0;
    try {
        const PptApplication app = PPHelper::GetApplication();
        PptSlide slide;
        PptMaster master;
        if (!app || !PPHelper::GetCurrentSlide(app, slide, master))
            return 0;
        const PptSelection selection = app.GetActiveWindow().GetSelection();
        // PowerPoint gives a shape range only for a selection that has shapes, so the type is
        // tested before asking.
        if (selection.GetType() != SelectionShapes)
            return 0;
        return UpdateImagesInRange(slide, master, selection.GetShapeRange(), improve, force);
    } catch (const std::exception& failure) {
        ShowFailure(failure);
        batchFailed_ = true;
        return -1;
    }
}

// Renews the pictures on all slides, but not those on masters, after asking the user. It returns
// -1 when the user declines or no presentation is open, and otherwise the number replaced.
int LinkRenderer::UpdateAllImages(bool improve, bool force) {
    batchFailed_ = batchStopped_ = false;
    batchProblems_.clear();
    batchIndex_ = batchTotal_ = 0;
    const std::string question = force ? Text(61487) : Text(61482);
    if (DmControl::GetMessageBoxService().ShowMessage(question,
                                                      DmControl::MbYesNo | DmControl::MbIconQuestion |
                                                          DmControl::MbDontShowAgain) != DmControl::IdYes)
        return -1;
    int total = 0;
    try {
        const PptApplication app = PPHelper::GetApplication();
        const PptPresentation presentation = PPHelper::GetActivePresentation(app);
        if (!presentation)
            return -1;
        PptSlide current;
        PptMaster master;
        // A master on show ends the call with 0, since the job needs a slide to return to.
        if (!PPHelper::GetCurrentSlide(app, current, master) || !current)
            return 0;
        const long shownIndex = current.GetSlideIndex();
        const PptSlides slides = presentation.GetSlides();
        std::vector<BatchItem> items;
        // All slides are gone through before the first picture is drawn, so the total is known for
        // the progress display and leftovers of an interrupted job are settled beforehand.
        for (long i = 1, count = slides.GetCount(); i <= count; ++i) {
            const PptSlide slide = slides.GetItem(i);
            const PptShapes shapes = slide.GetShapes();
            CollectBatchItems(slide, PptMaster(), shapes, true, improve, force, items);
        }
        total = RunBatch(items, improve, force);
        // Returns the user to the slide shown at the start. The application is fetched again
        // because RunBatch may have reconnected, and app would then belong to the lost connection.
        // After a failed job the view stays where it ended.
        if (!batchFailed_)
            PPHelper::GetApplication().GetActiveWindow().GetView().GotoSlide(shownIndex);
    } catch (const std::exception& failure) {
        ShowFailure(failure);
        batchFailed_ = true;
        // total is above 0 here only if the job itself finished and the return to the first slide
        // failed, so its count is kept.
        return total > 0 ? total : -1;
    }
    return total;
}

// Goes on after a description it cannot read, and false tells the caller that the set may lack
// names. Shapes without data use no stored pictures and do not count against it.
bool LinkRenderer::CollectUsedPictures(const PptShapes& shapes, std::set<std::string>& used) {
    bool complete = true;
    const long count = shapes.GetCount();
    for (long i = 1; i <= count; ++i) {
        const std::string xml = PPHelper::GetLongTag(shapes.GetItem(i), PPHelper::TagData);
        if (!xml.empty() && !CollectPictureNames(xml, used))
            complete = false;
    }
    return complete;
}

// Deletes the stored pictures that no description names and returns how many were deleted, or 0
// when nothing could be done. The names must first be gathered from slides, masters and layouts
// alike: a place left out would cost its pictures their data.
int LinkRenderer::CompressData() {
    DmData::Scene* scene = TheContext().GetScene();
    if (!scene)
        return 0;
    try {
        const PptApplication app = PPHelper::GetApplication();
        const PptPresentation presentation = PPHelper::GetActivePresentation(app);
        if (!presentation)
            return 0;
        // Stored pictures live on this slide, so without it there is nothing to delete.
        const PptSlide dataSlide = scene->FindDataSlide();
        if (!dataSlide)
            return 0;
        std::set<std::string> used;
        bool complete = true;
        const PptSlides slides = presentation.GetSlides();
        // The call stands before the && so that the remaining slides are still visited after an
        // unreadable description.
        for (long i = 1, n = slides.GetCount(); i <= n; ++i)
            complete = CollectUsedPictures(slides.GetItem(i).GetShapes(), used) && complete;
        const auto visitMasters = [&](const PptMaster& slideMaster, bool hasTitle,
                                      const PptMaster& titleMaster) {
            complete = CollectUsedPictures(slideMaster.GetShapes(), used) && complete;
            // Custom layouts came with PowerPoint 2007, which is version 12; earlier ones have no
            // such collection to ask for.
            if (PPHelper::GetPowerPointVersion() >= 12) {
                const PptCustomLayouts layouts = slideMaster.GetCustomLayouts();
                for (long i = 1, n = layouts.GetCount(); i <= n; ++i)
                    complete = CollectUsedPictures(layouts.GetItem(i).GetShapes(), used) && complete;
            }
            if (hasTitle)
                complete = CollectUsedPictures(titleMaster.GetShapes(), used) && complete;
        };
        // Before version 10 a presentation has a single slide master. Later ones have a list of
        // designs, each with its own masters.
        if (PPHelper::GetPowerPointVersion() < 10) {
            const bool hasTitle = presentation.GetHasTitleMaster() != 0;
            visitMasters(presentation.GetSlideMaster(), hasTitle,
                         hasTitle ? presentation.GetTitleMaster() : PptMaster());
        } else {
            const PptDesigns designs = presentation.GetDesigns();
            for (long i = 1, n = designs.GetCount(); i <= n; ++i) {
                const PptDesign design = designs.GetItem(i);
                // The title master is fetched only when the design has one, because PowerPoint
                // answers with an error otherwise.
                const bool hasTitle = design.GetHasTitleMaster() != 0;
                visitMasters(design.GetSlideMaster(), hasTitle,
                             hasTitle ? design.GetTitleMaster() : PptMaster());
            }
        }
        if (!complete) {
            // A description that cannot be read may use any stored picture.
            DmControl::GetMessageBoxService().ShowMessage(
                "Some Dioramix images could not be read, so no stored picture was deleted.", DmControl::MbOk);
            return 0;
        }
        // Reached only when all descriptions were read, so a picture missing from the set is truly
        // not named by any of them.
        return scene->GetPictureStore().DeleteUnusedPictures(dataSlide, used);
    } catch (const std::exception& failure) {
        ShowFailure(failure);
        return 0;
    }
}

} // namespace DmRenderer
