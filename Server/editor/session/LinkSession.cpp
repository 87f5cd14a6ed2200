/*
 * Connects an edit with the running presentation. An edit starts with OpenSelectedPicture or
 * ConvertSelectedShapes and ends with PlacePicture or RestoreEditedPicture; the remaining methods
 * mostly pass frame, colour and size requests to the link. Two flags remember between start and
 * end what else the new picture replaces, and they rely on the presentation's selection staying as
 * the start left it.
 */
#include "Server/editor/session/LinkSession.h"

#include "Platform/automation/DispatchException.h"
#include "Server/link/LinkRenderer.h"
#include "Server/model/Context.h"
#include "Server/model/Dioramix.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/base/WindowHelpers.h"
#include "Server/model/services/Renderer.h"
#include "Server/powerpoint/DrawingSurface.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/powerpoint/PPHelperColors.h"
#include "Server/powerpoint/PPHelperGeometry.h"
#include "Server/powerpoint/PPHelperSelection.h"
#include "Server/shapes/SurfaceImport.h"

#include <cstdio>
#include <exception>

namespace DmView {

namespace {

// An empty object or picture placeholder, which a new picture replaces.
bool IsPicturePlaceholder(const PptShape& shape) {
    constexpr long kPlaceholder = 14, kRectangle = 1, kObject = 7, kBitmap = 9;
    // Both kinds of type must match: the shape has to be a placeholder and still a plain rectangle
    // before its placeholder format is asked for.
    if (shape.GetType() != kPlaceholder || shape.GetAutoShapeType() != kRectangle)
        return false;
    const long type = shape.GetPlaceholderFormat().GetType();
    return type == kObject || type == kBitmap;
}

void ShowFailure(const std::exception& failure) {
    DmControl::GetMessageBoxService().ShowMessage(failure.what(), DmControl::MbOk | DmControl::MbIconError);
}

} // namespace

SessionLink::Opened LinkSession::OpenSelectedPicture() {
    // Flags left from an earlier edit would make the next placing delete shapes that have nothing
    // to do with it.
    placeholderSelected_ = shapesConverted_ = false;
    link_.CaptureTargetSlide();
    const bool opened = link_.EditSelectedImage(true);
    // A failed opening has two meanings: with a picture still selected it could not be opened,
    // otherwise there was none to open.
    if (!opened && DmRenderer::FindSelectedImageShape())
        return Opened::Refused;
    // Scheme colours, of the picture and of new shapes, are the slide's.
    PPHelper::ReadColorScheme();
    if (!opened)
        return Opened::None;
    // The description is applied after the colour scheme has been read, so that scheme colours
    // resolve to those of this slide.
    if (DmData::Dioramix* description = DmControl::Context::Instance().GetImageDescription())
        description->Apply(-1);
    return Opened::Picture;
}

bool LinkSession::PlacePicture(bool best, const Desktop::Rect& area) {
    // A list made from a shape's paragraphs takes that shape's place.
    PptShape source;
    // The source is looked up before placing. If the lookup fails, source stays empty and the
    // picture is still placed, but no text shape is removed.
    try {
        if (const DmData::Dioramix* description = DmControl::Context::Instance().GetImageDescription())
            source = description->GetListSourceShape();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Dioramix: %s\n", e.what());
    }
    PptShape placed;
    // When placing fails, the flags keep their values, so a second attempt can still remove the
    // placeholder or the converted shapes.
    const bool ok = link_.PlaceImageOnTarget(placed, false, best, best ? 3 : 0, area);
    if (ok)
        RemoveReplacedShapes();
    // Only once the picture stands there: a failed placing keeps the text.
    if (ok && source) {
        // A failed deletion is only reported: the picture already stands on the slide, so the
        // result stays true.
        try {
            link_.DeleteShapeFromTarget(source);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Dioramix: %s\n", e.what());
        }
    }
    // The new picture becomes the presentation's selection.
    if (ok && placed) {
        // Selecting must come after RemoveReplacedShapes, which deletes by selection and could
        // otherwise hit the new picture.
        try {
            PPHelper::SelectShape(placed, true);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Dioramix: %s\n", e.what());
        }
    }
    return ok;
}

void LinkSession::RestoreEditedPicture() {
    // With the edit given up, nothing is to be replaced, so the placeholder or the converted
    // shapes stay on the slide.
    placeholderSelected_ = shapesConverted_ = false;
    link_.RestoreEditedShape();
}

bool LinkSession::ConvertSelectedShapes(DmData::Scene& scene, DmRenderer::Renderer& renderer) {
    placeholderSelected_ = shapesConverted_ = false;
    try {
        const PptApplication app = PPHelper::GetApplication();
        // Without the application an empty range is used, which the next test treats like an empty
        // selection.
        const PptShapeRange range = app ? PPHelper::GetSelectedShapeRange() : PptShapeRange();
        if (range.IsEmpty() || range.GetCount() == 0)
            return false;
        // The result is false although the placeholder is remembered, because no shape became a
        // scene item. With two placeholders selected this branch is skipped and the selection is
        // imported.
        if (range.GetCount() == 1 && IsPicturePlaceholder(range.GetItem(1))) {
            placeholderSelected_ = true;
            return false;
        }
        DmData::DrawingSurface surface = renderer.GetDrawingSurface();
        DmData::SurfaceImport import(surface);
        import.ImportSelection(&scene, nullptr, false, true, app);
        // Set only after the import has returned, so an import that throws leaves the original
        // shapes out of any later deletion.
        shapesConverted_ = true;
        return true;
    } catch (const Automation::Exception& failure) {
        ShowFailure(failure);
        return false;
    }
}

void LinkSession::RemoveReplacedShapes() {
    // Both are what the presentation has selected now: the start left the
    // placeholder or the converted shapes selected.
    try {
        // The selection is checked again, since the user may have changed it during the edit; a
        // different shape is then left alone.
        if (placeholderSelected_) {
            const PptShapeRange range = PPHelper::GetSelectedShapeRange();
            if (!range.IsEmpty() && range.GetCount() == 1 && IsPicturePlaceholder(range.GetItem(1)))
                range.GetItem(1).Delete();
        }
        if (shapesConverted_)
            DmData::SurfaceImport::DeleteSelectedShapes();
    } catch (const Automation::Exception& failure) {
        ShowFailure(failure);
    }
    // Cleared even after a failure, so one placing makes one attempt at removal.
    placeholderSelected_ = shapesConverted_ = false;
}

void LinkSession::RemoveFrameMarker() {
    link_.RemoveFrameMarker();
}

void LinkSession::AddFrameMarker(const Desktop::Rect& area) {
    link_.AddFrameMarker(area);
}

bool LinkSession::GetBackgroundColor(unsigned& colorref) {
    // The link's colour is used in every case, so the caller never falls back to the window's own.
    colorref = static_cast<unsigned>(link_.GetBackgroundColor(true));
    return true;
}

bool LinkSession::GetSlideScreenSize(double& width, double& height) {
    try {
        const PptApplication app = PPHelper::GetApplication();
        if (!app)
            return false;
        float points[2] = {0, 0};
        PPHelper::GetSlideSize(app, points[0], points[1]);
        width = static_cast<double>(PPHelper::ConvertPointsToPixelsX(app, points[0]));
        height = static_cast<double>(PPHelper::ConvertPointsToPixelsY(app, points[1]));
        // A size of zero or less counts as a failure, although width and height have been
        // overwritten by then; callers must check the result first.
        return width > 0.0 && height > 0.0;
    } catch (const Automation::Exception& failure) {
        DmData::TraceException(failure);
        return false;
    }
}

void LinkSession::PictureFollowsFrame() {
    link_.SetEditingExisting(false);
}

void LinkSession::PictureMovesWithFrame(int dx, int dy) {
    link_.MoveTarget(dx, dy);
}

bool LinkSession::ComputeImagePixelSize(const Desktop::Rect& area, Desktop::Size& screen,
                                        Desktop::Size& picture) {
    return link_.ComputeImagePixelSize(area, screen, picture);
}

bool LinkSession::WriteImageFile(const std::string& file, Desktop::Size screen, Desktop::Size picture) {
    return link_.WriteImageFile(file, screen.cx, screen.cy, picture.cx, picture.cy);
}

} // namespace DmView
