/*
 * Carries out an edit's requests on the presentation by passing them to link_ and the PPHelper
 * functions. An edit starts by opening the selected picture and ends by placing the new picture or
 * restoring the old one; the frame marker, the sizes and the background colour serve the time
 * between. Automation failures while measuring the slide and errors while selecting the placed
 * picture are logged here and do not reach the caller.
 */
#include "Server/editor/LinkSession.h"

#include "Platform/automation/DispatchException.h"
#include "Server/link/LinkRenderer.h"
#include "Server/model/Context.h"
#include "Server/model/Dioramix.h"
#include "Server/model/base/WindowHelpers.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/powerpoint/PPHelperColors.h"
#include "Server/powerpoint/PPHelperGeometry.h"
#include "Server/powerpoint/PPHelperSelection.h"

#include <cstdio>
#include <exception>

namespace DmView {

SessionLink::Opened LinkSession::OpenSelectedPicture() {
    link_.CaptureTargetSlide();
    const bool opened = link_.EditSelectedImage(true);
    // A failed open with an image shape still selected means that this picture could not be
    // opened. Without one there was nothing to open, and the colours are still read below for the
    // new picture.
    if (!opened && DmRenderer::FindSelectedImageShape())
        return Opened::Refused;
    // Scheme colours, of the picture and of new shapes, are the slide's.
    PPHelper::ReadColorScheme();
    if (!opened)
        return Opened::None;
    if (DmData::Dioramix* description = DmControl::Context::Instance().GetImageDescription())
        description->Apply(-1);
    return Opened::Picture;
}

bool LinkSession::PlacePicture(bool best, const Desktop::Rect& area) {
    PptShape placed;
    const bool ok = link_.PlaceImageOnTarget(placed, false, best, best ? 3 : 0, area);
    // The new picture becomes the presentation's selection.
    if (ok && placed) {
        // The picture is already on the slide here, so a failed selection is logged and the result
        // stays true.
        try {
            PPHelper::SelectShape(placed, true);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Dioramix: %s\n", e.what());
        }
    }
    return ok;
}

void LinkSession::RestoreEditedPicture() {
    link_.RestoreEditedShape();
}

void LinkSession::RemoveFrameMarker() {
    link_.RemoveFrameMarker();
}

void LinkSession::AddFrameMarker(const Desktop::Rect& area) {
    link_.AddFrameMarker(area);
}

bool LinkSession::GetBackgroundColor(unsigned& colorref) {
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
        // Both sizes are stored before this test, so a false result can still have changed width
        // and height.
        return width > 0.0 && height > 0.0;
    } catch (const Automation::Exception& failure) {
        DmData::TraceException(failure);
        return false;
    }
}

void LinkSession::PictureFollowsFrame() {
    link_.SetEditingExisting(false);
}

bool LinkSession::ComputeImagePixelSize(const Desktop::Rect& area, Desktop::Size& screen,
                                        Desktop::Size& picture) {
    return link_.ComputeImagePixelSize(area, screen, picture);
}

// Both sizes have the same type, so a swap would compile: the screen size goes first, then the
// picture size.
bool LinkSession::WriteImageFile(const std::string& file, Desktop::Size screen, Desktop::Size picture) {
    return link_.WriteImageFile(file, screen.cx, screen.cy, picture.cx, picture.cy);
}

} // namespace DmView
