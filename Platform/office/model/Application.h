#pragma once
#include "Platform/office/model/CommandBars.h"
#include "Platform/office/model/PictureExporter.h"
#include "Platform/office/model/Presentation.h"
#include "Platform/office/model/Shape.h"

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
    int viewType = 1;      // 1 slide, 2 slide master
    int slideIndex = 1;    // the slide shown in slide view
    int selectionType = 0; // 0 none, 1 slides, 2 shapes, 3 text
    std::vector<std::shared_ptr<Shape>> selectedShapes;
    // Screen mapping: pixels = origin + points * zoom * 96 / 72.
    double originX = 0, originY = 0, zoom = 1.0;
};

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
    std::vector<std::shared_ptr<CommandBarItem>> commandBars = BuiltInCommandBars();

    std::vector<std::shared_ptr<Presentation>> presentations;
    std::vector<std::shared_ptr<DocumentWindow>> windows; // the last is the active one

    std::shared_ptr<Presentation> Open(const std::string& path, bool withWindow);
    std::shared_ptr<Presentation> Add(bool withWindow);
    void Close(const std::shared_ptr<Presentation>& presentation);
    std::shared_ptr<DocumentWindow> ActiveWindow() const;
    std::shared_ptr<Presentation> ActivePresentation() const;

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
};

} // namespace Office
