/*
 * Encodes the layout of the command bars as printable text and restores it from that text. Saving
 * turns the bytes from CommandBarsState into letters; loading reverses this and reaches the bars
 * only after the text has decoded.
 */
#include "Server/editor/frame/CommandBarsText.h"

#include "Platform/ui/CommandBarsState.h"

namespace DmView {

std::string CommandBarsBytesToText(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        // For 0x2F the low half 15 gives 'P' and the high half 2 gives 'C', so the byte becomes
        // "PC".
        text.push_back(static_cast<char>('A' + (b % 16)));
        text.push_back(static_cast<char>('A' + (b / 16)));
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> CommandBarsTextToBytes(const std::string& text) {
    if (text.empty() || text.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        // 81 is 'A' + 16 x 'A' (65 + 1040 = 1105), taken mod 256.
        const int first = static_cast<unsigned char>(text[i]);
        const int second = static_cast<unsigned char>(text[i + 1]);
        // "PC" is 80 + 16 x 67 = 1152; less 81 that is 1071, and its low eight bits are 47, the
        // 0x2F it was made from.
        bytes.push_back(static_cast<std::uint8_t>((first + 16 * second - 81) & 0xFF));
    }
    return bytes;
}

} // namespace DmView

namespace DmView {

std::string CommandBarsToText(const QMainWindow& frame, bool withControls) {
    return CommandBarsBytesToText(Ui::CommandBarsState::Save(frame, withControls));
}

bool CommandBarsFromText(QMainWindow& frame, const std::string& text, bool withControls,
                         const Ui::BarControlMaker& maker) {
    const auto bytes = CommandBarsTextToBytes(text);
    return bytes && Ui::CommandBarsState::Load(frame, *bytes, withControls, maker);
}

} // namespace DmView
