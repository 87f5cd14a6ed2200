/*
 * Checks the diagnostic report as text and the dialog that shows it. The report tests feed fixed
 * facts to the builder, so the whole text can be compared without depending on the machine. The
 * dialog tests cover display, copying, collecting real facts and the layout at very small sizes.
 */
#include "Server/editor/dialogs/DiagnosticInfoDlg.h"
#include "Platform/desktop/Clipboard.h"
#include "Platform/ui/tests/QtTestApp.h"
#include "Server/model/base/TextHelpers.h"
#include "Server/model/tests/support/ContextDoubles.h"

#include <QPlainTextEdit>
#include <QPushButton>

using namespace DmView;

namespace {

// Describes a machine with some facts left out on purpose: no presentation program version, no
// OpenGL strings and no secondary pixel format. Tests that need one of them add it to their own
// copy.
DiagnosticFacts Facts() {
    DiagnosticFacts f;
    f.programName = "Editor";
    f.buildNumber = "1, 2, 3, 0";
    f.system.osDescription = "Linux";
    f.system.isAdministrator = false;
    f.system.totalPhysicalMemory = 17179869184ULL; // 16 GB: beyond 32 bits
    // Also beyond 32 bits: a cut value would read 705032704.
    f.system.availablePhysicalMemory = 5000000000ULL;
    f.system.processorSpeed = 2400;
    f.system.processorCount = 8;
    f.system.processorVendor = "V";
    f.system.processorName = "N";
    f.system.processorIdentifier = "I";
    f.screenWidth = 1280;
    f.screenHeight = 800;
    f.colorDepth = 24;
    f.primaryIndex = 3;
    f.primary.colorBits = 24;
    f.primary.accumBits = 128;
    f.primary.depthBits = 24;
    // GenericFormat without GenericAccelerated must be reported as not hardware accelerated, while
    // DoubleBuffer gives the "yes" on the next line of the report.
    f.primary.flags = Gl::PixelFormatDescriptor::DoubleBuffer | Gl::PixelFormatDescriptor::GenericFormat;
    f.options = {{"UseTransparency", "1"}};
    return f;
}

TEST(DiagnosticReport, SectionsInOrderWithTheirSeparations) {
    // No presentation program, no OpenGL renderer, no bitmap format.
    const std::string expected = "Dioramix\r\n"
                                 "      Name: Editor\r\n"
                                 "      Build number: 1, 2, 3, 0\r\n"
                                 "\r\n"
                                 "Software\r\n"
                                 "      Operating system: Linux\r\n"
                                 "      PowerPoint version: (not running)\r\n"
                                 "\r\n"
                                 "User\r\n"
                                 "      Is administrator: no\r\n"
                                 "\r\n"
                                 "Memory\r\n"
                                 "      Physical memory (total): 17179869184 bytes\r\n"
                                 "      Physical memory (available): 5000000000 bytes\r\n"
                                 "\r\n"
                                 "CPU\r\n"
                                 "      Speed: 2400\r\n"
                                 "      Number of processors: 8\r\n"
                                 "      Vendor: V\r\n"
                                 "      Name: N\r\n"
                                 "      Identifier: I\r\n"
                                 "\r\n"
                                 "\r\n"
                                 "Display mode\r\n"
                                 "      Resolution: 1280 x 800\r\n"
                                 "      Color depth: 24 bits per pixel\r\n"
                                 "\r\n"
                                 "\r\n"
                                 "OpenGL Pixel Format (Primary)\r\n"
                                 "      Local pixel format ID: 3\r\n"
                                 "      Buffer sizes (color-accumulation-depth): 24-128-24\r\n"
                                 "      Is hardware accelerated: no\r\n"
                                 "      Has double-buffer: yes\r\n"
                                 "\r\n"
                                 "OpenGL Pixel Format (Secondary)\r\n"
                                 "      (No valid pixel format found)\r\n"
                                 "\r\n"
                                 "\r\n"
                                 "User options and settings\r\n"
                                 "      UseTransparency: 1\r\n";
    // Compares the whole text, so the order of sections, the indents, the CRLF line ends and the
    // blank lines all count. The left-out OpenGL section shows as two blank lines after the
    // display mode.
    EXPECT_EQ(BuildDiagnosticReport(Facts()), expected);
}

TEST(DiagnosticReport, OpenGLSectionAndRunningPresentationProgram) {
    DiagnosticFacts f = Facts();
    f.powerPointVersion = "16.0";
    // The order matters: vendor, version, renderer, utility library. With the section present, a
    // single blank line stands on either side of it, which the search below includes.
    f.glStrings = std::array<std::string, 4>{"Mesa", "4.5", "llvmpipe", "1.3"};
    const std::string report = BuildDiagnosticReport(f);
    EXPECT_NE(report.find("      PowerPoint version: 16.0\r\n"), std::string::npos);
    EXPECT_NE(
        report.find("bits per pixel\r\n\r\nOpenGL\r\n      Vendor: Mesa\r\n      Version: 4.5\r\n"
                    "      Renderer: llvmpipe\r\n      Utility library: 1.3\r\n\r\nOpenGL Pixel Format"),
        std::string::npos);
    // Accelerated software formats count as hardware.
    Gl::PixelFormatDescriptor accelerated;
    // The same generic flag as in Facts() but with the accelerated flag added, which turns the
    // answer from "no" to "yes".
    accelerated.flags =
        Gl::PixelFormatDescriptor::GenericFormat | Gl::PixelFormatDescriptor::GenericAccelerated;
    EXPECT_NE(DescribePixelFormat(1, accelerated).find("accelerated: yes"), std::string::npos);
}

// The context is a member, so it is built after the application base and destroyed before it.
struct DiagnosticDialog : QtAppTest {
    DmTest::ContextFixture context;
};

TEST_F(DiagnosticDialog, ShowsAndCopiesTheReport) {
    DiagnosticInfoDlg dlg(nullptr, Facts());
    // A plain text edit gives its lines back with a bare \n, so the report's \r\n must be
    // converted before comparing.
    EXPECT_EQ(dlg.Edit()->toPlainText(), QString::fromStdString(dlg.Report()).replace("\r\n", "\n"));
    EXPECT_TRUE(dlg.Edit()->isReadOnly());
    dlg.CopyButton()->click();
    // The clipboard must hold the report itself with its \r\n line ends, not the text as the edit
    // returns it.
    EXPECT_EQ(DmData::GetClipboardText(Desktop::PlainTextFormat), dlg.Report());
}

// Given no facts, the dialog gathers them itself, so only parts that hold on any machine are
// checked. The search for the OpenGL heading includes the line end, because the pixel format
// headings start with the same word.
TEST_F(DiagnosticDialog, CollectsFromTheMachineAndTheOptions) {
    DiagnosticInfoDlg dlg;
    const std::string& report = dlg.Report();
    EXPECT_NE(report.find("      Number of processors: "), std::string::npos);
    EXPECT_NE(report.find("      PowerPoint version: (not running)\r\n"), std::string::npos);
    // The test's renderer is not the OpenGL renderer: no OpenGL section.
    EXPECT_EQ(report.find("OpenGL\r\n"), std::string::npos);
    // The indent after the heading shows that at least one option line follows.
    EXPECT_NE(report.find("User options and settings\r\n      "), std::string::npos);
}

// Checks the layout at a normal size, then in a window lower than its buttons, where sizes and
// positions must stop at zero instead of going negative.
TEST_F(DiagnosticDialog, ShrunkBelowTheButtonsTheEditVanishes) {
    DiagnosticInfoDlg dlg(nullptr, Facts());
    dlg.show();
    dlg.resize(500, 400);
    // Lets pending show and resize events arrive before the geometry is read.
    QCoreApplication::processEvents();
    // The edit fills the full width and leaves exactly the button's height at the bottom.
    EXPECT_EQ(dlg.Edit()->geometry(), QRect(0, 0, 500, 400 - dlg.OkButton()->height()));
    // QRect::right() is left + width - 1, so 499 is the last column of a window 500 wide.
    EXPECT_EQ(dlg.OkButton()->geometry().right(), 499);
    // Lifts the minimum size, which would otherwise keep the window from shrinking to 60 x 10.
    dlg.setMinimumSize(0, 0);
    dlg.resize(60, 10);
    QCoreApplication::processEvents();
    // A height of 10 less the button's height would be negative; the edit gets 0, and the buttons
    // move up to the top edge.
    EXPECT_EQ(dlg.Edit()->height(), 0);
    EXPECT_EQ(dlg.CopyButton()->y(), 0);
    EXPECT_EQ(dlg.OkButton()->pos(), QPoint(0, 0));
}

} // namespace
