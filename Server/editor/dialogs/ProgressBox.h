#pragma once
#include "Platform/ui/Dialog.h"

#include <string>

class QWidget;

namespace DmView {

// A small modeless window with one progress bar, shown during long
// conversions; topmost while shown. Callers drive the bar directly.
class ProgressBox {
public:
    static constexpr int IdProgress = 1004;

    // Made hidden; Show() shows it above every other window. The parent's
    // window, when given, is where Center() puts it.
    explicit ProgressBox(QWidget* parent = nullptr);

    // Sets the caption, widening the window when the text is wider than it.
    void SetCaption(const std::string& text);
    void Show();
    // Centres the box over its parent's window, or the screen without one.
    void Center();

    void SetRange(int low, int high) { dialog_.SetRange(IdProgress, low, high); }
    void SetStep(int step) { step_ = step; }
    void StepIt() { dialog_.SetPosition(IdProgress, dialog_.Position(IdProgress) + step_); }
    void SetPos(int position) { dialog_.SetPosition(IdProgress, position); }
    int GetPos() const { return dialog_.Position(IdProgress); }

    Ui::Dialog& Window() { return dialog_; }

private:
    Ui::Dialog dialog_;
    QWidget* parent_ = nullptr;
    int step_ = 10;
};

} // namespace DmView
