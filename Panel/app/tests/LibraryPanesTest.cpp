/*
 * Runs the library panes without a frame: a table of callbacks stands in for it and writes what
 * the panes ask for into the fixture. Before the panes are made, the fixture writes a library of
 * three items to a folder of its own and points XDG_DATA_HOME there. The tests then switch panes,
 * choose categories and click items. They read the results from the widgets, the local library's
 * order, the messages and the recorded placeholders.
 */
#include "Panel/app/LibraryPanes.h"
#include "Panel/app/tests/TestApplication.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace DioramixPanel;
using DioramixPanel::Testing::App;

namespace {

// Keeps the text of each message, drops its icon and answers no to each question, so no test waits
// for a user.
class RecordingPrompts : public PanelPrompts {
public:
    std::vector<std::string> messages;
    void Message(const std::string& text, Icon) override { messages.push_back(text); }
    bool AskYesNo(const std::string&) override { return false; }
};

// The callbacks capture this fixture, so it must outlive the panes; each test keeps its panes as a
// local variable, which ends before TearDown.
class LibraryPanesTest : public testing::Test {
protected:
    void SetUp() override {
        App();
        std::filesystem::create_directories(data_ / "Dioramix/library");
        // The fields are separated by tabs. The first is the name used for clicks, the third the
        // title shown in the strip and the fourth the category: item "a" appears as Arrows under
        // Signs.
        std::ofstream(data_ / "Dioramix/library/index.txt") << "a\t1\tArrows\tSigns\tIXP\n"
                                                               "m\t1\tMap\tMaps\tIXP\n"
                                                               "l\t1\tTitle\tLayouts\tLXP\n";
        // Copied before setenv, which may invalidate the pointer from getenv. A null pointer must
        // not reach std::string, so an unset variable is kept as an empty string.
        oldData_ = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
        ::setenv("XDG_DATA_HOME", data_.c_str(), 1);
        store_ = std::make_unique<Registry::Store>(data_ / "registry.json");
        // The entries are matched by position, so their order must stay that of FrameCalls. The
        // first two write and read pane_; those a test does not need do nothing or return a fixed
        // answer.
        calls_ = {[this](int p) { pane_ = p; },
                  [this] { return pane_; },
                  [] { return 101; },
                  [] {},
                  [this](const std::string& m) { messages_.push_back(m); },
                  [](const std::string&) { return false; },
                  [](int) { return nullptr; },
                  [](int, const std::string&, int, bool) { return nullptr; },
                  [](int) {},
                  [](int) {},
                  [] {},
                  [this](const std::string& name, const std::string& xml, double w, double h) {
                      // Joins name, XML and size into one string, such as "Map ... 300x200", with
                      // any fraction of the size cut off.
                      placeholders_.push_back(name + " " + xml + " " + std::to_string(int(w)) + "x" +
                                              std::to_string(int(h)));
                      return true;
                  },
                  &prompts_};
    }
    void TearDown() override {
        // An empty value stands for a variable that was unset, so it is removed again rather than
        // set to nothing.
        if (oldData_.empty())
            ::unsetenv("XDG_DATA_HOME");
        else
            ::setenv("XDG_DATA_HOME", oldData_.c_str(), 1);
        std::filesystem::remove_all(data_);
    }
    // Lists the titles in row order, so a comparison also checks the order.
    std::vector<std::string> Shown(QListWidget* strip) {
        std::vector<std::string> names;
        for (int i = 0; i < strip->count(); ++i)
            names.push_back(strip->item(i)->text().toStdString());
        return names;
    }

    std::filesystem::path data_ =
        std::filesystem::path(testing::TempDir()) / ("panel-library-" + std::to_string(getpid()));
    std::string oldData_;
    std::unique_ptr<Registry::Store> store_;
    LibraryPanes::FrameCalls calls_;
    int pane_ = 104;
    std::vector<std::string> messages_;
    std::vector<std::string> placeholders_;
    RecordingPrompts prompts_;
};

} // namespace

