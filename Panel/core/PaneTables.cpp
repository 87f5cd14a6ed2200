/*
 * Describes the panel's contents as constant tables that refer to one another by number. A pane
 * lists its groups, a group's number finds its body, and a link in that body finds its command by
 * link number and group together. The command then gives the icon, the effect and the number of
 * the tooltip text. Each table is built on the first call of its function and not changed
 * afterwards, so references and pointers into it stay valid while the program runs. A new link
 * needs a control in Bodies and a row in Commands with matching numbers.
 */
#include "Panel/core/PaneTables.h"

#include <map>

namespace DioramixPanel::PaneTables {

namespace {

using K = ControlKind;

// Builds a text control. The style comes before the id, so T(text, 0x82) changes the style and
// keeps id -1, while a text with a number of its own has to state the style too, as in T(text,
// 0x80, 1051).
Control T(const char* text, int style = 0x80, int id = -1) {
    return {K::Text, id, text, style};
}
// Builds a link control. The number comes first here, unlike in T. Together with the number of the
// body it stands in, it is the key that FindCommand looks up. Links made here share the one style
// 0x50F.
Control L(int id, const char* text) {
    return {K::Link, id, text, 0x50F};
}

} // namespace

// The group numbers must exist in Bodies, or FindBody returns nullptr for them. A caption belongs
// to the pane's entry and not to the body, so one body can serve several panes: group 158 is
// captioned "Return" in panes 102 and 103 but "Cancel" in pane 106. Titles are not unique either,
// since panes 104, 107 and 109 are all called "Library"; tell panes apart by id.
const std::vector<Pane>& Panes() {
    // The language runs this initialization once, even when several threads make the first call
    // together. The third value of a group is its fixed flag; entries that leave it out get false.
    static const std::vector<Pane> panes{
        {101,
         "Home",
         {{132, "Welcome"},
          {139, "New 3D image"},
          {168, "Edit 3D image"},
          {166, "More 3D tasks"},
          {150, "Other tasks"}}},
        {102, "Help", {{165, "START HERE"}, {149, "Help"}, {148, "Video tutorials"}, {158, "Return"}}},
        {103,
         "Presentation Tasks",
         {{130, "Presentation tasks"},
          {156, "Use best quality"},
          {155, "Reduce file size"},
          {158, "Return"}}},
        {104, "Library", {{133, "Dioramix Library", true}}},
        {105, "Library - Online", {{134, "Download Images", true}}},
        {106, "Insert Chart", {{159, "Data Source"}, {167, "Help"}, {158, "Cancel"}}},
        {107, "Library", {{169, "Dioramix Library", true}}},
        {109, "Library", {{171, "Dioramix Library", true}}},
        {110, "Library - Insert Image", {}}, // the editing steps, built by the frame
        {111, "Library - Downloading", {}},  // by the download's state
        {113, "Library - Insert Presentation", {{151, "Insert Slides"}}},
        {114, "Please wait...", {{152, "Please wait..."}}},
        {115, "Add-in not found", {{153, "Add-in not found"}}},
        {116, "Add-in not enabled", {{154, "Add-in not enabled"}}},
        {117, "Chart - Chart Type", {{160, "Type of Chart", true}}},
        {118, "Chart - Chart Style", {{161, "Style of Chart", true}}},
        {119, "Chart - Chart", {{163, "Insert Chart", true}}},
    };
    return panes;
}

// Compares ids from the front of the table. The pointer leads into the static table, so the caller
// must not delete it. The ids have gaps: 108 and 112, for example, give nullptr, which callers
// have to check for.
const Pane* FindPane(int id) {
    for (const Pane& p : Panes())
        if (p.id == id)
            return &p;
    return nullptr;
}

// A control number is unique only inside its own body. 1011 is a text in body 133 and a link in
// body 134, and 1051 is a link in body 159 and a text in body 160, so code that looks for a
// control must know the body as well. Texts without a number have id -1 and cannot be told apart
// by id.
const std::vector<Body>& Bodies() {
    // Each entry reads body number, height, controls. Controls are kept in the order written,
    // which matters in body 153: the collapsible header comes before the nine steps and the
    // "Continue" link, and the label that ends the section comes last. Adjacent string literals
    // are joined by the compiler, so a text broken over several source lines is still one string.
    // Bodies 135 to 137, 141 to 144, 146 and 147 are in no entry of Panes but can be found with
    // FindBody.
    static const std::vector<Body> bodies{
        {130,
         95,
         {T("These tasks can also be accessed from the Dioramix toolbar in the PowerPoint window.")}},
        {132, 95, {L(1060, "See help and tutorials")}},
        {133,
         95,
         {T("Click an image to add it to the current slide.", 0x82, 1011), L(1007, "Download more images"),
          L(1008, "Update library images"), L(32777, "Return to Home panel")}},
        {134,
         95,
         {T("Select the images to add to the library.", 0x82, 1012), L(1010, "Download the selected images"),
          L(1011, "Download all of the images shown below"), L(1069, "Return")}},
        {135,
         95,
         {T("Select the image you want to use:", 0x82, 1015),
          {K::List, 1014, "", 0},
          L(1013, "Or, go back and choose a different image from the library")}},
        {136, 95, {T("Modify the image.", 0x82, 1017), L(1019, "Edit the 3D image")}},
        {137, 95, {L(1054, "Click here to finish")}},
        {139,
         95,
         {L(1000, "Insert image from the Dioramix Library"), L(1009, "Insert list from the Dioramix Library"),
          L(1001, "Create new 3D image"), L(1002, "Create image on a new PowerPoint slide"),
          L(1006, "Convert PowerPoint bullet list to a 3D list"),
          L(1003, "Convert the selected PowerPoint shapes")}},
        {141,
         95,
         {T("New or updated images have been found.", 0x82),
          T("Downloading image:"),
          T("(filename) (filename) (filename) (filename) (filename) (filename) (filename) (filename)", 0x12,
            1029),
          {K::Progress, 1030, "", 0},
          L(1026, "Cancel Download")}},
        {142,
         95,
         {T("The requested files are being downloaded."),
          T("You can continue to use PowerPoint and Dioramix as normal."), L(32777, "Return to Home panel")}},
        {143, 95, {T("The download was canceled.", 0x82), L(1033, "Return")}},
        {144, 95, {T("The download has been completed.", 0x82), L(1033, "Return")}},
        {146,
         95,
         {T("Draw shapes in the Dioramix Frame window to add them to the slide."),
          T("To finish editing, click OK.", 0x82), T("To cancel the edit, click Cancel.", 0x82)}},
        {147, 163, {L(57670, "Show more help")}},
        {148,
         163,
         {T("Watch videos to see how to perform these tasks (also available from the Help menu):"),
          L(40001, "Draw a shape"), L(40003, "Move a shape"), L(40002, "Rotate a shape"),
          L(40007, "Resize a shape"), L(40004, "Add or edit text"),
          L(40005, "Change shape color and other properties"), L(40006, "Wrap a picture around a shape"),
          L(40009, "Animate a shape"), L(40008, "Draw connectors"), L(40011, "Use the side views"),
          L(40010, "Adjust lighting")}},
        {149,
         163,
         {L(57670, "Show Dioramix help"), L(57673, "Open the User Guide"),
          L(57674, "Open the Charts User Guide"), L(1005, "Online support")}},
        {150,
         163,
         {L(1046, "Prepare presentation for display, or before distributing it"),
          L(1004, "View Dioramix website for the latest information"), L(1005, "Get support online")}},
        {151,
         170,
         {T("Select the slides you want to use:"),
          {K::List, 1038, "", 0},
          L(1039, "Insert the selected slides"),
          L(1013, "Or, go back and choose a different item from the library")}},
        {152, 95, {T("Opening PowerPoint.")}},
        {153,
         244,
         {T("The Dioramix add-in is not currently loaded into PowerPoint."),
          T("Reboot, then open Dioramix from the shortcut on the desktop, or from the Windows Start menu.",
            0x82),
          T("If this does not work, use the \"COM Add-Ins\" dialog box to load the add-in manually."),
          {K::CollapsibleHeader, -1, "Instructions", 0x19},
          T("1. Select Tools, Customize..."),
          T("2. Go to the Commands tab."),
          T("3. Select \"Tools\" in the Categories list."),
          T("4. Find \"COM Add-Ins...\" (not plain \"Add-Ins...\") in the Commands list, and drag it to "
            "PowerPoint's menu bar."),
          T("5. Close the Customize dialog box."),
          T("6. Click the new \"COM Add-Ins...\" item on the menu."),
          T("7. Click Add..."),
          T("8.. Use the file selector to select DioramixAddIn.dll from the Dioramix folder, and click OK. "
            "\"3D "
            "Dioramix\" should appear in the list."),
          T("9. Click OK. The Dioramix Add-In toolbar should appear."),
          L(1043, "Continue"),
          {K::Label, 32768, "END OF COLLAPSIBLE SECTION", 0}}},
        {154,
         95,
         {T("The Dioramix add-in is currently disabled."),
          T("Click the link below, and in the \"Security Warning\" box, select \"Always trust macros from "
            "this "
            "publisher\"."),
          L(1042, "Show \"Security Warning\" dialog box")}},
        {155,
         95,
         {T("All of the pictures inserted into Dioramix frames are stored on a Data Slide."),
          T("The Data Slide is not displayed during a slide show."),
          T("You can remove the unused pictures from the Data Slide to reduce the presentation file size:"),
          L(1034, "Remove unused pictures"),
          T("If you going to send this presentation to someone, you can delete the Data Slide to make the "
            "file "
            "even smaller."),
          T("However - without the Data Slide, when a 3D image is edited it will lose any inserted "
            "pictures."),
          T("Because of this, make sure you keep a copy of the original presentation for your own use."),
          L(1047, "Delete the Data Slide")}},
        {156,
         95,
         {L(1024, "Improve image quality of all the draft 3D images in this presentation"),
          L(1025,
            "Update all of the images in this presentation so that any linked pictures or slide images are "
            "updated. This will also improve the image quality.")}},
        {158, 163, {L(32777, "Return to Home panel")}},
        {159,
         95,
         {T("Where would you like to get the chart data from?", 0x82), L(1049, "Excel cells"),
          L(1048, "A PowerPoint table"), L(1051, "Type in some values"), L(1050, "Use sample values")}},
        {160, 95, {T("Select chart type.", 0x80, 1051)}},
        {161, 95, {T("Select chart style.", 0x80, 1055), L(1056, "Go back")}},
        {163, 95, {T("Select a chart to insert.", 0x80, 1059), L(1056, "Go back")}},
        {165,
         95,
         {T("Click below to see how to use Dioramix."), L(57676, "View Getting Started guide"),
          L(57675, "Watch introduction tour")}},
        {166,
         163,
         {L(1052, "Insert new 3D chart"), L(1053, "Insert slide/image layout"),
          L(1054, "Add image to User's Images"), L(1055, "View User's Images")}},
        {167, 95, {L(1062, "Open Charts User Guide")}},
        {168, 95, {L(1063, "Edit Dioramix image")}},
        {169,
         95,
         {T("Choose a list style to use for the conversion.", 0x82, 1012), L(32777, "Return to Home panel")}},
        {171,
         95,
         {T("Click a list image to add it to the current slide.", 0x82, 1068),
          L(1007, "Download more images"), L(1008, "Update library images"),
          L(32777, "Return to Home panel")}},
    };
    return bodies;
}

// Takes the same number that a pane's group entry holds in its body field. Body numbers do not
// repeat in the table, so the first match is the only one; an unknown number gives nullptr.
const Body* FindBody(int id) {
    for (const Body& b : Bodies())
        if (b.id == id)
            return &b;
    return nullptr;
}

// A row reads link number, group, icon, tooltip string, effect, parameter, filter, and the last
// two are 0 when left out. For example, the row for 1000 in group 139 uses icon 1 and tooltip
// 1203, then sets filter 138 and shows pane 104. What the parameter means depends on the effect:
// the 9 of link 1001 is an action code, while the 103 of link 1046 is a pane. Rows marked Special
// carry no parameter, so their behavior is chosen by link number and group in the frame.
const std::vector<Command>& Commands() {
    using E = Effect;
    // The order of rows with the same link number matters, because a lookup with group 0 takes the
    // first of them. 1054 stands in groups 166 and 137 with different effects; with group 0 it
    // yields the row of group 166, which posts action 4. Swapping the two would give such callers
    // the Special row instead.
    static const std::vector<Command> commands{
        {1000, 139, 1, 1203, E::FilterShowPane, 104, 138},
        {1001, 139, 3, 1208, E::PostAction, 9},
        {1002, 139, 4, 1209, E::PostAction, 10},
        {1003, 139, 2, 1207, E::PostAction, 8},
        {1004, 150, 39, 1210, E::Special},
        {1005, 149, 39, 1224, E::Special},
        {1005, 150, 39, 1224, E::Special},
        {1006, 139, 38, 1205, E::PostAction, 7},
        {1007, 133, 16, 1214, E::Special},
        {1007, 171, 16, 1214, E::Special},
        {1008, 133, 19, 1215, E::PostAction, 3},
        {1008, 171, 19, 1215, E::PostAction, 3},
        {1009, 139, 37, 1228, E::FilterShowPane, 109, 0},
        {1010, 134, 17, 1216, E::PostAction, 24},
        {1011, 134, 18, 1217, E::PostAction, 25},
        {1013, 135, 21, 0, E::PostAction, 13},
        {1013, 151, 21, 0, E::PostAction, 13},
        {1019, 136, 5, 1213, E::Special},
        {1024, 156, 7, 1211, E::PostAction, 15},
        {1025, 156, 10, 1212, E::PostAction, 16},
        {1026, 141, -1, 0, E::Special},
        {1033, 143, 16, 0, E::Special},
        {1033, 144, 16, 0, E::Special},
        {1034, 155, 12, 0, E::PostAction, 17},
        {1039, 151, 23, 0, E::PostAction, 14},
        {1042, 154, 22, 0, E::PostAction, 1},
        {1043, 153, 22, 0, E::PostAction, 2},
        {1046, 150, 29, 1202, E::PendingPane, 103},
        {1047, 155, 26, 0, E::PostAction, 18},
        {1048, 159, 30, 1218, E::PostAction, 20},
        {1049, 159, 31, 1219, E::PostAction, 21},
        {1050, 159, 32, 1220, E::Special},
        {1051, 159, 33, 1222, E::PostAction, 22},
        {1052, 166, 33, 1221, E::ShowPane, 106},
        {1053, 166, 34, 1223, E::FilterShowPane, 104, 136},
        {1054, 166, 35, 1225, E::PostAction, 4},
        {1054, 137, 29, 1225, E::Special}, // finish the task
        {1055, 166, 36, 1226, E::FilterShowPane, 104, 60020},
        {1056, 161, 21, 0, E::Special},
        {1056, 163, 21, 0, E::Special},
        {1060, 132, 29, 0, E::PendingPane, 102},
        {1062, 167, 28, 1206, E::Special},
        {1063, 168, 5, 1213, E::PostAction, 11},
        {1069, 134, 21, 1227, E::Special},
        {32777, 133, 13, 1201, E::PendingPane, 101},
        {32777, 142, 29, 1201, E::PendingPane, 101},
        {32777, 158, 13, 1201, E::PendingPane, 101},
        {32777, 169, 13, 1201, E::PendingPane, 101},
        {32777, 171, 13, 1201, E::PendingPane, 101},
        {57670, 147, 14, 1204, E::Special},
        {57670, 149, 14, 1204, E::Special},
        {57673, 149, 27, 1206, E::Special},
        {57674, 149, 28, 1206, E::Special},
        {57675, 165, 22, 1200, E::Special},
        {57676, 165, 22, 1229, E::Special},
    };
    return commands;
}

// Link number and group must both match, except that group 0 accepts a row of any group. With
// 32777 and group 142 the result has icon 29; with 32777 and group 0 it is the row of group 133,
// with icon 13. A link number that exists only in other groups gives nullptr.
const Command* FindCommand(int id, int group) {
    for (const Command& c : Commands())
        if (c.id == id && (c.group == group || group == 0))
            return &c;
    // The eleven video links of group 148 have no rows in the table and share one command. The
    // group must be given as 148 here: group 0 does not reach them.
    if (id >= 40001 && id <= 40011 && group == 148) {
        // The shared command carries the id 40000 and not the number asked for. The caller has to
        // keep the original number, since VideoPage knows 40001 to 40011 and returns nullptr for
        // 40000.
        static const Command video{40000, 148, 22, 0, Effect::Special};
        return &video;
    }
    return nullptr;
}

// Takes the tooltip number of a Command row, not a link number: link 1000 has tooltip 1203. Rows
// without a tooltip hold 0, which is not a key of the map, so they get an empty string without a
// test of their own.
std::string Tooltip(int string) {
    static const std::map<int, const char*> tips{
        {1200, "Play a short video about Dioramix"},
        {1201, "Show the Home panel"},
        {1202, "Show tasks that affect the whole presentation"},
        {1203, "Insert an image from the Dioramix Library"},
        {1204, "Open the Dioramix help file"},
        {1205, "Convert a PowerPoint bullet list to a list from the Dioramix Library"},
        {1206, "Open the User Guide presentation"},
        {1207, "Convert PowerPoint shapes into 3D and start editing them"},
        {1208, "Start editing a new 3D image on the current slide"},
        {1209, "Insert a new slide and start editing a 3D image on it"},
        {1210, "Open the Dioramix website"},
        {1211, "Improve the image quality of all of the 3D images in this presentation"},
        {1212, "Update all of the 3D images in this presentation"},
        {1213, "Edit an image on the current slide"},
        {1214, "Show some more images that can be downloaded"},
        {1215, "Download any updated images and refresh the list of images that can be downloaded"},
        {1216, "Download the selected images to the library so that you can use them"},
        {1217, "Download all of images shown below to the library so that you can use them"},
        {1218, "Create a chart from a table in Microsoft PowerPoint"},
        {1219, "Create a chart from a range of cells in Microsoft Excel"},
        {1220, "Create a chart using some sample data"},
        {1221, "Insert a chart"},
        {1222, "Create a chart from values entered directly"},
        {1223, "Insert a slide layout"},
        {1224, "Open the Support Center on the Dioramix website"},
        {1225, "Add a Dioramix image to the Dioramix Library"},
        {1226, "Insert an image that has been added to the Dioramix Library"},
        {1227, "Return to the previous panel"},
        {1228, "Insert a list from the Dioramix Library"},
        {1229, "Show the Getting Started guide (requires Flash)"},
    };
    // Looks the number up with find, which adds no entry for an unknown key; the map is const, so
    // operator[] would not compile.
    const auto it = tips.find(string);
    return it == tips.end() ? std::string() : it->second;
}

// These are group numbers, as in Panes and Bodies, and their order is neither numeric nor that of
// the panes. Each group listed by a pane in Panes appears here once, so a group added to a pane
// needs an entry here too if it is to be removed with the rest.
const std::vector<int>& RemovalOrder() {
    static const std::vector<int> order{152, 153, 154, 132, 165, 148, 150, 149, 158, 130, 139,
                                        168, 166, 156, 155, 133, 169, 171, 134, 141, 142, 144,
                                        143, 135, 136, 137, 151, 159, 167, 160, 161, 163};
    return order;
}

// Expects the number of the clicked link, not the id of the command that FindCommand returns for
// it. For example, 40003 gives "move". Numbers outside 40001 to 40011 give nullptr, so check the
// result before making a string of it.
const char* VideoPage(int command) {
    // Keys follow the link numbers, while body 148 shows the links in another order, with 40003
    // before 40002. Pair a page with its link by number and not by position.
    static const std::map<int, const char*> pages{
        {40001, "drawshape"},  {40002, "rotate"},   {40003, "move"},      {40004, "addtext"},
        {40005, "properties"}, {40006, "picfill"},  {40007, "resize"},    {40008, "drawconnectors"},
        {40009, "animation"},  {40010, "lighting"}, {40011, "sideviews"},
    };
    const auto it = pages.find(command);
    return it == pages.end() ? nullptr : it->second;
}

} // namespace DioramixPanel::PaneTables
