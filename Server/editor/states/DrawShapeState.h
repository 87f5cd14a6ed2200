#pragma once
#include "Server/editor/states/SuperimposeState.h"
#include "Server/render/outlines/ShapeOutline.h"

#include <string>

namespace DmView {

// The state of the drawing tools: the user drags a rectangle and sees the
// outline of the shape kind in it; on release a new shape is created with
// an undoable command. A click gives a shape 100 by 75 pixels.
class DrawShapeState : public SuperimposeState {
public:
    // A client rectangle, normalised (left <= right, top <= bottom).
    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0;
    };

    explicit DrawShapeState(int kind);
    // For the picture insertion commands.
    DrawShapeState(int kind, const std::string& pictureFile, bool pictureOption);

    const Desktop::CursorShape* GetCursor() override;
    void Enter() override;
    void OnLButtonDown(unsigned flags, int x, int y) override;
    void OnLButtonUp(unsigned flags, int x, int y) override;
    bool OnSysKeyDown(unsigned key, unsigned repeat, unsigned keyFlags) override;
    void OnEscape(int unused) override;
    void OnUpdateModeButton(CommandUi& ui) override;
    void Track(unsigned flags, Desktop::Point point) override;
    void DrawOverlay(std::uint32_t backgroundColour) override;
    void PrepareOverlay(DmRenderer::OpenGLRenderingThread& thread) override;

    // Square for spheres, cubes and with Shift; centred on the start with
    // Ctrl.
    virtual Rect MakeRect(Desktop::Point start, Desktop::Point end, unsigned flags) const;
    virtual void CreateShape(const Rect& rect, bool dragged, unsigned undoTextId);

private:
    bool dragging_ = false;
    int kind_;
    std::string pictureFile_;
    bool pictureOption_ = false;
    Desktop::Point press_;
    // Overlay coordinates (y up).
    int overlayLeft_ = 0, overlayBottom_ = 0, overlayWidth_ = 0, overlayHeight_ = 0;
    DmRenderer::ShapeOutline contours_;
    int insertCommand_;
};

} // namespace DmView
