#pragma once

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
};

} // namespace DmView
