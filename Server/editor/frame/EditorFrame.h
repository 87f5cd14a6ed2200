#pragma once
#include "Platform/desktop/Geometry.h"

namespace DmView {

// What the editor's view asks of the frame window around it.
class EditorFrame {
public:
    virtual ~EditorFrame() = default;
    virtual bool IsFrameVisible() const = 0;
    virtual void HideFrame() = 0;
    virtual void ShowFrame() = 0;
    // The picture area in screen pixels: the frame less its caption,
    // borders and docked toolbars, where it stands for the picture's place
    // (see GetPlaceShift).
    virtual Desktop::Rect GetInnerWindowRect() const = 0;
    // How far the frame stands from the picture's place to keep its menus
    // and bars on the screen; the picture area on the screen is the inner
    // window rectangle moved by it.
    virtual Desktop::Point GetPlaceShift() const { return {0, 0}; }
    virtual void SetSessionActive(bool active) = 0;
    virtual bool IsSessionActive() const = 0;
    // The frame forgets that it was shown and is ready for the next edit.
    virtual void BeginSession() = 0;
    virtual void SetResized(bool resized) = 0;
    virtual bool WasResized() const = 0;
    // Without a sizing border while the picture is sized automatically.
    virtual void SetAutoSized(bool autoSized) = 0;
    // Moves the frame so that the picture area covers the rectangle.
    virtual void PlaceOver(const Desktop::Rect& rect) = 0;
    // A see-through frame (the window system blends it with what is
    // behind); false when the window system cannot.
    virtual bool SupportsLayeredWindows() const = 0;
    virtual bool SetWindowTransparency(bool on) = 0;
};

} // namespace DmView
