#pragma once
#include <QDialog>
#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QScrollBar;
class QSpinBox;
class QTabWidget;

namespace DmData {
class SelectionHolder;
}

namespace DmView {

class Command;
class FormatSheet;

// One page of the "Format Shape" sheet. A page reads the selection when it
// is made and is added only when it applies. Its controls get their values
// when the page is first shown; OK turns what changed into commands, only
// for pages that were shown.
class FormatPage : public QWidget {
public:
    FormatPage(FormatSheet& sheet, const char* caption);

    const std::string& Caption() const { return caption_; }
    bool WasShown() const { return shown_; }
    // Runs OnInitDialog the first time.
    void EnsureShown();

    virtual void OnInitDialog() {}
    virtual void OnOK() {}

protected:
    FormatSheet& sheet_;
    DmData::SelectionHolder* Selection() const;
    // Records a command in the sheet's step.
    void Execute(std::unique_ptr<Command> command);

private:
    std::string caption_;
    bool shown_ = false;
};

// "Format Shape": the pages that apply to the selection, as tabs; OK runs
// every shown page's OnOK.
class FormatSheet : public QDialog {
public:
    explicit FormatSheet(DmData::SelectionHolder& selection, QWidget* parent = nullptr);

    void AddPage(FormatPage* page);
    int PageCount() const { return int(pages_.size()); }
    FormatPage* Page(const std::string& caption) const;
    // Shows a page's tab (as a click on it would).
    void ShowPage(FormatPage* page);
    DmData::SelectionHolder& Selection() const { return selection_; }

    void accept() override;

private:
    DmData::SelectionHolder& selection_;
    QTabWidget* tabs_;
    std::vector<FormatPage*> pages_;
};

// Adds the pages that apply to the selection, in the sheet's order.
void AddFormatPages(FormatSheet& sheet);

// Builds the sheet with its pages and runs it: one undo step "Format Object"
// on OK, a recoloured end of an automatically coloured list spreads its
// colour along the list, the document is marked modified and the views updated; Cancel changes
// nothing. False when no page applies.
bool RunFormatSheet(QWidget* parent);

// A text edit with spin buttons that write whole numbers into it.
struct SpinEdit {
    QLineEdit* edit = nullptr;
    QSpinBox* spin = nullptr;
};
SpinEdit MakeSpinEdit(QWidget* parent, int low, int high);
// Sets the edit's text and the spin's position without the spin writing.
void SetSpinText(const SpinEdit& s, const std::string& text);
// A bar of 0 to 100 in steps of 1 with a read-only number beside it that
// follows it.
struct PercentBar {
    QScrollBar* bar = nullptr;
    QLineEdit* number = nullptr;
};
PercentBar MakePercentBar(QWidget* parent);
// A section heading: its text and a line to the right.
QWidget* MakeHeading(const char* text);
// A label whose mnemonic takes the focus to the control beside it.
QLabel* MakeLabel(const char* text, QWidget* buddy);
// Percentages as the pages show them ("%2.0f %%").
std::string PercentText(double percent);
// Lengths as the pages show them ("%2.2f pt") and numbers as they read them
// (strtod: the unit is ignored, no number reads as 0).
std::string PointsText(double points);
double ReadNumber(const QLineEdit* edit);

} // namespace DmView
