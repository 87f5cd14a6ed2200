// Text edited in place: synthetic keys and clicks in the edit window over a
// shape in a real view, with the real history and renderer.
#include "Platform/desktop/qt/QtDesktopBackend.h"
#include "Server/editor/states/EditTextState.h"
#include "Server/editor/tests/support/EditorFixture.h"
#include "Server/editor/tests/support/ListScene.h"
#include "Server/model/List.h"
#include "Server/model/services/CommandUi.h"
#include "Server/shapes/TextBlock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

using DmData::DisplayItem;
using DmView::EditTextState;

namespace {

// The view is a real widget, so the edit window has a parent to sit in.
class WidgetView : public QWidget, public DmTest::RecordingView {};

// A command UI that holds only an id: Enable and SetText drop their arguments, so a test learns
// the answer from the return value of IsBusy alone.
class BusyUi : public DmView::CommandUi {
public:
    explicit BusyUi(int id) : id_(id) {}
    void Enable(bool) override {}
    void SetText(const std::string&) override {}
    int GetId() const override { return id_; }

private:
    int id_;
};

// The tests send events to the edit window, ask the editing state for the live text and selection,
// and read the shape's RTF for what has reached the model. The fixture owns the widget; the shapes
// are plain pointers obtained from AddShape.
class EditText : public DmTest::EditorFixture {
public:
    void SetUp() override {
        // Qt allows one QApplication at a time, so an existing one is used as it is. One made here
        // belongs to this fixture object and goes with it, and the next test then makes its own.
        if (!QApplication::instance()) {
            // The platform plugin is picked while QApplication is constructed, so the variable has
            // to be set before that. A platform already chosen in the environment is kept;
            // otherwise offscreen lets the tests run without a display.
            if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            app_ = std::make_unique<QApplication>(argc_, argv_);
            Desktop::InstallQtDesktop();
        }
        EditorFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be asked for here before the context and the scene are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        widget = std::make_unique<WidgetView>();
        widget->resize(kWidth, kHeight);
        widget->show();
        // The context and the host both get the address of the same widget, while the fixture
        // keeps the ownership. The view has to be in place before a test opens an edit window.
        context->SetView(widget.get());
        host.view = widget.get();
        DmView::InstallTextEditing();
        shape = AddShape(60, 80, 260, 160);
        // The caret positions in the tests rest on these 11 characters: 0 is before the H, 6
        // before the w and 11 the end. The other shape is given no text.
        shape->SetRtf("{\\rtf1\\ansi Hello world\\par}");
        other = AddShape(10, 190, 60, 230);
    }
    void TearDown() override {
        // Editing has to end while the view and the scene are still there. The context is null
        // when the base SetUp stopped early, hence the test.
        if (context)
            context->EnterReadyState(0);
        EditorFixture::TearDown();
        // The widget goes after the base teardown because the context and the host were given its
        // address. It must also go before the fixture's members are destroyed: app_ is declared
        // last and so dies first, and a widget may not outlive its application.
        widget.reset();
        QApplication::processEvents();
    }

    // Starts editing the item with Enter in the ready state.
    EditTextState* Edit(DisplayItem* item) {
        // With the selection cleared, the item is the only one selected when Enter arrives. Enter
        // replaces the context's state, so the result is looked up again through State(), which
        // gives null if editing did not start.
        Selection().Clear();
        Selection().Select(item, false);
        context->GetState()->OnKeyDown(DmView::VkReturn, 1, 0);
        return State();
    }
    // Gives null whenever the context is in another state, which is how the tests see that editing
    // has ended. Window() passes that null on.
    EditTextState* State() { return dynamic_cast<EditTextState*>(context->GetState()); }
    QWidget* Window() {
        EditTextState* state = State();
        return state ? state->GetWindow() : nullptr;
    }

