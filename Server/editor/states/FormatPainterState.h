#pragma once
#include "Platform/richtext/Formats.h"
#include "Server/model/base/DisplayProperties.h"
#include "Server/model/services/ControlState.h"

namespace DmData {
class DisplayItem;
class SelectionHolder;
} // namespace DmData

namespace DmView {

// Copies the look of one item (display properties, character and paragraph
// format) and applies it to others as one undoable step. As the current
// state, the next click on an item applies it (every click until Esc when
// keep painting); the view also keeps one as the store of Copy Format and
// Paste Format.
class FormatPainterState : public ControlState {
public:
    static constexpr int kCursor = 270;

    // An empty store.
    FormatPainterState();
    // With the source's format, when it has one.
    FormatPainterState(DmData::DisplayItem* source, bool keepPainting);
    ~FormatPainterState() override;

    const Desktop::CursorShape* GetCursor() override { return cursor_; }
    void OnLButtonDown(unsigned flags, int x, int y) override;
    void OnEscape(int unused) override;
    void OnUpdateModeButton(CommandUi& ui) override;

    // False when the item has no display properties.
    bool CopyFormat(DmData::DisplayItem* item);
    // The copied format on the selection, as "Apply Object Format"; nothing
    // without a copied format.
    void ApplyFormat();
    bool HasSource() const { return hasSource_; }

    // The item whose format is copied: the selection's first non-group
    // item, else a non-group member of a selected group; null when none.
    static DmData::DisplayItem* GetFormatSource(DmData::SelectionHolder& selection);
    // Enters the painter for the selection's format source (through a
    // ready state); null, with nothing changed, without a source, and the
    // ready state stays when the source's format cannot be copied.
    static FormatPainterState* Start(bool keepPainting);

private:
    bool hasSource_ = false;
    bool keepPainting_ = false;
    DmData::DisplayProperties properties_{0};
    RichText::CharFormat charFormat_;
    RichText::ParaFormat paraFormat_;
    const Desktop::CursorShape* cursor_ = nullptr;
};

} // namespace DmView
