#pragma once
#include <string>

class QWidget;

namespace DmView {

class DmViewWindow;
class EditorCommands;

// The image's size mode, the user's options (defaults for new pictures,
// the see-through and transparent window, the image-colour answers, resets),
// the display-settings check and Save as Picture.
void AddOptionCommands(EditorCommands& commands, DmViewWindow& view, QWidget* owner);

// Help contents and search, the tours and the product's web pages, opened
// in the user's browser.
void AddHelpCommands(EditorCommands& commands);

// The tour topic of a tour command (39001 to 39012); empty for any other.
std::string TourTopic(int id);
// The page a tour command opens, under the program's folder: videos/<topic>.html.
std::string TourPage(int id);

} // namespace DmView