    // The window is looked up for each press, since the press before may have moved the editing to
    // another list item or ended it. The assertion leaves only this helper, not the calling test.
    // sendEvent delivers the press at once, and processEvents then runs what it left in the queue.
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
        QWidget* window = Window();
        ASSERT_NE(nullptr, window);
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(window, &press);
        QApplication::processEvents();
    }
    // Each UTF-16 unit goes as a press of its own with key code 0, so the window has only the
    // event's text to go by. A character outside the basic plane would arrive as two presses.
    void Type(const QString& text) {
        for (QChar c : text)
            Key(0, Qt::NoModifier, QString(c));
    }
    void Click(QWidget* target, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, mods);
        QApplication::sendEvent(target, &press);
        // On a release the button is named as the one that changed but is no longer among those
        // held down, hence NoButton here where the press has LeftButton.
        QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, mods);
        QApplication::sendEvent(target, &release);
    }
    // A bare caret reads as two equal numbers, such as (11, 11). The call goes straight through
    // State(), so it may be used only while editing.
    std::pair<int, int> Sel() {
        int start = 0, end = 0;
        State()->GetSel(start, end);
        return {start, end};
    }
    // Goes by the RTF stored in the item, not by the open window, so during editing it tells
    // whether a change has already been written to the shape.
    static std::string Text(DisplayItem* item) {
        return DmData::TextBox::GetHiddenInstanceWithRtf(item->GetRtf())->GetText();
    }
    static bool BoldAt(DisplayItem* item, int pos) {
        return DmData::TextBox::GetHiddenInstanceWithRtf(item->GetRtf())
                   ->GetDocument()
                   .CharFormatAt(pos)
                   .dwEffects &
               RichText::CFE_BOLD;
    }

    std::unique_ptr<WidgetView> widget;
    DmData::ShapeObj* shape = nullptr;
    DmData::ShapeObj* other = nullptr;

private:
    // QApplication takes argc by reference and needs it and argv for its whole life, so they are
    // members and not locals of SetUp. Declared before app_, they are destroyed after it.
    int argc_ = 1;
    char name_[8] = "qttest";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

TEST_F(EditText, EnterOpensAWindowOverTheShapeWithTheCaretAtTheEnd) {
    EditTextState* state = Edit(shape);
    ASSERT_NE(nullptr, state);
    ASSERT_NE(nullptr, Window());
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_TRUE(shape->IsTextEditing());
    EXPECT_EQ(std::make_pair(11, 11), Sel());
    // Over the shape: its text centre lies inside the window.
    const Desktop::Point centre = renderer->Project(shape->GetTextCenter());
    // The projected y is subtracted from the view's height because it grows upwards, while Qt's
    // widget coordinates grow downwards from the top.
    EXPECT_TRUE(Window()->geometry().contains(centre.x, kHeight - centre.y));
    BusyUi apply(40160), discard(40131), bold(40030);
    EXPECT_TRUE(state->IsBusy(&apply));
    EXPECT_TRUE(state->IsBusy(&discard));
    EXPECT_FALSE(state->IsBusy(&bold));

    context->GetState()->OnEscape(0);
    EXPECT_FALSE(shape->IsTextEditing());
    // Opening and closing the window without a change must leave no step in the history.
    EXPECT_TRUE(UndoNames().empty());
}

// The edit window and the scene break the text into the same lines at every
// size, so that a word the editor shows whole is whole in the picture.
TEST_F(EditText, TheEditWindowAndTheSceneBreakTheTextAlike) {
    // Lays the shape's RTF out afresh on each call, because the loop below gives the shape a new
    // text size every round.
    const auto sceneLines = [this] {
        DmData::TextBlock block;
        block.Layout(shape->GetRtf(), shape->GetTextWrapWidth());
        std::vector<std::u32string> lines;
        for (const auto& line : block.lines) {
            std::u32string text;
            for (const auto& c : line.characters)
                text += c.character;
            lines.push_back(text);
        }
        return lines;
    };
    // RTF counts font sizes in half points, so 24 becomes \fs48 and 72 becomes \fs144. The steps
    // of two points give 25 sizes, which puts the line ends at many different places in the words.
    for (int size = 24; size <= 72; size += 2) {
        SCOPED_TRACE(size);
        shape->SetRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs" + std::to_string(2 * size) +
                      " Sales grew by forty\\par}");
        EditTextState* state = Edit(shape);
        ASSERT_NE(nullptr, state);
        std::vector<std::u32string> editLines;
        const RichText::Document& doc = state->GetDocument();
        // LineIndex turns a line number into the index of its first character. LineLength is asked
        // with that character index, not with the line number.
        for (int i = 0; i < state->GetLineCount(); ++i) {
            const int first = state->LineIndex(i);
            std::u32string text;
            for (int j = first; j < first + state->LineLength(first); ++j)
                text += doc.At(j);
            editLines.push_back(text);
        }
        EXPECT_EQ(sceneLines(), editLines);
        // A word is broken only when it fills a line alone.
        for (std::size_t i = 0; i + 1 < editLines.size(); ++i) {
            const std::u32string& line = editLines[i];
            const std::u32string& next = editLines[i + 1];
            // Two lines that meet without a space on either side split a word. That is accepted
            // only if the first of them holds no space: "Sal" and "es" pass, but "Sales gr" and
            // "ew" fail, since "grew" could have moved down whole.
            if (!line.empty() && !next.empty() && line.back() != U' ' && next.front() != U' ') {
                EXPECT_EQ(std::u32string::npos, line.find(U' '))
                    << "a word broken after line " << i << " while it fitted on the next";
            }
        }
        // Back to the ready state, so that the next size is set on a shape that is not being
        // edited and the next Enter opens a new window.
        context->GetState()->OnEscape(0);
    }
}

