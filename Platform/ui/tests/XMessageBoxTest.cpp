#include "Platform/ui/XMessageBox.h"
#include "Platform/registry/RegistryStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;
using Ui::XMessageBox;

namespace {

constexpr const char* kKey = "Software\\Dioramix\\Dioramix1\\XMessageBox";

class XMessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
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
        XMessageBox::SetPrompter({});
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
    answer = {Ui::IdBoxNo, true};
    EXPECT_EQ(box.Show("Convert?", "Dioramix", style), Ui::IdBoxNo);
    answer = {Ui::IdBoxYes, false};
    EXPECT_EQ(box.Show("Convert?", "Dioramix", style), Ui::IdBoxNo); // not asked again
    EXPECT_EQ(box.Show("Another?", "Dioramix", style), Ui::IdBoxYes);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].caption, "Dioramix");
    EXPECT_EQ(asked[0].style, style);
    EXPECT_EQ(asked[1].text, "Another?");

    // Another process sees the answer; deleting the key forgets it.
    Registry::Store other(store_->File());
    EXPECT_EQ(XMessageBox(kKey, &other).RememberedAnswer("Convert?"), Ui::IdBoxNo);
    ASSERT_EQ(other.DeleteKey(kKey), Registry::Status::Ok);
    EXPECT_EQ(box.RememberedAnswer("Convert?"), 0);
    box.Show("Convert?", "Dioramix", style);
    EXPECT_EQ(asked.size(), 3u);
}

TEST_F(XMessageBoxTest, OnlyBoxesWithTheCheckBoxRemember) {
    XMessageBox box(kKey, store_.get());
    answer = {Ui::IdBoxYes, true};
    box.Show("Cancel?", "Dioramix", Ui::MbYesNo);
    answer = {Ui::IdBoxNo, false};
    EXPECT_EQ(box.Show("Cancel?", "Dioramix", Ui::MbYesNo), Ui::IdBoxNo);
    EXPECT_FALSE(store_->KeyExists(kKey));
    // Unticked: asked every time.
    box.Show("Convert?", "Dioramix", Ui::MbOk | Ui::MbDontShowAgain);
    box.Show("Convert?", "Dioramix", Ui::MbOk | Ui::MbDontShowAgain);
    EXPECT_EQ(asked.size(), 4u);
    EXPECT_EQ(box.RememberedAnswer("Convert?"), 0);
}

TEST_F(XMessageBoxTest, ValueNamesAreStableAndDistinct) {
    EXPECT_EQ(XMessageBox::ValueName("a"), XMessageBox::ValueName("a"));
    EXPECT_NE(XMessageBox::ValueName("a"), XMessageBox::ValueName("b"));
    EXPECT_EQ(XMessageBox::ValueName(""), "811c9dc5");
}

} // namespace
