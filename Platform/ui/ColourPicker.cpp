/*
 * A tool button that shows the current colour as a swatch and drops down a palette to change it.
 * Each opening builds a fresh popup whose entries lead to Choose, the custom one by way of a
 * colour dialog. Choose closes the popup, stores the colour through SetColour, which redraws the
 * button, and then reports it through onChosen. Setting a colour from code takes only the
 * SetColour step, so it calls no callback.
 */
#include "Platform/ui/ColourPicker.h"

#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace Ui {

namespace {

// Red goes in the lowest byte: Rgb(255, 102, 0) gives 0x0066FF.
constexpr std::uint32_t Rgb(int r, int g, int b) {
    return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16;
}

// Five rows of eight, dark to light.
constexpr std::uint32_t kPalette[ColourPicker::PaletteSize] = {
    Rgb(0, 0, 0),       Rgb(153, 51, 0),    Rgb(51, 51, 0),     Rgb(0, 51, 0),      Rgb(0, 51, 102),
    Rgb(0, 0, 128),     Rgb(51, 51, 153),   Rgb(51, 51, 51),    Rgb(128, 0, 0),     Rgb(255, 102, 0),
    Rgb(128, 128, 0),   Rgb(0, 128, 0),     Rgb(0, 128, 128),   Rgb(0, 0, 255),     Rgb(102, 102, 153),
    Rgb(128, 128, 128), Rgb(255, 0, 0),     Rgb(255, 153, 0),   Rgb(153, 204, 0),   Rgb(51, 153, 102),
    Rgb(51, 204, 204),  Rgb(51, 102, 255),  Rgb(128, 0, 128),   Rgb(153, 153, 153), Rgb(255, 0, 255),
    Rgb(255, 204, 0),   Rgb(255, 255, 0),   Rgb(0, 255, 0),     Rgb(0, 255, 255),   Rgb(0, 204, 255),
    Rgb(153, 51, 102),  Rgb(192, 192, 192), Rgb(255, 153, 204), Rgb(255, 204, 153), Rgb(255, 255, 153),
    Rgb(204, 255, 204), Rgb(204, 255, 255), Rgb(153, 204, 255), Rgb(204, 153, 255), Rgb(255, 255, 255)};

// A negative colour leaves the inside transparent, so only the grey frame shows.
QIcon Swatch(std::int32_t rgb) {
    QPixmap pixmap(16, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    if (rgb >= 0)
        painter.setBrush(ToQColor(std::uint32_t(rgb)));
    // The outline reaches one pixel past the given width and height, so 15 by 11 just fills the 16
    // by 12 pixmap.
    painter.drawRect(0, 0, 15, 11);
    return QIcon(pixmap);
}

} // namespace

QColor ToQColor(std::uint32_t rgb) {
    return QColor(int(rgb & 0xFF), int(rgb >> 8 & 0xFF), int(rgb >> 16 & 0xFF));
}

std::uint32_t FromQColor(const QColor& color) {
    return Rgb(color.red(), color.green(), color.blue());
}

const std::uint32_t* ColourPicker::PaletteColours() {
    return kPalette;
}

ColourPicker::ColourPicker(QWidget* parent) : QToolButton(parent) {
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setMinimumWidth(80);
    connect(this, &QToolButton::clicked, this, [this] { ShowPopup(); });
    UpdateFace();
}

ColourPicker::~ColourPicker() {
    delete popup_;
}

void ColourPicker::SetColour(std::int32_t rgb) {
    // Masking to 24 bits keeps a real colour from ever being negative and so from being taken for
    // Default.
    colour_ = rgb < 0 ? Default : rgb & 0xFFFFFF;
    UpdateFace();
}

void ColourPicker::SetDefaultColour(std::int32_t rgb) {
    defaultColour_ = rgb < 0 ? Default : rgb & 0xFFFFFF;
    UpdateFace();
}

void ColourPicker::SetDefaultText(const std::string& text) {
    defaultText_ = text;
    UpdateFace();
}

void ColourPicker::SetCustomText(const std::string& text) {
    customText_ = text;
}

void ColourPicker::UpdateFace() {
    const bool isDefault = colour_ == Default;
    setIcon(Swatch(isDefault ? defaultColour_ : colour_));
    setText(isDefault ? QString::fromStdString(defaultText_) : QString());
}

void ColourPicker::ShowPopup() {
    // An open popup is replaced, not reused, and onCloseUp runs for the old one.
    ClosePopup();
    popup_ = new QFrame(this, Qt::Popup);
    popup_->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(popup_);
    layout->setContentsMargins(3, 3, 3, 3);
    if (!defaultText_.empty()) {
        auto* entry = new QPushButton(Swatch(defaultColour_), QString::fromStdString(defaultText_));
        entry->setObjectName("default");
        entry->setFlat(true);
        connect(entry, &QPushButton::clicked, this, [this] { Choose(Default); });
        layout->addWidget(entry);
    }
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    for (int i = 0; i < PaletteSize; ++i) {
        auto* cell = new QToolButton;
        cell->setObjectName(QString("colour%1").arg(i));
        cell->setIcon(Swatch(std::int32_t(kPalette[i])));
        cell->setAutoRaise(true);
        cell->setCheckable(true);
        // No cell is checked while colour_ is Default or a colour outside the palette, since
        // palette values are not negative.
        cell->setChecked(colour_ == std::int32_t(kPalette[i]));
        const std::int32_t rgb = std::int32_t(kPalette[i]);
        connect(cell, &QToolButton::clicked, this, [this, rgb] { Choose(rgb); });
        // Index 13, pure blue, lands in row 1, column 5.
        grid->addWidget(cell, i / 8, i % 8);
    }
    // The cells have had no parent so far; adding the grid to the popup's layout makes them
    // children of the popup, which then deletes them.
    layout->addLayout(grid);
    auto* custom = new QPushButton(QString::fromStdString(customText_));
    custom->setObjectName("custom");
    custom->setFlat(true);
    connect(custom, &QPushButton::clicked, this, [this] { ChooseCustom(); });
    layout->addWidget(custom);
    popup_->adjustSize();
    // The popup is a window of its own, so it is placed in screen coordinates, with its corner at
    // the button's lower left.
    popup_->move(mapToGlobal(QPoint(0, height())));
    popup_->show();
}

void ColourPicker::ClosePopup() {
    if (!popup_)
        return;
    // The member is cleared first, so onCloseUp already sees Popup() as null and a nested call
    // returns at once. Deletion waits for the event loop because the close usually starts in a
    // click signal of one of the popup's own children.
    QFrame* popup = popup_;
    popup_ = nullptr;
    popup->hide();
    popup->deleteLater();
    if (onCloseUp)
        onCloseUp();
}

void ColourPicker::Choose(std::int32_t rgb) {
    // onCloseUp therefore still sees the old colour, and onChosen runs last with the stored value,
    // -1 for the default entry.
    ClosePopup();
    SetColour(rgb);
    if (onChosen)
        onChosen(colour_);
}

void ColourPicker::ChooseCustom() {
    ClosePopup();
    // The dialog starts at white when the default entry is current. Cancelling keeps the colour
    // and skips onChosen, though onCloseUp has already run; on acceptance Choose finds no popup
    // left, so onCloseUp is not called again.
    QColorDialog dialog(ToQColor(std::uint32_t(colour_ < 0 ? 0xFFFFFF : colour_)), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() == QDialog::Accepted)
        Choose(std::int32_t(FromQColor(dialog.currentColor())));
}

} // namespace Ui