TEST_F(EditText, TypingRunsBecomeOneStepUntilTheCaretMoves) {
    Edit(shape);
    Type("abc");
    context->GetState()->OnEscape(0);
    EXPECT_EQ("Hello worldabc", Text(shape));
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Typing"});

    history->Clear();
    Edit(shape);
    Type("de");
    Key(Qt::Key_Home);
    Type("X");
    context->GetState()->OnEscape(0);
    // Home ends the run "de", so X becomes a second step even though both are named Typing. The
    // single undo below therefore takes away X and leaves "de".
    EXPECT_EQ("XHello worldabcde", Text(shape));
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Typing", "Typing"}));
    history->Undo();
    EXPECT_EQ("Hello worldabcde", Text(shape));
}

TEST_F(EditText, BackspaceExtendsTheRunAndDeleteIsAStepPerPress) {
    Edit(shape);
    Type("xyz");
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Home);
    Key(Qt::Key_Delete);
    Key(Qt::Key_Delete);
    context->GetState()->OnEscape(0);
    EXPECT_EQ("llo worldx", Text(shape));
    // UndoNames lists the newest step first. The two Backspaces remove z and y inside the open
    // run, so the Typing step holds just "x", while each Delete, taking H and then e, is a step of
    // its own.
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Clear", "Clear", "Typing"}));
    history->Undo();
    history->Undo();
    EXPECT_EQ("Hello worldx", Text(shape));
}

TEST_F(EditText, UndoWhileEditingClosesTheRunAndPutsTheCaretBack) {
    Edit(shape);
    Type("ab");
    // The run "ab" is still open when Ctrl+Z arrives. It has to become a step first, or there
    // would be nothing to undo; then the caret returns from 13 to 11, and redo sets it to 13
    // again.
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_NE(nullptr, State());
    EXPECT_EQ("Hello world", Text(shape));
    EXPECT_EQ("Hello world", State()->GetText());
    EXPECT_EQ(std::make_pair(11, 11), Sel());
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ("Hello worldab", State()->GetText());
    EXPECT_EQ(std::make_pair(13, 13), Sel());
}

TEST_F(EditText, EditingKeysStayInTheWindowAndAltKeysGoToTheMenus) {
    Edit(shape);
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
        bool windowKeepsIt;
    };
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, "a", true},
        {Qt::Key_B, Qt::ControlModifier, {}, true},
        {Qt::Key_Z, Qt::ControlModifier, {}, true},
        {Qt::Key_Left, Qt::ShiftModifier, {}, true},
        {Qt::Key_Backspace, Qt::NoModifier, {}, true},
        {Qt::Key_O, Qt::AltModifier, "o", false}, // a menu's mnemonic
        {Qt::Key_E, Qt::AltModifier | Qt::ShiftModifier, "E", false},
        {Qt::Key_Backspace, Qt::AltModifier, {}, false},
        {Qt::Key_T, Qt::ControlModifier, {}, false},                     // Font...
        {Qt::Key_C, Qt::ControlModifier, {}, true},                      // copies text
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, {}, false}, // Copy Format
        {Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier, {}, false}, // Paste Format
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", false},                 // ends the editing
    };
    for (const Case& c : cases) {
        // What a shortcut map asks the focus widget before it runs a shortcut.
        QKeyEvent ask(QEvent::ShortcutOverride, c.key, c.mods, c.text);
        // The event starts as not accepted, so a true result can only come from the window taking
        // the key for itself.
        ask.ignore();
        // Only the question is sent, with no key press after it, so one open window serves every
        // case, Esc included.
        QApplication::sendEvent(Window(), &ask);
        EXPECT_EQ(c.windowKeepsIt, ask.isAccepted()) << c.key << " " << c.mods.toInt();
    }
}