TEST_F(LibraryPanesTest, TheLibraryPaneShowsTheLocalLibraryByCategory) {
    LibraryPanes panes(*store_, "/nonexistent/", calls_);
    panes.ShowFor(104);
    EXPECT_FALSE(panes.isHidden());
    auto* box = panes.findChild<QComboBox*>("libraryCategory");
    auto* strip = panes.findChild<QListWidget*>("libraryThumbnails");
    ASSERT_TRUE(box && strip);
    // One entry for all images, then one for each of the categories Signs, Maps and Layouts.
    ASSERT_EQ(box->count(), 4);
    EXPECT_EQ(box->itemText(0).toStdString(), "All images except layouts");
    EXPECT_EQ(Shown(strip), (std::vector<std::string>{"Arrows", "Map"}));
    // The strip is read straight after this without running the event loop, so the category change
    // must refill it at once.
    box->setCurrentIndex(box->findText("Layouts"));
    EXPECT_EQ(Shown(strip), (std::vector<std::string>{"Title"}));
    panes.ShowFor(101);
    EXPECT_TRUE(panes.isHidden());
    // The add-in's Layouts button asks for the layouts.
    panes.ShowFor(104, 136);
    EXPECT_EQ(box->currentText().toStdString(), "Layouts");
    EXPECT_EQ(Shown(strip), (std::vector<std::string>{"Title"}));
    // Coming from Layouts, 138 has to move the box back to its first entry, not just leave the
    // choice alone.
    panes.ShowFor(104, 138);
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(Shown(strip), (std::vector<std::string>{"Arrows", "Map"}));
}

TEST_F(LibraryPanesTest, WithoutALibraryHostTheOnlineLibraryStaysOff) {
    LibraryPanes panes(*store_, "/nonexistent/", calls_);
    panes.ShowOnlineLibrary();
    EXPECT_FALSE(panes.IsDownloading());
    // The refusal arrives through the frame's message callback, and only once.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("no library host"), std::string::npos);
}

TEST_F(LibraryPanesTest, AClickedDescribedItemBecomesAPlaceholderAndMovesToTheFront) {
    // The description is found by the item's name, "m", and its frame width and height become the
    // size of the placeholder.
    std::ofstream(data_ / "Dioramix/library/m.xml")
        << "<Dioramix libraryType='IXP' libraryFrameWidth='300' libraryFrameHeight='200'><Scene/></Dioramix>";
    LibraryPanes panes(*store_, "/nonexistent/", calls_);
    panes.ShowFor(104);
    panes.OnThumbnailClicked("m");
    ASSERT_EQ(placeholders_.size(), 1u);
    // The placeholder carries the title from the index, Map, not the name m.
    EXPECT_EQ(placeholders_[0].substr(0, 4), "Map ");
    EXPECT_NE(placeholders_[0].find("<Scene/>"), std::string::npos);
    // The size stands last and "300x200" has seven characters, whatever the length of the XML
    // before it.
    EXPECT_EQ(placeholders_[0].substr(placeholders_[0].size() - 7), "300x200");
    // The index lists a, m, l, so m was second before the click.
    EXPECT_EQ(panes.Local().Items().front().GetName(), "m");
    // An item whose file is gone or is no description inserts nothing and
    // stays in the library; one the gallery lacks is said.
    panes.OnThumbnailClicked("a");
    // The first click on "a" found no file at all; the next one finds a file that is not XML.
    std::ofstream(data_ / "Dioramix/library/a.xml") << "this is no description <";
    panes.OnThumbnailClicked("a");
    EXPECT_EQ(panes.Local().Items().size(), 3u);
    panes.OnThumbnailClicked("gone");
    EXPECT_EQ(placeholders_.size(), 1u);
    // Comparing the whole list also shows that the two clicks on "a" gave no message.
    EXPECT_EQ(messages_, std::vector<std::string>{"Unable to locate image from the thumbnail button"});
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(panes.CurrentItem(), nullptr);
}
