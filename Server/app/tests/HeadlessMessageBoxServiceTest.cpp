/*
 * Checks how the program decides that it has no screen, and that the message box service then
 * writes its texts to a stream and returns an answer at once; the first test changes the process
 * environment through a guard that puts it back.
 */
#include "Server/app/HeadlessMessageBoxService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using DmControl::HeadlessMessageBoxService;

namespace {

// Sets or clears an environment variable for the life of the object.
class EnvValue {
public:
    EnvValue(const char* name, const char* value) : name_(name) {
        // Copied before the change below, since setenv or unsetenv may invalidate the pointer from
        // getenv.
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty old_ means the variable was not set, so it is removed again; one that was set to ""
    // comes back as "".
    ~EnvValue() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    EnvValue(const EnvValue&) = delete;
    EnvValue& operator=(const EnvValue&) = delete;

private:
    // Not copied, so the name must outlive the object; the literals used here do.
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace

TEST(HeadlessMessageBoxes, NoDisplayOrTheOffscreenPlatformMeansHeadless) {
    // Null leaves a variable unset. Empty display names count as no display, and "offscreen" wins
    // even with DISPLAY at ":0".
    struct Case {
        const char *display, *wayland, *platform;
        bool headless;
    } cases[] = {
        {nullptr, nullptr, nullptr, true},  {"", "", nullptr, true},
        {":0", nullptr, nullptr, false},    {nullptr, "wayland-0", nullptr, false},
        {":0", nullptr, "offscreen", true}, {":0", nullptr, "xcb", false},
    };
    for (const Case& c : cases) {
        EnvValue d("DISPLAY", c.display), w("WAYLAND_DISPLAY", c.wayland), p("QT_QPA_PLATFORM", c.platform);
        EXPECT_EQ(c.headless, DmControl::IsHeadless())
            << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-") << " "
            << (c.platform ? c.platform : "-");
    }
}

TEST(HeadlessMessageBoxes, TextsGoToTheStreamAndQuestionsAreAnsweredWithoutWaiting) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    HeadlessMessageBoxService boxes(out);
    EXPECT_EQ(DmControl::IdOk,
              boxes.ShowMessage("Updated 2 Dioramix images", DmControl::MbOk | DmControl::MbIconInformation));
    EXPECT_EQ(DmControl::IdYes,
              boxes.ShowMessage("Continue?",
                                DmControl::MbYesNo | DmControl::MbIconQuestion | DmControl::MbDontShowAgain));
    // Closing the stream brings buffer and size up to date, so it must come before the text is
    // read; the buffer is then the caller's to free.
    std::fclose(out);
    const std::string text(buffer, size);
    std::free(buffer);
    EXPECT_NE(std::string::npos, text.find("Dioramix: Updated 2 Dioramix images\n")) << text;
    EXPECT_NE(std::string::npos, text.find("Dioramix: Continue?\n")) << text;
    EXPECT_NE(std::string::npos, text.find("answered Yes")) << text;
}
