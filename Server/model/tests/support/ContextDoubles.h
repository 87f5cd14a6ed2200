/*
 * Lets a test run a context on logged parts and read back the order in which they were built, used
 * and destroyed. ContextFixture installs a maker that hands Context a LoggingServices, whose Make
 * functions announce a part through Building, which can throw, and then construct a double that
 * writes to the shared log. The doubles hold that log by reference and the options get the
 * registry store by pointer, so the fixture, which owns both, has to outlive the context. Its
 * destructor therefore destroys the context before its own members go.
 */
#pragma once
// Services for a context under test. Each one writes its building, its
// destruction and the calls the context makes of it into a shared log, so
// tests can check the order of events.
#include "Platform/registry/RegistryStore.h"
#include "Server/model/Context.h"
#include "Server/model/Dioramix.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Reporter.h"
#include "Server/model/Scene.h"
#include "Server/model/UserOptions.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/services/ControlState.h"
#include "Server/model/services/EditorInterfaces.h"
#include "Server/model/services/PPTRenderer.h"
#include "Server/model/services/Renderer.h"
#include "Server/model/tests/ScratchFolder.h"
#include "Server/model/tests/support/RecordingMessageBoxes.h"
#include "Server/powerpoint/DrawingSurface.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace DmTest {

using EventLog = std::vector<std::string>;

class LoggingState : public DmView::ControlState {
public:
    // The entry is built from name_, because the parameter has already been moved from when the
    // body runs.
    LoggingState(EventLog& log, std::string name) : log_(log), name_(std::move(name)) {
        log_.push_back(name_ + " built");
    }
    ~LoggingState() override { log_.push_back(name_ + " destroyed"); }
    // The base class takes the mode first, so this entry follows anything the base call logs. Mode
    // 2 on the first ready state gives "ready1 mode 2".
    void SetMode(unsigned mode) override {
        ControlState::SetMode(mode);
        log_.push_back(name_ + " mode " + std::to_string(mode));
    }
    // Enter and Exit only log; the base class versions are not called.
    void Enter() override { log_.push_back(name_ + " enter"); }
    void Exit() override { log_.push_back(name_ + " exit"); }

private:
    EventLog& log_;
    std::string name_;
};

class LoggingHistory : public DmView::CommandHistory {
public:
    explicit LoggingHistory(EventLog& log) : log_(log) { log_.push_back("history built"); }
    ~LoggingHistory() override { log_.push_back("history destroyed"); }
    // Logged before the base class clears, so anything logged while the commands are dropped comes
    // after this entry.
    void Clear() override {
        log_.push_back("history clear");
        CommandHistory::Clear();
    }

private:
    EventLog& log_;
};

// A renderer without a rendering thread: requests are logged and served at
// once; projections are the identity of window x, y at the given depth.
class RecordingRenderer : public DmRenderer::Renderer {
public:
    explicit RecordingRenderer(EventLog& log) : log_(log) { log_.push_back("renderer built"); }
    ~RecordingRenderer() override { log_.push_back("renderer destroyed"); }

