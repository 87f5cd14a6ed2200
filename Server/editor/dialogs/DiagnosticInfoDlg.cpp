/*
 * Gathers facts about the program, the machine and the graphics setup, formats them as a text
 * report and shows it for copying. Collect does all the querying, while BuildDiagnosticReport
 * works only on the facts it is given, so a report can also be made from prepared facts. The
 * dialog builds the report once, on construction, and keeps it for the clipboard. It uses no
 * layout: resizeEvent places the text and the buttons.
 */
#include "Server/editor/dialogs/DiagnosticInfoDlg.h"

#include "Platform/desktop/Clipboard.h"
#include "Server/model/Context.h"
#include "Server/model/FileVersion.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/TextHelpers.h"
#include "Server/model/services/Renderer.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/render/core/GLContext.h"
#include "Server/render/core/OpenGLRenderer.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>

#include <algorithm>

namespace DmView {

namespace {

constexpr const char* Indent = "      ";
// The report is built with CR LF line ends, which the clipboard text keeps.
constexpr const char* Eol = "\r\n";

std::string Item(const std::string& text) {
    return Indent + text + Eol;
}

// Each item, like the heading, ends its own line, so a section needs no line end after it. With no
// items only the heading remains.
std::string Section(const char* heading, const std::vector<std::string>& items) {
    std::string text = std::string(heading) + Eol;
    for (const std::string& item : items)
        text += Item(item);
    return text;
}

} // namespace

// Asks each source in turn and tolerates an absent one: its facts then keep their initial values
// and the report is still built.
DiagnosticFacts DiagnosticFacts::Collect() {
    DiagnosticFacts f;
    f.programName = "Dioramix 3D image editor";
    f.buildNumber = DmData::GetFileVersionText();
    f.system = Desktop::SysInfo::Read();
    // An exception from PowerPoint must not stop the report. The version then stays empty, just as
    // when no application is found, and both cases read "(not running)".
    try {
        if (PptApplication app = PPHelper::GetApplication(); !app.IsEmpty())
            f.powerPointVersion = app.GetVersion();
    } catch (const std::exception&) {
        f.powerPointVersion.reset();
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        f.screenWidth = screen->size().width();
        f.screenHeight = screen->size().height();
        f.colorDepth = screen->depth();
    }
    DmControl::Context& context = DmControl::Context::Instance();
    DmRenderer::Renderer* renderer = context.GetRenderer();
    // The cast gives null both without a renderer and with one of another kind. The strings then
    // stay unset, and the report leaves out its OpenGL section.
    if (auto* gl = dynamic_cast<DmRenderer::OpenGLRenderer*>(renderer)) {
        std::array<std::string, 4> strings;
        gl->GetGLStrings(strings[0], strings[1], strings[2], strings[3]);
        f.glStrings = strings;
    }
    if (renderer)
        renderer->GetPixelFormat(f.primaryIndex, f.primary);
    // The best format for drawing into a 24-bit bitmap.
    const DmRenderer::ScoredPixelFormat best = DmRenderer::GLContext::DescribeBestPixelFormat(true, 24);
    // This format is looked up whether or not a renderer exists, so the secondary section can be
    // filled when the primary one is not.
    f.secondaryIndex = best.index;
    f.secondary = best.descriptor;
    if (const DmControl::UserOptions* options = context.GetUserOptions())
        f.options = options->GetStoredOptions();
    return f;
}

std::string DescribePixelFormat(int index, const Gl::PixelFormatDescriptor& format) {
    // Index 0 means that no format was found, so the descriptor is not read.
    if (index == 0)
        return Item("(No valid pixel format found)");
    using F = Gl::PixelFormatDescriptor;
    // The generic flag alone means software drawing. A format that is generic and also marked as
    // accelerated is reported as hardware accelerated.
    const bool software = format.Has(F::GenericFormat) && !format.Has(F::GenericAccelerated);
    // The sizes are joined in the order colour, accumulation, depth: 32, 0 and 24 bits give
    // "32-0-24".
    return Item("Local pixel format ID: " + std::to_string(index)) +
           Item("Buffer sizes (color-accumulation-depth): " + std::to_string(format.colorBits) + "-" +
                std::to_string(format.accumBits) + "-" + std::to_string(format.depthBits)) +
           Item(std::string("Is hardware accelerated: ") + (software ? "no" : "yes")) +
           Item(std::string("Has double-buffer: ") + (format.Has(F::DoubleBuffer) ? "yes" : "no"));
}

// Builds each section as a separate string and joins them at the end, so the order and the blank
// lines are decided in one place.
std::string BuildDiagnosticReport(const DiagnosticFacts& f) {
    const Desktop::SysInfo& s = f.system;
    const std::string program =
        Section("Dioramix", {"Name: " + f.programName, "Build number: " + f.buildNumber});
    const std::string software =
        Section("Software", {"Operating system: " + s.osDescription,
                             "PowerPoint version: " + f.powerPointVersion.value_or("(not running)")});
    const std::string user =
        Section("User", {std::string("Is administrator: ") + (s.isAdministrator ? "yes" : "no")});
    const std::string memory = Section(
        "Memory", {"Physical memory (total): " + std::to_string(s.totalPhysicalMemory) + " bytes",
                   "Physical memory (available): " + std::to_string(s.availablePhysicalMemory) + " bytes"});
    const std::string processor = Section("CPU", {"Speed: " + std::to_string(s.processorSpeed),
                                                  "Number of processors: " + std::to_string(s.processorCount),
                                                  "Vendor: " + s.processorVendor, "Name: " + s.processorName,
                                                  "Identifier: " + s.processorIdentifier});
    const std::string display =
        Section("Display mode",
                {"Resolution: " + std::to_string(f.screenWidth) + " x " + std::to_string(f.screenHeight),
                 "Color depth: " + std::to_string(f.colorDepth) + " bits per pixel"});
    // Left empty without OpenGL strings. The line end that follows it in the join is still added,
    // so one more blank line appears there.
    std::string opengl;
    if (f.glStrings) {
        const auto& g = *f.glStrings;
        opengl = Section("OpenGL", {"Vendor: " + g[0], "Version: " + g[1], "Renderer: " + g[2],
                                    "Utility library: " + g[3]});
    }
    const std::string primary =
        std::string("OpenGL Pixel Format (Primary)") + Eol + DescribePixelFormat(f.primaryIndex, f.primary);
    const std::string secondary = std::string("OpenGL Pixel Format (Secondary)") + Eol +
                                  DescribePixelFormat(f.secondaryIndex, f.secondary);
    // The options keep the order in which they are stored.
    std::vector<std::string> optionLines;
    for (const auto& [name, value] : f.options)
        optionLines.push_back(name + ": " + value);
    const std::string options = Section("User options and settings", optionLines);
    // Each section, then its separation from the next.
    return program + Eol + software + Eol + user + Eol + memory + Eol + processor + Eol + Eol + display +
           Eol + opengl + Eol + primary + Eol + secondary + Eol + Eol + options;
}

DiagnosticInfoDlg::DiagnosticInfoDlg(QWidget* parent, const std::optional<DiagnosticFacts>& facts)
    : QDialog(parent) {
    setWindowTitle("Diagnostic Information");
    setSizeGripEnabled(true);
    // Facts passed in replace the collection altogether, so nothing on the machine is queried
    // then.
    report_ = BuildDiagnosticReport(facts ? *facts : DiagnosticFacts::Collect());
    edit_ = new QPlainTextEdit(this);
    edit_->setReadOnly(true);
    // Only the shown copy gets plain line feeds; report_ itself is not changed.
    edit_->setPlainText(QString::fromStdString(report_).replace("\r\n", "\n"));
    copy_ = new QPushButton("Copy to Clipboard", this);
    ok_ = new QPushButton("OK", this);
    ok_->setDefault(true);
    connect(copy_, &QPushButton::clicked, this, [this] { OnCopyToClipboard(); });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    // 240 x 204 dialog units; the buttons 75 and 50 wide, 14 high.
    copy_->resize(113, 23);
    ok_->resize(75, 23);
    // A dialog unit is taken as 1.5 pixels across and 1.625 down: 240 by 204 units give 360 by
    // 331. The widgets exist by now, as resizeEvent uses all three.
    resize(360, 331);
}

void DiagnosticInfoDlg::OnCopyToClipboard() {
    // Copies the stored report rather than the editor's text, so the line ends are CR LF and a
    // selection in the editor makes no difference.
    DmData::SetClipboardText(report_, Desktop::PlainTextFormat);
}

// The buttons keep their size along the bottom edge and the text takes the rest. At 360 by 331,
// top is 331 - 23 = 308, and OK starts at 360 - 75 = 285.
void DiagnosticInfoDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int cx = event->size().width(), cy = event->size().height();
    // The lower bound of 0 keeps the text's height from going negative in a window lower than the
    // button.
    const int top = std::max(cy - ok_->height(), 0);
    edit_->setGeometry(0, 0, cx, top);
    copy_->move(0, top);
    ok_->move(std::max(cx - ok_->width(), 0), top);
}

} // namespace DmView
