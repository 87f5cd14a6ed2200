/*
 * Checks that a message box answered with "don't show again" is asked once and then answered from
 * the registry store. A prompter stands in for the user and records its requests, and the store
 * lives in a temporary folder.
 */
#include "Server/editor/session/UiMessageBoxService.h"
#include "Platform/registry/RegistryStore.h"
#include "Platform/ui/XMessageBox.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

TEST(UiMessageBoxServiceTest, CaptionedAndRememberedUnderTheProgramsKey) {
    const fs::path dir = fs::temp_directory_path() / "ui-boxes-test";
    fs::create_directories(dir);
    {
        // The inner block destroys the store before its folder is deleted.
        Registry::Store store(dir / "registry.json");
        std::vector<Ui::MessageBoxRequest> asked;
        Ui::XMessageBox::SetPrompter([&](const Ui::MessageBoxRequest& r) {
            asked.push_back(r);
            return Ui::MessageBoxAnswer{Ui::IdBoxYes, true};
        });
        DmControl::UiMessageBoxService boxes(&store);
        const unsigned flags = DmControl::MbYesNo | DmControl::MbDontShowAgain;
        EXPECT_EQ(boxes.ShowMessage("Go on?", flags), DmControl::IdYes);
        EXPECT_EQ(boxes.ShowMessage("Go on?", flags), DmControl::IdYes);
        // Two calls but one request: the second Yes came from the remembered answer.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].caption, "Dioramix");
        EXPECT_EQ(asked[0].style, flags);

        const std::string key = DmControl::MessageBoxAnswersKey();
        EXPECT_EQ(key, "Software\\Dioramix\\" + fs::read_symlink("/proc/self/exe").filename().string() +
                           "\\XMessageBox");
        EXPECT_TRUE(store.KeyExists(key));
        // The prompter refers to the local vector, so it must be cleared before that goes out of
        // scope.
        Ui::XMessageBox::SetPrompter({});
    }
    fs::remove_all(dir);
}

} // namespace
