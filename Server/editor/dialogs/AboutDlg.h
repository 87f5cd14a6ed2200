#pragma once
#include <QDialog>

#include <string>

namespace DmView {

// "About Dioramix": the product and its version, the tag line, the build
// number, the acknowledgements (read-only) and a button to the diagnostics.
class AboutDlg : public QDialog {
public:
    explicit AboutDlg(QWidget* parent = nullptr);

    // The texts the box shows.
    static std::string ProductLine();
    static std::string BuildLine();
    static std::string Acknowledgements();

    // Runs the diagnostics dialog over the box.
    void ShowDiagnostics();
};

} // namespace DmView
