#pragma once
#include <deque>
#include <functional>
#include <map>

namespace DioramixPanel {

// The panel's deferred actions: a command stores an action code and asks for
// the 10 ms action timer; the tick runs it outside any notification. A code
// posted again before the tick replaces the waiting one (two clicks in a row
// run once); a code posted while an action runs (from inside its dialog or
// message box) waits for it and runs after it, never dropped. The guard
// also keeps the host poll's tick from running inside an action.
class ActionDispatcher {
public:
    enum Code : int {
        ConnectAddIn = 1,
        RecheckAddIn,
        UpdateLibraryImages,
        AddToUserImages,
        ActivatePane,
        GoToPane,
        ConvertBulletList,
        ConvertShapes,
        NewImage,
        NewImageOnNewSlide,
        EditImage,
        InsertChosenImage,
        BackToLibrary,
        InsertSelectedSlides,
        ImproveAllImages,
        UpdateAndImproveAllImages,
        RemoveUnusedPictures,
        DeleteDataSlide,
        OpenPresentationFile,
        ChartFromPowerPointTable,
        ChartFromExcelCells,
        ChartFromTypedValues,
        ShowOnlineLibrary,
        DownloadSelected,
        DownloadAll,
        DownloadContextItem,
    };
    static constexpr int ActionTimerMs = 10;
    static constexpr int PollTimerMs = 1000;

    // startTimer(ms) asks the window for one tick of the action timer.
    explicit ActionDispatcher(std::function<void(int ms)> startTimer) : startTimer_(std::move(startTimer)) {}

    void SetAction(int code, std::function<void()> action) { actions_[code] = std::move(action); }

    void PostAction(int code);
    // The action timer fired.
    void OnActionTimer();
    // The host poll's tick: runs `poll` unless an action runs; returns
    // whether the poll ran and answered true.
    bool OnPollTimer(const std::function<bool()>& poll);

    bool Running() const { return guard_; }
    int Pending() const { return pending_; }

private:
    std::function<void(int)> startTimer_;
    std::map<int, std::function<void()>> actions_;
    int pending_ = 0;
    std::deque<int> queued_; // posted while an action ran
    bool guard_ = false;
};

} // namespace DioramixPanel
