// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <memory>
#include <string>

#include "ScriptedQuestions.h"
#include "editor/Unit1.h"

// A fresh main window per test, shown on the offscreen platform, with the
// questions answered from a script.
class FormTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    TForm1& form() { return *form_; }
    TScriptedQuestions& questions() { return *questions_; }

    // Mouse input through Qt's real delivery path (the window, not the widget),
    // at a point in the widget's own coordinates, with the keys held then.
    void Press(QWidget* widget, Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers keys = {});
    void Move(QWidget* widget, QPoint at, Qt::KeyboardModifiers keys = {});
    void Release(QWidget* widget, Qt::MouseButton button, QPoint at,
                 Qt::KeyboardModifiers keys = {});
    void Click(QWidget* widget, Qt::MouseButton button, QPoint at);
    void DoubleClick(QWidget* widget, Qt::MouseButton button, QPoint at);

    // Paints the surface's icon square with one colour.
    void FillIcon(TColor colour);
    // The whole surface as the views show it: every pixel over BackColor.
    TRaster ShownSurface();
    TColor ShownPixel(int x, int y);

  private:
    QPoint InWindow(QWidget* widget, QPoint at) const;

    std::unique_ptr<TForm1> form_;
    TScriptedQuestions* questions_ = nullptr;
    std::unique_ptr<TQuestions> previousQuestions_;
    Qt::MouseButtons held_;
};
