/*
 * Hands the window tests one shared QApplication, with argc and argv static because Qt refers to
 * them for the application's whole life.
 */
#include "Panel/app/tests/TestApplication.h"

namespace DioramixPanel::Testing {

QApplication& App() {
    static int argc = 1;
    static char name[] = "panel_app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
            return existing;
        return new QApplication(argc, argv);
    }();
    return *app;
}

} // namespace DioramixPanel::Testing
