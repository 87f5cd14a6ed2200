#pragma once
#include "Platform/desktop/qt/QtDesktopBackend.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>

// A headless QApplication for the length of one test.
//
// Skipped under ThreadSanitizer: the user-interface code runs on one thread,
// and loading Qt's platform plugin after the GL tests have let the driver go
// trips the sanitizer's check on the driver libraries it ignores.
class QtAppTest : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_THREAD__)
        GTEST_SKIP() << "user-interface tests do not run under ThreadSanitizer";
#endif
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
        Desktop::InstallQtDesktop();
    }
    void TearDown() override {
        app_.reset();
    }

private:
    int argc_ = 1;
    char name_[8] = "qttest";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};
