/*
 * Registers the document's commands: drawing and connector tools, shape changes, slide insertion,
 * layouts, slide pictures, picture fill and slide import. Tools replace the current state of the
 * Context, edits run as commands through the document or the history, and each update function
 * sets the enabled or checked state of its action. The two menu fillers look up actions by id and
 * skip those they do not find, so the commands must be added before the menus are filled.
 */
#include "Server/editor/commands/DocumentCommands.h"

#include "Server/editor/commands/EditorCommands.h"
#include "Server/editor/commands/FormatCommands.h"
#include "Server/editor/commands/ImportShapesCmd.h"
#include "Server/editor/commands/InsertLayoutCmd.h"
#include "Server/editor/commands/InsertSlideCmd.h"
#include "Server/editor/commands/SlideLayouts.h"
#include "Server/editor/commands/TransformCommands.h"
#include "Server/editor/dialogs/PictureFileDialogs.h"
#include "Server/editor/dialogs/ShellBrowser.h"
#include "Server/editor/states/DrawConnectorState.h"
#include "Server/editor/states/DrawShapeState.h"
#include "Server/editor/view/DmDoc.h"
#include "Server/editor/view/DmViewWindow.h"
#include "Server/model/Context.h"
#include "Server/model/DisplayItem.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/Slide.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/services/CommandUi.h"
#include "Server/model/services/ControlState.h"
#include "Server/powerpoint/PPHelperSlides.h"
#include "Server/shapes/ShapeTypes.h"

#include <QAction>
#include <QMenu>

