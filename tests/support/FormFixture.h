// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

    // The point of a view over the middle of an icon pixel: the magnified view
    // maps by truncating toward zero, so left of or above it the point must lie
    // a whole pixel out, which the middle does.
    QPoint OnView(QWidget* view, QPoint pixel);
    // A drag with a tool: a press on the first pixel, a move to each later one
    // and the release on the last, the keys held throughout; between runs after
    // every event.
    void DragWith(Tool tool, QWidget* view, Qt::MouseButton button,
                  const std::vector<QPoint>& pixels, Qt::KeyboardModifiers keys = {},
                  const std::function<void()>& between = {});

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
