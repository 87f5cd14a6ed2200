/*
 * Runs Qt's own colour and font dialogs on values in the model's formats and converts the choice
 * back. Both functions write their output only on OK, so after a cancel the caller's variable is
 * as it was. The More Colors command builds on the colour dialog and passes an accepted choice to
 * SetViewColor.
 */
#include "Server/editor/dialogs/ColorFontDialogs.h"

#include "Server/editor/commands/ColorCommands.h"
#include "Server/model/base/Color.h"
#include "Server/model/services/ControlState.h"

#include <QColorDialog>
#include <QFontDialog>

#include <cstdlib>
#include <cstring>

namespace DmView {

bool ShowColorDialog(std::uint32_t initial, std::uint32_t& chosen) {
    // Red is in the low byte: 0x000080FF opens on red 255, green 128, blue 0.
    QColorDialog dialog(QColor(int(initial & 0xFF), int(initial >> 8 & 0xFF), int(initial >> 16 & 0xFF)));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QColor c = dialog.currentColor();
    chosen = std::uint32_t(c.red()) | std::uint32_t(c.green()) << 8 | std::uint32_t(c.blue()) << 16;
    return true;
}

bool ShowFontDialog(const DmData::LOGFONT& initial, DmData::LOGFONT& chosen) {
    QFont font(QString::fromUtf8(initial.lfFaceName));
    // The sign of the height is dropped here; a height of 0 leaves the font at Qt's default size.
    if (initial.lfHeight != 0)
        font.setPixelSize(std::abs(initial.lfHeight));
    // Only bold or not survives the dialog: a weight of 600 comes back as 700, one of 300 as 400.
    font.setBold(initial.lfWeight >= 600);
    font.setItalic(initial.lfItalic != 0);
    font.setUnderline(initial.lfUnderline != 0);
    font.setStrikeOut(initial.lfStrikeOut != 0);
    QFontDialog dialog(font);
    dialog.setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::ScalableFonts);
    // A face that is not installed is shown as a family that is; the text
    // keeps its own face unless the user picks another family.
    const QString shownFamily = dialog.currentFont().family();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QFont f = dialog.selectedFont();
    const bool familyKept = f.family() == shownFamily;
    chosen = initial;
    // Pixels at 96 dpi; negative: the character height.
    const int pixels = f.pixelSize() > 0 ? f.pixelSize() : int(f.pointSizeF() * 96 / 72 + 0.5);
    // A size given in points has no pixel size, so 12 points become 12 * 96 / 72 = 16 pixels,
    // stored as -16.
    chosen.lfHeight = -pixels;
    chosen.lfWeight = f.bold() ? 700 : 400;
    chosen.lfItalic = f.italic();
    chosen.lfUnderline = f.underline();
    chosen.lfStrikeOut = f.strikeOut();
    if (familyKept)
        return true;
    const QByteArray face = f.family().toUtf8();
    std::memset(chosen.lfFaceName, 0, sizeof chosen.lfFaceName);
    // Copying one byte less than the cleared array leaves a terminating zero even after a long
    // name.
    std::strncpy(chosen.lfFaceName, face.constData(), sizeof chosen.lfFaceName - 1);
    return true;
}

void RunMoreColorsCommand(ControlState& state, DmData::ColorKind kind) {
    using Kind = DmData::ColorKind;
    // Any kind other than fill or line takes the font colour.
    const DmData::Color current = kind == Kind::Fill   ? state.GetFillColor()
                                  : kind == Kind::Line ? state.GetLineColor()
                                                       : state.GetFontColor();
    std::uint32_t rgb = 0;
    if (!ShowColorDialog(current.GetRgb(), rgb))
        return;
    SetViewColor(kind, DmData::Color(rgb));
}

} // namespace DmView
