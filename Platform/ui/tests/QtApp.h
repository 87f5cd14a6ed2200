/*
 * Gives each test its own QApplication and the Qt desktop backend, and drops the application
 * afterwards.
 */
#pragma once
#include "Platform/desktop/qt/QtDesktopBackend.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

// A headless QApplication for the length of one test.
class QtAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
        Desktop::InstallQtDesktop();
    }
    void TearDown() override { app_.reset(); }

private:
    // QApplication keeps a reference to argc and uses argv for its whole life, so both are
    // members.
    int argc_ = 1;
    char name_[8] = "uitests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};
