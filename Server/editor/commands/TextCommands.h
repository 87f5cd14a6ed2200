#pragma once
#include "Platform/richtext/Formats.h"
#include "Server/editor/commands/ItemCommand.h"
#include "Server/model/base/FontHelpers.h"

#include <string>

namespace DmView {

// A character range of an item's text, as the rich-edit control counts it.
struct CharRange {
    int first = 0;
    int last = 0;
    bool operator==(const CharRange&) const = default;
};

// Changes the character format of whole items, of a range of the edited
// item's text, or (with the scene) the default format of new text.
class CharFormatCmd : public TextTreeCommand {
public:
    // The item being edited.
    explicit CharFormatCmd(DmData::DisplayItem* item);
    // The selected items and their members.
    explicit CharFormatCmd(DmData::SelectionHolder& selection);
    // The scene's default format; no item changes.
    explicit CharFormatCmd(DmData::Scene* scene);
    ~CharFormatCmd() override;

    void CaptureBefore() override;
    void Execute() override;
    void Undo() override;
    void ApplyToItem(DmData::DisplayItem* item) override;
    void RestoreEditorSelection(bool undoing, RichText::RichEdit* window, DmData::DisplayItem* item) override;

    virtual void SetFormatForRange(const RichText::CharFormat& format, int first, int last);
    virtual void SetFormat(const RichText::CharFormat& format);
    virtual bool HasRange() const { return hasRange_; }
    virtual CharRange GetRange() const { return range_; }

private:
    DmData::Scene* defaultTarget_ = nullptr;
    DmData::CHARFORMAT oldFormat_;
    RichText::CharFormat newFormat_;
    bool hasRange_ = false;
    CharRange range_;
};

// Changes the paragraph format of whole items or of the paragraphs a range
// of the edited item's text touches.
class ParaFormatCmd : public TextTreeCommand {
public:
    explicit ParaFormatCmd(DmData::DisplayItem* item);
    explicit ParaFormatCmd(DmData::SelectionHolder& selection);
    ~ParaFormatCmd() override;

    void ApplyToItem(DmData::DisplayItem* item) override;

    virtual void SetFormatForRange(const RichText::ParaFormat& format, int first, int last);
    virtual void SetFormat(const RichText::ParaFormat& format);
    virtual bool HasRange() const { return hasRange_; }
    virtual CharRange GetRange() const { return range_; }

private:
    RichText::ParaFormat format_;
    bool hasRange_ = false;
    CharRange range_;
};

// Sets only the paragraphs' alignment: 0 left, 1 centre, 2 right.
class HorizontalAlignmentCmd : public TextTreeCommand {
public:
    HorizontalAlignmentCmd(DmData::SelectionHolder& selection, int type);
    HorizontalAlignmentCmd(const DmData::ItemSet& items, int type);
    ~HorizontalAlignmentCmd() override;

    void ApplyToItem(DmData::DisplayItem* item) override;
    virtual void SetAlignment(int type);

    const RichText::ParaFormat& GetFormat() const { return format_; }

private:
    RichText::ParaFormat format_;
};

// Sets the text's vertical anchor: 0 top, 1 middle, 2 bottom.
class VerticalAlignmentCmd : public TextTreeCommand {
public:
    VerticalAlignmentCmd(DmData::SelectionHolder& selection, int anchor);
    VerticalAlignmentCmd(const DmData::ItemSet& items, int anchor);
    ~VerticalAlignmentCmd() override;

    void ApplyToItem(DmData::DisplayItem* item) override;

private:
    int anchor_;
};

// The edited item's new text, with the editor's caret range before and
// after the change. Recorded after the editor changed its window, before
// the item gets the text.
class TextChangeCmd : public TextTreeCommand {
public:
    explicit TextChangeCmd(DmData::DisplayItem* item);
    ~TextChangeCmd() override;

    void ApplyToItem(DmData::DisplayItem* item) override;
    void RestoreEditorSelection(bool undoing, RichText::RichEdit* window, DmData::DisplayItem* item) override;

    virtual void SetText(const std::string& rtf, int firstBefore, int lastBefore, int firstAfter,
                         int lastAfter);
    virtual CharRange GetRangeBefore() const { return before_; }
    virtual CharRange GetRangeAfter() const { return after_; }

private:
    std::string rtf_;
    CharRange before_;
    CharRange after_;
};

} // namespace DmView
