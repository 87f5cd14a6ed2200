#pragma once
#include <functional>
#include <memory>

namespace DmData {
class Dioramix;
class Scene;
class SelectionHolder;
} // namespace DmData

namespace DmRenderer {
class PPTRenderer;
class Renderer;
} // namespace DmRenderer

namespace DmView {
class CommandHistory;
class ControlState;
class EditorDocument;
class EditorView;
} // namespace DmView

namespace DmControl {

class Reporter;
class UserOptions;

using ReporterPtr = std::unique_ptr<Reporter>;

// Makes the services a context owns. The product's services are the
// editor's own classes; tests pass their own.
class ContextServices {
public:
    virtual ~ContextServices() = default;
    // A new ready state in mode 0.
    virtual std::unique_ptr<DmView::ControlState> MakeReadyState() = 0;
    virtual std::unique_ptr<DmView::CommandHistory> MakeHistory() = 0;
    // Starts the rendering thread.
    virtual std::unique_ptr<DmRenderer::Renderer> MakeRenderer() = 0;
    virtual std::unique_ptr<DmRenderer::PPTRenderer> MakePPTRenderer() = 0;
    virtual std::unique_ptr<DmData::Dioramix> MakeImageDescription() = 0;
    // The document scene.
    virtual std::unique_ptr<DmData::Scene> MakeScene() = 0;
    virtual std::unique_ptr<UserOptions> MakeUserOptions() = 0;
    virtual ReporterPtr MakeReporter() = 0;
};

// The one object per process through which the editor reaches its services:
// the current interaction state, the command history, the renderer, the
// PowerPoint renderer, the image description, the scene, the user options
// and the reporter. It owns them, builds them in that order and destroys
// them in the reverse order; it refers to the editor's document and view
// without owning them. User-interface thread only.
class Context {
public:
    // Builds the services in order, then enters the ready state. When a
    // service cannot be built, those already built are destroyed and the
    // exception propagates.
    explicit Context(std::unique_ptr<ContextServices> services);
    // Stops the renderer, then destroys the services in the reverse order
    // of their building. The current state is destroyed without Exit.
    virtual ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The process's context, built on first use. A service whose
    // constructor reaches Instance while the context is being built gets
    // std::logic_error instead of a second context.
    static Context& Instance();
    // The process's context when it is built, else null; builds nothing.
    static Context* Current();
    // Destroys the process's context, if any; the next Instance builds a
    // new one.
    static void DestroyInstance();
    // What Instance builds its context's services with; null restores the
    // product's services.
    using ServicesMaker = std::function<std::unique_ptr<ContextServices>()>;
    static void SetServicesMaker(ServicesMaker maker);
    // The product's services, which the application installs at start
    // (InstallProductServices in Server/app). With neither maker Instance
    // throws std::logic_error.
    static void SetProductServicesMaker(ServicesMaker maker);

    // Between two edits and before each picture of a batch job: clears the
    // history, enters a fresh ready state, clears the selection and resets
    // the renderers and the reporter.
    virtual void Reset();

    virtual void SetView(DmView::EditorView* view);
    // Both give the stored view, null without one (batch jobs).
    virtual DmView::EditorView* GetViewWindow() const;
    virtual DmView::EditorView* GetView() const;
    virtual void SetDocument(DmView::EditorDocument* document);
    virtual DmView::EditorDocument* GetDocument() const;
    // Forwarded to the document; nothing without one.
    virtual void SetModified(bool modified);
    virtual void UpdateAllViews();

    // Exits the current state, makes the new one current (taking ownership
    // and destroying the old one unless it is the same object), enters it
    // and nudges the cursor so that the new state's cursor shows at once.
    virtual void SetState(DmView::ControlState* state);
    // A new ready state with the mode.
    virtual void EnterReadyState(unsigned mode);

    virtual DmData::SelectionHolder* GetSelection() const;
    virtual DmView::ControlState* GetState() const;
    virtual DmView::CommandHistory* GetHistory() const;
    virtual DmRenderer::Renderer* GetRenderer() const;
    virtual DmRenderer::PPTRenderer* GetPPTRenderer() const;
    virtual DmData::Dioramix* GetImageDescription() const;
    virtual DmData::Scene* GetScene() const;
    virtual UserOptions* GetUserOptions() const;
    virtual Reporter* GetReporter() const;

private:
    void DestroyServices();

    std::unique_ptr<ContextServices> services_;
    DmView::EditorView* view_ = nullptr;
    DmView::EditorDocument* document_ = nullptr;
    std::unique_ptr<DmView::ControlState> state_;
    std::unique_ptr<DmView::CommandHistory> history_;
    std::unique_ptr<DmRenderer::Renderer> renderer_;
    std::unique_ptr<DmRenderer::PPTRenderer> pptRenderer_;
    std::unique_ptr<DmData::Dioramix> imageDescription_;
    std::unique_ptr<DmData::Scene> scene_;
    std::unique_ptr<UserOptions> userOptions_;
    ReporterPtr reporter_;
};

} // namespace DmControl
