// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormFixture.h"

#include <QTest>
#include <QWindow>

#include "editor/Palette.h"
#include "platform/Application.h"
#include "raster/Alpha.h"

// Drives the main window with mouse events and reads back the colours it shows. SetUp puts
// scripted questions into Application, keeping the earlier ones, then makes and shows the form;
// TearDown undoes this in reverse. Icon pixels go through OnView into view coordinates, and
// InWindow turns those into window coordinates, where the events are sent. Press and Release keep
// held_ up to date, so TearDown knows which buttons are still down.
void FormTest::SetUp() {
    // The palette is global, so a change made by one test would carry into the next.
    PaletteColors = DefaultPaletteColors;
    auto questions = std::make_unique<TScriptedQuestions>();
    // Taken before the move, which empties the unique_ptr; the pointer is good only until TearDown
    // swaps the questions out.
    questions_ = questions.get();
    previousQuestions_ = Application->SetQuestions(std::move(questions));
    form_ = std::make_unique<TForm1>();
    Form1 = form_.get();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
}

void FormTest::TearDown() {
    // QTest remembers held buttons across tests.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        // Has to come before the form is destroyed, as Release sends its event to the form's
        // window.
        if (held_ & button) Release(form_->BigIcon, button, {0, 0});
    }
    // The form goes first, so a question asked while it closes still meets the script.
    form_.reset();
    Application->SetQuestions(std::move(previousQuestions_));
}

QPoint FormTest::InWindow(QWidget* widget, QPoint at) const {
    return widget->mapTo(widget->window(), at);
}

void FormTest::Press(QWidget* widget, Qt::MouseButton button, QPoint at,
                     Qt::KeyboardModifiers keys) {
    held_ |= button;
    QTest::mousePress(widget->window()->windowHandle(), button, keys, InWindow(widget, at));
}

void FormTest::Move(QWidget* widget, QPoint at, Qt::KeyboardModifiers keys) {
    // QTest::mouseMove drops the modifiers; the general form keeps them.
    QTest::mouseEvent(QTest::MouseMove, widget->window()->windowHandle(), Qt::NoButton, keys,
                      InWindow(widget, at));
}

void FormTest::Release(QWidget* widget, Qt::MouseButton button, QPoint at,
                       Qt::KeyboardModifiers keys) {
    held_ &= ~button;
    QTest::mouseRelease(widget->window()->windowHandle(), button, keys, InWindow(widget, at));
}

void FormTest::Click(QWidget* widget, Qt::MouseButton button, QPoint at) {
    Press(widget, button, at);
    Release(widget, button, at);
}

void FormTest::DoubleClick(QWidget* widget, Qt::MouseButton button, QPoint at) {
    // held_ needs no update, since a double click ends with the button up.
    QTest::mouseDClick(widget->window()->windowHandle(), button, {}, InWindow(widget, at));
}

QPoint FormTest::OnView(QWidget* view, QPoint pixel) {
    const int zoom = view == form_->BigIcon ? form_->Zoom : 1;
    // At zoom 8, pixel 2 gives 16 + 4 = 20 and pixel -1 gives -8 - 4 = -12, which divided by 8
    // truncates to -1; a plain -8 + 4 = -4 would give 0. At zoom 1 the half is 0 and v comes back
    // unchanged.
    auto axis = [zoom](int v) { return v * zoom + (v < 0 ? -zoom : zoom) / 2; };
    return {axis(pixel.x()), axis(pixel.y())};
}

void FormTest::DragWith(Tool tool, QWidget* view, Qt::MouseButton button,
                        const std::vector<QPoint>& pixels, Qt::KeyboardModifiers keys,
                        const std::function<void()>& between) {
    ASSERT_FALSE(pixels.empty());
    form_->SelectTool(tool);
    auto after = [&between] {
        if (between) between();
    };
    Press(view, button, OnView(view, pixels.front()), keys);
    after();
    // Starts at the second pixel, so a single one gives a press and a release with no move. With n
    // pixels, between runs n + 1 times.
    for (auto pixel = pixels.begin() + 1; pixel != pixels.end(); ++pixel) {
        Move(view, OnView(view, *pixel), keys);
        after();
    }
    Release(view, button, OnView(view, pixels.back()), keys);
    after();
}

void FormTest::FillIcon(TColor colour) {
    for (int y = 0; y < form_->IconSize; ++y)
        for (int x = 0; x < form_->IconSize; ++x) form_->WorkingSurface().SetPixel(x, y, colour);
    // As the program's own drawing does, so that the views follow.
    form_->WorkingSurface().Changed({0, 0, form_->IconSize, form_->IconSize});
}

TRaster FormTest::ShownSurface() {
    TRaster shown = form_->WorkingSurface();
    ShowRect(shown, shown.Bounds(), form_->BackColor, form_->KeepsAlpha());
    return shown;
}

TColor FormTest::ShownPixel(int x, int y) {
    return ShownColour(form_->WorkingSurface().Pixel(x, y), form_->BackColor, form_->KeepsAlpha());
}
