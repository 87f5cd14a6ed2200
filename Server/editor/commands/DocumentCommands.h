#pragma once
class QAction;
class QMenu;

namespace DmView {

class DmViewWindow;
class EditorCommands;

// The shape catalogue's insert (drawing tool) and change commands, the
// connector tools, Set Shape Defaults, the slide import and the commands of
// a slide placeholder's menu.
void AddDocumentCommands(EditorCommands& commands, DmViewWindow& view);

// Enables a mode or tool button and checks it when it is the current
// state's.
void CheckModeButton(QAction& action);

// Adds one submenu per family of the catalogue (3D shapes, rectangles,
// basic shapes, arrows, flowchart, stars and banners, callouts) holding
// the kinds' insert commands, or their change commands.
void FillShapeCatalogueMenu(const EditorCommands& commands, QMenu& menu, bool change);

// Adds the layout commands, one submenu per group of layouts.
void FillLayoutMenu(const EditorCommands& commands, QMenu& menu);

} // namespace DmView
