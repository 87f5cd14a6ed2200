#pragma once
#include "Server/editor/commands/ItemCommand.h"
#include "Server/model/base/Color.h"
#include "Server/model/services/SelectionCommands.h"

#include <utility>
#include <vector>

namespace DmData {
class List;
}

namespace DmView {

using DmData::ColorKind;

// Gives items colours running smoothly from the first to the last item of
// an order: the end colours are read on capture, the items between blended
// on execute. Items without a colour of the kind keep none.
class DistributeColorsCmd : public RootCommand {
public:
    using Entry = std::pair<DmData::DisplayItem*, double>;

    ~DistributeColorsCmd() override;

    // Sorts the entries by key and reads the end colours, then takes the
    // mementos.
    void CaptureBefore() override;
    void Execute() override;

    // The item's colour of the command's kind.
    virtual DmData::Color GetItemColor(DmData::DisplayItem* item);
    virtual void SetItemColor(DmData::DisplayItem* item, const DmData::Color& color);

    ColorKind GetKind() const { return kind_; }
    const std::vector<Entry>& GetEntries() const { return entries_; }

protected:
    DistributeColorsCmd(DmData::SelectionHolder& selection, ColorKind kind);
    DistributeColorsCmd(const DmData::ItemSet& items, ColorKind kind);

    // What the colour kind reads and writes on one item.
    DmData::Color GetKindColor(DmData::DisplayItem* item) const;
    void SetKindColor(DmData::DisplayItem* item, const DmData::Color& color) const;

    std::vector<Entry> entries_;

private:
    ColorKind kind_;
    DmData::Color first_;
    DmData::Color last_;
};

// Ordered by the projected centre: horizontally, or vertically (y up).
class DistributeColorsByPosCmd : public DistributeColorsCmd {
public:
    DistributeColorsByPosCmd(DmData::SelectionHolder& selection, bool horizontal, ColorKind kind);
    void CaptureBefore() override;

private:
    int horizontal_;
};

// Ordered by size: half the diagonal of each item's box.
class DistributeColorsBySizeCmd : public DistributeColorsCmd {
public:
    DistributeColorsBySizeCmd(DmData::SelectionHolder& selection, ColorKind kind);
    void CaptureBefore() override;
};

// Ordered by the sequence of a list's items; with a chosen item, the leaf
// at its place in every list item is coloured. Captures the whole list.
class DistributeColorsByListSequenceCmd : public DistributeColorsCmd {
public:
    DistributeColorsByListSequenceCmd(DmData::List* list, DmData::DisplayItem* chosen, ColorKind kind);
    void CaptureBefore() override;
    void CollectItems(DmData::ItemSet& out) override;

    DmData::Color GetItemColor(DmData::DisplayItem* item) override;
    void SetItemColor(DmData::DisplayItem* item, const DmData::Color& color) override;
    virtual DmData::Color GetLeafColor(DmData::DisplayItem* item);
    virtual void SetLeafColor(DmData::DisplayItem* item, const DmData::Color& color);

private:
    DmData::DisplayItem* TargetOf(DmData::DisplayItem* item) const;

    int leafIndex_ = -1;
};

class DistributeFillColorsByPosCmd : public DistributeColorsByPosCmd {
public:
    DistributeFillColorsByPosCmd(DmData::SelectionHolder& selection, bool horizontal)
        : DistributeColorsByPosCmd(selection, horizontal, ColorKind::Fill) {}
};

class DistributeLineColorsByPosCmd : public DistributeColorsByPosCmd {
public:
    DistributeLineColorsByPosCmd(DmData::SelectionHolder& selection, bool horizontal)
        : DistributeColorsByPosCmd(selection, horizontal, ColorKind::Line) {}
};

class DistributeFontColorsByPosCmd : public DistributeColorsByPosCmd {
public:
    DistributeFontColorsByPosCmd(DmData::SelectionHolder& selection, bool horizontal)
        : DistributeColorsByPosCmd(selection, horizontal, ColorKind::Font) {}
};

class DistributeFillColorsBySizeCmd : public DistributeColorsBySizeCmd {
public:
    explicit DistributeFillColorsBySizeCmd(DmData::SelectionHolder& selection)
        : DistributeColorsBySizeCmd(selection, ColorKind::Fill) {}
};

class DistributeLineColorsBySizeCmd : public DistributeColorsBySizeCmd {
public:
    explicit DistributeLineColorsBySizeCmd(DmData::SelectionHolder& selection)
        : DistributeColorsBySizeCmd(selection, ColorKind::Line) {}
};

class DistributeFontColorsBySizeCmd : public DistributeColorsBySizeCmd {
public:
    explicit DistributeFontColorsBySizeCmd(DmData::SelectionHolder& selection)
        : DistributeColorsBySizeCmd(selection, ColorKind::Font) {}
};

class DistributeFillColorsByListSequenceCmd : public DistributeColorsByListSequenceCmd {
public:
    DistributeFillColorsByListSequenceCmd(DmData::List* list, DmData::DisplayItem* chosen)
        : DistributeColorsByListSequenceCmd(list, chosen, ColorKind::Fill) {}
};

class DistributeLineColorsByListSequenceCmd : public DistributeColorsByListSequenceCmd {
public:
    DistributeLineColorsByListSequenceCmd(DmData::List* list, DmData::DisplayItem* chosen)
        : DistributeColorsByListSequenceCmd(list, chosen, ColorKind::Line) {}
};

class DistributeFontColorsByListSequenceCmd : public DistributeColorsByListSequenceCmd {
public:
    DistributeFontColorsByListSequenceCmd(DmData::List* list, DmData::DisplayItem* chosen)
        : DistributeColorsByListSequenceCmd(list, chosen, ColorKind::Font) {}
};

// The colour range command of a menu id (40187 to 40195) over the
// selection, with its undo name id; null for another id.
std::unique_ptr<Command> MakeColorRangeCommand(int id, DmData::SelectionHolder& selection,
                                               unsigned& undoNameId);

} // namespace DmView
