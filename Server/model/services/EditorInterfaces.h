#pragma once
#include "Platform/desktop/Geometry.h"
#include "Platform/richtext/Formats.h"
#include "Server/model/base/FontHelpers.h"

#include <optional>

namespace DmView {

// What the context asks of the editor's document.
class EditorDocument {
public:
    virtual ~EditorDocument() = default;
    virtual void SetModifiedFlag(bool modified) = 0;
    virtual bool IsModified() const { return false; }
    // Asks every view of the document to update (no sender view, hint 0,
    // no hint object).
    virtual void UpdateAllViews() = 0;
};

// The editor's one view, as the services reach it through the context.
class EditorView {
public:
    virtual ~EditorView() = default;
    // Shows the wait cursor over the view until RemoveWaitCursor; the
    // renderer asks for it while a request takes long.
    virtual void ShowWaitCursor() {}
    virtual void RemoveWaitCursor() {}
    // The scene's background changed; the next paint hands it to the
    // renderer.
    virtual void BackgroundChanged() {}
    // The picture's frame follows the extent of the content.
    virtual void SetAutosize(bool) {}
    // The user moved or resized the editor's frame during this edit.
    virtual bool WasResized() const { return false; }

    // What the interaction states ask of the view. Without a window the
    // defaults do nothing.
    // Starts a timer that reports to the current state; its id is never 0.
    // 0 when there is no window.
    virtual int StartTimer(unsigned) { return 0; }
    virtual void KillTimer(int) {}
    // How the next paints render: 4 idle, 5 dragging, 6 camera flight.
    virtual void SetRenderMode(int) {}
    virtual void ShowFormatDialog() {}
    // Posts the menu command to the view's window.
    virtual void PostCommand(int) {}
    // Toggles the view from one side: 1 left, 2 right, 3 above, 4 below.
    virtual void ToggleViewFrom(int) {}
    // The front view that the camera movement mode flies from.
    virtual void SetFlyingFrontView() {}
    // The pointer in client coordinates; none when unknown.
    virtual std::optional<Desktop::Point> GetCursorClientPos() const { return std::nullopt; }
    virtual Desktop::Point ClientToScreen(Desktop::Point point) const { return point; }
    virtual Desktop::Point ScreenToClient(Desktop::Point point) const { return point; }
    // Shows the first popup of the menu resource at the screen point.
    virtual void ShowContextMenu(int, Desktop::Point) {}
    // The font dialog on a font; true with the chosen font on OK.
    virtual bool ChooseFont(const DmData::LOGFONT&, DmData::LOGFONT&) { return false; }
    // The line spacing dialog on a paragraph format; true on OK, the format
    // then holding the choice.
    virtual bool EditLineSpacing(RichText::ParaFormat&) { return false; }
};

} // namespace DmView