TEST_F(EditText, EscEndsTheEditingKeepingTheTextAndFormatKeysGoToTheView) {
    Edit(shape);
    Type("!");
    Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    Key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    // Both keys arrive at the view as posted command ids, in the order pressed, and the text under
    // edit stays as it was.
    EXPECT_EQ(widget->posted, (std::vector<int>{40327, 40328}));
    EXPECT_EQ("Hello world!", State()->GetText());
    Key(Qt::Key_Escape, Qt::NoModifier, "\x1b");
    EXPECT_EQ(nullptr, State());
    EXPECT_EQ("Hello world!", Text(shape));
}

TEST_F(EditText, WithoutADrawingSurfaceEditingSaysSoAndStaysReady) {
    // Taking the surface away after SetUp leaves a complete scene and selection, so the missing
    // surface is the one thing that can stop the editing.
    renderer->Detach(false);
    Selection().Clear();
    Selection().Select(shape, false);
    context->GetState()->OnKeyDown(DmView::VkReturn, 1, 0);
    EXPECT_EQ(nullptr, State());
    // Fatal, because back() on an empty list would be undefined.
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_NE(std::string::npos, boxes.shown.back().find("There was a problem editing text."));
}

TEST_F(EditText, AnEmptyTextTurnsUnicodeOnEntryWithinItsFirstTypingStep) {
    DmControl::UserOptions& options = *context->GetUserOptions();
    options.SetDefaultUnicode(true);
    other->SetUseTextTexture(false);
    // Taken after the flag is switched off and before editing starts, so the undo below has to
    // bring back the flag as well as the empty text.
    const std::string before = Description();
    Edit(other);
    // The flag is already on before the first key, yet only one step named Typing results: the
    // switch is part of that step, and redo sets it again.
    EXPECT_TRUE(other->GetUseTextTexture());
    Type("Hi");
    context->GetState()->OnEscape(0);
    EXPECT_EQ("Hi", Text(other));
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Typing"});
    history->Undo();
    EXPECT_EQ(before, Description());
    history->Redo();
    EXPECT_TRUE(other->GetUseTextTexture());
    EXPECT_EQ("Hi", Text(other));

    // Leaving without typing leaves no step.
    history->Clear();
    // The redo left "Hi" in the shape. It has to be emptied again, since only an empty text is
    // switched on entry.
    other->SetRtf("");
    Edit(other);
    context->GetState()->OnEscape(0);
    EXPECT_TRUE(UndoNames().empty());

    // Without the option the text keeps how it is drawn; a text already
    // there is never converted.
    options.SetDefaultUnicode(false);
    other->SetUseTextTexture(false);
    Edit(other);
    Type("x");
    context->GetState()->OnEscape(0);
    EXPECT_FALSE(other->GetUseTextTexture());
    options.SetDefaultUnicode(true);
    // The option is on again, but the "x" typed before is still there, so the flag stays off.
    Edit(other);
    Type("y");
    context->GetState()->OnEscape(0);
    EXPECT_FALSE(other->GetUseTextTexture());
    options.SetDefaultUnicode(false);
}

TEST_F(EditText, ShiftArrowsSelectAndFormattingAppliesToTheSelectedRun) {
    Edit(shape);
    Key(Qt::Key_Home);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(std::make_pair(0, 3), Sel());
    Key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Bold"});
    // The selection (0, 3) covers the characters 0, 1 and 2, so the one at 3 must stay plain.
    EXPECT_TRUE(BoldAt(shape, 0));
    EXPECT_TRUE(BoldAt(shape, 2));
    EXPECT_FALSE(BoldAt(shape, 3));
    // Ctrl+Right moves by words; the caret collapses first.
    Key(Qt::Key_Right);
    // With a selection, a plain Right only drops it and puts the caret at its end, 3 and not 4.
    // Ctrl+Right then goes to the start of the next word, past "Hello " to 6.
    EXPECT_EQ(std::make_pair(3, 3), Sel());
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(std::make_pair(6, 6), Sel());

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(BoldAt(shape, 0));
    // Undo restores the selection the formatting was applied to, although the caret had moved to 6
    // since.
    EXPECT_EQ(std::make_pair(0, 3), Sel());
}

