#include "Server/model/base/StringTable.h"

#include <algorithm>
#include <iterator>

namespace DmControl {

namespace {

struct Entry {
    unsigned id;
    const char* text;
};

// Sorted by id.
constexpr Entry kStrings[] = {
    {130, "3D pictures for presentations"},
    {140, "Dioramix Image"},
    {1000, "No Line"},
    {1001, "Line Style"},
    {1002, "More Arrows..."},
    {1003, "Arrow Style"},
    {1004, "Perspective"},
    {1007, "Change Shape"},
    {1008, "Connectors (Lines)"},
    {1009, "Insert Layout"},
    {1010, "Rotate or Flip"},
    {1011, "Align or Distribute"},
    {1012, "Set Range of Colors"},
    {1013, "Basic Layouts"},
    {1014, "Strips"},
    {1015, "Stacks and Layers"},
    {1016, "Tiles"},
    {1017, "Advanced Layouts"},
    {1018, "3D Shapes"},
    {1019, "Basic Shapes"},
    {1020, "3D Arrows"},
    {1021, "Block Arrows"},
    {1022, "Flowchart"},
    {1023, "Stars and Banners"},
    {1024, "Callouts"},
    {1025, "No Fill"},
    {1028, "In&sert"},
    {1029, "&Link to File using Absolute Path"},
    {1030, "Link to File using &Relative Path"},
    {1031, "Default Color"},
    {1032, "Click to add content"},
    {1033, "Slide #%d not found"},
    {1035, "Lighting"},
    {1036, "Ambient Lighting"},
    {1037, "Light 1"},
    {1038, "Light 2"},
    {1039, "Light 3"},
    {1040, "Light 4"},
    {1042, "Rectangles"},
    {1043, "Picture file not found"},
    {1107, "Position of Light 1"},
    {1108, "Position of Light 2"},
    {1109, "Position of Light 3"},
    {1110, "Position of Light 4"},
    {1800, "All Files (*.*)"},
    {1801, "All Pictures (*.emf;*.wmf;*.jpg;*.jpeg;*.png;*.bmp;*.gif;*.tif;*.tiff)"},
    {1802, "Windows Enhanced Metafile (*.emf)"},
    {1803, "Windows Metafile (*.wmf)"},
    {1804, "JPEG File Interchange Format (*.jpg;*.jpeg)"},
    {1805, "Windows Bitmap (*.bmp)"},
    {1806, "Graphics Interchange Format (*.gif)"},
    {1807, "Portable Network Graphics (*.png)"},
    {1808, "Tag Image File Format (*.tif;*.tiff)"},
    {2000, "Do you want to keep the changes you made to this 3D image?"},
    {2002,
     "Movement keys:\n\n    Space\t\t\t\tToggle Camera Movement Mode\n\nCamera Movement Mode ON\n    "
     "Left/Right   \t\t\tTurn left / right\n    Up/Down   \t\t\tMove forward / backward\n    A/D   or   "
     "Shift + Left/Right   \tMove left / right\n    W/S   or   Shift + Up/Down   \tMove up / down\n    Q/E   "
     "or   Control + Left/Right   \tRoll counter-clockwise / clockwise\n    R/F   or   Control + Up/Down   "
     "\tLook up / down\n\nCamera Movement Mode OFF\n    Left/Right/Up/Down   \t\tToggle side views"},
    {2003, "Dioramix is not running optimally. The following problems have been found."},
    {2004, "Would you like to resolve these problems now?"},
    {2005, "Your display settings are fine for Dioramix.\n\nIf pictures draw slowly or look wrong, try the "
           "Performance Options (Tools menu) or a newer graphics driver."},
    {2006, "Hardware acceleration is not available: pictures draw slowly."},
    {2007, "The display has no double buffer: the picture may flicker while it is drawn."},
    {2008,
     "Are you sure you want to close without applying changes?\n(The changes to this image will be lost.)"},
    {2009, "The display has no accumulation buffer: edges are not smoothed (no anti-aliasing)."},
    {2011, "Build number: "},
    {2012, "1 second"},
    {2013, "%d seconds"},
    {2014, "1 minute"},
    {2015, "%d minutes"},
    {2016, "The %s font is not available - some text will not be displayed."},
    {2017, "Unable to create picture shape"},
    {2018, "Unable to connect to PowerPoint"},
    {2019, "Unable to create image"},
    {2020, "This Dioramix image was saved with a later version of Dioramix and cannot be loaded."},
    {2021, "This Dioramix image was saved with an earlier version of Dioramix and cannot be loaded."},
    {2022, "This Dioramix image was saved with a later version of Dioramix.\nSome of the image might not be "
           "displayed as originally intended."},
    {2023, "An error occurred loading the scene description."},
    {2025, "Unable to open PowerPoint presentation"},
    {2026, "Unable to access slide"},
    {2027, "Some items of this image had no id, or an id already in use. They were kept and given new ids."},
    {2028,
     "Some parts of this image (%s) cannot be shown by this version of Dioramix. They are kept and saved "
     "unchanged."},
    {2029, "The picture could not be written: %s."},
    {2030, "Improved image quality of %d Dioramix images"},
    {2031, "Improved image quality of 1 Dioramix image"},
    {2032, "Deleted 1 unused picture from the Dioramix Data slide"},
    {2033, "Deleted %d unused pictures from the Dioramix Data slide"},
    {2034, "No Dioramix images were improved"},
    {2035, "%2.1f seconds"},
    {2036, "Undo 1 Action"},
    {2037, "Undo %d Actions"},
    {2038, "Redo 1 Action"},
    {2039, "Redo %d Actions"},
    {2040, "PowerPoint does not appear to be open. Unable to continue."},
    {2041, "Are you sure you want to use a different library image variation?\n(The changes made to this "
           "image so far will be lost.)"},
    {2043, "There was a problem editing text."},
    {2044, "Animation is only available with manually positioned images. Would you like to change this image "
           "to be manually positioned?"},
    {2045, "Animation is not supported with automatically positioned images and will be disabled. Would you "
           "like to continue?"},
    {2046, "Manual positioning has now been switched on. To turn this off, choose Image -> Allow Manual Size "
           "and Position."},
    {2051,
     "The top of the Dioramix window might not be visible because \nthere is not enough room to show all of "
     "the toolbars.\n\nWould you like to undock the Standard, Formatting and Text \ntoolbars to make "
     "room?\n\nYou can undo this later by dragging the toolbar grippers."},
    {2052, "There was an error saving the image as a picture file (unable to open intermediate file)."},
    {2053, "There was an error saving the image as a picture file (error during resize)."},
    {2054, "There was an error saving the image as a picture file."},
    {2055, "You can subscribe to the newsletter at any time.\nChoose \"Subscribe to the Dioramix "
           "Newsletter\" from the Help menu."},
    {2063, "Which colors would you like to use for this image?"},
    {2064, "The current &presentation colors (shown)"},
    {2065, "The original &library image colors"},
    {2066, "The presentation scheme has changed. Which colors would you like to use for this image?"},
    {2067, "The new &presentation colors (shown)"},
    {2068, "The old &image colors"},
    {2069, "This option can be changed in the Tools, Options menu."},
    {2070, "Some connector ends of this image name items that are not in it. They were left free where they "
           "were saved."},
    {2071,
     "Some connectors or freeform shapes of this image are incomplete or hold unusable coordinates. They "
     "were kept as they were saved."},
    {2080, "This Dioramix image cannot be loaded: %s."},
    {2081, "This Dioramix image cannot be loaded: its version \"%s\" is not a version number."},
    {3000, "Fill Color"},
    {3001, "Line Color"},
    {3002, "Font Color"},
    {3003, "No Fill"},
    {3004, "No Line"},
    {3005, "Font Size"},
    {3006, "Font"},
    {3007, "Line Width"},
    {3008, "Line Style"},
    {3009, "Fill Effects"},
    {3010, "Shininess"},
    {3011, "International / Western European Text"},
    {3012, "Format Object"},
    {3013, "Apply Object Format"},
    {3014, "Copy Object"},
    {3015, "Move Object"},
    {3016, "Move Connector"},
    {3017, "Rotate Object"},
    {3018, "Resize Object"},
    {3019, "Nudge"},
    {3020, "Align Object"},
    {3021, "Distribute Object"},
    {3022, "Face Forward"},
    {3023, "Flip Object"},
    {3024, "Adjust Object"},
    {3025, "Group Objects"},
    {3026, "Ungroup Object"},
    {3027, "Regroup Objects"},
    {3028, "Clear"},
    {3029, "Cut"},
    {3030, "Paste"},
    {3031, "Duplicate"},
    {3032, "Typing"},
    {3033, "Clear"},
    {3034, "Cut"},
    {3035, "Paste"},
    {3036, "Distribute Fill Colors"},
    {3037, "Distribute Line Colors"},
    {3038, "Distribute Font Colors"},
    {3039, "Insert Shape"},
    {3040, "Insert Text Box"},
    {3041, "Insert Picture"},
    {3042, "Create Connector"},
    {3043, "Insert Slide"},
    {3044, "Insert Layout"},
    {3045, "Change Shape"},
    {3046, "Convert Slide"},
    {3047, "Set Slide Image"},
    {3048, "Import Slide Shapes"},
    {3049, "Import Shapes"},
    {3050, "Set Background"},
    {3051, "Bold"},
    {3052, "Italic"},
    {3053, "Underline"},
    {3054, "Strikethrough"},
    {3055, "Align Left"},
    {3056, "Center"},
    {3057, "Align Right"},
    {3058, "Move Camera"},
    {3059, "Format Chart"},
    {3060, "Ambient Light Strength"},
    {3061, "Light Strength"},
    {3062, "Light Position"},
    {3063, "Nudge Text"},
    {3064, "Create List"},
    {3066, "Format List"},
    {3067, "Line Spacing"},
    {3068, "Insert Item"},
    {3069, "Set Text Anchor at Top"},
    {3070, "Set Text Anchor at Middle"},
    {3071, "Set Text Anchor at Bottom"},
    {9337, "All Commands"},
    {57344, "Dioramix"},
    {57645, "&Undo %1\tCtrl+Z"},
    {57646, "Can't &Undo\tCtrl+Z"},
    {57647, "&Redo %1\tCtrl+Y"},
    {57648, "Can't &Redo\tCtrl+Y"},
    {59397, "BMP"},
    {59398, "GIF"},
    {59400,
     "Dioramix Data Slide - DO NOT EDIT\r\n\r\nThis slide holds any pictures that are used by 3D images "
     "created with Dioramix.\r\n\r\nThe slide will not be displayed when the presentation is viewed as a "
     "slide show.\r\n\r\nIf you want to send the presentation to someone else for them to watch, you can "
     "delete this slide in the copy that you send (but keep your original presentation for future "
     "editing)."},
    {59402, "DioramixDataSlide"},
    {60020, "User Images"},
    {61466, "Format Shape"},
    {61467, "Creating Animation"},
    {61468, "Improving Image Quality"},
    {61469, "Creating Image"},
    {61470, "Converting Shapes"},
    {61472, "Creating Draft Image"},
    {61473, "Creating Draft Animation"},
    {61477, "Matte"},
    {61478, "Eggshell"},
    {61479, "Semi-gloss"},
    {61480, "Full-gloss"},
    {61481, "Improve Image Quality of All Dioramix Images"},
    {61482, "This will improve all of the Dioramix images in the presentation apart from images on master "
            "slides.\nThis might take a while. Are you sure you wish to continue?"},
    {61483,
     "Are you sure you wish to cancel this animation? If you choose Yes, you can create it later by using "
     "Update."},
    {61484, "No Dioramix images were updated"},
    {61485, "Updated 1 Dioramix image"},
    {61486, "Updated %d Dioramix images"},
    {61487, "This will update all of the Dioramix images in the presentation apart from images on master "
            "slides.\nThis might take a while. Are you sure you wish to continue?"},
    {61488, "Update All Dioramix Images"},
    {61501, "There are no Dioramix images on this slide."},
    {62004, "All of the message boxes have been reset."},
    {62005,
     "All of the general user options have been reset.\nSome changes might not have an effect immediately."},
    {62014, "Dioramix\r\n(Choose Edit Dioramix Image to restore the image)"},
    {62015, "This change will not have an effect until the next time Dioramix is opened."},
};

static_assert(std::ranges::is_sorted(kStrings, {}, &Entry::id));

} // namespace

std::string LoadResourceString(unsigned id) {
    const auto it = std::ranges::lower_bound(kStrings, id, {}, &Entry::id);
    if (it == std::end(kStrings) || it->id != id)
        return {};
    return it->text;
}

std::string FormatResourceString1(std::string_view pattern, std::string_view argument) {
    std::string out;
    out.reserve(pattern.size() + argument.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            if (pattern[i + 1] == '1')
                out += argument;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

} // namespace DmControl