    void SelectionAdded(DmData::SelectionItem*) override { Log("add selection"); }
    void ItemAdded(DmData::DisplayItem*) override { Log("add item"); }
    void SelectionRemoved(DmData::SelectionItem*) override { Log("remove selection"); }
    void ItemRemoved(DmData::DisplayItem*) override { Log("remove item"); }
    void AllItemsRemoved() override { Log("remove all items"); }
    void AllSelectionsRemoved() override { Log("remove all selections"); }
    // Not logged itself. The flag gates Render alone; item and selection requests are logged
    // whatever its value.
    void SetRenderingEnabled(bool enabled) override { enabled_ = enabled; }
    bool IsAttached() const override { return dc_ != nullptr; }
    // The first device context stays until Detach or Reset; another Attach in between leaves it in
    // place.
    void Attach(DmRenderer::DeviceContext* dc, std::uint32_t, bool, int, float, float) override {
        if (!dc_)
            dc_ = dc;
    }
    void Detach(bool) override { dc_ = nullptr; }
    void SetKeepFonts(bool) override {}
    // Enables rendering and drops the device context, but keeps the viewport size and the stopped
    // flag. After Stop the fields still change, only the log entry is left out.
    void Reset(bool full) override {
        Log(full ? "renderer reset full" : "renderer reset");
        enabled_ = true;
        dc_ = nullptr;
    }
    void SetBackgroundImage(const DmData::Dib24*, double) override {}
    void SetBackground(std::uint32_t, bool) override {}
    void SetScreenOffset(int, int) override {}
    // Only the integer size is kept, for GetViewportSize; the scene and the two float values are
    // ignored.
    void SetViewport(DmData::Scene*, float, float, int w, int h) override { viewport_ = {w, h}; }
    // The size is cut to whole pixels, so 640.9 by 480.2 is stored as 640 by 480.
    void SetViewportSize(DmData::Scene* scene, float w, float h) override {
        SetViewport(scene, w, h, static_cast<int>(w), static_cast<int>(h));
    }
    void MoveFrameEdges(DmData::Scene*, float, float, float, float) override {}
    Desktop::Size GetViewportSize() const override { return viewport_; }
    DmRenderer::DeviceContext* GetTargetDC() const override { return dc_; }
    void GetPixelFormat(int& index, Gl::PixelFormatDescriptor&) const override { index = 0; }
    // Leaves an entry only while rendering is enabled, so a test can tell a suppressed frame from
    // a drawn one by the log.
    void Render(DmData::Scene*, int, int) override {
        if (enabled_)
            Log("render");
    }
    // Reports failure and writes to none of the output arguments, so callers keep the values they
    // passed in.
    bool GenerateImage(const std::string&, bool, DmData::Scene*, int, bool, std::uint8_t*, int, int, bool,
                       const Desktop::Rect&, bool, int&, bool&) override {
        return false;
    }
    std::vector<DmRenderer::PickRecord> Pick(DmData::Scene*, Desktop::Point, bool) override { return {}; }
    double GetNearestDistance() const override { return 0.0; }
    // Overlays share enabled_ with SetRenderingEnabled: Render logs nothing until EndOverlay,
    // which sets the flag to true whatever it was before the overlay began.
    void BeginOverlay(DmData::Scene*, DmView::ControlState*) override { enabled_ = false; }
    void EndOverlay() override { enabled_ = true; }
    void UpdateOverlay() override {}
    // The plane is ignored; the point always lands at the default depth.
    DmData::Vertex UnprojectOntoPlane(Desktop::Point p, const DmData::Plane&) const override {
        return Unproject(p, kDefaultDepth);
    }
    // Window point (30, 40) at depth 5 becomes the vertex (30, 40, 5), so tests can work out scene
    // positions by hand.
    DmData::Vertex Unproject(Desktop::Point p, double depth) const override {
        return DmData::Vertex(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(depth));
    }
    DmData::Vertex UnprojectAtDefaultDepth(Desktop::Point p) const override {
        return Unproject(p, kDefaultDepth);
    }
    // Drops z and cuts x and y toward zero: (30.9, 40.2, 5) gives (30, 40). A point that went
    // through Unproject comes back unchanged as long as float holds its coordinates exactly, which
    // it does up to 16777216.
    Desktop::Point Project(const DmData::Vertex& v) const override {
        return {static_cast<int>(v.x), static_cast<int>(v.y)};
    }
    DmRenderer::DepthPoint ProjectWithDepth(const DmData::Vertex& v) const override {
        return {Project(v), v.z};
    }
    Desktop::Point ProjectToScreen(const DmData::Vertex& v) const override { return Project(v); }
    DmData::Plane GetViewPlane(double depth) const override {
        return DmData::Plane(DmData::Vertex(0, 0, static_cast<float>(depth)), DmData::Vertex(0, 0, 1));
    }
    DmData::Plane GetDefaultViewPlane() const override { return GetViewPlane(kDefaultDepth); }
    // The half-axes are 95 percent of the view's right and up vectors, which leaves a margin
    // between the surface and the edge of the view.
    DmData::DrawingSurface GetDrawingSurface() const override {
        const DmRenderer::ViewCorners c = GetDefaultViewCorners();
        return DmData::DrawingSurface(c.center, c.right * 0.95, c.up * 0.95);
    }
    DmRenderer::ViewCorners GetViewCorners(double depth) const override {
        return {DmData::Vertex(0, 0, static_cast<float>(depth)), DmData::Vertex(1, 0, 0),
                DmData::Vertex(0, 1, 0), DmData::Vertex(0, 0, 1)};
    }
    DmRenderer::ViewCorners GetDefaultViewCorners() const override { return GetViewCorners(kDefaultDepth); }
    // Logs on the first call only, so a repeated Stop does not show up as a second entry. The flag
    // set here silences Log from then on.
    void Stop() override {
        if (!stopped_)
            log_.push_back("renderer stopped");
        stopped_ = true;
    }

