#pragma once

namespace DmRenderer {

// Opens the picture to edit in the presentation and places the generated
// picture back.
class PPTRenderer {
public:
    PPTRenderer() = default;
    virtual ~PPTRenderer();
    PPTRenderer(const PPTRenderer&) = delete;
    PPTRenderer& operator=(const PPTRenderer&) = delete;

    // Between edits; keeps nothing that needs resetting.
    virtual void Reset();
    // The editor window's size over the slide's size, both in screen
    // pixels; false when the presentation program gives none.
    virtual bool GetWindowToSlideScale(double& x, double& y);
};

} // namespace DmRenderer
