#pragma once
#include "Server/editor/session/SessionLink.h"

namespace DmRenderer {
class LinkRenderer;
}

namespace DmView {

// The edits of a running presentation: pictures opened from its selection
// and placed back through the presentation link.
class LinkSession : public SessionLink {
public:
    explicit LinkSession(DmRenderer::LinkRenderer& link) : link_(link) {}

    Opened OpenSelectedPicture() override;
    bool ConvertSelectedShapes(DmData::Scene& scene, DmRenderer::Renderer& renderer) override;
    bool PlacePicture(bool best, const Desktop::Rect& area) override;
    void RestoreEditedPicture() override;
    void RemoveFrameMarker() override;
    void PictureFollowsFrame() override;
    void PictureMovesWithFrame(int dx, int dy) override;
    void AddFrameMarker(const Desktop::Rect& area) override;
    bool GetBackgroundColor(unsigned& colorref) override;
    bool GetSlideScreenSize(double& width, double& height) override;
    bool ComputeImagePixelSize(const Desktop::Rect& area, Desktop::Size& screen,
                               Desktop::Size& picture) override;
    bool WriteImageFile(const std::string& file, Desktop::Size screen, Desktop::Size picture) override;

private:
    // What the placed picture replaces besides the edited picture.
    void RemoveReplacedShapes();

    DmRenderer::LinkRenderer& link_;
    bool placeholderSelected_ = false;
    bool shapesConverted_ = false;
};

} // namespace DmView
