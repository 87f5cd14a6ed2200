#include "Server/editor/LinkSession.h"

#include "Server/link/LinkRenderer.h"
#include "Server/model/Context.h"
#include "Server/model/Dioramix.h"
#include "Server/powerpoint/PPHelperColors.h"
#include "Server/powerpoint/PPHelperSelection.h"

#include <cstdio>
#include <exception>

namespace DmView {

SessionLink::Opened LinkSession::OpenSelectedPicture() {
    link_.CaptureTargetSlide();
    const bool opened = link_.EditSelectedImage(true);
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

void LinkSession::PictureFollowsFrame() {
    link_.SetEditingExisting(false);
}

bool LinkSession::ComputeImagePixelSize(const Desktop::Rect& area, Desktop::Size& screen,
                                        Desktop::Size& picture) {
    return link_.ComputeImagePixelSize(area, screen, picture);
}

bool LinkSession::WriteImageFile(const std::string& file, Desktop::Size screen, Desktop::Size picture) {
    return link_.WriteImageFile(file, screen.cx, screen.cy, picture.cx, picture.cy);
}

} // namespace DmView
