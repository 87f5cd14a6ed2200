#pragma once
#include "Platform/richtext/Formats.h"
#include "Server/editor/commands/ItemCommand.h"
#include "Server/model/base/Color.h"
#include "Server/model/base/DisplayProperties.h"

#include <functional>
#include <string>

namespace DmView {

// The commands that change how items look. Each acts on the selected items
// and, capturing tree-wise, restores every member of a selected group to its
// own look on undo.

// Display properties: with allParts the colours, transparencies, line width
// and arrowheads; the shine whenever both records carry it.
class ApplyDisplayPropertiesCmd : public TreeCommand {
public:
    ApplyDisplayPropertiesCmd(DmData::SelectionHolder& selection, const DmData::DisplayProperties& properties,
                              bool allParts);
    ApplyDisplayPropertiesCmd(const DmData::ItemSet& items, const DmData::DisplayProperties& properties,
                              bool allParts);
    ~ApplyDisplayPropertiesCmd() override;

    void ApplyToItem(DmData::DisplayItem* item) override;

    // Default properties with only the shine set: the finish commands.
    static DmData::DisplayProperties Finish(int shininess);

private:
    DmData::DisplayProperties properties_;
    int allParts_;
};

// A copied look: display properties, character and paragraph format.
class ApplyFormattingCmd : public TreeCommand {
public:
    // The display properties and text of one item, restored in that order.
    class ApplyFormattingMemento : public DmData::Memento {
    public:
        ~ApplyFormattingMemento() override;
        std::unique_ptr<DmData::Memento> properties;
        std::unique_ptr<DmData::Memento> text;
    };

    ApplyFormattingCmd(DmData::SelectionHolder& selection, const DmData::DisplayProperties& properties,
                       const RichText::CharFormat& charFormat, const RichText::ParaFormat& paraFormat);
    ApplyFormattingCmd(const DmData::ItemSet& items, const DmData::DisplayProperties& properties,
                       const RichText::CharFormat& charFormat, const RichText::ParaFormat& paraFormat);
    ~ApplyFormattingCmd() override;

    void ApplyToItem(DmData::DisplayItem* item) override;
    std::unique_ptr<DmData::Memento> TakeMemento(DmData::DisplayItem* item) override;
    void RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) override;

private:
    DmData::DisplayProperties properties_;
    RichText::CharFormat charFormat_;
    RichText::ParaFormat paraFormat_;
};

// One colour of the items; the kind is the subclass's.
class ColorCmd : public TreeCommand {
public:
    ColorCmd(DmData::SelectionHolder& selection, const DmData::Color& color);
    ColorCmd(const DmData::ItemSet& items, const DmData::Color& color);
    ~ColorCmd() override;

    virtual void SetColor(const DmData::Color& color);
    const DmData::Color& GetColor() const { return color_; }

protected:
    DmData::Color color_;
};

class FillColorCmd : public ColorCmd {
public:
    FillColorCmd(DmData::SelectionHolder& selection, const DmData::Color& color = {});
    FillColorCmd(const DmData::ItemSet& items, const DmData::Color& color = {});
    void ApplyToItem(DmData::DisplayItem* item) override;
};

class LineColorCmd : public ColorCmd {
public:
    LineColorCmd(DmData::SelectionHolder& selection, const DmData::Color& color = {});
    LineColorCmd(const DmData::ItemSet& items, const DmData::Color& color = {});
    void ApplyToItem(DmData::DisplayItem* item) override;
};

// The font colour lives in the properties and in the text's own colours:
// both are kept for undo.
class FontColorCmd : public ColorCmd {
public:
    FontColorCmd(DmData::SelectionHolder& selection, const DmData::Color& color = {});
    FontColorCmd(const DmData::ItemSet& items, const DmData::Color& color = {});
    void ApplyToItem(DmData::DisplayItem* item) override;
};

class LineWidthCmd : public TreeCommand {
public:
    LineWidthCmd(DmData::SelectionHolder& selection, double points);
    void ApplyToItem(DmData::DisplayItem* item) override;

private:
    double points_;
};

// Arrowhead styles; 0 leaves that end unchanged.
class LineStyleCmd : public TreeCommand {
public:
    LineStyleCmd(DmData::SelectionHolder& selection, int beginStyle, int endStyle);
    void ApplyToItem(DmData::DisplayItem* item) override;

private:
    int beginStyle_;
    int endStyle_;
};

