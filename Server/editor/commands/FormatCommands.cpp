/*
 * Carries out the changes of look: each item command stores its new values at construction, and
 * ApplyToItem puts them on one item at a time. For undo, a command either installs a memento maker
 * in its constructor or overrides TakeMemento and RestoreItem to record and put back the state
 * itself. Which of the two it uses must match what ApplyToItem changes, or undo would leave part
 * of the change behind. The background command stands apart: it works on the scene and keeps an
 * old and a new record instead of item mementos.
 */
#include "Server/editor/commands/FormatCommands.h"

#include "Server/model/DisplayItem.h"
#include "Server/model/Mementos.h"
#include "Server/model/PictureStore.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"

namespace DmView {

namespace {

// Gives the command a maker for display property mementos, which suits changes that touch nothing
// but those properties. Each command receives a maker of its own.
void KeepDisplayProperties(ItemCommand& command) {
    command.SetMementoMaker(std::make_unique<DmData::DisplayPropertiesMemento>());
}

} // namespace

// ---- display properties and formatting ----

ApplyDisplayPropertiesCmd::ApplyDisplayPropertiesCmd(DmData::SelectionHolder& selection,
                                                     const DmData::DisplayProperties& properties,
                                                     bool allParts)
    : TreeCommand(selection), properties_(properties), allParts_(allParts ? 1 : 0) {
    KeepDisplayProperties(*this);
}

ApplyDisplayPropertiesCmd::ApplyDisplayPropertiesCmd(const DmData::ItemSet& items,
                                                     const DmData::DisplayProperties& properties,
                                                     bool allParts)
    : TreeCommand(items), properties_(properties), allParts_(allParts ? 1 : 0) {
    KeepDisplayProperties(*this);
}

ApplyDisplayPropertiesCmd::~ApplyDisplayPropertiesCmd() = default;

// The flag is held as 0 or 1 and turned back into a bool here.
void ApplyDisplayPropertiesCmd::ApplyToItem(DmData::DisplayItem* item) {
    item->ApplyDisplayProperties(properties_, allParts_ != 0);
}

DmData::DisplayProperties ApplyDisplayPropertiesCmd::Finish(int shininess) {
    // The mask limits the record to the shine, so colours, line width and the rest are not marked
    // as carried.
    DmData::DisplayProperties properties(DmData::DisplayProperties::ShineMask);
    properties.SetShininess(shininess);
    return properties;
}

ApplyFormattingCmd::ApplyFormattingMemento::~ApplyFormattingMemento() = default;

ApplyFormattingCmd::ApplyFormattingCmd(DmData::SelectionHolder& selection,
                                       const DmData::DisplayProperties& properties,
                                       const RichText::CharFormat& charFormat,
                                       const RichText::ParaFormat& paraFormat)
    : TreeCommand(selection), properties_(properties), charFormat_(charFormat), paraFormat_(paraFormat) {}

ApplyFormattingCmd::ApplyFormattingCmd(const DmData::ItemSet& items,
                                       const DmData::DisplayProperties& properties,
                                       const RichText::CharFormat& charFormat,
                                       const RichText::ParaFormat& paraFormat)
    : TreeCommand(items), properties_(properties), charFormat_(charFormat), paraFormat_(paraFormat) {}

ApplyFormattingCmd::~ApplyFormattingCmd() = default;

// Sets the display properties with all parts, then the character format, then the paragraph
// format. The last two change the text, which is why TakeMemento records the text as well as the
// properties.
void ApplyFormattingCmd::ApplyToItem(DmData::DisplayItem* item) {
    item->ApplyDisplayProperties(properties_, true);
    item->SetCharFormat(charFormat_);
    item->SetParaFormat(paraFormat_);
}

// One memento per item bundles two independent snapshots, since neither covers everything
// ApplyToItem changes.
std::unique_ptr<DmData::Memento> ApplyFormattingCmd::TakeMemento(DmData::DisplayItem* item) {
    auto memento = std::make_unique<ApplyFormattingMemento>();
    memento->properties = item->CreateDisplayPropertiesMemento();
    memento->text = item->CreateTextMemento();
    return memento;
}

void ApplyFormattingCmd::RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) {
    // A null memento or one of another type gives null here, and the item is left as it is.
    auto* formatting = dynamic_cast<ApplyFormattingMemento*>(memento);
    if (!formatting)
        return;
    // Either half may be missing, and the other is still restored.
    if (formatting->properties)
        item->RestoreDisplayPropertiesMemento(formatting->properties.get());
    if (formatting->text)
        item->RestoreTextMemento(formatting->text.get());
}

