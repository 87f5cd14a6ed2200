/*
 * Holds the fixed description of the toolbar's buttons and answers questions about it: the entry
 * of a button, the button behind a tag, and whether a button is enabled. Each entry names the
 * condition it depends on, and EnabledState looks that condition up in the view state the caller
 * gathered. Nothing here talks to the host. The version parser at the end stands apart from the
 * table.
 */
#include "Addin/core/Toolbar.h"

#include <cctype>
#include <cstdlib>

namespace DioramixAddIn {

const std::array<ButtonSpec, ButtonCount>& Buttons() {
    using B = Button;
    using E = Enabling;
    // Entries must keep the order of the Button enumeration, because SpecOf uses the button's
    // value as index: Edit has value 9 and is the tenth entry. A new button needs its enumerator,
    // its entry at the same place and a higher ButtonCount. With too few entries the rest would be
    // zero-filled, with null text pointers. An entry has either a picture name or a host face id,
    // as Help and About show.
    static const std::array<ButtonSpec, ButtonCount> table{{
        {B::Panel, "PanelButton", "DioramixPanel", 101, 102, StyleIconAndCaption, "PANEL", 0, false,
         E::Always, 102},
        {B::Templates, "TemplatesButton", "DioramixTemplates", 103, 0, StyleAutomatic, "TEMPLATES", 0, false,
         E::Always, 103},
        {B::InsertList, "InsertListButton", "DioramixInsertList", 149, 0, StyleAutomatic, "INSERTLIST", 0,
         false, E::Always, 149},
        {B::Charts, "ChartsButton", "DioramixCharts", 143, 0, StyleAutomatic, "CHARTS", 0, false, E::Always,
         143},
        {B::Layouts, "LayoutsButton", "DioramixLayouts", 144, 0, StyleAutomatic, "LAYOUTS", 0, false,
         E::Always, 144},
        {B::ConvertList, "ConvertListButton", "DioramixConvertList", 148, 0, StyleAutomatic, "CONVERTLIST", 0,
         true, E::Always, 148},
        {B::ConvertShapes, "ConvertShapesButton", "DioramixConvertShapes", 104, 0, StyleAutomatic, "CONVERT",
         0, false, E::ShapesSelected, 104},
        {B::InsertShape, "InsertShapeButton", "DioramixInsertShape", 106, 0, StyleAutomatic, "INSERT", 0,
         true, E::SlideView, 106},
        {B::InsertSlide, "InsertSlideButton", "DioramixInsertSlide", 105, 0, StyleAutomatic, "NEWSLIDE", 0,
         false, E::SlidePane, 105},
        {B::Edit, "EditButton", "DioramixEdit", 147, 107, StyleIconAndCaption, "EDIT", 0, false, E::SlideView,
         107},
        {B::Resolution, "ResolutionButton", "DioramixResolution", 108, 0, StyleAutomatic, "RESOLUTION", 0,
         true, E::Always, 108},
        {B::Publish, "PublishButton", "DioramixPublish", 109, 0, StyleAutomatic, "PUBLISH", 0, false,
         E::ShapesSelected, 109},
        {B::PublishAll, "PublishAllButton", "DioramixPublishAll", 110, 0, StyleAutomatic, "PUBLISHALL", 0,
         false, E::SlidePane, 110},
        {B::UpdateOne, "UpdateOneButton", "DioramixUpdateOne", 111, 0, StyleAutomatic, "UPDATEONE", 0, false,
         E::ShapesSelected, 111},
        {B::UpdateAll, "UpdateAllButton", "DioramixUpdateAll", 112, 0, StyleAutomatic, "UPDATEALL", 0, false,
         E::SlidePane, 112},
        {B::UpdateAndImproveAll, "UpdateAndImproveAllButton", "DioramixUpdateAndImproveAll", 113, 0,
         StyleAutomatic, "UPDATEANDIMPROVEALL", 0, false, E::SlidePane, 113},
        {B::Compress, "CompressButton", "DioramixCompress", 114, 0, StyleAutomatic, "COMPRESS", 0, true,
         E::PresentationOpen, 114},
        {B::Help, "HelpButton", "DioramixHelp", 116, 0, StyleAutomatic, "", 984, true, E::AsCreated, 116},
        {B::About, "AboutButton", "DioramixAbout", 115, 0, StyleAutomatic, "", 487, false, E::AsCreated, 115},
    }};
    return table;
}

const ButtonSpec& SpecOf(Button button) {
    return Buttons()[static_cast<size_t>(button)];
}

// The parameter is a std::string, so this compares the characters and not the pointers.
std::optional<Button> ButtonByTag(const std::string& tag) {
    for (const ButtonSpec& b : Buttons())
        if (tag == b.tag)
            return b.button;
    return std::nullopt;
}

// Nothing is a third answer beside true and false: the caller should leave the button's state
// alone.
std::optional<bool> EnabledState(Button button, const ViewState& s) {
    switch (SpecOf(button).enabling) {
    case Enabling::Always:
        return true;
    case Enabling::ShapesSelected:
        return s.shapesSelected;
    case Enabling::SlideView:
        return s.slideView;
    case Enabling::SlidePane:
        return s.slidePane;
    case Enabling::PresentationOpen:
        return s.presentationOpen;
    case Enabling::AsCreated:
        break;
    }
    return std::nullopt;
}

int ParseMajorVersion(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    long major = 0;
    bool any = false;
    // The bound keeps long digit runs from overflowing: "1234567" stops at 123456, and no result
    // exceeds 999999. Reading ends at the first character that is no digit, so "11.0" gives 11.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && major < 100000; ++i) {
        major = major * 10 + (text[i] - '0');
        any = true;
    }
    return any ? static_cast<int>(major) : 0;
}

} // namespace DioramixAddIn
