/*
 * Keeps the presentations, their windows and each window's selection in step, and queues events
 * for the listeners as they change. The order of the window list carries meaning: the last is
 * active, and those before it stand in the order they were last active. Close also delivers events
 * itself, while the other methods leave that to the host. Copied shapes travel as XML text:
 * ClipItems writes it and notes the source, PasteItems reads it into the target slide with new ids
 * and relationships.
 */
#include "Platform/office/model/Application.h"

#include "Platform/office/model/ContentTransfer.h"
#include "Platform/office/model/Xml.h"
#include "Platform/office/package/OfficeError.h"

#include <algorithm>
#include <set>

namespace Office {

namespace {

// The open event is queued before the window's activation, so listeners know the presentation
// before they hear of its window. Without a window the active one stays as it was.
void AddPresentation(Application& app, const std::shared_ptr<Presentation>& p, bool withWindow) {
    app.presentations.push_back(p);
    app.events.PresentationOpen(p);
    if (withWindow) {
        auto w = std::make_shared<DocumentWindow>();
        w->presentation = p;
        app.windows.push_back(w);
        app.events.WindowActivate(w);
    }
}

} // namespace

std::shared_ptr<Presentation> Application::Open(const std::string& path, bool withWindow) {
    auto p = Presentation::Open(path);
    AddPresentation(*this, p, withWindow);
    return p;
}

std::shared_ptr<Presentation> Application::Add(bool withWindow) {
    auto p = Presentation::CreateNew();
    AddPresentation(*this, p, withWindow);
    return p;
}

void Application::Close(const std::shared_ptr<Presentation>& presentation) {
    if (std::find(presentations.begin(), presentations.end(), presentation) == presentations.end())
        return;
    // The listeners see the presentation still open, as the program counts
    // it until it is gone; what was raised before reaches them first.
    events.Deliver();
    events.PresentationClose(presentation);
    events.Deliver();
    // Read after delivery, since listeners may switch windows. The shared pointer also keeps the
    // window alive, so no new window can take its address before the comparison below.
    const auto active = ActiveWindow();
    std::erase_if(windows, [&](const auto& w) { return w->presentation == presentation; });
    std::erase(presentations, presentation);
    presentation->Close();
    // With windows A and B, B active, closing B's presentation activates A and raises the event;
    // closing A's leaves B active and raises nothing.
    if (ActiveWindow() && ActiveWindow() != active)
        events.WindowActivate(ActiveWindow());
}

void Application::Activate(const std::shared_ptr<DocumentWindow>& window) {
    if (windows.empty() || windows.back() == window)
        return;
    std::erase(windows, window);
    // Moving it to the end makes it active and leaves the rest in order, so closing it later
    // brings back the one used before.
    windows.push_back(window);
    events.WindowActivate(window);
}

void Application::Select(const std::shared_ptr<DocumentWindow>& window,
                         const std::vector<std::shared_ptr<Shape>>& shapes, bool replace) {
    const auto before = window->selectedShapes;
    const int typeBefore = window->selectionType;
    if (replace)
        window->selectedShapes.clear();
    for (const auto& s : shapes)
        if (std::find(window->selectedShapes.begin(), window->selectedShapes.end(), s) ==
            window->selectedShapes.end())
            window->selectedShapes.push_back(s);
    window->selectionType = window->selectedShapes.empty() ? 0 : 2;
    // The comparison includes the order: with A, B selected, replacing them by B, A raises the
    // event, while adding A again does not.
    if (window->selectedShapes != before || window->selectionType != typeBefore)
        events.WindowSelectionChange(window);
}

void Application::Unselect(const std::shared_ptr<DocumentWindow>& window) {
    if (window->selectionType == 0 && window->selectedShapes.empty())
        return;
    window->selectionType = 0;
    window->selectedShapes.clear();
    events.WindowSelectionChange(window);
}

void Application::GotoSlide(const std::shared_ptr<DocumentWindow>& window, int index) {
    // A master view goes back to the slide view; the normal view stays.
    const int view = window->viewType == 9 ? 9 : 1;
    const bool changed = window->slideIndex != index || window->viewType != view;
    window->slideIndex = index;
    // A pane number means something else in another view, so it goes back to the default pane.
    if (window->viewType != view)
        window->activePane = 0;
    window->viewType = view;
    const bool hadSelection = window->selectionType != 0;
    window->selectionType = 0;
    window->selectedShapes.clear();
    // Going to the slide already shown still raises the event if that cleared a selection.
    if (changed || hadSelection)
        events.WindowSelectionChange(window);
}

void Application::SetViewType(const std::shared_ptr<DocumentWindow>& window, int viewType) {
    if (window->viewType == viewType)
        return;
    window->viewType = viewType;
    window->activePane = 0;
    window->selectionType = 0;
    window->selectedShapes.clear();
    events.WindowSelectionChange(window);
}

std::vector<int> PaneViewTypes(int viewType) {
    if (viewType == 9)
        return {6, 1, 3};
    return {viewType};
}

int ActivePaneIndex(const DocumentWindow& window) {
    const int count = static_cast<int>(PaneViewTypes(window.viewType).size());
    // A number beyond the view's panes counts as unset: 3 stays 3 in the normal view but becomes 1
    // in a view with one pane. The 2 below is the slide's place in {6, 1, 3}.
    if (window.activePane >= 1 && window.activePane <= count)
        return window.activePane;
    return window.viewType == 9 ? 2 : 1;
}

std::shared_ptr<DocumentWindow> Application::ActiveWindow() const {
    return windows.empty() ? nullptr : windows.back();
}

std::shared_ptr<Presentation> Application::ActivePresentation() const {
    if (auto w = ActiveWindow())
        return w->presentation;
    return presentations.empty() ? nullptr : presentations.back();
}

void Application::Copy(const std::vector<std::shared_ptr<Shape>>& shapes) {
    // Replaces what was held, even by nothing: after copying an empty list, Paste throws. The
    // shapes are stored as text, so later edits to them do not reach the clipboard.
    clipboard = ClipItems(shapes);
}

std::vector<std::shared_ptr<Shape>> Application::Paste(SlideBase& slide) {
    if (clipboard.empty())
        throw Error("The clipboard holds no shapes.");
    return PasteItems(clipboard, slide);
}

std::vector<std::shared_ptr<Shape>>
Application::CopyShapesTo(const std::vector<std::shared_ptr<Shape>>& shapes, SlideBase& slide) {
    if (shapes.empty())
        throw Error("There are no shapes to copy.");
    // All are checked before the first copy, so one deleted shape leaves the slide untouched.
    for (const auto& s : shapes)
        if (!s->IsAlive())
            throw Error("The shape has been deleted.");
    return PasteItems(ClipItems(shapes), slide);
}

std::vector<Application::ClipItem>
Application::ClipItems(const std::vector<std::shared_ptr<Shape>>& shapes) const {
    std::vector<ClipItem> items;
    for (const auto& s : shapes) {
        pugi::xml_document doc;
        doc.append_copy(s->Node());
        std::string xml;
        struct Writer : pugi::xml_writer {
            std::string* out;
            void write(const void* data, size_t size) override {
                out->append(static_cast<const char*>(data), size);
            }
        } w;
        w.out = &xml;
        doc.save(w, "", pugi::format_raw | pugi::format_no_declaration);
        // The source stays null for a shape whose presentation is not in the list, and PasteItems
        // then refuses the item.
        items.push_back({xml, nullptr, s->Owner().PartName()});
        // Keep the source presentation alive while its shapes are on the clipboard.
        for (const auto& p : presentations)
            if (&s->Owner().Owner() == p.get())
                items.back().source = p;
    }
    return items;
}

std::vector<std::shared_ptr<Shape>> Application::PasteItems(const std::vector<ClipItem>& items,
                                                            SlideBase& slide) {
    Presentation& target = slide.Owner();
    std::vector<std::shared_ptr<Shape>> out;
    int nextId = slide.NextShapeId();
    for (const auto& item : items) {
        if (!item.source || !item.source->IsAlive())
            throw Error("The copied shapes are no longer available.");
        pugi::xml_document doc;
        // The saved shape can lack the prefix declarations made on its part's root, so a wrapper
        // element supplies them. parse_ws_pcdata keeps text made only of spaces, such as a lone
        // space in a run, which pugixml otherwise drops.
        doc.load_string(("<x xmlns:a=\"" + std::string(Ns::A) + "\" xmlns:r=\"" + Ns::R + "\" xmlns:p=\"" +
                         Ns::P + "\">" + item.xml + "</x>")
                            .c_str(),
                        pugi::parse_default | pugi::parse_ws_pcdata);
        pugi::xml_node copy = slide.Tree().append_copy(FirstElement(doc.first_child()));
        // New ids, and the copy's own relationships (pictures shared, tags copied).
        for (pugi::xpath_node n : copy.select_nodes("descendant-or-self::*/p:cNvPr"))
            SetAttrInt(n.node(), "id", nextId++);
        // An r:id in the copied XML names a relationship of the source part, and would mean
        // nothing or something else in the target.
        ContentTransfer(*item.source, target).MapRelationships(copy, item.sourcePart, slide.PartName());
        out.push_back(slide.ShapeFor(copy));
    }
    slide.Changed();
    return out;
}

} // namespace Office
