#include "Panel/app/LibraryConnectionDlg.h"
#include "Panel/app/tests/TestApplication.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace DioramixPanel;
using DioramixPanel::Testing::App;

namespace {

// Runs the dialog and clicks the named button once it shows.
bool Choose(const char* button) {
    LibraryConnectionDlg dialog(nullptr, "", "");
    QTimer::singleShot(0, &dialog, [&] { dialog.findChild<QPushButton*>(button)->click(); });
    dialog.exec();
    return dialog.TryAgain();
}

} // namespace

TEST(LibraryConnection, OnlyTryAgainChecksTheHostAgain) {
    App();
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
