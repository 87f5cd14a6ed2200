#pragma once
#include "Platform/desktop/SysInfo.h"
#include "Platform/gl/PixelFormatDescriptor.h"

#include <QDialog>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace DmView {

// What the diagnostics report tells.
struct DiagnosticFacts {
    std::string programName;
    std::string buildNumber;
    Desktop::SysInfo system;
    std::optional<std::string> powerPointVersion; // none: not running
    int screenWidth = 0, screenHeight = 0, colorDepth = 0;
    // Vendor, version, renderer and utility library; none when the renderer
    // is not the OpenGL renderer.
    std::optional<std::array<std::string, 4>> glStrings;
    int primaryIndex = 0;
    Gl::PixelFormatDescriptor primary;
    int secondaryIndex = 0;
    Gl::PixelFormatDescriptor secondary;
    std::vector<std::pair<std::string, std::string>> options;

    // From the machine, the presentation program, the renderer and the
    // user's options.
    static DiagnosticFacts Collect();
};

// The item lines of a pixel format (index 0: none found).
std::string DescribePixelFormat(int index, const Gl::PixelFormatDescriptor& format);
// The whole report: its sections in order, lines ending in "\r\n".
std::string BuildDiagnosticReport(const DiagnosticFacts& facts);

// "Diagnostic Information": the report, read-only, with a button that copies
// it to the clipboard.
class DiagnosticInfoDlg : public QDialog {
public:
    explicit DiagnosticInfoDlg(QWidget* parent = nullptr, const std::optional<DiagnosticFacts>& facts = {});

    const std::string& Report() const { return report_; }
    void OnCopyToClipboard();
    QPlainTextEdit* Edit() const { return edit_; }
    QPushButton* CopyButton() const { return copy_; }
    QPushButton* OkButton() const { return ok_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::string report_;
    QPlainTextEdit* edit_;
    QPushButton* copy_;
    QPushButton* ok_;
};

} // namespace DmView