// ---- colours ----

ColorCmd::ColorCmd(DmData::SelectionHolder& selection, const DmData::Color& color)
    : TreeCommand(selection), color_(color) {
    // Fill and line colours rely on this maker; FontColorCmd sets a different one in its own
    // constructor.
    KeepDisplayProperties(*this);
}

ColorCmd::ColorCmd(const DmData::ItemSet& items, const DmData::Color& color)
    : TreeCommand(items), color_(color) {
    KeepDisplayProperties(*this);
}

ColorCmd::~ColorCmd() = default;

// Changes only the stored colour. Items take it at the next ApplyToItem, so a command built with
// the default colour can be given its real one later.
void ColorCmd::SetColor(const DmData::Color& color) {
    color_ = color;
}

FillColorCmd::FillColorCmd(DmData::SelectionHolder& selection, const DmData::Color& color)
    : ColorCmd(selection, color) {}

FillColorCmd::FillColorCmd(const DmData::ItemSet& items, const DmData::Color& color)
    : ColorCmd(items, color) {}

void FillColorCmd::ApplyToItem(DmData::DisplayItem* item) {
    item->SetFillColor(color_);
}

LineColorCmd::LineColorCmd(DmData::SelectionHolder& selection, const DmData::Color& color)
    : ColorCmd(selection, color) {}

LineColorCmd::LineColorCmd(const DmData::ItemSet& items, const DmData::Color& color)
    : ColorCmd(items, color) {}

void LineColorCmd::ApplyToItem(DmData::DisplayItem* item) {
    item->SetLineColor(color_);
}

FontColorCmd::FontColorCmd(DmData::SelectionHolder& selection, const DmData::Color& color)
    : ColorCmd(selection, color) {
    // The base constructor has already run and set the display properties maker, so this call
    // comes last and decides what is recorded. The font memento is needed because the text holds
    // colours of its own.
    SetMementoMaker(std::make_unique<DmData::FontColorMemento>());
}

FontColorCmd::FontColorCmd(const DmData::ItemSet& items, const DmData::Color& color)
    : ColorCmd(items, color) {
    SetMementoMaker(std::make_unique<DmData::FontColorMemento>());
}

void FontColorCmd::ApplyToItem(DmData::DisplayItem* item) {
    item->SetFontColor(color_);
}

// ---- line, transparency, contrast ----

LineWidthCmd::LineWidthCmd(DmData::SelectionHolder& selection, double points)
    : TreeCommand(selection), points_(points) {
    KeepDisplayProperties(*this);
}

void LineWidthCmd::ApplyToItem(DmData::DisplayItem* item) {
    item->SetLineWidth(points_);
}

// Both ends travel in one command so that they are undone together. With styles (0, 3), for
// example, the begin arrowhead keeps its style and the end arrowhead gets 3.
LineStyleCmd::LineStyleCmd(DmData::SelectionHolder& selection, int beginStyle, int endStyle)
    : TreeCommand(selection), beginStyle_(beginStyle), endStyle_(endStyle) {
    KeepDisplayProperties(*this);
}

void LineStyleCmd::ApplyToItem(DmData::DisplayItem* item) {
    if (beginStyle_ != 0)
        item->SetBeginArrowheadStyle(beginStyle_);
    if (endStyle_ != 0)
        item->SetEndArrowheadStyle(endStyle_);
}

// A transparency of 0.25 is stored as 0.75, and GetOpacity returns that stored value.
TransparencyCmd::TransparencyCmd(DmData::SelectionHolder& selection, double transparency)
    : TreeCommand(selection), opacity_(1.0 - transparency) {
    KeepDisplayProperties(*this);
}

void TransparencyCmd::ApplyToItem(DmData::DisplayItem* item) {
    item->SetTransparency(opacity_);
}

