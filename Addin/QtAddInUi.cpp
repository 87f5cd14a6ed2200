/*
 * Puts up the add-in's boxes and dialog with Qt Widgets, and falls back to stderr or an error when
 * no window can be shown. ShowMessage, AskYesNo and ShowResolutionDialog ask Interactive() first;
 * the cursor, help and locale calls do without it.
 */
#include "Addin/QtAddInUi.h"

#include "Addin/ResolutionDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QUrl>

#include <iostream>
#include <stdexcept>

namespace DioramixAddIn {

bool QtAddInUi::Interactive() {
    // instance() may be null or an application without widgets; qobject_cast gives null for both,
    // so no box is built without a QApplication.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != "offscreen" && platform != "minimal";
}

void QtAddInUi::ShowMessage(const std::string& text, const std::string& title) {
    if (!Interactive()) {
        std::cerr << title << ": " << text << "\n";
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Ok);
    box.exec();
}

bool QtAddInUi::AskYesNo(const std::string& text, const std::string& title) {
    if (!Interactive()) {
        std::cerr << title << ": " << text << " (No)\n";
        return false;
    }
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No);
    // Closing the box without choosing Yes counts as No.
    return box.exec() == QMessageBox::Yes;
}

void QtAddInUi::ShowResolutionDialog(frmResolution& form, const StringTable& strings) {
    if (!Interactive())
        throw std::runtime_error("The dialog cannot be shown without a display.");
    ResolutionDialog dialog(form, strings);
    dialog.exec();
}

// Qt stacks override cursors, so a call with true needs a later one with false; AddInContext pairs
// them with its waiting_ flag.
void QtAddInUi::SetWaitCursor(bool on) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (on)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

bool QtAddInUi::OpenHelp(const std::string& path) {
    const QString file = QString::fromStdString(path);
    return QFileInfo::exists(file) && QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

std::string QtAddInUi::DecimalSeparator() {
    return QLocale().decimalPoint().toStdString();
}

} // namespace DioramixAddIn
