/*
 * Checks a message box that can remember an answer in a registry store, and the conversion of
 * tab-aligned text into an HTML table. The fixture replaces the real box with a prompter that
 * records each request and returns whatever answer holds. A test therefore sets answer before
 * calling Show, and counts asked to learn whether the user would have been asked. The table test
 * stands alone and reads its result back through a QTextDocument.
 */
#include "Platform/ui/XMessageBox.h"
#include "Platform/registry/RegistryStore.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace fs = std::filesystem;
using Ui::XMessageBox;

namespace {

constexpr const char* kKey = "Software\\Dioramix\\Dioramix1\\XMessageBox";

class XMessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder's name, so each test has a registry file of its
        // own.
        dir_ = fs::temp_directory_path() /
               ("xmb-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        store_ = std::make_unique<Registry::Store>(dir_ / "registry.json");
        XMessageBox::SetPrompter([this](const Ui::MessageBoxRequest& request) {
            asked.push_back(request);
            return answer;
        });
    }
    void TearDown() override {
        // The prompter is shared by the whole class and captures this fixture, so it is cleared
        // before the fixture goes away.
        XMessageBox::SetPrompter({});
        // The store is closed before the folder with its file is removed.
        store_.reset();
        fs::remove_all(dir_);
    }

    fs::path dir_;
    std::unique_ptr<Registry::Store> store_;
    std::vector<Ui::MessageBoxRequest> asked;
    Ui::MessageBoxAnswer answer;
};

TEST_F(XMessageBoxTest, TickedAnswerIsRememberedPerQuestion) {
    XMessageBox box(kKey, store_.get());
    const unsigned style = Ui::MbYesNo | Ui::MbIconQuestion | Ui::MbDontShowAgain;
    // The second value is the tick in the check box; only a ticked answer is kept.
    answer = {Ui::IdBoxNo, true};
    EXPECT_EQ(box.Show("Convert?", "Dioramix", style), Ui::IdBoxNo);
    // The prompter would now say Yes, so a No from the next call can only be the remembered
    // answer. "Another?" has none and gets the Yes, which makes two prompts for three calls.
    answer = {Ui::IdBoxYes, false};
    EXPECT_EQ(box.Show("Convert?", "Dioramix", style), Ui::IdBoxNo); // not asked again
    EXPECT_EQ(box.Show("Another?", "Dioramix", style), Ui::IdBoxYes);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].caption, "Dioramix");
    EXPECT_EQ(asked[0].style, style);
    EXPECT_EQ(asked[1].text, "Another?");

    // Another process sees the answer; deleting the key forgets it.
    Registry::Store other(store_->File());
    // The second store opens the same file, so it finds the answer only if the first one has
    // already written it there.
    EXPECT_EQ(XMessageBox(kKey, &other).RememberedAnswer("Convert?"), Ui::IdBoxNo);
    ASSERT_EQ(other.DeleteKey(kKey), Registry::Status::Ok);
    // The key was deleted through the other store, so this one has to notice a change it did not
    // make itself. 0 means that no answer is remembered.
    EXPECT_EQ(box.RememberedAnswer("Convert?"), 0);
    box.Show("Convert?", "Dioramix", style);
    EXPECT_EQ(asked.size(), 3u);
}

TEST_F(XMessageBoxTest, OnlyBoxesWithTheCheckBoxRemember) {
    XMessageBox box(kKey, store_.get());
    // The tick is set, but the style below has no check box, so it must be ignored. The second
    // call is asked again and returns the new No.
    answer = {Ui::IdBoxYes, true};
    box.Show("Cancel?", "Dioramix", Ui::MbYesNo);
    answer = {Ui::IdBoxNo, false};
    EXPECT_EQ(box.Show("Cancel?", "Dioramix", Ui::MbYesNo), Ui::IdBoxNo);
    // Nothing was remembered, so not even the key was created.
    EXPECT_FALSE(store_->KeyExists(kKey));
    // Unticked: asked every time.
    box.Show("Convert?", "Dioramix", Ui::MbOk | Ui::MbDontShowAgain);
    box.Show("Convert?", "Dioramix", Ui::MbOk | Ui::MbDontShowAgain);
    // Two calls without the check box and two with it unticked all reached the prompter.
    EXPECT_EQ(asked.size(), 4u);
    EXPECT_EQ(box.RememberedAnswer("Convert?"), 0);
}

// A stored answer is found again by a name made from the question, so the same text must give the
// same name in every run, and different questions must not share one.
TEST_F(XMessageBoxTest, ValueNamesAreStableAndDistinct) {
    EXPECT_EQ(XMessageBox::ValueName("a"), XMessageBox::ValueName("a"));
    EXPECT_NE(XMessageBox::ValueName("a"), XMessageBox::ValueName("b"));
    EXPECT_EQ(XMessageBox::ValueName(""), "811c9dc5");
}

} // namespace

// Text that lines up columns with tabs keeps its columns: what follows the
// tabs stands in a second column of its own, whatever the tabs before it.
TEST(MessageTextTable, TabbedLinesKeepTheirColumns) {
    // Text without tabs needs no table, and an empty result says so.
    EXPECT_EQ("", Ui::MessageTextTable("No tabs here.\nTwo lines."));
    // The lines have four, three and one tabs, some with spaces before them, yet each should split
    // just once. The angle brackets and the ampersand must come through the HTML as plain
    // characters.
    const std::string text = "Keys:\n\n    Space\t\t\t\tToggle the mode\n    Left/Right   \t\t\tTurn <left>\n"
                             "    A/D   or   Shift + Left/Right   \tMove & slide\nThe end";
    int argc = 1;
    char name[] = "table";
    char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QGuiApplication> app;
    // An application object is created only when the process has none, as Qt allows one at a time.
    // It is declared after argc and argv so that it is destroyed before them.
    if (!QCoreApplication::instance())
        app = std::make_unique<QGuiApplication>(argc, argv);
    QTextDocument document;
    document.setHtml(QString::fromStdString(Ui::MessageTextTable(text)));
    document.setTextWidth(800);
    const QString plain = document.toPlainText();
    for (const char* shown : {"Keys:", "Toggle the mode", "Turn <left>", "Move & slide", "The end"})
        EXPECT_TRUE(plain.contains(shown)) << shown;
    // The column of the table cell a text stands in; -1 outside a table.
    const auto column = [&document](const QString& what) {
        // A text that is not found gives a null cursor, which also ends as -1, so a missing text
        // fails the checks instead of passing as column 0.
        const QTextCursor cursor = document.find(what);
        const QTextTable* table = cursor.isNull() ? nullptr : cursor.currentTable();
        return table ? table->cellAt(cursor).column() : -1;
    };
    for (const char* key : {"Space", "Left/Right", "Shift + Left/Right"})
        EXPECT_EQ(0, column(key)) << key;
    for (const char* meaning : {"Toggle the mode", "Turn <left>", "Move & slide"})
        EXPECT_EQ(1, column(meaning)) << meaning;
    // A line without tabs spans both columns.
    const QTextCursor end = document.find("The end");
    // The line after the tabbed ones is still in a table, so it becomes a row there instead of a
    // paragraph below.
    ASSERT_NE(nullptr, end.currentTable());
    EXPECT_EQ(2, end.currentTable()->cellAt(end).columnSpan());
}