SetEnsureTextContrastCmd::SetEnsureTextContrastCmd(DmData::SelectionHolder& selection, bool ensure)
    : TreeCommand(selection), ensure_(ensure) {
    KeepDisplayProperties(*this);
}

void SetEnsureTextContrastCmd::ApplyToItem(DmData::DisplayItem* item) {
    item->SetEnsureTextContrast(ensure_);
}

// ---- pictures ----

SetPictureFillCmd::SetPictureFillCmd(DmData::SelectionHolder& selection) : TreeCommand(selection) {
    KeepDisplayProperties(*this);
}

// Call this, or SetPictureName, before the command is executed, because ApplyToItem uses whatever
// name is stored by then.
bool SetPictureFillCmd::SetPicture(const std::string& path, bool fileLink) {
    DmData::Scene* scene = GetScene();
    // Without a scene there is no store to register with, and the stored name stays as it was.
    if (!scene)
        return false;
    DmData::PictureStore& store = scene->GetPictureStore();
    picture_ = store.AddPicture(path, fileLink, {});
    // A link succeeds without a look at the picture, while a picture that is not linked must be
    // found in the store. The name has been stored by this point even when the result is false.
    return fileLink || store.GetPicture(picture_) != nullptr;
}

void SetPictureFillCmd::ApplyToItem(DmData::DisplayItem* item) {
    // A mixed selection is fine: items that cannot have a picture fill are passed over.
    if (item->CanHavePictureFill())
        item->SetPictureId(picture_);
}

RemoveFillEffectCmd::RemoveFillEffectCmd(DmData::SelectionHolder& selection) : TreeCommand(selection) {
    KeepDisplayProperties(*this);
}

void RemoveFillEffectCmd::ApplyToItem(DmData::DisplayItem* item) {
    if (item->CanHavePictureFill())
        item->SetPictureId({});
}

SetPictureWrapCmd::SetPictureWrapCmd(DmData::SelectionHolder& selection, bool wrap)
    : TreeCommand(selection), wrap_(wrap) {
    KeepDisplayProperties(*this);
}

void SetPictureWrapCmd::ApplyToItem(DmData::DisplayItem* item) {
    item->SetPictureWrap(wrap_);
}

// ---- shape properties ----

ShapePropertiesCmd::~ShapePropertiesCmd() = default;

// Records the whole set of shape properties, whichever of them the subclass changes, so subclasses
// need only supply ApplyToItem.
std::unique_ptr<DmData::Memento> ShapePropertiesCmd::TakeMemento(DmData::DisplayItem* item) {
    return item->CreateShapePropertiesMemento();
}

void ShapePropertiesCmd::RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) {
    // The cast serves only as a type check, and it also turns away a null memento.
    if (dynamic_cast<DmData::ShapePropertiesMemento*>(memento))
        item->RestoreShapePropertiesMemento(memento);
}

ChangeShapeCmd::ChangeShapeCmd(DmData::SelectionHolder& selection, int kind)
    : ShapePropertiesCmd(selection), kind_(kind) {}

ChangeShapeCmd::ChangeShapeCmd(const DmData::ItemSet& items, int kind)
    : ShapePropertiesCmd(items), kind_(kind) {}

// Applying and undoing both go through here, because either one can change the kind and leave the
// handles outdated. The change must come first, since renewing earlier would build handles for the
// kind being replaced. An item that is not selected, or a command without a selection, needs no
// renewal.
void ChangeShapeCmd::WithSelectionRenewed(DmData::DisplayItem* item, const std::function<void()>& change) {
    change();
    // The selection's handles are those of the old kind until renewed.
    if (DmData::SelectionHolder* selection = GetSelection(); selection && selection->IsSelected(item))
        selection->RenewSelectionItem(item);
}

void ChangeShapeCmd::ApplyToItem(DmData::DisplayItem* item) {
    if (item->CanChangeShapeType())
        WithSelectionRenewed(item, [&] { item->SetShapeType(kind_); });
}

// Replaces the inherited restore to add the renewal of the handles. Items that could not change
// kind have a null memento and fail the cast, so undo skips them just as ApplyToItem did.
void ChangeShapeCmd::RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) {
    if (dynamic_cast<DmData::ShapePropertiesMemento*>(memento))
        WithSelectionRenewed(item, [&] { item->RestoreShapePropertiesMemento(memento); });
}

