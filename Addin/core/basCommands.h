#pragma once
#include "Addin/core/AddInContext.h"

#include <cstdint>
#include <string>

namespace DioramixAddIn {

// The add-in's commands and the checks they share, over the host's object
// model. Commands report through message boxes; errors of the object model
// reach the caller, which shows the error box.
class basCommands {
public:
    explicit basCommands(AddInContext& context) : c_(context) {}

    // Signals (the window found by title; a missing one is skipped).
    void PostToEditor(std::uint32_t message);
    void PostToPanel(std::uint32_t message);
    bool IsEditorVisible();
    // An edit is under way and the editor can still end it: its window is
    // visible and its process lives and runs.
    bool IsEditorHoldingFrame();
    // Starts the editor from the add-in's folder with one switch or none; message 119 on failure.
    bool RunEditor(const std::string& switchText);
    // Posts `message` (unless 0) to a running panel, else starts one with the switch; message 120 on failure.
    void RunPanel(const std::string& switchText, std::uint32_t message);
    // The argument vector of a program start.
    static std::vector<std::string> CommandLine(const std::filesystem::path& program,
                                                const std::string& switchText);

    // View and selection checks.
    bool CheckSlideView(bool showMessages);
    Automation::Dispatch FindPaneByViewType(int viewType);
    Automation::Dispatch FindSlidePane();
    Automation::Dispatch FindMasterPane();
    Automation::Dispatch GetCurrentSlide(bool showMessages);
    static bool HasDataTag(const Automation::Dispatch& shape);
    static Automation::Dispatch FindTaggedShape(const Automation::Dispatch& shapeRange);
    static bool RangeHasTaggedShape(const Automation::Dispatch& shapeRange);
    Automation::Dispatch GetSelectedTaggedShape();

    // Commands.
    void RunEditorInSlideView(const std::string& switchText, bool clearSelection);
    void RunEditorForSelectedImage(const std::string& switchText);
    void EditImage();
    void InsertImage();
    void ImproveAllImages();
    void UpdateImage();
    void UpdateAllImages();
    void UpdateAndImproveAllImages();
    void InsertSlide();
    void ConvertShapes();
    void ImproveImage();
    void CompressData();
    void ShowAbout();
    void ShowHelp();
    // The Change Image Resolution command, with its own error box.
    void ChangeResolution();
    // The panel commands.
    void ShowPanel();

    // The About box's text.
    static std::string AboutText(const StringTable& strings);

private:
    Automation::Dispatch Selection();
    AddInContext& c_;
};

// Tags of the pictures.
constexpr const char* DataTag = "Dioramix-Data";
constexpr const char* QualityTag = "Dioramix-QualityLevel";

// The host's view types and selection type.
namespace ViewType {
constexpr int Slide = 1;
constexpr int SlideMaster = 2;
constexpr int TitleMaster = 8;
constexpr int Normal = 9;
} // namespace ViewType
constexpr int SelectionShapes = 2;
constexpr int LayoutBlank = 12;

} // namespace DioramixAddIn