TEST_F(EditText, AClickInTheWindowPlacesTheCaretAndADragSelects) {
    Edit(shape);
    QWidget* window = Window();
    // The point found is where the character begins. Clicking one pixel to the right and two down
    // hits the near side of it, so the caret lands before it and not after.
    const RichText::Point third = State()->PosFromChar(3);
    Click(window, QPoint(third.x + 1, third.y + 2));
    EXPECT_EQ(std::make_pair(3, 3), Sel());
    const RichText::Point seventh = State()->PosFromChar(7);
    // Shift keeps the caret's old place, 3, as the fixed end of the selection and moves the other
    // end to 7.
    Click(window, QPoint(seventh.x + 1, seventh.y + 2), Qt::ShiftModifier);
    EXPECT_EQ(std::make_pair(3, 7), Sel());
}

TEST_F(EditText, TheWindowGrowsAroundItsCentreWithNewLines) {
    Edit(shape);
    const QRect before = Window()->geometry();
    Key(Qt::Key_Return);
    Type("second line");
    const QRect after = Window()->geometry();
    EXPECT_GT(after.height(), before.height());
    EXPECT_LT(after.top(), before.top());
    // The height grows by equal parts above and below; the one pixel allows for halving an odd
    // height in whole pixels.
    EXPECT_NEAR(before.center().y(), after.center().y(), 1);
    EXPECT_EQ(before.width(), after.width());
    context->GetState()->OnEscape(0);
    // A paragraph break inside the text reads back as a carriage return, not as a line feed.
    EXPECT_EQ("Hello world\rsecond line", Text(shape));
}

TEST_F(EditText, UnicodeTextGoesInAndOutThroughRtf) {
    Edit(shape);
    // With everything selected, the first typed character replaces the old text.
    Key(Qt::Key_A, Qt::ControlModifier);
    Type(QString::fromUtf8("Café € ✓ שלום"));
    context->GetState()->OnEscape(0);
    EXPECT_EQ("Café € ✓ שלום", Text(shape));
    EXPECT_EQ(std::string::npos, shape->GetRtf().find("é")) << "RTF stays 7-bit";
}

TEST_F(EditText, AClickOnAnotherItemEndsEditingAndSelectsIt) {
    RenderIdle(); // picking reads the drawn picture
    Edit(shape);
    Type("!");
    // The middle of the other shape's window rectangle.
    context->GetState()->OnLButtonDown(DmView::MkLButton, 35, 210);

    // The press alone does both: it ends the editing with the typed text kept, and it goes on to
    // select the item under it.
    EXPECT_EQ(nullptr, State());
    EXPECT_EQ("Hello world!", Text(shape));
    EXPECT_TRUE(Selection().IsSelected(other));
}

// Runs the editing keys across the items of a list whose texts are alpha, beta and gamma. The
// items are found by their present place, so after a split or a join the same index may mean
// another item.
class EditListText : public EditText {
public:
    void SetUp() override {
        EditText::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(scene->LoadDocumentXml(DmTest::ListSceneDescription(), 0, 0));
        list = dynamic_cast<DmData::List*>(scene->FindItem(9));
        ASSERT_NE(nullptr, list);
    }
    DisplayItem* Member(int k) const { return list->GetChildren().at(static_cast<std::size_t>(k)); }
    // Sets the editing state directly, without the selection and the Enter key that Edit() goes
    // through.
    void EditAtEnd(DisplayItem* item) { context->SetState(EditTextState::AtEnd(item, 0)); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (DisplayItem* child : list->GetChildren())
            texts.push_back(Text(child));
        return texts;
    }

    DmData::List* list = nullptr;
};