// Built with the transparency; keeps the opacity.
class TransparencyCmd : public TreeCommand {
public:
    TransparencyCmd(DmData::SelectionHolder& selection, double transparency);
    void ApplyToItem(DmData::DisplayItem* item) override;
    double GetOpacity() const { return opacity_; }

private:
    double opacity_;
};

class SetEnsureTextContrastCmd : public TreeCommand {
public:
    SetEnsureTextContrastCmd(DmData::SelectionHolder& selection, bool ensure);
    void ApplyToItem(DmData::DisplayItem* item) override;

private:
    bool ensure_;
};

// A picture fill, for items that can have one.
class SetPictureFillCmd : public TreeCommand {
public:
    explicit SetPictureFillCmd(DmData::SelectionHolder& selection);
    // Registers the file in the scene's picture store (as a link with
    // fileLink) and keeps its name; false when the picture cannot be read,
    // and the command should then be dropped.
    virtual bool SetPicture(const std::string& path, bool fileLink);
    void SetPictureName(const std::string& name) { picture_ = name; }
    const std::string& GetPictureName() const { return picture_; }
    void ApplyToItem(DmData::DisplayItem* item) override;

private:
    std::string picture_;
};

class RemoveFillEffectCmd : public TreeCommand {
public:
    explicit RemoveFillEffectCmd(DmData::SelectionHolder& selection);
    void ApplyToItem(DmData::DisplayItem* item) override;
};

class SetPictureWrapCmd : public TreeCommand {
public:
    SetPictureWrapCmd(DmData::SelectionHolder& selection, bool wrap);
    void ApplyToItem(DmData::DisplayItem* item) override;

private:
    bool wrap_;
};

// A tree command whose mementos are the items' shape properties (kind,
// text texture and offset, adjustments, position and look).
class ShapePropertiesCmd : public TreeCommand {
public:
    using TreeCommand::TreeCommand;
    ~ShapePropertiesCmd() override;
    std::unique_ptr<DmData::Memento> TakeMemento(DmData::DisplayItem* item) override;
    void RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) override;
};

// The shape kind (a catalogue id) of the items that can change it; their
// selection handles follow the new kind.
class ChangeShapeCmd : public ShapePropertiesCmd {
public:
    ChangeShapeCmd(DmData::SelectionHolder& selection, int kind);
    ChangeShapeCmd(const DmData::ItemSet& items, int kind);
    void ApplyToItem(DmData::DisplayItem* item) override;
    void RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) override;
    std::unique_ptr<DmData::Memento> TakeMemento(DmData::DisplayItem* item) override;

private:
    // Runs the change with the item's selection renewed afterwards.
    void WithSelectionRenewed(DmData::DisplayItem* item, const std::function<void()>& change);

    int kind_;
};

// Text as a texture (true) or as 3D text (false).
class UseTextUnicodeCmd : public ShapePropertiesCmd {
public:
    UseTextUnicodeCmd(DmData::SelectionHolder& selection, bool useTexture);
    UseTextUnicodeCmd(const DmData::ItemSet& items, bool useTexture);
    void ApplyToItem(DmData::DisplayItem* item) override;

private:
    bool useTexture_;
};

// Moves the text by (x, y), or to (x, y) when not relative.
class SetTextOffsetCmd : public ShapePropertiesCmd {
public:
    SetTextOffsetCmd(DmData::SelectionHolder& selection, bool relative, double x, double y);
    void ApplyToItem(DmData::DisplayItem* item) override;

    // The offsets of the text move commands (relative) and the move back to
    // the original position (absolute (0, 0)); false for another id.
    static bool ForCommand(int id, bool& relative, double& x, double& y);

private:
    bool relative_;
    double x_;
    double y_;
};

// The scene's background colour and transparency.
class BackgroundFillColorCmd : public Command {
public:
    BackgroundFillColorCmd(bool hasColor, DmData::COLORREF color, bool transparent);
    BackgroundFillColorCmd(DmData::Scene* scene, bool hasColor, DmData::COLORREF color, bool transparent);

    void CaptureBefore() override;
    void Execute() override;
    void Undo() override;

private:
    struct Background {
        bool hasColor = false;
        DmData::COLORREF color = 0;
        bool transparent = false;
    };
    void Apply(const Background& background);

    Background new_;
    Background old_;
};

} // namespace DmView
