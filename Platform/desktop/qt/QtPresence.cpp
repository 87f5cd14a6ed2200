/*
 * Goes by the application object's type, so a plain QCoreApplication counts as no GUI.
 */
#include "Platform/desktop/qt/QtPresence.h"

#include <QGuiApplication>

namespace Desktop {

bool GuiApplicationRunning() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace Desktop