TEST_F(EditListText, EnterSplitsAnItemAndBackspaceAtTheStartJoinsItBack) {
    EditAtEnd(Member(0));
    Key(Qt::Key_Home);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Return);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"al", "pha", "beta", "gamma"}));
    ASSERT_NE(nullptr, State());
    // The split at 2 moves the editing to the new item, with the caret at its start, so the next
    // key goes to another item than the last one did.
    EXPECT_EQ(Member(1), State()->GetItem());
    EXPECT_EQ(std::make_pair(0, 0), Sel());
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Typing"});

    Key(Qt::Key_Backspace);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    ASSERT_NE(nullptr, State());
    EXPECT_EQ(Member(0), State()->GetItem());
    // The caret lands on the seam, after the "al" that was there before the join. The join is a
    // step of its own, so the first undo below splits the item again and the second joins it.
    EXPECT_EQ(std::make_pair(2, 2), Sel());
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Typing", "Typing"}));

    context->GetState()->OnEscape(0);
    history->Undo();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"al", "pha", "beta", "gamma"}));
    history->Undo();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"alpha", "beta", "gamma"}));
}

TEST_F(EditListText, BackspaceInTheLastOfThreeKeepsTheLastListItem) {
    DisplayItem* last = Member(2);
    context->SetState(EditTextState::AtTextIndex(last, 0, false));
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"alpha", "betagamma"}));
    // The last item survives and takes the text of the one before it, so its pointer is now found
    // at index 1. The caret stands at 4, the length of "beta".
    EXPECT_EQ(last, Member(1));
    ASSERT_NE(nullptr, State());
    EXPECT_EQ(last, State()->GetItem());
    EXPECT_EQ(std::make_pair(4, 4), Sel());
}

TEST_F(EditListText, DeleteAtTheEndAppendsTheNextItem) {
    EditAtEnd(Member(0));
    Key(Qt::Key_Delete);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"alphabeta", "gamma"}));
    // Here the edited item stays and takes in the text of the next one; the caret does not move
    // from 5, the old end of "alpha".
    EXPECT_EQ(Member(0), State()->GetItem());
    EXPECT_EQ(std::make_pair(5, 5), Sel());
}

TEST_F(EditListText, KeysMoveBetweenListItems) {
    EditAtEnd(Member(0));
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Member(2), State()->GetItem());
    EXPECT_EQ(std::make_pair(5, 5), Sel());
    // Down on the last line of the last item stays.
    Key(Qt::Key_Down);
    EXPECT_EQ(Member(2), State()->GetItem());
    Key(Qt::Key_Up);
    EXPECT_EQ(Member(1), State()->GetItem());
    Key(Qt::Key_End);
    // Right at the end of an item goes on to the start of the next one, and Left at the start goes
    // back to the end of the one before, which is 4 for "beta".
    Key(Qt::Key_Right);
    EXPECT_EQ(Member(2), State()->GetItem());
    EXPECT_EQ(std::make_pair(0, 0), Sel());
    Key(Qt::Key_Left);
    EXPECT_EQ(Member(1), State()->GetItem());
    EXPECT_EQ(std::make_pair(4, 4), Sel());
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Member(0), State()->GetItem());
    EXPECT_EQ(std::make_pair(0, 0), Sel());
    // Ctrl+Enter does not split.
    Key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(3, list->GetChildCount());
    EXPECT_TRUE(UndoNames().empty());
}

TEST(TextBoxWindow, ABoxAtTheViewsTopIsPushedDownAndCutToTheView) {
    DmData::TextBox box;
    // The first rectangle lies wholly above the view, from -30 to -10, and the second is the 200
    // by 100 view that the box must stay in.
    box.CreateWindowBox({10, -30, 110, -10}, RichText::Rect{0, 0, 200, 100});
    box.SetRtf("{\\rtf1\\ansi one\\par two\\par}");
    const RichText::Rect r = box.GetWindowRect();
    EXPECT_EQ(0, r.top);
    // The height comes from the text and not from the 20 pixels asked for, while the left edge,
    // which already fits, stays at 10.
    EXPECT_EQ(box.GetBoxHeight(), r.bottom - r.top);
    EXPECT_EQ(10, r.left);
    // Keeping its size, the box no longer follows the text.
    box.SetKeepSize(true);
    box.SetRtf("{\\rtf1\\ansi one\\par two\\par three\\par}");
    EXPECT_EQ(r.bottom, box.GetWindowRect().bottom);
}

} // namespace
