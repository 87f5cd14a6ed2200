#pragma once
#include <string>

namespace DmView {

// Ready-made arrangements of empty slide placeholders, inserted by the
// layout commands: each slide 4:3, its right offset about 7.77 and its top
// offset about 5.83 long; the layouts differ in where the slides stand and
// how they are turned.
class SlideLayouts {
public:
    static constexpr int FirstCommand = 38000;
    static constexpr int LastCommand = 38999;
    static constexpr int LayoutCount = 31;
    static constexpr unsigned UndoNameId = 3044; // "Insert Layout"

    // The layout of a layout command (1 to 31); 0 for any other command.
    static int GetLayoutFromCommand(int command);
    // The menu text of a layout command; empty for any other.
    static std::string GetMenuText(int command);
    // How many slides the layout places; 0 for layout 0 and unknown ones.
    static int GetSlideCount(int layout);
    // The "Slide" elements of the layout, each with only its "Position".
    static std::string GetSlideElements(int layout);
    // The description text of the layout, to be loaded into a scene of its
    // own from which the slides are copied.
    static std::string GetDescription(int layout);
};

} // namespace DmView
