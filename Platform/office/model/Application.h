#pragma once
#include "Platform/office/model/ApplicationEvents.h"
#include "Platform/office/model/CommandBars.h"
#include "Platform/office/model/PictureExporter.h"
#include "Platform/office/model/Presentation.h"
#include "Platform/office/model/Shape.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Desktop {
class Clipboard;
}

namespace Office {

// A document window of a presentation: what it shows and what is selected.
struct DocumentWindow {
    std::shared_ptr<Presentation> presentation;
    int viewType = 1;      // 1 slide, 9 normal (slide list and slide), 2 slide master
    int slideIndex = 1;    // the slide shown in slide view
    int selectionType = 0; // 0 none, 1 slides, 2 shapes, 3 text
    std::vector<std::shared_ptr<Shape>> selectedShapes;
    // Screen mapping: pixels = origin + points * zoom * 96 / 72.
    double originX = 0, originY = 0, zoom = 1.0;
    // Set while a window of the host shows it: the screen mapping follows
    // that window and is not set through the object model.
    bool shownOnScreen = false;
    // The active pane, 1-based among PaneViewTypes(viewType); 0: the pane
    // that shows the slide (or master).
    int activePane = 0;
};

// The view types of a window's panes in a view: the normal view has the
// slide list (6), the slide (1) and the notes (3); other views one pane.
std::vector<int> PaneViewTypes(int viewType);
// The 1-based pane of a window that is active.
int ActivePaneIndex(const DocumentWindow& window);

// The presentation program: open presentations, their windows, the
// selection and the shape clipboard.
class Application {
public:
    std::string version = "16.0";
    // The program's name, under which programs keep their settings for it.
    std::string name = "Presentation Host";
    int languageId = 1033;
    // Set by Quit; the host ends when it sees it.
    bool quitRequested = false;
    // Draws the pictures of Slide.Export and Shape.Export; none: refused.
    std::shared_ptr<PictureExporter> exporter;
    // The user's clipboard, which TextRange.Copy and Paste use; none: refused.
    Desktop::Clipboard* textClipboard = nullptr;

    // The COM add-ins registered for the user when the program started;
    // connected ones are loaded.
    struct AddIn {
        std::string progId, description;
        bool connected = false;
    };
    std::vector<AddIn> addIns;
    // Connects or disconnects addIns[index] when a program sets its Connect;
    // none: only the flag changes. Raises Office::Error when it fails.
    std::function<void(size_t index, bool connect)> connectAddIn;

    // The program's events: selection, windows, presentations, buttons.
    ApplicationEvents events;
    std::vector<std::shared_ptr<CommandBarItem>> commandBars = BuiltInCommandBars();
    // The program's frame window on the screen, in points, and its state
    // (1 normal, 2 minimised, 3 maximised). `frameSet` moves the real frame
    // when a program sets them; without, they are only kept.
    struct Frame {
        double left = 0, top = 0, width = 960, height = 600;
        int state = 1;
    } frame;
    std::function<void()> frameSet;

    // Runs a built-in control's own action (File Open, New Slide...) when it
    // is executed; set by the host's windows.
    std::function<void(const std::shared_ptr<CommandBarItem>&)> builtInAction;

    std::vector<std::shared_ptr<Presentation>> presentations;
    std::vector<std::shared_ptr<DocumentWindow>> windows; // the last is the active one

    std::shared_ptr<Presentation> Open(const std::string& path, bool withWindow);
    std::shared_ptr<Presentation> Add(bool withWindow);
    void Close(const std::shared_ptr<Presentation>& presentation);
    std::shared_ptr<DocumentWindow> ActiveWindow() const;
    std::shared_ptr<Presentation> ActivePresentation() const;

    // Changes of what a window shows, each raising its event.
    void Activate(const std::shared_ptr<DocumentWindow>& window);
    void Select(const std::shared_ptr<DocumentWindow>& window,
                const std::vector<std::shared_ptr<Shape>>& shapes, bool replace);
    void Unselect(const std::shared_ptr<DocumentWindow>& window);
    // Shows a slide (1-based) in the slide or normal view; the selection is cleared.
    void GotoSlide(const std::shared_ptr<DocumentWindow>& window, int index);
    void SetViewType(const std::shared_ptr<DocumentWindow>& window, int viewType);

    // Shapes copied: their XML and where they came from.
    struct ClipItem {
        std::string xml;
        std::shared_ptr<Presentation> source;
        std::string sourcePart;
    };
    std::vector<ClipItem> clipboard;
    void Copy(const std::vector<std::shared_ptr<Shape>>& shapes);
    // Pastes into the container (a slide's shape tree); returns the copies.
    std::vector<std::shared_ptr<Shape>> Paste(SlideBase& slide);
    // Copies shapes of any open presentation onto a slide as Paste would,
    // without the clipboard, which keeps what it holds.
    std::vector<std::shared_ptr<Shape>> CopyShapesTo(const std::vector<std::shared_ptr<Shape>>& shapes,
                                                     SlideBase& slide);

private:
    std::vector<ClipItem> ClipItems(const std::vector<std::shared_ptr<Shape>>& shapes) const;
    static std::vector<std::shared_ptr<Shape>> PasteItems(const std::vector<ClipItem>& items,
                                                          SlideBase& slide);
};

} // namespace Office