    bool IsStopped() const { return stopped_; }

private:
    // Requests after Stop have no effect, as with the real renderer.
    void Log(const std::string& what) {
        // The constructor, the destructor and Stop write to log_ directly, so "renderer destroyed"
        // still appears after a stop.
        if (!stopped_)
            log_.push_back(what);
    }

    EventLog& log_;
    // Borrowed from the caller of Attach; it is forgotten on Detach and Reset, never deleted here.
    DmRenderer::DeviceContext* dc_ = nullptr;
    Desktop::Size viewport_;
    bool enabled_ = true;
    bool stopped_ = false;
};

class LoggingPPTRenderer : public DmRenderer::PPTRenderer {
public:
    explicit LoggingPPTRenderer(EventLog& log) : log_(log) { log_.push_back("ppt renderer built"); }
    ~LoggingPPTRenderer() override { log_.push_back("ppt renderer destroyed"); }
    // Only logs; the base class Reset is not called.
    void Reset() override { log_.push_back("ppt renderer reset"); }

private:
    EventLog& log_;
};

class LoggingImageDescription : public DmData::Dioramix {
public:
    explicit LoggingImageDescription(EventLog& log) : log_(log) { log_.push_back("image description built"); }
    ~LoggingImageDescription() override { log_.push_back("image description destroyed"); }

private:
    EventLog& log_;
};

// Logs clearing but, unlike the other logging doubles here, neither its building nor its
// destruction, so a scene adds just its own two lines for these.
class LoggingSelection : public DmData::SelectionHolder {
public:
    explicit LoggingSelection(EventLog& log) : log_(log) {}
    void Clear() override {
        log_.push_back("selection clear");
        SelectionHolder::Clear();
    }

private:
    EventLog& log_;
};

class LoggingScene : public DmData::Scene {
public:
    explicit LoggingScene(EventLog& log) : Scene(true), log_(log), selection_(log) {
        log_.push_back("scene built");
    }
    ~LoggingScene() override { log_.push_back("scene destroyed"); }
    // Replaces the base class's selection with the logging one. While the Scene constructor or
    // destructor runs, selection_ does not exist and a virtual call made there does not reach this
    // override.
    DmData::SelectionHolder& GetSelection() override { return selection_; }

private:
    EventLog& log_;
    LoggingSelection selection_;
};

class LoggingReporter : public DmControl::Reporter {
public:
    LoggingReporter(EventLog& log, DmControl::MessageBoxService& boxes) : Reporter(boxes), log_(log) {
        log_.push_back("reporter built");
    }
    ~LoggingReporter() override { log_.push_back("reporter destroyed"); }

private:
    EventLog& log_;
};

// Options over a registry file of their own.
class LoggingUserOptions : public DmControl::UserOptions {
public:
    // Setup is static because it runs before the base class is constructed, when no member of this
    // object may be used yet.
    LoggingUserOptions(EventLog& log, Registry::Store& store) : UserOptions(Setup(store)), log_(log) {
        log_.push_back("user options built");
    }
    ~LoggingUserOptions() override { log_.push_back("user options destroyed"); }

private:
    // The setup points at the caller's store and does not own it, so the store has to stay alive
    // as long as the options may use it.
    static DmControl::UserOptionsSetup Setup(Registry::Store& store) {
        DmControl::UserOptionsSetup s;
        s.root = &store;
        s.deploymentDefaults = DmData::DeploymentDefaults{};
        return s;
    }
    EventLog& log_;
};

class RecordingView : public DmView::EditorView {};

class RecordingDocument : public DmView::EditorDocument {
public:
    // Keeps every value in call order, so a test can see a flag set and then cleared, not just the
    // last state.
    void SetModifiedFlag(bool modified) override { flags.push_back(modified); }
    void UpdateAllViews() override { ++updates; }

    std::vector<bool> flags;
    int updates = 0;
};

