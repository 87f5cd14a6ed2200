#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace DioramixAddIn {

// The toolbar's buttons, in their order on the bar.
enum class Button {
    Panel,
    Templates,
    InsertList,
    Charts,
    Layouts,
    ConvertList,
    ConvertShapes,
    InsertShape,
    InsertSlide,
    Edit,
    Resolution,
    Publish,
    PublishAll,
    UpdateOne,
    UpdateAll,
    UpdateAndImproveAll,
    Compress,
    Help,
    About,
};
constexpr int ButtonCount = 19;

// When a button is enabled.
enum class Enabling { Always, ShapesSelected, SlideView, SlidePane, PresentationOpen, AsCreated };

// Office button styles.
constexpr int StyleAutomatic = 0;
constexpr int StyleIconAndCaption = 3;

struct ButtonSpec {
    Button button;
    const char* member; // the handler's name, for messages and logs
    const char* tag;
    int caption; // string number
    int tooltip; // string number, 0: none
    int style;
    const char* face; // the face picture's name; empty for the host's own faces
    int faceId;       // the host's built-in face, 0: none
    bool beginGroup;
    Enabling enabling;
    int menuCaption; // the Tools-menu entry's text (the long one)
};

const std::array<ButtonSpec, ButtonCount>& Buttons();
const ButtonSpec& SpecOf(Button button);
// The button with this tag, compared exactly.
std::optional<Button> ButtonByTag(const std::string& tag);

constexpr const char* ToolbarName = "Dioramix";
constexpr const char* ToolsPopupCaption = "D&ioramix";
// The host's own New Slide control in its Insert menu.
constexpr int NewSlideControlId = 680;

// The four conditions of one refresh.
struct ViewState {
    bool presentationOpen = false;
    bool slideView = false;
    bool shapesSelected = false;
    bool slidePane = false;
};
// The enabled state of a button under `state`; nothing for the buttons left as created.
std::optional<bool> EnabledState(Button button, const ViewState& state);

// The major version at the start of a version text ("11.0" -> 11); 0 when
// the text starts with no number.
int ParseMajorVersion(const std::string& versionText);
inline bool IsBeforeVersion12(int major) {
    return major < 12;
}

} // namespace DioramixAddIn
