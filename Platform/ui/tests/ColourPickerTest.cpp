/*
 * Drives a colour picker through its drop-down, finding the buttons by object name and clicking
 * them as a user would. The first test follows the colour, the notices and the closing through two
 * choices. The second checks which entries are offered and which palette button is marked.
 */
#include "Platform/ui/ColourPicker.h"
#include "QtTestApp.h"

#include <QFrame>
#include <QPushButton>
#include <QToolButton>

namespace {

using ColourPickerTest = QtAppTest;

TEST_F(ColourPickerTest, PaletteDefaultAndCloseUp) {
    Ui::ColourPicker picker;
    picker.SetDefaultText("No Fill");
    picker.SetDefaultColour(0x00FF00);
    std::vector<std::int32_t> chosen;
    int closed = 0;
    picker.onChosen = [&](std::int32_t rgb) { chosen.push_back(rgb); };
    picker.onCloseUp = [&] { ++closed; };
    // Setting the default colour chooses nothing: Colour() is still Default, not 0x00FF00.
    EXPECT_EQ(picker.Colour(), Ui::ColourPicker::Default);

    // A palette entry: the colour, a notice and the drop-down closed.
    picker.click();
    ASSERT_NE(picker.Popup(), nullptr);
    auto* cell = picker.Popup()->findChild<QToolButton*>("colour9");
    ASSERT_NE(cell, nullptr);
    cell->click();
    // A null Popup() is how the picker tells that the drop-down is closed.
    EXPECT_EQ(picker.Popup(), nullptr);
    EXPECT_EQ(picker.Colour(), std::int32_t(Ui::ColourPicker::PaletteColours()[9]));
    EXPECT_EQ(closed, 1);

    // The default entry goes back to -1.
    picker.ShowPopup();
    auto* entry = picker.Popup()->findChild<QPushButton*>("default");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), "No Fill");
    entry->click();
    EXPECT_EQ(picker.Colour(), Ui::ColourPicker::Default);
    // The default entry is reported as -1 and not as the default colour's own value.
    EXPECT_EQ(chosen, (std::vector<std::int32_t>{std::int32_t(Ui::ColourPicker::PaletteColours()[9]), -1}));
    EXPECT_EQ(closed, 2);
}

TEST_F(ColourPickerTest, NoDefaultTextNoDefaultEntry) {
    Ui::ColourPicker picker;
    picker.SetCustomText("Default Color");
    picker.SetColour(0x123456);
    EXPECT_EQ(picker.Colour(), 0x123456);
    picker.ShowPopup();
    // No default text was set, so the button must be missing altogether.
    EXPECT_EQ(picker.Popup()->findChild<QPushButton*>("default"), nullptr);
    EXPECT_EQ(picker.Popup()->findChild<QPushButton*>("custom")->text(), "Default Color");
    // The current colour is marked in the palette.
    picker.SetColour(std::int32_t(Ui::ColourPicker::PaletteColours()[0]));
    picker.ShowPopup();
    EXPECT_TRUE(picker.Popup()->findChild<QToolButton*>("colour0")->isChecked());
    EXPECT_FALSE(picker.Popup()->findChild<QToolButton*>("colour1")->isChecked());
}

} // namespace
