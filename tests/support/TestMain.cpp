// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QStandardPaths>

#include "editor/Caption.h"
#include "platform/Application.h"
#include "platform/QtQuestions.h"

int main(int argc, char** argv) {
    // Test discovery runs without a display, too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Keep Qt's dialog state out of the user's settings.
    QStandardPaths::setTestModeEnabled(true);
    TApplication application(argc, argv);
    Application->SetQuestions(std::make_unique<TQtQuestions>());
    Application->Initialize();
    Application->Title = ProgramTitle;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
