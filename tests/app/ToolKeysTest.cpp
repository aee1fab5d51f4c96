// SPDX-License-Identifier: GPL-3.0-or-later
// One key per tool, matched by the key itself: the same key in the Latin and
// the Russian layout, and never a key typed into another window.
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include "FormFixture.h"
#include "editor/ToolRecords.h"

namespace {

struct ToolKey {
    Tool tool;
    Qt::Key latin;
    char16_t russian;  // what the Russian layout puts on the same key
    quint32 xKeyCode;
    const char* tooltip;
};

const ToolKey kToolKeys[] = {
    {Tool::Pencil, Qt::Key_P, u'З', 33, "Карандаш (P)"},
    {Tool::Line, Qt::Key_L, u'Д', 46, "Линия (L)"},
    {Tool::Ellipse, Qt::Key_E, u'У', 26, "Эллипс (E)"},
    {Tool::Rect, Qt::Key_R, u'К', 27, "Прямоугольник (R)"},
    {Tool::Flood, Qt::Key_F, u'А', 41, "Заливка (F)"},
    {Tool::Erase, Qt::Key_X, u'Ч', 53, "Резинка (X)"},
    {Tool::Point, Qt::Key_I, u'Ш', 31, "Пипетка (I)"},
    {Tool::Scale, Qt::Key_Z, u'Я', 52, "Масштаб (Z)"},
    {Tool::FillEllipse, Qt::Key_W, u'Ц', 25, "Эллипс заполненный (W)"},
    {Tool::FillRect, Qt::Key_T, u'Е', 28, "Прямоугольник заполненный (T)"},
};

// Another tool than the one under test, to start from.
Tool OtherThan(Tool tool) {
    return tool == Tool::Line ? Tool::Pencil : Tool::Line;
}

void SendKey(QWidget* to, int key, quint32 scanCode, Qt::KeyboardModifiers modifiers = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, scanCode, 0, 0);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, scanCode, 0, 0);
    QApplication::sendEvent(to, &release);
}

void PrintTo(const ToolKey& key, std::ostream* out) {
    *out << key.tooltip;
}

class ToolKeysTest : public FormTest, public ::testing::WithParamInterface<ToolKey> {};

INSTANTIATE_TEST_SUITE_P(EveryTool, ToolKeysTest, ::testing::ValuesIn(kToolKeys),
                         [](const auto& info) {
                             return std::string(info.param.tooltip)
                                 .substr(std::string(info.param.tooltip).rfind('(') + 1, 1);
                         });

TEST_P(ToolKeysTest, TheKeyChoosesTheToolInEitherLayout) {
    const ToolKey& key = GetParam();
    const int russian = static_cast<int>(key.russian);
    // The X key code names the key whatever the layout says it means; without
    // one (input made here), the letter in either layout does.
    const std::pair<int, quint32> presses[] = {{key.latin, 0},
                                               {russian, 0},
                                               {key.latin, key.xKeyCode},
                                               {russian, key.xKeyCode},
                                               {Qt::Key_Q, key.xKeyCode}};
    for (const auto& [qtKey, scanCode] : presses) {
        form().SelectTool(OtherThan(key.tool));
        SendKey(&form(), qtKey, scanCode);
        EXPECT_EQ(form().CurrentTool(), key.tool) << qtKey << " " << scanCode;
    }
    EXPECT_EQ(form().ButtonOf(key.tool)->toolTip().toStdString(), key.tooltip);
}

TEST_P(ToolKeysTest, WithCtrlOrAltTheKeyIsNoToolKey) {
    const ToolKey& key = GetParam();
    for (const Qt::KeyboardModifiers modifiers : {Qt::ControlModifier, Qt::AltModifier}) {
        form().SelectTool(OtherThan(key.tool));
        SendKey(&form(), key.latin, key.xKeyCode, modifiers);
        EXPECT_EQ(form().CurrentTool(), OtherThan(key.tool));
    }
}

TEST_F(FormTest, KeysOfOtherKeysAndOtherWindowsChooseNoTool) {
    form().SelectTool(Tool::Line);
    // The key of Q, not a tool's, whatever the layout puts there.
    SendKey(&form(), Qt::Key_P, 24);
    SendKey(&form(), Qt::Key_1, 0);
    EXPECT_EQ(form().CurrentTool(), Tool::Line);
    // A dialog's control lets the key go to its window, never to the editor's.
    QDialog dialog(&form());
    auto* button = new QPushButton("OK", &dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    SendKey(button, Qt::Key_P, 0);
    QTest::keyClick(button, Qt::Key_R);
    EXPECT_EQ(form().CurrentTool(), Tool::Line);
    // From a control of the window itself it arrives.
    SendKey(form().RectButton, Qt::Key_P, 0);
    EXPECT_EQ(form().CurrentTool(), Tool::Pencil);
}

}  // namespace
