#pragma once
#include <QToolButton>

#include <cstdint>
#include <functional>
#include <string>

class QFrame;

namespace Ui {

// A colour button with a drop-down palette: a default entry at the top,
// forty colours, and a custom entry that opens the colour dialog. Colours
// are 0x00BBGGRR; -1 stands for the default entry.
class ColourPicker : public QToolButton {
public:
    static constexpr std::int32_t Default = -1;

    explicit ColourPicker(QWidget* parent = nullptr);
    ~ColourPicker() override;

    void SetColour(std::int32_t rgb);
    std::int32_t Colour() const { return colour_; }
    // The colour the button shows for the default entry (-1: none).
    void SetDefaultColour(std::int32_t rgb);
    // The default entry's text; empty: no default entry.
    void SetDefaultText(const std::string& text);
    // The custom entry's text ("More Colors..." unless set).
    void SetCustomText(const std::string& text);

    // Called with the new colour whenever the user chooses one.
    std::function<void(std::int32_t)> onChosen;
    // Called when the drop-down closes, chosen or not.
    std::function<void()> onCloseUp;

    // Opens the drop-down (as a click on the button does); the open one,
    // null when closed. Its entries are named "default", "colour0" to
    // "colour39" and "custom".
    void ShowPopup();
    QFrame* Popup() const { return popup_; }

    // The palette's colours, row by row.
    static const std::uint32_t* PaletteColours();
    static constexpr int PaletteSize = 40;

private:
    void Choose(std::int32_t rgb);
    void ChooseCustom();
    void ClosePopup();
    void UpdateFace();

    std::int32_t colour_ = Default;
    std::int32_t defaultColour_ = Default;
    std::string defaultText_;
    std::string customText_ = "More Colors...";
    QFrame* popup_ = nullptr;
};

// 0x00BBGGRR to QColor and back.
QColor ToQColor(std::uint32_t rgb);
std::uint32_t FromQColor(const QColor& color);

} // namespace Ui
