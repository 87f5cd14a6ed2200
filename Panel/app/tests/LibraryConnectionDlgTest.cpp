#include "Panel/app/LibraryConnectionDlg.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace DioramixPanel;

namespace {

void EnsureApp() {
    static int argc = 1;
    static char name[] = "panel_app_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        static QApplication app(argc, argv);
    }
}

// Runs the dialog and clicks the named button once it shows.
bool Choose(const char* button) {
    LibraryConnectionDlg dialog(nullptr, "", "");
    QTimer::singleShot(0, &dialog, [&] { dialog.findChild<QPushButton*>(button)->click(); });
    dialog.exec();
    return dialog.TryAgain();
}

} // namespace

TEST(LibraryConnection, OnlyTryAgainChecksTheHostAgain) {
    EnsureApp();
    EXPECT_TRUE(Choose("tryAgain"));
    EXPECT_FALSE(Choose("cancel"));
    EXPECT_FALSE(Choose("updateManually"));

    // The host answers at the third ping; the user tried again twice.
    int pings = 0, asks = 0;
    EXPECT_TRUE(
        LibraryConnectionDlg::CheckLibraryHost([&] { return ++pings == 3; }, [&] { return ++asks < 5; }));
    EXPECT_EQ(pings, 3);
    EXPECT_EQ(asks, 2);
    // Giving up ends the check without another ping.
    pings = asks = 0;
    EXPECT_FALSE(
        LibraryConnectionDlg::CheckLibraryHost([&] { return ++pings < 0; }, [&] { return ++asks < 2; }));
    EXPECT_EQ(pings, 2);
    EXPECT_EQ(asks, 2);
}