// Services that log into one log. A service named in failAt throws when it
// is to be built; onBuild runs as each service is about to be built.
class LoggingServices : public DmControl::ContextServices {
public:
    LoggingServices(EventLog& log, Registry::Store& store) : log_(log), store_(store) {}

    std::unique_ptr<DmView::ControlState> MakeReadyState() override {
        Building("ready state");
        // The counter gives successive states the names ready1, ready2 and so on, which tells them
        // apart in the log. Building comes first, so a failed attempt uses up no number.
        return std::make_unique<LoggingState>(log_, "ready" + std::to_string(++readyStates_));
    }
    std::unique_ptr<DmView::CommandHistory> MakeHistory() override {
        Building("history");
        return std::make_unique<LoggingHistory>(log_);
    }
    std::unique_ptr<DmRenderer::Renderer> MakeRenderer() override {
        Building("renderer");
        return std::make_unique<RecordingRenderer>(log_);
    }
    std::unique_ptr<DmRenderer::PPTRenderer> MakePPTRenderer() override {
        Building("ppt renderer");
        return std::make_unique<LoggingPPTRenderer>(log_);
    }
    std::unique_ptr<DmData::Dioramix> MakeImageDescription() override {
        Building("image description");
        return std::make_unique<LoggingImageDescription>(log_);
    }
    std::unique_ptr<DmData::Scene> MakeScene() override {
        Building("scene");
        return std::make_unique<LoggingScene>(log_);
    }
    std::unique_ptr<DmControl::UserOptions> MakeUserOptions() override {
        Building("user options");
        return std::make_unique<LoggingUserOptions>(log_, store_);
    }
    DmControl::ReporterPtr MakeReporter() override {
        Building("reporter");
        return std::make_unique<LoggingReporter>(log_, boxes_);
    }

    // Compared with the exact names passed to Building, such as "ready state" or "ppt renderer"; a
    // name that matches none of them makes nothing fail.
    std::string failAt;
    std::function<void(const std::string&)> onBuild;

private:
    // The callback runs before the comparison, so it also hears of the service that is about to
    // fail and may still change failAt for it. As the throw comes before the double is
    // constructed, failAt "renderer" leaves no "renderer built" entry, just those of the parts
    // built earlier.
    void Building(const std::string& what) {
        if (onBuild)
            onBuild(what);
        if (what == failAt)
            throw std::runtime_error("cannot build " + what);
    }

    EventLog& log_;
    Registry::Store& store_;
    int readyStates_ = 0;
    // Shared by the reporters this object makes. The texts shown are kept in the boxes, not in the
    // event log.
    RecordingMessageBoxes boxes_;
};

// Installs logging services for Context::Instance for the life of the
// fixture object and destroys the process's context afterwards.
class ContextFixture {
public:
    ContextFixture() : store_(scratch_.Path() / "registry.json") {
        // Drops a context left from earlier, so that the next call of Instance builds one with the
        // maker installed below.
        DmControl::Context::DestroyInstance();
        DmControl::Context::SetServicesMaker([this] {
            auto services = std::make_unique<LoggingServices>(log, store_);
            // Read when the maker runs, not when it is installed, so a test can set configure
            // after creating the fixture but before the first use of the context.
            if (configure)
                configure(*services);
            return services;
        });
    }
    ~ContextFixture() {
        // Destroyed here, while log and store_ still exist, because the doubles log from their
        // destructors. The maker is then removed, since it captures this fixture's address.
        DmControl::Context::DestroyInstance();
        DmControl::Context::SetServicesMaker(nullptr);
    }
    // A copy would be wrong: the installed maker points at this very object, and each copy's
    // destructor would tear down the process's context.
    ContextFixture(const ContextFixture&) = delete;
    ContextFixture& operator=(const ContextFixture&) = delete;

    // Services for a context built directly.
    std::unique_ptr<LoggingServices> MakeServices() {
        // The services refer to log and store_, so a context built from them must be gone before
        // the fixture is.
        auto services = std::make_unique<LoggingServices>(log, store_);
        if (configure)
            configure(*services);
        return services;
    }

    // Declared first and so destroyed last of the members.
    EventLog log;
    std::function<void(LoggingServices&)> configure;

private:
    // Has to precede store_, whose constructor needs the folder's path; in reverse order, the
    // store is destroyed before the folder.
    ScratchFolder scratch_;
    Registry::Store store_;
};

} // namespace DmTest