// Uses the same test as ApplyToItem, so a memento is taken only for an item that will change.
std::unique_ptr<DmData::Memento> ChangeShapeCmd::TakeMemento(DmData::DisplayItem* item) {
    return item->CanChangeShapeType() ? item->CreateShapePropertiesMemento() : nullptr;
}

UseTextUnicodeCmd::UseTextUnicodeCmd(DmData::SelectionHolder& selection, bool useTexture)
    : ShapePropertiesCmd(selection), useTexture_(useTexture) {}

UseTextUnicodeCmd::UseTextUnicodeCmd(const DmData::ItemSet& items, bool useTexture)
    : ShapePropertiesCmd(items), useTexture_(useTexture) {}

void UseTextUnicodeCmd::ApplyToItem(DmData::DisplayItem* item) {
    // Unlike ChangeShapeCmd, this command records items that fail the test too; restoring them
    // puts back the properties they already had.
    if (item->CanUseTextTexture())
        item->SetUseTextTexture(useTexture_);
}

SetTextOffsetCmd::SetTextOffsetCmd(DmData::SelectionHolder& selection, bool relative, double x, double y)
    : ShapePropertiesCmd(selection), relative_(relative), x_(x), y_(y) {}

// Relative moves add up: applying (-20, 0) twice shifts the text by -40. Undo therefore relies on
// the recorded properties and does not subtract the offset.
void SetTextOffsetCmd::ApplyToItem(DmData::DisplayItem* item) {
    if (relative_)
        item->OffsetText(x_, y_);
    else
        item->SetTextOffset(x_, y_);
}

bool SetTextOffsetCmd::ForCommand(int id, bool& relative, double& x, double& y) {
    struct Offset {
        int id;
        double x, y;
    };
    // Four large steps of 20 are followed by four small steps of 2, each along a single axis. Id
    // 40276, for example, yields a relative move of (-2, 0).
    static constexpr Offset moves[] = {{40272, -20, 0}, {40273, 20, 0}, {40274, 0, -20}, {40275, 0, 20},
                                       {40276, -2, 0},  {40277, 2, 0},  {40278, 0, -2},  {40279, 0, 2}};
    for (const Offset& move : moves) {
        if (move.id == id) {
            relative = true;
            x = move.x;
            y = move.y;
            return true;
        }
    }
    // For an unknown id the three output arguments keep the caller's values, so they may be read
    // only after a true result.
    if (id != 40280)
        return false;
    // The move back is absolute, so it gives the same result however many relative moves came
    // before it.
    relative = false;
    x = y = 0.0;
    return true;
}

// ---- background ----

BackgroundFillColorCmd::BackgroundFillColorCmd(bool hasColor, DmData::COLORREF color, bool transparent)
    : new_{hasColor, color, transparent} {}

BackgroundFillColorCmd::BackgroundFillColorCmd(DmData::Scene* scene, bool hasColor, DmData::COLORREF color,
                                               bool transparent)
    : Command(scene, nullptr), new_{hasColor, color, transparent} {}

// Has to run before Execute, because the scene no longer holds the old background afterwards. If
// it were left out, Undo would apply the defaults of the record: no colour and not transparent.
void BackgroundFillColorCmd::CaptureBefore() {
    DmData::Scene* scene = GetScene();
    if (!scene)
        return;
    // The return value tells whether the scene has a colour, and the colour itself comes back
    // through the argument.
    old_.hasColor = scene->GetBackgroundColor(old_.color);
    old_.transparent = scene->GetTransparentBackground();
}

// Execute and Undo share this and differ only in the record they pass. Colour and transparency are
// set together, so neither is left over from the other state.
void BackgroundFillColorCmd::Apply(const Background& background) {
    DmData::Scene* scene = GetScene();
    if (!scene)
        return;
    scene->SetBackgroundColor(background.hasColor, background.color);
    scene->SetTransparentBackground(background.transparent);
}

// The record holds absolute values, so executing again after an undo gives the same background.
void BackgroundFillColorCmd::Execute() {
    Apply(new_);
}

void BackgroundFillColorCmd::Undo() {
    Apply(old_);
}

} // namespace DmView
