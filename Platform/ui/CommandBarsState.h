#pragma once
#include "Platform/ui/CommandBars.h"

#include <cstdint>
#include <vector>

class QMainWindow;

namespace Ui {

// The state of a frame's command bars as bytes: which bars there are, their
// titles, visibility and, when asked for, their controls (command numbers),
// followed by the frame's docking state (dock rows, floating positions).
//
// Stream, big-endian: "DMCB", version (16 bits), flags (8 bits: 1 with
// controls, 2 tool tips off), bar count (32 bits), per bar: identifier
// (32 bits), title (Qt string), flags (8 bits: 1 custom, 2 visible), and
// with controls their count (32 bits) and command numbers (32 bits each),
// then the same for the bar's first contents; then the docking state (Qt
// byte array). Controls recorded for a bar whose first contents have since
// changed are not applied, so that a changed bar shows its new commands.
class CommandBarsState {
public:
    static constexpr std::uint16_t kVersion = 2;

    static std::vector<std::uint8_t> Save(const QMainWindow& frame, bool withControls);
    // Applies saved bytes; bars of the user's that the bytes hold are made
    // again and, with controls, those they do not hold are removed. Bytes
    // that are damaged or of another version change nothing and give
    // false. A docking state alone, as older layouts hold it, is applied
    // as it is.
    static bool Load(QMainWindow& frame, const std::vector<std::uint8_t>& bytes, bool withControls,
                     const BarControlMaker& maker);

    // Whether the bar's tool tips show (a frame-wide option).
    static bool ToolTipsShown(const QMainWindow& frame);
    static void ShowToolTips(QMainWindow& frame, bool shown);
};

} // namespace Ui
