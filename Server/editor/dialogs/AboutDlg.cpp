/*
 * Shows the product texts in a column of labels above a read-only list of acknowledgements. The
 * texts come from static functions, so they can be had without creating the box. Every widget is a
 * child of the dialog and is destroyed with it. The button row either closes the box or opens the
 * diagnostics dialog over it.
 */
#include "Server/editor/dialogs/AboutDlg.h"

#include "Server/editor/dialogs/DiagnosticInfoDlg.h"
#include "Server/model/FileVersion.h"
#include "Server/model/base/StringTable.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace DmView {

namespace {

// Keys of strings that LoadResourceString fetches.
constexpr unsigned kTagLineText = 130;
constexpr unsigned kBuildNumberText = 2011;

// The parent owns the label, so callers must not delete it. The object name gives code a way to
// find the control, as with findChild.
QLabel* Line(const std::string& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(QString::fromStdString(text), parent);
    label->setObjectName(name);
    return label;
}

} // namespace

std::string AboutDlg::ProductLine() {
    return "Dioramix " + DmData::GetFileVersionText();
}

// The two parts are joined with nothing between them, so any space before the version has to come
// from the table's string.
std::string AboutDlg::BuildLine() {
    return DmControl::LoadResourceString(kBuildNumberText) + DmData::GetFileVersionText();
}

std::string AboutDlg::Acknowledgements() {
    return "Dioramix is built with these libraries, with thanks to their authors:\n"
           "Qt, by The Qt Company and its contributors\n"
           "FreeType, by The FreeType Project\n"
           "GLE, the tubing and extrusion library, by Linas Vepstas\n"
           "ImageMagick (Magick++), by ImageMagick Studio LLC\n"
           "libjpeg, by the Independent JPEG Group\n"
           "libpng, by the PNG Development Group\n"
           "libzip, by Dieter Baron and Thomas Klausner\n"
           "pugixml, by Arseny Kapoulkine\n"
           "zlib, by Jean-loup Gailly and Mark Adler\n"
           "Mesa, the OpenGL implementation, by its contributors";
}

AboutDlg::AboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("About Dioramix");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Line(ProductLine(), "1018", this));
    layout->addWidget(Line(DmControl::LoadResourceString(kTagLineText), "1020", this));
    layout->addWidget(Line(BuildLine(), "1010", this));
    auto* thanks = new QPlainTextEdit(QString::fromStdString(Acknowledgements()), this);
    thanks->setObjectName("1049");
    thanks->setReadOnly(true);
    layout->addWidget(thanks);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // A button with the action role does not raise accepted or rejected, so the box stays open;
    // that is why it needs its own connection.
    QPushButton* diagnostics = buttons->addButton("Diagnostic &Information...", QDialogButtonBox::ActionRole);
    diagnostics->setObjectName("1019");
    connect(diagnostics, &QPushButton::clicked, this, [this] { ShowDiagnostics(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void AboutDlg::ShowDiagnostics() {
    // The dialog lives on the stack, and exec returns only once it is closed.
    DiagnosticInfoDlg(this).exec();
}

} // namespace DmView