namespace DmView {

namespace {

constexpr unsigned kChangeShapeUndoId = 3045;
constexpr unsigned kFillEffectsUndoId = 3009;
constexpr unsigned kMovementKeysText = 2002;
// Sits directly before the five connector tools, which use 34101 to 34105.
constexpr int kConnectMultiplePoints = 34100;

// The families of the catalogue's kinds, in the order of the menus.
struct ShapeFamily {
    // Both ends of the kind range are included.
    const char* title;
    int firstKind;
    int lastKind;
};
// Together the ranges cover the kinds 5 to 142 once each. A new kind outside them would not show
// up in the catalogue menu.
constexpr ShapeFamily kFamilies[] = {
    {"3D Shapes", 44, 60},    {"Rectangles", 5, 13},  {"Basic Shapes", 14, 43},        {"3D Arrows", 89, 94},
    {"Block Arrows", 61, 88}, {"Flowchart", 95, 122}, {"Stars and Banners", 123, 138}, {"Callouts", 139, 142},
};

DmControl::Context& Ctx() {
    return DmControl::Context::Instance();
}

// The check mark of a mode or tool button, from the current state.
class ModeButtonUi : public CommandUi {
public:
    // Lets a state answer for a QAction through the CommandUi interface. Enabling and text changes
    // are ignored on purpose here, so a state can affect only the check mark.
    explicit ModeButtonUi(QAction& action) : action_(action) {}
    void Enable(bool) override {}
    void SetText(const std::string&) override {}
    void SetCheck(int check) override { action_.setChecked(check != 0); }
    // The id is read from the action's data, which must therefore hold the command id. Qt returns
    // 0 when the data is no number.
    int GetId() const override { return action_.data().toInt(); }

private:
    QAction& action_;
};

// Takes the selection's first item's properties as the defaults of new
// shapes, or of new connectors when it is one. Not an undoable step.
void SetShapeDefaults() {
    DmData::SelectionHolder* selection = Ctx().GetSelection();
    DmData::Scene* scene = Ctx().GetScene();
    DmData::DisplayItem* item = selection ? selection->GetFirstItem() : nullptr;
    // The chain yields null when the selection, its first item or the item's properties are
    // missing, and the test below then covers all of these at once.
    DmData::DisplayProperties* properties = item ? item->GetDisplayProperties() : nullptr;
    if (!scene || !properties)
        return;
    const bool connector = item->IsConnector();
    // Fill, line and font defaults are taken only when the item uses them, so an item without text
    // leaves the default font alone. The general properties further down are copied in any case.
    if (item->UsesFill())
        connector ? scene->SetDefaultConnectorFill(*properties) : scene->SetDefaultShapeFill(*properties);
    if (item->UsesLine())
        connector ? scene->SetDefaultConnectorLine(*properties) : scene->SetDefaultShapeLine(*properties);
    if (item->UsesFont())
        connector ? scene->SetDefaultConnectorFont(*properties) : scene->SetDefaultShapeFont(*properties);
    connector ? scene->SetDefaultConnectorProperties(*properties)
              : scene->SetDefaultShapeProperties(*properties);
}

// Enabled when the first item uses at least one of fill, line and font. SetShapeDefaults still
// checks the scene and the properties itself.
bool CanSetShapeDefaults() {
    const DmData::SelectionHolder* selection = Ctx().GetSelection();
    const DmData::DisplayItem* item = selection ? selection->GetFirstItem() : nullptr;
    return item && (item->UsesFill() || item->UsesLine() || item->UsesFont());
}

} // namespace

void CheckModeButton(QAction& action) {
    action.setEnabled(true);
    // Cleared first, so the button ends up unchecked when there is no state or the state does not
    // answer for this id.
    action.setChecked(false);
    if (ControlState* state = Ctx().GetState()) {
        ModeButtonUi ui(action);
        state->OnUpdateModeButton(ui);
    }
}

// Builds one submenu per family. The change flag picks the command that alters the selected shapes
// instead of the one that draws a new shape.
void FillShapeCatalogueMenu(const EditorCommands& commands, QMenu& menu, bool change) {
    const DmData::ShapeTypes& types = DmData::ShapeTypes::GetInstance();
    for (const ShapeFamily& family : kFamilies) {
        QMenu* sub = menu.addMenu(QString::fromUtf8(family.title));
        // A kind without a catalogue row, or whose command has no action, is left out without an
        // error, so the ranges may contain gaps.
        for (int kind = family.firstKind; kind <= family.lastKind; ++kind)
            if (const DmData::ShapeKindRow* row = types.GetRow(kind))
                if (QAction* action = commands.Action(change ? row->changeCommand : row->insertCommand))
                    sub->addAction(action);
    }
}

void FillLayoutMenu(const EditorCommands& commands, QMenu& menu) {
    // First and last command id of each group, both included: "&Strips" covers the four ids 38020
    // to 38023.
    const std::pair<const char*, std::pair<int, int>> groups[] = {{"&Basic Layouts", {38010, 38019}},
                                                                  {"&Strips", {38020, 38023}},
                                                                  {"Stacks and &Layers", {38030, 38035}},
                                                                  {"&Tiles", {38040, 38043}},
                                                                  {"&Advanced Layouts", {38050, 38056}}};
    for (const auto& [title, range] : groups) {
        QMenu* sub = menu.addMenu(QString::fromUtf8(title));
        for (int id = range.first; id <= range.second; ++id)
            if (QAction* action = commands.Action(id))
                sub->addAction(action);
    }
}

void AddDocumentCommands(EditorCommands& commands, DmViewWindow& view) {
    // The handlers keep this reference after the function returns, so the document must outlive
    // the commands.
    DmDoc& doc = view.GetDocument();

    // Drawing tools: one per kind of the catalogue. A tool first returns to
    // the ready state, so that the state before it ends properly.
    for (const DmData::ShapeKindRow& row : DmData::ShapeKindRows()) {
        // An insert command of 0 marks a kind that has no drawing tool.
        if (row.insertCommand == 0)
            continue;
        // Copied out of the row so that the handler captures a plain number by value.
        const int kind = row.id;
        std::function<void(QAction&)> update = CheckModeButton;
        if (kind == DmData::ShapeTypes::TextBoxKind)
            update = [](QAction& a) {
                // Text with depth is not offered while new text is Unicode.
                const DmControl::UserOptions* options = Ctx().GetUserOptions();
                a.setEnabled(!options || !options->GetDefaultUnicode());
            };
        commands.Add(
            row.insertCommand, row.label, {},
            [kind] {
                // This must run before SetState, which would otherwise replace a tool that is
                // still active.
                Ctx().EnterReadyState(0);
                Ctx().SetState(new DrawShapeState(kind));
            },
            update, true);
    }

    // Change Shape: the kind of every selected shape that can change it.
    for (const DmData::ShapeKindRow& row : DmData::ShapeKindRows()) {
        // Changing has its own id, so a kind can have a drawing tool without being offered here,
        // or the other way round.
        if (row.changeCommand == 0)
            continue;
        const int kind = row.id;
        commands.Add(
            row.changeCommand, row.label, {},
            [&doc, kind] {
                // The selection is tested again when the command runs, since it may have changed
                // since the last update of the action.
                if (DmData::SelectionHolder* s = Ctx().GetSelection(); s && s->CanChangeShapeType())
                    doc.ExecuteCommand(std::make_unique<ChangeShapeCmd>(*s, kind), kChangeShapeUndoId);
            },
            [kind](QAction& a) {
                DmData::SelectionHolder* s = Ctx().GetSelection();
                const bool can = s && s->CanChangeShapeType();
                a.setEnabled(can);
                a.setChecked(can && s->GetShapeType() == kind);
            },
            true);
    }

    // Connector tools, and Connect Multiple Points while one is active.
    const char* connectors[] = {"Straight Connector", "Straight Arrow Connector",
                                "Straight Double-Arrow Connector", "Straight Area Connector",
                                "Straight Double-Area Connector"};
    // The ids follow the order of the names: i = 0 is tool 34101, the straight connector, and i =
    // 4 is 34105.
    for (int i = 0; i < 5; ++i) {
        const int tool = 34101 + i;
        commands.Add(
            tool, connectors[i], {},
            [&doc, tool] {
                Ctx().EnterReadyState(0);
                // Each newly picked connector tool starts with multiple points off, so the mode
                // does not carry over from the tool before.
                doc.SetMultiplePoints(false);
                Ctx().SetState(new DrawConnectorState(tool));
            },
            CheckModeButton, true);
    }
    commands.Add(
        kConnectMultiplePoints, "Connect multiple points", {},
        [&doc] {
            // The document holds the flag and the running state gets a copy. Both must change
            // together, or the check mark, which reads the document, would differ from what the
            // tool does. In any other state the command does nothing.
            if (auto* state = dynamic_cast<DrawConnectorState*>(Ctx().GetState())) {
                doc.SetMultiplePoints(!doc.GetMultiplePoints());
                state->SetMultiplePoints(doc.GetMultiplePoints());
            }
        },
        [&doc](QAction& a) {
            const bool drawing = dynamic_cast<DrawConnectorState*>(Ctx().GetState()) != nullptr;
            a.setEnabled(drawing);
            a.setChecked(drawing && doc.GetMultiplePoints());
        },
        true);

    commands.Add(40039, "Set Shape &Defaults", {}, SetShapeDefaults,
                 [](QAction& a) { a.setEnabled(CanSetShapeDefaults()); });

    // Insert Slide: a new slide item facing the viewer (unless placed by a
    // selected slide), then the slide dialog; one step with what it runs.
    commands.Add(33002, "Insert &Slide...", {}, [&doc] {
        // Leaves the running tool before the history is touched, so that its ending does not fall
        // inside the macro.
        Ctx().EnterReadyState(0);
        CommandHistory* history = Ctx().GetHistory();
        // Returning here, before BeginMacro, keeps the begin and end calls paired.
        if (!history)
            return;
        history->BeginMacro();
        auto insert = std::make_unique<InsertSlideCmd>();
        // This has to be read now, because the pointer is empty after the move on the next line.
        const bool noReference = insert->HasNoReferenceSlide();
        // The inner commands are recorded with name id 0, and the whole step gets its name from
        // EndMacro below.
        history->ExecuteAndRecord(std::move(insert), 0);
        // The selection is fetched after the insertion, so the turn towards the viewer applies to
        // what is selected by then.
        if (DmData::SelectionHolder* s = Ctx().GetSelection(); s && noReference)
            history->ExecuteAndRecord(std::make_unique<FaceForwardCmd>(*s), 0);
        // The dialog runs before EndMacro so that whatever it executes joins the same undo step.
        doc.ShowSelectSlideDialog();
        history->EndMacro(InsertSlideCmd::MacroNameId);
        Ctx().SetModified(true);
        Ctx().UpdateAllViews();
    });

    // Ready-made layouts of empty slides.
    for (int id = SlideLayouts::FirstCommand; id <= SlideLayouts::LastCommand; ++id) {
        const int layout = SlideLayouts::GetLayoutFromCommand(id);
        // The id range has gaps: an id without a layout gives 0 and gets no command.
        if (layout == 0)
            continue;
        commands.Add(id, SlideLayouts::GetMenuText(id), {}, [&doc, layout] {
            Ctx().EnterReadyState(0);
            doc.ExecuteCommand(std::make_unique<InsertLayoutCmd>(layout), InsertLayoutCmd::UndoNameId);
        });
    }

    // A slide placeholder's menu: the slide dialog, or a picture file
    // stretched over the slide or fitted at one of nine places.
    auto needsSlide = [](QAction& a) {
        DmData::SelectionHolder* s = Ctx().GetSelection();
        // The first item that is not a group decides. If there is none, the cast of a null pointer
        // gives null and the entry is disabled.
        a.setEnabled(s && dynamic_cast<DmData::Slide*>(s->GetFirstNonGroup()));
    };
    commands.Add(
        40283, "Add &Slide...", {}, [&doc] { doc.ShowSelectSlideDialog(); }, needsSlide);
    // With false the picture fills the slide, and the place code is then passed as 0.
    commands.Add(
        40285, "&Stretch to Fill", {}, [&doc] { doc.SetSlideImage(false, 0); }, needsSlide);
    const char* places[] = {"Position in &Center",      "Position at &Top-Left", "Position at T&op",
                            "Position at Top-&Right",   "Position at &Left",     "Position at R&ight",
                            "Position at &Bottom-Left", "Position at Botto&m",   "Position at Bottom-Ri&ght"};
    // Codes start at 1 and the ids follow 40285: code 1 is 40286, centred, and code 9 is 40294, at
    // the bottom right.
    for (int code = 1; code <= 9; ++code)
        commands.Add(
            40285 + code, places[code - 1], {}, [&doc, code] { doc.SetSlideImage(true, code); }, needsSlide);

    // Picture fill from a file the user chooses.
    commands.Add(
        40059, "&Picture...", {},
        [&doc] {
            std::string file;
            bool link = false;
            DmData::SelectionHolder* s = Ctx().GetSelection();
            // The selection is tested first, so the dialog does not open when there is nothing to
            // fill. Cancelling it ends the command before anything is created.
            if (!s || !ShowOpenPictureDialog(file, link, true, PPHelper::GetActivePresentationPath()))
                return;
            auto command = std::make_unique<SetPictureFillCmd>(*s);
            // A picture that cannot be set drops the command here, so no empty step reaches the
            // undo history.
            if (command->SetPicture(file, link))
                doc.ExecuteCommand(std::move(command), kFillEffectsUndoId);
        },
        [](QAction& a) {
            const DmData::SelectionHolder* s = Ctx().GetSelection();
            a.setEnabled(s && s->CanHavePictureFill());
        });

    // Only a handler is given here, with no label or update function. The text is loaded at each
    // call, not when the commands are added.
    commands.SetHandler(40006, [] {
        DmControl::GetMessageBoxService().ShowMessage(DmControl::LoadResourceString(kMovementKeysText),
                                                      DmControl::MbOk | DmControl::MbIconInformation);
    });
    commands.Add(40281, "Insert Chart (&How To)", {}, [] { OpenHelpTopic("insert_chart"); });

    // Import PowerPoint Slide: copies of the shown slide's shapes, the
    // master's too, solid kinds allowed.
    commands.Add(40019, "Import PowerPoint Slide", {}, [] {
        CommandHistory* history = Ctx().GetHistory();
        // The views are refreshed and the document is marked as modified only when the import
        // reports success.
        if (history &&
            ImportShapesCmd::ImportSlide(*history, std::make_unique<ImportShapesCmd>(false, true, false))) {
            Ctx().SetModified(true);
            Ctx().UpdateAllViews();
        }
    });
}

} // namespace DmView
